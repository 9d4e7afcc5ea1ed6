/*
 * Expands a template in one pass from left to right, copying plain text and swapping each token
 * for its value. Both kinds of text go through the same length check, and a value is not searched
 * for further tokens.
 */
#include "franchise/season/text_template.h"

namespace franchise {
namespace {

/// Appends as much as keeps `out` shorter than the capacity; false when something was left out.
bool AppendWithin(std::string& out, size_t capacity, std::string_view text)
{
    // One character stays unused: capacity 10 with 4 written leaves room for 5. The comparison
    // keeps the unsigned subtraction from wrapping.
    const size_t room = capacity > out.size() ? capacity - out.size() - 1 : 0;
    out += text.substr(0, room);
    return text.size() <= room;
}

}  // namespace

SplitResult SplitTokens(std::string_view source, std::string& out, size_t capacity, const TokenHandler& handler,
                        char open, char close)
{
    out.clear();
    for (;;) {
        const size_t openAt = source.find(open);
        if (!AppendWithin(out, capacity, source.substr(0, openAt)))
            return SplitResult::Truncated;
        if (openAt == std::string_view::npos)
            return SplitResult::Ok;

        source.remove_prefix(openAt + 1);
        std::string_view token;
        if (const size_t closeAt = source.find(close); closeAt != std::string_view::npos) {
            token = source.substr(0, closeAt);
            source.remove_prefix(closeAt + 1);
        }
        if (token.size() > kMaxTokenLength)
            return SplitResult::TokenTooLong;

        const std::string value = handler ? handler(token).substr(0, kMaxTokenLength) : "???";
        if (!AppendWithin(out, capacity, value))
            return SplitResult::Truncated;
    }
}

}  // namespace franchise
