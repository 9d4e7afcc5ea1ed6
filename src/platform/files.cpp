/*
 * Carries out file work on host paths that the paths module finds for game paths, one lookup for
 * reading and another for writing. A File owns a descriptor and, for a replacement, also a
 * temporary file; Commit renames that file over the target, and destruction without Commit deletes
 * it. Reads and writes give their own offsets, so no file position is shared between calls.
 * Failures come back as false or an empty optional.
 */
#include "platform/files.h"

#include "platform/paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPlainFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

std::atomic<uint32_t> temporaryCounter;

// The temporary shares the target's folder because rename can't cross file systems. The process id
// and the counter keep names apart between processes and within one, as in `save.dat.tmp-4242-1`.
std::string TemporaryBeside(const fs::path& target)
{
    return target.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++temporaryCounter);
}

// A rename is an entry in the folder, so the folder itself must be synced for it to outlast a
// power cut. Failure here isn't reported.
void SyncFolderOf(const fs::path& file)
{
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::tm LocalTm(int64_t seconds)
{
    const time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::optional<FolderEntry> EntryOf(const fs::path& path)
{
    struct statx facts {};
    // With no flags statx follows links, so a link is described by its target, and a dangling one
    // yields nothing.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &facts) != 0)
        return std::nullopt;
    FolderEntry entry;
    entry.name = path.filename().string();
    entry.kind = S_ISDIR(facts.stx_mode) ? EntryKind::Folder : EntryKind::File;
    // The mask tells which fields the file system really filled in; birth time is often not among
    // them.
    const bool hasBirth = (facts.stx_mask & STATX_BTIME) != 0;
    entry.created = LocalTm(hasBirth ? facts.stx_btime.tv_sec : facts.stx_ctime.tv_sec);
    entry.written = LocalTm(facts.stx_mtime.tv_sec);
    return entry;
}

/// Turns the \ooo and \xHH escapes of mount tables and label links back into bytes.
std::string Unescape(std::string_view text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        constexpr size_t kOctalDigits = 3;
        constexpr size_t kHexDigits = 2;
        unsigned value = 0;
        // Points past the backslash and the `x`, where hex digits begin. Octal digits begin one
        // earlier, hence `digits - 1` below.
        const char* digits = text.data() + i + 2;
        // Both `\x20` and `\040` become a space. An escape counts only if all its digits parse,
        // otherwise the backslash is kept as plain text. The skip leaves out one character, which
        // the loop's own step passes.
        if (text[i] == '\\' && i + 1 + kHexDigits < text.size() && text[i + 1] == 'x' &&
            std::from_chars(digits, digits + kHexDigits, value, 16).ptr == digits + kHexDigits) {
            plain += static_cast<char>(value);
            i += 1 + kHexDigits;
        } else if (text[i] == '\\' && i + kOctalDigits < text.size() &&
                   std::from_chars(digits - 1, digits - 1 + kOctalDigits, value, 8).ptr == digits - 1 + kOctalDigits) {
            plain += static_cast<char>(value);
            i += kOctalDigits;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace

File::File(int descriptor, std::string path, std::string temporary)
    : descriptor_(descriptor), path_(std::move(path)), temporary_(std::move(temporary))
{}

// The source's descriptor becomes -1, so its destructor doesn't close the one that moved here.
File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_))
{}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        // What this object held is let go first, including an uncommitted replacement. Without the
        // check above, self-assignment would throw away its own file.
        Discard();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
        temporary_ = std::move(other.temporary_);
    }
    return *this;
}

File::~File()
{
    Discard();
}

// Can be called again without harm, as the descriptor and the temporary name are reset. Commit
// relies on this: it clears the name after a rename so that nothing is unlinked here.
void File::Discard()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    descriptor_ = -1;
    temporary_.clear();
}

std::optional<File> File::Open(std::string_view gamePath, FileMode mode)
{
    if (mode == FileMode::Replace) {
        const std::optional<fs::path> target = PlaceForWriting(gamePath);
        if (!target)
            return std::nullopt;
        std::string temporary = TemporaryBeside(*target);
        // O_EXCL refuses a name that already exists, so a leftover temporary is never written
        // over. The target stays untouched until Commit.
        const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor < 0)
            return std::nullopt;
        return File(descriptor, target->string(), std::move(temporary));
    }
    const std::optional<fs::path> found = FindForReading(gamePath);
    if (!found)
        return std::nullopt;
    const int flags = (mode == FileMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    const int descriptor = ::open(found->c_str(), flags);
    if (descriptor < 0)
        return std::nullopt;
    struct stat facts {};
    // Opening a folder for reading succeeds on Linux, so anything but a regular file is turned
    // away here.
    if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    return File(descriptor, found->string(), {});
}

std::optional<size_t> File::ReadAt(uint64_t offset, std::span<std::byte> destination)
{
    size_t done = 0;
    // pread may return less than asked, so it is repeated until the span is full or the file ends.
    // An offset past the end gives 0, not a failure.
    while (done < destination.size()) {
        const ssize_t count = ::pread(descriptor_, destination.data() + done, destination.size() - done,
                                      static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        done += static_cast<size_t>(count);
    }
    return done;
}

// Gives either the full size or nothing. After a failure, bytes from earlier rounds may already be
// in the file.
std::optional<size_t> File::WriteAt(uint64_t offset, std::span<const std::byte> source)
{
    size_t done = 0;
    while (done < source.size()) {
        const ssize_t count =
            ::pwrite(descriptor_, source.data() + done, source.size() - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        done += static_cast<size_t>(count);
    }
    return done;
}

std::optional<uint64_t> File::Size() const
{
    struct stat facts {};
    if (::fstat(descriptor_, &facts) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(facts.st_size);
}

bool File::SetLength(uint64_t length)
{
    return ::ftruncate(descriptor_, static_cast<off_t>(length)) == 0;
}

bool File::Commit()
{
    if (descriptor_ < 0)
        return false;
    bool good = true;
    // The order matters: the bytes are synced before the rename, so the final name never points at
    // data that hasn't reached the disk. A file opened in place skips all this and is just closed.
    if (!temporary_.empty()) {
        good = ::fsync(descriptor_) == 0;
        // `good` stands last so that close runs even when fsync failed.
        good = ::close(std::exchange(descriptor_, -1)) == 0 && good;
        good = good && ::rename(temporary_.c_str(), path_.c_str()) == 0;
        ForgetReadPlaces();
        if (good) {
            // The temporary name no longer exists after the rename. If the rename failed, the name
            // is kept and Discard deletes the file.
            temporary_.clear();
            SyncFolderOf(path_);
        }
    }
    Discard();
    return good;
}

bool ReplaceFile(std::string_view gamePath, std::span<const std::byte> bytes)
{
    std::optional<File> file = File::Open(gamePath, FileMode::Replace);
    // A failed write is an empty optional, which equals no size, so Commit is skipped and the
    // destructor removes the temporary.
    return file && file->WriteAt(0, bytes) == bytes.size() && file->Commit();
}

std::optional<std::vector<FolderEntry>> FindEntries(std::string_view gamePattern)
{
    const std::string pattern = HostSeparators(gamePattern);
    const size_t cut = pattern.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut);
    const std::string namePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    const bool atRoot = folder.empty() && cut != std::string::npos;
    const std::vector<fs::path> folders = PlacesForReading(atRoot ? "/" : folder.empty() ? "." : folder);
    if (folders.empty())
        return std::nullopt;

    std::vector<FolderEntry> entries;
    std::set<std::string> seen;
    for (const fs::path& place : folders) {
        std::error_code error;
        std::vector<fs::path> names;
        for (fs::directory_iterator entry(place, error), end; !error && entry != end; entry.increment(error))
            names.push_back(entry->path());
        // The host lists a folder in no set order; sorting makes the result repeatable within each
        // place.
        std::ranges::sort(names);
        for (const fs::path& path : names) {
            std::string lower = path.filename().string();
            std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
            // Names are compared in lower case, so the first place that has `Map.dat` hides a
            // `map.dat` in later ones. Names that don't match the pattern are never recorded.
            if (!WildcardMatch(namePattern, path.filename().string()) || !seen.insert(lower).second)
                continue;
            if (std::optional<FolderEntry> entry = EntryOf(path))
                entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

PathKind KindOf(std::string_view gamePath)
{
    const std::optional<fs::path> found = FindForReading(gamePath);
    std::error_code error;
    if (!found)
        return PathKind::Missing;
    // The overload with an error code doesn't throw; whatever is found and isn't a folder counts
    // as a file.
    return fs::is_directory(*found, error) ? PathKind::Folder : PathKind::File;
}

bool MakeFolder(std::string_view gamePath)
{
    const std::optional<fs::path> place = PlaceForWriting(gamePath);
    // mkdir makes only the last part of the path; it fails if the parent is missing or the name is
    // taken.
    const bool done = place && ::mkdir(place->c_str(), 0755) == 0;
    ForgetReadPlaces();
    return done;
}

bool RemoveFolder(std::string_view gamePath)
{
    const std::optional<fs::path> place = PlaceForWriting(gamePath);
    const bool done = place && ::rmdir(place->c_str()) == 0;
    ForgetReadPlaces();
    return done;
}

bool RemoveFile(std::string_view gamePath)
{
    const std::optional<fs::path> place = PlaceForWriting(gamePath);
    const bool done = place && ::unlink(place->c_str()) == 0;
    ForgetReadPlaces();
    return done;
}

bool MakeFileWritable(std::string_view gamePath)
{
    const std::optional<fs::path> place = PlaceForWriting(gamePath);
    return place && ::chmod(place->c_str(), kPlainFileMode) == 0;
}

std::optional<DiskSpace> SpaceOf(std::string_view gamePath)
{
    const std::optional<fs::path> found = FindForReading(gamePath);
    struct statvfs facts {};
    if (!found || ::statvfs(found->c_str(), &facts) != 0)
        return std::nullopt;
    // statvfs counts blocks in units of f_frsize: 1000 blocks of 4096 are 4,096,000 bytes.
    // f_bavail leaves out blocks reserved for the superuser.
    return DiskSpace{static_cast<uint64_t>(facts.f_bavail) * facts.f_frsize,
                     static_cast<uint64_t>(facts.f_blocks) * facts.f_frsize};
}

std::optional<std::string> FindDiscVolume(std::string_view label)
{
    std::ifstream mounts("/proc/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        std::string type;
        // Splitting at spaces works because the mount table writes a space inside a path as
        // `\040`; Unescape restores it afterwards.
        fields >> device >> mountPoint >> type;
        if (type != "iso9660" && type != "udf")
            continue;
        std::error_code error;
        for (fs::directory_iterator link("/dev/disk/by-label", error), end; !error && link != end;
             link.increment(error)) {
            if (Unescape(link->path().filename().string()) != label)
                continue;
            // The label link and the mount table may name the drive differently, so the files
            // themselves are compared, not their paths.
            if (fs::equivalent(fs::canonical(link->path(), error), fs::path(Unescape(device)), error))
                return Unescape(mountPoint) + "/";
        }
    }
    return std::nullopt;
}

}  // namespace platform
