// The play-call decision scripts: small byte-code programs, loaded as data, that decide for a side which formation
// or play to pick, whether to call a timeout, hurry, spike or kneel, accept a penalty and the like. A script reads
// a register file that the side's handler fills with the situation, branches on it and ends with a result; a
// post-step per script turns the result into requests to the same handler. One handler serves the side in
// possession and one the other side.
//
// The script file begins with ten 32-bit big-endian offsets (offense scripts 0-4, then defense scripts 0-4). The
// file is checked once when it is bound: every offset, branch, register and block nesting is in range, or the file
// is refused and the error names it. The interpreter also bounds every read, so a script that would leave its data
// ends with result kind 3, which no post-step acts on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace match {

inline constexpr size_t kPlayScriptRegisterCount = 44;
inline constexpr size_t kPlayScriptsPerSide = 5;
inline constexpr size_t kPlayScriptOffsets = 10;
/// The deepest nesting of switches that a script may use.
inline constexpr size_t kPlayScriptBlockDepth = 16;

/// Registers that the interpreter writes, and those the post-steps read.
enum class PlayScriptRegister : uint8_t {
    PostArgument = 20,     ///< offense script 1 hands it to request 10
    PenaltyDecision = 36,  ///< the handler's answer to a foul: 255 accept, 254 decline
    ClockFlag = 39,        ///< 255 widens the kneel and spike choices of script 4
    ResultKind = 41,
    Auxiliary = 42,  ///< set by the 0x7_ instruction
    ResultValue = 43,
};
enum class PlayScriptResult : int16_t { None = 0, Byte = 1, Word = 2, RanOff = 3, Small = 4 };

/// The situation a handler fills and the results the interpreter leaves.
struct PlayScriptRegisters {
    std::array<int16_t, kPlayScriptRegisterCount> values{};

    [[nodiscard]] int16_t& operator[](PlayScriptRegister r) { return values[static_cast<size_t>(r)]; }
    [[nodiscard]] int16_t operator[](PlayScriptRegister r) const { return values[static_cast<size_t>(r)]; }
};
static_assert(sizeof(PlayScriptRegisters) == 88);

/// The requests a script run makes of its side's handler.
enum class PlayCallRequest : int32_t {
    Prepare = 0,
    Timeout = 1,
    TempoFast = 2,
    TempoSlow = 3,
    PlayClockSnap = 4,
    CallDone = 5,
    Accept = 6,
    Decline = 7,
    AudiblePlay = 8,
    PlayById = 9,
    PostArgument = 10,
    Test = 11,
    CallKneel = 12,
    DefenseTimeoutWhenSet = 13,
};
/// A value that carries this bit asks the handler to apply a play change (the play was audibled).
inline constexpr int32_t kPlayChangedBit = 0x8000;
/// A side's handler: (request, registers, value) -> its answer.
using PlayCallHandler = int32_t (*)(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value);

/// The instruction set, by the high four bits of an instruction's first byte.
enum class PlayScriptOp : uint8_t {
    End = 0x0,
    If = 0x1,
    Switch = 0x2,
    ResultSmall = 0x3,
    ResultByte = 0x4,
    ResultWord = 0x5,
    Case = 0x6,
    SetAuxiliary = 0x7,
};
/// Comparison codes of a condition.
enum class PlayScriptCompare : uint8_t {
    Equal = 0,
    Equal2 = 1,
    Less = 2,
    Greater = 3,
    LessEqual = 4,
    GreaterEqual = 5,
    NotEqual = 6,
};

/// The outcome of binding a script file.
struct PlayScriptCheck {
    bool ok = false;
    std::string error;  ///< names the file and the fault
};
/// Checks the script file and, when it is sound, binds it with the register file and the two handlers for the match.
/// A file that is refused leaves no scripts bound; binding again replaces the earlier binding.
[[nodiscard]] PlayScriptCheck PlayScriptsInit(std::span<const uint8_t> scriptFile, std::string_view fileName,
                                              PlayScriptRegisters* registers, PlayCallHandler offense,
                                              PlayCallHandler defense);
void PlayScriptsRelease();
[[nodiscard]] bool PlayScriptsBound();
/// Checks a script file without binding it.
[[nodiscard]] PlayScriptCheck PlayScriptsCheck(std::span<const uint8_t> scriptFile, std::string_view fileName);

/// Runs offense (defense) script 0-4: prepare, interpret, post-step; the registers are copied to the record.
PlayScriptRegisters& RunOffenseScript(PlayScriptRegisters& out, int32_t script);
PlayScriptRegisters& RunDefenseScript(PlayScriptRegisters& out, int32_t script);

/// Reads an operand at the position: a register (0x80-0xBF) or a 14-bit immediate; its length in bytes.
struct PlayScriptOperand {
    bool isRegister = false;
    int16_t value = 0;  ///< the immediate, or the register number
    uint8_t length = 0;
};
[[nodiscard]] PlayScriptOperand DecodePlayScriptOperand(uint8_t first, uint8_t second);

}  // namespace match
