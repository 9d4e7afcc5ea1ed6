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

/// Forgets every milestone and commits the career's start, for a new career of that skivor.
DbResult MilestonesNewCareer(SkivorId skivor);
/// Reads the committed set of the franchise just opened; nothing is pending after it.
DbResult MilestonesLoad();
/// Moves the pending milestones to the committed set and stores it.
DbResult MilestonesCommit();

/// Tests the candidates that are neither committed nor pending; those that hold become pending. Without a game, the
/// tests that need one fail.
void MilestonesEvaluate(CareerMilestoneSet candidates, const MilestoneGame* game, SkivorId skivor, TeamId team);
/// Tests all that a game of the user's can bring, and plays their clip unless the season is being run forward.
DbResult MilestonesAfterGame(const MilestoneGame& game);
/// The same for a game of the schedule (SCHD), by its week and number.
DbResult MilestonesAfterScheduledGame(int32_t week, int32_t game);
void MilestonesCheckDraft();
void MilestonesCheckRanking();
/// Evaluates nothing: the entry of a step that has no milestone of its own.
void MilestonesCheckNone();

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
