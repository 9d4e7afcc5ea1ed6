/*
 * Turns script text into byte code in a single forward pass, appending instructions as each line
 * is parsed. Run handles one script at a time, while Block and Statement call each other to follow
 * nested conditions; they share one line cursor, one code buffer and the current side. The length
 * of a conditional body is unknown until it has been emitted, so its field starts as zeros and is
 * patched afterwards. Each length counts from its own instruction, so a finished script can be
 * placed at any offset behind the table.
 */
#include "content/playbooks/call_assembler.h"

#include <algorithm>
#include <array>
#include <optional>

namespace content::playbooks {
namespace {

// Set on a register operand's single byte. A number's first byte is at most 0x3F, so this bit
// alone tells the two kinds of operand apart.
constexpr uint8_t kRegisterMark = 0x80;
constexpr int32_t kImmediateLeast = -8192;
constexpr int32_t kImmediateMost = 8191;
constexpr size_t kScriptCount = 10;
// The count shares a byte with kIfOp and has only the low four bits.
constexpr size_t kMaxConditions = 15;
// Must stay equal to the number of "rand" in CallScriptRegisters, since Pick emits it without a
// lookup.
constexpr int32_t kRandomRegister = 10;

// The low nibble is free for an operand: kIfOp carries its condition count there and kSmallOp its
// value.
enum : uint8_t { kEndOp = 0x00, kIfOp = 0x10, kSmallOp = 0x30, kByteOp = 0x40, kWordOp = 0x50, kAuxOp = 0x70 };

/// Named results, as the post-steps read them.
const std::map<std::string, int32_t> kNamedWords = {
    {"done", 254},   {"kneel", 255},   {"runclock", 252},         {"slow", 253}, {"hurry", 254}, {"timeout", 255},
    {"accept", 255}, {"decline", 254}, {"timeout-when-set", 251},
};

struct Compare {
    const char* text;
    uint8_t code;
};
constexpr std::array<Compare, 6> kCompares = {{{"==", 0}, {"<", 2}, {">", 3}, {"<=", 4}, {">=", 5}, {"!=", 6}}};

// Good for one Run, as the line cursor is not rewound. Lines and names are held by reference and
// must outlive it.
class Assembler {
public:
    Assembler(std::vector<TextLine>& lines, const ScriptNames& names) : lines_(lines), names_(names) {}

    std::vector<uint8_t> Run()
    {
        std::array<std::optional<std::vector<uint8_t>>, kScriptCount> scripts;
        while (next_ < lines_.size()) {
            TextLine& line = lines_[next_++];
            line.Expect("script");
            const std::string& side = line.Word("offense or defense");
            if (side != "offense" && side != "defense")
                line.Fail("a script is `offense` or `defense`");
            side_ = side == "offense" ? 0 : 1;
            const int32_t index = line.Integer("the script number", 0, 4);
            line.ExpectEnd();
            // Offense takes slots 0-4 and defense 5-9, so defense script 2 lands in slot 7.
            const size_t slot = static_cast<size_t>(side_ * 5 + index);
            if (scripts[slot])
                line.Fail("script " + side + " " + std::to_string(index) + " is given twice");
            code_.clear();
            Block(line, false);
            // Closes the script for runs in which no result applied. It also keeps them from
            // continuing into the script stored next.
            code_.push_back(kEndOp);
            scripts[slot] = code_;
        }
        std::vector<uint8_t> file(kScriptCount * 4, 0);
        // Slots without a script all point to one shared end instruction at offset 40, right after
        // the table, so the first real script starts at 41.
        const size_t emptyScript = file.size();
        file.push_back(kEndOp);
        for (size_t i = 0; i < kScriptCount; ++i) {
            size_t offset = emptyScript;
            if (scripts[i]) {
                offset = file.size();
                file.insert(file.end(), scripts[i]->begin(), scripts[i]->end());
            }
            for (size_t b = 0; b < 4; ++b)
                file[i * 4 + b] = static_cast<uint8_t>(offset >> (24 - 8 * b));
        }
        return file;
    }

private:
    /// Statements up to `end` (a script) or `}` (a block).
    void Block(TextLine& opened, bool brace)
    {
        while (next_ < lines_.size()) {
            TextLine& line = lines_[next_++];
            if (line.Accept(brace ? "}" : "end")) {
                line.ExpectEnd();
                return;
            }
            Statement(line);
        }
        // Running out of lines is reported at the line that opened the block, since that is where
        // the missing terminator belongs.
        opened.Fail(brace ? "the block has no `}`" : "the script has no `end`");
    }

    void Statement(TextLine& line)
    {
        if (line.Accept("->")) {
            Result(line);
            line.ExpectEnd();
            return;
        }
        if (line.Accept("aux")) {
            // The range admits both signed and unsigned 16-bit spellings: -1 and 65535 both give
            // the bytes FF FF.
            Word(kAuxOp, line.Integer("the value", -32768, 65535));
            line.ExpectEnd();
            return;
        }
        line.Expect("if");
        const size_t start = code_.size();
        // Gathered apart from the code because their count belongs in the instruction byte that
        // precedes them.
        std::vector<uint8_t> conditions;
        size_t count = 0;
        do {
            Operand(line, conditions);
            conditions.push_back(CompareCode(line));
            Operand(line, conditions);
            ++count;
        } while (line.Accept("and"));
        if (count > kMaxConditions)
            line.Fail("at most 15 conditions");
        code_.push_back(static_cast<uint8_t>(kIfOp | count));
        code_.push_back(0);
        code_.push_back(0);
        code_.insert(code_.end(), conditions.begin(), conditions.end());
        if (line.Accept("->")) {
            Result(line);
            line.ExpectEnd();
        } else {
            line.Expect("{");
            line.ExpectEnd();
            Block(line, true);
        }
        // Counts from the instruction byte to just past the body. For example, `if down == 4 ->
        // kneel` becomes 11 00 0A 83 00 00 04 50 FF 00, ten bytes, hence 00 0A. Patching goes by
        // index because the buffer may have moved while the body grew.
        const size_t offset = code_.size() - start;
        if (offset > 0xFFFF)
            line.Fail("the block is too long");
        code_[start + 1] = static_cast<uint8_t>(offset >> 8);
        code_[start + 2] = static_cast<uint8_t>(offset & 0xFF);
    }

    uint8_t CompareCode(TextLine& line)
    {
        const std::string& word = line.Word("a comparison");
        for (const Compare& compare : kCompares) {
            if (word == compare.text)
                return compare.code;
        }
        line.Fail("`" + word + "` is not a comparison (== != < > <= >=)");
    }

    void Immediate(TextLine& line, int32_t value, std::vector<uint8_t>& out)
    {
        if (value < kImmediateLeast || value > kImmediateMost)
            line.Fail(std::to_string(value) + " does not fit in 14 bits");
        // Two's complement cut to 14 bits, high byte first, unlike the low-first order in Word: -1
        // becomes 3F FF and 300 becomes 01 2C.
        const auto bits = static_cast<uint32_t>(value) & 0x3FFF;
        out.push_back(static_cast<uint8_t>(bits >> 8));
        out.push_back(static_cast<uint8_t>(bits & 0xFF));
    }

    void Operand(TextLine& line, std::vector<uint8_t>& out)
    {
        if (line.Accept("play")) {
            // A comparison may name a play of either book, and its id must fit the 14-bit range
            // like any other number.
            Immediate(line, PlayId(line, line.Word("a play's name"), true), out);
            return;
        }
        const std::string& word = line.Word("a register or a number");
        const auto& registers = CallScriptRegisters();
        if (const auto found = registers.find(word); found != registers.end()) {
            out.push_back(static_cast<uint8_t>(kRegisterMark | found->second));
            return;
        }
        try {
            size_t used = 0;
            const int32_t value = std::stoi(word, &used);
            // Rejects words with a numeric start, such as "12x", which stoi would otherwise read
            // as 12.
            if (used == word.size()) {
                Immediate(line, value, out);
                return;
            }
        } catch (const std::logic_error&) {
        }
        line.Fail("`" + word + "` is neither a register nor a number");
    }

    // Looks in the current side's book first, so that one wins when both books use the name.
    // Without eitherBook the search stops there, which keeps a script from calling the other
    // side's play.
    int32_t PlayId(TextLine& line, const std::string& name, bool eitherBook)
    {
        for (const int32_t side : {side_, 1 - side_}) {
            if (const auto* plays = names_.plays[static_cast<size_t>(side)]) {
                if (const auto found = plays->find(name); found != plays->end())
                    return found->second;
            }
            if (!eitherBook)
                break;
        }
        line.Fail("no play \"" + name + "\" in the " + std::string(side_ == 0 ? "offense" : "defense") + " book");
    }

    // The value goes low byte first, while jump lengths and the offset table go high byte first.
    void Word(uint8_t op, int32_t value)
    {
        code_.push_back(op);
        code_.push_back(static_cast<uint8_t>(value & 0xFF));
        code_.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }

    void Result(TextLine& line)
    {
        if (line.Accept("play")) {
            Word(kWordOp, PlayId(line, line.Word("a play's name"), false));
        } else if (line.Accept("pick")) {
            Pick(line, line.Integer("the group", 1, 255));
        } else if (line.Accept("word")) {
            Word(kWordOp, line.Integer("the value", 0, 65535));
        } else if (line.Accept("byte")) {
            code_.push_back(kByteOp);
            code_.push_back(static_cast<uint8_t>(line.Integer("the value", 0, 255)));
        } else if (line.Accept("small")) {
            code_.push_back(static_cast<uint8_t>(kSmallOp | line.Integer("the value", 0, 15)));
        } else if (line.Accept("stop")) {
            // The same byte that closes a script, here usable inside a condition.
            code_.push_back(kEndOp);
        } else {
            const std::string& word = line.Word("a result");
            const auto found = kNamedWords.find(word);
            if (found == kNamedWords.end())
                line.Fail("`" + word + "` is not a result");
            Word(kWordOp, found->second);
        }
    }

    /// A draw among the group's plays by their weights, on the random register (0-99).
    void Pick(TextLine& line, int32_t group)
    {
        const auto* groups = names_.groups[static_cast<size_t>(side_)];
        // An empty group must be refused here, because the last play is read unconditionally
        // below.
        if (groups == nullptr || !groups->contains(group) || groups->at(group).empty())
            line.Fail("the book has no plays in group " + std::to_string(group));
        const auto& plays = groups->at(group);
        int32_t total = 0;
        for (const auto& [play, weight] : plays)
            total += weight;
        // Also guards the division by total.
        if (total <= 0)
            line.Fail("the plays of group " + std::to_string(group) + " weigh nothing");
        int32_t running = 0;
        int32_t previous = 0;
        // Each play but the last gets a test against the cumulative share, and the last takes what
        // remains. Weights 1, 1 and 2 give `rand < 25`, `rand < 50`, then the third play. The draw
        // relies on the first matching test ending the script, so the order matters.
        for (size_t i = 0; i + 1 < plays.size(); ++i) {
            running += plays[i].second;
            const int32_t threshold = running * 100 / total;
            // A share that rounds down to no new percent would yield a test that can never be the
            // first to match, so it is left out. Its weight still counts in the running sum.
            if (threshold <= previous)
                continue;
            previous = threshold;
            const size_t start = code_.size();
            // One condition: the random register, then comparison code 2, which is `<`.
            code_.insert(code_.end(), {static_cast<uint8_t>(kIfOp | 1), 0, 0,
                                       static_cast<uint8_t>(kRegisterMark | kRandomRegister), 2});
            Immediate(line, threshold, code_);
            Word(kWordOp, plays[i].first);
            const size_t offset = code_.size() - start;
            code_[start + 1] = static_cast<uint8_t>(offset >> 8);
            code_[start + 2] = static_cast<uint8_t>(offset & 0xFF);
        }
        Word(kWordOp, plays.back().first);
    }

    std::vector<TextLine>& lines_;
    const ScriptNames& names_;
    size_t next_ = 0;
    int32_t side_ = 0;
    std::vector<uint8_t> code_;
};

}  // namespace

// The numbers go into the byte code as they are and must stay below 0x80 to leave room for the
// register mark. The gaps in the numbering are deliberate positions, so entries cannot be
// renumbered in sequence.
const std::map<std::string, uint8_t>& CallScriptRegisters()
{
    static const std::map<std::string, uint8_t> kRegisters = {
        {"offtimeouts", 0},   {"deftimeouts", 1}, {"score", 2},       {"down", 3},        {"togo", 4},
        {"goal", 5},          {"quarter", 6},     {"qsec", 7},        {"hsec", 8},        {"gsec", 9},
        {"rand", 10},         {"rand2", 11},      {"playclock", 12},  {"ballx", 13},      {"weather", 14},
        {"clock", 15},        {"kickoff", 16},    {"try", 17},        {"offside", 18},    {"offrating", 20},
        {"side", 21},         {"offplay", 22},    {"defplay", 23},    {"offskivor", 24},  {"defskivor", 25},
        {"kind2", 26},        {"kind3", 27},      {"spike", 28},      {"kneeling", 29},   {"wind", 30},
        {"temperature", 31},  {"kicker", 33},     {"offcontrol", 34}, {"defcontrol", 35}, {"penyards", 38},
        {"clockmatters", 39}, {"penswing", 40},   {"result", 41},     {"auxiliary", 42},  {"value", 43},
    };
    return kRegisters;
}

std::vector<uint8_t> AssembleCallScripts(const std::filesystem::path& file, const ScriptNames& names)
{
    std::vector<TextLine> lines = ReadLines(file);
    return Assembler(lines, names).Run();
}

}  // namespace content::playbooks
