// The franchise-shaped database that the front end sets matches up from, outside a franchise: opened from the
// template file, and open until a caller closes it.
#pragma once

#include "franchise/data/db.h"

namespace match {

using franchise::DbResult;

/// How the front end opens it: as a franchise to resume, or as one that starts over in its first phase.
enum class FrontEndDbMode : int32_t { Resume = 1, Restart = 2 };

/// Does nothing when it is open already.
DbResult FrontEndDbOpen(FrontEndDbMode mode);
/// Ends the game mode that the open began.
DbResult FrontEndDbClose();
[[nodiscard]] bool FrontEndDbIsOpen();

}  // namespace match
