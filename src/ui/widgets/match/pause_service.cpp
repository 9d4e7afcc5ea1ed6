/*
 * Answers the pause screen's script natives from the shell and the match mode, and pushes the
 * online clock to the screen's movie. The natives need no controller and are found by name in a
 * small table. The controller only handles the clock, asking for updates until its stored value
 * equals the fixed number of seconds.
 */
#include "ui/widgets/match/pause_service.h"

#include <array>

#include "franchise/data/game_state.h"
#include "kiv/runtime/extension.h"
#include "ui/script/game_script_object.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

/// What `RetrieveGameMode` answers: the match, the office, or neither (the front end).
enum class PausedPart : int32_t { Match = 0, Office = 1, Neither = -1 };

kiv::KivValue* GameMode(kiv::KivValue*, int32_t)
{
    // The match is tested first, so it wins with 0 if the office is running too; with neither, the
    // script gets -1.
    PausedPart part = PausedPart::Neither;
    if (Shell().IsInGameRunning())
        part = PausedPart::Match;
    else if (Shell().IsOffFieldRunning())
        part = PausedPart::Office;
    return kiv::KivNewInteger(static_cast<int32_t>(part));
}

kiv::KivValue* GameOnline(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(franchise::IsOnlineMatchMode());
}

kiv::KivValue* ControllerPort(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString("");
}

kiv::KivValue* OnlineClockSeconds(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(kPauseOnlineClockSeconds);
}

struct PauseNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr std::array<PauseNative, 4> kNatives{{
    {"RetrieveGameMode", GameMode},
    {"RetrieveIsGameOnline", GameOnline},
    {"RetrieveControllerPort", ControllerPort},
    {"RetrieveOnlineClockSeconds", OnlineClockSeconds},
}};

}  // namespace

PauseServiceController::PauseServiceController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{}

// Turns false after one Update, so the movie is told once and not on every tick.
bool PauseServiceController::WantsUpdate()
{
    return onlineClock_ != kPauseOnlineClockSeconds;
}

void PauseServiceController::Update()
{
    // Stored before the call, so a movie that lacks the function is not called again.
    onlineClock_ = kPauseOnlineClockSeconds;
    const std::array<kiv::KivValue*, 1> seconds{GameScriptObject::MakeInteger(onlineClock_)};
    // A pause screen without the function has nothing to show of the clock; the call's answer is of no use.
    (void)CallValues("OnOnlineClockUpdate", seconds);
}

// Gives null for another class or for a name not in the table; names must match exactly, including
// case.
kiv::KivHostFunction PauseServiceNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorPauseService)
        return nullptr;
    for (const PauseNative& row : kNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
