/*
 * Plays a person's motion as a weighted mix of two clips whose speeds lie next to each other in a
 * sorted list. BlendSetUpdate settles which slot, entry and kind are wanted, BlendPairChoose
 * starts tracks for the bracket around the speed, and BlendPairStep then sets weights and playback
 * speed, so it has to run after the choice. Replaced tracks move to the pair's old handles and
 * fade out while the new ones come in. The lists come from one cache shared by all callers, and
 * current weights are read back from the tracks' ramps.
 */
#include "match/assign/anim/blend_sets.h"

#include "anim/figure_skeleton.h"
#include "anim/ramp.h"
#include "match/assign/anim/anim_banks.h"
#include "match/people/entity.h"
#include "match/people/figure_pose.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace match {
namespace {

constexpr float kZeroSpeed = 0.000001f;
constexpr float kFullPair = 0.8f;
constexpr float kMostWeightStep = 0.33f;
/// The ankles of a foot on the ground and of one lifted in its stride lie farther apart in height than this (yards).
constexpr float kPlantGap = 0.1f;

/// The sorted lists worked out from the variant records of one decoding, by variant and kind: every running person
/// asks for his list each frame.
struct BlendListCache {
    // The VariantRecordsEpoch value the lists were built under; a different value makes
    // BlendListOf drop them all.
    uint32_t epoch = 0;
    std::unordered_map<uint64_t, std::vector<anim::ClipBlendEntry>> lists;
};
BlendListCache blendLists;

// Packs kind into bits 0-7, entry into 8-23 and slot into 24-39, so no two combinations share a
// key. Slot 2, entry 3, kind 1 gives 33554432 + 768 + 1 = 33555201. The slot is widened before the
// shift because its top bits pass bit 31.
uint64_t ListKey(uint16_t slot, uint16_t entry, uint8_t kind)
{
    constexpr uint32_t kEntryShift = 8;
    constexpr uint32_t kSlotShift = 24;
    return static_cast<uint64_t>(slot) << kSlotShift | static_cast<uint64_t>(entry) << kEntryShift | kind;
}

std::vector<anim::ClipBlendEntry> SortedList(uint16_t slot, uint16_t entry, uint8_t kind)
{
    const anim::ClipData& data = VariantData(slot, entry);
    std::vector<anim::ClipBlendEntry> list;
    list.reserve(data.blend.size());
    for (const anim::ClipBlendEntry& b : data.blend)
        if (b.kind == kind)
            list.push_back(b);
    // BlendBracket needs ascending speeds. The stable sort leaves entries of equal speed in record
    // order, so the same records give the same brackets.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.speed < b.speed; });
    return list;
}

// A stored handle may outlive its track, so the state is checked as well as the index. The range
// test has to come before the lookup.
bool Valid(uint8_t track, anim::AnimTracks tracks)
{
    return track != kNoBlendTrack && track < tracks.size() && tracks[track].state == anim::TrackState::Active;
}

void SetWeight(anim::AnimTrack& track, float weight)
{
    anim::AnimTrackSetRamp(track, weight, weight, static_cast<int32_t>(anim::RampKind::Constant), nullptr);
}

float WeightOf(const anim::AnimTrack& track)
{
    return track.ramp.value;
}

// Starts a clip at weight 0, so it adds nothing until BlendPairStep gives it a share. A failed
// start yields kNoBlendTrack, which Valid rejects, and the pair carries on without that track.
uint8_t StartEntry(const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t slot, uint16_t entry,
                   uint16_t animId, FieldEntity& person, bool mirrored)
{
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(slot), static_cast<int16_t>(entry),
                                               0.0f, animId, &person);
    if (track < 0)
        return kNoBlendTrack;
    anim::AnimTrack& started = tracks[static_cast<size_t>(track)];
    SetWeight(started, 0.0f);
    anim::AnimTrackSetEnabled(started, mirrored);
    return static_cast<uint8_t>(track);
}

/// The old pair fades by the new pair's share; once gone its tracks are freed.
void FadeOld(BlendPair& pair, const anim::AnimTrackList& list, anim::AnimTracks tracks)
{
    // Each old track loses the whole step, not a split of it: with length 4 and pair weight 1, a
    // track at 0.6 goes to 0.35, 0.1, then 0 and is freed. A length of 0 takes off the full pair
    // weight at once.
    const float share = pair.fadeLength == 0 ? 1.0f : 1.0f / static_cast<float>(pair.fadeLength);
    for (uint8_t* old : {&pair.oldFirst, &pair.oldSecond}) {
        if (!Valid(*old, tracks)) {
            *old = kNoBlendTrack;
            continue;
        }
        anim::AnimTrack& track = tracks[*old];
        const float weight = std::max(0.0f, WeightOf(track) - share * pair.weight);
        SetWeight(track, weight);
        if (weight <= anim::kWeightEpsilon) {
            anim::AnimTrackFree(list, tracks, *old);
            *old = kNoBlendTrack;
        }
    }
}

/// A weight moved toward its target; while the pair is nearly whole it moves by at most a third a frame.
float Toward(float current, float target, bool capped)
{
    if (!capped)
        return target;
    return current + std::clamp(target - current, -kMostWeightStep, kMostWeightStep);
}

}  // namespace

// The returned reference points into the cache and holds until a later call finds a new epoch and
// clears it; adding other lists does not move it.
const std::vector<anim::ClipBlendEntry>& BlendListOf(uint16_t slot, uint16_t entry, uint8_t kind)
{
    if (blendLists.epoch != VariantRecordsEpoch()) {
        blendLists.lists.clear();
        blendLists.epoch = VariantRecordsEpoch();
    }
    const uint64_t key = ListKey(slot, entry, kind);
    if (const auto known = blendLists.lists.find(key); known != blendLists.lists.end())
        return known->second;
    std::vector<anim::ClipBlendEntry> list = SortedList(slot, entry, kind);
    // A kind without entries borrows the list of kind 1, copied under its own key so the next
    // lookup hits directly. Kind 1 itself may stay empty, which ends the recursion and which
    // callers must check.
    if (list.empty() && kind != 1)
        list = BlendListOf(slot, entry, 1);
    return blendLists.lists.emplace(key, std::move(list)).first->second;
}

// Returns the index of the lower entry of the two to mix, or -1 for an empty list. With speeds 0,
// 2, 5, a speed of 3 gives 1; 9 is held to 1 so that an upper neighbour exists, and anything below
// 0 gives 0.
int16_t BlendBracket(const std::vector<anim::ClipBlendEntry>& list, float speed)
{
    if (list.empty())
        return -1;
    // A speed a hair below zero would otherwise miss an entry at exactly 0 and pick the bracket
    // beneath it.
    if (std::fabs(speed) < kZeroSpeed)
        speed = 0;
    int32_t above = static_cast<int32_t>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].speed > speed) {
            above = static_cast<int32_t>(i);
            break;
        }
    // A one-entry list plays its entry alone; the bracket never runs below the first entry.
    const int32_t highest = std::max(0, static_cast<int32_t>(list.size()) - 2);
    return static_cast<int16_t>(std::clamp(above - 1, 0, highest));
}

// The share of the upper entry: between speeds 2 and 5, a speed of 3 gives 1/3. Outside the
// bracket it is held to 0 or 1, and without an upper entry it is 0, so the lower one plays alone.
float BlendShare(const std::vector<anim::ClipBlendEntry>& list, int16_t bracket, float speed)
{
    if (bracket < 0 || static_cast<size_t>(bracket) + 1 >= list.size())
        return 0.0f;
    const float low = list[static_cast<size_t>(bracket)].speed;
    const float high = list[static_cast<size_t>(bracket) + 1].speed;
    // Equal speeds would divide by zero; the upper entry takes all.
    if (high == low)
        return 1.0f;
    return std::clamp((speed - low) / (high - low), 0.0f, 1.0f);
}

void BlendPairChoose(BlendPair& pair, FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks,
                     uint16_t animId, float speed, bool restart)
{
    const std::vector<anim::ClipBlendEntry>& entries = BlendListOf(pair.slot, pair.entry, pair.kind);
    if (entries.empty())
        return;
    const int16_t bracket = BlendBracket(entries, speed);
    // While the bracket holds and the first track is alive, the running tracks are left untouched,
    // so the clips do not start over each frame.
    if (restart || bracket != pair.bracket || !Valid(pair.first, tracks)) {
        if (Valid(pair.oldFirst, tracks))
            anim::AnimTrackFree(list, tracks, pair.oldFirst);
        if (Valid(pair.oldSecond, tracks))
            anim::AnimTrackFree(list, tracks, pair.oldSecond);
        // Only one outgoing pair is kept, so tracks still fading from an earlier change were freed
        // above before their handles are overwritten here.
        pair.oldFirst = pair.first;
        pair.oldSecond = pair.second;
        const auto b = static_cast<size_t>(bracket);
        const bool mirrored = pair.mirrored != 0;
        pair.first = StartEntry(list, tracks, pair.slot, entries[b].entry, animId, person, mirrored);
        pair.second = b + 1 < entries.size()
                          ? StartEntry(list, tracks, pair.slot, entries[b + 1].entry, animId, person, mirrored)
                          : kNoBlendTrack;
        pair.bracket = bracket;
        // With nothing to fade from, the new pair takes its full weight in the next step instead
        // of rising from zero.
        pair.fadeLeft = pair.oldFirst == kNoBlendTrack ? 0 : pair.fadeLength;
        if (pair.fadeLeft == 0) {
            for (uint8_t track : {pair.first, pair.second})
                if (Valid(track, tracks))
                    SetWeight(tracks[track], 0.0f);
        }
    }
}

void BlendPairStep(BlendPair& pair, const anim::AnimTrackList& list, anim::AnimTracks tracks, float speed)
{
    const std::vector<anim::ClipBlendEntry>& entries = BlendListOf(pair.slot, pair.entry, pair.kind);
    // The bracket was stored by an earlier choice and the list may have been rebuilt since, so it
    // is checked again before indexing.
    if (entries.empty() || pair.bracket < 0 || static_cast<size_t>(pair.bracket) >= entries.size())
        return;
    const int16_t bracket = pair.bracket;
    const float t = BlendShare(entries, bracket, std::fabs(speed));
    const auto b = static_cast<size_t>(bracket);
    const float rateHigh = b + 1 < entries.size() ? entries[b + 1].rate : entries[b].rate;
    // The playback rate is mixed by the same share as the weights: rates 1.0 and 1.6 at t = 0.5
    // give 1.3. Both tracks get this one factor.
    pair.factor = entries[b].rate + (rateHigh - entries[b].rate) * t;
    // A foot plant scales the update that follows it, the start's; every later update sets the factor afresh.
    if (pair.planted != 0) {
        pair.factor *= kPlantedPlayback;
        pair.planted = 0;
    }
    float share = 1.0f;
    if (pair.fadeLeft > 0) {
        // Counting down first gives the new pair some weight on the first frame: with length 4 the
        // shares run 0.25, 0.5, 0.75, 1.
        --pair.fadeLeft;
        share = static_cast<float>(pair.fadeLength - pair.fadeLeft) / static_cast<float>(pair.fadeLength);
        FadeOld(pair, list, tracks);
    } else {
        // After the fade, whatever is left of the old pair is freed, even if its weight never
        // reached zero.
        pair.oldFirst = Valid(pair.oldFirst, tracks) ? (anim::AnimTrackFree(list, tracks, pair.oldFirst), kNoBlendTrack)
                                                     : kNoBlendTrack;
        pair.oldSecond = Valid(pair.oldSecond, tracks)
                             ? (anim::AnimTrackFree(list, tracks, pair.oldSecond), kNoBlendTrack)
                             : kNoBlendTrack;
    }
    const float w = pair.weight * share;
    const float firstWeight = Valid(pair.first, tracks) ? WeightOf(tracks[pair.first]) : 0.0f;
    const float secondWeight = Valid(pair.second, tracks) ? WeightOf(tracks[pair.second]) : 0.0f;
    // Decided from both weights before either changes, so the two tracks follow the same rule. If
    // t jumps from 0.1 to 0.9 at full weight, the first goes 0.9, 0.57, 0.24, 0.1 while the second
    // rises by the same steps, keeping the sum at 1.
    const bool capped = firstWeight + secondWeight > kFullPair;
    if (Valid(pair.first, tracks)) {
        SetWeight(tracks[pair.first], Toward(firstWeight, (1.0f - t) * w, capped));
        anim::AnimCursorSetSpeed(tracks[pair.first].cursor, pair.factor);
    }
    if (Valid(pair.second, tracks)) {
        SetWeight(tracks[pair.second], Toward(secondWeight, t * w, capped));
        anim::AnimCursorSetSpeed(tracks[pair.second].cursor, pair.factor);
    }
}

// Compares ankle heights in the person's pose and leaves the result in the pair for the next
// BlendPairStep, which uses it once and clears it. Without known poses the answer is false.
bool FootPlant(BlendPair& pair, const FieldEntity& person)
{
    pair.planted = 0;
    if (!FigurePosesKnown())
        return false;
    core::Vec3T left{};
    core::Vec3T right{};
    EntityBonePosition(person, anim::kBoneLeftAnkle, left, nullptr);
    EntityBonePosition(person, anim::kBoneRightAnkle, right, nullptr);
    const bool planted = std::fabs(left.z - right.z) > kPlantGap;
    pair.planted = planted ? 1 : 0;
    return planted;
}

void BlendPairUpdate(BlendPair& pair, FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks,
                     uint16_t animId, float speed, bool restart)
{
    BlendPairChoose(pair, person, list, tracks, animId, speed, restart);
    BlendPairStep(pair, list, tracks, speed);
}

void BlendSetUpdate(BlendSetWork& work, uint16_t slot, uint16_t entry, uint8_t kind, float weight, float speed,
                    FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId,
                    bool start, FadeGate gate)
{
    BlendPair& pair = work.pair;
    if (start)
        pair = {};
    // Set ahead of the gate, so a running fade still follows the caller's weight.
    pair.weight = weight;
    const bool fading = !start && pair.fadeLeft > 0;
    if (gate == FadeGate::SetAndBracket && fading) {
        // The pair that fades in plays on as it is until its fade ends.
        BlendPairStep(pair, list, tracks, speed);
        return;
    }
    // Has to be compared before the fields are overwritten. A set held back by a fade still
    // differs afterwards, so the restart comes on the first call after the fade if the caller
    // still asks for it.
    const bool changed = start || pair.slot != slot || pair.entry != entry || pair.kind != kind;
    // A new set waits while a cross-fade runs.
    if (!fading) {
        pair.slot = slot;
        pair.entry = entry;
        pair.kind = kind;
    }
    // BlendPairChoose copies this length into fadeLeft, so it must be set before the update.
    pair.fadeLength = kBlendFadeFrames;
    BlendPairUpdate(pair, person, list, tracks, animId, speed, changed && !fading);
}

}  // namespace match
