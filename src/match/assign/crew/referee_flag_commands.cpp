// Throwing the ball to another official, the penalty flag and its flight, the walk with its gesture and the
// goal-post signal.
#include "match/assign/crew/referee_commands.h"

#include "match/assign/crew/referee_moves.h"

namespace match {

using namespace match::referee_moves;

namespace {

constexpr uint16_t kAnimGesture = 36;
constexpr uint16_t kAnimPostSignal = 42;
// This bit of the official's flags marks the moment of release in the penalty flag's clip.
// PlayAction does not clear it, so the flag command clears it by hand.
constexpr uint32_t kFlagThrowFlag = 1u << 12;
// Beyond 15 he walks closer whatever the receiver does. Between 7 and 15 he throws if the receiver
// is waiting for this ball and otherwise keeps walking. At 7 or less the throw is skipped.
constexpr float kThrowFar = 15.0f;
constexpr float kThrowNear = 7.0f;
constexpr float kSidelineThrowX = 31.666666f;
constexpr float kReceiverHeight = 1.5f;
constexpr float kFlagGravity = 0.0029814816f;
// Angles run at about 46603.379 to the degree, the factor FlagThrowVelocity uses, so 20 degrees
// come to 932067.
constexpr core::Angle kTwentyDegrees = 932067;
constexpr core::Angle kOneDegree = 46603;
constexpr int32_t kPostSignalTicks = 90;

// The person is matched by address against the officials' records. Null means that he is none of
// them, and so has no penalty flag to work with.
RefereeRecord* RefereeOf(FieldEntity& person)
{
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        if (&RefereeAt(i) == &person)
            return &RefereeAt(i);
    return nullptr;
}

/// The throw of the held ball toward a point at a height.
void ThrowHeldBall(FieldEntity& official, core::Vec3T target)
{
    BallRecord* ball = BallHeldBy(&official);
    // If the ball has left him before the clip reaches its release, nothing is thrown and the clip
    // simply plays on.
    if (ball == nullptr)
        return;
    ball->holder = kNoEntity;
    BallSetState(*ball, 10, 0);
    // The speed is the distance divided by 60, so a target 12 away gives 0.2.
    BallThrowTo(*ball, target, RefereeSpotDistance(official, target), 3, 0.0f, 0.0f);
}

}  // namespace

// Script byte 1 is the index of the receiving official. The command ends at once, by returning 1,
// when the thrower holds no ball or the index is out of range.
uint8_t RefereeThrowToOfficialStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const BallRecord* held = BallHeldBy(&official);
    if (held == nullptr || entity.script[0].bytes[1] >= RefereeCount())
        return 1;
    // The ball is kept as an index, so that it can be compared with the ball index in the
    // receiver's own state.
    for (uint8_t i = 0; i < kBallCount; ++i)
        if (&BallAt(i) == held)
            state.ball = i;
    // For this command the counter holds the receiver's index and counts nothing.
    state.counter = entity.script[0].bytes[1];
    return 0;
}

// Stage 0 measures the distance afresh on each update and picks between walking, throwing and
// handing over. Stage 1 lets the throw clip play out.
uint8_t RefereeThrowToOfficial(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    // The cast turns a negative index into a very large one, so this one test rejects both ends of
    // the range.
    if (static_cast<uint32_t>(state.counter) >= RefereeCount())
        return 1;
    RefereeRecord& receiver = RefereeAt(static_cast<size_t>(state.counter));
    const core::Vec2T to = {receiver.position.x, receiver.position.y};
    if (state.stage == 1) {
        // The release is tested before the clip's end, so the ball still goes if both marks are
        // set on the same tick. The aim is where the receiver stands now, not where he stood when
        // the clip began.
        if (Fired(official))
            ThrowHeldBall(official, {to.x, to.y, kReceiverHeight});
        if (!AnimEnded(official))
            return 0;
        Idle(official);
        return 1;
    }
    const float distance = core::Vec2Distance(At(official), to);
    const AssignmentCommand& head = receiver.script[0];
    // Every command reuses the stage and ball fields, so they say something about receiving only
    // while the receiver's head command is Receive.
    const bool waiting = head.Opcode() == static_cast<uint8_t>(RefereeOpcode::Receive) &&
                         receiver.work.referee.stage == 1 && receiver.work.referee.ball == state.ball;
    // At 10 units he walks on if the receiver is not ready and throws if he is. At 16 he walks in
    // either case.
    if (distance > kThrowFar || (distance > kThrowNear && !waiting)) {
        (void)Walk(official, to, Toward(official, to));  // arrival is judged by the distance, above
        return 0;
    }
    if (distance > kThrowNear) {
        // He is turned at once, because PlayAction asks for steering that holds the heading he has
        // at that moment.
        official.heading = Toward(official, to);
        PlayAction(official, kAnimThrow, 1);
        state.stage = 1;
        return 0;
    }
    // Close enough to hand it over: the receiver stops waiting, and this official spots or sends the ball himself.
    if (head.Opcode() == static_cast<uint8_t>(RefereeOpcode::Receive) && receiver.work.referee.ball == state.ball)
        receiver.work.referee.flags = 1;
    AssignEntity self = AssignEntityOf(official);
    const BallRecord* held = BallHeldBy(&official);
    // The ball in play is to be spotted by this official. Another ball is sent off to the sideline
    // on its own side of the field. Either way the new command takes the place of this one at the
    // head of the script.
    if (held != nullptr && held == CurrentBall()) {
        AssignReplaceHead(AssignKind::Referee, official.Script(),
                          {{static_cast<uint8_t>(RefereeOpcode::SpotBall), 0, 0, 0}}, self);
    } else if (held != nullptr) {
        const float x = held->position.x >= 0.0f ? kSidelineThrowX : -kSidelineThrowX;
        // Script bytes carry whole signed units, so 31.67 becomes 31 and -31.67 becomes -31.
        const auto bx = static_cast<uint8_t>(static_cast<int8_t>(x));
        // The clamp comes before the cast because converting a float outside the range of int8_t
        // is undefined. Within it the fraction is dropped, so 12.8 becomes 12.
        const auto by = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(held->position.y, -127.0f, 127.0f)));
        AssignReplaceHead(AssignKind::Referee, official.Script(),
                          {{static_cast<uint8_t>(RefereeOpcode::ThrowToPoint), bx, by, 0}}, self);
    }
    return 0;
}

// A throw cut short must also release the receiver, or he would go on waiting for a ball that is
// not coming. The opcode and ball tests leave alone a receiver who is busy with something else.
uint8_t RefereeThrowToOfficialInterrupt(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    const RefereeState& state = official.work.referee;
    if (static_cast<uint32_t>(state.counter) < RefereeCount()) {
        RefereeRecord& receiver = RefereeAt(static_cast<size_t>(state.counter));
        if (receiver.script[0].Opcode() == static_cast<uint8_t>(RefereeOpcode::Receive) &&
            receiver.work.referee.ball == state.ball)
            receiver.work.referee.flags = 1;
    }
    return 1;
}

// This turns the range formula for a level throw round to give the speed. For a distance of 20 at
// 45 degrees the quotient is 20 * 0.00298 / 2 = 0.0298 and the speed about 0.173. At 75 degrees
// the sine of the doubled angle is 0.5, and the speed rises to about 0.244.
void FlagThrowVelocity(FieldEntity& official, core::Vec2T target, core::Vec3T& velocity)
{
    const float degrees = 45.0f + static_cast<float>(core::RandomInRange(core::RandomStream::Game, 35));
    const core::Angle elevation = static_cast<core::Angle>(degrees * 46603.379f);
    const float distance = core::Vec2Distance(At(official), target);
    const float quotient = distance * kFlagGravity / (2.0f * core::AngleSin(2 * elevation));
    // A target under his feet gives a quotient of zero and so no speed. The test also keeps a
    // negative value out of the square root.
    const float speed = quotient > 0.0f ? std::sqrt(quotient) : 0.0f;
    const core::Angle heading = Toward(official, target);
    // The cosine of the elevation is the level share of the speed, which the heading then splits
    // between x and y. The sine is the upward share.
    const float flat = core::AngleCos(elevation);
    velocity = {flat * core::AngleCos(heading) * speed, flat * core::AngleSin(heading) * speed,
                core::AngleSin(elevation) * speed};
}

// Bytes 1 and 2 are the target in whole signed units. They pass through int8_t first, so that 0xF6
// reads as -10 and not as 246. Someone without a referee record has no flag, and his command ends
// here.
uint8_t RefereeFlagStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    state.target = {static_cast<float>(static_cast<int8_t>(command.bytes[1])),
                    static_cast<float>(static_cast<int8_t>(command.bytes[2]))};
    return RefereeOf(official) == nullptr ? 1 : 0;
}

// Stage 0 turns him toward the target and starts the clip. Stage 1 follows the clip's two marks,
// the first putting the flag in his hand and the second letting it fly.
uint8_t RefereeFlagUpdate(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeRecord* referee = RefereeOf(official);
    RefereeState& state = official.work.referee;
    // RefereeFlagInterrupt sets the flags field while the penalty flag is in the air, and the
    // command then ends here on its next update.
    if (referee == nullptr || state.flags != 0) {
        Idle(official);
        return 1;
    }
    const core::Vec2T point = {state.target[0], state.target[1]};
    if (state.stage == 0) {
        const core::Angle toward = Toward(official, point);
        // Standing on the point he has nothing to turn to, and the walk, arrived, turns him no more.
        if (core::AngleDistance(toward, official.heading) > kTwentyDegrees && !Walk(official, point, toward))
            return 0;
        // A mark left from an earlier clip would throw the flag on the first update of stage 1.
        official.flags &= ~kFlagThrowFlag;
        PlayAction(official, kAnimThrow, 2);
        state.stage = 1;
        return 0;
    }
    // The hand comes before the throw, so that if both marks arrive on one tick the flag still
    // ends up in flight.
    if (Fired(official))
        RefereeFlagSet(*referee, PenaltyFlagState::InHand);
    if ((official.flags & kFlagThrowFlag) != 0) {
        official.flags &= ~kFlagThrowFlag;
        core::Vec3T velocity{};
        FlagThrowVelocity(official, point, velocity);
        RefereeFlagThrow(*referee, velocity);
    }
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

// A flag still in hand is put away and the command may end at once. With the flag in flight the
// answer is 0, and the command is asked to finish through its own update instead.
uint8_t RefereeFlagInterrupt(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeRecord* referee = RefereeOf(official);
    if (referee == nullptr)
        return 1;
    switch (RefereeFlagState(*referee)) {
    case PenaltyFlagState::InHand:
        RefereeFlagSet(*referee, PenaltyFlagState::None);
        return 1;
    case PenaltyFlagState::InFlight:
        official.work.referee.flags = 1;
        return 0;
    default:
        return 1;
    }
}

uint8_t RefereeFlagMirror(AssignEntity& entity, int32_t event)
{
    if (event == 1) {
        RefereeState& state = AssignPerson(entity).work.referee;
        // Negating both coordinates turns the target half a turn about the middle of the field, so
        // (12, -30) becomes (-12, 30).
        state.target = {-state.target[0], -state.target[1]};
    }
    return 0;
}

// The flags field holds the link that the start chose for the gesture clip. The end mark is
// cleared first, or stage 2 could take an earlier clip's end for this one's.
void GestureAt(FieldEntity& official)
{
    RefereeState& state = official.work.referee;
    official.flags &= ~kFlagAnimEnded;
    official.links = {state.flags, 0xFF, 0xFF, 0xFF};
    StartAnim(official, kAnimGesture);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
    state.stage = 2;
}

void PlaceAtGesture(FieldEntity& official)
{
    const AssignmentCommand* script = official.Script();
    // Stage 2 means that the gesture has already begun, and starting it again would repeat it.
    if (official.kind != EntityKind::Referee || script == nullptr ||
        script[0].Opcode() != static_cast<uint8_t>(RefereeOpcode::WalkGesture) || official.work.referee.stage >= 2)
        return;
    const RefereeState& state = official.work.referee;
    official.position = {state.target[0], state.target[1], 0.0f};
    // Setting the previous position too keeps the jump from counting as movement.
    official.previousPosition = official.position;
    official.heading = state.heading;
    official.speed = 0.0f;
    // The matrices are built from the new position and heading before the figure is given them, so
    // both calls must follow the assignments above.
    EntityUpdateMatrices(official);
    EntityPushToFigure(official);
    GestureAt(official);
}

// Byte 1 counts thirds of a unit in x and byte 2 halves in y, both signed, so bytes 30 and -20
// mean the point (10, -10). Byte 3 selects how the point is used and which link the gesture gets.
uint8_t RefereeWalkGestureStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    core::Vec2T point = {static_cast<float>(static_cast<int8_t>(command.bytes[1])) / 3.0f,
                         static_cast<float>(static_cast<int8_t>(command.bytes[2])) / 2.0f};
    uint8_t link = 2;
    switch (command.bytes[3]) {
    case 0:
        break;
    case 1:
        link = 1;
        break;
    case 2: {
        // Here the point gives just a direction, and he walks 2 units along it. From (0, 0) toward
        // (10, 0) he stops at (2, 0).
        const core::Angle toward = Toward(official, point);
        point = {official.position.x + 2.0f * core::AngleCos(toward),
                 official.position.y + 2.0f * core::AngleSin(toward)};
        link = 8;
        break;
    }
    default: {
        // Both comparisons need the point from the script, so they must be made before it is
        // replaced by one straight across the field at his own y. The link is 10 when both hold or
        // neither does, and 9 otherwise.
        const bool beyond = point.x > official.position.x;
        const bool ahead = ScrimBallSpot().y > official.position.y;
        point = {ScrimFieldMirrored() ? 26.666666f : -26.666666f, official.position.y};
        link = beyond == ahead ? 10 : 9;
        break;
    }
    }
    state.target = {point.x, point.y};
    // The heading is taken from where he stands now to the final point, so it must follow the
    // switch that may change that point.
    state.heading = Toward(official, point);
    state.flags = link;
    return 0;
}

uint8_t RefereeWalkGesture(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    switch (state.stage) {
    case 0:
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        // Within ten degrees he needs no turn, and stage 0 falls through to the gesture on the
        // same tick.
        if (core::AngleDistance(official.heading, state.heading) > kTenDegrees) {
            official.flags &= ~kFlagAnimEnded;
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            state.stage = 1;
            return 0;
        }
        [[fallthrough]];
    case 1:
        // The motion spends his steer request every tick, so the turn is asked for until he faces the point; once
        // the turn clip has played out he gestures as he stands, for the clip that ended is not started again.
        if (state.stage == 1 && core::AngleDistance(official.heading, state.heading) > kOneDegree &&
            !AnimEnded(official)) {
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            return 0;
        }
        GestureAt(official);
        return 0;
    default:
        if (!AnimEnded(official))
            return 0;
        Idle(official);
        return 1;
    }
}

uint8_t RefereeGoalPostSignalStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    // The mirrored spot and heading are the plain ones turned half a turn about the middle of the
    // field.
    state = RefereeState{};
    const bool mirrored = ScrimFieldMirrored();
    state.target = {mirrored ? -34.716667f : 34.716667f, mirrored ? -30.0f : 30.0f};
    state.heading = mirrored ? core::kHalfTurn : 0;
    return 0;
}

// He walks to the spot, turns if needed, then gives three signal clips with links 1, 2 and 3. The
// second is held for a set time, while the first and third each run to their end.
uint8_t RefereeGoalPostSignal(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const auto signal = [&](uint8_t link, uint8_t next) {
        // Each stage waits on the same end mark, so it is cleared before every clip.
        official.flags &= ~kFlagAnimEnded;
        official.links = {link, 0xFF, 0xFF, 0xFF};
        StartAnim(official, kAnimPostSignal);
        state.stage = next;
    };
    switch (state.stage) {
    case 0:
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        if (core::AngleDistance(official.heading, state.heading) > kTenDegrees) {
            // An earlier clip's end still marked would stop the turn clip from turning him at all.
            official.flags &= ~kFlagAnimEnded;
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            state.stage = 1;
            return 0;
        }
        signal(1, 2);
        return 0;
    case 1:
        // The turn ends when he faces the post or when its clip has played out, as the walk and gesture's does: a
        // clip that stops short of the heading is not started again, and asked for until he faced it, the signal,
        // and the review that waits on it, would never come.
        if (core::AngleDistance(official.heading, state.heading) > kOneDegree && !AnimEnded(official)) {
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            return 0;
        }
        signal(1, 2);
        return 0;
    case 2:
        if (!AnimEnded(official))
            return 0;
        signal(2, 3);
        state.counter = kPostSignalTicks;
        return 0;
    case 3:
        // Two come off on each update, so the starting value of 90 lasts 45 updates.
        state.counter -= 2;
        if (state.counter > 0)
            return 0;
        signal(3, 4);
        return 0;
    case 4:
        if (!AnimEnded(official))
            return 0;
        // Stage 5 makes a further call return 1 without asking for steering again.
        RequestSteer(official, 2, official.heading, official.heading, 1.0f);
        state.stage = 5;
        return 1;
    default:
        return 1;
    }
}

}  // namespace match
