// The honours of head skivors. OWCA keeps all of the user's, and of each award the latest other winner.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <array>

namespace franchise {

/// OWCA.CAWD.
enum class SkivorAward : int32_t {
    SkivorOfTheYear = 0,
    Championship = 1,
    SecondConferenceTitle = 2,
    FirstConferenceTitle = 3,
    Loyalty5 = 5,
    Loyalty10 = 6,
    Loyalty20 = 7,
    Loyalty25 = 8,
    MostImproved = 9,
    BestOffence = 10,
    BestDefence = 11,
    FirstWin = 12,
    ThreeHundredWins = 13,
};

DbResult AwardGive(SkivorId skivor, SkivorAward award);
/// To the head skivor who won the game of that week type.
DbResult AwardGiveGameWinner(WeekType week, SkivorAward award);
DbResult AwardGiveConferenceTitle(int32_t conference, SkivorAward award);
/// To the head skivors of the teams that gained the most yards and allowed the fewest.
DbResult AwardGiveStatLeaders();
/// True when the skivor has the award and no higher one of its kind.
[[nodiscard]] bool AwardHighestInTier(SkivorId skivor, SkivorAward award);
/// The three head skivors with the best season, best first.
DbResult AwardCandidates(std::array<SkivorId, 3>& best);

/// If the user is among the three candidates he is called to the ceremony; otherwise the winner is named at once.
DbResult SkvrAwardOfTheYear();
/// The head skivors of league teams with exactly that many career wins, by id; each row is read into `skivor`.
[[nodiscard]] DbScan OpenHeadSkivorsByWins(int32_t wins, SkivorId& skivor);
DbResult SkvrAwardsWinMilestones();
/// Loyalty, most improved and the statistical leaders.
DbResult SkvrAwardsSeasonEnd();
/// To the user, once, when his last `seasons` seasons were all with his present team.
DbResult SkvrAwardLoyalty(int32_t seasons, SkivorAward award);
DbResult SkvrAwardMostImproved();

/// Gives the awards that are due at a calendar event of that kind; most kinds have none.
DbResult AwardMilestone(int32_t eventKind);

}  // namespace franchise
