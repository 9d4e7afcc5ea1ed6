/*
 * Builds the pages of an options screen and answers the script natives that show and change them.
 * The controller's constructor makes the pages and refreshes each toggle once, so the current
 * choices are read before a script can ask for them. The natives find their controller by the
 * widget path in parameter 0; those for a single toggle take it by its position on the selected
 * page and call its virtual methods. Choices are positions in a toggle's list, whereas the stores
 * hold values, and the toggle classes translate between the two.
 */
#include "ui/widgets/menus/toggle_menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <span>

#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/settings/ini_file.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "match/setup/game_options.h"
#include "pending/match.h"
#include "render/device/graphics_settings.h"
#include "tdb/query.h"
#include "ui/script/game_script_object.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {
namespace {

using namespace core::literals;
using namespace tdb::literals;

constexpr size_t kToggleTextLimit = 31;
constexpr size_t kMenuNameLimit = 47;
constexpr size_t kPathLimit = 256;
constexpr int32_t kFirstNumberedUniform = 2;
// The highest team id that still counts as a league team; the bound itself is included.
constexpr franchise::TeamId kLastLeagueTeam = 1008;

std::string Text(const char* id)
{
    return franchise::LookupUiText(id, kToggleTextLimit);
}

// The limit counts bytes, not characters. Text at or below the limit comes back unchanged.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::string Upper(std::string text)
{
    // std::toupper accepts only EOF and the values of an unsigned char, so a char that may be
    // negative has to be converted first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Choosing returns nothing to the script, so a failed write shows up only as this line on stderr.
void ReportStore(const char* what, franchise::DbResult result)
{
    if (result != franchise::DbResult::Ok)
        std::fprintf(stderr, "%s could not be stored (%d).\n", what, static_cast<int>(result));
}

/// A toggle with a fixed list of choices, each with its stored value.
class ListToggle : public MenuToggle {
public:
    // The value is what the store holds and is independent of the choice's position in the list.
    struct Choice {
        std::string text;
        int32_t value;
    };
    ListToggle(std::string name, std::vector<Choice> choices) : name_(std::move(name)), choices_(std::move(choices)) {}

    std::string Name() const override { return name_; }
    int32_t ChoiceCount() const override { return static_cast<int32_t>(choices_.size()); }
    // A position outside the list gives empty text. That also covers a toggle with no choices at
    // all, whose current position is still 0.
    std::string ChoiceText(int32_t choice) const override
    {
        return InRange(choice) ? choices_[static_cast<size_t>(choice)].text : std::string{};
    }
    int32_t Current() const override { return current_; }
    // Takes a position, checks it before it is used as an index, and hands the value found there
    // to Store. Position 2 of the stadium cameras, for example, stores 8.
    void Choose(int32_t choice) override
    {
        if (!InRange(choice))
            return;
        current_ = choice;
        Store(choices_[static_cast<size_t>(choice)].value);
    }

protected:
    // Receives the choice's value, not its position, and runs after the current choice has already
    // moved.
    virtual void Store(int32_t value) = 0;
    /// The choice of the value; none when no choice holds it.
    [[nodiscard]] std::optional<int32_t> ChoiceOf(int32_t value) const
    {
        // The first match wins if two choices hold the same value. With the stadium cameras'
        // values 13, 14, 8, 1, 16, 15, 19, the value 15 gives position 5.
        const auto found = std::ranges::find(choices_, value, &Choice::value);
        if (found == choices_.end())
            return std::nullopt;
        return static_cast<int32_t>(found - choices_.begin());
    }
    [[nodiscard]] bool InRange(int32_t choice) const { return choice >= 0 && choice < ChoiceCount(); }
    // Moves the current choice without storing anything, which is what Refresh needs. The position
    // isn't checked, so callers pass one that they found or know to exist.
    void SetCurrent(int32_t choice) { current_ = choice; }
    std::vector<Choice>& Choices() { return choices_; }

private:
    std::string name_;
    std::vector<Choice> choices_;
    int32_t current_ = 0;
};

/// A camera or the field lines: a cached match option, mirrored into a game setting.
class OptionToggle final : public ListToggle {
public:
    // What Refresh shows when the stored value matches no choice: the second choice, or whatever
    // was current before, which is the first choice on a new toggle.
    enum class Unknown { FirstAfterDefault, KeepPrevious };
    OptionToggle(const char* title, std::vector<Choice> choices, int32_t option, int32_t setting, Unknown unknown,
                 bool offInDrills)
        : ListToggle(Text(title), std::move(choices)), option_(option), setting_(setting), unknown_(unknown),
          offInDrills_(offInDrills)
    {}
    bool Enabled() const override { return !offInDrills_ || !pending::PracticeDrillActive(); }
    // Only the match option is read; the game setting is written by Store but not consulted here.
    // If a practice camera option held 19, which that list lacks, position 1 would be shown. The
    // option itself stays as it was until a choice is made.
    void Refresh() override
    {
        if (const std::optional<int32_t> choice = ChoiceOf(match::OptgGet(option_)))
            SetCurrent(*choice);
        else if (unknown_ == Unknown::FirstAfterDefault)
            SetCurrent(1);
    }

private:
    void Store(int32_t value) override
    {
        // The option store takes 16 bits. The values listed in PresentationMenu run from 0 to 19,
        // so nothing is lost; a new choice has to fit that range too.
        match::OptgSet(option_, static_cast<uint16_t>(value));
        ReportStore("A presentation setting",
                    franchise::SetGameSetting(static_cast<franchise::Setting>(setting_), value));
    }
    int32_t option_;
    int32_t setting_;
    Unknown unknown_;
    bool offInDrills_;
};

enum class UniformSide { Home, Away };

// The team id is asked for only once a user skivor is known to exist.
bool UserHasLeagueTeam()
{
    return franchise::FranHasUserSkivor() && franchise::FranUserTeamId() <= kLastLeagueTeam;
}

// Uniforms 0 and 1 have names of their own and the later ones are numbered from 1, so value 2
// reads as the VO04 text followed by 1, and value 5 as the same text followed by 4.
std::string UniformText(int32_t value)
{
    if (value == 0)
        return Text("VO01");
    if (value == 1)
        return Text("VO02");
    return Cut(franchise::FormatText("%s %d", Text("VO04"), value - 1), kToggleTextLimit);
}

/// A default uniform of the user's team; in a match the match's uniform of that side, which is only shown.
class UniformToggle final : public ListToggle {
public:
    // Uniforms has to be static and take the side as a parameter, because it runs for the base
    // class's constructor, before side_ is set.
    UniformToggle(const char* title, UniformSide side) : ListToggle(Text(title), Uniforms(side)), side_(side) {}
    bool Enabled() const override { return !Shell().IsInGameRunning() && UserHasLeagueTeam(); }
    // A stored uniform that is not among the choices leaves the current position alone, which is 0
    // on a new toggle.
    void Refresh() override
    {
        if (const std::optional<int32_t> choice = ChoiceOf(StoredValue()))
            SetCurrent(*choice);
    }

private:
    static std::vector<Choice> Uniforms(UniformSide side)
    {
        std::vector<Choice> choices;
        // In a match the list holds just the uniform being worn, so position 0 is both the only
        // choice and the current one.
        if (Shell().IsInGameRunning()) {
            const int32_t worn = MatchUniform(side);
            choices.push_back({UniformText(worn), worn});
        } else if (franchise::FranHasUserSkivor()) {
            int32_t number = 0;
            int32_t uniform = 0;
            std::vector<std::pair<int32_t, int32_t>> rows;
            {
                // The rows are gathered first and the scan ends with this block, so it is no
                // longer open when the loop below runs a query for each design.
                tdb::DbScan team("select TUCO into ?, UFID into ? from TUNI where TGID = ?"_q, &number, &uniform,
                                 franchise::FranUserTeamId());
                while (team.Next())
                    rows.emplace_back(number, uniform);
            }
            for (const auto& [teamNumber, design] : rows) {
                // Starts at 0 for every row, so a failed read counts as not light and doesn't
                // inherit the flag of the row before.
                int32_t light = 0;
                // A design that cannot be read is offered for home only, where the light flag does not count.
                if (tdb::DbExec("select ULTF into ? from UNIF where UFID = ?"_q, &light, design) != tdb::DbResult::Ok)
                    std::fprintf(stderr, "Uniform design %d of the user's team could not be read.\n", design);
                // Home offers every uniform of the team, away only those whose design has a light
                // flag other than 0. The choice's value is the team's uniform number, not the
                // design's id.
                if (side == UniformSide::Home || light != 0)
                    choices.push_back({UniformText(teamNumber), teamNumber});
            }
        } else {
            // Without a user skivor there is no team to ask, so both sides offer the first two
            // uniforms.
            choices = {{Text("VO01"), 0}, {Text("VO02"), 1}};
        }
        return choices;
    }
    static int32_t MatchUniform(UniformSide side)
    {
        int32_t home = 0;
        int32_t away = 1;
        // Without the game's row the sides wear their first two uniforms, as a new game gives them.
        if (tdb::DbExec("select GHUN into ?, GAUN into ? from GINF"_q, &home, &away) != tdb::DbResult::Ok) {
            std::fprintf(stderr, "The match's uniforms could not be read.\n");
            // Both are set again because the failed query was given their addresses; the fallback
            // then doesn't depend on what it left in them.
            home = 0;
            away = 1;
        }
        return side == UniformSide::Home ? home : away;
    }
    // The source follows the same order as the list in Uniforms: the match's row while a match
    // runs, otherwise the user team's row. Without a user skivor, or when the row can't be read,
    // home falls back to 0 and away to 1.
    int32_t StoredValue() const
    {
        if (Shell().IsInGameRunning())
            return MatchUniform(side_);
        const int32_t fallback = side_ == UniformSide::Home ? 0 : 1;
        if (!franchise::FranHasUserSkivor())
            return fallback;
        int32_t home = 0;
        int32_t away = 1;
        if (tdb::DbExec("select TUHO into ?, TUAW into ? from TEAM where TGID = ?"_q, &home, &away,
                        franchise::FranUserTeamId()) != tdb::DbResult::Ok)
            return fallback;
        return side_ == UniformSide::Home ? home : away;
    }
    void Store(int32_t value) override
    {
        const franchise::TeamId team = franchise::FranUserTeamId();
        // Home and away are separate columns, so each toggle writes its own and leaves the other
        // side's default untouched.
        ReportStore("The team's default uniform",
                    side_ == UniformSide::Home ? tdb::DbExec("update TEAM set TUHO = ? where TGID = ?"_q, value, team)
                                               : tdb::DbExec("update TEAM set TUAW = ? where TGID = ?"_q, value, team));
    }
    UniformSide side_;
};

/// The screen resolution: the display modes that the adapter offers.
class ResolutionToggle final : public MenuToggle {
public:
    std::string Name() const override { return Text("VO09"); }
    int32_t ChoiceCount() const override { return render::DisplayModeCount(); }
    std::string ChoiceText(int32_t choice) const override { return render::DisplayModeText(choice); }
    int32_t Current() const override { return current_; }
    bool Enabled() const override { return true; }
    // Yields a position in the list of offered modes, the same numbering that Choose and
    // ChoiceText use.
    void Refresh() override { current_ = render::SavedDisplayModePosition(); }
    void Choose(int32_t choice) override
    {
        if (choice < 0 || choice >= ChoiceCount())
            return;
        current_ = choice;
        // The shell wants the mode's own index, so the position in the offered list is translated
        // first. The two numberings must not be mixed.
        if (!Shell().SetDisplayModeByIndex(render::DisplayModeIndex(choice)))
            std::fprintf(stderr, "The screen resolution could not be applied.\n");
    }

private:
    int32_t current_ = 0;
};

/// The toggle names that the detail options show in place of their catalogue labels.
struct DetailName {
    core::FourCc code;
    const char* text;
};
// Searched by code before the catalogue label is used. An option without an entry here shows its
// label in capitals, cut to the toggle limit.
constexpr std::array<DetailName, 7> kDetailNames{{
    {"OVTC"_cc, "VO08"},
    {"OVTD"_cc, "VO06"},
    {"OIGE"_cc, "VO13"},
    {"OHLM"_cc, "VO12"},
    {"OPLR"_cc, "VO11"},
    {"OVTR"_cc, "VO07"},
    {"OVVS"_cc, "VO05"},
}};

/// A detail option of the settings store, as its catalogue row describes it.
class DetailToggle final : public MenuToggle {
public:
    /// An option that the catalogue does not describe has no choices, and nothing to read or store.
    explicit DetailToggle(core::FourCc code) : code_(code)
    {
        // The outcome is kept because the other methods depend on it: without a description the
        // option's table and its value mapping mean nothing.
        described_ = franchise::OptionDescriptorRead(code, option_) == franchise::DbResult::Ok;
        // Resets whatever the failed read may have filled in, so that Name and ChoiceText work on
        // an empty descriptor.
        if (!described_)
            option_ = {};
    }
    std::string Name() const override
    {
        const auto* named = std::ranges::find(kDetailNames, code_, &DetailName::code);
        return named != kDetailNames.end() ? Text(named->text) : Cut(Upper(option_.label), kToggleTextLimit);
    }
    int32_t ChoiceCount() const override { return described_ ? option_.choiceCount : 0; }
    std::string ChoiceText(int32_t choice) const override
    {
        return Cut(franchise::OptionValueText(option_, choice), kToggleTextLimit);
    }
    int32_t Current() const override { return current_; }
    bool Enabled() const override { return true; }
    void Refresh() override
    {
        if (!described_)
            return;
        const int32_t value = franchise::SettingsReadInt(option_.table, code_);
        // A stored value that fits no choice is shown as the first one. It is not rewritten until
        // the user chooses.
        current_ = franchise::OptionChoiceFromValue(option_, value).value_or(0);
    }
    void Choose(int32_t choice) override
    {
        // The catalogue's mapping also serves as the range check: a position without a value gives
        // nullopt, and then neither the current choice nor the store changes.
        const std::optional<int32_t> value =
            described_ ? franchise::OptionValueFromChoice(option_, choice) : std::nullopt;
        if (!value)
            return;
        current_ = choice;
        ReportStore("A detail setting", franchise::SettingsWriteInt(option_.table, code_, *value));
    }

private:
    core::FourCc code_;
    franchise::OptionDescriptor option_;
    bool described_ = false;
    int32_t current_ = 0;
};

// The order of the calls is the order on screen and also the numbering by which scripts address
// the toggles: 0 and 1 are the cameras, 2 the field lines, 3 and 4 the home and away uniforms. A
// toggle inserted in between shifts those after it.
ToggleMenuPage PresentationMenu()
{
    using Choice = ListToggle::Choice;
    using Unknown = OptionToggle::Unknown;
    const std::vector<Choice> stadium{{Text("TG06"), 13}, {Text("TG07"), 14}, {Text("TG08"), 8}, {Text("TG09"), 1},
                                      {Text("TG10"), 16}, {Text("TG01"), 15}, {Text("TG27"), 19}};
    // The same first five cameras as in the stadium list, without the values 15 and 19.
    const std::vector<Choice> practice{
        {Text("TG06"), 13}, {Text("TG07"), 14}, {Text("TG08"), 8}, {Text("TG09"), 1}, {Text("TG10"), 16}};
    // The positions don't follow the values here: value 0 is the last choice, at position 3, and
    // value 2 is the first.
    const std::vector<Choice> lines{{Text("TG18"), 2}, {Text("TG19"), 1}, {Text("TG11"), 3}, {Text("TG16"), 0}};
    ToggleMenuPage menu{franchise::LookupUiText("VO10", kMenuNameLimit), {}};
    menu.toggles.push_back(std::make_unique<OptionToggle>("TG05", stadium, 15, 52, Unknown::FirstAfterDefault, false));
    menu.toggles.push_back(
        std::make_unique<OptionToggle>("TG04", practice, 16, 187, Unknown::FirstAfterDefault, false));
    menu.toggles.push_back(std::make_unique<OptionToggle>("TG17", lines, 14, 51, Unknown::KeepPrevious, true));
    menu.toggles.push_back(std::make_unique<UniformToggle>("VO01", UniformSide::Home));
    menu.toggles.push_back(std::make_unique<UniformToggle>("VO02", UniformSide::Away));
    return menu;
}

// The resolution is toggle 0 and the detail options follow from 1 in the order of the codes below.
ToggleMenuPage DetailMenu()
{
    ToggleMenuPage menu{Cut(Upper("Detail Settings"), kMenuNameLimit), {}};
    menu.toggles.push_back(std::make_unique<ResolutionToggle>());
    for (const core::FourCc code : {"OLGT"_cc, "OIGE"_cc, "OPLR"_cc, "OHLM"_cc, "OFDE"_cc, "OSTD"_cc, "OSDE"_cc})
        menu.toggles.push_back(std::make_unique<DetailToggle>(code));
    return menu;
}

// Null when the path leads to no widget instance or to a controller of another type, since
// dynamic_cast gives null for both. Each native handles that case itself.
ToggleMenuController* CallingMenu()
{
    return dynamic_cast<ToggleMenuController*>(
        WidgetInstanceController(WidgetClass::SkivorToggleMenu, TextParam(0, kPathLimit)));
}

int32_t IntParam(int32_t index)
{
    return GameScriptObject::GetParamInt(index);
}

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* ToggleCount(kiv::KivValue*, int32_t)
{
    const ToggleMenuController* menu = CallingMenu();
    return kiv::KivNewInteger(menu ? menu->ToggleCount() : 0);
}

// Parameter 1 is the toggle's position. The script receives an array in fixed order: name, number
// of choices, current position, and whether the toggle is enabled. An unknown menu or toggle gives
// undefined instead of an array.
kiv::KivValue* ToggleInfo(kiv::KivValue*, int32_t)
{
    const ToggleMenuController* menu = CallingMenu();
    const MenuToggle* toggle = menu ? menu->Toggle(IntParam(1)) : nullptr;
    if (!toggle)
        return Undefined();
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewString(Cut(toggle->Name(), kToggleTextLimit)), kiv::KivNewInteger(toggle->ChoiceCount()),
        kiv::KivNewInteger(toggle->Current()), kiv::KivNewBoolean(toggle->Enabled())});
}

// Parameter 1 is the toggle and parameter 2 the choice. A missing menu or toggle gives an empty
// string, so the script gets a string in every case.
kiv::KivValue* OptionText(kiv::KivValue*, int32_t)
{
    const ToggleMenuController* menu = CallingMenu();
    const MenuToggle* toggle = menu ? menu->Toggle(IntParam(1)) : nullptr;
    return kiv::KivNewString(toggle ? Cut(toggle->ChoiceText(IntParam(2)), kToggleTextLimit) : std::string{});
}

kiv::KivValue* SetOption(kiv::KivValue*, int32_t)
{
    // A pointer to const is enough even though the toggle is changed: the toggles are held by
    // unique_ptr, which doesn't pass constness on to what it points at.
    const ToggleMenuController* menu = CallingMenu();
    if (MenuToggle* toggle = menu ? menu->Toggle(IntParam(1)) : nullptr)
        toggle->Choose(IntParam(2));
    return Undefined();
}

kiv::KivValue* MenuCount(kiv::KivValue*, int32_t)
{
    const ToggleMenuController* menu = CallingMenu();
    return kiv::KivNewInteger(menu ? menu->MenuCount() : 0);
}

kiv::KivValue* MenuName(kiv::KivValue*, int32_t)
{
    const ToggleMenuController* menu = CallingMenu();
    return kiv::KivNewString(menu ? menu->MenuName(IntParam(1)) : std::string{});
}

kiv::KivValue* SelectMenu(kiv::KivValue*, int32_t)
{
    if (ToggleMenuController* menu = CallingMenu())
        menu->SelectMenu(IntParam(1));
    return Undefined();
}

struct OwnNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Names are matched exactly, including case, so they have to agree with the names the scripts
// call.
constexpr OwnNative kNatives[] = {
    {"RetrieveToggleCount", ToggleCount}, {"RetrieveToggleInfo", ToggleInfo}, {"RetrieveOptionText", OptionText},
    {"SetToggleOption", SetOption},       {"RetrieveMenuCount", MenuCount},   {"RetrieveMenuName", MenuName},
    {"SetSelectedMenu", SelectMenu},
};

}  // namespace

// Whether a match is running is asked here and decides how many pages exist: one during a match,
// two otherwise. The pages are not rebuilt afterwards, so the screen keeps this shape for the
// controller's life.
ToggleMenuController::ToggleMenuController(std::string path)
    : WidgetController(ControllerKind::VideoOptionsToggle, std::move(path))
{
    menus_.push_back(PresentationMenu());
    if (!Shell().IsInGameRunning())
        menus_.push_back(DetailMenu());
    // The toggles are constructed with position 0 as current. This pass replaces that with the
    // stored choice, and it is the only place in this code where Refresh is called.
    for (ToggleMenuPage& menu : menus_)
        for (const std::unique_ptr<MenuToggle>& toggle : menu.toggles)
            toggle->Refresh();
}

ToggleMenuController::~ToggleMenuController()
{
    // What the detail menu changed of the textures takes effect as the screen goes.
    if (!render::ReadTextureOptions())
        std::fprintf(stderr, "The texture options could not be applied.\n");
}

std::string ToggleMenuController::MenuName(int32_t menu) const
{
    if (menu < 0 || menu >= MenuCount())
        return {};
    return Cut(menus_[static_cast<size_t>(menu)].name, kMenuNameLimit);
}

// SelectMenu accepts any number, so the selected page is checked here as well as the toggle's
// position. The controller keeps ownership of the toggle, and the pointer is valid only as long as
// the controller lives.
MenuToggle* ToggleMenuController::Toggle(int32_t toggle) const
{
    if (selected_ < 0 || selected_ >= MenuCount())
        return nullptr;
    const ToggleMenuPage& menu = menus_[static_cast<size_t>(selected_)];
    if (toggle < 0 || static_cast<size_t>(toggle) >= menu.toggles.size())
        return nullptr;
    return menu.toggles[static_cast<size_t>(toggle)].get();
}

// Selecting a page that doesn't exist, such as 1 during a match, gives 0 toggles until a valid
// page is selected.
int32_t ToggleMenuController::ToggleCount() const
{
    if (selected_ < 0 || selected_ >= MenuCount())
        return 0;
    return static_cast<int32_t>(menus_[static_cast<size_t>(selected_)].toggles.size());
}

kiv::KivHostFunction ToggleMenuNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorToggleMenu)
        return nullptr;
    for (const OwnNative& own : kNatives)
        if (own.native == native)
            return own.handler;
    return nullptr;
}

}  // namespace ui
