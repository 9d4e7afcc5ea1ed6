// Fills in texts such as "Gain <yards> yards": each token between the marks is replaced by what a handler makes of it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace franchise {

/// The longest token, and the longest value that a token can get.
inline constexpr size_t kMaxTokenLength = 63;

enum class [[nodiscard]] SplitResult{Ok = 0, Truncated = 2, TokenTooLong = 3};

/// Gives the value of a token, which it gets without its marks.
using TokenHandler = std::function<std::string(std::string_view token)>;

/// Expands `source` into `out`, which gets fewer than `capacity` characters and, on a failure, what was made so far.
/// Without a handler every token becomes "???". An open mark that is never closed counts as an empty token.
SplitResult SplitTokens(std::string_view source, std::string& out, size_t capacity, const TokenHandler& handler,
                        char open = '<', char close = '>');

}  // namespace franchise
