#include "pending/match_replay.h"

namespace pending {

void ReplayRegisterChannel(std::string_view, ReplayChannelWriter, ReplayChannelReader, uint8_t) {}

}  // namespace pending
