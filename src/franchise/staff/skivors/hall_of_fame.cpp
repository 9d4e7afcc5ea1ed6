/*
 * Decides whether a season has an induction, who may be considered, and how strong each case is.
 * The year is settled by looking back two seasons in CHOF and, if one of them has an entry, by a
 * random draw. A score comes from three tests in order: membership, a place among the top ranked,
 * then the summed career record. Nothing here writes to CHOF, so the look-back depends on the
 * caller storing its inductions.
 */
#include "franchise/staff/skivors/hall_of_fame.h"

#include "core/random/random_streams.h"
#include "core/real24.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/skivors/career_history.h"

#include <algorithm>

namespace franchise {
namespace {

using core::Real24;

/// Before its fourth season a league has no hall of fame.
constexpr int32_t kFirstInductionSeason = 3;
constexpr int32_t kPercent = 100;
constexpr int32_t kChanceAfterLastYear = 33;
constexpr int32_t kChanceAfterTwoYears = 66;

constexpr int32_t kTopRankedScore = 98;
/// No part of a career earns more.
constexpr int32_t kMostForATerm = 24;
constexpr int32_t kFewestAchievements = 3;
constexpr int32_t kAchievementBase = 17;
constexpr int32_t kFewestWins = 100;
constexpr int32_t kWinsBase = 20;
constexpr float kPerWin = 0.04F;
/// Compared in double precision: 29 wins in 50 games make a share just below it.
constexpr double kLeastWinningShare = 0.58;
constexpr int32_t kShareBase = 20;
constexpr int32_t kPerShare = 40;
constexpr int32_t kTitleBase = 18;
constexpr int32_t kPerTitle = 2;

int32_t Term(int32_t points)
{
    return std::min(points, kMostForATerm);
}

int32_t CareerScore(const SkivorCareerRecord& career)
{
    // Four independent parts, each capped at 24, add up to 96 at most, so no career reaches the 98
    // of a top-ranked skivor.
    int32_t score = 0;
    const int32_t achievements = career[CareerCount::OldTitleWins] + career[CareerCount::RivalTitleWins] +
                                 career[CareerCount::FirstConferenceWins] + career[CareerCount::SecondConferenceWins];
    // Three achievements earn 20 and seven reach the cap of 24; fewer than three earn nothing.
    if (achievements >= kFewestAchievements)
        score = Term(achievements + kAchievementBase);

    const int32_t wins = career[CareerCount::Wins] + career[CareerCount::PlayoffWins];
    // The first 100 wins earn 20, and the fraction of a point beyond that is dropped: 160 wins
    // give 60 * 0.04 = 2.4, so 22.
    if (wins >= kFewestWins)
        score += Term(kWinsBase + (Real24(wins - kFewestWins) * Real24(kPerWin)).Truncate());

    const int32_t games =
        career[CareerCount::Ties] + career[CareerCount::PlayoffLosses] + career[CareerCount::Losses] + wins;
    // Guards the division for a skivor without games. Ties count as games but not as wins: 65 wins
    // in 100 games are 0.07 above the least share, which gives 2.8, so 22 points.
    if (games > 0) {
        const Real24 share = Real24(wins) / Real24(games);
        if (share >= kLeastWinningShare)
            score += Term(kShareBase + ((share - kLeastWinningShare) * Real24(kPerShare)).Truncate());
    }

    if (const int32_t titles = career[CareerCount::ChampionshipWins]; titles >= 1)
        score += Term(kPerTitle * titles + kTitleBase);
    return score;
}

}  // namespace

bool SkivorHofHasYear(int32_t season)
{
    return DbExists("select * from CHOF where SEYR = ?"_q, season);
}

bool SkivorHofYearOpen(int32_t season)
{
    if (season < kFirstInductionSeason)
        return false;
    // The nearer season is tested first, so inductions in both earlier years leave the lower
    // chance of 33. With neither, the year is open without a draw.
    if (SkivorHofHasYear(season - 1))
        return core::RandomInRange(core::RandomStream::Game, kPercent) < kChanceAfterLastYear;
    if (SkivorHofHasYear(season - 2))
        return core::RandomInRange(core::RandomStream::Game, kPercent) < kChanceAfterTwoYears;
    return true;
}

DbResult SkivorHofCandidates(std::vector<SkivorId>& candidates)
{
    candidates.clear();
    SkivorId skivor = kNoSkivor;
    // One query with both conditions lists a user's skivor who is also retired only once.
    DbScan rows("select CCID into ? from SKVR where TGID = ? or CCID = ?"_q, &skivor, kRetiredTeam, FranUserSkivorId());
    while (rows.Next())
        candidates.push_back(skivor);
    return AllowNoRow(rows.Result());
}

int32_t SkivorHofScore(SkivorId skivor, std::span<const SkivorId> topRanked)
{
    // Membership comes before the ranking, so a top-ranked skivor who is already in scores 0.
    if (DbExists("select * from CHOF where CCID = ?"_q, skivor))
        return 0;
    if (std::ranges::find(topRanked, skivor) != topRanked.end())
        return kTopRankedScore;
    return CareerScore(FranCareerRecordSum(skivor));
}

}  // namespace franchise
