/*
 * Maps kinds of file to folders, names and handlers, and saves, loads, finds and deletes the
 * user's files through them. A type id carries a kind in its low half and a sub-kind in its high
 * half, and both index fixed tables. SaveFile and LoadFile check the name, build the path, call
 * the kind's handler and leave a code and message for FileMgrGetLastResult. One state object holds
 * the folders, the next free numbers, the current names and the last result. FileMgrInit has to
 * run first, as it sets the folders that the paths and scans are built from.
 */
#include "shell/saves/file_manager.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/app/program.h"
#include "tdb/image.h"
#include "tdb/streams.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace shell {
namespace {

using namespace core::literals;
using tdb::DbResult;

constexpr size_t kMaxDirectoryLength = 127;
// Longer names are refused for file access by IsSafeName, but cut to this length by
// FileMgrSetCurrentName.
constexpr size_t kMaxNameLength = 127;
constexpr size_t kMaxMessageLength = 63;
constexpr double kBytesToMb = 1.0 / (1024.0 * 1024.0);
constexpr int kWideNumber = 4;
constexpr int kNarrowNumber = 2;
/// The setting that tells which settings a file holds; the roster's name setting.
constexpr core::FourCc kSettingsVersion = "OVER"_cc;
constexpr core::FourCc kRosterName = "URNA"_cc;
// Applies to the copy in the settings; the name kept in memory may be longer, up to
// kMaxNameLength.
constexpr size_t kRosterNameLength = 32;

// Wide gives four digits and Narrow two, filled with zeros. These are least widths: number 100 of
// a Narrow kind becomes "profile100".
enum class Numbering : uint8_t { None, Wide, Narrow };

struct KindRow {
    std::string_view baseName;
    std::string_view extension;
    std::string_view directory;
    std::string_view description;
    bool subKinds;
    Numbering numbering;
};

// The row's position is the kind's number, and kHandlers and the parent numbers in kSubKinds
// follow the same order. A row put in the middle would shift all three. Where subKinds is true,
// the base name and extension come from kSubKinds instead.
constexpr std::array<KindRow, kFileKindCount> kKinds{{
    {"", ".*", "", "All Types", false, Numbering::None},
    {"", ".mp3", "Music", "", false, Numbering::None},
    {"screen", ".bmp", "Scrnshots", "", false, Numbering::Wide},
    {"", "", "CustomArt", "", true, Numbering::None},
    {"", "", "Stats", "Stat Reports", true, Numbering::None},
    {"", "", "Stats", "Game Logs", true, Numbering::None},
    {"", "", "Stats", "Fran. Logs", true, Numbering::None},
    {"team", ".dbt", "Teams", "Saved Team", false, Numbering::Wide},
    {"team", ".dat", "CustomArt", "Team Art", false, Numbering::Wide},
    {"profile", ".usr", "Users", "User Profile", false, Numbering::Narrow},
    {"settings", ".db", "System", "Settings", false, Numbering::None},
    {"franchise", ".fra", "Saved", "Franchise", false, Numbering::Narrow},
    {"roster", ".ros", "Rosters", "Roster", false, Numbering::Narrow},
}};

struct SubKindRow {
    std::string_view baseName;
    std::string_view extension;
    std::string_view folder;
    int parent;  ///< -1 for the placeholder and the empty rows
};

// The position is the sub-kind's number, and 0 means that none is named. The parent is an index
// into kKinds; a folder of "." puts the files straight into the parent's folder.
constexpr std::array<SubKindRow, kFileSubKindCount> kSubKinds{{
    {"", "", "", -1},
    {"", ".bmp", "Mainlogo", 3},
    {"", ".bmp", "Helmet", 3},
    {"", ".bmp", "Midfield", 3},
    {"", ".bmp", "Endzone", 3},
    {"", ".bmp", "Sliver", 3},
    {"statreport", ".csv", ".", 4},
    {"statreport", ".html", ".", 4},
    {"gamelog", ".txt", ".", 5},
    {"gamelog", ".html", ".", 5},
    {"franlog", ".txt", ".", 6},
    {"franlog", ".html", ".", 6},
    {"", "", "", -1},
    {"", "", "", -1},
}};

constexpr KindRow kTemporary{"brsn", ".tmp", "Temp", "", false, Numbering::None};

using Handler = int32_t (*)(FileTypeId type, const std::string& path, const FileArguments& arguments);

// The next numbers are a cache of what lies on disk, renewed by FileMgrRescanType. Numbered
// default names are made from them, without a new look at the folder.
struct FileManagerState {
    std::array<std::string, kFileKindCount> directories;
    std::array<uint32_t, kFileKindCount> nextNumbers{};
    std::array<uint32_t, kFileSubKindCount> nextSubNumbers{};
    uint32_t nextTemporary = 0;
    std::array<std::string, kFileKindCount> currentNames;
    std::array<std::string, kFileSubKindCount> currentSubNames;
    int32_t lastCode = 0;
    std::string lastMessage;
    std::string lastReportPath;
    FranchiseFileHandlers franchise;
};
FileManagerState state;

// The low 16 bits are the kind and the high 16 the sub-kind: 0x00060004 is kind 4, the stat
// reports, with sub-kind 6, the .csv one.
uint16_t KindIndex(FileTypeId type)
{
    return static_cast<uint16_t>(type & 0xFFFF);
}

uint16_t SubIndex(FileTypeId type)
{
    return static_cast<uint16_t>(type >> 16);
}

bool KnownKind(FileTypeId type)
{
    return KindIndex(type) < kFileKindCount;
}

/// The sub-kind of a kind that has them, when the id names one of that kind.
std::optional<uint16_t> SubOf(FileTypeId type)
{
    // The parent must match as well as the range. 0x00060004 gives 6, while 0x00060005 gives none,
    // because sub-kind 6 belongs to kind 4 and not to kind 5.
    const uint16_t sub = SubIndex(type);
    if (!KnownKind(type) || !kKinds[KindIndex(type)].subKinds || sub >= kFileSubKindCount ||
        kSubKinds[sub].parent != KindIndex(type))
        return std::nullopt;
    return sub;
}

const std::string& DirectoryOf(FileTypeId type)
{
    // The index is not checked here, so a caller must have passed the type through KnownKind.
    return state.directories[KindIndex(type)];
}

/// A plain name, or plain names joined by separators: nothing that climbs out of its folder.
bool IsSafeName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    size_t start = 0;
    // The loop also runs once with start at the very end, so that a closing separator yields an
    // empty level and is refused: "logs/" fails, "logs/a" passes. A colon is refused as it could
    // name a drive.
    while (start <= name.size()) {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view level = name.substr(start, end - start);
        if (level.empty() || level == "." || level == ".." || level.find(':') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

/// Every kind lives beside the executable, where the host keeps the user's copies in his data folder. The handlers
/// get the game path, which the database's file streams read from the game's first root, the executable's folder.
std::string HostPath(std::string_view gamePath)
{
    return platform::ExecutableDir() + std::string(gamePath);
}

void SetResult(int32_t code, std::string_view message)
{
    // The code and the message are set together, so neither is left over from an earlier call.
    // Messages are cut at 63 characters.
    state.lastCode = code;
    state.lastMessage = std::string(message.substr(0, kMaxMessageLength));
}

/// One more than the largest number found after the base name, or 0.
uint32_t ScanNextNumber(std::string_view directory, std::string_view baseName, std::string_view extension)
{
    std::string pattern = HostPath(directory);
    pattern += '\\';
    pattern += baseName;
    pattern += '*';
    pattern += extension;
    // A folder that can't be listed counts as an empty one, and the numbering starts at 0.
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::FindEntries(pattern);
    std::optional<uint32_t> largest;
    for (const platform::FolderEntry& entry : entries.value_or(std::vector<platform::FolderEntry>{})) {
        if (entry.kind == platform::EntryKind::Folder)
            continue;
        // For base "profile" and extension ".usr", "profile07.usr" leaves "07.usr", then "07",
        // then 7. If that is the largest, the result is 8; gaps below it are not filled.
        std::string_view rest = std::string_view(entry.name).substr(std::min(baseName.size(), entry.name.size()));
        if (const size_t cut = rest.find(extension); !extension.empty() && cut != std::string_view::npos)
            rest = rest.substr(0, cut);
        // Dashes between the base name and the number are skipped, so "team-0003.dbt" counts as 3.
        while (!rest.empty() && rest.front() == '-')
            rest.remove_prefix(1);
        // A name without a number is the first of its kind, number 0.
        uint32_t number = 0;
        (void)std::from_chars(rest.data(), rest.data() + rest.size(), number);  // no digits leave the 0 above
        largest = std::max(largest.value_or(0), number);
    }
    return largest ? *largest + 1 : 0;
}

std::string SubDirectory(FileTypeId type, uint16_t sub)
{
    return DirectoryOf(type) + "\\" + std::string(kSubKinds[sub].folder);
}

std::string NumberedName(std::string_view base, uint32_t number, int width)
{
    // The largest 32-bit number has ten digits, so 16 characters hold any number at the two widths
    // in use, with the closing zero.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*u", width, number);
    return std::string(base) + digits;
}

int32_t WriteRawFile(FileTypeId type, const std::string& path, const FileArguments& arguments)
{
    if (!platform::ReplaceFile(HostPath(path), arguments.data)) {
        SetResult(static_cast<int32_t>(FileResult::DiskError), "Disk access error.");
        return static_cast<int32_t>(FileResult::DiskError);
    }
    if (KindIndex(type) == static_cast<uint16_t>(FileKind::StatReport)) {
        // Stat reports lie in the sub-folder ".", so their path reads like
        // "Stats\.\statreport0003.csv". The marker is found at 5, and three characters on begins
        // "statreport0003.csv", which is what the message shows.
        const size_t marker = path.find("\\.\\");
        const std::string shown = marker == std::string::npos ? path : path.substr(marker + 3);
        SetResult(0, "Stat report saved to " + shown + ".");
    } else {
        SetResult(0, "File saved successfully.");
    }
    return 0;
}

int32_t ReadRawFile(FileTypeId, const std::string& path, const FileArguments& arguments)
{
    // The caller's buffer sets how many bytes are wanted. A shorter file fails as a disk error,
    // for which LoadFile supplies the message; of a longer one just the leading bytes are taken.
    std::optional<platform::File> file = platform::File::Open(HostPath(path), platform::FileMode::Read);
    if (!file)
        return static_cast<int32_t>(FileResult::NotFound);
    const std::optional<size_t> read = file->ReadAt(0, arguments.data);
    return read && *read == arguments.data.size() ? 0 : static_cast<int32_t>(FileResult::DiskError);
}

int32_t Status(DbResult result)
{
    // The database's code is passed on as a bare number. SaveFile and LoadFile take 0 as success,
    // so DbResult::Ok has to be 0.
    return static_cast<int32_t>(result);
}

int32_t SaveSettingsFile(FileTypeId, const std::string& path, const FileArguments&)
{
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    return Status(franchise::SettDbSave(*stream));
}

/// Settings of another version, or a file that can't be read, give way to the defaults. The file itself is left:
/// the next save of the settings replaces it, and a file that failed to read for a passing reason is not lost.
int32_t LoadSettingsFile(FileTypeId, const std::string& path, const FileArguments&)
{
    // The version has to be read before the load, which replaces the settings it is kept in. The
    // second reading then shows what the file held.
    const int32_t before = franchise::SettingsReadInt(franchise::kSystemOptions, kSettingsVersion);
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    const DbResult loaded = franchise::SettDbLoad(*stream);
    const int32_t after = franchise::SettingsReadInt(franchise::kSystemOptions, kSettingsVersion);
    if (loaded == DbResult::Ok && before == after)
        return 0;
    // The settings are attached afresh at once, and that result is the one that tells whether any are left.
    (void)franchise::SettDbClose();
    return Status(franchise::SettDbAttach());
}

int32_t SaveUserProfile(FileTypeId, const std::string& path, const FileArguments&)
{
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    return Status(tdb::DbSave(franchise::kUserDb, *stream));
}

int32_t LoadUserProfile(FileTypeId, const std::string& path, const FileArguments&)
{
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    // The profile's rows go into the database that is already open, in place of what it held.
    return Status(tdb::DbLoadIntoOpen(franchise::kUserDb, *stream, tdb::DbLoadMode::Replace));
}

int32_t SaveFranchiseFile(FileTypeId, const std::string& path, const FileArguments&)
{
    // A handler set through FileMgrSetFranchiseHandlers takes the place of the plain database
    // save. It gets the game path, not the host's, and must return 0 for success like the handlers
    // here.
    if (state.franchise.save)
        return state.franchise.save(path);
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    return Status(franchise::FranDbSave(*stream));
}

int32_t LoadFranchiseFile(FileTypeId, const std::string& path, const FileArguments&)
{
    // Saving and loading are looked up separately, so one may be handled by the season while the
    // other falls back to the database.
    if (state.franchise.load)
        return state.franchise.load(path);
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    return Status(franchise::FranDbLoad(*stream));
}

int32_t SaveRosterFile(FileTypeId, const std::string& path, const FileArguments&)
{
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    return Status(franchise::LeagDbSave(*stream));
}

int32_t LoadRosterFile(FileTypeId, const std::string& path, const FileArguments&)
{
    std::unique_ptr<tdb::DbIoOps> stream = tdb::DbFileStream(path);
    const DbResult loaded = franchise::LeagDbLoad(*stream);
    // The league the game had stays usable; the load's failure is the one reported, and a league that can't be put
    // back is noted, as the game then has none.
    if (loaded != DbResult::Ok) {
        if (const DbResult reattached = franchise::LeagDbReattach(); reattached != DbResult::Ok)
            LogNote(
                Joined({"the league could not be put back after a failed roster load: ", tdb::ToString(reattached)}));
    }
    return Status(loaded);
}

// Either pointer may be null; SaveFile and LoadFile then report the kind as not supported.
struct Handlers {
    Handler save;
    Handler load;
};

/// A saved team has neither: a save that writes nothing must not report a file made.
constexpr std::array<Handlers, kFileKindCount> kHandlers{{
    {nullptr, nullptr},
    {nullptr, nullptr},
    {WriteRawFile, nullptr},
    {nullptr, ReadRawFile},
    {WriteRawFile, nullptr},
    {WriteRawFile, nullptr},
    {WriteRawFile, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {SaveUserProfile, LoadUserProfile},
    {SaveSettingsFile, LoadSettingsFile},
    {SaveFranchiseFile, LoadFranchiseFile},
    {SaveRosterFile, LoadRosterFile},
}};

}  // namespace

void FileMgrInit()
{
    // The folders are set for every kind before the first scan, since the scans build their
    // patterns from them. Franchise handlers that were set earlier are kept.
    for (uint16_t kind = 0; kind < kFileKindCount; ++kind) {
        state.directories[kind] = std::string(kKinds[kind].directory);
        state.currentNames[kind].clear();
    }
    for (std::string& name : state.currentSubNames)
        name.clear();
    // For a kind with sub-kinds this call finds no sub-kind 0 of that parent and does nothing. The
    // loop below scans those by naming each sub-kind, and skips the rows whose parent is -1.
    for (uint16_t kind = 0; kind < kFileKindCount; ++kind)
        FileMgrRescanType(kind);
    for (uint16_t sub = 1; sub < kFileSubKindCount; ++sub) {
        if (kSubKinds[sub].parent >= 0)
            FileMgrRescanType(FileType(static_cast<FileKind>(kSubKinds[sub].parent), static_cast<FileSubKind>(sub)));
    }
    // A folder that cannot be made fails the first temporary file written into it, which reports itself.
    (void)platform::MakeFolder(HostPath(kTemporary.directory));
    state.nextTemporary = ScanNextNumber(kTemporary.directory, kTemporary.baseName, kTemporary.extension);
}

std::string FileMgrMakePath(FileTypeId type, std::string_view name)
{
    // The result is a game path without the executable's folder, such as "Users\profile03.usr" for
    // kind 9 and "profile03". The name is not checked here; callers that touch the disk run
    // IsSafeName first.
    if (!KnownKind(type))
        return {};
    const KindRow& row = kKinds[KindIndex(type)];
    if (!row.subKinds)
        return DirectoryOf(type) + "\\" + std::string(name) + std::string(row.extension);
    // A sub-kind past the table is brought down to its last row, which is empty, so the lookup
    // stays inside the array.
    const uint16_t sub = std::min<uint16_t>(SubIndex(type), kFileSubKindCount - 1);
    return SubDirectory(type, sub) + "\\" + std::string(name) + std::string(kSubKinds[sub].extension);
}

std::string FileMgrDefaultName(FileTypeId type)
{
    if (!KnownKind(type))
        return {};
    const FileKind kind = static_cast<FileKind>(KindIndex(type));
    const KindRow& row = kKinds[KindIndex(type)];
    // Stat reports are numbered per sub-kind, so the .csv and .html files count separately. Game
    // logs get the bare "gamelog", and a new one under the default name replaces the last. Kinds
    // without numbering get an empty name, which SaveFile refuses.
    if (kind == FileKind::StatReport) {
        const std::optional<uint16_t> sub = SubOf(type);
        return sub ? NumberedName(kSubKinds[*sub].baseName, state.nextSubNumbers[*sub], kWideNumber) : std::string();
    }
    if (kind == FileKind::GameLog) {
        const std::optional<uint16_t> sub = SubOf(type);
        return sub ? std::string(kSubKinds[*sub].baseName) : std::string();
    }
    switch (row.numbering) {
    case Numbering::Wide:
        return NumberedName(row.baseName, state.nextNumbers[KindIndex(type)], kWideNumber);
    case Numbering::Narrow:
        return NumberedName(row.baseName, state.nextNumbers[KindIndex(type)], kNarrowNumber);
    case Numbering::None:
        return {};
    }
    return {};
}

bool FileMgrExists(FileTypeId type, std::string_view name)
{
    // The name is tested before the path is built and looked up, so one with ".." or a drive
    // doesn't reach the disk.
    return KnownKind(type) && IsSafeName(name) &&
           platform::KindOf(HostPath(FileMgrMakePath(type, name))) == platform::PathKind::File;
}

bool FileMgrEnsureDirectories(FileTypeId type, std::string_view relativeName)
{
    if (!KnownKind(type))
        return false;
    std::string path = HostPath(".");
    // Appends a level to the shared path and makes the folder if it isn't there. Since path keeps
    // growing, the three stages below must run from the outermost folder inwards.
    auto make = [&path](std::string_view level) {
        path += '\\';
        path += level;
        return platform::KindOf(path) == platform::PathKind::Folder || platform::MakeFolder(path);
    };
    std::string_view directory = DirectoryOf(type);
    while (!directory.empty()) {
        const size_t end = std::min(directory.find('\\'), directory.size());
        if (end > 0 && !make(directory.substr(0, end)))
            return false;
        directory.remove_prefix(std::min(end + 1, directory.size()));
    }
    // A sub-folder of "." is the kind's own folder, which the loop above has just made.
    if (kKinds[KindIndex(type)].subKinds && SubOf(type) && kSubKinds[*SubOf(type)].folder != "." &&
        !make(kSubKinds[*SubOf(type)].folder))
        return false;
    std::string_view rest = relativeName;
    // Makes the folders within the name and stops at the last separator: "week1/report" makes
    // "week1" and leaves "report" as the file's own name.
    for (size_t end = rest.find_first_of("/\\"); end != std::string_view::npos; end = rest.find_first_of("/\\")) {
        if (!make(rest.substr(0, end)))
            return false;
        rest.remove_prefix(end + 1);
    }
    return true;
}

void FileMgrRescanType(FileTypeId type)
{
    if (!KnownKind(type))
        return;
    const KindRow& row = kKinds[KindIndex(type)];
    if (row.subKinds) {
        // Without a fitting sub-kind, or with one that has no base name, there is nothing to count
        // and the old numbers stay.
        const std::optional<uint16_t> sub = SubOf(type);
        if (sub && !kSubKinds[*sub].baseName.empty())
            state.nextSubNumbers[*sub] =
                ScanNextNumber(SubDirectory(type, *sub), kSubKinds[*sub].baseName, kSubKinds[*sub].extension);
        return;
    }
    if (!row.baseName.empty())
        state.nextNumbers[KindIndex(type)] = ScanNextNumber(DirectoryOf(type), row.baseName, row.extension);
}

void FileMgrSetDirectory(FileTypeId type, std::string_view directory)
{
    if (KnownKind(type))
        state.directories[KindIndex(type)] = std::string(directory.substr(0, kMaxDirectoryLength));
}

double FileMgrFreeSpaceMB()
{
    const std::optional<platform::DiskSpace> space = platform::SpaceOf(platform::UserDataDir().string());
    // The space is measured where the user's copies are kept. A result of -1.0 means that it could
    // not be read.
    return space ? static_cast<double>(space->freeBytes) * kBytesToMb : -1.0;
}

int32_t SaveFile(FileTypeId type, std::string_view name, const FileArguments& arguments)
{
    // The last result is cleared first, because the steps below read lastCode to tell whether a
    // save went well.
    SetResult(0, "");
    if (!KnownKind(type) || !IsSafeName(name)) {
        SetResult(static_cast<int32_t>(FileResult::DiskError), "Disk access error.");
        return state.lastCode;
    }
    const std::string path = FileMgrMakePath(type, name);
    const Handler save = kHandlers[KindIndex(type)].save;
    if (FileMgrFreeSpaceMB() < kMinFreeSpaceMb)
        SetResult(static_cast<int32_t>(FileResult::NoSpace), "Insufficient disk space");
    else if (!FileMgrEnsureDirectories(type, name))
        SetResult(static_cast<int32_t>(FileResult::DiskError), "Disk access error.");
    else if (!save)
        SetResult(static_cast<int32_t>(FileResult::NotSupported), "Saving of file type not supported.");
    else
        state.lastCode = save(type, path, arguments);
    // Moves the numbering on after a file was made: once "profile07" is written, the next default
    // name is "profile08". The current name is left alone; LoadFile is what changes it.
    if (state.lastCode == 0)
        FileMgrRescanType(type);
    return state.lastCode;
}

namespace {

/// A path as the user finds it on disk under the user's folder: parts parted by '/', without the "." of a kind
/// whose files lie in the kind's own folder.
std::string UserShownPath(std::string_view path)
{
    std::string shown;
    size_t from = 0;
    // Empty parts and "." are dropped, so "Stats\.\statreport0003.csv" is shown as
    // "Stats/statreport0003.csv".
    while (from <= path.size()) {
        size_t end = path.find_first_of("\\/", from);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(from, end - from);
        if (!part.empty() && part != ".") {
            if (!shown.empty())
                shown += '/';
            shown += part;
        }
        from = end + 1;
    }
    return shown;
}

}  // namespace

int32_t FileMgrSaveReport(FileTypeId type, std::string_view directory, std::string_view name,
                          std::span<const char> bytes)
{
    // Cleared at once, so that after a failed report there is no path from an earlier one.
    state.lastReportPath.clear();
    if (!directory.empty()) {
        if (!IsSafeName(directory)) {
            SetResult(static_cast<int32_t>(FileResult::DiskError), "Disk access error.");
            return state.lastCode;
        }
        // The folder stays set for the kind after this report, and later saves and lookups of the
        // kind use it too.
        FileMgrSetDirectory(type, directory);
    }
    const std::string fileName = name.empty() ? FileMgrDefaultName(type) : std::string(name);
    // The bytes are copied because FileArguments carries a writable span, which loads fill, while
    // the report's text is read-only.
    std::vector<std::byte> data(bytes.size());
    std::ranges::transform(bytes, data.begin(), [](char c) { return static_cast<std::byte>(c); });
    // The path is taken before the save, as a successful save moves the kind's numbering on.
    const std::string path = FileMgrMakePath(type, fileName);
    const int32_t result = SaveFile(type, fileName, {.data = data});
    if (result == 0)
        state.lastReportPath = UserShownPath(path);
    return result;
}

std::string FileMgrLastReportPath()
{
    return state.lastReportPath;
}

bool FileMgrReportExists(FileTypeId type, std::string_view directory, std::string_view name)
{
    if (!directory.empty()) {
        if (!IsSafeName(directory))
            return false;
        // Asking about a folder also sets it for the kind, just as saving a report there does.
        FileMgrSetDirectory(type, directory);
    }
    return FileMgrExists(type, name);
}

int32_t LoadFile(FileTypeId type, std::string_view name, const FileArguments& arguments)
{
    SetResult(0, "");
    // An unknown kind, a refused name and a missing file all end here as not found.
    if (!FileMgrExists(type, name)) {
        SetResult(static_cast<int32_t>(FileResult::NotFound), "File not found.");
        return state.lastCode;
    }
    const Handler load = kHandlers[KindIndex(type)].load;
    if (!load)
        SetResult(static_cast<int32_t>(FileResult::NotSupported), "Loading of file type not supported.");
    else
        state.lastCode = load(type, FileMgrMakePath(type, name), arguments);
    // Most load handlers return a bare code, so the message is supplied here. A disk error gets
    // the text on corruption just when the handler left no message of its own.
    if (state.lastCode == static_cast<int32_t>(FileResult::NotFound))
        SetResult(state.lastCode, "File not found.");
    else if (state.lastCode == static_cast<int32_t>(FileResult::DiskError) && state.lastMessage.empty())
        SetResult(state.lastCode, "File is corrupted.");
    // The name changes after a successful load; a failed one leaves the former name in place.
    if (state.lastCode == 0)
        FileMgrSetCurrentName(type, name);
    return state.lastCode;
}

int32_t FileMgrDeleteFile(int64_t type, std::string_view name)
{
    constexpr int32_t kDeleted = 0;
    std::string path;
    // The marker for temporary files is compared while the type is still 64 bits wide, and
    // negative values are refused below before the cast. A temporary name is taken with its
    // extension, whereas other types get theirs from FileMgrMakePath. The last result is not
    // touched.
    if (type == kTemporaryFileType) {
        if (!IsSafeName(name))
            return static_cast<int32_t>(FileResult::NotFound);
        path = HostPath(std::string(kTemporary.directory) + "\\" + std::string(name));
    } else {
        if (type < 0 || !KnownKind(static_cast<FileTypeId>(type)) || !IsSafeName(name))
            return static_cast<int32_t>(FileResult::NotFound);
        path = HostPath(FileMgrMakePath(static_cast<FileTypeId>(type), name));
    }
    if (platform::KindOf(path) != platform::PathKind::File)
        return static_cast<int32_t>(FileResult::NotFound);
    if (!platform::RemoveFile(path))
        return static_cast<int32_t>(FileResult::DiskError);
    // The numbering may fall back: with "profile03" and "profile07" on disk, deleting the second
    // makes 4 the next number.
    if (type != kTemporaryFileType)
        FileMgrRescanType(static_cast<FileTypeId>(type));
    return kDeleted;
}

void FileMgrSetCurrentName(FileTypeId type, std::string_view name)
{
    const std::string kept(name.substr(0, kMaxNameLength));
    const uint16_t sub = SubIndex(type);
    // A sub-kind from 1 up has its own slot, whatever kind the id names; sub-kind 0 goes on to the
    // kind's slot. FileMgrCurrentName chooses in the same way, so both must change together.
    if (sub >= 1 && sub < kFileSubKindCount) {
        state.currentSubNames[sub] = kept;
        return;
    }
    if (!KnownKind(type))
        return;
    state.currentNames[KindIndex(type)] = kept;
    // The name is kept for this run whatever the settings say; one that can't be stored is noted, as the next start
    // would not find it.
    if (KindIndex(type) == static_cast<uint16_t>(FileKind::Roster)) {
        if (const DbResult stored = franchise::SettingsWriteText(franchise::kSystemOptions, kRosterName,
                                                                 std::string_view(kept).substr(0, kRosterNameLength));
            stored != DbResult::Ok)
            LogNote(Joined({"the roster's name could not be kept in the settings: ", tdb::ToString(stored)}));
    }
}

std::string FileMgrCurrentName(FileTypeId type)
{
    const uint16_t sub = SubIndex(type);
    if (sub >= 1 && sub < kFileSubKindCount)
        return state.currentSubNames[sub];
    return KnownKind(type) ? state.currentNames[KindIndex(type)] : std::string();
}

int32_t FileMgrGetLastResult(std::string* message)
{
    // The message may be null when the code is enough. Reading the result doesn't clear it.
    if (message)
        *message = state.lastMessage;
    return state.lastCode;
}

void FileMgrSetFranchiseHandlers(FranchiseFileHandlers handlers)
{
    // Both handlers are replaced at once; an empty one brings back the plain database save or
    // load.
    state.franchise = std::move(handlers);
}

}  // namespace shell
