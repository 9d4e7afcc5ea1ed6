// Indexes: the live rows of a table ordered by key columns. An entry is known by its row's slot, and text keys are
// read from the record itself, so they stay right when the record block moves.
#include "tdb/internal/storage.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace tdb {

namespace {

struct FilterCompilerState {
    DbRowFilterCompiler compiler = nullptr;
};
FilterCompilerState gFilter;

/// The by-slot arrays of indexes that are gone, kept for the next ones: a cursor's index lives for one scan, and
/// sizing and zeroing its arrays for the whole table would cost more than the scan. An array comes back with no
/// entry marked present; the other two are written for a slot before they are read.
struct SlotArrays {
    std::vector<uint8_t> present;
    std::vector<uint64_t> sequence;
    std::vector<uint32_t> keyCache;
};
struct SlotArrayPool {
    static constexpr size_t kKept = 8;
    platform::Lock lock;  ///< a background job makes and frees indexes too
    std::vector<SlotArrays> kept;
};

/// Made once and never destroyed, so that tables freed by static destructors may still give their arrays back.
SlotArrayPool& SlotArraysKept()
{
    static auto* pool = new SlotArrayPool;
    return *pool;
}

template <class T>
int Order3(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

void DbSetRowFilterCompiler(DbRowFilterCompiler compiler)
{
    gFilter.compiler = compiler;
}

DbResult DbCompileRowFilter(const DbTable& table, const DbCond& condition, bool fromImage,
                            std::unique_ptr<DbRowFilter>& filter)
{
    filter.reset();
    if (condition.IsEmpty())
        return DbResult::Ok;
    if (gFilter.compiler == nullptr)
        return DbResult::BadArgument;
    return gFilter.compiler(table, condition, fromImage, filter);
}

DbIndex::DbIndex(DbTable& table, std::vector<DbIndexKey> keys, bool unique)
    : table(&table), unique(unique), keys(std::move(keys))
{
    if (this->keys.empty())
        this->keys.push_back({kSlotKey, true});
    const uint8_t firstColumn = this->keys.front().column;
    wordKey_ = firstColumn != kSlotKey && (table.columns[firstColumn].Type() == DbValueType::Signed ||
                                           table.columns[firstColumn].Type() == DbValueType::Unsigned);
    for (const DbIndexKey& key : this->keys)
        if (key.column != kSlotKey && table.columns[key.column].IsFixed())
            textKeys = true;
    SlotArrayPool& pool = SlotArraysKept();
    const platform::LockGuard guard(pool.lock);
    std::vector<SlotArrays>& kept = pool.kept;
    if (!kept.empty()) {
        present_ = std::move(kept.back().present);
        sequence_ = std::move(kept.back().sequence);
        keyCache_ = std::move(kept.back().keyCache);
        kept.pop_back();
        sequence_.resize(present_.size());
        keyCache_.resize(present_.size() * this->keys.size());
    }
}

DbIndex::~DbIndex()
{
    if (present_.empty())
        return;
    SlotArrayPool& pool = SlotArraysKept();
    const platform::LockGuard guard(pool.lock);
    if (pool.kept.size() >= SlotArrayPool::kKept)
        return;
    for (const uint16_t slot : entries_)
        present_[slot] = 0;
    pool.kept.push_back({std::move(present_), std::move(sequence_), std::move(keyCache_)});
}

void DbIndex::Fit(uint16_t slot)
{
    if (slot < present_.size())
        return;
    const size_t size = std::max<size_t>(size_t{slot} + 1, table->capacity);
    present_.resize(size, 0);
    sequence_.resize(size, 0);
    keyCache_.resize(size * keys.size(), 0);
}

void DbIndex::CacheKeys(uint16_t slot)
{
    const uint8_t* record = table->Record(slot);
    uint32_t* cache = keyCache_.data() + size_t{slot} * keys.size();
    for (size_t k = 0; k < keys.size(); ++k) {
        const uint8_t column = keys[k].column;
        cache[k] = column == kSlotKey ? slot : DbReadNumber(table->columns[column], record);
    }
}

uint32_t DbIndex::ProbeWord(uint32_t number) const
{
    constexpr uint32_t kSignBit = 0x80000000u;
    const bool isSigned = table->columns[keys.front().column].Type() == DbValueType::Signed;
    const uint32_t word = isSigned ? number ^ kSignBit : number;
    return keys.front().ascending ? word : ~word;
}

uint32_t DbIndex::FirstWord(uint16_t slot) const
{
    return ProbeWord(keyCache_[size_t{slot} * keys.size()]);
}

namespace {

/// Compares two values of one key column in ascending order.
int CompareColumn(const DbColumn& column, uint32_t a, uint32_t b, const uint8_t* recordA, const uint8_t* recordB)
{
    switch (column.Type()) {
    case DbValueType::Text: {
        const std::string_view textA = DbFixedBytes(column, recordA);
        const std::string_view textB = DbFixedBytes(column, recordB);
        return DbCompareTexts(textA, textB, column.Bytes());
    }
    case DbValueType::Bytes: {
        const int order = std::memcmp(recordA + column.offset / 8, recordB + column.offset / 8, column.Bytes());
        return Order3(order, 0);
    }
    case DbValueType::Signed:
        return Order3(static_cast<int32_t>(a), static_cast<int32_t>(b));
    case DbValueType::Unsigned:
        return Order3(a, b);
    case DbValueType::Float:
        return Order3(std::bit_cast<float>(a), std::bit_cast<float>(b));
    default:
        return 0;  // packed texts are all equal
    }
}

/// The place of the first word at or above `probe` (`kAbove`: the first word above it) among words in ascending
/// order, as std::lower_bound and std::upper_bound find it. Seeks run this search on every keyed lookup: the halving
/// takes its step with a conditional move rather than a branch that the processor guesses wrong half the time.
template <bool kAbove>
size_t WordBound(const std::vector<uint32_t>& words, uint32_t probe)
{
    const auto before = [probe](uint32_t word) { return kAbove ? word <= probe : word < probe; };
    size_t length = words.size();
    if (length == 0)
        return 0;
    const uint32_t* base = words.data();
    // Everything before `base` is before the bound, and the bound lies within `length` places of it.
    while (length > 1) {
        const size_t half = length / 2;
        base += before(base[half]) ? half : 0;
        length -= half;
    }
    return static_cast<size_t>(base - words.data()) + (before(*base) ? 1 : 0);
}

}  // namespace

int DbIndex::CompareSlots(uint16_t a, uint16_t b) const
{
    const uint32_t* cacheA = keyCache_.data() + size_t{a} * keys.size();
    const uint32_t* cacheB = keyCache_.data() + size_t{b} * keys.size();
    for (size_t k = 0; k < keys.size(); ++k) {
        const DbIndexKey& key = keys[k];
        int order = 0;
        if (key.column == kSlotKey) {
            order = Order3(cacheA[k], cacheB[k]);
        } else {
            // Whole numbers compare from the key cache; only the other kinds need the records.
            const DbColumn& column = table->columns[key.column];
            if (column.Type() == DbValueType::Signed)
                order = Order3(static_cast<int32_t>(cacheA[k]), static_cast<int32_t>(cacheB[k]));
            else if (column.Type() == DbValueType::Unsigned)
                order = Order3(cacheA[k], cacheB[k]);
            else
                order = CompareColumn(column, cacheA[k], cacheB[k], table->Record(a), table->Record(b));
        }
        if (order != 0)
            return key.ascending ? order : -order;
    }
    return 0;
}

bool DbIndex::Order::operator()(uint16_t a, uint16_t b) const
{
    const int order = index->CompareSlots(a, b);
    if (order != 0)
        return order < 0;
    // Among equal keys the newer entry comes first.
    return index->sequence_[a] > index->sequence_[b];
}

int DbIndex::CompareKey(uint16_t slot, size_t k, const DbKeyProbe& value) const
{
    const DbIndexKey& key = keys[k];
    int order = 0;
    if (key.column == kSlotKey) {
        order = Order3<uint32_t>(slot, value.number);
    } else {
        const DbColumn& column = table->columns[key.column];
        const uint32_t cached = keyCache_[size_t{slot} * keys.size() + k];
        switch (column.Type()) {
        // Whole numbers, the keys of nearly every seek, compare from the key cache without reading the record.
        case DbValueType::Signed:
            order = Order3(static_cast<int32_t>(cached), static_cast<int32_t>(value.number));
            break;
        case DbValueType::Unsigned:
            order = Order3(cached, value.number);
            break;
        case DbValueType::Text:
            order = DbCompareTexts(DbFixedBytes(column, table->Record(slot)), value.bytes, column.Bytes());
            break;
        case DbValueType::Bytes: {
            std::string padded(value.bytes.substr(0, column.Bytes()));
            padded.resize(column.Bytes(), '\0');
            order = Order3(std::memcmp(table->Record(slot) + column.offset / 8, padded.data(), column.Bytes()), 0);
            break;
        }
        default: {
            const uint8_t* record = table->Record(slot);
            order = CompareColumn(column, cached, value.number, record, record);
            break;
        }
        }
    }
    return key.ascending ? order : -order;
}

bool DbIndex::Holds(uint16_t slot) const
{
    return slot < present_.size() && present_[slot] != 0;
}

size_t DbIndex::PlaceOf(uint16_t slot) const
{
    if (!wordKey_)
        return static_cast<size_t>(std::lower_bound(entries_.begin(), entries_.end(), slot, Order{this}) -
                                   entries_.begin());
    // The entries of a smaller first key come before the slot's and those of a larger one after it: only the run of
    // its own first key needs the whole order.
    const uint32_t word = FirstWord(slot);
    const auto begin = entries_.begin() + static_cast<ptrdiff_t>(WordBound<false>(firstWords_, word));
    const auto end = entries_.begin() + static_cast<ptrdiff_t>(WordBound<true>(firstWords_, word));
    return static_cast<size_t>(std::lower_bound(begin, end, slot, Order{this}) - entries_.begin());
}

size_t DbIndex::Locate(uint16_t slot) const
{
    if (!Holds(slot))
        return kNowhere;
    // Walks step from entry to entry: the last one found is found again without a search.
    if (lastFound_ < entries_.size() && entries_[lastFound_] == slot)
        return lastFound_;
    size_t place = PlaceOf(slot);
    if (place >= entries_.size() || entries_[place] != slot) {
        // Keys that order no consistent way (a float that is not a number) can hide an entry from the search.
        place = static_cast<size_t>(std::find(entries_.begin(), entries_.end(), slot) - entries_.begin());
    }
    lastFound_ = place < entries_.size() ? place : kNowhere;
    return lastFound_;
}

uint16_t DbIndex::First() const
{
    return entries_.empty() ? kNoSlot : entries_.front();
}

uint16_t DbIndex::Last() const
{
    return entries_.empty() ? kNoSlot : entries_.back();
}

uint16_t DbIndex::Next(uint16_t slot) const
{
    if (slot == kNoSlot)
        return First();
    const size_t at = Locate(slot);
    if (at == kNowhere || at + 1 == entries_.size())
        return kNoSlot;
    lastFound_ = at + 1;
    return entries_[at + 1];
}

uint16_t DbIndex::Prev(uint16_t slot) const
{
    if (slot == kNoSlot)
        return Last();
    const size_t at = Locate(slot);
    if (at == kNowhere || at == 0)
        return kNoSlot;
    lastFound_ = at - 1;
    return entries_[at - 1];
}

uint16_t DbIndex::Seek(const DbKeyProbe& value, DbOp op) const
{
    if (entries_.empty())
        return kNoSlot;
    const bool ascending = keys.front().ascending;
    const uint16_t first = entries_.front();
    // A whole-number first key, that of nearly every seek, is compared here from the key cache; the search then
    // makes no call for each entry that it looks at.
    const uint8_t keyColumn = keys.front().column;
    const DbValueType keyType = keyColumn == kSlotKey ? DbValueType::Bytes : table->columns[keyColumn].Type();
    const size_t stride = keys.size();
    const int direction = ascending ? 1 : -1;
    const auto compare = [&](uint16_t slot) {
        const uint32_t cached = keyCache_[size_t{slot} * stride];
        if (keyType == DbValueType::Signed)
            return direction * Order3(static_cast<int32_t>(cached), static_cast<int32_t>(value.number));
        if (keyType == DbValueType::Unsigned)
            return direction * Order3(cached, value.number);
        return CompareFirstKey(slot, value);
    };
    // The entry found is remembered, so that the walk's first step on from it needs no search.
    const auto remember = [this](std::vector<uint16_t>::const_iterator at) {
        if (at == entries_.end())
            return kNoSlot;
        lastFound_ = static_cast<size_t>(at - entries_.begin());
        return *at;
    };
    const uint32_t probe = wordKey_ ? ProbeWord(value.number) : 0;
    const auto notBefore = [&] {
        if (wordKey_)
            return remember(entries_.begin() + static_cast<ptrdiff_t>(WordBound<false>(firstWords_, probe)));
        return remember(std::lower_bound(entries_.begin(), entries_.end(), value,
                                         [&](uint16_t a, const DbKeyProbe&) { return compare(a) < 0; }));
    };
    const auto after = [&] {
        if (wordKey_)
            return remember(entries_.begin() + static_cast<ptrdiff_t>(WordBound<true>(firstWords_, probe)));
        return remember(std::upper_bound(entries_.begin(), entries_.end(), value,
                                         [&](const DbKeyProbe&, uint16_t b) { return compare(b) > 0; }));
    };
    switch (op) {
    case DbOp::Less:
    case DbOp::Greater:
        if ((op == DbOp::Less) == ascending)
            return compare(first) < 0 ? remember(entries_.begin()) : kNoSlot;
        return after();
    case DbOp::LessOrEqual:
    case DbOp::GreaterOrEqual:
        if ((op == DbOp::LessOrEqual) == ascending)
            return compare(first) <= 0 ? remember(entries_.begin()) : kNoSlot;
        return notBefore();
    case DbOp::Equal: {
        const uint16_t found = notBefore();
        return found != kNoSlot && compare(found) == 0 ? found : kNoSlot;
    }
    default: {
        const uint16_t found = notBefore();
        return found != kNoSlot ? found : Last();
    }
    }
}

uint16_t DbIndex::SeekEqual(std::span<const DbKeyProbe> values) const
{
    if (values.empty() || values.size() > keys.size())
        return kNoSlot;
    // With a whole-number first key, the entries of the probe's first key are one run of the first words: the
    // search for the other keys runs within it, and the first key need not be compared again.
    auto begin = entries_.begin();
    auto end = entries_.end();
    size_t known = 0;
    if (wordKey_) {
        const uint32_t probe = ProbeWord(values.front().number);
        begin = entries_.begin() + static_cast<ptrdiff_t>(WordBound<false>(firstWords_, probe));
        end = entries_.begin() + static_cast<ptrdiff_t>(WordBound<true>(firstWords_, probe));
        known = 1;
    }
    const auto compare = [&](uint16_t slot) {
        for (size_t k = known; k < values.size(); ++k)
            if (const int order = CompareKey(slot, k, values[k]); order != 0)
                return order;
        return 0;
    };
    const auto at = std::partition_point(begin, end, [&](uint16_t slot) { return compare(slot) < 0; });
    if (at == end || compare(*at) != 0)
        return kNoSlot;
    lastFound_ = static_cast<size_t>(at - entries_.begin());
    return *at;
}

DbResult DbIndex::Attach(uint16_t slot, uint64_t place)
{
    if (filter && !filter->Matches(*table, slot))
        return DbResult::Ok;
    Fit(slot);
    CacheKeys(slot);
    const uint64_t earlier = sequence_[slot];
    sequence_[slot] = place != kNewPlace ? place : nextSequence_++;
    const size_t at = PlaceOf(slot);
    if (unique) {
        // Any other entry with equal keys refuses the row.
        const bool before = at > 0 && CompareSlots(entries_[at - 1], slot) == 0;
        const bool after = at < entries_.size() && CompareSlots(entries_[at], slot) == 0;
        if (before || after) {
            sequence_[slot] = earlier;
            return DbResult::DuplicateKey;
        }
    }
    entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(at), slot);
    if (wordKey_)
        firstWords_.insert(firstWords_.begin() + static_cast<ptrdiff_t>(at), FirstWord(slot));
    if (lastFound_ != kNowhere && lastFound_ >= at)
        ++lastFound_;
    present_[slot] = 1;
    changed = true;
    // Entered again at the place it was detached from, the row keeps its number.
    moves += place == kNewPlace ? 1 : 0;
    return DbResult::Ok;
}

bool DbIndex::SortByNumberKey(std::vector<uint16_t>& slots) const
{
    // Up to this many whole-number keys sort as packed words; other keys go through the row comparison.
    constexpr size_t kPackedKeys = 4;
    if (keys.empty() || keys.size() > kPackedKeys || slots.size() > kNoSlot)
        return false;
    for (const DbIndexKey& key : keys) {
        const DbValueType type = key.column == kSlotKey ? DbValueType::Unsigned : table->columns[key.column].Type();
        if (type != DbValueType::Signed && type != DbValueType::Unsigned)
            return false;
    }
    // Each key made unsigned and turned for a descending key, so that plain unsigned order is the set's order.
    constexpr uint32_t kSignBit = 0x80000000u;
    const auto word = [&](uint16_t slot, size_t k) {
        const DbIndexKey& key = keys[k];
        const bool isSigned = key.column != kSlotKey && table->columns[key.column].Type() == DbValueType::Signed;
        uint32_t number = keyCache_[size_t{slot} * keys.size() + k];
        number = isSigned ? number ^ kSignBit : number;
        return key.ascending ? number : ~number;
    };
    if (keys.size() == 1) {
        // One 64-bit word a slot: the key, then the later of equal keys first, then the slot to take back out.
        constexpr uint32_t kHalfBits = 16;
        constexpr uint32_t kKeyShift = 32;
        std::vector<uint64_t> words;
        words.reserve(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            const auto later = static_cast<uint64_t>(kNoSlot - i);
            words.push_back(uint64_t{word(slots[i], 0)} << kKeyShift | later << kHalfBits | slots[i]);
        }
        std::sort(words.begin(), words.end());
        for (size_t i = 0; i < words.size(); ++i)
            slots[i] = static_cast<uint16_t>(words[i]);
        return true;
    }
    struct Packed {
        std::array<uint32_t, kPackedKeys> key{};
        uint32_t later = 0;
        uint16_t slot = 0;
    };
    std::vector<Packed> packed(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        for (size_t k = 0; k < keys.size(); ++k)
            packed[i].key[k] = word(slots[i], k);
        packed[i].later = static_cast<uint32_t>(kNoSlot - i);
        packed[i].slot = slots[i];
    }
    std::sort(packed.begin(), packed.end(),
              [](const Packed& a, const Packed& b) { return std::tie(a.key, a.later) < std::tie(b.key, b.later); });
    for (size_t i = 0; i < packed.size(); ++i)
        slots[i] = packed[i].slot;
    return true;
}

DbResult DbIndex::AddAll(std::span<const uint16_t> slots, Filtered filtered)
{
    if (unique || !entries_.empty()) {
        for (const uint16_t slot : slots)
            DB_TRY(Add(slot));
        return DbResult::Ok;
    }
    std::vector<uint16_t> entered;
    entered.reserve(slots.size());
    const bool test = filter != nullptr && filtered == Filtered::No;
    for (const uint16_t slot : slots) {
        if (test && !filter->Matches(*table, slot))
            continue;
        Fit(slot);
        CacheKeys(slot);
        sequence_[slot] = nextSequence_++;
        entered.push_back(slot);
    }
    // The order of the entries themselves, whose ties the sequence breaks.
    if (!SortByNumberKey(entered))
        std::sort(entered.begin(), entered.end(), Order{this});
    for (const uint16_t slot : entered)
        present_[slot] = 1;
    if (wordKey_) {
        firstWords_.resize(entered.size());
        for (size_t i = 0; i < entered.size(); ++i)
            firstWords_[i] = FirstWord(entered[i]);
    }
    const size_t count = entered.size();
    entries_ = std::move(entered);
    lastFound_ = kNowhere;
    changed = changed || count > 0;
    moves += count;
    return DbResult::Ok;
}

uint64_t DbIndex::Detach(uint16_t slot)
{
    if (!Holds(slot))
        return kNewPlace;
    const size_t at = Locate(slot);
    if (at == kNowhere)
        return kNewPlace;
    detachedPrev_ = at > 0 ? entries_[at - 1] : kNoSlot;
    detachedNext_ = at + 1 < entries_.size() ? entries_[at + 1] : kNoSlot;
    entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(at));
    if (wordKey_)
        firstWords_.erase(firstWords_.begin() + static_cast<ptrdiff_t>(at));
    lastFound_ = kNowhere;
    present_[slot] = 0;
    changed = true;
    return sequence_[slot];
}

void DbIndex::AfterLeave(uint16_t slot)
{
    ++moves;
    DbCursorsOnEntryLeave(*this, slot, detachedPrev_ != kNoSlot ? detachedPrev_ : detachedNext_);
}

void DbIndex::Remove(uint16_t slot)
{
    if (!Holds(slot))
        return;
    static_cast<void>(Detach(slot));
    AfterLeave(slot);
}

void DbIndex::RemoveMany(std::span<const uint16_t> slots)
{
    size_t leaving = 0;
    for (const uint16_t slot : slots) {
        if (Holds(slot)) {
            present_[slot] = 0;
            ++leaving;
        }
    }
    if (leaving == 0)
        return;
    // The entries that stay keep their order, and their first words stay beside them.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (present_[entries_[i]] == 0)
            continue;
        entries_[kept] = entries_[i];
        if (wordKey_)
            firstWords_[kept] = firstWords_[i];
        ++kept;
    }
    entries_.resize(kept);
    if (wordKey_)
        firstWords_.resize(kept);
    lastFound_ = kNowhere;
    changed = true;
    moves += leaving;
}

void DbIndex::Reset()
{
    entries_.clear();
    firstWords_.clear();
    lastFound_ = kNowhere;
    std::fill(present_.begin(), present_.end(), 0);
    std::fill(sequence_.begin(), sequence_.end(), 0);
    changed = true;
    ++moves;
}

bool DbIndex::RenewAsBuilt()
{
    // A fresh build enters the rows in slot order, and the later of equal keys goes first: the entries must be in
    // key order with equal keys in descending slot order, which is one order only.
    for (size_t i = 1; i < entries_.size(); ++i) {
        // With a whole-number first key the first words order the pair, unless they are equal.
        if (wordKey_ && firstWords_[i - 1] != firstWords_[i]) {
            if (firstWords_[i - 1] > firstWords_[i])
                return false;
            continue;
        }
        const int order = CompareSlots(entries_[i - 1], entries_[i]);
        if (order > 0 || (order == 0 && entries_[i - 1] < entries_[i]))
            return false;
    }
    nextSequence_ = 1;
    // A kept index is taken back once for every game, over tables of many thousand slots of which a season's rows
    // hold a few: the slots are passed over four words of flags at a time where none of them has an entry, and the
    // slots of the other runs are taken one by one.
    constexpr size_t kRun = 4 * sizeof(uint64_t);
    const uint8_t* flags = present_.data();
    const size_t size = present_.size();
    for (size_t slot = 0; slot < size;) {
        const size_t end = std::min(slot + kRun, size);
        if (end - slot == kRun) {
            std::array<uint64_t, 4> words{};
            std::memcpy(words.data(), flags + slot, kRun);
            if ((words[0] | words[1] | words[2] | words[3]) == 0) {
                slot = end;
                continue;
            }
        }
        for (; slot < end; ++slot)
            if (flags[slot] != 0)
                sequence_[slot] = nextSequence_++;
    }
    lastFound_ = kNowhere;
    detachedPrev_ = kNoSlot;
    detachedNext_ = kNoSlot;
    moves = entries_.size();
    changed = false;
    return true;
}

DbIndex* DbIndexFind(const DbTable& table, FourCc id)
{
    for (const std::unique_ptr<DbIndex>& index : table.indexes)
        if (index->id == id)
            return index.get();
    return nullptr;
}

namespace {

/// The table's live rows in slot order.
std::vector<uint16_t> DbLiveSlots(const DbTable& table)
{
    std::vector<uint16_t> slots;
    slots.reserve(static_cast<size_t>(std::max(table.LiveRows(), 0)));
    for (uint16_t slot = DbLiveFrom(table, 0); slot != kNoSlot; slot = DbLiveFrom(table, slot + 1u))
        slots.push_back(slot);
    return slots;
}

/// The table's dropped index, when it has the definition asked for and the table has not changed since its drop;
/// null otherwise, and then the kept index is given up.
std::unique_ptr<DbIndex> TakeBackDropped(DbTable& table, FourCc id, const std::vector<DbIndexKey>& keys,
                                         const DbCond& condition, bool unique)
{
    std::unique_ptr<DbIndex> kept = std::move(table.dropped);
    if (kept == nullptr || table.Changes() != table.droppedAt || kept->id != id || kept->unique != unique ||
        !DbCondSame(kept->condition, condition) || kept->keys.size() != keys.size())
        return nullptr;
    for (size_t k = 0; k < keys.size(); ++k)
        if (kept->keys[k].column != keys[k].column || kept->keys[k].ascending != keys[k].ascending)
            return nullptr;
    if (!kept->RenewAsBuilt())
        return nullptr;
    return kept;
}

}  // namespace

DbResult DbIndexCreate(DbTable& table, FourCc id, std::vector<DbIndexKey> keys, const DbCond& condition, bool unique,
                       DbIndex** created)
{
    if (DbIndexFind(table, id) != nullptr)
        return DbResult::IndexExists;
    for (const DbIndexKey& key : keys)
        if (key.column != kSlotKey && key.column >= table.columns.size())
            return DbResult::NoSuchField;
    DbSendNotice(DbNoticeCode::TableBlock, table.database->code, table.code);
    std::unique_ptr<DbIndex> index = TakeBackDropped(table, id, keys, condition, unique);
    const bool takenBack = index != nullptr;
    if (!takenBack)
        index = std::make_unique<DbIndex>(table, std::move(keys), unique);
    DbSendNotice(DbNoticeCode::Done);
    if (!takenBack) {
        index->id = id;
        index->condition = condition;
        DB_TRY(DbCompileRowFilter(table, condition, false, index->filter));
        DB_TRY(index->AddAll(DbLiveSlots(table)));
    }
    index->changed = false;
    if (created)
        *created = index.get();
    table.indexes.push_back(std::move(index));
    return DbResult::Ok;
}

std::unique_ptr<DbIndex> DbIndexCreateTemp(DbTable& table, std::vector<DbIndexKey> keys,
                                           std::unique_ptr<DbRowFilter> filter)
{
    auto index = std::make_unique<DbIndex>(table, std::move(keys), false);
    index->id = FourCc{0};
    index->temporary = true;
    index->filter = std::move(filter);
    return index;
}

DbIndex* DbIndexAutomatic(DbTable& table, std::span<const uint8_t> columns)
{
    // Each one costs every later change of its columns, so a table keeps only a few.
    constexpr size_t kMaxAutomaticIndexes = 6;
    if (columns.empty() || columns.size() >= kSlotKey)
        return nullptr;
    for (const uint8_t column : columns)
        if (column >= table.columns.size())
            return nullptr;
    // Its keys: the columns in the order given, then the slot.
    const auto sameKeys = [&](const DbIndex& index) {
        if (index.keys.size() != columns.size() + 1)
            return false;
        for (size_t k = 0; k < columns.size(); ++k)
            if (index.keys[k].column != columns[k])
                return false;
        return true;
    };
    size_t held = 0;
    for (const std::unique_ptr<DbIndex>& index : table.indexes) {
        if (!index->automatic)
            continue;
        if (sameKeys(*index))
            return index.get();
        ++held;
    }
    if (held >= kMaxAutomaticIndexes)
        return nullptr;
    std::vector<DbIndexKey> keys;
    keys.reserve(columns.size() + 1);
    for (const uint8_t column : columns)
        keys.push_back({column, true});
    keys.push_back({kSlotKey, true});
    auto index = std::make_unique<DbIndex>(table, std::move(keys), false);
    index->id = FourCc{0};
    index->temporary = true;
    index->automatic = true;
    if (index->AddAll(DbLiveSlots(table)) != DbResult::Ok)
        return nullptr;  // a non-unique index without a condition takes every row
    // No cursor walked it while it filled: a cursor that opens on it later has seen no change of it.
    index->changed = false;
    table.indexes.push_back(std::move(index));
    return table.indexes.back().get();
}

DbResult DbIndexDrop(DbIndex& index)
{
    DbTable& table = *index.table;
    const auto linked =
        std::find_if(table.indexes.begin(), table.indexes.end(),
                     [&](const std::unique_ptr<DbIndex>& candidate) { return candidate.get() == &index; });
    if (linked == table.indexes.end())
        return DbResult::BadArgument;
    if (index.cursorUses > 0) {
        // The cursors that walk it own it now, and the last one to close drops it; until then rows keep it current.
        index.temporary = true;
        index.id = FourCc{0};
        return DbResult::Ok;
    }
    if (!index.automatic && !index.temporary && index.id != FourCc{0}) {
        table.dropped = std::move(*linked);
        table.droppedAt = table.Changes();
    }
    table.indexes.erase(linked);
    return DbResult::Ok;
}

}  // namespace tdb
