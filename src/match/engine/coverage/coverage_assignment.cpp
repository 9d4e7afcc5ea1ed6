/*
 * Works out which receiver slot each defender takes, clearing the slot tables before every run
 * instead of patching them. DefensePreSnapRead drives it before the snap: receivers are sorted
 * into slots, AssignCoverageAtSnap fills the tables from two defender lists, and each preset
 * exchange swaps two formation places and reruns that assignment. The results sit in the
 * CoverageMatchups of the current play, which the steps share, so the receiver slots must be
 * filled first. In live play UpdateCoverageSwitches lets crossed receivers trade slots once, then
 * pairs man defenders whose receivers' paths cross.
 */
#include "match/engine/coverage/coverage_assignment.h"

#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/coverage_reads.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/run_lanes.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/man_in_motion.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr int32_t kSlots = 5;
constexpr int32_t kImprovePasses = 5;
// Slots are numbered from 1 to 5, so -1 can't be mistaken for one. ReceiverSlotOf reports "no
// slot" as 0, which has to be turned into this value.
constexpr int32_t kNone = -1;
constexpr uint8_t kManCommand = 22;
constexpr uint8_t kLookRouteCommand = 21;
constexpr uint8_t kManTurnCommand = 91;
constexpr uint8_t kWideReceiver = 3;
constexpr float kCrossingReach = 3.0f;
constexpr float kCrossingBack = 1.0f;
constexpr int32_t kCrossingAngleLimit = 0x600000;  ///< 135 degrees
constexpr float kLevelDepth = 3.0f;
constexpr int16_t kResortDone = -1;

bool DefenceMirrored()
{
    const SideSelection* selection = SideSelectionOf(ScrimDefenseSide());
    return selection != nullptr && selection->mirror != 0;
}

// An index outside the side gives null, so callers can pass a slot's index unchecked and test the
// pointer instead.
FieldPlayer* Defender(uint8_t index)
{
    return index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index) : nullptr;
}

// The sides are numbered 0 and 1, so with the defence on side 1 the offence is 1 - 1 = 0.
FieldPlayer* Offence(uint8_t index)
{
    return index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(1 - ScrimDefenseSide()), index) : nullptr;
}

// The search ends at the first empty command; whatever is stored behind it is ignored.
bool HasCommand(const FieldPlayer& player, uint8_t opcode)
{
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            return false;
        if (command.Opcode() == opcode)
            return true;
    }
    return false;
}

bool IsLinebacker(const FieldPlayer& player)
{
    return player.rosterPosition >= 13 && player.rosterPosition <= 15;
}

// The top bit of the opcode byte is masked off before the comparison: 0x96 & 0x7F = 0x16 = 22, so
// a man command matches with or without that bit.
bool HasManAudible(const FieldPlayer& defender)
{
    const StoredScript* audible = DefenseHotRouteScriptOf(defender);
    return audible != nullptr && ((*audible)[0][0] & 0x7F) == kManCommand;
}

}  // namespace

// Starts from cleared slot tables, so it can run again on each pre-snap frame and after each
// preset exchange. The steps build on one another through marks and the shared tables: help and
// preset targets come before the free receivers, and second slots are given only after the first
// ones are final.
void AssignCoverageAtSnap()
{
    CoverageMatchups* area = GetCoverageMatchups();
    if (area == nullptr)
        return;
    CoverageList listA{};
    CoverageList listB{};
    CoverageMarks marks{};
    std::array<int32_t, 5> slotCounts{};
    int32_t countA = 0;
    int32_t countB = 0;
    area->assignmentMade = 1;
    area->safetyHelp = 0;
    // The picks are reused while picksMade stays set. They come from the offence's formation,
    // which an exchange between two defenders doesn't alter.
    if (area->picksMade == 0)
        ComputeReceiverPicks();
    area->assignedSlot.fill(kSlotUnset);
    area->secondAssignedSlot.fill(kSlotUnset);
    area->helpDefender.fill(kNoPlayerIndex);
    const bool mirrored = DefenceMirrored();
    CollectCoverageDefenders(listA, listB, slotCounts, countA, countB, mirrored);
    MarkHelpSafeties(slotCounts, mirrored);
    AssignSafetyHelp(marks, mirrored);
    AssignPresetPrimaryTargets(marks);
    AssignPresetSecondaryTargets(marks);
    uint8_t enough = 0;
    (void)EnoughCoverers(countA, listA, marks, enough);  // the flag is what the free-receiver step reads
    OrderOutsideDefenders(listA, countA);
    AssignFreeReceivers(listA, marks, countA, enough != 0);
    for (int32_t pass = 0; pass < kImprovePasses; ++pass)
        ImproveAssignedSlots(listA, countA);
    // The same step ran before the improving passes with the same list, marks and flag; this run
    // works from whatever the passes left behind.
    AssignFreeReceivers(listA, marks, countA, enough != 0);
    FinalizeAssignedSlots(listA, marks, countA);
    AssignSecondSlots(listB, marks, countB);
    CommitAudibleManTargets(marks);
    for (int32_t pass = 0; pass < kImprovePasses; ++pass)
        ImproveSecondSlots(listB, countB);
    // DispatchSwitchCommands writes a defender here when it interrupts his press command; a new
    // assignment starts with none.
    area->switchDefender = kNoPlayerIndex;
}

void AssignSecondSlots(CoverageList& listB, CoverageMarks& marks, int32_t countB)
{
    CoverageMatchups* area = GetCoverageMatchups();
    if (area == nullptr)
        return;
    const bool forward = StrongSideIsPositive();
    for (int32_t visit = 0; visit < countB; ++visit) {
        // The walk starts from the strong side: with four entries the order is 0, 1, 2, 3 when
        // that side is positive and 3, 2, 1, 0 when it is not.
        const int32_t at = forward ? visit : countB - 1 - visit;
        const CoverageItem& item = listB[static_cast<size_t>(at)];
        const uint8_t d = item.player->index;
        // marks is shared with the earlier steps, so a defender they have marked gets no second
        // slot here.
        if (marks[d] != 0 || item.kind == 0 || item.kind == 1 || item.kind == 15)
            continue;
        int32_t candidate = kNone;
        for (int32_t tries = 0; tries < kSlots; ++tries) {
            const bool corner = item.kind == 2 || item.kind == 3;
            // Within the first five visits, a defender of kind 2 or 3 first tries his own second
            // man target, and later tries move on from that slot. If he has no such target, the
            // candidate stays at none and his search ends.
            if (visit <= 4 && corner && candidate == kNone) {
                const uint8_t toggle = area->toggleB;
                // ManTarget returns null while its gate is shut, so the second gate is opened for
                // this one question and then put back as it was.
                area->toggleB = 1;
                const FieldPlayer* second = SecondManTarget(*item.player);
                area->toggleB = toggle;
                const int32_t slot = second != nullptr ? ReceiverSlotOf(*second) : 0;
                candidate = slot >= 1 ? slot : kNone;
            } else {
                candidate = NextUncoveredReceiver(candidate, forward, true);
            }
            if (candidate == kNone)
                break;
            bool taken = false;
            if (corner) {
                for (int32_t other = 0; other < countB && !taken; ++other) {
                    if (other == at)
                        continue;
                    const FieldPlayer* theirs = SecondManTarget(*listB[static_cast<size_t>(other)].player);
                    taken = theirs != nullptr && ReceiverSlotOf(*theirs) == candidate;
                }
            }
            // The refused candidate is kept, because the next try continues from it; clearing it
            // would start the search over with the same receiver.
            if (taken || !CanTakeReceiver(listB, at, countB, candidate, true))
                continue;
            area->secondAssignedSlot[d] = static_cast<uint8_t>(candidate);
            marks[d] = 1;
            break;
        }
    }
}

namespace {

/// A computer defence whose book and play allow it lines up to the offence's strength; any other stands unmirrored.
void FollowOffenceStrength(PassTargetInfo& info)
{
    const int32_t defence = ScrimDefenseSide();
    const FormationRecord* book = TeamPlaybook(defence);
    const PlayRecord* play = TeamPlayList(defence);
    // Following needs the low bit in both the playbook's and the play's flags, and no controller
    // on the defending side.
    const bool follows = book != nullptr && play != nullptr && (book->setFlags & 1u) != 0 && (play->flags & 1u) != 0 &&
                         PctlSideController(defence) == kNoSideController;
    if (follows) {
        const bool strengthRight = OffenseStrengthRight(info);
        // The pre-snap setup is started again only when the request changes. This runs on every
        // pre-snap frame, so an unconditional call would restart the setup each time.
        if (strengthRight && info.flipRequest == 0) {
            info.flipRequest = 1;
            StartDefensePreSnap();
        } else if (!strengthRight && info.flipRequest == 1) {
            info.flipRequest = 0;
            StartDefensePreSnap();
        }
        info.strengthFollow = 1;
        return;
    }
    info.strengthFollow = 0;
    const uint8_t was = info.flipRequest;
    info.flipRequest = 1;
    if (was == 0)
        StartDefensePreSnap();
}

}  // namespace

// The order matters: sorting fills the slots that the assignment hands out, the presets compare
// their receivers with the assigned slots, and ReassignCoverage then shares out the zone records
// by where the defenders stand. Without pass target information just the two steps that take it
// are skipped.
void DefensePreSnapRead()
{
    SortReceiversByX();
    AssignCoverageAtSnap();
    ApplyPresetMatchups();
    ReassignCoverage();
    PassTargetInfo* info = GetPassTargetInfo();
    if (info != nullptr)
        FollowOffenceStrength(*info);
    ApplyCoverageTechniques();
    CpuBlitzCall();
    if (info != nullptr)
        DefensePreSnapUpdate(*info);
}

// A defender with a preset receiver trades formation places with whoever covers that receiver now.
// Nothing changes when he already has him, when the receiver is in no slot, or when nobody covers
// the receiver.
void ApplyPresetMatchups()
{
    CoverageMatchups* area = GetCoverageMatchups();
    if (area == nullptr)
        return;
    int32_t changes = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* defender = Defender(index);
        if (defender == nullptr)
            continue;
        PresetMatchup* entry = nullptr;
        for (PresetMatchup& preset : area->presets) {
            // LoadPresetMatchups packs its entries from the front, so the first empty one ends the
            // table.
            if (preset.matchedPgid == kNoPresetPgid)
                break;
            if (preset.defenderPgid == defender->playerId) {
                entry = &preset;
                break;
            }
        }
        if (entry == nullptr)
            continue;
        FieldPlayer* receiver = nullptr;
        for (const uint8_t slotIndex : area->receiverSlots) {
            FieldPlayer* candidate = Offence(slotIndex);
            if (candidate != nullptr && candidate->playerId == entry->matchedPgid)
                receiver = candidate;
        }
        if (receiver == nullptr)
            continue;
        FieldPlayer* holder = nullptr;
        if (CountDefendersCovering(receiver, &holder) == 0 || holder == nullptr || holder == defender ||
            HasManAudible(*defender) || HasManAudible(*holder))
            continue;
        // A receiver in motion before the snap is taken over only while the coverage follows motion.
        if (receiver->Handle() == MotionManHandle() && area->toggleA == 0)
            continue;
        entry->word0 = static_cast<int32_t>(holder->Handle());
        entry->active = 1;
        // Priorities count up from 1 within a run, so BestPresetMatch ranks a later exchange above
        // an earlier one.
        entry->priority = static_cast<uint8_t>(++changes);
        SwapFormationPlaces(*defender, *holder);
        // The tables must be rebuilt before the next defender is looked at, since
        // CountDefendersCovering reads assignedSlot and that still describes the places before the
        // swap.
        AssignCoverageAtSnap();
    }
}

namespace {

/// Whether the first receiver's route takes him across the second before he looks back for the ball.
bool RouteStaysInside(const FieldPlayer& a, const FieldPlayer& b)
{
    size_t lookAt = 0;
    // Starting at the second command leaves index 0 free to mean that no look command was found.
    for (size_t i = 1; i < a.script.size(); ++i) {
        if (a.script[i].Empty())
            break;
        if (a.script[i].Opcode() == kLookRouteCommand) {
            lookAt = i;
            break;
        }
    }
    if (lookAt == 0)
        return false;
    float ticks = 0.0f;
    core::Vec2T end{};
    int32_t heading = 0;
    RoutePredict(a, static_cast<int32_t>(lookAt), ticks, end, heading);
    const uint8_t c = b.script[0].bytes[2];
    // Example: b stands at x 12 with 40 in that byte, a stands at 6 and is predicted at 15. As 15
    // > 12 and 6 < 12, a runs past b and the pair is not exchanged. The negative side mirrors this
    // with a byte below 29.
    return (b.position.x > 0.0f && c > 35 && end.x > b.position.x && a.position.x < b.position.x) ||
           (b.position.x < 0.0f && c < 29 && end.x < b.position.x && a.position.x > b.position.x);
}

// A receiver exactly level with the holder is on neither side, so the answer for him is no.
bool SameSideOfHolder(const FieldPlayer& a, const FieldPlayer& b, const FieldEntity& holder)
{
    return (a.position.x > holder.position.x && b.position.x > holder.position.x) ||
           (a.position.x < holder.position.x && b.position.x < holder.position.x);
}

/// The crossing re-sort: adjacent receivers who have crossed trade places, at most one pass a pair of positions.
void ResortCrossingReceivers(CoverageMatchups& area)
{
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr)
        return;
    // The old order is kept so that only positions whose receiver changed send a defender to a new
    // man.
    const std::array<uint8_t, 5> before = area.receiverSlots;
    // A bubble pass over five positions needs at most four passes to settle any order; the swap test is not an
    // ordering of the receivers, so without the bound two receivers could trade back and forth for ever.
    constexpr int32_t kMaxPasses = kSlots - 1;
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
        bool exchanged = false;
        for (int32_t k = 0; k + 1 < kSlots; ++k) {
            const FieldPlayer* a = Offence(area.receiverSlots[static_cast<size_t>(k)]);
            const FieldPlayer* b = Offence(area.receiverSlots[static_cast<size_t>(k + 1)]);
            if (a == nullptr || b == nullptr || !SameSideOfHolder(*a, *b, *holder))
                continue;
            const uint8_t typeA = FormationSlotType(*a);
            const uint8_t typeB = FormationSlotType(*b);
            if ((typeA != 1 && typeA != 2) || (typeB != 1 && typeB != 2))
                continue;
            if (RouteStaysInside(*a, *b))
                continue;
            if (!ReceiverSwapAllowed(area, k, k + 1))
                continue;
            std::swap(area.receiverSlots[static_cast<size_t>(k)], area.receiverSlots[static_cast<size_t>(k + 1)]);
            exchanged = true;
        }
        if (!exchanged)
            break;
    }
    for (int32_t position = 0; position < kSlots; ++position) {
        if (area.receiverSlots[static_cast<size_t>(position)] == before[static_cast<size_t>(position)])
            continue;
        FieldPlayer* receiver = Offence(area.receiverSlots[static_cast<size_t>(position)]);
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* defender = Defender(index);
            if (defender == nullptr || defender->script[0].Opcode() != kManCommand ||
                defender->script[0].bytes[1] != position + 1)
                continue;
            // The defender keeps his slot number and takes the receiver now in it. If positions 0
            // and 1 held players 7 and 4 and traded, the defender on slot 1 goes from 7 to 4.
            // ReceiverSlotOf returns that same number, so a later position can't pick him up
            // again.
            defender->work.manCover.receiver = receiver != nullptr ? receiver->Handle() : kNoEntity;
            defender->script[0].bytes[1] = receiver != nullptr ? static_cast<uint8_t>(ReceiverSlotOf(*receiver)) : 0;
            break;
        }
    }
}

// The defender's first entry decides alone; a further entry for him is not looked at.
bool PresetNames(const CoverageMatchups& area, const FieldPlayer& defender, const FieldPlayer& receiver)
{
    for (size_t i = 0; i < kPlayersPerSide && i < area.presets.size(); ++i) {
        if (area.presets[i].defenderPgid == defender.playerId)
            return area.presets[i].matchedPgid == receiver.playerId;
    }
    return false;
}

/// Whether the two receivers' paths cross: their spans ahead and behind, or else the lines from each receiver to
/// his defender.
bool PathsCross(const FieldPlayer& g, const FieldPlayer& l, const FieldPlayer& h, const FieldPlayer& m)
{
    if (BoxesCross(g, h, kCrossingReach, kCrossingBack, kCrossingAngleLimit))
        return true;
    return SegmentsCross({g.position.x, g.position.y}, {l.position.x, l.position.y}, {h.position.x, h.position.y},
                         {m.position.x, m.position.y});
}

void MarkSwitches(const CoverageMatchups& area)
{
    for (int32_t i = 0; i < kSlots; ++i) {
        // A pair such as slots 2 and 3 comes up in both orders. The switchSide test below keeps
        // the second visit from overwriting what the first one wrote.
        for (int32_t j = 1; j < kSlots; ++j) {
            FieldPlayer* g = Offence(area.receiverSlots[static_cast<size_t>(i)]);
            FieldPlayer* h = Offence(area.receiverSlots[static_cast<size_t>(j)]);
            if (g == nullptr || h == nullptr || g == h)
                continue;
            FieldPlayer* l = NearestDefenderAssignedTo(*g);
            FieldPlayer* m = NearestDefenderAssignedTo(*h);
            if (l == nullptr || m == nullptr || l == m || !PathsCross(*g, *l, *h, *m))
                continue;
            if (PresetNames(area, *l, *g) || PresetNames(area, *m, *h))
                continue;
            if (IsLinebacker(*l) != IsLinebacker(*m)) {
                // When just one of the two is a linebacker, the switch is dropped if it would move
                // him from another kind of receiver onto a wide receiver.
                const FieldPlayer& own = IsLinebacker(*l) ? *g : *h;
                const FieldPlayer& other = IsLinebacker(*l) ? *h : *g;
                if (own.playingPosition != kWideReceiver && other.playingPosition == kWideReceiver)
                    continue;
            }
            // The defenders must be less than 3 apart in depth: y 5 and 7.5 pass, y 5 and 8 do
            // not.
            if (std::fabs(l->position.y - m->position.y) >= kLevelDepth || HasCommand(*l, kManTurnCommand) ||
                HasCommand(*m, kManTurnCommand))
                continue;
            // DispatchSwitchCommands interrupts press commands as a side effect, so it comes after
            // the tests above have had their chance to rule the pair out.
            if (!DispatchSwitchCommands(*l, *m) || !SwitchImprovesCoverage(*g, *l, *m, *h))
                continue;
            if (l->work.manCover.switchSide != 0 || m->work.manCover.switchSide != 0)
                continue;
            // The smaller x gets side 1 and the other side 2, and each defender holds the other's
            // handle, so the four fields have to be written together.
            const bool lSmaller = l->position.x < m->position.x;
            l->work.manCover.switchSide = lSmaller ? 1 : 2;
            m->work.manCover.switchSide = lSmaller ? 2 : 1;
            l->work.manCover.switchPartner = m->Handle();
            m->work.manCover.switchPartner = l->Handle();
        }
    }
}

}  // namespace

void UpdateCoverageSwitches()
{
    CoverageMatchups* area = GetCoverageMatchups();
    if (area == nullptr)
        return;
    // SortReceiversByX sets this to 30 and each call takes off 2: the fifteenth call leaves 0, and
    // the sixteenth gives -2 and runs the re-sort. Parking it at -1 keeps the re-sort from running
    // again until the receivers are sorted anew.
    if (area->value30 >= 0) {
        area->value30 = static_cast<int16_t>(area->value30 - 2);
        if (area->value30 < 0) {
            ResortCrossingReceivers(*area);
            area->value30 = kResortDone;
        }
    }
    MarkSwitches(*area);
}

}  // namespace match
