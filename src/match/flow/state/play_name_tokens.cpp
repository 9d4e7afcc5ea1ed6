/*
 * Recognises the position token at the head of a play name and rewrites the name for display. The
 * check reads the text in a fixed order: percent sign, kind letter, code, digit, blank, letter.
 * The rewrite runs that check first and then searches for the digit and the blank without testing
 * for failure, since the check has already proved both are there.
 */
#include "match/flow/state/play_name_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace match {
namespace {

constexpr std::array<std::string_view, 14> kPositionCodes = {"CB",  "DT", "FB", "FS",   "HB", "LE", "LOLB",
                                                             "MLB", "QB", "RE", "ROLB", "SS", "TE", "WR"};
constexpr size_t kCodeStart = 2;
constexpr size_t kMaxCodeLength = 18;

[[nodiscard]] bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

[[nodiscard]] bool CodeAt(std::string_view text, size_t at, std::string_view code)
{
    if (text.size() < at + code.size())
        return false;
    for (size_t i = 0; i < code.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != code[i])
            return false;
    return true;
}

/// The last position code in table order that the text holds where the token's code begins.
[[nodiscard]] std::optional<std::string_view> TokenCode(std::string_view text)
{
    std::optional<std::string_view> found;
    for (const std::string_view code : kPositionCodes)
        if (CodeAt(text, kCodeStart, code))
            found = code;
    return found;
}

}  // namespace

bool PlayNameHasPositionToken(std::string_view text)
{
    if (text.size() < kCodeStart || text[0] != '%')
        return false;
    const char kind = text[1];
    if (kind != 'F' && kind != 'L' && kind != 'f' && kind != 'l')
        return false;
    const std::optional<std::string_view> code = TokenCode(text);
    if (!code)
        return false;
    const size_t after = kCodeStart + code->size();
    // In "%FHB1 Dive" the code is "HB", so `after` is 4: the digit is at 4, the blank at 5 and the
    // letter at 6. The size test comes first and keeps all three reads inside the text.
    return text.size() > after + 2 && IsDigit(text[after]) && text[after + 1] == ' ' &&
           std::isalpha(static_cast<unsigned char>(text[after + 2])) != 0;
}

bool ExpandPlayNameToken(std::string& text, size_t size)
{
    if (!PlayNameHasPositionToken(text))
        return false;
    const auto digit = std::find_if(text.begin() + kCodeStart, text.end(), IsDigit);
    const size_t codeLength = std::min(static_cast<size_t>(digit - text.begin()) - kCodeStart, kMaxCodeLength);
    const size_t blank = text.find(' ');
    std::string expanded = text.substr(kCodeStart, codeLength) + ' ' + text.substr(blank + 1);
    // One byte is left for the terminator: a size of 5 cuts "HB Dive" to "HB D". A size of 0
    // leaves an empty string instead of wrapping around.
    expanded.resize(std::min(expanded.size(), size > 0 ? size - 1 : 0));
    text = std::move(expanded);
    return true;
}

}  // namespace match
