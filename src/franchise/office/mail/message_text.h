// Fills in the tokens of an e-mail template's sender, subject or body: "%plyr_last_name-1%" is the last name of the
// player given as the first parameter. The result is in capitals.
#pragma once

#include "franchise/data/db.h"

#include <span>
#include <string>

namespace franchise {

inline constexpr size_t kMessageTextLimit = 1752;

/// kFieldUnsupported, with `out` untouched, when a token names no field; a failed field's status, with the text built
/// so far in `out`.
DbResult ExpandMessageText(std::string& out, size_t capacity, std::string_view source,
                           std::span<const int32_t, 5> values);

}  // namespace franchise
