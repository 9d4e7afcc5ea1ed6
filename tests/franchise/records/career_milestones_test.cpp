// The user's career milestones on the starter league: which results reach them, that each is reached once, which
// clip plays, and how the set is stored.
#include "franchise/data/people_queries.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/calendar.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

using M = CareerMilestone;

// CCYR counts years from 1900, so the calendar year 2005 would be stored as 105.
constexpr int32_t kYearBase = 1900;

// Every test starts from one user skivor with 40 wins, no championship, no seasons on record and
// no team streak, so a milestone is reached through what the test itself sets. Clips are noted in
// a list instead of being played.
class CareerMilestones : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, team), DbResult::Ok);
        // Cleared on every row before it is set on one, so that the chosen skivor is the only one
        // marked.
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CFUC = 1, CCWI = 40, CSBW = 0 where CCID = ?"_q, skivor), DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TSCS = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from CHCA where CCID = ?"_q, skivor), DbResult::Ok);
        FranUserSkivorReset();
        MilestonesSetClipPlayer([this](CareerMilestone milestone) { clips.push_back(milestone); });
        ASSERT_EQ(MilestonesNewCareer(skivor), DbResult::Ok);
    }

    void TearDown() override
    {
        // The clip player holds a pointer to this fixture and would outlive it, so an empty one
        // takes its place before the fixture goes.
        MilestonesSetClipPlayer({});
        test::FranchiseTest::TearDown();
    }

    void AddSeason(int32_t yearsAgo, int32_t wins, int32_t losses, int32_t championships = 0, TeamId with = -1)
    {
        // Zero years ago is the current calendar year. Seasons meant to form a run need
        // consecutive values.
        const int32_t year = CalCalendarYear() - kYearBase - yearsAgo;
        ASSERT_EQ(DbExec("insert into CHCA set CCID = ?, CCYR = ?, TGID = ?, CCRW = ?, CCRL = ?, CCSW = ?"_q, skivor,
                         year, with < 0 ? team : with, wins, losses, championships),
                  DbResult::Ok);
    }

    // Changes the career totals alone; the season rows in CHCA are not brought into line, and a
    // test that needs them adds them itself.
    void SetCareer(int32_t wins, int32_t championships)
    {
        ASSERT_EQ(DbExec("update SKVR set CCWI = ?, CSBW = ? where CCID = ?"_q, wins, championships, skivor),
                  DbResult::Ok);
    }

    // The user's team is the home side, so HomeWon means that he won. Tests of an away game build
    // the record by hand.
    [[nodiscard]] MilestoneGame Game(GameStatus status, WeekType type = WeekType::Regular) const
    {
        return {team, team + 1, status, type};
    }

    TeamId team = kNoTeam;
    SkivorId skivor = kNoSkivor;
    std::vector<CareerMilestone> clips;
};

TEST_F(CareerMilestones, NewCareerStoresOnlyTheStartInTheSixBytes)
{
    // Six bytes hold 48 bits, one for each milestone number from 0 to 47. Comparing the whole
    // array also shows that no other milestone was stored.
    std::array<uint8_t, 6> stored{};
    ASSERT_EQ(DbExec("select CMSF into ? from CMIL where CCID = ?"_q, std::span<uint8_t>(stored), skivor),
              DbResult::Ok);
    // Bit 26 lies in byte 3 at bit 2.
    EXPECT_EQ(stored, (std::array<uint8_t, 6>{0, 0, 0, 0x04, 0, 0}));
    EXPECT_TRUE(MilestoneReachedByUser(M::CareerStart));
    EXPECT_FALSE(MilestoneReached(skivor + 1, M::CareerStart));  // no row of his
    EXPECT_FALSE(MilestonesAnyPending());
}

TEST_F(CareerMilestones, FirstChampionshipFiresOnceAndItsClipPlays)
{
    SetCareer(41, 1);
    ASSERT_EQ(MilestonesAfterGame(Game(GameStatus::HomeWon, WeekType::Championship)), DbResult::Ok);
    EXPECT_EQ(clips, std::vector<CareerMilestone>{M::FirstChampionship});
    // Playing the clip also commits the milestone, so nothing is left waiting.
    EXPECT_FALSE(MilestonesAnyPending());
    EXPECT_TRUE(MilestoneReachedByUser(M::FirstChampionship));

    // Committed, and read back the same after a reload; it never fires again.
    ASSERT_EQ(MilestonesLoad(), DbResult::Ok);
    // The totals and the game are the same as before, so the stored bit alone can hold the
    // milestone back.
    ASSERT_EQ(MilestonesAfterGame(Game(GameStatus::HomeWon, WeekType::Championship)), DbResult::Ok);
    EXPECT_EQ(clips.size(), 1u);
}

TEST_F(CareerMilestones, AScheduledGameIsReadFromTheSchedule)
{
    int32_t week = 0;
    int32_t game = 0;
    ASSERT_EQ(DbExec("select SEWN into ?, SGNM into ? from SCHD where GHTG = ?"_q, &week, &game, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SCHD set GSTA = ? where SEWN = ? and SGNM = ?"_q, GameStatus::HomeWon, week, game),
              DbResult::Ok);
    // The total already includes the game just finished: the hundredth win is reached when the
    // career stands at 100 after it.
    SetCareer(100, 0);
    ASSERT_EQ(MilestonesAfterScheduledGame(week, game), DbResult::Ok);
    EXPECT_TRUE(MilestoneReachedByUser(M::HundredWins));
    EXPECT_NE(MilestonesAfterScheduledGame(99, game), DbResult::Ok);  // no such game
}

TEST_F(CareerMilestones, TwoAtOnceCommitBothButPlayTheLowerClip)
{
    // One game satisfies two tests, the hundredth win and the first championship.
    SetCareer(100, 1);
    ASSERT_EQ(MilestonesAfterGame(Game(GameStatus::HomeWon, WeekType::Championship)), DbResult::Ok);
    EXPECT_EQ(clips, std::vector<CareerMilestone>{M::HundredWins});
    EXPECT_TRUE(MilestoneReachedByUser(M::HundredWins));
    EXPECT_TRUE(MilestoneReachedByUser(M::FirstChampionship));
}

TEST_F(CareerMilestones, AWinCountsOnlyWhenItIsWon)
{
    // The total stands at 300, yet the game just played was lost, so the total alone must not be
    // enough.
    SetCareer(300, 0);
    const MilestoneGame loss{team + 1, team, GameStatus::HomeWon, WeekType::Regular};  // he was the away side
    ASSERT_EQ(MilestonesAfterGame(loss), DbResult::Ok);
    EXPECT_FALSE(MilestoneReachedByUser(M::ThreeHundredWins));
    // The total has to match exactly. A won game at 301 does not make up for a 300 that was
    // missed.
    SetCareer(301, 0);
    ASSERT_EQ(MilestonesAfterGame(Game(GameStatus::HomeWon)), DbResult::Ok);
    EXPECT_FALSE(MilestoneReachedByUser(M::ThreeHundredWins));

    const MilestoneGame awayWin{team + 1, team, GameStatus::AwayWon, WeekType::Regular};
    SetCareer(300, 0);
    ASSERT_EQ(MilestonesAfterGame(awayWin), DbResult::Ok);
    EXPECT_TRUE(MilestoneReachedByUser(M::ThreeHundredWins));
}

TEST_F(CareerMilestones, SecondPerfectSeasonNeedsTheFirstCommitted)
{
    AddSeason(0, 17, 0, 1);
    SetCareer(41, 1);
    // The set names the milestones to be tested, one bit each, and a null game means that none was
    // just played.
    MilestonesEvaluate(CareerMilestoneSet{}.set(size_t(M::SecondPerfectSeason)).set(size_t(M::PerfectSeason)), nullptr,
                       skivor, team);
    EXPECT_FALSE(MilestonesAnyPending());  // no game, no test that needs one holds

    const MilestoneGame title = Game(GameStatus::HomeWon, WeekType::Championship);
    // Both are tested in one pass. The perfect season is still pending at that moment, so the
    // second does not see it as reached.
    MilestonesEvaluate(CareerMilestoneSet{}.set(size_t(M::SecondPerfectSeason)).set(size_t(M::PerfectSeason)), &title,
                       skivor, team);
    ASSERT_EQ(MilestonePlayPending(), DbResult::Ok);
    EXPECT_TRUE(MilestoneReachedByUser(M::PerfectSeason));
    EXPECT_FALSE(MilestoneReachedByUser(M::SecondPerfectSeason));

    // Nothing but the commit has changed since the last pass: the same season and the same title
    // now satisfy the second milestone.
    MilestonesEvaluate(CareerMilestoneSet{}.set(size_t(M::SecondPerfectSeason)), &title, skivor, team);
    EXPECT_TRUE(MilestonesAnyPending());
}

TEST_F(CareerMilestones, SeasonRunsAndStreaksAfterAGamePlayed)
{
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> seasons;  ///< newest first: regular-season wins and losses
        int32_t streak;
        std::vector<CareerMilestone> reached;
    };
    // An 8-8 season is neither winning nor losing, so the last four cases rest on the streak
    // alone. In the fourth case the 11-6 season ends the losing run at two.
    const Case cases[] = {
        {{{10, 7}}, 0, {M::WinningSeason}},
        {{{10, 7}, {9, 8}}, 0, {M::TwoWinningSeasons}},
        {{{10, 7}, {9, 8}, {12, 5}}, 0, {}},  // three in a row is neither one nor two
        {{{4, 13}, {6, 11}, {11, 6}}, 0, {M::TwoLosingSeasons}},
        {{{4, 13}, {10, 7}}, 0, {M::LosingSeason}},
        {{{8, 8}}, 3, {M::WinningStreak}},
        {{{8, 8}}, -3, {M::LosingStreak}},
        {{{8, 8}}, 1, {M::FirstWin}},
        {{{8, 8}}, 2, {}},
    };
    const CareerMilestoneSet candidates = CareerMilestoneSet{}
                                              .set(size_t(M::WinningSeason))
                                              .set(size_t(M::TwoWinningSeasons))
                                              .set(size_t(M::LosingSeason))
                                              .set(size_t(M::TwoLosingSeasons))
                                              .set(size_t(M::WinningStreak))
                                              .set(size_t(M::LosingStreak))
                                              .set(size_t(M::FirstWin));
    for (const Case& c : cases) {
        // Starting the career again clears what the previous case reached. Without it the winning
        // season of the first case would turn up in the second.
        ASSERT_EQ(MilestonesNewCareer(skivor), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from CHCA where CCID = ?"_q, skivor), DbResult::Ok);
        // The index doubles as the number of years ago, which is why the seasons are listed newest
        // first.
        for (size_t i = 0; i < c.seasons.size(); ++i)
            AddSeason(static_cast<int32_t>(i), c.seasons[i].first, c.seasons[i].second);
        ASSERT_EQ(DbExec("update TEAM set TSCS = ? where TGID = ?"_q, c.streak, team), DbResult::Ok);
        // A tie serves because these tests ask whether the team played, not whether it won; the
        // streak is read from TSCS as set above.
        const MilestoneGame played = Game(GameStatus::Tied);
        MilestonesEvaluate(candidates, &played, skivor, team);
        const MilestoneGame elsewhere{team + 1, team + 2, GameStatus::Tied, WeekType::Regular};
        // Pending milestones do not count as reached, so they are committed before being read
        // back. This plays no clip.
        ASSERT_EQ(MilestonesCommit(), DbResult::Ok);
        std::vector<CareerMilestone> reached;
        for (size_t n = 0; n < kCareerMilestoneCount; ++n) {
            // The new career has already reached CareerStart, which is not a candidate and would
            // otherwise end up in the list. The loop runs upwards, so expected milestones must
            // stand in ascending order.
            if (candidates.test(n) && MilestoneReachedByUser(static_cast<CareerMilestone>(n)))
                reached.push_back(static_cast<CareerMilestone>(n));
        }
        EXPECT_EQ(reached, c.reached) << "streak " << c.streak << ", seasons " << c.seasons.size();

        // A game that the team did not play reaches none of them.
        ASSERT_EQ(MilestonesNewCareer(skivor), DbResult::Ok);
        MilestonesEvaluate(candidates, &elsewhere, skivor, team);
        EXPECT_FALSE(MilestonesAnyPending());
    }
}

TEST_F(CareerMilestones, SeasonFlowMarksFiveTenAndTwenty)
{
    MilestoneMarkFive();
    EXPECT_TRUE(MilestonesAnyPending());
    EXPECT_FALSE(MilestoneReachedByUser(M::HallOfLegends));  // pending until a clip or a commit

    // This one is committed at once and without a clip, while the milestone marked before it stays
    // pending.
    ASSERT_EQ(MilestoneMarkTen(), DbResult::Ok);
    EXPECT_TRUE(MilestoneReachedByUser(M::SkivorOfTheYear));
    EXPECT_TRUE(clips.empty());

    // The job change commits and plays its clip in the same call; the second call finds it reached
    // and plays nothing.
    ASSERT_EQ(MilestoneTwenty(), DbResult::Ok);
    ASSERT_EQ(MilestoneTwenty(), DbResult::Ok);
    EXPECT_EQ(clips, std::vector<CareerMilestone>{M::JobChange});  // once
    EXPECT_TRUE(MilestoneReachedByUser(M::JobChange));

    // The milestone marked at the start has outlasted both commits in between and gets its clip
    // only now.
    ASSERT_EQ(MilestonePlayPending(), DbResult::Ok);
    EXPECT_EQ(clips.back(), M::HallOfLegends);
    EXPECT_TRUE(MilestoneReachedByUser(M::HallOfLegends));
    // Already reached, so this leaves nothing pending.
    MilestoneMarkFiveOnce();
    EXPECT_FALSE(MilestonesAnyPending());
}

TEST_F(CareerMilestones, AMilestoneOfACareerWithoutItsRowMakesTheRow)
{
    // The table is emptied and then loaded, so neither the database nor the loaded set knows this
    // career any more.
    ASSERT_EQ(DbDelete("CMIL"_cc, {}), DbResult::Ok);
    ASSERT_EQ(MilestonesLoad(), DbResult::Ok);

    ASSERT_EQ(MilestoneMarkTen(), DbResult::Ok);
    EXPECT_TRUE(MilestoneReachedByUser(M::SkivorOfTheYear));
    EXPECT_EQ(DbCount("select * from CMIL"_q), 1);
    // The second milestone goes through the pending route and must update the row just made, not
    // insert another.
    MilestoneMarkFive();
    ASSERT_EQ(MilestonesCommit(), DbResult::Ok);
    EXPECT_TRUE(MilestoneReachedByUser(M::HallOfLegends));
    EXPECT_EQ(DbCount("select * from CMIL"_q), 1);
}

TEST_F(CareerMilestones, TopFivePickDuringTheDraft)
{
    // Picks count from 0, so number 4 is the fifth and last that qualifies. It goes to another
    // team first, along with any others the user's team holds among the five.
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = 4"_q, team + 1), DbResult::Ok);
    // The team may own none of these picks, in which case finding no row is not a failure.
    ASSERT_EQ(AllowNoRow(DbExec("update DRPK set DPID = ? where DPID = ? and DPNM < 5"_q, team + 1, team)),
              DbResult::Ok);
    MilestonesCheckDraft();
    EXPECT_FALSE(MilestonesAnyPending());
    ASSERT_EQ(DbExec("update DRPK set DPID = ? where DPNM = 4"_q, team), DbResult::Ok);
    MilestonesCheckDraft();
    EXPECT_TRUE(MilestonesAnyPending());
}

}  // namespace
}  // namespace franchise
