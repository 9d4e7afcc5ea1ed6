/*
 * Keeps two fixed lists of function pointers and hands them out as spans; running the hooks, and
 * stopping at a failure, is left to the caller.
 */
#include "franchise/season/mode_caches.h"

#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/players/year_end.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/season/range_tables.h"
#include "franchise/season/team_control.h"
#include "franchise/staff/league/league_grid.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/skivors/staff_model.h"

#include <array>

namespace franchise {
namespace {

// An entry added here needs its release at the mirrored place in the list below, unless it holds
// nothing to free.
constexpr std::array<ModeCacheSetup, 12> kSetupHooks = {
    LeagueStructureModuleOpen, PosSchemesLoad,        OverallWeightsLoad, DepthTablesOpen,
    RangeTablesInit,           TeamControlModuleInit, CareerSpansLoad,    YearsFitLoad,
    RetirementAgesLoad,        StaffConstantsLoad,    StadiumDeclineLoad, RelocationConstantsLoad,
};

// Runs the set-up backwards, so the league structure, opened first, closes last.
// StadiumDeclineLoad has no partner, so indexes in the two lists don't pair up.
constexpr std::array<ModeCacheRelease, 11> kReleaseHooks = {
    RelocationConstantsClear, StaffConstantsClear,       RetirementAgesClear,        YearsFitFree,
    CareerSpansFree,          TeamControlModuleShutdown, RangeTablesShutdown,        DepthTablesClose,
    OverallWeightsClear,      PosSchemesReset,           LeagueStructureModuleClose,
};

}  // namespace

std::span<const ModeCacheSetup> ModeCacheSetupHooks()
{
    return kSetupHooks;
}

std::span<const ModeCacheRelease> ModeCacheReleaseHooks()
{
    return kReleaseHooks;
}

}  // namespace franchise
