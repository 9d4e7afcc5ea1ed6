/*
 * Ties an exclusive flock to one open descriptor, which the InstanceLock owns and closes when
 * destroyed.
 */
#include "platform/window/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace platform {

// The source is left with -1, so its destructor cannot close the descriptor that has moved here.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

InstanceLock::~InstanceLock()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

std::optional<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& file)
{
    std::error_code error;
    // The error goes unread: if the folder is still missing, open fails below.
    std::filesystem::create_directories(file.parent_path(), error);
    constexpr mode_t kUserReadWrite = 0600;
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kUserReadWrite);
    if (descriptor < 0)
        return std::nullopt;
    // LOCK_NB refuses at once instead of waiting.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return std::nullopt;
    }
    return InstanceLock(descriptor);
}

}  // namespace platform
