#include "shell/app/custom_music.h"

#include <algorithm>
#include <array>
#include <fstream>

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

bool EndsWithIgnoringCase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char ending, char c) { return std::tolower(static_cast<unsigned char>(c)) == ending; });
}

}  // namespace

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
