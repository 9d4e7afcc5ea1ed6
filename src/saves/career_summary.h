// The summary of a career save: the first part of its file, 48 bytes little-endian, which the load screen shows
// without reading the rest. The byte helpers here are the layout rules of every fixed record of a career file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace saves {

/// Part 1 of a career save, little-endian.
struct CareerSummary {
    static constexpr size_t kSize = 48;
    static constexpr size_t kFirstNameLength = 12;
    static constexpr size_t kLastNameLength = 15;

    int32_t skivor = 0;
    int32_t team = 0;
    uint32_t playSeconds = 0;
    std::array<uint16_t, 3> careerTotals{};  ///< wins, losses and ties over his whole career
    std::string firstName;
    std::string lastName;
    uint8_t rankPlace = 0;

    /// `out` holds at least kSize bytes.
    void Write(std::span<std::byte> out) const;
    /// Bytes past the end of a short part read as zero, so a damaged summary shows as an empty one.
    [[nodiscard]] static CareerSummary Read(std::span<const std::byte> in);
};

/// Writes the low `width` bytes of `value` at `at`, lowest first.
void PutLittle(std::span<std::byte> out, size_t at, uint32_t value, size_t width);
/// Reads `width` bytes at `at`, lowest first; bytes past the end count as zero.
[[nodiscard]] uint32_t GetLittle(std::span<const std::byte> in, size_t at, size_t width);
/// Writes `text` into a field of `length` bytes, cut or padded with zeros.
void PutFixedText(std::span<std::byte> out, size_t at, size_t length, const std::string& text);
/// Reads a field of `length` bytes up to its first zero or the end of `in`.
[[nodiscard]] std::string GetFixedText(std::span<const std::byte> in, size_t at, size_t length);

}  // namespace saves
