// The decoder of VP6 movie streams: a stream opens with its "MVhd" header (size and frame rate), then key frames
// ("MV0K") and other frames ("MV0F"), which the host's VP6 decoder turns into pictures. Far behind the clock it skips
// to the next key frame; a little behind, it decodes one frame unseen for each request until it has caught up.
//
// A frame the host refuses is not shown: the request answers Failed and the movie goes on.
#pragma once

#include "audio/movie/movie_container.h"
#include "platform/video/vp6_kit.h"

#include <memory>
#include <optional>
#include <span>

namespace audio {

inline constexpr uint32_t kVp6WidthOffset = 12;
inline constexpr uint32_t kVp6HeightOffset = 14;
inline constexpr uint32_t kVp6RateOffset = 24;
inline constexpr uint32_t kVp6ScaleOffset = 28;
inline constexpr uint32_t kVp6HeaderBytes = 30;
inline constexpr int32_t kVp6MostBehind = 16;

struct Vp6StreamInfo {
    uint16_t width = 0;
    uint16_t height = 0;
    float framesPerSecond = 0;
};

/// The header chunk's size and rate; none when it is too short, a side is not a positive even number up to the
/// largest picture, or the scale is 0.
[[nodiscard]] std::optional<Vp6StreamInfo> Vp6ReadHeader(std::span<const std::byte> chunk);

/// The decoder on the host's VP6 kit; install it with MovieSetVp6Factory.
[[nodiscard]] std::unique_ptr<MovieDecoder> Vp6DecoderCreate(MovieChunkSource& source);
/// The same on a kit of the caller's.
[[nodiscard]] std::unique_ptr<MovieDecoder> Vp6DecoderCreateWithKit(MovieChunkSource& source,
                                                                    std::unique_ptr<platform::Vp6Kit> kit);

}  // namespace audio
