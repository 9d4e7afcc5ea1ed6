/*
 * Turns the bytes of an animation set file into AnimSet records and answers lookups on them.
 * AnimSetDataRelocate copies the file and runs a Decoder over the copy; a range that does not fit
 * clears ok_, which stops the loops and makes the whole load fail. The records hold spans into
 * that copy, so they last only as long as the AnimSetData that owns it. The group iterator walks
 * the decoded records by position, while the counted-record readers work straight on a file the
 * caller passes in.
 */
#include "anim/set_data.h"

#include "anim/bank_table.h"
#include "anim/script.h"

#include "core/byte_view.h"

#include <algorithm>
#include <bit>

namespace anim {
namespace {

constexpr uint32_t kSetCountAt = 4;
constexpr uint32_t kSetOffsetsAt = 8;
// A set record.
constexpr uint32_t kSetIdAt = 0;
constexpr uint32_t kEntryCountAt = 4;
constexpr uint32_t kExtraCountAt = 6;
constexpr uint32_t kActionCountAt = 12;
constexpr uint32_t kGroupCountAt = 13;
constexpr uint32_t kGroupsAt = 16;
constexpr uint32_t kDefaultAt = 24;
constexpr uint32_t kEntriesAt = 28;
constexpr uint32_t kExtrasAt = 32;
constexpr uint32_t kActionsAt = 36;
constexpr uint32_t kSetRecordBytes = 40;
// An entry.
constexpr uint32_t kEntryBankAt = 14;
constexpr uint32_t kEntryThresholdCountAt = 40;
constexpr uint32_t kEntrySetKeyAt = 42;
constexpr uint32_t kEntryThresholdsAt = 44;
constexpr uint32_t kThresholdBytes = 8;
// Groups and their elements: an id, a count and an offset.
constexpr uint32_t kListEntryBytes = 8;
constexpr uint8_t kOffsetTableMark = 1;
constexpr uint32_t kOffsetTableHeader = 4;
constexpr uint32_t kCountedCountAt = 14;
constexpr uint32_t kCountedElementsAt = 20;
constexpr uint16_t kCountedMask = 0x7FFF;
constexpr uint16_t kCountedFlagBit = 0x8000;

// Fills data_.sets from data_.bytes. The bytes must be in place before this is built and must not
// be resized afterwards, since view_ and the stored spans point into them.
class Decoder {
public:
    explicit Decoder(AnimSetData& data) : data_(data), view_(core::ByteView::ReadOnly(data.bytes)) {}

    bool Run()
    {
        const uint32_t count = view_.U32(kSetCountAt);
        // The count is widened before the multiplication: 0x40000001 * 4 would wrap to 4 in 32
        // bits and pass. Checking before the resize also keeps a false count from asking for more
        // sets than the file has offsets for.
        if (!view_.Holds(kSetOffsetsAt, static_cast<uint64_t>(count) * 4))
            return false;
        data_.sets.resize(count);
        for (uint32_t i = 0; i < count && ok_; ++i)
            Set(data_.sets[i], view_.U32(kSetOffsetsAt + 4 * i));
        // ok_ records the range checks that failed here and view_.Failed() the reads that failed
        // inside the view, so both are asked.
        return ok_ && !view_.Failed();
    }

private:
    // Gives a range of the owned copy; one that does not fit clears ok_ and gives an empty span,
    // so callers in a loop stop at the next test of ok_.
    std::span<const std::byte> Span(uint64_t offset, uint64_t length)
    {
        if (!view_.Holds(offset, length)) {
            ok_ = false;
            return {};
        }
        return std::span<const std::byte>(data_.bytes).subspan(offset, length);
    }

    void Set(AnimSet& set, uint32_t at)
    {
        if (!view_.Holds(at, kSetRecordBytes)) {
            ok_ = false;
            return;
        }
        set.id = static_cast<int32_t>(view_.U32(at + kSetIdAt));
        const uint16_t entries = view_.U16(at + kEntryCountAt);
        // The count includes the default entry, which has an offset of its own. With a count of 3
        // the default comes through kDefaultAt and two more records from the array, 0 and 48 bytes
        // into it. 0xFFFF means that there are no entries at all.
        if (entries != kNoDefaultEntry) {
            set.defaultEntry = Entry(view_.U32(at + kDefaultAt));
            for (uint32_t i = 1; i < entries && ok_; ++i)
                set.entries.push_back(Entry(view_.U32(at + kEntriesAt) + (i - 1) * kSetEntryBytes));
        }
        const uint32_t extras = view_.U32(at + kExtrasAt);
        // The position is worked out in 64 bits, so an offset near the top of the 32-bit range
        // runs past the file and fails in Span instead of wrapping round to its start.
        for (uint32_t i = 0; i < view_.U16(at + kExtraCountAt) && ok_; ++i)
            set.extras.push_back(Span(extras + static_cast<uint64_t>(i) * kSetExtraBytes, kSetExtraBytes));
        const uint32_t actions = view_.U32(at + kActionsAt);
        for (uint32_t i = 0; i < view_.U8(at + kActionCountAt) && ok_; ++i)
            set.actions.push_back(Span(actions + static_cast<uint64_t>(i) * kSetActionBytes, kSetActionBytes));
        const uint32_t groups = view_.U32(at + kGroupsAt);
        for (uint32_t i = 0; i < view_.U8(at + kGroupCountAt) && ok_; ++i)
            set.groups.push_back(Group(groups + i * kListEntryBytes));
    }

    // Span checks the whole record at once, which covers the field reads that follow. On failure
    // the entry comes back partly filled, and Run then refuses the file.
    SetEntry Entry(uint32_t at)
    {
        SetEntry entry;
        entry.bytes = Span(at, kSetEntryBytes);
        if (!ok_)
            return entry;
        entry.id = static_cast<int32_t>(view_.U32(at));
        entry.bankNumber = view_.U16(at + kEntryBankAt);
        entry.setKey = view_.U16(at + kEntrySetKeyAt);
        const uint16_t count = view_.U16(at + kEntryThresholdCountAt);
        const uint32_t thresholds = view_.U32(at + kEntryThresholdsAt);
        // With a count of 0 the offset is not looked at, so it may hold anything.
        if (count != 0 && !view_.Holds(thresholds, static_cast<uint64_t>(count) * kThresholdBytes)) {
            ok_ = false;
            return entry;
        }
        // A threshold takes 8 bytes: the float, its value byte at 4, and three bytes that are not
        // read.
        for (uint32_t i = 0; i < count; ++i)
            entry.thresholds.push_back({std::bit_cast<float>(view_.U32(thresholds + i * kThresholdBytes)),
                                        view_.U8(thresholds + i * kThresholdBytes + 4)});
        return entry;
    }

    // Groups and elements share one header layout: id at 0, count at 2, offset at 4. The headers
    // are read without a Holds check, so Run's final view_.Failed() has to catch a bad one; the
    // items go through Span.
    SetGroup Group(uint32_t at)
    {
        SetGroup group;
        group.id = static_cast<int16_t>(view_.U16(at));
        const uint16_t count = view_.U16(at + 2);
        const uint32_t elements = view_.U32(at + 4);
        for (uint32_t i = 0; i < count && ok_; ++i) {
            const uint32_t e = elements + i * kListEntryBytes;
            SetGroup::Element element;
            element.id = static_cast<int16_t>(view_.U16(e));
            const uint16_t items = view_.U16(e + 2);
            const uint32_t first = view_.U32(e + 4);
            for (uint32_t k = 0; k < items && ok_; ++k)
                element.items.push_back(Span(first + static_cast<uint64_t>(k) * kGroupItemBytes, kGroupItemBytes));
            group.elements.push_back(std::move(element));
        }
        return group;
    }

    AnimSetData& data_;
    core::ByteView view_;
    bool ok_ = true;
};

// Checks the group and the element but not the item: callers index the items only after Settle has
// returned true.
const SetGroup::Element* ElementAt(const AnimSet& set, const GroupIterator& at)
{
    if (at.group >= set.groups.size() || at.element >= set.groups[at.group].elements.size())
        return nullptr;
    return &set.groups[at.group].elements[at.element];
}

/// Moves to the next existing item from the iterator's place, itself included; false past the last.
bool Settle(GroupIterator& at, const AnimSet& set)
{
    // Each step resets the finer indexes, and empty elements and groups are passed over. If group
    // 0 has two elements with 3 and 0 items, the place {0, 0, 3} moves on to {1, 0, 0} and is
    // tested again there.
    while (at.group < set.groups.size()) {
        const SetGroup& group = set.groups[at.group];
        while (at.element < group.elements.size()) {
            if (at.item < group.elements[at.element].items.size())
                return true;
            ++at.element;
            at.item = 0;
        }
        ++at.group;
        at.element = 0;
        at.item = 0;
    }
    return false;
}

}  // namespace

std::unique_ptr<AnimSetData> AnimSetDataRelocate(std::span<const std::byte> file)
{
    auto data = std::make_unique<AnimSetData>();
    // The copy is filled before the Decoder is built, because the Decoder takes its view of the
    // bytes at that moment.
    data->bytes.assign(file.begin(), file.end());
    if (!Decoder(*data).Run()) {
        core::SetLastErrorCode(core::ErrorCode::AnimBankDamaged);
        return nullptr;
    }
    return data;
}

// Without a default the count is 0, which agrees with the decoder: it reads no array entries in
// that case.
uint32_t AnimSetEntryCount(const AnimSet& set)
{
    return set.defaultEntry ? static_cast<uint32_t>(set.entries.size()) + 1 : 0;
}

// Number 0 is the default and any other n is entries[n - 1], so number 3 is entries[2]. The
// pointer leads into the set and lasts no longer than it.
const SetEntry* AnimSetEntry(const AnimSet& set, uint32_t n)
{
    if (!set.defaultEntry)
        return nullptr;
    if (n == 0)
        return &*set.defaultEntry;
    return n - 1 < set.entries.size() ? &set.entries[n - 1] : nullptr;
}

const SetEntry* AnimSetDefault(const AnimSet& set)
{
    return set.defaultEntry ? &*set.defaultEntry : nullptr;
}

// Goes in number order, so the default wins over a later entry with the same id. Compare the
// result with AnimSetEntryCount before using it as a number.
uint32_t AnimSetFindEntry(const AnimSet& set, int32_t id)
{
    const uint32_t count = AnimSetEntryCount(set);
    for (uint32_t n = 0; n < count; ++n)
        if (AnimSetEntry(set, n)->id == id)
            return n;
    return count;
}

// A decoded extra is kSetExtraBytes long, so an empty span can only mean that n is out of range.
std::span<const std::byte> AnimSetExtra(const AnimSet& set, uint32_t n)
{
    return n < set.extras.size() ? set.extras[n] : std::span<const std::byte>();
}

std::span<const std::byte> AnimSetAction(const AnimSet& set, uint32_t n)
{
    return n < set.actions.size() ? set.actions[n] : std::span<const std::byte>();
}

uint8_t AnimEntryThreshold(const SetEntry& entry, float x)
{
    uint8_t value = 0;
    for (const SetThreshold& t : entry.thresholds) {
        if (x < t.threshold)
            break;
        value = t.value;
    }
    return value;
}

float AnimSetLongestSeconds(const AnimSet& set, uint32_t parentSlot)
{
    float longest = 0;
    // A clock rate of zero or less cannot divide a duration, so kTicksPerSecond takes its place.
    // At a rate of 30, a duration of 90 is 3 seconds.
    const float rate = AnimClockRate() > 0 ? AnimClockRate() : kTicksPerSecond;
    for (uint32_t n = 0; n < AnimSetEntryCount(set); ++n) {
        const SetEntry& entry = *AnimSetEntry(set, n);
        // An entry without a slot, a bank or a script 0 is passed over; if that holds for every
        // entry the result stays 0.
        const uint32_t slot = AnimBankFindSub(parentSlot, entry.setKey, entry.bankNumber);
        const AnimBank* bank = slot == kNoSlot ? nullptr : AnimBankAt(slot);
        const AnimScript* script = bank ? AnimBankScript(*bank, 0) : nullptr;
        if (script)
            longest = std::max(longest, AnimScriptDuration(script) / rate);
    }
    return longest;
}

std::vector<uint32_t> AnimOffsetsRelocate(std::span<const std::byte> table, size_t fileBytes)
{
    const core::ByteView view = core::ByteView::ReadOnly(table);
    std::vector<uint32_t> offsets;
    if (view.U8(0) != kOffsetTableMark || view.U8(1) != 0)
        return offsets;
    const uint16_t count = view.U16(2);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = view.U32(kOffsetTableHeader + 4 * i);
        // One bad offset drops the whole table, so the indexes of the others never shift. An
        // offset equal to fileBytes is already outside. The caller cannot tell a refused table
        // from one whose count is 0.
        if (view.Failed() || offset >= fileBytes)
            return {};
        offsets.push_back(offset);
    }
    return offsets;
}

std::span<const SetGroup> AnimSetGroups(const AnimSet& set)
{
    return set.groups;
}

// When ids repeat, the first group in file order is found.
const SetGroup* AnimGroupFind(const AnimSet& set, int16_t id)
{
    for (const SetGroup& group : set.groups)
        if (group.id == id)
            return &group;
    return nullptr;
}

const SetGroup::Element* AnimGroupFindElement(const AnimSet& set, int16_t group, int16_t element)
{
    const SetGroup* found = AnimGroupFind(set, group);
    if (!found)
        return nullptr;
    for (const SetGroup::Element& e : found->elements)
        if (e.id == element)
            return &e;
    return nullptr;
}

uint32_t AnimGroupElements(const AnimSet& set, int16_t group)
{
    const SetGroup* found = AnimGroupFind(set, group);
    return found ? static_cast<uint32_t>(found->elements.size()) : 0;
}

uint32_t AnimGroupItems(const AnimSet& set, int16_t group, int16_t element)
{
    const SetGroup::Element* found = AnimGroupFindElement(set, group, element);
    return found ? static_cast<uint32_t>(found->items.size()) : 0;
}

// The group and the element are looked up by id, but the item by its position.
std::span<const std::byte> AnimGroupItem(const AnimSet& set, int16_t group, int16_t element, uint32_t n)
{
    const SetGroup::Element* found = AnimGroupFindElement(set, group, element);
    return found && n < found->items.size() ? found->items[n] : std::span<const std::byte>();
}

void AnimGroupIterReset(GroupIterator& at)
{
    at = {};
}

// These are positions, not the ids that AnimGroupFind takes, and they are not checked.
// AnimGroupIterNext steps on before it reads, so it returns the item after this place.
void AnimGroupIterSet(GroupIterator& at, uint32_t group, uint32_t element, uint32_t item)
{
    at = {group, element, item};
}

std::span<const std::byte> AnimGroupIterFirst(GroupIterator& at, const AnimSet& set)
{
    AnimGroupIterReset(at);
    return Settle(at, set) ? ElementAt(set, at)->items[at.item] : std::span<const std::byte>();
}

// Steps one item on and lets Settle carry into the next element or group. In a set without items
// even a wrapping walk returns an empty span, so a caller's loop must test for that.
std::span<const std::byte> AnimGroupIterNext(GroupIterator& at, const AnimSet& set, bool wrap)
{
    ++at.item;
    if (Settle(at, set))
        return ElementAt(set, at)->items[at.item];
    if (wrap)
        return AnimGroupIterFirst(at, set);
    AnimGroupIterReset(at);
    return {};
}

// A word of 0x8003 gives a count of 3 here and true from AnimCountedFlag. The record offset is
// widened first, so the sum cannot wrap.
uint16_t AnimCountedCount(std::span<const std::byte> file, uint32_t record)
{
    return core::ByteView::ReadOnly(file).U16(static_cast<uint64_t>(record) + kCountedCountAt) & kCountedMask;
}

bool AnimCountedFlag(std::span<const std::byte> file, uint32_t record)
{
    return (core::ByteView::ReadOnly(file).U16(static_cast<uint64_t>(record) + kCountedCountAt) & kCountedFlagBit) != 0;
}

std::span<const std::byte> AnimCountedAt(std::span<const std::byte> file, uint32_t record, uint32_t n)
{
    const core::ByteView view = core::ByteView::ReadOnly(file);
    if (n >= AnimCountedCount(file, record))
        return {};
    // The stored count may promise more than the file holds, so the element's own range is checked
    // as well. With the elements at 100, an n of 2 covers bytes 132 to 147.
    const uint64_t at =
        view.U32(static_cast<uint64_t>(record) + kCountedElementsAt) + static_cast<uint64_t>(n) * kCountedElementBytes;
    if (view.Failed() || !view.Holds(at, kCountedElementBytes))
        return {};
    return file.subspan(at, kCountedElementBytes);
}

std::span<const std::byte> AnimCountedFirst(std::span<const std::byte> file, uint32_t record)
{
    return AnimCountedAt(file, record, 0);
}

}  // namespace anim
