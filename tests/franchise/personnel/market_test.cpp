// The three markets for players on the starter league, with the computer's teams at work: a free-agency period, a
// restricted period and a re-signing window, each closed and reopened in the middle; what a market day settles, and
// the payrolls, which stay equal to a fresh sum through every move.
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/cpu_contracts.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/market_day.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/market/resigning.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/personnel/market/signing_sweeps.h"
#include "franchise/records/money/payroll.h"
#include "franchise/records/roster/group_ranks.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/milestones.h"
#include "franchise/staff/draft/draft.h"
#include "franchise/staff/trades/trade_check.h"
#include "franchise/staff/trades/trade_offers.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace franchise {
namespace {

// Seeds the franchise random source in SetUp, so that the computer teams' draws repeat from one
// run to the next.
constexpr uint32_t kSeed = 20261228;
// The current time of the calendar under test. It has static storage because the clock source is a
// lambda without captures, and it keeps its value between tests until SetUp assigns it again.
Slot gNow = 0;

// Shared ground for the market tests: a running franchise at a fixed date, teams ranked by a known
// pattern, and helpers that check payrolls, restart the subsystems and prepare restricted players.
class MarketTest : public test::FranchiseTest {
protected:
    // The order matters: the base fixture comes first, then the seed and the clock, and only then
    // the subsystems that may use them. A failed ASSERT here ends the setup, and the test body
    // does not run.
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        FranRandomReseed(kSeed);
        CalSetClockSource([] { return gNow; });
        gNow = CalDateToSlot(CalCalendarYear(), kMarch, 10);
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set MOEN = 0"_q), DbResult::Ok);
        // Ranks are written after the subsystems start and before a market opens, so the computer
        // teams' needs in the tests come from this pattern.
        RankTeams();
        teams.assign(LeagueTeams().begin(), LeagueTeams().end());
    }
    // Undoes SetUp in reverse. The stop is checked with EXPECT, not ASSERT, so that the clock
    // source is cleared and the base fixture torn down even when it fails.
    void TearDown() override
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        CalSetClockSource(nullptr);
        test::FranchiseTest::TearDown();
    }

    /// The league's ranks at each position, spread so that each team is weak at some.
    void RankTeams()
    {
        // Old rows go first, so that a team ends up with one row. An ASSERT in this helper leaves
        // only the helper, but the fatal failure still keeps the test body from running.
        ASSERT_EQ(DbExec("delete from TMEV"_q), DbResult::Ok);
        const auto count = static_cast<int32_t>(LeagueTeams().size());
        for (int32_t i = 0; i < count; ++i) {
            const TeamId team = LeagueTeams()[static_cast<size_t>(i)];
            // The row is made with its team alone and must exist before the loop below, which
            // fills one rank column per position by update.
            ASSERT_EQ(DbExec("insert into TMEV set TGID = ?"_q, team), DbResult::Ok);
            // The rank is the team's index shifted by 5 for each position and wrapped to 0 ..
            // count - 1. With 32 teams, index 30 gets (30 + 0) % 32 = 30 at position value 0 and
            // (30 + 5) % 32 = 3 at value 1. Within one position no two teams share a rank.
            for (const RosterPosition position : kRosterPositions)
                ASSERT_EQ(DbExec("update TMEV set ? = ? where TGID = ?"_q, GroupFieldsOf(position).rank,
                                 (i + 5 * static_cast<int32_t>(position)) % count, team),
                          DbResult::Ok);
        }
    }

    /// Every stored payroll is what the team's contracts add up to now.
    void ExpectPayrollsFresh()
    {
        // The sum has to be taken with the same two options as the stored figure, or the two would
        // differ without a fault in the upkeep. The fallback of -1 makes a team without a row fail
        // instead of matching a sum of zero.
        for (const TeamId team : teams) {
            int32_t fresh = 0;
            ASSERT_EQ(TeamPayroll(team, ReservePay::LeftOut, CapCharge::Counted, fresh), DbResult::Ok);
            EXPECT_EQ(DbValueOr(-1, "select TMSA from TEAM where TGID = ?"_q, team), fresh) << "team " << team;
        }
    }

    // Stops and starts the subsystems without resetting the tables itself, so a market that goes
    // on afterwards has to pick its state up again. Callbacks set earlier are not set again here;
    // the re-signing test does that for itself.
    void Reopen()
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
    }

    /// The team's best players become restricted free agents.
    std::vector<PlayerId> MakeRestricted(TeamId team, int32_t count)
    {
        // Ids come back best player first, so front() is the team's highest rated. A team with too
        // few players gives a shorter list without an error.
        std::vector<PlayerId> players;
        PlayerId player = kNoPlayer;
        DbScan best("select PGID into ? from PLAY where TGID = ? and PPOS != ? and PPOS != ? order by POVR desc"_q,
                    &player, team, Position::K, Position::P);
        // The size is tested before Next, so no row beyond the last wanted one is fetched. Changes
        // to PLAY wait until the walk is over, because they touch the table being scanned.
        while (players.size() < static_cast<size_t>(count) && best.Next())
            players.push_back(player);
        // EXPECT is used because ASSERT can only return from a void function, and this one returns
        // the players.
        EXPECT_EQ(best.Result(), DbResult::Ok);
        for (const PlayerId each : players)
            EXPECT_EQ(DbExec("update PLAY set PYRP = 3, PCON = 3, PCYL = 0 where PGID = ?"_q, each), DbResult::Ok);
        return players;
    }

    // The league's teams in the order of LeagueTeams(), so an index here is also the index that
    // RankTeams used for the ranks. The tests pick teams by this index.
    std::vector<TeamId> teams;
};

// Follows one late period from start to end: three days of bidding, a restart, a release into the
// running pool, the remaining days with their signings, and the emptying of the tables.
TEST_F(MarketTest, AFreeAgencyPeriodWithComputerBidsResumesAfterReopeningAndEndsWithSignings)
{
    // Set before FaStart, because the number of days follows from the distance to the end event.
    // Three weeks give 3 x (7 - 2) - 1 = 14 in PSOD.
    gNow = static_cast<Slot>(CalEventSlot(Milestone::FreeAgencyEnd) - 3 * kSlotsPerWeek);
    // Counted before the period starts, as the lower bound for the pool; the pool may hold more
    // than these players. The name ends in an underscore because unsigned is a keyword.
    const int32_t unsigned_ = DbCount("select * from PLAY where TGID = ?"_q, kFreeAgentTeam);
    ASSERT_EQ(FaStart(FaMode::Late), DbResult::Ok);
    EXPECT_GE(DbCount("select * from FAPL"_q), unsigned_);
    EXPECT_EQ(DbCount("select * from FATM"_q), std::ssize(teams));
    // Three weeks, less the weekends, and the day that starts it.
    EXPECT_EQ(DbValueOr(-1, "select PSOD from FAIN"_q), 3 * (kDaysPerWeek - 2) - 1);

    bool ended = false;
    // Three of the 14 days, so the period must still be open afterwards.
    ASSERT_EQ(FaMarketDays(3, ended), DbResult::Ok);
    EXPECT_FALSE(ended);
    // Without this check the loop below would also pass on an empty table.
    EXPECT_GT(DbCount("select * from PSTA"_q), 0);
    // Each standing offer is its player's current one, and nobody keeps more than three best offers.
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    DbScan offers("select PGID into ?, TGID into ? from PSTA"_q, &player, &team);
    while (offers.Next()) {
        EXPECT_EQ(DbValueOr(kNoTeam, "select FABD from FAPL where PGID = ?"_q, player), team);
        EXPECT_LE(DbCount("select * from SIOF where PGID = ?"_q, player), 3);
        EXPECT_TRUE(DbExists("select * from SIOF where PGID = ? and SIOR = 0"_q, player));
    }
    // Next also returns false on an error, so the result tells a finished walk from one that broke
    // off early.
    ASSERT_EQ(offers.Result(), DbResult::Ok);
    ExpectPayrollsFresh();

    // The restart falls in the middle of the bidding, with offers standing, and the pool must
    // still count as active after it.
    Reopen();
    EXPECT_TRUE(FaPoolActive());
    // A player let go while the period runs joins the pool at once.
    const TeamId releasing = teams.front();
    // Ascending order puts the team's lowest rated player first, and his id is the one taken.
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? order by POVR"_q, &player, releasing), DbResult::Ok);
    // Without seasons left he goes straight to free agency rather than to waivers.
    ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(PlayerRelease(player, releasing), DbResult::Ok);
    // A fresh pool row: no bidder yet and not signed.
    EXPECT_TRUE(DbExists("select * from FAPL where PGID = ? and FABD = ? and PFIG = 0"_q, player, kNoTeam));

    // Thirty days are more than the period has left, so it has to stop at its own end and report
    // that through ended, not run out the count.
    ASSERT_EQ(FaMarketDays(30, ended), DbResult::Ok);
    EXPECT_TRUE(ended);
    const int32_t signings = DbCount("select * from FAPL where PFIG = 1"_q);
    EXPECT_GT(signings, 0);
    DbScan signedPlayers("select PGID into ? from FAPL where PFIG = 1"_q, &player);
    while (signedPlayers.Next()) {
        // A signing must show in PLAY as well as in the pool: the player belongs to a league team
        // and has seasons on his contract.
        EXPECT_TRUE(IsLeagueTeamId(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player)));
        EXPECT_GT(DbValueOr(0, "select PCYL from PLAY where PGID = ?"_q, player), 0);
    }
    ASSERT_EQ(signedPlayers.Result(), DbResult::Ok);
    // One team can win several players in a period, so the roster limit is checked after the last
    // day for each team.
    for (const TeamId each : teams)
        EXPECT_LE(DbCount("select * from PLAY where TGID = ?"_q, each), kMaxRosterSize);
    ExpectPayrollsFresh();

    ASSERT_EQ(FaEnd(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from FAPL"_q), 0);
    EXPECT_EQ(DbCount("select * from PSTA"_q), 0);
    // The fallback is 1, so a missing FAIN row fails here instead of passing as a closed period.
    EXPECT_EQ(DbValueOr(1, "select SOST from FAIN"_q), 0);
    EXPECT_FALSE(FaPoolActive());
}

// The shortest period: with a length of 1 the divisor is 1 - 1 = 0, and the single day must still
// go through and leave bids behind.
TEST_F(MarketTest, APeriodLengthOfOneDayStillLetsTheComputerBid)
{
    // The progress through the period divides by its length less one.
    ASSERT_EQ(DbExec("update MOPT set OPFD = 1"_q), DbResult::Ok);
    // The length option has to be stored before the period starts.
    ASSERT_EQ(FaStart(FaMode::Late), DbResult::Ok);
    bool ended = false;
    ASSERT_EQ(FaMarketDay(ended), DbResult::Ok);
    EXPECT_GT(DbCount("select * from PSTA"_q), 0);
}

// Two teams lose all their quarterbacks, and one sweep with no free-agency period running has to
// make both rosters legal again.
TEST_F(MarketTest, ASweepFillsTheComputerTeamsHolesAndLeavesThePoolAsItFoundIt)
{
    const std::array sweeping{teams[2], teams[3]};
    for (const TeamId team : sweeping) {
        // The ids are collected before the first release, so that the scan over PLAY is finished
        // when its rows begin to change.
        std::vector<PlayerId> quarterbacks;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ? and PPOS = ?"_q, &player, team, Position::QB);
        while (rows.Next())
            quarterbacks.push_back(player);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
        for (const PlayerId each : quarterbacks) {
            // With no seasons left the player skips waivers, so the released quarterbacks are free
            // agents when the sweep runs.
            ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, each), DbResult::Ok);
            ASSERT_EQ(PlayerRelease(each, team), DbResult::Ok);
        }
    }
    // The pool is inactive before the sweep; the same check afterwards, together with the empty
    // FAPL, shows that the sweep leaves no pool of its own behind.
    ASSERT_FALSE(FaPoolActive());
    ASSERT_EQ(CpuFreeAgentSweepBoth(sweeping), DbResult::Ok);
    for (const TeamId team : sweeping) {
        // The need is a minimum, so a team may end with more quarterbacks than this.
        EXPECT_GE(DbCount("select * from PLAY where TGID = ? and PPOS = ?"_q, team, Position::QB),
                  PosRosterNeed(RosterPosition::QB));
        EXPECT_TRUE(RosterIsLegal(team));
        EXPECT_LE(DbCount("select * from PLAY where TGID = ?"_q, team), kMaxRosterSize);
    }
    EXPECT_FALSE(FaPoolActive());
    EXPECT_EQ(DbCount("select * from FAPL"_q), 0);
    ExpectPayrollsFresh();
}

TEST_F(MarketTest, TheOneSeasonFlagOfAPoolAsksOnlyThePlayersWhoComeInWhileItRuns)
{
    // The flags are stored when the pool stands, so its first rows are asked under those in force before: none.
    ASSERT_EQ(FaBuildPool(FaMode::OneDay, {.weighByPosition = true, .oneSeason = true}), DbResult::Ok);
    // Asks for more than one season show that the rows made while the pool was being built did not
    // see the flag, although FaFlags() reports it right afterwards.
    EXPECT_GT(DbCount("select * from FAPL where PECL > 1"_q), 0);
    EXPECT_TRUE(FaFlags().oneSeason);

    // A good player let go now enters at once, with a one-season ask.
    PlayerId released = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? order by POVR desc"_q, &released, teams[0]),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, released), DbResult::Ok);
    ASSERT_EQ(PlayerRelease(released, teams[0]), DbResult::Ok);
    // PECL is the length the player asks for. The fallback of -1 tells a player missing from the
    // pool from one who asks for the wrong length.
    EXPECT_EQ(DbValueOr(-1, "select PECL from FAPL where PGID = ?"_q, released), 1);
    // The pool was built directly and not by FaStart, so it is taken down with FaCleanup and not
    // with FaEnd.
    ASSERT_EQ(FaCleanup(), DbResult::Ok);
}

// Works out a draft pick's listing value by hand from the league's tables and compares it with
// what FaListingOpen stores for the team that drafted him and for another team.
TEST_F(MarketTest, ATeamListsItsOwnDraftPickAtWhatHeShouldBeByTheEndOfHisImprovingYears)
{
    ASSERT_EQ(FaStart(FaMode::Early), DbResult::Ok);
    PlayerId pick = kNoPlayer;
    int32_t overall = 0;
    int32_t roster = 0;
    // One quarterback from the pool. His PDRP value is the key into both tables read below, and
    // his rating is the base of the expected value.
    ASSERT_EQ(DbExec("select PGID into ?, POVR into ?, PDRP into ? from FAPL where PPOS = ?"_q, &pick, &overall,
                     &roster, Position::QB),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update FAPL set PDRO = 1 where PGID = ?"_q, pick), DbResult::Ok);
    // This row ties the player to teams[0]; it is what sets that team's listing apart from the
    // listing of teams[1].
    ASSERT_EQ(DbExec("insert into DRPL set PGID = ?, DRTM = ?, DPNM = 1"_q, pick, teams[0]), DbResult::Ok);

    // From the league's tables: the rating expected after his position's improving seasons, worth 140 percent to
    // the team that took him in the first round.
    int32_t improving = 0;
    int32_t percent = 0;
    {
        // The braces bound the lifetime of the two table holders, so both are gone before the
        // listing is opened.
        const OnDemandTable spans("PRCP"_cc);
        ASSERT_EQ(DbExec("select PCIY into ? from PRCP where PDRP = ?"_q, &improving, roster), DbResult::Ok);
        const OnDemandTable fit("PFOA"_cc);
        // Needs the result of the query above: the row is picked by the number of improving
        // seasons just read.
        ASSERT_EQ(DbExec("select PGOP into ? from PFOA where PDRP = ? and PYRP = 0 and PYER = ?"_q, &percent, roster,
                         improving),
                  DbResult::Ok);
    }
    // With one season or none the expected growth would hardly be tested.
    ASSERT_GT(improving, 1);
    // The growth is rounded to the nearest whole, the 140 percent is cut off, and 126 is the
    // ceiling. A rating of 70 at 110 percent gives (7700 + 50) / 100 = 77, then 77 x 140 / 100 =
    // 107. A rating of 90 gives 99, then 138, which is held at 126.
    const int32_t expected = std::min((overall * percent + 50) / 100 * 140 / 100, 126);

    std::vector<FreeAgent> listing;
    ASSERT_EQ(FaListingOpen(teams[0], std::nullopt, listing), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select PWRA from FAPL where PGID = ?"_q, pick), expected);
    // PWRA is one column for the whole league, so each listing writes it for the team that opens
    // it. For a team that did not draft him the pick's value goes back to 0.
    ASSERT_EQ(FaListingOpen(teams[1], std::nullopt, listing), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select PWRA from FAPL where PGID = ?"_q, pick), 0);
}

/// Every listing value of the unsigned players, by player.
std::map<PlayerId, int32_t> ListingValues()
{
    // Keyed by player, so two snapshots compare equal whatever order the rows come in.
    std::map<PlayerId, int32_t> values;
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    DbScan rows("select PGID into ?, PWRA into ? from FAPL where PFIG = 0"_q, &player, &value);
    while (rows.Next())
        values[player] = value;
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return values;
}

// Listings are opened again and again while the pool, the draft table and the listing team change.
// Each has to show current values, and a forced recomputation has to arrive at the same ones.
TEST_F(MarketTest, ListingsBetweenChangesHoldWhatAFreshListingFinds)
{
    ASSERT_EQ(FaStart(FaMode::Early), DbResult::Ok);
    std::vector<PlayerId> players;
    {
        // The inner scope closes the scan before rows of FAPL are updated.
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from FAPL where PFIG = 0 order by POVR desc"_q, &player);
        while (rows.Next())
            players.push_back(player);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    // The test needs three different players: one made a draft pick, one whose rating drops and
    // one who signs.
    ASSERT_GE(players.size(), 3U);
    const PlayerId pick = players[0];
    const PlayerId changed = players[1];
    const PlayerId signer = players[2];
    ASSERT_EQ(DbExec("insert into DRPL set PGID = ?, DRTM = ?, DPNM = 1"_q, pick, teams[0]), DbResult::Ok);
    std::vector<FreeAgent> listing;
    ASSERT_EQ(FaListingOpen(teams[0], std::nullopt, listing), DbResult::Ok);
    // A copy, because the next call fills the same vector again; its size is compared after one
    // player has signed.
    const std::vector<FreeAgent> first = listing;
    const int32_t pickValue = DbValueOr(-1, "select PWRA from FAPL where PGID = ?"_q, pick);
    // A value of 0 here could not be told from the 0 that the other team must see.
    ASSERT_GT(pickValue, 0);

    // Between two listings a rating drops, a player signs, and another team lists: the pick is worth nothing to it.
    ASSERT_EQ(DbExec("update FAPL set POVR = 40 where PGID = ?"_q, changed), DbResult::Ok);
    // Only the pool's flag is set; the player's row in PLAY stays as it was. That alone must take
    // him off the next listing, which therefore is one shorter.
    ASSERT_EQ(DbExec("update FAPL set PFIG = 1 where PGID = ?"_q, signer), DbResult::Ok);
    ASSERT_EQ(FaListingOpen(teams[1], std::nullopt, listing), DbResult::Ok);
    EXPECT_EQ(listing.size(), first.size() - 1);
    EXPECT_EQ(std::ranges::count(listing, signer, &FreeAgent::player), 0);
    const auto lowered = std::ranges::find(listing, changed, &FreeAgent::player);
    ASSERT_NE(lowered, listing.end());
    // The listing must carry the rating now in the table, not the one from the first listing.
    EXPECT_EQ(lowered->overall, 40);
    EXPECT_EQ(DbValueOr(-1, "select PWRA from FAPL where PGID = ?"_q, pick), 0);
    // Both snapshots belong to teams[1] and are taken before the draft table changes, so that the
    // recomputed values and order can be held against them.
    const std::map<PlayerId, int32_t> kept = ListingValues();
    const std::vector<FreeAgent> second = listing;
    // Ordered by the value twice over, the pool is listed by a scan of the table: in the same order, ties and all.
    std::vector<FreeAgent> scanned;
    ASSERT_EQ(FaListingOpen(teams[1], DbOrderKey{"PWRA"_cc, DbDirection::Descending}, scanned), DbResult::Ok);
    // An ASSERT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(scanned.size(), second.size());
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(scanned[i].player, second[i].player) << i;
        EXPECT_EQ(scanned[i].bidder, second[i].bidder) << i;
        EXPECT_EQ(scanned[i].offerScore, second[i].offerScore) << i;
    }

    // A change of the draft pool has every value computed afresh: the same ones, and the same listing.
    ASSERT_EQ(DbExec("insert into DRPL set PGID = ?, DRTM = ?, DPNM = 2"_q, kNoPlayer, kNoTeam), DbResult::Ok);
    // The row just added names no player and no team, so it can alter no value; its only effect is
    // that the draft table has changed.
    ASSERT_EQ(FaListingOpen(teams[1], std::nullopt, listing), DbResult::Ok);
    EXPECT_EQ(ListingValues(), kept);
    ASSERT_EQ(listing.size(), second.size());
    // Compares the player ids position by position, so the order has to match as well as the
    // contents.
    EXPECT_TRUE(std::ranges::equal(listing, second, {}, &FreeAgent::player, &FreeAgent::player));

    // Back to the drafting team, whose pick is worth to it what he was at first.
    ASSERT_EQ(FaListingOpen(teams[0], std::nullopt, listing), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select PWRA from FAPL where PGID = ?"_q, pick), pickValue);
}

// Five bids for one player show how a new offer is judged against the current one, which three are
// remembered, and who moves up when the current bidder withdraws.
TEST_F(MarketTest, ThePlayerKeepsTheBestThreeOffersAndAWithdrawalPromotesTheNext)
{
    ASSERT_EQ(FaStart(FaMode::Early), DbResult::Ok);
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from FAPL"_q, &player), DbResult::Ok);
    // One offer in the sequence: the score handed in with it, its total over three seasons, and
    // the answer it must get.
    struct Bid {
        TeamId team;
        int32_t score;
        int32_t total;
        OfferStatus expected;
    };
    // The score decides first and the total breaks a tie. 200 beats 100, and 150 loses to 200. The
    // second 200 has the same total of 900, so the earlier bid stays; the third 200 wins with 901
    // against 900.
    const std::array bids{
        Bid{teams[0], 100, 900, OfferStatus::Acceptable},   Bid{teams[1], 200, 900, OfferStatus::BeatsCurrent},
        Bid{teams[2], 150, 900, OfferStatus::Beaten},       Bid{teams[3], 200, 900, OfferStatus::Beaten},
        Bid{teams[4], 200, 901, OfferStatus::BeatsCurrent},
    };
    for (const Bid& bid : bids) {
        OfferStatus status = OfferStatus::Failed;
        ASSERT_EQ(FaOfferSubmit({player, bid.team, {bid.total, 0, 3}, OfferKind::Need}, bid.score, status),
                  DbResult::Ok);
        EXPECT_EQ(status, bid.expected) << "team " << bid.team;
    }
    EXPECT_EQ(DbValueOr(kNoTeam, "select FABD from FAPL where PGID = ?"_q, player), teams[4]);
    // SIOF stores the team's index in the league, not its id, so the id is converted first. -1
    // means that the team has no remembered offer.
    const auto rankOf = [&](TeamId team) {
        return DbValueOr(-1, "select SIOR from SIOF where PGID = ? and TIDX = ?"_q, player,
                         LeagueTeamIndexOf(team).value_or(-1));
    };
    // 200 by teams 1, 3 and 4, in the order made; the 150 and the 100 are out.
    EXPECT_EQ(DbCount("select * from SIOF where PGID = ?"_q, player), 3);
    // These ranks ignore the total: teams[4] is the current bidder on the strength of its 901, yet
    // ranks last of the three equal scores because it bid last.
    EXPECT_EQ(rankOf(teams[1]), 0);
    EXPECT_EQ(rankOf(teams[3]), 1);
    EXPECT_EQ(rankOf(teams[4]), 2);
    EXPECT_EQ(rankOf(teams[2]), -1);

    // The current bidder leaves, and the remembered offer of rank 0 takes its place, with its row
    // among the standing offers.
    ASSERT_EQ(FaOfferWithdraw(player, teams[4]), DbResult::Ok);
    EXPECT_EQ(DbValueOr(kNoTeam, "select FABD from FAPL where PGID = ?"_q, player), teams[1]);
    EXPECT_TRUE(
        DbExists("select * from PSTA where PGID = ? and TGID = ? and PSIS = 2 and FARE = 0"_q, player, teams[1]));
    EXPECT_FALSE(DbExists("select * from PSTA where PGID = ? and TGID = ?"_q, player, teams[4]));
    // Three less the withdrawn one. The 150 and the 100 that were pushed out earlier do not come
    // back.
    EXPECT_EQ(DbCount("select * from SIOF where PGID = ?"_q, player), 2);
}

// An offer, and whether the player takes it on the first market day.
struct SettleCase {
    ContractTerms offer;
    bool signsToday;
};

TEST_F(MarketTest, AMarketDaySignsRichOffersAtOnceAndLetsTheOthersWait)
{
    // The user decides for every team, so that no computer bid interferes.
    ASSERT_EQ(DbExec("update SKVR set CFFA = 0"_q), DbResult::Ok);
    // Total, bonus and seasons: 1000 over 4 seasons is 250 a season, the base of the limits in the
    // cases below.
    const ContractTerms ask{1000, 200, 4};
    // Two pairs, each with one offer just past a limit and one just short of it. 1331 / 4 is
    // 332.75 and is cut to 332, which does not exceed 332. The last two offer no more than the
    // ask's total, so the bonus alone decides: 200 x 1.2 = 240 is enough and 239 is not.
    constexpr std::array kCases{
        SettleCase{{1400, 0, 4}, true},    // 350 a season against 250 x 133 / 100 = 332
        SettleCase{{1331, 0, 4}, false},   // 332 a season: not above 332, and no bonus
        SettleCase{{1000, 240, 4}, true},  // the ask's total with 1.2 times its bonus
        SettleCase{{1000, 239, 4}, false},
    };
    for (size_t i = 0; i < kCases.size(); ++i) {
        const SettleCase& c = kCases[i];
        // A different team for each case, so that a player signed in one does not weigh on the
        // roster or the payroll of the next.
        const TeamId team = teams[i];
        ASSERT_EQ(FaStart(FaMode::Early), DbResult::Ok);
        PlayerId player = kNoPlayer;
        ASSERT_EQ(DbExec("select PGID into ? from FAPL"_q, &player), DbResult::Ok);
        // The ask and the current offer are written straight into the player's pool row, which
        // leaves scoring out of the test. FAHD starts at 4 so that one day's countdown can be
        // seen.
        ASSERT_EQ(DbExec("update FAPL set FAHD = 4, PESA = ?, PEBO = ?, PECL = ?, FABD = ?, PTSA = ?, PSBO = ?, "
                         "PCON = ? where PGID = ?"_q,
                         ask.total, ask.bonus, ask.years, team, c.offer.total, c.offer.bonus, c.offer.years, player),
                  DbResult::Ok);
        // The same offer again as a standing one. Pool row and standing offer have to agree on
        // team and terms, as they do for offers made through the market.
        ASSERT_EQ(DbExec("insert into PSTA set PGID = ?, TGID = ?, PTSA = ?, PSBO = ?, PCON = ?, FARE = 1, PSIS = 1"_q,
                         player, team, c.offer.total, c.offer.bonus, c.offer.years),
                  DbResult::Ok);
        bool ended = false;
        ASSERT_EQ(FaMarketDay(ended), DbResult::Ok);
        EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player),
                  c.signsToday ? team : kFreeAgentTeam)
            << c.offer.total << " " << c.offer.bonus;
        // A player who waits has one day less, 4 - 1 = 3; one who signs carries the offered total
        // on his contract.
        if (!c.signsToday)
            EXPECT_EQ(DbValueOr(0, "select FAHD from FAPL where PGID = ?"_q, player), 3);
        else
            EXPECT_EQ(DbValueOr(0, "select PTSA from PLAY where PGID = ?"_q, player), c.offer.total);
        ExpectPayrollsFresh();
        // Ends the period inside the loop, so that the next case starts from a newly built pool.
        ASSERT_EQ(FaEnd(), DbResult::Ok);
    }
}

// Takes a restricted period through its stages in order: start, tenders by the own teams, offer
// sheets from others, matching, and the signings, with a restart after the tenders.
TEST_F(MarketTest, ARestrictedPeriodTendersBidsMatchesAndSettlesAcrossAReopen)
{
    std::vector<PlayerId> restricted;
    // Two players from each of eight teams, 16 in all, added team by team. The last entry
    // therefore belongs to teams[7], which the release further down relies on.
    for (size_t i = 0; i < 8; ++i)
        for (const PlayerId player : MakeRestricted(teams[i], 2))
            restricted.push_back(player);
    ASSERT_EQ(RfaStart(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from RFPL"_q), std::ssize(restricted));
    EXPECT_EQ(DbCount("select * from RFTE"_q), std::ssize(teams));
    // At the start nobody has a bidder and no tender is set.
    EXPECT_EQ(DbCount("select * from RFPL where FABD = ? and PRTS = 0"_q, kNoTeam), std::ssize(restricted));

    ASSERT_EQ(RfaCpuTender(), DbResult::Ok);
    // A tender shows as a bid by the player's own team with an amount above zero, and each one has
    // its row in RFST.
    const int32_t tenders = DbCount("select * from RFPL where FABD = TGID and PRTS > 0"_q);
    EXPECT_GT(tenders, 0);
    EXPECT_EQ(DbCount("select * from RFST where PSIS = ?"_q, OfferStatus::FirstOffer), tenders);

    Reopen();
    bool running = false;
    ASSERT_EQ(RfaState(running), DbResult::Ok);
    EXPECT_TRUE(running);
    // A player who leaves his team leaves the pool at once.
    const PlayerId leaving = restricted.back();
    restricted.pop_back();
    // His contract has no seasons left, so he is released at once. He was also taken off the list
    // above, because the later reads would no longer find him in the pool.
    ASSERT_EQ(PlayerRelease(leaving, teams[7]), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from RFPL where PGID = ?"_q, leaving));

    ASSERT_EQ(RfaCpuOffers(), DbResult::Ok);
    // Offer sheets are the bids that come from a team other than the player's own.
    const int32_t sheets = DbCount("select * from RFPL where FABD != TGID and FABD != ?"_q, kNoTeam);
    EXPECT_GT(sheets, 0);
    ASSERT_EQ(RfaCpuMatch(), DbResult::Ok);

    // What a signing is expected to do, noted before it happens: who gets the player and which
    // picks go to his old team.
    struct Outcome {
        PlayerId player;
        TeamId own;
        TeamId bidder;
        std::array<int32_t, 2> picks;
    };
    // All outcomes are read before the first signing, so the expectations rest on the state after
    // matching and not on what earlier signings have changed.
    std::vector<Outcome> outcomes;
    for (const PlayerId player : restricted) {
        RestrictedPlayer row;
        ASSERT_EQ(RfaRead(player, row), DbResult::Ok);
        // A player with neither a tender nor a sheet has nothing to sign and is left out.
        if (row.bidder != kNoTeam)
            outcomes.push_back({player, row.ownTeam, row.bidder, row.picks});
    }
    for (const Outcome& o : outcomes)
        ASSERT_EQ(RfaCompleteSigning(o.player), DbResult::Ok);
    for (const Outcome& o : outcomes) {
        EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, o.player), o.bidder);
        EXPECT_GT(DbValueOr(0, "select PCYL from PLAY where PGID = ?"_q, o.player), 0);
        // There are two places for picks, and kNoPick marks an empty one. A pick that is owed must
        // now be held by the player's old team.
        for (const int32_t pick : o.picks) {
            if (pick != kNoPick) {
                EXPECT_EQ(DbValueOr(kNoTeam, "select DPID from DRPK where DPNM = ?"_q, pick), o.own);
            }
        }
    }
    EXPECT_EQ(DbCount("select * from RFST"_q), 0);
    ExpectPayrollsFresh();
}

// Plays the moves around one player in turn: a tender, another team's sheet, the own team's match,
// and a bid that comes too late.
TEST_F(MarketTest, ABidAgainstAMatchedOfferIsRefusedAndTheMatchStands)
{
    const TeamId own = teams[0];
    const PlayerId player = MakeRestricted(own, 1).front();
    ASSERT_EQ(RfaStart(), DbResult::Ok);
    TenderAmounts tenders{};
    ASSERT_EQ(RfaTenderAmounts(tenders), DbResult::Ok);
    // The lowest tender for one season. The sheet pays the same per season over three, three times
    // the total.
    const ContractTerms tender{tenders[0], 0, 1};
    const ContractTerms sheet{tenders[0] * 3, 0, 3};
    struct Step {
        TeamId team;
        ContractTerms terms;
        OfferStatus expected;
    };
    // The own team offers the sheet's exact terms in the third step, and that makes it a match.
    // The fourth step brings the same terms from another team and is turned down.
    const std::array steps{
        Step{own, tender, OfferStatus::FirstOffer},
        Step{teams[1], sheet, OfferStatus::Replaced},
        Step{own, sheet, OfferStatus::Matched},
        Step{teams[2], sheet, OfferStatus::Failed},
    };
    for (const Step& step : steps) {
        OfferStatus status = OfferStatus::Failed;
        // A refused bid is not a database error: the call still returns Ok, and the answer is in
        // status.
        ASSERT_EQ(RfaOfferSubmit({player, step.team, step.terms, OfferKind::Upgrade}, status), DbResult::Ok);
        EXPECT_EQ(status, step.expected) << "team " << step.team;
    }
    EXPECT_EQ(DbValueOr(kNoTeam, "select FABD from RFPL where PGID = ?"_q, player), own);
    EXPECT_EQ(DbValueOr(0, "select PSIS from RFST where PGID = ? and TGID = ?"_q, player, own),
              static_cast<int32_t>(OfferStatus::Matched));
    // The single row is the match: the sheet of teams[1] is gone, and the refused bid of teams[2]
    // left nothing.
    EXPECT_EQ(DbCount("select * from RFST where PGID = ?"_q, player), 1);
}

// A pick that an open offer sheet owes is refused in a trade either way; should it leave the signing team all the
// same, the signing takes the team's other pick of that round and never the pick from its new holder.
TEST_F(MarketTest, ACompensationPickStaysWithTheSigningTeamUntilTheSigning)
{
    // Three parts: the team losing the player, the team that signs him and owes a pick, and an
    // outsider who trades for that pick.
    const TeamId own = teams[0];
    const TeamId bidder = teams[1];
    const TeamId third = teams[2];
    const PlayerId player = MakeRestricted(own, 1).front();
    ASSERT_EQ(RfaStart(), DbResult::Ok);
    TenderAmounts t{};
    ASSERT_EQ(RfaTenderAmounts(t), DbResult::Ok);
    OfferStatus status = OfferStatus::Failed;
    // A tender at level t[2] costs the signing team one first-round pick, the level that the
    // compensation test below checks as round 0.
    ASSERT_EQ(RfaOfferSubmit({player, own, {t[2], 0, 1}, OfferKind::Upgrade}, status), DbResult::Ok);
    ASSERT_EQ(RfaOfferSubmit({player, bidder, {t[2] * 3, 0, 3}, OfferKind::Upgrade}, status), DbResult::Ok);
    ASSERT_EQ(status, OfferStatus::Replaced);
    RestrictedPlayer row;
    ASSERT_EQ(RfaRead(player, row), DbResult::Ok);
    const int32_t owed = row.picks[0];
    const int32_t teamCount = LeagueTeamCount();
    ASSERT_NE(owed, kNoPick);
    ASSERT_EQ(DbValueOr(kNoTeam, "select DPID from DRPK where DPNM = ?"_q, owed), bidder);
    // Picks are numbered round by round from 0, so with 32 teams the first round is 0 to 31.
    ASSERT_LT(owed, teamCount) << "a first-round pick";
    // The outsider's lowest numbered pick of the same round. After the trade it is the bidder's
    // replacement for the one it gave away.
    const int32_t thirdsFirst =
        DbValueOr(kNoPick, "select DPNM from DRPK where DPID = ? and DPNM < ? order by DPNM"_q, third, teamCount);
    ASSERT_NE(thirdsFirst, kNoPick);

    // Builds a one-for-one trade of picks. Both teams are set before the picks are added to their
    // sides.
    const auto swap = [&](TeamId from, int32_t given, TeamId to, int32_t taken) {
        TradeOffer offer;
        TradeOfferInit(offer);
        TradeOfferSetTeam(offer, from, TradeOfferSide::Offering);
        TradeOfferSetTeam(offer, to, TradeOfferSide::Wanted);
        EXPECT_TRUE(TradeOfferAddPick(offer, given, TradeOfferSide::Offering));
        EXPECT_TRUE(TradeOfferAddPick(offer, taken, TradeOfferSide::Wanted));
        return offer;
    };
    struct Case {
        TradeOffer offer;
        TradeCheckCode expected;
    };
    // The same exchange seen from either side: the owed pick is offered in the first case and
    // asked for in the second, and each has its own refusal code.
    const std::array cases{Case{swap(bidder, owed, third, thirdsFirst), TradeCheckCode::OfferedPickPromised},
                           Case{swap(third, thirdsFirst, bidder, owed), TradeCheckCode::WantedPickPromised}};
    // Taken by value, so the check works on a copy and cases[0] is still as built when it is
    // executed below.
    for (Case c : cases) {
        TradeCheckCode code = TradeCheckCode::Allowed;
        ASSERT_EQ(TradeCheck(c.offer, code), DbResult::Ok);
        EXPECT_EQ(code, c.expected) << "offered by team " << c.offer.offered.team;
    }

    // Carried out without the check, as a trade agreed on the clock is.
    ASSERT_EQ(TradeExecute(cases[0].offer), DbResult::Ok);
    // Counted after the trade and before the signing, so that an equal count afterwards shows that
    // the signing took nothing from the outsider.
    const int32_t picksOfThird = DbCount("select * from DRPK where DPID = ?"_q, third);
    ASSERT_EQ(RfaCompleteSigning(player), DbResult::Ok);
    EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player), bidder);
    EXPECT_EQ(DbValueOr(kNoTeam, "select DPID from DRPK where DPNM = ?"_q, owed), third);
    EXPECT_EQ(DbCount("select * from DRPK where DPID = ?"_q, third), picksOfThird);
    // The pick that the bidder received in the trade is of the owed round, so it goes to the
    // player's old team in place of the owed one.
    EXPECT_EQ(DbValueOr(kNoTeam, "select DPID from DRPK where DPNM = ?"_q, thirdsFirst), own);
}

// Checks the compensation rounds on both sides of the tender limits, for a player with a draft
// round and for rounds 0 and 9.
TEST_F(MarketTest, CompensationFollowsTheTenderLevel)
{
    const TeamId own = teams[0];
    const PlayerId player = MakeRestricted(own, 1).front();
    ASSERT_EQ(RfaStart(), DbResult::Ok);
    TenderAmounts t{};
    ASSERT_EQ(RfaTenderAmounts(t), DbResult::Ok);
    // Needed for the first case: t[1] - 1 must still be a tender of the lowest level.
    ASSERT_LT(t[0], t[1]);
    struct Case {
        int32_t draftRound;
        int32_t tender;
        int32_t first;
        int32_t second;
    };
    constexpr int32_t kNone = CompensationRounds::kNone;
    // Rounds in the result count from 0. Below t[1] nothing is owed. From t[1] it is the player's
    // own draft round, 5 giving index 4, while 0 and 9 both give 2. From t[2] it is the first
    // round, and at t[3] the first and the third.
    const std::array cases{
        Case{5, t[1] - 1, kNone, kNone}, Case{5, t[1], 4, kNone}, Case{0, t[1], 2, kNone},
        Case{9, t[2] - 1, 2, kNone},     Case{5, t[2], 0, kNone}, Case{5, t[3], 0, 2},
    };
    for (const Case& c : cases) {
        // The draft round is read from the player's row on each call, so the running period needs
        // no restart between cases.
        ASSERT_EQ(DbExec("update PLAY set PDRO = ? where PGID = ?"_q, c.draftRound, player), DbResult::Ok);
        const CompensationRounds rounds = RfaCompensationRounds(player, teams[1], c.tender);
        EXPECT_EQ(rounds.first, c.first) << c.draftRound << " " << c.tender;
        EXPECT_EQ(rounds.second, c.second) << c.draftRound << " " << c.tender;
        // A team that keeps its own player owes itself nothing.
        EXPECT_EQ(RfaCompensationRounds(player, own, c.tender).first, kNone);
    }
}

// Runs a re-signing window for 18 expiring players in two rounds of computer decisions with a
// restart between them, and holds each reported decision against the player's row.
TEST_F(MarketTest, AReSigningWindowKeepsOrLetsGoEveryExpiringPlayerAcrossAReopen)
{
    std::vector<PlayerId> expiring;
    for (size_t i = 0; i < 6; ++i) {
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ? and PYRP > 3 order by POVR desc"_q, &player, teams[i]);
        // The limit grows with the team: 3 after the first, 6 after the second, 18 after the
        // sixth. Should one team have fewer than three such players, the next one makes up the
        // number.
        while (expiring.size() < 3 * (i + 1) && rows.Next())
            expiring.push_back(player);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    for (const PlayerId player : expiring)
        ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where PGID = ?"_q, player), DbResult::Ok);
    // The contracts were changed directly in the table, past the payroll upkeep, so the stored
    // payrolls are brought up to date before the window opens.
    for (const TeamId team : teams)
        ASSERT_EQ(TeamPayrollStore(team), DbResult::Ok);

    ASSERT_EQ(ResignPeriodStart(), DbResult::Ok);
    bool running = false;
    ASSERT_EQ(ResignState(running), DbResult::Ok);
    EXPECT_TRUE(running);
    // Holdouts are kept in two places, as inactive rows in PLIA and as a flag in PLAY, and the
    // counts must agree.
    const int32_t holdouts = DbCount("select * from PLIA where PIRE = ?"_q, InactiveReason::Holdout);
    EXPECT_GT(holdouts, 0);
    EXPECT_EQ(DbCount("select * from PLAY where PFHO = 1"_q), holdouts);
    for (const TeamId team : teams)
        EXPECT_LE(DbCount("select * from PLIA where TGID = ?"_q, team), 4);
    EXPECT_GT(FranchiseTagAmount(Position::QB, 0), 0);

    std::vector<std::pair<PlayerId, ContractDecision>> decisions;
    // The callback writes into a local vector by reference, so it must be removed before that
    // vector goes out of scope.
    TagSetNotify([&](ContractDecision decision, PlayerId player) {
        decisions.emplace_back(player, decision);
        return DbResult::Ok;
    });
    // Half the window's work, then a reopening, then the last day's.
    ASSERT_EQ(CpuContractDay(2), DbResult::Ok);
    Reopen();
    ASSERT_EQ(ResignState(running), DbResult::Ok);
    EXPECT_TRUE(running);
    // The tag amounts must be available again after the restart without a new start of the window.
    EXPECT_GT(FranchiseTagAmount(Position::QB, 0), 0);
    // Set again after the restart, with the same vector, so that the decisions of both rounds are
    // gathered together.
    TagSetNotify([&](ContractDecision decision, PlayerId player) {
        decisions.emplace_back(player, decision);
        return DbResult::Ok;
    });
    // The argument 1 takes the rest of the work where 2 took half, so afterwards no expiring
    // player may be without a decision.
    ASSERT_EQ(CpuContractDay(1), DbResult::Ok);
    TagSetNotify(nullptr);

    for (const PlayerId player : expiring) {
        const TeamId team = DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, player);
        const auto decision = std::ranges::find(decisions, player, &std::pair<PlayerId, ContractDecision>::first);
        ASSERT_NE(decision, decisions.end()) << player;
        // A released player must be a free agent; with the other decisions he must have seasons on
        // his contract.
        if (decision->second == ContractDecision::Released)
            EXPECT_EQ(team, kFreeAgentTeam);
        else
            EXPECT_GT(DbValueOr(0, "select PCYL from PLAY where PGID = ?"_q, player), 0);
    }
    // Limited to the league's teams, so flags on free agents do not count.
    EXPECT_EQ(DbCount("select * from PLAY where TGID <= ? and PFHO = 1"_q, kLastLeagueTeam), 0);
    ExpectPayrollsFresh();
    ASSERT_EQ(ResignReset(), DbResult::Ok);
    ASSERT_EQ(ResignState(running), DbResult::Ok);
    EXPECT_FALSE(running);
}

// Tries offers just at and just below the player's ask, then a tag with and without room under the
// cap.
TEST_F(MarketTest, AReSignOfferIsMeasuredAgainstTheAskAndTheCap)
{
    const TeamId team = teams[0];
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? and PCYL > 0 order by POVR desc"_q, &player, team),
              DbResult::Ok);
    ContractTerms ask;
    ASSERT_EQ(ResignAskingTerms(player, team, {0, 3}, SalaryFloor::Ignored, ask), DbResult::Ok);
    OfferStatus status = OfferStatus::Failed;
    // An offer equal to the ask is enough, and it is stored in PLRS.
    ASSERT_EQ(ResignOfferSubmit(player, team, ask, ResignCheck::Offer, status), DbResult::Ok);
    EXPECT_EQ(status, OfferStatus::Acceptable);
    EXPECT_TRUE(DbExists("select * from PLRS where PGID = ? and TGID = ? and PSIS = 1"_q, player, team));

    ContractTerms low = ask;
    --low.total;
    ASSERT_EQ(ResignOfferSubmit(player, team, low, ResignCheck::Offer, status), DbResult::Ok);
    // One unit less is refused. Which of the three reasons is given depends on the player, so each
    // of them is accepted.
    EXPECT_TRUE(status == OfferStatus::TooLow || status == OfferStatus::WantsLonger ||
                status == OfferStatus::WantsShorter);
    // The refusal also removes the acceptable offer stored a moment ago.
    EXPECT_FALSE(DbExists("select * from PLRS where PGID = ?"_q, player));

    // With ResignCheck::Tag the ask is not the measure, so the outcome here turns on the cap.
    ASSERT_EQ(ResignOfferCheck(player, team, {500, 0, 1}, ResignCheck::Tag, status), DbResult::Ok);
    EXPECT_EQ(status, OfferStatus::Tagged);
    int32_t cap = 0;
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    // Puts the stored payroll right at the cap, so that there is no room left. The figure no
    // longer equals the sum of the contracts, which is why this test makes no payroll comparison
    // afterwards.
    ASSERT_EQ(DbExec("update TEAM set TMSA = ? where TGID = ?"_q, cap, team), DbResult::Ok);
    ASSERT_EQ(ResignOfferCheck(player, team, {ask.total * 2, 0, ask.years}, ResignCheck::Tag, status), DbResult::Ok);
    EXPECT_EQ(status, OfferStatus::OverCap);
    ASSERT_EQ(DbExec("update GOPT set OFSC = 0"_q), DbResult::Ok);
    // The same offer as before. Only the cap option has changed, so the new answer comes from that
    // alone.
    ASSERT_EQ(ResignOfferCheck(player, team, {ask.total * 2, 0, ask.years}, ResignCheck::Tag, status), DbResult::Ok);
    EXPECT_EQ(status, OfferStatus::Tagged);
}

// Adds a team run by the user, without a quarterback and so without a legal roster, as the
// starting point for the roster fix.
class UserRosterTest : public MarketTest {
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        user = teams[0];
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = ? and COPS = 0"_q, user), DbResult::Ok);
        // Reset after the row has changed, so that the user's team is looked up from the new
        // setting; the check below confirms it.
        FranUserSkivorReset();
        ASSERT_EQ(FranUserTeamId(), user);
        // No quarterback is left.
        std::vector<PlayerId> quarterbacks;
        PlayerId player = kNoPlayer;
        DbScan rows("select PGID into ? from PLAY where TGID = ? and PPOS = ?"_q, &player, user, Position::QB);
        while (rows.Next())
            quarterbacks.push_back(player);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
        for (const PlayerId each : quarterbacks)
            ASSERT_EQ(PlayerRelease(each, user), DbResult::Ok);
        ASSERT_FALSE(RosterIsLegal(user));
    }
    // The user's record is reset while the base fixture is still up, so that the next test does
    // not start with this one's team.
    void TearDown() override
    {
        FranUserSkivorReset();
        MarketTest::TearDown();
    }

    // Counts in the table on each call, so it can be used before and after a fix.
    int32_t Quarterbacks() { return DbCount("select * from PLAY where TGID = ? and PPOS = ?"_q, user, Position::QB); }

    TeamId user = kNoTeam;
};

// The check reports Ok and leaves the roster short; only the fill signs players, and the payroll
// has to follow those signings.
TEST_F(UserRosterTest, ACheckChangesNothingAndAFixFillsTheRoster)
{
    ASSERT_EQ(UserRosterAutoFix(RosterFix::CheckOnly), DbResult::Ok);
    EXPECT_EQ(Quarterbacks(), 0);
    ASSERT_EQ(UserRosterAutoFix(RosterFix::Fill), DbResult::Ok);
    EXPECT_GE(Quarterbacks(), PosRosterNeed(RosterPosition::QB));
    // The fallback of 1 makes a missing team row fail.
    EXPECT_EQ(DbValueOr(1, "select TFRI from TEAM where TGID = ?"_q, user), 0);
    ExpectPayrollsFresh();
}

TEST_F(UserRosterTest, AUserTeamOverTheCapSignsNobody)
{
    int32_t cap = 0;
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    // One contract that takes the team over the cap; the user's team gets no relief from the computer.
    PlayerId star = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? order by POVR desc"_q, &star, user), DbResult::Ok);
    // One season at the full cap, with no bonus, so the rest of the roster's salaries push the
    // payroll over it.
    PlayerContract contract = ContractFromTerms({cap, 0, 1});
    ASSERT_EQ(PlayerContractStore(star, contract), DbResult::Ok);
    // The new contract has to be in the stored payroll before the fix runs, and the ASSERT below
    // makes sure that the team really is over the cap.
    ASSERT_EQ(TeamPayrollStore(user), DbResult::Ok);
    ASSERT_GT(DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, user), cap);

    // Signing nobody is not an error: the call returns Ok and the roster stays without a
    // quarterback.
    ASSERT_EQ(UserRosterAutoFix(RosterFix::Fill), DbResult::Ok);
    EXPECT_EQ(Quarterbacks(), 0);
    ExpectPayrollsFresh();
}

}  // namespace
}  // namespace franchise
