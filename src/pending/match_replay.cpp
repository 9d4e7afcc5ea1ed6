#include "pending/match_replay.h"

namespace pending {

namespace {
ReplayChannel lastChannel;
}  // namespace

void ReplayRegisterChannel(std::string_view name, ReplayChannelWriter writer, ReplayChannelReader reader,
                           uint8_t frames)
{
    lastChannel = {name, writer, reader, frames};
}

ReplayChannel LastReplayChannel()
{
    return lastChannel;
}

void ReviewReplayStart(const match::PlayResult&, int32_t) {}

bool ReviewReplayPlaying()
{
    return false;
}

void ReplayViewReset() {}

}  // namespace pending
