#include "ui/screens/generic_popup.h"

#include <array>

#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "ui/input/ui_input.h"
#include "ui/movie/model_views.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

constexpr size_t kBodyLimit = 511;
constexpr size_t kButtonsLimit = 255;
constexpr size_t kTitleLimit = 63;
constexpr size_t kMaxButtons = 4;
constexpr std::string_view kInfoTitle = "INFO";
constexpr std::string_view kQuestionTitle = "PE26";
constexpr std::string_view kYes = "GN03";
constexpr std::string_view kNo = "GN04";
constexpr std::string_view kOk = "GN05";
constexpr std::string_view kCancel = "GN06";

enum class Gate { Close, Leave };

/// The buttons of each type of the typed requests.
struct TypedButtons {
    GenPopKind kind;
    std::array<std::string_view, 3> ids;
};
constexpr TypedButtons kTypedButtons[] = {
    {GenPopKind::OneButton, {kOk}},
    {GenPopKind::OkCancel, {kOk, kCancel}},
    {GenPopKind::YesNo, {kYes, kNo}},
    {GenPopKind::YesNo, {kYes, kNo, kCancel}},
};

GenPopRequest request;
/// The second page of a help set, shown when the first is closed.
std::array<std::string, 2> helpSecondPage;
/// Set while an answer closes the popup's level, whose exit must then leave the receivers to the answer.
bool answering = false;
/// Set from an answer until the answered popup's screen has gone: the popup takes no more input meanwhile.
bool answered = false;
/// Set while the popup's screen is up, from its entry to its exit: the request may meanwhile be asked again for the
/// next popup, so its state alone does not tell whether one is on screen.
bool onScreen = false;

/// Whether the popup's screen is up; a screen taken down with the manager, whose exit never ran, holds nothing.
bool PopupOnScreen()
{
    return onScreen && ScreenLevelStateOf(kPopupLevel) != LevelState::Empty;
}

std::string Cut(std::string_view text, size_t limit)
{
    return std::string(text.substr(0, limit));
}

std::string Text(std::string_view id, size_t limit)
{
    return franchise::LookupUiText(id, limit);
}

std::string JoinButtons(std::span<const std::string_view> ids)
{
    std::string joined;
    size_t count = 0;
    for (std::string_view id : ids) {
        if (id.empty() || count == kMaxButtons)
            break;
        if (count++ > 0)
            joined += '|';
        joined += Text(id, kButtonsLimit);
    }
    return Cut(joined, kButtonsLimit);
}

void Fill(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons, int32_t value,
          uint8_t option, int32_t extra, RequestMode mode)
{
    request.title = Cut(title, kTitleLimit);
    request.body = Cut(body, kBodyLimit);
    request.buttons = Cut(buttons, kButtonsLimit);
    request.kind = kind;
    request.value = value;
    request.option = option;
    request.extra = extra;
    request.mode = mode;
}

void Ask(GenPopResultCallback callback, GenPopResultListener* listener, Gate gate)
{
    request.callback = listener ? nullptr : callback;
    request.listener = listener;
    // A popup on screen keeps the input until it is answered: shutting it now would leave that popup deaf and the
    // game's input shut for good, as only the next popup's screen opens it again. The request shuts the input when
    // that popup goes instead. A second request behind the popup finds the request already asked, not showing, so
    // it is the screen that tells.
    request.state = GenPopState::Requested;
    request.closesInput = gate == Gate::Close;
    if (request.closesInput && !PopupOnScreen())
        SetUiInputGate(false);
}

std::string TitleOr(std::string_view titleId, std::string_view fallback)
{
    return Text(titleId.empty() ? fallback : titleId, kTitleLimit);
}

void ShowTyped(std::string_view titleId, std::string_view bodyId, int32_t type, uint8_t option, RequestMode mode)
{
    GenPopKind kind = GenPopKind::OneButton;
    std::string buttons;
    if (type >= 0 && static_cast<size_t>(type) < std::size(kTypedButtons)) {
        kind = kTypedButtons[type].kind;
        buttons = JoinButtons(kTypedButtons[type].ids);
    }
    Fill(kind, Text(titleId, kTitleLimit), Text(bodyId, kBodyLimit), buttons, 0, option, 0, mode);
}

}  // namespace

const GenPopRequest& GenPopCurrent()
{
    return request;
}

void GenPopShowByIds(GenPopKind kind, int32_t value, GenPopResultCallback callback, std::string_view titleId,
                     std::string_view bodyId, std::initializer_list<std::string_view> buttonIds)
{
    Fill(kind, Text(titleId, kTitleLimit), Text(bodyId, kBodyLimit),
         JoinButtons(std::span(buttonIds.begin(), buttonIds.size())), value, 0, 0, RequestMode::Deferred);
    Ask(callback, nullptr, Gate::Close);
}

void GenPopShowInfo(std::string_view bodyId, std::string_view titleId)
{
    GenPopShowInfoTo(bodyId, titleId, nullptr);
}

namespace {

void ShowHelpSecondPage(uint8_t)
{
    std::array<std::string, 2> page;
    page.swap(helpSecondPage);
    GenPopShowInfo(page[1], page[0]);
}

}  // namespace

void GenPopHelpSet(const std::array<std::string_view, 4>& ids)
{
    const bool firstPage = !ids[0].empty() || !ids[1].empty();
    const bool secondPage = !ids[2].empty() || !ids[3].empty();
    helpSecondPage = {};
    if (!firstPage && !secondPage)
        return;
    if (!firstPage) {
        GenPopShowInfo(ids[3], ids[2]);
        return;
    }
    if (!secondPage) {
        GenPopShowInfo(ids[1], ids[0]);
        return;
    }
    helpSecondPage = {std::string(ids[2]), std::string(ids[3])};
    GenPopShowInfoTo(ids[1], ids[0], ShowHelpSecondPage);
}

void GenPopShowInfoEx(std::string_view bodyId, std::string_view, std::string_view, std::string_view titleId)
{
    GenPopShowInfoTo(bodyId, titleId, nullptr);
}

void GenPopShowInfoTo(std::string_view bodyId, std::string_view titleId, GenPopResultCallback callback)
{
    const std::string_view ok[] = {kOk};
    Fill(GenPopKind::OneButton, TitleOr(titleId, kInfoTitle), Text(bodyId, kBodyLimit), JoinButtons(ok), 0, 0, 0,
         RequestMode::Deferred);
    Ask(callback, nullptr, Gate::Close);
}

void GenPopAskYesNo(GenPopResultCallback callback, std::string_view bodyId, std::string_view titleId)
{
    const std::string_view buttons[] = {kYes, kNo};
    Fill(GenPopKind::YesNo, TitleOr(titleId, kQuestionTitle), Text(bodyId, kBodyLimit), JoinButtons(buttons), 0, 0, 0,
         RequestMode::Deferred);
    Ask(callback, nullptr, Gate::Close);
}

void GenPopAskNoYes(GenPopResultCallback callback, std::string_view bodyId, std::string_view titleId)
{
    const std::string_view buttons[] = {kNo, kYes};
    Fill(GenPopKind::YesNo, TitleOr(titleId, kQuestionTitle), Text(bodyId, kBodyLimit), JoinButtons(buttons), 0, 0, 0,
         RequestMode::Deferred);
    Ask(callback, nullptr, Gate::Close);
}

void GenPopShowTypedFn(std::string_view titleId, std::string_view bodyId, GenPopResultCallback callback, int32_t type,
                       uint8_t option, RequestMode mode)
{
    ShowTyped(titleId, bodyId, type, option, mode);
    Ask(callback, nullptr, Gate::Leave);
}

void GenPopShowTypedObj(std::string_view titleId, std::string_view bodyId, GenPopResultListener* listener, int32_t type,
                        uint8_t option, RequestMode mode)
{
    ShowTyped(titleId, bodyId, type, option, mode);
    Ask(nullptr, listener, Gate::Leave);
}

void GenPopShowCustom(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                      GenPopResultCallback callback, int32_t value, uint8_t option)
{
    Fill(kind, title, body, buttons, value, option, 0, RequestMode::Deferred);
    Ask(callback, nullptr, Gate::Close);
}

void GenPopShowCustomTo(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                        GenPopResultListener* listener, int32_t value, uint8_t option)
{
    Fill(kind, title, body, buttons, value, option, 0, RequestMode::Deferred);
    Ask(nullptr, listener, Gate::Leave);
}

void GenPopPrepare(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                   GenPopResultCallback callback, int32_t value, uint8_t option, int32_t extra)
{
    Fill(kind, title, body, buttons, value, option, extra, RequestMode::Deferred);
    request.callback = callback;
    request.listener = nullptr;
}

void GenPopPrepareTo(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                     GenPopResultListener* listener, int32_t value, uint8_t option, int32_t extra)
{
    Fill(kind, title, body, buttons, value, option, extra, RequestMode::Deferred);
    request.callback = nullptr;
    request.listener = listener;
}

void GenPopChangeTexts(std::string_view title, std::string_view body, std::string_view buttons)
{
    Fill(request.kind, title, body, buttons, request.value, 0, 0, RequestMode::Deferred);
    ChangePopup(request.title, request.body, request.buttons);
    CallMovieFunction("_root.OVERLAY_4.mGenpopWindow", "ConfigureGenPop");
}

bool GenPopIsShowing()
{
    return request.state == GenPopState::Showing;
}

bool GenPopBusy()
{
    return request.state != GenPopState::Idle;
}

bool GenPopAnswered()
{
    // An answer whose level never closed, or whose screen was taken down with the manager, holds nothing.
    return answered && ScreenLevelStateOf(kPopupLevel) != LevelState::Empty;
}

void GenPopCancelRequest()
{
    if (request.state == GenPopState::Requested)
        request.state = GenPopState::Idle;
}

void GenPopPump()
{
    // A request made while a popup is up waits for that popup to go: the level's one screen cannot show two.
    if (request.state != GenPopState::Requested || PopupOnScreen())
        return;
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager || !manager->LevelsIdle())
        return;
    (void)manager->RequestScreen(kGenericPopupScreen, kPopupLevel, request.mode, kPopupRequest, nullptr);
}

void GenPopAnswer(uint8_t answer)
{
    // The level closes first, so that a receiver that asks for the next popup finds the level on its way out; the
    // popup's exit meanwhile keeps the receivers that this answer is for.
    answering = true;
    answered = true;
    if (!ScreenCloseLevel(kPopupLevel, nullptr))
        answered = false;
    answering = false;
    DeliverPopupResult(answer);
}

namespace {

/// Whether the popup is up over the menus or the office, whose screens' figures it hides.
bool FiguresGiveWay()
{
    return Shell().IsFrontEndRunning() || Shell().IsOfficeRunning();
}

}  // namespace

bool GenPopScreenState::Enter()
{
    request.state = GenPopState::Showing;
    onScreen = true;
    SaveInputContext();
    const PopupTexts texts{static_cast<int32_t>(request.kind),
                           request.title,
                           request.body,
                           request.buttons,
                           request.value,
                           request.option,
                           request.extra};
    ShowGenericPopup(texts, request.callback, request.listener);
    // Over a match the popup takes the game day's popup keys, so that the match's own controls stay quiet.
    Shell().SetInputContext(Shell().IsInGameRunning() ? InputContext::GameDayPopup : InputContext::Menu);
    // Over the menus and the office the popup hides the figures that screens draw in their boxes.
    if (FiguresGiveWay())
        (void)SetUiFiguresAllowed(false);
    return true;
}

bool GenPopScreenState::Exit()
{
    // A request made while this popup was up is still waiting: it stays requested, and the pump shows it once
    // this one has gone. Dropping it would leave the input gate that it closed shut for good.
    if (request.state == GenPopState::Showing)
        request.state = GenPopState::Idle;
    else if (request.state == GenPopState::Requested && request.closesInput)
        SetUiInputGate(false);
    if (FiguresGiveWay())
        (void)SetUiFiguresAllowed(true);
    // A popup taken away unanswered (its screen went back, or the levels were cleared) takes its receivers along: a
    // key that its leaving movie still hears must not answer a question that is no longer asked.
    if (!answering)
        ForgetPopupReceivers();
    ClosePopup();
    answered = false;
    onScreen = false;
    RestoreInputContext();
    return true;
}

}  // namespace ui
