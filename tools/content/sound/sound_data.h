// The sound data file: the synthesised banks of every slot that a set loads, the registry block and event map of the
// match's shared objects, the crowd's sound-program modules and the empty name tables, at the item numbers that bind
// the file to the game.
#pragma once

#include "content/common/job.h"

#include <cstdint>
#include <span>
#include <vector>

namespace content {

namespace sound {

struct Patch;

/// A sound bank ("BNKl") of 16-bit mono patches at one rate, in the tag language that the game reads.
[[nodiscard]] std::vector<uint8_t> WriteSoundBank(std::span<const Patch> patches, uint32_t rate);

}  // namespace sound

void CompileSounds(const Job& job);

}  // namespace content
