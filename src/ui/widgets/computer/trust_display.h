// The trust display: how much the user's staff skivors, the players' agents and the other teams' general managers
// trust him, each a list of names and trust read afresh from the franchise's tables on every call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "franchise/data/db.h"
#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

struct TrustEntry {
    std::string name;
    int32_t trust = 0;
    franchise::TeamId team = 0;  ///< a general manager's team
    std::string post;            ///< a staff skivor's post, abbreviated
};

/// The staff of the team, without its general manager and the user's own skivor; none for a team outside the league.
[[nodiscard]] franchise::DbResult StaffTrust(franchise::TeamId staffTeam, std::vector<TrustEntry>& entries);
/// Every agent, his family name in capitals.
[[nodiscard]] franchise::DbResult AgentTrust(std::vector<TrustEntry>& entries);
/// The general managers of the league's other teams in the order of the team lists, one line a team; from the first
/// team that has none on, the lines are blank.
[[nodiscard]] franchise::DbResult GeneralManagerTrust(franchise::TeamId staffTeam, std::vector<TrustEntry>& entries);

/// The handler of a trust display native; null for any other.
[[nodiscard]] kiv::KivHostFunction TrustDisplayNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
