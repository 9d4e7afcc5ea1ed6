// The choice callbacks that pick one variant by the person's situation and keep little or nothing going: getting up,
// staggering, the shuffle, the idle reaction, the spot-facing and playbook-side variants, the ball side, and the
// official who places the ball.
#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/ramp.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/player_commands.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/variant_pickers.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/match_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace match {
namespace {

constexpr uint8_t kAny = 255;
constexpr uint16_t kAnimGetUpSlow = 42;

FieldEntity* PersonOf(void* owner)
{
    return static_cast<FieldEntity*>(owner);
}

const anim::ClipData& DataAt(const anim::BlendSourceList& sources, uint16_t i)
{
    return VariantData(sources.entries[i].slot, sources.entries[i].entry);
}

/// Starts the chosen variant and gives its track, -1 when none. A player's clip that finds no free track or no bank
/// entry counts as played out: these handlers are asked only once, so without the end signal a command that waits on
/// the clip would wait for ever.
int32_t Start(const anim::BlendSourceList& sources, uint16_t variant, uint16_t animId, anim::AnimTrackList& list,
              anim::AnimTracks tracks, void* owner)
{
    if (variant >= sources.count)
        variant = 0;
    const auto& e = sources.entries[variant];
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(e.slot),
                                               static_cast<int16_t>(e.entry), 1.0f, animId, owner);
    FieldEntity* person = PersonOf(owner);
    if (track < 0 && person != nullptr && person->kind == EntityKind::Player)
        person->flags |= kPlayerAnimDone;
    return track;
}

/// Starts the chosen variant where nothing more is done with its track.
void StartVariant(const anim::BlendSourceList& sources, uint16_t variant, uint16_t animId, anim::AnimTrackList& list,
                  anim::AnimTracks tracks, void* owner)
{
    if (Start(sources, variant, animId, list, tracks, owner) < 0)
        return;  // Start has marked the clip as played out
}

uint16_t BestOf(const anim::BlendSourceList& sources, const std::array<uint8_t, 4>& key)
{
    std::vector<AnimVariant> v(sources.count);
    std::vector<VariantEntry> e(sources.count);
    for (uint16_t i = 0; i < sources.count; ++i) {
        v[i].attributes = DataAt(sources, i).attributes;
        e[i] = {&v[i], sources.entries[i].value};
    }
    const uint8_t pick = PickBestVariant(e, key);
    return pick == kNoVariant ? 0 : pick;
}

int32_t Draw(int32_t high)
{
    return core::RandomBetween(core::RandomStream::Game, 0, high);
}

/// The rule for animation 42: variants of the person's side, first-rank by pose, second-rank otherwise.
uint16_t GetUpVariantMatch(const anim::BlendSourceList& sources, const std::array<uint8_t, 4>& links)
{
    int32_t firstBest = -1;
    int32_t secondBest = -1;
    int32_t firstScore = -1;
    int32_t secondScore = -1;
    for (uint16_t i = 0; i < sources.count; ++i) {
        const std::array<uint8_t, 4>& a = DataAt(sources, i).attributes;
        if (a[1] != links[1])
            continue;
        bool first = false;
        if (links[0] == 1) {
            first = a[0] == 1;
            if (first && links[3] == 1 && a[3] != 1)
                continue;
        } else {
            first = a[0] == 2;
            if (!first && a[3] != 1)
                continue;
        }
        if (!GetUpDirectionFits(links[2], a[2]))
            continue;
        const int32_t score = Draw(9) + (a[2] == links[2] ? 10 : 0);
        int32_t& best = first ? firstBest : secondBest;
        int32_t& bestScore = first ? firstScore : secondScore;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (firstBest >= 0)
        return static_cast<uint16_t>(firstBest);
    return secondBest >= 0 ? static_cast<uint16_t>(secondBest) : 0;
}

/// The rule for animation 99: the variant of the person's pose and side with the best score; -1 when none has both.
int32_t GetUpVariantExact(const anim::BlendSourceList& sources, const std::array<uint8_t, 4>& links)
{
    int32_t best = -1;
    int32_t bestScore = -1;
    for (uint16_t i = 0; i < sources.count; ++i) {
        const std::array<uint8_t, 4>& a = DataAt(sources, i).attributes;
        if (a[0] != links[0] || a[1] != links[1])
            continue;
        const int32_t score = Draw(9) + (a[2] == links[2] ? 10 : 0);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace

void GetUpVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                  std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || code != anim::HandlerCode::Queued || sources.count == 0)
        return;
    if (animId == kAnimGetUpSlow) {
        StartVariant(sources, GetUpVariantMatch(sources, person->links), animId, list, tracks, owner);
        return;
    }
    if (const int32_t best = GetUpVariantExact(sources, person->links); best >= 0) {
        StartVariant(sources, static_cast<uint16_t>(best), animId, list, tracks, owner);
        return;
    }
    // No exact variant: the slow get-up's variants and rule, with no direction or ball byte.
    anim::BlendSourceList slow;
    anim::AnimResolveEntry(list.set, kAnimGetUpSlow, slow);
    person->links[2] = 0;
    person->links[3] = 0;
    if (slow.count == 0) {
        StartVariant(sources, 0, animId, list, tracks, owner);
        return;
    }
    StartVariant(slow, GetUpVariantMatch(slow, person->links), animId, list, tracks, owner);
}

void StaggerVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                    std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr float kFastStagger = 0.08152846f;
    constexpr core::Angle kBallCone = 3075822;
    constexpr float kBallNear = 3.5f;
    constexpr std::array<uint8_t, 8> kDirections = {1, 2, 3, 3, 9, 6, 6, 7};
    FieldEntity* person = PersonOf(owner);
    FieldPlayer* player = AsPlayer(person);
    if (player == nullptr || code != anim::HandlerCode::Queued || sources.count == 0)
        return;
    const uint8_t speedClass = player->speed > kFastStagger ? 2 : 1;
    uint8_t ballSide = 1;
    if (const FieldEntity* holder = CurrentBallHolder()) {
        const float dx = holder->position.x - player->position.x;
        const float dy = holder->position.y - player->position.y;
        const core::Angle toHolder = core::AngleAtan2(dy, dx) & core::kAngleMask;
        const bool near = dx * dx + dy * dy < kBallNear * kBallNear;
        if (core::AngleDistance(toHolder, player->heading) < kBallCone && near &&
            CurrentPlayKind() != PlayKind::Scrimmage && !ScrimFlag(0) && !ScrimFlag(21) && !ScrimFlag(17))
            ballSide = 2;
    }
    // The direction code reads the ball itself, held or not.
    int32_t bearing = player->heading;
    if (const BallRecord* ball = CurrentBall())
        bearing = core::AngleAtan2(ball->position.y - player->position.y, ball->position.x - player->position.x) &
                  core::kAngleMask;
    const uint8_t direction = kDirections[static_cast<size_t>(((bearing - player->heading) & core::kAngleMask) >> 21)];
    AssignmentCommand& head = player->script[0];
    int32_t best = -1;
    int32_t bestScore = 0;
    bool handTwo = false;
    for (uint16_t i = 0; i < sources.count; ++i) {
        const std::array<uint8_t, 4>& a = DataAt(sources, i).attributes;
        if (a[0] != speedClass)
            continue;
        int32_t score = a[2] == direction ? 3 : a[2] == 1 ? 2 : 1;
        const bool handFits = head.bytes[1] != 0 ? a[3] != 1 : a[3] != 2;
        if (a[1] != ballSide || !handFits)
            score = 0;
        if (score > bestScore) {
            bestScore = score;
            best = i;
            handTwo = a[3] == 2;
        } else if (score == bestScore && Draw(99) < 50) {
            best = i;
        }
    }
    head.bytes[2] = handTwo ? 1 : 0;
    StartVariant(sources, static_cast<uint16_t>(bestScore > 0 ? best : 0), animId, list, tracks, owner);
}

namespace {

/// The shuffle's work: the track that plays, the one fading out, and the side and speed class it was chosen for.
struct ShuffleWork {
    int32_t track = -1;
    int32_t oldTrack = -1;
    uint8_t side = 0;
    uint8_t speedClass = 0;
};

constexpr float kShuffleWeight = 1.5f;
constexpr float kFastShuffle = 0.65f;
constexpr float kLeastShuffleSpeed = 0.01f;
constexpr float kTicksPerFrame = 2.0f;

/// The shuffle's key: the side it steps to, the speed class and the situation.
std::array<uint8_t, 4> ShuffleKey(const FieldEntity& person)
{
    std::array<uint8_t, 4> key{kAny, kAny, kAny, kAny};
    key[0] = ((person.request.facing - person.request.direction) & core::kAngleMask) > core::kHalfTurn ? 1 : 2;
    const FieldPlayer* player = AsPlayer(&person);
    if (player == nullptr)
        key[2] = 2;
    else if (player->engagement.opponent != kNoEntity)
        key[2] = 3;
    else if (CurrentPlayPhase() == PlayPhase::DuringPlay)
        key[2] = 4;
    else
        key[2] = 2;
    key[1] = key[2] != 2 ? 2 : (person.speed > kFastShuffle ? 2 : 1);
    return key;
}

/// Starts the key's variant facing the move direction (ShuffleSide), fading in over the frames or at once.
int32_t ShuffleStart(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     std::span<anim::AnimTrack> tracks, FieldEntity& person, const std::array<uint8_t, 4>& key,
                     uint32_t fadeFrames)
{
    const int32_t track = Start(sources, BestOf(sources, key), animId, list, tracks, &person);
    if (track < 0)
        return track;
    anim::AnimTrack& started = tracks[static_cast<size_t>(track)];
    started.heading = person.request.direction & core::kAngleMask;
    if (fadeFrames == 0)
        anim::AnimTrackSetRamp(started, kShuffleWeight, kShuffleWeight, static_cast<int32_t>(anim::RampKind::Constant),
                               nullptr);
    else
        anim::RampLinear(started.ramp, 0.0f, kShuffleWeight, static_cast<uint32_t>(fadeFrames * kTicksPerFrame));
    return track;
}

/// The playback factor of the shuffle: slow steps play slower, the quick shuffle at least at its own pace.
float ShuffleFactor(const FieldEntity& person, uint8_t speedClass)
{
    constexpr float kSlowClassScale = 1.5384616f;
    const float f = speedClass == 1 ? std::max(person.speed, kLeastShuffleSpeed) * kSlowClassScale
                                    : std::max(person.speed, kFastShuffle);
    return 1.0f / f;
}

}  // namespace

void ShuffleCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr uint32_t kSideFadeFrames = 12;
    constexpr uint32_t kClassFadeFrames = 16;
    constexpr float kSideSpeedShare = 0.8f;
    FieldEntity* person = PersonOf(owner);
    anim::AnimLayers* layers = person != nullptr ? person->Layers() : nullptr;
    if (person == nullptr || layers == nullptr || sources.count == 0)
        return;
    auto* work = reinterpret_cast<ShuffleWork*>(anim::AnimLayersFindAnim(*layers, animId));
    if (work == nullptr)
        return;
    // A track index is worth following only while that track still plays this clip: a track freed or taken by
    // another clip in between has no script of the shuffle's, and its cursor would be read through nothing.
    const auto valid = [&](int32_t track) {
        if (track < 0 || static_cast<size_t>(track) >= tracks.size())
            return false;
        const anim::AnimTrack& t = tracks[static_cast<size_t>(track)];
        return t.state != anim::TrackState::Free && t.animId == animId && t.cursor.script != nullptr;
    };
    if (code == anim::HandlerCode::Queued) {
        anim::AnimLayersSetFlags(*layers, animId, anim::kLayerTickHandler);
        const std::array<uint8_t, 4> key = ShuffleKey(*person);
        *work = {};
        work->side = key[0];
        work->speedClass = key[1];
        work->track = ShuffleStart(sources, animId, list, tracks, *person, key, 0);
        if (valid(work->track))
            anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(work->track)].cursor,
                                     1.0f / (std::max(person->speed, kLeastShuffleSpeed) + 0.2f));
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(*layers) != animId)
        return;
    const std::array<uint8_t, 4> key = ShuffleKey(*person);
    const FieldPlayer* player = AsPlayer(person);
    const bool engaged = player != nullptr && player->engagement.opponent != kNoEntity;
    uint32_t fade = 0;
    if (key[0] != work->side) {
        fade = kSideFadeFrames;
        // A change of side costs the step its pace.
        person->speed = std::max(person->speed * kSideSpeedShare, kLeastShuffleSpeed);
    } else if (key[1] != work->speedClass && !engaged) {
        fade = kClassFadeFrames;
    }
    if (fade != 0 && work->oldTrack < 0) {
        const int32_t next = ShuffleStart(sources, animId, list, tracks, *person, key, fade);
        if (next >= 0) {
            if (valid(work->track))
                anim::RampLinear(tracks[static_cast<size_t>(work->track)].ramp, anim::kRampKeep, 0.0f,
                                 static_cast<uint32_t>(fade * kTicksPerFrame));
            work->oldTrack = work->track;
            work->track = next;
            work->side = key[0];
            work->speedClass = key[1];
        }
    }
    if (valid(work->oldTrack) && tracks[static_cast<size_t>(work->oldTrack)].ramp.value <= anim::kWeightEpsilon) {
        anim::AnimTrackFree(list, tracks, static_cast<uint32_t>(work->oldTrack));
        work->oldTrack = -1;
    } else if (!valid(work->oldTrack)) {
        work->oldTrack = -1;
    }
    if (valid(work->track))
        anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(work->track)].cursor,
                                 ShuffleFactor(*person, work->speedClass));
}

namespace {

/// The idle reaction's work: whether the end of an animation was already answered with a new reaction, and the
/// reaction that plays, whose code lies at kReactionCodeByte.
struct IdleReactionWork {
    uint8_t doneSeen = 0;
    std::array<uint8_t, 7> unused{};
    ReactionState reaction;
};
static_assert(offsetof(IdleReactionWork, reaction) + offsetof(ReactionState, code) == kReactionCodeByte);
static_assert(sizeof(IdleReactionWork) <= anim::kLayerPayloadBytes);

/// Every condition of a reaction entry may be drawn while a person idles; the tired one still asks for a tired player.
constexpr uint32_t kIdleReactionMask = 0xFFFFFFFF;
constexpr uint8_t kIdleClass = 1;
constexpr uint8_t kTauntClass = 4;

/// A player who idles with a ball has it placed at his hands as his reaction poses them.
void HeldBallPoseRefresh(FieldEntity& person)
{
    if (person.kind != EntityKind::Player)
        return;
    if (BallRecord* ball = BallHeldBy(&person))
        BallCarryPose(*ball);
}

/// The idle set and the reaction class (a taunt when he has a partner to taunt), then a reaction drawn for them;
/// with no reaction to draw the variant that fits his link bytes best plays.
void IdleReactionChoose(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, FieldEntity& person, IdleReactionWork& work,
                        anim::HandlerCode code)
{
    person.links[1] = IdleSetOf(person);
    person.links[0] = TauntPairFind(person) ? kTauntClass : kIdleClass;
    if (ReactionPick(sources, person, static_cast<int32_t>(code), list, tracks, animId, work.reaction,
                     kIdleReactionMask) >= 0)
        return;
    if (anim::AnimTrackCount(list, tracks, animId) != 0)
        return;  // the reaction that plays goes on
    work.reaction.track =
        static_cast<int16_t>(Start(sources, BestOf(sources, person.links), animId, list, tracks, &person));
}

}  // namespace

void IdleReactionCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    anim::AnimLayers* layers = person != nullptr ? person->Layers() : nullptr;
    if (person == nullptr || layers == nullptr || sources.count == 0)
        return;
    auto* work = reinterpret_cast<IdleReactionWork*>(anim::AnimLayersFindAnim(*layers, animId));
    if (work == nullptr)
        return;
    if (code == anim::HandlerCode::Queued) {
        anim::AnimLayersSetFlags(*layers, animId, anim::kLayerTickHandler);
        *work = {};
        work->doneSeen = (person->flags & kPlayerAnimDone) != 0 ? 1 : 0;
        IdleReactionChoose(sources, animId, list, tracks, *person, *work, code);
        return;
    }
    const bool restart = code == anim::HandlerCode::Due && anim::AnimTrackCount(list, tracks, animId) == 0;
    if (restart) {
        IdleReactionChoose(sources, animId, list, tracks, *person, *work, code);
        return;
    }
    if (code == anim::HandlerCode::Released) {
        HeldBallPoseRefresh(*person);
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(*layers) != animId)
        return;
    HeldBallPoseRefresh(*person);
    // An animation that reached its end is answered once with a new reaction; the flag belongs to the commands that
    // wait on it and is left for them.
    const bool done = (person->flags & kPlayerAnimDone) != 0;
    if (done && work->doneSeen == 0)
        IdleReactionChoose(sources, animId, list, tracks, *person, *work, code);
    work->doneSeen = done ? 1 : 0;
}

void PlaybookSideCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    if (code != anim::HandlerCode::Queued &&
        !(code == anim::HandlerCode::Due && anim::AnimTrackCount(list, tracks, animId) == 0))
        return;
    person->links[0] = SidePlayFlipped(person->team) ? 2 : 1;
    StartVariant(sources, BestOf(sources, person->links), animId, list, tracks, owner);
}

void BallSideCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    anim::AnimLayers* layers = person != nullptr ? person->Layers() : nullptr;
    if (person == nullptr || layers == nullptr || sources.count == 0)
        return;
    static_assert(sizeof(SlideWork) <= anim::kLayerPayloadBytes && std::is_trivially_copyable_v<SlideWork>);
    auto* slide = reinterpret_cast<SlideWork*>(anim::AnimLayersFindAnim(*layers, animId));
    if (code == anim::HandlerCode::Tick) {
        if (slide != nullptr && anim::AnimLayersPendingAnim(*layers) == animId)
            SlideStep(*person, *slide);
        return;
    }
    if (code != anim::HandlerCode::Queued)
        return;
    anim::AnimLayersSetFlags(*layers, animId, anim::kLayerTickHandler);
    if (slide != nullptr)
        SlideStart(*slide);
    const bool holder = CurrentBallHolder() == person;
    const std::array<uint8_t, 4> setKey{static_cast<uint8_t>(holder ? 1 : 2), kAny, kAny, kAny};
    const uint16_t set = BestOf(sources, setKey);
    const uint16_t linked = DataAt(sources, set).linked;
    anim::BlendSourceList inner;
    if (linked != 0)
        anim::AnimResolveEntry(list.set, linked, inner);
    const anim::BlendSourceList& from = inner.count != 0 ? inner : sources;
    const uint16_t chosen = inner.count != 0 ? BestOf(inner, person->links) : set;
    const auto& e = from.entries[chosen];
    const int32_t track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(e.slot),
                                               static_cast<int16_t>(e.entry), 1.0f, animId, owner);
    if (track >= 0 && holder && person->sideMarker == 1) {
        anim::AnimTrack& t = tracks[static_cast<size_t>(track)];
        anim::AnimTrackSetEnabled(t, !anim::AnimTrackIsEnabled(t));
    }
}

namespace {

struct OffsetWork {
    float dx = 0;
    float dy = 0;
    float turnStep = 0;
    float count = 0;
};

}  // namespace

void OffsetMoveCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr uint32_t kPlacing = 0x200;
    FieldEntity* person = PersonOf(owner);
    anim::AnimLayers* layers = person != nullptr ? person->Layers() : nullptr;
    if (person == nullptr || layers == nullptr || sources.count == 0)
        return;
    auto* work = reinterpret_cast<OffsetWork*>(anim::AnimLayersFindAnim(*layers, animId));
    if (work == nullptr)
        return;
    if (code == anim::HandlerCode::Queued) {
        anim::AnimLayersSetFlags(*layers, animId, anim::kLayerTickHandler);
        const uint16_t chosen = BestOf(sources, person->links);
        StartVariant(sources, chosen, animId, list, tracks, owner);
        person->flags |= kPlacing;
        const anim::ClipData& data = DataAt(sources, chosen);
        const auto& e = sources.entries[chosen];
        const anim::AnimBank* bank = anim::AnimBankAt(e.slot);
        const anim::AnimScript* script = bank != nullptr ? anim::AnimBankScript(*bank, e.entry) : nullptr;
        const float n = script != nullptr ? anim::AnimScriptDuration(script) : 0.0f;
        *work = {};
        // A clip of no length or without its two points places nothing, rather than dividing by its length.
        if (data.points.size() < 2 || n <= 0)
            return;
        const FieldPoint spot = ScrimBallSpot();
        const float c = core::AngleCos(person->heading);
        const float s = core::AngleSin(person->heading);
        const anim::ClipPoint ball = data.points[0];
        const anim::ClipPoint end = data.points[1];
        const float ex = person->position.x + end.x * c - end.y * s;
        const float ey = person->position.y + end.x * s + end.y * c;
        const int32_t toSpot = core::AngleAtan2(spot.y - ey, spot.x - ex) - (data.endAngle + person->heading);
        const int32_t toBall = core::AngleAtan2(ball.y - end.y, ball.x - end.x) - data.endAngle;
        int32_t t = (toSpot - toBall) & core::kAngleMask;
        if (t >= core::kHalfTurn)
            t -= core::kFullTurn;
        work->turnStep = static_cast<float>(t) / (n / 2);
        const int32_t turned = person->heading + t;
        const float tc = core::AngleCos(turned);
        const float ts = core::AngleSin(turned);
        work->dx = (spot.x - (person->position.x + ball.x * tc - ball.y * ts)) / n;
        work->dy = (spot.y - (person->position.y + ball.x * ts + ball.y * tc)) / n;
        work->count = n;
        return;
    }
    if (code == anim::HandlerCode::Released) {
        person->flags &= ~kPlacing;
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(*layers) != animId)
        return;
    const float before = work->count;
    work->count -= 2;
    if (before > 2) {
        person->position.x += work->dx;
        person->position.y += work->dy;
        person->heading = (person->heading + static_cast<int32_t>(std::lround(work->turnStep))) & core::kAngleMask;
    }
}

}  // namespace match
