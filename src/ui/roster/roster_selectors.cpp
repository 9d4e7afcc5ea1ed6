/*
 * Serves the roster screens' choosers (team, filters, sorts, draft filters, formations) through
 * one common interface. The current mode's configuration gives a slot its selector kind, the kind
 * indexes a table of function pointers, and that row's functions read or change the shared roster
 * state or hand the request to the formation code. No mutable state is kept here, so answers
 * follow whatever the model holds at the time of the call. A slot or kind out of range gives an
 * empty text, 0 or false. RosterToggleChange is the entry that applies a choice and then replaces
 * the player list.
 */
#include "ui/roster/roster_selectors.h"

#include "franchise/data/text/ui_text.h"
#include "ui/roster/formation_depth.h"
#include "ui/roster/roster_lists.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/screen_flows.h"
#include "ui/team_queries.h"

#include <array>
#include <span>
#include <string_view>

namespace ui {
namespace {

using TextIds = std::span<const std::string_view>;

// Sort-kind names: of the injury and contract sorts, and of the attributes by code (33 is the overall).
constexpr std::array<std::string_view, 16> kListSortTexts{"RO13", "RO14", "RO15", "RO16", "RO17", "RO18",
                                                          "RO19", "RO20", "GA01", "CCAG", "SC39", "SC38",
                                                          "RO23", "RO24", "RO25", "RO26"};
// Contract sort codes count from 0 but share the table above, so they are shifted by this offset:
// code 0 reads index 5 ("RO18") and code 10 reads index 15, the last one. Entries inserted before
// index 5 would rename every contract sort unless this moves too.
constexpr size_t kContractSortTextsFrom = 5;
// The position is the attribute code itself, so entries can't be reordered or removed without
// changing which name a code shows.
constexpr std::array<std::string_view, 34> kAttributeTexts{
    "GA03", "GA06", "GA02", "GA05", "GA04", "GA13", "GA16", "GA12", "GA66", "GA30", "GA15", "GA23",
    "GA17", "GA18", "GA14", "GA29", "GA19", "GA26", "GA10", "GA24", "GA27", "GA22", "GA21", "GA07",
    "GA08", "GA09", "GA20", "GA11", "GA25", "GA68", "GA28", "GA31", "GA32", "GA01"};

// Used twice: for sort scheme 0, and for sort kind 3 of the contract details. A change here shows
// in both.
constexpr std::array<std::string_view, 4> kBandTexts{"RO23", "RO24", "RO25", "RO26"};
constexpr std::array<std::string_view, 4> kOptionTexts{"CP05", "CP06", "CP07", "CP08"};
// The position of an entry is the value stored in scoutingFilter, and the array's size is the
// selector's item count. The draft status texts below pair with draftStatusFilter in the same way.
constexpr std::array<std::string_view, 3> kScoutingTexts{"RO13", "DR01", "DR04"};
constexpr std::array<std::string_view, 4> kDraftStatusTexts{"RO13", "DR05", "DR06", "DR12"};
constexpr std::array<std::string_view, 3> kFormationSetTexts{"CC51", "CC52", "R047"};
constexpr std::array<std::string_view, 2> kFormationListTexts{"CC51", "CC52"};

// The contract screen's sort details, by its sort kind; kind 0 shows "all" and then the seasons.
constexpr std::string_view kAllSeasonsText = "RO13";
constexpr std::string_view kSeasonFormat = "RO28";
// Passed along with the format lookup and applied again to the finished text, since putting the
// year in can change its length.
constexpr size_t kSeasonTextLength = 29;
constexpr std::array<std::string_view, 4> kBonusDetailTexts{"SC47", "SC59", "SC45", "RO26"};
constexpr std::array<std::string_view, 4> kYearsLeftDetailTexts{"RO26", "SC48", "SC49", "SC46"};
constexpr std::array<std::string_view, 4> kAgeDetailTexts{"RO26", "SC50", "SC51", "SC52"};
constexpr std::array<std::string_view, 5> kYearsProDetailTexts{"RO26", "SC40", "SC41", "SC42", "SC43"};
constexpr std::array<std::string_view, 7> kStatusDetailTexts{"RO26", "TU63", "SC44", "SC36", "TU64", "SC04", "TS15"};
// Indexed by the sort kind. Slot 0 is an empty placeholder that keeps the other kinds at their own
// index, because the seasons of kind 0 are computed and not listed.
constexpr std::array<TextIds, 7> kContractDetailTexts{TextIds{},         kBonusDetailTexts, kYearsLeftDetailTexts,
                                                      kBandTexts,        kAgeDetailTexts,   kYearsProDetailTexts,
                                                      kStatusDetailTexts};

// Team entry kinds other than a team: the lists that stand after the league teams.
struct EntryKindText {
    int32_t kind;
    std::string_view text;
};
// Searched by kind, not indexed, so the gap at 4 is harmless: a blank entry matches nothing and
// gets an empty name.
constexpr std::array<EntryKindText, 5> kEntryKindTexts{
    {{1, "RO03"}, {2, "RO04"}, {3, "RO05"}, {5, "RO21"}, {6, "RO02"}}};
constexpr int32_t kTeamEntryKind = 0;
constexpr int32_t kBlankEntryKind = 4;
constexpr int32_t kSpecialListLogo = 15;
constexpr int32_t kNoLogo = 0;

// The shared guard for the text tables: a negative item, one past the end or an entry with an
// empty id gives an empty string without a lookup. Callers can therefore pass an unchecked item or
// code.
[[nodiscard]] std::string TextOf(TextIds ids, int32_t item)
{
    if (item < 0 || item >= static_cast<int32_t>(ids.size()) || ids[item].empty())
        return {};
    return franchise::LookupUiText(ids[item]);
}

[[nodiscard]] int32_t ListCount(TextIds ids)
{
    return static_cast<int32_t>(ids.size());
}

// Null when teamEntry is no index into the entries, which is how the model says that no team is
// chosen. The pointer leads into the state's vector, so it must not be kept across a change of the
// entries.
[[nodiscard]] const TeamEntry* CurrentTeamEntry()
{
    const RosterScreenState& state = RosterState();
    if (state.teamEntry < 0 || state.teamEntry >= static_cast<int32_t>(state.teamEntries.size()))
        return nullptr;
    return &state.teamEntries[state.teamEntry];
}

// Writes the field only for a value from 0 to count - 1; a refused value leaves the old choice in
// place. A count of 0 refuses everything, while choosing the current value again succeeds.
[[nodiscard]] bool SetWhenBelow(int32_t& field, int32_t value, int32_t count)
{
    if (value < 0 || value >= count)
        return false;
    field = value;
    return true;
}

// Kind 0: teams.
int32_t TeamCount()
{
    return static_cast<int32_t>(RosterState().teamEntries.size());
}

std::string TeamText(int32_t item)
{
    const TeamEntry* entry = CurrentTeamEntry();
    // The item is only checked against the range; the name comes from the current entry. To read
    // another team's name, that entry has to be selected first.
    if (item < 0 || item >= TeamCount() || entry == nullptr)
        return {};
    if (entry->kind == kTeamEntryKind)
        return QueryTeamData(entry->team).displayName;
    for (const EntryKindText& text : kEntryKindTexts)
        if (text.kind == entry->kind)
            return franchise::LookupUiText(text.text);
    return {};
}

int32_t TeamCurrent()
{
    return RosterState().teamEntry;
}

// Kind 1: position filter rows.
int32_t FilterCount()
{
    return static_cast<int32_t>(RosterState().filterRows.size());
}

int32_t FilterCurrent()
{
    return RosterState().filterRow;
}

// Kind 2: sort kinds.
int32_t SortKindCount()
{
    return static_cast<int32_t>(RosterState().sortKinds.size());
}

std::string SortKindText(int32_t item)
{
    const RosterScreenState& state = RosterState();
    if (item < 0 || item >= SortKindCount())
        return {};
    // The item is a position in the mode's sort list, and the code found there picks the text.
    // Filter kind 1 is tested first, so it wins over list mode 2. Code 3 gives "RO16" under filter
    // kind 1, "GA01" (index 5 + 3) in list mode 2, and "GA05" otherwise.
    const int32_t code = state.sortKinds[item];
    if (state.config.filterKind == 1)
        return TextOf(kListSortTexts, code);
    if (state.config.listMode == 2)
        return TextOf(TextIds(kListSortTexts).subspan(kContractSortTextsFrom), code);
    return TextOf(kAttributeTexts, code);
}

int32_t SortKindCurrent()
{
    return RosterState().sortKind;
}

// Kind 3: sort details.
int32_t SortDetailCount()
{
    return RosterState().sortDetailCount;
}

std::string SeasonText(int32_t item)
{
    if (item == 0)
        return franchise::LookupUiText(kAllSeasonsText);
    const std::string format = franchise::LookupUiText(kSeasonFormat, kSeasonTextLength);
    // Item 0 is taken by the "all" entry, hence the - 1: with a base year of 2000, item 1 shows
    // 2000 and item 3 shows 2002.
    return franchise::FormatText(format, RosterState().baseYear + item - 1).substr(0, kSeasonTextLength);
}

std::string SortDetailText(int32_t item)
{
    const RosterScreenState& state = RosterState();
    if (item < 0 || item >= state.sortDetailCount)
        return {};
    // Scheme 0 has the same four bands for every sort kind. Scheme 1 changes its texts with the
    // sort kind, and any other scheme has none.
    if (state.config.sortScheme == 0)
        return TextOf(kBandTexts, item);
    if (state.config.sortScheme != 1 || state.sortKind < 0 ||
        state.sortKind >= static_cast<int32_t>(kContractDetailTexts.size()))
        return {};
    // Must come before the table access, whose slot for kind 0 is empty and would turn every
    // season into an empty text.
    if (state.sortKind == 0)
        return SeasonText(item);
    return TextOf(kContractDetailTexts[state.sortKind], item);
}

int32_t SortDetailCurrent()
{
    return RosterState().sortDetail;
}

// Kinds 4 to 8: fixed lists.
int32_t OptionCount()
{
    return RosterState().optionCount;
}

std::string OptionText(int32_t item)
{
    // optionCount can be lower than the number of texts, so the upper bound is tested here; TextOf
    // catches a negative item.
    return item < OptionCount() ? TextOf(kOptionTexts, item) : std::string();
}

int32_t OptionCurrent()
{
    return RosterState().option;
}

bool OptionSelect(int32_t item)
{
    return SetWhenBelow(RosterState().option, item, OptionCount());
}

int32_t ScoutingCount()
{
    return ListCount(kScoutingTexts);
}

std::string ScoutingText(int32_t item)
{
    return TextOf(kScoutingTexts, item);
}

int32_t ScoutingCurrent()
{
    return RosterState().scoutingFilter;
}

bool ScoutingSelect(int32_t item)
{
    return SetWhenBelow(RosterState().scoutingFilter, item, ScoutingCount());
}

int32_t DraftStatusCount()
{
    return ListCount(kDraftStatusTexts);
}

std::string DraftStatusText(int32_t item)
{
    return TextOf(kDraftStatusTexts, item);
}

int32_t DraftStatusCurrent()
{
    return RosterState().draftStatusFilter;
}

bool DraftStatusSelect(int32_t item)
{
    return SetWhenBelow(RosterState().draftStatusFilter, item, DraftStatusCount());
}

int32_t FormationSetListCount()
{
    return ListCount(kFormationSetTexts);
}

std::string FormationSetListText(int32_t item)
{
    return TextOf(kFormationSetTexts, item);
}

int32_t FormationSetListCurrent()
{
    return RosterState().formationSet;
}

bool FormationSetListSelect(int32_t item)
{
    // The new set is in the state before the depth slots are loaded again. Choosing the current
    // set passes too and so reloads the chart. The result tells that the choice was accepted, not
    // that the load succeeded.
    if (!SetWhenBelow(RosterState().formationSet, item, FormationSetListCount()))
        return false;
    if (RosterLoadDepthSlots(RosterState().team) != franchise::DbResult::Ok)
        RosterState().depthSlots.fill(franchise::kNoPlayer);  // an unread chart shows empty, never stale
    return true;
}

int32_t FormationListCount()
{
    return ListCount(kFormationListTexts);
}

std::string FormationListText(int32_t item)
{
    return TextOf(kFormationListTexts, item);
}

int32_t FormationListCurrent()
{
    return RosterState().formationList;
}

// Kinds 9 and 10: the playbook's formations and the current formation's sets, whose names are shown as stored.
std::string FormationName(int32_t item)
{
    // As with the team names, the item is only range-checked and the current formation's name is
    // returned, whichever valid item is asked for. The set names below work the same way.
    return item >= 0 && item < FormationCount() ? FormationCurrentName() : std::string();
}

bool FormationSelect(int32_t item)
{
    return FormationSelectIndex(item);
}

std::string FormationSetName(int32_t item)
{
    return item >= 0 && item < FormationSetCount() ? FormationSetCurrentName() : std::string();
}

bool FormationSetSelect(int32_t item)
{
    return FormationSelectSet(item);
}

// One chooser as plain functions without a context argument; they find their data in the shared
// model. Callers test the row pointer but not its members, so each row has to fill all five.
struct Selector {
    std::string_view label;
    int32_t (*count)();
    std::string (*text)(int32_t item);
    int32_t (*current)();
    bool (*select)(int32_t item);
};

// The row's position is the selector kind that the mode configurations store, so the order is
// fixed: kind 3, for example, is the sort details. A new selector belongs at the end, with
// kRosterSelectorKinds raised to match.
const std::array<Selector, kRosterSelectorKinds> kSelectors{{
    {"RO35", TeamCount, TeamText, TeamCurrent, RosterSelectTeamEntry},
    {"RO37", FilterCount, RosterFilterRowText, FilterCurrent, RosterSelectFilterRow},
    {"RO39", SortKindCount, SortKindText, SortKindCurrent, RosterSelectSortKind},
    {"RO40", SortDetailCount, SortDetailText, SortDetailCurrent, RosterSelectSortDetail},
    {"CP03", OptionCount, OptionText, OptionCurrent, OptionSelect},
    {"DR01", ScoutingCount, ScoutingText, ScoutingCurrent, ScoutingSelect},
    {"DR05", DraftStatusCount, DraftStatusText, DraftStatusCurrent, DraftStatusSelect},
    {"TR11", FormationSetListCount, FormationSetListText, FormationSetListCurrent, FormationSetListSelect},
    {"RO00", FormationListCount, FormationListText, FormationListCurrent, RosterSelectFormationList},
    {"RO36", FormationCount, FormationName, FormationCurrent, FormationSelect},
    {"RO01", FormationSetCount, FormationSetName, FormationSetCurrent, FormationSetSelect},
}};

// The selector in a slot of the current mode; none for a slot out of range or one the mode leaves empty.
[[nodiscard]] const Selector* SlotSelector(int32_t slot)
{
    if (slot < 0 || slot >= kRosterSelectorSlots)
        return nullptr;
    // A zeroed configuration names kind 0, the team selector, in all four slots. A slot that
    // should stay empty needs a kind outside the table's range.
    const int32_t kind = RosterState().config.selectors[slot];
    if (kind < 0 || kind >= kRosterSelectorKinds)
        return nullptr;
    return &kSelectors[kind];
}

// Looks a selector up by kind without asking the mode's configuration, so it also reaches
// selectors that the current mode has in no slot.
[[nodiscard]] const Selector* KindSelector(int32_t kind)
{
    return kind >= 0 && kind < kRosterSelectorKinds ? &kSelectors[kind] : nullptr;
}

}  // namespace

std::string RosterSlotLabel(int32_t slot)
{
    const Selector* selector = SlotSelector(slot);
    return selector != nullptr ? franchise::LookupUiText(selector->label) : std::string();
}

int32_t RosterSlotCount(int32_t slot)
{
    const Selector* selector = SlotSelector(slot);
    if (selector == nullptr)
        return 0;
    // Opened from the trade flow, the first slot reports a single item whatever its selector
    // holds: 32 team entries count as 1. The test goes by slot, not by kind, and stands after the
    // null check so that an empty slot still reports 0.
    if (slot == 0 && RosterState().leave == LeaveState::FromTrade)
        return 1;
    return selector->count();
}

int32_t RosterSlotCurrent(int32_t slot)
{
    const Selector* selector = SlotSelector(slot);
    // The 0 for an empty slot looks the same as a first item being current; RosterSlotCount tells
    // the two apart.
    return selector != nullptr ? selector->current() : 0;
}

std::string RosterSlotItemText(int32_t slot, int32_t item)
{
    const Selector* selector = SlotSelector(slot);
    return selector != nullptr ? selector->text(item) : std::string();
}

bool RosterSlotSelect(int32_t slot, int32_t item)
{
    const Selector* selector = SlotSelector(slot);
    return selector != nullptr && selector->select(item);
}

std::string RosterSelectorItemText(int32_t kind, int32_t item)
{
    const Selector* selector = KindSelector(kind);
    return selector != nullptr ? selector->text(item) : std::string();
}

bool RosterSelectorSelect(int32_t kind, int32_t item)
{
    const Selector* selector = KindSelector(kind);
    return selector != nullptr && selector->select(item);
}

// Applies a choice and rebuilds the list in one step. The answer is 1 when the list was rebuilt,
// even if the selector refused the value, and 0 when nothing was done.
int32_t RosterToggleChange(int32_t toggle, int32_t value)
{
    RosterScreenState& state = RosterState();
    // A build in progress blocks the change, and so does a delayed refresh whose countdown stands
    // at 0. A delayed refresh with a countdown still running does not.
    if ((state.refreshDelayed && state.refreshCountdown == 0) || state.building)
        return 0;
    // A toggle outside the four slots changes no selector but still rebuilds the list. A valid
    // slot that the mode leaves empty returns before the rebuild.
    if (toggle >= 0 && toggle < kRosterSelectorSlots) {
        const Selector* selector = SlotSelector(toggle);
        if (selector == nullptr)
            return 0;
        (void)selector->select(value);  // the list is built anew whichever way the choice went
    }
    // Has to follow the selection, because the build takes its filter and sort from the state.
    state.list = RosterBuildList(RosterListTeam());
    return 1;
}

bool RosterSelectTeamEntry(int32_t entry)
{
    RosterScreenState& state = RosterState();
    if (entry < 0 || entry >= static_cast<int32_t>(state.teamEntries.size()))
        return false;
    state.teamEntry = entry;
    if (RosterLoadDepthSlots(state.teamEntries[entry].team) != franchise::DbResult::Ok)
        state.depthSlots.fill(franchise::kNoPlayer);  // an unread chart shows empty, never stale
    return false;
}

bool RosterSelectSortKind(int32_t kind)
{
    RosterScreenState& state = RosterState();
    // Choosing the current kind again is refused, which leaves its sort details as they are.
    if (kind < 0 || kind >= static_cast<int32_t>(state.sortKinds.size()) || kind == state.sortKind)
        return false;
    state.sortKind = kind;
    // The setup takes no argument, so the new kind must already be stored when it runs. Its result
    // becomes the answer.
    return RosterSetupSortDetails();
}

bool RosterSelectSortDetail(int32_t detail)
{
    RosterScreenState& state = RosterState();
    // The count belongs to the current sort kind, so when both change, the kind has to be selected
    // before the detail.
    return SetWhenBelow(state.sortDetail, detail, state.sortDetailCount);
}

bool RosterSelectFormationList(int32_t list)
{
    // Choosing the list already shown is accepted as well, and selects its book again.
    if (!SetWhenBelow(RosterState().formationList, list, FormationListCount()))
        return false;
    // The two lists are the offence's and the defence's books: the chosen one opens on its first formation and set.
    PlayerListSelectBook(list);
    return true;
}

int32_t RosterTeamEntryLogo()
{
    const TeamEntry* entry = CurrentTeamEntry();
    // The null test comes first because the kind is read through the pointer. Every kind other
    // than a team or the blank one shares the special logo, including a kind that has no name in
    // the text table.
    if (entry == nullptr || entry->kind == kBlankEntryKind)
        return kNoLogo;
    if (entry->kind == kTeamEntryKind)
        return QueryTeamData(entry->team).logo;
    return kSpecialListLogo;
}

}  // namespace ui
