// Stand-in for online play: the online kit, its front end and the match link, which is not written yet. Its modules
// start and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include <string_view>

namespace pending {

void OnlineModuleWork(std::string_view module, bool start);

/// Whether the link to the other player of an online match is up, and the resumption of such a match after the
/// system popup; there are no online matches yet.
[[nodiscard]] bool OnlinePeerLinkUp();
void OnlineGameResume();

/// The network library's pump and the online match's per-frame service; nothing to service while offline.
void OnlineNetworkPump();
void OnlineMatchFrameService();

}  // namespace pending
