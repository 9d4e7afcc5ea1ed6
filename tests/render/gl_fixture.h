// An OpenGL device in a hidden window, for tests that read back what it drew. The host's off-screen video driver
// is chosen when no display is given, so the tests run on machines with no screen.
#pragma once

#include "platform/graphics/opengl_device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace test {

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

inline Rgba FromArgb(uint32_t argb)
{
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF),
            static_cast<int>(argb >> 24)};
}

/// Keeps the host's OpenGL library loaded for the whole run, so that the leak checker can still name the driver
/// for the memory it keeps, and the suppressions for the driver apply.
inline bool& GlLibraryKept()
{
    static bool kept = false;
    return kept;
}

inline void KeepGlLibraryLoaded()
{
    if (!GlLibraryKept())
        GlLibraryKept() = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
}

/// For a test that must start the video system afresh.
inline void LetGlLibraryGo()
{
    if (!GlLibraryKept())
        return;
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GlLibraryKept() = false;
}

inline std::unique_ptr<platform::gfx::Device> MakeGlDevice(uint32_t width, uint32_t height)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    KeepGlLibraryLoaded();
    platform::gfx::PresentParams params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.presentInterval = 0;
    std::string error;
    auto device = platform::gfx::CreateOpenGlDevice({"test", width, height, true}, params, error);
    EXPECT_NE(device, nullptr) << error;
    return device;
}

/// The back buffer as ARGB words, rows from the top.
inline std::vector<uint32_t> ReadBack(platform::gfx::Device& device)
{
    using namespace platform::gfx;
    Surface* back = nullptr;
    std::vector<uint32_t> pixels;
    if (device.GetBackBuffer(0, back) != Result::Ok)
        return pixels;
    SurfaceDesc desc = back->Desc();
    LockedRect locked;
    if (back->Lock(locked, nullptr, kLockReadOnly) == Result::Ok) {
        pixels.resize(static_cast<size_t>(desc.width) * desc.height);
        for (uint32_t y = 0; y < desc.height; ++y)
            std::memcpy(&pixels[y * desc.width], static_cast<uint8_t*>(locked.bits) + y * locked.pitch, desc.width * 4);
        (void)back->Unlock();
    }
    back->Release();
    return pixels;
}

/// A channel as a byte, as the formula says it from 0..1 values.
inline int Byte(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

/// Where pictures that a person should look at are saved: the build folder, above the test program's own.
inline std::filesystem::path PictureFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

/// ARGB words, rows from the top, as a 24-bit bitmap file (rows from the bottom, each padded to four bytes).
inline bool SaveBmp(const std::filesystem::path& file, const std::vector<uint32_t>& pixels, uint32_t width,
                    uint32_t height)
{
    constexpr uint32_t kHeaderBytes = 54;
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bytes(kHeaderBytes + size_t{rowBytes} * height);
    auto put = [&](size_t at, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, kHeaderBytes, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, rowBytes * height, 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            put(kHeaderBytes + size_t{height - 1 - y} * rowBytes + x * 3, pixels[size_t{y} * width + x] & 0xFFFFFF, 3);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace test
