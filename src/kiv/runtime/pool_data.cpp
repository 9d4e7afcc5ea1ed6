/*
 * Holds the runtime's pending work: queued actions, input words, clips waiting for their first
 * frame and script intervals, together with the drag, focus and input scope. The Post and Add
 * methods gather work, and ProcessNewClips and TickIntervals later act on it. One global instance
 * is reached through KivPoolData, which gives null until it is created. New clips, active
 * intervals, the drag target, focus and input scope are held by counted references, which must be
 * released on removal and visited by Mark. The natives at the end give scripts access to the
 * interval table and to some value conversions.
 */
#include "kiv/runtime/pool_data.h"

#include <algorithm>

#include "kiv/actions/interpreter.h"
#include "kiv/actions/resolve.h"
#include "kiv/actions/scope.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/recording.h"
#include "kiv/runtime/runtime.h"
#include "kiv/runtime/url.h"

namespace kiv {

namespace {

// An input word keeps a code, or the pointer's x, from bit 17 up. Below that, a pointer word holds
// y * 4, which leaves the lowest bit clear, while button and stick words set that bit, so the two
// kinds can be told apart.
constexpr uint32_t kWordShift = 17;
constexpr uint32_t kLowMask = 0x1FFFF;
constexpr uint32_t kStateShift = 10;
constexpr uint32_t kDeviceMask = 0x3FF;
constexpr uint32_t kButtonFlag = 1;
constexpr uint32_t kStickDeviceMask = 255;

struct PoolDataState {
    KivAnimationPoolData* data = nullptr;
};
PoolDataState state;

void MarkOne(KivValue* value)
{
    KivMark(value);
}

bool IsLoadingPlaceholder(const KivValue* value)
{
    return value->getVtblIndex() == KivValueType::WaitingRoot;
}

}  // namespace

KivAnimationPoolData* KivPoolData()
{
    return state.data;
}

void KivCreatePoolData(const KivRuntimeParameters& parameters)
{
    // An earlier instance is destroyed first, so creating twice does not leave two.
    KivDestroyPoolData();
    state.data = new KivAnimationPoolData(parameters);
}

void KivDestroyPoolData()
{
    delete state.data;
    state.data = nullptr;
}

KivAnimationPoolData::KivAnimationPoolData(const KivRuntimeParameters& parameters)
    : queue_(parameters.poolTableSizes[kActionQueueSizeIndex]),
      inputCapacity_(parameters.poolTableSizes[kInputEventSizeIndex]),
      intervals_(parameters.poolTableSizes[kIntervalTableSizeIndex])
{}

KivAnimationPoolData::~KivAnimationPoolData()
{
    // Reset releases the intervals and the first two kept lists; the other references are given
    // back below.
    Reset();
    queue_.Clear();
    for (KivCIH* clip : newClips_)
        KivUnref(clip);
    for (auto& list : keptValues_)
        for (KivValue* value : list)
            KivUnref(value);
    KivUnref(inputScope_);
    KivUnref(focus_);
    KivUnref(drag_.target);
}

void KivAnimationPoolData::addActionBack(KivActionBlock block, KivValue* instance, uint32_t eventWord, uint32_t loadId)
{
    queue_.AddBack({KivQueueEntryKind::ActionBlock, eventWord, loadId, block, instance, nullptr, 0});
}

void KivAnimationPoolData::addActionFront(KivActionBlock block, KivValue* instance, uint32_t eventWord, uint32_t loadId)
{
    queue_.AddFront({KivQueueEntryKind::ActionBlock, eventWord, loadId, block, instance, nullptr, 0});
}

void KivAnimationPoolData::addFunctionBack(KivValue* instance, KivValue* function, int32_t argumentCount,
                                           uint32_t eventWord)
{
    // A function entry has load id 0 and an empty action block. Only the number of arguments is
    // passed here, not the arguments themselves.
    queue_.AddBack({KivQueueEntryKind::FunctionCall, eventWord, 0, {}, instance, function, argumentCount});
}

void KivAnimationPoolData::addFunctionFront(KivValue* instance, KivValue* function, int32_t argumentCount,
                                            uint32_t eventWord)
{
    queue_.AddFront({KivQueueEntryKind::FunctionCall, eventWord, 0, {}, instance, function, argumentCount});
}

void KivAnimationPoolData::PostEventWord(uint32_t word)
{
    // A full buffer drops the new word and keeps the older ones. The dropped word is not recorded
    // either, so the recording gets just what was accepted.
    if (inputEvents_.size() >= inputCapacity_)
        return;
    inputEvents_.push_back(word);
    KivRecordInput(word);
}

void KivAnimationPoolData::PostButtonEvent(int32_t code, int32_t buttonState, int32_t device)
{
    // Code 5, state 1 and device 2 give 655360 + 1024 + 8 + 1 = 656393. The state has bits 10 to
    // 16 and the device bits 2 to 9; higher bits of either are masked off so that they cannot
    // spill into the next field.
    const auto word = (static_cast<uint32_t>(code) << kWordShift) |
                      ((static_cast<uint32_t>(buttonState) << kStateShift) & kLowMask) |
                      ((static_cast<uint32_t>(device) * 4) & kDeviceMask) | kButtonFlag;
    PostEventWord(word);
}

void KivAnimationPoolData::ForgetClip(const KivCIH* clip)
{
    for (KivCIH** slot : {&pointer_.pressed, &pointer_.hovered, &pointer_.topmost}) {
        if (*slot == clip)
            *slot = nullptr;
    }
    // A clip that leaves before it has run a frame must not be sent to one afterwards.
    for (auto it = newClips_.begin(); it != newClips_.end();) {
        if (*it != clip) {
            ++it;
            continue;
        }
        // The pointer is copied out and erased before Release, which may destroy the clip. The
        // loop then goes on, because AddNewClip does not keep a clip from being listed twice.
        KivCIH* leaving = *it;
        it = newClips_.erase(it);
        leaving->Release();
    }
}

void KivAnimationPoolData::SetDrag(const KivDragState& drag)
{
    // The new target is referenced before the old one is released, so setting the same target
    // again cannot destroy it in between.
    KivValue* old = drag_.target;
    drag_ = drag;
    KivRef(drag_.target);
    KivUnref(old);
}

void KivAnimationPoolData::PostPointerEvent(int32_t x, int32_t y)
{
    // The position is stored even when a full buffer drops the word. In the word y keeps 15 bits:
    // x 100 and y 50 give 13107200 + 200 = 13107400.
    mouseX_ = x;
    mouseY_ = y;
    PostEventWord((static_cast<uint32_t>(x) << kWordShift) | ((static_cast<uint32_t>(y) * 4) & kLowMask));
}

void KivAnimationPoolData::PostStickEvent(int32_t x, int32_t y, int32_t device, int32_t stickCode)
{
    // The word carries the stick's code and device but not its position, which is kept in these
    // members and overwritten by the next event of the same stick.
    if (stickCode == kLeftStickCode)
        leftStick_ = {x, y, device};
    else if (stickCode == kRightStickCode)
        rightStick_ = {x, y, device};
    PostEventWord((static_cast<uint32_t>(stickCode) << kWordShift) |
                  (((static_cast<uint32_t>(device) & kStickDeviceMask) * 4) & kLowMask) | kButtonFlag);
}

void KivAnimationPoolData::SetInputScope(KivCIH* clip)
{
    KivValue* slot = inputScope_;
    KivAssign(slot, clip);
    inputScope_ = static_cast<KivCIH*>(slot);
}

bool KivAnimationPoolData::IsOutsideInputScope(const KivCIH* clip) const
{
    // With no scope set, nothing is outside. Otherwise the clip or one of its parents must be the
    // scope, so a null clip counts as outside.
    if (!inputScope_)
        return false;
    for (const KivCIH* at = clip; at; at = at->Parent()) {
        if (at == inputScope_)
            return false;
    }
    return true;
}

void KivAnimationPoolData::SetFocus(KivCIH* clip)
{
    KivValue* slot = focus_;
    KivAssign(slot, clip);
    focus_ = static_cast<KivCIH*>(slot);
}

void KivAnimationPoolData::AddNewClip(KivCIH* clip)
{
    // The list owns this reference until ProcessNewClips, ForgetClip or the destructor gives it
    // back.
    if (clip)
        newClips_.push_back(static_cast<KivCIH*>(KivRef(clip)));
}

void KivAnimationPoolData::ProcessNewClips()
{
    std::vector<KivCIH*> clips;
    // The list is swapped out, so clips added while these are being sent to their first frame do
    // not disturb the loop and wait for the next call.
    clips.swap(newClips_);
    for (KivCIH* clip : clips) {
        KivInstanceData* data = clip->KivCIHGetCharacterData();
        // Only a clip whose current frame is still -1 is sent to frame 0; one that has already
        // moved to a frame must not be pulled back.
        if (clip->getVtblIndex() == KivValueType::SpriteInstance && data && data->CurrentFrame() == -1)
            data->GotoFrame(*clip, 0, true);
        clip->Release();
    }
}

int32_t KivAnimationPoolData::SetInterval(KivValue* function, KivValue* receiver, float interval,
                                          std::span<KivValue* const> extra)
{
    // The handle is the slot's index. When no slot is free or the function cannot be called, the
    // table's size is returned instead, which ClearInterval refuses as out of range: with 8 slots
    // the handles are 0 to 7 and failure gives 8.
    const auto free =
        std::find_if(intervals_.begin(), intervals_.end(), [](const KivInterval& s) { return !s.active; });
    if (free == intervals_.end())
        return static_cast<int32_t>(intervals_.size());
    if (!function || !(function->isScriptFunction() || function->isNativeFunction()))
        return static_cast<int32_t>(intervals_.size());
    KivInterval& slot = *free;
    slot.active = true;
    ++activeIntervals_;
    slot.function = KivRef(function);
    slot.receiver = KivRef(receiver);
    slot.interval = interval;
    slot.remaining = interval;
    slot.arguments.clear();
    slot.arguments.reserve(kIntervalArgumentCapacity);
    for (KivValue* value : extra)
        slot.arguments.push_back(KivRef(value));
    return static_cast<int32_t>(free - intervals_.begin());
}

void KivAnimationPoolData::ReleaseInterval(KivInterval& slot)
{
    if (!slot.active)
        return;
    // The slot is emptied and the count lowered before any reference is dropped, so whatever the
    // releases set off finds the slot already free. The check above makes a second release do
    // nothing and keeps the count right.
    KivValue* function = slot.function;
    KivValue* receiver = slot.receiver;
    std::vector<KivValue*> arguments;
    arguments.swap(slot.arguments);
    slot = KivInterval{};
    --activeIntervals_;
    KivUnref(function);
    KivUnref(receiver);
    for (KivValue* value : arguments)
        KivUnref(value);
}

void KivAnimationPoolData::ClearInterval(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= intervals_.size())
        return;
    ReleaseInterval(intervals_[index]);
}

void KivAnimationPoolData::TickIntervals(float elapsed)
{
    // Knowing how many slots are active lets the scan end once it has met that many, without
    // walking the empty rest of the table.
    uint32_t toVisit = activeIntervals_;
    KivActionInterpreter& interpreter = KivInterpreter();
    for (size_t i = 0; i < intervals_.size() && toVisit != 0; ++i) {
        KivInterval& slot = intervals_[i];
        if (!slot.active)
            continue;
        --toVisit;
        slot.remaining -= elapsed;
        // A slot fires below 0, not at 0, and at most once in a tick. With interval 100 and ticks
        // of 40 the remaining time goes 60, 20, -20; the slot fires and restarts at 80, so the
        // overrun is not lost.
        if (slot.remaining >= 0)
            continue;
        KivValue* function = slot.function;
        // A script function needs a target that is defined and is not a loading placeholder;
        // otherwise its interval is removed instead of called. A native function has no such
        // condition.
        const bool live = function->isNativeFunction() ||
                          (function->isScriptFunction() && static_cast<KivScriptFunctionBase*>(function)->Target() &&
                           static_cast<KivScriptFunctionBase*>(function)->Target()->getIsDefined() &&
                           !IsLoadingPlaceholder(static_cast<KivScriptFunctionBase*>(function)->Target()));
        if (!live) {
            ReleaseInterval(slot);
            continue;
        }
        // A missing or undefined receiver is replaced by the script function's own target, or by
        // the undefined value for a native.
        KivValue* receiver =
            slot.receiver && !slot.receiver->isUndefined()
                ? slot.receiver
                : (function->isScriptFunction() ? static_cast<KivScriptFunctionBase*>(function)->Target()
                                                : KivUndefinedValue());
        // The called function may clear this very interval, which drops the slot's references and
        // resets its fields. So function and receiver are referenced, and the interval and
        // argument list copied out, before the call.
        KivRef(function);
        KivRef(receiver);
        const float interval = slot.interval;
        const std::vector<KivValue*> arguments = slot.arguments;
        const int32_t token = interpreter.ProtectedEnter();
        const uint32_t base = interpreter.StackCount();
        for (size_t a = arguments.size(); a-- > 0;)
            interpreter.stackPush(arguments[a]);
        interpreter.CallFunctionValue(receiver, function, static_cast<int32_t>(arguments.size()));
        interpreter.PopTo(base);
        interpreter.ProtectedExit(token);
        KivUnref(receiver);
        KivUnref(function);
        // An interval that its own callback cleared is not armed again.
        if (slot.active)
            slot.remaining += interval;
    }
}

void KivAnimationPoolData::RemoveIntervalsOfMovie(KivCIH* clip)
{
    if (!clip || !clip->KivCIHGetCharacterData())
        return;
    KivActionProgram* movie = clip->KivCIHGetCharacterData()->Program();
    // Drops the intervals whose script function belongs to a clip of the same program, and also
    // those whose owner is not a clip or has no instance data. Intervals on native functions stay,
    // having no owner to compare.
    for (KivInterval& slot : intervals_) {
        if (!slot.active || !slot.function->isScriptFunction())
            continue;
        KivValue* owner = static_cast<KivScriptFunctionBase*>(slot.function)->Target();
        KivCIH* ownerClip = owner && owner->isCIH(true) ? static_cast<KivCIH*>(owner) : nullptr;
        if (!ownerClip || !ownerClip->KivCIHGetCharacterData() ||
            ownerClip->KivCIHGetCharacterData()->Program() == movie)
            ReleaseInterval(slot);
    }
}

void KivAnimationPoolData::Mark() const
{
    // A new member that holds a counted value needs a line here as well as a release in the
    // destructor, so that the collector can see that the value is still held.
    MarkOne(inputScope_);
    MarkOne(focus_);
    MarkOne(drag_.target);
    for (KivCIH* clip : newClips_)
        MarkOne(clip);
    for (const auto& list : keptValues_)
        for (KivValue* value : list)
            MarkOne(value);
    KivMarkLevelRoots();
    queue_.Mark();
    for (const KivInterval& slot : intervals_) {
        if (!slot.active)
            continue;
        MarkOne(slot.function);
        MarkOne(slot.receiver);
        for (KivValue* value : slot.arguments)
            MarkOne(value);
    }
}

void KivAnimationPoolData::Reset()
{
    // The queue, waiting clips, focus, drag and input scope are left as they are. Each kept list
    // is swapped out before its values are released, so that the member is already empty while the
    // releases run.
    for (KivInterval& slot : intervals_)
        ReleaseInterval(slot);
    for (uint32_t list = 0; list < 2; ++list) {
        std::vector<KivValue*> values;
        values.swap(keptValues_[list]);
        for (KivValue* value : values)
            KivUnref(value);
    }
}

namespace {

KivValue* Param(int32_t index, int32_t count)
{
    // The check against the count keeps a native from reading stack entries below its own
    // arguments; a missing argument reads as undefined.
    return index < count ? KivInterpreter().stackAt(static_cast<uint32_t>(index)) : KivUndefinedValue();
}

bool IsNumericTextValue(KivValue* v)
{
    return v->isString() && IsNumericText(c_string(v)->GetString().View());
}

}  // namespace

KivValue* KivNativeSetInterval(KivValue*, int32_t count)
{
    KivAnimationPoolData* data = KivPoolData();
    KivValue* first = Param(0, count);
    if (first->isUndefined() || !data)
        return KivInteger::Create(0);
    KivValue* function = first;
    KivValue* receiver = nullptr;
    int32_t intervalIndex = 1;
    // Two forms are taken: (function, interval, extras...) and (object, name, interval,
    // extras...). The second resolves the name on the object and makes the object the receiver, so
    // its interval is argument 2 and its extras begin at 3 instead of 2. A name that yields no
    // function is refused by SetInterval.
    if (!(first->isScriptFunction() || first->isNativeFunction())) {
        function = KivResolveName(first, Param(1, count)->ToString());
        receiver = first;
        intervalIndex = 2;
    }
    std::vector<KivValue*> extra;
    for (int32_t i = intervalIndex + 1; i < count; ++i)
        extra.push_back(Param(i, count));
    const auto interval = static_cast<float>(Param(intervalIndex, count)->ToNumber());
    return KivInteger::Create(data->SetInterval(function, receiver, interval, extra));
}

KivValue* KivNativeClearInterval(KivValue*, int32_t count)
{
    KivValue* first = Param(0, count);
    // An undefined argument is ignored before conversion, so it cannot be turned into the index of
    // some slot.
    if (!first->isUndefined() && KivPoolData())
        KivPoolData()->ClearInterval(first->ToInteger());
    return KivUndefinedValue();
}

KivValue* KivNativeIsNaN(KivValue*, int32_t count)
{
    if (count == 0)
        return KivBoolean::Create(true);
    KivValue* v = Param(0, count);
    if (v->isNumber())
        return KivBoolean::Create(false);
    // Text is judged by whether it reads as a number: "12" gives false and "abc" gives true. Other
    // defined values count as not a number, and what reaches the last line is null or undefined,
    // where the answer depends on the version.
    if (v->isString())
        return KivBoolean::Create(!IsNumericTextValue(v));
    if (v->getIsDefined() && !v->isNull())
        return KivBoolean::Create(true);
    return KivBoolean::Create(KivIsVersion7());
}

KivValue* KivNativeBoolean(KivValue*, int32_t count)
{
    if (count == 0)
        return KivUndefinedValue();
    KivValue* v = Param(0, count);
    // The order of the tests decides the result: clips and objects are true before any conversion
    // is tried. Text must be numeric and not zero, so "1" is true while "0" and "abc" are false.
    if (v->isCIH() || v->isObject())
        return KivBoolean::Create(true);
    if (v == KivUndefinedValue())
        return KivBoolean::Create(false);
    if (v->isNumber())
        return KivBoolean::Create(v->ToNumber() != 0);
    if (v->isString())
        return KivBoolean::Create(IsNumericTextValue(v) && v->ToNumber() != 0);
    if (v->getIsDefined() && !v->isNull())
        return KivBoolean::Create(false);
    // What is left is null or not defined: false in version 7, else decided by its number.
    return KivBoolean::Create(!KivIsVersion7() && v->ToNumber() != 0);
}

KivValue* KivNativeEscape(KivValue*, int32_t count)
{
    KivValue* v = Param(0, count);
    if (!v->isString())
        return KivString::Create(QvStringC());
    QvStringC text = c_string(v)->GetString();
    // KivEscape rewrites its argument in place, so it is given a local string and not the value's
    // own.
    KivEscape(text);
    return KivString::Create(text);
}

KivValue* KivNativeUnescape(KivValue*, int32_t count)
{
    KivValue* v = Param(0, count);
    if (!v->isString())
        return KivString::Create(QvStringC());
    QvStringC text = c_string(v)->GetString();
    KivUnescape(text);
    return KivString::Create(text);
}

}  // namespace kiv
