// The catch model's chance: what the receiver's hands, the catch's difficulty and the side he plays for do to it.
#include "match/flow/catches.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"

#include "core/random/random_streams.h"

#include "match_fixture.h"

namespace match {
namespace {

using CatchChances = MatchFlowFixture;

// The fill has to come before the catching value, which it would otherwise overwrite with 128. Two
// players built here differ only in hands and side; which side has the ball comes from the
// scrimmage state, not from this record.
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
    EXPECT_LE(easy, 1.0f);
    EXPECT_GE(CatchChance(poor, nullptr, 255, 0), 0.0f);
}

TEST_F(CatchChances, ADefenderCatchesLessThanTheReceiverWithTheSameHands)
{
    ScrimSetOffenseSide(0);
    FieldPlayer receiver = Receiver(150, 0);
    FieldPlayer defender = Receiver(150, 1);
    EXPECT_GT(CatchChance(receiver, nullptr, 153, 0), CatchChance(defender, nullptr, 179, 0));
}

TEST_F(CatchChances, ACatchTurnedFarFromTheBallIsHarder)
{
    ScrimSetOffenseSide(0);
    FieldPlayer receiver = Receiver(150, 0);
    // A full turn is 16777216 units, so 46603 is one degree rounded down: 90 of them make 4194270,
    // just short of the exact quarter turn of 4194304.
    const int32_t square = 90 * 46603;
    const int32_t behind = 170 * 46603;
    EXPECT_GT(CatchChance(receiver, nullptr, 100, square), CatchChance(receiver, nullptr, 100, behind));
}

TEST_F(CatchChances, OnlyAStripOrAFreshCatchDrawsForTheBallComingOut)
{
    ScrimSetOffenseSide(0);
    FieldPlayer carrier = Receiver(150, 0);
    FieldPlayer hitter = Receiver(150, 1);
    // Only the change between two readings matters: a single draw raises the value by one, so an
    // equal reading means the call drew nothing.
    const uint32_t before = core::RandomDrawCountAndSeed();
    StripCheck(carrier, hitter, 10, false);
    EXPECT_EQ(core::RandomDrawCountAndSeed(), before) << "an ordinary hit on a carrier without a fresh catch";
    StripCheck(carrier, hitter, 10, true);
    EXPECT_EQ(core::RandomDrawCountAndSeed(), before + 1) << "a strip draws once from the game's stream";
}

TEST_F(CatchChances, AFreshInterceptionCannotBeFumbledAway)
{
    // The exclusive or with 1 gives the other side, 0 for 1 and 1 for 0, so the test holds
    // whichever side the state names.
    const auto snapped = static_cast<uint8_t>(ScrimSnapOffenseSide());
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
    // The limit lies between 20 and 21 ticks for the side that defended; the last row shows that 5
    // ticks do not protect the side that snapped.
    const Case cases[] = {{5, &defender, false}, {20, &defender, false}, {21, &defender, true}, {5, &receiver, true}};
    for (const Case& c : cases) {
        ball.heldTicks = c.ticksHeld;
        // Starting from the opposite of the expected answer makes the check fail if the call
        // leaves the flag unwritten.
        bool allowed = !c.allowed;
        (void)FumbleChance(*c.carrier, ball, 0.2f, 1.0f, allowed, 0);
        EXPECT_EQ(allowed, c.allowed) << "held " << c.ticksHeld << " ticks by the side that "
                                      << (c.carrier == &defender ? "defended" : "snapped");
    }
}

}  // namespace
}  // namespace match
