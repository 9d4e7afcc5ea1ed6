#include "kiv/memory/collector.h"

#include <vector>

#include "kiv/actions/interpreter.h"
#include "kiv/actions/scope.h"
#include "kiv/builtins/listeners.h"
#include "kiv/display/cih.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/pool_data.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/native_hash.h"
#include "kiv/values/value.h"

namespace kiv {

namespace {

/// Every object alive in the pool, gathered before any of them is touched, so that freeing one during the walk
/// cannot disturb it.
std::vector<KivValue*> LiveObjects()
{
    std::vector<KivValue*> objects;
    const VARNA_PoolManager* pool = KivAllocator::Tracked();
    if (!pool)
        return objects;
    for (void* block = pool->FirstLiveBlock(); block; block = pool->NextLiveBlock(block))
        objects.push_back(static_cast<KivValue*>(block));
    return objects;
}

void MarkRoots(const std::vector<KivValue*>& objects)
{
    for (KivValue* object : objects) {
        if (object->getGCRoot() != 0)
            KivMark(object);
    }
    KivInterpreter().MarkStacks();
    KivMarkRegisters();
    KivMarkLevelRoots();
    if (const KivAnimationPoolData* data = KivPoolData())
        data->Mark();
    KivMarkListenerLists();
    if (const KivNativeHash* classes = KivRegisteredClasses())
        classes->MarkValues();
}

}  // namespace

uint32_t KivCollectGarbage()
{
    KivReleasePass();
    const std::vector<KivValue*> objects = LiveObjects();
    MarkRoots(objects);
    KivSetSweepPhase(true);
    for (KivValue* object : objects) {
        if (!object->getGCMark()) {
            object->Unlink();
            object->ReleaseReferences();
        }
    }
    uint32_t deleted = 0;
    for (KivValue* object : objects) {
        if (object->getGCMark()) {
            object->setGCMark(false);
        } else {
            object->Delete();
            ++deleted;
        }
    }
    KivSetSweepPhase(false);
    KivReleasePass();
    KivPurgeSmallValueFreeLists();
    return deleted;
}

void KivReleaseAllObjects()
{
    // Registers let go first: nothing may release an object after the deletes below.
    KivRegisterFileDestroy();
    // Flushed first, so that no listed value is destroyed a second time by the deletes below.
    KivReleasePass();
    const std::vector<KivValue*> objects = LiveObjects();
    KivSetSweepPhase(true);
    for (KivValue* object : objects) {
        object->Unlink();
        object->ReleaseReferences();
    }
    for (KivValue* object : objects)
        object->Delete();
    KivSetSweepPhase(false);
    KivReleasePass();
    KivPurgeSmallValueFreeLists();
}

void KivCollect(bool finalTeardown)
{
    if (finalTeardown)
        KivReleaseAllObjects();
    else
        (void)KivCollectGarbage();
}

uint32_t KivLiveObjectCount()
{
    return static_cast<uint32_t>(LiveObjects().size());
}

}  // namespace kiv
