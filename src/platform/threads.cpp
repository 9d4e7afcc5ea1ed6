#include "platform/threads.h"

#include <string>

#include <pthread.h>

namespace platform {

Thread ThreadStart(std::string_view name, std::function<void()> entry)
{
    return Thread([name = std::string(name), entry = std::move(entry)] {
        NameThisThread(name);
        entry();
    });
}

void NameThisThread(std::string_view name)
{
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
    if (count < 0 || count > maximum_ - count_)
        return false;
    count_ += count;
    raised_.notify_all();
    return true;
}

}  // namespace platform
