// The pass rusher's own steps, from which the rush command (2) builds each update out of the pass rush decisions:
// the lead on his target, the technique steps that choose the heading to run, the heading and facing that the
// request carries, the move choice as he closes, the plain step through traffic and round his blocker, the hurry,
// and the contact as he closes on the holder. They read and write the command's step state (`RushWork`) and steer
// through a rush steering record; the pursuit block's technique byte picks the technique step.
#pragma once

#include "core/math/vector.h"

#include <cstdint>

namespace match {

struct FieldEntity;
struct FieldPlayer;
struct RushWork;

/// The rush techniques kept per defender in the pursuit block.
enum class RushTechnique : uint8_t {
    Contain = 0,
    Spy = 2,
    AngleByField = 3,
    AngleCutOff = 4,
    AngleInside = 5,
    AngleOutside = 6,
    ContainWide = 7,
    Generic = 8,
    Loop = 9,
    Slowed = 10,
};

/// The heading on which the target is predicted to travel, from his velocity (his travel heading when he stands),
/// bent to where a ball holder's path meets the sideline band or the goal line.
[[nodiscard]] int32_t RushLead(FieldEntity& target, core::Vec2T velocity, float speed, core::Vec3T aim);

/// The heading that the rusher's technique runs toward the aim point, starting from the intercept heading; the
/// technique's speed goes into the step state. Target may be null.
[[nodiscard]] int32_t RushTechniqueHeading(FieldPlayer& player, RushWork& rush, FieldPlayer* target, core::Vec3T aim,
                                           int32_t intercept, float distance);

/// Fills the step state's rush heading and rush facing from a heading the technique returned.
void RushHeadingFacing(RushWork& rush, int32_t heading);

/// Chooses a pass-rush move as the rusher closes: the loop of the loop technique, or a swipe at the ball of a holder
/// within reach in front of him. Fills the loop speed and the requested action; true when a move was chosen.
[[nodiscard]] bool RushMoveChoice(FieldPlayer& player, RushWork& rush, core::Vec3T aim);

/// The plain step of a rusher with no move: the request's heading and speed round the traffic ahead and round the
/// blocker set against him, from the step state's rush heading, facing and speed.
void RushPlainStep(FieldPlayer& player, RushWork& rush, float distance, FieldPlayer* target);

/// Whether the hurry is asked: the rusher's conditions name one of the hurrying rushes.
[[nodiscard]] bool RushHurryWanted(const FieldPlayer& player);

/// The per-update bookkeeping of a re-aim (the pressure heading follows the rush heading), and the hurry when asked.
void RushStepAndHurry(FieldPlayer& player, RushWork& rush, bool hurry);

/// The contact of the rusher: locked with his blocker, the paired steering of their engagement; free and closing on
/// his target, the closing speed and heading of the request.
void RushContact(FieldPlayer* target, FieldPlayer& rusher, float distance);

}  // namespace match
