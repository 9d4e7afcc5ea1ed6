// What the draft's operations share while a franchise is open: the pool as the team on the clock sees it, the
// counts behind the last computer choice, the grade table and the switch of the whole-draft run.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/staff/draft/draft.h"

#include <array>
#include <vector>

namespace franchise {

inline constexpr int32_t kDraftRounds = 7;
inline constexpr int32_t kDraftGrades = 13;
inline constexpr int32_t kLastGrade = 12;
inline constexpr int32_t kNotGraded = 14;

struct DraftGrade {
    int32_t points = 0;          ///< DGPO
    int32_t needShortfall = 0;   ///< DGND
    int32_t otherShortfall = 0;  ///< DGBD
    uint32_t needRemark = 0;     ///< DGNR
    uint32_t otherRemark = 0;    ///< DGBR
};

using DraftGradeTable = std::array<std::array<DraftGrade, kDraftGrades>, kDraftRounds>;

/// An undrafted prospect as the pool shows him, best draft value first.
struct PoolEntry {
    PlayerId player = kNoPlayer;
    int32_t overall = 0;
    RosterPosition rosterPosition = RosterPosition::None;
};

using RosterCounts = std::array<int32_t, kRosterPositionCount>;

struct NeedCache {
    int32_t pick = kNoPick;
    TeamId team = kNoTeam;
    RosterCounts roster{};
    RosterCounts drafted{};
};

struct DraftShared {
    bool poolOpen = false;
    std::vector<PoolEntry> pool;
    NeedCache needs;
    /// CKNW of the head skivor of the team on the clock; -1 takes every first candidate.
    int32_t knowledge = -1;
    bool automatic = false;
    bool gradesLoaded = false;
    DraftGradeTable grades{};
};

[[nodiscard]] DraftShared& DraftModule();
void DraftNeedCacheReset();
/// The league's teams; 1 where that can't be read, so that picks can always be split into rounds.
[[nodiscard]] int32_t DraftTeamCount();
DbResult DraftRoundCount(int32_t& rounds);
/// POVR and PWRA of every undrafted prospect, for the team on the clock.
DbResult DraftPoolRefresh();
/// 0 for a round outside the table.
[[nodiscard]] const DraftGrade& DraftGradeAt(int32_t round, int32_t grade);

}  // namespace franchise
