#include "match/assign/commands/face_commands.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <cmath>

namespace match {
namespace {

constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint32_t kFlagFaced = 1u << 18;
constexpr core::Angle kTenDegrees = 466033;
constexpr uint16_t kAnimTurn = 100;
constexpr uint8_t kModeTurnInPlace = 3;
constexpr uint8_t kModeTurnAway = 6;
constexpr uint8_t kModeTurnNear = 7;

void Aim(FieldEntity& person, uint8_t mode, core::Angle heading, float speed)
{
    RequestSteer(person, mode, heading, heading, speed);
}

/// Whether the person stands away from the ball spot, where a turn may take a step.
bool AwayFromSpot(const FieldEntity& person, uint8_t b2)
{
    if (b2 == 0 || ScrimDown() == 0)
        return true;
    const FieldPoint spot = ScrimBallSpot();
    const float along = std::fabs(person.position.y - spot.y);
    const float limit = person.kind == EntityKind::Player && person.team == ScrimOffenseSide() ? 3.0f : 2.0f;
    return along > limit || std::fabs(person.position.x - spot.x) > 6.0f;
}

}  // namespace

uint8_t FaceStart(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    const AssignmentCommand& command = entity.script[0];
    FaceState& face = person.work.face;
    face.targetHeading = OperandHeading(command.bytes[1]);
    face.turnValue = command.bytes[3] == 0 ? 1.0f : OperandTenths(command.bytes[3]);
    face.awayFromSpot = AwayFromSpot(person, command.bytes[2]) ? 1 : 0;
    if (core::AngleDistance(person.heading, face.targetHeading) < kTenDegrees) {
        if ((person.flags & kFlagFaced) != 0)
            return 1;
        Aim(person, kModeTurnInPlace, face.targetHeading, 0.0f);
        face.turningByAnimation = 0;
        return 0;
    }
    Aim(person, face.awayFromSpot != 0 ? kModeTurnAway : kModeTurnNear, face.targetHeading, face.turnValue);
    person.flags &= ~kFlagAnimEnded;
    if (anim::AnimLayers* layers = person.Layers(); layers != nullptr && person.TrackList() != nullptr)
        // Queuing cannot fail (it always answers 0); a clip missing from the banks fails their load.
        (void)anim::AnimLayersPlay(*layers, *person.TrackList(), person.Tracks(), kAnimTurn, 1.0f, &person);
    face.turningByAnimation = 1;
    person.flags &= ~kFlagFaced;
    return 0;
}

uint8_t FaceUpdate(AssignEntity& entity)
{
    FieldEntity& person = AssignPerson(entity);
    if (person.kind != EntityKind::Player)
        return 1;
    FaceState& face = person.work.face;
    person.flags &= ~kFlagFaced;
    if ((person.flags & kEntityUserSteered) != 0)
        return 1;
    if (face.turningByAnimation == 0) {
        if ((person.heading & core::kAngleMask) == (face.targetHeading & core::kAngleMask))
            return 1;
        Aim(person, kModeTurnInPlace, face.targetHeading, 0.0f);
    } else if ((person.flags & kFlagAnimEnded) != 0) {
        person.flags &= ~(kFlagAnimEnded | kFlagFaced);
        face.turningByAnimation = 0;
        Aim(person, kModeTurnInPlace, face.targetHeading, 0.0f);
    } else {
        Aim(person, face.awayFromSpot != 0 ? kModeTurnAway : kModeTurnNear, face.targetHeading, 1.0f);
    }
    return 0;
}

// ---- What the others read of a scripted actor animation.

namespace {

constexpr uint8_t kOpPlayerScripted = 50;
constexpr uint8_t kOpRefereeScripted = 17;
constexpr uint8_t kOpStaffScripted = 3;

uint8_t HeadOpcode(const FieldEntity& entity)
{
    const AssignmentCommand* script = entity.Script();
    return script != nullptr ? script[0].Opcode() : 0;
}

}  // namespace

bool ScriptedAnimProgress(FieldEntity& entity, float& elapsed, float& duration)
{
    uint8_t wanted = 0;
    switch (entity.kind) {
    case EntityKind::Player:
        wanted = kOpPlayerScripted;
        break;
    case EntityKind::Referee:
        wanted = kOpRefereeScripted;
        break;
    case EntityKind::Staff:
        wanted = kOpStaffScripted;
        break;
    default:
        return false;
    }
    if (HeadOpcode(entity) != wanted)
        return false;
    elapsed = entity.work.scriptedAnim.elapsed;
    duration = entity.work.scriptedAnim.duration;
    return true;
}

uint8_t ScriptedAnimHeld(FieldEntity& entity)
{
    const uint8_t head = HeadOpcode(entity);
    const bool scripted = (entity.kind == EntityKind::Player && head == kOpPlayerScripted) ||
                          (entity.kind == EntityKind::Staff && head == kOpStaffScripted);
    return scripted ? entity.work.scriptedAnim.hold : 0;
}

}  // namespace match
