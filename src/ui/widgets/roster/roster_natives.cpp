/*
 * Answers the script calls of the roster screen's sort bar, player grid and player card through
 * one table keyed by widget class and native name. The sort bar and the grid work on the shared
 * roster state, whose cursor picks the current player. The card has two sources: its personal,
 * health and attribute calls name a player by id, while its contract calls describe the player at
 * the cursor, so the cursor must be set before them. The grid's controller listens to the roster
 * and passes its refresh, toggle and waiting notices to the movie.
 */
#include "ui/widgets/roster/roster_natives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/display_format.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/season/calendar.h"
#include "kiv/runtime/extension.h"
#include "tdb/query.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_columns.h"
#include "ui/roster/roster_screen.h"
#include "ui/roster/roster_selectors.h"
#include "ui/screens/screen_flows.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using namespace tdb::literals;
using namespace core::literals;
using franchise::kNoPlayer;
using franchise::PlayerId;
using W = WidgetClass;

constexpr size_t kPathLimit = 256;
constexpr size_t kNameLimit = 32;
constexpr size_t kShortLimit = 8;
constexpr size_t kAttributeNameLimit = 4;
constexpr size_t kFullNameLimit = 24;
constexpr size_t kHealthLimit = 64;
constexpr size_t kDisplayNameLimit = 16;
// The comparison is strict: a fatigue of 25 does not count as fatigued, and 26 does.
constexpr int32_t kFatiguedAbove = 25;
// The colour codes double as the grid's categories, and RosterCategoryEnd compares them by size,
// so changing a number also changes the order it searches by.
constexpr int32_t kHurtColour = 3;
constexpr int32_t kTopColour = 2;
constexpr int32_t kGoodColour = 1;
constexpr int32_t kNoColour = -1;
// Both rating limits are exclusive: 86 is the first top rating and 71 the first good one.
constexpr int32_t kTopRating = 85;
constexpr int32_t kGoodRating = 70;
constexpr int32_t kRestrictedYearsPro = 3;
constexpr int32_t kRestrictedLength = 3;
// Contract seasons are numbered from 0 to 6.
constexpr int32_t kContractYears = 7;
constexpr int32_t kByteMask = 0xFF;

kiv::KivValue* Undefined()
{
    return GameScriptObject::Undefined();
}

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Upper-cases a text byte by byte. The cast to unsigned char is needed because toupper is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Gives nothing for an argument that cannot be read as an integer, which the handlers answer with
// undefined or by doing nothing. A real 0 stays a valid value.
std::optional<int32_t> Param(int32_t index)
{
    int32_t value = 0;
    if (!IntegerParam(index, value))
        return std::nullopt;
    return value;
}

/// A player argument: a negative id is no player.
std::optional<PlayerId> PlayerParam(int32_t index)
{
    const std::optional<int32_t> player = Param(index);
    if (!player)
        return std::nullopt;
    // All negative ids become the one value kNoPlayer, so later code can compare against that
    // alone.
    return *player < 0 ? kNoPlayer : *player;
}

// The grid whose movie is calling, found by the path in parameter 0; null when the widget found
// there is not a roster grid.
RosterGridController* Grid()
{
    return dynamic_cast<RosterGridController*>(WidgetInstanceController(W::SkivorRosterGrid, TextParam(0, kPathLimit)));
}

kiv::KivValue* Array(std::vector<kiv::KivValue*> values)
{
    return kiv::KivNewArray(values);
}

PlayerId CurrentPlayer()
{
    return RosterPlayerAt(RosterCurrentIndex());
}

// Tells whether the cursor stands on a row; with no players it is false for any cursor. The
// contract natives ask this before they use CurrentPlayer.
bool CurrentInRange()
{
    return RosterCurrentIndex() >= 0 && RosterCurrentIndex() < RosterPlayerCount();
}

// The sort bar.

kiv::KivValue* SortNumToggles(kiv::KivValue*, int32_t)
{
    // The mode's layout value is itself the number of toggles the bar shows.
    return kiv::KivNewInteger(RosterModeLayout());
}

kiv::KivValue* SortToggleTitle(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> slot = Param(1);
    return slot ? kiv::KivNewString(Cut(RosterSlotLabel(*slot), kNameLimit)) : Undefined();
}

kiv::KivValue* SortToggleValue(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> slot = Param(1);
    if (!slot)
        return Undefined();
    // The text is upper-cased first and cut afterwards, and it is the item the slot currently
    // stands on.
    return kiv::KivNewString(Cut(Upper(RosterSlotItemText(*slot, RosterSlotCurrent(*slot))), kNameLimit));
}

// Moves a toggle by one item, round the ends, and tells the movie whether the value changed. With
// 4 items, a step of -1 from item 0 gives (4 + 0 - 1) % 4 = 3.
kiv::KivValue* SortToggleStep(int32_t step)
{
    const std::optional<int32_t> slot = Param(1);
    if (!slot)
        return Undefined();
    const int32_t count = RosterSlotCount(*slot);
    // A slot with one item has nowhere to go, and a count of 0 must not reach the remainder below.
    if (count <= 1)
        return kiv::KivNewBoolean(false);
    const int32_t item = (count + RosterSlotCurrent(*slot) + step) % count;
    if (item == RosterSlotCurrent(*slot))
        return kiv::KivNewBoolean(false);
    // RosterToggleChange has the last word: a result of 0 reaches the movie as false.
    return kiv::KivNewBoolean(RosterToggleChange(*slot, item) != 0);
}

kiv::KivValue* SortToggleRight(kiv::KivValue*, int32_t)
{
    return SortToggleStep(1);
}

kiv::KivValue* SortToggleLeft(kiv::KivValue*, int32_t)
{
    return SortToggleStep(-1);
}

kiv::KivValue* SortTeamLogo(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(RosterTeamEntryLogo());
}

kiv::KivValue* AttemptExit(kiv::KivValue*, int32_t)
{
    (void)RosterAttemptExit();  // the movie asks again on its next try
    return Undefined();
}

kiv::KivValue* SortAttemptAccept(kiv::KivValue*, int32_t)
{
    (void)DepthSelectSlot();  // a refusal has shown its popup, or there is nowhere deeper to go
    return Undefined();
}

kiv::KivValue* SortSetCurrentToggle(kiv::KivValue*, int32_t)
{
    // A slot outside 0 to kRosterSelectorSlots - 1 is ignored, and the selector stays where it
    // was.
    if (const std::optional<int32_t> slot = Param(1); slot && *slot >= 0 && *slot < kRosterSelectorSlots)
        RosterState().currentSelector = *slot;
    return Undefined();
}

kiv::KivValue* SortCurrentToggle(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(RosterState().currentSelector);
}

// The grid.

kiv::KivValue* GridNumPlayers(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(RosterPlayerCount());
}

kiv::KivValue* GridPlayerId(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> row = Param(1);
    return row ? kiv::KivNewInteger(RosterPlayerAt(*row)) : Undefined();
}

kiv::KivValue* GridPlayerData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> row = Param(1);
    if (!row)
        return Undefined();
    const PlayerId player = RosterPlayerAt(*row);
    // The order is number, position, colour, which is not the order of the depth screens' triple,
    // where the colour comes second.
    return Array({kiv::KivNewInteger(RosterPlayerNumber(player)),
                  kiv::KivNewString(Cut(RosterPlayerPosition(player).abbreviation, kShortLimit)),
                  kiv::KivNewInteger(DepthColourCode(player))});
}

kiv::KivValue* GridLastName(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> row = Param(1);
    if (!row)
        return Undefined();
    const PlayerNames names = RosterPlayerNames(RosterPlayerAt(*row));
    const std::string first = Cut(names.first, kNameLimit);
    // Gives "J. Smith" for a full name and just "Smith" when the first name is empty. The limit
    // applies to the last name alone, so the whole text can be three characters longer than
    // kNameLimit.
    std::string text = first.empty() ? std::string() : std::string(1, first.front()) + ". ";
    return kiv::KivNewString(text + Cut(names.last, kNameLimit));
}

kiv::KivValue* GridSetCurrentPlayer(kiv::KivValue*, int32_t)
{
    if (const std::optional<int32_t> row = Param(1))
        RosterSetCurrentIndex(*row);
    return Undefined();
}

kiv::KivValue* GridCurrentPlayer(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(RosterCurrentIndex());
}

kiv::KivValue* GridSetCurrentRow(kiv::KivValue*, int32_t)
{
    // The current row belongs to this one grid controller, while the current player is part of the
    // roster state shared by the widgets. A grid that is made anew therefore does not take over
    // the old one's row.
    RosterGridController* grid = Grid();
    const std::optional<int32_t> row = Param(1);
    if (grid && row)
        grid->currentRow = *row;
    return Undefined();
}

kiv::KivValue* GridCurrentRow(kiv::KivValue*, int32_t)
{
    RosterGridController* grid = Grid();
    return grid ? kiv::KivNewInteger(grid->currentRow) : Undefined();
}

/// The row's action, as the list screens carry it out for the mode shown.
kiv::KivValue* GridSelectPlayer(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> row = Param(1);
    if (!row)
        return Undefined();
    // The cursor and the mode are set before the action, which is handed nothing but the player;
    // anything else it needs has to be in the shared state by then.
    RosterSetCurrentIndex(*row);
    PlayerListState().mode = RosterState().mode;
    PlayerListItemAction(RosterPlayerAt(*row));
    return Undefined();
}

kiv::KivValue* GridRequestPlayerStats(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> row = Param(1);
    if (!row)
        return Undefined();
    // The same preparation as in GridSelectPlayer: asking for statistics also moves the cursor to
    // the row.
    RosterSetCurrentIndex(*row);
    PlayerListState().mode = RosterState().mode;
    PlayerListOpenStats(RosterPlayerAt(*row));
    return Undefined();
}

kiv::KivValue* GridCategory(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> row = Param(1);
    return row ? kiv::KivNewInteger(DepthColourCode(RosterPlayerAt(*row))) : Undefined();
}

kiv::KivValue* GridCategoryEnd(kiv::KivValue*, int32_t)
{
    // The argument is a colour code as GridCategory returns it, not a row.
    const std::optional<int32_t> code = Param(1);
    return code ? kiv::KivNewInteger(RosterCategoryEnd(*code)) : Undefined();
}

kiv::KivValue* GridSortText(kiv::KivValue*, int32_t)
{
    // The text follows the roster's filter row, so it changes with the filter and not with the
    // cursor.
    return kiv::KivNewString(Cut(RosterFilterRowText(RosterState().filterRow), kNameLimit));
}

kiv::KivValue* GridToggleTitle(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString(RosterLabelText());
}

kiv::KivValue* GridNumToggleOptions(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(kRosterColumnCount);
}

kiv::KivValue* GridToggleOptionName(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> option = Param(1);
    return option ? kiv::KivNewString(Cut(SlotOptionText(*option), kNameLimit)) : Undefined();
}

kiv::KivValue* GridCurrentToggleOption(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(DepthChangeNewPosition());
}

kiv::KivValue* GridSelectToggleOption(kiv::KivValue*, int32_t)
{
    // This puts the question to the depth model; the native returns undefined whatever comes of
    // it.
    if (const std::optional<int32_t> option = Param(1))
        DepthChangePositionAsk(*option);
    return Undefined();
}

kiv::KivValue* GridMinMaxIndices(kiv::KivValue*, int32_t)
{
    // The pair is the filter's position minimum followed by the count of the list.
    return Array({kiv::KivNewInteger(RosterFilterPositionMinimum()), kiv::KivNewInteger(RosterListCount())});
}

// The player card.

/// "FIRST LAST", or "F. LAST" when that is longer than a card line.
std::string DisplayName(PlayerId player)
{
    const PlayerNames names = RosterPlayerNames(player);
    const std::string first = Cut(names.first, kNameLimit);
    const std::string last = Cut(names.last, kNameLimit);
    std::string text = first + " " + last;
    // The length includes the blank: "John Washington" has 15 characters and stays whole, while
    // "Christopher Smith" has 17 and goes through InitialAndName.
    if (text.size() > kDisplayNameLimit)
        text = franchise::InitialAndName(first, last);
    return Upper(text);
}

bool OnInjuredReserve(PlayerId player)
{
    // The query runs only while the off-field part is running and for a real player; in other
    // cases the answer is simply no.
    if (!Shell().IsOffFieldRunning() || player == kNoPlayer)
        return false;
    int32_t reserve = 0;
    // A player without a row in INJY counts as not on reserve, as does a failed query.
    if (tdb::DbExec("select INIR into ? from INJY where PGID = ?"_q, &reserve, player) != tdb::DbResult::Ok)
        return false;
    return reserve != 0;
}

kiv::KivValue* CardPlayerData(kiv::KivValue*, int32_t)
{
    const std::optional<PlayerId> param = PlayerParam(1);
    if (!param)
        return Undefined();
    const PlayerId player = *param;
    // Besides reading, this call makes him the columns' player; CardNumAttributes passes no player
    // of its own.
    RosterSetColumnsPlayer(player);
    // The movie reads the items by position: name, abbreviation, team, number, height, weight,
    // injured, scout state, shown exactly, age, on reserve. A new item belongs at the end, or the
    // movie must change with it.
    return Array({
        kiv::KivNewString(DisplayName(player)),
        kiv::KivNewString(Cut(RosterPlayerPosition(player).abbreviation, kShortLimit)),
        kiv::KivNewInteger(RosterPlayerTeam(player)),
        kiv::KivNewInteger(RosterPlayerNumber(player)),
        kiv::KivNewInteger(RosterPlayerHeight(player).inches),
        kiv::KivNewInteger(RosterPlayerWeight(player)),
        kiv::KivNewBoolean(player != kNoPlayer && PlayerIsInjured(player)),
        kiv::KivNewInteger(RosterPlayerScoutState(player)),
        // Whether the user's own team rates him exactly: on any other team, the screens show the scouts' range,
        // also when the list is of that team (a place of a trade proposal being filled).
        kiv::KivNewBoolean(PlayerOnShownTeam(player)),
        kiv::KivNewInteger(RosterPlayerAge(player)),
        kiv::KivNewBoolean(OnInjuredReserve(player)),
    });
}

kiv::KivValue* CardUsesFatigue(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(RosterFatigueShown());
}

kiv::KivValue* CardFatigue(kiv::KivValue*, int32_t)
{
    const std::optional<PlayerId> player = PlayerParam(1);
    return player ? kiv::KivNewInteger(RosterPlayerFatigue(*player)) : Undefined();
}

kiv::KivValue* CardIsFatigued(kiv::KivValue*, int32_t)
{
    const std::optional<PlayerId> player = PlayerParam(1);
    return player ? kiv::KivNewBoolean(RosterPlayerFatigue(*player) > kFatiguedAbove) : Undefined();
}

kiv::KivValue* CardNumAttributes(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(AttributeColumnCount());
}

kiv::KivValue* CardAttributeData(kiv::KivValue*, int32_t)
{
    const std::optional<PlayerId> param = PlayerParam(1);
    const std::optional<int32_t> column = Param(2);
    if (!param || !column)
        return Undefined();
    const PlayerId player = *param;
    // Without a player the four numbers are sent as 0, while the short name is still looked up, so
    // the card can keep its labels.
    const bool none = player == kNoPlayer;
    // The state holds the mode as an integer, hence the cast before the comparison.
    const bool draft = static_cast<RosterMode>(RosterState().mode) == RosterMode::DraftBoard;
    const AttributeBounds range = AttributeRange(player, *column);
    // The items are short name, value, development, low and high bound, then two draft flags. The
    // last flag can be true only in draft board mode, because the first flag guards it.
    return Array({
        kiv::KivNewString(Cut(AttributeShortName(player, *column), kAttributeNameLimit)),
        kiv::KivNewInteger(none ? 0 : AttributeValue(player, *column)),
        kiv::KivNewInteger(none ? 0 : DevelopmentValue(player, *column)),
        kiv::KivNewInteger(none ? 0 : range.low),
        kiv::KivNewInteger(none ? 0 : range.high),
        kiv::KivNewBoolean(draft),
        kiv::KivNewBoolean(draft && DraftPickKnown(player)),
    });
}

kiv::KivValue* CardAttributeFullName(kiv::KivValue*, int32_t)
{
    const std::optional<PlayerId> player = PlayerParam(1);
    const std::optional<int32_t> column = Param(2);
    if (!player || !column)
        return Undefined();
    return kiv::KivNewString(Cut(AttributeFullName(*player, *column), kFullNameLimit));
}

kiv::KivValue* CardSalaryData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> offset = Param(1);
    if (!offset)
        return Undefined();
    int32_t salary = 0;
    int32_t bonus = 0;
    int32_t years = 0;
    // When the cursor is off the list, the three zeros remain and the card gets formatted zero
    // amounts with "0 yrs".
    if (CurrentInRange()) {
        const franchise::PlayRow row;
        const PlayerId player = CurrentPlayer();
        // An offset from a script may be any number; the contract season is worked out where it cannot overflow.
        const int64_t year = int64_t{row.ContractLength(player)} + *offset - row.ContractYearsLeft(player);
        // For a contract of 5 years with 3 left, offset 0 is season 2 and offset 1 is season 3.
        // Seasons outside 0 to 6 keep the zeros.
        if (year >= 0 && year < kContractYears) {
            // The row functions take the offset from now, not the season number just worked out;
            // that number serves only for the range check.
            salary = row.SalaryForYear(player, *offset);
            bonus = row.BonusForYear(player, *offset);
            years = row.ContractYearsLeft(player) - *offset;
        }
    }
    // The noun is singular for exactly 1, so 0 and 2 both read "yrs".
    return Array({kiv::KivNewString(Cut(franchise::FormatMoney(salary), kShortLimit)),
                  kiv::KivNewString(Cut(franchise::FormatMoney(bonus), kShortLimit)),
                  kiv::KivNewString(std::to_string(years) + (years == 1 ? " yr" : " yrs"))});
}

kiv::KivValue* CardRemainingLength(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> offset = Param(1);
    if (!offset)
        return Undefined();
    if (!CurrentInRange())
        return kiv::KivNewInteger(0);
    const int64_t left = int64_t{franchise::PlayRow().ContractYearsLeft(CurrentPlayer())} - *offset;
    // The low byte is read as a signed number, which keeps the result between -128 and 127: 2
    // years left with offset 5 gives -3, whose low byte 0xFD reads as -3 again.
    return kiv::KivNewInteger(static_cast<int32_t>(static_cast<int8_t>(left & kByteMask)));
}

/// The contract status of the current player, by the first rule that holds.
std::string ContractStatusText(int32_t offset)
{
    // The order of the rules below is part of the result, since a player can meet several of them.
    // Without a current player the text is empty.
    if (!CurrentInRange())
        return {};
    const PlayerId player = CurrentPlayer();
    int32_t tagged = 0;
    // One row in PFTA is enough for this status, whatever the offset. A failed query counts as no
    // row, and the next rule is tried.
    if (tdb::DbExec("select count(PGID) into ? from PFTA where PGID = ?"_q, &tagged, player) == tdb::DbResult::Ok &&
        tagged > 0)
        return franchise::LookupUiText("TS15", kNameLimit);
    const franchise::PlayRow row;
    if (row.Field(player, "PFHO"_cc) == 1)
        return franchise::LookupUiText("SC36", kNameLimit);
    const int32_t left = row.ContractYearsLeft(player);
    const int32_t yearsPro = row.YearsPro(player);
    // This rule looks at the years left now and ignores the offset: none left, 3 years as a
    // professional and a contract that ran 3 years.
    if (left == 0 && yearsPro == kRestrictedYearsPro && row.ContractLength(player) == kRestrictedLength)
        return franchise::LookupUiText("SC13", kNameLimit);
    // Here the offset counts: with 2 years left, offset 2 gives 0 and the contract is over by
    // then. The years as a professional then choose between the two texts. Both tests look at the
    // low byte only.
    if (((int64_t{left} - offset) & kByteMask) == 0)
        return franchise::LookupUiText((yearsPro & kByteMask) != 0 ? "SC14" : "SC44", kNameLimit);
    return franchise::LookupUiText("SC04", kNameLimit);
}

kiv::KivValue* CardContractStatus(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> offset = Param(1);
    return offset ? kiv::KivNewString(ContractStatusText(*offset)) : Undefined();
}

// Builds "label: no injury text" for a healthy or absent player, and otherwise the label, the
// injury's type name and its status. The caller upper-cases and cuts the line.
std::string HealthLine(PlayerId player)
{
    const std::string label = franchise::LookupUiText("GA28");
    if (player == kNoPlayer || !franchise::InjIsInjured(player))
        return label + ": " + franchise::LookupUiText("GN02");
    franchise::Injury injury;
    int32_t type = franchise::kNoInjuryType;
    int32_t length = franchise::kInjuryCareer;
    // The values are copied into the injury only when the row was read; after a failed query it
    // keeps the state it was constructed with, and the line is still built.
    if (tdb::DbExec("select INJT into ?, INJL into ? from INJY where PGID = ?"_q, &type, &length, player) ==
        tdb::DbResult::Ok) {
        injury.type = type;
        injury.length = length;
    }
    return label + ": " + franchise::InjTypeName(injury.type) + "  " + franchise::InjStatusText(injury);
}

kiv::KivValue* CardHealth(kiv::KivValue*, int32_t)
{
    const std::optional<PlayerId> player = PlayerParam(1);
    return player ? kiv::KivNewString(Cut(Upper(HealthLine(*player)), kHealthLimit)) : Undefined();
}

kiv::KivValue* CardShutdown(kiv::KivValue*, int32_t)
{
    // A fixed answer: the card's natives hold nothing that would have to be released.
    return kiv::KivNewInteger(1);
}

kiv::KivValue* CardCalendarYear(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> offset = Param(1);
    if (!offset)
        return Undefined();
    // An offset from a script may be any number: the year is kept within what an integer holds.
    const int64_t year = static_cast<int64_t>(*offset) + franchise::CalCalendarYear();
    return kiv::KivNewInteger(static_cast<int32_t>(
        std::clamp<int64_t>(year, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

// The class is needed beside the name because the grid and the card both call RetrievePlayerData
// but expect different arrays.
struct RosterNativeRow {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// AttemptExit is listed for the sort bar and for the grid with one handler, so leaving works the
// same from either. Names are compared exactly as the movies call them.
constexpr RosterNativeRow kRosterNatives[] = {
    {W::SkivorRosterSort, "RetrieveNumToggles", SortNumToggles},
    {W::SkivorRosterSort, "RetrieveToggleTitle", SortToggleTitle},
    {W::SkivorRosterSort, "RetrieveToggleValue", SortToggleValue},
    {W::SkivorRosterSort, "ChangeToggleValueRight", SortToggleRight},
    {W::SkivorRosterSort, "ChangeToggleValueLeft", SortToggleLeft},
    {W::SkivorRosterSort, "RetrieveTeamLogoValue", SortTeamLogo},
    {W::SkivorRosterSort, "AttemptExit", AttemptExit},
    {W::SkivorRosterSort, "AttemptAccept", SortAttemptAccept},
    {W::SkivorRosterSort, "SetCurrentToggle", SortSetCurrentToggle},
    {W::SkivorRosterSort, "RetrieveCurrentToggle", SortCurrentToggle},
    {W::SkivorRosterGrid, "RetrieveNumPlayers", GridNumPlayers},
    {W::SkivorRosterGrid, "RetrievePlayerID", GridPlayerId},
    {W::SkivorRosterGrid, "RetrievePlayerData", GridPlayerData},
    {W::SkivorRosterGrid, "RetrievePlayerLastName", GridLastName},
    {W::SkivorRosterGrid, "SetCurrentPlayer", GridSetCurrentPlayer},
    {W::SkivorRosterGrid, "RetrieveCurrentPlayer", GridCurrentPlayer},
    {W::SkivorRosterGrid, "SetCurrentRow", GridSetCurrentRow},
    {W::SkivorRosterGrid, "RetrieveCurrentRow", GridCurrentRow},
    {W::SkivorRosterGrid, "RetrievePlayerCategory", GridCategory},
    {W::SkivorRosterGrid, "AttemptExit", AttemptExit},
    {W::SkivorRosterGrid, "SelectPlayer", GridSelectPlayer},
    {W::SkivorRosterGrid, "RequestPlayerStats", GridRequestPlayerStats},
    {W::SkivorRosterGrid, "RetrieveCategoryEnd", GridCategoryEnd},
    {W::SkivorRosterGrid, "RetrieveSortText", GridSortText},
    {W::SkivorRosterGrid, "RetrieveToggleTitle", GridToggleTitle},
    {W::SkivorRosterGrid, "RetrieveNumToggleOptions", GridNumToggleOptions},
    {W::SkivorRosterGrid, "RetrieveCurrentToggleOption", GridCurrentToggleOption},
    {W::SkivorRosterGrid, "RetrieveToggleOptionName", GridToggleOptionName},
    {W::SkivorRosterGrid, "SelectToggleOption", GridSelectToggleOption},
    {W::SkivorRosterGrid, "RetrieveMinMaxIndices", GridMinMaxIndices},
    {W::SkivorRosterPlayerModule, "RetrievePlayerData", CardPlayerData},
    {W::SkivorRosterPlayerModule, "UsesFatigue", CardUsesFatigue},
    {W::SkivorRosterPlayerModule, "RetrieveFatigue", CardFatigue},
    {W::SkivorRosterPlayerModule, "RetrieveIsFatigued", CardIsFatigued},
    {W::SkivorRosterPlayerModule, "RetrieveNumAttributes", CardNumAttributes},
    {W::SkivorRosterPlayerModule, "RetrieveAttributeData", CardAttributeData},
    {W::SkivorRosterPlayerModule, "RetrieveAttributeFullName", CardAttributeFullName},
    {W::SkivorRosterPlayerModule, "GetSalaryData", CardSalaryData},
    {W::SkivorRosterPlayerModule, "GetRemainingContractLength", CardRemainingLength},
    {W::SkivorRosterPlayerModule, "RetrieveContractStatus", CardContractStatus},
    {W::SkivorRosterPlayerModule, "RetrieveHealth", CardHealth},
    {W::SkivorRosterPlayerModule, "OnShutdown", CardShutdown},
    {W::SkivorRosterPlayerModule, "ConvertYearOffsetToCalendarYear", CardCalendarYear},
};

}  // namespace

RosterGridController::RosterGridController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{
    // The roster gets a plain pointer to this controller and calls it for refreshes and waiting
    // notices, so the registration must end with the object.
    RosterSetListener(this);
}

RosterGridController::~RosterGridController()
{
    // Passing this names the listener that is leaving, so the roster can tell it from a grid
    // registered later.
    RosterClearListener(this);
}

void RosterGridController::EnableToggle()
{
    (void)Call("EnableToggle");
}

void RosterGridController::DisableToggle()
{
    (void)Call("DisableToggle");
}

void RosterGridController::Refresh()
{
    (void)Call("Refresh");
}

void RosterGridController::ShowPleaseWait()
{
    (void)Call("VisShowPleaseWait");
}

void RosterGridController::HidePleaseWait()
{
    (void)Call("VisHidePleaseWait");
}

// Chooses a colour by the first rule that holds, so an injury hides the rating. For a healthy
// player 86 gives 2, 85 and 71 give 1, and 70 gives 0; a rating of 0 or below shares code 2. The
// rating is the one the user's own team sees.
int32_t DepthColourCode(PlayerId player)
{
    if (player == kNoPlayer)
        return kNoColour;
    if (PlayerIsInjured(player))
        return kHurtColour;
    const int32_t rating = franchise::PlayRow().ExactOverall(player, franchise::FranUserTeamId());
    if (rating > kTopRating)
        return kTopColour;
    if (rating > kGoodRating)
        return kGoodColour;
    return rating > 0 ? 0 : kTopColour;
}

// Finds the last row with a colour code by binary search, or -1 when the search meets none. The
// rows must be in falling order of code. For the codes 3, 2, 2, 1, 0 and code 2 it looks at row 2,
// which matches, then at row 3, which is too low, and returns 2.
int32_t RosterCategoryEnd(int32_t code)
{
    int32_t low = 0;
    // An empty list makes this -1, so the loop does not run and the result is -1.
    int32_t high = RosterPlayerCount() - 1;
    int32_t found = -1;
    while (low <= high) {
        // Adding half the distance avoids the overflow that low + high could reach.
        const int32_t middle = low + (high - low) / 2;
        const int32_t at = DepthColourCode(RosterPlayerAt(middle));
        if (at == code)
            found = middle;
        // A match also moves the search to the right, because a later row may have the same code;
        // found keeps the best row so far.
        if (at >= code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return found;
}

kiv::KivHostFunction RosterNative(WidgetClass widgetClass, std::string_view native)
{
    // The first row with both the class and the name wins, and a pair that is not listed gives
    // null.
    for (const RosterNativeRow& row : kRosterNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
