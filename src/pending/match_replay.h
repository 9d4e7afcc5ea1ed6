// Stand-in for the replay's frame channels, which are not built: a channel registered here is never written or read,
// so a replay has no recorded sounds and no ball poses.
#pragma once

#include "core/containers/bit_stream.h"

#include <cstdint>
#include <string_view>

namespace match {
struct PlayResult;
}

namespace pending {

using ReplayChannelWriter = void (*)(core::BitStreamT& stream, bool store);
using ReplayChannelReader = void (*)(core::BitStreamT& stream, int32_t frame);
/// Registers a frame channel of the replay: its name, how a frame is written and read back, and its bits in each
/// frame.
void ReplayRegisterChannel(std::string_view name, ReplayChannelWriter writer, ReplayChannelReader reader,
                           uint32_t bitsPerFrame);
/// The frame recording over the registered channels, started once they are all registered and stopped with the
/// match; there is no recording to run yet.
void ReplayFramesStart();
void ReplayFramesStop();

/// The review's showing of the play: the two head skivors' replay marks, the play's result handed to the replay and
/// its playback started under a side's controller. The replay's playback is not built, so nothing plays.
void ReviewReplayStart(const match::PlayResult& result, int32_t controllingSide);
/// Whether the review's replay still plays: never, while there is no playback.
[[nodiscard]] bool ReviewReplayPlaying();
/// Puts the replay's view back after a review; there is no replay view yet.
void ReplayViewReset();

}  // namespace pending
