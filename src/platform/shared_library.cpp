/*
 * Wraps the dynamic loader: Load turns a handle that opened into an object whose pointer calls
 * dlclose when destroyed, and Find looks names up through it.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(void* handle) : handle_(handle, dlclose) {}

std::optional<SharedLibrary> SharedLibrary::Load(const std::string& hostPath, std::string& error)
{
    if (void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL))
        return SharedLibrary(handle);
    error = dlerror();
    return std::nullopt;
}

void* SharedLibrary::Find(const char* name) const
{
    return dlsym(handle_.get(), name);
}

}  // namespace platform
