// Scene selection and casting for the actor scenes of a match: which scene rows fit a person's moment (the 24
// condition values of the play and the role tests of the people in it), which row plays, who is cast in its roles,
// the ball-carrier's scene, and the end of a person's scene step. A short history keeps scenes from repeating and
// people from being cast twice in one play: one key a person (players 0..21 by side and index, staff characters
// 22..53, officials 54..58) that says he was tried without success (1) or cast (2).
//
// Scenes are the post-play celebrations and reactions; what starts, steps and releases their actor slots lives
// above the match and is reached through hooks that the shell binds. Without them, or without the scene event
// table, nothing starts and every person tried is marked tried. Row choices draw from the rules' stream, so the
// table and the hooks are the same watched or headless.
#pragma once

#include "match/assign/crew/scene_events.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace anim {
struct AnimScript;
}

namespace match {

struct FieldEntity;
struct FieldPlayer;

inline constexpr int32_t kSceneRowsMax = 20;
inline constexpr size_t kSceneKeys = 59;
inline constexpr uint8_t kSceneKeyTried = 1;
inline constexpr uint8_t kSceneKeyCast = 2;
inline constexpr size_t kSceneCandidatesMax = 24;
inline constexpr uint8_t kNoSceneSlot = 255;

/// Scene flag bits: 0 the play's condition values are computed, 1 no new scenes.
inline constexpr uint32_t kSceneConditionsComputed = 0x1;
inline constexpr uint32_t kSceneNoNewScenes = 0x2;

/// Request flags of a scene that the match asks for (the actor slots' own).
enum SceneRequestFlag : uint32_t {
    kSceneWideCasting = 0x1,
    kSceneMirrored = 0x2,  ///< the members' timed prop keys inverted: the scene played the other way round
    kSceneMovesMembers = 0x4,
    kSceneEndBeforeStart = 0x20,
    kSceneBallCarrier = 0x40,
    kSceneNotReady = 0x100,
    kSceneCelebrationFlag = 0x200,
    kSceneInjuredCast = 0x800,
    kScenePreferredRow = 0x2000,
};

/// One role of a scene as the actor slots hold it: its role code, its offsets from the lead and whether it holds
/// the scene's ball.
struct SceneEntryView {
    uint32_t role = 0;
    float offsetY = 0;
    float offsetZ = 0;
    bool ball = false;
    bool oppositeSide = false;  ///< entry 0's: the ball in the other arm
};

/// What the match asks an actor slot to play. Members are entity handles, 0 for a place still to be cast.
struct SceneRequest {
    int32_t scene = -1;
    uint8_t resourceRow = 255;
    uint32_t flags = 0;
    uint8_t situation = 0;
    uint8_t situation2 = 0;
    uint8_t castingGroup = 6;
    uint32_t partnerRole = 0;
    int16_t clipGroup = -1;
    int16_t clipIndex = -1;
    std::array<uint32_t, kSceneCandidatesMax> members{};
    /// The actor slot that plays the request once it is started; kNoSceneSlot before.
    uint8_t slot = kNoSceneSlot;
    /// The caller's values for the scene's own presentation; the slots keep the third.
    std::array<int32_t, 3> options{};
};

/// Where an actor's scene stands: a field point and a heading (a 24-bit angle).
struct SceneOrigin {
    float x = 0;
    float y = 0;
    int32_t heading = 0;
};

/// What a slot that plays a scene reports.
struct SceneSlotView {
    bool inUse = false;
    int32_t scene = -1;
    uint8_t resourceRow = 255;
    uint32_t lead = 0;
    uint8_t state = 0;  ///< the sequencer's state; 9 plays
    bool bankReady = false;
    uint32_t animSpan = 0;  ///< frames
    uint32_t flags = 0;
};

/// What scene selection asks of the actor slots above the match. The shell binds them; null members start nothing.
struct SceneHooks {
    void (*actorSlotRelease)(uint8_t slot) = nullptr;
    /// Casts the request's empty places and starts it in a slot of the pooled arena; kNoSceneSlot for none.
    uint8_t (*actorSlotStartPooled)(const SceneRequest& request) = nullptr;
    /// Starts the request in a slot with its animation read into the caller's buffer; kNoSceneSlot for none.
    uint8_t (*actorSlotStartInBuffer)(const SceneRequest& request, std::span<std::byte> buffer) = nullptr;
    /// Hands a person (an entity handle) to the slot's next empty place, and stands the slot's scene at a spot.
    void (*actorSlotHand)(uint8_t slot, uint32_t person) = nullptr;
    void (*actorSlotPlace)(uint8_t slot, const SceneOrigin& origin) = nullptr;
    /// One step of the slot's sequencer; false once its scene is over.
    bool (*actorSlotStep)(uint8_t slot) = nullptr;
    SceneSlotView (*actorSlotView)(uint8_t slot) = nullptr;
    void (*actorSlotSetFlags)(uint8_t slot, uint32_t flags) = nullptr;
    /// The roles of a scene of an actor-resource row; empty for a scene the row does not have.
    std::span<const SceneEntryView> (*sceneEntries)(int32_t scene, uint8_t resourceRow) = nullptr;
    /// The allocations that the scenes' arena holds.
    uint32_t (*arenaAllocations)() = nullptr;
    /// Whether the pooled arena has room for the largest scene and a slot is free.
    bool (*poolHasRoom)() = nullptr;
    /// Releases every slot in use.
    void (*actorSlotsReleaseAll)() = nullptr;
    /// Counts a use of an actor-resource row, loading its scene file on the first; false when it cannot be loaded.
    bool (*actorResourceLoad)(uint8_t row) = nullptr;
    /// Uncounts a use of the row; the last one releases its scene file.
    void (*actorResourceRelease)(uint8_t row) = nullptr;
    /// Whether the person (an entity handle) is cast in a slot in use other than that one.
    bool (*castInOtherSlot)(uint32_t person, uint8_t slot) = nullptr;
    /// Whether the person (an entity handle) is cast in a slot in use whose scene has an entry with that prop.
    bool (*castWithProp)(uint32_t person, uint32_t prop) = nullptr;
};
void SetSceneHooks(const SceneHooks& hooks);
/// Whether the person is cast in a scene that runs and whose animation set has an entry with the prop (a
/// four-character code, 'BALL' the ball), whichever part he plays in it; false while no scenes are bound.
[[nodiscard]] bool PersonCastWithProp(const FieldEntity& person, uint32_t prop);

/// Registers the 'scen' block, which holds what the scenes of a match change as it runs: the flags, the history and
/// the keys, the play's condition values, the ball-carrier scene and the recent rings. Without it (the front end and
/// the office) they are kept outside any block. False when the group has no room.
[[nodiscard]] bool SceneBlockRegister();
/// The recent rings of the scene block.
[[nodiscard]] SceneRecentRings& SceneRecent();

/// The actor slots as the match's commands reach them, through the hooks; unbound, no slot is in use, so a step
/// answers that the scene is over and a release does nothing.
[[nodiscard]] bool ActorSlotBankReady(uint8_t slot);
/// One step of the slot's sequencer; false once its scene is over.
[[nodiscard]] bool ActorSlotStep(uint8_t slot);
/// Whether a pooled scene of any size could start now. Unbound, nothing could ever be waited for, so there is room
/// and the start that follows finds no slot.
[[nodiscard]] bool ActorPoolHasRoom();
/// Starts an injured player's scene in a pooled slot from his injury type's animation list and second value.
/// A scene request names a scene of an actor-resource row, and nothing maps an animation list and its second value
/// onto one, so no scene is started: kNoSceneSlot, and the injured player's command ends without one.
[[nodiscard]] uint8_t ActorSlotStartInjury(const FieldPlayer& player, uint16_t animationList, uint16_t second);
void ActorSlotRelease(uint8_t slot);
void ActorSlotsReleaseAll();
/// A presentation actor started in a slot, its animation read into the caller's buffer (one of the actor buffers of
/// the pre-game); kNoSceneSlot when no slots are bound, the row is not loaded or no slot is free.
[[nodiscard]] uint8_t ActorSlotStartInBuffer(const SceneRequest& request, std::span<std::byte> buffer);
/// Hands a person to a slot in use, and stands its scene at a spot; nothing for kNoSceneSlot or unbound slots.
void ActorSlotHand(uint8_t slot, const FieldEntity& person);
void ActorSlotPlace(uint8_t slot, const SceneOrigin& origin);
/// Whether the slot's sequencer holds its scene's last frame, and the frames its lead's animation spans; false and
/// 0 for a free slot.
[[nodiscard]] bool ActorSlotHolding(uint8_t slot);
[[nodiscard]] uint32_t ActorSlotAnimSpan(uint8_t slot);
/// Holds an actor-resource row for scenes to come (one use); false, with nothing held, when the row cannot be loaded
/// or no actor slots are bound.
[[nodiscard]] bool ActorResourceLoad(uint8_t row);
/// Gives back one use of the row taken with ActorResourceLoad.
void ActorResourceRelease(uint8_t row);

/// The value of condition n (0..23) for the moment of the play: during live play from the running play, otherwise
/// from the last play's result.
[[nodiscard]] int32_t SceneConditionValue(int32_t n);
/// All 24; `constantsOnly` keeps the values that stand for a whole play (2, 3, 6, 8, 9, 13, 15 to 17, 20).
void SceneConditionsCompute(SceneConditions& values, bool keepConstants);

/// The role code of a row's partner index or of a numbered role.
[[nodiscard]] uint32_t SceneRoleCode(int32_t index);
/// Whether the entity can take the role, measured from the reference (0 for none).
[[nodiscard]] bool RoleTest(const FieldEntity& entity, uint32_t code, const FieldEntity* reference);
[[nodiscard]] bool RoleTestPlayer(uint32_t code, const FieldEntity* reference, const FieldPlayer& candidate);
[[nodiscard]] bool RoleTestStaff(const FieldEntity& character, const FieldEntity* reference, uint32_t code);
[[nodiscard]] bool RoleTestOfficial(FieldEntity& official, uint32_t code);

/// Fills up to 20 rows that fit the entity's moment; their count. With `current` among the rows found first, it
/// alone is kept.
int32_t SceneChooseRows(const SceneConditions& conditions, std::array<int32_t, kSceneRowsMax>& rows,
                        FieldEntity& entity, int32_t current);
/// The group list that the entity's animation or pose gives.
[[nodiscard]] int32_t SceneGroupListOf(const FieldEntity& entity);
/// The same for the entity playing a clip of that script (null for none): the pose its script sets maps to a list,
/// a clip that only raises its end leaves the list to his speed, and a clip with neither to his pose state.
[[nodiscard]] int32_t SceneGroupListOfClip(const FieldEntity& entity, const anim::AnimScript* script);
/// A row's tests beyond its conditions: the nearby people in live play, a scene already playing in a slot (not when a
/// single row is tested), the recent ring.
[[nodiscard]] bool SceneRowFilter(FieldEntity& entity, int32_t row, bool singleRow = false);
[[nodiscard]] bool SceneNearbyCheck(FieldEntity& entity, int32_t row);
/// One of the rows: a preferred one, else mostly one of kind 0, else any; -1 for none.
[[nodiscard]] int32_t ScenePickRow(const std::array<int32_t, kSceneRowsMax>& rows, int32_t count);
[[nodiscard]] bool SceneRowStillMatches(const SceneConditions& conditions, int32_t row, FieldEntity& lead);

/// The people who pass both codes (0 passes everyone): players side 0 then 1 by index, staff, then officials; at
/// most 24.
int32_t ActorCastCandidates(const FieldEntity* reference, std::array<uint32_t, kSceneCandidatesMax>& list,
                            uint32_t code, uint32_t code2);
/// Casts the lead (when member 0 is empty) and every other place of the scene's entries around him.
bool ActorSlotCastLead(SceneRequest& request, uint32_t code);
bool ActorSlotCastMembers(SceneRequest& request, std::span<const SceneEntryView> entries, const FieldEntity& lead,
                          float radius);
/// Replaces an official member whom another slot's scene holds, or who cannot take the scene command, by the first
/// of the officials who is free and can; false when none can.
bool ActorSlotSwapOfficials(SceneRequest& request);
/// An injured player of this play among the members of a match scene: flag 0x800, and false.
[[nodiscard]] bool ActorSlotInjuryCheck(SceneRequest& request);
/// False when a member whose role holds the ball at the start does not hold one.
[[nodiscard]] bool ActorSlotBallCheck(const SceneRequest& request, std::span<const SceneEntryView> entries);
/// Members drop a ball the scene has no place for; with a ball place each member's carrying arm is set.
void ActorSlotHandOffBall(const SceneRequest& request, std::span<const SceneEntryView> entries);

/// Whether the entity may be tried for a scene now.
[[nodiscard]] bool SceneEntityEligible(FieldEntity& entity);
/// Tries a scene for the entity; true when one started.
bool SceneTryEntity(FieldEntity& entity, bool celebration);
/// Per frame from the match flow: the next candidate is tried, and the running scenes are stepped.
void SceneUpdate();
void CarrierSceneUpdate();
void CarrierScenePlayEnd();
/// Clears the ball-carrier scene choice.
void CarrierSceneClear();
/// A scene key's value (1 tried, 2 cast), by SceneIndexOf; 0 for an index outside the keys.
[[nodiscard]] uint8_t SceneKeyOf(int32_t sceneIndex);
/// The number of scenes of the match that hold a slot.
[[nodiscard]] int32_t ScenesActive();
/// Whether the player is on his scene command.
[[nodiscard]] bool PlayerInScene(const FieldPlayer& player);

/// Starts an official's signal scene of the officials' row (kSignalSceneRow) in a pooled slot, with him as its only
/// member, mirrored or not; the slot, or kNoSceneSlot when none could be had.
[[nodiscard]] uint8_t SignalSceneStart(int32_t scene, const FieldEntity& official, bool mirrored);

/// The scenes that the history holds are over: their slots are released and their entries cleared.
void SceneHistoryRelease();

/// Ends the entity's scene step; with keep he holds (flag bit 27) until his get-up.
void SceneEntityEnd(FieldEntity& entity, bool keep);
/// The celebration class of the scene the player leads, and its ball flag; 0 when none.
[[nodiscard]] uint8_t SceneCelebrationClass(FieldEntity& player, uint8_t& ballFlag);
/// Whether a scene worth the celebration's replay has run.
[[nodiscard]] bool SceneCelebrationWorth();
void SceneFlagsSet(uint32_t bits);
void SceneFlagsClear(uint32_t bits);
[[nodiscard]] uint32_t SceneFlags();

/// The scenes that run: one entry per actor slot that plays a scene led by an on-field person.
inline constexpr size_t kSceneHistorySlots = 16;
enum SceneHistoryFlag : uint16_t {
    kSceneHeldForGetUp = 0x100,  ///< not ready until the lead's scene step is ended with keep
    kSceneCelebration = 0x200,
};
struct SceneHistoryEntry {
    uint8_t active = 0;
    uint8_t slot = 0;
    uint32_t lead = 0;  ///< entity handle
    int32_t scene = 0;
    int32_t row = 0;  ///< the actor-resource row
    uint8_t situation = 0;
    uint8_t hasBall = 0;
    uint8_t carrierScene = 0;
    uint8_t preferredRow = 0;
    uint8_t slotState = 0;
    uint16_t flags = 0;
    uint32_t animSpan = 0;  ///< frames
};
/// The history of scenes; an entry is taken when a scene begins.
[[nodiscard]] std::array<SceneHistoryEntry, kSceneHistorySlots>& SceneHistory();
/// Notes the slot's scene in the history and marks every member cast.
void SceneHistoryRecord(uint8_t slot, const SceneRequest& request, bool carrierScene);
/// Forgets the history, the keys, the play's condition values, the bar on new scenes and the ball-carrier scene.
void SceneHistoryReset();
/// The celebration class of a scene's situation code.
[[nodiscard]] uint8_t CelebrationClassOfSituation(uint8_t situation);

}  // namespace match
