#include "render/figures/head_skivors.h"

#include "render/figures/busts.h"
#include "render/figures/figure_draw.h"

#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_parts.h"
#include "render/figures/skivor_textures.h"

#include <memory>
#include <vector>

namespace render {

namespace {

constexpr uint32_t kNoStage = 0;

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
    // Its looks are read at once, with no figure object, and its part models chosen.
    SkivorChangeTarget target = TargetOf(*head);
    SkivorAppearanceLoad(nullptr, target);
    SkivorPartItemsChoose(target);
    CharacterFrame(*character);
    FigureSetPlacement(*character, head->position, head->heading);
    h.characters[init.index] = std::move(character);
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

void HeadSkivorSetPose(uint32_t index, core::Vec3T position)
{
    if (HeadSkivor* head = HeadSkivorAt(index))
        head->position = position;
}

void HeadSkivorSetPlacement(uint32_t index, core::Vec3T position, core::Angle heading, int32_t value)
{
    HeadSkivor* head = HeadSkivorAt(index);
    if (head == nullptr)
        return;
    head->position = position;
    head->heading = heading;
    head->placementValue = value;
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

int32_t HeadSkivorUpdate(GameObj* object, int32_t)
{
    auto* head = reinterpret_cast<HeadSkivor*>(object);
    Character* character = HeadSkivorCharacter(head->index);
    if (character == nullptr)
        return 0;
    if ((character->flags & kCharacterPosePending) == 0)
        CharacterBlinkScale(*character);
    if ((character->flags & kCharacterFrozen) == 0) {
        CharacterFrame(*character);
        FigureSetPlacement(*character, head->position, head->heading);
    }
    const uint32_t record = RecordOf(head->index);
    if ((character->flags & kCharacterShown) == 0 || !SkivorChangeReady(record))
        return 0;
    SkivorChangeMarkDrawn(record);
    return FigureDraw(record, *character, SkivorChangeFadeOf(record).value_or(1.0f), SkivorFiguresCulling()) ? 1 : 0;
}

}  // namespace render
