/*
 * Answers false on each call, with no state behind it.
 */
#include "pending/match_cover.h"

namespace pending {

bool ThrowAwayOption()
{
    return false;
}

}  // namespace pending
