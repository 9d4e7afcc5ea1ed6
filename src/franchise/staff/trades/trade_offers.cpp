/*
 * Fills trade offers and proposals in memory, keeps them in the tables TRST and TRPR, and clears
 * out those that no longer hold. Small list helpers do the work behind the add, set and remove
 * functions; readers of a list take its first `count` entries, so a removal closes the gap it
 * leaves. A new record first gets a free number or id, and is then written under it. An offer that
 * answers a proposal carries the proposal's id in TPID, which is how the two are deleted together.
 * The last functions interpret trade check codes and tell whether the calendar allows trading.
 */
#include "franchise/staff/trades/trade_offers.h"

#include "franchise/season/milestones.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

/// Adds at the end of the used entries, if there is room.
template <typename T>
bool ListAdd(std::array<T, kTradeItemLimit>& list, int32_t& count, T value)
{
    // The count may come from a table row (TOPC, TOCN and the like), so a negative one is refused
    // too, before it is turned into an index.
    if (count < 0 || static_cast<size_t>(count) >= list.size())
        return false;
    // The value is not compared with the entries already there: adding it twice gives two entries,
    // and ListRemove then takes out the first of them only.
    list[static_cast<size_t>(count++)] = value;
    return true;
}

/// Takes out the first entry equal to the value, moves the later ones down, and empties the freed last entry.
template <typename T>
bool ListRemove(std::array<T, kTradeItemLimit>& list, int32_t& count, T value, T empty)
{
    // A count read from a row may lie outside the array; clamping it to 0 to 3 keeps the search
    // and the move within bounds.
    auto used = static_cast<size_t>(std::clamp<int32_t>(count, 0, kTradeItemLimit));
    const auto found = std::find(list.begin(), list.begin() + static_cast<ptrdiff_t>(used), value);
    if (found == list.begin() + static_cast<ptrdiff_t>(used))
        return false;
    // Removing 7 from {7, 8, 9} first gives {8, 9, 9}; the next line empties the last place, and
    // the count becomes 2. Entries behind the removed one change their index, so a place
    // remembered from before no longer fits.
    std::move(found + 1, list.begin() + static_cast<ptrdiff_t>(used), found);
    list[--used] = empty;
    count = static_cast<int32_t>(used);
    return true;
}

/// The numbers of a table's key field, ascending.
template <size_t N>
DbResult NumbersInUse(DbQuery<N> query, std::vector<int32_t>& numbers)
{
    int32_t number = 0;
    DbScan rows(query, &number);
    while (rows.Next())
        numbers.push_back(number);
    // TradeFreeNumberAmong compares neighbours and needs ascending order, which the queries do not
    // ask for.
    std::ranges::sort(numbers);
    // A table without rows is no failure here: the list stays empty, and the free number is then
    // 0.
    return AllowNoRow(rows.Result());
}

/// The field code of the offered (side 0) or wanted (side 1) player at a place of the list.
constexpr std::array<std::array<FourCc, kTradeItemLimit>, 2> kPlayerFields = {{
    {"TO1T"_cc, "TO2T"_cc, "TO3T"_cc},
    {"TW1T"_cc, "TW2T"_cc, "TW3T"_cc},
}};
// Indexed by side like kPlayerFields. The player's place is added to the entry, so the wanted
// player at place 2 gives 27 + 2 = 29.
constexpr std::array kGoneStatus = {TradeStatus::OfferedPlayerGone, TradeStatus::WantedPlayerGone};

}  // namespace

namespace {

TradeSide& SideOf(TradeOffer& offer, TradeOfferSide side)
{
    return side == TradeOfferSide::Offering ? offer.offered : offer.wanted;
}

/// Sets the entry at a place of a list and counts it; the list stays packed, so the place must be the next one or
/// one already used.
template <class T>
bool ListSet(std::array<T, kTradeItemLimit>& list, int32_t& count, int32_t index, T value)
{
    if (index < 0 || index >= static_cast<int32_t>(kTradeItemLimit) || count >= static_cast<int32_t>(kTradeItemLimit))
        return false;
    list[static_cast<size_t>(index)] = value;
    ++count;
    return true;
}

}  // namespace

// The defaults are the "none" values and not zeros. The status becomes 127 and not
// TradeStatus::New, so the caller has to set it before the offer counts as open.
void TradeOfferInit(TradeOffer& offer)
{
    offer = TradeOffer{};
}

void TradeOfferSetTeam(TradeOffer& offer, TeamId team, TradeOfferSide side)
{
    SideOf(offer, side).team = team;
}

// Only the chosen side is reset; the other side and the offer's number, proposal, status and week
// stay.
void TradeOfferClearSide(TradeOffer& offer, TradeOfferSide side)
{
    SideOf(offer, side) = TradeSide{};
}

bool TradeOfferAddPlayer(TradeOffer& offer, PlayerId player, TradeOfferSide side)
{
    TradeSide& list = SideOf(offer, side);
    return ListAdd(list.players, list.playerCount, player);
}

bool TradeOfferAddPick(TradeOffer& offer, int32_t pick, TradeOfferSide side)
{
    TradeSide& list = SideOf(offer, side);
    return ListAdd(list.picks, list.pickCount, pick);
}

bool TradeOfferRemovePlayer(TradeOffer& offer, PlayerId player, TradeOfferSide side)
{
    TradeSide& list = SideOf(offer, side);
    return ListRemove(list.players, list.playerCount, player, kNoPlayer);
}

bool TradeOfferRemovePick(TradeOffer& offer, int32_t pick, TradeOfferSide side)
{
    TradeSide& list = SideOf(offer, side);
    return ListRemove(list.picks, list.pickCount, pick, kNoPick);
}

void TradeProposalInit(TradeProposal& proposal)
{
    proposal = TradeProposal{};
}

bool TradeProposalAddPlayer(TradeProposal& proposal, PlayerId player)
{
    return ListAdd(proposal.offered.players, proposal.offered.playerCount, player);
}

bool TradeProposalAddPick(TradeProposal& proposal, int32_t pick)
{
    return ListAdd(proposal.offered.picks, proposal.offered.pickCount, pick);
}

bool TradeProposalRemovePlayer(TradeProposal& proposal, PlayerId player)
{
    return ListRemove(proposal.offered.players, proposal.offered.playerCount, player, kNoPlayer);
}

// The picks a proposal wants lie in a list of its own and not in a TradeSide, so SideOf can't
// choose between the two.
bool TradeProposalRemovePick(TradeProposal& proposal, int32_t pick, TradeOfferSide side)
{
    if (side == TradeOfferSide::Offering)
        return ListRemove(proposal.offered.picks, proposal.offered.pickCount, pick, kNoPick);
    return ListRemove(proposal.wantedPicks, proposal.wantedPickCount, pick, kNoPick);
}

// Entries are read back from the front by count, so places are to be filled from 0 upwards without
// leaving one out.
bool TradeProposalSetWant(TradeProposal& proposal, int32_t index, TradeWant want)
{
    return ListSet(proposal.wants, proposal.wantCount, index, want);
}

bool TradeProposalSetWantedPick(TradeProposal& proposal, int32_t index, int32_t pick)
{
    return ListSet(proposal.wantedPicks, proposal.wantedPickCount, index, pick);
}

// A want matches on both position and least overall: one for the same position with another least
// overall stays.
bool TradeProposalRemoveWant(TradeProposal& proposal, TradeWant want)
{
    return ListRemove(proposal.wants, proposal.wantCount, want, TradeWant{});
}

int32_t TradeFreeNumberAmong(std::span<const int32_t> numbers)
{
    int32_t previous = -1;
    int32_t gap = -1;
    int32_t top = -1;
    for (const int32_t number : numbers) {
        // For {0, 1, 3, 4, 7} the gap is 2 on reaching 3, then 5 on reaching 7, and 5 is returned.
        // Starting `previous` at -1 makes a first number above 0 a gap from 0. Equal neighbours
        // open no gap.
        if (number > previous + 1)
            gap = previous + 1;
        top = std::max(gap, number);
        previous = number;
    }
    // Without a gap `top` is the highest number, so {0, 1, 2} gives 3; with no numbers it is still
    // -1, which gives 0.
    return gap >= 0 ? gap : top + 1;
}

DbResult TradeOfferFreeNumber(TradeOffer& offer)
{
    // Cleared first, so that a failed query leaves no old number in the offer. The number found is
    // not reserved: until the offer is written, another call can return the same one.
    offer.number = kNoTradeNumber;
    std::vector<int32_t> numbers;
    DB_TRY(NumbersInUse("select TDNM into ? from TRST"_q, numbers));
    offer.number = TradeFreeNumberAmong(numbers);
    return DbResult::Ok;
}

DbResult TradeProposalFreeId(int32_t& id)
{
    id = kNoTradeNumber;
    std::vector<int32_t> numbers;
    DB_TRY(NumbersInUse("select TPID into ? from TRPR"_q, numbers));
    id = TradeFreeNumberAmong(numbers);
    return DbResult::Ok;
}

DbResult TradeOfferRead(int32_t number, TradeOffer& offer)
{
    // The proposal an offer answers is not read back: a record read from the table stands on its own.
    offer = TradeOffer{};
    TradeSide& o = offer.offered;
    TradeSide& w = offer.wanted;
    int32_t readNumber = kNoTradeNumber;
    DB_TRY(DbExec("select TDNM into ?, TSTA into ?, SEWN into ?, TROD into ?, TO1T into ?, TO2T into ?, TO3T into ?, "
                  "TO1D into ?, TO2D into ?, TO3D into ?, TOPC into ?, TOCN into ? from TRST where TDNM = ?"_q,
                  &readNumber, &offer.status, &offer.week, &o.team, &o.players[0], &o.players[1], &o.players[2],
                  &o.picks[0], &o.picks[1], &o.picks[2], &o.playerCount, &o.pickCount, number));
    DB_TRY(DbExec("select TWID into ?, TW1T into ?, TW2T into ?, TW3T into ?, TW1D into ?, TW2D into ?, TW3D into ?, "
                  "TWPC into ?, TWCN into ? from TRST where TDNM = ?"_q,
                  &w.team, &w.players[0], &w.players[1], &w.players[2], &w.picks[0], &w.picks[1], &w.picks[2],
                  &w.playerCount, &w.pickCount, number));
    // The number is set last, after both halves of the row have been read. After a failure it is
    // still kNoTradeNumber, even if the first half has already been filled in.
    offer.number = readNumber;
    return DbResult::Ok;
}

DbResult TradeOfferWrite(const TradeOffer& offer)
{
    const TradeSide& o = offer.offered;
    const TradeSide& w = offer.wanted;
    // Any row with this number goes first, because the insert adds a row and does not replace one;
    // TradeOfferRead relies on the number to find a single row.
    DB_TRY(TradeOfferDelete(offer.number));
    // Values are bound by position. Both teams come before the lists, so `w.team` stands between
    // `o.team` and the offered players; a field moved in the text must move in the arguments as
    // well.
    return DbExec("insert into TRST set TDNM = ?, TPID = ?, TSTA = ?, TRPF = 0, SEWN = ?, TROD = ?, TWID = ?, "
                  "TOPC = ?, TO1T = ?, TO2T = ?, TO3T = ?, TOCN = ?, TO1D = ?, TO2D = ?, TO3D = ?, "
                  "TWPC = ?, TW1T = ?, TW2T = ?, TW3T = ?, TWCN = ?, TW1D = ?, TW2D = ?, TW3D = ?"_q,
                  offer.number, offer.proposal, offer.status, offer.week, o.team, w.team, o.playerCount, o.players[0],
                  o.players[1], o.players[2], o.pickCount, o.picks[0], o.picks[1], o.picks[2], w.playerCount,
                  w.players[0], w.players[1], w.players[2], w.pickCount, w.picks[0], w.picks[1], w.picks[2]);
}

DbResult TradeOfferDelete(int32_t number)
{
    return DbExec("delete from TRST where TDNM = ?"_q, number);
}

DbResult TradeOffersDeleteProposed(TeamId team)
{
    // The -1 is kNoTradeNumber: the team's offers that answer no proposal stay.
    return DbExec("delete from TRST where TROD = ? and TPID != -1"_q, team);
}

DbResult TradeOffersDeleteAll()
{
    return DbExec("delete from TRST"_q);
}

DbResult TradePlayerWithdrawn(PlayerId player)
{
    // With no offers at all, the six updates below are skipped.
    if (DbCount("select * from TRST"_q) > 0) {
        for (size_t side = 0; side < kPlayerFields.size(); ++side) {
            for (size_t place = 0; place < kTradeItemLimit; ++place) {
                const auto status = static_cast<int32_t>(kGoneStatus[side]) + static_cast<int32_t>(place);
                // The limit on TSTA keeps this to open offers, 0 to 2. An offer voided in one pass
                // has a status of 15 or more and is passed over by the later ones, so the first
                // match stands, offered players before wanted ones. A pass that finds no row is
                // normal. For example, the offered player at place 1 is looked up in TO2T and
                // gives status 16.
                DB_TRY(AllowNoRow(DbExec("update TRST set TSTA = ?, TRPF = 0 where ? = ? and TSTA <= ?"_q, status,
                                         kPlayerFields[side][place], player, TradeStatus::SecondOpen)));
            }
        }
    }
    // Only the offered players need a look, since a proposal describes the players it wants by
    // position and overall and names none.
    return DbExec("delete from TRPR where TO1T = ? or TO2T = ? or TO3T = ?"_q, player, player, player);
}

DbResult TradeProposalRead(int32_t id, TradeProposal& proposal)
{
    proposal = TradeProposal{};
    TradeSide& o = proposal.offered;
    auto& wants = proposal.wants;
    auto& picks = proposal.wantedPicks;
    int32_t readId = kNoTradeNumber;
    DB_TRY(DbExec("select TPID into ?, TROD into ?, TO1T into ?, TO2T into ?, TO3T into ?, TO1D into ?, TO2D into ?, "
                  "TO3D into ?, TOPC into ?, TOCN into ? from TRPR where TPID = ?"_q,
                  &readId, &o.team, &o.players[0], &o.players[1], &o.players[2], &o.picks[0], &o.picks[1], &o.picks[2],
                  &o.playerCount, &o.pickCount, id));
    DB_TRY(DbExec("select TWD1 into ?, TWD2 into ?, TWD3 into ?, TWO1 into ?, TWO2 into ?, TWO3 into ?, TW1D into ?, "
                  "TW2D into ?, TW3D into ?, TWPC into ?, TWCN into ? from TRPR where TPID = ?"_q,
                  &wants[0].position, &wants[1].position, &wants[2].position, &wants[0].lowestOverall,
                  &wants[1].lowestOverall, &wants[2].lowestOverall, &picks[0], &picks[1], &picks[2],
                  &proposal.wantCount, &proposal.wantedPickCount, id));
    // As with an offer, the id is set only when both halves have been read.
    proposal.id = readId;
    return DbResult::Ok;
}

DbResult TradeProposalStore(const TradeProposal& proposal, ProposalMaker maker)
{
    const TradeSide& o = proposal.offered;
    const auto& wants = proposal.wants;
    const auto& picks = proposal.wantedPicks;
    DB_TRY(
        DbExec("insert into TRPR set TPID = ?, TROD = ?, TO1T = ?, TO2T = ?, TO3T = ?, TO1D = ?, TO2D = ?, TO3D = ?, "
               "TOPC = ?, TOCN = ?, TCPU = ?"_q,
               proposal.id, o.team, o.players[0], o.players[1], o.players[2], o.picks[0], o.picks[1], o.picks[2],
               o.playerCount, o.pickCount, maker == ProposalMaker::Computer ? 1 : 0));
    // The insert has made the row with the offered half, and this adds the wanted half, finding
    // the row by TPID. Were the id already in use, the update would reach the older row too.
    return DbExec("update TRPR set TWD1 = ?, TWD2 = ?, TWD3 = ?, TWO1 = ?, TWO2 = ?, TWO3 = ?, TW1D = ?, TW2D = ?, "
                  "TW3D = ?, TWPC = ?, TWCN = ? where TPID = ?"_q,
                  wants[0].position, wants[1].position, wants[2].position, wants[0].lowestOverall,
                  wants[1].lowestOverall, wants[2].lowestOverall, picks[0], picks[1], picks[2], proposal.wantCount,
                  proposal.wantedPickCount, proposal.id);
}

// Compares the current team in PLAY and the current owner in DRPK with the proposing team, and
// stops at the first mismatch. The picks it wants are not looked at, and a proposal that offers
// nothing counts as valid. After a failed query `valid` may still be true, so the result has to be
// looked at first.
DbResult TradeProposalStillValid(const TradeProposal& proposal, bool& valid)
{
    valid = true;
    const TradeSide& offered = proposal.offered;
    const auto players = std::span(offered.players)
                             .first(static_cast<size_t>(std::clamp<int32_t>(offered.playerCount, 0, kTradeItemLimit)));
    for (const PlayerId player : players) {
        TeamId team = kNoTeam;
        DB_TRY(DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, player));
        if (team != offered.team) {
            valid = false;
            return DbResult::Ok;
        }
    }
    const auto picks =
        std::span(offered.picks).first(static_cast<size_t>(std::clamp<int32_t>(offered.pickCount, 0, kTradeItemLimit)));
    for (const int32_t pick : picks) {
        TeamId owner = kNoTeam;
        DB_TRY(DbExec("select DPID into ? from DRPK where DPNM = ?"_q, &owner, pick));
        if (owner != offered.team) {
            valid = false;
            return DbResult::Ok;
        }
    }
    return DbResult::Ok;
}

DbResult TradeProposalDelete(int32_t id)
{
    // Offers go before the proposal, so that a failure between the two steps leaves no offer
    // pointing to a proposal that is gone.
    DB_TRY(DbExec("delete from TRST where TPID = ?"_q, id));
    return DbExec("delete from TRPR where TPID = ?"_q, id);
}

DbResult TradeProposalsDeleteOfTeam(TeamId team)
{
    int32_t id = kNoTradeNumber;
    DbScan proposals("select TPID into ? from TRPR where TROD = ?"_q, &id, team);
    while (proposals.Next()) {
        DB_TRY(TradeProposalDelete(id));
        // The row just read has been deleted, so the scan steps back; otherwise Next would pass
        // over the row that takes its place.
        proposals.StepBack();
    }
    return AllowNoRow(proposals.Result());
}

DbResult TradeProposalsPurge()
{
    int32_t id = kNoTradeNumber;
    DbScan proposals("select TPID into ? from TRPR"_q, &id);
    while (proposals.Next()) {
        TradeProposal proposal;
        DB_TRY(TradeProposalRead(id, proposal));
        bool valid = true;
        DB_TRY(TradeProposalStillValid(proposal, valid));
        // The scan steps back only after a deletion. Doing so after a proposal that stays would
        // read the same row again without end.
        if (!valid) {
            DB_TRY(TradeProposalDelete(id));
            proposals.StepBack();
        }
    }
    return AllowNoRow(proposals.Result());
}

bool TradeCodeEndsSearch(int32_t code)
{
    // These are the values of TradeCheckCode's GameStillToPlay, OfferingRosterFull and
    // OtherRosterFull, and must change along with them.
    constexpr std::array kCodes = {6, 9, 10};
    return std::ranges::find(kCodes, code) != kCodes.end();
}

bool TradeCodeRulesOutWanted(int32_t code)
{
    // WantedPlayerGone, WantedUnsigned, WantedInjured and WantedAllStar of TradeCheckCode, without
    // an index added. They therefore stand for the first wanted player; 28, the second one gone,
    // is not matched.
    constexpr std::array kCodes = {27, 39, 45, 82};
    // OtherBelowNeed has the roster position added to it, so 65 to 79 covers positions 0 to 14.
    constexpr int32_t kFirstShortPosition = 65;
    constexpr int32_t kLastShortPosition = 79;
    return std::ranges::find(kCodes, code) != kCodes.end() ||
           (code >= kFirstShortPosition && code <= kLastShortPosition);
}

DbResult TradeLateSeasonClosed(bool& closed)
{
    constexpr int32_t kLastOpenRegularWeek = 5;
    closed = false;
    int32_t inSeason = 0;
    int32_t deadline = 0;
    DB_TRY(DbExec("select MISB into ? from MOIN"_q, &inSeason));
    DB_TRY(DbExec("select OFTD into ? from GOPT"_q, &deadline));
    // Both switches must be 1 for trading to close here; otherwise the week is not even read, and
    // `closed` stays false.
    if (inSeason != 1 || deadline != 1)
        return DbResult::Ok;
    int32_t week = 0;
    auto type = WeekType::Unknown;
    DB_TRY(DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type));
    // A regular week with SEWN 5 is still open, and 6 is closed. The play-off test is a range, so
    // it depends on WeekType listing those rounds in one run from WildCard to Championship.
    closed = (type == WeekType::Regular && week > kLastOpenRegularWeek) ||
             (type >= WeekType::WildCard && type <= WeekType::Championship) || type == WeekType::AllStar;
    return DbResult::Ok;
}

// The comparison is strict, so trading is already open in the very slot of the milestone.
bool TradeWindowNotOpen(Slot slot)
{
    return (slot ? slot : CalNow()) < CalEventSlot(Milestone::TradingOpens);
}

// Strict as well: a trade in the deadline's own slot is still in time, and the next slot is too
// late.
bool TradeDeadlinePassed(Slot slot)
{
    return (slot ? slot : CalNow()) > CalEventSlot(Milestone::TradeDeadline);
}

}  // namespace franchise
