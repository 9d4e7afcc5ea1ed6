/*
 * Exercises the recursive lock, the counting semaphore and the condition variable with real
 * threads. Results are read only after the threads that write them have been joined, either
 * directly or by clearing the vector that holds them.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace platform {
namespace {

TEST(Threads, LockIsRecursiveAndTryLockNeverWaits)
{
    Lock lock;
    const LockGuard outer(lock);
    const LockGuard inner(lock);  // the holder may enter again
    // Starts as true, so that the false below can only come from the other thread's attempt.
    bool otherGotIt = true;
    Thread other = ThreadStart("try", [&] { otherGotIt = lock.try_lock(); });
    other.join();
    EXPECT_FALSE(otherGotIt);
}

TEST(Threads, SemaphoreKeepsItsMaximum)
{
    Semaphore semaphore(0, 2);
    EXPECT_TRUE(semaphore.Post(2));
    EXPECT_FALSE(semaphore.Post()) << "past the maximum, nothing changes";
    semaphore.Wait();
    // The wait took the count from 2 to 1, so there is room for one again.
    EXPECT_TRUE(semaphore.Post());
    EXPECT_FALSE(semaphore.Post(-1));
}

TEST(Threads, SemaphoreReleasesAsManyWaitersAsItIsPosted)
{
    constexpr int kWaiters = 3;
    Semaphore semaphore(0, kWaiters);
    std::atomic<int> through = 0;
    std::vector<Thread> waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.push_back(ThreadStart("waiter", [&] {
            semaphore.Wait();
            ++through;
        }));
    // The post may come before some threads wait; the semaphore keeps the count for them.
    EXPECT_TRUE(semaphore.Post(kWaiters));
    waiters.clear();  // joins them
    EXPECT_EQ(through, kWaiters);
}

TEST(Threads, BroadcastWakesEveryWaiterThatTestsItsState)
{
    Lock lock;
    CondVar changed;
    int generation = 0;
    std::atomic<int> woken = 0;
    std::vector<Thread> waiters;
    std::atomic<int> waiting = 0;
    for (int i = 0; i < 2; ++i) {
        waiters.push_back(ThreadStart("cond", [&] {
            LockGuard guard(lock);
            ++waiting;
            changed.wait(guard, [&] { return generation > 0; });
            ++woken;
        }));
    }
    // Each waiter raises the count while it holds the lock and gives the lock up only inside the
    // wait. Once both are counted and the lock is taken below, both are therefore waiting.
    while (waiting < 2)
        std::this_thread::yield();
    {
        const LockGuard guard(lock);
        ++generation;
    }
    changed.notify_all();
    waiters.clear();
    EXPECT_EQ(woken, 2);
}

}  // namespace
}  // namespace platform
