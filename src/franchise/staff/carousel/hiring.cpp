#include "franchise/staff/carousel/hiring.h"

#include "franchise/staff/skivors/staff_model.h"

namespace franchise {

bool TeamNeedsPost(TeamId team, StaffPost post)
{
    // An offer of the team's that stands already covers the post.
    if (DbCount("select * from OWSC where SCOT = ? and COPS = ?"_q, team, post) != 0)
        return false;
    SkivorId holder = kNoSkivor;
    if (StaffPostHolderUnderContract(team, post, holder) != DbResult::Ok || holder == kNoSkivor)
        return true;
    // A holder who has accepted another team's offer is as good as gone.
    return DbCount("select * from OWSC where CCID = ? and SCOT != ?"_q, holder, kNoTeam) != 0;
}

}  // namespace franchise
