// Animation tracks: the playing channels of one character. A track plays one bank entry (an event script and its key
// frames) with a cursor, faded by a weight ramp, on behalf of one layer animation (its anim id). A character owns a
// fixed array of tracks under a list header; the animation handlers start tracks, the layers stop them, and the pose
// blend reads them every frame.
#pragma once

#include "anim/ramp.h"
#include "anim/script.h"

#include <array>
#include <cstdint>
#include <span>

namespace anim {

enum class TrackState : uint8_t { Free = 0, Ended = 1, Active = 2 };

/// Track flag bits, from byte 2 of the script the track starts on.
enum TrackFlag : uint8_t {
    kTrackMirrored = 0x01,    ///< its key frames play mirrored, left for right; the game calls this enabling the track
    kTrackRootYawOut = 0x02,  ///< the root rotation is taken out as root motion
    kTrackRootShiftOut = 0x04,  ///< the root translation is taken out as root motion
    kTrackAnchorA = 0x10,
    kTrackAnchorB = 0x20,
};

/// Ids with this bit are placeholders or fading copies, which run no handler.
inline constexpr uint16_t kAnimIdCopyBit = 0x8000;
inline constexpr uint16_t kPlaceholderAnim = 0xFFFF;
inline constexpr uint8_t kNoBankSlot = 0xFF;
inline constexpr int32_t kYawScaleOne = 0x1000000;  ///< 1.0 in 8.24 fixed point
inline constexpr uint16_t kNoTrack = 0xFFFF;
/// Below this a fading weight counts as gone.
inline constexpr float kWeightEpsilon = 1.1920929e-7f;

/// Which of its set's handler tables a track list's layers call: the main one, the head and upper-body one, or the
/// head's look slots.
enum class HandlerTable : uint16_t { Main = 0, SecondLayer = 1, Look = 2 };

struct AnimTrackList {
    int16_t kindSelector = 0;  ///< non-zero: tracks get kind 4, else kind 1
    uint16_t set = 0;          ///< the character's animation set
    uint16_t count = 0;
    HandlerTable handlers = HandlerTable::Main;
    int32_t heading = 0;  ///< the owner's heading as a binary angle, given to every track started
};

struct AnimTrack {
    uint8_t kind = 1;
    TrackState state = TrackState::Free;
    int16_t entry = 0;
    uint16_t bankNumber = 0;
    uint8_t bankSlot = kNoBankSlot;
    uint8_t flags = 0;
    uint16_t animId = 0;
    int16_t row = -1;
    int32_t heading = 0;
    std::array<int32_t, 3> rootAngles{};  ///< the blended root orientation, binary angles
    int32_t rootYawBase = 0;
    int32_t yawScale = kYawScaleOne;
    std::array<float, 2> rootPosition{};  ///< the translation channel's accumulators
    float positionScale = 1.0f;
    AnimRamp ramp;
    float delay = 0;  ///< ticks before the track advances
    AnimCursor cursor;
};

using AnimTracks = std::span<AnimTrack>;

void AnimTrackListSet(AnimTrackList& list, int16_t kindSelector, uint16_t set, uint16_t count);
void AnimTrackListInit(const AnimTrackList& list, AnimTracks tracks);
/// A free track, else an ended one, else the weakest placeholder; -1 when every track is needed.
int32_t AnimTrackTake(const AnimTrackList& list, AnimTracks tracks);
/// The index, or -1 when no track or no bank entry is there. A script that ends at once leaves the track free.
int32_t AnimTrackStartAt(const AnimTrackList& list, AnimTracks tracks, uint8_t slot, int16_t entry, float weight,
                         uint16_t animId, void* owner, int32_t eventCode);
int32_t AnimTrackStart(const AnimTrackList& list, AnimTracks tracks, uint8_t slot, int16_t entry, float weight,
                       uint16_t animId, void* owner);
int32_t AnimTrackClone(const AnimTrackList& list, AnimTracks tracks, uint32_t source);
/// A copy whose cursor reads the script of the source's bank entry again.
void AnimTrackCopy(AnimTrack& destination, const AnimTrack& source);
/// Plays another entry in an active track, keeping its phase and its total duration.
void AnimTrackSwitch(const AnimTrackList& list, AnimTracks tracks, uint32_t index, uint8_t slot, int16_t entry,
                     uint16_t animId, void* owner);
void AnimTracksAdvance(const AnimTrackList& list, AnimTracks tracks, float ticks, void* owner);
/// 1 when the script ended.
int AnimTrackAdvanceCursor(AnimTrack& track, float ticks, void* owner);
void AnimTrackRestartScript(AnimTrack& track, const AnimScript* script, void* owner);
/// Moves every active track of the id that fraction (0 to 1) of its length on, as if it had played so long; a track
/// whose script ends on the way is ended.
void AnimTracksSkipInto(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, float fraction, void* owner);
void AnimTrackFree(const AnimTrackList& list, AnimTracks tracks, uint32_t index);
void AnimTracksFreeAnim(const AnimTrackList& list, AnimTracks tracks, uint16_t animId);
[[nodiscard]] uint32_t AnimTrackCount(const AnimTrackList& list, AnimTracks tracks, uint16_t animId);
/// The n-th active track of that id, kNoTrack when there is none.
[[nodiscard]] uint16_t AnimTrackFind(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, uint32_t n);
/// The active track of that id with the largest weight above 0; -1 when none.
[[nodiscard]] int32_t AnimTrackStrongest(uint16_t animId, AnimTracks tracks, const AnimTrackList& list);
void AnimTracksSetDelay(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, float ticks);
/// The bank row of the id in the bank of the first track that plays for it; -1 when none.
[[nodiscard]] int32_t AnimTrackRowOf(const AnimTrackList& list, AnimTracks tracks, uint16_t animId);
[[nodiscard]] int32_t AnimTrackRowIn(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, uint16_t otherId);
void AnimTrackSetRamp(AnimTrack& track, float value, float target, int32_t kind, const void* payload);
[[nodiscard]] bool AnimTrackIsEnabled(const AnimTrack& track);
/// Mirrors the track or not; a real change also swaps the anchor bit in use for the other one.
void AnimTrackSetEnabled(AnimTrack& track, bool on);

}  // namespace anim
