/*
 * Fills the parts of RosterState that a roster screen steps through: team entries, position filter
 * rows, sort details and money bands, with the mode's configuration choosing among fixed tables.
 * RosterBuildTeamEntries has to run before RosterSetTeams, because it clears the entries that the
 * latter writes the teams into. The bands made here are what RowGrade compares salaries and
 * bonuses with. The injury code stands apart and reads only the player's injury.
 */
#include "ui/roster/roster_lists.h"

#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"

#include <array>

namespace ui {
namespace {

constexpr int32_t kLeagueTeams = 32;
constexpr int32_t kAllPositionsValue = 0;
// Fills the value of a group row, where the kind alone says what is shown; it is no position,
// those of the players being 0 to 20.
constexpr int32_t kGroupRowValue = 31;
constexpr int32_t kPlayerPositions = 21;
constexpr franchise::TeamId kFirstTeamId = 1;

// The special entries after the league teams, by list kind; kinds 4 to 6 have no league teams.
struct TeamEntryPlan {
    // Where this is set the 32 league teams come first and the extras follow, so list kind 0 has
    // 35 entries and kind 3 has 33.
    bool leagueTeams;
    std::array<TeamEntry, 3> extra;
    int32_t extraCount;
};
// The index is the list kind. The first team in the rows of kinds 4 and 5 only holds the place
// until RosterSetTeams puts in the real one.
constexpr std::array<TeamEntryPlan, 7> kTeamEntryPlans{{
    {true, {{{1, franchise::kNoTeam}, {2, franchise::kNoTeam}, {3, franchise::kNoTeam}}}, 3},
    {true, {{{1, franchise::kNoTeam}, {5, franchise::kNoTeam}}}, 2},
    {true, {}, 0},
    {true, {{{3, franchise::kNoTeam}}}, 1},
    {false, {{{0, kFirstTeamId}, {0, kFirstTeamId}}}, 2},
    {false, {{{0, kFirstTeamId}}}, 1},
    {false, {{{2, kFirstTeamId}}}, 1},
}};
constexpr int32_t kListKindOneSide = 5;
constexpr int32_t kListKindTwoSides = 4;

// The positions of the depth-chart filters.
constexpr std::array<int32_t, 17> kDepthFilterPositions{0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 14, 16, 17, 18, 19, 20};

// Sort details of the contract screen, by sort kind: how many there are and which is current at first.
struct SortDetailPlan {
    int32_t count;
    int32_t detail;
};
// Indexed by sort kind, in the order of RowGrade's sorts. The first pair gives the salary sort
// eight details and starts it at 0, the whole contract.
constexpr std::array<SortDetailPlan, 7> kContractSortDetails{{{8, 0}, {4, 3}, {4, 0}, {4, 3}, {4, 0}, {5, 0}, {7, 0}}};
constexpr SortDetailPlan kRatingSortDetails{4, 3};

// The contract grades of the league's first season, in money units: salaries of $1.5M and $750K, bonuses of $500K
// and $150K.
constexpr std::array<int32_t, 3> kFirstSeasonSalaryBands{150, 75, 0};
constexpr std::array<int32_t, 3> kFirstSeasonBonusBands{50, 15, 0};
// Taken from the calendar year to get the season number: 2008 is season 3.
constexpr int32_t kFirstSeasonYear = 2005;  ///< the calendar year of season 0 of the growth table

franchise::DbResult GrowBands(const std::array<int32_t, 3>& first, std::array<int32_t, 3>& grown)
{
    // The first-season amounts are copied before any growth, so the bands hold usable numbers even
    // when the first projection fails. A failure ends the loop, and the amounts after it stay as
    // copied.
    grown = first;
    const int32_t now = franchise::CalCalendarYear() - kFirstSeasonYear;
    for (int32_t& amount : grown)
        DB_TRY(franchise::SalaryProject(0, now, amount));
    return franchise::DbResult::Ok;
}

}  // namespace

void RosterBuildTeamEntries()
{
    RosterScreenState& state = RosterState();
    state.teamEntries.clear();
    const int32_t kind = state.config.listKind;
    // An unknown list kind leaves the entries empty, as they were cleared before this check.
    if (kind < 0 || kind >= static_cast<int32_t>(kTeamEntryPlans.size()))
        return;
    const TeamEntryPlan& plan = kTeamEntryPlans[kind];
    if (plan.leagueTeams)
        for (int32_t i = 0; i < kLeagueTeams; ++i)
            state.teamEntries.push_back({0, franchise::LeagueTeamIdAt(i)});
    for (int32_t i = 0; i < plan.extraCount; ++i)
        state.teamEntries.push_back(plan.extra[i]);
}

void RosterSetTeams(franchise::TeamId first, franchise::TeamId second)
{
    RosterScreenState& state = RosterState();
    state.team = first;
    state.secondTeam = second;
    // The entries are touched only if they have been built; the screen's own two teams are stored
    // in any case.
    if (state.config.listKind == kListKindOneSide && !state.teamEntries.empty())
        state.teamEntries[0].team = first;
    if (state.config.listKind == kListKindTwoSides && state.teamEntries.size() >= 2) {
        state.teamEntries[0].team = first;
        state.teamEntries[1].team = second;
    }
}

void RosterBuildPositionFilters()
{
    RosterScreenState& state = RosterState();
    state.filterRows.clear();
    // The rows are about to change, so the old selection could point past the new list or at
    // another filter.
    state.filterRow = 0;
    switch (state.config.filterKind) {
    case 0:
    case 1:
        state.filterRows.push_back({FilterRowKind::All, kAllPositionsValue});
        for (int32_t position = 0; position < kPlayerPositions; ++position)
            state.filterRows.push_back({FilterRowKind::OnePosition, position});
        for (FilterRowKind group : {FilterRowKind::Offence, FilterRowKind::Defence, FilterRowKind::SpecialTeams})
            state.filterRows.push_back({group, kGroupRowValue});
        // Kind 1 is kind 0 with one more row at the end: 26 rows against 25.
        if (state.config.filterKind == 1)
            state.filterRows.push_back({FilterRowKind::InjuredReserve, kGroupRowValue});
        break;
    case 3:
        state.filterRows.push_back({FilterRowKind::All, kAllPositionsValue});
        // Kind 3 is the list of kind 2 with a row for all positions in front, 18 rows against 17,
        // hence the fall into the next case.
        [[fallthrough]];
    case 2:
        for (int32_t position : kDepthFilterPositions)
            state.filterRows.push_back({FilterRowKind::OnePosition, position});
        break;
    default:
        break;
    }
}

bool RosterSetupSortDetails()
{
    RosterScreenState& state = RosterState();
    switch (state.config.sortScheme) {
    case 0:
        state.sortDetail = kRatingSortDetails.detail;
        state.sortDetailCount = kRatingSortDetails.count;
        return false;
    case 1:
        // A sort kind outside the table keeps the details already set, and the answer is still
        // true.
        if (state.sortKind >= 0 && state.sortKind < static_cast<int32_t>(kContractSortDetails.size())) {
            state.sortDetail = kContractSortDetails[state.sortKind].detail;
            state.sortDetailCount = kContractSortDetails[state.sortKind].count;
        }
        return true;
    default:
        return false;
    }
}

int32_t RosterPlayerInjury(franchise::PlayerId player)
{
    constexpr int32_t kHealthy = 0;
    // Shared by an injury that does not linger and by status step 0 of one that does.
    constexpr int32_t kOut = 1;
    // Playing hurt: probable, questionable and doubtful, in that order.
    constexpr std::array<int32_t, 4> kHurtCodes{kOut, 4, 3, 2};
    std::optional<franchise::Injury> injury;
    // A failed lookup counts as healthy, so the caller gets no sign of the failure.
    if (player == franchise::kNoPlayer || franchise::InjLookup(player, injury) != franchise::DbResult::Ok || !injury)
        return kHealthy;
    if (injury->length == franchise::kInjuryHealed)
        return kHealthy;
    if (!injury->Lingers())
        return kOut;
    const auto status = franchise::InjStatusStep(franchise::InjEffectiveness(*injury));
    // The status step is the index: step 0 gives code 1 and step 3 gives code 2. The table has
    // four entries, so a further step would need one here.
    return kHurtCodes[static_cast<size_t>(status)];
}

franchise::DbResult RosterDraftMoneyThresholds()
{
    RosterScreenState& state = RosterState();
    // Both sets are grown before either result is looked at, so a failure on the salaries still
    // leaves the bonus bands filled. If both fail, the salary failure is the one returned.
    const franchise::DbResult salaries = GrowBands(kFirstSeasonSalaryBands, state.salaryBands);
    const franchise::DbResult bonuses = GrowBands(kFirstSeasonBonusBands, state.bonusBands);
    return salaries != franchise::DbResult::Ok ? salaries : bonuses;
}

}  // namespace ui
