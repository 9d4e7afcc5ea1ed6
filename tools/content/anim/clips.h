// Clips of the people bank from a readable description: each clip names its key count and key period, then the
// bones it bends (held angles, waves and eases over the clip), its root height and forward speed, and its events.
// A looping clip's last key repeats its first pose one step of travel on; the generator writes the root marks that
// let the root motion carry on across the loop.
#pragma once

#include "content/anim/bank_writer.h"
#include "content/common/job.h"

#include <filesystem>
#include <string_view>

namespace content {

/// One description, as a bank of the people set; faults name the file and line.
[[nodiscard]] BankDesc CompileClipText(std::string_view text, const std::filesystem::path& file);

/// content/anims/*.anim, in file-name order, into "animdata.dat": the people bank and the figure skeleton; then
/// content/anims/*.scenes, the office people's actor scenes and their banks.
void CompileAnims(const Job& job);

}  // namespace content
