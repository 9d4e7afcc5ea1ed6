// The turn-and-step animations with which a player lines up on or turns to his spot: the choice of a step of the
// turn-step and line-up lists that fits the distance and the turn, and the step animations' handler, which turns the
// player by the rest of the wanted turn and carries him onto the spot over the step's length.
#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/script.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/match_services.h"
#include "match/world/people/anim_services.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

constexpr uint16_t kLineUpListU = 140;
constexpr uint16_t kLineUpListV = 141;
constexpr uint16_t kTurnList = 144;
/// The quick settle step plays its clip at twice its own pace.
constexpr uint16_t kSettleStep = 145;
constexpr float kSettleStepRate = 2.0f;
constexpr uint8_t kStanceCommand = 9;
constexpr uint8_t kFormationStanceCommand = 86;
constexpr uint8_t kDefensiveSetCommand = 42;
constexpr uint8_t kListByteV = 86;
constexpr uint8_t kListByteU = 85;
constexpr uint8_t kNoListByte = 38;
constexpr uint8_t kFlaggedEntry = 1;
constexpr float kShorterBy = 0.5f;
constexpr float kLengthSlack = 0.075f;
constexpr core::Angle kTurnSlack = 2330168;
constexpr core::Angle kDirectionSlack = 699050;
constexpr core::Angle kFacingSlack = 932067;
constexpr float kTopSpeedFactor = 5.6422014f;
constexpr uint16_t kEndEvent = anim::kWordEventFirst | 0x004;

constexpr uint16_t kSettleList = 143;
/// The turn of a step is spread over its first ticks, a tenth of it each.
constexpr float kTurnTicks = 10;
constexpr float kTurnShare = 0.1f;
/// A place step's clip plays at the share of its length that the way to the spot is, held within these bounds: a
/// player already on his spot would otherwise play it at a rate near zero and never end it.
constexpr float kSlowestPlaceRate = 0.9f;
constexpr float kFastestPlaceRate = 1.2f;
constexpr core::Angle kSettleFacingSlack = 1631118;
constexpr core::Angle kSettleStraight = 621378;
constexpr core::Angle kWideTurn = 5592405;
constexpr core::Angle kTurnFit = 1398101;
constexpr core::Angle kWideTurnFit = 2796203;
constexpr float kSettleLengthSlack = 2.0f;
constexpr float kSettleReach = 0.25f;
constexpr float kQuarterbackDrop = 3.0f;
constexpr float kSettleRateLive = 1.0f;
constexpr float kSettleRateOther = 0.65f;

/// The chosen step is kept with the players, from the choice to the start of its animation, so that a snapshot taken
/// between the two holds it. Without the players' block (a person outside a match) it is kept here.
ChosenStep outsideStep;

ChosenStep& Kept()
{
    PlayersShared* shared = PlayersSharedState();
    return shared != nullptr ? shared->step : outsideStep;
}

void KeepStep(const ChosenStep& step)
{
    Kept() = step;
}

const ChosenStep& KeptStep()
{
    return Kept();
}

uint8_t AsByte(bool mirrored)
{
    return mirrored ? 1 : 0;
}

static_assert(sizeof(StepRecord) <= anim::kLayerPayloadBytes, "a step's record lives in its layer's payload");

anim::BlendSourceList& ListOf(uint16_t type)
{
    return anim::AnimResolveList(kPlayerAnimSet, type);
}

float StepLength(const anim::ClipData& data)
{
    return std::hypot(data.stepX, data.stepY);
}

int32_t SignedTurn(int32_t angle)
{
    angle &= core::kAngleMask;
    return angle >= core::kHalfTurn ? angle - core::kFullTurn : angle;
}

/// One tick's share of a record's turn, and the rest of its set-up that every step shares. The clip's own turn is
/// rule data that chooses the step and is never taken out of its root, so the code turns him the whole way.
void SetUpTurn(StepRecord& record, const FieldPlayer& player, const anim::ClipData& entry, const StepGoal& goal)
{
    const int32_t track = record.track;
    record = {};
    record.track = track;
    record.mirrored = goal.mirrored ? 1 : 0;
    record.flagged = entry.flags == kFlaggedEntry ? 1 : 0;
    record.turnPerTick = static_cast<float>(SignedTurn(goal.angle - player.heading)) * kTurnShare;
    record.turnTicks = kTurnTicks;
}

/// Carries the player onto the spot over the clip played at that rate; a flagged entry only turns.
void SetUpStep(StepRecord& record, const FieldPlayer& player, anim::AnimTrack* track, const StepGoal& goal,
               const std::array<float, 2>& spot, float rate)
{
    if (!(rate > 0))
        rate = 1.0f;
    if (track != nullptr)
        track->cursor.period /= rate;
    record.stepTicks = goal.ticks / rate;
    if (record.stepTicks > 0 && record.flagged == 0) {
        record.dx = (spot[0] - player.position.x) / record.stepTicks;
        record.dy = (spot[1] - player.position.y) / record.stepTicks;
    }
}

/// Whether the player's role settles onto a spot straight ahead of or behind him in the pre-play: a quarterback only
/// onto one well behind him, the backs of roles 1 and 2 only from a 'U' stance and role 4 only from a 'V' stance;
/// the line and the rest of roles 5-12, 16-18 and 24 never.
bool SettleSuitsRole(const FieldPlayer& player, uint8_t operand, float dx, float dy)
{
    const uint8_t role = player.playingPosition;
    switch (role) {
    case 0: {
        const float ahead = dx * core::AngleCos(player.heading) + dy * core::AngleSin(player.heading);
        return -ahead >= kQuarterbackDrop;
    }
    case 1:
    case 2:
        return operand == kListByteU;
    case 4:
        return operand == kListByteV;
    default:
        return !(role >= 5 && role <= 12) && !(role >= 16 && role <= 18) && role != 24;
    }
}

bool HasStanceCommand(const FieldPlayer& player, uint8_t& listByte)
{
    const AssignmentCommand* script = player.Script();
    if (script == nullptr)
        return false;
    if (script[0].Opcode() == kDefensiveSetCommand) {
        listByte = kListByteU;
        return true;
    }
    for (size_t i = 0; i < kPlayerScriptSlots; ++i) {
        const uint8_t op = script[i].Opcode();
        if (op == kStanceCommand || op == kFormationStanceCommand) {
            listByte = script[i].bytes[1];
            return true;
        }
    }
    return false;
}

/// The first operand byte of the script's first command with this opcode.
bool CommandOperand(const FieldPlayer& player, uint8_t opcode, uint8_t& operand)
{
    const AssignmentCommand* script = player.Script();
    if (script == nullptr)
        return false;
    for (size_t i = 0; i < kPlayerScriptSlots; ++i) {
        if (script[i].Opcode() == opcode) {
            operand = script[i].bytes[1];
            return true;
        }
    }
    return false;
}

}  // namespace

void StepSetupTurn(StepRecord& record, const FieldPlayer& player, anim::AnimTrack*, const anim::ClipData& entry,
                   const StepGoal& goal)
{
    SetUpTurn(record, player, entry, goal);
}

void StepSetupPlace(StepRecord& record, const FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                    const StepGoal& goal)
{
    SetUpTurn(record, player, entry, goal);
    const float length = StepLength(entry);
    const float distance = std::hypot(goal.spot[0] - player.position.x, goal.spot[1] - player.position.y);
    const float rate = length > 0 ? std::clamp(distance / length, kSlowestPlaceRate, kFastestPlaceRate) : 1.0f;
    SetUpStep(record, player, track, goal, goal.spot, rate);
}

void StepSetupSettle(StepRecord& record, const FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                     const StepGoal& goal)
{
    SetUpTurn(record, player, entry, goal);
    SetUpStep(record, player, track, goal, goal.spot, goal.rate);
}

void StepSetupLean(StepRecord& record, FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                   const StepGoal& goal)
{
    StepSetupPlace(record, player, track, entry, goal);
    // He settles into his stance leaning over his hands: a pose of his forward lean channel, which the blend takes
    // him into; his feet come to rest on the spot itself. The lean is taken from upright, so that the stance of one
    // play never adds to the last one's.
    (void)LeanTargetsReset(player);  // the forward lean is set below whatever the reset answers
    player.lean.channels[kForwardLean].target = LineUpLean(player, goal.leanOperand);
    player.lean.blendDone = 0;
}

void TurnStepListsInit()
{
    KeepStep({});
    // The lists are resolved again at each choice from the loaded banks (the bank table keeps their look-up).
    (void)ListOf(kTurnList);
}

bool ChooseTurnStep(const FieldPlayer& player, int32_t& index, const float spot[2], int32_t angle, bool excludeFlagged)
{
    constexpr uint8_t kKickerRole = 19;
    constexpr uint8_t kHolderRole = 23;
    if (ScrimDown() == 0 && (player.playingPosition == kKickerRole || player.playingPosition == kHolderRole))
        return false;
    const float distance = std::hypot(spot[0] - player.position.x, spot[1] - player.position.y);
    const int32_t needed = SignedTurn(angle - player.heading);
    const anim::BlendSourceList& list = ListOf(kTurnList);
    for (uint16_t i = 0; i < list.count; ++i) {
        const anim::ClipData& data = VariantData(list.entries[i].slot, list.entries[i].entry);
        if (StepLength(data) >= distance - kShorterBy)
            continue;
        if (core::AngleDistance(static_cast<core::Angle>(data.ownTurn & core::kAngleMask),
                                static_cast<core::Angle>(needed & core::kAngleMask)) >= kTurnSlack)
            continue;
        if (excludeFlagged && data.flags == kFlaggedEntry)
            continue;
        const bool entryLeft = (data.ownTurn & core::kAngleMask) <= core::kHalfTurn;
        const bool neededLeft = (needed & core::kAngleMask) <= core::kHalfTurn;
        KeepStep({.list = kTurnList,
                  .index = i,
                  .mirrored = AsByte(entryLeft != neededLeft),
                  .spot = {spot[0], spot[1]},
                  .angle = angle});
        index = i;
        return true;
    }
    return false;
}

bool ChooseLineUpStep(const FieldPlayer& player, int32_t& index, const float spot[2], int32_t angle)
{
    uint8_t listByte = 0;
    if (ScrimDown() == 0 || !HasStanceCommand(player, listByte))
        return false;
    uint16_t type = 0;
    if (listByte == kListByteV)
        type = kLineUpListV;
    else if (listByte == kListByteU)
        type = kLineUpListU;
    else if (player.playingPosition == 0 && listByte != kNoListByte)
        type = kLineUpListU;
    else
        return false;
    const float dx = spot[0] - player.position.x;
    const float dy = spot[1] - player.position.y;
    const float distance = std::hypot(dx, dy);
    const auto toward = static_cast<core::Angle>(core::AngleAtan2(dy, dx) & core::kAngleMask);
    const auto target = static_cast<core::Angle>(angle & core::kAngleMask);
    if (core::AngleDistance(toward, target) >= kDirectionSlack ||
        core::AngleDistance(target, player.heading) >= kFacingSlack)
        return false;
    const anim::BlendSourceList& list = ListOf(type);
    for (uint16_t i = 0; i < list.count; ++i) {
        const anim::ClipData& data = VariantData(list.entries[i].slot, list.entries[i].entry);
        bool mirrored = false;
        if (!StepTypeApplies(player, data, mirrored) || std::fabs(StepLength(data) - distance) >= kLengthSlack)
            continue;
        const uint8_t leanOperand = type == kLineUpListV ? kListByteV : kListByteU;
        KeepStep({.list = type,
                  .index = i,
                  .mirrored = AsByte(mirrored),
                  .leanOperand = leanOperand,
                  .spot = {spot[0], spot[1]},
                  .angle = angle});
        index = i;
        return true;
    }
    return false;
}

bool LineUpSettleAnim(FieldPlayer& player, int32_t& entry, const float spot[2], int32_t mode, int32_t facing)
{
    // The stance's operand, else the formation spot's.
    uint8_t operand = 0;
    if (!CommandOperand(player, kStanceCommand, operand) && !CommandOperand(player, kFormationStanceCommand, operand))
        return false;
    const float dx = spot[0] - player.position.x;
    const float dy = spot[1] - player.position.y;
    const float distance = std::hypot(dx, dy);
    const auto toward = static_cast<core::Angle>(core::AngleAtan2(dy, dx) & core::kAngleMask);
    const core::Angle offFacing = core::AngleDistance(toward, player.heading);
    if (mode != 2 && offFacing >= kSettleFacingSlack)
        return false;
    const bool alongFacing = offFacing < kSettleStraight || offFacing > core::kHalfTurn - kSettleStraight;
    if (CurrentPlayPhase() == PlayPhase::PrePlay && alongFacing && !SettleSuitsRole(player, operand, dx, dy))
        return false;
    const int32_t needed = SignedTurn(facing - player.heading);
    const core::Angle fit = static_cast<core::Angle>(std::abs(needed)) < kWideTurn ? kTurnFit : kWideTurnFit;
    const anim::BlendSourceList& list = ListOf(kSettleList);
    for (uint16_t i = 0; i < list.count; ++i) {
        const anim::ClipData& data = VariantData(list.entries[i].slot, list.entries[i].entry);
        if (mode != 2 && std::fabs(StepLength(data) - distance) >= kSettleLengthSlack)
            continue;
        if (std::abs(SignedTurn(data.ownTurn) - needed) >= fit)
            continue;
        bool mirrored = false;
        if (!StepEntryApplies(toward, player, data, true, mirrored))
            continue;
        if (mode == 1) {
            const PlayPhase phase = CurrentPlayPhase();
            const bool live = phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall;
            KeepStep({.list = kSettleList,
                      .index = 0,
                      .mirrored = AsByte(mirrored),
                      .leanOperand = operand,
                      .spot = {spot[0], spot[1]},
                      .angle = facing,
                      .rate = live ? kSettleRateLive : kSettleRateOther});
            entry = 0;
            return true;
        }
        if (mode == 2) {
            KeepStep({.list = kSettleList,
                      .index = i,
                      .mirrored = AsByte(mirrored),
                      .leanOperand = operand,
                      .spot = {player.position.x, player.position.y},
                      .angle = player.heading});
            entry = i;
            return true;
        }
        StepFit stepFit;
        if (!StepTargetFits(facing, data, player, {spot[0], spot[1]}, kSettleReach, mirrored, stepFit))
            continue;
        KeepStep({.list = kSettleList,
                  .index = i,
                  .mirrored = AsByte(mirrored),
                  .leanOperand = operand,
                  .spot = {spot[0], spot[1]},
                  .angle = facing,
                  .rate = stepFit.ratio});
        entry = i;
        return true;
    }
    return false;
}

void StartStepAnim(FieldPlayer& player, int32_t index, const std::array<int32_t, 4>& startValues)
{
    const ChosenStep& chosen = KeptStep();
    if (chosen.index != index || chosen.list == 0)
        return;
    Kept().startValues = startValues;
    RequestSteerMode(player, 0);
    const anim::BlendSourceList& list = ListOf(chosen.list);
    if (index >= 0 && index < list.count)
        player.stepClip = {list.entries[index].slot, list.entries[index].entry};
    player.flags &= ~kPlayerAnimDone;
    player.stepStarted = 1;
    // Queuing a clip cannot fail: the layers answer 0 always, and a missing clip is refused when the banks load.
    // Its answer is always 0: starting a clip cannot fail.
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), chosen.list, 1.0f, &player);
}

void StepAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    auto* person = static_cast<FieldEntity*>(owner);
    FieldPlayer* player = AsPlayer(person);
    if (player == nullptr || sources.count == 0)
        return;
    auto* work = reinterpret_cast<StepRecord*>(anim::AnimLayersFindAnim(player->layers, animId));
    if (work == nullptr)
        return;
    if (code == anim::HandlerCode::Queued) {
        anim::AnimLayersSetFlags(player->layers, animId, anim::kLayerTickHandler);
        const ChosenStep& selection = KeptStep();
        const bool chosen = selection.list == animId && selection.index >= 0 && selection.index < sources.count;
        const auto variant = static_cast<uint16_t>(chosen ? selection.index : 0);
        const auto& entry = sources.entries[variant];
        *work = {};
        work->track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(entry.slot),
                                           static_cast<int16_t>(entry.entry), 1.0f, animId, owner);
        anim::AnimTrack* track =
            work->track >= 0 && static_cast<size_t>(work->track) < tracks.size() ? &tracks[work->track] : nullptr;
        if (track != nullptr && animId == kSettleStep)
            track->cursor.period /= kSettleStepRate;
        if (track != nullptr && chosen && selection.mirrored != 0)
            anim::AnimTrackSetEnabled(*track, true);
        const anim::ClipData& data = VariantData(entry.slot, entry.entry);
        const anim::AnimBank* bank = anim::AnimBankAt(entry.slot);
        const anim::AnimScript* script = bank != nullptr ? anim::AnimBankScript(*bank, entry.entry) : nullptr;
        // A step whose clip has no end event moves nothing, rather than dividing by its length; one that was not
        // chosen goes nowhere and keeps the facing.
        StepGoal goal{{player->position.x, player->position.y}, player->heading, false, 1.0f, 0.0f, 0};
        if (chosen)
            goal = {selection.spot, selection.angle,      selection.mirrored != 0, selection.rate,
                    0.0f,           selection.leanOperand};
        goal.ticks = script != nullptr ? anim::AnimEventTime(script, kEndEvent) : 0.0f;
        switch (animId) {
        case kTurnList:
            StepSetupTurn(*work, *player, track, data, goal);
            break;
        case kLineUpListU:
        case kLineUpListV:
            StepSetupLean(*work, *player, track, data, goal);
            break;
        case kSettleList:
            StepSetupSettle(*work, *player, track, data, goal);
            break;
        default:
            break;
        }
        return;
    }
    if (code == anim::HandlerCode::Released) {
        player->flags &= ~kPlayerAnimDone;
        RequestSteerMode(*player, 1);
        player->request.speed = player->speed * kTopSpeedFactor;
        player->request.direction = player->movementDirection;
        player->request.facing = player->movementDirection;
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(player->layers) != animId)
        return;
    const float step = MatchTimeStep();
    if (work->turnTicks > 0) {
        const auto turn = static_cast<int32_t>(std::lround(work->turnPerTick * step));
        player->heading = (player->heading + turn) & core::kAngleMask;
        // The track turns with him, so that the clip's own motion keeps to the new facing.
        if (work->track >= 0 && static_cast<size_t>(work->track) < tracks.size())
            tracks[static_cast<size_t>(work->track)].heading =
                (tracks[static_cast<size_t>(work->track)].heading + turn) & core::kAngleMask;
        work->turnTicks -= step;
    }
    if (work->stepTicks > 0) {
        player->position.x += work->dx * step;
        player->position.y += work->dy * step;
        work->stepTicks -= step;
    }
}

}  // namespace match
