/*
 * Turns a named toggle into a title, a current index and choice texts, and turns the text that
 * comes back into a stored value. SettingToggleNative hands out the two handlers: OnInit works
 * through ToggleViewOf and OnShutdown through ToggleStoreChoice. A choice returns as its shown
 * text, not as its index, so storing looks the texts up again and compares them.
 */
#include "ui/widgets/menus/setting_toggles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "franchise/data/people_queries.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "match/setup/game_options.h"
#include "tdb/query.h"
#include "ui/script/game_script_object.h"

namespace ui {
namespace {

using namespace tdb::literals;

constexpr size_t kNameLimit = 1024;
constexpr size_t kCompareLimit = 32;
constexpr size_t kUniformTitleLimit = 255;
constexpr size_t kUniformChoiceLimit = 29;
constexpr int32_t kSpecialTeamType = 5;

struct Choice {
    const char* text;
    int32_t value;
};
// Rows are shown in this order, but the value is what gets stored, so moving a row does not change
// what a saved setting means.
constexpr std::array<Choice, 6> kCameraChoices{{
    {"TG06", 13},
    {"TG07", 14},
    {"TG08", 8},
    {"TG09", 1},
    {"TG10", 16},
    {"TG01", 15},
}};
constexpr std::array<Choice, 4> kFieldLineChoices{{
    {"TG18", 2},
    {"TG19", 1},
    {"TG11", 3},
    {"GN02", 0},
}};

/// A toggle whose value is a cached match option, mirrored into a game setting.
struct OptionToggle {
    const char* name;
    const char* title;
    std::span<const Choice> choices;
    int32_t option;
    int32_t setting;
};
const std::array<OptionToggle, 3> kOptionToggles{{
    {"Default Stadium Camera", "TG05", kCameraChoices, 15, 52},
    {"Default Practice Camera", "TG04", kCameraChoices, 16, 187},
    {"Field Lines", "TG17", kFieldLineChoices, 14, 51},
}};

enum class UniformSide { Home, Away };
struct UniformToggle {
    const char* name;
    const char* title;
    UniformSide side;
};
constexpr std::array<UniformToggle, 2> kUniformToggles{{
    {"Default Home Uniform", "TS11", UniformSide::Home},
    {"Default Away Uniform", "VO02", UniformSide::Away},
}};
// The index is itself the stored number, so swapping these two would reverse the meaning of saved
// defaults.
constexpr const char* kUniformChoices[] = {"VO03", "VO04"};

constexpr const char* kSidesToggle = "Offense Defense";
constexpr const char* kSidesChoices[] = {"TS02", "TS03"};

bool Names(std::string_view given, std::string_view listed)
{
    return given.starts_with(listed);
}

// Only the first 32 characters count. Choices that differ only after that would be the same here,
// and the search would take the first.
bool SameText(std::string_view a, std::string_view b)
{
    return a.substr(0, kCompareLimit) == b.substr(0, kCompareLimit);
}

/// The user team's default uniform of that side; none without a user skivor. A special team's defaults read as
/// the home and the away uniform.
std::optional<int32_t> DefaultUniform(UniformSide side)
{
    if (!franchise::FranHasUserSkivor())
        return std::nullopt;
    const franchise::TeamId team = franchise::FranUserTeamId();
    int32_t type = -1;
    int32_t home = 0;
    int32_t away = 0;
    // The outputs are filled in column order and the team is bound last. A failed query gives
    // none, not the zeros set above.
    if (tdb::DbExec("select TTYP into ?, TUHO into ?, TUAW into ? from TEAM where TGID = ?"_q, &type, &home, &away,
                    team) != tdb::DbResult::Ok)
        return std::nullopt;
    if (type == kSpecialTeamType)
        return side == UniformSide::Home ? 0 : 1;
    return side == UniformSide::Home ? home : away;
}

ToggleView OptionView(const OptionToggle& toggle)
{
    ToggleView view{franchise::LookupUiText(toggle.title), 0, {}};
    const int32_t value = match::OptgGet(toggle.option);
    // The index comes from matching the cached value: a camera value of 8 is in the third row, so
    // current becomes 2. A value in no row leaves the first choice, 0.
    for (size_t i = 0; i < toggle.choices.size(); ++i) {
        view.choices.push_back(franchise::LookupUiText(toggle.choices[i].text));
        if (toggle.choices[i].value == value)
            view.current = static_cast<int32_t>(i);
    }
    return view;
}

ToggleView UniformView(const UniformToggle& toggle)
{
    ToggleView view{franchise::LookupUiText(toggle.title, kUniformTitleLimit), 0, {}};
    for (const char* choice : kUniformChoices)
        view.choices.push_back(franchise::LookupUiText(choice, kUniformChoiceLimit));
    const std::optional<int32_t> stored = DefaultUniform(toggle.side);
    // A nonzero number shows as the second choice, so even a stored 7 stays within the two texts.
    // With nothing stored, the sides start as a special team's do.
    if (stored)
        view.current = *stored != 0 ? 1 : 0;
    else
        view.current = toggle.side == UniformSide::Home ? 0 : 1;
    return view;
}

void StoreUniform(UniformSide side, std::string_view text)
{
    if (!franchise::FranHasUserSkivor())
        return;
    const int32_t value = SameText(text, franchise::LookupUiText(kUniformChoices[0])) ? 0 : 1;
    const franchise::TeamId team = franchise::FranUserTeamId();
    // A column name cannot be bound as a parameter, so each side needs its own statement.
    const tdb::DbResult stored = side == UniformSide::Home
                                     ? tdb::DbExec("update TEAM set TUHO = ? where TGID = ?"_q, value, team)
                                     : tdb::DbExec("update TEAM set TUAW = ? where TGID = ?"_q, value, team);
    if (stored != tdb::DbResult::Ok)
        std::fprintf(stderr, "The team's default uniform could not be stored (%d).\n", static_cast<int>(stored));
}

kiv::KivValue* OnInit(kiv::KivValue*, int32_t)
{
    if (!kiv::KivExtObject::GetParam(1))
        return kiv::KivExtObject::GetUndefinedValue();
    const std::optional<ToggleView> view = ToggleViewOf(TextParam(1, kNameLimit));
    if (!view)
        return kiv::KivExtObject::GetUndefinedValue();
    // The array is flat: the title at 0, the current index at 1 and the choices from 2 on. Field
    // Lines gives six items.
    std::vector<kiv::KivValue*> items{kiv::KivNewString(view->title), kiv::KivNewInteger(view->current)};
    for (const std::string& choice : view->choices)
        items.push_back(kiv::KivNewString(choice));
    return kiv::KivNewArray(items);
}

kiv::KivValue* OnShutdown(kiv::KivValue*, int32_t)
{
    if (kiv::KivExtObject::GetParam(1) && kiv::KivExtObject::GetParam(2))
        ToggleStoreChoice(TextParam(1, kNameLimit), TextParam(2, kNameLimit));
    return kiv::KivExtObject::GetUndefinedValue();
}

}  // namespace

std::optional<ToggleView> ToggleViewOf(std::string_view name)
{
    for (const OptionToggle& toggle : kOptionToggles)
        if (Names(name, toggle.name))
            return OptionView(toggle);
    for (const UniformToggle& toggle : kUniformToggles)
        if (Names(name, toggle.name))
            return UniformView(toggle);
    // No stored value stands behind this toggle: it starts at its first choice, and
    // ToggleStoreChoice has no branch that stores it.
    if (Names(name, kSidesToggle)) {
        ToggleView view{franchise::LookupUiText("TG00"), 0, {}};
        for (const char* choice : kSidesChoices)
            view.choices.push_back(franchise::LookupUiText(choice));
        return view;
    }
    return std::nullopt;
}

void ToggleStoreChoice(std::string_view name, std::string_view text)
{
    for (const OptionToggle& toggle : kOptionToggles) {
        if (!Names(name, toggle.name))
            continue;
        // Searches the same looked-up texts that OptionView showed. The second field line choice
        // then stores its value 1, not its position.
        const auto chosen = std::ranges::find_if(toggle.choices, [text](const Choice& choice) {
            return SameText(text, franchise::LookupUiText(choice.text));
        });
        if (chosen == toggle.choices.end())
            return;
        // The cached option is set first, so it holds the new choice even if storing the setting
        // fails, which is only printed. The listed values, 0 to 16, fit the 16-bit cast.
        match::OptgSet(toggle.option, static_cast<uint16_t>(chosen->value));
        const franchise::DbResult stored =
            franchise::SetGameSetting(static_cast<franchise::Setting>(toggle.setting), chosen->value);
        if (stored != franchise::DbResult::Ok)
            std::fprintf(stderr, "A toggle's setting could not be stored (%d).\n", static_cast<int>(stored));
        return;
    }
    for (const UniformToggle& toggle : kUniformToggles) {
        if (Names(name, toggle.name)) {
            StoreUniform(toggle.side, text);
            return;
        }
    }
}

kiv::KivHostFunction SettingToggleNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorToggle)
        return nullptr;
    if (native == "OnInit")
        return OnInit;
    if (native == "OnShutdown")
        return OnShutdown;
    return nullptr;
}

}  // namespace ui
