// Model images from a plain text description of materials, bones, vertex buffers, clusters and swap choices
// (docs/FORMATS.md). The image is written in the layout the renderer resolves, every offset from its first byte.
#pragma once

#include "content/common/job.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct CompiledModel {
    std::string name;
    std::vector<std::byte> image;
};

/// One description; faults name the file and line. A texture package given beside it goes into the image, whose
/// materials then find their textures in it by name.
[[nodiscard]] CompiledModel CompileModelText(std::string_view text, const std::filesystem::path& file,
                                             std::span<const std::byte> textures = {});

/// Every content/models/*.model into one resource file, "models.dat", an item per model in file-name order.
void CompileModels(const Job& job);

}  // namespace content
