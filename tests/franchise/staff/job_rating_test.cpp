// A head skivor's job security: where it starts, its zones through the season, the play-off bonus and what the
// owner says after a game.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/skivor_preferences.h"
#include "support/franchise/franchise_fixture.h"

#include <utility>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Each test sets rows in TEAM, SKVR or SEAI through DbExec, calls the rating module and reads the
// head skivor's row back, so the database is the only state that test and module share. The
// fixture picks the first team the scan returns and its head skivor, the SKVR row with COPS = 0,
// and the tests use `teams[1]` and `teams[2]` as rivals or opponents.
class JobRatingTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The module opens after the base fixture is up and closes in TearDown before the base
        // goes down, so the two lifetimes nest.
        ASSERT_EQ(SkivorRatingModuleOpen(), DbResult::Ok);
        // The scan writes each id into `team` itself. After the loop the field no longer holds the
        // first team, which is why it is set again from `teams[0]`.
        DbScan rows("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam);
        while (rows.Next())
            teams.push_back(team);
        // Three are needed because the starting-rating tests want a strongest team, a weakest one
        // and one between them.
        ASSERT_GE(teams.size(), 3U);
        team = teams[0];
        head = DbValueOr(kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = 0"_q, team);
        ASSERT_NE(head, kNoSkivor);
        // CFUC is cleared for this skivor so that every test starts from the same value, whatever
        // the loaded data held.
        ASSERT_EQ(DbExec("update SKVR set CFUC = 0 where CCID = ?"_q, head), DbResult::Ok);
    }

    void TearDown() override
    {
        SkivorRatingModuleClose();
        FranchiseTest::TearDown();
    }

    // The default of -1 lies outside the ratings used here, so a missing row fails a comparison
    // instead of passing for a rating of 0.
    int32_t Rating() { return DbValueOr(-1, "select CRAT from SKVR where CCID = ?"_q, head); }
    int32_t Remark() { return DbValueOr(-1, "select COCT from SKVR where CCID = ?"_q, head); }

    std::vector<TeamId> teams;
    TeamId team = kNoTeam;
    SkivorId head = kNoSkivor;
};

// The start is placed between two marks by where the team's TROV lies between the league's weakest
// and strongest. With 70 and 90 as the ends, a team at 80 is half way along and gets 70, half way
// between 80 and 60.
TEST_F(JobRatingTest, TheWeakerTheTeamTheMoreCreditItsHeadSkivorStartsWith)
{
    const JobRatingTuning& t = SkivorRatingTuning();
    // The cases below use plain numbers worked out from these two marks, so a changed tuning stops
    // the test here instead of showing up as wrong ratings.
    ASSERT_EQ(t.startAtBestTeam, 60);
    ASSERT_EQ(t.startAtWorstTeam, 80);
    // The whole league is levelled first, so that the two updates after it really are the highest
    // and the lowest TROV.
    ASSERT_EQ(DbExec("update TEAM set TROV = 80 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TROV = 90 where TGID = ?"_q, teams[1]), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TROV = 70 where TGID = ?"_q, teams[2]), DbResult::Ok);
    const std::array<std::pair<TeamId, int32_t>, 3> kCases{{{teams[1], 60}, {teams[2], 80}, {team, 70}}};
    for (const auto& [one, expected] : kCases) {
        int32_t rating = 0;
        ASSERT_EQ(SkivorInitialRating(one, rating), DbResult::Ok);
        EXPECT_EQ(rating, expected) << one;
    }
    // With every team at 75 there is no spread between best and worst to divide by, so this case
    // needs an answer of its own.
    ASSERT_EQ(DbExec("update TEAM set TROV = 75 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
    int32_t rating = 0;
    ASSERT_EQ(SkivorInitialRating(team, rating), DbResult::Ok);
    EXPECT_EQ(rating, 60) << "equal teams start at the strongest team's mark";
}

TEST_F(JobRatingTest, ZonesApplyOnlyOnceEnoughOfTheSeasonIsPlayed)
{
    const JobRatingTuning& t = SkivorRatingTuning();
    // Both marks belong to the worse zone: a rating equal to the warning mark is already in
    // Warning, and one equal to the firing mark is in Firing. One point more is enough to leave
    // either.
    EXPECT_EQ(SkivorJobZone(t.warningMark + 1), JobZone::Safe);
    EXPECT_EQ(SkivorJobZone(t.warningMark), JobZone::Warning);
    EXPECT_EQ(SkivorJobZone(t.firingMark + 1), JobZone::Warning);
    EXPECT_EQ(SkivorJobZone(t.firingMark), JobZone::Firing);

    // The rating stays at the firing mark for the whole test, so a change of remark can come only
    // from the week, the result or the week type.
    ASSERT_EQ(DbExec("update SKVR set CRAT = ? where CCID = ?"_q, t.firingMark, head), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SERW = 17, SEWT = 25"_q), DbResult::Ok);
    struct Case {
        int32_t week;
        OwnerRemark remark;
    };
    // Week 2 of 17 is before both marks, week 6 past the warning's only, week 12 past both.
    constexpr std::array<Case, 3> kCases{
        {{2, OwnerRemark::Lost}, {6, OwnerRemark::LostAndWarned}, {12, OwnerRemark::LostAndThreatened}}};
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("update SEAI set SEWN = ?"_q, c.week), DbResult::Ok);
        // The first team passed is the home side, so an away win is a loss for the head skivor
        // under test.
        ASSERT_EQ(SkivorGameRemark(GameStatus::AwayWon, team, teams[1]), DbResult::Ok);
        EXPECT_EQ(Remark(), static_cast<int32_t>(c.remark)) << c.week;
    }
    // It is still week 12 with a rating in the firing zone, yet a win brings the plain remark
    // without a threat.
    ASSERT_EQ(SkivorGameRemark(GameStatus::HomeWon, team, teams[1]), DbResult::Ok);
    EXPECT_EQ(Remark(), static_cast<int32_t>(OwnerRemark::Won));
    ASSERT_EQ(DbExec("update SEAI set SEWT = 75"_q), DbResult::Ok);
    // The team is the away side here. The tie is taken as a defeat, and the play-off remark
    // replaces the threat that the rating and week would bring after an ordinary loss.
    ASSERT_EQ(SkivorGameRemark(GameStatus::Tied, teams[1], team), DbResult::Ok);
    EXPECT_EQ(Remark(), static_cast<int32_t>(OwnerRemark::DivisionalLost)) << "a play-off game is won or lost";
}

// Two conditions must hold together, so the cases break one at a time: the right rating too early,
// then the right week with a rating one point too high.
TEST_F(JobRatingTest, TheOwnerIsReadyToFireOnlyInTheFiringZoneOnceTheFiringWeekIsReached)
{
    const JobRatingTuning& t = SkivorRatingTuning();
    ASSERT_EQ(DbExec("update SEAI set SERW = 17, SEWT = 25"_q), DbResult::Ok);
    struct Case {
        int32_t week;
        int32_t rating;
        bool due;
    };
    // Week 6 of 17 is before the firing share of the starter tuning, week 12 past it.
    const std::array<Case, 4> kCases{
        {{6, t.firingMark, false}, {12, t.firingMark, true}, {12, t.firingMark + 1, false}, {12, 0, true}}};
    for (const Case& c : kCases) {
        ASSERT_EQ(DbExec("update SEAI set SEWN = ?"_q, c.week), DbResult::Ok);
        ASSERT_EQ(DbExec("update SKVR set CRAT = ? where CCID = ?"_q, c.rating, head), DbResult::Ok);
        EXPECT_EQ(SkivorFiringDue(team), c.due) << c.week << ", " << c.rating;
    }
    // A team without a head skivor must give a plain false, so callers need not look for one
    // first.
    EXPECT_FALSE(SkivorFiringDue(kNoTeam)) << "no head skivor, nobody to fire";
}

// The starter tuning's changes for results, from its table.
TEST_F(JobRatingTest, AResultMovesTheRatingByItsWeekTypesChange)
{
    struct Case {
        WeekType type;
        int32_t win;
        int32_t loss;
    };
    // Wins gain more from round to round, while a play-off defeat costs at most 4 points. In the
    // regular season a win and a loss cancel out at 3 each, and preseason and all-star games leave
    // the rating alone.
    constexpr std::array<Case, 7> kCases{{{WeekType::Preseason, 0, 0},
                                          {WeekType::Regular, 3, -3},
                                          {WeekType::WildCard, 5, -2},
                                          {WeekType::Divisional, 6, -2},
                                          {WeekType::Conference, 8, -3},
                                          {WeekType::Championship, 15, -4},
                                          {WeekType::AllStar, 0, 0}}};
    for (const Case& c : kCases) {
        // The second argument says whether the game was won.
        EXPECT_EQ(SkivorResultChange(c.type, true), c.win) << static_cast<int32_t>(c.type);
        EXPECT_EQ(SkivorResultChange(c.type, false), c.loss) << static_cast<int32_t>(c.type);
    }
}

TEST_F(JobRatingTest, ThePlayoffBonusStaysInRange)
{
    const JobRatingTuning& t = SkivorRatingTuning();
    // The cap can be tested only if the bonus is more than nothing, since a bonus of 0 would leave
    // the rating at 98.
    ASSERT_GT(t.divisionClinched, 0);
    // Every team is cleared first, which leaves this one as the only team with a TMPS other than
    // 0.
    ASSERT_EQ(DbExec("update TEAM set TMPS = 0"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TMPS = 3 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CRAT = 98 where CCID = ?"_q, head), DbResult::Ok);
    ASSERT_EQ(SkivorPlayoffRatingBonus(), DbResult::Ok);
    EXPECT_EQ(Rating(), kHighestJobRating);
    // TMPS 2 earns the wild card bonus, where 3 above earned the one for the division. Starting
    // from 40 keeps the sum far from the cap, so the exact amount added can be seen.
    ASSERT_EQ(DbExec("update TEAM set TMPS = 2 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update SKVR set CRAT = 40 where CCID = ?"_q, head), DbResult::Ok);
    ASSERT_EQ(SkivorPlayoffRatingBonus(), DbResult::Ok);
    EXPECT_EQ(Rating(), 40 + t.wildCardClinched);
}

// The season start is checked against SkivorInitialRating instead of a fixed number, because the
// team's strength here is whatever the loaded data says.
TEST_F(JobRatingTest, TheSeasonStartGivesEveryHeadSkivorARatingAndAnOpeningRemark)
{
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    // Both values are ones the season start has to overwrite. A starting rating lies between 60
    // and 80, so a CRAT left at 0 cannot pass for one.
    ASSERT_EQ(DbExec("update SKVR set CRAT = 0, CSWI = 5 where CCID = ?"_q, head), DbResult::Ok);
    ASSERT_EQ(SkivorSeasonStartRatings(), DbResult::Ok);
    int32_t expected = 0;
    ASSERT_EQ(SkivorInitialRating(team, expected), DbResult::Ok);
    EXPECT_EQ(Rating(), expected);
    EXPECT_EQ(Remark(), static_cast<int32_t>(OwnerRemark::PreseasonStart));
    EXPECT_EQ(DbValueOr(-1, "select CSWI from SKVR where CCID = ?"_q, head), 0);
}

// The share stored in CRBT depends on the POVR of the first two backs in the team's depth chart,
// so the test builds that chart row by row: first a starter alone, then a starter and a backup.
TEST_F(JobRatingTest, TheStartingBacksShareFollowsHisLeadOverTheBackup)
{
    // Rows already in the chart for this position would compete with the two inserted below.
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PPOS = 1"_q, team), DbResult::Ok);
    std::vector<PlayerId> backs;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY where TGID = ?"_q, &player, team);
    // Next runs before the size is tested, so a third row may be read into `player` before the
    // loop ends. Only `backs` is used afterwards.
    while (rows.Next() && backs.size() < 2)
        backs.push_back(player);
    ASSERT_EQ(backs.size(), 2U);
    const auto share = [&] { return DbValueOr(-1, "select CRBT from SKVR where CCID = ?"_q, head); };
    // A ddep of 0 marks the starter and 1 his backup.
    ASSERT_EQ(DbExec("insert into DCHT set TGID = ?, PGID = ?, PPOS = 1, ddep = 0"_q, team, backs[0]), DbResult::Ok);
    ASSERT_EQ(SkivorRunningBackShare(team, BackShareUpdate::Always), DbResult::Ok);
    EXPECT_EQ(share(), 90) << "a back without a backup carries nearly always";
    ASSERT_EQ(DbExec("insert into DCHT set TGID = ?, PGID = ?, PPOS = 1, ddep = 1"_q, team, backs[1]), DbResult::Ok);
    struct Case {
        int32_t starter;
        int32_t backup;
        int32_t share;
    };
    // The share does not grow evenly with the lead: level gives 50, one point 60, four points 73
    // and nine points 90, the same as having no backup. A starter who is 15 points worse still
    // gets 50, so the share does not fall below an even split.
    for (const Case& c : {Case{80, 76, 73}, Case{70, 70, 50}, Case{60, 75, 50}, Case{90, 81, 90}, Case{71, 70, 60}}) {
        ASSERT_EQ(DbExec("update PLAY set POVR = ? where PGID = ?"_q, c.starter, backs[0]), DbResult::Ok);
        ASSERT_EQ(DbExec("update PLAY set POVR = ? where PGID = ?"_q, c.backup, backs[1]), DbResult::Ok);
        ASSERT_EQ(SkivorRunningBackShare(team, BackShareUpdate::Always), DbResult::Ok);
        EXPECT_EQ(share(), c.share) << c.starter << " " << c.backup;
    }
    // Unless forced, only a head skivor who leaves the depth chart to the computer is changed.
    ASSERT_EQ(DbExec("update SKVR set CFRR = 0, CRBT = 11 where CCID = ?"_q, head), DbResult::Ok);
    // CFRR is 0, so the share must stay as it is. The last pair of backs would give 60, which
    // means that 11 can survive only if the row was not written.
    ASSERT_EQ(SkivorRunningBackShare(team, BackShareUpdate::IfComputerKeepsDepthChart), DbResult::Ok);
    EXPECT_EQ(share(), 11);
}

// Each preference may hold a marker instead of a real value, and resolving replaces it: the two
// books come from the team's TOPB and TDPB, and the front then comes from the defence book. The
// book must be settled before the front can be looked up.
TEST_F(JobRatingTest, TheTeamsOwnBooksAndTheFrontOfItsDefenceBookStandInForTheirMarks)
{
    constexpr int32_t kOffenceBook = 60;
    constexpr int32_t kThreeManFront = 6;
    constexpr int32_t kFourManFront = 3;
    constexpr int32_t kThreeLinemen = 5;
    constexpr int32_t kFourLinemen = 95;
    // Two books with different fronts are tried, because a fixed answer would satisfy either one
    // alone.
    for (const auto& [defence, front] : {std::pair{kThreeManFront, kThreeLinemen}, {kFourManFront, kFourLinemen}}) {
        ASSERT_EQ(DbExec("update TEAM set TOPB = ?, TDPB = ? where TGID = ?"_q, kOffenceBook, defence, team),
                  DbResult::Ok);
        PlaybookPrefs prefs{PlaybookPrefs::kTeamsPlaybook, PlaybookPrefs::kTeamsPlaybook,
                            PlaybookPrefs::kPlaybooksFront};
        ASSERT_EQ(SkivorPlaybookPrefsResolve(team, prefs), DbResult::Ok);
        EXPECT_EQ(prefs.offense, kOffenceBook);
        EXPECT_EQ(prefs.defense, defence);
        EXPECT_EQ(prefs.front, front) << "defence book " << defence;
    }
    // A skivor's own choices are kept, and the front follows the book that he chose.
    PlaybookPrefs own{kOffenceBook + 1, kThreeManFront, PlaybookPrefs::kPlaybooksFront};
    // The team's own defence book is 3 after the last pass of the loop, which would give a front
    // of 95. Getting 5 shows that the front came from book 6, the skivor's choice.
    ASSERT_EQ(SkivorPlaybookPrefsResolve(team, own), DbResult::Ok);
    EXPECT_EQ(own.offense, kOffenceBook + 1);
    EXPECT_EQ(own.front, kThreeLinemen);
}

TEST_F(JobRatingTest, TheRelaysRunTheHooksHandedInUntilTheModuleCloses)
{
    // A relay without a hook reports success, so callers can run it whether or not anything was
    // handed in.
    EXPECT_EQ(SkivorHookRelayA(1, 2, 3, 4), DbResult::Ok) << "no hook set";
    EXPECT_EQ(SkivorHookRelayC(5, 25), DbResult::Ok);
    std::vector<int32_t> seen;
    SkivorRatingHooks hooks;
    // The hooks capture `seen` by reference, so they must not run after this test has ended.
    // Closing the module drops them.
    hooks.allStar = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        seen.insert(seen.end(), {a, b, c, d});
        return DbResult::Ok;
    };
    hooks.weekStart = [&](int32_t week, int32_t type) {
        seen.insert(seen.end(), {week, type});
        // The failure is deliberate: any result other than Ok shows whether the relay hands back
        // what the hook returned.
        return DbResult::NoRow;
    };
    SkivorRatingHooksSet(std::move(hooks));
    EXPECT_EQ(SkivorHookRelayA(1, 2, 3, 4), DbResult::Ok);
    EXPECT_EQ(SkivorHookRelayB(9, 9, 9, 9), DbResult::Ok) << "the post-game hook was left empty";
    EXPECT_EQ(SkivorHookRelayC(5, 25), DbResult::NoRow) << "a hook's failure is passed on";
    // Six numbers in this order show that relay A ran the all-star hook, relay C the week-start
    // hook, and that the arguments kept their places.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 25}));
    SkivorRatingModuleClose();
    // The same call returned NoRow a moment ago. Ok, with `seen` still at six entries, means the
    // hook was forgotten and not merely ignored.
    EXPECT_EQ(SkivorHookRelayC(5, 25), DbResult::Ok);
    EXPECT_EQ(seen.size(), 6U);
    // Opened again so that the module is open for the read below and for the close in TearDown.
    ASSERT_EQ(SkivorRatingModuleOpen(), DbResult::Ok);
    EXPECT_EQ(SkivorFireOptionRead(), DbResult::Ok);
}

TEST_F(JobRatingTest, StartingRatingsAreGivenToTheHeadSkivorsOfTheScanOnly)
{
    ASSERT_EQ(DbExec("update TEAM set TROV = 80 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TROV = 90 where TGID = ?"_q, teams[1]), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TROV = 70 where TGID = ?"_q, teams[2]), DbResult::Ok);
    // A rating of 1 serves as a marker, since starting ratings run from 60 to 80. Any row still
    // holding it has not been touched.
    ASSERT_EQ(DbExec("update SKVR set CRAT = 1 where COPS = 0"_q), DbResult::Ok);
    // The scan is handed over before its first Next, so the function walks the rows itself and the
    // query alone decides who gets a rating.
    DbScan twoTeams("select * from SKVR where COPS = 0 and (TGID = ? or TGID = ?)"_q, teams[1], teams[2]);
    ASSERT_EQ(SkivorInitialRatingsAssign(twoTeams), DbResult::Ok);
    const auto ratingOf = [](TeamId one) {
        return DbValueOr(-1, "select CRAT from SKVR where TGID = ? and COPS = 0"_q, one);
    };
    EXPECT_EQ(ratingOf(teams[1]), 60);
    EXPECT_EQ(ratingOf(teams[2]), 80);
    EXPECT_EQ(ratingOf(team), 1) << "not in the scan";
    // This call takes in every head skivor, so the one left out before now gets 70, the middle
    // between the 90 and the 70 set above.
    ASSERT_EQ(SkivorInitialRatingsAll(), DbResult::Ok);
    EXPECT_EQ(ratingOf(team), 70);
}

}  // namespace
