/*
 * One file-wide block is allocated, zero-filled, on the first create and held until freed; whether
 * it exists decides what the size and name report.
 */
#include "render/pipelines/vertex_arena.h"

#include <memory>

namespace render {
namespace {

struct VertexArena {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
};
VertexArena arena;

}  // namespace

void VertexArenaCreate()
{
    if (arena.bytes)
        return;
    arena.bytes = std::make_unique<std::byte[]>(kVertexArenaBytes);
    arena.size = kVertexArenaBytes;
}

void VertexArenaFree()
{
    // Releases the block and zeroes the size together.
    arena = {};
}

size_t VertexArenaSize()
{
    return arena.size;
}

std::string_view VertexArenaName()
{
    return arena.bytes ? kVertexArenaName : std::string_view{};
}

}  // namespace render
