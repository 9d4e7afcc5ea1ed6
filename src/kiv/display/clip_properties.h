// The numbered property interface of character instances (position, scale, size, rotation, alpha, colour terms,
// visibility) and the MovieClip members that character instances answer: the underscore properties, the clip event
// handler names and the global functions callable as clip members. Colour objects, dragging and text layout write
// the same numbered properties.
#pragma once

#include <cstdint>

#include "kiv/display/cih.h"
#include "kiv/display/movie_image.h"

namespace kiv {

enum class KivProperty : int32_t {
    X = 0,
    Y = 1,
    XScale = 2,
    YScale = 3,
    Width = 4,
    Height = 5,
    Rotation = 6,
    Alpha = 7,
    AddRed = 8,
    AddGreen = 9,
    AddBlue = 10,
    Visible = 11,
};
/// What an index outside the table reads as.
inline constexpr float kNoProperty = -1;

/// Whether a write marks the placement as the script's.
enum class KivPlacementMark : uint8_t { Keep, Override };

[[nodiscard]] float KivGetProperty(const KivCIH& instance, int32_t index);
/// Writes of indexes outside the table are ignored.
void KivSetProperty(KivCIH& instance, int32_t index, float value, KivPlacementMark mark);
/// The instance's bounds in its parent's space; the empty rectangle while nothing of it has a size.
[[nodiscard]] KivBounds KivInstanceBounds(const KivCIH& instance);
/// The instance's bounds in root space: its parents' matrices applied to all four corners.
[[nodiscard]] KivBounds KivRootBounds(const KivCIH& instance);
/// The rectangle spanned by a rectangle's four corners under a matrix; the empty one stays empty.
[[nodiscard]] KivBounds KivTransformBounds(const KivBounds& bounds, const KivMatrix& m);
/// The instance's matrix composed with those of all its parents, up to the root.
[[nodiscard]] KivMatrix KivMatrixToRoot(const KivCIH& instance);

inline constexpr uint32_t kMouseEventMask = 0x9FC38;
inline constexpr uint32_t kMouseAndKeyEventMask = 0xBFCF8;

KivValue* KivClipGetMember(KivValue* self, const QvStringC& name);
bool KivClipSetMember(KivValue* self, const QvStringC& name, KivValue* value);

}  // namespace kiv
