// The game-mode types, as MOIN.MTYP keeps them: what kind of game the open database plays. The season, the match and
// the shell's flow all read the same numbers.
#pragma once

#include <cstdint>

namespace franchise {

/// 2 and 5 are the practice modes, 5 the one that runs a drill; 31 stands for a type not read.
enum class GameModeType : int32_t {
    Exhibition = 0,
    Franchise = 1,
    Practice = 2,
    Online = 3,
    PracticeDrill = 5,
    None = 31
};

}  // namespace franchise
