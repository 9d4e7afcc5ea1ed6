/*
 * Feeds a stream's chunks to the host's VP6 kit and copies the decoded planes into frames from a
 * pool. Start only keeps the header chunk; the first GetFrame parses it, creates the kit's decoder
 * and allocates the pool. From then on taken_ counts the chunks pulled, and its distance from the
 * wanted frame decides whether a call decodes directly, catches up or skips. Chunks taken here are
 * released here, while a frame handed out must come back through ReleaseFrame.
 */
#include "audio/movie/vp6_decoder.h"

#include "audio/movie/mad_tables.h"

#include <algorithm>
#include <cstring>

namespace audio {
namespace {

uint16_t Le16(const std::byte* p)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(p[0]) | static_cast<uint16_t>(p[1]) << 8);
}

uint32_t Le32(const std::byte* p)
{
    // The copy needs no alignment of p; the value takes the host's byte order.
    uint32_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

class Vp6Decoder final : public MovieDecoder {
public:
    Vp6Decoder(MovieChunkSource& source, std::unique_ptr<platform::Vp6Kit> kit) : source_(source), kit_(std::move(kit))
    {}

    // first_ still holds the header chunk only when no GetFrame followed Start.
    ~Vp6Decoder() override { source_.Release(first_); }

    int32_t Start(MovieChunk first) override
    {
        // The chunk belongs to this decoder from here on, accepted or not, so a refusal releases
        // it before answering 0.
        if (kit_ == nullptr || first.Kind() != MovieChunkKind::Vp6Header) {
            source_.Release(first);
            return 0;
        }
        first_ = first;
        return kMovieDecoderStarted;
    }

    MovieFrameAnswer GetFrame(int32_t wanted) override
    {
        MovieChunk chunk = Take();
        if (!started_) {
            if (!Open(chunk))
                return {MovieFrameResult::End, nullptr};
            chunk = Take();
        } else if (wanted - taken_ > kVp6MostBehind) {
            // Chunks are dropped undecoded because a key frame needs no earlier picture. With
            // wanted 40 and taken_ 20 the gap of 20 skips; with taken_ 30 the gap of 10 decodes
            // one frame unseen instead.
            while (chunk && chunk.Kind() != MovieChunkKind::Vp6Key) {
                source_.Release(chunk);
                chunk = Take();
            }
        } else if (wanted - taken_ > 0 && IsFrame(chunk)) {
            (void)kit_->Decode(Payload(chunk));  // caught up on unseen; a refused frame only costs its picture
            source_.Release(chunk);
            chunk = Take();
        }
        if (!chunk)
            return {MovieFrameResult::End, nullptr};
        // A chunk that is no frame, or a pool that yields none, ends as Failed rather than End, so
        // the caller can go on.
        MovieFrame* frame = IsFrame(chunk) ? pool_.Take(1) : nullptr;
        const bool decoded = frame != nullptr && kit_->Decode(Payload(chunk)) && Copy(*frame);
        // Payload is a view of the chunk's bytes, so the chunk must outlive the decode.
        source_.Release(chunk);
        if (!decoded) {
            pool_.Release(frame);
            return {MovieFrameResult::Failed, nullptr};
        }
        return {MovieFrameResult::Frame, frame};
    }

    // The header counts as a chunk too: after the first picture taken_ is 2 and the index 1.
    int32_t LastFrameIndex() const override { return std::max(taken_ - 1, 0); }
    float FramesPerSecond() const override { return info_.framesPerSecond; }
    void ReleaseFrame(MovieFrame* frame) override { pool_.Release(frame); }

private:
    static bool IsFrame(MovieChunk chunk)
    {
        return chunk && (chunk.Kind() == MovieChunkKind::Vp6Key || chunk.Kind() == MovieChunkKind::Vp6Frame);
    }

    static std::span<const std::byte> Payload(MovieChunk chunk)
    {
        // The offset is capped because subspan past the end is undefined; a chunk shorter than its
        // header gives an empty payload.
        return chunk.Bytes().subspan(std::min<size_t>(kMovieChunkHeaderBytes, chunk.size));
    }

    MovieChunk Take()
    {
        ++taken_;
        if (first_) {
            const MovieChunk chunk = first_;
            first_ = {};
            return chunk;
        }
        return source_.Pull();
    }

    bool Open(MovieChunk header)
    {
        started_ = true;
        const std::optional<Vp6StreamInfo> info = Vp6ReadHeader(header.Bytes());
        source_.Release(header);
        if (!info || !kit_->Create(info->width, info->height))
            return false;
        info_ = *info;
        pool_.Allocate(MovieFrameKind::Vp6, info_.width, info_.height, kMovieImageVp6Flags);
        return true;
    }

    bool Copy(MovieFrame& frame) const
    {
        const platform::Vp6Planes planes = kit_->Planes();
        if (planes.y == nullptr || planes.u == nullptr || planes.v == nullptr)
            return false;
        const size_t w = info_.width;
        const size_t h = info_.height;
        // The kit's rows lie a pitch apart, the frame's exactly w bytes, so rows are copied one by
        // one.
        for (size_t row = 0; row < h; ++row)
            std::memcpy(frame.Y() + row * w, planes.y + static_cast<std::ptrdiff_t>(row) * planes.yPitch, w);
        // Vp6ReadHeader admits only even sides, so the halves are exact: 640 x 480 gives 240 rows
        // of 320 bytes per chroma plane.
        for (size_t row = 0; row < h / 2; ++row) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(row) * planes.chromaPitch;
            std::memcpy(frame.U() + row * (w / 2), planes.u + at, w / 2);
            std::memcpy(frame.V() + row * (w / 2), planes.v + at, w / 2);
        }
        return true;
    }

    MovieChunkSource& source_;
    std::unique_ptr<platform::Vp6Kit> kit_;
    MovieFramePool pool_;
    MovieChunk first_;
    Vp6StreamInfo info_;
    bool started_ = false;
    int32_t taken_ = 0;
};

}  // namespace

std::optional<Vp6StreamInfo> Vp6ReadHeader(std::span<const std::byte> chunk)
{
    // The scale, the last field read, ends at byte 30.
    if (chunk.size() < kVp6HeaderBytes)
        return std::nullopt;
    const uint16_t width = Le16(chunk.data() + kVp6WidthOffset);
    const uint16_t height = Le16(chunk.data() + kVp6HeightOffset);
    const uint32_t rate = Le32(chunk.data() + kVp6RateOffset);
    const uint16_t scale = Le16(chunk.data() + kVp6ScaleOffset);
    const auto fits = [](uint16_t edge) { return edge > 0 && edge % 2 == 0 && edge <= kMadLargestEdge; };
    if (!fits(width) || !fits(height) || scale == 0)
        return std::nullopt;
    // A rate of 2997 with a scale of 100 gives 29.97 frames a second.
    return Vp6StreamInfo{width, height, static_cast<float>(rate) / static_cast<float>(scale)};
}

std::unique_ptr<MovieDecoder> Vp6DecoderCreate(MovieChunkSource& source)
{
    return Vp6DecoderCreateWithKit(source, platform::Vp6KitCreate());
}

std::unique_ptr<MovieDecoder> Vp6DecoderCreateWithKit(MovieChunkSource& source, std::unique_ptr<platform::Vp6Kit> kit)
{
    // A null kit is accepted here; Start tests for it.
    return std::make_unique<Vp6Decoder>(source, std::move(kit));
}

}  // namespace audio
