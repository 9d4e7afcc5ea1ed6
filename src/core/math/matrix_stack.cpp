/*
 * Keeps a table of matrix stacks, a selected entry and a few separate matrix slots in one
 * file-wide `state`, and does its matrix work on the selected stack's top. MatStacksInit sizes the
 * table, MatStackCreate gives an entry its memory and MatStackSelect points at an entry; after
 * that the operations reach the matrix through Top, which panics when there is none. Rotations
 * combine the top's rows, so they act before whatever it already held. Shutdown frees the stacks
 * but leaves the slots as they are.
 */
#include "core/math/matrix_stack.h"

#include "core/memory/heap.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace core {
namespace {

constexpr size_t kSpareStacks = 8;

struct {
    std::vector<MatStackT> stacks;  ///< empty while the library is down
    // Points into `stacks`, which is not resized between start and shutdown, so creating or
    // destroying a stack does not move the entry.
    MatStackT* selected = nullptr;
    std::array<Mat4, kMatSlotCount> slots{};
} state;

MatStackT& Selected()
{
    if (!MatStackTop())
        Panic("no matrix stack is selected");
    return *state.selected;
}

Mat4& Top()
{
    return Selected().matrices[Selected().depth];
}

/// Turns one axis of the top toward another.
void TurnAxes(MatRow from, MatRow toward, Angle angle)
{
    const auto [s, c] = AngleSinCos(angle);
    // Both rows are copied before either is written, since each result needs both. For a quarter
    // turn about X (s = 1, c = 0) row Y becomes the old Z, and row Z the old Y negated.
    const Vec3T a = Mat4Row(Top(), from);
    const Vec3T b = Mat4Row(Top(), toward);
    Mat4SetRow(Top(), from, Vec3Add(Vec3Scale(a, c), Vec3Scale(b, s)));
    Mat4SetRow(Top(), toward, Vec3Sub(Vec3Scale(b, c), Vec3Scale(a, s)));
}

/// Puts the rotation with these rows in front of the top's axes.
void Rotate(Vec3T x, Vec3T y, Vec3T z)
{
    Mat4SetRows(Top(), MatStackRotateVec(x), MatStackRotateVec(y), MatStackRotateVec(z));
}

}  // namespace

ErrorCode MatStacksInit(size_t count)
{
    if (!state.stacks.empty())
        return SetLastErrorCode(ErrorCode::MatAlreadyStarted);
    state.stacks.resize(count + kSpareStacks);
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode MatStacksShutdown()
{
    if (state.stacks.empty())
        return SetLastErrorCode(ErrorCode::MatNotStarted);
    // This must come before the clear: MatStackDestroy ignores an id beyond the table.
    for (size_t id = 0; id < state.stacks.size(); ++id)
        MatStackDestroy(id);
    state.stacks.clear();
    state.selected = nullptr;
    return SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode MatStackCreate(size_t id, size_t capacity)
{
    if (id >= state.stacks.size() || capacity == 0)
        return SetLastErrorCode(state.stacks.empty() ? ErrorCode::MatNotStarted : ErrorCode::MathBadArgument);
    // Allocated before the old stack is freed, so a failure leaves that stack as it was.
    Mat4* matrices = MemNewArrayInHeap<Mat4>(MemHeapId::Main, capacity);
    if (!matrices)
        return SetLastErrorCode(ErrorCode::HeapBadMemory);
    matrices[0] = Mat4Identity();
    MatStackDestroy(id);
    state.stacks[id] = {capacity, 0, matrices};
    return SetLastErrorCode(ErrorCode::Ok);
}

void MatStackDestroy(size_t id)
{
    // The entry is emptied as its memory goes, so a destroyed stack that is still selected reads
    // as not made.
    if (id < state.stacks.size())
        MemFree(std::exchange(state.stacks[id], {}).matrices);
}

MatStackT* MatStackSelect(size_t id)
{
    return state.selected = id < state.stacks.size() ? &state.stacks[id] : nullptr;
}

Mat4* MatStackTop()
{
    return state.selected && state.selected->matrices ? &state.selected->matrices[state.selected->depth] : nullptr;
}

void MatStackReset()
{
    Selected().depth = 0;
    MatStackLoadIdentity();
}

void MatStackPush()
{
    // The reference stays good because the array does not move. The depth is checked before the
    // copy is written: a capacity of 2 allows one push.
    const Mat4& below = Top();
    if (++Selected().depth == Selected().capacity)
        Panic("a matrix stack overflowed");
    Top() = below;
}

Mat4& MatStackPushIdentity()
{
    MatStackPush();
    return Top() = Mat4Identity();
}

void MatStackPop()
{
    if (Selected().depth-- == 0)
        Panic("a matrix stack's last matrix was popped");
}

void MatStackLoadIdentity()
{
    Top() = Mat4Identity();
}

void MatStackLoad(const Mat4& m)
{
    Top() = m;
}

void MatStackStore(Mat4& out)
{
    out = Top();
}

void MatStackMultiply(const Mat4& m)
{
    Top() = Mat4Mul(Top(), m);
}

void MatStackPostMultiply(const Mat4& m)
{
    Top() = Mat4Mul(m, Top());
}

void MatStackRotX(Angle angle)
{
    TurnAxes(kRowY, kRowZ, angle);
}

void MatStackRotY(Angle angle)
{
    TurnAxes(kRowZ, kRowX, angle);
}

void MatStackRotZ(Angle angle)
{
    TurnAxes(kRowX, kRowY, angle);
}

void MatStackRotZYX(Angle z, Angle y, Angle x)
{
    // Each turn goes in front of the one before, so a vector meets X first, then Y, then Z, then
    // the old top.
    MatStackRotZ(z);
    MatStackRotY(y);
    MatStackRotX(x);
}

void MatStackRotateAxis(Vec3T unitAxis, Angle angle)
{
    const auto [s, c] = AngleSinCos(angle);
    const auto [x, y, z] = unitAxis;
    // Each row is the part of that axis along unitAxis plus the turned remainder. For the axis (0,
    // 0, 1) the rows come to (c, s, 0), (-s, c, 0) and (0, 0, 1), the same turn as MatStackRotZ.
    Rotate(Vec3Add(Vec3Scale(unitAxis, (1 - c) * x), {c, s * z, -s * y}),
           Vec3Add(Vec3Scale(unitAxis, (1 - c) * y), {-s * z, c, s * x}),
           Vec3Add(Vec3Scale(unitAxis, (1 - c) * z), {s * y, -s * x, c}));
}

void MatStackRotateQuat(const QuatT& q)
{
    Mat4 rotation{};
    QuatToMatrix(rotation, q);
    Rotate(Mat4Row(rotation, kRowX), Mat4Row(rotation, kRowY), Mat4Row(rotation, kRowZ));
}

void MatStackRotateBetween(Vec3T a, Vec3T b)
{
    MatStackRotateAxis(Vec3Normalize(Vec3Cross(a, b)), Vec3AngleBetween(a, b));
}

void MatStackTranslate(Vec3T v)
{
    MatStackSetPos(MatStackTransformPoint(v));
}

void MatStackSetPos(Vec3T position)
{
    Mat4SetRow(Top(), kRowPosition, position);
}

Vec3T MatStackGetPos()
{
    return Mat4Row(Top(), kRowPosition);
}

void MatStackScale(float s)
{
    MatStackScaleRows(s, s, s);
}

void MatStackScaleRows(float x, float y, float z)
{
    Mat4& m = Top();
    Mat4SetRows(m, Vec3Scale(Mat4Row(m, kRowX), x), Vec3Scale(Mat4Row(m, kRowY), y), Vec3Scale(Mat4Row(m, kRowZ), z));
}

void MatStackScaleCols(float x, float y, float z)
{
    Mat4& m = Top();
    for (const MatRow row : {kRowX, kRowY, kRowZ})
        Mat4SetRow(m, row, {m[row][0] * x, m[row][1] * y, m[row][2] * z});
}

void MatStackScalePos(float s)
{
    MatStackSetPos(Vec3Scale(MatStackGetPos(), s));
}

void MatStackTranspose3()
{
    Mat4& m = Top();
    Mat4SetRows(m, {m[0][0], m[1][0], m[2][0]}, {m[0][1], m[1][1], m[2][1]}, {m[0][2], m[1][2], m[2][2]});
}

void MatStackInvertRigid()
{
    // The order matters: the negated position has to be rotated by the axes already transposed.
    // With rows X = (0, 1, 0), Y = (-1, 0, 0) and position (1, 0, 0), row X becomes (0, -1, 0) and
    // the new position (0, 1, 0), which takes (1, 0, 0) back to the origin.
    MatStackTranspose3();
    MatStackSetPos(MatStackRotateVec(Vec3Scale(MatStackGetPos(), -1)));
}

EulerAngles MatStackGetEuler(EulerKind kind)
{
    constexpr float kXzyLockedCosine = 1e-6f;
    const Mat4& m = Top();
    // Row X alone gives the middle angle. Its cosine is taken as the root that is not negative, so
    // that angle stays within a quarter turn of zero.
    const float s = kind == EulerKind::Xyz ? -m[0][2] : m[0][1];
    const float c = SafeSqrt(1 - std::min(s * s, 1.0f));
    const Angle middle = AngleAtan2(s, c);
    const Angle lockedX = AngleAtan2(-m[2][1], m[1][1]);
    const float r = SafeRecip(c);
    if (kind == EulerKind::Xyz) {
        if (c <= kFloatEpsilon)
            return {lockedX, middle, 0};
        return {AngleAtan2(r * m[1][2], r * m[2][2]), middle, AngleAtan2(r * m[0][1], r * m[0][0])};
    }
    if (c <= kXzyLockedCosine)
        return {lockedX, 0, middle};
    return {AngleAtan2(-r * m[2][1], r * m[1][1]), AngleAtan2(-r * m[0][2], r * m[0][0]), middle};
}

QuatT QuatFromStackTop()
{
    return QuatFromMatrix(Top());
}

Vec3T MatStackRotateVec(Vec3T v)
{
    return Mat4RotateVec(Top(), v);
}

Vec3T MatStackTransformPoint(Vec3T point)
{
    return Mat4TransformPoint(Top(), point);
}

Vec4T MatStackTransformVec4(Vec4T v)
{
    return Mat4TransformVec4(Top(), v);
}

void MatStackTransformPoints(std::span<Vec3T> out, std::span<const Vec3T> points)
{
    const Mat4& m = Top();
    for (size_t i = 0; i < std::min(out.size(), points.size()); ++i)
        out[i] = Mat4TransformPoint(m, points[i]);
}

Vec3T TransformPointTemp(Vec3T point, Angle z, Angle y, Angle x)
{
    // Needs a selected stack with room for one more matrix. Starting from the identity keeps the
    // caller's top out of the result, and the pop brings it back.
    MatStackPushIdentity();
    MatStackRotZYX(z, y, x);
    point = MatStackRotateVec(point);
    MatStackPop();
    return point;
}

void MatSlotSet(size_t slot, const Mat4& m)
{
    state.slots.at(slot) = m;
}

const Mat4& MatSlotGet(size_t slot)
{
    return state.slots.at(slot);
}

void MatStackLoadSlot(size_t slot)
{
    MatStackLoad(MatSlotGet(slot));
}

void MatStackStoreSlot(size_t slot)
{
    MatSlotSet(slot, Top());
}

void MatStackMulSlot(size_t slot)
{
    MatStackMultiply(MatSlotGet(slot));
}

void MatStackPostMulSlot(size_t slot)
{
    MatStackPostMultiply(MatSlotGet(slot));
}

}  // namespace core
