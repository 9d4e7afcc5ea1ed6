/*
 * Runs the phrase library's shared state: its start and stop, the registered banks, the table of
 * groups, the host's callbacks and the log of requests. SpchOpen sets the allocator, starts the
 * library and then supplies the group table, and that order matters because SpchStart refuses to
 * run without an allocator and SpchSetGroupTable does nothing until the library runs. Banks sit in
 * fixed slots and are found by the numbers in a phrase id, while groups are kept sorted by id and
 * sub-id for binary search. Requests arrive through the current request entry or through registry
 * messages bound to a bank's phrases. The library keeps spans of bank and group bytes and writes
 * into them, so their owner must keep them alive and in place.
 */
#include "audio/talk/phrase_library.h"

#include "audio/front/registry.h"
#include "audio/talk/talk_state.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/system.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace audio {

namespace {

constexpr int kMaxChannel = kSpchChannels - 1;
constexpr int32_t kBitsPerByte = 8;

SpchState gState;

/// A phrase hung on a registry message: the resolved handle and the handler node that the registry links into the
/// message's list. The file's binding entry has room for both, but as 32-bit words; here they live natively, and
/// never move or die while the registry may still walk them.
struct SpchBoundPhrase {
    ShrHandle handle;
    ShrListener node;
    uint32_t phraseId = 0;
};

// Changed only at its back, which in a deque leaves the addresses of the other elements valid.
std::deque<SpchBoundPhrase> gBoundPhrases;

/// The binding entry's lookup key: the name's offset from the end of the entry table, then the block and name ids.
constexpr uint32_t kBindingKeyBlockId = 4;
constexpr uint32_t kBindingKeyNameId = 6;

// Uses the heap that SpchSetHeap chose last, as it stands at the moment of the call.
void* AllocateFromHeap(size_t bytes)
{
    return core::MemAllocInHeap(static_cast<core::MemHeapId>(gState.open.heap), bytes);
}

void FreeToHeap(void* block)
{
    core::MemFree(block);
}

[[nodiscard]] bool Running()
{
    return gState.running == kSpchRunning;
}

void ClearCallbacks()
{
    gState.evaluator = nullptr;
    gState.announcer = nullptr;
    gState.accept = nullptr;
    gState.retry = nullptr;
}

/// The logging entry: the filter may drop a request; every request that passes is kept in the ring.
int LoggingRequest(uint32_t phraseId, std::span<const int32_t> arguments)
{
    // The filter sees only the low 16 bits, the phrase's number without its bank and group. A
    // dropped request leaves no log entry.
    if (gState.logFilter != nullptr && gState.logFilter(phraseId & 0xFFFF) == 0)
        return 0;
    // Arguments past the log's limit are cut from the request itself, not just from its log entry.
    const auto kept = arguments.first(std::min<size_t>(arguments.size(), kSpchLogArguments));
    // Made before the entry is written, so that the log can hold its result.
    const int result = SpchRequestArray(phraseId, kept);
    SpchLogEntry& entry = gState.log.entries[static_cast<size_t>(gState.log.position)];
    entry = {};
    entry.phraseId = phraseId;
    entry.argumentCount = static_cast<int32_t>(kept.size());
    entry.result = result;
    std::copy(kept.begin(), kept.end(), entry.arguments.begin());
    // The position is the next place to write and wraps, while the count stops at the ring's size;
    // SpchLogRead needs both to find the oldest entry.
    gState.log.position = (gState.log.position + 1) % kSpchLogEntries;
    gState.log.count = std::min(gState.log.count + 1, kSpchLogEntries);
    return result;
}

void ResetBankMemory(std::span<uint8_t> bank)
{
    const auto layout = SpchReadBank(bank);
    // Writes into the caller's bytes, since a bank's memory is part of the bank.
    if (layout)
        std::fill_n(bank.begin() + layout->memoryAt, layout->memoryCount, kSpchMemoryUnset);
}

/// The registry calls this with the message's payload: the phrase's arguments, one 32-bit word each.
void OnBoundMessage(const void* payload, void* user)
{
    const auto& bound = *static_cast<const SpchBoundPhrase*>(user);
    // Resolved at each message and not at binding, because the bank may have been unregistered
    // since. The node stays linked, and the message then finds no phrase and does nothing.
    const auto ref = SpchFindPhrase(bound.phraseId);
    const auto phrase = ref ? SpchRefPhrase(*ref) : std::nullopt;
    // The payload carries no length, so the phrase's own argument count decides how many words are
    // read; the sender must supply at least that many. A negative count reads none.
    const size_t words =
        phrase && payload != nullptr ? static_cast<size_t>(std::max<int8_t>(phrase->argumentCount, 0)) : 0;
    SpchMessageHandler(std::span(static_cast<const int32_t*>(payload), words), bound.phraseId);
}

/// Resolves the message and adds the phrase's handler to it. A name no registered block declares leaves the phrase
/// unbound: it can still be requested directly.
void BindPhrase(std::string_view name, uint16_t blockId, uint16_t nameId, uint32_t phraseId)
{
    // The query takes a C string, and a string_view does not promise a terminating zero.
    const std::string text(name);
    const ShrQuery query{text.c_str(), blockId, nameId};
    SpchBoundPhrase candidate;
    if (ShrFindMessageLocked(candidate.handle, query) != kShrOk)
        return;
    // Stored before the node is filled in, because the user pointer and the linked node need the
    // element's final address.
    SpchBoundPhrase& bound = gBoundPhrases.emplace_back(candidate);
    bound.phraseId = phraseId;
    bound.node.onPayload = OnBoundMessage;
    bound.node.user = &bound;
    // A refused node was not linked, so its element can go; it is still the last one.
    if (ShrAddMessageHandlerLocked(bound.handle, bound.node) != kShrOk)
        gBoundPhrases.pop_back();
}

/// Hangs every phrase of the bank on the registry message its binding entry names, once per bank.
void BindBank(std::span<uint8_t> bank)
{
    const auto layout = SpchReadBank(bank);
    const uint32_t done = static_cast<uint32_t>(SpchBankByte::BindingsDone);
    // The flag is a byte of the bank itself, so it holds for these bytes however often they are
    // registered.
    if (!layout || layout->bindingAt == 0 || bank[done] != 0)
        return;
    const auto table = static_cast<uint32_t>(layout->bindingAt);
    // Name offsets count from here, just behind the last entry.
    const uint32_t names = table + kSpchBindingEntryBytes * layout->phraseCount;
    for (uint32_t i = 0; i < layout->phraseCount; ++i) {
        const auto phrase = SpchReadPhrase(bank, SpchPhraseAt(bank, i));
        const uint32_t entry = table + kSpchBindingEntryBytes * i;
        const uint32_t nameAt = names + SpchRead32(bank, entry);
        const auto* name = reinterpret_cast<const char*>(bank.data() + nameAt);
        const uint32_t id =
            SpchPhraseId(layout->bankNumber, layout->groupNumber, static_cast<uint16_t>(phrase ? phrase->number : 0));
        // Checked at registration: every name ends inside the bank.
        BindPhrase(std::string_view(name), SpchRead16(bank, entry + kBindingKeyBlockId),
                   SpchRead16(bank, entry + kBindingKeyNameId), id);
    }
    // Set whether or not each name was found, so a name unknown now is not looked up again for
    // these bytes.
    bank[done] = 1;
}

// A bank's identity is its bank and group number together; two banks may share one of them.
[[nodiscard]] bool SameNumbers(std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    const auto bankNumber = static_cast<size_t>(SpchBankByte::BankNumber);
    const auto groupNumber = static_cast<size_t>(SpchBankByte::GroupNumber);
    return a[bankNumber] == b[bankNumber] && a[groupNumber] == b[groupNumber];
}

}  // namespace

SpchState& Spch()
{
    return gState;
}

// Start and stop.

int32_t SpchBytesPerSecond(const SpchConfig& config)
{
    // At 22050 frames a second and 16 bits this is 44100 bytes; TenthRate makes it 4410 and
    // TwoSevenths 12600. Divisions round down.
    int32_t bytes = config.rate * config.bitsPerFrame / kBitsPerByte;
    if (config.codec == SpchCodecKind::TenthRate)
        bytes /= 10;
    else if (config.codec == SpchCodecKind::TwoSevenths)
        bytes = bytes * 2 / 7;
    return bytes;
}

int SpchOpen(const SpchConfig& config)
{
    // Has to precede SpchStart, which fails without an allocator.
    SpchSetAllocator(AllocateFromHeap, FreeToHeap);
    if (SpchStart(config.play, config.seed, SpchBytesPerSecond(config)) == 0)
        return 0;
    const int32_t capacity = std::max(config.groupCapacity, 0);
    gState.open.groupCapacity = capacity;
    gState.open.groupTable = nullptr;
    if (capacity > 0) {
        // The open still succeeds if this allocation fails; SpchAddGroup returns -1 as long as
        // there is no group storage.
        void* storage = gState.allocate(sizeof(SpchGroupEntry) * static_cast<size_t>(capacity));
        if (storage != nullptr) {
            gState.open.groupTable = static_cast<SpchGroupEntry*>(storage);
            // The allocator hands back raw memory, so the entries must be constructed before they
            // are used as a table.
            std::uninitialized_value_construct_n(gState.open.groupTable, capacity);
            SpchSetGroupTable({gState.open.groupTable, static_cast<size_t>(capacity)});
        }
    }
    SpchSetTimeSource(core::SysTicks60);
    gState.log = {};
    gState.logFilter = config.logFilter;
    gState.open.hostByte = config.hostByte;
    gState.open.hostWord = config.hostWord;
    // Comes after SpchStart, which puts the plain request entry in place and would undo this.
    if (config.logRequests != 0)
        gState.requestEntry = LoggingRequest;
    return 1;
}

void SpchClose()
{
    // Run first, so that the library has dropped its span of the table before the table is freed.
    // The groups' own bytes are not freed here.
    SpchStop();
    if (gState.open.groupTable != nullptr && gState.free != nullptr)
        gState.free(gState.open.groupTable);
    gState.open.groupTable = nullptr;
    gState.open.groupCapacity = 0;
}

int SpchStart(SpchPlayCallback play, uint32_t seed, int32_t bytesPerSecond)
{
    if (gState.allocate == nullptr || gState.free == nullptr)
        return 0;
    SpchFlush();
    for (SpchChannelState& channel : gState.channels)
        SpchResetSentence(channel.sentence);
    gState.play = play;
    ClearCallbacks();
    // The seed also picks the partition: groups added later make available only the elements of
    // that share, until SpchSetPartition changes it.
    gState.partition = seed;
    gState.bytesPerSecond = bytesPerSecond;
    gState.requestEntry = SpchRequestArray;
    SpchSeed(seed);
    gState.timeOffset = 0;
    for (SpchChannelState& channel : gState.channels) {
        channel.mode = 0;
        channel.lastSpoken = kSpchNoPhrase;
        channel.repeatCount = 0;
    }
    // Banks and groups from before are forgotten, and handles start again at 0, so a handle from
    // an earlier run may now name another group.
    gState.banks = {};
    gState.groupCount = 0;
    gState.nextHandle = 0;
    gState.running = kSpchRunning;
    return 1;
}

void SpchStop()
{
    // A second stop does nothing, which also lets SpchClose be called on a stopped library.
    if (!Running())
        return;
    SpchFlush();
    for (SpchChannelState& channel : gState.channels)
        SpchResetSentence(channel.sentence);
    gState.running = 0;
    gState.play = nullptr;
    ClearCallbacks();
    // Only lets go of the span; freeing the table is left to whoever supplied it.
    gState.groupStorage = {};
    gState.groupCount = 0;
    gState.banks = {};
    // An entry installed by the host is left in place.
    if (gState.requestEntry == SpchRequestArray || gState.requestEntry == LoggingRequest)
        gState.requestEntry = nullptr;
}

bool SpchIsRunning()
{
    return Running();
}

// Returns the previous heap so that a caller can put it back.
int32_t SpchSetHeap(int32_t heap)
{
    const int32_t previous = gState.open.heap;
    gState.open.heap = heap;
    return previous;
}

void SpchSetAllocator(SpchAllocate allocate, SpchFree free)
{
    gState.allocate = allocate;
    gState.free = free;
}

void SpchSetTimeSource(SpchTimeSource source)
{
    gState.time = source;
}

// Replacing the table starts an empty one; groups already added are not carried over.
void SpchSetGroupTable(std::span<SpchGroupEntry> storage)
{
    if (!Running())
        return;
    gState.groupStorage = storage;
    gState.groupCount = 0;
}

void SpchSetRequestEntry(SpchRequestEntry entry)
{
    gState.requestEntry = entry;
}

SpchRequestEntry SpchGetRequestEntry()
{
    return gState.requestEntry;
}

// Goes to whichever entry is installed, plain, logging or the host's own; without one the request
// gives 0.
int SpchCommentaryRequest(uint32_t phraseId, std::span<const int32_t> arguments)
{
    return gState.requestEntry != nullptr ? gState.requestEntry(phraseId, arguments) : 0;
}

// Banks.

int SpchRegisterBank(std::span<uint8_t> bank, int channel)
{
    if (channel < 0 || channel > kMaxChannel)
        return 0;
    // Comes before the direct reads of the bank's header bytes below.
    if (!SpchCheckBank(bank))
        return 0;
    const bool version = bank[static_cast<size_t>(SpchBankByte::VersionMajor)] == kSpchVersionMajor &&
                         bank[static_cast<size_t>(SpchBankByte::VersionMinor)] == kSpchVersionMinor;
    const bool duplicate = std::any_of(gState.banks.begin(), gState.banks.end(), [&](const SpchBankSlot& slot) {
        return !slot.bank.empty() && SameNumbers(slot.bank, bank);
    });
    int registered = 0;
    if (version && !duplicate) {
        const auto free = std::find_if(gState.banks.begin(), gState.banks.end(),
                                       [](const SpchBankSlot& slot) { return slot.bank.empty(); });
        if (free != gState.banks.end()) {
            *free = {bank, channel};
            // A new bank clears the memory of every bank on its channel, itself included, so they
            // all start from the same unset state.
            for (const SpchBankSlot& slot : gState.banks) {
                if (!slot.bank.empty() && slot.channel == channel)
                    ResetBankMemory(slot.bank);
            }
            registered = 1;
        }
    }
    // Reached even when the bank took no slot; its flag keeps a second pass from binding the
    // phrases twice.
    BindBank(bank);
    return registered;
}

int SpchLoadBank(core::ResFileT* file, uint32_t item, int channel)
{
    std::byte* data = core::ResGetItem(file, item, core::MemHeapId::Main);
    if (data == nullptr)
        return 0;
    return SpchRegisterBank({reinterpret_cast<uint8_t*>(data), core::ResGetItemSize(file, item)}, channel);
}

// Matches the address of the bytes and not their content, so an equal copy of the bank is not
// found.
int SpchUnregisterBank(std::span<const uint8_t> bank, int channel)
{
    for (SpchBankSlot& slot : gState.banks) {
        if (!slot.bank.empty() && slot.bank.data() == bank.data() && slot.channel == channel) {
            slot = {};
            return 1;
        }
    }
    return 0;
}

// Lookups.

std::optional<SpchPhraseRef> SpchFindPhrase(uint32_t phraseId)
{
    // For example, 0x03020011 is phrase 17 of bank 3, group 2.
    const auto bankNumber = static_cast<uint8_t>(phraseId >> 24);
    const auto groupNumber = static_cast<uint8_t>(phraseId >> 16);
    const auto number = static_cast<int16_t>(phraseId & 0xFFFF);
    for (int s = 0; s < kSpchBankSlots; ++s) {
        const std::span<uint8_t> bank = gState.banks[static_cast<size_t>(s)].bank;
        if (bank.empty() || bank[static_cast<size_t>(SpchBankByte::BankNumber)] != bankNumber ||
            bank[static_cast<size_t>(SpchBankByte::GroupNumber)] != groupNumber)
            continue;
        const uint16_t count = SpchRead16(bank, static_cast<uint32_t>(SpchBankByte::PhraseCount));
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = SpchPhraseAt(bank, i);
            if (static_cast<int16_t>(SpchRead16(bank, at)) == number)
                return SpchPhraseRef{s, bank.data(), at};
        }
        // No two slots hold the same pair of numbers, so once this bank lacks the phrase, no other
        // can have it.
        return std::nullopt;
    }
    return std::nullopt;
}

std::span<uint8_t> SpchRefBank(const SpchPhraseRef& ref)
{
    if (ref.slot < 0 || ref.slot >= kSpchBankSlots)
        return {};
    const std::span<uint8_t> bank = gState.banks[static_cast<size_t>(ref.slot)].bank;
    // The slot may have been emptied or given to another bank since the ref was made; comparing
    // the addresses turns such a stale ref into an empty span.
    return bank.data() == ref.bankData ? bank : std::span<uint8_t>{};
}

std::optional<SpchPhraseLayout> SpchRefPhrase(const SpchPhraseRef& ref)
{
    const std::span<uint8_t> bank = SpchRefBank(ref);
    if (bank.empty())
        return std::nullopt;
    return SpchReadPhrase(bank, ref.at);
}

// Expects a ref from SpchFindPhrase, whose slot is within range.
int SpchRefChannel(const SpchPhraseRef& ref)
{
    return gState.banks[static_cast<size_t>(ref.slot)].channel;
}

// Groups.

std::span<SpchGroupEntry> SpchGroups()
{
    // Just the filled front of the storage, which is kept sorted by GroupKey.
    return gState.groupStorage.first(static_cast<size_t>(gState.groupCount));
}

namespace {

[[nodiscard]] uint32_t GroupKey(std::span<const uint8_t> group)
{
    // The id lies above the sub-id, so the order is by id first: id 5 with sub-id 2 gives
    // 0x00050002.
    return static_cast<uint32_t>(SpchRead16(group, 0)) << 16 | SpchRead16(group, 2);
}

}  // namespace

// Finds some group with the id, not necessarily the first: with ids 3, 7, 7, 7, 9, a search for 7
// returns index 2.
int SpchFindGroupById(uint16_t id)
{
    const auto groups = SpchGroups();
    int low = 0;
    int high = static_cast<int>(groups.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const uint16_t found = SpchRead16(groups[static_cast<size_t>(middle)].group, 0);
        if (found == id)
            return middle;
        if (found < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

int SpchFindGroup(uint16_t id, uint16_t subId)
{
    const auto groups = SpchGroups();
    const uint32_t key = static_cast<uint32_t>(id) << 16 | subId;
    const auto at = std::lower_bound(groups.begin(), groups.end(), key,
                                     [](const SpchGroupEntry& entry, uint32_t k) { return GroupKey(entry.group) < k; });
    return at != groups.end() && GroupKey(at->group) == key ? static_cast<int>(at - groups.begin()) : -1;
}

// Searches one by one, because the table is ordered by key and not by handle. Indices shift as
// groups come and go, while a handle stays with its group.
int SpchFindGroupByHandle(int32_t handle)
{
    const auto groups = SpchGroups();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].handle == handle)
            return static_cast<int>(i);
    }
    return -1;
}

// Splits the elements into nearly equal runs and marks only the run that value selects. With 10
// elements, 3 parts and value 4, part 1 is chosen, which holds elements 4 to 6, so the first byte
// becomes 0x70 and the second 0.
void SpchSetPartitionBits(std::span<uint8_t> group, const SpchGroupLayout& layout, uint32_t value)
{
    if (!layout.hasAvailability)
        return;
    // A count of 0 would divide by zero; such a group is one partition.
    const uint32_t parts = std::max<uint32_t>(group[layout.availability], 1);
    const uint32_t elements = layout.elementCount;
    const uint32_t k = value % parts;
    const uint32_t q = elements / parts;
    const uint32_t r = elements % parts;
    // The first r parts get one element more: for 10 elements in 3 parts they begin at 0, 4 and 7,
    // and start(3) is 10, the end. With more parts than elements, the last parts are empty.
    const auto start = [&](uint32_t part) { return part <= r ? part * (q + 1) : part * q + r; };
    // The bit set follows the count byte and is rounded up to whole bytes, so 10 elements take 2.
    const std::span<uint8_t> bits = group.subspan(layout.availability + 1, (elements + 7) / 8);
    std::fill(bits.begin(), bits.end(), uint8_t{0});
    for (uint32_t e = start(k); e < start(k + 1) && e < elements; ++e)
        bits[e / 8] = static_cast<uint8_t>(bits[e / 8] | 1u << (e % 8));
}

int32_t SpchAddGroup(std::span<uint8_t> group)
{
    // The table never grows; a full one, or none at all, refuses the group.
    if (gState.groupStorage.empty() || gState.groupCount >= static_cast<int>(gState.groupStorage.size()))
        return -1;
    const auto layout = SpchReadGroup(group);
    if (!layout || !SpchCheckGroup(group) || SpchFindGroup(layout->id, layout->subId) >= 0)
        return -1;
    SpchSetPartitionBits(group, *layout, gState.partition);
    // Includes one entry beyond the filled ones, as the space that the shift below opens up.
    const auto groups = gState.groupStorage.first(static_cast<size_t>(gState.groupCount) + 1);
    const uint32_t key = GroupKey(group);
    // Searches only the old entries, then moves those with larger keys one place back, so the
    // table stays sorted for the binary searches.
    const auto at = std::upper_bound(groups.begin(), groups.end() - 1, key,
                                     [](uint32_t k, const SpchGroupEntry& entry) { return k < GroupKey(entry.group); });
    std::move_backward(at, groups.end() - 1, groups.end());
    *at = {gState.nextHandle, group};
    ++gState.groupCount;
    // Removing a group does not free its handle for reuse; numbering restarts only with SpchStart.
    return gState.nextHandle++;
}

int32_t SpchLoadGroup(core::ResFileT* file, uint32_t item, std::span<std::byte> destination)
{
    const uint32_t size = core::ResGetItemSize(file, item);
    std::byte* data = nullptr;
    // Without a destination the item is placed in the main heap. A destination smaller than the
    // item loads nothing and the call gives -1.
    if (destination.empty()) {
        data = core::ResGetItem(file, item, core::MemHeapId::Main);
    } else if (destination.size() >= size) {
        // A file that is not ready to be read in one go loads the item into the caller's memory instead.
        const auto target = destination.first(size);
        if (core::ResReadItem(file, item, target) == core::ErrorCode::Ok)
            data = target.data();
        else
            data = core::ResLoadItemInto(file, item, target);
    }
    if (data == nullptr)
        return -1;
    return SpchAddGroup({reinterpret_cast<uint8_t*>(data), size});
}

void SpchRemoveGroup(int32_t handle)
{
    const int index = SpchFindGroupByHandle(handle);
    if (index < 0)
        return;
    const auto groups = SpchGroups();
    // Closes the gap without disturbing the order. The last entry is then a leftover and is
    // cleared, and the group's bytes stay with their owner.
    std::move(groups.begin() + index + 1, groups.end(), groups.begin() + index);
    groups.back() = {};
    --gState.groupCount;
}

std::optional<std::span<uint8_t>> SpchGetGroup(int32_t handle)
{
    if (!Running())
        return std::nullopt;
    const int index = SpchFindGroupByHandle(handle);
    if (index < 0)
        return std::nullopt;
    return gState.groupStorage[static_cast<size_t>(index)].group;
}

void SpchResetGroupHistory(int32_t handle)
{
    const int index = SpchFindGroupByHandle(handle);
    if (index < 0)
        return;
    const std::span<uint8_t> group = gState.groupStorage[static_cast<size_t>(index)].group;
    const auto layout = SpchReadGroup(group);
    if (!layout || layout->historyLength == 0)
        return;
    // The history is a position byte followed by a ring of element numbers; both parts are reset.
    group[layout->history] = 0;
    std::fill_n(group.begin() + layout->history + 1, layout->historyLength, kSpchNone);
}

void SpchSetPartition(uint32_t value)
{
    if (!Running())
        return;
    // Kept as well as applied, so that groups added later get the same share.
    gState.partition = value;
    for (const SpchGroupEntry& entry : SpchGroups()) {
        const auto layout = SpchReadGroup(entry.group);
        if (layout)
            SpchSetPartitionBits(entry.group, *layout, value);
    }
}

void SpchHistoryPush(std::span<uint8_t> group, const SpchGroupLayout& layout, int element)
{
    if (layout.historyLength == 0)
        return;
    uint8_t& position = group[layout.history];
    // The position is a byte of the group's data, so it is checked before it is used as an index.
    // One that is too large writes nothing, and the modulo below brings it back into range.
    if (position < layout.historyLength)
        group[layout.history + 1 + position] = static_cast<uint8_t>(element);
    // In a ring of 4, position 3 fills the last place and the next push goes to place 0.
    position = static_cast<uint8_t>((position + 1) % layout.historyLength);
}

// Gives 1 for the element pushed last, 2 for the one before it, and 0 for one the ring does not
// hold.
int SpchHistoryRecency(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element)
{
    const int length = layout.historyLength;
    if (length == 0)
        return 0;
    const int position = group[layout.history];
    for (int back = 1; back <= length; ++back) {
        // The remainder of a negative number is negative in C++, hence the added length: with
        // length 4, position 1 and back 3, -2 becomes place 2.
        const int at = ((position - back) % length + length) % length;
        if (group[layout.history + 1 + static_cast<uint32_t>(at)] == element)
            return back;
    }
    return 0;
}

// Host callbacks and settings.

void SpchSetEvaluators(SpchConditionEvaluator evaluator, SpchAnnouncer announcer)
{
    // Callbacks given before the start are ignored, and starting or stopping clears them, so a
    // host sets them after each start.
    if (!Running())
        return;
    gState.evaluator = evaluator;
    gState.announcer = announcer;
}

void SpchSetAcceptFilter(SpchAcceptFilter filter)
{
    if (Running())
        gState.accept = filter;
}

void SpchSetRetryHandler(SpchRetryHandler handler)
{
    if (Running())
        gState.retry = handler;
}

// Takes effect even while the library is stopped, but SpchStart puts every mode back to 0.
void SpchSetChannelMode(int32_t mode, int channel)
{
    if (channel >= 0 && channel < kSpchChannels)
        gState.channels[static_cast<size_t>(channel)].mode = mode;
}

void SpchSetTimeOffset(int32_t ticks)
{
    gState.timeOffset = ticks;
}

// The request log.

int SpchLogCount()
{
    return gState.log.count;
}

std::optional<SpchLogEntry> SpchLogRead(int index)
{
    if (index < 0 || index >= gState.log.count)
        return std::nullopt;
    // Index 0 is the oldest entry kept. After three requests, position and count are both 3 and
    // the oldest is at 0; once the ring is full, the oldest is the one at the write position.
    const int oldest = (gState.log.position - gState.log.count + kSpchLogEntries) % kSpchLogEntries;
    return gState.log.entries[static_cast<size_t>((oldest + index) % kSpchLogEntries)];
}

// Calls SpchRequestArray directly, so a request made by a message passes neither the log nor an
// entry the host installed.
void SpchMessageHandler(std::span<const int32_t> payload, uint32_t phraseId)
{
    const auto ref = SpchFindPhrase(phraseId);
    if (!ref)
        return;
    const auto phrase = SpchRefPhrase(*ref);
    const size_t wanted = phrase ? static_cast<size_t>(std::max<int8_t>(phrase->argumentCount, 0)) : 0;
    // A request refused (the queue full, the library stopped) is a line the commentary does not say.
    (void)SpchRequestArray(phraseId, payload.first(std::min(wanted, payload.size())));
}

}  // namespace audio
