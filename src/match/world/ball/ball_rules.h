// The ball's rule handlers: the ground-contact, touch, enter and exit slots of the state table that turn a ball
// reaching the ground or a person touching it into the rules of football (a catch, an incompletion, a loose ball, a
// kick landing, out of bounds, a muff, a penalty). They keep no state of their own; what they decide goes to the
// match rules and to the in-play event list.
#pragma once

#include "match/world/ball/ball.h"

namespace match {

/// Body parts, as the collision primitives of a person's body number them.
inline constexpr std::array<uint8_t, 4> kHandParts = {2, 4, 9, 10};

[[nodiscard]] bool IsHandPart(uint8_t bodyPart);
/// A hand, or with `checkFront` a part that can still secure a ball lying in front of the person.
[[nodiscard]] bool IsCatchableContact(uint8_t bodyPart, bool checkFront, const FieldEntity& person,
                                      const BallRecord& ball);

void BallLooseLanding(BallRecord& ball, float ticks);
bool BallLooseTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallPassLanding(BallRecord& ball, float ticks);
bool BallPassTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
bool BallHandOffTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallDeadEnter(BallRecord& ball);
void BallDeadLanding(BallRecord& ball, float ticks);
bool BallDeadTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallKickEnter(BallRecord& ball);
void BallKickExit(BallRecord& ball);
void BallFreeKickLanding(BallRecord& ball, float ticks);
bool BallFreeKickTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallPuntLanding(BallRecord& ball, float ticks);
bool BallPuntTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallGoalKickLanding(BallRecord& ball, float ticks);
bool BallGoalKickTouch(BallRecord& ball, FieldEntity& person, uint8_t bodyPart);
void BallGoalKickForces(BallRecord& ball, float ticks);
void BallGoalKickExit(BallRecord& ball);

}  // namespace match
