/*
 * Turns questions and bookings about a team's owner into short reads and updates of the franchise
 * tables. All state lives in the database, so nothing is kept here between calls, and functions
 * that depend on the present week look it up in SEAI. The trust questions share one lookup through
 * the team's owner and compare the result with fixed limits. The renewal offer instead reads trust
 * and funding from OWNR and uses them to pick a percentage range from a table.
 */
#include "franchise/staff/owner/owner_tasks.h"

#include "core/real24.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_week.h"

#include <algorithm>
#include <array>

namespace franchise {
namespace {

constexpr int32_t kLowestRating = 1;
constexpr int32_t kHighestRating = 99;
constexpr float kRecordScale = 200.0F;
constexpr float kThird = 0.33333334F;
constexpr int32_t kLatestAttendanceWeek = 20;
constexpr int32_t kHighTrust = 65;
constexpr int32_t kLowTrust = 32;
constexpr int32_t kExtensionTrust = 80;
constexpr int32_t kShortestExtensionTalk = 1;
constexpr int32_t kLongestExtensionTalk = 3;
constexpr int32_t kPercent = 100;

/// An inclusive range of per cent of the present salary.
struct RenewalRange {
    int32_t lowest;
    int32_t highest;
};

/// The owner offers more the more he trusts his skivor (rows, from the lowest trust up) and the more generous he is
/// (columns, OWNF 0..4; a sixth column offers nothing).
constexpr size_t kFundingClasses = 6;
constexpr std::array<std::array<RenewalRange, kFundingClasses>, 4> kRenewalRanges = {{
    {{{95, 97}, {96, 98}, {97, 98}, {97, 99}, {98, 99}, {0, 0}}},
    {{{100, 100}, {101, 101}, {101, 103}, {102, 104}, {103, 106}, {0, 0}}},
    {{{101, 104}, {103, 106}, {106, 109}, {110, 113}, {112, 117}, {0, 0}}},
    {{{110, 113}, {112, 117}, {115, 120}, {117, 122}, {120, 125}, {0, 0}}},
}};

/// The row of the table: the lowest trust of each band above the first.
constexpr std::array<int32_t, 3> kTrustBands = {51, 76, 99};

// Counts the thresholds that the trust reaches, which gives the row directly because they rise:
// trust 50 reaches none and takes row 0, trust 80 reaches 51 and 76 and takes row 2.
size_t RenewalBand(int32_t trust)
{
    return static_cast<size_t>(std::ranges::count_if(kTrustBands, [&](int32_t lowest) { return trust >= lowest; }));
}

// The play-off test relies on the WeekType values from WildCard to Championship lying next to each
// other.
bool IsGameWeek(int32_t type)
{
    return type == static_cast<int32_t>(WeekType::Regular) ||
           (type >= static_cast<int32_t>(WeekType::WildCard) && type <= static_cast<int32_t>(WeekType::Championship));
}

int32_t TrustOf(TeamId team)
{
    return FranOwnerTrust(FranOwnerOfTeam(team));
}

}  // namespace

int32_t OwnerRecordRating(int32_t wins, int32_t losses, int32_t ties, int32_t teamRating)
{
    const int32_t games = wins + losses + ties;
    if (games <= 0)
        return kLowestRating;
    using core::Real24;
    // A tie counts as half a win, so the record runs from 0 to 200 and weighs up to twice as much
    // as a team rating of 100. With 10 wins, 6 losses and a team rating of 80 the record is 125,
    // and a third of 205 is cut to 68.
    const Real24 record = Real24(kRecordScale) * (Real24(wins) + Real24(ties) * Real24(0.5F)) / Real24(games);
    const int32_t rating = ((Real24(teamRating) + record) * Real24(kThird)).Truncate();
    return std::clamp(rating, kLowestRating, kHighestRating);
}

DbResult OwnerPromotionSet(TeamId team, int32_t promotion, int32_t week)
{
    return DbExec("update TEAM set OWFI = ?, OWFW = ? where TGID = ?"_q, promotion, week, team);
}

DbResult OwnerGameAttendanceReset(TeamId home, TeamId away)
{
    int32_t week = 0;
    int32_t type = static_cast<int32_t>(WeekType::Unknown);
    // A failed read falls back to Unknown, which is no game week, so nothing is cleared and the
    // caller still gets Ok.
    if (DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type) != DbResult::Ok)
        type = static_cast<int32_t>(WeekType::Unknown);
    return IsGameWeek(type) ? OwnerWeekAttendanceClear(week, home, away) : DbResult::Ok;
}

DbResult OwnerWeekAttendanceClear(int32_t week, TeamId home, TeamId away)
{
    // A team without a row for the week has nothing to forget, so that is no error.
    for (const TeamId team : {home, away})
        DB_TRY(AllowNoRow(DbExec("update OTIW set OWFA = 0 where TGID = ? and SEWN = ?"_q, team, week)));
    return DbResult::Ok;
}

DbResult OwnerRecentAttendances(std::span<int32_t> attendances, TeamId team)
{
    std::ranges::fill(attendances, 0);
    int32_t week = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    size_t found = 0;
    // Walks back one week at a time until the span is full or week 0 has been read. Weeks with no
    // row or an attendance of 0, such as away games, are skipped without leaving a gap, so the
    // entries are not tied to consecutive weeks.
    for (int32_t w = std::min(week, kLatestAttendanceWeek); w >= 0 && found < attendances.size(); --w) {
        int32_t attendance = 0;
        DB_TRY(AllowNoRow(DbExec("select OWFA into ? from OTIW where TGID = ? and SEWN = ?"_q, &attendance, team, w)));
        if (attendance != 0)
            attendances[found++] = attendance;
    }
    return DbResult::Ok;
}

DbResult OwnerStaffCostAdd(TeamId team, int32_t amount)
{
    int64_t paidOff = 0;
    DB_TRY(DbExec("select OWEC into ? from OWTI where TGID = ?"_q, &paidOff, team));
    // The sum is made in 64 bits before it is limited. With 2000 booked, adding 100 stores 2047,
    // and a negative amount cannot take the total below 0.
    const int64_t total = std::clamp<int64_t>(paidOff + amount, 0, kMostStaffPaidOff);
    return DbExec("update OWTI set OWEC = ? where TGID = ?"_q, total, team);
}

bool TeamHasNoTrainer(TeamId team)
{
    int32_t count = 0;
    // A failed count answers false, so a trainer is reported missing only when the table was
    // really read.
    if (DbExec("select count(*) into ? from OWTS where TGID = ?"_q, &count, team) != DbResult::Ok)
        return false;
    return count == 0;
}

bool OwnerTrustHigh(TeamId team)
{
    return TrustOf(team) >= kHighTrust;
}

bool OwnerTrustLow(TeamId team)
{
    return TrustOf(team) <= kLowTrust;
}

bool OwnerPromotionGate(TeamId team)
{
    int32_t week = 0;
    if (DbExec("select SEWN into ? from SEAI"_q, &week) != DbResult::Ok)
        return false;
    // The game's status is looked up, but no state of it keeps a promotion back.
    GameStatus status = GameStatus::Scheduled;
    (void)AllowNoRow(
        DbExec("select GSTA into ? from SCHD where SEWN = ? and (GHTG = ? or GATG = ?)"_q, &status, week, team, team));
    return false;
}

bool OwnerTrustBothHigh(TeamId, SkivorId)
{
    return false;
}

// The trust looked at is that of the user's team, whichever skivor is passed. It must be above 80,
// so exactly 80 is refused. A skivor that cannot be read counts as having 0 seasons left and is
// refused too.
bool ExtensionTalkAllowed(SkivorId skivor, ExtensionAsked asked)
{
    if (asked != ExtensionAsked::Yes || TrustOf(FranUserTeamId()) <= kExtensionTrust)
        return false;
    const int32_t seasonsLeft = DbValueOr(0, "select CCYL from SKVR where CCID = ?"_q, skivor);
    return seasonsLeft >= kShortestExtensionTalk && seasonsLeft <= kLongestExtensionTalk;
}

DbResult SkivorRenewalSalary(TeamId team, SkivorId skivor, int32_t& salary)
{
    salary = 0;
    int32_t present = 0;
    DB_TRY(DbExec("select CSAL into ? from SKVR where CCID = ?"_q, &present, skivor));
    int32_t trust = 0;
    int32_t funding = 0;
    DB_TRY(DbExec("select TRUS into ?, OWNF into ? from OWNR where TGID = ?"_q, &trust, &funding, team));
    // A funding class beyond the table's is read as its last column, which offers nothing.
    const auto column = static_cast<size_t>(std::clamp<int32_t>(funding, 0, kFundingClasses - 1));
    const RenewalRange range = kRenewalRanges[RenewalBand(trust)][column];
    // FranRandom leaves out its upper bound, hence the + 1. Trust 80 with funding 2 gives 106 to
    // 109 per cent; a draw of 107 on a salary of 500 offers 535. The last column can only draw 0,
    // so its offer is 0.
    salary = FranRandom(range.lowest, range.highest + 1) * present / kPercent;
    return DbResult::Ok;
}

}  // namespace franchise
