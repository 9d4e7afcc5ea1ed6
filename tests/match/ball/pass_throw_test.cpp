// The release of a chosen pass on the real ball: a pass is in the air long enough to be played, a throw-away lands
// out of bounds however the throw is placed, the thrown pass is reported with its type and target, the end-zone throw
// is played by every route runner, a passer tackled in his throw lets the ball go, and a hit on the holder is tested
// for a fumble once.
#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/tackles.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_release.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/event_list.h"

#include "core/random/random_streams.h"

#include "../world_fixture.h"

#include <cmath>

namespace match {
namespace {

constexpr float kSideline = 26.666666f;
constexpr int32_t kBallStatePass = 4;

class PassThrow : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_TRUE(IGStateCreateList());
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        passer_ = PlayerRecordAt(0, 0);
        receiver_ = PlayerRecordAt(0, 3);
        passer_->position = {5.0f, -7.0f, 0.0f};
        passer_->heading = core::kQuarterTurn;
        for (FieldPlayer* player : {passer_, receiver_}) {
            player->ratings.fill(200);
        }
        ball_ = CurrentBall();
        ASSERT_NE(ball_, nullptr);
        Hold();
    }
    /// The ball in the passer's hand, at his shoulder.
    void Hold()
    {
        BallGiveTo(*ball_, *passer_);
        ball_->position = {passer_->position.x, passer_->position.y, 1.8f};
        ball_->prevPosition = ball_->position;
    }
    void TearDown() override
    {
        IGStateFreeList();
        PlayInfoRelease();
        BallModuleStop();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    void Choose(PassType type, uint8_t target)
    {
        PassChoice& choice = *GetPassChoice();
        choice = {};
        choice.passType = static_cast<uint8_t>(type);
        choice.target = target;
        choice.aimQuality = 1.0f;
        choice.releaseQuality = 1.0f;
        choice.touch = 12;
        choice.window = 12;
        choice.pending = 1;
    }
    /// Flies the ball until it comes down; the ticks it was in the air.
    int32_t FlyToGround()
    {
        int32_t ticks = 0;
        while (ball_->position.z > 0.2f && ticks < 600) {
            BallsApplyForces(1.0f);
            BallsStep(1.0f);
            ++ticks;
        }
        return ticks;
    }

    FieldPlayer* passer_ = nullptr;
    FieldPlayer* receiver_ = nullptr;
    BallRecord* ball_ = nullptr;
};

TEST_F(PassThrow, AShortPassStaysInTheAirThirtyTicksAndIsReportedWithItsTarget)
{
    receiver_->position = {5.0f, 2.0f, 0.0f};  // 9 yards: at full speed the ball would arrive in 24 ticks
    receiver_->movementDirection = core::kQuarterTurn;
    Choose(PassType::ToMotion, receiver_->index);
    ThrowPass(*passer_);
    EXPECT_EQ(BallStateNumber(ball_), kBallStatePass);
    EXPECT_EQ(BallTargetOf(ball_), receiver_);
    EXPECT_EQ(GetPassChoice()->pending, 0);
    EXPECT_GE(FlyToGround(), 30);
    ASSERT_EQ(IGStateEventCount(), 1);
    const IGStateEvent& event = *IGStateEventAt(0);
    EXPECT_EQ(event.code, static_cast<uint16_t>(EventCode::PassThrown));
    EXPECT_EQ(event.subject, passer_->Handle());
    EXPECT_EQ(event.detailB, receiver_->index);
}

TEST_F(PassThrow, AReceiverOutsideTheLookSpoilsTheReleaseByTheConesFactorAndTheDecisionByASmallShareOfIt)
{
    for (Rating rating : {Rating::ShortAccuracy, Rating::MidAccuracy, Rating::DeepAccuracy})
        passer_->ratings[static_cast<size_t>(rating)] = 255;  // a clean release is never hurried
    receiver_->position = {5.0f, 8.0f, 0.0f};
    Choose(PassType::ToMotion, receiver_->index);
    ThrowPass(*passer_);
    const float plainAim = GetPassChoice()->aimQuality;
    const float plainRelease = GetPassChoice()->releaseQuality;
    CreateVisionCone();
    VisionCone& cone = *GetVisionCone();
    cone.sideEnabled = {1, 0};
    cone.accuracyFactor = 0.2f;
    Hold();
    Choose(PassType::ToMotion, receiver_->index);
    ThrowPass(*passer_);
    // The spoiled release makes the hurried throw likelier (release x 0.75, decision x 0.9): either way the release
    // keeps the factor's share of itself and the decision 1 - 0.8 x 0.15 of its own.
    const float release = GetPassChoice()->releaseQuality / plainRelease;
    const bool hurried = std::fabs(release - 0.2f * 0.75f) < 1e-5f;
    EXPECT_NEAR(release, hurried ? 0.2f * 0.75f : 0.2f, 1e-5f);
    EXPECT_NEAR(GetPassChoice()->aimQuality / plainAim, (1.0f - 0.8f * 0.15f) * (hurried ? 0.9f : 1.0f), 1e-5f);
    DestroyVisionCone();
}

TEST_F(PassThrow, EveryReleaseMakesThePassZonesDueOnTheDefencesNextFrame)
{
    ASSERT_TRUE(RegisterPassZoneState());
    receiver_->position = {5.0f, 8.0f, 0.0f};
    for (PassType type : {PassType::ToMotion, PassType::ThrowAway}) {
        GetPassZoneState()->zoneTimer = kPassZoneRebuildTicks;
        Hold();
        Choose(type, receiver_->index);
        ThrowPass(*passer_);
        EXPECT_EQ(GetPassZoneState()->zoneTimer, 0) << static_cast<int>(type);
    }
    GetPassZoneState()->zoneTimer = kPassZoneRebuildTicks;
    Hold();
    ReleaseWeakPass(*passer_);
    EXPECT_EQ(GetPassZoneState()->zoneTimer, 0);
}

TEST_F(PassThrow, AThrowAwayLandsOutOfBoundsWhateverTheAimAndTheArm)
{
    struct Case {
        float receiverX;
        float receiverY;
        int16_t accuracy;
    };
    // A receiver near the middle, one wide, and no receiver at all; a sure arm and a wild one.
    const Case cases[] = {{5.0f, 10.0f, 255}, {5.0f, 10.0f, 1}, {-20.0f, 12.0f, 1}, {0.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        Hold();
        for (Rating rating : {Rating::ShortAccuracy, Rating::MidAccuracy, Rating::DeepAccuracy, Rating::Awareness})
            passer_->ratings[static_cast<size_t>(rating)] = c.accuracy;
        receiver_->position = {c.receiverX, c.receiverY, 0.0f};
        const bool named = c.receiverY != 0.0f;
        Choose(PassType::ThrowAway, named ? receiver_->index : kNoPassTarget);
        ThrowPass(*passer_);
        EXPECT_EQ(BallTargetOf(ball_), nullptr);
        (void)FlyToGround();
        EXPECT_GT(std::fabs(ball_->position.x), kSideline) << c.receiverX << " " << c.accuracy;
    }
}

TEST_F(PassThrow, TheTurnToTheAimFollowsThePassTypeAndAThrowAwayPointIsDrawnOnce)
{
    constexpr float kDegree = 46603.38f;
    passer_->position = {0.0f, -5.0f, 0.0f};
    passer_->heading = 0;  // facing +x
    passer_->script[0].bytes = {15, static_cast<uint8_t>(PassActionKind::ThrowAway), kNoPassTarget, 12};
    passer_->work.passAction = {};
    int32_t angle = -1;
    core::Vec3T point{};
    Choose(PassType::Spike, kNoPassTarget);
    ThrowAimAngle(angle, point, *GetPassChoice(), *passer_);
    EXPECT_EQ(angle, 0);
    Choose(PassType::EndZoneHeave, kNoPassTarget);
    ThrowAimAngle(angle, point, *GetPassChoice(), *passer_);
    EXPECT_NEAR(static_cast<float>(angle) / kDegree, 90.0f, 0.01f);  // (0, 55) straight downfield
    Choose(PassType::ThrowAway, kNoPassTarget);
    core::Vec3T first{};
    ThrowAimAngle(angle, first, *GetPassChoice(), *passer_);
    ThrowAimAngle(angle, point, *GetPassChoice(), *passer_);
    EXPECT_EQ(point.x, first.x);
    EXPECT_EQ(point.y, first.y);
    EXPECT_GT(std::fabs(first.x), kSideline);
}

TEST_F(PassThrow, TheThrowStyleFollowsThePassTypeTheLengthOfTheAimAndThePasser)
{
    // The receiver faces the passer down an open lane; a third player stands in that lane in the last case.
    receiver_->position = {5.0f, -3.0f, 0.0f};
    receiver_->heading = 3 * core::kQuarterTurn;
    struct Case {
        PassType type;
        float aimLength;
        bool regularQuarterback;
        bool laneBlocked;
        uint8_t style;
    };
    constexpr Case kCases[] = {
        {PassType::Spike, 10.0f, false, false, 3},      {PassType::StyleOnlyA, 10.0f, false, false, 10},
        {PassType::StyleOnlyB, 10.0f, false, false, 4}, {PassType::ToMotion, 10.0f, true, false, 9},
        {PassType::ToMotion, 25.0f, true, false, 1},    {PassType::ToMotion, 4.0f, false, false, 6},
        {PassType::ToMotion, 4.0f, false, true, 5},     {PassType::AlongRoute, 10.0f, false, false, 5},
    };
    FieldPlayer* blocker = PlayerRecordAt(1, 4);
    for (const Case& c : kCases) {
        Choose(c.type, receiver_->index);
        passer_->playingPosition = c.regularQuarterback ? 0 : static_cast<uint8_t>(PositionCode::HB);
        passer_->rosterPosition = passer_->playingPosition;
        blocker->position = c.laneBlocked ? core::Vec3T{5.1f, -4.5f, 0.0f} : core::Vec3T{20.0f, 20.0f, 0.0f};
        ThrowStyleFor({0.0f, c.aimLength}, *passer_, static_cast<uint8_t>(c.type));
        EXPECT_EQ(passer_->style, c.style) << "type " << int{static_cast<uint8_t>(c.type)} << " aim " << c.aimLength;
    }
}

TEST_F(PassThrow, OnTheEndZoneThrowEveryRouteRunnerPlaysTheBallThatFliesToNobody)
{
    // Commands that give way at once, so that the follow-the-ball command can replace the route.
    static const std::array<AssignHandlerRow, 100> kRows = [] {
        std::array<AssignHandlerRow, 100> rows{};
        for (AssignHandlerRow& row : rows)
            row.interrupt = [](AssignEntity&) -> uint8_t { return 1; };
        return rows;
    }();
    static const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};
    AssignTablesCreate(kAssignKindCount);
    AssignRegisterTable(AssignKind::Player, &kTable);
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    receiver_->position = {-6.0f, 30.0f, 0.0f};
    receiver_->ratings.fill(255);  // a chance of at least 1: a reaction always follows the rule's gate
    // The heave and a throw-away both fly to nobody; only the called end-zone play lets a runner go for it.
    struct Case {
        uint16_t special;
        PassType type;
        bool plays;
    };
    constexpr Case kCases[] = {{21, PassType::EndZoneHeave, true},
                               {0, PassType::EndZoneHeave, false},
                               {8, PassType::EndZoneHeave, false},
                               {21, PassType::ThrowAway, true}};
    for (const Case& c : kCases) {
        play.specialCode = c.special;
        Hold();
        Choose(c.type, kNoPassTarget);
        ThrowPass(*passer_);
        ASSERT_EQ(BallTargetOf(ball_), nullptr);
        receiver_->script = {};
        receiver_->script[0].bytes = {19, 40, 32, 255};
        EXPECT_EQ(RouteReactToBall(*receiver_), c.plays) << c.special;
        EXPECT_EQ(receiver_->script[0].Opcode(), c.plays ? 23 : 19) << c.special;
    }
    PlaybookBlockRelease();
    AssignTablesDestroy();
}

TEST_F(PassThrow, APasserTackledInHisThrowPopsTheBallOutAsASpoiledPassOrLetsItFallFromHisHand)
{
    constexpr uint32_t kReleaseEvent = 1u << 12;
    constexpr uint32_t kThrowPending = 1u << 13;
    constexpr uint16_t kBallPopEvent = 35;
    struct Case {
        float ballZ;  ///< the throw started with the ball at 1.8 and raised it to 2.2
        bool popped;
    };
    // Brought well down from where it started: popped as a throw. Still about where it started: dropped as it is.
    constexpr Case kCases[] = {{1.3f, true}, {1.7f, false}};
    FieldPlayer* tackler = PlayerRecordAt(1, 0);
    tackler->position = {20.0f, 20.0f, 0.0f};  // his arms are on the passer; nobody else rushes the throw
    receiver_->position = {5.0f, 8.0f, 0.0f};
    // The same throw made in his stride, for its aim quality.
    Hold();
    Choose(PassType::ToMotion, receiver_->index);
    ThrowPass(*passer_);
    const float plainAim = GetPassChoice()->aimQuality;
    for (const Case& c : kCases) {
        IGStateClearEvents();
        Hold();
        ball_->velocity = {0.0f, 0.1f, 0.0f};
        Choose(PassType::ToMotion, receiver_->index);
        passer_->script[0] = AssignmentCommand{{16, 0, 0, tackler->index}};
        AssignEntity entity{passer_->script.data(), passer_->team, passer_->index, passer_};
        ASSERT_EQ(TackledStart(entity), 0);
        TackledState& state = passer_->work.tackled;
        state.ballPopPending = 1;
        state.ballPopStartHeight = 1.8f;
        state.ballPopPeakHeight = 2.2f;
        ball_->position.z = c.ballZ;
        passer_->flags |= kReleaseEvent | kThrowPending;
        (void)TackledUpdate(entity);
        const PassChoice& choice = *GetPassChoice();
        EXPECT_EQ(BallStateNumber(ball_), kBallStatePass) << c.ballZ;
        EXPECT_EQ(choice.pending, 0);
        EXPECT_EQ(state.ballPopPending, 0);
        bool popEvent = false;
        for (int32_t i = 0; i < IGStateEventCount(); ++i)
            popEvent = popEvent || IGStateEventAt(i)->code == kBallPopEvent;
        EXPECT_EQ(popEvent, c.popped) << c.ballZ;
        if (c.popped) {
            // The pop's launch angle (the fall from the peak against 0.2, plus less than 20 degrees) shortens the
            // throw; the touch is drawn toward the window's start and the aim quality falls.
            constexpr float kDegree = 46603.38f;
            const float degrees = static_cast<float>(choice.deviation) / kDegree;
            EXPECT_GT(degrees, 12.0f);
            EXPECT_LT(degrees, 33.0f);
            EXPECT_EQ(choice.touch, 7);
            EXPECT_LT(choice.aimQuality, plainAim - 0.03f);
        } else {
            EXPECT_EQ(choice.touch, 12);
            EXPECT_EQ(choice.aimQuality, 1.0f);
        }
    }
}

TEST_F(PassThrow, AHitOnTheBallCarrierIsTestedForAFumbleOnceWhateverTheParityOfItsDelay)
{
    ASSERT_TRUE(GamePlayPhasesStart());
    PlayPhaseObject quiet;
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet);
    SetPlayPhase(0, PlayPhase::DuringPlay);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::DuringPlay);
    FieldPlayer* tackler = PlayerRecordAt(1, 0);
    tackler->position = {5.0f, -6.0f, 0.0f};
    passer_->position = {5.0f, -7.0f, 0.0f};
    // The countdown falls by 2 a tick: the fumble test (one draw from the game's stream) comes once, in the tick in
    // which the countdown reaches 0, whether the delay was even or odd.
    for (const int16_t delay : {int16_t{0}, int16_t{1}, int16_t{4}, int16_t{7}}) {
        Hold();
        passer_->script = {};
        passer_->script[0] = AssignmentCommand{{16, 0, 0, tackler->index}};
        AssignEntity entity{passer_->script.data(), passer_->team, passer_->index, passer_};
        ASSERT_EQ(TackledStart(entity), 0);
        TackledState& state = passer_->work.tackled;
        state.hitCountdown = delay;  // the first hit has been taken: its delay is set
        passer_->pendingHit = {2, 0, 255};
        const int32_t ticks = delay / 2 + 1;
        for (int32_t tick = 0; tick < ticks + 2; ++tick) {
            const uint32_t before = core::RandomDrawCountAndSeed();
            (void)TackledUpdate(entity);
            const uint32_t draws = core::RandomDrawCountAndSeed() - before;
            EXPECT_EQ(draws, tick == ticks - 1 ? 1u : 0u) << "delay " << delay << ", tick " << tick;
        }
        EXPECT_EQ(passer_->pendingHit.code, -1) << "the hit is spent once the countdown is below 0";
    }
    for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
        InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
    GamePlayPhasesStop();
}

}  // namespace
}  // namespace match
