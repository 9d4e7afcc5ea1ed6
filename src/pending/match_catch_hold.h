// Stand-ins for the hold that a receiver has on a ball he is still securing, which the sideline catch's review
// watches: the state of his catch (3 while he is still gathering the ball at the line) and how firm his hold is
// (0..1), and the firmness of a runner's hold as he goes down with the ball. No part of the player's animation or
// contact code keeps these yet: every catch reads as secured (state 0, a firm hold of 1), so the watch never
// finds a catch to rule on, and no runner's hold reads as loose. Set only by what stages a catch for the review.
#pragma once

#include <cstdint>

namespace match {
struct FieldPlayer;
}  // namespace match

namespace pending {

[[nodiscard]] int32_t ReceiverCatchState(const match::FieldPlayer& receiver);
[[nodiscard]] float ReceiverCatchValue(const match::FieldPlayer& receiver);
/// Sets the receiver's catch state and its value.
void SetReceiverCatch(match::FieldPlayer& receiver, int32_t state, float value);
/// The value of a runner's going-down command (16): how firmly he holds the ball as he goes down; 0 without one.
[[nodiscard]] float GoingDownHoldValue(const match::FieldPlayer& runner);
/// Forgets every staged catch (a new play).
void ClearReceiverCatches();

}  // namespace pending
