#include "core/containers/bit_stream.h"

#include <optional>

namespace core {
namespace {

constexpr unsigned kWordBits = 64;

uint64_t LowBits(uint64_t value, unsigned count)
{
    return count >= kWordBits ? value : value & ((uint64_t{1} << count) - 1);
}

struct Place {
    uint64_t* word;
    unsigned offset;
};

/// Moves over a run of bits and tells where it began; nothing when it does not fit.
std::optional<Place> Pass(BitStreamT& stream, unsigned count)
{
    const size_t start = stream.position;
    BitStreamSkip(stream, count);
    if (count == 0 || stream.position > stream.words.size() * kWordBits)
        return std::nullopt;
    return Place{&stream.words[start / kWordBits], static_cast<unsigned>(start % kWordBits)};
}

}  // namespace

std::vector<uint8_t> BitArrayCreate(size_t bits)
{
    return std::vector<uint8_t>(bits / 8 + 1);
}

BitStreamT BitStreamOpen(std::span<uint64_t> words)
{
    return {words};
}

size_t BitStreamClose(const BitStreamT& stream)
{
    return (stream.position + kWordBits - 1) / kWordBits * sizeof(uint64_t);
}

uint64_t BitStreamRead(BitStreamT& stream, unsigned count)
{
    const std::optional<Place> place = Pass(stream, count);
    if (!place)
        return 0;
    uint64_t value = place->word[0] >> place->offset;
    if (place->offset + count > kWordBits)
        value |= place->word[1] << (kWordBits - place->offset);
    return LowBits(value, count);
}

void BitStreamWrite(BitStreamT& stream, uint64_t value, unsigned count)
{
    const std::optional<Place> place = Pass(stream, count);
    if (!place)
        return;
    value = LowBits(value, count);
    place->word[0] = place->offset == 0 ? value : place->word[0] | value << place->offset;
    if (place->offset + count > kWordBits)
        place->word[1] = value >> (kWordBits - place->offset);
}

void BitStreamSkip(BitStreamT& stream, size_t bits)
{
    stream.position += bits;
    stream.overran |= stream.position > stream.words.size() * kWordBits;
}

void BitStreamMark(BitStreamT& stream)
{
    stream.mark = stream.position;
}

void BitStreamRewind(BitStreamT& stream)
{
    stream.position = stream.mark;
}

}  // namespace core
