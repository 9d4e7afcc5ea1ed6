// The notice lines of the simulation screen that tell of staff moves: a skivor who retires reads as every other
// screen names a person, his initial and a point, a space, and his last name.
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/hooks.h"
#include "franchise/season/year/calendar_events.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "support/franchise/franchise_fixture.h"
#include "support/franchise/sim_line_bodies.h"

#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr Slot kNow = 9 * kSlotsPerWeek + 3 * kSlotsPerDay;

Slot FixedNow()
{
    return kNow;
}

class StaffNotices : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        FranSetOpenMode(FranOpenMode::Resume);
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
        CalSetClockSource(FixedNow);
        saved_ = BoundHooks().screens;
        BoundHooks().screens = &screens;
        CalEventHandlerTableInit();
    }
    void TearDown() override
    {
        BoundHooks().screens = saved_;
        CalSetClockSource(nullptr);
        (void)UnloadUiTextTable();
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    test::SimLineBodies screens;

private:
    ScreenHooks* saved_ = nullptr;
};

TEST_F(StaffNotices, ARetiringSkivorIsNamedByHisInitialAPointAndHisLastName)
{
    // A spare skivor of the free-agent pool, who is one more of his post than the league has teams, retires today.
    const StaffPost post = StaffPost::Head;
    SkivorId skivor = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and CFUC = 0"_q, &skivor, kFreeAgentTeam),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set COPS = ?, CRFN = ?, CRLN = ? where CCID = ?"_q, post, "Edwin", "Eberly", skivor),
              DbResult::Ok);
    SkivorId spare = kNoSkivor;
    DbScan pool("select CCID into ? from SKVR where TGID = ? and CFUC = 0"_q, &spare, kFreeAgentTeam);
    std::vector<SkivorId> spares;
    while (pool.Next())
        spares.push_back(spare);
    pool.Close();
    for (const SkivorId other : spares) {
        if (DbCount("select * from SKVR where COPS = ? and TGID <= ?"_q, post, kFreeAgentTeam) > LeagueTeamCount())
            break;
        ASSERT_EQ(DbExec("update SKVR set COPS = ? where CCID = ?"_q, post, other), DbResult::Ok);
    }
    ASSERT_EQ(DbExec("delete from CRTS"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into CRTS set CCID = ?, RTDT = ?"_q, skivor, CalTodayStart()), DbResult::Ok);

    ASSERT_EQ(CalEventHandle(EventRow{.id = 1, .type = EventKind::SkivorRetire, .slot = kNow, .data = 0}),
              DbResult::Ok);
    ASSERT_EQ(screens.bodies.size(), 1u);
    EXPECT_NE(screens.bodies.front().find("E.EBERLY"), std::string::npos) << screens.bodies.front();
}

}  // namespace
