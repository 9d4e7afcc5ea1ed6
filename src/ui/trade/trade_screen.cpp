/*
 * Answers the trade movie's script calls and supplies the figures it shows. A script name is
 * looked up through TradeScreenNative; the handler it gives finds the calling controller by the
 * path in parameter 0 and answers undefined when there is none. The proposal itself lives in the
 * trade flow, so handlers read it afresh and pass changes there, while the controller keeps the
 * list of picks on offer. That list has an order of calls: GetDraftPickCount builds it,
 * GetDraftPickList reads it, and choosing, cancelling or finding nothing left to offer closes it.
 */
#include "ui/trade/trade_screen.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/season/milestones.h"
#include "kiv/runtime/extension.h"
#include "tdb/condition.h"
#include "tdb/query.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using franchise::Milestone;
using franchise::TeamId;
using W = WidgetClass;
using namespace tdb::literals;
using namespace core::literals;

constexpr size_t kPathLimit = 256;
// Applies to text made by Format, not to nicknames. With three-letter abbreviations the longest
// pick label, such as "ABC (DEF), RND 7 PICK 224", has 25 characters and fits whole.
constexpr size_t kLabelLimit = 31;
constexpr int32_t kPicksPerRound = 32;
constexpr int32_t kDraftPicks = 224;  ///< seven rounds
// Lies above every real pick number (0 to 223), so used as a lower bound it would shut out all
// picks; OpenPicks tests for it first.
constexpr int32_t kNoDraftPick = 511;
constexpr int32_t kDraftRunning = 1;
constexpr int32_t kFromTradeExit = 4;
constexpr int32_t kRosterScreen = 29;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kLastSingleDigit = 9;
// Keeps the low byte of a script number. As 32000 is 125 times 256, the mask also strips the pick
// base from an entry value: 32037 becomes pick 37.
constexpr int32_t kSlotMask = 0xFF;

// The dynamic_cast yields null when the instance found is another kind of controller, so each
// handler must test the result before using it.
TradeScreenController* Calling()
{
    return dynamic_cast<TradeScreenController*>(WidgetInstanceController(W::TradePlayer, TextParam(0, kPathLimit)));
}

kiv::KivValue* Undefined()
{
    return GameScriptObject::Undefined();
}

kiv::KivValue* Array(std::vector<kiv::KivValue*> items)
{
    return kiv::KivNewArray(items);
}

kiv::KivValue* Pair(const std::string& label, int32_t value)
{
    return Array({kiv::KivNewString(label), kiv::KivNewInteger(value)});
}

// The cast to unsigned char matters: toupper has undefined behaviour for a negative char, which an
// accented letter can be.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Two cuts apply: snprintf stops at 127 characters and the result is then shortened to
// kLabelLimit. Arguments go through C varargs, so strings must be passed as c_str() and must match
// the format.
template <class... Args>
std::string Format(const char* format, Args... args)
{
    std::array<char, 128> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    std::string label = text.data();
    if (label.size() > kLabelLimit)
        label.resize(kLabelLimit);
    return label;
}

// An empty optional tells a missing or unreadable number from a real 0, which is a valid slot and
// a valid pick. Index 0 holds the path, so a handler's own arguments start at 1.
std::optional<int32_t> Param(int32_t index)
{
    int32_t value = 0;
    if (!IntegerParam(index, value))
        return std::nullopt;
    return value;
}

/// While the draft order is still to be fixed, a pick has a round but no place yet.
bool DraftOrderOpen()
{
    return franchise::CalNowInEventRange(Milestone::DraftEnd, Milestone::ChampionshipGame);
}

// Comparing with the base added keeps player ids, which lie below 32000, from matching a pick. An
// empty entry, 32767, would match only pick 767, which does not exist.
bool InProposal(int32_t pick)
{
    for (int32_t entry = 0; entry < kTradeEntries; ++entry)
        if (TradeProposalEntry(entry) == kTradePickBase + pick)
            return true;
    return false;
}

/// A pick as the list offers it: the clubs by their short names, the round, and once the draft order stands the
/// pick's overall number.
std::string PickLabel(const TradeScreenController::Pick& pick)
{
    const std::string owner = franchise::CopyTeamAbbrev(pick.owner);
    const std::string first = franchise::CopyTeamAbbrev(pick.firstHolder);
    // Pick numbers count from 0 over the whole draft: pick 37 gives 37 / 32 + 1 = round 2 and
    // overall number 38.
    const int32_t round = pick.number / kPicksPerRound + 1;
    const int32_t overall = pick.number + 1;
    const bool same = pick.owner == pick.firstHolder;
    if (DraftOrderOpen())
        return same ? Format("%s, RND %d", owner.c_str(), round)
                    : Format("%s (%s), RND %d", owner.c_str(), first.c_str(), round);
    return same ? Format("%s, RND %d PICK %d", owner.c_str(), round, overall)
                : Format("%s (%s), RND %d PICK %d", owner.c_str(), first.c_str(), round, overall);
}

// Jerseys are shown with two digits, so 7 becomes "07" and 12 stays "12". The label is empty when
// the player has no row.
std::string PlayerLabel(int32_t player)
{
    int32_t jersey = 0;
    if (tdb::DbExec("select PJEN into ? from PLAY where PGID = ?"_q, &jersey, player) != tdb::DbResult::Ok)
        return {};
    return Format(jersey > kLastSingleDigit ? "%d" : "0%d", jersey);
}

/// A player's place: his jersey and id, then his short name and position so that the user sees whom he trades.
kiv::KivValue* PlayerEntry(const franchise::PlayRow& rows, int32_t player)
{
    return Array({kiv::KivNewString(PlayerLabel(player)), kiv::KivNewInteger(player),
                  kiv::KivNewString(Upper(franchise::FormatPlayerShortName(player))),
                  kiv::KivNewString(std::string(rows.PositionAbbrev(player)))});
}

// Always returns six items in entry order, so the movie can tell the place from the index. A
// player has four fields, while a pick or an empty entry has two. Pick 37 is labelled "D2" with
// the value 32037, and a pick number of 224 or more keeps its value but gets no label.
kiv::KivValue* GetPlayerData(kiv::KivValue*, int32_t)
{
    if (!Calling())
        return Undefined();
    const franchise::PlayRow rows;
    std::vector<kiv::KivValue*> pairs;
    for (int32_t entry = 0; entry < kTradeEntries; ++entry) {
        const int32_t value = TradeProposalEntry(entry);
        if (value == kTradeEmptyEntry)
            pairs.push_back(Pair("", 0));
        else if (value < kTradePickBase)
            pairs.push_back(PlayerEntry(rows, value));
        else if (value - kTradePickBase < kDraftPicks)
            pairs.push_back(Pair(Format("D%d", (value - kTradePickBase) / kPicksPerRound + 1), value));
        else
            pairs.push_back(Pair("", value));
    }
    return Array(pairs);
}

kiv::KivValue* GetTeamData(kiv::KivValue*, int32_t)
{
    TradeScreenController* trade = Calling();
    if (!trade)
        return Undefined();
    std::vector<kiv::KivValue*> pairs;
    // The order is fixed: the user's team first, then the other, matching the sides of the
    // entries.
    for (const TeamId team : {TradeProposalUserTeam(), TradeProposalOtherTeam()}) {
        trade->nickname = TradeTeamNickname17(team);
        pairs.push_back(Pair(Upper(trade->nickname), TradeableItems(team)));
    }
    return Array(pairs);
}

kiv::KivValue* GetDraftPickInfo(kiv::KivValue*, int32_t)
{
    TradeScreenController* trade = Calling();
    const std::optional<int32_t> given = Param(1);
    if (!trade || !given)
        return Undefined();
    const int32_t pick = *given & kSlotMask;
    TeamId firstHolder = franchise::kNoTeam;
    if (tdb::DbExec("select DPOD into ? from DRPK where DPNM = ?"_q, &firstHolder, pick) == tdb::DbResult::Ok)
        trade->nickname = TradeTeamNickname17(firstHolder);
    // Here the place is within the round, unlike the overall number in PickLabel: pick 37 gives 37
    // & 31 = 5, plus 1, so place 6 of round 2. While the order is open, -1 stands for no place.
    const int32_t place = DraftOrderOpen() ? -1 : (pick & (kPicksPerRound - 1)) + 1;
    return Array(
        {kiv::KivNewString(Upper(trade->nickname)), kiv::KivNewInteger((pick >> 5) + 1), kiv::KivNewInteger(place)});
}

kiv::KivValue* CancelTrade(kiv::KivValue*, int32_t)
{
    if (!Calling())
        return Undefined();
    TradeAskLeave();
    return kiv::KivNewBoolean(true);
}

// True means only that the question was put; the item stays until the user says yes. An index
// outside the six entries reads as empty and so gives false.
kiv::KivValue* ClearSlot(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> slot = Param(1);
    if (!Calling() || !slot)
        return Undefined();
    const int32_t value = TradeProposalEntry(*slot & kSlotMask);
    if (value == kTradeEmptyEntry)
        return kiv::KivNewBoolean(false);
    TradeAskRemove(value);
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* FillSlot(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> slot = Param(1);
    if (!Calling() || !slot)
        return Undefined();
    // The slot must be selected before the roster opens, because the player chosen there goes into
    // whichever entry is selected.
    TradeProposalSelectSlot(*slot & kSlotMask);
    RosterSetExitState(kFromTradeExit);
    if (!ScreenRequestSubmit(kRosterScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "The roster could not be opened to fill a place of the trade.\n");
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* GetDraftPickCount(kiv::KivValue*, int32_t)
{
    TradeScreenController* trade = Calling();
    const std::optional<int32_t> slot = Param(1);
    if (!trade || !slot)
        return Undefined();
    return kiv::KivNewInteger(trade->OpenPicks(*slot));
}

kiv::KivValue* GetDraftPickList(kiv::KivValue*, int32_t)
{
    TradeScreenController* trade = Calling();
    if (!trade)
        return Undefined();
    std::vector<kiv::KivValue*> pairs;
    if (trade->Picks())
        for (const TradeScreenController::Pick& pick : *trade->Picks())
            if (!InProposal(pick.number))
                pairs.push_back(Pair(PickLabel(pick), kTradePickBase + pick.number));
    // The list can be empty because each open pick is already in the proposal, or because
    // GetDraftPickCount has not built one. Closing it here ends a choice that has nothing to
    // choose from.
    if (pairs.empty())
        trade->ClosePicks();
    return Array(pairs);
}

kiv::KivValue* SelDraftPick(kiv::KivValue*, int32_t)
{
    TradeScreenController* trade = Calling();
    const std::optional<int32_t> slot = Param(1);
    const std::optional<int32_t> value = Param(2);
    if (!trade || !slot || !value)
        return Undefined();
    const int32_t pick = *value - kTradePickBase;
    // A refused pick (a full side, a pick offered already) has told the user why; the choice ends either way.
    if (*slot >= kTradeEntriesPerSide)
        (void)TradeProposalAddOtherPick(*slot, pick);
    else
        (void)TradeProposalAddUserPick(*slot, pick);
    trade->ClosePicks();
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* DraftPickCancelled(kiv::KivValue*, int32_t)
{
    TradeScreenController* trade = Calling();
    if (!trade)
        return Undefined();
    trade->ClosePicks();
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* CanTradeDraftPicks(kiv::KivValue*, int32_t)
{
    if (!Calling())
        return Undefined();
    return kiv::KivNewBoolean(franchise::CalNowInEventRange(Milestone::OffseasonStart, Milestone::DraftEnd));
}

// True says that the proposal was submitted, not that it was accepted; the other team's answer
// comes through the flow's messages.
kiv::KivValue* SubmitTrade(kiv::KivValue*, int32_t)
{
    if (!Calling())
        return Undefined();
    TradePropose();
    return kiv::KivNewBoolean(true);
}

struct TradeNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr TradeNative kTradeNatives[] = {
    {"GetPlayerData", GetPlayerData},
    {"GetTeamData", GetTeamData},
    {"GetDraftPickInfo", GetDraftPickInfo},
    {"CancelTrade", CancelTrade},
    {"ClearSlot", ClearSlot},
    {"FillSlot", FillSlot},
    {"GetDraftPickCount", GetDraftPickCount},
    {"GetDraftPickList", GetDraftPickList},
    {"SelDraftPick", SelDraftPick},
    {"DraftPickCancelled", DraftPickCancelled},
    {"CanTradeDraftPicks", CanTradeDraftPicks},
    {"SubmitTrade", SubmitTrade},
};

}  // namespace

TradeScreenController::TradeScreenController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{
    TradeFlowSetListener(this);
}

TradeScreenController::~TradeScreenController()
{
    // The flow keeps a bare pointer, so it has to be cleared here or the next change to the
    // proposal would call a destroyed controller.
    TradeFlowSetListener(nullptr);
}

// Rebuilds the list for the team on the slot's side and returns how many of its picks can still be
// offered. The list also keeps picks already in the proposal; they are left out of the count here
// and filtered again when the list is read, so both agree.
int32_t TradeScreenController::OpenPicks(int32_t slot)
{
    picks_.emplace();
    const TeamId team = slot >= kTradeEntriesPerSide ? TradeProposalOtherTeam() : TradeProposalUserTeam();
    // Only the picks still to be made can change hands while the draft runs.
    int32_t lowest = 0;
    int32_t state = 0;
    int32_t current = 0;
    // The pick now on the clock counts as still to be made: with current at 40, picks 40 and up
    // are listed. When the draft is not running, the bound stays 0 and all the team's picks
    // qualify.
    if (tdb::DbExec("select DRST into ?, DPNM into ? from DRIN"_q, &state, &current) == tdb::DbResult::Ok &&
        state == kDraftRunning && current != kNoDraftPick)
        lowest = current;
    Pick pick;
    tdb::DbScan rows("select DPNM into ?, DPID into ?, DPOD into ? from DRPK where DPID = ? and DPNM >= ? "
                     "order by DPNM"_q,
                     &pick.number, &pick.owner, &pick.firstHolder, team, lowest);
    // Each Next refills the same bound object, so push_back must copy it before the following row
    // overwrites it.
    while (rows.Next())
        picks_->push_back(pick);
    if (rows.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The draft picks of team %d could not be read.\n", team);
    int32_t free = 0;
    for (const Pick& listed : *picks_)
        free += InProposal(listed.number) ? 0 : 1;
    return free;
}

int32_t TradeableItems(TeamId team)
{
    if (team == franchise::kNoTeam)
        return 0;
    constexpr int32_t kFirstContractYears = 3;
    using tdb::DbCol;
    // Every player but one whose three-year first contract has run out, and the restricted free agents whom the
    // team holds the best offer for.
    const tdb::DbCond tradeable =
        DbCol("TGID"_cc) == team &&
        (DbCol("PYRP"_cc) != kFirstContractYears || DbCol("PCON"_cc) != kFirstContractYears || DbCol("PCYL"_cc) > 0);
    const int32_t players = tdb::DbScan(tdb::DbTableList("PLAY"_cc), tradeable).RowCount();
    const int32_t restricted = tdb::DbScan(tdb::DbTableList("RFPL"_cc), DbCol("FABD"_cc) == team).RowCount();
    return static_cast<int16_t>(players) + static_cast<int16_t>(restricted);
}

// Null for another widget class or an unknown name, so the caller must check before calling. Names
// must match the table exactly, including case.
kiv::KivHostFunction TradeScreenNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != W::TradePlayer)
        return nullptr;
    for (const TradeNative& row : kTradeNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
