/*
 * Backs the script object "Msg" with one static channel record that its three natives share. A
 * script's start stores the request id, send collects the typed arguments and hands them to the
 * game's hook, and end turns the results into script values and empties them. The hook answers
 * inside the send call, so the results wait in the channel until the script asks for them.
 * CreateMsgChannel and DestroyMsgChannel bracket the life of the object, and the argument list
 * class used on both sides is defined here too.
 */
#include "ui/script/msg_channel.h"

#include <vector>

#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "ui/movie/text_layout.h"
#include "ui/script/script_params.h"

namespace ui {

namespace {

enum class MsgState : uint8_t { Idle = 0, Started = 1, Sent = 2 };
constexpr size_t kTextLimit = 256;

class MsgObject;

struct MsgChannel {
    MsgObject* object = nullptr;
    GameCallHook hook = nullptr;
    uint32_t requestId = 0;
    MsgState state = MsgState::Idle;
    GameCallArgs arguments;
    GameCallArgs results;
};
MsgChannel channel;

std::string TextOf(kiv::KivValue* value)
{
    // Zeroed at the start, so the returned text is empty if nothing gets written into it.
    std::array<char, kTextLimit> text{};
    value->ToCString(text);
    return text.data();
}

// Gives a result as a script value. Text goes from Latin-1 to UTF-8, the reverse of what
// NativeSend does, and an index past the results has type None and so reads as undefined.
kiv::KivValue* ResultValue(size_t index)
{
    switch (channel.results.TypeAt(index)) {
    case GameCallType::Text:
    case GameCallType::OwnedText:
        return kiv::KivNewString(Latin1ToUtf8Copy(channel.results.TextAt(index)));
    case GameCallType::Integer:
        return kiv::KivNewInteger(channel.results.IntegerAt(index));
    case GameCallType::Float:
        return kiv::KivNewFloat(channel.results.FloatAt(index));
    case GameCallType::Boolean:
        return kiv::KivNewBoolean(channel.results.BooleanAt(index));
    case GameCallType::None:
        break;
    }
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* NativeStart(kiv::KivValue*, int32_t)
{
    int32_t high = 0;
    int32_t low = 0;
    (void)IntegerParam(0, high);  // a missing half of the request id is 0
    (void)IntegerParam(1, low);
    // The two numbers are the halves of one 32-bit id: 2 and 5 give 0x00020005. Without the mask a
    // negative low half would overwrite the high one; -1 counts as 0xFFFF.
    channel.requestId = (static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF);
    channel.state = MsgState::Started;
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* NativeSend(kiv::KivValue*, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        kiv::KivValue* value = kiv::KivExtObject::GetParam(i);
        if (!value)
            break;
        switch (value->getVtblIndex()) {
        case kiv::KivValueType::Integer:
            channel.arguments.AddInteger(value->ToInteger());
            break;
        case kiv::KivValueType::Boolean:
            channel.arguments.AddBoolean(value->ToBoolean());
            break;
        case kiv::KivValueType::Float: {
            const auto number = static_cast<float>(value->ToNumber());
            // A zero goes over as an integer, negative zero and numbers too small for a float
            // included, so the hook must expect type Integer where a script sent 0.0.
            if (number == 0)
                channel.arguments.AddInteger(0);
            else
                channel.arguments.AddFloat(number);
            break;
        }
        default:
            channel.arguments.AddText(Utf8ToLatin1(TextOf(value)));
        }
    }
    if (channel.hook)
        channel.hook(channel.requestId, channel.arguments, channel.results);
    // The arguments go at once, so a second send starts from an empty list; the results stay for
    // NativeEnd.
    channel.arguments.Clear();
    channel.state = MsgState::Sent;
    return kiv::KivExtObject::GetUndefinedValue();
}

// The count of names decides the answer's form. One name returns the first result itself, without
// reading the name; several return an object, so that end("a", "b") gives a the first result and b
// the second. With no names, or no object, the answer is undefined.
kiv::KivValue* NativeEnd(kiv::KivValue*, int32_t count)
{
    kiv::KivValue* answer = kiv::KivExtObject::GetUndefinedValue();
    if (count == 1) {
        answer = ResultValue(0);
    } else if (count > 1) {
        kiv::KivObject* object = kiv::KivExtObject::CreateNewKivObject();
        for (int32_t i = 0; i < count && object; ++i) {
            if (kiv::KivValue* name = kiv::KivExtObject::GetParam(i))
                (void)kiv::KivExtObject::SetVariable(object, kiv::QvStringC(TextOf(name).c_str()),
                                                     ResultValue(static_cast<size_t>(i)));
        }
        if (object)
            answer = object;
    }
    // Cleared only after the answer has been built from them; otherwise the next request's results
    // would be added behind these.
    channel.results.Clear();
    channel.state = MsgState::Idle;
    return answer;
}

class MsgObject final : public kiv::KivExtensionObject {
public:
    kiv::QvStringC ClassName() const override { return "Msg"; }
    void RegisterNatives() override
    {
        static constexpr std::pair<const char*, kiv::KivHostFunction> kNatives[] = {
            {"start", NativeStart},
            {"send", NativeSend},
            {"end", NativeEnd},
        };
        for (const auto& [name, handler] : kNatives)
            Set(name, kiv::KivExtObject::CreateNewKivFunction(handler));
    }
};

}  // namespace

void GameCallArgs::AddInteger(int32_t value)
{
    if (count_ < kCapacity)
        values_[count_++] = value;
}

void GameCallArgs::AddFloat(float value)
{
    if (count_ < kCapacity)
        values_[count_++] = value;
}

void GameCallArgs::AddBoolean(bool value)
{
    if (count_ < kCapacity)
        values_[count_++] = value;
}

void GameCallArgs::AddText(std::string text)
{
    if (count_ < kCapacity)
        values_[count_++] = std::move(text);
}

GameCallType GameCallArgs::TypeAt(size_t index) const
{
    if (index >= count_)
        return GameCallType::None;
    // The cases are positions in the Value variant, so its alternatives must keep their order. An
    // empty value has position 0, which in GameCallType means Text, so the position cannot simply
    // be cast.
    switch (values_[index].index()) {
    case 1:
        return GameCallType::Integer;
    case 2:
        return GameCallType::Float;
    case 3:
        return GameCallType::Boolean;
    case 4:
        return GameCallType::OwnedText;
    default:
        return GameCallType::None;
    }
}

int32_t GameCallArgs::IntegerAt(size_t index) const
{
    // The getters do not convert: asking for another type than the one held gives zero, false or
    // an empty string, just as an index past the count does.
    const auto* value = index < count_ ? std::get_if<int32_t>(&values_[index]) : nullptr;
    return value ? *value : 0;
}

float GameCallArgs::FloatAt(size_t index) const
{
    const auto* value = index < count_ ? std::get_if<float>(&values_[index]) : nullptr;
    return value ? *value : 0;
}

bool GameCallArgs::BooleanAt(size_t index) const
{
    const auto* value = index < count_ ? std::get_if<bool>(&values_[index]) : nullptr;
    return value && *value;
}

std::string GameCallArgs::TextAt(size_t index) const
{
    const auto* value = index < count_ ? std::get_if<std::string>(&values_[index]) : nullptr;
    return value ? *value : std::string();
}

void GameCallArgs::Clear()
{
    values_.fill({});
    count_ = 0;
}

void CreateMsgChannel(GameCallHook hook)
{
    // Taken on each call, so calling again replaces the hook and keeps the registered object.
    channel.hook = hook;
    if (channel.object)
        return;
    channel.object = new MsgObject();
    // The channel's own reference, given back by the Release in DestroyMsgChannel.
    channel.object->AddRef();
    kiv::KivExtObjectRegister(channel.object);
}

void DestroyMsgChannel()
{
    if (channel.object) {
        kiv::KivExtObjectUnregister(channel.object);
        channel.object->Release();
    }
    channel = MsgChannel{};
}

}  // namespace ui
