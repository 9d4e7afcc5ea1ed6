/*
 * Gives script functions their storage while they run: named locals in linked frames and numbered
 * registers in one shared file. A call needs EnterCall first, which saves the current scope and
 * clears it, then SetArgument for the arguments, and LeaveCall last to put the saved state back.
 * The first local written creates the frame; until then names are looked up from the scope
 * captured when the function was made. All functions share the static scope and register state, so
 * calls must end in the reverse order of their start.
 */
#include "kiv/actions/scope.h"

#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/actions/resolve.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/names.h"

namespace kiv {

namespace {

constexpr uint32_t kFunctionHashCapacity = 8;

struct ScopeState {
    KivFrameStack* current = nullptr;
    std::vector<KivValue*> registers;
    uint32_t base = 0;
    uint32_t used = 0;
};
ScopeState state;

void MarkOne(KivValue* value)
{
    KivMark(value);
}

}  // namespace

KivFrameStack::KivFrameStack(KivFrameStack* parent, uint32_t capacity)
    : KivObjectBase(KivValueType::FrameStack, capacity), parent_(parent)
{
    KivRef(parent_);
}

// The parent link is cleared before its reference is given up, so code reached from that release
// no longer finds it. Releasing the locals breaks the loop made when a local function holds the
// frame it was defined in.
void KivFrameStack::Unlink()
{
    KivFrameStack* parent = parent_;
    parent_ = nullptr;
    KivUnref(parent);
    hash_.ReleaseValues();
}

void KivFrameStack::MarkChildren()
{
    MarkOne(parent_);
    KivObjectBase::MarkChildren();
}

KivValue* KivScopeChainLookup(KivFrameStack* first, const QvStringC& name)
{
    uint32_t links = 0;
    for (KivFrameStack* scope = first; scope && links < kMaxScopeChain; scope = scope->Parent(), ++links) {
        if (KivHashItem* slot = scope->Hash().FindSlot(name))
            return slot->value;
    }
    return nullptr;
}

bool KivScopeChainSetWhereExists(KivFrameStack* first, const QvStringC& name, KivValue* value)
{
    uint32_t links = 0;
    for (KivFrameStack* scope = first; scope && links < kMaxScopeChain; scope = scope->Parent(), ++links) {
        if (scope->Hash().FindSlot(name)) {
            scope->Hash().Set(name, value);
            return true;
        }
    }
    return false;
}

KivFrameStack* KivCurrentLocalScope()
{
    return state.current;
}

void KivSetCurrentLocalScope(KivFrameStack* scope)
{
    KivValue* slot = state.current;
    KivAssign(slot, scope);
    state.current = static_cast<KivFrameStack*>(slot);
}

bool KivRegisterFileCreate(uint32_t count)
{
    KivRegisterFileDestroy();
    state.registers.assign(count, KivUndefinedValue());
    state.base = 0;
    state.used = 0;
    return true;
}

void KivRegisterFileDestroy()
{
    // The file is swapped out before the values are released, so register access during a release
    // finds an empty file.
    std::vector<KivValue*> registers;
    registers.swap(state.registers);
    for (KivValue* value : registers)
        KivUnref(value);
    state.base = 0;
    state.used = 0;
}

KivValue* KivRegisterGet(uint32_t index)
{
    // The sum is made in 64 bits because in 32 bits a base of 10 and index 4294967295 would wrap
    // to slot 9 and pass the range check.
    const uint64_t slot = static_cast<uint64_t>(state.base) + index;
    return slot < state.registers.size() ? state.registers[slot] : KivUndefinedValue();
}

bool KivRegisterSet(uint32_t index, KivValue* value)
{
    const uint64_t slot = static_cast<uint64_t>(state.base) + index;
    if (slot >= state.registers.size())
        return false;
    KivAssign(state.registers[slot], value ? value : KivUndefinedValue());
    // Writing register 5 in a fresh window makes used 6, so the next window opens at base + 6 and
    // cannot overlap this one.
    state.used = std::max(state.used, index + 1);
    return true;
}

int32_t KivRegisterOpenWindow()
{
    const uint32_t next = state.base + state.used;
    if (next >= state.registers.size())
        return -1;
    const auto previous = static_cast<int32_t>(state.base);
    state.base = next;
    state.used = 0;
    return previous;
}

// Windows must close in the reverse order of opening. The used count is recomputed: a window at
// base 4 with 3 used slots is followed by one at 7, and closing that gives 7 - 4 = 3 again. A
// negative base means the opening was refused, so nothing changes.
void KivRegisterCloseWindow(int32_t previousBase)
{
    if (previousBase < 0)
        return;
    for (uint32_t i = 0; i < state.used && state.base + i < state.registers.size(); ++i)
        KivAssign(state.registers[state.base + i], KivUndefinedValue());
    state.used = state.base - static_cast<uint32_t>(previousBase);
    state.base = static_cast<uint32_t>(previousBase);
}

uint32_t KivRegisterWindowBase()
{
    return state.base;
}

uint32_t KivRegisterWindowUsed()
{
    return state.used;
}

void KivMarkRegisters()
{
    // The whole file is marked, not just the open window, since the windows of suspended outer
    // calls still hold live values below it.
    for (KivValue* value : state.registers)
        MarkOne(value);
    MarkOne(state.current);
}

KivScriptFunctionBase::KivScriptFunctionBase(KivValueType type, KivValue* target, KivActionProgram* program,
                                             KivFunctionDef* definition)
    : KivObjectBase(type, kFunctionHashCapacity), program_(program), definition_(definition)
{
    BindTarget(target);
    capturedScope_ = static_cast<KivFrameStack*>(KivRef(KivCurrentLocalScope()));
}

// No definition is stored, and this is how the accessors below know to answer from the event
// fields.
KivScriptFunctionBase::KivScriptFunctionBase(KivValue* target, KivActionProgram* program, uint32_t bodyStart,
                                             uint32_t bodyLength, const QvStringC& name, const KivValueList* pool)
    : KivObjectBase(KivValueType::EventFunction, kFunctionHashCapacity), program_(program), eventBodyStart_(bodyStart),
      eventBodyLength_(bodyLength), eventName_(name), eventPool_(pool)
{
    BindTarget(target);
    capturedScope_ = static_cast<KivFrameStack*>(KivRef(KivCurrentLocalScope()));
}

// Counts the function on its root, so that ReleaseReferences can tell when the last one is gone. A
// target that is not a CIH is counted on level 0.
void KivScriptFunctionBase::BindTarget(KivValue* target)
{
    target_ = KivRef(target);
    KivValue* root = nullptr;
    if (target && target->isCIH())
        root = static_cast<KivCIH*>(target)->Root();
    else
        root = KivGetLevelRoot(0);
    targetRoot_ = KivRef(root);
    if (root && root->isCIH(true))
        static_cast<KivCIH*>(root)->IncrementFunctionCount();
}

// Moves only the target; the root chosen in BindTarget stays, because its function count must be
// lowered on the same object where it was raised.
void KivScriptFunctionBase::SetTarget(KivValue* target)
{
    KivAssign(target_, target);
}

void KivScriptFunctionBase::ReleaseReferences()
{
    KivValue* scope = capturedScope_;
    KivValue* target = target_;
    KivValue* root = targetRoot_;
    capturedScope_ = nullptr;
    target_ = nullptr;
    targetRoot_ = nullptr;
    KivUnref(scope);
    KivUnref(target);
    if (root) {
        // The count is lowered while this reference still keeps the root alive; the pending unload
        // starts only after that reference is given up.
        const bool idle = root->isCIH(true) && static_cast<KivCIH*>(root)->DecrementFunctionCount() == 0;
        KivUnref(root);
        if (idle)
            KivUnloadPending(false);
    }
    KivObjectBase::ReleaseReferences();
}

void KivScriptFunctionBase::MarkChildren()
{
    KivObjectBase::MarkChildren();
    MarkOne(capturedScope_);
    MarkOne(target_);
    MarkOne(targetRoot_);
}

// The constructor captures whatever scope is current, so the original's captured scope is made
// current for that moment. The extra reference keeps the caller's scope alive meanwhile. The copy
// gets the original's prototype but none of its other members.
KivScriptFunctionBase* KivScriptFunctionBase::CloneForTarget(KivValue* target) const
{
    if (getVtblIndex() == KivValueType::EventFunction)
        return nullptr;
    KivFrameStack* saved = KivCurrentLocalScope();
    KivRef(saved);
    KivSetCurrentLocalScope(capturedScope_);
    auto* copy = new KivScriptFunctionBase(getVtblIndex(), target, program_, definition_);
    KivSetCurrentLocalScope(saved);
    KivUnref(saved);
    if (copy)
        copy->hash_.SetPrototype(const_cast<KivNativeHash&>(hash_).GetPrototype());
    return copy;
}

const QvStringC& KivScriptFunctionBase::Name() const
{
    return definition_ ? definition_->name : eventName_;
}

uint32_t KivScriptFunctionBase::ParameterCount() const
{
    return definition_ ? static_cast<uint32_t>(definition_->parameters.size()) : 0;
}

uint32_t KivScriptFunctionBase::BodyStart() const
{
    return definition_ ? definition_->bodyStart : eventBodyStart_;
}

uint32_t KivScriptFunctionBase::BodyLength() const
{
    return definition_ ? definition_->bodyLength : eventBodyLength_;
}

const KivValueList* KivScriptFunctionBase::SavedConstantPool() const
{
    return definition_ ? definition_->savedPool : eventPool_;
}

// The frame's parent is the captured scope, not the caller's, so names resolve where the function
// was defined. The capacity starts from what LeaveCall noted last time.
void KivScriptFunctionBase::EnsureLocalScope()
{
    if (KivCurrentLocalScope())
        return;
    auto* scope = new KivFrameStack(capturedScope_, scopeSizeHint_ != 0 ? scopeSizeHint_ : kFrameStackCapacity);
    KivSetCurrentLocalScope(scope);
}

// After a false result LeaveCall is still needed to restore the scope; registerBase is then -1 and
// no window is closed.
bool KivScriptFunctionBase::EnterCall(KivCallSave& save, KivValue* receiver)
{
    save.scope = KivCurrentLocalScope();
    KivRef(save.scope);
    KivSetCurrentLocalScope(nullptr);
    if (getVtblIndex() != KivValueType::ScriptFunctionEx)
        return true;
    save.registerBase = KivRegisterOpenWindow();
    if (save.registerBase < 0)
        return false;
    PreloadRegisters(receiver);
    return true;
}

// Values fill consecutive registers from 1, and a flag that is not set takes no number: with only
// this and _root asked for, they go to 1 and 2. The order of the preload calls therefore must not
// change.
void KivScriptFunctionBase::PreloadRegisters(KivValue* receiver)
{
    const uint16_t flags = definition_->preloadFlags;
    uint32_t next = 1;
    auto preload = [&](uint16_t flag, KivValue* value) {
        if ((flags & flag) != 0 && !KivRegisterSet(next++, value ? value : KivUndefinedValue()))
            KivInterpreter().Fault(KivRunFault::RegisterFileFull);
    };
    preload(kPreloadThis, KivResolveName(target_, StringPool::GetString(StringCode::This)));
    preload(kPreloadArguments, KivUndefinedValue());
    if ((flags & kPreloadSuper) != 0) {
        KivValue* super = receiver ? KivResolveName(receiver, StringPool::GetString(StringCode::Super)) : nullptr;
        if (!super || super->isUndefined())
            super = KivResolveName(target_, StringPool::GetString(StringCode::Super));
        preload(kPreloadSuper, super);
    }
    preload(kPreloadRoot, KivResolveName(target_, QvStringC("_root")));
    preload(kPreloadParent, KivResolveName(target_, QvStringC("_parent")));
    preload(kPreloadGlobal, static_cast<KivValue*>(KivGlobalObject()));
}

// Arguments beyond the declared parameters are dropped, and so are all arguments of event
// functions. A parameter register of 0 means the parameter is a named local.
void KivScriptFunctionBase::SetArgument(KivValue* value, uint32_t index)
{
    if (getVtblIndex() == KivValueType::EventFunction || !definition_ || index >= definition_->parameters.size())
        return;
    if (getVtblIndex() == KivValueType::ScriptFunctionEx && definition_->parameterRegisters[index] != 0) {
        if (!KivRegisterSet(definition_->parameterRegisters[index], value))
            KivInterpreter().Fault(KivRunFault::BadRegister);
        return;
    }
    SetInLocalScope(definition_->parameters[index], value ? value : KivUndefinedValue());
}

void KivScriptFunctionBase::LeaveCall(KivCallSave& save)
{
    // The capacity has to be read before the scope is replaced, since the finished frame may be
    // gone after that.
    if (KivFrameStack* scope = KivCurrentLocalScope())
        scopeSizeHint_ = static_cast<uint16_t>(std::min<uint32_t>(scope->Hash().Capacity(), UINT16_MAX));
    KivSetCurrentLocalScope(save.scope);
    KivUnref(save.scope);
    save.scope = nullptr;
    if (getVtblIndex() == KivValueType::ScriptFunctionEx)
        KivRegisterCloseWindow(save.registerBase);
}

bool KivScriptFunctionBase::ExistsInLocalScope(const QvStringC& name) const
{
    KivFrameStack* scope = KivCurrentLocalScope() ? KivCurrentLocalScope() : capturedScope_;
    return scope && scope->ExistsInLocalScope(name);
}

bool KivScriptFunctionBase::SetWhereExistsInScopeChain(const QvStringC& name, KivValue* value)
{
    return KivScopeChainSetWhereExists(KivCurrentLocalScope() ? KivCurrentLocalScope() : capturedScope_, name, value);
}

KivValue* KivScriptFunctionBase::GetInScopeChain(const QvStringC& name) const
{
    return KivScopeChainLookup(KivCurrentLocalScope() ? KivCurrentLocalScope() : capturedScope_, name);
}

void KivScriptFunctionBase::SetInLocalScope(const QvStringC& name, KivValue* value)
{
    EnsureLocalScope();
    if (KivFrameStack* scope = KivCurrentLocalScope())
        scope->SetInLocalScope(name, value);
}

}  // namespace kiv
