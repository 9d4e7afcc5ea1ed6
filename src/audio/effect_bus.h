// Effect buses: each send is a mono float bus that a loaded preset turns into up to six output channels through a
// small graph of filter, delay and gain units, then mixes into the channel buses (the stadium's reverberation).
// Bus objects and their presets come from the library heap's owner, the sound front end.
#pragma once

#include "audio/library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace audio {

inline constexpr int kSndPresetHeadBytes = 56;
inline constexpr int kSndProcessBlocksAfterSend = 3000;

enum class SndUnitType : uint8_t {
    Input = 0,
    OnePoleLowPass = 1,
    LowPass9 = 2,
    HighPass9 = 3,
    BandPass9 = 4,
    Resonator = 5,
    Gain = 6,
    AllPassDelay = 7,
    Sum = 8,
    Split = 9,
};

/// One unit of a preset graph; it pulls its inputs and fills a block.
class SndEffectUnit {
public:
    virtual ~SndEffectUnit() = default;
    virtual void Process(int frames, float* output) = 0;
    std::array<SndEffectUnit*, 2> inputs{};
};

/// The all-pass delay: delay = 16 x the smallest prime not below max(3, rate x (ms / 16) / 1000).
[[nodiscard]] uint32_t SndAllPassDelayLength(uint32_t rate, uint32_t milliseconds);
/// Makes a unit from its record's type and parameters (p2, p4, p6); null for an unknown type.
[[nodiscard]] std::unique_ptr<SndEffectUnit> SndMakeUnit(SndUnitType type, uint16_t p2, uint16_t p4, uint16_t p6,
                                                         uint32_t rate, const float* const* sendBus);

struct SndEffectBus;
[[nodiscard]] int SndSetSendCount(int count);
[[nodiscard]] int SndSendCount();
/// kSndNoMemory (answered as -2 by translation) when the bus cannot be made.
[[nodiscard]] int SndBusCreate(int zero, uint32_t word, int send, SndEffectBus*& bus);
[[nodiscard]] int SndBusSetGain(SndEffectBus& bus, float gain);
/// Builds the preset graph from its data; kSndDamagedData when its records overrun the data.
[[nodiscard]] int SndBusLoadPreset(SndEffectBus& bus, std::span<const uint8_t> data);
void SndBusUnload(SndEffectBus& bus);
void SndBusFree(SndEffectBus* bus);
/// Whether any send holds a preset (reconfiguration is refused then).
[[nodiscard]] bool SndAnyPresetLoaded();
/// The mixer's per-block effect hook.
void SndEffectProcess(int frames, std::span<float* const> channelBuses, std::span<float* const> sendBuses);

}  // namespace audio
