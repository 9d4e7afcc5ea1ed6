// The minimal animation record of a simple character (a figure of the scene that plays clips but has no rules of
// its own): a model, a track list of the people's animation set, its tracks and four layers. Each advance moves the
// layers and tracks on and poses the model's bones from them; the model is what the scene draws, so the record only
// writes it. Animation events of a simple record concern nobody and are consumed.
#pragma once

#include "anim/layers.h"
#include "anim/pose.h"
#include "anim/skeleton.h"
#include "anim/tracks.h"
#include "core/math/matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace match {

inline constexpr uint16_t kSimpleAnimTrackCapacity = 8;
/// The animation set of simple characters (the track-list header's third value).
inline constexpr uint16_t kSimpleAnimSet = 1;

/// What a simple record poses: the skeleton its bones follow and the bone matrices the scene draws it with, in the
/// model's own frame.
struct SimpleAnimModel {
    const anim::Skeleton* skeleton = nullptr;
    std::vector<core::Mat4> bones;
};

struct SimpleAnimRecord {
    SimpleAnimModel* model = nullptr;
    anim::AnimTrackList trackList;
    std::array<anim::AnimTrack, kSimpleAnimTrackCapacity> tracks{};
    anim::AnimLayers layers;
    anim::BoneLocalsKept kept;

    [[nodiscard]] anim::AnimTracks Tracks() { return std::span(tracks).first(trackList.count); }
};

/// Binds the model and makes the track list (the track count at most the capacity), with every track and layer
/// reset.
void SimpleAnimInit(SimpleAnimRecord& record, SimpleAnimModel* model, uint16_t trackCount);
/// Moves the layers and tracks on by that many ticks, then poses the model's bones from the tracks; a model without
/// a skeleton, or a record with no playing track, leaves the bones as they were.
void SimpleAnimAdvance(SimpleAnimRecord& record, float dt);

}  // namespace match
