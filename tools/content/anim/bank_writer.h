// Writes animation banks and the figure skeleton in the layouts the game reads (docs/FORMATS.md): key frames of raw
// rotations, event scripts, an animation table whose rows name their entries, and the skeleton image with its bone
// records, rest angles, bone table and hierarchy. Every offset counts from the image's first byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

/// One key frame: the root in 4096ths of a yard, the heading and three 16-bit angles per bone.
struct KeyFrameDesc {
    int16_t heading = 0;
    int32_t x = 0;  ///< 18 bits with the sign
    int16_t height = 0;
    int32_t z = 0;
    std::vector<int16_t> rotations;
};

struct ScriptDesc {
    uint8_t periodSixteenths = 16;
    uint8_t trackFlags = 0;
    std::vector<uint16_t> words;  ///< ending in an end or restart word
};

/// How the layers go from this animation to another (the fields of a stored transition row and its record).
struct TransitionDesc {
    int16_t toBank = 0;  ///< a bank number with bit 15 to match a destination track, else any value without it
    int16_t toEntry = 0;
    int16_t fromEntry = -1;
    uint16_t firstWord = 0;
    uint16_t lastWord = 0xFFFF;
    uint16_t kind = 0;
    uint16_t frames = 0;
    float mix = 0;
    uint16_t bankNumber = 0;
    uint16_t entry = 0;
};

struct RowDesc {
    uint16_t animId = 0;
    std::vector<uint16_t> entries;  ///< the scripts that play the animation
    std::vector<TransitionDesc> transitions;
    std::vector<std::vector<std::byte>> entryData;  ///< per entry, the source's data (none when empty or missing)
};

struct BankDesc {
    uint16_t setKey = 0;
    uint16_t bankNumber = 0;
    std::vector<KeyFrameDesc> keyFrames;
    std::vector<ScriptDesc> scripts;
    std::vector<RowDesc> rows;
};

[[nodiscard]] std::vector<std::byte> WriteKeyFrame(const KeyFrameDesc& frame);
[[nodiscard]] std::vector<std::byte> WriteBankImage(const BankDesc& bank);
/// The shared figure skeleton, from its table.
[[nodiscard]] std::vector<std::byte> WriteFigureSkeleton();

}  // namespace content
