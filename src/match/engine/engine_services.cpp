/*
 * Answers how tired a player is and which defenders may react to an event. The fatigue readers
 * share one record lookup and give 0 for a player without a record. The reaction filters take a
 * defender, up to two players of the event and the number of earlier uses, and combine view, role,
 * command, distance and chance into a yes or no. ReactFilterFake can also push a command while it
 * answers no. ReactJukeSide writes the turn itself into the defender's play state.
 */
#include "match/engine/engine_services.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/player_commands.h"
#include "match/engine/coverage_matchups.h"
#include "match/engine/fatigue.h"
#include "match/engine/pass_zones.h"
#include "match/engine/player_play_state.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace match {

FatigueRecord* PlayerFatigueRecord(const FieldPlayer& player)
{
    return FatigueRecordOf(player.playerId);
}

float PlayerFatigue(const FieldPlayer& player)
{
    const FatigueRecord* record = PlayerFatigueRecord(player);
    return record != nullptr ? record->fatigue : 0.0f;
}

float PlayerExertion(const FieldPlayer& player)
{
    const FatigueRecord* record = PlayerFatigueRecord(player);
    return record != nullptr ? record->exertion : 0.0f;
}

// Of the three readers only this one limits its value to 0..1.
float PlayerStrain(const FieldPlayer& player)
{
    const FatigueRecord* record = PlayerFatigueRecord(player);
    return record != nullptr ? std::clamp(record->strain, 0.0f, 1.0f) : 0.0f;
}

namespace {

constexpr core::Angle kRightAngle = core::kQuarterTurn;
constexpr core::Angle kRushView = 0x555555;  ///< 120 degrees
constexpr core::Angle kFakeCone = 0x238E38;  ///< 50 degrees
constexpr uint8_t kJukeCommand = 34;
constexpr uint8_t kJukeDirectionRight = 3;

// A null player is never in view. The filters rely on this: once the test has passed they may
// dereference the pointer.
bool InView(const FieldPlayer& defender, const FieldPlayer* player, core::Angle angle)
{
    return player != nullptr && IsWithinAngleOfFacing(defender, *player, angle);
}

// The chance is about one in uses + 1: the limit is 256 at no earlier use, so the draw passes for
// certain, 128 after one and 64 after three. From 256 uses on the division gives 0 and nothing
// passes. A count of -1 would divide by zero.
bool RandomShare(int32_t uses)
{
    return core::RandomInRange(core::RandomStream::Game, 256) < 256 / (uses + 1);
}

// Callers compare with squared limits: 64 stands for a distance of 8 and 49 for 7.
float DistanceSquared(const FieldPlayer& a, const FieldPlayer& b)
{
    const float dx = a.position.x - b.position.x;
    const float dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

bool IsRushing(const FieldPlayer& player)
{
    const uint8_t command = player.script[0].Opcode();
    return command == 2 || command == 30;
}

bool IsZoneCommand(uint8_t command)
{
    return command >= 37 && command <= 40;
}

}  // namespace

bool ReactFilterFacing(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    return uses == 0 && InView(defender, first, kRightAngle);
}

bool ReactFilterFacingRush(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    // A rusher is tested with 120 degrees, any other defender with 90.
    return uses == 0 && InView(defender, first, IsRushing(defender) ? kRushView : kRightAngle);
}

bool ReactFilterBothInView(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    // The draw stands last, so a defender who does not see both players takes no number from the
    // game's stream.
    return InView(defender, first, kRightAngle) && InView(defender, second, kRightAngle) && RandomShare(uses);
}

bool ReactFilterFake(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    if (uses != 0 || !InView(defender, first, kRightAngle))
        return false;
    const uint8_t role = defender.playingPosition;
    // Positions 10 to 12 never pass this filter. A rusher among them may be given opcode 5
    // instead, and the false below then keeps the ordinary reaction from being granted as well.
    if (role >= 10 && role <= 12) {
        if (IsRushing(defender)) {
            const int32_t draw = core::RandomInRange(core::RandomStream::Game, 300);
            // The draw must reach the awareness rating: with a rating of 90, 210 of the 300 values
            // do, or 70 percent. The target must also be nearer than 8 and less than 50 degrees
            // off the heading.
            if (draw >= defender.RatingOf(Rating::Awareness) && DistanceSquared(defender, *first) < 64.0f &&
                core::AngleDistance(EntityAngleTo(defender, *first), defender.heading) < kFakeCone)
                static_cast<void>(AssignPushOpcode5(defender, 0));
        }
        return false;
    }
    if (role < 13 || role > 18 || second == nullptr)
        return false;
    const uint8_t command = defender.script[0].Opcode();
    // In man coverage the event counts only when the second player is the defender's own receiver;
    // in a zone he must be within 15 across the x axis.
    if (command == 22)
        return ManCoverageReceiver(defender) == second;
    return IsZoneCommand(command) && std::fabs(defender.position.x - second->position.x) < 15.0f;
}

bool ReactFilterManTarget(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    (void)uses;
    // The assignment for the play is read here, not the front command, so a defender whose script
    // has moved on can still qualify. Earlier uses do not lower the chance.
    const std::span<const AssignmentCommand> assignment = PlayerAssignmentForPlay(defender);
    if (assignment.empty() || assignment[0].Opcode() != 22)
        return false;
    return first != nullptr && ManCoverageReceiver(defender) == first;
}

bool ReactFilterFaceToFace(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    // Each must have the other in view and they must be nearer than 7 before the chance is drawn.
    return first != nullptr && InView(defender, first, kRightAngle) &&
           IsWithinAngleOfFacing(*first, defender, kRightAngle) && DistanceSquared(defender, *first) < 49.0f &&
           RandomShare(uses);
}

bool ReactFilterZoneLinebacker(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)uses;
    const uint8_t role = defender.playingPosition;
    const uint8_t command = defender.script[0].Opcode();
    // The view is tested on the first player but the nearness on the second, in a box of 10 along
    // x and 17 along y.
    return InView(defender, first, kRightAngle) && role >= 13 && role <= 15 &&
           (IsZoneCommand(command) || command == 84) && second != nullptr &&
           std::fabs(defender.position.x - second->position.x) < 10.0f &&
           std::fabs(defender.position.y - second->position.y) < 17.0f;
}

bool ReactJukeSide(FieldPlayer& defender, const FieldPlayer& source, int32_t& heading)
{
    // A heading of -1 means none chosen yet. The first successful call writes it into the caller's
    // variable, and later calls with the same variable reuse it without looking at the source.
    if (heading == -1 && source.script[0].Opcode() == kJukeCommand) {
        const core::SinCos way = core::AngleSinCos(source.heading);
        // Aims at a point 2.5 ahead of the source and turns a quarter from there. If the point
        // lies at 90 degrees from the defender, direction code 3 gives heading 0 and any other
        // code gives 180.
        const core::Vec2T point = {source.position.x + way.cos * 2.5f, source.position.y + way.sin * 2.5f};
        const core::Angle toPoint =
            core::AngleAtan2(point.y - defender.position.y, point.x - defender.position.x) & core::kAngleMask;
        const bool right = source.work.juke.directionCode == kJukeDirectionRight;
        heading = (toPoint + (right ? -core::kQuarterTurn : core::kQuarterTurn)) & core::kAngleMask;
    }
    if (heading == -1)
        return false;
    PlayerPlayState& state = PlayStateOf(defender);
    state.turnMode = 1;
    state.turnTargets = {heading, heading};
    state.turnSpeed = 1.0f;
    return true;
}

}  // namespace match
