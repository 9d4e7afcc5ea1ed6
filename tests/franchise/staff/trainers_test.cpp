// The teams' trainers: dealt out at the start, hired by the computer's owners, replaced with a pay-off.
#include "franchise/data/on_demand.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/trainers.h"
#include "support/franchise/franchise_fixture.h"

#include <set>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Works on a database in which the tests control the trainers, the price index and the units. A
// test adds its own rows through the helpers, makes one call into the staff code and reads the
// tables back.
class TrainersTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The table starts empty, so each count and each choice below concerns only trainers that
        // the test added.
        ASSERT_EQ(DbExec("delete from OWTS"_q), DbResult::Ok);
        // The starter books count in units of equal size, and salaries in the same.
        ASSERT_EQ(DbLoadTable("OWII"_cc), DbResult::Ok);
        // Income, expense and salary must share one unit, or the exact sums below would need
        // converting. The first two are only checked to be equal; the salary unit is then set to
        // match.
        int32_t expenseUnit = 0;
        ASSERT_EQ(DbExec("select OEXM into ? from OWII"_q, &expenseUnit), DbResult::Ok);
        ASSERT_EQ(DbValueOr(0, "select OINM from OWII"_q), expenseUnit);
        ASSERT_EQ(DbExec("update SLRI set SAMU = ?"_q, expenseUnit), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OWMI"_q), DbResult::Ok);
        // The single price index row turns a base salary of 20 into 20 * 1.5 = 30, the figure that
        // later tests expect.
        ASSERT_EQ(DbExec("insert into OWMI set OWRI = 0, OWOI = 1.5"_q), DbResult::Ok);
        int32_t team = 0;
        // Each Next() overwrites the bound variable, so the loop stores its value before moving
        // on.
        DbScan teams("select TGID into ? from TEAM where TGID < ?"_q, &team, kFreeAgentTeam);
        while (teams.Next())
            leagueTeams.push_back(team);
        ASSERT_EQ(AllowNoRow(teams.Result()), DbResult::Ok);
        ASSERT_FALSE(leagueTeams.empty());
    }

    /// Free trainers whose injury rating is their id, so that the order of choice is plain.
    void AddTrainers(int32_t count, int32_t baseSalary = 20)
    {
        // Ids run from 0 to count - 1, so 12 trainers have ratings 0 to 11. Salary and years start
        // at 0, so any other value found later was written by the code under test.
        for (int32_t id = 0; id < count; ++id)
            ASSERT_EQ(DbExec("insert into OWTS set TFID = ?, TGID = ?, TFOS = ?, TFSA = 0, TFYL = 0, TFPN = ?"_q, id,
                             kNoTeam, baseSalary, id),
                      DbResult::Ok);
    }

    /// The team's books of the running season, with nothing in them.
    void EmptyBooks(TeamId team)
    {
        // Deleting before inserting leaves exactly one row for the team, whatever the fixture
        // held.
        ASSERT_EQ(DbExec("delete from OWTI where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OWTI set TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OTIW where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OTIS where TGID = ?"_q, team), DbResult::Ok);
        // Team and skivor salaries are cleared too, so that a balance comes only from the season
        // rows a test adds.
        ASSERT_EQ(DbExec("update TEAM set TMSA = 0, TCP0 = 0 where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CSAL = 0 where TGID = ?"_q, team), DbResult::Ok);
    }

    /// Only this team's owner is run by the computer.
    void OnlyComputerOwner(TeamId team)
    {
        // All other owners go, so a hiring round can concern no team but this one.
        ASSERT_EQ(DbExec("delete from OWNR"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OWNR set OWID = 1, TGID = ?, CFUC = 0, OFSI = 0"_q, team), DbResult::Ok);
    }

    std::vector<TeamId> leagueTeams;
};

TEST_F(TrainersTest, DealingOutGivesEveryTeamItsOwnTrainer)
{
    // There are exactly as many trainers as teams, so one team served twice would leave another
    // with none.
    AddTrainers(static_cast<int32_t>(leagueTeams.size()));
    // The contract length may be 2 or 3 years, and a fixed seed makes each run draw the same ones.
    FranRandomReseed(11);
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    ASSERT_EQ(TrainersSeasonStart(0), DbResult::Ok);

    std::set<TeamId> served;
    int32_t team = 0;
    int32_t years = 0;
    int32_t salary = 0;
    DbScan trainers("select TGID into ?, TFYL into ?, TFSA into ? from OWTS"_q, &team, &years, &salary);
    while (trainers.Next()) {
        // insert() reports false in second when the team is already in the set, which exposes a
        // double assignment.
        EXPECT_TRUE(served.insert(team).second) << "team " << team << " has two trainers";
        EXPECT_TRUE(years == 2 || years == 3) << years;
        EXPECT_EQ(salary, 30) << "20 at the price index of 1.5";
    }
    ASSERT_EQ(AllowNoRow(trainers.Result()), DbResult::Ok);
    // The loop sees only teams that have a trainer; comparing the whole sets also finds a team
    // that was passed over.
    EXPECT_EQ(served, std::set<TeamId>(leagueTeams.begin(), leagueTeams.end()));

    // The skivors' year starts with it: each one's present team is noted as his last.
    int32_t lastTeam = 0;
    int32_t wasPlayer = 0;
    int32_t skivors = 0;
    DbScan staff("select TGID into ?, CLCT into ?, CWPL into ? from SKVR"_q, &team, &lastTeam, &wasPlayer);
    // Rows are counted as they are read, because an empty table would skip every check in the loop
    // and still pass.
    for (; staff.Next(); ++skivors) {
        EXPECT_EQ(lastTeam, team);
        EXPECT_EQ(wasPlayer, 0);
    }
    ASSERT_EQ(AllowNoRow(staff.Result()), DbResult::Ok);
    EXPECT_GT(skivors, 0);
}

TEST_F(TrainersTest, TooFewTrainersToGoRoundIsAFailureThatChangesNothing)
{
    // One trainer short is the smallest shortage, and the likeliest to leave a deal half done.
    AddTrainers(static_cast<int32_t>(leagueTeams.size()) - 1);
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    EXPECT_EQ(TrainersSeasonStart(0), DbResult::NoRow);
    // No trainer may hold a team after the failure, so a partial deal has to be undone or never
    // begun.
    EXPECT_EQ(DbCount("select * from OWTS where TGID != ?"_q, kNoTeam), 0);
    // Outside the first preseason nothing is dealt at all.
    ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
    EXPECT_EQ(TrainersSeasonStart(0), DbResult::Ok);
}

TEST_F(TrainersTest, AnOwnerInTheRedWithPlentyToChooseFromTakesOneOfTheWeakerHalf)
{
    const TeamId team = leagueTeams.front();
    EmptyBooks(team);
    OnlyComputerOwner(team);
    // A season that lost money: 400 in, 500 out.
    ASSERT_EQ(DbExec("insert into OTIS set TGID = ?, SEYR = 1, OWIS = 400, OWES = 500"_q, team), DbResult::Ok);
    int32_t balance = 0;
    // The loss must really show as a negative balance first, or the ranges below would test the
    // wrong kind of owner.
    ASSERT_EQ(OwnerCashBalance(team, balance), DbResult::Ok);
    EXPECT_EQ(balance, -100);

    struct Case {
        int32_t freeTrainers;
        int32_t lowestRating;  ///< of the trainers he may take
        int32_t highestRating;
    };
    // With 12 free the ratings are 0 to 11 and he takes from the lower six, 0 to 5. With 9 free
    // they are 0 to 8 and he takes from the top four, 5 to 8, in spite of his debt.
    for (const Case& c : {Case{12, 0, 5}, Case{9, 5, 8}}) {
        // The pick is random within its range, so several seeds are tried to catch one that falls
        // outside.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            // The last round's hire has to go, since an owner who already has a trainer is given
            // no other.
            ASSERT_EQ(DbExec("delete from OWTS"_q), DbResult::Ok);
            AddTrainers(c.freeTrainers);
            FranRandomReseed(seed);
            ASSERT_EQ(TrainersComputerHire(), DbResult::Ok);
            int32_t rating = -1;
            int32_t years = 0;
            ASSERT_EQ(DbExec("select TFPN into ?, TFYL into ? from OWTS where TGID = ?"_q, &rating, &years, team),
                      DbResult::Ok);
            EXPECT_GE(rating, c.lowestRating) << c.freeTrainers << " free, seed " << seed;
            EXPECT_LE(rating, c.highestRating) << c.freeTrainers << " free, seed " << seed;
            EXPECT_TRUE(years >= 1 && years <= 3) << years;
        }
    }
}

TEST_F(TrainersTest, TheOnlyFreeTrainerGoesToTheFirstOwnerWithoutOne)
{
    const TeamId team = leagueTeams.front();
    EmptyBooks(team);
    OnlyComputerOwner(team);
    // He is 900 in the red, yet with one man free there is no weaker half to keep to.
    ASSERT_EQ(DbExec("insert into OTIS set TGID = ?, SEYR = 1, OWIS = 0, OWES = 900"_q, team), DbResult::Ok);
    AddTrainers(1);
    ASSERT_EQ(TrainersComputerHire(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(kNoTeam, "select TGID from OWTS where TFID = 0"_q), team);
    // He has one now, and is not given a second.
    ASSERT_EQ(DbExec("insert into OWTS set TFID = 9, TGID = ?, TFOS = 1, TFPN = 50"_q, kNoTeam), DbResult::Ok);
    ASSERT_EQ(TrainersComputerHire(), DbResult::Ok);
    // The fallback is the wrong answer on purpose: if the row were missing, the value would be the
    // team and the check would fail.
    EXPECT_EQ(DbValueOr(team, "select TGID from OWTS where TFID = 9"_q), kNoTeam);
}

TEST_F(TrainersTest, ReplacingATrainerBooksWhatIsLeftOfHisContract)
{
    const TeamId team = leagueTeams.front();
    EmptyBooks(team);
    ASSERT_EQ(DbExec("insert into OWTS set TFID = 1, TGID = ?, TFOS = 20, TFSA = 30, TFYL = 2"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OWTS set TFID = 2, TGID = ?, TFOS = 20, TFSA = 30, TFYL = 0"_q, kNoTeam),
              DbResult::Ok);
    ASSERT_EQ(TrainerReplace(team, 2, 3), DbResult::Ok);
    // Two years left at 30 each make a pay-off of 60.
    EXPECT_EQ(DbValueOr(-1, "select OWEC from OWTI where TGID = ?"_q, team), 60);
    EXPECT_EQ(DbValueOr(-1, "select TGID from OWTS where TFID = 1"_q), kNoTeam);
    EXPECT_EQ(DbValueOr(-1, "select TFYL from OWTS where TFID = 1"_q), 0);
    EXPECT_EQ(DbValueOr(-1, "select TGID from OWTS where TFID = 2"_q), team);
    EXPECT_EQ(DbValueOr(-1, "select TFYL from OWTS where TFID = 2"_q), 3);

    // The pay-off is capped where the field ends.
    ASSERT_EQ(DbExec("update OWTS set TFSA = 2000 where TFID = 2"_q), DbResult::Ok);
    // Trainer 1 was freed by the first replacement and can be hired back. Trainer 2 has 3 years
    // left at 2000, so 6000 would join the 60 already booked, and 2047 is stored instead.
    ASSERT_EQ(TrainerReplace(team, 1, 1), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select OWEC from OWTI where TGID = ?"_q, team), 2047);
}

TEST_F(TrainersTest, TheYearRollFreesTrainersWhoseContractsEnd)
{
    const TeamId team = leagueTeams.front();
    // Both trainers share a team to show that the roll goes by each contract: one year becomes 0
    // and frees the man, three become 2 and he keeps his old salary of 10.
    ASSERT_EQ(DbExec("insert into OWTS set TFID = 1, TGID = ?, TFOS = 20, TFSA = 10, TFYL = 1"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OWTS set TFID = 2, TGID = ?, TFOS = 20, TFSA = 10, TFYL = 3"_q, team), DbResult::Ok);
    ASSERT_EQ(TrainerContractYearRoll(), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select TGID from OWTS where TFID = 1"_q), kNoTeam);
    EXPECT_EQ(DbValueOr(-1, "select TFSA from OWTS where TFID = 1"_q), 30) << "a free trainer asks today's money";
    EXPECT_EQ(DbValueOr(-1, "select TGID from OWTS where TFID = 2"_q), team);
    EXPECT_EQ(DbValueOr(-1, "select TFYL from OWTS where TFID = 2"_q), 2);
    EXPECT_EQ(DbValueOr(-1, "select TFSA from OWTS where TFID = 2"_q), 10);
}

}  // namespace
