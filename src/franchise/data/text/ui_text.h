// The texts of the screens, by their ids of four characters. They are written in content/text/, and shown in upper
// case. An id without a text shows as itself, so that the gap is seen.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/text/text_format.h"

#include <map>

namespace franchise {

enum class UiTextTable { FrontEnd, InGame };

DbResult SetUiTextTable(UiTextTable table);
DbResult UnloadUiTextTable();

inline constexpr size_t kAnyLength = std::string::npos;

/// The text in display form, of at most `maxLength` bytes.
[[nodiscard]] std::string LookupUiText(std::string_view id, size_t maxLength = kAnyLength);

/// The text with its specifiers filled in: `FormatUiText("RD05", week)`.
template <class... Args>
[[nodiscard]] std::string FormatUiText(std::string_view id, const Args&... args)
{
    return FormatText(LookupUiText(id), args...);
}

/// Upper case but for the letters of specifiers, "\n" as a line break, and the font's symbols as UTF-8.
[[nodiscard]] std::string UnescapeUiText(std::string_view stored, size_t maxLength = kAnyLength);

/// Texts from lines of the form KEY=TEXT. Keys ignore case.
class KeyList {
public:
    explicit KeyList(std::string_view lines);

    /// The key itself when it is not listed.
    [[nodiscard]] std::string Lookup(std::string_view key) const;
    /// The same, but a marker in place of every listed text, so that a tester sees which come from the list.
    [[nodiscard]] std::string CheckLookup(std::string_view key) const;

private:
    std::map<std::string, std::string> texts_;
};

}  // namespace franchise
