// Files and folders of the host, named by game paths (see paths.h). A file is open while its object lives.
// A file made for writing is written beside its final place and takes that place only when it is committed, after
// its bytes have reached the disk: a user's file is never left half written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileMode {
    Read,       ///< an existing file, for reading only
    ReadWrite,  ///< an existing file, changed in place: for the game's own work files, never a user's file
    Replace,    ///< a new file that replaces any of that name when it is committed
};

class File {
public:
    /// Nothing when the file can't be found or made.
    [[nodiscard]] static std::optional<File> Open(std::string_view gamePath, FileMode mode);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// An uncommitted replacement is thrown away.
    ~File();

    /// The bytes read, fewer at the end of the file; nothing on a failure of the host.
    [[nodiscard]] std::optional<size_t> ReadAt(uint64_t offset, std::span<std::byte> destination);
    [[nodiscard]] std::optional<size_t> WriteAt(uint64_t offset, std::span<const std::byte> source);

    /// The host's size of the file now; nothing when it can't say.
    [[nodiscard]] std::optional<uint64_t> Size() const;
    [[nodiscard]] bool SetLength(uint64_t length);

    /// A replacement is synced and put in place; any file is then closed. False when the bytes may not be there.
    [[nodiscard]] bool Commit();

    /// The host path that is read or will be replaced.
    [[nodiscard]] const std::string& HostPath() const { return path_; }

private:
    File(int descriptor, std::string path, std::string temporary);
    void Discard();

    int descriptor_ = -1;
    std::string path_;
    std::string temporary_;  ///< where a replacement is written until it is committed
};

/// Writes a whole file by the same road as FileMode::Replace.
[[nodiscard]] bool ReplaceFile(std::string_view gamePath, std::span<const std::byte> bytes);

enum class EntryKind : uint8_t { File = 1, Folder = 2 };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::File;
    std::tm created{};  ///< local time; the last change of the entry where the host keeps no birth time
    std::tm written{};
};

/// The entries of the folder that the pattern's last part matches (`*` and `?`, any case), those under the user's
/// data folder first, each name once. Nothing when the folder can't be listed.
[[nodiscard]] std::optional<std::vector<FolderEntry>> FindEntries(std::string_view gamePattern);

enum class PathKind { Missing, File, Folder };
[[nodiscard]] PathKind KindOf(std::string_view gamePath);

/// Each is false when the host refuses; the folder must be empty to be removed.
[[nodiscard]] bool MakeFolder(std::string_view gamePath);
[[nodiscard]] bool RemoveFolder(std::string_view gamePath);
[[nodiscard]] bool RemoveFile(std::string_view gamePath);

/// Gives a file the plain attributes: readable and writable by its owner.
[[nodiscard]] bool MakeFileWritable(std::string_view gamePath);

struct DiskSpace {
    uint64_t freeBytes = 0;  ///< available to this user
    uint64_t totalBytes = 0;
};
[[nodiscard]] std::optional<DiskSpace> SpaceOf(std::string_view gamePath);

/// The mount point, with a trailing separator, of a mounted optical disc whose volume label is exactly `label`.
[[nodiscard]] std::optional<std::string> FindDiscVolume(std::string_view label);

}  // namespace platform
