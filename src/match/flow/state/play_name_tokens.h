// Position tokens in play names. A play name may begin with "%F" or "%L" and a position code ("%FHB1 Dive"): the
// playbook keeps one name for a family of plays that differ by the position that carries or catches, and the screens
// show the position in place of the token ("HB Dive").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace match {

/// Whether the text begins with a position token: "%", then F, L, f or l, a position code (any case; of several
/// codes that fit, the last in table order), and after the code a digit, a blank and a letter.
[[nodiscard]] bool PlayNameHasPositionToken(std::string_view text);

/// Rewrites a name with a position token as the code, a blank and the rest of the name after its first blank, cut to
/// fit a buffer of `size` bytes with its terminator; false, with the name unchanged, when it has no token.
bool ExpandPlayNameToken(std::string& text, size_t size);

}  // namespace match
