// The sequencer of the actor slots and the steps of a scene's life: the cast is completed, props are asked for and
// attached, the scene's objects and effects placed, the members stood at their spots and given the scene command,
// and, when the scene is over or released, every member let go again. The match's part of these steps (its players,
// officials, ball, props and camera) is the match's; outside a match the members are the people of the scene that
// shows them.
#pragma once

#include "office/people/actor_slots.h"

#include <cstdint>

namespace office {

/// The sound event posted when a scene ends.
inline constexpr int32_t kSceneEndSound = 63;

/// Fills the request's empty places from the people at hand, nearest first within the casting radius, and gives
/// each entry its member's model; false when the lead is missing or an entry finds nobody.
bool ActorSlotCastLead(uint8_t index, ActorSlotRecord& slot);
/// Whether every member is free to begin (none on a command that a scene must not break) and, in a match, whether
/// the play's end lets the scene begin now.
[[nodiscard]] bool ActorSlotReady(uint8_t index, const ActorSlotRecord& slot);
/// Asks for the props that the members hold; true when one must load first. A prop code that no prop answers to is
/// cleared.
bool ActorSlotCheckProps(uint8_t index, ActorSlotRecord& slot);
/// Stands the members at their spots (a ball carrier's scene after the play stands where it is).
void ActorSlotPlaceMembers(ActorSlotRecord& slot);
/// Gives every member his kind's scene command {opcode, slot, member, the row's office flag}; false when an
/// official, the last of the cast to answer, refused it.
bool ActorSlotGiveMemberCommands(uint8_t index, ActorSlotRecord& slot);
/// Binds each member's prop; false at the first that cannot be had.
bool ActorSlotAttachProps(uint8_t index, ActorSlotRecord& slot);
/// The scene begins once the match's checks pass: placed, commanded, equipped; state 9, or 10 when it failed.
void ActorSlotBegin(uint8_t index, ActorSlotRecord& slot);
/// Whether any member still runs his kind's scene command.
[[nodiscard]] bool ActorSlotMembersBusy(const ActorSlotRecord& slot);
/// The origin and angle of the scene: the request's when given, else from the scene's origin mark or the lead.
[[nodiscard]] ActorOrigin ActorSceneOrigin(const ActorSlotRecord& slot);

// The steps of a release, in their order.
void ActorSlotStopMembers(ActorSlotRecord& slot);
void ActorSlotEndMemberCommands(uint8_t index, ActorSlotRecord& slot);
void ActorSlotReleaseProps(uint8_t index, ActorSlotRecord& slot);
/// The scene's objects and effects are given back.
void ActorSlotReleaseObjects(uint8_t index, ActorSlotRecord& slot);
/// The prop flags that the members' scene commands wrote.
void ActorSlotClearMemberFlags(ActorSlotRecord& slot);

}  // namespace office
