/*
 * Supplies loosely coupled match helpers: fatigue readings and costs, defender reaction tests, a
 * heartbeat cue, swapping two players' places and starting turn animations. Fatigue lives in
 * records looked up by player id; hits add to them, and the tired check reads them back to lower
 * ratings and set flags. The reaction tests judge a defender from his front script command,
 * position and facing, and one of them can also push a command onto him. The juke reaction and the
 * turn animation share the turn targets in the play state, so the targets have to be written
 * before the animation is queued.
 */
#include "match/engine/players/engine_services.h"
#include "match/assign/anim/anim_banks.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_commands.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/player_ratings.h"
#include "match/people/presnap_setup.h"
#include "match/people/variant_pickers.h"
#include "match/setup/game_options.h"
#include "match/setup/playbook_records.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/critical_moments.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "pending/match_people.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace match {

// The lookup can return null, so each reader below turns a missing record into 0 and AddHitFatigue
// leaves without effect.
FatigueRecord* PlayerFatigueRecord(const FieldPlayer& player)
{
    return FatigueRecordOf(player.playerId);
}

float PlayerFatigue(const FieldPlayer& player)
{
    const FatigueRecord* record = PlayerFatigueRecord(player);
    return record != nullptr ? record->fatigue : 0.0f;
}

float PlayerExertion(const FieldPlayer& player)
{
    const FatigueRecord* record = PlayerFatigueRecord(player);
    return record != nullptr ? record->exertion : 0.0f;
}

// Unlike the two readers above, this one bounds its result to 0..1, so callers can use it as a
// fraction whatever the record holds.
float PlayerStrain(const FieldPlayer& player)
{
    const FatigueRecord* record = PlayerFatigueRecord(player);
    return record != nullptr ? std::clamp(record->strain, 0.0f, 1.0f) : 0.0f;
}

namespace {

constexpr core::Angle kRightAngle = core::kQuarterTurn;
constexpr core::Angle kRushView = 0x555555;  ///< 120 degrees
constexpr core::Angle kFakeCone = 0x238E38;  ///< 50 degrees
constexpr uint8_t kJukeCommand = 34;
constexpr uint8_t kJukeDirectionRight = 3;
constexpr uint8_t kManCoverageCommandOpcode = 22;

// A null player counts as out of view. The reaction filters rely on this as their null check
// before they dereference the same pointer.
bool InView(const FieldPlayer& defender, const FieldPlayer* player, core::Angle angle)
{
    return player != nullptr && IsWithinAngleOfFacing(defender, *player, angle);
}

// The chance shrinks with the number of earlier uses: the draw has to fall below 256 at zero uses,
// 128 at one and 85 at two. The count must not be -1, which would divide by zero.
bool RandomShare(int32_t uses)
{
    return core::RandomInRange(core::RandomStream::Game, 256) < 256 / (uses + 1);
}

// Left squared to spare the root, so callers compare with squared limits: 64 stands for a distance
// of 8 and 49 for 7.
float DistanceSquared(const FieldPlayer& a, const FieldPlayer& b)
{
    const float dx = a.position.x - b.position.x;
    const float dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// Looks only at the command at the front of the script; a rush queued further back does not count.
bool IsRushing(const FieldPlayer& player)
{
    const uint8_t command = player.script[0].Opcode();
    return command == 2 || command == 30;
}

bool IsZoneCommand(uint8_t command)
{
    return command >= 37 && command <= 40;
}

}  // namespace

bool ReactFilterFacing(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    return uses == 0 && InView(defender, first, kRightAngle);
}

// A rushing defender gets the wider 120 degree limit, so he can react to a player whom the
// quarter-turn limit would leave out. As in ReactFilterFacing, any earlier use rules the reaction
// out.
bool ReactFilterFacingRush(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    return uses == 0 && InView(defender, first, IsRushing(defender) ? kRushView : kRightAngle);
}

// The random test stands last, so a number is drawn from the game stream only when both players
// are in view. Moving it forward would shift later draws from that stream.
bool ReactFilterBothInView(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    return InView(defender, first, kRightAngle) && InView(defender, second, kRightAngle) && RandomShare(uses);
}

// Takes two paths by playing position. Positions 10 to 12 always get false, but a rushing one may
// have a command pushed onto him on the way. Positions 13 to 18 get true when they cover the
// second player man to man, or hold a zone command and stand less than 15 from him in x. The depth
// difference plays no part.
bool ReactFilterFake(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    if (uses != 0 || !InView(defender, first, kRightAngle))
        return false;
    const uint8_t role = defender.playingPosition;
    if (role >= 10 && role <= 12) {
        if (IsRushing(defender)) {
            // Drawn before the distance and angle tests, so a rushing defender with the first
            // player in view uses up a draw even when he is too far away. A higher awareness lets
            // fewer draws through.
            const int32_t draw = core::RandomInRange(core::RandomStream::Game, 300);
            if (draw >= defender.RatingOf(Rating::Awareness) && DistanceSquared(defender, *first) < 64.0f &&
                core::AngleDistance(EntityAngleTo(defender, *first), defender.heading) < kFakeCone)
                static_cast<void>(AssignPushOpcode5(defender, 0));
        }
        // False even after the push: the command is this group's whole response, and the caller
        // sees no reaction.
        return false;
    }
    if (role < 13 || role > 18 || second == nullptr)
        return false;
    const uint8_t command = defender.script[0].Opcode();
    if (command == 22)
        return ManCoverageReceiver(defender) == second;
    return IsZoneCommand(command) && std::fabs(defender.position.x - second->position.x) < 15.0f;
}

// Goes by the assignment for the play rather than the command now at the front of the script, so a
// defender who has moved on to another command can still qualify. View and earlier uses do not
// matter here.
bool ReactFilterManTarget(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    (void)uses;
    const std::span<const AssignmentCommand> assignment = PlayerAssignmentForPlay(defender);
    // A stored command carries the end mark of the list on its opcode byte.
    if (assignment.empty() || (assignment[0].Opcode() & kAssignOpcodeMask) != kManCoverageCommandOpcode)
        return false;
    return first != nullptr && ManCoverageReceiver(defender) == first;
}

// Both players must have each other within a quarter turn of their facing and be less than 7
// apart. The draw comes last, so it is spent only on pairs that meet these conditions.
bool ReactFilterFaceToFace(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)second;
    return first != nullptr && InView(defender, first, kRightAngle) &&
           IsWithinAngleOfFacing(*first, defender, kRightAngle) && DistanceSquared(defender, *first) < 49.0f &&
           RandomShare(uses);
}

// The first player only has to be in view, while the closeness limits, 10 in x and 17 in y, apply
// to the second. Both players are therefore required.
bool ReactFilterZoneLinebacker(FieldPlayer& defender, FieldPlayer* first, FieldPlayer* second, int32_t uses)
{
    (void)uses;
    const uint8_t role = defender.playingPosition;
    const uint8_t command = defender.script[0].Opcode();
    return InView(defender, first, kRightAngle) && role >= 13 && role <= 15 &&
           (IsZoneCommand(command) || command == 84) && second != nullptr &&
           std::fabs(defender.position.x - second->position.x) < 10.0f &&
           std::fabs(defender.position.y - second->position.y) < 17.0f;
}

// The heading is both input and output, with -1 meaning none chosen yet. A heading already given
// is kept, and a juke fills in a missing one. With neither, the function returns false and leaves
// the play state untouched.
bool ReactJukeSide(FieldPlayer& defender, const FieldPlayer& source, int32_t& heading)
{
    if (heading == -1 && source.script[0].Opcode() == kJukeCommand) {
        // The point beside the juking carrier, on the side he jukes to.
        const bool right = source.work.juke.directionCode == kJukeDirectionRight;
        // Angles grow to the left, so a juke to the right subtracts a quarter turn. A carrier
        // heading along positive x who jukes right gives a point 2.5 lower in y.
        const core::SinCos way = core::AngleSinCos(source.heading + (right ? -core::kQuarterTurn : core::kQuarterTurn));
        const core::Vec2T point = {source.position.x + way.cos * 2.5f, source.position.y + way.sin * 2.5f};
        heading = core::AngleAtan2(point.y - defender.position.y, point.x - defender.position.x) & core::kAngleMask;
    }
    if (heading == -1)
        return false;
    PlayerPlayState& state = PlayStateOf(defender);
    state.turnMode = 1;
    // TurnAnimHandler reads the first of these targets to choose the turn's direction.
    state.turnTargets = {heading, heading};
    state.turnSpeed = 1.0f;
    return true;
}

}  // namespace match

namespace match {
namespace {

constexpr int32_t kLightImpact = 7;
constexpr int32_t kHeavyImpact = 8;
/// Fatigue of a collision by the impact level of the contact animation, light and heavy impacts.
constexpr std::array<std::array<float, 2>, 7> kImpactFatigue = {{
    {0.06f, 0.2f},
    {0.01f, 0.02f},
    {0.03f, 0.04f},
    {0.05f, 0.06f},
    {0.07f, 0.08f},
    {0.09f, 0.13f},
    {0.11f, 0.15f},
}};
constexpr int32_t kSubstitutionSetting = 2;
constexpr int32_t kTiredSetting = 3;
constexpr float kQuarterScale = 0.0011111111f;  ///< 1 / 900 seconds
constexpr int32_t kHeartbeatStart = 80;
constexpr int32_t kHeartbeatFastest = 40;
constexpr int32_t kHeartbeatStep = 13;
constexpr int32_t kHeartbeatCue = 165;
constexpr int32_t kFreeKickClass = 1;
constexpr int32_t kPuntClass = 3;

bool FatigueOptionOn()
{
    const FatigueState* state = GetFatigueState();
    return state != nullptr && state->option != 0;
}

/// The fatigue of an impact level; levels past the table count as its last row, a missing level as none.
float ImpactFatigue(int32_t level, int32_t impactType)
{
    if (level < 0)
        return 0.0f;
    const auto row = static_cast<size_t>(std::min<int32_t>(level, static_cast<int32_t>(kImpactFatigue.size()) - 1));
    return kImpactFatigue[row][impactType == kHeavyImpact ? 1 : 0];
}

}  // namespace

// Adds one collision's cost to the player's record and lowers his ratings at once. The cost comes
// from the table, then grows with low stamina, a short quarter and the skill scaling, in that
// order.
void AddHitFatigue(FieldPlayer& player, int32_t impactType)
{
    if (impactType != kLightImpact && impactType != kHeavyImpact)
        return;
    if (player.kind != EntityKind::Player || pending::PracticeDrillActive() || IsBallNotLive())
        return;
    FatigueRecord* record = PlayerFatigueRecord(player);
    if (record == nullptr)
        return;
    const int16_t stamina = player.RatingOf(Rating::Stamina);
    record->endurance = static_cast<uint16_t>(stamina);
    const auto q = static_cast<float>(ClockTimerLength(ClockTimer::GameClock));
    // Shorter quarters make each hit dearer. A 900 second quarter adds nothing, while 300 seconds
    // gives (1 - 0.333) / 3, or about 22 percent more.
    const float m = (1.0f - q * kQuarterScale) * 0.33333334f;
    float e = ImpactFatigue(player.pendingHit.level, impactType);
    // Stamina 255 leaves the cost as it is and stamina 0 adds half: a heavy level 0 hit goes from
    // 0.2 to 0.3.
    e = e + e * (1.0f - static_cast<float>(stamina) / 255.0f) * 0.5f;
    const float amount = SkillScaleOpponentCpu(player.team, e + e * m);
    // The total keeps the full amount without a ceiling, whereas fatigue and exertion stop at 1.
    record->total += amount;
    record->fatigue = std::min(1.0f, record->fatigue + amount);
    // The short-term effect is three times the lasting one. A cost of 0.07 takes 0.21 as the
    // rating loss and adds the same 0.21 to exertion.
    const float h = std::min(1.0f, 3.0f * amount);
    LowerRatingsForFatigue(player, h);
    record->exertion = std::min(1.0f, record->exertion + h);
}

// Refreshes the ratings of everyone on the side who has a record, then flags those tired enough to
// be replaced. The flag is only ever set here, so clearing it is left to other code.
void CheckSideTired(int32_t side)
{
    if (pending::PracticeDrillActive() || !FatigueOptionOn() || side < 0 || side > 1)
        return;
    const bool substitution = SideSettingGet(side, kSubstitutionSetting) != 0;
    // The setting counts down from full fatigue: 30 gives a limit of 0.7, and a higher setting
    // flags players sooner.
    const float limit = static_cast<float>(100 - SideSettingGet(side, kTiredSetting)) * 0.01f;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), index);
        FatigueRecord* record = player != nullptr ? PlayerFatigueRecord(*player) : nullptr;
        if (record == nullptr)
            continue;
        ScaleRatingsForFatigue(*player, *record);
        LowerRatingsForFatigue(*player, record->exertion);
        // The quarterback still has his ratings refreshed above; he is only kept from being
        // flagged.
        if (record->position == static_cast<uint8_t>(PositionCode::QB))
            continue;
        // This permission goes by the side stored in the record, the other by the side being
        // checked, and both must hold. A side without a controller passes this one whatever its
        // setting.
        const bool recordSideMaySubstitute = PctlSideController(record->side) == kNoSideController ||
                                             SideSettingGet(record->side, kSubstitutionSetting) != 0;
        if (recordSideMaySubstitute && substitution && record->fatigue >= limit)
            record->flags |= kFatigueFlagTired;
    }
}

void CheckTired()
{
    if (pending::PracticeDrillActive() || !FatigueOptionOn())
        return;
    CheckSideTired(ScrimOffenseSide());
    CheckSideTired(ScrimDefenseSide());
}

void HeartbeatInit(Heartbeat& heartbeat)
{
    heartbeat.active = 0;
    heartbeat.paused = 0;
    heartbeat.elapsed = 0;
}

// Does nothing while a heartbeat is running, so repeated calls cannot reset its pace, and begins
// only in a critical moment.
void HeartbeatStart(Heartbeat& heartbeat)
{
    if (pending::PracticeDrillActive() || heartbeat.active != 0 || !CriticalMomentActive())
        return;
    heartbeat.active = 1;
    heartbeat.paused = 0;
    heartbeat.interval = kHeartbeatStart;
    heartbeat.beatCount = 0;
}

// Returns true only on a tick that sounds a beat. While paused, the elapsed time stands still and
// resumes where it was.
bool HeartbeatTick(Heartbeat& heartbeat, int32_t units)
{
    if (pending::PracticeDrillActive() || heartbeat.active == 0 || heartbeat.paused != 0)
        return false;
    heartbeat.elapsed += units;
    if (heartbeat.elapsed < heartbeat.interval)
        return false;
    // Time beyond the interval is dropped rather than carried over, so a long tick yields one beat
    // and not several.
    heartbeat.elapsed = 0;
    // Integer division makes this 1 for any interval above 40 and 0 at 40. Before the snap the
    // interval therefore shortens on every second beat, running 80, 67, 54, 41 and then 40, where
    // the floor holds it.
    const int32_t beatsPerStep = 1 - kHeartbeatFastest / std::max(1, heartbeat.interval);
    SoundEventPost(kHeartbeatCue);
    switch (CurrentPlayPhase()) {
    case PlayPhase::PrePlay:
        if (++heartbeat.beatCount > beatsPerStep) {
            heartbeat.interval = std::max(kHeartbeatFastest, heartbeat.interval - kHeartbeatStep);
            heartbeat.beatCount = 0;
        }
        break;
    case PlayPhase::DuringPlay:
        heartbeat.interval = kHeartbeatFastest;
        break;
    // The cue has already been posted, so one last beat sounds after the play before the heartbeat
    // stops.
    case PlayPhase::PostPlay:
        heartbeat.active = 0;
        break;
    default:
        break;
    }
    return true;
}

// Reads and clears in one step, so a second call returns false until the heartbeat is started
// again.
bool HeartbeatTakeActive(Heartbeat& heartbeat)
{
    const bool active = heartbeat.active != 0;
    heartbeat.active = 0;
    return active;
}

// Ignored while inactive, so a pause cannot be set ahead of a start; starting clears it as well.
void HeartbeatSetPaused(Heartbeat& heartbeat, bool paused)
{
    if (heartbeat.active != 0)
        heartbeat.paused = paused ? 1 : 0;
}

bool HeartbeatActive(const Heartbeat& heartbeat)
{
    return heartbeat.active != 0;
}

// A kick keeps its class once the ball lies dead, because the sub-state still tells which kick it
// came from. Other states, including other dead balls, give 0.
int32_t BallStateClass(const BallRecord& ball)
{
    int32_t subState = 0;
    const int32_t state = BallGetState(&ball, &subState);
    const bool dead = state == static_cast<int32_t>(BallState::Dead);
    if (state == static_cast<int32_t>(BallState::FreeKick) ||
        (dead && subState == static_cast<int32_t>(BallDeadSub::FreeKickLying)))
        return kFreeKickClass;
    if (state == static_cast<int32_t>(BallState::Punt) ||
        (dead && subState == static_cast<int32_t>(BallDeadSub::PuntLying)))
        return kPuntClass;
    return 0;
}

FieldPlayer* BallRolePlayerForPhase()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay ? DuringPlayBallRolePlayer() : BallRolePlayer();
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kManCoverageCommand = 22;
constexpr uint8_t kSwappedCoverageBit = 0x08;

/// The stored play entry that the player's assignment is read from, as the line-up hands it out.
PlayerPlayEntry* PlayEntryOf(const FieldPlayer& player)
{
    FormationRecord* set = TeamPlaybook(player.team);
    PlayRecord* play = TeamPlayList(player.team);
    if (set == nullptr || play == nullptr || player.index >= kPlayersPerSide)
        return nullptr;
    // With the side mirrored, the player reads the entry of his mirrored spot instead of his own.
    const uint8_t slot = SideSpotRemapActive(player.team) ? set->grid[0][player.index].mirroredSpot : player.index;
    // A mirrored spot outside the list falls back to the player's own index, which keeps the
    // access in bounds.
    return &play->players[slot < play->players.size() ? slot : player.index];
}

/// The stored commands of an entry, up to the empty one or the one marked last.
size_t StoredCount(const PlayerPlayEntry& entry)
{
    static_assert(kPlayListCommands >= kPlayerScriptSlots);
    return AssignCountToMarked(AssignKind::Player, entry.commands.data());
}

// Marks only the first man coverage command and leaves the others alone. The opcode is masked
// before comparing because the last command carries the end mark in the same byte.
void MarkSwappedCoverage(PlayerPlayEntry& entry)
{
    const size_t count = StoredCount(entry);
    for (size_t c = 0; c < count; ++c) {
        AssignmentCommand& command = entry.commands[c];
        if ((command.Opcode() & kAssignOpcodeMask) == kManCoverageCommand) {
            command.bytes[2] = static_cast<uint8_t>(command.bytes[2] | kSwappedCoverageBit);
            return;
        }
    }
}

/// Clears the player's script and hands him his stored assignment again.
void ReapplyAssignment(FieldPlayer& player, const PlayerPlayEntry& entry)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignmentCommand* script = player.script.data();
    AssignAbortAll(AssignKind::Player, script, entity);
    const bool mirrored = SideSpotRemapActive(player.team);
    const size_t count = StoredCount(entry);
    for (size_t c = 0; c < count; ++c) {
        // Works on a copy, so removing the end mark and mirroring the command never alter the
        // stored play.
        AssignmentCommand command = entry.commands[c];
        command.bytes[0] &= kAssignOpcodeMask;
        if (mirrored)
            AssignPrepareCommand(AssignKind::Player, command);
        // The first command replaces the front of the script and the rest queue behind it in
        // stored order. An empty entry leaves the script as the abort left it.
        if (c == 0)
            AssignReplace(AssignKind::Player, script, command, entity);
        else
            AssignAppend(AssignKind::Player, script, command, entity);
    }
}

}  // namespace

// Exchanges two players of one side; the side is taken from the first, so both must belong to it.
// Each keeps his own index, and what is stored under the two indices changes instead, in the
// current and the previous set and play.
void SwapFormationPlaces(FieldPlayer& a, FieldPlayer& b)
{
    const int32_t side = a.team;
    for (FormationRecord* set : {TeamPlaybook(side), PlaybookPrevious(side)}) {
        if (set != nullptr)
            SwapPlayersInSet(*set, a.index, b.index);
    }
    for (PlayRecord* play : {TeamPlayList(side), PlaybookPreviousPlay(side)}) {
        if (play != nullptr)
            SwapPlayListEntries(*play, a.index, b.index);
    }
    // Has to come before the loop, so that each player's ratings are computed with his new
    // position in place.
    std::swap(a.playingPosition, b.playingPosition);
    for (FieldPlayer* player : {&a, &b}) {
        ComputePlayerGameRatings(player->ratings, side, *player);
        PlayerPlayEntry* entry = PlayEntryOf(*player);
        if (entry == nullptr)
            continue;
        // Marking precedes reapplying because the script is filled from the stored entry; in the
        // other order the new script would lack the bit.
        MarkSwappedCoverage(*entry);
        ReapplyAssignment(*player, *entry);
    }
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kTurnRight = 6;
constexpr uint8_t kTurnLeft = 3;

}  // namespace

// Acts only when the animation is queued: it works out the turn's side, lets the variant picker
// choose among the sources and starts the chosen one as a track. With no owner, player, source or
// fitting variant, nothing is started.
void TurnAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    if (owner == nullptr || code != anim::HandlerCode::Queued)
        return;
    FieldPlayer* player = AsPlayer(static_cast<FieldEntity*>(owner));
    if (player == nullptr || sources.count == 0)
        return;
    // The masked difference is the leftward turn to the target. 90 degrees picks left, 270 picks
    // right as the shorter way, and exactly half a turn goes left.
    const core::Angle turn = (PlayStateOf(*player).turnTargets[0] - player->heading) & core::kAngleMask;
    // Must be set before the pick below, which is given these links to match the variants against.
    player->links[0] = turn > core::kHalfTurn ? kTurnRight : kTurnLeft;
    const uint16_t count = std::min<uint16_t>(sources.count, anim::BlendSourceList::kCapacity);
    // Sized in full up front because the entries hold pointers into it; growing it inside the loop
    // could move the elements and leave those pointers dangling.
    std::vector<AnimVariant> variants(count);
    std::vector<VariantEntry> entries(count);
    for (uint16_t i = 0; i < count; ++i) {
        variants[i].attributes = VariantAttributes(sources.entries[i].slot, sources.entries[i].entry);
        entries[i] = {&variants[i], sources.entries[i].value};
    }
    const uint8_t pick = PickBestVariant(entries, player->links);
    if (pick == kNoVariant)
        return;
    // The pick can index the sources directly because the entries were filled in the same order.
    const auto& chosen = sources.entries[pick];
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(chosen.slot),
                                               static_cast<int16_t>(chosen.entry), 1.0f, animId, player);
    // The layer keeps the track it started, so that the turn's later stages find it.
    if (std::byte* layer = anim::AnimLayersFindAnim(player->layers, animId))
        std::memcpy(layer, &track, sizeof(track));
}

}  // namespace match
