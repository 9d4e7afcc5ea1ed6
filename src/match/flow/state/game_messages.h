// Game messages: every decision of a person during a match that changes the shared simulation (a play call, the
// snap, a timeout, an assignment change, a flipped play, a depth-chart edit, who controls a side, a hurry-up) is a
// small message. Between two computers it is queued into the frame's packet and applied on both when the packets
// are exchanged; otherwise it is applied at once. Each kind has one receiving object, whose apply carries out the
// action. A message from the network is checked before it is applied: its kind, its size, its side and controller
// and its counts, and that its sender plays the side it acts for; a bad one is refused.
#pragma once

#include "tdb/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace match {

enum class GameMessageKind : uint8_t {
    Snap = 0,
    SidePlay = 1,
    PlayCalled = 2,
    PlayCalledLoad = 3,
    PlayerList = 4,
    Assignment = 5,
    Data = 6,
    Timeout = 7,
    SideControl = 8,
    Unused9 = 9,
    Mirror = 10,
    DepthChart = 11,
    Screen = 12,
    DataQuery = 13,
    Hurry = 14,
    Huddle = 15,
};
inline constexpr int32_t kGameMessageKinds = 16;
inline constexpr size_t kGameMessagePayloadMax = 61;
inline constexpr size_t kFrameMessageBytes = 64;
/// The sender id of a message not yet sent.
inline constexpr uint8_t kUnsentSender = 3;

/// Whether a message is applied as it is sent, or as it came back through the network.
enum class MessageOrigin : uint8_t { Local = 0, Network = 1 };

class NetGameMessage {
public:
    virtual ~NetGameMessage() = default;
    /// Whether the message may be sent now.
    virtual bool Prepare() { return true; }
    /// Checks a message from the network before it is applied; false refuses it.
    virtual bool Validate() const { return true; }
    virtual void Apply(MessageOrigin origin) = 0;

    /// Applied at once outside a linked match; else queued into the frame's block. False when it was dropped.
    bool Send();
    void StampSender(uint8_t sender);
    [[nodiscard]] bool IsFromLocal() const;
    void SetPayloadSize(size_t size);
    /// Writes the header and payload; the bytes written, 0 when they do not fit.
    size_t Encode(std::span<std::byte> out) const;
    /// Reads a header and payload; false when the bytes do not hold a whole message of this kind.
    bool Decode(std::span<const std::byte> in);

    [[nodiscard]] GameMessageKind Kind() const { return static_cast<GameMessageKind>(header_ & 0xFF); }
    [[nodiscard]] uint8_t Sender() const { return static_cast<uint8_t>(header_ >> 8 & 0x3); }
    [[nodiscard]] size_t EncodedSize() const { return header_ >> 10 & 0x3F; }
    [[nodiscard]] size_t PayloadSize() const { return EncodedSize() - 2; }
    [[nodiscard]] std::span<std::byte> Payload() { return {payload_.data(), PayloadSize()}; }
    [[nodiscard]] std::span<const std::byte> Payload() const { return {payload_.data(), PayloadSize()}; }

    friend void NetGameMessageBuild(NetGameMessage& message, GameMessageKind kind, size_t payloadSize);

private:
    uint16_t header_ = 0;
    std::array<std::byte, kGameMessagePayloadMax> payload_{};
};

/// Header: the kind, sender 3, the encoded size; the payload zeroed.
void NetGameMessageBuild(NetGameMessage& message, GameMessageKind kind, size_t payloadSize);

class NetGameMessageRouter {
public:
    virtual ~NetGameMessageRouter() = default;
    /// The object registered for the encoded message's kind, with the message decoded into it; null for an
    /// unknown kind or a damaged message.
    virtual NetGameMessage* Decode(std::span<const std::byte> encoded);
    virtual void Register(NetGameMessage& message);
    /// 0 or 1: whether this computer plays side 1.
    virtual uint8_t LocalSenderId() const;
    /// Every kind without its object.
    void ForgetReceivers();

private:
    std::array<NetGameMessage*, kGameMessageKinds> receivers_{};
};

void SetNetGameMessageRouter(NetGameMessageRouter* router);
[[nodiscard]] NetGameMessageRouter* GetNetGameMessageRouter();
void ClearNetGameMessageRouter();

/// The frame's block: the count byte, then the encoded messages.
size_t NetMessageBlockWrite(std::span<std::byte> out);
/// Applies the messages of a block from the network; the bytes read, 0 for a damaged block.
size_t NetMessageBlockRun(std::span<const std::byte> block);
void NetMessageBlockClear();
/// Where a linked match's frame blocks go until online play exists: the block is handed over and forgotten.
using NetMessageSink = void (*)(std::span<const std::byte> block);
void SetNetMessageSink(NetMessageSink sink);

/// The side and value of a kind 1, 2 or 3 payload.
[[nodiscard]] uint32_t SidePlayPayload(int32_t side, int32_t value);
/// A payload of one 32-bit word, low byte first (kinds 1 to 3, 7, 10 and 12).
void MessageWordPayload(std::span<std::byte> payload, uint32_t word);
/// A data query (kind 13): its type, which names one of four data updates (0 to 3), and the four values for it.
inline constexpr size_t kDataQueryBytes = 20;
void DataQueryPayload(std::span<std::byte> payload, int32_t type, const std::array<int32_t, 4>& values);
void SideControlChangeSet(NetGameMessage& message, int32_t side, int32_t type);

/// A depth-chart edit (kind 11): a word with the club (bits 0-9) and the position (bits 10-15), 0x7FFF when empty, a
/// count, then up to six places of four bytes (the depth, a spare byte, the player id; kNoDepthPlayer empties it).
inline constexpr uint16_t kNoDepthPlayer = 0x7FFF;
inline constexpr uint8_t kDepthChartPlaces = 6;
class DepthChartPayload {
public:
    explicit DepthChartPayload(std::span<std::byte> payload) : payload_(payload) {}
    void Clear();
    void SetClub(int32_t club);
    void SetPosition(int32_t position);
    /// False when the payload already holds six places.
    bool Add(uint8_t depth, uint16_t player);

private:
    std::span<std::byte> payload_;
};
/// Writes each place of the edit into the match's depth chart, while a match runs: an existing place takes the player
/// or is removed, a missing one is added.
tdb::DbResult ApplyDepthChartMessage(std::span<const std::byte> payload);

/// A staff member's list of players (kind 4), which the office's screens handle themselves: a word with the staff
/// index (bits 0-4), the side (bits 5-6) and the count (bits 7-11), then up to 23 player ids. The staff index is the
/// roster's overall one, which runs on over both sides (five bits hold both groups of 16); the side beside it is the
/// staff member's own, as in his entity handle, and picks nobody else.
inline constexpr size_t kPlayerListBytes = 48;
inline constexpr int32_t kPlayerListMax = 23;
class PlayerListPayload {
public:
    explicit PlayerListPayload(std::span<std::byte> payload) : payload_(payload) {}
    void Clear();
    void SetStaff(int32_t staff);
    void SetSide(int32_t side);
    /// Appends an id and counts it; false when the list already holds 23.
    bool Append(uint16_t player);

private:
    std::span<std::byte> payload_;
};
/// Each listed player's rating for the staff member, in list order. When the staff member is the one the home side
/// shows, the listed players on the field are marked and the list's screen is asked for.
[[nodiscard]] std::vector<int32_t> ApplyPlayerListMessage(std::span<const std::byte> payload);

/// A change of the sideline strategy table (kind 5), as the strategy screen asks for it: an option set for a player
/// or a position group, one bucket's codes cleared, or every instruction of a player or group cleared. The payload is
/// a word (bits 0-7 and 8-15 two bytes, bits 16-20 a five-bit value, bits 21-23 a three-bit value, bits 24-25 the
/// side it is for, bits 26-28 the change), a 16-bit value and four codes (kNoStrategyCode for none).
enum class AssignmentChange : uint8_t {
    SetGroup = 0,
    SetPlayer = 1,
    ResetPlayerBucket = 2,
    ResetGroupBucket = 3,
    ResetPlayerAll = 4,
    ResetGroupAll = 5,
};
inline constexpr int32_t kNoStrategyCode = 255;
inline constexpr size_t kAssignmentPayloadBytes = 12;
class AssignmentPayload {
public:
    /// An option's first code for the player, and its second (none or a code) for him too.
    void SetPlayer(int32_t side, int32_t duration, int32_t player, int32_t position, int32_t first, int32_t second);
    /// An option's first code for the group, and its second for the paired group.
    void SetGroup(int32_t side, int32_t duration, int32_t group, int32_t pairedGroup, int32_t first, int32_t second);
    /// A bucket's codes: the two options' first codes (d, f) and second codes (e, h).
    void ResetPlayerBucket(int32_t side, int32_t player, int32_t position, const std::array<int32_t, 4>& codes);
    void ResetGroupBucket(int32_t side, int32_t group, int32_t pairedGroup, const std::array<int32_t, 4>& codes);
    void ResetPlayerAll(int32_t side, int32_t player, int32_t position);
    void ResetGroupAll(int32_t side, int32_t group, int32_t pairedGroup);

    [[nodiscard]] std::span<const std::byte> Bytes() const { return bytes_; }

private:
    void Write(AssignmentChange change, int32_t side, uint32_t fields, int32_t value,
               const std::array<int32_t, 4>& codes);
    std::array<std::byte, kAssignmentPayloadBytes> bytes_{};
};
/// The side that this machine's strategy changes are for: the home side's computer flag, 1 when no person plays
/// side 0 here (online, when the user here plays side 1).
[[nodiscard]] int32_t StrategySenderSide();
/// Carries the change out on the strategy table with the calls that the strategy screen makes itself during a drill
/// (the user's clearing mode), then has the strategy display shown afresh when the change is for this machine's side;
/// a payload with another change does nothing.
void ApplyAssignmentMessage(std::span<const std::byte> payload);
/// What shows the strategy display afresh; the screens bind it, and unbound nothing is shown.
void SetStrategyDisplayRefresh(void (*refresh)());
/// Sends the change; applied at once outside a linked match.
bool SendAssignmentMessage(const AssignmentPayload& payload);

/// The receiving object of a kind that the match applies; null for a kind it has no receiver for.
[[nodiscard]] std::unique_ptr<NetGameMessage> MakeGameMessageReceiver(GameMessageKind kind);

/// The receivers of every kind, registered as the online module starts in a linked match.
void GameMessagesStart();
void GameMessagesStop();

/// Sends the kinds that the flow itself sends.
bool SendSnapMessage();
bool SendPlayCallMessage(int32_t side, int32_t play);
bool SendTimeoutMessage(int32_t controller);
bool SendHurryMessage();
/// A data update with a code (below 128) and two values.
bool SendDataMessage(uint8_t code, int32_t value, int32_t second);
/// A side's request to flip its play about the ball.
bool SendMirrorMessage(int32_t side);

}  // namespace match
