/*
 * Hands out the bound hooks of each kind, or a default object while its pointer is null, so
 * callers need no null test.
 */
#include "franchise/season/hooks.h"

namespace franchise {
namespace {

template <typename Hooks>
Hooks& BoundOrUnwatched(Hooks* bound)
{
    // One shared object per hook type; the binding is looked up at each call, so rebinding takes
    // effect at once.
    static Hooks unwatched;
    return bound ? *bound : unwatched;
}

}  // namespace

FranchiseHooks& BoundHooks()
{
    static FranchiseHooks hooks;
    return hooks;
}

ScreenHooks& Screens()
{
    return BoundOrUnwatched(BoundHooks().screens);
}

SoundHooks& Sound()
{
    return BoundOrUnwatched(BoundHooks().sound);
}

OfficeHooks& Office()
{
    return BoundOrUnwatched(BoundHooks().office);
}

MeetingHooks& Meeting()
{
    return BoundOrUnwatched(BoundHooks().meeting);
}

ConversationHooks& Conversation()
{
    return BoundOrUnwatched(BoundHooks().conversation);
}

ShellHooks& Shell()
{
    return BoundOrUnwatched(BoundHooks().shell);
}

void CheckConsistency(bool holds, std::string_view text)
{
    if (!holds)
        Shell().ReportInconsistency(text);
}

}  // namespace franchise
