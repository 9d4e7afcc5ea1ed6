// The goal posts as collision objects of the stadium: at each end line a support post, the crossbar and the two
// uprights, at the heights and widths by which a place kick is judged, and the ball's bounce off them. The stadium's
// static collision set holds the two posts; this file gives them their shapes and answers a ball that meets one.
#pragma once

#include "match/world/collision.h"

#include <cstdint>

namespace match {

inline constexpr uint8_t kGoalPostShapes = 4;
inline constexpr float kUprightTop = 15.0f;
inline constexpr float kGoalPostRadius = 0.06f;
inline constexpr float kSupportRadius = 0.15f;
inline constexpr float kGoalPostRestitution = 0.45f;

/// Installs the posts' shapes and the ball-against-post handler in the collision tables.
void GoalPostsRegister();
/// The refresh of a goal post: post 0 at the +y end line, post 1 at the -y one.
void GoalPostShapes(CldWorld world, CldObject& object);
/// A ball that meets a post bounces off its nearest shape.
void BallHitsGoalPost(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b,
                      std::span<const CldContact> contacts);

}  // namespace match
