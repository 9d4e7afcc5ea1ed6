// The franchise's calls around a game, on the starter league's franchise: rivalry records and the all-star staff.
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/game_hooks.h"
#include "franchise/staff/skivors/job_rating.h"
#include "support/franchise/franchise_fixture.h"

#include <array>

namespace franchise {
namespace {

using test::FranchiseTest;

// Exercises the franchise's calls around a game by writing the database rows they work from,
// making the call and reading the rows back. The rivalry, all-star staff and roster check tests
// call their function directly. The tests on FranchiseGameTest write a finished game and run
// MatchTearDown, so that the hooks put in place by FranStartSubsystems do the work. Order matters
// throughout: week type, season stage and flags must be in the database before the call that
// depends on them.
struct Record {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    // Signed: a run of wins counts up from 1, a run of losses down from -1.
    int32_t streak = 0;
    bool operator==(const Record&) const = default;
};

// Reads the record from one side's view; the same pairing has a second row with team and rival
// exchanged.
Record RecordOf(TeamId team, TeamId rival)
{
    Record record;
    EXPECT_EQ(
        DbExec("select TCWI into ?, TCLO into ?, TCTI into ?, TCLS into ? from TSRI where TGID = ? and TRIV = ?"_q,
               &record.wins, &record.losses, &record.ties, &record.streak, team, rival),
        DbResult::Ok);
    return record;
}

/// Two teams that are rivals, with their records against each other as given.
void MakeRivals(TeamId home, TeamId away, const Record& homeRecord, const Record& awayRecord)
{
    // The rivalry is named on the home team's side alone, which is enough for both records to be
    // updated.
    ASSERT_EQ(DbExec("update TEAM set TRV2 = ? where TGID = ?"_q, away, home), DbResult::Ok);
    // Both directions are cleared before the inserts, so that one row for each side remains
    // however often the helper runs.
    ASSERT_EQ(DbExec("delete from TSRI where TGID = ? and TRIV = ?"_q, home, away), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from TSRI where TGID = ? and TRIV = ?"_q, away, home), DbResult::Ok);
    for (const auto& [team, rival, record] : {std::tuple{home, away, homeRecord}, std::tuple{away, home, awayRecord}}) {
        ASSERT_EQ(DbExec("insert into TSRI set TGID = ?, TRIV = ?, TCWI = ?, TCLO = ?, TCTI = ?, TCLS = ?"_q, team,
                         rival, record.wins, record.losses, record.ties, record.streak),
                  DbResult::Ok);
    }
}

TEST_F(FranchiseTest, RivalryGamesCountInBothRecordsWithTheirStreaks)
{
    constexpr TeamId kHome = 3;
    constexpr TeamId kAway = 4;
    struct Case {
        int32_t homeScore;
        int32_t awayScore;
        Record home;
        Record away;
    };
    // Before each game: home 2-5-1 on a 1-game losing run, away 5-2-1 on a 3-game winning run.
    const Record homeBefore{2, 5, 1, -1};
    // Wins and losses mirror the home side's but the streaks do not, so each side's streak must
    // come from its own row: after 10:24 the home side goes from -1 to -2 and the away side from 3
    // to 4.
    const Record awayBefore{5, 2, 1, 3};
    const std::array cases = {
        Case{24, 10, {3, 5, 1, 1}, {5, 3, 1, -1}},  // the home side breaks the run: streaks restart
        Case{10, 24, {2, 6, 1, -2}, {6, 2, 1, 4}},  // the away side's run goes on
        Case{17, 17, {2, 5, 2, -1}, {5, 2, 2, 3}},  // a tie leaves the streaks
    };
    for (const Case& game : cases) {
        SCOPED_TRACE(std::to_string(game.homeScore) + ":" + std::to_string(game.awayScore));
        // The records are written afresh for each case; otherwise the second game would be added
        // to the first one's result.
        MakeRivals(kHome, kAway, homeBefore, awayBefore);
        // The arguments run away score, away team, home team, home score. The two scores stand at
        // opposite ends and are easily swapped.
        ASSERT_EQ(FranRivalryUpdate(game.awayScore, kAway, kHome, game.homeScore), DbResult::Ok);
        EXPECT_EQ(RecordOf(kHome, kAway), game.home);
        EXPECT_EQ(RecordOf(kAway, kHome), game.away);
    }

    // A team that the home team does not name as a rival leaves the records as they are.
    MakeRivals(kHome, kAway, homeBefore, awayBefore);
    // The TSRI rows written just above stay in place, so unchanged records are due to the missing
    // rival name and not to missing rows. All three rival columns are emptied, since a match in
    // one of them could be enough.
    ASSERT_EQ(DbExec("update TEAM set TRV1 = ?, TRV2 = ?, TRV3 = ? where TGID = ?"_q, kNoTeam, kNoTeam, kNoTeam, kHome),
              DbResult::Ok);
    ASSERT_EQ(FranRivalryUpdate(0, kAway, kHome, 30), DbResult::Ok);
    EXPECT_EQ(RecordOf(kHome, kAway), homeBefore);
    EXPECT_EQ(RecordOf(kAway, kHome), awayBefore);
}

TEST_F(FranchiseTest, TheAllStarTeamsAreLedByTheConferenceRunnersUp)
{
    // One conference championship game of each conference: a home win in the first, an away win in the second.
    std::array<std::array<TeamId, 2>, 2> teams{};
    // The array index is the conference's CGID. The bound on TGID keeps teams numbered after the
    // last league team out of the pairings.
    for (int32_t conference = 0; conference < 2; ++conference) {
        DbScan rows("select * from TEAM where CGID = ? and TGID <= ?"_q, conference, kLastLeagueTeam);
        for (TeamId& team : teams[conference]) {
            ASSERT_TRUE(rows.Next());
            team = rows.Int("TGID"_cc);
        }
    }
    ASSERT_EQ(DbExec("delete from SCHD where SEWT = ?"_q, 100), DbResult::Ok);
    // The second conference's game is inserted first, so the order of the rows differs from that
    // of the conferences. With GSTA 2 the away side won, which makes teams[1][0] the loser.
    ASSERT_EQ(
        DbExec("insert into SCHD set SEWN = 20, SEWT = 100, GSTA = 2, GHTG = ?, GATG = ?"_q, teams[1][0], teams[1][1]),
        DbResult::Ok);
    // With GSTA 3 the home side won, so the first conference's loser is teams[0][1].
    ASSERT_EQ(
        DbExec("insert into SCHD set SEWN = 20, SEWT = 100, GSTA = 3, GHTG = ?, GATG = ?"_q, teams[0][0], teams[0][1]),
        DbResult::Ok);
    const std::array<TeamId, 2> losers = {teams[0][1], teams[1][0]};
    // The set-up acts in a week of type 150; the next test shows that it does nothing in one of
    // type 25.
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, 150), DbResult::Ok);

    ASSERT_EQ(FranAllStarStaffSetUp(kFirstAllStarTeam, kSecondAllStarTeam, false), DbResult::Ok);
    const std::array<TeamId, 2> allStars = {kFirstAllStarTeam, kSecondAllStarTeam};
    // The skivors made for the all-star game have fixed ids, 497 for the first all-star team and
    // 498 for the second.
    const std::array<SkivorId, 2> copies = {497, 498};
    for (size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        SkivorId head = kNoSkivor;
        int32_t rating = 0;
        ASSERT_EQ(DbExec("select CCID into ?, CRAT into ? from SKVR where TGID = ? and COPS = 0"_q, &head, &rating,
                         losers[side]),
                  DbResult::Ok);
        // Starts at a value no copied rating should have, so a row that was not read cannot pass
        // for a match.
        int32_t copyRating = -1;
        TeamId copyTeam = kNoTeam;
        ASSERT_EQ(
            DbExec("select CRAT into ?, TGID into ? from SKVR where CCID = ?"_q, &copyRating, &copyTeam, copies[side]),
            DbResult::Ok);
        EXPECT_EQ(copyTeam, allStars[side]);
        EXPECT_EQ(copyRating, rating);
        // The PRCO row ties the copy to its source: CORI is the head skivor copied and TOID the
        // team he came from, while CCID and TGID are the copy and its all-star team.
        EXPECT_TRUE(DbExists("select * from PRCO where CCID = ? and CORI = ? and TGID = ? and TOID = ?"_q, copies[side],
                             head, allStars[side], losers[side]));
    }
    // Set up again, nothing doubles.
    ASSERT_EQ(FranAllStarStaff(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PRCO"_q), 2);
    EXPECT_EQ(DbCount("select * from SKVR where TGID = ?"_q, kFirstAllStarTeam), 1);

    // The all-star game's result takes the copies away again.
    ASSERT_EQ(FranStaffResult(kFirstAllStarTeam, kSecondAllStarTeam, 35, 28), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PRCO"_q), 0);
    for (const SkivorId copy : copies)
        EXPECT_FALSE(DbExists("select * from SKVR where CCID = ?"_q, copy));
    for (const TeamId team : allStars)
        EXPECT_FALSE(DbExists("select * from SKVR where TGID = ?"_q, team));
}

// Each call breaks one condition: the first has the wrong week type, the second the right one but
// the resumed flag set. The count at the end covers both.
TEST_F(FranchiseTest, TheAllStarStaffOutsideTheAllStarWeekOrWhenResumedIsLeftAlone)
{
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, 25), DbResult::Ok);
    ASSERT_EQ(FranAllStarStaffSetUp(1, 2, false), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, 150), DbResult::Ok);
    ASSERT_EQ(FranAllStarStaffSetUp(kFirstAllStarTeam, kSecondAllStarTeam, true), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PRCO"_q), 0);
}

// The -1 defaults differ from both a pending check (1) and a finished one (0), so a failed read
// cannot look like either.
struct CheckFlags {
    int32_t roster = -1;
    int32_t available = -1;
    bool operator==(const CheckFlags&) const = default;
};

CheckFlags FlagsOf(TeamId team)
{
    CheckFlags flags;
    EXPECT_EQ(
        DbExec("select TFCR into ?, TFCA into ? from TEAM where TGID = ?"_q, &flags.roster, &flags.available, team),
        DbResult::Ok);
    return flags;
}

void AskForChecks(TeamId team)
{
    ASSERT_EQ(DbExec("update TEAM set TFCR = 1, TFCA = 1 where TGID = ?"_q, team), DbResult::Ok);
}

TEST_F(FranchiseTest, TheGameCheckKeepsTheRosterFlagsOfTeamsThatAreStillShort)
{
    constexpr TeamId kHome = 1;
    constexpr TeamId kAway = 2;
    ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = 0, SEWT = 25"_q), DbResult::Ok);
    AskForChecks(kHome);
    AskForChecks(kAway);
    // Starts as false, so that a true afterwards must have been set by the check.
    bool goOn = false;
    ASSERT_EQ(FranGameCheck(kHome, kAway, true, goOn), DbResult::Ok);
    EXPECT_TRUE(goOn);
    EXPECT_EQ(FlagsOf(kHome), (CheckFlags{0, 0})) << "the starter rosters are whole";
    EXPECT_EQ(FlagsOf(kAway), (CheckFlags{0, 0}));

    // Without its quarterbacks the away team stays flagged until it has signed some; no free agent is signed here.
    ASSERT_EQ(DbExec("update PLAY set TGID = ? where TGID = ? and PPOS = 0"_q, kFreeAgentTeam, kAway), DbResult::Ok);
    // The first check cleared the flags, so the away team has to ask again; the home team does
    // not, and its flags stay at 0.
    AskForChecks(kAway);
    ASSERT_EQ(FranGameCheck(kHome, kAway, true, goOn), DbResult::Ok);
    EXPECT_EQ(FlagsOf(kAway).roster, 1);
    EXPECT_EQ(FlagsOf(kHome), (CheckFlags{0, 0})) << "a team that was not asked for is not checked";
}

TEST_F(FranchiseTest, TheGameCheckOfANewFranchiseWaitsForItsFirstPreseason)
{
    constexpr TeamId kHome = 5;
    constexpr TeamId kAway = 6;
    bool goOn = false;
    ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
    FranSetOpenMode(FranOpenMode::New);
    ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
    AskForChecks(kHome);
    // The result is kept and asserted further down. A failed ASSERT here would leave the test
    // before the open mode is put back, and the mode would carry over into later tests.
    const DbResult outsidePreseason = FranGameCheck(kHome, kAway, true, goOn);
    // The flags are read between the two calls, because the second one clears them.
    const CheckFlags untouched = FlagsOf(kHome);
    ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    const DbResult inPreseason = FranGameCheck(kHome, kAway, true, goOn);
    FranSetOpenMode(FranOpenMode::Closed);

    ASSERT_EQ(outsidePreseason, DbResult::Ok);
    ASSERT_EQ(inPreseason, DbResult::Ok);
    EXPECT_EQ(untouched, (CheckFlags{1, 1}));
    EXPECT_EQ(FlagsOf(kHome), (CheckFlags{0, 0}));
    EXPECT_TRUE(goOn);
}

/// A regular-season game through the whole chain of calls that the franchise start installs.
class FranchiseGameTest : public FranchiseTest {
protected:
    static constexpr int32_t kWeek = 3;
    static constexpr int32_t kOwnerTrust = 50;

    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(FranStartSubsystems(), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set MOEN = 0"_q), DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(user));
        ASSERT_EQ(FranUserTeamId(), user);
        ASSERT_EQ(DbExec("update SEAI set SEST = 0, SEWT = ?, SEWN = ?, SERW = 17"_q, WeekType::Regular, kWeek),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OWNR set OWID = 900, TGID = ?, TRUS = ?"_q, user, kOwnerTrust), DbResult::Ok);
        // The computer's head skivor is safe in his job, so that a loss gets the plain remark.
        ASSERT_EQ(DbExec("update SKVR set CRAT = 90 where TGID = ? and COPS = 0"_q, rival), DbResult::Ok);
        // Remarks start at 0 for every head skivor, so a non-zero one read after a game was made
        // by that game.
        ASSERT_EQ(DbExec("update SKVR set COCT = 0 where COPS = 0"_q), DbResult::Ok);
    }
    void TearDown() override
    {
        EXPECT_EQ(FranStopSubsystems(), tdb::DbResult::Ok);
        FranchiseTest::TearDown();
    }

    // Writes one finished game as both the week's schedule row and the current game's GINF row,
    // then runs the tear-down a match ends with. The two rows must agree on teams and scores.
    void Play(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore, WeekType type = WeekType::Regular)
    {
        // The status follows from the scores: 10:24 gives AwayWon, 14:14 gives Tied.
        const GameStatus status = homeScore > awayScore   ? GameStatus::HomeWon
                                  : homeScore < awayScore ? GameStatus::AwayWon
                                                          : GameStatus::Tied;
        // Tests play several games in the same week under game number 0, so the earlier one has to
        // go first.
        ASSERT_EQ(DbExec("delete from SCHD where SEWN = ?"_q, kWeek), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, SGNM = 0, GHTG = ?, GATG = ?, GSTA = ?, GHSC = ?, "
                         "GASC = ?"_q,
                         kWeek, type, home, away, status, homeScore, awayScore),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update GINF set GHTG = ?, GATG = ?, GHSC = ?, GASC = ?, GFSI = 15"_q, home, away, homeScore,
                         awayScore),
                  DbResult::Ok);
        ASSERT_EQ(MatchTearDown(), DbResult::Ok);
    }

    [[nodiscard]] static int32_t RemarkOf(TeamId team)
    {
        // Gives -1 when the team has no head skivor row, which keeps that apart from 0, no remark
        // made.
        return DbValueOr(-1, "select COCT from SKVR where TGID = ? and COPS = 0"_q, team);
    }
    [[nodiscard]] int32_t OwnerTrust() const { return DbValueOr(-1, "select TRUS from OWNR where TGID = ?"_q, user); }

    TeamId user = 1;
    TeamId rival = 2;
};

constexpr int32_t kRegularWonRemark = 4;
constexpr int32_t kRegularLostRemark = 5;
// Steps in the owner's trust for regular-season games. Starting from 50, a win, a loss and a tie
// in turn give 52, 50 and 49.
constexpr int32_t kRegularWinTrust = 2;
constexpr int32_t kRegularLossTrust = -2;
constexpr int32_t kRegularTieTrust = -1;

// The user's owner weighs every result of his team's, not its wins only: a season of losses must cost his trust.
TEST_F(FranchiseGameTest, AfterAGameBothOwnersRemarkAndTheUsersOwnerAndStaffWeighTheResult)
{
    // COPS != 0 leaves out the head skivor and CFUC = 0 the user's own, so the trust read belongs
    // to a member of the staff under him.
    const auto staffTrust = [&] {
        return DbValueOr(-1, "select TRUS from SKVR where TGID = ? and COPS != 0 and CFUC = 0"_q, user);
    };
    const int32_t staffBefore = staffTrust();
    // Also fails on the -1 that stands for no such row, and leaves room for the point that a loss
    // takes.
    ASSERT_GT(staffBefore, 1) << "the user's team has a staff under him";

    Play(rival, user, 10, 24);
    EXPECT_EQ(RemarkOf(user), kRegularWonRemark);
    EXPECT_EQ(RemarkOf(rival), kRegularLostRemark);
    EXPECT_EQ(OwnerTrust(), kOwnerTrust + kRegularWinTrust);
    EXPECT_EQ(staffTrust(), staffBefore + 1);

    // The user's team won as the away side and now loses at home, so the hooks must find his side
    // by team and not by position.
    Play(user, rival, 3, 17);
    EXPECT_EQ(RemarkOf(user), kRegularLostRemark);
    EXPECT_EQ(RemarkOf(rival), kRegularWonRemark);
    EXPECT_EQ(OwnerTrust(), kOwnerTrust + kRegularWinTrust + kRegularLossTrust) << "a loss costs his trust";
    EXPECT_EQ(staffTrust(), staffBefore);

    // A tie costs the user's owner a point whichever side the draw takes first, and leaves the staff as it was.
    Play(user, rival, 14, 14);
    EXPECT_EQ(OwnerTrust(), kOwnerTrust + kRegularWinTrust + kRegularLossTrust + kRegularTieTrust);
    EXPECT_EQ(staffTrust(), staffBefore);

    // A result forced off the field hands nobody on.
    const int32_t trust = OwnerTrust();
    // GFSI now holds a game status instead of the 15 that Play writes. Read as a normal game, this
    // 30:0 would be a loss for the user's team and cost the owner 2 points of trust.
    ASSERT_EQ(
        DbExec("update GINF set GHTG = ?, GATG = ?, GHSC = 30, GASC = 0, GFSI = ?"_q, rival, user, GameStatus::HomeWon),
        DbResult::Ok);
    ASSERT_EQ(MatchWinnerAward(), DbResult::Ok);
    EXPECT_EQ(OwnerTrust(), trust);
}

// The owner weighs the play-off games too: a win is worth more the further the round, a loss there costs him
// nothing, and the championship game, won or lost, closes the season's judgement. The games of the preseason are
// not weighed.
TEST_F(FranchiseGameTest, APlayOffWinRaisesTheUsersOwnersTrustByItsRoundAndTheFinalClosesTheSeason)
{
    // The stage goes to SEST and the type to SEWT; the last two fields are what a win adds to the
    // owner's and the staff's trust.
    struct Round {
        WeekType type;
        int32_t stage;
        int32_t winTrust;
        int32_t staffWin;
    };
    constexpr std::array kRounds = {
        Round{WeekType::Preseason, 1, 0, 0},     Round{WeekType::WildCard, 0, 5, 1},
        Round{WeekType::Divisional, 0, 10, 1},   Round{WeekType::Conference, 0, 15, 1},
        Round{WeekType::Championship, 0, 20, 1},
    };
    const auto staffTrust = [&] {
        return DbValueOr(-1, "select TRUS from SKVR where TGID = ? and COPS != 0 and CFUC = 0"_q, user);
    };
    const int32_t staffBefore = staffTrust();
    ASSERT_GT(staffBefore, 1) << "the user's team has a staff under him";
    for (const Round& round : kRounds) {
        SCOPED_TRACE(static_cast<int32_t>(round.type));
        ASSERT_EQ(DbExec("update SEAI set SEST = ?, SEWT = ?"_q, round.stage, round.type), DbResult::Ok);
        // The owner's trust goes back to 50 for each round, so the gains do not add up: a
        // wild-card win gives 55 and a divisional win 60. The staff's trust needs no reset, since
        // the loss in each play-off round takes back the win's point.
        ASSERT_EQ(DbExec("update OWNR set TRUS = ? where TGID = ?"_q, kOwnerTrust, user), DbResult::Ok);
        const bool final = round.type == WeekType::Championship;

        // The mode is cleared before each game. Without this the won final would leave Resigned
        // behind, and the check after the lost one would pass by itself.
        Session().SetMode(CareerMode::None);
        Play(rival, user, 10, 24, round.type);
        EXPECT_EQ(OwnerTrust(), kOwnerTrust + round.winTrust);
        EXPECT_EQ(staffTrust(), staffBefore + round.staffWin);
        // Compares two truths, so it checks both that the final sets the mode and that the other
        // rounds leave it alone.
        EXPECT_EQ(Session().GetMode() == CareerMode::Resigned, final) << "a won final closes the season";

        Session().SetMode(CareerMode::None);
        Play(user, rival, 3, 17, round.type);
        // The trust is not reset between the two games, so the total still holds the win's gain:
        // 55 after a wild-card win and loss.
        EXPECT_EQ(OwnerTrust(), kOwnerTrust + round.winTrust) << "a play-off loss costs the owner's trust nothing";
        EXPECT_EQ(staffTrust(), staffBefore);
        EXPECT_EQ(Session().GetMode() == CareerMode::Resigned, final) << "a lost final closes the season too";
    }
    // The final leaves the session in Resigned mode, which must not reach the tests that follow.
    Session().SetMode(CareerMode::None);
}

TEST_F(FranchiseGameTest, TheStaffHooksLeaveTheGameWhenTheRatingModuleCloses)
{
    SkivorRatingModuleClose();
    Play(rival, user, 10, 24);
    EXPECT_EQ(RemarkOf(user), 0);
    EXPECT_EQ(RemarkOf(rival), 0);
    // Opening the module again does not bring back the hooks, so the second game leaves the remark
    // at the 0 from SetUp.
    ASSERT_EQ(SkivorRatingModuleOpen(), DbResult::Ok);
    Play(rival, user, 10, 24);
    EXPECT_EQ(RemarkOf(user), 0) << "the franchise's hooks were forgotten with the module";
}

}  // namespace
}  // namespace franchise
