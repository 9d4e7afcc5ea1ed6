// The single-instance lock: a file in the user's data folder that one running game holds locked. A second start
// finds it held and leaves at once. The lock goes with the process, so a crashed game never blocks the next start.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

class InstanceLock {
public:
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    ~InstanceLock();

    /// Nothing when another process holds the lock. A lock file that cannot be made at all counts as held, so
    /// that two copies never run on one user's files.
    [[nodiscard]] static std::optional<InstanceLock> Acquire(const std::filesystem::path& file);

private:
    explicit InstanceLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace platform
