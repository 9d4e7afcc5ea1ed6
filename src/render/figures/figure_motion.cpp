#include "render/figures/figure_motion.h"

#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim/blend_list.h"
#include "anim/layers.h"
#include "anim/people_clips.h"
#include "anim/pose.h"
#include "anim/ramp.h"
#include "anim/script.h"
#include "anim/skeleton.h"
#include "anim/tracks.h"
#include "core/math/matrix.h"

#include <map>
#include <memory>

namespace render {
namespace {

constexpr size_t kTracksPerFigure = 2;
constexpr int16_t kPlainTracks = 0;
constexpr float kFullWeight = 1.0f;

/// One figure's clip: its tracks and layers and the pose they give.
struct Motion {
    uint16_t clip = 0;
    anim::AnimTrackList list;
    std::array<anim::AnimTrack, kTracksPerFigure> tracks{};
    anim::AnimLayers layers;
    anim::PoseContext context;
    bool playing = false;
};

struct MotionState {
    std::unique_ptr<anim::Skeleton> skeleton;
    std::map<uint32_t, std::unique_ptr<Motion>> motions;
};
MotionState m;

Motion& MotionOf(uint32_t record)
{
    std::unique_ptr<Motion>& slot = m.motions[record];
    if (slot == nullptr)
        slot = std::make_unique<Motion>();
    return *slot;
}

/// Starts the first source of the clip's row of the bank in that slot on a fresh track; false when there is none.
bool StartFrom(Motion& motion, uint32_t slot, int32_t row, uint16_t clip)
{
    const anim::AnimBank* bank = anim::AnimBankAt(slot);
    if (bank == nullptr || row < 0 || static_cast<size_t>(row) >= bank->rows.size() ||
        bank->rows[static_cast<size_t>(row)].sources.empty())
        return false;
    const uint16_t entry = bank->rows[static_cast<size_t>(row)].sources[0].entry;
    motion.tracks = {};
    anim::AnimTrackListSet(motion.list, kPlainTracks, anim::kPeopleSet, kTracksPerFigure);
    anim::AnimTrackListInit(motion.list, motion.tracks);
    anim::AnimLayersInit(motion.layers);
    motion.layers.layers[0] = {clip, anim::LayerState::Playing};
    (void)anim::RampSet(motion.layers.layers[0].ramp, kFullWeight, kFullWeight,
                        static_cast<int32_t>(anim::RampKind::Constant), nullptr);
    if (anim::AnimTrackStart(motion.list, motion.tracks, static_cast<uint8_t>(slot), static_cast<int16_t>(entry),
                             kFullWeight, clip, nullptr) < 0)
        return false;
    motion.clip = clip;
    motion.playing = true;
    return true;
}

/// Starts the clip of the people bank; false when the bank has none.
bool Start(Motion& motion, uint16_t clip)
{
    std::array<anim::AnimSourcePair, anim::kMaxSources> sources;
    if (anim::AnimCollectSources(sources, clip, anim::kPeopleSet) == 0 || sources[0].slot < 0 || sources[0].row < 0)
        return false;
    return StartFrom(motion, static_cast<uint32_t>(sources[0].slot), sources[0].row, clip);
}

}  // namespace

bool FigureMotionsStart(std::span<const std::byte> skeletonImage)
{
    FigureMotionsStop();
    m.skeleton = anim::SkelLoad(skeletonImage);
    return m.skeleton != nullptr;
}

void FigureMotionsStop()
{
    m = MotionState{};
}

bool FigureMotionsRunning()
{
    return m.skeleton != nullptr;
}

bool FigureMotionPlay(uint32_t record, uint16_t clip)
{
    Motion& motion = MotionOf(record);
    motion.playing = false;
    return Start(motion, clip);
}

bool FigureMotionPlayFrom(uint32_t record, uint32_t bankSlot, uint16_t clip)
{
    Motion& motion = MotionOf(record);
    motion.playing = false;
    const anim::AnimBank* bank = anim::AnimBankAt(bankSlot);
    return bank != nullptr && StartFrom(motion, bankSlot, anim::AnimBankRowOf(*bank, clip), clip);
}

void FigureMotionReset(uint32_t record)
{
    Motion& motion = MotionOf(record);
    motion.playing = false;
    (void)Start(motion, anim::kAnimIdle);
}

uint16_t FigureMotionClip(uint32_t record)
{
    const auto found = m.motions.find(record);
    return found == m.motions.end() || !found->second->playing ? 0 : found->second->clip;
}

namespace {

const anim::AnimCursor* PlayingCursor(uint32_t record)
{
    const auto found = m.motions.find(record);
    if (found == m.motions.end() || !found->second->playing)
        return nullptr;
    const anim::AnimCursor& cursor = found->second->tracks[0].cursor;
    return cursor.script == nullptr ? nullptr : &cursor;
}

}  // namespace

float FigureMotionLength(uint32_t record)
{
    const anim::AnimCursor* cursor = PlayingCursor(record);
    return cursor == nullptr ? 0.0f : anim::AnimScriptDuration(cursor->script);
}

uint32_t FigureMotionKeys(uint32_t record)
{
    const anim::AnimCursor* cursor = PlayingCursor(record);
    return cursor == nullptr ? 0 : anim::AnimScriptFrameCount(cursor->script);
}

void FigureMotionStep(uint32_t record, Character& character, float ticks)
{
    if (m.skeleton == nullptr)
        return;
    Motion& motion = MotionOf(record);
    if (!motion.playing && !Start(motion, anim::kAnimIdle))
        return;
    anim::AnimTracksAdvance(motion.list, motion.tracks, ticks, nullptr);
    anim::PoseBlendList& blend = anim::AnimBuildBlendList(motion.list, motion.tracks, motion.layers);
    anim::PoseEvaluate(motion.context, blend);
    // The clip's root carries the pelvis's height; its travel stays with the character's placement.
    core::Mat4 root = core::Mat4Identity();
    core::Mat4SetRow(root, core::kRowPosition, {0, motion.context.pose.root.y, 0});
    character.boneMatrices.resize(m.skeleton->bones.size() * 2);
    anim::BoneMatricesFromPose(character.boneMatrices, *m.skeleton, motion.context.pose, root);
}

}  // namespace render
