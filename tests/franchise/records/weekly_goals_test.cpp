// The user's weekly goals on the starter league: the list and its storage, the texts and link ids that the screens
// show, and how goals are measured, made and reported.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "support/franchise/calendar_rows.h"
#include "support/franchise/franchise_fixture.h"

#include <set>

namespace franchise {
namespace {

// The sides index a list's slots and counts, and they are the same numbers that the WGPD column
// stores: a row inserted with WGPD = 1 is loaded under kCurrent, one with 0 under kPrevious. Any
// other number, such as the 2 tried below, is no side.
constexpr uint32_t kCurrent = 1;
constexpr uint32_t kPrevious = 0;

// The slot that the calendar takes as now while TestClock is its source. SetUp does not reset it,
// so a test that depends on the time of year sets it before it asks for a category or makes a
// week.
Slot gClock = 0;

// Goal texts are in upper case, so a player's name is raised before it is searched for in one. A
// text that equals its own Upper holds no lower-case letter.
[[nodiscard]] std::string Upper(std::string text)
{
    std::ranges::transform(text, text.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

Slot TestClock()
{
    return gClock;
}

// Each test runs with the first team in the user's hands, the front-end texts loaded, the test
// clock in place and an empty list. The notices gather in the order they are told, so the last one
// is the latest change.
class WeeklyGoals : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
        // A fatal assertion inside a helper returns only from that helper; the wrapper makes SetUp
        // stop as well. The team is read after this, because it is the handed-over team that the
        // tests need.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        team = FranUserTeamId();
        CalSetClockSource(TestClock);
        // The hook keeps a pointer to this fixture, which is why TearDown must replace it with an
        // empty one before the fixture is destroyed.
        WeeklyGoalsSetNoticeHook([this](GoalNotice notice) { notices.push_back(notice); });
        WeeklyGoalsClear(list);
    }

    void TearDown() override
    {
        WeeklyGoalsSetNoticeHook({});
        CalSetClockSource(nullptr);
        ASSERT_EQ(UnloadUiTextTable(), DbResult::Ok);
        test::FranchiseTest::TearDown();
    }

    // The first row that the query yields for the user's team at that position, or kNoPlayer when
    // there is none. Updates of other columns leave the lookup's conditions unchanged, so the
    // tests repeat it to reach the same player.
    [[nodiscard]] PlayerId PlayerAt(int32_t position) const
    {
        return DbValueOr(kNoPlayer, "select PGID from PLAY where TGID = ? and PPOS = ?"_q, team, position);
    }

    TeamId team = kNoTeam;
    WeeklyGoalList list;
    std::vector<GoalNotice> notices;
};

TEST_F(WeeklyGoals, LoadKeepsTwentyInRowOrderAndPassesOverBadRows)
{
    ASSERT_EQ(DbExec("delete from WKGL"_q), DbResult::Ok);
    // Only the first byte is 7 and the rest are zero; it is the mark by which the loaded slots
    // show that the data bytes were read.
    const std::array<uint8_t, kGoalDataSize> data{7};
    // Five rows more than a side holds. The progress is the row's number, so the loaded slots show
    // both the order and which rows were left out: 0 to 19 stay, 20 to 24 do not.
    for (uint32_t row = 0; row < 25; ++row) {
        const uint32_t kind = row % 3 == 0 ? 33u : 32u;
        ASSERT_EQ(DbExec("insert into WKGL set WGID = ?, WGCO = 0, WGPE = ?, WGDA = ?, WGPD = 1"_q, kind, row,
                         std::span<const uint8_t>(data)),
                  DbResult::Ok);
    }
    ASSERT_EQ(DbExec("insert into WKGL set WGID = 35, WGPD = 0"_q), DbResult::Ok);  // no such kind
    // This row is valid and follows the bad one on the same side, so a count of 1 there shows that
    // loading goes on after a bad row. WGCO = 1 is what makes it count as achieved.
    ASSERT_EQ(DbExec("insert into WKGL set WGID = 30, WGPD = 0, WGPE = 100, WGCO = 1"_q), DbResult::Ok);

    ASSERT_EQ(WeeklyGoalsLoad(list), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsCount(list, kCurrent), 20u);
    for (uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(list.slots[kCurrent][i].progress, i);
        EXPECT_EQ(list.slots[kCurrent][i].data[0], 7);
    }
    ASSERT_EQ(WeeklyGoalsCount(list, kPrevious), 1u);
    EXPECT_EQ(WeeklyGoalsKindAt(list, 0, kPrevious), GoalKind::HireStaff);
    EXPECT_EQ(WeeklyGoalsAchievedCount(list, kPrevious), 1u);

    // Saved and read again, the list is the same, with last week's goal stored first.
    ASSERT_EQ(WeeklyGoalsSave(list), DbResult::Ok);
    // The table held 27 rows: 25 current ones, the bad one and last week's. Saving replaces them
    // with what the list holds, 20 + 1 = 21.
    EXPECT_EQ(DbValueOr(-1, "select count(*) from WKGL"_q), 21);
    EXPECT_EQ(DbValueOr(-1, "select WGPD from WKGL"_q), 0);
    WeeklyGoalList again;
    ASSERT_EQ(WeeklyGoalsLoad(again), DbResult::Ok);
    for (uint32_t side = 0; side < kGoalSideCount; ++side) {
        ASSERT_EQ(again.counts[side], list.counts[side]);
        // The comparison runs over the whole side and not just up to the count, so unused slots
        // must also come back the same.
        for (uint32_t i = 0; i < kGoalsPerSide; ++i) {
            EXPECT_EQ(again.slots[side][i].kind, list.slots[side][i].kind);
            EXPECT_EQ(again.slots[side][i].data, list.slots[side][i].data);
            EXPECT_EQ(again.slots[side][i].progress, list.slots[side][i].progress);
        }
    }
}

TEST_F(WeeklyGoals, ListOperationsRefuseWhatDoesNotExist)
{
    EXPECT_EQ(WeeklyGoalsAverageProgress(list, kCurrent), 100u);  // an empty side
    // A side that does not exist answers like an empty one: complete at 100, with a count of 0.
    EXPECT_EQ(WeeklyGoalsAverageProgress(list, 2), 100u);
    EXPECT_EQ(WeeklyGoalsCount(list, 2), 0u);
    EXPECT_EQ(WeeklyGoalsSlot(list, 20, kCurrent), nullptr);
    EXPECT_FALSE(WeeklyGoalsAddPlayer(list, GoalKind::InjuryCover, 1, 0));  // outside the adder's kinds
    EXPECT_FALSE(WeeklyGoalsAddPlain(list, GoalKind::HireStaff));
    // The posts run 1 to 11 and then 1 to 9 again, so the side fills up to its twenty with
    // repeated posts; the adder does not refuse a duplicate.
    for (uint32_t post = 0; post < 20; ++post)
        ASSERT_TRUE(WeeklyGoalsAddStaff(list, post % 11 + 1));
    EXPECT_FALSE(WeeklyGoalsAddGroup(list, 1));  // full
    // A count above the capacity is cut to it, 21 to 20, so that later loops over the count stay
    // inside the slots.
    WeeklyGoalsSetCount(list, 21, kCurrent);
    EXPECT_EQ(WeeklyGoalsCount(list, kCurrent), 20u);
    list.slots[kCurrent][0].progress = 50;
    list.slots[kCurrent][1].progress = 51;
    // The other eighteen goals are still at 0, and the division drops the fraction: (50 + 51) / 20
    // = 5.
    EXPECT_EQ(WeeklyGoalsAverageProgress(list, kCurrent), 101u / 20);
    EXPECT_TRUE(WeeklyGoalsIsTransaction(list, 3, kCurrent));

    // The roll-over moves the current side to the previous one and empties the current slots
    // themselves, not just their count. An entry is then refused because its index is past the
    // count, although the slot exists in the array.
    WeeklyGoalsRollOver(list);
    EXPECT_EQ(WeeklyGoalsCount(list, kPrevious), 20u);
    EXPECT_EQ(WeeklyGoalsCount(list, kCurrent), 0u);
    EXPECT_EQ(list.slots[kCurrent][0].kind, GoalKind::Empty);
    EXPECT_EQ(WeeklyGoalsEntry(list, 0, kCurrent), nullptr);
}

TEST_F(WeeklyGoals, LinkIdsOfTheScreens)
{
    struct Case {
        GoalKind kind;
        uint32_t position;  ///< the position word, or the first word for the roster and group goals
        int32_t link;
    };
    // A re-sign goal's link is its position, except that 11 and 12 change places, as do 17 and 18.
    // Positions outside a kind's range, and kinds that no screen links to, give kNoGoalLink.
    const Case cases[] = {
        {GoalKind::Resign, 5, 5},
        {GoalKind::Resign, 11, 12},
        {GoalKind::Resign, 12, 11},
        {GoalKind::Resign, 17, 18},
        {GoalKind::Resign, 18, 17},
        {GoalKind::Resign, 23, kNoGoalLink},
        {GoalKind::FillRoster, 3, 125},
        {GoalKind::FillRoster, 17, kNoGoalLink},
        {GoalKind::BuildGroup, 2, 141},
        {GoalKind::StarStarter, 0, 102},
        {GoalKind::StarStarter, 16, 158},
        {GoalKind::WeakStarter, 0, 101},
        {GoalKind::WeakStarter, 16, 157},
        {GoalKind::WeakStarter, 19, kNoGoalLink},
        {GoalKind::HireStaff, 1, kNoGoalLink},
        {GoalKind::DraftPosition, 1, kNoGoalLink},
        {GoalKind::FirstMatchup, 0, 121},
        {GoalKind::PassPlays, 0, 114},
        {GoalKind::InjuryCover, 0, 107},
    };
    for (const Case& c : cases) {
        WeeklyGoal goal;
        goal.kind = c.kind;
        // Roster and group goals keep their position or group in word 0. The other kinds here have
        // it in word 1, since word 0 of a re-sign goal, for one, holds the player.
        const bool firstWord = c.kind == GoalKind::FillRoster || c.kind == GoalKind::BuildGroup;
        goal.SetWord(firstWord ? 0 : 1, c.position);
        EXPECT_EQ(WeeklyGoalLinkId(goal), c.link) << "kind " << static_cast<int>(c.kind) << " at " << c.position;
    }

    ASSERT_TRUE(WeeklyGoalsAddPlain(list, GoalKind::RunPlays));
    EXPECT_NE(WeeklyGoalsFindByLink(list, 119), nullptr);
    // The goal now has kNoGoalLink as its own link id. A search for that value must still find
    // nothing, or it would return whichever unlinked goal came first.
    list.slots[kCurrent][0].kind = GoalKind::HireStaff;
    EXPECT_EQ(WeeklyGoalsFindByLink(list, kNoGoalLink), nullptr);
}

TEST_F(WeeklyGoals, DroppingResignGoalsKeepsTheOthersInOrder)
{
    // Two of the three re-sign goals share position 11 and stand on either side of a staff goal,
    // so dropping them has to close two separate gaps.
    ASSERT_TRUE(WeeklyGoalsAddResign(list, 1, 11));
    ASSERT_TRUE(WeeklyGoalsAddStaff(list, 3));
    ASSERT_TRUE(WeeklyGoalsAddResign(list, 2, 11));
    ASSERT_TRUE(WeeklyGoalsAddResign(list, 3, 4));
    ASSERT_TRUE(WeeklyGoalsAddGroup(list, 5));
    EXPECT_FALSE(WeeklyGoalsDropResign(list, kNoResignLink));
    EXPECT_FALSE(WeeklyGoalsDropResign(list, 11));  // position 11 is linked as 12
    // The argument is a link id and not a position: 12 stands for position 11, so players 1 and 2
    // go, while player 3 at position 4 stays between the staff and group goals.
    ASSERT_TRUE(WeeklyGoalsDropResign(list, 12));
    ASSERT_EQ(WeeklyGoalsCount(list, kCurrent), 3u);
    EXPECT_EQ(list.slots[kCurrent][0].kind, GoalKind::HireStaff);
    EXPECT_EQ(list.slots[kCurrent][1].PlayerAt(0), 3);
    EXPECT_EQ(list.slots[kCurrent][2].kind, GoalKind::BuildGroup);
    // Five goals became three. The two slots left at the end must be emptied, kind and data, so
    // that no moved goal remains there as a second copy.
    for (uint32_t i = 3; i < 5; ++i) {
        EXPECT_EQ(list.slots[kCurrent][i].kind, GoalKind::Empty);
        EXPECT_EQ(list.slots[kCurrent][i].data, (std::array<uint8_t, kGoalDataSize>{}));
    }
}

TEST_F(WeeklyGoals, TextsFillTheirTokensForTheirKindsOnly)
{
    const std::string quarterback = LookupUiText("GP24");
    // The arguments are the position and then the number wanted. One player and three players are
    // tried because the text takes the plural S from the number.
    ASSERT_TRUE(WeeklyGoalsAddRoster(list, 0, 1));
    ASSERT_TRUE(WeeklyGoalsAddRoster(list, 0, 3));
    const std::string one = WeeklyGoalText(list, 0, kCurrent);
    const std::string three = WeeklyGoalText(list, 1, kCurrent);
    EXPECT_NE(one.find(" 1 HEALTHY " + quarterback + " "), std::string::npos) << one;
    EXPECT_NE(three.find(" 3 HEALTHY " + quarterback + "S "), std::string::npos) << three;
    // Tokens in the stored texts begin with this character, so none may be left once the text is
    // filled.
    EXPECT_EQ(one.find('<'), std::string::npos);

    const PlayerId injured = PlayerAt(0);
    PlayerId backup = kNoPlayer;
    // The backup must be another quarterback than the injured one, since the text is searched for
    // both names.
    ASSERT_EQ(
        DbExec("select PGID into ? from PLAY where TGID = ? and PPOS = 0 and PGID != ?"_q, &backup, team, injured),
        DbResult::Ok);
    ASSERT_TRUE(WeeklyGoalsAddInjuryCover(list, injured, backup, 0));
    const PlayRow players;
    const std::string cover = WeeklyGoalText(list, 2, kCurrent);
    EXPECT_NE(cover.find(Upper(players.ShortName(injured))), std::string::npos) << cover;
    EXPECT_NE(cover.find(Upper(players.ShortName(backup))), std::string::npos) << cover;
    EXPECT_NE(cover.find(quarterback), std::string::npos) << cover;

    // A goal without a text of its own, and a goal that is not there.
    ASSERT_TRUE(WeeklyGoalsAddMatchup(list, GoalKind::Unused, {}));
    EXPECT_EQ(WeeklyGoalText(list, 3, kCurrent), "");
    EXPECT_EQ(WeeklyGoalText(list, 4, kCurrent), "");
    // The number shown counts from one, so index 2 reads 3.
    EXPECT_EQ(WeeklyGoalNumberText(list, 2, kCurrent), "3.");
}

TEST_F(WeeklyGoals, MeasuresOfRosterGroupAndStaffGoals)
{
    // The user's quarterbacks: exactly one of them available.
    ASSERT_EQ(DbExec("update PLAY set PCYL = 0 where TGID = ? and PPOS = 0"_q, team), DbResult::Ok);
    // With every quarterback's PCYL at 0, this one alone counts as available; his injury rows are
    // deleted next, because an injury could take him out of the count again.
    ASSERT_EQ(DbExec("update PLAY set PCYL = 2 where PGID = ?"_q, PlayerAt(0)), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from INJY where PGID = ?"_q, PlayerAt(0)), DbResult::Ok);
    // One available of two wanted gives 50. The next goal wants none, which must measure as
    // complete and not divide by zero.
    ASSERT_TRUE(WeeklyGoalsAddRoster(list, 0, 2));
    ASSERT_TRUE(WeeklyGoalsAddRoster(list, 0, 0));
    ASSERT_TRUE(WeeklyGoalsAddStaff(list, 1));
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and COPS = 1"_q, team), DbResult::Ok);
    // Measuring also sorts the list. The goals were added as half done, complete and empty, and
    // stand afterwards as 0, 50, 100, so the indices below are not those of the adding order.
    ASSERT_EQ(WeeklyGoalsMeasureAll(list), DbResult::Ok);
    // Ordered by progress, lowest first: the empty post, half the quarterbacks, a target of none.
    EXPECT_EQ(list.slots[kCurrent][0].kind, GoalKind::HireStaff);
    EXPECT_EQ(list.slots[kCurrent][0].progress, 0);
    EXPECT_EQ(list.slots[kCurrent][1].progress, 50);
    EXPECT_EQ(list.slots[kCurrent][1].achieved, 0);
    EXPECT_EQ(list.slots[kCurrent][2].progress, 100);
    EXPECT_EQ(list.slots[kCurrent][2].achieved, 1);
    EXPECT_EQ(RosterAvailableAt(0), 0);  // the snapshot is gone

    // A position group at half its scouted range or more is complete; a missing player measures nothing.
    WeeklyGoal group;
    group.kind = GoalKind::BuildGroup;
    group.SetWord(0, static_cast<uint32_t>(PositionGroup::QB));
    WeeklyGoalMeasure(group);
    const PlayerId starter =
        DbValueOr(kNoPlayer, "select PGID from DCHT where TGID = ? and PPOS = 0 and ddep = 0"_q, team);
    const uint8_t range = PlayerRangeProgress(starter, Position::QB);
    // The range is capped at 50 and doubled: 30 would give 60, and 50 or 70 would give 100. The
    // goal is achieved from 50 on, exactly where the progress reaches 100.
    EXPECT_EQ(group.progress, std::min<int32_t>(range, 50) * 2);
    EXPECT_EQ(group.achieved, range >= 50);
    EXPECT_EQ(PlayerRangeProgress(kNoPlayer, Position::QB), 0);
}

TEST_F(WeeklyGoals, StaffWeekMakesOneGoalForEachPostAndUpdatesTellWhatChanged)
{
    gClock = CalEventSlot(Milestone::OffseasonStart);
    ASSERT_EQ(WeeklyGoalCategory(), GoalCategory::StaffWeek);
    EXPECT_EQ(WeeklyGoalCategoryTitle(), LookupUiText("KV00"));
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ? and COPS > 0"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and COPS = 1 or COPS = 2"_q, team), DbResult::Ok);

    bool made = false;
    // A goal is made for every one of the eleven posts, the filled ones too. Making does not
    // measure, so none counts as achieved yet.
    ASSERT_EQ(WeeklyGoalsNewWeek(&made), DbResult::Ok);
    EXPECT_TRUE(made);
    ASSERT_EQ(WeeklyGoalsLoad(list), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsCount(list, kCurrent), 11u);
    for (uint32_t i = 0; i < 11; ++i)
        EXPECT_EQ(list.slots[kCurrent][i].kind, GoalKind::HireStaff);
    EXPECT_EQ(list.slots[kCurrent][0].Word(0), 1u);  // made in post order, progress 0
    EXPECT_EQ(WeeklyGoalsAchievedCount(list, kCurrent), 0u);

    // While the season simulates, or waits between two tasks, the goals are left as they are stored.
    for (RunState state : {RunState::SimRun, RunState::Idle}) {
        // A measurement in either state would find the filled posts and raise the achieved count
        // above 0, so a count of 0 and no notice show that the update left the goals alone.
        Season().SetRunState(state);
        ASSERT_EQ(WeeklyGoalsUpdate(), DbResult::Ok);
        ASSERT_EQ(WeeklyGoalsLoad(list), DbResult::Ok);
        EXPECT_EQ(WeeklyGoalsAchievedCount(list, kCurrent), 0u);
    }
    EXPECT_TRUE(notices.empty());
    Season().SetRunState(RunState::TaskRunning);

    // Measured: nine posts are filled.
    ASSERT_EQ(WeeklyGoalsUpdate(), DbResult::Ok);
    // The count went from 0 to 9 in one update, and that gives one notice, not one for each goal.
    EXPECT_EQ(notices, std::vector<GoalNotice>{GoalNotice::Gained});
    // One gained and one lost: the count stays and nothing is told.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ? and COPS = 1"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and COPS = 3"_q, team), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsUpdate(), DbResult::Ok);
    EXPECT_EQ(notices.size(), 1u);
    // Only one lost.
    WeeklyGoalsPromptShown();
    // Posts 1 and 3 have changed places among the filled ones, so nine were achieved before this;
    // losing post 4 leaves eight.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 0 where TGID = ? and COPS = 4"_q, team), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsUpdate(), DbResult::Ok);
    EXPECT_EQ(notices.back(), GoalNotice::Lost);
    // The prompt was marked as shown just before the loss. A change that is told clears the mark,
    // so that the prompt can appear again.
    EXPECT_FALSE(WeeklyGoalsPromptWasShown());
    // All of them.
    ASSERT_EQ(DbExec("update SKVR set CCYL = 2 where TGID = ? and COPS > 0"_q, team), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsUpdate(), DbResult::Ok);
    // Going from eight to eleven is also a gain, but completing the list is told as AllAchieved
    // instead.
    EXPECT_EQ(notices.back(), GoalNotice::AllAchieved);

    // A new week keeps the measured goals as last week's.
    ASSERT_EQ(WeeklyGoalsNewWeek(&made), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsLoad(list), DbResult::Ok);
    EXPECT_EQ(WeeklyGoalsAchievedCount(list, kPrevious), 11u);
    EXPECT_EQ(WeeklyGoalsAchievedCount(list, kCurrent), 0u);
}

TEST_F(WeeklyGoals, AGameWeekMakesMatchupAndLineupGoalsWithFullTexts)
{
    gClock = static_cast<Slot>(CalEventSlot(Milestone::RegularSeasonStart) + kSlotsPerDay);
    ASSERT_EQ(WeeklyGoalCategory(), GoalCategory::GameWeek);
    // The user's starting quarterback is out for weeks: his backup is to stand in.
    const PlayerId starter =
        DbValueOr(kNoPlayer, "select PGID from DCHT where TGID = ? and PPOS = 0 and ddep = 0"_q, team);
    const PlayerId backup =
        DbValueOr(kNoPlayer, "select PGID from DCHT where TGID = ? and PPOS = 0 and ddep = 1"_q, team);
    ASSERT_NE(starter, kNoPlayer);
    ASSERT_NE(backup, kNoPlayer);
    // Other injuries of the team could make cover goals of their own, and the search below returns
    // a single goal of that kind; with these rows gone, the starter's is the only injury.
    ASSERT_EQ(DbExec("delete from INJY where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJT = 1, INJL = 30"_q, starter, team), DbResult::Ok);
    // One game of the user's is still to be played.
    int32_t week = 0;
    int32_t number = 0;
    ASSERT_EQ(DbExec("select SEWN into ?, SGNM into ? from SCHD where GHTG = ?"_q, &week, &number, team), DbResult::Ok);
    // The week and the game's number together name one game, so both are needed to change just the
    // one that was read.
    ASSERT_EQ(DbExec("update SCHD set GSTA = 1 where SEWN = ? and SGNM = ?"_q, week, number), DbResult::Ok);

    bool made = false;
    ASSERT_EQ(WeeklyGoalsNewWeek(&made), DbResult::Ok);
    ASSERT_TRUE(made);
    ASSERT_EQ(WeeklyGoalsLoad(list), DbResult::Ok);
    const uint32_t count = WeeklyGoalsCount(list, kCurrent);
    ASSERT_GE(count, 1u);
    ASSERT_LE(count, kGoalsPerSide);
    const WeeklyGoal* cover = WeeklyGoalsFindKind(list, GoalKind::InjuryCover);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->PlayerAt(0), starter);
    EXPECT_EQ(cover->PlayerAt(1), backup);
    EXPECT_EQ(cover->Position(), 0u);
    // The receivers' matchup with the opponent lists one of the user's receivers or cornerbacks.
    const WeeklyGoal* receivers = nullptr;
    for (uint32_t i = 0; i < count && receivers == nullptr; ++i) {
        const auto kind = static_cast<uint32_t>(list.slots[kCurrent][i].kind);
        if (kind >= 3 && kind <= 14)
            receivers = &list.slots[kCurrent][i];
    }
    ASSERT_NE(receivers, nullptr);
    // The matchup may list a player from either side of the ball, so both positions are accepted,
    // 3 for a receiver and 16 for a cornerback, but he must be on the user's team.
    const int32_t listed = PlayRow().Field(receivers->PlayerAt(0), "PPOS"_cc);
    EXPECT_TRUE(listed == 3 || listed == 16) << listed;
    EXPECT_EQ(PlayRow().Team(receivers->PlayerAt(0)), team);
    EXPECT_EQ(receivers->PlayerAt(1), kNoPlayer);
    for (uint32_t i = 0; i < count; ++i) {
        const WeeklyGoal& goal = list.slots[kCurrent][i];
        const auto kind = static_cast<uint32_t>(goal.kind);
        // Kind 2 and the kinds from 30 on, such as HireStaff at 30, belong to other parts of the
        // year and must not be made in a game week.
        const bool gameWeekKind = kind <= 1 || (kind >= 3 && kind <= 29);
        EXPECT_TRUE(gameWeekKind) << kind;
        const std::string text = WeeklyGoalText(list, i, kCurrent);
        EXPECT_FALSE(text.empty()) << kind;
        EXPECT_EQ(text.find('<'), std::string::npos) << text;
        EXPECT_EQ(text, Upper(text));
        EXPECT_LE(goal.progress, 100);
        if (i > 0) {
            EXPECT_GE(goal.progress, list.slots[kCurrent][i - 1].progress);  // lowest first once measured
        }
    }
}

TEST_F(WeeklyGoals, EachPartOfTheYearHasItsCategoryFromItsFirstDayToItsLast)
{
    struct Case {
        Milestone from;
        Slot offset;  ///< after the milestone's slot; a day before the next period's start is its last day
        GoalCategory category;
    };
    const Slot day = kSlotsPerDay;
    // An offset of 1 tests the first slots of a period. The longer ones test that it lasts: a day
    // after ResigningEnd is still Resigning, and seven days after FreeAgencyStart is still
    // FreeAgency.
    const Case cases[] = {
        {Milestone::OffseasonStart, 1, GoalCategory::StaffWeek},
        {Milestone::ResigningStart, 1, GoalCategory::Resigning},
        {Milestone::ResigningEnd, day, GoalCategory::Resigning},
        {Milestone::FreeAgencyStart, 1, GoalCategory::FreeAgency},
        {Milestone::FreeAgencyStart, 7 * day, GoalCategory::FreeAgency},
        {Milestone::DraftStart, 1, GoalCategory::Draft},
        {Milestone::DraftEnd, 1, GoalCategory::LateFreeAgency},
        {Milestone::TrainingCampStart, 1, GoalCategory::TrainingCamp},
        {Milestone::RegularSeasonStart, day, GoalCategory::GameWeek},
    };
    for (const Case& c : cases) {
        gClock = static_cast<Slot>(CalEventSlot(c.from) + c.offset);
        EXPECT_EQ(WeeklyGoalCategory(), c.category)
            << "milestone " << static_cast<int32_t>(c.from) << " + " << c.offset << " at slot " << gClock;
    }
}

TEST_F(WeeklyGoals, OutsideTheGoalPeriodsNothingIsMadeOrStored)
{
    gClock = static_cast<Slot>(CalEventSlot(Milestone::BreakStart) + kSlotsPerDay);
    ASSERT_EQ(WeeklyGoalCategory(), GoalCategory::None);
    ASSERT_EQ(DbExec("delete from WKGL"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into WKGL set WGID = 30, WGPD = 1, WGDA = ?"_q,
                     std::span<const uint8_t>(std::array<uint8_t, kGoalDataSize>{1})),
              DbResult::Ok);
    // It starts as true so that the false afterwards shows that the call wrote it.
    bool made = true;
    ASSERT_EQ(WeeklyGoalsNewWeek(&made), DbResult::Ok);
    EXPECT_FALSE(made);
    // The stored goal is still on the current side. A roll-over would have saved it with 0, so the
    // table was not touched.
    EXPECT_EQ(DbValueOr(-1, "select WGPD from WKGL"_q), 1);
    EXPECT_EQ(WeeklyGoalCategoryTitle(), "");
    EXPECT_EQ(WeeklyGoalEventSlot(7), kNoGoalEventSlot);
}

TEST_F(WeeklyGoals, GoalEventsArePostedAtEachGoalMomentAndEachGameWeek)
{
    SeasonManager& season = Season();
    ASSERT_EQ(season.Start(), DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), DbResult::Ok);  // which posts the year's goal events once
    // A multiset keeps a slot once for every event posted there; a set would hide a second posting
    // at the same slot.
    const auto postedAt = [&] {
        std::multiset<Slot> slots;
        for (const EventRow& event : test::CalendarEvents()) {
            if (event.type == EventKind::Messages)
                slots.insert(event.slot);
        }
        return slots;
    };
    // The calendar has its goal events already, so this posting adds each of them a second time.
    // What it added is the difference between the two readings.
    const std::multiset<Slot> before = postedAt();
    ASSERT_EQ(WeeklyGoalsPostEvents(static_cast<int32_t>(EventKind::Messages)), DbResult::Ok);
    std::multiset<Slot> added = postedAt();
    // Erasing through the iterator takes away one copy of the slot. Erasing by value would remove
    // the new posting together with the old one.
    for (Slot slot : before)
        added.erase(added.find(slot));

    std::multiset<Slot> expected;
    for (Milestone moment : {Milestone::OffseasonStart, Milestone::ResigningStart, Milestone::FreeAgencyStart,
                             Milestone::DraftStart, Milestone::DraftEnd, Milestone::TrainingCampStart})
        expected.insert(CalEventSlot(moment));
    size_t gameWeeks = 0;
    for (const TaskRow& task : test::CalendarTasks()) {
        // The event is posted at the start of the meeting's day and not at the meeting's own slot.
        // The first day of the preseason is included, the slot where the postseason ends is not.
        const Slot day = CalDayStart(task.slot);
        if (task.type == TaskType::ScoutingReportMeeting && day >= CalEventSlot(Milestone::PreseasonStart) &&
            day < CalEventSlot(Milestone::PostseasonEnd)) {
            expected.insert(day);
            ++gameWeeks;
        }
    }
    // Without game weeks in the calendar, the comparison below would test only the six fixed
    // moments and could still pass.
    EXPECT_GT(gameWeeks, 10u);
    EXPECT_EQ(added, expected);
    ASSERT_EQ(season.Shutdown(), DbResult::Ok);
}

TEST_F(WeeklyGoals, TheScreensCopyIsReadUntilFreed)
{
    ASSERT_TRUE(WeeklyGoalsAddDraft(list, 0));
    // The state is set by hand and not measured, so the answers of the screens' copy can come only
    // from what was saved.
    list.slots[kCurrent][0].achieved = 1;
    list.slots[kCurrent][0].progress = 100;
    ASSERT_EQ(WeeklyGoalsSave(list), DbResult::Ok);
    ASSERT_EQ(WeeklyGoalsCacheLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from WKGL"_q), DbResult::Ok);  // not seen by the loaded copy
    EXPECT_EQ(WeeklyGoalsCacheCount(), 1u);
    EXPECT_EQ(WeeklyGoalsCacheAchieved(), 1u);
    EXPECT_TRUE(WeeklyGoalsCacheIsAchieved(0));
    EXPECT_TRUE(WeeklyGoalsCacheIsTransaction(0));
    EXPECT_EQ(WeeklyGoalsCacheProgress(0), 100);
    EXPECT_NE(WeeklyGoalsCacheText(0).find(LookupUiText("GP24")), std::string::npos);
    // Past the count the copy gives an empty text, and once freed it answers like an empty list,
    // with a count of 0 and nothing achieved.
    EXPECT_EQ(WeeklyGoalsCacheText(1), "");
    WeeklyGoalsCacheFree();
    EXPECT_EQ(WeeklyGoalsCacheCount(), 0u);
    EXPECT_FALSE(WeeklyGoalsCacheIsAchieved(0));
}

}  // namespace
}  // namespace franchise
