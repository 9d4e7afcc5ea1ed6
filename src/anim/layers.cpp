/*
 * Runs a character's four animation layers: a play call queues the new animation on a pending
 * layer behind the older ones, and the advance call steps delays and weights and empties layers
 * that are spent. A play first promotes the pending layer, renames layers whose id would clash,
 * may insert a placeholder layer for a transition, and then fades out whatever was playing. Layers
 * and tracks are tied together only by animation id, so a change of a layer's id has to reach its
 * tracks too. The handler table, the blend source list and the transition list are shared by all
 * characters, and later calls refill the two lists. AnimHandlersInit has to come before
 * AnimHandlersSet for a handler to be found.
 */
#include "anim/layers.h"

#include <cmath>

namespace anim {
namespace {

// Fresh ids count down from one below kNoPending (0xFFFF), so none of them can be mistaken for "no
// pending layer".
constexpr uint16_t kFirstFreshId = 0xFFFE;
// Lies above the normal full weight of 1.0, so a released layer still at full weight can be picked
// as the weakest.
constexpr float kReleasableWeight = 1.1f;
constexpr float kHalf = 0.5f;
constexpr uint32_t kPulseHoldMask = 0xFF;
constexpr size_t kNoLayer = kLayerCount;

// The handler sets are held by pointer and not owned: a registered set must stay alive until it is
// replaced or the table is freed.
struct {
    std::vector<const AnimHandlerSet*> sets;
    BlendSourceList sources;
    TransitionList transitions;
} state;

bool Used(const AnimLayer& layer)
{
    return layer.state != LayerState::Empty;
}

// Closes the gaps between used layers and keeps their order, oldest first. With used layers A and
// B at 1 and 3, the first shift gives A at 0 and B at 2, the second puts B at 1. Layers are copied
// to new places, so a pointer, reference or index to a layer taken before this call may mean
// another layer afterwards.
void Compact(AnimLayers& set)
{
    auto& layers = set.layers;
    size_t last = kLayerCount;
    for (size_t i = kLayerCount; i-- > 0;) {
        if (Used(layers[i])) {
            last = i;
            break;
        }
    }
    if (last == kLayerCount)
        return;
    // The index stays put after a shift, because the layer moved into the place may be empty as
    // well. The layer at `last` is a used one throughout, which ends the loop.
    for (size_t i = 0; i < last;) {
        if (Used(layers[i])) {
            ++i;
            continue;
        }
        for (size_t j = i; j + 1 <= last; ++j)
            layers[j] = layers[j + 1];
        layers[last].state = LayerState::Empty;
        layers[last].delay = 0;
        --last;
    }
}

// Finds an id that no layer holds, counting down. Empty layers count too, since they keep their
// last id. Four layers can block at most four ids, so the search ends at 0xFFFA at the latest.
uint16_t FreshId(const AnimLayers& set)
{
    for (uint16_t id = kFirstFreshId;; --id) {
        bool taken = false;
        for (const AnimLayer& layer : set.layers)
            taken = taken || layer.animId == id;
        if (!taken)
            return id;
    }
}

// Hands the active tracks of one id over to another. It must follow a change of a layer's id, or
// the layer would seem to have no tracks and the advance would release it.
void RetagTracks(const AnimTrackList& list, AnimTracks tracks, uint16_t from, uint16_t to)
{
    for (uint32_t i = 0; i < list.count && i < tracks.size(); ++i)
        if (tracks[i].state == TrackState::Active && tracks[i].animId == from)
            tracks[i].animId = to;
}

bool HasTracks(const AnimTrackList& list, AnimTracks tracks, uint16_t animId)
{
    return AnimTrackCount(list, tracks, animId) != 0;
}

/// The first tracks that a layer's handler started are moved on to the layer's start point, once.
void StartTracksAtStartPoint(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, uint16_t animId, void* owner)
{
    for (AnimLayer& layer : set.layers) {
        if (layer.animId != animId || layer.startPoint <= 0 || !Used(layer) || !HasTracks(list, tracks, animId))
            continue;
        // The start point is cleared before the skip, so it is applied once. While the handler has
        // started no track the value stays on the layer, and the call after HandlerCode::Due gets
        // another chance to use it.
        const float startPoint = layer.startPoint;
        layer.startPoint = 0;
        AnimTracksSkipInto(list, tracks, animId, startPoint, owner);
        return;
    }
}

size_t FirstEmpty(const AnimLayers& set)
{
    for (size_t i = 0; i < kLayerCount; ++i)
        if (!Used(set.layers[i]))
            return i;
    return kNoLayer;
}

/// The layer that the next release should drop when all four are in use.
size_t ReleaseCandidate(const AnimLayers& set, const AnimTrackList& list, AnimTracks tracks)
{
    const auto& layers = set.layers;
    // A layer still waiting on its delay goes first.
    for (size_t i = 0; i < kLayerCount; ++i)
        if (layers[i].delay != 0)
            return i;
    // Next comes a released layer that has faded out, carries a copy id and has no tracks left;
    // after that, any released layer without tracks, whatever its weight. The placeholder is
    // passed over in both.
    for (size_t i = 0; i < kLayerCount; ++i) {
        const AnimLayer& layer = layers[i];
        if (layer.state == LayerState::Released && layer.ramp.value <= kWeightEpsilon &&
            (layer.animId & kAnimIdCopyBit) != 0 && layer.animId != kPlaceholderAnim &&
            !HasTracks(list, tracks, layer.animId))
            return i;
    }
    for (size_t i = 0; i < kLayerCount; ++i) {
        const AnimLayer& layer = layers[i];
        if (layer.state == LayerState::Released && layer.animId != kPlaceholderAnim &&
            !HasTracks(list, tracks, layer.animId))
            return i;
    }
    // Last comes the released layer with the lowest weight. If none qualifies the answer is 0, the
    // oldest layer.
    size_t weakest = 0;
    float weight = kReleasableWeight;
    for (size_t i = 0; i < kLayerCount; ++i) {
        const AnimLayer& layer = layers[i];
        if (layer.state == LayerState::Released && layer.animId != kPlaceholderAnim && layer.ramp.value < weight) {
            weight = layer.ramp.value;
            weakest = i;
        }
    }
    return weakest;
}

// Gives back a reset layer behind all used ones, making room by a release when the set is full.
// The second Compact moves the freed place to the end, so that the order stays oldest first. The
// layer is still Empty on return: the caller must set its state before the next TakeLayer, which
// would otherwise hand out the same place again.
AnimLayer& TakeLayer(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, void* owner)
{
    Compact(set);
    size_t free = FirstEmpty(set);
    if (free == kNoLayer) {
        AnimLayerRelease(ReleaseCandidate(set, list, tracks), set, list, tracks, owner);
        Compact(set);
        free = FirstEmpty(set);
    }
    AnimLayer& layer = set.layers[free];
    layer = AnimLayer{};
    return layer;
}

size_t LowestPending(const AnimLayers& set)
{
    for (size_t i = 0; i < kLayerCount; ++i)
        if (set.layers[i].state == LayerState::Pending)
            return i;
    return kNoLayer;
}

void FadeOut(AnimLayer& layer, uint32_t ticks)
{
    RampLinear(layer.ramp, kRampKeep, 0, ticks);
}

// Turns the pending layer into the playing one ahead of a new play. The state lasts only for that
// play, as SetUpTransitions then turns playing layers into released ones; until then an animation
// fades in and runs as Pending.
void Promote(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, void* owner)
{
    const size_t i = LowestPending(set);
    if (i == kNoLayer)
        return;
    AnimLayer& layer = set.layers[i];
    layer.state = LayerState::Playing;
    AnimRunHandler(list.set, layer.animId, owner, HandlerCode::Playing, list, tracks);
    // A delay still left means that the animation was waiting for a transition animation to end
    // and has not come in yet. It is dropped, and the placeholder before it, which carries that
    // transition, fades out instead.
    if (layer.delay == 0 || i == 0)
        return;
    AnimLayerRelease(i, set, list, tracks, owner);
    AnimLayer& before = set.layers[i - 1];
    if (before.animId != kPlaceholderAnim || !Used(before))
        return;
    // The new id frees kPlaceholderAnim for the transition that the coming play may set up.
    const uint16_t fresh = FreshId(set);
    before.animId = fresh;
    FadeOut(before, kDefaultFadeTicks);
    RetagTracks(list, tracks, kPlaceholderAnim, fresh);
}

// Frees the new animation's id and the placeholder id, so that the coming layers and their tracks
// can be told from the old ones when the same animation is played again. The tick flag goes as
// well, so a renamed layer gets no more Tick calls.
void Rename(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, uint16_t animId)
{
    for (AnimLayer& layer : set.layers) {
        if (!Used(layer) || (layer.animId != animId && layer.animId != kPlaceholderAnim))
            continue;
        const uint16_t old = layer.animId;
        const uint16_t fresh = FreshId(set);
        layer.animId = fresh;
        layer.flags &= static_cast<uint16_t>(~kLayerTickHandler);
        RetagTracks(list, tracks, old, fresh);
    }
}

/// What a transition search looks for.
struct Match {
    bool anySource;
    bool toTrack;
};

// Looks through all gathered tables without stopping at a hit, so the last matching row wins. A
// row names its source by track entry and an inclusive range of word positions, or takes any
// source with -1; its destination is either a bank and entry or an animation id.
const TransitionRow* Search(const AnimTrack& source, const AnimTrack& destination, uint16_t newId, Match match)
{
    const TransitionRow* found = nullptr;
    for (uint32_t t = 0; t < state.transitions.count; ++t) {
        for (const TransitionRow& row : *state.transitions.entries[t].table) {
            const bool sourceOk = match.anySource
                                      ? row.fromEntry == -1
                                      : row.fromEntry == source.entry && source.cursor.wordIndex >= row.firstWord &&
                                            source.cursor.wordIndex <= row.lastWord;
            const auto toBank = static_cast<uint16_t>(row.toBank);
            const bool destinationOk =
                match.toTrack
                    ? toBank == (destination.bankNumber | kTransitionToTrack) && row.toEntry == destination.entry
                    : (toBank & kTransitionToTrack) == 0 && static_cast<uint16_t>(row.toEntry) == newId;
            if (sourceOk && destinationOk)
                found = &row;
        }
    }
    return found;
}

const TransitionRow* FindTransition(const AnimTrack& source, const AnimTrack& destination, uint16_t newId)
{
    // A row for the exact source beats one for any source, even if the latter names the
    // destination track; within each pair, the track beats the animation id.
    constexpr std::array<Match, 4> kSearches = {{{false, true}, {false, false}, {true, true}, {true, false}}};
    for (const Match& match : kSearches)
        if (const TransitionRow* row = Search(source, destination, newId, match))
            return row;
    return nullptr;
}

// A play puts the placeholder one place and the new layer two places after the layer that was
// playing. Null when that place lies past the fourth layer.
AnimLayer* LayerAfter(AnimLayers& set, size_t index, size_t places)
{
    return index + places < kLayerCount ? &set.layers[index + places] : nullptr;
}

void CrossFade(AnimLayers& set, size_t index, const TransitionRecord& record, const AnimTrack& source,
               const AnimTrack& destination)
{
    // The fade length is the frame count times a mean of both periods, weighted by `mix`: 10
    // frames, mix 0.25 and periods 2 and 4 give 10 * (0.75 * 2 + 0.25 * 4) = 25 ticks.
    const float mix = record.mix;
    const auto ticks = static_cast<uint32_t>(
        std::trunc(record.frames * ((1 - mix) * source.cursor.period + mix * destination.cursor.period)));
    const uint16_t id = set.layers[index].animId;
    // Older layers with copy ids fade at the same pace as the layer being replaced; the
    // placeholder is left alone.
    for (AnimLayer& layer : set.layers)
        if (Used(layer) &&
            (layer.animId == id || ((layer.animId & kAnimIdCopyBit) != 0 && layer.animId != kPlaceholderAnim)))
            FadeOut(layer, ticks);
    if (AnimLayer* incoming = LayerAfter(set, index, 2))
        RampLinear(incoming->ramp, 0, incoming->ramp.target, ticks);
}

/// False when the bank or the track of the transition animation is missing.
bool TransitionAnimation(AnimLayers& set, size_t index, const TransitionRecord& record, AnimTrackList& list,
                         AnimTracks tracks, uint16_t newId, void* owner)
{
    AnimLayer& layer = set.layers[index];
    layer.variant = static_cast<uint16_t>(AnimSetDefaultAnim(list.set));
    const uint32_t slot = AnimBankFind(list.set, record.bankNumber);
    if (slot == kNoSlot || slot >= kNoBankSlot)
        return false;
    const int32_t started =
        AnimTrackStartAt(list, tracks, static_cast<uint8_t>(slot), static_cast<int16_t>(record.entry), 1.0f,
                         kPlaceholderAnim, owner, layer.variant);
    if (started < 0)
        return false;
    const float h = AnimScriptDuration(tracks[static_cast<size_t>(started)].cursor.script);
    // The duration h splits into a fade of l ticks at either end and a middle of m. With h = 40
    // and mix 0.5, l is 10 and m is 20: the old layer fades out over 10 ticks, the new one waits
    // 30 and comes in over the last 10. A mix from 0 to 1 keeps 2 * l within the duration, so the
    // unsigned subtraction can't wrap.
    const auto l = static_cast<uint32_t>(std::trunc((1 - record.mix) * h * kHalf));
    const auto m = static_cast<uint32_t>(std::trunc(h)) - 2 * l;
    FadeOut(layer, l);
    if (AnimLayer* placeholder = LayerAfter(set, index, 1))
        RampPulse(placeholder->ramp, kRampKeep, 1.0f, static_cast<uint8_t>(l),
                  static_cast<uint16_t>(m & kPulseHoldMask));
    // This ramp stands still until the delay set below has run out, because AnimLayersAdvance
    // steps no ramp before that.
    if (AnimLayer* incoming = LayerAfter(set, index, 2))
        RampLinear(incoming->ramp, 0, incoming->ramp.target, l);
    for (AnimLayer& other : set.layers)
        if (Used(other) && other.animId == newId)
            other.delay = static_cast<float>(m + l);
    // Tracks that the handler started when the animation was queued have to wait as long as their
    // layer.
    AnimTracksSetDelay(list, tracks, newId, static_cast<float>(m + l));
    return true;
}

/// Fades every playing layer out toward the new animation, as the transition tables of the previous one say.
void SetUpTransitions(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, uint16_t newId, uint16_t previous,
                      void* owner)
{
    for (size_t i = 0; i < kLayerCount; ++i) {
        AnimLayer& layer = set.layers[i];
        if (Used(layer) && layer.animId == kPlaceholderAnim)
            layer.variant = static_cast<uint16_t>(AnimSetDefaultAnim(list.set));
        if (layer.state != LayerState::Playing)
            continue;
        layer.state = LayerState::Released;
        // The handler has run since the first gather and may have refilled the shared list for
        // another animation.
        if (!state.transitions.gathered || state.transitions.animId != previous)
            AnimTransitionGather(list.set, previous);
        const TransitionRow* row = nullptr;
        // The source is looked up by the layer's present id, not by `previous`, since Rename may
        // have changed it when the same animation is played again.
        const int32_t source = AnimTrackStrongest(layer.animId, tracks, list);
        const int32_t destination = AnimTrackStrongest(newId, tracks, list);
        if (state.transitions.count != 0 && source >= 0 && destination >= 0)
            row = FindTransition(tracks[static_cast<size_t>(source)], tracks[static_cast<size_t>(destination)], newId);
        bool done = false;
        if (row && row->record) {
            const TransitionRecord& record = *row->record;
            if (record.kind == TransitionKind::Cut || record.kind == TransitionKind::CutToo) {
                // At a constant weight of 0 the layer is released by the next advance that gets
                // past its delay.
                RampSet(layer.ramp, 0, 0, static_cast<int32_t>(RampKind::Constant), nullptr);
                done = true;
            } else if (record.kind == TransitionKind::CrossFade) {
                CrossFade(set, i, record, tracks[static_cast<size_t>(source)],
                          tracks[static_cast<size_t>(destination)]);
                done = true;
            } else if (record.kind == TransitionKind::Animation) {
                done = TransitionAnimation(set, i, record, list, tracks, newId, owner);
            }
        }
        // Covers a missing row or record, an unhandled kind and a transition animation that could
        // not start.
        if (!done)
            FadeOut(layer, kDefaultFadeTicks);
    }
}

}  // namespace

// Drops all earlier registrations; until a set is registered, its animations run no handler.
void AnimHandlersInit(uint32_t setCount)
{
    state.sets.assign(setCount, nullptr);
}

void AnimHandlersFree()
{
    state.sets.clear();
}

void AnimHandlersSet(uint16_t set, const AnimHandlerSet* handlers)
{
    // A set number beyond the count given to AnimHandlersInit is ignored.
    if (set < state.sets.size())
        state.sets[set] = handlers;
}

// Does nothing when the set or the handler is missing. The sources are resolved into the shared
// list, so a handler that triggers another run or AnimResolveList finds its own list refilled
// afterwards.
void AnimRunHandler(uint16_t set, uint16_t animId, void* owner, HandlerCode code, AnimTrackList& list,
                    AnimTracks tracks)
{
    if ((animId & kAnimIdCopyBit) != 0 || set >= state.sets.size() || !state.sets[set])
        return;
    const AnimHandlerSet& table = *state.sets[set];
    const std::vector<AnimHandler>& handlers = list.handlers == HandlerTable::SecondLayer ? table.layerHandlers
                                               : list.handlers == HandlerTable::Look      ? table.lookHandlers
                                                                                          : table.handlers;
    if (animId >= handlers.size() || !handlers[animId])
        return;
    AnimResolveEntry(set, animId, state.sources);
    handlers[animId](state.sources, animId, list, tracks, owner, code);
}

// The list is the shared one: it holds these sources only until the next resolve or handler run.
BlendSourceList& AnimResolveList(uint16_t set, uint16_t animId)
{
    AnimResolveEntry(set, animId, state.sources);
    return state.sources;
}

uint32_t AnimTransitionGather(uint16_t set, uint16_t animId)
{
    AnimTransitionGatherInto(set, animId, state.transitions);
    return state.transitions.count;
}

const TransitionList& AnimTransitions()
{
    return state.transitions;
}

// Resets only what marks a layer as unused; the other fields are cleared when TakeLayer hands the
// layer out.
void AnimLayersInit(AnimLayers& set)
{
    for (AnimLayer& layer : set.layers) {
        layer.animId = 0;
        layer.state = LayerState::Empty;
        layer.variant = kNoVariant;
    }
}

int AnimLayersPlay(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, uint16_t animId, float weight, void* owner)
{
    return AnimLayersPlayFrom(set, list, tracks, animId, weight, owner, 0);
}

int AnimLayersPlayFrom(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, uint16_t animId, float weight,
                       void* owner, float startPoint)
{
    // Read before Promote, which takes the layer out of the Pending state and would leave nothing
    // to find.
    const uint16_t previous = AnimLayersPendingAnim(set);
    Promote(set, list, tracks, owner);
    Rename(set, list, tracks, animId);
    // The placeholder is taken before the new layer so that it lies between the old and the new
    // one, where LayerAfter expects it. Unless a transition animation gives it a pulse, its weight
    // stays 0 and the next advance drops it.
    if (AnimTransitionGather(list.set, previous) != 0) {
        AnimLayer& placeholder = TakeLayer(set, list, tracks, owner);
        placeholder.state = LayerState::Released;
        placeholder.animId = kPlaceholderAnim;
        RampSet(placeholder.ramp, 0, 0, static_cast<int32_t>(RampKind::Constant), nullptr);
    }
    AnimLayer& layer = TakeLayer(set, list, tracks, owner);
    layer.state = LayerState::Pending;
    layer.animId = animId;
    RampLinear(layer.ramp, 0, weight, kDefaultFadeTicks);
    layer.startPoint = startPoint;
    // The layer already has its id and state, so the handler can find it by id. Tracks started
    // here also serve SetUpTransitions as the destination of its search.
    AnimRunHandler(list.set, animId, owner, HandlerCode::Queued, list, tracks);
    StartTracksAtStartPoint(set, list, tracks, animId, owner);
    SetUpTransitions(set, list, tracks, animId, previous, owner);
    return 0;
}

// Steps the layers from oldest to newest. Releases leave gaps that are closed only after the loop,
// so the indices hold while it runs; stopping at the first empty layer relies on the set being
// compact on entry.
void AnimLayersAdvance(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, void* owner, float ticks)
{
    for (size_t i = 0; i < kLayerCount; ++i) {
        AnimLayer& layer = set.layers[i];
        if (!Used(layer))
            break;
        // A waiting layer is left alone until its delay falls below zero. With a delay of 2 and
        // steps of 1, the first two calls leave 1 and 0 and skip it, and the third moves its ramp.
        layer.delay -= ticks;
        if (layer.delay >= 0)
            continue;
        layer.delay = 0;
        // Stepped before the test, so that a layer fading in from 0 gets its first step before its
        // weight is judged.
        RampStep(layer.ramp, ticks);
        if (layer.ramp.value <= kWeightEpsilon) {
            AnimLayerRelease(i, set, list, tracks, owner);
            continue;
        }
        if ((layer.flags & kLayerTickHandler) != 0)
            AnimRunHandler(list.set, layer.animId, owner, HandlerCode::Tick, list, tracks);
        if (HasTracks(list, tracks, layer.animId))
            continue;
        // A pending layer without tracks is offered to its handler on each advance until a track
        // starts; in any other state, having no tracks means that the layer is finished.
        if (layer.state == LayerState::Pending) {
            const uint16_t animId = layer.animId;
            AnimRunHandler(list.set, animId, owner, HandlerCode::Due, list, tracks);
            StartTracksAtStartPoint(set, list, tracks, animId, owner);
        } else
            AnimLayerRelease(i, set, list, tracks, owner);
    }
    Compact(set);
}

void AnimLayersStopAll(AnimLayers& set, AnimTrackList& list, AnimTracks tracks, void* owner)
{
    for (size_t i = kLayerCount; i-- > 0;)
        if (Used(set.layers[i]) && set.layers[i].state != LayerState::Pending)
            AnimLayerRelease(i, set, list, tracks, owner);
    Compact(set);
    AnimLayer& first = set.layers[0];
    if (first.state == LayerState::Pending) {
        first.delay = 0;
        RampSet(first.ramp, 1.0f, 1.0f, static_cast<int32_t>(RampKind::Constant), nullptr);
    }
}

// The handler runs first, while the tracks still exist; then all tracks of the id are freed. The
// place is left as a gap for Compact, and the id stays in it.
void AnimLayerRelease(size_t index, AnimLayers& set, AnimTrackList& list, AnimTracks tracks, void* owner)
{
    if (index >= kLayerCount)
        return;
    AnimLayer& layer = set.layers[index];
    AnimRunHandler(list.set, layer.animId, owner, HandlerCode::Released, list, tracks);
    AnimTracksFreeAnim(list, tracks, layer.animId);
    layer.state = LayerState::Empty;
}

// Gives the oldest used layer with the id. The pointer is good only until layers are next moved or
// released.
AnimLayer* AnimLayersFind(AnimLayers& set, uint16_t animId)
{
    for (AnimLayer& layer : set.layers)
        if (Used(layer) && layer.animId == animId)
            return &layer;
    return nullptr;
}

std::byte* AnimLayersFindAnim(AnimLayers& set, uint16_t animId)
{
    AnimLayer* layer = AnimLayersFind(set, animId);
    return layer ? layer->payload.data() : nullptr;
}

// A weight of 0 can mean a missing layer as well as one that has not come in or has faded out.
float AnimLayersWeight(AnimLayers& set, uint16_t animId)
{
    const AnimLayer* layer = AnimLayersFind(set, animId);
    return layer ? layer->ramp.value : 0;
}

float AnimLayersTimer(AnimLayers& set, uint16_t animId)
{
    const AnimLayer* layer = AnimLayersFind(set, animId);
    return layer ? layer->delay : 0;
}

// Holds back the fade as well as the start, since the advance steps no ramp while the delay lasts.
void AnimLayersSetTimer(AnimLayers& set, uint16_t animId, float ticks)
{
    for (AnimLayer& layer : set.layers)
        if (Used(layer) && layer.animId == animId)
            layer.delay = ticks;
}

uint16_t AnimLayersPendingAnim(const AnimLayers& set)
{
    const size_t i = LowestPending(set);
    return i == kNoLayer ? kNoPending : set.layers[i].animId;
}

// Reaches only layers in use, so flags are set after the play call or from its handler; a layer
// newly taken starts with none.
void AnimLayersSetFlags(AnimLayers& set, uint16_t animId, uint16_t bits)
{
    for (AnimLayer& layer : set.layers)
        if (Used(layer) && layer.animId == animId)
            layer.flags |= bits;
}

void AnimLayersClearFlags(AnimLayers& set, uint16_t animId, uint16_t bits)
{
    for (AnimLayer& layer : set.layers)
        if (Used(layer) && layer.animId == animId)
            layer.flags &= static_cast<uint16_t>(~bits);
}

// Replaces the default fade-in of the queued animation. If the Queued handler calls this, a
// cross-fade or transition animation set up afterwards keeps only the target and ramps to it from
// 0.
void AnimLayersSetPendingRamp(AnimLayers& set, uint16_t animId, float value, float target, int32_t kind,
                              const void* payload)
{
    for (AnimLayer& layer : set.layers) {
        if (layer.state == LayerState::Pending && layer.animId == animId) {
            RampSet(layer.ramp, value, target, kind, payload);
            return;
        }
    }
}

}  // namespace anim
