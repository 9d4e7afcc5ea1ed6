// The kicking game on the real players, balls and event list: each kind of kick reaches its ball state, its event
// and its scrimmage flag, and sends the returner under the ball; a field goal whose kicking foot is off the held ball
// is not launched; the launch velocity follows the kind's table and a kick's stepped flight carries as far as
// closed-form ballistics says, farther for a stronger leg; the returner's aim point stays on the field; a punt marks
// its flight for the screens; a free kick's set-up closes the drive still open.
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/kick_meter.h"
#include "match/steps/snap_kick/kick_fielding.h"
#include "match/steps/snap_kick/kicking_steps.h"

#include "anim/figure_skeleton.h"
#include "core/state/tick_clock.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"

#include "../world_fixture.h"

#include <cmath>
#include <optional>

namespace match {
namespace {

/// Where the kick's sound (event 2) was posted, if it was.
std::optional<Vec3T> kickSoundAt;

void KeepKickSound(uint16_t id, const Vec3T* position, EntityHandle, int32_t, int32_t, int32_t)
{
    constexpr uint16_t kKickSound = 2;
    if (id == kKickSound && position != nullptr)
        kickSoundAt = *position;
}

constexpr float kG = 1.0f / 335.4037f;
constexpr float kDegree = 3.14159265f / 180.0f;

uint8_t Agree(AssignEntity&)
{
    return 1;
}
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

class Kicking : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
        ASSERT_TRUE(IGStateCreateList());
        ASSERT_TRUE(KickMeterRegister());
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.ratings.fill(200);
                player.playingPosition = static_cast<uint8_t>(PositionCode::WR);
                const float depth = side == 0 ? -25.0f : 10.0f + 3.0f * index;
                player.position = {-20.0f + 4.0f * index, depth, 0};
            }
        ScrimSetOffenseSide(0);
    }
    void TearDown() override
    {
        IGStateFreeList();
        ForgetPlayers();
        AssignTablesDestroy();
        WorldFixture::TearDown();
    }
    static FieldPlayer& Kicker()
    {
        FieldPlayer& kicker = *PlayerRecordAt(0, 0);
        kicker.playingPosition = static_cast<uint8_t>(PositionCode::K);
        return kicker;
    }
    /// The ball at rest where the kick leaves from.
    static BallRecord& BallAt(Vec3T spot)
    {
        BallRecord& ball = *CurrentBall();
        BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
        ball.position = spot;
        ball.velocity = {};
        return ball;
    }
    /// Runs the kick step through its run-up and lets the foot meet the ball.
    static void KickThrough(FieldPlayer& kicker, uint8_t (*start)(AssignEntity&))
    {
        AssignEntity entity{kicker.script.data(), kicker.team, kicker.index, &kicker};
        ASSERT_EQ(start(entity), 0);
        EXPECT_EQ(KickUpdate(entity), 0);
        EXPECT_EQ(KickUpdate(entity), 0);
        kicker.flags |= 0x1;  // the foot-contact event of the run-up clip
        EXPECT_EQ(KickUpdate(entity), 0);
        EXPECT_EQ(kicker.work.kick.stage, 3);
    }
    static FieldPlayer* Returner()
    {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(1, index);
            if (player->script[0].Opcode() == 46)
                return player;
        }
        return nullptr;
    }
};

TEST_F(Kicking, EachKickReachesItsBallStateEventAndFlagAndOnlyReturnedKicksSendTheReturner)
{
    struct Case {
        const char* name;
        uint8_t opcode;
        uint8_t (*start)(AssignEntity&);
        int32_t down;
        Vec3T spot;
        BallState state;
        EventCode event;
        ScrimBit flag;
        bool returner;
    };
    const Case cases[] = {
        {"kick-off",
         45,
         KickOffStart,
         kDownKickOff,
         {0, -20, 0.18f},
         BallState::FreeKick,
         EventCode::KickOffKicked,
         ScrimBit::FreeKickInFlight,
         true},
        {"punt",
         55,
         PuntStart,
         4,
         {0, -35, 1.0f},
         BallState::Punt,
         EventCode::PuntKicked,
         ScrimBit::ScrimmageKickAway,
         true},
        {"field goal",
         54,
         PlaceKickStart,
         4,
         {0, 15, 0.3f},
         BallState::GoalKick,
         EventCode::PlaceKickAttempt,
         ScrimBit::ScrimmageKickAway,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RulesSetDown(c.down);
        FieldPlayer& kicker = Kicker();
        kicker.script[0].bytes = {c.opcode, 0, 0, 0};
        BallRecord& ball = BallAt(c.spot);
        if (c.opcode == 54) {
            FieldPlayer& holder = *PlayerRecordAt(0, 1);
            holder.playingPosition = static_cast<uint8_t>(PositionCode::QB);
            holder.script[0].bytes = {53, 0, 0, 0};
            Vec3T foot{};
            EntityBonePosition(kicker, anim::kBoneRightBall, foot, nullptr);
            ball.position = foot;
        }
        kickSoundAt.reset();
        SoundHooks hooks;
        hooks.postEvent = KeepKickSound;
        SetSoundHooks(hooks);
        KickThrough(kicker, c.start);
        SetSoundHooks({});
        // The kick is heard where the ball leaves the foot, not where the kicker stood.
        ASSERT_TRUE(kickSoundAt.has_value());
        EXPECT_NEAR(kickSoundAt->x, ball.position.x, 1e-3f);
        EXPECT_NEAR(kickSoundAt->y, ball.position.y, 1e-3f);
        EXPECT_NEAR(kickSoundAt->z, ball.position.z, 1e-3f);
        EXPECT_EQ(ball.state, static_cast<int32_t>(c.state));
        EXPECT_GT(ball.velocity.y, 0.1f);
        EXPECT_EQ(IGStateCountCode(static_cast<int16_t>(c.event)), 1);
        EXPECT_TRUE(ScrimFlag(c.flag));
        EXPECT_EQ(ScrimPassTarget(), &kicker) << "the kick's verdict and its fouls name the kicker through it";
        FieldPlayer* returner = Returner();
        EXPECT_EQ(returner != nullptr, c.returner);
        if (returner != nullptr) {
            EXPECT_EQ(returner->script[0].bytes[1], BallIndexOf(&ball));
        }
    }
}

TEST_F(Kicking, APuntMarksTheStartOfItsFlightAndRaisesTheFlightAndClockFlagsForTheScreens)
{
    MatchCountersReset();
    RulesSetDown(4);
    FieldPlayer& punter = Kicker();
    punter.script[0].bytes = {55, 0, 0, 0};
    static_cast<void>(BallAt({0, -35, 1.0f}));
    core::TickClockAddTime(10);
    while (core::TickClockStep() != 0) {
    }
    const uint32_t launchedAt = core::TickClockElapsed();
    ASSERT_NE(launchedAt, 0u) << "a mark of 0 would read as none";
    KickThrough(punter, PuntStart);
    EXPECT_EQ(FlightStartTick(), launchedAt);
    EXPECT_EQ(FlightEndTick(), 0u) << "the flight has not ended";
    EXPECT_EQ(ExchangeFlightFlag(0), 1);
    EXPECT_EQ(ExchangeClockFlag(0), 1);
}

TEST_F(Kicking, AFreeKicksSetUpClosesTheScoringDriveThatStayedOpenAndAPuntsDoesNot)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    struct Case {
        const char* name;
        uint8_t kickCommand;
        uint8_t operand;
        bool closes;
    };
    for (const Case c : {Case{"kick-off", 45, 0, true}, Case{"onside kick", 45, 3, true}, Case{"punt", 55, 0, false}}) {
        SCOPED_TRACE(c.name);
        play.players[0].commands = {};
        play.players[0].commands[0].bytes = {c.kickCommand, c.operand, 0, 0};
        DriveLogClearAll();
        ScrimSetOffenseSide(1);
        DriveCheck();
        DriveLogAdd(static_cast<int32_t>(PlayKindCode::Run), 20, 30, EntityRef{}, EntityRef{});
        DriveLogMarkScored();
        ScrimSetOffenseSide(0);
        DriveCheck();
        ASSERT_EQ(DriveLogRecord(0).count, 1) << "a scored drive stays open past the change of sides";
        KickPlaySetup();
        EXPECT_EQ(DriveLogRecord(0).count, c.closes ? 0 : 1);
        EXPECT_EQ(DriveLogRecord(2).count, c.closes ? 1 : 0) << "side 1's last drive";
    }
    PlaybookBlockRelease();
}

TEST_F(Kicking, AFieldGoalWhoseFootIsOffTheHeldBallByPointSixOnAnyAxisIsNotLaunched)
{
    FieldPlayer& kicker = Kicker();
    FieldPlayer& holder = *PlayerRecordAt(0, 1);
    Vec3T foot{};
    EntityBonePosition(kicker, anim::kBoneRightBall, foot, nullptr);
    BallRecord& ball = BallAt(foot);
    struct Case {
        Vec3T offset;
        bool misses;
    };
    const Case cases[] = {{{0, 0, 0}, false},   {{0.59f, -0.59f, 0.59f}, false},
                          {{0.6f, 0, 0}, true}, {{0, -0.6f, 0}, true},
                          {{0, 0, 0.6f}, true}, {{2, 2, 0}, true}};
    KickState state{};
    state.kind = static_cast<uint8_t>(PlayKind::PlaceKick);
    for (const Case& c : cases) {
        ball.position = {foot.x + c.offset.x, foot.y + c.offset.y, foot.z + c.offset.z};
        EXPECT_EQ(KickContact(state, ball, kicker, &holder), c.misses) << c.offset.x << c.offset.y << c.offset.z;
    }
    // A left-footed kicker is measured from his left foot; a kick without a holder is never missed.
    kicker.handedness = 1;
    EntityBonePosition(kicker, anim::kBoneLeftBall, foot, nullptr);
    ball.position = foot;
    EXPECT_FALSE(KickContact(state, ball, kicker, &holder));
    ball.position = {foot.x + 3, foot.y, foot.z};
    EXPECT_FALSE(KickContact(state, ball, kicker, nullptr));
    state.kind = static_cast<uint8_t>(PlayKind::Punt);
    EXPECT_FALSE(KickContact(state, ball, kicker, &holder));

    // Through the kick step: the missed ball stays with the holder's side, nothing is kicked.
    RulesSetDown(4);
    kicker.handedness = 0;
    kicker.script[0].bytes = {54, 0, 0, 0};
    holder.playingPosition = static_cast<uint8_t>(PositionCode::QB);
    holder.script[0].bytes = {53, 0, 0, 0};
    EntityBonePosition(kicker, anim::kBoneRightBall, foot, nullptr);
    ball.position = {foot.x, foot.y + 0.7f, foot.z};
    KickThrough(kicker, PlaceKickStart);
    EXPECT_NE(ball.state, static_cast<int32_t>(BallState::GoalKick));
    EXPECT_EQ(IGStateCountCode(static_cast<int16_t>(EventCode::PlaceKickAttempt)), 0);
}

TEST_F(Kicking, TheLaunchFollowsTheKindsTableAndTheKickersLeg)
{
    Vec3T v{};
    // Power 0 on a place kick leaves at the minimum speed.
    KickLaunchVelocity(nullptr, PlayKind::PlaceKick, 0, v, 0, 0);
    EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 0.38f, 1e-4f);
    EXPECT_NEAR(std::atan2(v.z, v.y), 45 * kDegree, 1e-3f);

    // A leg of 255 loses no power; a leg of 0 loses 35.
    FieldPlayer& kicker = Kicker();
    kicker.ratings[static_cast<size_t>(Rating::KickPower)] = 255;
    KickLaunchVelocity(&kicker, PlayKind::PlaceKick, 160, v, 0, 0);
    EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 160 * 0.0022f + 0.148f, 1e-4f);
    kicker.ratings[static_cast<size_t>(Rating::KickPower)] = 0;
    KickLaunchVelocity(&kicker, PlayKind::PlaceKick, 160, v, 0, 0);
    EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 125 * 0.0022f + 0.148f, 1e-4f);

    // Full sideways aim on a kick behind the line turns the kick square to the side: forward speed stays 0.02.
    KickLaunchVelocity(nullptr, PlayKind::KickBehind, 100, v, -5.2f, 0);
    EXPECT_FLOAT_EQ(v.y, 0.02f);

    // From the middle of the field the computer aims straight at the posts.
    float aimX = 1;
    float aimY = 0;
    CpuFieldGoalAim({0, 20}, aimX, aimY, kicker, 123);
    EXPECT_FLOAT_EQ(aimX, 0);
    CpuFieldGoalAim({-10, 20}, aimX, aimY, kicker, 123);
    EXPECT_LT(aimX, 0) << "from the left the kick is turned to the right";
}

/// The launch velocity that the kick's table gives a computer kicker of that leg, worked by hand: the power weakened
/// by the leg, the kind's speed line, 50 degrees up; a kick-off's forward part is cut for a weak leg, a punt is turned
/// higher and shorter and then cut in both parts for a weak leg.
Vec3T ClosedFormLaunch(PlayKind kind, float power, int16_t leg)
{
    const float share = leg / 255.0f;
    const float weakened = power - (1 - share * share) * 35;
    const float elevation = 50 * kDegree;
    if (kind == PlayKind::KickOff) {
        const float speed = weakened * 0.0016f + 0.275f;
        return {0, speed * std::cos(elevation) * (1 - 0.2f * (1 - share)), speed * std::sin(elevation)};
    }
    const float speed = std::max(weakened * 0.0015f + 0.3f, 0.3f);
    float forward = speed * std::cos(elevation) * 0.75f;
    const float up = speed * std::sin(elevation) * 1.02f;
    forward += (forward - up) * 0.05f;
    const float cut = 1 - 0.2f * (1 - share);
    return {0, std::max(forward * cut, 0.1f), up * cut};
}

TEST_F(Kicking, KickOffsAndPuntsCarryAsFarAsClosedFormBallisticsAndFartherForAStrongerLeg)
{
    struct Case {
        const char* name;
        PlayKind kind;
        float power;
        Vec3T spot;  ///< a punt from deep in the kicker's own half, where the computer never aims for the corner
    };
    const Case cases[] = {{"kick-off", PlayKind::KickOff, 110, {0, -20, 0.18f}},
                          {"punt", PlayKind::Punt, 115, {0, -45, 1.0f}}};
    FieldPlayer& kicker = Kicker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrimSetBallSpot(c.spot.x, c.spot.y + 13);
        float lastRange = 0;
        float lastHang = 0;
        for (const int16_t leg : {60, 150, 206, 255}) {
            kicker.ratings[static_cast<size_t>(Rating::KickPower)] = leg;
            BallRecord& ball = BallAt(c.spot);
            Vec3T v{};
            KickLaunchVelocity(&kicker, c.kind, c.power, v, 0, 0);
            const Vec3T expected = ClosedFormLaunch(c.kind, c.power, leg);
            EXPECT_NEAR(v.x, 0, 1e-5f) << leg;
            EXPECT_NEAR(v.y, expected.y, 1e-4f) << leg;
            EXPECT_NEAR(v.z, expected.z, 1e-4f) << leg;

            BallReleaseToState(ball, static_cast<int32_t>(BallState::Free), 0);
            BallLaunch(ball, v, static_cast<int32_t>(BallFlightMode::EndOverEnd), 0.2f, 1.0f);
            int32_t ticks = 0;
            while ((ball.velocity.z > 0 || ball.position.z > kBallLandingHeight) && ticks < 1000) {
                BallsApplyForces(1);
                BallsStep(1);
                ++ticks;
            }
            // z(t) = z0 + vz t - g t^2 / 2 comes down through the landing height at t; the ball has gone vy t.
            const float dz = c.spot.z - kBallLandingHeight;
            const float t = (v.z + std::sqrt(v.z * v.z + 2 * kG * dz)) / kG;
            const float range = ball.position.y - c.spot.y;
            EXPECT_NEAR(range, v.y * t, 0.6f) << leg;
            EXPECT_NEAR(static_cast<float>(ticks), t, 1.5f) << leg;
            EXPECT_GT(range, lastRange + 2.0f) << leg;
            EXPECT_GT(t, lastHang) << leg;
            lastRange = range;
            lastHang = t;
        }
    }
}

TEST_F(Kicking, TheReturnersAimStaysOnTheFieldAndADeepPuntMovesItUp)
{
    FieldPlayer& returner = *PlayerRecordAt(1, 0);
    BallRecord& ball = *CurrentBall();
    struct Case {
        const char* name;
        BallState state;
        int32_t down;
        Vec3T aim;
        float x;
        float y;
    };
    // The aim first moves 0.6 along the ball's heading (here straight up the field, +y) and 0.2 toward +x.
    const Case cases[] = {
        {"kick-off toward the sideline waits on it",
         BallState::FreeKick,
         kDownKickOff,
         {26.4f, 30, 1.25f},
         26.1667f,
         30.6f},
        {"kick-off toward the other sideline",
         BallState::FreeKick,
         kDownKickOff,
         {-26.6f, 30, 1.25f},
         -26.1667f,
         30.6f},
        {"kick out of bounds is clamped", BallState::FreeKick, kDownKickOff, {35, 62, 1.25f}, 26.1667f, 58},
        {"deep punt comes up ten", BallState::Punt, 4, {3, -45, 1.25f}, 3.2f, -34.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulesSetDown(c.down);
        BallPutStateNumber(&ball, static_cast<int32_t>(c.state));
        ball.velocity = {0, 0.3f, -0.1f};
        ball.timeToLand = 40;
        ReturnKickState state{};
        returner.position = {0, 20, 0};
        Vec3T aim = c.aim;
        AdjustReturnSpot(aim, returner, core::kQuarterTurn, ball, state);
        EXPECT_NEAR(aim.x, c.x, 1e-3f);
        EXPECT_NEAR(aim.y, c.y, 1e-3f);
    }
}

TEST_F(Kicking, AReturnerOnHisSpotWaitsFacingTheBallWhateverWayHeRanThere)
{
    FieldPlayer& returner = *PlayerRecordAt(1, 10);
    BallRecord& ball = *CurrentBall();
    RulesSetDown(4);
    BallPutStateNumber(&ball, static_cast<int32_t>(BallState::Punt));
    ball.flags |= kBallInFlight;
    // The punt comes down the field toward +y; the returner's spot is 0.6 beyond its landing point along that way
    // and 0.2 toward +x, where he already stands.
    ball.position = {0, -2.0f, 14.0f};
    ball.velocity = {0, 0.45f, -0.2f};
    ball.timeToLand = 40;
    ball.aimPoint = {-0.2f, 19.4f, 1.25f};
    const float toBall = std::atan2(ball.position.y - 20.0f, ball.position.x) / kDegree;
    for (const float ranAlong : {0.0f, 90.0f, 180.0f, 300.0f}) {
        SCOPED_TRACE(ranAlong);
        returner.position = {0, 20.0f, 0};
        returner.heading = static_cast<core::Angle>(ranAlong * 46603.38f) & core::kAngleMask;
        returner.script = {};
        returner.script[0] = AssignmentCommand{{46, BallIndexOf(&ball), 0, 0}};
        AssignEntity entity{returner.script.data(), returner.team, returner.index, &returner};
        ASSERT_EQ(ReturnKickStart(entity), 0);
        EXPECT_EQ(ReturnKickUpdate(entity), 0);
        EXPECT_EQ(returner.work.returnKick.arrived, 1);
        EXPECT_EQ(returner.request.speed, 0.0f);
        const float facing = static_cast<float>(returner.request.facing) / 46603.38f;
        EXPECT_NEAR(std::remainder(facing - toBall, 360.0f), 0.0f, 0.5f);
    }
}

TEST_F(Kicking, AFielderLetsGoOfABallNoLongerInFlightOrGoingOutWhileHeIsWide)
{
    FieldPlayer& fielder = *PlayerRecordAt(1, 0);
    BallRecord& ball = *CurrentBall();
    fielder.script[0].bytes = {23, BallIndexOf(&ball), 0, 0};
    AssignEntity entity{fielder.script.data(), fielder.team, fielder.index, &fielder};
    struct Case {
        const char* name;
        BallState state;
        Vec3T fielderAt;
        Vec3T velocity;
        uint8_t answer;
    };
    // From (0, 0, 5) at 0.4 yard a tick sideways the ball comes down near x 47: out of bounds.
    const Case cases[] = {
        {"the ball came down before he held it: he runs on", BallState::Free, {5, 10, 0}, {0, 0.3f, 0.1f}, 1},
        {"going out with the fielder already wide", BallState::Pass, {25, 10, 0}, {0.4f, 0, 0.1f}, 1},
        {"going out with the fielder inside: he stays under it", BallState::Pass, {20, 10, 0}, {0.4f, 0, 0.1f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallReleaseToState(ball, static_cast<int32_t>(c.state), 0);
        ball.position = {0, 0, 5};
        BallLaunch(ball, c.velocity, static_cast<int32_t>(BallFlightMode::Spiral), 0.2f, 1.0f);
        fielder.position = c.fielderAt;
        fielder.movementDirection = core::kQuarterTurn;
        fielder.speed = 0.1f;
        ASSERT_EQ(FieldKickStart(entity), 0);
        EXPECT_EQ(FieldKickUpdate(entity), c.answer);
        if (c.state == BallState::Free) {
            EXPECT_EQ(fielder.request.direction, core::kQuarterTurn);
            EXPECT_GT(fielder.request.speed, 0.5f);
        }
    }
}

TEST_F(Kicking, AFielderNearlyUnderTheBallKeepsMorePaceWhenItComesDownUpTheFieldFromHim)
{
    FieldPlayer& fielder = *PlayerRecordAt(1, 0);
    BallRecord& ball = *CurrentBall();
    fielder.script[0].bytes = {23, BallIndexOf(&ball), 0, 0};
    AssignEntity entity{fielder.script.data(), fielder.team, fielder.index, &fielder};
    struct Case {
        const char* name;
        Vec3T velocity;
        Vec3T fromAim;  ///< where he stands, from the aim point
        core::Angle heading;
        float speed;
    };
    // Three yards short of the aim with the flight's time to spare, he only needs a slow drift; the ball is behind
    // him, so he does not ease up for it.
    const Case cases[] = {
        {"aim up the field from him", {0, 0.15f, 0.1f}, {0, -3, 0}, core::kQuarterTurn, 0.8f},
        {"aim across the field from him", {0.15f, 0, 0.1f}, {-3, 0, 0}, 0, 0.46f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallReleaseToState(ball, static_cast<int32_t>(BallState::Pass), 0);
        ball.position = {0, 0, 5};
        BallLaunch(ball, c.velocity, static_cast<int32_t>(BallFlightMode::Spiral), 0.2f, 1.0f);
        Vec3T aim{};
        ASSERT_TRUE(BallAimPoint(&ball, aim));
        fielder.position = {aim.x + c.fromAim.x, aim.y + c.fromAim.y, 0};
        fielder.heading = c.heading;
        ASSERT_EQ(FieldKickStart(entity), 0);
        EXPECT_EQ(FieldKickUpdate(entity), 0);
        EXPECT_FLOAT_EQ(fielder.request.speed, c.speed);
    }
}

}  // namespace
}  // namespace match
