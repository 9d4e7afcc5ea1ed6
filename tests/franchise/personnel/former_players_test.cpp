// Retired players who become skivors for the scarcest position posts, and what a skivor asks for a post above or
// below the one that he is considered for.
#include "franchise/data/on_demand.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/former_players.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/staff/skivors/free_ids.h"
#include "franchise/staff/skivors/staff_model.h"
#include "support/franchise/franchise_fixture.h"

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Prepares PLAY, SKVR, OCIS and SACP rows by SQL, calls one function of the staff market, and
// reads the rows back to see what a skivor asks for a post or how a retired player is turned into
// a skivor. The league structure and staff constants are loaded once the base fixture stands, and
// released before it goes. Retire supplies the candidates by taking a player off a league team and
// giving him a chosen awareness. The tests share the seed and the season that SetUp fixes.
class FormerPlayersTest : public FranchiseTest {
protected:
    // The base fixture goes first because the loads and the season query already use the database.
    // An ASSERT that fails here ends SetUp, and the test body is then skipped while TearDown still
    // runs.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(StaffConstantsLoad(), DbResult::Ok);
        // With a fixed seed a test meets the same draws on every run.
        FranRandomReseed(5);
        ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
    }

    void TearDown() override
    {
        LeagueStructureFree();
        StaffConstantsClear();
        FranchiseTest::TearDown();
    }

    /// A retired player of that position and awareness.
    static PlayerId Retire(int32_t position, int32_t awareness)
    {
        // Many players can match the query but one id is kept, so a caller must not count on
        // getting a certain player. The update takes him off the league teams, which lets a second
        // call for the same position find someone else.
        PlayerId player = kNoPlayer;
        // EXPECT is used since the ASSERT macros cannot stand in a function that returns a value.
        // A failed query is reported and the function carries on.
        EXPECT_EQ(
            DbExec("select PGID into ? from PLAY where TGID <= ? and PPOS = ?"_q, &player, kLastLeagueTeam, position),
            DbResult::Ok);
        EXPECT_EQ(DbExec("update PLAY set TGID = ?, PAWR = ? where PGID = ?"_q, kRetiredTeam, awareness, player),
                  DbResult::Ok);
        return player;
    }

    static int64_t SkivorsOfPost(StaffPost post)
    {
        return DbCount("select * from SKVR where COPS = ? and TGID <= ?"_q, post, kFreeAgentTeam);
    }

    // Read from SEAI in SetUp; it dates the one OCIS row that the salary test writes.
    int32_t season = 0;
};

// Each round sets the post he holds, reads the typical salary of the offered post and expects that
// salary changed by a percentage. With a typical salary of 1,000,000, a head skivor asks 1,250,000
// for the quarterbacks' post, and a receivers' skivor asks 900,000 for the head post.
TEST_F(FormerPlayersTest, AskingSalaryChangesWithTheStepBetweenTheOfferedPostAndHisOwn)
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select CCID into ?, TGID into ? from SKVR where TGID <= ? and COPS = ?"_q, &skivor, &team,
                     kLastLeagueTeam, StaffPost::Quarterbacks),
              DbResult::Ok);
    struct Case {
        StaffPost held;  ///< this season, so that he is considered for the next post up from it
        StaffPost offered;
        int32_t percent;
    };
    // The same offer is priced by where he stands now: the head post changes nothing for the one
    // who holds it, but takes ten percent off for a receivers' skivor. Between two position posts
    // it makes no difference whether the offer is his own post or another, both add 15.
    constexpr Case kCases[] = {
        {StaffPost::Head, StaffPost::Quarterbacks, 25},
        {StaffPost::Head, StaffPost::Head, 0},
        {StaffPost::Head, StaffPost::OffensiveCoordinator, 15},
        {StaffPost::Receivers, StaffPost::Head, -10},
        {StaffPost::Receivers, StaffPost::DefensiveCoordinator, 5},
        {StaffPost::Linebackers, StaffPost::Receivers, 15},
        {StaffPost::Quarterbacks, StaffPost::Quarterbacks, 15},
    };
    // His history is cut down to a single row for this season, which is why the update in the loop
    // can select by CCID alone.
    ASSERT_EQ(DbExec("delete from OCIS where CCID = ?"_q, skivor), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 0, SEYR = ?"_q, skivor, team, season),
              DbResult::Ok);
    for (const Case& c : kCases) {
        // Packs both posts into one number for the failure message: values 3 and 7 would show as
        // 307.
        SCOPED_TRACE(static_cast<int32_t>(c.held) * 100 + static_cast<int32_t>(c.offered));
        ASSERT_EQ(DbExec("update OCIS set COPS = ? where CCID = ?"_q, c.held, skivor), DbResult::Ok);
        SalaryRange range;
        ASSERT_EQ(SkivorSalaryRange(c.offered, range), DbResult::Ok);
        // Without the league's bounds the change shows whole.
        ASSERT_EQ(DbExec("update SACP set SMID = 0, SMAD = ? where COPS = ?"_q, 100000000, c.offered), DbResult::Ok);
        int32_t salary = 0;
        ASSERT_EQ(SkivorAskingSalary(skivor, c.offered, core::Real24(1.0F), salary), DbResult::Ok);
        // Multiplying before dividing matters in integers, since 15 / 100 alone would be 0. A
        // fraction left by the division is dropped toward zero.
        EXPECT_EQ(salary, range.typical + range.typical * c.percent / 100);
    }
}

TEST_F(FormerPlayersTest, TheScarcestPostGetsTheBestSuitedRetiredPlayerAndKickersNeverCome)
{
    // The defensive backs' post is the scarcest by far.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where COPS = ? and TGID = ?"_q, kRetiredTeam, StaffPost::DefensiveBacks,
                     kFreeAgentTeam),
              DbResult::Ok);
    // Has to run before the three Retire calls, or it would level their awareness to 60 too. It
    // keeps players who were retired already from competing with them.
    ASSERT_EQ(AllowNoRow(DbExec("update PLAY set PAWR = 60 where TGID = ?"_q, kRetiredTeam)), DbResult::Ok);
    Retire(19, 99);  // a kicker
    Retire(16, 84);  // a cornerback one point short
    const PlayerId corner = Retire(16, 95);
    // Counted beforehand because the database may already hold rows with CWPL = 1, so the check is
    // for one more.
    const int64_t formerPlayers = DbCount("select * from SKVR where CWPL = 1"_q);

    ASSERT_EQ(FormerPlayersToStaffPool(), DbResult::Ok);
    // The only candidate is made a defensive backs' skivor, and then the candidates have run out. The league has
    // more of them than teams now, so he is retired at once.
    EXPECT_EQ(DbCount("select * from SKVR where CWPL = 1"_q), formerPlayers + 1);
    std::string name;
    ASSERT_EQ(DbExec("select CRLN into ? from SKVR where CWPL = 1 and COTY = 1 and COPS = ? and TGID = ?"_q, &name,
                     StaffPost::DefensiveBacks, kRetiredTeam),
              DbResult::Ok);
    std::string last;
    ASSERT_EQ(DbExec("select PLNA into ? from PLAY where PGID = ?"_q, &last, corner), DbResult::Ok);
    for (char& c : last)
        c = static_cast<char>(std::toupper(c));
    // The name is compared in capitals and only over its own length, so one that was stored cut
    // short still matches: SMITH agrees with SMITHSON.
    EXPECT_EQ(name, last.substr(0, name.size()));
}

TEST_F(FormerPlayersTest, AFormerPlayerOfEveryPositionStartsWithEverySkillThatMakesASkivorsOverall)
{
    // Stops short of K, in keeping with the rule that kickers never come. Each round retires a
    // fresh player whose awareness of 95 equals that of the cornerback chosen above.
    for (int32_t position = 0; position < static_cast<int32_t>(Position::K); ++position) {
        SCOPED_TRACE(position);
        std::set<SkivorId> before;
        SkivorId skivor = kNoSkivor;
        DbScan rows("select CCID into ? from SKVR"_q, &skivor);
        while (rows.Next())
            before.insert(skivor);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
        // The scan is closed before the call that adds a row to the table it was reading.
        rows.Close();

        ASSERT_EQ(SkivorFromFormerPlayer(Retire(position, 95), StaffPost::Quarterbacks), DbResult::Ok);
        // The call reports a result but not the new id, so he is found as the one id that was not
        // in the table before.
        SkivorId made = kNoSkivor;
        DbScan after("select CCID into ? from SKVR"_q, &skivor);
        while (after.Next())
            if (!before.contains(skivor))
                made = skivor;
        ASSERT_EQ(after.Result(), DbResult::Ok);
        ASSERT_NE(made, kNoSkivor);
        for (const FourCc field : kSkivorSkillFields) {
            int32_t skill = 0;
            // The column is itself a bound parameter, which lets one statement read each skill
            // field in turn.
            ASSERT_EQ(DbExec("select ? into ? from SKVR where CCID = ?"_q, field, &skill, made), DbResult::Ok);
            EXPECT_GT(skill, 0) << ToString(field);
        }
    }
}

TEST_F(FormerPlayersTest, NoSkivorIsMadeWhenEveryIdIsTakenAndTheSeasonGoesOn)
{
    std::vector<int32_t> free;
    ASSERT_EQ(FreeSkivorIds("SKVR"_cc, 1000, free), DbResult::Ok);
    // The filler rows belong to the retired team, so they use up ids without adding to the free
    // agents.
    for (const int32_t id : free)
        ASSERT_EQ(DbExec("insert into SKVR set CCID = ?, TGID = ?"_q, id, kRetiredTeam), DbResult::Ok);
    const PlayerId corner = Retire(16, 95);
    const int64_t skivors = DbCount("select * from SKVR"_q);

    EXPECT_EQ(SkivorFromFormerPlayer(corner, StaffPost::DefensiveBacks), DbResult::TableFull);
    EXPECT_EQ(DbCount("select * from SKVR"_q), skivors);
    EXPECT_EQ(DbCount("select * from SKVR where CCID = ?"_q, kNoSkivor), 0);

    // The season's step then leaves the scarcest post as it is, and the season goes on.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where COPS = ? and TGID = ?"_q, kRetiredTeam, StaffPost::DefensiveBacks,
                     kFreeAgentTeam),
              DbResult::Ok);
    // A full table is an error to the direct call above but not to the season's step, which
    // reports Ok and adds no row. The cornerback is still retired with 95, so a suitable candidate
    // is at hand.
    EXPECT_EQ(FormerPlayersToStaffPool(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from SKVR"_q), skivors);
}

}  // namespace
