// The catch search against the ball's real flight: a standing catch is found wherever the ball reaches the hands
// within the move's reach and height window and nowhere beyond them; a choice is committed only when it is good
// enough; the timing solution leaves a ball that arrives at hand height untouched and stretches one that comes late.
#include "match/engine/passing/catch_search.h"

#include "content/anim/templates/catch_clips.h"
#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/catch_timing.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/snap_kick/kick_fielding.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"

#include "../engine_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

constexpr float kGravity = 0.0029814816f;
constexpr core::Angle kFacingPasser = core::kQuarterTurn * 3;
constexpr float kHandHeight = 1.3f;
constexpr float kCatchFrames = 10.0f;
constexpr float kBallSpeed = 0.6f;

/// A two-sided standing catch: hands half a yard in front at 1.3 yards, the move starting two yards back.
CatchMoveRecord StandingCatch()
{
    CatchMoveRecord move{};
    move.type = 4;
    move.side = 2;
    move.heightClass = 1;
    move.catchOffset = {0.5f, 0.0f, kHandHeight};
    move.startOffset = {-2.0f, 0.0f};
    move.jumpHeight = 1.0f;
    move.catchTime = kCatchFrames;
    move.tolerance = core::kQuarterTurn;
    move.descentAngle = 0;
    move.descentWindow = core::kQuarterTurn;
    return move;
}

class CatchSearch : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        ASSERT_TRUE(BallArrayRegister(1));
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 5.0f);
        moves_ = {StandingCatch()};
        entries_ = {{{0, 0}, &moves_[0]}};
        SetCatchBankSource(kCatchBank, entries_);
        RegisterCatchState();
        receiver_ = PlayerRecordAt(0, 3);
        receiver_->position = {0.0f, 20.0f, 0.0f};
        receiver_->heading = kFacingPasser;
        receiver_->movementDirection = kFacingPasser;
        receiver_->speed = 0.0f;
        receiver_->scale = 1.0f;
        receiver_->script = {};
    }
    void TearDown() override
    {
        FreeCatchState();
        SetCatchBankSource(kCatchBank, {});
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// A pass up the field that, after the move's catch time, stands `across` yards to the side of the hands and
    /// `above` yards over them.
    BallRecord& Throw(float across, float above)
    {
        BallRecord& ball = *CurrentBall();
        const float ticks = kCatchFrames * kCatchFramesToTicks;
        const float vz = 0.05f;
        ball.velocity = {0.0f, kBallSpeed, vz};
        ball.accel = {0.0f, 0.0f, -kGravity};
        const float handsY = 20.0f - 0.5f;
        ball.position = {across, handsY - kBallSpeed * ticks,
                         kHandHeight + above - vz * ticks + 0.5f * kGravity * ticks * ticks};
        ball.aimPoint = {across, handsY, kHandHeight};
        ball.flags |= kBallInFlight;
        return ball;
    }

    std::vector<CatchMoveRecord> moves_;
    std::vector<CatchBankEntry> entries_;
    FieldPlayer* receiver_ = nullptr;
};

TEST_F(CatchSearch, ASweepOfThrowsFindsTheCatchOverTheReachAndNoneBeyondIt)
{
    // Reach of a two-sided pass move: a quarter of its start length plus 1.3 = 1.8 yards across; height window:
    // from half the 0.35 tolerance below the hands to 0.35 above them.
    for (float across = -3.0f; across <= 3.0f; across += 0.25f) {
        for (float above = -0.5f; above <= 0.6f; above += 0.05f) {
            const bool reachable = std::fabs(across) <= 1.79f && above > -0.17f && above < 0.34f;
            const bool beyond = std::fabs(across) > 1.81f || above < -0.18f || above > 0.36f;
            const CatchMoveRef found =
                FindCatchMove(*receiver_, Throw(across, above), 0, 3, 17.0f, nullptr, CatchHeight::Any, nullptr);
            if (reachable) {
                EXPECT_NE(found, kNoCatchMove) << across << " across, " << above << " above";
            }
            if (beyond) {
                EXPECT_EQ(found, kNoCatchMove) << across << " across, " << above << " above";
            }
        }
    }
}

TEST_F(CatchSearch, ABallThatCannotArriveInTheTimeLimitOrIsStillCarriedIsNotSearched)
{
    EXPECT_EQ(FindCatchMove(*receiver_, Throw(0, 0.1f), 0, 3, 4.0f, nullptr, CatchHeight::Any, nullptr), kNoCatchMove)
        << "eight ticks are fewer than the move's nine";
    BallRecord& carried = Throw(0, 0.1f);
    carried.accel.z = 0.0f;
    EXPECT_EQ(FindCatchMove(*receiver_, carried, 0, 3, 17.0f, nullptr, CatchHeight::Any, nullptr), kNoCatchMove);
}

TEST_F(CatchSearch, ABallThatTheFlightStepsUnderItsOwnWeightIsFallingFreely)
{
    // The flight's own step, not a hand-set acceleration: whatever it leaves in the record is what the catch test
    // reads, and a free pass must not look carried.
    BallRecord& ball = *CurrentBall();
    ball.position = {0.0f, 15.0f, 6.0f};
    ball.velocity = {0.0f, kBallSpeed, 0.02f};
    ball.aimPoint = {0.0f, 19.5f, kHandHeight};
    ball.flags |= kBallInFlight;
    ball.force = {};
    BallApplyForceAt(ball, ball.position, {0.0f, 0.0f, -kBallWeight});
    BallFreeStep(ball, 2.0f);
    EXPECT_EQ(ball.accel.z, -kBallGravity);
    EXPECT_FALSE(BallOutOfCatch(ball, *receiver_));
    ball.accel.z -= 2.5e-7f;
    EXPECT_TRUE(BallOutOfCatch(ball, *receiver_)) << "a pull beyond free fall is a ball being struck";
}

TEST_F(CatchSearch, AStandingChoiceIsCommittedOnlyAboveItsThreshold)
{
    // Dead on: base 0.35 - 0.1 + 0.05 (two-sided) + 0.25 = 0.55, far below the 1.0 that a standing catch needs.
    CatchChoice choice{kNoCatchMove, -100.0f, 0};
    EXPECT_EQ(FindCatchMove(*receiver_, Throw(0, 0.1f), 0, 3, 17.0f, &choice, CatchHeight::Any, nullptr), kNoCatchMove);
    EXPECT_EQ(choice.ref, 0) << "the choice is kept for the frames to come";
    EXPECT_NEAR(choice.score, 0.55f, 1e-4f);
    choice.score = 1.01f;
    EXPECT_EQ(FindCatchMove(*receiver_, Throw(0, 0.1f), 0, 3, 17.0f, &choice, CatchHeight::Any, nullptr), 0)
        << "a held choice above 1.0 is taken";
}

TEST_F(CatchSearch, AReceiverInACutIsReadyOnlyWhenTheCutStopsHimAndTheBallCrossesNearHim)
{
    struct Case {
        uint8_t cutKind;
        float across;
        bool ready;
    };
    // Kind 5 stops him at the cut's target, kind 1 turns him on at speed; the ball crosses his line 1 or 7 yards off.
    const Case cases[] = {{5, 1.0f, true}, {1, 1.0f, false}, {5, 7.0f, false}};
    for (const Case& c : cases) {
        receiver_->script[0] = AssignmentCommand{{20, 1, c.cutKind, 0}};
        (void)Throw(c.across, 0.1f);
        EXPECT_EQ(CatchReady(*receiver_), c.ready) << int{c.cutKind} << " at " << c.across;
    }
}

TEST_F(CatchSearch, TheTimingLeavesABallAtHandHeightAloneAndSlowsTheMoveForALateOne)
{
    float scale = 0;
    int32_t spare = -1;
    float reach = 0;
    (void)CatchTimingSolution(*receiver_, 0, Throw(0, 0.02f), scale, spare, reach);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_EQ(spare, 0);
    // A ball 0.3 above the hands at the move's catch moment comes down to them later: the move is slowed, but never
    // beyond 1.4 times its length.
    (void)CatchTimingSolution(*receiver_, 0, Throw(0, 0.3f), scale, spare, reach);
    EXPECT_GT(scale, 1.0f);
    EXPECT_LE(scale, 1.4f);
}

class GeneratedCatchBank : public CatchSearch {
protected:
    void SetUp() override
    {
        CatchSearch::SetUp();
        FreeCatchState();
        const content::ClipBook book = content::BuildMatchClips();
        moves_ = content::CatchMovesOf(book, kCatchBank);
        bytes_ = content::WriteCatchBanks(book);
        ASSERT_TRUE(LoadCatchBanks(bytes_));
        RegisterCatchState();
    }
    void TearDown() override
    {
        FreeCatchState();
        ASSERT_TRUE(LoadCatchBanks({}) == false);  // empties both banks for the next test
        CatchSearch::TearDown();
    }
    /// A pass that reaches the hands of the move's catch point, shifted across, after the move's own catch time.
    BallRecord& PassTo(const CatchMoveRecord& move, float across, float above = 0.1f)
    {
        BallRecord& ball = *CurrentBall();
        const float ticks = move.catchTime * kCatchFramesToTicks;
        // Facing the passer (270 degrees), forward is -y and the left is +x.
        const core::Vec3T hands{receiver_->position.x + move.catchOffset[1] + across,
                                receiver_->position.y - move.catchOffset[0], move.catchOffset[2]};
        const float vz = 0.04f;
        ball.velocity = {0.0f, kBallSpeed, vz};
        ball.accel = {0.0f, 0.0f, -kGravity};
        ball.position = {hands.x, hands.y - kBallSpeed * ticks,
                         hands.z + above - vz * ticks + 0.5f * kGravity * ticks * ticks};
        ball.aimPoint = {hands.x, hands.y, hands.z};
        ball.flags |= kBallInFlight;
        return ball;
    }

    std::vector<content::CatchMoveDesc> moves_;
    std::vector<std::byte> bytes_;
};

TEST_F(GeneratedCatchBank, APassReachingTheHandsOfAPoseIsCaughtAndOneWellWideIsNot)
{
    const content::CatchMoveDesc* chest = nullptr;
    for (const content::CatchMoveDesc& move : moves_) {
        if (move.record.type == 4 && move.record.side == 2 && move.record.heightClass == 1 &&
            std::fabs(move.record.catchOffset[2] - 1.3f) < 0.2f) {
            chest = &move;
            break;
        }
    }
    ASSERT_NE(chest, nullptr) << "the bank holds a standing chest catch";
    for (const float across : {-0.1f, 0.0f, 0.1f}) {
        EXPECT_NE(
            FindCatchMove(*receiver_, PassTo(chest->record, across), 0, 3, 17.0f, nullptr, CatchHeight::Any, nullptr),
            kNoCatchMove)
            << across << " across";
    }
    for (const float across : {-3.0f, 3.0f}) {
        EXPECT_EQ(
            FindCatchMove(*receiver_, PassTo(chest->record, across), 0, 3, 17.0f, nullptr, CatchHeight::Any, nullptr),
            kNoCatchMove)
            << across << " across";
    }
}

TEST_F(GeneratedCatchBank, ACatchAttemptPushesTheCatchCommandUnlessThePlayerIsEngaged)
{
    StartLivePlay();
    AssignTablesCreate(kAssignKindCount);
    AssignRegisterTable(AssignKind::Player, &PlayerCommandTable());
    const content::CatchMoveDesc* chest = nullptr;
    for (const content::CatchMoveDesc& move : moves_) {
        if (move.record.type == 4 && move.record.side == 2 && move.record.heightClass == 1 &&
            std::fabs(move.record.catchOffset[2] - 1.3f) < 0.2f) {
            chest = &move;
            break;
        }
    }
    ASSERT_NE(chest, nullptr);
    // The ball comes down onto his hands just as the move reaches them.
    BallRecord& ball = PassTo(chest->record, 0.0f, 0.02f);
    const auto ref = static_cast<CatchMoveRef>(chest->variant);
    receiver_->engagement.state = 4;  // locked with a blocker
    EXPECT_FALSE(StartCatchAttempt(*receiver_, ref, BallIndexOf(&ball)));
    EXPECT_EQ(receiver_->script[0].Opcode(), 0) << "a refused attempt leaves the script alone";
    receiver_->engagement.state = 0;
    ASSERT_TRUE(StartCatchAttempt(*receiver_, ref, BallIndexOf(&ball)));
    EXPECT_EQ(receiver_->script[0].Opcode(), 28) << "the catch command leads his script";
    int32_t ballIndex = -1;
    CatchMoveRef decoded = kNoCatchMove;
    DecodeAnimOperand(receiver_->script[0].bytes[1], receiver_->script[0].bytes[2], ballIndex, decoded);
    EXPECT_EQ(decoded, ref);
    EXPECT_EQ(ballIndex, BallIndexOf(&ball));
    EXPECT_NE(receiver_->flags & 0x100000u, 0u) << "he is marked as catching";
    AssignTablesDestroy();
    StopLivePlay();
}

/// Where a catch started now puts the hands when the move reaches its catch moment: the catcher carried by the
/// clip's root motion along the move's body travel (its start offset), stretched by the reach ratio that the catch
/// gave his track and turned to the facing it turns him to, and the hands posed beyond the travel as the move's record
/// measures them on the clip's pose.
core::Vec3T HandsAtCatch(const FieldPlayer& player, CatchMoveRef ref)
{
    const CatchState& state = *GetCatchState();
    const auto param = [&](CatchParam p) { return state.animParameters[static_cast<size_t>(p)]; };
    float reach = 1.0f;
    for (const anim::AnimTrack& track : player.tracks)
        if (track.state != anim::TrackState::Free && track.animId == static_cast<uint16_t>(state.bankId))
            reach = track.positionScale;
    const CatchMoveRecord& move = *CatchMoveOf(ref);
    const core::SinCos facing = core::AngleSinCos(static_cast<core::Angle>(param(CatchParam::TurnTarget)));
    const float forward = move.startOffset[0] * reach + move.catchOffset[0] - move.startOffset[0];
    const float across = move.startOffset[1] * reach + move.catchOffset[1] - move.startOffset[1];
    return {player.position.x + forward * facing.cos - across * facing.sin,
            player.position.y + forward * facing.sin + across * facing.cos, move.catchOffset[2]};
}

TEST_F(GeneratedCatchBank, ASweepOfPassesIsCaughtInTheHandsOverTheReachAndNeverBeyondIt)
{
    // Passes from 15 yards in front of a standing receiver, over a grid of points across and above his chest. Each
    // frame of the flight he looks for a catch as a receiver following the ball does; the first move found starts.
    // Within a yard across and from the knees to above the head the hands are where the ball is when the move
    // reaches its catch moment; four yards wide or more no move is ever found.
    StartLivePlay();
    AssignTablesCreate(kAssignKindCount);
    AssignRegisterTable(AssignKind::Player, &PlayerCommandTable());
    // A good receiver: his skill shortens the timing's random stretch, his jump is the one the poses were made for.
    for (const Rating rating : {Rating::Awareness, Rating::Agility, Rating::Catching, Rating::Jumping})
        receiver_->ratings[static_cast<size_t>(rating)] = 220;
    constexpr float kHandsReach = 0.3f;  ///< a hand's capsule and the ball's radius
    constexpr float kPassSpeed = 0.35f;
    constexpr float kPassLength = 15.0f;
    int32_t reachable = 0;
    for (float across = -5.0f; across <= 5.0f; across += 0.5f) {
        for (float height = 0.5f; height <= 2.6f; height += 0.3f) {
            receiver_->position = {0.0f, 20.0f, 0.0f};
            receiver_->heading = kFacingPasser;
            receiver_->script = {};
            receiver_->flags = 0;
            // The ball passes the receiver's line `across` yards to his left (+x) at `height` yards.
            BallRecord& ball = *CurrentBall();
            const float flight = kPassLength / kPassSpeed;
            const core::Vec3T at{across, 20.0f, height};
            const float vz = 0.5f * kGravity * flight;
            ball.velocity = {0.0f, kPassSpeed, vz};
            ball.accel = {0.0f, 0.0f, -kGravity};
            ball.position = {across, 20.0f - kPassLength, height};
            ball.aimPoint = at;
            ball.flags |= kBallInFlight;
            bool started = false;
            bool inHands = false;
            core::Vec3T miss{};
            CatchMoveRef chosen = kNoCatchMove;
            for (float t = 0.0f; t < flight + 10.0f && !started; t += 2.0f) {
                const core::Vec3T now{across, 20.0f - kPassLength + kPassSpeed * t,
                                      height + vz * t - 0.5f * kGravity * t * t};
                ball.position = now;
                ball.velocity.z = vz - kGravity * t;
                const CatchMoveRef ref =
                    FindCatchMove(*receiver_, ball, 0, 3, 120.0f, nullptr, CatchHeight::Any, nullptr);
                if (ref == kNoCatchMove)
                    continue;
                // No clips are loaded here, so a track of the catch clip stands ready for the catch to give it the
                // reach ratio that its root motion is stretched by.
                anim::AnimLayersInit(receiver_->layers);
                receiver_->tracks = {};
                receiver_->tracks[0].state = anim::TrackState::Active;
                receiver_->tracks[0].animId = static_cast<uint16_t>(GetCatchState()->bankId);
                if (!StartCatchAttempt(*receiver_, ref, BallIndexOf(&ball)))
                    continue;
                started = true;
                float catchTicks = 0;
                std::memcpy(&catchTicks, &GetCatchState()->animParameters[static_cast<size_t>(CatchParam::TurnLimit)],
                            sizeof catchTicks);
                const float u = t + catchTicks;
                const core::Vec3T ballThen{across, 20.0f - kPassLength + kPassSpeed * u,
                                           height + vz * u - 0.5f * kGravity * u * u};
                const core::Vec3T hands = HandsAtCatch(*receiver_, ref);
                miss = {hands.x - ballThen.x, hands.y - ballThen.y, hands.z - ballThen.z};
                chosen = ref;
                inHands = std::hypot(miss.x, miss.y, miss.z) < kHandsReach;
            }
            if (std::fabs(across) <= 1.0f && height >= 0.7f && height <= 2.1f) {
                ++reachable;
                EXPECT_TRUE(started) << across << " across, " << height << " high";
                EXPECT_TRUE(inHands) << across << " across, " << height << " high: the hands miss by (" << miss.x
                                     << ", " << miss.y << ", " << miss.z << "), move " << std::hex << chosen;
            }
            if (std::fabs(across) >= 4.0f) {
                EXPECT_FALSE(started) << across << " across, " << height << " high";
            }
        }
    }
    EXPECT_GT(reachable, 20);
    AssignTablesDestroy();
    StopLivePlay();
}

TEST_F(CatchSearch, AFielderSearchesTheCatchesThatHisFacingAndHisStrategiesLeaveHim)
{
    // The low-catch and high-catch conditions narrow the search only for a fielder whose strategies hold them: asked
    // only whether they applied, every receiver and returner had kept to the running and jumping catches.
    constexpr uint8_t kLowCatch = 27;
    constexpr uint8_t kHighCatch = 26;
    constexpr uint8_t kNone = 255;
    struct Case {
        core::Angle facing;
        float aimY;
        uint8_t condition;
        FieldCatchGroups groups;
    };
    const Case cases[] = {
        {core::kQuarterTurn, 25.0f, kNone, {0, 3}},      // running up the field to a ball well past the spot
        {kFacingPasser, 25.0f, kNone, {0, 2}},           // facing back: no ball is low enough to scoop
        {core::kQuarterTurn, 6.0f, kNone, {0, 2}},       // a ball short of 2 yards past the spot
        {core::kQuarterTurn, 25.0f, kLowCatch, {0, 1}},  // held low-catch condition
        {core::kQuarterTurn, 25.0f, kHighCatch, {2, 3}},
    };
    for (const Case& c : cases) {
        receiver_->heading = c.facing;
        receiver_->strategy.codes.fill(kNone);
        receiver_->strategy.codes[0] = c.condition;
        const FieldCatchGroups groups = FieldCatchGroupsOf(*receiver_, {0.0f, c.aimY, kHandHeight});
        EXPECT_EQ(groups.first, c.groups.first) << "condition " << int{c.condition} << ", aim y " << c.aimY;
        EXPECT_EQ(groups.last, c.groups.last) << "condition " << int{c.condition} << ", aim y " << c.aimY;
    }
}

TEST_F(GeneratedCatchBank, DamagedBanksAreRefusedAndLeaveNoMoves)
{
    std::vector<std::byte> cut(bytes_.begin(), bytes_.end() - 7);
    EXPECT_FALSE(LoadCatchBanks(cut)) << "a short file is refused";
    std::vector<std::byte> damaged = bytes_;
    damaged[2 + 4 + 4 + 4] = std::byte{200};  // the first record's type
    EXPECT_FALSE(LoadCatchBanks(damaged)) << "a record of no catch family is refused";
    FreeCatchState();
    RegisterCatchState();
    EXPECT_EQ(CatchMoveOf(0), nullptr);
}

}  // namespace
}  // namespace match
