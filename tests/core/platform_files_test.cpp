/*
 * Runs the file, path and registry calls against a scratch folder that holds a "game" and a "user"
 * tree. The fixture rebuilds it for each test, points the host folders at it and reloads the
 * registry, and undoes this afterwards. Tests put files on the disk directly with Write and fetch
 * them through the platform calls with Read, so the results show how a game path is mapped: letter
 * case is ignored, backslashes are taken, and the user's tree is tried before the game's.
 */
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class PlatformFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart; what an earlier
        // process with the same id left behind is removed next.
        root_ = fs::temp_directory_path() / ("strandel-platform-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "game" / "Data");
        // The user folder is named but not created, so the first write has to make it. The reload
        // follows the folders because the registry file lies in the user folder.
        SetHostFolders(root_ / "game", root_ / "user");
        RegistryReload();
    }
    void TearDown() override
    {
        SetHostFolders(std::nullopt, std::nullopt);
        RegistryReload();
        fs::remove_all(root_);
    }

    std::string Game(std::string_view name) const { return (root_ / "game").string() + "/" + std::string(name); }

    // Bypasses the platform calls, so the name has exactly the given case on the disk. The stream
    // is a temporary, which is closed, and so flushed, at the end of its statement.
    static void Write(const fs::path& path, std::string_view text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string Read(std::string_view gamePath)
    {
        std::optional<File> file = File::Open(gamePath, FileMode::Read);
        if (!file)
            return "<missing>";
        // The text starts as zero bytes, so a short read shows up as a mismatch even though the
        // result of ReadAt is dropped.
        std::string text(*file->Size(), '\0');
        (void)file->ReadAt(0, std::as_writable_bytes(std::span(text)));
        return text;
    }

    fs::path root_;
};

TEST_F(PlatformFilesTest, GamePathsIgnoreCaseAndTakeBackslashes)
{
    Write(root_ / "game" / "Data" / "Teams.DAT", "teams");
    EXPECT_EQ(HostSeparators("data\\teams.dat"), "data/teams.dat");
    EXPECT_EQ(Read(Game("data\\TEAMS.dat")), "teams");
    EXPECT_EQ(Read(Game("data\\absent.dat")), "<missing>");
    EXPECT_EQ(ExecutableDir(), (root_ / "game").string() + "/");
}

TEST_F(PlatformFilesTest, WritesGoToTheUserFolderWhichReadsTryFirst)
{
    Write(root_ / "game" / "Data" / "options.ini", "shipped");
    const std::string text = "changed";
    ASSERT_TRUE(ReplaceFile(Game("DATA\\Options.ini"), std::as_bytes(std::span(text))));
    EXPECT_EQ(Read(Game("data\\options.ini")), "changed");
    // Two levels up from the file is the root it was found in; the spelling of the data folder
    // between them is left open.
    EXPECT_EQ(FindForReading(Game("data/options.ini"))->parent_path().parent_path(), root_ / "user");
    // Read with a plain stream, since Read would return the user's copy again.
    std::ifstream shipped(root_ / "game" / "Data" / "options.ini");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shipped), {}), "shipped");
}

TEST_F(PlatformFilesTest, AFileFoundBeforeGivesWayToEveryChangeOfTheFolders)
{
    Write(root_ / "game" / "Data" / "rules.dat", "shipped");
    // This first read finds the file, so an answer that might be remembered exists before the
    // folders change.
    ASSERT_EQ(Read(Game("data/rules.dat")), "shipped");
    // A copy written under the user's folder is read from the next open on, and its removal brings the first back.
    const std::string text = "own";
    ASSERT_TRUE(ReplaceFile(Game("data/rules.dat"), std::as_bytes(std::span(text))));
    EXPECT_EQ(Read(Game("data/rules.dat")), "own");
    ASSERT_TRUE(RemoveFile(Game("data/rules.dat")));
    EXPECT_EQ(Read(Game("data/rules.dat")), "shipped");
    // A file that other hands took away is not found.
    fs::remove(root_ / "game" / "Data" / "rules.dat");
    EXPECT_EQ(Read(Game("data/rules.dat")), "<missing>");
    EXPECT_FALSE(FindForReading(Game("data/rules.dat")));
    // Nor is a folder's answer kept once another pair of folders is set.
    Write(root_ / "other" / "Data" / "rules.dat", "other");
    SetHostFolders(root_ / "other", root_ / "user");
    // A relative path is looked up in the folders now set. The user's copy was removed above, so
    // the game side answers.
    EXPECT_EQ(Read("data/rules.dat"), "other");
}

TEST_F(PlatformFilesTest, AnUncommittedReplacementLeavesTheOldFile)
{
    Write(root_ / "user" / "save.dat", "old");
    {
        // The block ends without a commit, and closing the file there has to discard the text
        // written.
        std::optional<File> file = File::Open(Game("save.dat"), FileMode::Replace);
        ASSERT_TRUE(file);
        const std::string text = "half";
        ASSERT_EQ(file->WriteAt(0, std::as_bytes(std::span(text))), text.size());
    }
    EXPECT_EQ(Read(Game("save.dat")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "user"), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(PlatformFilesTest, WildcardsMatchAsTheGameSearchesDo)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern has to cover the whole name. In "fr?nch*" the ? takes the A of FRANCHISE1 and the
    // * takes "ISE1"; a * may also take nothing, so "*" matches an empty name.
    const Case cases[] = {
        {"*.sav", "One.SAV", true}, {"*.sav", "one.sav.bak", false}, {"fr?nch*", "FRANCHISE1", true}, {"*", "", true},
        {"a*b*c", "aXbYc", true},   {"a*b*c", "aXbY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    Write(root_ / "game" / "Saves" / "a.sav", "");
    Write(root_ / "user" / "saves" / "A.SAV", "");
    Write(root_ / "user" / "saves" / "b.sav", "");
    // Three files lie on the disk, but a.sav and A.SAV count as one name, which leaves two
    // entries.
    const std::optional<std::vector<FolderEntry>> found = FindEntries(Game("saves\\*.sav"));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 2u) << "each name once, the user's first";
    EXPECT_EQ((*found)[0].name, "A.SAV");
}

TEST_F(PlatformFilesTest, TheRegistryKeepsValuesAcrossReads)
{
    constexpr std::string_view kKey = "SOFTWARE\\Halvex\\Velmorant Internet Rira";
    constexpr std::string_view kSubKey = "SOFTWARE\\Halvex\\Velmorant Internet Rira\\1.0";
    ASSERT_TRUE(RegistryWrite(kKey, "Install Dir", std::string("C:\\Games\\line\nbreak")));
    ASSERT_TRUE(RegistryWrite(kSubKey, "Language", uint32_t{3}));
    // Drops the values held in memory, so the reads below depend on what reached the file.
    RegistryReload();
    EXPECT_EQ(RegistryRead("software\\halvex\\velmorant internet rira", "install dir"),
              RegistryValue(std::string("C:\\Games\\line\nbreak")));
    EXPECT_EQ(RegistryRead(kSubKey, "Language"), RegistryValue(uint32_t{3}));
    EXPECT_FALSE(RegistryRead(kKey, "absent"));
    EXPECT_TRUE(RegistryDelete(kKey, "Install Dir"));
    RegistryReload();
    EXPECT_FALSE(RegistryRead(kKey, "Install Dir"));
    EXPECT_FALSE(RegistryWrite("bad]key", "name", uint32_t{1}));
    EXPECT_TRUE(fs::exists(root_ / "user" / kRegistryFileName));
}

}  // namespace
}  // namespace platform
