/*
 * Publishes host objects and values to movie scripts, and lets the host call script functions and
 * read or write script variables by name. An extension object keeps its members in a table
 * allocated apart from it, and registration puts the object into one global table under its class
 * name; that table must be installed first, or registration does nothing. Natives and calls meet
 * on the interpreter's stack, where arguments are pushed last to first, so index 0 is the first
 * argument.
 */
#include "kiv/runtime/extension.h"

#include <cstring>
#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/actions/scope.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

struct ExtensionState {
    /// The size the next extension object is being allocated with, for its own-size field.
    uint32_t allocatingSize = 0;
    // Changed through KivAssign in KivSetGlobalExtensions; while it is null, registering and
    // unregistering do nothing.
    KivGlobalExtensionObject* table = nullptr;
};
ExtensionState state;

}  // namespace

void* KivExtensionObject::operator new(size_t size) noexcept
{
    // The size of the whole derived object is known here but not in the base constructor, so it is
    // left in the shared state, from which the constructor copies it into ownSize_.
    state.allocatingSize = static_cast<uint32_t>(size);
    return KivAllocator::AllocTracked(size);
}

void KivExtensionObject::operator delete(void* p, size_t size)
{
    KivAllocator::FreeTracked(p, size);
}

KivExtensionObject::KivExtensionObject(uint32_t tableCapacity)
    : KivValue(KivValueType::Extension),
      table_(static_cast<KivNativeHash*>(KivAllocator::Alloc(sizeof(KivNativeHash)))), ownSize_(state.allocatingSize)
{
    // The allocation may fail; the object then lives without members, which is why the methods
    // below test table_ before using it.
    if (table_) {
        new (table_) KivNativeHash();
        table_->Init(tableCapacity);
        table_->SetOwner(this);
    }
}

KivExtensionObject::~KivExtensionObject()
{
    // The table was built by placement new in a raw block, so its destructor is called by hand
    // before the block is freed with the size it was allocated with.
    if (table_) {
        table_->Destroy();
        table_->~KivNativeHash();
        KivAllocator::Free(table_, sizeof(KivNativeHash));
    }
}

KivValue* KivExtensionObject::GetSpecialMember(const QvStringC& name)
{
    return table_ ? table_->Lookup(name) : nullptr;
}

bool KivExtensionObject::SetSpecialMember(const QvStringC& name, KivValue* value)
{
    // A write by this path can add a name but not replace one, so natives installed through Set
    // keep their values. The result is true even when nothing was stored.
    if (table_ && value && !table_->Lookup(name))
        table_->Set(name, value);
    return true;
}

void KivExtensionObject::ReleaseReferences()
{
    if (table_)
        table_->ReleaseValues();
}

void KivExtensionObject::MarkChildren()
{
    if (table_)
        table_->MarkValues();
}

void KivExtensionObject::Set(const QvStringC& name, KivValue* value)
{
    if (table_)
        table_->Set(name, value);
}

KivValue* KivExtensionObject::Lookup(const QvStringC& name) const
{
    return table_ ? table_->Lookup(name) : nullptr;
}

void KivExtensionObject::SetIfAbsent(const QvStringC& name, KivValue* value)
{
    if (table_)
        table_->SetIfAbsent(name, value);
}

KivValue* KivExtObject::GetUndefinedValue()
{
    return KivUndefinedValue();
}

KivValue* KivExtObject::GetParam(int32_t index)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    // Stack entries past the native's own arguments are not its to read. With 2 arguments, indexes
    // 0 and 1 are looked up and index 2 gives null.
    if (index < 0 || index >= interpreter.NativeArgumentCount())
        return nullptr;
    KivValue* value = interpreter.stackAt(static_cast<uint32_t>(index));
    return value->isUndefined() ? nullptr : value;
}

KivValue* KivExtObject::GetVariable(KivValue* object, const QvStringC& name)
{
    if (!object)
        return nullptr;
    KivValue* value = KivInterpreter().GetVariable(object, nullptr, name);
    return value->isUndefined() ? nullptr : value;
}

bool KivExtObject::SetVariable(KivValue* object, const QvStringC& name, KivValue* value)
{
    return object && KivInterpreter().SetVariable(object, nullptr, name, value);
}

KivObject* KivExtObject::CreateNewKivObject(uint32_t capacity)
{
    return new KivObject(capacity);
}

KivNativeFunction* KivExtObject::CreateNewKivFunction(KivHostFunction function)
{
    return new KivNativeFunction(function);
}

KivGlobalExtensionObject* KivGlobalExtensions()
{
    return state.table;
}

void KivSetGlobalExtensions(KivGlobalExtensionObject* table)
{
    // KivAssign works on a KivValue pointer, so the typed pointer goes through a local slot and is
    // cast back.
    KivValue* slot = state.table;
    KivAssign(slot, table);
    state.table = static_cast<KivGlobalExtensionObject*>(slot);
}

void KivExtObjectRegister(KivExtensionObject* object)
{
    if (!object || !state.table)
        return;
    const QvStringC name = object->ClassName();
    // Natives are installed before the object is published, so a lookup in the global table finds
    // it complete.
    object->RegisterNatives();
    state.table->Set(name, object);
}

void KivExtObjectUnregister(KivExtensionObject* object)
{
    if (!object || !state.table)
        return;
    // The extra reference keeps the object alive until UnSet has returned, even when the table
    // held the last one; the Release below may then destroy it.
    object->AddRef();
    state.table->UnSet(object->ClassName());
    object->Release();
}

void KivExtObjectUnregisterByName(const QvStringC& name)
{
    if (!state.table)
        return;
    KivValue* object = KivRef(state.table->Lookup(name));
    state.table->UnSet(name);
    KivUnref(object);
}

KivValue* KivNewInteger(int32_t value)
{
    return KivInteger::Create(value);
}

KivValue* KivNewFloat(float value)
{
    return KivFloat::Create(value);
}

KivValue* KivNewBoolean(bool value)
{
    return KivBoolean::Create(value);
}

KivValue* KivNewString(std::string_view text)
{
    return KivString::Create(text);
}

KivValue* KivNewStringF(const char* format, ...)
{
    QvStringC text;
    va_list arguments;
    va_start(arguments, format);
    text.FormatV(format, arguments);
    va_end(arguments);
    return KivString::Create(text);
}

KivValue* KivNewArray(std::span<KivValue* const> values)
{
    auto* array = new KivArray();
    if (array)
        for (KivValue* value : values)
            array->Push(value);
    return array;
}

KivValue* KivArrayGetItem(KivValue* array, int32_t index)
{
    // A negative index must be refused before the cast, which would turn -1 into 4294967295.
    if (!array || !array->isArray() || index < 0)
        return nullptr;
    return static_cast<KivArray*>(array)->GetAt(static_cast<uint32_t>(index));
}

void KivArraySetItem(KivValue* array, int32_t index, KivValue* value)
{
    if (array && array->isArray() && index >= 0)
        static_cast<KivArray*>(array)->SetAt(static_cast<uint32_t>(index), value);
}

int32_t KivArrayGetLength(KivValue* array)
{
    return array && array->isArray() ? static_cast<int32_t>(static_cast<KivArray*>(array)->length()) : 0;
}

namespace {

// Finds the target from level 0, pushes the arguments, calls the function between ProtectedEnter
// and ProtectedExit, and brings the stack back to its former height. False means that nothing was
// called and `result` is untouched; true means that the call was attempted, even if it left no
// answer.
bool CallByName(const char* functionName, std::span<char> result, const char* targetPath,
                std::span<KivValue* const> arguments)
{
    if (arguments.size() > kMaxCallArguments || !KivIsInitialized())
        return false;
    KivActionInterpreter& interpreter = KivInterpreter();
    KivValue* level0 = KivGetLevelRoot(0);
    if (!level0)
        return false;
    KivValue* target = targetPath ? interpreter.GetVariable(level0, nullptr, QvStringC(targetPath)) : level0;
    KivRef(target);
    const uint32_t base = interpreter.StackCount();
    // For f(a, b) this pushes b, then a, so that stackAt(0) is a, as KivExtObject::GetParam
    // expects.
    for (size_t i = arguments.size(); i-- > 0;)
        interpreter.stackPush(arguments[i]);
    // The references on target and function hold them through the call, during which the script
    // may drop the variables they came from.
    KivValue* function = KivRef(interpreter.GetVariable(target, nullptr, QvStringC(functionName)));
    const int32_t token = interpreter.ProtectedEnter();
    interpreter.CallFunctionValue(target, function, static_cast<int32_t>(arguments.size()));
    interpreter.ProtectedExit(token);
    // A call that threw or faulted leaves no result; what lies below the call's base is not its answer.
    if (!result.empty()) {
        KivValue* answer = interpreter.StackCount() > base ? interpreter.stackAt(0) : KivUndefinedValue();
        answer->ToCString(result);
    }
    // Drops whatever the call left above the base. The text is written first because the answer is
    // still a stack entry until this point.
    interpreter.PopTo(base);
    KivUnref(function);
    KivUnref(target);
    return true;
}

}  // namespace

bool KivCallFunctionStr(const char* functionName, std::span<char> result, const char* targetPath,
                        std::span<const char* const> arguments)
{
    if (arguments.size() > kMaxCallArguments)
        return false;
    std::vector<KivValue*> values;
    // Null text becomes an empty string. Each value gets a reference here that is given back after
    // the call.
    for (const char* text : arguments)
        values.push_back(KivRef(KivString::Create(std::string_view(text ? text : ""))));
    const bool called = CallByName(functionName, result, targetPath, values);
    for (KivValue* value : values)
        value->Release();
    return called;
}

bool KivCallFunctionValues(const char* functionName, std::span<char> result, const char* targetPath,
                           std::span<KivValue* const> arguments)
{
    return CallByName(functionName, result, targetPath, arguments);
}

void KivSetVariableText(const char* name, const char* text)
{
    if (KivValue* level0 = KivGetLevelRoot(0))
        KivInterpreter().SetVariable(level0, nullptr, QvStringC(name),
                                     KivString::Create(std::string_view(text ? text : "")));
}

void KivGetVariableText(const char* name, std::span<char> buffer)
{
    KivValue* level0 = KivGetLevelRoot(0);
    // Without a level 0 root the buffer gets the text of the undefined value, so it is written in
    // either case.
    KivValue* value = level0 ? KivInterpreter().GetVariable(level0, nullptr, QvStringC(name)) : KivUndefinedValue();
    value->ToCString(buffer);
}

}  // namespace kiv
