// The Key and Mouse objects and the listener lists. Key answers constants and queries of the current event word,
// with the controller index and analog stick positions of the game's pads; both register listener objects.
#include <cctype>

#include "kiv/builtins/listeners.h"
#include "kiv/builtins/members.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/pool_data.h"

namespace kiv {

namespace {

using namespace kiv_event;

/// Runtime key codes below this go through the script key table.
constexpr uint32_t kMappedCodeCount = 20;
// Indexed by raw code, with -1 where there is no script key: raw code 1 gives 37, the value that
// Key.LEFT answers.
constexpr std::array<int32_t, kMappedCodeCount> kKivKeyCode{
    -1, 37, 39, 36, 35, 45, 46, -1, 8, -1, -1, -1, -1, 13, 38, 40, 33, 34, 9, 27,
};
constexpr uint32_t kFirstPrintable = 32;
constexpr uint32_t kLastPrintable = 126;

// Shared by the script natives and the runtime's accessors at the end of the namespace. The event
// word starts at 0.
struct ListenerState {
    KivListenerList keys{kListenerListCapacity};
    KivListenerList mice{kListenerListCapacity};
    KivListenerList mouseClips{kListenerListCapacity};
    uint32_t eventWord = 0;
};
ListenerState state;

// Values must match the ids in kKeyNames. The constants come first and the methods follow without
// gaps, because KivKeyGetMember tells them apart by range and computes array slots from the ids.
enum class KeyMember : int32_t {
    Backspace = 1,
    CapsLock,
    Control,
    DeleteKey,
    Down,
    End,
    Enter,
    Escaped,
    Home,
    Insert,
    Left,
    PageDown,
    PageUp,
    Right,
    Shift,
    Space,
    Tab,
    Up,
    IsDown,
    IsToggled,
    GetCode,
    GetController,
    AddListener,
    RemoveListener,
    GetAnalogStickInfo,
    GetAscii,
};
constexpr int32_t kLastKeyConstant = static_cast<int32_t>(KeyMember::Up);
constexpr int32_t kFirstKeyMethod = static_cast<int32_t>(KeyMember::IsDown);
constexpr uint32_t kKeyMethodCount = 8;

constexpr std::array<KivMemberName, 26> kKeyNames{{
    {"BACKSPACE", 1},
    {"CAPSLOCK", 2},
    {"CONTROL", 3},
    {"DELETEKEY", 4},
    {"DOWN", 5},
    {"END", 6},
    {"ENTER", 7},
    {"ESCAPED", 8},
    {"HOME", 9},
    {"INSERT", 10},
    {"LEFT", 11},
    {"PGDN", 12},
    {"PGUP", 13},
    {"RIGHT", 14},
    {"SHIFT", 15},
    {"SPACE", 16},
    {"TAB", 17},
    {"UP", 18},
    {"isDown", 19},
    {"isToggled", 20},
    {"getCode", 21},
    {"getController", 22},
    {"addListener", 23},
    {"removeListener", 24},
    {"getAnalogStickInfo", 25},
    {"getAscii", 26},
}};
constexpr KivMemberTable kKeyTable{kKeyNames, 2, 18};
// Indexed by id - 1: LEFT has id 11, so its value is the eleventh entry, 37.
constexpr std::array<int32_t, kLastKeyConstant> kKeyConstants{
    8, 20, 17, 46, 40, 35, 13, 27, 36, 45, 37, 34, 33, 39, 16, 32, 9, 38,
};

// The code fills all bits from kCodeShift up, so no mask is needed. A button word for device 2 and
// code 13 is 13 << 17 | 2 << 2 | 1, or 1703945, and shifting it gives 13 again.
uint32_t RawCode(uint32_t word)
{
    return word >> kCodeShift;
}

int32_t Device(uint32_t word)
{
    return static_cast<int32_t>((word >> kDeviceShift) & kDeviceMask);
}

// Gives the script key code for a raw one. Letters are folded to upper case, so 97 becomes 65;
// codes below 20 go through the table; 20 to 31 and those above 126 pass unchanged.
int32_t MappedCode(uint32_t word)
{
    const uint32_t code = RawCode(word);
    // The range test also keeps the argument within what std::toupper accepts.
    if (code >= kFirstPrintable && code <= kLastPrintable)
        return std::toupper(static_cast<int>(code));
    if (code < kMappedCodeCount)
        return kKivKeyCode[code];
    return static_cast<int32_t>(code);
}

KivValue* Integer(int32_t value)
{
    KivInteger* result = KivInteger::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* Boolean(bool value)
{
    KivBoolean* result = KivBoolean::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* Float(float value)
{
    KivFloat* result = KivFloat::Create(value);
    return result ? static_cast<KivValue*>(result) : KivUndefinedValue();
}

KivValue* IsDown(KivValue* self, int32_t)
{
    if (!self->isKey())
        return KivUndefinedValue();
    const uint32_t word = state.eventWord;
    // The kind must be tested first, because pointer words use bits 2 to 16 for a coordinate and
    // their upper bits are no key code.
    const bool keyEvent = (word & kKindMask) == kButtonKind;
    // The comparison uses the mapped code, so an event with raw code 97 matches 65, not 97.
    return Boolean(keyEvent && MappedCode(word) == KivArg(1)->ToInteger());
}

// Toggle state is not tracked, so a Key object is always answered with false.
KivValue* IsToggled(KivValue* self, int32_t)
{
    return self->isKey() ? Boolean(false) : KivUndefinedValue();
}

KivValue* GetCode(KivValue* self, int32_t)
{
    return self->isKey() ? Integer(MappedCode(state.eventWord)) : KivUndefinedValue();
}

// Unlike GetCode this keeps the case of letters: 97 stays 97.
KivValue* GetAscii(KivValue* self, int32_t)
{
    if (!self->isKey())
        return KivUndefinedValue();
    const uint32_t code = RawCode(state.eventWord);
    // Low codes are mapped only for devices other than 0. Raw code 1 gives 37 from device 2 but
    // stays 1 from device 0.
    if (code < kMappedCodeCount && Device(state.eventWord) != 0)
        return Integer(kKivKeyCode[code]);
    return Integer(static_cast<int32_t>(code));
}

// Controllers count from 0: device 2 is controller 0. Lower device numbers give a negative answer,
// such as -1 for the mouse device.
KivValue* GetController(KivValue* self, int32_t)
{
    return self->isKey() ? Integer(Device(state.eventWord) - kFirstControllerDevice) : KivUndefinedValue();
}

void SetMember(KivObject* object, const char* name, KivValue* value)
{
    object->Set(QvStringC(name), value);
}

// The controller member is present in every returned object. The axis members are added only when
// the event's code is one of the two stick codes and the pool data exists, so scripts may find
// them undefined.
KivValue* GetAnalogStickInfo(KivValue* self, int32_t)
{
    if (!self->isKey())
        return KivUndefinedValue();
    auto* info = new KivObject();
    if (!info)
        return KivUndefinedValue();
    SetMember(info, "controller", Integer(Device(state.eventWord) - kFirstControllerDevice));
    const auto code = static_cast<int32_t>(RawCode(state.eventWord));
    KivAnimationPoolData* data = KivPoolData();
    if (data && (code == kLeftStickCode || code == kRightStickCode)) {
        const KivAnimationPoolData::Stick& stick = code == kLeftStickCode ? data->LeftStick() : data->RightStick();
        SetMember(info, "fXAxisValue", Float(static_cast<float>(stick.x)));
        SetMember(info, "fYAxisValue", Float(static_cast<float>(stick.y)));
    }
    return info;
}

// Only clips can be in the course of unloading; other objects are never refused on this ground.
bool BeingRemoved(const KivValue* object)
{
    return object->isCIH() && static_cast<const KivCIH*>(object)->KivCIHGetUnloadState() != 0;
}

// Needs exactly one defined argument. The script gets undefined whether or not the object was
// stored, so a full list is not reported to it.
KivValue* AddTo(KivListenerList& list, int32_t count)
{
    KivValue* object = KivArg(1);
    if (count == 1 && object->getIsDefined() && !BeingRemoved(object) && !list.Contains(object))
        (void)list.Add(object);
    return KivUndefinedValue();
}

// A wrong argument count or an undefined argument answers undefined; otherwise the boolean tells
// whether the object had been listed.
KivValue* RemoveFrom(KivListenerList& list, int32_t count)
{
    KivValue* object = KivArg(1);
    if (count != 1 || !object->getIsDefined())
        return KivUndefinedValue();
    return Boolean(list.Remove(object));
}

KivValue* KeyAddListener(KivValue* self, int32_t count)
{
    return self->isKey() ? AddTo(state.keys, count) : KivUndefinedValue();
}

KivValue* KeyRemoveListener(KivValue* self, int32_t count)
{
    return self->isKey() ? RemoveFrom(state.keys, count) : KivUndefinedValue();
}

KivValue* MouseAddListener(KivValue* self, int32_t count)
{
    return self->isMouse() ? AddTo(state.mice, count) : KivUndefinedValue();
}

KivValue* MouseRemoveListener(KivValue* self, int32_t count)
{
    return self->isMouse() ? RemoveFrom(state.mice, count) : KivUndefinedValue();
}

// Must follow the order of KeyMember from IsDown on, because the slot is the id minus that of
// IsDown.
constexpr std::array<KivHostFunction, kKeyMethodCount> kKeyNatives{
    IsDown, IsToggled, GetCode, GetController, KeyAddListener, KeyRemoveListener, GetAnalogStickInfo, GetAscii,
};
std::array<KivNativeCache, kKeyMethodCount> keyCache;
KivNativeCache mouseAdd;
KivNativeCache mouseRemove;

void MarkOne(KivValue* value)
{
    KivMark(value);
}

}  // namespace

bool KivListenerList::Add(KivValue* object)
{
    const auto capacity = static_cast<uint32_t>(slots_.size());
    // The capacity test also protects the modulo below from a capacity of zero.
    if (!object || useCount_ >= capacity || Contains(object))
        return false;
    // The count is raised before probing and so sets the starting slot: with 64 slots the first
    // object goes to slot 1, and the search wraps round to slot 0.
    ++useCount_;
    for (uint32_t probe = 0; probe < capacity; ++probe) {
        KivValue*& slot = slots_[(useCount_ + probe) % capacity];
        if (!slot) {
            slot = KivRef(object);
            return true;
        }
    }
    // Undoes the increment when no free slot was found.
    --useCount_;
    return false;
}

// The freed slot stays as a gap and the others do not move, so slot order need not be the order of
// registration. Object must not be null, since null marks a free slot.
bool KivListenerList::Remove(KivValue* object)
{
    for (KivValue*& slot : slots_) {
        if (slot == object) {
            --useCount_;
            // The slot is emptied before the reference is dropped, so code run by the release
            // already sees the object as gone.
            slot = nullptr;
            KivUnref(object);
            return true;
        }
    }
    return false;
}

bool KivListenerList::Contains(const KivValue* object) const
{
    for (const KivValue* slot : slots_) {
        if (slot == object)
            return true;
    }
    return false;
}

// Visits free slots too, passing null on for them.
void KivListenerList::Mark() const
{
    for (KivValue* slot : slots_)
        MarkOne(slot);
}

void KivListenerList::Clear()
{
    for (KivValue*& slot : slots_) {
        KivValue* object = slot;
        // As in Remove, each slot is emptied before its object is released.
        slot = nullptr;
        KivUnref(object);
    }
    useCount_ = 0;
}

KivListenerList& KivKeyListeners()
{
    return state.keys;
}

KivListenerList& KivMouseListeners()
{
    return state.mice;
}

KivListenerList& KivMouseEventClips()
{
    return state.mouseClips;
}

void KivClearListenerLists()
{
    state.keys.Clear();
    state.mice.Clear();
    state.mouseClips.Clear();
    // With the word at 0, Key.getCode answers -1, the table entry for raw code 0.
    state.eventWord = 0;
}

void KivMarkListenerLists()
{
    state.keys.Mark();
    state.mice.Mark();
    state.mouseClips.Mark();
}

uint32_t KivCurrentEventWord()
{
    return state.eventWord;
}

void KivSetCurrentEventWord(uint32_t word)
{
    state.eventWord = word;
}

// Ids up to 18 are constants and answer a number; higher ones are methods. For example, getCode
// has id 21 and takes slot 21 - 19 = 2.
KivValue* KivKeyGetMember(KivValue*, const QvStringC& name)
{
    const int32_t id = kKeyTable.Find(name);
    if (id == kNotAMember)
        return nullptr;
    if (id <= kLastKeyConstant)
        return Integer(kKeyConstants[static_cast<uint32_t>(id - 1)]);
    const auto slot = static_cast<uint32_t>(id - kFirstKeyMethod);
    return KivCachedNative(keyCache[slot], kKeyNatives[slot]);
}

KivValue* KivMouseGetMember(KivValue*, const QvStringC& name)
{
    if (name.Equal("addListener"))
        return KivCachedNative(mouseAdd, MouseAddListener);
    if (name.Equal("removeListener"))
        return KivCachedNative(mouseRemove, MouseRemoveListener);
    return nullptr;
}

}  // namespace kiv
