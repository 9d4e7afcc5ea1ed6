// The run cycle's variant choice: the run group and run set by role and situation, the variant's hands and blend
// lists, and its lean.
#pragma once

#include "match/assign/anim/blend_sets.h"

#include <array>
#include <cstdint>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct AnimLayers;
struct BlendSourceList;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// The per-person work of the run animation, kept in the payload of the layer that plays it: the playing pair of the
/// current list, the variant of the run group and set with its three lists (kinds 1, 2 and 3), the lean, the fade and
/// the frame counter.
struct RunCycleWork {
    BlendPair pair;
    uint16_t variantSlot = 0;
    uint16_t variantEntry = 0;
    uint8_t currentList = 1;
    uint8_t leanTrack = kNoBlendTrack;
    uint16_t leanEntry = 0;
    float leanWeight = 0;
    uint8_t fadeLength = 0;
    uint8_t fadeCountdown = 0;
    uint8_t group = 0;
    uint8_t set = 0;
    uint8_t frames = 0;
    uint8_t mirrored = 0;
};

[[nodiscard]] uint8_t RunGroupChoose(FieldEntity& person, int32_t offenseSide, uint8_t& runClass, bool notLive);
[[nodiscard]] uint8_t RunSetChoose(FieldEntity& person, uint8_t runClass, FieldEntity* holder, int32_t offenseSide,
                                   bool notLive);
void RunSetAfterPlay(bool notLive, uint8_t& group, uint8_t& set, FieldEntity& person, FieldEntity* holder);
[[nodiscard]] bool RunHurry(FieldEntity& person, FieldEntity* holder, int32_t offenseSide, bool notLive);
[[nodiscard]] bool EngagedWithinReach(FieldEntity& person, bool notLive);
[[nodiscard]] bool RunMirrorChoice(bool fallback, FieldEntity& person, int32_t draw);
/// Picks the variant of the work's group and set, sets the hands and makes the kind-1 list current; false when the
/// run animation has no variant of its first level.
bool RunVariantStart(const anim::BlendSourceList& variants, FieldEntity& person, RunCycleWork& work, bool mirrored);
bool RunSetUpdate(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person, FieldEntity* holder,
                  bool mirrored);
bool RunListSwitch(RunCycleWork& work, FieldEntity& person, uint8_t& fadeLength);
void RunLean(FieldEntity& person, RunCycleWork& work, const anim::AnimTrackList& list, anim::AnimTracks tracks);
[[nodiscard]] float PlayerFatigueValue(FieldPlayer& player);
/// The run cycle's start, its frame and its end, as its callback calls them.
void RunCycleStart(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person,
                   const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId);
void RunCycleFrame(const anim::BlendSourceList& variants, RunCycleWork& work, FieldEntity& person,
                   const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId);
void RunCycleEnd(FieldEntity& person);
/// The frame counter of the person's run cycle (up to 240); 0 when it is not the pending animation.
[[nodiscard]] int32_t RunCycleFrameCounter(FieldEntity& person);

}  // namespace match
