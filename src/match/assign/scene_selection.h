// Scene selection and casting for the actor scenes of a match: which scene rows fit a person's moment, which row
// plays, who is cast in its roles, the ball-carrier's scene, and the end of a person's scene step. Scenes are what the
// post-play celebrations and signals are made of; their rules read the match but never change its result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

inline constexpr int32_t kSceneRowsMax = 20;

/// Fills up to 20 rows that fit the entity's moment; their count.
int32_t SceneChooseRows(const void* conditions, std::array<int32_t, 20>& rows, FieldEntity& entity, int32_t current);
[[nodiscard]] bool SceneRowFilter(int32_t row);
[[nodiscard]] bool SceneNearbyCheck(int32_t row);
/// One row of the candidates, preferred ones first; -1 for none.
[[nodiscard]] int32_t ScenePickRow(const std::array<int32_t, 20>& rows, int32_t count);
[[nodiscard]] bool SceneRowStillMatches(const void* conditions, int32_t row, const void* members);
void ActorCastCandidates(uint32_t reference, std::array<uint32_t, 40>& list, int32_t& count, int32_t code,
                         int32_t code2);
bool ActorSlotCastLead(const void* request, int32_t code);
bool ActorSlotSwapOfficials(uint8_t slot);
/// Per frame from the match flow.
void SceneUpdate();
void CarrierSceneUpdate();
void CarrierScenePlayEnd();
/// Clears the ball-carrier scene choice.
void CarrierSceneClear();
/// Ends the entity's scene step; with keep he holds (flag bit 27) until his get-up.
void SceneEntityEnd(FieldEntity& entity, bool keep);
/// The celebration class of the scene the player leads, and its ball flag; 0 when none.
[[nodiscard]] uint8_t SceneCelebrationClass(FieldEntity& player, uint8_t& ballFlag);
/// Whether a scene worth the celebration's replay has run.
[[nodiscard]] bool SceneCelebrationWorth();
/// Scene flag bits: 0 the play's condition values are computed, 1 no new scenes.
void SceneFlagsSet(uint32_t bits);
void SceneFlagsClear(uint32_t bits);
[[nodiscard]] uint32_t SceneFlags();

/// The scenes that run: one entry per actor slot that plays a scene led by an on-field person.
inline constexpr size_t kSceneHistorySlots = 8;
enum SceneHistoryFlag : uint16_t {
    kSceneHeldForGetUp = 0x100,  ///< not ready until the lead's scene step is ended with keep
    kSceneCelebration = 0x200,
};
struct SceneHistoryEntry {
    uint8_t active = 0;
    uint8_t slot = 0;
    uint32_t lead = 0;  ///< entity handle
    int32_t scene = 0;
    int32_t row = 0;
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
void SceneHistoryReset();
/// The celebration class of a scene's situation code.
[[nodiscard]] uint8_t CelebrationClassOfSituation(uint8_t situation);

/// What scene selection asks of the actor slots above the match: the release of a slot. The shell binds it.
struct SceneHooks {
    void (*actorSlotRelease)(uint8_t slot) = nullptr;
};
void SetSceneHooks(const SceneHooks& hooks);

}  // namespace match
