/*
 * Runs decoded action records over the shared stacks and keeps the reference counts of what those
 * stacks hold. Run fetches a record, advances the position and passes the record to the handler
 * for its code, which works through the stack methods here. A failure travels as state: Fault and
 * Throw only record it, the loop tests Unwinding() before each record, and ProtectedExit clears
 * it. InitInterpreter has to succeed before a run, since with a capacity of zero a push only
 * faults.
 */
#include "kiv/actions/interpreter.h"

#include <array>
#include <cstring>

#include "kiv/actions/resolve.h"
#include "kiv/actions/scope.h"
#include "kiv/memory/pool.h"
#include "kiv/values/names.h"

namespace kiv {

namespace {

KivActionInterpreter interpreter;

/// How often each action code has run since the process started; it outlives every runtime start and stop, so
/// that a coverage report can span them.
std::array<uint64_t, kActionCodeCount> codeRuns{};

}  // namespace

uint64_t KivCodeRuns(uint8_t code)
{
    return code < codeRuns.size() ? codeRuns[code] : 0;
}

using KivActionHandler = void (*)(KivActionInterpreter&, KivActionContext&, const KivActionRecord&);
/// The handler table of the action codes, defined with the handlers.
[[nodiscard]] KivActionHandler KivHandlerOf(uint8_t code);

KivActionInterpreter& KivInterpreter()
{
    return interpreter;
}

bool KivActionInterpreter::InitInterpreter(uint32_t stackCapacity, uint32_t contextDepth)
{
    FreeInterpreter();
    stack_ = static_cast<KivValue**>(KivAllocator::Alloc(sizeof(KivValue*) * stackCapacity));
    thisStack_ = static_cast<KivValue**>(KivAllocator::Alloc(sizeof(KivValue*) * contextDepth));
    targetStack_ = static_cast<KivValue**>(KivAllocator::Alloc(sizeof(KivValue*) * contextDepth));
    if (!stack_ || !thisStack_ || !targetStack_) {
        FreeInterpreter();
        return false;
    }
    capacity_ = stackCapacity;
    contextDepth_ = contextDepth;
    count_ = 0;
    thisCount_ = 0;
    targetCount_ = 0;
    stackMark_ = 0;
    fault_ = KivRunFault::None;
    return true;
}

void KivActionInterpreter::FreeInterpreter()
{
    // Both loops read the arrays, so the items go before the arrays do; the target stack owns no
    // references and only has its count reset.
    PopTo(0);
    while (thisCount_ != 0)
        PopThis();
    KivValue* exception = pendingException_;
    pendingException_ = nullptr;
    KivUnref(exception);
    KivAllocator::Free(stack_, sizeof(KivValue*) * capacity_);
    KivAllocator::Free(thisStack_, sizeof(KivValue*) * contextDepth_);
    KivAllocator::Free(targetStack_, sizeof(KivValue*) * contextDepth_);
    stack_ = nullptr;
    thisStack_ = nullptr;
    targetStack_ = nullptr;
    capacity_ = 0;
    contextDepth_ = 0;
    targetCount_ = 0;
    currentFunction_ = nullptr;
    constantPool_ = nullptr;
}

void KivActionInterpreter::Fault(KivRunFault fault)
{
    // Later faults only raise the count: ValueStackFull followed by ContextStackFull leaves the
    // first in place and adds 2 to `faultCount_`, which ProtectedExit does not reset.
    if (fault_ == KivRunFault::None)
        fault_ = fault;
    ++faultCount_;
}

void KivActionInterpreter::MarkStacks() const
{
    auto mark = [](KivValue* value) { KivMark(value); };
    for (uint32_t i = 0; i < count_; ++i)
        mark(stack_[i]);
    for (uint32_t i = 0; i < thisCount_; ++i)
        mark(thisStack_[i]);
    for (uint32_t i = 0; i < targetCount_; ++i)
        mark(targetStack_[i]);
    mark(currentFunction_);
    mark(calledObject_);
    mark(currentTarget_);
    mark(pendingException_);
}

KivValue* KivActionInterpreter::stackAt(uint32_t depth) const
{
    // Depth counts down from the top: with 3 items, depth 0 reads slot 2, depth 2 reads slot 0 and
    // depth 3 answers undefined.
    return depth < count_ ? stack_[count_ - 1 - depth] : KivUndefinedValue();
}

KivValue* KivActionInterpreter::stackGetPop()
{
    if (count_ == 0)
        return KivUndefinedValue();
    return stack_[--count_];
}

void KivActionInterpreter::stackPush(KivValue* value)
{
    if (!value)
        value = KivUndefinedValue();
    if (count_ >= capacity_) {
        Fault(KivRunFault::ValueStackFull);
        return;
    }
    value->AddRef();
    stack_[count_++] = value;
}

void KivActionInterpreter::stackPushIndirect(KivValue* value)
{
    if (value && value->isLookup())
        value = PoolEntry(static_cast<KivLookup*>(value)->GetIndex());
    else if (value && value->isRegister())
        value = KivRegisterGet(static_cast<KivRegister*>(value)->GetIndex());
    stackPush(value);
}

void KivActionInterpreter::stackPushNoInc(KivValue* value)
{
    if (count_ >= capacity_) {
        Fault(KivRunFault::ValueStackFull);
        return;
    }
    stack_[count_++] = value ? value : KivUndefinedValue();
}

void KivActionInterpreter::stackPopNoDec()
{
    if (count_ != 0)
        --count_;
}

void KivActionInterpreter::stackPopAndPush(uint32_t n, KivValue* value)
{
    if (count_ < n)
        return;
    if (!value)
        value = KivUndefinedValue();
    // The new reference comes before the pops because the value may itself be one of the popped
    // items, whose release could otherwise be its last.
    value->AddRef();
    stackPop(n);
    if (count_ >= capacity_) {
        Fault(KivRunFault::ValueStackFull);
        value->Release();
        return;
    }
    stack_[count_++] = value;
}

void KivActionInterpreter::stackPop()
{
    if (count_ != 0)
        stack_[--count_]->Release();
}

void KivActionInterpreter::stackPop(uint32_t n)
{
    if (count_ < n)
        return;
    for (uint32_t i = 0; i < n; ++i)
        stack_[--count_]->Release();
}

void KivActionInterpreter::stackSafePop(int32_t n)
{
    if (n > 0)
        stackPop(static_cast<uint32_t>(n));
}

void KivActionInterpreter::PopTo(uint32_t count)
{
    while (count_ > count)
        stack_[--count_]->Release();
}

bool KivActionInterpreter::PushThis(KivValue* value)
{
    if (thisCount_ >= contextDepth_) {
        Fault(KivRunFault::ContextStackFull);
        return false;
    }
    thisStack_[thisCount_++] = KivRef(value ? value : KivUndefinedValue());
    return true;
}

void KivActionInterpreter::PopThis()
{
    if (thisCount_ != 0)
        thisStack_[--thisCount_]->Release();
}

KivValue* KivActionInterpreter::ThisAt(uint32_t depth) const
{
    return depth < thisCount_ ? thisStack_[thisCount_ - 1 - depth] : nullptr;
}

bool KivActionInterpreter::PushTarget(KivValue* value)
{
    if (targetCount_ >= contextDepth_) {
        Fault(KivRunFault::ContextStackFull);
        return false;
    }
    // No reference is taken, unlike in PushThis, so the caller has to keep the value alive until
    // PopTarget.
    targetStack_[targetCount_++] = value;
    return true;
}

void KivActionInterpreter::PopTarget()
{
    if (targetCount_ != 0)
        --targetCount_;
}

KivValue* KivActionInterpreter::TargetTop() const
{
    return targetCount_ ? targetStack_[targetCount_ - 1] : nullptr;
}

KivValue* KivActionInterpreter::PoolEntry(uint32_t index) const
{
    if (!constantPool_ || index >= constantPool_->values.size())
        return KivUndefinedValue();
    return constantPool_->values[index];
}

void KivActionInterpreter::Throw(KivValue* value)
{
    KivValue* slot = pendingException_;
    // Null becomes undefined because Unwinding() recognises an exception by a non-null pointer; a
    // null stored as such would go unnoticed.
    KivAssign(slot, value ? value : KivUndefinedValue());
    pendingException_ = slot;
}

KivValue* KivActionInterpreter::TakePendingException()
{
    KivValue* exception = pendingException_;
    pendingException_ = nullptr;
    return exception;
}

int32_t KivActionInterpreter::ProtectedEnter()
{
    // Only the outermost entry refills the budget. A nested entry draws on what is left, so a
    // script cannot gain records by calling out and back in.
    if (protectedDepth_ == 0)
        recordsLeft_ = recordBudget_;
    ++protectedDepth_;
    return KivRegisterOpenWindow();
}

void KivActionInterpreter::ProtectedExit(int32_t token)
{
    // An uncaught exception ends at whichever protected entry it reaches, while a fault raised at
    // depth 2 survives the return to depth 1 and is cleared only at depth 0.
    KivUnref(TakePendingException());
    KivRegisterCloseWindow(token);
    if (protectedDepth_ != 0)
        --protectedDepth_;
    if (protectedDepth_ == 0) {
        fault_ = KivRunFault::None;
        // A pool belongs to the code that set it; the next outside run must not see one of a movie that may be gone.
        constantPool_ = nullptr;
    }
}

uint32_t KivActionInterpreter::Run(KivActionBlock code, KivValue* thisClip, int32_t length,
                                   KivActionProgram* owningMovie)
{
    const bool open = length == kOpenRun;
    // A run asked for while unwinding leaves the stacks untouched and pushes no result, even a
    // counted one.
    if (!code.program || Unwinding())
        return code.start;
    if (open && !PushThis(thisClip))
        return code.start;
    KivActionContext context;
    context.program = code.program;
    context.position = code.start;
    // A byte offset, while `position` is a record index; the length of a counted run is measured
    // from here.
    context.codeStart = code.program->Record(code.start).offset;
    context.thisClip = thisClip ? thisClip : KivUndefinedValue();
    context.owningMovie = owningMovie;
    context.superValue = KivRef(GetVariable(context.thisClip, nullptr, StringPool::GetString(StringCode::Super)));
    KivValue* savedTarget = currentTarget_;
    currentTarget_ = context.thisClip;
    // A nested run must not touch its caller's items, so the mark and the target are saved here
    // and restored at the end.
    const uint32_t savedMark = stackMark_;
    stackMark_ = count_;
    const uint32_t recordCount = code.program->RecordCount();
    while (!Unwinding()) {
        // Checked before the end-of-code test and the fetch, so the record at `withEnd` already
        // runs without the override.
        if (context.withEnd != kNoWithEnd && context.position == context.withEnd) {
            KivValue* old = context.targetOverride;
            context.targetOverride = nullptr;
            context.withEnd = kNoWithEnd;
            KivUnref(old);
        }
        if (context.position >= recordCount)
            break;
        const KivActionRecord& record = code.program->Record(context.position);
        // Advancing before dispatch lets a handler jump by simply setting `context.position`.
        ++context.position;
        if (context.stop)
            break;
        // With `codeStart` 100 and a length of 20, a record at offset 119 still runs and one at
        // 120 ends the run with undefined pushed as its result.
        if (!open && record.offset - context.codeStart >= static_cast<uint32_t>(length)) {
            stackPush(KivUndefinedValue());
            break;
        }
        if (recordsLeft_ == 0) {
            Fault(KivRunFault::RecordBudget);
            break;
        }
        --recordsLeft_;
        ++codeRuns[static_cast<uint8_t>(record.code)];
        if (record.code == KivActionCode::End) {
            if (!open)
                stackPush(KivUndefinedValue());
            break;
        }
        KivHandlerOf(static_cast<uint8_t>(record.code))(*this, context, record);
    }
    // A counted run leaves at most one item above its mark, the lowest: with a mark of 4 and 7
    // items, slot 4 stays and slots 5 and 6 are released. An open run leaves none.
    if (!open && count_ > stackMark_)
        PopTo(stackMark_ + 1);
    else
        PopTo(stackMark_);
    stackMark_ = savedMark;
    currentTarget_ = savedTarget;
    KivUnref(context.targetOverride);
    KivUnref(context.superValue);
    if (open)
        PopThis();
    // The release pass waits until the stack is empty or holds a single undefined, as after an
    // outermost counted run without a result.
    if (count_ == 0 || (count_ == 1 && stack_[0] == KivUndefinedValue()))
        KivReleasePass();
    return context.position;
}

}  // namespace kiv
