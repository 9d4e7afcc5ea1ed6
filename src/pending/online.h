// Stand-in for online play: the online kit, its front end and the match link, which is not written yet. Its modules
// start and stop with nothing to do, and the game runs silent and offline.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pending {

void OnlineModuleWork(std::string_view module, bool start);

/// Whether the link to the other player of an online match is up, and the resumption of such a match after the
/// system popup; there are no online matches yet.
[[nodiscard]] bool OnlinePeerLinkUp();
/// Stands for the link's coming up or going down, which the online play will own; only tests of the linked paths set
/// it.
void OnlinePeerLinkSet(bool up);
void OnlineGameResume();
/// Whether the other player of a linked match is there to drive the side that no local pad drives; there is never
/// one yet.
[[nodiscard]] bool RemoteSideCheck();
/// Ends the connection to the other player of a linked match; there is never one yet.
void PeerLinkClose();
/// Puts an encoded game message into the frame's outgoing buffer for the other player; false, with nothing sent,
/// while no link is up, which is always yet.
[[nodiscard]] bool NetGameMessageQueue(std::span<const uint8_t> message);

/// The random seed that both players of an online match agreed on; 0 while there are no online matches.
[[nodiscard]] uint32_t OnlineSharedSeed();

/// The network library's pump and the online match's per-frame service; nothing to service while offline.
void OnlineNetworkPump();
void OnlineMatchFrameService();

/// What the match's frame asks of an online match: the peer link (-1 when not linked), whether the game link can be
/// used, the match network layer's state, the sides' end codes and the end of the match. There are no online
/// matches yet: the link is never up, and nothing waits for a peer.
[[nodiscard]] int32_t PeerLinkState();
/// The option word that the host of an online game sends with it; 0 while there are no online games.
[[nodiscard]] uint32_t OnlineGameOptionWord();
[[nodiscard]] bool GameLinkUsable();
[[nodiscard]] bool MatchNetworkEnded();
/// Tries to reach the peer within the time; false when it cannot.
[[nodiscard]] bool MatchNetworkReachPeer(uint32_t milliseconds);
void RecordOnlineEnd(int32_t code, int32_t pendingSide);
/// Whether an online game is under way, and the check that ends it once an end code is pending; there are none yet.
[[nodiscard]] bool OnlineGameRunning();
void OnlineEndCheck();
/// Ends the online rules' run of penalised plays, which a linked match counts toward its limits; there is no
/// online match to count them yet.
void PenaltyStreakReset();
/// The type of the online game from its set-up (1 keeps count of delays); 0 while there are no online games.
[[nodiscard]] int32_t OnlineGameType();
/// Whether a controller of the side reported a failure of its device to the online game; none can yet.
[[nodiscard]] bool SideControllerFailed(int32_t side);
/// A side's end code, 0 for none.
[[nodiscard]] int32_t OnlineEndCode(int32_t side);
[[nodiscard]] bool OnlineEndReportDue();
/// The online start's waits of a match's set-up: each side's, then the last step, by which two linked machines agree
/// on the set-up and start together. A machine without a link has nobody to wait for, and there is no link yet.
void OnlineStartWaits();
void StartOnlineMatchEnd();
[[nodiscard]] bool MatchNetworkWaitingForPeer();
/// One update of the online kit, and the reset of the online game's order of sides.
void OnlineKitUpdate();
void OnlineSideOrderReset();

/// The report of a finished online game to the online service: its figures gathered from the game's tables and the
/// match, then handed over once per game. There is no online service yet, so nothing is gathered or sent.
void OnlineReportCollect();
void OnlineReportSubmit();
/// Whether the online game's report is still to go out, and its sending, which happens once a game: a play whose
/// result brings a kick sends it before the ball is spotted. There are no online games yet, so none is pending.
[[nodiscard]] bool OnlineReportPending();
void OnlineReportSend();

/// An online game's end on this machine: its eight in-game sync slots cleared (8 to 15 with the peer link's flag
/// up, else 0 to 7), the controllers' sides reloaded, both sides' controllers handed to the screens and, when the
/// match set-up asks for it, the connection screen prepared. The online game is not built yet.
void OnlineGameEndForMachine();

}  // namespace pending
