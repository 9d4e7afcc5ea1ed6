// The one generic popup through which game code asks the user simple questions (information, OK/cancel, yes/no).
// Callers fill one shared request and mark it requested; a pump run every tick turns the request into a request
// for screen 40 on level 4 once the levels are idle; the popup's screen hands the texts to the movie, whose answer
// reaches the requester once. A request that arrives while a popup is up waits and is shown after it, never lost.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"

namespace ui {

inline constexpr int32_t kGenericPopupScreen = 40;
inline constexpr int32_t kPopupLevel = 4;
/// The answer given for anything that is not a button index.
inline constexpr uint8_t kNoAnswer = 255;

enum class GenPopKind : int32_t { OneButton = 0, OkCancel = 1, YesNo = 2 };
enum class GenPopState : int32_t { Showing = 0, Requested = 1, Idle = 2 };

struct GenPopRequest {
    std::string body;     ///< at most 511 bytes
    std::string buttons;  ///< at most 255 bytes, "|" between buttons
    std::string title;    ///< at most 63 bytes
    GenPopKind kind = GenPopKind::OneButton;
    int32_t value = 0;
    RequestMode mode = RequestMode::Deferred;
    uint8_t option = 0;
    int32_t extra = 0;
    GenPopResultCallback callback = nullptr;
    GenPopResultListener* listener = nullptr;
    GenPopState state = GenPopState::Idle;
    bool closesInput = false;  ///< the UI takes no input from the request until its popup is up
};

/// The shared request, for the popup's screen and for tests.
[[nodiscard]] const GenPopRequest& GenPopCurrent();

/// Asks with looked-up texts; `buttonIds` end at the first empty id (at most four).
void GenPopShowByIds(GenPopKind kind, int32_t value, GenPopResultCallback callback, std::string_view titleId,
                     std::string_view bodyId, std::initializer_list<std::string_view> buttonIds);
/// Information with an OK button; an empty title id shows "INFO".
void GenPopShowInfo(std::string_view bodyId, std::string_view titleId = {});
void GenPopShowInfoTo(std::string_view bodyId, std::string_view titleId, GenPopResultCallback callback);
/// The information form that callers give two more text ids; only the body and the title are shown.
void GenPopShowInfoEx(std::string_view bodyId, std::string_view firstExtraId, std::string_view secondExtraId,
                      std::string_view titleId = {});
/// A set of help pages given as two title and body pairs of text ids (title, body, title, body): the second page
/// comes up once the first is closed; an empty pair is left out.
void GenPopHelpSet(const std::array<std::string_view, 4>& ids);
/// Yes then no; an empty title id shows the question title.
void GenPopAskYesNo(GenPopResultCallback callback, std::string_view bodyId, std::string_view titleId = {});
void GenPopAskNoYes(GenPopResultCallback callback, std::string_view bodyId, std::string_view titleId = {});
/// Types: 0 OK, 1 OK and cancel, 2 yes and no, 3 yes, no and cancel; other types give no buttons. The input gate
/// stays as it is.
void GenPopShowTypedFn(std::string_view titleId, std::string_view bodyId, GenPopResultCallback callback, int32_t type,
                       uint8_t option, RequestMode mode);
void GenPopShowTypedObj(std::string_view titleId, std::string_view bodyId, GenPopResultListener* listener, int32_t type,
                        uint8_t option, RequestMode mode);
void GenPopShowCustom(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                      GenPopResultCallback callback, int32_t value, uint8_t option);
void GenPopShowCustomTo(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                        GenPopResultListener* listener, int32_t value, uint8_t option);
/// Fills the request without asking for it; the caller requests screen 40 itself.
void GenPopPrepare(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                   GenPopResultCallback callback, int32_t value, uint8_t option, int32_t extra);
void GenPopPrepareTo(GenPopKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                     GenPopResultListener* listener, int32_t value, uint8_t option, int32_t extra);
/// New texts for the popup on screen; kind and value stay.
void GenPopChangeTexts(std::string_view title, std::string_view body, std::string_view buttons);

[[nodiscard]] bool GenPopIsShowing();
/// Whether a popup is up or on its way.
[[nodiscard]] bool GenPopBusy();
/// Whether a popup has been answered and its screen is still on its way out; it takes no input meanwhile.
[[nodiscard]] bool GenPopAnswered();
/// Withdraws a request that is not shown yet.
void GenPopCancelRequest();
/// Run every tick: requests the popup's screen once the levels are idle.
void GenPopPump();
/// The movie's answer: closes level 4 and hands the answer on.
void GenPopAnswer(uint8_t answer);

/// Screen 40: shows the request and binds its receiver.
class GenPopScreenState final : public ScreenState {
public:
    bool Enter() override;
    bool Exit() override;
    [[nodiscard]] bool AnswersReady() const override { return true; }
};

}  // namespace ui
