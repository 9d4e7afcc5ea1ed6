// The data-file modules over small resource files of a scratch installation: each start opens the files its module
// keeps, the accessors hand them out, and each stop closes them again, also when another part of the game closed
// one of them first. Test names are short, as they name the scratch folder and paths have a length limit.
#include "audio/movie/mad_decoder.h"
#include "audio/movie/movie_display.h"
#include "core/file_fixture.h"
#include "core/markup/tag_scanner.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "core/system.h"
#include "platform/clock.h"
#include "shell/flow/loading.h"
#include "shell/modules/data_files.h"
#include "shell/modules/tagged_lists.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using shell::ModuleId;

// The fixture gives each test a heap, a scratch installation and the resource layer. A test places
// its files before it starts the module or player that opens them.
class DataFileModules : public core::test::FileFixture {
protected:
    // The heap comes first and the resource layer last, over both the heap and the scratch
    // folders. TearDown takes them down in the reverse order.
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 1 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        FileFixture::SetUp();
        ASSERT_EQ(core::ResInit({32, 0}), core::ErrorCode::Ok);
    }
    // The resource layer's result is dropped, so an error from its shutdown does not fail a test.
    // The heap goes last, once everything started after it is down.
    void TearDown() override
    {
        (void)core::ResShutdown();
        FileFixture::TearDown();
        core::MemShutdown();
    }
    /// A resource file of one item, where the program looks for its data.
    void Place(const std::string& name)
    {
        // The leading 1 matches the single item added below; the other writers here pass 2 and 3
        // for as many items.
        core::ResWriter writer = core::ResWriterCreate({1, 16});
        (void)core::ResWriterAddItem(writer, {}, RandomBytes(64, 1), 0);
        const std::vector<std::byte> bytes = core::ResWriterFinish(writer);
        // Both folders get the same bytes, so a lookup in either one finds the same file.
        WriteFile(Install() + name, bytes);
        WriteFile(Program() + name, bytes);
    }
};

TEST_F(DataFileModules, StadiumFilesOpenAndClose)
{
    for (const char* name : {"stadiums.dat", "fieldart.dat", "stadata.dat"})
        Place(name);
    ASSERT_TRUE(shell::DataFileModuleStart(ModuleId::StaData));
    ASSERT_NE(shell::GetStadiums(), nullptr);
    EXPECT_EQ(core::ResItemCount(shell::GetStadiums()), 1u);
    // Different handles show that each accessor gives out its own file rather than the module's
    // main one.
    EXPECT_NE(shell::GetFieldArt(), shell::GetStadiums());
    EXPECT_NE(shell::GetStadiumData(), nullptr);
    EXPECT_EQ(shell::GetFile(ModuleId::StaData), shell::GetStadiums()) << "the first file is the main one";
    ASSERT_TRUE(shell::DataFileModuleStop(ModuleId::StaData));
    // The check goes by name, as the module's handles are cleared by the stop and can no longer be
    // asked.
    for (const char* name : {"stadiums.dat", "fieldart.dat", "stadata.dat"})
        EXPECT_FALSE(core::ResIsFileOpen(name)) << name;
    EXPECT_EQ(shell::GetStadiums(), nullptr);
}

TEST_F(DataFileModules, PlayerFilesCloseAfterOneWasClosedElsewhere)
{
    Place("pladata.dat");
    Place("uniforms.dat");
    ASSERT_TRUE(shell::DataFileModuleStart(ModuleId::PlaData));
    ASSERT_NE(shell::GetUniforms(), nullptr);
    // This close goes past the module, which is not told of it. The stop must still succeed, close
    // the other file and leave both handles null.
    ASSERT_EQ(core::ResClose(shell::GetFile(ModuleId::PlaData)), core::ErrorCode::Ok);
    ASSERT_TRUE(shell::DataFileModuleStop(ModuleId::PlaData));
    EXPECT_FALSE(core::ResIsFileOpen("uniforms.dat"));
    EXPECT_EQ(shell::GetFile(ModuleId::PlaData), nullptr);
    EXPECT_EQ(shell::GetUniforms(), nullptr);
}

TEST_F(DataFileModules, ReopenFillsOnlyEmptyHandles)
{
    Place("pladata.dat");
    // The start succeeds with only one of the module's two files in place; the handle of the
    // absent one stays null.
    ASSERT_TRUE(shell::DataFileModuleStart(ModuleId::PlaData));
    core::ResFileT* players = shell::GetFile(ModuleId::PlaData);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(shell::GetUniforms(), nullptr) << "uniforms.dat is not there";
    Place("uniforms.dat");
    shell::PlaDataReopen();
    EXPECT_NE(shell::GetUniforms(), nullptr);
    // The same pointer as before shows that the reopen passed over the handle already filled and
    // opened only uniforms.dat.
    EXPECT_EQ(shell::GetFile(ModuleId::PlaData), players) << "an open file is not opened twice";
    ASSERT_TRUE(shell::DataFileModuleStop(ModuleId::PlaData));
    EXPECT_FALSE(core::ResIsFileOpen("pladata.dat"));
    EXPECT_FALSE(shell::DataFileModuleStart(ModuleId::Render)) << "a module that keeps no file";
}

/// A movie of `frames` flat 16 x 16 key frames: each block holds only its first coefficient, 0, and its end code.
std::vector<std::byte> FlatMovie(int frames)
{
    constexpr uint16_t kSide = 16;
    constexpr uint32_t kDuration = 2186713;  // 33.3667 ms in 16.16
    // Six blocks of eight zero bits and "10": 60 bits, as four 16-bit words.
    std::vector<bool> bits;
    for (int block = 0; block < 6; ++block) {
        bits.insert(bits.end(), 8, false);
        bits.push_back(true);
        bits.push_back(false);
    }
    // Four zero bits pad the 60 to 64, so the loop below, which takes 16 bits at a time, never
    // reads past the end.
    bits.resize(64, false);
    std::vector<std::byte> movie;
    // The loop runs once more than there are frames, and the extra pass writes the end chunk:
    // FlatMovie(3) gives three frame chunks and one end chunk.
    for (int f = 0; f <= frames; ++f) {
        const bool end = f == frames;
        // An end chunk is only its 8-byte tag and size. A frame has a 24-byte header, zero
        // wherever nothing is copied in below.
        std::vector<std::byte> chunk(end ? 8 : 24, std::byte{0});
        std::memcpy(chunk.data(), end ? "MVen" : "MADk", 4);
        if (!end) {
            std::memcpy(chunk.data() + 12, &kDuration, 4);
            std::memcpy(chunk.data() + 16, &kSide, 2);
            std::memcpy(chunk.data() + 18, &kSide, 2);
            // Bits are packed from the highest down, and each word is stored low byte first. The
            // first 16 bits, 0000000010000000, make 0x0080 and are stored as 80 00.
            for (size_t w = 0; w < bits.size(); w += 16) {
                uint16_t word = 0;
                for (size_t b = 0; b < 16; ++b)
                    word = static_cast<uint16_t>(word << 1 | (bits[w + b] ? 1 : 0));
                chunk.push_back(static_cast<std::byte>(word & 0xFF));
                chunk.push_back(static_cast<std::byte>(word >> 8));
            }
        }
        // The size is filled in only now because it counts the whole chunk, header and payload: 24
        // + 8 = 32 bytes for a frame, 8 for the end.
        const auto size = static_cast<uint32_t>(chunk.size());
        std::memcpy(chunk.data() + 4, &size, 4);
        movie.insert(movie.end(), chunk.begin(), chunk.end());
    }
    return movie;
}

TEST_F(DataFileModules, AMovieIsPlayedThroughAnyBufferAndAMissingOneIsSkipped)
{
    // The clock is held at one second, so the test does not depend on real time; the last line of
    // the test releases it.
    platform::FixMicroseconds(1'000'000);
    ASSERT_EQ(core::SysInit(), core::ErrorCode::Ok);
    audio::MovieSetMadFactory(audio::MadDecoderCreate);
    // The two clips differ in length, 3 and 5 frames, so the count of frames given tells which one
    // was played.
    core::ResWriter writer = core::ResWriterCreate({2, 16});
    (void)core::ResWriterAddItem(writer, {}, FlatMovie(3), 0);
    (void)core::ResWriterAddItem(writer, {}, FlatMovie(5), 0);
    const std::vector<std::byte> bytes = core::ResWriterFinish(writer);
    WriteFile(Install() + "intro.dat", bytes);
    WriteFile(Program() + "intro.dat", bytes);
    // The counter is compared with its value here, not with zero, so frames shown by earlier tests
    // do not matter.
    const int64_t before = audio::MovieDisplayFramesGiven();
    // PlayMovie returns false for played and skipped clips alike in this test, so only the frame
    // counter tells them apart.
    EXPECT_FALSE(shell::PlayMovie("intro.dat", 0, shell::MovieSkip::Skippable));
    EXPECT_EQ(audio::MovieDisplayFramesGiven(), before + 3) << "clip 0, with a megabyte of its own";
    std::vector<std::byte> buffer(64 * 1024);
    EXPECT_FALSE(shell::PlayMovie("intro.dat", 1, shell::MovieSkip::Unskippable, buffer));
    EXPECT_EQ(audio::MovieDisplayFramesGiven(), before + 8) << "clip 1, through the caller's buffer";
    EXPECT_FALSE(core::ResIsFileOpen("intro.dat")) << "the movie's file is closed after it";
    // The file holds clips 0 and 1, so index 2 is the first one past its end.
    EXPECT_FALSE(shell::PlayMovie("intro.dat", 2, shell::MovieSkip::Skippable));
    EXPECT_FALSE(shell::PlayMovie("outro.dat", 0, shell::MovieSkip::Skippable));
    // This file opens and has an item 0, but the item is 64 random bytes rather than movie chunks.
    Place("noise.dat");
    EXPECT_FALSE(shell::PlayMovie("noise.dat", 0, shell::MovieSkip::Skippable));
    EXPECT_EQ(audio::MovieDisplayFramesGiven(), before + 8) << "a clip not there, a file not there, or no movie";
    (void)core::SysShutdown();
    // Without this the fixed time would carry over into later tests of the same process.
    platform::FixMicroseconds(std::nullopt);
}

/// An op record of the test's own: the op's "id" attribute.
void TakeId(const char* op, shell::TaggedListItem&, std::span<std::byte> record)
{
    // An op without an id is recorded as -1. The record must have room for four bytes, which the
    // list's opRecordSize below provides.
    const int32_t id = core::MarkupAttrInt(op, "id", -1);
    std::memcpy(record.data(), &id, sizeof id);
}

TEST_F(DataFileModules, TaggedListsKeepEachItemsOpsInOrder)
{
    // The first item writes its ops in both forms, self-closed and with an end tag, and both must
    // count.
    const std::string items[] = {
        R"(<xmlobjs version="2"><operations><op id="7"/><note/><op id="9"></op></operations></xmlobjs>)",
        R"(<xmlobjs><operations></operations></xmlobjs>)",
        R"(<other><op id="1"/></other>)",
    };
    core::ResWriter writer = core::ResWriterCreate({3, 16});
    // The span covers only the characters of the string, so the stored text has no terminating
    // zero.
    for (const std::string& text : items)
        (void)core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(text)), 0);
    const std::vector<std::byte> bytes = core::ResWriterFinish(writer);
    WriteFile(Install() + "objs.dat", bytes);
    // Each pass frees its list and closes the file, so the second load starts from the same state
    // as the first.
    for (bool resident : {false, true}) {
        shell::TaggedObjectList list{.opRecordSize = sizeof(int32_t), .onOp = TakeId};
        (void)shell::LoadTaggedObjectList(&list, "objs.dat", resident, core::MemFlags::HighEnd);
        ASSERT_TRUE(list.opened);
        // Items without ops keep their place in the list, so an index in the list is the item's
        // index in the file.
        ASSERT_EQ(list.itemCount, 3);
        EXPECT_EQ(list.items[0].opCount, 2u) << "the note between them is not an op";
        std::array<int32_t, 2> ids{};
        // The records lie back to back in file order: two of four bytes each, which fill the array
        // exactly.
        std::memcpy(ids.data(), list.items[0].ops.data(), sizeof ids);
        EXPECT_EQ(ids, (std::array<int32_t, 2>{7, 9}));
        EXPECT_EQ(list.items[1].opCount, 0u) << "operations without an op";
        EXPECT_TRUE(list.items[1].ops.empty());
        EXPECT_EQ(list.items[2].opCount, 0u) << "no xmlobjs root";
        EXPECT_EQ(core::ResGetAllocFlags(), core::MemFlags::BestFit) << "the flags are put back";
        EXPECT_EQ(shell::FreeTaggedObjectList(list), core::ErrorCode::Ok);
        EXPECT_FALSE(core::ResIsFileOpen("objs.dat"));
    }
    // A null list is accepted, and the call returns BestFit, the flags in force, not the HighEnd
    // passed in.
    EXPECT_EQ(shell::LoadTaggedObjectList(nullptr, "objs.dat", false, core::MemFlags::HighEnd),
              core::MemFlags::BestFit);
}

}  // namespace
