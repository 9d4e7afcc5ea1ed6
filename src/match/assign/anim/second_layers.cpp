/*
 * Plays animations on a person's second layers, turns script events into those plays and into
 * hand-pose requests, and holds the mouth shapes and the current speaker. SecondLayerEvent decodes
 * an event word, reads its operands and passes them to the play functions or to the figure's hand
 * slots. The play functions hand the variant over in the person's link bytes, filled just before
 * the play call. The speaker and the mouth tables are state shared by the whole program;
 * MouthShapeTablesBuild resets both, and until it has run BaseTalkAnimation and MouthShape give
 * none.
 */
#include "match/assign/anim/second_layers.h"

#include "anim/layers.h"
#include "anim/script.h"
#include "anim/tracks.h"
#include "match/assign/anim/anim_banks.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/events/sound_hooks.h"
#include "pending/match_anim.h"

#include <array>

namespace match {
namespace {

constexpr uint16_t kEventBase = 0xC000;
constexpr uint16_t kFirstSetAnim = 2;
constexpr uint16_t kOtherSetAnim = 3;
constexpr uint8_t kNoPose = 255;
// Indexed by the selector of event 0xC013: selector 1 gives set 1, selector 4 gives set 6, the
// others set 0.
constexpr std::array<uint8_t, 8> kLayerSets = {0, 1, 0, 0, 6, 0, 0, 0};

/// Who speaks now, for the mouth shapes: one person for the whole match, or none.
struct Speaker {
    EntityHandle person = kNoEntity;
};
Speaker speaker;

/// The second-layer animation whose variants hold the face at rest and the mouth shapes.
constexpr uint16_t kLayerRestAnim = 4;
constexpr uint8_t kMouthTableKind = 1;
constexpr size_t kMouthTables = 2;
constexpr size_t kMouthShapes = 13;

// `count` is the number of filled tables and `shapes[t]` the number of filled entries in
// `tables[t]`; entries beyond them are default refs, so a reader has to check both first.
struct MouthShapes {
    std::array<std::array<LayerAnimRef, kMouthShapes>, kMouthTables> tables{};
    std::array<size_t, kMouthTables> shapes{};
    size_t count = 0;
    std::optional<LayerAnimRef> baseTalk;
};
MouthShapes mouth;

int32_t Operand()
{
    return anim::AnimScriptReadOperand();
}

/// The one-based pose number through the person's table: players 1 to 14, officials and sideline people 1 to 26;
/// 0 gives no pose, and a larger number or another kind of person pose 0.
uint8_t PoseOf(const FieldEntity& person, int32_t number)
{
    if (number == 0)
        return kNoPose;
    int32_t count = 0;
    if (person.kind == EntityKind::Player)
        count = kHandPoseCount;
    else if (person.kind == EntityKind::Referee || person.kind == EntityKind::Staff)
        count = kHandPoseCountOther;
    // Number 14 gives a player pose 13; number 15 gives a player pose 0 but a referee pose 14.
    return number >= 1 && number <= count ? static_cast<uint8_t>(number - 1) : 0;
}

// Lends the first three link bytes to the play call and then puts the old ones back, so the
// person's own links outlast a second-layer play. The fourth byte keeps its value throughout.
void PlayOn(FieldEntity& person, uint16_t animation, std::array<uint8_t, 3> links)
{
    anim::AnimLayers* layers = person.SecondLayers();
    anim::AnimTrackList* list = person.SecondTrackList();
    if (layers == nullptr || list == nullptr)
        return;
    const std::array<uint8_t, 4> kept = person.links;
    person.links = {links[0], links[1], links[2], kept[3]};
    (void)anim::AnimLayersPlay(*layers, *list, person.SecondTracks(), animation, 1.0f, &person);
    person.links = kept;
}

}  // namespace

void PlayerPlayOneShot(FieldEntity& person, uint16_t animation, uint16_t variant)
{
    // The variant travels low byte first: 0x0123 becomes links 0x23 and 0x01, followed by the
    // constant 1.
    PlayOn(person, animation, {static_cast<uint8_t>(variant & 0xFF), static_cast<uint8_t>(variant >> 8), 1});
}

int32_t PlayerLayerTrackCount(FieldEntity& person)
{
    const anim::AnimTrackList* list = person.SecondTrackList();
    if (list == nullptr)
        return 0;
    int32_t count = 0;
    for (const anim::AnimTrack& track : person.SecondTracks())
        count += track.state == anim::TrackState::Active ? 1 : 0;
    return count;
}

// Set 1 plays animation 2 on auxiliary channel 0, and every other set plays animation 3 on channel
// 1. Unlike PlayOn, this leaves the new link bytes in the person after the call.
void PersonLayerPlay(FieldEntity& person, uint8_t set, uint16_t variant)
{
    FieldPlayer* player = AsPlayer(&person);
    if (player == nullptr)
        return;
    person.links[0] = static_cast<uint8_t>(variant & 0xFF);
    person.links[1] = static_cast<uint8_t>(variant >> 8);
    person.links[2] = set;
    const size_t channel = set == 1 ? 0 : 1;
    AuxiliaryChannel& aux = player->auxiliary[channel];
    (void)anim::AnimLayersPlay(aux.layers, aux.trackList, aux.tracks, set == 1 ? kFirstSetAnim : kOtherSetAnim, 1.0f,
                               &person);
}

bool SecondLayerEvent(FieldEntity& person, uint16_t eventWord)
{
    // Bits outside the code mask are dropped before the compare, so they cannot change which event
    // is matched.
    const auto code = static_cast<uint16_t>(kEventBase | (eventWord & anim::kWordEventCodeMask));
    switch (code) {
    case 0xC009: {
        // Operands are read into locals one statement at a time because C++ leaves the order of
        // evaluating call arguments open; reading them inside the call could swap animation and
        // variant.
        const int32_t animation = Operand();
        const int32_t variant = Operand();
        PlayerPlayAnimWith(person, static_cast<uint16_t>(animation), static_cast<uint16_t>(variant));
        return true;
    }
    case 0xC010:
    case 0xC019: {
        const int32_t pose = Operand();
        const int32_t selector = Operand();
        const int32_t frames = Operand() & 0xFF;
        // Selector 2 means hand 1, any other value hand 0.
        pending::FigureHandPoseRequest(person.figure, PoseOf(person, pose), frames, selector == 2 ? 1 : 0);
        return true;
    }
    case 0xC011: {
        const int32_t pose = Operand();
        const int32_t frames = Operand() & 0xFF;
        // Here a number outside 1 to 14 becomes 255, where PoseOf would give pose 0, and the kind
        // of person is not looked at.
        const uint8_t players = pose >= 1 && pose <= kHandPoseCount ? static_cast<uint8_t>(pose - 1) : kNoPose;
        pending::FigureHandPoseRequest(person.figure, players, frames, 0);
        pending::FigureHandPoseRequest(person.figure, players, frames, 1);
        return true;
    }
    case 0xC013: {
        const int32_t selector = Operand();
        const int32_t variant = Operand();
        const uint8_t set = selector >= 0 && selector < static_cast<int32_t>(kLayerSets.size())
                                ? kLayerSets[static_cast<size_t>(selector)]
                                : 0;
        PersonLayerPlay(person, set, static_cast<uint16_t>(variant));
        return true;
    }
    default:
        return false;
    }
}

void MouthShapeTablesBuild()
{
    // Cleared directly and not through TalkingPersonSet, which would keep the old speaker while
    // gesture counters differ.
    speaker.person = kNoEntity;
    mouth = {};
    const anim::BlendSourceList& sources = anim::AnimResolveList(kPlayerAnimSet, kLayerRestAnim);
    for (uint16_t i = 0; i < sources.count; ++i) {
        const auto& source = sources.entries[i];
        const LayerAnimRef ref{source.slot, source.entry};
        // The first variant of another kind is the face at rest; the shapes that the tables name follow it.
        if (VariantAttributes(source.slot, source.entry)[0] != kMouthTableKind) {
            if (!mouth.baseTalk)
                mouth.baseTalk = ref;
            continue;
        }
        // Further kind-1 variants are skipped without leaving the loop, since the base talk
        // variant may still come after them.
        if (mouth.count == kMouthTables)
            continue;
        const anim::ClipData& data = VariantData(source.slot, source.entry);
        const size_t table = mouth.count++;
        for (const anim::ClipBlendEntry& shape : data.blend) {
            if (mouth.shapes[table] == kMouthShapes)
                break;
            // A blend entry names only the variant, so the slot is taken from the source that
            // lists it.
            mouth.tables[table][mouth.shapes[table]++] = {source.slot, shape.entry};
        }
    }
}

std::optional<LayerAnimRef> BaseTalkAnimation()
{
    return mouth.baseTalk;
}

size_t MouthTableCount()
{
    return mouth.count;
}

std::optional<LayerAnimRef> MouthShape(size_t table, size_t shape)
{
    if (table >= mouth.count || shape >= mouth.shapes[table])
        return std::nullopt;
    return mouth.tables[table][shape];
}

void HandPoseRequestFor(FieldEntity& person, int32_t poseNumber, int32_t frames, int32_t hand)
{
    pending::FigureHandPoseRequest(person.figure, PoseOf(person, poseNumber), frames, hand);
}

FieldEntity* TalkingPersonGet()
{
    return EntityFromHandle(speaker.person);
}

void TalkingPersonSet(FieldEntity* person)
{
    // While a gesture of the last line is still under way the speaker stays who he was.
    if (!GestureCountersEqual())
        return;
    speaker.person = person != nullptr ? person->Handle() : kNoEntity;
    if (person == nullptr)
        GestureCountersReset();
}

void SpeakingGestureEnded()
{
    // The end has to be counted before the speaker is cleared: TalkingPersonSet compares the
    // counters first, and with this gesture still open it would return without clearing.
    GestureCountEnd();
    TalkingPersonSet(nullptr);
}

}  // namespace match
