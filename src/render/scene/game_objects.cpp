/*
 * Hands out fixed-size records from one pool per type and runs them through ordered lists. A list
 * sorts a record in by priority and calls the handler found under its type and the stage being
 * run. The pools sit in one shared state: GameObjInit must open it, and a type must be registered,
 * before objects of that type can be made. Lists hold plain pointers, so objects have to leave
 * their lists before their type is unregistered. Clearing an object's last list entry gives its
 * record back to the pool.
 */
#include "render/scene/game_objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace render {

namespace {

using core::ErrorCode;

// Indexed by type id, so the order must follow GameObjType: entry 8, CAMERA, belongs to
// kObjCamera. An entry left out at the end would be a null pointer, which GameObjTypeName cannot
// append.
constexpr std::array<const char*, kGameObjTypeCount> kTypeSuffixes = {
    "PLAYER",
    "PLAYERLITE",
    "REF",
    "BALLBOY",
    "CHAINGANG",
    "SKIVOR",
    "SKIVOR_HEAD",
    "CAMGUY",
    "CAMERA",
    "BALL",
    "PROP",
    "SPRITE",
    "STATIC_MISC",
    "STATIC_STADIUM",
    "STATIC_SKIVORBOOTH",
    "STATIC_FIELD",
    "STATIC_QBVISION",
    "STATIC_GOALPOST",
    "STATIC_FGNET",
    "STATIC_STAR",
    "STATIC_MOTIONICON",
    "STATIC_REPLAYTARGET",
    "STATIC_LABEL",
    "STATIC_PASSINTF",
    "STATIC_SKY",
    "STATIC_PLYRARROW",
    "STATIC_KICKARROW",
    "STATIC_PASSARROW",
    "STATIC_DRVSUMARROW",
    "STATIC_FIRSTDOWNLINE",
    "STATIC_SIDELINEMODEL",
    "STATIC_OFENVOBJ",
    "STATIC_UIS",
    "STATIC_JUMBOTRON",
    "STATIC_GENERIC",
    "STATIC_OFENVOBJ_SECONDARY",
    "STATIC_INFOICONS",
    "STATIC_FATIGUEICONS",
    "STATIC_MOTIVATEICONS",
    "STATIC_SIDEPLAYERSEL",
    "UIS",
    "RPARTICLE",
    "RSHADOW",
    "PARTICLES",
    "OPTICS",
    "RENDERCACHE",
    "TRANSPARENTOBJ",
};

// Records are aligned so that a type's own fields after the header may hold anything.
constexpr size_t kRecordAlignment = alignof(std::max_align_t);

struct TypePool {
    uint32_t size = 0;  // 0: not registered
    uint32_t count = 0;
    size_t stride = 0;
    GameObjInitCallback init = nullptr;
    GameObjDestroyCallback destroy = nullptr;
    std::unique_ptr<std::byte[]> storage;
    std::byte* records = nullptr;
    std::vector<uint32_t> free;
};

struct Framework {
    bool started = false;
    std::vector<TypePool> types;
    GameObjTraceHook trace = nullptr;
};

Framework& Objects()
{
    static Framework framework;
    return framework;
}

TypePool* PoolOf(uint32_t type)
{
    Framework& f = Objects();
    return f.started && type < f.types.size() && f.types[type].size != 0 ? &f.types[type] : nullptr;
}

// Runs the destroy callback while the slot is still taken, so an object made inside that callback
// cannot land on the same record. The object must be live: a second release would put its slot in
// the free stack twice.
void ReleaseObject(GameObj* object)
{
    TypePool* pool = PoolOf(object->type);
    if (pool == nullptr)
        return;
    if (pool->destroy != nullptr)
        pool->destroy(object);
    // Turns the address back into a slot number: with a stride of 48, a record 96 bytes in is slot
    // 2.
    const auto offset = static_cast<size_t>(reinterpret_cast<std::byte*>(object) - pool->records);
    pool->free.push_back(static_cast<uint32_t>(offset / pool->stride));
}

}  // namespace

class GameObjList {
public:
    uint32_t capacity = 0;
    int32_t kind = 0;
    GameObjCompare compare = nullptr;
    GameObjMatch match = nullptr;
    int32_t defaultMode = 0;
    uint32_t stages = 1;
    int32_t fixedStep = kNoFixedStep;
    int32_t accumulator = 0;
    std::vector<GameObjHandler> handlers;  // row = type, column = stage
    std::vector<GameObj*> objects;         // in run order

    GameObjHandler Handler(uint32_t type, uint32_t stage) const
    {
        const size_t cell = size_t{type} * stages + stage;
        return cell < handlers.size() ? handlers[cell] : nullptr;
    }
};

const char* GameObjTypeName(uint32_t type)
{
    static std::array<std::string, kGameObjTypeCount> names;
    if (type >= kGameObjTypeCount)
        return "";
    if (names[type].empty())
        names[type] = std::string("TOTAL_GAMEOBJ_OBJTYPE_") + kTypeSuffixes[type];
    return names[type].c_str();
}

ErrorCode GameObjInit(uint32_t typeCount)
{
    Framework& f = Objects();
    if (f.started)
        return core::SetLastErrorCode(kGameObjAlreadyStarted);
    f.types.clear();
    f.types.resize(std::min(typeCount, kGameObjMaxTypes));
    f.trace = nullptr;
    f.started = true;
    return core::SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode GameObjShutdown()
{
    Framework& f = Objects();
    if (!f.started)
        return core::SetLastErrorCode(kGameObjNotStarted);
    // Frees the pools without running destroy callbacks for objects still alive; a caller that
    // needs those must clear its lists first.
    for (uint32_t type = 0; type < f.types.size(); ++type)
        (void)GameObjTypeUnregister(type);
    f.types.clear();
    f.started = false;
    return core::SetLastErrorCode(ErrorCode::Ok);
}

bool GameObjIsInit()
{
    return Objects().started;
}

ErrorCode GameObjTypeRegister(uint32_t type, uint32_t objectSize, uint32_t objectCount, GameObjInitCallback init,
                              GameObjDestroyCallback destroy)
{
    Framework& f = Objects();
    if (!f.started)
        return core::SetLastErrorCode(kGameObjNotStarted);
    if (type >= f.types.size() || objectSize < sizeof(GameObj) || objectCount >= 65536)
        return core::SetLastErrorCode(ErrorCode::MathBadArgument);
    (void)GameObjTypeUnregister(type);
    TypePool& pool = f.types[type];
    // Rounds up to the alignment: with 16, a size of 40 gives a stride of 48. Without it the
    // second record would start misaligned.
    pool.stride = (objectSize + kRecordAlignment - 1) / kRecordAlignment * kRecordAlignment;
    pool.storage = std::make_unique<std::byte[]>(pool.stride * objectCount + kRecordAlignment);
    const auto address = reinterpret_cast<uintptr_t>(pool.storage.get());
    // An address 8 past a multiple of 16 moves up by 8; the outer remainder turns the 16 of an
    // already aligned one into 0.
    pool.records = pool.storage.get() + (kRecordAlignment - address % kRecordAlignment) % kRecordAlignment;
    pool.size = objectSize;
    pool.count = objectCount;
    pool.init = init;
    pool.destroy = destroy;
    pool.free.clear();
    for (uint32_t i = objectCount; i > 0; --i)
        pool.free.push_back(i - 1);
    return core::SetLastErrorCode(ErrorCode::Ok);
}

ErrorCode GameObjTypeUnregister(uint32_t type)
{
    Framework& f = Objects();
    // Assigning an empty pool frees the records and sets size to 0, which is what PoolOf takes as
    // not registered. Destroy callbacks are not called.
    if (type < f.types.size())
        f.types[type] = TypePool{};
    return core::SetLastErrorCode(ErrorCode::Ok);
}

void GameObjSetTraceHook(GameObjTraceHook hook)
{
    Objects().trace = hook;
}

GameObj* GameObjCreate(uint32_t type, uint8_t value, void* argument)
{
    TypePool* pool = PoolOf(type);
    if (pool == nullptr || pool->free.empty()) {
        core::SetLastErrorCode(ErrorCode::PoolEmpty);
        return nullptr;
    }
    const uint32_t slot = pool->free.back();
    pool->free.pop_back();
    std::byte* record = pool->records + size_t{slot} * pool->stride;
    // Wipes what the slot's last object left behind, as the header's constructor covers only its
    // own fields.
    std::memset(record, 0, pool->size);
    auto* object = new (record) GameObj;
    object->type = static_cast<uint8_t>(type);
    object->value = value;
    object->priority = kGameObjDefaultPriority;
    // Comes last so that the callback sees a filled header and may copy it, as IconInit in the
    // icon module does.
    if (pool->init != nullptr)
        pool->init(object, argument);
    return object;
}

void GameObjDestroy(GameObj* object)
{
    if (object != nullptr)
        ReleaseObject(object);
}

// Equal priorities give 0, and Insert passes only entries that compare negative, so a new object
// runs ahead of those already there with its priority.
int32_t GameObjComparePriority(GameObj* const& existing, GameObj* const& added)
{
    if (existing->priority < added->priority)
        return -1;
    return existing->priority > added->priority ? 1 : 0;
}

GameObjList* GameObjListMake(uint32_t capacity, int32_t kind, GameObjCompare compare, GameObjMatch match,
                             uint32_t stages, int32_t defaultMode, int32_t fixedStep)
{
    auto* list = new (std::nothrow) GameObjList;
    if (list == nullptr)
        return nullptr;
    list->capacity = capacity;
    list->kind = kind;
    list->compare = compare != nullptr ? compare : GameObjComparePriority;
    list->match = match;
    list->stages = std::max(stages, 1u);
    list->defaultMode = defaultMode;
    list->fixedStep = fixedStep;
    list->handlers.assign(size_t{kGameObjMaxTypes} * list->stages, nullptr);
    list->objects.reserve(capacity);
    return list;
}

void GameObjListSetHandler(GameObjList* list, uint32_t type, uint32_t stage, GameObjHandler handler)
{
    if (list != nullptr && type < kGameObjMaxTypes && stage < list->stages)
        list->handlers[size_t{type} * list->stages + stage] = handler;
}

void GameObjListCopyHandlers(GameObjList* to, const GameObjList* from)
{
    // The stage count is the row width, so a table means something else at another width: cell 5
    // is type 2, stage 1 with two stages but type 1, stage 2 with three.
    if (to != nullptr && from != nullptr && to->stages == from->stages)
        to->handlers = from->handlers;
}

namespace {

bool Insert(GameObjList* list, GameObj* object)
{
    if (list->objects.size() >= list->capacity)
        return false;
    auto at = list->objects.begin();
    while (at != list->objects.end() && list->compare(*at, object) < 0)
        ++at;
    list->objects.insert(at, object);
    return true;
}

std::vector<GameObj*>::iterator SlotOf(GameObjList* list, GameObj* object)
{
    for (auto at = list->objects.begin(); at != list->objects.end(); ++at) {
        if (list->match != nullptr) {
            GameObj* const* found = nullptr;
            // The match reports the address of a slot inside the list's own array, so the distance
            // from its start is the index to return.
            if (list->match(*at, &found, object) >= 0 && found != nullptr)
                return list->objects.begin() + (found - list->objects.data());
        } else if (*at == object) {
            return at;
        }
    }
    return list->objects.end();
}

// Spends the time in steps. With a fixed step of 16, 10 carried over and a time of 40, the total
// of 50 makes three steps and leaves 2 for the next run. Without one, the whole time is a single
// step.
void Run(GameObjList* list, int32_t time, int32_t mode, uint32_t stage)
{
    if (mode < 0 || mode > static_cast<int32_t>(GameObjRunMode::SingleStage))
        return;
    const bool fixed = list->fixedStep != kNoFixedStep;
    int32_t total = fixed ? time + list->accumulator : time;
    const int32_t step = fixed ? list->fixedStep : time;
    // Also keeps the loop finite, since a step of 0 would never use up the total. An empty list
    // drops the time instead of saving it up.
    if (list->objects.empty() || step <= 0)
        return;
    const GameObjTraceHook trace = Objects().trace;
    while (total >= step) {
        switch (static_cast<GameObjRunMode>(mode)) {
        case GameObjRunMode::ObjectMajor:
            // Indexes and a size read afresh each time allow for handlers that add to the list,
            // which would invalidate iterators.
            for (size_t i = 0; i < list->objects.size(); ++i)
                for (uint32_t s = 0; s < list->stages; ++s)
                    if (GameObjHandler h = list->Handler(list->objects[i]->type, s))
                        (void)h(list->objects[i], step);
            break;
        case GameObjRunMode::StageMajor:
            for (uint32_t s = 0; s < list->stages; ++s)
                for (size_t i = 0; i < list->objects.size(); ++i)
                    if (GameObjHandler h = list->Handler(list->objects[i]->type, s))
                        (void)h(list->objects[i], step);
            break;
        case GameObjRunMode::SingleStage:
            for (size_t i = 0; i < list->objects.size(); ++i) {
                GameObj* object = list->objects[i];
                GameObjHandler h = list->Handler(object->type, stage);
                if (h == nullptr)
                    continue;
                if (trace != nullptr)
                    trace(object->type, stage, step, 0);
                (void)h(object, step);
                if (trace != nullptr)
                    trace(object->type, stage, step, 1);
            }
            break;
        }
        total -= step;
    }
    list->accumulator = fixed ? total : 0;
}

}  // namespace

ErrorCode GameObjListAdd(GameObjList* list, GameObj* object)
{
    if (list == nullptr || object == nullptr || !Insert(list, object))
        return core::SetLastErrorCode(ErrorCode::PoolEmpty);
    ++object->listCount;
    return core::SetLastErrorCode(ErrorCode::Ok);
}

GameObj* GameObjListCreate(GameObjList* list, uint32_t type, uint8_t value, void* argument)
{
    GameObj* object = GameObjCreate(type, value, argument);
    if (object != nullptr)
        (void)GameObjListAdd(list, object);
    return object;
}

// Takes out one entry and never destroys, even when the count reaches 0; the caller decides what
// becomes of the object.
uint32_t GameObjListRemove(GameObjList* list, GameObj* object)
{
    if (list == nullptr || object == nullptr)
        return 0;
    const auto slot = SlotOf(list, object);
    if (slot == list->objects.end())
        return object->listCount;
    list->objects.erase(slot);
    if (object->listCount > 0)
        --object->listCount;
    return object->listCount;
}

void GameObjListRemoveDestroy(GameObjList* list, GameObj* object)
{
    (void)GameObjListRemove(list, object);
    // Goes whatever the count says, so no other list may still hold the object.
    GameObjDestroy(object);
}

ErrorCode GameObjListSetPriority(GameObjList* list, GameObj* object, uint16_t priority)
{
    (void)GameObjListRemove(list, object);
    // Set between removal and insertion, as only insertion sorts. Other lists holding the object
    // keep it at its old place, and an object that was not in this list is added to it.
    object->priority = priority;
    return GameObjListAdd(list, object);
}

void GameObjListClear(GameObjList* list)
{
    if (list == nullptr)
        return;
    std::vector<GameObj*> held;
    // Emptied before the destroy callbacks run, so a callback that touches this list cannot
    // disturb the walk.
    held.swap(list->objects);
    for (GameObj* object : held) {
        if (object->listCount > 0)
            --object->listCount;
        // An object held by two lists drops from 2 to 1 here and lives on until the other is
        // cleared.
        if (object->listCount == 0)
            ReleaseObject(object);
    }
}

void GameObjListDestroy(GameObjList* list)
{
    GameObjListClear(list);
    delete list;
}

namespace {

bool InsertIntoCopy(GameObj* const& slot, void* copy, void*)
{
    (void)GameObjListAdd(static_cast<GameObjList*>(copy), slot);
    return true;
}

}  // namespace

// Shares the objects instead of duplicating them: the default visit adds each one to the copy and
// so raises its count. The room is just the present number of objects, and the copy starts with no
// time carried over.
GameObjList* GameObjListCopy(GameObjList* list, GameObjVisit visit)
{
    if (list == nullptr || list->objects.empty())
        return nullptr;
    GameObjList* copy = GameObjListMake(static_cast<uint32_t>(list->objects.size()), list->kind, list->compare,
                                        list->match, list->stages, list->defaultMode, list->fixedStep);
    if (copy == nullptr)
        return nullptr;
    copy->handlers = list->handlers;
    const GameObjVisit use = visit != nullptr ? visit : InsertIntoCopy;
    for (GameObj* object : list->objects)
        if (!use(object, copy, nullptr))
            break;
    return copy;
}

void GameObjListForEach(GameObjList* list, GameObjVisit visit, void* first, void* second)
{
    if (list == nullptr || visit == nullptr)
        return;
    // Walks a snapshot, so the visit may add to or remove from the list. It must not destroy an
    // object whose turn is still to come.
    const std::vector<GameObj*> order = list->objects;
    for (GameObj* object : order)
        if (!visit(object, first, second))
            return;
}

uint32_t GameObjListCount(const GameObjList* list, GameObjCount which)
{
    if (list == nullptr)
        return 0;
    const auto used = static_cast<uint32_t>(list->objects.size());
    switch (which) {
    case GameObjCount::Free:
        return list->capacity - used;
    case GameObjCount::Used:
    case GameObjCount::Linked:
        return used;
    case GameObjCount::Capacity:
        return list->capacity;
    }
    return 0;
}

void GameObjListUpdate(GameObjList* list, int32_t time)
{
    if (list != nullptr)
        Run(list, time, list->defaultMode, 0);
}

void GameObjListRunStage(GameObjList* list, int32_t time, uint32_t stage)
{
    if (list != nullptr)
        Run(list, time, static_cast<int32_t>(GameObjRunMode::SingleStage), stage);
}

int32_t GameObjListAccumulator(const GameObjList* list)
{
    return list != nullptr ? list->accumulator : 0;
}

}  // namespace render
