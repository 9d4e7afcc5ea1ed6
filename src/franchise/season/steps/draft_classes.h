// The yearly draft classes. Each of a career's seasons brings its own class of prospects, read from one of the
// compiled class databases (item N of the class file, attached as "PDnn" while it is read); the order in which the
// classes come up is drawn when a franchise is created and kept in POCD.
#pragma once

#include "franchise/data/db.h"

#include <string_view>

namespace franchise {

inline constexpr std::string_view kDraftClassFile = "db_draft.dat";
inline constexpr int32_t kDraftClassCount = 30;

/// The database code under which class `number` is attached while it is read: "PD" and two digits.
[[nodiscard]] FourCc DraftClassDatabase(int32_t number);

/// Brings in the current season's class as the draft pool (team 1015), unless the pool already holds prospects, and
/// gives every prospect his scouting grade and pack. A new franchise first draws the order of the classes.
DbResult DraftClassLoad();

}  // namespace franchise
