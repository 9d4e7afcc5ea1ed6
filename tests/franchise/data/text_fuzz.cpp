// Texts from data: formats that may not match their arguments, stored screen texts and key lists. None may read past
// what it is given or write past the length it is allowed.
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static_cast<void>(franchise::FormatText(text, 42, -7, 3.5, "name", 'x'));
    static_cast<void>(franchise::FormatText(text));
    for (const size_t length : {size_t{0}, size_t{7}, franchise::kAnyLength}) {
        const std::string shown = franchise::UnescapeUiText(text, length);
        if (length != franchise::kAnyLength && shown.size() > length)
            std::abort();
    }
    const franchise::KeyList keys(text);
    static_cast<void>(keys.Lookup(text.substr(0, size / 2)));
    return 0;
}
