// Turn animations and alignment: the turn entry that covers a wanted turn and the rest of the turn that the person
// makes while it plays, and the alignment of a person to his partner's spot and facing during a paired animation.
#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/players/player_flags.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint8_t kAny = 255;
constexpr uint16_t kAnimTurn = 100;
constexpr uint16_t kAnimPivot = 189;
constexpr float kLeastRate = 1.09f;
constexpr float kAlignStep = 0.0545f;

struct TurnCallbackWork {
    float perTick = 0;
    int32_t track = -1;
    int32_t left = 0;  ///< the turn still to make
};

int32_t Signed(int32_t angle)
{
    angle &= core::kAngleMask;
    return angle >= core::kHalfTurn ? angle - core::kFullTurn : angle;
}

bool LinksMatch(const std::array<uint8_t, 4>& attributes, const std::array<uint8_t, 4>& links)
{
    for (size_t i = 0; i < links.size(); ++i)
        if (attributes[i] != kAny && links[i] != kAny && attributes[i] != links[i])
            return false;
    return true;
}

anim::AnimLayers* LayersFor(FieldEntity& person, const anim::AnimTrackList& list)
{
    return &list == person.SecondTrackList() ? person.SecondLayers() : person.Layers();
}

}  // namespace

uint16_t TurnAnimPick(FieldEntity& person, const anim::BlendSourceList& turns, uint16_t animation, int32_t& angle,
                      float& factor, float& rate)
{
    // The turn wanted: the heading asked for less the way he faces now, counter-clockwise positive, as the entries'
    // own turns and windows are (the left turns positive).
    int32_t e = Signed(person.request.facing - person.heading);
    // The pivot's variant 6 turns clockwise: a turn the other way round is made the opposite way, so that he still
    // ends on the pivot's heading. Taken as the heading opposite the wanted one, it left the quarterback facing
    // downfield, away from the back he was to hand the ball to.
    if (animation == kAnimPivot)
        e = person.links[0] == 6 ? (e > 0 ? e - core::kFullTurn : e) : person.links[0] == 3 ? e : 0;
    const bool left = (e & core::kAngleMask) < core::kHalfTurn;
    int32_t chosen = -1;
    int32_t firstLinked = -1;
    for (uint16_t i = 0; i < turns.count; ++i) {
        const anim::ClipData& data = VariantData(turns.entries[i].slot, turns.entries[i].entry);
        if (!LinksMatch(data.attributes, person.links))
            continue;
        if (firstLinked < 0)
            firstLinked = i;
        const bool sameSide = ((data.ownTurn & core::kAngleMask) < core::kHalfTurn) == left;
        if (e < data.turnMin || e > data.turnMax || !sameSide)
            continue;
        if (chosen < 0 || core::RandomBetween(core::RandomStream::Game, 0, 1) == 1)
            chosen = i;
    }
    if (chosen < 0)
        chosen = std::max(firstLinked, 0);
    const anim::ClipData& data =
        VariantData(turns.entries[static_cast<size_t>(chosen)].slot, turns.entries[static_cast<size_t>(chosen)].entry);
    // A turn of nothing asks nothing of the entry's rate, rather than dividing by it.
    rate = e != 0 ? std::fabs(static_cast<float>(data.ownTurn)) / std::fabs(static_cast<float>(e)) : 1.0f;
    if (animation == kAnimTurn || person.kind != EntityKind::Player)
        rate = std::max(rate, kLeastRate);
    // The turn's request carries its pace as its speed: a returner facing the ball for a fair catch asks 4.2, a
    // lineman squaring up at his spot 1.0. A request of no speed (a look turn of the locomotion choice) would stop the
    // clip, so it plays at the pace of its turn alone.
    if (person.request.speed > 0)
        rate *= person.request.speed;
    if (rate <= 0)
        rate = 1.0f;
    // The clip's own turn moves only the figure's root: the players' animation stage carries it from the root to a
    // player's facing while the clip plays, but nothing carries it to an official's or a sideline person's facing,
    // so theirs is the whole turn. Left with the rest, an official waiting to face a point never did, and the ball he
    // was to fetch lay where it fell.
    angle = person.kind == EntityKind::Player ? e - data.ownTurn : e;
    // The rest is a turn to a heading and goes the short way round: a half-turn cut of one side picked for a wanted
    // turn just past the half turn (the other side) left all but a whole turn, and the receiver spun round during
    // the cut. The pivot's rest keeps the way round chosen for it above.
    if (animation != kAnimPivot)
        angle = Signed(angle);
    factor = data.factor / rate;
    return static_cast<uint16_t>(chosen);
}

void TurnAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    auto* person = static_cast<FieldEntity*>(owner);
    if (person == nullptr || sources.count == 0)
        return;
    anim::AnimLayers* layers = LayersFor(*person, list);
    auto* work =
        layers != nullptr ? reinterpret_cast<TurnCallbackWork*>(anim::AnimLayersFindAnim(*layers, animId)) : nullptr;
    if (work == nullptr)
        return;
    if (code == anim::HandlerCode::Queued) {
        anim::AnimLayersSetFlags(*layers, animId, anim::kLayerTickHandler);
        if (person->kind != EntityKind::Player || animId == kAnimTurn)
            TurnLinkBytes(*person);
        int32_t angle = 0;
        float factor = 0;
        float rate = 1;
        const uint16_t chosen = TurnAnimPick(*person, sources, animId, angle, factor, rate);
        const auto& entry = sources.entries[chosen];
        work->track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(entry.slot),
                                           static_cast<int16_t>(entry.entry), 1.0f, animId, owner);
        if (work->track >= 0)
            anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(work->track)].cursor, 1.0f / rate);
        work->perTick = factor > 0 ? static_cast<float>(angle) / factor : 0.0f;
        work->left = angle;
        return;
    }
    if (code != anim::HandlerCode::Tick || anim::AnimLayersPendingAnim(*layers) != animId)
        return;
    if ((person->flags & kPlayerAnimDone) != 0)
        work->perTick = 0;
    // The end of the clip is seen a frame or two after its last key, and the turn would run on past the heading it
    // was to reach: no step turns the person further than what is left.
    auto step = static_cast<int32_t>(std::lround(work->perTick * MatchTimeStep()));
    if (std::abs(step) > std::abs(work->left))
        step = work->left;
    work->left -= step;
    person->heading = (person->heading + step) & core::kAngleMask;
    if (work->track >= 0 && static_cast<size_t>(work->track) < tracks.size())
        tracks[static_cast<size_t>(work->track)].heading =
            (tracks[static_cast<size_t>(work->track)].heading + step) & core::kAngleMask;
}

void AlignTargetFromAnim(FieldEntity& person, AnimAlign& align, uint16_t animation, uint16_t key,
                         const FieldEntity* reference)
{
    align.active = 0;
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers == nullptr || list == nullptr || reference == nullptr)
        return;
    const uint16_t current = anim::AnimLayersPendingAnim(*layers);
    const int32_t strongest = anim::AnimTrackStrongest(current, person.Tracks(), *list);
    if (strongest < 0)
        return;
    const anim::AnimTrack& track = person.Tracks()[static_cast<size_t>(strongest)];
    const anim::ClipData& data = VariantData(track.bankSlot, static_cast<uint16_t>(track.entry));
    const bool mirrored = anim::AnimTrackIsEnabled(track);
    for (const anim::ClipAlignEntry& entry : data.align) {
        if (entry.animation != animation)
            continue;
        for (const anim::ClipAlignItem& item : entry.items) {
            if (item.key != key || item.flags != 0)
                continue;
            const float y = mirrored ? -item.y : item.y;
            const float c = core::AngleCos(reference->heading);
            const float s = core::AngleSin(reference->heading);
            align.dx = reference->position.x + item.x * c - y * s;
            align.dy = reference->position.y + item.x * s + y * c;
            align.angle = (reference->heading + (mirrored ? -item.angle : item.angle)) & core::kAngleMask;
            align.elapsed = 0;
            align.active = 1;
            return;
        }
    }
}

void AlignStep(FieldEntity& person, AnimAlign& align)
{
    if (align.active == 0)
        return;
    align.elapsed = std::min(1.0f, align.elapsed + kAlignStep);
    person.position.x += (align.dx - person.position.x) * align.elapsed;
    person.position.y += (align.dy - person.position.y) * align.elapsed;
    const int32_t turn = Signed(align.angle - person.heading);
    person.heading = (person.heading + static_cast<int32_t>(std::lround(turn * align.elapsed))) & core::kAngleMask;
    if (align.elapsed >= 1.0f) {
        person.heading = align.angle;
        align.active = 0;
    }
}

void PairTurnApply(FieldEntity& person, float dx, float dy, int32_t angle, uint16_t)
{
    person.position.x += dx;
    person.position.y += dy;
    person.heading = (person.heading + angle) & core::kAngleMask;
}

}  // namespace match
