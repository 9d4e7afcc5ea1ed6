/*
 * Fills a script object's member table from native rows and turns script arguments into C++ values
 * or fresh runtime arrays. The readers fetch an argument by position from the runtime's current
 * call, so they belong inside a native handler. A null argument ends as zero, false, empty text or
 * an empty array.
 */
#include "ui/script/game_script_object.h"

#include <vector>

namespace ui {

void GameScriptObject::RegisterNatives(std::span<const NativeEntry> table)
{
    for (const NativeEntry& row : table) {
        if (!row.name)
            return;
        Set(row.name, kiv::KivExtObject::CreateNewKivFunction(row.handler));
    }
}

int32_t GameScriptObject::GetParamInt(int32_t index)
{
    return ValueToInt(kiv::KivExtObject::GetParam(index));
}

double GameScriptObject::GetParamNumber(int32_t index)
{
    const kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    return value ? value->ToNumber() : 0.0;
}

bool GameScriptObject::GetParamBool(int32_t index)
{
    const kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    return value && value->ToBoolean();
}

std::string GameScriptObject::GetParamText(int32_t index)
{
    return ValueToText(kiv::KivExtObject::GetParam(index));
}

int32_t GameScriptObject::ValueToInt(const kiv::KivValue* value)
{
    return value ? value->ToInteger() : 0;
}

std::string GameScriptObject::ValueToText(const kiv::KivValue* value)
{
    // Numbers and other non-strings give empty text here, whereas TextParam converts whatever
    // value it finds.
    if (!value || !value->isString())
        return {};
    return std::string(value->ToString().View());
}

namespace {

template <typename Convert>
kiv::KivValue* ConvertedList(int32_t index, Convert convert)
{
    kiv::KivValue* source = kiv::KivExtObject::GetParam(index);
    std::vector<kiv::KivValue*> items;
    // A missing or non-array argument counts as length 0, so the loop is skipped and the caller
    // still gets a new array.
    const int32_t length = source && source->isArray() ? kiv::KivArrayGetLength(source) : 0;
    items.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        items.push_back(convert(kiv::KivArrayGetItem(source, i)));
    return kiv::KivNewArray(items);
}

}  // namespace

kiv::KivValue* GameScriptObject::GetParamIntList(int32_t index)
{
    return ConvertedList(index, [](const kiv::KivValue* item) { return MakeInteger(ValueToInt(item)); });
}

kiv::KivValue* GameScriptObject::GetParamTextList(int32_t index)
{
    return ConvertedList(index, [](const kiv::KivValue* item) { return MakeString(ValueToText(item)); });
}

std::string TextParam(int32_t index, size_t limit)
{
    const kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    if (!value || limit == 0)
        return {};
    std::string text(limit, '\0');
    // The string starts at the full limit as a writable buffer, then shrinks to the count
    // ToCString returns. A zero limit has left above, as it offers no room to write.
    text.resize(value->ToCString(text));
    return text;
}

}  // namespace ui
