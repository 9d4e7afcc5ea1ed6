/*
 * Puts the rows of TEAM back to their starting standings with a single update that has no where
 * clause.
 */
#include "franchise/staff/league/season_records.h"

#include "franchise/season/weeks.h"
#include "franchise/staff/league/playoffs.h"

namespace franchise {

DbResult TeamSeasonStatsReset()
{
    // TMPS needs Undecided, which is 15, because a zero there would read as Out.
    return AllowNoRow(DbExec(
        "update TEAM set TMPS = ?, TOFR = 1, TDER = 1, tsns = 0, tscs = 0, TSDS = 0, TSWI = 0, TSLO = 0, TSTI = 0, "
        "TWPC = 0, TSPF = 0, TSPA = 0, tshw = 0, tshl = 0, tsht = 0, tsaw = 0, tsal = 0, tsat = 0, tscw = 0, "
        "tscl = 0, tsct = 0, TCWP = 0, TCPF = 0, TCPA = 0, TNCW = 0, TNCL = 0, TNCT = 0, tsdw = 0, tsdl = 0, "
        "tsdi = 0, TDWP = 0, TDPF = 0, TDPA = 0, TSCS = 0, TSLW = 0, tsbw = 0, tsbl = 0"_q,
        PlayoffStatus::Undecided));
}

}  // namespace franchise
