// The league's ten player agents, held in memory while a franchise is open.
#pragma once

#include "franchise/data/db.h"

#include <string>

namespace franchise {

struct Agent {
    int32_t id = 0;
    std::string firstName;
    std::string lastName;
    std::string agency;
    int32_t grade = 0;  ///< skill at negotiating, 0..99
    int32_t trust = 0;  ///< in the user
};

/// Reads the agents, making up any that AGNT lacks. Does nothing when they are loaded.
DbResult AgentsLoad();
void AgentsUnload();

/// The first agent stands in for an unknown one, here and below.
[[nodiscard]] const Agent& AgentRecord(int32_t agent);
[[nodiscard]] int32_t AgentTrust(int32_t agent);
[[nodiscard]] int32_t AgentGrade(int32_t agent);
/// Rereads the trust after AGNT has changed.
DbResult AgentRefreshTrust(int32_t agent);

/// 255 for a player who has no agent or does not exist.
[[nodiscard]] int32_t PlayerGetAgentId(PlayerId player);
/// Gives an agent to every player without one; better players tend to get better agents.
DbResult AgentsAssign();

}  // namespace franchise
