// The files of content/league/, read once: the figures, the teams and the lists of names.
#pragma once

#include "content/league/dice.h"
#include "content/league/rows.h"
#include "content/league/setting.h"

#include <map>
#include <set>

namespace content::league {

/// What the figures can show of a person's head, from the looks tables of content/tables/looks/: the keys of the
/// hair styles and of the eyebrows (CHHR), and the skin that each numbered face is painted in (CSTF).
struct LooksCatalogue {
    std::vector<int> hairKeys;
    std::vector<int> eyebrowKeys;
    std::vector<int> faces;         ///< face numbers (CHFC) of the skivors and agents, each with its picture
    std::vector<int> ownerFaces;    ///< those kept for the owners
    std::map<int, int> skinOfFace;  ///< by face number
    int hairColours = 0;
};

struct Recipe {
    explicit Recipe(const std::filesystem::path& folder);

    [[nodiscard]] Dice DiceFor(Dice::Stream stream) const { return {figures["seed"].Int(), stream}; }
    [[nodiscard]] Dice DiceFor(Dice::Stream stream, uint32_t kind, uint32_t key) const
    {
        return {figures["seed"].Int(), stream, kind, key};
    }

    Setting figures;
    Setting teams;
    std::vector<std::string> givenNames;
    std::vector<std::string> familyNames;
    std::vector<std::string> agencies;
    std::vector<std::string> colleges;
    LooksCatalogue looks;
};

/// The lists from which the game names the people that it makes, and the colleges.
void AddNameLists(const Recipe& recipe, Tables& tables);

struct Name {
    /// "J.Smith".
    [[nodiscard]] std::string Short() const { return given.substr(0, 1) + "." + family; }

    auto operator<=>(const Name&) const = default;

    std::string given;
    std::string family;
};

/// Hands out names, each to one person only.
class NameGiver {
public:
    explicit NameGiver(const Recipe& recipe) : recipe_(recipe) {}

    [[nodiscard]] Name Next(Dice& dice);

private:
    const Recipe& recipe_;
    std::set<Name> taken_;
};

}  // namespace content::league
