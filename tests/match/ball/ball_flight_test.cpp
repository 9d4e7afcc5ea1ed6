// The balls on their own: a throw reaches its target in the flight time it was given, the landing prediction agrees
// with the stepped flight and with closed-form ballistics, a dropped ball comes to rest on its hull, a frame of no
// ticks and a contact at no relative speed leave the ball finite, and mirroring the play frame twice in mid-flight
// gives back the ball and its collision object.
#include "core/containers/collection.h"
#include "core/four_cc.h"
#include "match/flow/phases/play_end.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/sound_hooks.h"

#include "../world_fixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace match {
namespace {

constexpr float kG = 1.0f / 335.4037f;

class BallFlight : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
        ball_ = CurrentBall();
        ASSERT_NE(ball_, nullptr);
    }

    /// One frame of the live play's ball stages; a frame of no ticks does not step the balls.
    void Frame(float ticks)
    {
        BallsApplyForces(ticks);
        if (ticks != 0)
            BallsStep(ticks);
        BallsResolveContacts(ticks);
        BallsSyncRender();
    }

    void PlaceInAir(Vec3T position)
    {
        BallPutStateNumber(ball_, static_cast<int32_t>(BallState::Free));
        ball_->position = position;
        ball_->prevPosition = position;
        ball_->velocity = {};
    }

    BallRecord* ball_ = nullptr;
};

TEST_F(BallFlight, AThrowOfTenYardsAtHalfAYardATickArrivesAfterTwentyTicks)
{
    for (const float frameTicks : {2.0f, 1.0f}) {
        PlaceInAir({0, 0, 1.5f});
        const Vec3T target = {0, 10, 1.5f};
        BallThrowTo(*ball_, target, 0.5f, static_cast<int32_t>(BallFlightMode::Spiral), 0.2f, 2.0f);
        for (float ticks = 0; ticks < 20; ticks += frameTicks)
            Frame(frameTicks);
        EXPECT_NEAR(ball_->position.x, target.x, 1e-4f) << frameTicks;
        EXPECT_NEAR(ball_->position.y, target.y, 1e-3f) << frameTicks;
        EXPECT_NEAR(ball_->position.z, target.z, 1e-3f) << frameTicks;
    }
}

TEST_F(BallFlight, ASpiralFliesAlongItsPathRisingAndFalling)
{
    // The long axis (the ball's own z) lies along the velocity, nose or tail first, whichever way the throw goes.
    for (const int32_t mode :
         {static_cast<int32_t>(BallFlightMode::Spiral), static_cast<int32_t>(BallFlightMode::SpiralWobble)})
        for (const Vec3T target : {Vec3T{0, 25, 1.5f}, Vec3T{-12, -8, 1.5f}, Vec3T{20, 3, 1.5f}}) {
            PlaceInAir({0, 0, 1.5f});
            BallThrowTo(*ball_, target, 0.5f, mode, 0, 1.0f);
            for (int32_t frame = 0; frame < 40 && ball_->position.z > 1.0f; ++frame) {
                Frame(2);
                Vec3T axis{};
                core::QuatRotateAdd(axis, {0, 0, 1}, ball_->orientation);
                const Vec3T along = core::Vec3Normalize(ball_->velocity);
                EXPECT_NEAR(std::abs(core::Vec3Dot(axis, along)), 1.0f, 2e-3f)
                    << "mode " << mode << ", frame " << frame << ", rising " << (ball_->velocity.z > 0);
            }
        }
}

TEST_F(BallFlight, AThrowShorterThanOneTicksTravelStillTakesTheShortestFlight)
{
    PlaceInAir({0, 0, 1.5f});
    BallThrowTo(*ball_, {0, 0.1f, 1.5f}, 0.5f, 0, 0, 0);
    EXPECT_TRUE(std::isfinite(ball_->velocity.y));
    EXPECT_NEAR(ball_->velocity.y, 0.05f, 1e-6f);
    Frame(2);
    EXPECT_NEAR(ball_->position.y, 0.1f, 1e-4f);
}

TEST_F(BallFlight, TheLandingPredictionAgreesWithSteppingAndClosedFormBallistics)
{
    PlaceInAir({1, -5, 2});
    const Vec3T v0 = {0.02f, 0.3f, 0.12f};
    BallLaunch(*ball_, v0, static_cast<int32_t>(BallFlightMode::Spiral), 0.1f, 1.0f);
    float predicted = 0;
    Vec2T landing;
    ASSERT_TRUE(BallPointAtHeight(*ball_, kBallLandingHeight, &predicted, landing));

    // z(t) = z0 + vz t - g t (t + 1) / 2, with gravity applied before each move.
    const auto closedZ = [&](float t) { return 2.0f + v0.z * t - kG * t * (t + 1) / 2; };
    EXPECT_NEAR(closedZ(predicted), kBallLandingHeight, 1e-3f);
    EXPECT_NEAR(landing.x, 1 + v0.x * predicted, 1e-3f);
    EXPECT_NEAR(landing.y, -5 + v0.y * predicted, 1e-2f);

    int32_t ticks = 0;
    while (ball_->position.z > kBallLandingHeight && ticks < 500) {
        Frame(1);
        ++ticks;
    }
    EXPECT_EQ(ticks, static_cast<int32_t>(std::ceil(predicted)));
    EXPECT_NEAR(ball_->position.y, landing.y, 0.35f);
}

int32_t handTouches = 0;

void CountHandTouch(CldWorld, CldObject&, CldWorld, CldObject&, std::span<const CldContact> contacts)
{
    handTouches += static_cast<int32_t>(contacts.size());
}

TEST_F(BallFlight, APassMeetsAHandThatItsFrameOfFlightCrossesAndNoneBesideIt)
{
    // A pass covers 0.6 yard in a frame, more than the ball and a hand reach across: the hand stands between the
    // ball's place before the frame and after it, 0.3 yard from each.
    constexpr auto kHand = static_cast<uint8_t>(CldKind::Spare);
    CldKindSet(kHand, 1, nullptr);
    CldPairSet(kHand, static_cast<uint8_t>(CldKind::Ball), CountHandTouch);
    CldWorld hands = CldWorldCreate(1, 1);
    CldObject* hand = CldWorldAdd(hands, kHand, 0);
    ASSERT_NE(hand, nullptr);
    struct Case {
        float across;  ///< how far beside the ball's path the hand stands
        BallState state;
        bool touched;
    };
    for (const Case c : {Case{0.0f, BallState::Pass, true}, Case{0.12f, BallState::Pass, true},
                         Case{0.5f, BallState::Pass, false}, Case{0.0f, BallState::Free, false}}) {
        *CldCurrentPrims(hands, *hand) = {{c.across, 5, 1.3f}, 0.2f, {c.across, 5, 1.25f}, 0.06f, {c.across, 5, 1.35f}};
        hand->centre = {c.across, 5, 1.3f};
        hand->bottomZ = 1.1f;
        hand->topZ = 1.5f;
        hand->extent = 0.2f;
        BallPutStateNumber(ball_, static_cast<int32_t>(c.state));
        ball_->prevPosition = {0, 4.7f, 1.3f};
        ball_->position = {0, 5.3f, 1.3f};
        handTouches = 0;
        CldWorldRefresh(BallsCollisionSet());
        CldWorldCollide(hands, BallsCollisionSet());
        EXPECT_EQ(handTouches > 0, c.touched) << c.across << " across, state " << static_cast<int32_t>(c.state);
    }
    CldWorldFree(hands);
    CldPairClear(kHand, static_cast<uint8_t>(CldKind::Ball));
    CldKindClear(kHand);
}

TEST_F(BallFlight, ADroppedBallComesToRestOnItsSide)
{
    PlaceInAir({0, 0, 3});
    for (int32_t frame = 0; frame < 900; ++frame)
        Frame(2);
    // It settles on a side point with that point on the ground. The rest test takes any centre up to the radius, so
    // a ball that stops tilted lies a little lower: its centre stands at the radius times the cosine of the tilt.
    EXPECT_NEAR(ball_->contactPoint.z, 0, 1e-6f);
    const float tiltCosine = ball_->position.z / kBallRadius;
    EXPECT_LE(tiltCosine, 1.0f);
    EXPECT_GT(tiltCosine, std::cos(15.0f * 3.14159265f / 180));
    EXPECT_TRUE(BallIsAtRest(*ball_));
    EXPECT_GE(ball_->contactIndex, 1);
    EXPECT_LE(ball_->contactIndex, 4);
}

TEST_F(BallFlight, ADropThatIsNotBalancedOnASidePointRestsOnAFaceOfTheHull)
{
    // The six contact points span a double pyramid; a face is a tip and two neighbouring side points, and a ball lying
    // on one has its centre at the distance of that face: 1 / sqrt(2 / r^2 + 1 / h^2), some 0.0708 yard.
    const float faceHeight = 1 / std::sqrt(2 / (kBallRadius * kBallRadius) + 1 / (kBallHalfLength * kBallHalfLength));
    constexpr float kDegree = 46603.38f;
    struct Drop {
        float rollDegrees;  ///< about the long axis, which lies flat
        float tiltDegrees;  ///< of the long axis out of the flat
    };
    const QuatT flat = ball_->orientation;
    for (const Drop d : {Drop{11, 0}, Drop{33, 0}, Drop{66, 0}, Drop{0, 5}, Drop{22, 30}}) {
        PlaceInAir({0, 0, 3});
        ball_->orientation = core::QuatMul(core::QuatFromEuler(0, static_cast<int32_t>(d.tiltDegrees * kDegree),
                                                               static_cast<int32_t>(d.rollDegrees * kDegree)),
                                           flat);
        ball_->spin = core::QuatIdentity();
        for (int32_t frame = 0; frame < 900; ++frame)
            Frame(2);
        const std::string drop = "roll " + std::to_string(d.rollDegrees) + ", tilt " + std::to_string(d.tiltDegrees);
        EXPECT_TRUE(BallIsAtRest(*ball_)) << drop;
        EXPECT_NEAR(ball_->contactPoint.z, 0, 1e-6f) << drop;
        EXPECT_NEAR(ball_->position.z, faceHeight, 1.5e-3f) << drop;
        // Three of the six points stand on the ground: a tip and the two side points beside it.
        int32_t grounded = 0;
        for (const Vec3T local : {Vec3T{0, 0, kBallHalfLength}, Vec3T{-kBallRadius, 0, 0}, Vec3T{0, kBallRadius, 0},
                                  Vec3T{kBallRadius, 0, 0}, Vec3T{0, -kBallRadius, 0}, Vec3T{0, 0, -kBallHalfLength}}) {
            Vec3T turned{};
            core::QuatRotateAdd(turned, local, ball_->orientation);
            if (ball_->position.z + turned.z < 3e-3f)
                ++grounded;
        }
        EXPECT_EQ(grounded, 3) << drop;
    }
}

struct PostedSound {
    uint16_t id = 0;
    Vec3T position;
    bool placed = false;
    int32_t loudness = 0;
};
std::vector<PostedSound> postedSounds;

void KeepSound(uint16_t id, const Vec3T* position, EntityHandle, int32_t p1, int32_t, int32_t)
{
    postedSounds.push_back({id, position != nullptr ? *position : Vec3T{}, position != nullptr, p1});
}

TEST_F(BallFlight, ABounceSoundsWhereTheBallMeetsTheGroundAsLoudAsItsImpulse)
{
    constexpr uint16_t kBounceSound = 7;
    postedSounds.clear();
    SoundHooks hooks;
    hooks.postEvent = KeepSound;
    SetSoundHooks(hooks);
    PlaceInAir({2, 5, 1});
    while (postedSounds.empty()) {
        Frame(2);
        ASSERT_LT(ball_->position.z, 2.0f) << "the ball never came down";
    }
    SetSoundHooks({});
    const PostedSound& sound = postedSounds.front();
    EXPECT_EQ(sound.id, kBounceSound);
    ASSERT_TRUE(sound.placed);
    EXPECT_NEAR(sound.position.x, 2, 1e-3f);
    EXPECT_NEAR(sound.position.y, 5, 1e-3f);
    EXPECT_LT(sound.position.z, kBallHalfLength);
    // The upward impulse is (1 + e) times the fall it stops, give or take the scatter's 2.5 %, in 16.16; the impulse
    // goes on the ball as a force of the next frame, so the fall is still the ball's speed.
    const float restitution = ball_->contactIndex == 0 || ball_->contactIndex == 5 ? 0.2975f : 0.35f;
    const float impulse = (1 + restitution) * -ball_->velocity.z * 293.47824f * 65536;
    EXPECT_NEAR(static_cast<float>(sound.loudness), impulse, 0.03f * impulse);
}

TEST_F(BallFlight, AnEndOverEndFlightTurnsOnFromTheBallsRoll)
{
    // A ball rolled about its x axis alone: its first Euler angle is that roll, and the flight's turn starts there.
    constexpr core::Angle kRoll = 0x240000;
    ball_->orientation = core::QuatFromEuler(0, 0, kRoll);
    BallSetFlightMode(*ball_, static_cast<int32_t>(BallFlightMode::EndOverEnd), 0.1f, 1.0f);
    EXPECT_NEAR(static_cast<float>(ball_->spinAngle & core::kAngleMask), static_cast<float>(kRoll), 64.0f);
    BallSetFlightMode(*ball_, static_cast<int32_t>(BallFlightMode::Spiral), 0.1f, 1.0f);
    EXPECT_EQ(ball_->spinAngle, 0) << "a spiral starts its turn afresh";
}

TEST_F(BallFlight, AFrameOfNoTicksLeavesASlidingBallWhereItWas)
{
    // Friction is an impulse spread over the frame's ticks; a frame of none spreads it over nothing.
    BallPutStateNumber(ball_, static_cast<int32_t>(BallState::Free));
    BallPlaceAtRest(*ball_, 0, -core::kQuarterTurn, -core::kQuarterTurn);
    ball_->prevPosition = {ball_->position.x - 0.1f, ball_->position.y - 0.1f, ball_->position.z};
    ball_->velocity = {0.1f, 0.1f, 0};
    const Vec3T before = ball_->position;
    Frame(0);
    for (const float f : {ball_->force.x, ball_->force.y, ball_->force.z, ball_->torque.x, ball_->torque.y})
        EXPECT_TRUE(std::isfinite(f));
    EXPECT_EQ(std::memcmp(&ball_->position, &before, sizeof(Vec3T)), 0);
    Frame(2);
    EXPECT_TRUE(std::isfinite(ball_->position.x) && std::isfinite(ball_->position.y));
    EXPECT_GT(ball_->position.y, before.y);
}

TEST_F(BallFlight, AContactKeepsTheBallFiniteAndWithinItsSpeedLimits)
{
    struct Case {
        Vec3T ball;
        Vec3T surface;
        Vec3T normal;
        bool randomise;
    };
    // No relative speed at all, a slow glance that the deflection randomises, and a fast ball into a moving part.
    for (const Case& c :
         {Case{{0.1f, 0, 0}, {0.1f, 0, 0}, {0, 1, 0}, false}, Case{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, true},
          Case{{0, 0.01f, -0.01f}, {0, 0, 0}, {0, 0, 1}, true},
          Case{{0, -0.9f, 0.3f}, {0, 0.05f, 0}, {0, 1, 0}, false}}) {
        ball_->velocity = c.ball;
        BallDeflect(c.normal, c.surface, *ball_, 0.08f, c.randomise);
        const Vec3T v = ball_->velocity;
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_LE(core::Vec3Length(core::Vec3Sub(v, c.surface)), 0.2f + 1e-6f);
        EXPECT_LE(std::abs(v.x), 0.17f);
        EXPECT_LE(std::abs(v.y), 0.17f);
        EXPECT_LE(v.z, 0.05f);
        EXPECT_GE(v.z, -0.2f);
    }
}

TEST_F(BallFlight, APuntThatStopsOnTheGroundDiesAtItsSixtiethStillUpdate)
{
    // A punt lying on the ground is judged as a punt; once it stops it is dead, however the contact that holds it up
    // leaves its speed.
    constexpr int32_t kStillUpdates = 60;
    PlaceInAir({0, 0, 1});
    for (int32_t frame = 0; frame < 600; ++frame)
        Frame(2);
    ASSERT_TRUE(BallIsAtRest(*ball_));
    BallSetState(*ball_, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::PuntLying));
    BallSetState(*ball_, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::PuntLying));
    int32_t updates = 0;
    while (updates < 2 * kStillUpdates && BallRestCheck(*ball_)) {
        Frame(2);
        ++updates;
    }
    EXPECT_EQ(updates, kStillUpdates - 1) << "it died on its sixtieth still update";
    EXPECT_EQ(ball_->subState, static_cast<int32_t>(BallDeadSub::Dead));

    // A punt still rolling stays live.
    BallSetState(*ball_, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::PuntLying));
    BallSetState(*ball_, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::PuntLying));
    for (int32_t update = 0; update < 2 * kStillUpdates; ++update) {
        ball_->velocity = {0.05f, 0, 0};
        ASSERT_TRUE(BallRestCheck(*ball_)) << update;
    }
}

TEST_F(BallFlight, MirroringTwiceInMidFlightGivesBackTheBallAndItsCollisionObject)
{
    PlaceInAir({3, -10, 1.5f});
    BallThrowTo(*ball_, {-4, 15, 1.5f}, 0.6f, static_cast<int32_t>(BallFlightMode::Spiral), 0.2f, 2.0f);
    BallSetState(*ball_, static_cast<int32_t>(BallState::Pass), 0);
    for (int32_t frame = 0; frame < 6; ++frame)
        Frame(2);
    ASSERT_GT(ball_->position.z, 1.0f);
    const BallRecord before = *ball_;
    const CldWorld set = BallsCollisionSet();
    const CldObject objectBefore = set.objects[ball_->collisionObject];
    const CldPrimitive primBefore = *CldCurrentPrims(set, objectBefore);

    BallsMirrorField();
    EXPECT_FLOAT_EQ(ball_->position.x, -before.position.x);
    EXPECT_FLOAT_EQ(ball_->aimPoint.y, -before.aimPoint.y);
    EXPECT_FLOAT_EQ(ball_->timeToLand, before.timeToLand);
    EXPECT_NE(ball_->flags & kBallInFlight, 0u);
    BallsMirrorField();

    // Two half turns are one whole turn: the same attitude, whichever sign the quaternion takes.
    const auto sameAttitude = [](const QuatT& a, const QuatT& b) {
        const bool same = a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
        const bool negated = a.x == -b.x && a.y == -b.y && a.z == -b.z && a.w == -b.w;
        return same || negated;
    };
    EXPECT_TRUE(sameAttitude(ball_->orientation, before.orientation));
    EXPECT_TRUE(sameAttitude(ball_->prevOrientation, before.prevOrientation));
    BallRecord restored = *ball_;
    restored.orientation = before.orientation;
    restored.prevOrientation = before.prevOrientation;
    EXPECT_EQ(std::memcmp(&restored, &before, sizeof(BallRecord)), 0);
    const CldObject& objectAfter = set.objects[ball_->collisionObject];
    EXPECT_EQ(std::memcmp(&objectAfter, &objectBefore, sizeof(CldObject)), 0);
    EXPECT_EQ(std::memcmp(CldCurrentPrims(set, objectAfter), &primBefore, sizeof(CldPrimitive)), 0);
}

TEST_F(BallFlight, ASnapshotRestoreOfTheGroupGivesBackTheBallsAndTheirChecksum)
{
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    PlaceInAir({0, 0, 2});
    BallLaunch(*ball_, {0.05f, 0.2f, 0.1f}, 0, 0, 0);
    // The block's state byte is part of its header: a bit set when the snapshot is taken comes back with it.
    BallStateBitSet(BallStateBit::HardCount);
    const auto checksum = [] {
        const auto* array = reinterpret_cast<const BallArray*>(reinterpret_cast<const std::byte*>(&BallAt(0)) -
                                                               offsetof(BallArray, balls));
        return BallBlockCompareOrChecksum(array, nullptr);
    };
    const uint32_t stored = checksum();
    core::StoreStateBlockSnapshot(*group_);
    BallStateBitsClearForPlay();
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame(2);
    const uint32_t after = checksum();
    const Vec3T position = ball_->position;
    core::DetachStateBlockGroup(*group_);
    core::RestoreStateBlockGroup(*group_);
    EXPECT_EQ(checksum(), stored);
    BallStateBitsClearForPlay();
    for (int32_t frame = 0; frame < 40; ++frame)
        Frame(2);
    EXPECT_EQ(checksum(), after);
    EXPECT_FLOAT_EQ(ball_->position.y, position.y);
    core::FreeStateBlockSnapshot(*group_);
}

TEST_F(BallFlight, TheBlocksOwnSaveAndRestoreGiveBackItsHeaderAndRecordsButNotTheRenderObjects)
{
    using namespace core::literals;
    const core::StateBlock* block = nullptr;
    core::CollForEach(*group_->blocks, [&](core::StateBlock& b) {
        if (b.tag == "ball"_cc)
            block = &b;
        return block == nullptr;
    });
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->saveCallbacks.restore, nullptr);
    auto& array = *static_cast<BallArray*>(block->data);
    PlaceInAir({0, 0, 2});
    BallLaunch(*ball_, {0.05f, 0.2f, 0.1f}, 0, 0, 0);
    BallStateBitSet(BallStateBit::HardCount);
    std::vector<std::byte> record(block->saveCallbacks.recordSize());
    block->saveCallbacks.save(&array, record.data());
    const uint32_t saved = BallBlockCompareOrChecksum(&array, nullptr);

    BallStateBitsClearForPlay();
    for (int32_t frame = 0; frame < 20; ++frame)
        Frame(2);
    const uint32_t render = ball_->renderObject + 1;
    ball_->renderObject = render;
    block->saveCallbacks.restore(&array, record.data());
    EXPECT_EQ(BallBlockCompareOrChecksum(&array, nullptr), saved);
    EXPECT_EQ(ball_->renderObject, render) << "the render objects are drawing's and stay as they are";
}

}  // namespace
}  // namespace match
