// The help popups of the first year's orientation: one set for each part of the office that the tour shows, each
// set a title and a body for its first page, then a title and a body for its second.
#pragma once

#include <array>
#include <string_view>

namespace franchise {

using OrientationHelpSet = std::array<std::string_view, 4>;

/// The computer, the phone, the in-tray and the calendar, in the tour's order. Each set reads as the popup takes it:
/// first page's title and body, second page's title and body.
inline constexpr std::array<OrientationHelpSet, 4> kOrientationHelp = {{
    {"OR09", "OR01", "OR08", "OR00"},
    {"OR11", "OR03", "OR10", "OR02"},
    {"OR15", "OR05", "OR14", "OR04"},
    {"OR13", "OR07", "OR12", "OR06"},
}};

}  // namespace franchise
