/*
 * Reads and writes variables by name for running actions, and turns paths or values into target
 * objects. A name is split into a base object and a last name, and the possible holders are then
 * tried in a fixed order, among them the running function's scopes, the base object and, for a
 * base that is not a CIH, the table of the function's root. A null base means the path led
 * nowhere, and each caller has its own answer for that.
 */
#include "kiv/actions/interpreter.h"
#include "kiv/actions/resolve.h"
#include "kiv/actions/scope.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

// Lets plain names skip the path parser. Dot and slash both sort below '0', the colon needs its
// own test, and bytes from 128 up are negative here and so count as well: "a.b" is parsed, "_root"
// is not.
bool NeedsPathParsing(const QvStringC& name)
{
    for (uint32_t i = 0; i < name.GetLength(); ++i) {
        const auto c = static_cast<signed char>(name[i]);
        if (c == ':' || c < '0')
            return true;
    }
    return false;
}

KivNativeHash* RootTableOfRunningFunction(KivScriptFunctionBase* function)
{
    KivValue* root = function ? function->TargetRoot() : nullptr;
    return root ? root->GetNativeHash() : nullptr;
}

}  // namespace

KivActionInterpreter::SplitPath KivActionInterpreter::SplitVariablePath(KivValue* thisClip, KivValue* targetOverride,
                                                                        const QvStringC& name)
{
    // With an override even a plain name is parsed, because the walk must start at the override
    // and not at thisClip.
    if (!targetOverride && !NeedsPathParsing(name))
        return {thisClip, name, false};
    KivValue* base = nullptr;
    QvStringC remaining;
    const bool slash = KivParseTargetPath(targetOverride ? targetOverride : thisClip, name, nullptr, base, remaining);
    return {base, remaining, slash};
}

// Runs at most two rounds. If the first finds nothing and had an override, the override is
// dropped, the scope chain and path parsing are switched on, and the second round starts from
// thisClip.
KivValue* KivActionInterpreter::GetVariable(KivValue* thisClip, KivValue* targetOverride, const QvStringC& name,
                                            bool useScopeChain, bool noPathParsing)
{
    for (;;) {
        if (name.GetLength() != 0 && name[0] == '$')
            return KivString::Create(name);
        const SplitPath split =
            noPathParsing ? SplitPath{thisClip, name, false} : SplitVariablePath(thisClip, targetOverride, name);
        KivValue* base = split.base;
        // An empty last name means the path named the object itself.
        if (split.name.GetLength() == 0)
            return base ? base : KivUndefinedValue();
        // After a leading slash the object is asked first, ahead of a local with the same name.
        if (split.slash && base) {
            if (KivValue* value = KivResolveName(base, split.name, targetOverride))
                return value;
        }
        if (useScopeChain && currentFunction_) {
            if (KivValue* value = currentFunction_->GetInScopeChain(split.name))
                return value;
        }
        if (base && base->getIsDefined()) {
            if (KivValue* value = base->GetSpecialMember(split.name))
                return value;
            if (KivValue* value = KivResolveName(base, split.name, targetOverride))
                return value;
        }
        if (targetOverride) {
            targetOverride = nullptr;
            useScopeChain = true;
            noPathParsing = false;
            continue;
        }
        if (!base || !base->getIsDefined())
            return KivUndefinedValue();
        if (!base->isCIH() && currentFunction_ && !noPathParsing) {
            if (KivNativeHash* table = RootTableOfRunningFunction(currentFunction_)) {
                if (KivValue* value = table->Lookup(split.name))
                    return value;
            }
        }
        // An undefined base returns earlier, so the host hears only of names missing on a defined
        // base.
        if (KivHost().unresolvedName)
            KivHost().unresolvedName(split.name.c_str());
        return KivUndefinedValue();
    }
}

// False means that no base was found or that a shape refused the write. The base's special members
// come first, even for DefineLocal, which outside a function writes to the base's own table.
bool KivActionInterpreter::SetVariable(KivValue* thisClip, KivValue* targetOverride, const QvStringC& name,
                                       KivValue* value, KivSetMode mode, bool searchScopeChain, bool noPathParsing)
{
    const SplitPath split =
        noPathParsing ? SplitPath{thisClip, name, false} : SplitVariablePath(thisClip, targetOverride, name);
    KivValue* base = split.base;
    if (!base)
        return false;
    // A shape keeps no variables of its own; it takes only writes of its display properties.
    if (base->getVtblIndex() == KivValueType::ShapeInstance)
        return base->getIsDefined() && base->SetSpecialMember(split.name, value);
    if (base->getIsDefined() && base->SetSpecialMember(split.name, value))
        return true;
    if (mode == KivSetMode::DefineLocal) {
        if (currentFunction_) {
            currentFunction_->SetInLocalScope(split.name, value);
            return true;
        }
        if (KivNativeHash* hash = base->GetNativeHash())
            hash->Set(split.name, value);
        return true;
    }
    if (searchScopeChain && currentFunction_ && currentFunction_->SetWhereExistsInScopeChain(split.name, value))
        return true;
    if (KivNativeHash* hash = base->GetNativeHash()) {
        hash->Set(split.name, value);
        if (base == KivObjectPrototype() && value && value->isScriptFunction()) {
            if (KivValue* prototype = value->GetNativeHash()->GetPrototype(); prototype && prototype->GetNativeHash())
                prototype->GetNativeHash()->Unset__Proto__();
        }
        return true;
    }
    // A base with no table of its own passes the value to the root's table, where GetVariable
    // looks last.
    if (!base->isCIH() && currentFunction_ && !noPathParsing) {
        if (KivNativeHash* table = RootTableOfRunningFunction(currentFunction_))
            table->Set(split.name, value);
    }
    return true;
}

// An empty path gives thisClip even when an override is set. Results without a native hash cannot
// be targets and give null.
KivValue* KivActionInterpreter::ResolveTargetPath(KivValue* thisClip, KivValue* targetOverride, const QvStringC& path)
{
    if (path.GetLength() == 0)
        return thisClip;
    const SplitPath split = SplitVariablePath(thisClip, targetOverride, path);
    if (!split.base)
        return nullptr;
    if (split.name.GetLength() == 0)
        return split.base->HasNativeHash() ? split.base : nullptr;
    KivValue* result = KivResolveName(split.base, split.name, targetOverride);
    return result && result->HasNativeHash() ? result : nullptr;
}

KivValue* KivActionInterpreter::ResolveTargetValue(KivValue* thisClip, KivValue* targetOverride, KivValue* value)
{
    if (!value)
        return nullptr;
    // Strings are left out here even if they have a native hash, since their text is a path to
    // resolve.
    if (value->isCIH() || (value->HasNativeHash() && !value->isString()))
        return value;
    if (value->isString())
        return ResolveTargetPath(thisClip, targetOverride, c_string(value)->GetString());
    return nullptr;
}

}  // namespace kiv
