/*
 * Converts a career summary to and from its fixed byte layout through four small field helpers.
 * Write and Read use the same offsets and widths, so a change to one must be matched in the other.
 * The two writing helpers do not check the span's size and rely on the caller for room, while the
 * reading ones stop at its end.
 */
#include "saves/career_summary.h"

#include <algorithm>

namespace saves {
namespace {

// The summary's layout.
constexpr size_t kSkivorAt = 0;
constexpr size_t kTeamAt = 4;
constexpr size_t kPlayTimeAt = 8;
// Three two-byte totals end at 18, where the first name starts; its 12 bytes lead to 30, and the
// last name's 15 to 45.
constexpr size_t kTotalsAt = 12;
constexpr size_t kFirstNameAt = 18;
constexpr size_t kLastNameAt = 30;
constexpr size_t kRankPlaceAt = 45;
constexpr int kBitsPerByte = 8;

}  // namespace

void PutLittle(std::span<std::byte> out, size_t at, uint32_t value, size_t width)
{
    // The width must not exceed four, as a shift by 32 bits is undefined. 0x1234 at width 2 is
    // stored as 34 12.
    for (size_t i = 0; i < width; ++i)
        out[at + i] = static_cast<std::byte>(value >> (kBitsPerByte * i));
}

uint32_t GetLittle(std::span<const std::byte> in, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width && at + i < in.size(); ++i)
        value |= std::to_integer<uint32_t>(in[at + i]) << (kBitsPerByte * i);
    return value;
}

void PutFixedText(std::span<std::byte> out, size_t at, size_t length, const std::string& text)
{
    // A text that fills the field gets no closing zero, so a reader has to stop at the field's
    // length as well.
    for (size_t i = 0; i < length; ++i)
        out[at + i] = i < text.size() ? static_cast<std::byte>(text[i]) : std::byte{0};
}

std::string GetFixedText(std::span<const std::byte> in, size_t at, size_t length)
{
    std::string text;
    // The bounds are tested before the byte is read, so the order of these conditions matters.
    for (size_t i = 0; i < length && at + i < in.size() && in[at + i] != std::byte{0}; ++i)
        text += static_cast<char>(in[at + i]);
    return text;
}

void CareerSummary::Write(std::span<std::byte> out) const
{
    // Clears bytes 46 and 47 too, which no field covers, so equal summaries give equal bytes.
    std::fill_n(out.begin(), kSize, std::byte{0});
    // Negative values survive the unsigned cast: -1 is stored as four FF bytes and Read casts it
    // back to -1.
    PutLittle(out, kSkivorAt, static_cast<uint32_t>(skivor), sizeof(uint32_t));
    PutLittle(out, kTeamAt, static_cast<uint32_t>(team), sizeof(uint32_t));
    PutLittle(out, kPlayTimeAt, playSeconds, sizeof(uint32_t));
    for (size_t i = 0; i < careerTotals.size(); ++i)
        PutLittle(out, kTotalsAt + i * sizeof(uint16_t), careerTotals[i], sizeof(uint16_t));
    PutFixedText(out, kFirstNameAt, kFirstNameLength, firstName);
    PutFixedText(out, kLastNameAt, kLastNameLength, lastName);
    out[kRankPlaceAt] = static_cast<std::byte>(rankPlace);
}

CareerSummary CareerSummary::Read(std::span<const std::byte> in)
{
    CareerSummary summary;
    summary.skivor = static_cast<int32_t>(GetLittle(in, kSkivorAt, sizeof(uint32_t)));
    summary.team = static_cast<int32_t>(GetLittle(in, kTeamAt, sizeof(uint32_t)));
    summary.playSeconds = GetLittle(in, kPlayTimeAt, sizeof(uint32_t));
    for (size_t i = 0; i < summary.careerTotals.size(); ++i)
        summary.careerTotals[i] =
            static_cast<uint16_t>(GetLittle(in, kTotalsAt + i * sizeof(uint16_t), sizeof(uint16_t)));
    summary.firstName = GetFixedText(in, kFirstNameAt, kFirstNameLength);
    summary.lastName = GetFixedText(in, kLastNameAt, kLastNameLength);
    summary.rankPlace = static_cast<uint8_t>(GetLittle(in, kRankPlaceAt, sizeof(uint8_t)));
    return summary;
}

}  // namespace saves
