// Where the game's files are on this host, and how its path texts become host paths.
// Game paths may use `\` and any case. Reads look under the user's data folder first and then beside the
// executable; everything the game writes goes to the user's data folder. A test may move both folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The folder that holds the running program, ending in a separator.
[[nodiscard]] std::string ExecutableDir();

/// $XDG_DATA_HOME/strandel, or ~/.local/share/strandel; made on first use.
[[nodiscard]] std::filesystem::path UserDataDir();

/// Moves the two folders for a test; nothing restores the host's own.
void SetHostFolders(std::optional<std::filesystem::path> executableDir, std::optional<std::filesystem::path> dataDir);

/// `\` becomes `/`; nothing else changes.
[[nodiscard]] std::string HostSeparators(std::string_view gamePath);

/// The existing file or folder that a game path names, matching each part of it without regard to case. A path
/// beside the executable is first looked for at the same place under the user's data folder.
[[nodiscard]] std::optional<std::filesystem::path> FindForReading(std::string_view gamePath);

/// Every existing place that a read of the game path could use, in the order reads try them. The places found are
/// kept while they exist and nothing is written through this layer, so a data file that is opened again and again
/// costs one look at the disk.
[[nodiscard]] std::vector<std::filesystem::path> PlacesForReading(std::string_view gamePath);

/// Drops the places that reads have found; every change of files or folders through this layer calls it.
void ForgetReadPlaces();

/// Where a write of the game path goes: under the user's data folder when the path lies beside the executable,
/// otherwise the path itself. Existing folders and a file of that name are matched without regard to case; the
/// folders that are missing are made.
[[nodiscard]] std::optional<std::filesystem::path> PlaceForWriting(std::string_view gamePath);

/// Equal without regard to ASCII case.
[[nodiscard]] bool SameNameIgnoringCase(std::string_view a, std::string_view b);

/// Matches `*` and `?` without regard to case, as the game's file searches do.
[[nodiscard]] bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
