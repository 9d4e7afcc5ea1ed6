/*
 * Loads the league settings, name lists and looks tables into one Recipe, writes the lists out as
 * table rows and deals out unique names. A looks table that is unknown to the schema or leaves one
 * of the catalogue's lists empty throws while the Recipe is built, so later code can pick from
 * them without checking. NameGiver refers to the Recipe and remembers the names it has dealt, so
 * the Recipe must outlive it.
 */
#include "content/league/recipe.h"

#include "content/common/job.h"
#include "content/database/csv.h"

namespace content::league {
namespace {

namespace fs = std::filesystem;

constexpr int kHairType = 0;
constexpr int kEyebrowType = 2;
/// Faces from this number on are the owners'.
constexpr int kFirstOwnerFace = 41;

std::vector<CsvRow> LooksRows(const fs::path& content, const Schema& schema, FourCc code)
{
    const TableSchema* table = schema.Find(code);
    if (table == nullptr)
        throw Error(content / "schema", "has no table " + ToString(code));
    return ReadCsv(content / "tables" / "looks" / (ToString(code) + ".csv"), *table);
}

/// A face number (CHFC) is the face table's id (CHFI): it shows that row's picture, in that row's skin.
LooksCatalogue ReadLooks(const fs::path& content)
{
    const Schema schema(content / "schema");
    LooksCatalogue looks;
    for (const CsvRow& row : LooksRows(content, schema, "CHHR"_cc)) {
        const int type = row.values.Int("HRTD"_cc);
        // Rows with another HRTD are skipped.
        if (type == kHairType)
            looks.hairKeys.push_back(row.values.Int("HRPK"_cc));
        else if (type == kEyebrowType)
            looks.eyebrowKeys.push_back(row.values.Int("HRPK"_cc));
    }
    for (const CsvRow& row : LooksRows(content, schema, "CSTF"_cc)) {
        const int face = row.values.Int("CHFI"_cc);
        // Face 40 goes to faces and face 41 to ownerFaces, but both keep their skin in the one
        // map.
        looks.skinOfFace[face] = row.values.Int("CSID"_cc);
        (face >= kFirstOwnerFace ? looks.ownerFaces : looks.faces).push_back(face);
    }
    looks.hairColours = static_cast<int>(LooksRows(content, schema, "CHHC"_cc).size());
    const fs::path looksFolder = content / "tables" / "looks";
    if (looks.hairKeys.empty() || looks.eyebrowKeys.empty())
        throw Error(looksFolder / "CHHR.csv", "must list hair styles (HRTD 0) and eyebrows (HRTD 2)");
    if (looks.faces.empty() || looks.ownerFaces.empty())
        throw Error(looksFolder / "CSTF.csv", "must list the faces of the skivors and agents, and of the owners");
    if (looks.hairColours == 0)
        throw Error(looksFolder / "CHHC.csv", "must list the hair colours");
    return looks;
}

}  // namespace

// The looks lie beside the league folder, so the path must come without a trailing slash:
// parent_path would strip only the slash.
Recipe::Recipe(const std::filesystem::path& folder)
    : figures(Setting::Load(folder / "league.toml")), teams(Setting::Load(folder / "teams.toml")),
      givenNames(ReadNames(folder / "given_names.txt")), familyNames(ReadNames(folder / "family_names.txt")),
      agencies(ReadNames(folder / "agencies.txt")), colleges(ReadNames(folder / "colleges.txt")),
      looks(ReadLooks(folder.parent_path()))
{}

void AddNameLists(const Recipe& recipe, Tables& tables)
{
    const auto add = [&tables](FourCc table, FourCc key, FourCc field, const std::vector<std::string>& names) {
        // The key is the name's place in its list, from 0, so inserting a name renumbers those
        // after it.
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
    // Draws pairs until insert reports a new one, so a family name may recur but a full name may
    // not. The limit can be reached shortly before the last free pair is used.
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
