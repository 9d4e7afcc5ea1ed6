// What every kind of content shares: where a run reads and writes, and how it fails.
// The compiler stops at the first fault in its input, so faults are exceptions here, unlike in the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// One run of the compiler.
struct Job {
    std::filesystem::path source;  ///< the content/ folder
    std::filesystem::path out;     ///< the folder that the game reads its data from
};

/// A fault in the content, worded as "file:line: what".
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    Error(const std::filesystem::path& file, std::string_view what);
    Error(const std::filesystem::path& file, size_t line, std::string_view what);
};

[[nodiscard]] std::string ReadText(const std::filesystem::path& file);

/// The files with that extension (".csv") in and below a folder, sorted so that every build sees one order.
[[nodiscard]] std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder,
                                                            std::string_view extension);

/// Writes one of the game's data files; a reader never sees it half written.
void WriteOutput(const Job& job, const std::filesystem::path& name, std::span<const uint8_t> bytes);

}  // namespace content
