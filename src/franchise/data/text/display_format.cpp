/*
 * Turns raw game values into display text. Salary units are first turned into dollars and then
 * share one money formatter with plain dollar amounts, while amounts in other units have a
 * formatter that compares and divides in those units. Titles and words come from fixed tables, and
 * a value past the end of a table gives an empty or blank text. Nothing is kept here between
 * calls.
 */
#include "franchise/data/text/display_format.h"

#include "core/system.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/personnel/contracts/salary_tables.h"

#include <array>
#include <cmath>

namespace franchise {
namespace {

constexpr int64_t kThousand = 1000;
constexpr int64_t kMillion = 1000000;
constexpr int64_t kBillion = 1000000000;
constexpr int64_t kTenMillion = 10 * kMillion;
constexpr int32_t kNoonHour = 12;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;
constexpr size_t kShortNameLength = 16;
constexpr float kMidfieldZone = 0.5F;
constexpr int32_t kMidfieldYardLine = 50;
constexpr int32_t kRatingsPerConditionWord = 10;

// Indexed by the number of the StaffPost, so the order here must follow that enumeration.
constexpr std::array<std::string_view, kStaffPostCount> kSkivorTitles{
    "HEAD SKIVOR",           "OFFENSIVE COORDINATOR", "DEFENSIVE COORDINATOR", "SPECIAL TEAMS COORDINATOR",
    "QUARTERBACK SKIVOR",    "RUNNING BACK SKIVOR",   "WIDE RECEIVER SKIVOR",  "TIGHT END SKIVOR",
    "OFFENSIVE LINE SKIVOR", "DEFENSIVE LINE SKIVOR", "LINEBACKER SKIVOR",     "SECONDARY SKIVOR",
    "GENERAL MANAGER",       "SCOUTING DIRECTOR"};

constexpr std::array<std::string_view, 10> kConditionWords{"Decrepit",  "Broken",          "Very Poor", "Poor",
                                                           "Average",   "Above Average",   "Good",      "Very Good",
                                                           "Excellent", "State of the Art"};

/// The first names that stand for a position on a nameless player, as in "QB No".
constexpr std::string_view kPositionNames[] = {"LB", "OL", "DB", "RB", "DL", "QB", "HB",  "FB",   "WR",  "TE",   "LT",
                                               "LG", "C",  "RG", "RT", "LE", "RE", "DT",  "LOLB", "MLB", "ROLB", "CB",
                                               "FS", "SS", "K",  "P",  "KR", "PR", "KOS", "LS",   "3DB"};

constexpr std::string_view kKickOrDown[] = {"Kickoff", "1st", "2nd", "3rd", "4th", "5th", "Extra Point"};

enum class Decimals { Fine, ByScale };

/// Digits are cut, never rounded.
std::string MoneyText(int64_t value, Decimals decimals)
{
    const bool negative = value < 0;
    const int64_t amount = negative ? -value : value;
    const std::string_view sign = negative ? "$- " : "$";
    if (amount >= kMillion) {
        const int64_t millions = amount / kMillion;
        const int64_t rest = amount % kMillion;
        // One decimal is only for positive amounts from ten million up: 12,345,678 gives "$12.3M"
        // by scale but "$12.34M" when fine. Negative millions keep two decimals in both.
        if (!negative && decimals == Decimals::ByScale && amount >= kTenMillion)
            return FormatText("%s%d.%01dM", sign, millions, rest / (kMillion / 10));
        return FormatText("%s%d.%02dM", sign, millions, rest / (kMillion / 100));
    }
    if (amount == 0)
        return "$0K";
    return FormatText("%s%dK", sign, amount / kThousand);
}

int64_t MoneyOf(int32_t salaryUnits)
{
    // Asks what one unit is worth and multiplies in 64 bits, as the product may not fit in 32. If
    // that fails, the amount counts as 0 and shows as "$0K".
    int32_t unit = 0;
    if (franchise::SalaryToMoney(1, unit) != DbResult::Ok)
        return 0;
    return int64_t{salaryUnits} * unit;
}

}  // namespace

std::string FormatMoney(int32_t salaryUnits)
{
    return MoneyText(MoneyOf(salaryUnits), Decimals::ByScale);
}

std::string FormatMoneyFine(int32_t salaryUnits)
{
    return MoneyText(MoneyOf(salaryUnits), Decimals::Fine);
}

std::string FormatDollars(int64_t dollars)
{
    return MoneyText(dollars, Decimals::Fine);
}

std::string FormatMoneyInUnits(int32_t count, int32_t dollarsPerUnit)
{
    const int64_t unit = dollarsPerUnit;
    // The limits are held in units. At 10,000 dollars a unit, a million is 100 units and a billion
    // 100,000, so 85 gives "$850K", 1,234 gives "$12.34M" and 250,000 gives "$2.500B".
    const int64_t perMillion = unit > 0 ? kMillion / unit : 0;
    const int64_t perBillion = unit > 0 ? kBillion / unit : 0;
    const bool negative = count < 0;
    const int64_t n = negative ? -int64_t{count} : count;
    const std::string_view sign = negative ? "$- " : "$";
    // perMillion is 0 when the unit is not positive or is worth more than a million; leaving here
    // keeps the code below from dividing by zero.
    if (n == 0 || perMillion == 0)
        return "$0K";
    if (n < perMillion)
        return FormatText("%s%dK", sign, n * (unit / kThousand));
    if (n < perBillion)
        return FormatText("%s%d.%02dM", sign, n / perMillion, (n % perMillion) * (unit / (kMillion / 100)));
    return FormatText("%s%d.%03dB", sign, n / perBillion, (n % perBillion) / perMillion);
}

std::string FormatTenths(int32_t tenths)
{
    const int64_t value = tenths;
    // The sign is written separately because a whole part of 0 cannot carry it: -5 gives "-0.5".
    if (value < 0)
        return FormatText("-%d.%d", -value / 10, -value % 10);
    return FormatText("%d.%d", value / 10, value % 10);
}

std::string FormatNumberGrouped(int32_t value)
{
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -int64_t{value} : int64_t{value});
    // Commas go in from the right, so the places still to come do not shift: 1234567 becomes
    // 1234,567 and then 1,234,567. The minus sign is added last, so it is not counted as a digit.
    for (int64_t at = static_cast<int64_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return negative ? "-" + digits : digits;
}

std::string FormatDigit(int32_t index)
{
    return std::string(1, static_cast<char>('1' + index));
}

std::string FormatClockTime()
{
    const core::SysTimeT now = core::SysLocalTime();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int32_t hour = now.hour % kNoonHour == 0 ? kNoonHour : now.hour % kNoonHour;
    return FormatText("%d:%02d:%02d %s", hour, now.minute, now.second, now.hour < kNoonHour ? "AM" : "PM");
}

std::string FormatTodayDate()
{
    const core::SysTimeT now = core::SysLocalTime();
    return FormatText("%02d/%02d/%04d", now.month, now.day, now.year);
}

std::string FormatHoursMinutes(int32_t seconds)
{
    // Left-over seconds are dropped, and the last 60 serves as the minutes in an hour: 3,725 gives
    // "1:02".
    return FormatText("%d:%02d", seconds / kSecondsPerHour, seconds / kSecondsPerMinute % kSecondsPerMinute);
}

std::string FormatShortName(std::string_view firstName, std::string_view lastName)
{
    // Both tests must hold: a player called No whose first name is not a position still gets the
    // initial form.
    const bool nameless = lastName == "No" || lastName == "NO";
    const bool position = std::ranges::find(kPositionNames, firstName) != std::end(kPositionNames);
    std::string name = nameless && position ? std::string(firstName) + " " + std::string(lastName)
                                            : InitialAndName(firstName, lastName);
    name.resize(std::min(name.size(), kShortNameLength));
    return name;
}

std::string_view GetSkivorTitle(StaffPost post)
{
    const auto index = static_cast<size_t>(post);
    return index < kSkivorTitles.size() ? kSkivorTitles[index] : std::string_view();
}

StadiumCondition GetStadiumCondition(int32_t stadium)
{
    const int32_t rating = DbValueOr(0, "select SRAT from STAD where SGID = ?"_q, stadium);
    // Taking off 1 keeps each full ten in the lower group: 1 to 10 give the first word, 91 to 100
    // the last, and more than 100 a blank. The fallback rating of 0 gets the first word too.
    const int32_t group = rating <= 0 ? 0 : (rating - 1) / kRatingsPerConditionWord;
    const std::string_view word = group < static_cast<int32_t>(kConditionWords.size()) ? kConditionWords[group] : " ";
    return {rating, word};
}

std::string_view FormatKickOrDown(int32_t kind, KickoffKind kickoff)
{
    if (kind == 0 && kickoff == KickoffKind::AfterSafety)
        return "Safety Punt";
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kKickOrDown)))
        return {};
    return kKickOrDown[kind];
}

std::string FormatFieldPosition(float y, TeamId inPossession, TeamId defending)
{
    if (std::fabs(y) <= kMidfieldZone)
        return "MIDFIELD";
    const bool ownHalf = y < 0;
    // Yards count from the nearer goal line: a y of -30 is the 20 of the side in possession, and
    // 30 is the 20 of the defenders. Less than half a yard from the goal line this rounds to 0,
    // which shows as "IN".
    const auto line = static_cast<int32_t>(std::lround(ownHalf ? y + kMidfieldYardLine : kMidfieldYardLine - y));
    const std::string side = CopyTeamAbbrev(ownHalf ? inPossession : defending);
    if (line <= 0)
        return FormatText("%s IN", side);
    return FormatText("%s %i", side, line);
}

size_t TrimTrailingChars(std::string& text, char character)
{
    // The test for empty comes first because back() may not be called on an empty string, which is
    // what a text made up only of this character becomes.
    while (!text.empty() && text.back() == character)
        text.pop_back();
    return text.size();
}

}  // namespace franchise
