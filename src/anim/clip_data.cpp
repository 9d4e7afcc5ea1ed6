/*
 * Turns a ClipData into a packed little-endian byte record and back. Encoding writes a fixed
 * header that carries the counts of the lists, then the lists one after another; decoding reads
 * the header and uses those counts to size and fill the lists in the same order. The record has no
 * tags or offsets, so each write helper and its read counterpart must agree field by field, filler
 * bytes included. One Reader carries the position and a failure flag through decoding, and a
 * record too short for its counts yields nothing instead of a partly filled result.
 */
#include "anim/clip_data.h"

#include <bit>

namespace anim {
namespace {

class Writer {
public:
    void U8(uint8_t v) { bytes_.push_back(static_cast<std::byte>(v)); }
    void U16(uint16_t v)
    {
        // Shifting instead of copying memory gives the low byte first on any host: 0x1234 is
        // stored as 34 12.
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    // Moves the buffer out, so this is the last call on a writer.
    std::vector<std::byte> Take() { return std::move(bytes_); }

private:
    std::vector<std::byte> bytes_;
};

/// Reads forward through the bytes; once a read runs past them every later read fails too.
class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    [[nodiscard]] bool Ok() const { return ok_; }
    // The position advances only after a successful check, so it never passes the size and the
    // subtraction cannot wrap. After a failure this is false even for a count of 0, which
    // ReadLists relies on.
    [[nodiscard]] bool Has(size_t count) const { return ok_ && bytes_.size() - at_ >= count; }
    // A failed read gives 0 and does not move, so callers can read a run of fields and test the
    // outcome once afterwards.
    uint8_t U8()
    {
        if (!Has(1)) {
            ok_ = false;
            return 0;
        }
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint16_t U16()
    {
        // The low byte is read in its own statement because the operands of | have no fixed
        // evaluation order; two reads in one expression could swap the bytes.
        const uint8_t low = U8();
        return static_cast<uint16_t>(low | U8() << 8);
    }
    uint32_t U32()
    {
        const uint16_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }

private:
    std::span<const std::byte> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

void WritePoints(Writer& out, const ClipData& data)
{
    for (const ClipPoint& p : data.points) {
        out.F32(p.x);
        out.F32(p.y);
    }
    for (const ClipBlendEntry& b : data.blend) {
        out.U16(b.entry);
        out.U8(b.kind);
        // Filler that brings the entry to 12 bytes: 2 + 1 + 1 + 4 + 4.
        out.U8(0);
        out.F32(b.rate);
        out.F32(b.speed);
    }
}

void WriteAlign(Writer& out, const ClipData& data)
{
    for (const ClipAlignEntry& a : data.align) {
        out.U16(a.animation);
        // The count comes before the items because entries differ in length: a reader finds the
        // next entry only by walking through this one.
        out.U16(static_cast<uint16_t>(a.items.size()));
        for (const ClipAlignItem& item : a.items) {
            out.U16(item.key);
            out.U16(item.flags);
            out.F32(item.x);
            out.F32(item.y);
            out.I32(item.angle);
        }
    }
}

void WritePairs(Writer& out, const ClipData& data)
{
    for (const ClipPairEntry& p : data.pairs) {
        out.U16(p.animation);
        out.U16(p.variant);
        for (uint8_t c : p.category)
            out.U8(c);
        out.U16(static_cast<uint16_t>(p.roles.size()));
        out.U16(0);
        for (const ClipPairRole& role : p.roles) {
            out.U8(role.initiator);
            out.U8(role.slot);
            out.U16(0);
            out.F32(role.x);
            out.F32(role.y);
            out.I32(role.angle);
            // Closes the role at 20 bytes: 1 + 1 + 2 for the head, 12 for offset and angle, 4 of
            // filler.
            out.U32(0);
        }
    }
}

void WriteReactions(Writer& out, const ClipData& data)
{
    for (const ClipReaction& r : data.reactions) {
        out.U8(r.kind);
        out.U8(r.condition);
        out.U8(r.requirement);
        out.U8(r.code);
        for (int i = 0; i < 3; ++i)
            out.U8(0);
        out.U8(r.hold);
    }
}

bool ReadReactions(Reader& in, ClipData& data, uint16_t reactions)
{
    // Checked before the resize, so a damaged count cannot make the list larger than the bytes
    // left could fill.
    if (!in.Has(size_t{reactions} * kClipReactionBytes))
        return false;
    data.reactions.resize(reactions);
    for (ClipReaction& r : data.reactions) {
        r.kind = in.U8();
        r.condition = in.U8();
        r.requirement = in.U8();
        r.code = in.U8();
        // The filler is skipped without a check for zero; encoding the result again writes zeros
        // here.
        for (int i = 0; i < 3; ++i)
            (void)in.U8();
        r.hold = in.U8();
    }
    return in.Ok();
}

bool ReadLists(Reader& in, ClipData& data, uint16_t points, uint16_t blends, uint16_t aligns, uint16_t pairs)
{
    // Both lists have fixed entry sizes, so one check covers them before either is allocated: 3
    // points and 2 blend entries need 3 * 8 + 2 * 12 = 48 bytes.
    if (!in.Has(size_t{points} * kClipPointBytes + size_t{blends} * kClipBlendBytes))
        return false;
    data.points.resize(points);
    for (ClipPoint& p : data.points) {
        p.x = in.F32();
        p.y = in.F32();
    }
    data.blend.resize(blends);
    for (ClipBlendEntry& b : data.blend) {
        b.entry = in.U16();
        b.kind = in.U8();
        (void)in.U8();
        b.rate = in.F32();
        b.speed = in.F32();
    }
    // Entries vary in length, so their total cannot be checked up front; the items of each are
    // checked once its count is known.
    data.align.resize(aligns);
    for (ClipAlignEntry& a : data.align) {
        a.animation = in.U16();
        const uint16_t items = in.U16();
        // If the bytes ended inside the entry's head, the count may read as 0, but the reader has
        // failed and this check still stops the loop.
        if (!in.Has(size_t{items} * kClipAlignItemBytes))
            return false;
        a.items.resize(items);
        for (ClipAlignItem& item : a.items) {
            item.key = in.U16();
            item.flags = in.U16();
            item.x = in.F32();
            item.y = in.F32();
            item.angle = in.I32();
        }
    }
    data.pairs.resize(pairs);
    for (ClipPairEntry& p : data.pairs) {
        p.animation = in.U16();
        p.variant = in.U16();
        for (uint8_t& c : p.category)
            c = in.U8();
        const uint16_t roles = in.U16();
        (void)in.U16();
        if (!in.Has(size_t{roles} * kClipPairRoleBytes))
            return false;
        p.roles.resize(roles);
        for (ClipPairRole& role : p.roles) {
            role.initiator = in.U8();
            role.slot = in.U8();
            (void)in.U16();
            role.x = in.F32();
            role.y = in.F32();
            role.angle = in.I32();
            (void)in.U32();
        }
    }
    return in.Ok();
}

}  // namespace

std::vector<std::byte> ClipDataEncode(const ClipData& data)
{
    Writer out;
    for (uint8_t a : data.attributes)
        out.U8(a);
    out.U8(data.group);
    out.U8(data.flags);
    // Counts take 16 bits, so a list may hold at most 65535 entries.
    out.U16(static_cast<uint16_t>(data.points.size()));
    out.I32(data.ownTurn);
    out.I32(data.turnMin);
    out.I32(data.turnMax);
    out.F32(data.factor);
    out.F32(data.stepX);
    out.F32(data.stepY);
    out.I32(data.endAngle);
    out.U16(static_cast<uint16_t>(data.blend.size()));
    out.U16(static_cast<uint16_t>(data.align.size()));
    out.U16(static_cast<uint16_t>(data.pairs.size()));
    out.U16(data.linked);
    out.U8(data.hands[0]);
    out.U8(data.hands[1]);
    out.U16(static_cast<uint16_t>(data.reactions.size()));
    WritePoints(out, data);
    WriteAlign(out, data);
    WritePairs(out, data);
    WriteReactions(out, data);
    return out.Take();
}

std::optional<ClipData> ClipDataDecode(std::span<const std::byte> bytes)
{
    Reader in(bytes);
    // With 48 bytes present none of the header reads below can fail, so the counts need no test of
    // their own.
    if (!in.Has(kClipDataHeaderBytes))
        return std::nullopt;
    ClipData data;
    for (uint8_t& a : data.attributes)
        a = in.U8();
    data.group = in.U8();
    data.flags = in.U8();
    const uint16_t points = in.U16();
    data.ownTurn = in.I32();
    data.turnMin = in.I32();
    data.turnMax = in.I32();
    data.factor = in.F32();
    data.stepX = in.F32();
    data.stepY = in.F32();
    data.endAngle = in.I32();
    const uint16_t blends = in.U16();
    const uint16_t aligns = in.U16();
    const uint16_t pairs = in.U16();
    data.linked = in.U16();
    data.hands[0] = in.U8();
    data.hands[1] = in.U8();
    const uint16_t reactions = in.U16();
    // The reactions start wherever the last pair entry ended, so the lists must be read first.
    // Bytes after the last reaction are ignored.
    if (!ReadLists(in, data, points, blends, aligns, pairs) || !ReadReactions(in, data, reactions))
        return std::nullopt;
    return data;
}

}  // namespace anim
