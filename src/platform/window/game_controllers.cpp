/*
 * Keeps the opened SDL controllers, each with a snapshot of its state, and makes virtual pads that
 * SDL then reports beside the real ones. RefreshHostPads closes pads that have gone, opens new
 * ones and reads them all; listing and reading answer from that list, so a new input shows only
 * after the next refresh. Both lists are file-wide and have no lock. They depend on the controller
 * subsystem, which a ControllerSystem object starts and, after closing both lists, stops.
 */
#include "platform/window/game_controllers.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

// Indexed by PadButton, so the order here must follow that enum. The entries marked invalid are
// skipped when a pad is read.
constexpr SDL_GameControllerButton kButtons[kPadButtons] = {
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_INVALID,  // the triggers are axes on this host
    SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// Indexed by PadAxis in the same way; an invalid entry is never offered by a pad and can't be set
// on a virtual one.
constexpr SDL_GameControllerAxis kAxes[kPadAxes] = {
    SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,        SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_INVALID,
    SDL_CONTROLLER_AXIS_INVALID,     SDL_CONTROLLER_AXIS_RIGHTY,
};

/// A trigger reads as its button once it is down past half its travel.
constexpr int16_t kTriggerPressed = 16384;
/// How long one rumble call runs; the game renews it every frame while a motor should run.
constexpr Uint32 kRumbleMilliseconds = 250;

// The id is SDL's instance ID, which stays with a device while it is connected, whereas device
// indices shift as others come and go.
struct OpenPad {
    HostPadId id = kNoHostPad;
    SDL_GameController* controller = nullptr;
    HostPadState state;
};

struct Pads {
    std::vector<OpenPad> open;
};
Pads pads;

// Asks SDL itself, since the free functions here have no ControllerSystem to consult.
bool PadsUp()
{
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

HostPadState ReadState(SDL_GameController* controller)
{
    HostPadState state;
    for (size_t button = 0; button < kPadButtons; ++button) {
        if (kButtons[button] != SDL_CONTROLLER_BUTTON_INVALID)
            state.buttons[button] = SDL_GameControllerGetButton(controller, kButtons[button]) != 0;
    }
    for (size_t axis = 0; axis < kPadAxes; ++axis) {
        if (kAxes[axis] == SDL_CONTROLLER_AXIS_INVALID || SDL_GameControllerHasAxis(controller, kAxes[axis]) == 0)
            continue;
        // Bit k stands for axis k, so index 3 sets 0x8. The mask tells an axis that rests at 0
        // from one the pad lacks.
        state.axesOffered |= 1u << axis;
        state.axes[axis] = SDL_GameControllerGetAxis(controller, kAxes[axis]);
    }
    // Has to follow the axis loop, which fills the values compared here. A reading of 16383 is
    // still up and 16384 is down.
    state.buttons[static_cast<size_t>(PadButton::LeftTrigger)] =
        state.axes[static_cast<size_t>(PadAxis::LeftTrigger)] >= kTriggerPressed;
    state.buttons[static_cast<size_t>(PadButton::RightTrigger)] =
        state.axes[static_cast<size_t>(PadAxis::RightTrigger)] >= kTriggerPressed;
    return state;
}

void CloseVirtualPads();

void CloseAll()
{
    for (OpenPad& pad : pads.open)
        SDL_GameControllerClose(pad.controller);
    pads.open.clear();
    CloseVirtualPads();
}

}  // namespace

ControllerSystem::ControllerSystem() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
{
    if (started_)
        RefreshHostPads();
}

ControllerSystem::~ControllerSystem()
{
    if (!started_)
        return;
    // The handles have to be closed while the subsystem that owns them is still running.
    CloseAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RefreshHostPads()
{
    if (!PadsUp()) {
        pads.open.clear();
        return;
    }
    // Brings SDL's own view up to date first; the attachment tests and state reads below rely on
    // it.
    SDL_GameControllerUpdate();
    std::erase_if(pads.open, [](const OpenPad& pad) {
        if (SDL_GameControllerGetAttached(pad.controller) != 0)
            return false;
        SDL_GameControllerClose(pad.controller);
        return true;
    });
    const int joysticks = SDL_NumJoysticks();
    for (int index = 0; index < joysticks; ++index) {
        if (SDL_IsGameController(index) == 0)
            continue;
        const HostPadId id = SDL_JoystickGetDeviceInstanceID(index);
        // The id is negative if the device went away during the loop. Opening a pad already in the
        // list would add a second entry and another SDL reference to it.
        if (id < 0 || std::ranges::any_of(pads.open, [id](const OpenPad& pad) { return pad.id == id; }))
            continue;
        // A pad that cannot be opened now is tried again at the next refresh.
        if (SDL_GameController* controller = SDL_GameControllerOpen(index))
            pads.open.push_back({id, controller, {}});
    }
    for (OpenPad& pad : pads.open)
        pad.state = ReadState(pad.controller);
}

std::vector<HostPadId> HostPads()
{
    std::vector<HostPadId> ids;
    for (const OpenPad& pad : pads.open)
        ids.push_back(pad.id);
    return ids;
}

// Attachment is checked at the moment of the call, but the state returned is the one stored by the
// last refresh.
std::optional<HostPadState> ReadHostPad(HostPadId id)
{
    const auto found = std::ranges::find(pads.open, id, &OpenPad::id);
    if (found == pads.open.end() || SDL_GameControllerGetAttached(found->controller) == 0)
        return std::nullopt;
    return found->state;
}

bool RumbleHostPad(HostPadId id, uint8_t weak, uint8_t strong)
{
    // Spreads a byte over the full 16-bit range: 255 * 257 = 65535 and 128 * 257 = 32896. SDL
    // takes the low-frequency motor first, hence strong before weak in the call.
    constexpr Uint16 kByteToStrength = 257;
    const auto found = std::ranges::find(pads.open, id, &OpenPad::id);
    if (found == pads.open.end())
        return false;
    return SDL_GameControllerRumble(found->controller, static_cast<Uint16>(strong * kByteToStrength),
                                    static_cast<Uint16>(weak * kByteToStrength), kRumbleMilliseconds) == 0;
}

namespace {

// The handle is the joystick's instance ID, so after a refresh HostPads lists the same pad under
// the same number.
struct VirtualPad {
    VirtualPadHandle handle = 0;
    SDL_Joystick* joystick = nullptr;
};
std::vector<VirtualPad> virtualPads;

SDL_Joystick* VirtualJoystick(VirtualPadHandle handle)
{
    const auto found = std::ranges::find(virtualPads, handle, &VirtualPad::handle);
    return found == virtualPads.end() ? nullptr : found->joystick;
}

/// Virtual pads go with the controller support; the host detaches them as it stops.
void CloseVirtualPads()
{
    for (VirtualPad& pad : virtualPads)
        SDL_JoystickClose(pad.joystick);
    virtualPads.clear();
}

}  // namespace

std::optional<VirtualPadHandle> AttachVirtualPad()
{
    if (!PadsUp())
        return std::nullopt;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis of the standard layout, each at the index of its own name.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    // One bit for each axis: SDL's six give 0x3F.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return std::nullopt;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        // Without this a pad that nobody holds a handle to would stay attached.
        SDL_JoystickDetachVirtual(index);
        return std::nullopt;
    }
    const VirtualPadHandle handle = SDL_JoystickInstanceID(joystick);
    // The entry must be in the list before the triggers are set, because SetVirtualPadAxis finds
    // the joystick by its handle.
    virtualPads.push_back({handle, joystick});
    // A trigger's raw travel runs from its lowest value at rest; a raw 0 would read as half pressed.
    SetVirtualPadAxis(handle, PadAxis::LeftTrigger, 0);
    SetVirtualPadAxis(handle, PadAxis::RightTrigger, 0);
    return handle;
}

bool SetVirtualPadButton(VirtualPadHandle pad, PadButton button, bool down)
{
    SDL_Joystick* joystick = VirtualJoystick(pad);
    if (joystick == nullptr)
        return false;
    // Triggers have no host button, so pressing one moves its axis to the top, well past the
    // threshold at which ReadState reports it as down.
    if (button == PadButton::LeftTrigger || button == PadButton::RightTrigger)
        return SetVirtualPadAxis(pad, button == PadButton::LeftTrigger ? PadAxis::LeftTrigger : PadAxis::RightTrigger,
                                 down ? SDL_JOYSTICK_AXIS_MAX : 0);
    const SDL_GameControllerButton host = kButtons[static_cast<size_t>(button)];
    return SDL_JoystickSetVirtualButton(joystick, host, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

// For a trigger the raw value is value * 2 - 32768, with negatives taken as 0: 0 gives -32768,
// 16384 gives 0 and 32767 gives 32766. Stick values pass unchanged. An unknown handle or an axis
// without a host counterpart answers false.
bool SetVirtualPadAxis(VirtualPadHandle pad, PadAxis axis, int16_t value)
{
    SDL_Joystick* joystick = VirtualJoystick(pad);
    const SDL_GameControllerAxis host = kAxes[static_cast<size_t>(axis)];
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    // A trigger's 0..32767 as read is the whole raw range of the virtual axis.
    const int32_t raw = trigger ? std::max<int32_t>(value, 0) * 2 + SDL_JOYSTICK_AXIS_MIN : value;
    return joystick != nullptr && host != SDL_CONTROLLER_AXIS_INVALID &&
           SDL_JoystickSetVirtualAxis(joystick, host,
                                      static_cast<Sint16>(std::min<int32_t>(raw, SDL_JOYSTICK_AXIS_MAX))) == 0;
}

// Only the virtual side is undone here. If a refresh had opened the pad as a controller, that
// entry stays until the next refresh finds it detached.
bool DetachVirtualPad(VirtualPadHandle pad)
{
    const auto found = std::ranges::find(virtualPads, pad, &VirtualPad::handle);
    if (found == virtualPads.end())
        return false;
    SDL_JoystickClose(found->joystick);
    virtualPads.erase(found);
    // SDL detaches by device index, not by instance ID, and indices move, so the current one has
    // to be searched for.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == pad)
            return SDL_JoystickDetachVirtual(index) == 0;
    }
    // Reached when SDL no longer lists the device; the pad's own entry has been removed all the
    // same.
    return false;
}

}  // namespace platform
