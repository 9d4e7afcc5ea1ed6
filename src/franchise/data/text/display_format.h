// Money, numbers, times and the words for game values, as the screens and the logs show them.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

/// "$850K", "$1.25M", "$12.3M", "$- 1.25M" for an amount in money units. Digits are cut, never rounded.
[[nodiscard]] std::string FormatMoney(int32_t salaryUnits);
/// The same, always with two decimals.
[[nodiscard]] std::string FormatMoneyFine(int32_t salaryUnits);
[[nodiscard]] std::string FormatDollars(int64_t dollars);
/// For the owner's books, which count in units of their own and reach billions: "$2.500B".
[[nodiscard]] std::string FormatMoneyInUnits(int32_t count, int32_t dollarsPerUnit);

/// 125 gives "12.5".
[[nodiscard]] std::string FormatTenths(int32_t tenths);
/// "1,234,567".
[[nodiscard]] std::string FormatNumberGrouped(int32_t value);
/// 0 gives "1".
[[nodiscard]] std::string FormatDigit(int32_t index);
/// The local time, "1:05:09 PM", and date, "12/31/2005".
[[nodiscard]] std::string FormatClockTime();
[[nodiscard]] std::string FormatTodayDate();
[[nodiscard]] std::string FormatHoursMinutes(int32_t seconds);

/// "J.Smith" in at most 16 characters. A nameless player keeps his position: "QB No".
[[nodiscard]] std::string FormatShortName(std::string_view firstName, std::string_view lastName);
/// "OFFENSIVE COORDINATOR"; empty for no post.
[[nodiscard]] std::string_view GetSkivorTitle(StaffPost post);

struct StadiumCondition {
    int32_t rating = 0;
    std::string_view word;
};

[[nodiscard]] StadiumCondition GetStadiumCondition(int32_t stadium);

enum class KickoffKind { Ordinary, AfterSafety };
/// 0 is the kick-off, 1 to 5 the downs and 6 the extra point; empty for any other.
[[nodiscard]] std::string_view FormatKickOrDown(int32_t kind, KickoffKind kickoff = KickoffKind::Ordinary);
/// `y` is in yards from midfield, negative in the half of the team in possession.
[[nodiscard]] std::string FormatFieldPosition(float y, TeamId inPossession, TeamId defending);

/// Returns the new length.
size_t TrimTrailingChars(std::string& text, char character);

}  // namespace franchise
