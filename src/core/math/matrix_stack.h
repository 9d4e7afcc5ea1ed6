// Numbered matrix stacks and seven matrix slots, for the main thread. Every operation works on the top of the
// selected stack, which must have been made. Rotations and moves go in front of the top: they act in its own axes.
#pragma once

#include "core/last_error.h"
#include "core/math/matrix.h"
#include "core/math/quaternion.h"

#include <cstddef>
#include <span>

namespace core {

struct MatStackT {
    size_t capacity = 0;  ///< 0 until the stack is made
    size_t depth = 0;     ///< the index of the top
    Mat4* matrices = nullptr;
};

inline constexpr size_t kMatSlotCount = 7;

/// The order of the rotations that MatStackGetEuler takes the top apart into.
enum class EulerKind { Xyz = 0, Xzy = 2 };

/// Makes room for that many stacks and eight more.
ErrorCode MatStacksInit(size_t count);
ErrorCode MatStacksShutdown();

/// The new stack holds the identity.
ErrorCode MatStackCreate(size_t id, size_t capacity);
void MatStackDestroy(size_t id);

/// Null, and no stack selected, for an id beyond the table.
MatStackT* MatStackSelect(size_t id);

/// Null when the selected stack is not made.
[[nodiscard]] Mat4* MatStackTop();

/// Back to one matrix, the identity.
void MatStackReset();

/// Pushing past the capacity or popping the last matrix is a fault in the caller, and ends the program.
void MatStackPush();
Mat4& MatStackPushIdentity();
void MatStackPop();

void MatStackLoadIdentity();
void MatStackLoad(const Mat4& m);
void MatStackStore(Mat4& out);

/// top = m x top
void MatStackMultiply(const Mat4& m);

/// top = top x m
void MatStackPostMultiply(const Mat4& m);

void MatStackRotX(Angle angle);
void MatStackRotY(Angle angle);
void MatStackRotZ(Angle angle);
void MatStackRotZYX(Angle z, Angle y, Angle x);
void MatStackRotateAxis(Vec3T unitAxis, Angle angle);
void MatStackRotateQuat(const QuatT& q);

/// The rotation that turns the direction a into the direction b.
void MatStackRotateBetween(Vec3T a, Vec3T b);

void MatStackTranslate(Vec3T v);
void MatStackSetPos(Vec3T position);
[[nodiscard]] Vec3T MatStackGetPos();

/// These three scale the axes and leave the position.
void MatStackScale(float s);
void MatStackScaleRows(float x, float y, float z);
void MatStackScaleCols(float x, float y, float z);
void MatStackScalePos(float s);

void MatStackTranspose3();

/// Inverts a top that only rotates and moves.
void MatStackInvertRigid();

[[nodiscard]] EulerAngles MatStackGetEuler(EulerKind kind);
[[nodiscard]] QuatT QuatFromStackTop();

/// By the top's axes only.
[[nodiscard]] Vec3T MatStackRotateVec(Vec3T v);
[[nodiscard]] Vec3T MatStackTransformPoint(Vec3T point);
[[nodiscard]] Vec4T MatStackTransformVec4(Vec4T v);

/// Transforms as many points as both spans hold; they may be the same span.
void MatStackTransformPoints(std::span<Vec3T> out, std::span<const Vec3T> points);

/// Rotates a point as MatStackRotZYX would, in a matrix pushed for the purpose.
[[nodiscard]] Vec3T TransformPointTemp(Vec3T point, Angle z, Angle y, Angle x);

void MatSlotSet(size_t slot, const Mat4& m);
[[nodiscard]] const Mat4& MatSlotGet(size_t slot);
void MatStackLoadSlot(size_t slot);
void MatStackStoreSlot(size_t slot);
void MatStackMulSlot(size_t slot);
void MatStackPostMulSlot(size_t slot);

}  // namespace core
