#include "content/league/recipe.h"

#include "content/common/job.h"

namespace content::league {

Recipe::Recipe(const std::filesystem::path& folder)
    : figures(Setting::Load(folder / "league.toml")), teams(Setting::Load(folder / "teams.toml")),
      givenNames(ReadNames(folder / "given_names.txt")), familyNames(ReadNames(folder / "family_names.txt")),
      agencies(ReadNames(folder / "agencies.txt")), colleges(ReadNames(folder / "colleges.txt"))
{}

void AddNameLists(const Recipe& recipe, Tables& tables)
{
    const auto add = [&tables](FourCc table, FourCc key, FourCc field, const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            tables[table].push_back({{key, i}, {field, names[i]}});
    };
    add("SPNM"_cc, "SPSL"_cc, "PFNA"_cc, recipe.givenNames);
    add("DRYR"_cc, "SPSL"_cc, "PLNA"_cc, recipe.familyNames);
    add("SPAN"_cc, "SPSL"_cc, "AGNM"_cc, recipe.agencies);
    add("COLL"_cc, "COID"_cc, "CONA"_cc, recipe.colleges);
}

Name NameGiver::Next(Dice& dice)
{
    constexpr int kTries = 1000;
    for (int i = 0; i < kTries; ++i) {
        Name name;
        name.given = dice.Pick(recipe_.givenNames);
        name.family = dice.Pick(recipe_.familyNames);
        if (taken_.insert(name).second)
            return name;
    }
    throw Error("given_names.txt and family_names.txt are too short to give everybody a name of his own");
}

}  // namespace content::league
