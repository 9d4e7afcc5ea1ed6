#include "audio/movie/movie_player.h"

#include "audio/file_streams.h"
#include "audio/front/front_end.h"
#include "audio/library.h"
#include "audio/output.h"
#include "audio/voices.h"

#include "audio/movie/movie_display.h"
#include "core/system.h"
#include "platform/clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace audio {
namespace {

constexpr int64_t kMsPerSecond = 1000;
/// The loop gives way for this long when no frame is due, rather than spin on the clock.
constexpr uint32_t kIdleMs = 1;

int32_t FrameAt(int64_t elapsed)
{
    return static_cast<int32_t>(std::trunc(static_cast<double>(elapsed + kMovieClockLead) * kMovieFramesPerMs));
}

void Show(MovieDecoder& decoder, MovieFrame* frame)
{
    MovieDisplayFrame(frame->Y(), frame->U(), frame->V());
    decoder.ReleaseFrame(frame);
}

bool Proceed(MovieContinue proceed, int32_t user)
{
    return proceed == nullptr || proceed(user);
}

/// The sound track of one movie: a file stream on the movie's sound reader, started with the start value as its
/// pre-buffer time, when the audio output runs; destroyed on every path.
class SoundTrack {
public:
    SoundTrack(core::StreamChannelT* reader, int32_t start)
    {
        if (reader == nullptr || !SndIsReady())
            return;
        SndPlayParams params;
        SndInitPlayParams(params);
        stream_ = SndFileStreamCreateOnReader(params, reader);
        if (stream_ < 0) {
            std::fprintf(stderr, "movie: its sound track has no stream (%d) and the movie keeps its own time\n",
                         stream_);
            return;
        }
        request_ = SndFileStreamTakeReader(stream_, start);
    }
    ~SoundTrack()
    {
        if (stream_ >= 0)
            (void)SndFileStreamDestroy(stream_);  // a stream this track made: the destroy cannot be refused
    }
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    [[nodiscard]] bool Playing() const { return stream_ >= 0; }
    [[nodiscard]] MovieClock::SoundPosition Position() const
    {
        if (stream_ < 0)
            return {};
        return [stream = stream_, request = request_] { return HeardMs(stream, request); };
    }

private:
    /// What has been heard of the track, in milliseconds: its played position less the output's latency, read under
    /// the library's lock; nothing before its first data plays.
    static std::optional<int64_t> HeardMs(int32_t stream, int64_t request)
    {
        SndLock();
        SndChunkTimes times;
        const SndChunkStatus status = SndFileStreamStatus(stream, request, times);
        const int64_t latency = SndGetOutputLatency();
        SndUnlock();
        if (status != SndChunkStatus::Playing)
            return std::nullopt;
        return static_cast<int64_t>(times.positionMs) - latency;
    }

    int32_t stream_ = -1;
    int64_t request_ = -1;
};

}  // namespace

int64_t MovieClock::Now()
{
    return static_cast<int64_t>(uint64_t{core::SysTicks60()} * kMsPerSecond / core::kTicksPerSecond);
}

void MovieClock::Start(SoundPosition sound)
{
    sound_ = std::move(sound);
    start_ = Now();
    bestSound = 0;
    drift_ = 0;
}

int32_t MovieClock::CurrentFrame()
{
    const int64_t now = Now();
    int64_t elapsed = now - start_;
    if (sound_) {
        const std::optional<int64_t> heard = sound_();
        if (heard && *heard > bestSound) {
            drift_ = drift_ - drift_ / kMovieDriftShare - elapsed + *heard;
            bestSound = *heard;
            if (std::llabs(drift_) > kMovieLargestDrift) {
                start_ -= drift_ / kMovieDriftShare;
                drift_ = 0;
                elapsed = now - start_;
            }
        }
    }
    return FrameAt(elapsed);
}

bool MovieClock::FrameDue(int32_t lastShown, int32_t& frame)
{
    frame = CurrentFrame();
    if (frame > lastShown + kMovieMostBehind) {
        // Far behind: with sound the clock goes back to what was heard, without it to just after the last frame.
        if (sound_)
            start_ = Now() - bestSound;
        else
            start_ += static_cast<int64_t>(std::trunc((frame - lastShown - kMovieMostBehind) * kMovieMsPerFrame));
        frame = CurrentFrame();
    }
    return frame >= lastShown + 1;
}

MoviePlayReport MoviePlayLoop(core::StreamChannelT* video, core::StreamChannelT* audio, int32_t soundStart,
                              MovieContinue proceed, int32_t user)
{
    MoviePlayReport report;
    MovieChunkSource source(video, audio);
    MovieClock clock;
    clock.Start({});
    MovieFrameAnswer answer;
    if (source.MakeDecoder())
        answer = source.Decoder()->GetFrame(0);
    if (answer.result != MovieFrameResult::Frame) {
        (void)Proceed(proceed, user);
        source.DestroyDecoder();
        return report;
    }
    MovieDecoder& decoder = *source.Decoder();
    int32_t last = decoder.LastFrameIndex();
    MovieDisplayOpen(answer.frame->Width(), answer.frame->Height());
    Show(decoder, answer.frame);
    ++report.framesShown;

    SoundTrack sound(audio, soundStart);
    source.SetSoundPlaying(sound.Playing());
    clock.Start(sound.Position());
    bool more = true;
    do {
        // The sound track's stream is fed by the sound's tick, and nothing else ticks while the movie holds the
        // main thread: once a pass, or its stream would run dry whenever the video's chunks are at hand.
        if (sound.Playing())
            (void)SndTick();  // its answer is the front end's tick callback's, which the movie has no use for
        int32_t frame = 0;
        if (clock.FrameDue(last, frame)) {
            source.currentFrame = frame;
            answer = decoder.GetFrame(frame);
            more = answer.result != MovieFrameResult::End;
            last = decoder.LastFrameIndex();
            if (answer.result == MovieFrameResult::Frame) {
                Show(decoder, answer.frame);
                ++report.framesShown;
            } else if (answer.result == MovieFrameResult::Failed) {
                ++report.framesFailed;
            }
        } else {
            platform::Sleep(kIdleMs);
        }
    } while (Proceed(proceed, user) && more);
    if (report.framesFailed > 0)
        std::fprintf(stderr, "movie: %d frames could not be decoded and were not shown\n", report.framesFailed);
    source.DestroyDecoder();
    MovieDisplayClose();
    return report;
}

}  // namespace audio
