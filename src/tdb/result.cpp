// Texts for the engine's statuses.
#include "tdb/result.h"

#include <array>
#include <utility>

namespace tdb {

namespace {

// Each status is paired with its text, so the order here need not follow the enum's values. The
// count is written out and has to grow with the list: too small a number doesn't compile, while
// too large a one compiles and leaves trailing pairs with an empty text.
constexpr std::array<std::pair<DbResult, std::string_view>, 36> kResultTexts{{
    {DbResult::Ok, "ok"},
    {DbResult::TooManyTables, "too many tables"},
    {DbResult::OutOfMemory, "out of memory"},
    {DbResult::BadArgument, "bad argument"},
    {DbResult::DatabaseCodeInUse, "database code in use"},
    {DbResult::DatabaseNotOpen, "database not open"},
    {DbResult::TableExists, "table exists"},
    {DbResult::NoSuchTable, "no such table"},
    {DbResult::NoSuchField, "no such field"},
    {DbResult::CallbackIdInUse, "callback id in use"},
    {DbResult::NoSuchCallback, "no such callback"},
    {DbResult::IndexExists, "index exists"},
    {DbResult::NoSuchIndex, "no such index"},
    {DbResult::AlreadyBound, "callback already bound"},
    {DbResult::NotBound, "callback not bound"},
    {DbResult::TableInUse, "table in use by a cursor"},
    {DbResult::NoSuchCursor, "no such cursor"},
    {DbResult::DuplicateKey, "duplicate key"},
    {DbResult::TableFull, "table full"},
    {DbResult::BeforeFirstRow, "before the first row"},
    {DbResult::PastLastRow, "past the last row"},
    {DbResult::NoRow, "no row"},
    {DbResult::LayoutMismatch, "column layout differs"},
    {DbResult::JobAlreadyRunning, "a job already runs on the database"},
    {DbResult::TableBusy, "table busy"},
    {DbResult::DatabaseBusy, "database busy"},
    {DbResult::StreamFailure, "stream failure"},
    {DbResult::WrongVersion, "wrong image version"},
    {DbResult::ResourceMissing, "resource file missing"},
    {DbResult::ResourceCloseFailed, "resource file close failed"},
    {DbResult::ChecksumMismatch, "checksum mismatch"},
    {DbResult::WrongSignature, "not a database image"},
    {DbResult::JobRunning, "job running"},
    {DbResult::JobQueued, "job queued"},
    {DbResult::TooManyColumns, "too many columns"},
    {DbResult::PackedTexts, "table has packed texts"},
}};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run and the caller
// may keep it without copying.
std::string_view ToString(DbResult result)
{
    // A plain search from the front, where the first match wins; a second entry for the same code
    // would never be reached.
    for (const auto& [code, text] : kResultTexts)
        if (code == result)
            return text;
    // Reached by a status without a pair, such as a new enumerator not yet listed or a number cast
    // to DbResult.
    return "unknown status";
}

}  // namespace tdb
