// A shared object loaded at run time. Its exports are good for as long as it lives.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

class SharedLibrary {
public:
    /// Nothing, and the host's reason in `error`, when the file can't be loaded.
    [[nodiscard]] static std::optional<SharedLibrary> Load(const std::string& hostPath, std::string& error);

    /// Null when the library exports no such name.
    [[nodiscard]] void* Find(const char* name) const;

private:
    explicit SharedLibrary(void* handle);

    std::unique_ptr<void, int (*)(void*)> handle_;
};

}  // namespace platform
