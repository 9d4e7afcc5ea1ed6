// The crediting of a play's statistics: once a play has been applied, its in-play event list is read from start to
// end and turned into player and team statistics, rating events, scoring-log and drive-log entries. The walk keeps
// who has the ball, from where and under which statistic, and credits yards when the ball changes hands or the play
// ends. Every write is a logged one, so a play taken back is undone. The try after a touchdown is credited by the
// scoring log's own walk; the team's down-and-distance statistics follow from the play result.
#pragma once

#include "match/world/events/event_list.h"

#include <cstdint>
#include <optional>

namespace match {

struct EntityRef;
struct PlayResult;

/// The statistic that the current carrier's yards belong to.
enum class StatFamily : uint8_t {
    None,
    Rushing,
    Passing,
    Receiving,
    Punting,
    PuntReturn,
    KickReturn,
    FumbleReturn,
    InterceptionReturn,
    KickOff,
};

/// 1 pass, 2 run, 3 kick, 0 other.
enum class CreditedPlayType : int32_t { Other = 0, Pass = 1, Run = 2, Kick = 3 };

int32_t CreditPlay(const PlayResult& result);
/// The challenge review's recrediting: its challengeable events stand for the events they rule on.
int32_t CreditPlayStopping(const PlayResult& result);
/// The touchdown that a review gives on the ruled event where its recrediting stopped, the ball ruled at `endY`
/// beyond the goal line: credited and logged as the walk's end credits the touchdown of the family its carrier then
/// ran in. Once only, and not when the recrediting credited a touchdown itself; to be called after its points count,
/// since the log's entry keeps the score.
void CreditReviewTouchdown(float endY);
[[nodiscard]] bool CreditStoppingMode();
/// The event that a challengeable event of that code stands for in the review's recrediting; none for other codes.
[[nodiscard]] std::optional<EventCode> RuledEventStandsFor(uint16_t code);
CreditedPlayType PlayStatsCredit();
void DownStatsCredit(const PlayResult& result, int32_t playType);
void CreditRun(EntityRef runner, float startY, float endY, float crossingX);
void CreditPunt(EntityRef punter, float lineY, float endY, float landingY, bool blocked);
void CreditPuntReturn(EntityRef returner, float startY, float endY);
void CreditKickReturn(EntityRef returner, float startY, float endY);
void CreditInterceptionReturn(EntityRef returner, float startY, float endY);
[[nodiscard]] bool SnapOffensePlayIsPass();

}  // namespace match
