#include "match/assign/anim/anim_interface.h"

#include "anim/clip_data.h"
#include "anim/layers.h"
#include "anim/ramp.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/tackle_measures.h"
#include "match/world/people/motion.h"
#include "pending/match_anim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace match {
namespace {

constexpr uint8_t kStyleLookAtBall = 5;
constexpr int32_t kBallPass = 4;
constexpr uint8_t kAnySelector = 255;
constexpr uint32_t kFlagFaceAlong = 0x100;

/// The mover that the position step moves: the motion fields of the person's header, in the mover's order.
Mover MoverFromEntity(const FieldEntity& person)
{
    Mover mover{};
    mover.position = person.position;
    mover.prevPosition = person.previousPosition;
    mover.turn = person.heading;
    mover.speed = person.speed;
    mover.heading = person.movementDirection;
    mover.maxSpeed = person.motion.rateLimit;
    mover.velocity = person.motion.velocity;
    mover.pushMagnitude = person.motion.acceleration;
    mover.pushAngle = person.motion.velocityDirection;
    mover.speedFloor = person.motion.frameStep;
    mover.prevMaxSpeed = person.motion.previousMaxSpeed;
    mover.prevSpeed = person.motion.previousSpeed;
    mover.deceleration = person.motion.extra2;
    mover.prevHeading = person.previous.direction;
    mover.prevInputSpeed = person.previous.speed;
    return mover;
}

void EntityFromMover(FieldEntity& person, const Mover& mover)
{
    person.position = mover.position;
    person.previousPosition = mover.prevPosition;
    person.heading = mover.turn;
    person.speed = mover.speed;
    person.movementDirection = mover.heading;
    person.motion.rateLimit = mover.maxSpeed;
    person.motion.velocity = mover.velocity;
    person.motion.acceleration = mover.pushMagnitude;
    person.motion.velocityDirection = mover.pushAngle;
    person.motion.frameStep = mover.speedFloor;
    person.motion.extra2 = mover.deceleration;
    person.motion.previousMaxSpeed = mover.prevMaxSpeed;
    person.motion.previousSpeed = mover.prevSpeed;
    person.previous.direction = mover.prevHeading;
    person.previous.speed = mover.prevInputSpeed;
}

}  // namespace

void PersonPositionStep(FieldEntity& person)
{
    Mover mover = MoverFromEntity(person);
    if (const std::optional<MoverInput> steering = pending::PersonSteeringInput(person)) {
        MoverSteer(mover, *steering);
    } else {
        EntityFromMover(person, mover);
        PersonAirGravity(person);
        mover = MoverFromEntity(person);
        MoverStep(mover);
        // The entity's integration of speed: the mover keeps the speed it was given, and the push it was given
        // turns into speed through the velocity it moved with, up to the speed limit.
        if (mover.position.z <= 0)
            mover.speed = std::hypot(mover.velocity.x, mover.velocity.y);
    }
    EntityFromMover(person, mover);
}

void MotionRequestsSpend(FieldEntity& person)
{
    MotionBytes bytes = MotionBytesOf(person);
    bytes = {};
    SetMotionBytes(person, bytes);
    person.request.mode = 0;
}

namespace {

/// The command's requests become this tick's steer mode and motion style.
void ApplyRequests(FieldEntity& person)
{
    // The desired direction is the target movement direction until an avoidance bends it.
    MotionDesiredDirection(person) = person.request.direction;
    MotionBytes bytes = MotionBytesOf(person);
    bytes.steerMode = bytes.steerRequest;
    bytes.motionStyle = bytes.styleRequest;
    SetMotionBytes(person, bytes);
}

/// The running updaters drive an official or a staff member at his target speed (within the cap, which the cap step
/// put on the target): their speed factor takes it before the limits are set; the turning updaters ramp it themselves.
/// A player's style step sets his speed factor to his capped target speed itself.
void RunAtTargetSpeed(FieldEntity& person, MotionHandler handler)
{
    if (handler == MotionRunTurning)
        MotionSpeedFactor(person) = person.request.speed;
}

void TickWith(FieldEntity& person, MotionHandler handler, float ticks)
{
    if (handler != nullptr)
        handler(person, ticks);
}

}  // namespace

void MotionTickOther(FieldEntity& person)
{
    const float ticks = MatchTimeStep();
    person.motion.acceleration = 0.0f;
    person.motion.frameStep = kMotionTurnIncrement;
    ApplyRequests(person);
    MotionCapOfficial(person);
    const uint8_t mode = MotionBytesOf(person).steerMode;
    const MotionHandler handler = OtherMotionHandler(mode);
    RunAtTargetSpeed(person, handler);
    if (handler != MotionIdle)
        MotionLimitsOfficial(person);
    TickWith(person, handler, ticks);
    PersonPositionStep(person);
    MotionRequestsSpend(person);
    EntityUpdateMatrices(person);
}

void MotionTickPlayer(FieldPlayer& player)
{
    const float ticks = MatchTimeStep();
    player.motion.acceleration = 0.0f;
    player.motion.frameStep = kMotionTurnIncrement;
    ApplyRequests(player);
    MotionStyleApply(player, ticks);
    const uint8_t mode = MotionBytesOf(player).steerMode;
    const MotionHandler handler = PlayerMotionHandler(mode);
    if (handler != MotionStop)
        MotionLimitsPlayer(player);
    TickWith(player, handler, ticks);
    PersonPositionStep(player);
    if ((player.flags & kFlagFaceAlong) != 0) {
        player.flags &= ~kFlagFaceAlong;
        player.motion.velocity.x = player.speed * core::AngleCos(player.heading);
        player.motion.velocity.y = player.speed * core::AngleSin(player.heading);
        player.movementDirection = player.heading;
        player.previous.direction = player.heading;
    }
    // A player spends only his steer mode and steer request. His style request and applied motion style last until
    // a command asks another style: the commands end a style by asking 0 (a finished spin, a lapsed tightrope, the
    // pull's dodge, the whistle), a user's lunge runs on its own counter until the style step drops it, an arm
    // switch hands back the sprint it interrupted for after its end, and the rules that read the applied style (the
    // power run's break-tackle boost, the rush test, tackles, catches) read it between ticks.
    MotionBytes bytes = MotionBytesOf(player);
    bytes.steerMode = 0;
    bytes.steerRequest = 0;
    SetMotionBytes(player, bytes);
    player.request.mode = 0;
    EntityUpdateMatrices(player);
}

void LookAtBall(FieldEntity& person)
{
    if (RequestedStyle(person) != kStyleLookAtBall)
        return;
    const BallRecord* ball = CurrentBall();
    if (ball != nullptr && BallHeldBy(&person) == ball) {
        person.request.facing = core::kQuarterTurn;
    } else if (ball != nullptr && ball->state == kBallPass) {
        person.request.facing =
            core::AngleAtan2(ball->position.y - person.position.y, ball->position.x - person.position.x) &
            core::kAngleMask;
    } else {
        person.request.facing = person.team == ScrimOffenseSide() ? core::kQuarterTurn : 3 * core::kQuarterTurn;
    }
}

uint8_t IdleSetOf(FieldEntity& person)
{
    if (person.links[1] != kAnySelector)
        return person.links[1];
    switch (CurrentPlayPhase()) {
    case PlayPhase::PreGame:
    case PlayPhase::PopupWait:
        return 6;
    case PlayPhase::PostPlay:
    case PlayPhase::OvertimeSetup:
        return 14;
    case PlayPhase::PlayCall: {
        const FieldPlayer* player = AsPlayer(&person);
        const bool passer = player != nullptr && player->team == ScrimOffenseSide() && player->index == 0 &&
                            player->playingPosition == 0;
        return passer ? 46 : 30;
    }
    default:
        return 2;
    }
}

void TurnLinkBytes(FieldEntity& person)
{
    person.links = {kAnySelector, kAnySelector, kAnySelector, kAnySelector};
    const bool player = person.kind == EntityKind::Player;
    person.links[1] = !player && BallHeldBy(&person) != nullptr ? 1 : 2;
    if (player)
        person.links[2] = static_cast<uint8_t>(2 + (MotionBytesOf(person).steerRequest == 7 ? 1 : 0));
}

namespace {

/// The weight of each reaction kind (kind 0 and those past the table weigh nothing).
constexpr std::array<int32_t, 6> kReactionKindWeights = {0, 100, 50, 20, 10, 5};
constexpr uint8_t kAnyAttribute = anim::kClipAnyAttribute;
constexpr uint8_t kTiredCondition = 3;
constexpr uint8_t kFourfoldCondition = 4;
constexpr uint8_t kEightfoldCondition = 5;
constexpr float kTiredFatigue = 0.5f;
constexpr uint8_t kNoRequirement = 1;
constexpr uint8_t kHeldReaction = 2;
constexpr uint32_t kReactionFadeOutTicks = 10;
constexpr uint32_t kReactionFadeInTicks = 16;

bool LinksFit(const std::array<uint8_t, 4>& attributes, const std::array<uint8_t, 4>& links)
{
    for (size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i] != kAnyAttribute && links[i] != kAnyAttribute && attributes[i] != links[i])
            return false;
    return true;
}

bool PlayerTired(const FieldPlayer& player)
{
    const FatigueRecord* record = FatigueRecordOf(player.playerId);
    return record != nullptr && (record->fatigue > kTiredFatigue || record->exertion > kTiredFatigue);
}

}  // namespace

int32_t ReactionWeight(const anim::BlendSourceList& list, uint16_t index, FieldEntity& person, uint32_t mask)
{
    if (index >= list.count)
        return 0;
    const anim::ClipData& data = VariantData(list.entries[index].slot, list.entries[index].entry);
    if (data.reactions.empty() || !LinksFit(data.attributes, person.links))
        return 0;
    const anim::ClipReaction& entry = data.reactions.front();
    int32_t weight = entry.kind < kReactionKindWeights.size() ? kReactionKindWeights[entry.kind] : 0;
    if (entry.condition >= 32 || (mask & (1u << entry.condition)) == 0)
        return 0;
    FieldPlayer* player = AsPlayer(&person);
    if (entry.condition == kTiredCondition)
        weight = player != nullptr && PlayerTired(*player) ? weight * 2 : 0;
    else if (entry.condition == kFourfoldCondition)
        weight *= 4;
    else if (entry.condition == kEightfoldCondition)
        weight *= 8;
    if (entry.requirement != kNoRequirement &&
        (player == nullptr || !ReactionEquipmentAllows(*player, entry.requirement)))
        return 0;
    return weight;
}

int32_t ReactionPick(const anim::BlendSourceList& list, FieldEntity& person, int32_t event,
                     anim::AnimTrackList& trackList, std::span<anim::AnimTrack> tracks, uint16_t animId,
                     ReactionState& state, uint32_t mask)
{
    std::vector<int32_t> weights(list.count);
    int32_t sum = 0;
    for (uint16_t i = 0; i < list.count; ++i) {
        weights[i] = ReactionWeight(list, i, person, mask);
        sum += weights[i];
    }
    if (sum <= 0)
        return -1;
    // The reaction starts a track on the main layer whose length, end and events the rules read: a game draw.
    int32_t draw = core::RandomInRange(core::RandomStream::Game, sum);
    uint16_t chosen = 0;
    while (chosen + 1 < list.count && draw >= weights[chosen]) {
        draw -= weights[chosen];
        ++chosen;
    }
    const auto& source = list.entries[chosen];
    const int32_t track = anim::AnimTrackStart(trackList, tracks, static_cast<uint8_t>(source.slot),
                                               static_cast<int16_t>(source.entry), 1.0f, animId, &person);
    if (track < 0 || static_cast<size_t>(track) >= tracks.size())
        return -1;
    const anim::ClipReaction& entry = VariantData(source.slot, source.entry).reactions.front();
    state.code = entry.code;
    state.held = entry.hold == kHeldReaction ? 1 : 0;
    if (state.track >= 0 && static_cast<size_t>(state.track) < tracks.size() && state.track != track &&
        tracks[static_cast<size_t>(state.track)].animId == animId)
        anim::RampLinear(tracks[static_cast<size_t>(state.track)].ramp, anim::kRampKeep, 0.0f, kReactionFadeOutTicks);
    anim::AnimTrack& started = tracks[static_cast<size_t>(track)];
    anim::RampLinear(started.ramp, 0.0f, 1.0f, kReactionFadeInTicks);
    if (event == kReactionMirrorEvent && core::RandomInRange(core::RandomStream::Game, 2) != 0)
        anim::AnimTrackSetEnabled(started, true);
    state.track = static_cast<int16_t>(track);
    return chosen;
}

bool ReactionEquipmentAllows(FieldPlayer& player, int32_t kind)
{
    const auto count = [&](size_t at) { return at < player.equipment.size() ? player.equipment[at] : uint8_t{0}; };
    switch (kind) {
    case 2:
        return count(7) >= 2;
    case 3:
        return count(8) >= 2;
    case 4:
        return count(7) >= 2 && count(8) >= 2;
    case 5:
        return count(5) != 0;
    case 6:
        return count(6) != 0;
    case 7:
        return count(5) != 0 && count(6) != 0;
    case 8:
        return count(9) >= 2;
    case 9:
        return count(10) >= 2;
    case 10:
        return count(9) >= 2 && count(10) >= 2;
    default:
        return false;
    }
}

uint8_t HuddleAnimParam(FieldEntity& person)
{
    constexpr uint16_t kHuddleStance = 82;
    constexpr size_t kParamByte = kReactionCodeByte;
    anim::AnimLayers* layers = person.Layers();
    if (layers == nullptr || anim::AnimLayersPendingAnim(*layers) != kHuddleStance)
        return 1;
    const std::byte* work = anim::AnimLayersFindAnim(*layers, kHuddleStance);
    return work != nullptr ? static_cast<uint8_t>(work[kParamByte]) : 1;
}

uint8_t AnimByteOfTackleAnim(FieldEntity& person)
{
    constexpr std::array<uint16_t, 10> kTackleAnims = {49, 50, 51, 53, 57, 58, 59, 66, 106, 108};
    constexpr size_t kParamByte = 9;
    anim::AnimLayers* layers = person.Layers();
    if (layers == nullptr)
        return 1;
    const uint16_t current = anim::AnimLayersPendingAnim(*layers);
    if (std::find(kTackleAnims.begin(), kTackleAnims.end(), current) == kTackleAnims.end())
        return 1;
    const std::byte* work = anim::AnimLayersFindAnim(*layers, current);
    return work != nullptr ? static_cast<uint8_t>(work[kParamByte]) : 1;
}

}  // namespace match
