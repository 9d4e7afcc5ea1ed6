// Keys pressed close together on a popup over the office are not lost in the real program: an Escape pressed while
// the Return that answered is still down pauses the room that the popup goes back to, and a Return pressed a step or
// two after the arrow that moved a question's choice answers with the choice that the arrow made. The presses are
// timed in the game's reads of the keys: the main loop runs an office step only when one is due, so a key held for
// one pass of the loop may be read by no step at all, as no real key is.

#include "driver_career.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/input/input_contexts.h"
#include "shell/input/pads.h"
#include "ui/input/pause_state.h"
#include "ui/screens/generic_popup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace road;

/// One press of the case: a key, the read of the keys (from the first press) that first finds it down, and for how
/// many reads it is held.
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
        {"Escape two steps after the Return, which is still down",
         Shown::Info,
         {{kEnterKey, 0, 6}, {kEscapeKey, 2, 3}}},
        {"Escape three steps after the Return, which is still down",
         Shown::Info,
         {{kEnterKey, 0, 6}, {kEscapeKey, 3, 3}}},
        {"Escape after the Return has come up", Shown::Info, {{kEnterKey, 0, 3}, {kEscapeKey, 8, 3}}},
        // The arrow's release and the Return's press come in one read.
        {"Return as Right comes up", Shown::NoYes, {{kRightKey, 0, 2}, {kEnterKey, 2, 3}}},
        {"Return as a brief Right comes up", Shown::NoYes, {{kRightKey, 0, 1}, {kEnterKey, 1, 3}}},
        {"Return a step after Right, which is still down", Shown::NoYes, {{kRightKey, 0, 3}, {kEnterKey, 1, 3}}},
        {"Return two steps after Right, which is still down", Shown::NoYes, {{kRightKey, 0, 4}, {kEnterKey, 2, 3}}},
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
    /// The read of the keys that the case's first press is timed from, and the read at which each press went down.
    uint64_t firstRead = 0;
    std::vector<std::optional<uint64_t>> downAt;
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
                firstRead = shell::PadEvaluations();
                downAt.assign(c.presses.size(), std::nullopt);
            }
            break;
        case Phase::Keys: {
            // A key goes down once the reads before it have been made, and comes up once as many reads as it is
            // held for have found it down; a pass of the loop that makes several reads cannot cut a press short.
            const uint64_t read = shell::PadEvaluations();
            bool done = true;
            for (size_t i = 0; i < c.presses.size(); ++i) {
                const Press& press = c.presses[i];
                if (!downAt[i] && read - firstRead >= press.down) {
                    platform::SetInjectedKey(press.key, true);
                    downAt[i] = read;
                }
                const bool released = downAt[i] && read - *downAt[i] >= press.held;
                if (released)
                    platform::SetInjectedKey(press.key, false);
                done = done && released;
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
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand, [&](std::ostream& out) { out << " (" << hand.sceneAtStop << ")"; }));
    EXPECT_EQ(at, std::size(cases)) << "the road stopped at case " << at;
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

}  // namespace
