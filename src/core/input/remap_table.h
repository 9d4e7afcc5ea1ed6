// The table that turns a controller's raw state into action values. Each cell is a short list of binding codes.
// A code names an axis or a button, how to shape its value, and how that joins the codes before it.
#pragma once

#include "core/last_error.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

/// The low byte numbers the axis or the button. A code of 0 ends its cell's list.
using RemapCode = uint16_t;

inline constexpr RemapCode kRemapInvert = 0x100;  ///< 0 becomes 1, anything else 0
inline constexpr RemapCode kRemapNegate = 0x200;
inline constexpr RemapCode kRemapPositiveOnly = 0x400;
inline constexpr RemapCode kRemapNegativeOnly = 0x800;
inline constexpr RemapCode kRemapOverride = 0x1000;  ///< codes multiply; with this, zeros are left out of the product
inline constexpr RemapCode kRemapUnsignedAxis = 0x2000;  ///< 0 to 1
inline constexpr RemapCode kRemapSignedAxis = 0x4000;    ///< -1 to 1

/// An input that the controller does not have reads as 0.
struct ControllerState {
    std::span<const int8_t> axes;
    std::span<const uint8_t> buttons;  ///< eight to a byte, the lowest bit first
};

ErrorCode RemapInit(size_t rows, size_t columns, size_t codesPerCell);
ErrorCode RemapShutdown();

/// Fills one or more whole cells of a row.
[[nodiscard]] ErrorCode RemapSet(size_t row, size_t firstColumn, std::span<const RemapCode> codes);

/// 0, with the last error set, for a cell outside the table.
[[nodiscard]] float RemapEvaluate(size_t row, size_t column, const ControllerState& controller);

}  // namespace core
