/*
 * Keeps one process-wide flag that office actions take and release, and packs the message that
 * asks for it into 52 bytes. With no link up, Send applies the message here through Apply;
 * otherwise it queues the encoded bytes, which Decode turns back into a message that can be
 * applied. Complete frees the flag once the action has succeeded. The flag records no owner, so a
 * release frees it whoever took it.
 */
#include "franchise/office/office_lock.h"

#include "pending/online.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr uint32_t kKindMask = 0xFF;
constexpr uint32_t kSenderShift = 8;
constexpr uint32_t kAnySender = 3;  ///< replaced by the link as it sends
constexpr uint32_t kLengthShift = 10;
/// The stated length counts the header's two 16-bit words with the payload's bytes.
constexpr uint32_t kHeaderWords = 2;

constexpr uint32_t kStatedLength = static_cast<uint32_t>(OfficeLockMessage::kPayloadSize) + kHeaderWords;

struct LockState {
    bool taken = false;
};
LockState lock;

}  // namespace

bool OfficeLockTake()
{
    if (lock.taken)
        return false;
    lock.taken = true;
    return true;
}

void OfficeLockRelease()
{
    lock.taken = false;
}

bool OfficeLockTaken()
{
    return lock.taken;
}

// The parts are 4, 3 << 8 and 50 << 10, which gives 0xCB04; Encode writes that as the bytes 04 CB
// 00 00.
OfficeLockMessage::OfficeLockMessage() : header_(kKind | kAnySender << kSenderShift | kStatedLength << kLengthShift) {}

std::array<uint8_t, OfficeLockMessage::kEncodedSize> OfficeLockMessage::Encode() const
{
    std::array<uint8_t, kEncodedSize> bytes{};
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
        bytes[i] = static_cast<uint8_t>(header_ >> (8 * i));
    std::copy(payload_.begin(), payload_.end(), bytes.begin() + sizeof(uint32_t));
    return bytes;
}

std::optional<OfficeLockMessage> OfficeLockMessage::Decode(std::span<const uint8_t> bytes)
{
    // The size has to be settled first, because the header loop and the copy below read without
    // checks of their own.
    if (bytes.size() != kEncodedSize)
        return std::nullopt;
    uint32_t header = 0;
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
        header |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    if ((header & kKindMask) != kKind || header >> kLengthShift != kStatedLength)
        return std::nullopt;
    OfficeLockMessage message;
    message.header_ = header;  // keeps the sender that the link wrote
    std::copy(bytes.begin() + sizeof(uint32_t), bytes.end(), message.payload_.begin());
    return message;
}

bool OfficeLockMessage::Apply()
{
    return OfficeLockTake();
}

void OfficeLockMessage::Complete(bool succeeded)
{
    // After a failure the lock stays taken until something calls OfficeLockRelease.
    if (succeeded)
        OfficeLockRelease();
}

bool OfficeLockMessage::Send()
{
    if (!pending::OnlinePeerLinkUp())
        return Apply();
    const std::array<uint8_t, kEncodedSize> bytes = Encode();
    // True here means only that the message was queued; the lock on this side is left as it was.
    return pending::NetGameMessageQueue(bytes);
}

}  // namespace franchise
