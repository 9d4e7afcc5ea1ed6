// The scrimmage situation, the one record that every phase of a match reads: the ball spot and the other spots of
// the play, which side has the ball, the down and the line to gain, the scores, the changes of possession in the
// play and a saved copy of all of it, so that a play can be taken back. It is the state block 'scru'. Beside it
// stands the match rules object, through which the match reads the score, ends a play, sets the down, clamps a
// spot and saves and restores the situation; a practice drill installs its own for as long as it runs.
//
// The side in possession always attacks toward +y: at a change of possession the whole world is mirrored and the
// mirrored flag toggles. Goal lines lie at y = +-50, end lines at +-60, sidelines at x = +-26.666666.
// Accessors marked safe answer a neutral value without the block; the others expect a running match.
#pragma once

#include "match/flow/state/play_result_fwd.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace core {
struct StateBlock;
}

namespace match {

struct FieldEntity;
struct FieldPlayer;

inline constexpr float kGoalLineY = 50.0f;
inline constexpr float kEndLineY = 60.0f;
inline constexpr float kSidelineX = 26.666666f;
inline constexpr float kHashMarkX = 3.08f;
inline constexpr float kSpotLimitY = 49.84f;
/// An end-zone point of none.
inline constexpr float kNoEndZonePoint = 1000.0f;

/// Downs as the situation stores them.
inline constexpr int32_t kDownKickOff = 0;
/// Where a kick-off is spotted, before any re-kick yards of a foul.
inline constexpr float kKickOffSpotY = -20.0f;
/// The down a match's situation starts on, and what the down readers give while no match is set up.
inline constexpr int32_t kStartDown = 1;
inline constexpr int32_t kDownPastFourth = 5;
inline constexpr int32_t kDownTry = 6;

/// Bits of the situation's flag word that the rules give a meaning to (bits 0 to 27 last one play).
enum class ScrimBit : int32_t {
    CrossedLine = 0,
    BackwardPass = 1,
    PossessionEndsPlay = 2,
    NoChangeYet = 3,  ///< also: the holder is in the field or the far end zone
    OutOfPlay = 4,
    ChangeWhenCrossing = 5,
    CrossedWidePlusX = 6,
    CrossedWideMinusX = 7,
    WidePlusX = 8,
    WideMinusX = 9,
    Touchdown = 10,
    KickTouched = 11,
    PassResolved = 12,
    PassCaught = 13,
    FreeKickInFlight = 15,   ///< a kick-off or free kick has left the tee
    ScrimmageKickAway = 16,  ///< a punt or place kick has left the foot
    KickBlocked = 17,
    ShortKickOffAgain = 18,
    BreakFlag = 19,
    Interception = 20,
    FumbleOrMuff = 21,
    KickMayTouchback = 22,
    TurnoverSpotKept = 23,
    /// The play's challengeable event is recorded: the mark lives with the play, so that a play run again from a
    /// snapshot of its live frames meets the review's detectors as it did the first time.
    ChallengeableRecorded = 25,
    TwentyYardEvent = 27,
};
inline constexpr uint32_t kPerPlayScrimFlags = 0x0FFFFFFF;

struct FieldPoint {
    float x;
    float y;
};

/// Where the ball carrier's forward progress stands; its rules are the play result's.
struct ForwardProgress {
    float progressY;
    float currentY;
    float outOfBoundsY;
    int32_t facing;
    uint32_t holder;  ///< entity handle of the tracked holder
    int16_t ticks;    ///< -100 while not counting
    int16_t spare;
    float contactY;
    uint32_t contactPlayer;  ///< entity handle
};
static_assert(sizeof(ForwardProgress) == 32);

/// What a play's take-back restores: every live field but the turnover spot and the end-zone point.
struct ScrimSituation {
    int32_t possessionChanges;
    float previousLineToGain;
    float lineToGain;
    FieldPoint ballSpot;
    FieldPoint previousSpot;
    FieldPoint deadBallSpot;
    FieldPoint outOfPlayPoint;
    int32_t previousDown;
    int32_t down;
    uint32_t flags;
    uint8_t offenseSide;
    uint8_t mirrored;
    uint8_t mirroredAtSnap;
    uint8_t snapOffenseSide;
    std::array<uint16_t, 2> scores;  ///< side 0 home, side 1 away
    int32_t scoredFlag;
    uint32_t passTarget;  ///< entity reference word
    uint32_t tackler;     ///< entity reference word
    ForwardProgress progress;
    PlayResultBytes lastResult;
};

/// The 'scru' block.
struct ScrimmageState {
    ScrimSituation live;
    FieldPoint turnoverSpot;
    FieldPoint endZonePoint;
    ScrimSituation saved;
    std::array<uint8_t, 2> hurryUp;  ///< per side; not part of the save
    /// The field's side flag, which the coin toss sets from who won it and what the winner chose: the match's record
    /// of the toss's choice of direction. The ends themselves change through the mirrored flag.
    uint8_t fieldSide;
    uint8_t spare;
    FieldPoint kickOutSpot;  ///< where the play's kick left the field
};
static_assert(std::is_trivially_copyable_v<ScrimmageState>);

/// The rules of the running match. The default plays the game's rules; a drill's may replace any operation.
class MatchRules {
public:
    virtual ~MatchRules() = default;
    virtual uint16_t Score(int32_t side);
    /// Ends the live play: events 62 and 2, the user's control back from a play type, phase 4.
    virtual void EndPlay();
    virtual int32_t SetDown(int32_t down);
    /// Between the hash marks and short of the goal lines.
    virtual FieldPoint ClampSpot(FieldPoint point);
    virtual ScrimmageState* SaveSituation();
    /// Mirrors the world back first when the ball changed hands since the save.
    virtual void RestoreSituation();

    /// How much longer the clocks' seconds last between plays.
    float clockRunoffFactor = 0.125f;
};

/// Null brings back the default.
void SetMatchRules(MatchRules* rules);
[[nodiscard]] MatchRules& CurrentMatchRules();
[[nodiscard]] MatchRules& DefaultMatchRules();

/// Registers 'scru' with its start values, installs the default rules and registers the clock's run-off block.
[[nodiscard]] core::StateBlock* ScrimmageInit();
/// The rules module's start: the situation, then the scores of the game-info record, without the scored flag.
[[nodiscard]] bool ScrimRulesModuleStart();
void ScrimmageRelease();
[[nodiscard]] bool ScrimBlockExists();
[[nodiscard]] ScrimmageState* ScrimBlock();

/// A new play: the per-play flags cleared (a short kick-off's re-kick mark kept on a kick-off), no change of
/// possession yet, no tackler, the snap's side and mirroring noted, no end-zone point.
void ScrimNewPlay();

/// The spot where the play's kick left the field, which its penalty and its dead-ball event are placed at.
void ScrimSetKickOutSpot(float x, float y);
[[nodiscard]] FieldPoint ScrimKickOutSpot();

[[nodiscard]] int32_t ScrimState();
void ScrimSetState(int32_t count);
/// Safe: kStartDown.
[[nodiscard]] int32_t ScrimDown();
/// Safe: kStartDown.
[[nodiscard]] int32_t ScrimPreviousDown();
void RulesSetDown(int32_t down);
void ScrimSetPreviousDown(int32_t down);
[[nodiscard]] FieldPoint ScrimBallSpot();
[[nodiscard]] FieldPoint ScrimPreviousSpot();
[[nodiscard]] FieldPoint ScrimDeadBallSpot();
/// The ball spot and the dead-ball spot both become the clamped point; the old ball spot is kept as the previous.
void ScrimSetBallSpot(float x, float y);
void ScrimSetDeadBallSpot(float x, float y);
/// The spot the last play started from, as the end of a play sets it from its result.
void ScrimSetPreviousSpot(float x, float y);
void ScrimSetOutOfPlayPoint(float x, float y);
[[nodiscard]] FieldPoint ScrimOutOfPlayPoint();
/// Keeps the deepest point behind the own goal line, or a deeper one in the far end zone once ends changed.
void ScrimNoteEndZonePoint(FieldPoint point);
[[nodiscard]] bool ScrimEndZonePoint(FieldPoint& out);
[[nodiscard]] bool ScrimTurnoverSpot(FieldPoint& out);
[[nodiscard]] float ScrimLineToGain();
[[nodiscard]] float ScrimPreviousLineToGain();
[[nodiscard]] float ScrimSavedLineToGain();
void ScrimSetLineToGain(float y);
/// Both truncated to whole yards first.
[[nodiscard]] int32_t ScrimYardsToGo();
/// Safe: 0.
[[nodiscard]] int32_t ScrimOffenseSide();
[[nodiscard]] int32_t ScrimDefenseSide();
void ScrimSetOffenseSide(int32_t side);
[[nodiscard]] int32_t ScrimSnapOffenseSide();
[[nodiscard]] int32_t ScrimSnapDefenseSide();
/// The bit number is taken modulo 32.
[[nodiscard]] bool ScrimFlag(int32_t bit);
void ScrimSetFlag(int32_t bit, bool on);
[[nodiscard]] bool ScrimFlag(ScrimBit bit);
void ScrimSetFlag(ScrimBit bit, bool on);
[[nodiscard]] uint32_t ScrimFlagWord();
/// Bit 2, once, when the current ball's status bit 0x10 is clear.
void ScrimNoteBallFlag();
/// Safe: false.
[[nodiscard]] bool ScrimFieldMirrored();
void SetFieldSideFlag(bool flag);
/// Safe: false.
[[nodiscard]] bool ScrimFieldSideFlag();
[[nodiscard]] bool ScrimEndsChangedThisPlay();
[[nodiscard]] bool ScrimPossessionDiffersFromSaved();
[[nodiscard]] uint16_t ScrimScore(int32_t side);
void ScrimScores(uint16_t& side0, uint16_t& side1);
enum class ScoreNotify : uint8_t { No, GameInfo };
void ScrimSetScore(int32_t side, uint16_t score, ScoreNotify notify);
[[nodiscard]] int32_t ScrimScoredFlag();
void ScrimClearScoredFlag();
/// Raises bits of the scored flag word beside the 1 that a stored score sets: the play's ending raises 128 for a gain
/// that ends the play, 256 for a recovery that ends it live, 1024 for a kick's touchdown and 2048 for an interception.
void ScrimRaiseScoredFlag(int32_t bits);
/// 0 side 0 leads, 1 side 1 leads, 2 tied.
[[nodiscard]] int32_t ScrimLeadingSide();
/// The player at whom the last pass was resolved; on a kick the kick code names the kicker here, whom the kick's
/// judging and its penalties read. Cleared at the snap and once a place kick is judged.
void ScrimSetPassTarget(const FieldEntity* entity);
[[nodiscard]] FieldEntity* ScrimPassTarget();
[[nodiscard]] uint32_t ScrimPassTargetRef();
void ScrimSetTackler(const FieldEntity* entity);
[[nodiscard]] FieldEntity* ScrimTackler();
[[nodiscard]] uint32_t ScrimTacklerRef();
/// The result that the end of the last play applied to the situation (an empty one without the block).
[[nodiscard]] PlayResult ScrimLastPlayResult();
void ScrimSetLastPlayResult(const PlayResult& record);
/// The kind byte of the last play result (-2 after a safety).
[[nodiscard]] int8_t ScrimLastResultKind();
void ScrimSetLastResultKind(int8_t kind);
[[nodiscard]] ForwardProgress& ScrimForwardProgress();
/// Safe: nothing.
void ScrimSetHurryUp(int32_t side, uint8_t value);
/// Safe: false.
[[nodiscard]] bool ScrimOffenseSideFlag();
/// The hurry-up byte of a side is set. Safe: false.
[[nodiscard]] bool ScrimHurryUp(int32_t side);
[[nodiscard]] bool IsBallNotLive();

/// Through the current rules object.
void RulesEndPlay();
[[nodiscard]] ScrimmageState* RulesSaveSituation();
void RulesRestoreSituation();

/// 0 end zone toward -y, 1 toward +y, 2 field of play, 3 over a sideline, 4 beyond an end line.
enum class FieldClass : int32_t { EndZoneMinusY = 0, EndZonePlusY = 1, Field = 2, OverSideline = 3, BeyondEndLine = 4 };
[[nodiscard]] FieldClass ClassifyFieldPosition(FieldPoint point, float* overshoot);
[[nodiscard]] int32_t NextDown(int32_t down);
/// Ten yards on, or the goal line from y 40.
[[nodiscard]] float LineToGainFrom(float y);
/// The possession-change count after one more change: above 3 it turns back to 2.
[[nodiscard]] int32_t PossessionChangeAfter(int32_t count);
/// Halves away from zero.
[[nodiscard]] int32_t RoundToInt(float value);

enum class CameraRefresh : uint8_t { No, Yes };
enum class NegateSituation : uint8_t { No, Yes };
/// The change of ends: the situation's points negated when asked, the world mirrored, the flag toggled.
void ScrimChangeEnds(CameraRefresh refresh, NegateSituation negate);

/// The kick-off reference points 0 to 4 where the five officials stand (backfield, field, the two sidelines, deep)
/// while the opening kick-off or the overtime's is set up; other values give point 0.
[[nodiscard]] FieldPoint KickoffReferencePoint(int32_t n);

}  // namespace match
