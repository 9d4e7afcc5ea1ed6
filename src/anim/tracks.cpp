/*
 * Plays animation scripts on a caller's array of tracks under a list header. A start looks up the
 * script in a bank slot, takes a track, gives it a constant weight and starts its cursor.
 * AnimTracksAdvance then steps delay, weight ramp and cursor, and moves a finished track from
 * Active to Ended and, one pass later, to Free. Cursor steps run with the track's id and owner on
 * the context stacks. AnimTrackListInit comes before the first start, since it gives the tracks
 * their kind.
 */
#include "anim/tracks.h"

#include "anim/bank_table.h"

#include <cmath>

namespace anim {
namespace {

constexpr uint8_t kKindSelected = 4;
constexpr uint8_t kKindPlain = 1;

// A header count larger than the array is cut to it, so no loop here indexes past the end.
uint32_t Count(const AnimTrackList& list, AnimTracks tracks)
{
    return std::min<uint32_t>(list.count, static_cast<uint32_t>(tracks.size()));
}

// Clears state, script and bank slot; id, entry, ramp and the rest keep their old values, so a
// search by id must test the state or the slot as well.
void MakeFree(AnimTrack& track)
{
    track.state = TrackState::Free;
    track.cursor.script = nullptr;
    track.bankSlot = kNoBankSlot;
}

/// Steps the cursor with the track's id and owner on the context stacks.
template <typename F>
auto InContext(const AnimTrack& track, void* owner, F&& work)
{
    AnimContextPushAnim(track.animId);
    AnimContextPushOwner(owner);
    auto result = work();
    AnimContextPopOwner();
    AnimContextPopAnim();
    return result;
}

// Needs a non-null script and the track's anim id already set, since InContext pushes it. The
// flags are taken afresh from the script, which undoes an earlier AnimTrackSetEnabled. Non-zero
// means the script ended at once; the caller sets the state.
int StartCursor(AnimTrack& track, const AnimScript* script, void* owner)
{
    const int ended = InContext(track, owner, [&] { return AnimCursorInit(track.cursor, script); });
    track.flags = script->trackFlags;
    return ended;
}

bool IsActiveOf(const AnimTrack& track, uint16_t animId)
{
    return track.state == TrackState::Active && track.animId == animId;
}

}  // namespace

void AnimTrackListSet(AnimTrackList& list, int16_t kindSelector, uint16_t set, uint16_t count)
{
    list.kindSelector = kindSelector;
    list.set = set;
    list.count = count;
}

void AnimTrackListInit(const AnimTrackList& list, AnimTracks tracks)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i) {
        // The kind is set here and not when a track starts, so it survives each restart of the
        // track.
        tracks[i].kind = list.kindSelector != 0 ? kKindSelected : kKindPlain;
        MakeFree(tracks[i]);
    }
}

// The returned track is still Free: until the caller makes it active, a second call can hand out
// the same index.
int32_t AnimTrackTake(const AnimTrackList& list, AnimTracks tracks)
{
    const uint32_t count = Count(list, tracks);
    int32_t chosen = -1;
    for (uint32_t i = 0; i < count && chosen < 0; ++i)
        if (tracks[i].state == TrackState::Free)
            chosen = static_cast<int32_t>(i);
    for (uint32_t i = 0; i < count && chosen < 0; ++i)
        if (tracks[i].state == TrackState::Ended)
            chosen = static_cast<int32_t>(i);
    if (chosen < 0) {
        // With no free or ended track left, only ids with the copy bit may lose theirs. The <=
        // lets a copy at full weight go too and gives ties to the later track: copies at 0.4, 0.2
        // and 0.2 yield the third.
        float weakest = 1.0f;
        for (uint32_t i = 0; i < count; ++i) {
            const float value = tracks[i].ramp.value;
            if ((tracks[i].animId & kAnimIdCopyBit) != 0 && value <= weakest) {
                weakest = value;
                chosen = static_cast<int32_t>(i);
            }
        }
    }
    if (chosen >= 0)
        MakeFree(tracks[static_cast<size_t>(chosen)]);
    return chosen;
}

int32_t AnimTrackStartAt(const AnimTrackList& list, AnimTracks tracks, uint8_t slot, int16_t entry, float weight,
                         uint16_t animId, void* owner, int32_t eventCode)
{
    // Looked up before a track is taken, so a bad slot or entry does not cost a fading copy its
    // track.
    const AnimBank* bank = AnimBankAt(slot);
    const AnimScript* script = bank ? AnimBankScript(*bank, static_cast<uint16_t>(entry)) : nullptr;
    if (!script)
        return -1;
    const int32_t index = AnimTrackTake(list, tracks);
    if (index < 0)
        return -1;
    AnimTrack& track = tracks[static_cast<size_t>(index)];
    // Holds the weight until another ramp is set. AnimTracksAdvance exempts this kind from its
    // fade-out test, so even a constant 0 keeps playing.
    RampSet(track.ramp, weight, weight, static_cast<int32_t>(RampKind::Constant), nullptr);
    track.bankNumber = bank->bankNumber;
    track.bankSlot = slot;
    track.entry = entry;
    track.animId = animId;
    if (eventCode != -1)
        track.row = static_cast<int16_t>(AnimBankRowOf(*bank, static_cast<uint16_t>(eventCode)));
    else if ((animId & kAnimIdCopyBit) != 0)
        track.row = -1;
    else
        track.row = static_cast<int16_t>(AnimBankRowOf(*bank, animId));
    track.heading = list.heading;
    track.rootAngles = {};
    track.rootYawBase = 0;
    track.yawScale = kYawScaleOne;
    track.rootPosition = {};
    track.positionScale = 1.0f;
    track.delay = 0;
    // A script that ends at once leaves the track free, but what it was started on stays for the caller to read.
    track.state = StartCursor(track, script, owner) == 0 ? TrackState::Active : TrackState::Free;
    return index;
}

int32_t AnimTrackStart(const AnimTrackList& list, AnimTracks tracks, uint8_t slot, int16_t entry, float weight,
                       uint16_t animId, void* owner)
{
    return AnimTrackStartAt(list, tracks, slot, entry, weight, animId, owner, -1);
}

int32_t AnimTrackClone(const AnimTrackList& list, AnimTracks tracks, uint32_t source)
{
    if (source >= Count(list, tracks))
        return -1;
    // Copied out first, because AnimTrackTake may choose and clear the source itself, for instance
    // when it is the weakest copy; it is then written back under its own index.
    const AnimTrack copy = tracks[source];
    const int32_t index = AnimTrackTake(list, tracks);
    if (index >= 0)
        tracks[static_cast<size_t>(index)] = copy;
    return index;
}

void AnimTrackCopy(AnimTrack& destination, const AnimTrack& source)
{
    destination = source;
    const AnimBank* bank = AnimBankAt(source.bankSlot);
    destination.cursor.script = bank ? AnimBankScript(*bank, static_cast<uint16_t>(source.entry)) : nullptr;
    if (!destination.cursor.script)
        MakeFree(destination);
}

void AnimTrackSwitch(const AnimTrackList& list, AnimTracks tracks, uint32_t index, uint8_t slot, int16_t entry,
                     uint16_t animId, void* owner)
{
    if (index >= Count(list, tracks) || tracks[index].state != TrackState::Active)
        return;
    AnimTrack& track = tracks[index];
    const AnimBank* bank = AnimBankAt(slot);
    const AnimScript* script = bank ? AnimBankScript(*bank, static_cast<uint16_t>(entry)) : nullptr;
    if (!script)
        return;
    track.bankNumber = bank->bankNumber;
    track.bankSlot = slot;
    track.entry = entry;
    track.animId = animId;
    // Read before StartCursor sets up the same cursor anew. The new period keeps the old length:
    // 10 keys of 3 ticks last 30, so an entry with 15 keys gets a period of 2, and 45 elapsed
    // ticks resume at 45 mod 30 = 15.
    const float duration = static_cast<float>(AnimCursorKeyCount(track.cursor)) * track.cursor.period;
    const float elapsed = track.cursor.elapsed;
    if (StartCursor(track, script, owner) != 0) {
        track.state = TrackState::Ended;
        return;
    }
    const uint16_t keys = AnimCursorKeyCount(track.cursor);
    if (keys != 0)
        AnimCursorSetPeriod(track.cursor, duration / keys);
    // A zero duration would make fmod return NaN.
    const float phase = duration > 0 ? std::fmod(elapsed, duration) : 0;
    if (AnimTrackAdvanceCursor(track, phase, owner) != 0)
        track.state = TrackState::Ended;
}

void AnimTracksAdvance(const AnimTrackList& list, AnimTracks tracks, float ticks, void* owner)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i) {
        AnimTrack& track = tracks[i];
        // Ended lasts until the next pass, so the finished track can still be read once. This path
        // skips MakeFree: script and bank slot stay set.
        if (track.state == TrackState::Ended)
            track.state = TrackState::Free;
        if (track.state == TrackState::Free)
            continue;
        // A delay of 5 with steps of 2 goes to 3, 1 and -1: the third pass moves the track, by the
        // full 2 ticks and not by the 1 left over.
        track.delay -= ticks;
        if (track.delay >= 0)
            continue;
        track.delay = 0;
        RampStep(track.ramp, ticks);
        if (track.ramp.value < kWeightEpsilon && track.ramp.kind != static_cast<int32_t>(RampKind::Constant))
            track.state = TrackState::Ended;
        if (track.state != TrackState::Free && AnimTrackAdvanceCursor(track, ticks, owner) != 0)
            track.state = TrackState::Ended;
    }
}

int AnimTrackAdvanceCursor(AnimTrack& track, float ticks, void* owner)
{
    if (!track.cursor.script)
        return 1;
    return InContext(track, owner, [&] { return AnimCursorAdvance(track.cursor, ticks); });
}

void AnimTracksSkipInto(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, float fraction, void* owner)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i) {
        AnimTrack& track = tracks[i];
        if (track.state != TrackState::Active || track.animId != animId)
            continue;
        // A fraction of 0.5 with 10 keys of 3 ticks moves the cursor 15 ticks.
        const float duration = static_cast<float>(AnimCursorKeyCount(track.cursor)) * track.cursor.period;
        if (duration > 0 && AnimTrackAdvanceCursor(track, fraction * duration, owner) != 0)
            track.state = TrackState::Ended;
    }
}

void AnimTrackRestartScript(AnimTrack& track, const AnimScript* script, void* owner)
{
    if (script)
        StartCursor(track, script, owner);
}

void AnimTrackFree(const AnimTrackList& list, AnimTracks tracks, uint32_t index)
{
    if (index < Count(list, tracks))
        MakeFree(tracks[index]);
}

void AnimTracksFreeAnim(const AnimTrackList& list, AnimTracks tracks, uint16_t animId)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i)
        if (tracks[i].state != TrackState::Free && tracks[i].animId == animId)
            MakeFree(tracks[i]);
}

uint32_t AnimTrackCount(const AnimTrackList& list, AnimTracks tracks, uint16_t animId)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < Count(list, tracks); ++i)
        n += IsActiveOf(tracks[i], animId) ? 1 : 0;
    return n;
}

// n counts matches from 0 and drops only on a match: with the id active on tracks 1, 4 and 6, n =
// 1 gives 4.
uint16_t AnimTrackFind(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, uint32_t n)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i)
        if (IsActiveOf(tracks[i], animId) && n-- == 0)
            return static_cast<uint16_t>(i);
    return kNoTrack;
}

int32_t AnimTrackStrongest(uint16_t animId, AnimTracks tracks, const AnimTrackList& list)
{
    int32_t best = -1;
    float bestValue = 0;
    for (uint32_t i = 0; i < Count(list, tracks); ++i) {
        // Strictly greater, so weight 0 is passed over and the lowest index wins a tie.
        if (IsActiveOf(tracks[i], animId) && tracks[i].ramp.value > bestValue) {
            bestValue = tracks[i].ramp.value;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

void AnimTracksSetDelay(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, float ticks)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i)
        if (IsActiveOf(tracks[i], animId))
            tracks[i].delay = ticks;
}

int32_t AnimTrackRowIn(const AnimTrackList& list, AnimTracks tracks, uint16_t animId, uint16_t otherId)
{
    for (uint32_t i = 0; i < Count(list, tracks); ++i) {
        // Tests the bank slot and not the state, so an ended track still answers for its id. The
        // search stops at the first match, whatever row its bank gives.
        const AnimBank* bank = tracks[i].bankSlot == kNoBankSlot ? nullptr : AnimBankAt(tracks[i].bankSlot);
        if (bank && tracks[i].animId == animId)
            return AnimBankRowOf(*bank, otherId);
    }
    return -1;
}

int32_t AnimTrackRowOf(const AnimTrackList& list, AnimTracks tracks, uint16_t animId)
{
    return AnimTrackRowIn(list, tracks, animId, animId);
}

void AnimTrackSetRamp(AnimTrack& track, float value, float target, int32_t kind, const void* payload)
{
    RampSet(track.ramp, value, target, kind, payload);
}

bool AnimTrackIsEnabled(const AnimTrack& track)
{
    return (track.flags & kTrackMirrored) != 0;
}

void AnimTrackSetEnabled(AnimTrack& track, bool on)
{
    // Setting the same value again must not reach the swap below, or the anchor would flip back.
    // From 0x10, switching on gives 0x21 and switching off again 0x10.
    if (AnimTrackIsEnabled(track) == on)
        return;
    track.flags =
        on ? static_cast<uint8_t>(track.flags | kTrackMirrored) : static_cast<uint8_t>(track.flags & ~kTrackMirrored);
    if ((track.flags & kTrackAnchorA) != 0)
        track.flags = static_cast<uint8_t>((track.flags & ~kTrackAnchorA) | kTrackAnchorB);
    else if ((track.flags & kTrackAnchorB) != 0)
        track.flags = static_cast<uint8_t>((track.flags & ~kTrackAnchorB) | kTrackAnchorA);
}

}  // namespace anim
