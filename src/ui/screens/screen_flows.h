// The small decision flows that choose which screens come up after a user action: the office objects' views, the
// back button of the screen contexts, the pause menu, the system popup, the save-choice prompt and the navigation
// and questions of the player lists. Each rides on the screen manager and the generic popup; a request is made only
// while the manager exists.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/screens/overlay_bridge.h"

namespace ui {

// Office views.

inline constexpr int32_t kNoOfficeView = 8;
inline constexpr int32_t kOfficeViewCount = 7;

enum class ViewMode : int32_t { WhenReached = 0, AtOnce = 1, None = 3 };

struct OfficeViewRequest {
    int32_t index = kNoOfficeView;
    ViewMode mode = ViewMode::None;
    int32_t screen = 0;
    friend bool operator==(const OfficeViewRequest&, const OfficeViewRequest&) = default;
};
inline constexpr OfficeViewRequest kIdleView{};

/// The view index of an office object (0 to 6), or 8 for an object that has no view.
[[nodiscard]] int32_t OfficeObjectIndex(int32_t object);
/// The object of a view index, or nothing.
[[nodiscard]] std::optional<int32_t> OfficeObjectByIndex(int32_t index);
[[nodiscard]] bool IsOfficeViewObject(int32_t object);
[[nodiscard]] int32_t OfficeObjectScreenOf(int32_t object);
void OfficeResetObjectScreenOf(int32_t object);
/// The default screen of a view index; 0 above the last view.
[[nodiscard]] int32_t OfficeObjectDefaultScreen(int32_t index);
[[nodiscard]] int32_t OfficeObjectScreen(int32_t index);
void OfficeResetObjectScreen(int32_t index);
/// Sets the view's screen and the waiting screen; an idle request becomes a request to show it when reached.
int32_t OfficeSetObjectScreen(int32_t index, int32_t screen);
/// Sets the screen that the view keeps, and nothing else.
void OfficeKeepObjectScreen(int32_t index, int32_t screen);
/// False for no view, without an office, when the office refuses the focus (the conversation never does), or when
/// the object does not take the interaction.
bool OfficeViewGoTo(int32_t index, int32_t screen, ViewMode mode);
/// The interaction ended: the request goes idle, and a deferred switch is carried out.
void OfficeViewsReset();
void OfficeViewsSetReady();
[[nodiscard]] bool OfficeViewsNotReady();
[[nodiscard]] bool OfficeViewDeferredPending();
/// Forgets the switch to the view that waits for the running interaction to end, when it is to that view: what it
/// was to show is gone. True when one was forgotten.
bool OfficeDropDeferredView(int32_t index);
/// Forgets the switch that waits for the running interaction to end, whichever view it is to.
void OfficeDropAnyDeferredView();
void OfficeMarkViewRestore();
/// The view and mode of the switch that waits for the running interaction to end; its screen stays as it was.
void OfficeSetDeferredView(int32_t index, ViewMode mode);
/// Forgets that an interaction has begun and that its screen is to be shown again, so that the next switch is made
/// at once.
void OfficeViewsClearFlags();
/// Switches to a view's screen: at once for the view in focus, deferred while an interaction is starting.
bool OfficeViewSwitch(ViewMode mode, int32_t index, int32_t screen);
bool OfficeSwitchView(int32_t index, int32_t screen);
bool OfficeSwitchViewNow(int32_t index, int32_t screen);
/// Shows the focused object's screen, or hands the focus back to the office; the focused view index, or -1.
int32_t OfficeShowViewScreen(ViewMode mode);
int32_t OfficeRestoreViewScreen();
void OfficeActivateFocusedView();
/// The waiting screen, once the computer or telephone background is up.
void OfficeShowWaitingScreen();
[[nodiscard]] OfficeViewRequest OfficeCurrentView();
/// Back to the state of a new office.
void OfficeViewsClear();

// The back button of the screen contexts.

/// The screens' context: everything reaches the menus but the back button, which pops the saved layout.
void ScreenBackInput(int32_t port, uint32_t type, float value);
/// The preview context: the back button goes back a screen, then to a one-shot receiver.
void PreviewInput(int32_t port, uint32_t type, float value);
using BackReceiver = void (*)(int32_t port, uint32_t type, float value);
class BackListener {
public:
    virtual ~BackListener() = default;
    virtual void OnBack(int32_t port, uint32_t type, float value) = 0;
};
/// The one receiver of the next back press; a callback is tried before a listener.
void SetBackReceiver(BackReceiver receiver);
void SetBackListener(BackListener* listener);

// Pause menu and system popup.

void PauseMenuOpen();
void PauseMenuClose();
void PauseMenuReturn();
void PreSnapShow();
void PreSnapShowAfterAudible(int32_t audible);
/// Shows the system popup for a reason; nothing while one is up.
void SystemPopupRequest(int32_t reason);
/// Closes it, only for the reason it shows.
void SystemPopupClose(int32_t reason);
[[nodiscard]] bool SystemPopupShown();

// The save-choice prompt.

/// The save and load dialog behind the prompt: it fills the body and the prompt type, and answers the buttons.
class SaveChoiceDialog {
public:
    virtual ~SaveChoiceDialog() = default;
    virtual void Prepare() = 0;
    /// The body (at most 511 bytes) and the type: 1 save, 2 and 3 the two kinds of leaving.
    virtual int32_t FillBody(std::string& body) = 0;
    virtual void Finish() = 0;
    [[nodiscard]] virtual GenPopResultListener* Listener() = 0;
};

/// The prompt's buttons: bits of the mask, shown in bit order.
enum SaveChoiceButton : uint32_t {
    kSaveYes = 1,        ///< "GN03"
    kSaveOverwrite = 2,  ///< "SL05"
    kSaveNo = 4,         ///< "GN04"
    kSaveAuto = 8,       ///< "SL07"
    kSaveCancel = 16,    ///< "GN06"
};
struct SaveChoiceContinuation {
    std::string titleId;
    uint32_t flags = 0;
    uint32_t buttons = 0;
};
/// The buttons shown for a prompt type and the saving state.
[[nodiscard]] uint32_t SaveChoiceButtons(int32_t promptType, uint32_t mask, bool autoSave, bool overwrite);
void ShowSaveChoicePopup(SaveChoiceDialog& dialog, const SaveChoiceContinuation& continuation);
void SaveOrPrompt(SaveChoiceDialog& dialog, const SaveChoiceContinuation& continuation);
void SaveOrFinish(SaveChoiceDialog& dialog);
void SaveChoiceShow(SaveChoiceDialog& dialog, std::string_view titleId, uint32_t flags, uint32_t mask);
/// The button bit of an answer of the prompt on screen; 0 for an answer that names no button.
[[nodiscard]] uint32_t SaveChoiceAnswerBit(uint8_t answer);

// Player lists.

inline constexpr int32_t kNoPlayerListMode = 13;
inline constexpr int32_t kPlayerListModes = 13;

/// The list model's navigation state; the list model keeps its rows.
struct PlayerListNavigation {
    int32_t mode = kNoPlayerListMode;
    int32_t position = 0;
    int32_t selectedRow = 0;
    int32_t rowCount = 0;
    int32_t statsPlayer = 0;
};
[[nodiscard]] PlayerListNavigation& PlayerListState();
/// The screens of a mode's drill-down, 0 where none.
[[nodiscard]] std::array<int32_t, 3> PlayerListScreens(int32_t mode);
/// Whether the screen shows the list of the mode that the list model holds now: one of that mode's screens.
[[nodiscard]] bool PlayerListOnScreen(int32_t screen);
/// Forward to the next screen of the mode's row, or back to the previous; false when there is none.
bool PlayerListDrillDown(bool forward);
void PlayerListOpenStats(int32_t player);
void PlayerListCloseStats();
/// Asks whether the user drafts the player: only a "yes" from the user on the clock drafts him.
void DraftPickAsk(int32_t player);
/// Forward only while no refresh waits.
bool PlayerListDrillDownIfIdle();
/// The roster screens' accept: one screen deeper along the chain of the mode that the roster shows (from the combine
/// list to the rookie report, from a depth chart to its lineup), counting the roster's rows; a mode other than the
/// one the chain was on starts at its first screen. False while a refresh waits or where there is no deeper screen.
bool DepthSelectSlot();
/// Rebuilds the rows now, or, while a delayed refresh is armed, re-arms its countdown.
void PlayerListRefresh();
/// The list screens' per-frame step: a delayed refresh counts its ticks down and then rebuilds.
void PlayerListRefreshTick();
/// Arms the delayed refresh, for a list whose source is still loading.
void PlayerListArmRefresh();
[[nodiscard]] int32_t PlayerListRefreshCountdown();
/// What the list's row of a player does: in a trade proposal the player joins it; otherwise by the list's mode.
void PlayerListItemAction(int32_t player);
/// The question or notice of a roster row's action, by what the office's running task lets the user do with the
/// player; a yes carries the action out.
void RosterAction(int32_t player);
/// Asks whether an injured player goes on injured reserve; a yes places him.
void InjuryReserveAsk(int32_t player);
/// Puts a prospect on the scouts' list for the combine, or takes him off it; a full group of the combine keeps him
/// off, and each outcome is told in a notice.
void CombineBoardToggle(int32_t player);
/// The depth chart lists' choice of formation: a side's playbook (0 offence, 1 defence), one of its formations and
/// one of that formation's sets; each choice starts the next at its first entry.
void PlayerListSelectBook(int32_t side);
void PlayerListSelectFormation(int32_t index);
void PlayerListSelectSet(int32_t index);
struct FormationChoice {
    int32_t side = -1;
    int32_t formation = -1;
    int32_t formationId = -1;
    std::string formationName;
    bool shortNames = true;  ///< off for a formation whose name is longer than 15 characters
    int32_t set = -1;
};
[[nodiscard]] const FormationChoice& PlayerListFormation();
/// A depth chart or substitution move: the player into the entry, or, with `exchangeSlot`, the two entries' players
/// swapped. Asked first when it would move a listed player out; true when it was carried out at once.
bool DepthChartMove(int32_t slot, int32_t player, std::optional<int32_t> exchangeSlot = std::nullopt);
/// Re-sorts the team's depth chart (the match's copy in a match) and tells the list.
void DepthChartReorder(int32_t team);
/// Leaving the substitutions: asks whether the lineup is kept, while it may still be changed.
void SubstitutionsLeave();
/// A message of the online kit: without buttons it replaces the popup's texts or shows a popup of its own; with
/// buttons it asks, with the listener taking the answer.
void OnlineMessagePopup(std::string_view title, std::string_view text, std::string_view buttons,
                        GenPopResultListener* listener);

}  // namespace ui
