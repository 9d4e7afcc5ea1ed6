#include "ui/roster/roster_screen.h"
#include "match/setup/match_teams.h"
#include "ui/trade/trade_flow.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/negotiation_record.h"
#include "franchise/personnel/injuries/injured_reserve.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/calendar.h"
#include "office/interaction/office_views.h"
#include "pending/match.h"
#include "tdb/query.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_columns.h"
#include "ui/roster/roster_lists.h"
#include "ui/roster/roster_providers.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/office/qai_popups.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace ui {
namespace {

using namespace tdb::literals;
using namespace core::literals;

using franchise::PlayerId;
using franchise::TeamId;

constexpr int32_t kNone = kRosterNoSelector;

// Layout, list kind, filter kind, list mode, sort scheme, then the selector kinds of the four slots.
constexpr std::array<RosterModeConfig, kRosterModeCount> kModeConfigs{{
    {0, 5, 5, 0, 2, {8, 9, 10, 2}},
    {1, 0, 1, 1, 2, {0, 1, 2, kNone}},
    {2, 5, 2, 0, 0, {0, 7, 2, 3}},
    {3, 0, 0, 0, 0, {0, 1, 2, 3}},
    {4, 3, 0, 2, 1, {0, 1, 2, 3}},
    {5, 5, 0, 0, 0, {1, kNone, kNone, kNone}},
    {6, 4, 2, 0, 0, {0, 7, 2, 3}},
    {7, 4, 2, 0, 0, {0, 7, 2, 3}},
    {8, 6, 0, 3, 2, {1, 4, 2, kNone}},
    {9, 6, 3, 0, 0, {6, 1, 2, 5}},
    {10, 5, 5, 3, 2, {0, 0, 0, 0}},
    {11, 5, 5, 3, 2, {0, 0, 0, 0}},
    {12, 2, 0, 3, 2, {1, 4, 2, 0}},
}};

constexpr std::array<int32_t, kRosterModeCount * kRosterSubViews> kSubViewScreens{
    50, 84, 83, 31, 89, 0,  18, 81, 80,  29, 82, 0,  25, 101, 0, 90, 0,  0,  18, 81,
    80, 18, 81, 80, 96, 97, 0,  94, 111, 0,  29, 82, 0,  0,   0, 0,  98, 97, 99};

// The sort kinds of a list of every position: the overall first, then the attributes in the order shown.
constexpr std::array<int32_t, 32> kAllPositionSortKinds{33, 2,  4,  0,  3,  1,  14, 7,  23, 24, 25, 27, 18, 6,  10, 5,
                                                        16, 26, 22, 13, 12, 11, 19, 28, 17, 21, 15, 8,  9,  31, 32, 30};
constexpr int32_t kInjurySortKinds = 5;
constexpr int32_t kContractSortKinds = 7;
constexpr int32_t kLastRowKindWithSorts = 6;

struct FilterRowTextId {
    FilterRowKind kind;
    std::string_view text;
};
constexpr std::array<FilterRowTextId, 5> kFilterRowTexts{{{FilterRowKind::All, "RO06"},
                                                          {FilterRowKind::Offence, "RO07"},
                                                          {FilterRowKind::Defence, "RO08"},
                                                          {FilterRowKind::SpecialTeams, "RO09"},
                                                          {FilterRowKind::InjuredReserve, "RO11"}}};

// A depth chart's position filter also keeps the players of the paired position.
constexpr std::array<std::array<int32_t, 2>, 4> kPairedPositions{{{5, 9}, {6, 8}, {10, 11}, {13, 15}}};

// The contract screen's sort kinds.
enum class ContractSort : int32_t { Salary, Bonus, YearsLeft, Overall, Age, YearsPro, Status };
constexpr int32_t kContractYears = 7;

// Rating bands of the sort details 0..2, from the top; a rating of 0 counts as the top band.
constexpr int32_t kTopBandFloor = 85;
constexpr int32_t kMiddleBandFloor = 71;
constexpr int32_t kBandCount = 3;

// Age, years-pro and contract bands of the contract screen, by sort detail (1 and up): [low, high).
struct Band {
    int32_t low;
    int32_t high;
};
constexpr int32_t kNoLimit = INT32_MAX;
constexpr std::array<Band, 3> kYearsLeftBands{{{0, 1}, {1, 3}, {3, kNoLimit}}};
constexpr std::array<Band, 3> kAgeBands{{{21, 25}, {25, 29}, {29, kNoLimit}}};
constexpr std::array<Band, 4> kYearsProBands{{{0, 1}, {1, 4}, {4, 7}, {7, kNoLimit}}};

// The contract-status details: restricted, expiring or unsigned, holdouts, unrestricted, under contract, tagged.
constexpr int32_t kRestrictedYearsPro = 3;
constexpr int32_t kRestrictedLength = 3;

struct RosterModule {
    RosterScreenState state;
};
RosterModule g;

[[nodiscard]] RosterMode CurrentMode()
{
    return static_cast<RosterMode>(g.state.mode);
}

[[nodiscard]] const FilterRow* CurrentFilterRow()
{
    const auto& rows = g.state.filterRows;
    if (g.state.filterRow < 0 || g.state.filterRow >= static_cast<int32_t>(rows.size()))
        return nullptr;
    return &rows[g.state.filterRow];
}

[[nodiscard]] int32_t CurrentSortCode()
{
    const auto& kinds = g.state.sortKinds;
    if (g.state.sortKind < 0 || g.state.sortKind >= static_cast<int32_t>(kinds.size()))
        return kRosterOverallCode + 1;  // no rating attribute: the rating lists are empty
    return kinds[g.state.sortKind];
}

[[nodiscard]] int32_t PairedPosition(int32_t position)
{
    if (g.state.config.filterKind != 2 && g.state.config.filterKind != 3)
        return -1;
    for (const auto& pair : kPairedPositions) {
        if (pair[0] == position)
            return pair[1];
        if (pair[1] == position)
            return pair[0];
    }
    return -1;
}

[[nodiscard]] bool InBand(int32_t value, Band band)
{
    return value >= band.low && value < band.high;
}

[[nodiscard]] bool PassesPositionFilter(const franchise::PlayRow& rows, PlayerId player,
                                        const std::vector<PlayerId>& reserve)
{
    const FilterRow* row = CurrentFilterRow();
    if (row == nullptr)
        return true;
    const int32_t position = static_cast<int32_t>(rows.Position(player));
    switch (row->kind) {
    case FilterRowKind::OnePosition:
        return position == row->value || position == PairedPosition(row->value);
    case FilterRowKind::InjuredReserve:
        return std::find(reserve.begin(), reserve.end(), player) != reserve.end();
    case FilterRowKind::Offence:
    case FilterRowKind::Defence:
    case FilterRowKind::SpecialTeams: {
        const int32_t unit = static_cast<int32_t>(franchise::PosUnit(rows.Position(player)));
        return unit == static_cast<int32_t>(row->kind) - static_cast<int32_t>(FilterRowKind::Offence);
    }
    case FilterRowKind::All:
        return true;
    }
    return true;
}

/// The whole contract's bonus: the seven yearly parts, those of the years already played among them.
[[nodiscard]] int32_t BonusSum(const franchise::PlayRow& rows, PlayerId player)
{
    return rows.BonusTotal(player);
}

// A stored negotiation whose answer the player has not given yet.
[[nodiscard]] bool AnswerPending(PlayerId player)
{
    constexpr int32_t kFirstPendingState = 4;
    constexpr int32_t kLastPendingState = 9;
    const std::optional<franchise::NegotiationRecord> record = franchise::NegotiationRecordRead(player);
    return record && record->state >= kFirstPendingState && record->state <= kLastPendingState;
}

[[nodiscard]] bool IsFranchiseTagged(PlayerId player)
{
    PlayerId tagged = franchise::kNoPlayer;
    return tdb::DbExec("select PGID into ? from PFTA where PGID = ?"_q, &tagged, player) == tdb::DbResult::Ok;
}

/// The bonus bands of the contract screen's details 0..2, from the season's bonus amounts (highest first): 0 from the
/// first amount up, 1 from the second to the first, 2 from the third to the second; other details keep everyone.
[[nodiscard]] bool InBonusBand(int32_t bonus, int32_t detail)
{
    const auto& bands = g.state.bonusBands;
    if (detail < 0 || detail >= static_cast<int32_t>(bands.size()))
        return true;
    const int32_t low = bands[static_cast<size_t>(detail)];
    return bonus >= low && (detail == 0 || bonus < bands[static_cast<size_t>(detail - 1)]);
}

// The contract screen's detail bands and status conditions; true keeps the player.
[[nodiscard]] bool PassesContractDetail(const franchise::PlayRow& rows, PlayerId player, ContractSort sort)
{
    const int32_t detail = g.state.sortDetail;
    const int32_t yearsLeft = rows.ContractYearsLeft(player);
    const int32_t yearsPro = rows.YearsPro(player);
    const int32_t length = rows.ContractLength(player);
    auto band = [detail](const auto& bands, int32_t value) {
        return detail <= 0 || detail > static_cast<int32_t>(bands.size()) || InBand(value, bands[detail - 1]);
    };
    switch (sort) {
    case ContractSort::Salary:
        return detail <= 0 || detail > kContractYears || rows.SalaryForYear(player, detail - 1) != 0;
    case ContractSort::YearsLeft:
        return band(kYearsLeftBands, yearsLeft);
    case ContractSort::Age:
        return band(kAgeBands, rows.Age(player));
    case ContractSort::YearsPro:
        return band(kYearsProBands, yearsPro);
    case ContractSort::Status:
        switch (detail) {
        case 1:
            return yearsLeft == 0 && yearsPro == kRestrictedYearsPro && length == kRestrictedLength;
        case 2:
            return yearsLeft == 0 || rows.Team(player) == franchise::kFreeAgentTeam;
        case 3:
            return rows.Field(player, "PFHO"_cc) == 1;
        case 4:
            return yearsLeft == 0 && yearsPro > kRestrictedYearsPro && length != kRestrictedLength;
        case 5:
            return yearsLeft > 0;
        case 6:
            return IsFranchiseTagged(player);
        default:
            return true;
        }
    case ContractSort::Bonus:
        return InBonusBand(BonusSum(rows, player), detail);
    case ContractSort::Overall:
        return true;
    }
    return true;
}

/// A player's row of the draft list: his pick (15 while he is still to be had) and the team that took him.
struct DraftRecord {
    int32_t pick = kStillAvailable;
    TeamId team = franchise::kNoTeam;
    static constexpr int32_t kStillAvailable = 15;
};

[[nodiscard]] std::optional<DraftRecord> DraftRecordOf(PlayerId player)
{
    DraftRecord record;
    if (tdb::DbExec("select DRPN into ?, DRTM into ? from DRPL where PGID = ?"_q, &record.pick, &record.team, player) !=
        tdb::DbResult::Ok)
        return std::nullopt;
    return record;
}

[[nodiscard]] bool IsLeagueTeam(TeamId team)
{
    constexpr TeamId kLastLeagueTeam = 1008;
    constexpr TeamId kLastPoolTeam = 1023;
    return team <= kLastLeagueTeam || team > kLastPoolTeam;
}

/// The draft board's scouting and draft-status filters, and the pools of the roster's special entries: the free
/// agents and the draft prospects leave out the players whom a league team has drafted, whose rights lie with that
/// team. A prospect taken on draft day stays in the draft pool until the draft is over; listed with the prospects
/// still to be had, he would look as if he could be taken again. The draft board itself lists the whole class, its
/// draft-status filter choosing among them.
[[nodiscard]] bool PassesDraftFilters(PlayerId player)
{
    enum class EntryKind : int32_t { FreeAgents = 1, DraftProspects = 2 };
    const bool hasEntry =
        g.state.teamEntry >= 0 && g.state.teamEntry < static_cast<int32_t>(g.state.teamEntries.size());
    const int32_t entryKind = hasEntry ? g.state.teamEntries[static_cast<size_t>(g.state.teamEntry)].kind : -1;
    const bool draftBoard = CurrentMode() == RosterMode::DraftBoard;
    const bool poolEntry = !draftBoard && (entryKind == static_cast<int32_t>(EntryKind::FreeAgents) ||
                                           entryKind == static_cast<int32_t>(EntryKind::DraftProspects));
    if (!poolEntry && !draftBoard)
        return true;
    const std::optional<DraftRecord> record = DraftRecordOf(player);
    if (poolEntry && record && IsLeagueTeam(record->team))
        return false;
    if (!draftBoard)
        return true;
    enum class Scouting : int32_t { All, UnscoutedOnly, ScoutedOnly };
    const bool scouted = RosterPlayerScoutState(player) != 0;
    switch (static_cast<Scouting>(g.state.scoutingFilter)) {
    case Scouting::UnscoutedOnly:
        if (scouted)
            return false;
        break;
    case Scouting::ScoutedOnly:
        if (!scouted)
            return false;
        break;
    case Scouting::All:
        break;
    }
    enum class DraftStatus : int32_t { All, DraftedOnly, AvailableOnly, TakenByUser };
    const bool available = !record || record->pick == DraftRecord::kStillAvailable;
    switch (static_cast<DraftStatus>(g.state.draftStatusFilter)) {
    case DraftStatus::DraftedOnly:
        return !available;
    case DraftStatus::AvailableOnly:
        return available;
    case DraftStatus::TakenByUser:
        return record && record->team == franchise::FranUserTeamId();
    case DraftStatus::All:
        break;
    }
    return true;
}

/// The players whom a list leaves out before its filters: in the roster outside the counts, those that the team's
/// position counts hold apart as unavailable (contract run out, too hurt to play, inactive).
struct ListExclusions {
    std::vector<PlayerId> reserve;
    std::vector<PlayerId> counted;
};

[[nodiscard]] bool Holds(const std::vector<PlayerId>& players, PlayerId player)
{
    return std::find(players.begin(), players.end(), player) != players.end();
}

[[nodiscard]] std::vector<PlayerId> PositionCountList(TeamId team)
{
    franchise::RosterCounts counts;
    if (franchise::RosterCountByPosition(team, franchise::PosScheme::Player, counts) != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The position counts of team %d could not be read; the roster shows every player.\n",
                     team);
        return {};
    }
    return counts.unavailablePlayers;
}

[[nodiscard]] bool PassesFilters(const franchise::PlayRow& rows, PlayerId player, const ListExclusions& excluded)
{
    if (!PassesPositionFilter(rows, player, excluded.reserve))
        return false;
    if (CurrentMode() == RosterMode::RosterOutsideCounts && Holds(excluded.counted, player))
        return false;
    const FilterRow* row = CurrentFilterRow();
    const bool reserveRow = row != nullptr && row->kind == FilterRowKind::InjuredReserve;
    const int32_t injury = RosterPlayerInjury(player);
    if (g.state.config.listMode == 1 && g.state.sortKind != 0 && !reserveRow && injury != g.state.sortKind)
        return false;
    if (CurrentMode() == RosterMode::RosterWithReserve && injury == 0)
        return false;
    constexpr std::array<int32_t, 4> kLastPickOfRound{0, 1, 5, 10};
    if (g.state.draftRoundFilter > 0 && g.state.draftRoundFilter < static_cast<int32_t>(kLastPickOfRound.size()) &&
        rows.Pdro(player) > kLastPickOfRound[g.state.draftRoundFilter])
        return false;
    if (g.state.leave == LeaveState::FromTrade &&
        ((TradeProposalHasUserPlayer(player) || TradeProposalHasOtherPlayer(player)) ||
         rows.ContractYearsLeft(player) <= 0 || AnswerPending(player)))
        return false;
    if (CurrentMode() == RosterMode::Contracts && g.state.config.listMode == 2 &&
        !PassesContractDetail(rows, player, static_cast<ContractSort>(g.state.sortKind)))
        return false;
    if (!PassesDraftFilters(player))
        return false;
    return true;
}

/// A player's rating as the rating team knows it: high is the exact rating for its own players and the top of the
/// scouts' range for the others; low is the bottom of that range.
struct Ratings {
    int32_t high = 0;
    int32_t low = 0;
};

/// The keys by which a list of ratings is ordered, best first: the top of the rating that the rating team sees,
/// then its bottom.
[[nodiscard]] RosterListEntry RatingKeys(PlayerId player, Ratings ratings)
{
    return {player, ratings.high, ratings.low};
}

[[nodiscard]] Ratings RateFor(const franchise::PlayRow& rows, PlayerId player, int32_t attribute, TeamId ratingTeam,
                              bool own)
{
    const franchise::PlayRow::Look look{static_cast<franchise::Position>(DepthSubViewPosition(g.state.subView)),
                                        franchise::InjuryEffect::Ignored};
    if (attribute >= kRosterOverallCode) {
        const int32_t low = rows.LowOverall(player, ratingTeam, look);
        return {own ? rows.ExactOverall(player, ratingTeam, look) : rows.HighOverall(player, ratingTeam, look), low};
    }
    auto view = [&](franchise::RatingMode mode) {
        const franchise::RatingViewKey key{player, mode, {}, look.position, look.injury};
        const std::optional<franchise::PlayerRatingView> v = rows.RatingView(key);
        return v ? v->attributes[attribute] : 0;
    };
    return {view(own ? franchise::RatingMode::Exact : franchise::RatingMode::High), view(franchise::RatingMode::Low)};
}

/// Whether the sort detail keeps one rating band of the list only.
[[nodiscard]] bool KeepsOneRatingBand()
{
    const bool contractsByOverall =
        CurrentMode() == RosterMode::Contracts && g.state.sortKind == static_cast<int32_t>(ContractSort::Overall);
    const bool bandsApply = (g.state.config.listMode == 0 && g.state.config.sortScheme == 0) || contractsByOverall;
    return bandsApply && g.state.sortDetail < kBandCount;
}

[[nodiscard]] bool InRatingBand(int32_t rating)
{
    if (!KeepsOneRatingBand())
        return true;
    const int32_t band = (rating == 0 || rating > kTopBandFloor) ? 0 : rating >= kMiddleBandFloor ? 1 : 2;
    return band == g.state.sortDetail;
}

/// The salary that orders the contract screen: that of the season the sort detail names (1 is this season), or the
/// whole contract's, all seven seasons summed, when the detail keeps every season.
[[nodiscard]] int32_t SortedSalary(const franchise::PlayRow& rows, PlayerId player)
{
    const int32_t detail = g.state.sortDetail;
    if (detail >= 1 && detail <= kContractYears)
        return rows.SalaryForYear(player, detail - 1);
    int32_t sum = 0;
    for (int32_t season = 0; season < kContractYears; ++season)
        sum += rows.SalaryForYear(player, season);
    return sum;
}

/// Whether the list is ordered by a column of the contracts, so that no rating goes into its keys.
[[nodiscard]] bool KeyedByContract()
{
    if (CurrentMode() != RosterMode::Contracts || g.state.config.listMode != 2)
        return false;
    switch (static_cast<ContractSort>(g.state.sortKind)) {
    case ContractSort::Salary:
    case ContractSort::Bonus:
    case ContractSort::YearsLeft:
    case ContractSort::Status:
    case ContractSort::Age:
    case ContractSort::YearsPro:
        return true;
    case ContractSort::Overall:
        break;
    }
    return false;
}

[[nodiscard]] RosterListEntry KeysOf(const franchise::PlayRow& rows, PlayerId player, Ratings ratings)
{
    if (!KeyedByContract())
        return RatingKeys(player, ratings);
    const int32_t age = rows.Age(player);
    const int32_t yearsPro = rows.YearsPro(player);
    switch (static_cast<ContractSort>(g.state.sortKind)) {
    case ContractSort::Salary:
        return {player, SortedSalary(rows, player), player};
    case ContractSort::Bonus:
        return {player, BonusSum(rows, player), player};
    case ContractSort::YearsLeft:
    case ContractSort::Status:
        return {player, -rows.ContractYearsLeft(player), rows.ContractLength(player)};
    case ContractSort::Age:
        return {player, -age, yearsPro};
    case ContractSort::YearsPro:
        return {player, yearsPro, -age};
    case ContractSort::Overall:
        break;
    }
    return RatingKeys(player, ratings);
}

// Which players the list starts from, before its filters.
[[nodiscard]] bool ModeHasRows(int32_t attribute)
{
    switch (CurrentMode()) {
    case RosterMode::DraftBoard:
    case RosterMode::RosterWithReserve:
    case RosterMode::Contracts:
        return true;
    case RosterMode::DepthChart:
        return attribute <= kRosterOverallCode;
    default:
        break;
    }
    if (g.state.config.listMode == 0)
        return attribute <= kRosterOverallCode;
    return g.state.config.listMode == 3;
}

// The second team of screens that show one side only.
constexpr TeamId kNoSecondTeam = 3;

struct ModeTeams {
    TeamId first;
    TeamId second;
};

[[nodiscard]] ModeTeams TeamsForMode(RosterMode mode)
{
    // Choosing a player for a place of the proposal lists the team of that place's side: the other team's places
    // take the other team's players.
    if (g.state.leave == LeaveState::FromTrade)
        return {mode == RosterMode::Contracts ? TradeProposalOtherTeam() : TradeProposalSelectedTeam(), kNoSecondTeam};
    switch (mode) {
    case RosterMode::DraftBoard:
    case RosterMode::Options:  // the combine's screens: the draft class that the scouts watch
    case RosterMode::Extra:
        return {franchise::kDraftPoolTeam, kNoSecondTeam};
    case RosterMode::RosterWithReserve:
    case RosterMode::Development:
    case RosterMode::Contracts:
    case RosterMode::RosterOutsideCounts:
        return {RosterShownTeam(), kNoSecondTeam};
    default:
        break;
    }
    if (!Shell().IsInGameRunning())
        return {RosterShownTeam(), kNoSecondTeam};
    // On game day the user's side comes first and the other side second.
    const TeamId user = RosterShownTeam();
    const TeamId home = match::TeamDbTeamId(0);
    return {user, home == user ? match::TeamDbTeamId(1) : home};
}

[[nodiscard]] int32_t LeagueIndexOf(TeamId team)
{
    const auto teams = franchise::LeagueTeams();
    const auto found = std::find(teams.begin(), teams.end(), team);
    return found == teams.end() ? static_cast<int32_t>(teams.size()) : static_cast<int32_t>(found - teams.begin());
}

}  // namespace

RosterScreenState& RosterState()
{
    return g.state;
}

void RosterStateReset()
{
    g.state = RosterScreenState{};
    g.state.subViewScreens = kSubViewScreens;
}

void RosterResetState()
{
    g.state.teamEntries.clear();
    g.state.teamEntry = 0;
    g.state.filterRows.clear();
    g.state.filterRow = 0;
    g.state.sortKinds.clear();
    g.state.sortKind = 0;
    g.state.sortDetail = 0;
    g.state.sortDetailCount = 0;
    g.state.scoutingFilter = 0;
    g.state.draftStatusFilter = 0;
    g.state.draftRoundFilter = 0;
    g.state.optionCount = RosterScreenState{}.optionCount;
    g.state.option = 0;
    g.state.formationList = RosterScreenState{}.formationList;
    g.state.formationSet = 0;
    g.state.current = 0;
    // The contract screen names its seasons from this one on, as the salary columns count them.
    if (CurrentMode() == RosterMode::Contracts)
        g.state.baseYear = franchise::CalCalendarYear();
}

void RosterFreeLists()
{
    g.state.list.clear();
}

int32_t RosterListEntryCompare(const RosterListEntry& a, const RosterListEntry& b)
{
    if (a.firstKey != b.firstKey)
        return a.firstKey < b.firstKey ? -1 : 1;
    if (a.secondKey != b.secondKey)
        return a.secondKey < b.secondKey ? -1 : 1;
    // Ids order as unsigned numbers, so that no id sorts below another by its sign.
    const auto first = static_cast<uint32_t>(a.player);
    const auto second = static_cast<uint32_t>(b.player);
    if (first != second)
        return first < second ? -1 : 1;
    return 0;
}

std::vector<int32_t> RosterSortKindList(bool keepAttributes, FilterRowKind rowKind)
{
    std::vector<int32_t> kinds;
    const int32_t listMode = g.state.config.listMode;
    if (!keepAttributes && listMode != 0) {
        const int32_t count = listMode == 1 ? kInjurySortKinds : listMode == 2 ? kContractSortKinds : 0;
        for (int32_t kind = 0; kind < count; ++kind)
            kinds.push_back(kind);
        return kinds;
    }
    if (static_cast<int32_t>(rowKind) > kLastRowKindWithSorts)
        return kinds;
    if (rowKind == FilterRowKind::OnePosition) {
        const FilterRow* row = CurrentFilterRow();
        return AttributeColumnsForPosition(row != nullptr ? row->value : 0);
    }
    return {kAllPositionSortKinds.begin(), kAllPositionSortKinds.end()};
}

bool RosterSelectFilterRow(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(g.state.filterRows.size()) || row == g.state.filterRow)
        return false;
    g.state.filterRow = row;
    if (g.state.config.listMode != 0)
        return false;
    g.state.sortKinds = RosterSortKindList(false, g.state.filterRows[row].kind);
    g.state.sortKind = 0;
    return true;
}

std::string RosterFilterRowText(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(g.state.filterRows.size()))
        return {};
    const FilterRow& filter = g.state.filterRows[row];
    if (filter.kind == FilterRowKind::OnePosition) {
        return DepthSlotName(g.state.config.filterKind == 2 || g.state.config.filterKind == 3 ? 1 : 0, filter.value);
    }
    for (const FilterRowTextId& text : kFilterRowTexts)
        if (text.kind == filter.kind)
            return franchise::LookupUiText(text.text);
    return {};
}

int32_t RosterFilterPositionMinimum()
{
    const FilterRow* row = CurrentFilterRow();
    if (row == nullptr || row->kind != FilterRowKind::OnePosition)
        return 0;
    const int32_t position =
        franchise::PosConvert({franchise::PosScheme::Player, row->value}, franchise::PosScheme::Roster);
    return position < 0 ? 0 : franchise::PosRosterNeed({franchise::PosScheme::Roster, position});
}

void RosterPopupExitResult(uint8_t result)
{
    if (result == 0)
        RosterLeaveDepth();
}

int32_t RosterListCount()
{
    return static_cast<int32_t>(g.state.list.size());
}

void RosterSetExitState(int32_t state)
{
    g.state.leave = static_cast<LeaveState>(state);
}

int32_t RosterExitState()
{
    return static_cast<int32_t>(g.state.leave);
}

TeamId RosterShownTeam()
{
    return Shell().IsInGameRunning() ? match::UserSideTeamId() : franchise::FranUserTeamId();
}

std::vector<RosterListEntry> RosterBuildList(TeamId team)
{
    std::vector<RosterListEntry> entries;
    const int32_t attribute = CurrentSortCode();
    if (!ModeHasRows(attribute))
        return entries;
    const TeamId ratingTeam = RosterShownTeam();
    const TeamId listed = CurrentMode() == RosterMode::DraftBoard ? franchise::kDraftPoolTeam : team;
    // No team is the whole league: the players of every league team, each rated as his own team's are.
    const bool wholeLeague = listed == franchise::kNoTeam;
    franchise::PlayRow rows =
        wholeLeague ? franchise::PlayRow(franchise::RosterSelection{.team = franchise::kLastLeagueTeam,
                                                                    .teams = franchise::RosterSelection::Teams::UpTo})
                    : franchise::PlayRow(listed);
    ListExclusions excluded;
    const FilterRow* row = CurrentFilterRow();
    if (row != nullptr && row->kind == FilterRowKind::InjuredReserve &&
        franchise::InjReserveList(team, excluded.reserve) != franchise::DbResult::Ok)
        excluded.reserve.clear();
    if (CurrentMode() == RosterMode::RosterOutsideCounts)
        excluded.counted = PositionCountList(team);
    const bool contractsByOverall =
        CurrentMode() == RosterMode::Contracts && g.state.sortKind == static_cast<int32_t>(ContractSort::Overall);
    const int32_t rated = contractsByOverall ? kRosterOverallCode : attribute;
    // A player's rating is worked out from the scouting of every attribute: a list ordered by its contracts, with
    // no band to keep, does without it, which on the whole league's contract list is most of the time it takes.
    const bool needsRatings = !KeyedByContract() || KeepsOneRatingBand();
    g.state.building = true;
    for (bool more = rows.First(); more; more = rows.Next()) {
        RosterFramePump();
        const PlayerId player = rows.CurrentId();
        if (!PassesFilters(rows, player, excluded))
            continue;
        const bool own = (wholeLeague ? rows.Team(player) : team) == ratingTeam;
        const Ratings ratings =
            needsRatings ? RateFor(rows, player, std::min(rated, kRosterOverallCode), ratingTeam, own) : Ratings{};
        if (!InRatingBand(ratings.high))
            continue;
        entries.push_back(KeysOf(rows, player, ratings));
    }
    g.state.building = false;
    // Best first: descending in every key.
    std::sort(entries.begin(), entries.end(),
              [](const RosterListEntry& a, const RosterListEntry& b) { return RosterListEntryCompare(a, b) > 0; });
    return entries;
}

int32_t RosterTeamIndexOfShown()
{
    constexpr int32_t kListKindOneSide = 5;
    constexpr int32_t kDraftTaskEntry = 33;
    if (g.state.config.listKind == kListKindOneSide)
        return 0;
    if (CurrentMode() == RosterMode::Contracts && g.state.leave == LeaveState::FromTrade)
        return LeagueIndexOf(TradeProposalOtherTeam());
    if (g.state.leave == LeaveState::FromTrade)
        return LeagueIndexOf(TradeProposalSelectedTeam());
    if (CurrentMode() == RosterMode::Development && RosterTask9Running())
        return kDraftTaskEntry;
    return Shell().IsInGameRunning() ? 0 : LeagueIndexOf(RosterShownTeam());
}

int32_t RosterModeShown(int32_t mode)
{
    // On game day the depth chart is the match's: the drill's while a practice drill runs.
    if (mode != static_cast<int32_t>(RosterMode::DepthChart) || !Shell().IsInGameRunning())
        return mode;
    return static_cast<int32_t>(pending::PracticeDrillActive() ? RosterMode::DrillDepth : RosterMode::GameDayDepth);
}

int32_t RosterSwitchMode(int32_t mode)
{
    if (mode < 0 || mode >= kRosterModeCount)
        return g.state.mode;
    mode = RosterModeShown(mode);
    const bool alreadyShown = mode == g.state.mode && !g.state.forcedRefresh;
    const bool fromDevelopmentOrContracts = mode == static_cast<int32_t>(RosterMode::SinglePlayer) &&
                                            (g.state.mode == static_cast<int32_t>(RosterMode::Development) ||
                                             g.state.mode == static_cast<int32_t>(RosterMode::Contracts));
    if (alreadyShown || fromDevelopmentOrContracts)
        return g.state.mode;
    if (g.state.subViewScreens[0] == 0)
        g.state.subViewScreens = kSubViewScreens;
    const auto [first, second] = TeamsForMode(static_cast<RosterMode>(mode));
    RosterFreeLists();
    g.state.config = kModeConfigs[mode];
    g.state.mode = mode;
    g.state.subView = 0;
    RosterResetState();
    RosterBuildTeamEntries();
    RosterSetTeams(first, second);
    g.state.teamEntry = RosterTeamIndexOfShown();
    RosterBuildPositionFilters();
    const FilterRow* row = CurrentFilterRow();
    g.state.sortKinds = RosterSortKindList(false, row != nullptr ? row->kind : FilterRowKind::All);
    (void)RosterSetupSortDetails();  // whether details apply only matters to the sort-detail selector
    if (CurrentMode() == RosterMode::Contracts && RosterDraftMoneyThresholds() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The contract grades could not be grown to this season; they keep the first season's.\n");
    DepthChartModeSwitched();
    g.state.forcedRefresh = false;
    // The list is that of the team entry the mode opens on, which is not always the shown team (the draft
    // prospects while the scouts take names), so that the team named above the list is the one listed.
    g.state.list = RosterBuildList(RosterListTeam());
    g.state.initialised = true;
    return g.state.mode;
}

void RosterLeave()
{
    if (CurrentMode() == RosterMode::Development)
        DevelopmentCacheFree();
    RosterFreeLists();
    g.state.forcedRefresh = true;
    g.state.initialised = false;
}

void RosterLeaveDepth()
{
    if (CurrentMode() == RosterMode::DepthChart)
        (void)OfficeRestoreViewScreen();  // without an office to go back to, the screen stays where it is
    else if (CurrentMode() == RosterMode::GameDayDepth || CurrentMode() == RosterMode::DrillDepth)
        QaiSendSideControlChange(match::SideControlType::Field);
    RosterLeave();
    g.state.leave = LeaveState::Left;
}

int32_t RosterExitByMode()
{
    constexpr int32_t kTradeProposalScreen = 37;
    constexpr int32_t kScreenLevel = 2;
    if (g.state.mode >= kRosterModeCount)
        return 0;
    switch (CurrentMode()) {
    case RosterMode::DepthChart:
    case RosterMode::GameDayDepth:
    case RosterMode::DrillDepth:
        DepthCheckEmptyStarters();  // it leaves the screen itself, at once or once the user has answered
        return 0;
    case RosterMode::SinglePlayer:
    case RosterMode::SinglePlayerAlt:
        return 0;  // these leave through their own questions
    case RosterMode::FormationDepth:
        if (Shell().IsInGameRunning()) {
            QaiSendSideControlChange(match::SideControlType::Field);
            return 1;
        }
        break;
    case RosterMode::Development:
        if (g.state.leave == LeaveState::FromTrade)
            return ScreenRequestSubmit(kTradeProposalScreen, kScreenLevel, RequestMode::Normal, 0, nullptr) ? 1 : 0;
        if (g.state.leave == LeaveState::FromOffice)
            return OfficeRestoreViewScreen() >= 0 ? 1 : 0;
        return 0;
    case RosterMode::DraftBoard:
        if (office::OfficeFocusedView() < 0)
            return 0;
        OfficeActivateFocusedView();
        return 1;
    default:
        break;
    }
    // The office screens go back to the object the user came from.
    (void)OfficeRestoreViewScreen();
    return 1;
}

int32_t RosterAttemptExit()
{
    if ((g.state.refreshDelayed && g.state.refreshCountdown == 0) || g.state.building)
        return 0;
    constexpr int32_t kRefreshCountdown = 60;
    g.state.refreshDelayed = false;
    g.state.refreshCountdown = kRefreshCountdown;
    if (g.state.subView != 0) {
        g.state.subView = 0;
        return 1;
    }
    if (RosterExitByMode() != 1)
        return 0;
    RosterLeave();
    g.state.leave = LeaveState::Left;
    return 1;
}

}  // namespace ui
