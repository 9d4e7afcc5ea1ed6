// The game's side of the root movie's two managers: the overlay manager at "_global.cOM", which loads screen movies
// onto numbered levels, and the popup manager at "_global.cPM", which shows the generic, system and keyboard popups.
// The game never loads a screen movie itself; it calls these managers' script functions with text arguments, and
// takes the popup answers back here to hand them to whoever asked, exactly once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ui {

/// Where every screen movie lies, relative to the root movie.
[[nodiscard]] std::string_view ScreensFolder();

/// A plain function that takes a popup's answer.
using GenPopResultCallback = void (*)(uint8_t answer);
/// An object that takes a popup's answer.
class GenPopResultListener {
public:
    virtual ~GenPopResultListener() = default;
    virtual void OnPopupResult(uint8_t answer) = 0;
};
/// Takes the text typed on the keyboard popup.
using TypedTextCallback = void (*)(const char* text, int32_t length);

/// Calls a script function of the clip at `target` with text arguments; nothing without a running runtime, or
/// when the movie lacks the clip or the function.
void CallMovieFunction(const char* target, const char* function, std::span<const char* const> arguments = {});

/// Loads `path` (below the screens folder) on an overlay level; the level goes as hexadecimal text.
void LoadOverlayScreen(std::string_view path, int32_t level);
void UnloadOverlayByUserLevel(int32_t level);

/// What the generic popup shows; numbers reach the movie as decimal text cut to the widths the movie takes.
struct PopupTexts {
    int32_t kind = 0;
    std::string_view title;
    std::string_view body;
    std::string_view buttons;  ///< joined by "|"
    int32_t value = 0;
    uint8_t option = 0;
    int32_t extra = 0;
};
void GeneratePopup(const PopupTexts& popup);
void ChangePopup(std::string_view title, std::string_view body, std::string_view buttons);
/// Closes the generic popup and gives the screen under it its mouse again.
void ClosePopup();
void GenerateSystemPopup(int32_t number, std::string_view title, std::string_view body);
void ChangeSystemPopup(std::string_view title, std::string_view body);
void CloseSystemPopup();

/// What the keyboard popup asks for; at most this many choices of at most 7 characters are sent.
struct KeyboardPopup {
    uint8_t kind = 0;
    uint8_t first = 0;
    uint8_t second = 0;
    std::string_view title;
    std::string_view text;
    std::span<const std::string_view> choices;
    TypedTextCallback typedText = nullptr;
};
void GenerateKBPopup(const KeyboardPopup& popup);

/// Shows the popup and makes `listener` (when set) or else `callback` its one receiver.
void ShowGenericPopup(const PopupTexts& popup, GenPopResultCallback callback, GenPopResultListener* listener);
/// Hands the answer to the receiver of the popup on screen, once: the callback first, then the listener.
void DeliverPopupResult(uint8_t answer);
/// Whether a receiver waits for the popup on screen.
[[nodiscard]] bool PopupReceiverSet();
/// Drops the receivers of a popup that went without an answer, so that nothing can answer it afterwards.
void ForgetPopupReceivers();
void SendTypedText(const char* text, int32_t length);

/// The choice list the keyboard popup receives, each choice followed by a comma.
[[nodiscard]] std::string KeyboardChoiceList(std::span<const std::string_view> choices);
/// A number as decimal text that fits a buffer of `width` bytes with its terminator; more digits are cut.
[[nodiscard]] std::string CutNumber(int32_t value, size_t width, bool hexadecimal = false);

}  // namespace ui
