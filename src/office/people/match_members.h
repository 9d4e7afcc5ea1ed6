// The people of a match as the actor slots cast them: each player, official and staff character on the field has one
// member that stands for him, bound to his own record and script, so that a slot's scene command goes onto the
// script the match runs and a slot's cast names the match's people. Also the match's side of the slots: the request
// that the match's scene selection makes, turned into a slot's request and back, and the hooks by which the match
// starts, steps, reads and releases its slots.
#pragma once

#include "match/assign/crew/scene_selection.h"
#include "office/people/actor_slots.h"

#include <cstdint>
#include <span>
#include <string>

namespace office {

/// The member that stands for the match's person with that entity handle; null for a handle that names nobody on the
/// field (or a kind that scenes do not cast). The member is bound to the person's current record on every call.
[[nodiscard]] ActorMember* MatchMemberOf(uint32_t handle);
/// The entity handle of a member that stands for a match's person; 0 for any other member.
[[nodiscard]] uint32_t MatchMemberHandle(const ActorMember* member);

/// A slot's request (of that slot, when it plays in one) as the match's scene selection sees it, and back: the members
/// become entity handles, and the handles the members that stand for them.
[[nodiscard]] match::SceneRequest MatchSceneRequestOf(const ActorRequest& request, uint8_t slot = kNoActorSlotIndex);
void MatchSceneRequestApply(const match::SceneRequest& from, ActorRequest& to);
/// The roles of a scene as the match reads them: role code, the two offsets that casting adds, whether the role
/// holds the ball at the start, and the lead's carrying side. Empty for a scene the loaded row does not have.
[[nodiscard]] std::span<const match::SceneEntryView> MatchSceneEntries(int32_t scene, uint8_t row);

/// The hooks by which the match's scene selection reaches the slots.
[[nodiscard]] match::SceneHooks MatchSceneHooks();
/// Forgets the entries read for a match's scenes, as a new match begins (the rows may be loaded anew).
void MatchScenesReset();

/// Lets every match that starts from now on play its actor scenes: its celebrations start the slots with the scene
/// preload from the data file that `dataFile` names then (and release them as they stop), and its scene selection
/// reaches the slots. A match whose host runs no replay module of its own (a headless one) takes the scenes'
/// arena with its celebrations (`ownArena`).
void MatchScenesBind(core::ResFileT* (*dataFile)(), bool ownArena);
/// Why the last match's scenes could not be preloaded (no scene event table, or a damaged one); empty when they were.
[[nodiscard]] const std::string& MatchScenesFault();

}  // namespace office
