// Moving a skivor onto and off a staff. Through all of it TEAM.TCSA stays the sum of the salaries of the team's
// assistants under contract.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/skivor_value.h"

#include <functional>

namespace franchise {

/// Whoever holds the post is released. A salary of 0 stands for his demand, a length of 0 for the standard one.
DbResult SkivorSign(StaffTerms terms);
/// Counts on his unbroken run in the post, or starts it anew.
DbResult SkivorContinuityUpdate(SkivorId skivor, TeamId team, StaffPost post);

/// To the unemployed, in the most senior other post that he has held.
DbResult SkivorRelease(TeamId team, SkivorId skivor);
/// Releases every skivor of a league team whose contract has run out.
DbResult StaffReleaseExpired();
/// His team will not approach him again. With staff changes switched off (GOPT.OFCF) it only costs his trust.
DbResult SkivorFire(SkivorId skivor);
DbResult SkivorQuit(SkivorId skivor, TeamId team);

/// Told of every firing. Closing the franchise removes it.
using SkivorFiredHook = std::function<void(SkivorId skivor, TeamId team)>;
void SkivorHookSet(SkivorFiredHook hook);

/// Takes a season off the contract of every skivor of a league team.
DbResult StaffContractYearRoll();

/// A philosophy that a new head of the team has not chosen yet becomes the one the team plays now: its head's, or
/// with no head each position's usual one. Left unresolved it names no weights, and every player would rate at the
/// bottom. Call it before he takes the post.
DbResult TakeTeamsPhilosophies(SkivorId head, TeamId team);
/// Makes the user's skivor the head of a team, and hands his former team to the computer.
DbResult UserTakesTeam(SkivorId user, TeamId team, int32_t salary, int32_t length);
/// Whether he acts as his team's general manager.
DbResult SkivorSetCigm(SkivorId skivor, bool generalManager);

}  // namespace franchise
