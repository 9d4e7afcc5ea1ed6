// A scratch installation for file and resource tests: a fresh folder as the file system's roots, with the program
// and the user's data folders moved into it. The heaps come from the tests' environment.
#pragma once

#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace core::test {

// Derived tests get a running file system whose install and program roots are both empty at the
// start. Everything they write must stay below root_, since that is all the teardown deletes.
class FileFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kHandles = 84;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests that run at the same time out of
        // each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("strandel-" + std::string(info->test_suite_name()) + "-" +
                                                          info->name() + "-" + std::to_string(::getpid()));
        // A run that died earlier may have left a folder under the same process id.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "install");
        std::filesystem::create_directories(root_ / "program");
        // The userdata folder is only named, not made, so it is absent until something writes
        // there.
        platform::SetHostFolders(root_ / "program", root_ / "userdata");
        FsConfig config;
        config.roots[0] = Install();
        config.roots[5] = Program();
        config.handleCount = kHandles;
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_EQ(FsInit(config), ErrorCode::Ok);
    }

    void TearDown() override
    {
        (void)FsShutdown();
        // The folder override outlasts the fixture unless it is cleared. The tree goes last, once
        // the file system has shut down.
        platform::SetHostFolders(std::nullopt, std::nullopt);
        std::filesystem::remove_all(root_);
    }

    // The closing slash lets a test append a file name directly. UserData gives a path instead, to
    // be joined with its own operator.
    std::string Install() const { return (root_ / "install").string() + "/"; }
    std::string Program() const { return (root_ / "program").string() + "/"; }
    std::filesystem::path UserData() const { return root_ / "userdata"; }

    static void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes)
    {
        // Missing parent folders are made here, so a test can write "data0/both.txt" without
        // preparing data0.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static void WriteText(const std::filesystem::path& path, std::string_view text)
    {
        WriteFile(path, std::as_bytes(std::span(text)));
    }

    static std::vector<std::byte> RandomBytes(size_t count, uint32_t seed)
    {
        // The standard fixes this generator's sequence, so a seed gives the same bytes on every
        // platform. Each draw keeps its low eight bits.
        std::mt19937 generator(seed);
        std::vector<std::byte> bytes(count);
        for (std::byte& b : bytes)
            b = static_cast<std::byte>(generator());
        return bytes;
    }

    std::filesystem::path root_;
};

}  // namespace core::test
