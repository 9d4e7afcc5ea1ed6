// A user's draft day and the season's end in the real program, with nothing but keys: a career that the career driver
// saved between years is continued, and the season manager runs it ahead to the draft's first day, as the calendar's
// run ahead does. In the war room the ticker shows the picks to come and the best prospects left; the draft clipboard
// opens the draft notebook and its list, a pick asked for before the user's team is on the clock is refused, a pick
// made while the list is open leaves it at once, and once the user is on the clock, the question whether to draft the
// prospect chosen drafts him on YES and leaves him in the pool on NO. Each step reads what the screen shows, and the
// end checks the database.

#include "driver_career.h"
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/help_texts.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "owner_review.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "tdb/result.h"
#include "ui/input/pause_state.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/office/conversation_natives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace road;
using namespace tdb::literals;
using franchise::TaskType;

constexpr int32_t kTickerLevel = 1;
constexpr int32_t kDraftScreen = 118;
constexpr int32_t kNotebookScreen = 94;
constexpr int32_t kDraftListScreen = 111;
constexpr int32_t kSimLogScreen = 93;
constexpr int32_t kSaveLoadScreen = 70;
constexpr int32_t kMostLogEnters = 5;
constexpr int32_t kMostEscapes = 6;
constexpr int32_t kCellsPerRow = 8;
constexpr int32_t kShownRows = 13;
constexpr std::string_view kDraftQuestion = "ARE YOU SURE?";
constexpr std::string_view kAvailableToggle = "DRAFTED: AVAILABLE";

bool InOfficeEnvironment()
{
    return OfficeGroupRunning() && franchise::Season().IsActive();
}

/// The team on the draft's clock.
franchise::TeamId TeamOnClock()
{
    return tdb::DbValueOr(franchise::kNoTeam, "select TGID from DRIN"_q);
}

/// The team that drafted the player; the pool's own team while nobody has.
franchise::TeamId DraftedBy(franchise::PlayerId player)
{
    return tdb::DbValueOr(franchise::kNoTeam, "select DRTM from DRPL where PGID = ?"_q, player);
}

/// The prospect that a row of the draft list names, found in the pool by his shown name.
franchise::PlayerId ProspectNamed(const std::string& shown)
{
    franchise::PlayerId player{};
    tdb::DbScan pool("select PGID into ? from DRPL where DRTM = ?"_q, &player, franchise::kNoTeam);
    while (pool.Next())
        if (Upper(franchise::CopyPlayerFirstName(player) + " " + franchise::CopyPlayerLastName(player)) == shown)
            return player;
    return franchise::kNoPlayer;
}

/// The players of the list that the draft list shows, in the order of their ids.
std::vector<franchise::PlayerId> ListedProspects()
{
    std::vector<franchise::PlayerId> listed;
    for (int32_t index = 0; index < ui::RosterListCount(); ++index)
        listed.push_back(ui::RosterPlayerAt(index));
    std::ranges::sort(listed);
    return listed;
}

/// The prospects whom no team has drafted yet, in the order of their ids.
std::vector<franchise::PlayerId> StillInThePool()
{
    std::vector<franchise::PlayerId> pool;
    franchise::PlayerId player{};
    tdb::DbScan prospects("select PGID into ? from PLAY where TGID = ?"_q, &player, franchise::kDraftPoolTeam);
    while (prospects.Next())
        if (DraftedBy(player) == franchise::kNoTeam)
            pool.push_back(player);
    std::ranges::sort(pool);
    return pool;
}

std::string ListCell(int32_t row, int32_t column)
{
    return MovieText("_root.OVERLAY_2.cells.c" + std::to_string(row * kCellsPerRow + column) + ".t");
}

/// The simulation's log reads that the run ahead is over, and waits for the user's word.
bool RunAheadComplete()
{
    return ScreenShown(kSimLogScreen, kScreenLevel) && ui::ScreenLevelsIdle() &&
           MovieText("_root.OVERLAY_2.headingText") == "SIMULATION COMPLETE";
}

/// The hand of a road that runs the season ahead: between the steps it accepts the end of each run ahead with Enter
/// on the simulation's log, as a user does; a log that Enter does not let go of stops the road. `atLog` looks at the
/// calendar where the run stopped, before the log is let go.
struct LogClosingHand : Hand {
    int32_t logEnters = 0;
    int32_t logTries = 0;  ///< Enters on the log that is up now
    std::function<void()> atLog;

    LogClosingHand()
    {
        mostWait = kMostRunAheadWait;
        aside = [this]() -> std::optional<Keys> {
            if (!RunAheadComplete()) {
                logTries = 0;
                return std::nullopt;
            }
            if (logTries == 0 && atLog)
                atLog();
            ++logEnters;
            if (++logTries > kMostLogEnters)
                GiveUp();
            return Keys{kEnterKey};
        };
    }
    LogClosingHand(const LogClosingHand&) = delete;
    LogClosingHand& operator=(const LogClosingHand&) = delete;
};

/// The user's team's first pick of the draft.
int32_t UserFirstPick()
{
    return tdb::DbValueOr(-1, "select DPNM from DRPK where DPID = ? order by DPNM"_q, franchise::FranUserTeamId());
}

/// The user's team trades that pick of its own for the next pick that another team holds, as two teams would: that
/// team is then on the clock before the user's.
void UserTradesDown(int32_t pick)
{
    const franchise::TeamId user = franchise::FranUserTeamId();
    const int32_t later =
        tdb::DbValueOr(-1, "select DPNM from DRPK where DPNM > ? and DPID != ? order by DPNM"_q, pick, user);
    ASSERT_GE(later, 0) << "another team picks after pick " << pick;
    const franchise::TeamId other = tdb::DbValueOr(franchise::kNoTeam, "select DPID from DRPK where DPNM = ?"_q, later);
    ASSERT_EQ(tdb::DbExec("update DRPK set DPID = ? where DPNM = ?"_q, other, pick), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update DRPK set DPID = ? where DPNM = ?"_q, user, later), tdb::DbResult::Ok);
}

/// When the user's team holds the draft's first pick, it trades it down: a computer team then opens the draft.
void UserTradesDownFromTheFirstPick()
{
    if (UserFirstPick() == 0)
        UserTradesDown(0);
}

/// The user's team trades its first pick for that one with the team that holds it, as two teams would, unless it
/// holds that pick already.
void UserTradesFor(int32_t pick)
{
    const franchise::TeamId user = franchise::FranUserTeamId();
    const franchise::TeamId holder = tdb::DbValueOr(franchise::kNoTeam, "select DPID from DRPK where DPNM = ?"_q, pick);
    ASSERT_NE(holder, franchise::kNoTeam) << "the draft has a pick " << pick;
    if (holder == user)
        return;
    const int32_t own = UserFirstPick();
    ASSERT_GE(own, 0) << "the user's team holds a pick of the draft";
    ASSERT_EQ(tdb::DbExec("update DRPK set DPID = ? where DPNM = ?"_q, holder, own), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update DRPK set DPID = ? where DPNM = ?"_q, user, pick), tdb::DbResult::Ok);
}

/// The minutes left on the clock of the team that is on it, as the draft's clock shows them ("00:38").
int32_t ClockMinutesLeft()
{
    constexpr int32_t kMinutesPerHour = 60;
    const std::string shown = franchise::DraftDay().ClockText();
    const size_t colon = shown.find(':');
    if (colon == std::string::npos)
        return 0;
    return std::atoi(shown.substr(0, colon).c_str()) * kMinutesPerHour + std::atoi(shown.substr(colon + 1).c_str());
}

/// A computer team's clock with no more than this left may run out at any moment: the quickest of them picks ten
/// minutes early. The hand's own keys take a few minutes of the clock more on a machine so busy that the program
/// catches up with several of its steps between two looks of the hand.
constexpr int32_t kLeastClockToAskOn = 15;

class DraftRoad : public ProgramHome {};
class SeasonEndRoad : public ProgramHome {};

TEST_F(DraftRoad, TheTickerTheNotebookAndAPickOnTheClockThatYesDraftsAndNoDoesNot)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    franchise::TeamId team = franchise::kNoTeam;
    int32_t userFirstPick = -1;
    int32_t pickOnTheClock = -1;
    std::string tickerComing;
    std::string tickerBest;
    std::string legendInTheOffice;
    std::optional<std::string> legendBesideTicker;
    std::string firstOnClock;
    std::string clipboardCaption;
    std::string notebookHeading;
    std::string offClockAnswer;
    std::string notOnClockText;
    std::string questionText;
    std::string chosenName;
    franchise::PlayerId chosen = franchise::kNoPlayer;
    std::string questionTitle;
    std::string questionBody;
    franchise::TeamId afterNo = franchise::kNoTeam;
    franchise::TeamId afterYes = franchise::kNoTeam;
    franchise::TeamId teamOfPlayer = franchise::kNoTeam;
    int32_t picksBefore = 0;
    int32_t picksAfter = 0;
    std::vector<franchise::PlayerId> listedBefore;
    std::vector<franchise::PlayerId> listedOnTheClock;
    std::vector<franchise::PlayerId> availableBefore;
    std::vector<franchise::PlayerId> availableOnTheClock;
    std::string rowsOnTheClock;
    std::string candidateLine;
    std::string candidateSpeaker;
    std::string directorName;
    OfficeTurn turn(hand, kLeftKey);
    int32_t escapes = 0;
    bool talkAfterPick = false;
    bool officeBack = false;
    bool turnedBack = false;
    std::string captionBack;
    std::string captionMoved;
    bool askedOffTheClock = false;
    int32_t tradesDown = 0;

    const auto userPicks = [] {
        return tdb::DbValueOr(0, "select count(*) from DRPL where DRTM = ?"_q, franchise::FranUserTeamId());
    };
    // The draft list's row of the best prospect still in the pool, as the list is ordered.
    const auto firstUndrafted = [&] {
        for (int32_t row = 0; row < kShownRows; ++row) {
            const franchise::PlayerId player = ProspectNamed(ListCell(row, 0));
            if (player != franchise::kNoPlayer)
                return row;
        }
        return -1;
    };
    const auto pickRow = [&] {
        const int32_t row = firstUndrafted();
        EXPECT_GE(row, 0) << "the list shows a prospect still in the pool";
        chosenName = ListCell(row, 0);
        chosen = ProspectNamed(chosenName);
        std::vector<uint8_t> keys(static_cast<size_t>(std::max(row, 0)), kDownKey);
        keys.push_back(kEnterKey);
        return keys;
    };

    // Until the user has asked for a pick off the clock, a computer team stays on the clock before his: a team whose
    // clock may run out before his keys land has the user's team trade its turn down past the team after it, whose
    // clock is then fresh. The draft's clock runs in the program's steps and the hand's keys in the passes of its
    // main loop, and a busy machine fits several of the one into each of the other.
    hand.watch = [&] {
        if (askedOffTheClock || franchise::Season().GetTaskType() != franchise::TaskType::DraftDay ||
            franchise::DraftDay().ClockState() != franchise::DraftDayTask::Clock::Cpu ||
            franchise::DraftTeamOnClock(1) != franchise::FranUserTeamId() || ClockMinutesLeft() > kLeastClockToAskOn)
            return;
        UserTradesDown(franchise::DraftCurrentPick() + 1);
        userFirstPick = UserFirstPick();
        ++tradesDown;
    };
    hand.tellAtStop = [] {
        return "pick " + std::to_string(franchise::DraftCurrentPick()) + " with team " + std::to_string(TeamOnClock()) +
               " on the clock (the user's is " + std::to_string(franchise::FranUserTeamId()) + "), clock state " +
               std::to_string(static_cast<int32_t>(franchise::DraftDay().ClockState())) + " at " +
               franchise::DraftDay().ClockText() + ", the list's level " +
               std::to_string(static_cast<int32_t>(ui::ScreenLevelStateOf(kScreenLevel))) + " begun " +
               std::to_string(LevelMovieBegun(kScreenLevel)) + ", its first row " + ListCell(0, 0) +
               ", the season's failed step: " + franchise::Season().FailedStep();
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             team = franchise::FranUserTeamId();
             // The user's turn comes after a computer team's, whatever place the driver's year gave his team.
             UserTradesDownFromTheFirstPick();
             userFirstPick = UserFirstPick();
             legendInTheOffice = MovieText("_root.OVERLAY_2.legendText0");
             return RunAheadTo(franchise::TaskType::DraftDay);
         }},
        {"the draft's ticker",
         [] {
             return franchise::Season().GetTaskType() == franchise::TaskType::DraftDay &&
                    ScreenShown(kDraftScreen, kTickerLevel) &&
                    MovieText("_root.OVERLAY_1.comingText").starts_with("PICK") && !ui::GenPopBusy();
         },
         [&] {
             tickerComing = MovieText("_root.OVERLAY_1.comingText");
             tickerBest = MovieText("_root.OVERLAY_1.bestText");
             firstOnClock = Upper(franchise::CopyTeamNickname(TeamOnClock()));
             // The league's business of the weeks run ahead may have moved the pick that the user's team traded
             // down to (a signed free agent's compensation, say): his team takes the pick after the one on the
             // clock, so that its turn comes next.
             if (TeamOnClock() != franchise::FranUserTeamId())
                 UserTradesFor(franchise::DraftCurrentPick() + 1);
             userFirstPick = UserFirstPick();
             return std::vector<uint8_t>{};
         }},
        // The room's objects lie in a row: the hand turns one way until the clipboard is in focus, and the other way
        // once the end of the room stops him.
        {"the draft clipboard", [] { return ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             Keys keys = turn.To("HDCT");
             if (!hand.again) {
                 clipboardCaption = office::OfficeFocusedCaption();
                 legendBesideTicker = MovieText("_root.OVERLAY_2.legendText0");
             }
             return keys;
         }},
        {"the draft notebook", [] { return ScreenShown(kNotebookScreen, kScreenLevel) && !ListCell(0, 0).empty(); },
         [&] {
             notebookHeading = MovieText("_root.OVERLAY_2.rowsText");
             return std::vector<uint8_t>{kEnterKey};
         }},
        // The user turns the list to the prospects still to be had and waits there for his turn.
        {"the draft list before the user's turn",
         [] { return ScreenShown(kDraftListScreen, kScreenLevel) && !ListCell(0, 0).empty() && !ui::GenPopBusy(); },
         [&] {
             return std::vector<uint8_t>{kRightKey, kRightKey};
         }},
        {"the prospects still to be had",
         [] {
             return ScreenShown(kDraftListScreen, kScreenLevel) && !ui::GenPopBusy() && !ListCell(0, 0).empty() &&
                    MovieText("_root.OVERLAY_2.toggleText0") == kAvailableToggle;
         },
         [&] {
             if (TeamOnClock() == franchise::FranUserTeamId()) {
                 ADD_FAILURE() << "the user's team is on the clock at once";
                 return std::vector<uint8_t>{};
             }
             listedBefore = ListedProspects();
             availableBefore = StillInThePool();
             return pickRow();
         }},
        {"the answer off the clock", PopupShown,
         [&] {
             askedOffTheClock = true;
             offClockAnswer = MovieText("_root.OVERLAY_4.popupBody");
             notOnClockText = Upper(franchise::LookupUiText("DRF4"));
             // The draft's question in its place would mean that the user's team came on the clock as the key
             // landed: Enter would say YES to it. NO leaves the pick to be made, and the answer kept shows what came.
             if (PopupTitle() == kDraftQuestion)
                 return std::vector<uint8_t>{kRightKey, kEnterKey};
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the user's team on the clock",
         [] {
             return ScreenShown(kDraftListScreen, kScreenLevel) && !ui::GenPopBusy() &&
                    TeamOnClock() == franchise::FranUserTeamId() && !ListCell(0, 0).empty();
         },
         [&] {
             pickOnTheClock = franchise::DraftCurrentPick();
             listedOnTheClock = ListedProspects();
             availableOnTheClock = StillInThePool();
             rowsOnTheClock = MovieText("_root.OVERLAY_2.rowsText");
             picksBefore = userPicks();
             candidateLine = franchise::TheConversation().LineText();
             candidateSpeaker = ui::ConversationPaneTitle();
             if (const std::optional<franchise::SkivorId> director = franchise::FranSkivorByTeamRole(
                     franchise::FranUserTeamId(), franchise::StaffPost::ScoutingDirector))
                 directorName = tdb::DbValueOr(std::string(), "select CRLN from SKVR where CCID = ?"_q, *director);
             return pickRow();
         }},
        {"the question, answered NO",
         [] { return PopupShown() && MovieText("_root.OVERLAY_4.popupTitle") == kDraftQuestion; },
         [&] {
             questionTitle = MovieText("_root.OVERLAY_4.popupTitle");
             questionBody = MovieText("_root.OVERLAY_4.popupBody");
             questionText = Upper(franchise::FormatUiText("DRF1", chosenName.c_str()));
             EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.label"), "NO");
             return std::vector<uint8_t>{kRightKey, kEnterKey};
         }},
        {"the list after NO", [] { return ScreenShown(kDraftListScreen, kScreenLevel) && !ui::GenPopBusy(); },
         [&] {
             afterNo = DraftedBy(chosen);
             return pickRow();
         }},
        {"the question, answered YES",
         [] { return PopupShown() && MovieText("_root.OVERLAY_4.popupTitle") == kDraftQuestion; },
         [&] {
             EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.label"), "YES");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the pick made", [&] { return !ui::GenPopBusy() && DraftedBy(chosen) != franchise::kNoTeam; },
         [&] {
             afterYes = DraftedBy(chosen);
             teamOfPlayer = tdb::DbValueOr(franchise::kNoTeam, "select TGID from PLAY where PGID = ?"_q, chosen);
             picksAfter = userPicks();
             return std::vector<uint8_t>{};
         }},
        // Escape takes the user back out of the list and the notebook to the war room, whose objects answer the
        // arrows again; the talk with the scouts is over and does not come back.
        {"the office after the pick", [] { return ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             talkAfterPick = talkAfterPick || ScreenShown(kTalkScreen, kScreenLevel);
             const bool back = InOfficeEnvironment() && shell::GetInputContext() == shell::InputContext::Office &&
                               office::GetCurrentOfficeEnv().InteractionState() == 0;
             if (!back && escapes < kMostEscapes) {
                 ++escapes;
                 hand.again = true;
                 return std::vector<uint8_t>{kEscapeKey};
             }
             officeBack = back;
             captionBack = office::OfficeFocusedCaption();
             return std::vector<uint8_t>{turn.Way()};
         }},
        {"the office's focus moves", [] { return ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             captionMoved = office::OfficeFocusedCaption();
             talkAfterPick = talkAfterPick || ScreenShown(kTalkScreen, kScreenLevel);
             // At the end of the room's row the focus can only go the other way.
             if (captionMoved == captionBack && !turnedBack) {
                 turnedBack = true;
                 hand.again = true;
                 return std::vector<uint8_t>{turn.Way() == kRightKey ? kLeftKey : kRightKey};
             }
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (in focus: " << turn.LastCaption() << ", task "
            << static_cast<int32_t>(franchise::Season().GetTaskType()) << ", Enter on the log " << hand.logEnters
            << " times, the user's first pick " << userFirstPick << " after " << tradesDown << " trades down; "
            << hand.sceneAtStop << ")";
    }));

    EXPECT_GT(hand.logEnters, 0) << "the run ahead to the draft ends on the simulation's log";
    EXPECT_GT(userFirstPick, 0) << "a computer team picks first";
    EXPECT_EQ(pickOnTheClock, userFirstPick)
        << "the user's team is on the clock at its first pick, after " << tradesDown << " trades down";
    // On the clock, the scouts' question names their candidate.
    EXPECT_TRUE(candidateLine.starts_with("We're on the clock")) << candidateLine;
    EXPECT_EQ(candidateLine.find("INVALID"), std::string::npos) << candidateLine;
    // The team's scouting director puts the question, and the talk's pane names him.
    ASSERT_FALSE(directorName.empty()) << "the team has a scouting director";
    EXPECT_NE(candidateSpeaker.find(Upper(directorName)), std::string::npos) << candidateSpeaker;
    EXPECT_TRUE(candidateSpeaker.ends_with(", SD")) << candidateSpeaker;
    // The ticker: the first pick's team is on the clock, and the best prospects are listed by rank.
    EXPECT_TRUE(tickerComing.starts_with("PICK 1  " + firstOnClock)) << tickerComing;
    EXPECT_TRUE(tickerBest.starts_with("1) ")) << tickerBest;
    // The office's panel leaves the ticker's band its place: its Hall of Legends part, which lies over the band's
    // heading of the best prospects, gives way while the ticker is up.
    EXPECT_TRUE(legendInTheOffice.starts_with("HALL OF LEGENDS")) << legendInTheOffice;
    EXPECT_EQ(legendBesideTicker, std::optional<std::string>(""));
    EXPECT_EQ(clipboardCaption, "DRAFT CLIPBOARD");
    EXPECT_TRUE(notebookHeading.starts_with("PROSPECT 1 OF ")) << notebookHeading;
    EXPECT_EQ(offClockAnswer, notOnClockText);

    // The question names the prospect; NO leaves him in the pool, YES drafts him for the user's team.
    EXPECT_NE(chosen, franchise::kNoPlayer) << chosenName;
    EXPECT_EQ(questionTitle, kDraftQuestion);
    EXPECT_EQ(questionBody, questionText);
    EXPECT_EQ(afterNo, franchise::kNoTeam) << "NO drafts nobody";
    EXPECT_EQ(afterYes, team);
    EXPECT_EQ(picksAfter, picksBefore + 1);
    EXPECT_NE(teamOfPlayer, team) << "a pick is the user's to sign: until then he is on no roster";

    // The computer teams' picks, made while the list stood open, left the list of the prospects still to be had at
    // once: it holds those whom nobody has taken, and the list says how many.
    EXPECT_EQ(listedBefore, availableBefore);
    EXPECT_EQ(listedOnTheClock, availableOnTheClock);
    EXPECT_LT(listedOnTheClock.size(), listedBefore.size()) << "a computer team picked before the user";
    EXPECT_TRUE(rowsOnTheClock.ends_with(" OF " + std::to_string(listedOnTheClock.size()))) << rowsOnTheClock;

    // After the pick the war room is the user's again.
    EXPECT_TRUE(officeBack) << "Escape leads back to the office (" << escapes << " presses)";
    EXPECT_FALSE(talkAfterPick) << "the scouts' talk stays over once the pick is made";
    EXPECT_NE(captionMoved, captionBack) << "the arrows move the office's focus";
}

// The season's end: the calendar runs the year ahead to the end-of-year meeting with the owner, who keeps his skivor
// whatever the year's dice gave, the user hears him out and ends the meeting, and the days after it lead through the
// roll-over into the next year, whose first task is the start-of-year meeting. The year's number, the calendar and
// the league's year of its players move on once.
TEST_F(SeasonEndRoad, TheEndOfYearMeetingLeadsThroughTheRollOverToTheNextYearsFirstTask)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    hand.atLog = [] {
        if (ReviewComesNext())
            SettleTheReview(kJobKept);
    };
    int32_t yearBefore = 0;
    int32_t yearAfter = 0;
    franchise::TaskType meetingTask = franchise::TaskType::None;
    std::string ownerLine;
    std::string question;
    franchise::TaskType firstTask = franchise::TaskType::None;
    franchise::Slot firstSlot = 0;
    std::vector<std::string> talks;

    const auto ownerTalks = [] { return franchise::TheConversation().IsBusy(); };
    // In the office the arrows bring the focus to the chair where somebody waits to talk, and Enter sits down.
    SpotWalk chair;
    const auto toWaitingChair = [&] {
        const std::optional<int32_t> waiting = WaitingChair();
        return waiting ? chair.To(*waiting) : Keys{};
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             yearBefore = franchise::CalCalendarYear();
             return RunAheadTo(franchise::TaskType::EndOfYearMeeting);
         }},
        // The owner says his piece; the user answers with the first reply each time, until the office asks whether
        // he is done, and says yes. A meeting that the calendar leaves without that question stops the road there.
        {"the end-of-year meeting",
         [&] {
             const franchise::SeasonManager& season = franchise::Season();
             return InOfficeEnvironment() && season.GetRunState() == franchise::RunState::TaskRunning &&
                    ui::ScreenLevelsIdle() &&
                    (season.GetTaskType() == franchise::TaskType::EndOfYearMeeting ||
                     meetingTask == franchise::TaskType::EndOfYearMeeting);
         },
         [&] {
             if (franchise::Season().GetTaskType() != franchise::TaskType::EndOfYearMeeting) {
                 ADD_FAILURE() << "the meeting gave way to task "
                               << static_cast<int32_t>(franchise::Season().GetTaskType())
                               << " without asking whether it was done; the owner's last line: "
                               << (talks.empty() ? std::string("none") : talks.back());
                 shell::RequestQuit();
                 return std::vector<uint8_t>{};
             }
             meetingTask = franchise::Season().GetTaskType();
             if (PopupShown() && MovieText("_root.OVERLAY_4.popupTitle") == kDraftQuestion) {
                 question = MovieText("_root.OVERLAY_4.popupBody");
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? std::vector<uint8_t>{kRightKey, kEnterKey}
                                                                           : std::vector<uint8_t>{kEnterKey};
             }
             hand.again = true;
             if (PopupShown())
                 return std::vector<uint8_t>{kEnterKey};
             if (ownerTalks()) {
                 const std::string line = MovieText("_root.OVERLAY_2.lineText");
                 if (line.empty())
                     return std::vector<uint8_t>{};
                 if (talks.empty() || talks.back() != line)
                     talks.push_back(line);
                 if (ownerLine.empty())
                     ownerLine = line;
                 return std::vector<uint8_t>{kEnterKey};
             }
             return toWaitingChair();
         }},
        {"the next year's first task",
         [&] {
             const franchise::SeasonManager& season = franchise::Season();
             return InOfficeEnvironment() && season.GetRunState() == franchise::RunState::TaskRunning &&
                    franchise::CalCalendarYear() != yearBefore && ui::ScreenLevelsIdle();
         },
         [&] {
             yearAfter = franchise::CalCalendarYear();
             firstTask = franchise::Season().GetTaskType();
             firstSlot = franchise::Season().CurrentSlot();
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (task " << static_cast<int32_t>(franchise::Season().GetTaskType()) << ", run state "
            << static_cast<int32_t>(franchise::Season().GetRunState()) << ")";
    }));

    EXPECT_EQ(meetingTask, franchise::TaskType::EndOfYearMeeting);
    EXPECT_FALSE(ownerLine.empty()) << "the owner has his say at the year's end";
    // He looks back on the season, goes over each goal that he set with its outcome, says where the job stands,
    // and only then closes. The talk's screen shows his lines in capitals.
    std::string heard;
    for (const std::string& line : talks)
        heard += line + "\n";
    const auto said = [&](std::string_view words) {
        return std::ranges::count_if(talks, [&](const std::string& line) { return line.find(words) != line.npos; });
    };
    EXPECT_TRUE(ownerLine.starts_with("SIT DOWN, SKIVOR.")) << ownerLine;
    EXPECT_GT(said(": DONE.") + said(": MISSED."), 0) << "the year's goals are gone over:\n" << heard;
    EXPECT_EQ(said("YOUR CONTRACT") + said("EVERY GOAL MET") + said("YOUR JOB IS SAFE") + said("FULL CONFIDENCE") +
                  said("IN THAT CHAIR") + said("PATIENCE"),
              1)
        << "the job is spoken of once:\n"
        << heard;
    ASSERT_FALSE(talks.empty());
    EXPECT_EQ(talks.back(), "THAT'S EVERYTHING I HAD. LET'S GET BACK TO WORK.");
    EXPECT_EQ(said("<"), 0) << "every placeholder is filled";
    EXPECT_FALSE(question.empty()) << "the office asks whether the meeting is done";
    EXPECT_EQ(yearAfter, yearBefore + 1);
    EXPECT_EQ(firstTask, franchise::TaskType::StartOfYearMeeting);
    EXPECT_LT(firstSlot, franchise::kSlotsPerDay) << "the new year opens on its first day";
}

// A staff meeting in the season's last week, with one of the user's players hurt: the quarterbacks' skivor asks for
// a minute by himself (as in the play-offs, where players are hurt every week), and his talk comes up on the screen
// without the user choosing a seat. The user answers, sits down for the others who wait, says yes when the office
// asks whether he is done, and the calendar goes on to the next task.
TEST_F(SeasonEndRoad, AStaffMeetingWithPlayersHurtIsHeardToItsEndAndTheCalendarGoesOn)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    std::optional<franchise::TaskRow> meeting;
    TaskType meetingType = TaskType::None;
    bool endAsked = false;
    TaskType after = TaskType::None;
    std::vector<std::string> heard;
    std::vector<std::string> trace;
    SpotWalk chair;
    const auto note = [&](std::string what) {
        if (trace.empty() || trace.back() != what)
            trace.push_back(std::move(what));
    };
    const auto running = [] {
        return InOfficeEnvironment() && franchise::Season().GetRunState() == franchise::RunState::TaskRunning &&
               (ui::ScreenLevelsIdle() || PopupShown());
    };
    const auto answerPopup = [] {
        return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? Keys{kRightKey, kEnterKey} : Keys{kEnterKey};
    };
    // The user's quarterback is out for the season.
    const auto hurtQuarterback = [] {
        const franchise::TeamId team = franchise::FranUserTeamId();
        franchise::PlayerId quarterback = franchise::kNoPlayer;
        EXPECT_EQ(franchise::DbExec("select PGID into ? from PLAY where TGID = ? and PPOS = 0"_q, &quarterback, team),
                  franchise::DbResult::Ok);
        (void)franchise::DbExec("delete from INJY where PGID = ?"_q, quarterback);
        constexpr int32_t kForTheSeason = 254;
        EXPECT_EQ(franchise::DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = 1, INJL = ?, INIR = 0"_q,
                                    quarterback, team, kForTheSeason),
                  franchise::DbResult::Ok);
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"the season's last staff meeting ahead", running,
         [&] {
             hand.again = true;
             const franchise::SeasonManager& season = franchise::Season();
             note("task " + std::to_string(static_cast<int32_t>(season.GetTaskType())) + " at " +
                  std::to_string(season.CurrentSlot()));
             if (PopupShown())
                 return answerPopup();
             if (meeting && season.GetTaskType() == meeting->type && season.CurrentSlot() >= meeting->slot) {
                 meetingType = season.GetTaskType();
                 hand.again = false;
                 return Keys{};
             }
             if (meeting)
                 return Keys{};
             const franchise::Slot postseason = franchise::CalEventSlot(franchise::Milestone::PostseasonStart);
             franchise::CalendarTable& tasks = *season.CursorOfKind(franchise::CalendarKind::Tasks);
             tasks.Rewind();
             while (tasks.Next()) {
                 const franchise::TaskRow row = franchise::TaskRowOf(tasks.CurrentEntry());
                 if (row.type == TaskType::WeeklyStaffMeeting && row.slot > season.CurrentSlot() &&
                     row.slot < postseason)
                     meeting = row;
             }
             if (!meeting) {
                 ADD_FAILURE() << "the season holds no staff meeting";
                 shell::RequestQuit();
                 hand.again = false;
                 return Keys{};
             }
             hurtQuarterback();
             EXPECT_TRUE(franchise::Season().SimToTask(meeting->id));
             return Keys{};
         }},
        {"the staff meeting", running,
         [&] {
             hand.again = true;
             const franchise::SeasonManager& season = franchise::Season();
             if (season.GetTaskType() != meetingType || season.CurrentSlot() >= meeting->End()) {
                 after = season.GetTaskType();
                 hand.again = false;
                 shell::RequestQuit();
                 return Keys{};
             }
             if (PopupShown()) {
                 endAsked = endAsked || PopupTitle() == kDraftQuestion;
                 note("meeting: popup " + PopupTitle());
                 return answerPopup();
             }
             if (franchise::TheConversation().IsBusy()) {
                 if (!TalkShown())
                     return Keys{};
                 const std::string line = Level2("lineText");
                 if (heard.empty() || heard.back() != line)
                     heard.push_back(line);
                 return Keys{kEnterKey};
             }
             const std::optional<int32_t> waiting = WaitingChair();
             note("meeting: waiting " + std::to_string(waiting.value_or(-1)) + "; " + SceneNow());
             return waiting ? chair.To(*waiting) : Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    std::string road;
    for (const std::string& step : trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << ": " << hand.sceneAtStop << road;
    EXPECT_TRUE(
        std::ranges::any_of(heard, [](const std::string& line) { return line.starts_with("SKIVOR, GOT A MINUTE?"); }))
        << "the quarterbacks' skivor asked for a minute" << road;
    EXPECT_TRUE(endAsked) << "the office asked whether the meeting was done" << road;
    EXPECT_NE(after, TaskType::None) << road;
}

constexpr int32_t kRosterScreen = 29;
constexpr int32_t kPhoneCallScreen = 51;
constexpr int32_t kDirectoryScreen = 52;
constexpr int32_t kNegotiationScreen = 100;
constexpr int32_t kRosterCellsPerRow = 8;
constexpr int32_t kDirectoryRows = 12;
constexpr int32_t kMostToggles = 40;
constexpr std::string_view kProspectsToggle = "TEAM: DRAFT PROSPECTS";
constexpr std::string_view kDeal = "WE HAVE A DEAL";
/// The table's Right arrow raises a player's salary by this many money units; the hand offers this much more than
/// the agent asks.
constexpr int32_t kSalaryStep = 5;
constexpr int32_t kRaisePercent = 15;

/// The office at the task that the run ahead reached, with nothing over the room.
bool AtTask(franchise::TaskType type)
{
    const franchise::SeasonManager& season = franchise::Season();
    return season.GetTaskType() == type && season.GetRunState() == franchise::RunState::TaskRunning &&
           (road::InOffice() || PopupShown());
}

/// The roster's list once it shows the team that its first toggle names.
bool RosterShown()
{
    return ScreenShown(kRosterScreen, kScreenLevel) && !road::Level2("toggleText0").empty() && !ui::GenPopBusy();
}

std::string RosterCell(int32_t row, int32_t column)
{
    return road::Level2("cells.c" + std::to_string(row * kRosterCellsPerRow + column) + ".t");
}

/// The low and high end of the overall rating that the player card shows ("OVR 40-95"), as the scouts know it; a
/// player whom they know through and through shows his rating alone ("OVR 67"), a range of no width.
std::pair<int32_t, int32_t> CardOverallRange()
{
    const std::string ratings = road::Level2("cardAttributeText0");
    int32_t low = -1;
    int32_t high = -1;
    const int read = std::sscanf(ratings.c_str(), "OVR %d-%d", &low, &high);
    if (read == 1)
        return {low, low};
    if (read != 2)
        return {-1, -1};
    return {low, high};
}

int32_t ScoutGrade(franchise::PlayerId player)
{
    return tdb::DbValueOr(-1, "select SCRG from PLAY where PGID = ?"_q, player);
}

/// Where the player stands in the roster's list as it is ordered now; -1 when it does not hold him.
int32_t RosterIndexOf(franchise::PlayerId player)
{
    for (int32_t index = 0; index < ui::RosterListCount(); ++index)
        if (ui::RosterPlayerAt(index) == player)
            return index;
    return -1;
}

/// The roster's first toggle turned to the draft's prospects.
std::vector<uint8_t> ToProspects(Hand& hand, int32_t& toggles)
{
    if (road::Level2("toggleText0") == kProspectsToggle)
        return {};
    if (++toggles > kMostToggles) {
        ADD_FAILURE() << "the roster's teams hold no draft prospects: " << road::Level2("toggleText0");
        return {};
    }
    hand.again = true;
    return {kRightKey};
}

/// What the road saw of the prospect whom the user asked the scouting director about.
struct ProspectAsked {
    franchise::PlayerId prospect = franchise::kNoPlayer;
    franchise::TeamId team = franchise::kNoTeam;
    std::string listedName;
    std::string cardName;
    std::string fullName;
    std::string question;
    std::string questionBody;
    std::string questionAsked;
    std::pair<int32_t, int32_t> range{-1, -1};
    int32_t grade = -1;
};

/// At the computer on a scouting day: the player roster turned to the draft prospects, the first of them whom the
/// scouts do not know through and through yet chosen, the question that the task asks about him (of the text
/// `questionId`) answered YES, and the computer left.
std::vector<Step> AskTheScoutAbout(Hand& hand, OfficeTurn& room, ProspectAsked& asked, std::string_view questionId)
{
    auto toggles = std::make_shared<int32_t>(0);
    return {
        {"the computer on the scouting day", [] { return AtTask(franchise::TaskType::ScoutPlayers); },
         [&hand, &room] {
             if (PopupShown()) {
                 hand.again = true;
                 return std::vector<uint8_t>{kEnterKey};
             }
             return room.To("HD01");
         }},
        {"the computer's menu", [] { return ScreenShown(kComputerScreen, kScreenLevel); },
         [] { return ChooseLine("PLAYER ROSTER"); }},
        {"the draft prospects", RosterShown, [&hand, toggles] { return ToProspects(hand, *toggles); }},
        // A prospect whom the scouts know fully already has nothing left for them to find; the user takes the first
        // one on the list's first page that they know in part only.
        {"a prospect whom the scouts know in part",
         [] { return RosterShown() && Level2("toggleText0") == kProspectsToggle && !RosterCell(0, 1).empty(); },
         [&hand, &asked] {
             const int32_t rows = std::min(ui::RosterListCount(), kShownRows);
             int32_t row = 0;
             while (row < rows && ScoutGrade(ui::RosterPlayerAt(row)) <= 0)
                 ++row;
             EXPECT_LT(row, rows) << "the first page of prospects holds one whom the scouts know in part";
             row = std::min(row, rows - 1);
             asked.prospect = ui::RosterPlayerAt(row);
             asked.listedName = RosterCell(row, 1);
             hand.brisk = true;
             return std::vector<uint8_t>(static_cast<size_t>(std::max(row, 0)), kDownKey);
         }},
        {"the prospect's card", RosterShown,
         [&asked] {
             asked.team = tdb::DbValueOr(franchise::kNoTeam, "select TGID from PLAY where PGID = ?"_q, asked.prospect);
             asked.cardName = Level2("cardNameText");
             asked.fullName = Upper(franchise::CopyPlayerFirstName(asked.prospect) + " " +
                                    franchise::CopyPlayerLastName(asked.prospect));
             asked.range = CardOverallRange();
             asked.grade = ScoutGrade(asked.prospect);
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the question to the scout", PopupShown,
         [&asked, questionId] {
             asked.question = PopupTitle();
             asked.questionBody = MovieText("_root.OVERLAY_4.popupBody");
             asked.questionAsked = Upper(franchise::LookupUiText(questionId));
             EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.label"), "YES");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the roster after YES", RosterShown, [] { return std::vector<uint8_t>{kEscapeKey}; }},
        {"the computer, to leave it", [] { return ScreenShown(kComputerScreen, kScreenLevel); },
         [] { return std::vector<uint8_t>{kEscapeKey}; }},
    };
}

/// The question about the prospect as the screens showed it, and the prospect the card named.
void ExpectAsked(const ProspectAsked& asked)
{
    EXPECT_EQ(asked.team, franchise::kDraftPoolTeam);
    EXPECT_FALSE(asked.listedName.empty());
    EXPECT_EQ(asked.cardName, asked.fullName) << "the card names the prospect chosen in the list";
    EXPECT_EQ(asked.question, kDraftQuestion);
    EXPECT_EQ(asked.questionBody, asked.questionAsked);
}

/// Runs the season on from the task that is running now to the next, as the calendar's run ahead does.
// ] in the war room, while a computer team is on the clock on the draft's first day: the day's picks are made, and
// the second day comes with its picks still to be made.
/// The computer's picks of the draft's first quarter of rounds that its choice could not have made. There, a position
/// whose importance, less 20 for each player that the team has drafted there already, is under 76 is held back: the
/// choice comes to it only in its last steps, for a team that carries fewer players there than its roster needs (a
/// pick for need), or fewer than half as many again (for depth), or as the best left once every other step has found
/// nobody. This is how the league's kickers and punters wait for the later rounds. A text for each pick that breaks it.
std::vector<std::string> HeldBackPositionsTakenEarly()
{
    constexpr int32_t kQuarter = 25;
    constexpr int32_t kLeastValue = 76;
    constexpr int32_t kDrafteeCost = 20;
    constexpr int32_t kDepthPercent = 150;
    const int32_t teams = franchise::LeagueTeamCount();
    const int32_t rounds = tdb::DbValueOr(0, "select FNDR from MOPT"_q);
    EXPECT_GT(teams, 0);
    EXPECT_GT(rounds, 0);
    struct Pick {
        int32_t number;
        franchise::TeamId team;
        int32_t position;
        int32_t kind;
    };
    std::vector<Pick> picks;
    Pick pick{};
    tdb::DbScan drafted("select DPNM into ?, DRTM into ?, PDRP into ?, DRPN into ? from DRPL where DRTM <= ?"_q,
                        &pick.number, &pick.team, &pick.position, &pick.kind, franchise::kLastLeagueTeam);
    while (drafted.Next())
        picks.push_back(pick);
    EXPECT_EQ(drafted.Result(), tdb::DbResult::Ok);
    std::vector<std::string> broken;
    for (const Pick& made : picks) {
        if (teams <= 0 || rounds <= 0 || (made.number / teams + 1) * 100 / rounds > kQuarter ||
            made.kind == static_cast<int32_t>(franchise::DraftPickKind::User))
            continue;
        const auto earlier = std::ranges::count_if(picks, [&](const Pick& other) {
            return other.team == made.team && other.position == made.position && other.number < made.number;
        });
        const franchise::PosRef position(franchise::PosScheme::Roster, made.position);
        if (franchise::PosImportance(position) - kDrafteeCost * static_cast<int32_t>(earlier) >= kLeastValue)
            continue;
        int32_t carried = 0;
        int32_t playerPosition = 0;
        tdb::DbScan roster("select PPOS into ? from PLAY where TGID = ?"_q, &playerPosition, made.team);
        while (roster.Next())
            carried += franchise::RosterPositionOf(static_cast<franchise::Position>(playerPosition)) ==
                               static_cast<franchise::RosterPosition>(made.position)
                           ? 1
                           : 0;
        const int32_t need = franchise::PosRosterNeed(position);
        const auto kind = static_cast<franchise::DraftPickKind>(made.kind);
        const bool allowed = kind == franchise::DraftPickKind::BestAvailable ||
                             (kind == franchise::DraftPickKind::Need && carried < need) ||
                             (kind == franchise::DraftPickKind::Depth && carried < need * kDepthPercent / 100);
        if (!allowed)
            broken.push_back("pick " + std::to_string(made.number + 1) + ": team " + std::to_string(made.team) +
                             " took a " + std::string(franchise::PosAbbrev(position)) + " (kind " +
                             std::to_string(made.kind) + ", " + std::to_string(carried) + " on its roster)");
    }
    return broken;
}

TEST_F(DraftRoad, NextTaskOnTheFirstDayMakesTheDaysPicks)
{
    constexpr size_t kDayNameLength = 3;        // a date line opens with the day's name: "SAT 04/28/07, 10:00AM"
    constexpr int32_t kFirstDayPicks = 3 * 32;  // three rounds of the league's 32 teams
    SaveDriverCareer(home_);
    LogClosingHand hand;
    int32_t pickBefore = -1;
    int32_t pickAfter = -1;
    std::vector<std::string> heldBackTakenEarly;
    int32_t specialistsInTheFirstRound = -1;
    const auto pickOnTheTicker = [] {
        return franchise::Season().GetTaskType() == franchise::TaskType::DraftDay &&
               ScreenShown(kDraftScreen, kTickerLevel) && MovieText("_root.OVERLAY_1.comingText").starts_with("PICK") &&
               !ui::GenPopBusy();
    };
    const auto cpuOnClock = [&] {
        return pickOnTheTicker() && ui::ScreenLevelsIdle() && TeamOnClock() != franchise::FranUserTeamId();
    };
    // The run's log after the first day, read before the hand's Enter lets it go.
    std::string firstDayLog;
    std::string draftDate;
    const auto closeLog = hand.aside;
    hand.aside = [&]() -> std::optional<Keys> {
        if (firstDayLog.empty() && pickBefore >= 0 && RunAheadComplete()) {
            firstDayLog = MovieText("_root.OVERLAY_2.logText");
            draftDate = franchise::CalFormatSlot(franchise::CalEventSlot(franchise::Milestone::DraftStart),
                                                 franchise::ClockStyle::AmPm)
                            .date;
        }
        return closeLog();
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [] {
             // A computer team opens the draft, whatever place the driver's year gave the user's team.
             UserTradesDownFromTheFirstPick();
             return RunAheadTo(franchise::TaskType::DraftDay);
         }},
        {"the first day, a computer team on the clock", cpuOnClock,
         [&] {
             pickBefore = franchise::DraftCurrentPick();
             return std::vector<uint8_t>{kNextTaskKey};
         }},
        // The second day opens on its first pick, whichever team holds it: the user's brings the scouts' question,
        // which stands over the ticker, and the road takes either. It then waits for the run's log to have told of
        // the first day.
        {"the second day",
         [&] {
             return franchise::DraftCurrentPick() >= kFirstDayPicks &&
                    (pickOnTheTicker() ||
                     (franchise::Season().GetTaskType() == franchise::TaskType::DraftDay && TalkShown()));
         },
         [&] {
             if (pickAfter < 0) {
                 pickAfter = franchise::DraftCurrentPick();
                 heldBackTakenEarly = HeldBackPositionsTakenEarly();
                 specialistsInTheFirstRound = tdb::DbValueOr(
                     -1, "select count(*) from DRPL where DRTM <= ? and DPNM < ? and (PDRP = ? or PDRP = ?)"_q,
                     franchise::kLastLeagueTeam, franchise::LeagueTeamCount(),
                     static_cast<int32_t>(franchise::RosterPosition::K),
                     static_cast<int32_t>(franchise::RosterPosition::P));
             }
             hand.again = firstDayLog.empty();
             if (!hand.again)
                 shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (task " << static_cast<int32_t>(franchise::Season().GetTaskType()) << ")";
    }));

    EXPECT_LT(pickBefore, kFirstDayPicks);
    EXPECT_EQ(pickAfter, kFirstDayPicks) << "the first day's picks are all made, and no more";
    EXPECT_GE(specialistsInTheFirstRound, 0);
    std::string broken;
    for (const std::string& text : heldBackTakenEarly)
        broken += text + "\n";
    EXPECT_TRUE(heldBackTakenEarly.empty()) << specialistsInTheFirstRound << " kickers and punters in the first round\n"
                                            << broken;
    // The picks made for the user while he was away from the war room are his to read of.
    std::string told = firstDayLog;
    std::ranges::transform(told, told.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_NE(told.find("ROUND: YOU DRAFTED"), std::string::npos) << firstDayLog;
    // They stand under the draft day's date, not under that of the last task of the run that led to the draft.
    std::vector<std::string> dates;
    std::istringstream lines(firstDayLog);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > kDayNameLength && line[kDayNameLength] == ' ' && line.find('/') != std::string::npos &&
            std::isalpha(static_cast<unsigned char>(line.front())))
            dates.push_back(line);
    ASSERT_FALSE(dates.empty()) << firstDayLog;
    for (const std::string& date : dates)
        EXPECT_TRUE(date.starts_with(draftDate)) << date << " is not the draft's day, " << draftDate;
}

// The draft's second day by the board: while a computer team is on the clock, ] brings up the board, on which the
// picks come one a tick until the user's team is on the clock; the scouts then put their candidate to him, and his
// TAKE HIM drafts the player. Once the last pick is made the day asks whether the user is done, and his YES goes on
// to the task after the draft. The office's panel and bar name the board while the key would bring it up.
TEST_F(DraftRoad, TheBoardRunsTheSecondDaysPicksUpToEachOfTheUsersTurns)
{
    constexpr int32_t kFirstDayPicks = 3 * 32;
    constexpr int32_t kDraftPicks = 7 * 32;
    constexpr int32_t kMostBoardOpenings = 16;
    SaveDriverCareer(home_);
    LogClosingHand hand;
    hand.mostWait = kMostWait;
    int32_t userTurns = -1;
    int32_t boardOpenings = 0;
    int32_t talksOnTheClock = 0;
    int32_t userPicksBefore = -1;
    int32_t userPicksAfter = -1;
    int32_t drafted = -1;
    std::string panelHint;
    std::string barHint;
    // The scouts' word at each of the user's turns: the pick on the clock and the player they named.
    std::vector<std::pair<int32_t, std::string>> named;
    std::vector<std::string> taken;  ///< the player drafted at each of those picks, once the draft is over
    franchise::TaskType after = franchise::TaskType::None;
    const auto userPicks = [] {
        return tdb::DbValueOr(0, "select count(*) from DRPL where DRTM = ?"_q, franchise::FranUserTeamId());
    };
    const auto inWarRoom = [] {
        return franchise::Season().GetTaskType() == franchise::TaskType::DraftDay &&
               ScreenShown(kDraftScreen, kTickerLevel);
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [] {
             // A computer team opens the draft, whatever place the driver's year gave the user's team.
             UserTradesDownFromTheFirstPick();
             return RunAheadTo(franchise::TaskType::DraftDay);
         }},
        {"the first day, a computer team on the clock",
         [&] {
             return inWarRoom() && ui::ScreenLevelsIdle() && !ui::GenPopBusy() &&
                    TeamOnClock() != franchise::FranUserTeamId() && InOffice();
         },
         [] { return std::vector<uint8_t>{kNextTaskKey}; }},
        {"the second day",
         [&] {
             if (franchise::Season().GetTaskType() != franchise::TaskType::DraftDay)
                 return true;
             return OfficeGroupRunning() && franchise::DraftCurrentPick() >= kFirstDayPicks && ui::ScreenLevelsIdle();
         },
         [&] {
             hand.again = true;
             if (franchise::Season().GetTaskType() != franchise::TaskType::DraftDay) {
                 after = franchise::Season().GetTaskType();
                 drafted = tdb::DbValueOr(0, "select count(*) from DRPL where DRTM <= ?"_q, franchise::kLastLeagueTeam);
                 userPicksAfter = userPicks();
                 for (const auto& turn : named) {
                     const franchise::PlayerId player =
                         tdb::DbValueOr(franchise::kNoPlayer, "select PGID from DRPL where DPNM = ? and DRTM = ?"_q,
                                        turn.first, franchise::FranUserTeamId());
                     taken.push_back(
                         Upper(franchise::CopyPlayerFirstName(player) + " " + franchise::CopyPlayerLastName(player)));
                 }
                 hand.again = false;
                 return std::vector<uint8_t>{};
             }
             if (userTurns < 0) {
                 userTurns = tdb::DbValueOr(-1, "select count(*) from DRPK where DPNM >= ? and DPID = ?"_q,
                                            kFirstDayPicks, franchise::FranUserTeamId());
                 userPicksBefore = userPicks();
             }
             if (ui::GenPopBusy()) {
                 // The board runs by itself; the day's last question is answered YES.
                 if (!PopupShown() || MovieText("_root.OVERLAY_4.popupTitle") != kDraftQuestion)
                     return std::vector<uint8_t>{};
                 return MovieText("_root.OVERLAY_4.button0.label") == "YES"
                            ? std::vector<uint8_t>{kEnterKey}
                            : std::vector<uint8_t>{kRightKey, kEnterKey};
             }
             if (TalkShown()) {
                 talksOnTheClock += TeamOnClock() == franchise::FranUserTeamId() ? 1 : 0;
                 named.emplace_back(franchise::DraftCurrentPick(), Level2("lineText"));
                 EXPECT_EQ(Level2("choice0"), "TAKE HIM.");
                 return std::vector<uint8_t>{kEnterKey};
             }
             if (!InOffice())
                 return std::vector<uint8_t>{kEscapeKey};  // the notebook that his pick opened
             if (!inWarRoom() || TeamOnClock() == franchise::FranUserTeamId() || ++boardOpenings > kMostBoardOpenings)
                 return std::vector<uint8_t>{};
             if (panelHint.empty()) {
                 panelHint = MovieText("_root.OVERLAY_2.roadText");
                 barHint = MovieText("_root.OVERLAY_3.roomHelp");
             }
             return std::vector<uint8_t>{kNextTaskKey};
         }},
        // Once the ticker has gone, the office's panel shows the Hall of Legends again, which gave way to it.
        {"the office's panel after the draft",
         [] {
             return OfficeGroupRunning() && !ScreenShown(kDraftScreen, kTickerLevel) &&
                    MovieText("_root.OVERLAY_2.legendText0").starts_with("HALL OF LEGENDS");
         },
         [] {
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (" << hand.sceneAtStop << ", pick " << franchise::DraftCurrentPick() << ", clock "
            << static_cast<int32_t>(franchise::DraftDay().ClockState()) << ", board "
            << franchise::DraftDay().BoardShown() << ", popup " << ui::GenPopBusy() << ")";
    }));

    EXPECT_EQ(drafted, kDraftPicks) << "every pick of the draft is made";
    ASSERT_GT(userTurns, 0) << "the user's team picks on the second day";
    EXPECT_EQ(talksOnTheClock, userTurns) << "each of his turns stops the board and brings the scouts' question";
    EXPECT_EQ(userPicksAfter, userPicksBefore + userTurns);
    // TAKE HIM drafts the very player the scouts named.
    ASSERT_EQ(taken.size(), named.size());
    for (size_t turn = 0; turn < named.size(); ++turn)
        EXPECT_NE(named[turn].second.find("THE BOARD SAYS " + taken[turn] + "."), std::string::npos)
            << "pick " << named[turn].first + 1 << " went to " << taken[turn] << ": " << named[turn].second;
    EXPECT_LE(boardOpenings, userTurns + 1) << "one board runs the picks up to each of his turns, and one to the end";
    EXPECT_EQ(panelHint, "]  PICKS UP TO YOUR TURN");
    EXPECT_NE(barHint.find("]  DRAFT BOARD"), std::string::npos) << barHint;
    EXPECT_NE(after, franchise::TaskType::DraftDay);
}

std::vector<uint8_t> RunOnToTheNextTask()
{
    franchise::SeasonManager& season = franchise::Season();
    const std::optional<franchise::TaskRow> next = season.TaskAtOrAfter(season.GetCurrentTaskRow().End());
    EXPECT_TRUE(next && season.SimToTask(next->id)) << "a task follows the scouting";
    return {};
}

// Scouting by hand: on the day that the scouting director works, the user opens the player roster on the computer,
// turns it to the draft prospects and asks the director to look at one of them. Once the task's time is over, as the
// calendar's run ahead has it, the scouts know the prospect better: his card shows a narrower range of ratings.
TEST_F(DraftRoad, AProspectThatTheUserHasScoutedShowsANarrowerRangeOfRatings)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    hand.mostWait = kMostWait;
    OfficeTurn room(hand, kRightKey, FirstLook::AlongTheRoom);
    OfficeTurn roomAfter(hand, kRightKey, FirstLook::AlongTheRoom);
    int32_t toggles = 0;
    ProspectAsked asked;
    std::string cardNameAfter;
    std::pair<int32_t, int32_t> rangeAfter{-1, -1};
    int32_t gradeAfter = -1;

    hand.steps = {
        ContinueOnMainMenu(),
        // The week after the combine: the draft class is what the scouts look at.
        {"the office of the new year", InOffice,
         [] {
             franchise::SeasonManager& season = franchise::Season();
             const std::optional<franchise::TaskRow> scouting = season.FindTaskAfter(
                 franchise::TaskType::ScoutPlayers, franchise::CalEventSlot(franchise::Milestone::OfferSheetsStart));
             EXPECT_TRUE(scouting && season.SimToTask(scouting->id)) << "the calendar holds a scouting day";
             return std::vector<uint8_t>{};
         }},
    };
    hand.Add(AskTheScoutAbout(hand, room, asked, "RO55"));
    hand.Add({
        // The director's time runs out as the calendar runs on to the next task.
        {"the office after the roster", InOffice, RunOnToTheNextTask},
        {"the computer after the scouting",
         [] {
             return franchise::Season().GetTaskType() != franchise::TaskType::ScoutPlayers &&
                    AtTask(franchise::Season().GetTaskType());
         },
         [&] {
             if (PopupShown()) {
                 hand.again = true;
                 return std::vector<uint8_t>{kEnterKey};
             }
             return roomAfter.To("HD01");
         }},
        {"the computer's menu again", [] { return ScreenShown(kComputerScreen, kScreenLevel); },
         [] { return ChooseLine("PLAYER ROSTER"); }},
        {"the draft prospects again", RosterShown, [&] { return ToProspects(hand, toggles); }},
        {"the scouted prospect in the list",
         [] { return RosterShown() && Level2("toggleText0") == kProspectsToggle && !RosterCell(0, 1).empty(); },
         [&] {
             const int32_t index = RosterIndexOf(asked.prospect);
             EXPECT_GE(index, 0) << "the prospect is still listed";
             hand.brisk = true;
             return std::vector<uint8_t>(static_cast<size_t>(std::max(index, 0)), kDownKey);
         }},
        {"the scouted prospect's card", RosterShown,
         [&] {
             cardNameAfter = Level2("cardNameText");
             rangeAfter = CardOverallRange();
             gradeAfter = ScoutGrade(asked.prospect);
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    });
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) { out << " (" << hand.sceneAtStop << ")"; }));

    ExpectAsked(asked);
    EXPECT_EQ(cardNameAfter, asked.cardName) << "the card shows the scouted prospect";
    ASSERT_GE(asked.range.first, 0) << "the card shows a range of his overall rating";
    ASSERT_GE(rangeAfter.first, 0);
    EXPECT_LT(gradeAfter, asked.grade) << "the scouts know the prospect better";
    EXPECT_LT(rangeAfter.second - rangeAfter.first, asked.range.second - asked.range.first)
        << "before " << asked.range.first << "-" << asked.range.second << ", after " << rangeAfter.first << "-"
        << rangeAfter.second;
    if (gradeAfter == 0) {
        EXPECT_EQ(rangeAfter.first, rangeAfter.second) << "the scouts know everything about him: his rating itself";
    }
}

/// The prospects on the scouting list, in the order that the list holds them.
std::vector<franchise::PlayerId> ScoutingList()
{
    std::vector<franchise::PlayerId> listed;
    franchise::PlayerId player = franchise::kNoPlayer;
    tdb::DbScan rows("select PGID into ? from PTBS"_q, &player);
    while (rows.Next())
        listed.push_back(player);
    EXPECT_EQ(tdb::AllowNoRow(rows.Result()), tdb::DbResult::Ok);
    return listed;
}

// The combine's list by hand: on the scouting day of the week before the combine the scouting task asks the user for
// prospects to list. The scouting director in the chair tells him how; he opens the player roster on the computer,
// turns it to the draft prospects and puts the first few on the list, each with YES to the question; each counts
// towards the task, and the bar over the roster shows it at once. The list is the combine's and outlasts the task.
TEST_F(DraftRoad, TheUserListsProspectsForTheCombineFromTheRoster)
{
    constexpr size_t kToList = 3;
    SaveDriverCareer(home_);
    LogClosingHand hand;
    hand.mostWait = kMostWait;
    OfficeTurn room(hand, kRightKey, FirstLook::AlongTheRoom);
    int32_t toggles = 0;
    int32_t goal = -1;
    int32_t listedBefore = -1;
    std::vector<franchise::PlayerId> chosen;
    std::vector<std::string> questions;
    std::vector<franchise::PlayerId> listedAtTheEnd;
    int32_t progress = -1;
    bool completeAfter = false;
    std::vector<franchise::PlayerId> listedAfterTheTask;
    franchise::TaskType nextTask = franchise::TaskType::None;
    std::string askedText;
    std::vector<franchise::TeamId> chosenTeams;
    SpotWalk walk;
    std::vector<std::string> scoutLines;
    std::string progressShown;
    std::string lineOnReturn;

    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year", InOffice,
         [] {
             franchise::SeasonManager& season = franchise::Season();
             const franchise::Slot weekBefore = static_cast<franchise::Slot>(
                 franchise::CalEventSlot(franchise::Milestone::CombineStart) - franchise::kSlotsPerWeek);
             const std::optional<franchise::TaskRow> scouting =
                 season.FindTaskAfter(franchise::TaskType::ScoutPlayers, weekBefore);
             EXPECT_TRUE(scouting && season.SimToTask(scouting->id))
                 << "the week before the combine has a scouting day";
             return std::vector<uint8_t>{};
         }},
        // The scout waits in the chair: the hand walks round to him and hears what he has to say.
        {"the scout's chair on the scouting day", [] { return AtTask(franchise::TaskType::ScoutPlayers); },
         [&] {
             if (PopupShown()) {
                 hand.again = true;
                 return std::vector<uint8_t>{kEnterKey};
             }
             const std::optional<int32_t> chair = WaitingChair();
             EXPECT_TRUE(chair) << "the scout waits to talk";
             if (!chair)
                 return std::vector<uint8_t>{};
             hand.again = office::GetCurrentOfficeEnv().CurrentHotspot() != *chair;
             return walk.To(*chair);
         }},
        {"the scout's talk", TalkShown,
         [&] {
             scoutLines.push_back(Level2("lineText"));
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the computer on the scouting day",
         [] { return AtTask(franchise::TaskType::ScoutPlayers) && !ScreenShown(kTalkScreen); },
         [&] {
             if (PopupShown()) {
                 hand.again = true;
                 return std::vector<uint8_t>{kEnterKey};
             }
             if (goal < 0) {
                 askedText = Upper(franchise::LookupUiText("RO51"));
                 goal = franchise::CurrentTaskObject().Goal();
                 listedBefore = static_cast<int32_t>(ScoutingList().size());
             }
             return room.To("HD01");
         }},
        {"the computer's menu", [] { return ScreenShown(kComputerScreen, kScreenLevel); },
         [] { return ChooseLine("PLAYER ROSTER"); }},
        {"the draft prospects", RosterShown, [&] { return ToProspects(hand, toggles); }},
        // Down the list to the next prospect not yet chosen, and Enter asks whether to list him.
        {"the next prospect",
         [] {
             return PopupShown() ||
                    (RosterShown() && Level2("toggleText0") == kProspectsToggle && !RosterCell(0, 1).empty());
         },
         [&] {
             if (PopupShown()) {
                 questions.push_back(MovieText("_root.OVERLAY_4.popupBody"));
                 EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.label"), "YES");
                 hand.again = true;
                 return std::vector<uint8_t>{kEnterKey};
             }
             if (chosen.size() == kToList) {
                 progressShown = MovieText("_root.OVERLAY_3.progressLine");
                 listedAtTheEnd = ScoutingList();
                 progress = franchise::CurrentTaskObject().Progress();
                 completeAfter = franchise::CurrentTaskIsComplete();
                 return std::vector<uint8_t>{kEscapeKey};
             }
             const auto index = static_cast<int32_t>(chosen.size());
             chosen.push_back(ui::RosterPlayerAt(index));
             chosenTeams.push_back(
                 tdb::DbValueOr(franchise::kNoTeam, "select TGID from PLAY where PGID = ?"_q, chosen.back()));
             hand.again = true;
             hand.brisk = true;
             std::vector<uint8_t> keys(static_cast<size_t>(std::max(index - ui::RosterCurrentIndex(), 0)), kDownKey);
             keys.push_back(kEnterKey);
             return keys;
         }},
        {"the computer, to leave it", [] { return ScreenShown(kComputerScreen, kScreenLevel); },
         [&] {
             std::string line = Upper(Level2("label" + Level2("selected")));
             lineOnReturn = line.starts_with("* ") ? line.substr(2) : line;
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the office after the roster", InOffice, RunOnToTheNextTask},
        {"the task after the scouting",
         [] {
             return franchise::Season().GetTaskType() != franchise::TaskType::ScoutPlayers &&
                    AtTask(franchise::Season().GetTaskType());
         },
         [&] {
             nextTask = franchise::Season().GetTaskType();
             listedAfterTheTask = ScoutingList();
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) { out << " (" << hand.sceneAtStop << ")"; }));

    ASSERT_FALSE(scoutLines.empty());
    EXPECT_NE(scoutLines.front().find("PLAYER ROSTER"), std::string::npos)
        << "the scout says where to hand him players: " << scoutLines.front();
    EXPECT_EQ(progressShown, std::to_string(kToList) + " OF " + std::to_string(goal))
        << "the bar over the roster shows each prospect listed";
    EXPECT_EQ(listedBefore, 0) << "nobody is listed before the user lists them";
    EXPECT_GE(goal, static_cast<int32_t>(kToList)) << "the task asks for prospects to list";
    ASSERT_EQ(questions.size(), kToList);
    for (const std::string& question : questions)
        EXPECT_EQ(question, askedText);
    for (const franchise::TeamId team : chosenTeams)
        EXPECT_EQ(team, franchise::kDraftPoolTeam) << "the prospects chosen are of the draft class";
    for (const franchise::PlayerId prospect : chosen) {
        EXPECT_NE(std::ranges::find(listedAtTheEnd, prospect), listedAtTheEnd.end()) << "listed: " << prospect;
    }
    EXPECT_EQ(listedAtTheEnd.size(), kToList) << "the list holds the prospects chosen, once each";
    EXPECT_EQ(progress, static_cast<int32_t>(kToList)) << "each prospect listed is a step of the task";
    EXPECT_EQ(completeAfter, goal == static_cast<int32_t>(kToList));
    EXPECT_NE(nextTask, franchise::TaskType::None);
    std::ranges::sort(listedAtTheEnd);
    std::ranges::sort(listedAfterTheTask);
    EXPECT_EQ(listedAfterTheTask, listedAtTheEnd) << "the combine's list outlasts the task";
    EXPECT_EQ(lineOnReturn, "PLAYER ROSTER") << "the computer's menu comes back on the program left";
}

/// A call on the phone's call screen, with the other party's message and the answers to give.
bool CallShown()
{
    return ScreenShown(kPhoneCallScreen, kScreenLevel) && franchise::TheConversation().IsBusy() &&
           !road::Level2("choice0").empty();
}

/// The directory's list as it stands, once it has been drawn.
bool DirectoryShown()
{
    return ScreenShown(kDirectoryScreen, kScreenLevel) && !road::Level2("counterText").empty() &&
           !franchise::TheConversation().IsBusy();
}

/// Down the directory's list to the first line that `wanted` takes, then Enter. The list scrolls with the cursor,
/// which starts at the top, so the line under it is that many rows from the first shown.
std::vector<uint8_t> ChooseListed(Hand& hand, const std::function<bool(const std::string&)>& wanted,
                                  std::string* chosen)
{
    const int32_t selected = std::atoi(road::Level2("selected").c_str());
    const int32_t first = selected >= kDirectoryRows ? selected - kDirectoryRows + 1 : 0;
    const std::string line = road::DirectoryRow(selected - first);
    if (wanted(line)) {
        if (chosen)
            *chosen = line;
        return {kEnterKey};
    }
    const std::string counter = road::Level2("counterText");
    if (counter == std::to_string(selected + 1) + " OF " + std::to_string(selected + 1)) {
        ADD_FAILURE() << "the list holds no line that the road wants; the last is " << line;
        shell::RequestQuit();
        return {};
    }
    hand.again = true;
    hand.brisk = true;
    return {kDownKey};
}

/// A person's name as the directory's lists write it: in full, or the first name's initial once that is long, cut
/// short once even that is.
std::string DirectoryName(const std::string& first, const std::string& last)
{
    constexpr size_t kLongName = 15;
    constexpr size_t kCutAt = 18;
    std::string name = first + " " + last;
    if (name.size() >= kLongName) {
        name = std::string(1, first.empty() ? ' ' : first.front()) + ". " + last;
        if (name.size() >= kCutAt)
            name = name.substr(0, kCutAt) + "...";
    }
    return Upper(name);
}

/// The contract that a player's row holds.
struct Contract {
    franchise::TeamId team = franchise::kNoTeam;
    int32_t yearsLeft = -1;
    int32_t length = -1;
    int32_t scoutGrade = -1;
    int32_t round = -1;  ///< of the draft that took him
};

Contract ContractOf(franchise::PlayerId player)
{
    Contract contract;
    EXPECT_EQ(franchise::DbExec("select TGID into ?, PCYL into ?, PCON into ?, SCRG into ?, PDRO into ? from PLAY "
                                "where PGID = ?"_q,
                                &contract.team, &contract.yearsLeft, &contract.length, &contract.scoutGrade,
                                &contract.round, player),
              franchise::DbResult::Ok);
    return contract;
}

/// The unsigned players as the database holds them: those whom the user may call (nobody's picks, or his own), and
/// the picks of other teams, whose rights lie with those teams.
struct Unsigned {
    int32_t callable = 0;
    int32_t othersPicks = 0;
};

Unsigned CountUnsigned()
{
    Unsigned counts;
    franchise::PlayerId player = franchise::kNoPlayer;
    franchise::TeamId previous = franchise::kNoTeam;
    tdb::DbScan players("select PGID into ?, PPTI into ? from PLAY where TGID = ?"_q, &player, &previous,
                        franchise::kFreeAgentTeam);
    while (players.Next()) {
        const franchise::TeamId drafter = DraftedBy(player);
        const bool othersPick = previous == franchise::kDraftPoolTeam && drafter <= franchise::kLastLeagueTeam &&
                                drafter != franchise::FranUserTeamId();
        ++(othersPick ? counts.othersPicks : counts.callable);
    }
    EXPECT_EQ(players.Result(), tdb::DbResult::Ok);
    return counts;
}

/// Of the user's draft picks who have not signed yet, the one whom the directory's list of unsigned players shows
/// first (by position, then the best first); his rights stay with the user's team after the draft.
franchise::PlayerId UnsignedPick()
{
    franchise::PlayerId player = franchise::kNoPlayer;
    tdb::DbScan unsignedPlayers("select PGID into ? from PLAY where TGID = ? order by PPOS, POVR desc"_q, &player,
                                franchise::kFreeAgentTeam);
    while (unsignedPlayers.Next())
        if (DraftedBy(player) == franchise::FranUserTeamId())
            return player;
    return franchise::kNoPlayer;
}

// Signing the draft's picks: after the draft the user's picks wait among the unsigned players with their rights
// kept for his team. In a signing task of the weeks after the draft the user calls the agent of one of them from
// the phone's directory, takes the rookie's terms to the negotiation table and offers what the agent asks; the
// rookie signs with the user's team for the years offered.
TEST_F(DraftRoad, TheUsersDraftPickSignsHisRookieContractThroughHisAgent)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    hand.mostWait = kMostWait;
    OfficeTurn room(hand, kRightKey, FirstLook::AlongTheRoom);
    franchise::PlayerId rookie = franchise::kNoPlayer;
    std::string rookieListed;  ///< the start of his line in the directory: position and name
    std::string rookiePosition;
    std::string listed;
    std::string opening;
    std::string status;
    std::string subject;
    std::string question;
    std::string answer;
    franchise::NegotiationSituation situation = franchise::NegotiationSituation::None;
    bool drafted = false;
    bool raised = false;
    int32_t askedSalary = 0;
    int32_t offeredSalary = 0;
    std::string askedTerm;
    std::string offeredTerm;
    int32_t offeredLength = 0;
    franchise::TeamId user = franchise::kNoTeam;
    franchise::TeamId drafter = franchise::kNoTeam;
    Contract before;
    Contract after;
    int32_t recordState = -1;
    std::string counter;
    Unsigned freeAgents;

    hand.steps = {
        ContinueOnMainMenu(),
        // The run ahead takes the draft as it comes, the user's picks included.
        {"the office of the new year", road::InOffice,
         [] {
             franchise::SeasonManager& season = franchise::Season();
             const std::optional<franchise::TaskRow> signing = season.FindTaskAfter(
                 franchise::TaskType::SignPlayers, franchise::CalEventSlot(franchise::Milestone::LateSigningStart));
             EXPECT_TRUE(signing && season.SimToTask(signing->id)) << "the calendar holds signing days after the draft";
             return std::vector<uint8_t>{};
         }},
        {"the phone in the signing task", [] { return AtTask(franchise::TaskType::SignPlayers); },
         [&] {
             if (PopupShown()) {
                 hand.again = true;
                 return std::vector<uint8_t>{kEnterKey};
             }
             if (rookie == franchise::kNoPlayer) {
                 user = franchise::FranUserTeamId();
                 rookie = UnsignedPick();
                 if (rookie == franchise::kNoPlayer) {
                     ADD_FAILURE() << "the user's team has no unsigned pick after the draft";
                     shell::RequestQuit();
                     return std::vector<uint8_t>{};
                 }
                 rookieListed =
                     Upper(std::string(franchise::PlayRow().PositionAbbrev(rookie))) + "   " +
                     DirectoryName(franchise::CopyPlayerFirstName(rookie), franchise::CopyPlayerLastName(rookie)) +
                     "   ";
                 rookiePosition = std::string(franchise::PlayRow().PositionAbbrev(rookie));
                 drafter = DraftedBy(rookie);
                 before = ContractOf(rookie);
             }
             return room.To("HD03");
         }},
        {"the unsigned players in the directory", DirectoryShown,
         [&] {
             return ChooseListed(
                 hand, [](const std::string& line) { return line == "FREE AGENTS"; }, nullptr);
         }},
        {"the rookie in the list",
         [] { return DirectoryShown() && road::DirectoryRow(0).find("AGENT") != std::string::npos; },
         [&] {
             if (counter.empty()) {
                 counter = road::Level2("counterText");
                 freeAgents = CountUnsigned();
             }
             return ChooseListed(
                 hand, [&](const std::string& line) { return line.starts_with(rookieListed); }, &listed);
         }},
        {"the agent on the phone", CallShown,
         [&] {
             opening = road::Level2("lineText");
             EXPECT_EQ(road::Level2("choice0"), "LET'S TALK.")
                 << "the call of " << franchise::TheConversation().CallerText() << " opened with: " << opening
                 << " (chosen from the line " << listed << ")";
             return std::vector<uint8_t>{kEnterKey};
         }},
        // The user offers a little more salary than the agent asks, as a user who wants his pick signed does.
        {"the negotiation table",
         [] { return ScreenShown(kNegotiationScreen, kScreenLevel) && !Level2("term0").empty(); },
         [&] {
             const franchise::NegotiationSession* talk = franchise::ContractNegotiationCurrent();
             if (!talk) {
                 ADD_FAILURE() << "the table has no negotiation";
                 return std::vector<uint8_t>{kEnterKey};
             }
             if (!raised) {
                 raised = true;
                 EXPECT_EQ(talk->person, rookie)
                     << "the table's talk is of " << franchise::CopyPlayerLastName(talk->person)
                     << ", the call chosen from the line " << listed << ", which opened with: " << opening;
                 situation = talk->situation;
                 drafted = talk->draftedByTeam;
                 askedSalary = talk->askedSalary;
                 askedTerm = Level2("term0");
                 status = Level2("statusLine");
                 subject = Level2("subjectLine");
                 const int32_t more =
                     std::max(1, (talk->askedSalary * kRaisePercent / 100 + kSalaryStep - 1) / kSalaryStep);
                 hand.again = true;
                 hand.brisk = true;
                 return std::vector<uint8_t>(static_cast<size_t>(more), kRightKey);
             }
             offeredSalary = talk->offerSalary;
             offeredLength = talk->offerLength;
             offeredTerm = Level2("term0");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the question of the offer", PopupShown,
         [&] {
             question = road::PopupTitle();
             EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.label"), "SUBMIT OFFER");
             return std::vector<uint8_t>{kRightKey, kEnterKey};
         }},
        {"the agent's answer", CallShown,
         [&] {
             answer = road::Level2("lineText");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the office after the call", road::InOffice,
         [&] {
             after = ContractOf(rookie);
             recordState = tdb::DbValueOr(-1, "select CNRE from CNPL where PGID = ?"_q, rookie);
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) { out << " (" << hand.sceneAtStop << ")"; }));

    EXPECT_EQ(drafter, user) << "the rookie is the user's own pick";
    EXPECT_EQ(before.team, franchise::kFreeAgentTeam) << "unsigned until the deal";
    EXPECT_FALSE(opening.empty());
    EXPECT_NE(listed.find("   ROUND " + std::to_string(before.round) + " PICK   "), std::string::npos)
        << "the directory marks the user's own pick: " << listed;
    EXPECT_GT(freeAgents.othersPicks, 0) << "the other teams have picks of their own still to sign";
    EXPECT_EQ(counter, "1 OF " + std::to_string(freeAgents.callable))
        << "the free agents listed leave out the other teams' " << freeAgents.othersPicks << " picks";
    EXPECT_NE(subject.find(rookiePosition), std::string::npos) << "the table names the rookie: " << subject;
    EXPECT_EQ(situation, franchise::NegotiationSituation::Rookie);
    EXPECT_TRUE(drafted) << "the rookie's demand follows the rookie scale of his pick";
    EXPECT_GT(offeredSalary, askedSalary) << "the Right arrow raises the salary offered";
    EXPECT_NE(offeredTerm, askedTerm) << "the table shows the raised salary";
    EXPECT_EQ(question, "SUBMIT OFFER");
    EXPECT_TRUE(answer.starts_with(kDeal)) << answer;
    ASSERT_GT(offeredLength, 0);
    EXPECT_EQ(after.team, user);
    EXPECT_EQ(after.length, offeredLength);
    EXPECT_EQ(after.yearsLeft, offeredLength);
    EXPECT_EQ(after.scoutGrade, 0) << "his own team knows its signed rookie";
    EXPECT_TRUE(recordState == -1 || recordState == 0) << "the talk's record is settled: " << recordState;
}

class SavedTaskRoad : public ProgramHome {};

/// The road of a task saved in its room and continued: the season is run ahead to the task (`first` runs just before
/// that, when given), the office computer's save menu saves the career and quits to the main menu once `ready` holds
/// in the task's room, and CONTINUE brings the career back. `back` runs once the office is up again in that room with
/// the task in hand, and its own steps follow.
std::vector<Step> SavedInItsRoom(Hand& hand, OfficeTurn& turn, TaskType type, franchise::OfficeView view,
                                 std::function<bool()> ready, std::function<void()> back, std::vector<Step> then,
                                 std::function<void()> first = {})
{
    const office::RoomIndex room = office::OfficeRoomForEnv(static_cast<uint32_t>(view));
    // The task's first-time help and the notices that come up on the way are closed as they come.
    hand.aside = [before = hand.aside]() -> std::optional<Keys> {
        if (std::optional<Keys> keys = before ? before() : std::nullopt)
            return keys;
        if (PopupShown() && !PopupTitle().empty())
            return Keys{kEnterKey};
        return std::nullopt;
    };
    const auto inItsRoom = [type, room] {
        return franchise::Season().GetTaskType() == type &&
               franchise::Season().GetRunState() == franchise::RunState::TaskRunning &&
               office::OfficeCurrentRoomIndex() == room && ui::ScreenLevelsIdle() && !ui::GenPopBusy();
    };
    std::vector<Step> steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [type, first] {
             if (first)
                 first();
             return RunAheadTo(type);
         }},
        {"the task in its room", [inItsRoom, ready] { return inItsRoom() && ready(); }, [] { return Keys{}; }},
        {"the computer in view", [] { return ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&turn] { return turn.To("HD01"); }},
        {"the computer, to save", [] { return ScreenShown(kComputerScreen); },
         [] { return ChooseLine("SAVE / LOAD"); }},
        {"the save menu", [] { return ScreenShown(kSaveLoadScreen) && !Level2("label1").empty(); },
         [] { return ChooseLine("SAVE AND QUIT TO THE MAIN MENU"); }},
        ContinueOnMainMenu(),
        {"the task in its room once continued", [inItsRoom] { return OfficeGroupRunning() && inItsRoom(); },
         [back] {
             back();
             return Keys{};
         }},
    };
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

// A career saved from the war room's computer on the draft's first day and continued: the office comes back in the
// war room with the draft in hand, at the pick of the save, and the draft's clock runs and its picks go on with no key
// pressed.
TEST_F(SavedTaskRoad, ADraftDayGoesOnInTheWarRoomOnceContinued)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    OfficeTurn turn(hand, kLeftKey);
    int32_t pickAtSave = -1;
    int32_t pickAtLoad = -1;
    franchise::DraftDayTask::Clock clockState{};
    // The save is made while a computer team is on the clock, so that the picks go on without the user.
    const auto computerOnClock = [&] {
        pickAtSave = franchise::DraftCurrentPick();
        return franchise::DraftDay().ClockState() == franchise::DraftDayTask::Clock::Cpu &&
               TeamOnClock() != franchise::FranUserTeamId();
    };
    const auto back = [&] {
        pickAtLoad = franchise::DraftCurrentPick();
        clockState = franchise::DraftDay().ClockState();
    };
    hand.steps =
        SavedInItsRoom(hand, turn, TaskType::DraftDay, franchise::OfficeView::WarRoom, computerOnClock, back,
                       {{"a pick made with no key pressed", [&] { return franchise::DraftCurrentPick() > pickAtLoad; },
                         [] {
                             shell::RequestQuit();
                             return Keys{};
                         }}},
                       // A computer team opens the draft, so that the save comes before the user's first turn.
                       UserTradesDownFromTheFirstPick);
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (in focus: " << turn.LastCaption() << "; " << hand.sceneAtStop << ")";
    }));
    EXPECT_EQ(pickAtLoad, pickAtSave) << "the draft comes back at the pick of its save";
    EXPECT_TRUE(clockState == franchise::DraftDayTask::Clock::Cpu || clockState == franchise::DraftDayTask::Clock::User)
        << static_cast<int32_t>(clockState);
}

// A career saved from the meeting room's computer during a weekly staff meeting and continued: the meeting goes on in
// the meeting room, on the day and at the time of the save, with its staff's talk still to be heard.
TEST_F(SavedTaskRoad, AStaffMeetingGoesOnInTheMeetingRoomOnceContinued)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    OfficeTurn turn(hand, kLeftKey);
    franchise::Slot savedAt = 0;
    franchise::Slot loadedAt = 1;
    int32_t pendingAtSave = -1;
    int32_t pendingAtLoad = -2;
    const auto talkWaits = [&] {
        savedAt = franchise::CalNow();
        pendingAtSave = franchise::TheConversation().PendingTotal();
        return pendingAtSave > 0;
    };
    const auto back = [&] {
        loadedAt = franchise::CalNow();
        pendingAtLoad = franchise::TheConversation().PendingTotal();
        shell::RequestQuit();
    };
    hand.steps = SavedInItsRoom(hand, turn, TaskType::WeeklyStaffMeeting, franchise::OfficeView::MeetingRoom, talkWaits,
                                back, {});
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) {
        out << " (in focus: " << turn.LastCaption() << "; " << hand.sceneAtStop << ")";
    }));
    EXPECT_EQ(loadedAt, savedAt);
    EXPECT_EQ(pendingAtLoad, pendingAtSave) << "the staff's talk comes back with the meeting";
}

}  // namespace

// Office hours left with YES once the visitor has been put off: the staff meeting after them still takes the user to
// the meeting room, where the staff's talk is heard (a talk left pending at the end of office hours is played out
// with nobody watching, and must not hold the room or the talk of the next task).
TEST_F(SeasonEndRoad, OfficeHoursLeftUnheardStillLeadToAStaffMeetingWithItsRoomAndItsTalk)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
    bool hoursHeld = false;
    bool putOff = false;
    bool hoursEndAsked = false;
    office::RoomIndex meetingRoom = office::RoomIndex::Office;
    bool talkStarted = false;
    std::vector<std::string> trace;
    SpotWalk chair;
    const auto note = [&](std::string what) {
        if (trace.empty() || trace.back() != what) {
            if (std::getenv("STRANDEL_ROAD_TRACE"))
                std::fprintf(stderr, "  %s\n", what.c_str());
            trace.push_back(std::move(what));
        }
    };
    const auto running = [] {
        return InOfficeEnvironment() && franchise::Season().GetRunState() == franchise::RunState::TaskRunning &&
               (ui::ScreenLevelsIdle() || PopupShown());
    };
    hand.steps = {
        ContinueOnMainMenu(),
        {"office hours ahead", running,
         [&] {
             hand.again = true;
             const TaskType task = franchise::Season().GetTaskType();
             note("task " + std::to_string(static_cast<int32_t>(task)) +
                  (PopupShown() ? " popup " + PopupTitle() : ""));
             if (PopupShown()) {
                 if (PopupTitle() == kDraftQuestion && task == TaskType::StaffOfficeHours)
                     hoursEndAsked = true;
                 return MovieText("_root.OVERLAY_4.button0.label") == "NO" ? std::vector<uint8_t>{kRightKey, kEnterKey}
                                                                           : std::vector<uint8_t>{kEnterKey};
             }
             if (task == TaskType::StaffOfficeHours) {
                 // The user does the task's work on his screens and leaves the visitor waiting: the office then
                 // asks whether he is done, and he says yes.
                 if (!hoursHeld)
                     (void)franchise::Season().TickTaskProgress();
                 hoursHeld = true;
                 // The visitor asks for a few minutes, and the user puts him off.
                 if (franchise::TheConversation().IsBusy()) {
                     if (!TalkShown())
                         return Keys{};
                     note("hours: the visitor asks: " + Level2("lineText") + " / " + Level2("choice1"));
                     return std::exchange(putOff, true) ? Keys{kEnterKey} : Keys{kDownKey, kEnterKey};
                 }
                 note("hours: " + SceneNow() + " progress " +
                      std::to_string(franchise::CurrentTaskObject().Progress()) + "/" +
                      std::to_string(franchise::CurrentTaskObject().Goal()));
                 return Keys{};
             }
             if (hoursHeld && task == TaskType::WeeklyStaffMeeting) {
                 hand.again = false;
                 return Keys{};
             }
             if (hoursHeld)
                 return RunAheadTo(TaskType::WeeklyStaffMeeting);
             const bool hoursPlanned = franchise::Season().FindTaskAfter(TaskType::StaffOfficeHours).has_value();
             return RunAheadTo(hoursPlanned ? TaskType::StaffOfficeHours : TaskType::GameDay);
         }},
        {"the staff meeting", running,
         [&] {
             hand.again = true;
             meetingRoom = office::OfficeCurrentRoomIndex();
             if (franchise::TheConversation().IsBusy()) {
                 talkStarted = true;
                 hand.again = false;
                 shell::RequestQuit();
                 return Keys{};
             }
             if (PopupShown())
                 return Keys{kEnterKey};
             const std::optional<int32_t> waiting = WaitingChair();
             note("meeting: room " + std::to_string(static_cast<int32_t>(meetingRoom)) + " focus " +
                  std::to_string(office::GetCurrentOfficeEnv().CurrentHotspot()) + " waiting " +
                  std::to_string(waiting.value_or(-1)) + "; " + SceneNow());
             return waiting ? chair.To(*waiting) : Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    std::string road;
    for (const std::string& step : trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << ": " << hand.sceneAtStop << road;
    EXPECT_TRUE(hoursHeld);
    EXPECT_TRUE(putOff) << "the visitor asked for a few minutes" << road;
    EXPECT_TRUE(hoursEndAsked) << road;
    EXPECT_EQ(meetingRoom, office::RoomIndex::MeetingRoom) << road;
    EXPECT_TRUE(talkStarted) << road;
}
