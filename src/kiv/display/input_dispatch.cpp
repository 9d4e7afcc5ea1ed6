/*
 * Turns the input words waiting in the pool data into script calls. KivProcessInput decodes each
 * word; PointerPass then updates the shared pointer state (topmost, pressed and hovered clip) and
 * fires clip events, and ListenerPass reaches the mouse and key listeners. KivFireClipEvent
 * matches an event with a clip's placement actions and its handler function, and queues them for
 * KivRunActionQueue, except that unload, initialize and construct work runs at once.
 * KivInputPending, KivCoversPoint and KivPointerTargets answer questions about the same queue and
 * clips without changing them.
 */
#include "kiv/display/input_dispatch.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/actions/scope.h"
#include "kiv/builtins/listeners.h"
#include "kiv/display/clip_properties.h"
#include "kiv/display/display_list.h"
#include "kiv/display/text_field.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

using namespace kiv_event;
using namespace kiv_clip_event;

/// Button states of the event word.
constexpr uint32_t kStateDown = 0;
constexpr uint32_t kStateUp = 1;
constexpr uint32_t kStateWheelForward = 3;
constexpr uint32_t kStateWheelBack = 4;
constexpr uint32_t kStateMove = 5;
/// Codes of mouse buttons and moves.
constexpr uint32_t kMouseMoveCode = 200;
constexpr uint32_t kPrimaryButtonCode = 0;

struct Handler {
    uint32_t bit;
    std::string_view name;
};
// Bits missing here, such as 0x200, 0x20000 and 0x40000, have no handler function: HandlerName
// answers an empty name and KivFireClipEvent stops after the clip actions.
constexpr std::array<Handler, 17> kHandlers{{
    {0x1, "onLoad"},
    {0x2, "onEnterFrame"},
    {0x4, "onUnload"},
    {0x8, "onMouseMove"},
    {0x10, "onMouseDown"},
    {0x20, "onMouseUp"},
    {0x40, "onKeyDown"},
    {0x80, "onKeyUp"},
    {0x100, "onData"},
    {0x400, "onPress"},
    {0x800, "onRelease"},
    {0x1000, "onReleaseOutside"},
    {0x2000, "onRollOver"},
    {0x4000, "onRollOut"},
    {0x8000, "onDragOver"},
    {0x10000, "onDragOut"},
    {0x80000, "onMouseWheel"},
}};
/// Handlers queued behind the work already waiting; every other goes in front.
constexpr uint32_t kQueuedBehind = kRollOut | kRollOver | kLoad;

// A decoded input word. The whole word is kept too, because it travels with the queued handlers
// and PushEventArguments decodes it again when they run.
struct Event {
    uint32_t word;
    uint32_t device;
    uint32_t state;
    uint32_t code;
};

Event Decode(uint32_t word)
{
    // A word of any other kind counts as a mouse move, whatever its remaining bits hold.
    if ((word & kKindMask) != kButtonKind)
        return {word, kMouseDevice, kStateMove, kMouseMoveCode};
    return {word, (word >> kDeviceShift) & kDeviceMask, (word >> kStateShift) & kStateMask, word >> kCodeShift};
}

std::string_view HandlerName(uint32_t bit)
{
    for (const Handler& handler : kHandlers) {
        if (handler.bit == bit)
            return handler.name;
    }
    return {};
}

/// The value of a name on the object or its prototype chain, or null.
KivValue* LookUp(KivValue* object, const QvStringC& name)
{
    // An own member hides an inherited one, since each table is tried before its prototype's. The
    // link limit ends the search on a chain that loops back on itself.
    KivValue* at = object;
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        KivNativeHash* hash = at->GetNativeHash();
        if (!hash)
            return nullptr;
        if (KivValue* value = hash->Lookup(name))
            return value;
        at = hash->Get__Proto__();
    }
    return nullptr;
}

// Asks the object's own table and that of its direct prototype, whereas LookUp follows the chain
// further up. `bit` may be a mask of several events, as HasMouseEvents passes it.
bool HasEvent(KivValue* object, uint32_t bit)
{
    KivNativeHash* hash = object->GetNativeHash();
    if (!hash)
        return false;
    if (hash->HasEventHandler(bit) != 0)
        return true;
    KivValue* prototype = hash->Get__Proto__();
    KivNativeHash* inherited = prototype ? prototype->GetNativeHash() : nullptr;
    return inherited && inherited->HasEventHandler(bit) != 0;
}

// The cast is unchecked, so isScriptFunction must have answered true first, as the callers make
// sure. The count later decides how many arguments PushEventArguments pushes.
int32_t DeclaredParameters(KivValue* function)
{
    return static_cast<int32_t>(static_cast<KivScriptFunctionBase*>(function)->ParameterCount());
}

// Queues the listener's handler behind the waiting work. The event-bit test saves the search by
// name for listeners without such a handler, and a member that is no script function is ignored.
void DeliverToListener(KivValue* listener, uint32_t bit, uint32_t word)
{
    KivAnimationPoolData* data = KivPoolData();
    if (!data || !listener || !listener->getIsDefined() || !HasEvent(listener, bit))
        return;
    KivValue* function = LookUp(listener, QvStringC(HandlerName(bit)));
    if (function && function->isScriptFunction())
        data->addFunctionBack(listener, function, DeclaredParameters(function), word);
}

bool OutsideScope(const KivValue* clip)
{
    const KivAnimationPoolData* data = KivPoolData();
    return data && clip->isCIH() && data->IsOutsideInputScope(static_cast<const KivCIH*>(clip));
}

// The caller owns one reference to every clip returned and has to release each, as PointerPass
// does at its end.
std::vector<KivValue*> ListedClips()
{
    // A handler may change the list, so the passes walk a copy with references of its own.
    std::vector<KivValue*> clips;
    for (KivValue* clip : KivMouseEventClips().Slots()) {
        if (clip && clip->isCIH() && !OutsideScope(clip))
            clips.push_back(KivRef(clip));
    }
    return clips;
}

void MousePass(const Event& event, const std::vector<KivValue*>& clips)
{
    uint32_t bit = 0;
    if (event.state == kStateDown)
        bit = kMouseDown;
    else if (event.state == kStateUp)
        bit = kMouseUp;
    else if (event.state == kStateMove)
        bit = kMouseMove;
    // Wheel words stop here and reach scripts through ListenerPass. The code is not compared, so a
    // press of any mouse button is a mouseDown for clips, whereas listeners hear of the primary
    // button alone.
    if (bit == 0)
        return;
    for (KivValue* clip : clips) {
        const bool field = clip->getVtblIndex() == KivValueType::EditTextInstance;
        if (!(bit == kMouseMove && field))
            KivFireClipEvent(*static_cast<KivCIH*>(clip), bit, event.word);
    }
}

void KeyPass(const Event& event, const std::vector<KivValue*>& clips);

bool HasMouseEvents(KivCIH& clip)
{
    const auto* placed = dynamic_cast<const KivPlacedData*>(clip.KivCIHGetCharacterData());
    return (placed && (placed->clipEventMask & kMouseEventMask) != 0) || HasEvent(&clip, kMouseEventMask);
}

// A clip whose own flag is set still counts as hidden below a hidden ancestor, so the walk has to
// reach the root.
bool ShownWithAncestors(const KivCIH& clip)
{
    for (const KivCIH* at = &clip; at; at = at->Parent()) {
        if (!at->visible)
            return false;
    }
    return true;
}

bool IsAncestorOf(const KivCIH* ancestor, const KivCIH& clip)
{
    for (const KivCIH* at = clip.Parent(); at; at = at->Parent()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

/// The chain from the root down to the clip.
std::vector<const KivCIH*> Chain(const KivCIH& clip)
{
    std::vector<const KivCIH*> chain;
    for (const KivCIH* at = &clip; at && chain.size() < kMaxProtoChain; at = at->Parent())
        chain.push_back(at);
    // Collected from the clip upwards, then reversed, so that index 0 is the outermost clip and
    // two chains can be compared level by level.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

/// Whether `a` is drawn above `b`: the first level where their chains differ decides by depth, and a clip lies
/// above everything inside it.
bool Above(const KivCIH& a, const KivCIH& b)
{
    const std::vector<const KivCIH*> first = Chain(a);
    const std::vector<const KivCIH*> second = Chain(b);
    for (size_t level = 0; level < first.size() && level < second.size(); ++level) {
        if (first[level] == second[level])
            continue;
        // Take A at depth 3 and B at depth 5 in one root, with C inside B. The chains of A and C
        // part at level 1, where 3 is compared with 5, so C is above A; C's own depth plays no
        // part.
        return first[level]->Depth() > second[level]->Depth();
    }
    return first.size() < second.size();
}

// Tests the bounding box in root coordinates, edges included, not the outline: with xmin 10 and
// xmax 20, a pointer at 20 is inside. The pool data must exist, which KivProcessInput checks
// before the passes start.
bool PointerInside(const KivCIH& clip)
{
    const KivAnimationPoolData* data = KivPoolData();
    const KivBounds bounds = KivRootBounds(clip);
    const auto x = static_cast<float>(data->MouseX());
    const auto y = static_cast<float>(data->MouseY());
    return !bounds.Empty() && x >= bounds.xmin && x <= bounds.xmax && y >= bounds.ymin && y <= bounds.ymax;
}

KivCIH* FindTopmost(const std::vector<KivValue*>& clips)
{
    KivCIH* candidate = nullptr;
    for (KivValue* value : clips) {
        auto& clip = *static_cast<KivCIH*>(value);
        if (!clip.getIsDefined() || !HasMouseEvents(clip) || !ShownWithAncestors(clip) || !PointerInside(clip))
            continue;
        // A container with mouse events wins over clips inside it, whatever the list order. If it
        // is the candidate, IsAncestorOf turns its descendants away; if a descendant is the
        // candidate, Above puts the container over it.
        if (!candidate || (!IsAncestorOf(candidate, clip) && Above(clip, *candidate)))
            candidate = &clip;
    }
    return candidate;
}

void Fire(KivCIH* clip, uint32_t bit, uint32_t word)
{
    if (clip)
        KivFireClipEvent(*clip, bit, word);
}

/// Presses, releases, roll-overs and drags over the topmost clip.
void ButtonStates(const Event& event)
{
    KivAnimationPoolData* data = KivPoolData();
    KivAnimationPoolData::Pointer& pointer = data->PointerState();
    const bool mouse = event.device == kMouseDevice && (event.word & kKindMask) == kButtonKind;
    // The pressed clip captures the pointer: until the release, roll-overs stop and this clip
    // alone receives dragOver and dragOut.
    if (mouse && event.state == kStateDown && pointer.topmost) {
        pointer.pressed = pointer.topmost;
        Fire(pointer.pressed, kPress, event.word);
        return;
    }
    if (mouse && event.state == kStateUp && pointer.pressed) {
        KivCIH* pressed = pointer.pressed;
        pointer.pressed = nullptr;
        // During a drag, the release counts as inside if the dragged clip is the pressed one,
        // wherever the pointer is, since drag limits can leave the clip behind the pointer.
        // Otherwise the pointer must be within the pressed clip and that clip must be topmost.
        const KivValue* dragged = data->Drag().target;
        bool released = false;
        if (dragged && dragged->getIsDefined())
            released = dragged == pressed;
        else
            released = PointerInside(*pressed) && pressed == pointer.topmost;
        Fire(pressed, released ? kRelease : kReleaseOutside, event.word);
        return;
    }
    // While the button is held, `hovered` remembers whether the pointer was inside: leaving the
    // pressed clip sends dragOut and clears it, coming back sends dragOver and sets it, so a
    // crossing is reported once.
    if (pointer.pressed) {
        const bool inside = PointerInside(*pointer.pressed);
        if (!pointer.hovered && inside) {
            pointer.hovered = pointer.pressed;
            Fire(pointer.hovered, kDragOver, event.word);
        } else if (pointer.hovered && !inside) {
            KivCIH* left = pointer.hovered;
            pointer.hovered = nullptr;
            Fire(left, kDragOut, event.word);
        }
        return;
    }
    // The old clip's rollOut is fired before the new clip's rollOver. Both bits are in
    // kQueuedBehind, so the handlers run in that order too; put in front of the queue, the second
    // would overtake the first.
    if (pointer.topmost && pointer.topmost != pointer.hovered) {
        Fire(pointer.hovered, kRollOut, event.word);
        pointer.hovered = pointer.topmost;
        Fire(pointer.hovered, kRollOver, event.word);
    } else if (pointer.hovered && pointer.hovered != pointer.topmost && !PointerInside(*pointer.hovered)) {
        KivCIH* left = pointer.hovered;
        pointer.hovered = nullptr;
        Fire(left, kRollOut, event.word);
    }
}

void PointerPass(const Event& event, bool firstOfFrame)
{
    const std::vector<KivValue*> clips = ListedClips();
    // The words of one frame share one hit test: the first word finds the topmost clip, and later
    // words use the stored one.
    KivCIH* topmost = firstOfFrame ? FindTopmost(clips) : nullptr;
    if (event.device == kMouseDevice)
        MousePass(event, clips);
    else
        KeyPass(event, clips);
    if (firstOfFrame) {
        // A handler run at once may have removed the clip found.
        const bool listed = std::find(clips.begin(), clips.end(), topmost) != clips.end();
        KivPoolData()->PointerState().topmost = topmost && listed && topmost->getIsDefined() ? topmost : nullptr;
    }
    // Key words come through here as well. They cannot press or release, but one that opens the
    // frame has refreshed the topmost clip and so can bring roll-over events.
    ButtonStates(event);
    for (KivValue* clip : clips)
        KivUnref(clip);
}

// For the wheel the code is an amount, not a button, so the wheel states are accepted with any
// code.
bool IsMouseListenerEvent(const Event& event)
{
    if (event.device != kMouseDevice)
        return false;
    return event.code == kMouseMoveCode ||
           (event.code == kPrimaryButtonCode && (event.state == kStateDown || event.state == kStateUp)) ||
           event.state == kStateWheelForward || event.state == kStateWheelBack;
}

/// The wheel over a field that listens to the mouse sets its scroll to the wheel's amount, negated backwards.
void ScrollByWheel(KivCIH& field, const Event& event)
{
    const auto amount = static_cast<int32_t>(event.code);
    KivValue* scroll = KivRef(KivInteger::Create(event.state == kStateWheelBack ? -amount : amount));
    if (!scroll)
        return;
    // The field reports the write not handled, so that its ordinary table keeps the value as well.
    if (!KivTextFieldSetMember(&field, QvStringC("scroll"), scroll))
        field.Set(QvStringC("scroll"), scroll);
    KivUnref(scroll);
}

void ListenerPass(const Event& event)
{
    uint32_t bit = 0;
    KivListenerList* list = nullptr;
    if (IsMouseListenerEvent(event)) {
        list = &KivMouseListeners();
        if (event.state == kStateDown)
            bit = kMouseDown;
        else if (event.state == kStateUp)
            bit = kMouseUp;
        else if (event.state == kStateMove)
            bit = kMouseMove;
        else
            bit = kMouseWheel;
    } else if (event.device != kMouseDevice) {
        list = &KivKeyListeners();
        if (event.state == kStateDown)
            bit = kKeyDown;
        else if (event.state == kStateUp)
            bit = kKeyUp;
    }
    if (!list || bit == 0)
        return;
    std::vector<KivValue*> listeners;
    for (KivValue* listener : list->Slots()) {
        if (listener)
            listeners.push_back(KivRef(listener));
    }
    KivCIH* topmost = KivPoolData() ? KivPoolData()->PointerState().topmost : nullptr;
    for (KivValue* listener : listeners) {
        // The wheel scrolls a field only if the field itself is on the mouse listener list and
        // topmost. That replaces its onMouseWheel call; other listeners still get theirs.
        if (bit == kMouseWheel && listener == topmost && KivTextFieldOf(listener))
            ScrollByWheel(*topmost, event);
        else
            DeliverToListener(listener, bit, event.word);
        KivUnref(listener);
    }
}

/// Pushes the arguments that button events other than presses give a handler: the code (negated for the back
/// wheel) as the first and, for two or more parameters, the topmost clip as the second. Answers the count pushed.
int32_t PushEventArguments(KivActionInterpreter& interpreter, const KivActionPool& entry)
{
    const Event event = Decode(entry.eventWord);
    const bool button = (entry.eventWord & kKindMask) == kButtonKind;
    if (entry.argumentCount < 1 || !button || event.device != kMouseDevice || event.state == kStateDown)
        return 0;
    int32_t pushed = 0;
    // The second argument is pushed first, so that the first ends up on top. For a backward wheel
    // word with code 3, a handler with two parameters gets the topmost clip pushed, then -3, and
    // the answer is 2; with one parameter it is -3 alone and 1. The topmost clip is read when the
    // entry runs, not when it was queued.
    if (entry.argumentCount >= 2) {
        KivCIH* topmost = KivPoolData()->PointerState().topmost;
        interpreter.stackPush(topmost ? static_cast<KivValue*>(topmost) : KivUndefinedValue());
        ++pushed;
    }
    const auto code = static_cast<int32_t>(event.code);
    KivInteger* amount = KivInteger::Create(event.state == kStateWheelBack ? -code : code);
    interpreter.stackPush(amount ? static_cast<KivValue*>(amount) : KivUndefinedValue());
    return pushed + 1;
}

void RunEntry(KivActionInterpreter& interpreter, const KivActionPool& entry)
{
    KivSetCurrentEventWord(entry.eventWord);
    KivValue* target = entry.instance;
    const int32_t token = interpreter.ProtectedEnter();
    if (entry.kind == KivQueueEntryKind::ActionBlock) {
        bool runnable = target && target->getIsDefined() && target->getVtblIndex() != KivValueType::WaitingRoot;
        // A frame's actions run only while their sprite is still on that frame: a goto in between skips them.
        if (runnable && entry.loadId != kNotFrameActions) {
            const KivInstanceData* data = static_cast<KivCIH*>(target)->KivCIHGetCharacterData();
            runnable = data && KivFrameActionId(data->CurrentFrame()) == entry.loadId;
        }
        if (runnable && entry.block.program)
            interpreter.Run(entry.block, target, kOpenRun, entry.block.program);
    } else if (entry.kind == KivQueueEntryKind::FunctionCall && entry.function) {
        const uint32_t depth = interpreter.StackCount();
        const int32_t pushed = PushEventArguments(interpreter, entry);
        interpreter.CallFunctionValue(target, entry.function, pushed);
        interpreter.PopTo(depth);
    }
    interpreter.ProtectedExit(token);
    // Whatever an entry leaves behind is dropped down to the bottom of the stack, so the queue
    // must not be run while a script still has values on it.
    interpreter.PopTo(0);
}

/// The placement's clip actions bound to the event: enterFrame and key-press actions go in front of the queue,
/// unload, initialize and construct actions run at once, all others go behind.
void RunClipActions(KivCIH& clip, uint32_t eventBit, uint32_t eventWord)
{
    const auto* placed = dynamic_cast<const KivPlacedData*>(clip.KivCIHGetCharacterData());
    KivAnimationPoolData* data = KivPoolData();
    if (!placed || !placed->clipActions || !data)
        return;
    const uint32_t code = eventWord >> kCodeShift;
    for (const KivClipAction& action : *placed->clipActions) {
        if ((action.events & eventBit) == 0)
            continue;
        if (eventBit == kEnterFrame)
            data->addActionFront(action.block, &clip, eventWord);
        else if ((eventBit & (kUnload | kInitializeActions | kConstructActions)) != 0)
            KivRunClipAction(clip, action);
        else if (eventBit == kKeyPressActions) {
            if (action.keyCode == code)
                data->addActionFront(action.block, &clip, eventWord);
        } else {
            data->addActionBack(action.block, &clip, eventWord);
        }
    }
}

/// Keys reach clips only through their clip actions: keyDown and keyUp on every listed clip, and the key-press
/// actions of the first clip bound to the key.
void KeyPass(const Event& event, const std::vector<KivValue*>& clips)
{
    if (event.state != kStateDown && event.state != kStateUp)
        return;
    const uint32_t bit = event.state == kStateDown ? kKeyDown : kKeyUp;
    // Set from the start for a key-up word, which switches the key-press search off. Once a clip
    // has matched, later clips still get their keyDown but no key press.
    bool pressed = event.state != kStateDown;
    for (KivValue* value : clips) {
        auto& clip = *static_cast<KivCIH*>(value);
        KivFireClipEvent(clip, bit, event.word, KivEventReach::ActionsOnly);
        const auto* placed = dynamic_cast<const KivPlacedData*>(clip.KivCIHGetCharacterData());
        if (pressed || !placed || !placed->clipActions)
            continue;
        for (const KivClipAction& action : *placed->clipActions) {
            if ((action.events & kKeyPressActions) != 0 && action.keyCode == event.code) {
                KivFireClipEvent(clip, kKeyPressActions, event.word, KivEventReach::ActionsOnly);
                pressed = true;
                break;
            }
        }
    }
}

/// An unload handler runs while its clip is still defined: queued, it would run on a dead clip, whose functions
/// no longer run, so that what it lets go of (listeners above all) would stay held for good.
void CallUnloadHandler(KivCIH& clip, KivValue* function)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    // The stack may already hold values of a running script, so it is cut back to the depth found
    // here, not emptied as in RunEntry.
    const uint32_t depth = interpreter.StackCount();
    const int32_t token = interpreter.ProtectedEnter();
    interpreter.CallFunctionValue(&clip, function, 0);
    interpreter.ProtectedExit(token);
    interpreter.PopTo(depth);
}

}  // namespace

void KivDragMovieClip()
{
    KivAnimationPoolData* data = KivPoolData();
    if (!data)
        return;
    const KivDragState& drag = data->Drag();
    if (!drag.target || !drag.target->isCIH())
        return;
    // The low limit is applied before the high one, so the high one wins if they cross: low 100
    // and high 50 turn 70 into 100 and then 50. A limit equal to kNoDragLimit leaves that side
    // open.
    auto bound = [](float value, float low, float high) {
        if (low != kNoDragLimit && value < low)
            value = low;
        if (high != kNoDragLimit && value > high)
            value = high;
        return value;
    };
    auto& clip = *static_cast<KivCIH*>(drag.target);
    // The limits bind the clip's position, not the pointer: a mouse at 120 with an offset of 15
    // gives 105, and a right limit of 100 then holds the clip at 100.
    const float x = bound(static_cast<float>(data->MouseX()) - drag.offsetX, drag.left, drag.right);
    const float y = bound(static_cast<float>(data->MouseY()) - drag.offsetY, drag.top, drag.bottom);
    KivSetProperty(clip, static_cast<int32_t>(KivProperty::X), x, KivPlacementMark::Override);
    KivSetProperty(clip, static_cast<int32_t>(KivProperty::Y), y, KivPlacementMark::Override);
}

void KivProcessInput()
{
    KivAnimationPoolData* data = KivPoolData();
    if (!data)
        return;
    // The dragged clip moves before any word is handled, so that the hit tests see it at its new
    // place.
    KivDragMovieClip();
    // Copied and cleared before the walk, so that a word added while handlers run waits for the
    // next call instead of disturbing this one.
    const std::vector<uint32_t> words = data->InputEvents();
    data->ClearInputEvents();
    bool first = true;
    for (uint32_t word : words) {
        const Event event = Decode(word);
        PointerPass(event, first);
        first = false;
        // Has to follow PointerPass, because the wheel case reads the topmost clip stored there.
        ListenerPass(event);
    }
}

namespace {

bool Contains(const KivBounds& bounds, float x, float y)
{
    return !bounds.Empty() && x >= bounds.xmin && x <= bounds.xmax && y >= bounds.ymin && y <= bounds.ymax;
}

/// Whether a shown instance of the sprite's list, or of a list inside it, covers the point; `alpha` is the opacity
/// that the sprite's chain gives what it holds, so that a faded-out panel covers nothing.
bool CoversPoint(KivCIH& sprite, float alpha, float x, float y)
{
    const auto* list = dynamic_cast<const KivSpriteData*>(sprite.KivCIHGetCharacterData());
    if (list == nullptr)
        return false;
    for (KivCIH* child : list->Children()) {
        if (!child->getIsDefined() || !child->visible || child->getVtblIndex() == KivValueType::WaitingRoot)
            continue;
        // Opacity multiplies down the tree: 0.5 on the sprite and 0.5 on the child give 0.25. A
        // zero anywhere in the chain makes the product 0 and skips everything below.
        const float shown = alpha * child->colour.multiply[3];
        if (shown <= 0)
            continue;
        switch (child->getVtblIndex()) {
        case KivValueType::ShapeInstance:
            if (Contains(KivRootBounds(*child), x, y))
                return true;
            break;
        case KivValueType::SpriteInstance:
        case KivValueType::MovieRoot:
            // A sprite with mouse events covers its whole box, even where nothing is drawn; one
            // without them covers only what its contents cover.
            if (HasMouseEvents(*child) && Contains(KivRootBounds(*child), x, y))
                return true;
            if (CoversPoint(*child, shown, x, y))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

}  // namespace

bool KivInputPending()
{
    KivAnimationPoolData* data = KivPoolData();
    return data != nullptr && (!data->InputEvents().empty() || data->GetActionPool().Count() > 0);
}

// The point is in the root coordinates of KivRootBounds. A hidden root takes its whole level out
// of the test.
bool KivCoversPoint(float x, float y)
{
    for (int32_t level = 0; level <= kMaxLevel; ++level) {
        KivCIH* root = KivFindLevelRoot(level);
        if (root != nullptr && root->visible && CoversPoint(*root, root->colour.multiply[3], x, y))
            return true;
    }
    return false;
}

// Applies FindTopmost's conditions except the pointer position, so these are the boxes in which a
// clip can become topmost. Overlapping boxes are all listed, without regard to depth.
std::vector<KivBounds> KivPointerTargets()
{
    std::vector<KivBounds> targets;
    if (KivPoolData() == nullptr)
        return targets;
    for (KivValue* value : KivMouseEventClips().Slots()) {
        if (value == nullptr || !value->isCIH() || OutsideScope(value))
            continue;
        auto& clip = *static_cast<KivCIH*>(value);
        if (!clip.getIsDefined() || !HasMouseEvents(clip) || !ShownWithAncestors(clip))
            continue;
        const KivBounds bounds = KivRootBounds(clip);
        if (!bounds.Empty())
            targets.push_back(bounds);
    }
    return targets;
}

void KivRunClipAction(KivCIH& clip, const KivClipAction& action)
{
    if (!action.block.program)
        return;
    KivActionInterpreter& interpreter = KivInterpreter();
    const int32_t token = interpreter.ProtectedEnter();
    interpreter.Run(action.block, &clip, kOpenRun, action.block.program);
    interpreter.ProtectedExit(token);
}

// `eventBit` must be a single bit, because HandlerName and the enterFrame and unload cases compare
// it for equality.
void KivFireClipEvent(KivCIH& clip, uint32_t eventBit, uint32_t eventWord, KivEventReach reach)
{
    KivAnimationPoolData* data = KivPoolData();
    if (!data || !clip.getIsDefined() || clip.getVtblIndex() == KivValueType::EditTextInstance)
        return;
    // Clip actions are handed over first, but the queue decides when they run: a release puts its
    // action behind and its handler function in front, so the function runs first.
    RunClipActions(clip, eventBit, eventWord);
    if (reach == KivEventReach::ActionsOnly)
        return;
    const std::string_view name = HandlerName(eventBit);
    if (name.empty())
        return;
    KivValue* function = LookUp(&clip, QvStringC(name));
    if (!function || !function->isScriptFunction())
        return;
    if (eventBit == kUnload) {
        CallUnloadHandler(clip, function);
        return;
    }
    if ((eventBit & kQueuedBehind) != 0)
        data->addFunctionBack(&clip, function, DeclaredParameters(function), eventWord);
    else
        data->addFunctionFront(&clip, function, DeclaredParameters(function), eventWord);
}

void KivRunActionQueue()
{
    KivAnimationPoolData* data = KivPoolData();
    if (!data)
        return;
    KivActionInterpreter& interpreter = KivInterpreter();
    KivActionQueueC& queue = data->GetActionPool();
    KivActionPool entry;
    // Work that an entry adds while it runs is popped by this same loop. An entry carries
    // references to its instance and function, which are given back only after it has run.
    while (queue.PopFront(entry)) {
        RunEntry(interpreter, entry);
        KivUnref(entry.instance);
        KivUnref(entry.function);
        entry = {};
    }
    KivSetCurrentEventWord(0);
    data->ProcessNewClips();
    // Comes last, when the finished entries have let go of the values they held.
    KivReleasePass();
}

}  // namespace kiv
