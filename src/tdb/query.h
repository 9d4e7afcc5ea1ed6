// Statements: how the rest of the program reads and writes its tables.
//
// A statement is a `_q` literal. Tables and fields are bare four-character codes (case matters), and each `?` takes
// the next argument. Lists are separated by `,` or `and`.
//
//   [use DB] select COLUMN into ?, ...            from FROM [where COND]       the first match, else NoRow
//            select count(*) into ?, max(COLUMN) into ?, ... from FROM [where COND]    also min, sum, count(COLUMN)
//            select into [DB.]TABLE (* | COLUMN, ...) from FROM [where COND] [order by KEY, ...]   makes the table
//            insert into TABLE set FIELD = VALUE, ...
//            insert into [DB.]TABLE (* | COLUMN, ...) select * from FROM [where COND]  copies rows by field code
//            update TABLE set FIELD = VALUE, FIELD = FIELD + VALUE, ... [where COND]   also - * /; NoRow without match
//            delete from FROM [where COND]                                     Ok without match
//            create ? [unique] index on TABLE [where COND] order by KEY, ...   ? is the index's code
//            declare ? (cursor | fastcursor) for select (* | COLUMN into ?, ...) from FROM [where COND] [order by ...]
//            fetch from ? [COLUMN into ?, ...]                                 ? is a DbCursorHandle*
//
//   FROM    TABLE, then any of:  inner join TABLE on COND  |  left outer join TABLE on COND
//   COLUMN  FIELD (always of the FIRST table) or TABLE.FIELD; after `on`, always TABLE.FIELD
//   COND    A (= != < <= > >=) B, joined by and / or, which GROUP FROM THE RIGHT: `P and Q or R` is `P and (Q or R)`
//   VALUE   ?, 12, -3, 0x1F, 1.5, [a text], or 'ABCD' for a code as a value
//   KEY     COLUMN [asc | desc | ?]; rows with equal keys come newest first
//
// Arguments
//   values    any integer, bool, enum, FourCc, float, Real24, text, std::span<const uint8_t> or DbValue
//   outputs   a pointer to any of those (std::string* for a text), std::span<char> or std::span<uint8_t>. A null
//             pointer skips the column, and a select that finds no row leaves its outputs as they were.
//   codes     a FourCc wherever a database, table or field stands: `select ? into ? from ? where ? = ? order by ? ?`.
//             In a condition a FourCc is a field on the left and a value on the right (`?.?` is always a field).
//             The field FourCc::None drops its comparison or its order key.
//   others    a DbDirection after an order key, a DbOp in place of `=`, a DbCond in place of a comparison
//
// A lone `count` of one table is Ok even when it is 0. Other totals over no rows give zeros and NoRow. A column of an
// outer join's missing row reads 0. Against an unsigned column a negative number counts as a huge one.
//
//     DB_TRY(DbExec("select PSOD into ?, STPE into ? from FAIN"_q, &daysLeft, &mode));
//     DB_TRY(AllowNoRow(DbExec("update FATM set STDO = 0 where TGID = ?"_q, team)));
//     const TeamId team = DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player);
//     if (DbExists("select * from FAPL where PGID = ?"_q, player)) ...
//
//     DbScan games("select SGNM into ? from SCHD where GSTA = ? order by GDAT, GTOD"_q, &game, GameStatus::Pending);
//     while (games.Next()) {
//         DB_TRY(Play(game));
//         games.StepBack();  // the played game has left the selection
//     }
//     return games.Result();
//
// Lists of fields that are only known at run time, and updates through a lambda, are in tdb/rows.h.
#pragma once

#include "tdb/condition.h"
#include "tdb/result.h"
#include "tdb/rows.h"
#include "tdb/value.h"

#include <array>
#include <cstddef>
#include <memory>

namespace tdb {

struct ParsedStatement;
struct KeptOutputs;

/// A declared cursor. Each fetch reads the row whose number is `fetchCounter` and adds one to it; the caller may set
/// the counter. A DbScan does the same and closes itself.
struct DbCursorHandle {
    DbCursorId id = kNoCursor;
    uint16_t fetchCounter = 0;
    FourCc table = FourCc::None;
    KeptOutputs* keptSlot = nullptr;  ///< a fastcursor's outputs
};

/// Closes the cursor, if there is one, and empties the handle.
DbResult DbCursorHandleClose(DbCursorHandle& handle);

/// One argument of a statement, with its type. It refers to the caller's object and lasts for one call.
struct DbArg {
    enum class Kind : uint8_t {
        Signed,
        Unsigned,
        Code,
        Float,
        Text,
        Bytes,
        Value,
        Condition,
        Cursor,
        OutNothing,
        OutInteger,
        OutBool,
        OutFloat,
        OutDouble,
        OutReal24,
        OutString,
        OutChars,
        OutBytes,
        OutValue,
    };

    template <DbInteger T>
    DbArg(T number) : kind(IsSignedInteger<T>() ? Kind::Signed : Kind::Unsigned), word(static_cast<uint32_t>(number))
    {}
    DbArg(FourCc code) : kind(Kind::Code), word(static_cast<uint32_t>(code)) {}
    DbArg(float number) : kind(Kind::Float), word(std::bit_cast<uint32_t>(number)) {}
    DbArg(double number) : DbArg(static_cast<float>(number)) {}
    DbArg(core::Real24 number) : DbArg(static_cast<float>(number)) {}
    DbArg(std::string_view text) : DbArg(Kind::Text, text.data(), text.size()) {}
    DbArg(const std::string& text) : DbArg(std::string_view(text)) {}
    DbArg(const char* text) : DbArg(std::string_view(text)) {}
    DbArg(std::span<const uint8_t> bytes) : DbArg(Kind::Bytes, bytes.data(), bytes.size()) {}
    DbArg(const DbValue& value) : DbArg(Kind::Value, &value) {}
    DbArg(const DbCond& condition) : DbArg(Kind::Condition, &condition) {}
    DbArg(DbCursorHandle* handle) : DbArg(Kind::Cursor, handle) {}

    template <DbInteger T>
    requires(!std::is_const_v<T> && !std::is_same_v<T, char>) DbArg(T* out) : DbArg(Kind::OutInteger, out, sizeof(T)) {}
    DbArg(bool* out) : DbArg(Kind::OutBool, out) {}
    DbArg(float* out) : DbArg(Kind::OutFloat, out) {}
    DbArg(double* out) : DbArg(Kind::OutDouble, out) {}
    DbArg(core::Real24* out) : DbArg(Kind::OutReal24, out) {}
    DbArg(std::string* out) : DbArg(Kind::OutString, out) {}
    /// The text is cut to fit, and always ends with a zero.
    DbArg(std::span<char> out) : DbArg(Kind::OutChars, out.data(), out.size()) {}
    DbArg(std::span<uint8_t> out) : DbArg(Kind::OutBytes, out.data(), out.size()) {}
    DbArg(DbValue* out) : DbArg(Kind::OutValue, out) {}
    DbArg(std::nullptr_t) : kind(Kind::OutNothing) {}

    Kind kind;
    uint32_t word = 0;       ///< a number's bits, or the size of what `object` points to
    void* object = nullptr;  ///< written through only by the Out kinds and Cursor

private:
    DbArg(Kind kind, const void* object, size_t size = 0)
        : kind(kind), word(static_cast<uint32_t>(size)), object(const_cast<void*>(object))
    {}
};
using DbArgs = std::span<const DbArg>;

/// One statement of the source, and its parse once it has run.
struct QuerySite {
    /// Its length is known where the literal stands, so no call measures it again on every run.
    std::string_view text;
    const ParsedStatement* parsed = nullptr;
};

/// What a `_q` literal gives. The number of placeholders is part of its type.
template <size_t Placeholders>
struct DbQuery {
    QuerySite* site;
};

namespace detail {

template <size_t Size>
struct QueryText {
    consteval QueryText(const char (&literal)[Size])
    {
        bool inText = false;
        for (size_t i = 0; i < Size; ++i) {
            text[i] = literal[i];
            inText = literal[i] == '[' || (inText && literal[i] != ']');
            placeholders += literal[i] == '?' && !inText;
        }
    }

    char text[Size]{};
    size_t placeholders = 0;
};

template <QueryText Text>
inline constinit QuerySite site{std::string_view(Text.text)};

template <size_t Placeholders, class... Args>
std::array<DbArg, sizeof...(Args)> Bind(const Args&... args)
{
    static_assert(sizeof...(Args) == Placeholders, "a statement takes one argument for each ?");
    return {DbArg(args)...};
}

DbResult Exec(QuerySite& site, DbArgs args, DbStatus* status);
DbResult ReadFirstColumn(QuerySite& site, DbArgs args, DbArg out);
int32_t CountMatches(QuerySite& site, DbArgs args, int32_t limit);

}  // namespace detail

inline namespace literals {

template <detail::QueryText Text>
consteval DbQuery<Text.placeholders> operator""_q()
{
    return {&detail::site<Text>};
}

}  // namespace literals

/// Runs a statement.
template <size_t N, class... Args>
DbResult DbExec(DbQuery<N> query, const Args&... args)
{
    return detail::Exec(*query.site, detail::Bind<N>(args...), nullptr);
}

/// Runs a statement and tells how many rows it found or changed.
template <size_t N, class... Args>
DbResult DbExec(DbStatus& status, DbQuery<N> query, const Args&... args)
{
    return detail::Exec(*query.site, detail::Bind<N>(args...), &status);
}

/// Runs a statement in the engine's own text, with reversed quoted codes and marker bytes (tdb/language/lexer.h).
DbResult DbExec(DbStatus* status, std::string_view text, std::initializer_list<DbArg> args = {});

// The next three are for rules that answer a default where they can't read. Only strict mode hears of a failure.

/// The one column or total of a select without `into`, or the fallback.
template <class T, size_t N, class... Args>
[[nodiscard]] T DbValueOr(T fallback, DbQuery<N> query, const Args&... args)
{
    T value{};
    return detail::ReadFirstColumn(*query.site, detail::Bind<N>(args...), &value) == DbResult::Ok ? value : fallback;
}

/// Whether a `select * from ...` finds a row.
template <size_t N, class... Args>
[[nodiscard]] bool DbExists(DbQuery<N> query, const Args&... args)
{
    return detail::CountMatches(*query.site, detail::Bind<N>(args...), 1) > 0;
}

/// How many rows a `select * from ...` finds.
template <size_t N, class... Args>
[[nodiscard]] int32_t DbCount(DbQuery<N> query, const Args&... args)
{
    return detail::CountMatches(*query.site, detail::Bind<N>(args...), INT32_MAX);
}

/// A cursor over a select (with `*` or with outputs, ordered or not) that closes itself.
/// It fetches by row number from a selection that follows the table: when the current row is deleted or stops
/// matching, the later rows move up by one, so call StepBack() or the next one is skipped.
class DbScan {
public:
    DbScan();
    template <size_t N, class... Args>
    explicit DbScan(DbQuery<N> query, const Args&... args) : DbScan()
    {
        Open(*query.site, detail::Bind<N>(args...));
    }
    /// Over tables, a condition and an order that were put together at run time.
    DbScan(const DbTableList& tables, const DbCond& where, const DbOrder& order = {});
    DbScan(DbScan&& other) noexcept;
    DbScan& operator=(DbScan&& other) noexcept;
    ~DbScan();

    /// Reads the next row into the outputs. False at the end, and after any failure.
    [[nodiscard]] bool Next();
    /// Reads the row of that number, from 0; Next() goes on after it.
    [[nodiscard]] bool Fetch(int32_t row);
    /// Makes Next() read the current row's number again.
    void StepBack() { nextRow_ -= nextRow_ > 0; }
    void Rewind() { nextRow_ = 0; }
    void Close();

    /// The first failure. Running out of rows is none, nor is having none.
    DbResult Result() const { return result_; }
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] int32_t RowCount() const;
    /// The number of the row last read.
    [[nodiscard]] int32_t RowNumber() const { return nextRow_ - 1; }
    [[nodiscard]] DbCursorId Id() const { return IsOpen() ? id_ : kNoCursor; }

    /// Any fields of the current row, selected or not.
    DbResult Read(DbValueList& fields) const;
    /// One field of the current row. A failure gives zero, ends the scan and shows in Result().
    [[nodiscard]] DbValue Value(DbField field);
    [[nodiscard]] int32_t Int(DbField field) { return Value(field).Int(); }
    template <class T>
    [[nodiscard]] T Get(DbField field)
    {
        return Value(field).As<T>();
    }

private:
    void Open(QuerySite& site, DbArgs args);

    DbCursorId id_ = kNoCursor;
    uint64_t serial_ = 0;  ///< tells this cursor from a later one under the same id
    int32_t nextRow_ = 0;
    DbResult result_ = DbResult::Ok;
    std::unique_ptr<KeptOutputs> outputs_;
};

}  // namespace tdb
