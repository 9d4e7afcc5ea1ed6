#include "match/steps/carrier/hand_offs.h"
#include "match/assign/commands/player_routines.h"

#include "anim/figure_skeleton.h"
#include "anim/layers.h"
#include "anim/script.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/variant_pickers.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/contact/collision.h"
#include "match/world/contact/interaction.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace match {
namespace {

constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kMoveCommand = 3;
constexpr uint8_t kPassPlayCommand = 18;
constexpr uint8_t kHandOffPlanCommand = 26;
constexpr uint8_t kTakeHandOffCommand = 27;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kRunBlockCommand = 33;
constexpr uint8_t kWaitCommand = 51;
constexpr uint8_t kStanceTurnCommand = 52;
constexpr uint8_t kCatchTossCommand = 56;
constexpr uint8_t kCarryPathCommand = 67;
constexpr uint8_t kPivotCommand = 96;
constexpr uint8_t kHandOffCommand = 97;
constexpr uint8_t kFakeCommand = 98;
constexpr uint16_t kAnimPivot = 189;
constexpr uint16_t kAnimQuickHandOff = 34;
constexpr uint16_t kAnimTakeHandOff = 78;
constexpr uint16_t kAnimWaitHandOff = 30;
constexpr uint16_t kAnimPitch = 116;
constexpr uint16_t kAnimLongToss = 76;
constexpr uint16_t kAnimTossCatch = 37;
constexpr int32_t kReactionPlayAction = 0;
constexpr int32_t kReactionPitch = 10;
constexpr int32_t kReactionOtherFake = 7;
constexpr int32_t kReactionHandOffPass = 8;
constexpr int32_t kReactionOtherHandOff = 6;
constexpr int32_t kReactionShortPitch = 1;
constexpr float kTossSpeed = 0.26f;
constexpr float kTossBackSpeed = 0.22f;
constexpr float kCatchHeight = 1.25f;
constexpr int32_t kBallStateToss = 3;
constexpr int32_t kBallStateShovel = 2;

/// The in-play events these steps post, by their numbers in the list: a caught toss, a pitch and a hand-off.
constexpr uint16_t kEventTossCaught = 4;
constexpr uint16_t kEventPitch = 7;
constexpr uint16_t kEventHandOff = 8;
constexpr int32_t kTossFlightMode = 3;

void PostInPlayEvent(uint16_t code, const FieldPlayer& subject, const FieldPlayer& second)
{
    const float position[3] = {subject.position.x, subject.position.y, subject.position.z};
    IGStatePostAt(code, position, second.Handle(), 0, subject.Handle());
}

void Throw(BallRecord& ball, core::Vec3T target, float speed)
{
    BallThrowTo(ball, target, speed, kTossFlightMode, 0.0f, 0.0f);
}

FieldPlayer* PlayerOf(AssignEntity& entity)
{
    return PlayerRecordAt(entity.side, entity.index);
}

AssignEntity EntityOf(FieldPlayer& player)
{
    return {player.script.data(), player.team, player.index, &player};
}

bool Has(const FieldPlayer& player, uint8_t opcode)
{
    return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
}

bool IsQuarterback(const FieldPlayer& player)
{
    return player.playingPosition == static_cast<uint8_t>(PositionCode::QB);
}

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

core::Angle Direction(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

float Distance(core::Vec2T a, core::Vec2T b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

void Play(FieldPlayer& player, uint16_t animId, uint8_t v1, uint8_t v2 = 0xFF)
{
    EntityResetAnimation(player);
    player.links[0] = v1;
    player.links[1] = v2;
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, animId, 1.0f, &player);
}

void ReplaceScript(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity = EntityOf(player);
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
}

void StartRun(FieldPlayer& player)
{
    ReplaceScript(player, AssignmentCommand{{kRunWithBallCommand, 0, 0, 0}});
    static_cast<void>(RecordPlayerReplayEvent(player));
}

FieldPlayer* Teammate(const FieldPlayer& player, uint8_t index)
{
    return index < kPlayersPerSide ? PlayerRecordAt(player.team, index) : nullptr;
}

/// The exchange's pair animations: one catalogue class, whose entries carry the exchange's kind (a real hand-off or a
/// fake) and, in the place of a tackle's speed class, the pair that the exchange type asks for.
constexpr uint16_t kExchangeClass = 30;
constexpr int32_t kExchangeReal = 1;
constexpr int32_t kExchangeFake = 2;
/// The arm code of an exchange carried out with the pocket's steps, and how close the receiver comes before the
/// giver leaves them for his approach.
constexpr uint8_t kPocketArmCode = 2;
constexpr float kPocketStepReach = 2.0f;
/// The side-by-side exchange reaches farther than a hand to hand one.
constexpr uint8_t kLongExchangeType = 6;
constexpr float kLongExchangeReach = 6.0f;

/// The pair of the exchange type: the two plain types by the hand, the others one pair each, and any later type the
/// normal hand-off's.
int32_t ExchangePair(uint8_t type, bool leftHand)
{
    constexpr uint8_t kLastOwnPair = 6;
    constexpr int32_t kNormalPair = 3;
    if (type == 0)
        return leftHand ? 2 : 1;
    if (type == 1)
        return leftHand ? 1 : 2;
    return type <= kLastOwnPair ? type + 1 : kNormalPair;
}

/// What a mirrored play writes for a teammate whose play-list slot no offense player runs: no index, so that the
/// command finds no teammate and ends.
constexpr uint8_t kNoTeammateIndex = 0xFF;

/// The stored teammate operand names the play-list slot whose commands the teammate runs, as the play designer writes
/// it. In a mirrored play each offense player runs the entry of his set spot's mirrored slot, so the operand becomes
/// the index of the first player who runs that slot's entry; where the set maps every spot to itself that is the slot
/// itself. A formation role read in its place would name a lineman, a receiver or nobody, and the back who waits for
/// the ball would never get it.
void SlotToTeammateIndex(uint8_t& operand)
{
    const int32_t offense = ScrimOffenseSide();
    const FormationRecord* set = offense == 0 || offense == 1 ? TeamPlaybook(offense) : nullptr;
    if (set == nullptr) {
        if (operand >= kPlayersPerSide)
            operand = kNoTeammateIndex;
        return;
    }
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        if (set->grid[0][index].mirroredSpot == operand) {
            operand = index;
            return;
        }
    }
    operand = kNoTeammateIndex;
}

void EngageForCommandBehind(FieldPlayer& player)
{
    const uint8_t behind = player.script[1].Opcode();
    if (behind != kPassBlockCommand && behind != kRunBlockCommand)
        return;
    ReleaseContact(player);
    SetEngagementState(player, EngagementState::Released);
    SetPlayerBlockMode(player, behind == kPassBlockCommand ? BlockMode::PassBlock : BlockMode::RunBlock);
}

/// The end point of the receiver's take-the-hand-off path.
core::Vec2T PathPoint(const FieldPlayer& receiver)
{
    const uint16_t at = AssignFind(AssignKind::Player, receiver.script.data(), kTakeHandOffCommand, 0);
    if (at == kAssignNotFound)
        return Ground(receiver);
    const AssignmentCommand& path = receiver.script[at];
    const float distance = static_cast<float>(path.bytes[1] >> 3) + static_cast<float>(path.bytes[1] & 7) / 7.0f;
    const core::SinCos way = core::AngleSinCos(static_cast<core::Angle>(path.bytes[2] & 0x7F) << 17);
    return {receiver.position.x + way.cos * distance, receiver.position.y + way.sin * distance};
}

bool Clockwise(core::Angle from, core::Angle to)
{
    return ((to - from) & core::kAngleMask) > core::kHalfTurn;
}

/// The heading of the player's path: his carrying-pose path's direction, else the direction byte of his second
/// command.
core::Angle PathHeading(const FieldPlayer& player)
{
    const uint16_t at = AssignFind(AssignKind::Player, player.script.data(), kCarryPathCommand, 0);
    const uint8_t direction = at != kAssignNotFound ? player.script[at].bytes[2] : player.script[1].bytes[2];
    return static_cast<core::Angle>(direction & 0x7F) << 17;
}

/// A short toss during an exchange to the catcher's wrist: he becomes the ball's target.
void TossOnExchange(BallRecord& ball, FieldPlayer& catcher, int32_t wristBone)
{
    CurrentBallSetTarget(&catcher);
    core::Vec3T wrist{};
    EntityBonePosition(catcher, wristBone, wrist, nullptr);
    core::Vec3T target{};
    TossTarget(wrist, ball, catcher, kTossBackSpeed, target);
    // The tosser's hand lets go, as a passer's does: a state change alone would leave the ball in his hand.
    BallReleaseToState(ball, kBallStateToss, 0);
    Throw(ball, target, kTossBackSpeed);
    FakeCameraClear();
}

/// The pitch kinds of the shovel and of the first long toss.
constexpr uint8_t kShovelPitch = 6;
constexpr uint8_t kFirstLongToss = 7;
/// The pitch clip's variants: by the side the ball goes to, or by the throwing hand.
constexpr uint8_t kVariantRightSide = 6;
constexpr uint8_t kVariantLeftSide = 3;
constexpr uint8_t kVariantRightHand = 2;
constexpr uint8_t kVariantLeftHand = 7;

/// The pitch kinds thrown without the defence's reaction.
constexpr uint8_t kQuietPitch = 1;
constexpr uint8_t kQuietPitchLong = 3;

/// The heading of the path a receiver follows on his carrying-pose path or his take-the-hand-off step; none when he
/// follows neither.
std::optional<core::Angle> FollowedPath(const FieldPlayer& receiver)
{
    const uint8_t head = receiver.script[0].Opcode();
    if (head != kCarryPathCommand && head != kTakeHandOffCommand)
        return std::nullopt;
    return static_cast<core::Angle>(receiver.script[0].bytes[2] & 0x7F) << 17;
}

/// Whether the pitch goes out to the giver's right: a quiet pitch to a receiver who follows a path goes to the side
/// of that path he stands on, a quarterback on a run play pitches toward the run hole, anyone else to the side of his
/// facing where the receiver stands.
bool PitchesRightHanded(const FieldPlayer& giver, const FieldPlayer& receiver, uint8_t kind, core::Angle toReceiver)
{
    if (const std::optional<core::Angle> path = FollowedPath(receiver);
        path && (kind == kQuietPitch || kind == kQuietPitchLong))
        return Clockwise(*path, toReceiver);
    if (PlanCacheRunClass() && IsQuarterback(giver)) {
        const core::Vec2T hole{PlayInfoRunHoleX(), ScrimBallSpot().y};
        return Clockwise(giver.heading, Direction(Ground(giver), hole));
    }
    return Clockwise(giver.heading, toReceiver);
}

/// The catch-a-toss step's catch variants: a ball handed over close by, a toss, and a long snap on a punt.
constexpr uint8_t kCatchHandedOver = 1;
constexpr uint8_t kCatchToss = 2;
constexpr uint8_t kCatchLongSnap = 3;
constexpr float kHandOverReach = 2.5f;
/// The toss catch plays 1.09 times its clip's own rate, so its catch comes at its catch frame / 1.09 ticks.
constexpr float kTossCatchClipRate = 1.09f;
constexpr float kTossCatchCursorSpeed = 1.0f / kTossCatchClipRate;
constexpr float kCatchFramesToTicks = 0.9174312f;
/// The fastest shovel, yards per tick, before the clip's rate is put on it.
constexpr float kMostShovelSpeed = 0.3259f;

/// The catch variant of a toss that is not handed over: on a punt the snap's catch, unless the command names a
/// variant; a toss otherwise.
uint8_t CatchVariantForPlay(uint8_t namedVariant)
{
    if (CurrentPlayKind() == PlayKind::Punt)
        return namedVariant != 0 ? kCatchToss : kCatchLongSnap;
    return kCatchToss;
}

/// Picks the toss-catch table's entry for the catch's variants and puts its catch point and catch time in the work:
/// the entry's hand offset, scaled to the player and mirrored for a remapped side, turned by his facing and placed
/// at his feet; its catch frame in ticks. With no table the ball is caught where he stands.
void ChooseTossCatch(FieldPlayer& player, TossWork& work)
{
    const std::span<const TossCatchVariant> table = TossCatchVariants();
    std::vector<AnimVariant> variants(table.size());
    std::vector<VariantEntry> entries(table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        variants[i].attributes = table[i].attributes;
        entries[i] = {&variants[i], 0};
    }
    const std::array<uint8_t, 4> key = {work.variant, work.secondVariant, kNoVariant, kNoVariant};
    work.catchChoice = PickBestVariant(entries, key);
    work.target = {player.position.x, player.position.y, kCatchHeight};
    work.flightTime = 0.0f;
    if (work.catchChoice >= table.size())
        return;
    const TossCatchVariant& chosen = table[work.catchChoice];
    const float forward = chosen.handOffset.x * player.scale;
    const float left = chosen.handOffset.y * player.scale * (SideSpotRemapActive(player.team) ? -1.0f : 1.0f);
    const core::SinCos facing = core::AngleSinCos(player.heading);
    work.target = {player.position.x + forward * facing.cos - left * facing.sin,
                   player.position.y + forward * facing.sin + left * facing.cos,
                   player.position.z + chosen.handOffset.z * player.scale};
    work.flightTime = chosen.catchFrames * kCatchFramesToTicks;
}

/// Whether the ball will come to the catch point within the catch time, at its speed now. The toss and the long
/// snap wait for a spiralled ball; a ball handed over is caught at once.
bool TossReachesCatchPoint(const BallRecord& ball, const TossWork& work)
{
    if (work.variant == kCatchHandedOver)
        return true;
    if ((work.variant == kCatchToss || work.variant == kCatchLongSnap) &&
        BallGetState(&ball, nullptr) != static_cast<int32_t>(BallState::SpiralToss))
        return false;
    core::Vec3T position{};
    BallGetPosition(&ball, position);
    core::Vec3T velocity{};
    BallGetVelocity(&ball, velocity);
    const float speed = std::hypot(velocity.x, velocity.y, velocity.z);
    const float distance =
        std::hypot(work.target[0] - position.x, work.target[1] - position.y, work.target[2] - position.z);
    return speed > 0.0f ? distance / speed <= work.flightTime : distance <= 0.0f;
}

/// Plays the catch of a ball handed over at once. He stands for it: a turn that the command before asked for would
/// replace the catch's clip, and nothing would end the command.
void CatchHandedOverNow(FieldPlayer& player, TossWork& work)
{
    Play(player, kAnimTossCatch, work.variant, work.secondVariant);
    player.flags &= ~kPlayerAnimDone;
    work.caught = 1;
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    player.request.speed = 0.0f;
}

}  // namespace

uint8_t HandOffPlanStart(AssignEntity& entity)
{
    FieldPlayer* giver = PlayerOf(entity);
    if (giver == nullptr)
        return 1;
    const AssignmentCommand plan = giver->script[0];
    FieldPlayer* receiver = Teammate(*giver, plan.bytes[1]);
    if (receiver == nullptr)
        return 1;
    uint8_t type = plan.bytes[2];
    const bool fake = type == 1 || type == 5 || type == 6;
    const bool retypable = type == 0 || type == 1 || type == 5 || type == 6 || (type >= 8 && type <= 12);
    const FieldPoint spot = ScrimBallSpot();
    if (retypable) {
        if (!IsQuarterback(*giver))
            type = 12;
        else if (PlayTypeOffenseIs14())
            type = giver->position.y < receiver->position.y || spot.y - giver->position.y > 3.0f ? 11 : 10;
    }
    const core::Angle e = Direction(Ground(*giver), Ground(*receiver));
    bool turn = false;
    bool inside = false;
    if (PlanCacheRunClass() && IsQuarterback(*giver)) {
        const core::Angle hole = Direction(Ground(*giver), {PlayInfoRunHoleX(), spot.y});
        turn = !Clockwise(e, hole);
        inside = PlayInfoRunHole() < 4 || std::fabs(receiver->position.x - giver->position.x) < 1.0f;
    } else if (Has(*receiver, kTakeHandOffCommand)) {
        const core::Vec2T point = PathPoint(*receiver);
        turn = !Clockwise(e, Direction(Ground(*giver), point));
        inside = std::fabs(point.x - spot.x) <= 4.166f;
    } else {
        const core::Angle off = (e - giver->heading) & core::kAngleMask;
        turn = off > core::kHalfTurn;
        inside = core::AngleDistance(e, giver->heading) >= Degrees(135);
    }
    uint8_t side = turn ? 6 : 3;
    if (type == 5 || type == 8)
        side = 6;
    else if (type == 6 || type == 9)
        side = 3;
    const uint8_t armCode = turn ? (inside ? 5 : 6) : (inside ? 4 : 3);
    // The arm the exchange is made with goes with the pivot: 0 after the long pivot, 1 after the short one or a
    // giver who is not the quarterback, 2 for the quarterback who does not pivot (the draw), who holds his pass set
    // in the pocket until the runner is close.
    uint8_t kind = side == 6 ? 2 : 1;
    uint8_t arm = 0;
    if (type >= 10 && type <= 12) {
        kind = 3;
        arm = type == 12 ? 1 : 2;
    } else {
        arm = (armCode == 3 || armCode == 4) == (side == 6) ? 0 : 1;
    }
    uint8_t carry = 1;
    if (type <= 2 || (type >= 10 && type <= 12))
        carry = side == 6 ? 0 : 1;
    else if (type == 5 || type == 8)
        carry = 0;
    const float angleDegrees = kind == 3 ? 0.0f : (arm == 0 ? 220.0f : 140.0f);
    const auto angle = static_cast<uint8_t>(angleDegrees * 128.0f / 360.0f);
    AssignEntity self = EntityOf(*giver);
    const uint8_t exchange = fake ? kFakeCommand : kHandOffCommand;
    AssignInsertAfterHead(AssignKind::Player, giver->script.data(),
                          AssignmentCommand{{exchange, plan.bytes[1], arm, 7}}, self);
    AssignInsertAfterHead(AssignKind::Player, giver->script.data(),
                          AssignmentCommand{{kPivotCommand, kind, carry, angle}}, self);
    return 1;
}

void HandOffPlanPrepare(AssignmentCommand& command)
{
    SlotToTeammateIndex(command.bytes[1]);
    uint8_t& type = command.bytes[2];
    static constexpr std::array<std::pair<uint8_t, uint8_t>, 3> kSwaps = {{{1, 2}, {5, 6}, {8, 9}}};
    for (const auto& [a, b] : kSwaps) {
        if (type == a)
            type = b;
        else if (type == b)
            type = a;
    }
}

uint8_t PivotStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    ExchangeState& state = player->work.exchange;
    state = {};
    const AssignmentCommand& pivot = player->script[0];
    state.pivotKind = pivot.bytes[1];
    const core::Angle angle = static_cast<core::Angle>(pivot.bytes[3]) * (core::kFullTurn / 128);
    state.pivotHeading = (pivot.bytes[1] == 1 ? player->heading - angle : player->heading + angle) & core::kAngleMask;
    return 0;
}

uint8_t PivotUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    ExchangeState& state = player->work.exchange;
    const AssignmentCommand& pivot = player->script[0];
    if (state.timer == 0) {
        state.timer = 1;
        uint16_t at = AssignFind(AssignKind::Player, player->script.data(), kHandOffCommand, 0);
        if (at == kAssignNotFound)
            at = AssignFind(AssignKind::Player, player->script.data(), kFakeCommand, 0);
        const FieldPlayer* receiver =
            at != kAssignNotFound ? Teammate(*player, player->script[at].bytes[1] & 0x0F) : nullptr;
        if (receiver == nullptr || !Has(*receiver, kTakeHandOffCommand)) {
            AssignRemoveOpcode(AssignKind::Player, player->script.data(), kHandOffCommand);
            AssignRemoveOpcode(AssignKind::Player, player->script.data(), kFakeCommand);
            AssignEntity self = EntityOf(*player);
            AssignPush(AssignKind::Player, player->script.data(), AssignmentCommand{{kMoveCommand, 32, 96, 255}}, self);
            return 1;
        }
        const uint8_t carry = pivot.bytes[2] == 0 ? 1 : 2;
        if (state.pivotKind == 3) {
            PlayerSetCarryArm(*player, carry);
            return 1;
        }
        player->request = {1.0f, state.pivotHeading, state.pivotHeading, static_cast<uint8_t>(RequestMode::TurnOnSpot),
                           0};
        Play(*player, kAnimPivot, state.pivotKind == 1 ? 6 : 3);
        // The pivot clip turns him; a turn left requested would start the run cycle over it and the clip would
        // never end.
        player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
        player->flags &= ~kPlayerAnimDone;
        PlayerSetCarryArm(*player, carry);
        return 0;
    }
    if ((player->flags & kPlayerAnimDone) == 0)
        return 0;
    player->flags &= ~kPlayerAnimDone;
    player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    return 1;
}

void PivotPrepare(AssignmentCommand& command)
{
    if (command.bytes[1] == 1)
        command.bytes[1] = 2;
    else if (command.bytes[1] == 2)
        command.bytes[1] = 1;
    if (command.bytes[2] == 0)
        command.bytes[2] = 1;
    else if (command.bytes[2] == 1)
        command.bytes[2] = 0;
}

uint8_t ExchangeStart(AssignEntity& entity)
{
    FieldPlayer* giver = PlayerOf(entity);
    if (giver == nullptr)
        return 0;
    giver->flags &= ~kPlayerAnimEvent;
    ExchangeState& state = giver->work.exchange;
    const uint8_t pivotKind = state.pivotKind;
    state = {};
    AssignmentCommand& command = giver->script[0];
    if (command.bytes[3] == 7) {
        command.bytes[3] = 2;
        state.linkWhenClose = 1;
    }
    state.fake = command.Opcode() == kFakeCommand ? 1 : 0;
    state.giverNotQuarterback = IsQuarterback(*giver) ? 0 : 1;
    FieldPlayer* receiver = Teammate(*giver, command.bytes[1] & 0x0F);
    FieldPlayer* second = Teammate(*giver, command.bytes[1] >> 4);
    state.receiver = receiver != nullptr ? receiver->Handle() : kNoEntity;
    state.second = second != nullptr ? second->Handle() : kNoEntity;
    state.armCode = command.bytes[2];
    state.exchangeType = command.bytes[3];
    state.pivotKind = pivotKind;
    if (state.exchangeType == 4 && receiver != nullptr) {
        const bool plusSide = giver->position.x > receiver->position.x;
        PlayerSetCarryArm(*giver, (plusSide != (state.fake != 0)) ? 1 : 2);
    }
    state.approachSpeed = receiver != nullptr && Distance(Ground(*giver), Ground(*receiver)) < 7.0f ? 0.5f : 0.8f;
    if (receiver != nullptr)
        state.approachHeading = Direction(Ground(*giver), Ground(*receiver));
    return 0;
}

uint8_t ExchangeInterrupt(AssignEntity& entity)
{
    FieldPlayer* giver = PlayerOf(entity);
    if (giver == nullptr)
        return 1;
    if (BallHeldBy(giver) != nullptr)
        CurrentBallSetTarget(nullptr);
    if (FieldEntity* receiver = EntityFromHandle(giver->work.exchange.receiver)) {
        PlayerUnlinkPartner(*giver, *receiver);
        PlayerUnlinkPartner(*receiver, *giver);
    }
    return 1;
}

uint8_t ExchangeUpdate(AssignEntity& entity)
{
    FieldPlayer* giver = PlayerOf(entity);
    if (giver == nullptr)
        return 1;
    ExchangeState& state = giver->work.exchange;
    FieldPlayer* receiver = AsPlayer(EntityFromHandle(state.receiver));
    if (receiver == nullptr) {
        ReplaceScript(*giver, AssignmentCommand{{kPassPlayCommand, 0, 0, 0}});
        return 1;
    }
    const bool event = (giver->flags & kPlayerAnimEvent) != 0;
    if (state.contactMade == 0) {
        if (TryExchangeContact(*receiver, *giver, state.armCode, state.exchangeType, state.fake != 0)) {
            state.contactMade = 1;
            return 0;
        }
        if (event && state.exchanged == 0) {
            state.exchanged = ExchangeHappen(state.fake != 0, state.giverNotQuarterback != 0, *giver, *receiver);
            if (state.exchangeType == 4) {
                PlayerSetCarryArm(*giver, state.armCode == 0 ? 1 : 2);
                return 0;
            }
        }
        const core::Angle toReceiver = Direction(Ground(*giver), Ground(*receiver));
        if (core::AngleDistance(toReceiver, state.approachHeading) < Degrees(100)) {
            ExchangeApproach(state, *receiver, *giver);
            return 0;
        }
        if (receiver->script[0].Opcode() == kWaitCommand) {
            giver->request.mode = static_cast<uint8_t>(RequestMode::Stand);
            RequestStyle(*giver, 45);
            return 0;
        }
        ReplaceScript(*giver, AssignmentCommand{{kPassPlayCommand, 0, 0, 0}});
        return 1;
    }
    if (state.exchangeType == 4)
        PlayerSetCarryArm(*giver, state.armCode == 0 ? 1 : 2);
    if (event && state.exchanged == 0)
        state.exchanged = ExchangeHappen(state.fake != 0, state.giverNotQuarterback != 0, *giver, *receiver);
    BallRecord* ball = CurrentBall();
    if (state.exchangeType == 3 && (receiver->flags & kPlayerReleaseEvent) != 0 && ball != nullptr &&
        BallHeldBy(receiver) == ball) {
        receiver->flags &= ~kPlayerReleaseEvent;
        TossOnExchange(*ball, *giver, anim::kBoneRightWrist);
    }
    FieldPlayer* second = AsPlayer(EntityFromHandle(state.second));
    if (state.exchangeType == 5 && state.fake != 0 && (giver->flags & kPlayerReleaseEvent) != 0 && ball != nullptr &&
        BallHeldBy(giver) == ball && second != nullptr) {
        giver->flags &= ~kPlayerReleaseEvent;
        TossOnExchange(*ball, *second,
                       Clockwise(core::kQuarterTurn, PathHeading(*second)) ? anim::kBoneRightWrist
                                                                           : anim::kBoneLeftWrist);
    }
    if ((giver->flags & kPlayerAnimDone) != 0) {
        PlayerUnlinkPartner(*giver, *receiver);
        PlayerUnlinkPartner(*receiver, *giver);
        if (state.fake != 0)
            giver->request = {0.46f, giver->heading, giver->heading, static_cast<uint8_t>(RequestMode::Run), 0};
        else
            giver->request.mode = static_cast<uint8_t>(RequestMode::Stand);
        return 1;
    }
    return 0;
}

uint8_t ExchangeCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    UserControlInput input{};
    ReadUserControlInput(*player, input);
    // On a play of type 14 the passer may still look downfield while he carries out the exchange.
    if (VisionConeIsEnabled(player->team) != 0 && PlayTypeOffenseIs14())
        SteerLookByStick(input.bytes.data(), (player->flags & kPlayerUserSteered) != 0);
    return 0;
}

void ExchangePrepare(AssignmentCommand& command)
{
    // The receiver's slot and the second player's share the byte, four bits each; a slot that no one runs becomes
    // the nibble's largest value, which names no one either.
    constexpr uint8_t kNibble = 0x0F;
    uint8_t receiver = command.bytes[1] & kNibble;
    uint8_t second = command.bytes[1] >> 4;
    SlotToTeammateIndex(receiver);
    if (second != 0)
        SlotToTeammateIndex(second);
    command.bytes[1] = static_cast<uint8_t>(std::min(receiver, kNibble) | std::min(second, kNibble) << 4);
    if (command.bytes[3] == 0)
        command.bytes[3] = 1;
    else if (command.bytes[3] == 1)
        command.bytes[3] = 0;
}

uint8_t ExchangeHappen(bool fake, bool giverNotQuarterback, FieldPlayer& giver, FieldPlayer& receiver)
{
    if (fake) {
        if (giverNotQuarterback) {
            TriggerReaction(kReactionOtherFake, &giver, &receiver);
        } else {
            TriggerReaction(kReactionPlayAction, &giver, &receiver);
            RecordReplayEvent(CurrentReplayRecorder(), 49, &giver, &giver.position);
            RecordReplayEvent(CurrentReplayRecorder(), 50, &receiver, &receiver.position);
            FakeCameraClear();
        }
    } else {
        if (PlayTypeOffenseIs2or6())
            TriggerReaction(kReactionHandOffPass, &giver, &receiver);
        if (giverNotQuarterback)
            TriggerReaction(kReactionOtherHandOff, &giver, &receiver);
        if (BallRecord* ball = CurrentBall())
            GiveBallOnExchange(giver, receiver, *ball, false);
    }
    CurrentBallSetTarget(nullptr);
    return 1;
}

void GiveBallOnExchange(FieldPlayer& giver, FieldPlayer& receiver, BallRecord& ball, bool quiet)
{
    BallGiveTo(ball, receiver);
    BallSetExchangeCode(&ball, 0);
    if (CurrentPlayPhase() != PlayPhase::DuringPlay)
        return;
    if (quiet) {
        const uint8_t sideController = PctlSideController(giver.team);
        if (receiver.controller == kNoController && sideController != kNoSideController)
            AssignControllerToPlayer(receiver, sideController);
        return;
    }
    // The event names the new carrier and stands where he took the ball: the statistics credit its subject's run.
    PostInPlayEvent(kEventHandOff, receiver, giver);
    SoundEventPostPerson(1, receiver);
    RecordReplayEvent(CurrentReplayRecorder(), 21, &receiver, &receiver.position);
    ControllerHandOver(giver, receiver);
}

bool TryExchangeContact(FieldPlayer& receiver, FieldPlayer& giver, uint8_t armCode, uint8_t type, bool fake)
{
    const uint8_t head = receiver.script[0].Opcode();
    if (head != kTakeHandOffCommand && head != kStanceTurnCommand)
        return false;
    const bool leftHand = type == 4 ? giver.handedness != 0 : armCode == 0;
    InteractionRequest request;
    InteractionRequestInit(request);
    request.initiator = receiver.Handle();
    request.participants[0] = giver.Handle();
    request.classId = kExchangeClass;
    // The hand decides the side of the pair: the step says whether it plays mirrored, not the runner's own hand.
    request.mayMirror = 1;
    request.mirrored = leftHand ? 1 : 0;
    if (type == kLongExchangeType)
        request.reach = kLongExchangeReach;
    InteractionOption option;
    InteractionOptionInit(option);
    option.angleTolerance = Degrees(45);
    option.spotTolerance = type == 4 ? 1.5f : 1.0f;
    option.filters[static_cast<size_t>(PairCategory::Kind)] = fake ? kExchangeFake : kExchangeReal;
    option.filters[static_cast<size_t>(PairCategory::SpeedClass)] = ExchangePair(type, leftHand);
    InteractionAddOption(request, option);
    InteractionAction receiverAction;
    InteractionAction giverAction;
    if (!InteractionPreview(request, receiverAction, giverAction))
        return false;
    PlayerLinkPartner(receiver, giver);
    PlayerLinkPartner(giver, receiver);
    const bool mirrored = request.mirrored != 0;
    InteractionSetPendingAction(receiver, receiverAction, mirrored);
    InteractionSetPendingAction(giver, giverAction, mirrored);
    for (FieldPlayer* player : {&receiver, &giver}) {
        player->flags &= ~kPlayerAnimDone;
        player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    }
    return true;
}

void ExchangeApproach(ExchangeState& state, FieldPlayer& receiver, FieldPlayer& giver)
{
    const float distance = Distance(Ground(giver), Ground(receiver));
    const float speed =
        core::AngleCos(core::AngleDistance(giver.heading, state.approachHeading) / 2) * (state.approachSpeed - 0.2f) +
        0.2f;
    if (state.linkWhenClose != 0) {
        state.approachHeading = Direction(Ground(giver), Ground(receiver));
        if (PlanCacheRunClass() && IsQuarterback(giver) && distance < 5.0f)
            state.approachHeading += giver.sideMarker == 1 ? Degrees(10) : -Degrees(10);
        if (distance < 1.5f) {
            PlayerLinkPartner(giver, receiver);
            PlayerLinkPartner(receiver, giver);
        }
    }
    // An exchange of this arm code is carried out from the pocket: he keeps its steps, on the heading just aimed at
    // his runner, until the runner comes close.
    if (state.armCode == kPocketArmCode && distance > kPocketStepReach) {
        static_cast<void>(PocketSteer(giver, static_cast<int32_t>(state.approachHeading & core::kAngleMask), speed));
        return;
    }
    giver.request = {speed, state.approachHeading & core::kAngleMask, state.approachHeading & core::kAngleMask,
                     static_cast<uint8_t>(RequestMode::Run), 0};
    RequestStyle(giver, state.armCode == 0 ? 45 : 46);
}

void SetCarryFromCode(FieldPlayer& player, uint8_t code)
{
    PlayerSetCarryArm(player, code == 0 ? 1 : 2);
}

void TossTarget(core::Vec3T wrist, const BallRecord& ball, const FieldPlayer& catcher, float flightTime,
                core::Vec3T& point)
{
    core::Vec3T ballPosition{};
    BallGetPosition(&ball, ballPosition);
    const float s = flightTime > 0.0f ? flightTime : kTossSpeed;
    const float d = std::hypot(wrist.x - ballPosition.x, wrist.y - ballPosition.y);
    const float v = 1.1f * catcher.speed;
    const core::Angle toBall = Direction({wrist.x, wrist.y}, {ballPosition.x, ballPosition.y});
    const core::Angle a = core::AngleDistance(catcher.movementDirection, toBall);
    // The closing speed can vanish and the sine can pass 1: then the toss leads nothing.
    const float sine = std::clamp(core::AngleSin(a) * v / s, -1.0f, 1.0f);
    const float closing = s * std::cos(std::asin(sine)) + v * core::AngleCos(a);
    const float t = closing > 0.0f ? d / closing : 0.0f;
    point = {catcher.position.x + t * catcher.motion.velocity.x, catcher.position.y + t * catcher.motion.velocity.y,
             kCatchHeight};
}

float TossFlightTime(const BallRecord& ball, core::Vec3T target, float catchTime)
{
    core::Vec3T position{};
    BallGetPosition(&ball, position);
    const float distance = std::hypot(target.x - position.x, target.y - position.y);
    const float speed = catchTime > 0.0f ? std::min(distance / catchTime, kMostShovelSpeed) : kMostShovelSpeed;
    return speed * kTossCatchClipRate;
}

bool PitchReceiverReady(const FieldPlayer& giver, const FieldPlayer& receiver)
{
    const float distance = Distance(Ground(giver), Ground(receiver));
    const float limit = receiver.playingPosition == static_cast<uint8_t>(PositionCode::WR) ? 14.0f : 7.0f;
    return receiver.position.y <= giver.position.y && distance <= limit;
}

void PitchAnimation(FieldPlayer& giver, FieldPlayer& receiver)
{
    const uint8_t kind = giver.script[0].bytes[2];
    if (kind == kShovelPitch) {
        Play(giver, kAnimQuickHandOff, 2);
        return;
    }
    if (kind >= kFirstLongToss) {
        Play(giver, kAnimLongToss, 0xFF);
        return;
    }
    const core::Angle toReceiver = Direction(Ground(giver), Ground(receiver));
    const bool right = PitchesRightHanded(giver, receiver, kind, toReceiver);
    uint8_t variant = right ? kVariantRightSide : kVariantLeftSide;
    uint8_t second = 3;
    if (kind <= 1) {
        second = 1;
    } else if (kind <= 3) {
        second = 2;
    } else if (kind == 5) {
        second = 4;
    } else {
        // The arm-switching pitch is thrown with the giver's own hand, whichever side the receiver is on.
        variant = giver.handedness != 0 ? kVariantLeftHand : kVariantRightHand;
    }
    Play(giver, kAnimPitch, variant, second);
    const core::Angle half =
        (giver.heading + static_cast<core::Angle>((toReceiver - giver.heading) & core::kAngleMask) / 2) &
        core::kAngleMask;
    giver.request = {1.0f, half, half, static_cast<uint8_t>(RequestMode::TurnOnSpot), 0};
}

uint8_t QuickHandOffStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    EngageForCommandBehind(*player);
    Play(*player, kAnimQuickHandOff, 1);
    player->flags &= ~kPlayerAnimDone;
    player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    return 0;
}

uint8_t QuickHandOffUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    BallRecord* ball = BallHeldBy(player);
    if (ball == nullptr)
        return 1;
    if ((player->flags & kPlayerAnimEvent) != 0) {
        if (FieldPlayer* receiver = Teammate(*player, player->script[0].bytes[1]))
            GiveBallOnExchange(*player, *receiver, *ball, true);
        return 1;
    }
    if ((player->flags & kPlayerAnimDone) != 0) {
        player->flags &= ~kPlayerAnimDone;
        return 1;
    }
    return 0;
}

uint8_t PitchStart(AssignEntity& entity)
{
    FieldPlayer* giver = PlayerOf(entity);
    if (giver == nullptr)
        return 0;
    TossWork& work = giver->work.toss;
    work = {};
    const uint8_t kind = giver->script[0].bytes[2];
    FieldPlayer* receiver = Teammate(*giver, giver->script[0].bytes[1]);
    work.partner = receiver != nullptr ? receiver->Handle() : kNoEntity;
    giver->request.mode = static_cast<uint8_t>(RequestMode::Stand);
    giver->flags &= ~(kPlayerAnimDone | kPlayerReleaseEvent);
    if (receiver == nullptr)
        return 1;  // no teammate to pitch to: nothing would ever end the pitch
    if (kind == 6)
        EngageForCommandBehind(*giver);
    if (kind != 1 && kind != 3 && kind != 6)
        CurrentBallSetTarget(receiver);
    if (kind != 6 && !PitchReceiverReady(*giver, *receiver)) {
        StartRun(*giver);
        return 0;
    }
    if (kind != 1 && kind != 3)
        TriggerReaction(kReactionPitch, giver, receiver);
    PitchAnimation(*giver, *receiver);
    return 0;
}

uint8_t PitchInterrupt(AssignEntity& entity)
{
    if (FieldPlayer* giver = PlayerOf(entity); giver != nullptr && BallHeldBy(giver) == CurrentBall())
        CurrentBallSetTarget(nullptr);
    return 1;
}

uint8_t PitchUpdate(AssignEntity& entity)
{
    FieldPlayer* giver = PlayerOf(entity);
    if (giver == nullptr)
        return 1;
    TossWork& work = giver->work.toss;
    const uint8_t kind = giver->script[0].bytes[2];
    BallRecord* ball = BallHeldBy(giver);
    if (kind == 6 && ball == nullptr)
        return 1;
    FieldPlayer* receiver = AsPlayer(EntityFromHandle(work.partner));
    if ((giver->flags & kPlayerReleaseEvent) != 0 && ball != nullptr && receiver != nullptr) {
        giver->flags &= ~kPlayerReleaseEvent;
        if (kind == 1 || kind == 3)
            TriggerReaction(kReactionShortPitch, giver, receiver);
        if (PitchReceiverReady(*giver, *receiver) || kind == 6) {
            if (kind == 1 || kind == 3) {
                work.released = 1;
            } else if (const std::optional<TossCatchPlan> catchPlan = TossCatchPlanOf(*receiver);
                       kind == kShovelPitch && catchPlan) {
                // The shovel is spiralled to where his toss catch will take it, to arrive as his hands meet it.
                CurrentBallSetTarget(receiver);
                BallReleaseToState(*ball, kBallStateShovel, 0);
                Throw(*ball, catchPlan->point, TossFlightTime(*ball, catchPlan->point, catchPlan->catchTime));
                work.released = 1;
            } else {
                core::Vec3T wrist{};
                EntityBonePosition(*receiver, giver->links[0] == 6 ? anim::kBoneRightWrist : anim::kBoneLeftWrist,
                                   wrist, nullptr);
                core::Vec3T target{};
                TossTarget(wrist, *ball, *receiver, kTossSpeed, target);
                // The toss leads him at the speed he has now: on his carrying-pose path he keeps it, so that he is
                // where the ball comes down.
                if (receiver->script[0].Opcode() == kCarryPathCommand)
                    receiver->work.moveBy.speed = receiver->speed * kSpeedToFraction;
                // A pitch on a pass play warns the defence of a hand-off pass; the shovel does not.
                if (kind != kShovelPitch && PlayTypeOffenseIs2or6())
                    TriggerReaction(kReactionHandOffPass, giver, receiver);
                CurrentBallSetTarget(receiver);
                BallReleaseToState(*ball, kind == 6 ? kBallStateShovel : kBallStateToss, 0);
                if (kind != 6)
                    PostInPlayEvent(kEventPitch, *giver, *receiver);
                Throw(*ball, target, kTossSpeed);
                work.released = 1;
            }
        } else if (!(PlanCachePass() && Has(*giver, kPassPlayCommand))) {
            work.caught = 1;
        }
    }
    if (kind == 4)
        PlayerSetCarryArm(*giver, giver->handedness != 0 ? 1 : 2);
    if ((giver->flags & kPlayerAnimDone) != 0) {
        if (work.caught != 0 && BallHeldBy(giver) != nullptr)
            StartRun(*giver);
        else
            giver->request = {giver->speed * kSpeedToFraction, giver->movementDirection, giver->movementDirection,
                              static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
        return 1;
    }
    return 0;
}

void PitchPrepare(AssignmentCommand& command)
{
    SlotToTeammateIndex(command.bytes[1]);
}

uint8_t TakeHandOffStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    const uint8_t done = MoveByStart(entity);
    // He sets off along his path at once, rather than on what the step before him last asked.
    const MoveByState& path = player->work.moveBy;
    player->request = {path.speed, path.direction & core::kAngleMask, path.direction & core::kAngleMask,
                       static_cast<uint8_t>(RequestMode::Run), 0};
    player->work.toss.stage = 0;
    player->work.toss.timer = 0;
    if (done != 0 || player->position.y > ScrimBallSpot().y)
        return 1;
    return 0;
}

uint8_t TakeHandOffUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    TossWork& work = player->work.toss;
    const uint16_t pending = anim::AnimLayersPendingAnim(player->layers);
    switch (work.stage) {
    case 0: {
        if (pending == kAnimWaitHandOff) {
            player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
            work.stage = 1;
            return 0;
        }
        static_cast<void>(MoveByUpdate(entity));
        const BallRecord* ball = CurrentBall();
        core::Vec3T where{};
        BallGetPosition(ball, where);
        const bool held = ball != nullptr && BallHolder(ball) != nullptr;
        if (Distance(Ground(*player), {where.x, where.y}) <= (held ? 1.0f : 1.5f)) {
            const bool odd = (PlayInfoRunHole() & 1) != 0;
            const uint8_t variant = PlanCacheRunClass() ? (odd ? 1 : 2) : (where.x > player->position.x ? 1 : 2);
            Play(*player, kAnimTakeHandOff, variant);
            player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
            work.stage = 1;
        }
        return 0;
    }
    case 1:
        if ((BallHeldBy(player) != nullptr && IsCarryingAnimation(pending)) || (player->flags & kPlayerAnimDone) != 0) {
            if ((player->flags & kPlayerAnimDone) != 0)
                work.timer = 10;
            work.stage = 2;
        } else if (pending == kAnimWaitHandOff || pending == kAnimTakeHandOff) {
            player->request.mode = static_cast<uint8_t>(RequestMode::Stand);
        } else {
            // Neither clip holds him: he goes on along his path, at its speed (a stand before it spent his speed).
            const MoveByState& path = player->work.moveBy;
            player->request = {path.speed, path.direction & core::kAngleMask, path.direction & core::kAngleMask,
                               static_cast<uint8_t>(RequestMode::Run), 0};
        }
        return 0;
    default:
        if (Has(*player, kPassPlayCommand) || Has(*player, kHandOffPlanCommand))
            return 1;
        if (BallHeldBy(player) != nullptr) {
            StartRun(*player);
            player->request = {0.8f, player->movementDirection, player->movementDirection,
                               static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
            return 0;
        }
        player->request.mode = static_cast<uint8_t>(RequestMode::Run);
        work.timer -= 2;
        return work.timer <= 0 ? 1 : 0;
    }
}

bool TakeHandOffDone(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kTakeHandOffCommand && player.work.toss.stage == 2 &&
           (PlayTypeOffenseIs4or6() || PlayTypeOffenseIs18());
}

uint8_t PendingExchangeType(const FieldPlayer& player)
{
    for (const uint8_t opcode : {kHandOffCommand, kFakeCommand}) {
        const uint16_t at = AssignFind(AssignKind::Player, player.script.data(), opcode, 0);
        if (at != kAssignNotFound)
            return player.script[at].bytes[3];
    }
    return 8;
}

uint8_t CatchTossStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    TossWork& work = player->work.toss;
    work = {};
    const AssignmentCommand& command = player->script[0];
    const FieldEntity* holder = CurrentBallHolder();
    const bool close = holder != nullptr && Distance(Ground(*player), Ground(*holder)) <= kHandOverReach;
    work.variant = close ? kCatchHandedOver : CatchVariantForPlay(command.bytes[1]);
    work.secondVariant = command.bytes[1];
    if (!close && command.bytes[2] != 0) {
        work.variant = kCatchToss;
        work.secondVariant = kCatchToss;
    }
    ChooseTossCatch(*player, work);
    // A holder this close hands the ball over rather than tossing it, and no flight will ever make this player the
    // ball's target: the catch plays at once.
    if (close)
        CatchHandedOverNow(*player, work);
    return 0;
}

uint8_t CatchTossUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    TossWork& work = player->work.toss;
    const BallRecord* ball = CurrentBall();
    if (work.caught == 0 && ball != nullptr && CurrentBallTarget() == player && TossReachesCatchPoint(*ball, work)) {
        Play(*player, kAnimTossCatch, work.variant, work.secondVariant);
        player->flags &= ~kPlayerAnimDone;
        work.caught = 1;
    }
    // The ball can reach him by hand after all (a snapper who stood farther off at the start, or a hand-off): no toss
    // will come, so he takes it as a ball handed over. Waiting for the toss would hold him in the command for the rest
    // of the play.
    if (work.caught == 0 && BallHeldBy(player) != nullptr) {
        work.variant = kCatchHandedOver;
        ChooseTossCatch(*player, work);
        CatchHandedOverNow(*player, work);
    }
    if ((player->flags & kPlayerAnimDone) == 0)
        return 0;
    if (BallHeldBy(player) != nullptr) {
        PostInPlayEvent(kEventTossCaught, *player, *player);
        if (BallRecord* held = BallHeldBy(player))
            BallSetExchangeCode(held, 0);
        PlayerSetCarryArm(*player, player->handedness != 0 ? 1 : 2);
        return 1;
    }
    return player->script[0].bytes[2] != 0 ? 1 : 0;
}

std::optional<TossCatchPlan> TossCatchPlanOf(const FieldPlayer& player)
{
    if (player.script[0].Opcode() != kCatchTossCommand)
        return std::nullopt;
    const TossWork& work = player.work.toss;
    return TossCatchPlan{{work.target[0], work.target[1], work.target[2]}, work.flightTime, work.catchChoice};
}

void TossCatchAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                           anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    auto* person = static_cast<FieldEntity*>(owner);
    if (person == nullptr || code != anim::HandlerCode::Queued || sources.count == 0)
        return;
    FieldPlayer* player = AsPlayer(person);
    const std::optional<TossCatchPlan> plan = player != nullptr ? TossCatchPlanOf(*player) : std::nullopt;
    uint8_t choice = plan ? plan->choice : kNoVariant;
    if (choice >= sources.count) {
        std::vector<AnimVariant> variants(sources.count);
        std::vector<VariantEntry> entries(sources.count);
        for (uint16_t i = 0; i < sources.count; ++i) {
            variants[i].attributes = VariantAttributes(sources.entries[i].slot, sources.entries[i].entry);
            entries[i] = {&variants[i], sources.entries[i].value};
        }
        choice = PickBestVariant(entries, person->links);
    }
    if (choice >= sources.count)
        return;
    const auto& chosen = sources.entries[choice];
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(chosen.slot),
                                               static_cast<int16_t>(chosen.entry), 1.0f, animId, owner);
    if (track < 0 || static_cast<size_t>(track) >= tracks.size())
        return;
    anim::AnimTrack& started = tracks[static_cast<size_t>(track)];
    anim::AnimCursorSetSpeed(started.cursor, kTossCatchCursorSpeed);
    // The catch point was mirrored with the clip for a side whose play runs remapped.
    if (plan && SideSpotRemapActive(player->team))
        anim::AnimTrackSetEnabled(started, !anim::AnimTrackIsEnabled(started));
}

uint8_t CarryPathStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    const uint8_t done = MoveByStart(entity);
    const MoveByState& path = player->work.moveBy;
    player->request = {path.speed, path.direction & core::kAngleMask, path.direction & core::kAngleMask,
                       static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
    const core::Angle heading = static_cast<core::Angle>(player->script[0].bytes[2] & 0x7F) << 17;
    RequestStyle(*player, heading > core::kQuarterTurn && heading < 0xC00000 ? 11 : 12);
    return done;
}

uint8_t CarryPathUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    // Without the ball he runs his path until the toss reaches him: the path's end does not end the command, or he
    // would turn away from a toss already in the air. A ball of an earlier play that he picked up on his way is not
    // the toss.
    const BallRecord* held = BallHeldBy(player);
    if (held == nullptr || held != CurrentBall()) {
        static_cast<void>(MoveByOnBearingUpdate(entity));
        return 0;
    }
    const bool passes = Has(*player, kHandOffPlanCommand) || Has(*player, kPivotCommand) ||
                        Has(*player, kHandOffCommand) || Has(*player, kFakeCommand) || Has(*player, kPassPlayCommand);
    if (!passes)
        StartRun(*player);
    RequestStyle(*player, 0);
    player->request = {player->speed * kSpeedToFraction, player->heading, player->heading,
                       static_cast<uint8_t>(RequestMode::TurnAndRun), 0};
    return 1;
}

}  // namespace match
