/*
 * Checks, binds and runs the byte-coded scripts that call plays for offense and defense.
 * PlayScriptsInit walks every script, refuses the file on a fault, and otherwise keeps a copy, the
 * registers and a handler for each side in one module-level state. RunScript has the handler
 * prepare the registers, lets the Interpreter step until a result or a fault, and passes the
 * outcome to a post step that turns it into handler requests. Decode and Interpreter::Step read
 * the same instruction layouts, so a change to one needs the same change in the other.
 */
#include "match/flow/state/call_scripts.h"

#include <optional>
#include <set>
#include <vector>

namespace match {
namespace {

constexpr size_t kOffsetBytes = kPlayScriptOffsets * 4;
/// A script that runs longer than this is taken to be looping and ends as if it ran off.
constexpr size_t kMaxSteps = 100000;
// Set in the second byte of a Case, this bit marks a test for the handler in place of a value to
// compare.
constexpr uint8_t kTestByteBits = 0x40;

// The bound file and what its scripts run against. starts holds the offense's scripts first, then
// the defense's. registers points at the caller's set or at own, so a caller's set must outlive
// the binding.
struct BoundScripts {
    std::vector<uint8_t> file;
    std::array<size_t, kPlayScriptOffsets> starts{};
    PlayScriptRegisters own{};
    PlayScriptRegisters* registers = nullptr;
    PlayCallHandler offense = nullptr;
    PlayCallHandler defense = nullptr;
    bool bound = false;
};
BoundScripts scripts;

// The top two bits must be 10: 0x85 names register 5, while 0xC5 is no register byte.
bool IsRegisterByte(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

bool IsTestByte(uint8_t b)
{
    return (b & kTestByteBits) != 0;
}

/// Reads the script bytes with every position checked; a read past the end is a fault.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}
    [[nodiscard]] std::optional<uint8_t> Byte(size_t at) const
    {
        if (at >= data_.size())
            return std::nullopt;
        return data_[at];
    }
    // Branch distances are stored high byte first: 01 02 reads as 258.
    [[nodiscard]] std::optional<uint16_t> Offset(size_t at) const
    {
        const std::optional<uint8_t> high = Byte(at);
        const std::optional<uint8_t> low = Byte(at + 1);
        if (!high || !low)
            return std::nullopt;
        return static_cast<uint16_t>(*high << 8 | *low);
    }
    // Result and auxiliary words are stored low byte first, the reverse of a distance: 01 02 reads
    // as 513.
    [[nodiscard]] std::optional<int16_t> LittleWord(size_t at) const
    {
        const std::optional<uint8_t> low = Byte(at);
        const std::optional<uint8_t> high = Byte(at + 1);
        if (!low || !high)
            return std::nullopt;
        return static_cast<int16_t>(static_cast<uint16_t>(*low | *high << 8));
    }
    /// The operand at the position: its value, or its register, and its length.
    [[nodiscard]] std::optional<PlayScriptOperand> Operand(size_t at) const
    {
        const std::optional<uint8_t> first = Byte(at);
        if (!first)
            return std::nullopt;
        // A register operand is one byte, so it may be the file's last; a second byte is read only
        // for a literal. The register number is checked here because the Interpreter indexes the
        // register array with it directly.
        if (IsRegisterByte(*first)) {
            const PlayScriptOperand operand = DecodePlayScriptOperand(*first, 0);
            if (static_cast<size_t>(operand.value) >= kPlayScriptRegisterCount)
                return std::nullopt;
            return operand;
        }
        const std::optional<uint8_t> second = Byte(at + 1);
        if (!second)
            return std::nullopt;
        return DecodePlayScriptOperand(*first, *second);
    }
    [[nodiscard]] size_t Size() const { return data_.size(); }

private:
    std::span<const uint8_t> data_;
};

/// A decoded instruction: its length and where it may go on.
struct Decoded {
    size_t length = 0;
    std::vector<size_t> next;
    bool ends = false;
};

// A Case is its opcode byte, a test byte or an operand, and a two-byte distance to the next case:
// four bytes with a test or a register, five with a literal. A literal case at 100 has its
// distance at 103 and its body at 105. Checking the opcode is left to the caller.
std::optional<Decoded> DecodeCase(const Reader& reader, size_t at)
{
    const std::optional<uint8_t> second = reader.Byte(at + 1);
    if (!second)
        return std::nullopt;
    size_t length = 0;
    if (IsTestByte(*second)) {
        length = 4;
    } else {
        const std::optional<PlayScriptOperand> value = reader.Operand(at + 1);
        if (!value)
            return std::nullopt;
        length = 1 + value->length + 2;
    }
    // With the distance proved readable here, callers dereference it without a test of their own.
    if (!reader.Offset(at + length - 2))
        return std::nullopt;
    return Decoded{length, {at + length}, false};
}

std::optional<Decoded> Decode(const Reader& reader, size_t at)
{
    const std::optional<uint8_t> op = reader.Byte(at);
    if (!op)
        return std::nullopt;
    const auto kind = static_cast<PlayScriptOp>(*op >> 4);
    const size_t n = *op & 0x0F;
    switch (kind) {
    // At run time an End inside a switch goes on at the block's end; the Switch lists that
    // position itself, so none is named here.
    case PlayScriptOp::End:
        return Decoded{1, {}, true};
    case PlayScriptOp::If: {
        const std::optional<uint16_t> offset = reader.Offset(at + 1);
        if (!offset)
            return std::nullopt;
        size_t p = at + 3;
        for (size_t i = 0; i < n; ++i) {
            const std::optional<PlayScriptOperand> a = reader.Operand(p);
            if (!a)
                return std::nullopt;
            const std::optional<uint8_t> compare = reader.Byte(p + a->length);
            if (!compare || *compare > static_cast<uint8_t>(PlayScriptCompare::NotEqual))
                return std::nullopt;
            const std::optional<PlayScriptOperand> b = reader.Operand(p + a->length + 1);
            if (!b)
                return std::nullopt;
            p += a->length + 1 + b->length;
        }
        // Both ways are followed, whatever the registers will hold. One register-to-literal
        // condition at 200 takes 1 + 1 + 2 bytes after the 3-byte head, so the body starts at 207;
        // a distance of 20 leads to 220.
        return Decoded{p - at, {p, at + *offset}, false};
    }
    case PlayScriptOp::Switch: {
        const std::optional<PlayScriptOperand> value = reader.Operand(at + 1);
        if (!value)
            return std::nullopt;
        const size_t header = at + 1 + value->length;
        const std::optional<uint16_t> blockEnd = reader.Offset(header);
        const std::optional<uint16_t> fallback = reader.Offset(header + 2);
        if (!blockEnd || !fallback)
            return std::nullopt;
        Decoded decoded{header + 4 - at, {at + *blockEnd, at + *fallback}, false};
        size_t p = header + 4;
        for (size_t i = 0; i < n; ++i) {
            const std::optional<uint8_t> caseByte = reader.Byte(p);
            // StepSwitch does not look at this opcode again, so the check that a Case stands here
            // has to be made now.
            if (!caseByte || static_cast<PlayScriptOp>(*caseByte >> 4) != PlayScriptOp::Case)
                return std::nullopt;
            const std::optional<Decoded> entry = DecodeCase(reader, p);
            if (!entry)
                return std::nullopt;
            decoded.next.push_back(p + entry->length);
            p += *reader.Offset(p + entry->length - 2);
        }
        return decoded;
    }
    case PlayScriptOp::ResultSmall:
        return Decoded{1, {}, true};
    case PlayScriptOp::ResultByte:
        return reader.Byte(at + 1) ? std::optional<Decoded>(Decoded{2, {}, true}) : std::nullopt;
    case PlayScriptOp::ResultWord:
        return reader.LittleWord(at + 1) ? std::optional<Decoded>(Decoded{3, {}, true}) : std::nullopt;
    // Reached when a case body runs on into the next case without an End: the header is stepped
    // over and its test is not made.
    case PlayScriptOp::Case:
        return DecodeCase(reader, at);
    case PlayScriptOp::SetAuxiliary:
        return reader.LittleWord(at + 1) ? std::optional<Decoded>(Decoded{3, {at + 3}, false}) : std::nullopt;
    default:
        return Decoded{1, {at + 1}, false};
    }
}

/// Every instruction that a script can reach decodes inside the file, with registers and comparisons in range.
std::optional<std::string> CheckScript(const Reader& reader, size_t start)
{
    std::vector<size_t> work{start};
    // Branches rejoin, and an If with a distance of 0 leads to itself, so each position is decoded
    // once; without this the walk might not end.
    std::set<size_t> seen;
    while (!work.empty()) {
        const size_t at = work.back();
        work.pop_back();
        if (!seen.insert(at).second)
            continue;
        if (at >= reader.Size())
            return "a branch leads to " + std::to_string(at) + ", past the end of the file";
        const std::optional<Decoded> decoded = Decode(reader, at);
        if (!decoded)
            return "the instruction at " + std::to_string(at) +
                   " is damaged (a register, comparison, case or "
                   "offset out of range)";
        for (const size_t next : decoded->next)
            work.push_back(next);
    }
    return std::nullopt;
}

bool Holds(int16_t a, uint8_t compare, int16_t b)
{
    switch (static_cast<PlayScriptCompare>(compare)) {
    case PlayScriptCompare::Equal:
    case PlayScriptCompare::Equal2:
        return a == b;
    case PlayScriptCompare::Less:
        return a < b;
    case PlayScriptCompare::Greater:
        return a > b;
    case PlayScriptCompare::LessEqual:
        return a <= b;
    case PlayScriptCompare::GreaterEqual:
        return a >= b;
    case PlayScriptCompare::NotEqual:
        return a != b;
    }
    return false;
}

// Runs one script. The block stack starts empty, so each run takes a new object; the reader and
// registers are held by reference and must outlive it.
class Interpreter {
public:
    Interpreter(const Reader& reader, PlayScriptRegisters& registers, PlayCallHandler handler)
        : reader_(reader), registers_(registers), handler_(handler)
    {}

    void Run(size_t start)
    {
        size_t pos = start;
        // Distances are unsigned, so a script never branches backwards; only a distance of 0 can
        // repeat an instruction. A failed If would then repeat unchanged, which this limit stops.
        for (size_t steps = 0; steps < kMaxSteps; ++steps) {
            const std::optional<size_t> next = Step(pos);
            if (!next)
                return;
            pos = *next;
        }
        RanOff();
    }

private:
    // Only the kind is written: ResultValue keeps what it held before.
    void RanOff() { registers_[PlayScriptRegister::ResultKind] = static_cast<int16_t>(PlayScriptResult::RanOff); }

    void Finish(PlayScriptResult kind, int16_t value)
    {
        registers_[PlayScriptRegister::ResultValue] = value;
        registers_[PlayScriptRegister::ResultKind] = static_cast<int16_t>(kind);
    }

    // length is written only on success, so callers must see a value before they rely on it.
    std::optional<int16_t> Value(size_t at, size_t& length)
    {
        const std::optional<PlayScriptOperand> operand = reader_.Operand(at);
        if (!operand)
            return std::nullopt;
        length = operand->length;
        if (operand->isRegister)
            return registers_.values[static_cast<size_t>(operand->value)];
        return operand->value;
    }

    /// One instruction; the next position, or none when the script ended (a fault ends it as run off).
    std::optional<size_t> Step(size_t pos)
    {
        const std::optional<uint8_t> op = reader_.Byte(pos);
        if (!op) {
            RanOff();
            return std::nullopt;
        }
        const size_t n = *op & 0x0F;
        switch (static_cast<PlayScriptOp>(*op >> 4)) {
        case PlayScriptOp::End:
            // The innermost switch whose end still lies ahead decides where to go on. Ends at or
            // behind this position belong to switches already left by a jump or by running past
            // them, and are dropped: at 250 with 300 and 180 stacked, 180 goes and the script
            // continues at 300.
            while (depth_ > 0) {
                const size_t end = stack_[--depth_];
                if (end > pos)
                    return end;
            }
            RanOff();
            return std::nullopt;
        case PlayScriptOp::If:
            return StepIf(pos, n);
        case PlayScriptOp::Switch:
            return StepSwitch(pos, n);
        case PlayScriptOp::ResultSmall:
            Finish(PlayScriptResult::Small, static_cast<int16_t>(n));
            return std::nullopt;
        case PlayScriptOp::ResultByte:
            if (const std::optional<uint8_t> value = reader_.Byte(pos + 1))
                Finish(PlayScriptResult::Byte, *value);
            else
                RanOff();
            return std::nullopt;
        case PlayScriptOp::ResultWord:
            if (const std::optional<int16_t> value = reader_.LittleWord(pos + 1))
                Finish(PlayScriptResult::Word, *value);
            else
                RanOff();
            return std::nullopt;
        case PlayScriptOp::Case: {
            const std::optional<Decoded> decoded = DecodeCase(reader_, pos);
            if (!decoded) {
                RanOff();
                return std::nullopt;
            }
            return pos + decoded->length;
        }
        case PlayScriptOp::SetAuxiliary:
            if (const std::optional<int16_t> value = reader_.LittleWord(pos + 1)) {
                registers_[PlayScriptRegister::Auxiliary] = *value;
                return pos + 3;
            }
            RanOff();
            return std::nullopt;
        default:
            return pos + 1;
        }
    }

    // All n conditions must hold; the first that fails leaves at once by the distance, counted
    // from the If's own opcode byte. With n = 0 the body always runs.
    std::optional<size_t> StepIf(size_t pos, size_t n)
    {
        const std::optional<uint16_t> offset = reader_.Offset(pos + 1);
        if (!offset) {
            RanOff();
            return std::nullopt;
        }
        size_t p = pos + 3;
        for (size_t i = 0; i < n; ++i) {
            size_t lengthA = 0;
            size_t lengthB = 0;
            // Each read waits on the one before, so an empty b stands for a failure of any of the
            // three.
            const std::optional<int16_t> a = Value(p, lengthA);
            const std::optional<uint8_t> compare = a ? reader_.Byte(p + lengthA) : std::nullopt;
            const std::optional<int16_t> b = compare ? Value(p + lengthA + 1, lengthB) : std::nullopt;
            if (!b || *compare > static_cast<uint8_t>(PlayScriptCompare::NotEqual)) {
                RanOff();
                return std::nullopt;
            }
            if (!Holds(*a, *compare, *b))
                return pos + *offset;
            p += lengthA + 1 + lengthB;
        }
        return p;
    }

    // Takes the body of the first case that matches, or the fallback. The switch value is read
    // once, so a handler that changes registers during a test does not alter it for later cases.
    std::optional<size_t> StepSwitch(size_t pos, size_t n)
    {
        size_t length = 0;
        const std::optional<int16_t> value = Value(pos + 1, length);
        const size_t header = pos + 1 + length;
        const std::optional<uint16_t> blockEnd = value ? reader_.Offset(header) : std::nullopt;
        const std::optional<uint16_t> fallback = blockEnd ? reader_.Offset(header + 2) : std::nullopt;
        // A full stack must be refused before the push, which would otherwise write past the
        // array.
        if (!fallback || depth_ == stack_.size()) {
            RanOff();
            return std::nullopt;
        }
        // Pushed before a case is chosen, so an End in a case body or in the fallback finds the
        // block's end.
        stack_[depth_++] = pos + *blockEnd;
        size_t p = header + 4;
        for (size_t i = 0; i < n; ++i) {
            const std::optional<Decoded> entry = DecodeCase(reader_, p);
            if (!entry) {
                RanOff();
                return std::nullopt;
            }
            const uint8_t second = *reader_.Byte(p + 1);
            bool matched = false;
            if (IsTestByte(second)) {
                // The handler finds the switch value in ResultKind, lent for the call and put back
                // afterwards; left there, it could pass for a result kind. Without a handler no
                // test matches.
                const int16_t kept = registers_[PlayScriptRegister::ResultKind];
                registers_[PlayScriptRegister::ResultKind] = *value;
                matched = handler_ != nullptr && handler_(PlayCallRequest::Test, registers_, second) != 0;
                registers_[PlayScriptRegister::ResultKind] = kept;
            } else {
                size_t caseLength = 0;
                matched = Value(p + 1, caseLength) == value;
            }
            if (matched)
                return p + entry->length;
            p += *reader_.Offset(p + entry->length - 2);
        }
        return pos + *fallback;
    }

    const Reader& reader_;
    PlayScriptRegisters& registers_;
    PlayCallHandler handler_;
    std::array<size_t, kPlayScriptBlockDepth> stack_{};
    size_t depth_ = 0;
};

// The handler's answer counts only for a Test, so it is dropped here. With a null handler a
// request does nothing.
void Request(PlayCallHandler handler, PlayScriptRegisters& registers, PlayCallRequest request, int32_t value)
{
    if (handler != nullptr)
        (void)handler(request, registers, value);
}

// What a number means depends on both the script and the result kind: a word 255 is CallKneel from
// script 0 and Timeout from script 3, while a byte 255 from script 0 goes to AudiblePlay as a
// play.
void OffensePostStep(int32_t script, PlayScriptRegisters& r)
{
    const PlayCallHandler h = scripts.offense;
    const int16_t kind = r[PlayScriptRegister::ResultKind];
    const int32_t value = r[PlayScriptRegister::ResultValue];
    const bool byteResult = kind == static_cast<int16_t>(PlayScriptResult::Byte);
    const bool wordResult = kind == static_cast<int16_t>(PlayScriptResult::Word);
    switch (script) {
    case 0:
        if (byteResult)
            Request(h, r, PlayCallRequest::AudiblePlay, value);
        else if (wordResult)
            Request(h, r,
                    value == 254   ? PlayCallRequest::CallDone
                    : value == 255 ? PlayCallRequest::CallKneel
                                   : PlayCallRequest::PlayById,
                    value);
        return;
    case 1:
        // Sent whatever the result was, even when the script ran off.
        Request(h, r, PlayCallRequest::PostArgument, r[PlayScriptRegister::PostArgument]);
        return;
    case 2:
        if (byteResult || wordResult) {
            Request(h, r, byteResult ? PlayCallRequest::AudiblePlay : PlayCallRequest::PlayById,
                    value | kPlayChangedBit);
            // Written after the request, so the caller reads 1 for a changed play and -1 for none,
            // whatever the handler left there.
            r[PlayScriptRegister::ResultValue] = 1;
        } else {
            r[PlayScriptRegister::ResultValue] = -1;
        }
        return;
    case 3:
        if (!wordResult)
            return;
        if (value == 252)
            Request(h, r, PlayCallRequest::PlayClockSnap, 0);
        else if (value == 253)
            Request(h, r, PlayCallRequest::TempoSlow, 0);
        else if (value == 254)
            Request(h, r, PlayCallRequest::TempoFast, 0);
        else if (value == 255)
            Request(h, r, PlayCallRequest::Timeout, 0);
        return;
    default:
        break;
    }
}

// Serves script 4 of both sides. 254 declines and 255 accepts in any case; 252 and 253 do the same
// only while ClockFlag is 255. Other values send nothing.
void PenaltyPostStep(PlayCallHandler h, PlayScriptRegisters& r)
{
    const int32_t value = r[PlayScriptRegister::ResultValue];
    const bool widened = r[PlayScriptRegister::ClockFlag] == 255;
    if (value == 254 || (value == 252 && widened))
        Request(h, r, PlayCallRequest::Decline, 0);
    else if (value == 255 || (value == 253 && widened))
        Request(h, r, PlayCallRequest::Accept, 0);
}

// Unlike on offense, no word is special in script 0: 255 goes to PlayById like any other. Script 2
// leaves ResultValue as it is, and script 1 asks for nothing.
void DefensePostStep(int32_t script, PlayScriptRegisters& r)
{
    const PlayCallHandler h = scripts.defense;
    const int16_t kind = r[PlayScriptRegister::ResultKind];
    const int32_t value = r[PlayScriptRegister::ResultValue];
    const bool byteResult = kind == static_cast<int16_t>(PlayScriptResult::Byte);
    const bool wordResult = kind == static_cast<int16_t>(PlayScriptResult::Word);
    switch (script) {
    case 0:
    case 2:
        if (byteResult || wordResult)
            Request(h, r, byteResult ? PlayCallRequest::AudiblePlay : PlayCallRequest::PlayById,
                    script == 2 ? value | kPlayChangedBit : value);
        return;
    case 3:
        if (wordResult && value == 251)
            Request(h, r, PlayCallRequest::DefenseTimeoutWhenSet, 0);
        else if (wordResult && value == 255)
            Request(h, r, PlayCallRequest::Timeout, 0);
        return;
    default:
        return;
    }
}

// The run works on the bound registers, and out receives a copy after the post step, so that
// step's changes are included. A handler must not bind or release scripts during a run: the reader
// looks straight into the file copy.
PlayScriptRegisters& RunScript(PlayScriptRegisters& out, int32_t script, bool offense)
{
    // An unbound or out-of-range call still gives the caller a readable answer, run off, and
    // leaves the bound registers untouched.
    if (!scripts.bound || script < 0 || script >= static_cast<int32_t>(kPlayScriptsPerSide)) {
        out = {};
        out[PlayScriptRegister::ResultKind] = static_cast<int16_t>(PlayScriptResult::RanOff);
        return out;
    }
    PlayScriptRegisters& registers = *scripts.registers;
    const PlayCallHandler handler = offense ? scripts.offense : scripts.defense;
    // Prepare comes before the two resets, so nothing the handler writes to Auxiliary or
    // ResultKind there reaches the script.
    Request(handler, registers, PlayCallRequest::Prepare, script);
    registers[PlayScriptRegister::Auxiliary] = -1;
    registers[PlayScriptRegister::ResultKind] = static_cast<int16_t>(PlayScriptResult::None);
    const Reader reader(scripts.file);
    const size_t start = scripts.starts[static_cast<size_t>(script + (offense ? 0 : kPlayScriptsPerSide))];
    Interpreter(reader, registers, handler).Run(start);
    if (offense) {
        if (script == 4)
            PenaltyPostStep(handler, registers);
        else
            OffensePostStep(script, registers);
    } else {
        if (script == 4)
            PenaltyPostStep(handler, registers);
        else
            DefensePostStep(script, registers);
    }
    out = registers;
    return out;
}

}  // namespace

// A literal is 14 bits in two's complement, high byte first, from -8192 to 8191. The bytes 3F FE
// give 16382, and with the sign bit 0x20 set, 16382 - 16384 = -2. For a register the second
// argument is ignored.
PlayScriptOperand DecodePlayScriptOperand(uint8_t first, uint8_t second)
{
    if (IsRegisterByte(first))
        return {true, static_cast<int16_t>(first & 0x7F), 1};
    int32_t value = (first << 8 | second) & 0x3FFF;
    if ((first & 0x20) != 0)
        value -= 16384;
    return {false, static_cast<int16_t>(value), 2};
}

// Reports the first fault only, and does not touch the scripts bound at the time.
PlayScriptCheck PlayScriptsCheck(std::span<const uint8_t> scriptFile, std::string_view fileName)
{
    const auto refuse = [&](const std::string& what) {
        return PlayScriptCheck{false, std::string(fileName) + ": " + what};
    };
    // Comes first because the loop below reads the offset table without further checks.
    if (scriptFile.size() < kOffsetBytes)
        return refuse("the file is shorter than its ten offsets");
    const Reader reader(scriptFile);
    for (size_t i = 0; i < kPlayScriptOffsets; ++i) {
        const size_t offset = static_cast<size_t>(scriptFile[i * 4]) << 24 |
                              static_cast<size_t>(scriptFile[i * 4 + 1]) << 16 |
                              static_cast<size_t>(scriptFile[i * 4 + 2]) << 8 | scriptFile[i * 4 + 3];
        if (offset < kOffsetBytes || offset >= scriptFile.size())
            return refuse("script " + std::to_string(i) + " starts outside the file");
        if (const std::optional<std::string> fault = CheckScript(reader, offset))
            return refuse("script " + std::to_string(i) + ": " + *fault);
    }
    return {true, {}};
}

// A refused file also unbinds the one bound before, so a failed call leaves nothing to run. With
// null registers the scripts use own, which keeps its values from one binding to the next.
PlayScriptCheck PlayScriptsInit(std::span<const uint8_t> scriptFile, std::string_view fileName,
                                PlayScriptRegisters* registers, PlayCallHandler offense, PlayCallHandler defense)
{
    PlayScriptCheck check = PlayScriptsCheck(scriptFile, fileName);
    if (!check.ok) {
        PlayScriptsRelease();
        return check;
    }
    // The scripts keep their own copy with the offsets apart, so binding again never converts anything twice.
    scripts.file.assign(scriptFile.begin(), scriptFile.end());
    for (size_t i = 0; i < kPlayScriptOffsets; ++i)
        scripts.starts[i] = static_cast<size_t>(scriptFile[i * 4]) << 24 |
                            static_cast<size_t>(scriptFile[i * 4 + 1]) << 16 |
                            static_cast<size_t>(scriptFile[i * 4 + 2]) << 8 | scriptFile[i * 4 + 3];
    scripts.registers = registers != nullptr ? registers : &scripts.own;
    scripts.offense = offense;
    scripts.defense = defense;
    scripts.bound = true;
    return check;
}

// starts and own are left as they are; bound going false is what keeps RunScript from using them.
void PlayScriptsRelease()
{
    scripts.file.clear();
    scripts.registers = nullptr;
    scripts.offense = nullptr;
    scripts.defense = nullptr;
    scripts.bound = false;
}

bool PlayScriptsBound()
{
    return scripts.bound;
}

// The reference returned is out itself, not the bound registers.
PlayScriptRegisters& RunOffenseScript(PlayScriptRegisters& out, int32_t script)
{
    return RunScript(out, script, true);
}

PlayScriptRegisters& RunDefenseScript(PlayScriptRegisters& out, int32_t script)
{
    return RunScript(out, script, false);
}

}  // namespace match
