/*
 * Keeps one shared array of transform entries with an index to the current one, and multiplies the
 * 2D part of matrices. Pushes and pops only move the index, since the array is sized once, so
 * entry pointers stay valid until the stack is created again or freed.
 */
#include "kiv/display/transform.h"

#include <vector>

#include "kiv/display/cih.h"

namespace kiv {

namespace {

struct TransformState {
    std::vector<KivMath::ClipTransform_t> entries;
    uint32_t top = 0;
    uint32_t refusals = 0;
};
TransformState state;

}  // namespace

void KivResetClipTransform(KivMath::ClipTransform_t& entry)
{
    entry.matrix.m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    entry.multiply = {1, 1, 1, 1};
    entry.add = {0, 0, 0, 0};
}

bool KivTransformStackCreate(uint32_t capacity)
{
    // Capacity 0 still yields one entry, because entry 0 is reset below.
    state.entries.assign(std::max<uint32_t>(capacity, 1), {});
    state.top = 0;
    state.refusals = 0;
    KivResetClipTransform(state.entries[0]);
    return true;
}

void KivTransformStackFree()
{
    state.entries.clear();
    state.top = 0;
}

// The entry handed out holds whatever was left in it, so the caller must fill it. With capacity 4
// the fourth push is refused.
KivMath::ClipTransform_t* KivMath::ClipStackPush()
{
    if (state.top + 1 >= state.entries.size()) {
        ++state.refusals;
        return nullptr;
    }
    return &state.entries[++state.top];
}

KivMath::ClipTransform_t* KivMath::ClipStackPop()
{
    if (state.top == 0) {
        ++state.refusals;
        return nullptr;
    }
    return &state.entries[--state.top];
}

KivMath::ClipTransform_t* KivMath::ClipStackGetTop()
{
    return state.entries.empty() ? nullptr : &state.entries[state.top];
}

bool KivMath::ClipStackIsEmpty()
{
    return state.top == 0;
}

bool KivTransformStackPushIdentity()
{
    KivMath::ClipTransform_t* entry = KivMath::ClipStackPush();
    if (!entry)
        return false;
    KivResetClipTransform(*entry);
    return true;
}

uint32_t KivTransformStackRefusals()
{
    return state.refusals;
}

// `out` must be neither `a` nor `b`, as later lines still read entries that earlier ones would
// have overwritten. If `a` scales by 2 and `b` moves x by 5, out.m[3][0] is 10.
void KivMath::MatMul2d(Mat44_t& out, const Mat44_t& a, const Mat44_t& b)
{
    const auto& x = a.m;
    const auto& y = b.m;
    out.m[0][0] = x[0][0] * y[0][0] + x[1][0] * y[0][1];
    out.m[0][1] = x[0][1] * y[0][0] + x[1][1] * y[0][1];
    out.m[1][0] = x[0][0] * y[1][0] + x[1][0] * y[1][1];
    out.m[1][1] = x[0][1] * y[1][0] + x[1][1] * y[1][1];
    out.m[3][0] = x[0][0] * y[3][0] + x[1][0] * y[3][1] + x[3][0];
    out.m[3][1] = x[0][1] * y[3][0] + x[1][1] * y[3][1] + x[3][1];
}

void KivMath::MatConvert(Mat44_t& out, const KivMatrix& matrix)
{
    out.m = {{{matrix.a, matrix.b, 0, 0}, {matrix.c, matrix.d, 0, 0}, {0, 0, 1, 0}, {matrix.tx, matrix.ty, 0, 1}}};
}

}  // namespace kiv
