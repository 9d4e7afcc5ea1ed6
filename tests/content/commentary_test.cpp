// The commentary's banks compiled from text: a small bank's groups hold its spoken lines in whole units, and a fault
// in a source names its file and line.
#include "content/common/job.h"
#include "content/talk/commentary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace content {
namespace {

namespace fs = std::filesystem;

// Compiles a one-bank commentary source in a temporary folder and reads the resulting items byte
// by byte. Write lays out the content tree that Compile expects, and Compile returns the
// directory, the bank, the group record and the samples in that order. Sizes and starts in the
// group record count units of 256 bytes, which ties that record to the length of the samples.
constexpr uint32_t kUnitBytes = 256;

class CommentaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs that overlap out of each other's folders.
        root_ = fs::temp_directory_path() / ("strandel-commentary-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        Write("league/teams.toml", "");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const fs::path& name, std::string_view text) const
    {
        fs::create_directories((root_ / "content" / name).parent_path());
        std::ofstream(root_ / "content" / name, std::ios::binary) << text;
    }
    std::vector<std::vector<uint8_t>> Compile() const
    {
        // The cache lies under root_, so each test starts with an empty one and TearDown removes
        // it.
        return talk::CompileCommentaryItems(root_ / "content" / "commentary", root_ / "content/league/teams.toml",
                                            root_ / "cache");
    }
    fs::path root_;
};

constexpr std::string_view kBank = R"(bank = 3
bank_group = 0
channel = 2

[[phrase]]
number = 5
  [[phrase.wording]]
  positions = [{ group = 7, attributes = [{ source = 1 }] }]

[[group]]
id = 7
attributes = 1
pieces = [["Touchdown!", 0], ["No good.", 1]]
)";

TEST_F(CommentaryTest, EachGroupHoldsItsSpokenLinesInWholeUnits)
{
    Write("commentary/calls.toml", kBank);
    const auto items = Compile();
    ASSERT_EQ(items.size(), 4u) << "directory, bank, group record and samples";
    const std::vector<uint8_t>& directory = items[0];
    EXPECT_EQ(std::string(directory.begin(), directory.begin() + 4), "TALK");
    EXPECT_EQ(directory[4] | directory[5] << 8, 1) << "one bank";
    EXPECT_EQ(directory[6] | directory[7] << 8, 1) << "one group";
    EXPECT_EQ(directory[12], 2) << "the bank's channel";
    EXPECT_EQ(items[1][0], 3);
    EXPECT_EQ(items[1][1], 18) << "bank version 3.18";
    const std::vector<uint8_t>& group = items[2];
    const std::vector<uint8_t>& samples = items[3];
    // This start is stored high byte first, while the end below is stored low byte first.
    const uint32_t second = static_cast<uint32_t>(group[12 + 3] << 8 | group[12 + 4]);  // element 1's start
    const uint32_t end = static_cast<uint32_t>(group[8] | group[9] << 8);
    EXPECT_GT(second, 0u);
    EXPECT_GT(end, second);
    EXPECT_EQ(samples.size(), end * kUnitBytes);
    int loud = 0;
    // The samples are 16-bit, low byte first. The loop stays within the first line's units, from 0
    // up to element 1's start.
    for (size_t i = 0; i + 1 < second * kUnitBytes; i += 2)
        loud += std::abs(static_cast<int16_t>(samples[i] | samples[i + 1] << 8)) > 1000;
    EXPECT_GT(loud, 1000) << "the first line is spoken, not silence";
    // The first call filled the cache, so this one can take its speech from there.
    EXPECT_EQ(Compile(), items) << "speaking again, from the cache, gives the same bytes";
}

TEST_F(CommentaryTest, FaultsNameTheFileAndLine)
{
    std::string broken(kBank);
    // 15 is the length of the piece being replaced; the line count stays the same.
    broken.replace(broken.find("[\"No good.\", 1]"), 15, "[\"No good.\"]");
    Write("commentary/calls.toml", broken);
    try {
        (void)Compile();
        FAIL() << "a piece without its attribute value compiled";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("calls.toml:13"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace content
