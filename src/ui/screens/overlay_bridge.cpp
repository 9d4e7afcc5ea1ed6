/*
 * Turns requests for overlays and popups into calls on the movie's managers and passes the user's
 * answers back. Numbers cross as text cut to a fixed width. One record remembers who receives the
 * next popup answer and the typed text; showing a popup or a keyboard fills it. Without an
 * initialized runtime the movie calls are skipped, but the receivers are still stored.
 */
#include "ui/screens/overlay_bridge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/value.h"

namespace ui {

namespace {

constexpr std::string_view kScreensFolder = "..\\skivor\\screens\\";
constexpr std::string_view kGenericPopupMovie = "ubiquitous\\genpop\\genpop";
constexpr std::string_view kSystemPopupMovie = "ubiquitous\\mempop\\mempop";
constexpr std::string_view kKeyboardPopupMovie = "ubiquitous\\kpop\\kpop";
constexpr const char* kOverlayManager = "_global.cOM";
constexpr const char* kPopupManager = "_global.cPM";
constexpr const char* kScreenUnderPopup = "_root.OVERLAY_2.screen";
constexpr const char* kSystemPopupScreen = "_root.OVERLAY_6.screen";
/// Movie paths go in a buffer of 128 bytes with the terminator.
constexpr size_t kMoviePathLimit = 127;
/// Buffer widths of the numbers, each with its terminator.
constexpr size_t kHexLevelWidth = 3;
constexpr size_t kDecimalLevelWidth = 3;
// One character is left beside the terminator, so a popup number of 12 would cross as "1".
constexpr size_t kPopupNumberWidth = 2;
constexpr size_t kSystemNumberWidth = 3;
constexpr size_t kKeyboardNumberWidth = 4;
constexpr size_t kChoiceLimit = 7;
/// What the keyboard popup gets when it is offered no choices: its two stock layouts.
constexpr std::string_view kStockChoices = "451,351,";

// ShowGenericPopup stores a callback or a listener, not both. The typed-text callback is
// independent of them.
struct BridgeState {
    GenPopResultCallback callback = nullptr;
    GenPopResultListener* listener = nullptr;
    TypedTextCallback typedText = nullptr;
};
BridgeState bridge;

std::string MoviePath(std::string_view path)
{
    std::string full(kScreensFolder);
    full += path;
    // The folder takes 18 characters, which leaves 109 for the path; a longer one loses its end
    // without notice.
    if (full.size() > kMoviePathLimit)
        full.resize(kMoviePathLimit);
    return full;
}

void CallTexts(const char* target, const char* function, std::initializer_list<std::string> arguments)
{
    // Without a running runtime there is no movie to ask, and the game goes on without it.
    if (!kiv::KivIsInitialized())
        return;
    // The pointers refer to the caller's argument strings, which live until the call returns.
    std::vector<const char*> texts;
    for (const std::string& argument : arguments)
        texts.push_back(argument.c_str());
    // A manager or function the movie lacks makes the call do nothing, which is what the game wants then.
    (void)kiv::KivCallFunctionStr(function, {}, target, texts);
}

void CallStrings(const char* target, const char* function, std::initializer_list<std::string_view> arguments)
{
    if (!kiv::KivIsInitialized())
        return;
    std::vector<kiv::KivValue*> values;
    // A reference is held on each value across the call and given back below, whatever the call
    // answers.
    for (std::string_view argument : arguments)
        values.push_back(kiv::KivRef(kiv::KivNewString(argument)));
    (void)kiv::KivCallFunctionValues(function, {}, target, values);
    for (kiv::KivValue* value : values)
        kiv::KivUnref(value);
}

}  // namespace

void CallMovieFunction(const char* target, const char* function, std::span<const char* const> arguments)
{
    if (kiv::KivIsInitialized())
        (void)kiv::KivCallFunctionStr(function, {}, target, arguments);
}

std::string_view ScreensFolder()
{
    return kScreensFolder;
}

// The width counts the terminator, and the leading characters are kept: 123 at width 3 gives "12".
// A width of 0 cuts nothing.
std::string CutNumber(int32_t value, size_t width, bool hexadecimal)
{
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), hexadecimal ? "%x" : "%d", value);
    std::string out(text.data());
    if (width > 0 && out.size() > width - 1)
        out.resize(width - 1);
    return out;
}

std::string KeyboardChoiceList(std::span<const std::string_view> choices)
{
    if (choices.empty())
        return std::string(kStockChoices);
    std::string list;
    // Each choice is cut to seven characters and followed by a comma, the last one too: "12345678"
    // and "ab" give "1234567,ab,".
    for (std::string_view choice : choices) {
        list += choice.substr(0, kChoiceLimit);
        list += ',';
    }
    return list;
}

void LoadOverlayScreen(std::string_view path, int32_t level)
{
    // The level crosses in hexadecimal here but in decimal when unloading: level 10 is sent as "a"
    // to load and as "10" to unload.
    CallTexts(kOverlayManager, "LoadOverlayScreen", {MoviePath(path), CutNumber(level, kHexLevelWidth, true)});
}

void UnloadOverlayByUserLevel(int32_t level)
{
    CallTexts(kOverlayManager, "UnloadOverlayByUserLevel", {CutNumber(level, kDecimalLevelWidth)});
}

void GeneratePopup(const PopupTexts& popup)
{
    CallTexts(kPopupManager, "GeneratePopup",
              {MoviePath(kGenericPopupMovie), std::string(popup.title), std::string(popup.body),
               CutNumber(popup.kind, kPopupNumberWidth), std::string(popup.buttons),
               CutNumber(popup.value, kPopupNumberWidth), CutNumber(popup.option, kPopupNumberWidth),
               CutNumber(popup.extra, kPopupNumberWidth)});
}

void ChangePopup(std::string_view title, std::string_view body, std::string_view buttons)
{
    CallStrings(kPopupManager, "ChangePopup", {title, body, buttons});
}

void ClosePopup()
{
    CallTexts(kPopupManager, "ClosePopup", {});
    // Gives the mouse back to the screen below, which ShowGenericPopup took away. The stored
    // receivers are not touched.
    CallTexts(kScreenUnderPopup, "EnableMouse", {});
}

void GenerateSystemPopup(int32_t number, std::string_view title, std::string_view body)
{
    CallTexts(
        kPopupManager, "GenerateSystemPopup",
        {MoviePath(kSystemPopupMovie), std::string(title), std::string(body), CutNumber(number, kSystemNumberWidth)});
}

void ChangeSystemPopup(std::string_view title, std::string_view body)
{
    // The manager gets the new texts first, then the popup's screen is told to update.
    CallStrings(kPopupManager, "ChangeSystemPopup", {title, body});
    CallTexts(kSystemPopupScreen, "UpdateText", {});
}

void CloseSystemPopup()
{
    CallTexts(kPopupManager, "CloseSystemPopup", {});
}

void GenerateKBPopup(const KeyboardPopup& popup)
{
    // The count is that of the caller's choices, so an empty list sends "0" together with the two
    // stock layouts. It is narrowed to a byte before it becomes text.
    CallTexts(kPopupManager, "GenerateKBPopup",
              {MoviePath(kKeyboardPopupMovie), CutNumber(popup.kind, kKeyboardNumberWidth),
               CutNumber(popup.first, kKeyboardNumberWidth), CutNumber(popup.second, kKeyboardNumberWidth),
               std::string(popup.title), std::string(popup.text),
               CutNumber(static_cast<uint8_t>(popup.choices.size()), kKeyboardNumberWidth),
               KeyboardChoiceList(popup.choices)});
    bridge.typedText = popup.typedText;
}

void ShowGenericPopup(const PopupTexts& popup, GenPopResultCallback callback, GenPopResultListener* listener)
{
    CallTexts(kScreenUnderPopup, "DisableMouse", {});
    GeneratePopup(popup);
    // Replaces the receiver of an earlier popup without telling it. When both are given the
    // listener wins and the callback is dropped.
    bridge.listener = listener;
    bridge.callback = listener ? nullptr : callback;
}

void DeliverPopupResult(uint8_t answer)
{
    // Cleared before the call, so that a receiver that asks for the next popup keeps that one's receiver.
    if (GenPopResultCallback callback = std::exchange(bridge.callback, nullptr))
        callback(answer);
    if (GenPopResultListener* listener = std::exchange(bridge.listener, nullptr))
        listener->OnPopupResult(answer);
}

bool PopupReceiverSet()
{
    return bridge.callback || bridge.listener;
}

// The typed-text callback stays, since it belongs to the keyboard and not to the popup answer.
void ForgetPopupReceivers()
{
    bridge.callback = nullptr;
    bridge.listener = nullptr;
}

void SendTypedText(const char* text, int32_t length)
{
    // The callback is not cleared after use, so it gets further texts until the next keyboard
    // popup replaces it; a null one there stops delivery.
    if (bridge.typedText)
        bridge.typedText(text, length);
}

}  // namespace ui
