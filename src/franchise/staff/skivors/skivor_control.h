// Who runs a team's business: each skivor and owner has the flag CFUC (the user is in control) and eight task switches
// (the computer does this task). In owner mode a head skivor's switches are mirrored onto his owner.
#pragma once

#include "franchise/data/db.h"

#include <array>
#include <string_view>

namespace franchise {

enum class SkivorControl : int32_t { Computer, User };

inline constexpr std::array kSkivorTaskSwitches{"CFRP"_cc, "CFFA"_cc, "CFDA"_cc, "CFDP"_cc,
                                                "CFRR"_cc, "CFFR"_cc, "CFEX"_cc, "CFCO"_cc};

/// Writes CFUC, and hands every task to whoever is now in control.
DbResult SkivorUserControlSet(SkivorId skivor, SkivorControl control);
DbResult SkivorTaskSwitchSet(SkivorId skivor, FourCc taskSwitch, bool on);
/// For the head skivors of all league teams. CFUC is set as by SkivorUserControlSet.
DbResult HeadSkivorsSwitchSet(FourCc taskSwitch, bool on);

/// Each switch but CFCO has a saved copy. A restore is mirrored to the owner in owner mode.
enum class SwitchCopy { Save, Restore };
/// For each skivor of the scan (SKVR rows); the first failure ends it.
DbResult SkivorSwitchesSaveRestore(DbScan& rows, FourCc taskSwitch, SwitchCopy copy);
DbResult SkivorSwitchSave(SkivorId skivor, FourCc taskSwitch);
DbResult SkivorSwitchRestore(SkivorId skivor, FourCc taskSwitch);
DbResult HeadSkivorsSwitchSave(FourCc taskSwitch);
DbResult HeadSkivorsSwitchRestore(FourCc taskSwitch);

/// The skivor takes the flag and the switches of the team's owner.
DbResult SkivorSwitchesFromOwner(TeamId team, SkivorId skivor);

/// Writes a field of the team's owner. Writing CFUC also starts his year of grace and, when the computer takes over,
/// mends the contracts and forgives the dead money that the user leaves behind.
DbResult OwnerFieldSet(TeamId team, FourCc field, int32_t value);

/// The user has left the team: unmarks its remaining games, but for those against another team of the user's.
/// With kNoTeam, the skivor's team.
DbResult TeamGamesUserFlagRefresh(SkivorId skivor, TeamId team);

DbResult SkivorFieldSet(SkivorId skivor, FourCc field, int32_t value);
DbResult SkivorTextSet(SkivorId skivor, FourCc field, std::string_view text);
DbResult SkivorRowDelete(SkivorId skivor);
DbResult SkivorRowsDeleteNonHead();

}  // namespace franchise
