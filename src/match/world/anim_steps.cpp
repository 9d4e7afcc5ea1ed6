// The turn-and-step animations with which a player lines up on or turns to his spot: the choice of a step of the
// turn-step and line-up lists that fits the distance and the turn, and the step animations' handler, which turns the
// player by the rest of the wanted turn and carries him onto the spot over the step's length.
#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/script.h"
#include "core/math/angle.h"
#include "match/assign/anim_banks.h"
#include "match/assign/assign_script.h"
#include "match/assign/steer_requests.h"
#include "match/engine/player_flags.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/anim_services.h"

#include <array>
#include <cmath>

namespace match {
namespace {

// The list numbers double as animation ids: a choice stores one in the selection, StartStepAnim
// plays it, and StepAnimHandler compares it with the id it is called for.
constexpr uint16_t kLineUpListU = 140;
constexpr uint16_t kLineUpListV = 141;
constexpr uint16_t kTurnList = 144;
/// The settle step plays over whatever else the player plays.
constexpr uint16_t kSettleStep = 145;
constexpr float kSettleWeight = 2.0f;
constexpr uint8_t kStanceCommand = 9;
constexpr uint8_t kFormationStanceCommand = 86;
constexpr uint8_t kDefensiveSetCommand = 42;
// These are values of a stance command's second byte. In ChooseLineUpStep 86 picks list 141 and 85
// picks list 140, while 38 keeps a player of playing position 0 from falling back to list 140.
constexpr uint8_t kListByteV = 86;
constexpr uint8_t kListByteU = 85;
constexpr uint8_t kNoListByte = 38;
constexpr uint8_t kFlaggedEntry = 1;
constexpr float kShorterBy = 0.5f;
constexpr float kLengthSlack = 0.075f;
constexpr core::Angle kTurnSlack = 2330168;
constexpr core::Angle kDirectionSlack = 699050;
constexpr core::Angle kFacingSlack = 932067;
constexpr float kTopSpeedFactor = 5.6422014f;
constexpr uint16_t kEndEvent = anim::kWordEventFirst | 0x004;

/// The chosen step, kept from the choice to the start of its animation.
struct {
    // There is one selection for all players. A later choice overwrites it, so StartStepAnim has
    // to follow its own choice, and the handler has to see the Queued code, before anyone else
    // chooses.
    uint16_t list = 0;
    int32_t index = -1;
    bool mirrored = false;
    std::array<float, 2> spot{};
    int32_t angle = 0;
} selection;

/// A step animation's work in its layer: the entry, the turn and the step per tick, and the ticks left.
struct StepWork {
    // The handler keeps this in the animation layer's own storage, reached by a cast, so it must
    // stay a plain struct that fits there; -1 means that no track was started.
    int32_t track = -1;
    float turnPerTick = 0;
    float turnTicks = 0;
    float dx = 0;
    float dy = 0;
    float stepTicks = 0;
    uint8_t flagged = 0;
};

anim::BlendSourceList& ListOf(uint16_t type)
{
    return anim::AnimResolveList(kPlayerAnimSet, type);
}

float StepLength(const anim::ClipData& data)
{
    return std::hypot(data.stepX, data.stepY);
}

// Folds an angle into the range from minus half a turn up to, but not including, half a turn.
// Three quarters of a turn becomes minus a quarter, so the player turns the short way round.
int32_t SignedTurn(int32_t angle)
{
    angle &= core::kAngleMask;
    return angle >= core::kHalfTurn ? angle - core::kFullTurn : angle;
}

// A defensive set command counts only in the first slot and then wins outright. Otherwise the
// first stance command in slot order supplies the byte; listByte is left alone when the answer is
// false.
bool HasStanceCommand(const FieldPlayer& player, uint8_t& listByte)
{
    const AssignmentCommand* script = player.Script();
    if (script == nullptr)
        return false;
    if (script[0].Opcode() == kDefensiveSetCommand) {
        listByte = kListByteU;
        return true;
    }
    for (size_t i = 0; i < kPlayerScriptSlots; ++i) {
        const uint8_t op = script[i].Opcode();
        if (op == kStanceCommand || op == kFormationStanceCommand) {
            listByte = script[i].bytes[1];
            return true;
        }
    }
    return false;
}

}  // namespace

void TurnStepListsInit()
{
    selection = {};
    // The lists are resolved again at each choice from the loaded banks (the bank table keeps their look-up).
    (void)ListOf(kTurnList);
}

// Takes the first entry in list order that passes the tests, not the closest one, so the order of
// the list is a priority. On success the choice is in both index and the shared selection; on
// failure both keep their old values.
bool ChooseTurnStep(const FieldPlayer& player, int32_t& index, const float spot[2], int32_t angle, bool excludeFlagged)
{
    constexpr uint8_t kKickerRole = 19;
    constexpr uint8_t kHolderRole = 23;
    if (ScrimDown() == 0 && (player.playingPosition == kKickerRole || player.playingPosition == kHolderRole))
        return false;
    const float distance = std::hypot(spot[0] - player.position.x, spot[1] - player.position.y);
    const int32_t needed = SignedTurn(angle - player.heading);
    const anim::BlendSourceList& list = ListOf(kTurnList);
    for (uint16_t i = 0; i < list.count; ++i) {
        const anim::ClipData& data = VariantData(list.entries[i].slot, list.entries[i].entry);
        if (StepLength(data) >= distance - kShorterBy)
            continue;
        if (core::AngleDistance(static_cast<core::Angle>(data.ownTurn & core::kAngleMask),
                                static_cast<core::Angle>(needed & core::kAngleMask)) >= kTurnSlack)
            continue;
        if (excludeFlagged && data.flags == kFlaggedEntry)
            continue;
        // The turns already agree within the slack, so the sides can differ only close to no turn
        // or to half a turn. Such an entry is still used, but marked as mirrored.
        const bool entryLeft = (data.ownTurn & core::kAngleMask) <= core::kHalfTurn;
        const bool neededLeft = (needed & core::kAngleMask) <= core::kHalfTurn;
        selection = {kTurnList, i, entryLeft != neededLeft, {spot[0], spot[1]}, angle};
        index = i;
        return true;
    }
    return false;
}

bool ChooseLineUpStep(const FieldPlayer& player, int32_t& index, const float spot[2], int32_t angle)
{
    uint8_t listByte = 0;
    if (ScrimDown() == 0 || !HasStanceCommand(player, listByte))
        return false;
    // The command's byte decides first. Only a player of playing position 0 gets a list for an
    // unlisted byte; anyone else has no line-up step.
    uint16_t type = 0;
    if (listByte == kListByteV)
        type = kLineUpListV;
    else if (listByte == kListByteU)
        type = kLineUpListU;
    else if (player.playingPosition == 0 && listByte != kNoListByte)
        type = kLineUpListU;
    else
        return false;
    const float dx = spot[0] - player.position.x;
    const float dy = spot[1] - player.position.y;
    const float distance = std::hypot(dx, dy);
    const auto toward = static_cast<core::Angle>(core::AngleAtan2(dy, dx) & core::kAngleMask);
    const auto target = static_cast<core::Angle>(angle & core::kAngleMask);
    // These steps lead straight ahead: the spot must lie in the direction of the final facing, and
    // the player must nearly have that facing already.
    if (core::AngleDistance(toward, target) >= kDirectionSlack ||
        core::AngleDistance(target, player.heading) >= kFacingSlack)
        return false;
    const anim::BlendSourceList& list = ListOf(type);
    for (uint16_t i = 0; i < list.count; ++i) {
        const anim::ClipData& data = VariantData(list.entries[i].slot, list.entries[i].entry);
        if (std::fabs(StepLength(data) - distance) >= kLengthSlack)
            continue;
        selection = {type, i, false, {spot[0], spot[1]}, angle};
        index = i;
        return true;
    }
    return false;
}

void StartStepAnim(FieldPlayer& player, int32_t index)
{
    // A stale index, or a selection that was never made, starts nothing, because the handler would
    // otherwise play an entry chosen for something else.
    if (selection.index != index || selection.list == 0)
        return;
    // Steering goes to mode 0 while the step moves the player; the handler's Released branch sets
    // mode 1 again.
    RequestSteerMode(player, 0);
    player.flags &= ~kPlayerAnimDone;
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), selection.list, 1.0f, &player);
}

void StepAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    auto* person = static_cast<FieldEntity*>(owner);
    FieldPlayer* player = AsPlayer(person);
    if (player == nullptr || sources.count == 0)
        return;
    auto* work = reinterpret_cast<StepWork*>(anim::AnimLayersFindAnim(player->layers, animId));
    if (work == nullptr)
        return;
    if (code == anim::HandlerCode::Queued) {
        anim::AnimLayersSetFlags(player->layers, animId, anim::kLayerTickHandler);
        // An id started without a matching choice, such as the settle step, plays entry 0 and
        // neither turns nor carries the player.
        const bool chosen = selection.list == animId && selection.index >= 0 && selection.index < sources.count;
        const auto variant = static_cast<uint16_t>(chosen ? selection.index : 0);
        const auto& entry = sources.entries[variant];
        *work = {};
        const float weight = animId == kSettleStep ? kSettleWeight : 1.0f;
        work->track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(entry.slot),
                                           static_cast<int16_t>(entry.entry), weight, animId, owner);
        if (work->track >= 0 && chosen && selection.mirrored)
            anim::AnimTrackSetEnabled(tracks[static_cast<size_t>(work->track)], true);
        const anim::ClipData& data = VariantData(entry.slot, entry.entry);
        const anim::AnimBank* bank = anim::AnimBankAt(entry.slot);
        const anim::AnimScript* script = bank != nullptr ? anim::AnimBankScript(*bank, entry.entry) : nullptr;
        const float ticks = script != nullptr ? anim::AnimEventTime(script, kEndEvent) : 0.0f;
        // A step whose clip has no length turns and moves nothing, rather than dividing by it.
        const int32_t turn = chosen ? SignedTurn(selection.angle - player->heading) : 0;
        work->turnTicks = ticks;
        // The turn is spread evenly over the clip: 3000 angle units over 30 ticks make 100 a tick.
        work->turnPerTick = ticks > 0 ? static_cast<float>(turn) / ticks : 0.0f;
        work->flagged = data.flags == kFlaggedEntry ? 1 : 0;
        // For the turn list the handler only turns the player; the zero here keeps the Tick branch
        // from carrying him to the spot.
        work->stepTicks = animId == kTurnList ? 0.0f : ticks;
        // A flagged entry keeps dx and dy at zero, so it leaves his position alone even while
        // stepTicks runs down.
        if (ticks > 0 && chosen && work->flagged == 0) {
            work->dx = (selection.spot[0] - player->position.x) / ticks;
            work->dy = (selection.spot[1] - player->position.y) / ticks;
        }
        return;
    }
    if (code == anim::HandlerCode::Released) {
        player->flags &= ~kPlayerAnimDone;
        RequestSteerMode(*player, 1);
        // The steering request starts from the motion he has now, with direction and facing both
        // along his movement, so that he goes on from the step without a jump in heading.
        player->request.speed = player->speed * kTopSpeedFactor;
        player->request.direction = player->movementDirection;
        player->request.facing = player->movementDirection;
        return;
    }
    // A step that is no longer the layers' pending animation stops steering the player, so that
    // two steps do not turn him at once.
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(player->layers) != animId)
        return;
    const float step = MatchTimeStep();
    if (work->turnTicks > 0) {
        // The turn is rounded to whole angle units each tick, and the same rounded value goes to
        // the player and his track, which keeps the two from drifting apart.
        const auto turn = static_cast<int32_t>(std::lround(work->turnPerTick * step));
        player->heading = (player->heading + turn) & core::kAngleMask;
        // The track turns with him, so that the clip's own motion keeps to the new facing.
        if (work->track >= 0 && static_cast<size_t>(work->track) < tracks.size())
            tracks[static_cast<size_t>(work->track)].heading =
                (tracks[static_cast<size_t>(work->track)].heading + turn) & core::kAngleMask;
        work->turnTicks -= step;
    }
    if (work->stepTicks > 0) {
        player->position.x += work->dx * step;
        player->position.y += work->dy * step;
        work->stepTicks -= step;
    }
}

}  // namespace match
