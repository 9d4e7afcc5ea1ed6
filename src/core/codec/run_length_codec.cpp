// Codec RLE1. A byte other than the mark is itself; the mark opens a record of three bytes (mark, value, count) that
// stands for count copies of the value. Runs of four or more, and every mark byte, become records. The decoded length
// is not stored: the container knows it.
#include "core/codec/builtin_codecs.h"

#include <array>

namespace core {
namespace {

constexpr uint8_t kRunMark = 0x21;
// The count has one byte in a record, so a longer run is split: 600 equal bytes give runs of 255,
// 255 and 90.
constexpr size_t kLongestRun = 255;
// Up to this length, literals take no more room than a record of three bytes.
constexpr size_t kLongestLiteralRun = 3;
constexpr size_t kRecordSize = 3;

GcmpStatus Begin(GcmpBuffer&, GcmpBuffer&, GcmpContext& context)
{
    // Neither direction keeps state between calls; input.pos alone tells how far a job has come.
    context = nullptr;
    return GcmpStatus::Progress;
}

void End(GcmpBuffer&, GcmpBuffer&, GcmpContext) {}

// The length must be 1 to 255, as CompressStep ensures, because the cast to a byte would cut a
// larger one.
bool WriteRun(GcmpBuffer& output, uint8_t value, size_t length)
{
    // A mark needs a record even when it stands alone, or DecompressStep would take it for the
    // start of one: a single 0x21 becomes 0x21 0x21 0x01.
    if (length > kLongestLiteralRun || value == kRunMark) {
        const std::array<uint8_t, kRecordSize> record = {kRunMark, value, static_cast<uint8_t>(length)};
        return GcmpWriteBytes(output, record);
    }
    const std::array<uint8_t, kLongestLiteralRun> literals = {value, value, value};
    return GcmpWriteBytes(output, std::span(literals).first(length));
}

GcmpStatus CompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    while (input.pos < input.size) {
        const uint8_t value = input.data[input.pos];
        size_t length = 1;
        // The bounds test comes before the read, so a run that reaches the end of the input stops
        // there.
        while (length < kLongestRun && input.pos + length < input.size && input.data[input.pos + length] == value)
            ++length;
        if (!WriteRun(output, value, length))
            return GcmpStatus::NoMemory;
        // Moves on only after the write, so on NoMemory the position is still at the run's start.
        input.pos += static_cast<uint32_t>(length);
    }
    return GcmpStatus::Finished;
}

GcmpStatus DecompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    // Holds the largest count a byte can give, so first(count) stays in range for every record.
    std::array<uint8_t, kLongestRun> run{};
    while (input.pos < input.size) {
        const uint8_t byte = input.data[input.pos];
        if (byte != kRunMark) {
            if (!GcmpWriteBytes(output, std::span(&byte, 1)))
                return GcmpStatus::NoMemory;
            ++input.pos;
            continue;
        }
        // A mark with fewer than two bytes after it is a record cut short.
        if (input.size - input.pos < kRecordSize)
            return GcmpStatus::Corrupt;
        const uint8_t value = input.data[input.pos + 1];
        const uint8_t count = input.data[input.pos + 2];
        run.fill(value);
        if (!GcmpWriteBytes(output, std::span(run).first(count)))
            return GcmpStatus::NoMemory;
        input.pos += kRecordSize;
    }
    return GcmpStatus::Finished;
}

constexpr GcmpCodec kRunLength = {"RLE1"_cc,
                                  static_cast<uint8_t>(GcmpCodecFlag::BuiltIn),
                                  Begin,
                                  CompressStep,
                                  End,
                                  Begin,
                                  DecompressStep,
                                  End,
                                  nullptr,
                                  nullptr};

}  // namespace

const GcmpCodec& RunLengthCodec()
{
    return kRunLength;
}

}  // namespace core
