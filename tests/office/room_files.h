// The compiled rooms for the office's tests: the scene's random streams (the meeting room draws its dressing from
// them), the model chunk handlers the rooms' objects need, and the rooms' two data files opened from memory.
#pragma once

#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "render/models/model_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace office {

inline std::vector<std::byte> ReadDataFile(const char* name)
{
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / name, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

struct RoomFiles {
    core::StateBlockGroup* randomGroup = nullptr;
    bool ownsStreams = false;
    std::vector<std::byte> objectBytes, dressingBytes;
    core::ResFileT* objects = nullptr;
    core::ResFileT* dressings = nullptr;

    /// Call under ASSERT_NO_FATAL_FAILURE: a step that fails stops the set-up there.
    void Open()
    {
        // A franchise test has the game's streams already; a bare one makes them here.
        if (!core::RandomStreamsExist()) {
            ownsStreams = true;
            ASSERT_TRUE(core::CreateStateBlockRegistry(1));
            randomGroup = core::CreateStateBlockGroup(
                core::kMatchGroup, 4, {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4096, 16});
            ASSERT_NE(randomGroup, nullptr);
            core::OpenStateBlockGroup(*randomGroup);
            ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 3), nullptr);
        }
        ASSERT_EQ(render::RegisterStockChunkHandlers(render::kRendererChunkCapacity), render::ModelResult::Ok);
        ASSERT_EQ(render::RegisterChunkHandler(render::ChunkTag("Loca"), nullptr, 0), render::ModelResult::Ok);
        objectBytes = ReadDataFile("envobjs.dat");
        dressingBytes = ReadDataFile("dynobjs.dat");
        ASSERT_FALSE(objectBytes.empty()) << "envobjs.dat was not compiled";
        objects = core::ResOpenMemory(objectBytes, "envobjs.mem");
        dressings = core::ResOpenMemory(dressingBytes, "dynobjs.mem");
        ASSERT_NE(objects, nullptr);
        ASSERT_NE(dressings, nullptr);
    }

    /// Closes the files and frees the handlers and the streams; the rooms must be shut down first.
    void Close()
    {
        (void)core::ResClose(dressings);
        (void)core::ResClose(objects);
        render::FreeChunkRegistry();
        if (!std::exchange(ownsStreams, false))
            return;
        if (randomGroup != nullptr)
            core::DestroyStateBlockGroup(*randomGroup);
        core::DestroyStateBlockRegistry();
    }
};

}  // namespace office
