// The game day's weather on the starter franchise: a stadium's forced snow, a dome's still air and its own light,
// the sky at nine in the evening, the wind of a frame, the drift once a second of the clock, a city's climate bounding
// the temperature, and the venue chosen by roof, with no venue to give when none has that roof.
#include "match/engine/environment.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/rules/game_clock.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

// Builds game-day weather from rows of the franchise database and checks the record that comes
// out. A test edits the stadium or city row, writes one game row with GameAt, calls
// BuildGameWeather, and reads the result through GameWeatherRecord or back from the game row. The
// fixture supplies what this needs beyond the database: an open match state group, the random
// streams and the match clock. Those are shared by the whole test, so a change to the clock or the
// time step reaches every later call.
class Environment : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    // The order matters: the database comes from the base class, and the match group must be open
    // before the random streams are created, since it holds them.
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 1 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
        // The venue ids are looked up by roof, 0 for open and 1 for domed, so the tests do not
        // depend on particular stadium numbers.
        ASSERT_EQ(DbExec("select SGID into ? from STAD where STRY = 0"_q, &open_), DbResult::Ok);
        ASSERT_EQ(DbExec("select SGID into ? from STAD where STRY = 1"_q, &dome_), DbResult::Ok);
        ASSERT_EQ(tdb::AllowNoRow(DbExec("update MOIN set MTYP = 0"_q)), DbResult::Ok);  // an exhibition
        // The update above went straight to the table, so cached game state is dropped before
        // anything reads it.
        franchise::ResetGameStateCaches();
    }
    // Undoes SetUp in reverse: the weather is shut down while its group still exists, then the
    // group, the registry and the database go.
    void TearDown() override
    {
        EnvShutdown();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    // Leaves exactly one game row. The minute counts from midnight, so 780 is one in the
    // afternoon. The wind packs degrees in the high half and hundredths of speed in the low half:
    // (90 << 16) | 40 is 90 degrees at 0.4.
    static void GameAt(int32_t stadium, int32_t minute, int32_t wind)
    {
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(
            DbExec("insert into GINF set SGID = ?, GTOD = ?, GWWG = ?, GWPG = 0, GWTG = 60"_q, stadium, minute, wind),
            DbResult::Ok);
    }
    static int32_t WeatherKindWritten()
    {
        // Starts at -1 so that a query that writes nothing cannot pass for kind 0.
        int32_t kind = -1;
        EXPECT_EQ(DbExec("select GWTH into ? from GINF"_q, &kind), DbResult::Ok);
        return kind;
    }
    core::StateBlockGroup* group_ = nullptr;
    int32_t open_ = 0;
    int32_t dome_ = 0;
};

TEST(KickoffTime, DomedAndOpenVenues)
{
    struct Case {
        int32_t venue;
        int32_t minutes;
        int32_t normalised;
    };
    // Venue 10 is of the domed kind, 3 is open. The same 780 becomes 690 (11:30) under the dome
    // and 600 (10:00) in the open. The pair 1140 and 1141 marks an edge: seven in the evening
    // still moves to 870, one minute later is kept.
    constexpr Case kCases[] = {{10, 780, 690}, {10, 1141, 1141}, {10, 900, 870},  {3, 780, 600},
                               {3, 800, 960},  {3, 1000, 1000},  {3, 1400, 1380}, {10, 1140, 870}};
    for (const Case& c : kCases)
        EXPECT_EQ(NormaliseKickoffTime(c.venue, c.minutes), c.normalised) << c.venue << " " << c.minutes;
}

TEST_F(Environment, TheTimeOfDayStartsAtTheKickOffTheVenueHolds)
{
    // A domed venue would turn 780 into 690 and the elapsed timer, which counts seconds, would not
    // start at 600 * 60 = 36000.
    ASSERT_NE(open_, 10) << "the open stadium must not be of the domed kind";
    GameAt(open_, 780, 0);
    ASSERT_TRUE(BuildGameWeather(0));
    EXPECT_EQ(ClockTimerCount(ClockTimer::Elapsed), 600 * 60) << "a one o'clock game at an open venue starts at ten";
}

TEST_F(Environment, AStadiumThatForcesSnowGivesSeventyFivePercentAtTenDegrees)
{
    ASSERT_EQ(DbExec("update STAD set SFWE = 3 where SGID = ?"_q, open_), DbResult::Ok);
    GameAt(open_, 780, 0);
    ASSERT_TRUE(BuildGameWeather(0));
    EXPECT_FLOAT_EQ(BaseWeather().precipitation, 0.75f);
    // The forced snow overrides the game row, which GameAt wrote with 60 degrees.
    EXPECT_EQ(GameWeatherRecord()->temperature, 10);
    EXPECT_EQ(PrecipitationKindOf(), PrecipitationKind::Snow);
    EXPECT_EQ(WeatherKindWritten(), 2);
}

TEST_F(Environment, ADomeHasNoWindAHumidAirAndItsOwnLight)
{
    // The row asks for a wind of 0.6, which the dome must ignore entirely.
    GameAt(dome_, 780, (90 << 16) | 60);
    ASSERT_TRUE(BuildGameWeather(0));
    const GameWeather& weather = *GameWeatherRecord();
    EXPECT_EQ(weather.windSpeed, 0.0f);
    // Humidity is checked as a range, 65 give or take 7.5, not as one value.
    EXPECT_GE(weather.humidity, 57.5f);
    EXPECT_LE(weather.humidity, 72.5f);
    float domeHaze = 0;
    // The haze row is picked by FGCN: 6 for the dome here, 3 for the night sky in the next test.
    ASSERT_EQ(DbExec("select FOGA into ? from FOGT where SGID = ? and FGCN = 6"_q, &domeHaze, dome_), DbResult::Ok);
    EXPECT_FLOAT_EQ(weather.fogStart, domeHaze);
    EXPECT_EQ(weather.tint[3], 255);
    EXPECT_EQ(WeatherKindWritten(), 0);
}

TEST_F(Environment, AtNineInTheEveningTheSkyIsNightAndTheWindAsTheGameRowSays)
{
    ASSERT_EQ(DbExec("update STAD set SFWE = 1 where SGID = ?"_q, open_), DbResult::Ok);  // fair, no city draw
    GameAt(open_, 21 * 60, (90 << 16) | 40);
    ASSERT_TRUE(BuildGameWeather(0));
    const GameWeather& weather = *GameWeatherRecord();
    EXPECT_EQ(weather.skyPhase, SkyPhase::Night);
    // The night therefore runs from 20:30 to 07:00, which is 10.5 hours or 37800 seconds.
    EXPECT_FLOAT_EQ(weather.skyProgress, 1800.0f / 37800.0f) << "half an hour into the night of 37800 seconds";
    EXPECT_FLOAT_EQ(weather.windSpeed, 0.4f);
    // A full turn is 0x1000000, so 90 degrees is 0x400000; the margin of 2 allows for rounding in
    // the conversion.
    EXPECT_NEAR(weather.windDirection, 0x400000, 2);
    float nightHaze = 0;
    ASSERT_EQ(DbExec("select FOGA into ? from FOGT where SGID = ? and FGCN = 3"_q, &nightHaze, open_), DbResult::Ok);
    EXPECT_FLOAT_EQ(weather.fogStart, nightHaze);
}

TEST_F(Environment, AFramesWindGrowsWithTheTicksTheFrameAdvances)
{
    ASSERT_EQ(DbExec("update STAD set SFWE = 1 where SGID = ?"_q, open_), DbResult::Ok);
    GameAt(open_, 780, (90 << 16) | 40);
    ASSERT_TRUE(BuildGameWeather(0));
    const bool ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;  // a test before may have left it up
    // A wind of 0.4 blowing along +y: 0.16296296 yards a tick for each whole of speed, over the frame's ticks.
    struct Case {
        float step;
        float length;
    };
    // The normal step spans two ticks and a step of 1.0 spans one, so the lengths are about 0.130
    // and 0.065 yards.
    for (const Case c : {Case{kNormalMatchTimeStep, 2 * 0.16296296f * 0.4f}, Case{1.0f, 0.16296296f * 0.4f}}) {
        SetMatchTimeStep(c.step);
        core::Vec3T wind{};
        WindVector(wind);
        EXPECT_NEAR(wind.x, 0.0f, 1e-6f) << c.step;
        EXPECT_NEAR(wind.y, c.length, 1e-6f) << c.step;
        EXPECT_EQ(wind.z, 0.0f);
    }
    // The time step is global, so it is put back for later tests; the angle tables are shut down
    // only if this test started them.
    SetMatchTimeStep(kNormalMatchTimeStep);
    if (ownsAngleMath) {
        EXPECT_EQ(core::AngleMathShutdown(), core::ErrorCode::Ok);
    }
}

TEST_F(Environment, TheWeatherDriftsOnceForEachSecondOfTheClock)
{
    ASSERT_EQ(DbExec("update STAD set SFWE = 1 where SGID = ?"_q, open_), DbResult::Ok);
    GameAt(open_, 780, (90 << 16) | 40);
    ASSERT_TRUE(BuildGameWeather(0));
    WeatherTick();  // the first second seen
    const GameWeather first = *GameWeatherRecord();
    for (int32_t frame = 0; frame < 5; ++frame)
        WeatherTick();
    EXPECT_EQ(GameWeatherRecord()->windDirection, first.windDirection) << "the same second drifts nothing";
    EXPECT_EQ(GameWeatherRecord()->windSpeed, first.windSpeed);
    // The clock started at 36000, because 780 at an open venue becomes 600 minutes. This jumps it
    // by hours to 46801, yet the tick must drift by one step only.
    ClockSetTimer(ClockTimer::Elapsed, 780 * 60 + 1);
    WeatherTick();
    const GameWeather& next = *GameWeatherRecord();
    EXPECT_NE(next.windSpeed, first.windSpeed) << "the next second moves the wind";
    EXPECT_NEAR(next.windSpeed, first.windSpeed, 2.0f / 30 + 1e-6f);
    // The mask wraps a small turn backwards to just under a full turn, so both ends of the range
    // count as small.
    const auto turn = static_cast<int32_t>((next.windDirection - first.windDirection) & core::kAngleMask);
    EXPECT_TRUE(turn <= 76 || turn >= core::kFullTurn - 76) << turn;
}

TEST_F(Environment, TheCitysClimateBoundsTheTemperature)
{
    int32_t city = 0;
    ASSERT_EQ(DbExec("select CYID into ? from STAD where SGID = ?"_q, &city, open_), DbResult::Ok);
    // The bounds are the lower value less the spread and the higher plus it: 40 - 5 = 35 and 80 +
    // 5 = 85.
    ASSERT_EQ(DbExec("update CITY set CYAS = 80, CYAJ = 40, CYTV = 5 where CYID = ?"_q, city), DbResult::Ok);
    for (int32_t game = 0; game < 8; ++game) {
        GameAt(open_, 780, 0);
        ASSERT_TRUE(BuildGameWeather(0));
        const int32_t t = GameWeatherRecord()->temperature;
        EXPECT_GE(t, 35);
        EXPECT_LE(t, 85);
        EnvShutdown();
        // Rebuilds the whole fixture for the next round, so the city row must be written again.
        // The loop ends on a SetUp, which leaves the state that the closing TearDown expects.
        TearDown();
        SetUp();
        ASSERT_EQ(DbExec("update CITY set CYAS = 80, CYAJ = 40, CYTV = 5 where CYID = ?"_q, city), DbResult::Ok);
    }
}

TEST_F(Environment, AVenueIsChosenByItsRoofAndNoneIsGivenWhenNoVenueHasIt)
{
    for (const int32_t team : {0, 1, 7}) {
        const int32_t venue = ChooseVenue(team, 1, false);
        int32_t roof = -1;
        ASSERT_EQ(DbExec("select STRY into ? from STAD where SGID = ?"_q, &roof, venue), DbResult::Ok) << team;
        EXPECT_EQ(roof, 1);
    }
    EXPECT_EQ(ChooseVenue(3, 1, false), ChooseVenue(3, 1, false)) << "without the random flag the team decides";
    // With STPR at 0 no domed venue can be chosen, and 127 is the answer for none, with or without
    // the random flag.
    ASSERT_EQ(DbExec("update STAD set STPR = 0 where STRY = 1"_q), DbResult::Ok);
    EXPECT_EQ(ChooseVenue(3, 1, false), 127);
    EXPECT_EQ(ChooseVenue(3, 1, true), 127);
}

}  // namespace
}  // namespace match
