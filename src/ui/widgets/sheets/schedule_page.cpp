/*
 * Lists the calendar's games for one of four views: a team's preseason, a team's regular season,
 * the playoffs, or one week of the league. Initialize picks the opening view from the season's
 * current week. The toggles change view_, teamIndex_ or weekIndex_ and then call Build, which
 * walks the calendar and keeps the games that Takes accepts for that state. CellText and
 * SelectCell both read games_, where table row n is entry n - 1 because row 0 is the heading.
 * Selecting a game opens its box score if one is stored, or a popup if not.
 */
#include "ui/widgets/sheets/schedule_page.h"

#include <cstdio>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/team_rows.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/weeks.h"
#include "tdb/query.h"
#include "ui/league/box_score.h"
#include "ui/screens/generic_popup.h"
#include "ui/widgets/sheets/game_results.h"

namespace ui {

namespace {

using franchise::TeamId;
using franchise::WeekType;
using namespace tdb::literals;

constexpr TeamId kFirstNonLeagueTeam = franchise::kFreeAgentTeam;
constexpr TeamId kLastNonLeagueTeam = 1023;
// Statuses 2 to 4 show a score. Statuses 0, 5 and 6 hide the teams and show the round's name in
// the home column. Status 1 is in neither set, so it shows both teams with dashes for the result.
constexpr int32_t kFirstResultStatus = 2;
constexpr int32_t kLastResultStatus = 4;
constexpr int32_t kWaitingStatus = 5;
constexpr int32_t kStillWaitingStatus = 6;
constexpr int32_t kEmptyStatus = 0;
constexpr const char* kBoxScoreScreen = "screens\\OffField\\OBJComputer\\KGLcom\\BoxScores\\BoxScores";

// Week types are compared as integers here because Game and Takes hold them that way.
int32_t TypeOf(WeekType type)
{
    return static_cast<int32_t>(type);
}

// Relies on the playoff rounds standing together in WeekType, from WildCard to Championship. A
// type added between them would count as a round.
bool IsPlayoffType(int32_t type)
{
    return type >= TypeOf(WeekType::WildCard) && type <= TypeOf(WeekType::Championship);
}

struct RoundName {
    WeekType type;
    const char* text;  ///< a literal, or a text id when `lookedUp`
    bool lookedUp;
};
constexpr RoundName kRoundNames[] = {
    {WeekType::WildCard, "WC PLAYOFF", false},
    {WeekType::Divisional, "DIV PLAYOFF", false},
    {WeekType::Conference, "CONF CHAMP", false},
    {WeekType::Championship, "RD06", true},
};

std::string RoundNameOf(int32_t weekType)
{
    for (const RoundName& round : kRoundNames)
        if (TypeOf(round.type) == weekType)
            return round.lookedUp ? franchise::LookupUiText(round.text, kSheetTextLimit) : round.text;
    // Any week type that is not a playoff round has no name in the table and gets dashes.
    return " -- ";
}

// The format must take exactly two integers. Text longer than kSheetTextLimit is cut off.
std::string Formatted(const char* format, int32_t a, int32_t b)
{
    char text[kSheetTextLimit + 1];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

franchise::TeamId SchedulePage::SelectedTeam() const
{
    return franchise::LeagueTeamIdAt(teamIndex_);
}

void SchedulePage::Initialize()
{
    TeamId team = franchise::FranUserTeamId();
    // A user team id in this range is not a league team and has no schedule to open on, so the
    // first league team is shown instead.
    if (team >= kFirstNonLeagueTeam && team <= kLastNonLeagueTeam)
        team = franchise::LeagueTeamIdAt(0);
    // A team that is not found in the league also falls back to index 0.
    teamIndex_ = franchise::LeagueTeamIndexOf(team).value_or(0);
    franchise::SeasonWeek week{};
    // Without the season's week the page opens on the preseason view, and says why.
    if (const tdb::DbResult result = franchise::CalSeasonWeek(week); result != tdb::DbResult::Ok) {
        std::fprintf(stderr, "The schedule could not read the season's week (%.*s).\n",
                     static_cast<int>(tdb::ToString(result).size()), tdb::ToString(result).data());
        week = {};
    }
    const int32_t type = TypeOf(week.type);
    // Every week type that is neither regular season nor playoffs opens the preseason view.
    view_ = type == TypeOf(WeekType::Regular) ? ScheduleView::Regular
            : IsPlayoffType(type)             ? ScheduleView::Playoffs
                                              : ScheduleView::Preseason;
    weekIndex_ = 0;
    Build();
}

// Only the preseason and regular views depend on the selected team. The week view and the playoffs
// take games of all teams.
bool SchedulePage::Takes(int32_t week, int32_t weekType, TeamId home, TeamId away) const
{
    const TeamId team = SelectedTeam();
    const bool plays = home == team || away == team;
    switch (view_) {
    case ScheduleView::Week:
        // weekIndex_ runs through the preseason weeks first and then the regular season, while the
        // calendar counts each from 0. An index equal to kPreseasonWeeks therefore means regular
        // week 0.
        if (weekIndex_ < kPreseasonWeeks)
            return week == weekIndex_ && weekType == TypeOf(WeekType::Preseason);
        return week == weekIndex_ - kPreseasonWeeks && weekType == TypeOf(WeekType::Regular);
    case ScheduleView::Preseason:
        return plays && weekType == TypeOf(WeekType::Preseason);
    case ScheduleView::Regular:
        return plays && weekType == TypeOf(WeekType::Regular);
    case ScheduleView::Playoffs:
        return IsPlayoffType(weekType);
    }
    return false;
}

void SchedulePage::Build()
{
    games_.clear();
    franchise::CalendarTable& games = *franchise::Season().CursorOfKind(franchise::CalendarKind::PeerTasks);
    // The cursor comes from the season and not from this page, so it is put back to the start
    // before each walk.
    games.Rewind();
    while (games.Next()) {
        const franchise::PeerTaskRow row = franchise::PeerTaskRowOf(games.CurrentEntry());
        // The kind is tested first, so Takes is asked only about entries that are games.
        if (row.type != franchise::PeerTaskKind::Game || !Takes(row.week, TypeOf(row.weekType), row.home, row.away))
            continue;
        // Tested after the filter, so entries that do not belong to the view never use up room.
        // Matching games beyond kMostGames are left out.
        if (games_.size() == kMostGames)
            break;
        Game game{.slot = row.slot, .home = row.home, .away = row.away, .week = row.week, .number = row.game};
        const std::optional<GameResult> result = ReadGameResult(row);
        // A game whose result cannot be read gets no row at all.
        if (!result)
            continue;
        game.homeScore = result->homeScore;
        game.awayScore = result->awayScore;
        game.weekType = result->weekType;
        game.status = result->status;
        // Tells CellText to show the round in place of the two teams.
        game.roundOnly =
            game.status == kEmptyStatus || game.status == kWaitingStatus || game.status == kStillWaitingStatus;
        games_.push_back(game);
    }
}

std::string SchedulePage::ToggleTitle(int32_t toggle)
{
    if (toggle == 0)
        return franchise::LookupUiText("NH04", kSheetTextLimit);
    return view_ == ScheduleView::Week ? "WEEK NUMBER" : franchise::LookupUiText("RO35", kSheetTextLimit);
}

std::string SchedulePage::ToggleValue(int32_t toggle)
{
    if (toggle == 0) {
        switch (view_) {
        case ScheduleView::Preseason:
            return franchise::LookupUiText("NS02", kSheetTextLimit);
        case ScheduleView::Regular:
            return franchise::LookupUiText("NS03", kSheetTextLimit);
        case ScheduleView::Playoffs:
            return franchise::LookupUiText("NS01", kSheetTextLimit);
        case ScheduleView::Week:
            return "WEEK VIEW";
        }
    }
    if (view_ == ScheduleView::Week) {
        char text[kSheetTextLimit + 1];
        // Shown counting from 1: index 0 reads "PRESEASON - 1", and index kPreseasonWeeks reads
        // "REGULAR - 1".
        if (weekIndex_ >= kPreseasonWeeks)
            std::snprintf(text, sizeof text, "%s - %i", "REGULAR", weekIndex_ - kPreseasonWeeks + 1);
        else
            std::snprintf(text, sizeof text, "%s - %i", "PRESEASON", weekIndex_ + 1);
        return text;
    }
    if (view_ == ScheduleView::Playoffs)
        return franchise::LookupUiText("RO05", kSheetTextLimit);
    return franchise::TeamRow().DisplayName(SelectedTeam());
}

void SchedulePage::StepTeam(int32_t step)
{
    const int32_t count = franchise::LeagueTeamCount();
    // Adding count keeps the sum from going negative for a step of -1: with 32 teams, index 0 goes
    // to 31. The test above avoids a remainder by zero when there are no teams.
    if (count > 0)
        teamIndex_ = (teamIndex_ + step + count) % count;
}

// The second toggle changes the week in the week view and the team in the two team views. In the
// playoffs it changes nothing, though the list is still rebuilt.
void SchedulePage::ToggleLeft(int32_t toggle)
{
    constexpr int32_t kViews = 4;
    if (toggle == 0) {
        // The arithmetic relies on the views being numbered 1 to 4: 1 wraps to 4, and any other
        // goes down by one.
        view_ = static_cast<ScheduleView>(static_cast<int32_t>(view_) == 1 ? kViews : static_cast<int32_t>(view_) - 1);
    } else if (view_ == ScheduleView::Week) {
        weekIndex_ = (weekIndex_ + kWeekIndexes - 1) % kWeekIndexes;
    } else if (view_ != ScheduleView::Playoffs) {
        StepTeam(-1);
    }
    Build();
}

void SchedulePage::ToggleRight(int32_t toggle)
{
    constexpr int32_t kViews = 4;
    if (toggle == 0) {
        // For views numbered from 1, the remainder is taken before adding: 3 gives 4, and 4 gives
        // 0 + 1 = 1.
        view_ = static_cast<ScheduleView>(static_cast<int32_t>(view_) % kViews + 1);
    } else if (view_ == ScheduleView::Week) {
        weekIndex_ = (weekIndex_ + 1) % kWeekIndexes;
    } else if (view_ != ScheduleView::Playoffs) {
        StepTeam(1);
    }
    Build();
}

std::string SchedulePage::ResultText(const Game& game) const
{
    if (game.status < kFirstResultStatus || game.status > kLastResultStatus)
        return "  --  ";
    const TeamId team = SelectedTeam();
    // Won, lost or tied says something only of a team that played the game; the week view lists others too.
    if (view_ == ScheduleView::Playoffs || (game.home != team && game.away != team))
        return Formatted("%i - %i", game.homeScore, game.awayScore);
    const int32_t own = game.home == team ? game.homeScore : game.awayScore;
    const int32_t other = game.home == team ? game.awayScore : game.homeScore;
    // The letter is judged from the selected team's side, but the score is always printed home
    // first. A team that wins 24 to 17 away reads "W  17 - 24".
    const char* format = own > other ? "W  %i - %i" : own < other ? "L  %i - %i" : "T  %i - %i";
    return Formatted(format, game.homeScore, game.awayScore);
}

std::string SchedulePage::CellText(int32_t row, int32_t column)
{
    // The two null entries are the team columns, whose headings are literals. They must be
    // returned before the lookup below is reached.
    static constexpr const char* kHeadings[kColumns] = {"NH01", "NH05", nullptr, nullptr, "NH02"};
    if (column < 0 || column >= kColumns)
        return "-";
    if (row == 0) {
        if (column == 2)
            return "HOME TEAM";
        if (column == 3)
            return "AWAY TEAM";
        return franchise::LookupUiText(kHeadings[column], kSheetTextLimit);
    }
    if (row < 1 || row > static_cast<int32_t>(games_.size()))
        return "-";
    const Game& game = games_[static_cast<size_t>(row - 1)];
    const franchise::DateTimeText when = franchise::CalFormatSlot(game.slot, franchise::ClockStyle::AmPm);
    switch (column) {
    case 0:
        return when.date;
    case 4:
        return when.time;
    case 1:
        // For a round-only game the date and time are still shown; only the result and the teams
        // are replaced.
        return game.roundOnly ? " -- " : ResultText(game);
    case 2:
        return game.roundOnly ? RoundNameOf(game.weekType) : franchise::TeamRow().DisplayName(game.home);
    default:
        return game.roundOnly ? " -- " : franchise::TeamRow().DisplayName(game.away);
    }
}

// Says whether the season has reached a point where a game of this view and week can have a box
// score. It does not look at what is stored, which SelectCell checks separately. If the season's
// week cannot be read, the answer is no.
bool SchedulePage::BoxScoreCanExist(int32_t gameWeek) const
{
    franchise::SeasonWeek now{};
    if (franchise::CalSeasonWeek(now) != tdb::DbResult::Ok)
        return false;
    const int32_t type = TypeOf(now.type);
    struct StageTurn {
        WeekType type;
        int32_t number;
        ScheduleView view;
        int32_t gameWeek;
    };
    // The season has just passed to its next stage, and the last week of the one before still has its box scores.
    static constexpr StageTurn kTurns[] = {
        {WeekType::PreseasonOver, 3, ScheduleView::Preseason, 3},
        {WeekType::Regular, 0, ScheduleView::Preseason, 3},
        {WeekType::WildCard, 17, ScheduleView::Regular, 16},
        {WeekType::AllStar, 21, ScheduleView::Playoffs, 20},
    };
    // A view that matches the current stage accepts any week at once. Otherwise the break leads on
    // to the table of stage changes.
    switch (view_) {
    case ScheduleView::Preseason:
        if (type == TypeOf(WeekType::Preseason))
            return true;
        break;
    case ScheduleView::Regular:
        if (type == TypeOf(WeekType::Regular))
            return true;
        break;
    case ScheduleView::Playoffs:
        if (IsPlayoffType(type))
            return true;
        break;
    case ScheduleView::Week:
        // From the week view no box score can be opened, so SelectCell ends with the "SC11" popup
        // there.
        return false;
    }
    // All four parts must match. In wild card week 17, for example, the regular view still accepts
    // games of week 16 but not those of week 15.
    for (const StageTurn& turn : kTurns)
        if (type == TypeOf(turn.type) && now.number == turn.number && view_ == turn.view && gameWeek == turn.gameWeek)
            return true;
    return false;
}

void SchedulePage::SelectCell(int32_t row, int32_t)
{
    // The heading row and rows past the last game do nothing.
    if (row < 1 || row > static_cast<int32_t>(games_.size()))
        return;
    const Game& game = games_[static_cast<size_t>(row - 1)];
    int32_t storedWeek = -1;
    // Reads which week the stored box scores belong to. If nothing can be read, stored is false
    // and the last popup below is "SC11".
    const bool stored = tdb::DbExec("select SEWN into ? from BTES"_q, &storedWeek) == tdb::DbResult::Ok;
    const bool canExist = BoxScoreCanExist(game.week);
    if (stored && storedWeek == game.week && canExist) {
        int32_t week = 0;
        // Only the success of this query matters: it shows that the home team has a stored box
        // score. The week it reads is not used.
        if (tdb::DbExec("select SEWN into ? from BTES where TGID = ?"_q, &week, game.home) == tdb::DbResult::Ok) {
            // The game is handed over before LoadPage, so that the choice is in place when the
            // screen opens.
            BoxScoreSetGame(game.week, game.number, game.home, game.away, game.homeScore, game.awayScore);
            const std::array<const char*, 1> screen{kBoxScoreScreen};
            (void)Call("LoadPage", screen);
        } else {
            GenPopShowInfo("SC12", "GN15");
        }
        return;
    }
    // With week 5 stored, a game of week 7 gives "SC12" if its box score can exist. With week 7
    // stored, a game of week 5 gives "SC11".
    GenPopShowInfo(stored && storedWeek < game.week && canExist ? "SC12" : "SC11", "GN15");
}

}  // namespace ui
