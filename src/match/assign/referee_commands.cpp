/*
 * Puts commands into an official's script by priority and runs the animation and signal commands
 * found at its head. Both queue functions take their slot from RefereeQueuePosition, which only
 * reads the script, and then hand the insertion to the assign-script calls. The command handlers
 * return 0 while a command goes on and 1 once it is done, and the delayed animation keeps its
 * progress in the official's referee work. The end of an animation arrives as a flag bit, so that
 * bit has to be cleared before a new animation starts.
 */
#include "match/assign/referee_commands.h"

#include "match/assign/assign_person.h"
#include "match/assign/assign_script.h"
#include "match/assign/steer_requests.h"
#include "match/people/entity.h"
#include "pending/match_assign.h"

#include <cmath>

namespace match {
namespace {

constexpr float kSpeedFraction = 5.6422014f;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint16_t kAnimIdle = 24;
constexpr uint16_t kAnimSignal = 37;
constexpr uint8_t kModeWalkOn = 2;
constexpr float kEndSpotOffset = 8.08f;
constexpr float kThrowSpeedDivisor = 60.0f;

// An opcode past the table gets 255, so it queues behind every command already there.
uint8_t Priority(uint8_t opcode)
{
    return opcode < kRefereePriority.size() ? kRefereePriority[opcode] : 255;
}

// An opcode past the table costs 255, so one such command ahead already exceeds any limited
// budget.
uint8_t Cost(uint8_t opcode)
{
    return opcode < kRefereeCost.size() ? kRefereeCost[opcode] : 255;
}

void StartAnim(FieldEntity& official, uint16_t animation)
{
    anim::AnimLayers* layers = official.Layers();
    anim::AnimTrackList* list = official.TrackList();
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlay(*layers, *list, official.Tracks(), animation, 1.0f, &official);
}

void Idle(FieldEntity& official)
{
    official.links = {0xFF, 0xFF, 0xFF, 0xFF};
    StartAnim(official, kAnimIdle);
}

bool AnimEnded(FieldEntity& official)
{
    if ((official.flags & kFlagAnimEnded) == 0)
        return false;
    // Reading the end uses it up, so one finished animation is reported once.
    official.flags &= ~kFlagAnimEnded;
    return true;
}

}  // namespace

uint16_t RefereeQueuePosition(FieldEntity& official, const AssignmentCommand& command, uint8_t budget)
{
    AssignmentCommand* script = official.Script();
    // A filled last slot means the script is full and has no room for an insertion.
    if (script == nullptr || !script[kOtherScriptSlots - 1].Empty())
        return kAssignNotFound;
    if (script[0].Empty())
        return 0;
    const uint8_t priority = Priority(command.Opcode());
    int32_t cost = 0;
    uint16_t slot = 0;
    // Equal priorities are passed over too, so equals keep their order of arrival: a new 20 among
    // 10, 20, 30 lands in slot 2.
    while (slot < kOtherScriptSlots && !script[slot].Empty() && Priority(script[slot].Opcode()) <= priority) {
        cost += Cost(script[slot].Opcode());
        ++slot;
    }
    // A budget of 255 means no limit. Otherwise the commands ahead must fit it: costs of 20 and 30
    // ahead refuse a budget of 40 but allow one of 50.
    return budget == 255 || budget >= cost ? slot : kAssignNotFound;
}

void RefereeQueueCommand(FieldEntity& official, const AssignmentCommand& command)
{
    const uint16_t at = RefereeQueuePosition(official, command, 255);
    if (at == kAssignNotFound)
        return;
    AssignEntity entity = AssignEntityOf(official);
    AssignInsertAt(AssignKind::Referee, official.Script(), command, entity, at);
}

bool RefereeQueueCommandTimed(FieldEntity& official, const AssignmentCommand& command, uint8_t budget)
{
    const uint16_t at = RefereeQueuePosition(official, command, budget);
    if (at == kAssignNotFound)
        return false;
    AssignEntity entity = AssignEntityOf(official);
    AssignmentCommand* script = official.Script();
    // Slot 0 in a filled script means the new command outranks the head; a signal there is
    // replaced through the force call instead of being queued behind it.
    if (at == 0 && script[0].Opcode() == static_cast<uint8_t>(RefereeOpcode::Signal))
        AssignForceHead(AssignKind::Referee, script, command, entity);
    else
        AssignInsertAt(AssignKind::Referee, script, command, entity, at);
    return true;
}

float RefereeSpotDistance(FieldEntity& official, Vec3 point)
{
    const float dx = point.x - official.position.x;
    const float dy = point.y - official.position.y;
    const float dz = point.z - official.position.z;
    // The result is the distance divided by 60, so a point 30 away gives 0.5.
    return std::sqrt(dx * dx + dy * dy + dz * dz) / kThrowSpeedDivisor;
}

void OfficialEndSpot(FieldEntity& official, OfficialSpot& out)
{
    if (official.position.x < 0.0f)
        out = {-kEndSpotOffset, 0, 0};
    else
        out = {kEndSpotOffset, core::kHalfTurn, 0};
}

// ---- Command 2: an animation after a walk delay.

uint8_t RefereeDelayedAnimation(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const AssignmentCommand& command = entity.script[0];
    // Stage 0 marks the first tick, the only one that reads the delay from the command.
    if (state.stage == 0) {
        state.stage = 1;
        state.delay = command.bytes[3];
        state.animationStarted = 0;
    }
    if (state.animationStarted == 0) {
        // The delay counts ticks of walking on: a delay of 3 walks for three calls and starts the
        // animation on the fourth, a delay of 0 starts it at once.
        if (state.delay > 0) {
            RequestSteer(official, kModeWalkOn, official.heading, official.heading, official.speed * kSpeedFraction);
            state.delay -= 1;
            return 0;
        }
        official.links = {command.bytes[2], 0xFF, 0xFF, 0xFF};
        // An end flag left from an earlier animation would finish this command on the next tick.
        official.flags &= ~kFlagAnimEnded;
        StartAnim(official, command.bytes[1]);
        state.animationStarted = 1;
        return 0;
    }
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeDelayedAnimationStart(AssignEntity& entity)
{
    AssignPerson(entity).work.referee = RefereeState{};
    return RefereeDelayedAnimation(entity);
}

// ---- Commands 3 and 21: the signal.

uint8_t RefereeSignalStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    const uint8_t opcode = entity.script[0].Opcode();
    // Only the Signal opcode waits on a due penalty; it finishes here before any state is touched.
    if (opcode == static_cast<uint8_t>(RefereeOpcode::Signal) && !pending::PenaltySignalDue())
        return 1;
    official.work.referee = RefereeState{};
    official.links = {1, 0xFF, 0xFF, 0xFF};
    official.flags &= ~kFlagAnimEnded;
    StartAnim(official, kAnimSignal);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
    return 0;
}

uint8_t RefereeSignal(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeSignalEvent(AssignEntity&, int32_t)
{
    return 1;
}

}  // namespace match
