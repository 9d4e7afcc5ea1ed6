// The transform stack of drawing: each entry is a 4x4 matrix (row-vector convention, translation in row 3) and a
// colour transform, combined from an instance's parents. Entry 0 always exists. Pushes past the last entry and
// pops below entry 0 are refused and counted, so a malformed display tree cannot write past the array.
#pragma once

#include <array>
#include <cstdint>

namespace kiv {

struct KivMatrix;

class KivMath {
public:
    struct Mat44_t {
        std::array<std::array<float, 4>, 4> m;
    };
    struct ClipTransform_t {
        Mat44_t matrix;
        std::array<float, 4> multiply;
        std::array<float, 4> add;
    };

    /// The new top, or null when the stack is full.
    static ClipTransform_t* ClipStackPush();
    /// The new top, or null when only entry 0 is left.
    static ClipTransform_t* ClipStackPop();
    static ClipTransform_t* ClipStackGetTop();
    [[nodiscard]] static bool ClipStackIsEmpty();
    /// b followed by a, on the six 2D entries; the others of `out` are not written.
    static void MatMul2d(Mat44_t& out, const Mat44_t& a, const Mat44_t& b);
    static void MatConvert(Mat44_t& out, const KivMatrix& matrix);
};

bool KivTransformStackCreate(uint32_t capacity);
void KivTransformStackFree();
/// False when the stack is full.
bool KivTransformStackPushIdentity();
[[nodiscard]] uint32_t KivTransformStackRefusals();
void KivResetClipTransform(KivMath::ClipTransform_t& entry);

}  // namespace kiv
