// What the owners' business shares: its constants, the price index, the units of its books and the owners' rows.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <functional>

namespace franchise {

using StadiumId = int32_t;  ///< SGID
using CityId = int32_t;     ///< CYID

inline constexpr StadiumId kNoStadium = 127;
inline constexpr CityId kNoCity = 255;
inline constexpr int32_t kNoStadiumDeal = 127;  ///< SSID

/// OTRS.TSRL.
enum class SeasonResult : int32_t { Champion, LostFinal, Playoffs, Missed, None = 255 };

/// The open and close hooks, in the order in which they run.
DbResult OwnerTablesOpen();
void OwnerTablesClose();
DbResult OwnerFanTablesOpenHook();
void OwnerFanTablesCloseHook();
DbResult StadiumDeclineLoad();
void StadiumDeclineClear();

/// OWFM and OTFI into memory; the open hook runs both.
DbResult OwnerFanTablesLoad();
DbResult FanBonusTableLoad();
DbResult OwnerAttendanceFloorLoad();

/// An amount of base money in today's; 0 when the price index cannot be read.
[[nodiscard]] int32_t OwnerMoneyIndexed(int32_t amount);
/// Today's money in base money; 0 when the price index cannot be read.
[[nodiscard]] int32_t OwnerMoneyUnindexed(int32_t amount);
/// Raises the price index by that season's rise of salaries (SAYR.SLIP), and keeps the rise in OWLI.
DbResult OwnerPriceIndexAdvance(int32_t season);

/// Dollars in one unit of the books, as the open hook read them; 0 while no franchise is open.
[[nodiscard]] int32_t OwnerIncomeUnit();
[[nodiscard]] int32_t OwnerExpenseUnit();
[[nodiscard]] int64_t IncomeUnitsToMoney(int64_t units);
[[nodiscard]] int64_t ExpenseUnitsToMoney(int64_t units);
/// 0 while the unit is not known.
[[nodiscard]] int64_t MoneyToIncomeUnits(int64_t money);
[[nodiscard]] int64_t MoneyToExpenseUnits(int64_t money);

/// Advertising kinds (OWAT) and the consecutive weeks that the effect table distinguishes (OCGM).
inline constexpr size_t kAdKinds = 4;
inline constexpr size_t kAdWeekCounts = 20;
/// Points of attendance per step of spending of a kind that has run that many weeks in a row; a longer run counts
/// as the longest in the table.
[[nodiscard]] float AdEffectPerStep(int32_t kind, int32_t weeks);

/// OWFT: what excites the fans.
enum class FanBonusKind : int32_t { NewHeadSkivor, NewHome, FirstPick, EarlyPick };
[[nodiscard]] int32_t OwnerFanBonus(FanBonusKind kind);
/// OTFI.OFAM: the lowest attendance of a home game, in percent.
[[nodiscard]] int32_t OwnerAttendanceFloor();
/// OSIN.SRDY: the rating points that a stadium loses in a season.
[[nodiscard]] int32_t StadiumDecline();

/// Where the custom logos begin, and the offsets of a team's crowd and midfield art from its logo. All 0 unless the
/// shell registers them.
struct IdentityLogoBase {
    int32_t base = 0;
    int32_t crowdOffset = 0;
    int32_t midfieldOffset = 0;
};
void IdentityLogoBaseSet(const IdentityLogoBase& logos);
[[nodiscard]] const IdentityLogoBase& IdentityLogos();

/// The steps of the owners' year that are announced as they begin.
enum class OwnerEvent : int32_t {
    CityCourting = 0,
    StaffHistory = 1,
    StaffHistoryDone = 2,
    StaffContracts = 5,
    StaffContractsDone = 6,
    TrainerContracts = 7,
    StaffPool = 8,
    FanSupportAverages = 9,
    AttendanceAverages = 10,
    Relocations = 11,
    NewStadiums = 12,
    DealsCountDown = 13,
    DealOffers = 14,
    ComputerDeals = 15,
    ProjectFlags = 16,
    StadiumAgeing = 17,
    ComputerUpgrades = 18,
    PriceIndex = 19,
    PriceBands = 20,
    SeasonRecords = 21,
    DealBonus = 22,
    AdRates = 23,
    ComputerPrices = 24,
};

using OwnerEventHook = std::function<void(OwnerEvent event, int32_t value, TeamId, StadiumId, CityId)>;
void OwnerEventHookSet(OwnerEventHook hook);
void OwnerEventHookClear();
/// Announces a step that concerns no team, stadium or city in particular.
void OwnerEventNotify(OwnerEvent event);

/// Gives every league team of a new franchise its owner.
DbResult OwnersInitAll();
/// False for a team without an owner.
DbResult OwnerIsUser(TeamId team, bool& isUser);
/// The owner minds no losses before the season after next `years`.
DbResult OwnerGraceYearSet(TeamId team, int32_t years);
/// Writes the field of his team's owner, if he is the head skivor of a league team.
DbResult OwnerHeadSkivorFlagMirror(SkivorId skivor, FourCc field, int32_t value);
/// In percent.
[[nodiscard]] int32_t OwnerVisitChance(TeamId team);
/// The points of fan support that a kind of news about the team brings: a new head skivor, a new home, the first
/// pick of the draft (per rookie), the next four picks (per rookie); 0 for another kind or a failed read.
[[nodiscard]] int32_t FanSupportBonus(FanBonusKind kind, TeamId team);
/// Other bonus income of the year, up to what the books hold.
DbResult OwnerBonusIncomeAdd(TeamId team, int32_t amount);

/// Skivors counted by post (COPS): on league teams, in the free pool and elsewhere (others count toward the total
/// only when asked).
struct SkivorCounts {
    static constexpr size_t kPosts = 14;
    std::array<int32_t, kPosts> all{};
    std::array<int32_t, kPosts> league{};
    std::array<int32_t, kPosts> free{};
    std::array<int32_t, kPosts> other{};
    int32_t leagueTotal = 0;
    int32_t freeTotal = 0;
    int32_t otherTotal = 0;
    int32_t total = 0;
};
enum class CountOthers { No, Yes };
DbResult SkivorCensus(SkivorCounts& counts, CountOthers others);
/// The season-best tables start afresh, when the option to keep box scores is on.
DbResult SeasonBestRecordsIfOption();

/// OMIN: the meeting that the owner has asked for.
struct OwnerMeeting {
    static constexpr int32_t kFirstKind = 9;

    int32_t kind = kFirstKind;
    int32_t goal = 0;    ///< OMGC
    int32_t salary = 0;  ///< OMSO
    int32_t length = 0;  ///< OMCL
};

DbResult OwnerMeetingWrite(const OwnerMeeting& meeting);
DbResult OwnerMeetingRead(OwnerMeeting& meeting);

/// Whether the owner trusts his head skivor at least 65.
[[nodiscard]] bool OwnerTrustHigh(TeamId team);
/// Whether the user's owner would talk about extending that skivor's contract, when he is asked to: he must trust the
/// user above 80, and the contract must have one to three seasons left.
enum class ExtensionAsked { No, Yes };
[[nodiscard]] bool ExtensionTalkAllowed(SkivorId skivor, ExtensionAsked asked);
/// The salary that the owner offers on renewal, by his trust and his purse.
DbResult SkivorRenewalSalary(TeamId team, SkivorId skivor, int32_t& salary);

}  // namespace franchise
