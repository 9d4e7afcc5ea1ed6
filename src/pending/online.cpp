#include "pending/online.h"

namespace pending {

void OnlineModuleWork(std::string_view, bool) {}

bool OnlinePeerLinkUp()
{
    return false;
}

void OnlineGameResume() {}

}  // namespace pending

namespace pending {

void OnlineNetworkPump() {}

void OnlineMatchFrameService() {}

}  // namespace pending
