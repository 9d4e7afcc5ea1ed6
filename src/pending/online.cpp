/*
 * Gives the offline answer to each online question without touching a network. The one piece of
 * state is a file-local flag, written by OnlinePeerLinkSet and read by OnlinePeerLinkUp. The other
 * answers are constants that do not follow it, so PeerLinkState stays at -1 even after the flag is
 * set to true.
 */
#include "pending/online.h"

namespace pending {

void OnlineModuleWork(std::string_view, bool) {}

namespace {
bool peerLinkUp = false;
}

bool OnlinePeerLinkUp()
{
    return peerLinkUp;
}

void OnlinePeerLinkSet(bool up)
{
    peerLinkUp = up;
}

bool RemoteSideCheck()
{
    return false;
}

// Leaves peerLinkUp as it is; that flag changes only through OnlinePeerLinkSet.
void PeerLinkClose() {}

bool NetGameMessageQueue(std::span<const uint8_t>)
{
    return false;
}

void OnlineGameResume() {}

}  // namespace pending

namespace pending {

void OnlineNetworkPump() {}

void OnlineMatchFrameService() {}

}  // namespace pending

namespace pending {

uint32_t OnlineSharedSeed()
{
    return 0;
}

int32_t PeerLinkState()
{
    return -1;
}

uint32_t OnlineGameOptionWord()
{
    return 0;
}

bool GameLinkUsable()
{
    return false;
}

bool MatchNetworkEnded()
{
    // True where its neighbours answer false, so a loop waiting for the network to end leaves on
    // its first test.
    return true;
}

bool MatchNetworkReachPeer(uint32_t)
{
    return false;
}

void RecordOnlineEnd(int32_t, int32_t) {}

bool OnlineGameRunning()
{
    return false;
}

void OnlineEndCheck() {}

void PenaltyStreakReset() {}

int32_t OnlineGameType()
{
    return 0;
}

bool SideControllerFailed(int32_t)
{
    return false;
}

int32_t OnlineEndCode(int32_t)
{
    return 0;
}

bool OnlineEndReportDue()
{
    return false;
}

void StartOnlineMatchEnd() {}

bool MatchNetworkWaitingForPeer()
{
    return false;
}

void OnlineKitUpdate() {}

void OnlineSideOrderReset() {}

void OnlineReportCollect() {}

void OnlineReportSubmit() {}

bool OnlineReportPending()
{
    return false;
}

void OnlineReportSend() {}

void OnlineStartWaits() {}

void OnlineGameEndForMachine() {}

}  // namespace pending
