// Stand-in for the replay recorder's data channels, which are not built: a channel registered here is never written
// or read, so a replay has no recorded sounds.
#pragma once

#include "core/containers/bit_stream.h"

#include <cstdint>
#include <string_view>

namespace pending {

using ReplayChannelWriter = void (*)(core::BitStreamT& stream, bool store);
using ReplayChannelReader = void (*)(core::BitStreamT& stream, int32_t frame);
/// Registers a data channel of the replay recorder: its name, how a frame is written and read back, and how many
/// frames it spans.
void ReplayRegisterChannel(std::string_view name, ReplayChannelWriter writer, ReplayChannelReader reader,
                           uint8_t frames);

}  // namespace pending
