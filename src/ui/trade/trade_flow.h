// The trade proposal that the user builds on the trade screen, and the talks around it: the two teams and their up
// to three items each (players, draft picks), the questions and messages of the screen, the other team's answer and
// its general manager's mood. The user's team is side A, the other team side B. The screen sees the proposal as six
// entries, 0 to 2 for side A and 3 to 5 for side B, each side's players before its picks; an entry's value is the
// player id, 32000 plus the pick number, or kTradeEmptyEntry. There is one proposal and one flow state a game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "franchise/data/ids.h"

namespace ui {

inline constexpr int32_t kTradeEntries = 6;
inline constexpr int32_t kTradeEntriesPerSide = 3;
inline constexpr int32_t kTradePickBase = 32000;
inline constexpr int32_t kTradeEmptyEntry = 0x7FFF;
inline constexpr int32_t kTradeNoSlot = 32;
/// The message codes that are not the evaluation's: none pending, and an item already offered.
inline constexpr int32_t kTradeNoMessage = 'Y';
inline constexpr int32_t kTradeAlreadyListed = 'U';

/// The trade screen, told whenever the proposal changes.
class TradeFlowListener {
public:
    virtual ~TradeFlowListener() = default;
    virtual void InfoUpdated() = 0;
};

/// Where the trade runs: from the office computer, in the office task for trades, or on draft day.
enum class TradeContext : int32_t { Office = 0, TradeTask = 1, DraftDay = 2 };

struct TradeFlowState {
    int32_t pendingEntry = kTradeEmptyEntry;  ///< the entry waiting for a yes or no
    int32_t selectedSlot = kTradeNoSlot;      ///< the entry that the next placed player replaces
    int32_t messageCode = kTradeNoMessage;
    int32_t partnerManager = kTradeEmptyEntry;  ///< the other team's general manager (CCID)
    int32_t partnerTrust = 255;                 ///< his trust in the user, 0 to 99
    int32_t trustBonus = 32;                    ///< what his trust adds to an offer's value
    int32_t attemptsLeft = 0;                   ///< turn-downs he still takes before he ends the talks
    int32_t taskStamp = 0;                      ///< the office task's progress at the last answer
    TradeContext context = TradeContext::Office;
    int32_t lastOffer = 0;  ///< the acceptance value of the last proposal not taken at once
    bool fromOtherTeam = false;
    std::string note;
    TradeFlowListener* listener = nullptr;
};

[[nodiscard]] const TradeFlowState& TradeFlow();
/// Every flow field back to its value before a trade screen: no note, no partner, nothing pending.
void TradeFlowReset();
/// One listener at a time; a new one replaces the old, and none clears it.
void TradeFlowSetListener(TradeFlowListener* listener);

/// Empties the proposal and gives side A to the user's team; that team.
franchise::TeamId TradeProposalBegin();
void TradeProposalSetOtherTeam(franchise::TeamId team);
[[nodiscard]] franchise::TeamId TradeProposalUserTeam();
[[nodiscard]] franchise::TeamId TradeProposalOtherTeam();
/// The team of the side whose entry is selected.
[[nodiscard]] franchise::TeamId TradeProposalSelectedTeam();
/// kTradeEmptyEntry for an empty entry and for an index out of range.
[[nodiscard]] int32_t TradeProposalEntry(int32_t entry);
/// False when the side already holds three items or lists the player.
bool TradeProposalAddUserPlayer(franchise::PlayerId player);
bool TradeProposalAddOtherPlayer(franchise::PlayerId player);
/// Puts the pick in place of the entry's item; false when the side is full, or lists the pick (which shows the
/// already-listed message).
bool TradeProposalAddUserPick(int32_t entry, int32_t pick);
bool TradeProposalAddOtherPick(int32_t entry, int32_t pick);
/// Takes the player (a value below 32000) or the pick off whichever side lists it; the side's later items move up.
void TradeProposalRemove(int32_t value);
void TradeProposalSelectSlot(int32_t slot);
/// The player chosen on the roster screen goes into the selected entry's side, in place of its item.
void TradeProposalPlace(franchise::PlayerId player);
/// The players that the team gives in the proposal: side A's for the user's team, side B's for the other; none for a
/// team that is neither.
[[nodiscard]] std::vector<franchise::PlayerId> TradeProposalPlayers(franchise::TeamId team);
[[nodiscard]] bool TradeProposalHasUserPlayer(franchise::PlayerId player);
[[nodiscard]] bool TradeProposalHasOtherPlayer(franchise::PlayerId player);
void TradeProposalClearKeepTeams();

/// At most 63 characters are kept.
void TradeNoteSet(std::string_view text);
/// A new manager's trust sets his bonus; the same manager keeps his.
void TradePartnerSet(franchise::SkivorId manager, int32_t trust);
/// Five points up or down, written to the manager; refused above 94 going up and below 5 going down.
void TradePartnerTrustStep(bool up);
/// The user calls a team's general manager about a trade. With the team of the proposal, while the talks with it go
/// on, the proposal and the talks stay as they stand. Otherwise the proposal begins afresh between the user's team and
/// that one, the flow starts over (keeping where the trade runs), and the manager becomes the partner with his trust
/// as the table holds it, which gives him his bonus and the turn-downs that he will take.
void TradeCallManager(franchise::TeamId team, franchise::SkivorId manager);

/// Asks whether to take the entry's item off; yes removes it and tells the screen.
void TradeAskRemove(int32_t value);
/// Asks whether to leave the trade screen; yes goes back to the office's view.
void TradeAskLeave();
/// Submits the proposal: its checks and question, then the other team's answer.
void TradePropose();
/// Whether the calendar and the office's task let the user trade now; sets the context.
[[nodiscard]] bool TradeWindowOpen();
/// Tells the user why trading is closed, or how long it stays open.
void TradeWindowMessage();
/// The other team's own offer of one player for one of the user's, from its pending offer row.
void TradeOtherTeamOffer();
/// Shows the pending message, once; the trade screen runs it every frame.
void TradeShowMessage();
/// The team's nickname or abbreviation, cut to 17 characters.
[[nodiscard]] std::string TradeTeamNickname17(franchise::TeamId team);
[[nodiscard]] std::string TradeTeamAbbrev17(franchise::TeamId team);

}  // namespace ui
