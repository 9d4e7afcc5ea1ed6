// Stand-ins for what the staff code asks of the franchise's opening, where that can't be linked in yet.
#pragma once

namespace pending {

/// Whether the franchise was opened as a new one, whose template already holds the draft order. Never yet.
bool FranchiseOpenedAsNew();

}  // namespace pending
