/*
 * Keeps replacement scripts for players in two registered blocks, the defence's audibles and the
 * offense's hot routes. HotRouteBuildType makes a defender's script, AudibleStore keeps one in the
 * slot of his index, and AudiblesApply writes the kept scripts over the defenders' own. A user's
 * hot route is held as a kind and becomes commands when HotRoutesApply runs, while
 * HotRoutesComputer writes whole commands that HotRoutesComputerApply copies later. Users' and
 * computer's routes have a count each but fill the same entries from the first on.
 * HotRtModuleStart has to come first, since everything stored goes through the two block pointers
 * it sets up.
 */
#include "match/world/presnap/hot_routes.h"

#include "core/four_cc.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/ball/ball.h"
#include "match/world/match_services.h"

#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kAudiblesTag = "hrdf"_cc;
constexpr core::FourCc kHotRoutesTag = "hrte"_cc;
// The top bit of a command's opcode byte marks the last command of a script handed to
// AudibleStore, which strips it before keeping the command.
constexpr uint8_t kLastMark = 0x80;
constexpr uint8_t kManCoverage = 22;
constexpr uint8_t kLeg = 19;
constexpr uint8_t kBreak = 20;
constexpr uint8_t kRouteEnd = 21;
constexpr uint8_t kReleaseCommand = 31;
constexpr float kNearBall = 0.75f;
constexpr float kSpecialDepth = 2.5f;
constexpr uint8_t kTightEnd = 4;
constexpr float kBoxDepth = 4.0f;
constexpr float kBoxSide = 1.0f;
// The commands HotRoutesComputer copies from a tight end's running script into his new one;
// commands with other opcodes are dropped there.
constexpr std::array<uint8_t, 6> kCarriedOpcodes = {19, 20, 21, 90, 94, 95};
// One command of these anywhere in the play's assignment bars the player from a hot route.
constexpr std::array<uint8_t, 6> kNoHotRouteOpcodes = {25, 26, 97, 98, 18, 67};

// The commands that the audible builders write.
constexpr uint8_t kPassRush = 2;
constexpr uint8_t kBlitz = 30;
constexpr uint8_t kSpy = 84;
constexpr uint8_t kZoneDrop = 38;
constexpr uint8_t kUnderZoneNearest = 37;
constexpr uint8_t kFlatZoneNearest = 39;
constexpr uint8_t kDeepZone = 40;
constexpr uint8_t kHoldAlignment = 48;
constexpr uint8_t kHoldTime = 50;
// Types 0 to 8 are the deep zones, whose type number goes straight into the command, so 9, the
// blitz, is the first type with a builder of its own.
constexpr int32_t kDeepZoneTypes = 9;
constexpr int32_t kBlitzType = 9;
constexpr int32_t kLastAudibleType = 17;
constexpr int32_t kReceiverSlots = 5;
/// A blitzer wider than this from the ball spot aims at a point beside it rather than straight ahead.
constexpr float kBlitzWide = 6.0f;
/// The edge point that a blitzer following his earlier rush aims at.
constexpr float kBlitzEdge = 11.0f;
constexpr float kBlitzLane = 6.0f;
// The defenders that the overload code counts: linebackers close to the line, backs a little deeper.
constexpr uint8_t kFirstLinebacker = 13;
constexpr uint8_t kLastLinebacker = 15;
constexpr uint8_t kLastBack = 18;
constexpr float kLinebackerDepth = 2.5f;
constexpr float kBackDepth = 4.25f;
constexpr float kOverloadWidth = 7.25f;
constexpr float kMiddleWidth = 2.0f;

struct HotRouteModule {
    DefensiveAudibles* audibles = nullptr;
    OffensiveHotRoutes* routes = nullptr;
};
HotRouteModule hot;

bool Slot(int32_t slot)
{
    return slot >= 0 && slot < kDefenderSlots;
}

// Finds the slot by the index stored in it, so a cancelled or unused slot, which holds -1, matches
// nobody. The team is not compared: the caller must pass a player of the defence.
int32_t SlotOf(const FieldPlayer& defender)
{
    if (hot.audibles == nullptr)
        return -1;
    for (int32_t slot = 0; slot < kDefenderSlots; ++slot)
        if (hot.audibles->slotDefenders[static_cast<size_t>(slot)] == defender.index)
            return slot;
    return -1;
}

AssignmentCommand AsCommand(const CommandBytes& bytes)
{
    return AssignmentCommand{bytes};
}

/// A stored script: up to ten commands, and an opcode 0 after the last when there is room for one.
class ScriptWriter {
public:
    // The script is blanked as the writer is made, so anything still to be read from it must be
    // read before.
    explicit ScriptWriter(StoredScript& script) : script_(script) { script_ = {}; }
    void Add(CommandBytes command)
    {
        // A command past the tenth is dropped without a sign, and the count stays at ten.
        if (count_ < kScriptCommands)
            script_[static_cast<size_t>(count_++)] = command;
    }
    [[nodiscard]] int32_t Count() const { return count_; }
    /// Writes on from that command, clearing the ones after it.
    void Rewind(int32_t count)
    {
        for (int32_t i = count; i < count_; ++i)
            script_[static_cast<size_t>(i)] = {};
        count_ = std::min(count, count_);
    }
    // The index is not checked against the count or the ten places.
    CommandBytes& At(int32_t index) { return script_[static_cast<size_t>(index)]; }

private:
    StoredScript& script_;
    int32_t count_ = 0;
};

// Writes the start of a route. A player whose formation spot is within 0.75 of the ball across the
// field, or more than 2.5 from the ball spot in depth in a special set, first gets a short leg and
// then the release; anyone else gets the release alone. The first command may therefore be of
// either kind.
void HotRouteRelease(const FieldPlayer& player, ScriptWriter& writer)
{
    float spot[2] = {};
    PlayerFormationSpot(player, spot);
    const BallRecord* ball = CurrentBall();
    const float ballX = ball != nullptr ? ball->position.x : ScrimBallSpot().x;
    const bool nearBall = std::abs(spot[0] - ballX) < kNearBall;
    const bool deepInSpecialSet =
        FormationIsSpecialSet(player.team) && std::abs(spot[1] - ScrimBallSpot().y) > kSpecialDepth;
    if (nearBall || deepInSpecialSet)
        writer.Add({kLeg, 10, 16, 127});
    writer.Add({kReleaseCommand, 0, 0, 0});
}

/// The commands of a user's hot route of that kind, for a player on side t of the ball.
void AddRouteOfKind(int32_t kind, int32_t t, const FieldPlayer& player, const BallRecord& ball,
                    std::vector<CommandBytes>& out)
{
    // Direction bytes count 128 to the full turn from the positive x axis: 0 is 0 degrees, 16 is
    // 45, 32 is 90 (straight upfield), 48 is 135 and 64 is 180. A player on side 1 stands left of
    // the ball, so 0 leads him toward it and 64 away; side 2 mirrors this.
    const uint8_t toward = t == 1 ? 0 : 64;
    const uint8_t away = t == 1 ? 64 : 0;
    const uint8_t diagonal = t == 1 ? 16 : 48;
    const auto side = static_cast<uint8_t>(t);
    const auto other = static_cast<uint8_t>(3 - t);
    switch (kind) {
    case 0:
        out.push_back({kLeg, 240, 32, 255});
        break;
    case 3:
        // Kinds 3 and 4 are kinds 1 and 2 with a longer stem: this leg of 80 runs on into the leg
        // of 40 below, so the break comes after 120 instead of 40.
        out.push_back({kLeg, 80, 32, 255});
        [[fallthrough]];
    case 1:
        out.push_back({kLeg, 40, 32, 255});
        out.push_back({kBreak, side, 2, 0});
        out.push_back({kLeg, 120, toward, 255});
        break;
    case 4:
        out.push_back({kLeg, 80, 32, 255});
        [[fallthrough]];
    case 2:
        out.push_back({kLeg, 40, 32, 255});
        out.push_back({kBreak, other, 2, 0});
        out.push_back({kLeg, 120, away, 255});
        break;
    case 5:
        out.push_back({kLeg, 40, 32, 255});
        out.push_back({kBreak, side, 7, 0});
        break;
    case 6:
        out.push_back({kLeg, 80, 32, 255});
        out.push_back({kBreak, side, 7, 0});
        break;
    case 7:
        out.push_back({kLeg, 80, 32, 255});
        out.push_back({kBreak, side, 1, 0});
        out.push_back({kLeg, 120, diagonal, 255});
        break;
    case 8:
        out.push_back({kBreak, side, 1, 0});
        out.push_back({kLeg, 40, diagonal, 255});
        break;
    case 9:
        out.push_back({kBreak, side, 1, 0});
        out.push_back({kLeg, 80, diagonal, 255});
        break;
    case 10: {
        // The first leg ends 2.5 beyond the ball's line, at 8 length steps to one field unit. A
        // player 1 behind the ball gets (2.5 + 1) * 8 = 28.
        const auto length =
            static_cast<uint8_t>(static_cast<int32_t>((ball.position.y + 2.5f - player.position.y) * 8));
        out.push_back({kLeg, length, 32, 255});
        out.push_back({kLeg, 40, toward, 255});
        break;
    }
    default:
        // An unknown kind adds nothing, not even the route's end command.
        return;
    }
    out.push_back({kRouteEnd, 0, 0, 0});
}

/// Degrees as a binary angle of the match (a full turn of 2^24).
constexpr core::Angle Degrees(int32_t degrees)
{
    return static_cast<core::Angle>(static_cast<int64_t>(core::kFullTurn) * degrees / 360);
}

/// A direction byte (1/128 turn) from one point to another.
uint8_t DirectionByte(float fromX, float fromY, float toX, float toY)
{
    // The mask turns a negative angle into its equal within one full turn before the shift. With a
    // turn of 2^24, a shift by 17 leaves 7 bits, hence the values 0 to 127.
    const core::Angle direction = core::AngleAtan2(toY - fromY, toX - fromX) & core::kAngleMask;
    return static_cast<uint8_t>(direction >> 17);
}

uint8_t DirectionByte(core::Angle angle)
{
    return static_cast<uint8_t>((angle & core::kAngleMask) >> 17);
}

float CurrentBallX()
{
    const BallRecord* ball = CurrentBall();
    return ball != nullptr ? ball->position.x : ScrimBallSpot().x;
}

/// The 1-based number (1-5) of the offense's eligible receiver whose formation spot lies nearest the defender's;
/// ties keep the first, and 0 when the play names none.
uint8_t NearestReceiverNumber(const FieldPlayer& defender)
{
    float own[2] = {};
    PlayerFormationSpot(defender, own);
    const int32_t offense = ScrimOffenseSide();
    uint8_t nearest = 0;
    float best = 0;
    for (int32_t n = 0; n < kReceiverSlots; ++n) {
        uint8_t route = 0;
        const uint8_t spot = PlayReceiverSlot(offense, static_cast<size_t>(n), route);
        const FieldPlayer* receiver =
            spot < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(offense), spot) : nullptr;
        // A button without a receiver is passed over, but the numbers of the later ones do not
        // move up.
        if (receiver == nullptr)
            continue;
        float at[2] = {};
        PlayerFormationSpot(*receiver, at);
        const float dx = at[0] - own[0];
        const float dy = at[1] - own[1];
        const float squared = dx * dx + dy * dy;
        if (nearest == 0 || squared < best) {
            nearest = static_cast<uint8_t>(n + 1);
            best = squared;
        }
    }
    return nearest;
}

/// The first pass-rush command of a script, if it has one.
const CommandBytes* FirstRush(const StoredScript& script)
{
    for (const CommandBytes& command : script)
        if ((command[0] & kAssignOpcodeMask) == kPassRush)
            return &command;
    return nullptr;
}

/// Byte 1 of the first pass-rush command of the defender's play assignment; 0 without one.
uint8_t PlayRushLane(const FieldPlayer& defender)
{
    // Reads the assignment of the called play rather than the player's current script, so an
    // audible already applied to him does not change the lane.
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(defender))
        if ((command.Opcode() & kAssignOpcodeMask) == kPassRush)
            return command.bytes[1];
    return 0;
}

bool IsLineman(const FieldPlayer& player)
{
    const auto role = static_cast<PositionCode>(player.playingPosition);
    return role == PositionCode::LE || role == PositionCode::RE || role == PositionCode::DT;
}

/// The blitz direction byte: toward the edge when following an earlier rush, else toward the ball spot's lane.
uint8_t BlitzDirection(const FieldPlayer& defender, bool follow)
{
    const FieldPoint spot = ScrimBallSpot();
    // Following, the aim starts from where the defender stands now. With the ball spot at (0, 0)
    // and the defender at (8, 4), he aims at the edge point (11, 0), about 307 degrees, which
    // gives byte 109.
    if (follow) {
        const float across = defender.position.x - spot.x;
        if (std::abs(across) > kBlitzWide) {
            const float edgeX = spot.x + (across < 0 ? -kBlitzEdge : kBlitzEdge);
            return DirectionByte(defender.position.x, defender.position.y, edgeX, spot.y);
        }
        const bool right = defender.position.x >= CurrentBallX();
        // Inside that width the angle is fixed and leans outward to his own side of the ball, more
        // for an end (330 or 210) than for others (310 or 230). Tackles do not get here, as
        // FollowsAudibleRush refuses them.
        if (IsLineman(defender))
            return DirectionByte(Degrees(right ? 330 : 210));
        return DirectionByte(Degrees(right ? 310 : 230));
    }
    // Not following, the aim starts from the formation spot and turns inward. From (8, 4) with the
    // ball spot at (0, 0) it goes to (6, 0), about 243 degrees, byte 86; within 6 of the spot it
    // is straight ahead, 270 degrees, byte 96.
    float at[2] = {};
    PlayerFormationSpot(defender, at);
    const float across = at[0] - spot.x;
    if (std::abs(across) > kBlitzWide) {
        const float laneX = spot.x + (across < 0 ? -kBlitzLane : kBlitzLane);
        return DirectionByte(at[0], at[1], laneX, spot.y);
    }
    return DirectionByte(Degrees(270));
}

/// Whether a blitz follows the defender's earlier audible rush (a first rush byte of 0), for anyone but a tackle.
bool FollowsAudibleRush(const FieldPlayer& defender, BlitzFollow follow)
{
    if (follow != BlitzFollow::FollowAudible || defender.playingPosition == static_cast<uint8_t>(PositionCode::DT))
        return false;
    const StoredScript* audible = DefenseHotRouteScriptOf(defender);
    const CommandBytes* rush = audible != nullptr ? FirstRush(*audible) : nullptr;
    // HotRouteBuildType writes 0 into this byte for a plain blitz and 1 for a following one.
    // Calling the blitz repeatedly, with each result stored, therefore alternates between the two:
    // after a 0 it follows, after a 1 it does not.
    return rush != nullptr && (*rush)[1] == 0;
}

// Replaces the player's whole script. The first command goes in by replacement and the rest are
// appended in order, up to an opcode byte of 0 or the tenth command. A stored script that starts
// with 0 leaves the player with his script cleared and nothing put in.
void ApplyScript(FieldPlayer& player, const StoredScript& script)
{
    AssignEntity entity = AssignEntityOf(player);
    AssignClear(AssignKind::Player, player.script.data());
    for (int32_t i = 0; i < kScriptCommands && script[static_cast<size_t>(i)][0] != 0; ++i) {
        const AssignmentCommand command = AsCommand(script[static_cast<size_t>(i)]);
        if (i == 0)
            AssignReplace(AssignKind::Player, player.script.data(), command, entity);
        else
            AssignAppend(AssignKind::Player, player.script.data(), command, entity);
    }
}

}  // namespace

bool HotRtModuleStart()
{
    // The offense's hot routes first, then the defence's audibles, so the blocks stand in that order in the group.
    core::StateBlock* routes = core::RegisterStateBlock(core::kMatchGroup, hot.routes, kHotRoutesTag);
    if (routes == nullptr)
        return false;
    // The initialisers return at once on a null pointer, so each has to follow the registration of
    // its own block.
    core::CommitStateBlock(*routes);
    HotRouteBlockInit();
    core::StateBlock* audibles = core::RegisterStateBlock(core::kMatchGroup, hot.audibles, kAudiblesTag);
    if (audibles == nullptr)
        return false;
    core::CommitStateBlock(*audibles);
    AudibleBlockInit();
    return true;
}

void HotRtModuleStop()
{
    // Drops the pointers without touching the blocks. The functions that need a block test its
    // pointer, so after this they do nothing or answer null, zero or false.
    hot = HotRouteModule{};
}

void AudibleBlockInit()
{
    if (hot.audibles == nullptr)
        return;
    DefensiveAudibles& block = *hot.audibles;
    // Zeroing alone is not enough: index 0 is a real player and slot 0 a real slot, so the empty
    // slots, the missing man targets and the missing selection get markers of their own
    // afterwards.
    block = DefensiveAudibles{};
    block.slotDefenders.fill(-1);
    block.untouched.fill(1);
    block.manTargets.fill(kNoManTarget);
    block.manTargetLock.fill(0);
    block.selectedSlot = 255;
    block.editing = 0;
}

// Empties the slots and their scripts but leaves the man targets, their locks, the receiver to
// assign and the edit mode as they were; AudibleBlockInit resets those too.
void AudiblesClear()
{
    if (hot.audibles == nullptr)
        return;
    DefensiveAudibles& block = *hot.audibles;
    block.slotDefenders.fill(-1);
    block.untouched.fill(1);
    block.scripts = {};
    block.selectedSlot = 255;
}

void AudibleStore(const FieldPlayer& defender, const CommandBytes* script, int32_t length)
{
    if (hot.audibles == nullptr || script == nullptr || defender.index >= kDefenderSlots)
        return;
    const size_t slot = defender.index;
    // Slot and player index are the same number here, which AudibleLockManTarget and
    // HotRouteBuildType rely on when they index the slot arrays by the defender's index.
    hot.audibles->slotDefenders[slot] = defender.index;
    hot.audibles->untouched[slot] = 1;
    StoredScript& stored = hot.audibles->scripts[slot];
    // The slot is blanked before the copy, so the given script must not lie in this same slot. A
    // length of 0 still claims the slot, with an empty script.
    stored = {};
    // At most ten commands are kept; the one after the marked last command is zeroed only when it is inside them.
    const int32_t count = std::min(length, kScriptCommands);
    for (int32_t i = 0; i < count; ++i) {
        stored[static_cast<size_t>(i)] = script[i];
        if ((script[i][0] & kLastMark) == 0)
            continue;
        // Copying ends with the marked command whatever the length says: with a length of 8 and
        // the mark on the third command, three are kept. The mark is removed so that the opcode
        // compares equal to its plain value later.
        stored[static_cast<size_t>(i)][0] = static_cast<uint8_t>(script[i][0] & ~kLastMark);
        if (i + 1 < kScriptCommands)
            stored[static_cast<size_t>(i + 1)] = {};
        return;
    }
}

const StoredScript* DefenseHotRouteScriptOf(const FieldPlayer& defender)
{
    const int32_t slot = SlotOf(defender);
    return slot < 0 ? nullptr : &hot.audibles->scripts[static_cast<size_t>(slot)];
}

StoredScript* DefenseHotRouteScriptOf(FieldPlayer& defender)
{
    const int32_t slot = SlotOf(defender);
    return slot < 0 ? nullptr : &hot.audibles->scripts[static_cast<size_t>(slot)];
}

const StoredScript* AudibleScriptIfTouched(const FieldPlayer& defender)
{
    const int32_t slot = SlotOf(defender);
    if (slot < 0 || hot.audibles->untouched[static_cast<size_t>(slot)] != 0)
        return nullptr;
    return &hot.audibles->scripts[static_cast<size_t>(slot)];
}

void AudiblesApply()
{
    if (hot.audibles == nullptr)
        return;
    const int32_t defense = ScrimDefenseSide();
    // Slots whose defender was cancelled hold -1 and are skipped, so those players keep the script
    // they have.
    for (int32_t slot = 0; slot < kDefenderSlots; ++slot) {
        const int16_t index = hot.audibles->slotDefenders[static_cast<size_t>(slot)];
        if (index < 0 || index >= kPlayersPerSide)
            continue;
        if (FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(defense), static_cast<uint8_t>(index)))
            ApplyScript(*player, hot.audibles->scripts[static_cast<size_t>(slot)]);
    }
}

void HotRoutesComputerApply()
{
    if (hot.routes == nullptr)
        return;
    const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
    // The entries and their count stay after they are applied, unlike the user's in
    // HotRoutesApply, so a second call writes the same scripts again. The team test leaves out a
    // player whose side is no longer on offense.
    for (uint32_t i = 0; i < hot.routes->computerRoutes && i < kHotRouteSlots; ++i) {
        const HotRouteEntry& entry = hot.routes->routes[i];
        FieldPlayer* player = AsPlayer(EntityFromHandle(entry.player));
        if (player != nullptr && player->team == offense)
            ApplyScript(*player, entry.script);
    }
}

void AudibleEditOn()
{
    if (hot.audibles != nullptr)
        hot.audibles->editing = 1;
}

void AudibleEditOff()
{
    if (hot.audibles != nullptr)
        hot.audibles->editing = 0;
}

void AudibleSelect(int32_t slot)
{
    // A selection is taken only in edit mode, and AudibleCancel accepts just the selected slot, so
    // a cancel needs edit on, then select, then cancel.
    if (hot.audibles != nullptr && hot.audibles->editing != 0 && Slot(slot))
        hot.audibles->selectedSlot = static_cast<uint8_t>(slot);
}

bool AudibleCancel(int32_t slot)
{
    if (hot.audibles == nullptr || hot.audibles->editing == 0 || !Slot(slot) || hot.audibles->selectedSlot != slot)
        return false;
    hot.audibles->slotDefenders[static_cast<size_t>(slot)] = -1;
    // Blanking the first command is enough to end the script for ApplyScript, and the -1 above
    // hides the slot from the searches. The man target stays stored but no longer counts in
    // AudibleManCoverer.
    hot.audibles->scripts[static_cast<size_t>(slot)][0] = {};
    hot.audibles->selectedSlot = 255;
    return true;
}

// Gives the defender number n, counted from 0 in slot order, whose audible is man coverage on that
// receiver and whose target is not locked. If slots 2 and 6 cover receiver 3, n = 0 gives the
// defender of slot 2, n = 1 that of slot 6 and n = 2 null. Counting and ranking both run until
// that null.
FieldPlayer* AudibleManCoverer(int32_t receiver, int32_t n)
{
    if (hot.audibles == nullptr)
        return nullptr;
    const int32_t defense = ScrimDefenseSide();
    int32_t found = 0;
    for (int32_t slot = 0; slot < kDefenderSlots; ++slot) {
        const auto s = static_cast<size_t>(slot);
        if (hot.audibles->manTargets[s] != receiver || hot.audibles->manTargetLock[s] != 0)
            continue;
        const int16_t index = hot.audibles->slotDefenders[s];
        if (index < 0 || index >= kPlayersPerSide || hot.audibles->scripts[s][0][0] != kManCoverage)
            continue;
        if (found++ == n)
            return PlayerRecordAt(static_cast<uint8_t>(defense), static_cast<uint8_t>(index));
    }
    return nullptr;
}

int32_t HotRouteManCount(int32_t receiver)
{
    int32_t count = 0;
    while (AudibleManCoverer(receiver, count) != nullptr)
        ++count;
    return count;
}

int32_t HotRouteManRank(int32_t receiver, const FieldPlayer& defender)
{
    for (int32_t n = 0;; ++n) {
        const FieldPlayer* coverer = AudibleManCoverer(receiver, n);
        // The defender is not among the unlocked coverers of this receiver. Ranks start at 1 so
        // that 0 can say this.
        if (coverer == nullptr)
            return 0;
        if (coverer == &defender)
            return n + 1;
    }
}

void AudiblesCancelSafeties()
{
    if (hot.audibles == nullptr || hot.audibles->editing == 0)
        return;
    const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* player = PlayerRecordAt(defense, index);
        if (player == nullptr)
            continue;
        const auto role = static_cast<PositionCode>(player->playingPosition);
        if (role != PositionCode::FS && role != PositionCode::SS)
            continue;
        const int32_t slot = SlotOf(*player);
        if (slot < 0)
            continue;
        // Each cancel also clears the selection, so every safety has to be selected anew. Edit
        // mode must last through the loop, and is switched off at the end.
        AudibleSelect(slot);
        (void)AudibleCancel(slot);  // selected just above while editing, so it cancels
    }
    (void)BuildCoverageList();  // the lists themselves are what the coverage reads; their count is not
    AssignManCoverageTargets();
    AudibleEditOff();
}

void AudibleSetReceiverToAssign(uint8_t receiver)
{
    if (hot.audibles != nullptr)
        hot.audibles->receiverToAssign = receiver;
}

void AudibleLockManTarget(const FieldPlayer& defender)
{
    // A locked target drops out of AudibleManCoverer and so out of the count and ranks;
    // AudiblesClear does not release it.
    if (hot.audibles != nullptr && defender.index < kDefenderSlots)
        hot.audibles->manTargetLock[defender.index] = 1;
}

bool HotRouteManTarget(const FieldPlayer& defender, FieldPlayer*& receiver)
{
    receiver = nullptr;
    const int32_t slot = SlotOf(defender);
    if (slot < 0 || (hot.audibles->scripts[static_cast<size_t>(slot)][0][0] & kAssignOpcodeMask) != kManCoverage)
        return false;
    const uint8_t target = hot.audibles->manTargets[static_cast<size_t>(slot)];
    if (target < kPlayersPerSide)
        receiver = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), target);
    // True says that the audible is man coverage, not that a receiver was found: the receiver
    // stays null when the stored target is no player index, so callers must test both.
    return true;
}

bool HotRouteBuildType(int32_t type, const FieldPlayer& defender, BlitzFollow follow, StoredScript& out)
{
    // An unknown type leaves the output as it was, while any other blanks it first. The output
    // must not be the defender's own stored script, because the blitz looks in that for an earlier
    // rush and would find it already emptied.
    if (type < 0 || type > kLastAudibleType)
        return false;
    ScriptWriter writer(out);
    if (type < kDeepZoneTypes) {
        writer.Add({kDeepZone, static_cast<uint8_t>(type), 0, 0});
        return true;
    }
    const bool right = defender.position.x >= CurrentBallX();
    switch (type) {
    case kBlitzType: {
        const bool followRush = FollowsAudibleRush(defender, follow);
        writer.Add({kHoldAlignment, kHoldTime, 0, 0});
        writer.Add({kBlitz, 32, BlitzDirection(defender, followRush), 0});
        writer.Add({kPassRush, static_cast<uint8_t>(followRush ? 1 : 0), 0, 0});
        break;
    }
    case 10:
        writer.Add({kHoldAlignment, kHoldTime, 0, 0});
        writer.Add({kFlatZoneNearest, static_cast<uint8_t>(right ? 12 : 11), NearestReceiverNumber(defender), 0});
        break;
    case 11:
        writer.Add({kHoldAlignment, kHoldTime, 0, 0});
        writer.Add({kZoneDrop, 0, 32, 0});
        break;
    case 12:
        writer.Add({kHoldAlignment, kHoldTime, 0, 0});
        writer.Add({kSpy, 5, 0, 0});
        break;
    case 13:
        writer.Add({kHoldAlignment, kHoldTime, 0, 0});
        writer.Add({kUnderZoneNearest, static_cast<uint8_t>(right ? 10 : 9), NearestReceiverNumber(defender), 0});
        break;
    case 14:
    case 15:
        // The third byte is the blitz direction, with 96 straight ahead. 99 is about 278 degrees,
        // a little toward positive x, and 92 about 259, a little toward negative x. The rush lane
        // comes from the called play.
        writer.Add({kBlitz, 16, static_cast<uint8_t>(type == 14 ? 99 : 92), 0});
        writer.Add({kPassRush, PlayRushLane(defender), 0, 0});
        break;
    default: {
        const uint8_t receiver = hot.audibles != nullptr ? hot.audibles->receiverToAssign : kNoManTarget;
        writer.Add({kManCoverage, receiver, static_cast<uint8_t>(type == 16 ? 10 : 11), 0});
        // Building man coverage also records the target at once, before any script is stored.
        // AudibleManCoverer counts the defender only when his slot holds the man coverage script
        // as well.
        if (hot.audibles != nullptr && defender.index < kDefenderSlots)
            hot.audibles->manTargets[defender.index] = receiver;
        break;
    }
    }
    return true;
}

void HotRouteBlockInit()
{
    // The play engine's hot-route tables are its route options, the custom hot routes among them, which the
    // playbooks load when a match starts and free when it stops; the hot routes load nothing of their own.
    HotRoutesClear();
}

void HotRoutesClear()
{
    if (hot.routes == nullptr)
        return;
    *hot.routes = OffensiveHotRoutes{};
}

void HotRouteSet(const FieldPlayer* player, int32_t kind)
{
    if (hot.routes == nullptr || player == nullptr || kind < 0 || kind >= kHotRouteKinds)
        return;
    // A second choice for the same player changes the kind in place and uses no new entry. The
    // search covers all entries, not just the counted ones, and HotRoutesApply leaves the players'
    // handles behind, so HotRoutesClear has to run before a new round of choices.
    for (HotRouteEntry& entry : hot.routes->routes) {
        if (entry.player == player->Handle()) {
            entry.kind = kind;
            return;
        }
    }
    if (hot.routes->userRoutes >= kHotRouteSlots)
        return;
    HotRouteEntry& entry = hot.routes->routes[hot.routes->userRoutes++];
    entry.player = player->Handle();
    entry.kind = kind;
}

// The script is filled by HotRoutesComputer; HotRouteSet records a kind and writes no commands
// into the entry.
const StoredScript* HotRouteOf(const FieldPlayer& player)
{
    if (hot.routes == nullptr)
        return nullptr;
    for (const HotRouteEntry& entry : hot.routes->routes)
        if (entry.player == player.Handle())
            return &entry.script;
    return nullptr;
}

bool HotRouteAllowed(const FieldPlayer& player)
{
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(player)) {
        const uint8_t opcode = command.Opcode() & kAssignOpcodeMask;
        if (std::ranges::find(kNoHotRouteOpcodes, opcode) != kNoHotRouteOpcodes.end())
            return false;
    }
    return true;
}

void HotRoutesApply()
{
    if (hot.routes == nullptr || hot.routes->userRoutes == 0)
        return;
    const BallRecord* ball = CurrentBall();
    // Without a ball no route is applied, yet the count is still reset below, so the choices do
    // not wait for a later call.
    for (uint32_t i = 0; i < hot.routes->userRoutes && ball != nullptr; ++i) {
        HotRouteEntry& entry = hot.routes->routes[i];
        FieldPlayer* player = AsPlayer(EntityFromHandle(entry.player));
        if (player == nullptr)
            continue;
        std::vector<CommandBytes> commands;
        // A player lined up behind the ball first steps diagonally upfield, to a random side,
        // before his route. The random number is drawn for such players alone, so the number of
        // draws depends on the line-up.
        if (std::abs(player->position.x - ball->position.x) < kNearBall) {
            const uint8_t across = core::RandomUnit(core::RandomStream::Game) < 0.5f ? 48 : 16;
            commands.push_back({kLeg, 10, across, 127});
        }
        const int32_t t = player->position.x < ball->position.x ? 1 : 2;
        AddRouteOfKind(entry.kind, t, *player, *ball, commands);
        AssignEntity entity = AssignEntityOf(*player);
        AssignClear(AssignKind::Player, player->script.data());
        for (size_t k = 0; k < commands.size(); ++k)
            AssignInsertAt(AssignKind::Player, player->script.data(), AsCommand(commands[k]), entity,
                           static_cast<uint16_t>(k));
    }
    hot.routes->userRoutes = 0;
}

void HotRoutesComputer()
{
    const int32_t offense = ScrimOffenseSide();
    // Works for a side that no controller plays, on a planned pass. The scripts are only prepared
    // here; the players change when HotRoutesComputerApply runs.
    if (hot.routes == nullptr || PctlSideController(offense) != kNoController || !PlanCachePass())
        return;
    const float r = core::RandomUnit(core::RandomStream::Game);
    const FieldPoint spot = ScrimBallSpot();
    int32_t left = 0;
    int32_t right = 0;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(1 - offense), i);
        // Counts the defenders less than 4 beyond the ball spot, leaving out those within 1 of it
        // to either side, who favour neither.
        if (defender == nullptr || defender->position.y >= spot.y + kBoxDepth)
            continue;
        if (defender->position.x < spot.x - kBoxSide)
            ++left;
        else if (defender->position.x > spot.x + kBoxSide)
            ++right;
    }
    struct Imbalance {
        float chance;
        uint8_t length;
    };
    constexpr Imbalance kByImbalance[] = {{0, 0}, {0.25f, 60}, {0.75f, 90}, {1.0f, 120}};
    // The greater the difference, the likelier and longer the change, with 3 and more treated
    // alike. Four on the left and two on the right differ by 2: a draw of 0.6 goes ahead with
    // length 90, a draw of 0.8 stops. A difference of 0 has chance 0 and stops for any draw from 0
    // up.
    const Imbalance imbalance = kByImbalance[std::min(std::abs(left - right), 3)];
    if (imbalance.chance <= r)
        return;
    const bool toLeft = left > right;
    for (uint8_t i = 0; i < kPlayersPerSide && hot.routes->computerRoutes < kHotRouteSlots; ++i) {
        FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(offense), i);
        if (player == nullptr || player->playingPosition != kTightEnd)
            continue;
        // Takes the tight ends on the side with more defenders; one exactly level with the spot
        // counts as right.
        if (toLeft != (player->position.x < spot.x))
            continue;
        const bool runsRoute = std::ranges::any_of(player->script, [](const AssignmentCommand& command) {
            return (command.Opcode() & kAssignOpcodeMask) == kRouteEnd;
        });
        if (!runsRoute)
            continue;
        HotRouteEntry& entry = hot.routes->routes[hot.routes->computerRoutes++];
        entry.player = player->Handle();
        ScriptWriter writer(entry.script);
        HotRouteRelease(*player, writer);
        // Byte 1 of whichever command HotRouteRelease put first, the short leg or the release
        // itself.
        writer.At(0)[1] = imbalance.length;
        // From its second command on the entry takes the route's commands, as far as its ten commands reach: the
        // lengthened first command is the whole of the release that goes before them.
        writer.Rewind(1);
        for (const AssignmentCommand& command : player->script) {
            const uint8_t opcode = command.Opcode() & kAssignOpcodeMask;
            if (std::ranges::find(kCarriedOpcodes, opcode) != kCarriedOpcodes.end())
                writer.Add(command.bytes);
        }
    }
}

int32_t DefenseOverloadCode()
{
    const FieldPoint spot = ScrimBallSpot();
    const float ballX = CurrentBallX();
    int32_t left = 0;
    int32_t right = 0;
    int32_t middle = 0;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), i);
        if (defender == nullptr || defender->playingPosition < kFirstLinebacker ||
            defender->playingPosition > kLastBack)
            continue;
        const float depth = defender->playingPosition <= kLastLinebacker ? kLinebackerDepth : kBackDepth;
        const float across = std::abs(defender->position.x - spot.x);
        if (defender->position.y - spot.y >= depth || across >= kOverloadWidth)
            continue;
        if (defender->position.x < ballX)
            ++left;
        else
            ++right;
        // A defender within 2 of the spot counts here in addition to his side, so the middle is
        // not a third group beside left and right.
        if (across <= kMiddleWidth)
            ++middle;
    }
    // Tested before the equality below, since an empty front has equal sides too but must give 0,
    // not 3.
    if (left == 0)
        return right == 0 || right == middle ? 0 : 2;
    if (right == left)
        return 3;
    // The heavier side is no overload when its count equals the middle's. Defenders at -5, -3 and
    // 1 from the ball give left 2, right 1, middle 1, so code 1; at -5, -1 and 1 the middle is 2
    // as well, so code 0.
    if (right < left)
        return middle == left ? 0 : 1;
    return right == middle ? 0 : 2;
}

}  // namespace match
