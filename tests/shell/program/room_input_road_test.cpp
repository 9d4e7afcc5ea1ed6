// The office room follows the pointer in the real program whenever it has the keys: after a saved career is
// continued, and after the phone is hung up with Escape or with its foot's BACK. The pointer is moved over the room
// alone, without a key: the object under it takes the focus, and a click on the computer then opens it. The bar's
// PAUSE, at the place where the computer's LEAVE was, pauses the room with a click, but not the click that left the
// computer.

#include "driver_career.h"
#include "franchise/data/text/ui_text.h"
#include "office/interaction/help_texts.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "ui/input/pause_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace road;

constexpr int32_t kDirectoryScreen = 52;
constexpr uint64_t kPointerPause = 30;
/// The foot's BACK, and the room's PAUSE in its place, as a share of the window.
constexpr double kFootBackX = 800.0 / 854.0;
constexpr double kFootBackY = 463.0 / 480.0;

void MovePointer(double x, double y)
{
    const platform::gfx::Rect client = shell::TheGameApp().clientRect;
    platform::WindowEvent event;
    event.message = platform::WindowMessage::MouseMove;
    event.x = static_cast<int32_t>(x * (client.right - client.left));
    event.y = static_cast<int32_t>(y * (client.bottom - client.top));
    platform::PostWindowEvent(event);
}

bool OfficeHasTheKeys()
{
    return InQuietOffice() && shell::GetInputContext() == shell::InputContext::Office;
}

/// The room is up with nothing over it and its view at rest, whatever input context it left behind.
bool RoomAtRest()
{
    return InQuietOffice() && office::OfficeCameraIsSettled();
}

/// Where the pointer goes over the room: a grid across the view from the floor up, clear of the quick-access panel
/// on the right and of the door beside it, whose focus would turn the view away from the desk.
std::vector<std::pair<double, double>> SweepPoints()
{
    std::vector<std::pair<double, double>> points;
    for (int32_t row = 0; row < 6; ++row)
        for (int32_t column = 0; column < 13; ++column)
            points.emplace_back(0.1 + 0.05 * column, 0.8 - 0.1 * row);
    return points;
}

/// One sweep of the pointer over the room: what each point brought into focus, and where the computer was.
struct Sweep {
    std::set<std::string> focused;
    std::optional<std::pair<double, double>> computerAt;
    std::string contextAfter;
};

std::string Joined(const std::set<std::string>& captions)
{
    std::string all;
    for (const std::string& caption : captions)
        all += (all.empty() ? "" : ", ") + caption;
    return all;
}

/// Steps that move the pointer over the room, one point a step, noting the focus that the last point gave.
class Sweeper {
public:
    /// A sweep that stops at the computer leaves the pointer over it, for a click.
    Sweeper(Hand& hand, Sweep& sweep, bool stopAtComputer = false)
        : hand_(hand), sweep_(sweep), points_(SweepPoints()), stopAtComputer_(stopAtComputer)
    {}

    Keys Next()
    {
        if (at_ > 0) {
            const std::string caption = office::OfficeFocusedCaption();
            sweep_.focused.insert(caption);
            if (!sweep_.computerAt && Upper(caption) == Upper(franchise::LookupUiText("HD01")))
                sweep_.computerAt = points_[at_ - 1];
        }
        if (at_ < points_.size() && !(stopAtComputer_ && sweep_.computerAt)) {
            MovePointer(points_[at_].first, points_[at_].second);
            ++at_;
            hand_.again = true;
        } else {
            sweep_.contextAfter = std::to_string(static_cast<int32_t>(shell::GetInputContext()));
        }
        return {};
    }

private:
    Hand& hand_;
    Sweep& sweep_;
    std::vector<std::pair<double, double>> points_;
    bool stopAtComputer_;
    size_t at_ = 0;
};

class RoomInputRoad : public ProgramHome {};

TEST_F(RoomInputRoad, TheRoomFollowsThePointerAfterContinueAndAfterThePhone)
{
    SaveDriverCareer(home_);
    Hand hand;
    hand.pause = kPointerPause;
    OfficeTurn turn(hand, kLeftKey);
    Sweep continued;
    Sweep afterEscape;
    Sweep afterBack;
    Sweeper sweepContinued(hand, continued);
    Sweeper sweepEscape(hand, afterEscape);
    Sweeper sweepBack(hand, afterBack, true);
    bool computerByClick = false;
    std::optional<bool> pausedByLeave;
    bool pausedByClick = false;
    hand.aside = [&]() -> std::optional<Keys> {
        if (!PopupShown() || PopupTitle().empty())
            return std::nullopt;
        return Keys{kEnterKey};
    };
    const auto directoryShown = [] { return ScreenShown(kDirectoryScreen) && !PopupShown(); };
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"the continued office", RoomAtRest, [&] { return sweepContinued.Next(); }},
        {"the phone in view", [] { return OfficeHasTheKeys() && office::OfficeCameraIsSettled(); },
         [&] { return turn.To("HD03"); }},
        {"the directory, left with Escape", directoryShown, [] { return Keys{kEscapeKey}; }},
        {"the office after Escape", RoomAtRest, [&] { return sweepEscape.Next(); }},
        {"the phone again", [] { return OfficeHasTheKeys() && office::OfficeCameraIsSettled(); },
         [&] { return turn.To("HD03"); }},
        {"the directory, left with BACK", directoryShown,
         [] {
             Click(kFootBackX, kFootBackY);
             return Keys{};
         }},
        {"the office after BACK", RoomAtRest, [&] { return sweepBack.Next(); }},
        {"the computer clicked", [&] { return RoomAtRest() && afterBack.computerAt; },
         [&] {
             Click(afterBack.computerAt->first, afterBack.computerAt->second);
             return Keys{};
         }},
        {"the computer",
         [] { return ScreenShown(kComputerScreen) && shell::GetInputContext() != shell::InputContext::Office; },
         [&] {
             computerByClick = true;
             Click(kFootBackX, kFootBackY);
             return Keys{};
         }},
        // The pointer comes to the PAUSE before it clicks, as a hand's does: over the bar it picks nothing.
        {"the room after LEAVE", RoomAtRest,
         [&] {
             pausedByLeave = ui::PauseIsActive();
             MovePointer(kFootBackX, kFootBackY);
             return Keys{};
         }},
        {"the pointer on PAUSE", RoomAtRest,
         [&] {
             Click(kFootBackX, kFootBackY);
             return Keys{};
         }},
        {"the pause", ui::PauseIsActive,
         [&] {
             pausedByClick = true;
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    EXPECT_GT(continued.focused.size(), 1u) << "the pointer moved the focus in the continued office";
    EXPECT_GT(afterEscape.focused.size(), 1u) << "the pointer moved the focus after the phone's Escape";
    EXPECT_GT(afterBack.focused.size(), 1u) << "the pointer moved the focus after the phone's BACK";
    for (const Sweep* sweep : {&continued, &afterEscape, &afterBack})
        EXPECT_EQ(sweep->contextAfter, std::to_string(static_cast<int32_t>(shell::InputContext::Office)))
            << "the room kept the keys' input context while the pointer moved";
    EXPECT_TRUE(afterBack.computerAt) << "the pointer found the computer among " << Joined(afterBack.focused);
    EXPECT_TRUE(computerByClick) << "a click on the computer opened it";
    EXPECT_EQ(pausedByLeave, false) << "the click on the computer's LEAVE did not also pause the room";
    EXPECT_TRUE(pausedByClick) << "the bar's PAUSE paused the room";
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << " (in focus: " << turn.LastCaption() << "; "
                            << hand.sceneAtStop << ")";
}

/// The points of the quick-access panel's three buttons (the line that goes on, the standing, the way into the
/// Hall of Legends), as a share of the window, on a grid of their stage rectangles.
std::vector<std::pair<double, double>> PanelButtonPoints()
{
    constexpr double kStageWidth = 854.0;
    constexpr double kStageHeight = 480.0;
    struct Area {
        double left, top, right, bottom;
    };
    constexpr Area kButtons[] = {{606, 197, 836, 215}, {594, 242, 842, 290}, {594, 296, 842, 352}};
    std::vector<std::pair<double, double>> points;
    for (const Area& area : kButtons)
        for (double y = area.top + 4; y < area.bottom; y += 8)
            for (double x = area.left + 4; x < area.right; x += 8)
                points.emplace_back(x / kStageWidth, y / kStageHeight);
    return points;
}

/// A point of a panel button with an object of the room behind it other than the one in focus; the ray is cast
/// through the view as the room's own pick casts it.
std::optional<std::pair<double, double>> PanelPointOverAnObject(int32_t& behind)
{
    const platform::gfx::Rect client = shell::TheGameApp().clientRect;
    const auto width = static_cast<float>(client.right - client.left);
    const auto height = static_cast<float>(client.bottom - client.top);
    office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    for (const auto& [x, y] : PanelButtonPoints()) {
        const office::Ray ray = office::OfficePointerRay(office::OfficeCameraState(), static_cast<float>(x) * width,
                                                         static_cast<float>(y) * height, width, height);
        const int32_t hit = office::OfficeHotspotOnRay(room, ray);
        if (hit >= 0 && hit != room.CurrentHotspot()) {
            behind = hit;
            return std::pair{x, y};
        }
    }
    return std::nullopt;
}

// The quick-access panel covers the right of the room: in each view that the arrows turn to, a click on one of its
// buttons where an object of the room lies behind it is the panel's alone. The room neither focuses nor uses the
// object, nor does the pointer's move there.
TEST_F(RoomInputRoad, AClickOnThePanelOverAnObjectOfTheRoomIsThePanelsAlone)
{
    SaveDriverCareer(home_);
    Hand hand;
    hand.pause = kPointerPause;
    constexpr int32_t kMostTurns = 12;
    int32_t turns = 0;
    int32_t behind = -1;
    int32_t focusBefore = -1;
    std::string captionBefore;
    std::optional<std::pair<double, double>> at;
    bool clicked = false;
    std::optional<int32_t> interactionAfter;
    std::optional<int32_t> focusAfter;
    hand.aside = [&]() -> std::optional<Keys> {
        if (!PopupShown() || PopupTitle().empty())
            return std::nullopt;
        return Keys{kEnterKey};
    };
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"a view with an object behind the panel", [] { return RoomAtRest() && OfficeHasTheKeys(); },
         [&]() -> Keys {
             at = PanelPointOverAnObject(behind);
             if (at || ++turns > kMostTurns)
                 return {};
             hand.again = true;
             return {kLeftKey};
         }},
        {"the click on the panel", [&] { return at.has_value(); },
         [&] {
             focusBefore = office::GetCurrentOfficeEnv().CurrentHotspot();
             captionBefore = office::OfficeFocusedCaption();
             Click(at->first, at->second);
             clicked = true;
             return Keys{};
         }},
        {"the room a moment after the click", [] { return true; },
         [&] {
             const office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
             interactionAfter = room.InteractionState();
             focusAfter = room.CurrentHotspot();
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    ASSERT_TRUE(at) << "no view of the room has an object behind the panel's buttons";
    ASSERT_TRUE(clicked);
    EXPECT_EQ(focusAfter, focusBefore) << "the object behind the panel (hotspot " << behind << ") took the focus from "
                                       << captionBefore;
    EXPECT_NE(interactionAfter, 1) << "the click on the panel used the object behind it";
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << " (" << hand.sceneAtStop << ")";
}

}  // namespace
