// The movie container: a movie file is a run of chunks, each a four-character tag, a 32-bit size that counts its
// 8-byte header in the low 24 bits, and the payload. The video chunks come from one reader of the core streaming
// ring; the chunk source pulls them, keeps the audio reader moving while it waits, releases what it does not know,
// and makes the decoder that the first chunk it knows asks for. Decoders hand out frames from a pool of three
// planar YUV 4:2:0 pictures, each counted by its holders.
//
// Always: a chunk handed out by the source is released to the ring exactly once, by whoever holds it last; a frame
// returns to its pool when its count falls to 0.
#pragma once

#include "core/stream/stream_ring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace audio {

/// A tag as the ring reads the first four bytes of a chunk: a little-endian word of the characters in file order.
constexpr uint32_t MovieTag(const char (&tag)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(tag[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(tag[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(tag[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(tag[3])) << 24;
}

inline constexpr uint32_t kMovieChunkHeaderBytes = 8;
inline constexpr uint32_t kMovieChunkSizeMask = 0x00FFFFFF;
/// The two characters that open every chunk of a movie's sound track.
inline constexpr uint32_t kMovieSoundTagMask = 0x0000FFFF;
inline constexpr uint32_t kMovieSoundTagValue = 'S' | 'C' << 8;
/// The chunk that ends a movie's stream.
inline constexpr uint32_t kMovieEndTag = MovieTag("MVen");

enum class MovieChunkKind : uint8_t { Other, Vp6Header, Vp6Key, Vp6Frame, MadKey, MadReference, MadPassing };

[[nodiscard]] MovieChunkKind MovieClassifyTag(uint32_t tag);

/// One pulled chunk: its bytes from the header on. Empty when the stream has ended.
struct MovieChunk {
    std::byte* start = nullptr;
    uint32_t size = 0;  ///< header included

    [[nodiscard]] explicit operator bool() const { return start != nullptr; }
    [[nodiscard]] uint32_t Tag() const;
    [[nodiscard]] MovieChunkKind Kind() const { return MovieClassifyTag(Tag()); }
    [[nodiscard]] std::span<const std::byte> Bytes() const { return {start, size}; }
};

// Frames.
enum class MovieFrameKind : uint8_t { Mad = 1, Vp6 = 3 };
inline constexpr uint32_t kMovieImageFormat = 108;
inline constexpr uint32_t kMovieImageHeaderBytes = 16;
inline constexpr uint16_t kMovieImagePixelsApart = 0x1000;
inline constexpr uint16_t kMovieImageVp6Flags = 0x2000 | 0x4000;
inline constexpr int32_t kMovieSpareFrames = 2;
inline constexpr int32_t kMoviePoolFrames = kMovieSpareFrames + 1;

/// A decoded picture: a 16-byte header {format, width, height, 4 bytes, flags} and the Y, U and V planes after it.
struct MovieFrame {
    MovieFrameKind kind = MovieFrameKind::Mad;
    std::vector<uint8_t> image;
    int32_t references = 0;

    [[nodiscard]] uint16_t Width() const;
    [[nodiscard]] uint16_t Height() const;
    [[nodiscard]] uint8_t* Y() { return image.data() + kMovieImageHeaderBytes; }
    [[nodiscard]] uint8_t* U() { return Y() + size_t{Width()} * Height(); }
    [[nodiscard]] uint8_t* V() { return U() + size_t{Width()} * Height() / 4; }
    [[nodiscard]] const uint8_t* Y() const { return image.data() + kMovieImageHeaderBytes; }
    [[nodiscard]] const uint8_t* U() const { return Y() + size_t{Width()} * Height(); }
    [[nodiscard]] const uint8_t* V() const { return U() + size_t{Width()} * Height() / 4; }
};

/// The three frames of one decoder, in a free list and a used list.
class MovieFramePool {
public:
    void Allocate(MovieFrameKind kind, uint16_t width, uint16_t height, uint16_t flags);
    [[nodiscard]] bool Allocated() const { return allocated_; }
    /// The first free frame, now used with that count; null when all are in use.
    [[nodiscard]] MovieFrame* Take(int32_t references);
    /// One count fewer; at 0 the frame goes to the end of the free list.
    void Release(MovieFrame* frame);
    [[nodiscard]] int32_t FreeCount() const { return static_cast<int32_t>(free_.size()); }

private:
    std::array<MovieFrame, kMoviePoolFrames> frames_{};
    std::deque<int32_t> free_;
    std::deque<int32_t> used_;
    bool allocated_ = false;
};

/// What a request for a frame came to. A frame that could not be decoded is not shown; the movie goes on.
enum class MovieFrameResult : uint8_t { Frame, Failed, End };
struct MovieFrameAnswer {
    MovieFrameResult result = MovieFrameResult::End;
    MovieFrame* frame = nullptr;
};

inline constexpr int32_t kMovieDecoderStarted = 2;

class MovieChunkSource;

/// A video decoder, made by a factory for the first chunk that it knows.
class MovieDecoder {
public:
    virtual ~MovieDecoder() = default;
    /// Takes over the first chunk (a start that fails gives it back); kMovieDecoderStarted when it can go on.
    [[nodiscard]] virtual int32_t Start(MovieChunk first) = 0;
    [[nodiscard]] virtual MovieFrameAnswer GetFrame(int32_t wanted) = 0;
    [[nodiscard]] virtual int32_t LastFrameIndex() const = 0;
    [[nodiscard]] virtual float FramesPerSecond() const = 0;
    virtual void ReleaseFrame(MovieFrame* frame) = 0;
};

using MovieDecoderFactory = std::unique_ptr<MovieDecoder> (*)(MovieChunkSource& source);
/// The factories are installed once at program start; none installed means that kind of movie shows nothing.
void MovieSetMadFactory(MovieDecoderFactory factory);
void MovieSetVp6Factory(MovieDecoderFactory factory);

/// The video side of a playing movie.
class MovieChunkSource {
public:
    /// The audio reader may be null: then nothing waits on it.
    MovieChunkSource(core::StreamChannelT* video, core::StreamChannelT* audio);
    ~MovieChunkSource();
    MovieChunkSource(const MovieChunkSource&) = delete;
    MovieChunkSource& operator=(const MovieChunkSource&) = delete;

    /// The next chunk that a decoder knows, releasing the others; empty at the stream's end. The first of them
    /// makes the decoder, which takes it over.
    [[nodiscard]] MovieChunk Pull();
    void Release(MovieChunk chunk);
    /// Makes the decoder from the first chunk it knows; false when there is none, or none could be made or started.
    [[nodiscard]] bool MakeDecoder();
    [[nodiscard]] MovieDecoder* Decoder() { return decoder_.get(); }
    void DestroyDecoder() { decoder_.reset(); }
    /// Whether the audio track is played, so that its chunks are left for its player.
    void SetSoundPlaying(bool playing) { soundPlaying_ = playing; }
    /// The clock's frame, which the source keeps for the decoder's skipping.
    int32_t currentFrame = 0;

private:
    void KeepSoundMoving();

    core::StreamChannelT* video_;
    core::StreamChannelT* audio_;
    std::unique_ptr<MovieDecoder> decoder_;
    bool soundPlaying_ = false;
};

}  // namespace audio
