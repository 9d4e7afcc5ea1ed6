// Trade offers and proposals in their tables, the pick chart, and how the giving side weighs a trade.
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/roster/valued_overall.h"
#include "franchise/season/milestones.h"
#include "franchise/staff/trades/trade_offers.h"
#include "franchise/staff/trades/trade_value.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// The figures worked out in the pick chart test hold for these two counts only: 32 teams over 7
// rounds make 224 picks, numbered 0 to 223. The tests that go through the tables read the number
// of rounds from FNDR in MOPT instead and check that the league really has kTeams teams.
constexpr int32_t kTeams = 32;
constexpr int32_t kRounds = 7;

TEST(TradePickValue, FollowsTheChartWithEightyFiveForEveryLaterPick)
{
    // Adding 85 for each pick up to and including a row's own leaves a multiple of teams x rounds,
    // here 224. Pick 0 gives 39115 + 85 = 39200 = 175 x 224, pick 31 gives 34016 + 32 x 85 = 36736
    // = 164 x 224, and pick 223 gives 10528 + 224 x 85 = 29568 = 132 x 224. Other rows, such as
    // pick 5 with 170.75 x 224, fall between whole steps of the chart.
    constexpr std::array<std::pair<int32_t, int32_t>, 10> kWorked = {{
        {0, 39115},
        {1, 38806},
        {5, 37738},
        {31, 34016},
        {32, 33886},
        {63, 29739},
        {64, 29620},
        {95, 25888},
        {191, 14368},
        {223, 10528},
    }};
    for (const auto& [pick, value] : kWorked)
        EXPECT_EQ(TradePickValue(pick, kTeams, kRounds), value) << "pick " << pick;
    // The ten worked rows leave most picks unchecked, so this walks through all 224 and demands a
    // strict fall. Two neighbouring picks of equal value would fail as well. It starts at 1
    // because each pick is compared with the one before it.
    for (int32_t pick = 1; pick < kTeams * kRounds; ++pick)
        EXPECT_LT(TradePickValue(pick, kTeams, kRounds), TradePickValue(pick - 1, kTeams, kRounds)) << pick;
}

TEST(TradeAcceptance, QualityCountsForMoreThanQuantity)
{
    struct Case {
        std::vector<int32_t> offered;
        std::vector<int32_t> wanted;
        int32_t percent;
    };
    // A plain sum would put the pair of 60s at 120 per cent of the 100, but the expected answer is
    // 60. The two cases with an empty side both expect 0. The one with nothing wanted matters
    // most, since there is no wanted value to divide by.
    const std::vector<Case> cases = {
        {{100}, {100}, 100}, {{60, 60}, {100}, 60},  // the pair is dropped to its better half
        {{50}, {100}, 50},   {{}, {100}, 0},        {{100}, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TradeAcceptanceOfValues(c.offered, c.wanted), c.percent)
            << c.offered.size() << " offered, " << c.wanted.size() << " wanted";
    // However many small items are offered, they never reach a single great one.
    EXPECT_LT(TradeAcceptanceOfValues(std::vector{40, 40, 40}, std::vector{100}), 100);
}

TEST(TradeLists, RemovalKeepsTheOrderAndIgnoresWhatIsNotThere)
{
    TradeOffer offer;
    for (const PlayerId player : {11, 12, 13})
        ASSERT_TRUE(TradeOfferAddPlayer(offer, player, TradeOfferSide::Offering));
    // A full side refuses the fourth player by returning false and stays as it was. The count of 3
    // and the comparison of the whole array further down both depend on that.
    EXPECT_FALSE(TradeOfferAddPlayer(offer, 14, TradeOfferSide::Offering)) << "a side holds three players";
    EXPECT_EQ(offer.offered.playerCount, 3);
    EXPECT_EQ(offer.wanted.playerCount, 0);

    EXPECT_FALSE(TradeOfferRemovePlayer(offer, 99, TradeOfferSide::Offering));
    EXPECT_FALSE(TradeOfferRemovePlayer(offer, 12, TradeOfferSide::Wanted)) << "the other side does not hold him";
    EXPECT_EQ(offer.offered.players, (std::array<PlayerId, 3>{11, 12, 13}));
    // Taking out the middle player moves the last one down and fills the freed slot with
    // kNoPlayer, so 11, 12, 13 becomes 11, 13, kNoPlayer. The used entries therefore stay at the
    // front, where playerCount expects them.
    ASSERT_TRUE(TradeOfferRemovePlayer(offer, 12, TradeOfferSide::Offering));
    EXPECT_EQ(offer.offered.players, (std::array<PlayerId, 3>{11, 13, kNoPlayer}));
    EXPECT_EQ(offer.offered.playerCount, 2);

    // The empty slots hold kNoPick themselves, so a search for that value could find one. Removing
    // it must fail, or the count of a side without picks would drop below zero.
    EXPECT_FALSE(TradeOfferRemovePick(offer, kNoPick, TradeOfferSide::Wanted));
    EXPECT_EQ(offer.wanted.pickCount, 0);

    TradeProposal proposal;
    const std::array wants = {TradeWant{RosterPosition::QB, 70}, TradeWant{RosterPosition::WR, 75},
                              TradeWant{RosterPosition::CB, 80}};
    // The index is read afresh on each pass. Writing at wantCount appends and raises the count, so
    // the three wants land in slots 0, 1 and 2, and index 3 is then refused.
    for (const TradeWant& want : wants)
        ASSERT_TRUE(TradeProposalSetWant(proposal, proposal.wantCount, want));
    EXPECT_FALSE(TradeProposalSetWant(proposal, 3, wants[0])) << "a proposal wants three at most";
    EXPECT_FALSE(TradeProposalRemoveWant(proposal, {RosterPosition::WR, 70})) << "both halves must match";
    ASSERT_TRUE(TradeProposalRemoveWant(proposal, wants[0]));
    EXPECT_EQ(proposal.wants, (std::array{wants[1], wants[2], TradeWant{}}));
    // The array comparison above only says that the freed slot equals a default TradeWant. These
    // two lines fix what that default holds, so a change to the defaults shows up here.
    EXPECT_EQ(proposal.wants[2].position, RosterPosition::None);
    EXPECT_EQ(proposal.wants[2].lowestOverall, 127);
}

// A side is set and cleared on its own; the offered and wanted picks of a proposal are kept apart.
TEST(TradeLists, SidesAndProposalListsAreKeptApart)
{
    TradeOffer offer;
    TradeOfferSetTeam(offer, 4, TradeOfferSide::Offering);
    TradeOfferSetTeam(offer, 9, TradeOfferSide::Wanted);
    ASSERT_TRUE(TradeOfferAddPick(offer, 40, TradeOfferSide::Wanted));
    ASSERT_TRUE(TradeOfferAddPlayer(offer, 7, TradeOfferSide::Offering));
    // Clearing covers the team, the count and the pick slots of the named side. The offering side
    // keeps its team 4 and its one player.
    TradeOfferClearSide(offer, TradeOfferSide::Wanted);
    EXPECT_EQ(offer.wanted.team, kNoTeam);
    EXPECT_EQ(offer.wanted.pickCount, 0);
    EXPECT_EQ(offer.wanted.picks, (std::array<int32_t, 3>{kNoPick, kNoPick, kNoPick}));
    EXPECT_EQ(offer.offered.team, 4);
    EXPECT_EQ(offer.offered.playerCount, 1);
    offer.number = 12;
    // Initialising goes further than clearing a side: the offer's number is reset too, together
    // with both sides.
    TradeOfferInit(offer);
    EXPECT_EQ(offer.number, kNoTradeNumber);
    EXPECT_EQ(offer.offered.team, kNoTeam);
    EXPECT_EQ(offer.offered.playerCount, 0);

    TradeProposal proposal;
    ASSERT_TRUE(TradeProposalAddPick(proposal, 33));
    // Pick 33 now stands in both lists of the proposal. Removing it with the side Wanted must find
    // the wanted entry only, and the offered count of 1 below shows that the other list was not
    // touched.
    ASSERT_TRUE(TradeProposalSetWantedPick(proposal, 0, 33));
    ASSERT_TRUE(TradeProposalAddPlayer(proposal, 5));
    ASSERT_TRUE(TradeProposalRemovePick(proposal, 33, TradeOfferSide::Wanted));
    EXPECT_EQ(proposal.wantedPickCount, 0);
    EXPECT_EQ(proposal.offered.pickCount, 1);
    ASSERT_TRUE(TradeProposalRemovePlayer(proposal, 5));
    EXPECT_EQ(proposal.offered.playerCount, 0);
    TradeProposalInit(proposal);
    EXPECT_EQ(proposal.offered.pickCount, 0);
}

TEST(TradeNumbers, AFreeNumberIsTheStartOfTheLastGap)
{
    struct Case {
        std::vector<int32_t> used;
        int32_t free;
    };
    // In {0, 2, 3, 5} both 1 and 4 are free, and the later gap wins over the first gap and over
    // the 6 past the end. Without a gap the answer is the number after the last, so {0, 1, 2}
    // gives 3. In {3, 4} the gap runs from 0 to 2 and its start, 0, is taken. The lists here are
    // all in ascending order.
    const std::vector<Case> cases = {{{0, 2, 3, 5}, 4}, {{0, 1, 2}, 3}, {{}, 0}, {{3, 4}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TradeFreeNumberAmong(c.used), c.free) << c.used.size() << " numbers";
}

// Fixture for the tests that work on the franchise's tables. It loads the league structure after
// the base fixture is set up and frees it before the base is torn down. A derived fixture has to
// keep the same nesting, with its own steps inside these.
class TradeTablesTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
    }
    void TearDown() override
    {
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    /// An offer from team 1 to team 2 of the given players.
    TradeOffer Offer(int32_t number, int32_t status, std::initializer_list<PlayerId> offered,
                     std::initializer_list<PlayerId> wanted)
    {
        TradeOffer offer;
        offer.number = number;
        offer.status = status;
        offer.week = 3;
        offer.offered.team = 1;
        offer.wanted.team = 2;
        // EXPECT is used here because the ASSERT macros return without a value and so do not
        // compile in a function that returns an offer. A refused player therefore fails the test
        // but does not stop it.
        for (const PlayerId player : offered)
            EXPECT_TRUE(TradeOfferAddPlayer(offer, player, TradeOfferSide::Offering));
        for (const PlayerId player : wanted)
            EXPECT_TRUE(TradeOfferAddPlayer(offer, player, TradeOfferSide::Wanted));
        return offer;
    }

    // The fallback of -1 is none of the statuses that the tests expect, so an offer missing from
    // the table cannot pass for one with the right status.
    int32_t StatusOf(int32_t number) { return DbValueOr(-1, "select TSTA from TRST where TDNM = ?"_q, number); }
};

TEST_F(TradeTablesTest, OffersRoundTripAndTakeFreeNumbers)
{
    TradeOffer offer = Offer(0, 0, {101, 102}, {201});
    ASSERT_TRUE(TradeOfferAddPick(offer, 40, TradeOfferSide::Wanted));
    // One offer is written under four numbers, which leaves gaps at 1 and at 4. As with
    // TradeFreeNumberAmong, the start of the last gap is the number handed out.
    for (const int32_t number : {0, 2, 3, 5}) {
        offer.number = number;
        ASSERT_EQ(TradeOfferWrite(offer), DbResult::Ok);
    }
    // Asking for a free number only fills in fresh.number; it stores nothing. That is why reading
    // offer 4 at the end of the test still has to fail.
    TradeOffer fresh;
    ASSERT_EQ(TradeOfferFreeNumber(fresh), DbResult::Ok);
    EXPECT_EQ(fresh.number, 4);

    TradeOffer read;
    ASSERT_EQ(TradeOfferRead(3, read), DbResult::Ok);
    EXPECT_EQ(read.number, 3);
    EXPECT_EQ(read.week, 3);
    EXPECT_EQ(read.offered.team, 1);
    // The whole arrays are compared, so the unused slots must also come back as they were written
    // and not just the entries within the count.
    EXPECT_EQ(read.offered.players, offer.offered.players);
    EXPECT_EQ(read.offered.playerCount, 2);
    EXPECT_EQ(read.wanted.team, 2);
    EXPECT_EQ(read.wanted.picks, offer.wanted.picks);
    EXPECT_EQ(read.wanted.pickCount, 1);
    EXPECT_EQ(read.proposal, kNoTradeNumber) << "the proposal is not read";
    EXPECT_NE(TradeOfferRead(4, read), DbResult::Ok);
}

TEST_F(TradeTablesTest, AWithdrawnPlayerMarksOnlyOpenOffersAndEndsHisProposals)
{
    constexpr PlayerId kGone = 301;
    ASSERT_EQ(TradeOfferWrite(Offer(0, 1, {101}, {200, kGone})), DbResult::Ok);
    ASSERT_EQ(TradeOfferWrite(Offer(1, 0, {101, 102, kGone}, {200})), DbResult::Ok);
    ASSERT_EQ(TradeOfferWrite(Offer(2, 15, {kGone}, {200})), DbResult::Ok);
    ASSERT_EQ(TradeOfferWrite(Offer(3, 2, {101}, {200})), DbResult::Ok);
    // TOPC holds how many players the proposal offers and TO1T the first of them. The two
    // proposals differ only in that player, so the second shows that the deletion picks out the
    // withdrawn one.
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 0, TROD = 1, TOPC = 1, TO1T = ?"_q, kGone), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 1, TROD = 1, TOPC = 1, TO1T = 101"_q), DbResult::Ok);

    ASSERT_EQ(TradePlayerWithdrawn(kGone), DbResult::Ok);
    // The new status tells which item is gone, counted from the first of its list. The offered
    // players take consecutive codes, with 15 for the first, so the third gets 15 + 2 = 17. The
    // second wanted player gets 28. Offers 0 and 1 start with statuses 1 and 0, and both are
    // overwritten; offer 3 does not name the player and keeps its 2.
    EXPECT_EQ(StatusOf(0), 28) << "the second wanted player";
    EXPECT_EQ(StatusOf(1), 17) << "the third offered player";
    EXPECT_EQ(StatusOf(2), 15) << "an offer already spoilt stays as it was";
    EXPECT_EQ(StatusOf(3), 2);
    EXPECT_FALSE(DbExists("select * from TRPR where TPID = 0"_q));
    EXPECT_TRUE(DbExists("select * from TRPR where TPID = 1"_q));
}

TEST_F(TradeTablesTest, ThePurgeDeletesProposalsWhoseTeamNoLongerHoldsWhatItOffers)
{
    constexpr int32_t kKeptPick = 200;
    constexpr int32_t kTradedPick = 201;
    ASSERT_EQ(DbExec("delete from DRPK"_q), DbResult::Ok);
    // Both picks have DPOD = 1 and differ only in DPID, which is 1 for the kept pick and 5 for the
    // traded one. The proposals come from team 1, so it is DPID that decides whether a proposal
    // still stands.
    ASSERT_EQ(DbExec("insert into DRPK set DPNM = ?, DPID = 1, DPOD = 1"_q, kKeptPick), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into DRPK set DPNM = ?, DPID = 5, DPOD = 1"_q, kTradedPick), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 0, TROD = 1, TOCN = 1, TO1D = ?"_q, kKeptPick), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 1, TROD = 1, TOCN = 1, TO1D = ?"_q, kTradedPick), DbResult::Ok);
    // The offer carries no items at all. Its only tie to proposal 1 is the proposal field, so its
    // removal in the purge can come only from that link.
    TradeOffer answer = Offer(7, 0, {}, {});
    answer.proposal = 1;
    ASSERT_EQ(TradeOfferWrite(answer), DbResult::Ok);

    TradeProposal proposal;
    ASSERT_EQ(TradeProposalRead(1, proposal), DbResult::Ok);
    EXPECT_EQ(proposal.offered.picks[0], kTradedPick);
    // The flag starts as the opposite of the expected answer, so a call that left it unwritten
    // would fail the check.
    bool valid = true;
    ASSERT_EQ(TradeProposalStillValid(proposal, valid), DbResult::Ok);
    EXPECT_FALSE(valid);

    ASSERT_EQ(TradeProposalsPurge(), DbResult::Ok);
    EXPECT_TRUE(DbExists("select * from TRPR where TPID = 0"_q));
    EXPECT_FALSE(DbExists("select * from TRPR where TPID = 1"_q));
    EXPECT_FALSE(DbExists("select * from TRST where TDNM = 7"_q)) << "with the offer that answered it";
    // Proposal 0 survives the purge and proposal 1 does not, so the number just freed is the next
    // to be given out.
    int32_t id = kNoTradeNumber;
    ASSERT_EQ(TradeProposalFreeId(id), DbResult::Ok);
    EXPECT_EQ(id, 1);
}

TEST_F(TradeTablesTest, PicksForEqualPicksAreWorthAllAndTheResultIsKeptInItsBounds)
{
    TradeOffer offer = Offer(0, 0, {}, {});
    ASSERT_TRUE(TradeOfferAddPick(offer, 10, TradeOfferSide::Offering));
    ASSERT_TRUE(TradeOfferAddPick(offer, 10, TradeOfferSide::Wanted));
    int32_t percent = -1;
    ASSERT_EQ(TradeAcceptance(offer, 0, 0, 1000, percent), DbResult::Ok);
    EXPECT_EQ(percent, 100);
    // The adjustment of 10 would lift the even trade from 100 to 110, and the upper bound passed
    // as the fourth argument cuts it to 105.
    ASSERT_EQ(TradeAcceptance(offer, 10, 0, 105, percent), DbResult::Ok);
    EXPECT_EQ(percent, 105);

    // An early pick for a late one is more than fair to the side that gives the late one; a late for an early, less.
    TradeOffer earlyForLate = Offer(0, 0, {}, {});
    ASSERT_TRUE(TradeOfferAddPick(earlyForLate, 0, TradeOfferSide::Offering));
    ASSERT_TRUE(TradeOfferAddPick(earlyForLate, 100, TradeOfferSide::Wanted));
    ASSERT_EQ(TradeAcceptance(earlyForLate, 0, 0, 1000, percent), DbResult::Ok);
    EXPECT_GT(percent, 100);
    // Swapping the sides exchanges the teams along with the picks. The late pick now pays for the
    // early one, which is below 100 per cent, and the adjustment of -30 takes the result below 70.
    std::swap(earlyForLate.offered, earlyForLate.wanted);
    ASSERT_EQ(TradeAcceptance(earlyForLate, -30, 0, 1000, percent), DbResult::Ok);
    EXPECT_LT(percent, 70);

    // With nothing wanted the result is 0 and not 50, so the adjustment is not applied to a trade
    // that has no wanted value to measure against.
    TradeOffer nothingWanted = Offer(0, 0, {}, {});
    ASSERT_TRUE(TradeOfferAddPick(nothingWanted, 10, TradeOfferSide::Offering));
    ASSERT_EQ(TradeAcceptance(nothingWanted, 50, 0, 100, percent), DbResult::Ok);
    EXPECT_EQ(percent, 0);
}

TEST_F(TradeTablesTest, PercentValuesArePartsOfTheHighestValueAnItemCanHaveInTheLeaguesDraft)
{
    TradeOffer offer = Offer(0, 0, {}, {});
    ASSERT_TRUE(TradeOfferAddPick(offer, 0, TradeOfferSide::Offering));
    ASSERT_TRUE(TradeOfferAddPick(offer, 223, TradeOfferSide::Wanted));
    TradeValues raw;
    TradeValues percent;
    ASSERT_EQ(TradeSideValues(offer, TradeValueScale::Raw, raw), DbResult::Ok);
    ASSERT_EQ(TradeSideValues(offer, TradeValueScale::Percent, percent), DbResult::Ok);
    // The expected values use the stored number of rounds, because both the chart and the divisor
    // scale with it.
    int32_t rounds = 0;
    ASSERT_EQ(DbExec("select FNDR into ? from MOPT"_q, &rounds), DbResult::Ok);
    // The teams are the league's, fewer than the table of teams holds rows.
    ASSERT_EQ(LeagueTeamCount(), kTeams);
    // The check below only tells the two counts apart if they differ. Were the table of teams as
    // large as the league, a divisor built from the wrong one would give the same percentages.
    ASSERT_GT(FranTeamCount(), kTeams);
    EXPECT_EQ(raw.offered.picks, std::vector{TradePickValue(0, kTeams, rounds)});
    EXPECT_EQ(raw.wanted.picks, std::vector{TradePickValue(223, kTeams, rounds)});
    // The divisor is 198 x teams x rounds, which the first pick (175 x teams x rounds - 85) never reaches.
    const auto divisor = static_cast<uint32_t>(198 * kTeams * rounds);
    // The sizes are asserted so that the test stops here instead of indexing an empty list below.
    ASSERT_EQ(percent.offered.picks.size(), 1u);
    ASSERT_EQ(percent.wanted.picks.size(), 1u);
    EXPECT_EQ(percent.offered.picks[0],
              static_cast<int32_t>(static_cast<uint32_t>(raw.offered.picks[0]) * 100 / divisor));
    EXPECT_EQ(percent.wanted.picks[0],
              static_cast<int32_t>(static_cast<uint32_t>(raw.wanted.picks[0]) * 100 / divisor));
    EXPECT_LT(percent.offered.picks[0], 100);
    EXPECT_GT(percent.offered.picks[0], percent.wanted.picks[0]);
}

TEST_F(TradeTablesTest, TheLateSeasonClosesTradingOnlyWithTheDeadlineOn)
{
    struct Case {
        int32_t deadline;
        WeekType type;
        int32_t week;
        bool closed;
    };
    // In the regular season week 5 is still open and week 6 is closed. The divisional and all-star
    // rows are closed at weeks 1 and 0, so there the type of week decides and not its number. The
    // last row has the deadline switched off and stays open even in week 12.
    constexpr std::array kCases = {
        Case{1, WeekType::Regular, 5, false},   Case{1, WeekType::Regular, 6, true},
        Case{1, WeekType::Divisional, 1, true}, Case{1, WeekType::AllStar, 0, true},
        Case{1, WeekType::Preseason, 3, false}, Case{0, WeekType::Regular, 12, false},
    };
    ASSERT_EQ(DbExec("update MOIN set MISB = 1"_q), DbResult::Ok);
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("update GOPT set OFTD = ?"_q, c.deadline), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEWT = ?, SEWN = ?"_q, c.type, c.week), DbResult::Ok);
        // Starting from the opposite of the expected answer makes sure that each result was
        // written by the call and not carried over from the row before.
        bool closed = !c.closed;
        ASSERT_EQ(TradeLateSeasonClosed(closed), DbResult::Ok);
        EXPECT_EQ(closed, c.closed) << "week type " << static_cast<int32_t>(c.type) << ", week " << c.week;
    }
    ASSERT_EQ(DbExec("update MOIN set MISB = 0"_q), DbResult::Ok);

    // The window holds both of its milestones.
    const Slot opens = CalEventSlot(Milestone::TradingOpens);
    const Slot deadline = CalEventSlot(Milestone::TradeDeadline);
    // The slot before the opening is tested below, so the opening has to leave at least slot 1 in
    // front of it. The window is inclusive at both ends: trading is open in the opening slot
    // itself and in the deadline's own slot, and closed one slot outside either.
    ASSERT_GT(opens, 1);
    ASSERT_GT(deadline, opens);
    EXPECT_TRUE(TradeWindowNotOpen(static_cast<Slot>(opens - 1)));
    EXPECT_FALSE(TradeWindowNotOpen(opens));
    EXPECT_FALSE(TradeDeadlinePassed(deadline));
    EXPECT_TRUE(TradeDeadlinePassed(static_cast<Slot>(deadline + 1)));

    bool closed = true;
    ASSERT_EQ(TradeLateSeasonClosed(closed), DbResult::Ok);
    EXPECT_FALSE(closed) << "outside a season";
}

TEST_F(TradeTablesTest, OnePlayerForAnotherIsWeighedByOverallAndImportanceAndLeavesNoTableBehind)
{
    struct Traded {
        PlayerId player = kNoPlayer;
        int32_t overall = 0;
        int32_t position = 0;
        int32_t importance = 0;
    };
    // The query has no order, so it takes whichever player of the team comes first. The test does
    // not depend on who that is, because the figures it needs are read in the same row.
    const auto first = [](TeamId team, Traded& traded) {
        return DbExec("select PGID into ?, POVR into ?, PPOS into ?, PIMP into ? from PLAY where TGID = ?"_q,
                      &traded.player, &traded.overall, &traded.position, &traded.importance, team);
    };
    Traded given;
    Traded taken;
    ASSERT_EQ(first(1, given), DbResult::Ok);
    ASSERT_EQ(first(2, taken), DbResult::Ok);
    // A player's worth here is his overall, scaled for his position, plus his importance. No
    // club's own view of him enters into it.
    const auto value = [](const Traded& traded) {
        return PosImportanceScale(PosRef(PosScheme::Player, traded.position), traded.overall) + traded.importance;
    };
    int32_t rounds = 0;
    ASSERT_EQ(DbExec("select FNDR into ? from MOPT"_q, &rounds), DbResult::Ok);
    const int32_t scale = LeagueTeamCount() * rounds;
    // The expected percentage divides by this value.
    ASSERT_GT(value(taken), 0);

    // Without the depth charts' part each side is worth what its players are.
    ASSERT_EQ(DbExec("update MOPT set OFFT = 1"_q), DbResult::Ok);
    // The tables are counted before and after the evaluation, so a temporary table that it failed
    // to drop would make the second list longer.
    std::vector<FourCc> before;
    ASSERT_EQ(DbListTables(kDefaultDb, before), DbResult::Ok);
    TradeOffer offer = Offer(0, 0, {given.player}, {taken.player});
    int32_t percent = 0;
    ASSERT_EQ(TradeAcceptance(offer, 0, 0, 1000, percent), DbResult::Ok);
    // The common factor of teams x rounds cancels out, so the result rests on the two values
    // alone: 70 against 80 would give 7000 / 80 = 87, cut down from 87.5.
    EXPECT_EQ(percent, value(given) * scale * 100 / (value(taken) * scale));
    std::vector<FourCc> after;
    ASSERT_EQ(DbListTables(kDefaultDb, after), DbResult::Ok);
    EXPECT_EQ(after.size(), before.size()) << "the working copy is dropped";
}

/// The receiving club judges a trade by its depth chart, as the franchise's start equips it to.
class TradeDepthTest : public TradeTablesTest {
protected:
    // The base fixture comes first, since the steps here need its database. TearDown undoes them
    // in the reverse order before it hands over to the base. OFFT = 0 switches on the part that
    // the depth charts play, and CFUC = 0 leaves team 2 to the computer; the tests below rely on
    // both.
    void SetUp() override
    {
        TradeTablesTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        ASSERT_EQ(YearsFitLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set OFFT = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0 where TGID = 2"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("select FNDR into ? from MOPT"_q, &rounds), DbResult::Ok);
    }
    void TearDown() override
    {
        YearsFitFree();
        DepthTablesClose();
        PosSchemesReset();
        TradeTablesTest::TearDown();
    }

    // The columns of PLAY that go into a valuation, kept so that the tests can work out the
    // expected percentage on their own.
    struct Player {
        PlayerId id = kNoPlayer;
        Position position{};
        int32_t yearsPro = 0;
        int32_t overall = 0;
        int32_t importance = 0;
    };

    /// The team's weakest player outside the kickers, who starts nowhere.
    static Player Weakest(TeamId team)
    {
        // The rows come in ascending order of POVR and only the first is read, which is the lowest
        // overall. The condition on PPOS leaves out K and every position numbered after it.
        Player p;
        EXPECT_EQ(
            DbExec("select PGID into ?, PPOS into ?, PYRP into ?, POVR into ?, PIMP into ? from PLAY where TGID = "
                   "? and PPOS < ? order by POVR"_q,
                   &p.id, &p.position, &p.yearsPro, &p.overall, &p.importance, team, Position::K),
            DbResult::Ok);
        return p;
    }

    /// On the scale of the evaluation, before the count of picks: the player as team 2 values him.
    static int32_t ValueToReceiver(const Player& p, int32_t importance)
    {
        // This variable goes in as the player's plain overall and comes back as team 2 sees him.
        // The importance is a separate parameter because the tests pass in a lowered or raised
        // figure in place of the player's own.
        int32_t viewed = p.overall;
        EXPECT_EQ(TeamValuedOverallFor(2, TeamOutlook::OwnStrength, p.position, p.yearsPro, viewed), DbResult::Ok);
        return PosImportanceScale(PosRef(PosScheme::Player, static_cast<int32_t>(p.position)), viewed) + importance;
    }

    int32_t rounds = 0;
};

// The trade screen follows the team evaluations and voids what can no longer be traded while it is up; once it
// closes, the computer's proposals and the offers that answered proposals are gone, and the evaluations are followed
// only as they were before.
TEST_F(TradeDepthTest, TheTradeScreenTidiesUpWhatItsTalksLeft)
{
    // The player belongs to team 3 while proposal 2 is made by team 1, so that proposal is void
    // from the start and preparing the screen has to remove it. Proposals 0 and 1 offer nothing
    // and differ in TCPU, which decides which of them outlives the tidying.
    PlayerId away = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = 3"_q, &away), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 0, TROD = 1, TCPU = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 1, TROD = 1, TCPU = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into TRPR set TPID = 2, TROD = 1, TCPU = 0, TOPC = 1, TO1T = ?"_q, away), DbResult::Ok);
    // Offer 4 answers proposal 1 and offer 5 answers none. Tidying removes offer 4 although
    // proposal 1 itself stays.
    TradeOffer answer = Offer(4, 0, {}, {});
    answer.proposal = 1;
    ASSERT_EQ(TradeOfferWrite(answer), DbResult::Ok);
    ASSERT_EQ(TradeOfferWrite(Offer(5, 0, {}, {})), DbResult::Ok);
    TeamEvalTrackingClose();  // the evaluations are not followed to begin with
    ASSERT_FALSE(TmevBuilt());

    ASSERT_EQ(TradeScreenPrepare(), DbResult::Ok);
    EXPECT_TRUE(TmevBuilt());
    EXPECT_FALSE(DbExists("select * from TRPR where TPID = 2"_q)) << "team 1 does not hold the player it offers";

    ASSERT_EQ(TradeScreenTidy(), DbResult::Ok);
    EXPECT_FALSE(TmevBuilt());
    EXPECT_FALSE(DbExists("select * from TRPR where TPID = 0"_q));
    EXPECT_TRUE(DbExists("select * from TRPR where TPID = 1"_q));
    EXPECT_FALSE(DbExists("select * from TRST where TDNM = 4"_q));
    EXPECT_TRUE(DbExists("select * from TRST where TDNM = 5"_q));

    // Evaluations followed before the screen are still followed after it.
    ASSERT_EQ(TmevBuildAll(TmevBasis::Overall), DbResult::Ok);
    ASSERT_EQ(TradeScreenPrepare(), DbResult::Ok);
    ASSERT_EQ(TradeScreenTidy(), DbResult::Ok);
    EXPECT_TRUE(TmevBuilt());
    EXPECT_EQ(TmevClear(), DbResult::Ok);
}

TEST_F(TradeDepthTest, AnOfferedPlayerWhoWouldNotStartIsWorthLessToTheReceivingClub)
{
    const Player given = Weakest(1);
    const Player taken = Weakest(2);
    const int32_t scale = LeagueTeamCount() * rounds;
    TradeOffer offer = Offer(0, 0, {given.id}, {taken.id});
    int32_t percent = 0;
    ASSERT_EQ(TradeAcceptance(offer, 0, 0, 1000, percent), DbResult::Ok);
    // Both are valued through team 2's eyes; the backup offered keeps 70 per cent of his importance.
    EXPECT_EQ(percent, ValueToReceiver(given, given.importance * 70 / 100) * scale * 100 /
                           (ValueToReceiver(taken, taken.importance) * scale));

    // When the receiving club is the user's, nothing of its depth chart is judged.
    ASSERT_EQ(DbExec("update SKVR set CFUC = 1 where TGID = 2 and COPS = 0"_q), DbResult::Ok);
    ASSERT_EQ(TradeAcceptance(offer, 0, 0, 1000, percent), DbResult::Ok);
    // This is the valuation without a club's view: the overall as stored in PLAY and the full
    // importance. It applies to both players once team 2 is the user's.
    const auto plain = [](const Player& p) {
        return PosImportanceScale(PosRef(PosScheme::Player, static_cast<int32_t>(p.position)), p.overall) +
               p.importance;
    };
    EXPECT_EQ(percent, plain(given) * scale * 100 / (plain(taken) * scale));
    EXPECT_EQ(DbValueOr(-1, "select PIMP from PLAY where PGID = ?"_q, given.id), given.importance)
        << "the judgement is made on a copy";
}

TEST_F(TradeDepthTest, AWantedStarterWhomTheClubWouldMissIsWorthMoreAndTheOfferIsSortedByValue)
{
    // Team 2's starting quarterback is wanted; its backups are far weaker, so it would miss him.
    PlayerId starter = kNoPlayer;
    // The starter is read from the depth chart before any overall is changed. The two updates then
    // put 95 against 40, a gap wide enough that the club would miss him.
    ASSERT_EQ(DbExec("select PGID into ? from DCHT where TGID = 2 and PPOS = 0 and ddep = 0"_q, &starter),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set POVR = 40 where TGID = 2 and PPOS = 0 and PGID != ?"_q, starter), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set POVR = 95 where PGID = ?"_q, starter), DbResult::Ok);
    Player wanted;
    // The row is read after the updates, so wanted.overall is the new 95 and not the figure the
    // player had before.
    ASSERT_EQ(
        DbExec("select PGID into ?, PPOS into ?, PYRP into ?, POVR into ?, PIMP into ? from PLAY where PGID = ?"_q,
               &wanted.id, &wanted.position, &wanted.yearsPro, &wanted.overall, &wanted.importance, starter),
        DbResult::Ok);
    const Player weak = Weakest(1);
    Player strong;
    ASSERT_EQ(DbExec("select PGID into ?, PPOS into ?, PYRP into ?, POVR into ?, PIMP into ? from PLAY where TGID = 1 "
                     "and PPOS < ? order by POVR desc"_q,
                     &strong.id, &strong.position, &strong.yearsPro, &strong.overall, &strong.importance, Position::K),
              DbResult::Ok);
    const int32_t scale = LeagueTeamCount() * rounds;
    // The raise to 115 per cent is rounded to the nearest whole number and capped at 126. An
    // importance of 40 becomes 4650 / 100 = 46, while 110 would come to 127 and is held at 126.
    const int32_t raised = std::min((wanted.importance * 115 + 50) / 100, 126);
    TradeOffer single = Offer(0, 0, {weak.id}, {wanted.id});
    int32_t percent = 0;
    ASSERT_EQ(TradeAcceptance(single, 0, 0, 1000, percent), DbResult::Ok);
    EXPECT_EQ(percent, ValueToReceiver(weak, weak.importance * 70 / 100) * scale * 100 /
                           (ValueToReceiver(wanted, raised) * scale));

    // The weaker player is put first on purpose. TradeAcceptance sorts the lists of the offer it
    // is given, so a caller finds its own offer reordered afterwards and must not rely on the
    // positions it filled in.
    TradeOffer pair = Offer(0, 0, {weak.id, strong.id}, {wanted.id});
    ASSERT_EQ(TradeAcceptance(pair, 0, 0, 1000, percent), DbResult::Ok);
    EXPECT_EQ(pair.offered.players[0], strong.id) << "the more valued player comes first";
    EXPECT_EQ(pair.offered.players[1], weak.id);
}

}  // namespace
