/*
 * Builds a small pack from a recipe and its sources, then opens the result with the core file and
 * resource layers to show that the compiler and the reader agree on the format. The fixture lays
 * out a content tree with one plain text item and one compressed item. The fault test swaps in
 * broken recipes over the same sources and expects CompilePacks to throw.
 */
#include "content/pack/pack.h"

#include "core/file/file_system.h"
#include "core/resource/resource_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace content {
namespace {

namespace fs = std::filesystem;

class PackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("strandel-pack-test-" + std::to_string(::getpid()));
        // Clears what an earlier run under the same process id may have left, since such files
        // could pass for fresh output.
        fs::remove_all(root_);
        Write("packs/front.toml",
              "file = \"front.res\"\nquick_load = \"fe.qkl\"\n"
              "[[item]]\nnumber = 0\nname = \"title\"\nsource = \"front/title.txt\"\nkind = \"text\"\n"
              "[[item]]\nnumber = 5\nname = \"Rules\"\nsource = \"front/rules.txt\"\ncodec = \"LZH1\"\n");
        Write("front/title.txt", "Strandel\r\n");
        std::string rules;
        // Repetition makes the text compress well: 400 copies of 30 characters are 12000 bytes.
        for (int i = 0; i < 400; ++i)
            rules += "A first down needs ten yards. ";
        Write("front/rules.txt", rules);
        rules_ = rules;
    }

    void TearDown() override { fs::remove_all(root_); }

    void Write(const fs::path& name, std::string_view text) const
    {
        // An ofstream doesn't create directories, so the parent has to exist first. Binary mode
        // keeps the title's \r\n as written.
        fs::create_directories((root_ / "content" / name).parent_path());
        std::ofstream(root_ / "content" / name, std::ios::binary) << text;
    }

    Job MakeJob() const { return {root_ / "content", root_ / "out"}; }

    fs::path root_;
    std::string rules_;
};

TEST_F(PackTest, TheGameReadsWhatTheRecipeSays)
{
    fs::create_directories(root_ / "out");
    CompilePacks(MakeJob());
    ASSERT_TRUE(fs::exists(root_ / "out" / "fe.qkl"));

    core::FsConfig config;
    config.roots[0] = (root_ / "out").string() + "/";
    config.handleCount = 8;
    ASSERT_EQ(core::FsInit(config), core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
    core::ResFileT* file = core::ResOpen("front.res", core::FsDeviceOf(core::FsKind::Install));
    ASSERT_NE(file, nullptr);
    // The count is the highest number plus one: items 0 and 5 give 6, with 1 to 4 as gaps.
    EXPECT_EQ(core::ResItemCount(file), 6u);
    // The recipe spells it "Rules", so the lookup must ignore case.
    EXPECT_EQ(core::ResFindItem(file, "RULES"), 5);
    EXPECT_EQ(core::ResGetItemSize(file, 3), 0u) << "a gap is an empty item";

    const std::byte* title = core::ResGetItem(file, 0, core::MemHeapId::Main);
    ASSERT_NE(title, nullptr);
    // Building the string from a bare pointer relies on a zero byte after the text. The expected
    // value also shows \r\n stored as \n.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title)), "Strandel\n");

    core::ResItemLocation location;
    // A compressed item has no location to read directly; it must come through ResGetItem, which
    // unpacks it.
    EXPECT_EQ(core::ResGetItemLocation(file, 5, location), core::ErrorCode::ResCompressed);
    const std::byte* rules = core::ResGetItem(file, 5, core::MemHeapId::Main);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rules), core::ResGetItemSize(file, 5)), rules_);
    // The whole pack, title included, must be under 12000 bytes, which proves the rules were
    // really compressed.
    EXPECT_LT(fs::file_size(root_ / "out" / "front.res"), rules_.size());

    EXPECT_EQ(core::ResShutdown(), core::ErrorCode::Ok);
    EXPECT_EQ(core::FsShutdown(), core::ErrorCode::Ok);
}

TEST_F(PackTest, FaultsNameTheRecipeAndLine)
{
    Write("packs/front.toml", "file = \"front.res\"\n[[item]]\nnumber = 0\nsource = \"missing.txt\"\n");
    try {
        CompilePacks(MakeJob());
        FAIL() << "a missing source must stop the build";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("front.toml:2"), std::string::npos) << error.what();
    }
    // The source exists here, leaving the unknown codec as the only fault.
    Write("packs/front.toml",
          "file = \"front.res\"\n[[item]]\nnumber = 0\nsource = \"front/title.txt\"\ncodec = \"ZIP9\"\n");
    EXPECT_THROW(CompilePacks(MakeJob()), Error);
    Write("packs/front.toml",
          "file = \"front.res\"\n[[item]]\nnumber = 1\nsource = \"front/title.txt\"\n[[item]]\nnumber = 1\nsource = "
          "\"front/title.txt\"\n");
    EXPECT_THROW(CompilePacks(MakeJob()), Error);
}

}  // namespace
}  // namespace content
