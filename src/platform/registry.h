// The machine's settings store: keys of named values, kept in the text file "registry.txt" under the user's data
// folder. Key paths use `\` and, like value names, ignore case. Every change rewrites the file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

using RegistryValue = std::variant<std::string, uint32_t>;

inline constexpr std::string_view kRegistryFileName = "registry.txt";

/// Nothing when the key or the value is missing.
[[nodiscard]] std::optional<RegistryValue> RegistryRead(std::string_view key, std::string_view name);

/// Makes the key when needed. False when the file could not be written; the store is then as it was.
[[nodiscard]] bool RegistryWrite(std::string_view key, std::string_view name, const RegistryValue& value);

/// True when there is no such value afterwards.
[[nodiscard]] bool RegistryDelete(std::string_view key, std::string_view name);

/// Forgets what was read, so that the next call reads the file again (after a test has moved the data folder).
void RegistryReload();

}  // namespace platform
