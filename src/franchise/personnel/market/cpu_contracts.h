// How the teams that leave it to the computer look after their contracts in the re-signing window: they rework dear
// ones, tag, re-sign or let go those that have run out, and spread that work over the window's days.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <functional>

namespace franchise {

enum class ContractDecision : int32_t { Signed, Released };

/// A failure of the hook ends the operation that told it.
using ContractDecisionHook = std::function<DbResult(ContractDecision decision, PlayerId player)>;
/// Told of every tag, new contract and release below.
void TagSetNotify(ContractDecisionHook hook);
/// Tells the hook, if there is one.
DbResult ContractDecisionNotify(ContractDecision decision, PlayerId player);

/// How the computer weighs a player of each career phase (PCPH) whose contract runs out.
struct ContractClassRule {
    int32_t letGoChance;  ///< in percent
    int32_t keepPride;    ///< PLPL from which he is worth keeping
    int32_t keepOverall;  ///< or POVR from which he is
};
inline constexpr std::array<ContractClassRule, 3> kContractClassRules{{{4, 49, 85}, {6, 59, 80}, {8, 69, 75}}};

/// A phase outside the table counts as the last.
[[nodiscard]] constexpr const ContractClassRule& ContractClassRuleOf(int32_t stage)
{
    return kContractClassRules[stage >= 0 && static_cast<size_t>(stage) < kContractClassRules.size()
                                   ? static_cast<size_t>(stage)
                                   : kContractClassRules.size() - 1];
}

/// Whatever is due today.
DbResult CpuContractDaily();
/// Each team does its share of what is left for that many days.
DbResult CpuContractDay(int32_t daysLeft);

/// Whose team it is: the user's never loses a player by chance.
enum class TeamRunBy { Computer, User };

DbResult CpuCapRestructure(TeamId team, int32_t daysLeft);
DbResult CpuResignExpiring(TeamId team, TeamRunBy runBy, int32_t daysLeft);

/// Releases the players whose contracts have run out, except the restricted free agents.
DbResult CpuReleaseExpiring(TeamId team);
DbResult CpuReleaseAllExpiring();

DbResult FranchiseTagCpu();
DbResult FranchiseTagCpuTeam(TeamId team, TeamRunBy runBy);

}  // namespace franchise
