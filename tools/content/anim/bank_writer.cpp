/*
 * Values are appended one by one to a growing little-endian buffer, and the buffer's size at each
 * moment serves as the offset of whatever comes next. Anything that is pointed at is therefore
 * written before the table that points at it, and where that is impossible a zero is written first
 * and overwritten once the offset is known. The bank image embeds key frames encoded by the same
 * function that is offered on its own. Content that does not fit the format's fields is refused by
 * exception in some places, so no image is returned then.
 */
#include "content/anim/bank_writer.h"

#include "anim/bank_image.h"
#include "anim/figure_skeleton.h"
#include "anim/pose.h"
#include "anim/skeleton.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace content {
namespace {

// The largest 18-bit signed value, 131071, or just under 32 yards in 4096ths. The narrow limit
// below is the 16-bit one, just under 8 yards.
constexpr int32_t kWideRootLimit = 0x1FFFF;
constexpr int32_t kNarrowRootLimit = 0x7FFF;

// An append-only buffer. Size() doubles as the offset of the next byte, so it must be read before
// the item it is to locate is written.
class Bytes {
public:
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
    void U8(uint8_t v) { bytes_.push_back(static_cast<std::byte>(v)); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    // Overwrites four bytes in the same low-byte-first order as U32. They must have been written
    // already, since this does not grow the buffer.
    void PatchU32(uint32_t at, uint32_t v)
    {
        for (uint32_t i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::byte>(v >> (8 * i));
    }
    // Only ever grows the buffer: a size already reached or passed leaves it unchanged.
    void PadTo(uint32_t size)
    {
        if (bytes_.size() < size)
            bytes_.resize(size, std::byte{0});
    }
    void Append(const std::vector<std::byte>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    std::vector<std::byte> Take() { return std::move(bytes_); }

private:
    std::vector<std::byte> bytes_;
};

/// The stored low 16 bits of a root coordinate, and its extension bits: the two high bits and the sign.
uint16_t RootLow(int32_t value, uint8_t& extension, int highShift, uint8_t negativeBit)
{
    if (value < -kWideRootLimit - 1 || value > kWideRootLimit)
        throw std::runtime_error("a root coordinate lies past the 18 bits a key frame holds");
    // Masking the two's complement form keeps 18 bits. For example -40000 becomes 0x363C0: low
    // word 0x63C0, high bits 3, and the sign flag is set as well.
    const auto bits = static_cast<uint32_t>(value) & 0x3FFFF;
    // The mask is applied before the shift, so the x mask serves z too. The bits are OR-ed in
    // because both axes and the wide flag share one byte.
    extension |= static_cast<uint8_t>(((bits >> 16) & anim::kExtXHighMask) << highShift);
    if (value < 0)
        extension |= negativeBit;
    return static_cast<uint16_t>(bits);
}

}  // namespace

std::vector<std::byte> WriteKeyFrame(const KeyFrameDesc& frame)
{
    const size_t bones = frame.rotations.size() / 3;
    // The remainder test also refuses rotations that do not form whole triples, which would
    // otherwise leave a partial bone at the end of the frame.
    if (bones > anim::kFrameBoneCountMask || frame.rotations.size() % 3 != 0)
        throw std::runtime_error("a key frame has more bones than its flag byte can count");
    Bytes out;
    out.U8(static_cast<uint8_t>(bones));
    // One flag covers the whole frame, so a single coordinate outside 16 bits makes both wide.
    // With x = 40000 and z = 5, z also goes through RootLow, which adds no bits for it.
    const bool wide = frame.x < -kNarrowRootLimit - 1 || frame.x > kNarrowRootLimit ||
                      frame.z < -kNarrowRootLimit - 1 || frame.z > kNarrowRootLimit;
    uint8_t extension = wide ? anim::kExtWideRoot : 0;
    // Both coordinates must be encoded before the extension byte is written, because RootLow adds
    // bits to it while the byte itself precedes x and z in the frame.
    const uint16_t x = wide ? RootLow(frame.x, extension, 0, anim::kExtXNegative) : static_cast<uint16_t>(frame.x);
    const uint16_t z =
        wide ? RootLow(frame.z, extension, anim::kExtZHighShift, anim::kExtZNegative) : static_cast<uint16_t>(frame.z);
    out.U8(extension);
    out.U16(static_cast<uint16_t>(frame.heading));
    out.U16(x);
    out.U16(static_cast<uint16_t>(frame.height));
    out.U16(z);
    // The fields above take 10 bytes and each bone adds 6, so a frame's length follows from its
    // bone count.
    for (int16_t value : frame.rotations)
        out.U16(static_cast<uint16_t>(value));
    return out.Take();
}

std::vector<std::byte> WriteBankImage(const BankDesc& bank)
{
    Bytes out;
    out.U16(bank.setKey);
    out.U16(bank.bankNumber);
    out.U16(static_cast<uint16_t>(bank.keyFrames.size()));
    out.U16(0);
    // Six offset slots start at byte 8, which puts the first script at byte 32. The first three
    // are patched at the end; the rest stay 0.
    const uint32_t headerOffsets = out.Size();
    for (uint32_t i = 0; i < 6; ++i)
        out.U32(0);

    // Scripts, then the script table.
    std::vector<uint32_t> scriptAt;
    for (const ScriptDesc& script : bank.scripts) {
        scriptAt.push_back(out.Size());
        out.U8(script.periodSixteenths);
        out.U8(0);
        out.U8(script.trackFlags);
        out.U8(0);
        for (uint16_t word : script.words)
            out.U16(word);
    }
    // The table opens with its own count, unlike the key frame array further down, whose count is
    // in the header.
    const uint32_t scriptTable = out.Size();
    out.U32(static_cast<uint32_t>(bank.scripts.size()));
    for (uint32_t at : scriptAt)
        out.U32(at);

    // Key frames, then their pointer array.
    std::vector<uint32_t> frameAt;
    for (const KeyFrameDesc& frame : bank.keyFrames) {
        frameAt.push_back(out.Size());
        out.Append(WriteKeyFrame(frame));
    }
    const uint32_t frameArray = out.Size();
    for (uint32_t at : frameAt)
        out.U32(at);

    // The sources' data, then the source lists, then the animation table.
    std::vector<std::vector<uint32_t>> dataAt;
    for (const RowDesc& row : bank.rows) {
        // Starts every entry at offset 0, which stands for no data. An entry keeps it when its
        // data is empty or entryData is shorter than entries.
        dataAt.emplace_back(row.entries.size(), 0);
        for (size_t i = 0; i < row.entries.size() && i < row.entryData.size(); ++i) {
            if (row.entryData[i].empty())
                continue;
            dataAt.back()[i] = out.Size();
            out.Append(row.entryData[i]);
            // Rounds the end up to a multiple of 4, so that a block ending at 46 is padded to 48
            // and the next starts aligned.
            out.PadTo((out.Size() + 3) & ~3u);
        }
    }
    std::vector<uint32_t> sourcesAt;
    for (size_t r = 0; r < bank.rows.size(); ++r) {
        const RowDesc& row = bank.rows[r];
        sourcesAt.push_back(out.Size());
        out.U16(static_cast<uint16_t>(row.entries.size()));
        out.U16(0);
        for (size_t i = 0; i < row.entries.size(); ++i) {
            // Entries are indexes into bank.scripts, so an index equal to the script count is
            // already out of range.
            if (row.entries[i] >= bank.scripts.size())
                throw std::runtime_error("an animation names an entry the bank has no script for");
            out.U16(row.entries[i]);
            out.U16(0);
            out.U32(dataAt[r][i]);
        }
    }
    // Transition records and tables.
    std::vector<uint32_t> transitionsAt;
    for (const RowDesc& row : bank.rows) {
        // A row's records are laid out before its table because each table row ends in the offset
        // of its record. Both record and table row are 16 bytes.
        std::vector<uint32_t> recordAt;
        for (const TransitionDesc& t : row.transitions) {
            recordAt.push_back(out.Size());
            out.U32(0);
            out.U16(t.kind);
            out.U16(t.frames);
            out.F32(t.mix);
            out.U16(t.bankNumber);
            out.U16(t.entry);
        }
        // Offset 0 marks a row without transitions. It is pushed all the same, so that
        // transitionsAt stays parallel to bank.rows.
        transitionsAt.push_back(row.transitions.empty() ? 0 : out.Size());
        if (row.transitions.empty())
            continue;
        out.U32(static_cast<uint32_t>(row.transitions.size()));
        for (size_t i = 0; i < row.transitions.size(); ++i) {
            const TransitionDesc& t = row.transitions[i];
            out.U16(static_cast<uint16_t>(t.toBank));
            out.U16(static_cast<uint16_t>(t.toEntry));
            // The cast keeps the bit pattern, so the default of -1 is stored as 0xFFFF.
            out.U16(static_cast<uint16_t>(t.fromEntry));
            out.U16(t.firstWord);
            out.U16(t.lastWord);
            out.U16(0);
            out.U32(recordAt[i]);
        }
    }
    const uint32_t rowTable = out.Size();
    out.U32(static_cast<uint32_t>(bank.rows.size()));
    for (size_t i = 0; i < bank.rows.size(); ++i) {
        out.U16(bank.rows[i].animId);
        out.U16(0);
        out.U32(sourcesAt[i]);
        out.U32(0);
        out.U32(transitionsAt[i]);
    }
    // The slots hold the animation table, the script table and the key frame array, in that order,
    // although the animation table is written last.
    out.PatchU32(headerOffsets, rowTable);
    out.PatchU32(headerOffsets + 4, scriptTable);
    out.PatchU32(headerOffsets + 8, frameArray);
    return out.Take();
}

std::vector<std::byte> WriteFigureSkeleton()
{
    Bytes out;
    out.U8(0);
    out.U8(0);
    out.U16(anim::kFigureBoneCount);
    out.U32(0);  // the root node, patched below
    out.U32(0);  // the bone table
    out.U32(0);
    for (const anim::FigureBoneDef& bone : anim::kFigureBones) {
        out.F32(bone.offset.x);
        out.F32(bone.offset.y);
        out.F32(bone.offset.z);
        out.U16(static_cast<uint16_t>(bone.parent));
        out.U16(0);
    }
    // The bone records must end at or before the rest angles' start for this to fill the whole
    // block with zeros.
    out.PadTo(anim::kSkelRestAnglesAt + anim::kMaxBones * anim::kSkelRestAngleBytes);  // rest angles: all 0

    const uint32_t table = out.Size();
    for (const anim::FigureBoneDef& bone : anim::kFigureBones) {
        out.U32(0);
        char name[anim::kBoneNameChars] = {};
        // A name shorter than the field is followed by zeros; one that fills it has no terminator,
        // and a longer one is cut.
        std::memcpy(name, bone.name.data(), std::min<size_t>(bone.name.size(), anim::kBoneNameChars));
        for (char c : name)
            out.U8(static_cast<uint8_t>(c));
    }
    // Nodes, children before parents are known: lay each node out, then patch its children's offsets.
    std::vector<std::vector<uint8_t>> children(anim::kFigureBoneCount);
    // Starts at 1 because bone 0 is the root and has no parent to be listed under. Children end up
    // in ascending bone order.
    for (uint8_t i = 1; i < anim::kFigureBoneCount; ++i)
        children[static_cast<size_t>(anim::kFigureBones[i].parent)].push_back(i);
    std::vector<uint32_t> nodeAt(anim::kFigureBoneCount);
    // The first pass fixes each node's size by its child count, and so every node's offset. The
    // second can then fill in child offsets whichever way the bones are ordered.
    for (uint8_t i = 0; i < anim::kFigureBoneCount; ++i) {
        nodeAt[i] = out.Size();
        out.U8(static_cast<uint8_t>(children[i].size()));
        out.U8(i);
        out.U16(0);
        out.U32(0);
        for (size_t c = 0; c < children[i].size(); ++c)
            out.U32(0);
    }
    for (uint8_t i = 0; i < anim::kFigureBoneCount; ++i)
        for (size_t c = 0; c < children[i].size(); ++c)
            out.PatchU32(nodeAt[i] + anim::kSkelNodeHeaderBytes + 4 * static_cast<uint32_t>(c), nodeAt[children[i][c]]);
    out.PatchU32(anim::kSkelRootNodeAt, nodeAt[0]);
    out.PatchU32(anim::kSkelBoneTableAt, table);
    return out.Take();
}

}  // namespace content
