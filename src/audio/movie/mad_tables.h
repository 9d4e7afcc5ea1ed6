// The fixed tables of the MAD video format, shared by its decoder and by the content compiler's encoder: the zigzag
// scan, the default intra weights, the run and level codes of the coefficients after the first, the small value
// code of motion vectors and brightness offsets, and the chunk layout.
#pragma once

#include <array>
#include <cstdint>

namespace audio {

// The frame chunk, from its start.
inline constexpr uint32_t kMadDurationOffset = 12;  ///< milliseconds a frame, 16.16
inline constexpr uint32_t kMadWidthOffset = 16;
inline constexpr uint32_t kMadHeightOffset = 18;
inline constexpr uint32_t kMadQuantizerOffset = 21;  ///< signed byte
inline constexpr uint32_t kMadBitsOffset = 24;
inline constexpr uint32_t kMadDurationOne = 65535;  ///< what one millisecond is in the duration's reading
inline constexpr uint32_t kMadMacroblock = 16;
inline constexpr uint32_t kMadBlock = 8;
inline constexpr uint32_t kMadBlockArea = 64;
inline constexpr uint32_t kMadBlocksPerMacroblock = 6;
/// The largest picture a stream may declare; larger sizes are taken as damage.
inline constexpr uint32_t kMadLargestEdge = 2048;

/// Position in the block (row x 8 + column) of the n-th coefficient read.
inline constexpr std::array<uint8_t, kMadBlockArea> kMadZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

/// The default intra quantizer weights, row by row.
inline constexpr std::array<uint8_t, kMadBlockArea> kMadIntraWeights = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83,
};

/// One run and level code, without its sign bit; the code's bits are the low `length` bits of `code`.
struct MadAcCode {
    uint8_t run;
    uint8_t level;
    uint16_t code;
    uint8_t length;
};

inline constexpr MadAcCode kMadEndOfBlock = {0, 0, 0b10, 2};
inline constexpr MadAcCode kMadEscape = {0, 0, 0b000001, 6};
inline constexpr uint32_t kMadEscapeLevelBits = 10;
inline constexpr uint32_t kMadEscapeRunBits = 6;
inline constexpr int32_t kMadLargestLevel = 511;
inline constexpr uint32_t kMadLongestCode = 16;  ///< the longest code, sign bit left out

inline constexpr std::array<MadAcCode, 111> kMadAcCodes = {{
    {0, 1, 0b11, 2},
    {1, 1, 0b011, 3},
    {0, 2, 0b0100, 4},
    {2, 1, 0b0101, 4},
    {0, 3, 0b00101, 5},
    {3, 1, 0b00111, 5},
    {4, 1, 0b00110, 5},
    {1, 2, 0b000110, 6},
    {5, 1, 0b000111, 6},
    {6, 1, 0b000101, 6},
    {7, 1, 0b000100, 6},
    {0, 4, 0b0000110, 7},
    {2, 2, 0b0000100, 7},
    {8, 1, 0b0000111, 7},
    {9, 1, 0b0000101, 7},
    {0, 5, 0b00100110, 8},
    {0, 6, 0b00100001, 8},
    {1, 3, 0b00100101, 8},
    {3, 2, 0b00100100, 8},
    {10, 1, 0b00100111, 8},
    {11, 1, 0b00100011, 8},
    {12, 1, 0b00100010, 8},
    {13, 1, 0b00100000, 8},
    {0, 7, 0b0000001010, 10},
    {1, 4, 0b0000001100, 10},
    {2, 3, 0b0000001011, 10},
    {4, 2, 0b0000001111, 10},
    {5, 2, 0b0000001001, 10},
    {14, 1, 0b0000001110, 10},
    {15, 1, 0b0000001101, 10},
    {16, 1, 0b0000001000, 10},
    {0, 8, 0b000000011101, 12},
    {0, 9, 0b000000011000, 12},
    {0, 10, 0b000000010011, 12},
    {0, 11, 0b000000010000, 12},
    {1, 5, 0b000000011011, 12},
    {2, 4, 0b000000010100, 12},
    {3, 3, 0b000000011100, 12},
    {4, 3, 0b000000010010, 12},
    {6, 2, 0b000000011110, 12},
    {7, 2, 0b000000010101, 12},
    {8, 2, 0b000000010001, 12},
    {17, 1, 0b000000011111, 12},
    {18, 1, 0b000000011010, 12},
    {19, 1, 0b000000011001, 12},
    {20, 1, 0b000000010111, 12},
    {21, 1, 0b000000010110, 12},
    {0, 12, 0b0000000011010, 13},
    {0, 13, 0b0000000011001, 13},
    {0, 14, 0b0000000011000, 13},
    {0, 15, 0b0000000010111, 13},
    {1, 6, 0b0000000010110, 13},
    {1, 7, 0b0000000010101, 13},
    {2, 5, 0b0000000010100, 13},
    {3, 4, 0b0000000010011, 13},
    {5, 3, 0b0000000010010, 13},
    {9, 2, 0b0000000010001, 13},
    {10, 2, 0b0000000010000, 13},
    {22, 1, 0b0000000011111, 13},
    {23, 1, 0b0000000011110, 13},
    {24, 1, 0b0000000011101, 13},
    {25, 1, 0b0000000011100, 13},
    {26, 1, 0b0000000011011, 13},
    {0, 16, 0b00000000011111, 14},
    {0, 17, 0b00000000011110, 14},
    {0, 18, 0b00000000011101, 14},
    {0, 19, 0b00000000011100, 14},
    {0, 20, 0b00000000011011, 14},
    {0, 21, 0b00000000011010, 14},
    {0, 22, 0b00000000011001, 14},
    {0, 23, 0b00000000011000, 14},
    {0, 24, 0b00000000010111, 14},
    {0, 25, 0b00000000010110, 14},
    {0, 26, 0b00000000010101, 14},
    {0, 27, 0b00000000010100, 14},
    {0, 28, 0b00000000010011, 14},
    {0, 29, 0b00000000010010, 14},
    {0, 30, 0b00000000010001, 14},
    {0, 31, 0b00000000010000, 14},
    {0, 32, 0b000000000011000, 15},
    {0, 33, 0b000000000010111, 15},
    {0, 34, 0b000000000010110, 15},
    {0, 35, 0b000000000010101, 15},
    {0, 36, 0b000000000010100, 15},
    {0, 37, 0b000000000010011, 15},
    {0, 38, 0b000000000010010, 15},
    {0, 39, 0b000000000010001, 15},
    {0, 40, 0b000000000010000, 15},
    {1, 8, 0b000000000011111, 15},
    {1, 9, 0b000000000011110, 15},
    {1, 10, 0b000000000011101, 15},
    {1, 11, 0b000000000011100, 15},
    {1, 12, 0b000000000011011, 15},
    {1, 13, 0b000000000011010, 15},
    {1, 14, 0b000000000011001, 15},
    {1, 15, 0b0000000000010011, 16},
    {1, 16, 0b0000000000010010, 16},
    {1, 17, 0b0000000000010001, 16},
    {1, 18, 0b0000000000010000, 16},
    {6, 3, 0b0000000000010100, 16},
    {11, 2, 0b0000000000011010, 16},
    {12, 2, 0b0000000000011001, 16},
    {13, 2, 0b0000000000011000, 16},
    {14, 2, 0b0000000000010111, 16},
    {15, 2, 0b0000000000010110, 16},
    {16, 2, 0b0000000000010101, 16},
    {27, 1, 0b0000000000011111, 16},
    {28, 1, 0b0000000000011110, 16},
    {29, 1, 0b0000000000011101, 16},
    {30, 1, 0b0000000000011100, 16},
    {31, 1, 0b0000000000011011, 16},
}};

// The small value code: "0" is 0, "10" and 4 bits n is n + 1, "11" and 4 bits n is n - 16.
inline constexpr int32_t kMadSmallLowest = -16;
inline constexpr int32_t kMadSmallHighest = 16;
inline constexpr uint32_t kMadSmallBits = 4;

// The macroblock header of a predicted frame: "1" marks all six blocks predicted; "00" none; eight bits that open
// with "01" mark block k predicted when their bit k (0 to 5) is set.
inline constexpr uint32_t kMadAllPredicted = 0b1;    ///< 1 bit
inline constexpr uint32_t kMadSomePredicted = 0b01;  ///< the first 2 of the kMadBlockFlagBits
inline constexpr uint32_t kMadNonePredicted = 0b00;  ///< 2 bits
inline constexpr uint32_t kMadHeaderPrefixBits = 2;
inline constexpr uint32_t kMadBlockFlagBits = 8;
inline constexpr uint32_t kMadBlockFlags = 0x3F;
inline constexpr uint32_t kMadDcBits = 8;

}  // namespace audio
