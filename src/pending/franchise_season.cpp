#include "pending/franchise_season.h"

namespace pending {

bool FranchiseOpenedAsNew()
{
    return false;
}

}  // namespace pending
