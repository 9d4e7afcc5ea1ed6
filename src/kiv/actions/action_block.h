// Action blocks: the byte code of a movie's scripts. A movie keeps its code in file form (offsets from the movie
// data's start, value-list indices into the movie's value table); loading checks every record, offset, text, index,
// branch and length against the image and decodes the code into a `KivActionProgram`, a side structure of native
// records. The image itself is never written and holds no pointer. A position in running code is a record index; a
// record keeps its byte offset, so counted runs and branches keep their byte meaning.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kiv/values/qv_string.h"

namespace kiv {

class KivValue;

enum class KivActionCode : uint8_t {
    End = 0x00,
    NextFrame = 0x04,
    PrevFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    NumEquals = 0x0E,
    NumLess = 0x0F,
    LogicalAnd = 0x10,
    LogicalOr = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    Substring = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTargetValue = 0x20,
    StringConcat = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    DuplicateClip = 0x24,
    RemoveClip = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,
    StopDrag = 0x28,
    StringLess = 0x29,
    Throw = 0x2A,
    Cast = 0x2B,
    Implements = 0x2C,
    Random = 0x30,
    MbStringLength = 0x31,
    CharToAscii = 0x32,
    CharFromCode = 0x33,
    GetTime = 0x34,
    MbSubstring = 0x35,
    MbCharToAscii = 0x36,
    MbAsciiToChar = 0x37,
    DeleteMember = 0x3A,
    DeleteVariable = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    New = 0x40,
    DeclareLocal = 0x41,
    MakeArray = 0x42,
    MakeObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    AddValues = 0x47,
    Less = 0x48,
    Equals = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    Duplicate = 0x4C,
    Swap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    EnumerateValue = 0x55,
    PushThisName = 0x56,
    PushGlobalName = 0x58,
    PushZero = 0x59,
    PushOne = 0x5A,
    CallFunctionPop = 0x5B,
    CallFunctionSet = 0x5C,
    CallMethodPop = 0x5D,
    CallMethodSet = 0x5E,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    ShiftLeft = 0x63,
    ShiftRight = 0x64,
    ShiftRightUnsigned = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    Extends = 0x69,
    PushThis = 0x70,
    PushGlobal = 0x71,
    SetVariableZero = 0x72,
    PushTrue = 0x73,
    PushFalse = 0x74,
    PushUndefined = 0x75,
    PushNothing = 0x76,
    GotoFrame = 0x81,
    GetUrl = 0x83,
    StoreRegister = 0x87,
    ConstantPool = 0x88,
    WaitForFrame = 0x8A,
    SetTarget = 0x8B,
    GotoLabel = 0x8C,
    DefineFunctionEx = 0x8E,
    Try = 0x8F,
    With = 0x94,
    Push = 0x96,
    Jump = 0x99,
    GetUrlValue = 0x9A,
    DefineFunction = 0x9B,
    BranchIfTrue = 0x9D,
    CallFrame = 0x9E,
    GotoFrameValue = 0x9F,
    PushString = 0xA1,
    PushConstant8 = 0xA2,
    PushConstant16 = 0xA3,
    GetVariableNamed = 0xA4,
    GetMemberNamed = 0xA5,
    SetVariableString = 0xA6,
    SetMemberString = 0xA7,
    GetVariableConstant = 0xAE,
    GetMemberConstant = 0xAF,
    CallFunctionConstantPop = 0xB0,
    CallFunctionConstantSet = 0xB1,
    CallMethodConstantPop = 0xB2,
    CallMethodConstantSet = 0xB3,
    PushFloat = 0xB4,
    PushInteger8 = 0xB5,
    PushInteger16 = 0xB6,
    PushInteger32 = 0xB7,
    BranchIfFalse = 0xB8,
};
inline constexpr uint32_t kActionCodeCount = 0xBA;

/// How a code's operand is laid out in the file form.
enum class KivOperandClass : uint8_t {
    Invalid,
    None,
    Byte,
    TwoBytes,
    FourBytes,
    AlignedWord,
    AlignedText,
    TwoTexts,
    ValueList,
    With,
    Try,
    Function,
    FunctionWithRegisters,
};
[[nodiscard]] KivOperandClass OperandClassOf(uint8_t code);

/// Kinds of entries of a movie's value table.
enum class KivValueTableKind : uint32_t {
    String = 1,
    Undefined = 3,
    Register = 4,
    Boolean = 5,
    Float = 6,
    Integer = 7,
    Lookup = 8,
};

/// Preload flags of functions with registers.
enum KivPreloadFlag : uint16_t {
    kPreloadThis = 0x01,
    kPreloadArguments = 0x04,
    kPreloadSuper = 0x10,
    kPreloadRoot = 0x40,
    kPreloadParent = 0x80,
    kPreloadGlobal = 0x100,
};

/// Flags of try records.
inline constexpr uint32_t kTryHasCatch = 0x1;
inline constexpr uint32_t kTryHasFinally = 0x2;
inline constexpr uint32_t kTryCatchInRegister = 0x4;
inline constexpr uint32_t kTryRegisterShift = 24;

/// Marker words written into the constant-pool words of function records in file form.
inline constexpr uint32_t kFilePoolCountMark = 0x98765432;
inline constexpr uint32_t kFilePoolArrayMark = 0x12345678;

/// Which way a block is converted: from the file's bytes into records, or back, giving up what loading made.
enum class KivFixupDirection : uint8_t { Load, Unload };

/// The values of one push list or constant pool. Non-string values hold a reference each, interned strings a root.
struct KivValueList {
    std::vector<KivValue*> values;
};

struct KivFunctionDef {
    QvStringC name;
    std::vector<QvStringC> parameters;
    /// Register of each parameter (functions with registers; 0 = a local variable).
    std::vector<uint32_t> parameterRegisters;
    uint16_t preloadFlags = 0;
    bool withRegisters = false;
    uint32_t bodyStart = 0;
    uint32_t bodyLength = 0;
    /// The constant pool current when the defining record last ran.
    const KivValueList* savedPool = nullptr;
};

struct KivTryDef {
    uint32_t tryStart;
    uint32_t tryLength;
    uint32_t catchStart;
    uint32_t catchLength;
    uint32_t finallyStart;
    uint32_t finallyLength;
    uint32_t after;
    uint32_t flags;
    QvStringC catchName;
};

/// One decoded record. `operand` indexes the program's side table of the code's class.
struct KivActionRecord {
    KivActionCode code;
    uint32_t offset;
    int32_t word;
    uint32_t target;
    uint32_t operand;
};

enum class KivLoadError : uint8_t {
    Ok,
    OffsetOutOfRange,
    UnknownCode,
    TruncatedOperand,
    UnterminatedText,
    BadValueIndex,
    BadValueKind,
    BadBranch,
    BadLength,
    TooLarge,
    NoRoom,
};
[[nodiscard]] const char* KivLoadErrorText(KivLoadError error);

/// The movie bytes and value table the code is read from; both stay the host's. A movie file keeps its value table
/// in the header item that is freed after parsing, so `valueBytes` names those bytes; left empty, the table lies in
/// `data`. Text payloads are offsets into `data` either way.
struct KivActionImage {
    std::span<const uint8_t> data;
    uint32_t valueTableOffset = 0;
    uint32_t valueCount = 0;
    std::span<const uint8_t> valueBytes = {};
};

/// The decoded code of one movie. Values made for push lists live until the program is destroyed.
class KivActionProgram {
public:
    explicit KivActionProgram(const KivActionImage& image) : image_(image) {}
    ~KivActionProgram();
    KivActionProgram(const KivActionProgram&) = delete;
    KivActionProgram& operator=(const KivActionProgram&) = delete;

    /// Walks the block that starts at a file offset, record by record. Towards memory, every record, offset, text,
    /// index, branch and length is checked and decoded (`start` receives the first record; a block already decoded
    /// is found again); back towards file form, the values its push lists made are released. `counter` grows by one
    /// for each value-list entry either way.
    [[nodiscard]] KivLoadError FixupActionBlock(uint32_t offset, KivFixupDirection direction, uint32_t& counter,
                                                uint32_t& start);
    /// The block at a file offset in memory form, counted on the program's own counter.
    [[nodiscard]] KivLoadError LoadActionBlock(uint32_t offset, uint32_t& start);
    /// Gives back what the block at a file offset made; its records must not run again.
    void UnloadActionBlock(uint32_t offset);
    /// The byte offset of a record, so that a counted run can measure its length.
    [[nodiscard]] const KivActionRecord& Record(uint32_t index) const { return records_[index]; }
    [[nodiscard]] uint32_t RecordCount() const { return static_cast<uint32_t>(records_.size()); }
    [[nodiscard]] const QvStringC& Text(uint32_t index) const { return texts_[index]; }
    [[nodiscard]] KivValueList& Values(uint32_t index) { return *valueLists_[index]; }
    [[nodiscard]] KivFunctionDef& Function(uint32_t index) { return functions_[index]; }
    [[nodiscard]] const KivTryDef& TryDef(uint32_t index) const { return tries_[index]; }
    [[nodiscard]] const QvStringC& Text2(uint32_t index) const { return texts_[index + 1]; }
    /// The bytes the code is read from.
    [[nodiscard]] const KivActionImage& Image() const { return image_; }
    /// Forgets the value table once the bytes that hold it are gone; a block decoded later can push no value.
    void DropValueTable();
    /// Value-list entries walked since the program was made, loading and unloading.
    [[nodiscard]] uint32_t ValueCounter() const { return counter_; }

private:
    struct Decoder;
    KivActionImage image_;
    std::vector<KivActionRecord> records_;
    std::vector<QvStringC> texts_;
    std::vector<std::unique_ptr<KivValueList>> valueLists_;
    std::vector<KivFunctionDef> functions_;
    std::vector<KivTryDef> tries_;
    struct Block {
        uint32_t offset;
        uint32_t start;
        uint32_t firstList;
        uint32_t endList;
    };
    [[nodiscard]] KivLoadError Decode(uint32_t offset, uint32_t& counter, uint32_t& start);
    void Release(const Block& block, uint32_t& counter);
    std::vector<Block> blocks_;
    uint32_t counter_ = 0;
};

/// A position in decoded code: the program and the record index.
struct KivActionBlock {
    KivActionProgram* program = nullptr;
    uint32_t start = 0;
};

/// 6, or the digit after a leading ":" of the movie's version marker text.
[[nodiscard]] int32_t ReadMovieVersion(std::string_view versionMarker);

}  // namespace kiv
