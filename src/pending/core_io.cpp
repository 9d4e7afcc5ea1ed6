#include "pending/core_io.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace pending {

bool FileReadWhole(std::string_view name, std::vector<uint8_t>& bytes)
{
    std::ifstream file(std::string(name), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool FileWriteWhole(std::string_view name, std::span<const uint8_t> bytes)
{
    const std::filesystem::path path(name);
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

bool ResourceItemSize(std::string_view, int32_t, size_t& size)
{
    size = 0;
    return false;
}

bool ResourceItemRead(std::string_view, int32_t, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    return false;
}

bool ResourceItemWrite(std::string_view, int32_t, std::span<const uint8_t>)
{
    return false;
}

}  // namespace pending
