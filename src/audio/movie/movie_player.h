// The movie player: plays a full-screen movie from the two readers of a chunked stream, the video chunks through the
// decoder that the first of them makes and the sound track through a stream player, on the caller's thread. Its
// clock runs at 29.97 frames a second from the game clock, and follows the sound track's position when one plays;
// frames the clock has passed are skipped by the decoder.
//
// Time: the clock reads milliseconds as SysTicks60 x 1000 / 60, so it moves in steps of 1/60 s.
#pragma once

#include "audio/movie/movie_container.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace audio {

inline constexpr double kMovieFramesPerMs = 0.02997;
inline constexpr double kMovieMsPerFrame = 33.3667;
inline constexpr int64_t kMovieClockLead = 33;
inline constexpr int64_t kMovieLargestDrift = 264;
inline constexpr int64_t kMovieDriftShare = 8;
inline constexpr int32_t kMovieMostBehind = 2;

/// The frame clock of one movie.
class MovieClock {
public:
    /// The heard position of the sound track in milliseconds, or none while it has none.
    using SoundPosition = std::function<std::optional<int64_t>()>;

    void Start(SoundPosition sound);
    /// The frame number due now, after following the sound track.
    [[nodiscard]] int32_t CurrentFrame();
    /// Reads the frame due now into `frame`, bringing a clock that ran far ahead of the last frame back behind it;
    /// true when that frame comes after the last one shown.
    [[nodiscard]] bool FrameDue(int32_t lastShown, int32_t& frame);

    [[nodiscard]] int64_t StartMs() const { return start_; }
    [[nodiscard]] int64_t Drift() const { return drift_; }

private:
    [[nodiscard]] static int64_t Now();

    SoundPosition sound_;
    int64_t start_ = 0;
    int64_t bestSound = 0;
    int64_t drift_ = 0;
};

/// The continue test, given the user value after every pass of the loop: false ends the movie.
using MovieContinue = bool (*)(int32_t user);

/// Plays the movie to its end, or until the continue test answers false; none plays when the stream has no chunk
/// that a decoder knows (the test is still called once). Frames that fail to decode are counted and not shown.
struct MoviePlayReport {
    int32_t framesShown = 0;
    int32_t framesFailed = 0;
};
MoviePlayReport MoviePlayLoop(core::StreamChannelT* video, core::StreamChannelT* audio, int32_t soundStart,
                              MovieContinue proceed, int32_t user);

}  // namespace audio
