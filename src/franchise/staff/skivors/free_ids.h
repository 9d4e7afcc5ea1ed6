// Ids that no skivor or city has yet.
#pragma once

#include "franchise/data/db.h"

#include <vector>

namespace franchise {

/// Up to `wanted` ids that the table does not use, lowest first.
DbResult FreeSkivorIds(FourCc table, size_t wanted, std::vector<int32_t>& ids);
DbResult FreeCityIds(FourCc table, size_t wanted, std::vector<int32_t>& ids);

}  // namespace franchise
