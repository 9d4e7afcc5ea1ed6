#include "match/world/presnap/substitutions.h"

#include "franchise/data/game_state.h"
#include "franchise/data/position_ids.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/lineup.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/state/scrimmage.h"
#include "match/setup/match_teams.h"
#include "match/setup/side_setup.h"

namespace match {
namespace {

constexpr int32_t kThirdDown = 3;
/// On third down with more than this to go the offense sends in its third-down back.
constexpr int32_t kLongYardage = 3;

bool ThirdAndLong()
{
    return ScrimDown() == kThirdDown && ScrimYardsToGo() > kLongYardage;
}

bool SkipTired(franchise::PlayerId player)
{
    return SubTired(static_cast<int32_t>(player));
}

bool SkipInjured(franchise::PlayerId player)
{
    return SubInjured(static_cast<int32_t>(player));
}

}  // namespace

void SubstitutionsInit()
{
    // The injured test is the one that always holds; a tired player still plays when nobody else can.
    franchise::LineupSetSkipTestA(SkipInjured);
    franchise::LineupSetSkipTestB(SkipTired);
}

void SubstitutionsShutdown()
{
    franchise::LineupResetSkipTestA();
}

bool SubTired(int32_t playerId)
{
    return IsFlaggedTired(playerId);
}

bool SubInjured(int32_t playerId)
{
    const auto id = static_cast<franchise::PlayerId>(playerId);
    if (!franchise::IsInGameRunning())
        return franchise::InjIsInjured(id) && !franchise::InjMayPlayHurt(id);
    return (franchise::InjIsInGameInjured(id) && !franchise::InjInGameStatus(id)) ||
           franchise::InjHasShortInGameInjury(id);
}

tdb::DbResult SubPackageApply(int32_t side, const PersonnelRecord& personnel)
{
    // In a match the depth chart is the match's copy of both teams, which the caller closes once the line-up is
    // read; outside one (practice, the designer) it is the franchise's chart of the side's chosen team.
    const bool inMatch = TeamDbBothSet();
    const auto team = static_cast<franchise::TeamId>(inMatch ? TeamDbTeamId(SideToTeamIndex(side)) : SideTeamId(side));
    if (inMatch) {
        const tdb::DbResult opened =
            franchise::DepthCursorOpen(TeamDbTeamId0(), TeamDbTeamId1(), franchise::kMatchDepth.depth);
        if (opened != tdb::DbResult::Ok)
            return opened;
    }
    const tdb::DbResult read = franchise::LineupReadDepth(team);
    if (read != tdb::DbResult::Ok)
        return read;
    const bool thirdAndLong = ThirdAndLong();
    franchise::Formation formation{};
    for (size_t place = 0; place < formation.size(); ++place) {
        auto role = static_cast<franchise::Position>(personnel.places[place].role);
        if (thirdAndLong && role == franchise::Position::HB)
            role = franchise::Position::ThirdDownBack;
        formation[place] = {role, static_cast<int32_t>(personnel.places[place].depth) - 1};
    }
    franchise::LineupInitSlots(formation);
    franchise::LineupFill();
    return tdb::DbResult::Ok;
}

}  // namespace match
