/*
 * Shares out a play's zone and spy assignments by where the defenders now stand. BuildCoverageList
 * records each eligible defender's script, mirrored for a flipped play, with the largest formation
 * x first; ReassignCoverage sorts the defenders by current x and gives each the first free record
 * of his own depth. The records live in the current play's information, so the list has to be
 * built before it can be handed out, and an empty list changes nothing. Defenders with a hot route
 * script are left out of both steps.
 */
#include "match/engine/coverage/coverage_list.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"

#include <algorithm>
#include <array>
#include <span>

namespace match {
namespace {

constexpr uint8_t kOpcodeMask = 0x7F;
constexpr uint8_t kLastMark = 0x80;
constexpr uint8_t kBlitzLegCommand = 30;
constexpr uint8_t kDeepCommand = 40;
constexpr uint8_t kHookCommand = 38;
constexpr uint8_t kSpyCommand = 84;
constexpr uint8_t kHookOwnSpotBit = 0x10;
constexpr float kDeepAlignment = 8.0f;
constexpr size_t kRecordCommands = kCoverageRecordCommands;

// The opcode is compared before the end mark is tested, so the last command still counts. Example:
// 0xA8 & 0x7F = 0x28 = 40 matches the deep command, although its 0x80 bit also ends the script.
bool Holds(std::span<const AssignmentCommand> script, uint8_t opcode)
{
    for (const AssignmentCommand& command : script) {
        if (command.Empty())
            break;
        if ((command.Opcode() & kOpcodeMask) == opcode)
            return true;
        if ((command.Opcode() & kLastMark) != 0)
            break;
    }
    return false;
}

bool HoldsCoverage(std::span<const AssignmentCommand> script)
{
    for (const uint8_t opcode : {uint8_t{37}, uint8_t{38}, uint8_t{39}, kDeepCommand, kSpyCommand}) {
        if (Holds(script, opcode))
            return true;
    }
    return false;
}

// This is the x of his formation spot, not of where he stands at the moment.
float AlignmentX(const FieldPlayer& player)
{
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    return spot[0];
}

uint8_t DefenceSide()
{
    return static_cast<uint8_t>(ScrimDefenseSide());
}

bool Flipped()
{
    const SideSelection* selection = SideSelectionOf(ScrimDefenseSide());
    return selection != nullptr && selection->mirror != 0;
}

/// A zone command mirrored for a flipped play by its opcode's own prepare.
void MirrorZone(AssignmentCommand& command)
{
    switch (command.Opcode() & kOpcodeMask) {
    case 37:
        ZoneFlatPrepare(command);
        break;
    case kHookCommand:
        ZoneHookPrepare(command);
        break;
    case 39:
        ZoneCurlFlatPrepare(command);
        break;
    case kDeepCommand:
        ZoneDeepPrepare(command);
        break;
    default:
        break;
    }
}

/// The hook command of a script, or null.
const CommandBytes* HookOf(std::span<const CommandBytes> script)
{
    // The result points into the given script, so it is good only as long as that array lives.
    for (const CommandBytes& command : script) {
        if (command[0] == 0)
            break;
        if ((command[0] & kOpcodeMask) == kHookCommand)
            return &command;
    }
    return nullptr;
}

}  // namespace

bool IsAssignmentCoverage(const AssignmentCommand* script, int32_t positionCode, bool includeBlitz)
{
    if (script == nullptr)
        return false;
    // The pointer carries no length: the script must end earlier with an empty or marked command,
    // or have kCoverageRecordCommands commands to read.
    const std::span<const AssignmentCommand> commands(script, kRecordCommands);
    if (HoldsCoverage(commands))
        return true;
    return includeBlitz && positionCode >= 13 && positionCode <= 16 && Holds(commands, kBlitzLegCommand);
}

// eligible is only ever cleared, for playing positions outside 13 to 18, so the caller must set it
// to 1 first. A null script is allowed and holds no command.
bool IsDeepCoverageDefender(const AssignmentCommand* script, const FieldPlayer& player, uint8_t& eligible)
{
    const std::span<const AssignmentCommand> commands(script, script != nullptr ? kRecordCommands : 0);
    switch (player.playingPosition) {
    case 13:
    case 14:
    case 15:
        return false;
    case 16:
        return Holds(commands, kDeepCommand);
    case 17:
    case 18: {
        float spot[2] = {};
        PlayerFormationSpot(player, spot);
        // The spot must be strictly more than 8 beyond the ball. With the ball at y 20, a spot at
        // 29 is deep by alignment alone, while one at 28 still needs the deep command.
        if (spot[1] - ScrimBallSpot().y > kDeepAlignment)
            return true;
        return Holds(commands, kDeepCommand);
    }
    default:
        eligible = 0;
        return false;
    }
}

int32_t BuildCoverageList()
{
    // The list lives in the play information of the current play, so that a snapshot holds it.
    PlayInfoState* info = GetPlayInfo();
    if (info == nullptr)
        return 0;
    PlayCoverageList& state = info->coverage;
    // Clearing the whole list drops the old commands too. HookOf reads a record up to a zero
    // opcode, so leftovers of an earlier play would pass for part of the script.
    state = {};
    const bool flipped = Flipped();
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* defender = PlayerRecordAt(DefenceSide(), index);
        if (defender == nullptr)
            continue;
        const std::span<const AssignmentCommand> script = PlayerAssignmentForPlay(*defender);
        if (script.empty() || !HoldsCoverage(script))
            continue;
        uint8_t eligible = 1;
        const bool deep = IsDeepCoverageDefender(script.data(), *defender, eligible);
        if (eligible == 0 || DefenseHotRouteScriptOf(*defender) != nullptr)
            continue;
        CoverageRecord& record = state.records[static_cast<size_t>(state.count)];
        record.alignmentX = AlignmentX(*defender);
        record.deep = deep ? 1 : 0;
        for (const AssignmentCommand& original : script) {
            if (original.Empty() || record.length >= static_cast<int32_t>(kRecordCommands))
                break;
            // Mirroring works on a copy, which leaves the play's own assignment alone and keeps a
            // rebuilt list from being mirrored twice.
            AssignmentCommand command = original;
            if (flipped)
                MirrorZone(command);
            record.script[static_cast<size_t>(record.length++)] = command.bytes;
            if ((original.Opcode() & kLastMark) != 0)
                break;
        }
        ++state.count;
    }
    // ReassignCoverage puts the defenders in this same order, largest x first, and the pairing
    // depends on the two agreeing.
    for (int32_t i = 0; i < state.count; ++i) {
        for (int32_t j = i + 1; j < state.count; ++j) {
            if (state.records[static_cast<size_t>(j)].alignmentX > state.records[static_cast<size_t>(i)].alignmentX)
                std::swap(state.records[static_cast<size_t>(i)], state.records[static_cast<size_t>(j)]);
        }
    }
    return state.count;
}

// Example: A lines up at x 10 and B at -4, neither of them deep, and by now A stands at -5 and B
// at 6. B comes first in the new order and takes the record made from A; A takes the one made from
// B.
void ReassignCoverage()
{
    std::array<FieldPlayer*, kPlayersPerSide> order{};
    std::array<float, kPlayersPerSide> xs{};
    int32_t n = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = PlayerRecordAt(DefenceSide(), index);
        if (defender == nullptr)
            continue;
        order[static_cast<size_t>(n)] = defender;
        xs[static_cast<size_t>(n)] =
            DefenseHotRouteScriptOf(*defender) != nullptr ? AlignmentX(*defender) : defender->position.x;
        ++n;
    }
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            if (xs[static_cast<size_t>(j)] > xs[static_cast<size_t>(i)]) {
                std::swap(xs[static_cast<size_t>(i)], xs[static_cast<size_t>(j)]);
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
            }
        }
    }
    PlayInfoState* info = GetPlayInfo();
    if (info == nullptr)
        return;
    PlayCoverageList& state = info->coverage;
    // Each call offers all records again, so a defender who has moved since the last call can end
    // up with a different one.
    for (CoverageRecord& record : state.records)
        record.taken = 0;
    for (int32_t i = 0; i < n; ++i) {
        FieldPlayer& defender = *order[static_cast<size_t>(i)];
        if (DefenseHotRouteScriptOf(defender) != nullptr)
            continue;
        const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(defender);
        if (own.empty() || !HoldsCoverage(own))
            continue;
        uint8_t eligible = 1;
        const bool deep = IsDeepCoverageDefender(own.data(), defender, eligible);
        if (eligible == 0)
            continue;
        for (int32_t r = 0; r < state.count; ++r) {
            CoverageRecord& record = state.records[static_cast<size_t>(r)];
            // Deep records go to deep defenders and the rest to the others. Both sides use the
            // same test on the formation spot, so walking up before the snap doesn't change a
            // defender's group.
            if (record.taken != 0 || (record.deep != 0) != deep)
                continue;
            record.taken = 1;
            // The flag bit is changed in a copy, because the stored record may go to another
            // defender on the next call.
            std::array<CommandBytes, kRecordCommands> script = record.script;
            for (CommandBytes& command : script) {
                if ((command[0] & kOpcodeMask) == kHookCommand)
                    command[3] = static_cast<uint8_t>(command[3] & ~kHookOwnSpotBit);
            }
            std::array<CommandBytes, kRecordCommands> ownBytes{};
            for (size_t c = 0; c < own.size() && c < kRecordCommands; ++c)
                ownBytes[c] = own[c].bytes;
            const CommandBytes* mine = HookOf(ownBytes);
            const CommandBytes* theirs = HookOf(script);
            // The bit is set when the taker's own hook differs from the record's in byte 1 or 2,
            // or when just one of the scripts has a hook. With no hook on either side nothing
            // differs.
            const bool differ = (mine == nullptr) != (theirs == nullptr) ||
                                (mine != nullptr && ((*mine)[1] != (*theirs)[1] || (*mine)[2] != (*theirs)[2]));
            if (differ) {
                for (CommandBytes& command : script) {
                    if ((command[0] & kOpcodeMask) == kHookCommand)
                        command[3] = static_cast<uint8_t>(command[3] | kHookOwnSpotBit);
                }
            }
            // A defender who finds no free record of his depth never gets here, and nothing is
            // stored for him.
            AudibleStore(defender, script.data(), record.length);
            break;
        }
    }
}

}  // namespace match
