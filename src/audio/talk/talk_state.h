// The commentary library's one state, shared by its registration, queue, builder and generator sources, and the
// small lookups that all of them use. Only the library's own sources include it.
#pragma once

#include "audio/talk/phrase_library.h"
#include "audio/talk/phrase_records.h"
#include "audio/talk/sentence_builder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

inline constexpr uint16_t kSpchNoPhrase = 0xFFFF;
inline constexpr int kSpchHistoryEntries = 32;
/// The heap that `SpchOpen` allocates from until `SpchSetHeap` names another.
inline constexpr int32_t kSpchLoadHeap = 1;

struct SpchBankSlot {
    std::span<uint8_t> bank;  ///< empty = free
    int channel = 0;
};

/// A phrase found by its id: its bank slot and the bank bytes seen when it was found, so that a bank swapped out
/// since is noticed.
struct SpchPhraseRef {
    int slot = -1;
    const uint8_t* bankData = nullptr;
    uint32_t at = 0;
};

/// A request block: word 0 the phrase id, then the arguments; `words` is how many were allocated.
struct SpchBlock {
    int32_t* data = nullptr;
    uint32_t words = 0;
    /// Argument `index` (1-based), 0 for index 0 (no argument) or beyond the block.
    [[nodiscard]] int32_t Argument(uint32_t index) const { return index == 0 || index >= words ? 0 : data[index]; }
    [[nodiscard]] uint32_t Id() const { return words == 0 ? 0 : static_cast<uint32_t>(data[0]); }
};

struct SpchPick {
    int32_t handle = -1;
    int32_t tableIndex = -1;
    int32_t section = -1;
    int32_t element = 0;
};

struct SpchSentence {
    SpchPhraseRef phrase;
    uint32_t variantAt = 0;
    int variantIndex = 0;
    bool valid = false;
    int slotCount = 0;
    SpchBlock copy;
    std::array<SpchPick, kSpchMaxSlots> picks{};
};

struct SpchChannelState {
    int32_t mode = 0;
    int queued = 0;
    int lastQueued = -1;
    uint32_t lastSpoken = kSpchNoPhrase;
    int repeatCount = 0;
    SpchSentence sentence;
};

struct SpchQueueEntry {
    uint32_t stamp = 0;
    uint16_t sequence = 0;
    bool active = false;
    uint8_t channel = 255;
    SpchPhraseRef phrase;
    SpchBlock block;
};

struct SpchHistoryEntry {
    int16_t value = -1;
    int16_t key = -1;
};

struct SpchGenerator {
    std::array<uint32_t, 6> words{};
    std::array<SpchHistoryEntry, kSpchHistoryEntries> history{};
    int position = 0;
};

struct SpchLog {
    std::array<SpchLogEntry, kSpchLogEntries> entries{};
    int position = 0;
    int count = 0;
};

/// What `SpchOpen` adds around the library: its heap, the group table it allocated, and the host's stored values.
struct SpchOpenSettings {
    int32_t heap = kSpchLoadHeap;
    SpchGroupEntry* groupTable = nullptr;
    int32_t groupCapacity = 0;
    uint8_t hostByte = 0;
    uint32_t hostWord = 0;
};

struct SpchState {
    uint32_t running = 0;
    SpchAllocate allocate = nullptr;
    SpchFree free = nullptr;
    SpchTimeSource time = nullptr;
    int32_t timeOffset = 0;
    int32_t bytesPerSecond = 0;
    std::array<SpchBankSlot, kSpchBankSlots> banks{};
    std::span<SpchGroupEntry> groupStorage;
    int groupCount = 0;
    int32_t nextHandle = 0;
    uint32_t partition = 0;
    SpchPlayCallback play = nullptr;
    SpchConditionEvaluator evaluator = nullptr;
    SpchAnnouncer announcer = nullptr;
    SpchAcceptFilter accept = nullptr;
    SpchRetryHandler retry = nullptr;
    std::array<SpchChannelState, kSpchChannels> channels{};
    std::array<SpchQueueEntry, kSpchQueueEntries> queue{};
    uint32_t lastStamp = 0;
    uint16_t lastSequence = 0;
    bool queueing = false;
    bool speaking = false;
    SpchGenerator generator;
    SpchRequestEntry requestEntry = nullptr;
    SpchLog log;
    SpchLogFilter logFilter = nullptr;
    SpchOpenSettings open;
};

[[nodiscard]] SpchState& Spch();

// Lookups.
[[nodiscard]] std::optional<SpchPhraseRef> SpchFindPhrase(uint32_t phraseId);
/// The bank bytes of a reference, or empty when its slot no longer holds that bank.
[[nodiscard]] std::span<uint8_t> SpchRefBank(const SpchPhraseRef& ref);
[[nodiscard]] std::optional<SpchPhraseLayout> SpchRefPhrase(const SpchPhraseRef& ref);
[[nodiscard]] int SpchRefChannel(const SpchPhraseRef& ref);
[[nodiscard]] std::span<SpchGroupEntry> SpchGroups();
/// Table index of the group, or -1: the first met by a binary search on the id, or the exact (id, sub id).
[[nodiscard]] int SpchFindGroupById(uint16_t id);
[[nodiscard]] int SpchFindGroup(uint16_t id, uint16_t subId);
[[nodiscard]] int SpchFindGroupByHandle(int32_t handle);

// Blocks through the allocation hooks.
[[nodiscard]] SpchBlock SpchAllocateBlock(uint32_t words);
void SpchFreeBlock(SpchBlock& block);

// The queue and the sentence, for the builder.
void SpchReleaseEntry(int entry);
void SpchResetSentence(SpchSentence& sentence);
/// 1 when a wording of the request built; 0 when none did; -1 for a phrase without wordings.
[[nodiscard]] int SpchBuildSentence(const SpchBlock& request);
/// Speaks a channel's valid sentence: the pieces handed to the play callback.
[[nodiscard]] int SpchEmit(int channel);
/// Pushes a spoken element into a group's history ring.
void SpchHistoryPush(std::span<uint8_t> group, const SpchGroupLayout& layout, int element);
/// How many steps back (1 = most recent) the element was spoken, 0 when the ring does not hold it.
[[nodiscard]] int SpchHistoryRecency(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element);
void SpchSetPartitionBits(std::span<uint8_t> group, const SpchGroupLayout& layout, uint32_t value);

}  // namespace audio
