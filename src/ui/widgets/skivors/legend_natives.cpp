/*
 * Answers the script of the hall's status panel: the shown legend's name and years, and the text,
 * meter and action of its buttons. A native turns the place that script passes into a button code
 * through kHofPanelButtons, and the code picks a row of kButtons, from which the Hof functions
 * work. The legend is asked of the hall or the corridor on each call, so nothing is cached here.
 * Choosing a button acts on the hall alone.
 */
#include "ui/widgets/skivors/legend_natives.h"

#include <algorithm>
#include <vector>

#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/ui_text.h"
#include "office/rooms/environment.h"
#include "office/tours/corridor_tour.h"
#include "office/tours/hall_tour.h"
#include "ui/script/game_script_object.h"

namespace ui {

namespace {

using franchise::RankColumn;

constexpr size_t kFirstNameLimit = 11;
constexpr size_t kLastNameLimit = 14;
constexpr size_t kButtonTextLimit = 32;

// None marks a code that has a text but opens nothing.
enum class ButtonAction : uint8_t { None, Page, Biography, SeasonStats };

/// A status panel button: its text, the ranking component its meter shows and what choosing it does.
struct ButtonRow {
    std::string_view text;
    std::optional<RankColumn> meter;
    ButtonAction action;
};
// The row number is the button code, so moving a row changes what kHofPanelButtons and the images
// sent to script mean. A row with the Page action must have a meter, because HofSelectButton reads
// it without a test.
constexpr std::array<ButtonRow, 9> kButtons{{
    {"HL01", RankColumn::Titles, ButtonAction::Page},
    {"HL02", RankColumn::Playoffs, ButtonAction::Page},
    {"HL03", RankColumn::RegularSeason, ButtonAction::Page},
    {"HL04", std::nullopt, ButtonAction::None},
    {"HL05", std::nullopt, ButtonAction::None},
    {"HL06", RankColumn::Lineage, ButtonAction::Page},
    {"HL07", RankColumn::Total, ButtonAction::Page},
    {"BO00", std::nullopt, ButtonAction::Biography},
    {"", std::nullopt, ButtonAction::SeasonStats},
}};
constexpr std::string_view kSeasonStatsText = "SEASON STATS";

// Null for a negative code or one past the table, so 0 to 8 are the codes that have a row.
const ButtonRow* ButtonOf(int32_t code)
{
    if (code < 0 || code >= static_cast<int32_t>(kButtons.size()))
        return nullptr;
    return &kButtons[static_cast<size_t>(code)];
}

/// The legend the panel shows: the hall's choice while the hall is up, else the corridor's.
franchise::SkivorId ShownSkivor()
{
    // The hall is asked first, so its choice wins should both places be active.
    if (office::HallActive())
        return office::HallSelectedSkivor();
    return office::CorridorSelectedSkivor();
}

/// The button code at a place of the panel; nothing without the argument or past the panel.
std::optional<int32_t> ButtonAt(int32_t count)
{
    // Tested before parameter 0 is read, since a call without arguments has none.
    if (count < 1)
        return std::nullopt;
    const int32_t index = GameScriptObject::GetParamInt(0);
    if (index < 0 || index >= static_cast<int32_t>(kHofPanelButtons.size()))
        return std::nullopt;
    // Place and code differ: place 3 gives code 5, the lineage page, and place 4 gives code 7, the
    // biography.
    return kHofPanelButtons[static_cast<size_t>(index)];
}

kiv::KivValue* NativeName(kiv::KivValue*, int32_t)
{
    return GameScriptObject::MakeString(HofSkivorName(ShownSkivor()));
}

kiv::KivValue* NativeYears(kiv::KivValue*, int32_t)
{
    const std::array<int32_t, 2> years = HofCareerYears(ShownSkivor());
    return kiv::KivNewArray(
        std::vector<kiv::KivValue*>{GameScriptObject::MakeInteger(years[0]), GameScriptObject::MakeInteger(years[1])});
}

kiv::KivValue* NativeButtonCount(kiv::KivValue*, int32_t)
{
    return GameScriptObject::MakeInteger(static_cast<int32_t>(kHofPanelButtons.size()));
}

kiv::KivValue* NativeButtonImage(kiv::KivValue*, int32_t count)
{
    const std::optional<int32_t> code = ButtonAt(count);
    // The image number is the button code itself, not the place on the panel.
    return code ? GameScriptObject::MakeInteger(*code) : GameScriptObject::Undefined();
}

kiv::KivValue* NativeButtonText(kiv::KivValue*, int32_t count)
{
    const std::optional<int32_t> code = ButtonAt(count);
    // Two steps can fail, the place and the code's row, and both end as undefined for script.
    const std::optional<std::string> text = code ? HofButtonText(*code) : std::nullopt;
    return text ? GameScriptObject::MakeString(*text) : GameScriptObject::Undefined();
}

kiv::KivValue* NativeButtonMeter(kiv::KivValue*, int32_t count)
{
    const std::optional<int32_t> code = ButtonAt(count);
    return code ? GameScriptObject::MakeInteger(HofButtonMeter(*code, ShownSkivor())) : GameScriptObject::Undefined();
}

kiv::KivValue* NativeSelectButton(kiv::KivValue*, int32_t count)
{
    const std::optional<int32_t> code = ButtonAt(count);
    // False means a bad place only. For a good one the answer is true whether or not the hall
    // opened a page.
    if (!code)
        return GameScriptObject::MakeBoolean(false);
    (void)HofSelectButton(*code);
    return GameScriptObject::MakeBoolean(true);
}

struct LegendNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr LegendNative kNatives[] = {
    {WidgetClass::SkivorHOFStatusPanel, "RetrieveSkivorName", NativeName},
    {WidgetClass::SkivorHOFStatusPanel, "RetrieveSkivorCareerYears", NativeYears},
    {WidgetClass::SkivorHOFStatusPanel, "RetrieveButtonCount", NativeButtonCount},
    {WidgetClass::SkivorHOFStatusPanel, "RetrieveButtonImage", NativeButtonImage},
    {WidgetClass::SkivorHOFStatusPanel, "RetrieveButtonText", NativeButtonText},
    {WidgetClass::SkivorHOFStatusPanel, "RetrieveButtonMeterLevel", NativeButtonMeter},
    {WidgetClass::SkivorHOFStatusPanel, "SelectButton", NativeSelectButton},
};

}  // namespace

std::string HofSkivorName(franchise::SkivorId skivor)
{
    // An empty case has no skivor; the hall and the corridor answer the id that names nobody for it.
    if (skivor == franchise::kNoSkivor)
        return " ";
    // The parts are cut before they are joined, so a long first name cannot push out the last
    // name; the longest result has 11 + 1 + 14 = 26 characters.
    const franchise::SkvrRow row;
    const std::string first = row.FirstName(skivor).substr(0, kFirstNameLimit);
    const std::string last = row.LastName(skivor).substr(0, kLastNameLimit);
    return first + " " + last;
}

std::array<int32_t, 2> HofCareerYears(franchise::SkivorId skivor)
{
    return {franchise::FranCareerFirstYear(skivor), franchise::FranCareerLastYear(skivor)};
}

std::optional<std::string> HofButtonText(int32_t code)
{
    const ButtonRow* button = ButtonOf(code);
    if (button == nullptr)
        return std::nullopt;
    // Tested before the lookup because this row takes its words from kSeasonStatsText and has no
    // text id to look up.
    if (button->action == ButtonAction::SeasonStats)
        return std::string(kSeasonStatsText);
    return franchise::LookupUiText(button->text, kButtonTextLimit);
}

int32_t HofButtonMeter(int32_t code, franchise::SkivorId skivor)
{
    const ButtonRow* button = ButtonOf(code);
    if (button == nullptr || !button->meter)
        return 0;
    const int32_t most = franchise::FranSkivorRankingColumnMax(*button->meter);
    // A component in which nobody has points would otherwise divide by zero below.
    if (most <= 0)
        return 0;
    // Negative points count as an empty meter.
    const int32_t points = std::max(0, franchise::FranSkivorRankPoints(skivor, *button->meter));
    // Multiplying first keeps the fraction that whole-number division would lose: 150 points
    // against a best of 400 give 15000 / 400 = 37. The cap holds the meter at 100 if the points
    // exceed the best.
    return std::min(100, points * 100 / most);
}

bool HofSelectButton(int32_t code)
{
    const ButtonRow* button = ButtonOf(code);
    // The corridor can supply the legend on show, but the pages belong to the hall, so without it
    // nothing is opened.
    if (button == nullptr || !office::HallActive())
        return false;
    switch (button->action) {
    case ButtonAction::Page:
        // The button's meter also names the page: code 1 opens the playoffs page.
        office::HallShowLegendStatus(*button->meter);
        return true;
    case ButtonAction::Biography:
        office::HallShowBiography();
        return true;
    case ButtonAction::SeasonStats:
        office::HallShowSeasonStats();
        return true;
    case ButtonAction::None:
        return false;
    }
    // Reached only by a value outside the enum, as each of its members returns above.
    return false;
}

kiv::KivHostFunction LegendWidgetNative(WidgetClass widgetClass, std::string_view native)
{
    // Class and name must both match, so another widget class can use the same native name without
    // getting these handlers.
    for (const LegendNative& row : kNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
