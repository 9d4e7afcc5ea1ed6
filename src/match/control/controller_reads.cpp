/*
 * Turns each controller slot's 49 floats into a ControllerRead and keeps the results in a state
 * block that can be saved, restored and compared. Compile-time tables drive the work: they say
 * which values raise which input bit, and which bits each action needs in each control setting.
 * AssJoyRegister must succeed first; then AssJoyReadAll refreshes the slots, and AssJoyGetRead
 * hands out copies until the next refresh. A release or a changed setting only marks the slot's
 * entry, so the stored read stays as it was until AssJoyReadAll runs again.
 */
#include "match/control/controller_reads.h"

#include "core/crc32.h"
#include "core/four_cc.h"
#include "core/state/state_blocks.h"

#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kReadsTag = "assj"_cc;
constexpr uint32_t kNever = 0xFFFFFFFF;  ///< needs every bit, which no controller gives
constexpr uint32_t kAlways = 0;
constexpr int8_t kNeverBit = -1;
constexpr int8_t kAlwaysBit = -2;

using ActionMasks = std::array<uint32_t, kActionCount>;

/// Each action's input bits in setting 0: one bit, or two, or never, or (from 68 on) always.
struct ActionBits {
    int8_t first;
    int8_t second = kNeverBit;  ///< kNeverBit when the action needs one bit only
};
constexpr ActionBits N{kNeverBit};
// The position in the table is the action number, so an entry inserted or removed shifts all those
// after it. Action 56 is {27, 28}: its mask is 0x18000000 and both bits must be set together.
constexpr std::array<ActionBits, 68> kSettingZero = {{
    {8},  N,    {11}, {22}, N,    {12},     {13}, {23}, {24}, {10}, {21},     {11}, {20}, N,    {14}, {15}, N,
    {25}, {26}, {22}, {25}, {24}, {23},     {26}, {21}, {9},  N,    N,        {13}, {12}, {15}, {14}, {10}, {24},
    {14}, {15}, {9},  {10}, {9},  {20},     {9},  {14}, {14}, {11}, N,        {15}, {8},  {9},  {10}, {12}, {13},
    {19}, {20}, {21}, {23}, {24}, {27, 28}, {16}, {27}, {17}, {17}, {17, 25}, {16}, {28}, {28}, {28}, {12}, {23},
}};

/// Where a setting's masks differ from setting 0's: the action and its one bit.
struct MaskChange {
    uint8_t action;
    uint8_t bit;
};
// The numbers are action then bit: {43, 25} makes action 43 need bit 25, where setting 0 needs bit
// 11.
constexpr MaskChange kSettingOne[] = {{41, 11}, {42, 11}, {43, 25}};
constexpr MaskChange kSettingTwo[] = {{5, 14},  {6, 15},  {7, 25},  {8, 26},  {14, 12}, {15, 13}, {17, 23},
                                      {18, 24}, {24, 20}, {25, 10}, {28, 15}, {29, 14}, {30, 13}, {31, 12},
                                      {32, 9},  {33, 26}, {34, 12}, {35, 13}, {66, 14}, {67, 25}};
constexpr MaskChange kSettingThree[] = {{5, 14},  {6, 15},  {7, 25},  {8, 26},  {14, 12}, {15, 13},
                                        {17, 23}, {18, 24}, {28, 15}, {29, 14}, {30, 13}, {31, 12},
                                        {33, 26}, {34, 12}, {35, 13}, {57, 27}, {66, 14}, {67, 25}};

constexpr ActionMasks SettingZeroMasks()
{
    ActionMasks masks{};
    for (size_t action = 0; action < masks.size(); ++action) {
        if (action >= kSettingZero.size()) {
            masks[action] = kAlways;
            continue;
        }
        const ActionBits bits = kSettingZero[action];
        if (bits.first == kNeverBit) {
            masks[action] = kNever;
            continue;
        }
        masks[action] = 1u << bits.first;
        // A one-bit action has -1 here, and shifting by a negative count is undefined, so the test
        // must come before the shift.
        if (bits.second >= 0)
            masks[action] |= 1u << bits.second;
    }
    return masks;
}

// Inside this template N is the length of the change list and hides the ActionBits constant N
// above. Each change replaces the whole mask instead of adding a bit, so an action that needs two
// bits in setting 0 would need just the one after a change.
template <size_t N>
constexpr ActionMasks MasksWith(const MaskChange (&changes)[N])
{
    ActionMasks masks = SettingZeroMasks();
    for (const MaskChange& change : changes)
        masks[change.action] = 1u << change.bit;
    return masks;
}

constexpr std::array<ActionMasks, kControlSettings> kActionMasks = {SettingZeroMasks(), MasksWith(kSettingOne),
                                                                    MasksWith(kSettingTwo), MasksWith(kSettingThree)};

/// Indices into the twelve values a0 to a5, b0 to b5.
constexpr std::array<std::array<uint8_t, 6>, kControlSettings> kAxisMaps = {{
    {5, 9, 8, 6, 7, 7},
    {5, 9, 8, 6, 5, 7},
    {5, 9, 8, 6, 7, 7},
    {6, 9, 8, 6, 5, 7},
}};

constexpr uint8_t X = kNoButton;
constexpr std::array<std::array<uint8_t, 8>, kControlSettings> kButtonMaps = {{
    {0, X, 1, 2, X, 4, 3, X},
    {0, 1, X, 2, X, X, 3, 4},
    {0, 1, X, 2, X, X, 3, 4},
    {0, 1, 2, 3, X, X, 4, X},
}};

/// The controller values that set each input bit: one or two (s0 to s48, or 100 + n for a-value n, 200 + n for
/// b-value n), or -1 for none.
constexpr int16_t kA = 100;
// ValueOf tells the three kinds of source apart by these bases alone, so plain value numbers must
// stay below 100 and a-value codes below 200.
constexpr int16_t kB = 200;
constexpr int16_t kNone = -1;
struct BitSource {
    int16_t first;
    int16_t second = kNone;
};
// The position is the input bit: entry 19 is {24, kB + 0}, so bit 19 is set when s24 or b0 is
// non-zero. With 30 entries bits 30 and 31 stay clear, which is why a kNever mask cannot match.
constexpr std::array<BitSource, 30> kInputBits = {{
    {0, kA + 2},  {1, kA + 3},  {2, kA + 1},  {3, kA + 0},  {4},          {5},          {6},          {7},
    {13},         {14},         {15},         {16},         {17},         {18},         {19},         {20},
    {21},         {22},         {23},         {24, kB + 0}, {25, kB + 1}, {26, kA + 5}, {27, kA + 4}, {28, kB + 2},
    {29, kB + 3}, {30, kB + 4}, {31, kB + 5}, {32},         {33},         {34},
}};

constexpr size_t kFirstStick = 8;
constexpr size_t kFirstA = 35;
// The first two are swapped: b0 comes from s42 and b1 from s41.
constexpr std::array<size_t, 6> kBSources = {42, 41, 43, 44, 45, 46};

struct Entry {
    uint8_t setting;
    // True makes the slot read as zeros; false is the zeroed block's state, so a new slot needs no
    // set-up.
    bool released;
    ControllerRead read;
};

struct ReadsBlock {
    uint32_t count;
    std::array<Entry, kReadSlots> entries;
};
// Saving, restoring and comparing work on the raw bytes, so neither the block nor an entry may
// hold anything that needs a copy constructor.
static_assert(std::is_trivially_copyable_v<ReadsBlock>);

// Null means no block. Registration hands this pointer to the state-block code, and nothing here
// sets it to anything but null.
ReadsBlock* reads = nullptr;

// The bounds check for the functions that take a slot. The sign is tested before the cast, since
// -1 as unsigned would be a huge number; with a count of 4, slot 4 already gives null.
Entry* EntryOf(int32_t slot)
{
    if (reads == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= reads->count)
        return nullptr;
    return &reads->entries[static_cast<size_t>(slot)];
}

std::span<const std::byte> UsedBytes(const void* data)
{
    const auto* block = static_cast<const ReadsBlock*>(data);
    // Slots beyond the count are left out of records and checksums. With 4-byte alignment an entry
    // takes 112 bytes, so a count of 2 gives 4 + 2 * 112 = 228.
    return {static_cast<const std::byte*>(data), offsetof(ReadsBlock, entries) + block->count * sizeof(Entry)};
}

/// The header's count first, then the slots in use; two blocks differ when their counts or any slot does.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const std::span<const std::byte> bytes = UsedBytes(data);
    if (other == nullptr)
        return core::Crc32(bytes);
    const std::span<const std::byte> others = UsedBytes(other);
    // The sizes are compared first because memcmp reads the same length from both blocks.
    return bytes.size() != others.size() || std::memcmp(bytes.data(), others.data(), bytes.size()) != 0 ? 1u : 0u;
}

constexpr core::StateBlockSaveCallbacks kSaveCallbacks = {
    .save = [](const void* data, std::byte* record) { std::memcpy(record, data, UsedBytes(data).size()); },
    .recordSize = [] { return reads != nullptr ? UsedBytes(reads).size() : offsetof(ReadsBlock, entries); },
    .restore =
        [](void* data, const std::byte* record) {
            auto* block = static_cast<ReadsBlock*>(data);
            // The live block's count stays and decides how much is copied, so the record must hold
            // at least that many slots.
            std::memcpy(block->entries.data(), record + offsetof(ReadsBlock, entries), block->count * sizeof(Entry));
        },
};

float ValueOf(int16_t source, const ControllerValues& values, const ControllerRead& read)
{
    // The larger base must be tested first, as a b code such as 203 is also above kA; here it
    // gives b[3].
    if (source >= kB)
        return read.b[static_cast<size_t>(source - kB)];
    if (source >= kA)
        return read.a[static_cast<size_t>(source - kA)];
    return values[static_cast<size_t>(source)];
}

}  // namespace

core::StateBlock* AssJoyRegister(int32_t count)
{
    // Checked before anything is registered, so a refused count leaves no block behind. Zero is
    // accepted and gives a block in which every slot is outside.
    if (count < 0 || count > kReadSlots)
        return nullptr;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, reads, kReadsTag);
    if (block == nullptr)
        return nullptr;
    // The block comes zeroed: every slot in setting 0, none let go.
    static_cast<ReadsBlock*>(core::StateBlockData(*block))->count = static_cast<uint32_t>(count);
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    core::StateBlockSetSaveCallbacks(*block, kSaveCallbacks);
    core::CommitStateBlock(*block);
    return block;
}

void AssJoyUnregister()
{
    reads = nullptr;
}

bool AssJoyRegistered()
{
    return reads != nullptr;
}

// The steps depend on each other: a and b are filled first, the input bits and mapped values draw
// on them, and the actions draw on the finished input bits. A setting out of range gives the
// all-zero read, in which even the actions with mask kAlways are clear.
ControllerRead AssJoyBuildRead(int32_t setting, const ControllerValues& values)
{
    ControllerRead read;
    if (setting < 0 || setting >= kControlSettings)
        return read;
    for (size_t i = 0; i < read.stick.size(); ++i)
        read.stick[i] = values[kFirstStick + i];
    for (size_t i = 0; i < read.a.size(); ++i)
        read.a[i] = values[kFirstA + i];
    for (size_t i = 0; i < read.b.size(); ++i)
        read.b[i] = values[kBSources[i]];
    for (size_t bit = 0; bit < kInputBits.size(); ++bit) {
        const BitSource source = kInputBits[bit];
        // Any non-zero value counts as pressed, however small and of either sign.
        const bool set = ValueOf(source.first, values, read) != 0.0f ||
                         (source.second != kNone && ValueOf(source.second, values, read) != 0.0f);
        if (set)
            read.inputBits |= 1u << bit;
    }
    const auto& map = kAxisMaps[static_cast<size_t>(setting)];
    // Indices 0 to 5 pick from a and 6 to 11 from b: index 9 gives b[3], which was read from s44.
    for (size_t i = 0; i < read.mapped.size(); ++i)
        read.mapped[i] = map[i] < read.a.size() ? read.a[map[i]] : read.b[map[i] - read.a.size()];
    const ActionMasks& masks = kActionMasks[static_cast<size_t>(setting)];
    for (size_t action = 0; action < masks.size(); ++action)
        if ((masks[action] & read.inputBits) == masks[action])
            read.actions[action / 8] |= static_cast<uint8_t>(1u << (action % 8));
    return read;
}

void AssJoyReadAll(const std::function<std::optional<ControllerValues>(int32_t slot)>& controllerOf)
{
    if (reads == nullptr)
        return;
    for (uint32_t slot = 0; slot < reads->count; ++slot) {
        Entry& entry = reads->entries[slot];
        // Called once for each slot in rising order; the function must not be empty, as calling an
        // empty std::function throws.
        const std::optional<ControllerValues> values = controllerOf(static_cast<int32_t>(slot));
        entry.read = values ? AssJoyBuildRead(entry.setting, *values) : ControllerRead{};
        entry.released = false;
    }
}

ControllerRead AssJoyGetRead(int32_t slot)
{
    const Entry* entry = EntryOf(slot);
    return entry != nullptr && !entry->released ? entry->read : ControllerRead{};
}

void AssJoyRelease(int32_t slot)
{
    // Only the flag changes. AssJoyReadAll clears it, so a release made before the frame's reads
    // has no effect on them.
    if (Entry* entry = EntryOf(slot))
        entry->released = true;
}

void AssJoySetSetting(int32_t slot, int32_t setting)
{
    Entry* entry = EntryOf(slot);
    // The check keeps the stored setting a valid index for the tables below. The masks and button
    // map follow at once, but the stored read keeps the old setting's actions until the next
    // AssJoyReadAll.
    if (entry != nullptr && setting >= 0 && setting < kControlSettings)
        entry->setting = static_cast<uint8_t>(setting);
}

std::span<const uint32_t> AssJoyActionMasks(int32_t slot)
{
    const Entry* entry = EntryOf(slot);
    // The span points into a constant table, not into the block, so it stays valid after the block
    // goes, but it does not follow a later change of setting.
    return entry != nullptr ? std::span<const uint32_t>(kActionMasks[entry->setting]) : std::span<const uint32_t>{};
}

std::span<const uint8_t> AssJoyButtonMap(int32_t slot)
{
    const Entry* entry = EntryOf(slot);
    return entry != nullptr ? std::span<const uint8_t>(kButtonMaps[entry->setting]) : std::span<const uint8_t>{};
}

}  // namespace match
