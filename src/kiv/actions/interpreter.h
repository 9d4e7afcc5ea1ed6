// The action interpreter: one runtime-wide object that runs decoded action blocks on one shared value stack, with
// the stacks of receivers (`ThisStack`) and constructing receivers (`TargetStack`), the current function and
// constant pool, and the pending exception. Runs nest (calls, try blocks, natives that call back). Every stack has
// a fixed capacity from the runtime parameters: a push past it, or a register window past the register file, ends
// every run up to the outermost protected entry, as an uncatchable fault, and is counted; nothing writes past an
// array. Reads below the stack's bottom answer the undefined value.
#pragma once

#include <cstdint>

#include "kiv/actions/action_block.h"
#include "kiv/values/value.h"

namespace kiv {

class KivFrameStack;
class KivScriptFunctionBase;
struct KivRuntimeParameters;

/// Why the runs were ended.
enum class KivRunFault : uint8_t {
    None,
    ValueStackFull,
    ContextStackFull,
    RegisterFileFull,
    BadRegister,
    RecordBudget
};

/// Records one protected entry may run before its runs are ended, so that an endless script cannot hang the game.
inline constexpr uint32_t kDefaultRecordBudget = 1u << 26;

/// Where an assignment goes.
enum class KivSetMode : uint8_t { Assign, DefineLocal };

inline constexpr int32_t kOpenRun = -1;
inline constexpr uint32_t kNoWithEnd = UINT32_MAX;

struct KivActionContext {
    KivActionProgram* program = nullptr;
    uint32_t position = 0;
    uint32_t codeStart = 0;
    KivValue* thisClip = nullptr;
    KivValue* targetOverride = nullptr;
    uint32_t withEnd = kNoWithEnd;
    KivValue* superValue = nullptr;
    bool stop = false;
    /// The code of the owning movie, passed on to nested runs.
    KivActionProgram* owningMovie = nullptr;
};

class KivActionInterpreter {
public:
    /// Sizes the value stack and the two context stacks; false when the pool has no room for them.
    [[nodiscard]] bool InitInterpreter(uint32_t stackCapacity, uint32_t contextDepth);
    /// Releases whatever the stacks and the pending exception still hold, and frees the stacks.
    void FreeInterpreter();

    /// Runs a block. `length` is the byte length of a counted run (function bodies, try blocks), or `kOpenRun`
    /// for a block that ends with code 0. Returns the record index after the last one executed.
    uint32_t Run(KivActionBlock code, KivValue* thisClip, int32_t length, KivActionProgram* owningMovie);

    // The value stack. Pushes take a reference; pops release unless said otherwise.
    [[nodiscard]] KivValue* stackAt(uint32_t depth) const;
    [[nodiscard]] KivValue* stackGetPop();
    void stackPush(KivValue* value);
    void stackPushIndirect(KivValue* value);
    void stackPushNoInc(KivValue* value);
    void stackPopNoDec();
    void stackPopAndPush(uint32_t n, KivValue* value);
    void stackPop();
    void stackPop(uint32_t n);
    void stackSafePop(int32_t n);
    [[nodiscard]] uint32_t StackCount() const { return count_; }
    [[nodiscard]] uint32_t StackMark() const { return stackMark_; }
    /// Pops down to `count` items.
    void PopTo(uint32_t count);

    // The receivers of runs and calls in progress, and of constructing method calls.
    bool PushThis(KivValue* value);
    void PopThis();
    [[nodiscard]] KivValue* ThisAt(uint32_t depth) const;
    [[nodiscard]] uint32_t ThisCount() const { return thisCount_; }
    bool PushTarget(KivValue* value);
    void PopTarget();
    [[nodiscard]] KivValue* TargetTop() const;
    [[nodiscard]] uint32_t TargetCount() const { return targetCount_; }

    /// Brackets a run started from outside the interpreter: a fresh register window, and at the end the discard of
    /// an uncaught exception or fault. Returns the token for the exit.
    [[nodiscard]] int32_t ProtectedEnter();
    void ProtectedExit(int32_t token);

    [[nodiscard]] KivValue* PendingException() const { return pendingException_; }
    /// Makes the value the pending exception, which unwinds every run up to the nearest try.
    void Throw(KivValue* value);
    /// Takes the pending exception out, with its reference, for the caller to release.
    [[nodiscard]] KivValue* TakePendingException();
    [[nodiscard]] bool Unwinding() const { return pendingException_ != nullptr || fault_ != KivRunFault::None; }
    /// Ends every run up to the outermost protected entry; the first fault is the one kept.
    void Fault(KivRunFault fault);
    [[nodiscard]] KivRunFault CurrentFault() const { return fault_; }
    [[nodiscard]] uint32_t FaultCount() const { return faultCount_; }
    void SetRecordBudget(uint32_t records) { recordBudget_ = records; }
    /// Records run since the outermost protected entry began.
    [[nodiscard]] uint32_t RecordsRun() const { return recordBudget_ - recordsLeft_; }

    [[nodiscard]] KivScriptFunctionBase* CurrentFunction() const { return currentFunction_; }
    [[nodiscard]] const KivValueList* ConstantPool() const { return constantPool_; }
    void SetConstantPool(const KivValueList* pool) { constantPool_ = pool; }
    /// Pool entry i, or the undefined value outside the pool.
    [[nodiscard]] KivValue* PoolEntry(uint32_t index) const;
    /// The receiver `this` names: the top of `ThisStack`, or null.
    [[nodiscard]] KivValue* CurrentThis() const { return ThisAt(0); }
    /// The current target for `_root`: the this clip of the innermost run.
    [[nodiscard]] KivValue* CurrentTarget() const { return currentTarget_; }
    /// The called object of the innermost running call, or null.
    [[nodiscard]] KivValue* CalledObject() const { return calledObject_; }

    /// Marks, for the collector, every value the stacks and the running call hold.
    void MarkStacks() const;

    /// The argument count of the native being served, so that `GetParam` stays inside it.
    [[nodiscard]] int32_t NativeArgumentCount() const { return nativeArgumentCount_; }

    // Variables, scopes and targets.
    /// A plain name, a path or a member; never null (undefined when nothing defines it, after the host's
    /// `unresolvedName`). Names starting with "$" are their own value.
    [[nodiscard]] KivValue* GetVariable(KivValue* thisClip, KivValue* targetOverride, const QvStringC& name,
                                        bool useScopeChain = true, bool noPathParsing = false);
    /// Assigns (an existing local wins when the scope chain is searched) or defines a local; a null value removes
    /// the variable. False when the path names no target or a shape.
    bool SetVariable(KivValue* thisClip, KivValue* targetOverride, const QvStringC& name, KivValue* value,
                     KivSetMode mode = KivSetMode::Assign, bool searchScopeChain = true, bool noPathParsing = false);
    struct SplitPath {
        KivValue* base;
        QvStringC name;
        bool slash;
    };
    /// Plain names stay whole on the this clip; paths are walked to their last component.
    [[nodiscard]] SplitPath SplitVariablePath(KivValue* thisClip, KivValue* targetOverride, const QvStringC& name);
    /// The object a path names, when it has a property table; the this clip for the empty text.
    [[nodiscard]] KivValue* ResolveTargetPath(KivValue* thisClip, KivValue* targetOverride, const QvStringC& path);
    /// Clips and objects stand for themselves, texts are paths; other values name nothing.
    [[nodiscard]] KivValue* ResolveTargetValue(KivValue* thisClip, KivValue* targetOverride, KivValue* value);

    // Functions, calls and classes.
    /// The arguments are the top `argumentCount` values, the first on top; they are replaced by one result.
    void CallFunctionValue(KivValue* receiver, KivValue* function, int32_t argumentCount);
    /// A new object holding one reference for the caller, or null.
    [[nodiscard]] KivValue* ConstructByName(KivValue* thisClip, KivValue* targetOverride, const QvStringC& className,
                                            int32_t argumentCount, bool runConstructor = true);
    /// The constructor's prototype on the value's chain, or among the interfaces its classes implement.
    [[nodiscard]] bool IsInstanceOf(KivValue* value, KivValue* constructor);
    /// Asks the host for URL-encoded variables and assigns each pair as a string on the target.
    void LoadVariablesInto(KivValue* target, KivValue* secondTarget, const char* sourceText);
    /// Places a copy of a clip (or the clip a target text names) beside it at a depth under a new name, with the
    /// source's transform and colour and an init object's members; the new clip, or undefined.
    [[nodiscard]] KivValue* DuplicateClip(KivValue* thisClip, KivValue* targetOverride, KivValue* source,
                                          KivValue* newName, int32_t depth, KivValue* initObject);

private:
    friend struct KivActionHandlers;
    struct CallState;
    bool Grow(uint32_t needed);

    KivValue** stack_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    KivValue** thisStack_ = nullptr;
    uint32_t thisCount_ = 0;
    KivValue** targetStack_ = nullptr;
    uint32_t targetCount_ = 0;
    uint32_t contextDepth_ = 0;
    KivScriptFunctionBase* currentFunction_ = nullptr;
    KivValue* calledObject_ = nullptr;
    KivValue* currentTarget_ = nullptr;
    const KivValueList* constantPool_ = nullptr;
    KivValue* pendingException_ = nullptr;
    uint32_t stackMark_ = 0;
    int32_t nativeArgumentCount_ = 0;
    KivRunFault fault_ = KivRunFault::None;
    uint32_t faultCount_ = 0;
    uint32_t protectedDepth_ = 0;
    uint32_t recordBudget_ = kDefaultRecordBudget;
    uint32_t recordsLeft_ = kDefaultRecordBudget;
};

/// The one interpreter.
[[nodiscard]] KivActionInterpreter& KivInterpreter();

// Conversions and comparisons of the action codes; a is the operand pushed first, b the one on top.
[[nodiscard]] bool IsNumericText(std::string_view text);
[[nodiscard]] KivValue* KivAddValues(KivValue* a, KivValue* b);
[[nodiscard]] KivValue* KivLess(KivValue* a, KivValue* b);
[[nodiscard]] KivValue* KivGreater(KivValue* a, KivValue* b);
[[nodiscard]] bool KivLooseEquals(KivValue* a, KivValue* b);
[[nodiscard]] bool KivStrictEquals(KivValue* a, KivValue* b);
[[nodiscard]] bool KivToleranceEqual(double x, double y);
/// Null when the value stays as it is.
[[nodiscard]] KivValue* KivConvertToNumber(KivValue* v);
[[nodiscard]] KivValue* KivConvertToString(KivValue* v);
[[nodiscard]] const QvStringC& KivTypeOf(KivValue* v);

/// The runs of an action code since the process started, over every runtime start and stop.
[[nodiscard]] uint64_t KivCodeRuns(uint8_t code);

}  // namespace kiv
