/*
 * Gives each defender a receiver slot or a no-man code before the snap, writing the results into
 * the play's shared CoverageMatchups area. CollectCoverageDefenders reads the called play into a
 * man list and a zone list, both ordered from the largest x down, and the later passes work over
 * those lists. The passes pass on their progress through CoverageMarks: a marked defender is
 * settled, and the passes that fill free slots leave him alone. Fixed choices (hot routes,
 * presets, safety help) therefore have to be marked before AssignFreeReceivers hands out what is
 * left. FinalizeAssignedSlots overwrites the slots of unmarked defenders, so it belongs after the
 * passes that mark.
 */
#include "match/engine/coverage/coverage_presnap.h"

#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint8_t kManCommand = 22;
constexpr uint8_t kSpyCommand = 84;
// Opcodes are compared without their top bit, so a command matches whether or not that bit is set.
constexpr uint8_t kOpcodeMask = 0x7F;
constexpr uint8_t kCornerback = 16;
constexpr uint8_t kFreeSafety = 17;
constexpr uint8_t kStrongSafety = 18;
constexpr uint8_t kWideType = 3;
constexpr uint8_t kTightEndType = 4;
constexpr int32_t kSlots = 5;
// Distinct from slot 0: -1 means no man command or no result, while 0 is a man command whose byte
// names no receiver.
constexpr int32_t kNone = -1;

// Precondition for nearly everything below: an area is registered, since GetCoverageMatchups gives
// null otherwise and the result is dereferenced untested.
CoverageMatchups& Area()
{
    return *GetCoverageMatchups();
}

uint8_t DefenceSide()
{
    return static_cast<uint8_t>(ScrimDefenseSide());
}

uint8_t OffenceSide()
{
    return static_cast<uint8_t>(1 - ScrimDefenseSide());
}

float SpotX()
{
    return ScrimBallSpot().x;
}

// The x of the player's formation spot, not of his live position, so a player who has moved since
// lining up is still placed by the formation.
float FormationX(const FieldPlayer& player)
{
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    return spot[0];
}

/// The slot byte of the first man-coverage command of the defender's entry in the called play; -1 when it holds none.
/// The entry, not the live script: at the snap the assignment runs before the play's commands are handed out.
int32_t ManSlotOfAssignment(const FieldPlayer& defender)
{
    for (const AssignmentCommand& command : PlayListEntryCommands(defender)) {
        // The match is tested before the empty check, and the walk ends at the first empty
        // command, so commands after a gap are not seen.
        if ((command.Opcode() & kOpcodeMask) == kManCommand)
            return command.bytes[1];
        if (command.Empty())
            break;
    }
    return kNone;
}

bool HoldsZone(const FieldPlayer& defender)
{
    for (const AssignmentCommand& command : PlayListEntryCommands(defender)) {
        const uint8_t opcode = command.Opcode() & kOpcodeMask;
        // The spy command counts as a zone here, so a spying defender lands in the zone list too.
        if ((opcode >= 37 && opcode <= 40) || opcode == kSpyCommand)
            return true;
        if (command.Empty())
            break;
    }
    return false;
}

// Slots are 1-based while the array is 0-based. The range test also turns away the codes 0 and 253
// to 255, so a raw assigned-slot byte can be passed in. An empty slot holds 255, which fails the
// index test and gives null.
FieldPlayer* ReceiverOfSlot(int32_t slot)
{
    if (slot < 1 || slot > kSlots)
        return nullptr;
    const uint8_t index = Area().receiverSlots[static_cast<size_t>(slot - 1)];
    return index < kPlayersPerSide ? PlayerRecordAt(OffenceSide(), index) : nullptr;
}

bool IsSafetyKind(uint8_t kind)
{
    return kind == 0 || kind == 1;
}

/// Whether the receiver's slot is held by a defender who is not one of the help defenders of his pick.
bool SlotHeld(int32_t slot, bool strict)
{
    // The slot is used as an index without a check; UncoveredReceiver has already tested its range
    // and that a receiver stands in it.
    const CoverageMatchups& area = Area();
    const uint8_t receiverIndex = area.receiverSlots[static_cast<size_t>(slot - 1)];
    for (uint8_t d = 0; d < kPlayersPerSide; ++d) {
        const bool assigned = area.assignedSlot[d] == slot;
        const bool second = strict && area.secondAssignedSlot[d] == slot;
        if (!assigned && !second)
            continue;
        // The strict test counts every defender who names the slot, a helper too.
        if (strict)
            return true;
        // A helper in a pick that holds this receiver does not count as covering him, so a
        // receiver with only a help safety still reads as open and can be given a second defender.
        bool helping = false;
        for (size_t pick = 0; pick < area.picks.size(); ++pick)
            helping = helping || (area.picks[pick] == receiverIndex && area.helpDefender[pick] == d);
        if (!helping)
            return true;
    }
    return false;
}

// Orders the first count entries only. The strict comparison leaves equal x values in their
// incoming order, which is player index order, and also guarantees that the loop ends.
void SortByXDescending(CoverageList& list, int32_t count)
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = 0; i + 1 < count; ++i) {
            if (list[static_cast<size_t>(i + 1)].x > list[static_cast<size_t>(i)].x) {
                std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(i + 1)]);
                swapped = true;
            }
        }
    }
}

void Mark(CoverageMarks& marks, const FieldPlayer& defender)
{
    if (defender.index < marks.size())
        marks[defender.index] = 1;
}

bool Marked(const CoverageMarks& marks, const FieldPlayer& defender)
{
    return defender.index < marks.size() && marks[defender.index] != 0;
}

void SetAssigned(const FieldPlayer& defender, int32_t slot)
{
    if (defender.index < kPlayersPerSide)
        Area().assignedSlot[defender.index] = static_cast<uint8_t>(slot);
}

FieldPlayer* Defender(uint8_t index)
{
    return index < kPlayersPerSide ? PlayerRecordAt(DefenceSide(), index) : nullptr;
}

}  // namespace

// Sorts a defender into a kind from 0 to 16 that the later passes test by range: 0, 1 and 9
// safeties, 2 to 8 cornerbacks, 10 to 14 positions 13 to 15, 15 the positions 2 and 10 to 12, 16
// the rest. Sides come from the formation spot, and a defender exactly at the ball's x counts as
// left. With the ball at x = 0, a cornerback at x = -20 who is on no scheme route gets kind 2.
uint8_t CoverageKind(const FieldPlayer& defender)
{
    const bool right = FormationX(defender) > SpotX();
    const int32_t k = DefensivePackage();
    switch (defender.playingPosition) {
    case 2:
    case 10:
    case 11:
    case 12:
        return 15;
    case 13:
    case 15:
        return k == 2 || k == 3 ? 12 : (right ? 14 : 10);
    case 14: {
        // The count includes the defender himself, so 2 means that one more player shares position
        // 14. Two or more are split by side into 13 and 11; a lone one is 12, or 14 or 10 when the
        // package is 1.
        int32_t middle = 0;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* mate = Defender(index);
            middle += mate != nullptr && mate->playingPosition == 14 ? 1 : 0;
        }
        if (middle >= 2)
            return right ? 13 : 11;
        return k == 1 ? (right ? 14 : 10) : 12;
    }
    case kCornerback:
        if (!IsSchemeRoute(defender))
            return right ? 3 : 2;
        if (k == 1)
            return 4;
        if (k == 2)
            return right ? 5 : 6;
        return right ? 7 : 8;
    case kFreeSafety:
    case kStrongSafety:
        return IsSchemeRoute(defender) ? 9 : (right ? 1 : 0);
    default:
        return 16;
    }
}

// Builds both lists in one walk over the defence. List A takes defenders with a man command plus
// cornerbacks in zone, list B everyone in zone, so one player can be in both. The two counts are
// reset here, but slotCounts is only added to and must come in zeroed.
void CollectCoverageDefenders(CoverageList& listA, CoverageList& listB, std::array<int32_t, 5>& slotCounts,
                              int32_t& countA, int32_t& countB, bool mirrored)
{
    CoverageMatchups& area = Area();
    countA = 0;
    countB = 0;
    bool zoneCorner = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defender(index);
        if (defender == nullptr)
            continue;
        const bool zone = HoldsZone(*defender);
        const int32_t slot = ManSlotOfAssignment(*defender);
        const CoverageItem item{defender, FormationX(*defender), CoverageKind(*defender), static_cast<uint8_t>(zone)};
        bool listed = true;
        if (slot == kNone) {
            if (defender->playingPosition == kCornerback && zone) {
                zoneCorner = true;
            } else {
                // No man command and not a zone cornerback: he stays out of list A and loses his
                // primary target, so no stale one from an earlier setup remains.
                area.primaryTarget[index] = kNoPlayerIndex;
                listed = false;
            }
        } else if (slot == 0) {
            area.assignedSlot[index] = kSlotNoManCoverage;
        } else if (slot <= kSlots) {
            // A slot byte beyond the five receivers names nobody; the books are checked as they load, and the
            // counts are never indexed by it.
            ++slotCounts[static_cast<size_t>(mirrored ? kSlots - slot : slot - 1)];
        }
        if (listed)
            listA[static_cast<size_t>(countA++)] = item;
        if (zone)
            listB[static_cast<size_t>(countB++)] = item;
        else
            area.secondaryTarget[index] = kNoPlayerIndex;
    }
    // With more than five candidates for five receivers, and a zone cornerback among them, every
    // zone holder leaves list A, not just the cornerback. Six listed with two in zone become four.
    // Compacting in place works because kept never passes i.
    if (countA > kSlots && zoneCorner) {
        int32_t kept = 0;
        for (int32_t i = 0; i < countA; ++i) {
            if (listA[static_cast<size_t>(i)].zone == 0)
                listA[static_cast<size_t>(kept++)] = listA[static_cast<size_t>(i)];
        }
        countA = kept;
    }
    SortByXDescending(listA, countA);
    SortByXDescending(listB, countB);
}

FieldPlayer* SafetyCoveringSlot(int32_t slot, bool mirrored)
{
    // Applies the same mirroring as slotCounts: slot 5 at count index 4 is slot 1 in the play's
    // own numbering, and 6 - 5 = 1.
    const int32_t wanted = mirrored ? 6 - slot : slot;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defender(index);
        if (defender == nullptr ||
            (defender->playingPosition != kFreeSafety && defender->playingPosition != kStrongSafety))
            continue;
        if (ManSlotOfAssignment(*defender) == wanted)
            return defender;
    }
    return nullptr;
}

// Where two or more defenders name the same receiver, the safety among them becomes the helper of
// the matching pick. Slot 3 gets no helper here. A doubled slot without a safety has its entry set
// to 255, while a slot that is not doubled keeps whatever entry it had.
void MarkHelpSafeties(const std::array<int32_t, 5>& slotCounts, bool mirrored)
{
    CoverageMatchups& area = Area();
    const int32_t k = DefensivePackage();
    const bool nickel = k >= 1 && k <= 3;
    const auto help = [&](size_t pick, int32_t slot) {
        const FieldPlayer* safety = SafetyCoveringSlot(slot, mirrored);
        area.helpDefender[pick] = safety != nullptr ? safety->index : kNoPlayerIndex;
    };
    if (slotCounts[0] > 1)
        help(0, 1);
    if (slotCounts[4] > 1)
        help(7, 5);
    // Slots 2 and 4 map to the second receivers from each side in packages 1 to 3, and to the back
    // picks 3 and 4 in the others.
    if (slotCounts[1] > 1)
        help(nickel ? 1 : 3, 2);
    if (slotCounts[3] > 1)
        help(nickel ? 6 : 4, 4);
}

namespace {

struct SafetyCategory {
    std::array<size_t, 2> picks;
};

/// Picks 0/7 outside, 1/6 slot, 3/4 inside.
int32_t CategoryOfPick(size_t pick)
{
    if (pick == 0 || pick == 7)
        return 0;
    if (pick == 1 || pick == 6)
        return 1;
    return 2;
}

// Indexed by CategoryOfPick. The order inside a pair matters: the first filled pick is the default
// when no receiver of the pair is on the helper's side.
constexpr std::array<SafetyCategory, 3> kCategories = {{{{7, 0}}, {{6, 1}}, {{4, 3}}}};

}  // namespace

// Settles which safety takes the receiver that a helper was marked for, preferring the one on the
// receiver's side of the ball. It reads helpDefender and picks, so MarkHelpSafeties and the picks
// have to come first.
void AssignSafetyHelp(CoverageMarks& marks, bool mirrored)
{
    (void)mirrored;  // the help defenders were found with the mirroring already applied
    CoverageMatchups& area = Area();
    const float bx = SpotX();
    FieldPlayer* rightSafety = nullptr;
    FieldPlayer* leftSafety = nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defender(index);
        if (defender == nullptr ||
            (defender->playingPosition != kFreeSafety && defender->playingPosition != kStrongSafety))
            continue;
        if (FormationX(*defender) >= bx)
            rightSafety = rightSafety == nullptr ? defender : rightSafety;
        else
            leftSafety = leftSafety == nullptr ? defender : leftSafety;
    }
    // One safety is needed on each side of the ball; with both on the same side nothing is
    // assigned and both stay unmarked.
    if (rightSafety == nullptr || leftSafety == nullptr)
        return;
    const auto isHelp = [&](const FieldPlayer& safety) {
        return std::find(area.helpDefender.begin(), area.helpDefender.end(), safety.index) != area.helpDefender.end();
    };
    // Counted once before the loop, whereas the second turn of the loop reads helpDefender as the
    // first turn left it.
    const int32_t helpers = (isHelp(*rightSafety) ? 1 : 0) + (isHelp(*leftSafety) ? 1 : 0);
    for (const FieldPlayer* helping : {rightSafety, leftSafety}) {
        size_t helpPick = area.helpDefender.size();
        for (size_t pick = 0; pick < area.helpDefender.size(); ++pick) {
            // No early exit: a safety who helps at several picks is handled for the highest of
            // them.
            if (area.helpDefender[pick] == helping->index)
                helpPick = pick;
        }
        if (helpPick == area.helpDefender.size())
            continue;
        const SafetyCategory& category = kCategories[static_cast<size_t>(CategoryOfPick(helpPick))];
        std::array<size_t, 2> present{};
        int32_t e = 0;
        for (const size_t pick : category.picks) {
            if (area.picks[pick] != kNoPlayerIndex)
                present[static_cast<size_t>(e++)] = pick;
        }
        FieldPlayer& other = helping == rightSafety ? *leftSafety : *rightSafety;
        // Neither receiver of this pair exists, so the helper has nobody to double and is settled
        // with no man.
        if (e == 0) {
            SetAssigned(*helping, kSlotNoManCoverage);
            Mark(marks, *helping);
            continue;
        }
        // The receiver on the helping safety's side, else the other safety's.
        const bool helpingRight = helping == rightSafety;
        size_t onSide = present[0];
        for (int32_t i = 0; i < e; ++i) {
            const FieldPlayer* receiver = PlayerRecordAt(OffenceSide(), area.picks[present[static_cast<size_t>(i)]]);
            // Example: the ball is at x = 0, the right safety helps at pick 0, and picks 7 and 0
            // hold receivers at x = -18 and 18. The default is pick 7, but only the receiver at 18
            // is on the right, so pick 0 is chosen and the right safety takes him.
            if (receiver != nullptr && (FormationX(*receiver) >= bx) == helpingRight)
                onSide = present[static_cast<size_t>(i)];
        }
        const FieldPlayer* receiver = PlayerRecordAt(OffenceSide(), area.picks[onSide]);
        if (receiver == nullptr)
            continue;
        const bool sameSide = (FormationX(*receiver) >= bx) == helpingRight;
        if (helpers == 2 && e == 1 && !sameSide) {
            // Both safeties help and one receiver is there: the one on the other side takes no man.
            SetAssigned(*helping, kSlotNoManCoverage);
            Mark(marks, *helping);
            continue;
        }
        // When the receiver is on the far side, the other safety takes him instead and becomes the
        // helper recorded for that pick.
        FieldPlayer& taker = sameSide ? *const_cast<FieldPlayer*>(helping) : other;
        SetAssigned(taker, ReceiverSlotOf(*receiver));
        Mark(marks, taker);
        area.helpDefender[onSide] = taker.index;
        // The safety who gave up the receiver is settled only if his play entry has no man
        // command; otherwise he stays unmarked for the later passes.
        if (!sameSide && ManSlotOfAssignment(*helping) == kNone) {
            Mark(marks, *helping);
            area.safetyHelp = 1;
        }
    }
}

// Turns preset player targets into slot numbers, which is the form that the coverage tests read.
// Marking the defender keeps AssignFreeReceivers and FinalizeAssignedSlots from replacing the
// preset, as long as they get the same marks.
void AssignPresetPrimaryTargets(CoverageMarks& marks)
{
    CoverageMatchups& area = Area();
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(slot);
        if (receiver == nullptr)
            continue;
        if (const FieldPlayer* defender = DefenderWithPrimaryTarget(*receiver)) {
            area.assignedSlot[defender->index] = static_cast<uint8_t>(slot);
            Mark(marks, *defender);
        }
    }
}

// The same for the second table. Its slots are seen only by the strict tests, so a receiver
// covered only here still reads as open to a non-strict search.
void AssignPresetSecondaryTargets(CoverageMarks& marks)
{
    CoverageMatchups& area = Area();
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(slot);
        if (receiver == nullptr)
            continue;
        if (const FieldPlayer* defender = DefenderWithSecondaryTarget(*receiver)) {
            area.secondAssignedSlot[defender->index] = static_cast<uint8_t>(slot);
            Mark(marks, *defender);
        }
    }
}

// The first match in list order, which after the sort by x is the one with the largest x among
// those of that kind.
int32_t FirstUnmarkedOfKind(int32_t count, const CoverageList& list, uint8_t kind, const CoverageMarks& marks)
{
    for (int32_t i = 0; i < count; ++i) {
        const CoverageItem& item = list[static_cast<size_t>(i)];
        if (item.kind == kind && !Marked(marks, *item.player))
            return i;
    }
    return kNone;
}

bool EnoughCoverers(int32_t countA, const CoverageList& listA, const CoverageMarks& marks, uint8_t& flag)
{
    int32_t needed = 0;
    // Counts kinds, not players: two unmarked defenders of kind 12 add one. Safeties of kinds 0
    // and 1 and players of kind 16 are left out. With three open receivers and three such kinds, 3
    // >= 3 sets the flag; a fourth kind would clear it.
    for (uint8_t kind = 2; kind <= 15; ++kind)
        needed += FirstUnmarkedOfKind(countA, listA, kind, marks) != kNone ? 1 : 0;
    int32_t open = 0;
    for (int32_t slot = 0; slot < kSlots; ++slot)
        open += UncoveredReceiver(slot, false) != kNone ? 1 : 0;
    flag = open >= needed ? 1 : 0;
    return flag != 0;
}

// True when the +x side is the strong one. The sides are compared by receivers, then by wide
// receivers, then by a tight end, and last by the ball's own x, where 0 counts as positive. This
// uses live positions, so a receiver who changes sides can change the answer.
bool StrongSideIsPositive()
{
    const float bx = SpotX();
    std::array<int32_t, 2> count{};
    std::array<int32_t, 2> wide{};
    std::array<bool, 2> tightEnd{};
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(slot);
        // Receivers within 1.0 of the ball's x belong to neither side, so they cannot tip the
        // count.
        if (receiver == nullptr || std::fabs(receiver->position.x - bx) <= 1.0f)
            continue;
        const size_t side = receiver->position.x > bx ? 0 : 1;
        ++count[side];
        const uint8_t type = FormationSlotType(*receiver);
        wide[side] += type == kWideType ? 1 : 0;
        tightEnd[side] = tightEnd[side] || type == kTightEndType;
    }
    if (count[0] != count[1])
        return count[0] > count[1];
    if (wide[0] != wide[1])
        return wide[0] > wide[1];
    if (tightEnd[0] != tightEnd[1])
        return tightEnd[0];
    return !(bx < 0.0f);
}

void OrderOutsideDefenders(CoverageList& listA, int32_t countA)
{
    const CoverageMatchups& area = Area();
    const bool positive = StrongSideIsPositive();
    const FieldPlayer* receiver = ReceiverOfSlot(positive ? 4 : 2);
    if (receiver == nullptr)
        return;
    // Open means a wide receiver whose slot nobody holds in assignedSlot; a helper's claim counts
    // as held here, unlike in SlotHeld.
    bool open = FormationSlotType(*receiver) == kWideType;
    const int32_t slot = ReceiverSlotOf(*receiver);
    for (uint8_t d = 0; d < kPlayersPerSide && open; ++d)
        open = area.assignedSlot[d] != slot;
    const uint8_t firstKind = positive ? 14 : 10;
    const uint8_t secondKind = positive ? 1 : 0;
    int32_t first = kNone;
    int32_t second = kNone;
    for (int32_t i = 0; i < countA; ++i) {
        if (listA[static_cast<size_t>(i)].kind == firstKind && first == kNone)
            first = i;
        if (listA[static_cast<size_t>(i)].kind == secondKind && second == kNone)
            second = i;
    }
    if (first == kNone || second == kNone)
        return;
    const float a = listA[static_cast<size_t>(first)].x;
    const float b = listA[static_cast<size_t>(second)].x;
    // Only list places move; each item keeps its own x, so the list may no longer be sorted by x
    // afterwards. AssignFreeReceivers walks from the strong side, so being nearer that end means
    // choosing first. If the receiver is open the safety gets the earlier place, otherwise the
    // defender of kind 14 or 10. On the positive side with x values 9 and 6 and the receiver open,
    // 9 > 6 swaps them and the safety goes first.
    const bool swap = positive ? (open ? a > b : a < b) : (open ? a < b : a > b);
    if (swap)
        std::swap(listA[static_cast<size_t>(first)], listA[static_cast<size_t>(second)]);
}

// Takes a 0-based index but returns the 1-based slot: index 2 gives 3 when that receiver is open,
// and -1 when he is covered or absent.
int32_t UncoveredReceiver(int32_t slotIndex, bool strict)
{
    if (slotIndex < 0 || slotIndex >= kSlots || ReceiverOfSlot(slotIndex + 1) == nullptr)
        return kNone;
    return SlotHeld(slotIndex + 1, strict) ? kNone : slotIndex + 1;
}

int32_t NextUncoveredReceiver(int32_t after, bool forward, bool strict)
{
    // Slots are walked 1..5 forward or 5..1; `after` is a slot number, or none to start from the first.
    for (int32_t step = 0; step < kSlots; ++step) {
        const int32_t slot = forward ? step + 1 : kSlots - step;
        // The slot passed in is itself skipped, so feeding a result back continues the search.
        // After 2, forward looks at 3, 4, 5; after 4, backward looks at 3, 2, 1.
        if (after != kNone && (forward ? slot <= after : slot >= after))
            continue;
        if (UncoveredReceiver(slot - 1, strict) != kNone)
            return slot;
    }
    return kNone;
}

// Decides whether a defender may take a receiver, mainly to keep the outermost slots free for
// cornerbacks who stand further out and are still unassigned. The item must come from the same
// list, because a cornerback is recognised as himself by address.
bool CanTakeReceiver(const CoverageList& list, int32_t index, int32_t count, int32_t receiver, bool strict)
{
    if (index < 0 || index >= count || receiver < 1 || receiver > kSlots)
        return false;
    const CoverageItem& item = list[static_cast<size_t>(index)];
    if (item.kind == 15)
        return receiver == 1 || receiver == kSlots;
    // These kinds take a receiver who is not wide without further tests; for a wide one they must
    // give way to cornerbacks like the others.
    if (item.kind >= 10 && item.kind <= 14) {
        const FieldPlayer* player = ReceiverOfSlot(receiver);
        if (player == nullptr || FormationSlotType(*player) != kWideType)
            return true;
    }
    if (item.kind > 14)
        return true;
    const CoverageMatchups& area = Area();
    const auto cornerClaims = [&](uint8_t cornerKind, bool beyond) {
        for (int32_t i = 0; i < count; ++i) {
            const CoverageItem& corner = list[static_cast<size_t>(i)];
            if (corner.kind != cornerKind)
                continue;
            // Only the first cornerback of the kind in the list decides. He blocks slot 1 or 5 if
            // he is at least as far out and has neither a target nor a slot. A safety at x = 8 is
            // refused slot 1 while a free kind 3 cornerback stands at x = 20, and his search moves
            // on to slot 2.
            if (!(beyond ? corner.x >= item.x : corner.x <= item.x))
                return false;
            const uint8_t d = corner.player->index;
            // Slot 0 does not count as unassigned: a cornerback already given no man reserves
            // nothing.
            bool unassigned = area.primaryTarget[d] == kNoPlayerIndex && area.assignedSlot[d] == kSlotUnset;
            if (strict)
                unassigned =
                    unassigned && area.secondaryTarget[d] == kNoPlayerIndex && area.secondAssignedSlot[d] == kSlotUnset;
            return unassigned && &corner != &item;
        }
        return false;
    };
    if (receiver == 1 && cornerClaims(3, true))
        return false;
    if (receiver == kSlots && cornerClaims(2, false))
        return false;
    return true;
}

// Gives open receivers to unsettled defenders one at a time, starting from the strong side for
// both defenders and slots. Each choice is written at once, so the next defender's search already
// sees that slot as held.
void AssignFreeReceivers(CoverageList& listA, CoverageMarks& marks, int32_t countA, bool includeSafeties)
{
    const bool forward = StrongSideIsPositive();
    CoverageMatchups& area = Area();
    for (int32_t step = 0; step < countA; ++step) {
        const int32_t i = forward ? step : countA - 1 - step;
        const CoverageItem& item = listA[static_cast<size_t>(i)];
        if (Marked(marks, *item.player) || (IsSafetyKind(item.kind) && !includeSafeties))
            continue;
        int32_t candidate = kNone;
        for (int32_t tries = 0; tries < kSlots; ++tries) {
            // A refused candidate becomes the starting point of the next search, so no slot is
            // offered to the same defender twice and five tries are enough.
            candidate = NextUncoveredReceiver(candidate, forward, false);
            if (candidate == kNone)
                break;
            if (CanTakeReceiver(listA, i, countA, candidate, false)) {
                area.assignedSlot[item.player->index] = static_cast<uint8_t>(candidate);
                // A defender who also holds a zone gets the slot but stays unmarked, so
                // FinalizeAssignedSlots can still replace it.
                if (item.zone == 0)
                    Mark(marks, *item.player);
                break;
            }
        }
    }
}

namespace {

// Moves a defender to an open receiver further out on his own side than the one he has. The slot
// is a reference into the area, so a move frees the old slot for defenders later in the list.
// Defenders with a preset target, no man or a special code are passed over.
void ImproveSlots(CoverageList& list, int32_t count, bool second)
{
    CoverageMatchups& area = Area();
    const float bx = SpotX();
    for (int32_t i = 0; i < count; ++i) {
        const CoverageItem& item = list[static_cast<size_t>(i)];
        const uint8_t d = item.player->index;
        uint8_t& slot = second ? area.secondAssignedSlot[d] : area.assignedSlot[d];
        const uint8_t target = second ? area.secondaryTarget[d] : area.primaryTarget[d];
        if (slot < 1 || slot > 252 || target != kNoPlayerIndex)
            continue;
        const FieldPlayer* current = ReceiverOfSlot(slot);
        if (current == nullptr)
            continue;
        // A receiver whose first live command has opcode 7 is measured from his formation spot,
        // others from where they stand now.
        const float currentX = current->script[0].Opcode() == 7 ? FormationX(*current) : current->position.x;
        const bool left = item.x < bx;
        // A defender right of the ball searches from slot 1, one left of it from slot 5, so the
        // outermost open receiver on his side comes up first.
        const int32_t outside = NextUncoveredReceiver(kNone, !left, second);
        const FieldPlayer* better = ReceiverOfSlot(outside);
        if (better == nullptr || !CanTakeReceiver(list, i, count, outside, second))
            continue;
        if (left ? better->position.x < currentX : better->position.x > currentX)
            slot = static_cast<uint8_t>(outside);
    }
}

}  // namespace

void ImproveAssignedSlots(CoverageList& listA, int32_t countA)
{
    ImproveSlots(listA, countA, false);
}

// After the outward moves, a zone defender of kind 10 or 14 without a second slot takes over the
// one of kind 11 or 13. If kind 10 has 255 and kind 11 has 4, they end as 4 and 255.
void ImproveSecondSlots(CoverageList& listB, int32_t countB)
{
    ImproveSlots(listB, countB, true);
    CoverageMatchups& area = Area();
    for (const auto& [from, to] : {std::pair<uint8_t, uint8_t>{10, 11}, std::pair<uint8_t, uint8_t>{14, 13}}) {
        // Empty marks are passed on purpose of the search: the first defender of the kind is
        // wanted whether or not he is settled.
        const int32_t a = FirstUnmarkedOfKind(countB, listB, from, CoverageMarks{});
        const int32_t b = FirstUnmarkedOfKind(countB, listB, to, CoverageMarks{});
        if (a == kNone || b == kNone)
            continue;
        uint8_t& mine = area.secondAssignedSlot[listB[static_cast<size_t>(a)].player->index];
        uint8_t& theirs = area.secondAssignedSlot[listB[static_cast<size_t>(b)].player->index];
        if (mine == kSlotUnset) {
            mine = theirs;
            theirs = kSlotUnset;
        }
    }
}

int32_t FallbackZoneReceiver(int32_t index, const CoverageList& list, int32_t count)
{
    // The safety's receiver: a wide receiver on his side of the ball.
    if (index < 0 || index >= count)
        return kNone;
    const CoverageItem& item = list[static_cast<size_t>(index)];
    const bool right = item.x >= SpotX();
    // Whether the receiver is already covered is not asked, so the result may double him. The
    // search runs upward from slot 1 and stops at the first match.
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(slot);
        if (receiver != nullptr && FormationSlotType(*receiver) == kWideType &&
            (FormationX(*receiver) >= SpotX()) == right)
            return slot;
    }
    return kNone;
}

// Gives every unmarked defender of kinds 0 to 15 in the list a final value, replacing any slot he
// already had. Kind 16 keeps its value. The marks are read but not changed.
void FinalizeAssignedSlots(CoverageList& listA, CoverageMarks& marks, int32_t countA)
{
    CoverageMatchups& area = Area();
    const int32_t k = DefensivePackage();
    const PlayHistory* history = GetPlayHistory();
    const bool adapted = history != nullptr && history->CpuAdaptFactor2() > 0.25f;
    for (int32_t i = 0; i < countA; ++i) {
        const CoverageItem& item = listA[static_cast<size_t>(i)];
        if (Marked(marks, *item.player))
            continue;
        uint8_t& slot = area.assignedSlot[item.player->index];
        if (item.kind >= 2 && item.kind <= 8) {
            slot = kSlotNoManCoverage;
        } else if (item.kind == 10 || item.kind == 14) {
            // Packages 2 and 3, or an adaptation factor above 0.25, turn these from 253 into 254.
            // Without a play history the factor counts as not reached.
            slot = k == 2 || k == 3 || adapted ? kSlotZoneLinebackers : kSlotZoneLinemen;
        } else if (item.kind >= 11 && item.kind <= 13) {
            slot = kSlotZoneLinebackers;
        } else if (item.kind == 15) {
            slot = kSlotZoneLinemen;
        } else if (item.kind <= 1 || item.kind == 9) {
            const int32_t fallback = FallbackZoneReceiver(i, listA, countA);
            slot = fallback != kNone ? static_cast<uint8_t>(fallback) : kSlotNoManCoverage;
        }
    }
}

// Writes the man targets chosen by hot routes over whatever slot the defender had and marks him,
// so the later passes leave him there. Several defenders may share a receiver, up to five.
void CommitAudibleManTargets(CoverageMarks& marks)
{
    constexpr int32_t kMostPerReceiver = 5;
    CoverageMatchups& area = Area();
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
        const FieldPlayer* receiver = ReceiverOfSlot(slot);
        if (receiver == nullptr)
            continue;
        int32_t taken = 0;
        for (uint8_t index = 0; index < kPlayersPerSide && taken < kMostPerReceiver; ++index) {
            FieldPlayer* defender = Defender(index);
            FieldPlayer* target = nullptr;
            if (defender == nullptr || !HotRouteManTarget(*defender, target) || target != receiver)
                continue;
            area.assignedSlot[index] = static_cast<uint8_t>(slot);
            Mark(marks, *defender);
            ++taken;
        }
    }
}

}  // namespace match
