/*
 * Writes what a person is asked to do next into his records. The steer mode goes both into his
 * motion request and into his motion bytes; each byte setter reads the whole set, changes one byte
 * and writes the set back, so the other bytes survive.
 */
#include "match/assign/commands/steer_requests.h"

#include "core/math/angle.h"
#include "match/people/entity.h"
#include "match/world/people/motion.h"

namespace match {

void RequestSteer(FieldEntity& person, uint8_t mode, int32_t direction, int32_t facing, float speed)
{
    RequestSteerMode(person, mode);
    // The mask wraps a negative or overfull angle back into one turn.
    person.request.direction = direction & core::kAngleMask;
    person.request.facing = facing & core::kAngleMask;
    person.request.speed = speed;
}

void RequestSteerMode(FieldEntity& person, uint8_t mode)
{
    person.request.mode = mode;
    MotionBytes bytes = MotionBytesOf(person);
    bytes.steerRequest = mode;
    SetMotionBytes(person, bytes);
}

void RequestStyle(FieldEntity& person, uint8_t style)
{
    MotionBytes bytes = MotionBytesOf(person);
    bytes.styleRequest = style;
    SetMotionBytes(person, bytes);
}

uint8_t RequestedStyle(const FieldEntity& person)
{
    return MotionBytesOf(person).styleRequest;
}

void ClearAppliedStyle(FieldEntity& person)
{
    MotionBytes bytes = MotionBytesOf(person);
    bytes.motionStyle = 0;
    SetMotionBytes(person, bytes);
}

}  // namespace match
