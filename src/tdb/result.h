// The status of every database operation, and the means to pass it on.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdb {

// clang-format off
enum class [[nodiscard]] DbResult : int32_t {
    Ok = 0,
    TooManyTables = 1,
    OutOfMemory = 2,         ///< also: a fixed pool, stack or slot list is full
    BadArgument = 3,
    DatabaseCodeInUse = 4,
    DatabaseNotOpen = 5,
    TableExists = 6,
    NoSuchTable = 7,
    NoSuchField = 9,
    CallbackIdInUse = 10,
    NoSuchCallback = 11,
    IndexExists = 12,
    NoSuchIndex = 13,
    AlreadyBound = 14,
    NotBound = 15,
    TableInUse = 16,         ///< an open cursor reads the table
    NoSuchCursor = 17,
    DuplicateKey = 18,
    TableFull = 19,
    BeforeFirstRow = 20,
    PastLastRow = 21,
    NoRow = 23,
    LayoutMismatch = 24,
    JobAlreadyRunning = 25,
    TableBusy = 30,          ///< a callback tried to change the table that called it
    DatabaseBusy = 31,       ///< a background load or save has the database
    StreamFailure = 36,
    WrongVersion = 37,
    ResourceMissing = 38,
    ResourceCloseFailed = 39,
    ChecksumMismatch = 43,
    WrongSignature = 44,
    JobRunning = 45,
    JobQueued = 46,
    TooManyColumns = 47,
    PackedTexts = 49,        ///< the table's texts are packed, so its rows can't be added to
};
// clang-format on

/// The outcome of a statement, for callers that want to know how many rows it found or changed.
struct DbStatus {
    int32_t rows = 0;
    DbResult result = DbResult::Ok;
};

/// True for the ordinary outcomes that only say that there is no row (there).
[[nodiscard]] constexpr bool IsNoRow(DbResult result)
{
    return result == DbResult::NoRow || result == DbResult::PastLastRow || result == DbResult::BeforeFirstRow;
}

/// Counts a missing row as success: `DB_TRY(AllowNoRow(DbExec(...)))`.
constexpr DbResult AllowNoRow(DbResult result)
{
    return IsNoRow(result) ? DbResult::Ok : result;
}

/// For clean-up that runs on every path: the earlier failure is the one reported.
constexpr DbResult FirstFailure(DbResult earlier, DbResult later)
{
    return earlier != DbResult::Ok ? earlier : later;
}

/// A few words for a message: "no such field".
[[nodiscard]] std::string_view ToString(DbResult result);

}  // namespace tdb

/// Returns from the calling function unless the expression gives DbResult::Ok.
#define DB_TRY(...)                                                                                                    \
    do {                                                                                                               \
        if (const ::tdb::DbResult dbTryResult = (__VA_ARGS__); dbTryResult != ::tdb::DbResult::Ok)                     \
            return dbTryResult;                                                                                        \
    } while (false)
