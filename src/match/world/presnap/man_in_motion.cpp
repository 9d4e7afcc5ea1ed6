/*
 * Keeps the table of offense players who can go in motion to the formation's named spots, the man
 * chosen from it and whether his motion has started, all in one state block behind mim.
 * MotionManRegister must succeed before the block can be used. MotionCandidatesBuild fills the
 * table, and MotionDefaultPick, MotionCandidateAt and MotionGroupFree read it, so a pick made
 * before a build finds nobody. MotionManUpdate ends a finished motion, refreshes the table and
 * starts over when the formation's motion setting changes. Near the snap, CpuMotionSnapCheck holds
 * or allows the computer's snap by where the man stands, and MotionManSnapRoute then rewrites his
 * script to suit the play.
 */
#include "match/world/presnap/man_in_motion.h"

#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"

#include "pending/match.h"
#include "pending/match_rules2.h"
#include "pending/match_steps.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kMotionTag = "mmot"_cc;
// Compared with a squared distance, so a player counts as at his spot within half a unit of it.
constexpr float kAtSpotSq = 0.25f;
constexpr uint8_t kMoveToSpot = 61;
constexpr std::array<uint8_t, 3> kBusyActions = {27, 67, 1};
constexpr uint8_t kHalfback = 1;
/// The formation's spot names of the motion slots: to the right in set 0, to the left in set 1.
constexpr std::array<std::array<std::string_view, kMotionSlots>, kMotionSets> kSpotNames = {{
    {"M1ri", "M2ri", "M3ri", "M4ri", "M5ri"},
    {"M1le", "M2le", "M3le", "M4le", "M5le"},
}};
constexpr std::string_view kNormalSpot = "Norm";
constexpr uint8_t kPreferredSpot = 1;

// The computer's snap with a man in motion.
constexpr int32_t kLateSnapSeconds = 3;
constexpr uint8_t kComputerMotionStarted = 2;
constexpr float kBetweenTacklesMargin = 0.5f;
constexpr float kHoleMargin = 0.5f;
constexpr float kClearOfPasser = 2.0f;
constexpr int32_t kSnapLead = 2;
constexpr int32_t kSnapLeadDraws = 3;
constexpr int32_t kLatestSnapDraws = 2;

// The man in motion's route at the snap.
constexpr float kNearBall = 4.5f;
constexpr float kSpeedFraction = 5.6422014f;  ///< speed / 0.17723578, the top running speed
constexpr float kFastMotion = 0.46f;
// Angles here have 2^24 units to a full turn, so one degree is about 46603 units and five are
// about 233016.
constexpr core::Angle kWithinOneDegree = 46603;
constexpr core::Angle kWithinFiveDegrees = 233016;
constexpr uint8_t kOpRouteLeg = 19;
constexpr uint8_t kOpPassBlock = 31;
constexpr uint8_t kOpRunBlock = 33;
constexpr uint8_t kOpJamRelease = 41;
constexpr uint8_t kReceiverCode = 3;

/// A route shape that the motion man's opening legs may take, and what it becomes when his man is not jamming.
struct RouteShape {
    std::array<core::Angle, 3> legs;  ///< the directions of the first three legs; the first two are 1 yard long
    core::Angle movement;             ///< the motion direction that goes with it
    uint8_t newDirection;             ///< the direction byte the first two legs then take
};
// ShapeOf tries these in order and stops at the first that matches, so the order matters if a new
// shape overlaps an old one.
constexpr std::array<RouteShape, 2> kRouteShapes = {{
    {{0x49F49F, 0x600000, 0x800000}, 0, 53},
    {{0x377777, 0x200000, 0}, 0x800000, 10},
}};
// Leg lengths are stored in eighths of a yard: 8 is one yard and 12 is one and a half.
constexpr uint8_t kOneYard = 8;
constexpr float kShapeSpeedFactor = 0.9f;

// The pointer is null until MotionManRegister has run, so a new function that uses it has to test
// it first.
struct MotionModule {
    ManInMotion* block = nullptr;
};
MotionModule mim;

// Wipes the whole block, teamMotionSetting and the table included. A caller that needs the
// formation's setting must store it again afterwards, as MotionManReset does.
void InitialValues(ManInMotion& block)
{
    block = ManInMotion{};
    block.man = 0;
    block.currentSlot = 0;
    block.available = 1;
    block.started = 0;
    block.startedDirection = static_cast<int32_t>(MotionDirection::None);
    block.computerLevel = 0;
    block.computerState = 0;
    block.computerPlayer = 255;
}

// Gives null for a missing block or an index out of range, so callers can pass slot and set
// unchecked but must test the result.
const MotionSlot* SlotOf(int32_t slot, int32_t set)
{
    if (mim.block == nullptr || slot < 0 || slot >= kMotionSlots || set < 0 || set >= kMotionSets)
        return nullptr;
    return &mim.block->table[static_cast<size_t>(set)][static_cast<size_t>(slot)];
}

bool Within(core::Angle a, core::Angle b, core::Angle limit)
{
    return core::AngleDistance(a & core::kAngleMask, b & core::kAngleMask) < limit;
}

/// Stores the computer's snap a moment ahead: two seconds before the play clock ends, less a draw, and never
/// sooner than three seconds from now.
void ScheduleSnap()
{
    // With 20 on the play clock and a draw of 1, n is 17. With 5 and the same draw it would be 2,
    // so it is replaced by 3 plus a second draw. The second draw is taken only in that case, so
    // the number of draws from the game stream depends on the clock.
    int32_t n = ClockTimerCount(ClockTimer::PlayClock) - kSnapLead;
    n -= core::RandomInRange(core::RandomStream::Game, kSnapLeadDraws);
    if (n < kLateSnapSeconds)
        n = kLateSnapSeconds + core::RandomInRange(core::RandomStream::Game, kLatestSnapDraws);
    SetPrePlaySnapValue(static_cast<int16_t>(n));
}

/// The x of the offense's player with that position code; the ball spot's when he is missing.
float OffenseX(uint8_t code)
{
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(side, i); player != nullptr && player->playingPosition == code)
            return player->position.x;
    return ScrimBallSpot().x;
}

/// Whether the three opening legs match the shape and the motion goes its way.
bool MatchesShape(const FieldPlayer& man, const RouteShape& shape)
{
    // Reads commands 0 to 2 of the script, so it has to run before anything is pushed in front of
    // the man's route.
    for (size_t i = 0; i < shape.legs.size(); ++i) {
        const AssignmentCommand& leg = man.script[i];
        if ((leg.Opcode() & kAssignOpcodeMask) != kOpRouteLeg)
            return false;
        // The direction byte counts steps of 2^17 units, about 2.8 degrees, so a one-degree limit
        // leaves little choice of byte. For the leg 0x377777, byte 28 gives 0x380000, which is
        // 34953 units away and fits; byte 27 is 96119 away and does not.
        if (!Within(static_cast<core::Angle>(leg.bytes[2]) << 17, shape.legs[i], kWithinOneDegree))
            return false;
        // The shift drops the fraction of a yard, so lengths 8 to 15 pass as one yard. The third
        // leg may have any length.
        if (i < 2 && (leg.bytes[1] >> 3) != 1)
            return false;
    }
    return Within(man.movementDirection, shape.movement, kWithinFiveDegrees);
}

/// The shape of the man's route whose man is free to let him run it; none when neither fits.
const RouteShape* ShapeOf(const FieldPlayer& man)
{
    for (const RouteShape& shape : kRouteShapes) {
        if (!MatchesShape(man, shape))
            continue;
        const FieldPlayer* defender = NearestDefenderAssignedTo(man);
        // The shape is used only when a defender is found and his script holds no jam command.
        // With no defender found the route keeps its drawn legs, just as it does against a jam.
        if (defender != nullptr &&
            AssignFind(AssignKind::Player, defender->script.data(), kOpJamRelease, 0) == kAssignNotFound)
            return &shape;
        return nullptr;  // the first shape that fits decides
    }
    return nullptr;
}

// Leaves the man with a single command. The clear has to come first, because a push puts its
// command in front of what is already there and the old route would remain behind it.
void ReplaceScript(FieldPlayer& man, uint8_t opcode)
{
    AssignEntity entity = AssignEntityOf(man);
    AssignClear(AssignKind::Player, man.script.data());
    AssignPush(AssignKind::Player, man.script.data(), AssignmentCommand{{opcode, 0, 0, 0}}, entity);
}

// A man near the ball and moving across it stays in to block. Otherwise a receiver in fast enough
// motion gets two short legs along his present direction before his route, so that he carries his
// motion into it. Slower men and other positions keep their script as it is.
void PassPlayMotionRoute(FieldPlayer& man, bool nearAndAcross)
{
    if (nearAndAcross) {
        ReplaceScript(man, kOpPassBlock);
        return;
    }
    const float f = man.speed * kSpeedFraction;
    if (f < kFastMotion || man.playingPosition != kReceiverCode)
        return;
    // Must come before the pushes below, which move the legs that ShapeOf compares from slots 0 to
    // 2 to slots 2 to 4.
    const RouteShape* shape = ShapeOf(man);
    AssignEntity entity = AssignEntityOf(man);
    const auto d = static_cast<uint8_t>((man.movementDirection & core::kAngleMask) >> 17);
    // At half the top speed, f is 0.5 and the two speed bytes become 127 and 85; the eased leg
    // runs at two thirds of the full one.
    const auto fullSpeed = static_cast<uint8_t>(static_cast<int32_t>(f * 255));
    const auto easedSpeed = static_cast<uint8_t>(static_cast<int32_t>(f * 170));
    // The last push comes first in the script, so the man runs the one-yard leg at full speed and
    // then this longer, eased one.
    AssignPush(AssignKind::Player, man.script.data(), AssignmentCommand{{kOpRouteLeg, 12, d, easedSpeed}}, entity);
    AssignPush(AssignKind::Player, man.script.data(), AssignmentCommand{{kOpRouteLeg, 8, d, fullSpeed}}, entity);
    if (shape == nullptr)
        return;
    // Slots 2 to 4 now hold the route's original first three legs. The first two get the shape's
    // new direction at exactly one yard; the third keeps its direction and length. All three lose
    // a tenth of their speed, so a speed byte of 200 becomes 180.
    for (size_t slot = 2; slot <= 4; ++slot) {
        AssignmentCommand& command = man.script[slot];
        if (slot < 4) {
            command.bytes[1] = kOneYard;
            command.bytes[2] = shape->newDirection;
        }
        command.bytes[3] = static_cast<uint8_t>(static_cast<int32_t>(command.bytes[3] * kShapeSpeedFactor));
    }
}

/// The index of the player's spot of that name in the formation, -1 when he has none. His base spot (index 0)
/// counts too: once he has gone in motion, the spot he went to is his base.
int32_t SpotIndexByName(const FormationRecord& formation, uint8_t player, std::string_view name)
{
    // Names compare without regard to case, and strnlen below bounds the read for a name that
    // fills its array without a terminator.
    const auto sameName = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (size_t v = 0; v < formation.variantCount && v < formation.variants.size(); ++v) {
        const FormationVariant& variant = formation.variants[v];
        if (!sameName(std::string_view(variant.name.data(), strnlen(variant.name.data(), variant.name.size())), name))
            continue;
        // The first variant with the name decides. If the player has no grid entry with its id the
        // result is -1, even if a later variant has the same name; if he has several, the lowest
        // index wins.
        for (size_t k = 0; k < kAlignmentVariants; ++k) {
            if (formation.grid[k][player].variantId == variant.id)
                return static_cast<int32_t>(k);
        }
        return -1;
    }
    return -1;
}

/// The block's checksum field by field: the flags at its end leave padding behind them.
uint32_t MotionSum(const ManInMotion& b)
{
    // A field added to ManInMotion has to be added here too, or a difference in it will not show
    // in the checksum.
    FieldChecksum c;
    for (const auto& set : b.table) {
        for (const MotionSlot& slot : set) {
            for (const MotionCandidate& m : slot.candidates)
                c.Add(m.person)
                    .Add(m.motionSpot)
                    .Add(m.normalSpot)
                    .Add(m.motionSpotIndex)
                    .Add(m.normalSpotIndex)
                    .Add(m.spare);
            c.Add(slot.count);
        }
    }
    c.Add(b.man).Add(b.currentSlot).Add(b.currentSet).Add(b.teamMotionSetting).Add(b.startedDirection);
    return c.Add(b.available).Add(b.started).Add(b.computerState).Add(b.computerLevel).Add(b.computerPlayer).Value();
}

}  // namespace

bool PlayListAnyReceiverByte()
{
    const PlayRecord* play = TeamPlayList(ScrimOffenseSide());
    if (play == nullptr)
        return false;
    for (size_t n = 0; n < kReceiverSlots; ++n)
        if (play->ReceiverSpot(n) != 0)
            return true;
    return false;
}

// True lets the snap go ahead and false holds it. The check only holds a side without a controller
// whose man has started his motion; play types 21 and 16 are never held, nor is a snap with fewer
// than three seconds on the play clock.
bool CpuMotionSnapCheck()
{
    const int32_t offense = ScrimOffenseSide();
    if (mim.block == nullptr || PctlSideController(offense) != kNoSideController || PlayTypeOffenseIs21() ||
        PlayTypeOffenseIs16() || mim.block->started == 0 || ClockTimerCount(ClockTimer::PlayClock) < kLateSnapSeconds)
        return true;
    // Tested after the play clock above, so this state cannot hold the ball into the last seconds.
    if (mim.block->computerState == kComputerMotionStarted)
        return false;
    const FieldPlayer* man = AsPlayer(EntityFromHandle(mim.block->man));
    const float m = man != nullptr ? man->position.x : ScrimBallSpot().x;
    const float x0 = OffenseX(static_cast<uint8_t>(PositionCode::QB));
    const float x5 = OffenseX(static_cast<uint8_t>(PositionCode::LT));
    const float x9 = OffenseX(static_cast<uint8_t>(PositionCode::RT));
    const float s = ScrimBallSpot().x;
    // The left tackle has the lower x. With tackles at -3 and 3, the man counts as inside from
    // -3.5 to 3.5. A missing tackle is replaced by the ball's x, which narrows the range on his
    // side.
    const bool insideTackles = x5 - kBetweenTacklesMargin <= m && m <= x9 + kBetweenTacklesMargin;
    if (PlanCachePass() || PlayTypeOffenseIs14()) {
        // On a pass the ball is held while the man is between the tackles, and each such check
        // stores a newly drawn snap value. Once he is outside them, a play that is not also a run
        // falls through to the true below.
        if (insideTackles) {
            ScheduleSnap();
            return false;
        }
    }
    if (!PlanCacheRunClass())
        return true;
    const float h = PlayInfoRunHoleX();
    // Comes before the test for the tackles, so a man who has reached a hole between them can
    // still trigger the snap. With the hole at 4 and the passer at 0, a man at 3.6 passes: he is
    // within 0.5 of the hole and more than 2 from the passer.
    if (h - kHoleMargin <= m && m <= h + kHoleMargin && std::abs(m - x0) > kClearOfPasser)
        return true;
    if (insideTackles) {
        ScheduleSnap();
        return false;
    }
    // Outside the tackles the man must be on the hole's side: higher x than the ball for an even
    // hole, lower for an odd one. With the ball at 0 and an even hole, a man at -5 holds the snap
    // and a man at 5 lets it go.
    const bool evenHole = (PlayInfoRunHole() & 1) == 0;
    if (evenHole ? m < s : m > s)
        return false;
    return true;
}

void MotionManSnapRoute(FieldPlayer* man)
{
    if (man == nullptr)
        return;
    const bool nearBall = std::abs(man->position.x - ScrimBallSpot().x) < kNearBall;
    // Any sideways speed counts, in either direction and however small.
    const bool across = man->motion.velocity.x != 0;
    if (PlanCachePass()) {
        PassPlayMotionRoute(*man, nearBall && across);
        return;
    }
    if (!PlanCacheRunClass() || !nearBall || !across)
        return;
    // Looks at what the play assigns him, not at his current script. Only a man whose assignment
    // has a route leg is turned into a run blocker; one with another job keeps his script.
    const auto assignment = PlayerAssignmentForPlay(*man);
    const bool runsRoute = std::ranges::any_of(assignment, [](const AssignmentCommand& command) {
        return (command.Opcode() & kAssignOpcodeMask) == kOpRouteLeg;
    });
    if (runsRoute)
        ReplaceScript(*man, kOpRunBlock);
}

ManInMotion* MotionManBlock()
{
    return mim.block;
}

// Writes the spot as an offset from the ball, the form that PlayerAtSpot expects. On false, out is
// left unwritten; that includes a candidate without a normal spot, whose index is -1.
bool MotionCandidateSpot(const MotionCandidate& candidate, bool motionSpot, float out[2])
{
    const int32_t side = ScrimOffenseSide();
    const FormationRecord* formation = TeamPlaybook(side);
    const FieldEntity* person = EntityFromHandle(candidate.person);
    const int32_t spot = motionSpot ? candidate.motionSpot : candidate.normalSpot;
    if (formation == nullptr || person == nullptr || spot < 0 || static_cast<size_t>(spot) >= formation->grid.size() ||
        person->index >= kPlayersPerSide)
        return false;
    const AlignmentEntry& entry = formation->grid[static_cast<size_t>(spot)][person->index];
    const bool flipped = SidePlayFlipped(side);
    out[0] = flipped ? entry.mirroredX : entry.x;
    out[1] = flipped ? entry.mirroredY : entry.y;
    return true;
}

bool MotionManRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, mim.block, kMotionTag);
    if (block == nullptr)
        return false;
    // The block is compared through MotionSum's chosen fields instead of its raw bytes, since
    // padding may differ between equal blocks.
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<ManInMotion, MotionSum>});
    core::CommitStateBlock(*block);
    InitialValues(*mim.block);
    return true;
}

void MotionManReset()
{
    if (mim.block == nullptr)
        return;
    InitialValues(*mim.block);
    // InitialValues has just wiped the setting. Without this copy, MotionManUpdate could see a
    // difference on each call and keep resetting the man and the table.
    if (const FormationRecord* formation = TeamPlaybook(ScrimOffenseSide()))
        mim.block->teamMotionSetting = formation->motion;
}

void MotionManUpdate()
{
    if (mim.block == nullptr)
        return;
    MotionClearStarted();
    MotionRebuildForMan();
    const FormationRecord* formation = TeamPlaybook(ScrimOffenseSide());
    // A reset also drops the table rebuilt just above and sets the man to 0. MotionRebuildForMan
    // does nothing without a man, so the next pick needs a call to MotionCandidatesBuild first.
    if (formation != nullptr && formation->motion != mim.block->teamMotionSetting)
        MotionManReset();
}

uint32_t MotionManHandle()
{
    return mim.block == nullptr ? 0 : mim.block->man;
}

void MotionCandidatesBuild()
{
    if (mim.block == nullptr)
        return;
    // Cleared before the formation is looked up, so a side without one ends with an empty table
    // and not with the candidates of an earlier formation.
    mim.block->table = {};
    const int32_t side = ScrimOffenseSide();
    const FormationRecord* formation = TeamPlaybook(side);
    if (formation == nullptr)
        return;
    for (int32_t set = 0; set < kMotionSets; ++set) {
        for (int32_t slot = 0; slot < kMotionSlots; ++slot) {
            MotionSlot& candidates = mim.block->table[static_cast<size_t>(set)][static_cast<size_t>(slot)];
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
                const int32_t spot =
                    SpotIndexByName(*formation, i, kSpotNames[static_cast<size_t>(set)][static_cast<size_t>(slot)]);
                // Players are taken in index order, and once a slot is full later ones are left
                // out, preferred or not.
                if (player == nullptr || spot < 0 || static_cast<size_t>(spot) >= formation->grid.size() ||
                    candidates.count >= kMotionCandidates)
                    continue;
                const int32_t normal = SpotIndexByName(*formation, i, kNormalSpot);
                MotionCandidate& entry = candidates.candidates[static_cast<size_t>(candidates.count)];
                // A player without a normal spot keeps -1 in normalSpot, while the byte index
                // beside it becomes 0 because it cannot hold a negative value.
                entry = {player->Handle(),
                         spot,
                         normal,
                         static_cast<uint8_t>(spot),
                         static_cast<uint8_t>(std::max(normal, 0)),
                         {}};
                const bool preferred =
                    (EntryFlagByte(formation->grid[static_cast<size_t>(spot)][i]) & kPreferredSpot) != 0;
                // Puts a preferred player at the front, the only place MotionCandidateAt looks. If
                // A and B are stored and C is preferred, the order becomes C, B, A; of several
                // preferred players the last one stored ends up in front. Since entry refers to
                // the slot's own array, the count may only rise after the swap.
                if (preferred && candidates.count > 0)
                    std::swap(candidates.candidates[0], entry);
                ++candidates.count;
            }
        }
    }
}

// Searches from the last slot down. The first candidate found is kept provisionally, but a
// halfback found later replaces him and ends the search. With a receiver at slot 4 and a halfback
// at slot 1, the halfback is picked with slot 1. If nobody qualifies, the man, slot and set stay
// as they were.
void MotionDefaultPick()
{
    if (mim.block == nullptr)
        return;
    const int32_t side = ScrimOffenseSide();
    bool picked = false;
    for (int32_t slot = kMotionSlots - 1; slot >= 0; --slot) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
            if (player == nullptr)
                continue;
            for (int32_t set = 0; set < kMotionSets; ++set) {
                if (!MotionCandidateAt(player->Handle(), slot, set))
                    continue;
                if (!picked || player->playingPosition == kHalfback) {
                    mim.block->man = player->Handle();
                    mim.block->currentSlot = slot;
                    mim.block->currentSet = set;
                    picked = true;
                }
                if (player->playingPosition == kHalfback)
                    return;
            }
        }
    }
    mim.block->available = picked ? 1 : 0;
}

// Only the front candidate of a slot qualifies, so a player further back is refused although he is
// in the table. Visibility is tested only when the handle leads to an entity.
bool MotionCandidateAt(uint32_t person, int32_t slot, int32_t set)
{
    const MotionSlot* candidates = SlotOf(slot, set);
    if (person == 0 || candidates == nullptr || candidates->count == 0 || candidates->candidates[0].person != person)
        return false;
    const FieldEntity* entity = EntityFromHandle(person);
    return entity == nullptr || pending::EntityFigureVisible(*entity);
}

bool PlayerAtSpot(const float offsets[2], const FieldPlayer& player)
{
    const FieldPoint spot = ScrimBallSpot();
    const float dx = player.position.x - (spot.x + offsets[0]);
    const float dy = player.position.y - (spot.y + offsets[1]);
    // The limit is strict: 0.3 off on both axes gives 0.18 and counts as there, while exactly 0.5
    // off on one axis gives 0.25 and does not.
    return dx * dx + dy * dy < kAtSpotSq;
}

void MotionRebuildForMan()
{
    if (mim.block == nullptr || mim.block->man == 0)
        return;
    const int32_t offense = ScrimOffenseSide();
    // An online offense whose controller has no pad mapping yet keeps the table it has.
    if (PctlSideController(offense) != kNoSideController &&
        !(franchise::IsOnlineMatchMode() && pending::OffensePadUnmapped()))
        MotionCandidatesBuild();
}

void MotionClearStarted()
{
    if (mim.block == nullptr || mim.block->started == 0)
        return;
    const int32_t side = ScrimOffenseSide();
    // The motion lasts as long as anyone on the offense, not just the chosen man, still has a
    // move-to-spot command in his script.
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            if (AssignFind(AssignKind::Player, player->script.data(), kMoveToSpot, 0) != kAssignNotFound)
                return;
    mim.block->started = 0;
}

// Checks the player and then each candidate of the current slot, so one busy candidate blocks the
// whole group. Without a block only the player himself is checked, and handles that lead to no
// player are skipped.
bool MotionGroupFree(const FieldPlayer& player)
{
    const auto busy = [](const FieldPlayer& p) {
        for (const uint8_t action : kBusyActions)
            if (PlayerPendingActionIs(p, action))
                return true;
        return false;
    };
    if (busy(player))
        return false;
    const MotionSlot* candidates =
        mim.block != nullptr ? SlotOf(mim.block->currentSlot, mim.block->currentSet) : nullptr;
    for (int32_t i = 0; candidates != nullptr && i < candidates->count; ++i)
        if (const FieldPlayer* other =
                AsPlayer(EntityFromHandle(candidates->candidates[static_cast<size_t>(i)].person)))
            if (busy(*other))
                return false;
    return true;
}

}  // namespace match
