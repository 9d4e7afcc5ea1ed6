// Single facts about owners, skivors and teams, and the user's own skivor. A getter answers its stated default when
// there is no such row.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

inline constexpr int32_t kNeutralTrust = 50;
inline constexpr int32_t kFullTrust = 99;
inline constexpr int32_t kUnknownOwnerTrait = 7;

// The user's skivor, the one whose CFUC is set. The answers are remembered: call FranUserSkivorReset after changing
// his team, his CIGM or who he is by a statement.

[[nodiscard]] bool FranHasUserSkivor();
[[nodiscard]] bool FranUserHasLeagueTeam();
/// -1 without a user skivor.
[[nodiscard]] SkivorId FranUserSkivorId();
/// -1 without a user skivor.
[[nodiscard]] TeamId FranUserTeamId();
/// Whether he acts as his team's general manager.
[[nodiscard]] bool FranUserCigm();
void FranUserSkivorReset();

// Owners.

/// kNoOwner.
[[nodiscard]] OwnerId FranOwnerOfTeam(TeamId team);
/// 0.
[[nodiscard]] int32_t FranOwnerTrust(OwnerId owner);
/// When the user's own owner loses all trust, the user is dismissed.
DbResult FranSetOwnerTrust(OwnerId owner, int32_t trust);
/// His temperament and his funding; kUnknownOwnerTrait.
[[nodiscard]] int32_t FranOwnerOwnm(OwnerId owner);
[[nodiscard]] int32_t FranOwnerOwnf(OwnerId owner);
DbResult FranSetOwnerOwnf(OwnerId owner, int32_t funding);
/// Whether the computer may act for the team's owner.
[[nodiscard]] bool FranOwnerAllowsAction(TeamId team);
/// Raises each owner's funding, as far as it goes, until it covers his assistants' pay.
DbResult FranRaiseOwnerFunding();

// Skivors.

/// His team, and the one that fired him; kNoTeam.
[[nodiscard]] TeamId FranSkivorTeam(SkivorId skivor);
[[nodiscard]] TeamId FranSkivorCltf(SkivorId skivor);
/// 0.
[[nodiscard]] int32_t FranSkivorSalary(SkivorId skivor);
[[nodiscard]] int32_t FranSkivorContractValue(SkivorId skivor);
[[nodiscard]] int32_t FranSkivorYearsLeft(SkivorId skivor);
DbResult FranSetSkivorYearsLeft(SkivorId skivor, int32_t years);
/// His job security; 50.
[[nodiscard]] int32_t FranSkivorCrat(SkivorId skivor);
[[nodiscard]] std::optional<SkivorId> FranSkivorByTeamRole(TeamId team, StaffPost post);

/// kNeutralTrust.
[[nodiscard]] int32_t FranSkivorTrust(SkivorId skivor);
[[nodiscard]] core::Real24 FranSkivorTrustFraction(SkivorId skivor);
DbResult FranSetSkivorTrust(SkivorId skivor, int32_t trust);
DbResult FranSkivorAddTrust(SkivorId skivor, int32_t amount);
DbResult FranSkivorSubTrust(SkivorId skivor, int32_t amount);

enum class TrustBand : int32_t { High, Middling, Low };
[[nodiscard]] TrustBand FranTrustBand(int32_t trust);
[[nodiscard]] TrustBand FranSkivorTrustClass(SkivorId skivor);

/// The two counters of his dealings with the user, EVSM and EVPL.
DbResult FranSkivorIncEvsm(SkivorId skivor);
DbResult FranSkivorIncEvpl(SkivorId skivor);
DbResult FranSkivorClearEvsm(SkivorId skivor);
DbResult FranSkivorClearEvpl(SkivorId skivor);
DbResult FranSkivorEvplEvsm(SkivorId skivor, int32_t& evpl, int32_t& evsm);

/// The seasons in his history, and the head skivors who came up under him.
[[nodiscard]] int32_t FranSkivorCareerRows(SkivorId skivor);
[[nodiscard]] int32_t FranChliCount(SkivorId mentor);

/// None for any other text.
[[nodiscard]] StaffPost SkvrRoleFromAbbrev(std::string_view abbreviation);

// The playbooks that the user's team has bought (PTBS), and those that it is good at (PBOT).

DbResult FranPtbsClear();
DbResult FranPbotClear();
/// A season on: a mastery that had one season left is gone, every other is halved.
DbResult FranPbotDecay();

// Teams and their assistants' pay, in money units.

[[nodiscard]] int32_t FranTeamCount();
/// The payroll as it is stored, and as it adds up now.
[[nodiscard]] int32_t FranTeamTcsa(TeamId team);
[[nodiscard]] int32_t FranTeamStaffSalary(TeamId team);
/// Stores the pay of the assistants whose contracts still run.
DbResult FranUpdateTeamStaffPayroll(TeamId team);
DbResult FranUpdateAllTeamsStaffPayroll();

struct StaffBudget {
    int32_t plain = 0;
    int32_t raised = 0;  ///< with the tenth more that an owner can be talked into
};

[[nodiscard]] StaffBudget FranOwnerSalaryBudget(TeamId team);
/// Never negative.
[[nodiscard]] StaffBudget FranStaffBudgetLeft(TeamId team);
[[nodiscard]] bool FranTeamOverBudget(TeamId team);

}  // namespace franchise
