// The catch model's chance: what the receiver's hands, the catch's difficulty and the side he plays for do to it.
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/catches.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/play_info.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"

#include "core/random/random_streams.h"

#include "../match_fixture.h"

namespace match {
namespace {

using CatchChances = MatchFlowFixture;

// Builds a zeroed player in which catching and side are the only inputs that vary. Every other
// rating is 128, so a difference between two of these players comes from those two arguments or
// from what a test sets afterwards. The side counts only relative to the offense that the test has
// set.
FieldPlayer Receiver(int16_t catching, uint8_t side)
{
    FieldPlayer player{};
    player.kind = EntityKind::Player;
    player.team = side;
    player.ratings.fill(128);
    player.ratings[static_cast<size_t>(Rating::Catching)] = catching;
    return player;
}

TEST_F(CatchChances, BetterHandsAndEasierCatchesCatchMore)
{
    ScrimSetOffenseSide(0);
    FieldPlayer good = Receiver(230, 0);
    FieldPlayer poor = Receiver(60, 0);
    const float easy = CatchChance(good, nullptr, 0, 0);
    EXPECT_GT(easy, CatchChance(poor, nullptr, 0, 0));
    EXPECT_GT(easy, CatchChance(good, nullptr, 153, 0));
    // The two limits are tried at opposite ends: good hands on the easiest catch, poor hands on a
    // difficulty of 255. By the sum worked out in the last test, an open 230 receiver at
    // difficulty 0 would reach about 1.46, so the upper limit holds for him only if the result is
    // capped.
    EXPECT_LE(easy, 1.0f);
    EXPECT_GE(CatchChance(poor, nullptr, 255, 0), 0.0f);
}

TEST_F(CatchChances, ADefenderCatchesLessThanTheReceiverWithTheSameHands)
{
    ScrimSetOffenseSide(0);
    FieldPlayer receiver = Receiver(150, 0);
    FieldPlayer defender = Receiver(150, 1);
    // The defender's call differs in two ways, his side and a difficulty of 179 against 153, so
    // the gap shows their joint effect with equal hands.
    EXPECT_GT(CatchChance(receiver, nullptr, 153, 0), CatchChance(defender, nullptr, 179, 0));
}

TEST_F(CatchChances, ACatchTurnedFarFromTheBallIsHarder)
{
    ScrimSetOffenseSide(0);
    FieldPlayer receiver = Receiver(150, 0);
    const int32_t square = 90 * 46603;
    const int32_t behind = 170 * 46603;
    EXPECT_GT(CatchChance(receiver, nullptr, 100, square), CatchChance(receiver, nullptr, 100, behind));
}

TEST_F(CatchChances, OnlyAStripOrAFreshCatchDrawsForTheBallComingOut)
{
    ScrimSetOffenseSide(0);
    FieldPlayer carrier = Receiver(150, 0);
    FieldPlayer hitter = Receiver(150, 1);
    // Taken once and used for both checks. That works because the first call must draw nothing; a
    // drawing call placed ahead of it would shift the count that the second check expects to rise
    // by exactly one.
    const uint32_t before = core::RandomDrawCountAndSeed();
    StripCheck(carrier, hitter, 10, false);
    EXPECT_EQ(core::RandomDrawCountAndSeed(), before) << "an ordinary hit on a carrier without a fresh catch";
    StripCheck(carrier, hitter, 10, true);
    EXPECT_EQ(core::RandomDrawCountAndSeed(), before + 1) << "a strip draws once from the game's stream";
}

TEST_F(CatchChances, AFreshInterceptionCannotBeFumbledAway)
{
    const auto snapped = static_cast<uint8_t>(ScrimSnapOffenseSide());
    // Sides are 0 and 1, so the exclusive or with 1 gives the side that did not snap the ball.
    FieldPlayer defender = Receiver(150, static_cast<uint8_t>(snapped ^ 1));
    FieldPlayer receiver = Receiver(150, snapped);
    BallRecord ball{};
    ball.prevState = static_cast<int32_t>(BallState::Pass);
    ball.exchangeCode = 0;
    struct Case {
        uint32_t ticksHeld;
        FieldPlayer* carrier;
        bool allowed;
    };
    // Ticks 20 and 21 pin the edge: a defender who took a pass cannot fumble through tick 20 and
    // can from 21. The receiver at 5 ticks shows that the snapping side gets no such protection.
    const Case cases[] = {{5, &defender, false}, {20, &defender, false}, {21, &defender, true}, {5, &receiver, true}};
    for (const Case& c : cases) {
        ball.heldTicks = c.ticksHeld;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // writes the result in both directions.
        bool allowed = !c.allowed;
        (void)FumbleChance(*c.carrier, ball, 0.2f, 1.0f, allowed, 0);
        EXPECT_EQ(allowed, c.allowed) << "held " << c.ticksHeld << " ticks by the side that "
                                      << (c.carrier == &defender ? "defended" : "snapped");
    }
}

/// A secured ball of a run: held, no pass or kick before it.
BallRecord CarriedBall()
{
    BallRecord ball{};
    ball.prevState = static_cast<int32_t>(BallState::Held);
    ball.exchangeCode = 0;
    // Well past the 20 ticks that protect an interception.
    ball.heldTicks = 100;
    return ball;
}

TEST_F(CatchChances, AFumbleChanceAddsTheTermsOfItsCarrierHitAndRunStyle)
{
    // With awareness 128 and carrying 128 the base is (1 - (4 + 64) x 0.0074626864) x 0.0285 + 0.0015, and a hit of
    // strength 0.2 adds 0.2 x 3.3333333 x 0.004 + 0.001.
    constexpr float kBase = 0.015537f;
    constexpr float kHit = 0.0036667f;
    struct Case {
        const char* what;
        float strength;
        float factor;
        int32_t flag;
        uint8_t position;
        uint8_t style;
        uint8_t command;
        uint32_t flags;
        float expected;
    };
    // The first row is the baseline, about 0.0192. The factor and the position multiply base and
    // hit together, giving 0.0096 for a factor of 0.5 or position 3 and 0.0384 for position 19,
    // while the extra terms are added on top. Style 2 goes both ways: with the flag set it adds
    // 0.15, and without it the chance is zero even at strength 0.6.
    const Case cases[] = {
        {"a plain hit", 0.2f, 1.0f, 0, 1, 1, 0, 0, kBase + kHit},
        {"the strength counts up to 0.3", 0.9f, 1.0f, 0, 1, 1, 0, 0, kBase + 0.005f},
        {"the tackle's factor scales it", 0.2f, 0.5f, 0, 1, 1, 0, 0, (kBase + kHit) * 0.5f},
        {"a receiver holds it twice as well", 0.2f, 1.0f, 0, 3, 1, 0, 0, (kBase + kHit) / 2},
        {"a kicker loses it twice as often", 0.2f, 1.0f, 0, 19, 1, 0, 0, (kBase + kHit) * 2},
        {"a high-stepping carrier", 0.2f, 1.0f, 0, 1, 16, 0, 0, kBase + kHit + 0.9f},
        {"a big hit on a power runner", 0.2f, 1.0f, 1, 1, 2, 0, 0, kBase + kHit + 0.15f},
        {"a power runner", 0.6f, 1.0f, 0, 1, 2, 0, 0, 0.0f},
        {"a diving carrier", 0.2f, 1.0f, 0, 1, 1, 12, 0, kBase + kHit + 0.03f},
        {"a carrier out of the pocket", 0.2f, 1.0f, 0, 1, 1, 0, kPlayerOutOfPocket, kBase + kHit + 0.02f},
    };
    ScrimSetOffenseSide(0);
    for (const Case& c : cases) {
        FieldPlayer carrier = Receiver(128, 0);
        carrier.playingPosition = c.position;
        carrier.flags = c.flags;
        // The command is read from the first byte of the carrier's first script entry; 12 is the
        // value that adds the 0.03 for a dive.
        carrier.script[0].bytes[0] = c.command;
        SetMotionBytes(carrier, {.motionStyle = c.style});
        BallRecord ball = CarriedBall();
        bool allowed = false;
        EXPECT_NEAR(FumbleChance(carrier, ball, c.strength, c.factor, allowed, c.flag), c.expected, 1e-5f) << c.what;
        EXPECT_TRUE(allowed) << c.what;
    }
}

TEST_F(CatchChances, ABallNotYetSecuredIsHeldByTheCatchingRating)
{
    ScrimSetOffenseSide(0);
    FieldPlayer carrier = Receiver(255, 0);
    carrier.playingPosition = 1;
    // Set to the other extreme from catching so that the wrong rating would show: with carrying at
    // 0 the chance would be about 0.0328 instead of 0.0058.
    carrier.ratings[static_cast<size_t>(Rating::Carrying)] = 0;
    BallRecord ball = CarriedBall();
    ball.exchangeCode = 1;
    bool allowed = false;
    // (1 - (4 + 127) x 0.0074626864) x 0.0285 + 0.0015, and the hit of 0.2.
    EXPECT_NEAR(FumbleChance(carrier, ball, 0.2f, 1.0f, allowed, 0), 0.0021381f + 0.0036667f, 1e-5f);
}

TEST_F(CatchChances, AReceiverIsHitHardestByAFullHitAsTheBallArrives)
{
    constexpr float kFullImpulse = 17833.662f;
    constexpr uint8_t kBody = 0;
    constexpr uint8_t kHand = 2;
    constexpr uint8_t kNoContact = 11;
    struct Case {
        const char* what;
        bool held;
        uint32_t ticks;
        uint8_t kind;
        float impulse;
        uint8_t flags;
        float expected;
    };
    // In flight the factor is 0.35 x (share of a full impulse x 0.85 + 0.15), so a mere touch
    // still gives 0.0525 and half a hit 0.20125. After the catch the 0.85 part shrinks by a tenth
    // per tick: at tick 4 six tenths remain, giving 0.231. At tick 10 the result is zero, not the
    // 0.0525 floor.
    const Case cases[] = {
        {"no contact", false, 0, kNoContact, kFullImpulse, 0, 0.0f},
        {"a full hit on the body in flight", false, 0, kBody, kFullImpulse, 0, 0.35f},
        {"a touch on the body in flight", false, 0, kBody, 0.0f, 0, 0.35f * 0.15f},
        {"half a hit", false, 0, kBody, kFullImpulse / 2, 0, 0.35f * (0.5f * 0.85f + 0.15f)},
        {"four ticks after the catch", true, 4, kBody, kFullImpulse, 0, (6 * 0.085f + 0.15f) * 0.35f},
        {"ten ticks after the catch", true, 10, kBody, kFullImpulse, 0, 0.0f},
        {"a hand hit without a catch", false, 0, kHand, kFullImpulse, 0, 0.0f},
        {"a hand hit from behind without a catch", false, 0, kHand, kFullImpulse, 0x04, 0.0f},
    };
    for (const Case& c : cases) {
        FieldPlayer receiver = Receiver(150, 0);
        receiver.contactRecord.touched = c.kind != kNoContact ? 1 : 0;
        receiver.contactRecord.kinds = {c.kind, kNoContact};
        receiver.contactRecord.largest = c.impulse;
        receiver.contactRecord.kindFlags = c.flags;
        BallRecord ball{};
        // The ball counts as caught when its holder is this receiver's own handle; otherwise it is
        // still in flight.
        ball.holder = c.held ? receiver.Handle() : kNoEntity;
        ball.heldTicks = c.ticks;
        EXPECT_NEAR(HitFactor(receiver, ball), c.expected, 1e-5f) << c.what;
    }
}

TEST_F(CatchChances, AFumbleByAPasserWhoseThrowIsUnderWayIsReviewedOrRuledAThrow)
{
    constexpr int32_t kFumbleReviewable = 46;
    constexpr int32_t kFumbleStands = 47;
    constexpr int32_t kTries = 2000;
    ClockSetQuarter(1);
    ClockSetTimer(ClockTimer::GameClock, 600);
    ScrimSetOffenseSide(0);
    ChallengeOnSnap();
    SetPlayPhase(0, PlayPhase::DuringPlay);
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    BallSetCurrent(0);  // a ball that is up, as the review's detectors need
    FieldPlayer carrier = Receiver(128, 0);
    EXPECT_TRUE(FumbleChallengeCheck(carrier));
    EXPECT_NE(ChallengeEventKind(), kFumbleStands) << "a carrier with no throw under way leaves nothing to review";
    // Only the flag is set here. The pass choice is not yet pending, which is what makes this a
    // throw already gone.
    carrier.flags = kPlayerThrowPending;
    EXPECT_TRUE(FumbleChallengeCheck(carrier)) << "a throw whose pass has gone: the fumble stands";
    EXPECT_EQ(ChallengeEventKind(), kFumbleStands);
    // With the pass still waiting for its release, the ball is ruled thrown but for a 50-in-1,000 draw, which lets
    // the fumble stand for the review.
    PassChoice* choice = GetPassChoice();
    ASSERT_NE(choice, nullptr);
    choice->pending = 1;
    int32_t stands = 0;
    for (int32_t i = 0; i < kTries; ++i) {
        // Repeated for every try, so each check stands for a play of its own.
        ChallengeOnSnap();
        if (FumbleChallengeCheck(carrier)) {
            ++stands;
            EXPECT_EQ(ChallengeEventKind(), kFumbleReviewable);
        }
    }
    // A 5 percent draw over 2,000 tries should let about 100 fumbles stand. The limits accept 41
    // to 180, more than six standard deviations either way, so the test does not hang on a
    // particular seed.
    EXPECT_GT(stands, kTries / 50);
    EXPECT_LT(stands, kTries / 11);
    BallModuleStop();
}

TEST_F(CatchChances, AnOpenReceiverGainsHisCatchingOver510)
{
    // Catching 60, awareness and agility 128: h = (60 + 16 + 8) x 0.003322259 x 0.6 + 0.5 for a receiver of the side
    // in possession; the difficulty takes h x (1 - 128 / 255 x 0.1) x difficulty / 256 off, and with nobody within
    // 2.5 yards he gains 60 / 255 x 0.5.
    const float h = 84 * 0.003322259f * 0.6f + 0.5f;
    // This gain is added after the difficulty has been taken off, so it is the same 0.1176 in all
    // three cases.
    const float open = 60.0f / 255 * 0.5f;
    const float keep = 1 - 128.0f / 255 * 0.1f;
    ScrimSetOffenseSide(0);
    FieldPlayer receiver = Receiver(60, 0);
    // Difficulty 0 removes the middle term and leaves h plus the gain, about 0.785; 76 gives about
    // 0.597 and 153 about 0.406. Three points on one line check the slope as well as the start.
    for (const int32_t difficulty : {0, 76, 153}) {
        const float expected = h - h * keep * static_cast<float>(difficulty) / 256 + open;
        EXPECT_NEAR(CatchChance(receiver, nullptr, difficulty, 0), expected, 1e-5f) << "difficulty " << difficulty;
    }
}

}  // namespace
}  // namespace match
