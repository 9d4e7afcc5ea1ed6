// The animation choice callbacks of the on-field people, their shared blend-set mechanics and their installers. A
// callback's work record lies in the payload of the person's layer that plays its animation.
#include "match/assign/anim/anim_choice.h"

#include "anim/bank_table.h"
#include "anim/layers.h"
#include "anim/ramp.h"
#include "anim/script.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/anim/anim_interface.h"
#include "match/assign/anim/blend_sets.h"
#include "match/assign/anim/run_cycle.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/face_commands.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/presnap/positioning_moves.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/presnap_setup.h"
#include "match/people/variant_pickers.h"
#include "match/steps/carrier/hand_offs.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/interaction.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "pending/match.h"
#include "pending/match_anim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

// The wildcard of link and attribute bytes; the stance code also uses it for no variant chosen.
constexpr uint8_t kAny = 255;
constexpr uint16_t kAnimStartRun = 33;
constexpr uint16_t kAnimRun = 74;
constexpr uint16_t kAnimTurnInPlace = 115;
constexpr uint16_t kAnimStanceDown = 86;
constexpr float kStanceNear = 8.0f;
constexpr float kSpotSide = 0.25f;
constexpr float kSpotShort = 3.0f;
constexpr float kTopSpeedFactor = 5.6422014f;
// Angles count 2^24 units to the full turn, so 65 degrees is 65 / 360 * 16777216, about 3029219.
constexpr core::Angle kDeg65 = 3029219;
constexpr core::Angle kDeg100 = 4660337;
constexpr core::Angle kDeg160 = 7456540;
constexpr float kSlowStart = 0.02601626f;
constexpr float kFastStart = 0.08152846f;
// Rates are handed to the cursor as their reciprocal, so a rate of 1.09 sets a cursor speed of
// about 0.917.
constexpr float kStartRate = 1.09f;

// The cast is unchecked: whoever starts an animation with these callbacks must pass a FieldEntity
// as owner. A null owner stays null and the callbacks test for it.
FieldEntity* PersonOf(void* owner)
{
    return static_cast<FieldEntity*>(owner);
}

bool Starting(anim::HandlerCode code)
{
    return code == anim::HandlerCode::Queued;
}

/// The variants of the list as the pickers see them.
struct Variants {
    // The entries point into this vector. Moving the struct keeps those pointers good, because the
    // heap storage moves along; a copy's entries would still point into the original.
    std::vector<AnimVariant> variants;
    std::vector<VariantEntry> entries;
};
Variants VariantsOf(const anim::BlendSourceList& sources)
{
    Variants v;
    const uint16_t count = std::min<uint16_t>(sources.count, anim::BlendSourceList::kCapacity);
    // Both vectors get their full size before the loop takes addresses, since growing them later
    // could move the variants away from under the entries.
    v.variants.resize(count);
    v.entries.resize(count);
    for (uint16_t i = 0; i < count; ++i) {
        v.variants[i].attributes = VariantAttributes(sources.entries[i].slot, sources.entries[i].entry);
        v.entries[i] = {&v.variants[i], sources.entries[i].value};
    }
    return v;
}

// The variant is not checked here; it must be below the list's count.
const anim::ClipData& DataOf(const anim::BlendSourceList& sources, uint8_t variant)
{
    return VariantData(sources.entries[variant].slot, sources.entries[variant].entry);
}

// Gives the track's index, or a negative number when nothing started. A variant beyond the list is
// refused here, so pickers and link bytes may pass an index that does not exist; callers must test
// the result before they touch the track.
int32_t StartVariant(const anim::BlendSourceList& sources, uint8_t variant, uint16_t animId, anim::AnimTrackList& list,
                     anim::AnimTracks tracks, void* owner, float weight = 1.0f)
{
    if (variant >= sources.count)
        return -1;
    const auto& chosen = sources.entries[variant];
    return anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(chosen.slot), static_cast<int16_t>(chosen.entry),
                                weight, animId, owner);
}

// A person has two layer sets, and the address of the track list tells which one a callback was
// called for. The result can be null, which WorkOf, MarkLayer and IsPending allow for.
anim::AnimLayers* LayersOf(FieldEntity& person, const anim::AnimTrackList& list)
{
    if (&list == person.SecondTrackList())
        return person.SecondLayers();
    return person.Layers();
}

/// The callback's work record in the payload of the layer that plays the animation.
template <typename Work>
Work* WorkOf(FieldEntity& person, const anim::AnimTrackList& list, uint16_t animId)
{
    // The payload is raw bytes of fixed size in which no constructor runs, so a record must fit
    // and be trivially copyable. Callbacks that rely on a record's defaults assign a fresh one as
    // they start.
    static_assert(sizeof(Work) <= anim::kLayerPayloadBytes && std::is_trivially_copyable_v<Work>);
    anim::AnimLayers* layers = LayersOf(person, list);
    // The record is found by animation id alone, and nothing checks its type: each animation must
    // be read with the work type that its own callback writes.
    std::byte* payload = layers != nullptr ? anim::AnimLayersFindAnim(*layers, animId) : nullptr;
    return reinterpret_cast<Work*>(payload);
}

// The callbacks that do work on each tick set this flag as they start; it belongs to the layer
// that plays this animation, not to the track.
void MarkLayer(FieldEntity& person, const anim::AnimTrackList& list, uint16_t animId)
{
    if (anim::AnimLayers* layers = LayersOf(person, list))
        anim::AnimLayersSetFlags(*layers, animId, anim::kLayerTickHandler);
}

// Guards the per-tick work: once another animation is the pending one, the older callback stops
// turning or moving the person, so that two animations do not steer him at once.
bool IsPending(FieldEntity& person, const anim::AnimTrackList& list, uint16_t animId)
{
    anim::AnimLayers* layers = LayersOf(person, list);
    return layers != nullptr && anim::AnimLayersPendingAnim(*layers) == animId;
}

}  // namespace

void StartBestVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      anim::AnimTracks tracks, FieldEntity& person)
{
    if (sources.count == 0)
        return;
    const Variants v = VariantsOf(sources);
    // With no free track the person keeps the clip he plays, and his next choice asks again.
    (void)StartVariant(sources, PickBestVariant(v.entries, person.links), animId, list, tracks,
                       &person);  // no free track: the clip he plays goes on
}

namespace {

/// A looping variant that has no track when its layer falls due starts again; a variant that played once holds.
bool ShouldRestart(const anim::BlendSourceList& sources, anim::HandlerCode code, anim::AnimTrackList& list,
                   anim::AnimTracks tracks, uint16_t animId)
{
    // A track of this animation that still plays counts against a restart, so a loop is not
    // started twice.
    if (code != anim::HandlerCode::Due || sources.count == 0 || anim::AnimTrackCount(list, tracks, animId) != 0)
        return false;
    const anim::AnimBank* bank = anim::AnimBankAt(sources.entries[0].slot);
    const anim::AnimScript* script = bank ? anim::AnimBankScript(*bank, sources.entries[0].entry) : nullptr;
    // A script that ends in the restart word is a loop. Only the first source is examined, and its
    // answer stands for the whole list.
    return script != nullptr && !script->words.empty() && script->words.back() == anim::kWordRestart;
}

// Stance scoring.

struct StanceWork {
    // Above zero it makes StanceCallback try group 2 first on a down. Starting a stance writes the
    // other fields but leaves this one as it is.
    int16_t countdown = 0;
    uint8_t chosen = kAny;
    uint8_t group = 0;
    uint8_t kind = 0;  ///< the chosen variant's kind byte, which the pre-snap steps read
    int32_t track = -1;
};

// Gives the percentage of draws that let a variant count: class 3 gives 50, so draws 0 to 49 pass
// and 50 to 99 fail. Class 0 and classes beyond the table never pass.
int32_t StanceChance(uint8_t chanceClass)
{
    constexpr std::array<int32_t, 6> kChance = {0, 100, 70, 50, 25, 5};
    return chanceClass < kChance.size() ? kChance[chanceClass] : 0;
}

/// Whether the play lines this tight end up in a receiver's slot, where he stands up like a receiver rather than
/// setting down in the line.
bool TightEndSplit(const FieldPlayer& p)
{
    constexpr uint8_t kReceiverSlot = 3;
    return FormationSlotType(p) == kReceiverSlot;
}

// Gives a variant kind's priority for this player on a down, where 0 rules it out and the highest
// wins. For position 1 within 8 units of the ball across the field, kind 2 gives 3 and beats kind
// 1 with 2; farther out kind 2 falls to 2 and kind 5 gives 3, so he takes kind 5.
int32_t StanceNormalDown(uint8_t kind, const FieldPlayer& p, FieldPoint spot)
{
    const uint8_t r = p.playingPosition;
    const bool defense = p.team == ScrimDefenseSide();
    const bool near = std::fabs(p.position.x - spot.x) <= kStanceNear;
    switch (kind) {
    case 1:
        return 2;
    case 2:
        return r == 1 || r == 2 ? (near ? 3 : 2) : 0;
    case 3:
        return defense && r >= 13 && r <= 15 ? 3 : 0;
    case 4:
        return (r == 4 && !TightEndSplit(p)) || (r >= 5 && r <= 9) || r == 24 ? (near ? 3 : 2) : 0;
    case 5:
        // A tight end in a receiver's slot gets this kind at any distance, while one in the line
        // gets it only when he is not near the ball.
        if (r == 3 || (r == 4 && TightEndSplit(p)))
            return 3;
        if ((r == 1 || r == 2 || r == 4 || r == 25) && !near)
            return 3;
        return !defense && (r == 16 || r == 17) ? 4 : 0;
    case 6:
        return r == 7 || r == 24 ? 4 : 0;
    case 7:
        return defense ? (r >= 10 && r <= 12 ? 4 : 2) : 0;
    case 10:
        return defense && r >= 16 && r <= 18 ? 3 : 0;
    default:
        return 0;
    }
}

int32_t StanceKickOff(uint8_t kind, uint8_t test, const FieldPlayer& p)
{
    // Players of the other side, and both sides once the play runs, only have kind 2 to choose
    // from.
    const bool kicking = p.team == ScrimOffenseSide() && CurrentPlayPhase() != PlayPhase::DuringPlay;
    if (!kicking)
        return kind == 2 ? 4 : 0;
    if (PlayerBallRole(p) == PlayKind::Scrimmage) {
        // Test 4 stands for side 0's line, and for either side's in a practice drill.
        constexpr uint8_t kOwnLineTest = 4;
        const bool ownLine = test != kOwnLineTest || p.team == 0 || pending::PracticeDrillActive();
        return kind == 8 && test != 7 && ownLine ? 4 : 0;
    }
    return kind == 9 ? 4 : 0;
}

int32_t StancePositionTest(uint8_t test, int32_t score, const FieldPlayer& p, FieldPoint spot)
{
    const uint8_t r = p.playingPosition;
    // Tests 2 and 3 split the field between them: except for positions 7 and 24, which pass both,
    // exactly one keeps the score. With the ball at (0, 0), a player at (1, -4) is not left but is
    // short of the ball, so test 2 keeps his score and test 3 clears it.
    const bool left = p.position.x < spot.x + kSpotSide;
    const bool shortOf = p.position.y < spot.y - kSpotShort;
    switch (test) {
    case 2:
        return r != 7 && r != 24 && !(left || shortOf) ? 0 : score;
    case 3:
        return r != 7 && r != 24 && (left || shortOf) ? 0 : score;
    case 7:
        return p.position.y - spot.y < 2.5f && std::fabs(p.position.x - spot.x) > 9.0f ? score : 0;
    case 8:
        // Replaces even a score of 0 by the lowest one that counts, so such a variant is open to
        // everybody who passes the chance draw but yields to a better match.
        return 1;
    default:
        return score;
    }
}

// Combines the chance draw, the kind's priority and the position test into one score; zero means
// that the variant cannot be chosen in StanceChoose.
int32_t StanceScore(const anim::ClipData& data, uint16_t animId, const FieldPlayer& p)
{
    const uint8_t kind = data.attributes[0];
    const uint8_t test = data.attributes[2];
    // One draw for each variant, whether or not its score counts.
    const int32_t r = core::RandomBetween(core::RandomStream::Game, 0, 99);
    if (r >= StanceChance(data.attributes[3]))
        return 0;
    const FieldPoint spot = ScrimBallSpot();
    int32_t score = ScrimDown() != 0 ? StanceNormalDown(kind, p, spot) : StanceKickOff(kind, test, p);
    score = StancePositionTest(test, score, p, spot);
    // Comes last so that it also overrides the fixed score of test 8: animation 86 has no variant
    // for a player more than 8 units to the side of the ball.
    if (animId == kAnimStanceDown && std::fabs(p.position.x - spot.x) > kStanceNear)
        return 0;
    return score;
}

uint8_t StanceChoose(const anim::BlendSourceList& sources, uint16_t animId, const FieldPlayer& p, uint8_t firstGroup)
{
    // All variants are scored before a group is looked at, so the number of chance draws depends
    // only on the list's length and not on which group wins.
    std::vector<int32_t> scores(sources.count);
    for (uint16_t i = 0; i < sources.count; ++i)
        scores[i] = StanceScore(DataOf(sources, static_cast<uint8_t>(i)), animId, p);
    // The groups are 1 and 2, so 3 minus one gives the other. The second group is searched only
    // when the first has no variant with a positive score.
    for (const uint8_t group : {firstGroup, static_cast<uint8_t>(3 - firstGroup)}) {
        int32_t best = 0;
        uint8_t chosen = kAny;
        for (uint16_t i = 0; i < sources.count; ++i) {
            if (DataOf(sources, static_cast<uint8_t>(i)).group != group || scores[i] <= 0)
                continue;
            if (scores[i] > best) {
                best = scores[i];
                chosen = static_cast<uint8_t>(i);
            } else if (scores[i] == best && core::RandomBetween(core::RandomStream::Game, 0, 99) < 50) {
                chosen = static_cast<uint8_t>(i);
            }
        }
        if (chosen != kAny)
            return chosen;
    }
    // With no variant left in either group the first one plays, so a player always gets a stance.
    return 0;
}

// Changes nothing until the person's animation is flagged as done. Then bit 0x10 goes, and on a
// down bit 0x40000 is set.
void StanceFlags(FieldEntity& person)
{
    constexpr uint32_t kStanceBit4 = 0x10;
    constexpr uint32_t kStanceBit18 = 0x40000;
    if ((person.flags & kPlayerAnimDone) == 0)
        return;
    person.flags &= ~kStanceBit4;
    if (ScrimDown() != 0)
        person.flags |= kStanceBit18;
}

/// A new stance fades in over this many frames while the one it follows fades out; slower after a stance of group 2.
constexpr uint32_t kStanceFadeFrames = 10;
constexpr uint32_t kStanceFadeFramesAfterGroupTwo = 20;
// Ramps are measured in ticks, so 10 frames make a fade of 20 ticks and 20 frames one of 40.
constexpr float kStanceTicksPerFrame = 2.0f;
constexpr std::array<uint16_t, 3> kStanceAnims = {21, 85, 86};

/// The group of the stance variant that a track plays, or 0 when it plays none of the stance animations.
uint8_t StanceGroupOfTrack(const anim::AnimTrackList& list, const anim::AnimTrack& track)
{
    // A track is recognised by its bank slot and entry, so each of the three stance animations is
    // resolved again in the list's own set until one of its sources matches.
    anim::BlendSourceList stances;
    for (const uint16_t stance : kStanceAnims) {
        anim::AnimResolveEntry(list.set, stance, stances);
        for (uint16_t i = 0; i < stances.count; ++i)
            if (stances.entries[i].slot == track.bankSlot && stances.entries[i].entry == track.entry)
                return DataOf(stances, static_cast<uint8_t>(i)).group;
    }
    return 0;
}

/// The chosen stance fades in while every stance track that still plays from before fades out; the fade is the
/// longer one when the stance it follows was of group 2.
void StanceCrossFade(const anim::AnimTrackList& list, anim::AnimTracks tracks, int32_t started)
{
    // Without a new track nothing is faded out, so the player keeps the stance he has instead of
    // losing it with nothing in its place.
    if (started < 0 || static_cast<size_t>(started) >= tracks.size())
        return;
    // The older tracks are collected before a ramp is set, because one of group 2 anywhere among
    // them lengthens the fade for them all, the new stance included.
    std::vector<size_t> previous;
    uint32_t frames = kStanceFadeFrames;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (i == static_cast<size_t>(started) || tracks[i].state == anim::TrackState::Free)
            continue;
        const uint8_t group = StanceGroupOfTrack(list, tracks[i]);
        if (group == 0)
            continue;
        previous.push_back(i);
        if (group == 2)
            frames = kStanceFadeFramesAfterGroupTwo;
    }
    const auto ticks = static_cast<uint32_t>(static_cast<float>(frames) * kStanceTicksPerFrame);
    anim::RampLinear(tracks[static_cast<size_t>(started)].ramp, 0.0f, 1.0f, ticks);
    for (const size_t i : previous)
        anim::RampLinear(tracks[i].ramp, anim::kRampKeep, 0.0f, ticks);
}

}  // namespace

// At the start it picks a group, chooses and starts a variant, and fades the older stances against
// it. When the layer falls due it restarts a loop. People who are not players only get the best
// variant for their link bytes.
void StanceCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                    std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    FieldPlayer* player = AsPlayer(person);
    if (person == nullptr || sources.count == 0)
        return;
    if (player == nullptr) {
        if (Starting(code))
            StartBestVariant(sources, animId, list, tracks, *person);
        return;
    }
    StanceWork* work = WorkOf<StanceWork>(*player, list, animId);
    if (Starting(code) && work != nullptr) {
        MarkLayer(*player, list, animId);
        // On a down a running countdown asks for group 2 first. On a kick-off, where the down is
        // 0, only the player of index 0 does so.
        const uint8_t firstGroup = ScrimDown() != 0 ? (work->countdown > 0 ? 2 : 1) : (player->index == 0 ? 2 : 1);
        const uint8_t chosen = StanceChoose(sources, animId, *player, firstGroup);
        // The choice is kept for two readers: the restart below, which must play the same variant
        // again, and StanceChosenGroupTwo and StanceChosenKind.
        work->chosen = chosen;
        work->group = DataOf(sources, chosen).group;
        work->kind = DataOf(sources, chosen).attributes[0];
        work->track = StartVariant(sources, chosen, animId, list, tracks, owner);
        // Needs the new track's index to tell it from the older ones, so it follows the start.
        StanceCrossFade(list, tracks, work->track);
    } else if (ShouldRestart(sources, code, list, tracks, animId)) {
        // A restart that finds no free track leaves the stance that runs, which holds the same pose.
        (void)StartVariant(sources, work != nullptr ? work->chosen : 0, animId, list, tracks, owner);
    }
    if (code == anim::HandlerCode::Queued || code == anim::HandlerCode::Tick)
        StanceFlags(*player);
}

namespace {

/// The stance callback's work while one of the stance animations is the person's pending one; none otherwise.
const StanceWork* PendingStanceWork(FieldEntity& person)
{
    const anim::AnimLayers* layers = person.Layers();
    const anim::AnimTrackList* list = person.TrackList();
    if (layers == nullptr || list == nullptr)
        return nullptr;
    // Checked against the stance ids before the payload is read, since another animation's layer
    // holds a different work record. The null answer makes StanceChosenGroupTwo false and
    // StanceChosenKind 0.
    const uint16_t pending = anim::AnimLayersPendingAnim(*layers);
    if (std::find(kStanceAnims.begin(), kStanceAnims.end(), pending) == kStanceAnims.end())
        return nullptr;
    return WorkOf<StanceWork>(person, *list, pending);
}

}  // namespace

bool StanceChosenGroupTwo(FieldEntity& person)
{
    const StanceWork* work = PendingStanceWork(person);
    return work != nullptr && work->group == 2;
}

uint16_t StanceChosenKind(FieldEntity& person)
{
    const StanceWork* work = PendingStanceWork(person);
    return work != nullptr ? work->kind : 0;
}

namespace {

// Turning in place.

struct TurnWork {
    float step = 0;  ///< binary angle per tick
    int32_t track = -1;
};

// Tells whether two turns go the same way round: 10 and 80 degrees do, 10 and 350 do not. Zero and
// exactly half a turn count with the angles below half a turn.
bool SameSide(int32_t a, int32_t b)
{
    return ((a & core::kAngleMask) > core::kHalfTurn) == ((b & core::kAngleMask) > core::kHalfTurn);
}

bool InWindow(const anim::ClipData& data, int32_t turn)
{
    // Brings the turn into the range from minus half a turn up to, but not including, half a turn,
    // as the window's limits are signed. Three quarters of a turn, 12582912, becomes -4194304.
    const int32_t signedTurn = (turn & core::kAngleMask) >= core::kHalfTurn
                                   ? (turn & core::kAngleMask) - core::kFullTurn
                                   : (turn & core::kAngleMask);
    return signedTurn >= data.turnMin && signedTurn <= data.turnMax;
}

// Gives 0 when the bank or its script is not there, so callers must test the result before they
// divide by it.
float FrameCount(const anim::BlendSourceList& sources, uint8_t variant)
{
    const auto& e = sources.entries[variant];
    const anim::AnimBank* bank = anim::AnimBankAt(e.slot);
    const anim::AnimScript* script = bank ? anim::AnimBankScript(*bank, e.entry) : nullptr;
    return script != nullptr ? anim::AnimScriptDuration(script) : 0.0f;
}

// Turns the heading, the requested facing and the track's heading by the same amount, so that body
// and clip stay together and the request does not ask for a different facing.
void TurnBy(FieldEntity& person, anim::AnimTracks tracks, int32_t track, float step)
{
    const auto turn = static_cast<int32_t>(std::lround(step));
    person.heading = (person.heading + turn) & core::kAngleMask;
    person.request.facing = person.heading;
    if (track >= 0 && static_cast<size_t>(track) < tracks.size())
        tracks[static_cast<size_t>(track)].heading =
            (tracks[static_cast<size_t>(track)].heading + turn) & core::kAngleMask;
}

}  // namespace

namespace {

/// The turn record of the closing turn.
struct ReactionTurnWork {
    int32_t track = -1;
    float duration = 1.0f;
    float speed = 1.0f;
    int32_t correction = 0;
    int32_t step = 0;  ///< binary angle per tick
};

constexpr uint8_t kTurnStyleClockwise = 6;
constexpr int32_t kAgileFrom = 128;

/// Of the turn entries whose turn style and class are the request's and whose window holds the turn, each later one
/// replaces the one kept at even odds; none fitting, the first.
uint8_t ChooseTurnAnimation(const FieldEntity& person, const anim::BlendSourceList& sources, int32_t turn)
{
    // A wildcard on either side fits, so a request may leave a byte open and a clip may serve
    // several requests.
    const auto fits = [&](uint8_t want, uint8_t have) { return want == kAny || have == kAny || want == have; };
    uint8_t kept = 0;
    bool found = false;
    for (uint16_t i = 0; i < sources.count; ++i) {
        const anim::ClipData& data = DataOf(sources, static_cast<uint8_t>(i));
        if (!fits(person.links[1], data.attributes[1]) || !fits(person.links[2], data.attributes[2]) ||
            turn < data.turnMin || turn > data.turnMax)
            continue;
        if (!found) {
            kept = static_cast<uint8_t>(i);
            found = true;
            continue;
        }
        // The first fitting entry is taken without a draw. With three that fit, the last is kept
        // half the time and the other two a quarter each.
        if (core::RandomInRange(core::RandomStream::Game, 100) < 50)
            kept = static_cast<uint8_t>(i);
    }
    return kept;
}

}  // namespace

// Picks a clip whose turn is close to the wanted one, then spreads the difference between the two
// over the clip's length, so that the person ends on the wanted heading.
void ReactionTurnAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                              std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    ReactionTurnWork* work = WorkOf<ReactionTurnWork>(*person, list, animId);
    if (work == nullptr)
        return;
    if (Starting(code)) {
        MarkLayer(*person, list, animId);
        *work = ReactionTurnWork{};
        if (const FieldPlayer* player = AsPlayer(person)) {
            const int32_t agility = player->RatingOf(Rating::Agility);
            // Agility speeds up the turn in small steps: 128 gives a speed of about 1.003 and 255
            // gives 1.4, while lower ratings keep 1.0.
            if (agility >= kAgileFrom)
                work->speed = 1.0f + static_cast<float>(agility - 127) / 128.0f * 0.4f;
        }
        // The request's direction byte holds the turn's target in 128ths of a turn.
        const int32_t wanted = static_cast<int32_t>(person->links[0]) << 17;
        // This is only the size of the turn; its direction comes from the style in the second link
        // byte. A direction byte of 32 stands for 4194304, a quarter turn.
        const int32_t turn = core::AngleDistance(person->heading, wanted);
        const uint8_t chosen = ChooseTurnAnimation(*person, sources, turn);
        const anim::ClipData& data = DataOf(sources, chosen);
        const bool clockwise = person->links[1] == kTurnStyleClockwise;
        // The clip's own turn is measured in the direction of the request: a clockwise clip with
        // an own turn of three quarters counts as a quarter turn.
        const int32_t builtIn = clockwise ? (core::kFullTurn - data.ownTurn) & core::kAngleMask : data.ownTurn;
        work->correction = core::AngleDistance(builtIn, turn);
        // Finds the correction's sign. With a clip of 90 degrees and a wanted turn of 100, the
        // difference wraps to 350 and less 180 gives 170, so the correction stays +10. With 100
        // and 90 it gives -170, so the correction becomes -10. For a clockwise turn both signs are
        // reversed.
        const int32_t side = ((builtIn - turn) & core::kAngleMask) - core::kHalfTurn;
        if ((!clockwise && side < 0) || (clockwise && side > 0))
            work->correction = -work->correction;
        // A faster turn has fewer frames to spread the correction over: 28 frames at speed 1.4
        // make 20.
        work->duration = FrameCount(sources, chosen) / work->speed;
        work->track = StartVariant(sources, chosen, animId, list, tracks, owner);
        if (work->track >= 0)
            anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(work->track)].cursor, 1.0f / work->speed);
        // A clip of no length turns nothing, rather than dividing by its length.
        work->step =
            work->duration > 0.0f ? static_cast<int32_t>(static_cast<float>(work->correction) / work->duration) : 0;
        // Clears what an earlier animation left behind; otherwise the first tick would take this
        // turn for finished and drop its correction.
        person->flags &= ~kPlayerAnimDone;
        return;
    }
    if (code != anim::HandlerCode::Tick || !IsPending(*person, list, animId))
        return;
    // From the moment the clip is done the step stays 0, so the heading does not run past the
    // wanted one while the layer remains.
    if ((person->flags & kPlayerAnimDone) != 0)
        work->step = 0;
    const int32_t step = work->step * MatchTimeStep();
    person->heading = (person->heading + step) & core::kAngleMask;
    if (work->track >= 0 && static_cast<size_t>(work->track) < tracks.size())
        tracks[static_cast<size_t>(work->track)].heading =
            (tracks[static_cast<size_t>(work->track)].heading + step) & core::kAngleMask;
}

// Works like the reaction turn but takes a signed turn from the link bytes, and leaves the
// person's step at zero for requests whose first link byte is 2.
void TurnInPlaceCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                         std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    TurnWork* work = WorkOf<TurnWork>(*person, list, animId);
    if (work == nullptr)
        return;
    if (Starting(code)) {
        MarkLayer(*person, list, animId);
        // Link bytes 2 and 3 are the low and high byte of a 16-bit angle, moved up to the 24-bit
        // scale: bytes 0x00 and 0x40 give 0x400000, a quarter turn.
        const int32_t turn = static_cast<int32_t>(person->links[2] | person->links[3] << 8) << 8;
        uint8_t kept = 0;
        bool found = false;
        for (uint16_t i = 0; i < sources.count; ++i) {
            const anim::ClipData& data = DataOf(sources, static_cast<uint8_t>(i));
            const bool keyFits =
                (person->links[0] == kAny || data.attributes[0] == kAny || data.attributes[0] == person->links[0]) &&
                (person->links[1] == kAny || data.attributes[1] == kAny || data.attributes[1] == person->links[1]);
            // The window alone is not enough: a clip that turns the other way is dropped as well,
            // so the rest to be added stays small.
            if (!keyFits || !InWindow(data, turn) || !SameSide(data.ownTurn, turn))
                continue;
            // The first fit is taken without a draw, and each later one replaces it at even odds.
            // When none fits, variant 0 plays.
            if (!found || core::RandomBetween(core::RandomStream::Game, 0, 99) > 49)
                kept = static_cast<uint8_t>(i);
            found = true;
        }
        const float frames = FrameCount(sources, kept);
        const anim::ClipData& data = DataOf(sources, kept);
        // The shift by half a turn before and after the mask gives the shortest signed rest: a
        // wanted 100 degrees with a clip of 90 leaves +10, which over 20 frames is half a degree a
        // frame.
        const int32_t rest = ((turn - data.ownTurn + core::kHalfTurn) & core::kAngleMask) - core::kHalfTurn;
        // A clip of no length turns nothing, rather than dividing by its length.
        work->step = person->links[0] == 2 || frames <= 0 ? 0.0f : static_cast<float>(rest) / frames;
        work->track = StartVariant(sources, kept, animId, list, tracks, owner);
        return;
    }
    if (code == anim::HandlerCode::Tick && IsPending(*person, list, animId)) {
        if ((person->flags & kPlayerAnimDone) != 0)
            work->step = 0;
        // The step is kept as a fraction and rounded only in TurnBy, after the time step has been
        // applied.
        TurnBy(*person, tracks, work->track, work->step * MatchTimeStep());
    }
}

namespace {

/// The start's playback rate: that of the run the person is playing, so that the start keeps its pace, or the
/// standard rate from any other animation.
float StartRunRate(FieldEntity& person)
{
    if (person.CurrentAnimId() != kAnimRun)
        return kStartRate;
    // The run's payload is read as its own callback's record, which holds only because animation
    // 74 is played by RunCycleCallback. A factor of zero or less falls back to the standard rate,
    // so the caller never divides by zero.
    anim::AnimLayers* layers = person.Layers();
    const std::byte* payload = layers != nullptr ? anim::AnimLayersFindAnim(*layers, kAnimRun) : nullptr;
    const auto* run = reinterpret_cast<const RunCycleWork*>(payload);
    return run != nullptr && run->pair.factor > 0 ? run->pair.factor : kStartRate;
}

}  // namespace

/// The start-to-run's work record: the current direction when it started, against which the locomotion tells a start
/// that has turned away.
struct StartRunWork {
    core::Angle direction;
};

// Acts only at the start. It notes the direction first, then plays a start clip that answers the
// person's key, or goes straight to the run when no start clip suits the situation.
void StartRunCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || !Starting(code))
        return;
    // Noted before a clip is chosen; StartRunDirection reads it back later.
    if (StartRunWork* work = WorkOf<StartRunWork>(*person, list, animId))
        work->direction = person->movementDirection;
    const std::array<uint8_t, 4> key = StartRunKey(*person);
    // A wildcard left in the key means that he moves or faces more than about 22 degrees and less
    // than about 112 degrees off the requested way, for which the start is skipped.
    if (sources.count == 0 || std::find(key.begin(), key.end(), kAny) != key.end()) {
        // Should the run not start, the start-run clip plays on and the locomotion asks for the run again.
        (void)anim::AnimLayersPlay(*LayersOf(*person, list), list, tracks, kAnimRun, 1.0f, owner);
        return;
    }
    const Variants v = VariantsOf(sources);
    const uint8_t chosen = PickClosestVariant(v.entries, key);
    const int32_t track = StartVariant(sources, chosen, animId, list, tracks, owner);
    // A ball holder gets arm 1 when his handedness is set and arm 2 otherwise, the same rule that
    // BallHandCallback uses outside its side-arm case.
    if (FieldPlayer* player = AsPlayer(person); player != nullptr && BallHeldBy(player) != nullptr)
        PlayerSetCarryArm(*player, player->handedness != 0 ? 1 : 2);
    // Set after the track has started, because the start clip must take over the pace of the run
    // that it follows.
    if (track >= 0)
        anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(track)].cursor, 1.0f / StartRunRate(*person));
}

// Works out once, at the start of an animation, how strongly and when a wet field makes the person
// slide. On a dry field the strength stays 0, which switches SlideStep off.
void SlideStart(SlideWork& slide)
{
    constexpr float kWetField = 0.01f;
    constexpr uint8_t kFreezing = 32;
    constexpr int32_t kGrassField = 0;
    constexpr float kWindowStart = 35.0f;
    constexpr float kWindowEnd = 50.0f;
    slide = {};
    const float precipitation = GamePrecipitation();
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr || precipitation <= kWetField)
        return;
    // With precipitation 0.5, a temperature of 40 and grass, the strength is 0.5 * 0.8 * 0.85 =
    // 0.34. At less than 32 the first reduction does not apply.
    float strength = precipitation * (weather->temperature >= kFreezing ? 0.8f : 1.0f);
    if (weather->fieldType == kGrassField)
        strength *= 0.85f;
    // The limits also bound the window: strength 0.2 gives 7 to 10, and 1.2 gives 42 to 60. A
    // stronger slide thus begins later and lasts longer.
    slide.strength = std::clamp(strength, 0.2f, 1.2f);
    slide.start = kWindowStart * slide.strength;
    slide.end = kWindowEnd * slide.strength;
}

void SlideStep(FieldEntity& person, SlideWork& slide)
{
    constexpr uint32_t kFalling = 0x800;
    constexpr uint32_t kPaired = 0x8;
    constexpr float kShortSlide = 0.0625f;
    constexpr float kShortSlideScale = 0.25f;
    if (slide.strength <= 0)
        return;
    // Time runs on whether or not the flags allow a slide, so the window is measured from the
    // start of the animation and not from the fall.
    slide.elapsed += MatchTimeStep();
    if ((person.flags & kFalling) == 0 || (person.flags & kPaired) != 0)
        return;
    if (slide.elapsed < slide.start || slide.elapsed > slide.end || slide.end <= slide.start)
        return;
    // Falls from 1 at the window's start to 0 at its end: with a window of 35 to 50, time 41 gives
    // 9 / 15 = 0.6. The test above keeps it in that range and the divisor above zero.
    const float fade = (slide.end - slide.elapsed) / (slide.end - slide.start);
    float x = person.motion.velocity.x * slide.strength * fade;
    float y = person.motion.velocity.y * slide.strength * fade;
    // Very small movements are cut to a quarter, so that a body that hardly moves does not creep
    // along.
    if (std::hypot(x, y) < kShortSlide) {
        x *= kShortSlideScale;
        y *= kShortSlideScale;
    }
    // Moves the position on top of the person's normal motion and leaves his velocity untouched,
    // so the next step starts from the same speed again.
    person.position.x += x;
    person.position.y += y;
}

// Without a start record it gives the present direction, so a caller that compares the two sees no
// turn.
core::Angle StartRunDirection(FieldEntity& person)
{
    const anim::AnimTrackList* list = person.TrackList();
    const StartRunWork* work = list != nullptr ? WorkOf<StartRunWork>(person, *list, kAnimStartRun) : nullptr;
    return work != nullptr ? work->direction : person.movementDirection;
}

// Builds the four bytes that pick a start-run clip: the ball situation, the present movement
// against the requested way, the requested way against the heading, and the pace. A wildcard in
// the second or third byte tells StartRunCallback to skip the start.
std::array<uint8_t, 4> StartRunKey(FieldEntity& person)
{
    std::array<uint8_t, 4> key{kAny, kAny, kAny, kAny};
    const bool holder = BallHeldBy(&person) != nullptr;
    // The mirrored byte is the player's preferred arm (his handedness), as the run sets read it too.
    FieldPlayer* player = AsPlayer(&person);
    const bool mirroredClear = player == nullptr || player->handedness == 0;
    const bool inPocket = holder && BallHolderInPocket(person);
    const bool leftPocket = holder && !inPocket && player != nullptr && BallHolderLeftPocket(*player);
    // Without the ball the byte is 2. A holder gets 22 or 23 once he has left the pocket, 8 or 9
    // while he is in it, and 1 otherwise; the handedness decides within each pair.
    key[0] = !holder ? 2 : leftPocket ? (mirroredClear ? 23 : 22) : inPocket ? (mirroredClear ? 9 : 8) : 1;
    // A holder in the pocket turns within wider limits before his start counts as facing away or reversing.
    const core::Angle limitA = inPocket ? kDeg100 : kDeg65;
    const core::Angle limitB = inPocket ? kDeg100 : kDeg160;
    const bool facingAway = core::AngleDistance(person.heading, person.request.direction) > limitA;
    const bool reversing = core::AngleDistance(person.request.direction, person.movementDirection) > limitB;
    // A reversal takes precedence over pace and facing, so its byte is the same at any speed.
    if (reversing) {
        key[3] = 5;
    } else {
        constexpr std::array<uint8_t, 8> kMoving = {1, 0, 1, 0, 3, 0, 4, 0};
        constexpr std::array<uint8_t, 8> kStill = {8, 0, 8, 0, 8, 0, 4, 0};
        const auto& table = person.speed >= kSlowStart ? kMoving : kStill;
        // Only the even places are used. At a speed of 0.05 the place is 2 and the moving table
        // gives 1; at 0.1 it is 4 and gives 3. A person below the slow limit gets 8, and one who
        // faces away gets 4 from either table.
        size_t at = 2;
        if (facingAway)
            at = 6;
        else if (person.speed <= kSlowStart)
            at = 0;
        else if (person.speed > kFastStart)
            at = 4;
        key[3] = table[at];
    }
    constexpr std::array<uint8_t, 8> kCurrent = {1, 255, 255, 9, 9, 9, 255, 255};
    constexpr std::array<uint8_t, 8> kMove = {1, 255, 255, 4, 9, 5, 255, 255};
    // Divides the turn into eight sectors of 45 degrees centred on the main directions, by adding
    // half a sector before the shift: 50 degrees becomes 72.5 and falls into sector 1, while 350
    // wraps to 12.5 and falls into sector 0.
    const auto sector = [](int32_t a) { return static_cast<size_t>(((a + 0x100000) & core::kAngleMask) >> 21 & 7); };
    key[1] = kCurrent[sector(person.movementDirection - person.request.direction)];
    uint8_t moveByte = kMove[sector(person.request.direction - person.heading)];
    // Sector 4, the direction straight behind, has no side of its own, so the exact angle settles
    // it: 190 degrees gives 5 and 170 gives 4, in line with the sectors next to it.
    if (moveByte == 9)
        moveByte = ((person.request.direction - person.heading) & core::kAngleMask) > core::kHalfTurn ? 5 : 4;
    key[2] = moveByte;
    (void)kDeg100;
    return key;
}

void SpotFacingCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || !Starting(code))
        return;
    constexpr float kBeyond = 2.5f;
    // Overwrites the first link byte, so that the picker finds the variant for a ball spot more
    // than 2.5 units further along y, or for the other case.
    person->links[0] = ScrimBallSpot().y > person->position.y + kBeyond ? 2 : 1;
    StartBestVariant(sources, animId, list, tracks, *person);
}

// Serves the animations without a callback of their own. A loop that falls due goes through the
// picker again, with the link bytes as they are by then.
void DefaultAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr)
        return;
    if (Starting(code) || ShouldRestart(sources, code, list, tracks, animId))
        StartBestVariant(sources, animId, list, tracks, *person);
}

// The blend sets of running animations.

void RunCycleCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    RunCycleWork* work = WorkOf<RunCycleWork>(*person, list, animId);
    if (work == nullptr)
        return;
    if (Starting(code)) {
        MarkLayer(*person, list, animId);
        // A start builds the run's blend from nothing, and the frames after it only adjust it, so
        // the record must have gone through this call before RunCycleFrame sees it.
        RunCycleStart(sources, *work, *person, list, tracks, animId);
    } else if (code == anim::HandlerCode::Tick && IsPending(*person, list, animId)) {
        RunCycleFrame(sources, *work, *person, list, tracks, animId);
    } else if (code == anim::HandlerCode::Due && work->pair.first == kNoBlendTrack) {
        // A run that falls due with no first blend track has nothing left to adjust, so it is
        // started again from the beginning.
        RunCycleStart(sources, *work, *person, list, tracks, animId);
    } else if (code == anim::HandlerCode::Released) {
        RunCycleEnd(*person);
    }
}

// Chooses its blend set anew on every tick that it handles, so a change of side or the loss of the
// ball during the turn can bring in another set.
void TurnBlendCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    BlendSetWork* work = WorkOf<BlendSetWork>(*person, list, animId);
    if (work == nullptr)
        return;
    const bool start = Starting(code);
    if (!start && !(code == anim::HandlerCode::Tick && IsPending(*person, list, animId)))
        return;
    if (start)
        MarkLayer(*person, list, animId);
    constexpr uint16_t kCut = 220;
    const float weight = animId == kCut ? 1.0f : 0.75f;
    std::array<uint8_t, 4> key{kAny, kAny, kAny, kAny};
    key[0] = BallHeldBy(person) != nullptr ? 1 : 2;
    // A requested direction more than half a turn round from the facing, which is the other side,
    // gives 6; the rest give 3.
    key[1] = ((person->request.direction - person->request.facing) & core::kAngleMask) > core::kHalfTurn ? 6 : 3;
    const Variants v = VariantsOf(sources);
    const uint8_t set = PickClosestVariant(v.entries, key);
    const anim::ClipData& data = DataOf(sources, set);
    // Compares the movement relative to the heading with the turn the set was made for. More than
    // a quarter turn apart means that he moves against the clip, so the speed is handed on
    // negative.
    const bool away =
        core::AngleDistance((person->movementDirection - person->heading) & core::kAngleMask,
                            static_cast<core::Angle>(data.ownTurn & core::kAngleMask)) > core::kQuarterTurn;
    const float speed = person->speed * (away ? -1.0f : 1.0f);
    BlendSetUpdate(*work, sources.entries[set].slot, sources.entries[set].entry, 1, weight, speed, *person, list,
                   tracks, animId, start, FadeGate::SetAndBracket);
}

// Keeps its chosen set in the record, unlike TurnBlendCallback, so that the set survives ticks on
// which the key no longer suits it.
void StopBlendCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    BlendSetWork* work = WorkOf<BlendSetWork>(*person, list, animId);
    if (work == nullptr)
        return;
    const bool start = Starting(code);
    if (!start && !(code == anim::HandlerCode::Tick && IsPending(*person, list, animId)))
        return;
    if (start)
        MarkLayer(*person, list, animId);
    const std::array<uint8_t, 4> key = StopBlendKey(*person, animId);
    // The set is chosen again only while the direction class is the one noted at the start. When
    // he swings to another side, the stop goes on with its old set, and the update below still
    // follows his speed.
    if (start || key[1] == work->keyClass) {
        const Variants v = VariantsOf(sources);
        const uint8_t chosen = PickBestVariant(v.entries, key);
        work->keyClass = key[1];
        work->setSlot = sources.entries[chosen].slot;
        work->setEntry = sources.entries[chosen].entry;
    }
    BlendSetUpdate(*work, work->setSlot, work->setEntry, 1, 1.0f, person->speed, *person, list, tracks, animId, start,
                   FadeGate::Set);
}

// Class 0 means that no layer plays animation 218; StopBlendKey itself never gives 0 as a
// direction.
uint8_t SharpTurnPlayingClass(FieldEntity& person)
{
    constexpr uint16_t kSharpTurn = 218;
    const anim::AnimTrackList* list = person.TrackList();
    const BlendSetWork* work = list != nullptr ? WorkOf<BlendSetWork>(person, *list, kSharpTurn) : nullptr;
    return work != nullptr ? work->keyClass : 0;
}

std::array<uint8_t, 4> StopBlendKey(FieldEntity& person, uint16_t animId)
{
    constexpr uint16_t kStop = 208;
    constexpr uint16_t kStopTurn = 209;
    constexpr uint16_t kSharpStop = 218;
    constexpr uint16_t kBackStop = 219;
    constexpr core::Angle kDeg25 = 1165084;
    constexpr core::Angle kDeg80 = 3728270;
    constexpr core::Angle kDeg122 = 5685612;
    const bool holder = BallHeldBy(&person) != nullptr;
    const FieldPlayer* player = AsPlayer(&person);
    const float agility = player != nullptr ? player->RatingOf(Rating::Agility) / 255.0f : 0.0f;
    // A ball holder counts as agile with any rating above 0. Others need more than 0.7 of 255, so
    // 179 is enough and 178 is not.
    const uint8_t agilityClass = agility > (holder ? 0.0f : 0.7f) ? 2 : 1;
    const core::Angle t = person.request.direction;
    const core::Angle f = person.heading;
    const bool side = ((t - f) & core::kAngleMask) > core::kHalfTurn;
    uint8_t direction = 1;
    if (animId == kBackStop) {
        // The back stop goes by the movement's angle from the quarter-turn direction, not by the
        // request: less than 122 degrees gives 3 or 6, less than 160 gives 4 or 5, and anything
        // beyond that gives 9, where the side no longer matters.
        const core::Angle fromSide = core::AngleDistance(person.movementDirection, core::kQuarterTurn);
        const bool other = ((person.movementDirection - core::kQuarterTurn) & core::kAngleMask) > core::kHalfTurn;
        direction = fromSide < kDeg122 ? (other ? 6 : 3) : fromSide < kDeg160 ? (other ? 5 : 4) : 9;
    } else if (holder) {
        direction = animId == kSharpStop ? (side ? 6 : 3) : 1;
    } else if (animId == kSharpStop) {
        direction = t != f ? (side ? 6 : 3) : 1;
    } else if (animId == kStop) {
        // A plain stop takes a side only when the request lies more than 25 degrees off the
        // heading and within 80 degrees of the quarter-turn direction; otherwise it is a straight
        // one.
        const bool wide = core::AngleDistance(t, f) > kDeg25 && core::AngleDistance(t, core::kQuarterTurn) < kDeg80;
        direction = wide ? (side ? 6 : 3) : 1;
    } else if (animId == kStopTurn) {
        direction = 1;
    }
    return {static_cast<uint8_t>(holder ? 1 : 2), direction, 1, agilityClass};
}

namespace {

struct PairWork {
    AnimAlign align;
    int32_t track = -1;
    uint8_t mirrored = 0;
    // Remembers how the field lay when the alignment was worked out, so that a later tick can tell
    // that it has been mirrored since.
    uint8_t fieldMirrored = 0;
    SlideWork slide;
};

/// The partner a paired animation aligns to: the person's partner link, else his engagement partner.
const FieldEntity* PairReference(const FieldEntity& person)
{
    // The result is null when neither link leads to a person, and it is passed on to the alignment
    // like that.
    if (const FieldEntity* partner = EntityFromHandle(person.partners[0]))
        return partner;
    const FieldPlayer* player = AsPlayer(&person);
    return player != nullptr ? EntityFromHandle(player->engagement.opponent) : nullptr;
}

}  // namespace

uint8_t PendingMoveMirror(FieldEntity& person)
{
    // The literals serve as animation ids by their character codes; in ASCII '1' is 49 and 'l' is
    // 108. Each id listed must be one that PairedActionCallback plays, since its layer's payload
    // is read here as a PairWork.
    constexpr std::array<uint16_t, 10> kEngagementAnims = {'1', '2', '3', '5', '9', ':', ';', 'B', 'j', 'l'};
    const anim::AnimLayers* layers = person.Layers();
    const anim::AnimTrackList* list = person.TrackList();
    if (layers == nullptr || list == nullptr)
        return 0;
    const uint16_t pending = anim::AnimLayersPendingAnim(*layers);
    if (std::find(kEngagementAnims.begin(), kEngagementAnims.end(), pending) == kEngagementAnims.end())
        return 0;
    const PairWork* work = WorkOf<PairWork>(person, *list, pending);
    return work != nullptr ? work->mirrored : 0;
}

// Plays one person's side of a paired animation. The start picks the variant and works out where
// he must stand against his partner, the ticks draw him there and add the slide, and the release
// takes the paired flag away.
void PairedActionCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr std::array<uint16_t, 9> kTackleHolds = {49, 50, 51, 53, 57, 58, 59, 106, 108};
    constexpr uint32_t kInPairedInteraction = 0x200;
    constexpr uint8_t kSteerPaired = 5;
    constexpr float kPairRate = 1.09f;
    constexpr float kLunge = 0.8f;
    constexpr float kMostLunge = 1.2f;
    FieldEntity* person = PersonOf(owner);
    FieldPlayer* player = AsPlayer(person);
    if (person == nullptr || sources.count == 0)
        return;
    PairWork* work = WorkOf<PairWork>(*person, list, animId);
    if (work == nullptr)
        return;
    const bool hold = std::find(kTackleHolds.begin(), kTackleHolds.end(), animId) != kTackleHolds.end();
    if (Starting(code)) {
        MarkLayer(*person, list, animId);
        // These are the values that stand if the interaction has no action to report: the
        // animation itself, its first variant, not mirrored.
        uint16_t id = animId;
        uint16_t variant = 0;
        bool mirrored = false;
        if (player != nullptr)
            InteractionPendingAction(*player, id, variant, mirrored);
        // The catalogue's variant names its entry; the animation's own variant is the one at that place, or its first.
        const uint8_t chosen = variant < sources.count ? static_cast<uint8_t>(variant) : 0;
        work->track = StartVariant(sources, chosen, animId, list, tracks, owner);
        work->mirrored = mirrored ? 1 : 0;
        work->fieldMirrored = ScrimFieldMirrored() ? 1 : 0;
        if (work->track >= 0) {
            anim::AnimTrack& track = tracks[static_cast<size_t>(work->track)];
            anim::AnimTrackSetEnabled(track, mirrored);
            float d = 1.0f;
            // The requested speed stretches a tackle hold: 0.1 gives a factor of 0.9 and a cursor
            // speed of about 1.02, while 0.4 and above reach the limit of 1.2 and about 0.76.
            if (hold && MotionBytesOf(*person).steerRequest == kSteerPaired)
                d = std::min(person->request.speed + kLunge, kMostLunge);
            anim::AnimCursorSetSpeed(track.cursor, 1.0f / (kPairRate * d));
        }
        // Tackle holds do not set the flag, though the release below clears it for them as well.
        if (!hold)
            person->flags |= kInPairedInteraction;
        AlignTargetFromAnim(*person, work->align, animId, 0, PairReference(*person));
        SlideStart(work->slide);
        return;
    }
    if (code == anim::HandlerCode::Tick && IsPending(*person, list, animId)) {
        const uint8_t fieldMirrored = ScrimFieldMirrored() ? 1 : 0;
        // When the field is mirrored in mid-animation, the stored offset must turn with it: an
        // offset of (2, 1) at 0 degrees becomes (-2, -1) at half a turn. Otherwise he would be
        // drawn to the wrong side of his partner.
        if (fieldMirrored != work->fieldMirrored) {
            work->fieldMirrored = fieldMirrored;
            work->align.dx = -work->align.dx;
            work->align.dy = -work->align.dy;
            work->align.angle = (work->align.angle + core::kHalfTurn) & core::kAngleMask;
        }
        // The alignment moves him first and the slide is added to the place it gives.
        AlignStep(*person, work->align);
        SlideStep(*person, work->slide);
    } else if (code == anim::HandlerCode::Released) {
        person->flags &= ~kInPairedInteraction;
    }
}

namespace {

/// The hit reaction's work: its track, the strength it carries as extra weight, the per-type counters of the hits
/// it has absorbed, and the turn toward the target facing that it spreads over its first frames.
struct HitWork {
    int32_t track = -1;
    // Serves as the track's weight at the start, and HitAbsorb lowers it towards 0 from there.
    float strength = 1.0f;
    float turnCount = 0;
    float turnStep = 0;
    std::array<uint8_t, 11> counters{};  ///< every share of a cap is a whole count
    SlideWork slide;
};

/// Each contact the reaction runs into takes a share of its strength, up to the cap of the contact's type, so that a
/// carrier driven through several hits is not knocked ever harder.
void HitAbsorb(FieldEntity& person, HitWork& work, anim::AnimTracks tracks)
{
    // For type 0 the cap is 75 and each contact adds a fifth, 15, so the counter is full after
    // five contacts. Each of them takes 0.15 off the strength, 0.75 in all. A type with cap 5
    // takes 0.01 five times.
    constexpr std::array<uint8_t, 11> kCaps = {75, 20, 15, 20, 15, 10, 5, 10, 5, 10, 10};
    constexpr float kAbsorbShare = 0.2f;
    constexpr float kStrengthPerCount = 0.01f;
    const CldContactRecord& contact = ContactRecordOf(person);
    const uint8_t type = contact.kinds[0];
    // The type is checked against the table before it is used as an index. A reaction without
    // strength left has nothing more to lose.
    if (contact.touched == 0 || type >= kCaps.size() || work.strength <= 0)
        return;
    const float cap = kCaps[type];
    if (work.counters[type] >= kCaps[type])
        return;
    const float raised = std::min(cap, static_cast<float>(work.counters[type]) + cap * kAbsorbShare);
    work.counters[type] = static_cast<uint8_t>(std::lround(raised));
    work.strength = std::max(0.0f, work.strength - cap * kAbsorbShare * kStrengthPerCount);
    // A constant ramp from the strength to itself sets the weight at once, without a fade.
    if (work.track >= 0 && static_cast<size_t>(work.track) < tracks.size())
        anim::AnimTrackSetRamp(tracks[static_cast<size_t>(work.track)], work.strength, work.strength,
                               static_cast<int32_t>(anim::RampKind::Constant), nullptr);
}

/// The variant whose attribute bytes answer the hit's link bytes: byte 0 must match; bytes 2, 3 and 1 score.
int32_t HitVariantMatch(const anim::BlendSourceList& sources, const std::array<uint8_t, 4>& links)
{
    constexpr uint8_t kSideA = 4;
    constexpr uint8_t kSideB = 6;
    int32_t best = -1;
    int32_t bestScore = 0;
    for (uint16_t i = 0; i < sources.count; ++i) {
        const std::array<uint8_t, 4> a = VariantAttributes(sources.entries[i].slot, sources.entries[i].entry);
        if (a[0] != links[0])
            continue;
        int32_t score = 0;
        // Sides 4 and 6 answer each other in both directions and count as much as an equal byte.
        const bool sidesMatch = (a[2] == kSideA && links[2] == kSideB) || (a[2] == kSideB && links[2] == kSideA);
        if (a[2] == links[2] || sidesMatch)
            score += 20;
        else if (a[2] == 1)
            score += 10;
        if (a[3] == links[3])
            score += 10;
        else if ((a[3] == 2 || a[3] == 7) && links[3] == 1)
            score += 5;
        if (a[1] == links[1])
            score += 1;
        // An equal score does not replace the kept variant, so the first one wins a tie. The best
        // possible score is 31. A variant that matches in byte 0 alone scores 0 and is not taken,
        // which can leave the result at -1.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

/// A defender who runs with the ball carrier, close and fast, takes the hit harder and plays it faster.
void HitReactionRates(const FieldEntity& person, float& strength, float& rate)
{
    // The speeds are compared after scaling by kTopSpeedFactor, so a speed of about 0.177 counts
    // as 1.0 and the limit of 0.6 lies near 0.106.
    constexpr float kFastShare = 0.6f;
    constexpr core::Angle kSameWay = 932067;  // 20 degrees
    constexpr float kCloseSq = 9.0f;
    strength = 1.0f;
    rate = 1.09f;
    const FieldEntity* holder = CurrentBallHolder();
    // Without a ball holder, or for a person who is not on defense, the plain strength 1.0 and
    // rate 1.09 stand.
    if (holder == nullptr || person.team != ScrimDefenseSide())
        return;
    const float own = person.speed * kTopSpeedFactor;
    const float theirs = holder->speed * kTopSpeedFactor;
    const float dx = holder->position.x - person.position.x;
    const float dy = holder->position.y - person.position.y;
    if (own < kFastShare || theirs < kFastShare ||
        core::AngleDistance(person.movementDirection, holder->movementDirection) > kSameWay ||
        dx * dx + dy * dy > kCloseSq)
        return;
    // Capped at 1 so that the results have an upper end: at 0.6 the strength is 1.15 and the rate
    // 1.11, and at 1 they reach 1.5 and 1.22.
    const float f = std::min(own, 1.0f);
    strength = 1.15f + (f - kFastShare) * 0.35f * 2.5f;
    rate = 1.11f + (f - kFastShare) * 0.11f * 2.5f;
}

}  // namespace

// Starts the variant that best answers the hit, with a weight and rate taken from the chase. While
// the reaction stays pending, each tick lets contacts wear the weight down, turns the person, and
// adds the slide.
void HitReactionCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                         std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr uint8_t kSteerTurn = 6;
    constexpr uint16_t kActNowEvent = anim::kWordEventFirst | 0x006;
    constexpr float kTicksPerTurnStep = 4.0f;
    constexpr uint32_t kActNowFlag = 0x1;
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    HitWork* work = WorkOf<HitWork>(*person, list, animId);
    if (work == nullptr)
        return;
    if (Starting(code)) {
        MarkLayer(*person, list, animId);
        *work = {};
        const int32_t chosen = HitVariantMatch(sources, person->links);
        // With no match the picker's best variant plays instead. The record keeps track -1 and no
        // turn, so later ticks have no track to change.
        if (chosen < 0) {
            StartBestVariant(sources, animId, list, tracks, *person);
            return;
        }
        float rate = 1.0f;
        HitReactionRates(*person, work->strength, rate);
        work->track = StartVariant(sources, static_cast<uint8_t>(chosen), animId, list, tracks, owner, work->strength);
        if (work->track < 0)
            return;
        anim::AnimTrack& track = tracks[static_cast<size_t>(work->track)];
        anim::AnimCursorSetSpeed(track.cursor, rate > 0 ? 1.0f / rate : 1.0f);
        if (MotionBytesOf(*person).steerRequest == kSteerTurn && track.cursor.script != nullptr) {
            // The turn is timed by the clip's own event: one at 40 gives a count of 10, and the
            // turn step is the signed turn divided by that count.
            work->turnCount = anim::AnimEventTime(track.cursor.script, kActNowEvent) / kTicksPerTurnStep;
            int32_t turn = (person->request.facing - person->heading) & core::kAngleMask;
            // Brings the turn to its shorter way round: 350 degrees becomes -10.
            if (turn >= core::kHalfTurn)
                turn -= core::kFullTurn;
            work->turnStep = work->turnCount > 0 ? static_cast<float>(turn) / work->turnCount : 0.0f;
        }
        SlideStart(work->slide);
        return;
    }
    if (code != anim::HandlerCode::Tick || !IsPending(*person, list, animId))
        return;
    HitAbsorb(*person, *work, tracks);
    work->turnCount -= 2;
    if (work->turnCount > 0) {
        const auto step = static_cast<int32_t>(std::lround(work->turnStep));
        person->heading = (person->heading + step) & core::kAngleMask;
        if (work->track >= 0 && static_cast<size_t>(work->track) < tracks.size())
            tracks[static_cast<size_t>(work->track)].heading =
                (tracks[static_cast<size_t>(work->track)].heading + step) & core::kAngleMask;
    }
    SlideStep(*person, work->slide);
    person->flags &= ~kActNowFlag;
}

namespace {

struct BallHandWork {
    int32_t track = -1;
    // The heading up to which the track has already been turned; the difference from it is what
    // the next tick still has to add.
    core::Angle heading = 0;
};

}  // namespace

// Starts the clip and the carry arm, then keeps the track turned with the person. It does not ask
// whether the animation is still pending, so a track on its way out follows him too.
void BallHandCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr uint8_t kSideArmStyle = 2;
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || sources.count == 0)
        return;
    BallHandWork* work = WorkOf<BallHandWork>(*person, list, animId);
    if (work == nullptr)
        return;
    if (Starting(code)) {
        MarkLayer(*person, list, animId);
        const Variants v = VariantsOf(sources);
        work->track = StartVariant(sources, PickBestVariant(v.entries, person->links), animId, list, tracks, owner);
        work->heading = person->heading;
        if (FieldPlayer* player = AsPlayer(person)) {
            // The side-arm thrower holds it by the playbook's side; anyone else by his own preferred arm.
            const bool handTwo = PendingExchangeType(*player) == kSideArmStyle ? !SidePlayFlipped(ScrimOffenseSide())
                                                                               : player->handedness == 0;
            PlayerSetCarryArm(*player, handTwo ? 2 : 1);
        }
        return;
    }
    if (code != anim::HandlerCode::Tick || work->track < 0 || static_cast<size_t>(work->track) >= tracks.size())
        return;
    // Only the change since the last tick is added. Adding the whole turn since the start each
    // time would count it again and again.
    const int32_t turn = (person->heading - work->heading) & core::kAngleMask;
    tracks[static_cast<size_t>(work->track)].heading =
        (tracks[static_cast<size_t>(work->track)].heading + turn) & core::kAngleMask;
    work->heading = person->heading;
}

void FieldingAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || !Starting(code))
        return;
    // The fielding command notes the scoop variant it planned for, whose reach and contact time its steering and
    // the hands' follow are fitted to; that variant is the one to play.
    const FieldPlayer* player = AsPlayer(person);
    // A person who is not a player gets 255. A row at or beyond the source count falls through to
    // the picker below.
    const uint8_t row = player != nullptr ? player->work.fieldBall.tableIndex : 0xFF;
    if (row < sources.count) {
        (void)StartVariant(sources, row, animId, list, tracks, owner);  // no free track: the clip he plays goes on
        return;
    }
    // A scoop started with no planned variant: the variant its link bytes ask for.
    StartBestVariant(sources, animId, list, tracks, *person);
}

void SceneTrackCallback(anim::BlendSourceList&, uint16_t, anim::AnimTrackList& list, std::span<anim::AnimTrack> tracks,
                        void* owner, anim::HandlerCode code)
{
    // The sources and the animation id are not used: the scripted scene picks its own clip and
    // starts it on the tracks of this list.
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || !Starting(code))
        return;
    // A scene whose clip cannot start leaves him in the pose he had; the scripted animation still runs its length.
    (void)ScriptedAnimTrackStart(*person, list, tracks);
}

void PlayerAnimCallbacksInstall(anim::AnimHandlerSet& table)
{
    // Ids beyond the table are passed over, so a shorter table can be installed without writing
    // out of range.
    const auto set = [&](std::initializer_list<uint16_t> ids, anim::AnimHandler handler) {
        for (uint16_t id : ids)
            if (id < table.handlers.size())
                table.handlers[id] = handler;
    };
    // Comes first, so that the special callbacks replace the default. Where an id is set twice the
    // later call wins, which makes the order of the calls below part of the result.
    for (anim::AnimHandler& handler : table.handlers)
        handler = DefaultAnimHandler;
    set({kSceneTrackAnim}, SceneTrackCallback);
    set({21, 85, 86}, StanceCallback);
    set({33}, StartRunCallback);
    set({74}, RunCycleCallback);
    set({91}, SpotFacingCallback);
    set({115}, TurnInPlaceCallback);
    set({155}, ReactionTurnAnimCallback);
    set({207, 220}, TurnBlendCallback);
    set({208, 209, 218, 219}, StopBlendCallback);
    set({47, 100, 116, 153, 189, 271}, TurnAnimCallback);
    set({140, 141, 143, 144, 145}, StepAnimHandler);
    set({42, 99}, GetUpVariant);
    set({48}, FieldingAnimCallback);
    set({68}, StaggerVariant);
    set({73}, ShuffleCallback);
    set({82}, IdleReactionCallback);
    set({38}, PlaybookSideCallback);
    set({43, 44}, BallSideCallback);
    set({70}, HitReactionCallback);
    set({84}, BallHandCallback);
    set({37}, TossCatchAnimCallback);
    for (const uint16_t id : PositioningMoveClips())
        set({id}, PositioningMoveAnimHandler);
    for (const uint16_t id : {25,  30,  49,  50,  51,  53,  57,  58,  59,  66,  79,  93,  94,  95,  96,
                              106, 107, 108, 146, 147, 148, 149, 150, 151, 158, 161, 164, 168, 169, 170,
                              173, 175, 178, 181, 186, 187, 265, 267, 268, 269, 270, 272, 273, 274, 276})
        set({id}, PairedActionCallback);
    // Ids 190 to 263 are paired actions except 207 to 209 and 218 to 221. Of these, six keep the
    // blend callbacks set above and 221 keeps the default, so widening the range would overwrite
    // them.
    for (uint16_t id = 190; id <= 263; ++id)
        if ((id < 207 || id > 209) && (id < 218 || id > 221))
            set({id}, PairedActionCallback);
}

// Draws a variant at random, without regard to the link bytes, and plays it a little slower than
// its own pace, at about 0.917.
void RefereeRandomVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    constexpr float kVariantSpeed = 1.0f / 1.09f;
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr || !Starting(code) || sources.count == 0)
        return;
    MarkLayer(*person, list, animId);
    // The commands of the people who play it wait for its end, so its length is part of the match: a game draw.
    const auto variant =
        static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(sources.count)));
    const int32_t track = StartVariant(sources, variant, animId, list, tracks, person);
    if (track >= 0 && static_cast<size_t>(track) < tracks.size())
        anim::AnimCursorSetSpeed(tracks[static_cast<size_t>(track)].cursor, kVariantSpeed);
}

void PeopleAnimCallbacksInstall(anim::AnimHandlerSet& table)
{
    for (anim::AnimHandler& handler : table.handlers)
        handler = DefaultAnimHandler;
    constexpr std::array<uint16_t, 2> kRuns = {24, 30};
    // The numbers belong to this table alone: 24 and 30 are runs here, while in the players' table
    // the same ids have other callbacks.
    for (uint16_t id : kRuns)
        if (id < table.handlers.size())
            table.handlers[id] = RunCycleCallback;
    if (kSceneTrackAnim < table.handlers.size())
        table.handlers[kSceneTrackAnim] = SceneTrackCallback;
    constexpr uint16_t kOfficialTurn = 35;
    constexpr uint16_t kPlaceBall = 38;
    constexpr uint16_t kOfficialVariant = 50;
    if (kOfficialVariant < table.handlers.size())
        table.handlers[kOfficialVariant] = RefereeRandomVariant;
    if (kOfficialTurn < table.handlers.size())
        table.handlers[kOfficialTurn] = TurnAnimCallback;
    if (kPlaceBall < table.handlers.size())
        table.handlers[kPlaceBall] = OffsetMoveCallback;
}

namespace {

constexpr uint8_t kOneShotLink = 1;
/// A one-shot lets go of its layer when fewer than this many frames of it remain, so that the rest fades in.
constexpr int32_t kOneShotTailFrames = 8;
constexpr uint16_t kLayerRestAnim = 4;
constexpr size_t kLayerHandlerCount = 7;
constexpr size_t kLookSlots = 6;

// The one-shot, random, talk, rest and idle callbacks share this record, so the helpers below work
// on the layers of them all.
struct OneShotWork {
    int32_t track = -1;
    int32_t endFrame = 0;
    uint8_t oneShot = 0;
    // Set once the layer has been let go, so that the rest animation is queued, or the head put to
    // rest, only once.
    uint8_t released = 0;
};

/// Lets go of the one-shot: the rest animation is queued on the second set and fades the one-shot out.
void OneShotRelease(FieldEntity& person, OneShotWork& work)
{
    work.released = 1;
    anim::AnimLayers* layers = person.SecondLayers();
    anim::AnimTrackList* list = person.SecondTrackList();
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlay(*layers, *list, person.SecondTracks(), kLayerRestAnim, 1.0f,
                                   &person);  // with no free track the layer fades as it is
}

/// Whether the layer's track has stopped before its layer let go of it: something cut it short.
bool Interrupted(const OneShotWork& work, anim::AnimTracks tracks)
{
    // A layer whose clip never got a track counts as interrupted, so a callback that checks for
    // this gives way on its next tick instead of waiting for an end that cannot come.
    if (work.track < 0 || static_cast<size_t>(work.track) >= tracks.size())
        return true;
    return tracks[static_cast<size_t>(work.track)].state != anim::TrackState::Active;
}

/// Remembers the started track's last key, to release its layer when the end comes near.
void HeldUntil(OneShotWork& work, anim::AnimTracks tracks)
{
    if (work.track >= 0 && static_cast<size_t>(work.track) < tracks.size())
        work.endFrame = anim::AnimCursorKeyCount(tracks[static_cast<size_t>(work.track)].cursor);
}

/// The release of a one-shot layer: when its track is cut short, or when fewer than the tail's frames of it remain;
/// either way the rest animation follows it.
void ReleaseNearEnd(FieldEntity& person, OneShotWork& work, anim::AnimTracks tracks, anim::HandlerCode code)
{
    if (code != anim::HandlerCode::Tick || work.released != 0)
        return;
    // The interruption is tested first, which also makes sure that the track index is valid before
    // the cursor is read. With 60 keys the release comes at key 53, where 7 remain; at 52 there
    // are still 8.
    if (Interrupted(work, tracks) ||
        work.endFrame - tracks[static_cast<size_t>(work.track)].cursor.currentKey < kOneShotTailFrames)
        OneShotRelease(person, work);
}

/// The head returns to its resting face once no other track of the second set plays; the animation's own tracks go
/// only after its end, so they are not counted.
void HeadRestWhenAlone(FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId)
{
    // The animation's own tracks are still counted at its release, so without taking them off the
    // head would never appear to be alone.
    const auto own = static_cast<int32_t>(anim::AnimTrackCount(list, tracks, animId));
    if (PlayerLayerTrackCount(person) - own == 0)
        pending::FigureHeadRefresh(person.figure);
}

void OneShotStart(const anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                  anim::AnimTracks tracks, FieldEntity& person, OneShotWork& work)
{
    MarkLayer(person, list, animId);
    // Link bytes 0 and 1 name the variant directly as a 16-bit index, low byte first: 2 and 1 mean
    // variant 258. An index beyond the list starts nothing.
    const auto variant = static_cast<uint16_t>(person.links[0] | (person.links[1] << 8));
    work = OneShotWork{};
    work.oneShot = person.links[2] == kOneShotLink ? 1 : 0;
    if (variant < sources.count) {
        const auto& chosen = sources.entries[variant];
        work.track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(chosen.slot),
                                          static_cast<int16_t>(chosen.entry), 1.0f, animId, &person);
    }
    if (work.track >= 0 && static_cast<size_t>(work.track) < tracks.size())
        work.endFrame = anim::AnimCursorKeyCount(tracks[static_cast<size_t>(work.track)].cursor);
    // Done even when no track was free; the matching return to the resting face belongs to the end
    // of the one-shot.
    pending::FigureHeadAnimatedSet(person.figure, true);
}

/// The end of a one-shot: the line it went with is over, so the speaker's gesture is counted ended and the speaker
/// cleared; the head returns to its resting face once nothing else plays on the second set. The one-shot's own tracks
/// are freed only after this, so they are not counted.
void OneShotEnd(FieldEntity& person, const anim::AnimTrackList& list, anim::AnimTracks tracks, uint16_t animId)
{
    pending::CommentaryCueReset();
    SpeakingGestureEnded();
    HeadRestWhenAlone(person, list, tracks, animId);
}

}  // namespace

// Only an animation started with 1 in its third link byte is treated as a one-shot. Any other
// neither lets go by itself nor ends the spoken line when it is released.
void LayerOneShotCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr)
        return;
    OneShotWork* work = WorkOf<OneShotWork>(*person, list, animId);
    if (work == nullptr)
        return;
    if (Starting(code)) {
        OneShotStart(sources, animId, list, tracks, *person, *work);
        return;
    }
    if (code == anim::HandlerCode::Released) {
        if (work->oneShot != 0)
            OneShotEnd(*person, list, tracks, animId);
        return;
    }
    if (work->oneShot != 0)
        ReleaseNearEnd(*person, *work, tracks, code);
}

// Plays a random gesture once and gives way to the rest near its end. Its release switches the
// animated head off directly, without asking what else plays on the second set.
void LayerRandomCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                         std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    OneShotWork* work = person != nullptr ? WorkOf<OneShotWork>(*person, list, animId) : nullptr;
    if (work == nullptr)
        return;
    if (Starting(code)) {
        *work = OneShotWork{};
        MarkLayer(*person, list, animId);
        // A cosmetic choice: the scene's stream, so that it never moves a draw of the game's.
        if (sources.count > 0) {
            const auto variant = static_cast<uint8_t>(
                core::RandomInRange(core::RandomStream::Scene, static_cast<int32_t>(sources.count)));
            work->track = StartVariant(sources, variant, animId, list, tracks, person);
        }
        // Follows the start because the key count comes from the new track's cursor; without a
        // track the count stays 0 and the first tick lets the layer go.
        HeldUntil(*work, tracks);
        pending::FigureHeadAnimatedSet(person->figure, true);
        return;
    }
    if (code == anim::HandlerCode::Released) {
        pending::FigureHeadAnimatedSet(person->figure, false);
        return;
    }
    ReleaseNearEnd(*person, *work, tracks, code);
}

// Plays a talk until shortly before its end and then queues the rest. Unlike the random gesture,
// its release leaves the head animated while another track of the second set still plays.
void LayerTalkCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    OneShotWork* work = person != nullptr ? WorkOf<OneShotWork>(*person, list, animId) : nullptr;
    if (work == nullptr)
        return;
    if (Starting(code)) {
        *work = OneShotWork{};
        MarkLayer(*person, list, animId);
        // Only the first link byte picks the talk: the others are any.
        person->links = {person->links[0], kAny, kAny, kAny};
        if (sources.count > 0) {
            const Variants v = VariantsOf(sources);
            work->track =
                StartVariant(sources, PickBestVariant(v.entries, person->links), animId, list, tracks, person);
        }
        HeldUntil(*work, tracks);
        pending::FigureHeadAnimatedSet(person->figure, true);
        return;
    }
    if (code == anim::HandlerCode::Released) {
        HeadRestWhenAlone(*person, list, tracks, animId);
        return;
    }
    ReleaseNearEnd(*person, *work, tracks, code);
}

// Plays what OneShotRelease queues. Its clip comes from BaseTalkAnimation and not from the source
// list, and when there is none the next tick already sends the head to its resting face.
void LayerRestCallback(anim::BlendSourceList&, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    OneShotWork* work = person != nullptr ? WorkOf<OneShotWork>(*person, list, animId) : nullptr;
    if (work == nullptr)
        return;
    if (Starting(code)) {
        *work = OneShotWork{};
        MarkLayer(*person, list, animId);
        if (const std::optional<LayerAnimRef> rest = BaseTalkAnimation())
            work->track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(rest->slot),
                                               static_cast<int16_t>(rest->entry), 1.0f, animId, person);
        return;
    }
    // The rest ends or gives way: the head returns to its resting face once nothing else plays on it.
    if (code == anim::HandlerCode::Released || (code == anim::HandlerCode::Tick && Interrupted(*work, tracks))) {
        // An interruption on a tick and the later release both come through here, and only the
        // first of them may put the head to rest.
        if (work->released == 0)
            HeadRestWhenAlone(*person, list, tracks, animId);
        work->released = 1;
    }
}

// Holds a pose for as long as its track is active. No end key is noted, because nearing the end of
// the clip is no reason for this layer to let go.
void LayerIdleCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    OneShotWork* work = person != nullptr ? WorkOf<OneShotWork>(*person, list, animId) : nullptr;
    if (work == nullptr)
        return;
    if (Starting(code)) {
        *work = OneShotWork{};
        MarkLayer(*person, list, animId);
        if (sources.count > 0) {
            const Variants v = VariantsOf(sources);
            work->track =
                StartVariant(sources, PickBestVariant(v.entries, person->links), animId, list, tracks, person);
        }
        pending::FigureHeadAnimatedSet(person->figure, true);
        return;
    }
    if (code == anim::HandlerCode::Released) {
        HeadRestWhenAlone(*person, list, tracks, animId);
        return;
    }
    // A held pose lets go only when it is cut short.
    if (code == anim::HandlerCode::Tick && work->released == 0 && Interrupted(*work, tracks))
        OneShotRelease(*person, *work);
}

// Keeps no work record and no flag on the layer: the animation id alone is enough to switch the
// same look on at the start and off at the release.
void LayerLookCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code)
{
    FieldEntity* person = PersonOf(owner);
    if (person == nullptr)
        return;
    // The look slot is the look layer's animation id, which the end is called with again; the variant is the
    // person's look index, his first link byte, which the look request sets.
    if (Starting(code)) {
        (void)StartVariant(sources, person->links[0], animId, list, tracks, person);  // no free track: the look goes on
        pending::FigureHeadLookSet(person->figure, animId, true);
        return;
    }
    if (code == anim::HandlerCode::Released)
        pending::FigureHeadLookSet(person->figure, animId, false);
}

void PlayerLayerCallbacksInstall(anim::AnimHandlerSet& table)
{
    /// The players' second-layer animations by id: a one-shot, nothing, random gestures, a talk, the rest, a held pose.
    constexpr std::array<anim::AnimHandler, kLayerHandlerCount> kPlayerLayer = {
        LayerOneShotCallback, nullptr,          LayerRandomCallback, LayerTalkCallback, LayerRestCallback,
        LayerRandomCallback,  LayerIdleCallback};
    // The place in the array is the animation's id on the second layer set, so the rest must stay
    // at place 4, which OneShotRelease asks for. Id 1 has no callback.
    table.layerHandlers.assign(kPlayerLayer.begin(), kPlayerLayer.end());
}

void PeopleLayerCallbacksInstall(anim::AnimHandlerSet& table)
{
    table.layerHandlers.assign(kLayerHandlerCount, LayerOneShotCallback);
    // Replaces the one-shot at the rest's place, so that what a one-shot queues on release is a
    // rest for these people too.
    table.layerHandlers[kLayerRestAnim] = LayerRestCallback;
}

void PlayerLookCallbacksInstall(anim::AnimHandlerSet& table)
{
    // One callback serves all six look slots, since it receives the slot as its animation id.
    table.lookHandlers.assign(kLookSlots, LayerLookCallback);
}

}  // namespace match
