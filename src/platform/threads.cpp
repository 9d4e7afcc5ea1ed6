/*
 * Starts named threads, and implements a counting semaphore over a mutex and condition variable
 * and a scope object that pins the calling thread to one processor.
 */
#include "platform/threads.h"

#include <cstring>
#include <string>

#include <pthread.h>
#include <sched.h>

namespace platform {

Thread ThreadStart(std::string_view name, std::function<void()> entry)
{
    // The name is copied into the closure because the viewed text may be gone before the thread
    // runs.
    return Thread([name = std::string(name), entry = std::move(entry)] {
        NameThisThread(name);
        entry();
    });
}

void NameThisThread(std::string_view name)
{
    // Linux allows 16 bytes including the closing null and refuses a longer name outright, so it
    // is cut.
    constexpr size_t kLongestName = 15;
    pthread_setname_np(pthread_self(), std::string(name.substr(0, kLongestName)).c_str());
}

void Semaphore::Wait()
{
    std::unique_lock guard(mutex_);
    raised_.wait(guard, [this] { return count_ > 0; });
    --count_;
}

bool Semaphore::Post(int32_t count)
{
    const std::lock_guard guard(mutex_);
    // Subtracting avoids overflow in the sum: with maximum 3 and count 2, a Post of 2 fails
    // because 2 > 1.
    if (count < 0 || count > maximum_ - count_)
        return false;
    count_ += count;
    raised_.notify_all();
    return true;
}

ProcessorPin::ProcessorPin()
{
    static_assert(sizeof(cpu_set_t) <= sizeof(previous_));
    cpu_set_t current;
    if (pthread_getaffinity_np(pthread_self(), sizeof current, &current) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &current))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0)
            return;
        std::memcpy(previous_.data(), &current, sizeof current);
        pinned_ = true;
        sched_yield();
        return;
    }
}

// Must run on the thread that was pinned, as it acts on the calling thread.
ProcessorPin::~ProcessorPin()
{
    if (!pinned_)
        return;
    cpu_set_t previous;
    std::memcpy(&previous, previous_.data(), sizeof previous);
    (void)pthread_setaffinity_np(pthread_self(), sizeof previous, &previous);
    sched_yield();
}

}  // namespace platform
