// Debug lines: diagnostic code draws coloured lines in world space. They are collected during the frame in a
// fixed buffer of records, overwriting the oldest when it is full, and drawn in one go by the flush at the end
// of the scene.
#pragma once

#include "core/math/vector.h"

#include <cstdint>

namespace render {

/// One line: two vertices of the renderer's 32-byte stock vertex, the last 16 bytes of each unused.
struct DebugLineVertex {
    float x, y, z;
    uint32_t colour;
    uint8_t unused[16];
};
struct DebugLineRecord {
    DebugLineVertex from;
    DebugLineVertex to;
};
static_assert(sizeof(DebugLineRecord) == 64);

/// Room for bytes / 64 lines.
void DebugLinesCreate(uint32_t bytes);
void DebugLinesFree();
/// Drops every pending line.
void DebugLinesRewind();
void DebugLineColour(uint32_t argb);
/// Both ends are transformed by the top of the matrix stack; nothing while there is no buffer.
void DebugLineAdd(core::Vec3T from, core::Vec3T to);
/// The lines added since the buffer last started again, as the flush counts them.
[[nodiscard]] uint32_t DebugLinesPending();
/// Draws the pending lines opaque, with the stock pipeline and no lighting, and empties the buffer.
void DebugLinesFlush();

}  // namespace render
