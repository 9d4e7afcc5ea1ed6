// The computer's kick-or-go rules for fourth down and for the try after a touchdown.
#pragma once

#include <cstdint>

namespace match {

/// Score differences (bit n, after the touchdown) at which a trailing or a leading offence goes for two.
inline constexpr uint32_t kGoForTwoTrailing = 0xFC851626u;
inline constexpr uint32_t kGoForTwoLeading = 0x00489922u;

[[nodiscard]] bool KickOnFourthDown();
[[nodiscard]] bool KickOnTry();

}  // namespace match
