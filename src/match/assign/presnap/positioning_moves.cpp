#include "match/assign/presnap/positioning_moves.h"

#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/script.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/players/player_flags.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace match {
namespace {

constexpr uint16_t kStepInClip = 277;
constexpr uint16_t kTurnAndSetClip = 278;
constexpr uint16_t kShuffleToSpotClip = 279;
constexpr std::array<uint16_t, 3> kClips = {kStepInClip, kTurnAndSetClip, kShuffleToSpotClip};

/// Link byte 0 of the clips with a side: the turn or the shuffle goes to the player's left (1) or right (2).
constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kAny = 0xFF;

constexpr uint8_t Bit(PositioningSearch search)
{
    return static_cast<uint8_t>(1u << static_cast<uint8_t>(search));
}
constexpr uint8_t kMoving = Bit(PositioningSearch::ShortFirst);
constexpr uint8_t kMovingDeep = Bit(PositioningSearch::ShortDeep);
constexpr uint8_t kStanding = Bit(PositioningSearch::Long);

// A step in takes a man who has nearly reached his spot the last stride onto it; a turn and set turns a man who is
// on his spot round to its heading, the sharp turns only off the line, where he may show the line his back; a
// shuffle carries a set man across to a spot beside him without turning his shoulders.
constexpr std::array<PositioningMove, 5> kMoves = {{
    {kStepInClip, {kAny, kAny, kAny, kAny}, kMoving | kStanding, false, false, 0.25f, 1.5f, 0.0f, 40.0f, -30.0f, 30.0f},
    {kTurnAndSetClip,
     {kLeft, kAny, kAny, kAny},
     kMovingDeep | kStanding,
     true,
     false,
     0.0f,
     0.75f,
     0.0f,
     180.0f,
     30.0f,
     180.0f},
    {kTurnAndSetClip,
     {kRight, kAny, kAny, kAny},
     kMovingDeep | kStanding,
     true,
     false,
     0.0f,
     0.75f,
     0.0f,
     180.0f,
     -180.0f,
     -30.0f},
    {kShuffleToSpotClip, {kLeft, kAny, kAny, kAny}, kStanding, false, true, 0.3f, 2.0f, 90.0f, 30.0f, -20.0f, 20.0f},
    {kShuffleToSpotClip, {kRight, kAny, kAny, kAny}, kStanding, false, true, 0.3f, 2.0f, -90.0f, 30.0f, -20.0f, 20.0f},
}};

/// The clip holds its last pose this long: the carry is complete by then, so the player stands on the spot with
/// its heading when the end event comes, however the frame's step falls.
constexpr float kSettleTicks = 4.0f;

float SignedDegrees(core::Angle a)
{
    const int32_t folded = ((a + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
    return static_cast<float>(folded) * 360.0f / static_cast<float>(core::kFullTurn);
}

bool Fits(const PositioningMove& row, float reach, float bearing, float turn)
{
    const float off = std::fabs(std::remainder(bearing - row.bearing, 360.0f));
    // Right on the spot the bearing means nothing: only a row that takes a spot underfoot fits there.
    const bool bearingFits = row.bearingWindow >= 180.0f || off <= row.bearingWindow;
    return reach >= row.reachMin && reach <= row.reachMax && bearingFits && turn >= row.turnMin && turn <= row.turnMax;
}

/// Which rows a search takes: the deep short search only rows for a spot off the line when it is deep, the long
/// search with the set-pose flag only rows that start from the set.
bool Serves(const PositioningMove& row, PositioningSearch search, bool flag)
{
    if ((row.searches & Bit(search)) == 0)
        return false;
    if (search == PositioningSearch::ShortDeep && row.needsDeep && !flag)
        return false;
    return !(search == PositioningSearch::Long && flag && !row.fromSetPose);
}

/// The carry of one move, kept in the clip's layer: from where the player stood to the target.
struct CarryRecord {
    float fromX;
    float fromY;
    float toX;
    float toY;
    core::Angle fromHeading;
    int32_t turn;
    uint8_t aimed;  ///< the start has written the target
    uint8_t flag;   ///< the search's flag, kept with the target
};
static_assert(sizeof(CarryRecord) <= anim::kLayerPayloadBytes);

anim::AnimLayer* NewestLayer(anim::AnimLayers& layers, uint16_t animId)
{
    anim::AnimLayer* playing = nullptr;
    for (anim::AnimLayer& layer : layers.layers) {
        if (layer.animId != animId)
            continue;
        if (layer.state == anim::LayerState::Pending)
            return &layer;
        if (layer.state == anim::LayerState::Playing)
            playing = &layer;
    }
    return playing;
}

bool IsPositioningClip(uint16_t clip)
{
    return std::find(kClips.begin(), kClips.end(), clip) != kClips.end();
}

/// How far the clip on its track has come, 0 to 1, reaching 1 as it settles; none without a track of the clip.
std::optional<float> CarryShare(std::span<anim::AnimTrack> tracks, uint16_t animId)
{
    for (const anim::AnimTrack& track : tracks) {
        if (track.animId != animId || track.state != anim::TrackState::Active || track.cursor.script == nullptr)
            continue;
        const float length = anim::AnimScriptDuration(track.cursor.script) - kSettleTicks;
        if (length <= 0.0f)
            return 1.0f;
        return std::clamp(anim::AnimCursorElapsed(track.cursor) / length, 0.0f, 1.0f);
    }
    return std::nullopt;
}

}  // namespace

std::span<const PositioningMove> PositioningMoves()
{
    return kMoves;
}

std::span<const uint16_t> PositioningMoveClips()
{
    return kClips;
}

bool PositioningMoveFind(const FieldPlayer& player, PositioningSearch search, core::Vec2T spot, int32_t heading,
                         bool flag, int32_t& move)
{
    move = -1;
    const float dx = spot.x - player.position.x;
    const float dy = spot.y - player.position.y;
    const float reach = std::hypot(dx, dy);
    const float bearing = SignedDegrees(core::AngleAtan2(dy, dx) - player.heading);
    const float turn = SignedDegrees(heading - player.heading);
    for (size_t i = 0; i < kMoves.size(); ++i) {
        if (Serves(kMoves[i], search, flag) && Fits(kMoves[i], reach, bearing, turn)) {
            move = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

bool PositioningMoveStart(FieldPlayer& player, int32_t move, core::Vec2T spot, int32_t heading, bool flag)
{
    if (move < 0 || static_cast<size_t>(move) >= kMoves.size())
        return false;
    const PositioningMove& row = kMoves[static_cast<size_t>(move)];
    std::array<anim::AnimSourcePair, 1> found{};
    if (anim::AnimCollectSources(found, row.clip, kPlayerAnimSet) == 0)
        return false;
    RequestSteerMode(player, 0);
    player.links = row.links;
    player.flags &= ~kPlayerAnimDone;
    // A clip start always answers 0; whether the move took is read from its layer below.
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), row.clip, 1.0f, &player);
    anim::AnimLayer* layer = NewestLayer(player.layers, row.clip);
    if (layer == nullptr)
        return false;
    CarryRecord record{};
    std::memcpy(&record, layer->payload.data(), sizeof record);
    record.fromX = player.position.x;
    record.fromY = player.position.y;
    record.fromHeading = player.heading;
    record.toX = spot.x;
    record.toY = spot.y;
    record.turn = ((heading - player.heading + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
    record.aimed = 1;
    record.flag = flag ? 1 : 0;
    std::memcpy(layer->payload.data(), &record, sizeof record);
    layer->flags |= anim::kLayerTickHandler;
    return true;
}

void PositioningMoveAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                                std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldPlayer* player = owner != nullptr ? AsPlayer(static_cast<FieldEntity*>(owner)) : nullptr;
    if (player == nullptr || !IsPositioningClip(animId))
        return;
    anim::AnimLayer* layer = NewestLayer(player->layers, animId);
    if (layer == nullptr)
        return;
    if (code == anim::HandlerCode::Queued) {
        // Started by anything but the move's start (no target written), the clip plays where he stands.
        CarryRecord record{};
        std::memcpy(layer->payload.data(), &record, sizeof record);
        StartBestVariant(sources, animId, list, tracks, *player);
        return;
    }
    if (code == anim::HandlerCode::Due) {
        StartBestVariant(sources, animId, list, tracks, *player);
        return;
    }
    // Only the move he plays now carries him: one that another clip has taken over fades out where it left him.
    if (code != anim::HandlerCode::Tick || layer->state != anim::LayerState::Pending)
        return;
    CarryRecord record{};
    std::memcpy(&record, layer->payload.data(), sizeof record);
    const std::optional<float> share = CarryShare(tracks, animId);
    if (record.aimed == 0 || !share)
        return;
    player->position.x = record.fromX + (record.toX - record.fromX) * *share;
    player->position.y = record.fromY + (record.toY - record.fromY) * *share;
    player->heading =
        (record.fromHeading + static_cast<core::Angle>(static_cast<float>(record.turn) * *share)) & core::kAngleMask;
    player->speed = 0.0f;
}

}  // namespace match
