/*
 * Turns a character's running tracks into weighted key frames and derives root motion from them.
 * AnimBuildBlendList fills the one shared list and normalises its weights. Once the entries' root
 * values are filled in, the yaw and shift blends walk the list track by track, compare each
 * track's root with the value left by the previous call, and average the steps. Both write that
 * value back into the tracks, so each call consumes the motion since the last one. They index the
 * tracks by the number stored at build time and must get the same track array.
 */
#include "anim/blend_list.h"

#include "anim/bank_table.h"

#include "core/math/quaternion.h"

#include <cstdlib>

namespace anim {
namespace {

// A quarter of a full turn in 24-bit angles, compared with the sum over all three axes.
constexpr int32_t kFarApart = 0x400000;
constexpr int kFixShift = 24;
constexpr int32_t kSignBit24 = 0x800000;

// Shared by all characters: the next build overwrites the list, so a returned reference must be
// used up before then.
struct {
    PoseBlendList list;
} state;

// Maps an angle to the half turn either side of zero: 0xFFFFFF becomes -1, and 0x800000 becomes
// -0x800000.
int32_t SignExtend24(int32_t angle)
{
    const int32_t low = angle & core::kAngleMask;
    return (low & kSignBit24) != 0 ? low - core::kFullTurn : low;
}

// The signed short way round, across the wrap as well: from 0xFFFFF0 to 0x000010 gives 0x20.
int32_t ShortDifference(int32_t to, int32_t from)
{
    return SignExtend24(to - from);
}

const AnimLayer* LayerOf(const AnimLayers& layers, uint16_t animId)
{
    for (const AnimLayer& layer : layers.layers)
        if (layer.state != LayerState::Empty && layer.animId == animId)
            return &layer;
    return nullptr;
}

// Refuses an entry without weight, so a track exactly on a key gives one entry instead of two. The
// track's own row wins over the one derived from its layer's variant.
bool AddEntry(PoseBlendList& blend, const AnimTrack& track, uint8_t index, const AnimLayer* layer, float weight,
              float keyWeight, uint16_t key)
{
    AnimBank* bank = AnimBankAt(track.bankSlot);
    if (keyWeight == 0 || !bank || blend.count == PoseBlendList::kCapacity)
        return false;
    uint16_t row = kNoRow;
    if (track.row >= 0)
        row = static_cast<uint16_t>(track.row);
    else if (layer)
        row = AnimEntryVariant(*bank, *layer);
    PoseBlendEntry& entry = blend.entries[blend.count++];
    entry = PoseBlendEntry{};
    entry.trackWeight = weight;
    entry.keyWeight = keyWeight;
    entry.flags = track.flags;
    entry.track = index;
    entry.slot = track.bankSlot;
    entry.key = key;
    entry.layout = AnimEntryLayout(*bank, row);
    entry.frame = AnimBankKeyFrame(*bank, track.flags, track.bankSlot, key, row);
    return true;
}

// Divides each weight by the running sum up to and including it, so that interpolating front to
// back gives the weighted mean. Weights 1, 1, 2 become 1, 0.5, 0.5, which leaves final shares of
// 0.25, 0.25 and 0.5.
void Normalise(PoseBlendList& blend)
{
    if (blend.count == 0)
        return;
    float sum = blend.entries[0].keyWeight;
    blend.entries[0].keyWeight = 1.0f;
    for (uint16_t i = 1; i < blend.count; ++i) {
        sum += blend.entries[i].keyWeight;
        blend.entries[i].keyWeight = sum == 0 ? 0 : blend.entries[i].keyWeight / sum;
    }
}

bool Passes(const AnimTrack& track, uint16_t filter)
{
    return track.animId == filter || track.animId == kPlaceholderAnim || filter == kPlaceholderAnim;
}

/// The entries of one track: the first, and the second when it belongs to the same track.
struct Pair {
    const PoseBlendEntry* first;
    const PoseBlendEntry* second;
};

// Relies on the build adding a track's two entries next to each other; a lone entry is visited
// with a null second.
template <typename F>
void ForEachTrack(const PoseBlendList& blend, F&& visit)
{
    for (uint16_t i = 0; i < blend.count; ++i) {
        const PoseBlendEntry& first = blend.entries[i];
        const bool paired = i + 1 < blend.count && blend.entries[i + 1].track == first.track;
        visit(Pair{&first, paired ? &blend.entries[i + 1] : nullptr});
        if (paired)
            ++i;
    }
}

}  // namespace

PoseBlendList& AnimBuildBlendList(const AnimTrackList& list, AnimTracks tracks, const AnimLayers& layers)
{
    PoseBlendList& blend = state.list;
    blend.count = 0;
    for (uint32_t i = 0; i < list.count && i < tracks.size() && blend.count < PoseBlendList::kCapacity; ++i) {
        const AnimTrack& track = tracks[i];
        if (track.state == TrackState::Free || track.delay != 0)
            continue;
        const AnimLayer* layer = LayerOf(layers, track.animId);
        // A track whose animation is in no layer gets weight 0, and so no entries.
        const float weight = track.ramp.value * (layer ? layer->ramp.value : 0);
        const float fraction = track.cursor.fraction;
        const auto index = static_cast<uint8_t>(i);
        // The fraction splits the track's weight between its keys: weight 1 at fraction 0.25 gives
        // 0.25 to the next key and 0.75 to the current one.
        AddEntry(blend, track, index, layer, weight, weight * fraction, track.cursor.nextKey);
        AddEntry(blend, track, index, layer, weight, weight * (1 - fraction), track.cursor.currentKey);
    }
    Normalise(blend);
    return blend;
}

void AnimAngleBlend(const std::array<int32_t, 3>& next, const std::array<int32_t, 3>& current,
                    std::array<int32_t, 3>& out, float fraction)
{
    int32_t spread = 0;
    for (size_t i = 0; i < 3; ++i)
        spread += std::abs(ShortDifference(next[i], current[i]));
    // Interpolating each axis alone is kept for triples that lie close together; wider ones turn
    // along a single rotation.
    if (spread > kFarApart) {
        const core::QuatT a = core::QuatFromEuler(next[2], next[1], next[0]);
        const core::QuatT b = core::QuatFromEuler(current[2], current[1], current[0]);
        const core::EulerAngles e = core::QuatToEuler(core::QuatSlerp(a, b, fraction));
        out = {e.x & core::kAngleMask, e.y & core::kAngleMask, e.z & core::kAngleMask};
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        const auto step = static_cast<int32_t>(fraction * static_cast<float>(ShortDifference(next[i], current[i])));
        out[i] = (current[i] + step) & core::kAngleMask;
    }
}

int32_t AnimFixMul(int32_t a, int32_t b)
{
    // The product needs 64 bits before the shift: 0x800000 times itself, a half by a half, gives
    // 0x400000, a quarter.
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> kFixShift);
}

uint16_t AnimEntryVariant(const AnimBank& bank, const AnimLayer& layer)
{
    if ((bank.flags & kBankKeysPerRow) == 0)
        return kNoRow;
    const int32_t row = AnimBankRowOf(bank, layer.variant);
    return row < 0 ? kNoRow : static_cast<uint16_t>(row);
}

const ChannelLayout* AnimEntryLayout(const AnimBank& bank, uint16_t row)
{
    if ((bank.flags & kBankHasLayout) == 0 || (bank.flags & kBankCached) != 0)
        return nullptr;
    // The bounds check also turns a row outside the tables into a null layout.
    if ((bank.flags & kBankKeysPerRow) != 0)
        return row < bank.rowTables.size() ? bank.rowTables[row].layout : nullptr;
    return bank.layout;
}

int AnimBlendRootYaw(const AnimTrackList& list, AnimTracks tracks, const PoseBlendList& blend, int32_t& yaw,
                     uint16_t filter, bool includeOthers)
{
    int marked = 0;
    float sum = 0;
    int32_t result = 0;
    ForEachTrack(blend, [&](Pair pair) {
        AnimTrack& track = tracks[pair.first->track];
        if (pair.second) {
            std::array<int32_t, 3> current = pair.second->rootAngles;
            // With the marked flag set, the current key counts as zero angles, in step with the
            // base that was zeroed when the mark was taken.
            if ((track.cursor.flags & kCursorYawMarked) != 0)
                current = {};
            AnimAngleBlend(pair.first->rootAngles, current, track.rootAngles, track.cursor.fraction);
        } else {
            track.rootAngles = pair.first->rootAngles;
        }
        if ((track.flags & kTrackRootYawOut) == 0)
            return;
        // Taking the mark restarts the measurement from yaw 0 and latches the list's heading into
        // the track. The shift blend rotates by that heading, so a shift blended earlier would
        // still use the old one.
        if ((track.cursor.flags & kCursorYawMark) != 0) {
            track.heading = list.heading;
            track.rootYawBase = 0;
            track.cursor.flags = static_cast<uint8_t>((track.cursor.flags & ~kCursorYawMark) | kCursorYawMarked);
        }
        if ((track.cursor.flags & kCursorYawClear) != 0)
            track.cursor.flags &= static_cast<uint8_t>(~(kCursorYawMark | kCursorYawMarked | kCursorYawClear));
        const int32_t rootYaw = SignExtend24(track.rootAngles[1]);
        int32_t delta = rootYaw - track.rootYawBase;
        // The yaw leaves the track's root angles here, because it is handed out as a turn instead.
        track.rootAngles[1] = 0;
        track.rootYawBase = rootYaw;
        delta = AnimFixMul(delta, track.yawScale);
        // A running weighted mean, as in the normalisation: deltas 0x100 and 0x200 with weights 1
        // and 3 get factors 1 and 0.75, giving 0x1C0. Tracks that the filter leaves out still
        // count in the sum.
        sum += pair.first->trackWeight;
        const float factor = sum == 0 ? 0 : pair.first->trackWeight / sum;
        const bool ours = Passes(track, filter);
        if (ours)
            marked = 1;
        if (ours || includeOthers)
            result = SignExtend24(result +
                                  static_cast<int32_t>(factor * static_cast<float>(ShortDifference(delta, result))));
    });
    if (marked)
        yaw = result;
    return marked;
}

int AnimBlendRootShift(const AnimTrackList&, AnimTracks tracks, const PoseBlendList& blend, core::Vec2T& shift,
                       uint16_t filter, bool includeOthers)
{
    int marked = 0;
    float sum = 0;
    core::Vec2T result{};
    ForEachTrack(blend, [&](Pair pair) {
        AnimTrack& track = tracks[pair.first->track];
        if ((track.flags & kTrackRootShiftOut) == 0)
            return;
        const bool ours = Passes(track, filter);
        // Unlike in the yaw blend, a track left out here keeps its flags and last position and
        // adds nothing to the sum.
        if (!ours && !includeOthers)
            return;
        if ((track.cursor.flags & kCursorShiftMark) != 0) {
            track.rootPosition = {};
            track.cursor.flags = static_cast<uint8_t>((track.cursor.flags & ~kCursorShiftMark) | kCursorShiftMarked);
        }
        if ((track.cursor.flags & kCursorShiftClear) != 0)
            track.cursor.flags &= static_cast<uint8_t>(~(kCursorShiftMark | kCursorShiftMarked | kCursorShiftClear));
        const float f = track.cursor.fraction;
        core::Vec2T e{pair.first->rootPosition[0], pair.first->rootPosition[1]};
        if (pair.second) {
            const core::Vec2T next = e;
            const core::Vec2T current{pair.second->rootPosition[0], pair.second->rootPosition[1]};
            // After a mark the current key stands for the origin, matching the zeroed last
            // position.
            e = (track.cursor.flags & kCursorShiftMarked) != 0 ? core::Vec2Scale(next, f)
                                                               : core::Vec2Lerp(next, current, f);
        }
        core::Vec2T step = core::Vec2Sub(e, core::Vec2T{track.rootPosition[0], track.rootPosition[1]});
        // Stored before scaling and rotation, so the next step is again a difference in the
        // animation's own space.
        track.rootPosition = {e.x, e.y};
        step = core::Vec2Rotate(core::Vec2Scale(step, track.positionScale), track.heading);
        sum += pair.first->trackWeight;
        const float factor = sum == 0 ? 0 : pair.first->trackWeight / sum;
        if (ours)
            marked = 1;
        result = core::Vec2Lerp(step, result, factor);
    });
    if (marked)
        shift = result;
    return marked;
}

// Tracks hold their own copies of the heading, so turning the list alone would leave their shifts
// pointing the old way.
void AnimTracksTurnAround(AnimTrackList& list, AnimTracks tracks)
{
    list.heading = (list.heading + core::kHalfTurn) & core::kAngleMask;
    for (uint32_t i = 0; i < list.count && i < tracks.size(); ++i)
        if (tracks[i].state != TrackState::Free)
            tracks[i].heading = (tracks[i].heading + core::kHalfTurn) & core::kAngleMask;
}

}  // namespace anim
