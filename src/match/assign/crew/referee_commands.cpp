#include "match/assign/crew/referee_commands.h"

#include "match/assign/crew/referee_moves.h"
#include "match/flow/rules/penalties.h"
#include "pending/match_flow.h"

namespace match {

using namespace match::referee_moves;

namespace {

constexpr float kSpeedFraction = 5.6422014f;
constexpr uint16_t kAnimSignal = 37;
constexpr uint8_t kModeWalkOn = 2;
constexpr float kThrowSpeedDivisor = 60.0f;

}  // namespace

float RefereeSpotDistance(FieldEntity& official, Vec3 point)
{
    const float dx = point.x - official.position.x;
    const float dy = point.y - official.position.y;
    const float dz = point.z - official.position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / kThrowSpeedDivisor;
}

// ---- Command 2: an animation after a walk delay.

uint8_t RefereeDelayedAnimation(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const AssignmentCommand& command = entity.script[0];
    if (state.stage == 0) {
        state.stage = 1;
        state.delay = command.bytes[3];
        state.animationStarted = 0;
    }
    if (state.animationStarted == 0) {
        if (state.delay > 0) {
            RequestSteer(official, kModeWalkOn, official.heading, official.heading, official.speed * kSpeedFraction);
            state.delay -= 1;
            return 0;
        }
        official.links = {command.bytes[2], 0xFF, 0xFF, 0xFF};
        official.flags &= ~kFlagAnimEnded;
        // He stops walking for it, as the walk and gesture does: a walk still asked for would bring back the run
        // cycle over the animation, whose end this command waits for.
        RequestSteer(official, 0, official.heading, official.heading, 0.0f);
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
    // The penalty signal is due while the foul's announcement that queued it is still waiting to be made, and the
    // rules have not asked for it to be called off. Once he starts it, it no longer waits: he gives it once.
    if (opcode == static_cast<uint8_t>(RefereeOpcode::Signal)) {
        const std::optional<PenaltyAnnouncement> announcement = PendingPenaltyAnnouncement();
        if (!announcement || announcement->cancelAsked)
            return 1;
        PenaltyAnnouncementStarted();
    }
    official.work.referee = RefereeState{};
    official.links = {1, 0xFF, 0xFF, 0xFF};
    official.flags &= ~kFlagAnimEnded;
    StartAnim(official, kAnimSignal);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
    // The penalty signal is heard for the player the foul is on.
    if (opcode == static_cast<uint8_t>(RefereeOpcode::Signal))
        if (const FieldPlayer* named = PenaltyPlayer(0))
            pending::PenaltySignalSound(*named);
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
