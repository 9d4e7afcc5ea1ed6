// Assembles action blocks in their file form, byte for byte as a movie stores them: codes, aligned operands, texts
// and arrays addressed by offsets from the image start, and the value table that push lists index. Tests build
// scripts with it and hand the image to the real loader and interpreter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kiv_test {

/// One entry of a push list or constant pool.
struct PushValue {
    uint32_t kind;
    uint32_t payload;
    std::string text;
};
PushValue Str(std::string text);
PushValue Int(int32_t value);
PushValue Flt(float value);
PushValue Bool(bool value);
PushValue Undef();
PushValue Reg(uint32_t index);
PushValue Const(uint32_t index);

struct Label {
    uint32_t id;
};

class ActionBuilder {
public:
    ActionBuilder();

    /// A code without operand (or 0 to end the block).
    ActionBuilder& Op(uint8_t code);
    ActionBuilder& OpByte(uint8_t code, uint8_t value);
    ActionBuilder& OpTwo(uint8_t code, uint16_t value);
    ActionBuilder& OpFour(uint8_t code, uint32_t value);
    ActionBuilder& OpWord(uint8_t code, uint32_t value);
    ActionBuilder& OpText(uint8_t code, const std::string& text);
    ActionBuilder& OpTexts(uint8_t code, const std::string& first, const std::string& second);
    ActionBuilder& Push(const std::vector<PushValue>& values);
    ActionBuilder& Pool(const std::vector<std::string>& texts);
    ActionBuilder& End() { return Op(0); }

    [[nodiscard]] Label NewLabel();
    /// A branch (0x99, 0x9D, 0xB8) to a label bound before or after.
    ActionBuilder& Branch(uint8_t code, Label label);
    ActionBuilder& Bind(Label label);

    using Body = std::function<void(ActionBuilder&)>;
    ActionBuilder& Function(const std::string& name, const std::vector<std::string>& parameters, const Body& body);
    /// A function with registers: (register, name) per parameter and the preload flags.
    ActionBuilder& FunctionEx(const std::string& name, uint16_t flags,
                              const std::vector<std::pair<uint32_t, std::string>>& parameters, const Body& body);
    ActionBuilder& With(const Body& body);
    /// Catch into a variable (or a register when `catchRegister` >= 0); empty bodies are left out.
    ActionBuilder& Try(const Body& tryBody, const std::string& catchName, const Body& catchBody,
                       const Body& finallyBody, int32_t catchRegister = -1);

    /// Offset of the next code byte.
    [[nodiscard]] uint32_t Here() const { return static_cast<uint32_t>(code_.size()); }
    /// The whole image: code from `CodeStart()`, then texts, arrays and the value table.
    [[nodiscard]] std::vector<uint8_t> Finish();
    [[nodiscard]] uint32_t CodeStart() const { return kCodeStart; }
    [[nodiscard]] uint32_t ValueTableOffset() const { return valueTableOffset_; }
    [[nodiscard]] uint32_t ValueCount() const { return static_cast<uint32_t>(values_.size()); }

    static constexpr uint32_t kCodeStart = 16;

private:
    void Align();
    uint32_t Word(uint32_t value);
    void PatchWord(uint32_t at, uint32_t value);
    uint32_t TextRef(const std::string& text);
    uint32_t ValueIndex(const PushValue& value);

    std::vector<uint8_t> code_;
    struct TextFixup {
        uint32_t at;
        std::string text;
    };
    std::vector<TextFixup> texts_;
    struct ArrayFixup {
        uint32_t at;
        std::vector<uint32_t> words;
        std::vector<int32_t> textSlots;
        std::vector<std::string> slotTexts;
    };
    std::vector<ArrayFixup> arrays_;
    std::vector<PushValue> values_;
    std::vector<int64_t> labels_;
    std::vector<std::pair<uint32_t, uint32_t>> branches_;
    uint32_t valueTableOffset_ = 0;
};

}  // namespace kiv_test
