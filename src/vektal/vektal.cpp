// Built six times: with packed rows (VEKTAL_SSE) or on the x87 unit, each with and without VEKTAL_CHECKS.

#include "vektal/vektal.h"

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <utility>

#if VEKTAL_SSE
#include <xmmintrin.h>
#endif

// The failure prints the test as it is written here, which is why the parameters have these names.
#define CHECK(test) (VEKTAL_CHECKS && !(test) ? Fail(__LINE__, #test) : void())
// The name stays a macro because CHECK prints its argument unexpanded: a failure reads
// SIMD_ALIGNED(pDst), while the call goes to IsAligned.
#define SIMD_ALIGNED(address) IsAligned(address)

namespace vektal {

extern "C" {
// Protected visibility exports the name yet binds calls inside the library, such as VekCat's to
// VekMulAlias, to this build's own definitions.
#define DECLARE(result, name, parameters) [[gnu::visibility("protected")]] result name parameters;
// The definitions below take their C linkage from these declarations. One whose parameter types
// differ from the header's list would be a separate C++ overload, and the export would stay
// undefined.
VEKTAL_EXPORTS(DECLARE)
#undef DECLARE
}

namespace {

// 2 pi / 2^24. A quarter turn of 4194304 units gives about 1.5708.
constexpr float kRadiansPerUnit = 3.7450704e-07f;
constexpr int kPositionRow = 3;

// One matrix for the whole process, shared by all threads. It is zero until the first VekLoad.
VekT current;

// Flushes before the trap, since the signal's default action ends the process without writing out
// stdio's buffer. If a debugger or handler resumes, the checked operation goes on.
void Fail(int line, const char* test)
{
    std::printf("ASSERT: file \"%s\", line %d << %s\n", __FILE__, line, test);
    std::fflush(stdout);
    std::raise(SIGTRAP);
}

/// Out of the optimiser's sight, which would otherwise take the type's alignment on trust.
bool IsAligned(const void* address)
{
    const volatile auto bits = reinterpret_cast<uintptr_t>(address);
    return bits % alignof(VekT) == 0;
}

#if VEKTAL_SSE

using Row = __m128;

// The aligned load faults on an address that is not a multiple of 16, which is why the public
// functions check alignment before they come here.
Row LoadRow(const VekT& matrix, int row)
{
    return _mm_load_ps(matrix[row]);
}

void StoreRow(VekT& matrix, int row, Row value)
{
    _mm_store_ps(matrix[row], value);
}

#else

// Supplies the operators that the compiler already gives __m128, so that everything below the
// #endif is written once for both kinds of build.
struct Row {
    float operator[](int column) const { return v[column]; }
    Row operator+(Row other) const { return {v[0] + other[0], v[1] + other[1], v[2] + other[2], v[3] + other[3]}; }
    Row operator-(Row other) const { return *this + other * -1; }
    Row operator*(float scale) const { return {v[0] * scale, v[1] * scale, v[2] * scale, v[3] * scale}; }

    float v[4];
};

Row LoadRow(const VekT& matrix, int row)
{
    return {matrix[row][0], matrix[row][1], matrix[row][2], matrix[row][3]};
}

void StoreRow(VekT& matrix, int row, Row value)
{
    for (int column = 0; column < 4; ++column)
        matrix[row][column] = value[column];
}

#endif

Vec3T ToVec3(Row row)
{
    return {row[0], row[1], row[2]};
}

/// Writes a row's first three entries.
void StoreAxis(VekT& matrix, int row, Vec3T value)
{
    matrix[row][0] = value.x;
    matrix[row][1] = value.y;
    matrix[row][2] = value.z;
}

// The row vector v times the 3x3. The fourth column is carried along in the fourth lane: Multiply
// needs it, ToVec3 drops it.
Row Rotate(const VekT& matrix, Vec3T v)
{
    return LoadRow(matrix, 0) * v.x + LoadRow(matrix, 1) * v.y + LoadRow(matrix, 2) * v.z;
}

// Adds the position as for a point whose fourth entry is 1. Nothing is divided by MAT_W.
Vec3T Transform(const VekT& matrix, Vec3T v)
{
    return ToVec3(Rotate(matrix, v) + LoadRow(matrix, kPositionRow));
}

// Computes B x A: each row of B is transformed by A, its fourth entry weighting A's position. If B
// is a pure translation by (1, 0, 0), the result's position is A's position plus A's X axis.
void Multiply(VekT* pDst, const VekT* pSrcA, const VekT* pSrcB)
{
    CHECK(SIMD_ALIGNED(pDst));
    CHECK(SIMD_ALIGNED(pSrcA));
    CHECK(SIMD_ALIGNED(pSrcB));
    // Each row of the product reads the whole of A, so a destination that is A would spoil the
    // rows after the first. VekMulAlias goes through a temporary for that reason.
    if (!VEKTAL_SSE)
        CHECK((pSrcA != pDst) && (pSrcB != pDst));
    for (int row = 0; row < 4; ++row) {
        const float* b = (*pSrcB)[row];
        StoreRow(*pDst, row, Rotate(*pSrcA, {b[0], b[1], b[2]}) + LoadRow(*pSrcA, kPositionRow) * b[3]);
    }
}

/// Turns one axis toward another.
void TurnAxes(VekT& matrix, int from, int toward, int32_t angle)
{
    float s = 0;
    float c = 0;
    VekSinCos(angle, &s, &c);
    // Both old axes are held before either is stored, because each new axis needs both. At a
    // quarter turn (s 1, c 0) the first becomes the old second, and the second becomes minus the
    // old first.
    const Row a = LoadRow(matrix, from);
    const Row b = LoadRow(matrix, toward);
    StoreAxis(matrix, from, ToVec3(a * c + b * s));
    StoreAxis(matrix, toward, ToVec3(b * c - a * s));
}

double Radians(int32_t angle)
{
    // The product is taken in double, so large angles keep their precision and need no reduction
    // to one turn.
    return angle * static_cast<double>(kRadiansPerUnit);
}

/// An estimate from the bit pattern, refined by Newton's method.
double FastInvSqrt(float x)
{
    // Subtracting the bits and shifting right negates and halves the exponent, a first guess at
    // 1/sqrt(x). For x = 4 the guess is about 0.483, which the steps bring to 0.5.
    constexpr uint32_t kEstimateBase = 0xBE6EB508;
    constexpr uint32_t kExponentUnit = 0x800000;
    constexpr int kNewtonSteps = 3;

    const auto bits = std::bit_cast<uint32_t>(x);
    // One less in the exponent field halves x, 4 to 2. This holds for normal positive numbers;
    // zero would wrap, so VekSqrt and VekInvSqrt answer it beforehand.
    const double half = std::bit_cast<float>(bits - kExponentUnit);
    double y = std::bit_cast<float>((kEstimateBase - bits) >> 1);
    for (int step = 0; step < kNewtonSteps; ++step)
        y *= 1.5 - half * y * y;
    return y;
}

}  // namespace

// Takes a copy, so later changes to the caller's matrix have no effect until it is loaded again.
void VekLoad(const VekT* pMat)
{
    CHECK(SIMD_ALIGNED(pMat));
    VekCopy(&current, pMat);
}

void VekVec33Mul(Vec3T* pDst, const Vec3T* pSrc)
{
    // Only the packed build with checks asks for zeros here. The fourth lane is dropped from the
    // result, so they do not alter it.
    if (VEKTAL_SSE && VEKTAL_CHECKS) {
        const VekT _DbgMatrix = current;
        // clang-format off
        CHECK(_DbgMatrix.m[MAT_P]==0.0f);
        CHECK(_DbgMatrix.m[MAT_Q]==0.0f);
        CHECK(_DbgMatrix.m[MAT_R]==0.0f);
        // clang-format on
    }
    *pDst = ToVec3(Rotate(current, *pSrc));
}

void VekVec34Mul(Vec3T* pDst, const Vec3T* pSrc)
{
    const VekT* pMat = &current;
    if (!VEKTAL_SSE)
        CHECK(pMat->m[MAT_W] == 1.0);
    *pDst = Transform(*pMat, *pSrc);
}

void VekVec34MulList(ListedPoint* pDst, const Vec3T* pSrc, int32_t count)
{
    const VekT* pMat = &current;
    CHECK(pMat->m[MAT_W] == 1.0);
    // A written point takes 16 bytes and a read one 12, so the arrays must not overlap: storing
    // point 0 in place would overwrite the x of source point 1. A count of 0 or less writes
    // nothing.
    for (int32_t i = 0; i < count; ++i)
        pDst[i] = {Transform(*pMat, pSrc[i]), 1};
}

// The normal goes through the plain 3x3, so it keeps its length only if the matrix has no scale.
// It is written first, so pNormDst must not be pPosSrc.
void VekXFormPosNorm(Vec3T* pPosDst, const Vec3T* pPosSrc, Vec3T* pNormDst, const Vec3T* pNormSrc)
{
    VekVec33Mul(pNormDst, pNormSrc);
    VekVec34Mul(pPosDst, pPosSrc);
}

void VekMakeUnit(VekT* pMatrix)
{
    // clang-format off
    CHECK(pMatrix != (VekT *) NULL);
    // clang-format on
    VekCopy(pMatrix, &kIdentity);
}

void VekCopy(VekT* pDst, const VekT* pSrc)
{
    CHECK(SIMD_ALIGNED(pSrc));
    CHECK(SIMD_ALIGNED(pDst));
    for (int row = 0; row < 4; ++row)
        StoreRow(*pDst, row, LoadRow(*pSrc, row));
}

void VekMul(VekT* pResult, const VekT* pSrcA, const VekT* pSrcB)
{
    CHECK((pSrcA != pResult) && (pSrcB != pResult));
    Multiply(pResult, pSrcA, pSrcB);
}

void VekMulAlias(VekT* pResult, const VekT* pSrcA, const VekT* pSrcB)
{
    VekT product;
    VekT* pTmp = &product;
    CHECK(SIMD_ALIGNED(pTmp));
    Multiply(pTmp, pSrcA, pSrcB);
    VekCopy(pResult, pTmp);
}

// The new matrix applies pSrc first and the old pDst after it: a translation in pSrc moves along
// pDst's own axes.
void VekCat(VekT* pDst, const VekT* pSrc)
{
    CHECK(pDst != pSrc);
    VekMulAlias(pDst, pDst, pSrc);
}

// Inverts the order and not a matrix: the old pDst applies first, then pSrc.
void VekCatInv(VekT* pDst, const VekT* pSrc)
{
    VekMulAlias(pDst, pSrc, pDst);
}

// Blends the axes linearly, from the source at t = 0 to the destination at t = 1, and keeps the
// source's position. Axes are not normalised: halfway from (1, 0, 0) to (0, 1, 0) is (0.5, 0.5,
// 0), of length 0.71.
void VekBlendRot(VekT* pBlendMat, const VekT* pSrcMat, const VekT* pDstMat, float t)
{
    CHECK(SIMD_ALIGNED(pBlendMat));
    CHECK(SIMD_ALIGNED(pSrcMat));
    CHECK(SIMD_ALIGNED(pDstMat));
    // This overwrites pBlendMat before pDstMat is read, so the two must be different matrices.
    // pBlendMat may be pSrcMat.
    VekCopy(pBlendMat, pSrcMat);
    for (int row = 0; row < kPositionRow; ++row) {
        const Row from = LoadRow(*pSrcMat, row);
        const Row blend = from + (LoadRow(*pDstMat, row) - from) * t;
        // The packed build blends the fourth entries too; the other keeps the source's.
        if (VEKTAL_SSE)
            StoreRow(*pBlendMat, row, blend);
        else
            StoreAxis(*pBlendMat, row, ToVec3(blend));
    }
}

void VekRotX(VekT* pMatrix, int32_t angle)
{
    TurnAxes(*pMatrix, 1, 2, angle);
}

void VekRotY(VekT* pMatrix, int32_t angle)
{
    TurnAxes(*pMatrix, 2, 0, angle);
}

void VekRotZ(VekT* pMatrix, int32_t angle)
{
    TurnAxes(*pMatrix, 0, 1, angle);
}

// Each turn is about the axes left by the one before. From the identity this gives X x Y x Z, the
// opposite order to VekBuildRot's Z x Y x X, so the two agree only while at most one angle turns
// anything.
void VekRotZYX(VekT* pMatrix, int32_t z, int32_t y, int32_t x)
{
    VekRotZ(pMatrix, z);
    VekRotY(pMatrix, y);
    VekRotX(pMatrix, x);
}

void VekRotAxis(VekT* pMatrix, const Vec3T* pAxis, int32_t angle)
{
    // clang-format off
    CHECK(pAxis != (Vec3T *) NULL);
    // clang-format on
    float s = 0;
    float c = 0;
    VekSinCos(angle, &s, &c);
    // The axis must have length 1, as it is not normalised here. For (0, 0, 1) the rows come to
    // (c, s, 0), (-s, c, 0), (0, 0, 1), the same turn as VekRotZ.
    const float t = 1 - c;
    const auto [x, y, z] = *pAxis;

    VekT rotation = kIdentity;
    StoreAxis(rotation, 0, {t * x * x + c, t * x * y + s * z, t * x * z - s * y});
    StoreAxis(rotation, 1, {t * x * y - s * z, t * y * y + c, t * y * z + s * x});
    StoreAxis(rotation, 2, {t * x * z + s * y, t * y * z - s * x, t * z * z + c});
    // The rotation is both factor and result, hence the aliasing product. Only the 3x3 is copied
    // back.
    VekMulAlias(&rotation, pMatrix, &rotation);
    for (int row = 0; row < kPositionRow; ++row)
        StoreAxis(*pMatrix, row, ToVec3(LoadRow(rotation, row)));
}

void VekBuildRot(VekT* pMatrix, int32_t z, int32_t y, int32_t x)
{
    // clang-format off
    CHECK(pMatrix != (VekT *) NULL);
    // clang-format on
    const auto [sx, cx] = std::pair(VekSin(x), VekCos(x));
    const auto [sy, cy] = std::pair(VekSin(y), VekCos(y));
    const auto [sz, cz] = std::pair(VekSin(z), VekCos(z));
    StoreAxis(*pMatrix, 0, {cy * cz, sx * sy * cz + cx * sz, sx * sz - cx * sy * cz});
    StoreAxis(*pMatrix, 1, {-cy * sz, cx * cz - sx * sy * sz, cx * sy * sz + sx * cz});
    StoreAxis(*pMatrix, 2, {sy, -sx * cy, cx * cy});
}

void VekBuildRotAxis(VekT* pMatrix, const Vec3T* pX, const Vec3T* pY, const Vec3T* pZ)
{
    StoreAxis(*pMatrix, 0, *pX);
    StoreAxis(*pMatrix, 1, *pY);
    StoreAxis(*pMatrix, 2, *pZ);
}

void VekTranslate(VekT* pMatrix, const Vec3T* pTransVec)
{
    // clang-format off
    CHECK(pTransVec != (Vec3T *) NULL);
    // clang-format on
    StoreAxis(*pMatrix, kPositionRow, Transform(*pMatrix, *pTransVec));
}

void VekSetTranslate(VekT* pMatrix, const Vec3T* pPosVec)
{
    StoreAxis(*pMatrix, kPositionRow, *pPosVec);
}

void VekGetPos(const VekT* pMatrix, Vec3T* pPosVec)
{
    // clang-format off
    CHECK(pPosVec != (Vec3T *) NULL);
    // clang-format on
    *pPosVec = ToVec3(LoadRow(*pMatrix, kPositionRow));
}

void VekScalePos(VekT* pMatrix, float scale)
{
    StoreAxis(*pMatrix, kPositionRow, ToVec3(LoadRow(*pMatrix, kPositionRow) * scale));
}

void VekScale(VekT* pMatrix, float scale)
{
    VekScaleRow(pMatrix, scale, scale, scale);
}

// Scales along the matrix's own axes, as if before its rotation; VekScaleCol scales the outer
// axes, as if after it.
void VekScaleRow(VekT* pMatrix, float x, float y, float z)
{
    StoreAxis(*pMatrix, 0, ToVec3(LoadRow(*pMatrix, 0) * x));
    StoreAxis(*pMatrix, 1, ToVec3(LoadRow(*pMatrix, 1) * y));
    StoreAxis(*pMatrix, 2, ToVec3(LoadRow(*pMatrix, 2) * z));
}

void VekScaleCol(VekT* pMatrix, float x, float y, float z)
{
    for (int row = 0; row < kPositionRow; ++row) {
        const float* axis = (*pMatrix)[row];
        StoreAxis(*pMatrix, row, {axis[0] * x, axis[1] * y, axis[2] * z});
    }
}

// MAT_W is scaled as well, so an affine matrix no longer passes the MAT_W check of
// VekVec34MulList.
void VekScaleXYZW(VekT* pMatrix, float scale)
{
    for (int row = 0; row < 4; ++row)
        StoreRow(*pMatrix, row, LoadRow(*pMatrix, row) * scale);
}

// For a pure rotation this is the inverse of the 3x3. The position is not turned to match.
void VekTranspose(VekT* pMatrix)
{
    VekT& m = *pMatrix;
    std::swap(m[0][1], m[1][0]);
    std::swap(m[0][2], m[2][0]);
    std::swap(m[1][2], m[2][1]);
}

// One length serves all three axes, which suits a uniform scale: a rotation scaled by 2 has a
// column of length 2 and is multiplied by 0.5.
void VekNormalize(VekT* pMatrix)
{
    const VekT& m = *pMatrix;
    const float length = VekSqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0] + m[2][0] * m[2][0]);
    if (length != 0)
        VekScale(pMatrix, 1 / length);
}

void VekSinCos(int32_t angle, float* pSin, float* pCos)
{
    *pSin = VekSin(angle);
    *pCos = VekCos(angle);
}

float VekSin(int32_t angle)
{
    return static_cast<float>(std::sin(Radians(angle)));
}

float VekCos(int32_t angle)
{
    return static_cast<float>(std::cos(Radians(angle)));
}

float VekSqrt(float x)
{
    // x times 1/sqrt(x): 9 x 1/3 = 3.
    return x == 0 ? 0 : static_cast<float>(x * FastInvSqrt(x));
}

float VekInvSqrt(float x)
{
    return x == 0 ? 0 : static_cast<float>(FastInvSqrt(x));
}

float VekFabs(float x)
{
    return std::fabs(x);
}

}  // namespace vektal
