/*
 * Turns names and target paths into values. KivParseTargetPath cuts a path into components and
 * resolves those before the last through KivResolveName, which first lets KivSpecialNameOf sort
 * out reserved names and otherwise searches the prototype chain, the extensions and the global
 * object. Answers for `this`, `super` and `_root` depend on the interpreter's current receiver,
 * called object and target, so the same name can resolve differently from one run to the next.
 * Null means not found, whereas undefined is an answer.
 */
#include "kiv/actions/resolve.h"

#include <array>
#include <charconv>

#include "kiv/actions/interpreter.h"
#include "kiv/display/cih.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"

namespace kiv {

namespace {

struct SpecialName {
    std::string_view text;
    KivSpecialName code;
};

constexpr std::array kSpecialNames{
    SpecialName{"_target", KivSpecialName::Target}, SpecialName{"this", KivSpecialName::This},
    SpecialName{"_root", KivSpecialName::Root},     SpecialName{"Key", KivSpecialName::Key},
    SpecialName{"Math", KivSpecialName::Math},      SpecialName{"_parent", KivSpecialName::Parent},
    SpecialName{"extern", KivSpecialName::Extern},  SpecialName{"super", KivSpecialName::Super},
    SpecialName{"_global", KivSpecialName::Global}, SpecialName{"Mouse", KivSpecialName::Mouse},
    SpecialName{"String", KivSpecialName::String},  SpecialName{"Stage", KivSpecialName::Stage},
};

constexpr std::string_view kLevelPrefix = "_level";
// The table and the level names have to fit these bounds: "Key" has 3 characters and "_level10"
// has 8, so a level of three digits is not recognised.
constexpr size_t kMinSpecialLength = 3;
constexpr size_t kMaxSpecialLength = 8;
constexpr size_t kMaxComponent = 255;

KivValue* TopAncestor(KivValue* value)
{
    return static_cast<KivCIH*>(value)->Root();
}

KivValue* ProtoOf(KivValue* value)
{
    KivNativeHash* hash = value ? value->GetNativeHash() : nullptr;
    return hash ? hash->Get__Proto__() : nullptr;
}

// Prefers the called object when it is the receiver or has it on its prototype chain, then the
// context on the same chain test, then the receiver itself. Without a receiver the answer is null.
KivValue* ResolveThis(KivValue* context)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    KivValue* t = interpreter.CurrentThis();
    if (context == t)
        return context;
    KivValue* called = interpreter.CalledObject();
    if (called && t && (t == called || KivProtoChainContains(called, t)))
        return called;
    if (t && KivProtoChainContains(context, t))
        return context;
    return t;
}

KivValue* ResolveSuper(KivValue* context)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    KivValue* t = interpreter.CurrentThis();
    KivNativeHash* hash = t ? t->GetNativeHash() : nullptr;
    if (!hash || !hash->Get__Proto__())
        return KivUndefinedValue();
    KivValue* s = hash->Get__Proto__();
    KivValue* sProto = ProtoOf(s);
    if (context != t && KivIsMovieClipDerived(t) && !t->isCIH()) {
        if (t->isObject() && (static_cast<KivObject*>(t)->Flags() & kObjectOnTargetStack) != 0 && s->HasNativeHash())
            return sProto;
        return s;
    }
    if (t->isPrototype())
        return s;
    if (s->isPrototype() && static_cast<KivPrototype*>(s)->GetSuperConstructor()) {
        // Only a receiver that is the called object of a running function goes on to the
        // constructor test; otherwise one link up is the answer.
        if (!interpreter.CurrentFunction() || t != interpreter.CalledObject())
            return s;
        if (t->isCIH())
            return t->IsInCtor() ? s : sProto;
        if (t->isObject())
            return t->IsInCtor() ? sProto : s;
        return s;
    }
    return sProto ? sProto : KivUndefinedValue();
}

KivValue* ResolveSpecial(KivSpecialName code, KivValue* context, KivValue* scope)
{
    if (const int32_t level = KivLevelOfSpecialName(code); level >= 0)
        return KivGetLevelRoot(level);
    switch (code) {
    case KivSpecialName::This:
        return ResolveThis(context);
    case KivSpecialName::Root:
        // The scope's own tree wins, then that of the innermost run's clip; level 0 is the
        // fallback when neither is a clip.
        if (scope && scope->isCIH())
            return TopAncestor(scope);
        if (KivValue* target = KivInterpreter().CurrentTarget(); target && target->isCIH())
            return TopAncestor(target);
        return KivGetLevelRoot(0);
    case KivSpecialName::Parent:
        return scope && scope->isCIH() ? static_cast<KivCIH*>(scope)->Parent() : nullptr;
    case KivSpecialName::Key:
        return KivKeyObject();
    case KivSpecialName::Math:
        return KivMathObject();
    case KivSpecialName::Mouse:
        return KivMouseObject();
    case KivSpecialName::Global:
        return KivGlobalObject();
    case KivSpecialName::Extern:
        return KivExternValue();
    case KivSpecialName::String:
        return KivStringReceiver();
    case KivSpecialName::Stage:
        return KivUndefinedValue();
    case KivSpecialName::Super:
        return ResolveSuper(context);
    // `_target` has a code but no case above, so it ends here with null.
    default:
        return nullptr;
    }
}

}  // namespace

KivSpecialName KivSpecialNameOf(std::string_view name)
{
    if (name.size() < kMinSpecialLength || name.size() > kMaxSpecialLength)
        return KivSpecialName::None;
    if (name.starts_with(kLevelPrefix) && name.size() > kLevelPrefix.size()) {
        const std::string_view digits = name.substr(kLevelPrefix.size());
        if (digits.size() > 1 && digits[0] == '0')
            return KivSpecialName::None;
        int level = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        if (error != std::errc() || end != digits.data() + digits.size() || level < 0 || level > kMaxLevel)
            return KivSpecialName::None;
        // Level codes form two runs: 7 becomes Level0 + 7 and 12 becomes Level10 + 2.
        // KivLevelOfSpecialName reverses this.
        return level < 10 ? static_cast<KivSpecialName>(static_cast<int>(KivSpecialName::Level0) + level)
                          : static_cast<KivSpecialName>(static_cast<int>(KivSpecialName::Level10) + level - 10);
    }
    for (const SpecialName& special : kSpecialNames) {
        if (special.text == name)
            return special.code;
    }
    return KivSpecialName::None;
}

int32_t KivLevelOfSpecialName(KivSpecialName code)
{
    // Relies on the order of the enumerators: Parent has to come right after the first run of
    // level codes and String right after the second, or other codes would pass for levels.
    const int c = static_cast<int>(code);
    if (c >= static_cast<int>(KivSpecialName::Level0) && c < static_cast<int>(KivSpecialName::Parent))
        return c - static_cast<int>(KivSpecialName::Level0);
    if (c >= static_cast<int>(KivSpecialName::Level10) && c < static_cast<int>(KivSpecialName::String))
        return c - static_cast<int>(KivSpecialName::Level10) + 10;
    return -1;
}

KivValue* KivResolveName(KivValue* context, const QvStringC& name, KivValue* scope)
{
    // Only the lookup falls back to the context; `this` and `super` are resolved from the context
    // even when a scope is given.
    if (!scope)
        scope = context;
    // A reserved name is final: a property called "Key" is not searched for, even when the special
    // answer is null.
    if (const KivSpecialName code = KivSpecialNameOf(name.View()); code != KivSpecialName::None)
        return ResolveSpecial(code, context, scope);
    if (!scope || scope->isUndefined())
        return nullptr;
    KivValue* at = scope;
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        KivNativeHash* hash = at->GetNativeHash();
        if (!hash)
            break;
        if (KivValue* value = hash->Lookup(name))
            return value;
        at = hash->Get__Proto__();
    }
    if (KivGlobalExtensionObject* extensions = KivGlobalExtensions()) {
        if (KivValue* value = extensions->Lookup(name))
            return value;
    }
    if (KivGlobal* global = KivGlobalObject()) {
        if (KivHashItem* slot = global->Hash().FindSlot(name))
            return slot->value;
    }
    return nullptr;
}

// The result tells whether the path began with a slash, not whether it resolved; a null `target`
// is the sign of failure.
bool KivParseTargetPath(KivValue* start, const QvStringC& path, KivValue* scope, KivValue*& target,
                        QvStringC& variableName)
{
    variableName.Clear();
    KivValue* current = start;
    const char* p = path.c_str();
    const bool slash = *p == '/';
    if (slash) {
        current = KivFirstLevelRoot();
        ++p;
    }
    target = current;
    std::string component;
    auto resolve = [&](KivValue* on) {
        KivValue* result = KivResolveName(on, QvStringC(std::string_view(component)), scope);
        // The scope serves the first component only; later ones are looked up on the object found
        // before them.
        scope = nullptr;
        return result;
    };
    for (; *p != '\0'; ++p) {
        const char c = *p;
        if (c == ':') {
            // What follows the colon is kept whole: "a:b.c" gives a as target and "b.c" as name.
            // When the part before it does not resolve, it is dropped and the scan goes on from
            // the same object.
            if (KivValue* resolved = resolve(current)) {
                target = resolved;
                variableName = QvStringC(p + 1);
                return slash;
            }
            component.clear();
            continue;
        }
        // This test has to come before the other dot tests: both dots join the component, so
        // "../x" looks up ".." as a name instead of splitting twice.
        if (c == '.' && p[1] == '.') {
            if (component.size() + 2 <= kMaxComponent)
                component.append("..");
            ++p;
            continue;
        }
        if (c == '.' && p[1] == '\0') {
            target = nullptr;
            return slash;
        }
        if (c == '/' && p[1] == '\0')
            break;
        if (c == '.' || c == '/') {
            current = resolve(current);
            component.clear();
            if (!current) {
                target = nullptr;
                return slash;
            }
            continue;
        }
        if (component.size() < kMaxComponent)
            component.push_back(c);
    }
    variableName = QvStringC(std::string_view(component));
    // The scope is still set only if nothing was resolved, so a plain "x" belongs to the scope,
    // while in "a.b.c" the target is b.
    target = scope ? scope : current;
    return slash;
}

bool KivIsMovieClipDerived(KivValue* object)
{
    KivValue* movieClipPrototype = KivMovieClipPrototype();
    if (!object || !movieClipPrototype)
        return false;
    if (object == movieClipPrototype)
        return true;
    KivValue* objectPrototype = KivObjectPrototype();
    KivValue* at = object;
    // The object itself was compared above, so the walk starts one link up; reaching
    // `objectPrototype` settles the answer early, and the cap ends a chain that loops.
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        at = ProtoOf(at);
        if (at == movieClipPrototype)
            return true;
        if (at == objectPrototype)
            return false;
    }
    return false;
}

}  // namespace kiv
