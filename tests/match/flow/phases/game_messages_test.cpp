// Game messages as they travel between two computers: their encoding, the checks a message from the network must
// pass before it is applied, and the frame block's room.
#include "match/flow/state/game_messages.h"
#include "match/people/play_selection.h"

#include "../match_fixture.h"

namespace match {
namespace {

/// A message that counts how often it is applied and accepts only payloads of its kind's size.
class CountingMessage final : public NetGameMessage {
public:
    void Apply(MessageOrigin origin) override
    {
        ++applied;
        lastOrigin = origin;
    }
    int32_t applied = 0;
    MessageOrigin lastOrigin = MessageOrigin::Local;
};

using GameMessages = MatchFlowFixture;

TEST_F(GameMessages, AMessageEncodesItsHeaderAndPayload)
{
    CountingMessage message;
    NetGameMessageBuild(message, GameMessageKind::DepthChart, 28);
    EXPECT_EQ(message.Kind(), GameMessageKind::DepthChart);
    EXPECT_EQ(message.Sender(), kUnsentSender);
    EXPECT_EQ(message.EncodedSize(), 30u);
    message.Payload()[0] = std::byte{0x7F};
    std::array<std::byte, 64> out{};
    EXPECT_EQ(message.Encode(out), 30u);
    CountingMessage copy;
    ASSERT_TRUE(copy.Decode(out));
    EXPECT_EQ(copy.Payload()[0], std::byte{0x7F});
    EXPECT_EQ(copy.EncodedSize(), 30u);
    std::array<std::byte, 29> tooSmall{};
    EXPECT_EQ(message.Encode(tooSmall), 0u) << "a message that does not fit is not written";
}

TEST_F(GameMessages, ADamagedMessageIsRefused)
{
    CountingMessage message;
    NetGameMessageBuild(message, GameMessageKind::Timeout, 4);
    std::array<std::byte, 8> bytes{};
    ASSERT_EQ(message.Encode(bytes), 6u);
    CountingMessage decoded;
    EXPECT_TRUE(decoded.Decode(bytes));
    bytes[0] = std::byte{16};
    EXPECT_FALSE(decoded.Decode(bytes)) << "kind 16 does not exist";
    bytes[0] = std::byte{7};
    bytes[1] = std::byte{static_cast<uint8_t>(5 << 2)};
    EXPECT_FALSE(decoded.Decode(bytes)) << "a timeout of three payload bytes";
    bytes[1] = std::byte{static_cast<uint8_t>(20 << 2)};
    EXPECT_FALSE(decoded.Decode(bytes)) << "longer than the bytes that hold it";
}

TEST_F(GameMessages, APeerMayNotActForTheOtherSide)
{
    NetGameMessageRouter router;
    std::unique_ptr<NetGameMessage> receiver = MakeGameMessageReceiver(GameMessageKind::SideControl);
    ASSERT_NE(receiver, nullptr);
    router.Register(*receiver);
    SetNetGameMessageRouter(&router);
    SetSideControlType(1, SideControlType::Field);
    CountingMessage change;
    SideControlChangeSet(change, 1, static_cast<int32_t>(SideControlType::PauseMenu));
    const auto run = [&](uint8_t sender) {
        std::array<std::byte, 65> block{};
        change.StampSender(sender);
        block[0] = std::byte{1};
        const size_t length = change.Encode(std::span(block).subspan(1)) + 1;
        return NetMessageBlockRun(std::span(block).first(length)) == length;
    };
    EXPECT_TRUE(run(0));
    EXPECT_EQ(CurrentSideControlType(1), SideControlType::Field) << "side 0's computer may not act for side 1";
    EXPECT_TRUE(run(1));
    EXPECT_EQ(CurrentSideControlType(1), SideControlType::PauseMenu);
    SideControlChangeSet(change, 1, 77);
    EXPECT_TRUE(run(1));
    EXPECT_EQ(CurrentSideControlType(1), SideControlType::PauseMenu) << "a control type that does not exist";
    ClearNetGameMessageRouter();
}

TEST_F(GameMessages, AFlipOfThePlayIsAppliedOnlyForTheSenderSide)
{
    ASSERT_TRUE(RegisterPlaySelection());
    NetGameMessageRouter router;
    std::unique_ptr<NetGameMessage> receiver = MakeGameMessageReceiver(GameMessageKind::Mirror);
    ASSERT_NE(receiver, nullptr);
    router.Register(*receiver);
    SetNetGameMessageRouter(&router);
    CountingMessage flip;
    NetGameMessageBuild(flip, GameMessageKind::Mirror, 4);
    flip.Payload()[0] = std::byte{1};
    const auto run = [&](uint8_t sender) {
        std::array<std::byte, 65> block{};
        flip.StampSender(sender);
        block[0] = std::byte{1};
        const size_t length = flip.Encode(std::span(block).subspan(1)) + 1;
        return NetMessageBlockRun(std::span(block).first(length)) == length;
    };
    ASSERT_NE(SideSelectionOf(1), nullptr);
    const uint8_t before = SideSelectionOf(1)->mirrorRequest;
    EXPECT_TRUE(run(0));
    EXPECT_EQ(SideSelectionOf(1)->mirrorRequest, before) << "side 0 may not flip side 1's play";
    EXPECT_TRUE(run(1));
    EXPECT_NE(SideSelectionOf(1)->mirrorRequest, before);
    ClearNetGameMessageRouter();
    ForgetPlaySelection();
}

TEST_F(GameMessages, AKindWithoutAReceiverIsSkippedBySize)
{
    NetGameMessageRouter router;
    SetNetGameMessageRouter(&router);
    CountingMessage first;
    NetGameMessageBuild(first, GameMessageKind::DepthChart, 28);
    std::array<std::byte, 65> block{};
    block[0] = std::byte{2};
    size_t at = 1 + first.Encode(std::span(block).subspan(1));
    at += first.Encode(std::span(block).subspan(at));
    EXPECT_EQ(at, 61u) << "two depth-chart messages of 30 bytes fit in a frame";
    EXPECT_EQ(first.Encode(std::span(block).subspan(at)), 0u) << "a third does not";
    EXPECT_EQ(NetMessageBlockRun(std::span(block).first(at)), at);
    ClearNetGameMessageRouter();
}

TEST_F(GameMessages, ABlockWithACountPastItsBytesIsRefused)
{
    std::array<std::byte, 3> block = {std::byte{2}, std::byte{0}, std::byte{3 << 2}};
    EXPECT_EQ(NetMessageBlockRun(block), 0u);
}

TEST_F(GameMessages, OutsideALinkedMatchAMessageIsAppliedAtOnce)
{
    CountingMessage message;
    NetGameMessageBuild(message, GameMessageKind::Data, 12);
    EXPECT_TRUE(message.Send());
    EXPECT_EQ(message.applied, 1);
    EXPECT_EQ(message.lastOrigin, MessageOrigin::Local);
}

TEST_F(GameMessages, ASidePlayWordCarriesTheSideInItsLowBits)
{
    EXPECT_EQ(SidePlayPayload(1, 37), (37u << 2) | 1u);
    EXPECT_EQ(SidePlayPayload(0, 5), 5u << 2);
}

}  // namespace
}  // namespace match
