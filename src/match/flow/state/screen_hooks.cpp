/*
 * Keeps a single set of hook pointers and passes each request on to it. A request whose hook is
 * null is dropped without a result, so a caller must not wait on a popup's listener being called.
 */
#include "match/flow/state/screen_hooks.h"

namespace match {
namespace {

MatchScreenHooks screenHooks;

}  // namespace

void SetMatchScreenHooks(const MatchScreenHooks& hooks)
{
    screenHooks = hooks;
}

void MatchScreenTransitionStart(int32_t type, int32_t frames, uint32_t colour)
{
    if (screenHooks.transition != nullptr)
        screenHooks.transition(type, frames, colour);
}

void ScreenLevelClose(int32_t level)
{
    if (screenHooks.closeLevel != nullptr)
        screenHooks.closeLevel(level);
}

void MatchPopupRequest(MatchPopupKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                       void (*listener)(int32_t button))
{
    if (screenHooks.popup != nullptr)
        screenHooks.popup(static_cast<int32_t>(kind), title, body, buttons, listener);
}

}  // namespace match
