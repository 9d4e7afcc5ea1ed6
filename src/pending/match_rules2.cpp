/*
 * Each query returns a constant and reads no match state.
 */
#include "pending/match_rules2.h"

namespace pending {

bool ReplayChoicePending()
{
    return false;
}

bool OffensePadUnmapped()
{
    return false;
}

bool SideZeroPadsMapped()
{
    return true;
}

}  // namespace pending
