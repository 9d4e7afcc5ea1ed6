#include "render/figures/figure_motion.h"

#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim/blend_list.h"
#include "anim/layers.h"
#include "anim/people_clips.h"
#include "anim/pose.h"
#include "anim/script.h"
#include "anim/skeleton.h"
#include "anim/tracks.h"
#include "core/math/matrix.h"

#include <algorithm>
#include <map>
#include <memory>

namespace render {
namespace {

// One track for the clip playing and room for those still fading out behind it.
constexpr size_t kTracksPerFigure = anim::kLayerCount;
constexpr int16_t kPlainTracks = 0;
constexpr float kFullWeight = 1.0f;

/// One figure's animation: its layers, their tracks and the pose they give.
struct Motion {
    uint16_t clip = 0;
    anim::AnimTrackList list;
    std::array<anim::AnimTrack, kTracksPerFigure> tracks{};
    anim::AnimLayers layers;
    anim::PoseContext context;
    bool made = false;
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
    Motion& motion = *slot;
    if (!motion.made) {
        anim::AnimTrackListSet(motion.list, kPlainTracks, anim::kPeopleSet, kTracksPerFigure);
        anim::AnimTrackListInit(motion.list, motion.tracks);
        anim::AnimLayersInit(motion.layers);
        motion.made = true;
    }
    return motion;
}

MotionLayers LayersOf(Motion& motion)
{
    return {motion.list, motion.tracks, motion.layers};
}

bool ShowsAnything(const anim::AnimLayers& layers)
{
    return std::ranges::any_of(layers.layers,
                               [](const anim::AnimLayer& layer) { return layer.state != anim::LayerState::Empty; });
}

/// Plays the clip on the figure's layers, which fade the clip before it out as this one comes in. The set's handler
/// starts its track where the game registered one; otherwise, and for a scene's own bank, the first source of the
/// clip's row in the bank of that slot is started here. A figure that shows nothing yet takes the clip at once.
bool PlayOn(const MotionLayers& motion, uint16_t set, uint32_t slot, int32_t row, uint16_t clip, void* owner)
{
    const anim::AnimBank* bank = anim::AnimBankAt(slot);
    if (bank == nullptr || row < 0 || static_cast<size_t>(row) >= bank->rows.size() ||
        bank->rows[static_cast<size_t>(row)].sources.empty())
        return false;
    const uint16_t entry = bank->rows[static_cast<size_t>(row)].sources[0].entry;
    const bool fresh = !ShowsAnything(motion.layers);
    motion.list.set = set;
    (void)anim::AnimLayersPlay(motion.layers, motion.list, motion.tracks, clip, kFullWeight, owner);  // always 0
    if (anim::AnimTrackCount(motion.list, motion.tracks, clip) == 0 &&
        anim::AnimTrackStart(motion.list, motion.tracks, static_cast<uint8_t>(slot), static_cast<int16_t>(entry),
                             kFullWeight, clip, owner) < 0)
        return false;
    // A clip of another bank is let go at once rather than faded: a scene's own bank goes back as soon as its part
    // is over, and no track may play on from it.
    const bool oneBank = std::ranges::all_of(motion.tracks, [&](const anim::AnimTrack& track) {
        return track.state == anim::TrackState::Free || track.bankSlot == slot;
    });
    if (fresh || !oneBank)
        anim::AnimLayersStopAll(motion.layers, motion.list, motion.tracks, owner);
    return true;
}

/// Plays the clip of the people bank on the layers; false when the bank has none.
bool StartOn(const MotionLayers& motion, uint16_t clip, void* owner)
{
    std::array<anim::AnimSourcePair, anim::kMaxSources> sources;
    if (anim::AnimCollectSources(sources, clip, anim::kPeopleSet) == 0 || sources[0].slot < 0 || sources[0].row < 0)
        return false;
    return PlayOn(motion, anim::kPeopleSet, static_cast<uint32_t>(sources[0].slot), sources[0].row, clip, owner);
}

bool Play(Motion& motion, uint16_t set, uint32_t slot, int32_t row, uint16_t clip)
{
    if (!PlayOn(LayersOf(motion), set, slot, row, clip, nullptr))
        return false;
    motion.clip = clip;
    motion.playing = true;
    return true;
}

bool Start(Motion& motion, uint16_t clip)
{
    if (!StartOn(LayersOf(motion), clip, nullptr))
        return false;
    motion.clip = clip;
    motion.playing = true;
    return true;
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
    return bank != nullptr && Play(motion, bank->setKey, bankSlot, anim::AnimBankRowOf(*bank, clip), clip);
}

void FigureMotionReset(uint32_t record)
{
    Motion& motion = MotionOf(record);
    motion.playing = false;
    // Whatever played is let go at once, and the idle clip takes the whole weight from its first frame.
    if (Start(motion, anim::kAnimIdle))
        anim::AnimLayersStopAll(motion.layers, motion.list, motion.tracks, nullptr);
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
    // The clip's track while it plays; once a clip that plays once has ended, the freed track it played on.
    const Motion& motion = *found->second;
    const anim::AnimTrack* played = nullptr;
    for (const anim::AnimTrack& track : motion.tracks) {
        if (track.animId != motion.clip || track.cursor.script == nullptr)
            continue;
        // A freed track is read only while its bank still holds the script it played.
        const anim::AnimBank* bank = anim::AnimBankAt(track.bankSlot);
        if (bank == nullptr || anim::AnimBankScript(*bank, static_cast<uint16_t>(track.entry)) != track.cursor.script)
            continue;
        if (track.state == anim::TrackState::Active)
            return &track.cursor;
        played = &track;
    }
    return played != nullptr ? &played->cursor : nullptr;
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
    anim::AnimLayersAdvance(motion.layers, motion.list, motion.tracks, nullptr, ticks);
    anim::AnimTracksAdvance(motion.list, motion.tracks, ticks, nullptr);
    anim::PoseBlendList& blend = anim::AnimBuildBlendList(motion.list, motion.tracks, motion.layers);
    anim::PoseEvaluate(motion.context, blend);
    (void)FigureMotionPose(character, motion.context);  // without a skeleton the figure keeps the pose he has
}

bool FigureMotionPlayOn(const MotionLayers& motion, uint16_t clip, void* owner)
{
    return StartOn(motion, clip, owner);
}

bool FigureMotionPose(Character& character, const anim::PoseContext& context)
{
    if (m.skeleton == nullptr)
        return false;
    // The clip's root carries the pelvis's height; its travel stays with the character's placement.
    core::Mat4 root = core::Mat4Identity();
    core::Mat4SetRow(root, core::kRowPosition, {0, context.pose.root.y, 0});
    character.boneMatrices.resize(m.skeleton->bones.size() * 2);
    anim::BoneMatricesFromPose(character.boneMatrices, *m.skeleton, context.pose, root);
    return true;
}

}  // namespace render
