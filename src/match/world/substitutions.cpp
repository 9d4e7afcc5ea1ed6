#include "match/world/critical_moments.h"

#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/setup/match_teams.h"

#include "franchise/records/roster/lineup.h"

#include <algorithm>

namespace match {
namespace {

constexpr int32_t kThirdDown = 3;
/// More than this to go on third down sends the third-down back in for the halfback.
constexpr float kThirdAndLongYards = 3.0f;

bool ThirdAndLong()
{
    return ScrimDown() == kThirdDown && ScrimLineToGain() - ScrimBallSpot().y > kThirdAndLongYards;
}

}  // namespace

void SubPackageApply(int32_t side, const PlayPersonnelPairs& personnel)
{
    const bool thirdAndLong = ThirdAndLong();
    franchise::Formation formation{};
    for (size_t place = 0; place < formation.size(); ++place) {
        auto role = static_cast<PositionCode>(personnel.pairs[place][0]);
        if (thirdAndLong && role == PositionCode::HB)
            role = PositionCode::ThirdDownBack;
        // The personnel counts its depth slots from 1; the chart from 0.
        const int32_t depth = std::max(0, personnel.pairs[place][1] - 1);
        formation[place] = {static_cast<franchise::Position>(role), depth};
    }
    // A chart that cannot be read leaves the line-up empty; the caller keeps the players it has.
    if (franchise::DepthCursorOpen(TeamDbTeamId(0), TeamDbTeamId(1), franchise::kMatchDepth.depth) != DbResult::Ok)
        return;
    const DbResult read = franchise::LineupReadDepth(TeamDbTeamId(SideToTeamIndex(side)));
    franchise::LineupInitSlots(formation);
    if (read == DbResult::Ok)
        franchise::LineupFill();
}

}  // namespace match
