/*
 * Keeps the running scenes in one shared state object and answers questions about them by looking
 * up the entity that leads each one. SceneHistory hands out the live array, so entries written
 * through it are what the lookups here read. SceneCelebrationClass marks a lead's entry as held
 * for his get-up, and SceneEntityEnd later removes that mark and queues the get-up. The hooks must
 * be bound before a scene end can release its actor slot; while unbound, that release is skipped.
 */
#include "match/assign/scene_selection.h"

#include "match/assign/player_routines.h"
#include "match/flow/live_play.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

namespace match {
namespace {

/// Pose state 8: moving on after a get-up, when no get-up is queued.
constexpr uint8_t kPoseMovingOn = 8;
constexpr uint32_t kEntitySceneHold = 0x08000000;
constexpr uint8_t kSlotPlaying = 9;
constexpr uint32_t kShortSceneFrames = 20;
constexpr int32_t kCelebrationPostPlayFrames = 301;
constexpr int32_t kGetUpReplaceHead = 2;
constexpr int32_t kGetUpReplace = 1;

struct SceneState {
    uint32_t flags = 0;
    std::array<SceneHistoryEntry, kSceneHistorySlots> history{};
    uint32_t carrierScene = 0;  ///< entity handle of the carrier whose scene was chosen
    SceneHooks hooks;
};
SceneState s;

// Inactive entries are passed over even if their handle still matches, and the first active match
// wins. The pointer refers into the shared history, so changes through it persist.
SceneHistoryEntry* LedBy(const FieldEntity& entity)
{
    const EntityHandle handle = entity.Handle();
    for (SceneHistoryEntry& entry : s.history)
        if (entry.active != 0 && entry.lead == handle)
            return &entry;
    return nullptr;
}

}  // namespace

void SetSceneHooks(const SceneHooks& hooks)
{
    s.hooks = hooks;
}

void SceneFlagsSet(uint32_t bits)
{
    s.flags |= bits;
}

void SceneFlagsClear(uint32_t bits)
{
    s.flags &= ~bits;
}

uint32_t SceneFlags()
{
    return s.flags;
}

std::array<SceneHistoryEntry, kSceneHistorySlots>& SceneHistory()
{
    return s.history;
}

void SceneHistoryReset()
{
    // Entries are overwritten in place, so references from SceneHistory stay valid. Flags, carrier
    // scene and hooks are kept.
    s.history = {};
}

void CarrierSceneClear()
{
    s.carrierScene = kNoEntity;
}

uint8_t CelebrationClassOfSituation(uint8_t situation)
{
    constexpr std::array<uint8_t, 12> kClass = {8, 8, 8, 8, 9, 2, 3, 4, 5, 6, 7, 10};
    // Situation 4 gives class 9 and 11 gives 10; from 12 on the result is 0.
    return situation < kClass.size() ? kClass[situation] : 0;
}

uint8_t SceneCelebrationClass(FieldEntity& player, uint8_t& ballFlag)
{
    ballFlag = 0;
    SceneHistoryEntry* entry = LedBy(player);
    if (entry == nullptr)
        return 0;
    ballFlag = entry->hasBall;
    // Asking for the class therefore also changes the entry, until SceneEntityEnd clears the bit.
    entry->flags |= kSceneHeldForGetUp;
    return CelebrationClassOfSituation(entry->situation);
}

void SceneEntityEnd(FieldEntity& entity, bool keep)
{
    FieldPlayer* player = AsPlayer(&entity);
    SceneHistoryEntry* entry = LedBy(entity);
    if (entry == nullptr) {
        if (player != nullptr && entity.posture != kPoseMovingOn)
            QueueGetUp(*player, kGetUpReplaceHead);
        return;
    }
    entry->flags &= static_cast<uint16_t>(~kSceneHeldForGetUp);
    if (keep) {
        // A person already moving on needs neither the hold flag nor another get-up, but his entry
        // has lost its held mark by now.
        if (entity.posture == kPoseMovingOn)
            return;
        entity.flags |= kEntitySceneHold;
    } else if (s.hooks.actorSlotRelease != nullptr) {
        s.hooks.actorSlotRelease(entry->slot);
    }
    if (player != nullptr)
        QueueGetUp(*player, kGetUpReplace);
}

// The first active celebration that is not a short playing one decides the answer alone; later
// entries are not consulted. With no such entry the answer is true.
bool SceneCelebrationWorth()
{
    for (const SceneHistoryEntry& entry : s.history) {
        if (entry.active == 0 || (entry.flags & kSceneCelebration) == 0)
            continue;
        if (entry.slotState == kSlotPlaying && entry.animSpan < kShortSceneFrames)
            continue;
        return entry.carrierScene == 0 && entry.preferredRow == 0 && PostPlayElapsed() >= kCelebrationPostPlayFrames;
    }
    return true;
}

}  // namespace match
