/*
 * Turns the action bytecode of a movie image into records whose values, branches and nested bodies
 * are checked and resolved. Loading goes through FixupActionBlock to Decode, which walks the bytes
 * with a Decoder up to code 0 and then has it turn byte offsets into record indexes. All blocks
 * append to the same vectors of records, texts, value lists, functions and try definitions, and a
 * record points into them by index. Unloading takes the same entry point to Release, which gives
 * back the values that the block's lists hold. One running counter passes through both directions.
 */
#include "kiv/actions/action_block.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "kiv/values/names.h"
#include "kiv/values/value.h"

namespace kiv {

namespace {

constexpr uint32_t kWordBytes = 4;
constexpr uint32_t kValueEntryBytes = 8;
constexpr uint32_t kRegisterParameterBytes = 8;
// The limit applies to the records of all blocks together, since every block appends to the same
// vector; it comes to 4,194,304.
constexpr uint32_t kMaxRecords = 1u << 22;
// The preload flags sit in the upper 16 bits of their word, so 0x00050003 yields flags 5.
constexpr uint32_t kPreloadFlagShift = 16;
constexpr uint32_t kFunctionWords = 6;
constexpr uint32_t kFunctionExWords = 7;
constexpr uint32_t kTryWords = 5;

// A run of codes that share one operand layout; both ends are inclusive, so a single code has
// first equal to last.
struct CodeClass {
    uint8_t first;
    uint8_t last;
    KivOperandClass operandClass;
};

/// Codes below 0x81 without an operand that have a handler; every other code below 0x81 has none.
constexpr std::array<uint8_t, 120> kPlainCodes{
    0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
    0x17, 0x18, 0x1C, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x30,
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56,
    0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x69, 0x70, 0x71,
    0x72, 0x73, 0x74, 0x75, 0x76, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Gaps between the entries are meaningful: a code in none of them, such as 0x82, is Invalid and
// stops the load. The entries don't overlap, so their order has no effect on the result.
constexpr std::array kOperandCodes{
    CodeClass{0x81, 0x81, KivOperandClass::AlignedWord},
    CodeClass{0x83, 0x83, KivOperandClass::TwoTexts},
    CodeClass{0x87, 0x87, KivOperandClass::AlignedWord},
    CodeClass{0x88, 0x88, KivOperandClass::ValueList},
    CodeClass{0x8A, 0x8A, KivOperandClass::None},
    CodeClass{0x8B, 0x8C, KivOperandClass::AlignedText},
    CodeClass{0x8E, 0x8E, KivOperandClass::FunctionWithRegisters},
    CodeClass{0x8F, 0x8F, KivOperandClass::Try},
    CodeClass{0x94, 0x94, KivOperandClass::With},
    CodeClass{0x96, 0x96, KivOperandClass::ValueList},
    CodeClass{0x99, 0x99, KivOperandClass::AlignedWord},
    CodeClass{0x9A, 0x9A, KivOperandClass::None},
    CodeClass{0x9B, 0x9B, KivOperandClass::Function},
    CodeClass{0x9D, 0x9D, KivOperandClass::AlignedWord},
    CodeClass{0x9E, 0x9E, KivOperandClass::None},
    CodeClass{0x9F, 0x9F, KivOperandClass::AlignedWord},
    CodeClass{0xA1, 0xA1, KivOperandClass::AlignedText},
    CodeClass{0xA2, 0xA2, KivOperandClass::Byte},
    CodeClass{0xA3, 0xA3, KivOperandClass::TwoBytes},
    CodeClass{0xA4, 0xA7, KivOperandClass::AlignedText},
    CodeClass{0xAE, 0xB3, KivOperandClass::Byte},
    CodeClass{0xB4, 0xB4, KivOperandClass::FourBytes},
    CodeClass{0xB5, 0xB5, KivOperandClass::Byte},
    CodeClass{0xB6, 0xB6, KivOperandClass::TwoBytes},
    CodeClass{0xB7, 0xB7, KivOperandClass::FourBytes},
    CodeClass{0xB8, 0xB8, KivOperandClass::AlignedWord},
};

// Rounds up to a multiple of four and leaves multiples alone: 6 becomes 8, 8 stays 8. It works on
// offsets from the start of the movie data, not on memory addresses.
constexpr uint32_t AlignUp(uint32_t n)
{
    return (n + kWordBytes - 1) / kWordBytes * kWordBytes;
}

// Tells which aligned words are displacements. Read uses it to queue a target for resolving, and
// Resolve uses it to choose between BadBranch and BadLength.
bool IsBranch(KivActionCode code)
{
    return code == KivActionCode::Jump || code == KivActionCode::BranchIfTrue || code == KivActionCode::BranchIfFalse;
}

}  // namespace

// The answer decides how many bytes Read consumes, so a wrong class would put every later record
// of the walk out of step. Codes up to 0x80 must be in the plain list, and higher ones must fall
// in a range; 0x16 is in neither and gives Invalid.
KivOperandClass OperandClassOf(uint8_t code)
{
    if (code < 0x81) {
        // Zero is answered before the search because the plain list is padded with zeros; it is
        // the code that ends a block.
        if (code == 0)
            return KivOperandClass::None;
        return std::find(kPlainCodes.begin(), kPlainCodes.end(), code) != kPlainCodes.end() ? KivOperandClass::None
                                                                                            : KivOperandClass::Invalid;
    }
    for (const CodeClass& entry : kOperandCodes) {
        if (code >= entry.first && code <= entry.last)
            return entry.operandClass;
    }
    return KivOperandClass::Invalid;
}

const char* KivLoadErrorText(KivLoadError error)
{
    switch (error) {
    case KivLoadError::Ok:
        return "ok";
    case KivLoadError::OffsetOutOfRange:
        return "an offset lies outside the movie data";
    case KivLoadError::UnknownCode:
        return "an action code has no meaning";
    case KivLoadError::TruncatedOperand:
        return "an operand runs past the movie data";
    case KivLoadError::UnterminatedText:
        return "a text has no terminator inside the movie data";
    case KivLoadError::BadValueIndex:
        return "a value index lies outside the value table";
    case KivLoadError::BadValueKind:
        return "a value-table entry has an unknown kind";
    case KivLoadError::BadBranch:
        return "a branch does not land on a record of its block";
    case KivLoadError::BadLength:
        return "a block length does not end on a record";
    case KivLoadError::TooLarge:
        return "the action code is too large";
    case KivLoadError::NoRoom:
        return "the pool has no room for the action code's values";
    }
    return "unknown";
}

// Working state for one Decode call. It appends straight to the program's vectors, so Decode has
// to undo the values and records if a step fails.
struct KivActionProgram::Decoder {
    KivActionProgram& program;
    // Index of the block's first record. Lookups start here so that a branch can't land on a
    // record of a block loaded earlier.
    uint32_t firstRecord;
    // Refers to the caller's counter, so values made before a failure stay counted.
    uint32_t& counter;
    // Pairs of a record index and the byte offset it refers to. They wait until the walk is over
    // because a forward target has no record yet.
    std::vector<std::pair<uint32_t, uint32_t>> fixups;

    [[nodiscard]] std::span<const uint8_t> Data() const { return program.image_.data; }

    bool Word(uint32_t at, uint32_t& value) const
    {
        // The first test keeps the subtraction from wrapping. With 10 bytes of data, offset 7
        // leaves 3 and fails, while offset 6 leaves exactly 4 and passes.
        if (at > Data().size() || Data().size() - at < kWordBytes)
            return false;
        // Copying the bytes allows an offset that isn't aligned, which FourBytes operands can
        // have.
        std::memcpy(&value, Data().data() + at, kWordBytes);
        return true;
    }

    KivLoadError Text(uint32_t offset, QvStringC& out) const
    {
        // Offset 0 stands for no text and succeeds with an empty one. Callers that need a real
        // text must test for 0 themselves, as MakeValue does.
        if (offset == 0) {
            out.Clear();
            return KivLoadError::Ok;
        }
        if (offset >= Data().size())
            return KivLoadError::OffsetOutOfRange;
        const auto* start = reinterpret_cast<const char*>(Data().data() + offset);
        // The search is bounded by the end of the data, so a text without a terminator is reported
        // instead of being read past the end.
        const void* end = std::memchr(start, 0, Data().size() - offset);
        if (!end)
            return KivLoadError::UnterminatedText;
        out = QvStringC(std::string_view(start, static_cast<const char*>(end) - start));
        out.UpdateHashValue();
        return KivLoadError::Ok;
    }

    // Builds a new value from one eight-byte table entry, a kind word followed by a payload word.
    // On success the caller holds something that Release must give back; on failure nothing is
    // added to a list.
    KivLoadError MakeValue(uint32_t index, KivValue*& value) const
    {
        const KivActionImage& image = program.image_;
        if (index >= image.valueCount)
            return KivLoadError::BadValueIndex;
        uint32_t kind = 0;
        uint32_t payload = 0;
        // The value table may live in its own bytes, but string payloads are still offsets into
        // the movie data, because Text reads only from there.
        const std::span<const uint8_t> table = image.valueBytes.empty() ? Data() : image.valueBytes;
        // The 64-bit sum keeps a large index from wrapping round to a valid-looking offset.
        const uint64_t at = image.valueTableOffset + uint64_t{index} * kValueEntryBytes;
        if (at > table.size() || table.size() - at < kValueEntryBytes)
            return KivLoadError::OffsetOutOfRange;
        std::memcpy(&kind, table.data() + at, kWordBytes);
        std::memcpy(&payload, table.data() + at + kWordBytes, kWordBytes);
        switch (static_cast<KivValueTableKind>(kind)) {
        case KivValueTableKind::String: {
            QvStringC text;
            if (const KivLoadError error = Text(payload, text); error != KivLoadError::Ok)
                return error;
            // Text accepts offset 0 as empty, but a string entry has to point at an actual text,
            // so it is refused here.
            if (payload == 0)
                return KivLoadError::OffsetOutOfRange;
            // Strings return here without KivRef. Release mirrors this by passing them to
            // ReleaseConstantString, so the two paths must change together.
            value = InternConstantString(text.View());
            return value ? KivLoadError::Ok : KivLoadError::NoRoom;
        }
        case KivValueTableKind::Undefined:
            value = KivUndefinedValue();
            break;
        case KivValueTableKind::Register:
            value = new KivRegister(payload);
            break;
        case KivValueTableKind::Boolean:
            value = KivBoolean::Create(payload != 0);
            break;
        case KivValueTableKind::Float:
            value = KivFloat::Create(std::bit_cast<float>(payload));
            break;
        case KivValueTableKind::Integer:
            value = KivInteger::Create(static_cast<int32_t>(payload));
            break;
        case KivValueTableKind::Lookup:
            value = new KivLookup(payload);
            break;
        default:
            return KivLoadError::BadValueKind;
        }
        if (!value)
            return KivLoadError::NoRoom;
        // Takes the reference that Release later drops with one Release call per list entry. An
        // index that occurs twice in a list goes through here twice and is dropped twice.
        KivRef(value);
        return KivLoadError::Ok;
    }

    // The operand is a count and the offset of an array of value-table indexes. The array lies
    // elsewhere in the data, so the record itself takes up only these two words.
    KivLoadError ValueList(uint32_t operandAt, KivActionRecord& record)
    {
        uint32_t count = 0;
        uint32_t arrayOffset = 0;
        if (!Word(operandAt, count) || !Word(operandAt + kWordBytes, arrayOffset))
            return KivLoadError::TruncatedOperand;
        // Dividing the room left avoids overflow in count times four. With 100 bytes and an array
        // at 92 there is room for 2 indexes, so a count of 3 fails. An empty list skips the check,
        // whatever its offset.
        if (count != 0 && (arrayOffset >= Data().size() || (Data().size() - arrayOffset) / kWordBytes < count))
            return KivLoadError::OffsetOutOfRange;
        auto list = std::make_unique<KivValueList>();
        list->values.reserve(count);
        record.operand = static_cast<uint32_t>(program.valueLists_.size());
        // The list joins the program before it is filled. If a later value fails, Decode's Release
        // then finds the ones already made.
        program.valueLists_.push_back(std::move(list));
        KivValueList& values = *program.valueLists_.back();
        for (uint32_t i = 0; i < count; ++i) {
            // Runs a release pass before the first value and before every sixteenth one after it,
            // going by the position in this list and not by the shared counter.
            if (i % 16 == 0)
                KivReleasePass();
            uint32_t index = 0;
            (void)Word(arrayOffset + i * kWordBytes, index);
            KivValue* value = nullptr;
            if (const KivLoadError error = MakeValue(index, value); error != KivLoadError::Ok)
                return error;
            values.values.push_back(value);
            ++counter;
        }
        return KivLoadError::Ok;
    }

    // Reads the header and leaves `next` at the first byte of the body, so the main walk decodes
    // the body as ordinary records of the same block. The two forms order their words differently:
    // the array offset and body length are words 2 and 3 in the plain form, 3 and 4 in the one
    // with registers.
    KivLoadError Function(uint32_t operandAt, KivActionRecord& record, bool withRegisters, uint32_t& next)
    {
        const uint32_t words = withRegisters ? kFunctionExWords : kFunctionWords;
        std::array<uint32_t, kFunctionExWords> w{};
        for (uint32_t i = 0; i < words; ++i) {
            if (!Word(operandAt + i * kWordBytes, w[i]))
                return KivLoadError::TruncatedOperand;
        }
        KivFunctionDef def;
        def.withRegisters = withRegisters;
        if (const KivLoadError error = Text(w[0], def.name); error != KivLoadError::Ok)
            return error;
        const uint32_t parameterCount = w[1];
        const uint32_t arrayOffset = withRegisters ? w[3] : w[2];
        // A parameter with a register is a number followed by a name offset; a plain one is the
        // name offset alone, and its register number stays 0.
        const uint32_t entryBytes = withRegisters ? kRegisterParameterBytes : kWordBytes;
        def.bodyLength = withRegisters ? w[4] : w[3];
        def.preloadFlags = withRegisters ? static_cast<uint16_t>(w[2] >> kPreloadFlagShift) : 0;
        if (parameterCount != 0 &&
            (arrayOffset >= Data().size() || (Data().size() - arrayOffset) / entryBytes < parameterCount))
            return KivLoadError::OffsetOutOfRange;
        for (uint32_t i = 0; i < parameterCount; ++i) {
            uint32_t registerNumber = 0;
            uint32_t nameOffset = 0;
            const uint32_t at = arrayOffset + i * entryBytes;
            if (withRegisters)
                (void)Word(at, registerNumber);
            (void)Word(withRegisters ? at + kWordBytes : at, nameOffset);
            QvStringC name;
            if (const KivLoadError error = Text(nameOffset, name); error != KivLoadError::Ok)
                return error;
            def.parameters.push_back(name);
            def.parameterRegisters.push_back(registerNumber);
        }
        next = operandAt + words * kWordBytes;
        // The minimum keeps the subtraction from wrapping. A body may end exactly at the end of
        // the data here, but Resolve then still demands a record at that offset.
        if (def.bodyLength > Data().size() - std::min<size_t>(next, Data().size()))
            return KivLoadError::BadLength;
        record.operand = static_cast<uint32_t>(program.functions_.size());
        // Holds the byte offset of the body for the time being; Resolve looks it up to fill in
        // bodyStart.
        record.word = static_cast<int32_t>(next);
        // The current size is the index this record will get, because Read appends it only after
        // the operand has succeeded. Appending a record earlier would shift the fixup to the wrong
        // one.
        fixups.emplace_back(static_cast<uint32_t>(program.records_.size()), next + def.bodyLength);
        program.functions_.push_back(std::move(def));
        return KivLoadError::Ok;
    }

    KivLoadError Try(uint32_t operandAt, KivActionRecord& record, uint32_t& next)
    {
        std::array<uint32_t, kTryWords> w{};
        for (uint32_t i = 0; i < kTryWords; ++i) {
            if (!Word(operandAt + i * kWordBytes, w[i]))
                return KivLoadError::TruncatedOperand;
        }
        next = operandAt + kTryWords * kWordBytes;
        // Summed in 64 bits so that three large lengths can't wrap below the data size.
        const uint64_t end = static_cast<uint64_t>(next) + w[0] + w[1] + w[2];
        if (end > Data().size())
            return KivLoadError::BadLength;
        // The parts follow each other directly. With `next` at 40 and lengths 12, 8 and 4, try
        // starts at 40, catch at 52, finally at 60, and the code after them at 64. The starts are
        // byte offsets until Resolve replaces them; the lengths stay in bytes.
        KivTryDef def{next, w[0], next + w[0], w[1], next + w[0] + w[1], w[2], static_cast<uint32_t>(end), w[3], {}};
        // The last word is read as a name offset only when there is a catch that doesn't use a
        // register; otherwise catchName stays empty.
        if ((w[3] & kTryCatchInRegister) == 0 && (w[3] & kTryHasCatch) != 0) {
            if (const KivLoadError error = Text(w[4], def.catchName); error != KivLoadError::Ok)
                return error;
        }
        record.operand = static_cast<uint32_t>(program.tries_.size());
        program.tries_.push_back(std::move(def));
        return KivLoadError::Ok;
    }

    /// Reads one record at `at`; `next` receives the offset of the following one.
    KivLoadError Read(uint32_t at, uint32_t& next)
    {
        // Relies on Decode having checked that `at` lies inside the data, which also means the
        // offset after the code is at most the data size.
        const uint8_t code = Data()[at];
        const KivOperandClass operandClass = OperandClassOf(code);
        if (operandClass == KivOperandClass::Invalid)
            return KivLoadError::UnknownCode;
        KivActionRecord record{static_cast<KivActionCode>(code), at, 0, 0, 0};
        const uint32_t after = at + 1;
        // Padding follows the code, not the record: a code at 9 has its aligned operand at 12, and
        // the next record starts at 16.
        const uint32_t aligned = AlignUp(after);
        uint32_t word = 0;
        switch (operandClass) {
        case KivOperandClass::None:
            next = after;
            break;
        case KivOperandClass::Byte:
            if (after >= Data().size())
                return KivLoadError::TruncatedOperand;
            record.word = Data()[after];
            next = after + 1;
            break;
        case KivOperandClass::TwoBytes:
            if (Data().size() - after < 2)
                return KivLoadError::TruncatedOperand;
            // Puts the low byte first, so bytes 0x34 0x12 give 0x1234; the result is not
            // sign-extended.
            record.word = Data()[after] | (Data()[after + 1] << 8);
            next = after + 2;
            break;
        case KivOperandClass::FourBytes:
            if (!Word(after, word))
                return KivLoadError::TruncatedOperand;
            record.word = static_cast<int32_t>(word);
            next = after + kWordBytes;
            break;
        case KivOperandClass::AlignedWord:
            if (!Word(aligned, word))
                return KivLoadError::TruncatedOperand;
            record.word = static_cast<int32_t>(word);
            next = aligned + kWordBytes;
            if (IsBranch(record.code)) {
                // The displacement is signed and counts from the end of the branch record. With
                // `next` at 16, a word of -16 leads to offset 0. The 64-bit sum lets a negative
                // target be seen as such.
                const int64_t target = static_cast<int64_t>(next) + record.word;
                if (target < 0 || target > static_cast<int64_t>(Data().size()))
                    return KivLoadError::BadBranch;
                fixups.emplace_back(static_cast<uint32_t>(program.records_.size()), static_cast<uint32_t>(target));
            }
            break;
        case KivOperandClass::AlignedText:
        case KivOperandClass::TwoTexts: {
            const uint32_t texts = operandClass == KivOperandClass::TwoTexts ? 2 : 1;
            // Index of the first text; the second text of a TwoTexts record is the entry right
            // after it.
            record.operand = static_cast<uint32_t>(program.texts_.size());
            for (uint32_t i = 0; i < texts; ++i) {
                if (!Word(aligned + i * kWordBytes, word))
                    return KivLoadError::TruncatedOperand;
                QvStringC text;
                if (const KivLoadError error = Text(word, text); error != KivLoadError::Ok)
                    return error;
                program.texts_.push_back(text);
            }
            next = aligned + texts * kWordBytes;
            break;
        }
        case KivOperandClass::ValueList:
            if (const KivLoadError error = ValueList(aligned, record); error != KivLoadError::Ok)
                return error;
            next = aligned + 2 * kWordBytes;
            break;
        case KivOperandClass::With: {
            if (!Word(aligned, word))
                return KivLoadError::TruncatedOperand;
            next = aligned + kWordBytes;
            // The word is the length of the body that follows. The walk goes on into that body,
            // and the fixup marks the record where it ends.
            const uint64_t end = static_cast<uint64_t>(next) + word;
            if (end > Data().size())
                return KivLoadError::BadLength;
            fixups.emplace_back(static_cast<uint32_t>(program.records_.size()), static_cast<uint32_t>(end));
            break;
        }
        case KivOperandClass::Try:
            if (const KivLoadError error = Try(aligned, record, next); error != KivLoadError::Ok)
                return error;
            break;
        case KivOperandClass::Function:
        case KivOperandClass::FunctionWithRegisters:
            if (const KivLoadError error =
                    Function(aligned, record, operandClass == KivOperandClass::FunctionWithRegisters, next);
                error != KivLoadError::Ok)
                return error;
            break;
        case KivOperandClass::Invalid:
            return KivLoadError::UnknownCode;
        }
        if (next > Data().size())
            return KivLoadError::TruncatedOperand;
        program.records_.push_back(record);
        return KivLoadError::Ok;
    }

    /// The record of this block that starts at a byte offset.
    bool RecordAt(uint32_t offset, uint32_t& index) const
    {
        // Binary search works because the walk only moves forward, so the offsets within a block
        // rise. The index returned counts from the start of all records, not from this block.
        const auto begin = program.records_.begin() + firstRecord;
        const auto it = std::lower_bound(begin, program.records_.end(), offset,
                                         [](const KivActionRecord& r, uint32_t o) { return r.offset < o; });
        // An offset inside a record's operand finds only the following record, so the exact match
        // is what rejects it.
        if (it == program.records_.end() || it->offset != offset)
            return false;
        index = static_cast<uint32_t>(it - program.records_.begin());
        return true;
    }

    // Runs once, after the whole block is read, since it overwrites byte offsets with record
    // indexes in place.
    KivLoadError Resolve()
    {
        for (const auto& [recordIndex, offset] : fixups) {
            uint32_t target = 0;
            if (!RecordAt(offset, target))
                return IsBranch(program.records_[recordIndex].code) ? KivLoadError::BadBranch : KivLoadError::BadLength;
            KivActionRecord& record = program.records_[recordIndex];
            record.target = target;
            if (record.code == KivActionCode::DefineFunction || record.code == KivActionCode::DefineFunctionEx) {
                uint32_t body = 0;
                // An empty body has the same start and end, so bodyStart and target are then the
                // same record.
                if (!RecordAt(static_cast<uint32_t>(record.word), body))
                    return KivLoadError::BadLength;
                program.functions_[record.operand].bodyStart = body;
            }
        }
        // Try records have several offsets each, so they are handled here and not through the
        // fixup list.
        for (uint32_t i = firstRecord; i < program.records_.size(); ++i) {
            if (program.records_[i].code != KivActionCode::Try)
                continue;
            KivTryDef& def = program.tries_[program.records_[i].operand];
            // The offset is passed by value and the index is written back to the same field. A
            // second pass would take indexes for offsets.
            if (!RecordAt(def.tryStart, def.tryStart) || !RecordAt(def.catchStart, def.catchStart) ||
                !RecordAt(def.finallyStart, def.finallyStart) || !RecordAt(def.after, def.after))
                return KivLoadError::BadLength;
            program.records_[i].target = def.after;
        }
        return KivLoadError::Ok;
    }
};

KivLoadError KivActionProgram::FixupActionBlock(uint32_t offset, KivFixupDirection direction, uint32_t& counter,
                                                uint32_t& start)
{
    // Any direction other than Load unloads. There `start` receives the index the block had, and
    // an offset that isn't loaded gives OffsetOutOfRange.
    if (direction == KivFixupDirection::Load)
        return Decode(offset, counter, start);
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].offset != offset)
            continue;
        start = blocks_[i].start;
        Release(blocks_[i], counter);
        // Only the block entry goes. Its records stay in the vector, so the start indexes of other
        // blocks remain valid, and loading this offset again decodes it anew at the end.
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
        return KivLoadError::Ok;
    }
    return KivLoadError::OffsetOutOfRange;
}

KivLoadError KivActionProgram::LoadActionBlock(uint32_t offset, uint32_t& start)
{
    return FixupActionBlock(offset, KivFixupDirection::Load, counter_, start);
}

void KivActionProgram::UnloadActionBlock(uint32_t offset)
{
    uint32_t start = 0;
    (void)FixupActionBlock(offset, KivFixupDirection::Unload, counter_, start);  // undoes what the load checked
}

KivLoadError KivActionProgram::Decode(uint32_t offset, uint32_t& counter, uint32_t& start)
{
    // A block already loaded is shared, and no count of loads is kept, so a single unload ends it
    // for everyone who loaded it.
    for (const Block& block : blocks_) {
        if (block.offset == offset) {
            start = block.start;
            return KivLoadError::Ok;
        }
    }
    if (offset >= image_.data.size())
        return KivLoadError::OffsetOutOfRange;
    const auto firstList = static_cast<uint32_t>(valueLists_.size());
    Decoder decoder{*this, static_cast<uint32_t>(records_.size()), counter, {}};
    uint32_t at = offset;
    KivLoadError error = KivLoadError::Ok;
    for (;;) {
        KivReleasePass();
        if (at >= image_.data.size()) {
            error = KivLoadError::TruncatedOperand;
            break;
        }
        if (records_.size() >= kMaxRecords) {
            error = KivLoadError::TooLarge;
            break;
        }
        // Noted before Read, yet the closing record is still read and stored. Branches and bodies
        // that end on the terminator therefore have a record to land on.
        const bool end = image_.data[at] == 0;
        uint32_t next = 0;
        error = decoder.Read(at, next);
        if (error != KivLoadError::Ok || end)
            break;
        at = next;
    }
    // Resolving needs the complete block, so it is skipped after a failed walk.
    if (error == KivLoadError::Ok)
        error = decoder.Resolve();
    // The end of the lists is taken after the walk, so it also covers a list that was only partly
    // filled when an error came.
    const Block block{offset, decoder.firstRecord, firstList, static_cast<uint32_t>(valueLists_.size())};
    if (error != KivLoadError::Ok) {
        // What the failed walk made goes back at once; its records are dropped.
        Release(block, counter);
        records_.resize(decoder.firstRecord);
        return error;
    }
    start = decoder.firstRecord;
    blocks_.push_back(block);
    return KivLoadError::Ok;
}

// Gives back each value in the block's lists and moves the counter on, with a release pass
// whenever it reaches a multiple of 16 and once more at the end.
void KivActionProgram::Release(const Block& block, uint32_t& counter)
{
    for (uint32_t list = block.firstList; list < block.endList && list < valueLists_.size(); ++list) {
        for (KivValue* value : valueLists_[list]->values) {
            if (counter % 16 == 0)
                KivReleasePass();
            if (value->getVtblIndex() == KivValueType::String)
                ReleaseConstantString(static_cast<KivString*>(value));
            else
                value->Release();
            ++counter;
        }
        // The list is emptied but keeps its place, because records of other blocks refer to lists
        // by index.
        valueLists_[list]->values.clear();
    }
    KivReleasePass();
}

// Blocks still loaded give back their values here, the most recently added first.
KivActionProgram::~KivActionProgram()
{
    while (!blocks_.empty()) {
        Release(blocks_.back(), counter_);
        blocks_.pop_back();
    }
}

// Values already made stay in their lists. A later load fails with BadValueIndex as soon as it
// meets a value list that isn't empty, because no index is below a count of 0.
void KivActionProgram::DropValueTable()
{
    image_.valueTableOffset = 0;
    image_.valueCount = 0;
    image_.valueBytes = {};
}

// Looks only at a colon and the one digit after it: ":7" gives 7, while an empty marker or "7"
// gives the default 6. Text after the digit is ignored.
int32_t ReadMovieVersion(std::string_view versionMarker)
{
    constexpr int32_t kDefaultVersion = 6;
    if (versionMarker.size() >= 2 && versionMarker[0] == ':' && versionMarker[1] >= '0' && versionMarker[1] <= '9')
        return versionMarker[1] - '0';
    return kDefaultVersion;
}

}  // namespace kiv
