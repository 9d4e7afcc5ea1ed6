/*
 * No call here keeps its arguments or any state, so the playing query answers false even straight
 * after a start.
 */
#include "pending/match_replay.h"

namespace pending {

void ReplayRegisterChannel(std::string_view, ReplayChannelWriter, ReplayChannelReader, uint32_t) {}

void ReplayFramesStart() {}

void ReplayFramesStop() {}

void ReviewReplayStart(const match::PlayResult&, int32_t) {}

bool ReviewReplayPlaying()
{
    return false;
}

void ReplayViewReset() {}

}  // namespace pending
