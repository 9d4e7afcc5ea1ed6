// Small services of the match: the players' moods after a play, the queues of scene candidates, the taunt pairs,
// the stadium statics, the geometric tests of collision primitives, the step and line-up support of the animation
// services, the dive variants and the players' formation spots.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"

#include <cstdint>
#include <span>

namespace anim {
struct ClipData;
}

namespace match {

struct FieldEntity;
struct FieldPlayer;
struct PlayResult;
struct CldContact;

/// After every play outside an online match: each of the 22 players and each staff character takes the mood of the
/// feel table's first row that his situation matches (feel.h); without a match he keeps his mood.
void FeelUpdate(const PlayResult& result);
[[nodiscard]] int32_t FeelOf(const FieldEntity& person);
void FeelClear(FieldEntity& person);
/// 2 at least 8 yards, 1 at least 2, 3 at most -2, else 0.
[[nodiscard]] int32_t YardsBand(float yards);

/// 0-80: players, then staff characters from 22, referees from 54; -1 for other kinds.
[[nodiscard]] int32_t SceneIndexOf(const FieldEntity& person);
int32_t SceneQueueAdd(const FieldEntity& person);
int32_t SceneQueueAddB(const FieldEntity& person);
void SceneQueueFillAll();
/// Empties both scene queues and the taunt partners: a new play's scenes start from nobody.
void SceneQueuesClear();
/// Registers the 'msrv' block of the last dive variant, the scene queues and the taunt partners, which a match
/// changes as it runs; without it (the front end and the office) they are kept outside any block. False when the
/// group has no room.
[[nodiscard]] bool MatchServicesRegister();
/// Forgets the last dive variant, the scene queues and the taunt partners: a match starts with none of them.
void MatchServicesReset();
[[nodiscard]] FieldEntity* SceneCandidateNext(int32_t& flag);
[[nodiscard]] bool TauntPairTest(const FieldEntity& a, const FieldEntity& b);
[[nodiscard]] bool TauntPairFind(const FieldEntity& person);

/// A capsule: end A, radius, end B.
struct Capsule {
    core::Vec3T a;
    float radius = 0;
    core::Vec3T b;
};
/// The squared distance of the closest points of two segments, and their midpoint.
float SegmentsClosest(core::Vec3T a1, core::Vec3T b1, core::Vec3T a2, core::Vec3T b2, core::Vec3T& midpoint);
[[nodiscard]] bool CylindersOverlap(float aBottom, float aTop, core::Vec2T aCentre, float aRadius, float bBottom,
                                    float bTop, core::Vec2T bCentre, float bRadius);
[[nodiscard]] bool SpheresOverlap(core::Vec3T a, float ra, core::Vec3T b, float rb);
[[nodiscard]] bool CapsuleNearPlane(core::Vec3T planePoint, core::Vec3T planeNormal, const Capsule& capsule);
/// A capsule given by its unit axis and its centre.
struct CapsuleAxis {
    core::Vec3T axis;
    core::Vec3T centre;
};
/// The axis from p toward q and the midpoint of the two; a zero axis when they coincide.
void CapsuleFromPoints(CapsuleAxis& capsule, core::Vec3T p, core::Vec3T q);

/// The contact list of the collision primitives: ContactListBegin opens it on an array whose size is its capacity,
/// CapsulesContact appends to it (a full list drops further contacts), ContactListEnd closes it. Only one list is
/// open at a time; opening another starts it empty.
void ContactListBegin(std::span<CldContact> array);
/// The contacts found since the list was opened; empty when none is open.
[[nodiscard]] std::span<const CldContact> ContactList();
/// Closes the list and answers how many contacts it held.
size_t ContactListEnd();
/// When the two capsules overlap, appends the midpoint of their closest points with the pair code (the first
/// primitive's number in the low byte, the second's in the high byte) to the open list; answers whether they do.
/// Two bare segments (both radii 0) never touch.
bool CapsulesContact(const Capsule& c1, const Capsule& c2, uint16_t pairCode);

/// 1, 2 or 3: a random start, then in turn.
[[nodiscard]] int32_t DiveVariantNext();
/// The player's alignment spot of the current play's formation, from the ball spot.
void PlayerFormationSpot(const FieldPlayer& player, float out[2]);
/// How a player sets on his formation spot: the facing, the stance clip and the entry's flags (bit 1: he may side
/// step onto it).
struct FormationSetUp {
    core::Angle facing = core::kQuarterTurn;
    uint8_t stance = 0;
    uint8_t flags = 0;
};
/// From his entry of the current play's formation, mirrored with the play; the defaults without one.
[[nodiscard]] FormationSetUp PlayerFormationSetUp(const FieldPlayer& player);
[[nodiscard]] int32_t PlayerCurrentAnimId(const FieldEntity& person);
/// How far a player leans into his stance as he settles, by his role and the stance operand ('V' low, 'U' high).
[[nodiscard]] float LineUpLean(const FieldPlayer& player, int32_t operand);

/// A player about to settle into one of the standing or running animations (73, 74, 207, 220) keeps his lean and
/// gets that animation's number less 73; any other player's two lean targets go to 0 at weight 1, the blend to be
/// done again, and the answer is kLeanReset.
inline constexpr int32_t kLeanReset = -1;
int32_t LeanTargetsReset(FieldPlayer& player);
/// Once a frame: until the blend is done each channel moves toward its target at its rate row's rise or fall rate,
/// never past it, and the blend is done once both have arrived; then both channels go on the player's pose.
void LeanBlend(FieldPlayer& player);

// ---- the feet and alignment of the line-up and step animations
//
// A step entry's rule data: attribute byte 0 is its type (which roles it serves), byte 1 the foot it starts from in
// the settle list and byte 2 the foot in the other lists; 255 in any of them serves every role or either foot.

inline constexpr uint8_t kLeftFoot = 1;
inline constexpr uint8_t kRightFoot = 2;
inline constexpr uint8_t kNoLeadFoot = 255;

/// The foot the player would step off: from his stance clip early in its stance, else the lower ankle's other
/// foot (1 when the left ankle is the higher, 2 otherwise); kNoLeadFoot for a stance that has none.
[[nodiscard]] uint8_t LeadFootOf(const FieldPlayer& player);
/// Whether a step entry fits a step toward `direction` off the player's lead foot: the side of the wanted step and
/// the entry's turn, and its foot, read from the first foot field while the settle list is searched. Sets
/// `mirrored` when it fits only played mirrored.
[[nodiscard]] bool StepEntryApplies(int32_t direction, const FieldPlayer& player, const anim::ClipData& entry,
                                    bool settleList, bool& mirrored);
/// Whether a line-up entry's type serves the player's role and its foot is his lead foot; the types of the inside
/// linemen and the ends play mirrored right of the ball (`mirrored` set).
[[nodiscard]] bool StepTypeApplies(const FieldPlayer& player, const anim::ClipData& entry, bool& mirrored);
/// A point's offset from an origin, scaled, reflected across the facing when mirrored, and turned by the angle.
[[nodiscard]] core::Vec2T StepOffset(core::Vec2T offset, bool mirror, core::Vec2T origin, int32_t angle, float scale);
/// The turn and speed ratio a fitting step is made with.
struct StepFit {
    int32_t turn = 0;
    float ratio = 1.0f;
};
/// Whether the entry's end point, turned to the player's frame and with its speed ratio to the target (kept within
/// 0.9 to 1.2), lands within `reach` of the target; when it does, the turn to the wanted facing `angle` and the
/// ratio go to `fit`.
[[nodiscard]] bool StepTargetFits(int32_t angle, const anim::ClipData& entry, const FieldPlayer& player,
                                  core::Vec2T target, float reach, bool mirrored, StepFit& fit);
/// The settle step that takes the player onto his spot and facing as he lines up (mode 1 the list's first entry
/// at once, mode 2 the fitting entry without moving him, other modes only an entry whose end fits the spot); false
/// when no step suits his stance, role or the way to the spot. The chosen entry is the next StartStepAnim's.
[[nodiscard]] bool LineUpSettleAnim(FieldPlayer& player, int32_t& entry, const float spot[2], int32_t mode,
                                    int32_t facing);

}  // namespace match
