// The draft screen's ticker: fifteen items around the pick on the clock, as the office's mode object hands them
// to the ticker's movie. Items 0 to 4 are the last picks made, 5 to 9 the coming picks, 10 to 14 the best players
// still in the pool. Texts are upper case and at most 30 characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

inline constexpr int32_t kDraftTickerItems = 15;

/// The item's text; nothing outside a running draft, past pick 400, or for an item that is no ticker item. An item
/// whose pick or player does not exist is empty.
[[nodiscard]] std::optional<std::string> DraftTickerText(int32_t item);

}  // namespace ui
