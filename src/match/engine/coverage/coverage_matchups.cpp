/*
 * Keeps the man coverage tables of the current play and answers from them who covers whom.
 * SortReceiversByX puts the receivers into slots 1 to 5 by x, ComputeReceiverPicks ranks them by
 * formation x, and ManTarget turns ranks, defensive package and presets into a receiver for one
 * defender. Until an assignment is made, CoverageSlotOf reads slots from scripts; afterwards it
 * reads assignedSlot, unless a ManTablesHeldInvalid is alive. The tables are reached through
 * Area(), which can be null, while the first preset load failure is held outside the play.
 */
#include "match/engine/coverage/coverage_matchups.h"

#include "anim/layers.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"
#include "match/setup/match_teams.h"
#include "match/world/match_services.h"
#include "pending/match_steps.h"
#include "tdb/query.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace match {
namespace {

using tdb::literals::operator""_q;
constexpr uint8_t kManCoverageCommand = 22;
constexpr uint8_t kPressCommand = 41;
constexpr uint8_t kPressTurnCommand = 91;
constexpr uint8_t kAlignCommand = 42;
constexpr int16_t kSortedValue = 30;
constexpr int16_t kResortTicks = 150;
constexpr int32_t kPresetSearch = 11;
constexpr std::array<uint8_t, 2> kSafetyRoles = {17, 18};
constexpr uint8_t kCornerRole = 16;

/// The area of the current play: the head of the play information, null while that block does not exist.
CoverageMatchups* Area()
{
    PlayInfoState* info = GetPlayInfo();
    return info != nullptr ? &info->matchups : nullptr;
}
/// The first failure to read the preset matchups in this match; the match reports it when it ends.
tdb::DbResult presetLoadFailure = tdb::DbResult::Ok;

FieldPlayer* Offence(uint8_t index)
{
    if (index >= kPlayersPerSide)
        return nullptr;
    return PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index);
}

FieldPlayer* Defence(uint8_t index)
{
    if (index >= kPlayersPerSide)
        return nullptr;
    return PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
}

/// The receiver slot that the defender's coverage names: his assigned slot once the assignment is made, else the
/// slot byte of the first command of his own script, or of the command given.
uint8_t CoverageSlotOf(const FieldPlayer& defender, uint8_t unsetAs,
                       const std::array<uint8_t, 4>* firstCommand = nullptr)
{
    // unsetAs replaces the unset marker, so each caller decides what a defender without a slot
    // looks like to it. Before the assignment the slot comes straight from byte 1 of a command and
    // unsetAs plays no part.
    if (Area() != nullptr && Area()->assignmentMade != 0 && defender.index < kPlayersPerSide) {
        const uint8_t slot = Area()->assignedSlot[defender.index];
        return slot == kSlotUnset ? unsetAs : slot;
    }
    return firstCommand != nullptr ? (*firstCommand)[1] : defender.script[0].bytes[1];
}

// Slots count from 1 and the array from 0, so slot 3 reads receiverSlots[2]. Anything outside 1 to
// 5 gives null, which lets callers pass marker values.
FieldPlayer* ReceiverOfSlot(uint8_t slot)
{
    if (Area() == nullptr || slot < 1 || slot > 5)
        return nullptr;
    return Offence(Area()->receiverSlots[slot - 1]);
}

// Null means that nobody with this id is among the side's current player records.
FieldPlayer* PlayerByPgid(uint8_t side, int32_t pgid)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(side, index);
        if (player != nullptr && player->playerId == pgid)
            return player;
    }
    return nullptr;
}

bool AssignmentHolds(const FieldPlayer& player, uint8_t opcode)
{
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(player)) {
        if (command.Opcode() == opcode)
            return true;
    }
    return false;
}

/// Repeated adjacent swaps by x, largest first, at most as many passes as there are slots.
void SortSlotsByX(std::array<uint8_t, 5>& slots)
{
    // Positions are the live ones: x values -4, 10, 3 become 10, 3, -4 in one pass. A slot without
    // a player is never swapped, so players on either side of it are not compared with each other.
    for (size_t pass = 0; pass < slots.size(); ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < slots.size(); ++i) {
            const FieldPlayer* a = Offence(slots[i]);
            const FieldPlayer* b = Offence(slots[i + 1]);
            if (a != nullptr && b != nullptr && b->position.x > a->position.x) {
                std::swap(slots[i], slots[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// A target already recorded for the defender himself also makes the receiver taken. For a second
// target the receiver must be neither a primary nor a secondary target of anyone.
bool IsFreeTarget(const FieldPlayer* receiver, bool second)
{
    if (receiver == nullptr || Area() == nullptr)
        return false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        if (Area()->primaryTarget[index] == receiver->index)
            return false;
        if (second && Area()->secondaryTarget[index] == receiver->index)
            return false;
    }
    return true;
}

float FormationX(const FieldPlayer& player)
{
    float spot[2] = {0, 0};
    PlayerFormationSpot(player, spot);
    return spot[0];
}

// Chooses by the defensive package, the defender's side of the ball and the ranked picks, then
// lets the presets overrule that choice. Whatever comes out must still be free and its gate open,
// so even a preset receiver can end as null.
FieldPlayer* ManTarget(const FieldPlayer& defender, bool second)
{
    if (Area() == nullptr)
        return nullptr;
    if (Area()->picksMade == 0)
        ComputeReceiverPicks();
    const auto pick = [](ReceiverPick p) { return Offence(Area()->picks[static_cast<size_t>(p)]); };
    FieldPlayer* r0 = pick(ReceiverPick::LargestX);
    FieldPlayer* r1 = pick(ReceiverPick::SecondX);
    FieldPlayer* r2 = pick(ReceiverPick::ThirdX);
    FieldPlayer* r5 = pick(ReceiverPick::ThirdSmallestX);
    FieldPlayer* r6 = pick(ReceiverPick::SecondSmallestX);
    FieldPlayer* r7 = pick(ReceiverPick::SmallestX);
    const int32_t k = DefensivePackage();
    const bool scheme = IsSchemeRoute(defender);
    const float x = FormationX(defender);
    const float bx = ScrimBallSpot().x;
    const auto free = [&](FieldPlayer* r) { return r != nullptr && IsFreeTarget(r, second); };
    // Takes the second receiver in from the edge on the defender's side. Only if that rank is
    // empty does it go on to the third, and a defender level with the ball gets nobody.
    const auto cornerRule = [&]() -> FieldPlayer* {
        if (free(r1) && x > bx)
            return r1;
        if (free(r6) && x < bx)
            return r6;
        if (free(r5) && r1 == nullptr && x > bx)
            return r5;
        if (free(r2) && r6 == nullptr && x < bx)
            return r2;
        return nullptr;
    };
    // Tries one of the two third-ranked receivers by the defender's side of the ball, then the
    // same two with the sides reversed, so he can end up with a receiver from the other side.
    const auto otherRule = [&]() -> FieldPlayer* {
        if (free(r5) && x < bx)
            return r5;
        if (free(r2) && x > bx)
            return r2;
        if (free(r5) && x > bx)
            return r5;
        if (free(r2) && x < bx)
            return r2;
        return nullptr;
    };
    FieldPlayer* choice = nullptr;
    const bool corner = defender.playingPosition == kCornerRole;
    // With both receivers present and the ball at x 0, a defender at x 4 gets r1 and one at -4
    // gets r6. If one of them is missing, the other is taken whatever the side.
    if (k == 1 && scheme)
        choice = r6 == nullptr || (r1 != nullptr && x >= bx) ? r1 : r6;
    else if (k == 2 && scheme)
        choice = cornerRule();
    else if (k == 3 && scheme)
        choice = corner ? cornerRule() : otherRule();
    if (corner && !scheme) {
        // No package rule has run for this defender, so choice is still null here: without an edge
        // receiver he gets the fallback in package 0 and nobody in the others.
        if (x > bx)
            choice = r0 != nullptr ? r0 : (k == 0 ? r6 : choice);
        else if (x < bx)
            choice = r7 != nullptr ? r7 : (k == 0 ? r1 : choice);
    }
    // The inner call drops a receiver reserved for another defender; the outer one puts the
    // defender's own preset receiver in place of the result when that receiver is in a slot.
    choice = PresetMatchReceiver(defender, PresetMatchAllows(choice, defender));
    const uint8_t gate = second ? Area()->toggleB : Area()->toggleA;
    const PassTargetInfo* info = GetPassTargetInfo();
    if (!IsFreeTarget(choice, second) || gate == 0 || (info != nullptr && info->flags != 0))
        return nullptr;
    return choice;
}

}  // namespace

void CoverageMatchupsStart()
{
    CoverageMatchups* area = Area();
    if (area == nullptr)
        return;
    // The play information's registration opens the first man-target gate and shuts the second; each toggle of the
    // coverage flags swaps them.
    area->toggleA = 1;
    area->toggleB = 0;
    ResetCoverageAssignments();
}

CoverageMatchups* GetCoverageMatchups()
{
    return Area();
}

bool LoadPresetMatchups()
{
    if (Area() == nullptr)
        return false;
    // All entries are emptied first. The lookups stop at the first entry without a defender, so
    // leftovers behind the new ones would break that rule.
    for (PresetMatchup& entry : Area()->presets)
        entry = {0, kNoPresetPgid, kNoPresetPgid, 0, 0, {0, 0}};
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    int32_t defender = 0;
    int32_t matched = 0;
    tdb::DbScan rows("select PGID into ?, PMID into ? from MLAS where TGID = ? and MLTP = 1 order by PGID, PMID"_q,
                     &defender, &matched, TeamDbTeamId(defence));
    size_t kept = 0;
    while (kept < Area()->presets.size() && rows.Next()) {
        const FieldPlayer* player = PlayerByPgid(defence, defender);
        // A row is dropped when its defender isn't on the field or has no man command in this
        // play. kept advances only for rows that stay, which leaves no gap in the table.
        if (player == nullptr || !AssignmentHolds(*player, kManCoverageCommand))
            continue;
        PresetMatchup& entry = Area()->presets[kept++];
        // An entry becomes active, with its priority, only when the assignment applies it to an exchange.
        entry.defenderPgid = defender;
        entry.matchedPgid = matched;
    }
    const tdb::DbResult read = rows.Result();
    // Only the first failure is remembered. Entries read before a failure stay in the table even
    // though the call returns false.
    if (read != tdb::DbResult::Ok && presetLoadFailure == tdb::DbResult::Ok)
        presetLoadFailure = read;
    return read == tdb::DbResult::Ok;
}

tdb::DbResult PresetMatchupsLoadFailure()
{
    return presetLoadFailure;
}

void PresetMatchupsLoadClear()
{
    presetLoadFailure = tdb::DbResult::Ok;
}

// Turns a receiver away when the presets keep him for someone else. The first entry naming him
// decides, and a receiver without an entry is open to every defender.
FieldPlayer* PresetMatchAllows(FieldPlayer* receiver, const FieldPlayer& defender)
{
    if (receiver == nullptr || Area() == nullptr)
        return receiver;
    for (int32_t i = 0; i < kPresetSearch; ++i) {
        const PresetMatchup& entry = Area()->presets[static_cast<size_t>(i)];
        if (entry.defenderPgid == kNoPresetPgid)
            break;
        if (entry.matchedPgid == receiver->playerId)
            return entry.defenderPgid == defender.playerId ? receiver : nullptr;
    }
    return receiver;
}

// Only the defender's first entry counts. If its receiver is in none of the five slots, the
// fallback is returned and no later entry is tried.
FieldPlayer* PresetMatchReceiver(const FieldPlayer& defender, FieldPlayer* fallback)
{
    if (Area() == nullptr)
        return fallback;
    for (const PresetMatchup& entry : Area()->presets) {
        if (entry.defenderPgid == kNoPresetPgid)
            break;
        if (entry.defenderPgid != defender.playerId)
            continue;
        for (const uint8_t slot : Area()->receiverSlots) {
            FieldPlayer* receiver = Offence(slot);
            if (receiver != nullptr && receiver->playerId == entry.matchedPgid)
                return receiver;
        }
        return fallback;
    }
    return fallback;
}

// Counts only entries that ApplyPresetMatchups has made active. On true, *defender can still be
// null if he isn't on the field; on false it is left untouched.
bool PresetMatchDefender(const FieldPlayer& player, FieldPlayer** defender)
{
    if (Area() == nullptr)
        return false;
    for (const PresetMatchup& entry : Area()->presets) {
        if (entry.defenderPgid == kNoPresetPgid)
            break;
        if (entry.matchedPgid == player.playerId && entry.active != 0) {
            if (defender != nullptr)
                *defender = PlayerByPgid(static_cast<uint8_t>(ScrimDefenseSide()), entry.defenderPgid);
            return true;
        }
    }
    return false;
}

// Works for a player of either side and returns his partner from the active entry with the highest
// priority, which is the latest exchange. True can come with a null partner when the other player
// isn't on the field.
bool BestPresetMatch(const FieldPlayer& player, FieldPlayer** partner)
{
    if (partner != nullptr)
        *partner = nullptr;
    if (Area() == nullptr)
        return false;
    const PresetMatchup* best = nullptr;
    for (const PresetMatchup& entry : Area()->presets) {
        if (entry.defenderPgid == kNoPresetPgid)
            break;
        if (entry.defenderPgid != player.playerId && entry.matchedPgid != player.playerId)
            continue;
        // An inactive entry naming this player ends the search without a match, even if an active
        // one came before it.
        if (entry.active == 0) {
            best = nullptr;
            break;
        }
        if (best == nullptr || entry.priority > best->priority)
            best = &entry;
    }
    if (best == nullptr)
        return false;
    if (partner != nullptr) {
        const bool isDefender = best->defenderPgid == player.playerId;
        const int32_t other = isDefender ? best->matchedPgid : best->defenderPgid;
        const int32_t side = isDefender ? ScrimOffenseSide() : ScrimDefenseSide();
        *partner = PlayerByPgid(static_cast<uint8_t>(side), other);
    }
    return true;
}

// The handle is 0 when no defender has this id.
uint32_t DefensePlayerByPgid(int32_t pgid)
{
    const FieldPlayer* player = PlayerByPgid(static_cast<uint8_t>(ScrimDefenseSide()), pgid);
    return player != nullptr ? player->Handle() : 0;
}

void SortReceiversByX()
{
    if (Area() == nullptr)
        return;
    // Each sort winds both countdowns up again, so neither re-sort can run out while the receivers
    // are still being sorted every pre-snap frame.
    Area()->value30 = kSortedValue;
    Area()->resortCountdown = kResortTicks;
    const PassTargetInfo* info = GetPassTargetInfo();
    // Without pass target information the slots are emptied instead of keeping the receivers of an
    // earlier sort.
    for (size_t i = 0; i < Area()->receiverSlots.size(); ++i)
        Area()->receiverSlots[i] = info != nullptr ? info->receivers[i] : kNoPlayerIndex;
    SortSlotsByX(Area()->receiverSlots);
    Area()->resortedSlots = Area()->receiverSlots;
}

void TickReceiverResort()
{
    // A negative countdown means that the re-sort is done. From 150 in steps of 2, the
    // seventy-fifth call leaves 0 and the seventy-sixth gives -2 and sorts.
    if (Area() == nullptr || Area()->resortCountdown < 0)
        return;
    Area()->resortCountdown = static_cast<int16_t>(Area()->resortCountdown - 2);
    // Only the second copy is sorted again; receiverSlots keeps its order, because the defenders'
    // slot numbers refer to it.
    if (Area()->resortCountdown < 0)
        SortSlotsByX(Area()->resortedSlots);
}

// Ranks the eligible receivers by formation x from both ends, keeping three at each. Places that
// can't be filled stay at kNoPlayerIndex, and ManTarget reads those as a missing receiver.
void ComputeReceiverPicks()
{
    if (Area() == nullptr)
        return;
    Area()->picks.fill(kNoPlayerIndex);
    static constexpr std::array<int32_t, 8> kTightCodes = {29, 43, 51, 54, 140, 155, 156, 218};
    const int32_t code = PlaybookPlayCode(ScrimSnapOffenseSide());
    const bool spread = std::find(kTightCodes.begin(), kTightCodes.end(), code) == kTightCodes.end();
    float backMax = 0.0f;
    float backMin = 0.0f;
    std::array<float, 3> high{};
    std::array<float, 3> low{};
    std::array<uint8_t, 3> highIndex = {kNoPlayerIndex, kNoPlayerIndex, kNoPlayerIndex};
    std::array<uint8_t, 3> lowIndex = {kNoPlayerIndex, kNoPlayerIndex, kNoPlayerIndex};
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = Offence(index);
        if (player == nullptr)
            continue;
        const uint8_t type = FormationSlotType(*player);
        // With a listed play code, types 1, 3 and 4 are all ranked together. With any other code
        // type 1 is left out and type 4 goes only into picks 3 and 4.
        if (type != 3 && type != 4 && !(type == 1 && !spread))
            continue;
        const float x = FormationX(*player);
        if (spread && type != 3) {
            // The test for an empty pick lets the first player in whatever his x: at -3 he would
            // fail the comparison with the starting value of 0.
            if (Area()->picks[3] == kNoPlayerIndex || x > backMax) {
                backMax = x;
                Area()->picks[3] = index;
            }
            if (Area()->picks[4] == kNoPlayerIndex || x < backMin) {
                backMin = x;
                Area()->picks[4] = index;
            }
            continue;
        }
        for (size_t i = 0; i < 3; ++i) {
            // Insertion into a short sorted list: with 12 and 5 held, an x of 8 moves 5 to third
            // place and takes second. On equal x the player found first keeps the better place.
            if (highIndex[i] == kNoPlayerIndex || x > high[i]) {
                for (size_t j = 2; j > i; --j) {
                    high[j] = high[j - 1];
                    highIndex[j] = highIndex[j - 1];
                }
                high[i] = x;
                highIndex[i] = index;
                break;
            }
        }
        for (size_t i = 0; i < 3; ++i) {
            if (lowIndex[i] == kNoPlayerIndex || x < low[i]) {
                for (size_t j = 2; j > i; --j) {
                    low[j] = low[j - 1];
                    lowIndex[j] = lowIndex[j - 1];
                }
                low[i] = x;
                lowIndex[i] = index;
                break;
            }
        }
    }
    // Three receivers at x 20, 5 and -15 fill picks 0, 1, 2 in that order and picks 7, 6, 5 in the
    // reverse one, so the same player appears in both groups.
    Area()->picks[0] = highIndex[0];
    Area()->picks[1] = highIndex[1];
    Area()->picks[2] = highIndex[2];
    Area()->picks[7] = lowIndex[0];
    Area()->picks[6] = lowIndex[1];
    Area()->picks[5] = lowIndex[2];
    Area()->picksMade = 1;
}

// A null receiver clears the entry, which makes the earlier target free again for IsFreeTarget.
void SetPrimaryManTarget(const FieldPlayer& defender, const FieldPlayer* receiver)
{
    if (Area() != nullptr && defender.index < kPlayersPerSide)
        Area()->primaryTarget[defender.index] = receiver != nullptr ? receiver->index : kNoPlayerIndex;
}

void SetSecondaryManTarget(const FieldPlayer& defender, const FieldPlayer* receiver)
{
    if (Area() != nullptr && defender.index < kPlayersPerSide)
        Area()->secondaryTarget[defender.index] = receiver != nullptr ? receiver->index : kNoPlayerIndex;
}

FieldPlayer* DefenderWithPrimaryTarget(const FieldPlayer& receiver)
{
    if (Area() == nullptr)
        return nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        if (Area()->primaryTarget[index] == receiver.index)
            return Defence(index);
    }
    return nullptr;
}

FieldPlayer* DefenderWithSecondaryTarget(const FieldPlayer& receiver)
{
    if (Area() == nullptr)
        return nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        if (Area()->secondaryTarget[index] == receiver.index)
            return Defence(index);
    }
    return nullptr;
}

// Returns 1 to 5, or 0 for a player in no slot, so a caller must rule out 0 before using the
// result as an array position.
int32_t ReceiverSlotOf(const FieldPlayer& receiver)
{
    if (Area() == nullptr)
        return 0;
    for (size_t i = 0; i < Area()->receiverSlots.size(); ++i) {
        if (Area()->receiverSlots[i] == receiver.index)
            return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

// A defender whose slot names nobody gets the receiver of slot 1. The result is null only when
// that slot is empty too.
FieldPlayer* ManCoverageReceiver(const FieldPlayer& defender, const std::array<uint8_t, 4>* firstCommand)
{
    const uint8_t slot = CoverageSlotOf(defender, kSlotZoneLinemen, firstCommand);
    FieldPlayer* receiver = ReceiverOfSlot(slot);
    return receiver != nullptr ? receiver : ReceiverOfSlot(1);
}

// With several defenders on the receiver, the one with the lowest index is returned.
FieldPlayer* DefenderCoveringReceiver(const FieldPlayer& receiver)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defence(index);
        if (defender == nullptr)
            continue;
        const uint8_t slot = CoverageSlotOf(*defender, kSlotNoManCoverage);
        if (slot >= 1 && slot <= 5 && ReceiverOfSlot(slot) == &receiver)
            return defender;
    }
    return nullptr;
}

bool IsHelpDefender(const FieldPlayer& defender)
{
    if (Area() == nullptr)
        return false;
    return std::find(Area()->helpDefender.begin(), Area()->helpDefender.end(), defender.index) !=
           Area()->helpDefender.end();
}

// Counts defenders whose play assignment holds a man command with a nonzero slot byte and whose
// assigned slot is the receiver's. A receiver in no slot has number 0, and slot 0 is skipped, so
// nobody counts for him.
int32_t CountDefendersCovering(const FieldPlayer* receiver, FieldPlayer** first)
{
    if (first != nullptr)
        *first = nullptr;
    if (receiver == nullptr || Area() == nullptr)
        return 0;
    const int32_t receiverSlot = ReceiverSlotOf(*receiver);
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defence(index);
        if (defender == nullptr)
            continue;
        bool coverage = false;
        for (const AssignmentCommand& command : PlayerAssignmentForPlay(*defender)) {
            if (command.Opcode() == kManCoverageCommand && command.bytes[1] != 0)
                coverage = true;
        }
        const uint8_t slot = Area()->assignedSlot[index];
        if (!coverage || slot == 0 || slot >= kSlotZoneLinemen || slot != receiverSlot)
            continue;
        ++count;
        if (first == nullptr)
            continue;
        const bool keptSafety = *first != nullptr && std::find(kSafetyRoles.begin(), kSafetyRoles.end(),
                                                               (*first)->playingPosition) != kSafetyRoles.end();
        // A corner replaces a safety found earlier, and no other pair is reordered. With a safety
        // at index 3 and a corner at index 8, the count is 2 and the corner is returned.
        if (*first == nullptr || (keptSafety && defender->playingPosition == kCornerRole))
            *first = defender;
    }
    return count;
}

// This count reads the first command of each live script, not assignedSlot, so it follows changes
// made to the scripts after the assignment.
int32_t SafetyHelpCount(const FieldPlayer& player, FieldPlayer** first)
{
    if (first != nullptr)
        *first = nullptr;
    const int32_t number = ReceiverSlotOf(player);
    if (number == 0)
        return 0;
    int32_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defence(index);
        if (defender == nullptr || defender->script[0].Opcode() != kManCoverageCommand ||
            defender->script[0].bytes[1] != number)
            continue;
        if (count == 0 && first != nullptr)
            *first = defender;
        ++count;
    }
    return count;
}

// Clears targets, slots and flags but leaves the gates, presets and receiver slots alone. The old
// picks stay in memory too; picksMade at 0 is what makes the next user compute them again.
void ResetCoverageAssignments()
{
    if (Area() == nullptr)
        return;
    Area()->primaryTarget.fill(kNoPlayerIndex);
    Area()->secondaryTarget.fill(kNoPlayerIndex);
    Area()->assignedSlot.fill(kSlotUnset);
    Area()->secondAssignedSlot.fill(kSlotUnset);
    Area()->assignmentMade = 0;
    Area()->picksMade = 0;
    Area()->safetyHelp = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defence(index);
        if (defender != nullptr && defender->script[0].Opcode() == kAlignCommand)
            defender->work.align.counterWord = 0;
    }
}

// The gates start as 1 and 0, so flipping both keeps exactly one open. The targets are assigned
// again because ManTarget depends on the gates.
void ToggleCoverageFlags()
{
    if (Area() == nullptr)
        return;
    Area()->toggleA ^= 1;
    Area()->toggleB ^= 1;
    AssignManCoverageTargets();
}

uint8_t CoverageToggleA()
{
    return Area() != nullptr ? Area()->toggleA : 0;
}

// Interrupts the press command of each player who has one and returns false if either can't be
// interrupted yet. A player without a press command is no obstacle.
bool DispatchSwitchCommands(FieldPlayer& playerA, FieldPlayer& playerB)
{
    bool clear = true;
    for (FieldPlayer* player : {&playerA, &playerB}) {
        if (AssignFind(AssignKind::Player, player->script.data(), kPressCommand, 0) == kAssignNotFound)
            continue;
        const uint16_t pending = anim::AnimLayersPendingAnim(player->layers);
        // The loop goes on after a blocked player, so the other one may be interrupted even though
        // the result is false.
        if (pending == 186 || pending == 187) {
            clear = false;
            continue;
        }
        if (Area() != nullptr)
            Area()->switchDefender = player->index;
        AssignEntity entity{player->script.data(), player->team, player->index, player};
        AssignDispatch(AssignKind::Player, player->script.data(), AssignHandlerKind::Interrupt, 0, entity);
    }
    return clear;
}

// useSpot applies to a alone; b is judged by his live position in either case. A player level with
// the ball is on neither side.
bool SameSideOfBall(const FieldPlayer& a, const FieldPlayer& b, bool useSpot)
{
    const float bx = ScrimBallSpot().x;
    const float ax = useSpot ? FormationX(a) : a.position.x;
    return (ax > bx && b.position.x > bx) || (ax < bx && b.position.x < bx);
}

FieldPlayer* FirstManTarget(const FieldPlayer& defender)
{
    return ManTarget(defender, false);
}

FieldPlayer* SecondManTarget(const FieldPlayer& defender)
{
    return ManTarget(defender, true);
}

FieldPlayer* NearestDefenderAssignedTo(const FieldPlayer& receiver)
{
    FieldPlayer* nearest = nullptr;
    // Compared with squared distances, so a defender about 316 or more away (316 squared is
    // 99,856) is not found at all.
    float best = 100000.0f;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defence(index);
        if (defender == nullptr)
            continue;
        const AssignmentCommand& head = defender->script[0];
        const FieldEntity* target = nullptr;
        // A defender in man coverage has his receiver's handle in his work data. One still on a
        // press command is matched through the man command waiting behind it, by its slot number.
        if (head.Opcode() == kManCoverageCommand)
            target = EntityFromHandle(defender->work.manCover.receiver);
        else if ((head.Opcode() == kPressCommand || head.Opcode() == kPressTurnCommand) &&
                 defender->script[1].bytes[0] == kManCoverageCommand && defender->script[1].bytes[1] != 0)
            target = ReceiverOfSlot(defender->script[1].bytes[1]);
        if (target != &receiver)
            continue;
        const float dx = defender->position.x - receiver.position.x;
        const float dy = defender->position.y - receiver.position.y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = defender;
        }
    }
    return nearest;
}

// Falls back to the unsorted list in the pass target information when the slot is empty or the
// tables don't exist. The number then follows that list's order, not the order by x.
FieldPlayer* ReceiverNumbered(int32_t number)
{
    if (number < 1 || number > 5)
        return nullptr;
    if (Area() != nullptr && Area()->receiverSlots[static_cast<size_t>(number - 1)] != kNoPlayerIndex)
        return Offence(Area()->receiverSlots[static_cast<size_t>(number - 1)]);
    const PassTargetInfo* targets = GetPassTargetInfo();
    if (targets == nullptr)
        return nullptr;
    return Offence(targets->receivers[static_cast<size_t>(number - 1)]);
}

bool ManTablesValid()
{
    return Area() != nullptr && Area()->assignmentMade != 0;
}

// While this object lives, CoverageSlotOf reads slots from the scripts, because the assignment
// counts as not made.
ManTablesHeldInvalid::ManTablesHeldInvalid()
{
    if (Area() == nullptr)
        return;
    kept_ = Area()->assignmentMade;
    Area()->assignmentMade = 0;
}

ManTablesHeldInvalid::~ManTablesHeldInvalid()
{
    // The saved flag is written back as it was, so an assignment made in the meantime doesn't
    // change it. Nested holders work too: the inner one saves 0 and restores 0.
    if (Area() != nullptr)
        Area()->assignmentMade = kept_;
}

// The result may be a marker instead of a slot, so callers have to check for 1 to 5 before looking
// up a receiver.
uint8_t ManNumberOf(const FieldPlayer& defender)
{
    if (!ManTablesValid() || defender.index >= kPlayersPerSide)
        return kSlotUnset;
    return Area()->assignedSlot[defender.index];
}

}  // namespace match
