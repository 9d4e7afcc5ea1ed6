// The file manager: every kind of file that the user makes or the game writes for him (franchises, rosters, profiles,
// the settings, screenshots, stat reports and logs, custom art). For each kind it knows the folder, the base name of
// numbered new files, the extension and the device; it keeps the next free number of each kind, builds paths, makes
// folders and runs each kind's save and load behind SaveFile and LoadFile, which leave a result code and a message.
// Names are plain file names: one that would leave its kind's folder is refused before any file is touched.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

/// The low half selects the kind (FileKind), the high half a sub-kind (FileSubKind) of a kind that has them.
using FileTypeId = uint32_t;

enum class FileKind : uint16_t {
    AllTypes = 0,
    Music = 1,
    Screenshot = 2,
    CustomArt = 3,
    StatReport = 4,
    GameLog = 5,
    FranchiseLog = 6,
    SavedTeam = 7,
    TeamArt = 8,
    UserProfile = 9,
    Settings = 10,
    Franchise = 11,
    Roster = 12,
};
inline constexpr uint16_t kFileKindCount = 13;

enum class FileSubKind : uint16_t {
    None = 0,
    MainLogo = 1,
    Helmet = 2,
    Midfield = 3,
    Endzone = 4,
    Sliver = 5,
    StatReportCsv = 6,
    StatReportHtml = 7,
    GameLogText = 8,
    GameLogHtml = 9,
    FranchiseLogText = 10,
    FranchiseLogHtml = 11,
};
inline constexpr uint16_t kFileSubKindCount = 14;

[[nodiscard]] constexpr FileTypeId FileType(FileKind kind, FileSubKind sub = FileSubKind::None)
{
    return static_cast<uint32_t>(kind) | static_cast<uint32_t>(sub) << 16;
}
/// The temporary files' own row, for FileMgrDeleteFile.
inline constexpr int64_t kTemporaryFileType = -1;

/// The codes of the last result; any other code is a database status passed on unchanged.
enum class FileResult : int32_t { Ok = 0, NotFound = 1, DiskError = 3, NoSpace = 7, NotSupported = 8 };

/// Below this much free space no file is saved.
inline constexpr double kMinFreeSpaceMb = 10.0;

void FileMgrInit();
/// "folder\name.ext", or "folder\subfolder\name.ext" for a kind with sub-kinds.
[[nodiscard]] std::string FileMgrMakePath(FileTypeId type, std::string_view name);
/// The name proposed for a new file of the kind, such as screen0003 or franchise03; empty for kinds without numbers.
[[nodiscard]] std::string FileMgrDefaultName(FileTypeId type);
[[nodiscard]] bool FileMgrExists(FileTypeId type, std::string_view name);
/// Makes the kind's folders, and those of a relative name but its last part.
[[nodiscard]] bool FileMgrEnsureDirectories(FileTypeId type, std::string_view relativeName = {});
void FileMgrRescanType(FileTypeId type);
void FileMgrSetDirectory(FileTypeId type, std::string_view directory);
/// -1.0 when the host can't tell.
[[nodiscard]] double FileMgrFreeSpaceMB();

/// The meaning of the two arguments belongs to the kind: data and size for raw files, a file name for the settings.
struct FileArguments {
    std::span<std::byte> data;
    std::string_view name;
    int32_t user = 0;
};

int32_t SaveFile(FileTypeId type, std::string_view name, const FileArguments& arguments = {});
/// Writes a report for the user, such as a statistics table or a screenshot: a directory that is given becomes the
/// kind's folder first, and an empty name is the kind's next numbered one. A directory that would lead out of the
/// user's folder is refused with a disk error. The file manager's result.
int32_t FileMgrSaveReport(FileTypeId type, std::string_view directory, std::string_view name,
                          std::span<const char> bytes);
/// Where the last report was written, as "folder/name.ext" under the user's folder; empty when it failed.
[[nodiscard]] std::string FileMgrLastReportPath();
/// Whether the report is there, in the directory when one is given; never for a directory that is refused.
[[nodiscard]] bool FileMgrReportExists(FileTypeId type, std::string_view directory, std::string_view name);
int32_t LoadFile(FileTypeId type, std::string_view name, const FileArguments& arguments = {});
/// 0 deleted, 1 not found, 3 failed. With kTemporaryFileType the name is a path under the temporary folder.
int32_t FileMgrDeleteFile(int64_t type, std::string_view name);
void FileMgrSetCurrentName(FileTypeId type, std::string_view name);
[[nodiscard]] std::string FileMgrCurrentName(FileTypeId type);
/// The code and message of the last SaveFile or LoadFile.
[[nodiscard]] int32_t FileMgrGetLastResult(std::string* message = nullptr);

/// How a franchise file is written and read: the franchise's own save and load, given the full path.
struct FranchiseFileHandlers {
    std::function<int32_t(const std::string& path)> save;
    std::function<int32_t(const std::string& path)> load;
};
void FileMgrSetFranchiseHandlers(FranchiseFileHandlers handlers);

}  // namespace shell
