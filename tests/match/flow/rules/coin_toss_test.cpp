// The coin toss's block as its messages and the computer fill it: each option message sets its byte and its made
// bit, the choices are applied for the side that won, a toss waiting for its sides applies them only once all six are
// made, the defaults fill only what was not chosen, the wind favours an end within its arc, and a toss with nobody at
// either side is decided at once.
#include "match/engine/environment.h"
#include "match/flow/phases/coin_toss.h"
#include "match/flow/state/game_messages.h"
#include "match/flow/state/scrimmage.h"

#include "../match_fixture.h"

#include <array>
#include <memory>
#include <span>

namespace match {
namespace {

// Each case drives the toss functions directly and reads the outcome from the shared state block
// that registration makes available. The block keeps a choice in two places, a value byte in toss
// and a made bit in flags, so tests check or set both. The fixture registers the toss on top of
// the match fixture, and the tests then move the stage, apply choices or fill defaults by hand
// instead of playing through a match.
class CoinToss : public MatchFlowFixture {
protected:
    void SetUp() override
    {
        // The match fixture comes up first and goes down last, so the toss is only ever registered
        // while the match state exists. The block is fetched after registration, and the ASSERT
        // stops a test before it could use a null block_.
        MatchFlowFixture::SetUp();
        ASSERT_TRUE(CoinTossRegister());
        block_ = CoinTossState();
        ASSERT_NE(block_, nullptr);
        // Any byte a test later finds equal to kTossUnset was therefore not written by the code
        // under test.
        block_->toss.fill(kTossUnset);
    }
    void TearDown() override
    {
        CoinTossUnregister();
        MatchFlowFixture::TearDown();
    }
    // The reference lets a test write a choice as well as read it. Writing through it leaves flags
    // alone, so a test that needs the made bit sets it separately.
    uint8_t& Byte(TossByte which) { return block_->toss[static_cast<size_t>(which)]; }
    /// Every choice made: side 1 calls 1, the toss comes up `result`, side 1 chooses (1, 0) and side 0 (0, 1).
    void AllMade(uint8_t result)
    {
        Byte(TossByte::Call) = 1;
        Byte(TossByte::Result) = result;
        Byte(TossByte::Side1First) = 1;
        Byte(TossByte::Side1Second) = 0;
        Byte(TossByte::Side0First) = 0;
        Byte(TossByte::Side0Second) = 1;
        // This assigns rather than ORs, so a kTossChoicesApplied bit left by an earlier round is
        // cleared. The WinnerFirst and OtherSecond bytes are not touched and keep what the last
        // round put there.
        block_->flags = kTossAllMade;
    }

    CoinTossBlock* block_ = nullptr;
};

TEST_F(CoinToss, EachOptionMessageSetsItsByteAndItsMadeBitAndNoOther)
{
    struct Case {
        int32_t kind;
        // For kind 1 this is the value of the call, not the side that makes it.
        int32_t side;
        TossByte which;
        uint8_t bit;
    };
    constexpr Case kCases[] = {
        {1, 1, TossByte::Call, kTossCallMade},  // the call is the side argument
        {2, 1, TossByte::Side1First, kTossSide1FirstMade},
        {2, 0, TossByte::Side0First, kTossSide0FirstMade},
        {3, 1, TossByte::Side1Second, kTossSide1SecondMade},
        {3, 0, TossByte::Side0Second, kTossSide0SecondMade},
    };
    for (const Case& c : kCases) {
        // Starting every row from an empty block lets the exact comparison of flags below prove
        // that no second bit was set.
        block_->toss.fill(kTossUnset);
        block_->flags = 0;
        CoinTossApplyMessage(c.kind, c.side, 1);
        EXPECT_EQ(Byte(c.which), 1) << c.kind << "/" << c.side;
        EXPECT_EQ(block_->flags, c.bit) << c.kind << "/" << c.side;
    }
    // The snapshot still holds the last row's choice, so the two ignored messages are checked
    // against a block with something in it to lose.
    const CoinTossBlock before = *block_;
    CoinTossApplyMessage(2, 7, 1);
    CoinTossApplyMessage(9, 0, 1);
    EXPECT_EQ(block_->toss, before.toss) << "another side or another kind changes nothing";
    EXPECT_EQ(block_->flags, before.flags);
    // Kind 4 carries no choice; it moves the stage on, which is what releases a waiting toss.
    CoinTossApplyMessage(4, 0, 0);
    EXPECT_EQ(block_->stage, CoinTossStage::Decided);
}

TEST_F(CoinToss, AnOptionMessageWithoutALinkChangesTheBlockAtOnce)
{
    ASSERT_TRUE(MatchOptionMessage(TossMessage::SecondChoice, 0, 1));
    EXPECT_EQ(Byte(TossByte::Side0Second), 1);
    EXPECT_EQ(block_->flags, kTossSide0SecondMade);
    ASSERT_TRUE(MatchOptionMessage(TossMessage::Call, 1, 1));
    EXPECT_EQ(Byte(TossByte::Call), 1) << "the call travels as the side argument";
}

TEST_F(CoinToss, APeersChoiceIsTakenOnlyForTheSideItPlays)
{
    NetGameMessageRouter router;
    // Two messages are needed: this one is registered with the router to take what arrives, while
    // choice below only plays the sending computer and is encoded into bytes.
    std::unique_ptr<NetGameMessage> receiver = MakeGameMessageReceiver(GameMessageKind::Data);
    ASSERT_NE(receiver, nullptr);
    router.Register(*receiver);
    SetNetGameMessageRouter(&router);
    std::unique_ptr<NetGameMessage> choice = MakeGameMessageReceiver(GameMessageKind::Data);
    const std::span<std::byte> payload = choice->Payload();
    // The payload holds the side at byte 0, the chosen value at byte 4 and the message at byte 8;
    // only the low byte of each is written, as all three are small.
    payload[0] = std::byte{1};  // side 1
    payload[4] = std::byte{1};  // chooses 1
    payload[8] = static_cast<std::byte>(TossMessage::FirstChoice);
    // Stamps the sender, puts one leading byte of 1 before the encoded message and runs the block.
    // The result is true when the whole block was consumed, which says nothing about whether the
    // choice was accepted.
    const auto run = [&](uint8_t sender) {
        std::array<std::byte, 65> block{};
        choice->StampSender(sender);
        block[0] = std::byte{1};
        const size_t length = choice->Encode(std::span(block).subspan(1)) + 1;
        return NetMessageBlockRun(std::span(block).first(length)) == length;
    };
    // The refused message is still consumed in full; only the untouched byte shows that it was
    // turned down.
    EXPECT_TRUE(run(0));
    EXPECT_EQ(Byte(TossByte::Side1First), kTossUnset) << "side 0's computer may not choose for side 1";
    EXPECT_TRUE(run(1));
    EXPECT_EQ(Byte(TossByte::Side1First), 1);
    EXPECT_EQ(block_->flags, kTossSide1FirstMade);
    // The router is a local whose address was handed out, so it must be withdrawn before the test
    // returns.
    ClearNetGameMessageRouter();
}

TEST_F(CoinToss, TheChoicesAreAppliedForTheSideThatWon)
{
    // Side 0 wins, so WinnerFirst takes side 0's first choice, 0, and OtherSecond takes side 1's
    // second choice, 0. With a result of 1 below, both bytes become 1 instead.
    AllMade(0);  // the call was wrong: side 0 won
    CoinTossApplyChoices();
    EXPECT_EQ(Byte(TossByte::WinnerFirst), Byte(TossByte::Side0First));
    EXPECT_EQ(Byte(TossByte::OtherSecond), Byte(TossByte::Side1Second));
    EXPECT_NE(block_->flags & kTossChoicesApplied, 0);
    EXPECT_FALSE(ScrimFieldSideFlag()) << "the field side follows the winner";
    AllMade(1);  // side 1 called it
    CoinTossApplyChoices();
    EXPECT_EQ(Byte(TossByte::WinnerFirst), Byte(TossByte::Side1First));
    EXPECT_EQ(Byte(TossByte::OtherSecond), Byte(TossByte::Side0Second));
    EXPECT_TRUE(ScrimFieldSideFlag());
}

TEST_F(CoinToss, TheWinnerWhoChoosesTheBallReceivesAndOneWhoDoesNotKicks)
{
    struct Case {
        uint8_t result;      // side 1 calls 1: a result of 1 is side 1's toss
        uint8_t side1First;  // 1 takes the ball
        uint8_t side0First;
        bool applied;  // before the choices are applied the winner's own byte holds his first choice
        int32_t receiver;
    };
    // In the fourth row side 0 wins but its first choice is 0, so it gives up the ball and side 1
    // receives.
    constexpr std::array<Case, 6> kCases = {{{1, 1, 0, true, 1},
                                             {1, 0, 1, true, 0},
                                             {0, 1, 1, true, 0},
                                             {0, 0, 0, true, 1},
                                             {1, 1, 0, false, 1},
                                             {0, 1, 0, false, 1}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "result " << int{c.result} << ", choices " << int{c.side1First} << "/"
                                        << int{c.side0First} << (c.applied ? ", applied" : ""));
        // Clears the WinnerFirst byte left by an earlier row; the unapplied rows depend on it
        // being unset.
        block_->toss.fill(kTossUnset);
        AllMade(c.result);
        Byte(TossByte::Side1First) = c.side1First;
        Byte(TossByte::Side0First) = c.side0First;
        if (c.applied)
            CoinTossApplyChoices();
        EXPECT_EQ(CoinTossReceivingSide(), c.receiver);
    }
}

TEST_F(CoinToss, AWaitingTossAppliesTheChoicesOnlyOnceAllSixAreMade)
{
    block_->stage = CoinTossStage::WaitingForSides;
    AllMade(1);
    // Only the bit is removed; the byte still holds 1. The toss therefore counts made bits, not
    // filled bytes.
    block_->flags &= static_cast<uint8_t>(~kTossSide0SecondMade);
    EXPECT_TRUE(TossChoicesPending());
    EXPECT_EQ(block_->flags & kTossChoicesApplied, 0) << "five of six made";
    EXPECT_EQ(Byte(TossByte::WinnerFirst), kTossUnset);
    // The sixth bit makes the next TossChoicesPending call apply the choices as a side effect,
    // though it still returns true.
    block_->flags |= kTossSide0SecondMade;
    EXPECT_TRUE(TossChoicesPending()) << "the toss waits until it is told it is decided";
    EXPECT_NE(block_->flags & kTossChoicesApplied, 0);
    // The message sets Decided, and the TossChoicesPending call that sees it returns false and
    // puts the stage back to None.
    CoinTossApplyMessage(4, 0, 0);
    EXPECT_FALSE(TossChoicesPending());
    EXPECT_EQ(block_->stage, CoinTossStage::None);
    block_->stage = static_cast<CoinTossStage>(-1);
    EXPECT_TRUE(TossChoicesPending()) << "an unknown stage still runs";
}

TEST_F(CoinToss, TheDefaultsFillOnlyWhatASideDidNotChoose)
{
    AllMade(1);
    const CoinTossBlock before = *block_;
    TossFillDefaults(0);
    TossFillDefaults(1);
    EXPECT_EQ(block_->toss, before.toss) << "a side that made every choice";
    EXPECT_EQ(block_->flags, before.flags);

    block_->toss.fill(kTossUnset);
    block_->flags = kTossSide1FirstMade;
    Byte(TossByte::Side1First) = 1;
    // Side 1 also owns the call, so filling its defaults sets Call and Side1Second to 0 together
    // with their made bits.
    TossFillDefaults(1);
    EXPECT_EQ(Byte(TossByte::Side1First), 1) << "a choice made stays";
    EXPECT_EQ(Byte(TossByte::Call), 0);
    EXPECT_EQ(Byte(TossByte::Side1Second), 0);
    EXPECT_EQ(Byte(TossByte::Side0First), kTossUnset) << "the other side is not touched";
    EXPECT_EQ(block_->flags, kTossCallMade | kTossSide1FirstMade | kTossSide1SecondMade);
}

TEST_F(CoinToss, TheWindFavoursAnEndWithinItsArc)
{
    GameWeather weather{};
    EnvRegister(weather);
    ASSERT_NE(GameWeatherRecord(), nullptr);
    // The word of a direction, rounded down: 150 degrees reads just below 150.
    const auto word = [](double degrees) { return static_cast<int32_t>(degrees * (1 << 24) / 360.0); };
    struct Case {
        double degrees;
        int32_t choice;
        bool favoured;
    };
    // Choice 1 is favoured at 31 and 150 degrees but not at 29 or 151; choice 0 at 270 and 330 but
    // not at 331. A choice of 2 is refused even at directions that lie inside one of the arcs.
    constexpr Case kCases[] = {
        {150, 1, true}, {151, 1, false}, {31, 1, true},   {29, 1, false},  {90, 0, false},
        {270, 0, true}, {330, 0, true},  {331, 0, false}, {270, 2, false}, {90, 2, false},
    };
    for (const Case& c : kCases) {
        // A full circle is 1 << 24, so 90 degrees becomes 4194304.
        GameWeatherRecord()->windDirection = word(c.degrees);
        EXPECT_EQ(WindSideChoice(c.choice), c.favoured) << c.degrees << " degrees, choice " << c.choice;
    }
}

TEST_F(CoinToss, ATossWithNobodyAtEitherSideIsDecidedAtOnceAtRandom)
{
    EXPECT_TRUE(CoinTossSetUp());
    EXPECT_EQ(Byte(TossByte::Started), 1);
    // The values are random, so the test can only require that each byte was filled with 0 or 1.
    for (const TossByte which : {TossByte::Call, TossByte::Result, TossByte::Side1First, TossByte::Side1Second,
                                 TossByte::Side0First, TossByte::Side0Second})
        EXPECT_LE(Byte(which), 1) << static_cast<int>(which);
    EXPECT_EQ(Byte(TossByte::WinnerFirst), kTossUnset) << "the computer's choices are not applied";
    EXPECT_FALSE(TossChoicesPending());

    EXPECT_TRUE(CoinTossDecide(1));
    EXPECT_EQ(block_->stage, CoinTossStage::Decided);
    EXPECT_EQ(Byte(TossByte::Call), 0);
    EXPECT_EQ(Byte(TossByte::Result), 0) << "kind 1: the call is right";
    EXPECT_EQ(Byte(TossByte::Side1First), 0);
    EXPECT_EQ(Byte(TossByte::Side0First), 0);
    // Deciding again overwrites the earlier result: the call stays at its default of 0, so a wrong
    // call gives a result of 1.
    EXPECT_TRUE(CoinTossDecide(0));
    EXPECT_EQ(Byte(TossByte::Result), 1) << "kind 0: the call is wrong";
    EXPECT_EQ(block_->decidedForPerson, 0) << "nobody was at either side";
}

TEST_F(CoinToss, TheTossPointsStandAroundTheCentre)
{
    struct Case {
        int32_t kind;
        float x;
        float y;
    };
    // Kinds 2 and 3 share one point, so a kind cannot be worked back from its position.
    constexpr Case kCases[] = {{0, 0, 1}, {1, 1.5f, -0.5f}, {2, -1.5f, -2.5f}, {3, -1.5f, -2.5f}, {4, 1.5f, -2.5f}};
    for (const Case& c : kCases) {
        const std::optional<core::Vec2T> point = CoinTossPoint(c.kind);
        ASSERT_TRUE(point.has_value()) << c.kind;
        EXPECT_FLOAT_EQ(point->x, c.x);
        EXPECT_FLOAT_EQ(point->y, c.y);
    }
    // Valid kinds run from 0 to 4; the values just outside either end give an empty optional, so
    // callers must test it before reading the point.
    EXPECT_FALSE(CoinTossPoint(5).has_value());
    EXPECT_FALSE(CoinTossPoint(-1).has_value());
}

}  // namespace
}  // namespace match
