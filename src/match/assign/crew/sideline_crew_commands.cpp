/*
 * Runs the ball boys and the chain gang: works out where they belong for the current down, places
 * them there and carries out their commands. Commands come in through QueueCrew, which orders a
 * person's script by priority, and the start and update routines act on the command in slot 0,
 * answering 1 when it is over and 0 while it goes on. Updates steer the person, start a clip and
 * move on when the clip's event or end flag shows. What must last between updates sits in the
 * person's sidelineCrew work state, so a start that uses it has to reset it first.
 */
#include "match/assign/crew/sideline_crew_commands.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/steer_requests.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/officials.h"
#include "match/setup/props.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint32_t kFlagAnimEvent = 0x1;
constexpr uint32_t kFlagAnimEnded = 0x4;
// Set as the commands here start, except for staff in a gesture. It is cleared here only by
// BallBoyStandUpdate and ChainTakePositionUpdate, once the person is in place and an animation end
// has been seen.
constexpr uint32_t kFlagBusy = 1u << 10;
constexpr uint16_t kAnimStand = 27;
constexpr uint16_t kAnimPickUp = 23;
constexpr uint16_t kAnimIdle = 24;
constexpr uint16_t kAnimGestureA = 40;
constexpr uint16_t kAnimGestureB = 41;
constexpr uint16_t kAnimStandMarker = 21;
constexpr uint16_t kAnimTurnInPlace = 26;
constexpr uint16_t kAnimStartWalk = 28;
constexpr uint16_t kAnimWalkMarker = 30;
constexpr uint16_t kAnimPlant = 31;
constexpr uint16_t kAnimPickMarker = 39;
constexpr int32_t kBallSet = 5;
constexpr float kFieldEdge = 26.666666f;
constexpr float kBringBand = 21.666666f;
// A full turn is about 16777216 units (360 divided by kDegreesPerUnit below), so 139810 units make
// 3 degrees.
constexpr core::Angle kThreeDegrees = 139810;
constexpr uint8_t kRefereeFetch = 9;

/// The commands' queue priority of each crew by opcode: a larger number waits behind a smaller.
constexpr std::array<uint8_t, 6> kBallBoyPriority = {255, 0, 100, 4, 3, 2};
// The index is the opcode. Opcode 2 has 100 in both tables, so opcodes 1, 3, 4 and 5 go ahead of
// it; a new opcode needs its own entry, or PriorityOf puts it last with 255.
constexpr std::array<uint8_t, 6> kChainGangPriority = {255, 3, 100, 1, 0, 2};
constexpr uint8_t kNoPriority = 255;
// Has to stay at or above kPropCount: MarkerOf then answers null, and MarkerPose falls back to the
// member's own place.
constexpr uint16_t kNoMarker = 0xFFFF;

// The mask keeps the result within one turn. A difference of two such angles can be negative, so
// callers mask it again before they compare it.
core::Angle AngleFrom(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

/// Starts the animation with its tracks moved that fraction (0 to 1) of their length on.
void StartAnimAt(FieldEntity& person, uint16_t animation, float startPoint)
{
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    // A person without layers or a track list starts no clip, and the caller is not told.
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlayFrom(*layers, *list, person.Tracks(), animation, 1.0f, &person,
                                       startPoint);  // a clip start always answers 0
}

void StartAnim(FieldEntity& person, uint16_t animation)
{
    StartAnimAt(person, animation, 0.0f);
}

/// Standing idle: the idle clip, no steering and no speed.
void Idle(FieldEntity& person)
{
    StartAnim(person, kAnimIdle);
    RequestSteer(person, 0, person.heading, person.heading, 0.0f);
}

/// The variant of a turn or a first step: 3 turns him left, 6 right. `off` is his facing less the wanted heading,
/// within one turn: more than half a turn means the heading lies to his left.
uint8_t TurnLink(uint32_t off)
{
    constexpr uint8_t kTurnLeft = 3;
    constexpr uint8_t kTurnRight = 6;
    // Facing 0 and wanting 90 degrees gives an `off` of 270, more than half a turn, so he turns
    // left; wanting 270 gives 90, so he turns right. Exactly half a turn counts as right.
    return off > static_cast<uint32_t>(core::kHalfTurn) ? kTurnLeft : kTurnRight;
}

/// How far into the turn-in-place clip a turn of that size starts: the clip's own turn is scrubbed to the part that
/// is still to be made.
float TurnStartPoint(uint32_t off)
{
    constexpr float kDegreesPerUnit = 0.000021457672f;
    constexpr float kLeftShare = 0.0107735405f;
    constexpr float kRightShare = 0.010840109f;
    const float degrees = static_cast<float>(off) * kDegreesPerUnit;
    const float t =
        off > static_cast<uint32_t>(core::kHalfTurn) ? (360.0f - degrees) * kLeftShare : degrees * kRightShare;
    // The turn is measured the short way round: an `off` of 270 degrees counts as 90 to the left
    // and gives about 0.97, while 45 gives about 0.49 to the right. From roughly 93 degrees on,
    // either way, the clamp holds the result at 1.
    return std::clamp(t, 0.0f, 1.0f);
}

bool Pending(FieldEntity& person, uint16_t animation)
{
    const anim::AnimLayers* layers = person.Layers();
    return layers != nullptr && anim::AnimLayersPendingAnim(*layers) == animation;
}

// Reading the flag clears it, so one clip end is answered with true only once. Call it at just one
// place per update, and clear the flag before starting a clip whose end matters, or an older
// clip's end is taken for the new one's.
bool Ended(FieldEntity& person)
{
    if ((person.flags & kFlagAnimEnded) == 0)
        return false;
    person.flags &= ~kFlagAnimEnded;
    return true;
}

// Consumes the flag as Ended does: a caller that gets true must act on the event at once, since
// the next call answers false.
bool EventFired(FieldEntity& person)
{
    if ((person.flags & kFlagAnimEvent) == 0)
        return false;
    person.flags &= ~kFlagAnimEvent;
    return true;
}

uint8_t PriorityOf(AssignKind kind, uint8_t opcode)
{
    const std::array<uint8_t, 6>& table = kind == AssignKind::ChainGang ? kChainGangPriority : kBallBoyPriority;
    return opcode < table.size() ? table[opcode] : kNoPriority;
}

void QueueCrew(AssignKind kind, FieldEntity& person, const AssignmentCommand& command)
{
    AssignmentCommand* script = person.Script();
    // A filled last slot means the queue is full, and the new command is dropped without notice.
    // This also guarantees a free slot for the insertion below.
    if (script == nullptr || !script[kOtherScriptSlots - 1].Empty())
        return;
    AssignEntity entity = AssignEntityOf(person);
    if (script[0].Empty()) {
        AssignReplace(kind, script, command, entity);
        return;
    }
    const uint8_t priority = PriorityOf(kind, command.Opcode());
    uint16_t at = 0;
    // Passes over commands of equal or smaller number, so equals keep their order of arrival. For
    // a ball boy, opcode 3 (priority 4) goes behind opcode 5 (2) but ahead of opcode 2 (100); `at`
    // may come out as 0, ahead of the command now in front.
    while (at < kOtherScriptSlots && !script[at].Empty() && PriorityOf(kind, script[at].Opcode()) <= priority)
        ++at;
    AssignInsertAt(kind, script, command, entity, at);
}

float MirrorSign()
{
    return ScrimFieldMirrored() ? -1.0f : 1.0f;
}

/// The kick-off's and the try's spots flip when the ends changed since the play was set up.
float ChangedSign()
{
    return ScrimEndsChangedThisPlay() ? -1.0f : 1.0f;
}

// Finds the record by address, since the records are themselves the field entities. Null means the
// person is not one of the ball boys, and the updates then end their command.
BallBoyRecord* BallBoyOf(FieldEntity& person)
{
    for (uint16_t i = 0; i < BallBoyCount(); ++i)
        if (&BallBoyAt(i) == &person)
            return &BallBoyAt(i);
    return nullptr;
}

ChainGangRecord* MemberOf(FieldEntity& person)
{
    for (uint16_t i = 0; i < ChainGangCount(); ++i)
        if (&ChainGangAt(i) == &person)
            return &ChainGangAt(i);
    return nullptr;
}

// ---- A member's marker prop.

PropRecord* MarkerOf(uint16_t prop)
{
    return prop < kPropCount ? PropAt(prop) : nullptr;
}

bool MarkerHeld(uint16_t prop)
{
    return PropModeOf(MarkerOf(prop)) == static_cast<int32_t>(PropMode::Held);
}

/// Lets go of a held marker: it flies on with the hand's last motion, lowered a little.
void MarkerDrop(PropRecord& marker)
{
    constexpr float kDrop = 0.05f;
    PropSetMode(&marker, static_cast<int32_t>(PropMode::InFlight));
    marker.position.z -= kDrop;
}

/// Tosses a held marker aside: a slow flight with a small fixed spin.
void MarkerToss(uint16_t prop)
{
    PropRecord* marker = MarkerOf(prop);
    if (marker == nullptr)
        return;
    constexpr float kTossSpeed = 0.01f;
    constexpr core::QuatT kTossSpin = {0.0240224f, 0.00869197f, -0.019771f, 0.999478f};
    MarkerDrop(*marker);
    marker->velocity.x = std::clamp(marker->velocity.x, -kTossSpeed, kTossSpeed);
    marker->velocity.y = std::clamp(marker->velocity.y, -kTossSpeed, kTossSpeed);
    // The upper limit of 0 takes away any upward motion: a z speed of 0.3 becomes 0, and one of
    // -0.3 becomes -0.01.
    marker->velocity.z = std::clamp(marker->velocity.z, -kTossSpeed, 0.0f);
    marker->spin = kTossSpin;
}

/// Where the marker lies and the way it points; the member's own place when he has none.
void MarkerPose(uint16_t prop, const FieldEntity& member, core::Vec2T& position, core::Angle& heading)
{
    position = {member.position.x, member.position.y};
    heading = member.heading;
    const PropRecord* marker = MarkerOf(prop);
    if (marker == nullptr)
        return;
    position = {marker->position.x, marker->position.y};
    heading = core::QuatToEuler(marker->orientation).z & core::kAngleMask;
}

}  // namespace

void BallBoyQueueCommand(FieldEntity& ballBoy, const AssignmentCommand& command)
{
    QueueCrew(AssignKind::BallBoy, ballBoy, command);
}

void ChainGangQueueCommand(FieldEntity& member, const AssignmentCommand& command)
{
    QueueCrew(AssignKind::ChainGang, member, command);
}

// Spot 0 and the other spot lie on opposite sidelines and swap sides when the field is mirrored.
// On downs other than 0 and 6 they follow the ball: with the ball at y 10 and no mirroring, spot 0
// is at 10.7 and the other at 9.7; mirrored, they are at 9.3 and 10.3.
void BallBoySpot(Vec2& point, int32_t& heading, int32_t spot)
{
    const FieldPoint ball = ScrimBallSpot();
    const float side = ScrimFieldMirrored() ? 1.0f : -1.0f;
    point.x = (spot == 0 ? side : -side) * kBallBoyX;
    const int32_t down = ScrimDown();
    if (down == 0) {
        point.y = spot == 0 ? 30.0f * ChangedSign() : ball.y - 0.3f * MirrorSign();
        heading = AngleFrom(point, {ball.x, ball.y});
    } else if (down == 6) {
        point.y =
            spot == 0 ? (ScrimEndsChangedThisPlay() ? -70.0f : 70.0f) : (ScrimEndsChangedThisPlay() ? 30.0f : -30.0f);
        // On down 6 the boy at spot 0 looks straight across the field, not at the ball.
        heading = spot == 0 ? AngleFrom(point, {0.0f, point.y}) : AngleFrom(point, {ball.x, ball.y});
    } else {
        point.y = ball.y + (spot == 0 ? 0.7f : -0.3f) * MirrorSign();
        heading = AngleFrom(point, {ball.x, ball.y});
    }
}

// For the stakes the display goes with the end of the chain and not with the role: as ChainSpot
// swaps the two ends when mirrored, the stake at the line to gain shows 0 either way and the one
// 10 behind it in y shows 1. The remaining roles show the down, with 4 and 5 sharing state 3 and
// downs 0, 1 and 6 sharing state 0.
uint8_t ChainMarkerState(int32_t role, int32_t down, bool mirrored)
{
    switch (role) {
    case 0:
    case 2:
        return mirrored ? 1 : 0;
    case 1:
    case 3:
        return mirrored ? 0 : 1;
    default:
        return down == 2 ? 1 : down == 3 ? 2 : down == 4 || down == 5 ? 3 : 0;
    }
}

// Roles 0 to 3 are the stakes, 0 and 1 on one sideline, 2 and 3 on the other; 4 and 5 stand at the
// ball's y, one on each side. Besides answering the spot it refreshes the display of the member's
// marker, so it is not a pure query. A person without a record still gets his spot, only without
// the display.
void ChainSpot(Vec2& point, int32_t& heading, FieldEntity& member, int32_t role)
{
    const bool mirrored = ScrimFieldMirrored();
    const float sign = mirrored ? -1.0f : 1.0f;
    const bool otherSideline = role == 2 || role == 3 || role == 5;
    const float stakeX = (role >= 4 ? kChainMarkerX : kChainStakeX) * sign * (otherSideline ? -1.0f : 1.0f);
    point.x = stakeX;
    const int32_t down = ScrimDown();
    if (down == 0 || down == 6) {
        // The three magnitudes keep the members of a sideline 1 apart around 25. Down 6 uses the
        // opposite end from down 0, and changed ends flip both: role 0 is at 26 on down 0, at -26
        // on down 6, and back at 26 on down 6 with the ends changed.
        const float magnitude = role == 0 || role == 2 ? 26.0f : role == 1 || role == 3 ? 24.0f : 25.0f;
        float y = ScrimEndsChangedThisPlay() ? -magnitude : magnitude;
        if (down == 6)
            y = -y;
        point.y = y;
    } else {
        const float gain = ScrimLineToGain();
        switch (role) {
        case 0:
        case 2:
            // With the line to gain at 35, role 0 stands at 35 and role 1 at 25; mirrored, they
            // trade places.
            point.y = mirrored ? gain - 10.0f : gain;
            break;
        case 1:
        case 3:
            point.y = mirrored ? gain : gain - 10.0f;
            break;
        default:
            point.y = ScrimBallSpot().y;
            break;
        }
    }
    heading = AngleFrom(point, {0.0f, point.y});
    if (const ChainGangRecord* record = MemberOf(member))
        pending::ChainMarkerDisplay(record->prop, ChainMarkerState(role, down, mirrored));
}

void ChainGangPlace(FieldEntity& member, int32_t role)
{
    // He takes his place holding his marker, once the props are there.
    if (const ChainGangRecord* record = MemberOf(member))
        if (PropRecord* marker = MarkerOf(record->prop); marker != nullptr && PropHolder(marker) == nullptr)
            PropAttach(marker, &member);
    core::Vec2T spot{};
    core::Angle heading = 0;
    ChainSpot(spot, heading, member, role);
    member.position = {spot.x, spot.y, 0.0f};
    // Both positions are set together, so the jump to the spot does not look like movement covered
    // since the previous position.
    member.previousPosition = member.position;
    member.heading = heading;
    member.speed = 0.0f;
}

void BallBoyPlace(FieldEntity& ballBoy, int32_t spot)
{
    core::Vec2T point{};
    core::Angle heading = 0;
    BallBoySpot(point, heading, spot);
    ballBoy.position = {point.x, point.y, 0.0f};
    ballBoy.previousPosition = ballBoy.position;
    ballBoy.heading = heading;
    ballBoy.speed = 0.0f;
    BallBoySpareBalls(ballBoy, true);
}

// Deals with balls that nobody holds, leaving out the current one. With `give` he is handed them
// on the spot; without it he gets a fetch command for those to which he is the nearest free ball
// boy, so the others leave these balls to him.
void BallBoySpareBalls(FieldEntity& ballBoy, bool give)
{
    const uint8_t current = CurrentBallIndex();
    for (uint8_t i = 0; i < kBallCount; ++i) {
        BallRecord& ball = BallAt(i);
        if (i == current || ball.holder != kNoEntity)
            continue;
        if (give) {
            BallGiveTo(ball, ballBoy);
            continue;
        }
        const std::optional<uint8_t> nearest = NearestFreeBallBoy({ball.position.x, ball.position.y});
        // Opcode 3 is the fetch, and byte 1 carries the ball's index, which BallBoyFetchStart
        // reads back. Its priority puts it ahead of a waiting opcode 2.
        if (nearest && *nearest < BallBoyCount() && &BallBoyAt(*nearest) == &ballBoy)
            BallBoyQueueCommand(ballBoy, {{3, i, 0, 0}});
    }
}

void ChainMarkerApproach(Vec2& point, FieldEntity& member, int32_t& heading)
{
    core::Vec2T prop{};
    core::Angle propHeading = 0;
    const ChainGangRecord* record = MemberOf(member);
    MarkerPose(record != nullptr ? record->prop : kNoMarker, member, prop, propHeading);
    // The point lies 2 in front of the marker, along the way it points, and the heading looks back
    // at it. A marker at (10, 5) with heading 0 gives (12, 5) and a heading of half a turn.
    point = {prop.x + 2.0f * core::AngleCos(propHeading), prop.y + 2.0f * core::AngleSin(propHeading)};
    heading = AngleFrom(point, prop);
}

// ---- The ball boys' commands.

uint8_t BallBoyStandStart(AssignEntity& entity)
{
    FieldEntity& ballBoy = AssignPerson(entity);
    ballBoy.flags |= kFlagBusy;
    RequestSteer(ballBoy, 3, ballBoy.heading, ballBoy.heading, 0.0f);
    return 0;
}

// Does not end by itself for a ball boy: it holds him at his spot until the script changes. The
// spot is worked out anew on each update, so he moves along when the ball is spotted elsewhere.
uint8_t BallBoyStandUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    BallBoyRecord* ballBoy = BallBoyOf(person);
    if (ballBoy == nullptr)
        return 1;
    core::Vec2T spot{};
    core::Angle heading = 0;
    BallBoySpot(spot, heading, ballBoy->index);
    if (BallBoySteer(*ballBoy, spot, heading)) {
        // The pending check keeps the clip from being restarted on each update. He stops being
        // busy only on a later update, when an animation end shows while the stand clip is
        // pending.
        if (!Pending(person, kAnimStand))
            StartAnim(person, kAnimStand);
        else if (Ended(person))
            person.flags &= ~kFlagBusy;
        BallBoySpareBalls(person, false);
    }
    return 0;
}

uint8_t BallBoyFetchStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    SidelineCrewState& state = person.work.sidelineCrew;
    state = SidelineCrewState{};
    person.flags |= kFlagBusy;
    state.partner = entity.script[0].bytes[1];
    // An index outside the balls or the current ball ends the fetch before it begins. The range
    // test has to come first, as the index is narrowed to 8 bits and used for BallAt later.
    if (state.partner >= kBallCount)
        return 1;
    return state.partner == CurrentBallIndex() ? 1 : 0;
}

uint8_t BallBoyFetchUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    BallBoyRecord* ballBoy = BallBoyOf(person);
    SidelineCrewState& state = person.work.sidelineCrew;
    if (ballBoy == nullptr || state.partner >= kBallCount)
        return 1;
    const auto index = static_cast<uint8_t>(state.partner);
    // He gives way to an official whose front command fetches the same ball. This is tested on
    // each update, as such a command may come after he has set out.
    for (uint16_t i = 0; i < RefereeCount(); ++i) {
        const AssignmentCommand* script = RefereeAt(i).Script();
        if (script != nullptr && script[0].Opcode() == kRefereeFetch && script[0].bytes[1] == index)
            return 1;
    }
    if (CurrentPlayPhase() == PlayPhase::PrePlay && index == CurrentBallIndex())
        return 1;
    BallRecord& ball = BallAt(index);
    if (state.stage == 1) {
        // The ball changes hands at the clip's event, but the command lasts until the clip's end.
        // The event is looked at first, so both flags showing in one update still give him the
        // ball.
        if (EventFired(person))
            BallGiveTo(ball, person);
        if (!Ended(person))
            return 0;
        Idle(person);
        return 1;
    }
    const float side = person.position.x >= 0.0f ? 1.0f : -1.0f;
    // He goes after the ball itself only when it lies beyond the field's edge. Otherwise he runs
    // along his own sideline to the ball's y: for a ball at (4, 12) the target is (kBallBoyX, 12)
    // if he is on the positive side.
    const float x = std::fabs(ball.position.x) > kFieldEdge ? ball.position.x : side * kBallBoyX;
    const core::Vec2T target = {x, ball.position.y};
    const core::Vec2T at = {person.position.x, person.position.y};
    const core::Vec2T ballAt = {ball.position.x, ball.position.y};
    // The distance is compared squared: 1.44 stands for a reach of 1.2. A ball still moving within
    // that reach is followed until it rests, and only then picked up.
    if (ball.holder == kNoEntity && core::Vec2DistanceSq(at, ballAt) <= 1.44f) {
        if (BallIsAtRest(ball)) {
            person.heading = AngleFrom(at, ballAt);
            StartAnim(person, kAnimPickUp);
            // Flags left from an earlier clip would hand him the ball or end the command at once
            // in stage 1.
            person.flags &= ~(kFlagAnimEvent | kFlagAnimEnded);
            state.stage = 1;
        } else {
            (void)BallBoySteer(*ballBoy, ballAt, AngleFrom(at, ballAt));
        }
        return 0;
    }
    // Before the play, a ball he cannot go out to is taken from any holder, stopped and put at his
    // feet, keeping its height. On the next update it is within reach, and the normal pick-up can
    // follow once it counts as at rest.
    if (CurrentPlayPhase() == PlayPhase::PrePlay && core::Vec2Distance(at, target) <= 0.6f) {
        ball.holder = kNoEntity;
        BallSetState(ball, kBallSet, 0);
        ball.position = {person.position.x, person.position.y, ball.position.z};
        ball.velocity = {};
        return 0;
    }
    (void)BallBoySteer(*ballBoy, target, AngleFrom(at, target));
    return 0;
}

uint8_t BallBoyBringStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    SidelineCrewState& state = person.work.sidelineCrew;
    state = SidelineCrewState{};
    person.flags |= kFlagBusy;
    state.partner = entity.script[0].bytes[1];
    // Byte 1 is the official's index. Without a ball in hand, or without such an official, there
    // is nothing to bring.
    return BallHeldBy(&person) == nullptr || state.partner >= RefereeCount() ? 1 : 0;
}

uint8_t BallBoyBringUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    BallBoyRecord* ballBoy = BallBoyOf(person);
    SidelineCrewState& state = person.work.sidelineCrew;
    // Losing the ball is the normal end: the command goes on until he no longer holds it, for
    // instance because it has been taken from him.
    if (ballBoy == nullptr || BallHeldBy(&person) == nullptr || state.partner >= RefereeCount())
        return 1;
    const FieldEntity& official = RefereeAt(state.partner);
    const core::Vec2T at = {person.position.x, person.position.y};
    const core::Vec2T to = {official.position.x, official.position.y};
    // Within 3 of the official he turns to him once and then waits in stage 1 without steering
    // further.
    if (state.stage == 0 && core::Vec2Distance(at, to) <= 3.0f) {
        person.heading = AngleFrom(at, to);
        state.stage = 1;
    }
    // He is steered only while more than kBringBand from the middle in x, so he does not follow an
    // official deep into the field.
    if (state.stage == 0 && std::fabs(person.position.x) > kBringBand)
        (void)BallBoySteer(*ballBoy, to, AngleFrom(at, to));
    return 0;
}

// Plays two clips one after the other, with bytes 2 and 3 of the command as their variants. The
// links are set before each clip starts, and each later stage waits for the end of the clip before
// it.
uint8_t TwoPartGesture(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    SidelineCrewState& state = person.work.sidelineCrew;
    const AssignmentCommand& command = entity.script[0];
    const bool chain = person.kind == EntityKind::ChainGang;
    switch (state.stage) {
    case 0:
        // A chain gang member first tosses away the marker he holds, so the gesture is made
        // without it.
        if (chain)
            if (const ChainGangRecord* member = MemberOf(person); member != nullptr && MarkerHeld(member->prop))
                MarkerToss(member->prop);
        person.links = {command.bytes[2], 0xFF, 0xFF, 0xFF};
        person.flags &= ~kFlagAnimEnded;
        StartAnim(person, kAnimGestureA);
        state.stage = 1;
        return 0;
    case 1:
        if (!Ended(person))
            return 0;
        person.links = {command.bytes[3], 0xFF, 0xFF, 0xFF};
        StartAnim(person, kAnimGestureB);
        state.stage = 2;
        return 0;
    default:
        if (!Ended(person))
            return 0;
        if (chain)
            StartAnim(person, kAnimWalkMarker);
        else
            Idle(person);
        return 1;
    }
}

uint8_t TwoPartGestureStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    person.work.sidelineCrew = SidelineCrewState{};
    if (person.kind != EntityKind::Staff)
        person.flags |= kFlagBusy;
    // The first stage runs within the start, so the first clip begins without waiting for an
    // update.
    return TwoPartGesture(entity);
}

// ---- The chain gang's commands.

uint8_t ChainTakePositionStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    SidelineCrewState& state = person.work.sidelineCrew;
    state = SidelineCrewState{};
    // Byte 1 is the role for ChainSpot. It is not checked here; a value above 5 would get the same
    // spot as role 4.
    state.partner = entity.script[0].bytes[1];
    state.stage = 1;
    person.flags |= kFlagBusy;
    RequestSteer(person, 2, person.heading, person.heading, 0.0f);
    return 0;
}

// Goes round in stages: 1 walks to the spot, 3 turns in place, 4 stands, 5 waits a random while, 6
// plays the first step and leads back to 1. For a chain gang member it does not end by itself, and
// the spot is worked out anew on each update, so he follows the chain down the field.
uint8_t ChainTakePositionUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    ChainGangRecord* member = MemberOf(person);
    if (member == nullptr)
        return 1;
    SidelineCrewState& state = person.work.sidelineCrew;
    core::Vec2T spot{};
    core::Angle heading = 0;
    ChainSpot(spot, heading, person, static_cast<int32_t>(state.partner));
    switch (state.stage) {
    case 1: {
        if (!ChainGangSteer(*member, spot, heading))
            return 0;
        const uint32_t off = static_cast<uint32_t>(person.heading - heading) & core::kAngleMask;
        // Both ends of the range mean nearly straight: 2 degrees off and 358 degrees off each skip
        // the turn.
        if (off <= static_cast<uint32_t>(kThreeDegrees) ||
            off >= static_cast<uint32_t>(core::kFullTurn - kThreeDegrees)) {
            StartAnim(person, kAnimStandMarker);
            state.stage = 4;
            return 0;
        }
        person.links = {TurnLink(off), 0xFF, 0xFF, 0xFF};
        person.flags &= ~kFlagAnimEnded;
        StartAnimAt(person, kAnimTurnInPlace, TurnStartPoint(off));
        // The heading is kept as it was when the turn began, because ChainSpot may answer another
        // one before the clip ends. Stage 3 then sets exactly this heading, taking up what the
        // clip left over.
        state.heading = heading;
        state.stage = 3;
        return 0;
    }
    case 3:
        if (!Ended(person))
            return 0;
        person.heading = state.heading;
        StartAnim(person, kAnimStandMarker);
        state.stage = 4;
        return 0;
    case 4:
        // A true answer from ChainGangAtLine is what sends him off again; until then he stands,
        // and the end of an animation makes him free.
        if (!ChainGangAtLine(*member, spot)) {
            if (Ended(person))
                person.flags &= ~kFlagBusy;
            return 0;
        }
        // Each member draws his own wait, so members need not set off together. The count drops
        // before it is tested: a draw of 3 lets him go on the third update in stage 5, and 0 or 1
        // on the first.
        state.counter = core::RandomInRange(core::RandomStream::Game, 75);
        state.stage = 5;
        return 0;
    case 5: {
        if (--state.counter > 0)
            return 0;
        const core::Angle toward = AngleFrom({person.position.x, person.position.y}, spot);
        person.links = {TurnLink(static_cast<uint32_t>(person.heading - toward) & core::kAngleMask), 0xFF, 0xFF, 0xFF};
        person.flags &= ~kFlagAnimEnded;
        StartAnim(person, kAnimStartWalk);
        state.stage = 6;
        return 0;
    }
    default:
        if (!Ended(person))
            return 0;
        StartAnim(person, kAnimWalkMarker);
        state.stage = 1;
        return 0;
    }
}

uint8_t ChainPlantStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    person.flags |= kFlagBusy;
    // A leftover event would plant the marker before the clip gets there, and a leftover end would
    // finish the command on the first update.
    person.flags &= ~(kFlagAnimEvent | kFlagAnimEnded);
    StartAnim(person, kAnimPlant);
    return 0;
}

uint8_t ChainPlantUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    ChainGangRecord* member = MemberOf(person);
    // The order of the tests matters: reading the event clears it even when he holds no marker. If
    // the clip ends without an event, he keeps the marker in hand.
    if (member != nullptr && EventFired(person) && MarkerHeld(member->prop))
        MarkerDrop(*MarkerOf(member->prop));
    if (!Ended(person))
        return 0;
    StartAnim(person, kAnimWalkMarker);
    return 1;
}

// Stage 1 is the walk to the marker and stage 2 the grab. The work state is reset first, so
// nothing from an earlier command carries over.
uint8_t ChainPickUpStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    person.work.sidelineCrew = SidelineCrewState{};
    person.work.sidelineCrew.stage = 1;
    person.flags |= kFlagBusy;
    StartAnim(person, kAnimWalkMarker);
    return 0;
}

uint8_t ChainPickUpUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    ChainGangRecord* member = MemberOf(person);
    if (member == nullptr)
        return 1;
    SidelineCrewState& state = person.work.sidelineCrew;
    if (state.stage == 1) {
        if (MarkerOf(member->prop) == nullptr || MarkerHeld(member->prop))
            return 1;  // nothing to pick up
        core::Vec2T point{};
        core::Angle heading = 0;
        ChainMarkerApproach(point, person, heading);
        // The approach point is taken from the marker on each update, so he still finds one that
        // moves while he walks. Only on arrival is he set to face it exactly, before the grab
        // begins.
        if (!ChainGangSteer(*member, point, heading))
            return 0;
        person.heading = heading;
        person.flags &= ~(kFlagAnimEvent | kFlagAnimEnded);
        StartAnim(person, kAnimPickMarker);
        state.stage = 2;
        return 0;
    }
    // Stage 2 relies on stage 1 having found the marker, and attaches it at the clip's event, so
    // it is in his hand for the rest of the clip.
    if (EventFired(person))
        PropAttach(MarkerOf(member->prop), &person);
    if (!Ended(person))
        return 0;
    StartAnim(person, kAnimWalkMarker);
    // He walks off with the marker whether or not the clip's grab event came.
    if (!MarkerHeld(member->prop))
        PropAttach(MarkerOf(member->prop), &person);
    return 1;
}

}  // namespace match
