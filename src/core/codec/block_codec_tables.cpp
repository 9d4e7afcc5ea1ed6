#include "core/codec/block_codec_tables.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <vector>

namespace core::block_codec {
namespace {

constexpr size_t kFewestCodedSymbols = 2;

using LengthCounts = std::array<uint32_t, kLongestCode + 1>;

struct TreeNode {
    uint64_t frequency;
    uint32_t index;  ///< a leaf's symbol order, or the node's place in the parent table

    bool operator>(const TreeNode& other) const
    {
        return frequency != other.frequency ? frequency > other.frequency : index > other.index;
    }
};

// The depth of every leaf of a Huffman tree that joins the two least frequent entries until one is left.
std::vector<uint32_t> LeafDepths(std::span<const uint64_t> frequencies)
{
    const size_t leaves = frequencies.size();
    std::vector<uint32_t> parent(2 * leaves - 1, 0);
    std::priority_queue<TreeNode, std::vector<TreeNode>, std::greater<>> heap;
    for (uint32_t leaf = 0; leaf < leaves; ++leaf)
        heap.push({frequencies[leaf], leaf});
    auto next = static_cast<uint32_t>(leaves);
    while (heap.size() > 1) {
        const TreeNode first = heap.top();
        heap.pop();
        const TreeNode second = heap.top();
        heap.pop();
        parent[first.index] = next;
        parent[second.index] = next;
        heap.push({first.frequency + second.frequency, next++});
    }
    // Parents are numbered after their children, so one pass from the root down gives every depth.
    std::vector<uint32_t> depth(parent.size(), 0);
    for (size_t node = parent.size() - 1; node-- > 0;)
        depth[node] = depth[parent[node]] + 1;
    depth.resize(leaves);
    return depth;
}

uint64_t KraftSum(const LengthCounts& counts)
{
    uint64_t sum = 0;
    for (unsigned length = 1; length <= kLongestCode; ++length)
        sum += uint64_t{counts[length]} << (kLongestCode - length);
    return sum;
}

// Brings the lengths within kLongestCode: for every two overlong leaves, one leaf of the longest shorter length
// becomes two one level deeper, and one leaf of the longest length goes.
void LimitLengths(LengthCounts& counts, uint32_t overflow)
{
    while (overflow > 0) {
        unsigned length = kLongestCode - 1;
        while (length > 0 && counts[length] == 0)
            --length;
        if (length == 0)
            break;
        --counts[length];
        counts[length + 1] += 2;
        --counts[kLongestCode];
        overflow = overflow > 2 ? overflow - 2 : 0;
    }
    // Only a code that still asks for too many is pushed further down, leaf by leaf; the result is always prefix-free.
    constexpr uint64_t kWhole = uint64_t{1} << kLongestCode;
    while (KraftSum(counts) > kWhole) {
        unsigned length = kLongestCode - 1;
        while (counts[length] == 0)
            --length;
        --counts[length];
        ++counts[length + 1];
    }
}

}  // namespace

bool AssignCanonicalCodes(std::span<const uint8_t> lengths, std::span<uint16_t> codes)
{
    LengthCounts counts{};
    for (const uint8_t length : lengths)
        ++counts[length];
    counts[0] = 0;
    if (KraftSum(counts) > uint64_t{1} << kLongestCode)
        return false;
    std::array<uint32_t, kLongestCode + 1> nextCode{};
    uint32_t code = 0;
    for (unsigned length = 1; length <= kLongestCode; ++length) {
        code = (code + counts[length - 1]) << 1;
        nextCode[length] = code;
    }
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
        codes[symbol] = lengths[symbol] == 0 ? 0 : static_cast<uint16_t>(nextCode[lengths[symbol]]++);
    return true;
}

void BuildCodeLengths(std::span<const uint32_t> frequencies, std::span<uint8_t> lengths)
{
    std::vector<uint64_t> counted(frequencies.begin(), frequencies.end());
    size_t coded = static_cast<size_t>(std::ranges::count_if(counted, [](uint64_t f) { return f != 0; }));
    for (size_t symbol = 0; symbol < counted.size() && coded < kFewestCodedSymbols; ++symbol) {
        if (counted[symbol] == 0) {
            counted[symbol] = 1;
            ++coded;
        }
    }
    std::vector<uint32_t> symbols;
    std::vector<uint64_t> leafFrequencies;
    for (uint32_t symbol = 0; symbol < counted.size(); ++symbol) {
        if (counted[symbol] != 0) {
            symbols.push_back(symbol);
            leafFrequencies.push_back(counted[symbol]);
        }
    }
    std::ranges::fill(lengths, uint8_t{0});
    const std::vector<uint32_t> depths = LeafDepths(leafFrequencies);

    LengthCounts counts{};
    uint32_t overflow = 0;
    for (const uint32_t depth : depths) {
        overflow += depth > kLongestCode ? 1 : 0;
        ++counts[std::min(depth, kLongestCode)];
    }
    if (overflow == 0) {
        for (size_t leaf = 0; leaf < symbols.size(); ++leaf)
            lengths[symbols[leaf]] = static_cast<uint8_t>(depths[leaf]);
        return;
    }
    LimitLengths(counts, overflow);

    // The longest lengths go to the least frequent symbols.
    std::vector<size_t> byFrequency(symbols.size());
    std::iota(byFrequency.begin(), byFrequency.end(), size_t{0});
    std::ranges::stable_sort(byFrequency, [&](size_t a, size_t b) { return leafFrequencies[a] < leafFrequencies[b]; });
    auto leaf = byFrequency.begin();
    for (unsigned length = kLongestCode; length > 0; --length)
        for (uint32_t n = 0; n < counts[length]; ++n)
            lengths[symbols[*leaf++]] = static_cast<uint8_t>(length);
}

}  // namespace core::block_codec
