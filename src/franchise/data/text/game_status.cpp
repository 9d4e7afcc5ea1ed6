/*
 * Builds the texts for the state of play and of the season from its arguments and the franchise
 * tables. One function names a period from phase, week type and week number; the previous period
 * is found by stepping those three back and passing them to the same function. Several other
 * answers turn on the game mode first, with fixed values outside a franchise. Apart from the team
 * record, which returns a status, a failed lookup ends in a fallback value or text.
 */
#include "franchise/data/text/game_status.h"

#include "franchise/data/game_state.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/text_format.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/players/positions.h"

#include <algorithm>
#include <cmath>

namespace franchise {
namespace {

constexpr float kGoalLine = 50.0F;
constexpr int32_t kMidfieldYardLine = 50;
constexpr int32_t kFirstDown = 1;
constexpr int32_t kLastDown = 5;
constexpr int32_t kLastPosition = 20;  ///< positions past it stand for every position
/// SCHD.GSTA of a finished game.
constexpr int32_t kAwayWon = 2;
constexpr int32_t kHomeWon = 3;
constexpr int32_t kTied = 4;
/// Game modes by MOIN.MTYP beside those that GameModeType names: two more that play like an exhibition, and the
/// roster mode.
constexpr int32_t kExhibitionLikeModes[] = {0, 2, 5};
constexpr int32_t kSecondExhibitionMode = 2;
constexpr int32_t kOnlineMode = static_cast<int32_t>(GameModeType::Online);
constexpr int32_t kRosterMode = 4;
/// SEAI.SEWN of the last regular-season week that a wild-card week follows, and the last preseason week.
constexpr int32_t kLastRegularWeek = 16;
constexpr int32_t kLastPreseasonWeek = 3;

int32_t ModeNumber()
{
    return static_cast<int32_t>(GetGameModeType());
}

bool ExhibitionLike(int32_t mode)
{
    return std::ranges::find(kExhibitionLikeModes, mode) != std::end(kExhibitionLikeModes);
}

bool InFranchise()
{
    return GetGameModeType() == GameModeType::Franchise;
}

int32_t RoundHalfAway(float value)
{
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3, so both halves of the field round alike.
    return static_cast<int32_t>(std::lround(value));
}

struct PeriodName {
    Phase phase;
    std::string_view text;
};
// Phases that FormatSeasonWeek handles in its switch are not listed, as this table is searched
// only after it.
constexpr PeriodName kPhaseNames[] = {
    {Phase::OwnerMode, "Owner Mode"},   {Phase::Offseason, "Offseason"},        {Phase::ResignStart, "Re-sign Players"},
    {Phase::Resign, "Re-sign Players"}, {Phase::FreeAgency, "Signing Players"}, {Phase::LateSigning, "Signing Players"},
    {Phase::Draft, "KGL Draft"},
};

struct WeekName {
    WeekType type;
    std::string_view text;
};
constexpr WeekName kPlayoffNames[] = {
    {WeekType::WildCard, "Wild Card"},    {WeekType::Divisional, "Divisional"},
    {WeekType::Conference, "Conference"}, {WeekType::Championship, "Championship Game"},
    {WeekType::AllStar, "All-Star Game"}, {WeekType::SeasonOver, "All-Star Game"},
};

std::string NumberedWeek(std::string_view format, std::string_view noWeeks, int32_t weeks, int32_t week)
{
    if (weeks == 0)
        return std::string(noWeeks);
    // The shown number runs from 1 to weeks + 1 and then wraps: with a count of 16, week 0 shows
    // as 1, week 16 as 17 and week 17 as 1 again.
    return FormatText(format, week % (weeks + 1) + 1);
}

/// The week type that comes before each play-off round and the all-star weeks.
struct PreviousWeek {
    WeekType type;
    WeekType before;
};
// The wild-card week is not listed, since stepping back from it changes the week number as well.
constexpr PreviousWeek kPreviousWeeks[] = {
    {WeekType::Divisional, WeekType::WildCard},     {WeekType::Conference, WeekType::Divisional},
    {WeekType::Championship, WeekType::Conference}, {WeekType::AllStar, WeekType::Championship},
    {WeekType::SeasonOver, WeekType::AllStar},
};

}  // namespace

DownAndDistance FormatDownAndDistance(int32_t down, float lineToGain, float ballY, KickoffKind kickoff)
{
    DownAndDistance shown;
    shown.down = std::string(FormatKickOrDown(down, kickoff));
    // Kicks and tries have no distance or yard line, so they leave here with `half` still 0.
    if (down < kFirstDown || down > kLastDown) {
        shown.yard = " ";
        return shown;
    }
    // The yard line counts from the nearer goal line: -30.4 rounds to -30 and gives 20 with half
    // -1, while 30.4 gives 20 with half 1. A ball that rounds to 0 stays on the 50.
    const int32_t centre = RoundHalfAway(ballY);
    int32_t yardLine = kMidfieldYardLine;
    if (centre < 0) {
        yardLine = centre + kMidfieldYardLine;
        shown.half = -1;
    } else if (centre > 0) {
        yardLine = kMidfieldYardLine - centre;
        shown.half = 1;
    }
    // Taken from the unrounded positions: from 4.3 to 12 is 7.7, shown as 8. A line to gain on or
    // past the goal line shows GOAL whatever the distance, so it is tested first.
    const float distance = lineToGain - ballY;
    if (lineToGain >= kGoalLine)
        shown.down = FormatText("%s & GOAL", shown.down);
    else if ((distance > 0.0F && distance < 1.0F) || (distance > -1.0F && distance < 0.0F))
        shown.down = FormatText("%s AND IN", shown.down);
    else
        shown.down = FormatText("%s AND %d", shown.down, RoundHalfAway(distance));
    // 0 means that the ball rounds to one of the two goal lines.
    shown.yard = yardLine == 0 ? std::string("IN.") : FormatText("%d", yardLine);
    return shown;
}

std::string FormatSeasonWeek(Phase phase, WeekType type, int32_t week)
{
    switch (phase) {
    case Phase::FranchiseStart:
    case Phase::Preseason:
    case Phase::PreseasonEnd:
        return NumberedWeek("Preseason, Week %d", "Preseason", DbValueOr(0, "select SBRW from SEAI"_q), week);
    case Phase::Season: {
        if (type == WeekType::Regular)
            return NumberedWeek("Week %d", "Regular Season", DbValueOr(0, "select SERW from SEAI"_q), week);
        const auto found = std::ranges::find(kPlayoffNames, type, &WeekName::type);
        return found != std::end(kPlayoffNames) ? std::string(found->text) : std::string("!!!Unkown Week Type!!!");
    }
    case Phase::NewSeason:
        return InFranchise() ? "New Season" : "Ending Off Season";
    default:
        break;
    }
    const auto found = std::ranges::find(kPhaseNames, phase, &PeriodName::phase);
    return found != std::end(kPhaseNames) ? std::string(found->text) : std::string("!!!Unkown Franchise Stage!!!");
}

std::string FormatPreviousSeasonWeek()
{
    Phase phase = CurrentPhase();
    auto type = static_cast<WeekType>(DbValueOr(static_cast<int32_t>(WeekType::Unknown), "select SEWT from SEAI"_q));
    int32_t week = DbValueOr(0, "select SEWN from SEAI"_q);
    switch (phase) {
    case Phase::Preseason:
    case Phase::PreseasonEnd:
        // There is no preseason week before week 0, so the phase steps back instead of the number.
        if (week == 0)
            phase = Phase::NewSeason;
        else
            --week;
        break;
    case Phase::Season:
        if (type == WeekType::Regular && week == 0) {
            // Before the first regular week comes the last preseason week; its index 3 shows as
            // "Preseason, Week 4" when SBRW is at least 3.
            phase = Phase::Preseason;
            week = kLastPreseasonWeek;
        } else if (type == WeekType::Regular) {
            --week;
        } else if (type == WeekType::WildCard) {
            // The type and the number must change together, because regular weeks are named by
            // number: 16 shows as "Week 17" when SERW is at least 16.
            type = WeekType::Regular;
            week = kLastRegularWeek;
        } else if (const auto found = std::ranges::find(kPreviousWeeks, type, &PreviousWeek::type);
                   found != std::end(kPreviousWeeks)) {
            // Play-off rounds are named by type alone, so the week number can stay as it is.
            type = found->before;
        }
        break;
    case Phase::OwnerMode:
        // The season is named by its week type, so the type has to be set along with the phase.
        phase = Phase::Season;
        type = WeekType::AllStar;
        break;
    case Phase::ResignStart:
        phase = Phase::OwnerMode;
        break;
    case Phase::Resign:
    case Phase::FreeAgency:
    case Phase::Draft:
    case Phase::LateSigning:
    case Phase::NewSeason:
        // Relies on the numbering of Phase: for these five, the phase before must be the
        // enumerator one lower.
        phase = static_cast<Phase>(static_cast<int32_t>(phase) - 1);
        break;
    default:
        break;
    }
    return FormatSeasonWeek(phase, type, week);
}

DbResult GetTeamRecord(TeamId team, TeamRecord& record)
{
    record = {};
    const int32_t mode = ModeNumber();
    // These three modes use the totals stored with the team; any other mode counts the finished
    // games in SCHD.
    if (mode == static_cast<int32_t>(GameModeType::Exhibition) || mode == kSecondExhibitionMode || mode == kOnlineMode)
        return DbExec("select TPSW into ?, TPSL into ?, TPST into ? from TEAM where TGID = ?"_q, &record.wins,
                      &record.losses, &record.ties, team);
    // A win is a home win as GHTG or an away win as GATG. The losses below use the same two
    // results with the team columns swapped.
    DB_TRY(DbExec("select count(*) into ? from SCHD where (GSTA = ? and GHTG = ?) or (GSTA = ? and GATG = ?)"_q,
                  &record.wins, kHomeWon, team, kAwayWon, team));
    DB_TRY(DbExec("select count(*) into ? from SCHD where (GSTA = ? and GATG = ?) or (GSTA = ? and GHTG = ?)"_q,
                  &record.losses, kHomeWon, team, kAwayWon, team));
    return DbExec("select count(*) into ? from SCHD where GSTA = ? and (GHTG = ? or GATG = ?)"_q, &record.ties, kTied,
                  team, team);
}

std::string FormatTeamSalaryTotal(TeamId team, int32_t& amount)
{
    amount = 0;
    if (team == kNoTeam)
        return " ";
    amount = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
    return FormatMoney(amount);
}

std::string CopyPlayerPosition(PlayerId player)
{
    if (player < 0 || player == kNoPlayer)
        return " ";
    const int32_t position = DbValueOr(0, "select PPOS from PLAY where PGID = ?"_q, player);
    // Tested before PosAbbrev, so that it is not asked about a position beyond the last.
    if (position > kLastPosition)
        return "ALL";
    return std::string(PosAbbrev({PosScheme::Player, position}));
}

std::string CopyPlayerCollege(PlayerId player, int32_t& college)
{
    college = -1;
    if (player < 0 || player == kNoPlayer)
        return " ";
    // Declared ahead of CollegeName, which needs the college table, and alive until the function
    // returns.
    const OnDemandTable colleges("COLL"_cc);
    college = DbValueOr(-1, "select PCOL from PLAY where PGID = ?"_q, player);
    std::string name = " ";
    // A failed lookup resets only the name; `college` keeps the id that was read.
    if (CollegeName(college, name) != DbResult::Ok)
        name = " ";
    return name;
}

bool IsSalaryCapOn()
{
    if (!InFranchise())
        return true;
    // With no option to read, the fallback of 1 counts the cap as on.
    return DbValueOr(1, "select OFSC from GOPT"_q) == 1;
}

int32_t GetFranchiseYear()
{
    return InFranchise() ? GetSeasonYearIndex() : 0;
}

int32_t GetFranchiseWeek()
{
    return InFranchise() ? GetSeasonWeekNumber() : 0;
}

WeekType GetFranchiseWeekType()
{
    return InFranchise() ? GetSeasonWeekType() : WeekType::Unknown;
}

std::string FormatSalaryCap(int32_t& cap)
{
    cap = 0;
    if (!IsSalaryCapOn())
        return "No Cap";
    // A cap that cannot be worked out is set to 0, so the text reads "$0K" and agrees with the
    // amount.
    if (SalaryCapUnits(cap) != DbResult::Ok)
        cap = 0;
    return FormatMoney(cap);
}

std::string FormatCapFigure(CapFigureKind kind, int32_t id, int32_t& amount)
{
    amount = 0;
    if (!InFranchise() || GetGameSetting(Setting::CapPenalties) != 1)
        return "None";
    switch (kind) {
    case CapFigureKind::TeamDeadMoney:
        // Ids that stand for no real team give an empty text, unlike the "None" for penalties that
        // are not counted.
        if (id == kFreeAgentTeam || id == kNoTeam || id == -1)
            return {};
        amount = DbValueOr(0, "select TCP0 from TEAM where TGID = ?"_q, id);
        break;
    case CapFigureKind::PlayerCapPenalty: {
        DeadMoney dead;
        if (id == kNoPlayer || PlayerDeadMoney(id, dead) != DbResult::Ok)
            return {};
        // The penalty is the sum of both parts of the dead money, not the near part alone.
        amount = dead.near + dead.far;
        break;
    }
    }
    return FormatMoney(amount);
}

FourCc GetModeDatabaseCode()
{
    const int32_t mode = ModeNumber();
    // Covers three mode numbers at once; a mode that matches none of the tests falls through to
    // the league database.
    if (ExhibitionLike(mode))
        return "EXHI"_cc;
    if (GetGameModeType() == GameModeType::Franchise)
        return "FRAN"_cc;
    if (mode == kRosterMode)
        return "ROST"_cc;
    return "LEAG"_cc;
}

}  // namespace franchise
