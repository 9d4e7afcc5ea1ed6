/*
 * Runs the restricted free agency period: eligible players are copied into a pool, their teams
 * tender them, other teams bid with offer sheets, and the player's own team may match or take
 * draft picks instead. The pool table RFPL holds the current best bid on each player's row, RFST
 * the status of that bid, and RFTE which teams are done bidding. User and computer offers both
 * pass through RfaOfferSubmit, which settles the status and rewrites those tables. RfaActivate
 * must run before tender levels or listings are used, because the amounts and callbacks live in
 * memory and not in the database.
 */
#include "franchise/personnel/market/restricted.h"

#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/money/rfa_compensation.h"
#include "franchise/records/roster/group_ranks.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/trades/trade_value.h"

#include <algorithm>

namespace franchise {
namespace {

/// A team that holds this many picks, counting those owed and owing in offer sheets, can't promise more.
constexpr int32_t kPickBalanceLimit = 10;
// Stands in for a draft round of 0 or above 7, so that an undrafted player still costs a pick of
// some round.
constexpr int32_t kRoundOfUnknownDraft = 3;
constexpr int32_t kLastDraftRound = 7;
/// A team's players under contract and the players it has offer sheets out for.
constexpr int32_t kRosterLimit = 55;
/// Offers from the computer's teams, and answers of a player's own team, are of this kind.
constexpr OfferKind kComputerOffer = OfferKind::Upgrade;
// Upper end of the PWRA sort key; PoolRowAdd clamps into 0 to 1023 before storing it.
constexpr int32_t kListingKeyLimit = 1023;

/// How a computer team tenders and matches at each tender level.
struct TenderRule {
    // Falling short of one bound is not enough to be passed over. At the lowest level a player
    // with 58 here and an overall of 67 gets no tender, but with an overall of 68 he does.
    int32_t prideBound;    ///< PLPL
    int32_t overallBound;  ///< below both, he is not worth the tender
    int32_t declineChance;
};
// Indexed by tender level in the order of RFA1 to RFA4, so the rows must stay in step with
// TendersLoad.
constexpr std::array<TenderRule, 4> kTenderRules{{{59, 68, 12}, {49, 74, 8}, {44, 80, 6}, {39, 85, 4}}};

constexpr int32_t kPercent = 100;
// The end of a draw is left out, so drawing from 1 to this gives 1 to 100, and a chance of 33 hits
// on 1 to 33.
constexpr int32_t kChanceDrawEnd = 101;
/// An offer that pays more than this share of what he asked is too rich to chase or to match.
constexpr int32_t kRichOfferPercent = 133;
/// Players who matter this much are always worth matching.
constexpr int32_t kMustMatchImportance = 90;
/// Teams whose players belong to the user are courted less by the computer.
constexpr int32_t kUserTeamSkipChance = 33;
/// A target must be better than the starter by this much: (strength x 110 - 50) / 100.
constexpr int32_t kUpgradePercent = 110;
// Subtracted when the upgrade bar is worked out but added in the rich offer test of Qualifies, so
// a change here moves both. A starter strength of 80 gives (8800 - 50) / 100, so a target needs at
// least 87.
constexpr int32_t kUpgradeRounding = 50;
/// The weak positions are those ranked in the league's last 70 percent.
constexpr float kWeakRankShare = 0.3f;
/// A team bidding for more players than this at once stops for the day.
constexpr int32_t kMostOpenSheets = 2;
// The two bounds for bidding: the first is handed to the trade judgement as its highest value, the
// second is the last result that still lets the bid go ahead, so 100 passes and 101 does not.
constexpr int32_t kOfferTradeHighest = 200;
constexpr int32_t kOfferTradeMost = 100;
constexpr int32_t kMatchTradeHighest = 100;
// A result of 89 still leads to a match; from 90 on the picks are taken as good enough and the
// player is let go.
constexpr int32_t kMatchTradeBelow = 90;

struct RfaModule {
    OfferHook hook;
    // Held in salary units, not money, because tenders in RFPL and contract terms are compared
    // with it directly.
    TenderAmounts tenders{};
    // True only while both callbacks are bound, which keeps Watch from binding them twice.
    bool watching = false;
    bool listingActive = false;
    /// A row callback has nobody to answer to: its first failure is passed on by the next step of the period.
    DbResult callbackFailure = DbResult::Ok;
};

RfaModule& State()
{
    // Built on first use and shared by the whole program, so nothing in it survives a restart;
    // RfaOpenHook rebuilds what a running period needs.
    static RfaModule state;
    return state;
}

DbResult ClearTeamsDone()
{
    // Finding no team rows is no failure here, since this can run when RFTE is empty.
    return AllowNoRow(DbExec("update RFTE set STDO = 0"_q));
}

bool InPool(PlayerId player)
{
    return DbExists("select * from RFPL where PGID = ?"_q, player);
}

// Takes a player out of the pool together with his offers. The pool test comes first because
// callbacks fire for ordinary roster changes too, and without it each of those would send all
// teams back to the market through RfaRemovePlayer.
DbResult LeavesPool(PlayerId player)
{
    if (!InPool(player))
        return DbResult::Ok;
    // His tender and offer sheets go with him.
    DB_TRY(DbExec("delete from RFST where PGID = ?"_q, player));
    return RfaRemovePlayer(player);
}

// Bound to PLAY, this keeps the pool in step with changes made elsewhere. A player leaves it when
// his row is deleted, when his team changes, or when his contract years go from 0 to something
// else; other updates are ignored.
void OnPlayerChanged(const DbRowChange& change)
{
    DbResult result = DbResult::Ok;
    if (change.event == DbRowEvent::Deleted) {
        // A deleted row has to be identified by its old values.
        result = LeavesPool(change.before.Int("PGID"_cc));
    } else if (change.event == DbRowEvent::Updated) {
        const bool moved = change.before.Int("TGID"_cc) != change.after.Int("TGID"_cc);
        const bool signed_ = change.before.Int("PCYL"_cc) == 0 && change.after.Int("PCYL"_cc) != 0;
        if (moved || signed_)
            result = LeavesPool(change.after.Int("PGID"_cc));
    }
    // The new result is added to what is stored, so an earlier failure is not overwritten by a
    // later success.
    State().callbackFailure = FirstFailure(State().callbackFailure, result);
}

// Bound to PFTA: a player inserted there is no longer open to offers, so he leaves the pool at
// once.
void OnTagged(const DbRowChange& change)
{
    if (change.event != DbRowEvent::Inserted)
        return;
    State().callbackFailure = FirstFailure(State().callbackFailure, LeavesPool(change.after.Int("PGID"_cc)));
}

DbResult Watch()
{
    if (State().watching)
        return DbResult::Ok;
    DB_TRY(DbTableBindCallback("PLAY"_cc, OnPlayerChanged));
    // If the second binding fails the first is undone, so that the module is either watching both
    // tables or none. The binding's own error is the one reported.
    if (const DbResult bound = DbTableBindCallback("PFTA"_cc, OnTagged); bound != DbResult::Ok)
        return FirstFailure(bound, DbTableUnbindCallback("PLAY"_cc, OnPlayerChanged));
    State().watching = true;
    return DbResult::Ok;
}

DbResult StopWatching()
{
    if (!State().watching)
        return DbResult::Ok;
    // Cleared before the unbinding, so a failure there still leaves the module free to bind again.
    State().watching = false;
    // Both calls are arguments and so both run, even if one of them fails.
    return FirstFailure(DbTableUnbindCallback("PLAY"_cc, OnPlayerChanged), DbTableUnbindCallback("PFTA"_cc, OnTagged));
}

DbResult TendersLoad(TenderAmounts& tenders)
{
    std::array<uint32_t, 4> money{};
    DB_TRY(DbExec("select RFA1 into ?, RFA2 into ?, RFA3 into ?, RFA4 into ? from SLRI"_q, &money[0], &money[1],
                  &money[2], &money[3]));
    // Whole units, the rest dropped, as the asking rules take them too, so that a level is found by its amount.
    int32_t unit = 0;
    DB_TRY(SalaryToMoney(1, unit));
    // Integer division drops the remainder: if one unit were 10,000, an amount of 1,855,000 would
    // become 185. TenderLevelOf compares for equality, so rounding differently here would make
    // tenders match no level.
    for (size_t i = 0; i < money.size(); ++i)
        tenders[i] = static_cast<int32_t>(money[i] / static_cast<uint32_t>(unit));
    return DbResult::Ok;
}

/// The level whose amount the tender is, if any.
std::optional<size_t> TenderLevelOf(int32_t tender)
{
    // Needs an exact match, unlike TenderLevelReached. Should two levels share an amount, the
    // lower one is returned.
    const TenderAmounts& tenders = State().tenders;
    for (size_t level = 0; level < tenders.size(); ++level)
        if (tenders[level] == tender)
            return level;
    return std::nullopt;
}

/// The highest level that the tender reaches, the lowest when it reaches none.
size_t TenderLevelReached(int32_t tender)
{
    const TenderAmounts& tenders = State().tenders;
    size_t reached = 0;
    // Keeps the last level passed, which is the highest only if the amounts rise with the level.
    // With 100, 150, 200 and 250, a tender of 180 gives level 1, and one of 50 stays at level 0.
    for (size_t level = 0; level < tenders.size(); ++level)
        if (tender >= tenders[level])
            reached = level;
    return reached;
}

struct PoolRow {
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    Position position = Position::None;
    int32_t yearsPro = 0;
    int32_t overall = 0;
};

// Writes a pool row with no bid on it: no bidder, no offer kind, no picks and a tender of 0. The
// asking price is stored now and serves later as the yardstick for offers that are too rich.
DbResult PoolRowAdd(const PoolRow& row)
{
    Ratings ratings;
    DB_TRY(RatingsRead("PLAY"_cc, row.player, ratings));
    // Worked out from the ratings rather than copied from PLAY, and without clamping, so it may
    // differ from the POVR stored there.
    const int32_t overall = PlayerOverall(row.position, ratings, OverallRange::Unclamped);
    const RosterPosition roster = RosterPositionOf(row.position);
    ContractTerms ask;
    DB_TRY(RfaAskingTerms(row.player, {}, AskBasis::Fresh, ask));
    return DbExec("insert into RFPL set PGID = ?, TGID = ?, PPOS = ?, PDRP = ?, POVR = ?, PWRA = ?, PESA = ?, "
                  "PEBO = ?, PECL = ?, PECS = ?, PRTS = 0, FABD = ?, FARE = ?, SDP1 = ?, SDP2 = ?"_q,
                  row.player, row.team, row.position, roster, overall,
                  std::clamp(PosImportanceScale(roster, overall), 0, kListingKeyLimit), ask.total, ask.bonus, ask.years,
                  ContractSeasonCharge(ask), kNoTeam, OfferKind::None, RfaCompensation::kNoPick,
                  RfaCompensation::kNoPick);
}

using PickPair = std::array<int32_t, 2>;

/// The picks that the team would give for the player; `possible` is false when it lacks one.
DbResult CompensationPicks(PlayerId player, TeamId team, int32_t tender, PickPair& picks, bool& possible)
{
    RfaCompensation compensation;
    DB_TRY(RfaCompensationPicks(player, team, tender, compensation));
    picks = {compensation.firstPick, compensation.secondPick};
    possible = compensation.possible;
    return DbResult::Ok;
}

/// The pick that the signing team hands over for `pick`: the pick itself while the team still holds it, else the
/// team's earliest pick of the same round that no other offer sheet names. The pick is only ever taken from the
/// signing team, never from whoever holds that number by now.
DbResult CompensationPickHeld(PlayerId player, TeamId bidder, int32_t pick, int32_t& given)
{
    given = RfaCompensation::kNoPick;
    // Filtering on the owner as well as the number is what keeps a pick that was traded away from
    // being taken from its new holder.
    if (DbExists("select * from DRPK where DPNM = ? and DPID = ?"_q, pick, bidder)) {
        given = pick;
        return DbResult::Ok;
    }
    const int32_t teams = std::max(LeagueTeamCount(), 1);
    // Pick numbers run from 0 in blocks of one round. With 32 teams, pick 70 gives 70 / 32 * 32 =
    // 64, so the search covers 64 to 95.
    const int32_t roundStart = pick / teams * teams;
    int32_t number = 0;
    DbScan held("select DPNM into ? from DRPK where DPID = ? and DPNM >= ? and DPNM < ? order by DPNM"_q, &number,
                bidder, roundStart, roundStart + teams);
    while (held.Next()) {
        // His own pool row is left out of the test, since the picks it names are the ones being
        // settled. If no free pick is found, `given` stays at kNoPick and nothing changes hands.
        if (!DbExists("select * from RFPL where PGID != ? and (SDP1 = ? or SDP2 = ?)"_q, player, number, number)) {
            given = number;
            break;
        }
    }
    return AllowNoRow(held.Result());
}

bool NeedsPicks(const PickPair& picks)
{
    return picks[0] != RfaCompensation::kNoPick || picks[1] != RfaCompensation::kNoPick;
}

// Counts the sheets a team has out for players of other teams, leaving out tenders to its own. The
// sum of their season charges is written only if the caller asks for it.
DbResult OpenSheetsOf(TeamId team, int32_t& count, int32_t* capFigures = nullptr)
{
    count = 0;
    int32_t figure = 0;
    int32_t figures = 0;
    DbScan sheets("select PCSA into ? from RFPL where FABD = ? and TGID != ?"_q, &figure, team, team);
    while (sheets.Next()) {
        ++count;
        figures += figure;
    }
    if (capFigures)
        *capFigures = figures;
    return sheets.Result();
}

// Counts every pool row where the team holds the current bid, its own tendered and matched players
// included, which is what the roster limit needs. OpenSheetsOf is the count without them.
DbResult SheetsHeldBy(TeamId team, int32_t& count)
{
    count = DbCount("select * from RFPL where FABD = ?"_q, team);
    return DbResult::Ok;
}

DbResult CapRead(bool& enforced, int32_t& cap)
{
    DB_TRY(SalaryCapEnforced(enforced));
    return SalaryCapUnits(cap);
}

int32_t Payroll(TeamId team)
{
    return DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
}

/// The team's eligible players, most important first.
DbResult EligibleByImportance(TeamId team, std::vector<PlayerId>& players, std::vector<int32_t>* importance = nullptr)
{
    players.clear();
    WorkingTable copy;
    DB_TRY(TeamPlayersCopy(team, CopyRating::Overall, copy));
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    // The same three conditions pick players in HasEligiblePlayers and RfaPoolBuild. They must
    // change together, or teams would tender players who are not in the pool.
    DbScan rows("select PGID into ?, PIMP into ? from ? where PYRP = 3 and PCON = 3 and PCYL = 0 order by PIMP desc"_q,
                &player, &value, copy.Id().table);
    while (rows.Next()) {
        players.push_back(player);
        if (importance)
            importance->push_back(value);
    }
    return rows.Result();
}

bool HasEligiblePlayers(TeamId team)
{
    return DbExists("select * from PLAY where TGID = ? and PYRP = 3 and PCON = 3 and PCYL = 0"_q, team);
}

// Puts the offer sheet as a trade, the picks offered against the player wanted, and returns the
// judgement as a percentage. Slots without a pick are skipped, so a sheet that costs nothing is
// judged as an offer of no picks.
DbResult TradeJudgement(TeamId giving, std::span<const PlayerId> players, TeamId getting, const PickPair& picks,
                        int32_t highest, int32_t& percent)
{
    TradeOffer offer;
    offer.offered.team = getting;
    offer.wanted.team = giving;
    for (const PlayerId player : players)
        offer.wanted.players[static_cast<size_t>(offer.wanted.playerCount++)] = player;
    for (const int32_t pick : picks)
        if (pick != RfaCompensation::kNoPick)
            offer.offered.picks[static_cast<size_t>(offer.offered.pickCount++)] = pick;
    return TradeEvalRelease(TradeAcceptance(offer, 0, 0, highest, percent));
}

}  // namespace

// The period.

DbResult RfaStart()
{
    DB_TRY(RfaPoolBuild());
    DB_TRY(RfaTeamsClear());
    for (const TeamId team : LeagueTeams())
        DB_TRY(DbExec("insert into RFTE set TGID = ?, STDO = 0"_q, team));
    DB_TRY(DbExec("update RFIN set SOST = 1"_q));
    DB_TRY(DbExec("delete from RFST"_q));
    return RfaActivate();
}

DbResult RfaPoolBuild()
{
    DB_TRY(RfaPoolClear());
    std::vector<PoolRow> rows;
    {
        // The scan is finished and closed at the end of this block, before PoolRowAdd starts its
        // own reads and inserts.
        PoolRow row;
        DbScan players("select PGID into ?, TGID into ?, PPOS into ?, PYRP into ? from PLAY where TGID <= ? and "
                       "PYRP = 3 and PCON = 3 and PCYL = 0"_q,
                       &row.player, &row.team, &row.position, &row.yearsPro, kLastLeagueTeam);
        while (players.Next())
            rows.push_back(row);
        DB_TRY(players.Result());
    }
    for (const PoolRow& row : rows)
        DB_TRY(PoolRowAdd(row));
    return DbResult::Ok;
}

DbResult RfaActivate()
{
    // Loaded into a local first, so a failed read leaves the amounts already in use untouched.
    TenderAmounts tenders{};
    DB_TRY(TendersLoad(tenders));
    State().tenders = tenders;
    DB_TRY(TmevBuildAll(TmevBasis::TeamView));
    // RfaListingOpen updates the rows by this callback's name, so it must be registered before any
    // listing is opened.
    DB_TRY(RfaListWeightRegister());
    State().listingActive = true;
    DB_TRY(ClearTeamsDone());
    // Comes last, so the callbacks are bound only when the rest of the setup has succeeded.
    return Watch();
}

DbResult RfaDeactivate()
{
    State().listingActive = false;
    return FirstFailure(RfaListWeightUnregister(), StopWatching());
}

DbResult RfaOpenHook()
{
    uint8_t running = 0;
    // No row in RFIN leaves `running` at 0, which counts as no period under way.
    DB_TRY(AllowNoRow(DbExec("select SOST into ? from RFIN"_q, &running)));
    return running == 1 ? RfaActivate() : DbResult::Ok;
}

void RfaCloseHook()
{
    // Closing has nobody to report to; a callback that is not bound any more is all that can go wrong.
    static_cast<void>(RfaDeactivate());
    // A failure left over from one database must not be reported in the next one opened.
    State().callbackFailure = DbResult::Ok;
}

// Also hands on a failure kept by the row callbacks, and clears it so that it is reported once.
// `running` is already set by then and holds good even when that failure is returned.
DbResult RfaState(bool& running)
{
    uint8_t value = 0;
    running = false;
    DB_TRY(DbExec("select SOST into ? from RFIN"_q, &value));
    running = value == 1;
    return std::exchange(State().callbackFailure, DbResult::Ok);
}

// Removes only the pool row; offers in RFST stay, which is why LeavesPool deletes those first.
// Clearing the done marks lets the teams look at the changed market again.
DbResult RfaRemovePlayer(PlayerId player)
{
    DB_TRY(DbExec("delete from RFPL where PGID = ?"_q, player));
    return ClearTeamsDone();
}

DbResult RfaPoolClear()
{
    return DbExec("delete from RFPL"_q);
}

DbResult RfaTeamsClear()
{
    return DbExec("delete from RFTE"_q);
}

DbResult RfaTenderAmounts(TenderAmounts& amounts)
{
    amounts = State().tenders;
    return DbResult::Ok;
}

// Gives the rounds of the picks owed, counted from 0. Nothing is owed by the player's own team,
// below the second level, or when he can't be read. The levels are tested from the top down, so
// the highest one reached decides.
CompensationRounds RfaCompensationRounds(PlayerId player, TeamId offeringTeam, int32_t tender)
{
    const TenderAmounts& tenders = State().tenders;
    TeamId team = kNoTeam;
    int32_t round = 0;
    if (DbExec("select TGID into ?, PDRO into ? from PLAY where PGID = ?"_q, &team, &round, player) != DbResult::Ok ||
        offeringTeam == team || tender < tenders[1])
        return {};
    if (tender >= tenders[3])
        return {0, 2};
    if (tender >= tenders[2])
        return {0, CompensationRounds::kNone};
    if (round == 0 || round > kLastDraftRound)
        round = kRoundOfUnknownDraft;
    // At the second level the price follows his own draft round: a fifth-round player costs index
    // 4, an undrafted one index 2.
    return {round - 1, CompensationRounds::kNone};
}

DbResult RfaPickBalance(TeamId team, int32_t& picks)
{
    // Set to the limit first, so that a caller who gets an error sees a team that can't promise
    // more.
    picks = kPickBalanceLimit;
    int32_t owned = DbCount("select * from DRPK where DPID = ?"_q, team);
    int32_t first = RfaCompensation::kNoPick;
    int32_t second = RfaCompensation::kNoPick;
    {
        // Picks due to this team, from others who hold the current bid on its players. With 7
        // picks owned, one such sheet worth two picks and one pick promised elsewhere, the balance
        // is 7 + 2 - 1 = 8.
        DbScan owed("select SDP1 into ?, SDP2 into ? from RFPL where TGID = ? and FABD != ? and FABD != ?"_q, &first,
                    &second, team, team, kNoTeam);
        while (owed.Next())
            owned += (first != RfaCompensation::kNoPick) + (second != RfaCompensation::kNoPick);
        DB_TRY(owed.Result());
    }
    DbScan promised("select SDP1 into ?, SDP2 into ? from RFPL where FABD = ? and TGID != ?"_q, &first, &second, team,
                    team);
    while (promised.Next())
        owned -= (first != RfaCompensation::kNoPick) + (second != RfaCompensation::kNoPick);
    DB_TRY(promised.Result());
    picks = std::max(owned, 0);
    return DbResult::Ok;
}

// Reads a pool row into one structure. The targets must stay in the order of the columns. A player
// outside the pool gives a no-row result, which MatchTeam relies on to skip him.
DbResult RfaRead(PlayerId player, RestrictedPlayer& row)
{
    row = {};
    row.player = player;
    DB_TRY(DbExec("select TGID into ?, PDRP into ?, POVR into ?, PESA into ?, PEBO into ?, PECL into ?, PRTS into ?, "
                  "FABD into ?, PTSA into ?, PSBO into ?, PCON into ?, PCSA into ?, SDP1 into ?, SDP2 into ? "
                  "from RFPL where PGID = ?"_q,
                  &row.ownTeam, &row.position, &row.overall, &row.ask.total, &row.ask.bonus, &row.ask.years,
                  &row.tender, &row.bidder, &row.offer.total, &row.offer.bonus, &row.offer.years, &row.offerCapFigure,
                  &row.picks[0], &row.picks[1], player));
    return DbResult::Ok;
}

DbResult RfaListingOpen(std::optional<DbOrderKey> key, std::vector<RestrictedPlayer>& listing)
{
    listing.clear();
    // Lists only players whose current bid is their own team's. Those with no tender yet, and
    // those with another team's sheet standing, are left out, so computer teams do not bid for
    // them.
    const DbCond held = DbCol("FABD"_cc) == DbCol("TGID"_cc);
    // The weights are refreshed before the scan because it sorts by them. Having nobody to list is
    // not a failure.
    DB_TRY(AllowNoRow(
        DbUpdateByCallback("RFPL"_cc, held, kRfaListWeightCallback, DbValueList{"PDRP"_cc, "POVR"_cc, "PWRA"_cc}, 0)));
    DbOrder order;
    // The caller's key comes first, and the weight then orders the rows that tie on it.
    if (key)
        order.push_back(*key);
    order.push_back({"PWRA"_cc, DbDirection::Descending});
    DbScan rows("RFPL"_cc, held, order);
    while (rows.Next()) {
        const PlayerId player = rows.Int("PGID"_cc);
        RestrictedPlayer& row = listing.emplace_back();
        DB_TRY(RfaRead(player, row));
    }
    return rows.Result();
}

// Offers.

OfferHook RfaSetNotify(OfferHook hook)
{
    return std::exchange(State().hook, std::move(hook));
}

// Says whether an offer may be made, without changing anything. Acceptable means nobody holds a
// bid yet and BeatsCurrent that someone does; the terms themselves are not compared with the
// standing offer.
DbResult RfaOfferCheck(const ContractOffer& offer, OfferStatus& status)
{
    status = OfferStatus::Failed;
    int32_t yearsLeft = 0;
    DB_TRY(DbExec("select PCYL into ? from PLAY where PGID = ?"_q, &yearsLeft, offer.player));
    TeamId bidder = kNoTeam;
    int32_t tender = 0;
    DB_TRY(AllowNoRow(
        DbExec("select FABD into ?, PRTS into ? from RFPL where PGID = ?"_q, &bidder, &tender, offer.player)));
    const OfferStatus open = bidder == kNoTeam ? OfferStatus::Acceptable : OfferStatus::BeatsCurrent;
    // Other kinds skip the limits below, because the computer's routines test cap, roster and
    // picks themselves before they submit.
    if (offer.kind != OfferKind::User) {
        status = open;
        return DbResult::Ok;
    }
    PickPair picks{};
    bool possible = true;
    if (CompensationPicks(offer.player, offer.team, tender, picks, possible) != DbResult::Ok) {
        status = OfferStatus::Acceptable;
        return DbResult::Ok;
    }
    bool enforced = false;
    int32_t cap = 0;
    DB_TRY(CapRead(enforced, cap));
    int32_t contracted = 0;
    DB_TRY(TeamContractedCount(offer.team, contracted));
    int32_t sheets = 0;
    DB_TRY(SheetsHeldBy(offer.team, sheets));
    int32_t balance = 0;
    if (NeedsPicks(picks))
        DB_TRY(RfaPickBalance(offer.team, balance));
    // The first test that fails names the answer, so the order decides what the user is told when
    // several apply. A charge that brings the payroll exactly to the cap is still allowed.
    if (!possible)
        status = OfferStatus::NoCompensation;
    else if (yearsLeft != 0)
        status = OfferStatus::Unavailable;
    else if (enforced && cap < ContractSeasonCharge(offer.terms) + Payroll(offer.team))
        status = OfferStatus::OverCap;
    else if (contracted + sheets >= kRosterLimit)
        status = OfferStatus::RosterFull;
    else if (NeedsPicks(picks) && balance >= kPickBalanceLimit)
        status = OfferStatus::TooManyPicks;
    else
        status = open;
    return DbResult::Ok;
}

// Records an offer and replaces the one that stood. The status of the standing offer drives the
// answer: a first offer can be replaced, a replacement can be replaced again or matched by the
// player's own team, and after a match further offers get Failed. A refusal from RfaOfferCheck is
// passed through as it is and only reported.
DbResult RfaOfferSubmit(const ContractOffer& offer, OfferStatus& status)
{
    OfferStatus checked = OfferStatus::Failed;
    DB_TRY(RfaOfferCheck(offer, checked));
    TeamId ownTeam = kNoTeam;
    DB_TRY(DbExec("select TGID into ? from PLAY where PGID = ?"_q, &ownTeam, offer.player));
    TeamId bidder = kNoTeam;
    int32_t tender = 0;
    DB_TRY(AllowNoRow(
        DbExec("select FABD into ?, PRTS into ? from RFPL where PGID = ?"_q, &bidder, &tender, offer.player)));
    OfferStatus current = OfferStatus::Failed;
    if (bidder != kNoTeam)
        DB_TRY(AllowNoRow(
            DbExec("select PSIS into ? from RFST where PGID = ? and TGID = ?"_q, &current, offer.player, bidder)));

    // The answer is settled before anything is changed: an offer that can't stand must not undo the one that does.
    const bool ownSubmits = offer.team == ownTeam;
    // A typical run: the own team's tender is FirstOffer, another team's sheet then becomes
    // Replaced, and the own team's answer to it becomes Matched.
    status = checked;
    if (checked == OfferStatus::Acceptable)
        status = OfferStatus::FirstOffer;
    else if (checked == OfferStatus::BeatsCurrent && current == OfferStatus::FirstOffer)
        status = OfferStatus::Replaced;
    else if (checked == OfferStatus::BeatsCurrent && current == OfferStatus::Replaced)
        status = ownSubmits ? OfferStatus::Matched : OfferStatus::Replaced;
    else if (checked == OfferStatus::BeatsCurrent)
        status = OfferStatus::Failed;

    if (IsStanding(status) && bidder != kNoTeam) {
        if (bidder != offer.team) {
            DB_TRY(OfferNotify(State().hook, offer.player, bidder,
                               ownSubmits ? OfferStatus::MatchedByOwnTeam : OfferStatus::OutbidByOther));
            // The outbid team has a free slot again, so it may go back to bidding.
            DB_TRY(AllowNoRow(DbExec("update RFTE set STDO = 0 where TGID = ?"_q, bidder)));
        }
        DB_TRY(RfaRemoveOffer(offer.player, bidder));
    } else if (IsStanding(status)) {
        // The first offer fixes the tender. Later offers keep the stored value, so a richer sheet
        // does not raise the compensation level.
        tender = offer.terms.total;
    }
    if (IsStanding(status)) {
        PickPair picks{};
        bool possible = true;
        // Worked out for the team now bidding and stored on the pool row, where RfaPickBalance and
        // RfaCompleteSigning read them.
        DB_TRY(CompensationPicks(offer.player, offer.team, tender, picks, possible));
        DB_TRY(RfaRemoveOffer(offer.player, offer.team));
        DB_TRY(DbExec("insert into RFST set PGID = ?, TGID = ?, PTSA = ?, PSBO = ?, PCON = ?, FARE = ?, PSIS = ?"_q,
                      offer.player, offer.team, offer.terms.total, offer.terms.bonus, offer.terms.years, offer.kind,
                      status));
        DB_TRY(DbExec("update RFPL set FABD = ?, FARE = ?, PTSA = ?, PSBO = ?, PCON = ?, PCSA = ?, PRTS = ?, "
                      "SDP1 = ?, SDP2 = ? where PGID = ?"_q,
                      offer.team, offer.kind, offer.terms.total, offer.terms.bonus, offer.terms.years,
                      ContractSeasonCharge(offer.terms), tender, picks[0], picks[1], offer.player));
        // Some teams have a column of their own on the pool row that remembers they once bid, even
        // after they are outbid.
        if (const FourCc offered = TeamOfferedField(offer.team); offered != FourCc::None)
            DB_TRY(DbExec("update RFPL set ? = 1 where PGID = ?"_q, offered, offer.player));
        // A newly tendered player has just become visible in the listing, so teams that had
        // finished are let back in.
        if (status == OfferStatus::FirstOffer)
            DB_TRY(ClearTeamsDone());
    }
    return OfferNotify(State().hook, offer.player, offer.team, status);
}

DbResult RfaRemoveOffer(PlayerId player, TeamId team)
{
    return DbExec("delete from RFST where PGID = ? and TGID = ?"_q, player, team);
}

// Tells the plain tender from a matched sheet by its shape: held by his own team, for one year and
// without a bonus.
bool RfaIsTenderCurrent(PlayerId player)
{
    RestrictedPlayer row;
    return RfaRead(player, row) == DbResult::Ok && row.bidder == row.ownTeam && row.offer.years == 1 &&
           row.offer.bonus == 0;
}

bool RfaHasOffered(PlayerId player, TeamId team)
{
    return DbValueOr(kNoTeam, "select FABD from RFPL where PGID = ?"_q, player) == team;
}

// Looks at the sheets this team has out for other teams' players, not at the sheets others have
// out for its own.
DbResult RfaNoOutsideOffers(TeamId team, bool& none)
{
    int32_t sheets = 0;
    DB_TRY(OpenSheetsOf(team, sheets));
    none = sheets == 0;
    return DbResult::Ok;
}

// Turns the standing bid into a contract. His own team just writes the terms; another team signs
// him after his release, and the picks then go to the old team.
DbResult RfaCompleteSigning(PlayerId player)
{
    RestrictedPlayer row;
    // The bid is copied out first, because a change of team or contract in PLAY makes the
    // callbacks delete his pool row.
    DB_TRY(RfaRead(player, row));
    TeamId ownTeam = kNoTeam;
    DB_TRY(DbExec("select TGID into ? from PLAY where PGID = ?"_q, &ownTeam, player));
    if (row.bidder == ownTeam) {
        DB_TRY(ContractWrite(player, ownTeam, row.offer, ContractKind::Ordinary));
    } else {
        DB_TRY(PlayerRelease(player, ownTeam));
        DB_TRY(FaSign(player, row.bidder, row.offer));
        DB_TRY(DbExec("update PLAY set PPTI = ? where PGID = ?"_q, ownTeam, player));
        for (const int32_t pick : row.picks) {
            if (pick == RfaCompensation::kNoPick)
                continue;
            int32_t given = RfaCompensation::kNoPick;
            DB_TRY(CompensationPickHeld(player, row.bidder, pick, given));
            // The first pick changes owner before the second is looked up, so the same pick can't
            // be handed over twice.
            if (given != RfaCompensation::kNoPick)
                DB_TRY(DbExec("update DRPK set DPID = ? where DPNM = ?"_q, ownTeam, given));
        }
    }
    DB_TRY(OfferNotify(State().hook, player, row.bidder, OfferStatus::Signed));
    return RfaRemoveOffer(player, row.bidder);
}

// The notice goes out while the offer still exists; the release comes last, since it can take him
// out of the pool through the callbacks.
DbResult RfaLetGo(PlayerId player, TeamId team)
{
    DB_TRY(OfferNotify(State().hook, player, team, OfferStatus::Withdrawn));
    DB_TRY(RfaRemoveOffer(player, team));
    return PlayerRelease(player, team);
}

// What the teams do that leave it to the computer.

DbResult RfaCpuTender()
{
    for (const TeamId team : TeamsWithHeadFlag("CFRP"_cc)) {
        if (!HasEligiblePlayers(team))
            continue;
        DB_TRY(RfaCpuTenderTeam(team));
        ProgressPump();
    }
    return DbResult::Ok;
}

// Tenders a computer team's eligible players, most important first, so that they get the cap room
// before the others. A team with sheets out for other teams' players tenders nobody.
DbResult RfaCpuTenderTeam(TeamId team)
{
    int32_t sheets = 0;
    DB_TRY(OpenSheetsOf(team, sheets));
    if (sheets != 0)
        return DbResult::Ok;
    bool enforced = false;
    int32_t cap = 0;
    DB_TRY(CapRead(enforced, cap));
    int32_t payroll = Payroll(team);
    std::vector<PlayerId> players;
    DB_TRY(EligibleByImportance(team, players));
    for (const PlayerId player : players) {
        int32_t overall = 0;
        int32_t pride = 0;
        DB_TRY(DbExec("select POVR into ?, PLPL into ? from PLAY where PGID = ?"_q, &overall, &pride, player));
        ContractTerms tender;
        DB_TRY(RfaTenderFor(player, tender));
        if (DbValueOr(kNoTeam, "select FABD from RFPL where PGID = ?"_q, player) == team)
            continue;
        // A tender that equals none of the four amounts has no rule to judge it by, so he is
        // passed over.
        const std::optional<size_t> level = TenderLevelOf(tender.total);
        if (!level)
            continue;
        const TenderRule& rule = kTenderRules[*level];
        if (pride < rule.prideBound && overall < rule.overallBound)
            continue;
        // The loop goes on after a tender that does not fit. With a cap of 1000 and a payroll of
        // 900, tenders of 60, 60 and 30 give 960, then skip the second, then reach 990.
        if (enforced && payroll + tender.total > cap)
            continue;
        OfferStatus status = OfferStatus::Failed;
        DB_TRY(RfaOfferSubmit({player, team, tender, kComputerOffer}, status));
        // Counted here because the payroll was read once before the loop.
        payroll += tender.total;
    }
    return DbResult::Ok;
}

namespace {

// What one team carries through a whole call of RfaCpuOffers; the cap is read once for all of
// them.
struct BidContext {
    TeamId team = kNoTeam;
    bool userRun = false;
    bool enforced = false;
    int32_t cap = 0;
    std::vector<PlayerId> tried;  ///< today, so that a refused bid is not made again
};

/// The positions where the team wants an offer sheet: weak ones whose starters its open sheets do not yet replace.
DbResult BidPositions(const BidContext& bid, RosterPositionMask& mask, int32_t& pendingFigures)
{
    PerRosterPosition<int32_t> offers{};
    pendingFigures = 0;
    {
        RosterPosition position = RosterPosition::None;
        int32_t figure = 0;
        DbScan sheets("select PDRP into ?, PCSA into ? from RFPL where FABD = ? and TGID != ?"_q, &position, &figure,
                      bid.team, bid.team);
        while (sheets.Next()) {
            if (IndexOf(position) < offers.size())
                ++offers[IndexOf(position)];
            pendingFigures += figure;
        }
        DB_TRY(sheets.Result());
    }
    // A position counts as met once the sheets out for it cover the number of starters, so a team
    // does not stack bids at one weak spot.
    RosterPositionMask met;
    for (const RosterPosition position : kRosterPositions)
        met[IndexOf(position)] =
            offers[IndexOf(position)] >= PositionStarterDemand(PosScheme::Roster, static_cast<int32_t>(position));
    // The last rank that is not weak, counted from 0: with 32 teams, 32 x 0.3 is cut to 9, which
    // gives 8.
    const auto rank = static_cast<int32_t>(static_cast<float>(LeagueTeamCount()) * kWeakRankShare) - 1;
    mask.reset();
    // A league whose teams are not yet ranked shows no weak position.
    return AllowNoRow(TeamWeakGroups(bid.team, rank, met, mask));
}

// Decides whether a bid makes sense, with the cheap tests before those that query or simulate a
// trade. `ask` is filled partway through, so it means something only when `qualifies` comes back
// true.
DbResult Qualifies(const BidContext& bid, const RestrictedPlayer& row, const PerRosterPosition<int32_t>& strength,
                   int32_t pendingFigures, ContractTerms& ask, bool& qualifies)
{
    qualifies = false;
    const auto position = IndexOf(row.position);
    if (position >= kRosterPositionCount)
        return DbResult::Ok;
    if (row.overall < (strength[position] * kUpgradePercent - kUpgradeRounding) / kPercent)
        return DbResult::Ok;
    const std::optional<bool> holderComputer = HeadSkivorFlag(row.ownTeam, "CFFA"_cc);
    const std::optional<bool> holderUser = HeadSkivorFlag(row.ownTeam, "CFUC"_cc);
    if (holderComputer.value_or(false) && holderUser.value_or(false) && !bid.userRun &&
        FranRandom(1, kChanceDrawEnd) <= kUserTeamSkipChance)
        return DbResult::Ok;
    DB_TRY(RfaAskingTerms(row.player, {}, AskBasis::AboveBestOffer, ask));
    // Both year counts are divisors in the next test, so they are checked first.
    if (!IsContractLength(ask.years) || !IsContractLength(row.ask.years))
        return DbResult::Ok;
    // Compares yearly averages. If he first asked for 300 over 3 years, his average is 100 and the
    // bar is (13300 + 50) / 100 = 133; a price above 133 a year now is too much.
    if ((row.ask.total / row.ask.years * kRichOfferPercent + kUpgradeRounding) / kPercent < ask.total / ask.years)
        return DbResult::Ok;
    PickPair picks{};
    bool possible = true;
    DB_TRY(CompensationPicks(row.player, bid.team, row.tender, picks, possible));
    if (!possible)
        return DbResult::Ok;
    if (NeedsPicks(picks)) {
        int32_t balance = 0;
        DB_TRY(RfaPickBalance(row.ownTeam, balance));
        if (balance >= kPickBalanceLimit)
            return DbResult::Ok;
    }
    int32_t percent = 0;
    const std::array players{row.player};
    DB_TRY(TradeJudgement(row.ownTeam, players, bid.team, picks, kOfferTradeHighest, percent));
    if (percent > kOfferTradeMost)
        return DbResult::Ok;
    // Sheets already out are added to the payroll, as the team would owe them all if none were
    // matched.
    if (bid.enforced && ContractSeasonCharge(ask) + Payroll(bid.team) + pendingFigures > bid.cap)
        return DbResult::Ok;
    qualifies = true;
    return DbResult::Ok;
}

// Takes the first player in the listing who qualifies, which makes the weight order the team's
// order of preference.
DbResult ChooseTarget(BidContext& bid, std::optional<RestrictedPlayer>& target, ContractTerms& ask)
{
    target.reset();
    RosterPositionMask mask;
    int32_t pendingFigures = 0;
    DB_TRY(BidPositions(bid, mask, pendingFigures));
    if (mask.none())
        return DbResult::Ok;
    PerRosterPosition<int32_t> strength{};
    DB_TRY(TeamRosterPositionStrength(bid.team, StarterRules{}, strength));
    std::vector<RestrictedPlayer> listing;
    DB_TRY(RfaListingOpen(std::nullopt, listing));
    for (const RestrictedPlayer& row : listing) {
        // Players tried earlier in this call are skipped, which also covers a matched player: he
        // is still listed, but a bid for him is refused.
        if (row.bidder == bid.team || row.ownTeam == bid.team ||
            std::ranges::find(bid.tried, row.player) != bid.tried.end())
            continue;
        if (IndexOf(row.position) >= kRosterPositionCount || !mask.test(IndexOf(row.position)))
            continue;
        bool qualifies = false;
        DB_TRY(Qualifies(bid, row, strength, pendingFigures, ask, qualifies));
        if (qualifies) {
            target = row;
            return DbResult::Ok;
        }
    }
    return DbResult::Ok;
}

/// One visit of a team on a day of offer sheets; `done` when it has nothing more to do today.
DbResult BidVisit(BidContext& bid, bool& done)
{
    // A team without a row in RFTE counts as done.
    done = DbValueOr(1, "select STDO from RFTE where TGID = ?"_q, bid.team) != 0;
    if (done)
        return DbResult::Ok;
    int32_t contracted = 0;
    DB_TRY(TeamContractedCount(bid.team, contracted));
    int32_t held = 0;
    DB_TRY(SheetsHeldBy(bid.team, held));
    int32_t outside = 0;
    DB_TRY(OpenSheetsOf(bid.team, outside));
    // This ends the team's turn for the current call but leaves its stored mark alone, unlike
    // finding no target. With two sheets out a team may still bid, so it can reach three.
    if (contracted + held >= kRosterLimit || outside > kMostOpenSheets) {
        done = true;
        return DbResult::Ok;
    }
    std::optional<RestrictedPlayer> target;
    ContractTerms ask;
    DB_TRY(ChooseTarget(bid, target, ask));
    if (!target) {
        done = true;
        return DbExec("update RFTE set STDO = 1 where TGID = ?"_q, bid.team);
    }
    // Noted before the result is known. Each visit therefore either ends the team's turn or uses
    // up a player, which is what lets the loop in RfaCpuOffers come to an end.
    bid.tried.push_back(target->player);
    OfferStatus status = OfferStatus::Failed;
    return RfaOfferSubmit({target->player, bid.team, ask, kComputerOffer}, status);
}

// Goes through a team's players who hold another team's sheet and matches those that pass all the
// tests. The rest are left as they are, with the outside offer standing.
DbResult MatchTeam(TeamId team)
{
    const bool userRun = HeadSkivorFlag(team, "CFUC"_cc).value_or(false);
    bool enforced = false;
    int32_t cap = 0;
    DB_TRY(CapRead(enforced, cap));
    int32_t payroll = Payroll(team);
    std::vector<PlayerId> players;
    std::vector<int32_t> importance;
    DB_TRY(EligibleByImportance(team, players, &importance));
    for (size_t i = 0; i < players.size(); ++i) {
        RestrictedPlayer row;
        if (const DbResult read = RfaRead(players[i], row); IsNoRow(read))
            continue;
        else
            DB_TRY(read);
        if (row.bidder == team || row.bidder == kNoTeam)
            continue;
        // Chance plays no part for a user's team or for a player of importance 90 and up. For the
        // others, the lowest tender level declines on draws of 1 to 12, the highest on 1 to 4.
        if (!userRun && importance[i] < kMustMatchImportance &&
            FranRandom(1, kChanceDrawEnd) <= kTenderRules[TenderLevelReached(row.tender)].declineChance)
            continue;
        // The year counts are tested before they divide. A first ask averaging 100 a year allows a
        // sheet of up to 133 a year to be matched.
        if (!IsContractLength(row.offer.years) || !IsContractLength(row.ask.years) ||
            row.offer.total / row.offer.years > row.ask.total / row.ask.years * kRichOfferPercent / kPercent)
            continue;
        if (enforced && row.offerCapFigure + payroll > cap)
            continue;
        int32_t percent = 0;
        const std::array given{row.player};
        DB_TRY(TradeJudgement(team, given, row.bidder, row.picks, kMatchTradeHighest, percent));
        if (percent >= kMatchTradeBelow)
            continue;
        OfferStatus status = OfferStatus::Failed;
        // Matching means submitting the other team's exact terms in the own team's name.
        DB_TRY(RfaOfferSubmit({row.player, team, row.offer, kComputerOffer}, status));
        // Each match uses up cap room for the less important players that follow.
        payroll += row.offerCapFigure;
    }
    return DbResult::Ok;
}

}  // namespace

DbResult RfaCpuOffers()
{
    std::vector<BidContext> bids;
    bool enforced = false;
    int32_t cap = 0;
    DB_TRY(CapRead(enforced, cap));
    for (const TeamId team : TeamsWithHeadFlag("CFFA"_cc))
        bids.push_back({team, HeadSkivorFlag(team, "CFUC"_cc).value_or(false), enforced, cap, {}});
    const auto count = static_cast<int32_t>(bids.size());
    // Shuffles the teams, so that the same ones do not get first pick of the market every day.
    for (int32_t j = 0; j < count; ++j)
        std::swap(bids[static_cast<size_t>(j)], bids[static_cast<size_t>(FranRandom(0, count))]);
    // Counts for this call only. A team whose stored mark is cleared meanwhile, by a new tender or
    // by being outbid, bids again only in a later call.
    std::vector<bool> done(bids.size(), false);
    while (std::ranges::find(done, false) != done.end()) {
        // One bid per team and round, so no team fills all its needs before the others have had a
        // turn.
        for (size_t i = 0; i < bids.size(); ++i) {
            if (done[i])
                continue;
            bool finished = false;
            DB_TRY(BidVisit(bids[i], finished));
            done[i] = finished;
            ProgressPump();
        }
    }
    // Submitting and signing can trigger the row callbacks, so a failure they kept is passed on
    // here and cleared.
    return std::exchange(State().callbackFailure, DbResult::Ok);
}

// Lets computer teams answer the sheets held by their players; teams with nobody in the pool are
// skipped before the costlier work in MatchTeam.
DbResult RfaCpuMatch()
{
    for (const TeamId team : TeamsWithHeadFlag("CFRP"_cc)) {
        if (!DbExists("select * from RFPL where TGID = ?"_q, team))
            continue;
        DB_TRY(MatchTeam(team));
        ProgressPump();
    }
    return std::exchange(State().callbackFailure, DbResult::Ok);
}

}  // namespace franchise
