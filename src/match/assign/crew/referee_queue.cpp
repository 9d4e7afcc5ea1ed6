// The officials' command queue: a new command waits behind the commands whose priority number is not larger, as
// long as the time they cost fits its budget; and where an official stands at the end of a play.
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/crew/referee_commands.h"
#include "match/people/entity.h"

namespace match {
namespace {

constexpr float kEndSpotOffset = 8.08f;

// An opcode past the table's end gets 255, the largest number, so it waits behind every command
// already queued.
uint8_t Priority(uint8_t opcode)
{
    return opcode < kRefereePriority.size() ? kRefereePriority[opcode] : 255;
}

uint8_t Cost(uint8_t opcode)
{
    return opcode < kRefereeCost.size() ? kRefereeCost[opcode] : 255;
}

}  // namespace

// Only finds the slot and changes nothing; both queueing functions insert at it and drop the
// command on kAssignNotFound.
uint16_t RefereeQueuePosition(FieldEntity& official, const AssignmentCommand& command, uint8_t budget)
{
    AssignmentCommand* script = official.Script();
    // An occupied last slot means the queue is full.
    if (script == nullptr || !script[kOtherScriptSlots - 1].Empty())
        return kAssignNotFound;
    if (script[0].Empty())
        return 0;
    const uint8_t priority = Priority(command.Opcode());
    int32_t cost = 0;
    uint16_t slot = 0;
    // Equal numbers are passed too, so commands of one priority keep their arrival order: with 2,
    // 5 and 9 queued, a new 5 gets slot 2.
    while (slot < kOtherScriptSlots && !script[slot].Empty() && Priority(script[slot].Opcode()) <= priority) {
        cost += Cost(script[slot].Opcode());
        ++slot;
    }
    // Only the commands ahead are counted, not the new one: costs of 4 and 5 fit a budget of 9 but
    // not one of 8. A budget of 255 means no limit.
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
    // Slot 0 with a Signal at the head means the new command has the smaller priority number; it
    // then goes in through AssignForceHead instead of an insert.
    if (at == 0 && script[0].Opcode() == static_cast<uint8_t>(RefereeOpcode::Signal))
        AssignForceHead(AssignKind::Referee, script, command, entity);
    else
        AssignInsertAt(AssignKind::Referee, script, command, entity, at);
    return true;
}

void OfficialEndSpot(FieldEntity& official, OfficialSpot& out)
{
    // An x of exactly 0 counts as the positive side.
    if (official.position.x < 0.0f)
        out = {-kEndSpotOffset, 0, 0};
    else
        out = {kEndSpotOffset, core::kHalfTurn, 0};
}

}  // namespace match
