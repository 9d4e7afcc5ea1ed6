/*
 * Works out what a week does to a team's crowd, fan support and advertising, and makes the
 * computer owners' choices. GameAttendance builds the crowd and stores it in OTIW, where the
 * computer advertising policy later reads it. OwnerGameEnd stores the form in TEAM that
 * FanSupportWeek then weighs against the season's expectation. FanSupportWeek also runs and clears
 * the week's promotion, so attendance has to be worked out before it. The functions pass state to
 * each other through the tables, and random draws mean that a repeated call can give another
 * result.
 */
#include "franchise/staff/owner/owner_week.h"

#include "core/real24.h"
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/fans.h"
#include "franchise/staff/owner/goods.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_tasks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace franchise {
namespace {

using core::Real24;

constexpr int32_t kPercent = 100;
constexpr int32_t kLowestSupport = 1;
constexpr int32_t kHighestSupport = 99;
/// A play-off game sells out whatever the fans feel.
constexpr int32_t kPlayoffDraw = 100;
/// A user's owner in a stadium rated below this has a lower floor of attendance.
constexpr int32_t kPoorStadium = 50;
// The floor of a poor stadium shrinks towards this value and reaches it at a rating of 0.
constexpr int32_t kLowestFloor = 10;
/// The floor is met with up to two more points at random.
constexpr int32_t kFloorSpread = 3;
/// Computer owners' advertising by the attendance of the week.
constexpr int32_t kFullCrowd = 80;
constexpr int32_t kGoodCrowd = 65;
// From this week on computer owners no longer start or raise advertising because of a weak crowd.
constexpr int32_t kLateWeek = 10;
constexpr int32_t kAdRise = 2;
/// What the week counters of advertising can hold.
constexpr int32_t kMostAdWeeks = 255;

/// The fields that count the consecutive weeks of each advertising kind.
constexpr std::array<FourCc, kAdKinds> kAdWeekFields{"OCTW"_cc, "OCRW"_cc, "OCPW"_cc, "OCBW"_cc};

/// Where the games of a week are counted: the regular season and the play-offs before the championship game.
bool IsBookedGameWeek(WeekType type)
{
    return type == WeekType::Regular || (IsPlayoffWeek(type) && type != WeekType::Championship);
}

// Unlike IsBookedGameWeek this includes the championship game, so clearing income and moving fan
// support also happen in that week, while attendance, form and advertising are not booked.
bool IsGameWeek(WeekType type)
{
    return type == WeekType::Regular || IsPlayoffWeek(type);
}

// The present moment as SEAI holds it, read once at the start of a step so that all its parts work
// with the same week and season.
struct SeasonMoment {
    int32_t week = 0;
    int32_t season = 0;
    WeekType type = WeekType::Unknown;
    int32_t stage = 0;
};

DbResult MomentRead(SeasonMoment& moment)
{
    return DbExec("select SEWN into ?, SEYR into ?, SEWT into ?, SEST into ? from SEAI"_q, &moment.week, &moment.season,
                  &moment.type, &moment.stage);
}

/// Writes a field of the team's row of the week, making the row when there is none.
DbResult WeekFigureWrite(TeamId team, int32_t week, FourCc field, int32_t value)
{
    // The column is passed as a value, so one function serves every weekly figure. A new row gets
    // only the key and this one figure.
    if (!DbExists("select * from OTIW where TGID = ? and SEWN = ?"_q, team, week))
        return DbExec("insert into OTIW set TGID = ?, SEWN = ?, ? = ?"_q, team, week, field, value);
    return DbExec("update OTIW set ? = ? where TGID = ? and SEWN = ?"_q, field, value, team, week);
}

// An owner counts as the computer's when no user holds him or when the user has left him to the
// computer. A failed read answers false, so automatic choices leave that team alone.
bool IsComputerOwner(TeamId team)
{
    int32_t user = 0;
    int32_t computer = 0;
    if (DbExec("select CFUC into ?, CFCO into ? from OWNR where TGID = ?"_q, &user, &computer, team) != DbResult::Ok)
        return false;
    return user == 0 || computer == 1;
}

/// The promotion that the team has booked for the week, if any.
DbResult PromotionOfWeek(TeamId team, int32_t week, int32_t& promotion)
{
    int32_t bookedWeek = 0;
    DB_TRY(DbExec("select OWFI into ?, OWFW into ? from TEAM where TGID = ?"_q, &promotion, &bookedWeek, team));
    // A booking for another week is reported as no promotion, but it stays in TEAM untouched.
    if (bookedWeek != week)
        promotion = kNoPromotion;
    return DbResult::Ok;
}

/// Points of attendance that the team's advertising brings.
int32_t AdvertisingPoints(TeamId team)
{
    int32_t points = 0;
    for (size_t kind = 0; kind < kAdKinds; ++kind)
        points += AdEffect(team, static_cast<int32_t>(kind));
    return points;
}

DbResult AttendanceFloor(TeamId home, int32_t& floor)
{
    // Only a user's owner can fall below the general floor, and only with a stadium rated under
    // 50. With a general floor of 40 and a rating of 25 it becomes 30 * 25 / 50 + 10 = 25.
    floor = OwnerAttendanceFloor();
    bool user = false;
    DB_TRY(OwnerIsUser(home, user));
    if (!user)
        return DbResult::Ok;
    int32_t rating = 0;
    DB_TRY(DbExec("select STAD.SRAT into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID where TGID = ?"_q,
                  &rating, home));
    if (rating < kPoorStadium)
        floor = (floor - kLowestFloor) * rating / kPoorStadium + kLowestFloor;
    return DbResult::Ok;
}

int32_t FloorWithSpread(int32_t floor)
{
    return floor + (Real24(kFloorSpread) * Real24(FranRandomReal())).Truncate();
}

/// The home game's draw before the goods: the fans (or a play-off), the city, the stadium, advertising, a promotion.
DbResult CrowdBeforeGoods(TeamId home, const SeasonMoment& moment, int32_t support, int32_t& crowd)
{
    int32_t promotion = kNoPromotion;
    DB_TRY(PromotionOfWeek(home, moment.week, promotion));
    int32_t promotionPoints = 0;
    // The promotions table is opened only when something is booked; otherwise the promotion adds 0
    // points.
    if (promotion != kNoPromotion) {
        const OnDemandTable promotions("OWFI"_cc);
        DB_TRY(promotions.Result());
        DB_TRY(DbExec("select OFAA into ? from OWFI where OWFI = ?"_q, &promotionPoints, promotion));
    }
    const int32_t draw = IsPlayoffWeek(moment.type) ? kPlayoffDraw : support;
    // The city's factor scales the fans' draw alone, and the other points are added unscaled
    // afterwards. Support 60 in a city with factor 1.5 gives 90, to which the stadium, advertising
    // and promotion points are added. The sum is not limited here; GameAttendance does that once
    // the goods have been counted.
    crowd = (Real24(CityAttendanceFactor(home)) * Real24(draw)).Truncate();
    crowd += StadiumRatingAttendance(home);
    crowd += AdvertisingPoints(home);
    crowd += promotionPoints;
    return DbResult::Ok;
}

DbResult GoodsPoints(TeamId home, int32_t support, int32_t& crowd)
{
    // The order matters: each category is asked with a crowd that already holds the points of the
    // categories before it, so another order can give another total.
    constexpr std::array<GoodsCategory, 4> kOrder{GoodsCategory::Concessions, GoodsCategory::Parking,
                                                  GoodsCategory::Merchandise, GoodsCategory::Tickets};
    for (const GoodsCategory category : kOrder) {
        int32_t points = 0;
        DB_TRY(OwnerGoodsDemand(home, category, support, crowd, points));
        crowd += points;
    }
    return DbResult::Ok;
}

/// OACI of the week and the bounds of each advertising kind.
struct AdMarks {
    // Both marks come from the OACI row of the week. Below the first, cuts are considered; above
    // the second, an owner is rich enough to advertise whatever the crowd was.
    int32_t cashFloor = 0;
    int32_t cashMark = 0;
    std::array<AdBounds, kAdKinds> bounds{};
};

using AdLevels = std::array<int64_t, kAdKinds>;

// Adjusts the levels to the crowd of the week. A crowd of 0, which is also what a team without a
// home game has, leaves them alone, as does exactly 80. Above 80 advertising stops. From week 10
// on a crowd under 65 stops it too, and 65 to 80 changes nothing.
void LevelsByCrowd(AdLevels& levels, const AdMarks& marks, int32_t crowd, int32_t week, int32_t homeGames)
{
    const auto allTo = [&](auto level) {
        for (size_t kind = 0; kind < kAdKinds; ++kind)
            levels[kind] = level(kind);
    };
    if (crowd == 0 || crowd == kFullCrowd)
        return;
    if (crowd > kFullCrowd) {
        allTo([](size_t) { return 0; });
        return;
    }
    if (week >= kLateWeek) {
        if (crowd < kGoodCrowd)
            allTo([](size_t) { return 0; });
        return;
    }
    // The first kind stands for all of them: when it is 0 the whole campaign starts at each kind's
    // middle. A running campaign rises only after an odd number of finished home games, so about
    // every second one. Level 10 with a highest rate of 11 becomes 11, not 12.
    if (levels[0] == 0)
        allTo([&](size_t kind) { return static_cast<int64_t>(marks.bounds[kind].middle); });
    else if (homeGames % 2 == 1)
        allTo([&](size_t kind) { return std::min<int64_t>(levels[kind] + kAdRise, marks.bounds[kind].highest); });
}

/// What the owner cannot afford is cut, the first kinds first.
void LevelsByBudget(AdLevels& levels, const AdMarks& marks, int32_t cash)
{
    int64_t spent = 0;
    for (const int64_t level : levels)
        spent += level;
    int64_t excess = static_cast<int64_t>(marks.cashFloor) - cash - spent;
    for (size_t kind = 0; kind < kAdKinds && excess > 0; ++kind) {
        // A kind gives up no more than its own level, so no level turns negative, and the loop
        // ends as soon as the excess is used up.
        const int64_t cut = std::min(levels[kind], excess);
        levels[kind] -= cut;
        excess -= cut;
    }
    // This comes last and so overrules the crowd: a campaign just stopped by a full crowd starts
    // again when cash is above the mark. Only the first kind is compared, but all kinds are set.
    if (cash > marks.cashMark && levels[0] < static_cast<int64_t>(marks.bounds[0].middle)) {
        for (size_t kind = 0; kind < kAdKinds; ++kind)
            levels[kind] = marks.bounds[kind].middle;
    }
}

DbResult ComputerAdvertising(TeamId team, int32_t week, const AdMarks& marks)
{
    AdLevels levels{};
    for (size_t kind = 0; kind < kAdKinds; ++kind)
        DB_TRY(DbExec("select OWAP into ? from OTAD where TGID = ? and OWAT = ?"_q, &levels[kind], team, kind));
    // Counts finished home games only, as the statuses from AwayWon to Tied are the results.
    // LevelsByCrowd needs just whether the number is odd.
    const int32_t homeGames = DbCount("select * from SCHD where GHTG = ? and GSTA >= ? and GSTA <= ?"_q, team,
                                      GameStatus::AwayWon, GameStatus::Tied);
    int32_t cash = 0;
    DB_TRY(OwnerCashBalance(team, cash));
    int32_t crowd = 0;
    // Without a row the crowd stays 0, which LevelsByCrowd takes as no reason to change anything.
    DB_TRY(AllowNoRow(DbExec("select OWFA into ? from OTIW where TGID = ? and SEWN = ?"_q, &crowd, team, week)));
    // The crowd decides first and the budget corrects its wishes, so the two calls cannot change
    // places. Nothing is stored until both are done.
    LevelsByCrowd(levels, marks, crowd, week, homeGames);
    LevelsByBudget(levels, marks, cash);
    for (size_t kind = 0; kind < kAdKinds; ++kind)
        DB_TRY(AdSpendSet(team, static_cast<int32_t>(kind), levels[kind]));
    return DbResult::Ok;
}

/// The team's game of the week, from its side: whether it has one and whether it did not lose it.
DbResult WeekResult(TeamId team, int32_t week, bool& played, bool& won)
{
    TeamId home = kNoTeam;
    GameStatus status = GameStatus::Empty;
    // The query's AND binds tighter than its OR, so it reads as the week's home game or the week's
    // away game, and the week is needed in both halves.
    const DbResult found = DbExec("select GHTG into ?, GSTA into ? from SCHD where SEWN = ? and GHTG = ? or SEWN = ? "
                                  "and GATG = ?"_q,
                                  &home, &status, week, team, week, team);
    played = found == DbResult::Ok;
    const GameStatus victory = home == team ? GameStatus::HomeWon : GameStatus::AwayWon;
    // A tie counts as won here. Having no game is not an error: both answers are false and Ok is
    // returned.
    won = played && (status == victory || status == GameStatus::Tied);
    return AllowNoRow(found);
}

/// A promotion of the week is run: it is charged, and the team may run one fewer.
DbResult PromotionRun(TeamId team, int32_t week, int32_t promotion)
{
    int32_t homeScore = 0;
    DB_TRY(DbExec("select GHSC into ? from SCHD where SEWN = ? and GHTG = ?"_q, &homeScore, week, team));
    // The condition keeps the allowance from going below 0.
    DB_TRY(DbExec("update TEAM set ONFD = ONFD - 1 where TGID = ? and ONFD > 0"_q, team));
    DB_TRY(OwnerPromotionCharge(team, promotion));
    // Clearing the booking keeps the same promotion from being charged again. It also means that a
    // GameAttendance call made after this no longer finds the promotion's points.
    return DbExec("update TEAM set OWFI = ?, OWFW = 0 where TGID = ?"_q, kNoPromotion, team);
}

DbResult TeamFanSupportWeek(TeamId team, const SeasonMoment& moment)
{
    int32_t form = 0;
    DB_TRY(DbExec("select OTPF into ? from TEAM where TGID = ?"_q, &form, team));
    int32_t support = 0;
    DB_TRY(OwnerFanSupport(team, moment.season, moment.week, support));
    int32_t promotion = kNoPromotion;
    DB_TRY(PromotionOfWeek(team, moment.week, promotion));
    if (promotion != kNoPromotion)
        DB_TRY(PromotionRun(team, moment.week, promotion));
    int32_t expectation = 0;
    DB_TRY(DbExec("select OWFE into ? from OTIS where TGID = ? and SEYR = ?"_q, &expectation, team, moment.season));
    bool played = false;
    bool won = false;
    DB_TRY(WeekResult(team, moment.week, played, won));
    int32_t value = support;
    if (played) {
        int32_t streak = 0;
        DB_TRY(TeamResultStreak(team, streak));
        // Support goes in and out through the pointer, so the change starts from the looked-up
        // support and not from a figure stored in this week's OTIW row, which is written only at
        // the end.
        DB_TRY(FanSupportChange(expectation, team, form, moment.week, streak, won, &value));
        value = std::clamp(value, kLowestSupport, kHighestSupport);
    } else if (moment.week > 0) {
        // A week without a game keeps last week's support; the first week has only the looked-up one.
        DB_TRY(AllowNoRow(
            DbExec("select OWFS into ? from OTIW where TGID = ? and SEWN = ?"_q, &value, team, moment.week - 1)));
    }
    return WeekFigureWrite(team, moment.week, "OWFS"_cc, value);
}

}  // namespace

int32_t StadiumRatingAttendance(TeamId team)
{
    const OnDemandTable bands("OSAA"_cc);
    if (bands.Result() != DbResult::Ok)
        return 0;
    int32_t rating = 0;
    if (DbExec("select STAD.SRAT into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID where TGID = ?"_q, &rating,
               team) != DbResult::Ok)
        return 0;
    float nearest = 0;
    float furthest = 0;
    if (DbExec("select OAAM into ?, OAAA into ? from OSAA where SRMI <= ? and SRMA >= ?"_q, &nearest, &furthest, rating,
               rating) != DbResult::Ok)
        return 0;
    // The spread is one more than the distance, so both ends of the band can be drawn. A band from
    // 4 to 8 has a spread of 5 and a draw of 0 to 4, giving 4 to 8; a band from -3 to -6 gives -3
    // to -6. The lower limit of 1 keeps the random range from being empty.
    const int32_t spread = (Real24(std::abs(furthest - nearest)) + Real24(1)).Truncate();
    const int32_t draw = FranRandom(0, std::max(spread, 1));
    if (nearest > 0)
        return draw + Real24(nearest).Truncate();
    return (Real24(nearest) - Real24(draw)).Truncate();
}

// The city is that of the stadium, not the CYID in TEAM that PromotionComputerStart uses. Any
// failed lookup gives 1, which leaves the fans' draw as it is.
float CityAttendanceFactor(TeamId team)
{
    constexpr float kNeutral = 1.0F;
    CityId city = kNoCity;
    if (DbExec("select STAD.CYID into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID where TGID = ?"_q, &city,
               team) != DbResult::Ok)
        return kNeutral;
    const OnDemandTable factors("OWCI"_cc);
    float factor = kNeutral;
    if (factors.Result() != DbResult::Ok ||
        DbExec("select CIAA into ? from OWCI where CYID = ?"_q, &factor, city) != DbResult::Ok)
        return kNeutral;
    return factor;
}

int32_t AdEffect(TeamId team, int32_t kind)
{
    // This check also guards the index into kAdWeekFields, so it has to come before the reads.
    if (kind < 0 || kind >= static_cast<int32_t>(kAdKinds))
        return 0;
    int32_t weeks = 0;
    int64_t spending = 0;
    int64_t lowest = 0;
    if (DbExec("select ? into ? from TEAM where TGID = ?"_q, kAdWeekFields[static_cast<size_t>(kind)], &weeks, team) !=
            DbResult::Ok ||
        DbExec("select OWAP into ? from OTAD where TGID = ? and OWAT = ?"_q, &spending, team, kind) != DbResult::Ok ||
        DbExec("select OAPM into ? from OADI where OWAT = ?"_q, &lowest, kind) != DbResult::Ok || spending == 0)
        return 0;
    // Spending below the lowest rate buys nothing.
    const int64_t steps = std::max<int64_t>(spending + 1 - lowest, 0);
    // The lowest rate itself already counts as one step. With a lowest rate of 5, spending 8 makes
    // 4 steps, spending 5 makes 1 and spending 3 makes none. The worth of a step depends on the
    // kind and on how many weeks it has been running, and the fraction is dropped at the end.
    return (Real24(AdEffectPerStep(kind, weeks)) * Real24(steps)).Truncate();
}

DbResult GameAttendance(TeamId away, TeamId home)
{
    SeasonMoment moment;
    DB_TRY(MomentRead(moment));
    if (!IsBookedGameWeek(moment.type))
        return DbResult::Ok;
    // The away team gets an attendance of 0 for the week, which OwnerRecentAttendances skips, so
    // only home crowds appear in its list.
    DB_TRY(WeekFigureWrite(away, moment.week, "OWFA"_cc, 0));
    int32_t support = 0;
    DB_TRY(OwnerFanSupport(home, moment.season, moment.week, support));
    int32_t crowd = 0;
    DB_TRY(CrowdBeforeGoods(home, moment, support, crowd));
    DB_TRY(GoodsPoints(home, support, crowd));
    int32_t floor = 0;
    DB_TRY(AttendanceFloor(home, floor));
    // A crowd below the floor or exactly on it is replaced by the floor plus the random points;
    // any other is limited to 100. With a floor of 40, a crowd of 33 becomes 40 to 42, 70 stays 70
    // and 130 becomes 100.
    if (crowd < floor) {
        crowd = FloorWithSpread(floor);
    } else {
        crowd = std::min(crowd, kPercent);
        if (crowd == floor)
            crowd = FloorWithSpread(floor);
    }
    // Revenue is worked out from the final crowd as a share of the full house, so 85 is passed on
    // as 0.85. It has to follow the floor and the limit.
    DB_TRY(OwnerGoodsRevenue(home, (Real24(crowd) * Real24(0.01F)).Float()));
    return WeekFigureWrite(home, moment.week, "OWFA"_cc, crowd);
}

DbResult OwnerWeekIncomeClear(int32_t week, TeamId first, TeamId second)
{
    // Besides the four income figures this clears OWEA, the advertising that AdWeekBook books for
    // the week. Attendance in the same row stays, and a team without a row is passed over.
    for (const TeamId team : {first, second})
        DB_TRY(AllowNoRow(DbExec("update OTIW set OWIC = 0, OWIM = 0, OWIP = 0, OWIT = 0, OWEA = 0 where TGID = ? and "
                                 "SEWN = ?"_q,
                                 team, week)));
    return DbResult::Ok;
}

DbResult OwnerGameStart(TeamId home, TeamId away, MatchStart start)
{
    SeasonMoment moment;
    DB_TRY(MomentRead(moment));
    // A resumed game keeps the income it has already booked; only a fresh start begins from zero.
    if (start == MatchStart::Resumed || !IsGameWeek(moment.type))
        return DbResult::Ok;
    return OwnerWeekIncomeClear(moment.week, home, away);
}

DbResult OwnerGameAbort(TeamId home, TeamId away)
{
    SeasonMoment moment;
    DB_TRY(MomentRead(moment));
    if (!IsGameWeek(moment.type))
        return DbResult::Ok;
    // An aborted game loses its income however it was started, so there is no check for a resumed
    // one.
    return OwnerWeekIncomeClear(moment.week, home, away);
}

DbResult OwnerGameEnd(TeamId home, TeamId away)
{
    SeasonMoment moment;
    DB_TRY(MomentRead(moment));
    if (!IsBookedGameWeek(moment.type))
        return DbResult::Ok;
    // The stored form is what FanSupportWeek compares with the expectation, so this has to run for
    // the week's games before it, or support moves by the form of an earlier game.
    for (const TeamId team : {home, away}) {
        int32_t form = 0;
        DB_TRY(OwnerTeamFormRating(team, form));
        DB_TRY(DbExec("update TEAM set OTPF = ? where TGID = ?"_q, form, team));
    }
    return DbResult::Ok;
}

// Counts how many of the latest finished games in a row had the same result. Results are gathered
// in week order and then read from the end, so won, lost, lost gives 2. A team without a finished
// game has a streak of 0.
DbResult TeamResultStreak(TeamId team, int32_t& length)
{
    length = 0;
    std::vector<int32_t> results;  // 1 won, 0 lost, -1 tied
    TeamId home = kNoTeam;
    GameStatus status = GameStatus::Empty;
    DbScan games("select GHTG into ?, GSTA into ? from SCHD where (GHTG = ? or GATG = ?) and GSTA >= ? and GSTA <= ? "
                 "order by SEWN asc"_q,
                 &home, &status, team, team, GameStatus::AwayWon, GameStatus::Tied);
    while (games.Next()) {
        const GameStatus victory = home == team ? GameStatus::HomeWon : GameStatus::AwayWon;
        results.push_back(status == GameStatus::Tied ? -1 : status == victory ? 1 : 0);
    }
    DB_TRY(AllowNoRow(games.Result()));
    if (results.empty())
        return DbResult::Ok;
    const int32_t kind = results.back() == 1 ? 1 : 0;
    length = 1;
    // A tie further back is stored as -1 and equals neither kind, so it ends the streak.
    for (auto game = results.rbegin() + 1; game != results.rend() && *game == kind; ++game)
        ++length;
    return DbResult::Ok;
}

// Moves support by how far the team's form lies from what was expected of it, and lets the result
// of the week overrule a change in the wrong direction. The week's row in OWFW scales the change,
// with separate factors for rising and falling support.
DbResult FanSupportChange(int32_t expectation, TeamId team, int32_t form, int32_t week, int32_t streak, bool won,
                          int32_t* support)
{
    const OnDemandTable weeks("OWFW"_cc);
    const OnDemandTable streaks("OWCG"_cc);
    const OnDemandTable bands("OWFS"_cc);
    DB_TRY(weeks.Result());
    DB_TRY(streaks.Result());
    DB_TRY(bands.Result());
    int32_t value = 0;
    if (support != nullptr)
        value = *support;
    else
        DB_TRY(DbExec("select OWFS into ? from OTIW where TGID = ? and SEWN = ?"_q, &value, team, week));
    float rise = 0;
    float fall = 0;
    DB_TRY(DbExec("select OFAE into ?, OFBE into ? from OWFW where SEWN = ?"_q, &rise, &fall, week));
    // A streak longer than the table counts as its longest.
    int32_t longest = 0;
    DB_TRY(DbExec("select max(OCGM) into ? from OWCG"_q, &longest));
    int32_t againstResult = 0;
    // The result chooses the column and the streak the row, so a won and a lost game with the same
    // streak length take different values.
    DB_TRY(DbExec("select ? into ? from OWCG where OCGM = ?"_q, won ? "OWBE"_cc : "OLAE"_cc, &againstResult,
                  std::min(streak, longest)));
    int32_t nearest = 0;
    int32_t furthest = 0;
    const int32_t formGap = form - expectation;
    // The band is found by two ranges at once: the expectation itself and the gap between form and
    // expectation, which is negative for a team doing worse than expected. A pair that no band
    // covers ends the function with an error.
    DB_TRY(DbExec("select OFSM into ?, OFSA into ? from OWFS where OFEI <= ? and OFEA >= ? and OTPI <= ? and "
                  "OTPA >= ?"_q,
                  &nearest, &furthest, expectation, expectation, formGap, formGap));
    // The + 1 lets the far end of the band be drawn.
    const int32_t draw = FranRandom(0, std::abs(furthest - nearest) + 1);
    // The draw always moves away from 0. A band from 2 to 5 with a rise of 1.5 gives 3 to 7 after
    // the fraction is cut, and a band from -2 to -4 is drawn downwards and scaled by the fall.
    int32_t change = nearest < 0 ? (Real24(nearest - draw) * Real24(fall)).Truncate()
                                 : (Real24(nearest + draw) * Real24(rise)).Truncate();
    // A win whose change is not positive, or any other result whose change is not negative, takes
    // the streak's value instead. For example, a change of -2 after a win is dropped and a streak
    // value of 1 is used.
    if ((won && change <= 0) || (!won && change >= 0))
        change = againstResult;
    if (support != nullptr)
        *support = std::clamp(value + change, kLowestSupport, kHighestSupport);
    return DbResult::Ok;
}

// Updates every league team, including those without a game this week, since TeamFanSupportWeek
// carries their support over. The first failure ends the loop, so the teams after it keep their
// old figures.
DbResult FanSupportWeek()
{
    SeasonMoment moment;
    DB_TRY(MomentRead(moment));
    if (!IsGameWeek(moment.type))
        return DbResult::Ok;
    const OnDemandTable bands("OWFS"_cc);
    DB_TRY(bands.Result());
    for (const TeamId team : LeagueTeams())
        DB_TRY(TeamFanSupportWeek(team, moment));
    return DbResult::Ok;
}

DbResult AdSpendSet(TeamId team, int32_t kind, int64_t spending)
{
    int64_t present = 0;
    DB_TRY(DbExec("select OWAP into ? from OTAD where TGID = ? and OWAT = ?"_q, &present, team, kind));
    // The row is written only when the amount differs. A negative amount is stored as 0, and a
    // team without a row for the kind is an error, as no row is made here.
    if (present == spending)
        return DbResult::Ok;
    return DbExec("update OTAD set OWAP = ? where TGID = ? and OWAT = ?"_q, std::max<int64_t>(spending, 0), team, kind);
}

DbResult AdSpendBounds(int32_t kind, AdBounds& bounds)
{
    DB_TRY(DbExec("select OAPM into ?, OAPX into ? from OADI where OWAT = ?"_q, &bounds.lowest, &bounds.highest, kind));
    bounds.middle = (bounds.highest - bounds.lowest) / 2 + 1;
    return DbResult::Ok;
}

// Starts the counters of consecutive weeks afresh for all teams, so the next week booked with
// spending counts as the first.
DbResult AdWeeksResetAll()
{
    return AllowNoRow(DbExec("update TEAM set OCTW = 0, OCRW = 0, OCPW = 0, OCBW = 0"_q));
}

// Books the week's advertising of each owner of a league team: the total goes into OTIW and the
// counters of consecutive weeks move on. It reads the spending as it stands, so it has to run
// before anything changes that for the next week.
DbResult AdWeekBook(int32_t week)
{
    TeamId team = kNoTeam;
    DbScan owners("select TGID into ? from OWNR"_q, &team);
    while (owners.Next()) {
        if (!IsLeagueTeamId(team))
            continue;
        std::array<int64_t, kAdKinds> spending{};
        int64_t total = 0;
        for (size_t kind = 0; kind < kAdKinds; ++kind) {
            DB_TRY(DbExec("select OWAP into ? from OTAD where TGID = ? and OWAT = ?"_q, &spending[kind], team, kind));
            total += spending[kind];
        }
        // The total is kept in 64 bits and limited to what the 32-bit figure can take.
        DB_TRY(WeekFigureWrite(team, week, "OWEA"_cc, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX))));
        for (size_t kind = 0; kind < kAdKinds; ++kind) {
            const FourCc field = kAdWeekFields[kind];
            int32_t weeks = 0;
            DB_TRY(DbExec("select ? into ? from TEAM where TGID = ?"_q, field, &weeks, team));
            // One week without spending sets the counter back to 0. A counter at 255 stays there,
            // and one at 4 goes to 5 or 0.
            const int32_t running = spending[kind] != 0 ? std::min(weeks + 1, kMostAdWeeks) : 0;
            DB_TRY(DbExec("update TEAM set ? = ? where TGID = ?"_q, field, running, team));
        }
    }
    return AllowNoRow(owners.Result());
}

// Reviews the advertising of computer owners in the regular season only; in other weeks their
// spending stays as it is. The marks and bounds are the same for all teams, so they are read once
// before the loop. A week without a row in OACI ends in an error before any team is changed.
DbResult AdComputerPolicy(WeekType type, int32_t week)
{
    if (type != WeekType::Regular)
        return DbResult::Ok;
    const OnDemandTable marksTable("OACI"_cc);
    DB_TRY(marksTable.Result());
    AdMarks marks;
    DB_TRY(
        DbExec("select OFAS into ?, OAMA into ? from OACI where SEWN = ?"_q, &marks.cashFloor, &marks.cashMark, week));
    for (size_t kind = 0; kind < kAdKinds; ++kind)
        DB_TRY(AdSpendBounds(static_cast<int32_t>(kind), marks.bounds[kind]));
    for (const TeamId team : LeagueTeams()) {
        if (IsComputerOwner(team))
            DB_TRY(ComputerAdvertising(team, week, marks));
    }
    return DbResult::Ok;
}

// The week's rows are prepared before any promotion is booked, and a failure there means that no
// promotions are chosen.
DbResult OwnerWeekRowsThenPromotions(int32_t week, WeekType type)
{
    DB_TRY(OwnerWeekRowPrepare(type, week));
    return type == WeekType::Regular ? PromotionComputerStart(week) : DbResult::Ok;
}

// Booking comes first, so that the week is charged with what was really being spent and not with
// the levels the computer owners choose now. In the play-offs before the championship game
// spending is still booked, but the policy changes nothing.
DbResult OwnerWeekAdvertising(int32_t week, WeekType type)
{
    if (IsBookedGameWeek(type))
        DB_TRY(AdWeekBook(week));
    return AdComputerPolicy(type, week);
}

// Takes back the mark that TvContractsSeason sets on teams with a new contract.
DbResult TvNewFlagsClear()
{
    return AllowNoRow(DbExec("update OWTI set OTVN = 0"_q));
}

// Takes a year off each running contract and, when renewal is asked for, draws a new one for teams
// whose contract has run out.
DbResult TvContractsSeason(MediaRenewal renewal)
{
    const OnDemandTable deals("OTVI"_cc);
    DB_TRY(deals.Result());
    // The condition keeps ended contracts at 0 instead of letting them go negative, so a team that
    // got no new contract is still found the next time.
    DB_TRY(AllowNoRow(DbExec("update OWTI set OWTY = OWTY - 1 where OWTY != 0"_q)));
    if (renewal == MediaRenewal::None)
        return DbResult::Ok;
    // The teams are gathered first because the loop below changes OWTY, the very column this scan
    // selects by.
    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    DbScan ended("select TGID into ? from OWTI where OWTY = 0"_q, &team);
    while (ended.Next())
        teams.push_back(team);
    DB_TRY(AllowNoRow(ended.Result()));
    for (const TeamId without : teams) {
        int32_t user = 0;
        int32_t computer = 0;
        DB_TRY(DbExec("select CFUC into ?, CFCO into ? from OWNR where TGID = ?"_q, &user, &computer, without));
        int32_t cash = 0;
        if (user == 0 || computer == 1)
            DB_TRY(OwnerCashBalance(without, cash));
        const int32_t floor = std::max(cash, 0);
        int32_t marketValue = 0;
        DB_TRY(DbExec("select TPSW into ? from TEAM where TGID = ?"_q, &marketValue, without));
        int32_t moving = 0;
        if (DbExec("select ORPS into ? from OTRL where TGID = ?"_q, &moving, without) != DbResult::Ok)
            moving = 0;
        // A team whose move is marked with 1 gets no contract now. Its years stay 0, so a later
        // call with renewal considers it again.
        if (moving == 1)
            continue;
        int32_t bracket = 0;
        // Picks the highest bracket that does not exceed the market value: with brackets 10, 40
        // and 70 a value of 55 falls into 40. A value below the lowest bracket leaves the team
        // without a contract.
        const DbResult found = DbExec("select max(OTVM) into ? from OTVI where OTVM <= ?"_q, &bracket, marketValue);
        if (IsNoRow(found))
            continue;
        DB_TRY(found);
        std::vector<std::pair<int32_t, int32_t>> offers;
        int32_t income = 0;
        int32_t years = 0;
        DbScan rows("select OTVI into ?, OWTY into ? from OTVI where OTVM = ? and OTVI >= ?"_q, &income, &years,
                    bracket, floor);
        while (rows.Next())
            offers.emplace_back(income, years);
        DB_TRY(AllowNoRow(rows.Result()));
        if (offers.empty())
            continue;
        // All offers left are equally open to the draw. The amount is indexed only when it is
        // stored, while the length is taken from the table unchanged.
        const auto& [deal, length] = offers[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(offers.size())))];
        DB_TRY(DbExec("update OWTI set OWIV = ?, OWTY = ?, OTVN = 1 where TGID = ?"_q, OwnerMoneyIndexed(deal), length,
                      without));
    }
    return DbResult::Ok;
}

// Books promotions for computer owners who have money to spare but weak support. It only books
// them: charging and using up the allowance happen in PromotionRun, when FanSupportWeek reaches
// that week.
DbResult PromotionComputerStart(int32_t week)
{
    const OnDemandTable marks("OFAC"_cc);
    const OnDemandTable promotions("OWFI"_cc);
    DB_TRY(marks.Result());
    DB_TRY(promotions.Result());
    int32_t cashFloor = 0;
    int32_t supportMark = 0;
    DB_TRY(DbExec("select OFAS into ?, OFAF into ? from OFAC where SEWN = ?"_q, &cashFloor, &supportMark, week));
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    for (const TeamId team : LeagueTeams()) {
        // A promotion needs a home game to run at, and one left of the season's allowance.
        int32_t booked = kNoPromotion;
        int32_t allowed = 0;
        CityId city = kNoCity;
        DB_TRY(DbExec("select OWFI into ?, ONFD into ?, CYID into ? from TEAM where TGID = ?"_q, &booked, &allowed,
                      &city, team));
        // A booking for any week blocks a new one, as only the promotion is compared and not its
        // week. The schedule is queried last, so teams that fail a cheaper test cost no further
        // lookup.
        if (!IsComputerOwner(team) || booked != kNoPromotion || allowed <= 0 ||
            !DbExists("select * from SCHD where SEWN = ? and GHTG = ?"_q, week, team))
            continue;
        int32_t cash = 0;
        DB_TRY(OwnerCashBalance(team, cash));
        int32_t support = 0;
        DB_TRY(OwnerFanSupport(team, season, week, support));
        // Both marks are strict: cash equal to the floor or support equal to the mark is not
        // enough for a promotion.
        if (cash <= cashFloor || support >= supportMark)
            continue;
        std::vector<int32_t> choices;
        int32_t promotion = 0;
        // Promotions tied to the team's own city are offered along with those tied to no city.
        // When neither exists the team goes without.
        DbScan rows("select OWFI into ? from OWFI where CYID = ? or CYID = ?"_q, &promotion, city, kNoCity);
        while (rows.Next())
            choices.push_back(promotion);
        DB_TRY(AllowNoRow(rows.Result()));
        if (!choices.empty())
            DB_TRY(OwnerPromotionSet(
                team, choices[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(choices.size())))], week));
    }
    return DbResult::Ok;
}

// Answers for condition 80 alone, which holds when both values are 0; any other condition gives
// false.
bool OwnerCommentCondition80(int32_t condition, int32_t first, int32_t second)
{
    constexpr int32_t kBothNone = 80;
    return condition == kBothNone && first == 0 && second == 0;
}

// Works out a player's overall rating from his row in PLAY and stores it in the given table, which
// may be another one that holds the player by PGID. A player missing from PLAY is no error and
// changes nothing.
DbResult PlayerOverallRefresh(FourCc table, PlayerId player, OverallRange range)
{
    DbScan rows("select * from PLAY where PGID = ?"_q, player);
    if (!rows.Next())
        return AllowNoRow(rows.Result());
    DbValueList fields{std::span(kRatingFields)};
    // The position is read along with the ratings because the overall depends on it.
    fields.Add("PPOS"_cc);
    DB_TRY(rows.Read(fields));
    const auto position = static_cast<Position>(fields.Int("PPOS"_cc));
    const int32_t overall = PlayerOverall(position, RatingsOf(fields), range, kDefaultPhilosophy);
    // Only POVR is written, so other fields of the row keep their values. A table without the
    // player is accepted as well.
    return AllowNoRow(DbUpdateByCallback(table, DbCol(table, "PGID"_cc) == player, DbValueList{"POVR"_cc},
                                         [overall](DbValueList& row) {
                                             row.Set("POVR"_cc, overall);
                                             return true;
                                         }));
}

}  // namespace franchise
