// The alphabets of the block codec and its canonical Huffman codes, shared by its encoder and decoder.
//
// Literal/length symbols: 0-255 bytes, 256 the end of a block, 257-284 match lengths 3-227 (284 is 227 itself, with
// no extra bits). Distance symbols 0-29 stand for distances 1-32768. A symbol's extra bits follow its code; every
// field is written most significant bit first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace core::block_codec {

inline constexpr size_t kLiteralLengthSymbols = 285;
inline constexpr size_t kDistanceSymbols = 30;
inline constexpr uint16_t kEndOfBlock = 256;
inline constexpr uint16_t kFirstLengthSymbol = 257;
inline constexpr unsigned kLongestCode = 15;
inline constexpr unsigned kCodeLengthBits = 4;
inline constexpr unsigned kCheckValueBits = 32;
inline constexpr unsigned kShortestMatch = 3;
inline constexpr unsigned kLongestMatch = 227;
inline constexpr uint32_t kWindowSize = 32768;
inline constexpr uint32_t kLongestDistance = kWindowSize;

struct SymbolRange {
    uint16_t base;
    uint8_t extraBits;
};

inline constexpr std::array<SymbolRange, kLiteralLengthSymbols - kFirstLengthSymbol> kLengthSymbols = {{
    {3, 0},  {4, 0},  {5, 0},  {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1}, {13, 1},
    {15, 1}, {17, 1}, {19, 2}, {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3}, {59, 3},
    {67, 4}, {83, 4}, {99, 4}, {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 0},
}};

inline constexpr std::array<SymbolRange, kDistanceSymbols> kDistanceCodes = {{
    {1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},      {9, 2},     {13, 2},
    {17, 3},    {25, 3},    {33, 4},    {49, 4},     {65, 5},     {97, 5},     {129, 6},   {193, 6},
    {257, 7},   {385, 7},   {513, 8},   {769, 8},    {1025, 9},   {1537, 9},   {2049, 10}, {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13},
}};

/// The canonical codes of RFC 1951: shorter codes first, and equal lengths in symbol order. False when the lengths
/// ask for more codes than exist (the code would not be prefix-free); unused lengths give code 0.
[[nodiscard]] bool AssignCanonicalCodes(std::span<const uint8_t> lengths, std::span<uint16_t> codes);

/// Code lengths within kLongestCode for the frequencies: 0 for symbols that don't occur, and at least two symbols
/// coded, so that a code always exists.
void BuildCodeLengths(std::span<const uint32_t> frequencies, std::span<uint8_t> lengths);

}  // namespace core::block_codec
