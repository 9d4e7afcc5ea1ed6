/*
 * Turns a game path into host paths in steps: it is made absolute with host separators, a place
 * below the executable's folder is carried over to the user's data folder, and each part is
 * matched to the disk without regard to case. Reads keep what they found in a shared table, which
 * a write or a move of the folders empties. One plain mutex guards that table and both folders, so
 * code that holds it must not call ExecutablePath or UserDataDir, which lock it too.
 */
#include "platform/paths.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct {
    std::mutex lock;
    std::optional<fs::path> executableDir;
    std::optional<fs::path> dataDir;
    /// The places that reads of each game path found, as they were found.
    std::unordered_map<std::string, std::vector<fs::path>> readPlaces;
} state;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

fs::path HostExecutableDir()
{
    // /proc/self/exe is a link to the running program; when it cannot be read, the working folder
    // stands in.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : program.parent_path();
}

fs::path HostDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, since its meaning would change with the working
    // folder.
    if (xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "strandel";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/tmp") / ".local" / "share" / "strandel";
}

fs::path ExecutablePath()
{
    const std::lock_guard guard(state.lock);
    if (!state.executableDir)
        state.executableDir = HostExecutableDir();
    return *state.executableDir;
}

/// A game path that is not absolute names a place beside the executable, whatever the working folder is.
fs::path Absolute(std::string_view gamePath)
{
    const fs::path path(HostSeparators(gamePath));
    // Folding the `..` parts here lets BesideExecutable judge where the path really leads:
    // `Data\..\..\x` ends outside the executable's folder although it starts inside.
    return (path.is_absolute() ? path : ExecutablePath() / path).lexically_normal();
}

/// The part of an absolute path below the executable's folder, when it lies there.
std::optional<fs::path> BesideExecutable(const fs::path& path)
{
    const fs::path base = ExecutablePath().lexically_normal();
    // With the base /opt/game, /opt/game/data/a.dat gives data/a.dat and counts as beside;
    // /opt/other/a.dat gives ../other/a.dat and does not.
    const fs::path relative = path.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    return relative;
}

/// The entry of a folder whose name matches without regard to case; an exact match wins.
std::optional<fs::path> FindInFolder(const fs::path& folder, const fs::path& name)
{
    std::error_code error;
    // The direct test comes first because a folder listing has no set order: of two names that
    // differ only in case, either could turn up first.
    if (fs::exists(folder / name, error))
        return folder / name;
    const std::string wanted = name.string();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (SameNameIgnoringCase(entry->path().filename().string(), wanted))
            return entry->path();
    return std::nullopt;
}

/// The path with each existing part replaced by its caseless match; the first part that matches nothing and the
/// rest are kept as written. Also tells how many parts were found.
std::pair<fs::path, bool> ResolveCaseless(const fs::path& path)
{
    fs::path resolved = path.root_path();
    bool found = true;
    for (const fs::path& part : path.relative_path()) {
        if (part == "." || part.empty())
            continue;
        // Once a part is missing nothing below it can exist, so the remaining parts are appended
        // without a search and the flag stays false to the end.
        const std::optional<fs::path> match = found ? FindInFolder(resolved, part) : std::nullopt;
        found = match.has_value();
        resolved = match ? *match : resolved / part;
    }
    return {resolved, found};
}

std::vector<fs::path> FindPlacesForReading(std::string_view gamePath)
{
    std::vector<fs::path> places;
    const fs::path path = Absolute(gamePath);
    if (const std::optional<fs::path> relative = BesideExecutable(path))
        if (auto [resolved, found] = ResolveCaseless(UserDataDir() / *relative); found)
            places.push_back(resolved);
    // When both folders are the same, the two searches end at one place, which must not be listed
    // twice.
    if (auto [resolved, found] = ResolveCaseless(path); found && std::ranges::find(places, resolved) == places.end())
        places.push_back(resolved);
    return places;
}

std::optional<fs::path> FindPlaceForWriting(std::string_view gamePath)
{
    fs::path path = Absolute(gamePath);
    if (const std::optional<fs::path> relative = BesideExecutable(path))
        path = UserDataDir() / *relative;
    // A path that ends in a separator names no file to write.
    if (!path.has_filename())
        return std::nullopt;
    auto [folder, folderFound] = ResolveCaseless(path.parent_path());
    std::error_code error;
    // create_directories also returns false when there was nothing to make, so the error code
    // decides whether it failed.
    if (!folderFound && !fs::create_directories(folder, error) && error)
        return std::nullopt;
    return FindInFolder(folder, path.filename()).value_or(folder / path.filename());
}

}  // namespace

std::string ExecutableDir()
{
    std::string dir = ExecutablePath().string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

fs::path UserDataDir()
{
    fs::path dir;
    {
        // The lock covers only the kept path. The folder is made after it, on each call, so one
        // that was deleted in between comes back.
        const std::lock_guard guard(state.lock);
        if (!state.dataDir)
            state.dataDir = HostDataDir();
        dir = *state.dataDir;
    }
    std::error_code error;
    fs::create_directories(dir, error);
    return dir;
}

void SetHostFolders(std::optional<fs::path> executableDir, std::optional<fs::path> dataDir)
{
    const std::lock_guard guard(state.lock);
    state.readPlaces.clear();
    // Stored as absolute paths, so a later change of the working folder does not move them. An
    // empty argument clears the kept folder, and its next use asks the host again.
    state.executableDir = executableDir ? std::optional(fs::absolute(*executableDir).lexically_normal()) : std::nullopt;
    state.dataDir = dataDir ? std::optional(fs::absolute(*dataDir).lexically_normal()) : std::nullopt;
}

std::string HostSeparators(std::string_view gamePath)
{
    std::string path(gamePath);
    std::ranges::replace(path, '\\', '/');
    return path;
}

std::optional<fs::path> FindForReading(std::string_view gamePath)
{
    std::vector<fs::path> places = PlacesForReading(gamePath);
    return places.empty() ? std::nullopt : std::optional(places.front());
}

std::vector<fs::path> PlacesForReading(std::string_view gamePath)
{
    const std::string key(gamePath);
    std::optional<std::vector<fs::path>> kept;
    {
        const std::lock_guard guard(state.lock);
        const auto found = state.readPlaces.find(key);
        if (found != state.readPlaces.end())
            kept = found->second;
    }
    // A place that went by other hands than ours sends the read back to the folders.
    std::error_code error;
    if (kept && std::ranges::all_of(*kept, [&](const fs::path& place) { return fs::exists(place, error); }))
        return *kept;
    std::vector<fs::path> places = FindPlacesForReading(gamePath);
    // An empty result is not kept, so a file that appears later is still found.
    if (!places.empty()) {
        const std::lock_guard guard(state.lock);
        state.readPlaces.insert_or_assign(key, places);
    }
    return places;
}

void ForgetReadPlaces()
{
    const std::lock_guard guard(state.lock);
    state.readPlaces.clear();
}

std::optional<fs::path> PlaceForWriting(std::string_view gamePath)
{
    // A file written under the user's data folder comes before the one beside the executable, so a
    // list kept from earlier reads could start with the wrong place.
    ForgetReadPlaces();
    return FindPlaceForWriting(gamePath);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // The usual two-pointer match with one remembered star: linear in practice, never recursive.
    size_t p = 0;
    size_t n = 0;
    std::optional<size_t> star;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (star) {
            // The star takes in one more character and matching starts again behind it. For `a*b`
            // and `axbyb` the first `b` fits but `y` does not, so the star grows until it covers
            // `xby` and the last `b` ends both texts.
            p = *star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end may stand for nothing, so `ab**` fits `ab`; any other leftover makes
    // the match fail.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace platform
