/*
 * Holds one trade proposal between the user's team and another and carries it through to a deal or
 * a refusal. The screen's calls edit the two sides and the flow state, which share one static
 * record. TradePropose opens a chain of popups whose callbacks lead to Evaluate, and that ends in
 * Executed, in TurnedDown or in a stored message code for TradeShowMessage. TradeCallManager
 * prepares the partner, his trust and the attempts that later steps count down, so it belongs
 * before a proposal. Failed franchise calls are mostly reported on the error stream while the flow
 * goes on.
 */
#include "ui/trade/trade_flow.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/trade_offers.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/trades/trade_check.h"
#include "franchise/staff/trades/trade_value.h"
#include "tdb/query.h"
#include "ui/roster/formation_spots.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"

namespace ui {

namespace {

using franchise::DbResult;
using franchise::Milestone;
using franchise::PlayerId;
using franchise::TaskType;
using franchise::TeamId;
using franchise::TradeSide;
using namespace tdb::literals;
using namespace core::literals;

/// A failure of the franchise under the trade screen is told on the error stream, as the flow's others are; the
/// screen goes on with what it has.
void Told(DbResult result, const char* what)
{
    // The result's name is printed by its length, so it needs no ending zero.
    if (result != DbResult::Ok)
        std::fprintf(stderr, "%s (%.*s).\n", what, static_cast<int>(tdb::ToString(result).size()),
                     tdb::ToString(result).data());
}

// Evaluate and TradeOtherTeamOffer call this once their check is done, whatever its outcome, so
// nothing kept for one trade stays behind for the next.
void ReleaseEvaluation()
{
    Told(franchise::TradeEvalRelease(), "What the trade evaluation kept could not be let go");
}

void DeleteOffer(TeamId other)
{
    Told(franchise::FranTradeOfferDelete(other), "The other team's trade offer could not be withdrawn");
}

constexpr size_t kNoteLimit = 63;
constexpr size_t kNameLimit = 17;
constexpr int32_t kNoPick = franchise::kNoPick;
// A deal goes through when the acceptance value and the trust bonus together reach this.
constexpr int32_t kFullValue = 100;
constexpr int32_t kTrustStep = 5;
// The highest trust that still rises: 94 becomes 99, and 95 stays as it is.
constexpr int32_t kHighestTrustToRaise = 94;
// The lowest trust that still falls: 5 becomes 0, and 4 stays as it is, so a step cannot make it
// negative.
constexpr int32_t kLowestTrustToLower = 5;
constexpr int32_t kFullAttempts = 5;
constexpr int32_t kOfficeView = 1;
constexpr int32_t kTradeAnswerScreen = 51;
constexpr int32_t kTradeLeaveScreen = 52;
constexpr int32_t kCallerParticipant = 15;
// The number of roster positions that PositionLeftShort compares; it also bounds the index into
// the counts there.
constexpr int32_t kScheme1Positions = 17;

// The other team's general manager's topics.
constexpr int32_t kTopicNoOffer = 591;
constexpr int32_t kTopicAccepted = 592;
constexpr int32_t kTopicTalksOver = 595;
constexpr int32_t kTopicOfferStands = 837;
constexpr int32_t kTopicOfferGone = 838;
constexpr int32_t kTopicTaskAccepted = 865;
constexpr int32_t kTopicWantsMore = 866;
constexpr int32_t kTopicClose = 867;
constexpr int32_t kTopicVeryClose = 868;

// Both codes are kept as plain numbers because the flow's message code holds the check's codes and
// the flow's own in one field.
constexpr int32_t kAccepted = static_cast<int32_t>(franchise::TradeCheckCode::Allowed);
constexpr int32_t kWantsMore = static_cast<int32_t>(franchise::TradeCheckCode::Refused);

// The two parts are cleared separately: TradeFlowReset leaves the offer alone, and
// TradeProposalClearKeepTeams leaves the flow alone.
struct TradeProposalState {
    franchise::TradeOffer offer;  ///< offered: side A, the user's; wanted: side B
    TradeFlowState flow;
};
TradeProposalState trade;

TradeSide& SideA()
{
    return trade.offer.offered;
}

TradeSide& SideB()
{
    return trade.offer.wanted;
}

// Entries are numbered through both sides, the user's first. There is no range check here;
// TradeProposalEntry makes it before calling.
TradeSide& SideOfEntry(int32_t entry)
{
    return entry < kTradeEntriesPerSide ? SideA() : SideB();
}

int32_t Items(const TradeSide& side)
{
    return side.playerCount + side.pickCount;
}

// Searches only the first playerCount places, so the empty values behind them cannot match.
bool Lists(const TradeSide& side, PlayerId player)
{
    return std::find(side.players.begin(), side.players.begin() + side.playerCount, player) !=
           side.players.begin() + side.playerCount;
}

bool ListsPick(const TradeSide& side, int32_t pick)
{
    return std::find(side.picks.begin(), side.picks.begin() + side.pickCount, pick) !=
           side.picks.begin() + side.pickCount;
}

// The side's team stays, which is what lets a cleared proposal go on with the same partner.
void ClearSide(TradeSide& side)
{
    side.players.fill(franchise::kNoPlayer);
    side.picks.fill(kNoPick);
    side.playerCount = 0;
    side.pickCount = 0;
}

/// Takes the item at an index of a list off; the later items move up.
template <class Array>
void CloseUp(Array& items, int32_t& count, int32_t at, int32_t empty)
{
    // The list must hold at least one item and the index must lie within it. Taking index 0 from
    // three items moves the other two to 0 and 1, empties place 2 and leaves a count of 2.
    for (int32_t i = at; i + 1 < count; ++i)
        items[static_cast<size_t>(i)] = items[static_cast<size_t>(i + 1)];
    items[static_cast<size_t>(count - 1)] = empty;
    --count;
}

// One number stands for either kind of item: below kTradePickBase it is a player id, from there on
// a pick with the base added. It returns false when the side does not list the item.
bool RemoveFrom(TradeSide& side, int32_t value)
{
    if (value < kTradePickBase) {
        for (int32_t i = 0; i < side.playerCount; ++i)
            if (side.players[static_cast<size_t>(i)] == value) {
                CloseUp(side.players, side.playerCount, i, franchise::kNoPlayer);
                return true;
            }
        return false;
    }
    for (int32_t i = 0; i < side.pickCount; ++i)
        if (side.picks[static_cast<size_t>(i)] == value - kTradePickBase) {
            CloseUp(side.picks, side.pickCount, i, kNoPick);
            return true;
        }
    return false;
}

// Players and picks share one limit per side, so picks already listed leave less room for players.
// A full side or a player it already lists is refused without a message.
bool AddPlayer(TradeSide& side, PlayerId player)
{
    if (Items(side) >= kTradeEntriesPerSide || Lists(side, player))
        return false;
    side.players[static_cast<size_t>(side.playerCount++)] = player;
    return true;
}

bool AddPick(int32_t entry, TradeSide& side, int32_t pick)
{
    // Whatever the entry shows makes way first, so that a pick can replace an item on a full side.
    const int32_t current = TradeProposalEntry(entry);
    if (current != kTradeEmptyEntry)
        TradeProposalRemove(current);
    if (Items(side) >= kTradeEntriesPerSide)
        return false;
    if (ListsPick(side, pick)) {
        trade.flow.messageCode = kTradeAlreadyListed;
        TradeShowMessage();
        return false;
    }
    side.picks[static_cast<size_t>(side.pickCount++)] = pick;
    return true;
}

// The bands run from the highest down and the first match wins: 90 gives 6, 80 gives 3, and 74
// gives nothing.
int32_t TrustBonus(int32_t trust)
{
    struct Band {
        int32_t lowest;
        int32_t bonus;
    };
    static constexpr Band kBands[] = {{85, 6}, {75, 3}};
    for (const Band& band : kBands)
        if (trust >= band.lowest)
            return band.bonus;
    return 0;
}

// Trust below 16 allows three proposals, 16 to 25 allows four, and anything higher allows five.
int32_t AttemptsFor(int32_t trust)
{
    constexpr int32_t kWaryTrust = 16;
    constexpr int32_t kDoubtfulTrust = 25;
    if (trust < kWaryTrust)
        return kFullAttempts - 2;
    if (trust <= kDoubtfulTrust)
        return kFullAttempts - 1;
    return kFullAttempts;
}

void Notify()
{
    if (trade.flow.listener != nullptr)
        trade.flow.listener->InfoUpdated();
}

int32_t TaskProgress()
{
    return franchise::CurrentTaskObject().Progress();
}

/// The office task's step is counted, but never in the draft, whose steps are its picks.
void AdvanceTaskUnlessDraft()
{
    if (franchise::Season().GetTaskType() != TaskType::DraftDay)
        (void)franchise::Season().TickTaskProgress();
}

// The caller and the participant are set before the topic starts. The caller comes from the flow,
// so this has to run before a reset that wipes the partner.
void ManagerSpeaks(int32_t topic)
{
    using Hooks = franchise::ConversationHooks;
    Hooks& talk = franchise::Conversation();
    talk.SetCaller(Hooks::CallerKind::GeneralManager, trade.flow.partnerManager);
    talk.SetParticipant(kCallerParticipant, {});
    talk.StartTopic(Hooks::Start::Topic, topic, Hooks::ReplyMode::Call);
}

void BackToTheAnswer()
{
    (void)OfficeRestoreViewScreen();
    (void)OfficeSwitchView(kOfficeView, kTradeAnswerScreen);
}

/// Every traded player leaves his old team's depth chart and formation spots; side B's men lose their scouting mark.
DbResult TidyTradedPlayers()
{
    // Works from the proposal's lists, so it must run before they are cleared; each side's team is
    // the one its players are leaving.
    for (const TradeSide* side : {&SideA(), &SideB()}) {
        for (int32_t i = 0; i < side->playerCount; ++i) {
            const PlayerId player = side->players[static_cast<size_t>(i)];
            DB_TRY(franchise::DepthChartRemovePlayer("DCHT"_cc, side->team, player, franchise::DepthGap::Close));
            for (const int32_t formationSide : {0, 1})
                DB_TRY(FormationSpotRemovePlayer(side->team, player, formationSide));
            if (side == &SideB())
                DB_TRY(tdb::DbExec("update PLAY set SCRG = 0 where PGID = ?"_q, player));
        }
    }
    return DbResult::Ok;
}

// Carries the deal out in the league and then brings the flow up to date. Nothing of the proposal
// or the flow changes until TradeExecute has succeeded, so after a failure the user still has the
// lists.
void Executed()
{
    if (franchise::TradeExecute(trade.offer) != DbResult::Ok) {
        // The other team said yes, but the league's tables did not take the trade: the user is told so rather than
        // hearing of a deal, and the proposal stays on the screen.
        std::fprintf(stderr, "The trade could not be carried out.\n");
        GenPopShowInfo("TD99", "TD85");
        return;
    }
    if (trade.flow.context == TradeContext::DraftDay) {
        const int32_t current = franchise::DraftCurrentPick();
        // If the user has just given away the pick that is being made now, the draft moves past
        // it. The lists must still be filled for this test.
        if (ListsPick(SideA(), current)) {
            bool finished = false;
            if (franchise::DraftAdvancePick(finished) != DbResult::Ok)
                std::fprintf(stderr, "The draft could not move past the traded pick.\n");
        }
    }
    if (TidyTradedPlayers() != DbResult::Ok)
        std::fprintf(stderr, "The traded players' old depth charts could not be tidied.\n");
    BackToTheAnswer();
    // Remembered here because TradeFlowReset, further down, wipes the context.
    const bool inTradeTask = trade.flow.context == TradeContext::TradeTask;
    ManagerSpeaks(inTradeTask ? kTopicTaskAccepted : kTopicAccepted);
    trade.flow.messageCode = kTradeNoMessage;
    // Needs the partner's id to store the new trust, so it comes before the reset.
    TradePartnerTrustStep(true);
    TradeProposalClearKeepTeams();
    AdvanceTaskUnlessDraft();
    if (inTradeTask)
        TradeFlowReset();
    else
        trade.flow.taskStamp = TaskProgress();
    if (franchise::WeeklyGoalsUpdateUnlessStaffPeriod() != DbResult::Ok)
        std::fprintf(stderr, "The weekly goals could not be checked after the trade.\n");
    trade.flow.attemptsLeft = AttemptsFor(trade.flow.partnerTrust);
    Notify();
}

// Uses up one attempt and lets the manager answer. The value comes without the trust bonus, and
// the lists stay as they are, so the user can amend the offer and propose again.
void TurnedDown(int32_t value)
{
    constexpr int32_t kVeryCloseFrom = 94;
    constexpr int32_t kCloseFrom = 88;
    BackToTheAnswer();
    if (trade.flow.attemptsLeft == 1) {
        AdvanceTaskUnlessDraft();
        trade.flow.taskStamp = TaskProgress();
        ManagerSpeaks(kTopicTalksOver);
        trade.flow.messageCode = kTradeNoMessage;
        TradePartnerTrustStep(false);
        // The reset wipes the count, so it is held over it: the last attempt leaves 0. The partner
        // is wiped too, so the next TradeCallManager starts new talks even with the same team.
        const int32_t attempts = trade.flow.attemptsLeft;
        TradeFlowReset();
        trade.flow.attemptsLeft = attempts - 1;
        return;
    }
    // The answer hints at the distance: 94 to 99 is very close, 88 to 93 is close, and anything
    // lower simply wants more.
    ManagerSpeaks(value >= kVeryCloseFrom && value < kFullValue   ? kTopicVeryClose
                  : value >= kCloseFrom && value < kVeryCloseFrom ? kTopicClose
                                                                  : kTopicWantsMore);
    trade.flow.messageCode = kTradeNoMessage;
    --trade.flow.attemptsLeft;
}

// Settles the proposal in two stages. The check may allow it outright or rule it out with a code
// that becomes the message; only a refusal for value goes on to be measured against the other
// team's acceptance.
void Evaluate()
{
    if (Items(SideA()) == 0 || Items(SideB()) == 0)
        return;
    franchise::TradeCheckCode code = franchise::TradeCheckCode::Failed;
    if (const DbResult checked = franchise::TradeCheck(trade.offer, code); checked != DbResult::Ok) {
        std::fprintf(stderr, "The trade could not be checked (%.*s).\n",
                     static_cast<int>(tdb::ToString(checked).size()), tdb::ToString(checked).data());
        // A check that could not run is neither allowed nor refused, so it takes the last branch
        // and becomes a message.
        code = franchise::TradeCheckCode::Failed;
    }
    const int32_t result = static_cast<int32_t>(code);
    if (result == kAccepted) {
        Executed();
    } else if (result == kWantsMore) {
        int32_t value = 0;
        // An unreadable value counts as 0, which even the highest bonus of 6 cannot lift to 100,
        // so the offer is turned down.
        if (franchise::TradeAcceptance(trade.offer, 0, 0, kFullValue, value) != DbResult::Ok)
            value = 0;
        if (value < kFullValue) {
            trade.flow.lastOffer = value;
            trade.flow.messageCode = kWantsMore;
        }
        // Trust can close a small gap: a value of 95 passes with a bonus of 6 (101) but not with a
        // bonus of 3 (98).
        if (value + trade.flow.trustBonus >= kFullValue)
            Executed();
        else
            TurnedDown(value);
    } else {
        trade.flow.messageCode = result;
    }
    ReleaseEvaluation();
}

/// The first position that the trade takes from at or above its minimum to below it; none when there is none.
std::optional<int32_t> PositionLeftShort()
{
    franchise::RosterCounts counts;
    if (franchise::RosterCountByPosition(SideA().team, franchise::PosScheme::Roster, counts,
                                         franchise::RosterMeasure::All) != DbResult::Ok)
        return std::nullopt;
    franchise::PositionCounts after = counts.players;
    // Applies one side's players to the copied counts, with -1 for those leaving and +1 for those
    // arriving. A player whose position cannot be read is left out of the sum.
    auto shift = [&after](const TradeSide& side, int32_t step) {
        for (int32_t i = 0; i < side.playerCount; ++i) {
            int32_t position = 0;
            if (tdb::DbExec("select PPOS into ? from PLAY where PGID = ?"_q, &position,
                            side.players[static_cast<size_t>(i)]) != DbResult::Ok)
                continue;
            const int32_t roster =
                franchise::PosConvert({franchise::PosScheme::Player, position}, franchise::PosScheme::Roster);
            // Positions without a place in the roster scheme are skipped, since the number is used
            // as an index.
            if (roster >= 0 && roster < kScheme1Positions)
                after[static_cast<size_t>(roster)] += step;
        }
    };
    shift(SideA(), -1);
    shift(SideB(), 1);
    for (int32_t position = 0; position < kScheme1Positions; ++position) {
        const int32_t need = franchise::PosRosterNeed({franchise::PosScheme::Roster, position});
        // A position that was short before the trade is not reported. With a need of 3, going from
        // 3 to 2 counts and going from 2 to 1 does not.
        if (counts.players[static_cast<size_t>(position)] >= need && after[static_cast<size_t>(position)] < need)
            return position;
    }
    return std::nullopt;
}

void OnMinimumAnswer(uint8_t answer)
{
    if (answer == 1)
        Evaluate();
}

// Second step of a proposal, after the user's first yes. It evaluates at once or puts one more
// question, in which case OnMinimumAnswer goes on from there.
void OnSubmitAnswer(uint8_t answer)
{
    trade.flow.pendingEntry = kTradeEmptyEntry;
    if (answer != 1)
        return;
    // This asks whether there is a position at all, not which one, so position 0 counts as well.
    if (PositionLeftShort()) {
        const std::string buttons = franchise::LookupUiText("GN04") + "|" + franchise::LookupUiText("GN03");
        GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("PE26"),
                         "THIS TRADE WILL CAUSE YOUR TEAM TO HAVE BELOW THE MINIMUM REQUIRED PLAYERS ON AT LEAST 1 "
                         "POSITION. ARE YOU SURE YOU WISH TO GO THROUGH WITH THIS TRADE?",
                         buttons, OnMinimumAnswer, 0, 0);
        return;
    }
    Evaluate();
}

// The pending entry is read before it is cleared, and the listener is told only when something was
// really taken off.
void OnRemoveAnswer(uint8_t answer)
{
    if (answer == 1) {
        TradeProposalRemove(trade.flow.pendingEntry);
        Notify();
    }
    trade.flow.pendingEntry = kTradeEmptyEntry;
}

void OnLeaveAnswer(uint8_t answer)
{
    if (answer == 1) {
        (void)OfficeRestoreViewScreen();
        (void)OfficeSwitchView(kOfficeView, kTradeLeaveScreen);
    }
    trade.flow.pendingEntry = kTradeEmptyEntry;
}

void OnMessageClosed(uint8_t)
{
    trade.flow.messageCode = kTradeNoMessage;
    trade.flow.pendingEntry = kTradeEmptyEntry;
}

/// The text id of an evaluation's or the flow's message code.
std::string MessageText(int32_t code)
{
    struct Range {
        int32_t first;
        int32_t last;
        int32_t firstText;  ///< the number of the first code's "TD" text
    };
    // Each range maps its codes onto consecutive text numbers: code 50 lies in the second range
    // and gives 61 + 50 - 48, so "TD63".
    static constexpr Range kRanges[] = {{15, 47, 11}, {48, 64, 61}, {65, 81, 44}, {82, 84, 78}};
    struct Single {
        int32_t code;
        const char* text;
    };
    static constexpr Single kSingles[] = {
        {3, "TD01"}, {5, "TD03"},  {6, "TD04"},  {7, "TD06"},  {8, "TD05"},
        {9, "TD08"}, {10, "TD07"}, {11, "TD10"}, {12, "TD09"}, {kTradeAlreadyListed, "TD82"}};
    // The single codes lie outside the regular numbering and need their own table; a code found in
    // neither table reads as "TD91".
    for (const Single& single : kSingles)
        if (single.code == code)
            return single.text;
    for (const Range& range : kRanges)
        if (code >= range.first && code <= range.last) {
            std::array<char, 8> id{};
            std::snprintf(id.data(), id.size(), "TD%02d", range.firstText + code - range.first);
            return id.data();
        }
    return "TD91";
}

std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

}  // namespace

const TradeFlowState& TradeFlow()
{
    return trade.flow;
}

// The listener outlives the talks, so it is carried over; everything else in the flow returns to
// its defaults, the context and the partner included.
void TradeFlowReset()
{
    TradeFlowListener* listener = trade.flow.listener;
    trade.flow = TradeFlowState{};
    trade.flow.listener = listener;
}

void TradeFlowSetListener(TradeFlowListener* listener)
{
    trade.flow.listener = listener;
}

// Starts the offer afresh, so the other team has to be set after this call, as TradeCallManager
// does.
TeamId TradeProposalBegin()
{
    franchise::TradeOfferInit(trade.offer);
    SideA().team = franchise::FranUserTeamId();
    return SideA().team;
}

void TradeProposalSetOtherTeam(TeamId team)
{
    SideB().team = team;
}

TeamId TradeProposalUserTeam()
{
    return SideA().team;
}

TeamId TradeProposalOtherTeam()
{
    return SideB().team;
}

// Slots below the first side's size, negative ones too, answer with the user's team.
TeamId TradeProposalSelectedTeam()
{
    return trade.flow.selectedSlot < kTradeEntriesPerSide ? SideA().team : SideB().team;
}

// Shows a side as one run of entries, players first and then picks. With two players and one pick,
// places 0 and 1 are the players, place 2 is the pick with kTradePickBase added, and the rest are
// empty. Adding a player therefore moves the side's picks down by one.
int32_t TradeProposalEntry(int32_t entry)
{
    if (entry < 0 || entry >= kTradeEntries)
        return kTradeEmptyEntry;
    const TradeSide& side = SideOfEntry(entry);
    const int32_t within = entry % kTradeEntriesPerSide;
    if (within < side.playerCount)
        return side.players[static_cast<size_t>(within)];
    if (within < side.playerCount + side.pickCount)
        return kTradePickBase + side.picks[static_cast<size_t>(within - side.playerCount)];
    return kTradeEmptyEntry;
}

bool TradeProposalAddUserPlayer(PlayerId player)
{
    return AddPlayer(SideA(), player);
}

bool TradeProposalAddOtherPlayer(PlayerId player)
{
    return AddPlayer(SideB(), player);
}

bool TradeProposalAddUserPick(int32_t entry, int32_t pick)
{
    return AddPick(entry, SideA(), pick);
}

bool TradeProposalAddOtherPick(int32_t entry, int32_t pick)
{
    return AddPick(entry, SideB(), pick);
}

// The value is an item as TradeProposalEntry returns it, not an entry number. The user's side is
// searched first, and a value that neither side lists changes nothing.
void TradeProposalRemove(int32_t value)
{
    if (!RemoveFrom(SideA(), value))
        (void)RemoveFrom(SideB(), value);
}

void TradeProposalSelectSlot(int32_t slot)
{
    trade.flow.selectedSlot = slot;
}

// Puts a player on the side of the selected slot, in place of the item there. He joins the end of
// that side's players, so he may show in another slot than the one chosen.
void TradeProposalPlace(PlayerId player)
{
    if (Lists(SideA(), player) || Lists(SideB(), player)) {
        // Only stored here; TradeShowMessage displays it. The slot stays selected, so another
        // player can be placed in it.
        trade.flow.messageCode = kTradeAlreadyListed;
        return;
    }
    const int32_t slot = trade.flow.selectedSlot;
    const int32_t current = TradeProposalEntry(slot);
    if (current != kTradeEmptyEntry)
        TradeProposalRemove(current);
    if (slot >= 0 && slot < kTradeEntriesPerSide)
        (void)AddPlayer(SideA(), player);
    else if (slot >= kTradeEntriesPerSide && slot < kTradeEntries)
        (void)AddPlayer(SideB(), player);
    trade.flow.selectedSlot = kTradeNoSlot;
}

std::vector<PlayerId> TradeProposalPlayers(TeamId team)
{
    // The check against kNoTeam keeps a side without a team from matching a question about no
    // team.
    for (const TradeSide* side : {&SideA(), &SideB()})
        if (side->team == team && team != franchise::kNoTeam)
            return {side->players.begin(), side->players.begin() + side->playerCount};
    return {};
}

bool TradeProposalHasUserPlayer(PlayerId player)
{
    return Lists(SideA(), player);
}

bool TradeProposalHasOtherPlayer(PlayerId player)
{
    return Lists(SideB(), player);
}

void TradeProposalClearKeepTeams()
{
    ClearSide(SideA());
    ClearSide(SideB());
}

void TradeNoteSet(std::string_view text)
{
    trade.flow.note = Cut(std::string(text), kNoteLimit);
}

void TradePartnerSet(franchise::SkivorId manager, int32_t trust)
{
    // The bonus is worked out when the partner changes; for the same manager only
    // TradePartnerTrustStep renews it.
    if (manager != trade.flow.partnerManager)
        trade.flow.trustBonus = TrustBonus(trust);
    trade.flow.partnerManager = manager;
    trade.flow.partnerTrust = trust;
}

// Moves the partner's trust by 5, stores it with the franchise and renews the bonus. At the ends
// of the scale it returns early and stores nothing.
void TradePartnerTrustStep(bool up)
{
    int32_t& trust = trade.flow.partnerTrust;
    if (up ? trust > kHighestTrustToRaise : trust < kLowestTrustToLower)
        return;
    trust += up ? kTrustStep : -kTrustStep;
    if (franchise::FranSetSkivorTrust(trade.flow.partnerManager, trust) != DbResult::Ok)
        std::fprintf(stderr, "The trust of manager %d could not be kept.\n", trade.flow.partnerManager);
    trade.flow.trustBonus = TrustBonus(trust);
}

void TradeCallManager(TeamId team, franchise::SkivorId manager)
{
    // A deal made in the trade task, and the end of the talks, leave the flow without a partner.
    if (team == SideB().team && trade.flow.partnerManager != kTradeEmptyEntry)
        return;
    // The context was set by TradeWindowOpen and would be lost in the reset, so it is carried
    // over.
    const TradeContext context = trade.flow.context;
    TradeFlowReset();
    trade.flow.context = context;
    (void)TradeProposalBegin();
    TradeProposalSetOtherTeam(team);
    // The attempts are worked out from this trust, so the partner has to be set before them.
    TradePartnerSet(manager, franchise::FranSkivorTrust(manager));
    trade.flow.attemptsLeft = AttemptsFor(trade.flow.partnerTrust);
}

// The popup's callback receives only the answer, so the item waits in the flow until
// OnRemoveAnswer takes it.
void TradeAskRemove(int32_t value)
{
    trade.flow.pendingEntry = value;
    GenPopAskNoYes(OnRemoveAnswer, "PTCS", "EB01");
}

void TradeAskLeave()
{
    GenPopAskNoYes(OnLeaveAnswer, "TPEC", "CP01");
}

// First step of a proposal: it turns away an empty side or a used pick before asking, and leaves
// the evaluation to OnSubmitAnswer.
void TradePropose()
{
    if (Items(SideA()) == 0 || Items(SideB()) == 0) {
        GenPopShowInfo("TD86", "INFO");
        return;
    }
    if (franchise::Season().GetTaskType() == TaskType::DraftDay) {
        // A pick that has been used already is no longer anyone's to trade.
        const int32_t current = franchise::DraftCurrentPick();
        // With pick 12 being made, 11 is refused and 12 can still be traded; Executed then moves
        // the draft on if it was the user's.
        for (const TradeSide* side : {&SideA(), &SideB()})
            for (int32_t i = 0; i < side->pickCount; ++i)
                if (side->picks[static_cast<size_t>(i)] < current) {
                    GenPopShowInfo("DPAP", "GN01");
                    return;
                }
    }
    GenPopAskNoYes(OnSubmitAnswer, "TPST", "CP01");
}

// Besides answering, this sets the flow's context, on which Executed depends. Both ends of the
// trading period count as open, and only the trade task and the draft allow trades within it.
bool TradeWindowOpen()
{
    const franchise::Slot now = franchise::CalNow();
    if (now < franchise::CalEventSlot(Milestone::TradingOpens) ||
        now > franchise::CalEventSlot(Milestone::TradeDeadline))
        return false;
    const TaskType type = franchise::Season().GetTaskType();
    if (type == TaskType::TradePlayers) {
        trade.flow.context = TradeContext::TradeTask;
        return true;
    }
    if (type == TaskType::DraftDay) {
        trade.flow.context = TradeContext::DraftDay;
        const franchise::OfficeTask& task = franchise::CurrentTaskObject();
        // On draft day the window closes once the task has reached its goal.
        return task.Progress() < task.Goal();
    }
    return false;
}

void TradeWindowMessage()
{
    // Closed by the calendar it says when trading opens or that it has closed; closed by the day's task, that trades
    // wait for their task; open, that no deal is being talked over.
    const franchise::Slot now = franchise::CalNow();
    const char* text = "NOTD";
    if (!TradeWindowOpen())
        text = now < franchise::CalEventSlot(Milestone::TradingOpens)    ? "TD83"
               : now > franchise::CalEventSlot(Milestone::TradeDeadline) ? "TD84"
                                                                         : "PD08";
    GenPopShowInfo(text, "GN01");
}

// Puts the other team's waiting offer on the screen, if it still holds. The offer is written from
// that team's view, so the player it wants goes on the user's side and the one it offers on the
// other.
void TradeOtherTeamOffer()
{
    trade.flow.attemptsLeft = AttemptsFor(trade.flow.partnerTrust);
    trade.flow.taskStamp = TaskProgress();
    const TeamId other = SideB().team;
    const std::optional<franchise::TradeOfferState> pending =
        franchise::FranTradeOfferCheck(other, static_cast<uint16_t>(franchise::CalNow()));
    if (!pending) {
        ManagerSpeaks(kTopicNoOffer);
        return;
    }
    if (pending->expired) {
        DeleteOffer(other);
        ManagerSpeaks(kTopicOfferGone);
        return;
    }
    (void)AddPlayer(SideA(), pending->offer.wanted);
    (void)AddPlayer(SideB(), pending->offer.offered);
    trade.flow.fromOtherTeam = true;
    // The offer may have been overtaken since it was made, so it is checked again before the
    // manager confirms it.
    franchise::TradeCheckCode code = franchise::TradeCheckCode::Failed;
    const bool checked = franchise::TradeCheck(trade.offer, code) == DbResult::Ok;
    ReleaseEvaluation();
    if (!checked || code != franchise::TradeCheckCode::Allowed) {
        trade.flow.fromOtherTeam = false;
        // Takes the two players off again but keeps the teams, so the user can still make an offer
        // of his own.
        TradeProposalClearKeepTeams();
        DeleteOffer(other);
        ManagerSpeaks(kTopicOfferGone);
        return;
    }
    ManagerSpeaks(kTopicOfferStands);
}

void TradeShowMessage()
{
    const int32_t code = trade.flow.messageCode;
    if (code == kTradeNoMessage)
        return;
    // Cleared before the popup opens, so a second call does not show the same message again; the
    // local copy still chooses the text.
    trade.flow.messageCode = kTradeNoMessage;
    if (code == kWantsMore)
        trade.flow.lastOffer = 0;
    GenPopShowInfoTo(MessageText(code), "TD85", OnMessageClosed);
}

std::string TradeTeamNickname17(TeamId team)
{
    return Cut(franchise::CopyTeamNickname(team), kNameLimit);
}

std::string TradeTeamAbbrev17(TeamId team)
{
    return Cut(franchise::CopyTeamAbbrev(team), kNameLimit);
}

}  // namespace ui
