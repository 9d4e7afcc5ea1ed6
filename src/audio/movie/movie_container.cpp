#include "audio/movie/movie_container.h"

#include "audio/front/front_end.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace audio {
namespace {

struct Factories {
    MovieDecoderFactory mad = nullptr;
    MovieDecoderFactory vp6 = nullptr;
};
Factories factories;

struct TagKind {
    uint32_t tag;
    MovieChunkKind kind;
};
constexpr TagKind kTags[] = {
    {MovieTag("MVhd"), MovieChunkKind::Vp6Header},    {MovieTag("MV0K"), MovieChunkKind::Vp6Key},
    {MovieTag("MV0F"), MovieChunkKind::Vp6Frame},     {MovieTag("MADk"), MovieChunkKind::MadKey},
    {MovieTag("MADm"), MovieChunkKind::MadReference}, {MovieTag("MADe"), MovieChunkKind::MadPassing},
};

/// How long a pull waits on a ring that has stalled with the video reader empty, neither reading nor ended, before
/// it gives the movie up: only the sound track's player can free such a ring, and one that never does would hang
/// the movie. A read in flight is not a stall: the file system always answers it, and a slow disk must not end the
/// movie early (nor, under a fixed test clock, where a wait takes no time at all, a busy machine).
constexpr uint32_t kLongestWaitMs = 5000;
constexpr uint32_t kWaitStepMs = 1;

uint32_t Le32(const std::byte* p)
{
    uint32_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

}  // namespace

MovieChunkKind MovieClassifyTag(uint32_t tag)
{
    const auto* found = std::ranges::find(kTags, tag, &TagKind::tag);
    return found == std::end(kTags) ? MovieChunkKind::Other : found->kind;
}

uint32_t MovieChunk::Tag() const
{
    return start != nullptr ? Le32(start) : 0;
}

uint16_t MovieFrame::Width() const
{
    uint16_t width = 0;
    std::memcpy(&width, image.data() + 4, sizeof width);
    return width;
}

uint16_t MovieFrame::Height() const
{
    uint16_t height = 0;
    std::memcpy(&height, image.data() + 6, sizeof height);
    return height;
}

void MovieFramePool::Allocate(MovieFrameKind kind, uint16_t width, uint16_t height, uint16_t flags)
{
    const size_t bytes = size_t{width} * height * 3 / 2 + kMovieImageHeaderBytes;
    free_.clear();
    used_.clear();
    for (int32_t i = 0; i < kMoviePoolFrames; ++i) {
        MovieFrame& frame = frames_[static_cast<size_t>(i)];
        frame.kind = kind;
        frame.references = 0;
        frame.image.assign(bytes, 0);
        const uint32_t format = kMovieImageFormat;
        std::memcpy(frame.image.data(), &format, sizeof format);
        std::memcpy(frame.image.data() + 4, &width, sizeof width);
        std::memcpy(frame.image.data() + 6, &height, sizeof height);
        std::memcpy(frame.image.data() + 12, &flags, sizeof flags);
        free_.push_back(i);
    }
    allocated_ = true;
}

MovieFrame* MovieFramePool::Take(int32_t references)
{
    if (free_.empty())
        return nullptr;
    const int32_t index = free_.front();
    free_.pop_front();
    used_.push_back(index);
    MovieFrame& frame = frames_[static_cast<size_t>(index)];
    frame.references = references;
    return &frame;
}

void MovieFramePool::Release(MovieFrame* frame)
{
    if (frame == nullptr || frame < frames_.data() || frame >= frames_.data() + frames_.size() ||
        frame->references <= 0)
        return;
    if (--frame->references > 0)
        return;
    const auto index = static_cast<int32_t>(frame - frames_.data());
    std::erase(used_, index);
    free_.push_back(index);
}

void MovieSetMadFactory(MovieDecoderFactory factory)
{
    factories.mad = factory;
}

void MovieSetVp6Factory(MovieDecoderFactory factory)
{
    factories.vp6 = factory;
}

MovieChunkSource::MovieChunkSource(core::StreamChannelT* video, core::StreamChannelT* audio)
    : video_(video), audio_(audio)
{}

MovieChunkSource::~MovieChunkSource()
{
    decoder_.reset();  // the decoder gives its chunks back through this source, so it goes first
}

void MovieChunkSource::KeepSoundMoving()
{
    if (audio_ == nullptr)
        return;
    if (soundPlaying_) {
        (void)SndTick();  // its answer is the front end's tick callback's, which a wait for chunks has no use for
        return;
    }
    while (std::byte* chunk = core::StreamChannelNext(audio_))
        core::StreamChunkRelease(audio_, chunk);
}

MovieChunk MovieChunkSource::Pull()
{
    uint32_t waited = 0;
    for (;;) {
        std::byte* chunk = core::StreamChannelNext(video_);
        if (chunk == nullptr) {
            KeepSoundMoving();
            if (core::StreamChannelDone(video_) || waited >= kLongestWaitMs)
                return {};
            platform::Sleep(kWaitStepMs);
            if (core::StreamRingState(video_) != core::StreamState::Reading)
                waited += kWaitStepMs;
            continue;
        }
        waited = 0;
        const MovieChunk pulled{chunk, Le32(chunk + 4) & kMovieChunkSizeMask};
        if (pulled.Kind() != MovieChunkKind::Other)
            return pulled;
        core::StreamChunkRelease(video_, chunk);
    }
}

void MovieChunkSource::Release(MovieChunk chunk)
{
    if (chunk)
        core::StreamChunkRelease(video_, chunk.start);
}

bool MovieChunkSource::MakeDecoder()
{
    const MovieChunk first = Pull();
    if (!first)
        return false;
    MovieDecoderFactory factory = nullptr;
    switch (first.Kind()) {
    case MovieChunkKind::MadKey:
    case MovieChunkKind::MadReference:
    case MovieChunkKind::MadPassing:
        factory = factories.mad;
        break;
    case MovieChunkKind::Vp6Header:
        factory = factories.vp6;
        break;
    default:
        break;  // a VP6 stream must open with its header
    }
    if (factory != nullptr)
        decoder_ = factory(*this);
    if (decoder_ == nullptr) {
        Release(first);
        return false;
    }
    if (decoder_->Start(first) != kMovieDecoderStarted) {
        decoder_.reset();
        return false;
    }
    return true;
}

}  // namespace audio
