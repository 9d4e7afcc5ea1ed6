// The game's movie clips, from content/clips/clips.toml: an intro (a title card over a moving field), the first
// day's four clips (a title card in the new office: the arrival, then the desk), and one clip for each career
// milestone (a trophy that rises under the milestone's name, with falling confetti), drawn frame by
// frame from a few shapes and a face of the Debian font set, and encoded as MAD streams at 29.97 frames a second.
// Each file is a resource file whose item n is clip n.
#pragma once

#include "content/clips/mad_encoder.h"
#include "content/common/job.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace content {

/// The pictures of one clip of the given length, drawn at the given size with that title.
struct ClipLook {
    uint16_t width = 320;
    uint16_t height = 240;
    uint32_t frames = 0;
    std::string title;
    std::string subtitle;
    std::string face;  ///< the outline font file
};
struct ClipPictures {
    std::vector<YuvPicture> pictures;
    std::vector<std::array<int32_t, 2>> motion;  ///< how far each picture's background has moved
};
[[nodiscard]] ClipPictures DrawIntro(const ClipLook& look);
/// The first day's clips: items 0 and 1 of its file walk into the office, 2 sits at the desk and 3 waits there
/// for the phone to ring.
enum class FirstDayShot : uint8_t { Arrival, AtTheDesk, BeforeTheCall };
inline constexpr size_t kFirstDayClips = 4;
[[nodiscard]] constexpr FirstDayShot FirstDayShotOf(uint32_t item)
{
    constexpr std::array<FirstDayShot, kFirstDayClips> kShots = {FirstDayShot::Arrival, FirstDayShot::Arrival,
                                                                 FirstDayShot::AtTheDesk, FirstDayShot::BeforeTheCall};
    return item < kShots.size() ? kShots[item] : FirstDayShot::AtTheDesk;
}
[[nodiscard]] ClipPictures DrawFirstDay(const ClipLook& look, FirstDayShot shot);
[[nodiscard]] ClipPictures DrawMilestone(const ClipLook& look, uint32_t seed);

void CompileClips(const Job& job);

}  // namespace content
