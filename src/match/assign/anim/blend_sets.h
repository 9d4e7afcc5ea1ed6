// Speed-indexed blend sets of running animations: a blend list is the entries {animation, rate, speed} of one kind
// that a variant carries, sorted by speed. For a speed v the pair of entries that brackets it plays together, each
// weighted by how near v lies to its speed, at the playback factor between their rates. A new bracket or a new list
// starts its pair while the old pair fades out.
#pragma once

#include "anim/clip_data.h"
#include "anim/tracks.h"

#include <cstdint>
#include <vector>

namespace match {

struct FieldEntity;

inline constexpr uint8_t kNoBlendTrack = 255;
/// Cross-fades of a new pair take this many frames unless the caller says otherwise.
inline constexpr uint8_t kBlendFadeFrames = 8;

struct BlendPair {
    uint8_t first = kNoBlendTrack;
    uint8_t second = kNoBlendTrack;
    uint8_t oldFirst = kNoBlendTrack;
    uint8_t oldSecond = kNoBlendTrack;
    int16_t bracket = -1;
    uint16_t slot = 0;   ///< the variant that carries the list
    uint16_t entry = 0;  ///< its bank entry
    uint8_t kind = 1;    ///< the list's kind among the variant's lists
    uint8_t fadeLength = kBlendFadeFrames;
    uint8_t fadeLeft = 0;
    uint8_t mirrored = 0;
    uint8_t planted = 0;  ///< one foot stood planted: the next factor update is scaled by kPlantedPlayback
    float weight = 1.0f;  ///< the set's weight W
    float factor = 1.0f;  ///< the pair's playback factor
};

struct BlendSetWork {
    BlendPair pair;
    uint8_t keyClass = 0;
    uint16_t setSlot = 0;
    uint16_t setEntry = 0;
};

/// The list of that kind of the variant, sorted by speed; a variant with no list of kinds 2 or 3 gives its kind-1 list.
/// It is worked out once from the variant's record and holds until the records are decoded again.
[[nodiscard]] const std::vector<anim::ClipBlendEntry>& BlendListOf(uint16_t slot, uint16_t entry, uint8_t kind);
/// The bracket of a speed in a list: the last entry whose speed is not above it, at most count - 2 and at least 0.
[[nodiscard]] int16_t BlendBracket(const std::vector<anim::ClipBlendEntry>& list, float speed);
/// The blend share t of the upper entry of the bracket for the speed (1 when the two speeds are equal).
[[nodiscard]] float BlendShare(const std::vector<anim::ClipBlendEntry>& list, int16_t bracket, float speed);

/// Chooses the bracket of the list for the speed again and starts its pair when it changed (or when `restart`), the
/// old pair left to fade out.
void BlendPairChoose(BlendPair& pair, FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks,
                     uint16_t animId, float speed, bool restart);
/// Moves the weights and playback factor of the pair of the current bracket one frame on for the speed; the speed may
/// be signed by another rule than the one the bracket was chosen with.
void BlendPairStep(BlendPair& pair, const anim::AnimTrackList& list, anim::AnimTracks tracks, float speed);
/// BlendPairChoose then BlendPairStep with the same speed.
void BlendPairUpdate(BlendPair& pair, FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks,
                     uint16_t animId, float speed, bool restart);
/// A run that sets off with one foot planted has the playback factor of its first update (the share of the clip's own
/// key length each key takes) scaled by this: its first keys come quicker, so that the planted foot is lifted into the
/// stride without a pause. The updates of the frames after the start set the factor by the speed alone.
inline constexpr float kPlantedPlayback = 0.6f;
/// Whether one foot of the person stands planted: his "lankle" and "rankle" bones lie at clearly different heights
/// in his pose. Marks the pair planted, or not, accordingly; a person whose pose is not known never plants.
bool FootPlant(BlendPair& pair, const FieldEntity& person);
/// What waits while a blend set's cross-fade runs: a new set only, or a new bracket as well.
enum class FadeGate : uint8_t { Set, SetAndBracket };
/// The set and list of a blend animation chosen again this frame; a change cross-fades the new pair in.
void BlendSetUpdate(BlendSetWork& work, uint16_t slot, uint16_t entry, uint8_t kind, float weight, float speed,
                    FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId,
                    bool start, FadeGate gate);

}  // namespace match
