// The play result record as the rules keep it: 36 bytes whose fields the play result's evaluation defines. The
// situation stores the last one applied as its bytes, so that it holds no type of the world beneath it.
#pragma once

#include <array>
#include <cstddef>

namespace match {

struct PlayResult;

inline constexpr size_t kPlayResultBytes = 36;
using PlayResultBytes = std::array<std::byte, kPlayResultBytes>;

}  // namespace match
