// In a linked match a kind of game message waits for its messages on the way to come back before it sends more:
// one at a time, and two of the data messages.
#include "franchise/data/game_state.h"
#include "match/flow/state/game_messages.h"
#include "pending/online.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

class QuietMessage final : public NetGameMessage {
public:
    void Apply(MessageOrigin) override {}
};

class GameMessageLimits : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(tdb::AllowNoRow(DbExec("update MOIN set MTYP = 3"_q)), DbResult::Ok);  // an online match
        franchise::ResetGameStateCaches();
        ASSERT_TRUE(franchise::IsOnlineMatchMode());
        pending::OnlinePeerLinkSet(true);
        SetNetGameMessageRouter(&router_);
        GameMessagesStart();
    }
    void TearDown() override
    {
        GameMessagesStop();
        pending::OnlinePeerLinkSet(false);
        franchise::ResetGameStateCaches();
        FranchiseTest::TearDown();
    }
    /// The peers' exchange hands this computer's own message back, as it does once the frame has gone out.
    void Echo(const NetGameMessage& message)
    {
        std::array<std::byte, kFrameMessageBytes + 1> block{};
        block[0] = std::byte{1};
        const size_t length = message.Encode(std::span(block).subspan(1)) + 1;
        ASSERT_EQ(NetMessageBlockRun(std::span(block).first(length)), length);
        NetMessageBlockClear();
    }

    NetGameMessageRouter router_;
};

TEST_F(GameMessageLimits, AKindSendsAgainOnlyOnceItsMessagesCameBack)
{
    struct Case {
        GameMessageKind kind;
        size_t payload;
        int32_t inFlight;
    };
    constexpr Case kCases[] = {{GameMessageKind::Data, 12, 2}, {GameMessageKind::Timeout, 4, 1}};
    // Receivers that take any message of their kind, so that an echo comes back whatever it carries.
    std::array<QuietMessage, std::size(kCases)> receivers;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        NetGameMessageBuild(receivers[i], kCases[i].kind, kCases[i].payload);
        router_.Register(receivers[i]);
    }
    for (const Case& c : kCases) {
        QuietMessage message;
        NetGameMessageBuild(message, c.kind, c.payload);
        for (int32_t sent = 0; sent < c.inFlight; ++sent)
            EXPECT_TRUE(message.Send()) << "kind " << static_cast<int>(c.kind) << ", message " << sent + 1;
        EXPECT_FALSE(message.Send()) << "kind " << static_cast<int>(c.kind) << " has all its messages on the way";
        Echo(message);
        EXPECT_TRUE(message.Send()) << "kind " << static_cast<int>(c.kind) << " had one come back";
        NetMessageBlockClear();
    }
}

TEST_F(GameMessageLimits, WithoutTheLinkAMessageIsAppliedAtOnceAndNotQueued)
{
    pending::OnlinePeerLinkSet(false);
    struct Counted final : public NetGameMessage {
        void Apply(MessageOrigin origin) override { applied += origin == MessageOrigin::Local ? 1 : 100; }
        int32_t applied = 0;
    } message;
    NetGameMessageBuild(message, GameMessageKind::Timeout, 4);
    EXPECT_TRUE(message.Send());
    EXPECT_TRUE(message.Send()) << "no message waits on a link that is not there";
    EXPECT_EQ(message.applied, 2);
    std::array<std::byte, kFrameMessageBytes + 1> block{};
    EXPECT_EQ(NetMessageBlockWrite(block), 1u) << "the frame's block stays empty";
    EXPECT_EQ(block[0], std::byte{0});
}

}  // namespace
}  // namespace match
