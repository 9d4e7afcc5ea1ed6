// A user's road through the first weeks of a season in the real program, with nothing but keys: a career that the
// career driver saved at its start-of-year meeting is continued from the main menu; the owner is heard out, the
// task is ended on the office's question, open time is left with `]`, the weekly staff meeting is held in the meeting
// room with the staff member who has something to say, and the calendar runs the season ahead to the team's first
// game. Each step reads what the screen shows, and the end checks the database.

#include "driver_career.h"
#include "franchise/data/people_queries.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/season_manager.h"
#include "kiv/extension.h"
#include "office/environment.h"
#include "office/hotspot_handlers.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "program_home.h"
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
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using shell::Group;
using shell::State;
using namespace tdb::literals;

constexpr uint8_t kSpaceKey = 0x39;
constexpr uint8_t kEnterKey = 0x1C;
constexpr uint8_t kEscapeKey = 0x01;
constexpr uint8_t kRightKey = 0xCD;
constexpr uint8_t kDownKey = 0xD0;
constexpr uint8_t kLeftKey = 0xCB;
constexpr uint8_t kNextTaskKey = 0x1B;  // ]
constexpr uint64_t kHold = 20;
constexpr uint64_t kPause = 40;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kQuickAccessScreen = 41;
constexpr uint8_t kUpKey = 0xC8;
constexpr int32_t kComputerItems = 12;
constexpr int32_t kDaysInWeek = 7;
constexpr uint8_t kMonthKey = 0x23;  // H
constexpr int32_t kChairHandler = 0;
constexpr int32_t kComputerHandler = 2;
constexpr int32_t kComputerScreen = 17;
constexpr int32_t kMailScreen = 19;
constexpr int32_t kWeekScreen = 27;
constexpr int32_t kMonthScreen = 28;
constexpr int32_t kSimLogScreen = 93;
constexpr std::string_view kTaskEndQuestion = "ARE YOU SURE?";
constexpr auto kMostTime = std::chrono::seconds(240);

std::string MovieText(const std::string& path)
{
    std::array<char, 512> buffer{};
    kiv::KivGetVariableText(path.c_str(), buffer);
    return buffer.data();
}

bool ScreenShown(int32_t screen, int32_t level)
{
    const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    return manager && manager->IsScreenOnLevel(screen, level) && ui::ScreenLevelStateOf(level) == ui::LevelState::Shown;
}

/// A room of the office with its quick-access bar, and nothing over it.
bool InRoom()
{
    return shell::IsGroupActive(Group::OffField) && shell::GetGroupState(Group::OffField) == State::OfEnvironment &&
           ui::ScreenLevelsIdle() && ScreenShown(kQuickAccessScreen, kScreenLevel) && !ui::PauseIsActive() &&
           !ui::GenPopBusy() && !franchise::TheConversation().IsBusy();
}

bool OnMainMenu()
{
    return !shell::IsGroupActive(Group::OffField) && shell::GetGroupState(Group::MainFE) == State::FeMainMenu &&
           !MovieText("_root.OVERLAY_2.choiceTitle").empty();
}

franchise::TaskType Task()
{
    return franchise::Season().GetTaskType();
}

/// Reads the screen as a user would and presses what goes on: the plain way through each thing the office shows.
struct SeasonHand {
    std::vector<uint8_t> keys;
    uint64_t at = 0;
    uint64_t titleTicks = 0;
    bool hung = false;
    bool done = false;
    /// Where the road ends.
    std::function<bool(const SeasonHand&)> stopAfter = [](const SeasonHand&) { return false; };
    /// Looks at the game on every tick.
    std::function<void()> watch;
    /// When the hand goes to the computer.
    std::function<bool(const SeasonHand&)> toComputer = [](const SeasonHand&) { return false; };
    /// When the hand sits down in the conversation chair though nobody there waits for him.
    std::function<bool(const SeasonHand&)> toChair = [](const SeasonHand&) { return false; };
    /// How many end-of-task questions the hand answers NO before he says YES.
    int32_t declines = 0;
    int32_t chairVisits = 0;
    /// The day of the team's first game, as the calendar shows it.
    franchise::DateTime gameDate{};
    bool weekOfTheGame = false;
    std::string mailSubject;
    std::string menuChoice;
    std::vector<std::string> simLogs;
    uint8_t walk = kRightKey;
    std::set<std::pair<int32_t, uint8_t>> visited;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::vector<std::string> trace;
    /// What the road met, for the checks at its end.
    struct Talk {
        franchise::TaskType task;
        office::RoomIndex room;
        std::string speaker;
        std::string line;
    };
    std::vector<Talk> talks;
    std::vector<franchise::TaskType> askedDone;                            ///< the tasks that the office asked to end
    std::vector<std::pair<franchise::TaskType, office::RoomIndex>> rooms;  ///< each task as it ran, and where

    void Note(std::string what)
    {
        if (trace.empty() || trace.back() != what)
            trace.push_back(std::move(what));
    }

    void Plan()
    {
        if (OnMainMenu()) {
            Note("main menu");
            (void)shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::Continue));
            return;
        }
        if (ui::GenPopBusy()) {
            const std::string title = MovieText("_root.OVERLAY_4.popupTitle");
            const std::string first = MovieText("_root.OVERLAY_4.button0.label");
            Note("popup " + title + " [" + first + "] " + MovieText("_root.OVERLAY_4.popupBody"));
            const bool decline = title == kTaskEndQuestion && first == "NO" && declines > 0;
            if (title == kTaskEndQuestion)
                askedDone.push_back(Task());
            if (decline)
                --declines;
            keys = first == "NO" && !decline ? std::vector<uint8_t>{kRightKey, kEnterKey}
                                             : std::vector<uint8_t>{kEnterKey};
            return;
        }
        if (franchise::TheConversation().IsBusy()) {
            const Talk talk{Task(), office::OfficeCurrentRoomIndex(), MovieText("_root.OVERLAY_2.titleText"),
                            MovieText("_root.OVERLAY_2.lineText")};
            if (talk.line.empty())
                return;
            Note("talk " + talk.speaker + ": " + talk.line);
            talks.push_back(talk);
            keys = {kEnterKey};
            return;
        }
        if (ComputerScreens())
            return;
        if (ScreenShown(kSimLogScreen, kScreenLevel)) {
            const std::string heading = MovieText("_root.OVERLAY_2.headingText");
            Note("simulation: " + heading);
            if (heading == "SIMULATION COMPLETE") {
                simLogs.push_back(MovieText("_root.OVERLAY_2.logText"));
                keys = {kEnterKey};
            }
            return;
        }
        if (!InRoom() || franchise::Season().GetRunState() != franchise::RunState::TaskRunning)
            return;
        const office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
        if (rooms.empty() || rooms.back().first != Task())
            rooms.emplace_back(Task(), office::OfficeCurrentRoomIndex());
        if (stopAfter(*this))
            done = true;
        if (done)
            return;
        // Somebody with something to say turns in his chair: the hand walks the focus round to him and listens.
        const std::span<office::Hotspot> hotspots = room.Hotspots();
        auto waiting = std::ranges::find_if(hotspots, [](const office::Hotspot& spot) {
            return spot.handlerId == kChairHandler && spot.handler && spot.handler->Pending(spot.argument) != 0;
        });
        // With the meetings held, the computer: the mail, then the calendar, to run the season ahead to its game.
        if (waiting == hotspots.end() && toComputer(*this))
            waiting = std::ranges::find(hotspots, kComputerHandler, &office::Hotspot::handlerId);
        bool idleChair = false;
        if (waiting == hotspots.end() && toChair(*this)) {
            waiting = std::ranges::find(hotspots, kChairHandler, &office::Hotspot::handlerId);
            idleChair = true;
        }
        if (waiting != hotspots.end()) {
            const auto index = static_cast<int32_t>(waiting - hotspots.begin());
            // A walk that comes back to where it has been, or ends at the room's edge, turns the other way.
            if (index == room.CurrentHotspot()) {
                if (idleChair) {
                    ++chairVisits;
                    Note("the chair, with nobody waiting");
                }
                visited.clear();
                keys = {kEnterKey};
                return;
            }
            if (!visited.insert({room.CurrentHotspot(), walk}).second) {
                walk = walk == kLeftKey ? kRightKey : kLeftKey;
                visited.clear();
            }
            keys = {walk};
            return;
        }
        if (Task() == franchise::TaskType::OpenTime || Task() == franchise::TaskType::FreeTime) {
            keys = {kNextTaskKey};
            return;
        }
        done = true;
    }

    /// The computer's menu, its mail and its two calendars; false when none of them is up.
    bool ComputerScreens()
    {
        if (ScreenShown(kComputerScreen, kScreenLevel)) {
            const std::string wanted = mailSubject.empty() ? "E-MAIL" : "CALENDAR";
            const int32_t selected = std::atoi(MovieText("_root.OVERLAY_2.selected").c_str());
            for (int32_t i = 0; i < kComputerItems; ++i) {
                if (MovieText("_root.OVERLAY_2.label" + std::to_string(i)).find(wanted) == std::string::npos)
                    continue;
                Note("computer, for the " + wanted);
                keys = {i == selected ? kEnterKey : i < selected ? kUpKey : kDownKey};
                return true;
            }
            return true;
        }
        if (ScreenShown(kMailScreen, kScreenLevel)) {
            mailSubject = MovieText("_root.OVERLAY_2.mailSubject");
            Note("mail: " + mailSubject);
            keys = {kEscapeKey};
            return true;
        }
        if (ScreenShown(kMonthScreen, kScreenLevel)) {
            const int32_t month = std::atoi(MovieText("_root.OVERLAY_2.month").c_str());
            const int32_t day = std::atoi(MovieText("_root.OVERLAY_2.day").c_str());
            Note("month calendar " + MovieText("_root.OVERLAY_2.monthText") + " day " + std::to_string(day));
            if (month != gameDate.month)
                keys = {kNextTaskKey};
            else if (std::abs(day - gameDate.day) >= kDaysInWeek)
                keys = {day < gameDate.day ? kDownKey : kUpKey};
            else if (day != gameDate.day)
                keys = {day < gameDate.day ? kRightKey : kLeftKey};
            else {
                weekOfTheGame = true;
                keys = {kEnterKey};
            }
            return true;
        }
        if (ScreenShown(kWeekScreen, kScreenLevel)) {
            const std::string title = MovieText("_root.OVERLAY_2.taskTitle");
            const bool menuOpen = MovieText("_root.OVERLAY_2.menuOpen") == "true";
            Note("week calendar " + MovieText("_root.OVERLAY_2.monthText") + ": " + title +
                 (menuOpen ? " menu " + MovieText("_root.OVERLAY_2.actions.label0") : ""));
            if (!weekOfTheGame)
                keys = {kMonthKey};
            else if (title != "GAMEDAY")
                keys = {kDownKey};
            else {
                if (menuOpen)
                    menuChoice = MovieText("_root.OVERLAY_2.actions.label0");
                keys = {kEnterKey};
            }
            return true;
        }
        return false;
    }

    void Tick()
    {
        if (watch)
            watch();
        if (std::chrono::steady_clock::now() - start > kMostTime) {
            hung = true;
            shell::RequestQuit();
        }
        if (shell::GetGroupState(Group::MainFE) == State::FePressStart &&
            shell::GetInputContext() == shell::InputContext::Title)
            platform::SetInjectedKey(kSpaceKey, titleTicks++ % (2 * kHold) < kHold);
        const uint64_t phase = at++ % (kHold + kPause);
        if (keys.empty() && phase == 0)
            Plan();
        if (done) {
            shell::RequestQuit();
            return;
        }
        if (keys.empty())
            return;
        platform::SetInjectedKey(keys.front(), phase < kHold);
        if (phase == kHold)
            keys.erase(keys.begin());
    }
};

class SeasonRoad : public ProgramHome {};

/// The user's first game as the schedule has it, and its result once played.
struct FirstGame {
    int32_t week = -1;
    int32_t number = -1;
    franchise::Slot slot = 0;
    int32_t state = 0;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
};

/// The schedule row of the peer task: what the game's state and score are now.
void ReadResult(FirstGame& game)
{
    EXPECT_EQ(franchise::DbExec("select GSTA into ?, GHSC into ?, GASC into ?, GHTG into ?, GATG into ? from SCHD "
                                "where SEWN = ? and SGNM = ?"_q,
                                &game.state, &game.homeScore, &game.awayScore, &game.home, &game.away, game.week,
                                game.number),
              franchise::DbResult::Ok);
}

constexpr int32_t kToBePlayed = 1;
constexpr int32_t kFirstFinalState = 2;
constexpr int32_t kLastFinalState = 4;

TEST_F(SeasonRoad, TheOwnerAndTheStaffAreHeardWhereTheyMeetAndTheCalendarRunsTheSeasonToTheFirstGamesResult)
{
    using franchise::TaskType;
    SaveDriverCareer(home_);
    SeasonHand hand;
    std::optional<FirstGame> game;
    franchise::TeamId team = franchise::kNoTeam;
    // The meetings of the first days held, the user goes to his computer: the mail, then the calendar.
    hand.toComputer = [&](const SeasonHand& seen) {
        if (std::ranges::find(seen.askedDone, TaskType::WeeklyStaffMeeting) == seen.askedDone.end())
            return false;
        if (!game) {
            team = franchise::FranUserTeamId();
            const std::optional<franchise::PeerTaskRow> first =
                franchise::Season().PeerTaskAtOrAfter(franchise::Season().CurrentSlot(), team);
            if (!first)
                return false;
            game = FirstGame{.week = first->week, .number = first->game, .slot = first->slot};
            ReadResult(*game);
            hand.gameDate = franchise::CalSlotToDateTime(first->slot);
        }
        return true;
    };
    // The calendar's run stops before the game, with the game the next task; the road ends back in the office once
    // the game has been simulated.
    franchise::RunState runEnd{};
    franchise::Slot reached = 0;
    franchise::TaskType nextTask{};
    std::string failedStep;
    hand.watch = [&] {
        const franchise::SeasonManager& season = franchise::Season();
        if (!game || !season.IsActive() || !shell::IsOffFieldRunning())
            return;
        if (failedStep.empty())
            failedStep = season.FailedStep();
        if (reached != 0 || (season.GetRunState() != franchise::RunState::SimComplete && failedStep.empty()))
            return;
        runEnd = season.GetRunState();
        reached = season.CurrentSlot();
        nextTask = season.NextTaskRow().type;
        if (!failedStep.empty())
            hand.done = true;
    };
    hand.stopAfter = [&](const SeasonHand&) {
        if (!game || reached == 0)
            return false;
        ReadResult(*game);
        return game->state != kToBePlayed;
    };
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    std::string road;
    for (const std::string& step : hand.trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;

    // Each task runs where it is held: the owner's in the user's office, the staff's in the meeting room.
    const auto roomOf = [&](TaskType task) {
        const auto found = std::ranges::find(hand.rooms, task, &std::pair<TaskType, office::RoomIndex>::first);
        return found == hand.rooms.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(roomOf(TaskType::StartOfYearMeeting), office::RoomIndex::Office);
    EXPECT_EQ(roomOf(TaskType::WeeklyStaffMeeting), office::RoomIndex::MeetingRoom);
    EXPECT_EQ(roomOf(TaskType::OpenTime), office::RoomIndex::Office) << "the meeting over, the user is back";
    // Somebody at each meeting had something to say, and said it where the meeting is held.
    const auto talkAt = [&](TaskType task) { return std::ranges::find(hand.talks, task, &SeasonHand::Talk::task); };
    ASSERT_NE(talkAt(TaskType::StartOfYearMeeting), hand.talks.end());
    ASSERT_NE(talkAt(TaskType::WeeklyStaffMeeting), hand.talks.end()) << "the staff member who waits is heard";
    EXPECT_EQ(talkAt(TaskType::WeeklyStaffMeeting)->room, office::RoomIndex::MeetingRoom);
    EXPECT_FALSE(talkAt(TaskType::WeeklyStaffMeeting)->line.empty());
    // Once all is said, the office asks whether the user is done, and his YES moves the day on.
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::StartOfYearMeeting), hand.askedDone.end());
    EXPECT_NE(std::ranges::find(hand.askedDone, TaskType::WeeklyStaffMeeting), hand.askedDone.end());

    // The calendar runs the season ahead to the game, whose day the month shows, and the game is simulated.
    EXPECT_FALSE(hand.mailSubject.empty());
    EXPECT_EQ(hand.menuChoice, "SIMULATE TO THIS TASK");
    ASSERT_TRUE(game);
    EXPECT_EQ(failedStep, "") << "every task and game on the way is simulated";
    EXPECT_EQ(runEnd, franchise::RunState::SimComplete);
    EXPECT_LE(reached, game->slot);
    EXPECT_GE(reached + franchise::kSlotsPerDay, game->slot) << "the run stops on the day of the game";
    EXPECT_EQ(nextTask, TaskType::GameDay);
    // The game itself is settled by the simulation, and its log shows the result, as the schedule has it.
    EXPECT_TRUE(game->home == team || game->away == team);
    EXPECT_GE(game->state, kFirstFinalState);
    EXPECT_LE(game->state, kLastFinalState);
    ASSERT_GE(hand.simLogs.size(), 2u) << "a log for the run to the game, and one for the game";
    std::string homeName;
    EXPECT_EQ(franchise::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &homeName, game->home),
              franchise::DbResult::Ok);
    std::ranges::transform(homeName, homeName.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string& gameLog = hand.simLogs.back();
    EXPECT_NE(gameLog.find(homeName), std::string::npos) << gameLog;
    EXPECT_NE(gameLog.find(std::to_string(game->homeScore)), std::string::npos) << gameLog;
    EXPECT_NE(gameLog.find(std::to_string(game->awayScore)), std::string::npos) << gameLog;
}

// A user who answers NO when the office asks whether he is done with the owner's meeting stays in it, with the owner
// gone and nothing left to say. The meeting cannot be skipped, so the office must ask again: once he has sat in the
// chair and been told there is nothing new, the question comes back, and his YES moves the day on.
TEST_F(SeasonRoad, AMeetingDeclinedAtItsEndIsOfferedAgainOnceTheUserHasPutDownWhatHeTookUp)
{
    using franchise::TaskType;
    constexpr int32_t kMostChairVisits = 2;
    SaveDriverCareer(home_);
    SeasonHand hand;
    hand.declines = 1;
    const auto meetingAsked = [](const SeasonHand& seen) {
        return std::ranges::count(seen.askedDone, TaskType::StartOfYearMeeting);
    };
    hand.toChair = [&](const SeasonHand& seen) {
        return Task() == TaskType::StartOfYearMeeting && meetingAsked(seen) == 1 && seen.chairVisits < kMostChairVisits;
    };
    hand.stopAfter = [&](const SeasonHand& seen) {
        return meetingAsked(seen) > 0 && Task() != TaskType::StartOfYearMeeting;
    };
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    std::string road;
    for (const std::string& step : hand.trace)
        road += "\n  " + step;
    ASSERT_FALSE(hand.hung) << "the road stopped; it went:" << road;
    EXPECT_EQ(hand.declines, 0) << "the meeting's end was offered at all" << road;
    EXPECT_GE(hand.chairVisits, 1) << road;
    EXPECT_EQ(meetingAsked(hand), 2) << "asked once, declined, and asked once more after the chair" << road;
    ASSERT_FALSE(hand.rooms.empty());
    EXPECT_NE(hand.rooms.back().first, TaskType::StartOfYearMeeting) << "the second answer ended the meeting" << road;
}

}  // namespace
