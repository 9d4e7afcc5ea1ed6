// The user's head skivor judged in seventeen 0..100 values: his overall for his own post, the owner's trust, the
// staff's trust, his four traits, his knowledge and his nine position-group ratings. The office screens read the
// card that was last loaded; any of its fourteen rated lines turns into a title, a description and a verdict word
// picked by the value's band.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "franchise/data/rows/skivor_row.h"

namespace ui {

inline constexpr size_t kReportCardValues = 17;
inline constexpr int32_t kReportLines = 14;

struct SkivorReportCard {
    std::array<uint8_t, kReportCardValues> values{};
    [[nodiscard]] uint8_t Overall() const { return values[0]; }
    [[nodiscard]] uint8_t OwnerTrust() const { return values[1]; }
    [[nodiscard]] uint8_t StaffTrust() const { return values[2]; }
};

struct SkivorReportText {
    std::string title;
    std::string description;
    std::string verdict;
    int32_t value = 0;
};

/// Fills the card of the user's skivor from a row over the skivor table, and keeps it as the one the screens read.
void SkivorReportLoad();
/// The card that was last loaded.
[[nodiscard]] const SkivorReportCard& SkivorReportCurrent();
void SkivorReportCardFill(SkivorReportCard& card, const franchise::SkvrRow& row);
/// The average trust of the user's team's staff, the head skivor and the general manager left out; 0 without a
/// league team or staff.
[[nodiscard]] int32_t SkivorReportTeamTrust(const franchise::SkvrRow* row);
/// The texts and value of a rated line of the card; nothing for a line out of range.
[[nodiscard]] std::optional<SkivorReportText> SkivorReportTexts(const SkivorReportCard& card, int32_t line);
/// Title, description and the verdict of the value's band: below 40, 40-59, 60-79, 80-89, 90 and above.
[[nodiscard]] SkivorReportText SkivorRatingBandTexts(const char* title, const char* description,
                                                     const std::array<const char*, 5>& verdicts, uint8_t value);

}  // namespace ui
