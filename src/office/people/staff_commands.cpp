#include "office/people/staff_commands.h"

#include "office/people/actor_slots.h"

#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/staff_commands.h"

namespace office {
namespace {

using match::AssignEntity;

ActorMember& MemberOf(AssignEntity& entity)
{
    return static_cast<ActorMember&>(entity);
}

/// Outside a match, in the menus, a command waiting behind the idle one ends it; otherwise the member idles on.
uint8_t IdleUpdate(AssignEntity& entity)
{
    ActorMember& member = MemberOf(entity);
    const ActorSlotHooks& hooks = ActorSlotsHooks();
    const bool frontEnd = hooks.frontEnd != nullptr && hooks.frontEnd();
    if (frontEnd && !member.script[1].Empty())
        return 1;
    member.PlayIdle();
    return 0;
}

/// The part begins: the slot, the entry and the hold byte are taken from the command; a slot that is gone or an
/// entry without an animation ends it at once.
uint8_t SceneStart(AssignEntity& entity)
{
    ActorMember& member = MemberOf(entity);
    const match::AssignmentCommand& head = member.Head();
    member.sceneSlot = head.bytes[1];
    member.sceneEntry = head.bytes[2];
    member.sceneHold = head.bytes[3];
    member.sceneElapsed = 0.0f;
    member.sceneDuration = 0.0f;
    if (ActorSlotGet(member.sceneSlot) == nullptr)
        return 1;
    return ActorSlotTrackStart(member, false) ? 0 : 1;
}

/// The part plays for the animation's length, or for ever while it holds its last frame; then the member keeps his
/// pose when the scene says so, and otherwise goes back to standing idle.
uint8_t SceneUpdate(AssignEntity& entity)
{
    ActorMember& member = MemberOf(entity);
    const ActorSlotRecord* slot = ActorSlotGet(member.sceneSlot);
    if (slot == nullptr)
        return 0;
    member.sceneElapsed += match::MatchTimeStep();
    if (member.sceneElapsed < member.sceneDuration || member.sceneHold != 0)
        return 0;
    const ActorSceneInfo* scene =
        ActorResourceScene(static_cast<uint32_t>(slot->request.scene), static_cast<uint8_t>(slot->request.row));
    if (scene != nullptr && (scene->flags & kSceneKeepsPose) != 0)
        return 1;
    member.StopSceneTracks(false);
    member.PlayIdle();
    return 1;
}

/// His part can be cut short whenever his scene or his director asks.
uint8_t SceneInterrupt(AssignEntity&)
{
    return 1;
}

constexpr match::AssignTable kPlayerTable{.opcodes = 0, .slots = match::kPlayerScriptSlots, .rows = nullptr};

}  // namespace

void StaffCommandsStart()
{
    match::StaffSetSceneFigureHandlers({.idleUpdate = IdleUpdate,
                                        .sceneStart = SceneStart,
                                        .sceneInterrupt = SceneInterrupt,
                                        .sceneUpdate = SceneUpdate});
    match::AssignInstallStaffTable(match::AssignKind::Staff);
}

void StaffCommandsStop()
{
    match::AssignRemoveStaffTable(match::AssignKind::Staff);
    match::StaffSetSceneFigureHandlers({});
}

void AssignInstallPlayerTable(match::AssignKind kind)
{
    match::AssignRegisterTable(kind, &kPlayerTable);
}

}  // namespace office
