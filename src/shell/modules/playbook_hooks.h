// Where the franchise's view of the playbooks meets the match's playbook databases and its play designer: the user's
// play types for the weekly goals, the databases' codes and room, and the designer's editors.
#pragma once

namespace shell {

/// Binds the franchise's playbook hooks to the match's; binding again changes nothing.
void BindFranchisePlaybooks();

}  // namespace shell
