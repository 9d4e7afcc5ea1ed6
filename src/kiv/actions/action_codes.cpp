// The handlers of the action codes, reached only through the handler table at the end of this file.
#include <array>
#include <cmath>

#include "kiv/actions/action_handlers.h"
#include "kiv/actions/interpreter.h"
#include "kiv/actions/resolve.h"
#include "kiv/actions/scope.h"
#include "kiv/display/cih.h"
#include "kiv/movies/movie_registry.h"
#include "kiv/runtime/random.h"
#include "kiv/runtime/runtime.h"
#include "kiv/runtime/url.h"
#include "kiv/values/names.h"
#include "kiv/values/objects.h"

namespace kiv {

namespace {

// ShiftLeft and ShiftRight keep only the low five bits of the count, because C++ leaves a 32-bit
// shift by 32 or more undefined. A count of 33 shifts by 1, and a count of -1 shifts by 31.
constexpr uint32_t kShiftMask = 31;
constexpr uint32_t kByteMask = 255;
constexpr std::string_view kMovieSuffix = ".kvm";
// Must equal the length of kMovieSuffix: GetUrl and GetUrlValue cut this many characters off a
// name that IsMovieUrl accepted.
constexpr uint32_t kMovieSuffixLength = 4;

}  // namespace

// Each handler runs one decoded record against the interpreter's value stack and the context of
// the running code. Operands are counted from the top, so stackAt(0) is the value pushed last and
// the left operand of a binary code is stackAt(1). Handlers read their operands in place and then
// drop or replace them, since the stack is what holds them meanwhile. Control flow is changed by
// writing `position` or `stop` in the context. `targetOverride` redirects name lookups and some
// clip actions away from `thisClip`. Table() ties the handlers to their codes.
struct KivActionHandlers {
    using I = KivActionInterpreter;
    using C = KivActionContext;
    using R = KivActionRecord;

    // Called after a handler has popped its operands, so that the count tested here is the one the
    // next record will see.
    static void FlushWhenEmpty(I& in)
    {
        if (in.StackCount() == 0)
            KivReleasePass();
    }

    /// Replaces the top n values by a result that may be new (count 0).
    static void Result(I& in, uint32_t n, KivValue* value) { in.stackPopAndPush(n, value); }

    // Null and values of other kinds both give null, so callers need a single test.
    static KivCIH* AsClip(KivValue* v) { return v && v->isCIH() ? static_cast<KivCIH*>(v) : nullptr; }

    // An override counts only when it is a clip. If With has put an ordinary object there, clip
    // actions fall back to `thisClip`, while variable lookups are still handed the object.
    static KivCIH* CurrentClip(const C& c)
    {
        if (KivCIH* clip = AsClip(c.targetOverride))
            return clip;
        return AsClip(c.thisClip);
    }

    // Dereferences `v`, so it must not be null. Play and Stop call isUndefined() on the same
    // pointer first.
    static bool IsWaiting(const KivValue* v) { return v->getVtblIndex() == KivValueType::WaitingRoot; }

    // True when the version 7 rule applies and at least one operand is undefined; callers then
    // answer undefined. For other versions it is false, and undefined goes through the ordinary
    // conversions.
    static bool Version7Undefined(KivValue* a, KivValue* b)
    {
        return KivIsVersion7() && (a->isUndefined() || b->isUndefined());
    }

    // Also what KivHandlerOf hands out for a code with no table entry, so its callers get a
    // callable pointer for any byte.
    static void Nothing(I&, C&, const R&) {}

    // Timeline and clips.
    static void GotoRelative(C& c, int32_t step)
    {
        // Moves `thisClip` even while a target override is set. On frame 4, NextFrame asks for
        // frame 5 and PrevFrame for frame 3.
        KivCIH* clip = AsClip(c.thisClip);
        if (!clip || !clip->KivCIHGetCharacterData())
            return;
        KivInstanceData* data = clip->KivCIHGetCharacterData();
        data->GotoFrame(*clip, data->CurrentFrame() + step, false);
    }
    static void NextFrame(I&, C& c, const R&) { GotoRelative(c, 1); }
    static void PrevFrame(I&, C& c, const R&) { GotoRelative(c, -1); }
    static void Play(I&, C& c, const R&)
    {
        // The test is on `thisClip` even though an override may be the clip that plays: with an
        // undefined or waiting `thisClip`, the override is not started either.
        if (c.thisClip->isUndefined() || IsWaiting(c.thisClip))
            return;
        if (KivCIH* clip = CurrentClip(c); clip && clip->KivCIHGetCharacterData())
            clip->KivCIHGetCharacterData()->SetPlaying(true);
    }
    static void Stop(I&, C& c, const R&)
    {
        if (c.thisClip->isUndefined() || IsWaiting(c.thisClip))
            return;
        // Goes by `thisClip` alone, where Play prefers the override.
        if (KivCIH* clip = AsClip(c.thisClip); clip && clip->KivCIHGetCharacterData())
            clip->KivCIHGetCharacterData()->SetPlaying(false);
    }
    static void GotoFrame(I&, C& c, const R& r)
    {
        // The frame number is the record's own operand, so nothing is taken from the stack.
        if (KivCIH* clip = CurrentClip(c); clip && clip->KivCIHGetCharacterData())
            clip->KivCIHGetCharacterData()->GotoFrame(*clip, r.word, false);
        FlushWhenEmptyStatic();
    }
    // For GotoFrame, which leaves its interpreter parameter unnamed and therefore fetches the
    // interpreter through KivInterpreter().
    static void FlushWhenEmptyStatic() { FlushWhenEmpty(KivInterpreter()); }
    static void GotoLabel(I&, C& c, const R& r)
    {
        // Same choice as CurrentClip: the override if it is a clip, otherwise `thisClip`.
        KivCIH* clip = AsClip(c.targetOverride);
        if (!clip)
            clip = AsClip(c.thisClip);
        if (!clip || !clip->KivCIHGetCharacterData())
            return;
        // A negative answer means the clip has no such label, and the clip then stays on its
        // frame.
        const int32_t frame = clip->KivCIHGetCharacterData()->FrameOfLabel(c.program->Text(r.operand));
        if (frame >= 0)
            clip->KivCIHGetCharacterData()->GotoFrame(*clip, frame, false);
    }
    /// The frame a value names on a clip: an Integer, or a label through a variable path; -1 when none.
    static int32_t FrameOfValue(I& in, C& c, KivValue* f, KivCIH*& clip, bool spritesOnly)
    {
        // An Integer is returned as it stands and `clip` keeps what the caller passed. Callers
        // compare with -1, so an Integer -1 also reads as "no frame".
        if (f->isInteger())
            return f->ToInteger();
        if (!f->isString())
            return -1;
        // A label may carry a path. The split gives the clip to search as `base` and the bare
        // label as `name`.
        const I::SplitPath split = in.SplitVariablePath(c.thisClip, c.targetOverride, c_string(f)->GetString());
        // Replaces the caller's clip, with null if the path does not lead to one. Callers that
        // still need their own clip must pass a copy.
        clip = AsClip(split.base);
        if (!clip || !clip->KivCIHGetCharacterData())
            return -1;
        const KivValueType type = clip->getVtblIndex();
        // With `spritesOnly`, labels are looked up only on sprite instances and the movie root;
        // any other clip type counts as having no such frame.
        if (spritesOnly && type != KivValueType::SpriteInstance && type != KivValueType::MovieRoot)
            return -1;
        return clip->KivCIHGetCharacterData()->FrameOfLabel(split.name);
    }
    static void GotoFrameValue(I& in, C& c, const R& r)
    {
        // A label is looked up in the clip its path names, but it is always the current clip that moves.
        KivValue* f = in.stackAt(0);
        KivCIH* clip = CurrentClip(c);
        // FrameOfValue may overwrite this copy, while `clip` keeps the clip that is to move.
        KivCIH* named = clip;
        const int32_t frame = FrameOfValue(in, c, f, named, true);
        // The record's word decides the last argument of GotoFrame, which the other goto handlers
        // pass as false.
        if (frame != -1 && clip && clip->KivCIHGetCharacterData())
            clip->KivCIHGetCharacterData()->GotoFrame(*clip, frame, r.word != 0);
        in.stackPop();
    }
    static void CallFrame(I& in, C& c, const R&)
    {
        KivValue* f = in.stackAt(0);
        // Uses `thisClip` and not the override. As in GotoFrameValue, a label may be found on
        // another clip, but the frame's actions run on this one.
        KivCIH* clip = AsClip(c.thisClip);
        KivCIH* named = clip;
        const int32_t frame = FrameOfValue(in, c, f, named, false);
        if (frame != -1 && clip && clip->KivCIHGetCharacterData())
            clip->KivCIHGetCharacterData()->RunFrameActions(*clip, frame);
        // Popped only after the actions were run, so the frame value stays on the stack during
        // that call.
        in.stackPop();
    }
    // Keeps the override and its end together: a null value clears both, whatever end is passed.
    // Only With passes a real end; overrides set by the SetTarget codes have none.
    static void SetOverride(C& c, KivValue* value, uint32_t withEnd)
    {
        KivAssign(c.targetOverride, value);
        c.withEnd = value ? withEnd : kNoWithEnd;
    }
    static void SetTarget(I& in, C& c, const R& r)
    {
        const QvStringC& path = c.program->Text(r.operand);
        // An empty path ends the redirection, and later records work on `thisClip` again.
        if (path.GetLength() == 0) {
            SetOverride(c, nullptr, kNoWithEnd);
            return;
        }
        // Paths that start with "/" or "." are walked here from `thisClip`, one parent for each
        // "..". For "../..", the first pass moves to the parent and skips the slash, and the
        // second moves to the grandparent.
        if (path[0] == '/' || path[0] == '.') {
            KivValue* at = c.thisClip;
            const char* p = path.c_str();
            if (*p == '/')
                ++p;
            // The second character is read only if the first is a dot, so the terminating zero is
            // never passed.
            while (p[0] == '.' && p[1] == '.') {
                KivCIH* clip = AsClip(at);
                // At a clip without a parent the walk stops and keeps the clip reached so far, so
                // surplus ".." steps do not clear the target.
                if (!clip || !clip->Parent())
                    break;
                at = clip->Parent();
                p += 2;
                if (*p == '/')
                    ++p;
            }
            SetOverride(c, at, kNoWithEnd);
            return;
        }
        // Resolved with a null override, so the path does not depend on the target currently set.
        // SetTargetValue passes the current override instead.
        SetOverride(c, in.ResolveTargetPath(c.thisClip, nullptr, path + "/"), kNoWithEnd);
    }
    static void SetTargetValue(I& in, C& c, const R&)
    {
        const QvStringC text = in.stackAt(0)->ToString();
        if (text.GetLength() == 0)
            SetOverride(c, nullptr, kNoWithEnd);
        else
            SetOverride(c, in.ResolveTargetPath(c.thisClip, c.targetOverride, text), kNoWithEnd);
        in.stackPop();
    }
    static void With(I& in, C& c, const R& r)
    {
        KivValue* o = in.stackAt(0);
        // A defined value becomes the override until the record's target, which marks the end of
        // the body. For an undefined value the position moves to that same target, so the body is
        // skipped.
        if (o->getIsDefined()) {
            KivValue* resolved = in.ResolveTargetValue(c.thisClip, nullptr, o);
            SetOverride(c, resolved, r.target);
        } else {
            c.position = r.target;
        }
        // Comes after SetOverride, so the stack still holds the object while it is being stored as
        // the override.
        in.stackPop();
    }
    static void GetProperty(I& in, C& c, const R&)
    {
        // The clip lies below the property number. A target that does not resolve, or a number
        // without a property name, gives undefined, so two values become one in every case.
        KivValue* resolved = in.ResolveTargetValue(c.thisClip, c.targetOverride, in.stackAt(1));
        const QvStringC* name = StringPool::PropertyName(in.stackAt(0)->ToInteger());
        KivValue* v = resolved && name ? in.GetVariable(resolved, nullptr, *name, false, true) : KivUndefinedValue();
        Result(in, 2, v);
    }
    static void SetProperty(I& in, C& c, const R&)
    {
        // Stack from the top: value, property number, target. All three are popped even when
        // nothing could be set, which keeps the depth the same on both paths.
        KivValue* resolved = in.ResolveTargetValue(c.thisClip, c.targetOverride, in.stackAt(2));
        const QvStringC* name = StringPool::PropertyName(in.stackAt(1)->ToInteger());
        if (resolved && name)
            in.SetVariable(resolved, nullptr, *name, in.stackAt(0), KivSetMode::Assign, false, true);
        in.stackPop(3);
    }
    static void RemoveClip(I& in, C& c, const R&)
    {
        KivValue* t = in.stackAt(0);
        // An undefined target removes nothing but is still popped.
        if (t->getIsDefined()) {
            KivCIH* clip = AsClip(in.ResolveTargetValue(c.thisClip, c.targetOverride, t));
            if (clip && clip->KivCIHGetCharacterData())
                clip->KivCIHGetCharacterData()->RemoveFromParent(*clip);
        }
        in.stackPop();
    }
    static void TargetPath(I& in, C& c, const R&)
    {
        KivValue* resolved = in.ResolveTargetValue(c.thisClip, c.targetOverride, in.stackAt(0));
        // An unresolved target gives undefined, while one that resolves to something other than a
        // clip gives an empty string, because `path` is then never filled.
        if (!resolved) {
            Result(in, 1, KivUndefinedValue());
            return;
        }
        QvStringC path;
        if (KivCIH* clip = AsClip(resolved))
            KivGetTargetPath(clip, path, true);
        Result(in, 1, KivString::Create(path));
    }

    // Stack, constants and registers.
    static void Pop(I& in, C&, const R&)
    {
        // Taken before the pop, which changes the count.
        const bool last = in.StackCount() == 1;
        // Values at or below the stack mark are out of reach, so code that pops too often cannot
        // take entries that lie beneath it.
        if (in.StackCount() > in.StackMark())
            in.stackPop();
        if (last)
            KivReleasePass();
    }
    static void Duplicate(I& in, C&, const R&) { in.stackPush(in.stackAt(0)); }
    static void Swap(I& in, C&, const R&)
    {
        // With fewer than two values there is nothing to exchange, and the stack is left alone.
        if (in.StackCount() < 2)
            return;
        KivValue* b = in.stackGetPop();
        KivValue* a = in.stackGetPop();
        // Pushing `b` first leaves `a` on top. The references obtained by the two pops go back
        // with the pushes, hence the variant that adds none.
        in.stackPushNoInc(b);
        in.stackPushNoInc(a);
    }
    static void Push(I& in, C& c, const R& r)
    {
        // Entries are pushed in list order, so the last one ends on top. They go through
        // stackPushIndirect, unlike the single-value pushes below.
        for (KivValue* value : c.program->Values(r.operand).values)
            in.stackPushIndirect(value);
    }
    // The interpreter receives a pointer to a list owned by the program. Each list has its own
    // allocation, so the address stays valid when more lists are added, but not once the program
    // is destroyed.
    static void ConstantPool(I& in, C& c, const R& r) { in.SetConstantPool(&c.program->Values(r.operand)); }
    static void StoreRegister(I& in, C&, const R& r)
    {
        // The value is stored without being popped, so an assignment can still be used as an
        // expression. A register number that KivRegisterSet refuses raises a fault.
        if (!KivRegisterSet(static_cast<uint32_t>(r.word), in.stackAt(0)))
            in.Fault(KivRunFault::BadRegister);
    }
    static void PushString(I& in, C& c, const R& r) { in.stackPush(KivString::Create(c.program->Text(r.operand))); }
    // Serves both the 8-bit and the 16-bit code, since decoding has already put the index into
    // `word`.
    static void PushConstant(I& in, C&, const R& r) { in.stackPush(in.PoolEntry(static_cast<uint32_t>(r.word))); }
    static void PushFloat(I& in, C&, const R& r)
    {
        // `word` carries the bits of the float, not its value: 0x3F800000 becomes 1.0, where a
        // numeric conversion would give 1065353216.
        in.stackPush(KivFloat::Create(std::bit_cast<float>(static_cast<uint32_t>(r.word))));
    }
    // The narrowing cast restores the sign from the low byte: 0xFF is pushed as -1 and 0x7F as
    // 127.
    static void PushInteger8(I& in, C&, const R& r) { in.stackPush(KivInteger::Create(static_cast<int8_t>(r.word))); }
    // Same sign step for two bytes: 0xFFFF is pushed as -1.
    static void PushInteger16(I& in, C&, const R& r) { in.stackPush(KivInteger::Create(static_cast<int16_t>(r.word))); }
    static void PushInteger32(I& in, C&, const R& r) { in.stackPush(KivInteger::Create(r.word)); }
    static void PushZero(I& in, C&, const R&) { in.stackPush(KivInteger::Create(0)); }
    static void PushOne(I& in, C&, const R&) { in.stackPush(KivInteger::Create(1)); }
    static void PushTrue(I& in, C&, const R&) { in.stackPush(KivBoolean::Create(true)); }
    static void PushFalse(I& in, C&, const R&) { in.stackPush(KivBoolean::Create(false)); }
    static void PushUndefined(I& in, C&, const R&) { in.stackPush(KivUndefinedValue()); }
    // Pushes the name as text, for a later record to look up; PushThis does the lookup itself.
    static void PushThisName(I& in, C&, const R&)
    {
        in.stackPush(KivString::Create(StringPool::GetString(StringCode::This)));
    }
    static void PushGlobalName(I& in, C&, const R&)
    {
        in.stackPush(KivString::Create(StringPool::GetString(StringCode::Global)));
    }
    static void PushThis(I& in, C& c, const R&)
    {
        // A lookup by name rather than a push of `thisClip`, so the target override takes part in
        // it.
        in.stackPush(in.GetVariable(c.thisClip, c.targetOverride, StringPool::GetString(StringCode::This)));
    }
    static void PushGlobal(I& in, C&, const R&) { in.stackPush(KivGlobalObject()); }

    // Arithmetic and logic.
    template <class IntOp, class FloatOp>
    static void Arithmetic(I& in, IntOp intOp, FloatOp floatOp)
    {
        // The left operand was pushed first and lies deeper: pushing 7 and then 3 makes Subtract
        // compute 7 - 3.
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        if (Version7Undefined(a, b)) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        if (a->isInteger() && b->isInteger()) {
            // Two Integers stay an Integer. The sum is done unsigned because signed overflow is
            // undefined in C++; 2147483647 + 1 wraps to -2147483648.
            const auto x = static_cast<uint32_t>(static_cast<KivInteger*>(a)->GetInt());
            const auto y = static_cast<uint32_t>(static_cast<KivInteger*>(b)->GetInt());
            Result(in, 2, KivInteger::Create(static_cast<int32_t>(intOp(x, y))));
            return;
        }
        // As soon as one operand is not an Integer, both are converted, calculated as double and
        // narrowed to float: 1 + 2.5 gives the Float 3.5.
        Result(in, 2, KivFloat::Create(static_cast<float>(floatOp(a->ToNumber(), b->ToNumber()))));
    }
    static void Add(I& in, C&, const R&)
    {
        Arithmetic(
            in, [](uint32_t x, uint32_t y) { return x + y; }, [](double x, double y) { return x + y; });
    }
    static void Subtract(I& in, C&, const R&)
    {
        Arithmetic(
            in, [](uint32_t x, uint32_t y) { return x - y; }, [](double x, double y) { return x - y; });
    }
    static void Multiply(I& in, C&, const R&)
    {
        // The low 32 bits of a product are the same for signed and unsigned factors, so -2 * 3
        // still comes out as -6 after the cast back.
        Arithmetic(
            in, [](uint32_t x, uint32_t y) { return x * y; }, [](double x, double y) { return x * y; });
    }
    static void Divide(I& in, C&, const R&)
    {
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        const double divisor = b->ToNumber();
        // Dividing by zero gives undefined in every version, not infinity. A NaN divisor is not
        // equal to 0 and passes on to a NaN result.
        if (Version7Undefined(a, b) || divisor == 0) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // Unlike Add, Subtract and Multiply there is no Integer path: 7 / 2 gives 3.5, and 6 / 2
        // gives the Float 3.
        Result(in, 2, KivFloat::Create(static_cast<float>(a->ToNumber() / divisor)));
    }
    static void Modulo(I& in, C&, const R&)
    {
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        const double divisor = b->ToNumber();
        if (Version7Undefined(a, b) || divisor == 0) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // std::fmod takes the sign of the left operand: -7 modulo 3 is -1, and 7 modulo -3 is 1.
        // The result is a Float even for two Integers.
        Result(in, 2, KivFloat::Create(static_cast<float>(std::fmod(a->ToNumber(), divisor))));
    }
    static void NumEquals(I& in, C&, const R&)
    {
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        if (Version7Undefined(a, b)) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // Integers must match exactly; with any other operand the numbers go through
        // KivToleranceEqual.
        const bool equal = a->isInteger() && b->isInteger() ? a->ToInteger() == b->ToInteger()
                                                            : KivToleranceEqual(b->ToNumber(), a->ToNumber());
        Result(in, 2, KivBoolean::Create(equal));
    }
    static void NumLess(I& in, C&, const R&)
    {
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        if (Version7Undefined(a, b)) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // A plain comparison on both paths; the tolerance used by NumEquals plays no part here.
        const bool less =
            a->isInteger() && b->isInteger() ? a->ToInteger() < b->ToInteger() : a->ToNumber() < b->ToNumber();
        Result(in, 2, KivBoolean::Create(less));
    }
    template <class Op>
    static void Logical(I& in, Op op)
    {
        // Both operands are already on the stack and both are converted before `op` runs, so
        // nothing is short-circuited. Scripts that need that must branch.
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        if (Version7Undefined(a, b)) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // The Integer test is used only if both operands are Integers. Otherwise both are judged
        // as numbers against 0, so 0.5 counts as true, as would NaN.
        const bool x = a->isInteger() && b->isInteger() ? a->ToInteger() != 0 : a->ToNumber() != 0;
        const bool y = a->isInteger() && b->isInteger() ? b->ToInteger() != 0 : b->ToNumber() != 0;
        Result(in, 2, KivBoolean::Create(op(x, y)));
    }
    static void LogicalAnd(I& in, C&, const R&)
    {
        Logical(in, [](bool x, bool y) { return x && y; });
    }
    static void LogicalOr(I& in, C&, const R&)
    {
        Logical(in, [](bool x, bool y) { return x || y; });
    }
    // Judges by ToBoolean(), not by comparing numbers with 0 as Logical does, and has no undefined
    // result for version 7.
    static void Not(I& in, C&, const R&) { Result(in, 1, KivBoolean::Create(!in.stackAt(0)->ToBoolean())); }
    static void ToInteger(I& in, C&, const R&)
    {
        KivValue* a = in.stackAt(0);
        if (KivIsVersion7() && a->isUndefined()) {
            Result(in, 1, KivUndefinedValue());
            return;
        }
        Result(in, 1, KivInteger::Create(a->ToInteger()));
    }
    // Shared by Increment and Decrement. Integers are added unsigned to wrap without undefined
    // behaviour: a step of -1 becomes 4294967295, and 5 plus that wraps to 4. Other values give a
    // Float, so 1.5 becomes 2.5.
    static void Step(I& in, int32_t step)
    {
        KivValue* a = in.stackAt(0);
        if (KivIsVersion7() && a->isUndefined()) {
            Result(in, 1, KivUndefinedValue());
            return;
        }
        if (a->isInteger()) {
            Result(in, 1,
                   KivInteger::Create(
                       static_cast<int32_t>(static_cast<uint32_t>(a->ToInteger()) + static_cast<uint32_t>(step))));
            return;
        }
        Result(in, 1, KivFloat::Create(static_cast<float>(a->ToNumber() + step)));
    }
    static void Increment(I& in, C&, const R&) { Step(in, 1); }
    static void Decrement(I& in, C&, const R&) { Step(in, -1); }
    template <class Op>
    static void Bits(I& in, Op op)
    {
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        if (Version7Undefined(a, b)) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // Both operands go through ToInteger(), so the result is an Integer even for Floats or
        // text.
        Result(in, 2, KivInteger::Create(op(a->ToInteger(), b->ToInteger())));
    }
    static void BitAnd(I& in, C&, const R&)
    {
        Bits(in, [](int32_t x, int32_t y) { return x & y; });
    }
    static void BitOr(I& in, C&, const R&)
    {
        Bits(in, [](int32_t x, int32_t y) { return x | y; });
    }
    static void BitXor(I& in, C&, const R&)
    {
        Bits(in, [](int32_t x, int32_t y) { return x ^ y; });
    }
    static void ShiftLeft(I& in, C&, const R&)
    {
        Bits(in, [](int32_t x, int32_t y) {
            // Shifted as unsigned so that bits can enter or leave the sign position: 1 shifted by
            // 31 gives -2147483648.
            return static_cast<int32_t>(static_cast<uint32_t>(x) << (static_cast<uint32_t>(y) & kShiftMask));
        });
    }
    static void ShiftRight(I& in, C&, const R&)
    {
        // Works on the signed value, so the sign is kept: -8 shifted by 1 gives -4.
        Bits(in, [](int32_t x, int32_t y) { return x >> (static_cast<uint32_t>(y) & kShiftMask); });
    }
    static void Random(I& in, C&, const R&)
    {
        KivValue* m = in.stackAt(0);
        // Returns before a number is drawn, so an undefined maximum does not advance the random
        // sequence.
        if (m->isUndefined()) {
            Result(in, 1, KivInteger::Create(0));
            return;
        }
        const auto maximum = static_cast<uint32_t>(m->ToInteger());
        const uint32_t draw = KivRandomNext();
        // A maximum of 0 has no remainder to take; the draw still happens, so the sequence does not shift.
        Result(in, 1, KivInteger::Create(maximum == 0 ? 0 : static_cast<int32_t>(draw % maximum)));
    }

    // Strings.
    static void StringEquals(I& in, C&, const R&)
    {
        KivValue* a = in.stackAt(1);
        KivValue* b = in.stackAt(0);
        // Version 7 treats two undefined values as equal, but a single one makes the answer
        // undefined rather than false. Other versions compare the texts.
        if (KivIsVersion7() && (a->isUndefined() || b->isUndefined())) {
            Result(in, 2, a->isUndefined() && b->isUndefined() ? KivBoolean::Create(true) : KivUndefinedValue());
            return;
        }
        Result(in, 2, KivBoolean::Create(a->ToString().Equal(b->ToString())));
    }
    static void StringLength(I& in, C&, const R&)
    {
        Result(in, 1, KivInteger::Create(static_cast<int32_t>(in.stackAt(0)->ToString().GetLength())));
    }
    static void Substring(I& in, C&, const R&)
    {
        const QvStringC text = in.stackAt(2)->ToString();
        // Script positions start at 1. The subtraction is done in 64 bits because the smallest
        // 32-bit integer minus 1 would overflow; 0 and negative starts become the first character.
        // For "abcdef", start 2 and count 3 give index 1 and "bcd".
        const auto start = static_cast<int32_t>(std::max<int64_t>(int64_t{in.stackAt(1)->ToInteger()} - 1, 0));
        const int32_t count = in.stackAt(0)->ToInteger();
        QvStringC result;
        // A negative count means everything from the start position on, while 0 leaves the result
        // empty.
        if (count < 0)
            result = text.UTF8_Mid(start);
        else if (count > 0)
            result = text.UTF8_Mid(start, count);
        Result(in, 3, KivString::Create(result));
    }
    static void StringConcat(I& in, C&, const R&)
    {
        // Starts from a copy of the left text, so the operand on the stack is not changed by the
        // append.
        QvStringC text = in.stackAt(1)->ToString();
        text.Append(in.stackAt(0)->ToString().View());
        Result(in, 2, KivString::Create(text));
    }
    static void CharFromCode(I& in, C&, const R&)
    {
        KivValue* c = in.stackAt(0);
        if (c->isUndefined()) {
            Result(in, 1, KivUndefinedValue());
            return;
        }
        // Only the low byte counts: 321 is 256 + 65 and gives "A".
        const char byte = static_cast<char>(static_cast<uint32_t>(c->ToInteger()) & kByteMask);
        Result(in, 1, KivString::Create(QvStringC(byte, 1)));
    }

    // Conversions and comparisons.
    static void AddValues(I& in, C&, const R&) { Result(in, 2, KivAddValues(in.stackAt(1), in.stackAt(0))); }
    static void Less(I& in, C&, const R&) { Result(in, 2, KivLess(in.stackAt(1), in.stackAt(0))); }
    static void Greater(I& in, C&, const R&) { Result(in, 2, KivGreater(in.stackAt(1), in.stackAt(0))); }
    static void Equals(I& in, C&, const R&)
    {
        Result(in, 2, KivBoolean::Create(KivLooseEquals(in.stackAt(1), in.stackAt(0))));
    }
    static void StrictEquals(I& in, C&, const R&)
    {
        Result(in, 2, KivBoolean::Create(KivStrictEquals(in.stackAt(1), in.stackAt(0))));
    }
    static void ToNumber(I& in, C&, const R&)
    {
        // A null result leaves the operand where it is. The depth is the same either way, one
        // value in and one out.
        if (KivValue* v = KivConvertToNumber(in.stackAt(0)))
            Result(in, 1, v);
    }
    static void ToString(I& in, C&, const R&)
    {
        // Null again means that the operand stays on the stack unchanged.
        if (KivValue* v = KivConvertToString(in.stackAt(0)))
            Result(in, 1, v);
    }
    static void TypeOf(I& in, C&, const R&) { Result(in, 1, KivString::Create(KivTypeOf(in.stackAt(0)))); }

    // Variables and members.
    static void GetVariable(I& in, C& c, const R&)
    {
        KivValue* n = in.stackAt(0);
        // The undefined name is left in place and so serves as the result; no lookup is made.
        if (n->isUndefined())
            return;
        Result(in, 1, in.GetVariable(c.thisClip, c.targetOverride, n->ToString()));
    }
    static void SetVariable(I& in, C& c, const R&)
    {
        // The name lies below the value. Both are popped only after the assignment has used them.
        in.SetVariable(c.thisClip, c.targetOverride, in.stackAt(1)->ToString(), in.stackAt(0));
        in.stackPop(2);
        FlushWhenEmpty(in);
    }
    static void DefineLocal(I& in, C& c, const R&)
    {
        KivValue* n = in.stackAt(1);
        if (n->isString()) {
            // A reference into the string on the stack, valid only until the pop at the end.
            const QvStringC& name = c_string(n)->GetString();
            // Inside a function the name goes into its local scope. Outside there is none, and the
            // variable is set on the override or `thisClip` in DefineLocal mode.
            if (KivScriptFunctionBase* function = in.CurrentFunction())
                function->SetInLocalScope(name, in.stackAt(0));
            else
                in.SetVariable(c.thisClip, c.targetOverride, name, in.stackAt(0), KivSetMode::DefineLocal);
        }
        in.stackPop(2);
    }
    static void DeclareLocal(I& in, C& c, const R&)
    {
        KivValue* n = in.stackAt(0);
        if (n->isString()) {
            const QvStringC& name = c_string(n)->GetString();
            // A declaration without a value must not clear a variable that exists: a local holding
            // 5 still holds 5 afterwards. Outside a function, a variable that does not read as
            // undefined is kept likewise.
            if (KivScriptFunctionBase* function = in.CurrentFunction()) {
                if (!function->ExistsInLocalScope(name))
                    function->SetInLocalScope(name, KivUndefinedValue());
            } else if (in.GetVariable(c.thisClip, c.targetOverride, name, false)->isUndefined()) {
                in.SetVariable(c.thisClip, c.targetOverride, name, KivUndefinedValue(), KivSetMode::DefineLocal);
            }
        }
        in.stackPop();
    }
    static void DeleteMember(I& in, C& c, const R&)
    {
        KivValue* o = in.stackAt(1);
        // A null value asks SetVariable to delete, as opposed to KivUndefinedValue(), which would
        // be stored. The result is 1 whether or not a member was there.
        if (o->HasNativeHash())
            in.SetVariable(o, c.targetOverride, in.stackAt(0)->ToString(), nullptr, KivSetMode::Assign, false, true);
        Result(in, 2, KivInteger::Create(1));
    }
    static void DeleteVariable(I& in, C& c, const R&)
    {
        // The same null-value deletion, looked up through the override and `thisClip`.
        in.SetVariable(c.thisClip, c.targetOverride, in.stackAt(0)->ToString(), nullptr);
        Result(in, 1, KivInteger::Create(1));
    }
    static void GetMember(I& in, C&, const R&)
    {
        KivValue* o = in.stackAt(1);
        KivValue* n = in.stackAt(0);
        if (o->isUndefined() || n->isUndefined()) {
            Result(in, 2, KivUndefinedValue());
            return;
        }
        // Numeric subscripts go straight to the element. Text such as "length" falls through to
        // the lookup by name below.
        if (o->isArray() && n->isNumber()) {
            KivValue* element = static_cast<KivArray*>(o)->GetAt(static_cast<uint32_t>(n->ToInteger()));
            Result(in, 2, n->ToInteger() < 0 ? nullptr : element);
            return;
        }
        // Members of an extern object belong to the host, which is asked by name.
        if (o->isExtern()) {
            KivValue* value = KivHost().getHostValue ? KivHost().getHostValue(n->ToString().c_str()) : nullptr;
            Result(in, 2, value);
            return;
        }
        Result(in, 2, in.GetVariable(o, nullptr, n->ToString(), false, true));
    }
    static void SetMember(I& in, C& c, const R&)
    {
        // Stack from the top: value, name, object. All three are popped at the end, whichever
        // branch is taken or if none is.
        KivValue* o = in.stackAt(2);
        KivValue* n = in.stackAt(1);
        KivValue* v = in.stackAt(0);
        if (o->isArray() && n->isNumber()) {
            // Tested before the cast, because -1 would turn into index 4294967295. A negative
            // index stores nothing.
            if (n->ToInteger() >= 0)
                static_cast<KivArray*>(o)->SetAt(static_cast<uint32_t>(n->ToInteger()), v);
        } else if (o->isExtern()) {
            // The host receives both name and value as text, so the value's type is lost; without
            // a callback the assignment is dropped.
            if (KivHost().setHostValue)
                KivHost().setHostValue(n->ToString().c_str(), v->ToString().c_str());
        } else if (o->HasNativeHash() && o->getIsDefined()) {
            const QvStringC name = n->ToString();
            in.SetVariable(o, c.targetOverride, name, v, KivSetMode::Assign, false, true);
            // Replacing the prototype also sets the object's in-constructor flag; this applies to
            // objects and clips alone.
            if (name == "__proto__" && (o->isObject() || o->isCIH()))
                o->SetInCtor(true);
        }
        in.stackPop(3);
        FlushWhenEmpty(in);
    }
    static void SetVariableZero(I& in, C& c, const R& r)
    {
        // The zero becomes the value above the name already on the stack, giving SetVariable the
        // pair it expects. In total one value is consumed.
        in.stackPush(KivInteger::Create(0));
        SetVariable(in, c, r);
    }
    static void GetVariableNamed(I& in, C& c, const R& r)
    {
        in.stackPush(in.GetVariable(c.thisClip, c.targetOverride, c.program->Text(r.operand)));
    }
    static void GetMemberNamed(I& in, C& c, const R& r)
    {
        // The object is already on top; pushing the name completes GetMember's pair. The object is
        // then replaced by the member, so the depth does not change.
        in.stackPush(KivString::Create(c.program->Text(r.operand)));
        GetMember(in, c, r);
    }
    static void SetVariableString(I& in, C& c, const R& r)
    {
        // The record's text is the value here, not the name: the name must already be on the
        // stack.
        in.stackPush(KivString::Create(c.program->Text(r.operand)));
        SetVariable(in, c, r);
    }
    static void SetMemberString(I& in, C& c, const R& r)
    {
        // Again the text is the value; the object and the member name are expected beneath it.
        in.stackPush(KivString::Create(c.program->Text(r.operand)));
        SetMember(in, c, r);
    }
    static void GetVariableConstant(I& in, C& c, const R& r)
    {
        KivValue* entry = in.PoolEntry(static_cast<uint32_t>(r.word));
        // The name is taken from the constant pool and never reaches the stack, so the record adds
        // exactly one value.
        const QvStringC name = entry->ToString();
        in.stackPush(in.GetVariable(c.thisClip, c.targetOverride, name));
    }
    static void GetMemberConstant(I& in, C& c, const R& r)
    {
        PushConstant(in, c, r);
        GetMember(in, c, r);
    }

    // Control flow and exceptions.
    static void Jump(I& in, C& c, const R& r)
    {
        // Targets are record indices, not byte offsets, and replace the position of the next
        // record.
        c.position = r.target;
        FlushWhenEmpty(in);
    }
    static void Branch(I& in, C& c, const R& r, bool when)
    {
        // The condition is read before it is popped, and it is popped whether or not the branch is
        // taken.
        if (in.stackAt(0)->ToBoolean() == when)
            c.position = r.target;
        in.stackPop();
        FlushWhenEmpty(in);
    }
    static void BranchIfTrue(I& in, C& c, const R& r) { Branch(in, c, r, true); }
    static void BranchIfFalse(I& in, C& c, const R& r) { Branch(in, c, r, false); }
    static void Throw(I& in, C&, const R&)
    {
        in.Throw(in.stackAt(0));
        in.stackPop();
    }
    static void Try(I& in, C& c, const R& r)
    {
        const KivTryDef& def = c.program->TryDef(r.operand);
        // Remembered so that values left behind by a body that was cut short can be dropped at the
        // end.
        const uint32_t depth = in.StackCount();
        // Set before the bodies run: they are run from here by nested calls, and the outer code
        // must continue behind them rather than run into them.
        c.position = def.after;
        KivActionBlock block{c.program, def.tryStart};
        in.Run(block, c.thisClip, static_cast<int32_t>(def.tryLength), c.owningMovie);
        // Only a script exception can be caught. After an interpreter fault neither the catch nor
        // the finally body runs.
        if (in.PendingException() && (def.flags & kTryHasCatch) != 0 && in.CurrentFault() == KivRunFault::None) {
            KivValue* caught = in.TakePendingException();
            // The register number sits in the top eight bits of the flags: 0x03000005 has the
            // catch and in-register bits set and names register 3.
            if ((def.flags & kTryCatchInRegister) != 0) {
                if (!KivRegisterSet(def.flags >> kTryRegisterShift, caught))
                    in.Fault(KivRunFault::BadRegister);
            } else if (KivScriptFunctionBase* function = in.CurrentFunction())
                function->SetInLocalScope(def.catchName, caught);
            else
                in.SetVariable(c.thisClip, nullptr, def.catchName, caught);
            // Gives up the reference taken over from the interpreter, once the register or
            // variable has been set and before the catch body runs.
            KivUnref(caught);
            in.Run({c.program, def.catchStart}, c.thisClip, static_cast<int32_t>(def.catchLength), c.owningMovie);
        }
        if ((def.flags & kTryHasFinally) != 0 && in.CurrentFault() == KivRunFault::None) {
            // An exception still pending, be it uncaught or thrown by the catch body, is set aside
            // so that the finally body does not start with it.
            KivValue* aside = in.TakePendingException();
            in.Run({c.program, def.finallyStart}, c.thisClip, static_cast<int32_t>(def.finallyLength), c.owningMovie);
            // Raised again after the finally body, unless that body threw an exception of its own,
            // which then takes its place.
            if (aside && !in.PendingException())
                in.Throw(aside);
            KivUnref(aside);
        }
        in.PopTo(depth);
    }

    // Host and miscellaneous.
    static void Trace(I& in, C&, const R&)
    {
        if (KivHost().tracePrint) {
            QvStringC text("KivTrace: ");
            text.Append(in.stackAt(0)->ToString().View());
            text.Append("\n");
            // Script text is passed as an argument and not as the format, so a "%" in it is
            // printed as it is.
            KivHost().tracePrint("%s", text.c_str());
        }
        in.stackPop();
    }
    static void GetTime(I& in, C&, const R&) { in.stackPush(KivInteger::Create(static_cast<int32_t>(KivClock()))); }
    static bool IsMovieUrl(const QvStringC& url)
    {
        // ".kvm" alone names the empty movie, which unloads the target.
        return url.GetLength() >= kMovieSuffixLength &&
               QvStringC(url.Right(kMovieSuffixLength)).EqualNoCase(QvStringC(kMovieSuffix));
    }
    // UI commands are tested first, then movie names, then the empty name. Any other address does
    // nothing here. "intro.kvm" has 9 characters, so the first 5 are kept and "intro" is loaded.
    static void GetUrl(I&, C& c, const R& r)
    {
        const QvStringC& url = c.program->Text(r.operand);
        const QvStringC& target = c.program->Text2(r.operand);
        if (KivIsUiCommand(url.c_str())) {
            KivDispatchUiCommand(url.c_str(), target.c_str());
        } else if (IsMovieUrl(url)) {
            KivLoadMovie(url.Left(static_cast<int32_t>(url.GetLength() - kMovieSuffixLength)).c_str(), target.c_str());
        } else if (url.GetLength() == 0) {
            KivLoadMovie("", target.c_str());
        }
    }
    static void GetUrlValue(I& in, C& c, const R&)
    {
        const QvStringC url = in.stackAt(1)->ToString();
        KivValue* t = in.stackAt(0);
        if (KivIsUiCommand(url.c_str())) {
            KivDispatchUiCommand(url.c_str(), t->ToString().c_str());
        } else if (IsMovieUrl(url) || url.GetLength() == 0) {
            // The target may be a variable that holds a clip, whose path is then used; otherwise
            // the text of the value itself is the target.
            KivValue* looked = in.GetVariable(c.thisClip, c.targetOverride, t->ToString());
            QvStringC target;
            if (KivCIH* clip = AsClip(looked))
                KivGetTargetPath(clip, target, true);
            else
                target = t->ToString();
            // In this branch the address is either empty or at least four characters long. The
            // test catches the empty one, for which the unsigned subtraction would wrap around.
            const QvStringC name = url.GetLength() > 3
                                       ? url.Left(static_cast<int32_t>(url.GetLength() - kMovieSuffixLength))
                                       : QvStringC();
            KivLoadMovie(name.c_str(), target.c_str());
        } else {
            // For other addresses a text names the variable to load into, while any other value is
            // itself the destination.
            KivValue* target = t->isString() ? in.GetVariable(c.thisClip, c.targetOverride, t->ToString()) : t;
            in.LoadVariablesInto(target, c.targetOverride, url.c_str());
        }
        in.stackPop(2);
    }

    // Leaves the return value on the stack and only asks the running code to stop.
    static void Return(I&, C& c, const R&) { c.stop = true; }

    static std::array<KivActionHandler, kActionCodeCount> Table();
};

std::array<KivActionHandler, kActionCodeCount> KivActionHandlers::Table()
{
    using H = KivActionHandlers;
    // Value-initialised, so a code that is not set below stays null and KivHandlerOf can tell.
    std::array<KivActionHandler, kActionCodeCount> table{};
    // Indexes without a check: a new code must be below kActionCodeCount.
    auto set = [&](KivActionCode code, KivActionHandler handler) { table[static_cast<uint8_t>(code)] = handler; };
    using A = KivActionCode;
    // Codes that are accepted but have no effect. Listing them sets them apart from codes left
    // without an entry, though both end up at Nothing.
    for (A code : {A::ToggleQuality, A::StopSounds, A::StringLess, A::MbStringLength, A::CharToAscii, A::MbSubstring,
                   A::MbCharToAscii, A::MbAsciiToChar, A::ShiftRightUnsigned, A::WaitForFrame})
        set(code, H::Nothing);
    set(A::NextFrame, H::NextFrame);
    set(A::PrevFrame, H::PrevFrame);
    set(A::Play, H::Play);
    set(A::Stop, H::Stop);
    set(A::GotoFrame, H::GotoFrame);
    set(A::GotoLabel, H::GotoLabel);
    set(A::GotoFrameValue, H::GotoFrameValue);
    set(A::CallFrame, H::CallFrame);
    set(A::SetTarget, H::SetTarget);
    set(A::SetTargetValue, H::SetTargetValue);
    set(A::With, H::With);
    set(A::GetProperty, H::GetProperty);
    set(A::SetProperty, H::SetProperty);
    set(A::DuplicateClip, call_ops::DuplicateClip);
    set(A::RemoveClip, H::RemoveClip);
    set(A::TargetPath, H::TargetPath);
    set(A::StartDrag, call_ops::StartDrag);
    set(A::StopDrag, call_ops::StopDrag);
    set(A::Pop, H::Pop);
    set(A::Duplicate, H::Duplicate);
    set(A::Swap, H::Swap);
    set(A::Push, H::Push);
    set(A::ConstantPool, H::ConstantPool);
    set(A::StoreRegister, H::StoreRegister);
    set(A::PushString, H::PushString);
    set(A::PushConstant8, H::PushConstant);
    set(A::PushConstant16, H::PushConstant);
    set(A::PushFloat, H::PushFloat);
    set(A::PushInteger8, H::PushInteger8);
    set(A::PushInteger16, H::PushInteger16);
    set(A::PushInteger32, H::PushInteger32);
    set(A::PushZero, H::PushZero);
    set(A::PushOne, H::PushOne);
    set(A::PushTrue, H::PushTrue);
    set(A::PushFalse, H::PushFalse);
    set(A::PushUndefined, H::PushUndefined);
    set(A::PushNothing, H::PushUndefined);
    set(A::PushThisName, H::PushThisName);
    set(A::PushGlobalName, H::PushGlobalName);
    set(A::PushThis, H::PushThis);
    set(A::PushGlobal, H::PushGlobal);
    set(A::Add, H::Add);
    set(A::Subtract, H::Subtract);
    set(A::Multiply, H::Multiply);
    set(A::Divide, H::Divide);
    set(A::Modulo, H::Modulo);
    set(A::NumEquals, H::NumEquals);
    set(A::NumLess, H::NumLess);
    set(A::LogicalAnd, H::LogicalAnd);
    set(A::LogicalOr, H::LogicalOr);
    set(A::Not, H::Not);
    set(A::ToInteger, H::ToInteger);
    set(A::Increment, H::Increment);
    set(A::Decrement, H::Decrement);
    set(A::BitAnd, H::BitAnd);
    set(A::BitOr, H::BitOr);
    set(A::BitXor, H::BitXor);
    set(A::ShiftLeft, H::ShiftLeft);
    set(A::ShiftRight, H::ShiftRight);
    set(A::Random, H::Random);
    set(A::StringEquals, H::StringEquals);
    set(A::StringLength, H::StringLength);
    set(A::Substring, H::Substring);
    set(A::StringConcat, H::StringConcat);
    set(A::CharFromCode, H::CharFromCode);
    set(A::AddValues, H::AddValues);
    set(A::Less, H::Less);
    set(A::Greater, H::Greater);
    set(A::Equals, H::Equals);
    set(A::StrictEquals, H::StrictEquals);
    set(A::ToNumber, H::ToNumber);
    set(A::ToString, H::ToString);
    set(A::TypeOf, H::TypeOf);
    set(A::GetVariable, H::GetVariable);
    set(A::SetVariable, H::SetVariable);
    set(A::DefineLocal, H::DefineLocal);
    set(A::DeclareLocal, H::DeclareLocal);
    set(A::DeleteMember, H::DeleteMember);
    set(A::DeleteVariable, H::DeleteVariable);
    set(A::GetMember, H::GetMember);
    set(A::SetMember, H::SetMember);
    set(A::SetVariableZero, H::SetVariableZero);
    set(A::GetVariableNamed, H::GetVariableNamed);
    set(A::GetMemberNamed, H::GetMemberNamed);
    set(A::SetVariableString, H::SetVariableString);
    set(A::SetMemberString, H::SetMemberString);
    set(A::GetVariableConstant, H::GetVariableConstant);
    set(A::GetMemberConstant, H::GetMemberConstant);
    set(A::DefineFunction, call_ops::DefineFunction);
    set(A::DefineFunctionEx, call_ops::DefineFunction);
    set(A::CallFunction, call_ops::CallFunction);
    set(A::CallMethod, call_ops::CallMethod);
    set(A::Return, H::Return);
    set(A::New, call_ops::New);
    set(A::NewMethod, call_ops::NewMethod);
    set(A::MakeArray, call_ops::MakeArray);
    set(A::MakeObject, call_ops::MakeObject);
    set(A::InstanceOf, call_ops::InstanceOf);
    set(A::Cast, call_ops::Cast);
    set(A::Implements, call_ops::Implements);
    set(A::Extends, call_ops::Extends);
    set(A::Enumerate, call_ops::Enumerate);
    set(A::EnumerateValue, call_ops::EnumerateValue);
    set(A::CallFunctionPop, call_ops::CallFunctionPop);
    set(A::CallFunctionSet, call_ops::CallFunctionSet);
    set(A::CallMethodPop, call_ops::CallMethodPop);
    set(A::CallMethodSet, call_ops::CallMethodSet);
    set(A::CallFunctionConstantPop, call_ops::CallFunctionConstantPop);
    set(A::CallFunctionConstantSet, call_ops::CallFunctionConstantSet);
    set(A::CallMethodConstantPop, call_ops::CallMethodConstantPop);
    set(A::CallMethodConstantSet, call_ops::CallMethodConstantSet);
    set(A::Jump, H::Jump);
    set(A::BranchIfTrue, H::BranchIfTrue);
    set(A::BranchIfFalse, H::BranchIfFalse);
    set(A::Throw, H::Throw);
    set(A::Try, H::Try);
    set(A::Trace, H::Trace);
    set(A::GetTime, H::GetTime);
    set(A::GetUrl, H::GetUrl);
    set(A::GetUrlValue, H::GetUrlValue);
    return table;
}

KivActionHandler KivHandlerOf(uint8_t code)
{
    // Built once, on the first call, and shared by all later ones.
    static const std::array<KivActionHandler, kActionCodeCount> table = KivActionHandlers::Table();
    // A byte can go up to 0xFF while the table ends before 0xBA, so the range is tested first. End
    // has no entry and gets Nothing.
    KivActionHandler handler = code < kActionCodeCount ? table[code] : nullptr;
    return handler ? handler : KivActionHandlers::Nothing;
}

}  // namespace kiv
