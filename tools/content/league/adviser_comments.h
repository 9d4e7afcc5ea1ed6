// The owner's advisers' weekly comments.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// OWAC in `tables`: the same number of comments for every condition that can hold.
void AddAdviserComments(const Setting& figures, Tables& tables);

}  // namespace content::league
