// Hands the fuzzer's bytes to the shape reader as a movie's shape item; what it accepts must keep every vertex
// inside its bounds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/movie/movie_shapes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    const std::optional<ui::UiShape> shape = ui::UiShape::Parse(1, std::span(bytes, size));
    if (!shape)
        return 0;
    for (const auto& group : shape->groups) {
        for (const ui::ShapeElement& element : group) {
            if (element.vertices.size() % 3 != 0)
                std::abort();
            for (const ui::ShapeVertex& vertex : element.vertices) {
                if (vertex.x < shape->minX || vertex.x > shape->maxX || vertex.y < shape->minY ||
                    vertex.y > shape->maxY)
                    std::abort();
            }
        }
    }
    return 0;
}
