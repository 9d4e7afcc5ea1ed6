// The league records' share of a franchise's opening and closing: the rating scale, the line-up builder, the awards'
// scoring routines and the agents live from the start to the stop; the stop also ends the trade watch and the
// statistics module.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Stops at the first part that fails to start.
DbResult RecordsFranchiseStart();
/// Every part stops whatever the others report, as a franchise that closes can't act on a failure; the first failure
/// is told to the close.
DbResult RecordsFranchiseStop();

}  // namespace franchise
