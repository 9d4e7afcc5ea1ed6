/*
 * Decides whom a defender lines up on before the snap, where he stands and when he should line up
 * again. AssignManCoverageTargets clears the targets of the whole defence and then picks anew,
 * while DefensiveSetInit picks for one player. The pick is kept in work.align.manTarget, which
 * DefensiveSetSpot turns into a spot and ManTargetMotionCheck compares with the defender's
 * position. That check raises realignWanted, and the next DefensiveSetInit reads it to choose its
 * countdown.
 */
#include "match/assign/defensive_set.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/assign_person.h"
#include "match/assign/steer_requests.h"
#include "match/engine/coverage_list.h"
#include "match/engine/coverage_matchups.h"
#include "match/flow/match_playbooks.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/playbook_records.h"
#include "match/world/hot_routes.h"
#include "match/world/match_services.h"
#include "pending/match_assign.h"
#include "pending/match_cover.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint8_t kOpDefensiveSet = 42;
constexpr int32_t kLookCompletion = 10;
constexpr int32_t kPointCompletion = 20;

// Guards the align fields for callers that may hold a player on another command: DefensiveSetMark
// then writes nothing and DefensiveSetWatching answers 0.
bool OnDefensiveSet(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpDefensiveSet;
}

}  // namespace

// Hands the value back unchanged, so that the interrupt can flush and answer in one expression.
// Both marks are cleared afterwards, so a second call completes nothing.
int32_t FlushLookRequests(int32_t value, FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    if (set.lookActive != 0)
        pending::CompleteLookRequest(player, kLookCompletion);
    if (set.pointActive != 0)
        pending::CompleteLookRequest(player, kPointCompletion);
    set.lookActive = 0;
    set.pointActive = 0;
    return value;
}

uint8_t DefensiveSetInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AlignWork& set = player->work.align;
    if (set.furtherFlags[0] != 0 || set.furtherFlags[1] != 0 || set.calledOut != 0)
        RequestSteer(*player, 1, player->heading, player->heading, 0.0f);
    // A busy player refuses the interrupt and keeps his look requests open; they are completed
    // only when the interrupt is granted.
    if (set.busy != 0)
        return 0;
    return static_cast<uint8_t>(FlushLookRequests(1, *player));
}

void DefensiveSetMark(FieldPlayer& player)
{
    if (OnDefensiveSet(player))
        player.work.align.mark = 1;
}

uint8_t DefensiveSetWatching(FieldPlayer& player)
{
    return OnDefensiveSet(player) ? player.work.align.watch : 0;
}

namespace {

constexpr int32_t kRealignSpread = 45;

constexpr float kSetSpotLimitX = 25.6667f;
constexpr float kSetSpotLimitY = 59.0f;
constexpr float kLeadTicks = 30.0f;

/// Yards a tick across the field.
float AcrossVelocity(const FieldEntity& person)
{
    return person.speed * core::AngleCos(person.movementDirection & core::kAngleMask);
}

}  // namespace

void DefensiveSetInit(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    (void)FlushLookRequests(0, player);
    const bool manTarget = set.manTarget != kNoEntity;
    // A defender who already has a target and is wanted to realign does so at once; others wait a
    // random count below 45, so that they don't all move together. Both values must be read before
    // the next lines, which raise realignWanted and may fill manTarget.
    set.realignCountdown = static_cast<int8_t>(
        manTarget && set.realignWanted != 0 ? 0 : core::RandomInRange(core::RandomStream::Game, kRealignSpread));
    set.realignWanted = 1;
    set.userSteerMark = 0;
    PickSetManTargets(player);
}

// Starts from the formation spot and lets a man target override it, or a stored spot when there is
// no target. The limits apply to the formation spot alone. With a target only x changes, and the y
// stays that of the formation.
void DefensiveSetSpot(FieldPlayer& player, Vec2& spot, int32_t& facing)
{
    float formation[2] = {};
    PlayerFormationSpot(player, formation);
    spot = {std::clamp(formation[0], -kSetSpotLimitX, kSetSpotLimitX),
            std::clamp(formation[1], -kSetSpotLimitY, kSetSpotLimitY)};
    if (const FieldEntity* target = EntityFromHandle(player.work.align.manTarget)) {
        // A man defender lines up on where his receiver is going across the field.
        spot.x = target->position.x + kLeadTicks * AcrossVelocity(*target);
    } else if (player.work.align.storedSpotFlag != 0) {
        spot = {player.work.align.storedSpot[0], player.work.align.storedSpot[1]};
    }
    // Three quarter turns point along -y; this holds when the playbook has no entry for him.
    facing = core::kQuarterTurn * 3;
    const FormationRecord* formationRecord = TeamPlaybook(player.team);
    if (formationRecord != nullptr && player.index < kFormationPositions) {
        const AlignmentEntry& entry = formationRecord->grid[0][player.index];
        facing = pending::SidePlayFlipped(player.team) ? entry.mirroredFacing : entry.facing;
    }
}

// Asks for a realignment when the receiver is no longer in front of the defender. A receiver on
// command 7 is judged by his formation spot, so his run across doesn't count by itself. Another
// one who is moving across asks for it at once, and one who stands still is compared by position.
void ManTargetMotionCheck(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    const FieldPlayer* target = AsPlayer(EntityFromHandle(set.manTarget));
    if (target == nullptr)
        return;
    constexpr uint8_t kMotionCommand = 7;
    constexpr float kMovingAcross = 0.0260163f;
    float x = target->position.x;
    if (target->script[0].Opcode() == kMotionCommand) {
        float formation[2] = {};
        PlayerFormationSpot(*target, formation);
        x = formation[0];
    } else if (std::fabs(AcrossVelocity(*target)) > kMovingAcross) {
        set.realignWanted = 1;
        return;
    }
    // A receiver standing at x 12 and a defender at 11.3 are 0.7 apart, which is enough; at 11.6
    // it isn't. A set userSteerMark holds back this test but not the one for a moving receiver.
    if (std::fabs(x - player.position.x) > 0.5f && set.userSteerMark == 0)
        set.realignWanted = 1;
}

namespace {

constexpr uint8_t kOpcodeMask = 0x7F;
constexpr uint8_t kManCommandOpcode = 22;
constexpr uint8_t kFirstChoiceBit = 0x8;

/// The first command of the defender's script for the play: his audible's, else his assignment's; the second
/// answer tells whether an audible holds no man coverage while his own play entry is a zone.
AssignmentCommand FirstCommandForSet(const FieldPlayer& defender, bool& zoneByAudible)
{
    const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(defender);
    zoneByAudible = false;
    if (const StoredScript* audible = DefenseHotRouteScriptOf(defender)) {
        bool man = false;
        for (const CommandBytes& command : *audible) {
            // A zero byte ends the stored script before its full length.
            if (command[0] == 0)
                break;
            // The top bit of the byte isn't part of the opcode: 0x96 masked with 0x7F is 22.
            man = man || (command[0] & kOpcodeMask) == kManCommandOpcode;
        }
        zoneByAudible = !man && !own.empty() && IsAssignmentCoverage(own.data(), defender.playingPosition, true);
        return AssignmentCommand{(*audible)[0]};
    }
    return own.empty() ? AssignmentCommand{} : own[0];
}

}  // namespace

// Fills an empty manTarget and leaves a set one alone, so a caller who wants a new choice must
// clear it first. The first choice is tried before the second, and success there rules the second
// out.
void PickSetManTargets(FieldPlayer& defender)
{
    AlignWork& set = defender.work.align;
    bool zoneByAudible = false;
    const AssignmentCommand first = FirstCommandForSet(defender, zoneByAudible);
    const bool repick = pending::ManTargetRepick(defender);
    // A man command with 0x0C in byte 2 has the bit and picks now; one with 0x04 picks only when a
    // repick is due.
    if ((first.Opcode() & kOpcodeMask) == kManCommandOpcode && ((first.bytes[2] & kFirstChoiceBit) != 0 || repick) &&
        set.manTarget == kNoEntity) {
        if (const FieldPlayer* target = FirstManTarget(defender)) {
            SetPrimaryManTarget(defender, target);
            set.manTarget = target->Handle();
        }
    }
    if (zoneByAudible && set.manTarget == kNoEntity) {
        if (const FieldPlayer* target = SecondManTarget(defender)) {
            SetSecondaryManTarget(defender, target);
            set.manTarget = target->Handle();
        }
    }
}

// Works in two passes, so that no defender picks while another still holds a target of the earlier
// assignment. Without matchups nothing is touched, not even the old targets.
void AssignManCoverageTargets()
{
    if (GetCoverageMatchups() == nullptr)
        return;
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr)
            continue;
        SetPrimaryManTarget(*defender, nullptr);
        SetSecondaryManTarget(*defender, nullptr);
        // The align work is written only for players on the defensive set; the primary and
        // secondary targets are cleared for the others too.
        if (OnDefensiveSet(*defender))
            defender->work.align.manTarget = kNoEntity;
    }
    SortReceiversByX();
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr || !OnDefensiveSet(*defender))
            continue;
        PickSetManTargets(*defender);
    }
}

}  // namespace match
