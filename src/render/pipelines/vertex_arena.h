// The renderer's named vertex arena: one block of memory that stock vertex work is laid out in while the renderer
// runs. It is made once and kept until its stop.
#pragma once

#include <cstddef>
#include <string_view>

namespace render {

constexpr size_t kVertexArenaBytes = 0x40000;
inline constexpr std::string_view kVertexArenaName = "stock";

/// Makes the arena; a second call keeps the one there is.
void VertexArenaCreate();
void VertexArenaFree();
/// The arena's size in bytes, 0 while there is none.
[[nodiscard]] size_t VertexArenaSize();
/// The arena's name; empty while there is none.
[[nodiscard]] std::string_view VertexArenaName();

}  // namespace render
