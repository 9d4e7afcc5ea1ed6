// What the parts of the pass play share: the commands and the passer's conditions that it reads, its limits and
// styles, and the small reads of the passer, his receivers and the spot that the drop-back, the pocket, the read
// of the receivers and the scramble all make. Only the pass play's own sources include this.
#pragma once

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/presnap/moves.h"
#include "match/assign/rush/pass_rush.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/playbook_records.h"
#include "match/steps/check_handlers.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_play.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace match::pass_play_support {

inline constexpr float kDegree = 46603.38f;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kDegree);
}

/// The commands the pass play reads of the players around the passer.
enum Opcode : uint8_t {
    kOpRunWithBall = 1,
    kOpRush = 2,
    kOpBearingLeg = 3,
    kOpHurry = 5,
    kOpStand = 6,
    kOpKnockDown = 10,
    kOpGetUp = 11,
    kOpDive = 12,
    kOpTackled = 16,
    kOpRouteLeg = 19,
    kOpRouteCut = 20,
    kOpScrambleDrill = 21,
    kOpBlitzLeg = 30,
    kOpPassBlock = 31,
    kOpRunBlock = 32,
    kOpBlock = 33,
    kOpDeepZone = 40,
    kOpWaitForBall = 51,
    kOpShed = 60,
    kOpSpy = 84,
    kOpRouteOption = 90,
};

/// The passer's condition codes that the pass play reads.
enum Condition : int32_t {
    kFocusDeep = 0,
    kFocusShort = 1,
    kFocusSideline = 2,
    kFocusMiddle = 3,
    kHighThreshold = 6,
    kScrambleByPatience = 7,
    kPumpFake = 8,
    kNoLatePump = 9,
    kRateCovered = 10,
    kRateTight = 11,
    kHurryDecisions = 12,
    kDecideAtOnce = 13,
    kBulletStyle = 14,
    kLobStyle = 15,
    kBestReceiver = 18,
    kEvenWeights = 19,
    kFocusLineToGain = 20,
    kFocusAnyDepth = 21,
};

inline constexpr size_t kPassReceiverSlots = 5;
inline constexpr uint8_t kNotTarget = 0;
inline constexpr uint8_t kExcluded = 1;
inline constexpr uint8_t kNoShellHole = 255;
inline constexpr int8_t kReadNow = -1;  // 255 as the step state's signed byte
inline constexpr float kBehindTheSpot = 1.5f;
inline constexpr float kDeepInOwnEnd = -50.0f;
inline constexpr uint8_t kPumpStyle = 12;
inline constexpr uint8_t kBulletPassStyle = 6;
inline constexpr uint8_t kLobPassStyle = 18;
inline constexpr uint8_t kScramblerStyle = 1;
inline constexpr float kGoalLine = 50.0f;

inline bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

inline bool InDrill(int32_t drill)
{
    return pending::PracticeDrillActive() && pending::ActivePracticeDrillId() == drill;
}

inline float SpeedFraction(const FieldEntity& entity)
{
    return entity.speed * kSpeedToFraction;
}

inline core::Vec2T Spot()
{
    const FieldPoint spot = ScrimBallSpot();
    return {spot.x, spot.y};
}

inline uint8_t OffenseSide(const FieldPlayer& passer)
{
    return passer.team;
}

inline uint8_t DefenseSide(const FieldPlayer& passer)
{
    return static_cast<uint8_t>(passer.team ^ 1);
}

/// The player in receiver slot n of the passer's play, or null.
inline FieldPlayer* ReceiverOfSlot(const FieldPlayer& passer, size_t slot)
{
    uint8_t route = 0;
    const uint8_t index = PlayReceiverSlot(passer.team, slot, route);
    return index < kPlayersPerSide ? PlayerRecordAt(OffenseSide(passer), index) : nullptr;
}

inline uint8_t ReceiverIndexOfSlot(const FieldPlayer& passer, size_t slot)
{
    uint8_t route = 0;
    return PlayReceiverSlot(passer.team, slot, route);
}

inline bool Eligible(const FieldPlayer* receiver)
{
    return receiver != nullptr && PlayerMayReceive(receiver);
}

inline uint8_t SecondOpcode(const FieldPlayer& player)
{
    return player.script[1].Opcode();
}

inline AssignEntity EntityOf(FieldPlayer& player)
{
    return AssignEntity{player.script.data(), player.team, player.index, &player};
}

inline core::Angle Toward(const FieldEntity& from, const FieldEntity& to)
{
    return core::AngleAtan2(to.position.y - from.position.y, to.position.x - from.position.x) & core::kAngleMask;
}

inline float Distance(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

/// The read position's receiver slot, or the check-down; anything else reads as the check-down.
inline int32_t SlotAtReadPosition(int32_t position)
{
    const int32_t slot = PrePlayReceiverAt(position);
    return slot >= 0 && slot < static_cast<int32_t>(kPassReceiverSlots) ? slot : kCheckDownSlot;
}

}  // namespace match::pass_play_support
