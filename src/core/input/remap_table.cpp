/*
 * Keeps one table of binding codes and works out action values from it. RemapInit must come first;
 * RemapSet then fills cells, and RemapEvaluate reads each code's input, shapes it and joins the
 * results into one number. The table is shared and has no lock of its own.
 */
#include "core/input/remap_table.h"

#include "core/memory/heap.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

// Null codes mean not started. The counts are then 0, so the range checks of RemapSet and
// RemapEvaluate fail before Cell can touch the pointer.
struct RemapTable {
    size_t rows = 0;
    size_t columns = 0;
    size_t codesPerCell = 0;
    RemapCode* codes = nullptr;
} table;

RemapCode* Cell(size_t row, size_t column)
{
    return table.codes + (row * table.columns + column) * table.codesPerCell;
}

float RawValue(RemapCode code, const ControllerState& controller)
{
    const size_t input = static_cast<uint8_t>(code);
    // Without an axis flag the code is a button: number 10 is bit 2 of byte 1.
    if (!(code & (kRemapUnsignedAxis | kRemapSignedAxis)))
        return input / 8 < controller.buttons.size() && (controller.buttons[input / 8] >> input % 8 & 1) ? 1 : 0;
    if (input >= controller.axes.size())
        return 0;
    const float axis = controller.axes[input];
    // Unsigned maps -128 to 0 and 127 to 1, and wins if both axis flags are set.
    return code & kRemapUnsignedAxis ? (axis - INT8_MIN) / UINT8_MAX : axis / INT8_MAX;
}

float ShapedValue(RemapCode code, const ControllerState& controller)
{
    float value = RawValue(code, controller);
    if (code & kRemapInvert)
        value = value == 0 ? 1 : 0;
    // Negation comes before the clamps, so they judge the flipped value: -0.5 with negate and
    // positive-only gives 0.5.
    if (code & kRemapNegate)
        value = -value;
    if (code & kRemapPositiveOnly)
        value = std::max(value, 0.0f);
    if (code & kRemapNegativeOnly)
        value = std::min(value, 0.0f);
    return value;
}

}  // namespace

ErrorCode RemapInit(size_t rows, size_t columns, size_t codesPerCell)
{
    if (table.codes)
        return SetLastErrorCode(ErrorCode::RemapAlreadyStarted);
    auto* codes = MemNewArrayInHeap<RemapCode>(MemHeapId::Main, rows * columns * codesPerCell);
    if (!codes)
        return SetLastErrorCode(ErrorCode::HeapBadMemory);
    table = {rows, columns, codesPerCell, codes};
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode RemapShutdown()
{
    if (!table.codes)
        return SetLastErrorCode(ErrorCode::RemapNotStarted);
    MemFree(std::exchange(table, {}).codes);
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode RemapSet(size_t row, size_t firstColumn, std::span<const RemapCode> codes)
{
    // The codes may run on over several cells but not past the row's end. The size test also stops
    // a cell size of 0 before the remainder divides by it.
    if (row >= table.rows || firstColumn >= table.columns || codes.empty() ||
        codes.size() > (table.columns - firstColumn) * table.codesPerCell || codes.size() % table.codesPerCell != 0)
        return SetLastErrorCode(ErrorCode::RemapOutOfRange);
    std::ranges::copy(codes, Cell(row, firstColumn));
    return SetLastErrorCode(ErrorCode::Ok);
}

float RemapEvaluate(size_t row, size_t column, const ControllerState& controller)
{
    if (row >= table.rows || column >= table.columns) {
        SetLastErrorCode(ErrorCode::RemapOutOfRange);
        return 0;
    }
    const RemapCode* codes = Cell(row, column);
    float result = 0;
    // A full cell has no ending 0, so the cell size must bound the loop too.
    for (size_t i = 0; i < table.codesPerCell && codes[i] != 0; ++i) {
        const float value = ShapedValue(codes[i], controller);
        const bool overrides = codes[i] & kRemapOverride;
        // After 0, an overriding 0.5 gives 0.5; after 0.5, an overriding 0 changes nothing, while
        // a plain 0 makes the result 0.
        if (i == 0 || (overrides && result == 0))
            result = value;
        else if (!overrides || value != 0)
            result *= value;
    }
    return result;
}

}  // namespace core
