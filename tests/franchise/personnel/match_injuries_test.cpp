// Injuries of the running match: when one may happen, how a second one worsens the first, how they age in the match
// and over the weeks, what the match leaves behind, and injured reserve.
#include "franchise/data/databases/databases.h"
#include "franchise/personnel/injuries/injured_reserve.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/rows.h"

#include <gtest/gtest.h>

#include <array>

namespace franchise {
namespace {

// The sides have to be teams with players in PLAY: the fixture copies their rosters from there,
// and several tests take players by index from the home one.
constexpr TeamId kHome = 10;
constexpr TeamId kAway = 11;
// Numbers of injury types as INJT stores them. Type and length are stored apart, so a test can
// pair a type with a length outside its usual class, such as a broken ankle of length 5.
constexpr InjuryType kBruisedAnkle = 0;            // plays, heals
constexpr InjuryType kPulledHamstringWeeks = 149;  // weeks, leg, lingers
constexpr InjuryType kBrokenAnkle = 159;           // months, ankle
constexpr InjuryType kTornAchillesTendon = 189;    // the season
constexpr InjuryType kCareerAchilles = 221;

// Offset that FixedDraw adds to the low end. It lives at namespace scope because the module is
// handed a plain function with no state of its own. SetUp returns it to 0, which makes every draw
// the lowest of its range.
int32_t gDraw = 0;
int32_t FixedDraw(int32_t low, int32_t end)
{
    // The end is exclusive, so the result stops at end - 1: with low 0, end 12 and an offset of 20
    // the draw is 11. The range must hold at least one value, since with end equal to low the
    // result would be low - 1.
    return std::min(low + gDraw, end - 1);
}

// Fixture that opens a regular-season match between two full rosters with no injuries on record
// and every draw fixed. Tests either go through the module's calls or write rows straight into
// IGAM, for the running match, and INJY, for what lasts beyond it, and then read the lengths back.
class MatchInjuriesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        // All three tables start without rows, so a length read back as 0 means that the player
        // has no injury, and counts over a whole table are exact.
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from PLGA"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OFIN = 1"_q), DbResult::Ok);
        // With OGIO at 0 the match's injuries are carried over into INJY; the test of InjPostGame
        // sets it to 1 to see the opposite.
        ASSERT_EQ(DbExec("update MOPT set OGIO = 0, MOEN = 0"_q), DbResult::Ok);
        for (const TeamId team : {kHome, kAway}) {
            const DbValueList copied{"PGID"_cc, "TGID"_cc, "PPOS"_cc, "PINJ"_cc, "POVR"_cc, "PTGH"_cc, "PICN"_cc};
            ASSERT_EQ(DbCopySelect("PLAY"_cc, DbCol("TGID"_cc) == team, copied, "PLGA"_cc), DbResult::Ok);
        }
        // POID is not among the copied columns, so it is filled from the player's own id
        // afterwards.
        ASSERT_EQ(AllowNoRow(DbExec("update PLGA set POID = PGID"_q)), DbResult::Ok);
        InjModuleOpen({});
        // The fixed draw goes in after the module is open and before the match starts, so nothing
        // drawn from the start of the match onwards is random.
        InjSetRandom(FixedDraw);
        gDraw = 0;
        ASSERT_EQ(InjMatchStart(kHome, kAway, {}), DbResult::Ok);
        // The week type is set after InjMatchStart, an order that the tests starting another match
        // repeat.
        InjSetWeekType(WeekType::Regular);
        PlayerId player = kNoPlayer;
        // Each Next overwrites the bound variable, so the id is copied out at once. The query asks
        // for no order: the tests use the indexes as distinct players, not as particular ones.
        DbScan home("select PGID into ? from PLGA where TGID = ?"_q, &player, kHome);
        while (home.Next())
            homePlayers.push_back(player);
    }
    void TearDown() override
    {
        InjModuleClose();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    // Writes the match's row directly, past InjRecord, so no draw is made and the rule that spares
    // the following play is not touched. A failed assertion leaves only this helper, and the
    // calling test goes on.
    void PutInMatch(PlayerId player, Injury injury, int32_t settled = 1) const
    {
        ASSERT_EQ(DbExec("insert into IGAM set PGID = ?, INJL = ?, INJT = ?, INJR = ?"_q, player, injury.length,
                         injury.type, settled),
                  DbResult::Ok);
    }
    static int32_t InMatchLength(PlayerId player)
    {
        // A missing row reads as 0, so this can't tell a removed injury from one stored with
        // length 0.
        return DbValueOr(0, "select INJL from IGAM where PGID = ?"_q, player);
    }
    static int32_t LastingLength(PlayerId player)
    {
        return DbValueOr(0, "select INJL from INJY where PGID = ?"_q, player);
    }
    // Tries one injury and then moves on far enough that the next try is judged on its own merits.
    // It checks with EXPECT because the fatal assertions need a function returning void.
    static bool Record(PlayerId player, BodyPart part, InjuryClass severity)
    {
        bool recorded = false;
        EXPECT_EQ(InjRecord(player, part, severity, recorded), DbResult::Ok);
        // One end of play is not enough, as the play after an injury is spared too. Both are made
        // even when the injury was refused, so the state after the call is the same either way.
        InjPlayEnd();
        InjPlayEnd();
        return recorded;
    }

    std::vector<PlayerId> homePlayers;
};

TEST_F(MatchInjuriesTest, AnInjuryIsRecordedOnceAPlayAndNotInTheAllStarGame)
{
    ASSERT_GE(homePlayers.size(), 30u);
    bool recorded = false;
    // A refusal is not an error: the call still returns Ok, and only the out parameter tells
    // whether an injury was booked. That is why both are checked.
    ASSERT_EQ(InjRecord(homePlayers[0], BodyPart::Knee, InjuryClass::Weeks, recorded), DbResult::Ok);
    EXPECT_TRUE(recorded);
    EXPECT_TRUE(InjIsInGameInjured(homePlayers[0]));
    EXPECT_FALSE(InjInGameStatus(homePlayers[0]));
    // A lower bound, because the length within the class is drawn on top of its start.
    EXPECT_GE(InMatchLength(homePlayers[0]), kInjuryWeeks);
    // The same play, and the play after it, are spared.
    ASSERT_EQ(InjRecord(homePlayers[1], BodyPart::Knee, InjuryClass::Weeks, recorded), DbResult::Ok);
    EXPECT_FALSE(recorded);
    InjPlayEnd();
    ASSERT_EQ(InjRecord(homePlayers[1], BodyPart::Knee, InjuryClass::Weeks, recorded), DbResult::Ok);
    EXPECT_FALSE(recorded);
    InjPlayEnd();
    EXPECT_TRUE(Record(homePlayers[1], BodyPart::Knee, InjuryClass::Weeks));

    // Record has already ended two plays, so the refusal below can come only from the week type
    // and not from the injury before it.
    InjSetWeekType(WeekType::AllStar);
    EXPECT_FALSE(Record(homePlayers[2], BodyPart::Knee, InjuryClass::Weeks));
}

TEST_F(MatchInjuriesTest, AnInjuryBookedWithItsLengthKeepsItAndNoLengthIsNoInjury)
{
    ASSERT_GE(homePlayers.size(), 2u);
    bool recorded = false;
    // The first week is the start of the weeks class, and four more weeks of units are added to
    // it.
    constexpr int32_t kFiveWeeks = kInjuryWeeks + 4 * kInjuryUnitsPerWeek;
    ASSERT_EQ(InjAddInGame(homePlayers[0], BodyPart::Knee, kFiveWeeks, recorded), DbResult::Ok);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(InMatchLength(homePlayers[0]), kFiveWeeks);
    // Without these two ends the next player would be refused as spared, and the check on the
    // healed length would pass for the wrong reason.
    InjPlayEnd();
    InjPlayEnd();
    ASSERT_EQ(InjAddInGame(homePlayers[1], BodyPart::Knee, kInjuryHealed, recorded), DbResult::Ok);
    EXPECT_FALSE(recorded) << "a length shortened to nothing books no injury";
    EXPECT_FALSE(InjIsInGameInjured(homePlayers[1]));
}

// Widths of the ranges drawn from, in order. The test clears it before each measured call.
std::vector<int32_t> gDrawBounds;
int32_t LoggedDraw(int32_t low, int32_t end)
{
    // Only the width is logged, so a draw from 0 to 12 and one from 1 to 13 look alike. Returning
    // the low end makes the path through the code the same on every run.
    gDrawBounds.push_back(end - low);
    return low;
}

TEST_F(MatchInjuriesTest, AQuickSimulatedInjuryDrawsTheSameWhetherInjuriesAreOnOrOff)
{
    // Turning injuries off must not move the shared stream: the class, the trainers' chance and the body part are
    // drawn as when injuries are on and none may happen now. Only a recorded injury draws its type and length besides.
    struct Case {
        bool injuriesOn;
        WeekType week;
        uint8_t ownerMode;
        // Expected widths in the order of the draws: class, trainers' chance if there is one, body
        // part, then type and length if the injury is recorded.
        std::vector<int32_t> bounds;
        bool recorded;
    };
    // Owner mode 1 adds the draw of 100 between class and body part; the other rows show that
    // neither switched-off injuries nor the all-star week changes the sequence. The last row is
    // the one that records, and it alone goes on to draw 3 and 2.
    const std::array<Case, 5> cases{{
        {false, WeekType::Regular, 0, {10000, 12}, false},
        {true, WeekType::AllStar, 0, {10000, 12}, false},
        {false, WeekType::Regular, 1, {10000, 100, 12}, false},
        {true, WeekType::AllStar, 1, {10000, 100, 12}, false},
        // Class 1 on body part 0: one of its three types, then the length of the class.
        {true, WeekType::Regular, 0, {10000, 12, 3, 2}, true},
    }};
    InjSetRandom(LoggedDraw);
    for (const Case& c : cases) {
        ASSERT_EQ(InjMatchStart(kHome, kAway, {}), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
        ASSERT_EQ(InjSetEnabled(c.injuriesOn), DbResult::Ok);
        ASSERT_EQ(DbExec("update GOPT set OOWN = ?"_q, c.ownerMode), DbResult::Ok);
        InjSetWeekType(c.week);
        // Cleared after the set-up calls, so the log holds just what InjRecordSim draws.
        gDrawBounds.clear();
        // Starts as the opposite of the expected answer, so a call that never writes the parameter
        // fails the check.
        bool recorded = !c.recorded;
        ASSERT_EQ(InjRecordSim(homePlayers[0], recorded), DbResult::Ok);
        EXPECT_EQ(gDrawBounds, c.bounds) << c.injuriesOn << " " << static_cast<int32_t>(c.ownerMode);
        EXPECT_EQ(recorded, c.recorded);
        EXPECT_EQ(InjIsInGameInjured(homePlayers[0]), c.recorded);
    }
}

TEST_F(MatchInjuriesTest, ASideKeepsMoreThanTwentyTwoFitPlayersAndAtMostSixHurt)
{
    // Down to 23 players, one of them hurt: nobody else may be.
    ASSERT_EQ(DbExec("delete from PLGA where TGID = ?"_q, kHome), DbResult::Ok);
    for (size_t i = 0; i < 23; ++i)
        ASSERT_EQ(DbExec("insert into PLGA set PGID = ?, POID = ?, TGID = ?"_q, homePlayers[i], homePlayers[i], kHome),
                  DbResult::Ok);
    ASSERT_EQ(InjMatchStart(kHome, kAway, {}), DbResult::Ok);
    InjSetWeekType(WeekType::Regular);
    // All 23 are fit here, which is more than 22, so this injury may happen. It leaves 22 fit, and
    // the next is refused.
    EXPECT_TRUE(Record(homePlayers[0], BodyPart::Arm, InjuryClass::Weeks));
    EXPECT_FALSE(Record(homePlayers[1], BodyPart::Arm, InjuryClass::Weeks));

    ASSERT_EQ(InjMatchStart(kHome, kAway, {}), DbResult::Ok);
    InjSetWeekType(WeekType::Regular);
    PlayerId player = kNoPlayer;
    std::vector<PlayerId> away;
    // The away side takes over because the home side was cut to 23 players above.
    DbScan rows("select PGID into ? from PLGA where TGID = ?"_q, &player, kAway);
    while (rows.Next())
        away.push_back(player);
    // With 40 players, six hurt still leave 34 fit, so the limit on the hurt is what stops the
    // count, not the limit on the fit.
    ASSERT_GE(away.size(), 40u);
    int32_t hurt = 0;
    // Each accepted injury adds 1 and each refused one 0; of ten tries the last four fail.
    for (size_t i = 0; i < 10; ++i)
        hurt += Record(away[i], BodyPart::Back, InjuryClass::Weeks);
    EXPECT_EQ(hurt, 6);
}

TEST_F(MatchInjuriesTest, HurtingTheSamePartAgainMakesTheInjuryWorse)
{
    // A weeks injury on top of 150 adds 15. An injury of length 5 jumps to the start of the weeks
    // class even though the new one lasts only plays. A career injury stays at its length, and a
    // season injury lifts 200 to the season's length. The class is held as a number so that a row
    // fits one array type.
    const std::array<std::array<int32_t, 4>, 4> cases{{
        // old type, old length, new class, length after; the draws are the lowest
        {kBrokenAnkle, 150, static_cast<int32_t>(InjuryClass::Weeks), 165},
        {kBrokenAnkle, 5, static_cast<int32_t>(InjuryClass::Plays), kInjuryWeeks},
        {kCareerAchilles, kInjuryCareer, static_cast<int32_t>(InjuryClass::Weeks), kInjuryCareer},
        {kBrokenAnkle, 200, static_cast<int32_t>(InjuryClass::Season), kInjurySeason},
    }};
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [type, length, severity, after] = cases[i];
        // Each case has its own player, so rows of earlier cases can stay. With the one after the
        // loop, five of the home side are hurt, still under its limit of six.
        PutInMatch(homePlayers[i], {type, length});
        EXPECT_TRUE(Record(homePlayers[i], BodyPart::Ankle, static_cast<InjuryClass>(severity)));
        EXPECT_EQ(InMatchLength(homePlayers[i]), after) << i;
        EXPECT_EQ(DbValueOr(0, "select INJT from IGAM where PGID = ?"_q, homePlayers[i]), type);
    }
    // Another part hurt less leaves the injury as it was.
    PutInMatch(homePlayers[5], {kBrokenAnkle, 150});
    // The injury counts as recorded although the row keeps its length, so a true answer does not
    // mean that the row changed.
    EXPECT_TRUE(Record(homePlayers[5], BodyPart::Head, InjuryClass::Weeks));
    EXPECT_EQ(InMatchLength(homePlayers[5]), 150);
}

TEST_F(MatchInjuriesTest, InMatchInjuriesAgeByPlayQuarterAndWhistle)
{
    struct Case {
        InjuryStage stage;
        Injury injury;
        int32_t after;  // 0: the row is gone
    };
    // What a stage takes off depends on the length as well: a quarter brings 20 down to 11 but 22
    // only to 21. A play takes 1 from 15, yet removes an injury of 10 altogether. At the final
    // whistle the bruise of 23 goes while the break of 30 stays untouched.
    const Case cases[] = {
        {InjuryStage::Play, {kBruisedAnkle, 15}, 14},        {InjuryStage::Play, {kBruisedAnkle, 10}, 0},
        {InjuryStage::Quarter, {kBruisedAnkle, 20}, 11},     {InjuryStage::Quarter, {kBruisedAnkle, 22}, 21},
        {InjuryStage::HalfTime, {kBruisedAnkle, 20}, 0},     {InjuryStage::FinalWhistle, {kBruisedAnkle, 23}, 0},
        {InjuryStage::FinalWhistle, {kBrokenAnkle, 30}, 30}, {InjuryStage::FieldClosed, {kBrokenAnkle, 30}, 30},
        {InjuryStage::FieldClosed, {kBruisedAnkle, 21}, 0},
    };
    for (const Case& c : cases) {
        // The cases share one player, so the row of the case before has to go first.
        ASSERT_EQ(DbExec("delete from IGAM"_q), DbResult::Ok);
        PutInMatch(homePlayers[0], c.injury);
        ASSERT_EQ(InjAdvance(c.stage), DbResult::Ok);
        EXPECT_EQ(InMatchLength(homePlayers[0]), c.after) << static_cast<int32_t>(c.stage) << " " << c.injury.length;
    }
}

TEST_F(MatchInjuriesTest, LastingInjuriesAgeByTheWeek)
{
    struct Case {
        InjuryStage stage;
        Injury injury;
        int32_t reserve;
        int32_t after;
    };
    // A week takes 20 units: 254 becomes 234, and in the offseason 64 becomes 44 while 40 heals.
    // The lingering hamstring drops from 43 to 2 instead of 23. On injured reserve a week brings
    // 100 straight down to the game length, but a career injury keeps its 255 with or without it.
    const Case cases[] = {
        {InjuryStage::SeasonWeek, {kBrokenAnkle, 254}, 0, 234},
        {InjuryStage::SeasonWeek, {kBrokenAnkle, 100}, 0, 80},
        {InjuryStage::SeasonWeek, {kBrokenAnkle, 100}, 1, kInjuryGame},
        {InjuryStage::SeasonWeek, {kCareerAchilles, 255}, 0, 255},
        {InjuryStage::SeasonWeek, {kCareerAchilles, 255}, 1, 255},  // injured reserve does not end a career injury
        {InjuryStage::SeasonWeek, {kTornAchillesTendon, 2}, 0, kInjuryGame},  // the season class waits for its end
        {InjuryStage::SeasonWeek, {kPulledHamstringWeeks, 43}, 0, 2},
        {InjuryStage::OffseasonWeek, {kBrokenAnkle, 40}, 0, 0},
        {InjuryStage::OffseasonWeek, {kBrokenAnkle, 64}, 0, 44},
    };
    // Pinned so that the expected lengths do not hang on the value this player happens to have.
    ASSERT_EQ(DbExec("update PLAY set PTGH = 99 where PGID = ?"_q, homePlayers[0]), DbResult::Ok);
    for (const Case& c : cases) {
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = ?, INJT = ?, INIR = ?"_q, homePlayers[0],
                         kHome, c.injury.length, c.injury.type, c.reserve),
                  DbResult::Ok);
        ASSERT_EQ(InjAdvance(c.stage), DbResult::Ok);
        EXPECT_EQ(LastingLength(homePlayers[0]), c.after) << c.injury.length;
    }
    // Past the season's end, a season-class injury heals like any other.
    InjSetWeekType(WeekType::SeasonOver);
    // The update relies on the row that the loop's last case leaves behind, with length 44. The
    // same type and length as in the table above now heal to 0 instead of waiting at the game
    // length.
    ASSERT_EQ(DbExec("update INJY set INJL = 2, INJT = ?, INIR = 0"_q, kTornAchillesTendon), DbResult::Ok);
    ASSERT_EQ(InjAdvance(InjuryStage::SeasonWeek), DbResult::Ok);
    EXPECT_EQ(LastingLength(homePlayers[0]), 0);
}

TEST_F(MatchInjuriesTest, TheMatchLeavesOnlyInjuriesOfAWeekOrMoreAndEmptiesItsTable)
{
    PutInMatch(homePlayers[0], {kBrokenAnkle, 120});
    PutInMatch(homePlayers[1], {kBruisedAnkle, 5});
    PutInMatch(homePlayers[2], {kBrokenAnkle, 30});
    // This player already has a lasting injury of 60. The match's own of 30 replaces it, both
    // length and type, although it is the shorter one.
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 60, INJT = ?"_q, homePlayers[2], kHome,
                     kPulledHamstringWeeks),
              DbResult::Ok);
    ASSERT_EQ(InjPostGame(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from IGAM"_q), 0);
    EXPECT_EQ(LastingLength(homePlayers[0]), 120);
    EXPECT_FALSE(InjIsInjured(homePlayers[1]));
    EXPECT_EQ(LastingLength(homePlayers[2]), 30);
    EXPECT_EQ(DbValueOr(0, "select INJT from INJY where PGID = ?"_q, homePlayers[2]), kBrokenAnkle);

    // In-game injuries only: nothing is carried.
    ASSERT_EQ(DbExec("update MOPT set OGIO = 1"_q), DbResult::Ok);
    // Same type and length as the injury carried over above, on a player with no lasting one, so
    // only the option can make the difference.
    PutInMatch(homePlayers[3], {kBrokenAnkle, 120});
    ASSERT_EQ(InjPostGame(), DbResult::Ok);
    EXPECT_FALSE(InjIsInjured(homePlayers[3]));
    EXPECT_EQ(DbCount("select * from IGAM"_q), 0);
}

TEST_F(MatchInjuriesTest, CarriedInjuriesOfBothTeamsAreListedAtKickOff)
{
    for (size_t i = 0; i < 14; ++i)
        ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 60, INJT = ?"_q, homePlayers[i], kHome,
                         kBrokenAnkle),
                  DbResult::Ok);
    // A short lingering injury for contrast: the player is listed as well, but his in-game status
    // is true where that of a player with length 60 is false.
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 3, INJT = ?"_q, homePlayers[20], kHome,
                     kPulledHamstringWeeks),
              DbResult::Ok);
    // SetUp started the match while INJY had no rows, so the carried injuries have to be loaded
    // explicitly.
    ASSERT_EQ(InjMatchLoad(), DbResult::Ok);
    // More than twelve are carried in: every one of them is listed, and no new injury can happen.
    for (size_t i = 0; i < 14; ++i)
        EXPECT_TRUE(InjIsInGameInjured(homePlayers[i])) << i;
    EXPECT_TRUE(InjInGameStatus(homePlayers[20]));
    EXPECT_FALSE(InjInGameStatus(homePlayers[0]));
    // This player is healthy and no injury was recorded before him, so the refusal comes from the
    // number already hurt.
    EXPECT_FALSE(Record(homePlayers[30], BodyPart::Arm, InjuryClass::Weeks));
}

TEST_F(MatchInjuriesTest, InjuredReserveIsForTheSeasonAndOffThePayroll)
{
    const PlayerId player = homePlayers[0];
    const PlayerId ended = homePlayers[1];
    // The 500 in PCSA is the amount that must come back onto the team's TMSA when the player is
    // activated.
    ASSERT_EQ(DbExec("update PLAY set PCSA = 500, PCYL = 2, PCON = 3 where PGID = ?"_q, player), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 80, INJT = ?"_q, player, kHome, kBrokenAnkle),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 255, INJT = ?"_q, ended, kHome, kCareerAchilles),
              DbResult::Ok);
    ReserveStatus status{};
    ASSERT_EQ(InjReserveEligibility(player, ReserveCheck::Checked, status), DbResult::Ok);
    EXPECT_EQ(status, ReserveStatus::Eligible);
    ASSERT_EQ(InjReserveEligibility(homePlayers[5], ReserveCheck::Checked, status), DbResult::Ok);
    EXPECT_EQ(status, ReserveStatus::NotInjured);

    ASSERT_EQ(InjReservePlace(player, kHome), DbResult::Ok);
    ASSERT_EQ(InjReservePlace(ended, kHome), DbResult::Ok);
    EXPECT_TRUE(InjIsOnReserve(player));
    // Placing lengthens the injury from 80 to the whole season, but does not shorten a career
    // injury to it.
    EXPECT_EQ(LastingLength(player), kInjurySeason);
    EXPECT_EQ(LastingLength(ended), kInjuryCareer);
    // Read after both players were placed, so the difference checked at the end is the activation
    // alone.
    const int32_t payroll = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, kHome);
    int32_t count = 0;
    ASSERT_EQ(InjReserveCount(kHome, count), DbResult::Ok);
    EXPECT_EQ(count, 2);

    ASSERT_EQ(InjReserveActivate(player, kHome), DbResult::Ok);
    EXPECT_FALSE(InjIsOnReserve(player));
    EXPECT_EQ(DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, kHome), payroll + 500);
}

// One combination of the settings that decide whether InjCampReset clears the lasting injuries.
struct CampCase {
    int32_t stage;       // SEAI.SEST: 1 while the preseason runs
    int32_t skip;        // the step's own flag
    int32_t inGameOnly;  // MOPT.OGIO
    int32_t persistent;  // SETT's SOPT.OPEI
    bool cleared;
};

/// The preseason begins without injuries when the machine's options do not keep them, or injuries last only within a
/// game; the option is the machine's, read from the settings, not from the franchise.
TEST_F(MatchInjuriesTest, ThePreseasonBeginsHealedUnlessTheMachineKeepsInjuries)
{
    // In the preseason the injuries go if they are not kept or last only within a game; the third
    // row shows that the latter wins over keeping them. Outside the preseason, or with the skip
    // flag set, nothing is cleared, whatever the options say.
    constexpr std::array kCases = {
        CampCase{1, 0, 0, 0, true},  CampCase{1, 0, 0, 1, false}, CampCase{1, 0, 1, 1, true},
        CampCase{0, 0, 0, 0, false}, CampCase{1, 1, 1, 0, false},
    };
    const PlayerId player = homePlayers[0];
    for (const CampCase& c : kCases) {
        // Set up anew for each case, because a case may have cleared the row or left it.
        ASSERT_EQ(DbExec("delete from INJY"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = ?, INJL = 80, INJT = ?"_q, player, kHome, kBrokenAnkle),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEST = ?"_q, c.stage), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set OGIO = ?"_q, c.inGameOnly), DbResult::Ok);
        // SOPT belongs to the settings database, so the table is named together with its database
        // instead of in a plain query.
        ASSERT_EQ(DbUpdateFirstOneValue(DbTableList(kSettingsDb, "SOPT"_cc), {}, "OPEI"_cc,
                                        static_cast<uint32_t>(c.persistent)),
                  DbResult::Ok);
        ASSERT_EQ(InjCampReset(c.skip), DbResult::Ok);
        EXPECT_EQ(LastingLength(player) == 0, c.cleared)
            << "stage " << c.stage << ", skip " << c.skip << ", in-game only " << c.inGameOnly << ", kept "
            << c.persistent;
    }
}

}  // namespace
}  // namespace franchise
