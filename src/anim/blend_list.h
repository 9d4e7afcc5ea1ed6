// The pose blend list and root motion. Once a frame, after a character's layers and tracks have advanced, its tracks
// become a short list of weighted key frames, normalised so that the list blends front to back with one linear
// interpolation per entry. The same list gives the animation's root motion: the turn and the planar shift that the
// animations want to apply to the character's heading and position. The pose evaluation decodes the key frames and
// fills each entry's root values; it runs before the root-motion blends of the same frame.
#pragma once

#include "anim/bank_image.h"
#include "anim/layers.h"
#include "anim/tracks.h"

#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <span>

namespace anim {

struct PoseBlendEntry {
    float trackWeight = 0;  ///< the track's ramp value times its layer's
    float keyWeight = 0;    ///< after normalisation: this entry's interpolation factor
    uint8_t flags = 0;      ///< the track's flags
    uint8_t track = 0;
    std::array<int32_t, 3> rootAngles{};  ///< the key frame's root orientation, filled by the pose evaluation
    std::array<float, 2> rootPosition{};  ///< the key frame's planar root position (z, x), likewise
    uint16_t slot = 0;
    uint16_t key = 0;
    const ChannelLayout* layout = nullptr;  ///< null for a raw frame
    std::span<const std::byte> frame;
};

struct PoseBlendList {
    static constexpr uint16_t kCapacity = 24;
    uint16_t count = 0;
    std::array<PoseBlendEntry, kCapacity> entries{};
};

/// A track gives two entries, its next key and then its current key; delayed and free tracks give none.
[[nodiscard]] PoseBlendList& AnimBuildBlendList(const AnimTrackList& list, AnimTracks tracks, const AnimLayers& layers);
/// 1 when a track of the filtered animation (kPlaceholderAnim: any) contributed; only then is the yaw written.
int AnimBlendRootYaw(const AnimTrackList& list, AnimTracks tracks, const PoseBlendList& blend, int32_t& yaw,
                     uint16_t filter, bool includeOthers);
int AnimBlendRootShift(const AnimTrackList& list, AnimTracks tracks, const PoseBlendList& blend, core::Vec2T& shift,
                       uint16_t filter, bool includeOthers);
/// Three binary angles from current (0) to next (1): the short way round each, or through quaternions when the
/// triples lie far apart.
void AnimAngleBlend(const std::array<int32_t, 3>& next, const std::array<int32_t, 3>& current,
                    std::array<int32_t, 3>& out, float fraction);
/// 8.24 fixed point.
[[nodiscard]] int32_t AnimFixMul(int32_t a, int32_t b);
/// The layer's variant when the bank's key frames are per row, else kNoRow.
[[nodiscard]] uint16_t AnimEntryVariant(const AnimBank& bank, const AnimLayer& layer);
[[nodiscard]] const ChannelLayout* AnimEntryLayout(const AnimBank& bank, uint16_t row);
/// Half a turn for the list's heading and every used track's.
void AnimTracksTurnAround(AnimTrackList& list, AnimTracks tracks);

}  // namespace anim
