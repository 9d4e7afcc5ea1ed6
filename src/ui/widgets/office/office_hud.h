// The office's HUD bar: clock and date, the task line, the prompt of what lies under the cursor, the counts on the
// interaction icons and the context help. The bar never asks for anything: the office and the season manager tell
// it what to show through the one office HUD that lives while the taskbar widget does, and every call between two
// taskbars finds none and does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "office/interaction/help_hints.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// The interactions that the cursor can rest on; 5 has no name and shows nothing.
enum class HudSelection : int32_t {
    Talk = 0,
    Computer = 1,
    Phone = 2,
    Reports = 3,
    Practice = 4,
    Unnamed = 5,
    None = 6,
    Trophy = 7,
    Tv = 8,
    Generic = 9,
    Notebook = 10,
};

/// The icons that carry a count of things to do.
enum class HudIcon : int32_t { Talk = 0, Computer = 1, Phone = 2, Reports = 3 };

class OfficeHud final : public WidgetController, public UiMovieTarget {
public:
    /// Becomes the office HUD.
    explicit OfficeHud(std::string_view path);
    /// Leaves no office HUD behind.
    ~OfficeHud() override;

    /// The two flags are written as one decimal character each; "none" refreshes the icon counts first.
    void UpdateSelection(HudSelection kind, int32_t a, int32_t b) const;
    /// The bar's context-help state: 1 expanded, 0 collapsed, -1 neutral (the expansion is left as it is).
    void ShowHudHelp(int32_t state);
    void UpdateContextHelp(int32_t helpId, bool shown) const;
    void UpdateDate(std::string_view text) const;
    void UpdateHudIcon(HudIcon icon) const;
    /// The task line; an absent name or detail is the running task's name or the focused object's caption.
    void UpdateTaskDetails(std::optional<std::string_view> name, std::optional<std::string_view> detail) const;
    void UpdateClock(std::optional<std::string_view> text) const;
    void UpdateProgress() const;
    /// Flashes a short notice on the bar: its number picks the look, the text is at most 30 characters.
    void VisFlash(int32_t notice, std::string_view text) const;
    /// The help line along the foot of the bar: the upper text, if any, before the main one. An empty line gives
    /// the bar's own hint back.
    void UpdateHelpLine(std::string_view upper, std::string_view main) const;
    /// The bar's own hint names the key that moves on to the next task only while that key would, and on the draft's
    /// second day the board that the key brings up; the movie is told only of a change.
    enum class AdvanceHint { Stay, NextTask, DraftBoard };
    void ShowAdvanceHint(AdvanceHint hint);
    [[nodiscard]] bool HelpExpanded() const { return helpExpanded_; }

private:
    bool helpExpanded_ = false;
    std::optional<AdvanceHint> advanceShown_;
};

/// Shows a changed help line on the office HUD of the moment; nothing while there is none.
void OfficeHudShowHelp(const office::HudHelp& help);
/// The office HUD of the moment, null while no taskbar widget lives.
[[nodiscard]] OfficeHud* CurrentOfficeHud();
/// True while there is an office HUD and the HUD's overlay level shows its screen.
[[nodiscard]] bool OfficeHudIsShown();
/// The context help's state as the office's keys set it.
enum class HudHelpState : int32_t { Neutral = -1, Collapsed = 0, Expanded = 1 };
/// Expanded, the help stays until it is collapsed; collapsed, it folds away after a few frames; neutral tells the bar
/// so and leaves the help as it is. Nothing while there is no HUD.
void SetHudContextHelpExpanded(HudHelpState state);
/// Whether the office HUD's context help is expanded; false while there is no HUD.
[[nodiscard]] bool OfficeHelpExpanded();
/// The office HUD's quick-access fly-out: open or closed, which also tells the UI whether every fly-out is closed.
void OfficeHudSetFlyOut(bool shown);
[[nodiscard]] bool OfficeHudFlyOutShown();
/// The labels that the taskbar shows when it starts: [second label, "", first label].
[[nodiscard]] std::array<std::string, 3> OfficeHudInitialLabels();
/// Tells a taskbar that has just come up what waits at each icon, so that it never opens on counts of nothing while
/// mail or calls wait; nothing in a match or without a taskbar.
void OfficeHudRefreshCounts();
/// Tells a taskbar that has just come up the task in hand and the object in focus, so that it never opens on an empty
/// task line; nothing in a match, in the skivor's creation (whose first day writes its own lines) or without one.
void OfficeHudRefreshTaskLine();
/// The help holder was let go: the current input context gets the help event, held unless the help is expanded.
void OfficeHudHelpReleased();
/// The bar's PAUSE was clicked: the current input context gets the press and the release of the pause key, as the
/// keyboard's Escape gives them, so that the click pauses exactly where Escape would.
void OfficeHudPauseReleased();
/// The slot of the stop that the sim-to task line showed last; 0 after a task line of another kind.
[[nodiscard]] uint16_t OfficeHudLastSimSlot();
/// The task line as it would be shown now, for the callers that only want its text.
[[nodiscard]] std::optional<std::string> OfficeHudTaskLine(std::optional<std::string_view> name,
                                                           std::optional<std::string_view> detail);

}  // namespace ui
