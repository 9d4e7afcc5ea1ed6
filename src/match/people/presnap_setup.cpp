#include "match/people/presnap_setup.h"

#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/setup/match_teams.h"
#include "match/world/ball/ball.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match.h"
#include "pending/match_people.h"
#include "pending/match_world.h"
#include "tdb/query.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace match {
namespace {

using namespace tdb::literals;

constexpr uint8_t kEnd = kAssignLastMark;
constexpr int32_t kTryDown = 6;
constexpr uint8_t kStanceByte = 146;
constexpr uint8_t kCenter = 7;
constexpr uint8_t kLongSnapper = 24;
constexpr uint8_t kKickoffSetLayout = 70;
constexpr std::array<uint16_t, 3> kSettledAnims = {183, 184, 185};
constexpr uint32_t kHoldFlag = 0x100000;
constexpr uint32_t kReplaceFlag = 0x80000;
constexpr size_t kPlayerSlots = kFormationPositions;

using AudibleNames = std::array<std::array<char, kAudibleNameRoom>, kAudibleNameSlots>;

struct PresnapState {
    /// The hot route or audible that the last assignment query read, as commands.
    std::array<AssignmentCommand, kScriptCommands> changedAssignment{};
};
PresnapState presnap;

/// The names, where the play selection keeps them (in its state block during a match), set to "Norm" on first use.
AudibleNames& Names()
{
    uint8_t* set = nullptr;
    AudibleNames& names = AudibleNameStorage(set);
    if (*set == 0) {
        for (auto& name : names) {
            name.fill('\0');
            std::memcpy(name.data(), kNormalVariant.data(), kNormalVariant.size());
        }
        *set = 1;
    }
    return names;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view NameOf(const std::array<char, kAudibleNameRoom>& text)
{
    return {text.data(), strnlen(text.data(), text.size())};
}

AssignEntity EntityOf(FieldPlayer& player)
{
    return AssignEntityOf(player);
}

AssignmentCommand Command(LineupOp op, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    return AssignmentCommand{{static_cast<uint8_t>(op), b1, b2, b3}};
}

void Append(FieldPlayer& player, const AssignmentCommand& command)
{
    AssignEntity entity = EntityOf(player);
    AssignAppend(AssignKind::Player, player.Script(), command, entity);
}

uint8_t FacingByte(core::Angle facing)
{
    return static_cast<uint8_t>((static_cast<uint32_t>(facing) >> 16) & 0xFF);
}

PlaybookSelection* SelectionOf(int32_t side)
{
    return side == 0 || side == 1 ? PlaybookSelectionOf(side, 0) : nullptr;
}

uint8_t MirrorByteOf(int32_t side)
{
    const SideSelection* selection = SideSelectionOf(side);
    return selection != nullptr ? selection->mirror : 0;
}

bool OpcodeIn(const AssignmentCommand& command, uint8_t opcode)
{
    return (command.Opcode() & kAssignOpcodeMask) == opcode;
}

/// The commands of a stored assignment: up to the first with the end mark, never past an empty one.
std::span<const AssignmentCommand> StoredCommands(std::span<const AssignmentCommand> commands)
{
    // The count walks as many slots as a player's script has; every stored assignment has room for them all.
    if (commands.size() < kPlayerScriptSlots)
        return {};
    return commands.first(AssignCountToMarked(AssignKind::Player, commands.data()));
}

/// The play's special player, when his mirror flag is set, mirrors the offense's line-up, and any side's in the
/// free-kick return set.
void ApplyForcedMirror(const FormationRecord& set, int32_t side)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection != nullptr && SpecialPlayerMirrors() &&
        (side == ScrimOffenseSide() || set.setId == kKickoffSetLayout))
        selection->mirror = 1;
}

/// Whether the play's scripts are handed out mirrored: by the side's mirror byte when the set and the play both
/// allow a mirror, else by the special player's mirror flag outside a kick-off.
bool PlayScriptsMirrored(const FormationRecord& set, const PlayRecord& play, int32_t side)
{
    if ((set.setFlags & 1u) != 0 && (play.flags & 1u) != 0)
        return MirrorByteOf(side) == 1;
    return SpecialPlayerMirrors() && ScrimDown() != 0;
}

/// The play entry that a player takes his script and role from: the one at his spot, or at his mirrored spot.
const PlayerPlayEntry& HandedOutEntry(const FormationRecord& set, const PlayRecord& play, uint8_t index, bool mirrored)
{
    const uint8_t slot = mirrored ? set.grid[0][index].mirroredSpot : index;
    return play.players[slot < kPlayerSlots ? slot : index];
}

/// A set defender whom the match flow has marked, and whose audible drops him into a zone (command 38), takes the
/// zone with bit 0 of its byte 3 set.
void MarkAudibleZoneDrop(FieldPlayer& defender)
{
    constexpr uint8_t kDefensiveSet = 42;
    constexpr uint8_t kAudibleZoneDrop = 38;
    if (defender.script[0].Empty() || !OpcodeIn(defender.script[0], kDefensiveSet) || defender.work.align.mark == 0)
        return;
    StoredScript* audible = DefenseHotRouteScriptOf(defender);
    if (audible == nullptr)
        return;
    for (CommandBytes& command : *audible) {
        if (command[0] == 0)
            return;
        if ((command[0] & kAssignOpcodeMask) == kAudibleZoneDrop) {
            command[3] |= 1;
            return;
        }
    }
}

}  // namespace

EntryRole EntryPositionAndDepth(const AlignmentEntry& entry)
{
    return {entry.position, entry.depth};
}

uint8_t EntrySpotByte(const AlignmentEntry& entry)
{
    return entry.mirroredSpot;
}

uint8_t EntryFlagByte(const AlignmentEntry& entry)
{
    return entry.flags;
}

PromotedEntry PlanPromoteToFirst(FormationRecord& set, uint8_t player, const VariantNameList& names)
{
    if (player >= kPlayerSlots)
        return {};
    // The first name the player has a spot for decides, even when that spot is already his base entry: a blitz look
    // he stands in is not undone by a later shift call that names only other men's spots.
    for (size_t i = 0; i < names.count && i < names.names.size(); ++i) {
        const int32_t variant = FindVariantByName(set, player, NameOf(names.names[i]));
        if (variant < 0)
            continue;
        if (variant > 0)
            SwapVariantWithBase(set, player, variant);
        return {&set.grid[0][player], variant > 0};
    }
    return {&set.grid[0][player], false};
}

int32_t FindVariantByName(const FormationRecord& set, uint8_t player, std::string_view name)
{
    if (player >= kPlayerSlots)
        return kNoVariantEntry;
    for (size_t v = 0; v < set.variantCount && v < set.variants.size(); ++v) {
        const FormationVariant& variant = set.variants[v];
        if (!SameName(std::string_view(variant.name.data(), strnlen(variant.name.data(), variant.name.size())), name))
            continue;
        for (size_t k = 0; k < kAlignmentVariants; ++k) {
            if (set.grid[k][player].variantId == variant.id)
                return static_cast<int32_t>(k);
        }
        return kNoVariantEntry;
    }
    return kNoVariantEntry;
}

void SwapVariantWithBase(FormationRecord& set, uint8_t player, int32_t variant)
{
    if (player >= kPlayerSlots || variant <= 0 || variant >= static_cast<int32_t>(kAlignmentVariants))
        return;
    std::swap(set.grid[0][player], set.grid[static_cast<size_t>(variant)][player]);
}

void SwapPlayersInSet(FormationRecord& set, uint8_t a, uint8_t b)
{
    if (a >= kPlayerSlots || b >= kPlayerSlots)
        return;
    for (auto& variant : set.grid) {
        std::swap(variant[a], variant[b]);
        for (AlignmentEntry& entry : variant) {
            for (uint8_t* spot : {&entry.spot, &entry.mirroredSpot}) {
                if (*spot == a)
                    *spot = b;
                else if (*spot == b)
                    *spot = a;
            }
        }
    }
}

void SwapPlayListEntries(PlayRecord& play, uint8_t a, uint8_t b)
{
    if (a < kPlayerSlots && b < kPlayerSlots)
        std::swap(play.players[a], play.players[b]);
}

uint8_t NextReceiverInOrder(const FormationRecord& set, uint8_t player)
{
    if (player >= kPlayerSlots)
        return player;
    uint8_t wanted = static_cast<uint8_t>(set.grid[0][player].order + 1);
    for (size_t step = 0; step < kPlayerSlots; ++step) {
        if (wanted > 11)
            wanted = 1;
        for (uint8_t p = 0; p < kPlayerSlots; ++p) {
            if (set.grid[0][p].order == wanted)
                return p;
        }
        ++wanted;
    }
    return player;
}

uint8_t PreviousReceiverInOrder(const FormationRecord& set, uint8_t player)
{
    if (player >= kPlayerSlots)
        return player;
    int32_t wanted = set.grid[0][player].order - 1;
    for (size_t step = 0; step < kPlayerSlots; ++step) {
        if (wanted < 1)
            wanted = 11;
        for (uint8_t p = 0; p < kPlayerSlots; ++p) {
            if (set.grid[0][p].order == wanted)
                return p;
        }
        --wanted;
    }
    return player;
}

std::string_view AudibleName(size_t slot)
{
    AudibleNames& names = Names();
    return slot < names.size() ? NameOf(names[slot]) : std::string_view{};
}

void SetAudibleVariantName(size_t slot, std::string_view name)
{
    AudibleNames& names = Names();
    if (slot >= names.size())
        return;
    names[slot].fill('\0');
    std::memcpy(names[slot].data(), name.data(), std::min(name.size(), kAudibleNameRoom - 1));
    const int32_t defense = 1 - ScrimOffenseSide();
    if (PlaybookSelection* selection = SelectionOf(defense))
        ReplaceChangedPlayers(selection->formation, defense);
}

void SetSecondAudibleName(std::string_view name)
{
    SetAudibleVariantName(1, name);
}

VariantNameList ActiveVariantNames()
{
    AudibleNames& names = Names();
    VariantNameList list;
    for (const size_t slot : {size_t{1}, size_t{0}, size_t{2}}) {
        if (!SameName(NameOf(names[slot]), kNormalVariant))
            list.names[list.count++] = names[slot];
    }
    list.names[list.count].fill('\0');
    std::memcpy(list.names[list.count].data(), kNormalVariant.data(), kNormalVariant.size());
    ++list.count;
    return list;
}

void ResetAudibleNames()
{
    uint8_t* set = nullptr;
    (void)AudibleNameStorage(set);  // asked for the flag it sets; the names are cleared below
    *set = 0;
    (void)Names();
}

void ReplaceChangedPlayers(FormationRecord& set, int32_t side)
{
    ReplaceChangedSide(set, side, ActiveVariantNames());
}

namespace {

/// The ball-handling kind of the side's play: the role of its first player with one, the ordinary kind without.
PlayKind SidePlayKind(uint8_t side)
{
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(side, i);
        if (player == nullptr)
            break;
        if (const PlayKind role = PlayerBallRole(*player); role != PlayKind::Scrimmage)
            return role;
    }
    return PlayKind::Scrimmage;
}

}  // namespace

void AddSnapCommand(FieldPlayer& player)
{
    const PlayKind role = PlayerBallRole(player);
    if (role == PlayKind::PlaceKick) {
        Append(player, Command(LineupOp::QuarterbackSnapper, 1, 18, 0));
        return;
    }
    // The quarterback takes the snap from the centre only on a play whose ball-handling kind is the ordinary one; on
    // a kick the kicking player's role decides who takes it. The kind is that of his own side's play: before the
    // snap the match's play kind still reads the side that had the ball at the last snap, which after a change of
    // possession is the other side.
    if (SidePlayKind(player.team) != PlayKind::Scrimmage ||
        player.playingPosition != static_cast<uint8_t>(PositionCode::QB))
        return;
    uint8_t snapper = 255;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* other = PlayerRecordAt(player.team, i);
        if (other != nullptr && (other->playingPosition == kCenter || other->playingPosition == kLongSnapper))
            snapper = i;
    }
    if (snapper != 255)
        Append(player, Command(LineupOp::QuarterbackSnapper, snapper, 18, 1));
}

void BuildPreSnapScripts(FormationRecord& set, int32_t side, const VariantNameList& names)
{
    if (side != 0 && side != 1)
        return;
    const int32_t offense = ScrimOffenseSide();
    if (side != offense)
        ResetAudibleNames();
    ApplyForcedMirror(set, side);
    const uint8_t mirror = MirrorByteOf(side);
    const int32_t down = ScrimDown();
    const bool kickingPlay = PlayTypeOffenseIs21();
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            return;
        const AlignmentEntry& entry = *PlanPromoteToFirst(set, i, names).entry;
        player->flags = (player->flags & ~kHoldFlag) | kReplaceFlag;
        AssignEntity entity = EntityOf(*player);
        if (pending::PracticeDrillActive() || down == 0 || down == kTryDown) {
            AssignAbortAll(AssignKind::Player, player->Script(), entity);
        } else {
            const bool heldHead =
                !player->script[0].Empty() && OpcodeIn(player->script[0], static_cast<uint8_t>(LineupOp::HoldHead));
            AssignCancelPending(AssignKind::Player, player->Script(), entity);
            if (heldHead)
                Append(*player, Command(LineupOp::AfterHold));
        }
        PlayerClearPendingAction(*player, 0);
        if (CurrentBallHolder() == player)
            Append(*player, Command(LineupOp::BallHolder));
        Append(*player, Command(LineupOp::Always));
        const PlayKind role = PlayerBallRole(*player);
        const bool kicker = role == PlayKind::PlaceKick || role == PlayKind::Punt;
        const bool quarterbackOfKick =
            kickingPlay && side == offense && player->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        // The stance and formation-spot commands take the entry's stance animation.
        const uint8_t spot = mirror != 0 ? entry.secondStanceAnim : entry.stanceAnim;
        const core::Angle facing = mirror != 0 ? entry.mirroredFacing : entry.facing;
        if (kicker || quarterbackOfKick) {
            Append(*player, Command(LineupOp::Face, FacingByte(facing), 1, 20));
            AddSnapCommand(*player);
            Append(*player, Command(LineupOp::Stance, spot, 1, 255));
        } else {
            AddSnapCommand(*player);
            Append(*player, Command(LineupOp::FormationSpot, spot, FacingByte(facing), 0));
        }
    }
}

void MoveToFormationSpot(FieldPlayer& player, bool mirror, const AlignmentEntry& entry, bool force)
{
    constexpr uint8_t kPreSnapSet = 42;
    // A man defender on the pre-snap set takes his spot from his man and the coverage, not from the formation.
    if (!player.script[0].Empty() && OpcodeIn(player.script[0], kPreSnapSet)) {
        DefensiveSetInit(player);
        return;
    }
    AssignEntity entity = EntityOf(player);
    AssignCancelPending(AssignKind::Player, player.Script(), entity);
    // A reaction queued after the last play would otherwise replace the walk to the spot when its delay runs out.
    PlayerClearPendingAction(player, 0);
    const FieldPoint ball = ScrimBallSpot();
    const float tx = ball.x + (mirror ? entry.mirroredX : entry.x);
    const float ty = ball.y + (mirror ? entry.mirroredY : entry.y);
    const float dx = player.position.x - tx;
    const float dy = player.position.y - ty;
    const core::Angle facing = mirror ? entry.mirroredFacing : entry.facing;
    if (dx * dx + dy * dy > kSpotReachSquared || force) {
        Append(player, Command(LineupOp::Always));
        Append(player, Command(LineupOp::Face, FacingByte(facing), 1, 20));
    } else if (core::AngleDistance(player.heading, facing) > kSpotFacingSlack) {
        Append(player, Command(LineupOp::Face, FacingByte(facing), 1, 20));
    }
    AddSnapCommand(player);
    Append(player, Command(LineupOp::Stance, mirror ? entry.secondStanceAnim : entry.stanceAnim, 0, kStanceByte));
    // Cancelling his commands took what the line-up had queued behind his walk: an offense player's snap wait, without
    // which his stance ends, he never stands set and the offense cannot snap; a defender's pre-snap set, without which
    // he ends his walk on an empty script and stands there until the snap, neither aligning on his man nor creeping.
    // Before the snap he takes it again behind his new line-up.
    if (CurrentPlayPhase() == PlayPhase::PrePlay)
        PlayerQueuePreSnapCommands(player);
}

void AddCenterSnapDelay(int32_t side)
{
    constexpr float kDownDelay = 0.4f;
    constexpr float kKickoffDelay = 2.0f;
    constexpr float kDelayUnit = 32.0f;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            return;
        const uint8_t queued = player->pendingAction.Opcode();
        // A player with the carry of the ball to the tee queued gets no delay; the carry is dropped unless locked.
        if (queued == static_cast<uint8_t>(LineupOp::CarryToTee)) {
            PlayerConditionalPendingReset(*player);
            continue;
        }
        if (queued != static_cast<uint8_t>(LineupOp::Always))
            continue;
        PlayerClearPendingAction(*player, 0);
        const float r = core::RandomUnit(core::RandomStream::Game);
        const float delay = kDelayUnit * r * (ScrimDown() == 0 ? kKickoffDelay : kDownDelay);
        AssignEntity entity = EntityOf(*player);
        AssignPush(AssignKind::Player, player->Script(),
                   Command(LineupOp::SnapDelay, static_cast<uint8_t>(std::min(delay, 255.0f))), entity);
    }
}

void ReplaceSide(int32_t side, bool force)
{
    PlaybookSelection* selection = SelectionOf(side);
    if (selection == nullptr)
        return;
    ApplyForcedMirror(selection->formation, side);
    // The play engine names a step before the offence is re-placed and one after the defence is, but gives neither
    // any work of its own: the re-placing is the whole of it.
    ReplaceSideWith(selection->formation, side, ActiveVariantNames(), force);
}

void ReplacePlayer(FieldPlayer& player)
{
    PlaybookSelection* selection = SelectionOf(player.team);
    if (selection == nullptr || player.index >= kPlayersPerSide)
        return;
    MoveToFormationSpot(player, MirrorByteOf(player.team) != 0, selection->formation.grid[0][player.index], false);
}

void ReplacePlayerIfChanged(FieldPlayer& player, FormationRecord& set, const VariantNameList& names)
{
    if (player.index >= kPlayersPerSide)
        return;
    const PromotedEntry promoted = PlanPromoteToFirst(set, player.index, names);
    if (promoted.swapped)
        MoveToFormationSpot(player, MirrorByteOf(player.team) != 0, *promoted.entry, false);
}

void ReplaceChangedSide(FormationRecord& set, int32_t side, const VariantNameList& names)
{
    // Only the players whose entry the names change go to a new spot; the others keep the set they stand in.
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            return;
        ReplacePlayerIfChanged(*player, set, names);
    }
}

void ReplaceSideWith(FormationRecord& set, int32_t side, const VariantNameList& names, bool forceAll)
{
    const int32_t offense = ScrimOffenseSide();
    const bool kickoff = ScrimDown() == 0;
    // A kicking play re-places its side with force; so does a caller that asks for it.
    const bool force = forceAll || (side == offense && PlayTypeOffenseIs21());
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            return;
        const AlignmentEntry& entry = *PlanPromoteToFirst(set, i, names).entry;
        bool place = side != offense || i <= 5 || kickoff;
        if (!place) {
            const uint16_t pending = player->CurrentAnimId();
            const bool settled = std::find(kSettledAnims.begin(), kSettledAnims.end(), pending) != kSettledAnims.end();
            place = (player->flags & kReplaceFlag) != 0 ? entry.stanceAnim != pending : !settled;
        }
        if (place || force)
            MoveToFormationSpot(*player, MirrorByteOf(side) != 0, entry, force);
    }
}

void HandOutPlayScripts(const FormationRecord& set, const PlayRecord& play, int32_t side)
{
    const bool mirrored = PlayScriptsMirrored(set, play, side);
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i);
        if (player == nullptr)
            return;
        if (side == ScrimDefenseSide())
            MarkAudibleZoneDrop(*player);
        // Only a player who takes part in the play (his figure's visible bit) is handed its commands.
        if (!pending::EntityFigureVisible(*player))
            continue;
        const PlayerPlayEntry& entry = HandedOutEntry(set, play, i, mirrored);
        const std::span<const AssignmentCommand> commands = StoredCommands(entry.commands);
        if (commands.empty())
            continue;
        AssignEntity entity = EntityOf(*player);
        for (size_t c = 0; c < commands.size(); ++c) {
            AssignmentCommand command = commands[c];
            command.bytes[0] &= kAssignOpcodeMask;
            if (mirrored)
                AssignPrepareCommand(AssignKind::Player, command);
            if (c == 0)
                AssignReplace(AssignKind::Player, player->Script(), command, entity);
            else
                AssignAppend(AssignKind::Player, player->Script(), command, entity);
        }
    }
}

uint8_t FormationSlotType(const FieldPlayer& player)
{
    const FormationRecord* set = TeamPlaybook(player.team);
    if (set == nullptr || player.index >= kFormationPositions)
        return 0;
    return EntryPositionAndDepth(set->grid[0][player.index]).depth;
}

uint32_t PlayerSpotRole(const FieldPlayer& player)
{
    constexpr uint32_t kHotRouteRole = 31;
    const PlaybookSelection* selection = SelectionOf(player.team);
    if (selection == nullptr || player.index >= kPlayersPerSide)
        return 0;
    const int32_t phase = static_cast<int32_t>(CurrentPlayPhase());
    constexpr int32_t kDuringPlay = 3;
    constexpr int32_t kPostPlay = 4;
    // From the snap on he plays the role of the entry his script came from, which a mirrored play takes from his
    // mirrored spot.
    if (phase == kDuringPlay || phase == kPostPlay) {
        const bool mirrored = PlayScriptsMirrored(selection->formation, selection->play, player.team);
        return HandedOutEntry(selection->formation, selection->play, player.index, mirrored).role;
    }
    if (player.team == ScrimOffenseSide() && HotRouteOf(player) != nullptr)
        return kHotRouteRole;
    return selection->play.players[player.index].role;
}

std::span<const AssignmentCommand> PlayerAssignmentForPlay(const FieldPlayer& player)
{
    const int32_t phase = static_cast<int32_t>(CurrentPlayPhase());
    constexpr int32_t kDuringPlay = 3;
    constexpr int32_t kPostPlay = 4;
    if (phase == kDuringPlay || phase == kPostPlay)
        return player.script;
    const StoredScript* changed = nullptr;
    if (player.team == ScrimOffenseSide())
        changed = HotRouteOf(player);
    else if (player.team == ScrimDefenseSide())
        changed = AudibleScriptIfTouched(player);
    if (changed == nullptr || (*changed)[0][0] == 0)
        return PlayListEntryCommands(player);
    // The stored scripts keep raw command bytes; the copy is what the caller reads until the next call.
    std::array<AssignmentCommand, kScriptCommands>& copy = presnap.changedAssignment;
    copy = {};
    for (size_t c = 0; c < copy.size(); ++c)
        copy[c] = AssignmentCommand{(*changed)[c]};
    return StoredCommands(copy);
}

std::span<const AssignmentCommand> PlayListEntryCommands(const FieldPlayer& player)
{
    const PlaybookSelection* selection = SelectionOf(player.team);
    if (selection == nullptr || player.index >= kPlayersPerSide)
        return {};
    const uint8_t slot =
        SideSpotRemapActive(player.team) ? EntrySpotByte(selection->formation.grid[0][player.index]) : player.index;
    return StoredCommands(selection->play.players[slot < kPlayerSlots ? slot : player.index].commands);
}

uint16_t PlayEntryStance(const FieldPlayer& player)
{
    // The stance is the formation entry's own; the line-up copies it into the player's script, while the play's
    // stored commands (routes, blocks, coverages) never name one.
    return PlayerFormationSetUp(player).stance;
}

bool PlayerHasCommand(const FieldPlayer& player, uint8_t opcode)
{
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(player)) {
        if (command.Empty())
            break;
        if (OpcodeIn(command, opcode))
            return true;
        if ((command.Opcode() & kEnd) != 0)
            break;
    }
    return false;
}

uint8_t ReceiverSlotOfPlayer(int32_t side, uint8_t spot)
{
    const PlaybookSelection* selection = SelectionOf(side);
    if (selection == nullptr || !PlayTypeIsPass(selection->play))
        return static_cast<uint8_t>(kReceiverSlots);
    for (uint8_t n = 0; n < kReceiverSlots; ++n) {
        if (selection->play.ReceiverSpot(n) == spot)
            return n;
    }
    return static_cast<uint8_t>(kReceiverSlots);
}

uint8_t RouteOfSpot(const FormationRecord& set, const PlayRecord& play, uint8_t spot, bool mirrored)
{
    if (!PlayTypeIsPass(play))
        return 0;
    uint8_t wanted = spot;
    if (mirrored && spot < kPlayerSlots)
        wanted = EntrySpotByte(set.grid[0][spot]);
    for (size_t n = 0; n < kReceiverSlots; ++n) {
        if (play.ReceiverSpot(n) == wanted)
            return play.typeData[n * 4 + 1];
    }
    return 0;
}

uint8_t ReceiverSpotAndRoute(const FormationRecord& set, const PlayRecord& play, size_t n, uint8_t& route,
                             bool mirrored)
{
    route = 0;
    if (!PlayTypeIsPass(play) || n >= kReceiverSlots)
        return kNoReceiverSpot;
    const uint8_t spot = play.ReceiverSpot(n);
    route = RouteOfSpot(set, play, spot, mirrored);
    return spot;
}

void SetRouteOfSpot(PlayRecord& play, uint8_t spot, uint8_t route)
{
    for (size_t n = 0; n < kReceiverSlots; ++n) {
        if (play.ReceiverSpot(n) == spot)
            play.typeData[n * 4 + 1] = route;
    }
}

uint8_t PlayReceiverSlot(int32_t side, size_t n, uint8_t& route)
{
    const PlaybookSelection* selection = SelectionOf(side);
    route = 0;
    if (selection == nullptr)
        return kNoReceiverSpot;
    return ReceiverSpotAndRoute(selection->formation, selection->play, n, route, SideSpotRemapActive(side));
}

void PlayReceiverSetWeight(int32_t side, size_t n, uint8_t weight)
{
    PlaybookSelection* selection = SelectionOf(side);
    if (selection == nullptr || !PlayTypeIsPass(selection->play) || n >= kReceiverSlots)
        return;
    selection->play.typeData[n * 4 + 1] = weight;
}

uint8_t SideRouteOfSpot(int32_t side, uint8_t spot)
{
    const PlaybookSelection* selection = SelectionOf(side);
    return selection != nullptr ? RouteOfSpot(selection->formation, selection->play, spot, SideSpotRemapActive(side))
                                : 0;
}

void SideSetRouteOfSpot(int32_t side, uint8_t spot, uint8_t route)
{
    if (PlaybookSelection* selection = SelectionOf(side))
        SetRouteOfSpot(selection->play, spot, route);
}

FieldPlayer* PrimaryReceiverPlayer()
{
    const int32_t side = ScrimOffenseSide();
    const PlaybookSelection* selection = SelectionOf(side);
    if (selection == nullptr || selection->play.primaryReceiver == kNoReceiverSpot)
        return nullptr;
    uint8_t spot = selection->play.primaryReceiver;
    if (SideSpotRemapActive(side) && spot < kPlayerSlots)
        spot = EntrySpotByte(selection->formation.grid[0][spot]);
    return spot < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(side), spot) : nullptr;
}

void SetPrimaryReceiver(uint8_t spot)
{
    const int32_t side = ScrimOffenseSide();
    PlaybookSelection* selection = SelectionOf(side);
    if (selection == nullptr)
        return;
    if (SideSpotRemapActive(side) && spot < kPlayerSlots)
        spot = EntrySpotByte(selection->formation.grid[0][spot]);
    selection->play.primaryReceiver = spot;
}

bool SideSpotRemapActive(int32_t side)
{
    const PlaybookSelection* selection = SelectionOf(side);
    return selection != nullptr && MirrorByteOf(side) == 1 && (selection->formation.setFlags & 1u) != 0 &&
           (selection->play.flags & 1u) != 0;
}

int32_t FormationSpotIndex(int32_t side, uint8_t player, uint8_t spot)
{
    const PlaybookSelection* selection = SelectionOf(side);
    if (selection == nullptr || player >= kPlayerSlots)
        return -1;
    for (size_t v = 0; v < kAlignmentVariants; ++v) {
        if (selection->formation.grid[v][player].spot == spot &&
            selection->formation.grid[v][player].variantId != kNoAlignmentVariant)
            return static_cast<int32_t>(v);
    }
    return -1;
}

namespace {

constexpr uint16_t kNoCaptain = 0x7FFF;
constexpr size_t kCaptains = 3;
constexpr int32_t kKicker = 19;
constexpr int32_t kPunter = 20;

/// The club's first three players by awareness who are not kickers.
std::array<uint16_t, kCaptains> LeadingPlayers(int32_t club)
{
    std::array<uint16_t, kCaptains> leaders{kNoCaptain, kNoCaptain, kNoCaptain};
    int32_t player = 0;
    tdb::DbScan rows("select PGID into ? from PLAY where TGID = ? and PPOS != ? and PPOS != ? order by PAWR desc"_q,
                     &player, club, kKicker, kPunter);
    for (size_t n = 0; n < kCaptains && rows.Next(); ++n)
        leaders[n] = static_cast<uint16_t>(player);
    return leaders;
}

/// The captains at the coin toss. In a franchise they are the club's stored captains: in the preseason the unset
/// places take the club's leading players, in the all-star week the leading players take all three, and in any other
/// week each injured captain is dropped and only his place is taken. Each place so filled, in order, takes the first
/// leading player who is not one of the other captains. In other game modes the leading players are the captains.
/// Nothing is written back.
std::array<uint16_t, kCaptains> CaptainsOf(int32_t club)
{
    const std::array<uint16_t, kCaptains> leaders = LeadingPlayers(club);
    const franchise::WeekType week = franchise::GetSeasonWeekType();
    if (franchise::GetGameModeType() != franchise::GameModeType::Franchise || week == franchise::WeekType::AllStar)
        return leaders;
    std::array<uint16_t, kCaptains> captains{kNoCaptain, kNoCaptain, kNoCaptain};
    std::array<int32_t, kCaptains> stored{kNoCaptain, kNoCaptain, kNoCaptain};
    // A club without a captains row has none, and the field captains are chosen instead.
    (void)tdb::DbExec("select CPT1 into ?, CPT2 into ?, CPT3 into ? from TCPT where TGID = ?"_q, &stored[0], &stored[1],
                      &stored[2], club);
    // In the preseason the unset places are filled; in any other week only the places of the injured, dropped.
    const bool preseason = week == franchise::WeekType::Preseason;
    std::array<bool, kCaptains> fill{};
    for (size_t i = 0; i < kCaptains; ++i) {
        const bool injured = !preseason && tdb::DbExists("select * from INJY where PGID = ?"_q, stored[i]);
        captains[i] = injured ? kNoCaptain : static_cast<uint16_t>(stored[i]);
        fill[i] = preseason ? captains[i] == kNoCaptain : injured;
    }
    for (size_t i = 0; i < kCaptains; ++i) {
        uint16_t& captain = captains[i];
        if (!fill[i])
            continue;
        for (const uint16_t leader : leaders) {
            if (leader != kNoCaptain && std::find(captains.begin(), captains.end(), leader) == captains.end()) {
                captain = leader;
                break;
            }
        }
    }
    return captains;
}

/// The line-up's positions take the players' kind bytes.
void ApplyLineupRoles(int32_t side)
{
    const PlaybookSelection* selection = SelectionOf(side);
    for (uint8_t i = 0; i < kPlayersPerSide && selection != nullptr; ++i) {
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), i))
            player->playingPosition = EntryPositionAndDepth(selection->formation.grid[0][i]).depth;
    }
}

}  // namespace

void CaptainsLineup()
{
    for (int32_t side = 0; side < 2; ++side) {
        ReloadSidePlaybook(static_cast<int32_t>(PlayMenuType::Offense), side);
        PlaybookSelection* selection = SelectionOf(side);
        if (selection == nullptr)
            continue;
        const std::array<uint16_t, kCaptains> captains = CaptainsOf(TeamDbTeamId(SideToTeamIndex(side)));
        for (size_t i = 0; i < kCaptains; ++i) {
            if (captains[i] == kNoCaptain)
                continue;
            int32_t position = 0;
            int32_t depth = 0;
            if (tdb::DbExec("select PLAY.PPOS into ?, DCGA.ddep into ? from PLAY inner join DCGA on DCGA.PGID = "
                            "PLAY.PGID where PGID = ? and DCGA.PPOS = PLAY.PPOS"_q,
                            &position, &depth, int32_t{captains[i]}) != tdb::DbResult::Ok)
                continue;
            selection->formation.grid[0][i].depth = static_cast<uint8_t>(position);
            selection->formation.grid[0][i].depth2 = static_cast<uint8_t>(depth + 1);
        }
        ApplyLineupRoles(side);
    }
}

void ListLineup(std::span<const LineupPair> side0, std::span<const LineupPair> side1)
{
    for (int32_t side = 0; side < 2; ++side) {
        ReloadSidePlaybook(static_cast<int32_t>(PlayMenuType::Offense), side);
        const std::span<const LineupPair> list = side == 0 ? side0 : side1;
        PlaybookSelection* selection = SelectionOf(side);
        if (selection == nullptr)
            continue;
        for (size_t i = 0; i < list.size() && i < kPlayerSlots && list[i].position != kEndOfLineupList; ++i) {
            selection->formation.grid[0][i].depth = list[i].position;
            selection->formation.grid[0][i].depth2 = static_cast<uint8_t>(list[i].depth + 1);
        }
        ApplyLineupRoles(side);
    }
}

}  // namespace match
