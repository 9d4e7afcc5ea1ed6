// Names of tables and fields, single values, and lists of them: what the engine's calls take and give.
#pragma once

#include "core/four_cc.h"
#include "core/real24.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tdb {

using core::FourCc;

/// In place of a database's code: the one that the use stack chooses.
inline constexpr FourCc kDefaultDb{0};

/// A table: `"PLAY"_cc` in the default database, or `{"LEAG"_cc, "PLAY"_cc}`.
struct DbTableId {
    constexpr DbTableId(FourCc table) : table(table) {}
    constexpr DbTableId(FourCc database, FourCc table) : database(database), table(table) {}

    FourCc database = kDefaultDb;
    FourCc table;
};

/// A field: `"PGID"_cc` of the first table, or `DbField{"PLGA"_cc, "PGID"_cc}` of a joined one.
/// A code below 255 names a column by its position.
struct DbField {
    constexpr DbField(FourCc code) : code(code) {}
    constexpr DbField(FourCc table, FourCc code) : table(table), code(code) {}

    FourCc table = FourCc::None;
    FourCc code;
};

enum class DbValueType : uint8_t {
    Text = 0,
    Bytes = 1,
    Signed = 2,
    Unsigned = 3,
    Float = 4,
    PackedText8 = 13,  ///< columns only: a position in the table's text block, where an 8-bit length stands
    PackedText16 = 14,
    PackedText32 = 15,
};

enum class DbDirection : int32_t { Ascending = 0, Descending = 1 };

struct DbOrderKey {
    DbField field;
    DbDirection direction = DbDirection::Ascending;
};
using DbOrder = std::vector<DbOrderKey>;

/// Integers, bool, FourCc and every other enum.
template <class T>
concept DbInteger = std::is_integral_v<T> || std::is_enum_v<T>;

template <DbInteger T>
[[nodiscard]] constexpr bool IsSignedInteger()
{
    if constexpr (std::is_enum_v<T>)
        return std::is_signed_v<std::underlying_type_t<T>>;
    else
        return std::is_signed_v<T>;
}

/// A 32-bit number, a text or a byte string. Integers and floats convert into each other when read.
class DbValue {
public:
    DbValue() = default;
    template <DbInteger T>
    DbValue(T number)
        : type_(IsSignedInteger<T>() ? DbValueType::Signed : DbValueType::Unsigned),
          bits_(static_cast<uint32_t>(number))
    {}
    DbValue(float number) : type_(DbValueType::Float), bits_(std::bit_cast<uint32_t>(number)) {}
    DbValue(double number) : DbValue(static_cast<float>(number)) {}
    DbValue(core::Real24 number) : DbValue(static_cast<float>(number)) {}
    DbValue(std::string_view text) : type_(DbValueType::Text), bytes_(text) {}
    DbValue(const std::string& text) : DbValue(std::string_view(text)) {}
    DbValue(const char* text) : DbValue(std::string_view(text)) {}
    explicit DbValue(std::span<const uint8_t> bytes) : type_(DbValueType::Bytes), bytes_(bytes.begin(), bytes.end()) {}

    [[nodiscard]] DbValueType Type() const { return type_; }
    /// A number as it is stored.
    [[nodiscard]] uint32_t Bits() const { return bits_; }
    [[nodiscard]] int32_t Int() const
    {
        return type_ == DbValueType::Float ? core::TruncateTo<int32_t>(Float()) : static_cast<int32_t>(bits_);
    }
    [[nodiscard]] float Float() const;
    /// The characters of a text or the bytes of a byte string; empty for a number.
    [[nodiscard]] const std::string& Text() const { return bytes_; }

    /// As any integer, enum, float or std::string.
    template <class T>
    [[nodiscard]] T As() const
    {
        if constexpr (DbInteger<T>)
            return static_cast<T>(Int());
        else if constexpr (std::is_same_v<T, std::string>)
            return Text();
        else
            return T(Float());
    }

    /// Takes a new value in place, keeping the memory of an earlier text.
    void Assign(DbValueType type, uint32_t bits, std::string_view bytes)
    {
        type_ = type;
        bits_ = bits;
        if (!bytes.empty() || !bytes_.empty())
            bytes_.assign(bytes);
    }

    friend bool operator==(const DbValue&, const DbValue&) = default;

private:
    DbValueType type_ = DbValueType::Signed;
    uint32_t bits_ = 0;
    std::string bytes_;
};

/// For a message.
[[nodiscard]] std::string ToString(const DbValue& value);

struct DbValueEntry {
    DbValueEntry(FourCc field, DbValue value = {}) : field(field), value(std::move(value)) {}
    DbValueEntry(DbField field, DbValue value = {}) : field(field), value(std::move(value)) {}

    DbField field;
    DbValue value;
};

/// Fields to read, `DbValueList{"PGID"_cc, "PPOS"_cc}`, or to write, `DbValueList{{"PGID"_cc, id}, {"PAGE"_cc, 22}}`.
/// Entries are reached by position or by code. A code that the list lacks reads as zero, and strict mode reports it.
class DbValueList {
public:
    DbValueList() = default;
    DbValueList(std::initializer_list<DbValueEntry> entries) : entries_(entries) {}
    explicit DbValueList(std::span<const FourCc> fields) : entries_(fields.begin(), fields.end()) {}

    void Add(DbField field, DbValue value = {})
    {
        // Lists are mostly built entry by entry to a dozen or more: the first growth makes room for several.
        if (entries_.capacity() == 0)
            entries_.reserve(kFirstCapacity);
        entries_.emplace_back(field, std::move(value));
        byCode_.clear();
    }
    void Add(std::span<const FourCc> fields)
    {
        entries_.insert(entries_.end(), fields.begin(), fields.end());
        byCode_.clear();
    }
    /// Changes the entry of that code, or adds one.
    void Set(FourCc field, DbValue value);

    [[nodiscard]] bool Has(FourCc field) const;
    [[nodiscard]] const DbValue& Value(FourCc field) const;
    [[nodiscard]] int32_t Int(FourCc field) const { return Value(field).Int(); }
    [[nodiscard]] float Float(FourCc field) const { return Value(field).Float(); }
    [[nodiscard]] const std::string& Text(FourCc field) const { return Value(field).Text(); }
    template <class T>
    [[nodiscard]] T Get(FourCc field) const
    {
        return Value(field).As<T>();
    }

    [[nodiscard]] DbValue& operator[](size_t position) { return entries_[position].value; }
    [[nodiscard]] const DbValue& operator[](size_t position) const { return entries_[position].value; }
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    /// For the values: an entry keeps the code that it was added with.
    [[nodiscard]] auto begin() { return entries_.begin(); }
    [[nodiscard]] auto end() { return entries_.end(); }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }

private:
    static constexpr size_t kFirstCapacity = 16;

    /// The position of the first entry of that code, or entries_.size().
    [[nodiscard]] size_t FirstOf(FourCc field) const;

    std::vector<DbValueEntry> entries_;
    /// For a long list, read by code many times over: the first position of each code plus one, open addressed by
    /// a hash of the code. Made on demand and dropped whenever the entries may change.
    mutable std::vector<uint16_t> byCode_;
    /// Whether no code stands twice in the indexed list, and the position after the last one found in it: lists are
    /// mostly read in the order of their entries, so that position answers first.
    mutable bool distinct_ = false;
    mutable size_t next_ = 0;
};

}  // namespace tdb
