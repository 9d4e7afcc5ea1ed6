// The game-object framework: everything that the match and the office draw or step each frame is a game object, a
// record of fixed size from a pool that belongs to its type, held by one or more object lists. A list keeps its
// objects in priority order and owns a table of handlers, one per (type, stage); running a stage calls, for each
// object in order, the handler of its type. The framework knows nothing of what an object is: types, sizes,
// handlers and priorities come from the modules that use it.
//
// An object is destroyed (its type's destroy callback, then back to its pool) when the last list that holds it is
// cleared or destroyed, or when it is destroyed directly. Main thread only.
#pragma once

#include "core/last_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace render {

constexpr auto kGameObjAlreadyStarted = static_cast<core::ErrorCode>(0x90001);
constexpr auto kGameObjNotStarted = static_cast<core::ErrorCode>(0x90002);
constexpr uint32_t kGameObjTypeCount = 47;
constexpr uint32_t kGameObjMaxTypes = 255;
constexpr uint16_t kGameObjDefaultPriority = 2;

/// The header at the start of every object record.
struct GameObj {
    uint8_t type = 0;
    uint8_t value = 0;  ///< given at creation
    uint8_t listCount = 0;
    float position[3] = {0, 0, 0};
    uint16_t priority = kGameObjDefaultPriority;  ///< lists run smaller first
};

/// The type ids of this game.
enum GameObjType : uint8_t {
    kObjPlayer = 0,
    kObjPlayerLite,
    kObjRef,
    kObjBallBoy,
    kObjChainGang,
    kObjSkivor,
    kObjSkivorHead,
    kObjCamGuy,
    kObjCamera,
    kObjBall,
    kObjProp,
    kObjSprite,
    kObjStaticMisc,
    kObjStaticStadium,
    kObjStaticSkivorBooth,
    kObjStaticField,
    kObjStaticQbVision,
    kObjStaticGoalpost,
    kObjStaticFgNet,
    kObjStaticStar,
    kObjStaticMotionIcon,
    kObjStaticReplayTarget,
    kObjStaticLabel,
    kObjStaticPassIntf,
    kObjStaticSky,
    kObjStaticPlyrArrow,
    kObjStaticKickArrow,
    kObjStaticPassArrow,
    kObjStaticDrvSumArrow,
    kObjStaticFirstDownLine,
    kObjStaticSidelineModel,
    kObjStaticOfEnvObj,
    kObjStaticUis,
    kObjStaticJumbotron,
    kObjStaticGeneric,
    kObjStaticOfEnvObjSecondary,
    kObjStaticInfoIcons,
    kObjStaticFatigueIcons,
    kObjStaticMotivateIcons,
    kObjStaticSidePlayerSel,
    kObjUis,
    kObjRParticle,
    kObjRShadow,
    kObjParticles,
    kObjOptics,
    kObjRenderCache,
    kObjTransparentObj,
};
/// "TOTAL_GAMEOBJ_OBJTYPE_" and the type's suffix; empty past the table.
[[nodiscard]] const char* GameObjTypeName(uint32_t type);

using GameObjInitCallback = void (*)(GameObj* object, void* argument);
using GameObjDestroyCallback = void (*)(GameObj* object);
/// Called as handler(object, time step); the result is not used.
using GameObjHandler = int32_t (*)(GameObj* object, int32_t step);
/// Negative when the existing object goes before the new one.
using GameObjCompare = int32_t (*)(GameObj* const& existing, GameObj* const& added);
/// Gives 0 or more to stop the walk, with the found slot stored.
using GameObjMatch = int32_t (*)(GameObj* const& slot, GameObj* const** found, void* unused);
/// True to go on.
using GameObjVisit = bool (*)(GameObj* const& slot, void* first, void* second);
/// Around each handler call of a single-stage run: phase 0 before, 1 after.
using GameObjTraceHook = void (*)(uint32_t type, uint32_t stage, int32_t step, int32_t phase);

core::ErrorCode GameObjInit(uint32_t typeCount);
core::ErrorCode GameObjShutdown();
[[nodiscard]] bool GameObjIsInit();
/// The pool holds objectCount records of objectSize bytes, which must cover the header.
core::ErrorCode GameObjTypeRegister(uint32_t type, uint32_t objectSize, uint32_t objectCount, GameObjInitCallback init,
                                    GameObjDestroyCallback destroy);
core::ErrorCode GameObjTypeUnregister(uint32_t type);
void GameObjSetTraceHook(GameObjTraceHook hook);

/// Zeroed, with the header filled and the init callback run; null with PoolEmpty when the pool is empty.
[[nodiscard]] GameObj* GameObjCreate(uint32_t type, uint8_t value, void* argument);
/// Does not look at the list count.
void GameObjDestroy(GameObj* object);
[[nodiscard]] int32_t GameObjComparePriority(GameObj* const& existing, GameObj* const& added);

enum class GameObjRunMode : int32_t { ObjectMajor = 0, StageMajor = 1, SingleStage = 2 };
enum class GameObjCount : int32_t { Free = 0, Used = 1, Capacity = 2, Linked = 3 };
constexpr int32_t kNoFixedStep = -1;

class GameObjList;

/// Null when the list's memory cannot be had.
[[nodiscard]] GameObjList* GameObjListMake(uint32_t capacity, int32_t kind, GameObjCompare compare, GameObjMatch match,
                                           uint32_t stages, int32_t defaultMode, int32_t fixedStep);
void GameObjListSetHandler(GameObjList* list, uint32_t type, uint32_t stage, GameObjHandler handler);
/// Only between lists of the same stage count.
void GameObjListCopyHandlers(GameObjList* to, const GameObjList* from);
/// PoolEmpty when the list is full; then neither changes.
core::ErrorCode GameObjListAdd(GameObjList* list, GameObj* object);
/// The object is returned even when the full list could not take it.
[[nodiscard]] GameObj* GameObjListCreate(GameObjList* list, uint32_t type, uint8_t value, void* argument);
/// The object's list count after; unchanged for an object the list does not hold.
uint32_t GameObjListRemove(GameObjList* list, GameObj* object);
void GameObjListRemoveDestroy(GameObjList* list, GameObj* object);
core::ErrorCode GameObjListSetPriority(GameObjList* list, GameObj* object, uint16_t priority);
/// Objects whose list count reaches 0 are destroyed.
void GameObjListClear(GameObjList* list);
void GameObjListDestroy(GameObjList* list);
/// Null for an empty list; the copy holds what the visit (by default: everything) inserts.
[[nodiscard]] GameObjList* GameObjListCopy(GameObjList* list, GameObjVisit visit);
void GameObjListForEach(GameObjList* list, GameObjVisit visit, void* first, void* second);
[[nodiscard]] uint32_t GameObjListCount(const GameObjList* list, GameObjCount which);
void GameObjListUpdate(GameObjList* list, int32_t time);
void GameObjListRunStage(GameObjList* list, int32_t time, uint32_t stage);
[[nodiscard]] int32_t GameObjListAccumulator(const GameObjList* list);

}  // namespace render
