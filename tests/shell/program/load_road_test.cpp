// Loading a saved career from the office computer in the real program, with nothing but keys: a career is continued,
// saved and quit to the main menu, continued again and played on a day; then the office computer's load screen loads
// the save. The office comes back at the date of the save, with the calendar's rows as they were then, and the
// program says nothing of failures on the way.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "tdb/query.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/skivors/legend_status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace road;
using shell::Group;
using shell::State;
using namespace tdb::literals;

constexpr int32_t kSaveLoadScreen = 70;
constexpr int32_t kLoadScreen = 72;
constexpr int32_t kSimLogScreen = 93;

/// What the office shows of the career's day, and what the calendar holds.
struct Day {
    std::string date;
    std::string clock;
    franchise::Slot slot = 0;
    int32_t tasks = -1;
    int32_t mails = -1;
    franchise::TeamId team = franchise::kNoTeam;
    std::string hud;
};

Day DayNow()
{
    Day day;
    day.date = MovieText("_root.OVERLAY_3.dateText");
    day.clock = MovieText("_root.OVERLAY_3.clockText");
    day.slot = franchise::CalNow();
    EXPECT_EQ(tdb::DbExec("select count(*) into ? from CZTT"_q, &day.tasks), tdb::DbResult::Ok);
    EXPECT_EQ(tdb::DbExec("select count(*) into ? from MAIL"_q, &day.mails), tdb::DbResult::Ok);
    day.team = franchise::FranUserTeamId();
    day.hud = MovieText("_root.OVERLAY_3.taskText");
    return day;
}

/// Runs the season on to the first task of a later day, as the calendar's run ahead does.
Keys RunToTheNextDay()
{
    franchise::SeasonManager& season = franchise::Season();
    const franchise::Slot tomorrow = franchise::CalDayStart(franchise::CalNow()) + franchise::kSlotsPerDay;
    const std::optional<franchise::TaskRow> row = season.TaskAtOrAfter(tomorrow);
    EXPECT_TRUE(row && season.SimToTask(row->id)) << "the calendar holds a task after today";
    return {};
}

/// The office has the keys: its room is up with nothing over it, and its input context is the one that keys reach.
bool OfficeHasTheKeys()
{
    return InQuietOffice() && shell::GetInputContext() == shell::InputContext::Office;
}

/// The office's view rests on the object in focus, so that Enter uses it.
bool ViewAtRest()
{
    return OfficeHasTheKeys() && office::OfficeCameraIsSettled();
}

class LoadRoad : public ProgramHome {};

TEST_F(LoadRoad, ACareerLoadedFromTheOfficeComputerComesBackAtTheDateOfItsSave)
{
    SaveDriverCareer(home_);
    Hand hand;
    OfficeTurn turn(hand, kLeftKey);
    std::optional<Day> saved;
    std::optional<Day> playedOn;
    std::optional<Day> loaded;
    std::string loadRow;
    std::string question;
    std::string yes;
    bool leftTheOffice = false;
    const auto toComputer = [&] { return turn.To("HD01"); };
    const auto continueCareer = [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); };
    // The texts are read once the program has loaded them.
    const auto loadTitle = [] { return Upper(franchise::LookupUiText("SL03")); };
    hand.watch = [&] {
        if (playedOn && !shell::IsGroupActive(Group::OffField))
            leftTheOffice = true;
        if (!loadRow.empty() && PopupShown() && Upper(PopupTitle()) == loadTitle()) {
            question = MovieText("_root.OVERLAY_4.popupBody");
            yes = MovieText("_root.OVERLAY_4.button0.label");
        }
    };
    // The office's first-time help and notices are closed as they come up, and the load's question is answered with
    // its first button; the hand may still hold the Enter that chose the file when the question comes up.
    hand.aside = [&]() -> std::optional<Keys> {
        if (!PopupShown() || PopupTitle().empty())
            return std::nullopt;
        return Keys{kEnterKey};
    };
    hand.steps = {
        {"the main menu", OnMainMenu, continueCareer},
        // The room opens on the whole office: the arrows turn the view along it to the computer.
        {"the office", OfficeHasTheKeys, [] { return Keys{kLeftKey}; }},
        {"the computer in view", ViewAtRest, toComputer},
        {"the computer, to save", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("SAVE / LOAD"); }},
        {"the save menu", [] { return ScreenShown(kSaveLoadScreen) && !Level2("label1").empty(); },
         [] { return ChooseLine("SAVE AND QUIT TO THE MAIN MENU"); }},
        {"the main menu after the save", OnMainMenu, continueCareer},
        {"the continued office", OfficeHasTheKeys,
         [&] {
             saved = DayNow();
             return RunToTheNextDay();
         }},
        {"the run's log", [] { return ScreenShown(kSimLogScreen) && Level2("headingText") == "SIMULATION COMPLETE"; },
         [] { return Keys{kEnterKey}; }},
        {"the office a day on", [&] { return OfficeHasTheKeys() && franchise::CalNow() > saved->slot; },
         [&] {
             playedOn = DayNow();
             return Keys{kLeftKey};
         }},
        {"the computer in view again", ViewAtRest, toComputer},
        {"the computer, to load", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("SAVE / LOAD"); }},
        {"the save menu again", [] { return ScreenShown(kSaveLoadScreen) && !Level2("label1").empty(); },
         [&] { return ChooseLine(loadTitle()); }},
        {"the load screen's files", [] { return ScreenShown(kLoadScreen) && !Level2("lines.r0.t").empty(); },
         [&] {
             loadRow = Level2("lines.r0.t");
             return Keys{kEnterKey};
         }},
        {"the loaded office", [&] { return leftTheOffice && OfficeHasTheKeys(); },
         [&] {
             loaded = DayNow();
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (in focus: " << turn.LastCaption() << "; " << hand.sceneAtStop << ")";
    }));

    ASSERT_TRUE(saved && playedOn && loaded);
    EXPECT_FALSE(question.empty()) << "the load asks first";
    EXPECT_EQ(yes, "YES");
    EXPECT_FALSE(loadRow.empty());
    // The day played on moved the calendar, and the mail of the day came in.
    EXPECT_NE(playedOn->date, saved->date);
    EXPECT_NE(playedOn->mails, saved->mails);
    // The load brings back the saved day: its date and time on the HUD, its slot, its calendar and mail rows, and
    // its team.
    EXPECT_EQ(loaded->date, saved->date);
    EXPECT_EQ(loaded->clock, saved->clock);
    EXPECT_EQ(loaded->slot, saved->slot);
    EXPECT_EQ(loaded->tasks, saved->tasks);
    EXPECT_EQ(loaded->mails, saved->mails);
    EXPECT_EQ(loaded->team, saved->team);
    EXPECT_EQ(loaded->hud, saved->hud);
}

/// The place that the office's quick panel shows for the user's skivor in the Hall of Legends.
int32_t LegendPlace()
{
    return ui::LegendStatusFor(franchise::FranUserSkivorId()).place;
}

/// The league's head skivors, by team.
std::vector<std::pair<int32_t, int32_t>> HeadSkivors()
{
    std::vector<std::pair<int32_t, int32_t>> heads;
    int32_t skivor = 0;
    int32_t team = 0;
    tdb::DbScan rows("select CCID into ?, TGID into ? from SKVR where COPS = 0 and TGID <= ? order by TGID"_q, &skivor,
                     &team, franchise::kLastLeagueTeam);
    while (rows.Next())
        heads.emplace_back(team, skivor);
    EXPECT_EQ(rows.Result(), tdb::DbResult::Ok);
    return heads;
}

// The skivor's place in the Hall of Legends is the league's as it stands: the off-season's days change the league's
// staffs while the office is open, and a save and continue on such a day shows the place that the day showed.
TEST_F(LoadRoad, TheHallOfLegendsPlaceIsTheSameAfterASaveAndContinue)
{
    using franchise::TaskType;
    SaveDriverCareer(home_);
    Hand hand;
    hand.aside = [&]() -> std::optional<Keys> {
        if (ScreenShown(kSimLogScreen) && ui::ScreenLevelsIdle() && Level2("headingText") == "SIMULATION COMPLETE")
            return Keys{kEnterKey};
        if (TalkShown() && ui::ScreenLevelsIdle())
            return Keys{kEnterKey};
        if (!PopupShown() || !ui::ScreenLevelsIdle())
            return std::nullopt;
        return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? Keys{kRightKey, kEnterKey} : Keys{kEnterKey};
    };
    std::vector<std::pair<int32_t, int32_t>> headsAtStart;
    std::vector<std::pair<int32_t, int32_t>> headsBeforeSave;
    int32_t beforeSave = 0;
    int32_t afterLoad = 0;
    OfficeTurn turn(hand, kLeftKey);
    const auto onTheResigningDay = [] {
        return ViewAtRest() && franchise::Season().GetTaskType() == TaskType::ResignPlayers &&
               franchise::Season().GetRunState() == franchise::RunState::TaskRunning;
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office", OfficeHasTheKeys,
         [&] {
             headsAtStart = HeadSkivors();
             // The hall's place is looked at first, as the office's panel does as it comes up.
             EXPECT_GT(LegendPlace(), 0);
             return RunAheadTo(TaskType::ResignPlayers);
         }},
        {"the re-signing day's office", onTheResigningDay,
         [&] {
             if (beforeSave == 0) {
                 headsBeforeSave = HeadSkivors();
                 beforeSave = LegendPlace();
             }
             return turn.To("HD01");
         }},
        {"the computer, to save", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("SAVE / LOAD"); }},
        {"the save menu", [] { return ScreenShown(kSaveLoadScreen) && !Level2("label1").empty(); },
         [] { return ChooseLine("SAVE AND QUIT TO THE MAIN MENU"); }},
        ContinueOnMainMenu(),
        {"the continued re-signing day", onTheResigningDay,
         [&] {
             afterLoad = LegendPlace();
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_NE(headsBeforeSave, headsAtStart) << "the off-season has changed the league's head skivors";
    EXPECT_GT(beforeSave, 0) << "the skivor is ranked";
    EXPECT_EQ(afterLoad, beforeSave);
}

}  // namespace
