// The bytes of a movie image as the runtime reads them: little-endian words, texts and word arrays addressed by
// their offset from the image's start (0 stands for "none", so the image opens with a few zero bytes), and the value
// table that push lists index. Code and records are written in order; texts, arrays and the value table are placed
// at the end, and the words that point at them are filled in then.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace content::movie {

/// Kinds of value-table entries.
enum class ValueKind : uint32_t { String = 1, Undefined = 3, Register = 4, Boolean = 5, Float = 6, Integer = 7 };

struct Value {
    ValueKind kind = ValueKind::Undefined;
    uint32_t payload = 0;
    std::string text;
};
[[nodiscard]] Value StringValue(std::string text);
/// An Integer when the number is whole and fits 32 bits, else a Float.
[[nodiscard]] Value NumberValue(double number);
[[nodiscard]] Value BooleanValue(bool value);
[[nodiscard]] Value UndefinedValue();

/// A word of an array: a plain word, or the offset of a text.
using ArrayWord = std::variant<uint32_t, std::string>;

class ImageWriter {
public:
    ImageWriter();

    [[nodiscard]] uint32_t Here() const { return static_cast<uint32_t>(bytes_.size()); }
    void Byte(uint8_t value) { bytes_.push_back(value); }
    /// Appends a word; its offset.
    uint32_t Word(uint32_t value);
    uint32_t Float(float value);
    void Patch(uint32_t at, uint32_t value);
    /// Pads with zero bytes to a word boundary.
    void Align();
    /// A word that will hold the offset of the text (texts are shared); an empty text is still placed.
    uint32_t TextWord(const std::string& text);
    /// A word that will hold the offset of an array (0 for an empty one).
    uint32_t ArrayWordAt(std::vector<ArrayWord> words);
    /// The index of a value-table entry (entries are shared).
    [[nodiscard]] uint32_t ValueIndex(const Value& value);

    /// Places texts and arrays; the whole image. The value table goes beside it, into the header.
    [[nodiscard]] std::vector<uint8_t> Finish();
    /// The value table's entries (8 bytes each: kind, payload), whose texts are offsets into the image.
    [[nodiscard]] const std::vector<uint8_t>& ValueTable() const { return valueTable_; }
    [[nodiscard]] uint32_t ValueCount() const { return static_cast<uint32_t>(values_.size()); }

    /// Zero bytes at the image's start, so that no text or record lies at offset 0.
    static constexpr uint32_t kReservedBytes = 16;

private:
    uint32_t PlaceText(const std::string& text);

    std::vector<uint8_t> bytes_;
    std::vector<std::pair<uint32_t, std::string>> textWords_;
    std::vector<std::pair<uint32_t, std::vector<ArrayWord>>> arrays_;
    std::vector<Value> values_;
    std::map<std::tuple<uint32_t, uint32_t, std::string>, uint32_t> valueIndex_;
    std::map<std::string, uint32_t> placedTexts_;
    std::vector<uint8_t> valueTable_;
};

}  // namespace content::movie
