#include "match/world/motion.h"

#include "match/people/entity.h"

namespace match {

static_assert(sizeof(MotionBytes) == sizeof(MotionState::word2));

MotionBytes& MotionBytesOf(FieldEntity& person)
{
    return *reinterpret_cast<MotionBytes*>(&person.motion.word2);
}

const MotionBytes& MotionBytesOf(const FieldEntity& person)
{
    return *reinterpret_cast<const MotionBytes*>(&person.motion.word2);
}

uint8_t MotionStyleOf(const FieldEntity& person)
{
    return MotionBytesOf(person).motionStyle;
}

}  // namespace match
