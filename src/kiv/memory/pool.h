// The runtime's pooled memory. Two pool managers carve fixed blocks out of large pools taken from the host and
// recycle freed blocks on one free list per block size: the general pool serves strings, small values, hash slots
// and every other runtime structure; the object pool serves the collectable script objects. Blocks come in 8-byte
// granules, so every block is aligned for any runtime object. Each object-pool block carries a small header with
// its size and an explicit live mark, so that the collector can walk all live objects without a separate list and
// without knowing their layout. Pooled memory goes back to the host only when its manager is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kiv/runtime/host_functions.h"

namespace kiv {

inline constexpr uint32_t kPoolGranule = 8;

/// One pool: a header at the start of a host block, then blocks carved upward.
class VARNA_MemPool {
public:
    void SetupPool(VARNA_MemPool* next, uint32_t size);
    [[nodiscard]] VARNA_MemPool* GetNextPool() const { return next_; }
    [[nodiscard]] bool CanFitBytes(uint32_t n) const { return remaining_ >= n; }
    /// Carves n bytes off the unused end; the caller has checked `CanFitBytes`.
    uint8_t* ConsumeBytes(uint32_t n);
    [[nodiscard]] uint8_t* GetFirstItem() const;
    [[nodiscard]] bool PtrIsInThisPool(const void* p) const;
    [[nodiscard]] uint32_t GetBytesUsed() const { return total_ - remaining_; }

private:
    VARNA_MemPool* next_;
    uint32_t total_;
    uint32_t remaining_;
};

/// Whether blocks carry the size-and-live-mark header that the live-block walk reads.
enum class KivBlockHeaders : uint8_t { None, SizeAndLiveMark };

struct VarnaPoolOptions {
    uint32_t firstPoolSize = 65536;
    uint32_t laterPoolSize = 16384;
    uint32_t minimumSize = kPoolGranule;
    uint32_t maxSmallSize = 256;
    bool doublyLinked = false;
    KivBlockHeaders headers = KivBlockHeaders::None;
};

class VARNA_PoolManager {
public:
    /// Builds a manager in memory from the host; null when the host gives none.
    [[nodiscard]] static VARNA_PoolManager* Create(const KivUserFunctions& host, const VarnaPoolOptions& options);
    /// Returns every pool, every outside allocation and the manager itself to the host.
    static void Destroy(VARNA_PoolManager* manager);

    /// A block of at least `size` bytes, or null when the host has no memory. Sizes above the largest small size
    /// become outside allocations, straight from the host.
    [[nodiscard]] void* Allocate(size_t size);
    /// The caller passes the size it allocated with. True when the block went onto a free list, false when it was
    /// an outside allocation given back to the host.
    bool Free(void* block, size_t size);
    [[nodiscard]] bool HasFreeBlockBySize(size_t size) const;

    /// The walk over live blocks of a manager with headers, newest pool first, then the outside allocations.
    [[nodiscard]] void* FirstLiveBlock() const;
    [[nodiscard]] void* NextLiveBlock(const void* block) const;
    /// Marks a block live or free without moving it; the collector's tracked allocations use it.
    static void SetLive(void* block, bool live);
    [[nodiscard]] static bool IsLive(const void* block);

    [[nodiscard]] uint32_t BytesInPools() const;
    [[nodiscard]] int32_t LiveCount() const { return liveCount_; }
    [[nodiscard]] int32_t FreeCount() const { return freeCount_; }
    [[nodiscard]] uint32_t RoundedSize(size_t size) const;
    [[nodiscard]] uint32_t MaxSmallSize() const { return options_.maxSmallSize; }

    struct _OutsideAllocationT {
        _OutsideAllocationT* next;
        _OutsideAllocationT* previous;
    };
    [[nodiscard]] static constexpr size_t GetStructOverHead() { return sizeof(_OutsideAllocationT); }
    [[nodiscard]] static void* GetReturnedPointer(_OutsideAllocationT* header);
    [[nodiscard]] static _OutsideAllocationT* GetStructPointerFromReturnedPointer(void* p);

private:
    VARNA_PoolManager(const KivUserFunctions& host, const VarnaPoolOptions& options) : host_(host), options_(options) {}
    [[nodiscard]] uint32_t HeaderBytes() const;
    [[nodiscard]] void* AllocateOutside(size_t size);
    [[nodiscard]] void* Carve(uint32_t rounded);
    [[nodiscard]] void* ScanFrom(const VARNA_MemPool* pool, const uint8_t* at) const;
    [[nodiscard]] void* FirstOutside() const;

    const KivUserFunctions& host_;
    VarnaPoolOptions options_;
    void** freeLists_ = nullptr;
    VARNA_MemPool* pools_ = nullptr;
    _OutsideAllocationT* outside_ = nullptr;
    int32_t liveCount_ = 0;
    int32_t freeCount_ = 0;
};

/// The runtime's two managers, reached from every runtime class's allocation functions.
class KivAllocator {
public:
    [[nodiscard]] static void* Alloc(size_t size);
    static void Free(void* block, size_t size);
    /// Object pool: the block is marked live.
    [[nodiscard]] static void* AllocTracked(size_t size);
    static void FreeTracked(void* block, size_t size);
    [[nodiscard]] static VARNA_PoolManager* General();
    [[nodiscard]] static VARNA_PoolManager* Tracked();
};

/// Creates both managers with the host's memory; the object pool's limits cover every collectable class.
[[nodiscard]] bool KivCreatePools(const KivUserFunctions& host, uint32_t objectFirstPool, uint32_t objectLaterPool,
                                  uint32_t generalFirstPool, uint32_t generalLaterPool);
/// Destroys both managers; the runtime has been shut down before.
void KivFreePools();
/// The host table the pools were created with; the runtime reads every callback through it.
[[nodiscard]] const KivUserFunctions& KivHost();
[[nodiscard]] bool KivHasPools();

/// General-pool arrays whose byte count is stored in front of them, for releases that do not know it.
[[nodiscard]] void* KivAllocSized(size_t n);
void KivFreeSized(void* p);

/// Class-level allocation for runtime classes: general pool or object pool.
struct KivGeneralAllocated {
    static void* operator new(size_t size) noexcept { return KivAllocator::Alloc(size); }
    static void operator delete(void* p, size_t size) { KivAllocator::Free(p, size); }
};

}  // namespace kiv
