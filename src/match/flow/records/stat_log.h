// The match's statistics writes. Every statistic of a player or a team goes straight into the franchise's store as
// a play is credited; a play can still be taken back (an overturned challenge), so each write made while a play is
// credited first notes the value it replaces, and taking the play back writes those values again. Here are the
// logged writes, the small writers of each kind of event, the rating events of a game, and the read access to the
// scoring log. The undo log grows as a crediting needs; it is emptied as each play is credited.
#pragma once

#include "core/four_cc.h"
#include "franchise/data/db.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace match {

struct EntityRef;

/// Whose statistic a logged write changed.
enum class StatOwnerKind : uint8_t { Team = 0, Player = 1 };

struct StatUndoEntry {
    core::FourCc code;
    int32_t owner;
    int32_t oldValue;
    StatOwnerKind kind;
};

/// Notes a stat's value before the first write of this crediting; later writes of the same stat keep the first.
void StatLogNote(StatOwnerKind kind, int32_t owner, core::FourCc code, int32_t oldValue);
/// Empties the log, and the ratings it keeps, as a new play is credited.
void StatLogClear();
[[nodiscard]] size_t StatLogCount();
/// The ratings that the crediting's rating events changed, one for each player's rating.
[[nodiscard]] size_t RatingLogCount();
/// The logged writes keep a failure for StatWriteFailure, so that a crediting goes on with its other statistics and
/// the match's end reports the first one lost.
void PlayerStatAddLogged(core::FourCc code, int32_t player, int32_t delta);
void TeamStatAddLogged(int32_t side, core::FourCc code, int32_t delta);
int32_t TeamStatAddLoggedFor(EntityRef player, core::FourCc code, int32_t delta);
/// A player's value of a game statistic; 0 when the store has none.
[[nodiscard]] int32_t PlayerStatValue(core::FourCc code, int32_t player);
/// The delta that keeps a running total within plus or minus the limit.
[[nodiscard]] int32_t DeltaWithinLimit(int32_t total, int32_t delta, int32_t limit);
/// The database id of an on-field player; 0xFFFF for a reference that is not a player.
[[nodiscard]] int32_t FieldPlayerDbId(EntityRef player);
/// Keeps the first statistics write of the match that failed, named by what it wrote; Ok is ignored.
void StatWriteKeep(franchise::DbResult result, std::string_view what);
/// The first statistics write of the match that failed since StatWritesReset; Ok when none.
[[nodiscard]] franchise::DbResult StatWriteFailure();
/// What that write was for: a statistic's code, or the record it added to.
[[nodiscard]] const std::string& StatWriteFailedWhat();
/// Forgets a kept failure: a new match starts.
void StatWritesReset();
/// Writes back every noted value in the order noted, then the ratings the rating events changed, and empties the
/// log; then the saved team totals.
void StatUndo();
/// The team totals that a taken-back play restores: time of possession, points, safeties.
void TeamTotalsSave();

void PassingYardsCredit(EntityRef player, float startY, float endY);
void PassCredit(EntityRef receiver, float startY, float catchY, float endY, float distance);
void TeamPassRecordCredit(EntityRef player, int32_t passClass, float distance, float gain);
void TeamRushRecordCredit(EntityRef player, float distance, float gain);
void EngagedPartnerCredit(EntityRef player);
void StartersCredit();
void PlayedCredit();
void DrillPlayedCredit();
void TeamSideCredit(int32_t side, int32_t value);
void RedZoneVisitCredit(int32_t side);
void ScoreTypeCredit(int32_t side, int32_t scoreType);
/// Changes a player's in-game ratings by the adjustments row of the event kind, noting each rating's first old value
/// for the take-back; nothing while a play is run again.
void RatingEventAdjust(int32_t eventKind, int32_t playerId);

[[nodiscard]] int32_t ScoringLogCount();
void ScoringLogSetCount(int32_t count);
void ScoringLogReset();
/// The last side-1 (A) or side-0 (B) score logged by the end of a quarter; 0 when none.
[[nodiscard]] uint8_t ScoringLogLookupA(int32_t quarter);
[[nodiscard]] uint8_t ScoringLogLookupB(int32_t quarter);

}  // namespace match
