// The goal posts and their nets as collision objects of the stadium: at each end line a support post, the crossbar
// and the two uprights, at the heights and widths by which a place kick is judged, and the ball's bounce off them;
// behind each, the net that is raised for kicks, which takes a kicked ball's pace and lets it drop behind the goal.
// The stadium's static collision set holds the two posts and the two nets; this file gives them their shapes and
// answers a ball that meets one.
#pragma once

#include "match/world/contact/collision.h"

#include <cstdint>

namespace match {

inline constexpr uint8_t kGoalPostShapes = 4;
inline constexpr float kUprightTop = 15.0f;
inline constexpr float kGoalPostRadius = 0.06f;
inline constexpr float kSupportRadius = 0.15f;
inline constexpr float kGoalPostRestitution = 0.45f;

inline constexpr uint8_t kGoalNetShapes = 6;
/// Yards behind the uprights' plane where a net hangs, and its reach: it spans the posts' width and more, from the
/// crossbar up.
inline constexpr float kNetBehind = 2.0f;
inline constexpr float kNetHalfWidth = 4.5f;
inline constexpr float kNetTop = 12.0f;
inline constexpr float kNetRestitution = 0.05f;

/// Installs the posts' and the nets' shapes and the ball's handlers against them in the collision tables.
void GoalPostsRegister();
/// The refresh of a goal post: post 0 at the +y end line, post 1 at the -y one.
void GoalPostShapes(CldWorld world, CldObject& object);
/// The refresh of a goal net: net 0 behind the +y posts, net 1 behind the -y ones.
void GoalNetShapes(CldWorld world, CldObject& object);
/// A ball that meets a net loses its pace against it and drops.
void BallHitsGoalNet(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b,
                     std::span<const CldContact> contacts);
/// A ball that meets a post bounces off its nearest shape.
void BallHitsGoalPost(CldWorld worldA, CldObject& a, CldWorld worldB, CldObject& b,
                      std::span<const CldContact> contacts);

}  // namespace match
