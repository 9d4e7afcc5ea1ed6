// How content an owner is with his head skivor (CRAT, 0..100), what he says to him after a game, and the tuning and
// the career milestones that the season's steps read. All of it is in memory while a franchise is open.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <functional>
#include <span>

namespace franchise {

/// COIN.
struct JobRatingTuning {
    int32_t startAtBestTeam = 0;     ///< CRIB
    int32_t startAtWorstTeam = 0;    ///< CRIR
    int32_t warningMark = 0;         ///< CWMR
    int32_t firingMark = 0;          ///< CFMR
    int32_t warningFromPercent = 0;  ///< CWRW: of the regular season
    int32_t firingFromPercent = 0;   ///< CFRW
    int32_t wildCardClinched = 0;    ///< CAIW
    int32_t divisionClinched = 0;    ///< CAID
    int32_t playoffStreakCap = 0;    ///< CMRM
    int32_t regularStreakCap = 0;    ///< CARM
    int32_t regularWin = 0;          ///< CARW
    int32_t regularLoss = 0;         ///< CARL
    int32_t wildCardWin = 0;         ///< CAWW
    int32_t wildCardLoss = 0;        ///< CAWL
    int32_t divisionalWin = 0;       ///< CADW
    int32_t divisionalLoss = 0;      ///< CADL
    int32_t conferenceWin = 0;       ///< CACW
    int32_t conferenceLoss = 0;      ///< CACL
    int32_t championshipWin = 0;     ///< CASW
    int32_t championshipLoss = 0;    ///< CASL
};

/// A row of CCML.
struct SkivorMilestone {
    int32_t type;       ///< MLTY
    int32_t counter;    ///< CCML
    int32_t threshold;  ///< STVL
    int32_t reference;  ///< CLRF
};

/// COCT.
enum class OwnerRemark : int32_t {
    SeasonStart = 1,
    Won = 4,
    Lost = 5,
    Tied = 6,
    LostAndWarned = 8,
    LostAndThreatened = 9,
    WildCardWon = 14,
    WildCardLost = 15,
    DivisionalWon = 16,
    DivisionalLost = 17,
    ConferenceWon = 18,
    ConferenceLost = 19,
    ChampionshipWon = 20,
    ChampionshipLost = 21,
    PreseasonStart = 24,
    PreseasonWon = 26,
    PreseasonLost = 27,
    PreseasonTied = 28,
};

enum class JobZone : int32_t { Safe = 1, Warning, Firing };

inline constexpr int32_t kHighestJobRating = 100;

/// The steps that the franchise set-up hands the rating module: before a game (home, away, 1 for a match under way,
/// the venue), after a game (home, away and their scores) and at the start of a week; any may be empty.
struct SkivorRatingHooks {
    std::function<DbResult(int32_t, int32_t, int32_t, int32_t)> allStar;
    std::function<DbResult(int32_t, int32_t, int32_t, int32_t)> postGame;
    std::function<DbResult(int32_t week, int32_t weekType)> weekStart;
};

/// Loads the tuning, the wordings and the milestones, and puts the first two hooks' relays into the staff's places
/// in the chain of calls around every game.
DbResult SkivorRatingModuleOpen();
/// Forgets the tuning, the wordings, the milestones and the hooks, and leaves the game chain.
void SkivorRatingModuleClose();
/// Kept until the module closes.
void SkivorRatingHooksSet(SkivorRatingHooks hooks);
/// Each runs its hook when one is set and returns its result; without one it succeeds.
DbResult SkivorHookRelayA(int32_t first, int32_t second, int32_t third, int32_t fourth);
DbResult SkivorHookRelayB(int32_t first, int32_t second, int32_t third, int32_t fourth);
DbResult SkivorHookRelayC(int32_t week, int32_t weekType);
/// Reads the staff-changes option (GOPT.OFCF) and keeps nothing of it: the status alone tells whether it is there.
DbResult SkivorFireOptionRead();
[[nodiscard]] const JobRatingTuning& SkivorRatingTuning();
/// The marks of one counter, lowest first.
[[nodiscard]] std::span<const SkivorMilestone> SkivorMilestones(int32_t type, int32_t counter);

/// The weaker the team, the more credit its new head skivor has.
DbResult SkivorInitialRating(TeamId team, int32_t& rating);
/// Gives it to the head skivor of each row of the scan (CCID and TGID of SKVR), against the league's weakest and
/// strongest teams read once.
DbResult SkivorInitialRatingsAssign(DbScan& heads);
/// Gives it to the head skivor of every league team.
DbResult SkivorInitialRatingsAll();
/// Opening remarks, clean season figures, the user's games marked, and a rating for those who have none.
DbResult SkivorSeasonStartRatings();
/// Rewards the head skivors whose teams have made the play-offs.
DbResult SkivorPlayoffRatingBonus();

[[nodiscard]] JobZone SkivorJobZone(int32_t rating);
/// Whether enough of the regular season has been played for anybody to be fired.
[[nodiscard]] bool SkivorFireWeekReached();
/// Whether the owner is ready to fire the team's head skivor: the firing week is reached and the rating is in the
/// firing zone. Never for a team without a head skivor, or one whose rating can't be read.
[[nodiscard]] bool SkivorFiringDue(TeamId team);
/// How a result of a game of that week type moves a head skivor's rating; nothing outside the regular season and
/// the play-offs.
[[nodiscard]] int32_t SkivorResultChange(WeekType type, bool won);

/// Stores a remark of that kind, in one of its wordings.
DbResult SkivorRemarkSet(SkivorId skivor, OwnerRemark remark);
/// What both owners say after a game.
DbResult SkivorGameRemark(GameStatus result, TeamId home, TeamId away);

}  // namespace franchise
