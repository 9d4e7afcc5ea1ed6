// The year's review in the real program, with nothing but keys: after the draft `]` runs the calendar nowhere, and
// only the computer's calendar goes on, so the arrows must bring the focus to the computer wherever the review day
// holds the user. A career that the career driver saved between years is continued and run ahead to the review day:
// the computer is reached with the arrows and opened while the offer letters are read, in the owner's end-of-year
// meeting before he talks, and again after a NO to the question that ends the meeting. The office asks that question
// once: coming back from the computer does not bring it back, the advance names the calendar as the way on, and the
// calendar's run ahead leads into the next year. The owner keeps his skivor, whatever the year's dice gave.

#include "driver_career.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "owner_review.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/input/input_contexts.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace road;
using franchise::TaskType;

constexpr int32_t kSimLogScreen = 93;
constexpr std::string_view kEndQuestion = "ARE YOU SURE?";
/// The office's objects are few: more turns than this and the arrows go round without ever reaching the computer.
constexpr int32_t kMostTurns = 12;

bool InOfficeEnvironment()
{
    return OfficeGroupRunning() && franchise::Season().IsActive();
}

/// The task of the type runs, and the user stands in the office with nothing over it.
bool StandingIn(TaskType type)
{
    const franchise::SeasonManager& season = franchise::Season();
    return InOfficeEnvironment() && season.GetRunState() == franchise::RunState::TaskRunning &&
           season.GetTaskType() == type && ui::ScreenLevelsIdle() && !ui::GenPopBusy() &&
           !franchise::TheConversation().IsBusy() && shell::GetInputContext() == shell::InputContext::Office;
}

bool RunAheadComplete()
{
    return ScreenShown(kSimLogScreen, kScreenLevel) && ui::ScreenLevelsIdle() &&
           MovieText("_root.OVERLAY_2.headingText") == "SIMULATION COMPLETE";
}

bool EndQuestionShown()
{
    return PopupShown() && MovieText("_root.OVERLAY_4.popupTitle") == kEndQuestion;
}

class YearEndRoad : public ProgramHome {};

TEST_F(YearEndRoad, TheArrowsReachTheComputerOnEveryStopOfTheReviewDay)
{
    SaveDriverCareer(home_);
    Hand hand;
    hand.mostWait = kMostRunAheadWait;  // the run ahead to the review plays the rest of the year
    // The end of each run ahead is accepted on the simulation's log, as a user does; before the review the owner's
    // terms are settled.
    hand.aside = []() -> std::optional<Keys> {
        if (!RunAheadComplete())
            return std::nullopt;
        if (ReviewComesNext())
            SettleTheReview(kJobKept);
        return Keys{kEnterKey};
    };
    int32_t yearBefore = 0;
    int32_t yearAfter = 0;
    TaskType firstTask = TaskType::None;
    int32_t questions = 0;
    std::set<std::string> opened;   ///< the stops where the arrows reached the computer and opened it
    std::vector<std::string> lost;  ///< the stops where the arrows went round without reaching it
    SpotWalk chair;

    // Turns to the computer and opens it; once it is up, leaves it again.
    const auto computerFrom = [&](const char* stop, TaskType task) -> std::vector<Step> {
        auto turn = std::make_shared<OfficeTurn>(hand);
        auto turns = std::make_shared<int32_t>(0);
        return {
            {stop, [task] { return StandingIn(task) || ScreenShown(kComputerScreen); },
             [&hand, &opened, &lost, stop, turn, turns]() -> Keys {
                 if (ScreenShown(kComputerScreen)) {
                     opened.insert(stop);
                     return {kEscapeKey};
                 }
                 if (++*turns > kMostTurns) {
                     lost.push_back(std::string(stop) + ", last in focus: " + turn->LastCaption());
                     return {};
                 }
                 hand.again = true;
                 return turn->To("HD01");
             }},
            {"back in the office", [task] { return StandingIn(task) || EndQuestionShown(); }, [] { return Keys{}; }},
        };
    };
    // Hears the owner out, each time with his first reply, up to the question whether the meeting is done, and
    // answers it NO. A meeting that the calendar leaves without that question stops the road there.
    const auto ownerToQuestion = [&](const char* what) -> Step {
        return {what,
                [] {
                    const TaskType task = franchise::Season().GetTaskType();
                    return (InOfficeEnvironment() && ui::ScreenLevelsIdle() && task == TaskType::EndOfYearMeeting) ||
                           (task != TaskType::EndOfYearMeeting && StandingIn(task));
                },
                [&hand, &chair, &questions]() -> Keys {
                    const TaskType task = franchise::Season().GetTaskType();
                    if (task != TaskType::EndOfYearMeeting) {
                        ADD_FAILURE() << "the meeting gave way to task " << static_cast<int32_t>(task)
                                      << " without asking whether it was done";
                        shell::RequestQuit();
                        return {};
                    }
                    if (EndQuestionShown()) {
                        ++questions;
                        const bool noFirst = MovieText("_root.OVERLAY_4.button0.label") == "NO";
                        return noFirst ? Keys{kEnterKey} : Keys{kRightKey, kEnterKey};
                    }
                    hand.again = true;
                    if (PopupShown() || franchise::TheConversation().IsBusy())
                        return {kEnterKey};
                    // Once he has had his say, his chair still takes the user back to him.
                    const std::optional<int32_t> seat = WaitingChair() ? WaitingChair() : SpotOf(kChairHandler);
                    return seat ? chair.To(*seat) : Keys{};
                }};
    };

    hand.steps = {
        ContinueOnMainMenu(),
        {"the office of the new year",
         [] { return InOfficeEnvironment() && ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
         [&] {
             yearBefore = franchise::CalCalendarYear();
             return RunAheadTo(TaskType::ReadOffers);
         }},
    };
    hand.Add(computerFrom("the offer letters", TaskType::ReadOffers));
    // The calendar's run ahead to the meeting, which is what the computer is for here.
    hand.Add({{"on to the meeting", [] { return StandingIn(TaskType::ReadOffers); },
               [] { return RunAheadTo(TaskType::EndOfYearMeeting); }}});
    hand.Add(computerFrom("the meeting, before the owner talks", TaskType::EndOfYearMeeting));
    hand.Add({ownerToQuestion("the owner's say, and NO to the question")});
    hand.Add(computerFrom("the meeting, after the NO", TaskType::EndOfYearMeeting));
    std::string advanceNotice;
    hand.Add({// A question put again by itself is counted, and answered YES, so that the road goes on to its checks.
              {"the advance", [] { return StandingIn(TaskType::EndOfYearMeeting) || EndQuestionShown(); },
               [&questions]() -> Keys {
                   if (!EndQuestionShown())
                       return {kNextTaskKey};
                   ++questions;
                   const bool noFirst = MovieText("_root.OVERLAY_4.button0.label") == "NO";
                   return noFirst ? Keys{kRightKey, kEnterKey} : Keys{kEnterKey};
               }},
              {"the advance's notice", [] { return PopupShown() || !StandingIn(TaskType::EndOfYearMeeting); },
               [&advanceNotice]() -> Keys {
                   if (!PopupShown())
                       return {};
                   advanceNotice = MovieText("_root.OVERLAY_4.popupBody");
                   return {kEnterKey};
               }},
              {"on to the next year by the calendar", [] { return ui::ScreenLevelsIdle() && !ui::GenPopBusy(); },
               [] { return StandingIn(TaskType::EndOfYearMeeting) ? RunAheadTo(TaskType::NextSeason) : Keys{}; }},
              {"the next year's first task",
               [&] {
                   return InOfficeEnvironment() && ui::ScreenLevelsIdle() &&
                          franchise::Season().GetRunState() == franchise::RunState::TaskRunning &&
                          franchise::CalCalendarYear() != yearBefore;
               },
               [&] {
                   yearAfter = franchise::CalCalendarYear();
                   firstTask = franchise::Season().GetTaskType();
                   shell::RequestQuit();
                   return Keys{};
               }}});

    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    // A stop where the arrows went round tells why a road that went on from it stopped later.
    for (const std::string& stop : lost)
        ADD_FAILURE() << "the arrows never reached the computer at " << stop;
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << " (" << hand.sceneAtStop << ")";

    for (const char* stop : {"the offer letters", "the meeting, before the owner talks", "the meeting, after the NO"})
        EXPECT_TRUE(opened.contains(stop)) << "the computer was not opened at " << stop;
    EXPECT_EQ(questions, 1) << "the meeting asks whether it is done after the owner's say, and not again by itself";
    std::string notice = advanceNotice;
    std::ranges::transform(notice, notice.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_NE(notice.find("CALENDAR"), std::string::npos)
        << "after the draft the advance names the calendar: " << advanceNotice;
    EXPECT_EQ(yearAfter, yearBefore + 1);
    EXPECT_EQ(firstTask, TaskType::StartOfYearMeeting);
}

}  // namespace
