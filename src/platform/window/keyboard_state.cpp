/*
 * Answers key polls from two sources: keys held by injection, then SDL's live keyboard array,
 * reached by translating the PC key code through one table. Press counts come in by SDL scan code
 * and are read by PC code through the same table. Nothing here pumps SDL's events, so the live
 * keys and the mouse are only as fresh as the last pump done elsewhere.
 */
#include "platform/window/keyboard_state.h"

#include <SDL.h>

#include <array>

namespace platform {
namespace {

// One row of the translation table. The PC code tells the keypad from the arrows: 0x48 is keypad
// 8, while 0xC8, the same code plus 0x80, is the up arrow.
struct KeyCode {
    uint8_t pc;
    SDL_Scancode host;
};

// PC key codes of the keys the game reads, and the host's scan codes for them.
constexpr KeyCode kKeyCodes[] = {
    {0x01, SDL_SCANCODE_ESCAPE},      {0x02, SDL_SCANCODE_1},           {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},           {0x05, SDL_SCANCODE_4},           {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},           {0x08, SDL_SCANCODE_7},           {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},           {0x0B, SDL_SCANCODE_0},           {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},      {0x0E, SDL_SCANCODE_BACKSPACE},   {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},           {0x11, SDL_SCANCODE_W},           {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},           {0x14, SDL_SCANCODE_T},           {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},           {0x17, SDL_SCANCODE_I},           {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},           {0x1A, SDL_SCANCODE_LEFTBRACKET}, {0x1B, SDL_SCANCODE_RIGHTBRACKET},
    {0x1C, SDL_SCANCODE_RETURN},      {0x1D, SDL_SCANCODE_LCTRL},       {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},           {0x20, SDL_SCANCODE_D},           {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G},           {0x23, SDL_SCANCODE_H},           {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},           {0x26, SDL_SCANCODE_L},           {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},  {0x29, SDL_SCANCODE_GRAVE},       {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},   {0x2C, SDL_SCANCODE_Z},           {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},           {0x2F, SDL_SCANCODE_V},           {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},           {0x32, SDL_SCANCODE_M},           {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},      {0x35, SDL_SCANCODE_SLASH},       {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY}, {0x38, SDL_SCANCODE_LALT},        {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK},    {0x47, SDL_SCANCODE_KP_7},        {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},        {0x4A, SDL_SCANCODE_KP_MINUS},    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},        {0x4D, SDL_SCANCODE_KP_6},        {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},        {0x50, SDL_SCANCODE_KP_2},        {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},        {0x53, SDL_SCANCODE_KP_PERIOD},   {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12},         {0x9C, SDL_SCANCODE_KP_ENTER},    {0x9D, SDL_SCANCODE_RCTRL},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},   {0xB8, SDL_SCANCODE_RALT},        {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},      {0xCB, SDL_SCANCODE_LEFT},        {0xCD, SDL_SCANCODE_RIGHT},
    {0xD0, SDL_SCANCODE_DOWN},        {0xD1, SDL_SCANCODE_PAGEDOWN},
};

constexpr size_t kPcCodes = 256;

// The two arrays are indexed differently: keys by PC code, presses by SDL scan code.
struct Injected {
    std::array<bool, kPcCodes> keys{};
    std::array<uint32_t, SDL_NUM_SCANCODES> presses{};
};
Injected injected;

}  // namespace

bool HostKeyDown(uint8_t pcKeyCode)
{
    // Tested before SDL is, so an injected key reads as held even with no video system, and for
    // codes the table lacks.
    if (injected.keys[pcKeyCode])
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const KeyCode& code : kKeyCodes) {
        if (code.pc == pcKeyCode)
            return code.host < count && state[code.host] != 0;
    }
    return false;
}

uint32_t HostKeyPresses(uint8_t pcKeyCode)
{
    // A code missing from the table always counts 0. The counts are not reset in this code and
    // wrap as unsigned numbers, so a reader should look for a changed value, not a larger one.
    for (const KeyCode& code : kKeyCodes) {
        if (code.pc == pcKeyCode)
            return injected.presses[code.host];
    }
    return 0;
}

HostMouse PollHostMouse()
{
    HostMouse mouse;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return mouse;
    // SDL starts the movement afresh at each call, so two callers polling in the same frame would
    // share one movement between them.
    const Uint32 buttons = SDL_GetRelativeMouseState(&mouse.dx, &mouse.dy);
    mouse.buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    // The order here is left, right, middle, unlike SDL's own numbering, which puts middle second.
    mouse.buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    mouse.buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
    return mouse;
}

bool HostInputAvailable()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void CountKeyPress(int hostScanCode)
{
    // Scan code 0 is SDL's unknown key; the upper bound keeps the index inside the array.
    if (hostScanCode > 0 && hostScanCode < SDL_NUM_SCANCODES)
        ++injected.presses[static_cast<size_t>(hostScanCode)];
}

void SetInjectedKey(uint8_t pcKeyCode, bool down)
{
    injected.keys[pcKeyCode] = down;
}

void ClearInjectedKeys()
{
    // Press counts stay, since readers compare them with values they saw earlier.
    injected.keys.fill(false);
}

}  // namespace platform
