// Animation layers: a character's animation state machine. The game plays an animation by id; the layer set queues
// it, fades the previous animation out (through a transition animation or a cross-fade when the banks define one)
// and calls the game's handler for the id, which starts the tracks that really move the character. Four layers,
// oldest first, used ones first.
//
// Layer states run: empty, pending (queued), playing (after the next play), released (fading out), empty again.
#pragma once

#include "anim/bank_table.h"
#include "anim/ramp.h"
#include "anim/tracks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace anim {

inline constexpr size_t kLayerCount = 4;
inline constexpr size_t kLayerPayloadBytes = 64;
inline constexpr uint16_t kNoVariant = 0xFFF0;
inline constexpr uint16_t kNoPending = 0xFFFF;
/// Fades that no transition table sets last this many ticks.
inline constexpr uint32_t kDefaultFadeTicks = 10;

enum class LayerState : int16_t { Empty = 0, Released = 1, Playing = 2, Pending = 3 };

/// Layer flag bits; the others are the game's.
enum LayerFlag : uint16_t { kLayerTickHandler = 0x0001 };

/// When the layers call an animation's handler.
enum class HandlerCode : uint8_t {
    Queued = 0,    ///< queued on a new pending layer
    Due = 1,       ///< a pending layer with no track is due to start
    Tick = 2,      ///< every tick of a layer with kLayerTickHandler
    Released = 3,  ///< released for good; its tracks go afterwards
    Playing = 4,   ///< the pending layer became the playing one
};

struct AnimLayer {
    uint16_t animId = 0;
    LayerState state = LayerState::Empty;
    uint16_t flags = 0;
    uint16_t variant = kNoVariant;  ///< selects the per-row key tables of a bank
    float delay = 0;
    float startPoint = 0;  ///< how far into its clip's length (0 to 1) the layer's first tracks start
    std::array<std::byte, kLayerPayloadBytes> payload{};  ///< the handler's scratch space
    AnimRamp ramp;
};

struct AnimLayers {
    std::array<AnimLayer, kLayerCount> layers{};
};

/// An animation handler: it usually picks a source of the list and starts a track on it.
using AnimHandler = void (*)(BlendSourceList& sources, uint16_t animId, AnimTrackList& list, AnimTracks tracks,
                             void* owner, HandlerCode code);
/// One animation set's handlers, by anim id; null entries do nothing. The second-layer and look tables serve the
/// track lists whose handler table is HandlerTable::SecondLayer or HandlerTable::Look, by their own small ranges of
/// ids.
struct AnimHandlerSet {
    std::vector<AnimHandler> handlers;
    std::vector<AnimHandler> layerHandlers;
    std::vector<AnimHandler> lookHandlers;
};

void AnimHandlersInit(uint32_t setCount);
void AnimHandlersFree();
void AnimHandlersSet(uint16_t set, const AnimHandlerSet* handlers);
/// Nothing for ids with kAnimIdCopyBit; else resolves the sources into the shared list and calls the handler.
void AnimRunHandler(uint16_t set, uint16_t animId, void* owner, HandlerCode code, AnimTrackList& list,
                    AnimTracks tracks);
[[nodiscard]] BlendSourceList& AnimResolveList(uint16_t set, uint16_t animId);
/// The count of transition tables gathered into the shared transition list.
uint32_t AnimTransitionGather(uint16_t set, uint16_t animId);
[[nodiscard]] const TransitionList& AnimTransitions();

void AnimLayersInit(AnimLayers& layers);
/// Queues the animation, fading in to the target weight (the game passes 1.0). The answer is always 0, so the
/// callers that start a clip drop it.
int AnimLayersPlay(AnimLayers& layers, AnimTrackList& list, AnimTracks tracks, uint16_t animId, float weight,
                   void* owner);
/// As AnimLayersPlay, with the tracks that the animation's handler starts for the layer set that fraction (0 to 1)
/// into their clip's length: a looping stance that many people take at once then does not move in step.
int AnimLayersPlayFrom(AnimLayers& layers, AnimTrackList& list, AnimTracks tracks, uint16_t animId, float weight,
                       void* owner, float startPoint);
void AnimLayersAdvance(AnimLayers& layers, AnimTrackList& list, AnimTracks tracks, void* owner, float ticks);
/// Releases every layer that is not pending; a pending first layer then starts at once at full weight.
void AnimLayersStopAll(AnimLayers& layers, AnimTrackList& list, AnimTracks tracks, void* owner);
void AnimLayerRelease(size_t index, AnimLayers& layers, AnimTrackList& list, AnimTracks tracks, void* owner);
[[nodiscard]] AnimLayer* AnimLayersFind(AnimLayers& layers, uint16_t animId);
[[nodiscard]] std::byte* AnimLayersFindAnim(AnimLayers& layers, uint16_t animId);
[[nodiscard]] float AnimLayersWeight(AnimLayers& layers, uint16_t animId);
[[nodiscard]] float AnimLayersTimer(AnimLayers& layers, uint16_t animId);
void AnimLayersSetTimer(AnimLayers& layers, uint16_t animId, float ticks);
/// The id of the lowest pending layer, kNoPending when none.
[[nodiscard]] uint16_t AnimLayersPendingAnim(const AnimLayers& layers);
void AnimLayersSetFlags(AnimLayers& layers, uint16_t animId, uint16_t bits);
void AnimLayersClearFlags(AnimLayers& layers, uint16_t animId, uint16_t bits);
void AnimLayersSetPendingRamp(AnimLayers& layers, uint16_t animId, float value, float target, int32_t kind,
                              const void* payload);

}  // namespace anim
