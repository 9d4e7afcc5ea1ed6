// Opens the fuzzer's bytes as a resource file, from memory and from the disk, and as a quick-load pack, and loads
// every item that a file that opened claims to hold.
#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_loading.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include <unistd.h>

namespace {

// 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB, for the one heap that the loads below
// draw on.
constexpr uint32_t kFuzzHeapSize = 256U << 20;

// The process id in the name keeps fuzzers that run side by side from overwriting each other's
// resource file.
std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("strandel-pack-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The initializer of a function-local static runs once per process, so later inputs reuse the same
// heap, file system and resource system. A failed start aborts, since no input could be tested
// without them.
void StartOnce()
{
    static const bool started = [] {
        using namespace core;
        FsConfig config;
        config.roots[0] = Folder().string() + "/";
        config.handleCount = 4;
        if (MemInit({"MAIN", MemHeapId::Main, SystemMemory{}, kFuzzHeapSize}) != ErrorCode::Ok ||
            FsInit(config) != ErrorCode::Ok || ResInit({8, 0}) != ErrorCode::Ok)
            std::abort();
        ResPackInit(1);
        return true;
    }();
    (void)started;
}

void LoadEverything(core::ResFileT* file)
{
    using namespace core;
    if (!file)
        return;
    const uint32_t count = ResItemCount(file);
    for (uint32_t item = 0; item < count; ++item) {
        std::byte* data = ResGetItem(file, item, MemHeapId::Main);
        const uint32_t size = ResGetItemSize(file, item);
        // Every byte of a loaded item must be readable: the sanitizer checks the claim.
        volatile std::byte sink{};
        // A null item is skipped here, whatever size is reported for it.
        for (uint32_t i = 0; data && i < size; ++i)
            sink = data[i];
        (void)sink;
        (void)ResReleaseItem(file, item);
    }
    (void)ResFindItem(file, "roster");
    (void)ResMakeResident(file, MemHeapId::Main, ResWhole::WholeFile);
    // With a count of 0, count - 1 would wrap to 4,294,967,295.
    if (count > 0)
        (void)ResLoadItemAsync(file, count - 1, MemHeapId::Main, 100, nullptr);
    (void)ResWaitIdle(ResWaitMode::Wait);
    // Closes until neither name is open, so the next input starts without leftovers. The break
    // keeps a failing close from looping forever.
    while (ResIsFileOpen("fuzz.res") || ResIsFileOpen("fuzz.mem"))
        if (ResClose(file) != ErrorCode::Ok)
            break;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace core;
    StartOnce();
    std::vector<std::byte> image(reinterpret_cast<const std::byte*>(data),
                                 reinterpret_cast<const std::byte*>(data) + size);
    LoadEverything(ResOpenMemory(image, "fuzz.mem"));

    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before ResOpen reads it.
    std::ofstream(Folder() / "fuzz.res", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LoadEverything(ResOpen("fuzz.res", FsDeviceOf(FsKind::Install)));
    if (ResPackOpen("fuzz.res", FsDeviceOf(FsKind::Install), MemHeapId::Main))
        (void)ResPackClose("fuzz.res");
    return 0;
}
