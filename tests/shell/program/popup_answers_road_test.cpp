// The popup on screen answers in the real program, one question at a time: `]` pressed again and again while the
// office's question is being asked, or while it is up, neither asks it a second time behind itself nor moves the task
// on beneath it, and the question still takes the keys and the click that answer it.

#include "driver_career.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/input/input_contexts.h"
#include "ui/screens/generic_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace road;

/// The menus' stage, over which a click is given as a share of the window, and where a popup's buttons stand on it.
constexpr double kStageWidth = 854.0;
constexpr double kStageHeight = 480.0;
constexpr double kPopupButtonHalf = 68;
constexpr double kPopupButtonY = 310;
/// The question's second button, YES after NO.
constexpr uint8_t kYes = 1;
/// Ticks between the presses of `]`, down for half of them, as a quick hand presses a key again and again.
constexpr uint64_t kBracketEvery = 6;
constexpr uint64_t kBracketPresses = 4;
constexpr uint64_t kSettle = 90;

/// When the presses of `]` come: with the asking, so that they fall while the question is on its way and while its
/// movie starts, or once it is up.
enum class Presses { WithTheAsking, OnTheQuestion };
/// How the user answers YES: Right and Return, or a click on YES.
enum class Answer { Keys, Click };

struct QuestionCase {
    const char* what;
    Presses presses;
    Answer answer;
};

struct Answers {
    int count = 0;
    uint8_t last = ui::kNoAnswer;
};
Answers answers;

void Answered(uint8_t answer)
{
    ++answers.count;
    answers.last = answer;
}

void ClickYes()
{
    const double left = std::stod(MovieText("_root.OVERLAY_4.button" + std::to_string(kYes) + "._x"));
    Click((left + kPopupButtonHalf) / kStageWidth, kPopupButtonY / kStageHeight);
}

class PopupAnswersRoad : public ProgramHome {};

TEST_F(PopupAnswersRoad, TheQuestionShownAnswersAfterARunOfNextTaskPresses)
{
    const QuestionCase cases[] = {
        {"] with the asking, answered by keys", Presses::WithTheAsking, Answer::Keys},
        {"] on the question, answered by keys", Presses::OnTheQuestion, Answer::Keys},
        {"] on the question, answered by a click", Presses::OnTheQuestion, Answer::Click},
    };
    SaveDriverCareer(home_);
    Hand hand;
    hand.mostWait = hand.mostTime;  // the cases run after the hand's one step
    hand.steps = {ContinueOnMainMenu()};
    enum class Phase { Room, Asked, Brackets, Answering, Settling } phase = Phase::Room;
    size_t at = 0;
    uint64_t tick = 0;
    uint64_t mark = 0;
    uint64_t bracketsFrom = 0;
    franchise::RowId taskAsked = 0;
    std::vector<std::string> failures;
    const auto fail = [&](const std::string& what) { failures.push_back(std::string(cases[at].what) + ": " + what); };
    hand.watch = [&] {
        ++tick;
        if (!OfficeGroupRunning() || at >= std::size(cases))
            return;
        const QuestionCase& c = cases[at];
        switch (phase) {
        case Phase::Room:
            if (InQuietOffice() && office::OfficeCameraIsSettled() &&
                shell::GetInputContext() == shell::InputContext::Office) {
                answers = {};
                taskAsked = franchise::Season().GetCurrentTaskRow().id;
                ui::GenPopAskNoYes(Answered, "07CR", "SC18");
                phase = c.presses == Presses::WithTheAsking ? Phase::Brackets : Phase::Asked;
                mark = tick;
                bracketsFrom = tick;
            }
            break;
        case Phase::Asked:
            if (PopupShown() && tick - mark > kSettle / 3) {
                phase = Phase::Brackets;
                bracketsFrom = tick;
            }
            break;
        case Phase::Brackets: {
            // The first press goes down on the tick of the asking, or of the look that found the question up.
            const uint64_t t = tick - bracketsFrom - 1;
            if (t < kBracketPresses * kBracketEvery) {
                platform::SetInjectedKey(kNextTaskKey, t % kBracketEvery < kBracketEvery / 2);
                break;
            }
            platform::SetInjectedKey(kNextTaskKey, false);
            if (PopupShown() && tick - bracketsFrom > kSettle / 3) {
                phase = Phase::Answering;
                mark = tick;
            }
            break;
        }
        case Phase::Answering: {
            const uint64_t t = tick - mark;
            if (c.answer == Answer::Click) {
                if (t == 1)
                    ClickYes();
            } else {
                platform::SetInjectedKey(kRightKey, t >= 1 && t < 1 + kHold);
                platform::SetInjectedKey(kEnterKey, t >= 2 * kHold && t < 3 * kHold);
            }
            if (t > 3 * kHold) {
                phase = Phase::Settling;
                mark = tick;
            }
            break;
        }
        case Phase::Settling:
            if (tick - mark < kSettle)
                break;
            if (answers.count != 1 || answers.last != kYes)
                fail("the question took " + std::to_string(answers.count) + " answers, the last " +
                     std::to_string(answers.last));
            if (ui::GenPopBusy()) {
                // A question that took no answer holds the office: the road ends here.
                fail("a popup is still up or asked for after the answer: " + PopupTitle());
                shell::RequestQuit();
                at = std::size(cases);
                break;
            }
            if (shell::GetInputContext() != shell::InputContext::Office)
                fail("the office does not have the keys back");
            if (franchise::Season().GetCurrentTaskRow().id != taskAsked)
                fail("the task moved on beneath the question");
            phase = Phase::Room;
            if (++at == std::size(cases))
                shell::RequestQuit();
            break;
        }
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) { out << " (" << hand.sceneAtStop << ")"; }));
    EXPECT_EQ(at, std::size(cases)) << "the road stopped at case " << at;
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

}  // namespace
