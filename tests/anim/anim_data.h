// The compiled "animdata.dat", opened as the game opens it, for tests of the people clips and the figure skeleton.
#pragma once

#include "anim/people_clips.h"
#include "core/file_fixture.h"

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_loading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace anim::testing {

// Holds the whole file in memory and opens it there, with a 4 MB main heap and the resource system
// started for it. A test makes one as a local; its end closes everything again.
class AnimData {
public:
    AnimData()
    {
        std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / kAnimDataFile, std::ios::binary);
        const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
        bytes_.resize(chars.size());
        std::memcpy(bytes_.data(), chars.data(), chars.size());
        // A constructor cannot use gtest's ASSERT macros, so a failure is recorded and
        // construction goes on. The destructor therefore tests file_ before closing it.
        EXPECT_FALSE(bytes_.empty()) << "animdata.dat was not compiled";
        constexpr uint32_t kHeapBytes = 4 << 20;
        EXPECT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        (void)core::ResInit({4, 0});
        file_ = core::ResOpenMemory(bytes_, "animdata.mem");
        EXPECT_NE(file_, nullptr);
    }
    ~AnimData()
    {
        // Undoes the constructor in reverse, the heap last. bytes_ is still alive here, as members
        // go after the destructor's body.
        if (file_)
            (void)core::ResClose(file_);
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    // A copy would close the file and shut the systems down a second time.
    AnimData(const AnimData&) = delete;
    AnimData& operator=(const AnimData&) = delete;

    [[nodiscard]] core::ResFileT* File() const { return file_; }

    [[nodiscard]] std::vector<std::byte> Item(uint32_t item) const
    {
        std::vector<std::byte> out(core::ResGetItemSize(file_, item));
        EXPECT_EQ(core::ResReadItem(file_, item, out), core::ErrorCode::Ok);
        return out;
    }

private:
    std::vector<std::byte> bytes_;
    core::ResFileT* file_ = nullptr;
};

/// The compiled animation data as a file of a scratch installation, read through the file system's workers.
class AnimDataFileTest : public core::test::FileFixture {
protected:
    // The heap comes first, and the data is copied into the scratch installation before it is
    // opened there by name.
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 4 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        FileFixture::SetUp();
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        std::filesystem::copy_file(std::filesystem::path(STRANDEL_DATA_DIR) / kAnimDataFile,
                                   Install() + std::string(kAnimDataFile));
        file_ = core::ResOpen(kAnimDataFile, core::FsDeviceOf(core::FsKind::Install));
        ASSERT_NE(file_, nullptr);
    }
    // The stream timing goes back to zeros before the close, whether or not the test called Timed.
    // The rest mirrors SetUp.
    void TearDown() override
    {
        (void)core::ResSetStreamTiming(file_, 0, 0, 0, 0);
        (void)core::ResClose(file_);
        (void)core::ResShutdown();
        FileFixture::TearDown();
        core::MemShutdown();
    }

    /// Completions wait for the clock from now on.
    void Timed()
    {
        ASSERT_EQ(core::ResSetStreamTiming(file_, 100, 5, 100000, 10), core::ErrorCode::Ok);
        core::ResStreamPoll(100);
    }

    /// Until the file system's workers have read everything started.
    static void Settle()
    {
        // Query is asked again and again, with no time limit. Completions may still be held after
        // this: under Timed a test goes on to call ResStreamPoll.
        while (core::ResWaitIdle(core::ResWaitMode::Query) != 0)
            std::this_thread::yield();
    }

    std::vector<std::byte> Item(uint32_t item) const
    {
        std::vector<std::byte> out(core::ResGetItemSize(file_, item));
        EXPECT_EQ(core::ResReadItem(file_, item, out), core::ErrorCode::Ok);
        return out;
    }

    // Open to derived fixtures, which pass it on to the bank table's configuration.
    core::ResFileT* file_ = nullptr;
};

}  // namespace anim::testing
