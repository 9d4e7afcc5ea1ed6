// Game messages as they travel between two computers: their encoding, the checks a message from the network must
// pass before it is applied, and the frame block's room.
#include "match/flow/state/game_messages.h"
#include "match/people/play_selection.h"
#include "match/world/presnap/strategies.h"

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
    // The 28 payload bytes follow a header of 2 bytes, and the encoded size counts both.
    EXPECT_EQ(message.EncodedSize(), 30u);
    message.Payload()[0] = std::byte{0x7F};
    std::array<std::byte, 64> out{};
    EXPECT_EQ(message.Encode(out), 30u);
    CountingMessage copy;
    // All 64 bytes are handed over, yet the copy comes out at 30: the length is read from the
    // header, not taken from the buffer.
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
    // The second byte holds the sender in its low two bits and, above them, the length of the
    // whole message with its header. Length 5 leaves 3 payload bytes where a timeout has 4; length
    // 20, below, runs past the 8 bytes given.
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
    // A frame's block is one byte with the number of messages, then the messages one after
    // another. The sender is stamped before the encoding because it travels in the header. The
    // result tells only that the block was read to its end: run(0) is true although its change is
    // not applied.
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
    // The router and the receiver are locals of this test, so the match has to let go of the
    // router before they are destroyed.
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
    // The payload's first byte names side 1 as the one whose play is flipped, and the sender
    // stamped below has to agree with it.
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
    // The count takes 1 byte and each message 30, so the position goes from 31 to 61. The 4 bytes
    // left of the 65 cannot hold a third message.
    size_t at = 1 + first.Encode(std::span(block).subspan(1));
    at += first.Encode(std::span(block).subspan(at));
    EXPECT_EQ(at, 61u) << "two depth-chart messages of 30 bytes fit in a frame";
    EXPECT_EQ(first.Encode(std::span(block).subspan(at)), 0u) << "a third does not";
    // The block is read to its end although no receiver is registered: the length in each header
    // is enough to step over the message.
    EXPECT_EQ(NetMessageBlockRun(std::span(block).first(at)), at);
    ClearNetGameMessageRouter();
}

TEST_F(GameMessages, EveryKindButThePlayerListAndTheUnusedOneHasAReceiverOfItsSize)
{
    // The sizes are indexed by the kind's number. Those of the two kinds without a receiver are
    // not compared, as the loop moves on before it looks at them.
    constexpr std::array<size_t, kGameMessageKinds> kSizes = {1, 4, 4, 4, 48, 12, 12, 4, 2, 0, 4, 28, 4, 20, 1, 1};
    for (int32_t kind = 0; kind < kGameMessageKinds; ++kind) {
        const auto k = static_cast<GameMessageKind>(kind);
        const std::unique_ptr<NetGameMessage> receiver = MakeGameMessageReceiver(k);
        if (k == GameMessageKind::PlayerList || k == GameMessageKind::Unused9) {
            EXPECT_EQ(receiver, nullptr) << kind;
            continue;
        }
        ASSERT_NE(receiver, nullptr) << kind;
        EXPECT_EQ(receiver->PayloadSize(), kSizes[static_cast<size_t>(kind)]) << kind;
    }
}

TEST_F(GameMessages, ADataQueryOfAnUnknownTypeIsRefused)
{
    // The test calls Decode on this router directly, so it is not set as the match's router and
    // needs no clearing afterwards.
    NetGameMessageRouter router;
    const std::unique_ptr<NetGameMessage> receiver = MakeGameMessageReceiver(GameMessageKind::DataQuery);
    router.Register(*receiver);
    CountingMessage query;
    for (const int32_t type : {3, 4}) {
        NetGameMessageBuild(query, GameMessageKind::DataQuery, kDataQueryBytes);
        DataQueryPayload(query.Payload(), type, {1, 2, 3, 4});
        std::array<std::byte, 2 + kDataQueryBytes> encoded{};
        ASSERT_EQ(query.Encode(encoded), encoded.size());
        EXPECT_EQ(router.Decode(encoded) != nullptr, type == 3) << type;
    }
}

TEST_F(GameMessages, APlayerListCountsItsIdsUpToTwentyThree)
{
    std::array<std::byte, kPlayerListBytes> bytes{};
    // The payload object writes straight into these bytes, which is why the test can read the
    // first word from them afterwards.
    PlayerListPayload list(bytes);
    list.Clear();
    list.SetStaff(5);
    list.SetSide(1);
    for (int32_t i = 0; i < kPlayerListMax; ++i)
        EXPECT_TRUE(list.Append(static_cast<uint16_t>(100 + i)));
    EXPECT_FALSE(list.Append(999)) << "the list is full";
    // The word is stored low byte first: staff in bits 0 to 4, side in bits 5 and 6, count in bits
    // 7 to 11. Here that is 5 + (1 << 5) + (23 << 7) = 2981. The refused id must not have raised
    // the count.
    const auto word = static_cast<uint16_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8);
    EXPECT_EQ(word & 0x1F, 5);
    EXPECT_EQ(word >> 5 & 0x3, 1);
    EXPECT_EQ(word >> 7 & 0x1F, kPlayerListMax);
    EXPECT_EQ(ApplyPlayerListMessage(bytes).size(), static_cast<size_t>(kPlayerListMax));
}

TEST_F(GameMessages, ABlockWithACountPastItsBytesIsRefused)
{
    // The block announces two messages, and the first header says kind 0 with a length of 3. That
    // length is right for the kind, which has one payload byte, but only 2 bytes follow the count,
    // so nothing is read.
    std::array<std::byte, 3> block = {std::byte{2}, std::byte{0}, std::byte{3 << 2}};
    EXPECT_EQ(NetMessageBlockRun(block), 0u);
}

TEST_F(GameMessages, OutsideALinkedMatchAMessageIsAppliedAtOnce)
{
    CountingMessage message;
    NetGameMessageBuild(message, GameMessageKind::Data, 12);
    // Send calls Apply on this very object when there is no link, so the test needs neither a
    // router nor a receiver.
    EXPECT_TRUE(message.Send());
    EXPECT_EQ(message.applied, 1);
    EXPECT_EQ(message.lastOrigin, MessageOrigin::Local);
}

TEST_F(GameMessages, ASidePlayWordCarriesTheSideInItsLowBits)
{
    // The side takes the lowest two bits: 37 << 2 is 148, and side 1 makes it 149.
    EXPECT_EQ(SidePlayPayload(1, 37), (37u << 2) | 1u);
    EXPECT_EQ(SidePlayPayload(0, 5), 5u << 2);
}

/// The used entries of the strategy table: {side, player, group, code, duration}, in table order.
std::vector<std::array<int32_t, 5>> StrategyTable()
{
    std::vector<std::array<int32_t, 5>> used;
    for (int32_t i = 0; i < kStrategyEntries; ++i)
        if (const StrategyEntry& e = StrategyEntryAt(i); e.code != kNoStrategy)
            used.push_back({e.side, e.playerId, e.group, e.code, e.duration});
    return used;
}

TEST_F(GameMessages, AStrategyChangeIsCarriedOutOnTheTableForItsSide)
{
    using Rows = std::vector<std::array<int32_t, 5>>;
    constexpr int32_t kGame = static_cast<int32_t>(StrategyDuration::Game);
    constexpr int32_t kNone = kNoStrategyCode;
    constexpr int32_t kPlayer = 1234;  // past one byte: the player travels in the 16-bit value
    // Outside a linked match the change is carried out before SendAssignmentMessage returns, so
    // the table can be compared right after each call.
    const auto send = [](auto build) {
        AssignmentPayload change;
        build(change);
        EXPECT_TRUE(SendAssignmentMessage(change));
    };
    ASSERT_EQ(StrategyModuleInit(), franchise::DbResult::Ok);

    // Both codes go to the one player and make two rows. The 19 does not show in them: their group
    // reads 255.
    send([&](AssignmentPayload& c) { c.SetPlayer(1, kGame, kPlayer, 19, 23, 24); });
    // Code 35 goes to group 3, and the missing second code leaves the paired group 4 without a
    // row.
    send([&](AssignmentPayload& c) { c.SetGroup(0, 2, 3, 4, 35, kNone); });
    send([&](AssignmentPayload& c) { c.SetGroup(0, 0, 5, 6, 40, 41); });
    EXPECT_EQ(StrategyTable(), (Rows{{1, kPlayer, 255, 23, kGame},
                                     {1, kPlayer, 255, 24, kGame},
                                     {0, kNoStrategyPlayer, 3, 35, 2},
                                     {0, kNoStrategyPlayer, 5, 40, 0},
                                     {0, kNoStrategyPlayer, 6, 41, 0}}))
        << "a second code goes to the same player, or to the paired group";

    // The player and both codes match two rows, but those rows belong to side 1, so a change for
    // side 0 removes nothing.
    send([&](AssignmentPayload& c) { c.ResetPlayerBucket(0, kPlayer, 19, {23, 24, kNone, kNone}); });
    EXPECT_EQ(StrategyTable().size(), 5u) << "only the side that the change is for";
    send([&](AssignmentPayload& c) { c.ResetPlayerBucket(1, kPlayer, 19, {23, kNone, kNone, kNone}); });
    // Neither the order of the codes nor the empty places between them matter: 41 before 40 still
    // removes the rows of groups 5 and 6.
    send([&](AssignmentPayload& c) { c.ResetGroupBucket(0, 5, 6, {kNone, 41, 40, kNone}); });
    EXPECT_EQ(StrategyTable(), (Rows{{1, kPlayer, 255, 24, kGame}, {0, kNoStrategyPlayer, 3, 35, 2}}));

    // No codes are named here: whatever the player, or the group below, still has is removed.
    send([&](AssignmentPayload& c) { c.ResetPlayerAll(1, kPlayer, 19); });
    send([&](AssignmentPayload& c) { c.ResetGroupAll(0, 3, kNone); });
    EXPECT_TRUE(StrategyTable().empty());
}

int32_t strategyRefreshes = 0;

TEST_F(GameMessages, AStrategyChangeForThisMachinesSideShowsTheDisplayAfresh)
{
    ASSERT_EQ(StrategyModuleInit(), franchise::DbResult::Ok);
    strategyRefreshes = 0;
    SetStrategyDisplayRefresh([] { ++strategyRefreshes; });
    // The side is asked for rather than assumed, and 1 - own gives the other one, so the test
    // holds whichever side this machine has.
    const int32_t own = StrategySenderSide();
    AssignmentPayload change;
    change.SetGroup(own, 0, 3, kNoStrategyCode, 35, kNoStrategyCode);
    EXPECT_TRUE(SendAssignmentMessage(change));
    EXPECT_EQ(strategyRefreshes, 1);
    change.ResetGroupAll(1 - own, 3, kNoStrategyCode);
    EXPECT_TRUE(SendAssignmentMessage(change));
    EXPECT_EQ(strategyRefreshes, 1) << "the other side's change is not shown here";
    change.ResetGroupAll(own, 3, kNoStrategyCode);
    EXPECT_TRUE(SendAssignmentMessage(change));
    EXPECT_EQ(strategyRefreshes, 2);
    // The callback belongs to this test alone, so it is taken back before later tests change
    // strategies.
    SetStrategyDisplayRefresh(nullptr);
}

TEST_F(GameMessages, AStrategyChangeFromTheNetworkMustActForItsSendersSide)
{
    std::unique_ptr<NetGameMessage> receiver = MakeGameMessageReceiver(GameMessageKind::Assignment);
    ASSERT_NE(receiver, nullptr);
    AssignmentPayload change;
    change.ResetGroupAll(1, 3, 4);
    std::array<std::byte, 2 + kAssignmentPayloadBytes> encoded{};
    encoded[0] = static_cast<std::byte>(GameMessageKind::Assignment);
    // The header is built by hand: the kind in the low byte, the sender in bits 8 and 9, the whole
    // length from bit 10 up. The sender is still 0 here, so the loop can put in either side.
    const auto header =
        static_cast<uint16_t>(static_cast<uint32_t>(GameMessageKind::Assignment) | (2 + kAssignmentPayloadBytes) << 10);
    for (const uint8_t sender : {0, 1}) {
        const uint16_t stamped = header | static_cast<uint16_t>(sender << 8);
        encoded[0] = static_cast<std::byte>(stamped & 0xFF);
        encoded[1] = static_cast<std::byte>(stamped >> 8);
        std::ranges::copy(change.Bytes(), encoded.begin() + 2);
        // Decode takes both messages, as their bytes are well formed. Only Validate compares the
        // sender with the side in the payload, so a message has to pass both before it may be
        // applied.
        ASSERT_TRUE(receiver->Decode(encoded));
        EXPECT_EQ(receiver->Validate(), sender == 1) << "sender " << int{sender};
    }
}

}  // namespace
}  // namespace match
