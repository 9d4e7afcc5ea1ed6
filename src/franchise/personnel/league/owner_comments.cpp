/*
 * Forms figures for the league and for a team out of the tables, tests numbered conditions against
 * them and stores the ids of the comments drawn in the team's row. The weekly run forms the
 * league's figures once; for each team it then empties the places, forms the team's figures and
 * goes through the categories in shuffled order until the last place is taken. A category's
 * function returns a mask in which bit n stands for its first id plus n, and the lowest id that
 * holds decides which comments are drawn from. The league's figures must come first, because the
 * team's need the week, the season and the cap.
 */
#include "franchise/personnel/league/owner_comments.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/owner_week.h"

#include <algorithm>
#include <bit>

namespace franchise {
namespace {

using core::Real24;

// Places are filled from the first to the last, so a taken OAC5 means that all are taken;
// OwnerCommentsForTeam relies on this order.
constexpr std::array<FourCc, 5> kCommentPlaces{"OAC1"_cc, "OAC2"_cc, "OAC3"_cc, "OAC4"_cc, "OAC5"_cc};
// Also the default of OwnerTeamFigures::lastResult. A season with this result breaks both the
// play-off run and the run of misses.
constexpr int32_t kNoResult = 255;
constexpr int32_t kMissedPlayoffs = 3;
constexpr int32_t kChampion = 0;
constexpr int32_t kDefaultSeatPrices = 127;   ///< OWSP.SGID
constexpr int32_t kDefaultGoodsPrices = 255;  ///< OWCP.CYID
constexpr int32_t kRelocatedTeamType = 5;
/// Attendance is looked for back from this week at the latest.
constexpr int32_t kLastAttendanceWeek = 20;
constexpr int32_t kAttendanceWeeks = 3;
constexpr int32_t kFanTrendWeeks = 3;
constexpr int32_t kFirstTrendWeek = 2;
constexpr int32_t kLastStreakWeek = 15;
constexpr int32_t kPlayedFirst = 2;  ///< GSTA: 2 away win, 3 home win, 4 tie
constexpr int32_t kPlayedLast = 4;

/// The items of each kind of goods whose prices are compared with their base: (first, end) of OTGO.OWGT.
struct GoodsRange {
    int32_t first;
    int32_t end;
    bool seats;
};
// In the order of Goods and of OwnerTeamFigures::priceDifferences, since the same index is used
// for all three. The ends are exclusive: concessions are items 6 to 11, and item 5 belongs to no
// range.
constexpr std::array<GoodsRange, 4> kGoods{{{0, 5, true}, {6, 12, false}, {12, 17, false}, {17, 22, false}}};
enum class Goods : size_t { Tickets, Concessions, Merchandise, Parking };

/// A bit for each condition of a category that holds, from its first.
using Holding = uint32_t;

// The index counts from the category's first id, not from 0 of all ids. The widest categories have
// eight conditions, well within the 32 bits.
constexpr Holding Bit(int32_t index)
{
    return Holding{1} << index;
}

/// Five bands around 0: below -outer, below -inner, within inner, within outer, above it.
constexpr Holding Bands(int32_t value, int32_t inner, int32_t outer)
{
    // With inner 10 and outer 25: -26 gives bit 0, -25 bit 1, -10 to 10 bit 2, 25 bit 3 and 26 bit
    // 4. Both limits belong to the band nearer to 0, and exactly one bit is set.
    if (value < -outer)
        return Bit(0);
    if (value < -inner)
        return Bit(1);
    if (value <= inner)
        return Bit(2);
    return value <= outer ? Bit(3) : Bit(4);
}

// Holds references only, so it must not outlive the two figures; OwnerCommentConditionHolds builds
// one for the length of a single call.
struct Figures {
    const OwnerLeagueFigures& league;
    const OwnerTeamFigures& team;
};

// Holds only in week 0. A team without an earlier season keeps the default result 255 and so is
// never taken for a champion.
Holding Champion(const Figures& f)
{
    return f.league.week == 0 && f.team.lastResult == kChampion ? Bit(0) : 0;
}

// The bands apply to the sum of the differences over all items of the kind, in price units and not
// in percent. Tickets that are 30 above their base in total give bit 4, which is condition 4.
template <Goods kind>
Holding Prices(const Figures& f)
{
    constexpr int32_t kInner = 10;
    constexpr int32_t kOuter = 25;
    return Bands(f.team.priceDifferences[static_cast<size_t>(kind)], kInner, kOuter);
}

// The trend is empty before week 2, and then no condition holds, not even the middle band.
Holding FanTrend(const Figures& f)
{
    constexpr int32_t kInner = 5;
    constexpr int32_t kOuter = 10;
    return f.team.fanTrend ? Bands(*f.team.fanTrend, kInner, kOuter) : 0;
}

/// Compared in single precision, as the percentages' bounds are.
struct AttendanceBand {
    float low;
    bool lowIncluded;
    float high;
};
// Bit n is the band at index n. An attendance of 65 percent is a share of 0.65, above 0.6 and not
// above 0.69, so it gives bit 1, which is condition 26.
constexpr std::array<AttendanceBand, 8> kAttendanceBands{{
    {0.0F, true, 0.59F},
    {0.6F, false, 0.69F},
    {0.7F, false, 0.79F},
    {0.8F, false, 0.89F},
    {0.9F, true, 0.93F},
    {0.94F, false, 0.96F},
    {0.97F, false, 0.99F},
    {0.99F, false, 1.0F},
}};
constexpr float kPercentShare = 0.01F;

// The first band that contains the share wins, so at most one bit is set. A share in none of the
// bands, such as one above 1, gives no remark.
Holding Attendance(const Figures& f)
{
    if (!f.team.attendance)
        return 0;
    const Real24 share = Real24(*f.team.attendance) * Real24(kPercentShare);
    for (size_t i = 0; i < kAttendanceBands.size(); ++i) {
        const AttendanceBand& band = kAttendanceBands[i];
        const bool above = band.lowIncluded ? share >= Real24(band.low) : share > Real24(band.low);
        if (above && share <= Real24(band.high))
            return Bit(static_cast<int32_t>(i));
    }
    return 0;
}

// The week is checked here because FanFigures forms this difference in every week, unlike the fan
// trend, which it leaves empty in the early ones.
Holding Form(const Figures& f)
{
    constexpr int32_t kInner = 10;
    constexpr int32_t kOuter = 20;
    return f.league.week >= kFirstTrendWeek ? Bands(f.team.formAgainstExpectation, kInner, kOuter) : 0;
}

// Exactly one bit is set. A payroll of 920 under a cap of 1000 leaves 0.08 and gives bit 1; a team
// over the cap has a negative share and gives bit 2, as does the 0 of a league without a cap.
Holding CapRoom(const Figures& f)
{
    constexpr float kRoomy = 0.1F;
    constexpr float kTight = 0.05F;
    const Real24 share(f.team.capRoomShare);
    if (share >= Real24(kRoomy))
        return Bit(0);
    return share >= Real24(kTight) ? Bit(1) : Bit(2);
}

// The longest run of misses comes first and the longest play-off run last: four or more misses
// give bit 0, one miss bit 3, one play-off season bit 4, four or more bit 7. Both counts start at
// the same latest season, so at most one of them is above 0.
Holding Streaks(const Figures& f)
{
    constexpr int32_t kLongest = 4;
    if (f.league.week > kLastStreakWeek)
        return 0;
    if (f.team.missStreak > 0)
        return Bit(kLongest - std::min(f.team.missStreak, kLongest));
    if (f.team.playoffStreak > 0)
        return Bit(kLongest - 1 + std::min(f.team.playoffStreak, kLongest));
    return 0;
}

// Several bits can be set at once. OwnerCommentCategoryPick takes the lowest that has its
// condition met, so the order of the table is the order of precedence: linebackers first,
// quarterback last.
Holding DepthChart(const Figures& f)
{
    struct Weakness {
        const std::optional<int32_t> OwnerTeamFigures::*rating;
        int32_t below;
    };
    constexpr std::array<Weakness, 6> kWeaknesses{{
        {&OwnerTeamFigures::linebackers, 75},
        {&OwnerTeamFigures::defensiveBacks, 72},
        {&OwnerTeamFigures::defensiveLine, 72},
        {&OwnerTeamFigures::receivers, 70},
        {&OwnerTeamFigures::offensiveLine, 70},
        {&OwnerTeamFigures::quarterback, 75},
    }};
    Holding holding = 0;
    for (size_t i = 0; i < kWeaknesses.size(); ++i) {
        // A rating that could not be formed is no weakness, so an incomplete depth chart draws no
        // remark about that group.
        const std::optional<int32_t>& rating = f.team.*kWeaknesses[i].rating;
        if (rating && *rating < kWeaknesses[i].below)
            holding |= Bit(static_cast<int32_t>(i));
    }
    return holding;
}

// A loss by 22 gives bit 0, by 1 to 4 bit 1, a win by 1 to 4 bit 2 and by 22 bit 3. A tie, a
// margin of 5 to 21 or a week without a game gives none.
Holding LastGame(const Figures& f)
{
    constexpr int32_t kBlowout = 21;
    constexpr int32_t kClose = 4;
    if (!f.team.pointDifference)
        return 0;
    const int32_t g = *f.team.pointDifference;
    if (g < -kBlowout)
        return Bit(0);
    if (g >= -kClose && g < 0)
        return Bit(1);
    if (g > 0 && g <= kClose)
        return Bit(2);
    return g > kBlowout ? Bit(3) : 0;
}

// The bands lie on the plain difference in salary units, not on a ratio to the average as in
// Maintenance.
Holding StaffPay(const Figures& f)
{
    constexpr int32_t kInner = 10;
    constexpr int32_t kOuter = 20;
    return Bands(f.team.staffPay - f.league.averageSkivorSalary, kInner, kOuter);
}

Holding Stadium(const Figures& f)
{
    constexpr int32_t kBandWidth = 10;
    constexpr int32_t kBands = 5;
    // Ratings up to 10 are band 0, 11 to 20 band 1, and 41 to 50 band 4. The 1 is taken off so
    // that a full ten stays in the lower band; a rating above 50 gives no remark.
    const int32_t band = f.team.stadiumRating <= kBandWidth ? 0 : (f.team.stadiumRating - 1) / kBandWidth;
    return band < kBands ? Bit(band) : 0;
}

// The limits are multiples of the average, which avoids a division when the average is 0. With an
// average of 200, less than 100 gives bit 0, less than 150 bit 1, up to 250 bit 2, up to 300 bit 3
// and more bit 4.
Holding Maintenance(const Figures& f)
{
    const Real24 m(f.team.maintenance);
    const Real24 a(f.league.averageMaintenance);
    if (m < a * Real24(0.5F))
        return Bit(0);
    if (m < a * Real24(0.75F))
        return Bit(1);
    if (m <= a * Real24(1.25F))
        return Bit(2);
    return m <= a * Real24(1.5F) ? Bit(3) : Bit(4);
}

// Stands in for the ids 74 to 76 and 78 to 79, which keep their numbers and their categories but
// never produce a remark.
Holding Never(const Figures&)
{
    return 0;
}

Holding Promotion(const Figures& f)
{
    return f.team.promotionPossible ? Bit(0) : 0;
}

struct Category {
    int32_t first;
    int32_t last;
    Holding (*holding)(const Figures&);
};
// The index is the category's number, and the first entry is the one that OwnerCommentsForTeam
// always runs first. The ranges include both ends, do not overlap and together cover 0 to 80. Each
// function may only set bits within its own range, because ids beyond it are never asked for.
constexpr std::array<Category, kOwnerCommentCategories> kCategories{{
    {80, 80, Champion},
    {0, 4, Prices<Goods::Tickets>},
    {5, 9, Prices<Goods::Concessions>},
    {10, 14, Prices<Goods::Parking>},
    {15, 19, Prices<Goods::Merchandise>},
    {20, 24, FanTrend},
    {25, 32, Attendance},
    {33, 37, Form},
    {38, 40, CapRoom},
    {41, 48, Streaks},
    {49, 54, DepthChart},
    {55, 58, LastGame},
    {59, 63, StaffPay},
    {64, 68, Stadium},
    {69, 73, Maintenance},
    {74, 76, Never},
    {77, 77, Promotion},
    {78, 79, Never},
}};

// Goes back from the latest season before `season`. Results 1, 2, 3, 0 from the newest on give a
// play-off run of 2 and no run of misses. The streaks are added to, so the caller must have set
// them to 0.
DbResult LastResults(TeamId team, int32_t season, OwnerTeamFigures& figures)
{
    int32_t result = kNoResult;
    DbScan seasons("select TSRL into ? from OTRS where TGID = ? and SEYR < ? order by SEYR desc"_q, &result, team,
                   season);
    bool first = true;
    bool playoffRun = true;
    bool missRun = true;
    while (seasons.Next()) {
        if (first)
            figures.lastResult = result;
        first = false;
        // Once a run is broken its flag stays false, so an older season that would fit again is
        // not counted.
        playoffRun = playoffRun && result != kMissedPlayoffs && result != kNoResult;
        missRun = missRun && result == kMissedPlayoffs;
        figures.playoffStreak += playoffRun ? 1 : 0;
        figures.missStreak += missRun ? 1 : 0;
    }
    return seasons.Result();
}

/// The mean rating of the players at those places, if all of them can be read.
DbResult DepthAverage(TeamId team, std::span<const std::pair<Position, int32_t>> places, std::optional<int32_t>& mean)
{
    mean.reset();
    int32_t sum = 0;
    for (const auto& [slot, depth] : places) {
        int32_t rating = 0;
        const DbResult read = OwnerCommentDepthRating(depth, slot, team, rating);
        // A place without a player leaves the mean empty and is not an error; an average over
        // fewer players would be measured against the same limit.
        if (IsNoRow(read))
            return DbResult::Ok;
        DB_TRY(read);
        sum += rating;
    }
    // Whole numbers, cut off: 71, 72 and 72 give 71.
    mean = sum / static_cast<int32_t>(places.size());
    return DbResult::Ok;
}

DbResult DepthRatings(TeamId team, OwnerTeamFigures& figures)
{
    using enum Position;
    using Place = std::pair<Position, int32_t>;
    // Depth counts from 0. Groups with two tackles or two middle linebackers take the first and
    // second of the same position.
    constexpr std::array<Place, 1> kQuarterback{{{QB, 0}}};
    constexpr std::array<Place, 3> kReceivers{{{WR, 0}, {WR, 1}, {WR, 2}}};
    constexpr std::array<Place, 5> kLine{{{LT, 0}, {LG, 0}, {C, 0}, {RG, 0}, {RT, 0}}};
    constexpr std::array<Place, 4> kFront{{{LE, 0}, {RE, 0}, {DT, 0}, {DT, 1}}};
    constexpr std::array<Place, 4> kLinebackers{{{LOLB, 0}, {ROLB, 0}, {MLB, 0}, {MLB, 1}}};
    constexpr std::array<Place, 5> kBacks{{{CB, 0}, {CB, 1}, {CB, 2}, {FS, 0}, {SS, 0}}};
    DB_TRY(DepthAverage(team, kQuarterback, figures.quarterback));
    DB_TRY(DepthAverage(team, kReceivers, figures.receivers));
    DB_TRY(DepthAverage(team, kLine, figures.offensiveLine));
    DB_TRY(DepthAverage(team, kFront, figures.defensiveLine));
    DB_TRY(DepthAverage(team, kLinebackers, figures.linebackers));
    return DepthAverage(team, kBacks, figures.defensiveBacks);
}

// The base prices are scaled by the league's price index and cut off per item: a base of 25 at an
// index of 1.5 is 37, so a price of 40 counts as 3 above it. OWSP and OWCP must be loaded, which
// OwnerCommentsWeekly sees to.
DbResult PriceDifferences(TeamId team, int32_t stadium, int32_t city, OwnerTeamFigures& figures)
{
    float priceIndex = 0;
    DB_TRY(DbExec("select OWOI into ? from OWMI"_q, &priceIndex));
    int32_t teamType = 0;
    DB_TRY(DbExec("select TTYP into ? from TEAM where TGID = ?"_q, &teamType, team));
    // A relocated team gets the default seat prices even when its stadium has rows of its own;
    // otherwise the default only fills in for a stadium without any.
    const int32_t seats = teamType == kRelocatedTeamType || !DbExists("select * from OWSP where SGID = ?"_q, stadium)
                              ? kDefaultSeatPrices
                              : stadium;
    const int32_t goods = DbExists("select * from OWCP where CYID = ?"_q, city) ? city : kDefaultGoodsPrices;
    for (size_t kind = 0; kind < kGoods.size(); ++kind) {
        const GoodsRange& range = kGoods[kind];
        int32_t difference = 0;
        for (int32_t item = range.first; item < range.end; ++item) {
            uint32_t price = 0;
            uint32_t base = 0;
            DB_TRY(DbExec("select OWGP into ? from OTGO where TGID = ? and OWGT = ?"_q, &price, team, item));
            if (range.seats)
                DB_TRY(DbExec("select OWGA into ? from OWSP where SGID = ? and OWGT = ?"_q, &base, seats, item));
            else
                DB_TRY(DbExec("select OWGA into ? from OWCP where CYID = ? and OWGT = ?"_q, &base, goods, item));
            // The differences keep their signs, so a cheap item offsets a dear one. The price is
            // made signed before the subtraction, as an unsigned result could not go below 0.
            difference += static_cast<int32_t>(price) - (Real24(base) * Real24(priceIndex)).Truncate();
        }
        figures.priceDifferences[kind] = difference;
    }
    return DbResult::Ok;
}

DbResult FanFigures(TeamId team, const OwnerLeagueFigures& league, OwnerTeamFigures& figures)
{
    // Three weeks are read, back to week - 2, so the first week with a trend is 2.
    if (league.week >= kFirstTrendWeek) {
        std::array<int32_t, kFanTrendWeeks> support{};
        for (int32_t back = 0; back < kFanTrendWeeks; ++back)
            DB_TRY(DbExec("select OWFS into ? from OTIW where TGID = ? and SEWN = ?"_q,
                          &support[static_cast<size_t>(back)], team, league.week - back));
        // This week's support against the mean of the three weeks, itself included: 60, 54 and 54
        // have the mean 56 and give 4.
        figures.fanTrend = support[0] - (support[0] + support[1] + support[2]) / kFanTrendWeeks;
    }
    int32_t found = 0;
    int32_t sum = 0;
    // Weeks with no row or an attendance of 0 are passed over, so the three that count may reach
    // further back. With fewer than three the figure stays empty.
    for (int32_t week = std::min(league.week, kLastAttendanceWeek); week >= 0 && found < kAttendanceWeeks; --week) {
        int32_t attendance = 0;
        DB_TRY(
            AllowNoRow(DbExec("select OWFA into ? from OTIW where TGID = ? and SEWN = ?"_q, &attendance, team, week)));
        if (attendance != 0) {
            sum += attendance;
            ++found;
        }
    }
    if (found == kAttendanceWeeks)
        figures.attendance = sum / kAttendanceWeeks;
    int32_t form = 0;
    int32_t expectation = 0;
    DB_TRY(DbExec("select OTPF into ? from TEAM where TGID = ?"_q, &form, team));
    DB_TRY(AllowNoRow(
        DbExec("select OWFE into ? from OTIS where TGID = ? and SEYR = ?"_q, &expectation, team, league.season)));
    figures.formAgainstExpectation = form - expectation;
    return DbResult::Ok;
}

DbResult GameFigures(TeamId team, const OwnerLeagueFigures& league, OwnerTeamFigures& figures)
{
    TeamId home = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    // The week is given twice because `and` binds tighter than `or`; each side of the `or` needs
    // its own limit to the week.
    const DbResult game = DbExec("select GHTG into ?, GHSC into ?, GASC into ? from SCHD where SEWN = ? and "
                                 "GHTG = ? or SEWN = ? and GATG = ?"_q,
                                 &home, &homeScore, &awayScore, league.week, team, league.week, team);
    DB_TRY(AllowNoRow(game));
    if (game == DbResult::Ok)
        figures.pointDifference = home == team ? homeScore - awayScore : awayScore - homeScore;
    int32_t promotions = 0;
    DB_TRY(DbExec("select ONFD into ? from TEAM where TGID = ?"_q, &promotions, team));
    int32_t status = 0;
    bool homeGameLeft = false;
    DbScan homeGames("select GSTA into ? from SCHD where GHTG = ? and SEWN >= ?"_q, &status, team, league.week);
    // Any status outside 2 to 4 counts as a game still to be played.
    while (homeGames.Next())
        homeGameLeft = homeGameLeft || status < kPlayedFirst || status > kPlayedLast;
    DB_TRY(homeGames.Result());
    figures.promotionPossible = homeGameLeft && promotions != 0;
    return DbResult::Ok;
}

/// An average that counts nothing is 0.
int32_t Mean(int64_t sum, int32_t count)
{
    return count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

}  // namespace

// An unknown category gives the default range 255 to 255, an id in no category, so a pick from it
// does nothing.
OwnerCommentRange OwnerCommentCategoryRange(int32_t category)
{
    if (category < 0 || category >= kOwnerCommentCategories)
        return {};
    const Category& c = kCategories[static_cast<size_t>(category)];
    return {c.first, c.last};
}

bool OwnerCommentConditionHolds(int32_t id, const OwnerLeagueFigures& league, const OwnerTeamFigures& figures)
{
    for (const Category& c : kCategories)
        if (id >= c.first && id <= c.last)
            return (c.holding({league, figures}) & Bit(id - c.first)) != 0;
    return false;
}

DbResult OwnerCommentSlotAdd(TeamId team, int32_t comment)
{
    for (const FourCc place : kCommentPlaces) {
        // A failed read yields 0, which counts as taken, so the place is left alone.
        if (DbValueOr(0, "select ? from TEAM where TGID = ?"_q, place, team) == kNoOwnerComment)
            return DbExec("update TEAM set ? = ? where TGID = ?"_q, place, comment, team);
    }
    return DbResult::Ok;
}

DbResult OwnerCommentCategoryPick(OwnerCommentRange range, TeamId team, const OwnerLeagueFigures& league,
                                  const OwnerTeamFigures& figures)
{
    for (int32_t id = range.first; id <= range.last; ++id) {
        if (!OwnerCommentConditionHolds(id, league, figures))
            continue;
        std::vector<int32_t> comments;
        int32_t comment = 0;
        DbScan rows("select ACID into ? from OWAC where ACTY = ?"_q, &comment, id);
        while (rows.Next())
            comments.push_back(comment);
        DB_TRY(rows.Result());
        // A condition that holds but has no comments still ends the category; later conditions are
        // not tried.
        if (comments.empty())
            return DbResult::Ok;
        // The draw is used as an index, so this relies on FranRandom never returning its upper
        // bound.
        const int32_t drawn = FranRandom(0, static_cast<int32_t>(comments.size()));
        return OwnerCommentSlotAdd(team, comments[static_cast<size_t>(drawn)]);
    }
    return DbResult::Ok;
}

DbResult OwnerCommentCategoryRun(int32_t category, TeamId team, const OwnerLeagueFigures& league,
                                 const OwnerTeamFigures& figures)
{
    return OwnerCommentCategoryPick(OwnerCommentCategoryRange(category), team, league, figures);
}

// A missing place and a missing player both come back as the no-row result, which DepthAverage
// tells apart from real failures.
DbResult OwnerCommentDepthRating(int32_t depth, Position slot, TeamId team, int32_t& rating)
{
    rating = 0;
    PlayerId player = kNoPlayer;
    DB_TRY(
        DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep = ?"_q, &player, team, slot, depth));
    return DbExec("select POVR into ? from PLAY where PGID = ?"_q, &rating, player);
}

DbResult OwnerCommentsClear(TeamId team)
{
    DbValueList places;
    for (const FourCc place : kCommentPlaces)
        places.Add(place, kNoOwnerComment);
    return AllowNoRow(DbUpdate("TEAM"_cc, team == kNoTeam ? DbCond{} : DbCol("TGID"_cc) == team, places));
}

DbResult OwnerCommentLeagueContext(OwnerLeagueFigures& league)
{
    league = {};
    DB_TRY(DbExec("select SEWN into ?, SEYR into ? from SEAI"_q, &league.week, &league.season));
    DB_TRY(SalaryCapUnits(league.cap));
    int64_t sum = 0;
    int32_t count = 0;
    int32_t value = 0;
    {
        DbScan skivors("select CSAL into ? from SKVR where TGID != ? and TGID != ? and CCYL > 0"_q, &value, kNoTeam,
                       kFreeAgentTeam);
        while (skivors.Next()) {
            sum += value;
            ++count;
        }
        DB_TRY(skivors.Result());
    }
    league.averageSkivorSalary = Mean(sum, count);
    sum = 0;
    count = 0;
    for (const TeamId team : LeagueTeams()) {
        int32_t stadium = 0;
        DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, team));
        DB_TRY(DbExec("select SRAT into ? from STAD where SGID = ?"_q, &value, stadium));
        sum += value;
        ++count;
    }
    league.averageStadiumRating = Mean(sum, count);
    sum = 0;
    count = 0;
    // Unlike the stadium average, this one takes in every row of OWTI and not just the league's
    // teams.
    DbScan books("select OWEM into ? from OWTI"_q, &value);
    while (books.Next()) {
        sum += value;
        ++count;
    }
    DB_TRY(books.Result());
    league.averageMaintenance = Mean(sum, count);
    return DbResult::Ok;
}

DbResult OwnerCommentTeamContext(TeamId team, const OwnerLeagueFigures& league, OwnerTeamFigures& figures)
{
    figures = {};
    DB_TRY(LastResults(team, league.season, figures));
    int32_t payroll = 0;
    int32_t stadium = 0;
    int32_t city = 0;
    DB_TRY(DbExec("select TMSA into ?, SGID into ?, CYID into ?, TCSA into ? from TEAM where TGID = ?"_q, &payroll,
                  &stadium, &city, &figures.staffPay, team));
    // A league without a cap leaves no share of it free.
    figures.capRoomShare = league.cap > 0 ? static_cast<float>(Real24(1) - Real24(payroll) / Real24(league.cap)) : 0.0F;
    DB_TRY(DbExec("select SRAT into ? from STAD where SGID = ?"_q, &figures.stadiumRating, stadium));
    // A team without books keeps a maintenance of 0.
    DB_TRY(AllowNoRow(DbExec("select OWEM into ? from OWTI where TGID = ?"_q, &figures.maintenance, team)));
    DB_TRY(DepthRatings(team, figures));
    DB_TRY(PriceDifferences(team, stadium, city, figures));
    DB_TRY(FanFigures(team, league, figures));
    return GameFigures(team, league, figures);
}

DbResult OwnerCommentsForTeam(TeamId team, const OwnerLeagueFigures& league)
{
    DB_TRY(OwnerCommentsClear(team));
    if (team == kNoTeam)
        return DbResult::Ok;
    OwnerTeamFigures figures;
    DB_TRY(OwnerCommentTeamContext(team, league, figures));
    std::array<int32_t, kOwnerCommentCategories> order{};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    // The first category stays first.
    for (size_t i = 1; i < order.size(); ++i)
        std::swap(order[i], order[static_cast<size_t>(FranRandom(1, kOwnerCommentCategories))]);
    // The shuffle above starts at index 1, so the championship category gets its place before the
    // others can fill all five.
    for (const int32_t category : order) {
        DB_TRY(OwnerCommentCategoryRun(category, team, league, figures));
        if (DbValueOr(kNoOwnerComment, "select OAC5 from TEAM where TGID = ?"_q, team) != kNoOwnerComment)
            break;
    }
    return DbResult::Ok;
}

DbResult OwnerCommentsWeekly()
{
    // The tables are held until the function returns: the picks read OWAC, and the price
    // differences read the other two.
    const OnDemandTable comments("OWAC"_cc);
    DB_TRY(comments.Result());
    const OnDemandTable seats("OWSP"_cc);
    DB_TRY(seats.Result());
    const OnDemandTable goods("OWCP"_cc);
    DB_TRY(goods.Result());
    OwnerLeagueFigures league;
    DB_TRY(OwnerCommentLeagueContext(league));
    for (const TeamId team : LeagueTeams()) {
        if (DbValueOr(0, "select CFUC from OWNR where TGID = ?"_q, team) != 0)
            DB_TRY(OwnerCommentsForTeam(team, league));
    }
    return DbResult::Ok;
}

DbResult OwnerCommentsForWeekType(WeekType type)
{
    constexpr int32_t kFirstPlayoffType = 50;
    constexpr int32_t kLastPlayoffType = 124;
    const auto value = static_cast<int32_t>(type);
    // Play-off weeks are recognised by the number of their type, so a new type numbered 50 to 124
    // would count as one. In other weeks the old comments stay in place.
    if (type == WeekType::Regular || (value >= kFirstPlayoffType && value <= kLastPlayoffType))
        return OwnerCommentsWeekly();
    return DbResult::Ok;
}

}  // namespace franchise
