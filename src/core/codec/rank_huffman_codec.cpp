// Codec HUFF: a Huffman code whose tree is built not from the byte counts but from each byte value's rank in a list
// ordered by count, which the data carries, so that the decoder can build the same tree.
//
//   4 bytes   decoded length, little-endian
//   2 bytes   number N of distinct byte values, little-endian
//   N bytes   the values in rank order (the rarest first)
//   rest      the codes, least significant bit first; bit 0 goes left, 1 right
#include "core/codec/builtin_codecs.h"

#include "core/containers/collection.h"
#include "core/memory/heap.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

namespace core {
namespace {

constexpr size_t kByteValues = 256;
constexpr size_t kLongestCode = kByteValues - 1;
constexpr size_t kMostNodes = 2 * kByteValues - 1;
constexpr size_t kLengthBytes = 4;
constexpr size_t kCountBytes = 2;
constexpr int16_t kNoChild = -1;
constexpr size_t kListCapacity = 2056;
constexpr unsigned kBitsPerByte = 8;

struct Node {
    int16_t left = kNoChild;
    int16_t right = kNoChild;
    uint8_t value = 0;

    bool IsLeaf() const { return left == kNoChild; }
};

struct Code {
    std::bitset<kLongestCode> bits;  ///< from the root down
    uint16_t length = 0;
};

struct HuffContext {
    std::array<Node, kMostNodes> nodes;
    uint16_t nodeCount = 0;
    int16_t root = kNoChild;
    uint8_t bitBuffer = 0;
    uint8_t bitCount = 0;
    uint32_t remaining = 0;  ///< bytes still to decode
    std::array<Code, kByteValues> codes;
};

struct WeightedNode {
    int32_t weight;
    int16_t node;
};

int CompareWeights(const WeightedNode& existing, const WeightedNode& added)
{
    return existing.weight - added.weight;
}

// Leaves of weight 0 .. N-1 in rank order, in a list by weight; the two lightest entries join until one is left. The
// list puts a joined node before the first entry at least as heavy as itself. False when the list can't be made.
bool BuildTree(HuffContext& context, std::span<const uint8_t> ranked)
{
    using List = CollT<WeightedNode>;
    List* list = CollCreate<WeightedNode>(MemHeapId::Main, CollKind::List, kListCapacity, CompareWeights);
    if (!list)
        return false;
    const auto add = [&](int32_t weight, int16_t node) {
        WeightedNode* entry = CollNewItem(*list);
        *entry = {weight, node};
        CollInsert(*list, entry);
    };
    context.nodeCount = 0;
    for (size_t rank = 0; rank < ranked.size(); ++rank) {
        context.nodes[context.nodeCount] = {kNoChild, kNoChild, ranked[rank]};
        add(static_cast<int32_t>(rank), static_cast<int16_t>(context.nodeCount++));
    }
    while (list->count > 1) {
        WeightedNode* left = CollGet(*list, CollEnd::First);
        WeightedNode* right = CollNext(*list, left);
        const WeightedNode joined = {left->weight + right->weight, static_cast<int16_t>(context.nodeCount)};
        context.nodes[context.nodeCount++] = {left->node, right->node, 0};
        CollFreeItem(*list, left);
        CollFreeItem(*list, right);
        add(joined.weight, joined.node);
    }
    context.root = list->count == 0 ? kNoChild : CollGet(*list, CollEnd::First)->node;
    CollDestroy(list);
    return true;
}

void AssignCodes(HuffContext& context, int16_t node, Code code)
{
    const Node& here = context.nodes[static_cast<size_t>(node)];
    if (here.IsLeaf()) {
        context.codes[here.value] = code;
        return;
    }
    Code deeper = code;
    ++deeper.length;
    AssignCodes(context, here.left, deeper);
    deeper.bits.set(code.length);
    AssignCodes(context, here.right, deeper);
}

// The distinct values, fewest first; among equal counts the one whose count changed last comes first. This is the
// order of a list by count into which each byte's entry is put back, before its equals, whenever its count grows;
// sorting once by count and last change gives it without a pass over the list for every byte.
std::vector<uint8_t> RankValues(std::span<const uint8_t> data)
{
    std::array<uint32_t, kByteValues> counts{};
    std::array<size_t, kByteValues> lastChange{};
    for (size_t i = 0; i < data.size(); ++i) {
        ++counts[data[i]];
        lastChange[data[i]] = i;
    }
    std::vector<uint8_t> ranked;
    for (size_t value = 0; value < kByteValues; ++value)
        if (counts[value] != 0)
            ranked.push_back(static_cast<uint8_t>(value));
    std::ranges::sort(ranked, [&](uint8_t a, uint8_t b) {
        return counts[a] != counts[b] ? counts[a] < counts[b] : lastChange[a] > lastChange[b];
    });
    return ranked;
}

GcmpStatus CompressBegin(GcmpBuffer& input, GcmpBuffer& output, GcmpContext& context)
{
    auto* huff = MemNewInHeap<HuffContext>(MemHeapId::Main);
    if (!huff)
        return GcmpStatus::NoMemory;
    const std::vector<uint8_t> ranked = RankValues({input.data, input.size});
    input.pos = 0;
    std::array<uint8_t, kLengthBytes + kCountBytes> header{};
    for (size_t i = 0; i < kLengthBytes; ++i)
        header[i] = static_cast<uint8_t>(input.size >> (kBitsPerByte * i));
    header[kLengthBytes] = static_cast<uint8_t>(ranked.size());
    header[kLengthBytes + 1] = static_cast<uint8_t>(ranked.size() >> kBitsPerByte);
    if (!GcmpWriteBytes(output, header) || !GcmpWriteBytes(output, ranked)) {
        MemDelete(huff);
        return GcmpStatus::NoMemory;
    }
    if (!BuildTree(*huff, ranked)) {
        MemDelete(huff);
        return GcmpStatus::NoMemory;
    }
    if (huff->root != kNoChild)
        AssignCodes(*huff, huff->root, {});
    context = huff;
    return GcmpStatus::Progress;
}

GcmpStatus CompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context)
{
    auto& huff = *static_cast<HuffContext*>(context);
    for (; input.pos < input.size; ++input.pos) {
        const Code& code = huff.codes[input.data[input.pos]];
        for (size_t bit = 0; bit < code.length; ++bit) {
            huff.bitBuffer |= static_cast<uint8_t>(code.bits[bit] << huff.bitCount);
            if (++huff.bitCount < kBitsPerByte)
                continue;
            if (!GcmpWriteBytes(output, std::span(&huff.bitBuffer, 1)))
                return GcmpStatus::NoMemory;
            huff.bitBuffer = 0;
            huff.bitCount = 0;
        }
    }
    return GcmpStatus::Finished;
}

void CompressEnd(GcmpBuffer&, GcmpBuffer& output, GcmpContext context)
{
    auto* huff = static_cast<HuffContext*>(context);
    // A last byte that can't be written leaves the output short; the job has already reported NoMemory.
    if (huff->bitCount != 0)
        (void)GcmpWriteBytes(output, std::span(&huff->bitBuffer, 1));
    MemDelete(huff);
}

GcmpStatus DecompressBegin(GcmpBuffer& input, GcmpBuffer&, GcmpContext& context)
{
    std::array<uint8_t, kLengthBytes + kCountBytes> header{};
    if (!GcmpReadBytes(input, header))
        return GcmpStatus::Corrupt;
    uint32_t length = 0;
    for (size_t i = 0; i < kLengthBytes; ++i)
        length |= uint32_t{header[i]} << (kBitsPerByte * i);
    const size_t valueCount = header[kLengthBytes] | size_t{header[kLengthBytes + 1]} << kBitsPerByte;
    std::array<uint8_t, kByteValues> ranked{};
    if (valueCount > kByteValues || !GcmpReadBytes(input, std::span(ranked).first(valueCount)))
        return GcmpStatus::Corrupt;
    if (valueCount == 0 && length != 0)
        return GcmpStatus::Corrupt;
    auto* huff = MemNewInHeap<HuffContext>(MemHeapId::Main);
    if (!huff)
        return GcmpStatus::NoMemory;
    if (!BuildTree(*huff, std::span(ranked).first(valueCount))) {
        MemDelete(huff);
        return GcmpStatus::NoMemory;
    }
    huff->remaining = length;
    context = huff;
    return GcmpStatus::Progress;
}

GcmpStatus DecompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context)
{
    auto& huff = *static_cast<HuffContext*>(context);
    if (!GcmpReserve(output, huff.remaining))
        return GcmpStatus::NoMemory;
    for (; huff.remaining != 0; --huff.remaining) {
        const Node* node = &huff.nodes[static_cast<size_t>(huff.root)];
        while (!node->IsLeaf()) {
            if (huff.bitCount == 0) {
                if (input.pos >= input.size)
                    return GcmpStatus::Corrupt;
                huff.bitBuffer = input.data[input.pos++];
                huff.bitCount = kBitsPerByte;
            }
            const bool right = (huff.bitBuffer & 1) != 0;
            huff.bitBuffer >>= 1;
            --huff.bitCount;
            node = &huff.nodes[static_cast<size_t>(right ? node->right : node->left)];
        }
        output.data[output.pos++] = node->value;
    }
    return GcmpStatus::Finished;
}

void DecompressEnd(GcmpBuffer&, GcmpBuffer&, GcmpContext context)
{
    MemDelete(static_cast<HuffContext*>(context));
}

constexpr GcmpCodec kRankHuffman = {"HUFF"_cc,      static_cast<uint8_t>(GcmpCodecFlag::BuiltIn),
                                    CompressBegin,  CompressStep,
                                    CompressEnd,    DecompressBegin,
                                    DecompressStep, DecompressEnd,
                                    nullptr,        nullptr};

}  // namespace

const GcmpCodec& RankHuffmanCodec()
{
    return kRankHuffman;
}

}  // namespace core
