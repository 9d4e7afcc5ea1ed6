#include "shell/app/custom_music.h"

#include "audio/front/front_end.h"
#include "audio/movie/media_player.h"
#include "core/random/rand_gen.h"
#include "franchise/data/settings/settings.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "shell/app/program.h"
#include "shell/input/input_devices.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>

namespace shell {
namespace {

constexpr std::string_view kVersion = "1.0.0.0 Strandel";
constexpr size_t kShortestName = 5;
constexpr size_t kLongestTrackPath = 127;
constexpr uint32_t kBadBitRate = 15;
constexpr uint32_t kBadSampleRate = 3;
constexpr int32_t kHighestVolume = 99;
/// A draw is tried this many times to find a track other than the current one, then the next one is taken.
constexpr int32_t kMostRedraws = 64;

// Hundredths of a decibel for levels 0 (silence) to 100.
constexpr std::array<int32_t, 101> kAttenuation = {
    -10000, -4200, -3700, -3300, -3000, -2800, -2615, -2458, -2353, -2260, -2175, -2098, -2027, -1962, -1901,
    -1843,  -1790, -1739, -1691, -1646, -1602, -1561, -1522, -1484, -1448, -1413, -1380, -1347, -1316, -1286,
    -1257,  -1229, -1202, -1175, -1150, -1125, -1100, -1077, -1054, -1031, -1009, -988,  -967,  -947,  -927,
    -907,   -888,  -870,  -851,  -834,  -816,  -799,  -782,  -765,  -749,  -733,  -717,  -702,  -687,  -672,
    -657,   -643,  -629,  -615,  -601,  -588,  -574,  -561,  -548,  -535,  -523,  -510,  -498,  -486,  -474,
    -462,   -451,  -439,  -428,  -417,  -406,  -395,  -384,  -374,  -363,  -353,  -343,  -333,  -323,  -313,
    -303,   -293,  -284,  -274,  -265,  -255,  -246,  -237,  -228,  -219,  -210,
};

using namespace core::literals;

constexpr std::string_view kInstallKey = "SOFTWARE\\Halvex\\Velmorant Internet Rira";
constexpr std::string_view kInstallValue = "Install Dir";
constexpr std::string_view kExePathSwitch = "exepath";
constexpr size_t kPathBuffer = 260;
constexpr std::string_view kMusicFolder = "Music";
constexpr size_t kLongestPlayPath = 388;
constexpr core::FourCc kSystemOptions = "SOPT"_cc;
constexpr core::FourCc kMusicFolderColumn = "OMUP"_cc;
constexpr core::FourCc kMusicSubfoldersColumn = "OMSD"_cc;
constexpr int32_t kKeyboardDevice = 0;
constexpr int32_t kSkipBackBit = 81;
constexpr int32_t kSkipOnBit = 82;

struct Player {
    bool started = false;
    MusicMode mode = MusicMode::Off;
    int32_t current = kNoTrack;
    std::vector<std::string> tracks;
    int32_t volume = kHighestVolume;
    int32_t factor = kHighestVolume;
    bool stopped = false;
    bool skipEnabled = false;
    bool backWasDown = false;
    bool onWasDown = false;
    std::optional<core::RandGen> random;
    std::string folder;
};
Player player;

int32_t DrawTrack(int32_t below)
{
    return player.random ? core::RandInt(*player.random, below) : 0;
}

void SetLevel()
{
    // Without a rendered track there is nothing to set; the level is set again when the next one opens.
    (void)audio::MediaPlayerSetVolume(MusicAttenuation(player.volume, player.factor));
}

/// A stream that is not playing has nothing to stop, so a refusal is the state wanted.
void StopStream()
{
    (void)audio::MediaPlayerStop();
}

bool StreamPlayingOrPaused()
{
    return audio::MediaPlayerIsRunning() || audio::MediaPlayerIsPaused();
}

/// Whether a skip key went down on this frame; the previous state is kept for the next.
bool WentDown(std::span<const uint8_t> state, int32_t bit, bool& wasDown)
{
    const bool down = StateButton(state, bit);
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

/// The skip keys' step this frame: -1 for F11, +1 for F12, 0 for neither or both.
int32_t SkipStep()
{
    if (!player.skipEnabled)
        return 0;
    std::vector<uint8_t> state(InputDeviceStateSize());
    if (InputDevicePoll(kKeyboardDevice) != DeviceStatus::Ok ||
        InputDeviceRead(kKeyboardDevice, state) != DeviceStatus::Ok)
        return 0;
    const bool back = WentDown(state, kSkipBackBit, player.backWasDown);
    const bool on = WentDown(state, kSkipOnBit, player.onWasDown);
    return (on ? 1 : 0) - (back ? 1 : 0);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char ending, char c) { return std::tolower(static_cast<unsigned char>(c)) == ending; });
}

}  // namespace

std::string GetInstallDir()
{
    if (SavedCommandLine().find(kExePathSwitch) == std::string::npos) {
        const std::optional<platform::RegistryValue> value = platform::RegistryRead(kInstallKey, kInstallValue);
        if (value.has_value()) {
            const std::string* text = std::get_if<std::string>(&*value);
            return text == nullptr ? std::string() : text->substr(0, kPathBuffer - 1);
        }
    }
    return GetExeDir().substr(0, kPathBuffer - 1);
}

std::string GetExeDir()
{
    std::string folder = platform::ExecutableDir();
    if (folder.empty())
        return ".\\";
    std::ranges::replace(folder, '/', '\\');
    EnsureTrailingBackslash(folder, kPathBuffer);
    return folder;
}

std::string AppendBounded(std::string_view text, std::string_view addition, size_t size)
{
    std::string joined(text);
    if (size == 0 || joined.size() + 1 >= size)
        return joined.substr(0, size == 0 ? 0 : size - 1);
    joined.append(addition.substr(0, size - 1 - joined.size()));
    return joined;
}

void EnsureTrailingBackslash(std::string& path, size_t size)
{
    if (!path.ends_with('\\') && path.size() + 2 <= size)
        path += '\\';
}

void CustomMusicStart()
{
    if (!audio::SndIsReady() || player.started)
        return;
    player = Player{};
    player.random.emplace(static_cast<uint32_t>(platform::Milliseconds()));
    player.started = true;
    // An empty folder is an empty playlist: the player runs and plays nothing until tracks are added.
    (void)CustomMusicBuildPlaylist();
}

void CustomMusicStop()
{
    if (!player.started)
        return;
    StopStream();
    // The player's graph holds the decoded track and its own sound device; neither outlives the player.
    audio::MediaPlayerClose();
    player = Player{};
}

bool CustomMusicBuildPlaylist()
{
    if (!player.started)
        return false;
    player.tracks.clear();
    std::string folder;
    // A setting that can't be read names no folder, and the one beside the game is taken.
    if (franchise::SettingsReadText(kSystemOptions, kMusicFolderColumn, folder) != franchise::DbResult::Ok)
        folder.clear();
    if (folder.empty()) {
        std::string root = GetInstallDir();
        EnsureTrailingBackslash(root, kPathBuffer);
        const std::string standard = AppendBounded(root, kMusicFolder, kPathBuffer);
        // The folder is read back as the setting keeps it; one that can't be kept is still played from.
        const franchise::DbResult stored = franchise::SettingsWriteText(kSystemOptions, kMusicFolderColumn, standard);
        if (stored != franchise::DbResult::Ok)
            LogNote(Joined({"the music folder could not be kept in the settings: ", tdb::ToString(stored)}));
        if (stored != franchise::DbResult::Ok ||
            franchise::SettingsReadText(kSystemOptions, kMusicFolderColumn, folder) != franchise::DbResult::Ok ||
            folder.empty())
            folder = standard;
    }
    player.folder = folder;
    const bool recursive = franchise::SettingsReadInt(kSystemOptions, kMusicSubfoldersColumn) != 0;
    const std::optional<std::filesystem::path> found = platform::FindForReading(folder);
    if (found)
        player.tracks = FindTracks(*found, recursive);
    return !player.tracks.empty();
}

void CustomMusicSetMode(MusicMode mode)
{
    if (!player.started || mode == player.mode)
        return;
    player.mode = mode;
    if (mode == MusicMode::Off) {
        player.skipEnabled = false;
        if (!player.stopped)
            StopStream();
        player.stopped = true;
        return;
    }
    if (mode == MusicMode::InOrder || mode == MusicMode::Random)
        player.skipEnabled = true;
}

void CustomMusicNextTrack(int32_t step)
{
    if (player.tracks.empty())
        return;
    player.current =
        NextTrack(player.mode, player.current, step, static_cast<int32_t>(player.tracks.size()), DrawTrack);
}

void CustomMusicPlayCurrent()
{
    StopStream();
    if (player.current == kNoTrack)
        CustomMusicNextTrack(1);
    if (player.current == kNoTrack)
        return;
    std::string path = player.folder;
    EnsureTrailingBackslash(path, kLongestPlayPath);
    path = AppendBounded(path, player.tracks[static_cast<size_t>(player.current)], kLongestPlayPath);
    // A track that cannot be opened plays silence; the next pass moves on once the stream says it stopped.
    const bool opened = audio::MediaFilePlay(path);
    const bool running = opened && audio::MediaPlayerRun();
    SetLevel();
    // A track that opens but cannot run has no sound device to play on: moving on would decode track after track on
    // every frame, so the player holds as if it had stopped the track itself.
    player.stopped = opened && !running;
    if (player.stopped)
        LogNote("the music track could not be played: no sound device");
}

void CustomMusicService(bool windowActive)
{
    if (player.tracks.empty())
        return;
    if (StreamPlayingOrPaused()) {
        // Each is refused in the state it would reach, which is the state the stream is already in.
        if (windowActive)
            (void)audio::MediaPlayerRun();
        else
            (void)audio::MediaPlayerPause();
        audio::MediaPlayerPoll();
    }
    int32_t step = SkipStep();
    if (step == 0) {
        if (StreamPlayingOrPaused() || player.stopped)
            return;
        step = 1;
    }
    CustomMusicNextTrack(step);
    CustomMusicPlayCurrent();
}

void CustomMusicPause()
{
    // A stream that is stopped, finished or not open has nothing to pause.
    (void)audio::MediaPlayerPause();
}

void CustomMusicResume()
{
    if (audio::MediaPlayerIsPaused())
        (void)audio::MediaPlayerRun();
}

void CustomMusicEnableSkip(bool enabled)
{
    player.skipEnabled = enabled;
}

void CustomMusicSetVolume(MusicVolume kind, int32_t value)
{
    if (kind == MusicVolume::Factor)
        player.factor = value;
    else
        player.volume = value;
    SetLevel();
}

bool CustomMusicStarted()
{
    return player.started;
}

int32_t CustomMusicCurrentTrack()
{
    return player.current;
}

size_t CustomMusicTrackCount()
{
    return player.tracks.size();
}

std::string_view GetVersionText()
{
    return kVersion;
}

bool IsPlayableTrack(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (name.size() < kShortestName || (!EndsWithIgnoringCase(name, ".mp3") && !EndsWithIgnoringCase(name, ".qvm")))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 4> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size()))
        return false;
    const uint32_t header = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                            static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    return ((header >> 12) & 0xF) != kBadBitRate && ((header >> 10) & 0x3) != kBadSampleRate;
}

int32_t MusicAttenuation(int32_t volume, int32_t factor)
{
    const int32_t level =
        std::clamp(volume, 0, kHighestVolume) * std::clamp(factor, 0, kHighestVolume) / kHighestVolume;
    return kAttenuation[static_cast<size_t>(level)];
}

std::vector<std::string> FindTracks(const std::filesystem::path& folder, bool recursive)
{
    std::vector<std::string> tracks;
    std::error_code error;
    auto consider = [&](const std::filesystem::directory_entry& entry) {
        if (!entry.is_regular_file(error) || !IsPlayableTrack(entry.path()))
            return;
        std::string relative = std::filesystem::relative(entry.path(), folder, error).string();
        if (!error && relative.size() <= kLongestTrackPath)
            tracks.push_back(std::move(relative));
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            consider(entry);
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            consider(entry);
    }
    std::ranges::sort(tracks);
    return tracks;
}

int32_t NextTrack(MusicMode mode, int32_t current, int32_t step, int32_t count, int32_t (*draw)(int32_t below))
{
    if (count <= 0)
        return current;
    if (mode == MusicMode::InOrder) {
        if (current == kNoTrack)
            return 0;
        return ((current + step) % count + count) % count;
    }
    if (mode != MusicMode::Random)
        return current;
    if (current == kNoTrack)
        return draw(count);
    if (count == 1)
        return current;
    // A generator that keeps giving the current track must not hold the player: after a while the next one is taken.
    for (int32_t tries = 0; tries < kMostRedraws; ++tries) {
        const int32_t next = draw(count);
        if (next != current)
            return next;
    }
    return (current + 1) % count;
}

}  // namespace shell
