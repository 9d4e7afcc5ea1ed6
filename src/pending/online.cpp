#include "pending/online.h"

namespace pending {

void OnlineModuleWork(std::string_view, bool) {}

}  // namespace pending
