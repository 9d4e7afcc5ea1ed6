// The collector of the object pool: mark and sweep over every live block of the pool, so that cycles of script
// objects that no root reaches are freed. Roots are the objects with a non-zero root count, the interpreter's
// stacks and registers, the level roots, the pool data (queue, intervals, drag, input scope), the listener lists
// and the registered classes. The shutdown release breaks every reference and frees every object.
#pragma once

#include <cstdint>

namespace kiv {

/// One collection: flush the release list, mark from the roots, break the references of the unmarked objects,
/// delete them, flush again and trim the small-value free lists. Answers the number of objects deleted.
uint32_t KivCollectGarbage();
/// Shutdown: the registers are emptied, every object's references are broken and every object is deleted.
void KivReleaseAllObjects();
/// The collection step of the runtime update; `finalTeardown` releases everything.
void KivCollect(bool finalTeardown);
/// The objects of the pool that are alive now.
[[nodiscard]] uint32_t KivLiveObjectCount();

}  // namespace kiv
