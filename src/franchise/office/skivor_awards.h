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
/// To the head skivors of the league teams that gained the most yards (award 10) and allowed the fewest (award 11),
/// by the season's team listing; the first of equals in that listing wins. Needs the statistics module started.
DbResult AwardGiveStatLeaders();
/// True when the skivor has the award and no higher one of its kind.
[[nodiscard]] bool AwardHighestInTier(SkivorId skivor, SkivorAward award);
/// The head skivors of the three league teams with the best season, best first: a point each for a winning record,
/// the playoffs, more wins than last season, five more, leading the conference, leading the division, the league's
/// best offence or defence rating, and one of its three best. Only playoff teams score; a later team goes before an
/// equal score. A team without a head skivor can be kept, and gives kNoSkivor.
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
