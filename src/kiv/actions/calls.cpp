// Functions, calls and classes: defining script functions, calling native and script functions, method calls with
// `super`, `call` and `apply`, construction by class name, extends, implements and instanceof.
#include <algorithm>
#include <cmath>

#include "kiv/actions/action_handlers.h"
#include "kiv/actions/resolve.h"
#include "kiv/actions/scope.h"
#include "kiv/builtins/colour_sound.h"
#include "kiv/builtins/text_format.h"
#include "kiv/display/cih.h"
#include "kiv/display/display_list.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/runtime.h"
#include "kiv/runtime/url.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

// The hash key under which Implements stores a class's interface prototypes, ConstructByName
// passes them on to instances, and DerivesFrom looks them up.
constexpr std::string_view kInterfacesName = "__INTERFACES__";

// Lists the value types that ConstructByName accepts behind a class name; a name that resolves to
// another type constructs nothing.
bool IsConstructible(KivValueType type)
{
    switch (type) {
    case KivValueType::String:
    case KivValueType::NativeFunction:
    case KivValueType::Sound:
    case KivValueType::Array:
    case KivValueType::ScriptColour:
    case KivValueType::Object:
    case KivValueType::Date:
    case KivValueType::MovieClip:
    case KivValueType::Xml:
    case KivValueType::TextFormat:
    case KivValueType::Error:
    case KivValueType::StringObject:
    case KivValueType::ScriptFunction:
    case KivValueType::ScriptFunctionEx:
        return true;
    default:
        return false;
    }
}

// Returns the constructor's prototype, making and storing one when the hash holds none or holds a
// value that is not a prototype object. A new one names the constructor itself as its super
// constructor until Extends replaces that. The result is null for a value without a native hash.
KivPrototype* EnsurePrototype(KivValue* constructor)
{
    KivNativeHash* hash = constructor->GetNativeHash();
    if (!hash)
        return nullptr;
    if (KivValue* prototype = hash->GetPrototype(); prototype && prototype->isPrototype())
        return static_cast<KivPrototype*>(prototype);
    auto* prototype = new KivPrototype();
    if (!prototype)
        return nullptr;
    prototype->SetSuperConstructor(constructor);
    hash->SetPrototype(prototype);
    return prototype;
}

/// The derivation test: the prototype chain of v, then the interface lists met on it.
bool DerivesFrom(KivValue* v, KivValue* prototype)
{
    KivValue* at = v;
    // The link limit ends the walk even when a script has tied the __proto__ chain into a loop.
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        KivNativeHash* hash = at->GetNativeHash();
        if (!hash)
            return false;
        // Interface lists hold prototypes, not constructors, so their entries compare directly
        // with the prototype looked for.
        if (KivValue* interfaces = hash->Lookup(QvStringC(kInterfacesName)); interfaces && interfaces->isArray()) {
            auto* list = static_cast<KivArray*>(interfaces);
            for (uint32_t i = 0; i < list->length(); ++i) {
                if (list->GetAt(i) == prototype)
                    return true;
            }
        }
        // The step comes before the comparison, so v itself is not matched against the prototype,
        // only the links above it.
        at = hash->Get__Proto__();
        if (at == prototype)
            return true;
    }
    return false;
}

// Builds the array for a script's Array constructor from the arguments, the first of which is on
// top of the stack. The arguments stay there for the caller to remove.
KivValue* NewArrayFromArguments(KivActionInterpreter& in, int32_t count)
{
    auto* array = new KivArray();
    if (!array)
        return nullptr;
    KivValue* only = count == 1 ? in.stackAt(0) : nullptr;
    // A single whole number that is not negative counts as a length, be it an integer or a float:
    // 3 or 3.0 writes only index 2, while 2.5 or a string becomes the one element.
    const bool sized = only && ((only->isInteger() && only->ToInteger() >= 0) ||
                                (only->isFloat() && std::fmod(only->ToNumber(), 1.0) == 0 && only->ToNumber() >= 0));
    // new Array(n) stores undefined in its last element; the ones below stay empty.
    if (sized && only->ToInteger() > 0)
        array->SetAt(static_cast<uint32_t>(only->ToInteger() - 1), KivUndefinedValue());
    else
        for (int32_t i = 0; i < count; ++i)
            array->Push(in.stackAt(static_cast<uint32_t>(i)));
    return array;
}

/// A count taken from a script, kept between 0 and the values available for it.
int32_t CountWithin(int32_t count, int64_t available)
{
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::max<int64_t>(available, 0)));
}

}  // namespace

// The interpreter fields that a script call replaces, held on the native stack so that nested
// calls restore them in reverse order.
struct KivActionInterpreter::CallState {
    KivScriptFunctionBase* function;
    const KivValueList* pool;
    KivValue* called;
};

// The common end of function calls, method calls and constructors. The arguments lie on top of the
// stack, the first one uppermost, and are consumed on each path. One result takes their place,
// undefined when there is nothing to call, except while the interpreter is unwinding, when nothing
// is pushed.
void KivActionInterpreter::CallFunctionValue(KivValue* receiver, KivValue* function, int32_t argumentCount)
{
    argumentCount = CountWithin(argumentCount, count_);
    // The stack level under the arguments: with 10 values and 3 arguments it is 7, and the call
    // ends with 8 values.
    const uint32_t base = count_ - static_cast<uint32_t>(argumentCount);
    if (!function || function->isUndefined()) {
        stackPopAndPush(static_cast<uint32_t>(argumentCount), KivUndefinedValue());
        return;
    }
    if (function->isNativeFunction()) {
        // A native function may run scripts of its own, so the constant pool and the argument
        // count of an enclosing native call are put back afterwards.
        const KivValueList* pool = constantPool_;
        const int32_t savedCount = nativeArgumentCount_;
        nativeArgumentCount_ = argumentCount;
        KivValue* result = static_cast<KivNativeFunction*>(function)->Function()(receiver, argumentCount);
        nativeArgumentCount_ = savedCount;
        constantPool_ = pool;
        // The result may be one of the arguments, so it is referenced before they are popped;
        // stackPushNoInc then hands that same reference to the stack.
        KivValue* kept = KivRef(result ? result : KivUndefinedValue());
        // The lower of the two levels is used because the native function may itself have taken
        // values off the stack.
        PopTo(std::min(base, count_));
        if (Unwinding())
            kept->Release();
        else
            stackPushNoInc(kept);
        return;
    }
    if (!function->isScriptFunction()) {
        stackPopAndPush(static_cast<uint32_t>(argumentCount), KivUndefinedValue());
        return;
    }
    auto* script = static_cast<KivScriptFunctionBase*>(function);
    const CallState saved{currentFunction_, constantPool_, calledObject_};
    KivValue* owner = script->Target();
    // A function runs against the clip that owns it. It counts as gone when it is missing or no
    // longer defined, or when it is a waiting root whose unload state is no longer the waiting
    // one.
    const bool ownerGone = !owner || !owner->getIsDefined() ||
                           (owner->getVtblIndex() == KivValueType::WaitingRoot &&
                            static_cast<KivCIH*>(owner)->KivCIHGetUnloadState() != kUnloadStateWaiting);
    if (ownerGone) {
        stackPopAndPush(static_cast<uint32_t>(argumentCount), KivUndefinedValue());
        // The dead owner is replaced by undefined, so the function keeps no pointer to it.
        script->SetTarget(KivUndefinedValue());
        return;
    }
    currentFunction_ = script;
    calledObject_ = receiver;
    // The body's constants are numbered against the pool that was current when the function was
    // defined, not against the caller's.
    constantPool_ = script->SavedConstantPool();
    if (PushThis(receiver)) {
        // The body may overwrite the variable that holds this very function; the extra reference
        // keeps it alive until LeaveCall is done.
        script->AddRef();
        KivCallSave save;
        if (script->EnterCall(save, receiver)) {
            // Parameters are filled while the arguments are still on the stack, and only then is
            // the stack cut back to base. With 3 parameters and 2 arguments the third becomes
            // undefined; surplus arguments are ignored.
            const uint32_t parameters = script->ParameterCount();
            for (uint32_t i = 0; i < parameters; ++i)
                script->SetArgument(i < static_cast<uint32_t>(argumentCount) ? stackAt(i) : KivUndefinedValue(), i);
            PopTo(base);
            KivCIH* root = script->TargetRoot() && script->TargetRoot()->isCIH(true)
                               ? static_cast<KivCIH*>(script->TargetRoot())
                               : nullptr;
            // The movie's program comes from the character of the function's root clip when there
            // is one, and otherwise from the function itself.
            KivActionProgram* movie =
                root && root->KivCIHGetCharacterData() ? root->KivCIHGetCharacterData()->Program() : script->Program();
            Run({script->Program(), script->BodyStart()}, script->Target(), static_cast<int32_t>(script->BodyLength()),
                movie);
        } else {
            Fault(KivRunFault::RegisterFileFull);
        }
        // LeaveCall also runs after a failed EnterCall, so both outcomes end with the same
        // restoring steps.
        script->LeaveCall(save);
        PopThis();
        script->Release();
    }
    currentFunction_ = saved.function;
    constantPool_ = saved.pool;
    calledObject_ = saved.called;
    // An ending run wants no result, only the stack level that was there before the arguments.
    if (Unwinding()) {
        PopTo(base);
        return;
    }
    // The body's run leaves its result as the lowest value above the call's base, as a counted run keeps it.
    if (count_ == base)
        stackPush(KivUndefinedValue());
    else
        PopTo(base + 1);
}

// Resolves the class name, makes the native object that fits it, links the prototype and
// interfaces, and then runs the class as a constructor if asked. The caller owns one reference to
// the returned object and must release it. The result is null when the name resolves to nothing
// constructible or the object cannot be made, and the arguments are popped then too.
KivValue* KivActionInterpreter::ConstructByName(KivValue* thisClip, KivValue* targetOverride,
                                                const QvStringC& className, int32_t argumentCount, bool runConstructor)
{
    KivValue* f = GetVariable(thisClip, targetOverride, className);
    if (f->isUndefined() || !IsConstructible(f->getVtblIndex())) {
        stackSafePop(argumentCount);
        return nullptr;
    }
    KivValue* object = nullptr;
    // Built-in classes are recognised by the name alone, without regard to case; any other name
    // makes a plain object whose behaviour comes from its prototype.
    auto is = [&](const char* name) { return className.EqualNoCase(name); };
    if (is("Array")) {
        object = NewArrayFromArguments(*this, argumentCount);
    } else if (is("String")) {
        KivString* text = KivString::Create(argumentCount == 1 ? stackAt(0)->ToString() : QvStringC());
        object = new KivStringObject(text);
        // The prototype and the constructor call below then use the global String class instead of
        // whatever the name resolved to.
        if (KivValue* stringClass = KivGlobalObject()->Lookup(StringPool::GetString(StringCode::String)))
            f = stringClass;
    } else if (is("Error")) {
        const QvStringC message = argumentCount == 1 ? stackAt(0)->ToString() : QvStringC("Error");
        object = new KivErrorObject(message, QvStringC("Error"));
    } else if (is("Date")) {
        object = new KivBuiltinObject(KivValueType::Date);
    } else if (is("MovieClip")) {
        object = new KivBuiltinObject(KivValueType::MovieClip);
    } else if (is("XML")) {
        // An XML object is a node; no document is ever made, and there is no parser behind it.
        object = new KivBuiltinObject(KivValueType::XmlNode);
    } else if (is("Sound")) {
        object = KivNewSound(thisClip);
    } else if (is("Color")) {
        object = KivNewScriptColour(thisClip, argumentCount);
    } else if (is("TextFormat")) {
        object = KivNewTextFormat(argumentCount);
    } else {
        object = new KivObject();
    }
    if (!object) {
        stackSafePop(argumentCount);
        return nullptr;
    }
    // This is the caller's reference, taken before the constructor runs so that script code cannot
    // free the object half built.
    object->AddRef();
    KivPrototype* prototype = EnsurePrototype(f);
    if (KivNativeHash* hash = object->GetNativeHash(); hash && prototype)
        hash->Set__Proto__(prototype);
    // CallMethodCore tests this mark on its receiver to decide whether the object belongs on the
    // target stack.
    object->SetInCtor(true);
    auto* plain = object->isObject() ? static_cast<KivObject*>(object) : nullptr;
    if (plain)
        plain->SetFlag(kObjectOnTargetStack, true);
    // The class's interface list is shared with the instance, because DerivesFrom starts its
    // search at the object itself and would not look at the constructor.
    if ((f->isObject() || f->isScriptFunction()) && f->GetNativeHash()) {
        if (KivValue* interfaces = f->GetNativeHash()->Lookup(QvStringC(kInterfacesName)))
            object->GetNativeHash()->Set(QvStringC(kInterfacesName), interfaces);
    }
    if (runConstructor) {
        if (PushThis(object)) {
            CallFunctionValue(object, f, argumentCount);
            // The constructor's return value is discarded; the result of construction is the
            // object made above.
            stackPop();
            PopThis();
        }
    } else {
        stackSafePop(argumentCount);
    }
    if (plain)
        plain->SetFlag(kObjectOnTargetStack, false);
    return object;
}

// Decides whether the value belongs to the constructor. When either side lacks a native hash only
// the value types are compared, and script functions and objects then fail outright. Otherwise the
// constructor's prototype is searched for.
bool KivActionInterpreter::IsInstanceOf(KivValue* value, KivValue* constructor)
{
    if (!value->HasNativeHash() || !constructor->HasNativeHash())
        return !value->isScriptFunction() && !value->isObject() && value->getVtblIndex() == constructor->getVtblIndex();
    KivValue* prototype = constructor->GetNativeHash()->GetPrototype();
    if (!prototype)
        return false;
    // Clips are checked along the prototype chain only; interface lists are not consulted for
    // them.
    if (value->isCIH())
        return KivProtoChainContains(value, prototype);
    return DerivesFrom(value, prototype);
}

// Copies a clip given directly or as a target to resolve. A clip without a parent, such as a root,
// cannot be copied and yields undefined, as does a source that is not a defined clip.
KivValue* KivActionInterpreter::DuplicateClip(KivValue* thisClip, KivValue* targetOverride, KivValue* source,
                                              KivValue* newName, int32_t depth, KivValue* initObject)
{
    KivValue* clip = source && source->isCIH() ? source : ResolveTargetValue(thisClip, targetOverride, source);
    if (!clip || !clip->isCIH() || !clip->getIsDefined() || !static_cast<KivCIH*>(clip)->Parent())
        return KivUndefinedValue();
    KivCIH* copy = KivPlaceCopy(*static_cast<KivCIH*>(clip), depth, newName->ToString(), initObject);
    if (!copy)
        return KivUndefinedValue();
    // New clips are processed at once rather than later, so the copy is set up before the script
    // goes on.
    if (KivAnimationPoolData* data = KivPoolData())
        data->ProcessNewClips();
    // Processing may have ended the copy's life already, so its state is asked again before it is
    // returned.
    return copy->getIsDefined() ? static_cast<KivValue*>(copy) : KivUndefinedValue();
}

// Asks the host for text and stores each name and value parsed from it as a string variable on the
// target. An empty or null source selects the host's default loader; a missing hook, an answer
// that is not a string or a null target changes nothing.
void KivActionInterpreter::LoadVariablesInto(KivValue* target, KivValue* secondTarget, const char* sourceText)
{
    const KivUserFunctions& host = KivHost();
    KivValue* answer = nullptr;
    if (sourceText && *sourceText != '\0')
        answer = host.loadVariables ? host.loadVariables(sourceText) : nullptr;
    else
        answer = host.loadVariablesDefault ? host.loadVariablesDefault() : nullptr;
    if (!answer || !answer->isString() || !target)
        return;
    // The answer is held through the loop because SetVariable and the new strings may let go of
    // other values meanwhile.
    KivRef(answer);
    const QvStringC text = c_string(answer)->GetString();
    const char* at = text.c_str();
    while (at && *at != '\0') {
        QvStringC name;
        QvStringC value;
        // The parser returns where the next pair starts; null ends the loop, and the pairs stored
        // before it remain.
        const char* next = KivParseNameValue(at, name, value);
        if (!next)
            break;
        SetVariable(target, secondTarget, name, KivString::Create(value));
        at = next;
    }
    KivUnref(answer);
}

namespace call_ops {

using I = KivActionInterpreter;
using C = KivActionContext;
using R = KivActionRecord;

// Makes a function object from a definition in the program. The pool in force now is saved with
// the definition, as CallFunctionValue installs it for the body however much later the call comes.
void DefineFunction(I& in, C& c, const R& r)
{
    KivFunctionDef& def = c.program->Function(r.operand);
    def.savedPool = in.ConstantPool();
    // A function defined inside a running one may refer to its locals, so the outer call's scope
    // must exist as an object before the inner function is created.
    if (KivScriptFunctionBase* running = in.CurrentFunction())
        running->EnsureLocalScope();
    const KivValueType type = def.withRegisters ? KivValueType::ScriptFunctionEx : KivValueType::ScriptFunction;
    auto* function = new KivScriptFunctionBase(type, c.thisClip, c.program, &def);
    // Moves past the body, which is to run only when called. This happens before the allocation
    // check, so a failure does not run the body inline.
    c.position = r.target;
    if (!function) {
        // An unnamed function is an expression whose value the script expects on the stack, so
        // undefined stands in for it.
        if (def.name.GetLength() == 0)
            in.stackPush(KivUndefinedValue());
        return;
    }
    // Each function gets its own prototype, linked to the common object prototype, so that it can
    // serve as a class straight away.
    auto* prototype = new KivPrototype();
    if (prototype) {
        prototype->GetNativeHash()->Set__Proto__(KivObjectPrototype());
        function->GetNativeHash()->SetPrototype(prototype);
    }
    if (def.name.GetLength() != 0) {
        // The temporary reference spans the store, so the function survives if SetVariable takes
        // and drops references on the way.
        function->AddRef();
        in.SetVariable(c.thisClip, c.targetOverride, def.name, function);
        function->Release();
    } else {
        in.stackPush(function);
    }
}

namespace {

/// Calls the function named or given by f over (arguments, count, f).
void CallFunctionCore(I& in, C& c)
{
    const int32_t count = in.stackAt(1)->ToInteger();
    KivValue* f = in.stackAt(0);
    KivValue* receiver = c.thisClip;
    KivValue* function = f;
    // An array in the function's place stands for its first element.
    if (f->isArray())
        function = static_cast<KivArray*>(f)->GetAt(0);
    // A string is looked up as a variable path. If the path has a base, that base is both the
    // scope of the search and the receiver; otherwise the current clip serves as both.
    if (function && function->isString()) {
        const I::SplitPath split = in.SplitVariablePath(c.thisClip, c.targetOverride, c_string(function)->GetString());
        function = in.GetVariable(split.base ? split.base : c.thisClip, c.targetOverride, split.name);
        receiver = split.base ? split.base : c.thisClip;
    }
    // The function may be held only by the stack slot popped next, so both values are kept until
    // the call has returned.
    KivRef(function);
    KivRef(receiver);
    in.stackPop(2);
    in.CallFunctionValue(receiver, function, count);
    KivUnref(receiver);
    KivUnref(function);
}

bool IsMethodName(const QvStringC& name, const char* method)
{
    return name.EqualNoCase(method);
}

// Calls a method over (arguments, count, object, method), method on top, and leaves one result. It
// also covers super calls, `apply` and `call`, and keeps the target stack right while an object is
// under construction.
void CallMethodCore(I& in, C& c)
{
    KivValue* m = in.stackAt(0);
    KivValue* o = in.stackAt(1);
    KivValue* countValue = in.stackAt(2);
    int32_t count = countValue->ToInteger();
    KivValue* function = nullptr;
    QvStringC methodName;
    // An undefined method name marks a call of the object itself, as in super(...): a prototype
    // supplies its super constructor, and another value is called directly.
    if (m == KivUndefinedValue()) {
        methodName = StringPool::GetString(StringCode::Super);
        function = o->isPrototype() ? static_cast<KivPrototype*>(o)->GetSuperConstructor() : o;
    } else {
        methodName = m->ToString();
    }
    // Calling on undefined still has to balance the stack: the three operands and the arguments
    // go, and undefined comes as the result.
    if (o->isUndefined()) {
        in.stackPop(3);
        in.stackSafePop(count);
        in.stackPush(KivUndefinedValue());
        return;
    }
    // A full context stack has already ended the runs; the entry that was not pushed must not be popped below.
    const bool pushedThis = in.PushThis(c.thisClip);
    in.stackPop();
    // The object and the count are taken off with their references, which are released at the end
    // of this function.
    o = in.stackGetPop();
    countValue = in.stackGetPop();
    if (!function || function->isUndefined())
        function = in.GetVariable(o, nullptr, methodName);
    KivValue* receiver = o;
    // `apply` and `call` get this meaning only when the object has no method of that name. The
    // object is then the function to call, and the first argument names the receiver: f.call(o, 1,
    // 2) arrives with count 3 and goes on with receiver o and count 2.
    if ((!function || function->isUndefined()) &&
        (IsMethodName(methodName, "apply") || IsMethodName(methodName, "call"))) {
        function = o;
        if (countValue->isNumber()) {
            if (count >= 1) {
                receiver = in.stackGetPop();
                --count;
            } else {
                receiver = KivUndefinedValue();
                KivRef(receiver);
            }
        } else {
            // A count that is not a number: the value above the arguments is the count, and the receiver sits
            // below it when more than one value is counted.
            receiver = KivRef(KivUndefinedValue());
            count = 0;
            // The mark bounds how far down the stack this branch may take values.
            if (in.StackCount() > in.StackMark()) {
                KivValue* counted = in.stackGetPop();
                count = counted->ToInteger();
                KivUnref(counted);
            }
            if (count > 1 && in.StackCount() > in.StackMark()) {
                KivValue* below = in.stackGetPop();
                // An undefined receiver gives way to the value that stood in the count's place.
                receiver = below->getIsDefined() ? below : KivRef(countValue);
                if (receiver != below)
                    KivUnref(below);
                --count;
            }
        }
        if (IsMethodName(methodName, "apply") && in.StackCount() > 0 && in.stackAt(0)->isArray() && count >= 1) {
            auto* list = static_cast<KivArray*>(in.stackGetPop());
            --count;
            // The list is pushed from its last element to its first, so that element 0 ends on top
            // as the first argument. For [a, b, c] the count goes from 1 to 0 and then to 3.
            for (uint32_t i = list->length(); i-- > 0;) {
                in.stackPush(list->GetAt(i));
                ++count;
            }
            list->Release();
        }
    } else {
        KivRef(receiver);
    }
    KivRef(function);
    bool tracked = false;
    // For a receiver marked as under construction, the target stack records the object being
    // worked on. A receiver found on the prototype chain of the current top, as in a super call,
    // is not pushed, so the real instance stays on top.
    if (receiver && receiver->IsInCtor()) {
        KivValue* top = in.TargetTop();
        KivValue* push = nullptr;
        // With no target yet, a super receiver is replaced by the current `this`, since super is
        // not the instance itself.
        if (!top)
            push = receiver == c.superValue
                       ? in.GetVariable(c.thisClip, nullptr, StringPool::GetString(StringCode::This))
                       : receiver;
        else if (receiver == top || (receiver->isCIH() && static_cast<KivCIH*>(receiver)->Parent() == top))
            push = receiver;
        else if (!KivProtoChainContains(top, receiver))
            push = receiver;
        if (push && in.PushTarget(push)) {
            tracked = true;
            if (push->isObject())
                static_cast<KivObject*>(push)->SetFlag(kObjectOnTargetStack, true);
        }
    }
    KivValue* callReceiver = receiver;
    KivValue* savedOwner = nullptr;
    // Movie clip methods need an actual clip: a call on the bare clip prototype is redirected to
    // an entry of the `this` stack.
    if (KivIsMovieClipDerived(receiver)) {
        if (receiver == KivMovieClipPrototype() && in.ThisAt(1))
            callReceiver = in.ThisAt(1);
        // A script method reached through super is lent the current clip as its target, because
        // CallFunctionValue runs the body against the target. The former owner is referenced
        // meanwhile and put back after the call.
        if (receiver == c.superValue && function && function->isScriptFunction()) {
            savedOwner = KivRef(static_cast<KivScriptFunctionBase*>(function)->Target());
            static_cast<KivScriptFunctionBase*>(function)->SetTarget(c.thisClip);
        }
    }
    in.CallFunctionValue(callReceiver, function, count);
    if (savedOwner) {
        static_cast<KivScriptFunctionBase*>(function)->SetTarget(savedOwner);
        KivUnref(savedOwner);
    }
    if (tracked) {
        // The flag is cleared while the object can still be reached as the top; after PopTarget it
        // could not be found this way.
        if (KivValue* top = in.TargetTop(); top && top->isObject())
            static_cast<KivObject*>(top)->SetFlag(kObjectOnTargetStack, false);
        in.PopTarget();
    }
    // The stack already has its own reference to the result, so for an element taken out of an
    // array one further reference is given up. An undefined result is left alone.
    if (o->isArray() && !in.stackAt(0)->isUndefined() &&
        (IsMethodName(methodName, "pop") || IsMethodName(methodName, "shift")))
        in.stackAt(0)->Release();
    KivUnref(function);
    KivUnref(receiver);
    if (pushedThis)
        in.PopThis();
    KivUnref(o);
    KivUnref(countValue);
}

}  // namespace

void CallFunction(I& in, C& c, const R&)
{
    CallFunctionCore(in, c);
}

void CallMethod(I& in, C& c, const R&)
{
    CallMethodCore(in, c);
}

// Takes the class name and the count off first, so that the constructor's arguments are on top
// when ConstructByName reads them.
void New(I& in, C& c, const R&)
{
    const QvStringC name = in.stackAt(0)->ToString();
    const int32_t count = in.stackAt(1)->ToInteger();
    in.stackPop(2);
    KivValue* object = in.ConstructByName(c.thisClip, c.targetOverride, name, count);
    in.stackPush(object);
    // The stack has its own reference after the push, so the one ConstructByName returned is given
    // up.
    KivUnref(object);
}

// Like New, except that the class name is looked up in the object below it on the stack.
void NewMethod(I& in, C&, const R&)
{
    const QvStringC name = in.stackAt(0)->ToString();
    KivValue* o = KivRef(in.stackAt(1));
    const int32_t count = in.stackAt(2)->ToInteger();
    in.stackPop(3);
    KivValue* object = o->isUndefined() ? nullptr : in.ConstructByName(o, nullptr, name, count);
    // ConstructByName normally removes the arguments; as it is not called for an undefined object,
    // they are removed here.
    if (o->isUndefined())
        in.stackSafePop(count);
    in.stackPush(object);
    KivUnref(object);
    KivUnref(o);
}

void MakeArray(I& in, C&, const R&)
{
    // The count's own slot is not available as an element, hence the minus one: with 4 values on
    // the stack and a count of 9, the array gets 3.
    const int32_t count = CountWithin(in.stackAt(0)->ToInteger(), static_cast<int64_t>(in.StackCount()) - 1);
    in.stackPop();
    auto* array = new KivArray();
    if (array)
        for (int32_t i = 0; i < count; ++i)
            array->Push(in.stackAt(static_cast<uint32_t>(i)));
    in.stackPopAndPush(static_cast<uint32_t>(count), array);
}

void MakeObject(I& in, C&, const R&)
{
    // Each pair takes two slots besides the count, so 8 values on the stack allow at most (8 - 1)
    // / 2 = 3 pairs.
    const int32_t pairs = CountWithin(in.stackAt(0)->ToInteger(), (static_cast<int64_t>(in.StackCount()) - 1) / 2);
    in.stackPop();
    auto* object = new KivObject();
    if (!object) {
        in.stackPopAndPush(static_cast<uint32_t>(2 * pairs), KivUndefinedValue());
        return;
    }
    object->GetNativeHash()->Set__Proto__(KivObjectPrototype());
    // Each value lies above its name: pair 0 has its value at 0 and its name at 1, pair 1 at 2 and
    // 3. For a repeated name the deeper pair is stored last.
    for (int32_t k = 0; k < pairs; ++k)
        object->Set(in.stackAt(static_cast<uint32_t>(2 * k + 1))->ToString(), in.stackAt(static_cast<uint32_t>(2 * k)));
    in.stackPopAndPush(static_cast<uint32_t>(2 * pairs), object);
}

void InstanceOf(I& in, C&, const R&)
{
    // With fewer than two operands the stack is emptied and undefined is pushed, so the script
    // still finds one result.
    if (in.StackCount() < 2) {
        in.PopTo(0);
        in.stackPush(KivUndefinedValue());
        return;
    }
    const bool result = in.IsInstanceOf(in.stackAt(0), in.stackAt(1));
    in.stackPopAndPush(2, KivBoolean::Create(result));
}

void Cast(I& in, C&, const R&)
{
    if (in.StackCount() < 2) {
        in.PopTo(0);
        in.stackPush(KivUndefinedValue());
        return;
    }
    KivValue* o = in.stackAt(0);
    // A successful cast returns the same object, not a converted copy.
    in.stackPopAndPush(2, in.IsInstanceOf(o, in.stackAt(1)) ? o : KivUndefinedValue());
}

// Expects the class on top, then the interface count and that many interface constructors, and
// records their prototypes on the class.
void Implements(I& in, C&, const R&)
{
    KivValue* cls = in.stackAt(0);
    const int32_t n = CountWithin(in.stackAt(1)->ToInteger(), static_cast<int64_t>(in.StackCount()) - 2);
    if (cls->isScriptFunction() || cls->isNativeFunction()) {
        auto* list = new KivArray();
        if (list) {
            for (int32_t i = 0; i < n; ++i)
                list->Push(EnsurePrototype(in.stackAt(static_cast<uint32_t>(2 + i))));
            // The list's length is the class's interface count.
            cls->GetNativeHash()->Set(QvStringC(kInterfacesName), list);
        }
    }
    // The operands go even when the class is not a function and nothing was recorded.
    in.stackPop(static_cast<uint32_t>(n + 2));
}

// Makes the class below the top a subclass of the one on top by linking their prototypes. The
// super constructor stored here is what CallMethodCore calls for super(...).
void Extends(I& in, C&, const R&)
{
    KivValue* super = in.stackAt(0);
    KivValue* sub = in.stackAt(1);
    if (super->HasNativeHash() && sub->isScriptFunction()) {
        KivPrototype* subPrototype = EnsurePrototype(sub);
        KivPrototype* superPrototype = EnsurePrototype(super);
        if (subPrototype) {
            subPrototype->SetSuperConstructor(super);
            subPrototype->GetNativeHash()->Set__Proto__(superPrototype);
        }
        // Both constructors carry the mark that CallMethodCore checks on a receiver.
        sub->SetInCtor(true);
        super->SetInCtor(true);
    }
    in.stackPop(2);
}

namespace {

// Replaces the top value with undefined and then the property names of the object and its
// prototype chain. The undefined lies beneath the names, so a script popping them one by one can
// tell where they end.
void PushNames(I& in, KivValue* object)
{
    // The object may be held only by the slot about to be replaced, so it is kept until the walk
    // is over.
    KivRef(object);
    in.stackPopAndPush(1, KivUndefinedValue());
    KivValue* at = object;
    for (uint32_t links = 0; at && links < kMaxProtoChain; ++links) {
        KivNativeHash* hash = at->GetNativeHash();
        if (!hash)
            break;
        for (KivHashItem* slot = hash->FirstEntry(); slot; slot = hash->NextEntry(slot)) {
            const QvStringC name = QvStringC::FromBuffer(slot->key);
            // The two linking entries are not listed. Other names are not compared between levels,
            // so one present on both the object and its prototype is pushed twice.
            if (name.EqualNoCase("__proto__") || name.EqualNoCase("prototype"))
                continue;
            in.stackPush(KivString::Create(name));
        }
        at = hash->Get__Proto__();
    }
    KivUnref(object);
}

}  // namespace

void Enumerate(I& in, C& c, const R&)
{
    PushNames(in, in.GetVariable(c.thisClip, c.targetOverride, in.stackAt(0)->ToString()));
}

void EnumerateValue(I& in, C& c, const R&)
{
    KivValue* o = in.stackAt(0);
    // A string is taken as the name of a variable to enumerate; other values are enumerated
    // directly.
    if (o->isString())
        o = in.GetVariable(c.thisClip, c.targetOverride, o->ToString());
    PushNames(in, o);
}

namespace {

void PopResult(I& in)
{
    in.stackPop();
    // The release pass waits for an empty stack, so it does not run in the middle of an expression
    // whose values are still stacked.
    if (in.StackCount() == 0)
        KivReleasePass();
}

void SetResult(I& in, C& c)
{
    // The variable's name was stacked before the call's operands, so it lies right under the
    // result once they are consumed.
    in.SetVariable(c.thisClip, c.targetOverride, in.stackAt(1)->ToString(), in.stackAt(0));
    in.stackPop(2);
    if (in.StackCount() == 0)
        KivReleasePass();
}

}  // namespace

void CallFunctionPop(I& in, C& c, const R&)
{
    CallFunctionCore(in, c);
    PopResult(in);
}

void CallFunctionSet(I& in, C& c, const R&)
{
    CallFunctionCore(in, c);
    SetResult(in, c);
}

void CallMethodPop(I& in, C& c, const R&)
{
    CallMethodCore(in, c);
    PopResult(in);
}

void CallMethodSet(I& in, C& c, const R&)
{
    CallMethodCore(in, c);
    SetResult(in, c);
}

void CallFunctionConstantPop(I& in, C& c, const R& r)
{
    // The entry pushed here becomes the function operand that CallFunctionCore reads at the top.
    in.stackPush(in.PoolEntry(static_cast<uint32_t>(r.word)));
    CallFunctionPop(in, c, r);
}

void CallFunctionConstantSet(I& in, C& c, const R& r)
{
    in.stackPush(in.PoolEntry(static_cast<uint32_t>(r.word)));
    CallFunctionSet(in, c, r);
}

void CallMethodConstantPop(I& in, C& c, const R& r)
{
    // Pushed last, the entry takes the method's place above the object and the count that the
    // script has stacked.
    in.stackPush(in.PoolEntry(static_cast<uint32_t>(r.word)));
    CallMethodPop(in, c, r);
}

void CallMethodConstantSet(I& in, C& c, const R& r)
{
    in.stackPush(in.PoolEntry(static_cast<uint32_t>(r.word)));
    CallMethodSet(in, c, r);
}

void DuplicateClip(I& in, C& c, const R&)
{
    const int32_t depth = in.stackAt(0)->ToInteger();
    // The action leaves nothing on the stack: a clip that cannot be made is simply not there.
    (void)in.DuplicateClip(c.thisClip, c.targetOverride, in.stackAt(2), in.stackAt(1), depth, nullptr);
    in.stackPop(3);
}

// Expects the target on top and two settings below it, followed by bottom, right, top and left
// when the drag is constrained.
void StartDrag(I& in, C& c, const R&)
{
    KivValue* target = in.stackAt(0);
    if (target->isString())
        target = in.GetVariable(c.thisClip, c.targetOverride, c_string(target)->GetString());
    KivAnimationPoolData* data = KivPoolData();
    KivDragState drag;
    drag.target = target;
    if (!in.stackAt(1)->isInteger() && data && target->isCIH()) {
        const KivMatrix& matrix = static_cast<KivCIH*>(target)->matrix;
        // The offset between mouse and clip is remembered so that the clip does not jump to the
        // pointer: with the mouse at 120 and the clip at 100 it is 20.
        drag.offsetX = static_cast<float>(data->MouseX()) - matrix.tx;
        drag.offsetY = static_cast<float>(data->MouseY()) - matrix.ty;
    }
    const bool constrained = in.stackAt(2)->isInteger();
    if (constrained) {
        drag.bottom = static_cast<float>(in.stackAt(3)->ToNumber());
        drag.right = static_cast<float>(in.stackAt(4)->ToNumber());
        drag.top = static_cast<float>(in.stackAt(5)->ToNumber());
        drag.left = static_cast<float>(in.stackAt(6)->ToNumber());
    }
    // The drag is handed over before the pop, while the stack still holds the target.
    if (data)
        data->SetDrag(drag);
    // The four limits are on the stack only for a constrained drag, so 7 values go in that case
    // and 3 otherwise.
    in.stackPop(constrained ? 7 : 3);
}

void StopDrag(I&, C&, const R&)
{
    if (KivAnimationPoolData* data = KivPoolData()) {
        // Dragging ends by installing a state whose target is undefined; without pool data there
        // is nothing to change.
        KivDragState none;
        none.target = KivUndefinedValue();
        data->SetDrag(none);
    }
}

}  // namespace call_ops

}  // namespace kiv
