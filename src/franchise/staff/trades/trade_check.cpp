/*
 * Tests a proposed trade between two teams against the league's rules, stores it as a pending
 * offer, and carries it out. Checker does the testing: it first adds up what the listed players
 * would change in cap and positions on both sides, then runs its tests in a fixed order and keeps
 * the first failure as the code. TradeOfferStore runs that check when asked to and writes the
 * offer if it passes. TradeExecute tests nothing itself, so a caller must have the trade checked
 * beforehand; it moves players through TradeMovePlayer and picks through MovePick. The OFFT and
 * MOEC settings in MOPT decide whether bonuses travel with a player and which tests apply.
 */
#include "franchise/staff/trades/trade_check.h"

#include "franchise/personnel/contracts/contract_amounts.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/roster_moves.h"
#include "franchise/records/money/payroll.h"
#include "franchise/staff/trades/trade_value.h"

#include <algorithm>
#include <array>

namespace franchise {
namespace {

// Both limits are inclusive and hold for the count after the trade: 55 players pass and 56 do not,
// and likewise 10 picks pass and 11 do not.
constexpr int32_t kMostPlayers = 55;
constexpr int32_t kMostPicks = 10;
constexpr int32_t kFullAcceptance = 100;
// A value of SEWT, the type of a week, so it must not be compared with SEWN, the number of the
// week.
constexpr int32_t kAllStarWeek = 150;
/// GSTA of a game that has been played: an away win, a home win, a tie. 15 stands for no game.
constexpr int32_t kFirstPlayedStatus = 2;
constexpr int32_t kLastPlayedStatus = 4;
constexpr int32_t kNoGame = 15;
constexpr int32_t kContractYears = 7;
/// A player waiting for a contract in the last stage of his negotiation does not count on the roster.
constexpr int32_t kUnsignedRookieStage = 3;
constexpr int32_t kUnsignedYears = 3;

// Failed doubles as "no verdict yet": Set accepts a code only while this value stands, and Run
// replaces it at the end if no test has failed.
constexpr int32_t kNotSet = static_cast<int32_t>(TradeCheckCode::Failed);

using CapChanges = std::array<int64_t, 2>;
using PositionChanges = std::array<std::array<int32_t, kRosterPositionCount>, 2>;

// Unscoped so that the values index the two-element arrays directly: kA is the side that makes the
// offer, kB the side that is asked.
enum Side : size_t { kA, kB };

// The defaults describe a player without a row. The -1 keeps him apart from a player with 0 years
// left, which the check reads as unsigned.
struct TradedPlayer {
    TeamId team = kNoTeam;
    int32_t yearsLeft = -1;
    bool found = false;
};

/// This year's salary and proration of a contract, by the year it is in; 0 outside its seven years.
struct YearShares {
    int64_t salary = 0;
    int64_t bonus = 0;
};

// The index is the contract year counted from 0, so the order of the columns here and in
// kBonusYears must stay as it is.
constexpr std::array<FourCc, kContractYears> kSalaryYears{"PSA0"_cc, "PSA1"_cc, "PSA2"_cc, "PSA3"_cc,
                                                          "PSA4"_cc, "PSA5"_cc, "PSA6"_cc};
constexpr std::array<FourCc, kContractYears> kBonusYears{"PSB0"_cc, "PSB1"_cc, "PSB2"_cc, "PSB3"_cc,
                                                         "PSB4"_cc, "PSB5"_cc, "PSB6"_cc};

// The year is the contract's length less the years left. A four-year contract with three years
// left is in year 1 and gives PSA1 and PSB1; a seven-year contract with none left gives year 7,
// which is out of range and yields zeros. The row must have been selected with all its columns.
YearShares SharesOf(DbScan& row, int32_t year)
{
    if (year < 0 || year >= kContractYears)
        return {};
    const auto i = static_cast<size_t>(year);
    return {row.Int(kSalaryYears[i]), row.Int(kBonusYears[i])};
}

/// A team without a head skivor is run by the computer.
DbResult UserRuns(TeamId team, bool& user)
{
    int32_t flag = 0;
    user = false;
    DB_TRY(AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &flag, team)));
    user = flag == 1;
    return DbResult::Ok;
}

// Counts the team's players except those waiting for a contract, and adds a place for each RFPL
// row that names the team in FABD. With 53 players, two of them waiting, and one such row, the
// count is 53 - 2 + 1 = 52.
DbResult RosterCount(TeamId team, int32_t& count)
{
    count = 0;
    DbScan players("select * from PLAY where TGID = ?"_q, team);
    while (players.Next()) {
        // All three conditions must hold: a player at the same stage who has years left, or a
        // contract of another length, still takes a place.
        const bool waiting = players.Int("PYRP"_cc) == kUnsignedRookieStage &&
                             players.Int("PCON"_cc) == kUnsignedYears && players.Int("PCYL"_cc) == 0;
        count += waiting ? 0 : 1;
    }
    DB_TRY(AllowNoRow(players.Result()));
    int32_t bidding = 0;
    DB_TRY(DbExec("select count(*) into ? from RFPL where FABD = ?"_q, &bidding, team));
    count += bidding;
    return DbResult::Ok;
}

// A pick can stand in either of two columns of an RFPL row, and one match in either is enough to
// block it.
bool PickPromised(int32_t pick)
{
    return DbExists("select * from RFPL where SDP1 = ? or SDP2 = ?"_q, pick, pick);
}

/// Whether some game of the week is still to come for the team: no game at all counts as done.
DbResult WeekGameDone(TeamId team, int32_t week, bool& done)
{
    int32_t status = kNoGame;
    // The team may be at home or away. AND binds tighter than OR in SQL, so the week has to be
    // repeated in both halves; otherwise the away half would match games of other weeks.
    DB_TRY(AllowNoRow(DbExec("select GSTA into ? from SCHD where SEWN = ? and GHTG = ? or SEWN = ? and GATG = ?"_q,
                             &status, week, team, week, team)));
    done = status == kNoGame || (status >= kFirstPlayedStatus && status <= kLastPlayedStatus);
    return DbResult::Ok;
}

// Good for a single Run: the cap and position changes add up in fields that are not reset, so a
// second Run would count each player twice. The offer is held by reference and must outlive the
// checker.
class Checker {
public:
    explicit Checker(TradeOffer& offer) : offer_(offer) {}

    // The result tells whether the database could be read; the verdict on the trade is in Code. A
    // failed test does not end the run, because later calls of Set simply have no effect, so the
    // order of the tests alone decides which reason is reported.
    DbResult Run()
    {
        int32_t seasonRunning = 0;
        DB_TRY(DbExec("select MISB into ? from MOIN"_q, &seasonRunning));
        DB_TRY(DbExec("select OFFT into ?, MOEC into ? from MOPT"_q, &wholeContracts_, &computerRosters_));
        const TeamId a = offer_.offered.team;
        const TeamId b = offer_.wanted.team;
        bool userB = false;
        DB_TRY(UserRuns(b, userB));

        // Must follow the read of OFFT above, since the walk uses it to decide how much of a
        // salary the new team takes on.
        DB_TRY(WalkPlayers());
        std::array<TeamId, kTradeItemLimit> offeredPickOwners{};
        std::array<TeamId, kTradeItemLimit> wantedPickOwners{};
        DB_TRY(PickOwners(offer_.offered, offeredPickOwners));
        DB_TRY(PickOwners(offer_.wanted, wantedPickOwners));
        std::array<int32_t, 2> rosters{};
        DB_TRY(RosterCount(a, rosters[kA]));
        DB_TRY(RosterCount(b, rosters[kB]));

        // Returns the base code plus the index of the first item that fails, so the code also
        // names the item: a failure of the third player gives base + 2. The codes of a group must
        // therefore be consecutive in TradeCheckCode, one for each slot. Without a failure it
        // returns kNotSet, which Set ignores.
        const auto each = [](const TradeSide& side, auto test, int32_t base) {
            for (int32_t i = 0; i < side.playerCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
                if (test(static_cast<size_t>(i)))
                    return base + i;
            }
            return kNotSet;
        };
        const auto eachPick = [](const TradeSide& side, auto test, int32_t base) {
            for (int32_t i = 0; i < side.pickCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
                if (test(static_cast<size_t>(i)))
                    return base + i;
            }
            return kNotSet;
        };
        // Ownership, then promised picks, then contracts.
        Set(each(
            offer_.offered, [&](size_t i) { return !offered_[i].found || offered_[i].team != a; },
            static_cast<int32_t>(TradeCheckCode::OfferedPlayerGone)));
        Set(each(
            offer_.wanted, [&](size_t i) { return !wanted_[i].found || wanted_[i].team != b; },
            static_cast<int32_t>(TradeCheckCode::WantedPlayerGone)));
        // A pick without a row has kNoTeam as its owner and so is reported as gone, like one that
        // has moved to another team.
        Set(eachPick(
            offer_.offered, [&](size_t i) { return offeredPickOwners[i] != a; },
            static_cast<int32_t>(TradeCheckCode::OfferedPickGone)));
        Set(eachPick(
            offer_.wanted, [&](size_t i) { return wantedPickOwners[i] != b; },
            static_cast<int32_t>(TradeCheckCode::WantedPickGone)));
        Set(eachPick(
            offer_.offered, [&](size_t i) { return PickPromised(offer_.offered.picks[i]); },
            static_cast<int32_t>(TradeCheckCode::OfferedPickPromised)));
        Set(eachPick(
            offer_.wanted, [&](size_t i) { return PickPromised(offer_.wanted.picks[i]); },
            static_cast<int32_t>(TradeCheckCode::WantedPickPromised)));
        Set(each(
            offer_.offered, [&](size_t i) { return offered_[i].yearsLeft == 0; },
            static_cast<int32_t>(TradeCheckCode::OfferedUnsigned)));
        Set(each(
            offer_.wanted, [&](size_t i) { return wanted_[i].yearsLeft == 0; },
            static_cast<int32_t>(TradeCheckCode::WantedUnsigned)));
        // Kickers and punters are barred in either direction, but only when bonuses stay behind
        // and the computer answers for the other team.
        if (wholeContracts_ == 0 && !userB && kicker_)
            Set(static_cast<int32_t>(TradeCheckCode::KickerTraded));

        const int32_t givenA = offer_.offered.playerCount;
        const int32_t givenB = offer_.wanted.playerCount;
        if (givenA + givenB > 0) {
            // Players given leave before those received are counted. A team with 55 that gives one
            // and gets two would have 56 and is refused; one with 54 would reach 55 and passes.
            if (rosters[kA] - givenA + givenB > kMostPlayers)
                Set(static_cast<int32_t>(TradeCheckCode::OfferingRosterFull));
            if (rosters[kB] - givenB + givenA > kMostPlayers)
                Set(static_cast<int32_t>(TradeCheckCode::OtherRosterFull));
            if (computerRosters_ == 0) {
                DB_TRY(PositionMinimums(a, kA, static_cast<int32_t>(TradeCheckCode::OfferingBelowNeed)));
                DB_TRY(PositionMinimums(b, kB, static_cast<int32_t>(TradeCheckCode::OtherBelowNeed)));
            }
            // The injury and all-star tests come after the cap, so a trade that breaks several of
            // these rules is reported under the cap.
            DB_TRY(CapTest());
            Set(each(
                offer_.offered, [&](size_t i) { return Injured(offer_.offered.players[i]); },
                static_cast<int32_t>(TradeCheckCode::OfferedInjured)));
            Set(each(
                offer_.wanted, [&](size_t i) { return Injured(offer_.wanted.players[i]); },
                static_cast<int32_t>(TradeCheckCode::WantedInjured)));
            bool allStarGameAhead = false;
            DB_TRY(AllStarGameAhead(allStarGameAhead));
            if (allStarGameAhead) {
                Set(each(
                    offer_.offered, [&](size_t i) { return AllStar(offer_.offered.players[i]); },
                    static_cast<int32_t>(TradeCheckCode::OfferedAllStar)));
                Set(each(
                    offer_.wanted, [&](size_t i) { return AllStar(offer_.wanted.players[i]); },
                    static_cast<int32_t>(TradeCheckCode::WantedAllStar)));
            }
        }
        if (offer_.offered.pickCount + offer_.wanted.pickCount > 0) {
            int32_t picksA = 0;
            int32_t picksB = 0;
            DB_TRY(PicksHeld(a, picksA));
            DB_TRY(PicksHeld(b, picksB));
            if (picksA - offer_.offered.pickCount + offer_.wanted.pickCount > kMostPicks)
                Set(static_cast<int32_t>(TradeCheckCode::OfferingTooManyPicks));
            if (picksB - offer_.wanted.pickCount + offer_.offered.pickCount > kMostPicks)
                Set(static_cast<int32_t>(TradeCheckCode::OtherTooManyPicks));
        }
        // The computer's opinion is asked last among these tests and only for a trade that has
        // passed the others. A user who runs the other team decides for himself, so nothing is
        // weighed for him. Anything below 100 per cent is a refusal.
        if (wholeContracts_ == 0 && !userB && code_ == kNotSet) {
            int32_t percent = 0;
            DB_TRY(TradeAcceptance(offer_, 0, 0, kFullAcceptance, percent));
            if (percent < kFullAcceptance)
                Set(static_cast<int32_t>(TradeCheckCode::Refused));
        }
        if (seasonRunning == 1)
            DB_TRY(WeekTests(a, b));
        // Nothing failed: a trade with a team run by the computer is settled, while one with a
        // user's team still needs his answer.
        if (code_ == kNotSet)
            code_ = static_cast<int32_t>(userB ? TradeCheckCode::AwaitsUser : TradeCheckCode::Allowed);
        return DbResult::Ok;
    }

    [[nodiscard]] int32_t Code() const { return code_; }

private:
    /// The first test that fails decides.
    void Set(int32_t code)
    {
        if (code_ == kNotSet && code != kNotSet)
            code_ = code;
    }

    // Goes once over the players of both sides, recording where each one is now and adding his
    // effect to the cap and position changes that later tests read.
    DbResult WalkPlayers()
    {
        const auto walk = [&](const TradeSide& side, std::array<TradedPlayer, kTradeItemLimit>& found,
                              Side from) -> DbResult {
            const size_t to = from == kA ? kB : kA;
            for (int32_t i = 0; i < side.playerCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
                DbScan row("select * from PLAY where PGID = ?"_q, side.players[static_cast<size_t>(i)]);
                if (!row.Next()) {
                    // A missing player is not a database error. His entry keeps found as false,
                    // and Run then reports him as gone.
                    DB_TRY(AllowNoRow(row.Result()));
                    continue;
                }
                const auto position = static_cast<Position>(row.Int("PPOS"_cc));
                kicker_ = kicker_ || IsKickerOrPunter(position);
                const int32_t yearsLeft = row.Int("PCYL"_cc);
                found[static_cast<size_t>(i)] = {row.Int("TGID"_cc), yearsLeft, true};
                const YearShares shares = SharesOf(row, row.Int("PCON"_cc) - yearsLeft);
                // The old team is relieved of salary and bonus share; the new one takes the bonus
                // share only when whole contracts move. With a salary of 400 and a bonus share of
                // 100, the old team changes by -500 and the new one by +400, or by +500 with whole
                // contracts.
                cap_[from] -= shares.salary + shares.bonus;
                cap_[to] += wholeContracts_ == 1 ? shares.salary + shares.bonus : shares.salary;
                const RosterPosition rosterPosition = RosterPositionOf(position);
                if (rosterPosition != RosterPosition::None) {
                    ++positions_[to][IndexOf(rosterPosition)];
                    --positions_[from][IndexOf(rosterPosition)];
                }
            }
            return DbResult::Ok;
        };
        DB_TRY(walk(offer_.offered, offered_, kA));
        return walk(offer_.wanted, wanted_, kB);
    }

    static DbResult PickOwners(const TradeSide& side, std::array<TeamId, kTradeItemLimit>& owners)
    {
        // Filled first because a pick without a row leaves its entry untouched.
        owners.fill(kNoTeam);
        for (int32_t i = 0; i < side.pickCount && i < static_cast<int32_t>(kTradeItemLimit); ++i) {
            const auto at = static_cast<size_t>(i);
            DB_TRY(AllowNoRow(DbExec("select DPID into ? from DRPK where DPNM = ?"_q, &owners[at], side.picks[at])));
        }
        return DbResult::Ok;
    }

    // Looks only at positions where the trade leaves the team with fewer players, so an even swap
    // at a position passes even if the team is already short there. The first shortage ends the
    // search, and its code is the base plus the position.
    DbResult PositionMinimums(TeamId team, Side side, int32_t base)
    {
        for (const RosterPosition position : kRosterPositions) {
            const int32_t change = positions_[side][IndexOf(position)];
            if (change >= 0)
                continue;
            int32_t count = 0;
            // Each Next puts the row's PPOS into `count`, so that variable holds a position and
            // atPosition is the tally.
            DbScan players("select PPOS into ? from PLAY where TGID = ?"_q, &count, team);
            int32_t atPosition = 0;
            while (players.Next())
                atPosition += RosterPositionOf(static_cast<Position>(count)) == position ? 1 : 0;
            DB_TRY(AllowNoRow(players.Result()));
            // The roster still holds the traded players, and the change is negative: three at the
            // position and a change of -1 leave two, which fails if three are needed.
            if (atPosition + change < PosRosterNeed(position)) {
                Set(base + static_cast<int32_t>(position));
                return DbResult::Ok;
            }
        }
        return DbResult::Ok;
    }

    DbResult CapTest()
    {
        bool enforced = false;
        DB_TRY(SalaryCapEnforced(enforced));
        if (!enforced)
            return DbResult::Ok;
        int32_t cap = 0;
        DB_TRY(SalaryCapUnits(cap));
        const std::array<TeamId, 2> teams{offer_.offered.team, offer_.wanted.team};
        const std::array codes{static_cast<int32_t>(TradeCheckCode::OfferingOverCap),
                               static_cast<int32_t>(TradeCheckCode::OtherOverCap)};
        for (const size_t side : {kA, kB}) {
            int64_t payroll = 0;
            DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, teams[side]));
            // Only a trade that raises a payroll above the cap is refused: a team over it may still shed money.
            const int64_t after = payroll + cap_[side];
            // With a cap of 1000, a payroll of 1050 that falls to 1020 passes, one that rises from
            // 1050 to 1055 is refused, and one that goes from 990 to exactly 1000 passes. If both
            // sides fail, the offering team's code is kept.
            if (after > cap && after > payroll)
                Set(codes[side]);
        }
        return DbResult::Ok;
    }

    static bool Injured(PlayerId player) { return DbExists("select * from INJY where PGID = ?"_q, player); }

    /// A schedule without the all-star game has none ahead.
    static DbResult AllStarGameAhead(bool& ahead)
    {
        ahead = false;
        // AllStar reads the same table, so answering false here also keeps those tests from
        // running when it does not exist.
        if (!DbTableExists("PPBS"_cc))
            return DbResult::Ok;
        int32_t status = 0;
        const DbResult read = DbExec("select GSTA into ? from SCHD where SEWT = ?"_q, &status, kAllStarWeek);
        if (read != DbResult::Ok)
            return AllowNoRow(read);
        ahead = status < kFirstPlayedStatus || status > kLastPlayedStatus;
        return DbResult::Ok;
    }

    static bool AllStar(PlayerId player) { return DbExists("select * from PPBS where POID = ?"_q, player); }

    static DbResult PicksHeld(TeamId team, int32_t& count)
    {
        count = 0;
        return DbExec("select count(*) into ? from DRPK where DPID = ?"_q, &count, team);
    }

    // Runs only in season and after all other tests, so an old offer that also breaks another rule
    // is reported under that rule.
    DbResult WeekTests(TeamId a, TeamId b)
    {
        int32_t week = 0;
        int32_t weekType = 0;
        DB_TRY(DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &weekType));
        if (offer_.week < week) {
            Set(static_cast<int32_t>(TradeCheckCode::Stale));
            return DbResult::Ok;
        }
        // The all-star week has no games for the two teams to wait for.
        if (weekType == kAllStarWeek)
            return DbResult::Ok;
        bool doneA = false;
        // Starts as true because the second team is looked up only if the first is done; if the
        // first is not, the condition below already holds without it.
        bool doneB = true;
        DB_TRY(WeekGameDone(a, week, doneA));
        if (doneA)
            DB_TRY(WeekGameDone(b, week, doneB));
        if ((!doneA || !doneB) && code_ == kNotSet) {
            int32_t played = 0;
            DB_TRY(DbExec("select count(*) into ? from SCHD where SEWN = ? and GSTA >= ? and GSTA <= ?"_q, &played,
                          week, kFirstPlayedStatus, kLastPlayedStatus));
            // An unplayed game matters only once the week is under way. Before its first result
            // both teams may still trade; from then on both must have finished their games.
            if (played > 0)
                Set(static_cast<int32_t>(TradeCheckCode::GameStillToPlay));
        }
        return DbResult::Ok;
    }

    TradeOffer& offer_;
    int32_t code_ = kNotSet;
    int32_t wholeContracts_ = 0;
    int32_t computerRosters_ = 0;
    bool kicker_ = false;
    // Net change in payroll for each side, indexed by Side; negative when the team sheds more than
    // it takes on.
    CapChanges cap_{};
    // Net change in players for each side and roster position. Players whose position maps to None
    // are left out.
    PositionChanges positions_{};
    std::array<TradedPlayer, kTradeItemLimit> offered_{};
    std::array<TradedPlayer, kTradeItemLimit> wanted_{};
};

DbResult MovePick(int32_t pick, TeamId to)
{
    return DbExec("update DRPK set DPID = ? where DPNM = ?"_q, to, pick);
}

}  // namespace

// The code stays Failed if the database fails, so it has a meaning only when the result is Ok.
DbResult TradeCheck(TradeOffer& offer, TradeCheckCode& code)
{
    code = TradeCheckCode::Failed;
    // An evaluation that holds the shared cursor over the traded players keeps it; one this check opens is let go.
    const bool evaluating = TradeEvalActive();
    // The question above has to be put before Run, because weighing the trade may open an
    // evaluation that could not afterwards be told from the caller's own.
    Checker checker(offer);
    DbResult result = checker.Run();
    // Done before the result is looked at, so a check that broke off halfway lets go of its
    // evaluation too.
    if (!evaluating)
        result = TradeEvalRelease(result);
    if (result != DbResult::Ok)
        return result;
    code = static_cast<TradeCheckCode>(checker.Code());
    return DbResult::Ok;
}

// Ok does not mean that the offer was stored: an offer with an empty side, or one that the check
// turns down, also returns Ok with nothing written. The caller has to look at the code, which is
// Failed for an empty side.
DbResult TradeOfferStore(TradeOffer& offer, TradeStoreCheck check, TradeCheckCode& code)
{
    code = TradeCheckCode::Failed;
    if (offer.offered.playerCount + offer.offered.pickCount == 0 ||
        offer.wanted.playerCount + offer.wanted.pickCount == 0)
        return DbResult::Ok;
    // An offer that already has a number replaces the stored one. The old entry goes before the
    // check, so if the new terms are turned down, nothing remains under that number.
    if (offer.number == kNoTradeNumber)
        DB_TRY(TradeOfferFreeNumber(offer));
    else
        DB_TRY(AllowNoRow(TradeOfferDelete(offer.number)));
    if (check == TradeStoreCheck::Check) {
        // In season the check compares the offer's own week with the current one, so the caller
        // must have set it; the week read further down goes only into the stored copy.
        DB_TRY(TradeCheck(offer, code));
        if (code != TradeCheckCode::Allowed && code != TradeCheckCode::AwaitsUser)
            return DbResult::Ok;
    } else {
        code = TradeCheckCode::Allowed;
    }
    int32_t seasonRunning = 0;
    DB_TRY(DbExec("select MISB into ? from MOIN"_q, &seasonRunning));
    int32_t week = kNoWeek;
    if (seasonRunning == 1)
        DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &week));
    // Status and week are set on a copy, so the caller's offer keeps its own.
    TradeOffer stored = offer;
    stored.status = 0;
    stored.week = week;
    return TradeOfferWrite(stored);
}

// With whole contracts the roster move is all there is to do. Otherwise the player takes only his
// salary along: his bonus columns are cleared, his cap charge drops by this year's share, and the
// old team is charged with the dead money.
DbResult TradeMovePlayer(TeamId from, PlayerId player, TeamId to)
{
    int32_t wholeContracts = 0;
    DB_TRY(DbExec("select OFFT into ? from MOPT"_q, &wholeContracts));
    if (wholeContracts == 1)
        return RosterTradePlayer(from, to, player);
    int32_t length = 0;
    int32_t yearsLeft = 0;
    int32_t capCharge = 0;
    DB_TRY(DbExec("select PCON into ?, PCYL into ?, PCSA into ? from PLAY where PGID = ?"_q, &length, &yearsLeft,
                  &capCharge, player));
    // This year's bonus share has to be read before the update below sets the columns to 0. The
    // inner scope ends the scan before the player's row is changed.
    int32_t bonus = 0;
    {
        DbScan row("select * from PLAY where PGID = ?"_q, player);
        if (row.Next())
            bonus = static_cast<int32_t>(SharesOf(row, length - yearsLeft).bonus);
        DB_TRY(AllowNoRow(row.Result()));
    }
    DeadMoney dead;
    // Taken while the player is still on his old team and his bonus columns are intact.
    DB_TRY(PlayerDeadMoney(player, dead));
    DB_TRY(RosterTradePlayer(from, to, player));
    // A cap charge of 500 that includes a bonus share of 100 becomes 400.
    DB_TRY(DbExec("update PLAY set PCSA = ?, PSBO = 0, PSB0 = 0, PSB1 = 0, PSB2 = 0, PSB3 = 0, PSB4 = 0, PSB5 = 0, "
                  "PSB6 = 0 where PGID = ?"_q,
                  capCharge - bonus, player));
    // Added to what the columns hold, so charges from earlier moves remain.
    DB_TRY(DbExec("update TEAM set TCP1 = TCP1 + ?, TCP2 = TCP2 + ? where TGID = ?"_q, dead.near, dead.far, from));
    // Both payrolls are stored last, once the player, his cap charge and the dead money are all in
    // place.
    DB_TRY(TeamPayrollStore(from));
    return TeamPayrollStore(to);
}

// Moves the offered items to the other team and then the wanted ones back, as listed, without
// asking whether the trade is still allowed.
DbResult TradeExecute(const TradeOffer& offer)
{
    int32_t computerRosters = 0;
    DB_TRY(DbExec("select MOEC into ? from MOPT"_q, &computerRosters));
    const TeamId a = offer.offered.team;
    const TeamId b = offer.wanted.team;
    bool userA = false;
    DB_TRY(UserRuns(a, userA));
    // Keeps the loops inside the fixed arrays: a negative count becomes 0 and one above the limit
    // becomes the limit.
    const auto count = [](int32_t n) { return std::clamp(n, 0, static_cast<int32_t>(kTradeItemLimit)); };
    for (int32_t i = 0; i < count(offer.offered.playerCount); ++i)
        DB_TRY(TradeMovePlayer(a, offer.offered.players[static_cast<size_t>(i)], b));
    for (int32_t i = 0; i < count(offer.offered.pickCount); ++i)
        DB_TRY(MovePick(offer.offered.picks[static_cast<size_t>(i)], b));
    for (int32_t i = 0; i < count(offer.wanted.playerCount); ++i)
        DB_TRY(TradeMovePlayer(b, offer.wanted.players[static_cast<size_t>(i)], a));
    for (int32_t i = 0; i < count(offer.wanted.pickCount); ++i)
        DB_TRY(MovePick(offer.wanted.picks[static_cast<size_t>(i)], a));
    // Applies to players given up by a team the computer runs, with MOEC at 1. It follows the
    // moves because the contract is written for the new team.
    if (offer.offered.playerCount > 0 && !userA && computerRosters == 1) {
        for (int32_t i = 0; i < count(offer.offered.playerCount); ++i) {
            const PlayerId player = offer.offered.players[static_cast<size_t>(i)];
            bool fair = true;
            ContractTerms remaining;
            DB_TRY(ContractValueCap(player, fair, remaining));
            // A contract judged fair is left as it is; otherwise the terms that ContractValueCap
            // filled in replace it.
            if (!fair)
                DB_TRY(ContractWrite(player, b, remaining, ContractKind::KeepBonus));
        }
    }
    return DbResult::Ok;
}

}  // namespace franchise
