// Threads, and what they synchronise with. Each object is made by its constructor and released by its destructor.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace platform {

/// The thread that holds it may enter it again, and leaves it as often. `try_lock` never waits.
using Lock = std::recursive_mutex;
using LockGuard = std::unique_lock<Lock>;

/// Waiters hold their Lock exactly once, and test their state again on waking.
using CondVar = std::condition_variable_any;

/// Joins when it is destroyed.
using Thread = std::jthread;

/// Starts a thread at once, under a name that debuggers show.
[[nodiscard]] Thread ThreadStart(std::string_view name, std::function<void()> entry);
void NameThisThread(std::string_view name);

/// Keeps the calling thread on one processor while it lives (the first that the process may use), so that a
/// measurement is not moved between processors; the thread's own set is given back when it goes. A thread whose set
/// cannot be read or changed stays as it was.
class ProcessorPin {
public:
    ProcessorPin();
    ~ProcessorPin();
    ProcessorPin(const ProcessorPin&) = delete;
    ProcessorPin& operator=(const ProcessorPin&) = delete;
    /// Whether the thread was pinned.
    [[nodiscard]] bool Pinned() const { return pinned_; }

private:
    bool pinned_ = false;
    std::array<unsigned char, 128> previous_{};  ///< the thread's processor set before, as the host keeps it
};

/// A counter that any thread may raise. With a maximum of 1 it is a lock that another thread may release.
class Semaphore {
public:
    Semaphore(int32_t initial, int32_t maximum) : count_(initial), maximum_(maximum) {}

    /// Waits until the count is above 0, and lowers it.
    void Wait();

    /// False, with nothing changed, when the count would pass the maximum.
    bool Post(int32_t count = 1);

private:
    std::mutex mutex_;
    std::condition_variable raised_;
    int32_t count_;
    int32_t maximum_;
};

}  // namespace platform
