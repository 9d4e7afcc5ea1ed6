// Fuzzes the statement parser with both written forms: any bytes give a parse or a status, never a crash.
#include "tdb/language/parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    using tdb::DbArg;
    static int32_t number = 0;
    static std::string text;
    static tdb::DbCursorHandle handle;
    static const tdb::DbCond condition = tdb::DbCol(core::FourCc{0x54474944}) == 1;
    // Arguments of every kind, so that each placeholder finds one to take.
    const DbArg args[] = {DbArg(1),       DbArg(2u),      DbArg(core::FourCc{0x50474944}),
                          DbArg(1.5f),    DbArg("text"),  DbArg(&number),
                          DbArg(&text),   DbArg(&handle), DbArg(condition),
                          DbArg(nullptr), DbArg(3),       DbArg(&number)};
    const auto form = (data[0] & 1) != 0 ? tdb::language::DbTextForm::Source : tdb::language::DbTextForm::Engine;
    const std::string_view statement(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t count = data[0] >> 4;
    tdb::ParsedStatement parsed;
    (void)tdb::language::Parse(statement, form, tdb::DbArgs(args, std::min(count, std::size(args))), parsed);
    return 0;
}
