// The commentary phrase library: turns a request to say a phrase about a list of arguments into a sentence of
// recorded pieces of speech. It owns its registered banks (what can be said, in how many wordings) and groups (the
// recorded pieces with their attribute values), a small request queue and one sentence per channel; it plays nothing
// itself, but hands each piece of a built sentence to the host's play callback. It owns no thread and takes no lock:
// everything runs on the host's thread. Banks and groups stay the caller's, are read in place and written at run time
// (memory bytes, history rings, availability bits, variable words); every one is checked whole before it is used.
//
// Always: while stopped, requests are refused and speaking does nothing; a refused operation leaves the state as it
// was. Phrase ids are bank << 24 | group << 16 | number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace core {
struct ResFileT;
}

namespace audio {

inline constexpr int kSpchChannels = 8;
inline constexpr int kSpchBankSlots = 8;
inline constexpr int kSpchLogEntries = 8;
inline constexpr int kSpchLogArguments = 50;
inline constexpr uint32_t kSpchRunning = 0x1789A34;

/// The id of a phrase: its bank's two numbers and its number inside that bank.
[[nodiscard]] constexpr uint32_t SpchPhraseId(uint32_t bank, uint32_t group, uint32_t index)
{
    return bank << 24 | (group & 0xFF) << 16 | (index & 0xFFFF);
}

/// One recorded piece to play, handed to the host in sentence order.
struct SpchSegment {
    int32_t groupHandle = -1;
    uint32_t offset = 0;  ///< bytes into the group's sound data
    uint32_t length = 0;  ///< bytes
    uint32_t phraseId = 0;
    uint8_t channel = 0;
    uint16_t subId = 0;
    uint8_t groupByte = 0;  ///< byte 9 of the phrase's bank
    uint8_t interrupt = 0;  ///< 1 on the first piece of an urgent phrase: it cuts in on what is playing
};

// Host callbacks, all called on the host's thread.
using SpchPlayCallback = void (*)(const SpchSegment& segment);
/// Positive: the condition holds; 0: it does not; negative: undecided.
using SpchConditionEvaluator = int (*)(uint32_t phraseId, int32_t tag, int32_t value, uint8_t groupByte);
/// Told, once a sentence is chosen, which argument values and attribute values it spoke about.
using SpchAnnouncer = void (*)(uint32_t phraseId, int32_t tag, int32_t value, uint8_t groupByte);
/// The request is built only when this answers 1.
using SpchAcceptFilter = int (*)(uint32_t phraseId);
/// Called when a request builds nothing; it may change the request's words. 0 or more: build once more; positive:
/// further attempts are allowed; negative: give up.
using SpchRetryHandler = int (*)(int attempt, std::span<int32_t> request);
using SpchAllocate = void* (*)(size_t bytes);
using SpchFree = void (*)(void* block);
using SpchTimeSource = uint32_t (*)();
/// The log's filter sees the low 16 bits of each phrase id; 0 drops the request.
using SpchLogFilter = int (*)(uint32_t phraseNumber);

/// The game-wide entry through which commentary is requested: `SpchRequestArray` while the library runs.
using SpchRequestEntry = int (*)(uint32_t phraseId, std::span<const int32_t> arguments);

/// Which recorded sound the lengths are measured in, for the bytes-per-second figure.
enum class SpchCodecKind : int32_t { Plain = 0, TenthRate = 1, TwoSevenths = 2 };

struct SpchConfig {
    SpchPlayCallback play = nullptr;
    uint32_t seed = 0;
    int32_t rate = 0;  ///< with `bitsPerFrame`: bytes a second = rate x bits / 8, then by the codec kind
    int32_t bitsPerFrame = 0;
    SpchCodecKind codec = SpchCodecKind::Plain;
    int32_t groupCapacity = 0;
    uint8_t logRequests = 0;
    uint8_t hostByte = 0;  ///< stored for the host, never read
    uint32_t hostWord = 0;
    SpchLogFilter logFilter = nullptr;
};

/// A group in the group table, which is kept sorted by (group id, sub id) as unsigned 16-bit values.
struct SpchGroupEntry {
    int32_t handle = -1;
    std::span<uint8_t> group;
};

struct SpchLogEntry {
    uint32_t phraseId = 0;
    int32_t argumentCount = 0;
    int32_t result = 0;
    std::array<int32_t, kSpchLogArguments> arguments{};
};

// Start and stop.
/// Starts with allocation from the sound heap, the system's 1/60-second clock and a group table of the capacity.
[[nodiscard]] int SpchOpen(const SpchConfig& config);
void SpchClose();
/// 0 when an allocation hook is missing. Clears every channel, bank slot, group and queued request.
[[nodiscard]] int SpchStart(SpchPlayCallback play, uint32_t seed, int32_t bytesPerSecond);
void SpchStop();
[[nodiscard]] bool SpchIsRunning();
/// The heap that `SpchOpen`'s allocation uses; returns the previous one.
int32_t SpchSetHeap(int32_t heap);
void SpchSetAllocator(SpchAllocate allocate, SpchFree free);
void SpchSetTimeSource(SpchTimeSource source);
/// Hands the library the storage of its group table, emptied; a running library only.
void SpchSetGroupTable(std::span<SpchGroupEntry> storage);
[[nodiscard]] int32_t SpchBytesPerSecond(const SpchConfig& config);

// The commentary request entry.
void SpchSetRequestEntry(SpchRequestEntry entry);
[[nodiscard]] SpchRequestEntry SpchGetRequestEntry();
/// Requests commentary through the entry installed now; 0 when none is.
int SpchCommentaryRequest(uint32_t phraseId, std::span<const int32_t> arguments);

// Banks.
/// 1 when registered on the channel (0..7). A bank with another version, numbers already registered, no free slot
/// or records that leave its bytes is refused with 0. Registering resets the memory bytes of the channel's banks.
[[nodiscard]] int SpchRegisterBank(std::span<uint8_t> bank, int channel);
[[nodiscard]] int SpchLoadBank(core::ResFileT* file, uint32_t item, int channel);
/// 1 when this very bank was registered on this channel.
int SpchUnregisterBank(std::span<const uint8_t> bank, int channel);

// Groups.
/// A new handle, or -1 without a table, with the table full, for a pair already present or a damaged group.
[[nodiscard]] int32_t SpchAddGroup(std::span<uint8_t> group);
/// With no destination the item is used where the resource file keeps it; otherwise it is copied there.
[[nodiscard]] int32_t SpchLoadGroup(core::ResFileT* file, uint32_t item, std::span<std::byte> destination = {});
void SpchRemoveGroup(int32_t handle);
[[nodiscard]] std::optional<std::span<uint8_t>> SpchGetGroup(int32_t handle);
void SpchResetGroupHistory(int32_t handle);
/// Makes the part of every group that the value chooses available again.
void SpchSetPartition(uint32_t value);

// Host callbacks and settings.
void SpchSetEvaluators(SpchConditionEvaluator evaluator, SpchAnnouncer announcer);
void SpchSetAcceptFilter(SpchAcceptFilter filter);
void SpchSetRetryHandler(SpchRetryHandler handler);
/// Mode 0 normal, 1 short (the bank's duration cap and priority threshold apply), 2 alternate.
void SpchSetChannelMode(int32_t mode, int channel);
void SpchSetTimeOffset(int32_t ticks);

// The request log.
[[nodiscard]] int SpchLogCount();
/// Entry 0 is the oldest still held.
[[nodiscard]] std::optional<SpchLogEntry> SpchLogRead(int index);

/// The handler of a bank's bound registry message: queues the phrase with the payload's words as arguments.
void SpchMessageHandler(std::span<const int32_t> payload, uint32_t phraseId);

}  // namespace audio
