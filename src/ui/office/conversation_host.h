// What the office conversation shows through the menus: its screens and the office's views, the HUD's help line and
// the ticker, and the office bar's notices of the week's goals gained or lost. Bound while the game UI runs; without
// it the conversation and the goals run with nobody watching.
#pragma once

namespace ui {

void BindConversationHost();
void UnbindConversationHost();
/// One office frame: a meeting that has been settled hands the office its own view and input back once the talk
/// is over and the screens are still.
void ConversationHostStep();

}  // namespace ui
