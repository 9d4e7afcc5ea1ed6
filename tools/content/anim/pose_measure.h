// Measuring a generated clip on its own pose: the points of every bone at a key, with the root travelling and
// dipping as the bank writer writes it. Templates whose rule records promise where a hand or the ball will be (a
// catch, a scoop) take those places from here, so that what the record says is what the clip plays.
#pragma once

#include "anim/figure_skeleton.h"
#include "content/anim/clip_template.h"
#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace content {

/// The angle tables that the pose's matrices read, up for the life of a measurement when nobody else has them.
class AngleTablesHeld {
public:
    AngleTablesHeld();
    ~AngleTablesHeld();
    AngleTablesHeld(const AngleTablesHeld&) = delete;
    AngleTablesHeld& operator=(const AngleTablesHeld&) = delete;

private:
    bool started_;
};

/// A bone of the figure skeleton by its name; throws for a name the skeleton lacks.
[[nodiscard]] uint8_t FigureBoneOf(std::string_view name);
/// The root's place at a key, with the figure facing +Z and its left at +X: the clip's travel integrated along the
/// turning facing, and the pelvis height eased between the first and last key less the clip's dip.
[[nodiscard]] core::Vec3T VariantRootAt(const ClipVariant& v, uint32_t key);
/// The world points of every bone at a key, in the frame of `VariantRootAt`. The angle tables must be up.
[[nodiscard]] std::array<core::Vec3T, anim::kFigureBoneCount> VariantBonePointsAt(const ClipVariant& v, uint32_t key);

}  // namespace content
