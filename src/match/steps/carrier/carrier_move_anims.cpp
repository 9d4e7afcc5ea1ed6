// The animation handlers of two carrier moves: the leap (animation 24), slowed by the contacts it runs through, and
// the move of command 35 (animation 154), whose variant is chosen by the turn it makes and whose turn is spread over
// its length; the kick (animation 39), whose variant gives the kick step its run-up; and the man defender's turn
// after a jam (animation 171), which turns him to face the line or the way the receiver went. A handler starts its
// track when the animation is queued and, marked for ticks, steers it on each step.
#include "anim/bank_image.h"
#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/script.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/static_collision.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"
#include "match/people/variant_pickers.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/check_handlers.h"
#include "match/world/contact/collision.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace match {
namespace {

constexpr uint16_t kAnimLeap = 24;
constexpr uint16_t kAnimCarrierMove = 154;
constexpr uint16_t kAnimPressTurn = 171;
constexpr uint8_t kOpPressTurn = 91;
/// Byte 1 of the jam's turn command (its link byte 0) when the jam was firm: only that turn is steered.
constexpr uint8_t kFirmPressTurn = 12;
/// The jam's side (link byte 1): 1 the side counter-clockwise of straight up the field, 2 the clockwise one.
constexpr uint8_t kPressSideCounterClockwise = 1;
constexpr uint8_t kPressSideClockwise = 2;
/// Animation frames to ticks, as the kick's run-up time counts them.
constexpr float kFramesToTicks = 0.9174312f;
constexpr float kKickCursorSpeed = 1.0f / 1.09f;
constexpr uint8_t kMoveMirroredType = 6;
constexpr float kUnitsPerDegree = 46603.38f;
constexpr int32_t kNoTrackIndex = -1;
constexpr size_t kContactTypes = 11;
constexpr float kLeapSlowShare = 0.35f;
/// How much of a leap's speed each kind of contact may take, by contact type: the animation data leaves the values
/// open, so a full body hit (types 0 and 1) takes most and a brush (the higher types) least.
constexpr std::array<float, kContactTypes> kLeapContactLimits = {60, 60, 40, 40, 30, 30, 20, 20, 20, 10, 10};

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

/// The scratch record that a handler keeps in its layer.
struct LeapRecord {
    int32_t track;
    float speed;
    std::array<float, kContactTypes> taken;
};
struct MoveRecord {
    int32_t track;
    int32_t turnPerStep;
};
struct PressTurnRecord {
    int32_t track;
    float length;  ///< the started variant's length in ticks
    int32_t turnPerStep;
    int32_t turnLeft;
    uint8_t decided;
};
static_assert(sizeof(LeapRecord) <= anim::kLayerPayloadBytes && sizeof(MoveRecord) <= anim::kLayerPayloadBytes &&
              sizeof(PressTurnRecord) <= anim::kLayerPayloadBytes);

template <typename Record>
Record ReadRecord(const anim::AnimLayer& layer)
{
    Record record{};
    std::memcpy(&record, layer.payload.data(), sizeof record);
    return record;
}

template <typename Record>
void WriteRecord(anim::AnimLayer& layer, const Record& record)
{
    std::memcpy(layer.payload.data(), &record, sizeof record);
}

/// The newest layer of the animation: the pending one, else the playing one.
anim::AnimLayer* LayerOf(FieldPlayer& player, uint16_t animId)
{
    anim::AnimLayer* playing = nullptr;
    for (anim::AnimLayer& layer : player.layers.layers) {
        if (layer.animId != animId)
            continue;
        if (layer.state == anim::LayerState::Pending)
            return &layer;
        if (layer.state == anim::LayerState::Playing)
            playing = &layer;
    }
    return playing;
}

bool Starts(anim::HandlerCode code)
{
    return code == anim::HandlerCode::Queued || code == anim::HandlerCode::Due;
}

/// The rule data of a source, and the length of its script in ticks.
struct SourceData {
    anim::ClipData data;
    float length = 0;
};

std::optional<SourceData> DataOf(const anim::BlendSourceList::Entry& source)
{
    const anim::AnimBank* bank = anim::AnimBankAt(source.slot);
    if (bank == nullptr)
        return std::nullopt;
    return SourceData{VariantData(source.slot, source.entry),
                      anim::AnimScriptDuration(anim::AnimBankScript(*bank, source.entry))};
}

int32_t StartSource(anim::AnimTrackList& list, anim::AnimTracks tracks, const anim::BlendSourceList::Entry& source,
                    uint16_t animId, FieldPlayer& player)
{
    return anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(source.slot), static_cast<int16_t>(source.entry),
                                1.0f, animId, &player);
}

/// The source whose attribute bytes best match the player's link bytes; none for an empty list.
std::optional<size_t> BestSource(const anim::BlendSourceList& sources, const FieldPlayer& player)
{
    const uint16_t count = std::min<uint16_t>(sources.count, anim::BlendSourceList::kCapacity);
    std::vector<AnimVariant> variants(count);
    std::vector<VariantEntry> entries(count);
    for (uint16_t i = 0; i < count; ++i) {
        if (const std::optional<SourceData> data = DataOf(sources.entries[i]))
            variants[i].attributes = data->data.attributes;
        entries[i] = {&variants[i], sources.entries[i].value};
    }
    const uint8_t pick = PickBestVariant(entries, player.links);
    return pick == kNoVariant ? std::nullopt : std::optional<size_t>(pick);
}

FieldPlayer* PlayerOfOwner(void* owner)
{
    return owner != nullptr ? AsPlayer(static_cast<FieldEntity*>(owner)) : nullptr;
}

}  // namespace

void LeapAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    FieldPlayer* player = PlayerOfOwner(owner);
    anim::AnimLayer* layer = player != nullptr ? LayerOf(*player, animId) : nullptr;
    if (layer == nullptr)
        return;
    if (Starts(code)) {
        layer->flags |= anim::kLayerTickHandler;
        LeapRecord record{kNoTrackIndex, 1.0f, {}};
        if (const std::optional<size_t> pick = BestSource(sources, *player))
            record.track = StartSource(list, tracks, sources.entries[*pick], animId, *player);
        WriteRecord(*layer, record);
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(player->layers) != kAnimLeap)
        return;
    // Each contact the leap runs through takes its share of the leap's speed, up to its type's limit.
    LeapRecord record = ReadRecord<LeapRecord>(*layer);
    const CldContactRecord& contact = ContactRecordOf(*player);
    const uint8_t type = contact.kinds[0];
    if (contact.touched == 0 || type >= kContactTypes || record.speed <= 0.0f)
        return;
    const float limit = kLeapContactLimits[type];
    if (record.taken[type] >= limit)
        return;
    record.taken[type] = std::min(limit, record.taken[type] + kLeapSlowShare * limit);
    record.speed = std::max(0.0f, record.speed - kLeapSlowShare * limit * 0.01f);
    if (record.track >= 0 && static_cast<size_t>(record.track) < tracks.size())
        anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(record.track)].cursor, record.speed);
    WriteRecord(*layer, record);
}

namespace {

/// The turn of the move measured from the carrier's facing, folded into the range the move's variants cover.
core::Angle MoveTurnAngle(const FieldPlayer& player)
{
    core::Angle a = player.heading & core::kAngleMask;
    if (player.sideMarker == 1)
        a = (-a - core::kHalfTurn) & core::kAngleMask;
    const bool mirrored = player.links[1] == kMoveMirroredType;
    const core::Angle r = (mirrored ? a - Degrees(110) : Degrees(70) - a) & core::kAngleMask;
    if (r >= Degrees(135))
        return r;
    return r < Degrees(90) ? core::kFullTurn : Degrees(135);
}

/// The playback speed of the move: faster for agile carriers, more so at speed.
float MoveSpeedFactor(const FieldPlayer& player)
{
    float factor = 1.09f;
    const int32_t agility = player.RatingOf(Rating::Agility);
    if (agility >= 128) {
        const float c = static_cast<float>(agility - 127) / 128.0f;
        factor = player.speed * kSpeedToFraction > 0.46f ? 0.4f * c + 1.09f : 0.1f * c + 1.09f;
    }
    return factor;
}

}  // namespace

void CarrierMoveAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                            anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    FieldPlayer* player = PlayerOfOwner(owner);
    anim::AnimLayer* layer = player != nullptr ? LayerOf(*player, animId) : nullptr;
    if (layer == nullptr)
        return;
    if (Starts(code)) {
        layer->flags |= anim::kLayerTickHandler;
        MoveRecord record{kNoTrackIndex, 0};
        const bool mirrored = player->links[1] == kMoveMirroredType;
        const bool leftArm = player->sideMarker == 1;
        const core::Angle r = MoveTurnAngle(*player);
        // The variants of the move's type and direction whose window holds the turn; of several, each later one
        // takes over on an even draw.
        std::optional<SourceData> chosen;
        size_t chosenAt = 0;
        const uint16_t count = std::min<uint16_t>(sources.count, anim::BlendSourceList::kCapacity);
        for (uint16_t i = 0; i < count; ++i) {
            std::optional<SourceData> data = DataOf(sources.entries[i]);
            if (!data || data->data.attributes[0] != player->links[0] || data->data.attributes[1] != player->links[1])
                continue;
            if (static_cast<int32_t>(r) < data->data.turnMin || static_cast<int32_t>(r) > data->data.turnMax)
                continue;
            if (chosen && core::RandomInRange(core::RandomStream::Game, 2) == 0)
                continue;
            chosen = std::move(data);
            chosenAt = i;
        }
        // Without a variant whose window fits, the move plays its first one without a turn: a move clip that never
        // starts never ends, and the carrier would wait in the move for ever.
        if (!chosen && count > 0) {
            record.track = StartSource(list, tracks, sources.entries[0], animId, *player);
            player->flags &= ~kPlayerAnimDone;
        }
        if (chosen) {
            const core::Angle own =
                (mirrored ? -chosen->data.ownTurn : chosen->data.ownTurn) & static_cast<int32_t>(core::kAngleMask);
            int32_t turn = static_cast<int32_t>(core::AngleDistance(own, r));
            const bool rBeyond = ((r - own) & core::kAngleMask) < core::kHalfTurn;
            if (rBeyond != mirrored)
                turn = -turn;
            if (leftArm)
                turn = -turn;
            const float factor = MoveSpeedFactor(*player);
            const float time = chosen->length / factor;
            record.track = StartSource(list, tracks, sources.entries[chosenAt], animId, *player);
            if (record.track >= 0 && static_cast<size_t>(record.track) < tracks.size())
                anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(record.track)].cursor, 1.0f / factor);
            const int32_t signedTurn = mirrored || leftArm ? turn : -turn;
            record.turnPerStep = time > 0.0f ? static_cast<int32_t>(static_cast<float>(signedTurn) / time) : 0;
            player->flags &= ~kPlayerAnimDone;
        }
        WriteRecord(*layer, record);
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(player->layers) != kAnimCarrierMove)
        return;
    MoveRecord record = ReadRecord<MoveRecord>(*layer);
    if ((player->flags & kPlayerAnimDone) != 0) {
        record.turnPerStep = 0;
        WriteRecord(*layer, record);
        return;
    }
    player->heading = (player->heading + record.turnPerStep) & core::kAngleMask;
    if (record.track >= 0 && static_cast<size_t>(record.track) < tracks.size())
        tracks[static_cast<size_t>(record.track)].heading = static_cast<int32_t>(player->heading);
}

void Anim39Handler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list, anim::AnimTracks tracks,
                   void* owner, anim::HandlerCode code)
{
    FieldPlayer* player = PlayerOfOwner(owner);
    if (player == nullptr || !Starts(code))
        return;
    const std::optional<size_t> pick = BestSource(sources, *player);
    if (!pick)
        return;
    const anim::BlendSourceList::Entry& source = sources.entries[*pick];
    const bool mirrored = SideSpotRemapActive(player->team);
    // The variant's record sets the run-up: its length is the run-up time, its first point (across to the left,
    // ahead) where the run-up starts from the kicker; the kick step aims the run-up from there.
    KickState& kick = player->work.kick;
    kick.runUpStart = {player->position.x, player->position.y, player->position.z};
    if (const std::optional<SourceData> data = DataOf(source)) {
        kick.runUpTime = data->length * kFramesToTicks;
        if (!data->data.points.empty()) {
            const anim::ClipPoint point = data->data.points.front();
            // Ahead is along the facing, left a quarter turn from it.
            const core::Vec2T offset =
                core::Vec2Rotate({point.y, mirrored ? -point.x : point.x}, player->heading & core::kAngleMask);
            kick.runUpStart[0] += offset.x;
            kick.runUpStart[1] += offset.y;
        }
    }
    const int32_t track = StartSource(list, tracks, source, animId, *player);
    if (track < 0 || static_cast<size_t>(track) >= tracks.size())
        return;
    anim::AnimTrack& started = tracks[static_cast<size_t>(track)];
    anim::AnimCursorSetSpeed(started.cursor, kKickCursorSpeed);
    if (mirrored)
        started.flags ^= anim::kTrackMirrored;
}

namespace {

/// Where the jammed defender turns to: the line (270 degrees), or straight up the field when the jam went to the
/// side of straight up that he faces, so that he opens and runs with the receiver.
core::Angle PressTurnTarget(const FieldPlayer& player)
{
    const core::Angle facing = player.heading & core::kAngleMask;
    const bool counterClockwiseOfUp = ((facing - Degrees(90)) & core::kAngleMask) < core::kHalfTurn;
    const uint8_t side = player.links[1];
    const bool towardUp = (side == kPressSideCounterClockwise && counterClockwiseOfUp) ||
                          (side == kPressSideClockwise && !counterClockwiseOfUp);
    return towardUp ? Degrees(90) : Degrees(270);
}

/// The jam's set-up marks the turn once its command has started, which is after the command queued this
/// animation; so the turn is decided on the animation's first step and spread over what is left of it.
void PressTurnSetUp(FieldPlayer& player, PressTurnRecord& record)
{
    record.decided = 1;
    const AssignmentCommand& head = player.script[0];
    if (head.Opcode() != kOpPressTurn || player.work.manTurn.placed == 0 || player.links[0] != kFirmPressTurn)
        return;
    const core::Angle facing = player.heading & core::kAngleMask;
    const core::Angle toTarget = (PressTurnTarget(player) - facing) & core::kAngleMask;
    const int32_t turn = toTarget < core::kHalfTurn
                             ? static_cast<int32_t>(toTarget)
                             : static_cast<int32_t>(toTarget) - static_cast<int32_t>(core::kFullTurn);
    const float step = MatchTimeStep();
    const float steps = step > 0.0f ? std::max(1.0f, record.length / step) : 1.0f;
    // Rounded away from zero, so that the turn is whole by the animation's last step.
    const float perStep = static_cast<float>(turn) / steps;
    record.turnLeft = turn;
    record.turnPerStep = static_cast<int32_t>(perStep < 0.0f ? std::floor(perStep) : std::ceil(perStep));
    player.flags &= ~kPlayerAnimDone;
}

}  // namespace

void PressTurnAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    FieldPlayer* player = PlayerOfOwner(owner);
    anim::AnimLayer* layer = player != nullptr ? LayerOf(*player, animId) : nullptr;
    if (layer == nullptr)
        return;
    if (Starts(code)) {
        PressTurnRecord record{kNoTrackIndex, 0.0f, 0, 0, 0};
        if (const std::optional<size_t> pick = BestSource(sources, *player)) {
            const anim::BlendSourceList::Entry& source = sources.entries[*pick];
            if (const std::optional<SourceData> data = DataOf(source))
                record.length = data->length;
            record.track = StartSource(list, tracks, source, animId, *player);
        }
        layer->flags |= anim::kLayerTickHandler;
        WriteRecord(*layer, record);
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(player->layers) != kAnimPressTurn)
        return;
    PressTurnRecord record = ReadRecord<PressTurnRecord>(*layer);
    if (record.decided == 0)
        PressTurnSetUp(*player, record);
    if ((player->flags & kPlayerAnimDone) != 0 || record.turnLeft == 0) {
        record.turnPerStep = 0;
        record.turnLeft = 0;
        WriteRecord(*layer, record);
        return;
    }
    // The last step takes only what is left, so that he ends facing the target exactly.
    const int32_t step =
        std::abs(record.turnPerStep) < std::abs(record.turnLeft) ? record.turnPerStep : record.turnLeft;
    record.turnLeft -= step;
    player->heading = (player->heading + step) & core::kAngleMask;
    if (record.track >= 0 && static_cast<size_t>(record.track) < tracks.size())
        tracks[static_cast<size_t>(record.track)].heading = static_cast<int32_t>(player->heading);
    WriteRecord(*layer, record);
}

}  // namespace match
