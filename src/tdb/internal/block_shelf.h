// Blocks of one size that a thread frees, kept for its next objects of that size.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace tdb {

/// A shelf of freed blocks of `kBytes`, one for each thread and kind of object. Objects of a few kilobytes that are
/// made and freed by the hundred thousand (a join for every cursor that opens) would each take the allocator's slow
/// path for blocks of their size; from the shelf they take two loads. A class gives it its operator new and delete.
template <class Owner, size_t kBytes, size_t kKept = 8>
class BlockShelf {
public:
    BlockShelf() = default;
    BlockShelf(const BlockShelf&) = delete;
    BlockShelf& operator=(const BlockShelf&) = delete;
    ~BlockShelf()
    {
        while (free_ != nullptr)
            ::operator delete(std::exchange(free_, free_->next));
        gone = true;
    }

    static void* Take(size_t bytes)
    {
        BlockShelf* shelf = Mine();
        if (bytes != kBytes || shelf == nullptr || shelf->free_ == nullptr)
            return ::operator new(bytes);
        --shelf->kept_;
        return std::exchange(shelf->free_, shelf->free_->next);
    }

    static void Give(void* block, size_t bytes)
    {
        BlockShelf* shelf = Mine();
        if (bytes != kBytes || shelf == nullptr || shelf->kept_ == kKept) {
            ::operator delete(block);
            return;
        }
        shelf->free_ = new (block) FreeBlock{shelf->free_};
        ++shelf->kept_;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    /// Null once the thread's shelf is gone: objects that outlive it, in objects of static duration, go to the heap.
    static BlockShelf* Mine()
    {
        if (gone)
            return nullptr;
        thread_local BlockShelf shelf;
        return &shelf;
    }

    static thread_local bool gone;
    FreeBlock* free_ = nullptr;
    size_t kept_ = 0;
};

template <class Owner, size_t kBytes, size_t kKept>
thread_local bool BlockShelf<Owner, kBytes, kKept>::gone = false;

}  // namespace tdb
