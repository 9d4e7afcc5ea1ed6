// The franchise's small services on the starter league: countdown names, the roster block that the shell exchanges,
// distinct draws, the staff candidates' mail and the draft combine's board.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/fran_random.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace franchise {
namespace {

// Runs the small services against the starter league with the user in charge of one team. SetUp
// fixes the text table, the team and the random seed, and the tests then change rows through SQL
// and compare what a service returns with counts or values read from the same tables.
class FranchiseServices : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the text table, the user's team and the SQL below
        // all work on the league it prepares.
        test::FranchiseTest::SetUp();
        ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
        // A fatal assertion inside a helper returns from the helper alone; the wrapper makes SetUp
        // stop as well, so no test runs with a team that was never handed over.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        team = FranUserTeamId();
        // A fixed seed makes the services' draws the same on each run.
        FranRandomReseed(17);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the text table is released while the base fixture is still up.
        ASSERT_EQ(UnloadUiTextTable(), DbResult::Ok);
        test::FranchiseTest::TearDown();
    }

    TeamId team = kNoTeam;
};

TEST_F(FranchiseServices, CountdownNamesOnlyWhatItLists)
{
    EXPECT_EQ(CountdownEventTextId(5), LookupUiText("DDY1"));
    // Guards the check above, which would also pass if the lookup merely handed back its key.
    EXPECT_NE(CountdownEventTextId(5), "DDY1");  // the starter texts name it
    EXPECT_EQ(CountdownEventTextId(58), "INVALID");
    EXPECT_EQ(CountdownTaskTextId(83), LookupUiText("DT062"));
    EXPECT_EQ(CountdownTaskTextId(1), "INVALID");
}

TEST_F(FranchiseServices, RosterBlockHoldsEveryPlayerOrOnlyTheHeader)
{
    std::vector<uint8_t> block;
    ASSERT_EQ(RosterBlockWrite(block), DbResult::Ok);
    // The expected count comes from the database and not from the block, so a writer that drops or
    // repeats players cannot agree with itself.
    const int32_t players = DbValueOr(0, "select count(*) from PLAY where TGID = ?"_q, team);
    ASSERT_GE(players, 1);
    // The full layout holds up to 55 players; a larger starter roster would yield the header alone
    // and make the record checks below meaningless.
    ASSERT_LE(players, 55);
    ASSERT_EQ(block.size(), kRosterHeaderSize + kRosterRecordSize * static_cast<size_t>(players));
    EXPECT_LE(block.size(), RosterBlockSize());
    // The team id is stored low byte first. The shift binds tighter than the or, so bytes 0x02 and
    // 0x01 would read as 2 + 256 = 258.
    EXPECT_EQ(block[0] | block[1] << 8, team);
    EXPECT_EQ(block[4], players);

    // Each record carries the player's id, position, overall and names where the exchange expects them.
    std::set<int32_t> ids;
    const PlayRow rows;
    for (int32_t i = 0; i < players; ++i) {
        const uint8_t* record = &block[kRosterHeaderSize + kRosterRecordSize * static_cast<size_t>(i)];
        // The id uses the same low-byte-first order as the header, at bytes 50 and 51 of the
        // record.
        const PlayerId id = record[50] | record[51] << 8;
        ids.insert(id);
        EXPECT_EQ(rows.Team(id), team);
        EXPECT_EQ(record[94], static_cast<int32_t>(rows.Position(id)));
        EXPECT_EQ(record[90], rows.Field(id, "POVR"_cc));
        // Building the string from a bare pointer needs a zero byte after the text, so this also
        // checks the terminator. First names are cut to 11 characters, last names below to 13.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 24)), rows.FirstName(id).substr(0, 11));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 63)), rows.LastName(id).substr(0, 13));
        EXPECT_EQ(record[49], 0);
        EXPECT_EQ(record[95], 0);
    }
    // The set drops repeats, so equal sizes mean that each record carries a different player.
    EXPECT_EQ(ids.size(), static_cast<size_t>(players));

    // Past 55 players the block is the header alone, with the true count.
    const int32_t extra = 56 - players;
    // The bound is one above the highest id in the table, so it holds for each row and the whole
    // draft pool joins the user's team.
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where TGID = ? and PGID < ?"_q, team, kDraftPoolTeam,
                     DbValueOr(0, "select max(PGID) from PLAY"_q) + 1),
              DbResult::Ok);
    const int32_t now = DbValueOr(0, "select count(*) from PLAY where TGID = ?"_q, team);
    ASSERT_GE(now, players + extra);
    ASSERT_EQ(RosterBlockWrite(block), DbResult::Ok);
    EXPECT_EQ(block.size(), kRosterHeaderSize);
    // The count now needs both bytes, since a whole draft pool can push it past 255.
    EXPECT_EQ(block[4] | block[5] << 8, now);
}

TEST_F(FranchiseServices, AnyTeamsRosterCopiesAsTheUsersBlockDoes)
{
    TeamId other = kNoTeam;
    // Takes a league team other than the user's, so that a copy which ignored its argument and
    // used the user's team would fail.
    ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ? and TGID != ?"_q, &other, kLastLeagueTeam, team),
              DbResult::Ok);
    std::vector<uint8_t> block;
    ASSERT_EQ(CopyTeamRosterRecords(other, block), DbResult::Ok);
    const int32_t players = DbValueOr(0, "select count(*) from PLAY where TGID = ?"_q, other);
    ASSERT_GE(players, 1);
    ASSERT_EQ(block.size(), kRosterHeaderSize + kRosterRecordSize * static_cast<size_t>(players));
    EXPECT_EQ(block[0] | block[1] << 8, other);
    EXPECT_EQ(block[4], players);
    const PlayRow rows;
    for (int32_t i = 0; i < players; ++i) {
        const uint8_t* record = &block[kRosterHeaderSize + kRosterRecordSize * static_cast<size_t>(i)];
        EXPECT_EQ(rows.Team(record[50] | record[51] << 8), other);
    }

    // The user's block is the same copy of his own team.
    std::vector<uint8_t> users;
    std::vector<uint8_t> copied;
    ASSERT_EQ(RosterBlockWrite(users), DbResult::Ok);
    ASSERT_EQ(CopyTeamRosterRecords(team, copied), DbResult::Ok);
    EXPECT_EQ(copied, users);

    // A team with nobody is its header alone.
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where TGID = ?"_q, kFreeAgentTeam, other), DbResult::Ok);
    // The vector still holds the full roster from before, so this also shows that old contents are
    // replaced and not added to.
    ASSERT_EQ(CopyTeamRosterRecords(other, block), DbResult::Ok);
    // Eight bytes: the id low byte first, then zeros, which include the player count at bytes 4
    // and 5.
    EXPECT_EQ(block,
              (std::vector<uint8_t>{static_cast<uint8_t>(other), static_cast<uint8_t>(other >> 8), 0, 0, 0, 0, 0, 0}));
}

TEST_F(FranchiseServices, DistinctDrawsCoverTheirRangeWithoutRepeats)
{
    std::array<int32_t, 5> all{};
    // Five draws from 10 to 14 must use each value once, so after sorting there is one possible
    // result whatever the draw order.
    ASSERT_TRUE(RandomDistinct(10, 14, all));
    std::ranges::sort(all);
    EXPECT_EQ(all, (std::array<int32_t, 5>{10, 11, 12, 13, 14}));
    std::array<int32_t, 6> tooMany{};
    // Six distinct values cannot come from a range of five, and the call reports that instead of
    // repeating one.
    EXPECT_FALSE(RandomDistinct(10, 14, tooMany));
}

TEST_F(FranchiseServices, StaffCandidatesMailNeedsThreeForTheWantedPost)
{
    // A goal to hire a receivers coach picks that post.
    WeeklyGoalList goals;
    WeeklyGoalsClear(goals);
    ASSERT_TRUE(WeeklyGoalsAddStaff(goals, static_cast<uint32_t>(StaffPost::Receivers)));
    ASSERT_EQ(WeeklyGoalsSave(goals), DbResult::Ok);
    // Clears the market of receivers coaches, so that the candidates counted later are exactly
    // those released below. There may be none to move, hence the tolerance for an update that
    // matches no row.
    ASSERT_EQ(AllowNoRow(DbExec("update SKVR set TGID = ? where TGID = ? and COPS = ?"_q, kRetiredTeam, kFreeAgentTeam,
                                StaffPost::Receivers)),
              DbResult::Ok);
    std::vector<SkivorId> pool;
    SkivorId skivor = kNoSkivor;
    DbScan assistants("select CCID into ? from SKVR where TGID <= ? and COPS = ?"_q, &skivor, kLastLeagueTeam,
                      StaffPost::Receivers);
    // The size is tested before the scan moves on, so no further row is read once three are found.
    // Next() writes each id into skivor through the bound address.
    while (pool.size() < 3 && assistants.Next())
        pool.push_back(skivor);
    ASSERT_EQ(pool.size(), 3u);
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ? or CCID = ?"_q, kFreeAgentTeam, pool[0], pool[1]),
              DbResult::Ok);
    const int32_t before = MailInbox::Count();
    // Starts as the opposite of the expected answer, so the check proves that the call sets it
    // even when it sends nothing.
    bool sent = true;
    ASSERT_EQ(StaffCandidatesMail(sent), DbResult::Ok);
    EXPECT_FALSE(sent);  // two are not enough
    EXPECT_EQ(MailInbox::Count(), before);

    // The third release reaches the threshold; the first two are still free agents.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kFreeAgentTeam, pool[2]), DbResult::Ok);
    ASSERT_EQ(StaffCandidatesMail(sent), DbResult::Ok);
    EXPECT_TRUE(sent);
    EXPECT_EQ(MailInbox::Count(), before + 1);
}

TEST_F(FranchiseServices, CombineSlotsFollowTheHeadSkivorsEthicAndTheBoard)
{
    // An empty board makes the first figures the full number of slots, with none taken.
    ASSERT_EQ(DbExec("delete from PTBS"_q), DbResult::Ok);
    // COPS 0 selects the head post, whose CETH decides how many slots a day has.
    ASSERT_EQ(DbExec("update SKVR set CETH = 86 where TGID = ? and COPS = 0"_q, team), DbResult::Ok);
    EXPECT_EQ(CombineOpenSlots(team, 1), 11);
    EXPECT_EQ(CombineOpenSlots(team, 5), 0);
    PlayerId prospect = kNoPlayer;
    DbScan quarterbacks("select PGID into ? from PLAY where TGID = ? and PPOS = 0"_q, &prospect, kDraftPoolTeam);
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(quarterbacks.Next());
        ASSERT_TRUE(FranScoutingAdd(prospect));
    }
    // The four passers use up slots of the first day alone: 11 - 4 = 7, while the second day keeps
    // its 11.
    EXPECT_EQ(CombineOpenSlots(team, 1), 7);
    EXPECT_EQ(CombineOpenSlots(team, 2), 11);
    ASSERT_EQ(DbExec("update SKVR set CETH = 50 where TGID = ? and COPS = 0"_q, team), DbResult::Ok);
    // The lower CETH gives 8 slots, of which the four listed passers still take 4.
    EXPECT_EQ(CombineOpenSlots(team, 1), 4);

    // The first day sees the board's passers and kickers, the second its backs and linemen; no day comes after the
    // fourth.
    const PlayerId back = DbValueOr(kNoPlayer, "select PGID from PLAY where TGID = ? and PPOS = 1"_q, kDraftPoolTeam);
    ASSERT_TRUE(FranScoutingAdd(back));
    std::vector<PlayerId> seen;
    ASSERT_EQ(CombineDayList(1, seen), DbResult::Ok);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(std::ranges::count(seen, back), 0);
    ASSERT_EQ(CombineDayList(2, seen), DbResult::Ok);
    EXPECT_EQ(seen, std::vector<PlayerId>{back});
    ASSERT_EQ(CombineDayList(3, seen), DbResult::Ok);
    // The vector held the back from the day before, so an empty result shows that each call starts
    // the list afresh.
    EXPECT_TRUE(seen.empty());
    // A day past the fourth is not an error: the call succeeds with an empty list.
    ASSERT_EQ(CombineDayList(5, seen), DbResult::Ok);
    EXPECT_TRUE(seen.empty());
}

TEST_F(FranchiseServices, CombineProspectsComeNearestTheProjectionFirst)
{
    ASSERT_EQ(DbExec("delete from PTBS"_q), DbResult::Ok);
    // Gives each prospect the same known starting grade, against which the last check can see the
    // range narrow.
    ASSERT_EQ(DbExec("update PLAY set SCRG = 10 where TGID = ?"_q, kDraftPoolTeam), DbResult::Ok);
    // The prospect list outlives a single call and is read back below, where leftovers would count
    // as picks.
    CombineProspectList().players.clear();
    std::vector<int32_t> projections;
    int32_t projected = 0;
    DbScan all("select PDPI into ? from PLAY where TGID = ? and PPOS = 3"_q, &projected, kDraftPoolTeam);
    while (all.Next())
        projections.push_back(projected);
    ASSERT_GE(projections.size(), 4u);
    std::ranges::sort(projections);
    // The lower middle value leaves at least two entries at or below it. With 100, 120, 140 and
    // 160 the index is 4 / 2 - 1 = 1, so the projection is 120.
    const int32_t projection = projections[projections.size() / 2 - 1];
    int32_t added = 0;
    ASSERT_EQ(CombineAddProspects(team, Position::WR, projection, 4, added), DbResult::Ok);
    ASSERT_EQ(added, 4);
    const PlayRow rows;
    std::vector<int32_t> taken;
    for (PlayerId player : CombineProspectList().players) {
        EXPECT_TRUE(FranScoutingListed(player));
        EXPECT_EQ(rows.Position(player), Position::WR);
        taken.push_back(rows.Field(player, "PDPI"_cc));
    }
    // Taken in turn from either side of the projection: the two nearest at or below it and the two nearest above.
    std::vector<int32_t> below;
    std::vector<int32_t> above;
    int32_t pick = 0;
    DbScan receivers("select PDPI into ? from PLAY where TGID = ? and PPOS = 3"_q, &pick, kDraftPoolTeam);
    while (receivers.Next())
        (pick <= projection ? below : above).push_back(pick);
    ASSERT_GE(below.size(), 2u);
    ASSERT_GE(above.size(), 2u);
    // Sorted downwards so that the nearest comes first; the values above need the usual upward
    // order for the same reason.
    std::ranges::sort(below, std::greater<>());
    std::ranges::sort(above);
    // With 100, 120, 140, 160 and a projection of 120 the order is 120, 140, 100, 160.
    std::vector<int32_t> expected{below[0], above[0], below[1], above[1]};
    EXPECT_EQ(taken, expected);

    // The scouting of one of them narrows the team's range of him.
    const PlayerId first = CombineProspectList().players.front();
    ASSERT_EQ(CombineScoutProspect(first, team), DbResult::Ok);
    EXPECT_LT(rows.ScoutingGrade(first), 10);
}

}  // namespace
}  // namespace franchise
