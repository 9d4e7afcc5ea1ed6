// The game's music, "bgm.dat", made by a small generator of our own from content/music/tracks.toml: each track is a
// style (its tempo, its voices and its chord progressions), a key, a length in bars and a seed, played by a few
// synthesised voices (a bass, a pad, an arpeggio or a lead, drums) and stored as a stream item of the audio library:
// a header chunk, data chunks of the library's 4-bit ADPCM, and an end chunk. One seed gives one track, byte for byte.
#pragma once

#include "content/common/job.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

/// The styles of the tracks; each is a row of the generator's table.
enum class MusicStyle : uint8_t { Stadium, Menus, Alternate, Variant, DraftCalm, DraftBright, Fanfare };

struct MusicTrack {
    uint32_t item = 0;
    std::string name;
    MusicStyle style = MusicStyle::Menus;
    int32_t root = 50;  ///< the key's root as a note number (60 is middle C)
    uint32_t bars = 8;
    uint32_t seed = 1;
};

inline constexpr uint32_t kMusicRate = 22050;

/// The track's mono samples at kMusicRate, in 16-bit units.
[[nodiscard]] std::vector<float> RenderMusicTrack(const MusicTrack& track);
/// Samples as a stream item: "SCHl", then "SCDl" chunks of ADPCM blocks, then "SCEl".
[[nodiscard]] std::vector<std::byte> MusicStreamItem(const std::vector<float>& samples, uint32_t rate);
/// The 15-byte block that decodes closest to 28 samples after the two previous decoded samples, which it updates.
[[nodiscard]] std::vector<uint8_t> EncodeAdpcmBlock(const float* samples, float& previous1, float& previous2);

/// Reads the tracks of a recipe; faults name the file and the track.
[[nodiscard]] std::vector<MusicTrack> ReadMusicTracks(const std::filesystem::path& recipe);
void CompileMusic(const Job& job);

}  // namespace content
