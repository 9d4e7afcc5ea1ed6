// What a retired player is like as a skivor: his ratings, looks, playbooks and names.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <string>
#include <vector>

namespace franchise {

/// A value for a field of the new SKVR row.
struct SkivorField {
    FourCc code;
    int32_t value;
};

struct FormerPlayer {
    Position position = Position::None;
    int32_t weight = 0;      ///< PWGT
    int32_t skin = 0;        ///< PSKI
    int32_t hairColour = 0;  ///< PHCL
};

/// Appends the ratings typical of his position, each varied by up to 5 percent.
DbResult NewSkivorAttributes(const FormerPlayer& player, std::vector<SkivorField>& fields);
/// Appends his body, face and clothes.
DbResult NewSkivorAppearance(const FormerPlayer& player, std::vector<SkivorField>& fields);

struct OffenseAndDefense {
    int32_t offense;
    int32_t defense;
};

/// Draws his philosophies: 0..4 and 5..9.
[[nodiscard]] OffenseAndDefense NewSkivorPlaybookPairs();
/// Draws a playbook of each philosophy.
[[nodiscard]] OffenseAndDefense NewSkivorPlaybookRanges(OffenseAndDefense philosophies);

/// In capitals, and cut to fit CLNA, CRFN and CRLN.
struct SkivorNames {
    std::string shortName;
    std::string first;
    std::string last;
};

/// His own names; a player known only by his number gets random ones.
DbResult NewSkivorNames(PlayerId player, SkivorNames& names);

}  // namespace franchise
