// The pool data: the runtime's holder of deferred script work and input state. This part of it keeps the action
// queue, the input event queue and its entry operations, the input scope, the list of newly placed clips, the value
// lists it keeps alive, and the interval timers behind `setInterval`. Running queued entries and dispatching input
// to clips belong to the input and display code, which reaches all of this through `KivPoolData()`.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kiv/actions/action_queue.h"

namespace kiv {

class KivValue;
class KivCIH;
struct KivRuntimeParameters;

inline constexpr int32_t kLeftStickCode = 501;
inline constexpr int32_t kRightStickCode = 502;
inline constexpr uint32_t kIntervalArgumentCapacity = 6;
inline constexpr float kNoDragLimit = -9999;

struct KivInterval {
    bool active = false;
    KivValue* function = nullptr;
    float interval = 0;
    float remaining = 0;
    /// Null when the function's owner is the receiver.
    KivValue* receiver = nullptr;
    std::vector<KivValue*> arguments;
};

/// The clip being dragged, its offset from the pointer and its constraint (-9999 = no limit).
struct KivDragState {
    KivValue* target = nullptr;
    float offsetX = 0;
    float offsetY = 0;
    float left = kNoDragLimit;
    float top = kNoDragLimit;
    float right = kNoDragLimit;
    float bottom = kNoDragLimit;
};

class KivAnimationPoolData {
public:
    explicit KivAnimationPoolData(const KivRuntimeParameters& parameters);
    ~KivAnimationPoolData();
    KivAnimationPoolData(const KivAnimationPoolData&) = delete;
    KivAnimationPoolData& operator=(const KivAnimationPoolData&) = delete;

    [[nodiscard]] KivActionQueueC& GetActionPool() { return queue_; }
    void addActionBack(KivActionBlock block, KivValue* instance, uint32_t eventWord, uint32_t loadId = 0);
    void addActionFront(KivActionBlock block, KivValue* instance, uint32_t eventWord, uint32_t loadId = 0);
    void addFunctionBack(KivValue* instance, KivValue* function, int32_t argumentCount, uint32_t eventWord);
    void addFunctionFront(KivValue* instance, KivValue* function, int32_t argumentCount, uint32_t eventWord);

    void PostEventWord(uint32_t word);
    void PostButtonEvent(int32_t code, int32_t state, int32_t device);
    void PostPointerEvent(int32_t x, int32_t y);
    void PostStickEvent(int32_t x, int32_t y, int32_t device, int32_t stickCode);
    [[nodiscard]] const std::vector<uint32_t>& InputEvents() const { return inputEvents_; }
    void ClearInputEvents() { inputEvents_.clear(); }
    struct Stick {
        int32_t x = 0;
        int32_t y = 0;
        int32_t device = 0;
    };
    [[nodiscard]] const Stick& LeftStick() const { return leftStick_; }
    [[nodiscard]] const Stick& RightStick() const { return rightStick_; }

    void SetInputScope(KivCIH* clip);
    [[nodiscard]] KivCIH* InputScope() const { return inputScope_; }
    [[nodiscard]] bool IsOutsideInputScope(const KivCIH* clip) const;
    void SetFocus(KivCIH* clip);
    [[nodiscard]] KivCIH* Focus() const { return focus_; }

    void AddNewClip(KivCIH* clip);
    /// Sprites that have not shown a frame yet go to their first frame; the list empties.
    void ProcessNewClips();

    /// Answers the slot index; the slot count when none is free (nothing is scheduled then).
    int32_t SetInterval(KivValue* function, KivValue* receiver, float interval, std::span<KivValue* const> extra);
    void ClearInterval(int32_t slot);
    void TickIntervals(float elapsed);
    void RemoveIntervalsOfMovie(KivCIH* clip);
    [[nodiscard]] const std::vector<KivInterval>& Intervals() const { return intervals_; }
    [[nodiscard]] uint32_t ActiveIntervals() const { return activeIntervals_; }

    /// Starts a drag (the state takes a reference to the target), or ends it with null.
    void SetDrag(const KivDragState& drag);
    [[nodiscard]] const KivDragState& Drag() const { return drag_; }
    /// The last pointer position posted.
    [[nodiscard]] int32_t MouseX() const { return mouseX_; }
    [[nodiscard]] int32_t MouseY() const { return mouseY_; }

    /// The button state of the pointer: plain references, cleared when their clip goes.
    struct Pointer {
        KivCIH* pressed = nullptr;
        KivCIH* hovered = nullptr;
        KivCIH* topmost = nullptr;
    };
    [[nodiscard]] Pointer& PointerState() { return pointer_; }
    /// A clip leaving its display list is no longer pressed, hovered or topmost, nor waiting for its first frame.
    void ForgetClip(const KivCIH* clip);

    std::vector<KivValue*>& KeptValues(uint32_t list) { return keptValues_[list]; }
    void Mark() const;
    void Reset();

private:
    void ReleaseInterval(KivInterval& slot);

    KivActionQueueC queue_;
    std::vector<uint32_t> inputEvents_;
    uint32_t inputCapacity_;
    Stick leftStick_;
    Stick rightStick_;
    KivCIH* inputScope_ = nullptr;
    KivCIH* focus_ = nullptr;
    std::vector<KivCIH*> newClips_;
    std::vector<KivInterval> intervals_;
    uint32_t activeIntervals_ = 0;
    std::vector<KivValue*> keptValues_[3];
    KivDragState drag_;
    Pointer pointer_;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
};

/// The runtime's pool data, or null before start-up.
[[nodiscard]] KivAnimationPoolData* KivPoolData();
void KivCreatePoolData(const KivRuntimeParameters& parameters);
void KivDestroyPoolData();

/// The global natives answered by `_global` and by clips.
KivValue* KivNativeSetInterval(KivValue* self, int32_t argumentCount);
KivValue* KivNativeClearInterval(KivValue* self, int32_t argumentCount);
KivValue* KivNativeIsNaN(KivValue* self, int32_t argumentCount);
KivValue* KivNativeBoolean(KivValue* self, int32_t argumentCount);
KivValue* KivNativeEscape(KivValue* self, int32_t argumentCount);
KivValue* KivNativeUnescape(KivValue* self, int32_t argumentCount);

}  // namespace kiv
