// The office lock and the game message that takes it.
#include "franchise/office/office_lock.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

// Checks that the office lock admits one holder at a time, that OfficeLockMessage takes and
// returns it, and that the message has a fixed byte layout. The lock lives outside the fixture
// behind free functions, so it is released before and after each test, and a test may end while
// still holding it. Send and Apply take the lock, and Complete frees it only on success.
class OfficeLock : public testing::Test {
protected:
    void SetUp() override { OfficeLockRelease(); }
    void TearDown() override { OfficeLockRelease(); }
};

TEST_F(OfficeLock, OneActionAtATime)
{
    EXPECT_FALSE(OfficeLockTaken());
    EXPECT_TRUE(OfficeLockTake());
    EXPECT_FALSE(OfficeLockTake()) << "a second action waits";
    EXPECT_TRUE(OfficeLockTaken());
    OfficeLockRelease();
    EXPECT_FALSE(OfficeLockTaken());
    OfficeLockRelease();  // releasing a free lock leaves it free
    EXPECT_TRUE(OfficeLockTake());
}

TEST_F(OfficeLock, TheMessageTakesTheLockAndASuccessGivesItBack)
{
    OfficeLockMessage first;
    OfficeLockMessage second;
    EXPECT_TRUE(first.Send()) << "with no link the message applies at once";
    EXPECT_TRUE(OfficeLockTaken());
    EXPECT_FALSE(second.Apply()) << "the lock is taken";
    first.Complete(false);
    EXPECT_TRUE(OfficeLockTaken()) << "a failed action keeps it";
    // A failure does not use the message up: the same one can be completed again, and once that
    // frees the lock the second message can apply.
    first.Complete(true);
    EXPECT_FALSE(OfficeLockTaken());
    EXPECT_TRUE(second.Apply());
}

TEST_F(OfficeLock, TheMessageIsFiftyTwoBytesUnderItsHeader)
{
    const OfficeLockMessage message;
    // Kind 4, any sender (3), and 48 + 2 in the length bits: 4 | 3 << 8 | 50 << 10.
    EXPECT_EQ(message.Header(), 0xCB04u);
    const std::array<uint8_t, OfficeLockMessage::kEncodedSize> bytes = message.Encode();
    ASSERT_EQ(bytes.size(), 52u);
    // The header is stored low byte first, so 0xCB04 becomes 04 CB 00 00.
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[1], 0xCB);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    for (size_t i = 4; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0) << "payload byte " << i;

    // The other player's copy keeps the sender that the link wrote; bytes of another message are refused.
    std::array<uint8_t, OfficeLockMessage::kEncodedSize> sent = bytes;
    // The low two bits of byte 1 are header bits 8 and 9, the sender. Clearing them and writing 1
    // turns 0xCB into 0xC9 and leaves the length bits alone.
    sent[1] = static_cast<uint8_t>((sent[1] & ~0x03) | 0x01);
    const std::optional<OfficeLockMessage> received = OfficeLockMessage::Decode(sent);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->Header(), 0xC904u);
    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Byte 0 changes the kind from 4 to 5. Byte 2 sets header bit 16, which adds 64 to the length
    // of 50.
    for (const Damage& damage : {Damage{"another kind", 0, 5}, Damage{"another length", 2, 1}}) {
        std::array<uint8_t, OfficeLockMessage::kEncodedSize> wrong = bytes;
        wrong[damage.at] = damage.value;
        EXPECT_FALSE(OfficeLockMessage::Decode(wrong).has_value()) << damage.what;
    }
    EXPECT_FALSE(OfficeLockMessage::Decode(std::span(bytes).first(51)).has_value()) << "cut short";
}

}  // namespace
}  // namespace franchise
