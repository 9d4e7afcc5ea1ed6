/*
 * Runs a defender's wait on his alignment before the snap. DefensiveSetInit draws his timers,
 * picks his man and decides whether he creeps; DefensiveSetAlign and ManTargetMotionCheck then ask
 * for a new walk to his place when the receivers change, and DefensiveSetSpot answers where that
 * place is. A creeping defender gets his points from DefensiveShiftPoint and is moved through them
 * by DefensiveShiftStep. Looks, call-outs and user steering work beside this. The steps share the
 * player's work.align record, above all manTarget, storedSpot, realignWanted and creepRunning.
 */
#include "match/assign/presnap/defensive_set.h"

#include "anim/figure_skeleton.h"
#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_records.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace match {
namespace {

constexpr uint8_t kOpDefensiveSet = 42;
/// The player's flag that he is to walk back to his alignment.
constexpr uint32_t kRealignFlag = 0x10;
/// Frames over which a finished head look and a finished point blend out.
constexpr uint32_t kLookCompletion = 10;
constexpr uint32_t kPointCompletion = 20;

// The first script command tells whether the defender is on the set. DefensiveSetMark and
// DefensiveSetWatching test it before they touch work.align.
bool OnDefensiveSet(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpDefensiveSet;
}

}  // namespace

// Blends out a running head look and a running point, then hands back the value unchanged so that
// a caller can return it directly. Clearing both marks makes a second call ask for nothing.
int32_t FlushLookRequests(int32_t value, FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    if (set.lookActive != 0)
        EntityIkRequestFlip(player, IkRequestSlot::Head, kLookCompletion);
    // The arm is found from lookSide, so that field must keep the value it had when
    // DefensiveLookAround began the point.
    if (set.pointActive != 0)
        EntityIkRequestFlip(player, set.lookSide != 0 ? IkRequestSlot::RightArm : IkRequestSlot::LeftArm,
                            kPointCompletion);
    set.lookActive = 0;
    set.pointActive = 0;
    return value;
}

// Answers 1 when the defender may leave the set and 0 while he is busy. An entity that is no
// player is let go at once.
uint8_t DefensiveSetInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    AlignWork& set = player->work.align;
    // Zero speed along his own heading brings him to a stop. This is requested even when the busy
    // test below then refuses the interrupt.
    if (set.furtherFlags[0] != 0 || set.furtherFlags[1] != 0 || set.calledOut != 0)
        RequestSteer(*player, 1, player->heading, player->heading, 0.0f);
    if (set.busy != 0)
        return 0;
    return static_cast<uint8_t>(FlushLookRequests(1, *player));
}

void DefensiveSetMark(FieldPlayer& player)
{
    if (OnDefensiveSet(player))
        player.work.align.mark = 1;
}

// A defender who is not on the set reads as not watching.
uint8_t DefensiveSetWatching(FieldPlayer& player)
{
    return OnDefensiveSet(player) ? player.work.align.watch : 0;
}

namespace {

constexpr int32_t kRealignSpread = 45;
constexpr float kCreepDelay = 150.0f;
constexpr float kCreepSpread = 240.0f;
constexpr uint8_t kCreepCommand = 48;
constexpr uint8_t kManCoverageCommand = 22;
constexpr uint8_t kFirstManChoiceBit = 0x8;
constexpr int32_t kOutsideLinebackerCreep = 15;
constexpr int32_t kMiddleLinebackerCreep = 10;

constexpr float kSetSpotLimitX = 25.6667f;
constexpr float kSetSpotLimitY = 59.0f;
constexpr float kLeadTicks = 30.0f;
constexpr float kSafetyManDepth = 3.5f;

// Declared early because DefensiveSetSpot needs it ahead of its definition.
bool HoldsMan(const FieldPlayer& defender);

/// Yards a tick across the field.
float AcrossVelocity(const FieldEntity& person)
{
    // The cosine keeps just the sideways part: a speed of 0.1 at 60 degrees gives 0.05, and a run
    // straight up the field gives nearly 0.
    return person.speed * core::AngleCos(person.movementDirection & core::kAngleMask);
}

}  // namespace

namespace {

/// At the set's start the defender's own assignment names his man: a man command its first choice, a zone entry of
/// the play its second (the audibles' choice is made when the formations change).
void InitManTargets(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(player);
    if (own.empty())
        return;
    const bool repick = IsSchemeRoute(player);
    const AssignmentCommand& first = own[0];
    // A first choice needs a man command plus either the bit or a scheme route. A third byte of
    // 0x0A carries the bit and passes; 0x02 passes only on a scheme route. A target already held
    // is kept.
    if ((first.Opcode() & kAssignOpcodeMask) == kManCoverageCommand &&
        ((first.bytes[2] & kFirstManChoiceBit) != 0 || repick) && set.manTarget == kNoEntity) {
        if (const FieldPlayer* target = FirstManTarget(player)) {
            SetPrimaryManTarget(player, target);
            set.manTarget = target->Handle();
        }
    }
    // Reached with a target from the step above, this does nothing, so the second choice cannot
    // replace the first.
    if (set.manTarget == kNoEntity && IsAssignmentCoverage(own.data(), player.playingPosition, true)) {
        if (const FieldPlayer* target = SecondManTarget(player)) {
            SetSecondaryManTarget(player, target);
            set.manTarget = target->Handle();
        }
    }
}

}  // namespace

// Starts the set afresh: ends old looks, draws the timers, picks the man and settles whether the
// defender will creep. The draws come from the Game stream, so adding, dropping or reordering one
// changes the later draws of that stream.
void DefensiveSetInit(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    (void)FlushLookRequests(0, player);  // it only hands back the value it is given
    // Read before InitManTargets can fill it, so it tells of a target held from earlier, not of
    // one picked in this call.
    const bool manTarget = set.manTarget != kNoEntity;
    // A defender who already has a man and a pending realign goes at once; the others get a random
    // wait, which keeps them from all moving together. The old realignWanted must be read here
    // because the next line overwrites it.
    set.realignCountdown = static_cast<int8_t>(
        manTarget && set.realignWanted != 0 ? 0 : core::RandomInRange(core::RandomStream::Game, kRealignSpread));
    set.realignWanted = 1;
    set.userSteerMark = 0;
    set.creepRunning = 0;
    // A unit draw of 0.5 gives 150 + 240 * 0.5 = 270.
    set.creepCountdown = static_cast<int16_t>(kCreepDelay + kCreepSpread * core::RandomUnit(core::RandomStream::Game));
    set.creepSpotChosen = 0;
    InitManTargets(player);
    // Some linebackers, and a defender whose assignment asks for it, creep up to the line before the snap.
    // A man defender's assignment takes no shift; a creep command draws its chance before the shift is tested.
    const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(player);
    // An empty assignment reads as opcode 0 and falls to the linebacker chances below.
    const uint8_t first = own.empty() ? 0 : static_cast<uint8_t>(own[0].Opcode() & kAssignOpcodeMask);
    bool shift = false;
    if (first == kManCoverageCommand) {
        shift = false;
    } else if (first == kCreepCommand) {
        const int32_t draw = core::RandomInRange(core::RandomStream::Game, 100);
        shift = draw <= own[0].bytes[1] && CanShift(player);
    } else {
        int32_t chance = 0;
        if (player.playingPosition == 13 || player.playingPosition == 15)
            chance = kOutsideLinebackerCreep;
        else if (player.playingPosition == 14)
            chance = kMiddleLinebackerCreep;
        // The order matters for the random stream: a defender without a chance, or one who cannot
        // shift, uses up no draw here.
        shift = chance > 0 && CanShift(player) && core::RandomInRange(core::RandomStream::Game, 100) < chance;
    }
    if (shift) {
        set.creepRunning = 1;
        set.creepState = 0;
    }
}

// Picks the place in order of rank: the moving man he covers, then the spot stored by
// DefensiveSetAlign, then his formation spot held inside the field limits. The facing is found
// separately at the end.
void DefensiveSetSpot(FieldPlayer& player, Vec2& spot, int32_t& facing)
{
    float formation[2] = {};
    PlayerFormationSpot(player, formation);
    spot = {std::clamp(formation[0], -kSetSpotLimitX, kSetSpotLimitX),
            std::clamp(formation[1], -kSetSpotLimitY, kSetSpotLimitY)};
    const bool manCoverage = HoldsMan(player) && PassInfoManFlag();
    if (const FieldEntity* target = EntityFromHandle(player.work.align.manTarget)) {
        // A man defender lines up on where his receiver is going across the field.
        spot.x = target->position.x + kLeadTicks * AcrossVelocity(*target);
        if ((player.playingPosition == 17 || player.playingPosition == 18) && manCoverage)
            spot.y = ScrimBallSpot().y + kSafetyManDepth;
    } else if (player.work.align.storedSpotFlag != 0 && (OffenseAnyPlayerSet() || manCoverage)) {
        spot = {player.work.align.storedSpot[0], player.work.align.storedSpot[1]};
        // Defenders doubling one receiver by audible stand side by side on him.
        FieldPlayer* receiver = nullptr;
        if (HotRouteManTarget(player, receiver) && receiver != nullptr && HotRouteManCount(receiver->index) > 1) {
            constexpr std::array<float, 6> kDoubleOffsets = {0, 0, 0.5f, -0.5f, 1.0f, -1.0f};
            const int32_t rank = HotRouteManRank(receiver->index, player);
            // The rank is checked at both ends because it indexes a table of six; a rank outside
            // it leaves the stored spot unmoved.
            if (rank >= 0 && static_cast<size_t>(rank) < kDoubleOffsets.size())
                spot.x += kDoubleOffsets[static_cast<size_t>(rank)];
        }
    }
    // Three quarter turns face toward smaller y, from the defense to the line. It stays the answer
    // when there is no formation record or the index lies beyond its positions.
    facing = core::kQuarterTurn * 3;
    const FormationRecord* formationRecord = TeamPlaybook(player.team);
    if (formationRecord != nullptr && player.index < kFormationPositions) {
        const AlignmentEntry& entry = formationRecord->grid[0][player.index];
        facing = SidePlayFlipped(player.team) ? entry.mirroredFacing : entry.facing;
    }
}

// Asks for a new walk to the alignment when the covered receiver has moved away from in front of
// the defender. Without a target there is nothing to follow.
void ManTargetMotionCheck(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    const FieldPlayer* target = AsPlayer(EntityFromHandle(set.manTarget));
    if (target == nullptr)
        return;
    constexpr uint8_t kMotionCommand = 7;
    constexpr float kMovingAcross = 0.0260163f;
    float x = target->position.x;
    // For a man running the motion command his formation x is compared instead of his passing
    // position, so the run itself does not trigger a realign.
    if (target->script[0].Opcode() == kMotionCommand) {
        float formation[2] = {};
        PlayerFormationSpot(*target, formation);
        // Sideways movement beyond the threshold asks for the realign at once, whatever the
        // distance and even when userSteerMark is set.
        x = formation[0];
    } else if (std::fabs(AcrossVelocity(*target)) > kMovingAcross) {
        set.realignWanted = 1;
        player.flags |= kRealignFlag;
        return;
    }
    // Half a yard of slack stops small offsets from restarting the walk: 0.4 yards apart is left
    // alone, 0.6 is not. A defender with userSteerMark set is not called back here.
    if (std::fabs(x - player.position.x) > 0.5f && set.userSteerMark == 0) {
        set.realignWanted = 1;
        player.flags |= kRealignFlag;
    }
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
            // A zero first byte ends the stored script; entries after it are not read.
            if (command[0] == 0)
                break;
            man = man || (command[0] & kOpcodeMask) == kManCommandOpcode;
        }
        // True just when the audible took a zone defender and gave him no man command. A player
        // without an assignment of his own cannot qualify.
        zoneByAudible = !man && !own.empty() && IsAssignmentCoverage(own.data(), defender.playingPosition, true);
        return AssignmentCommand{(*audible)[0]};
    }
    return own.empty() ? AssignmentCommand{} : own[0];
}

}  // namespace

// Works like InitManTargets but starts from the audible's script when there is one. Both picks
// demand an empty manTarget, so a caller that wants a new choice must clear it first, as
// AssignManCoverageTargets does.
void PickSetManTargets(FieldPlayer& defender)
{
    AlignWork& set = defender.work.align;
    bool zoneByAudible = false;
    const AssignmentCommand first = FirstCommandForSet(defender, zoneByAudible);
    const bool repick = IsSchemeRoute(defender);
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

// Picks the men of the whole defense again in three steps: clear every target, sort the receivers
// by x, then choose in index order. Without matchups it returns before clearing, and the old
// targets stand.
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
        // The align record is cleared just for defenders on the set; the others lose their primary
        // and secondary targets but keep their work data.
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

namespace {

constexpr uint8_t kRightTackle = 9;
constexpr uint8_t kLeftTackle = 5;
constexpr float kDefaultTackleX = 6.0f;
constexpr uint8_t kWideOut = 3;
constexpr uint8_t kCorner = 16;
constexpr uint8_t kNoHelp = 255;

// One reading of both sides that ManAlignPoint tests against: the tackles' x, the safeties on each
// side of the ball, and whether each had a stored spot. Index 0 of safetyAligned is the right side
// and 1 the left.
struct AlignContext {
    float rightTackleX;
    float leftTackleX;
    const FieldPlayer* rightSafety;
    const FieldPlayer* leftSafety;
    bool safetyAligned[2];
    /// A defender who re-picks his man by the receivers' routes while the scheme is of the first kind.
    const FieldPlayer* repicker;
};

Vec2 FormationPoint(const FieldPlayer& player)
{
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    return {spot[0], spot[1]};
}

const FieldPlayer* OffenceReceiverNumbered(int32_t number)
{
    return ReceiverNumbered(number);
}

/// Where a receiver lines up: his own place while he is the man in motion, else his formation spot.
Vec2 ReceiverPoint(const FieldPlayer& receiver)
{
    // A man in motion has left his formation spot, so his live position is the one to line up on.
    if (receiver.Handle() == MotionManHandle())
        return {receiver.position.x, receiver.position.y};
    return FormationPoint(receiver);
}

// Gathers the context from live positions, with defenders counted only while they are on the set.
AlignContext ReadAlignContext()
{
    const float sx = ScrimBallSpot().x;
    // The tackles default to six yards either side of the ball, so the box still has edges when
    // the offense fields no such positions.
    AlignContext c{sx + kDefaultTackleX, sx - kDefaultTackleX, nullptr, nullptr, {false, false}, nullptr};
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index);
        if (player == nullptr)
            continue;
        if (player->playingPosition == kRightTackle)
            c.rightTackleX = player->position.x;
        else if (player->playingPosition == kLeftTackle)
            c.leftTackleX = player->position.x;
    }
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* d = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
        if (d == nullptr || !OnDefensiveSet(*d))
            continue;
        if (c.repicker == nullptr && DefensivePackage() == 1 && IsSchemeRoute(*d))
            c.repicker = d;
        if (d->playingPosition != 17 && d->playingPosition != 18)
            continue;
        // A safety exactly over the ball counts as left. If two stand on one side, the later index
        // replaces the earlier.
        const bool right = d->position.x > sx;
        (right ? c.rightSafety : c.leftSafety) = d;
        // This is the flag as it stood before the current align pass, since DefensiveSetAlign
        // reads the context before it clears the player's own flag.
        c.safetyAligned[right ? 0 : 1] = d->work.align.storedSpotFlag != 0;
    }
    return c;
}

// With the ball at x 0 and the default edges, a point at 7 or -7 is outside and one at 5 is not; a
// point exactly on an edge is inside.
bool OutsideTackles(const AlignContext& c, Vec2 point)
{
    return point.x > c.rightTackleX || point.x < c.leftTackleX;
}

// Looks through the whole assignment up to its first empty command, so a man command in a later
// place counts too.
bool HoldsMan(const FieldPlayer& defender)
{
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(defender)) {
        if (command.Empty())
            break;
        if ((command.Opcode() & kOpcodeMask) == kManCommandOpcode)
            return true;
    }
    return false;
}

/// The press or shade point for the defender's man, or none.
std::optional<Vec2> ManAlignPoint(FieldPlayer& player, const AlignContext& c, bool audibleZone)
{
    // The formation point f supplies the depth that linebackers and corners keep while they take
    // over a receiver's x.
    const Vec2 f = FormationPoint(player);
    const FieldPoint spot = ScrimBallSpot();
    const FieldPlayer* man = nullptr;
    // The man's number is looked up only while the tables hold; otherwise man stays null and the
    // branches treat the defender as having nobody.
    if (ManTablesValid())
        man = OffenceReceiverNumbered(ManNumberOf(player));
    // Without a man this is the origin, which is no real place, so man must be tested before o is
    // used.
    const Vec2 o = man != nullptr ? ReceiverPoint(*man) : Vec2{};
    const bool manFlag = PassInfoManFlag();
    const bool onRight = player.position.x > spot.x;
    switch (player.playingPosition) {
    case 13:
    case 14:
    case 15:
        // A linebacker moves across to his man but keeps his own depth. Positions 1 and 2 draw him
        // out only from beyond the tackles; a wide out or the man flag does so anywhere.
        if (man != nullptr && (manFlag || man->playingPosition == kWideOut ||
                               ((man->playingPosition == 1 || man->playingPosition == 2) && OutsideTackles(c, o))))
            return Vec2{o.x, f.y};
        if (!audibleZone && man != nullptr && (man->playingPosition == kWideOut || manFlag)) {
            const FieldPlayer* r = OffenceReceiverNumbered(onRight ? 2 : 4);
            if (r != nullptr) {
                const Vec2 ro = FormationPoint(*r);
                const bool wide = onRight ? ro.x > f.x + 3.0f : ro.x < f.x - 3.0f;
                // The re-picking defender, when there is one, must stand on his outside.
                const FieldPlayer* b = c.repicker != &player ? c.repicker : nullptr;
                const bool bOutside =
                    b == nullptr || (onRight ? b->position.x >= player.position.x : b->position.x < player.position.x);
                if (wide && !c.safetyAligned[onRight ? 0 : 1] && bOutside && player.work.align.creepRunning == 0)
                    return Vec2{ro.x, std::max(spot.y + 2.5f, f.y)};
            }
        }
        return std::nullopt;
    case kCorner: {
        const bool repick = IsSchemeRoute(player);
        if (IsHelpDefender(player))
            return std::nullopt;
        if (man != nullptr) {
            // A corner follows his man inward past two yards: on the right at x 12 he moves for a
            // man at 9, but stays for one at 11. A repicking corner follows in either case.
            const bool inside = onRight ? o.x < player.position.x - 2.0f : o.x > player.position.x + 2.0f;
            if (repick || inside)
                return Vec2{o.x, f.y};
            return std::nullopt;
        }
        // Without a man the corner measures himself against a numbered receiver of his side, 1 on
        // the right or 5 on the left, and 2 or 4 when he repicks.
        const FieldPlayer* r = OffenceReceiverNumbered(repick ? (onRight ? 2 : 4) : (onRight ? 1 : 5));
        if (r == nullptr)
            return std::nullopt;
        const Vec2 ro = FormationPoint(*r);
        const bool inBox = onRight ? ro.x < spot.x + kDefaultTackleX : ro.x > spot.x - kDefaultTackleX;
        const bool outsideHim = onRight ? player.position.x > ro.x : player.position.x < ro.x;
        // He closes up when that receiver stands within six yards of the ball, or when he is
        // himself farther out than the receiver; the second reason does not apply to a repicker.
        if (inBox || (!repick && outsideHim))
            return Vec2{ro.x, f.y};
        return std::nullopt;
    }
    case 17:
    case 18:
        // The man flag alone is enough. Without it the safety must line up less than twenty yards
        // deep, and his man must be a wide out or beyond the tackles.
        if (man != nullptr &&
            ((f.y - spot.y < 20.0f && (man->playingPosition == kWideOut || OutsideTackles(c, o))) || manFlag)) {
            if (player.work.align.creepRunning != 0)
                return std::nullopt;
            FieldPlayer* audibleMan = nullptr;
            // Press depth follows the width: with the ball at (0, 30), a man at x 10 gives (10,
            // 31.5) and a man at x 4 gives (4, 33.5).
            if (!IsHelpDefender(player) && !HotRouteManTarget(player, audibleMan))
                return Vec2{o.x, std::fabs(o.x - spot.x) >= 6.0f ? spot.y + 1.5f : spot.y + 3.5f};
            // A help defender, or one with a hot-route man, shades two yards to the far side from
            // the ball at five yards: for a man at x 10 and the ball at (0, 30) that is (12, 35).
            return Vec2{o.x < spot.x ? o.x - 2.0f : o.x + 2.0f, spot.y + 5.0f};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace

// Refreshes the stored spot and asks for a realign when the defender stands too far from where he
// should be. It moves nobody itself; DefensiveSetSpot reads the result.
void DefensiveSetAlign(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    const AlignContext c = ReadAlignContext();
    const Vec2 f = FormationPoint(player);
    const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(player);
    bool audibleZone = false;
    (void)FirstCommandForSet(player, audibleZone);
    const uint16_t pending = player.CurrentAnimId();
    const bool notManAlignment = static_cast<int32_t>(CurrentPlayKind()) != 0 || pending == 86 || pending == 21 ||
                                 (!HoldsMan(player) && !audibleZone) || PassInfoLocked();
    if (notManAlignment) {
        // Leaving man alignment drops the spot and sends him back, but just once: with the flag
        // cleared, the next call finds nothing to undo. A defender moved by the user keeps both.
        if (set.storedSpotFlag != 0 && set.userSteerMark == 0) {
            set.storedSpotFlag = 0;
            set.realignWanted = 1;
        }
        return;
    }
    // Cleared first so that a spot from an earlier pass does not outlive a pass that finds no
    // point.
    set.storedSpotFlag = 0;
    if (const std::optional<Vec2> point = ManAlignPoint(player, c, audibleZone)) {
        set.storedSpot = {point->x, point->y};
        set.storedSpotFlag = 1;
        // Spacing: a teammate already on the point moves him a yard toward his own side, at most three times.
        const Vec2 first = *point;
        for (int32_t step = 0; step < 3; ++step) {
            float distance = 0;
            const FieldPlayer* mate = NearestTeamPlayer({set.storedSpot[0], set.storedSpot[1]}, &distance, player.team);
            // The search also ends when he is the nearest player himself, or when the mate lines
            // up more than a yard deeper or shallower than he does.
            if (mate == nullptr || mate == &player || distance > 1.0f ||
                std::fabs(mate->position.y - player.position.y) > 1.0f)
                break;
            set.storedSpot[0] += player.position.x > set.storedSpot[0] ? 1.0f : -1.0f;
            // After a third blocked try he goes back to where he began: from x 10 with mates at
            // 10, 11 and 12 he ends at 10 again, not at 13.
            if (step == 2)
                set.storedSpot = {first.x, first.y};
        }
    }
    // A help defender without a man of his own, a defender the user moved, and one about to shift stay put.
    if ((IsHelpDefender(player) && !HoldsMan(player)) || set.userSteerMark != 0)
        return;
    if (set.storedSpotFlag == 0 && set.creepRunning != 0)
        return;
    // With no stored spot he is measured against his formation point, so a defender who has
    // drifted is called back as well.
    const Vec2 target = set.storedSpotFlag != 0 ? Vec2{set.storedSpot[0], set.storedSpot[1]} : f;
    const bool motionMan = set.manTarget != kNoEntity && set.manTarget == MotionManHandle();
    const float distance = std::hypot(target.x - player.position.x, target.y - player.position.y);
    // The man in motion is followed more closely: 0.6 yards off starts a realign for him, while
    // for any other man it is still within the one-yard slack.
    if (distance > (motionMan ? 0.25f : 1.0f)) {
        set.realignWanted = 1;
        // The walk replaces what he was doing, so the call-out mark and a running creep are
        // dropped with it.
        set.calledOut = 0;
        set.creepRunning = 0;
    }
    (void)own;
}

namespace {

constexpr uint8_t kBlitzLegOpcode = 30;
constexpr float kCreepClearance = 0.75625f;
constexpr uint8_t kCreepMode = 8;
constexpr float kCreepSpeed = 0.25f;
constexpr uint8_t kSettleStance = 8;
constexpr uint16_t kReadyStance = 28;

Vec2 CreepPoint(const AlignWork& set)
{
    // The low bit keeps the index on one of the two stored points whatever shiftPoint holds.
    const auto& point = set.creepSpots[set.shiftPoint & 1];
    return {point[0], point[1]};
}

}  // namespace

// Chooses where a creeping defender goes: a depth near the line, a sideways shift along his path,
// then a gap between the teammates in front if that place is taken. Up to two points are stored
// for DefensiveShiftStep.
void DefensiveShiftPoint(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    const FieldPoint spot = ScrimBallSpot();
    float depth = spot.y + 1.4f + core::RandomUnit(core::RandomStream::Game);
    // Keeps him from creeping backward. With the ball at y 30 a draw of 0.5 asks for 31.9; a
    // defender already at 31.5 gets min(31, 31.5) = 31 instead.
    if (depth > player.position.y)
        depth = std::min(spot.y + 1.0f, player.position.y);
    float shift = 0.0f;
    const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(player);
    // When the second command is a blitz leg, the shift follows its line: 3 yards forward along a
    // leg of (1, -2) gives -3 * 1 / -2 = 1.5, plus a twelfth of his offset from the ball.
    if (own.size() > 1 && (own[1].Opcode() & kOpcodeMask) == kBlitzLegOpcode) {
        const float distance = OperandDistance(own[1].bytes[1]);
        const core::SinCos unit = core::AngleSinCos(OperandDirection(own[1].bytes[2]));
        const Vec2 v{unit.cos * distance, unit.sin * distance};
        // A leg straight across has no forward part to divide by, so the shift stays 0.
        if (v.y != 0.0f)
            shift = (depth - player.position.y) * v.x / v.y + (spot.x - player.position.x) / 12.0f;
    } else {
        // Otherwise he heads for a point six yards beyond the ball, at three quarters of the
        // sideways rate. From (4, 35) with the ball at (0, 30) and depth 32: -4 * 0.75 * -3 / -11,
        // about 0.8 yards toward the ball.
        const float reach = spot.y - 6.0f - player.position.y;
        if (reach != 0.0f)
            shift = (spot.x - player.position.x) * 0.75f * (depth - player.position.y) / reach;
    }
    // A defender lined up on a receiver may stray no more than half a yard sideways from where he
    // stands.
    if (set.storedSpotFlag != 0)
        shift = std::clamp(shift, -0.5f, 0.5f);
    Vec2 a{player.position.x + shift, depth};
    set.shiftPoint = 0;
    bool aValid = SpotFree(player, a);
    bool bValid = false;
    if (!aValid) {
        std::array<float, kPlayersPerSide> xs{};
        int32_t count = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* mate = PlayerRecordAt(player.team, index);
            // Just the teammates nearer the line than he is can be in his way; count then tells
            // how much of xs is filled.
            if (mate != nullptr && mate != &player && mate->position.y < player.position.y)
                xs[static_cast<size_t>(count++)] = mate->position.x;
        }
        std::sort(xs.begin(), xs.begin() + count);
        // Nobody stands ahead of him, so the first point is taken although SpotFree refused it.
        if (count == 0) {
            // With a stored spot no gap is searched, which leaves the point invalid and ends the
            // creep below.
            aValid = true;
        } else if (set.storedSpotFlag == 0) {
            // The sign points back toward the ball: -1 for a point right of it, 1 otherwise. That
            // side is tried first, then the other.
            const int32_t toward = a.x > spot.x ? -1 : 1;
            float x = 0.0f;
            if (ShiftGap(player, xs.data(), count, toward, a.y, x)) {
                a.x = x;
                aValid = true;
            }
            if (ShiftGap(player, xs.data(), count, -toward, a.y, x)) {
                set.creepSpots[1] = {x, a.y};
                // The second point is an alternative only when the first side had a gap too. If it
                // is the sole gap found, it becomes the first point instead.
                bValid = aValid;
                if (!aValid) {
                    a.x = x;
                    aValid = true;
                }
            }
        }
    }
    set.creepSpots[0] = {a.x, a.y};
    // Marked as chosen even when the search failed; creepRunning is what tells that the creep is
    // off.
    set.creepSpotChosen = 1;
    if (!aValid) {
        set.creepRunning = 0;
        return;
    }
    // With gaps on both sides he takes the second about one time in four. No draw is used when
    // there is a single point.
    if (bValid && core::RandomInRange(core::RandomStream::Game, 100) < 25)
        set.shiftPoint = 1;
}

// One step of the creep per call. State 0 picks the way to move, 2 steers to the point, 3 plays a
// stance clip toward it, 1 holds the settled stance, and 5 plays a step across and then steers to
// the other point.
void DefensiveShiftStep(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    const Vec2 point = CreepPoint(set);
    const Vec2 v{point.x - player.position.x, point.y - player.position.y};
    const float length = std::hypot(v.x, v.y);
    const core::Angle angle = core::AngleAtan2(v.y, v.x) & core::kAngleMask;
    const core::Angle facingLine = core::kQuarterTurn * 3;
    // Taken once before any state acts. State 1 uses this copy, while states 3 and 5 read the flag
    // again because their own clip start changes it.
    const bool eventFlag = (player.flags & kPlayerAnimDone) != 0;
    switch (set.creepState) {
    case 0:
        // The clip is used for a point more than 0.5 and less than 5 yards away and within 30
        // degrees of straight ahead; anything else is steered.
        if (length > 0.5f && length < 5.0f && core::AngleDistance(angle, facingLine) <= 0x155555) {
            player.heading = angle;
            set.creepState = 3;
        } else {
            set.creepState = 2;
        }
        break;
    case 1:
        if (eventFlag) {
            player.flags &= ~kPlayerAnimDone;
            EnterStance(player, kSettleStance);
        }
        break;
    case 2:
        if (!SpotFree(player, point)) {
            // He keeps steering only while the point is over 0.3 yards off, within 60 degrees of
            // the line's direction, and he has not come too close to the ball's line.
            set.creepState = 1;
        } else if (length > 0.3f && core::AngleDistance(angle, facingLine) <= 0x2AAAAA &&
                   player.position.y - ScrimBallSpot().y >= kCreepClearance) {
            RequestSteer(player, kCreepMode, angle, facingLine, kCreepSpeed);
        } else {
            EnterStance(player, kSettleStance);
            set.creepState = 1;
        }
        break;
    case 3:
        if (player.CurrentAnimId() != kReadyStance)
            EnterStance(player, 1);
        // The signal is read after the stance above, which clears it: the end of an earlier clip is not his.
        if ((player.flags & kPlayerAnimDone) != 0 || !SpotFree(player, point) || player.position.y - point.y < 0.3f) {
            EnterStance(player, kSettleStance);
            set.creepState = 1;
        }
        break;
    case 5:
        if (player.CurrentAnimId() != kReadyStance) {
            player.flags &= ~kPlayerAnimDone;
            // The first link follows the direction of the step: 3 when the other point lies to the
            // right or level, 6 when it lies to the left.
            player.links = {
                static_cast<uint8_t>(
                    set.creepSpots[set.shiftPoint & 1][0] <= set.creepSpots[(set.shiftPoint + 1) & 1][0] ? 3 : 6),
                1, 0xFF, 0xFF};
            (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), kReadyStance, 1.0f, &player);
        }
        // Read after the step's start, which clears it, so that the step is not taken as ended before it plays.
        if ((player.flags & kPlayerAnimDone) != 0) {
            // Flips between points 0 and 1, so the steering in state 2 now aims at the other one.
            set.shiftPoint = static_cast<uint8_t>(set.shiftPoint ^ 1);
            set.creepState = 2;
            RequestSteer(player, kCreepMode, player.heading, player.heading, kCreepSpeed);
        }
        break;
    default:
        break;
    }
}

namespace {

constexpr uint32_t kLookAskedFlag = 0x40;
constexpr uint32_t kLookDoneFlag = 0x80;
constexpr uint32_t kSteeredFlag = 0x400;
constexpr uint32_t kStanceFlag = 0x40000;
constexpr int32_t kUpperBodyBone = anim::kBoneUpTorso;
constexpr uint32_t kLookFrames = 15;
constexpr uint32_t kPointFrames = 25;
constexpr uint16_t kSignalAnim = 109;
constexpr uint16_t kSetAnim = 85;
constexpr uint16_t kShuffleAnim = 28;
constexpr uint16_t kStandUpAnim = 74;
constexpr uint16_t kEngageAnim = 100;
constexpr int32_t kCallOutSound = 22;
constexpr core::Angle kBackTurn = 0x56C16C;      ///< 122 degrees
constexpr core::Angle kSideStepLow = 0x200000;   ///< 45 degrees
constexpr core::Angle kSideStepHigh = 0x600000;  ///< 135 degrees

}  // namespace

// Starts a glance at a random offense player when the asked flag is up, sometimes with a pointing
// arm, and ends it when the done flag comes.
void DefensiveLookAround(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    // While a look runs a new request is not consumed: its flag stays up and is answered after the
    // present look has ended.
    if (set.lookActive != 0) {
        if ((player.flags & kLookDoneFlag) != 0) {
            player.flags &= ~kLookDoneFlag;
            (void)FlushLookRequests(0, player);
        }
        return;
    }
    if ((player.flags & kLookAskedFlag) == 0)
        return;
    // The request is used up before the pick, so an empty roster place means no look this time,
    // not another try.
    player.flags &= ~kLookAskedFlag;
    const auto pick = static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, kPlayersPerSide));
    const FieldPlayer* target = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), pick);
    if (target == nullptr)
        return;
    IkLookAt(player, target->Handle(), kUpperBodyBone, kLookFrames, 0);
    set.lookActive = 1;
    if (core::RandomInRange(core::RandomStream::Game, 100) < 50) {
        // Set together with the point because FlushLookRequests later reads it to find the arm in
        // use.
        set.lookSide = player.position.x <= target->position.x ? 1 : 0;
        IkPointAt(player, target->Handle(), kUpperBodyBone, set.lookSide != 0, kPointFrames, 0);
        set.pointActive = 1;
    }
}

// Permits a call-out to a linebacker of team 0 without a user controller, once he needs no
// realign. callOutMade is shared through the pass target info, so one defender's call-out closes
// it for the rest.
bool CallOutAllowed(FieldPlayer& player)
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr && info->callOutMade == 0 && player.work.align.realignWanted == 0 &&
           PctlSideController(player.team) == kNoSideController && player.team == 0 && TeamDbTeamId1() != 0 &&
           player.playingPosition >= 13 && player.playingPosition <= 15;
}

// Plays the signal and marks it as made. It does not ask CallOutAllowed itself, so that test
// belongs to the caller.
void DefensiveCallOut(FieldPlayer& player)
{
    AlignWork& set = player.work.align;
    if (!OnDefensiveSet(player) || set.watch != 0 || set.calledOut != 0)
        return;
    const uint16_t pending = player.CurrentAnimId();
    // The signal may interrupt the set clip, or the shuffle clip while furtherFlags[0] is clear;
    // during any other clip the call is dropped.
    if (pending != kSetAnim && !(pending == kShuffleAnim && set.furtherFlags[0] == 0))
        return;
    player.flags &= ~kPlayerAnimDone;
    RequestSteerMode(player, 0);
    player.links = {0xFF, 0xFF, 0xFF, 0xFF};
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), kSignalAnim, 1.0f, &player);
    set.calledOut = 1;
    if (PassTargetInfo* info = GetPassTargetInfo())
        info->callOutMade = 1;
    // A creep would move him during the signal, so it ends here.
    set.creepRunning = 0;
    SoundEventPostPerson(kCallOutSound, player);
    (void)FlushLookRequests(0, player);
}

// Turns the user's input into steering for a defender on the set. Each path answers 0.
uint8_t DefensiveSetUserSteer(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    // While a drill places the ball nobody moves on the set.
    if (player == nullptr || CurrentPlayPhase() == PlayPhase::DrillBallPlacement)
        return 0;
    AlignWork& set = player->work.align;
    UserControlInput input{};
    ReadUserControlInput(*player, input);
    constexpr size_t kActionByte = 103;
    // A dive that starts takes the whole step. If TryDive refuses, the same input goes on to be
    // read as steering.
    if ((input.Byte(kActionByte) & 1) != 0 && TryDive(*player, 0)) {
        player->flags &= ~kRealignFlag;
        return 0;
    }
    float x = input.Float(0);
    float y = input.Float(4);
    // The pad bits count only when the stick is exactly centered. Up wins over down and left over
    // right if both are pressed.
    if (x == 0.0f && y == 0.0f) {
        const uint8_t pad = input.Byte(kActionByte - 1);
        y = (pad & 1) != 0 ? 1.0f : (pad & 2) != 0 ? -1.0f : 0.0f;
        x = (pad & 4) != 0 ? -1.0f : (pad & 8) != 0 ? 1.0f : 0.0f;
    }
    // The cap matters for diagonals: pad up and right together give a length of about 1.41, which
    // becomes 1.
    const float strength = std::min(std::hypot(x, y), 1.0f);
    if (strength > 0.0f) {
        // The walk back to the alignment is called off, since it would compete with the user's own
        // steering.
        player->flags &= ~kRealignFlag;
        player->flags |= kSteeredFlag;
        // The stick's angle on the field: the headless match has no camera to turn it by.
        core::Angle a = core::AngleAtan2(y, x);
        if (ScrimFieldMirrored())
            a -= core::kHalfTurn;
        a &= core::kAngleMask;
        const core::Angle d = core::AngleDistance(a, player->heading & core::kAngleMask);
        float speed = strength;
        uint8_t mode = 1;
        core::Angle facing = a;
        // A pull of more than 122 degrees away from his heading makes him back off at 0.6 without
        // turning. Below 0.8 strength he also keeps his heading, and otherwise he turns to run
        // that way.
        if (d > kBackTurn && strength > 0.6f) {
            speed = 0.6f;
            mode = 3;
            facing = player->heading;
        } else if (strength < 0.8f) {
            mode = 3;
            facing = player->heading;
        }
        RequestSteer(*player, mode, a, facing, speed);
        // Between 45 and 135 degrees from his heading he steps sideways. The shuffle starts once,
        // from a down stance with the stance flag up; the shuffling mark keeps a held stick from
        // starting it again.
        if (d > kSideStepLow && d <= kSideStepHigh) {
            if (InDownStance(*player) && (player->flags & kStanceFlag) != 0) {
                if (set.shuffling == 0) {
                    const bool left = a > core::kQuarterTurn && a <= core::kQuarterTurn * 3;
                    ShuffleStep(left ? core::kHalfTurn : 0, *player, set, strength * 0.975f);
                }
            } else {
                player->flags &= ~kStanceFlag;
            }
            // Must follow RequestSteer above, as it sets the mode for this sideways band in place
            // of the one just chosen.
            RequestSteerMode(*player, 0);
        } else {
            player->flags &= ~kStanceFlag;
            set.shuffling = 0;
        }
        return 0;
    }
    // With no input, the end of the shuffle clip is the moment to choose his next pose; until then
    // the clip plays on.
    if (player->CurrentAnimId() == kShuffleAnim && (player->flags & kPlayerAnimDone) != 0) {
        player->flags &= ~kPlayerAnimDone;
        // Within 20 degrees of looking straight at the line.
        const bool facingLine =
            core::AngleDistance(player->heading & core::kAngleMask, core::kQuarterTurn * 3) <= 0xE38E3;
        if (WantsStance86(*player)) {
            (void)anim::AnimLayersPlay(player->layers, player->trackList, player->Tracks(), 86, 1.0f, player);
        } else if (WantsStance21(*player)) {
            (void)anim::AnimLayersPlay(player->layers, player->trackList, player->Tracks(), 21, 1.0f, player);
        } else if (!facingLine) {
            EnterStance(*player, 8);
        } else {
            set.shuffling = 0;
            const FieldPoint spot = ScrimBallSpot();
            // Close to the ball, less than 2.5 yards deep and at most 8 across, he goes back into
            // a stance instead of the set clip.
            if (player->position.y - spot.y < 2.5f && std::fabs(player->position.x - spot.x) <= 8.0f) {
                EnterStance(*player, 8);
            } else if (player->CurrentAnimId() != kSetAnim) {
                if (player->CurrentAnimId() == kEngageAnim)
                    (void)anim::AnimLayersPlay(player->layers, player->trackList, player->Tracks(), kStandUpAnim, 1.0f,
                                               player);
                (void)anim::AnimLayersPlay(player->layers, player->trackList, player->Tracks(), kSetAnim, 1.0f, player);
            }
        }
    }
    return 0;
}

}  // namespace match
