// Stand-ins for what the league records will give the office screens and that no design gives a working yet: the
// league web pages' navigation data and the office bar's help texts.
#pragma once

#include <cstdint>
#include <string>

namespace pending {

/// The league web pages' navigation data, set up when a web navigation widget is made; the pages are not written.
void WebNavDataSetUp();

/// The office bar's help titles and texts by help id, which the league texts will hold; none is written yet.
[[nodiscard]] std::string HudHelpTitle(int32_t helpId);
[[nodiscard]] std::string HudHelpText(int32_t helpId);
/// Sends the bar's waiting help text, of which none is kept yet.
void HudTextRequestFlush();

}  // namespace pending
