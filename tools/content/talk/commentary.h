// The commentary's phrase banks from content/commentary/*.toml: each file is one bank (its phrases, their wordings
// and positions) with the groups of lines its positions draw from. Every line is spoken by the speech synthesiser
// into 16-bit mono samples at 22050 Hz, and the whole is written as "speech.dat":
//   item 0      the directory: "TALK", u16 bank count B, u16 group count G, u32 sample rate, then a u8 channel and
//               three zero bytes for each bank
//   items 1..B  the banks
//   then, for each group, its record and then its samples, the pieces one after another, each padded to whole
//   units of 256 bytes
#pragma once

#include "content/common/job.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace content {

void CompileCommentary(const Job& job);

namespace talk {

inline constexpr uint32_t kDirectoryHeaderBytes = 12;
inline constexpr uint32_t kBankEntryBytes = 4;

/// The items of "speech.dat" for the banks under a folder, speaking new lines into the cache.
[[nodiscard]] std::vector<std::vector<uint8_t>> CompileCommentaryItems(const std::filesystem::path& folder,
                                                                       const std::filesystem::path& league,
                                                                       const std::filesystem::path& cache);

}  // namespace talk

}  // namespace content
