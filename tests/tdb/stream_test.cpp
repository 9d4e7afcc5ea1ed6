// Images through the game's file system and resource files, in a scratch installation.
#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "tdb/database.h"
#include "tdb/image.h"
#include "tdb/rows.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace tdb;
using namespace core::literals;

// Each test saves from kSource and loads into kTarget. SetUp creates the table in kSource only, so
// rows found in kTarget can only have come from a load.
constexpr FourCc kSource = "SRCE"_cc;
constexpr FourCc kTarget = "DEST"_cc;

class StreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time in separate directories;
        // remove_all clears what an earlier process with the same id may have left.
        root_ = std::filesystem::temp_directory_path() / ("strandel-tdb-streams-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "install");
        // Memory, file system, resources and database start in this order, and TearDown stops them
        // in reverse. GoogleTest runs TearDown even when an ASSERT here ends SetUp early.
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 16 << 20, 32}),
                  core::ErrorCode::Ok);
        core::FsConfig config;
        config.roots[0] = (root_ / "install").string() + "/";
        config.handleCount = 16;
        ASSERT_EQ(core::FsInit(config), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({255, 0}), core::ErrorCode::Ok);

        ASSERT_EQ(DbInit(kGameDbConfig), DbResult::Ok);
        ASSERT_EQ(DbAttach(kSource), DbResult::Ok);
        ASSERT_EQ(DbAttach(kTarget), DbResult::Ok);
        ASSERT_EQ(DbCreateTable({kSource, "ROWS"_cc},
                                {{"RKEY"_cc, DbValueType::Unsigned, 10}, {"RTXT"_cc, DbValueType::Text, 40}}, 8),
                  DbResult::Ok);
        // The keys are 0, 7, 14, 21 and 28, with the texts "row 0" to "row 4".
        for (uint32_t i = 0; i < 5; ++i)
            ASSERT_EQ(DbInsertRow({kSource, "ROWS"_cc}, {{"RKEY"_cc, i * 7}, {"RTXT"_cc, "row " + std::to_string(i)}}),
                      DbResult::Ok);
        // A snapshot of the five rows before a test changes them. Its size is what a saved file
        // must have, and its bytes fill the resource items.
        ASSERT_EQ(DbSaveToMemory(kSource, image_), DbResult::Ok);
    }
    void TearDown() override
    {
        DbShutdown();
        static_cast<void>(core::ResShutdown());
        static_cast<void>(core::FsShutdown());
        core::MemShutdown();
        std::filesystem::remove_all(root_);
    }

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A failed
    // checksum call is therefore reported, and the test goes on.
    static uint32_t RowsChecksum(FourCc database)
    {
        uint32_t checksum = 0;
        EXPECT_EQ(DbContentChecksum(database, std::nullopt, DbRowOrder::Counts, checksum), DbResult::Ok);
        return checksum;
    }
    // Writes with the standard library, past the game's file system, so that a resource file is in
    // place before the code under test opens it. The stream closes on return, which completes the
    // file.
    void WriteInstalled(const std::string& name, std::span<const std::byte> bytes) const
    {
        std::ofstream file(root_ / "install" / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root_;
    std::vector<uint8_t> image_;
};

TEST_F(StreamTest, AFileHoldsTheImageThatWasSaved)
{
    const std::unique_ptr<DbIoOps> file = DbFileStream("league.db");
    ASSERT_EQ(DbSave(kSource, *file), DbResult::Ok);
    ASSERT_EQ(std::filesystem::file_size(root_ / "install" / "league.db"), image_.size());
    ASSERT_EQ(DbLoadIntoOpen(kTarget, *file, DbLoadMode::Replace), DbResult::Ok);
    EXPECT_EQ(RowsChecksum(kTarget), RowsChecksum(kSource));

    // Making a stream for an absent file succeeds; the failure shows at the load. Even in Replace
    // mode kTarget must then keep the rows of the load before.
    const std::unique_ptr<DbIoOps> missing = DbFileStream("missing.db");
    EXPECT_EQ(DbLoadIntoOpen(kTarget, *missing, DbLoadMode::Replace), DbResult::StreamFailure);
    EXPECT_EQ(RowsChecksum(kTarget), RowsChecksum(kSource));
}

TEST_F(StreamTest, ASaveThatStopsShortLeavesTheFileThatWasThere)
{
    const std::unique_ptr<DbIoOps> file = DbFileStream("league.db");
    ASSERT_EQ(DbSave(kSource, *file), DbResult::Ok);
    // A save that fails after its first bytes: the writer still closes the stream, as it does on every path.
    ASSERT_EQ(file->Open(DbAccess::Write, image_.size()), DbResult::Ok);
    // Open was told the full image size, so 40 bytes leave the stream short and Close is the call
    // that reports it. The image must have at least 40 bytes for first(40) to be valid.
    ASSERT_EQ(file->Write(std::span(image_).first(40)), DbResult::Ok);
    EXPECT_EQ(file->Close(), DbResult::StreamFailure);
    ASSERT_EQ(std::filesystem::file_size(root_ / "install" / "league.db"), image_.size());
    ASSERT_EQ(DbLoadIntoOpen(kTarget, *file, DbLoadMode::Replace), DbResult::Ok);
    EXPECT_EQ(RowsChecksum(kTarget), RowsChecksum(kSource));
}

TEST_F(StreamTest, AResourceItemIsLoadedAndWrittenOverAtItsOwnSize)
{
    core::ResWriter writer = core::ResWriterCreate({1, 8, false, false});
    ASSERT_GT(core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(image_)), 0), 0U);
    WriteInstalled("league.res", core::ResWriterFinish(writer));

    ASSERT_EQ(DbOpenFromResource(kTarget, "league.res", 0, DbLoadMode::Replace), DbResult::Ok);
    EXPECT_EQ(RowsChecksum(kTarget), RowsChecksum(kSource));
    // The load opened the file itself, so it must also close it; the held file further down is the
    // opposite case.
    EXPECT_FALSE(core::ResIsFileOpen("league.res"));
    EXPECT_EQ(DbOpenFromResource(kTarget, "none.res", 0, DbLoadMode::Replace), DbResult::ResourceMissing);

    // A larger image does not fit the item.
    ASSERT_EQ(DbTableReserve({kSource, "ROWS"_cc}, 9), DbResult::Ok);
    // The table still has five rows: reserving space for 9 is enough to enlarge the image beyond
    // the item, which was made at the size of image_.
    const std::unique_ptr<DbIoOps> item = DbResourceStream("league.res", 0);
    EXPECT_EQ(DbSave(kSource, *item), DbResult::StreamFailure);

    // A file that was open before the load is open after it.
    core::ResFileT* held = core::ResOpen("league.res", core::kFsDefaultDevice);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(DbOpenFromResource(kTarget, "league.res", 0, DbLoadMode::Replace), DbResult::Ok);
    EXPECT_TRUE(core::ResIsFileOpen("league.res"));
    EXPECT_EQ(core::ResClose(held), core::ErrorCode::Ok);
}

TEST_F(StreamTest, AnImageOfTheItemsSizeIsWrittenOverIt)
{
    core::ResWriter writer = core::ResWriterCreate({1, 8, false, false});
    ASSERT_GT(core::ResWriterAddItem(writer, {}, std::as_bytes(std::span(image_)), 0), 0U);
    std::vector<std::byte> file = core::ResWriterFinish(writer);
    // This resource file is never written to the install directory, so the stream and the load
    // below can reach it only by its name while it stays open.
    core::ResFileT* memory = core::ResOpenMemory(file, "memory.res");
    ASSERT_NE(memory, nullptr);

    // Changes "row 0" to "other" so that the source differs from the image already in the item.
    // Without this, a save that wrote nothing would still give equal checksums.
    ASSERT_EQ(DbUpdateOneValue(DbTableList(kSource, "ROWS"_cc), DbCol("RKEY"_cc) == 0u, "RTXT"_cc, "other"),
              DbResult::Ok);
    const std::unique_ptr<DbIoOps> item = DbResourceStream("memory.res", 0);
    ASSERT_EQ(DbSave(kSource, *item), DbResult::Ok);
    EXPECT_TRUE(core::ResIsFileOpen("memory.res"));
    ASSERT_EQ(DbOpenFromResource(kTarget, "memory.res", 0, DbLoadMode::Replace), DbResult::Ok);
    EXPECT_EQ(RowsChecksum(kTarget), RowsChecksum(kSource));
    EXPECT_EQ(core::ResClose(memory), core::ErrorCode::Ok);
}

}  // namespace
