// The man in motion as the user and the computer send him: cycling through the motion slots, starting a motion to
// the right (set 0) or the left (set 1), and the computer's plan of a motion from its play's motion choices or
// against an overloaded defense. The candidates and the chosen man live in 'mmot'.
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/steps/snap_kick/snap_steps.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/man_in_motion.h"
#include "pending/match.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace match {
namespace {

constexpr uint8_t kOpMoveToSpot = 61;
constexpr uint8_t kOpWait = 51;
constexpr uint32_t kEntityAfterHuddle = 0x40000;
constexpr int32_t kHuddleSignal = 4;
constexpr float kStillSpeed = 0.02601626f;
constexpr int32_t kMotionPickDraws = 4;
constexpr int32_t kLateClockSeconds = 5;
// The computer's progress in computerState: 0 lets CpuMotionSetup plan, planned makes
// CpuMotionDecide refuse a search, and started limits a later search to the man noted in
// computerPlayer.
constexpr uint8_t kComputerPlanned = 1;
constexpr uint8_t kComputerStarted = 2;
constexpr uint8_t kNoComputerPlayer = 255;
constexpr uint8_t kTightEnd = 4;
constexpr int32_t kChoiceDraws = 100;
// Indexed by set, then slot, so row 0 holds the motions to the right. MoveGroup copies just the
// characters of a name, without a terminator.
constexpr std::array<std::array<std::string_view, kMotionSlots>, kMotionSets> kSpotNames = {{
    {"M1ri", "M2ri", "M3ri", "M4ri", "M5ri"},
    {"M1le", "M2le", "M3le", "M4le", "M5le"},
}};
constexpr std::string_view kNormalSpot = "Norm";

/// The chance of a computer motion by the defense's imbalance level.
constexpr std::array<float, 4> kLevelChance = {0, 0.25f, 0.75f, 1.0f};

// Gives null for a missing block or an index out of range. Callers that loop over valid slots and
// sets after checking the block use the result unchecked.
const MotionSlot* SlotAt(int32_t slot, int32_t set)
{
    ManInMotion* block = MotionManBlock();
    if (block == nullptr || slot < 0 || slot >= kMotionSlots || set < 0 || set >= kMotionSets)
        return nullptr;
    return &block->table[static_cast<size_t>(set)][static_cast<size_t>(slot)];
}

// False also covers a person who is no player and a spot that can't be worked out, so "not at the
// spot" does not prove that he stands elsewhere. The offsets are filled by the middle test, which
// must therefore come before PlayerAtSpot.
bool AtCandidateSpot(const MotionCandidate& candidate, bool motionSpot)
{
    const FieldPlayer* player = AsPlayer(EntityFromHandle(candidate.person));
    float offsets[2] = {};
    return player != nullptr && MotionCandidateSpot(candidate, motionSpot, offsets) && PlayerAtSpot(offsets, *player);
}

/// Whether the candidate stands half a yard or more from his motion spot (mirrored with a flipped playbook).
bool MotionSpotFree(const MotionCandidate& candidate)
{
    return !AtCandidateSpot(candidate, true);
}

/// The motion slot of the set whose first candidate is the player; -1 when none.
int32_t SlotLedBy(const FieldPlayer& player, int32_t set)
{
    // Only the first candidate counts as leading a slot; a player further down the list is not
    // found. If he leads several slots, the lowest one wins.
    for (int32_t slot = 0; slot < kMotionSlots; ++slot) {
        const MotionSlot* candidates = SlotAt(slot, set);
        if (candidates != nullptr && candidates->count > 0 && candidates->candidates[0].person == player.Handle())
            return slot;
    }
    return -1;
}

/// Sends each free candidate of the slot that is not yet there to its motion spot or its normal spot.
bool MoveGroup(int32_t slot, int32_t set, bool toMotion)
{
    const MotionSlot* candidates = SlotAt(slot, set);
    FormationRecord* formation = TeamPlaybook(ScrimOffenseSide());
    if (candidates == nullptr || formation == nullptr)
        return false;
    bool moved = false;
    for (int32_t i = 0; i < candidates->count; ++i) {
        const MotionCandidate& candidate = candidates->candidates[static_cast<size_t>(i)];
        FieldPlayer* player = AsPlayer(EntityFromHandle(candidate.person));
        // Men already at the destination keep their script, so asking again for a group that has
        // arrived changes nothing and returns false.
        if (player == nullptr || !MotionGroupFree(*player) || AtCandidateSpot(candidate, toMotion))
            continue;
        VariantNameList names;
        const std::string_view name =
            toMotion ? kSpotNames[static_cast<size_t>(set)][static_cast<size_t>(slot)] : kNormalSpot;
        std::memcpy(names.names[0].data(), name.data(), name.size());
        names.count = 1;
        (void)PlanPromoteToFirst(*formation, player->index, names);  // his base spot is now the chosen one
        AssignEntity entity = AssignEntityOf(*player);
        // The old script is emptied first, so the commands appended below are all he has left: the
        // wait, if his flag calls for one, and then the move. Appending them the other way round
        // would put the wait after the move.
        AssignClear(AssignKind::Player, player->script.data());
        if ((player->flags & kEntityAfterHuddle) != 0) {
            if (FieldPlayer* first = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), 0))
                PlayerSignalEvent19(*first, kHuddleSignal, 0);
            AssignAppend(AssignKind::Player, player->script.data(), AssignmentCommand{{kOpWait, 16, 1, 0}}, entity);
        }
        // The command carries no spot of its own. The promotion above made the choice, so it has
        // to come before this.
        AssignAppend(AssignKind::Player, player->script.data(), AssignmentCommand{{kOpMoveToSpot, 0, 0, 0}}, entity);
        // From here on MotionCycleRight and MotionCycleLeft refuse to choose another man.
        MotionManBlock()->started = 1;
        moved = true;
    }
    return moved;
}

bool StartInDirection(int32_t set)
{
    ManInMotion* block = MotionManBlock();
    FieldPlayer* man = block != nullptr ? AsPlayer(EntityFromHandle(block->man)) : nullptr;
    // MotionReady may reset startedDirection to None, so the comparison after it reads the value
    // it leaves, not the one from before the call.
    if (man == nullptr || !MotionReady(*man, set != 0) || block->startedDirection == set)
        return false;
    MotionCandidatesBuild();
    const bool started = MotionStart(*man, set != 0);
    // Recorded whether or not MotionStart moved anyone; MotionReady clears it again once the man
    // has no move command in his script.
    block->startedDirection = set;
    return started;
}

// A handle that leads to no entity passes too; only an entity that exists and isn't visible fails.
bool ActiveOrAbsent(uint32_t person)
{
    const FieldEntity* entity = EntityFromHandle(person);
    return entity == nullptr || pending::EntityFigureVisible(*entity);
}

/// With a flipped playbook, a player whose spot reads the same both ways hands his motion to the player standing at
/// its mirror image, when there is one.
int32_t MirrorPartner(int32_t playerIndex)
{
    const FormationRecord* formation = TeamPlaybook(ScrimOffenseSide());
    if (formation == nullptr || playerIndex < 0 || playerIndex >= kPlayersPerSide)
        return playerIndex;
    const AlignmentEntry& own = formation->grid[0][static_cast<size_t>(playerIndex)];
    if (own.x != own.mirroredX || own.y != own.mirroredY)
        return playerIndex;
    // The partner is found by his mirrored spot. A player at (-6, 1) whose mirrored spot is also
    // (-6, 1) hands over to the man whose mirrored spot is (6, 1).
    for (int32_t i = 0; i < kPlayersPerSide; ++i) {
        const AlignmentEntry& other = formation->grid[0][static_cast<size_t>(i)];
        if (i != playerIndex && other.mirroredX == -own.x && other.mirroredY == own.y)
            return i;
    }
    return playerIndex;
}

/// The computer's search for a tight end to send against the overloaded side; true when one was sent.
bool CpuMotionSearch(int32_t direction, int32_t level)
{
    ManInMotion* block = MotionManBlock();
    const bool runPlay = PlanCacheRunClass();
    const bool oddHole = (PlayInfoRunHole() & 1) != 0;
    // A nonzero direction uses set 0 and a chance of 0, which no draw in CpuMotionPick can fall
    // below, so it tries set 0 first. Direction zero uses set 1 and a chance of 4, above the draws
    // from 0 to 3, so set 1 comes first.
    const int32_t set = direction != 0 ? 0 : 1;
    const float pickChance = direction != 0 ? 0.0f : 4.0f;
    if (runPlay && (direction != 0 ? oddHole : !oddHole))
        return false;  // the motion would run into the play's own hole
    const BallRecord* ball = CurrentBall();
    const float ballX = ball != nullptr ? ball->position.x : ScrimBallSpot().x;
    // Once a computer motion has been noted, later searches may only send the same man again,
    // perhaps the other way.
    const bool onlyNoted = block->computerState == kComputerStarted && block->computerPlayer != kNoComputerPlayer;
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    for (int32_t slot = 0; slot < kMotionSlots; ++slot) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            if (onlyNoted && i != block->computerPlayer)
                continue;
            FieldPlayer* player = PlayerRecordAt(side, i);
            const MotionSlot* candidates = SlotAt(slot, set);
            // He must start on the side he will leave: left of the ball for a nonzero direction,
            // otherwise level with it or to its right. MotionReady can change startedDirection, so
            // the test of that field stays last.
            if (player == nullptr || (player->position.x < ballX) != (direction != 0) ||
                !MotionCandidateAt(player->Handle(), slot, set) || !MotionSpotFree(candidates->candidates[0]) ||
                player->playingPosition != kTightEnd || !MotionReady(*player, set != 0) ||
                set == block->startedDirection)
                continue;
            CpuMotionPick(i, pickChance);
            block->computerState = kComputerStarted;
            block->computerLevel = static_cast<uint8_t>(level);
            block->computerPlayer = i;
            return true;
        }
    }
    return false;
}

}  // namespace

void MotionCycle(int32_t direction)
{
    ManInMotion* block = MotionManBlock();
    if (block == nullptr)
        return;
    if (block->man == 0) {
        MotionDefaultPick();
        return;
    }
    // Choosing another man is allowed only while the current leader stands at his normal spot;
    // once he has left it, the choice stays as it is.
    const MotionSlot* current = SlotAt(block->currentSlot, block->currentSet);
    if (current == nullptr || current->count == 0 || !AtCandidateSpot(current->candidates[0], false))
        return;
    int32_t slot = block->currentSlot;
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    for (int32_t tries = 0; tries < kMotionSlots; ++tries) {
        // Direction 1 steps down and anything else steps up, wrapping round: with five slots, 0
        // goes down to (0 + 4) % 5 = 4. The last try is the current slot again, where another man
        // may lead the other set. If nobody fits, the selection is unchanged.
        slot = (slot + (direction == 1 ? kMotionSlots - 1 : 1)) % kMotionSlots;
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr || player->Handle() == block->man)
                continue;
            for (int32_t set = 0; set < kMotionSets; ++set) {
                const MotionSlot* candidates = SlotAt(slot, set);
                if (candidates->count == 0 || candidates->candidates[0].person != player->Handle() ||
                    !ActiveOrAbsent(player->Handle()) || !MotionSpotFree(candidates->candidates[0]))
                    continue;
                block->man = player->Handle();
                block->currentSlot = slot;
                block->currentSet = set;
                return;
            }
        }
    }
}

void MotionCycleRight()
{
    ManInMotion* block = MotionManBlock();
    if (block == nullptr || block->available == 0 || block->started != 0)
        return;
    MotionCandidatesBuild();
    MotionCycle(0);
    // Cleared even when the cycle kept the same man, so a start in either direction is open again.
    block->startedDirection = static_cast<int32_t>(MotionDirection::None);
}

void MotionCycleLeft()
{
    ManInMotion* block = MotionManBlock();
    if (block == nullptr || block->available == 0 || block->started != 0)
        return;
    MotionCandidatesBuild();
    MotionCycle(1);
    block->startedDirection = static_cast<int32_t>(MotionDirection::None);
}

bool MotionStartRight()
{
    return StartInDirection(0);
}

bool MotionStartLeft()
{
    return StartInDirection(1);
}

// Not a pure query: it can reset startedDirection. It refuses while anyone on the offense, the
// player included, is above the still speed, and while he still has a move command for the same
// direction. With startedDirection 1 and a move command pending, set 1 is refused, but set 0
// clears the direction and leaves the answer to MotionGroupFree.
bool MotionReady(FieldPlayer& player, bool set)
{
    ManInMotion* block = MotionManBlock();
    if (block == nullptr || block->available == 0)
        return false;
    const auto side = static_cast<uint8_t>(ScrimOffenseSide());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* other = PlayerRecordAt(side, i);
        if (other != nullptr && other->speed > kStillSpeed) {
            (void)MotionGroupFree(player);  // the group is tested, but a moving offense is never ready
            return false;
        }
    }
    const bool moving = AssignFind(AssignKind::Player, player.script.data(), kOpMoveToSpot, 0) != kAssignNotFound;
    if (!moving || static_cast<int32_t>(set) != block->startedDirection) {
        block->startedDirection = static_cast<int32_t>(MotionDirection::None);
        return MotionGroupFree(player);
    }
    return false;
}

// Sends a group out or brings it back, depending on where its leader stands. Suppose a man went
// out in set 0 and set 1 is now asked for: if he leads a slot there but is at neither its normal
// nor its motion spot, the sets differ and the current group returns to its normal spots.
bool MotionStart(FieldPlayer& player, bool set)
{
    ManInMotion* block = MotionManBlock();
    if (block == nullptr)
        return false;
    const int32_t wanted = set ? 1 : 0;
    const int32_t slot = SlotLedBy(player, wanted);
    if (slot >= 0) {
        const MotionCandidate& lead = SlotAt(slot, wanted)->candidates[0];
        if (AtCandidateSpot(lead, false)) {
            // The slot found becomes current with its set: the group that a later start sends back is this one.
            block->currentSet = wanted;
            block->currentSlot = slot;
            return MoveGroup(slot, wanted, true);
        }
        if (AtCandidateSpot(lead, true))
            return false;
        if (wanted == block->currentSet)
            return MoveGroup(slot, wanted, true);
        return MoveGroup(block->currentSlot, block->currentSet, false);
    }
    const MotionSlot* current = SlotAt(block->currentSlot, block->currentSet);
    // A missing person has to be ruled out separately, because AtCandidateSpot returns false for
    // him, which would read here as being away from his normal spot.
    if (current == nullptr || current->count == 0 || EntityFromHandle(current->candidates[0].person) == nullptr ||
        AtCandidateSpot(current->candidates[0], false))
        return false;
    return MoveGroup(block->currentSlot, block->currentSet, false);
}

void CpuMotionPick(int32_t playerIndex, float chance)
{
    ManInMotion* block = MotionManBlock();
    const FieldPlayer* player =
        PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), static_cast<uint8_t>(playerIndex));
    if (block == nullptr)
        return;
    const int32_t r = core::RandomInRange(core::RandomStream::Game, kMotionPickDraws);
    // The chance is in quarters for set 1: at 3, draws 0, 1 and 2 prefer set 1 and draw 3 prefers
    // set 0.
    const int32_t preferred = static_cast<float>(r) < chance ? 1 : 0;
    for (int32_t slot = 0; player != nullptr && slot < kMotionSlots; ++slot) {
        // The preference only orders the two sets within a slot, so a lower slot in the other set
        // beats a higher slot in the preferred one.
        for (const int32_t set : {preferred, 1 - preferred}) {
            if (!MotionCandidateAt(player->Handle(), slot, set))
                continue;
            block->man = player->Handle();
            block->currentSlot = slot;
            block->currentSet = set;
            (void)(set == 1 ? MotionStartLeft() : MotionStartRight());  // a motion not ready now is tried again
            return;
        }
    }
    // Reached when the player is absent or is no candidate in any slot. It shuts off MotionReady
    // and both cycle calls as well, not just this pick.
    block->available = 0;
}

void CpuMotionSetup()
{
    ManInMotion* block = MotionManBlock();
    const PlayRecord* play = TeamPlayList(ScrimOffenseSide());
    if (block == nullptr || block->computerState != 0 || play == nullptr)
        return;
    MotionCandidatesBuild();
    const int32_t r = core::RandomInRange(core::RandomStream::Game, kChoiceDraws);
    uint8_t sum = 0;
    const std::array<uint8_t, 3>* chosen = nullptr;
    // Each choice holds a player, a weight out of 100 and a direction. With weights 30, 20 and 0,
    // draws 0 to 29 take the first, 30 to 49 the second, and the rest leave no motion and
    // computerState at 0.
    for (const auto& choice : play->motionChoices) {
        sum = static_cast<uint8_t>(sum + choice[1]);
        if (r < sum) {
            chosen = &choice;
            break;
        }
    }
    if (chosen == nullptr)
        return;
    int32_t player = (*chosen)[0];
    int32_t direction = (*chosen)[2];
    if (SidePlayFlipped(ScrimOffenseSide())) {
        // Flipping swaps the odds of the two sets: 3 quarters for set 1 become 1, while an even 2
        // stays 2.
        direction = 4 - direction;
        player = MirrorPartner(player);
    }
    CpuMotionPick(player, static_cast<float>(direction));
    block->computerState = kComputerPlanned;
}

bool CpuMotionDecide(int32_t direction, int32_t level)
{
    ManInMotion* block = MotionManBlock();
    // Drawn before any test, so each call advances the random stream by this draw even when it is
    // refused at once.
    const float u = core::RandomUnit(core::RandomStream::Game);
    if (block == nullptr)
        return false;
    // Each level gets one roll until the level rises or falls back to 0. After a failed roll at
    // level 1, another call at level 1 is refused, while level 2 rolls at 0.75. The level is used
    // up even if the plan or the clock then stops the motion.
    if (level == 0)
        block->computerLevel = 0;
    else if (level <= block->computerLevel)
        return false;
    else
        block->computerLevel = static_cast<uint8_t>(level);
    const float chance = kLevelChance[static_cast<size_t>(std::clamp(level, 0, 3))];
    if (block->computerState == kComputerPlanned || !(u < chance) ||
        ClockTimerCount(ClockTimer::PlayClock) <= kLateClockSeconds)
        return false;
    // Forgetting the level lets the same one roll again if the search finds nobody; a successful
    // search stores it anew.
    block->computerLevel = 0;
    MotionCandidatesBuild();
    return CpuMotionSearch(direction, level);
}

}  // namespace match
