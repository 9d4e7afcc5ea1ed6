// The matrix library's types and its list of exports. The game never links the library: it loads one build of it at
// run time and binds the exports by name (core/math/matrix_library.h).
// Vectors are rows, multiplied from the left. Angles have 2^24 units to the turn. The library allocates nothing, and
// keeps only the current matrix, which VekLoad sets and the four transforms read.
#pragma once

#include <cstdint>

namespace vektal {

/// Row-major: X axis, Y axis, Z axis, position.
struct alignas(16) VekT {
    float m[16];

    constexpr float* operator[](int row) { return m + 4 * row; }
    constexpr const float* operator[](int row) const { return m + 4 * row; }
};

/// The fourth entries of the four rows. An affine matrix has 0, 0, 0 and 1 there.
enum MatrixIndex { MAT_P = 3, MAT_Q = 7, MAT_R = 11, MAT_W = 15 };

struct Vec3T {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// A transformed point as VekVec34MulList writes it.
struct ListedPoint {
    Vec3T position;
    int32_t one;
};

inline constexpr VekT kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

}  // namespace vektal

// EXPORT(result, name, parameters) for each export. An operation on "the 3x3" leaves the other seven entries alone.
// clang-format off
#define VEKTAL_EXPORTS(EXPORT) \
    /* The current matrix, and vectors transformed by its 3x3 or by that and its position. */ \
    EXPORT(void, VekLoad, (const VekT* pMat)) \
    EXPORT(void, VekVec33Mul, (Vec3T* pDst, const Vec3T* pSrc)) \
    EXPORT(void, VekVec34Mul, (Vec3T* pDst, const Vec3T* pSrc)) \
    EXPORT(void, VekVec34MulList, (ListedPoint* pDst, const Vec3T* pSrc, int32_t count)) \
    EXPORT(void, VekXFormPosNorm, (Vec3T* pPosDst, const Vec3T* pPosSrc, Vec3T* pNormDst, const Vec3T* pNormSrc)) \
    /* Whole matrices. The products are B x A, pSrc x pDst (VekCat) and pDst x pSrc (VekCatInv). */ \
    EXPORT(void, VekMakeUnit, (VekT* pMatrix)) \
    EXPORT(void, VekCopy, (VekT* pDst, const VekT* pSrc)) \
    EXPORT(void, VekMul, (VekT* pResult, const VekT* pSrcA, const VekT* pSrcB)) \
    EXPORT(void, VekMulAlias, (VekT* pResult, const VekT* pSrcA, const VekT* pSrcB)) \
    EXPORT(void, VekCat, (VekT* pDst, const VekT* pSrc)) \
    EXPORT(void, VekCatInv, (VekT* pDst, const VekT* pSrc)) \
    EXPORT(void, VekBlendRot, (VekT* pBlendMat, const VekT* pSrcMat, const VekT* pDstMat, float t)) \
    /* Rotations go in front of the 3x3; the two builders replace it. */ \
    EXPORT(void, VekRotX, (VekT* pMatrix, int32_t angle)) \
    EXPORT(void, VekRotY, (VekT* pMatrix, int32_t angle)) \
    EXPORT(void, VekRotZ, (VekT* pMatrix, int32_t angle)) \
    EXPORT(void, VekRotZYX, (VekT* pMatrix, int32_t z, int32_t y, int32_t x)) \
    EXPORT(void, VekRotAxis, (VekT* pMatrix, const Vec3T* pAxis, int32_t angle)) \
    EXPORT(void, VekBuildRot, (VekT* pMatrix, int32_t z, int32_t y, int32_t x)) \
    EXPORT(void, VekBuildRotAxis, (VekT* pMatrix, const Vec3T* pX, const Vec3T* pY, const Vec3T* pZ)) \
    /* The position. VekTranslate moves along the matrix's own axes. */ \
    EXPORT(void, VekTranslate, (VekT* pMatrix, const Vec3T* pTransVec)) \
    EXPORT(void, VekSetTranslate, (VekT* pMatrix, const Vec3T* pPosVec)) \
    EXPORT(void, VekGetPos, (const VekT* pMatrix, Vec3T* pPosVec)) \
    EXPORT(void, VekScalePos, (VekT* pMatrix, float scale)) \
    /* The 3x3, except VekScaleXYZW. VekNormalize divides by the length of column 0, unless that is 0. */ \
    EXPORT(void, VekScale, (VekT* pMatrix, float scale)) \
    EXPORT(void, VekScaleRow, (VekT* pMatrix, float x, float y, float z)) \
    EXPORT(void, VekScaleCol, (VekT* pMatrix, float x, float y, float z)) \
    EXPORT(void, VekScaleXYZW, (VekT* pMatrix, float scale)) \
    EXPORT(void, VekTranspose, (VekT* pMatrix)) \
    EXPORT(void, VekNormalize, (VekT* pMatrix)) \
    /* Scalars. Both roots give 0 for 0. */ \
    EXPORT(void, VekSinCos, (int32_t angle, float* pSin, float* pCos)) \
    EXPORT(float, VekSin, (int32_t angle)) \
    EXPORT(float, VekCos, (int32_t angle)) \
    EXPORT(float, VekSqrt, (float x)) \
    EXPORT(float, VekInvSqrt, (float x)) \
    EXPORT(float, VekFabs, (float x))
// clang-format on
