/*
 * Prepares the pass-zone state for a play and answers questions about zones and the receivers
 * found in them. The pass-zone state and the pass-target info are shared by nearly all of it, and
 * most functions fall back quietly when a block is absent. Set-up runs once until its mark is
 * cleared, while the reset may run repeatedly. Receiver queries sort the stored results on demand
 * and remember which order they are in. The last part turns technique codes, set to unchanged at
 * set-up, into variants for the covering defenders.
 */
#include "match/engine/passing/pass_targets.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/match_services.h"
#include "match/world/presnap/hot_routes.h"

#include <algorithm>

namespace match {
namespace {

constexpr uint8_t kHookCommand = 38;
constexpr uint8_t kHotZoneCommand = 42;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kStayInCommand = 32;
constexpr float kHalfWidth = 26.666666f;
// Zone points are held 3.5 inside the half width.
constexpr float kZoneInsideX = 23.166666f;
constexpr float kPredictTicks = 15.0f;
constexpr int16_t kLookAroundTicks = 45;
constexpr uint8_t kNoIndex = 255;
// These tags record how the results are sorted now, so that repeated queries in the same order
// skip the sort.
constexpr uint8_t kDepthOrder = 1;
constexpr uint8_t kAcrossOrder = 2;

core::Vec2T DropPoint(const FieldPlayer& defender)
{
    return {defender.work.zone.dropPoint[0], defender.work.zone.dropPoint[1]};
}

PassZoneBox OwnHookBox(const FieldPlayer& defender)
{
    const core::Vec2T drop = DropPoint(defender);
    // The box is 14 wide and 15 deep, and its centre lies 0.5 below the drop point because it
    // reaches 7 up and 8 down.
    return {drop.y + 7.0f, drop.y - 8.0f, drop.x - 7.0f, drop.x + 7.0f};
}

core::Vec2T Centre(const PassZoneBox& box)
{
    return {(box.xMin + box.xMax) * 0.5f, (box.top + box.bottom) * 0.5f};
}

/// Whether the cone's player sees the receiver within half the cone's width.
bool SeenInCone(const VisionCone& cone, const FieldPlayer& receiver)
{
    const FieldEntity* looker = EntityFromHandle(cone.looker);
    if (looker == nullptr)
        return false;
    const core::Angle toReceiver = EntityAngleTo(*looker, receiver);
    return core::AngleDistance(static_cast<core::Angle>(cone.facing) & core::kAngleMask, toReceiver) <= cone.width / 2;
}

/// The cone orders the zone results when it is on for the side in possession and saw any of them.
bool ConeOrder(const PassZoneState& state)
{
    const int32_t side = ScrimOffenseSide();
    // The side is checked before it is passed to the cone query, and online matches use the plain
    // order.
    return !franchise::IsOnlineMatchMode() && (side == 0 || side == 1) && VisionConeIsEnabled(side) != 0 &&
           state.inConeCount != 0 && GetVisionCone() != nullptr;
}

/// Sorts the zone results by the key, keeping a receiver in the cone ahead of one outside it. The passes are
/// bounded by the result count, which is enough for an adjacent-swap sort to finish.
template <typename SwapWhen>
void SortResults(PassZoneState& state, bool coneOrder, SwapWhen swapWhen)
{
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    const VisionCone* cone = GetVisionCone();
    // The cap keeps the indexing inside the receiver slots even if the stored count is larger.
    const size_t count = std::min<size_t>(state.resultCount, kPassReceivers);
    for (size_t pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < count; ++i) {
            const FieldPlayer* a = PlayerRecordAt(offence, state.results[i]);
            const FieldPlayer* b = PlayerRecordAt(offence, state.results[i + 1]);
            // A pair with a missing player is left as it stands, since there is no position to
            // compare.
            if (a == nullptr || b == nullptr)
                continue;
            core::Vec2T pa{};
            core::Vec2T pb{};
            // The order uses where the receivers are expected 15 ticks ahead, not where they
            // stand.
            PredictPlayerPosition(*a, pa, kPredictTicks);
            PredictPlayerPosition(*b, pb, kPredictTicks);
            bool swap = swapWhen(pa, pb);
            // The cone can only hold back a swap: a seen receiver already in front of an unseen
            // one keeps his place even when the key says otherwise.
            if (swap && coneOrder && cone != nullptr && SeenInCone(*cone, *a) && !SeenInCone(*cone, *b))
                swap = false;
            if (swap) {
                std::swap(state.results[i], state.results[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

FieldPlayer* ResultAt(const PassZoneState& state, size_t place, core::Vec2T* point)
{
    // The place is not checked here, so callers must keep it below the result count. The point is
    // written only when a player is found.
    FieldPlayer* receiver = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), state.results[place]);
    if (receiver != nullptr && point != nullptr)
        PredictPlayerPosition(*receiver, *point, kPredictTicks);
    return receiver;
}

}  // namespace

void InitPassTargetsForPlay()
{
    PassZoneState* state = GetPassZoneState();
    PassTargetInfo* info = GetPassTargetInfo();
    // The set-up flag is kept in the pass-zone block beside what the set-up draws, so that a snapshot taken before
    // the set-up and restored after it sets the play up again, as it was the first time.
    if (state == nullptr || info == nullptr || state->setUpDone != 0)
        return;
    MarkPlayClassCacheDirty();
    // Decides the early read for the whole play, on in about three plays of four.
    state->earlyRead = core::RandomInRange(core::RandomStream::Game, 100) < 75 ? 1 : 0;
    state->readHalf = 0;
    state->readAlternation = 0;
    // Each receiver starts as covered with no read index, so nothing counts as open before the
    // first read.
    state->reads.fill(static_cast<uint8_t>(ReceiverRead::Covered));
    state->readIndices.fill(kNoIndex);
    ResetDefensePreSnap(*info);
    ResetCoverageAssignments();
    BuildPassZones();
    // Code 1 means unchanged, which ApplyCoverageTechniques skips, so a play without a later
    // choice keeps its defenders as they are.
    state->techniqueCodes.fill(1);
    info->coverageMode = 0;
    info->coverageLocked = 0;
    info->coverageManFlag = 0;
    // Set last and tested at the top, so further calls in the same play do not draw the early read
    // again.
    state->setUpDone = 1;
}

int32_t CoverageMode()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr ? info->coverageMode : 0;
}

bool PassInfoLocked()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr && info->coverageLocked != 0;
}

bool PassInfoManFlag()
{
    const PassTargetInfo* info = GetPassTargetInfo();
    return info != nullptr && info->coverageManFlag != 0;
}

void ClearPassTargetSetup()
{
    // The next call of InitPassTargetsForPlay then does its full work, with a new draw.
    if (PassZoneState* state = GetPassZoneState())
        state->setUpDone = 0;
}

void ResetPassTargetsForPlay()
{
    PassZoneState* state = GetPassZoneState();
    PassTargetInfo* info = GetPassTargetInfo();
    if (state == nullptr || info == nullptr)
        return;
    // Unlike the set-up, this has no mark to stop a second run, and its own writes leave the early
    // read, the technique codes and the coverage mode alone.
    FillPassTargetSlots();
    state->receiversOrdered = 0;
    state->strengthRight = OffenseStrengthRight(*info) ? 1 : 0;
    info->lookAround.fill(kLookAroundTicks);
    BuildPassZones();
    RecoverReactionCounters();
}

void HookZoneBox(const FieldPlayer& defender, PassZoneBox& box)
{
    // The hook defenders of his side by x, so that neighbours share the ground between their drop points.
    std::array<const FieldPlayer*, kPlayersPerSide> hooks{};
    size_t count = 0;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(defender.team, index);
        if (mate != nullptr && mate->script[0].Opcode() == kHookCommand)
            hooks[count++] = mate;
    }
    // Sorted by where they stand, though the borders below come from the drop points. Equal x
    // values keep the player index order.
    std::stable_sort(hooks.begin(), hooks.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const FieldPlayer* a, const FieldPlayer* b) { return a->position.x < b->position.x; });
    box = OwnHookBox(defender);
    // The search compares addresses, so the argument must be the record from the player block
    // itself. A copy, or a defender without the hook command, is not found and keeps his own full
    // box.
    const auto at = std::find(hooks.begin(), hooks.begin() + static_cast<std::ptrdiff_t>(count), &defender);
    const auto place = static_cast<size_t>(at - hooks.begin());
    if (place >= count)
        return;
    const float px = DropPoint(defender).x;
    if (place > 0) {
        const float left = DropPoint(*hooks[place - 1]).x;
        // Drop points less than 14 apart share the ground. With this one at 0 and the left one at
        // -10, the edge moves from -7 to -6, while the neighbour's right edge becomes -4, so the
        // boxes overlap by 2.
        if (left + 7.0f > box.xMin)
            box.xMin = (px + left) * 0.5f - 1.0f;
    }
    if (place + 1 < count) {
        const float right = DropPoint(*hooks[place + 1]).x;
        // The same rule on the right side; the outermost hook defenders keep their outer edge.
        if (right - 7.0f < box.xMax)
            box.xMax = (px + right) * 0.5f + 1.0f;
    }
}

void ZoneCentre(const FieldPlayer* defender, int32_t zone, core::Vec2T& point)
{
    const FieldPoint spot = ScrimBallSpot();
    if (zone != kDefenderZone) {
        const PassTargetInfo* info = GetPassTargetInfo();
        // A zone number outside the table, or missing info, answers with the ball spot rather than
        // reading past the array.
        if (info == nullptr || zone < 0 || zone >= kPassZoneCount) {
            point = {spot.x, spot.y};
            return;
        }
        const std::array<float, 4>& b = info->zones[static_cast<size_t>(zone)];
        point = Centre({b[0], b[1], b[2], b[3]});
        return;
    }
    // A null defender reads as command 0 and so gets the default box at the end.
    const uint8_t head = defender != nullptr ? defender->script[0].Opcode() : 0;
    if (head == kHookCommand) {
        point = Centre(OwnHookBox(*defender));
        return;
    }
    if (head == kHotZoneCommand) {
        // The box is centred on the point P as a field point: P.x - 7 .. P.x + 7 across. (Measuring it from the
        // defender's own x would hand the callers an offset where they expect a place on the field.)
        core::Vec2T p{std::clamp(defender->position.x, -kZoneInsideX, kZoneInsideX), defender->position.y};
        // The alignment record keeps no hot-route mark of its own: a defensive hot route on him is the mark.
        const bool hotRoute = DefenseHotRouteScriptOf(*defender) != nullptr;
        if (!hotRoute) {
            const std::span<const AssignmentCommand> script = PlayerAssignmentForPlay(*defender);
            // Bit 0x10 in the fourth byte of a hook command marks the assignments that keep the
            // defender's own x and only push the depth out.
            const bool deepHook = std::any_of(script.begin(), script.end(), [](const AssignmentCommand& c) {
                return c.Opcode() == kHookCommand && (c.bytes[3] & 0x10) != 0;
            });
            if (deepHook) {
                // At least 11 beyond the ball: with the ball at y 20 and the defender at 25 this
                // gives 31, and the centre below then comes out at 30.5.
                p.y = spot.y + std::max(defender->position.y - spot.y, 11.0f);
            } else {
                // Without that bit the formation spot replaces his present position, under the
                // same minimum depth, so his movement since lining up has no effect.
                float formation[2] = {};
                PlayerFormationSpot(*defender, formation);
                p = {std::clamp(formation[0], -kZoneInsideX, kZoneInsideX), spot.y + std::max(formation[1], 11.0f)};
            }
        }
        point = Centre({p.y + 7.0f, p.y - 8.0f, p.x - 7.0f, p.x + 7.0f});
        return;
    }
    // The default lies in the middle of the field, 7.5 beyond the ball.
    point = Centre({spot.y + 18.0f, spot.y - 3.0f, -7.0f, 7.0f});
}

FieldPlayer* ZoneReceiverByDepth(int32_t n, core::Vec2T* point)
{
    // Cleared first, so each failed lookup leaves the origin in the point.
    if (point != nullptr)
        *point = {0.0f, 0.0f};
    PassZoneState* state = GetPassZoneState();
    if (state == nullptr)
        return nullptr;
    const bool coneOrder = ConeOrder(*state);
    // With the cone in force only as many places as it saw receivers can be asked for; n counts
    // from 0.
    const int32_t usable = coneOrder ? state->inConeCount : state->resultCount;
    if (n < 0 || n >= usable)
        return nullptr;
    // The sort runs only when the tag differs, so code that refills the results must also change
    // the tag, or the old order is taken as current. Place 0 has the smallest y.
    if (state->resultOrder != kDepthOrder) {
        state->resultOrder = kDepthOrder;
        SortResults(*state, coneOrder, [](core::Vec2T a, core::Vec2T b) { return a.y < b.y; });
    }
    return ResultAt(*state, static_cast<size_t>(n), point);
}

FieldPlayer* ZoneReceiverAcross(int32_t n, int32_t zone, core::Vec2T* point)
{
    PassZoneState* state = GetPassZoneState();
    const PassTargetInfo* info = GetPassTargetInfo();
    if (state == nullptr || info == nullptr)
        return nullptr;
    const bool coneOrder = ConeOrder(*state);
    const int32_t usable = coneOrder ? state->inConeCount : state->resultCount;
    if (n < 0 || n >= usable)
        return nullptr;
    if (state->resultOrder != kAcrossOrder) {
        state->resultOrder = kAcrossOrder;
        // Place 0 is the receiver with the largest x.
        SortResults(*state, coneOrder, [](core::Vec2T a, core::Vec2T b) { return a.x > b.x; });
    }
    if (zone != 13 && zone >= 0 && zone < kPassZoneCount) {
        const std::array<float, 4>& box = info->zones[static_cast<size_t>(zone)];
        // A zone that reaches the +x sideline but not the other counts from the opposite end: with
        // four results, n = 0 becomes 3, the smallest x. Zone 13 is left out of this.
        if (box[2] > -kHalfWidth && box[3] >= kHalfWidth)
            n = state->resultCount - n - 1;
    }
    // Walks towards place 0 past missing players and those who block or stay in. The point is
    // rewritten for each candidate tried, so it has meaning only together with a non-null result.
    for (int32_t place = std::min<int32_t>(n, state->resultCount - 1); place >= 0; --place) {
        FieldPlayer* receiver = ResultAt(*state, static_cast<size_t>(place), point);
        if (receiver == nullptr)
            continue;
        const uint8_t head = receiver->script[0].Opcode();
        if (head != kPassBlockCommand && head != kStayInCommand)
            return receiver;
    }
    return nullptr;
}

namespace {

/// The player each receiver slot falls back to when the play names nobody for it.
constexpr std::array<uint8_t, kPassReceivers> kDefaultReceiverIndex = {3, 5, 4, 2, 1};
constexpr uint8_t kManCoverageCommand = 22;
constexpr int32_t kTightTechnique = 0;
constexpr int32_t kUnchangedTechnique = 1;
constexpr int32_t kLooseTechnique = 2;
constexpr size_t kMostHotRouteCoverers = 5;

VariantNameList TechniqueNames(int32_t code)
{
    VariantNameList list{};
    auto add = [&list](std::string_view name) {
        // The characters are copied without a terminator; the rest of the entry keeps the zeros
        // from the list's initialisation.
        std::copy(name.begin(), name.end(), list.names[list.count].begin());
        ++list.count;
    };
    if (code == kTightTechnique)
        add("Tigh");
    else if (code == kLooseTechnique)
        add("Loos");
    // The normal variant goes in last, so it stands behind the technique's own name, and it is the
    // sole entry for other codes.
    add(kNormalVariant);
    return list;
}

/// The defender who covers the receiver: by his primary man target, his secondary, else whoever covers him.
FieldPlayer* CoveringDefender(const FieldPlayer& receiver, const CoverageMatchups* area)
{
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    if (area != nullptr) {
        // The whole primary table is searched before the secondary one, so defender 10 with this
        // primary target is chosen over defender 0 with it as secondary. Within a table the lowest
        // index wins.
        for (const auto* targets : {&area->primaryTarget, &area->secondaryTarget}) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                if ((*targets)[index] == receiver.index)
                    return PlayerRecordAt(defence, index);
            }
        }
    }
    return DefenderCoveringReceiver(receiver);
}

}  // namespace

void ApplyCoverageTechniques()
{
    const PassZoneState* zones = GetPassZoneState();
    const auto defence = static_cast<uint8_t>(ScrimDefenseSide());
    FormationRecord* set = TeamPlaybook(defence);
    if (zones == nullptr || set == nullptr)
        return;
    const CoverageMatchups* area = GetCoverageMatchups();
    const auto offence = static_cast<uint8_t>(ScrimOffenseSide());
    for (size_t slot = 0; slot < kPassReceivers; ++slot) {
        const int32_t code = zones->techniqueCodes[slot];
        // Skipping here means an unchanged code does not put a defender back to the normal
        // variant.
        if (code == kUnchangedTechnique)
            continue;
        const VariantNameList names = TechniqueNames(code);
        uint8_t route = 0;
        uint8_t index = PlayReceiverSlot(offence, slot, route);
        // An index outside the side means the play names nobody for this slot.
        if (index >= kPlayersPerSide)
            index = kDefaultReceiverIndex[slot];
        const FieldPlayer* receiver = PlayerRecordAt(offence, index);
        if (receiver == nullptr)
            continue;
        if (FieldPlayer* defender = CoveringDefender(*receiver, area))
            ReplacePlayerIfChanged(*defender, *set, names);
        size_t hotRouteCoverers = 0;
        // Defenders sent to this receiver by a hot route are handled apart from the matchup
        // tables, and the search stops after five of them.
        for (uint8_t d = 0; d < kPlayersPerSide && hotRouteCoverers < kMostHotRouteCoverers; ++d) {
            FieldPlayer* defender = PlayerRecordAt(defence, d);
            const StoredScript* hot = defender != nullptr ? DefenseHotRouteScriptOf(*defender) : nullptr;
            // The top bit of the command byte is masked off before comparing, so both 0x16 and
            // 0x96 match command 22. The null test must come first because the script is read
            // right after it.
            if (hot == nullptr || ((*hot)[0][0] & 0x7F) != kManCoverageCommand)
                continue;
            // The hot route's slot byte names the receiver it covers.
            if ((*hot)[0][1] != ReceiverSlotOf(*receiver))
                continue;
            ++hotRouteCoverers;
            ReplacePlayerIfChanged(*defender, *set, names);
        }
    }
}

}  // namespace match
