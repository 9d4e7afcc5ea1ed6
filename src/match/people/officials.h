// The match's officials, chain gang and ball boys: five referees, six chain-gang members and two ball boys, each a
// FieldEntity with the animation sets and command script of its kind, kept in the state blocks 'refs', 'cgng' and
// 'bboy'. This file owns the blocks and their frame stages, and the officials' behaviour that the match flow calls:
// who fetches, spots and carries the ball after a play, who marks the line, the signals, the thrown penalty flag and
// the sideline people's steps out of a player's way. None of them exists in a practice drill.
#pragma once

#include "core/math/vector.h"
#include "match/assign/crew/referee_commands.h"
#include "match/people/entity.h"
#include "match/people/entity_ik.h"
#include "match/world/contact/collision.h"

#include <array>
#include <cstdint>
#include <optional>

namespace match {

struct FieldPlayer;
struct PlayResult;

inline constexpr size_t kOfficialTracks = 10;
inline constexpr size_t kRefereeSecondTracks = 4;
inline constexpr uint8_t kNoReferee = 255;

inline constexpr uint8_t kGestureSignal = 36;
inline constexpr uint8_t kGestureClock = 37;

/// One byte per referee; 0 excludes him, a larger weight favours him.
using RefereeWeights = std::array<uint8_t, kRefereeCount>;
inline constexpr RefereeWeights kFetchWeights = {0, 100, 255, 255, 50};
inline constexpr RefereeWeights kSpotWeights = {0, 255, 50, 50, 0};
inline constexpr RefereeWeights kCarryWeights = {0, 0, 100, 100, 255};
inline constexpr RefereeWeights kAnyWeights = {255, 255, 255, 255, 255};

enum class PenaltyFlagState : int32_t { None = 0, InHand = 1, InFlight = 2 };
struct PenaltyFlag {
    PenaltyFlagState state = PenaltyFlagState::None;
    core::Vec3T position{};
    core::Vec3T velocity{};
    std::array<int32_t, 3> angles{};
    uint8_t landed = 0;  ///< the landing was told once
};

struct RefereeRecord : FieldEntity {
    anim::AnimTrackList trackList{};
    std::array<anim::AnimTrack, kOfficialTracks> tracks{};
    anim::AnimLayers layers{};
    std::array<AssignmentCommand, kOtherScriptSlots> script{};
    std::array<std::byte, 40> scriptTail{};  ///< with the script, the 72 check-summed bytes
    PenaltyFlag flag{};
    uint16_t collisionObject = 0xFFFF;
    anim::AnimTrackList secondTrackList{};
    std::array<anim::AnimTrack, kRefereeSecondTracks> secondTracks{};
    anim::AnimLayers secondLayers{};
};
struct ChainGangRecord : FieldEntity {
    anim::AnimTrackList trackList{};
    std::array<anim::AnimTrack, kOfficialTracks> tracks{};
    anim::AnimLayers layers{};
    std::array<AssignmentCommand, kOtherScriptSlots> script{};
    uint32_t scriptTail = 0;  ///< with the script, the 36 check-summed bytes
    uint16_t prop = 0xFFFF;   ///< the member's prop, or none
};
struct BallBoyRecord : FieldEntity {
    anim::AnimTrackList trackList{};
    std::array<anim::AnimTrack, kOfficialTracks> tracks{};
    anim::AnimLayers layers{};
    std::array<AssignmentCommand, kOtherScriptSlots> script{};
};

/// The referees' bodies: one collision object a referee, eleven capsules each.
using RefereesCollisionWorld = CldWorldStorage<kRefereeCount, kRefereeCount * kBodyCapsules>;

struct RefereesBlock {
    std::array<RefereeRecord, kRefereeCount> records{};
    RefereesCollisionWorld collision{};
    uint16_t collisionGroup = 0xFFFF;  ///< the collision world's name among the named worlds
    uint16_t count = 0;
    uint16_t rotatingIndex = 0;  ///< advanced once a frame, read by the referees' command handlers
};
struct ChainGangBlock {
    std::array<ChainGangRecord, kChainGangCount> records{};
    uint16_t count = 0;
};
struct BallBoysBlock {
    std::array<BallBoyRecord, kBallBoyCount> records{};
    uint16_t count = 0;
};

/// The blocks, registered with their callbacks; false when the state block group has no room.
[[nodiscard]] bool RegisterReferees(uint16_t count);
[[nodiscard]] bool RegisterChainGang();
[[nodiscard]] bool RegisterBallBoys();
/// Forget the blocks as their modules stop.
void ForgetReferees();
void ForgetChainGang();
void ForgetBallBoys();

/// Record i (below the count); the blocks must exist. RefereeCount is 0 without the referees' block.
[[nodiscard]] RefereeRecord& RefereeAt(size_t i);
[[nodiscard]] uint16_t RefereeCount();
[[nodiscard]] ChainGangRecord& ChainGangAt(size_t i);
[[nodiscard]] uint16_t ChainGangCount();
[[nodiscard]] BallBoyRecord& BallBoyAt(size_t i);
[[nodiscard]] uint16_t BallBoyCount();
[[nodiscard]] bool RefereesExist();
[[nodiscard]] bool ChainGangExists();
[[nodiscard]] bool BallBoysExist();
[[nodiscard]] uint16_t RefereeCollisionGroup();
[[nodiscard]] RefereesBlock* Referees();
/// The three blocks' checksums combined; 0 without them.
[[nodiscard]] uint32_t OfficialsChecksum();

/// The officials' frame stages; none runs during a practice drill.
/// The sideline avoidance lists of this frame: emptied, and every chain-gang member, ball boy and staff character
/// entered on the list of his half of the field, sorted along the field; the walkers along the sidelines look them up
/// for someone in their way. The lists are rebuilt from the people's positions each frame, before anybody walks.
void SidelineAvoidListsRefresh();
void OfficialsThinkStage();
void OfficialsMotionStage();
void OfficialsIkStage();
void OfficialsLocomotionStage();
void OfficialsAnimationStage(float frameStep);
void OfficialsFigureStage();
void OfficialsPlacementStage();
void OfficialsCollisionStage();

/// Every referee's script cleared and given command 4 + his index.
void RefereesToBasePositions();
/// Every referee's base-position command queued by its priority, behind the ball work he has still to do.
void RefereesQueueBasePositions();
/// Every referee and his figure moved to (v, v) and hidden; shown again.
void RefereesHide(float v);
void RefereesShow();
/// After the field has been mirrored.
void RefereesMirror();
void ChainGangMirror();
void BallBoysMirror();
/// All five stages once for every member.
void ChainGangWake();
/// An offense in its hurry-up does not wait for the officials: the current ball lies on the spot at once, out of any
/// hand, and the referees drop their ball work for their base positions.
void RefereesFinishSpotting();
void BallBoysWake();

/// The referee with the smallest distance to the point divided by his weight (0 excludes; the lower index wins a
/// tie); none when all are excluded.
[[nodiscard]] std::optional<uint8_t> NearestEntity(const core::Vec2T& point, const RefereeWeights& weights);
/// Whether the point is under 20 yards away and within 50 degrees of his heading.
[[nodiscard]] bool RefereeCanSee(const RefereeRecord& referee, const core::Vec2T& point);
/// The nearest referee who can see the point and whose queue takes the opcode within the budget; none when no
/// referee is left.
[[nodiscard]] std::optional<uint8_t> PickReferee(const core::Vec2T& point, RefereeWeights weights, uint8_t opcode,
                                                 int32_t budget);

/// The officials' work after a play: rulings, who fetches, carries and spots the ball, the line marks, the clock
/// signal. Null when there is no play result.
void RefereesAfterPlay(const PlayResult* result);
void RefereesOnResult(const PlayResult& result);
void RefereesOnWhistle();
void RefereesOnDeadBall();
/// A kick at the goal: the event's code and its crossing point, which is taken negated.
void RefereesOnKickAtGoal(int32_t code, const core::Vec2T& point);
void RefereesOnSpot(const core::Vec2T& point);
void RefereeAnnouncePenalty();
/// Whether the lead official still has the signal of a foul's announcement before him.
[[nodiscard]] bool RefereeSignalling();
void RefereeStartAnnouncement();
/// A referee of the mask (bit i + 25 for referee i) turns to face the player or a point ahead of himself.
void RefereeFaceEvent(const FieldPlayer& player, uint32_t maskAndFlags);

void RefereeFlagSet(RefereeRecord& referee, PenaltyFlagState state);
[[nodiscard]] PenaltyFlagState RefereeFlagState(const RefereeRecord& referee);
void RefereeFlagThrow(RefereeRecord& referee, const core::Vec3T& velocity);
/// One frame of a referee's penalty flag: in hand it follows his held-item pose, in flight it falls and lands.
void RefereeFlagStep(RefereeRecord& referee, float frameStep);
void RefereeFlagsReset();
/// The current ball to the fetching referee, every free ball to a ball boy who holds none.
void GiveStartBalls();

/// Walk steps toward a point, facing the facing at the end; true on arrival.
bool ChainGangSteer(ChainGangRecord& member, const core::Vec2T& point, core::Angle facing);
bool BallBoySteer(BallBoyRecord& member, const core::Vec2T& point, core::Angle facing);
/// Whether the member is more than 0.3 yards from the point along the field.
[[nodiscard]] bool ChainGangAtLine(const ChainGangRecord& member, const core::Vec2T& point);
/// The sideline people's answers to a person bearing down on them (the sideline bump of the snap's code finds him).
void ChainGangDodge(const FieldEntity& player, uint8_t member);
void ChainGangStepAside(const FieldEntity& player, uint8_t member);
void BallBoyDodge(const FieldEntity& player, uint8_t member);
/// The ball boy nearest to the point who holds no ball; none when both hold one.
[[nodiscard]] std::optional<uint8_t> NearestFreeBallBoy(const core::Vec2T& point);

}  // namespace match
