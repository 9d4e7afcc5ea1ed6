// Movies from text: content/movies/*.movie declare a stage, shapes, text fields, clips with their frames, imports
// and exports, and hold the scripts of their frames. Each becomes a resource file of two items: the image the
// runtime keeps (item 0) and the small header it reads while loading (item 1).
#pragma once

#include "content/common/job.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content::movie {

/// What the header item holds, and the image it describes.
struct CompiledMovie {
    std::vector<uint8_t> image;
    uint32_t rootOffset = 0;
    /// Entries of 8 bytes (kind, payload); string payloads are offsets into the image.
    std::vector<uint8_t> valueTable;
    uint32_t valueCount = 0;
    uint32_t stageWidth = 0;
    uint32_t stageHeight = 0;
    uint32_t frameDuration = 0;  ///< milliseconds, never 0
    std::string versionMarker;
};

/// Compiles one movie's text; faults name `file` and the line.
[[nodiscard]] CompiledMovie CompileMovieText(std::string_view text, const std::filesystem::path& file);

/// The header item's bytes.
[[nodiscard]] std::vector<uint8_t> MovieHeader(const CompiledMovie& movie);

/// The resource file of a movie: its image and its header.
[[nodiscard]] std::vector<std::byte> MoviePack(const CompiledMovie& movie);

}  // namespace content::movie

namespace content {

/// Compiles content/movies/**.movie into movies/**.kiv; a content tree without that folder has no movies.
void CompileMovies(const Job& job);

}  // namespace content
