// The face command of every kind of person (opcode 6 of players, 1 of the others) and the scripted actor animation
// command (50 of players, 17 of officials, 3 of staff), which plays an entry of an actor slot's animation set on the
// person and may hold its last frame.
#pragma once

#include "match/assign/commands/command_state.h"
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace anim {
struct AnimTrack;
struct AnimTrackList;
}  // namespace anim

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// An actor slot as the scripted animation reads it. The slots are kept above the match (their scenes, casts and
/// props), and their keeper binds ScriptedAnimSetSlotHooks.
struct ScriptedSlotView {
    uint8_t resourceRow = 0;
    uint32_t flags = 0;        ///< the slot's flags: 0x2 mirrored, 0x4 the scene stops the actors' other layers
    uint32_t sceneFlags = 0;   ///< the flags of the slot's scene: 0x40 leaves the actors in their last pose
    uint8_t endPose = 0;       ///< the pose that a player takes after the play: codes 4 to 11, others none
    uint8_t entries = 0;       ///< the entries of the slot's animation set
    bool propTable = false;    ///< the slot keeps a prop table for its actors
    bool loopingClip = false;  ///< a clip of the scene loops
};
/// One entry of a slot's animation set: its animation resolved for the actor's animation set (its length in
/// ticks; none when the actor's set has no such animation), the upper-body animation (kNoUpperBodyAnim for none)
/// with the two link bytes that the animation system derives from it, and its prop: the code, the hand byte and the
/// frames between which the prop is in hand.
inline constexpr uint32_t kNoUpperBodyAnim = 0xFFFFFF;
struct ScriptedSlotEntry {
    std::optional<float> ticks;
    uint32_t upperBody = kNoUpperBodyAnim;
    std::array<uint8_t, 2> upperBodyLinks{0xFF, 0xFF};
    uint32_t prop = 0;
    uint8_t hand = 0;
    float attachFrom = 0.0f;
    float attachTo = -1.0f;
};
/// What the scripted animation asks of the actor slots. Null members answer as if no slot existed: the command ends
/// at once.
struct ScriptedSlotHooks {
    std::optional<ScriptedSlotView> (*actorSlotGet)(uint8_t slot) = nullptr;
    /// The entry of the slot's animation set, resolved for the person (null: the entry as the slot keeps it).
    std::optional<ScriptedSlotEntry> (*entry)(uint8_t slot, uint8_t entry, const FieldEntity* person) = nullptr;
    /// Whether one of the slot's entries carries that prop.
    bool (*actorSlotFindProp)(uint8_t slot, uint32_t prop) = nullptr;
    void (*setFlags)(uint8_t slot, uint32_t flags) = nullptr;
    /// The person cast for the entry; null when none.
    FieldEntity* (*actor)(uint8_t slot, uint8_t entry) = nullptr;
    /// The slot's per-actor holding flag and the prop that it keeps for the actor (a ball's index + 1, or a prop
    /// number + 1; 0 for none).
    uint32_t (*holding)(uint8_t slot, uint8_t entry) = nullptr;
    void (*setHolding)(uint8_t slot, uint8_t entry, uint32_t flag) = nullptr;
    uint32_t (*keptProp)(uint8_t slot, uint8_t entry) = nullptr;
    void (*keepProp)(uint8_t slot, uint8_t entry, uint32_t prop) = nullptr;
    /// Starts the entry's clip of the slot's scene on the person's track list as his scene animation; false when
    /// the slot, the entry or its clip is missing or no track is free.
    bool (*trackStart)(uint8_t slot, uint8_t entry, FieldEntity& person, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks) = nullptr;
};
void ScriptedAnimSetSlotHooks(const ScriptedSlotHooks& hooks);

uint8_t FaceStart(AssignEntity& entity);
uint8_t FaceUpdate(AssignEntity& entity);
uint8_t ScriptedAnimStart(AssignEntity& entity);
uint8_t ScriptedAnimUpdate(AssignEntity& entity);
uint8_t ScriptedAnimInterrupt(AssignEntity& entity);
/// The person's scene animation (animation 10) is queued: the clip of the slot and entry that his scripted
/// animation plays starts on that track list. False when he plays none or it cannot start.
bool ScriptedAnimTrackStart(FieldEntity& person, anim::AnimTrackList& list, std::span<anim::AnimTrack> tracks);
/// The elapsed time and duration of the person's scripted animation; false when it plays none.
bool ScriptedAnimProgress(FieldEntity& entity, float& elapsed, float& duration);
/// The hold byte of a player on 50 or a staff character on 3, else 0.
[[nodiscard]] uint8_t ScriptedAnimHeld(FieldEntity& entity);
/// The prop step of a scripted animation at that many whole ticks: the prop in the person's hand follows it, and
/// one that leaves his hand is placed or, a ball, handed to the next actor.
void ScriptedAnimProps(FieldEntity& entity, int32_t ticks);

}  // namespace match
