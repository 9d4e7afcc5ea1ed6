// Moving a team: the computer's owners plan a move to a city that courts them, the plan is carried out when the
// owner phase begins, and the stadiums' year around it.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/season_steps.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/relocation.h"
#include "franchise/staff/owner/stadium.h"
#include "support/franchise/franchise_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// The fixture narrows the league to one possible mover: relocation is switched on, SEYR is 3, the
// plan table is empty and a single owner belongs to the computer. Any plan or move a test finds
// can therefore be put down to that one team.
class RelocationTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the steps after it work on the database. A failed
        // ASSERT leaves SetUp at once; GoogleTest then skips the test body but still calls
        // TearDown, which may run after only some of these loads.
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(OwnerTablesOpen(), DbResult::Ok);
        ASSERT_EQ(StadiumDeclineLoad(), DbResult::Ok);
        ASSERT_EQ(RelocationConstantsLoad(), DbResult::Ok);
        ASSERT_EQ(OwnerBooksCreate(), DbResult::Ok);
        // OMRE is the switch for moving teams; WithRelocationOffNothingMoves sets it back to 0.
        ASSERT_EQ(DbExec("update MOPT set OMRE = 1, ORST = 1"_q), DbResult::Ok);
        // Later checks build on SEYR 3: the carried-out move expects OFYR 3 + 8, and the courting
        // test writes its OTIS rows for the same number.
        ASSERT_EQ(DbExec("update SEAI set SEYR = 3, SEST = 0"_q), DbResult::Ok);
        // StadiumYearTest takes entry 4 as its second team, so the two never coincide.
        team = LeagueTeams()[3];
        // Only this team's owner is the computer's, so that only he makes plans.
        ASSERT_EQ(DbExec("update OWNR set CFUC = 1, CFCO = 0"_q), DbResult::Ok);
        // This must follow the update of all owners above, which would otherwise hand this team to
        // the user as well.
        ASSERT_EQ(DbExec("update OWNR set CFUC = 0 where TGID = ?"_q, team), DbResult::Ok);
        // The tests count OTRL rows, so they have to start from none.
        ASSERT_EQ(DbExec("delete from OTRL"_q), DbResult::Ok);
        FranRandomReseed(11);
    }

    void TearDown() override
    {
        // What SetUp loaded is released in reverse order, and the base fixture goes last.
        RelocationConstantsClear();
        OwnerTablesClose();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    // The column is itself a bound parameter, so one helper reads any TEAM field. A missing value
    // comes back as T{}, which looks the same as a stored zero or empty string.
    template <class T>
    T Team(FourCc field)
    {
        return DbValueOr(T{}, "select ? from TEAM where TGID = ?"_q, field, team);
    }

    // Reads one field of the team's plan row. Everything is widened to int64_t so that states, ids
    // and money share one helper, and -1 stands for a missing row.
    int64_t Plan(FourCc field) { return DbValueOr(int64_t{-1}, "select ? from OTRL where TGID = ?"_q, field, team); }

    TeamId team = kNoTeam;
};

TEST_F(RelocationTest, ACourtedComputerTeamMovesAtTheNextOwnerPhase)
{
    std::vector<CityId> open;
    ASSERT_EQ(RelocationCandidateCities(open), DbResult::Ok);
    ASSERT_FALSE(open.empty());
    const CityId city = open[0];
    // The city courts this team and offers ten yearly payments of 50000, the figures from which
    // the installment is worked out below.
    ASSERT_EQ(DbExec("update CITY set OROT = ?, OWRY = 10, OWRC = 50000 where CYID = ?"_q, team, city), DbResult::Ok);

    // Held for the test, so that the identity used up can be looked for.
    const OnDemandTable identities("OCTT"_cc);
    // The first owner phase gives every team its plan row.
    ASSERT_EQ(OwnerPhaseRelocations(), DbResult::Ok);
    // One row for each team; the same count after the move shows that carrying out a plan reuses
    // its row.
    EXPECT_EQ(DbCount("select * from OTRL"_q), LeagueTeamCount());
    ASSERT_EQ(RelocationComputerPlans(), DbResult::Ok);
    EXPECT_EQ(Plan("ORPS"_cc), static_cast<int64_t>(PlanState::Approved));
    EXPECT_EQ(Plan("CYID"_cc), city);
    // The cost is read back and not fixed, so only the split is tested. The fifth is an integer
    // division and the remainder falls to the city: a cost of 1003 would give 200 and 803.
    const int64_t cost = Plan("OTRO"_cc);
    ASSERT_GT(cost, 0);
    EXPECT_EQ(Plan("ORTC"_cc), cost / 5) << "the owner pays a fifth";
    EXPECT_EQ(Plan("ORCC"_cc), cost - cost / 5) << "the city the rest";
    EXPECT_EQ(DbValueOr(-1, "select OFRT from OWNR where TGID = ?"_q, team), 1);
    // Both stadium ids are read before the move, because afterwards TEAM names the new stadium and
    // the old one's row is gone.
    const StadiumId newStadium = static_cast<StadiumId>(Plan("SGID"_cc));
    const StadiumId oldStadium = Team<StadiumId>("SGID"_cc);
    const std::string identity = DbValueOr(std::string(), "select TDNA from OTRL where TGID = ?"_q, team);
    EXPECT_FALSE(DbExists("select * from OCTT where TDNA = ?"_q, identity)) << "an identity is used once";
    std::vector<CityId> stillOpen;
    ASSERT_EQ(RelocationCandidateCities(stillOpen), DbResult::Ok);
    EXPECT_EQ(std::ranges::count(stillOpen, city), 0) << "a city that expects a team is offered to no other";

    // A public share of 100 is written into the approved plan, small enough to leave most of the
    // city's offer standing.
    ASSERT_EQ(DbExec("update OTRL set ORPC = 100 where TGID = ?"_q, team), DbResult::Ok);
    // The same call that first made the plan rows now finds an approved plan and carries it out.
    ASSERT_EQ(OwnerPhaseRelocations(), DbResult::Ok);
    EXPECT_EQ(Team<int32_t>("TTYP"_cc), 5);
    EXPECT_EQ(Team<int32_t>("TMRE"_cc), 1);
    EXPECT_EQ(Team<std::string>("TDNA"_cc), identity);
    EXPECT_EQ(Team<StadiumId>("SGID"_cc), newStadium);
    EXPECT_EQ(Team<CityId>("CYID"_cc), city);
    EXPECT_FALSE(DbExists("select * from STAD where SGID = ?"_q, oldStadium));
    EXPECT_EQ(DbValueOr(-1, "select SRAT from STAD where SGID = ?"_q, newStadium), kHighestStadiumRating);
    EXPECT_EQ(DbValueOr(-1, "select CYID from STAD where SGID = ?"_q, newStadium), city);
    // The capacity must equal the sum of the six seat columns. If the stadium row were missing the
    // sum would be 0 but SCAP would read -1, so the check could not pass by accident.
    const int64_t seats = DbValueOr(int64_t{0}, "select SCUL from STAD where SGID = ?"_q, newStadium) +
                          DbValueOr(int64_t{0}, "select SCUE from STAD where SGID = ?"_q, newStadium) +
                          DbValueOr(int64_t{0}, "select SCML from STAD where SGID = ?"_q, newStadium) +
                          DbValueOr(int64_t{0}, "select SCLL from STAD where SGID = ?"_q, newStadium) +
                          DbValueOr(int64_t{0}, "select SCCS from STAD where SGID = ?"_q, newStadium) +
                          DbValueOr(int64_t{0}, "select SCLB from STAD where SGID = ?"_q, newStadium);
    EXPECT_EQ(DbValueOr(int64_t{-1}, "select SCAP from STAD where SGID = ?"_q, newStadium), seats);
    EXPECT_EQ(DbValueOr(-1, "select OWRY from OWTI where TGID = ?"_q, team), 10);
    // Ten years of 50000 make 500000; less the public's 100 that is 499900, or 49990 a year.
    EXPECT_EQ(DbValueOr(-1, "select OWRC from OWTI where TGID = ?"_q, team), (10 * 50000 - 100) / 10)
        << "the public's share comes off the city's offer";
    EXPECT_EQ(DbValueOr(int64_t{-1}, "select OWER from OWTI where TGID = ?"_q, team), cost / 5);
    // The expected value is SEYR, set to 3 in SetUp, plus eight.
    EXPECT_EQ(DbValueOr(-1, "select OFYR from OWNR where TGID = ?"_q, team), 3 + 8);
    EXPECT_EQ(Plan("ORPS"_cc), static_cast<int64_t>(PlanState::CarriedOut));
    EXPECT_EQ(DbCount("select * from OTRL"_q), LeagueTeamCount());
    EXPECT_EQ(DbCount("select * from CTMU where TGID = ? and OWRT = 0"_q, team), 3) << "the identity's uniforms";
}

TEST_F(RelocationTest, WithRelocationOffNothingMoves)
{
    ASSERT_EQ(DbExec("update MOPT set OMRE = 0"_q), DbResult::Ok);
    // With the switch off not even the empty plan rows are made, and the call still reports Ok.
    ASSERT_EQ(OwnerPhaseRelocations(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTRL"_q), 0);
    ASSERT_EQ(RelocationComputerPlans(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OTRL"_q), 0);
}

TEST_F(RelocationTest, TheApprovalScoreWeighsWhoPaysAndWhoCourts)
{
    std::vector<CityId> open;
    ASSERT_EQ(RelocationCandidateCities(open), DbResult::Ok);
    ASSERT_GE(open.size(), 2U);
    // Both scores being compared use the same even split and the same city, so only the courting
    // can make them differ.
    const PlanShares half{.team = 50, .city = 50};
    float plain = 0;
    ASSERT_EQ(RelocationApprovalScore(open[0], team, half, plain), DbResult::Ok);
    // Now another city courts the team while open[0] is still the one being scored.
    ASSERT_EQ(DbExec("update CITY set OROT = ? where CYID = ?"_q, team, open[1]), DbResult::Ok);
    float courtedElsewhere = 0;
    ASSERT_EQ(RelocationApprovalScore(open[0], team, half, courtedElsewhere), DbResult::Ok);
    // The score shifts by twice the constant, not once, and in the direction of the constant's
    // sign.
    EXPECT_NEAR(courtedElsewhere - plain, 2 * RelocationConstantsGet().courtingAnother, 1e-5F);
    float courting = 0;
    ASSERT_EQ(RelocationApprovalScore(open[1], team, half, courting), DbResult::Ok);
    float covered = 0;
    // 80 and 20 add up to 100, so the city's share is zero. The score is then full even though
    // open[1] is still courting the team.
    ASSERT_EQ(RelocationApprovalScore(open[0], team, PlanShares{.team = 80, .sponsor = 20}, covered), DbResult::Ok);
    EXPECT_EQ(covered, 100.0F) << "nothing left for the city to pay";
    ASSERT_EQ(RelocationApprovalScore(open[0], team, PlanShares{}, covered), DbResult::Ok);
    EXPECT_EQ(covered, 100.0F) << "a plan of no cost";
}

// A plain TEST is enough, since the installment is worked out from the RelocationMove alone and
// needs no database.
TEST(RelocationInstallmentTest, ThePublicsShareComesOffTheWholeOffer)
{
    struct Case {
        int64_t years;
        int64_t yearly;
        int64_t publicShare;
        int64_t installment;
    };
    // Ten years of 50 make 500. A share of 100 leaves 400, or 40 a year; a share of 501 exceeds
    // the offer and gives 0, not a negative sum; no share leaves the full 50; and zero years give
    // 0 without a division by zero.
    constexpr std::array<Case, 4> kCases{{{10, 50, 100, 40}, {10, 50, 501, 0}, {10, 50, 0, 50}, {0, 50, 0, 0}}};
    for (const Case& c : kCases) {
        RelocationMove move;
        move.cityYears = c.years;
        move.cityIncome = c.yearly;
        move.publicShare = c.publicShare;
        EXPECT_EQ(RelocationInstallment(move), c.installment) << c.years << " " << c.publicShare;
    }
}

// Adds the stadium lookup to the relocation fixture and keeps its state, including the single
// computer owner.
class StadiumYearTest : public RelocationTest {
protected:
    // Looks the stadium up on each call, and gives kNoStadium when the team has none.
    StadiumId Home(TeamId of) { return DbValueOr(kNoStadium, "select SGID from TEAM where TGID = ?"_q, of); }
};

TEST_F(StadiumYearTest, StadiumsAgeFasterUnderTheUser)
{
    // The fixture's team changes hands here, so that one user owner and one computer owner can be
    // compared in the same run.
    ASSERT_EQ(DbExec("update OWNR set CFUC = 1 where TGID = ?"_q, team), DbResult::Ok);
    const TeamId computer = LeagueTeams()[4];
    ASSERT_EQ(DbExec("update OWNR set CFUC = 0 where TGID = ?"_q, computer), DbResult::Ok);
    const int32_t decline = StadiumDecline();
    // The user's stadium loses the full decline and the computer's one point less. Below 2 the
    // computer's stadium would lose nothing, and the first case, where a rating of 1 falls to 0
    // for both, would not hold.
    ASSERT_GE(decline, 2);
    // With a decline of 3, a rating of 10 becomes 7 for the user and 8 for the computer.
    for (const auto& [rating, userAfter, computerAfter] :
         std::vector<std::tuple<int32_t, int32_t, int32_t>>{{1, 0, 0}, {10, 10 - decline, 11 - decline}}) {
        // Both stadiums are reset on each pass, because ageing has changed their rating and SYRO
        // in the pass before.
        ASSERT_EQ(DbExec("update STAD set SRAT = ?, SYRO = 4 where SGID = ? or SGID = ?"_q, rating, Home(team),
                         Home(computer)),
                  DbResult::Ok);
        ASSERT_EQ(StadiumSeasonAge(), DbResult::Ok);
        EXPECT_EQ(DbValueOr(-1, "select SRAT from STAD where SGID = ?"_q, Home(team)), userAfter) << rating;
        EXPECT_EQ(DbValueOr(-1, "select SRAT from STAD where SGID = ?"_q, Home(computer)), computerAfter) << rating;
        EXPECT_EQ(DbValueOr(-1, "select SYRO from STAD where SGID = ?"_q, Home(team)), 5);
    }
}

TEST_F(StadiumYearTest, AnUpgradeRaisesTheRatingAndNeverTheUpkeepBelowZero)
{
    // The handle lives to the end of the test, since the upgrade inserted next must still be there
    // when the purchase looks it up.
    const OnDemandTable upgrades("OSUI"_cc);
    ASSERT_EQ(DbExec("insert into OSUI set STID = 200, STUN = [Cheaper Lights], STUC = 1000, STUM = -300, STUB = 10"_q),
              DbResult::Ok);
    // An upkeep of 200 with a change of -300 would come to -100, which is expected to stop at 0.
    ASSERT_EQ(DbExec("update OWTI set OWEM = 200, OWEU = 0 where TGID = ?"_q, team), DbResult::Ok);
    // 95 plus the upgrade's 10 would be 105, so the rating has to stop at the highest allowed.
    ASSERT_EQ(DbExec("update STAD set SRAT = 95 where SGID = ?"_q, Home(team)), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TAss = 0 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(StadiumUpgradeBuy(team, Home(team), 200), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWEM from OWTI where TGID = ?"_q, team), 0);
    // OWEU started at 0, so it now holds just the price, scaled by OwnerMoneyIndexed.
    EXPECT_EQ(DbValueOr(-1, "select OWEU from OWTI where TGID = ?"_q, team), OwnerMoneyIndexed(1000));
    EXPECT_EQ(DbValueOr(-1, "select SRAT from STAD where SGID = ?"_q, Home(team)), kHighestStadiumRating);
    EXPECT_TRUE(DbExists("select * from OSUP where SGID = ? and STID = 200"_q, Home(team)));
}

TEST_F(StadiumYearTest, DealOffersAreDistinctAndRunOutQuietly)
{
    const OnDemandTable deals("OSSI"_cc);
    const TeamId second = LeagueTeams()[4];
    // Every stadium holds a deal but two, and only four deals are free.
    std::vector<int32_t> ids;
    int32_t id = 0;
    DbScan all("select SSID into ? from OSSI"_q, &id);
    // The ids are used in the order of the scan. The cut below leaves exactly four deals only if
    // they come in ascending order.
    while (all.Next())
        ids.push_back(id);
    ASSERT_GE(ids.size(), 4U);
    ASSERT_EQ(DbExec("update STAD set SSID = ?, SSI1 = 127, SSI2 = 127, SSI3 = 127"_q, ids[4 % ids.size()]),
              DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OSSI where SSID > ?"_q, ids[3]), DbResult::Ok);
    // With the higher ids deleted, ids[3] + 1 is free for a deal that exists but is held, and so
    // must not be offered.
    ASSERT_EQ(DbExec("insert into OSSI set SSID = ?, SSNE = [Held], SSIC = 1, SSYL = 1, SSWC = 0"_q, ids[3] + 1),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update STAD set SSID = ?"_q, ids[3] + 1), DbResult::Ok);
    // Only these two stadiums are without a deal, which makes six offer slots for four free deals.
    for (const TeamId one : {team, second})
        ASSERT_EQ(DbExec("update STAD set SSID = 127 where SGID = ?"_q, Home(one)), DbResult::Ok);
    ASSERT_EQ(StadiumDealOffers(), DbResult::Ok);
    // The counter takes each filled slot and the set each different deal, so equal totals show
    // that no deal appears twice.
    std::set<int32_t> offered;
    int32_t offers = 0;
    for (const StadiumId stadium : {Home(team), Home(second)}) {
        for (const FourCc field : {"SSI1"_cc, "SSI2"_cc, "SSI3"_cc}) {
            // 127 is the no-deal value, so an empty slot and a missing row are both left out of
            // the count.
            const int32_t deal = DbValueOr(127, "select ? from STAD where SGID = ?"_q, field, stadium);
            if (deal != kNoStadiumDeal) {
                offered.insert(deal);
                ++offers;
            }
        }
    }
    EXPECT_EQ(offers, 4);
    EXPECT_EQ(offered.size(), 4U) << "no deal is offered twice";
    EXPECT_FALSE(offered.contains(ids[3] + 1)) << "a deal that a stadium holds is not offered";
}

TEST_F(StadiumYearTest, ComputerOwnersTakeWhatTheyCanAffordAndWhatIsOffered)
{
    const OnDemandTable upgrades("OSUI"_cc);
    const OnDemandTable deals("OSSI"_cc);
    // A computer owner in the red always takes a deal, even with one offer only; a rich one buys an upgrade.
    ASSERT_EQ(DbExec("update OWTI set OWEM = 90000000 where TGID = ?"_q, team), DbResult::Ok);
    // The only offer sits in the middle slot, so the owner has to find it past an empty first one.
    ASSERT_EQ(DbExec("update STAD set SSID = 127, SSI1 = 127, SSI2 = 2, SSI3 = 127 where SGID = ?"_q, Home(team)),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TAss = 0 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(StadiumComputerDeals(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select SSID from STAD where SGID = ?"_q, Home(team)), 2);
    // The fallbacks differ, -1 against -2, so two missing rows cannot pass as equal.
    EXPECT_EQ(DbValueOr(-1, "select SSYL from STAD where SGID = ?"_q, Home(team)),
              DbValueOr(-2, "select SSYL from OSSI where SSID = 2"_q));

    // Upgrades are counted against what the stadium already had, not against zero.
    const int32_t installed = DbCount("select * from OSUP where SGID = ?"_q, Home(team));
    ASSERT_EQ(StadiumComputerUpgrade(8), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OSUP where SGID = ?"_q, Home(team)), installed) << "no cash, no upgrade";
    // The upkeep that kept him in the red is removed and income given, so the same call can now
    // buy.
    ASSERT_EQ(DbExec("update OWTI set OWEM = 0, OWIV = 900000 where TGID = ?"_q, team), DbResult::Ok);
    // A rating of 40 leaves room below the highest, so the upgrade's gain can be seen.
    ASSERT_EQ(DbExec("update STAD set SRAT = 40 where SGID = ?"_q, Home(team)), DbResult::Ok);
    ASSERT_EQ(StadiumComputerUpgrade(8), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OSUP where SGID = ?"_q, Home(team)), installed + 1);
    EXPECT_GT(DbValueOr(0, "select SRAT from STAD where SGID = ?"_q, Home(team)), 40);
}

TEST_F(StadiumYearTest, ADealInItsLastYearEndsAndTheStadiumTakesItsTeamsName)
{
    // One year is left on the deal, so a single countdown ends it. The open offer in SSI1 has to
    // be cleared along with it.
    ASSERT_EQ(DbExec("update STAD set SSID = 2, SSYL = 1, SSIC = 500, SSI1 = 4 where SGID = ?"_q, Home(team)),
              DbResult::Ok);
    ASSERT_EQ(StadiumDealsCountDown(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select SSID from STAD where SGID = ?"_q, Home(team)), kNoStadiumDeal);
    EXPECT_EQ(DbValueOr(-1, "select SSI1 from STAD where SGID = ?"_q, Home(team)), kNoStadiumDeal);
    const std::string name = DbValueOr(std::string(), "select SNAM from STAD where SGID = ?"_q, Home(team));
    // Only the start of the name is compared; what follows the team's TDNA is left open.
    EXPECT_TRUE(name.starts_with(Team<std::string>("TDNA"_cc))) << name;
}

TEST_F(RelocationTest, CitiesCourtTheUserClubWhoseFansAreRestlessAndNoOtherOnceASeasonIsOver)
{
    // Every owner is the user's and new to his club, so that none has lost money yet; one club's fans are restless.
    ASSERT_EQ(DbExec("update OWNR set CFUC = 1, OFYR = 4"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update CITY set OROT = ?"_q, kNoTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OTIS"_q), DbResult::Ok);
    // Each club gets one row that differs only in OWFS, 20 for the chosen team and 60 for the
    // rest, so nothing else can decide who is courted.
    for (const TeamId club : LeagueTeams())
        ASSERT_EQ(DbExec("insert into OTIS set TGID = ?, SEYR = 3, OWFS = ?, OWIS = 0, OWES = 0"_q, club,
                         club == team ? 20 : 60),
                  DbResult::Ok);
    std::vector<CityId> candidates;
    ASSERT_EQ(RelocationCandidateCities(candidates), DbResult::Ok);
    ASSERT_FALSE(candidates.empty());

    // Before the preseason is over nothing is courted.
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    ASSERT_EQ(RelocationCourtingStep(3), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from CITY where OROT != ?"_q, kNoTeam), 0);

    ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
    ASSERT_EQ(RelocationCourtingStep(3), DbResult::Ok);
    const int32_t courting = DbCount("select * from CITY where OROT = ?"_q, team);
    // At most three cities court at once, and fewer when there are fewer candidates: five give 3,
    // two give 2.
    EXPECT_EQ(courting, std::min<int32_t>(3, static_cast<int32_t>(candidates.size())));
    // All courting cities together are no more than those courting this team, so no other club is
    // courted.
    EXPECT_EQ(DbCount("select * from CITY where OROT != ?"_q, kNoTeam), courting);
    // The largest candidate city is among them.
    int32_t largest = -1;
    CityId biggest = kNoCity;
    for (const CityId city : candidates) {
        const int32_t size = DbValueOr(-1, "select CTMD from CITY where CYID = ?"_q, city);
        // The strict comparison keeps the first of several equally large cities.
        if (size > largest) {
            largest = size;
            biggest = city;
        }
    }
    EXPECT_EQ(DbValueOr(-1, "select OROT from CITY where CYID = ?"_q, biggest), team);
}

}  // namespace
