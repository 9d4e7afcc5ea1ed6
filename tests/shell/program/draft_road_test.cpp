// A user's draft day and the season's end in the real program, with nothing but keys: a career that the career driver
// saved between years is continued, and the season manager runs it ahead to the draft's first day, as the calendar's
// run ahead does. In the war room the ticker shows the picks to come and the best prospects left; the draft clipboard
// opens the draft notebook and its list, a pick asked for before the user's team is on the clock is refused, and once
// it is, the question whether to draft the prospect chosen drafts him on YES and leaves him in the pool on NO. Each
// step reads what the screen shows, and the end checks the database.

#include "driver_career.h"
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "kiv/extension.h"
#include "office/environment.h"
#include "office/help_texts.h"
#include "office/hotspot_handlers.h"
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
#include "ui/generic_popup.h"
#include "ui/pause_state.h"
#include "ui/screen_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace road;
using namespace tdb::literals;

constexpr int32_t kTickerLevel = 1;
constexpr int32_t kDraftScreen = 118;
constexpr int32_t kNotebookScreen = 94;
constexpr int32_t kDraftListScreen = 111;
constexpr int32_t kTalkScreen = 59;
constexpr int32_t kSimLogScreen = 93;
constexpr int32_t kMostLogEnters = 5;
constexpr int32_t kMostEscapes = 6;
constexpr int32_t kCellsPerRow = 8;
constexpr int32_t kShownRows = 13;
constexpr std::string_view kDraftQuestion = "ARE YOU SURE?";
constexpr auto kMostTime = std::chrono::seconds(900);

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
/// on the simulation's log, as a user does; a log that Enter does not let go of stops the road.
struct LogClosingHand : Hand {
    int32_t logEnters = 0;
    int32_t logTries = 0;  ///< Enters on the log that is up now

    LogClosingHand()
    {
        mostTime = kMostTime;
        mostWait = kMostTime;
        aside = [this]() -> std::optional<Keys> {
            if (!RunAheadComplete()) {
                logTries = 0;
                return std::nullopt;
            }
            ++logEnters;
            if (++logTries > kMostLogEnters)
                GiveUp();
            return Keys{kEnterKey};
        };
    }
    LogClosingHand(const LogClosingHand&) = delete;
    LogClosingHand& operator=(const LogClosingHand&) = delete;
};

class DraftRoad : public ProgramHome {};
class SeasonEndRoad : public ProgramHome {};

TEST_F(DraftRoad, TheTickerTheNotebookAndAPickOnTheClockThatYesDraftsAndNoDoesNot)
{
    // The driver's year leaves this team the draft's second pick: one computer team picks before the user's.
    constexpr franchise::TeamId kSecondPickTeam = 32;
    SaveDriverCareer(home_, kSecondPickTeam);
    LogClosingHand hand;
    franchise::TeamId team = franchise::kNoTeam;
    std::string tickerComing;
    std::string tickerBest;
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
    OfficeTurn turn(hand, kLeftKey);
    int32_t escapes = 0;
    bool talkAfterPick = false;
    bool officeBack = false;
    bool turnedBack = false;
    std::string captionBack;
    std::string captionMoved;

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

    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             team = franchise::FranUserTeamId();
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
             return std::vector<uint8_t>{};
         }},
        // The room's objects lie in a row: the hand turns one way until the clipboard is in focus, and the other way
        // once the end of the room stops him.
        {"the draft clipboard", [] { return ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             Keys keys = turn.To("HDCT");
             if (!hand.again)
                 clipboardCaption = office::OfficeFocusedCaption();
             return keys;
         }},
        {"the draft notebook", [] { return ScreenShown(kNotebookScreen, kScreenLevel) && !ListCell(0, 0).empty(); },
         [&] {
             notebookHeading = MovieText("_root.OVERLAY_2.rowsText");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the draft list before the user's turn",
         [] { return ScreenShown(kDraftListScreen, kScreenLevel) && !ListCell(0, 0).empty() && !ui::GenPopBusy(); },
         [&] {
             if (TeamOnClock() == franchise::FranUserTeamId()) {
                 ADD_FAILURE() << "the user's team is on the clock at once";
                 return std::vector<uint8_t>{};
             }
             return pickRow();
         }},
        {"the answer off the clock", PopupShown,
         [&] {
             offClockAnswer = MovieText("_root.OVERLAY_4.popupBody");
             notOnClockText = Upper(franchise::LookupUiText("DRF4"));
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the user's team on the clock",
         [] {
             return ScreenShown(kDraftListScreen, kScreenLevel) && !ui::GenPopBusy() &&
                    TeamOnClock() == franchise::FranUserTeamId() && !ListCell(0, 0).empty();
         },
         [&] {
             picksBefore = userPicks();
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
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << " (in focus: " << turn.LastCaption()
                            << ", task " << static_cast<int32_t>(franchise::Season().GetTaskType())
                            << ", Enter on the log " << hand.logEnters << " times)";

    EXPECT_GT(hand.logEnters, 0) << "the run ahead to the draft ends on the simulation's log";
    // The ticker: the first pick's team is on the clock, and the best prospects are listed by rank.
    EXPECT_TRUE(tickerComing.starts_with("PICK 1  " + firstOnClock)) << tickerComing;
    EXPECT_TRUE(tickerBest.starts_with("1) ")) << tickerBest;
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

    // After the pick the war room is the user's again.
    EXPECT_TRUE(officeBack) << "Escape leads back to the office (" << escapes << " presses)";
    EXPECT_FALSE(talkAfterPick) << "the scouts' talk stays over once the pick is made";
    EXPECT_NE(captionMoved, captionBack) << "the arrows move the office's focus";
}

// The season's end: the calendar runs the year ahead to the end-of-year meeting with the owner, the user hears him
// out and ends the meeting, and the days after it lead through the roll-over into the next year, whose first task
// is the start-of-year meeting. The year's number, the calendar and the league's year of its players move on once.
TEST_F(SeasonEndRoad, TheEndOfYearMeetingLeadsThroughTheRollOverToTheNextYearsFirstTask)
{
    SaveDriverCareer(home_);
    LogClosingHand hand;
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
        // he is done, and says yes.
        {"the end-of-year meeting",
         [] {
             return InOfficeEnvironment() && franchise::Season().GetRunState() == franchise::RunState::TaskRunning &&
                    franchise::Season().GetTaskType() == franchise::TaskType::EndOfYearMeeting &&
                    ui::ScreenLevelsIdle();
         },
         [&] {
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
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << " (task "
                            << static_cast<int32_t>(franchise::Season().GetTaskType()) << ", run state "
                            << static_cast<int32_t>(franchise::Season().GetRunState()) << ")";

    EXPECT_EQ(meetingTask, franchise::TaskType::EndOfYearMeeting);
    EXPECT_FALSE(ownerLine.empty()) << "the owner has his say at the year's end";
    EXPECT_FALSE(question.empty()) << "the office asks whether the meeting is done";
    EXPECT_EQ(yearAfter, yearBefore + 1);
    EXPECT_EQ(firstTask, franchise::TaskType::StartOfYearMeeting);
    EXPECT_LT(firstSlot, franchise::kSlotsPerDay) << "the new year opens on its first day";
}

}  // namespace
