#include "kiv/builtins/members.h"

#include <cmath>
#include <limits>
#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/builtins/listeners.h"
#include "kiv/builtins/text_format.h"
#include "kiv/display/clip_properties.h"
#include "kiv/display/text_field.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/url.h"

namespace kiv {

namespace {

struct MemberState {
    std::vector<KivNativeCache*> filled;
};
MemberState state;

struct ClassMembers {
    KivValueType type;
    KivMemberGetter get;
    KivMemberSetter set;
};

constexpr std::array kClassMembers{
    ClassMembers{KivValueType::String, KivStringGetMember, nullptr},
    ClassMembers{KivValueType::StringObject, KivStringGetMember, nullptr},
    ClassMembers{KivValueType::Array, KivArrayGetMember, KivArraySetMember},
    ClassMembers{KivValueType::Math, KivMathGetMember, nullptr},
    ClassMembers{KivValueType::Key, KivKeyGetMember, nullptr},
    ClassMembers{KivValueType::ScriptColour, KivColourGetMember, nullptr},
    ClassMembers{KivValueType::Sound, KivSoundGetMember, nullptr},
    ClassMembers{KivValueType::TextFormat, KivTextFormatGetMember, KivTextFormatSetMember},
    ClassMembers{KivValueType::Mouse, KivMouseGetMember, nullptr},
    ClassMembers{KivValueType::Global, KivGlobalGetMember, KivGlobalSetMember},
    ClassMembers{KivValueType::Error, KivErrorGetMember, KivErrorSetMember},
    ClassMembers{KivValueType::ShapeInstance, KivClipGetMember, KivClipSetMember},
    ClassMembers{KivValueType::SpriteInstance, KivClipGetMember, KivClipSetMember},
    ClassMembers{KivValueType::ButtonInstance, KivClipGetMember, KivClipSetMember},
    ClassMembers{KivValueType::EditTextInstance, KivTextFieldGetMember, KivTextFieldSetMember},
    ClassMembers{KivValueType::StaticTextInstance, KivClipGetMember, KivClipSetMember},
    ClassMembers{KivValueType::MorphShapeInstance, KivClipGetMember, KivClipSetMember},
    ClassMembers{KivValueType::MovieRoot, KivClipGetMember, KivClipSetMember},
    ClassMembers{KivValueType::WaitingRoot, KivClipGetMember, KivClipSetMember},
};

constexpr std::array<ClassMembers, kValueTypeCount> BuildDispatch()
{
    std::array<ClassMembers, kValueTypeCount> table{};
    for (const ClassMembers& entry : kClassMembers)
        table[static_cast<uint32_t>(entry.type)] = entry;
    return table;
}
constexpr std::array<ClassMembers, kValueTypeCount> kDispatch = BuildDispatch();

/// Members answered by each class since the process started, over every runtime start and stop, for coverage
/// reports.
std::array<uint64_t, kValueTypeCount> memberAnswers{};

const ClassMembers* MembersOf(const KivValue* self)
{
    const auto type = static_cast<uint32_t>(self->getVtblIndex());
    return type < kDispatch.size() ? &kDispatch[type] : nullptr;
}

KivValue* NewText(const QvStringC& text)
{
    KivString* value = KivString::Create(text);
    return value ? value : KivUndefinedValue();
}

KivValue* ErrorToString(KivValue* self, int32_t)
{
    if (!self->Is(KivValueType::Error))
        return KivUndefinedValue();
    return NewText(KivEncodeObjectVariables(self));
}

struct ErrorCache {
    KivNativeCache toString;
};
ErrorCache errorCache;

}  // namespace

int32_t KivMemberTable::Find(const QvStringC& name) const
{
    const uint32_t length = name.GetLength();
    if (length < shortest_ || length > longest_)
        return kNotAMember;
    const std::string_view text = name.View();
    for (const KivMemberName& member : names_) {
        if (member.name == text)
            return member.id;
    }
    return kNotAMember;
}

KivValue* KivCachedNative(KivNativeCache& slot, KivHostFunction function)
{
    if (!slot.value) {
        auto* value = new KivNativeFunction(function);
        if (!value)
            return nullptr;
        value->setGCRoot(1);
        value->AddRef();
        slot.value = value;
        state.filled.push_back(&slot);
    }
    return slot.value;
}

void KivReleaseNativeCaches()
{
    std::vector<KivNativeCache*> filled;
    filled.swap(state.filled);
    for (KivNativeCache* slot : filled) {
        KivNativeFunction* value = slot->value;
        slot->value = nullptr;
        value->setGCRoot(0);
        value->Release();
    }
}

void KivBuiltinsStop()
{
    KivClearListenerLists();
    KivReleaseNativeCaches();
}

KivValue* KivArg(int32_t k)
{
    KivActionInterpreter& interpreter = KivInterpreter();
    if (k < 1 || k > interpreter.NativeArgumentCount())
        return KivUndefinedValue();
    return interpreter.stackAt(static_cast<uint32_t>(k - 1));
}

int32_t KivArgCount()
{
    return KivInterpreter().NativeArgumentCount();
}

int32_t KivTruncate(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    if (value <= kLowest)
        return std::numeric_limits<int32_t>::min();
    if (value >= kHighest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

float KivArgFloat(int32_t k)
{
    return static_cast<float>(KivArg(k)->ToNumber());
}

KivValue* KivBuiltinGetMember(KivValue* self, const QvStringC& name)
{
    const ClassMembers* members = MembersOf(self);
    if (!members || !members->get)
        return nullptr;
    KivValue* answer = members->get(self, name);
    if (answer)
        ++memberAnswers[static_cast<uint32_t>(self->getVtblIndex())];
    return answer;
}

uint64_t KivBuiltinAnswers(KivValueType type)
{
    const auto index = static_cast<uint32_t>(type);
    return index < memberAnswers.size() ? memberAnswers[index] : 0;
}

bool KivHasBuiltinMembers(KivValueType type)
{
    const auto index = static_cast<uint32_t>(type);
    return index < kDispatch.size() && kDispatch[index].get != nullptr;
}

bool KivBuiltinSetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    const ClassMembers* members = MembersOf(self);
    if (!members || !members->set)
        return false;
    return members->set(self, name, value);
}

KivValue* KivGlobalGetMember(KivValue* self, const QvStringC& name)
{
    if (KivGlobalExtensionObject* extensions = KivGlobalExtensions()) {
        if (KivValue* registered = extensions->Lookup(name); registered && registered->getIsDefined())
            return registered;
    }
    KivNativeHash* own = self->GetNativeHash();
    return own ? own->Lookup(name) : nullptr;
}

bool KivGlobalSetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    if (KivGlobalExtensionObject* extensions = KivGlobalExtensions(); extensions && extensions->Lookup(name))
        return true;
    if (KivNativeHash* own = self->GetNativeHash())
        own->Set(name, value);
    return true;
}

KivValue* KivErrorGetMember(KivValue* self, const QvStringC& name)
{
    auto* error = static_cast<KivErrorObject*>(self);
    if (name.Equal("message"))
        return NewText(error->Message());
    if (name.Equal("name"))
        return NewText(error->Name());
    if (name.Equal("toString"))
        return KivCachedNative(errorCache.toString, ErrorToString);
    return nullptr;
}

bool KivErrorSetMember(KivValue* self, const QvStringC& name, KivValue* value)
{
    auto* error = static_cast<KivErrorObject*>(self);
    // A delete of the message or the name leaves it: they are fields of the error, not properties.
    if (!value)
        return name.Equal("message") || name.Equal("name");
    if (name.Equal("message")) {
        error->SetMessage(value->ToString());
        return true;
    }
    if (name.Equal("name")) {
        error->SetName(value->ToString());
        return true;
    }
    return false;
}

}  // namespace kiv
