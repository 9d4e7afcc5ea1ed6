// The defense's changes between the call and the snap: line shifts, linebacker blitzes, drops and spies, and the
// safeties' deep zones moved by a shift type. Each changed defender gets his new hot-route script, and the coverage
// list follows every change.
#include "match/assign/presnap/presnap_motion.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/presnap_setup.h"
#include "match/world/presnap/hot_routes.h"

#include <algorithm>
#include <array>

namespace match {
namespace {

constexpr uint8_t kOpPassRush = 2;
constexpr uint8_t kOpManCoverage = 22;
constexpr uint8_t kOpBlitz = 30;
constexpr uint8_t kOpDeepZone = 40;
constexpr uint8_t kOpHoldAlignment = 48;
constexpr int32_t kTypeBlitz = 9;
constexpr int32_t kTypeZoneDrop = 11;
constexpr int32_t kTypeLineLeft = 14;
constexpr int32_t kTypeLineRight = 15;
// Kinds run 0 to 8. They double as the hot-route types below kTypeBlitz, which is why
// SafetyZoneShift can hand a mapped kind straight to HotRouteApply.
constexpr int32_t kDeepZoneKinds = 9;
constexpr int32_t kTypeManInside = 16;
constexpr int32_t kTypeManOutside = 17;
/// The receiver by slot when the play names none there.
constexpr std::array<uint8_t, 5> kDefaultReceivers = {3, 5, 4, 2, 1};

/// The deep-zone kind that each safety shift type maps a kind to.
constexpr std::array<std::array<uint8_t, kDeepZoneKinds>, 4> kSafetyShift = {{
    {2, 3, 2, 0, 3, 5, 2, 3, 4},
    {3, 4, 3, 1, 4, 2, 3, 4, 8},
    {2, 4, 5, 3, 8, 5, 5, 8, 8},
    {3, 3, 0, 3, 1, 2, 3, 3, 4},
}};

enum class Group { Line, Linebackers };

// Positions 10 to 12 count as line and 13 to 15 as linebackers; a player outside both ranges, such
// as a 16 or 17, belongs to neither group.
bool InGroup(const FieldPlayer& player, Group group)
{
    const uint8_t role = player.playingPosition;
    return group == Group::Line ? role >= 10 && role <= 12 : role >= 13 && role <= 15;
}

// One match is enough: the search covers the whole assignment, not just its first command, and the
// mask is applied before the compare.
bool AssignmentHas(const FieldPlayer& player, std::initializer_list<uint8_t> opcodes)
{
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(player))
        if (std::find(opcodes.begin(), opcodes.end(), command.Opcode() & kAssignOpcodeMask) != opcodes.end())
            return true;
    return false;
}

// Uses the formation spot instead of the live position, so a defender who has already wandered
// across the ball still counts for the side he lines up on.
float FormationX(FieldPlayer& player)
{
    Vec2 spot{};
    FormationSpotForPlayer(player, spot);
    return spot.x;
}

/// Builds and stores the defender's new script of that type; a blitz may lose its second byte.
void HotRouteApply(FieldPlayer& defender, int32_t type, bool clearBlitzByte)
{
    AudibleSelect(defender.index);
    StoredScript script{};
    // When no script can be built for this type, nothing is stored and the defender keeps what he
    // had.
    if (!HotRouteBuildType(type, defender, BlitzFollow::Ignore, script))
        return;
    // The byte is cleared in the finished script, before the store, and in every blitz command it
    // holds.
    if (clearBlitzByte)
        for (CommandBytes& command : script)
            if ((command[0] & 0x7F) == kOpBlitz)
                command[1] = 0;
    AudibleStore(defender, script.data(), kScriptCommands);
}

void Reset(FieldPlayer& defender)
{
    AudibleSelect(defender.index);
    (void)AudibleCancel(defender.index);  // a defender with no audible to cancel needs nothing more
}

/// The offense player in the play's receiver slot, else the slot's default receiver.
FieldPlayer* ReceiverInSlot(int32_t slot)
{
    // Slots run 0 to 4; both double-cover calls treat the null answer as nothing to do.
    if (slot < 0 || slot >= static_cast<int32_t>(kDefaultReceivers.size()))
        return nullptr;
    const int32_t offense = ScrimOffenseSide();
    uint8_t route = 0;
    // A spot of kPlayersPerSide or more means the play names nobody, so slot 0 then falls back to
    // player 3 and slot 4 to player 1.
    uint8_t spot = PlayReceiverSlot(offense, static_cast<size_t>(slot), route);
    if (spot >= kPlayersPerSide)
        spot = kDefaultReceivers[static_cast<size_t>(slot)];
    return PlayerRecordAt(static_cast<uint8_t>(offense), spot);
}

bool IsLineman(const FieldPlayer& player)
{
    return InGroup(player, Group::Line);
}

/// The defender whom the user steers, when he is not a lineman.
FieldPlayer* UserCoverer()
{
    const auto side = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(side, index);
        // The first steered defender decides the answer: if he is a lineman the result is null,
        // and the search does not go on to another.
        if (player != nullptr && (player->flags & kEntityUserSteered) != 0)
            return IsLineman(*player) ? nullptr : player;
    }
    return nullptr;
}

}  // namespace

// Puts the user's own defender on the receiver with a man script. The receiver is named before the
// script is built, and the targets of the whole defense are picked again afterwards.
void DoubleCoverReceiver(int32_t slot)
{
    FieldPlayer* receiver = ReceiverInSlot(slot);
    FieldPlayer* defender = UserCoverer();
    if (receiver == nullptr || defender == nullptr)
        return;
    AudibleSetReceiverToAssign(receiver->index);
    HotRouteApply(*defender, kTypeManInside, false);
    AssignManCoverageTargets();
}

// Moves the defender already assigned to the receiver to his inside or outside, then locks that
// target. Without such a defender nothing changes.
void DoubleCoverBracket(int32_t slot, int32_t side)
{
    FieldPlayer* receiver = ReceiverInSlot(slot);
    if (receiver == nullptr)
        return;
    FieldPlayer* defender = NearestDefenderAssignedTo(*receiver);
    if (defender == nullptr)
        return;
    const bool left = receiver->position.x < ScrimBallSpot().x;
    // Side 1 means the right of the field and any other value the left. With the ball at x 0 and
    // the receiver at -10, side 1 is toward the ball and gives the inside type; side 0 gives the
    // outside type.
    const bool outside = left ? side != 1 : side == 1;
    AudibleSetReceiverToAssign(receiver->index);
    HotRouteApply(*defender, outside ? kTypeManOutside : kTypeManInside, false);
    AudibleLockManTarget(*defender);
}

// Kinds 0 to 4 act on the line: spread, pinch, all right, all left, reset. Kinds 5, 6 and 9 act on
// all linebackers: blitz, drop, reset. Kinds 7 and 8 blitz one linebacker. An unknown kind changes
// nobody, yet the coverage list is still rebuilt.
void DefAudible(int32_t kind)
{
    const uint8_t side = static_cast<uint8_t>(ScrimDefenseSide());
    const float ballX = ScrimBallSpot().x;
    AudibleEditOn();
    // These kinds need the whole group compared before anyone is changed, so they have a loop of
    // their own.
    if (kind == 7 || kind == 8) {
        FieldPlayer* chosen = nullptr;
        float chosenX = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr || !InGroup(*player, Group::Linebackers))
                continue;
            const float x = FormationX(*player);
            // Kind 7 keeps the smallest x and kind 8 the largest. With linebackers at -5, 0 and 6,
            // kind 7 picks -5 and kind 8 picks 6; a tie stays with the lower index.
            if (chosen == nullptr || (kind == 7 ? x < chosenX : x > chosenX)) {
                chosen = player;
                chosenX = x;
            }
        }
        if (chosen != nullptr)
            HotRouteApply(*chosen, kTypeBlitz, false);
    } else {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            // A defender exactly over the ball counts as left, so kind 0 sends him left and kind 1
            // sends him right.
            const bool right = FormationX(*player) > ballX;
            switch (kind) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                if (!InGroup(*player, Group::Line))
                    break;
                if (kind == 4)
                    Reset(*player);
                else if (kind == 0)
                    HotRouteApply(*player, right ? kTypeLineRight : kTypeLineLeft, false);
                else if (kind == 1)
                    HotRouteApply(*player, right ? kTypeLineLeft : kTypeLineRight, false);
                else
                    HotRouteApply(*player, kind == 2 ? kTypeLineRight : kTypeLineLeft, false);
                break;
            case 5:
                if (InGroup(*player, Group::Linebackers))
                    HotRouteApply(*player, kTypeBlitz, true);
                break;
            case 6:
                // Linebackers whose assignment has none of these three opcodes keep their present
                // job.
                if (InGroup(*player, Group::Linebackers) &&
                    AssignmentHas(*player, {kOpHoldAlignment, kOpManCoverage, kOpPassRush}))
                    HotRouteApply(*player, kTypeZoneDrop, false);
                break;
            case 9:
                if (InGroup(*player, Group::Linebackers))
                    Reset(*player);
                break;
            default:
                break;
            }
        }
    }
    // Editing ends before the coverage list is built, and both happen on each path through the
    // kinds.
    AudibleEditOff();
    (void)BuildCoverageList();  // the list itself is what is read; its count is not
}

// Replaces each safety's deep zone by the kind the table gives. Type 0 turns kind 4 into 3, while
// type 1 turns it into 4. A safety without a deep zone command is passed over.
void SafetyZoneShift(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(kSafetyShift.size()))
        return;
    const uint8_t side = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(side, index);
        if (player == nullptr || (player->playingPosition != 17 && player->playingPosition != 18))
            continue;
        const auto assignment = PlayerAssignmentForPlay(*player);
        const auto deep = std::find_if(assignment.begin(), assignment.end(), [](const AssignmentCommand& c) {
            return (c.Opcode() & kAssignOpcodeMask) == kOpDeepZone;
        });
        if (deep == assignment.end())
            continue;
        // A copy is taken because ZoneDeepPrepare changes the command it is given, and the play's
        // own assignment must stay as it is.
        AssignmentCommand zone = *deep;
        // On a flipped play the command is prepared first, since the kind is read from its second
        // byte afterwards.
        if (SidePlayFlipped(ScrimDefenseSide()))
            ZoneDeepPrepare(zone);
        const uint8_t kind = zone.bytes[1];
        // The kind indexes a table row of nine entries, so a larger value has to be dropped before
        // the lookup.
        if (kind >= kDeepZoneKinds)
            continue;
        const uint8_t mapped = kSafetyShift[static_cast<size_t>(type)][kind];
        AudibleEditOn();
        if (mapped < kDeepZoneKinds)
            HotRouteApply(*player, mapped, false);
        AudibleEditOff();
        (void)BuildCoverageList();  // the list itself is what is read; its count is not
    }
}

}  // namespace match
