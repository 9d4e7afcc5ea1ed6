/*
 * Plays clips on a model that no person owns. SimpleAnimInit must run first, as it sizes the track
 * list and resets the state that SimpleAnimAdvance carries from call to call. Each advance moves
 * layers and tracks on, blends them into one pose and writes that pose into the model's bone
 * matrices.
 */
#include "match/world/people/simple_anim.h"

#include "anim/blend_list.h"

#include <algorithm>

namespace match {
namespace {

/// The track-list header's first value: 0 gives every track the plain kind.
constexpr int16_t kPlainTracks = 0;

// A track in any state but Free counts, not just an active one.
bool AnyPlaying(anim::AnimTracks tracks)
{
    return std::ranges::any_of(tracks, [](const anim::AnimTrack& t) { return t.state != anim::TrackState::Free; });
}

}  // namespace

void SimpleAnimInit(SimpleAnimRecord& record, SimpleAnimModel* model, uint16_t trackCount)
{
    record.model = model;
    // The count must be set before Tracks() is called, which spans that many entries of the fixed
    // array; a request for 12 gives 8.
    anim::AnimTrackListSet(record.trackList, kPlainTracks, kSimpleAnimSet,
                           std::min(trackCount, kSimpleAnimTrackCapacity));
    anim::AnimTrackListInit(record.trackList, record.Tracks());
    anim::AnimLayersInit(record.layers);
    record.kept = {};
}

void SimpleAnimAdvance(SimpleAnimRecord& record, float dt)
{
    // No person owns the record, so its clips' events are only stepped over.
    anim::AnimLayersAdvance(record.layers, record.trackList, record.Tracks(), nullptr, dt);
    anim::AnimTracksAdvance(record.trackList, record.Tracks(), dt, nullptr);
    SimpleAnimModel* model = record.model;
    // Tested after the advance, so time passes even with nothing to pose.
    if (model == nullptr || model->skeleton == nullptr || !AnyPlaying(record.Tracks()))
        return;
    anim::PoseBlendList& blend = anim::AnimBuildBlendList(record.trackList, record.Tracks(), record.layers);
    anim::PoseContext context;
    anim::PoseEvaluate(context, blend);
    const auto bones = static_cast<uint32_t>(model->skeleton->bones.size());
    model->bones.assign(bones, core::Mat4Identity());
    anim::BoneMatricesFromAnglesKept(model->bones, *model->skeleton, bones, context.pose.rotations,
                                     core::Mat4Identity(), record.kept);
}

}  // namespace match
