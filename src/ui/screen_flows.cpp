/*
 * Decides which screen opens, closes or comes back as the user moves through the office, pauses,
 * saves, browses player lists or edits the depth chart, and passes each change to the screen level
 * manager as a request on a numbered level. Nearly all the state sits in two file-level objects,
 * flows and depth. A question popup therefore stores its player or move there first, and the
 * answer callback, which receives only a button number, collects it later. For player lists, a
 * mode picks a row of screens, drilling moves along that row, and an action on a player leads to a
 * question or a rebuild of the rows.
 */
#include "ui/screen_flows.h"
#include "ui/trade/trade_flow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/negotiation_record.h"
#include "franchise/personnel/injuries/injured_reserve.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/staff/draft/draft.h"
#include "office/office_views.h"
#include "pending/match.h"
#include "pending/online.h"
#include "pending/playbooks.h"
#include "shell/flow/groups.h"
#include "tdb/query.h"
#include "ui/generic_popup.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/formation_depth.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/saves/save_load_state.h"
#include "ui/screen_manager.h"
#include "ui/ui_input.h"

namespace ui {

namespace {

using namespace tdb::literals;

constexpr int32_t kBackgroundLevel = 1;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kHudLevel = 3;
constexpr int32_t kSystemLevel = 6;
constexpr int32_t kConversationView = 3;  ///< the conversation takes the focus whatever the office says
constexpr int32_t kPauseForeground = 110;
constexpr int32_t kPauseMenu = 53;
constexpr int32_t kPauseBackground = 54;
constexpr int32_t kPreSnapScreen = 109;
constexpr int32_t kSystemPopupScreen = 117;
// PauseMenuOpen pushes a layout only while the stack is shallower than this: at depth 0, 1 or 2 it
// pushes, at depth 3 it reuses what is there.
constexpr int32_t kStackRoomForPause = 3;
constexpr int32_t kStatsScreen = 24;
// Marks "nobody" both in the stored questions and in depth chart slots, so test against this value
// and not against zero.
constexpr int32_t kNoPlayer = 0x7FFF;
constexpr uint32_t kBackEvent = 6;
constexpr float kPressed = 1.0f;
constexpr int32_t kAvailable = static_cast<int32_t>(franchise::DraftPickKind::None);
constexpr size_t kTitleLimit = 63;
constexpr size_t kBodyLimit = 511;

// Indexed by office view. Screen 52 stands for both view 1 and view 5, so a screen number alone
// cannot be turned back into a view.
constexpr std::array<int32_t, kOfficeViewCount> kDefaultViewScreens{17, 52, 94, 59, 26, 52, 43};

// The view in progress, the one queued behind it, and the screen remembered for each view. A
// queued view is started by OfficeViewsReset, which first clears the current one.
struct OfficeViews {
    OfficeViewRequest current = kIdleView;
    OfficeViewRequest deferred = kIdleView;
    std::array<int32_t, kOfficeViewCount> screens = kDefaultViewScreens;
    bool ready = false;
    // Zero means that nothing waits. OfficeShowWaitingScreen submits this screen and clears it;
    // OfficeViewSwitch also clears it when the conversation asks for the same screen directly.
    int32_t waitingScreen = 0;
    // Works once: the next OfficeShowViewScreen that passes its checks clears it and behaves as if
    // it had been called with AtOnce, whatever mode it was given.
    bool restore = false;
};

// Both hooks serve a single back press, and the receiver goes before the listener. Nothing here
// owns the listener, so it must stay alive until it has been called or replaced.
struct BackState {
    BackReceiver receiver = nullptr;
    BackListener* listener = nullptr;
};

// The reason is kept because SystemPopupClose acts only when it is given the same one; a close
// meant for another reason leaves the popup up.
struct SystemPopupState {
    bool shown = false;
    int32_t reason = 0;
    bool peerLinkUp = false;
};

struct SaveChoiceState {
    SaveChoiceContinuation continuation;
    // Runs parallel to the button texts of the last prompt: entry n is the save bit of button n,
    // which is how SaveChoiceAnswerBit translates an answer.
    std::vector<uint32_t> shownBits;
};

struct FlowState {
    OfficeViews views;
    BackState back;
    SystemPopupState system;
    SaveChoiceState save;
    PlayerListNavigation list;
    int32_t draftPlayer = kNoPlayer;
    int32_t reservePlayer = kNoPlayer;
    // Counts only while refreshArmed is set. RebuildRows also writes it, so read it through
    // PlayerListRefreshCountdown, which gives 0 when no refresh is armed.
    int32_t refreshCountdown = 0;
    bool refreshArmed = false;
};
FlowState flows;

bool ValidView(int32_t index)
{
    return index >= 0 && index < kOfficeViewCount;
}

// The result is dropped and a missing manager is ignored, so callers that must know whether the
// screen was accepted call the manager themselves.
void Request(int32_t screen, int32_t level)
{
    if (ScreenLevelManager* manager = GetScreenLevelManager())
        (void)manager->RequestScreen(screen, level, RequestMode::Normal, kOrdinaryRequest, nullptr);
}

bool OnLevel(int32_t screen, int32_t level)
{
    const ScreenLevelManager* manager = GetScreenLevelManager();
    return manager && manager->IsScreenOnLevel(screen, level);
}

/// Ends a finished batch, then submits the screen.
void SubmitAfterBatch(ScreenLevelManager& manager, int32_t screen, int32_t level)
{
    if (manager.BatchReady())
        (void)manager.SetBatchMode(BatchMode::None);
    manager.SubmitRequest({ScreenTableEntry(screen), kOrdinaryRequest, nullptr, nullptr}, level, false);
}

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: std::toupper is undefined for negative values other than
    // EOF, and a byte above 127, as in an accented name, is negative where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Office views.

int32_t OfficeObjectIndex(int32_t object)
{
    // A view may itself report kNoOfficeObject, as OfficeObjectByIndex allows for. Without this
    // test, a search for "no object" would match such a view.
    if (object == office::kNoOfficeObject)
        return kNoOfficeView;
    for (int32_t index = 0; index < kOfficeViewCount; ++index)
        if (office::OfficeViewObject(index) == object)
            return index;
    return kNoOfficeView;
}

std::optional<int32_t> OfficeObjectByIndex(int32_t index)
{
    if (!ValidView(index))
        return std::nullopt;
    const int32_t object = office::OfficeViewObject(index);
    return object == office::kNoOfficeObject ? std::nullopt : std::optional(object);
}

bool IsOfficeViewObject(int32_t object)
{
    return OfficeObjectIndex(object) != kNoOfficeView;
}

int32_t OfficeObjectScreenOf(int32_t object)
{
    return OfficeObjectScreen(OfficeObjectIndex(object));
}

void OfficeResetObjectScreenOf(int32_t object)
{
    OfficeResetObjectScreen(OfficeObjectIndex(object));
}

int32_t OfficeObjectDefaultScreen(int32_t index)
{
    return ValidView(index) ? kDefaultViewScreens[static_cast<size_t>(index)] : 0;
}

int32_t OfficeObjectScreen(int32_t index)
{
    return ValidView(index) ? flows.views.screens[static_cast<size_t>(index)] : 0;
}

void OfficeResetObjectScreen(int32_t index)
{
    if (ValidView(index))
        flows.views.screens[static_cast<size_t>(index)] = kDefaultViewScreens[static_cast<size_t>(index)];
}

// Does more than OfficeKeepObjectScreen: it also makes the screen the waiting one and, when no
// view is current, makes this view current. A view that is already current is left alone.
int32_t OfficeSetObjectScreen(int32_t index, int32_t screen)
{
    if (ValidView(index))
        flows.views.screens[static_cast<size_t>(index)] = screen;
    flows.views.waitingScreen = screen;
    if (flows.views.current == kIdleView)
        flows.views.current = {index, ViewMode::WhenReached, screen};
    return index;
}

void OfficeKeepObjectScreen(int32_t index, int32_t screen)
{
    if (ValidView(index))
        flows.views.screens[static_cast<size_t>(index)] = screen;
}

// Every refusal comes before the first write, so a false result leaves the view state as it was.
// The conversation skips the focus call, because it takes the focus in any case.
bool OfficeViewGoTo(int32_t index, int32_t screen, ViewMode mode)
{
    if (!ValidView(index) || !office::OfficeAvailable())
        return false;
    if (index != kConversationView && !office::OfficeFocusView(index))
        return false;
    flows.views.screens[static_cast<size_t>(index)] = screen;
    flows.views.current = {index, mode, screen};
    office::OfficeBeginInteraction(index);
    // A talk that begins by itself (a staff member's call in a meeting) has no object of the user's to bring its
    // screen up, and the conversation waits for no camera and no background: its screen comes at once, or the talk
    // would wait for ever with nothing to answer it on.
    if (index == kConversationView && screen != 0 && !OnLevel(screen, kScreenLevel))
        Request(screen, kScreenLevel);
    return true;
}

void OfficeViewsReset()
{
    flows.views.current = kIdleView;
    flows.views.ready = false;
    if (flows.views.deferred == kIdleView)
        return;
    // The request is copied and cleared before it is started, so one that OfficeViewGoTo refuses
    // is dropped and not tried again at the next reset.
    const OfficeViewRequest deferred = flows.views.deferred;
    flows.views.deferred = kIdleView;
    (void)OfficeViewGoTo(deferred.index, deferred.screen, deferred.mode);
}

void OfficeViewsSetReady()
{
    flows.views.ready = true;
}

bool OfficeViewsNotReady()
{
    return !flows.views.ready;
}

bool OfficeViewDeferredPending()
{
    return flows.views.deferred != kIdleView;
}

bool OfficeDropDeferredView(int32_t index)
{
    if (flows.views.deferred == kIdleView || flows.views.deferred.index != index)
        return false;
    flows.views.deferred = kIdleView;
    return true;
}

void OfficeMarkViewRestore()
{
    if (flows.views.current != kIdleView)
        flows.views.restore = true;
}

// Leaves the queued screen untouched. A later OfficeViewSwitch for the same view finds the index
// already queued, fills in only the screen and so keeps the mode chosen here.
void OfficeSetDeferredView(int32_t index, ViewMode mode)
{
    flows.views.deferred.index = index;
    flows.views.deferred.mode = mode;
}

void OfficeViewsClearFlags()
{
    flows.views.ready = false;
    flows.views.restore = false;
}

// Has three outcomes. A screen of the current view is requested now, unless it waits for its
// background. Another view starts at once while the views are not ready. Otherwise it is queued:
// with view 4 current and ready set, a call for view 2 only writes the deferred request, which
// OfficeViewsReset starts later.
bool OfficeViewSwitch(ViewMode mode, int32_t index, int32_t screen)
{
    if (index >= kOfficeViewCount)
        return false;
    if (index == flows.views.current.index) {
        if (!GetScreenLevelManager())
            return false;
        // The computer's and the phone's screens wait for their backgrounds; the conversation has none to wait for.
        const bool waitsForBackground = screen == flows.views.waitingScreen && index != kConversationView;
        // The conversation's screen is requested just below, so it must stop waiting; otherwise
        // OfficeShowWaitingScreen would submit it a second time.
        if (index == kConversationView && screen == flows.views.waitingScreen)
            flows.views.waitingScreen = 0;
        if (!waitsForBackground && !OnLevel(screen, kScreenLevel))
            Request(screen, kScreenLevel);
        return true;
    }
    // When this view is already queued, only its screen is replaced: the latest screen wins, while
    // the mode of the earlier request stands.
    if (index != flows.views.deferred.index) {
        if (!flows.views.ready)
            return OfficeViewGoTo(index, screen, mode);
        flows.views.deferred.index = index;
        flows.views.deferred.mode = mode;
    }
    flows.views.deferred.screen = screen;
    return true;
}

bool OfficeSwitchView(int32_t index, int32_t screen)
{
    return OfficeViewSwitch(ViewMode::WhenReached, index, screen);
}

bool OfficeSwitchViewNow(int32_t index, int32_t screen)
{
    return OfficeViewSwitch(ViewMode::AtOnce, index, screen);
}

// Decides whether the focused view falls back to its default screen or ends its interaction.
// Returns the focused view, or -1 when the office, the view or the screen manager is not
// available.
int32_t OfficeShowViewScreen(ViewMode mode)
{
    const int32_t index = office::OfficeFocusedView();
    if (!office::OfficeAvailable() || !ValidView(index) || !GetScreenLevelManager())
        return -1;
    if (flows.views.restore) {
        flows.views.restore = false;
        mode = ViewMode::AtOnce;
    }
    if (mode == ViewMode::AtOnce) {
        office::OfficeEndInteraction();
        return index;
    }
    const int32_t defaultScreen = OfficeObjectDefaultScreen(index);
    // A view opened with AtOnce first goes back to its default screen. Changing its mode to
    // WhenReached here makes the next call take the ordinary path below, so this step happens once
    // for each such opening.
    if (flows.views.current.mode == ViewMode::AtOnce) {
        flows.views.current.mode = ViewMode::WhenReached;
        flows.views.current.screen = defaultScreen;
        flows.views.screens[static_cast<size_t>(index)] = defaultScreen;
        Request(defaultScreen, kScreenLevel);
        return index;
    }
    // For view 0, whose default is 17: if 17 is remembered but not shown, it is requested; if 17
    // is already shown, or another screen is remembered, the interaction ends.
    if (OnLevel(defaultScreen, kScreenLevel) || OfficeObjectScreen(index) != defaultScreen)
        office::OfficeEndInteraction();
    else
        Request(defaultScreen, kScreenLevel);
    return index;
}

int32_t OfficeRestoreViewScreen()
{
    return OfficeShowViewScreen(ViewMode::WhenReached);
}

void OfficeActivateFocusedView()
{
    if (!ValidView(office::OfficeFocusedView()) || !GetScreenLevelManager())
        return;
    // A pending restore is dropped because the interaction ends here; left set, it would turn a
    // later OfficeShowViewScreen call into an AtOnce one.
    flows.views.restore = false;
    office::OfficeEndInteraction();
}

void OfficeShowWaitingScreen()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!flows.views.waitingScreen || !manager)
        return;
    SubmitAfterBatch(*manager, flows.views.waitingScreen, kScreenLevel);
    flows.views.waitingScreen = 0;
}

OfficeViewRequest OfficeCurrentView()
{
    return flows.views.current;
}

void OfficeViewsClear()
{
    flows.views = OfficeViews{};
}

// The back button.

void ScreenBackInput(int32_t port, uint32_t type, float value)
{
    // Everything except the back event goes on to the interface. A back event is consumed here
    // whatever its value, but only the full press value pops screens, and only while no save or
    // load is busy.
    if (type != kBackEvent) {
        ForwardInputToUi(port, static_cast<int32_t>(type), value);
        return;
    }
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (value == kPressed && manager && !GetSaveLoadState().Busy())
        (void)manager->PopScreens(RequestMode::CloseOthers);
}

// Input is dropped while screens are changing, while a save or load is busy outside a game, and
// when another controller holds exclusive use. The back press then moves the screens first and
// calls the waiting hook second.
void PreviewInput(int32_t port, uint32_t type, float value)
{
    if (!ScreenLevelsIdle())
        return;
    if (GetSaveLoadState().Busy() && !shell::IsInGameRunning())
        return;
    if (HasExclusiveUiController() && port != ExclusiveUiController())
        return;
    if (type != kBackEvent) {
        ForwardInputToUi(port, static_cast<int32_t>(type), value);
        return;
    }
    if (value != kPressed)
        return;
    (void)ScreenGoBack(RequestMode::CloseOthers);
    if (BackReceiver receiver = flows.back.receiver) {
        // Cleared before the call so that the receiver can install another one for the next press;
        // clearing afterwards would erase it. A listener set at the same time is not called now
        // and stays for a later back press.
        flows.back.receiver = nullptr;
        receiver(port, type, value);
    } else if (BackListener* listener = flows.back.listener) {
        flows.back.listener = nullptr;
        listener->OnBack(port, type, value);
    }
}

void SetBackReceiver(BackReceiver receiver)
{
    flows.back.receiver = receiver;
}

void SetBackListener(BackListener* listener)
{
    flows.back.listener = listener;
}

// Pause menu and system popup.

void PauseMenuOpen()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    // The layout pushed here is the one PauseMenuClose pops. On a deeper stack the menu's two
    // screens are still submitted, but without a new layout or another request for the foreground.
    if (manager->StackDepth() < kStackRoomForPause) {
        (void)manager->PushLayout();
        (void)manager->RequestScreen(kPauseForeground, kHudLevel, RequestMode::CloseOthers, kOrdinaryRequest, nullptr);
    }
    SubmitAfterBatch(*manager, kPauseMenu, kScreenLevel);
    SubmitAfterBatch(*manager, kPauseBackground, kBackgroundLevel);
    (void)manager->KeepLevel(kHudLevel);
    (void)manager->KeepLevel(kBackgroundLevel);
}

void PauseMenuClose()
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    // Both keeps made by PauseMenuOpen are taken back before the layout is popped, so a level
    // added to one function must be added to the other.
    manager->UnkeepLevel(kHudLevel);
    manager->UnkeepLevel(kBackgroundLevel);
    // The pop follows the batch under way: it closes the others if that batch does, and is
    // deferred if not. With an empty stack there is nothing to pop.
    if (manager->StackDepth() > 0)
        (void)manager->PopScreens(manager->Batch() == BatchMode::CloseOthers ? RequestMode::CloseOthers
                                                                             : RequestMode::Deferred);
}

void PauseMenuReturn()
{
    pending::MatchPauseReturn();
    Request(kPauseMenu, kScreenLevel);
}

void PreSnapShow()
{
    Request(kPreSnapScreen, kScreenLevel);
}

void PreSnapShowAfterAudible(int32_t audible)
{
    pending::MatchApplyAudible(audible);
    PreSnapShow();
}

void SystemPopupRequest(int32_t reason)
{
    ScreenLevelManager* manager = GetScreenLevelManager();
    // One popup at a time: a request that comes while another is shown is ignored, and the first
    // reason stays the one that can close it.
    if (flows.system.shown || !manager)
        return;
    flows.system.shown = true;
    flows.system.reason = reason;
    // Offline, a layout is pushed under the popup; online, it goes straight onto its level.
    // SystemPopupClose makes the same distinction, going back offline and closing only that level
    // online, so the two must change together.
    const bool online = pending::MatchIsOnline();
    if (!online && !manager->PushLayout())
        return;
    SubmitAfterBatch(*manager, kSystemPopupScreen, kSystemLevel);
    if (online)
        flows.system.peerLinkUp = pending::OnlinePeerLinkUp();
}

void SystemPopupClose(int32_t reason)
{
    if (!flows.system.shown || reason != flows.system.reason)
        return;
    if (pending::MatchIsOnline()) {
        (void)ScreenCloseLevel(kSystemLevel, nullptr);
        pending::OnlineGameResume();
    } else {
        (void)ScreenGoBack(RequestMode::CloseOthers);
    }
    flows.system = SystemPopupState{};
}

bool SystemPopupShown()
{
    return flows.system.shown;
}

// The save-choice prompt.

namespace {

struct SaveButtonText {
    uint32_t bit;
    const char* textId;
};
// The order of this table is the order of the buttons and so of the answer numbers. Cancel has to
// stay last, because SaveChoiceShow takes the last shown button for it.
constexpr SaveButtonText kSaveButtons[] = {
    {kSaveYes, "GN03"}, {kSaveOverwrite, "SL05"}, {kSaveNo, "GN04"}, {kSaveAuto, "SL07"}, {kSaveCancel, "GN06"},
};
constexpr int32_t kSavePrompt = 1;

}  // namespace

// Corrects the requested buttons to suit the prompt. For the save prompt with auto save on and an
// overwrite pending, a mask of yes, no and cancel becomes yes, overwrite, auto and cancel. Other
// prompts offer yes and no whatever the mask says, and lose overwrite and auto.
uint32_t SaveChoiceButtons(int32_t promptType, uint32_t mask, bool autoSave, bool overwrite)
{
    if (promptType == kSavePrompt) {
        if (!autoSave)
            return mask & ~kSaveAuto;
        if (overwrite)
            return (mask & ~kSaveNo) | kSaveYes | kSaveOverwrite | kSaveAuto;
        return mask & ~kSaveOverwrite;
    }
    return (mask & ~(kSaveOverwrite | kSaveAuto)) | kSaveYes | kSaveNo;
}

void SaveChoiceShow(SaveChoiceDialog& dialog, std::string_view titleId, uint32_t, uint32_t mask)
{
    const std::string title = franchise::LookupUiText(titleId, kTitleLimit);
    std::string body;
    const int32_t type = dialog.FillBody(body);
    if (body.size() > kBodyLimit)
        body.resize(kBodyLimit);
    const uint32_t shown = SaveChoiceButtons(type, mask, IsAutoSaveOn(), GetSaveLoadState().OverwritePending());
    std::string buttons;
    // The bits are rebuilt in the same loop as the texts, and a hidden button is left out of both.
    // Adding to one without the other would shift the answers.
    flows.save.shownBits.clear();
    for (const SaveButtonText& button : kSaveButtons) {
        if (!(shown & button.bit))
            continue;
        if (!buttons.empty())
            buttons += '|';
        buttons += franchise::LookupUiText(button.textId);
        flows.save.shownBits.push_back(button.bit);
    }
    // With yes, no and cancel shown, the bits number three and cancel is option 2. Without a
    // cancel button the option is 0.
    const uint8_t option = (shown & kSaveCancel) ? static_cast<uint8_t>(flows.save.shownBits.size() - 1) : 0;
    GenPopPrepareTo(GenPopKind::YesNo, title, body, buttons, dialog.Listener(), 0, option, 0);
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return;
    (void)manager->SetBatchMode(BatchMode::CloseOthers);
    // Levels count from 1 up to and including kLevelCount. Kept levels survive, except the popup
    // and HUD levels, which are closed even when kept.
    for (int32_t level = 1; level <= kLevelCount; ++level)
        if (manager->LevelScreen(level) && (!manager->Kept(level) || level == kPopupLevel || level == kHudLevel))
            (void)manager->CloseLevel(level, nullptr);
    manager->SubmitRequest({ScreenTableEntry(kGenericPopupScreen), kPopupRequest, nullptr, nullptr}, kPopupLevel,
                           false);
}

// Valid for the prompt shown last, since each SaveChoiceShow replaces the bits. An answer beyond
// the shown buttons gives 0, which matches no choice.
uint32_t SaveChoiceAnswerBit(uint8_t answer)
{
    return answer < flows.save.shownBits.size() ? flows.save.shownBits[answer] : 0;
}

void ShowSaveChoicePopup(SaveChoiceDialog& dialog, const SaveChoiceContinuation& continuation)
{
    flows.save.continuation = continuation;
    dialog.Prepare();
    // Offers the auto button whenever auto save is on, even if the caller did not ask for it.
    // SaveChoiceButtons can still remove it for a prompt of another type.
    const uint32_t mask = continuation.buttons | (IsAutoSaveOn() ? kSaveAuto : 0u);
    SaveChoiceShow(dialog, continuation.titleId, continuation.flags, mask);
}

void SaveOrPrompt(SaveChoiceDialog& dialog, const SaveChoiceContinuation& continuation)
{
    flows.save.continuation = continuation;
    dialog.Prepare();
    // With auto save on, the user is not asked: the career save starts at once and the dialog is
    // prepared but not shown.
    if (IsAutoSaveOn()) {
        (void)GetSaveLoadState().BeginSaveCareerNow(nullptr);
        return;
    }
    SaveChoiceShow(dialog, continuation.titleId, continuation.flags, continuation.buttons);
}

void SaveOrFinish(SaveChoiceDialog& dialog)
{
    dialog.Prepare();
    // The dialog is finished from here only when there is no user franchise or the career has no
    // changes. With changes and auto save on, a save is started and Finish is not called here.
    if (!franchise::FranHasUserSkivor() || !GetSaveLoadState().CareerDiffers(true)) {
        dialog.Finish();
        return;
    }
    if (IsAutoSaveOn())
        (void)GetSaveLoadState().BeginSaveCareerNow(nullptr);
}

// Player lists.

namespace {

// Rows are player list modes, columns are steps of the drill-down, and 0 ends a chain:
// substitutions go 50, 84, 83. Modes 2, 6 and 7 share the same screens, so a screen does not
// identify its mode.
constexpr std::array<std::array<int32_t, 3>, kPlayerListModes> kPlayerListScreens{{
    {50, 84, 83},  // substitutions
    {31, 89, 0},   // injury report
    {18, 81, 80},  // depth chart
    {29, 82, 0},   // player roster
    {25, 101, 0},  // salary cap
    {90, 0, 0},    // roster breakdown
    {18, 81, 80},  // depth chart, as a variant
    {18, 81, 80},  // depth chart, as another
    {96, 97, 0},   // combine player select
    {94, 111, 0},  // draft notebook
    {29, 82, 0},   // trade and negotiation roster
    {0, 0, 0},     // none
    {98, 97, 99},  // combine report
}};
// Going back to one of these puts the selection on the first row again; the other lists keep the
// selected row.
constexpr std::array<int32_t, 3> kRowResetScreens{25, 29, 31};
// These two arrays work as a pair. Going forward to 80 or 83, the third step of the depth chart
// and substitutions, builds the pool; going back to 81 or 84, the step before, clears it.
constexpr std::array<int32_t, 2> kSlotClearScreens{81, 84};
constexpr std::array<int32_t, 2> kSlotBuildScreens{80, 83};
constexpr int32_t kLastStatsMode = 4;

bool ValidMode(int32_t mode)
{
    return mode >= 0 && mode < kPlayerListModes;
}

bool Contains(std::span<const int32_t> screens, int32_t screen)
{
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

/// The trade screen opened the list to pick a player for its proposal.
bool InTradeSelection()
{
    return RosterExitState() == static_cast<int32_t>(LeaveState::FromTrade);
}

}  // namespace

PlayerListNavigation& PlayerListState()
{
    return flows.list;
}

std::array<int32_t, 3> PlayerListScreens(int32_t mode)
{
    return ValidMode(mode) ? kPlayerListScreens[static_cast<size_t>(mode)] : std::array<int32_t, 3>{};
}

bool PlayerListOnScreen(int32_t screen)
{
    // Zero is ruled out first because short rows are padded with it; otherwise screen 0 would
    // count as part of such a list.
    return screen != 0 && Contains(PlayerListScreens(flows.list.mode), screen);
}

// Moves one step along the mode's row and returns true only when the move was made; position
// changes after the manager accepts. In mode 2, forward goes from 18 to 81 and then to 80, and a
// third call returns false because the row has ended.
bool PlayerListDrillDown(bool forward)
{
    PlayerListNavigation& list = flows.list;
    const std::array<int32_t, 3> row = PlayerListScreens(list.mode);
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return false;
    // Once the screens have settled, the chain's place is the screen that is shown: one left by the movie's own way
    // back leaves no count behind.
    const int32_t shown = manager->PendingScreen(kScreenLevel) ? 0 : manager->ScreenIdOfLevel(kScreenLevel);
    // If position says 2 but screen 18 is showing in mode 2, position returns to 0 and the next
    // forward step opens 81. A screen outside the row leaves position alone.
    for (size_t i = 0; i < row.size(); ++i)
        if (shown != 0 && row[i] == shown)
            list.position = static_cast<int32_t>(i);
    if (forward) {
        const int32_t next = list.position + 1;
        const int32_t screen = next < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(next)] : 0;
        if (!screen)
            return false;
        // A list without rows has nothing to open. The count is the stored one, so it must be up
        // to date before drilling; DepthSelectSlot sets it for that reason.
        if (list.rowCount == 0) {
            GenPopShowInfo("DP12");
            return false;
        }
        // While picking for a trade, each step replaces the screen and pushes no layout, so the
        // way back must also request a screen. Popping there would remove a layout that this chain
        // did not push.
        if (InTradeSelection())
            Request(screen, kScreenLevel);
        else if (!manager->PushAndRequestScreen(screen, kScreenLevel, RequestMode::Normal, nullptr))
            return false;
        list.position = next;
        if (Contains(kSlotBuildScreens, screen))
            DepthRebuildPool();
        return true;
    }
    const int32_t previous = list.position - 1;
    const int32_t screen = previous >= 0 ? row[static_cast<size_t>(previous)] : 0;
    if (!screen)
        return false;
    if (InTradeSelection())
        Request(screen, kScreenLevel);
    else if (!manager->PopScreens(RequestMode::CloseOthers))
        return false;
    list.position = previous;
    if (Contains(kRowResetScreens, screen))
        list.selectedRow = 0;
    if (Contains(kSlotClearScreens, screen))
        DepthClearPool();
    return true;
}

void PlayerListOpenStats(int32_t player)
{
    if (shell::IsInGameRunning()) {
        GenPopShowInfo("SP00");
        return;
    }
    // Statistics open only from modes 0 to 4. The screen is requested without pushing a layout, so
    // PlayerListCloseStats finds its way back through the mode and position stored in the list.
    if (player == kNoPlayer || flows.list.mode < 0 || flows.list.mode > kLastStatsMode)
        return;
    flows.list.statsPlayer = player;
    Request(kStatsScreen, kScreenLevel);
}

void PlayerListCloseStats()
{
    const std::array<int32_t, 3> row = PlayerListScreens(flows.list.mode);
    // The clamp keeps the index inside the three columns. A row entry of 0, as in a mode with no
    // screens, requests nothing.
    const int32_t position = std::clamp(flows.list.position, 0, static_cast<int32_t>(row.size()) - 1);
    if (const int32_t screen = row[static_cast<size_t>(position)])
        Request(screen, kScreenLevel);
}

namespace {

/// Button 0 of the draft question is "yes"; only it drafts, so that the order of the buttons can never make a
/// "no" take the player.
constexpr uint8_t kDraftYes = 0;

void DraftAnswer(uint8_t answer)
{
    // The player is taken and cleared before the answer is examined, so a "no" also forgets him
    // and a repeated answer finds nobody to draft.
    const int32_t player = flows.draftPlayer;
    flows.draftPlayer = kNoPlayer;
    if (answer != kDraftYes || player == kNoPlayer)
        return;
    // The draft's day takes the pick: it asks the commissioner, records it and puts the next team on the clock.
    if (franchise::DraftDay().UserPicks(player) != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The draft could not take the user's pick of player %d.\n", player);
        GenPopShowInfo("DRF3");
    }
}

}  // namespace

void DraftPickAsk(int32_t player)
{
    int32_t onClock = franchise::kNoTeam;
    const franchise::DbResult clock = tdb::DbExec("select TGID into ? from DRIN"_q, &onClock);
    // A failed read is treated like another team's turn, so the question appears only when the
    // table confirms that the user's team is on the clock.
    if (clock != franchise::DbResult::Ok || onClock != franchise::FranUserTeamId()) {
        GenPopShowInfo("DRF4");
        return;
    }
    int32_t pickKind = 0;
    const franchise::DbResult row = tdb::DbExec("select DRPN into ? from DRPL where PGID = ?"_q, &pickKind, player);
    // The player must have a row in DRPL and must not be picked yet. A missing row and a taken
    // player get the same message.
    if (row != franchise::DbResult::Ok || pickKind != kAvailable) {
        GenPopShowInfo("DRF3");
        return;
    }
    // DraftAnswer receives only the button number, so the player must be stored before the popup
    // opens.
    flows.draftPlayer = player;
    const std::string name =
        Upper(franchise::CopyPlayerFirstName(player) + " " + franchise::CopyPlayerLastName(player));
    const std::string body = franchise::FormatUiText("DRF1", name.c_str());
    const std::string buttons = franchise::LookupUiText("GN03") + "|" + franchise::LookupUiText("GN04");
    GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("PE26"), body, buttons, DraftAnswer, 0, 0);
}

namespace {

constexpr int32_t kRefreshTicks = 60;
constexpr int32_t kInjuryReportMode = 1;
constexpr int32_t kRosterMode = 3;
constexpr int32_t kSalaryCapMode = 4;
constexpr int32_t kDraftNotebookMode = 9;
constexpr int32_t kCombineSelectMode = 8;
constexpr int32_t kSubstitutionsMode = 0;
constexpr int32_t kTradeProposalScreen = 37;
constexpr uint8_t kNoYesYes = 1;  ///< a no-then-yes question answers 1 for yes
constexpr uint8_t kFirstButton = 0;

void RebuildRows()
{
    PlayerListNavigation& list = flows.list;
    list.rowCount = RosterRebuildRows(list.mode);
    // Keeps the selection inside the new list: with row 7 selected and 5 rows left, it becomes 4.
    // The inner max stops an empty list from giving an upper bound of -1, which std::clamp does
    // not allow.
    list.selectedRow = std::clamp(list.selectedRow, 0, std::max(list.rowCount - 1, 0));
    flows.refreshCountdown = kRefreshTicks;
    RosterListRedraw();
}

void ReserveAnswer(uint8_t answer)
{
    const int32_t player = flows.reservePlayer;
    flows.reservePlayer = kNoPlayer;
    if (answer != kNoYesYes || player == kNoPlayer)
        return;
    if (franchise::InjReservePlaceNotify(player, franchise::FranUserTeamId()) != franchise::DbResult::Ok) {
        GenPopShowInfo("IR04");
        return;
    }
    RosterListRedraw();
}

void SubstitutionsAnswer(uint8_t answer)
{
    if (answer != kFirstButton)
        return;
    pending::MatchSaveLineup();
    RosterListRedraw();
}

}  // namespace

bool PlayerListDrillDownIfIdle()
{
    // No drilling while a refresh is armed: the rows are about to be rebuilt, and the count and
    // selection may change with them.
    return !flows.refreshArmed && PlayerListDrillDown(true);
}

bool DepthSelectSlot()
{
    PlayerListNavigation& list = flows.list;
    const int32_t shown = RosterState().mode;
    // Takes over the mode that the roster shows. A changed mode restarts the chain at its first
    // screen, because the old position belongs to another row of the table.
    if (list.mode != shown) {
        list.mode = shown;
        list.position = 0;
    }
    list.rowCount = RosterPlayerCount();
    return PlayerListDrillDownIfIdle();
}

// Arming again restarts the full 60 ticks, so a burst of requests ends in one rebuild after the
// last of them.
void PlayerListArmRefresh()
{
    flows.refreshArmed = true;
    flows.refreshCountdown = kRefreshTicks;
}

void PlayerListRefresh()
{
    // A whole-league list in the office waits for its source; the build that follows keeps the frames coming.
    const bool delayed = RosterDelayedRefreshDue();
    // A refresh that meets an armed countdown, a list under construction or a delayed source joins
    // the wait; otherwise the rows are rebuilt at once.
    if (flows.refreshArmed || RosterListBuilding() || delayed) {
        if (delayed)
            RosterState().refreshDelayed = true;
        PlayerListArmRefresh();
        RosterListWait();
        return;
    }
    RebuildRows();
}

void PlayerListRefreshTick()
{
    if (!flows.refreshArmed)
        return;
    // After arming at 60, the sixtieth tick brings the counter to 0 and rebuilds.
    if (--flows.refreshCountdown > 0)
        return;
    flows.refreshArmed = false;
    RebuildRows();
    // Cleared after the rebuild, so the roster state still says "delayed" while the rows are being
    // made.
    RosterState().refreshDelayed = false;
}

int32_t PlayerListRefreshCountdown()
{
    return flows.refreshArmed ? flows.refreshCountdown : 0;
}

void PlayerListItemAction(int32_t player)
{
    PlayerListNavigation& list = flows.list;
    // Tested before the mode, since a trade can borrow a list in different modes. Setting the exit
    // state to Left ends the selection; otherwise the next action on a player would again go to
    // the trade.
    if (InTradeSelection()) {
        TradeProposalPlace(player);
        list.mode = kNoPlayerListMode;
        RosterSetExitState(static_cast<int32_t>(LeaveState::Left));
        Request(kTradeProposalScreen, kScreenLevel);
        return;
    }
    switch (list.mode) {
    case kInjuryReportMode:
        InjuryReserveAsk(player);
        break;
    case kRosterMode:
    case kSalaryCapMode:
        RosterAction(player);
        break;
    case kDraftNotebookMode:
        DraftPickAsk(player);
        break;
    case kCombineSelectMode:
        CombineBoardToggle(player);
        break;
    default:
        break;
    }
}

void CombineBoardToggle(int32_t player)
{
    const std::string name = franchise::UpperCased(franchise::FormatPlayerShortName(player));
    const std::string title = franchise::LookupUiText("CB00");
    // Being on the board decides the direction: a listed player is removed, any other is added if
    // his group has room. The list is redrawn only after a change that succeeded.
    if (franchise::FranScoutingListed(player)) {
        if (franchise::FranScoutingRemove(player) != franchise::DbResult::Ok) {
            GenPopShowInfo("CB04");
            return;
        }
        GenPopShowCustom(GenPopKind::OneButton, title, franchise::FormatUiText("CB02", name), "OK", nullptr, 0, 0);
        RosterListRedraw();
        return;
    }
    const franchise::PlayRow players;
    const int32_t group = franchise::CombineGroupOf(static_cast<int32_t>(players.Position(player)));
    // Group 0 means that the position has no group on the board. It gets the same message as a
    // group whose slots are full.
    if (group == 0 || franchise::CombineOpenSlots(franchise::FranUserTeamId(), group) <= 0) {
        GenPopShowCustom(GenPopKind::OneButton, title, franchise::FormatUiText("CB03", name), "OK", nullptr, 0, 0);
        return;
    }
    if (!franchise::FranScoutingAdd(player)) {
        GenPopShowInfo("CB04");
        return;
    }
    GenPopShowCustom(GenPopKind::OneButton, title, franchise::FormatUiText("CB01", name), "OK", nullptr, 0, 0);
    RosterListRedraw();
}

void InjuryReserveAsk(int32_t player)
{
    if (!franchise::InjReserveMovesAllowed()) {
        GenPopShowInfo("IR02", "GN01");
        return;
    }
    // Starts as Failed so that a check which succeeds without setting a status ends in the refusal
    // below and not in the question.
    franchise::ReserveStatus status = franchise::ReserveStatus::Failed;
    if (franchise::InjReserveEligibility(player, franchise::ReserveCheck::Checked, status) != franchise::DbResult::Ok) {
        GenPopShowInfo("IR04");
        return;
    }
    switch (status) {
    case franchise::ReserveStatus::Eligible:
        flows.reservePlayer = player;
        GenPopAskNoYes(ReserveAnswer, "IR01");
        return;
    case franchise::ReserveStatus::NotInjured:
        GenPopShowInfo("IR03");
        return;
    default:
        GenPopShowInfo("IR04");
        return;
    }
}

void DepthChartReorder(int32_t team)
{
    const bool inMatch = shell::IsInGameRunning();
    // In an online match only the user's own team may be sorted; a call for another team returns
    // without a message.
    if (inMatch && pending::MatchIsOnline() && team != pending::MatchUserTeamId())
        return;
    // A match has its own depth tables, so sorting during a game works on those and leaves the
    // franchise tables alone. Outside a match the sort also moves the season's task progress.
    const franchise::DepthTables tables = inMatch ? franchise::kMatchDepth : franchise::kFranchiseDepth;
    if (franchise::DepthChartRebuild(team, tables, franchise::DepthOrder::Overall) != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The depth chart of team %d could not be sorted.\n", team);
        return;
    }
    RebuildRows();
    DepthRebuildPool();
    if (!inMatch)
        (void)franchise::Season().TickTaskProgress();
}

void SubstitutionsLeave()
{
    // Asks about saving only in the substitutions mode and while the lineup can still be edited.
    // The first button saves it; another answer saves nothing here.
    if (flows.list.mode != kSubstitutionsMode || !pending::MatchLineupEditable())
        return;
    GenPopShowTypedFn("PE26", "SU01", SubstitutionsAnswer, static_cast<int32_t>(GenPopKind::YesNo), 1,
                      RequestMode::Deferred);
}

void OnlineMessagePopup(std::string_view title, std::string_view text, std::string_view buttons,
                        GenPopResultListener* listener)
{
    if (pending::MatchIsOnline()) {
        pending::MatchMessageBox(title, text, buttons);
        return;
    }
    ScreenLevelManager* manager = GetScreenLevelManager();
    // No buttons means a plain notice: if a popup is showing, only its texts change and no new
    // request is made. A message with buttons is a question, so a popup already there is closed
    // first and the listener gets the answer.
    if (buttons.empty()) {
        if (GenPopIsShowing()) {
            GenPopChangeTexts(title, text, buttons);
            return;
        }
        GenPopPrepare(GenPopKind::OneButton, title, text, buttons, nullptr, 0, 0, 0);
    } else {
        if (manager && (GenPopIsShowing() || manager->LevelScreen(kPopupLevel)))
            (void)manager->CloseLevel(kPopupLevel, nullptr);
        const bool several = buttons.find('|') != std::string_view::npos;
        GenPopPrepareTo(several ? GenPopKind::YesNo : GenPopKind::OkCancel, title, text, buttons, listener, 0, 0, 0);
    }
    if (manager)
        manager->SubmitRequest({ScreenTableEntry(kGenericPopupScreen), kPopupRequest, nullptr, nullptr}, kPopupLevel,
                               false);
}

namespace {

// Values compared with the player's TGID: 1015 is required before he can go on the scouting list,
// 1022 leads to the watch question when calling others.
constexpr int32_t kScoutingPool = 1015;
constexpr int32_t kCallPool = 1022;
constexpr int32_t kFullRoster = 55;

using RosterKind = RosterTaskKind;

int32_t PlayerTeam(int32_t player)
{
    int32_t team = franchise::kNoTeam;
    return tdb::DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, player) == franchise::DbResult::Ok
               ? team
               : franchise::kNoTeam;
}

/// The one number that a statement reads; 0 when it reads none.
int32_t ReadInt(tdb::DbQuery<2> query, int32_t value)
{
    // A failed read also gives 0, so callers cannot tell it from a true zero and take the branch
    // for "none".
    int32_t count = 0;
    return tdb::DbExec(query, &count, value) == franchise::DbResult::Ok ? count : 0;
}

/// Asks the question about the player, who becomes the roster screen's selected player; the answer acts on him.
void Ask(GenPopResultCallback answer, int32_t player, std::string_view body)
{
    RosterSelectPlayer(player);
    GenPopAskYesNo(answer, body);
}

void CallAction(RosterKind kind, int32_t player, bool office)
{
    const int32_t mode = flows.list.mode;
    // Calls need the office and the salary cap list. The tests that follow run in a fixed order:
    // the watch pool, a player under contract, a possible call, and finally the message that says
    // why no call can be made.
    if (!office || mode != kSalaryCapMode) {
        GenPopShowInfo(office ? (kind == RosterKind::CallOthers ? "RO69" : "RO70") : "RO57");
        return;
    }
    const int32_t team = PlayerTeam(player);
    if (kind == RosterKind::CallOthers && team == kCallPool) {
        if (franchise::FranWatchListed(player))
            GenPopShowInfo("RO61");
        else
            Ask(RosterWatchResult, player, "RO62");
        return;
    }
    // A player still under contract has nothing to negotiate: the call is not placed, so it costs the task no time
    // and is none of its work, and the user is told why.
    if (franchise::AgentCallPossible(player) &&
        franchise::PlayerTalkTopic(player) == franchise::kPlayerUnderContractTopic) {
        GenPopShowInfo("RO73");
        return;
    }
    if (franchise::AgentCallPossible(player)) {
        Ask(RosterReleaseConfirmed, player, "RO58");
        return;
    }
    if (kind == RosterKind::CallOwn) {
        GenPopShowInfo("RO60");
        return;
    }
    const int32_t user = franchise::FranUserTeamId();
    // The count only picks the message. With 55 players on the user's team and the player on
    // another, it is RO72; with 54 it is RO59.
    const bool full = ReadInt("select count(*) into ? from PLAY where TGID = ?"_q, user) >= kFullRoster;
    GenPopShowInfo(full && team != user ? "RO72" : "RO59");
}

}  // namespace

void RosterAction(int32_t player)
{
    const RosterKind kind = RosterOfficeTaskKind();
    // The office counts only while its current task is unfinished; once the task is complete, the
    // user gets the same messages as outside the office.
    const bool office = shell::IsOffFieldRunning() && !franchise::CurrentTaskIsComplete();
    const bool rosterMode = flows.list.mode == kRosterMode;
    const int32_t team = PlayerTeam(player);
    const bool own = team == franchise::FranUserTeamId();
    // The task kind decides what selecting a player means. Scouting and the special task need the
    // roster list, calls need the salary cap list; each case refuses the wrong place first and
    // looks at the player afterwards.
    switch (kind) {
    case RosterKind::ScoutPick:
        if (!office || !rosterMode) {
            GenPopShowInfo(office ? "RO67" : "RO56");
        } else if (own) {
            GenPopShowInfo("RO54");
        } else if (ReadInt("select SCRG into ? from PLAY where PGID = ?"_q, player) != 0) {
            Ask(RosterPickForTaskResult, player, "RO55");
        } else {
            GenPopShowInfo("RO66");
        }
        return;
    case RosterKind::ScoutList:
        if (!office || !rosterMode) {
            GenPopShowInfo(office ? "RO68" : "RO56");
        } else if (team != kScoutingPool) {
            GenPopShowInfo("RO53");
        } else if (ReadInt("select count(*) into ? from PTBS where PGID = ?"_q, player) > 0) {
            Ask(RosterUnscoutResult, player, "RO52");
        } else {
            Ask(RosterPickForTaskResult, player, "RO51");
        }
        return;
    case RosterKind::CallOthers:
    case RosterKind::CallOwn:
        CallAction(kind, player, office);
        return;
    case RosterKind::SpecialTask:
        if (!office || !rosterMode)
            GenPopShowInfo(office ? "RO71" : "RO57");
        else if (!own)
            GenPopShowInfo("RO65");
        else
            Ask(RosterReleaseConfirmed, player, franchise::NegotiationRecordOpen(player) ? "RO63" : "RO64");
        return;
    case RosterKind::None:
        GenPopShowInfo("RO65");
        return;
    }
}

namespace {

constexpr size_t kShortFormationName = 15;
constexpr int32_t kOffenceBook = 0;
constexpr int32_t kDefenceBook = 1;
constexpr std::array<int32_t, 3> kDepthChartModes{2, 6, 7};

// With exchangeSlot set, the two slots swap their players and the player field is not used for
// writing. A slot of -1 means that no move is stored.
struct DepthMove {
    int32_t slot = -1;
    int32_t player = kNoPlayer;
    std::optional<int32_t> exchangeSlot;
};

struct DepthState {
    FormationChoice formation;
    DepthMove asked;
};
DepthState depth;

void ApplyMove(const DepthMove& move)
{
    if (move.exchangeSlot) {
        // The other player must be read before his slot is overwritten. If slot 3 holds A and slot
        // 5 holds B, slot 5 gets A and slot 3 then gets the saved B; without the copy, both would
        // hold A.
        const int32_t other = DepthEntryPlayer(*move.exchangeSlot);
        DepthEntryStore(*move.exchangeSlot, DepthEntryPlayer(move.slot));
        DepthEntryStore(move.slot, other);
    } else {
        DepthEntryStore(move.slot, move.player);
    }
    if (DepthChartUpdate() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The depth chart could not be written; it shows what the table holds.\n");
    if (!shell::IsInGameRunning())
        (void)franchise::Season().TickTaskProgress();
    RebuildRows();
}

void DepthMoveAnswer(uint8_t answer)
{
    // Copied and cleared first, so the question is used up whichever button is pressed, and a late
    // answer finds slot -1 and changes nothing.
    const DepthMove move = depth.asked;
    depth.asked = DepthMove{};
    if (answer == kFirstButton && move.slot >= 0)
        ApplyMove(move);
}

}  // namespace

void PlayerListSelectBook(int32_t side)
{
    if (side != kOffenceBook && side != kDefenceBook)
        return;
    // The whole choice is reset so that no name or set from the other side remains. Selecting
    // formation 0 then selects its set 0, which fills the choice from the top down.
    depth.formation = FormationChoice{};
    depth.formation.side = side;
    (void)FormationOpenSide(side);
    PlayerListSelectFormation(0);
}

void PlayerListSelectFormation(int32_t index)
{
    FormationChoice& choice = depth.formation;
    // A refused index leaves the previous formation and set in place.
    if (!FormationSelectIndex(index))
        return;
    choice.formation = index;
    choice.formationId = FormationFamilyId(index);
    choice.formationName = FormationFamilyName(index);
    choice.shortNames = choice.formationName.size() <= kShortFormationName;
    // The old set belongs to the old formation. It stays at -1 if the new formation does not
    // accept set 0.
    choice.set = -1;
    PlayerListSelectSet(0);
}

void PlayerListSelectSet(int32_t index)
{
    if (!FormationSelectSet(index))
        return;
    depth.formation.set = index;
}

const FormationChoice& PlayerListFormation()
{
    return depth.formation;
}

// True means that the move has been applied. False covers both a refusal and a question still
// open, in which case DepthMoveAnswer applies the move later.
bool DepthChartMove(int32_t slot, int32_t player, std::optional<int32_t> exchangeSlot)
{
    const bool inMatch = shell::IsInGameRunning();
    if (DepthEditBlocked())
        return false;
    if (!DepthPlayerFits(player, slot)) {
        GenPopShowInfo("SU00", "GN01");
        return false;
    }
    const DepthMove move{slot, player, exchangeSlot};
    const int32_t mode = flows.list.mode;
    // Substitutions take effect at once: they skip the lock test and the question about the
    // displaced player that the depth chart modes go through.
    if (mode == kSubstitutionsMode) {
        ApplyMove(move);
        return true;
    }
    if (std::find(kDepthChartModes.begin(), kDepthChartModes.end(), mode) == kDepthChartModes.end())
        return false;
    if (DepthChartLocked()) {
        GenPopShowInfo("SU00", "GN01");
        return false;
    }
    const int32_t displaced = DepthEntryPlayer(slot);
    // An empty slot, or one that already holds this player, displaces nobody, so there is nothing
    // to ask.
    if (displaced == kNoPlayer || displaced == player) {
        ApplyMove(move);
        return true;
    }
    if (inMatch) {
        FormationSetNamePopup();
        return false;
    }
    // Stored before the popup opens, because the callback gets only a button number; the slot,
    // player and exchange must wait here for the answer.
    depth.asked = move;
    // The names are data: each is an argument of the question's text, never part of its format.
    const std::string body =
        Upper(franchise::FormatUiText("DP07", DepthTeamText(), franchise::CopyPlayerLastName(displaced),
                                      DepthPlayerPositionText(displaced), DepthEntrySlotText(slot)));
    const std::string buttons = franchise::LookupUiText("GN03") + "|" + franchise::LookupUiText("GN04");
    GenPopShowCustom(GenPopKind::OkCancel, franchise::LookupUiText("CP01"), body, buttons, DepthMoveAnswer, 0, 0);
    return false;
}

}  // namespace ui
