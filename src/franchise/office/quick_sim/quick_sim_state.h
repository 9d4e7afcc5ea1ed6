// The state of one simulated game and the rules that its plays share: the two teams with their units (the eleven
// players of each formation), the pick tables through which a play finds its players, the play state, and the
// statistics gathered in memory until the game is written. All draws come from the simulation's own generator.
//
// The ball's position is measured from midfield in the offence's direction: the goal that the offence attacks is at
// -50, its own at +50. A change of possession negates it.
#pragma once

#include "franchise/data/position_ids.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/records/stats/stat_codes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace franchise {

/// The ratings that a simulated player carries, in the order in which they are read.
enum class QuickSimRatingField : uint8_t {
    // clang-format off
    PSTR, PAGI, PSPD, PACC, PAWR, PCTH, PCAR, PTHP, PKPR, PKAC, PBTK, PTAK, PPBK, PRBK, PJMP, PKRT, PRTA,
    IZIF, IZIN, IZIJ, IQZF, IZIH, IZIM, IZIC, IZID, IZIE, IZIA, IZIB, IZIG, PIMP, PINJ, PSTA, PTGH,
    // clang-format on
};
inline constexpr size_t kQuickSimRatingCount = static_cast<size_t>(QuickSimRatingField::PTGH) + 1;

/// O0..O4 are offensive units, D0..D6 defensive.
enum class QuickSimUnit : uint8_t { O0, O1, O2, O3, O4, D0, D1, D2, D3, D4, D5, D6 };
inline constexpr size_t kSimUnitCount = static_cast<size_t>(QuickSimUnit::D6) + 1;
inline constexpr size_t kSimUnitSize = 11;

/// The play-state word that tells what the coming play is.
enum class QuickSimPlayKind : int32_t {
    Kickoff = 0,
    Punt = 1,
    Pass = 2,  ///< also the resting value after a kick or a return
    Run = 3,
    FieldGoal = 4,
    Try = 5,
    TwoPoint = 6,
    FumbleReturn = 7,
    InterceptionReturn = 8,
    KickoffReturn = 9,
    PuntReturn = 10,
    OffencePenalty = 11,
    DefencePenalty = 12,
};

/// Downs from 0 for the first; the two values past the fourth ask for a change of possession.
inline constexpr int32_t kFirstDown = 0;
inline constexpr int32_t kThirdDown = 2;
inline constexpr int32_t kFourthDown = 3;
inline constexpr int32_t kTurnover = 4;
inline constexpr int32_t kLostBall = 5;

/// What a stage of the game is; the stages run through kQuickSimStageTable.
enum class QuickSimStage : uint8_t { OpeningKickoff, Play, SecondHalfKickoff, OvertimeKickoff, GameOver };
inline constexpr std::array<QuickSimStage, 10> kQuickSimStageTable{
    QuickSimStage::OpeningKickoff, QuickSimStage::Play,     QuickSimStage::Play,     QuickSimStage::SecondHalfKickoff,
    QuickSimStage::Play,           QuickSimStage::Play,     QuickSimStage::GameOver, QuickSimStage::OvertimeKickoff,
    QuickSimStage::Play,           QuickSimStage::GameOver,
};
inline constexpr int32_t kOvertimeStage = 7;
inline constexpr int32_t kOvertimePeriod = 5;
inline constexpr size_t kSimPeriodCount = 5;
inline constexpr int32_t kPeriodSeconds = 900;

inline constexpr int32_t kKickoffSpot = 20;
inline constexpr int32_t kTouchbackSpot = 30;
inline constexpr int32_t kTrySpot = -47;
inline constexpr int32_t kGoalLine = -50;
inline constexpr int32_t kOwnGoalLine = 50;
inline constexpr int32_t kRedZoneLine = -30;
inline constexpr int32_t kFirstDownDistance = 10;

/// What AdvanceBall reports.
enum class QuickSimAdvanceResult : int32_t { Over, Touchdown, Fumble, OffencePenalty, DefencePenalty, Safety };

/// One player in one place of a unit. Ratings are read on first use.
struct QuickSimPlayer {
    PlayerId id = kNoPlayer;
    Position slot = Position::None;
    std::array<int16_t, kQuickSimRatingCount> ratings{};
    bool loaded = false;
};

/// The statistics that one player has gathered in this game.
struct QuickSimPlayerStats {
    PlayerId id = kNoPlayer;
    std::array<int32_t, kPlayerGameStatCount> values{};
    std::array<bool, kPlayerGameStatCount> touched{};
    std::array<bool, kStatGroupCount> groups{};
};

/// The game tables hold this many players; statistics of any further player are not kept.
inline constexpr size_t kSimStatPlayerCapacity = 160;

enum class PickTableKind : uint8_t { Receivers, Runners, Rushers, Linemen, RunDefenders, Coverage };
inline constexpr size_t kPickTableCount = static_cast<size_t>(PickTableKind::Coverage) + 1;
inline constexpr size_t kPickEntryLimit = 10;
inline constexpr size_t kPickColumnCount = 3;

/// A table's column weights stored as cumulative shares of 256.
struct PickTable {
    size_t entryCount = 0;
    std::array<std::array<int32_t, kPickEntryLimit>, kPickColumnCount> cumulative{};
};

/// The running back shares that replace the rating weights of the halfbacks while the runners table is built.
struct FixedBackWeights {
    bool active = false;
    int32_t starter = 0;
    int32_t backups = 0;
};

struct QuickSimTeam {
    TeamId id = kNoTeam;
    struct Ratings {
        int32_t offence, defence, backs, line, linebackers, quarterbacks, runners, receivers, blockers, special;
    } rating{};
    int32_t runWeight = 0;          ///< 256 - s(COTR)
    int32_t offenceAggression = 0;  ///< s(COTA)
    int32_t callWeight = 0;         ///< 256 - s(CDTR)
    int32_t defenceAggression = 0;  ///< s(CDTA)
    int32_t backShare = 0;          ///< CRBT
    int32_t periodPoints = 0;
    int32_t score = 0;
    int32_t possessionSeconds = 0;
    int32_t passingYards = 0;
    int32_t rushingYards = 0;
    int32_t returnYards = 0;
    bool threeFour = false;
    int32_t facilityPrevention = 0;  ///< OWTS.TFPN
    int32_t facilityKnowledge = 0;   ///< OWTS.TFKN
    std::array<PickTable, kPickTableCount> picks{};
    std::array<std::array<QuickSimPlayer, kSimUnitSize>, kSimUnitCount> units{};
    std::array<QuickSimPlayer, kSimUnitSize> substitutes{};
    std::array<int32_t, kTeamGameStatCount> stats{};
    std::array<bool, kTeamGameStatCount> touched{};
    FixedBackWeights fixedBacks{};
};

struct QuickSimMatch {
    ScoringPlayRecord scoring{};
    std::array<QuickSimTeam, 2> teams{};
    QuickSimPlayer* returner = nullptr;
    QuickSimPlayer* kicker = nullptr;
    std::vector<QuickSimPlayerStats> playerStats;
    std::vector<int16_t> statIndex = std::vector<int16_t>(kNoPlayer + 1, -1);  ///< by player id
    size_t offence = 0;
    size_t defence = 1;
    int32_t down = kFirstDown;
    int32_t previousDown = kFirstDown;
    int32_t stage = 0;
    QuickSimPlayKind play = QuickSimPlayKind::Kickoff;
    int32_t period = 1;
    int32_t clock = kPeriodSeconds;
    int32_t position = kKickoffSpot;
    int32_t distance = kFirstDownDistance;
    bool redZone = false;
    size_t nextKicker = 0;
    int32_t lastPunt = 0;
    std::array<std::array<int32_t, 2>, kSimPeriodCount> periodPoints{};
    bool overtime = false;
    bool ownerMode = false;
    bool penalties = false;
    int32_t periodLength = kPeriodSeconds;
    int32_t gameNumber = 0;  ///< GINF.SGNM
    float injuryFactor = 0;
    /// The first failure of a write. The plays go on regardless, and the driver reports it at the end.
    DbResult failure = DbResult::Ok;

    QuickSimTeam& Offence() { return teams[offence]; }
    QuickSimTeam& Defence() { return teams[defence]; }
    [[nodiscard]] QuickSimStage Stage() const { return kQuickSimStageTable[static_cast<size_t>(stage)]; }
};

inline void QuickSimNote(QuickSimMatch& match, DbResult result)
{
    if (match.failure == DbResult::Ok)
        match.failure = result;
}

// Draws, from the simulation's own generator. The generator runs while QuickSimRandomOpen holds.

[[nodiscard]] bool QuickSimRandomReady();
/// [0, n); 0 when n is not positive.
int32_t QuickSimRand(int32_t n);
/// QuickSimRand(n) for a positive n, else -QuickSimRand(-n).
int32_t QuickSimSignedRandom(int32_t n);
/// A percentage as a share of 255, rounded up.
[[nodiscard]] constexpr int32_t QuickSimScale(int32_t percent)
{
    return (percent * 255 + 99) / 100;
}
[[nodiscard]] constexpr int32_t ClampByte(int32_t value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// Rating rules.

/// The stored rating, clamped.
[[nodiscard]] int32_t RatingR(QuickSimPlayer& player, QuickSimRatingField rating);
/// Tight ends move differently: 2r - 128.
[[nodiscard]] int32_t RatingA(QuickSimPlayer& player, QuickSimRatingField rating);
/// Catching by slot, unclamped.
[[nodiscard]] int32_t RatingH(QuickSimPlayer& player);
[[nodiscard]] int32_t RatingHk(QuickSimPlayer& player);
/// The general rule: QuickSimRating.
[[nodiscard]] int32_t QuickSimRating(QuickSimPlayer& player, QuickSimRatingField rating);

// Set-up.

/// Fills the twelve units of the team from its depth chart, and forgets what the old ones had loaded.
DbResult QuickSimFillUnits(QuickSimTeam& team);
/// The units of both sides filled afresh, as at a period's start; the first failure is reported.
DbResult SetupSimRosters(QuickSimMatch& match);
/// No substitute stands in any place of either side.
void ResetSimFormations(QuickSimMatch& match);
DbResult QuickSimBuildTeam(QuickSimMatch& match, TeamId team, size_t index);
void QuickSimBuildPickTables(QuickSimMatch& match);
/// 0, 1 or 2: what the defence calls.
[[nodiscard]] int32_t QuickSimDefenseCall(int32_t callWeight);
/// The first place of the unit with that slot and depth; null when there is none. `place` gets its index.
QuickSimPlayer* FindRolePlayer(QuickSimTeam& team, QuickSimUnit unit, Position slot, int32_t depth,
                               size_t* place = nullptr);
/// A draw from a column of the team's pick table, perhaps of a second-string defender.
QuickSimPlayer& PickRolePlayer(QuickSimTeam& team, PickTableKind table, size_t column);
[[nodiscard]] int32_t QuickSimPoints(const QuickSimTeam& team);
/// The offence's situation, 0 to 255: the two sides' ratings against each other, swayed by the score, a third down and
/// the red zone.
[[nodiscard]] int32_t SimMatchupValue(QuickSimMatch& match);
/// How often the simulation's players are hurt, from the injury setting: 1 is the normal rate.
[[nodiscard]] float SimDifficultyFactor();
/// A new game reads its players' ratings afresh.
void QuickSimForgetRatings();

// Statistics in memory.

void AddPlayerStat(QuickSimMatch& match, const QuickSimPlayer& player, size_t stat, int32_t amount);
void AddTeamStat(QuickSimTeam& team, size_t stat, int32_t amount);

template <FourCc Code>
void Credit(QuickSimMatch& match, const QuickSimPlayer& player, int32_t amount = 1)
{
    constexpr size_t kIndex = StatIndexIn(kPlayerGameStats, Code);
    AddPlayerStat(match, player, kIndex, amount);
}

template <FourCc Code>
void TeamCredit(QuickSimTeam& team, int32_t amount = 1)
{
    constexpr size_t kIndex = StatIndexIn(kTeamGameStats, Code);
    AddTeamStat(team, kIndex, amount);
}

DbResult FlushPlayerStats(QuickSimMatch& match);
DbResult FlushTeamStats(QuickSimTeam& team);
/// Fills the scoring record and adds the summary's row; the defence scores a safety.
void RecordSimScore(QuickSimMatch& match, ScoreKind kind, const QuickSimPlayer* first, const QuickSimPlayer* second,
                    int32_t value);
void ScoringRecordReset(ScoringPlayRecord& record);

// Plays.

void QuickSimCallPlay(QuickSimMatch& match);
void QuickSimResolvePlay(QuickSimMatch& match);
QuickSimAdvanceResult QuickSimAdvanceBall(QuickSimMatch& match, int32_t yards, QuickSimPlayer* carrier,
                                          QuickSimPlayer* tackler);
void QuickSimRunClock(QuickSimMatch& match, int32_t seconds);
void QuickSimNextDown(QuickSimMatch& match);
void QuickSimFirstDown(QuickSimMatch& match);
void QuickSimTouchdown(QuickSimMatch& match);
[[nodiscard]] bool QuickSimPlayWipedOut(const QuickSimMatch& match);

QuickSimPlayer& QuickSimPickTackler(QuickSimMatch& match, int32_t yards);
QuickSimPlayer& QuickSimPickRusher(QuickSimMatch& match, QuickSimTeam& team);
QuickSimPlayer& QuickSimPickBlocker(QuickSimMatch& match, QuickSimPlayer* defender);
QuickSimPlayer& QuickSimPickCoverage(QuickSimMatch& match);
QuickSimPlayer& QuickSimPickTarget(QuickSimMatch& match);

void QuickSimInjuryCheck(QuickSimMatch& match, QuickSimTeam& team, QuickSimPlayer& player, int32_t severity);

int32_t QuickSimPass(QuickSimMatch& match);
int32_t QuickSimRunPlay(QuickSimMatch& match);
int32_t QuickSimRun(QuickSimMatch& match, QuickSimPlayer& carrier, int32_t call);

/// The distance, with kPuntNotReturned set when no return follows.
int32_t QuickSimPunt(QuickSimMatch& match);
inline constexpr int32_t kPuntNotReturned = 0x8000;
void QuickSimFieldGoal(QuickSimMatch& match);
void QuickSimReturn(QuickSimMatch& match);

// The game.

void QuickSimPeriodEnd(QuickSimMatch& match);

}  // namespace franchise
