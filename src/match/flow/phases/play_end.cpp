/*
 * Watches the live ball and its carrier at each step and decides whether the play goes on, changes
 * hands or ends. PlayCarrierTick runs the checks in a fixed order: line crossing, touchdown, the
 * spot where the carrier touches the ground, out of play, rest, then the tackle. Gains pass
 * through PickUpBall or GiveBallToPlayer; ResolvePossession turns a gain still pending into a
 * completion, interception or recovery, and ChangeOfPossession swaps the sides. The steps share
 * the ball record, above all its exchange code and previous state, the scrimmage flags and the
 * forward-progress record. Verdicts are posted as events and the play is closed through
 * RulesEndPlay, so a check that reports the play ended must stop the checks after it.
 */
#include "match/flow/phases/play_end.h"
#include "match/engine/players/player_flags.h"

#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/camera/camera_block.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/rules/catches.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/game_intf.h"
#include "match/world/presnap/strategies.h"

#include "anim/figure_skeleton.h"
#include "franchise/data/game_state.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_steps.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Far beyond any y on the field, so an equality test against it tells a spot not yet noted from a
// real one.
constexpr float kUnsetY = 400.0f;
// The count starts at 0 on a contact and rises by 2, so a negative value cannot be mistaken for a
// running count.
constexpr int16_t kNotCounting = -100;
constexpr float kCrossingMargin = 0.3f;
constexpr float kWideYards = 6.0f;
constexpr float kTwentyYards = 20.0f;
// Half a yard inside the sideline of a field 53 1/3 yards wide (26.67 from the centre), so a score
// at the pylon is still reported at a point on the field.
constexpr float kTouchdownClampX = 26.166666f;
constexpr float kMissedSidelineX = 26.666666f;
// Scales with the player's height: a height of 2 makes a hand count as down below 0.255.
constexpr float kHandLowFactor = 0.1275f;
// Set so high that both hands count as low whatever the pose; a recovered loose ball is then
// judged by where the hands are.
constexpr float kLooseHandLow = 10.0f;
constexpr float kBodyLowFactor = 0.165f;
constexpr float kKneeDown = 0.18f;
constexpr float kOutwardNudge = 0.1f;
// Yards past the line at which a ball is dead even if the ground test would still keep it live.
constexpr float kDeadOvershoot = 2.0f;
// One yard behind the goal line at -50, so a spot moved here falls in the minus end zone.
constexpr float kTouchbackY = -51.0f;
// A foot short of the goal line at 50: a ball that is over the sideline beyond that line earns
// progress up to it but no touchdown, since Tackle asks for a y past the line.
constexpr float kOutOfBoundsProgressY = 49.67f;
// State ticks that must be exceeded before a ball already down in a player's hands is settled as
// his; after a punt the wait is twice as long.
constexpr int32_t kPuntWaitTicks = 40;
constexpr int32_t kDownWaitTicks = 20;
// Rest is counted in steps of 2, so a lying kick must stay motionless for 60 checks in a row.
constexpr int32_t kRestSteps = 120;
constexpr int32_t kRestStep = 2;
constexpr int32_t kMostPossessionChanges = 3;
constexpr int32_t kLastTwoMinutes = 120;
constexpr int32_t kKickOffOutOfBounds = 17;
// A fumbled ball squirts away as a slow spiral, its spin axis tipped 45 degrees (flight parameter 2), one turn a
// second.
constexpr float kLooseBallSpinAxis = 2.0f;
constexpr float kLooseBallSpinTurns = 1.0f;

/// Player flag bits of the rules.
enum class PlayerBit : uint32_t {
    // While set, ControllerTakes leaves the player alone and the user's controller does not move
    // to him.
    Controlled = 1u << 10,
    Down = kPlayerDown,
    // On a tackler this makes the fumble event carry detail 1 in place of 2.
    RouteMarked = 1u << 14,
    Progress = kPlayerOutOfPocket,
    // Makes a carrier on the ground count as tackled and a standing one count as moving for
    // forward progress; Tackle clears it.
    HardHit = 1u << 16,
    GainedEndsPlay = 1u << 23,
    // Remembers that the carrier went down with the ball past the goal line, so CarrierInEndZone
    // can still award the score when the ball's own point is not classed inside; cleared when the
    // ball is given to a player.
    DownInEndZone = 1u << 24,
};

/// The staff role of a side's head skivor.
constexpr int32_t kHeadSkivorRole = 0;

/// The command of a player who lies injured on the field.
constexpr uint8_t kInjuredCommand = 72;

/// Ball down bytes: up, one ball hand at the ground, the other, down.
constexpr int32_t kBallUp = 0;
// Codes 1 to 3 lie between a settled ball and this one: 1 has nothing at the ground yet, 2 the
// left hand, 3 the right. CarrierDownSpot moves the code up and ResolvePossession sets it back to
// 0.
constexpr int32_t kBallDown = 4;

/// Replay events of the play's end.
enum class ReplayId : int32_t {
    Catch = 2,
    Interception = 4,
    Touchdown = 11,
    TryScore = 12,
    KickNoGood = 16,
    KickGood = 17,
    HitRelease = 20,  ///< a hit that let a throw go weakly or ruled the carrier down
    HardHitCarrier = 24,
    HardHitTackler = 25,
    HardHitPartner = 26,
    KickBlocked = 34,
    Recovery = 36,
    HeadSkivorSnap = 37,
    HeadSkivorOther = 38,
    PuntMuffed = 39,
    TouchdownRun = 48,
    NearestDefender = 51,
    NearestOpponent = 52,
    HardHitAlone = 64,
    DefenderNearQuarterback = 73,
};

bool Has(const FieldEntity& e, PlayerBit bit)
{
    return (e.flags & static_cast<uint32_t>(bit)) != 0;
}

void Set(FieldEntity& e, PlayerBit bit, bool on)
{
    if (on)
        e.flags |= static_cast<uint32_t>(bit);
    else
        e.flags &= ~static_cast<uint32_t>(bit);
}

/// In an online match the possession's encroachment count and the delay run of the side now in possession start
/// again; the delay run is kept per side, so this follows the change of sides.
void OnlinePossessionCountsReset()
{
    if (!franchise::IsOnlineMatchMode())
        return;
    OnlineOffsideRunReset();
    OnlineDelayRunReset();
}

bool Live()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

void Replay(ReplayId id, const FieldEntity* who, const core::Vec3T* at)
{
    (void)RecordReplayEvent(CurrentReplayRecorder(), static_cast<int32_t>(id), who, at);
}

IGStateEvent* NewEvent(EventCode code, const FieldEntity* subject, float x, float y)
{
    // The event is only filled in here. The caller adds its details and calls IGStatePostEvent,
    // which takes no argument, before starting another; on null it posts nothing.
    IGStateEvent* event = IGStateNewEvent();
    if (event == nullptr)
        return nullptr;
    event->code = static_cast<uint16_t>(code);
    event->subject = subject != nullptr ? subject->Handle() : kNoEntity;
    event->x = x;
    event->y = y;
    return event;
}

void Post(EventCode code, const FieldEntity* subject, float x, float y, uint32_t detailA = 0)
{
    // Serves events that need no more than the first detail word; those with a second word or an
    // extra value are built with NewEvent directly.
    if (IGStateEvent* event = NewEvent(code, subject, x, y)) {
        event->detailA = detailA;
        IGStatePostEvent();
    }
}

bool OfSide(const FieldEntity& e, int32_t side)
{
    // The kind is tested too, so an entity that is not a player belongs to neither side, whatever
    // its team number.
    return e.kind == EntityKind::Player && e.team == side;
}

FieldPoint BallPoint(const BallRecord& ball)
{
    return {ball.position.x, ball.position.y};
}

/// The type byte of the catch animation that the receiver's catch command names; 2 when he runs another command.
int32_t CatchKindOf(const FieldEntity& receiver)
{
    const FieldPlayer* player = AsPlayer(&receiver);
    if (player == nullptr)
        return kDefaultCatchKind;
    const CatchMoveRef move = CatchMoveOfPlayer(*player);
    return move == kNoCatchMove ? kDefaultCatchKind : AnimTypeOf(move);
}

/// The quarterback of the side in possession; null when its line-up has none.
const FieldPlayer* OffenseQuarterback()
{
    constexpr uint8_t kQuarterback = 0;
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(side, i);
            player != nullptr && player->playingPosition == kQuarterback)
            return player;
    return nullptr;
}

FieldPlayer* NearestOpponent(const FieldEntity& of)
{
    // A team other than 0 is treated as side 1. The result can be null, which the callers test
    // before recording a replay.
    const auto other = static_cast<uint8_t>(of.team == 0 ? 1 : 0);
    return NearestTeamPlayer({of.position.x, of.position.y}, nullptr, other);
}

/// The user's controller of the player's side moves to him, unless he is marked to stay with the computer.
void ControllerTakes(FieldPlayer& player)
{
    const uint8_t controller = PctlSideController(player.team);
    if (controller != kNoSideController && !Has(player, PlayerBit::Controlled))
        pending::PctlSwitchToPlayer(controller, player);
}

/// The player who threw the play's last pass: the ball's last holder while the pass is in the air, the thrower of
/// the play's last pass once a receiver holds it.
FieldEntity* PassLauncher(const BallRecord& ball)
{
    if (ball.state == static_cast<int32_t>(BallState::Pass))
        return BallLastHolder(&ball);
    for (int32_t i = IGStateEventCount() - 1; i >= 0; --i)
        if (const IGStateEvent* event = IGStateEventAt(i); event->code == static_cast<uint16_t>(EventCode::PassThrown))
            return EntityFromHandle(event->subject);
    return nullptr;
}

/// An incompletion's words: the receiver's x and y, truncated, and how far the nearest opponent stood from him.
void IncompletionDetails(IGStateEvent& event, const FieldEntity& receiver)
{
    // The cast passes through int32_t because turning a negative float straight into an unsigned
    // value is undefined: -12.7 becomes -12 and keeps its bit pattern.
    event.detailA = static_cast<uint32_t>(static_cast<int32_t>(receiver.position.x));
    event.detailB = static_cast<uint32_t>(static_cast<int32_t>(receiver.position.y));
    float distance = 0;
    // Only the distance to him is wanted, not who stood there; with nobody on that side it stays 0.
    (void)NearestTeamPlayer({receiver.position.x, receiver.position.y}, &distance,
                            static_cast<uint8_t>(receiver.team == 0 ? 1 : 0));
    // Whole yards only: an opponent 3.8 away is stored as 3.
    event.extra = static_cast<uint16_t>(std::max(0.0f, distance));
}

/// The touchdown's mark, its sound and its replay event: on the try the try's score stands for all of them.
void TouchdownMarks(FieldPlayer& carrier)
{
    ScrimSetFlag(ScrimBit::Touchdown, true);
    SoundEventPost(34);
    const bool onTry = ScrimDown() == kDownTry;
    Replay(onTry ? ReplayId::TryScore : ReplayId::Touchdown, &carrier, &carrier.position);
}

/// The carrier's ball crossed the line for the first time this play.
void LineOfScrimmage(FieldPlayer* carrier, const BallRecord& ball, FieldPoint spot)
{
    const FieldPoint p = BallPoint(ball);
    // With the ball spotted at y 10, a ball at 10.2 has not crossed and one at 10.4 has. Once the
    // flag is set PlayCarrierTick no longer calls this, so the crossing is handled once.
    if (p.y > spot.y + kCrossingMargin) {
        ScrimSetFlag(ScrimBit::CrossedLine, true);
        // Measured at the moment of crossing, unlike the flags of WideOfSpot: from a spot at x 2,
        // a ball crossing at x 8.5 is wide on the plus side and one at 7 on neither.
        if (p.x > spot.x + kWideYards)
            ScrimSetFlag(ScrimBit::CrossedWidePlusX, true);
        if (p.x < spot.x - kWideYards)
            ScrimSetFlag(ScrimBit::CrossedWideMinusX, true);
        // A change of possession put off earlier takes effect here. The flag is dropped first so
        // it happens once, and the event below still uses the point copied before the sides were
        // swapped.
        if (ScrimFlag(ScrimBit::ChangeWhenCrossing)) {
            ScrimSetFlag(ScrimBit::ChangeWhenCrossing, false);
            ChangeOfPossession(CameraRefresh::No, nullptr);
            ResetVisionCone(nullptr, nullptr);
        }
        Post(EventCode::CrossedLine, carrier, p.x, p.y);
        if (carrier != nullptr) {
            GameCameraSetMode(1);
        } else {
            // Nobody carries the ball over the line: it is thrown, kicked or loose, and the user's pass mode ends.
            GameIntfPassModeEnd();
            GameIntfClearLatch();
        }
    }
}

void WideOfSpot(FieldPlayer* carrier, const BallRecord& ball, FieldPoint spot)
{
    // Each side has its own flag, so a ball that sweeps right and then left behind the line posts
    // two events, told apart by the details 8 and 9, and neither repeats.
    const FieldPoint p = BallPoint(ball);
    if (!ScrimFlag(ScrimBit::WidePlusX) && p.x > spot.x + kWideYards) {
        ScrimSetFlag(ScrimBit::WidePlusX, true);
        Post(EventCode::WideOfSpot, carrier, p.x, p.y, 8);
    }
    if (!ScrimFlag(ScrimBit::WideMinusX) && p.x < spot.x - kWideYards) {
        ScrimSetFlag(ScrimBit::WideMinusX, true);
        Post(EventCode::WideOfSpot, carrier, p.x, p.y, 9);
    }
}

void TwentyYardRun(FieldPlayer& carrier, FieldPoint spot)
{
    // Counts only on a run play, for the side that snapped the ball while it is in possession, and
    // once a play. From a spot at y 10 the event comes at y 30 exactly or beyond.
    if (ScrimFlag(ScrimBit::TwentyYardEvent) || !OfSide(carrier, ScrimOffenseSide()) || !PlanCacheRunClass() ||
        ScrimOffenseSide() != ScrimSnapOffenseSide() || carrier.position.y - kTwentyYards < spot.y)
        return;
    ScrimSetFlag(ScrimBit::TwentyYardEvent, true);
    Post(EventCode::TwentyYardRun, &carrier, carrier.position.x, carrier.position.y);
}

/// The carrier in the far end zone with the ball up: a touchdown.
bool TouchdownCheck(FieldPlayer& carrier, BallRecord& ball)
{
    // Not const: CarrierInEndZone may push its y forward to the ball's tip, and the events below
    // must carry that moved value.
    FieldPoint p = BallPoint(ball);
    if (!CarrierInEndZone(carrier, p))
        return false;
    TouchdownMarks(carrier);
    if (ScrimDown() != kDownTry)
        Replay(ReplayId::TouchdownRun, &carrier, &carrier.position);
    if (FieldPlayer* near = NearestOpponent(carrier))
        Replay(ReplayId::NearestOpponent, near, &near->position);
    const float x = std::clamp(p.x, -kTouchdownClampX, kTouchdownClampX);
    // The score's own event needs the point at or past the goal line, while the dead-ball event
    // below is posted for each touchdown found here.
    if (p.y >= kGoalLineY)
        Post(EventCode::Touchdown, &carrier, x, p.y);
    if (IGStateEvent* event = NewEvent(EventCode::BallDead, &carrier, x, p.y)) {
        event->detailA = carrier.Handle();
        IGStatePostEvent();
    }
    RefereesOnDeadBall();
    RulesEndPlay();
    // True tells PlayCarrierTick to drop the remaining checks, which would otherwise judge a play
    // that has ended.
    return true;
}

void Tackle(FieldPlayer& carrier, BallRecord& ball)
{
    // A catch still pending is settled before the tackle, so its completion or interception is
    // posted ahead of the tackle event.
    if (ball.exchangeCode != kBallUp)
        ResolvePossession(carrier);
    // When no tackler has been named, the carrier's first partner in the contact gets the credit.
    if (ScrimTacklerRef() == kNoEntity && CurrentBall() == &ball)
        ScrimSetTackler(EntityFromHandle(carrier.partners[0]));
    // The review's trigger may take the tackle: the runner loses the ball where he stands and the play goes on.
    const bool taken = ChallengeTackleTrigger(carrier);
    // If the trigger takes the tackle, the event stays at the carrier's own y; otherwise forward
    // progress replaces it.
    float y = carrier.position.y;
    if (!taken) {
        // A runner whose ball reached y 22 before he was driven back to 20 is down at 22.
        y = ForwardProgressY();
        ChallengeTackleSpot(&carrier, carrier.position.x, y);
        // Progress past the goal line scores even though he came down short of it; his x is pulled
        // inside the sidelines first.
        if (y > kGoalLineY) {
            carrier.position.x = std::clamp(carrier.position.x, -kTouchdownClampX, kTouchdownClampX);
            TouchdownMarks(carrier);
            RefereesOnDeadBall();
        }
    }
    FieldEntity* tackler = ScrimTackler();
    if (IGStateEvent* event = NewEvent(EventCode::Tackled, &carrier, carrier.position.x, y)) {
        event->detailA = tackler != nullptr ? tackler->Handle() : kNoEntity;
        IGStatePostEvent();
    }
    SoundEventPost(4);
    // A hit that already has its replay (the throw it spoiled, the carrier it ruled down) is not shown again.
    const bool hitReplayed =
        FindReplayEvent(CurrentReplayRecorder(), static_cast<int32_t>(ReplayId::HitRelease)) != kReplayEventSlots;
    // Limited to hits on pass plays before the ball has crossed the line, with a known tackler.
    if (!taken && Has(carrier, PlayerBit::HardHit) && PlanCachePass() && !ScrimFlag(ScrimBit::CrossedLine) &&
        !hitReplayed && tackler != nullptr) {
        Replay(ReplayId::HardHitCarrier, &carrier, &carrier.position);
        Replay(ReplayId::HardHitTackler, tackler, &tackler->position);
        FieldEntity* partner = EntityFromHandle(tackler->partners[0]);
        // A partner is shown as the second hitter only when he points back at the tackler. One who
        // is tied to somebody else adds neither the partner replay nor the lone-hit replay.
        if (partner != nullptr && partner->partners[0] == tackler->Handle())
            Replay(ReplayId::HardHitPartner, partner, &partner->position);
        else if (partner == nullptr)
            Replay(ReplayId::HardHitAlone, tackler, &tackler->position);
    }
    if (!taken)
        RulesEndPlay();
    // Cleared even when the trigger took the tackle, because PlayCarrierTick would otherwise read
    // the same hit as a new one.
    Set(carrier, PlayerBit::HardHit, false);
    ScrimSetTackler(nullptr);
}

void ProgressFlag(FieldPlayer& carrier, FieldPoint spot)
{
    // Position 0 qualifies in any play, positions 1 and 3 only for offense play types 2 and 6, and
    // any position when the play kind has a variant.
    const bool qualifies =
        carrier.playingPosition == 0 ||
        ((carrier.playingPosition == 1 || carrier.playingPosition == 3) && PlayTypeOffenseIs2or6()) ||
        CurrentPlayKindVariant() != 0;
    if (!qualifies || Has(carrier, PlayerBit::Progress))
        return;
    // Past the spot, or more than 5 yards to either side of it, is enough: a carrier behind the
    // line at 4 yards aside stays unmarked, at 5.5 he is marked. The mark is not taken back here.
    if (carrier.position.y > spot.y || std::fabs(carrier.position.x - spot.x) > 5.0f)
        Set(carrier, PlayerBit::Progress, true);
}

/// Whether a ball hand, or a knee, is at the ground.
struct LowPoints {
    core::Vec3T left;
    core::Vec3T right;
    bool leftLow = false;
    bool rightLow = false;
};

LowPoints HandsLow(const FieldPlayer& player, bool loose)
{
    LowPoints hands;
    EntityBonePosition(player, anim::kBoneLeftBall, hands.left, nullptr);
    EntityBonePosition(player, anim::kBoneRightBall, hands.right, nullptr);
    // For a loose ball the height plays no part and the fixed high limit applies.
    const float low = loose ? kLooseHandLow : kHandLowFactor * player.height;
    hands.leftLow = hands.left.z < low;
    hands.rightLow = hands.right.z < low;
    return hands;
}

void NudgeOutward(FieldPoint& r)
{
    // Moves the point a tenth of a yard away from the middle, so a touch at the very edge counts
    // as out: 26.6 becomes 26.7, past a sideline at 26.67. An x of 0 goes to the plus side.
    r.x += r.x >= 0 ? kOutwardNudge : -kOutwardNudge;
}

void Widen(FieldPoint& r, const core::Vec3T& p)
{
    // The axes are judged apart, so the result can mix two points: (25, -10) widened by (-26, 8)
    // gives (-26, -10).
    if (std::fabs(p.x) > std::fabs(r.x))
        r.x = p.x;
    if (std::fabs(p.y) > std::fabs(r.y))
        r.y = p.y;
}

float LowestBodyPoint(const FieldPlayer& player, const LowPoints& hands)
{
    constexpr std::array<int32_t, 11> kBodyBones = {6, 2, 5, 1, 24, 18, 22, 16, 21, 15, 26};
    // Starting from the hands means the result is never above the lower hand, even if all the
    // listed bones are higher.
    float lowest = std::min(hands.left.z, hands.right.z);
    for (const int32_t bone : kBodyBones) {
        core::Vec3T p{};
        EntityBonePosition(player, bone, p, nullptr);
        lowest = std::min(lowest, p.z);
    }
    return lowest;
}

}  // namespace

// Returns true while the play goes on and false once it has ended it here. The point may be moved
// on the way, to a touchback, a progress spot or wherever the challenge rules put it, and the
// moved point is what gets recorded. Balls other than the current one are left alone.
bool BallOutOfPlayCheck(BallRecord& ball, FieldPoint& point)
{
    if (&ball != CurrentBall())
        return true;
    float overshoot = 0;
    // A challenge rule may move the point, so the class is worked out again after each one that
    // reports a change.
    FieldClass c = ClassifyFieldPosition(point, &overshoot);
    const int32_t t = ball.state;
    const int32_t u = ball.subState;
    // A runner's ball only just over the sideline may be ruled in, and one only just inside may be ruled out.
    const bool held = t == static_cast<int32_t>(BallState::Held);
    if (c == FieldClass::OverSideline && held && ChallengeSidelineSpot(BallHolder(&ball), point))
        c = ClassifyFieldPosition(point, &overshoot);
    else if ((c == FieldClass::Field || c == FieldClass::EndZonePlusY) && held && ball.exchangeCode == kBallUp &&
             ChallengeRunnerJustIn(BallHolder(&ball), point))
        c = ClassifyFieldPosition(point, &overshoot);
    // Relies on the order of the enum: each class up to Field counts as in play. The out-of-play
    // flag is dropped here so that a later exit records a fresh point.
    if (static_cast<int32_t>(c) <= static_cast<int32_t>(FieldClass::Field)) {
        ScrimSetFlag(ScrimBit::OutOfPlay, false);
        if (t == static_cast<int32_t>(BallState::Held)) {
            FieldPlayer* h = AsPlayer(BallHolder(&ball));
            if (h != nullptr) {
                const uint8_t head = h->script[0].Opcode();
                // A holder from the side that did not snap, in the field and running one of these
                // commands, clears the flag; other holders set it. In the minus end zone the flag
                // keeps the value it had on the way in, and the dead-ball step at the end reads it
                // there.
                const bool fielding = c == FieldClass::Field && !OfSide(*h, ScrimSnapOffenseSide()) &&
                                      (head == 28 || head == 57 || head == 16);
                if (fielding)
                    ScrimSetFlag(ScrimBit::NoChangeYet, false);
                else if (c != FieldClass::EndZoneMinusY)
                    ScrimSetFlag(ScrimBit::NoChangeYet, true);
            }
        }
        return true;
    }
    GameCameraUnflipAll();
    // A first answer that the cases below may override: a held ball and a punt always end up dead,
    // while a kick at goal stays live as long as it is waiting for its verdict.
    bool dead = overshoot >= kDeadOvershoot || !BallGroundTouched(&ball);
    // A loose ball (a fumble, a muffed or a dropped pitch) that lies out of the field is dead there: the ground rule
    // above would keep one that the players beside it touch from tick to tick live for ever.
    if (t == static_cast<int32_t>(BallState::Dead) &&
        (u == static_cast<int32_t>(BallDeadSub::LooseRule1) || u == static_cast<int32_t>(BallDeadSub::LooseRule2)))
        dead = true;
    FieldEntity* holder = BallHolder(&ball);
    const bool resultSafetyKick = ScrimLastResultKind() == -2;
    const bool kickOffOrSafety = ScrimDown() == kDownKickOff || resultSafetyKick;
    // True for codes 1 to 3, a ball in a player's hands whose gain is not settled yet.
    const bool heldUp = holder != nullptr && ball.exchangeCode != kBallUp && ball.exchangeCode != kBallDown;
    // The penalty goes to the player in the pass-target slot, the same slot from which
    // FieldGoalJudge reads the kicker.
    auto callKickOut = [&] { CallPenalty(AsPlayer(ScrimPassTarget()), kKickOffOutOfBounds, nullptr, 1.0f); };
    if (t == static_cast<int32_t>(BallState::Held)) {
        if (holder != nullptr)
            if (FieldPlayer* near = NearestOpponent(*holder))
                Replay(ReplayId::NearestOpponent, near, &near->position);
        FieldPlayer* h = AsPlayer(holder);
        if (Live() && h != nullptr) {
            // Both hands or a knee came down before he went out, so the gain is settled first and
            // the ball then counts as held in full.
            if (ball.exchangeCode == kBallDown) {
                ResolvePossession(*h);
                // Past the goal line the x is brought to the middle, so the recorded point lies in
                // the end zone and not beside it.
                if (point.y > kGoalLineY && std::fabs(point.x) >= kSidelineX)
                    point.x = 0;
            }
            // Leaving the field with a pass not yet settled is an incompletion. ResolvePossession
            // has already set the code to 0 if the catch was good, so this branch cannot undo a
            // completion.
            if (ball.exchangeCode >= 1 && ball.exchangeCode <= 3 &&
                ball.prevState == static_cast<int32_t>(BallState::Pass)) {
                FieldEntity* passer = PassLauncher(ball);
                if (IGStateEvent* event = NewEvent(EventCode::OutWithIncompleteCatch, passer, point.x, point.y)) {
                    event->detailA = static_cast<uint32_t>(static_cast<int32_t>(h->position.x));
                    event->detailB = static_cast<uint32_t>(static_cast<int32_t>(h->position.y));
                    IGStatePostEvent();
                }
                ChallengeCatchCheck(*h);
                if (IGStateEvent* event = NewEvent(EventCode::Incomplete, passer, point.x, point.y)) {
                    IncompletionDetails(*event, *h);
                    IGStatePostEvent();
                }
            } else if (OfSide(*h, ScrimDefenseSide()) && ball.prevState == static_cast<int32_t>(BallState::Dead) &&
                       ball.prevSubState == static_cast<int32_t>(BallDeadSub::PuntLying) &&
                       ScrimFlag(ScrimBit::KickMayTouchback) && point.y > -kGoalLineY) {
                // The spot goes into the minus end zone as a touchback. Clearing the flag matters
                // too: the dead-ball step calls the referees for that end zone only while it is
                // set.
                Post(EventCode::PuntDowned, nullptr, 0, kTouchbackY, 1);
                ScrimSetFlag(ScrimBit::NoChangeYet, false);
                point.y = kTouchbackY;
            }
            // A runner out over the sideline short of the goal line is spotted at his forward
            // progress, not at the ball's present y.
            if (ball.exchangeCode == kBallUp && point.y < kGoalLineY && std::fabs(point.x) >= kSidelineX)
                point.y = ForwardProgressY();
        }
        dead = true;
    } else if (t == static_cast<int32_t>(BallState::Pass)) {
        // A backward pass that leaves the field is a fumble from its first step outside. t and u
        // were copied at the top, so the rest of this call still treats the ball as a pass.
        if (!ScrimFlag(ScrimBit::OutOfPlay) && ScrimFlag(ScrimBit::BackwardPass))
            FumbleBall();
    } else if (t == static_cast<int32_t>(BallState::Dead) && u != static_cast<int32_t>(BallDeadSub::FreeKickLying)) {
        if (u == static_cast<int32_t>(BallDeadSub::PuntLying) && c == FieldClass::OverSideline) {
            const bool keep = ScrimFlag(ScrimBit::KickTouched) || CurrentPlayKind() != PlayKind::SafetyFreeKick;
            const bool notKickOffHeld = !kickOffOrSafety || holder == nullptr || !heldUp;
            if (!ScrimFlag(ScrimBit::OutOfPlay) && keep && notKickOffHeld) {
                // A lying punt that may become a touchback is spotted in the minus end zone when
                // it goes out in front of that goal line.
                if (ScrimFlag(ScrimBit::KickMayTouchback) && point.y > -kGoalLineY)
                    point.y = kTouchbackY;
            } else if (!ScrimFlag(ScrimBit::OutOfPlay)) {
                // Tied to the first step outside, so the penalty is not called again while the
                // ball rolls on.
                callKickOut();
            }
        } else if (c == FieldClass::BeyondEndLine && u == static_cast<int32_t>(BallDeadSub::PuntLying) &&
                   !ScrimFlag(ScrimBit::CrossedLine)) {
            // Returns before the exit point is kept or the ball is ruled dead, so a kick that
            // never crossed the line stays live here.
            ScrimSetFlag(ScrimBit::NoChangeYet, true);
            return true;
        } else if (kickOffOrSafety && heldUp) {
            callKickOut();
        }
    } else if (t == static_cast<int32_t>(BallState::FreeKick) && !ScrimFlag(ScrimBit::OutOfPlay)) {
        if (c == FieldClass::OverSideline && (!ScrimFlag(ScrimBit::KickTouched) || (kickOffOrSafety && heldUp)))
            callKickOut();
        else if (c == FieldClass::BeyondEndLine && kickOffOrSafety && heldUp)
            callKickOut();
    } else if (t == static_cast<int32_t>(BallState::Punt)) {
        if (!ScrimFlag(ScrimBit::OutOfPlay) && c == FieldClass::OverSideline) {
            if (!ScrimFlag(ScrimBit::KickTouched) && CurrentPlayKind() == PlayKind::SafetyFreeKick)
                callKickOut();
            else if (ScrimFlag(ScrimBit::KickTouched) && kickOffOrSafety && heldUp)
                callKickOut();
        }
        // However near the line it is, a punt outside the field is dead.
        dead = true;
    } else if (t == static_cast<int32_t>(BallState::GoalKick)) {
        // The target is the kicker until FieldGoalJudge clears it, so a kick at goal flying past
        // the end line is not dead before it has been judged.
        if (ScrimPassTargetRef() != kNoEntity)
            dead = false;
    }
    // Only the first step outside sets the point. A ball that leaves at y 12 and is ruled dead at
    // y 14 is spotted at 12, and changes made to the point on later steps have no effect.
    if (!ScrimFlag(ScrimBit::OutOfPlay)) {
        ScrimSetFlag(ScrimBit::OutOfPlay, true);
        ScrimSetOutOfPlayPoint(point.x, point.y);
    }
    if (!dead)
        return true;
    const FieldPoint out = ScrimOutOfPlayPoint();
    ChallengeDeadBallCheck(ball, out);
    // The holder is the event's subject only when the ball is settled in his hands; otherwise he
    // still appears in its detail word.
    const bool subject = holder != nullptr && ball.exchangeCode == kBallUp;
    if (IGStateEvent* event = NewEvent(EventCode::BallDead, subject ? holder : nullptr, out.x, out.y)) {
        event->detailA = holder != nullptr ? holder->Handle() : kNoEntity;
        IGStatePostEvent();
    }
    if (subject && out.y < -kGoalLineY && ScrimFlag(ScrimBit::NoChangeYet))
        RefereesOnDeadBall();
    // A held ball keeps its state and its holder; only a free one is marked dead.
    if (holder == nullptr)
        BallSetState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::Dead));
    RulesEndPlay();
    return false;
}

void PlayEndTick(float elapsed)
{
    // Progress and the catch watch stop with the play, while the clock and the interference check
    // run in the other phases too.
    if (Live()) {
        ForwardProgressTick();
        ChallengeCatchWatchTick();
    }
    ClockTick(elapsed);
    PassInterferenceCheck();
}

void PlayCarrierTick(FieldPlayer* carrier)
{
    if (!Live())
        return;
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    const FieldPoint spot = ScrimBallSpot();
    // Read before LineOfScrimmage can set the flag, so the step in which the ball crosses still
    // gets its wide check.
    const bool beforeLine = !ScrimFlag(ScrimBit::CrossedLine);
    if (beforeLine) {
        LineOfScrimmage(carrier, *ball, spot);
        WideOfSpot(carrier, *ball, spot);
    }
    if (carrier != nullptr) {
        TwentyYardRun(*carrier, spot);
        // Judged ahead of the out-of-play check, so a ball that reaches the end zone and the
        // sideline in the same step is a touchdown.
        if (ball->exchangeCode == kBallUp && TouchdownCheck(*carrier, *ball))
            return;
    }
    FieldPoint down{};
    // Must come before the out-of-play check: it brings the exchange code up to date, and that
    // code decides between a catch and an incompletion.
    CarrierDownSpot(carrier, *ball, down, false);
    // Both checks return false after ending the play themselves; the steps below would then end it
    // a second time.
    if (!BallOutOfPlayCheck(*ball, down) || !BallRestCheck(*ball) || carrier == nullptr)
        return;
    // A carrier in the air cannot be down, except in a practice drill.
    if (carrier->position.z > 0 && !pending::PracticeDrillActive())
        return;
    // A carrier on the ground is tackled when a pair tackle's hard hit or the tackle contest brought him down; one
    // who merely lost his feet gets up and runs on. A carrier hurt in a contact that did not bring him down (a
    // broken tackle) lies on the ground with the ball on the injury command; he is down there, or the live ball
    // would wait on him for ever.
    const bool tackled =
        Has(*carrier, PlayerBit::Down) && (pending::PracticeDrillActive() || Has(*carrier, PlayerBit::HardHit) ||
                                           carrier->tackled != 0 || carrier->script[0].Opcode() == kInjuredCommand);
    if (tackled) {
        Tackle(*carrier, *ball);
        return;
    }
    ProgressFlag(*carrier, spot);
    if (ball->exchangeCode == kBallDown) {
        int32_t previousSub = 0;
        const int32_t previous = BallGetPrevState(ball, &previousSub);
        // The previous state tells where the ball came from: after a punt the player must hold it
        // down for more than 40 ticks, otherwise for more than 20.
        const uint32_t wait = previous == static_cast<int32_t>(BallState::Punt) ? kPuntWaitTicks : kDownWaitTicks;
        if (BallStateTicks(ball) > wait)
            ResolvePossession(*carrier);
    } else if (ball->exchangeCode == 1) {
        // Reached with nothing at the ground yet, while the catch can still be lost.
        FumbleAfterCatchCheck(*carrier);
    }
}

// Finds the point by which the player is judged in or out, and moves a pending gain on by what
// touches the ground. Without a player it is the ball's own point. A loose ball uses the high hand
// limit, so both hands count.
void CarrierDownSpot(FieldPlayer* player, BallRecord& ball, FieldPoint& r, bool loose)
{
    r = BallPoint(ball);
    if (player == nullptr)
        return;
    // In the air the x nearer the middle wins: with the ball at 27 and the body at 26 he is judged
    // at 26, so a ball held out over the line does not put him out.
    if (player->position.z > 0) {
        if (std::fabs(player->position.x) < std::fabs(r.x))
            r.x = player->position.x;
        return;
    }
    // The x starts at the middle so that a right hand touching alone can replace it through Widen.
    r = {0, player->position.y};
    const LowPoints hands = HandsLow(*player, loose);
    if (hands.leftLow)
        r = {hands.left.x, hands.left.y};
    if (hands.rightLow)
        Widen(r, hands.right);
    if (!hands.leftLow && !hands.rightLow)
        r = {player->position.x, player->position.y};
    // With the code at 0 or 4 there is no gain left to advance; only the point is worked out and
    // the code stays.
    int32_t k = static_cast<int32_t>(ball.exchangeCode);
    if (k == kBallUp || k == kBallDown) {
        NudgeOutward(r);
        if (hands.leftLow || hands.rightLow)
            return;
        // His body is past the sideline but no part of it is near the ground and the ball is still
        // inside, so the ball's smaller x and greater y are used: body (27, 10) with ball (26, 11)
        // gives (26, 11).
        if (std::fabs(r.x) >= kSidelineX && std::fabs(ball.position.x) < kSidelineX &&
            LowestBodyPoint(*player, hands) > kBodyLowFactor * player->height) {
            if (std::fabs(ball.position.x) < std::fabs(r.x))
                r.x = ball.position.x;
            if (ball.position.y > r.y)
                r.y = ball.position.y;
        }
        return;
    }
    // With no hand down on a pending gain the point is set inside the field, so he cannot be ruled
    // out before something touches.
    if (!hands.leftLow && !hands.rightLow)
        r = {0, std::clamp(player->position.y, -kEndLineY, kEndLineY)};
    // The code remembers an earlier touch: if the left hand came down before (2) and the right is
    // low now, both count, even though they never touched together.
    const bool leftDown = hands.leftLow || k == 2;
    const bool rightDown = hands.rightLow || k == 3;
    if (leftDown && rightDown) {
        (void)ChallengeSidelineSpot(player, r);  // a point it does not move stays as it was
        k = kBallDown;
    } else {
        // From code 1 a low left hand gives 2, and a low right hand at a later step then completes
        // the gain as 4.
        k = hands.leftLow ? 2 : (hands.rightLow ? 3 : k);
        core::Vec3T knee{};
        for (const int32_t bone :
             {static_cast<int32_t>(anim::kBoneLeftKnee), static_cast<int32_t>(anim::kBoneRightKnee)}) {
            EntityBonePosition(*player, bone, knee, nullptr);
            // One knee is as good as both hands: the ball is down at once, and the knee also
            // widens the point that must lie inside the field.
            if (knee.z <= kKneeDown) {
                k = kBallDown;
                Widen(r, knee);
            }
        }
    }
    NudgeOutward(r);
    FieldClass c = ClassifyFieldPosition(r, nullptr);
    if (c == FieldClass::OverSideline && ChallengeSidelineSpot(player, r))
        c = ClassifyFieldPosition(r, nullptr);
    // The code advances only when the touch lies inside the field. A touch outside leaves it at 1
    // to 3, and BallOutOfPlayCheck then rules a pass incomplete.
    if (c == FieldClass::EndZoneMinusY || c == FieldClass::EndZonePlusY || c == FieldClass::Field) {
        ball.exchangeCode = static_cast<uint32_t>(k);
        if (k == kBallDown && ball.position.y > kGoalLineY)
            Set(*player, PlayerBit::DownInEndZone, true);
    }
}

// Tries four grounds in turn: the point itself, the mark left when he went down past the goal
// line, the ball's foremost tip, and the body's place when the ball is wide of the sideline.
bool CarrierInEndZone(FieldPlayer& player, FieldPoint& point)
{
    if (ClassifyFieldPosition(point, nullptr) == FieldClass::EndZonePlusY)
        return true;
    if (Has(player, PlayerBit::DownInEndZone) && point.y > kGoalLineY)
        return true;
    BallRecord* ball = BallHeldBy(&player);
    if (ball == nullptr)
        return false;
    core::Vec3T tip{};
    BallForwardmostPoint(ball, tip);
    if (ClassifyFieldPosition({tip.x, tip.y}, nullptr) == FieldClass::EndZonePlusY) {
        // The caller reports the score at this y, so it has to be that of the tip which crossed,
        // not of the ball's centre behind it.
        point.y = tip.y;
        return true;
    }
    // The tip is over the goal line but the ball is outside the sideline, so the score depends on
    // the body being in the end zone.
    if (tip.y > kGoalLineY && std::fabs(point.x) > kSidelineX)
        return ClassifyFieldPosition({player.position.x, player.position.y}, nullptr) == FieldClass::EndZonePlusY;
    return false;
}

bool BallRestCheck(BallRecord& ball)
{
    // Only a ball that was a lying punt before its present state is timed here; a muffed one is
    // left to the players to recover. Returns false only after ending the play.
    if (&ball != CurrentBall() || ball.prevSubState != static_cast<int32_t>(BallDeadSub::PuntLying) ||
        ball.subState == static_cast<int32_t>(BallDeadSub::LooseRule2))
        return true;
    // Motionless is the ball's own rest test: a ball settled on the ground keeps a trace of speed from the contact
    // that holds it up, and a punt that had to stop to the last bit would lie live for ever.
    if (!BallIsAtRest(ball)) {
        // Any movement starts the count again, so short pauses do not add up.
        ball.stillCount = 0;
        return true;
    }
    ball.stillCount += kRestStep;
    // Each check adds 2, so the 60th motionless one in a row reaches 120 and ends the play.
    if (ball.stillCount < kRestSteps)
        return true;
    if (IGStateEvent* event = NewEvent(EventCode::BallDead, nullptr, ball.position.x, ball.position.y)) {
        event->detailA = ball.holder;
        IGStatePostEvent();
    }
    // A ball whose previous state was held keeps its present state; the play ends either way.
    if (ball.prevState != static_cast<int32_t>(BallState::Held))
        BallSetState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::Dead));
    RulesEndPlay();
    return false;
}

// Settles a gain: sets the exchange code to 0, works out from the ball's previous state what kind
// of gain it was, and posts that event. True means that it ended the play.
bool ResolvePossession(FieldPlayer& player)
{
    bool end = false;
    if (ScrimFlag(ScrimBit::PossessionEndsPlay)) {
        Set(player, PlayerBit::GainedEndsPlay, true);
        Post(EventCode::GainEndsPlay, &player, player.position.x, player.position.y);
        end = true;
    }
    BallRecord* ball = BallHeldBy(&player);
    if (Live() && ball != nullptr) {
        // Stands for no event: a gain that matches none of the cases keeps this code and nothing
        // is posted.
        EventCode code = EventCode::PlayOver;
        FieldPoint at = BallPoint(*ball);
        uint32_t detailA = 0;
        // Set before the case is chosen, so the gain is settled once and later steps treat him as
        // an ordinary carrier.
        ball->exchangeCode = kBallUp;
        int32_t t = ball->prevState;
        const int32_t u = ball->prevSubState;
        // A kick lying on the ground has the state Dead, so it is turned back into the kick it
        // came from and is handled with one caught in the air.
        if (t == static_cast<int32_t>(BallState::Dead) && u == static_cast<int32_t>(BallDeadSub::FreeKickLying))
            t = static_cast<int32_t>(BallState::FreeKick);
        if (t == static_cast<int32_t>(BallState::Dead) && u == static_cast<int32_t>(BallDeadSub::PuntLying))
            t = static_cast<int32_t>(BallState::Punt);
        // Taken before a case below can swap the sides.
        const bool offense = OfSide(player, ScrimOffenseSide());
        switch (static_cast<BallState>(t)) {
        case BallState::LooseToss:
            code = EventCode::HandOffTaken;
            break;
        case BallState::Pass:
            if (offense) {
                // The third number is his heading, not a height.
                const core::Vec3T caught{player.position.x, player.position.y, static_cast<float>(player.heading)};
                Replay(ReplayId::Catch, &player, &caught);
                if (FieldPlayer* near = NearestOpponent(player))
                    Replay(ReplayId::NearestDefender, near, &near->position);
                if (const FieldPlayer* passer = OffenseQuarterback())
                    if (FieldPlayer* near = NearestOpponent(*passer))
                        Replay(ReplayId::DefenderNearQuarterback, near, &near->position);
                code = EventCode::Completion;
                RouteMemoryCaught(player);
            } else {
                Replay(ReplayId::Interception, &player, &player.position);
                ScrimSetFlag(ScrimBit::Interception, true);
                code = EventCode::Interception;
                // The return is logged before DriveEnd closes the drive; on a try the entry
                // carries -1.
                DriveLogAdd(static_cast<int32_t>(PlayKindCode::InterceptionReturn), ScrimDown() == kDownTry ? -1 : 0, 0,
                            EntityRef{}, EntityRef{});
                DriveEnd();
                PlayerStrategyClearPerPlay();
            }
            detailA = static_cast<uint32_t>(CatchKindOf(player));
            break;
        case BallState::Dead:
            // Only a fumble or muff is a recovery; a ball dead in another way posts nothing.
            if (u == static_cast<int32_t>(BallDeadSub::LooseRule1) ||
                u == static_cast<int32_t>(BallDeadSub::LooseRule2)) {
                code = EventCode::Recovery;
                DriveNoteTurnoverTime();
            }
            break;
        case BallState::Punt:
            GameCameraUnflipAll();
            // Four outcomes for a punt: the receiving side gains it; the kicking side, in
            // possession again, recovers it; the kicking side downs it untouched, which ends the
            // play; or it recovers a kick that had been touched.
            if (!OfSide(player, ScrimSnapOffenseSide())) {
                code = EventCode::PuntGained;
            } else if (offense) {
                code = EventCode::Recovery;
                DriveNoteTurnoverTime();
            } else if (!ScrimFlag(ScrimBit::KickTouched)) {
                // The ball is noted first; the point that the play keeps, when it keeps one, is where it is downed.
                ScrimNoteEndZonePoint(at);
                if (FieldPoint kept{}; ScrimEndZonePoint(kept))
                    at = kept;
                Set(player, PlayerBit::GainedEndsPlay, true);
                code = EventCode::PuntDowned;
                detailA = 1;
                end = true;
            } else {
                code = EventCode::Recovery;
                DriveNoteTurnoverTime();
            }
            // Applied after the case is chosen, so the event is posted at the touchback spot in
            // place of the real one.
            if (ScrimFlag(ScrimBit::KickMayTouchback) && at.y > -kGoalLineY)
                at.y = kTouchbackY;
            ScrimSetFlag(ScrimBit::NoChangeYet, false);
            Replay(ReplayId::Recovery, &player, &player.position);
            break;
        case BallState::FreeKick:
            GameCameraUnflipAll();
            // The kicking side has the ball. Here the play ends at the ball's previous position,
            // not where the player now stands.
            if (OfSide(player, ScrimSnapOffenseSide())) {
                // This branch swaps the sides at the player's place and ends the play itself, so
                // it returns without reaching the common ending.
                if (ScrimLastResultKind() == -2) {
                    const FieldPoint here{player.position.x, player.position.y};
                    ChangeOfPossession(CameraRefresh::No, &here);
                    Post(EventCode::KickOffGained, &player, ball->prevPosition.x, ball->prevPosition.y);
                    RulesEndPlay();
                    return true;
                }
                at = {ball->prevPosition.x, ball->prevPosition.y};
                end = true;
            }
            code = EventCode::KickOffGained;
            Replay(ReplayId::Recovery, &player, &player.position);
            break;
        default:
            break;
        }
        // A backward pass caught is no completion, so it is posted like a hand-off and skips the
        // catch challenge below.
        if (code == EventCode::Completion && ScrimFlag(ScrimBit::BackwardPass))
            code = EventCode::HandOffTaken;
        if (code != EventCode::PlayOver)
            Post(code, &player, at.x, at.y, detailA);
        if (code == EventCode::Completion)
            ChallengeCatchCheck(player);
    }
    // Held back to the end so that the events of the gain are posted before the play is closed.
    if (end)
        RulesEndPlay();
    return end;
}

void GiveBallToPlayer(FieldPlayer& player, BallRecord& ball)
{
    // The ball goes to the player before its previous state is read, so t and u below describe the
    // ball as it was before he had it.
    BallGiveTo(ball, player);
    BallSetTarget(&ball, nullptr);
    PlayerChooseCarryStyle(player);
    // Clears a mark left from an earlier possession, which would otherwise let CarrierInEndZone
    // award him a score.
    Set(player, PlayerBit::DownInEndZone, false);
    const int32_t t = ball.prevState;
    const int32_t u = ball.prevSubState;
    const bool fumbled =
        t == static_cast<int32_t>(BallState::Dead) &&
        (u == static_cast<int32_t>(BallDeadSub::LooseRule1) || u == static_cast<int32_t>(BallDeadSub::LooseRule2));
    const bool kicked =
        t == static_cast<int32_t>(BallState::Punt) ||
        (t == static_cast<int32_t>(BallState::Dead) && u == static_cast<int32_t>(BallDeadSub::PuntLying));
    FieldPoint dead{};
    // The side without the ball has gained it, so possession may change; the other branch is a
    // side keeping or regaining its own ball.
    if (!OfSide(player, ScrimOffenseSide())) {
        bool toCommands = false;
        if (fumbled) {
            CarrierDownSpot(&player, ball, dead, true);
            // If the recovery spot is out of play the check has already ended the play, and the
            // change of possession is skipped.
            toCommands = !BallOutOfPlayCheck(ball, dead);
        }
        // A punt that was not touched before skips the change here as well and goes straight to
        // the commands.
        if (kicked && !ScrimFlag(ScrimBit::KickTouched))
            toCommands = true;
        if (!toCommands) {
            // Has to come before the sides are swapped: ResolvePossession compares him with the
            // side in possession, and after the swap an interception would be posted as a
            // completion.
            if (t == static_cast<int32_t>(BallState::Pass))
                ResolvePossession(player);
            ScrimSetFlag(ScrimBit::ChangeWhenCrossing, false);
            if (ScrimDown() == kDownTry) {
                RulesEndPlay();
            } else {
                const FieldPoint here{player.position.x, player.position.y};
                ChangeOfPossession(CameraRefresh::Yes, &here);
                // PuntMuffed leaves the ball in this state, so a muff recovered by the other side
                // ends the play where it is picked up.
                if (u == static_cast<int32_t>(BallDeadSub::LooseRule2)) {
                    ScrimNoteEndZonePoint(BallPoint(ball));
                    Post(EventCode::Recovery, &player, ball.position.x, ball.position.y);
                    RulesEndPlay();
                }
            }
        }
    } else {
        if (t == static_cast<int32_t>(BallState::Punt) || t == static_cast<int32_t>(BallState::FreeKick))
            DriveCheck();
        if (fumbled) {
            ScrimSetFlag(ScrimBit::ChangeWhenCrossing, false);
            CarrierDownSpot(&player, ball, dead, true);
            (void)BallOutOfPlayCheck(ball, dead);
            const int32_t quarter = ClockQuarter();
            const bool lateHalf =
                (quarter == 2 || quarter >= 4) && ClockTimerCount(ClockTimer::GameClock) <= kLastTwoMinutes;
            // On a try, on fourth down, or in the last two minutes of the second quarter or of the
            // fourth and later, a recovered fumble may not be advanced by just anyone.
            const bool limited = ScrimDown() == kDownTry ||
                                 ((ScrimDown() == 4 || ScrimDown() == kDownPastFourth) && ScrimState() == 0) ||
                                 lateHalf;
            // Only the player who last held the ball may run on. If a teammate recovers with 119
            // seconds left in the second quarter, the play ends there.
            if (limited && ball.lastHolder != player.Handle())
                RulesEndPlay();
        }
    }
    const auto side = static_cast<uint8_t>(player.team);
    const bool passPlay = PlanCachePass();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* r = PlayerRecordAt(side, i);
        if (r == nullptr)
            continue;
        PlayerClearPendingAction(*r, 0);
        AssignEntity entity = AssignEntityOf(*r);
        AssignmentCommand command{};
        if (r == &player) {
            // The new carrier gets command 1; on a pass play his side's quarterback gets 18 and
            // the others 33.
            command.bytes = {1, 0, 0, 0};
            (void)RecordPlayerReplayEvent(*r);
        } else if (passPlay && r->playingPosition == 0) {
            command.bytes = {18, 2, 0, 0};
        } else {
            command.bytes = {33, 0, 0, 0};
        }
        const uint8_t head = r->script[0].Opcode();
        const bool engaged = CldRecordKind(r->contactRecord) == 4;
        // A player tied up in a contact keeps the command he is carrying out.
        if ((head == 31 || head == 33) && engaged)
            continue;
        if (head == 32 && r->script[1].Opcode() == 33)
            continue;
        // These two commands stay in front and the new one waits behind them; any other is
        // replaced at once.
        if (head == 28 || head == 32)
            AssignInsertAfterHead(AssignKind::Player, r->script.data(), command, entity);
        else
            AssignReplace(AssignKind::Player, r->script.data(), command, entity);
    }
    // After the commands are given, so the user takes over a player who already has his carrying
    // command.
    ControllerTakes(player);
    GameCameraUnflipAll();
    DefenseCommandsRefresh();
}

bool PickUpBall(BallRecord& ball, FieldPlayer& player)
{
    FieldEntity* target = BallTargetOf(&ball);
    // Only the intended target takes the ball. For others the answer, while the current ball is
    // live, is whether its target is a teammate; otherwise it is whether the play is over.
    if (target != &player) {
        if (&ball == CurrentBall() && Live())
            return target != nullptr && target->team == player.team;
        return !Live();
    }
    pending::CatchSound(player, ball);
    BallSetTarget(&ball, nullptr);
    BallGiveTo(ball, player);
    PlayerChooseCarryStyle(player);
    SoundEventPost(1);
    // A ball other than the current one is merely carried: it settles no possession and changes no
    // script.
    if (&ball == CurrentBall()) {
        ResolvePossession(player);
        if (player.script[0].Opcode() != 56) {
            bool carrying = false;
            // If his script already holds one of these commands, pushing the carrying command as
            // well would put it in front of them.
            for (const uint8_t op : {26, 96, 97, 98, 18})
                carrying = carrying || AssignFind(AssignKind::Player, player.script.data(), op, 0) != kAssignNotFound;
            if (!carrying) {
                AssignEntity entity = AssignEntityOf(player);
                AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{1, 0, 0, 0}}, entity);
                (void)RecordPlayerReplayEvent(player);
            }
        }
        constexpr uint8_t kKneelCommand = 53;
        // With the kneel waiting as his second command and no variant of the play kind, the user's
        // controller stays where it is.
        if (player.script[1].Opcode() != kKneelCommand || CurrentPlayKindVariant() != 0)
            ControllerTakes(player);
    }
    return true;
}

void ChangeOfPossession(CameraRefresh refresh, const FieldPoint* point)
{
    // A try has no return here: the sides stay as they are and the play ends.
    if (ScrimDown() == kDownTry) {
        OnlinePossessionCountsReset();
        RulesEndPlay();
        return;
    }
    PursuitReset();
    ScrimSetState(PossessionChangeAfter(ScrimState()));
    // Noted before the ends are changed; without a point the earlier turnover spot and its flag
    // stay as they were.
    if (point != nullptr) {
        ScrimBlock()->turnoverSpot = *point;
        ScrimSetFlag(ScrimBit::TurnoverSpotKept, true);
    }
    ScrimSetOffenseSide(1 - ScrimOffenseSide());
    ScrimChangeEnds(refresh, NegateSituation::Yes);
    // Nobody looks for the play of the side that had the ball: the cone is reset without a passer.
    ResetVisionCone(nullptr, nullptr);
    ScrimSetFlag(ScrimBit::NoChangeYet, false);
    // Comes after the side has been switched, because the delay count to start again is that of
    // the new side in possession.
    OnlinePossessionCountsReset();
}

void PassIncomplete()
{
    // A pass already ruled on, by a catch that went out for example, is not ruled incomplete a
    // second time once the play is over.
    if (!Live())
        return;
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    FieldEntity* thrower = BallLastHolder(ball);
    FieldEntity* target = BallTargetOf(ball);
    if (IGStateEvent* event = NewEvent(EventCode::Incomplete, thrower, ball->position.x, ball->position.y)) {
        // With a receiver the details describe him and his nearest opponent; without one they are
        // the ball's own place and no distance is written.
        if (target != nullptr) {
            IncompletionDetails(*event, *target);
        } else {
            event->detailA = static_cast<uint32_t>(static_cast<int32_t>(ball->position.x));
            event->detailB = static_cast<uint32_t>(static_cast<int32_t>(ball->position.y));
        }
        IGStatePostEvent();
    }
    RefereesOnWhistle();
    BallSetTarget(ball, nullptr);
    RulesEndPlay();
}

bool FieldGoalJudge(BallRecord& ball, bool final)
{
    // A kick is judged once: the state's exit judges again after the flight judged it, and a second verdict would
    // score the same kick twice.
    if (IGStateCountCode(static_cast<int16_t>(EventCode::KickGood)) != 0 ||
        IGStateCountCode(static_cast<int16_t>(EventCode::KickNoGood)) != 0)
        return true;
    // The pass-target slot holds the kicker during a kick at goal and is emptied once the verdict
    // is given.
    FieldEntity* kicker = ScrimPassTarget();
    core::Vec3T p = ball.position;
    float overshoot = 0;
    const FieldClass c = ClassifyFieldPosition({p.x, p.y}, &overshoot);
    bool good = false;
    // Past the posts the ball is taken back along its flight by its overshoot beyond the end line; one with no speed
    // along the field cannot be taken back, and waits for the flight's end like a kick short of the posts.
    if (c == FieldClass::BeyondEndLine && p.y > kGoalPostPlaneY && ball.velocity.y != 0) {
        // The number of steps to go back. Ball at (2, 61, 4), velocity (0.1, 0.5, 0.2), end line
        // at 60: overshoot 1 gives 2 steps and the point (1.8, 60, 3.6), which is then held
        // against the crossbar and uprights.
        const float back = overshoot / ball.velocity.y;
        p = {p.x - ball.velocity.x * back, p.y - ball.velocity.y * back, p.z - ball.velocity.z * back};
        good = p.z >= kCrossbarHeight && p.x >= -kUprightHalfWidth && p.x <= kUprightHalfWidth;
    } else if (!final) {
        // No verdict yet; the kick is asked about again later. On the final call this is skipped
        // and the kick is no good at the ball's present place.
        return false;
    }
    Post(good ? EventCode::KickGood : EventCode::KickNoGood, kicker, p.x, p.y);
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::BlockA), true);
    Replay(good ? ReplayId::KickGood : ReplayId::KickNoGood, kicker, &p);
    const int32_t snapped = ScrimSnapOffenseSide();
    // The side that snapped and the other side have separate replay events, and a side without
    // such a staff member records none.
    for (const auto& [side, id] :
         {std::pair{snapped, ReplayId::HeadSkivorSnap}, std::pair{1 - snapped, ReplayId::HeadSkivorOther}})
        if (const StaffCharacter* skivor = StaffFindByRole(static_cast<uint8_t>(side), kHeadSkivorRole))
            Replay(id, &skivor->Entity(), &skivor->Entity().position);
    RefereesOnKickAtGoal(good ? static_cast<int32_t>(EventCode::KickGood) : static_cast<int32_t>(EventCode::KickNoGood),
                         {p.x, p.y});
    // Emptying the slot also lets BallOutOfPlayCheck rule the ball dead, which it holds back while
    // the slot is filled.
    ScrimSetPassTarget(nullptr);
    return true;
}

void KickBlocked(FieldPlayer& player)
{
    // Set even when there is no current ball; the rest needs one.
    ScrimSetFlag(ScrimBit::KickBlocked, true);
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    Post(EventCode::KickBlocked, &player, ball->position.x, ball->position.y);
    Replay(ReplayId::KickBlocked, &player, &player.position);
    // The ball goes loose in the same state as a fumble, so either side may recover it and the
    // play goes on.
    BallLooseToState(*ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::LooseRule1));
    // Read once the ball is loose: its previous state is then the kick's.
    const int32_t previous = ball->prevState;
    GameCameraSetMode(0);
    GameIntfPassModeEnd();
    GameIntfClearLatch();
    // A punt is always noted as blocked, a kick at goal only while the drive log shows no score.
    if (previous == static_cast<int32_t>(BallState::Punt))
        DriveLogSetKickBlocked(2);
    else if (previous == static_cast<int32_t>(BallState::GoalKick) && !DriveLogScored())
        DriveLogSetKickBlocked(1);
}

void PuntMuffed(BallRecord& ball, FieldPlayer& player)
{
    ScrimSetFlag(ScrimBit::FumbleOrMuff, true);
    ScrimSetFlag(ScrimBit::NoChangeYet, true);
    Post(EventCode::PuntMuffed, &player, player.position.x, player.position.y);
    // A different loose state from a fumble's: BallRestCheck does not time it, and
    // GiveBallToPlayer ends the play when the other side picks it up.
    BallLooseToState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::LooseRule2));
    Replay(ReplayId::PuntMuffed, &player, &player.position);
}

void FumbleBall()
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    FieldEntity* tackler = ScrimTackler();
    // 0 means no tackler, 1 a tackler with the route mark, 2 one without it.
    uint32_t detail = 0;
    if (tackler != nullptr)
        detail = Has(*tackler, PlayerBit::RouteMarked) ? 1 : 2;
    if (IGStateEvent* event = NewEvent(EventCode::Fumble, tackler, ball->position.x, ball->position.y)) {
        event->detailA = detail;
        event->detailB = ScrimFlag(ScrimBit::BackwardPass) ? 1 : 0;
        IGStatePostEvent();
    }
    ChallengeFumbleCheck();
    ScrimSetFlag(ScrimBit::FumbleOrMuff, true);
    // Copied before the ball goes loose, so the launch starts from the speed it had in the
    // carrier's hands.
    core::Vec3T v = ball->velocity;
    BallLooseToState(*ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::LooseRule1));
    // Keeps a hard hit from throwing the ball far: (0.5, -0.4, 0.05) becomes (0.2, -0.1, 0.05).
    v.x = std::clamp(v.x, -0.2f, 0.2f);
    v.y = std::clamp(v.y, -0.1f, 0.15f);
    v.z = std::clamp(v.z, -0.1f, 0.15f);
    BallLaunch(*ball, v, static_cast<int32_t>(BallFlightMode::Spiral), kLooseBallSpinAxis, kLooseBallSpinTurns);
    GameCameraSetMode(0);
    GameIntfPassModeEnd();
    GameIntfClearLatch();
}

void ForwardProgressReset()
{
    if (!ScrimBlockExists())
        return;
    ForwardProgress& f = ScrimForwardProgress();
    // The values go in by position, so this list must follow the order of the record's members.
    f = {kUnsetY, kUnsetY, kUnsetY, 0, kNoEntity, kNotCounting, 0, kUnsetY, kNoEntity};
}

void ForwardProgressMark()
{
    ForwardProgress& f = ScrimForwardProgress();
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    const core::Vec3T b = ball->position;
    // Over the sideline and past the goal line, the progress stops a foot short of the line.
    if (std::fabs(b.x) > kSidelineX && b.y > kGoalLineY) {
        f.progressY = kOutOfBoundsProgressY;
        f.outOfBoundsY = kUnsetY;
    } else {
        f.progressY = b.y;
        if (std::fabs(b.x) > kSidelineX) {
            // Keeps the y at which the ball first went over the sideline. If it goes out at 20 and
            // is carried on to 23, the progress stays 20; coming back inside forgets the spot.
            if (f.outOfBoundsY == kUnsetY)
                f.outOfBoundsY = b.y;
            f.progressY = std::min(f.progressY, f.outOfBoundsY);
        } else {
            f.outOfBoundsY = kUnsetY;
        }
    }
    if (const FieldEntity* holder = EntityFromHandle(f.holder))
        f.facing = holder->heading;
    // Ends the count started by a contact until the next one.
    f.ticks = kNotCounting;
}

void ForwardProgressTick()
{
    ForwardProgress& f = ScrimForwardProgress();
    const BallRecord* ball = CurrentBall();
    FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr || ball == nullptr) {
        if (f.holder != kNoEntity)
            ForwardProgressReset();
        return;
    }
    // A new holder starts from the ball's present y and is not judged until the next tick, so the
    // last holder's progress cannot carry over.
    if (holder->Handle() != f.holder) {
        ForwardProgressReset();
        f.holder = holder->Handle();
        f.currentY = ball->position.y;
        f.progressY = ball->position.y;
        return;
    }
    if (f.ticks != kNotCounting)
        f.ticks = static_cast<int16_t>(f.ticks + 2);
    f.currentY = ball->position.y;
    if (std::fabs(ball->position.x) > kSidelineX && ball->position.y < kGoalLineY) {
        if (f.outOfBoundsY == kUnsetY)
            f.outOfBoundsY = ball->position.y;
        f.currentY = std::min(f.currentY, f.outOfBoundsY);
    } else {
        f.outOfBoundsY = kUnsetY;
    }
    // He counts as moving when he has speed or a hard hit, or else when his script begins with
    // command 16; without a script only the first two count.
    const bool moving = holder->speed > 0 || Has(*holder, PlayerBit::HardHit) || holder->Script() == nullptr
                            ? holder->speed > 0 || Has(*holder, PlayerBit::HardHit)
                            : holder->Script()[0].Opcode() == 16;
    if (moving || holder->speed > 0) {
        // While he moves, progress only goes forward: being carried from 22 back to 20 leaves it
        // at 22.
        if (f.currentY > f.progressY)
            ForwardProgressMark();
    } else if (f.ticks != kNotCounting && f.ticks < 6) {
        // Just after a contact a stopped carrier's progress follows the ball, even backwards. The
        // count reads 2 and 4 on the first two ticks; at 6 the spot is marked and the count ends.
        f.progressY = f.currentY;
    } else {
        ForwardProgressMark();
    }
}

void ForwardProgressContact(const FieldPlayer& carrier, const FieldPlayer& tackler)
{
    ForwardProgress& f = ScrimForwardProgress();
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    // The facing is kept from the earlier contact when this one comes behind the best progress
    // while a count is running.
    if (ball->position.y >= f.progressY || f.ticks == kNotCounting)
        f.facing = carrier.heading;
    f.ticks = 0;
    // Only the first contact is kept; later tacklers restart the count but do not replace it until
    // the record is reset.
    if (f.contactPlayer == kNoEntity) {
        f.contactPlayer = tackler.Handle();
        f.contactY = ball->position.y;
    }
}

float ForwardProgressY()
{
    return ScrimForwardProgress().progressY;
}

}  // namespace match

namespace match {

FieldPoint SlotFieldPoint(EntityRef player)
{
    const FieldPoint spot = ScrimBallSpot();
    const FormationRecord* formation = PlaybookEntry2(player.team);
    // Without a formation, or with an index beyond its positions, the player is put on the ball's
    // spot, so the grid is never read out of range.
    if (formation == nullptr || player.index >= kFormationPositions)
        return spot;
    const AlignmentEntry& entry = formation->grid[0][player.index];
    // The play engine's further selection is mirrored when the side's current selection is.
    const SideSelection* selection = SideSelectionOf(player.team);
    // A side with no current selection is placed unmirrored.
    const bool mirrored = selection != nullptr && selection->mirror == 1;
    const FieldPoint offset = mirrored ? FieldPoint{entry.mirroredX, entry.mirroredY} : FieldPoint{entry.x, entry.y};
    // The entries are offsets from the ball: (5, -1) with the ball at (2, -10) gives (7, -11).
    return {offset.x + spot.x, offset.y + spot.y};
}

}  // namespace match
