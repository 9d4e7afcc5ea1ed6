#include "render/figures/head_skivors.h"

#include "anim/blend_list.h"
#include "anim/people_clips.h"
#include "match/assign/commands/assign_script.h"
#include "render/figures/busts.h"
#include "render/figures/figure_draw.h"
#include "render/figures/figure_motion.h"

#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_parts.h"
#include "render/figures/skivor_textures.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace render {

namespace {

constexpr uint32_t kNoStage = 0;
/// The track list of a head skivor: plain tracks, the players' animation set, ten tracks.
constexpr int16_t kHeadTrackKinds = 0;
constexpr uint16_t kHeadAnimSet = 2;
/// The models stand a quarter turn round from the heading that the entity keeps.
constexpr core::Angle kQuarterTurn = 0x400000;
constexpr core::Angle kAngleMask = 0xFFFFFF;
/// Head skivors are staff-kind entities of a team byte of their own, so that their handles never name a person of
/// the staff roster beside the field.
constexpr uint8_t kHeadSkivorTeam = 5;

/// What a head skivor carries beside his character: the entity header that scene scripts move and animate him by,
/// with his animation layers, his track list and its tracks, and his command script, all reached through the
/// header's part offsets; and the pose that his tracks give.
struct HeadSkivorEntity : match::FieldEntity {
    anim::AnimTrackList trackList{};
    std::array<anim::AnimTrack, kHeadSkivorTracks> tracks{};
    anim::AnimLayers layers{};
    std::array<match::AssignmentCommand, match::kOtherScriptSlots> script{};
};
struct HeadBody {
    HeadSkivorEntity entity;
    anim::PoseContext pose;
};

struct InitRecord {
    uint32_t index = 0;
    int32_t person = -1;
    int32_t kind = 0;
    int32_t value = 0;
};

struct HeadState {
    bool started = false;
    uint32_t firstRecord = 0;
    bool inMatch = false;
    GameObjList* list = nullptr;
    std::vector<HeadSkivor*> table;
    /// The characters' own data, beside the pooled objects, which hold plain fields only.
    std::vector<std::unique_ptr<Character>> characters;
    std::vector<std::unique_ptr<HeadBody>> bodies;
    uint32_t secondSerials = 0;
};
HeadState h;

uint32_t RecordOf(uint32_t index)
{
    return h.firstRecord + index;
}

SkivorChangeTarget TargetOf(const HeadSkivor& head)
{
    return SkivorChangeTarget{head.person, head.kind, RecordOf(head.index)};
}

match::AssignEntity ScriptEntityOf(HeadSkivorEntity& entity)
{
    return {entity.script.data(), entity.team, entity.index, &entity};
}

MotionLayers MotionOf(HeadSkivorEntity& entity)
{
    return {entity.trackList, entity.tracks, entity.layers};
}

/// The header, the track list and layers, and an empty command script of the staff kind; the entity is a staff
/// entity of the head skivors' own team, numbered by his place in the table.
void EntityInit(HeadSkivorEntity& entity, uint32_t index)
{
    std::memset(static_cast<void*>(&entity), 0, sizeof(HeadSkivorEntity));
    entity = HeadSkivorEntity{};
    // The header's reset clears all of its size, and the record's first fields may lie in its tail padding: it goes
    // first, so that the track list set after it keeps its count.
    match::EntityInit(entity);
    anim::AnimTrackListSet(entity.trackList, kHeadTrackKinds, kHeadAnimSet, kHeadSkivorTracks);
    anim::AnimTrackListInit(entity.trackList, entity.tracks);
    anim::AnimLayersInit(entity.layers);
    entity.parts.script = match::EntityPartOffset(entity, entity.script.data());
    entity.parts.layers = match::EntityPartOffset(entity, &entity.layers);
    entity.parts.trackList = match::EntityPartOffset(entity, &entity.trackList);
    entity.parts.tracks = match::EntityPartOffset(entity, entity.tracks.data());
    match::AssignClear(match::AssignKind::Staff, entity.script.data());
    entity.kind = match::EntityKind::Staff;
    entity.team = kHeadSkivorTeam;
    entity.index = static_cast<uint8_t>(index);
    match::AssignEntity assign = ScriptEntityOf(entity);
    match::AssignReplace(match::AssignKind::Staff, entity.script.data(), match::AssignmentCommand{}, assign);
}

/// The entity's heading, given to every track started, turned to the models' own.
void TurnTracks(HeadSkivorEntity& entity)
{
    entity.trackList.heading = (entity.heading + kQuarterTurn) & kAngleMask;
}

/// The character placed where the entity stands, and the entity's matrices made for it.
void PlaceAtEntity(HeadSkivorEntity& entity, Character& character)
{
    TurnTracks(entity);
    CharacterFrame(character);
    FigureSetPlacement(character, entity.position, entity.heading);
    match::EntityUpdateMatrices(entity);
}

/// One step of the layers and tracks by the time step, the pose they blend to as the character's bones, the root's
/// turn and travel of the playing animation given to the entity, and a tick of his script.
void HeadSkivorAnimate(HeadBody& body, Character& character, float step)
{
    HeadSkivorEntity& entity = body.entity;
    if ((character.flags & kCharacterPosePending) == 0)
        CharacterBlinkScale(character);
    // Given nothing to do he idles; made before the people bank was there, he starts at the first step that finds it.
    const bool standsStill = std::ranges::none_of(
        entity.layers.layers, [](const anim::AnimLayer& layer) { return layer.state != anim::LayerState::Empty; });
    if (standsStill)
        (void)FigureMotionPlayOn(MotionOf(entity), anim::kAnimIdle, &entity);  // no people bank: he stands at rest
    anim::AnimLayersAdvance(entity.layers, entity.trackList, entity.tracks, &entity, step);
    anim::AnimTracksAdvance(entity.trackList, entity.tracks, step, &entity);
    anim::PoseBlendList& blend = anim::AnimBuildBlendList(entity.trackList, entity.tracks, entity.layers);
    anim::PoseEvaluate(body.pose, blend);
    const uint16_t playing = anim::AnimLayersPendingAnim(entity.layers);
    int32_t yaw = 0;
    if (anim::AnimBlendRootYaw(entity.trackList, entity.tracks, blend, yaw, playing, false) != 0)
        entity.heading = (entity.heading + yaw) & kAngleMask;
    core::Vec2T shift{};
    if (anim::AnimBlendRootShift(entity.trackList, entity.tracks, blend, shift, playing, false) != 0) {
        entity.position.x += shift.x;
        entity.position.y += shift.y;
    }
    // Without the figure skeleton the character keeps the pose he has.
    (void)FigureMotionPose(character, body.pose);  // no skeleton: he keeps his pose
    match::AssignEntity assign = ScriptEntityOf(entity);
    match::AssignTick(match::AssignKind::Staff, entity.script.data(), assign, false);
}

void HeadSkivorInit(GameObj* object, void* argument)
{
    auto* head = reinterpret_cast<HeadSkivor*>(object);
    const auto& init = *static_cast<const InitRecord*>(argument);
    head->index = init.index;
    head->serial = SkivorTextureNextFigure();
    head->secondSerial = h.secondSerials++;
    head->person = init.person;
    head->kind = init.kind;
    head->value = init.value;
    head->scale = 1.0f;
    auto character = std::make_unique<Character>();
    CharacterInit(*character, nullptr, nullptr, nullptr);
    auto body = std::make_unique<HeadBody>();
    EntityInit(body->entity, init.index);
    // Its looks are read at once, with no figure object, and its part models chosen.
    SkivorChangeTarget target = TargetOf(*head);
    SkivorAppearanceLoad(nullptr, target);
    SkivorPartItemsChoose(target);
    // He idles until a scene gives him something else to do; without the people bank he stands at rest.
    (void)FigureMotionPlayOn(MotionOf(body->entity), anim::kAnimIdle, &body->entity);  // no bank: at rest
    PlaceAtEntity(body->entity, *character);
    h.characters[init.index] = std::move(character);
    h.bodies[init.index] = std::move(body);
}

void HeadSkivorDestroy(GameObj* object)
{
    auto* head = reinterpret_cast<HeadSkivor*>(object);
    const uint32_t record = RecordOf(head->index);
    if (record < SkivorPartFigures())
        for (size_t kind = 0; kind < kSkivorPartKinds; ++kind)
            SkivorPartReset(record, static_cast<SkivorPartKind>(kind));
    if (head->index < h.characters.size() && h.characters[head->index] != nullptr) {
        CharacterFree(*h.characters[head->index]);
        h.characters[head->index].reset();
    }
    if (head->index < h.bodies.size())
        h.bodies[head->index].reset();
}

HeadBody* BodyOf(uint32_t index)
{
    return index < h.bodies.size() ? h.bodies[index].get() : nullptr;
}

}  // namespace

void HeadSkivorsStart(uint32_t count, uint32_t firstRecord, GameObjList* list, bool inMatch)
{
    HeadSkivorsStop();
    if (GameObjTypeRegister(kObjSkivorHead, sizeof(HeadSkivor), count, HeadSkivorInit, HeadSkivorDestroy) !=
        core::ErrorCode::Ok)
        return;
    if (list != nullptr)
        GameObjListSetHandler(list, kObjSkivorHead, kNoStage, HeadSkivorUpdate);
    h.started = true;
    h.firstRecord = firstRecord;
    h.inMatch = inMatch;
    h.list = list;
    h.table.assign(count, nullptr);
    h.characters.resize(count);
    h.bodies.resize(count);
}

void HeadSkivorsStop()
{
    BustsReset();
    if (!h.started)
        return;
    for (HeadSkivor*& head : h.table) {
        if (head == nullptr)
            continue;
        if (h.list != nullptr)
            (void)GameObjListRemove(h.list, &head->header);
        GameObjDestroy(&head->header);
        head = nullptr;
    }
    if (h.list != nullptr)
        GameObjListSetHandler(h.list, kObjSkivorHead, kNoStage, nullptr);
    (void)GameObjTypeUnregister(kObjSkivorHead);
    h = HeadState{};
}

uint32_t HeadSkivorCount()
{
    return static_cast<uint32_t>(h.table.size());
}

HeadSkivor* HeadSkivorCreate(uint32_t index, int32_t person, int32_t kind, int32_t value)
{
    if (!h.started || index >= h.table.size() || h.table[index] != nullptr)
        return nullptr;
    InitRecord init{index, person, kind, value};
    auto* head = reinterpret_cast<HeadSkivor*>(GameObjCreate(kObjSkivorHead, 0, &init));
    if (head == nullptr)
        return nullptr;
    h.table[index] = head;
    if (h.list != nullptr) {
        (void)GameObjListAdd(h.list, &head->header);
        (void)GameObjListSetPriority(h.list, &head->header, h.inMatch ? kFigureMatchPriority : kFigureScenePriority);
    }
    return head;
}

HeadSkivor* HeadSkivorAt(uint32_t index)
{
    return index < h.table.size() ? h.table[index] : nullptr;
}

HeadSkivor* HeadSkivorByPerson(int32_t person)
{
    for (HeadSkivor* head : h.table)
        if (head != nullptr && head->person == person)
            return head;
    return nullptr;
}

Character* HeadSkivorCharacter(uint32_t index)
{
    return index < h.characters.size() ? h.characters[index].get() : nullptr;
}

void HeadSkivorSetPerson(uint32_t index, int32_t person, int32_t kind, int32_t tint, bool force)
{
    HeadSkivor* head = HeadSkivorAt(index);
    if (head == nullptr)
        return;
    head->person = person;
    head->kind = kind;
    // A scene may show more characters than the change system keeps records for (the hall's busts): those past
    // the records take the person's looks at once, as a character made for him does.
    if (SkivorChangeActive() && SkivorChangeHasRecord(RecordOf(index))) {
        HeadSkivorRequestChange(index, SkivorNameTextOf(person, kind), kPersonChangePriority, tint, force);
        return;
    }
    SkivorChangeTarget target = TargetOf(*head);
    SkivorAppearanceLoad(nullptr, target);
    SkivorPartItemsChoose(target);
}

void HeadSkivorRequestChange(uint32_t index, std::string_view name, uint8_t priority, int32_t tint, bool force)
{
    const HeadSkivor* head = HeadSkivorAt(index);
    if (head == nullptr)
        return;
    // The looks are read with no figure object: the team and colour order come from the person himself.
    SkivorFigureRequestChange(TargetOf(*head), nullptr, name, priority, tint, force);
}

bool HeadSkivorSetPose(uint32_t index, core::Vec3T position, uint16_t clip)
{
    HeadSkivor* head = HeadSkivorAt(index);
    HeadBody* body = BodyOf(index);
    if (head == nullptr || body == nullptr)
        return false;
    head->position = position;
    body->entity.position = position;
    return clip == kNoPoseClip || FigureMotionPlayOn(MotionOf(body->entity), clip, &body->entity);
}

void HeadSkivorSetPlacement(uint32_t index, core::Vec3T position, core::Angle heading, int32_t value)
{
    HeadSkivor* head = HeadSkivorAt(index);
    if (head == nullptr)
        return;
    head->position = position;
    head->heading = heading;
    head->placementValue = value;
    if (HeadBody* body = BodyOf(index)) {
        body->entity.position = position;
        body->entity.heading = heading & kAngleMask;
    }
}

match::FieldEntity* HeadSkivorEntityOf(uint32_t index)
{
    HeadBody* body = BodyOf(index);
    return body != nullptr ? &body->entity : nullptr;
}

bool HeadSkivorPlay(uint32_t index, uint16_t clip)
{
    HeadBody* body = BodyOf(index);
    return body != nullptr && clip != kNoPoseClip && FigureMotionPlayOn(MotionOf(body->entity), clip, &body->entity);
}

void HeadSkivorSetVisible(uint32_t index, bool on)
{
    Character* character = HeadSkivorCharacter(index);
    if (character == nullptr)
        return;
    if (on)
        character->flags |= kCharacterShown;
    else
        character->flags &= ~kCharacterShown;
}

void HeadSkivorSetScale(uint32_t index, float scale)
{
    HeadSkivor* head = HeadSkivorAt(index);
    Character* character = HeadSkivorCharacter(index);
    if (head == nullptr || character == nullptr)
        return;
    head->scale = scale;
    character->scale = {scale, scale};
}

void HeadSkivorSetFrozen(uint32_t index, bool on)
{
    Character* character = HeadSkivorCharacter(index);
    if (character == nullptr)
        return;
    if (on)
        character->flags |= kCharacterFrozen;
    else
        character->flags &= ~kCharacterFrozen;
}

bool HeadSkivorVisible(uint32_t index)
{
    const Character* character = HeadSkivorCharacter(index);
    return character != nullptr && (character->flags & kCharacterShown) != 0;
}

int32_t HeadSkivorUpdate(GameObj* object, int32_t step)
{
    auto* head = reinterpret_cast<HeadSkivor*>(object);
    Character* character = HeadSkivorCharacter(head->index);
    HeadBody* body = BodyOf(head->index);
    if (character == nullptr || body == nullptr)
        return 0;
    HeadSkivorAnimate(*body, *character, static_cast<float>(step));
    if ((character->flags & kCharacterFrozen) == 0)
        PlaceAtEntity(body->entity, *character);
    const uint32_t record = RecordOf(head->index);
    // A frozen character is shown as he was frozen, whatever his shown bit.
    if ((character->flags & (kCharacterShown | kCharacterFrozen)) == 0 || !SkivorChangeReady(record))
        return 0;
    SkivorChangeMarkDrawn(record);
    return FigureDraw(record, *character, SkivorChangeFadeOf(record).value_or(1.0f), SkivorFiguresCulling()) ? 1 : 0;
}

}  // namespace render
