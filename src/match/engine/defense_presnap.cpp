/*
 * Sums up the defence's personnel and its call against the offence's plan, and steers where
 * coverage defenders look. The package and the tendency are computed together by Refresh and kept
 * until MarkDefenseReadDirty is called, so a change of players or calls is not noticed before
 * that. TickLookAroundTimers and ZoneLookAround share one countdown per defender slot: the first
 * runs it down, the second starts a look-around at zero and fills it again. CoverageLookState
 * writes the facing and moving headings of a coverage command, and CopyCoverageLookFields then
 * makes the facing follow the movement.
 */
#include "match/engine/defense_presnap.h"

#include "core/math/angle.h"
#include "match/assign/assign_person.h"
#include "match/assign/assign_script.h"
#include "match/assign/command_state.h"
#include "match/engine/player_play_state.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

constexpr uint8_t kFirstBackPosition = 16;
constexpr uint8_t kLastBackPosition = 18;
constexpr uint8_t kLastDefencePosition = 20;
/// The side setting with which a user's defender keeps the command he was given.
constexpr int32_t kHoldCommandSetting = 12;
// With one of these opcodes at the front of the script, UserDefenderHoldsCommand answers false
// even when the setting is on.
constexpr std::array<uint8_t, 17> kCommandsNotHeld = {5,  10, 11, 12, 17, 28, 32, 36, 41,
                                                      58, 60, 72, 87, 88, 89, 91, 92};
constexpr uint8_t kPursuitPaceA = 43;
constexpr uint8_t kPursuitPaceB = 44;
constexpr uint8_t kTempoRun = 1;
constexpr uint8_t kTempoPass = 2;

// One flag covers both values. It starts set, so the first reader computes them.
struct DefenceRead {
    bool dirty = true;
    int32_t package = 0;
    int32_t tendency = 0;
};
DefenceRead read;

// Counts the defenders at positions 16 to 18 and maps five, six and seven of them to 1, 2 and 3.
// Four or eight give 0, like any other count.
int32_t ComputePackage()
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    int32_t backs = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(defence, index);
        if (player == nullptr)
            continue;
        // A single player above position 20 makes the whole answer 0, however many backs were
        // counted before him. Empty slots are merely skipped.
        if (player->playingPosition > kLastDefencePosition)
            return 0;
        if (player->playingPosition >= kFirstBackPosition && player->playingPosition <= kLastBackPosition)
            ++backs;
    }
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

// Without a history the tempo is 0, which equals neither tempo constant, so ComputeTendency then
// ends at 0. Summary also fills a second value that is not needed here.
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

int32_t ComputeTendency()
{
    const bool pass = PlanCachePass();
    const bool run = PlanCacheRunClass();
    const FormationRecord* called = PlayCallPlaybookBlock(ScrimSnapDefenseSide());
    const bool first = called != nullptr && PlayIsDefenseCategory(called);
    // A missing call counts as second too, because this is only the negation of first.
    const bool second = !first;
    const uint8_t tempo = HistoryTempo();
    // Class 1 is tested before class 2. A pass plan against a first-category call at tempo 2 gives
    // 1; the same plan against any other call at tempo 1 gives 2, unless the exemption below turns
    // it into 0.
    if ((pass && first && tempo == kTempoPass) || (run && second && tempo == kTempoRun))
        return 1;
    const bool against = (pass && second && tempo == kTempoRun) || (run && first && tempo == kTempoPass);
    if (!against)
        return 0;
    if (pass && second && PlayTypeOffenseIs14())
        return 0;
    return 2;
}

void Refresh()
{
    if (!read.dirty)
        return;
    read.package = ComputePackage();
    read.tendency = ComputeTendency();
    read.dirty = false;
}

}  // namespace

int32_t DefensivePackage()
{
    Refresh();
    return read.package;
}

int32_t DefenseTendencyClass()
{
    Refresh();
    return read.tendency;
}

void MarkDefenseReadDirty()
{
    read.dirty = true;
}

// Three conditions must hold together: the side's setting is non-zero, the front command is not in
// the excluded list, and the run style is neither 43 nor 44.
bool UserDefenderHoldsCommand(const FieldPlayer& player)
{
    if (SideSettingGet(player.team, kHoldCommandSetting) == 0)
        return false;
    const uint8_t command = player.script[0].Opcode();
    for (const uint8_t excluded : kCommandsNotHeld) {
        if (command == excluded)
            return false;
    }
    const uint8_t pace = PlayStateOf(player).runStyle;
    return pace != kPursuitPaceA && pace != kPursuitPaceB;
}

namespace {

constexpr uint8_t kLookAroundCommand = 93;
constexpr int16_t kLookAroundTicks = 45;
constexpr int16_t kLookAroundRetry = 22;
constexpr float kStillFraction = 0.14678898f;
// Brings speed to the scale of kStillFraction: a speed up to about 0.026 (0.14678898 / 5.6422014)
// counts as still.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr core::Angle kFacingOffenceSlack = 0xAAAAA;  ///< 15 degrees
constexpr int32_t kQuarterbackLookSpan = 1631118;     ///< 35 degrees

/// The facing and moving headings that a coverage command keeps in its work area; null for another command.
struct LookHeadings {
    int32_t* facing;
    int32_t* moving;
};

// Both pointers are set or both are null, so callers test only the facing one. They point into the
// work area passed in and are valid no longer than it is.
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
        // The floor at zero matters: a countdown of 1 with a step of 2 would otherwise become -1,
        // and ZoneLookAround starts a look only at exactly zero.
        if (countdown != 0)
            countdown = static_cast<int16_t>(std::max(0, countdown - step));
    }
}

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
        // The countdown is refilled while the look-around is still the front command, so the wait
        // begins only once that command has gone.
        if (opcode == kLookAroundCommand) {
            countdown = kLookAroundTicks;
            continue;
        }
        if ((opcode != 37 && opcode != 39 && opcode != 40) || countdown != 0)
            continue;
        const bool still =
            defender->speed * kSpeedToFraction <= kStillFraction && PlayStateOf(*defender).turnSpeed <= kStillFraction;
        const bool facingOffence =
            core::AngleDistance(defender->heading & core::kAngleMask, core::kQuarterTurn * 3) <= kFacingOffenceSlack;
        if (still && facingOffence) {
            AssignEntity entity = AssignEntityOf(*defender);
            AssignPush(AssignKind::Player, defender->script.data(), {{kLookAroundCommand, 0, 0, 0}}, entity);
            // The opcode is read back, so the long wait is set only when the push really brought
            // the command to the front.
            if (defender->script[0].Opcode() == kLookAroundCommand)
                countdown = kLookAroundTicks;
        }
        // A defender who was moving, faced elsewhere or did not get the command waits 22 before he
        // is tested again.
        if (countdown == 0)
            countdown = kLookAroundRetry;
    }
}

void CoverageLookState(CommandWorkArea& work, const FieldPlayer& defender, const FieldPlayer* quarterback)
{
    const LookHeadings headings = HeadingsOf(work, defender.script[0].Opcode());
    if (headings.facing == nullptr || quarterback == nullptr)
        return;
    const core::Angle a = EntityAngleTo(*quarterback, defender);
    const core::Angle d = core::AngleDistance(a, quarterback->heading & core::kAngleMask);
    // The chance grows with the angle between the quarterback's heading and his line to the
    // defender: 14 when he looks straight at him, 47 at 17.5 degrees, 80 from 35 degrees on.
    const int32_t percent =
        std::clamp(14 + static_cast<int32_t>(static_cast<int64_t>(d) * 66 / kQuarterbackLookSpan), 14, 80);
    if (defender.script[0].Opcode() == 22)
        work.manCover.lookChance = static_cast<float>(percent) / 100.0f;
    const core::Angle toQuarterback = EntityAngleTo(defender, *quarterback);
    *headings.facing = toQuarterback;
    // Tells on which side of the defender the quarterback looks, so that the defender moves across
    // to that side. With the defender at 90 degrees and the quarterback heading 80, apart is 350;
    // the way back to the quarterback is 270, and a quarter turn more gives 0, the side he looks
    // to.
    const core::Angle apart = (quarterback->heading - a) & core::kAngleMask;
    *headings.moving = apart > core::kHalfTurn ? (toQuarterback + core::kQuarterTurn) & core::kAngleMask
                                               : (toQuarterback - core::kQuarterTurn) & core::kAngleMask;
}

// Called after CoverageLookState, this replaces the look at the quarterback, and the defender
// faces the way he moves.
void CopyCoverageLookFields(CommandWorkArea& work, const FieldPlayer& defender)
{
    const LookHeadings headings = HeadingsOf(work, defender.script[0].Opcode());
    if (headings.facing != nullptr)
        *headings.facing = *headings.moving;
}

}  // namespace match
