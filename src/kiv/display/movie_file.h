// A movie file as the host delivers it: the image, which the runtime keeps while the movie is loaded, and the small
// header with the value table, read once while parsing and then free to go. Parsing checks the header, decodes the
// whole image (characters, timelines, action code with its push values) and fills the movie definition that the
// registry, the import links and the display lists share. Nothing is kept that points into the header.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "kiv/display/movie_image.h"
#include "kiv/movies/movie_definition.h"

namespace kiv {

enum class KivMovieFileError : uint8_t {
    Ok,
    ShortHeader,
    BadValueTable,
    NoFrameDuration,
    BadVersionMarker,
    BadImage,
};
[[nodiscard]] const char* KivMovieFileErrorText(KivMovieFileError error);

/// The words of the header item, in their stored order.
enum class KivHeaderWord : uint32_t {
    RootOffset = 0,
    ValueTableOffset = 1,
    ValueCount = 2,
    StageWidth = 3,
    StageHeight = 4,
    FrameDuration = 5,
};
inline constexpr uint32_t kHeaderWordCount = 6;
/// The version marker follows the words: zero-terminated, at most this many bytes with its terminator.
inline constexpr uint32_t kVersionMarkerBytes = 8;
inline constexpr uint32_t kMovieHeaderBytes = kHeaderWordCount * 4 + kVersionMarkerBytes;

/// Checks a header item and decodes the image it describes into a definition; on failure `out` is empty, `detail`
/// says what of the image was refused (for `BadImage`) and no host object is left.
[[nodiscard]] KivMovieFileError KivParseMovie(std::span<const uint8_t> image, std::span<const uint8_t> header,
                                              KivHostObject movieData, std::unique_ptr<KivMovieDefinition>& out,
                                              KivImageError& detail);

}  // namespace kiv
