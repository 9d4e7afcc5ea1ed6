// Movies from text: content/movies/*.movie declare a stage, shapes, text fields, clips with their frames, imports
// and exports, and hold the scripts of their frames. Each becomes a movie data file: the small header the runtime
// reads while loading, the image it keeps, the table of the characters the host draws, and one item for each of them.
#pragma once

#include "content/common/job.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content::movie {

/// What the header item holds, and the image it describes.
/// A shape character as the host draws it: its character id (its place in the movie's character table), its
/// rectangle and its 0xAARRGGBB fill.
struct CompiledShape {
    uint32_t id = 0;
    std::array<float, 4> bounds{};
    uint32_t colour = 0;
};

struct CompiledMovie {
    std::vector<uint8_t> image;
    /// The shapes in character order, each of which the movie data file carries as an item of its own.
    std::vector<CompiledShape> shapes;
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

/// A shape's data item: one group of one solid element, its rectangle as two triangles.
[[nodiscard]] std::vector<uint8_t> ShapeItem(const CompiledShape& shape);

/// The movie data file: item 0 the header, 1 the body (the image), 2 the character table (a count, then id and kind
/// pairs), and from 3 on one item per character of the table in its order.
[[nodiscard]] std::vector<std::byte> MoviePack(const CompiledMovie& movie);

}  // namespace content::movie

namespace content {

/// Compiles content/movies/**.movie into movies/**.kiv; a content tree without that folder has no movies.
void CompileMovies(const Job& job);

}  // namespace content
