// The computer teams' trades with the user and their answers to a proposal, on the starter league.
#include "franchise/data/rows/trade_offers.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/staff/trades/cpu_trades.h"
#include "franchise/staff/trades/trade_check.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// TestClock hands this value to the calendar. SetUp does not reset it, so a test whose outcome
// depends on the time sets it first, as the trading window test does.
Slot clockNow = 0;
Slot TestClock()
{
    return clockNow;
}

// The fixture levels the starter league so that a trade is decided by what a test changes
// afterwards. Each test builds its case on top of these settings with plain database updates, then
// calls the trade code and reads the tables back.
class CpuTradesTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOIN set MISB = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set OFFT = 1, MOEC = 1"_q), DbResult::Ok);
        // OFSC 0 switches the salary cap off, so no trade fails for money. The test of refused
        // answers turns it on for its first half and off again for its second.
        ASSERT_EQ(DbExec("update GOPT set OFSC = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from RFPL"_q), DbResult::Ok);
        // With PCYL 1 no league player counts as expiring, which keeps the rosters open to trades.
        // The test of swap candidates sets the column back to 0 to get the opposite.
        ASSERT_EQ(DbExec("update PLAY set PCYL = 1, PCON = 2 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
        CalSetClockSource(TestClock);
    }

    void TearDown() override
    {
        // The calendar holds a pointer to TestClock, so it is taken out here; otherwise a later
        // test of another fixture would go on reading clockNow.
        CalSetClockSource(nullptr);
        PosSchemesReset();
        FranchiseTest::TearDown();
    }

    /// The first two league teams that field players.
    static std::pair<TeamId, TeamId> TwoTeams()
    {
        std::vector<TeamId> fielding;
        TeamId team = kNoTeam;
        DbScan teams("select TGID into ? from TEAM where TGID <= ? order by TGID"_q, &team, kLastLeagueTeam);
        // Teams without a single player are passed over: if the lowest id has no players and the
        // next two have, the pair is those two. The loop ends once two are found, so the result
        // follows id order and is the same on each call while the rosters stand.
        while (teams.Next() && fielding.size() < 2) {
            if (DbExists("select * from PLAY where TGID = ?"_q, team))
                fielding.push_back(team);
        }
        // A function that returns a value cannot use ASSERT_EQ, which leaves by a plain return.
        // The check therefore only records the failure, and the next line gives a pair of kNoTeam
        // instead of indexing past the end of a short list.
        EXPECT_EQ(fielding.size(), 2U);
        return fielding.size() == 2 ? std::pair{fielding[0], fielding[1]} : std::pair{kNoTeam, kNoTeam};
    }

    // A snapshot of where each player in PLAY is, free agents included. Comparing one taken before
    // a call with one taken after it shows both that nobody moved and how many did.
    static std::map<PlayerId, TeamId> Teams()
    {
        std::map<PlayerId, TeamId> teams;
        PlayerId player = kNoPlayer;
        TeamId team = kNoTeam;
        DbScan rows("select PGID into ?, TGID into ? from PLAY"_q, &player, &team);
        while (rows.Next())
            teams[player] = team;
        return teams;
    }

    /// A proposal of the team: its first field player for the best safety of another team.
    static TradeProposal SafetyWanted(TeamId team, PlayerId& given)
    {
        TradeProposal proposal;
        proposal.id = 1;
        proposal.offered.team = team;
        int32_t position = 0;
        given = kNoPlayer;
        DbScan rows("select PGID into ?, PPOS into ? from PLAY where TGID = ? order by PGID"_q, &given, &position,
                    team);
        // The body is empty because Next itself writes the row into given and position. The loop
        // stops at the first player who neither kicks nor punts, and given then holds his id.
        while (rows.Next() && IsKickerOrPunter(static_cast<Position>(position))) {
        }
        EXPECT_TRUE(TradeProposalAddPlayer(proposal, given));
        // Passing wantCount as the index puts the want in the next free place. The 0 sets no lower
        // limit on the rating, so any strong safety can satisfy the proposal.
        EXPECT_TRUE(TradeProposalSetWant(proposal, proposal.wantCount, {RosterPosition::SS, 0}));
        return proposal;
    }
};

TEST_F(CpuTradesTest, OutsideTheTradingWindowEveryPendingOfferGoes)
{
    // One slot before the opening is the last moment at which the window is still shut, so an
    // error of one slot at that edge would show.
    clockNow = static_cast<Slot>(CalEventSlot(Milestone::TradingOpens) - 1);
    ASSERT_EQ(FranTradeOfferAdd({3, 100, 200}, 1), DbResult::Ok);
    // Starting from true means that the false expected below must have been written by the call.
    bool found = true;
    TradeOffer offer;
    ASSERT_EQ(CpuTradeOfferToUser(100, 10, RememberOffer::Yes, found, offer), DbResult::Ok);
    EXPECT_FALSE(found);
    // The count covers two things: the offer stored above has been deleted, and no new one was
    // stored although the call asked for it to be remembered.
    EXPECT_EQ(DbCount("select * from TRDS"_q), 0);
}

TEST_F(CpuTradesTest, AFoundSwapIsOneThatTheComputersCheckAllows)
{
    const auto [user, computer] = TwoTeams();
    bool found = false;
    TradeOffer offer;
    ASSERT_EQ(CpuTradeSwapSearch(user, computer, 1, found, offer), DbResult::Ok);
    // Whether two starter rosters hold a fitting pair is a matter of the data, so finding none
    // skips the test instead of failing it. The checks below need the single player on each side.
    if (!found)
        GTEST_SKIP() << "no swap between these rosters";
    EXPECT_EQ(offer.offered.team, computer);
    EXPECT_EQ(offer.wanted.team, user);
    ASSERT_EQ(offer.offered.playerCount, 1);
    ASSERT_EQ(offer.wanted.playerCount, 1);
    // The offer found runs from the computer to the user. Here it is turned round, as if the user
    // had proposed it: the player the computer wanted is now offered, and the one it offered is
    // now wanted.
    TradeOffer asked;
    asked.offered.team = user;
    asked.wanted.team = computer;
    ASSERT_TRUE(TradeOfferAddPlayer(asked, offer.wanted.players[0], TradeOfferSide::Offering));
    ASSERT_TRUE(TradeOfferAddPlayer(asked, offer.offered.players[0], TradeOfferSide::Wanted));
    // The code starts as Failed, so Allowed can only come from the check itself.
    TradeCheckCode code = TradeCheckCode::Failed;
    ASSERT_EQ(TradeCheck(asked, code), DbResult::Ok);
    EXPECT_EQ(code, TradeCheckCode::Allowed);
}

// Only players under contract for another season who neither kick nor punt are offered in a swap: with only the
// specialists signed on both sides there is nobody to offer.
TEST_F(CpuTradesTest, KickersPuntersAndExpiringPlayersAreNoSwapCandidates)
{
    const auto [user, computer] = TwoTeams();
    // After this update each player fails one of the two conditions: kickers and punters keep the
    // PCYL 1 of SetUp but play the wrong position, and everybody else has PCYL 0. Both teams are
    // changed, so neither side has a candidate.
    for (const TeamId team : {user, computer})
        ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where TGID = ? and PPOS != ? and PPOS != ?"_q, team, Position::K,
                         Position::P),
                  DbResult::Ok);
    bool found = true;
    TradeOffer offer;
    ASSERT_EQ(CpuTradeSwapSearch(user, computer, 1, found, offer), DbResult::Ok);
    EXPECT_FALSE(found);
}

TEST_F(CpuTradesTest, RefusedAnswersToAProposalChangeNothing)
{
    const TeamId proposer = TwoTeams().first;
    PlayerId given = kNoPlayer;
    const TradeProposal proposal = SafetyWanted(proposer, given);
    ASSERT_NE(given, kNoPlayer);
    // Every other team is at the cap, and the offered player would take it over.
    int32_t cap = 0;
    ASSERT_EQ(SalaryCapUnits(cap), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OFSC = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMSA = ?"_q, cap), DbResult::Ok);
    // With all other salaries at zero, the safety whom a team would send away frees no room. The
    // 500 given to the offered player next is then pure gain in salary for whoever takes him, and
    // a team standing exactly at the cap goes over it.
    ASSERT_EQ(DbExec("update PLAY set PSA0 = 0, PSB0 = 0, PSA1 = 0, PSB1 = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PSA1 = 500 where PGID = ?"_q, given), DbResult::Ok);
    const auto before = Teams();
    // A refusal is a normal outcome and still returns Ok, so the proof that nobody accepted is the
    // unchanged snapshot, not the result code.
    ASSERT_EQ(CpuTradeProposalAnswers(proposal), DbResult::Ok);
    EXPECT_EQ(Teams(), before);

    // Without the cap the first team that has a safety takes the deal.
    ASSERT_EQ(DbExec("update GOPT set OFSC = 0"_q), DbResult::Ok);
    ASSERT_EQ(CpuTradeProposalAnswers(proposal), DbResult::Ok);
    const auto after = Teams();
    EXPECT_NE(after.at(given), proposer);
    int32_t changed = 0;
    for (const auto& [player, team] : after)
        changed += before.at(player) != team ? 1 : 0;
    // Two moves make one complete deal: the offered player leaves and one safety comes back. A
    // count of 1 would mean a one-sided trade, and more than 2 that a second team had accepted as
    // well.
    EXPECT_EQ(changed, 2);
}

// A team strong at quarterback and weak at cornerback puts its best backup quarterback on the block and asks for a
// cornerback a little better than its own; its starters, and players at positions where it is average, stay.
TEST_F(CpuTradesTest, ATeamOffersAGoodBackupWhereItIsStrongForWhatItLacks)
{
    ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
    ASSERT_EQ(TmevBuildAll(TmevBasis::Overall), DbResult::Ok);
    const TeamId team = TwoTeams().first;
    constexpr int32_t kMiddle = 15;
    // Rank 0 at quarterback is the strongest place and rank 31 at cornerback the weakest. The
    // other positions get the middle rank 15, so they call for neither an offer nor a want.
    ASSERT_EQ(DbExec("update TMEV set EQBR = ?, EHBR = ?, EFBR = ?, EWRR = ?, ETER = ?, ETAR = ?, EGAR = ?, ECER = ?, "
                     "EDER = ?, EDTR = ?, EOBR = ?, EMBR = ?, ECBR = ?, EFSR = ?, ESSR = ?, EKIR = ?, EPUR = ? "
                     "where TGID = ?"_q,
                     0, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle,
                     kMiddle, 31, kMiddle, kMiddle, kMiddle, kMiddle, team),
              DbResult::Ok);
    Starters starters{};
    ASSERT_EQ(TeamStarters(team, StarterRules{}, starters), DbResult::Ok);
    // The quarterback who does not start, made good enough, and a starter who would be better still.
    PlayerId backup = kNoPlayer;
    DbScan quarterbacks("select PGID into ? from PLAY where TGID = ? and PPOS = ?"_q, &backup, team,
                        static_cast<int32_t>(Position::QB));
    PlayerId chosen = kNoPlayer;
    // If several quarterbacks do not start, the last one read is kept. Raising his rating below
    // sets him above the others on the bench, so the choice is clear whichever he is.
    while (quarterbacks.Next())
        if (std::ranges::none_of(starters, [&](const Starter& s) { return s.player == backup; }))
            chosen = backup;
    ASSERT_NE(chosen, kNoPlayer);
    ASSERT_EQ(DbExec("update PLAY set POVR = 96, PYRP = 3 where PGID = ?"_q, chosen), DbResult::Ok);
    // The starter is rated 99 against the backup's 96. If the code simply took the best
    // quarterback it would offer the starter, so finding the backup on the block shows that
    // starters are held back.
    ASSERT_EQ(DbExec("update PLAY set POVR = 99 where PGID = ?"_q, starters[0].player), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from TRPR"_q), DbResult::Ok);
    const int32_t ownCorners = DbValueOr(0, "select ECBV from TMEV where TGID = ?"_q, team);

    ASSERT_EQ(CpuTradeBlockProposals(team), DbResult::Ok);
    ASSERT_EQ(DbValueOr(0, "select count(*) from TRPR"_q), 1);
    const int32_t id = DbValueOr(-1, "select TPID from TRPR"_q);
    TradeProposal proposal;
    ASSERT_EQ(TradeProposalRead(id, proposal), DbResult::Ok);
    EXPECT_EQ(proposal.offered.team, team);
    EXPECT_EQ(proposal.offered.playerCount, 1);
    EXPECT_EQ(proposal.offered.players[0], chosen);
    ASSERT_EQ(proposal.wantCount, 1);
    EXPECT_EQ(proposal.wants[0].position, RosterPosition::CB);
    // The rating asked for is 108 percent of the team's own value, rounded to the nearest whole
    // and capped at 99. An own value of 80 gives (8640 + 50) / 100 = 86; one of 95 gives 103 and
    // is cut to 99.
    EXPECT_EQ(proposal.wants[0].lowestOverall, std::min(99, (ownCorners * 108 + 50) / 100));
    EXPECT_EQ(DbValueOr(0, "select TCPU from TRPR"_q), 1);

    // Without a weak position nothing is put on the block.
    ASSERT_EQ(DbExec("delete from TRPR"_q), DbResult::Ok);
    // The strong rank at quarterback and the good backup are still there; only the weakness at
    // cornerback is gone. An empty table therefore shows that strength alone does not lead to a
    // proposal.
    ASSERT_EQ(DbExec("update TMEV set ECBR = ? where TGID = ?"_q, kMiddle, team), DbResult::Ok);
    ASSERT_EQ(CpuTradeBlockProposals(team), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from TRPR"_q));
    // The evaluation rows and the depth tables were set up by this test and not by the fixture, so
    // the test puts them away itself.
    EXPECT_EQ(TmevClear(), DbResult::Ok);
    DepthTablesClose();
}

}  // namespace
