/*
 * Decides how a computer-run defence lines up and moves before the snap, and supplies shared reads
 * of the offence. The state sits in the pass-target record: starting the pre-snap arms a
 * countdown, the update runs it down and, once the offence is set, picks one shift for each group,
 * and the blitz call waits for the same countdown to reach zero. A shift is a weighted draw, where
 * tendencies move weight between five states before the dice are thrown. The package and tendency
 * reads are cached until marked dirty. The look functions steer where a covering defender faces
 * and moves.
 */
#include "match/engine/coverage/defense_presnap.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/game_options.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

/// The audible name slots of the formation set-up that the shift calls go to, by group (linebackers, line), and the
/// computer's blitz call, which goes to the second slot.
constexpr std::array<size_t, 2> kShiftNameSlots = {2, 0};
constexpr std::string_view kBlitzCall = "Blit";
constexpr uint8_t kFirstBackPosition = 16;
constexpr uint8_t kLastBackPosition = 18;
constexpr uint8_t kLastDefencePosition = 20;
/// The side setting with which a user's defender keeps the command he was given.
constexpr int32_t kHoldCommandSetting = 12;
// Opcodes at the head of the script that end the hold: a user's defender running one of these is
// not kept on it, whatever the side setting says.
constexpr std::array<uint8_t, 17> kCommandsNotHeld = {5,  10, 11, 12, 17, 28, 32, 36, 41,
                                                      58, 60, 72, 87, 88, 89, 91, 92};
constexpr uint8_t kPursuitPaceA = 43;
constexpr uint8_t kPursuitPaceB = 44;
constexpr uint8_t kTempoRun = 1;
constexpr uint8_t kTempoPass = 2;

// Turns the number of backs on the defence into a class. Empty slots are skipped, so a short side
// is judged by the men it has.
int32_t ComputePackage()
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    int32_t backs = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(defence, index);
        if (player == nullptr)
            continue;
        // One man above the defensive position range makes the whole side class 0, even when
        // enough backs have been counted already.
        if (player->playingPosition > kLastDefencePosition)
            return 0;
        if (player->playingPosition >= kFirstBackPosition && player->playingPosition <= kLastBackPosition)
            ++backs;
    }
    // Five backs give 1, six give 2 and seven give 3. Four backs and eight backs both fall to 0,
    // so 0 means no special class rather than no backs.
    switch (backs) {
    case 5:
        return 1;
    case 6:
        return 2;
    case 7:
        return 3;
    default:
        return 0;
    }
}

// Without a history the tempo is 0, which matches neither the run nor the pass tempo, so
// ComputeTendency then answers 0.
uint8_t HistoryTempo()
{
    const PlayHistory* history = GetPlayHistory();
    if (history == nullptr)
        return 0;
    uint8_t tempo = 0;
    int32_t value = 0;
    history->Summary(tempo, value);
    return tempo;
}

// Weighs the current plan against two signs: whether the defence's called play is in set A, and
// the history's tempo. The answer is 1 when both signs agree with the plan, 2 when both contradict
// it, and 0 when they are split. A pass with a set A call and tempo 2 gives 1; a pass with another
// call and tempo 1 gives 2; a pass with a set A call and tempo 1 gives 0.
int32_t ComputeTendency()
{
    const bool pass = PlanCachePass();
    const bool run = PlanCacheRunClass();
    const FormationRecord* called = PlayCallPlaybookBlock(ScrimSnapDefenseSide());
    // A missing playbook block counts as a call outside set A, so it stands on the run side of the
    // comparison.
    const bool first = called != nullptr && PlayNumberInSetA(*called);
    const bool second = !first;
    const uint8_t tempo = HistoryTempo();
    if ((pass && first && tempo == kTempoPass) || (run && second && tempo == kTempoRun))
        return 1;
    const bool against = (pass && second && tempo == kTempoRun) || (run && first && tempo == kTempoPass);
    if (!against)
        return 0;
    // This one offensive play type takes back the contradiction on a pass, so 2 becomes 0. The run
    // case has no such exception.
    if (pass && second && PlayTypeOffenseIs14())
        return 0;
    return 2;
}

/// The cached read lives in the play information's pass-target record, so that a snapshot holds it; without that
/// block each read is taken afresh.
PassTargetInfo* CachedRead()
{
    PlayInfoState* info = GetPlayInfo();
    if (info == nullptr)
        return nullptr;
    PassTargetInfo& targets = info->passTargets;
    // Both values are computed together under a single flag. A change in the line-up, the plan or
    // the call is not noticed here until MarkDefenseReadDirty clears that flag.
    if (targets.defenceReadCached == 0) {
        targets.defencePackage = ComputePackage();
        targets.defenceTendency = ComputeTendency();
        targets.defenceReadCached = 1;
    }
    return &targets;
}

}  // namespace

int32_t DefensivePackage()
{
    const PassTargetInfo* read = CachedRead();
    return read != nullptr ? read->defencePackage : ComputePackage();
}

int32_t DefenseTendencyClass()
{
    const PassTargetInfo* read = CachedRead();
    return read != nullptr ? read->defenceTendency : ComputeTendency();
}

// Clears only the flag. The old values stay in the record until the next read overwrites both.
void MarkDefenseReadDirty()
{
    if (PlayInfoState* info = GetPlayInfo())
        info->passTargets.defenceReadCached = 0;
}

// Needs three things at once: the side setting is on, the command at the head of the script is not
// an excluded one, and the requested pace is neither pursuit pace. Commands further down the
// script are not looked at.
bool UserDefenderHoldsCommand(const FieldPlayer& player)
{
    if (SideSettingGet(player.team, kHoldCommandSetting) == 0)
        return false;
    const uint8_t command = player.script[0].Opcode();
    for (const uint8_t excluded : kCommandsNotHeld) {
        if (command == excluded)
            return false;
    }
    const uint8_t pace = RequestedStyle(player);
    return pace != kPursuitPaceA && pace != kPursuitPaceB;
}

namespace {

constexpr uint8_t kLookAroundCommand = 93;
constexpr int16_t kLookAroundTicks = 45;
constexpr int16_t kLookAroundRetry = 22;
constexpr float kStillFraction = 0.14678898f;
// Scales a player's speed to the fraction that speed requests use, so one threshold serves for
// both. A speed of about 0.026 or less comes out as still.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr core::Angle kFacingOffenceSlack = 0xAAAAA;  ///< 15 degrees
constexpr int32_t kQuarterbackLookSpan = 1631118;     ///< 35 degrees

/// The facing and moving headings that a coverage command keeps in its work area; null for another command.
struct LookHeadings {
    int32_t* facing;
    int32_t* moving;
};

// The work area is a union, so the opcode has to choose the member. Writing headings through the
// wrong one would overwrite the state of the command that is running.
LookHeadings HeadingsOf(CommandWorkArea& work, uint8_t opcode)
{
    switch (opcode) {
    case 2:
        return {&work.rush.rushFacing, &work.rush.rushHeading};
    case 22:
        return {&work.manCover.facingHeading, &work.manCover.moveHeading};
    case 24:
        return {&work.ballReact.facing, &work.ballReact.move};
    case 37:
    case 38:
    case 39:
        return {&work.zone.facingHeading, &work.zone.moveHeading};
    case 40:
        return {&work.deepZone.facingHeading, &work.deepZone.moveHeading};
    default:
        return {nullptr, nullptr};
    }
}

}  // namespace

void TickLookAroundTimers()
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return;
    const auto step = static_cast<int16_t>(MatchTimeStep());
    for (int16_t& countdown : info->lookAround) {
        // The floor of zero matters because ZoneLookAround tests for exactly zero: with 3 left and
        // a step of 4 the timer ends at 0, not at -1.
        if (countdown != 0)
            countdown = static_cast<int16_t>(std::max(0, countdown - step));
    }
}

// Gives standing zone defenders a short look around by pushing a command on top of their zone
// command. Each defender has his own countdown, which TickLookAroundTimers runs down between
// tries.
void ZoneLookAround()
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return;
    const auto defence = static_cast<uint8_t>(1 - ScrimOffenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(defence, index);
        if (defender == nullptr)
            continue;
        int16_t& countdown = info->lookAround[index];
        const uint8_t opcode = defender->script[0].Opcode();
        // The timer is refilled for as long as the look lasts, so the 45 ticks of rest are counted
        // from its end and not from its start.
        if (opcode == kLookAroundCommand) {
            countdown = kLookAroundTicks;
            continue;
        }
        // Of the zone commands, 38 takes no look around, although HeadingsOf gives it the same
        // headings as 37 and 39.
        if ((opcode != 37 && opcode != 39 && opcode != 40) || countdown != 0)
            continue;
        // Still: he moves no faster than a walk and asks for no more than one.
        const bool still =
            defender->speed * kSpeedToFraction <= kStillFraction && defender->request.speed <= kStillFraction;
        // Three quarter turns is the heading toward the offence; up to 15 degrees to either side
        // still counts as facing it.
        const bool facingOffence =
            core::AngleDistance(defender->heading & core::kAngleMask, core::kQuarterTurn * 3) <= kFacingOffenceSlack;
        // The pause is pushed only while the read that holds it would hold: the pause ends the moment it fails.
        if (still && facingOffence && ReadPauseHolds(*defender)) {
            AssignEntity entity = AssignEntityOf(*defender);
            AssignPush(AssignKind::Player, defender->script.data(), {{kLookAroundCommand, 0, 0, 0}}, entity);
            // The push is confirmed by reading the head of the script again. If the command is not
            // there, the timer stays at zero and gets the shorter retry wait below.
            if (defender->script[0].Opcode() == kLookAroundCommand)
                countdown = kLookAroundTicks;
        }
        // A defender who failed a test is tried again after 22 ticks instead of on each call.
        if (countdown == 0)
            countdown = kLookAroundRetry;
    }
}

// Points the defender at the quarterback and sends him sideways to that line. It does nothing for
// a command without headings or without a quarterback.
void CoverageLookState(CommandWorkArea& work, const FieldPlayer& defender, const FieldPlayer* quarterback)
{
    const LookHeadings headings = HeadingsOf(work, defender.script[0].Opcode());
    if (headings.facing == nullptr || quarterback == nullptr)
        return;
    const core::Angle a = EntityAngleTo(*quarterback, defender);
    const core::Angle d = core::AngleDistance(a, quarterback->heading & core::kAngleMask);
    // The chance to look grows with the angle between the quarterback's facing and the line to the
    // defender. Straight ahead gives 14 percent, 17.5 degrees gives 14 + 33 = 47, and 35 degrees
    // or more gives 80.
    const int32_t percent =
        std::clamp(14 + static_cast<int32_t>(static_cast<int64_t>(d) * 66 / kQuarterbackLookSpan), 14, 80);
    // Only the man-cover member of the union has a look chance, so the other commands must not be
    // written here.
    if (defender.script[0].Opcode() == 22)
        work.manCover.lookChance = static_cast<float>(percent) / 100.0f;
    const core::Angle toQuarterback = EntityAngleTo(defender, *quarterback);
    *headings.facing = toQuarterback;
    // The masked difference tells on which side of the quarterback's facing the defender stands,
    // and he moves to close that gap. With the quarterback facing 90 degrees and the defender at
    // 100, it wraps to 350, over half a turn, so a quarter turn is added; at 80 degrees it is 10
    // and a quarter turn is taken off.
    const core::Angle apart = (quarterback->heading - a) & core::kAngleMask;
    *headings.moving = apart > core::kHalfTurn ? (toQuarterback + core::kQuarterTurn) & core::kAngleMask
                                               : (toQuarterback - core::kQuarterTurn) & core::kAngleMask;
}

// The moving heading is the source and stays as it is, so the defender's path does not change,
// only his facing.
void CopyCoverageLookFields(CommandWorkArea& work, const FieldPlayer& defender)
{
    const LookHeadings headings = HeadingsOf(work, defender.script[0].Opcode());
    if (headings.facing != nullptr)
        *headings.facing = *headings.moving;
}

namespace {

constexpr int32_t kSlotCount = 5;
constexpr uint8_t kNoControllerSlot = 255;
constexpr float kStrengthMargin = 0.5f;
constexpr int32_t kAutoCallPassChance = 75;
constexpr int32_t kAutoCallRunChance = 50;
constexpr int32_t kReadDelayBase = 20;
constexpr int32_t kReadDelaySpread = 20;
// Rows are shift states, columns are linebackers and line. Each column adds up to 1000. State 1
// starts at zero for both groups, so it can be drawn only after a tendency has moved weight to it.
constexpr std::array<std::array<int32_t, 2>, kShiftStateCount> kBaseWeights = {{
    {500, 500},
    {0, 0},
    {200, 250},
    {200, 250},
    {100, 0},
}};
constexpr uint32_t kPatternToward = 0x4;
constexpr uint32_t kPatternLeft = 0x2;
constexpr uint32_t kPatternRight = 0x8;
// The two defensive formations in which AdjustShiftWeights sends all side and stunt weight back to
// the normal state.
constexpr int32_t kBunchFormationA = 9;
constexpr int32_t kBunchFormationB = 37;

/// The computer plays this defence: nobody holds a controller on it.
bool ComputerDefence()
{
    return PctlSideController(ScrimDefenseSide()) == kNoControllerSlot;
}

}  // namespace

void FillPassTargetSlots()
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr)
        return;
    info->count = kSlotCount;
    const bool pass = PlanCachePass();
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        uint8_t route = 0;
        if (pass) {
            // The call also fills in the route, so it has to come before the route is stored as
            // the slot's flag.
            info->receivers[slot] = PlayReceiverSlot(ScrimOffenseSide(), slot, route);
            info->slotFlags[slot] = route;
        } else {
            // Without a pass the five slots simply take players 1 to 5, leaving out player 0, and
            // carry no route.
            info->receivers[slot] = static_cast<uint8_t>(slot + 1);
            info->slotFlags[slot] = 0;
        }
    }
}

// Counts receivers on either side of the ball by the slots stored in the record, so those must be
// filled first. A man within 0.5 of the ball counts for neither side, and a tie goes to the right:
// two right, two left and one in the middle gives true. It also records each found receiver's x,
// while an empty slot keeps its earlier value.
bool OffenseStrengthRight(PassTargetInfo& info)
{
    const float spotX = ScrimBallSpot().x;
    int32_t right = 0;
    int32_t left = 0;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        const FieldPlayer* receiver =
            info.receivers[slot] < kPlayersPerSide
                ? PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), info.receivers[slot])
                : nullptr;
        if (receiver == nullptr)
            continue;
        info.receiverX[slot] = receiver->position.x;
        if (receiver->position.x > spotX + kStrengthMargin)
            ++right;
        else if (receiver->position.x < spotX - kStrengthMargin)
            ++left;
    }
    return right >= left;
}

void ResetDefensePreSnap(PassTargetInfo& info)
{
    info.shiftState = {0, 0};
    info.shiftCountdown = 0;
    info.preSnapActive = 0;
    info.blitzPending = 0;
    const int32_t chance = PlanCachePass() ? kAutoCallPassChance : kAutoCallRunChance;
    // The random number is drawn only when the computer has the defence, so a user's defence
    // leaves the Game stream where it was.
    info.autoCall = ComputerDefence() && core::RandomInRange(core::RandomStream::Game, 100) < chance ? 1 : 0;
}

// Stores the state and sets the matching call together, so that the record and the line-up agree.
// A state outside the table is ignored before it can index either array.
void SetDefenseShift(ShiftGroup group, int32_t state)
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr || state < 0 || state >= kShiftStateCount)
        return;
    info->shiftState[static_cast<size_t>(group)] = state;
    // The call is the name of the group's formation variant: the formation set-up lines the group up on it.
    SetAudibleVariantName(kShiftNameSlots[static_cast<size_t>(group)],
                          kShiftCalls[static_cast<size_t>(state)][static_cast<size_t>(group)]);
}

// The mirror is settled for any defence, the user's included; the shifts and the blitz are armed
// only for the computer's.
void StartDefensePreSnap()
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr || pending::PracticeDrillActive())
        return;
    if (SideSelection* selection = SideSelectionOf(ScrimDefenseSide())) {
        // The request names the formation wanted, 1 the unmirrored one: the mirror byte that answers it is its
        // opposite, and it is turned over only when it does not answer it yet.
        const uint8_t wanted = info->flipRequest != 0 ? 0 : 1;
        if (selection->mirror != wanted) {
            selection->mirror = wanted;
            ReplaceSide(ScrimDefenseSide(), false);
        }
    }
    if (!ComputerDefence())
        return;
    SetDefenseShift(ShiftGroup::Linebackers, 0);
    SetDefenseShift(ShiftGroup::Line, 0);
    info->preSnapActive = 1;
    info->blitzPending = 1;
    // The wait starts at 20 to 39 and loses 2 on each update, which makes ten to twenty updates
    // before the defence may react.
    info->shiftCountdown = kReadDelayBase + core::RandomInRange(core::RandomStream::Game, kReadDelaySpread);
}

// Moves a share of one state's weight to another and keeps the sum unchanged. The amount is cut to
// a whole number and held between zero and what the source has: 0.15 of 500 moves 75, and a
// negative share moves nothing. Successive calls work on what is left, so their order changes the
// result.
void MoveWeight(int32_t from, ShiftWeights& weights, int32_t to, float share)
{
    if (from < 0 || from >= kShiftStateCount || to < 0 || to >= kShiftStateCount)
        return;
    const int32_t moved =
        std::min(weights[static_cast<size_t>(from)],
                 std::max(0, static_cast<int32_t>(static_cast<float>(weights[static_cast<size_t>(from)]) * share)));
    weights[static_cast<size_t>(from)] -= moved;
    weights[static_cast<size_t>(to)] += moved;
}

namespace {

/// The moves of a pattern whose kind is 1: middle runs pinch, runs to one side shift that way and stunt.
void PatternMoves(uint32_t bits, ShiftWeights& weights, int32_t state)
{
    // Only the first matching bit acts here, unlike in SecondPatternMoves, where several bits can
    // add up.
    if ((bits & kPatternToward) != 0) {
        MoveWeight(0, weights, 1, 0.5f);
        // A group already in state 1 gets a second halving, which makes it likelier to stay: 500
        // normal weight becomes 250, then 125, with 375 on state 1.
        if (state == 1)
            MoveWeight(0, weights, 1, 0.5f);
    } else if ((bits & kPatternLeft) != 0) {
        // For linebackers at base weights, 100 goes from state 3 to 2, then 75 from normal to 2,
        // then 106 of the remaining 425 to 4. The weights end at 319, 0, 375, 100 and 206.
        MoveWeight(3, weights, 2, 0.5f);
        MoveWeight(0, weights, 2, 0.15f);
        MoveWeight(0, weights, 4, 0.25f);
    } else if ((bits & kPatternRight) != 0) {
        MoveWeight(2, weights, 3, 0.5f);
        MoveWeight(0, weights, 3, 0.15f);
        MoveWeight(0, weights, 4, 0.25f);
    }
}

// The share is the computer's adaptation factor, so at zero nothing moves. Normal weight is left
// alone by the middle-run bit, which draws on the side and stunt states only.
void SecondPatternMoves(uint32_t bits, float s, ShiftWeights& weights)
{
    if ((bits & kPatternToward) != 0) {
        MoveWeight(3, weights, 1, s);
        MoveWeight(2, weights, 1, s);
        MoveWeight(4, weights, 1, s);
    }
    if ((bits & kPatternLeft) != 0) {
        MoveWeight(3, weights, 2, s);
        MoveWeight(0, weights, 4, s);
    }
    if ((bits & kPatternRight) != 0) {
        MoveWeight(2, weights, 3, s);
        MoveWeight(0, weights, 4, s);
    }
}

}  // namespace

// Applies the tendencies one after another to the same weights. Each step takes its share of what
// the steps before it left, so reordering them changes the odds.
void AdjustShiftWeights(const ShiftTendencies& t, ShiftWeights& weights, int32_t state, ShiftGroup)
{
    constexpr float kOffCentre = 1.0266666f;
    if (t.defenceFormation == kBunchFormationA || t.defenceFormation == kBunchFormationB) {
        // With everything moved to state 0, the linebackers' 500, 200, 200 and 100 become 1000 and
        // PickShift can only choose normal.
        for (const int32_t from : {2, 3, 4})
            MoveWeight(from, weights, 0, 1.0f);
        return;
    }
    if (t.firstKind == 1)
        PatternMoves(t.firstBits, weights, state);
    if (t.secondKind == 1)
        SecondPatternMoves(t.secondBits, t.secondShare, weights);
    const float ballX = ScrimBallSpot().x;
    // Close to the middle of the field neither sideline is near enough to matter. Outside that
    // band the difference of the two values is the share moved between states 2 and 3: 0.6 against
    // 0.4 moves a fifth.
    if (std::fabs(ballX) > kOffCentre) {
        const float p = t.nearSideline;
        const float q = t.farSideline;
        const bool plusSide = ballX >= 0;
        if (p > q)
            MoveWeight(plusSide ? 3 : 2, weights, plusSide ? 2 : 3, p - q);
        else
            MoveWeight(plusSide ? 2 : 3, weights, plusSide ? 3 : 2, q - p);
    }
    const float p = t.withStrength;
    const float q = t.againstStrength;
    // Equal values give a share of zero and move nothing. When runs with the strength lead, half
    // the difference is also taken from the normal state, so the group becomes likelier to shift
    // at all.
    if (p <= q) {
        MoveWeight(t.strengthRight ? 3 : 2, weights, t.strengthRight ? 2 : 3, q - p);
    } else if (t.strengthRight) {
        MoveWeight(2, weights, 3, p - q);
        MoveWeight(0, weights, 3, (p - q) / 2);
    } else {
        MoveWeight(3, weights, 2, p - q);
        MoveWeight(0, weights, 2, (p - q) / 2);
    }
    if (t.firstKind == 2)
        MoveWeight(0, weights, 4, 0.15f);
}

// Draws a state in proportion to its weight. With weights 319, 0, 375, 100 and 206 and a roll of
// 400, the running sum goes 319, 319, 694 and state 2 is chosen. If no weight is left, the current
// state stays and no random number is used.
int32_t PickShift(int32_t state, const ShiftWeights& weights, ShiftGroup group)
{
    int32_t sum = 0;
    for (const int32_t weight : weights)
        sum += weight;
    if (sum <= 0)
        return state;
    const int32_t roll = core::RandomInRange(core::RandomStream::Game, sum);
    int32_t running = 0;
    for (int32_t candidate = 0; candidate < kShiftStateCount; ++candidate) {
        running += weights[static_cast<size_t>(candidate)];
        // The comparison must be strict: a state of zero weight does not raise the sum, so it
        // cannot be picked even on a roll of 0.
        if (running > roll) {
            if (candidate != state)
                SetDefenseShift(group, candidate);
            return candidate;
        }
    }
    return state;
}

namespace {

// Gathers the inputs once. Without a history the kinds and shares stay zero, so the tendency moves
// change nothing and the base weights decide, unless the formation cancels the shifts.
ShiftTendencies ReadShiftTendencies(PassTargetInfo& info)
{
    ShiftTendencies t;
    t.strengthRight = OffenseStrengthRight(info);
    if (const PlaybookSelection* defence = PlaybookSelectionOf(ScrimDefenseSide(), 0))
        t.defenceFormation = defence->formation.setId;
    const PlayHistory* history = GetPlayHistory();
    if (history == nullptr)
        return t;
    const int32_t offence = ScrimOffenseSide();
    const PlayTendency likes = history->OpponentTendencies();
    t.firstKind = likes.kind;
    t.firstBits = likes.bits;
    const PlayTendency works = history->Tendencies(offence);
    t.secondKind = works.kind;
    t.secondBits = works.bits;
    t.secondShare = history->CpuAdaptFactor();
    history->RunDirectionWeights(offence, t.withStrength, t.againstStrength);
    history->RunSideWeights(offence, t.nearSideline, t.farSideline);
    return t;
}

}  // namespace

void DefensePreSnapUpdate(PassTargetInfo& info)
{
    if (info.preSnapActive == 0)
        return;
    // Stops at zero rather than going below, since CpuBlitzCall waits for exactly zero.
    info.shiftCountdown = std::max(0, info.shiftCountdown - 2);
    // The defence reads the offence only once every man of it is set and nobody is in motion.
    if (info.shiftCountdown > 0 || !OffenseAllPlayersSet() || MotionManHandle() != kNoEntity)
        return;
    const ShiftTendencies record = ReadShiftTendencies(info);
    for (const ShiftGroup group : {ShiftGroup::Linebackers, ShiftGroup::Line}) {
        ShiftWeights weights{};
        // Each group starts from its own base column again, so moves made for the linebackers do
        // not carry over to the line.
        for (size_t state = 0; state < kShiftStateCount; ++state)
            weights[state] = kBaseWeights[state][static_cast<size_t>(group)];
        const int32_t current = info.shiftState[static_cast<size_t>(group)];
        AdjustShiftWeights(record, weights, current, group);
        (void)PickShift(current, weights, group);  // the pick sets the shift itself
    }
    // One pick for each arming: the shifts stay as they are until StartDefensePreSnap sets the
    // flag again.
    info.preSnapActive = 0;
}

// Makes a single try at a blitz once the countdown is over. It does not wait for the offence to be
// set, as the shifts do. The chance is 6 percent at tempo 1, 1 percent at tempo 2 and 3 percent
// otherwise.
void CpuBlitzCall()
{
    PassTargetInfo* info = GetPassTargetInfo();
    if (info == nullptr || info->blitzPending == 0 || info->shiftCountdown != 0 || !ComputerDefence())
        return;
    const uint8_t tempo = HistoryTempo();
    float chance = tempo == 1 ? 0.06f : tempo == 2 ? 0.01f : 0.03f;
    if (GetPrePlayTempo() == PrePlayTempo::Hurry)
        chance = 0.0f;
    // Third or fourth down with more than five yards to go rules the blitz out. The draw below is
    // still made, so the Game stream advances the same way.
    if (ScrimDown() >= 3 && ScrimYardsToGo() > 5)
        chance = 0.0f;
    if (core::RandomUnit(core::RandomStream::Game) < chance)
        SetSecondAudibleName(kBlitzCall);
    // Cleared whether or not the blitz was called; otherwise each later call would roll again and
    // the chances would add up.
    info->blitzPending = 0;
}

}  // namespace match
