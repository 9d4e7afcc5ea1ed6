/*
 * Gives the interface's scripts an object named "Options" whose functions label, show and step a
 * setting chosen by its four-character code. Each call parses the code, then reads the option's
 * descriptor afresh, so no option data is kept between calls. Stepping works on choice positions,
 * not stored values: the stored value is turned into a position, moved, and turned back before it
 * is written. The only shared state is the registered script object, which lasts from start to
 * stop.
 */
#include "shell/flow/options_screen.h"

#include "franchise/data/settings/ini_file.h"
#include "franchise/data/settings/settings.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "ui/script/script_params.h"

#include <algorithm>
#include <utility>

namespace shell {
namespace {

struct OptionsScripts {
    kiv::KivExtensionObject* object = nullptr;
};
OptionsScripts scripts;

std::optional<franchise::OptionDescriptor> Describe(core::FourCc column)
{
    franchise::OptionDescriptor option;
    if (franchise::OptionDescriptorRead(column, option) != tdb::DbResult::Ok)
        return std::nullopt;
    return option;
}

/// The number of choices an option offers: a range counts every number in it.
int32_t ChoiceCount(const franchise::OptionDescriptor& option)
{
    int32_t count = 0;
    // Positions are tried from 0 until one is refused, so the cost grows with the size of a range.
    while (franchise::OptionValueFromChoice(option, count))
        ++count;
    return count;
}

/// The script's first argument as an option code: a text of four characters.
std::optional<core::FourCc> ColumnParam()
{
    kiv::KivValue* value = kiv::KivExtObject::GetParam(0);
    if (value == nullptr || !value->isString())
        return std::nullopt;
    return core::ParseFourCc(value->ToString().View());
}

kiv::KivValue* Text(const std::optional<std::string>& text)
{
    // A missing text becomes the script's undefined value, while an empty text stays a string, so
    // a script can tell the two apart.
    return text ? kiv::KivNewString(*text) : kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* NativeLabel(kiv::KivValue*, int32_t)
{
    const std::optional<core::FourCc> column = ColumnParam();
    return Text(column ? OptionLabel(*column) : std::nullopt);
}

kiv::KivValue* NativeValue(kiv::KivValue*, int32_t)
{
    const std::optional<core::FourCc> column = ColumnParam();
    return Text(column ? OptionShownValue(*column) : std::nullopt);
}

kiv::KivValue* NativeStep(kiv::KivValue*, int32_t)
{
    const std::optional<core::FourCc> column = ColumnParam();
    int32_t step = 0;
    if (!column || !ui::IntegerParam(1, step))
        return kiv::KivNewBoolean(false);
    return kiv::KivNewBoolean(OptionStep(*column, step));
}

class OptionsObject final : public kiv::KivExtensionObject {
public:
    kiv::QvStringC ClassName() const override { return "Options"; }
    void RegisterNatives() override
    {
        static constexpr std::pair<const char*, kiv::KivHostFunction> kNatives[] = {
            {"Label", NativeLabel},
            {"Value", NativeValue},
            {"Step", NativeStep},
        };
        for (const auto& [name, handler] : kNatives)
            Set(name, kiv::KivExtObject::CreateNewKivFunction(handler));
    }
};

}  // namespace

std::optional<std::string> OptionLabel(core::FourCc column)
{
    const std::optional<franchise::OptionDescriptor> option = Describe(column);
    if (!option)
        return std::nullopt;
    // A label such as "Detail [0-3]" is cut to "Detail " and then loses its trailing space; with
    // no bracket, find gives npos and the whole label is kept.
    std::string label = option->label.substr(0, option->label.find('['));
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    return label;
}

std::optional<std::string> OptionShownValue(core::FourCc column)
{
    const std::optional<franchise::OptionDescriptor> option = Describe(column);
    if (!option)
        return std::nullopt;
    if (option->kind == franchise::OptionKind::Text) {
        std::string text;
        if (franchise::SettingsReadText(option->table, column, text) != tdb::DbResult::Ok)
            return std::nullopt;
        return text;
    }
    const std::optional<int32_t> choice =
        franchise::OptionChoiceFromValue(*option, franchise::SettingsReadInt(option->table, column));
    // A stored value that matches no choice shows as empty text, not as a missing option.
    return choice ? franchise::OptionValueText(*option, *choice) : std::string();
}

bool OptionStep(core::FourCc column, int32_t step)
{
    const std::optional<franchise::OptionDescriptor> option = Describe(column);
    if (!option || option->kind == franchise::OptionKind::Text)
        return false;
    const int32_t count = ChoiceCount(*option);
    // An empty choice list must stop here, since the clamp below needs an upper bound of at least
    // 0 and the remainder a non-zero divisor.
    if (count == 0)
        return false;
    // A stored value the option does not allow starts again from its first choice.
    const int32_t current =
        franchise::OptionChoiceFromValue(*option, franchise::SettingsReadInt(option->table, column)).value_or(0);
    // A range stops at its ends: with 5 choices, position 4 stepped by 3 gives 7 and is held at 4.
    // Other kinds wrap: with 3 choices, position 0 stepped by -1 leaves remainder -1, and adding
    // the count before the second remainder makes it 2.
    int32_t next = current + step;
    if (option->kind == franchise::OptionKind::Range)
        next = std::clamp(next, 0, count - 1);
    else
        next = (next % count + count) % count;
    const std::optional<int32_t> value = franchise::OptionValueFromChoice(*option, next);
    // True means the write succeeded, not that the value moved: a range already at its end writes
    // the same value again.
    return value && franchise::SettingsWriteInt(option->table, column, *value) == tdb::DbResult::Ok;
}

void OptionsScriptsStart()
{
    if (scripts.object != nullptr)
        return;
    scripts.object = new OptionsObject();
    // This reference is the one OptionsScriptsStop releases, so the stored pointer stays usable
    // until then.
    scripts.object->AddRef();
    kiv::KivExtObjectRegister(scripts.object);
}

void OptionsScriptsStop()
{
    if (scripts.object == nullptr)
        return;
    // Unregistering comes before the release, while the reference held here still keeps the object
    // alive.
    kiv::KivExtObjectUnregister(scripts.object);
    scripts.object->Release();
    scripts.object = nullptr;
}

}  // namespace shell
