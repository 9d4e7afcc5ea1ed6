// The heads of blockers: a pass or run blocker looks at a near defender by a weight that falls with the distance, and a
// puller running along the line on an outside run looks downfield with the whole weight. A weight of 1 turns the head
// as far as the look allows; the look takes the weight in 24-bit fixed point, so one scaled to 256ths barely moves it.
#include "core/math/angle.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/line/pass_block.h"
#include "match/steps/line/pulling.h"
#include "match/steps/line/run_block.h"
#include "match/world/people/anim_services.h"

#include "../engine_fixture.h"

namespace match {
namespace {

constexpr int32_t kDegree = 46603;  ///< one degree as a 24-bit angle, rounded
constexpr int32_t kWantedTurnSlot0 = 2;
constexpr int32_t kWantedTurnSlot1 = 4;

class BlockerLook : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ownsAngleMath_ = core::AngleMathInit() == core::ErrorCode::Ok;
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        blocker_ = PlayerRecordAt(0, 0);
        blocker_->position = {0.0f, 0.0f, 0.0f};
        blocker_->heading = core::kQuarterTurn;  // downfield
        defender_ = PlayerRecordAt(1, 0);
    }
    void TearDown() override
    {
        ForgetPlayers();
        if (ownsAngleMath_)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// Puts the defender at a distance from the blocker, at an angle from his facing.
    void PlaceDefender(float distance, int32_t degreesOff)
    {
        const core::SinCos direction =
            core::AngleSinCos(static_cast<core::Angle>(core::kQuarterTurn + degreesOff * kDegree));
        defender_->position = {distance * direction.cos, distance * direction.sin, 0.0f};
    }

    bool ownsAngleMath_ = false;
    FieldPlayer* blocker_ = nullptr;
    FieldPlayer* defender_ = nullptr;
};

TEST_F(BlockerLook, APassBlockerLooksAtANearDefenderByAWeightFallingWithTheDistance)
{
    struct Case {
        float distance;
        float turnDegrees;  ///< 20 degrees off his facing, scaled by 1 - max(d - 1, 0) x 0.25
    };
    const Case cases[] = {{1.0f, 20.0f}, {3.0f, 10.0f}, {4.5f, 0.0f}};
    for (const Case& c : cases) {
        blocker_->lookTurns = {};
        PlaceDefender(c.distance, 20);
        BlockerLookAtDefender(defender_, *blocker_);
        EXPECT_NEAR(PlayerLookValue(*blocker_, kWantedTurnSlot0), c.turnDegrees * kDegree, 2.0f * kDegree)
            << "defender " << c.distance << " yards away";
    }
}

TEST_F(BlockerLook, ARunBlockerLooksAtTheDefenderInFrontWithTheSlotOfHisDistance)
{
    struct Case {
        float distance;
        int32_t slot;
        float turnDegrees;  ///< 20 degrees off: within 3 yards 1 - max(d - 1, 0) / 3, within 10 1 - max(d - 1, 0) x 0.1
    };
    const Case cases[] = {
        {1.0f, kWantedTurnSlot0, 20.0f}, {2.5f, kWantedTurnSlot0, 10.0f}, {6.0f, kWantedTurnSlot1, 10.0f}};
    for (const Case& c : cases) {
        blocker_->lookTurns = {};
        PlaceDefender(c.distance, 20);
        RunBlockLookAt(defender_, *blocker_);
        EXPECT_NEAR(PlayerLookValue(*blocker_, c.slot), c.turnDegrees * kDegree, 2.0f * kDegree)
            << "defender " << c.distance << " yards away";
    }
}

TEST_F(BlockerLook, APullerAlongTheLineOnAnOutsideRunTurnsHisHeadFullyDownfield)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    ASSERT_NE(PlayInfoInit(), nullptr);
    PlaybookBlockReset();
    ScrimSetOffenseSide(0);
    PlaybookSelectionOf(0, 0)->play.typeCode = 11;  // a run
    ASSERT_TRUE(PlanCacheRunClass());
    struct Case {
        int32_t hole;
        core::Angle facing;
        int32_t turn;
    };
    // Along the line either way his head turns the whole 30 degrees toward downfield; an inside hole, or a facing
    // that is not along the line, leaves it.
    const Case cases[] = {
        {7, 0, kLookTurnLimit}, {6, core::kHalfTurn, -kLookTurnLimit}, {3, 0, 0}, {7, core::kQuarterTurn / 2, 0}};
    for (const Case& c : cases) {
        PlayInfoSetRunHole(c.hole);
        blocker_->lookTurns = {};
        blocker_->heading = c.facing;
        PullLookDownfield(*blocker_);
        EXPECT_EQ(PlayerLookValue(*blocker_, kWantedTurnSlot0), c.turn) << "hole " << c.hole << " facing " << c.facing;
    }
    PlayInfoRelease();
    PlaybookBlockRelease();
}

}  // namespace
}  // namespace match
