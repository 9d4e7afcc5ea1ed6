// Fatigue in the match: what an exertion event adds by endurance, quarter length and position, that ratings fall only
// with the fatigue option on, and that a long match leaves a floor of fatigue that no recovery takes away.
#include "match/engine/players/fatigue.h"

#include "match/engine/players/engine_services.h"

#include "match/flow/rules/game_clock.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

namespace match {
namespace {

// Exercises fatigue on one known player and one record that share an id, which is how the code
// under test pairs them. Tests set the record or the clock, apply an event, a hit, a frame of
// motion or a recovery, and read the fatigue back from the shared FatigueState. Expected amounts
// carry the opponent scale of 1.07, since the additions are multiplied by it. A live play is
// running throughout, from SetUp until TearDown stops it.
class Fatigue : public EngineStateTest {
protected:
    static constexpr int16_t kPlayerId = 7;
    static constexpr float kOpponentScale = 1.07f;  ///< the default skill level against a computer opponent

    void SetUp() override
    {
        EngineStateTest::SetUp();
        StartLivePlay();
        FatigueRegister();
        ASSERT_NE(GetFatigueState(), nullptr);
        FatigueState& state = *GetFatigueState();
        // Only the first record is in use; lookups go by player id, so it must carry the same id
        // as player_.
        state.count = 1;
        state.records[0] = {};
        state.records[0].playerId = kPlayerId;
        state.records[0].endurance = 255;
        player_.kind = EntityKind::Player;
        player_.playerId = kPlayerId;
        player_.playingPosition = static_cast<uint8_t>(PositionCode::LG);
        player_.rosterPosition = static_cast<uint8_t>(PositionCode::LG);
        // An even 200 makes any lowered rating easy to see; stamina alone is raised to 255.
        player_.ratings.fill(200);
        player_.ratings[static_cast<size_t>(Rating::Stamina)] = 255;
    }
    void TearDown() override
    {
        StopLivePlay();
        EngineStateTest::TearDown();
    }
    FatigueRecord& Record() { return GetFatigueState()->records[0]; }
    FieldPlayer player_{};
};

TEST_F(Fatigue, AnEventAddsItsAmountScaledByQuarterLengthAndPosition)
{
    struct Case {
        int32_t quarterSeconds;
        uint8_t position;
        float expected;
    };
    // A full quarter of 900 seconds adds the plain 0.025. At 300 seconds two thirds of the quarter
    // are missing, and a third of that, 2/9, is added to the factor: 0.025 * 1.222 * 1.07 is about
    // 0.0327. The DT position tires ten times as much as LG from the same tackle.
    const Case cases[] = {
        {900, static_cast<uint8_t>(PositionCode::LG), 0.025f * kOpponentScale},
        {300, static_cast<uint8_t>(PositionCode::LG), 0.025f * (1.0f + 2.0f / 9.0f) * kOpponentScale},
        {900, static_cast<uint8_t>(PositionCode::DT), 0.25f * kOpponentScale},
    };
    for (const Case& c : cases) {
        ASSERT_NE(ClockInit(c.quarterSeconds, kModuleClockTick), nullptr);
        // Both sums are cleared so that one case's fatigue does not carry into the next.
        Record().fatigue = 0.0f;
        Record().total = 0.0f;
        player_.playingPosition = c.position;
        AddPlayerFatigue(player_, FatigueEvent::Tackle);
        EXPECT_NEAR(Record().fatigue, c.expected, 1e-6f) << c.quarterSeconds << " " << +c.position;
    }
}

TEST_F(Fatigue, ThePlayersMotionStageTiresEachPlayerEveryFrameOfALivePlayUnlessHisAnimationStepSettledIt)
{
    constexpr int32_t kFullQuarter = 900;
    ASSERT_NE(ClockInit(kFullQuarter, kModuleClockTick), nullptr);
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    // The motion stage works on the players block, not on player_, so a block player is given the
    // id of the fatigue record.
    FieldPlayer* player = PlayerRecordAt(0, 0);
    ASSERT_NE(player, nullptr);
    player->playerId = kPlayerId;
    player->playingPosition = static_cast<uint8_t>(PositionCode::LG);
    player->rosterPosition = static_cast<uint8_t>(PositionCode::LG);
    player->ratings.fill(200);
    player->ratings[static_cast<size_t>(Rating::Stamina)] = 255;
    constexpr float kTickAmount = 0.0001f;
    PlayersMotionStage();
    EXPECT_NEAR(Record().fatigue, kTickAmount * kOpponentScale, 1e-7f);
    Record().fatigue = 0.0f;
    // Marks the frame as settled by the animation step, so the stage must add nothing, not even
    // the tick amount.
    player->contact.result[1] = 1;
    PlayersMotionStage();
    EXPECT_EQ(Record().fatigue, 0.0f);
}

TEST_F(Fatigue, AHitTiresByItsImpactLevelAndLevelsPastTheTableCountAsTheLast)
{
    struct Case {
        int8_t level;
        int32_t impact;
        float expected;
    };
    // Level 9 costs the same 0.15 as level 6, a level of -1 costs nothing, and an impact of 5
    // costs nothing at a level that does tire at 7.
    const Case cases[] = {
        {0, 8, 0.2f}, {3, 7, 0.05f}, {6, 8, 0.15f}, {9, 8, 0.15f}, {-1, 8, 0.0f}, {3, 5, 0.0f},
    };
    ASSERT_NE(ClockInit(900, kModuleClockTick), nullptr);
    for (const Case& c : cases) {
        Record().fatigue = 0.0f;
        player_.pendingHit.level = c.level;
        AddHitFatigue(player_, c.impact);
        EXPECT_NEAR(Record().fatigue, c.expected * kOpponentScale, 1e-6f) << +c.level << " " << c.impact;
    }
}

TEST_F(Fatigue, RatingsFallOnlyWithTheOptionOn)
{
    // With the option off the tackle still adds fatigue, but the speed rating stays at 200.
    GetFatigueState()->option = 0;
    AddPlayerFatigue(player_, FatigueEvent::Tackle);
    EXPECT_GT(Record().fatigue, 0.0f);
    EXPECT_EQ(player_.RatingOf(Rating::Speed), 200);
    GetFatigueState()->option = 1;
    // A full 1.0 of fatigue takes 12 points from speed and catching and leaves jumping alone.
    LowerRatingsForFatigue(player_, 1.0f);
    EXPECT_EQ(player_.RatingOf(Rating::Speed), 200 - 12);
    EXPECT_EQ(player_.RatingOf(Rating::Catching), 200 - 12);
    EXPECT_EQ(player_.RatingOf(Rating::Jumping), 200);
}

TEST_F(Fatigue, ALongMatchKeepsAFloorOfFatigueThroughAnyRecovery)
{
    // The recovery of 1.0 is more than the 0.3 present, so only the floor set by the match total
    // of 2.2 keeps 0.06. With a total of 0.5 there is no floor and fatigue reaches zero.
    Record().total = 2.2f;
    Record().fatigue = 0.3f;
    RecoverRecord(Record(), 1.0f);
    EXPECT_NEAR(Record().fatigue, 0.06f, 1e-6f);
    Record().total = 0.5f;
    RecoverRecord(Record(), 1.0f);
    EXPECT_EQ(Record().fatigue, 0.0f);
}

TEST_F(Fatigue, RecordsAreFoundByPlayerIdAndUnknownIdsHaveNone)
{
    EXPECT_EQ(FatigueRecordOf(kPlayerId), &Record());
    EXPECT_EQ(FatigueRecordOf(kPlayerId + 1), nullptr);
    // An unknown id reads as no fatigue, so a caller needs no null check here.
    EXPECT_EQ(FatigueOf(kPlayerId + 1), 0.0f);
}

TEST_F(Fatigue, ACountBeyondTheRecordTableReachesOnlyTheTable)
{
    // A damaged restore may leave any count in the block: the lookups and the recovery stay within the table's rows.
    FatigueState& state = *GetFatigueState();
    for (int32_t i = 0; i < kFatigueRecordCount; ++i) {
        state.records[static_cast<size_t>(i)] = {};
        // Ids run from 1, so the last row holds kFatigueRecordCount and the next id up belongs to
        // no row.
        state.records[static_cast<size_t>(i)].playerId = static_cast<int16_t>(i + 1);
        state.records[static_cast<size_t>(i)].fatigue = 0.5f;
    }
    state.count = 0xFFFF;
    EXPECT_EQ(FatigueRecordOf(kFatigueRecordCount), &state.records.back()) << "the table's last row is read";
    EXPECT_EQ(FatigueRecordOf(kFatigueRecordCount + 1), nullptr) << "nothing past it";
    FatigueRecoverAll(FatigueRecovery::HalfTime);
    EXPECT_LT(state.records.back().fatigue, 0.5f) << "the recovery reaches the last row, and no further";
}

}  // namespace
}  // namespace match
