// What a command handler asks of the motion code for the next tick: the steer request (which steer-mode routine
// moves the person; the locomotion mode of his motion request is the same number) with the target speed, movement
// direction and facing, and the style request. Handlers ask only through these, so both copies of the steer request
// always agree. A player's style request is his run style (the motion and animation code beside the request mode:
// 1 a sprint, 2 a power run, the strut, squeeze and sideline codes of a carrier, ...), and his applied motion style is
// the style that the motion code plays: one pair of bytes, so that a style a command asks for is the one that caps
// his speed and picks his clips. A player keeps his style request from tick to tick until a command asks another
// (the motion step spends his steer request only), so a command that wants its style to end asks for style 0.
#pragma once

#include <cstdint>

namespace match {

struct FieldEntity;

/// Steer request and targets: a speed fraction of the top running speed, 24-bit direction and facing.
void RequestSteer(FieldEntity& person, uint8_t mode, int32_t direction, int32_t facing, float speed);
/// The steer request alone; the targets stay.
void RequestSteerMode(FieldEntity& person, uint8_t mode);
/// The style request, the second request byte.
void RequestStyle(FieldEntity& person, uint8_t style);
[[nodiscard]] uint8_t RequestedStyle(const FieldEntity& person);
/// Drops the applied motion style to 0 until the next tick applies the style request again.
void ClearAppliedStyle(FieldEntity& person);

}  // namespace match
