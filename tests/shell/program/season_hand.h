// A user's hand in the office of a running career, with nothing but keys: from the main menu into the office, where
// he hears out whoever waits for him, answers the office's questions, leaves open time with `]`, and, when the test
// says so, goes to his computer for the mail and the calendar, runs the season ahead and reads the simulation's log.
// Every step is read from what the screens show.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/people_queries.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "platform/window/keyboard_state.h"
#include "road_steps.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "tdb/result.h"
#include "ui/input/pause_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace season_road {

using shell::Group;
using shell::State;
using namespace tdb::literals;

using namespace road;

constexpr int32_t kComputerItems = 14;
constexpr int32_t kDaysInWeek = 7;
constexpr int32_t kMailScreen = 19;
constexpr int32_t kWeekScreen = 27;
constexpr int32_t kMonthScreen = 28;
constexpr int32_t kSimLogScreen = 93;
constexpr std::string_view kTaskEndQuestion = "ARE YOU SURE?";
constexpr auto kMostSeasonTime = std::chrono::seconds(240);
constexpr uint64_t kSeasonPause = 40;

inline franchise::TaskType Task()
{
    return franchise::Season().GetTaskType();
}

/// Reads the screen as a user would and presses what goes on: the plain way through each thing the office shows. Its
/// road is one step, taken again and again, that plans the next keys from the screen until the road's end is reached.
struct SeasonHand : Hand {
    SeasonHand()
    {
        pause = kSeasonPause;
        mostTime = kMostSeasonTime;
        steps = {{"the season's plain way", [] { return true; }, [this] { return PlanNext(); }}};
    }
    SeasonHand(const SeasonHand&) = delete;
    SeasonHand& operator=(const SeasonHand&) = delete;

    /// What he chooses on the main menu.
    shell::MainMenuChoice menuEntry = shell::MainMenuChoice::Continue;
    bool done = false;
    /// Where the road ends.
    std::function<bool(const SeasonHand&)> stopAfter = [](const SeasonHand&) { return false; };
    /// When the hand goes to the computer.
    std::function<bool(const SeasonHand&)> toComputer = [](const SeasonHand&) { return false; };
    /// When the hand sits down in the conversation chair though nobody there waits for him.
    std::function<bool(const SeasonHand&)> toChair = [](const SeasonHand&) { return false; };
    /// When the hand presses the advance key in a task that he would otherwise leave be; the office panel's word for
    /// the way on is kept as he presses it.
    std::function<bool(const SeasonHand&)> toAdvance = [](const SeasonHand&) { return false; };
    std::vector<std::string> advanceRoads;
    /// Whether he answers the talk on the screen; one that he leaves waits there while he goes on.
    std::function<bool(std::string_view line)> answers = [](std::string_view) { return true; };
    /// How many end-of-task questions the hand answers NO before he says YES.
    int32_t declines = 0;
    int32_t chairVisits = 0;
    /// The day of the team's first game, as the calendar shows it.
    franchise::DateTime gameDate{};
    bool weekOfTheGame = false;
    std::string mailSubject;
    std::string menuChoice;
    std::vector<std::string> simLogs;
    SpotWalk walk;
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
    /// The road as it went, a step a line, for what a failed check tells.
    [[nodiscard]] std::string Road() const
    {
        std::string road;
        for (const std::string& step : trace)
            road += "\n  " + step;
        return road;
    }

    /// The keys that the screen asks for now; the road goes on until it is done, and then to the steps added after
    /// it, if any.
    Keys PlanNext()
    {
        Plan();
        again = !done;
        return std::exchange(keys, {});
    }

    void Plan()
    {
        if (OnMainMenu()) {
            Note("main menu");
            (void)shell::MainMenuChoose(static_cast<int32_t>(menuEntry));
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
            if (talks.empty() || talks.back().line != talk.line || talks.back().task != talk.task)
                talks.push_back(talk);
            if (answers(talk.line)) {
                keys = {kEnterKey};
                return;
            }
        }
        if (ComputerScreens())
            return;
        if (ScreenShown(kSimLogScreen)) {
            const std::string heading = MovieText("_root.OVERLAY_2.headingText");
            Note("simulation: " + heading);
            if (heading == "SIMULATION COMPLETE") {
                simLogs.push_back(MovieText("_root.OVERLAY_2.logText"));
                keys = {kEnterKey};
            }
            return;
        }
        if (!InQuietOffice() || franchise::Season().GetRunState() != franchise::RunState::TaskRunning)
            return;
        if (rooms.empty() || rooms.back().first != Task())
            rooms.emplace_back(Task(), office::OfficeCurrentRoomIndex());
        if (stopAfter(*this))
            done = true;
        if (done)
            return;
        // Somebody with something to say turns in his chair: the hand walks the focus round to him and listens.
        std::optional<int32_t> target = WaitingChair();
        // With the meetings held, the computer: the mail, then the calendar, to run the season ahead to its game.
        if (!target && toComputer(*this))
            target = SpotOf(kComputerHandler);
        bool idleChair = false;
        if (!target && toChair(*this)) {
            target = SpotOf(kChairHandler);
            idleChair = true;
        }
        if (target) {
            if (*target == office::GetCurrentOfficeEnv().CurrentHotspot() && idleChair) {
                ++chairVisits;
                Note("the chair, with nobody waiting");
            }
            keys = walk.To(*target);
            return;
        }
        if (toAdvance(*this)) {
            advanceRoads.push_back(MovieText("_root.OVERLAY_2.roadText"));
            Note("the advance, with the panel saying " + advanceRoads.back());
            keys = {kNextTaskKey};
            return;
        }
        // Free time goes on with the advance; so does the orientation, whose walk the hand does not take: the
        // advance asks whether he is done with it.
        if (Task() == franchise::TaskType::OpenTime || Task() == franchise::TaskType::FreeTime ||
            Task() == franchise::TaskType::Orientation) {
            keys = {kNextTaskKey};
            return;
        }
        done = true;
    }

    /// The computer's menu, its mail and its two calendars; false when none of them is up.
    bool ComputerScreens()
    {
        if (ScreenShown(kComputerScreen)) {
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
        if (ScreenShown(kMailScreen)) {
            mailSubject = MovieText("_root.OVERLAY_2.mailSubject");
            Note("mail: " + mailSubject);
            keys = {kEscapeKey};
            return true;
        }
        if (ScreenShown(kMonthScreen)) {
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
        if (ScreenShown(kWeekScreen)) {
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
        Hand::Tick();
        if (done && next >= steps.size())
            shell::RequestQuit();
    }
};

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
inline void ReadResult(FirstGame& game)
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

/// The road from the office to the user's first game: once the first days' meetings are held he goes to his
/// computer, reads the mail and runs the season ahead from the calendar to the game's day; the run stops there with
/// the game the next task, the game is simulated, and the road ends back in the office with the result in the
/// schedule. What it met is kept for the checks at the end; the database is read while the program runs.
struct RunToFirstGame {
    std::optional<FirstGame> game;
    franchise::TeamId team = franchise::kNoTeam;
    franchise::RunState runEnd{};
    franchise::Slot reached = 0;
    franchise::TaskType nextTask{};
    std::string failedStep;
    std::string homeName;

    void Bind(SeasonHand& hand)
    {
        hand.toComputer = [this, &hand](const SeasonHand& seen) { return ToComputer(hand, seen); };
        hand.watch = [this, &hand] { Watch(hand); };
        hand.stopAfter = [this](const SeasonHand&) { return GamePlayed(); };
    }

    bool ToComputer(SeasonHand& hand, const SeasonHand& seen)
    {
        if (std::ranges::find(seen.askedDone, franchise::TaskType::WeeklyStaffMeeting) == seen.askedDone.end())
            return false;
        return Aim(hand);
    }

    /// Takes the team's first game as the road's aim; false while the calendar has none.
    bool Aim(SeasonHand& hand)
    {
        if (game)
            return true;
        team = franchise::FranUserTeamId();
        const std::optional<franchise::PeerTaskRow> first =
            franchise::Season().PeerTaskAtOrAfter(franchise::Season().CurrentSlot(), team);
        if (!first)
            return false;
        game = FirstGame{.week = first->week, .number = first->game, .slot = first->slot};
        ReadResult(*game);
        hand.gameDate = franchise::CalSlotToDateTime(first->slot);
        return true;
    }

    /// Notes where the run to the game ended, or the step that failed on the way.
    void Watch(SeasonHand& hand)
    {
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
    }

    bool GamePlayed()
    {
        if (!game || reached == 0)
            return false;
        ReadResult(*game);
        EXPECT_EQ(franchise::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &homeName, game->home),
                  franchise::DbResult::Ok);
        return game->state != kToBePlayed;
    }

    void ExpectTheGamesResult(const SeasonHand& hand) const
    {
        // The calendar runs the season ahead to the game, whose day the month shows, and the game is simulated.
        EXPECT_FALSE(hand.mailSubject.empty());
        EXPECT_EQ(hand.menuChoice, "SIMULATE TO THIS TASK");
        ASSERT_TRUE(game);
        EXPECT_EQ(failedStep, "") << "every task and game on the way is simulated";
        EXPECT_EQ(runEnd, franchise::RunState::SimComplete);
        EXPECT_LE(reached, game->slot);
        EXPECT_GE(reached + franchise::kSlotsPerDay, game->slot) << "the run stops on the day of the game";
        EXPECT_EQ(nextTask, franchise::TaskType::GameDay);
        // The game itself is settled by the simulation, and its log shows the result, as the schedule has it.
        EXPECT_TRUE(game->home == team || game->away == team);
        EXPECT_GE(game->state, kFirstFinalState);
        EXPECT_LE(game->state, kLastFinalState);
        ASSERT_GE(hand.simLogs.size(), 2u) << "a log for the run to the game, and one for the game";
        ASSERT_FALSE(homeName.empty());
        std::string upperName = homeName;
        std::ranges::transform(upperName, upperName.begin(), [](unsigned char c) { return std::toupper(c); });
        const std::string& gameLog = hand.simLogs.back();
        EXPECT_NE(gameLog.find(upperName), std::string::npos) << gameLog;
        EXPECT_NE(gameLog.find(std::to_string(game->homeScore)), std::string::npos) << gameLog;
        EXPECT_NE(gameLog.find(std::to_string(game->awayScore)), std::string::npos) << gameLog;
    }
};

}  // namespace season_road
