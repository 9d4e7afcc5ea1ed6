// The natives of the conversation's widgets: the pane that shows who speaks and the current line, the reply buttons
// of the conversation's directory, and the strip of the directory's tabs. All of it comes from the conversation
// session and the office; the widgets keep no state of their own.
#pragma once

#include "kiv/values/objects.h"

#include <optional>
#include <string>

namespace ui {

/// "NAME, QB SKIVOR", "NAME, AGENT", ... while the office runs; "CONVERSATION:" elsewhere.
[[nodiscard]] std::string ConversationPaneTitle();

/// The current line as the conversation's widgets show it: empty while the session has none.
[[nodiscard]] std::string ConversationCurrentLine();
/// The target path of the conversation pane that is on screen; none while no pane lives.
[[nodiscard]] std::optional<std::string> ConversationPanePath();

kiv::KivValue* NativeConversationPaneInit(kiv::KivValue* self, int32_t count);
kiv::KivValue* NativeConversationPaneInfo(kiv::KivValue* self, int32_t count);
kiv::KivValue* NativeConversationPanePress(kiv::KivValue* self, int32_t count);
kiv::KivValue* NativeDirectoryItemInit(kiv::KivValue* self, int32_t count);
kiv::KivValue* NativeDirectoryItemSend(kiv::KivValue* self, int32_t count);
kiv::KivValue* NativeDirectoryItemPress(kiv::KivValue* self, int32_t count);
kiv::KivValue* NativeScrollingTitlesInit(kiv::KivValue* self, int32_t count);

}  // namespace ui
