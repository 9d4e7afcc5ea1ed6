/*
 * Searches a command line for switches and reads a layout file's numbers. The readers share one
 * cursor, a view whose front each call trims, so every read goes on where the last one stopped.
 */
#include "core/text/config_text.h"

#include "core/real24.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace core {
namespace {

void SkipTo(std::string_view& cursor, size_t position)
{
    // A search that finds nothing gives npos. The clamp turns that into a move to the end, as
    // remove_prefix must not go past the size.
    cursor.remove_prefix(std::min(position, cursor.size()));
}

}  // namespace

bool CommandLineHasSwitch(std::string_view commandLine, std::string_view word)
{
    const auto matches = [](unsigned char given, unsigned char wanted) { return std::tolower(given) == wanted; };
    return std::search(commandLine.begin(), commandLine.end(), word.begin(), word.end(), matches) != commandLine.end();
}

void SkipConfigSpace(std::string_view& cursor)
{
    for (;;) {
        SkipTo(cursor, cursor.find_first_not_of("\t\n\r "));
        if (!cursor.starts_with(';'))
            return;
        SkipTo(cursor, cursor.find('\n'));
    }
}

float ReadConfigNumber(std::string_view& cursor)
{
    SkipConfigSpace(cursor);
    float number = 0;
    std::from_chars(cursor.data(), cursor.data() + cursor.size(), number);
    SkipTo(cursor, cursor.find_first_not_of("0123456789"));
    return number;
}

ConfigLayout ReadConfigLayout(std::string_view text)
{
    ConfigLayout layout{};
    // A group written as 1 2 3 4 is stored as {1, 3, 2, 4}.
    for (float* group : {layout.firstGroup, layout.secondGroup})
        for (const int place : {0, 2, 1, 3})
            group[place] = ReadConfigNumber(text);
    layout.width = TruncateTo<uint16_t>(ReadConfigNumber(text));
    layout.height = TruncateTo<uint16_t>(ReadConfigNumber(text));
    return layout;
}

}  // namespace core
