/*
 * Splits a person's packed motion word into four bytes and joins them again by shifts, so the
 * layout doesn't depend on the machine's byte order.
 */
#include "match/world/motion.h"

#include "match/people/entity.h"

namespace match {

static_assert(sizeof(MotionBytes) == sizeof(MotionState::word2));

MotionBytes MotionBytesOf(const FieldEntity& person)
{
    const uint32_t word = person.motion.word2;
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(word >> 24)};
}

void SetMotionBytes(FieldEntity& person, const MotionBytes& bytes)
{
    // Overwrites the whole word: to change one byte, start from MotionBytesOf. With steerMode 1,
    // motionStyle 2 and zero requests it becomes 0x0201.
    person.motion.word2 = static_cast<uint32_t>(bytes.steerMode) | static_cast<uint32_t>(bytes.motionStyle) << 8 |
                          static_cast<uint32_t>(bytes.steerRequest) << 16 |
                          static_cast<uint32_t>(bytes.styleRequest) << 24;
}

uint8_t MotionStyleOf(const FieldEntity& person)
{
    return MotionBytesOf(person).motionStyle;
}

}  // namespace match
