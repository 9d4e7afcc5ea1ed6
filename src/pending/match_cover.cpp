#include "pending/match_cover.h"

namespace pending {

bool PassReadFlag()
{
    return true;
}

bool ThrowAwayOption()
{
    return false;
}

}  // namespace pending
