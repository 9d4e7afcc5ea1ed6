/*
 * Turns match actions into small messages that either apply at once or, in a linked online match,
 * wait in a frame block and apply when a received block is run. A sender builds a message, fills
 * its payload and calls Send; NetMessageBlockWrite hands out the collected frame.
 * NetMessageBlockRun walks a received block, where the router finds the receiver by kind, decodes
 * and validates, and the receiver then applies the message. Pending counts tie both paths together
 * by limiting what a kind has in flight. GameMessagesStart has to register the receivers before a
 * block can have an effect.
 */
#include "match/flow/state/game_messages.h"
#include "match/people/staff_roster.h"

#include "match/assign/presnap/snap.h"
#include "match/control/side_control.h"
#include "match/engine/players/motivation.h"
#include "match/flow/phases/coin_toss.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/world/presnap/strategies.h"

#include "franchise/data/game_state.h"
#include "match/setup/match_teams.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/match_steps.h"
#include "pending/online.h"
#include "tdb/query.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace match {
namespace {

// The header is one 16-bit word, low byte first: bits 0-7 hold the kind, bits 8-9 the sender and
// bits 10-15 the whole size, these two bytes included. A message of kind 12 with four payload
// bytes has size 6, so its word is 0x180C plus the sender bits.
constexpr size_t kHeaderBytes = 2;
/// The data message's payload: the value, the second value, the code byte.
constexpr size_t kDataPayloadBytes = 12;
constexpr size_t kDataSecondOffset = 4;
constexpr size_t kDataCodeOffset = 8;
constexpr uint8_t kDataOneValueBit = 0x80;
constexpr int32_t kControllerSlots = 19;
// Travels in the same byte as the control types, so it has to stay outside their range and within
// 0-255.
constexpr int32_t kNoControlType = 255;

/// The payload size of each kind; a message of another size is damaged.
constexpr std::array<int32_t, kGameMessageKinds> kPayloadSizes = {1, 4, 4, 4, 48, 12, 12, 4, 2, 0, 4, 28, 4, 20, 1, 1};
/// How many messages of a kind may be on their way at once.
constexpr std::array<int32_t, kGameMessageKinds> kPendingLimits = {1, 1, 1, 1, 1, 1, 2, 1, 1, 0, 1, 1, 1, 1, 1, 1};

// Messages queued for the next block, packed back to back. The count byte that leads a written
// block is not part of bytes, so a block is one byte longer than used.
struct FrameBlock {
    std::array<std::byte, kFrameMessageBytes> bytes{};
    size_t used = 0;
    uint8_t count = 0;
};

struct MessagesModule {
    NetGameMessageRouter* router = nullptr;
    FrameBlock frame;
    NetMessageSink sink = nullptr;
    // Own messages sent but not yet returned, per kind: Send raises a count and NetMessageBlockRun
    // lowers it when the message comes back with the local sender.
    std::array<int32_t, kGameMessageKinds> pending{};
    // Owns the objects that the router knows by bare pointer.
    std::vector<std::unique_ptr<NetGameMessage>> receivers;
    NetGameMessageRouter ownRouter;  ///< the router an online match installs when none is installed before it
};
MessagesModule messages;
// May be null; a strategy change then applies without a refresh of the display.
void (*strategyDisplayRefresh)() = nullptr;

/// Messages travel only in an online match whose link to the other computer is known; otherwise they apply at once.
bool Linked()
{
    return franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp() && messages.router != nullptr;
}

int32_t SideOfWord(uint32_t word)
{
    // Two bits, signed: 0 and 1 are the sides, anything else none.
    const auto bits = static_cast<int32_t>(word & 0x3);
    // Sign extension by hand: 2 becomes -2 and 3 becomes -1, so a caller that tests for 0 or 1
    // rejects both.
    return bits >= 2 ? bits - 4 : bits;
}

uint32_t ReadWord(std::span<const std::byte> payload)
{
    uint32_t word = 0;
    // The low byte comes first whatever the machine's byte order, and a payload shorter than four
    // bytes leaves the upper bytes zero. The bytes B1 04 00 00 give 0x4B1.
    for (size_t i = 0; i < std::min<size_t>(payload.size(), 4); ++i)
        word |= static_cast<uint32_t>(payload[i]) << (8 * i);
    return word;
}

void WriteWord(std::span<std::byte> payload, uint32_t word)
{
    for (size_t i = 0; i < std::min<size_t>(payload.size(), 4); ++i)
        payload[i] = static_cast<std::byte>(word >> (8 * i) & 0xFF);
}

/// A network message may act only for the side its sender plays.
bool FromSide(const NetGameMessage& message, int32_t side)
{
    // The side is tested first because the sender is itself a two-bit number, and a side byte of 2
    // or 3 from a payload could otherwise match it.
    return side == 0 || side == 1 ? message.Sender() == side : false;
}

class SnapMessage final : public NetGameMessage {
public:
    /// Only the offense snaps.
    bool Validate() const override { return FromSide(*this, ScrimOffenseSide()); }
    void Apply(MessageOrigin) override
    {
        // A snap that arrives after the phase has moved on is dropped; the message may have spent
        // time in a block while the play state changed.
        if (CurrentPlayPhase() != PlayPhase::PrePlay)
            return;
        if (franchise::IsOnlineMatchMode() && ScrimOffenseSideFlag())
            pending::DefensePlayCallOverlayClose();
        SnapStart();
    }
};

class SidePlayMessage final : public NetGameMessage {
public:
    bool Validate() const override
    {
        const int32_t side = SideOfWord(ReadWord(Payload()));
        return FromSide(*this, side);
    }
    void Apply(MessageOrigin) override
    {
        const uint32_t word = ReadWord(Payload());
        const int32_t side = SideOfWord(word);
        // The shift is unsigned, so the value comes out as 0 to 0x3FFFFFFF and is not negative.
        const auto value = static_cast<int32_t>(word >> 2);
        if (side != 0 && side != 1)
            return;
        switch (Kind()) {
        case GameMessageKind::PlayCalled:
            MarkPlayCalled(side, value);
            break;
        case GameMessageKind::PlayCalledLoad:
            // A load that arrives outside the pre-play phase is skipped, while a plain PlayCalled
            // is marked in whatever phase it arrives.
            if (CurrentPlayPhase() == PlayPhase::PrePlay)
                MarkPlayCalledAndLoad(side, value);
            break;
        default:
            // The side's choice of a play on its call screen.
            SelectPlayById(side, value);
            break;
        }
        // Comes after the switch, so the mark or selection has been made by the time the play-call
        // phase hears of the offense's call.
        if (side == ScrimOffenseSide())
            PlayCallOffenseCallArrived();
    }
};

class TimeoutMessage final : public NetGameMessage {
public:
    bool Validate() const override
    {
        const auto controller = static_cast<int32_t>(ReadWord(Payload()));
        // The range test comes before the lookup, so MatchControllerSide is asked only about slots
        // 0 to 18. The word is read as signed, so 0xFFFFFFFF becomes -1 and fails here.
        if (controller < 0 || controller >= kControllerSlots)
            return false;
        return FromSide(*this, pending::MatchControllerSide(controller));
    }
    void Apply(MessageOrigin) override
    {
        const auto controller = static_cast<int32_t>(ReadWord(Payload()));
        if (controller < 0 || controller >= kControllerSlots)
            return;
        const int32_t side = pending::MatchControllerSide(controller);
        // Asked at the moment of applying, because the side's right to a timeout can change while
        // the message is on its way.
        if (CanCallTimeout(side))
            TimeoutRequestFor(controller);
    }
};

class SideControlMessage final : public NetGameMessage {
public:
    bool Validate() const override
    {
        const auto side = static_cast<int32_t>(Payload()[0]);
        const auto type = static_cast<int32_t>(Payload()[1]);
        // The type is a raw byte, so only a number below the type count or the no-control mark may
        // go on to the enum cast in Apply.
        return FromSide(*this, side) && (type < kSideControlTypeCount || type == kNoControlType);
    }
    void Apply(MessageOrigin) override
    {
        const auto side = static_cast<int32_t>(Payload()[0]);
        const auto type = static_cast<int32_t>(Payload()[1]);
        if ((side == 0 || side == 1) && (type < kSideControlTypeCount || type == kNoControlType))
            SetSideControlType(side, static_cast<SideControlType>(type));
    }
};

class MirrorMessage final : public NetGameMessage {
public:
    /// A side flips only its own play.
    bool Validate() const override { return FromSide(*this, SideOfWord(ReadWord(Payload()))); }
    void Apply(MessageOrigin) override
    {
        const int32_t side = SideOfWord(ReadWord(Payload()));
        if (side == 0 || side == 1)
            ToggleMirrorRequest(side);
    }
};

class HurryMessage final : public NetGameMessage {
public:
    /// Only the offense goes without a huddle.
    bool Validate() const override { return FromSide(*this, ScrimOffenseSide()); }
    void Apply(MessageOrigin) override { PostPlayUserHurry(); }
};

class HuddleMessage final : public NetGameMessage {
public:
    bool Validate() const override { return FromSide(*this, static_cast<int32_t>(Payload()[0])); }
    void Apply(MessageOrigin) override
    {
        const auto side = static_cast<int32_t>(Payload()[0]);
        if (side != 0 && side != 1)
            return;
        // Cleared before the penalty test, so the hurry-up ends even when a called penalty keeps
        // an online match out of the play-call phase.
        ScrimSetHurryUp(side, 0);
        if (franchise::IsOnlineMatchMode() && PenaltyIsCalled(1))
            return;
        SetPlayPhase(0, PlayPhase::PlayCall);
        for (int32_t s = 0; s < 2; ++s)
            if (SideHasController(s) && CurrentSideControlType(s) != SideControlType::PlayCall) {
                // A side without a controller, or one already on PlayCall, is left alone. The
                // others are set to Field first, so the change to PlayCall starts from the same
                // type whatever they had before.
                SetSideControlType(s, SideControlType::Field);
                SetSideControlType(s, SideControlType::PlayCall);
            }
    }
};

/// A value for the screen flow (kind 12).
class ScreenMessage final : public NetGameMessage {
public:
    void Apply(MessageOrigin) override { pending::ScreenFlowMessage(static_cast<int32_t>(ReadWord(Payload()))); }
};

/// A data query (kind 13): a type, which names one of four data updates, and four values for it.
constexpr int32_t kDataQueryTypes = 4;
class DataQueryMessage final : public NetGameMessage {
public:
    bool Validate() const override
    {
        const auto type = static_cast<int32_t>(ReadWord(Payload()));
        return type >= 0 && type < kDataQueryTypes;
    }
    void Apply(MessageOrigin) override
    {
        const auto type = static_cast<int32_t>(ReadWord(Payload()));
        if (type < 0 || type >= kDataQueryTypes)
            return;
        std::array<int32_t, 4> values{};
        // Word 0 is the type, so value i lies at byte 4 * (i + 1): the four sit at bytes 4, 8, 12
        // and 16 of the 20-byte payload.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<int32_t>(ReadWord(Payload().subspan(sizeof(uint32_t) * (i + 1))));
        pending::DataQueryUpdate(type, values);
    }
};

/// A data update: a value, a second value and a code byte whose bit 7 marks the one-value form. The codes of the coin
/// toss's option messages carry the side as the value and the choice as the second.
class DataMessage final : public NetGameMessage {
public:
    /// A side's toss choices come from that side, and the call from the side that calls.
    bool Validate() const override
    {
        const auto code = static_cast<uint8_t>(Payload()[kDataCodeOffset]);
        const auto value = static_cast<int32_t>(ReadWord(Payload()));
        switch (static_cast<TossMessage>(code)) {
        case TossMessage::Call:
            // Side 1 makes the toss call, so a call sent by side 0 is refused.
            return FromSide(*this, 1);
        case TossMessage::FirstChoice:
        case TossMessage::SecondChoice:
            return (value == 0 || value == 1) && FromSide(*this, value);
        default:
            return true;
        }
    }
    void Apply(MessageOrigin) override
    {
        const auto value = static_cast<int32_t>(ReadWord(Payload()));
        const auto second = static_cast<int32_t>(ReadWord(Payload().subspan(kDataSecondOffset)));
        const auto code = static_cast<uint8_t>(Payload()[kDataCodeOffset]);
        // Tested before the toss range, so a code with bit 7 set does not reach the coin toss, and
        // its second value is dropped.
        if ((code & kDataOneValueBit) != 0) {
            pending::DataValueSet(value);
            return;
        }
        // Relies on the toss codes from Call to Decided being consecutive; a data code numbered
        // between them would go to the coin toss as well.
        if (code >= static_cast<uint8_t>(TossMessage::Call) && code <= static_cast<uint8_t>(TossMessage::Decided))
            CoinTossApplyMessage(code, value, second);
        else
            pending::DataValueUpdate(code, value, second);
    }
};

// The depth-chart payload starts with a 16-bit word, the club in bits 0-9 and the position in bits
// 10-15, so club 5 with position 3 is 0x0C05. The count is at byte 2. From byte 4 on come places
// of four bytes: the depth, one byte that is not used, and the player as 16 bits.
constexpr size_t kDepthCountOffset = 2;
constexpr size_t kDepthPlacesOffset = 4;
constexpr size_t kDepthPlaceBytes = 4;
constexpr uint32_t kDepthClubMask = 0x3FF;
constexpr uint32_t kDepthPositionShift = 10;

// Precondition: the span holds at least two bytes. The same goes for WriteHalf.
uint16_t ReadHalf(std::span<const std::byte> bytes)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8);
}

void WriteHalf(std::span<std::byte> bytes, uint16_t value)
{
    bytes[0] = static_cast<std::byte>(value & 0xFF);
    bytes[1] = static_cast<std::byte>(value >> 8);
}

/// A depth-chart edit from the network names a club of the sender's side and no more places than it holds.
class DepthChartMessage final : public NetGameMessage {
public:
    bool Validate() const override
    {
        const uint16_t word = ReadHalf(Payload());
        const auto count = static_cast<uint8_t>(Payload()[kDepthCountOffset]);
        const int32_t side = Sender();
        // The club must be the database id of the team that the sender's side plays, which keeps
        // one side from editing the other's chart. The count is bounded before any place is read.
        return count <= kDepthChartPlaces && word != kNoDepthPlayer && (side == 0 || side == 1) &&
               static_cast<int32_t>(word & kDepthClubMask) == TeamDbTeamId(SideToTeamIndex(side));
    }
    void Apply(MessageOrigin) override
    {
        // A failed write leaves the match's depth chart as it was; the side's next edit sends the whole place again.
        (void)ApplyDepthChartMessage(Payload());
    }
};

/// The strategy change's word: two bytes, a five-bit and a three-bit value, the side and the change.
constexpr uint32_t kAssignFiveShift = 16;
constexpr uint32_t kAssignThreeShift = 21;
constexpr uint32_t kAssignSideShift = 24;
constexpr uint32_t kAssignChangeShift = 26;
constexpr size_t kAssignValueOffset = 4;
constexpr size_t kAssignCodesOffset = 6;
constexpr int32_t kUserClearMode = 0;

// One decoded strategy change, whose fields mean different things by change. For SetGroup, first
// and second are the two groups and three is the duration; for SetPlayer, first is the duration
// and value the player.
struct AssignmentFields {
    AssignmentChange change;
    int32_t side;
    int32_t first;  ///< the word's low byte
    int32_t second;
    int32_t five;
    int32_t three;
    int32_t value;
    std::array<int32_t, 4> codes;
};

// Undoes AssignmentPayload::Write. The word holds first in bits 0-7, second in 8-15, five in
// 16-20, three in 21-23, the side in 24-25 and the change in 26-28; a 16-bit value follows at byte
// 4 and the four codes at bytes 6 to 9. The caller must have checked the payload's size.
AssignmentFields ReadAssignment(std::span<const std::byte> payload)
{
    const uint32_t word = ReadWord(payload);
    AssignmentFields f{};
    f.change = static_cast<AssignmentChange>(word >> kAssignChangeShift & 0x7u);
    // SideOfWord masks its two bits itself, so the change bits above them may stay in the shifted
    // word.
    f.side = SideOfWord(word >> kAssignSideShift);
    f.first = static_cast<int32_t>(word & 0xFFu);
    f.second = static_cast<int32_t>(word >> 8 & 0xFFu);
    f.five = static_cast<int32_t>(word >> kAssignFiveShift & 0x1Fu);
    f.three = static_cast<int32_t>(word >> kAssignThreeShift & 0x7u);
    f.value = ReadHalf(payload.subspan(kAssignValueOffset));
    for (size_t i = 0; i < f.codes.size(); ++i)
        f.codes[i] = static_cast<int32_t>(payload[kAssignCodesOffset + i]);
    return f;
}

/// A strategy change from the network names a known change and acts for its sender's side.
class AssignmentMessage final : public NetGameMessage {
public:
    bool Validate() const override
    {
        const AssignmentFields f = ReadAssignment(Payload());
        // Three bits can hold 0 to 7, so numbers without a change are possible. The bound relies
        // on ResetGroupAll having the highest number of the enum.
        return static_cast<uint8_t>(f.change) <= static_cast<uint8_t>(AssignmentChange::ResetGroupAll) &&
               FromSide(*this, f.side);
    }
    void Apply(MessageOrigin) override { ApplyAssignmentMessage(Payload()); }
};

// The message lives on this function's stack. That is enough, because Send either applies it on
// the spot or copies its bytes into the frame block, and the queue keeps no pointer to it. The
// Message type decides which Apply a local send runs.
template <typename Message>
bool SendBuilt(GameMessageKind kind, size_t size, const std::function<void(std::span<std::byte>)>& fill)
{
    Message message;
    NetGameMessageBuild(message, kind, size);
    fill(message.Payload());
    return message.Send();
}

}  // namespace

// Has to come before the payload is filled, since it also zeroes the payload. The size is clamped
// to kGameMessagePayloadMax, and the sender bits stay kUnsentSender until Send stamps them.
void NetGameMessageBuild(NetGameMessage& message, GameMessageKind kind, size_t payloadSize)
{
    const size_t size = std::min(payloadSize, kGameMessagePayloadMax);
    message.header_ =
        static_cast<uint16_t>(static_cast<uint32_t>(kind) | kUnsentSender << 8 | (size + kHeaderBytes) << 10);
    message.payload_.fill(std::byte{0});
}

// True means applied or queued. False means neither: the kind is at its limit, Prepare declined or
// the frame is full, and the queue and the pending count are then left as they were.
bool NetGameMessage::Send()
{
    if (!Linked()) {
        // Validate is not called on this path, so Apply itself has to turn away a bad side or
        // controller number.
        Apply(MessageOrigin::Local);
        return true;
    }
    // A kind waits for its messages in flight to come back before it sends another: one at a time, two of the data
    // messages.
    if (messages.pending[static_cast<size_t>(Kind())] >= kPendingLimits[static_cast<size_t>(Kind())] || !Prepare())
        return false;
    // Stamped before Encode, because the header is copied as it stands and the receiving end
    // judges the message by its sender bits.
    StampSender(messages.router->LocalSenderId());
    FrameBlock& frame = messages.frame;
    const size_t written = Encode(std::span(frame.bytes).subspan(frame.used));
    // Zero means that the message does not fit in the rest of the frame. The counts below must not
    // move then, or the kind would wait for the return of a message that was not queued.
    if (written == 0)
        return false;
    frame.used += written;
    ++frame.count;
    ++messages.pending[static_cast<size_t>(Kind())];
    return true;
}

void NetGameMessage::StampSender(uint8_t sender)
{
    // Bits 8 and 9 are cleared first, since kUnsentSender or an earlier stamp would otherwise mix
    // with the new sender.
    header_ = static_cast<uint16_t>((header_ & ~(0x3u << 8)) | (sender & 0x3u) << 8);
}

bool NetGameMessage::IsFromLocal() const
{
    // Without a router there is no local id to compare with, and the answer is false.
    return messages.router != nullptr && Sender() == messages.router->LocalSenderId();
}

// Replaces the size bits and keeps the kind and the sender. The payload bytes are not touched, so
// growing a message exposes whatever the buffer held there.
void NetGameMessage::SetPayloadSize(size_t size)
{
    size = std::min(size, kGameMessagePayloadMax);
    header_ = static_cast<uint16_t>((header_ & 0x3FF) | (size + kHeaderBytes) << 10);
}

size_t NetGameMessage::Encode(std::span<std::byte> out) const
{
    const size_t size = EncodedSize();
    // The message is written whole or not at all, so a frame does not end in part of one.
    if (size < kHeaderBytes || out.size() < size)
        return 0;
    out[0] = static_cast<std::byte>(header_ & 0xFF);
    out[1] = static_cast<std::byte>(header_ >> 8);
    std::memcpy(out.data() + kHeaderBytes, payload_.data(), size - kHeaderBytes);
    return size;
}

// The tests come before the first assignment, so a refused message leaves the object as it was.
// The size must agree with the table: a header of 0x180C gives kind 12 and size 6, hence four
// payload bytes, which is the table's entry for kind 12.
bool NetGameMessage::Decode(std::span<const std::byte> in)
{
    if (in.size() < kHeaderBytes)
        return false;
    const auto header = static_cast<uint16_t>(static_cast<uint16_t>(in[0]) | static_cast<uint16_t>(in[1]) << 8);
    const size_t size = header >> 10 & 0x3F;
    const uint32_t kind = header & 0xFF;
    // The order matters: the kind is bounded before it indexes the table, and the size is known to
    // cover the header before the header is subtracted from it.
    if (kind >= static_cast<uint32_t>(kGameMessageKinds) || size < kHeaderBytes || size > in.size() ||
        static_cast<int32_t>(size - kHeaderBytes) != kPayloadSizes[kind])
        return false;
    header_ = header;
    payload_.fill(std::byte{0});
    std::memcpy(payload_.data(), in.data() + kHeaderBytes, size - kHeaderBytes);
    return true;
}

// Returns the registered receiver itself, filled with this message, and not a new object, so the
// next message of that kind overwrites it. Null stands for a kind without a receiver, a damaged
// message or one that Validate refuses.
NetGameMessage* NetGameMessageRouter::Decode(std::span<const std::byte> encoded)
{
    if (encoded.empty())
        return nullptr;
    // The low byte of the header comes first, so the kind can be read before the rest is decoded.
    const auto kind = static_cast<size_t>(encoded[0]);
    if (kind >= receivers_.size() || receivers_[kind] == nullptr)
        return nullptr;
    NetGameMessage* message = receivers_[kind];
    if (!message->Decode(encoded) || !message->Validate())
        return nullptr;
    return message;
}

// The message must already carry its kind, since that selects the slot. A second object for a kind
// replaces the first, a kind beyond the table is ignored, and the caller keeps ownership and must
// keep the object alive.
void NetGameMessageRouter::Register(NetGameMessage& message)
{
    const auto kind = static_cast<size_t>(message.Kind());
    if (kind < receivers_.size())
        receivers_[kind] = &message;
}

uint8_t NetGameMessageRouter::LocalSenderId() const
{
    // Side 1 is the answer whenever side 0 is not local, so also when neither side is.
    return SideIsLocal(0) ? 0 : 1;
}

void SetNetGameMessageRouter(NetGameMessageRouter* router)
{
    messages.router = router;
}

NetGameMessageRouter* GetNetGameMessageRouter()
{
    return messages.router;
}

void NetGameMessageRouter::ForgetReceivers()
{
    receivers_.fill(nullptr);
}

void ClearNetGameMessageRouter()
{
    // The router forgets its objects before they go, so that none is reached once the module has stopped.
    if (messages.router != nullptr)
        messages.router->ForgetReceivers();
    messages.router = nullptr;
    messages.receivers.clear();
}

// Writes the count byte and the queued messages, then shows the same bytes to the sink. The frame
// is not emptied, so without NetMessageBlockClear the next write repeats its messages. An empty
// frame still gives one byte, a count of 0; a buffer that is too short gets nothing.
size_t NetMessageBlockWrite(std::span<std::byte> out)
{
    const FrameBlock& frame = messages.frame;
    if (out.size() < frame.used + 1)
        return 0;
    out[0] = static_cast<std::byte>(frame.count);
    std::memcpy(out.data() + 1, frame.bytes.data(), frame.used);
    const size_t written = frame.used + 1;
    if (messages.sink != nullptr)
        messages.sink(out.first(written));
    return written;
}

// Steps through the block by the size in each header and returns the bytes used. A snap of 3 bytes
// and a data message of 14 move the position from 1 to 4 and then to 18. A bad size ends the walk
// with 0, but the messages before it have been applied by then.
size_t NetMessageBlockRun(std::span<const std::byte> block)
{
    if (block.empty())
        return 0;
    const auto count = static_cast<size_t>(block[0]);
    size_t at = 1;
    for (size_t i = 0; i < count; ++i) {
        if (at + kHeaderBytes > block.size())
            return 0;
        const auto header =
            static_cast<uint16_t>(static_cast<uint16_t>(block[at]) | static_cast<uint16_t>(block[at + 1]) << 8);
        const size_t size = header >> 10 & 0x3F;
        // A size of zero would keep the walk in place, so anything below the header is refused.
        // The last bound is the frame's capacity plus the leading count byte.
        if (size < kHeaderBytes || at + size > block.size() || at + size > kFrameMessageBytes + 1)
            return 0;
        const std::span<const std::byte> encoded = block.subspan(at, size);
        if (messages.router != nullptr) {
            // A message that the router does not know or refuses is passed over by its size, and
            // the walk goes on with the next.
            if (NetGameMessage* message = messages.router->Decode(encoded)) {
                // The slot is freed before Apply, so an Apply that sends the same kind again finds
                // it open. A message from the other machine took no slot here and leaves the count
                // alone.
                if (message->IsFromLocal())
                    --messages.pending[static_cast<size_t>(message->Kind())];
                message->Apply(MessageOrigin::Network);
            }
        }
        at += size;
    }
    return at;
}

void NetMessageBlockClear()
{
    // The pending counts are kept, because they stand for messages already on their way.
    messages.frame = FrameBlock{};
}

void SetNetMessageSink(NetMessageSink sink)
{
    messages.sink = sink;
}

void DepthChartPayload::Clear()
{
    std::fill(payload_.begin(), payload_.end(), std::byte{0});
    // With kNoDepthPlayer as its first word the payload counts as no edit. SetClub replaces the
    // low ten bits and SetPosition the high six, so both are needed to give the word a real
    // meaning.
    WriteHalf(payload_, kNoDepthPlayer);
}

void DepthChartPayload::SetClub(int32_t club)
{
    const uint16_t word = ReadHalf(payload_);
    WriteHalf(payload_,
              static_cast<uint16_t>((word & ~kDepthClubMask) | (static_cast<uint32_t>(club) & kDepthClubMask)));
}

void DepthChartPayload::SetPosition(int32_t position)
{
    const uint16_t word = ReadHalf(payload_);
    // Six bits are kept, so a position above 63 loses its upper bits.
    WriteHalf(payload_, static_cast<uint16_t>((word & kDepthClubMask) |
                                              (static_cast<uint32_t>(position) << kDepthPositionShift & 0xFC00u)));
}

// Fills the places from the front and raises the count last. With two places held, the third goes
// to byte 4 + 2 * 4 = 12. A full payload returns false and stays as it was.
bool DepthChartPayload::Add(uint8_t depth, uint16_t player)
{
    const auto count = static_cast<uint8_t>(payload_[kDepthCountOffset]);
    if (count >= kDepthChartPlaces)
        return false;
    const std::span<std::byte> place = payload_.subspan(kDepthPlacesOffset + count * kDepthPlaceBytes);
    place[0] = static_cast<std::byte>(depth);
    WriteHalf(place.subspan(2), player);
    payload_[kDepthCountOffset] = static_cast<std::byte>(count + 1);
    return true;
}

// Writes the edit to the DCGA table, one place after the other. Each place is looked up first to
// choose between update, delete and insert, and the first database error ends the run and is
// returned. With no game running, or with a payload too short for its head, nothing is done and
// the result is Ok.
tdb::DbResult ApplyDepthChartMessage(std::span<const std::byte> payload)
{
    using namespace tdb::literals;
    if (!franchise::IsInGameRunning() || payload.size() < kDepthPlacesOffset)
        return tdb::DbResult::Ok;
    const uint16_t word = ReadHalf(payload);
    if (word == kNoDepthPlayer)
        return tdb::DbResult::Ok;
    const auto club = static_cast<int32_t>(word & kDepthClubMask);
    const auto position = static_cast<int32_t>(word >> kDepthPositionShift);
    const size_t room = (payload.size() - kDepthPlacesOffset) / kDepthPlaceBytes;
    // The count byte is only a claim of the message, so it is held to the places that the payload
    // has room for: 28 bytes give (28 - 4) / 4 = 6.
    const size_t count =
        std::min({static_cast<size_t>(payload[kDepthCountOffset]), static_cast<size_t>(kDepthChartPlaces), room});
    for (size_t n = 0; n < count; ++n) {
        const std::span<const std::byte> place = payload.subspan(kDepthPlacesOffset + n * kDepthPlaceBytes);
        const auto depth = static_cast<int32_t>(place[0]);
        const uint16_t player = ReadHalf(place.subspan(2));
        int32_t held = 0;
        // The id that is read into held plays no further part; the result code tells whether the
        // place has a row.
        const tdb::DbResult found = tdb::DbExec(
            "select PGID into ? from DCGA where TGID = ? and PPOS = ? and ddep = ?"_q, &held, club, position, depth);
        tdb::DbResult written = tdb::DbResult::Ok;
        if (found == tdb::DbResult::Ok) {
            // The place has a row: kNoDepthPlayer empties the place by deleting it, and another id
            // takes over the row.
            written =
                player == kNoDepthPlayer
                    ? tdb::DbExec("delete from DCGA where TGID = ? and PPOS = ? and ddep = ?"_q, club, position, depth)
                    : tdb::DbExec("update DCGA set PGID = ? where TGID = ? and PPOS = ? and ddep = ?"_q,
                                  static_cast<int32_t>(player), club, position, depth);
        } else if (!tdb::IsNoRow(found)) {
            // Only a missing row may lead on to the insert; another error ends the run before this
            // place is written.
            return found;
        } else if (player != kNoDepthPlayer) {
            // A place with no row and no player is already as it should be, so it falls through
            // with Ok.
            written = tdb::DbExec("insert into DCGA set TGID = ?, PPOS = ?, ddep = ?, PGID = ?"_q, club, position,
                                  depth, static_cast<int32_t>(player));
        }
        if (written != tdb::DbResult::Ok)
            return written;
    }
    return tdb::DbResult::Ok;
}

// The setters below go through here. The fields argument holds bits 0-23 of the word, already
// packed; the side and the change are added above them. The value is cut to 16 bits and each code
// to a byte, so a code of 300 would arrive as 44.
void AssignmentPayload::Write(AssignmentChange change, int32_t side, uint32_t fields, int32_t value,
                              const std::array<int32_t, 4>& codes)
{
    bytes_.fill(std::byte{0});
    const uint32_t word = fields | (static_cast<uint32_t>(side) & 0x3u) << kAssignSideShift |
                          static_cast<uint32_t>(change) << kAssignChangeShift;
    WriteWord(bytes_, word);
    WriteHalf(std::span(bytes_).subspan(kAssignValueOffset), static_cast<uint16_t>(value));
    for (size_t i = 0; i < codes.size(); ++i)
        bytes_[kAssignCodesOffset + i] = static_cast<std::byte>(codes[i] & 0xFF);
}

namespace {

// The masks keep a negative or large number out of the neighbouring fields: -1 packs as 255.
uint32_t PackBytes(int32_t first, int32_t second)
{
    return (static_cast<uint32_t>(first) & 0xFFu) | (static_cast<uint32_t>(second) & 0xFFu) << 8;
}

uint32_t PackFive(int32_t value)
{
    return (static_cast<uint32_t>(value) & 0x1Fu) << kAssignFiveShift;
}

uint32_t PackThree(int32_t value)
{
    return (static_cast<uint32_t>(value) & 0x7u) << kAssignThreeShift;
}

constexpr std::array<int32_t, 4> kNoCodes = {kNoStrategyCode, kNoStrategyCode, kNoStrategyCode, kNoStrategyCode};

}  // namespace

// The duration takes the low byte here and the player travels in the 16-bit value. When second is
// kNoStrategyCode, ApplyAssignmentMessage adds the first code alone.
void AssignmentPayload::SetPlayer(int32_t side, int32_t duration, int32_t player, int32_t position, int32_t first,
                                  int32_t second)
{
    Write(AssignmentChange::SetPlayer, side, PackBytes(duration, 0) | PackFive(position), player,
          {first, second, kNoStrategyCode, kNoStrategyCode});
}

// The two groups fill the low bytes, so the duration goes into the three-bit field and a number
// above 7 loses its upper bits. Group 2, paired group 3 and duration 1 pack to 0x0302 plus 1 <<
// 21, which is 0x200302, and ReadAssignment takes the 2, the 3 and the 1 out again.
void AssignmentPayload::SetGroup(int32_t side, int32_t duration, int32_t group, int32_t pairedGroup, int32_t first,
                                 int32_t second)
{
    Write(AssignmentChange::SetGroup, side, PackBytes(group, pairedGroup) | PackThree(duration), 0,
          {first, second, kNoStrategyCode, kNoStrategyCode});
}

// The order of the codes matters to the receiver: 0 and 2 are cleared without a test, 1 and 3 only
// when they are not kNoStrategyCode.
void AssignmentPayload::ResetPlayerBucket(int32_t side, int32_t player, int32_t position,
                                          const std::array<int32_t, 4>& codes)
{
    Write(AssignmentChange::ResetPlayerBucket, side, PackFive(position), player, codes);
}

void AssignmentPayload::ResetGroupBucket(int32_t side, int32_t group, int32_t pairedGroup,
                                         const std::array<int32_t, 4>& codes)
{
    Write(AssignmentChange::ResetGroupBucket, side, PackBytes(group, pairedGroup), 0, codes);
}

void AssignmentPayload::ResetPlayerAll(int32_t side, int32_t player, int32_t position)
{
    Write(AssignmentChange::ResetPlayerAll, side, PackFive(position), player, kNoCodes);
}

void AssignmentPayload::ResetGroupAll(int32_t side, int32_t group, int32_t pairedGroup)
{
    Write(AssignmentChange::ResetGroupAll, side, PackBytes(group, pairedGroup), 0, kNoCodes);
}

int32_t StrategySenderSide()
{
    return PctlHomeSideIsCpu() ? 1 : 0;
}

void SetStrategyDisplayRefresh(void (*refresh)())
{
    strategyDisplayRefresh = refresh;
}

// Serves local and network changes alike. A payload that is too short changes nothing, and an
// unknown change returns before the display is refreshed.
void ApplyAssignmentMessage(std::span<const std::byte> payload)
{
    if (payload.size() < kAssignmentPayloadBytes)
        return;
    const AssignmentFields f = ReadAssignment(payload);
    // The codes have been through a byte, so kNoStrategyCode has to lie within 0-255 for this test
    // to find it.
    const auto given = [](int32_t code) { return code != kNoStrategyCode; };
    const std::array<int32_t, 4>& c = f.codes;
    switch (f.change) {
    case AssignmentChange::SetGroup:
        (void)StrategyAddGroup(f.side, f.three, f.first, c[0]);  // the table refuses what it holds already
        if (given(c[1]))
            (void)StrategyAddGroup(f.side, f.three, f.second, c[1]);  // a group already held is refused, as is right
        break;
    case AssignmentChange::SetPlayer:
        (void)StrategyAddPlayer(f.side, f.first, f.value, c[0]);  // the table refuses what it holds already
        if (given(c[1]))
            (void)StrategyAddPlayer(f.side, f.first, f.value, c[1]);  // a player already held is refused, as is right
        break;
    case AssignmentChange::ResetPlayerBucket:
        // All four codes, as a drill's own clearing does: option 1's second code is the player's too, and keeping it
        // would leave an instruction set in the bucket that the user has just cleared.
        for (const int32_t code : {c[0], c[2]})
            StrategyResetPlayerCode(f.side, kUserClearMode, f.value, code);
        for (const int32_t code : {c[1], c[3]})
            if (given(code))
                StrategyResetPlayerCode(f.side, kUserClearMode, f.value, code);
        break;
    case AssignmentChange::ResetGroupBucket:
        // Codes 0 and 2 are cleared on the first group, codes 1 and 3 on the paired one. A caller
        // that fills the array in another order would clear the wrong group's instructions.
        for (const int32_t code : {c[0], c[2]})
            StrategyResetGroupCode(f.side, kUserClearMode, f.first, code);
        for (const int32_t code : {c[1], c[3]})
            if (given(code))
                StrategyResetGroupCode(f.side, kUserClearMode, f.second, code);
        break;
    case AssignmentChange::ResetPlayerAll:
        StrategyResetPlayer(f.side, kUserClearMode, f.value);
        break;
    case AssignmentChange::ResetGroupAll:
        StrategyResetGroup(f.side, kUserClearMode, f.first);
        // The paired group uses the same mark as a code does to say that there is none.
        if (given(f.second))
            StrategyResetGroup(f.side, kUserClearMode, f.second);
        break;
    default:
        return;
    }
    // The strategy display shows the table afresh when the change was this machine's own side's.
    if (f.side == StrategySenderSide() && strategyDisplayRefresh != nullptr)
        strategyDisplayRefresh();
}

bool SendAssignmentMessage(const AssignmentPayload& payload)
{
    return SendBuilt<AssignmentMessage>(GameMessageKind::Assignment, kAssignmentPayloadBytes,
                                        [&](std::span<std::byte> p) { std::ranges::copy(payload.Bytes(), p.begin()); });
}

void MessageWordPayload(std::span<std::byte> payload, uint32_t word)
{
    WriteWord(payload, word);
}

// A span shorter than kDataQueryBytes is left untouched, so the query is written whole or not at
// all.
void DataQueryPayload(std::span<std::byte> payload, int32_t type, const std::array<int32_t, 4>& values)
{
    if (payload.size() < kDataQueryBytes)
        return;
    WriteWord(payload, static_cast<uint32_t>(type));
    for (size_t i = 0; i < values.size(); ++i)
        WriteWord(payload.subspan(sizeof(uint32_t) * (i + 1)), static_cast<uint32_t>(values[i]));
}

namespace {

// The list's first word holds the staff number in bits 0-4, the side in 5-6 and the count in 7-11.
// Staff 3, side 1 and two players give 3 + 32 + 256 = 0x123. The 16-bit player ids follow from
// byte 2.
constexpr uint32_t kListStaffMask = 0x1F;
constexpr uint32_t kListSideShift = 5;
constexpr uint32_t kListSideMask = 0x3u << kListSideShift;
constexpr uint32_t kListCountShift = 7;
constexpr uint32_t kListCountMask = 0x1Fu << kListCountShift;
constexpr size_t kListIdsOffset = 2;

}  // namespace

// The setters and Append change just their own bits of the first word, so a payload has to be
// cleared before its first use.
void PlayerListPayload::Clear()
{
    std::fill(payload_.begin(), payload_.end(), std::byte{0});
}

void PlayerListPayload::SetStaff(int32_t staff)
{
    const uint16_t word = ReadHalf(payload_);
    WriteHalf(payload_,
              static_cast<uint16_t>((word & ~kListStaffMask) | (static_cast<uint32_t>(staff) & kListStaffMask)));
}

void PlayerListPayload::SetSide(int32_t side)
{
    const uint16_t word = ReadHalf(payload_);
    WriteHalf(payload_, static_cast<uint16_t>((word & ~kListSideMask) |
                                              (static_cast<uint32_t>(side) << kListSideShift & kListSideMask)));
}

bool PlayerListPayload::Append(uint16_t player)
{
    const uint16_t word = ReadHalf(payload_);
    const uint32_t count = (word & kListCountMask) >> kListCountShift;
    // Both limits are needed: the list's own maximum, and the bytes of the payload, where one more
    // id would end at 2 + (count + 1) * 2. A full list returns false and is not changed.
    if (count >= static_cast<uint32_t>(kPlayerListMax) || kListIdsOffset + (count + 1) * 2 > payload_.size())
        return false;
    WriteHalf(payload_.subspan(kListIdsOffset + count * 2), player);
    WriteHalf(payload_, static_cast<uint16_t>((word & ~kListCountMask) | (count + 1) << kListCountShift));
    return true;
}

// Rates each listed player for the staff number and returns the ratings in the order of the list.
// The markers and the screen are requested only when that staff number is the one shown for the
// home side; the ratings come back either way.
std::vector<int32_t> ApplyPlayerListMessage(std::span<const std::byte> payload)
{
    std::vector<int32_t> ratings;
    if (payload.size() < kListIdsOffset)
        return ratings;
    const uint16_t word = ReadHalf(payload);
    const auto staff = static_cast<int32_t>(word & kListStaffMask);
    const size_t room = (payload.size() - kListIdsOffset) / 2;
    // Five bits can claim up to 31 ids, so the count is also held to what the payload has room
    // for.
    const size_t count = std::min(
        {static_cast<size_t>((word & kListCountMask) >> kListCountShift), static_cast<size_t>(kPlayerListMax), room});
    std::vector<int32_t> ids;
    for (size_t i = 0; i < count; ++i)
        ids.push_back(ReadHalf(payload.subspan(kListIdsOffset + i * 2)));
    for (const int32_t id : ids)
        ratings.push_back(PlayerRatingForStaff(staff, id));
    if (pending::HomeShownStaff() != staff)
        return ratings;
    std::vector<core::Vec2T> marks;
    // Both sides are searched for each id. A listed player without a record on the field adds no
    // marker but still has his rating.
    for (const int32_t id : ids)
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                if (const FieldPlayer* player = PlayerRecordAt(side, i); player != nullptr && player->playerId == id)
                    marks.push_back({player->position.x, player->position.y});
    pending::PlayerListMarkersRequest(marks);
    pending::PlayerListScreenRequest();
    return ratings;
}

// Side 1 with value 300 packs to 1 + 1200 = 1201; SidePlayMessage reads back 1201 & 3 = 1 and 1201
// >> 2 = 300. The value's top two bits are lost in the shift.
uint32_t SidePlayPayload(int32_t side, int32_t value)
{
    return (static_cast<uint32_t>(side) & 0x3u) | static_cast<uint32_t>(value) << 2;
}

// Prepares the message without sending it, so the caller still has to call Send.
void SideControlChangeSet(NetGameMessage& message, int32_t side, int32_t type)
{
    NetGameMessageBuild(message, GameMessageKind::SideControl, 2);
    message.Payload()[0] = static_cast<std::byte>(side);
    message.Payload()[1] = static_cast<std::byte>(type);
}

// Makes an object of the class that handles the kind, or returns null for a kind without one,
// which GameMessagesStart passes over. Three kinds share SidePlayMessage, whose Apply tells them
// apart by Kind().
std::unique_ptr<NetGameMessage> MakeGameMessageReceiver(GameMessageKind kind)
{
    std::unique_ptr<NetGameMessage> message;
    switch (kind) {
    case GameMessageKind::Snap:
        message = std::make_unique<SnapMessage>();
        break;
    case GameMessageKind::SidePlay:
    case GameMessageKind::PlayCalled:
    case GameMessageKind::PlayCalledLoad:
        message = std::make_unique<SidePlayMessage>();
        break;
    case GameMessageKind::Assignment:
        message = std::make_unique<AssignmentMessage>();
        break;
    case GameMessageKind::Data:
        message = std::make_unique<DataMessage>();
        break;
    case GameMessageKind::Timeout:
        message = std::make_unique<TimeoutMessage>();
        break;
    case GameMessageKind::SideControl:
        message = std::make_unique<SideControlMessage>();
        break;
    case GameMessageKind::Mirror:
        message = std::make_unique<MirrorMessage>();
        break;
    case GameMessageKind::DepthChart:
        message = std::make_unique<DepthChartMessage>();
        break;
    case GameMessageKind::Screen:
        message = std::make_unique<ScreenMessage>();
        break;
    case GameMessageKind::DataQuery:
        message = std::make_unique<DataQueryMessage>();
        break;
    case GameMessageKind::Hurry:
        message = std::make_unique<HurryMessage>();
        break;
    case GameMessageKind::Huddle:
        message = std::make_unique<HuddleMessage>();
        break;
    default:
        return nullptr;
    }
    // The size comes from the same table that Decode checks against, so the object has the length
    // that the other end accepts.
    NetGameMessageBuild(*message, kind, static_cast<size_t>(kPayloadSizes[static_cast<size_t>(kind)]));
    return message;
}

void GameMessagesStart()
{
    // Reset before the online test, so that messages of an earlier match that did not come back
    // cannot block this one's sends.
    messages.pending = {};
    if (!franchise::IsOnlineMatchMode())
        return;
    if (messages.router == nullptr)
        messages.router = &messages.ownRouter;
    for (int32_t kind = 0; kind < kGameMessageKinds; ++kind)
        if (std::unique_ptr<NetGameMessage> message = MakeGameMessageReceiver(static_cast<GameMessageKind>(kind))) {
            messages.router->Register(*message);
            // The address just registered stays good: moving the pointer, or a growing vector,
            // leaves the message object where it is.
            messages.receivers.push_back(std::move(message));
        }
}

// With the router gone, later sends apply at once. Messages still queued are dropped with the
// frame, and the pending counts stay until the next start.
void GameMessagesStop()
{
    ClearNetGameMessageRouter();
    NetMessageBlockClear();
}

bool SendSnapMessage()
{
    // The single payload byte stays zero; SnapMessage looks only at the sender.
    return SendBuilt<SnapMessage>(GameMessageKind::Snap, 1, [](std::span<std::byte>) {});
}

// False means that the call was not queued, for instance because an earlier one has not come back
// yet.
bool SendPlayCallMessage(int32_t side, int32_t play)
{
    return SendBuilt<SidePlayMessage>(GameMessageKind::PlayCalled, 4,
                                      [&](std::span<std::byte> p) { WriteWord(p, SidePlayPayload(side, play)); });
}

bool SendTimeoutMessage(int32_t controller)
{
    // The word carries the controller and not a side; TimeoutMessage works out the side when it
    // validates and applies.
    return SendBuilt<TimeoutMessage>(GameMessageKind::Timeout, 4, [&](std::span<std::byte> p) {
        MessageWordPayload(p, static_cast<uint32_t>(controller));
    });
}

bool SendMirrorMessage(int32_t side)
{
    return SendBuilt<MirrorMessage>(GameMessageKind::Mirror, 4, [&](std::span<std::byte> p) {
        MessageWordPayload(p, static_cast<uint32_t>(side) & 0x3u);
    });
}

bool SendDataMessage(uint8_t code, int32_t value, int32_t second)
{
    return SendBuilt<DataMessage>(GameMessageKind::Data, kDataPayloadBytes, [&](std::span<std::byte> p) {
        WriteWord(p, static_cast<uint32_t>(value));
        WriteWord(p.subspan(kDataSecondOffset), static_cast<uint32_t>(second));
        // Bit 7 is cleared so that the receiver takes the two-value form: a code of 0x85 would go
        // out as 0x05.
        p[kDataCodeOffset] = static_cast<std::byte>(code & ~kDataOneValueBit);
    });
}

bool SendHurryMessage()
{
    return SendBuilt<HurryMessage>(GameMessageKind::Hurry, 1, [](std::span<std::byte>) {});
}

}  // namespace match
