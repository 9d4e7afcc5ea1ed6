// Which uniform a team wears. A team's own are numbered from 0 (TUNI); the numbers above them are generic uniforms,
// dark and light by turns. A relocated team has no choice: 0 at home and 1 away.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// What a uniform number is set to on a failure.
inline constexpr int32_t kNoUniform = 255;

/// UNIF.UFID; -1 on a failure.
DbResult UniformId(TeamId team, int32_t number, int32_t& id);
DbResult UniformIsLight(TeamId team, int32_t number, bool& light);
DbResult UniformsContrast(TeamId first, int32_t firstNumber, TeamId second, int32_t secondNumber, bool& contrast);
DbResult TeamUniformCount(TeamId team, int32_t& count);

struct ResolvedUniform {
    bool generic = false;
    int32_t index = 0;  ///< among the team's own, or among the generic ones
};

DbResult UniformResolve(TeamId team, int32_t number, ResolvedUniform& uniform);

DbResult TeamHomeUniform(TeamId team, int32_t& number);
DbResult TeamAwayUniform(TeamId team, int32_t& number);
DbResult TeamSetHomeUniform(TeamId team, int32_t number);
DbResult TeamSetAwayUniform(TeamId team, int32_t number);

/// The alternate uniform if this is its week, else the usual one.
DbResult HomeUniformForWeek(TeamId team, int32_t& number);
/// One that can be told from the home team's, if the away team has one.
DbResult AwayUniformForMatch(TeamId home, TeamId away, int32_t homeNumber, int32_t& number);

/// Chooses for every team the home game at which it wears an alternate uniform (TAUN).
DbResult AltUniformScheduleBuild();
DbResult AltUniformScheduleClear();

}  // namespace franchise
