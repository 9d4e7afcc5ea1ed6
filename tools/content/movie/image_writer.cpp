/*
 * Builds a little-endian binary image in which strings and arrays are referred to by offset. While
 * the caller adds words, texts and arrays leave a zero word behind and are noted for later. Finish
 * then appends the strings and the arrays and patches their offsets into those words. Constant
 * values are gathered separately, without duplicates, into a table of their own that refers to
 * strings in the same image.
 */
#include "content/movie/image_writer.h"

#include <bit>
#include <cmath>
#include <limits>

namespace content::movie {
namespace {

constexpr uint32_t kWordBytes = 4;

}  // namespace

Value StringValue(std::string text)
{
    return {ValueKind::String, 0, std::move(text)};
}

Value NumberValue(double number)
{
    // The range is tested before the cast, as converting a double outside it is undefined. So 3.0
    // becomes an integer, and -1 is stored as 0xFFFFFFFF, while 0.5, infinity and NaN are stored
    // as floats.
    if (std::trunc(number) == number && number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max())
        return {ValueKind::Integer, static_cast<uint32_t>(static_cast<int32_t>(number)), {}};
    return {ValueKind::Float, std::bit_cast<uint32_t>(static_cast<float>(number)), {}};
}

Value BooleanValue(bool value)
{
    return {ValueKind::Boolean, value ? 1u : 0u, {}};
}

Value UndefinedValue()
{
    return {};
}

ImageWriter::ImageWriter() : bytes_(kReservedBytes, 0) {}

uint32_t ImageWriter::Word(uint32_t value)
{
    const uint32_t at = Here();
    for (uint32_t i = 0; i < kWordBytes; ++i)
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return at;
}

uint32_t ImageWriter::Float(float value)
{
    return Word(std::bit_cast<uint32_t>(value));
}

void ImageWriter::Patch(uint32_t at, uint32_t value)
{
    for (uint32_t i = 0; i < kWordBytes; ++i)
        bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void ImageWriter::Align()
{
    while (bytes_.size() % kWordBytes != 0)
        bytes_.push_back(0);
}

uint32_t ImageWriter::TextWord(const std::string& text)
{
    const uint32_t at = Word(0);
    textWords_.emplace_back(at, text);
    return at;
}

uint32_t ImageWriter::ArrayWordAt(std::vector<ArrayWord> words)
{
    const uint32_t at = Word(0);
    // An empty array is not noted, so its word stays 0.
    if (!words.empty())
        arrays_.emplace_back(at, std::move(words));
    return at;
}

uint32_t ImageWriter::ValueIndex(const Value& value)
{
    // The kind is part of the key, so the number 1 and the value true get separate entries despite
    // equal payloads.
    const auto key = std::make_tuple(static_cast<uint32_t>(value.kind), value.payload, value.text);
    if (const auto it = valueIndex_.find(key); it != valueIndex_.end())
        return it->second;
    values_.push_back(value);
    const auto index = static_cast<uint32_t>(values_.size() - 1);
    valueIndex_.emplace(key, index);
    return index;
}

uint32_t ImageWriter::PlaceText(const std::string& text)
{
    if (const auto it = placedTexts_.find(text); it != placedTexts_.end())
        return it->second;
    const uint32_t at = Here();
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    placedTexts_.emplace(text, at);
    return at;
}

std::vector<uint8_t> ImageWriter::Finish()
{
    Align();
    for (const auto& [at, text] : textWords_)
        Patch(at, PlaceText(text));
    std::vector<uint32_t> valueTexts;
    for (const Value& value : values_)
        valueTexts.push_back(value.kind == ValueKind::String ? PlaceText(value.text) : 0);
    // Strings inside arrays are placed before the first array is written, since placing one later
    // would put its bytes in the middle of an array. From here on each array word holds a number.
    for (auto& [at, words] : arrays_) {
        for (ArrayWord& word : words) {
            if (const auto* text = std::get_if<std::string>(&word))
                word = PlaceText(*text);
        }
    }
    Align();
    for (const auto& [at, words] : arrays_) {
        Patch(at, Here());
        for (const ArrayWord& word : words)
            Word(std::get<uint32_t>(word));
    }
    valueTable_.clear();
    const auto append = [this](uint32_t word) {
        for (uint32_t shift = 0; shift < 32; shift += 8)
            valueTable_.push_back(static_cast<uint8_t>(word >> shift));
    };
    // Eight bytes per value, kind then payload, so index 3 from ValueIndex is found at byte 24.
    for (size_t i = 0; i < values_.size(); ++i) {
        append(static_cast<uint32_t>(values_[i].kind));
        append(values_[i].kind == ValueKind::String ? valueTexts[i] : values_[i].payload);
    }
    return bytes_;
}

}  // namespace content::movie
