#include "ui/input/ui_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_manager.h"

namespace ui {

namespace {

constexpr float kRepeatThreshold = 110.0f;
constexpr float kRepeatShortening = 30.0f;
constexpr float kShortestThreshold = 70.0f;
constexpr float kHeldTimeScale = 16.0f;
/// Actions from this number on are never filtered.
constexpr int32_t kFirstUnfilteredAction = 138;

namespace key {
constexpr int32_t kLeft = 1;
constexpr int32_t kRight = 2;
constexpr int32_t kUp = 14;
constexpr int32_t kDown = 15;
constexpr int32_t kPointer = 0;
constexpr int32_t kWheel = 2;
constexpr int32_t kStickLeft = 501;
constexpr int32_t kStickRight = 502;
}  // namespace key

namespace action {
constexpr int32_t kPointerButton = 23;
constexpr int32_t kCharacterDown = 32;
constexpr int32_t kCharacterUp = 33;
constexpr int32_t kWheel = 34;
}  // namespace action

constexpr int32_t kStatePressed = 0;
constexpr int32_t kStateReleased = 1;
constexpr int32_t kStateWheelUp = 3;
constexpr int32_t kStateWheelDown = 4;
constexpr int32_t kKeyboardGroup = 0;
constexpr int32_t kPointerGroup = 1;
constexpr int32_t kControllerGroupBase = 2;

enum class KeyRule : uint8_t {
    Always,     ///< the code whatever the value
    WhenZero,   ///< the code only for a value of 0
    ExactSign,  ///< +1 gives the code, -1 the second code, anything else nothing
};
struct ActionKey {
    int32_t action;
    int32_t code;
    KeyRule rule = KeyRule::Always;
    int32_t negativeCode = kNoUiKey;
};
constexpr ActionKey kActionKeys[] = {
    {0, 301},
    {1, 300},
    {2, key::kUp},
    {3, key::kDown},
    {4, key::kLeft},
    {5, key::kRight},
    {6, 304},
    {7, 302},
    {8, 305},
    {9, 303},
    {10, 306, KeyRule::WhenZero},
    {11, 307, KeyRule::WhenZero},
    {12, 308},
    {13, 309},
    {15, 311},
    {16, key::kRight, KeyRule::ExactSign, key::kLeft},
    {17, key::kUp, KeyRule::ExactSign, key::kDown},
    {23, key::kPointer},
    {32, 126},
    {33, 126},
    {34, 200},
    {47, key::kUp},
    {48, key::kDown},
    {49, key::kLeft},
    {50, key::kRight},
    {55, 306},
    {56, 307},
    {134, key::kStickLeft},
    {135, key::kStickLeft},
};

/// The actions the repeat filter watches, and the slot each one uses.
struct RepeatSlot {
    int32_t action;
    int32_t slot;
};
constexpr RepeatSlot kRepeatSlots[] = {
    {2, 2},  {3, 3},  {4, 4},  {5, 5},  {10, 10}, {11, 11}, {16, 16},  {17, 17},  {18, 18},  {19, 19},
    {47, 2}, {48, 3}, {49, 4}, {50, 5}, {55, 10}, {56, 11}, {134, 16}, {135, 17}, {136, 18}, {137, 19},
};

/// The stick and axis that a stick action reports.
struct StickAxis {
    int32_t action;
    int32_t stick;
    bool yAxis;
};
constexpr StickAxis kStickAxes[] = {
    {134, 0, false}, {16, 0, false}, {135, 0, true}, {17, 0, true},
    {136, 1, false}, {18, 1, false}, {137, 1, true}, {19, 1, true},
};
constexpr int32_t kFirstAnalogueStickAction = 134;
constexpr int32_t kLastAnalogueStickAction = 137;

struct Repeat {
    float held = 0;
    float threshold = kRepeatThreshold;
};

/// A key that came when its controller's key of the tick was already given: it waits for a later tick.
struct WaitingKey {
    int32_t controller = 0;
    int32_t action = 0;
    int32_t code = kNoUiKey;
    float value = 0;
};
/// Keys pressed faster than one a tick are few; more than this are dropped, as every key after the first of a tick
/// once was.
constexpr size_t kMostWaitingKeys = 16;

struct InputState {
    std::array<std::array<Repeat, kRepeatSlotCount>, kUiControllerCount> repeat{};
    std::array<bool, kUiControllerCount> busy{};
    int32_t lastController = 0;
    bool exclusive = false;
    int32_t exclusiveController = 0;
    bool gateOpen = true;
    bool repeatOn = false;
    std::array<WaitingKey, kMostWaitingKeys> waiting{};
    size_t waitingCount = 0;
};
InputState input;

bool ValidController(int32_t controller)
{
    return controller >= 0 && controller < kUiControllerCount;
}

const RepeatSlot* FindRepeatSlot(int32_t action)
{
    for (const RepeatSlot& slot : kRepeatSlots) {
        if (slot.action == action)
            return &slot;
    }
    return nullptr;
}

enum class Admission : uint8_t { Forward, Wait, Drop };

/// Whether an action that has passed the repeat filter may reach the movie now, with no regard to the busy marks.
bool MovieTakesInput(int32_t controller)
{
    if (input.exclusive && controller != input.exclusiveController)
        return false;
    if (!input.gateOpen)
        return false;
    const ScreenLevelManager* manager = GetScreenLevelManager();
    return !manager || manager->LevelsIdle();
}

bool HasWaitingKey(int32_t controller)
{
    return std::ranges::any_of(std::span(input.waiting).first(input.waitingCount),
                               [controller](const WaitingKey& key) { return key.controller == controller; });
}

/// A key of a controller whose key of this tick has been given, or that has keys waiting before it, waits its turn.
Admission Admit(int32_t controller, int32_t action, float value)
{
    if (input.exclusive && controller != input.exclusiveController)
        return Admission::Drop;
    if (!RepeatAllows(action, controller, value))
        return Admission::Drop;
    if (!MovieTakesInput(controller))
        return Admission::Drop;
    if (ValidController(controller) && (input.busy[controller] || HasWaitingKey(controller)))
        return Admission::Wait;
    return Admission::Forward;
}

void SendStick(int32_t controller, int32_t action, float value)
{
    for (const StickAxis& axis : kStickAxes) {
        if (axis.action != action)
            continue;
        if (action >= kFirstAnalogueStickAction && action <= kLastAnalogueStickAction) {
            value = 0;
            if (const RepeatSlot* slot = FindRepeatSlot(action); slot && ValidController(controller))
                input.repeat[controller][slot->slot] = Repeat{};
        }
        UiHost* host = GetUiHost();
        if (!host)
            return;
        if (axis.yAxis)
            host->SetStickY(value, controller, axis.stick, true);
        else
            host->SetStickX(value, controller, axis.stick, true);
        return;
    }
}

void SendKey(int32_t controller, int32_t action, int32_t code, float value)
{
    if (ValidController(controller))
        input.busy[controller] = true;
    input.lastController = controller;
    UiHost* host = GetUiHost();
    if (!host)
        return;
    switch (action) {
    case action::kPointerButton:
        kiv::KivButtonEvent(key::kPointer, value > 0 ? kStatePressed : kStateReleased, kPointerGroup);
        // A quick click brings its press and its release in one tick; held to one a tick, the release would be lost
        // and the button that waits for it would never act.
        if (ValidController(controller))
            input.busy[controller] = false;
        return;
    case action::kCharacterDown:
    case action::kCharacterUp:
        kiv::KivButtonEvent(static_cast<int32_t>(value),
                            action == action::kCharacterDown ? kStatePressed : kStateReleased, kKeyboardGroup);
        // Typed characters are not held to one a tick.
        if (ValidController(controller))
            input.busy[controller] = false;
        return;
    case action::kWheel:
        if (value > 0)
            kiv::KivButtonEvent(key::kWheel, kStateWheelUp, kPointerGroup);
        else if (value < 0)
            kiv::KivButtonEvent(key::kWheel, kStateWheelDown, kPointerGroup);
        return;
    default:
        host->KeyInput(controller, code, value);
    }
}

}  // namespace

int32_t TranslateUiAction(int32_t action, float value)
{
    for (const ActionKey& entry : kActionKeys) {
        if (entry.action != action)
            continue;
        switch (entry.rule) {
        case KeyRule::Always:
            return entry.code;
        case KeyRule::WhenZero:
            return value == 0 ? entry.code : kNoUiKey;
        case KeyRule::ExactSign:
            return value == 1.0f ? entry.code : value == -1.0f ? entry.negativeCode : kNoUiKey;
        }
    }
    return kNoUiKey;
}

bool RepeatAllows(int32_t action, int32_t controller, float value)
{
    if (action < 2 || action >= kFirstUnfilteredAction)
        return true;
    const RepeatSlot* slot = FindRepeatSlot(action);
    if (!slot || !ValidController(controller))
        return true;
    Repeat& repeat = input.repeat[controller][slot->slot];
    const float magnitude = std::fabs(value);
    if (magnitude > 0) {
        const bool fresh = repeat.held == 0;
        repeat.held += magnitude * kHeldTimeScale;
        if (fresh)
            return true;
        if (input.repeatOn && repeat.held > repeat.threshold) {
            repeat.held -= repeat.threshold;
            if (repeat.threshold > kShortestThreshold)
                repeat.threshold -= kRepeatShortening;
            return true;
        }
        return false;
    }
    if (repeat.held > 0) {
        repeat = Repeat{};
        return true;
    }
    return false;
}

void ForwardInputToUi(int32_t controller, int32_t action, float value)
{
    int32_t code = TranslateUiAction(action, value);
    if ((code == key::kLeft || code == key::kDown) && value < 0)
        value = 1.0f;
    if (code == kNoUiKey)
        return;
    const Admission admission = Admit(controller, action, value);
    if (admission == Admission::Drop)
        return;
    // A stick tells where it stands, and its next report says so again: it never waits.
    if (code == key::kStickLeft || code == key::kStickRight) {
        if (admission == Admission::Forward)
            SendStick(controller, action, value);
        return;
    }
    if (admission == Admission::Forward) {
        SendKey(controller, action, code, value);
        return;
    }
    if (input.waitingCount < input.waiting.size())
        input.waiting[input.waitingCount++] = {controller, action, code, value};
}

void ForwardPointerAndInputToUi(int32_t controller, int32_t action, float value, int32_t x, int32_t y)
{
    kiv::KivPointerEvent(x, y);
    ForwardInputToUi(controller, action, value);
}

void ClearUiInputBusy()
{
    input.busy.fill(false);
}

void ForwardWaitingUiInput()
{
    // In the order they came, one key a controller: a later key of a controller that has just been given one waits
    // on behind it.
    size_t kept = 0;
    for (size_t index = 0; index < input.waitingCount; ++index) {
        const WaitingKey key = input.waiting[index];
        if (ValidController(key.controller) && input.busy[key.controller]) {
            input.waiting[kept++] = key;
            continue;
        }
        if (MovieTakesInput(key.controller))
            SendKey(key.controller, key.action, key.code, key.value);
    }
    input.waitingCount = kept;
}

bool UiInputWaiting()
{
    return input.waitingCount > 0;
}

void SetUiInputGate(bool open)
{
    input.gateOpen = open;
    if (open)
        ResetUiKeyRepeat();
}

bool IsUiInputGateOpen()
{
    return input.gateOpen;
}

void SetUiKeyRepeat(bool on)
{
    input.repeatOn = on;
}

void ResetUiKeyRepeat()
{
    for (auto& controller : input.repeat)
        controller.fill(Repeat{});
}

void SetExclusiveUiController(int32_t controller)
{
    input.exclusive = true;
    input.exclusiveController = controller;
}

int32_t ClearExclusiveUiController()
{
    input.exclusive = false;
    return input.exclusiveController;
}

bool HasExclusiveUiController()
{
    return input.exclusive;
}

int32_t ExclusiveUiController()
{
    return input.exclusiveController;
}

int32_t UiControllerId()
{
    return input.lastController;
}

void SetUiInputLock(bool lock)
{
    const char* const argument[] = {"movieglobal-lock"};
    CallMovieFunction("_global.gInputLocker", lock ? "AddLock" : "RemoveLock", argument);
}

}  // namespace ui
