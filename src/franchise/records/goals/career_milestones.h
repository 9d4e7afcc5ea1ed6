// The 27 milestones of the user's career, each reached once and celebrated with a clip. A milestone is pending from
// the moment it is reached until its clip has played; then it is committed to CMIL.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <bitset>
#include <functional>

namespace franchise {

enum class CareerMilestone : int32_t {
    BestOfAllTime,
    Legend,  ///< 350 wins or five championships
    ThreeHundredWins,
    SecondPerfectSeason,
    FourChampionships,
    HallOfLegends,
    PerfectSeason,
    ThreeChampionships,
    BackToBack,
    FourConferenceTitlesInARow,
    SkivorOfTheYear,
    HundredWins,
    FirstChampionship,
    PlayoffWin,
    BestOffence,
    BestDefence,
    TwoWinningSeasons,
    WinningSeason,
    TwoLosingSeasons,
    TopFivePick,
    JobChange,
    RookieQuarterback,
    WinningStreak,
    LosingSeason,
    LosingStreak,
    FirstWin,
    CareerStart,
};

inline constexpr size_t kCareerMilestoneCount = 27;

using CareerMilestoneSet = std::bitset<kCareerMilestoneCount>;

struct MilestoneGame {
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    GameStatus status = GameStatus::NoGame;
    WeekType weekType = WeekType::Unknown;
};

/// Binds what plays a milestone's clip.
void MilestonesSetClipPlayer(std::function<void(CareerMilestone)> player);

DbResult MilestonesNewCareer(SkivorId skivor);
DbResult MilestonesLoad();
DbResult MilestonesCommit();

/// Tests the candidates that have not been reached yet.
void MilestonesEvaluate(CareerMilestoneSet candidates, const MilestoneGame& game, SkivorId skivor, TeamId team);
/// Tests all that a game of the user's can bring, and plays their clip unless the season is being run forward.
DbResult MilestonesAfterGame(const MilestoneGame& game);
void MilestonesCheckDraft();
void MilestonesCheckRanking();

void MilestoneMarkFive();
void MilestoneMarkFiveOnce();
DbResult MilestoneMarkTen();
/// The first change of job: committed and played at once.
DbResult MilestoneTwenty();

[[nodiscard]] bool MilestonesAnyPending();
/// Plays the clip of the lowest pending milestone and commits them all.
DbResult MilestonePlayPending();
void MilestonePlayClip(CareerMilestone milestone);

[[nodiscard]] bool MilestoneReached(SkivorId skivor, CareerMilestone milestone);
[[nodiscard]] bool MilestoneReachedByUser(CareerMilestone milestone);

}  // namespace franchise
