// The providers of the game state that a career save carries beside its databases: each writes a fixed record of
// its own into the save's state blob and reads it back, in the order of one table. A new provider is a row.
#pragma once

#include <cstddef>
#include <span>

namespace shell {

/// Every provider's record, one after the other; false when they do not fit (nothing is then promised of the
/// buffer).
[[nodiscard]] bool WriteStateProviders(std::span<std::byte> records);
/// Every provider's record back, in the order written; false when the records are cut short, and the providers
/// after the first that could not read keep what they had.
[[nodiscard]] bool ReadStateProviders(std::span<const std::byte> records);
/// The bytes that every record together takes.
[[nodiscard]] size_t StateProvidersSize();

}  // namespace shell
