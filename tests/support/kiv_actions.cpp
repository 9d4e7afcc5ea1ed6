/*
 * Builds the image in two passes. The first appends codes and operands to code_, and where an
 * operand is an offset not known yet it writes a zero word and records the place in texts_,
 * arrays_ or branches_. Finish() then lays texts, arrays and the value table behind the code and
 * fills those places in. Since code_ begins with kCodeStart filler bytes, a position in it is also
 * the offset in the image. Bodies of blocks are callbacks that write to the same builder, so a
 * block's length is known once its body returns.
 */
#include "kiv_actions.h"

#include <bit>
#include <cstring>
#include <map>
#include <stdexcept>

namespace kiv_test {

namespace {

constexpr uint32_t kKindString = 1;
constexpr uint32_t kKindUndefined = 3;
constexpr uint32_t kKindRegister = 4;
constexpr uint32_t kKindBoolean = 5;
constexpr uint32_t kKindFloat = 6;
constexpr uint32_t kKindInteger = 7;
constexpr uint32_t kKindLookup = 8;
constexpr uint32_t kFilePoolCountMark = 0x98765432;
constexpr uint32_t kFilePoolArrayMark = 0x12345678;

// Overwrites four bytes that must exist already, low byte first: 0x12345678 is stored as 78 56 34
// 12.
void Put(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Append(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// The payload stays 0 here; Finish() writes the text's offset into the value table in its place.
PushValue Str(std::string text)
{
    return {kKindString, 0, std::move(text)};
}
PushValue Int(int32_t value)
{
    return {kKindInteger, static_cast<uint32_t>(value), {}};
}
// Stores the bit pattern, not a converted number: 1.0f becomes 0x3F800000.
PushValue Flt(float value)
{
    return {kKindFloat, std::bit_cast<uint32_t>(value), {}};
}
PushValue Bool(bool value)
{
    return {kKindBoolean, value ? 1u : 0u, {}};
}
PushValue Undef()
{
    return {kKindUndefined, 0, {}};
}
PushValue Reg(uint32_t index)
{
    return {kKindRegister, index, {}};
}
PushValue Const(uint32_t index)
{
    return {kKindLookup, index, {}};
}

ActionBuilder::ActionBuilder() : code_(kCodeStart, 0) {}

// Pads to a multiple of four counted from the image start. A code at 16 leaves the size at 17, so
// three bytes follow and the operand lands at 20.
void ActionBuilder::Align()
{
    while (code_.size() % 4 != 0)
        code_.push_back(0xCC);
}

// Returns where the word went, so that it can be patched later. It does not align by itself:
// callers align once after the code, and the words that follow stay aligned.
uint32_t ActionBuilder::Word(uint32_t value)
{
    const auto at = static_cast<uint32_t>(code_.size());
    Append(code_, value);
    return at;
}

void ActionBuilder::PatchWord(uint32_t at, uint32_t value)
{
    Put(code_, at, value);
}

uint32_t ActionBuilder::TextRef(const std::string& text)
{
    const uint32_t at = Word(0);
    texts_.push_back({at, text});
    return at;
}

// Equal values are not merged, so each call takes the next index: after a push of two values, the
// next list starts at index 2.
uint32_t ActionBuilder::ValueIndex(const PushValue& value)
{
    values_.push_back(value);
    return static_cast<uint32_t>(values_.size() - 1);
}

ActionBuilder& ActionBuilder::Op(uint8_t code)
{
    code_.push_back(code);
    return *this;
}

ActionBuilder& ActionBuilder::OpByte(uint8_t code, uint8_t value)
{
    code_.push_back(code);
    code_.push_back(value);
    return *this;
}

ActionBuilder& ActionBuilder::OpTwo(uint8_t code, uint16_t value)
{
    code_.push_back(code);
    code_.push_back(static_cast<uint8_t>(value));
    code_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
}

// Unlike OpWord, the operand follows the code directly, without padding.
ActionBuilder& ActionBuilder::OpFour(uint8_t code, uint32_t value)
{
    code_.push_back(code);
    Append(code_, value);
    return *this;
}

ActionBuilder& ActionBuilder::OpWord(uint8_t code, uint32_t value)
{
    code_.push_back(code);
    Align();
    Word(value);
    return *this;
}

ActionBuilder& ActionBuilder::OpText(uint8_t code, const std::string& text)
{
    code_.push_back(code);
    Align();
    TextRef(text);
    return *this;
}

ActionBuilder& ActionBuilder::OpTexts(uint8_t code, const std::string& first, const std::string& second)
{
    code_.push_back(code);
    Align();
    TextRef(first);
    TextRef(second);
    return *this;
}

ActionBuilder& ActionBuilder::Push(const std::vector<PushValue>& values)
{
    code_.push_back(0x96);
    Align();
    Word(static_cast<uint32_t>(values.size()));
    ArrayFixup array{Word(0), {}, {}, {}};
    for (const PushValue& value : values)
        array.words.push_back(ValueIndex(value));
    arrays_.push_back(std::move(array));
    return *this;
}

// The texts become string entries of the same value table that Push uses, so a pool also moves the
// indices of later pushes.
ActionBuilder& ActionBuilder::Pool(const std::vector<std::string>& texts)
{
    code_.push_back(0x88);
    Align();
    Word(static_cast<uint32_t>(texts.size()));
    ArrayFixup array{Word(0), {}, {}, {}};
    for (const std::string& text : texts)
        array.words.push_back(ValueIndex(Str(text)));
    arrays_.push_back(std::move(array));
    return *this;
}

Label ActionBuilder::NewLabel()
{
    // -1 marks a label that is not bound yet; Finish() throws if a branch still points to one.
    labels_.push_back(-1);
    return {static_cast<uint32_t>(labels_.size() - 1)};
}

ActionBuilder& ActionBuilder::Branch(uint8_t code, Label label)
{
    code_.push_back(code);
    Align();
    branches_.emplace_back(Word(0), label.id);
    return *this;
}

ActionBuilder& ActionBuilder::Bind(Label label)
{
    labels_[label.id] = Here();
    return *this;
}

ActionBuilder& ActionBuilder::Function(const std::string& name, const std::vector<std::string>& parameters,
                                       const Body& body)
{
    code_.push_back(0x9B);
    Align();
    TextRef(name);
    Word(static_cast<uint32_t>(parameters.size()));
    ArrayFixup array{Word(0), {}, {}, {}};
    for (size_t i = 0; i < parameters.size(); ++i) {
        // A zero holds the slot until Finish() knows the offset of the parameter's name.
        array.words.push_back(0);
        array.textSlots.push_back(static_cast<int32_t>(i));
        array.slotTexts.push_back(parameters[i]);
    }
    arrays_.push_back(std::move(array));
    const uint32_t lengthAt = Word(0);
    Word(kFilePoolCountMark);
    Word(kFilePoolArrayMark);
    // Taken after the two mark words, so the length counts the body alone.
    const uint32_t start = Here();
    body(*this);
    PatchWord(lengthAt, Here() - start);
    return *this;
}

ActionBuilder& ActionBuilder::FunctionEx(const std::string& name, uint16_t flags,
                                         const std::vector<std::pair<uint32_t, std::string>>& parameters,
                                         const Body& body)
{
    code_.push_back(0x8E);
    Align();
    TextRef(name);
    Word(static_cast<uint32_t>(parameters.size()));
    // The flags fill the upper half of the word: 0x002A is written as 0x002A0000.
    Word(static_cast<uint32_t>(flags) << 16);
    ArrayFixup array{Word(0), {}, {}, {}};
    for (size_t i = 0; i < parameters.size(); ++i) {
        array.words.push_back(parameters[i].first);
        array.words.push_back(0);
        // Each parameter takes two words, the register and then the name, so names sit at odd
        // slots: parameter 1 has its register in word 2 and its name in word 3.
        array.textSlots.push_back(static_cast<int32_t>(2 * i + 1));
        array.slotTexts.push_back(parameters[i].second);
    }
    arrays_.push_back(std::move(array));
    const uint32_t lengthAt = Word(0);
    Word(kFilePoolCountMark);
    Word(kFilePoolArrayMark);
    const uint32_t start = Here();
    body(*this);
    PatchWord(lengthAt, Here() - start);
    return *this;
}

ActionBuilder& ActionBuilder::With(const Body& body)
{
    code_.push_back(0x94);
    Align();
    const uint32_t lengthAt = Word(0);
    const uint32_t start = Here();
    body(*this);
    PatchWord(lengthAt, Here() - start);
    return *this;
}

ActionBuilder& ActionBuilder::Try(const Body& tryBody, const std::string& catchName, const Body& catchBody,
                                  const Body& finallyBody, int32_t catchRegister)
{
    code_.push_back(0x8F);
    Align();
    const uint32_t tryAt = Word(0);
    const uint32_t catchAt = Word(0);
    const uint32_t finallyAt = Word(0);
    // Bit 0 tells of a catch body, bit 1 of a finally body, bit 2 of a catch register, whose
    // number goes in the top byte. Both bodies with register 2 give 0x02000007.
    uint32_t flags = (catchBody ? 1u : 0u) | (finallyBody ? 2u : 0u);
    if (catchRegister >= 0)
        flags |= 4u | (static_cast<uint32_t>(catchRegister) << 24);
    Word(flags);
    if (catchRegister >= 0 || !catchBody)
        Word(0);
    else
        TextRef(catchName);
    // The three bodies follow one another without a gap, each measured from its own start; one
    // that is left out gets length 0.
    uint32_t start = Here();
    tryBody(*this);
    PatchWord(tryAt, Here() - start);
    start = Here();
    if (catchBody)
        catchBody(*this);
    PatchWord(catchAt, Here() - start);
    start = Here();
    if (finallyBody)
        finallyBody(*this);
    PatchWord(finallyAt, Here() - start);
    return *this;
}

std::vector<uint8_t> ActionBuilder::Finish()
{
    for (const auto& [at, label] : branches_) {
        if (labels_[label] < 0)
            throw std::logic_error("branch to an unbound label");
        // The distance counts from the end of the operand. With the operand at 20, a label at 32
        // gives 8 and a label at 16 gives -8, stored as 0xFFFFFFF8.
        PatchWord(at, static_cast<uint32_t>(static_cast<int32_t>(labels_[label]) - static_cast<int32_t>(at + 4)));
    }
    std::vector<uint8_t> image = code_;
    while (image.size() % 4 != 0)
        image.push_back(0);
    // Equal texts share one zero-terminated copy, whether an operand, a value or a parameter name
    // refers to them.
    std::map<std::string, uint32_t> placed;
    auto place = [&](const std::string& text) {
        if (const auto it = placed.find(text); it != placed.end())
            return it->second;
        const auto at = static_cast<uint32_t>(image.size());
        image.insert(image.end(), text.begin(), text.end());
        image.push_back(0);
        placed.emplace(text, at);
        return at;
    };
    for (const TextFixup& fixup : texts_)
        Put(image, fixup.at, place(fixup.text));
    // The values' texts are placed now, although the table is written last, because a text
    // appended later would land among the arrays or inside the table.
    std::vector<uint32_t> valueTexts;
    for (const PushValue& value : values_)
        valueTexts.push_back(value.kind == kKindString ? place(value.text) : 0);
    for (ArrayFixup& array : arrays_) {
        for (size_t i = 0; i < array.textSlots.size(); ++i)
            array.words[array.textSlots[i]] = place(array.slotTexts[i]);
    }
    // Texts can end at any byte; from here on only whole words are appended, so the arrays and the
    // table stay aligned.
    while (image.size() % 4 != 0)
        image.push_back(0);
    for (const ArrayFixup& array : arrays_) {
        // The size before the words are appended is the array's own offset; an empty array gets 0
        // instead.
        Put(image, array.at, array.words.empty() ? 0 : static_cast<uint32_t>(image.size()));
        for (uint32_t word : array.words)
            Append(image, word);
    }
    // ValueTableOffset() gives 0 until this point. Each entry is eight bytes, kind and then
    // payload, so entry 3 begins 24 bytes into the table.
    valueTableOffset_ = static_cast<uint32_t>(image.size());
    for (size_t i = 0; i < values_.size(); ++i) {
        Append(image, values_[i].kind);
        Append(image, values_[i].kind == kKindString ? valueTexts[i] : values_[i].payload);
    }
    return image;
}

}  // namespace kiv_test
