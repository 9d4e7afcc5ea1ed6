// The crowd's rule table, compiled from content/sound/crowd_rules.txt. Each line is a reaction and the situation in
// which the crowd makes it: a kind (cheer, groan or murmur), a variant, two flags, an envelope of up to four segments,
// the mood the crowd is left in, and after a bar the conditions, each a situation field, an operator and a value. The
// match's sound tries the rows in order and takes the first whose conditions all hold; a field a row does not name
// always holds.
#pragma once

#include "content/common/job.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

/// The table's bytes: a header of five 32-bit words, then rows of 12 values and 22 keys of 16 bits.
[[nodiscard]] std::vector<uint8_t> CompileCrowdRules(std::string_view text, const std::filesystem::path& file);
[[nodiscard]] std::vector<uint8_t> CompileCrowdRulesFile(const std::filesystem::path& file);

}  // namespace content
