// The locomotion of the on-field people: every frame, before the motion code carries a person's request out, the
// handler of his locomotion mode (the steer request that his command set) chooses the animation that fits what he is
// asked to do (stand, start, run, turn, shuffle) and may adjust the request so that the animation and the motion
// agree. A wanted animation starts only when it is not the current one and no start, stop or settle animation under
// way keeps its place.
#include "anim/layers.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/anim/stop_turn.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

constexpr uint16_t kAnimRefereeRun = 24;
constexpr uint16_t kAnimStaffRun = 30;
constexpr uint16_t kAnimStartRun = 33;
constexpr uint16_t kAnimOfficialTurn = 35;
constexpr uint16_t kAnimStanceTackled = 25;
constexpr uint16_t kAnimHeld = 79;
constexpr uint16_t kAnimShuffle = 73;
constexpr uint16_t kAnimRun = 74;
constexpr uint16_t kAnimPocketShuffle = 84;
constexpr uint16_t kAnimTurn = 100;
constexpr uint16_t kAnimTurnInPlace = 115;
constexpr uint16_t kAnimBlockShuffle = 166;
constexpr uint16_t kAnimLookTurn = 207;
constexpr uint16_t kAnimCut = 220;
constexpr uint16_t kAnimSettle = 271;
constexpr uint8_t kPassBlockCommand = 31;
constexpr std::array<uint8_t, 2> kNoSettleHeads = {61, 79};
/// Player flag bit 3: he plays a paired action with a partner (the tackled and the tackler set it).
constexpr uint32_t kPlayerPairedAction = 0x8;

constexpr core::Angle kDeg45 = 0x200000;
constexpr core::Angle kDeg65 = 3029219;
constexpr core::Angle kDeg122 = 5685612;
constexpr core::Angle kDeg135 = 0x600000;
constexpr core::Angle kDeg160 = 7456540;
constexpr core::Angle kDeg165 = 7689558;
constexpr core::Angle kTurnFarAway = 0x755555;
constexpr core::Angle kTurnNearly = 0xAAAAA;
constexpr core::Angle kTurnUnderWay = 0x3FFFFF;
constexpr float kTopSpeedFactor = 5.6422014f;
constexpr float kAccelerating = 0.14178863f;
constexpr float kTurnSpeed = 0.18f;
constexpr float kCutSpeed = 0.4f;
constexpr float kBlockShuffleSpeed = 0.46f;
constexpr int32_t kLookScale = 0x1000000;
constexpr int32_t kRunCycleMovingFrames = 4;

enum class Step : uint8_t { Stand, Move, StartStop, Hold, Turn, TurnOrRun, StandStill, Default };

/// The locomotion table: the handler of each mode.
constexpr std::array<Step, 11> kModes = {Step::Stand,     Step::Move,       Step::Move,   Step::Move,
                                         Step::StartStop, Step::Hold,       Step::Turn,   Step::Turn,
                                         Step::TurnOrRun, Step::StandStill, Step::Default};

uint16_t Current(const FieldEntity& person)
{
    return person.CurrentAnimId();
}

bool Ended(const FieldEntity& person)
{
    return (person.flags & kPlayerAnimDone) != 0;
}

bool IsPlayer(const FieldEntity& person)
{
    return person.kind == EntityKind::Player;
}

bool Offense(const FieldEntity& person)
{
    return person.team == ScrimOffenseSide();
}

float Accelerating(FieldEntity& person)
{
    return MotionSpeedFactor(person);
}

bool Play(FieldEntity& person, uint16_t animation)
{
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers == nullptr || list == nullptr)
        return false;
    return anim::AnimLayersPlay(*layers, *list, person.Tracks(), animation, 1.0f, &person) >= 0;
}

void KeepPrevious(FieldEntity& person)
{
    person.previous.speed = person.request.speed;
    person.previous.direction = person.request.direction;
    person.previous.facing = person.request.facing;
    person.previous.mode = person.request.mode;
}

/// The blocking animations and the cut, which run on while they have not ended.
bool RunsOn(const FieldEntity& person)
{
    const uint16_t current = Current(person);
    return (current == kAnimBlockShuffle || current == kAnimCut || current == kAnimShuffle) && !Ended(person);
}

/// Plays the wanted animation unless it is current or a start, stop or settle animation keeps its place.
void Want(FieldEntity& person, uint16_t wanted, bool settleSimple = false)
{
    if (wanted == Current(person))
        return;
    if (LocoStartStopCheck(person))
        return;
    const bool settled = settleSimple ? LocoSettleCheckSimple(person, wanted) : LocoSettleCheck(person, wanted);
    if (!settled)
        (void)Play(person, wanted);  // a clip that cannot start leaves the current one; the next tick asks again
}

void LookTurnToward(FieldEntity& person, core::Angle heading)
{
    if (FieldPlayer* player = AsPlayer(&person))
        PlayerSetLookTurn(*player, heading, kLookScale, 1, 0);
}

/// A signed 24-bit turn from one angle to another, -half to +half a turn.
int32_t SignedTurn(core::Angle from, core::Angle to)
{
    int32_t turn = (to - from) & core::kAngleMask;
    if (turn >= core::kHalfTurn)
        turn -= core::kFullTurn;
    return turn;
}

void OfficialMove(FieldEntity& person, core::Angle e)
{
    if (person.kind == EntityKind::Referee) {
        RequestSteerMode(person, e >= kDeg165 ? 3 : 2);
        Want(person, kAnimRefereeRun);
        return;
    }
    Want(person, person.kind == EntityKind::ChainGang ? kAnimStaffRun : kAnimRefereeRun);
}

}  // namespace

void LocomotionStep(FieldEntity& person)
{
    const uint8_t mode = person.request.mode;
    const Step step = mode < kModes.size() ? kModes[mode] : Step::Default;
    switch (step) {
    case Step::Stand:
        StandAnimPick(person);
        break;
    case Step::Move:
        MoveAnimPick(person);
        break;
    case Step::StartStop:
        LocoModeStartStop(person);
        break;
    case Step::Hold:
        LocoModeHold(person);
        break;
    case Step::Turn:
        TurnInPlace(person);
        break;
    case Step::TurnOrRun:
        LocoModeTurnOrRun(person);
        break;
    case Step::StandStill:
        LocoModeStand(person);
        break;
    case Step::Default:
        LocoModeDefault(person);
        break;
    }
}

void LocoModeDefault(FieldEntity& person)
{
    KeepPrevious(person);
    uint16_t wanted = kAnimRun;
    if (person.kind == EntityKind::ChainGang)
        wanted = kAnimStaffRun;
    else if (!IsPlayer(person))
        wanted = kAnimRefereeRun;
    Want(person, wanted);
}

void LocoModeStand(FieldEntity& person)
{
    KeepPrevious(person);
    Want(person, kAnimRun);
}

void LocoModeHold(FieldEntity& person)
{
    constexpr std::array<uint16_t, 9> kTackleHolds = {49, 50, 51, 53, 57, 58, 59, 106, 108};
    KeepPrevious(person);
    const uint16_t current = Current(person);
    const uint8_t stance = person.previous.stanceClass;
    if (stance == kStanceHeldDown && (current == kAnimStanceTackled || current == kAnimHeld))
        return;
    if (stance == kStanceLockedPair &&
        std::find(kTackleHolds.begin(), kTackleHolds.end(), current) != kTackleHolds.end())
        return;
    Want(person, kAnimRun);
}

void LocoModeStartStop(FieldEntity& person)
{
    KeepPrevious(person);
    (void)LocoStartStopCheck(person);  // whether a start or a stop began, this mode has nothing more to do
}

void LocoModeTurnOrRun(FieldEntity& person)
{
    KeepPrevious(person);
    const core::Angle d = core::AngleDistance(person.request.direction, person.request.facing);
    if (d < kDeg65 || person.request.speed == 0) {
        Want(person, kAnimRun);
    } else if (Accelerating(person) > kAccelerating) {
        return;
    } else if (d > kDeg122 - 1) {
        Want(person, kAnimRun);
    } else {
        person.request.speed = std::max(person.request.speed, kTurnSpeed);
        Want(person, kAnimCut);
    }
}

bool LocoStartStopCheck(FieldEntity& person)
{
    const uint16_t current = Current(person);
    const bool ended = Ended(person);
    const auto goOn = [&] {
        person.flags &= ~kPlayerAnimDone;
        RequestSteerMode(person, 1);
        person.request.speed = person.speed * kTopSpeedFactor;
        person.previous.speed = person.request.speed;
        person.request.direction = person.movementDirection;
        person.request.facing = person.movementDirection;
        person.previous.direction = person.movementDirection;
        person.previous.facing = person.movementDirection;
        return false;
    };
    switch (current) {
    case kAnimStartRun:
        if (ended || person.speed == 0) {
            person.flags &= ~kPlayerAnimDone;
            RequestSteerMode(person, 0);
            person.previous.mode = 0;
            return false;
        }
        RequestSteerMode(person, 0);
        return true;
    case kAnimTurnInPlace:
        if (ended)
            return goOn();
        RequestSteerMode(person, 0);
        return true;
    case kAnimBlockShuffle:
        if (!ended)
            return true;
        return goOn();
    default:
        return false;
    }
}

bool LocoSettleCheck(FieldEntity& person, int32_t wanted)
{
    if (!IsPlayer(person))
        return false;
    const uint16_t current = Current(person);
    const AssignmentCommand* script = person.Script();
    const uint8_t head = script != nullptr ? script[0].Opcode() : 0;
    const bool exempt = std::find(kNoSettleHeads.begin(), kNoSettleHeads.end(), head) != kNoSettleHeads.end();
    switch (current) {
    case kAnimStartRun:
    case kAnimTurnInPlace:
    case kAnimBlockShuffle:
        return LocoStartStopCheck(person);
    case kAnimRun:
        return !exempt && LocoIdleTurnCheck(person, wanted, RunCycleFrames(person) > kRunCycleMovingFrames);
    case kAnimLookTurn:
    case kAnimCut:
        return !exempt && LocoIdleTurnCheck(person, wanted, true);
    case kAnimSettle:
        if (!Ended(person))
            return true;
        person.flags &= ~kPlayerAnimDone;
        return false;
    default:
        return false;
    }
}

bool LocoSettleCheckSimple(FieldEntity& person, int32_t wanted)
{
    const uint16_t current = Current(person);
    const AssignmentCommand* script = person.Script();
    const uint8_t head = script != nullptr ? script[0].Opcode() : 0;
    const bool exempt = std::find(kNoSettleHeads.begin(), kNoSettleHeads.end(), head) != kNoSettleHeads.end();
    if (current == kAnimRun || current == kAnimLookTurn || current == kAnimCut)
        return !exempt && LocoIdleTurnCheck(person, wanted, false);
    if (current == kAnimTurnInPlace)
        return LocoStartStopCheck(person);
    return false;
}

bool LocoIdleTurnCheck(FieldEntity& person, int32_t wanted, bool moving)
{
    if (wanted != kAnimRun)
        return false;
    if (StopTurnChoice(person, kAnimRun) != kAnimRun)
        return true;
    if (!moving || person.previous.speed <= 0)
        return false;
    const bool turnedAway = core::AngleDistance(person.heading, person.previous.facing) >= kDeg135;
    const core::Angle along = core::AngleDistance(person.movementDirection, person.previous.direction);
    if (!turnedAway || !(along > kTurnFarAway || along < kTurnNearly))
        return false;
    (void)Play(person, kAnimStartRun);  // a start that cannot play is asked for again on the next tick
    anim::AnimTrackList* list = person.TrackList();
    return list != nullptr && anim::AnimTrackCount(*list, person.Tracks(), kAnimStartRun) != 0;
}

bool LocoTurnChoice(int32_t& animation, int32_t angle, FieldEntity& person)
{
    const auto turn = static_cast<core::Angle>(std::abs(SignedTurn(0, angle)));
    if (turn < kDeg45 || person.request.speed == 0) {
        animation = kAnimRun;
    } else if (turn < kDeg122) {
        // While the shuffle plays he keeps his facing. His speed stays with him: the shuffle's steps carry no root
        // motion here, so a passer held at speed 0 would stand in his drop for ever.
        if (Current(person) == kAnimPocketShuffle)
            person.request.facing = person.heading;
        animation = kAnimPocketShuffle;
    } else {
        animation = kAnimRun;
    }
    KeepPrevious(person);
    return turn > kTurnUnderWay;
}

void MoveAnimPick(FieldEntity& person)
{
    const core::Angle e = core::AngleDistance(person.request.facing, person.request.direction);
    if (!IsPlayer(person)) {
        OfficialMove(person, e);
        KeepPrevious(person);
        return;
    }
    if (BallHeldBy(&person) != nullptr && BallHolderInPocket(person)) {
        // The pocket choice picks only the clip: the holder moves by the steer request his command asked for. A
        // command that wrote its request mode alone left the motion's copy at 0, and the stop spent the request: a
        // passer walking to his runner for the draw's late exchange stood on his spot until the pocket closed.
        RequestSteerMode(person, person.request.mode);
        int32_t wanted = kAnimRun;
        // Without a turn clip that fits, the run that wanted already holds is played.
        (void)LocoTurnChoice(wanted, SignedTurn(person.heading, person.request.direction), person);
        Want(person, static_cast<uint16_t>(wanted));
        return;
    }
    if (BallHeldBy(&person) != nullptr) {
        CarrierAnimPick(person);
        return;
    }
    const bool looking = RequestedStyle(person) == 5;
    if (looking && person.request.speed == 0 && person.request.facing != person.heading) {
        TurnInPlace(person);
        return;
    }
    FreeMoveAnim(person, looking);
}

void CarrierAnimPick(FieldEntity& person)
{
    KeepPrevious(person);
    if (RunsOn(person)) {
        const uint16_t wanted = StopTurnChoice(person, Current(person));
        if (wanted == Current(person))
            return;
    }
    LookAtBall(person);
    const uint16_t wanted = StopTurnChoice(person, kAnimRun);
    RequestSteerMode(person, MotionBytesOf(person).steerRequest == 2 ? 2 : 1);
    Want(person, wanted);
}

void FreeMoveAnim(FieldEntity& person, bool looking)
{
    person.contact.word &= 0xFF00FFFFu;  // the two turn bytes
    if (looking)
        LookAtBall(person);
    KeepPrevious(person);
    if (RunsOn(person))
        return;
    // The angle he is asked to keep between his facing and his path, not the one he has turned to so far: a pass
    // blocker told to face along his path runs at once, while one still turning toward it would stay in the slow ramp
    // of the sideways gaits for the whole of his set.
    const core::Angle e = core::AngleDistance(person.request.facing, person.request.direction);
    const bool defender = !Offense(person);
    const bool goingOn = !looking && Accelerating(person) > kAccelerating;
    if (e >= kDeg65 && person.request.speed > 0) {
        if (e >= kDeg160) {
            if (!goingOn)
                Want(person, kAnimRun);
            return;
        }
        if (e >= kDeg122) {
            if (defender && goingOn) {
                // goes on below
            } else if (defender || looking) {
                LookTurnToward(person, person.request.direction);
                person.request.speed = std::max(person.request.speed, kTurnSpeed);
                const int32_t side = SignedTurn(person.heading, person.request.direction) >= 0 ? 1 : -1;
                person.request.facing =
                    (person.request.direction - side * (static_cast<int32_t>(e) - core::kQuarterTurn)) &
                    core::kAngleMask;
                Want(person, kAnimLookTurn);
                return;
            } else {
                // An attacker turning this far plays as one turning right round: the run, unless he goes on.
                if (!goingOn)
                    Want(person, kAnimRun);
                return;
            }
        } else if (!goingOn) {
            if (defender || looking) {
                person.request.speed = std::max(person.request.speed, kTurnSpeed);
                Want(person, kAnimCut);
            } else {
                person.request.speed = std::max(person.request.speed, kCutSpeed);
                Want(person, kAnimShuffle);
            }
            person.request.facing = person.request.direction;
            return;
        }
    }
    const uint16_t wanted = StopTurnChoice(person, kAnimRun);
    if (wanted == kAnimRun && person.request.direction != person.heading)
        LookTurnToward(person, person.request.direction);
    RequestSteerMode(person, 1);
    Want(person, wanted);
    const AssignmentCommand* script = person.Script();
    const bool passBlocking = script != nullptr && script[0].Opcode() == kPassBlockCommand;
    const FieldPlayer* player = AsPlayer(&person);
    const bool engaged = player != nullptr && player->engagement.state != 0;
    if (Current(person) != kAnimBlockShuffle && Offense(person) && passBlocking && person.speed < kBlockShuffleSpeed &&
        core::AngleDistance(person.heading, person.request.direction) > kDeg45 && !engaged)
        (void)Play(person, kAnimBlockShuffle);  // without a free track the blocker keeps his set; asked again
}

void StandAnimPick(FieldEntity& person)
{
    constexpr std::array<uint16_t, 19> kCarrierAnims = {33,  49,  50,  51,  53,  57,  58,  59,  73, 84,
                                                        100, 106, 108, 115, 166, 208, 209, 218, 220};
    KeepPrevious(person);
    if (!IsPlayer(person)) {
        if (Current(person) == kAnimOfficialTurn)
            Want(person, person.kind == EntityKind::ChainGang ? kAnimStaffRun : kAnimRefereeRun, true);
        return;
    }
    // A player without the ball keeps what he plays (a stance, a reaction) while he stands.
    if (BallHeldBy(&person) == nullptr)
        return;
    const uint16_t current = Current(person);
    // A carrier locked in a pair (the tackle he is taken down in) plays its clip out; only once it has ended, as
    // after a broken tackle, does he pick his run again.
    if ((person.flags & kPlayerPairedAction) != 0 && !Ended(person))
        return;
    if (std::find(kCarrierAnims.begin(), kCarrierAnims.end(), current) != kCarrierAnims.end()) {
        CarrierAnimPick(person);
        return;
    }
    // A ball holder's own action (the kicker laying the ball on the tee, the returner getting up with it) plays to its
    // end: the stand would otherwise replace it on the frame it starts, and the command waiting on its events would
    // never end.
    if (current != kAnimRun && !Ended(person))
        return;
    Want(person, StopTurnChoice(person, kAnimRun), true);
}

void TurnInPlace(FieldEntity& person)
{
    KeepPrevious(person);
    // As in the stand, a ball holder's own action (the toss of a pitch, the catch of the snap) plays to its end
    // while the motion turns him: the turn clip would replace it, and the command waiting on its events would
    // never end.
    if (IsPlayer(person) && BallHeldBy(&person) != nullptr && Current(person) != kAnimRun &&
        Current(person) != kAnimTurn && !Ended(person))
        return;
    if (IsPlayer(person))
        Want(person, kAnimTurn);
    else if (person.kind == EntityKind::Referee || person.kind == EntityKind::ChainGang ||
             person.kind == EntityKind::BallBoy || person.kind == EntityKind::Staff)
        Want(person, kAnimOfficialTurn);
    else
        StandAnimPick(person);
}

}  // namespace match
