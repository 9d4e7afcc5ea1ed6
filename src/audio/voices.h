// Voices: one channel of one playing sound each. Playing a patch allocates a group of voices (one per channel of
// each matching region), steals lower-priority ones when the table is full, and returns one handle for the group.
// Every 10 ms tick advances envelopes, ramps, vibrato and tremolo and pushes gains and pitch into the mixer.
//
// A handle is the head voice's index in its low 8 bits and a serial above; a handle whose voice has moved on to
// another sound is dead and answers kSndBadHandle. Everything here runs under the library lock.
#pragma once

#include "audio/banks.h"
#include "audio/library.h"

#include <array>
#include <cstdint>

namespace audio {

inline constexpr uint16_t kSndPitchUnity = 4096;  // 4.12 fixed point
inline constexpr uint16_t kSndSpeedMin = 2048;
inline constexpr uint16_t kSndSpeedMax = 8192;
inline constexpr uint8_t kSndStreamPriority = 101;
inline constexpr uint8_t kSndMaxSoundPriority = 100;
inline constexpr uint16_t kSndClassAllSends = 0x0004;
inline constexpr int kSndMaxGroupChannels = 6;

struct SndPlayParams {
    uint8_t volume = 127;
    uint8_t pitchBend = 64;
    uint8_t key = 60;
    uint8_t velocity = 127;
    uint8_t dryLevel = 127;
    uint8_t sendLevel = 0;
    uint16_t azimuth = 0;
    int16_t elevation = 0;
    uint16_t pitchMultiplier = kSndPitchUnity;
    uint16_t speed = kSndPitchUnity;
    uint16_t tempo = kSndPitchUnity;
    uint16_t lowPassHz = 0xFFFF;
    uint16_t highPassHz = 0;
};

enum class SndVoiceActive : uint8_t { Free = 0, Playing = 1, LeaderWaiting = 2 };

struct SndVoice {
    int32_t handle = -1;
    std::array<int16_t, kSndMaxGroupChannels> members{};
    uint8_t channelCount = 0;
    int16_t bankSlot = -1;
    uint32_t frames = 0;
    uint16_t azimuth = 0;
    int16_t elevation = 0;
    uint32_t rate = 22050;
    uint8_t codec = 0;
    uint16_t voiceClass = 0;
    uint8_t groupId = 0;
    bool groupLeader = false;
    int16_t head = -1;
    uint8_t priority = 0;
    uint8_t velocityLevel = 127;
    uint32_t age = 0;
    float rampStep = 0, rampTarget = 0, volume = 1;
    int32_t envelopeStep = 0, envelopeLevel = 127 << 16, envelopeTicks = 0;
    float gain = 0;
    uint16_t baseAzimuth = 0;
    bool lfeOnly = false;
    std::array<int16_t, kSndMaxChannels> azimuthOffsets{};
    uint8_t envelopeSegments = 1, envelopeSegment = 0;
    int8_t releaseSegment = -1;
    uint8_t dryLevel = 127, sendLevel = 0;
    std::array<float, kSndMaxSends> sendGains{1, 1, 1, 1};
    uint8_t bendController = 64;
    uint8_t tremoloLength = 0, tremoloPosition = 0, vibratoLength = 0, vibratoPosition = 0;
    SndVoiceActive active = SndVoiceActive::Free;
    uint16_t speed = kSndPitchUnity;
    SndTableRef envelope, volumeCurve, pitchCurve, tremolo, vibrato;
    int32_t vibratoDepth = 0, bendRange = 0, basePitch = 0;
    uint16_t ratioCache = 0, pitchMultiplier = kSndPitchUnity, finalRatio = kSndPitchUnity;
};

void SndInitPlayParams(SndPlayParams& params);
/// The handle of the whole sound, or kSndBadHandle, kSndAlreadyPresent (slot registering), kSndNoFreeVoice.
[[nodiscard]] int32_t SndPlay(int bankSlot, uint32_t patch, const SndPlayParams& params);
[[nodiscard]] int SndLibVoiceRelease(int32_t handle);
[[nodiscard]] int SndLibVoiceStop(int32_t handle);
/// 1 when the sound has ended (or the handle is dead), 0 while it sounds.
[[nodiscard]] int SndLibVoiceIsDone(int32_t handle);
[[nodiscard]] int SndSetVolume(int32_t handle, int volume);
[[nodiscard]] int SndFadeVolume(int32_t handle, int ticks, int volume);
[[nodiscard]] int SndSetPosition(int32_t handle, uint16_t azimuth, int32_t elevation);
[[nodiscard]] int SndSetPitchBend(int32_t handle, int bend);
[[nodiscard]] int SndSetPitchMultiplier(int32_t handle, uint16_t multiplier);
[[nodiscard]] int SndSetDryLevel(int32_t handle, int level);
[[nodiscard]] int SndLibSetMasterVolume(int volume);
/// Volume x 127, or a negative code.
[[nodiscard]] int SndGetVoiceVolume(int32_t handle);

/// Voice-level parameters that streams and sound programs set on single voices.
enum class SndVoiceParam : uint8_t { Volume, Speed, Direction, Elevation, SendLevel, DryLevel, Mixer1, Mixer2, Pitch };
[[nodiscard]] int SndSetVoiceParam(int voiceIndex, SndVoiceParam param, int32_t value);

// For the other parts of the library.
void SndVoicesInit(uint16_t count);
void SndVoicesFree();
[[nodiscard]] std::span<SndVoice> SndVoices();
/// The head voice index of a live handle, or -1.
[[nodiscard]] int SndHeadOf(int32_t handle);
/// Allocates `count` voices of [first, end) at a priority; the handle goes to `handle`, the indices to `chosen`.
[[nodiscard]] int SndVoiceAlloc(int count, uint8_t priority, int32_t& handle, int first, int end,
                                std::array<int16_t, kSndMaxGroupChannels>& chosen);
/// Called when the mixer has finished a voice.
void SndVoiceFree(int voiceIndex);
void SndVoiceTick();
void SndComputeGain(SndVoice& voice);
void SndComputePitch(SndVoice& voice);
/// 4.12 pitch ratio of a cent offset: +1200 is 8192, -1200 is 2048.
[[nodiscard]] uint16_t SndCentsToRatio(int32_t cents);
/// Region pan 0..127 to a 16-bit angle: 0 gives 0xC000, 64 gives 0, 127 gives 16383.
[[nodiscard]] uint16_t SndPanCurve(int pan);
/// The number of voices in use.
[[nodiscard]] int SndVoicesInUse();
/// Pushes a voice's gains (dry x gain x pan per channel, sends) to its mixer record.
void SndPushGains(int voiceIndex);

}  // namespace audio
