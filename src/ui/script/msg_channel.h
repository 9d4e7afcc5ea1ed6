// "Msg", the movies' generic request channel to the game: a script starts a request with two numbers, sends its
// values, and ends it by naming the results it wants back. The game side is the UI's game-call hook, which reads
// the argument list and fills the result list; both lists hold at most 20 typed values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace ui {

enum class GameCallType : uint8_t { Text = 0, Integer = 1, Float = 2, Boolean = 3, OwnedText = 4, None = 5 };

class GameCallArgs {
public:
    static constexpr size_t kCapacity = 20;
    /// Appending to a full list does nothing.
    void AddInteger(int32_t value);
    void AddFloat(float value);
    void AddBoolean(bool value);
    void AddText(std::string text);
    [[nodiscard]] size_t Count() const { return count_; }
    /// `None` past the count.
    [[nodiscard]] GameCallType TypeAt(size_t index) const;
    [[nodiscard]] int32_t IntegerAt(size_t index) const;
    [[nodiscard]] float FloatAt(size_t index) const;
    [[nodiscard]] bool BooleanAt(size_t index) const;
    [[nodiscard]] std::string TextAt(size_t index) const;
    void Clear();

private:
    using Value = std::variant<std::monostate, int32_t, float, bool, std::string>;
    std::array<Value, kCapacity> values_{};
    size_t count_ = 0;
};

/// The game's answer to a request: reads `arguments`, fills `results`.
using GameCallHook = void (*)(uint32_t requestId, const GameCallArgs& arguments, GameCallArgs& results);

/// Makes and registers the "Msg" object; the hook may be null (nothing answers then).
void CreateMsgChannel(GameCallHook hook);
void DestroyMsgChannel();

}  // namespace ui
