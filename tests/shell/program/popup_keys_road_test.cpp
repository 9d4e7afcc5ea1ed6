// Keys pressed close together on a popup over the office are not lost in the real program: an Escape pressed while
// the Return that answered is still down pauses the room that the popup goes back to, and a Return pressed a tick or
// two after the arrow that moved a question's choice answers with the choice that the arrow made.

#include "driver_career.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/input/input_contexts.h"
#include "ui/generic_popup.h"
#include "ui/pause_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace road;

/// One press of the case: a key, the tick (from the first press) it goes down, and how long it is held.
struct Press {
    uint8_t key;
    uint64_t down;
    uint64_t held;
};

/// What the case shows: an information popup, whose keys after the answer pause the room, or a NO/YES question,
/// which the keys answer.
enum class Shown { Info, NoYes };

struct PopupCase {
    const char* what;
    Shown shown;
    std::vector<Press> presses;
};

/// The answers that the questions of the cases were given, in order.
std::vector<int32_t> answers;

void RecordAnswer(uint8_t answer)
{
    answers.push_back(answer);
}

/// The answer of a NO/YES question's second button.
constexpr int32_t kYesAnswer = 1;

class PopupKeysRoad : public ProgramHome {};

TEST_F(PopupKeysRoad, KeysRightAfterTheAnswerReachWhatThePopupGoesBackTo)
{
    const PopupCase cases[] = {
        {"Escape two ticks after the Return, which is still down",
         Shown::Info,
         {{kEnterKey, 0, 6}, {kEscapeKey, 2, 3}}},
        {"Escape three ticks after the Return, which is still down",
         Shown::Info,
         {{kEnterKey, 0, 6}, {kEscapeKey, 3, 3}}},
        {"Escape after the Return has come up", Shown::Info, {{kEnterKey, 0, 3}, {kEscapeKey, 8, 3}}},
        // The arrow's release and the Return's press come in one tick.
        {"Return as Right comes up", Shown::NoYes, {{kRightKey, 0, 2}, {kEnterKey, 2, 3}}},
        {"Return as a brief Right comes up", Shown::NoYes, {{kRightKey, 0, 1}, {kEnterKey, 1, 3}}},
        {"Return a tick after Right, which is still down", Shown::NoYes, {{kRightKey, 0, 3}, {kEnterKey, 1, 3}}},
        {"Return two ticks after Right, which is still down", Shown::NoYes, {{kRightKey, 0, 4}, {kEnterKey, 2, 3}}},
        {"Return well after Right", Shown::NoYes, {{kRightKey, 0, 3}, {kEnterKey, 10, 3}}},
    };
    constexpr uint64_t kSettle = 90;
    SaveDriverCareer(home_);
    Hand hand;
    hand.mostWait = hand.mostTime;  // the cases run after the hand's one step
    hand.steps = {{"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }}};
    enum class Phase { Room, Asked, Keys, Settling, Unpausing } phase = Phase::Room;
    size_t at = 0;
    uint64_t tick = 0;
    uint64_t mark = 0;
    std::vector<std::string> failures;
    hand.watch = [&] {
        ++tick;
        if (!OfficeGroupRunning() || at >= std::size(cases))
            return;
        const PopupCase& c = cases[at];
        switch (phase) {
        case Phase::Room:
            if (InQuietOffice() && office::OfficeCameraIsSettled() &&
                shell::GetInputContext() == shell::InputContext::Office) {
                if (c.shown == Shown::Info)
                    ui::GenPopShowInfo("CC82");
                else
                    ui::GenPopAskNoYes(RecordAnswer, "CC82");
                answers.clear();
                phase = Phase::Asked;
                mark = tick;
            }
            break;
        case Phase::Asked:
            // The popup is read a moment before the keys come.
            if (PopupShown() && tick - mark > kSettle / 3) {
                phase = Phase::Keys;
                mark = tick + 1;  // the first key goes down on the next tick
            }
            break;
        case Phase::Keys: {
            const uint64_t t = tick - mark;
            bool done = true;
            for (const Press& press : c.presses) {
                if (t == press.down)
                    platform::SetInjectedKey(press.key, true);
                if (t == press.down + press.held)
                    platform::SetInjectedKey(press.key, false);
                done = done && t > press.down + press.held;
            }
            if (done) {
                phase = Phase::Settling;
                mark = tick;
            }
            break;
        }
        case Phase::Settling:
            if (tick - mark < kSettle)
                break;
            if (c.shown == Shown::NoYes) {
                if (answers != std::vector<int32_t>{kYesAnswer})
                    failures.push_back(std::string(c.what) + ": the question was not answered YES once (" +
                                       std::to_string(answers.size()) + " answers, the first " +
                                       (answers.empty() ? std::string("none") : std::to_string(answers[0])) + ")");
                if (PopupShown())
                    failures.push_back(std::string(c.what) + ": the question is still up");
                phase = Phase::Unpausing;
                break;
            }
            if (!ui::PauseIsActive())
                failures.push_back(std::string(c.what) + ": the room was not paused");
            phase = Phase::Unpausing;
            mark = tick;
            break;
        case Phase::Unpausing:
            // Escape ends the pause, or a question left unanswered, pressed until it has.
            if (ui::PauseIsActive() || PopupShown()) {
                platform::SetInjectedKey(kEscapeKey, (tick - mark) % 60 < 3);
                break;
            }
            platform::SetInjectedKey(kEscapeKey, false);
            phase = Phase::Room;
            if (++at == std::size(cases))
                shell::RequestQuit();
            break;
        }
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << " (" << hand.sceneAtStop << ")";
    EXPECT_EQ(at, std::size(cases)) << "the road stopped at case " << at;
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

}  // namespace
