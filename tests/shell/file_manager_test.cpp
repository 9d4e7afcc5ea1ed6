// The file manager on the real settings store: paths, numbering, raw files, names that would leave their folder, and
// a settings file that can't be used.
#include "shell/saves/file_manager.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/season/hooks.h"
#include "platform/paths.h"
#include "shell/modules/office_hooks.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace shell {
namespace {

using namespace core::literals;

// Runs the file manager against a real folder tree, in a temporary home that SetUp creates and
// TearDown removes. Files are addressed by a type and a name without extension; the manager adds
// the folder and the extension, and Written() gives the place on the host where the result should
// be. The manager carries state from call to call, such as the next free number, the current name
// and the last result, so the order of calls within a test matters. Each test calls FileMgrInit
// before it uses the manager.
class FileManagerTest : public test::GameDatabasesTest {
protected:
    void SetUp() override
    {
        test::GameDatabasesTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        home_ = std::filesystem::temp_directory_path() / ("strandel_files_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same id may have left, as stray files would shift
        // the numbering. A missing folder is no error for remove_all.
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "data");
        // The game's files are read beside the data, which is the executable's folder, and written to the data home.
        platform::SetHostFolders(test::DataDir(), home_ / "data");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(home_);
        test::GameDatabasesTest::TearDown();
    }

    /// Where the host keeps what the game writes beside the executable.
    std::filesystem::path Written(const std::string& relative) const { return home_ / "data" / relative; }

    std::filesystem::path home_;
};

TEST_F(FileManagerTest, PathsAndTheNamesOfNewFiles)
{
    // An ofstream creates no folders, so they are made first. The files are in place before
    // FileMgrInit, as they would be when the game starts.
    std::filesystem::create_directories(Written("Scrnshots"));
    std::ofstream(Written("Scrnshots/screen0002.bmp")) << "x";
    // The dash is not read as a minus sign. The three screenshots count as 2, 7 and 0, and the
    // next name follows the highest: 7 + 1 gives screen0008, not the gap at 3.
    std::ofstream(Written("Scrnshots/screen-7.bmp")) << "x";
    std::ofstream(Written("Scrnshots/screenshot.bmp")) << "x";  // no digits: number 0
    std::filesystem::create_directories(Written("Saved"));
    std::ofstream(Written("Saved/franchise03.fra")) << "x";
    FileMgrInit();

    struct Case {
        FileTypeId type;
        std::string path;
        std::string defaultName;
    };
    // Paths are in the game's form, with backslashes. The number's width depends on the type: two
    // digits for franchises and rosters, four for screenshots and stat reports. An empty default
    // means that the type proposes no name, and gamelog comes without a number.
    const Case cases[] = {
        {FileType(FileKind::Franchise), "Saved\\n.fra", "franchise04"},
        {FileType(FileKind::Screenshot), "Scrnshots\\n.bmp", "screen0008"},
        {FileType(FileKind::Roster), "Rosters\\n.ros", "roster00"},
        {FileType(FileKind::StatReport, FileSubKind::StatReportCsv), "Stats\\.\\n.csv", "statreport0000"},
        {FileType(FileKind::StatReport, FileSubKind::GameLogText), "Stats\\.\\n.txt", ""},
        {FileType(FileKind::GameLog, FileSubKind::GameLogHtml), "Stats\\.\\n.html", "gamelog"},
        {FileType(FileKind::CustomArt, FileSubKind::Helmet), "CustomArt\\Helmet\\n.bmp", ""},
        {FileType(FileKind::Settings), "System\\n.db", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileMgrMakePath(c.type, "n"), c.path) << c.type;
        EXPECT_EQ(FileMgrDefaultName(c.type), c.defaultName) << c.type;
    }
}

TEST_F(FileManagerTest, RawFilesAreSavedAndNumberedAndReadBack)
{
    FileMgrInit();
    std::string data = "screen bytes";
    // One argument type serves saving and loading, hence the writable bytes even for a save. The
    // span only points into the string, which must outlive the call.
    const FileArguments raw{.data = std::as_writable_bytes(std::span(data))};
    const FileTypeId screen = FileType(FileKind::Screenshot);
    ASSERT_EQ(SaveFile(screen, FileMgrDefaultName(screen), raw), 0);
    std::string message;
    EXPECT_EQ(FileMgrGetLastResult(&message), 0);
    EXPECT_EQ(message, "File saved successfully.");
    EXPECT_TRUE(std::filesystem::exists(Written("Scrnshots/screen0000.bmp")));
    // The save itself moves the number on, without another FileMgrInit.
    EXPECT_EQ(FileMgrDefaultName(screen), "screen0001");

    const FileTypeId report = FileType(FileKind::StatReport, FileSubKind::StatReportCsv);
    ASSERT_EQ(SaveFile(report, FileMgrDefaultName(report), raw), 0);
    (void)FileMgrGetLastResult(&message);
    // A stat report's message names the file with its extension, unlike the general text for the
    // screenshot.
    EXPECT_EQ(message, "Stat report saved to statreport0000.csv.");

    std::filesystem::create_directories(Written("CustomArt/Helmet"));
    std::ofstream(Written("CustomArt/Helmet/art.bmp")) << "helmet";
    // Sized to the six bytes of the file beforehand, because the load fills the caller's span and
    // can't enlarge it.
    std::string read(6, ' ');
    const FileTypeId helmet = FileType(FileKind::CustomArt, FileSubKind::Helmet);
    EXPECT_EQ(LoadFile(helmet, "art", {.data = std::as_writable_bytes(std::span(read))}), 0);
    EXPECT_EQ(read, "helmet");
    EXPECT_EQ(FileMgrCurrentName(helmet), "art");

    EXPECT_EQ(FileMgrDeleteFile(screen, "screen0000"), 0);
    // The second delete finds no file and returns 1. With no screenshot left, the numbering starts
    // again at 0000.
    EXPECT_EQ(FileMgrDeleteFile(screen, "screen0000"), 1);
    EXPECT_EQ(FileMgrDefaultName(screen), "screen0000");
}

TEST_F(FileManagerTest, KindsWithoutAHandlerReportThatNothingWasDone)
{
    FileMgrInit();
    const FileTypeId team = FileType(FileKind::SavedTeam);
    // The refusal must come without a trace on the disk, so the file's absence is checked too. The
    // load that follows reports NotFound rather than NotSupported.
    EXPECT_EQ(SaveFile(team, "team0000"), static_cast<int32_t>(FileResult::NotSupported));
    EXPECT_FALSE(std::filesystem::exists(Written("Teams/team0000.dbt")));
    std::string message;
    EXPECT_EQ(LoadFile(team, "team0000"), static_cast<int32_t>(FileResult::NotFound));
    (void)FileMgrGetLastResult(&message);
    EXPECT_EQ(message, "File not found.");
    EXPECT_EQ(SaveFile(FileType(FileKind::Music), "song"), static_cast<int32_t>(FileResult::NotSupported));
}

TEST_F(FileManagerTest, NamesThatLeaveTheirFolderAreRefused)
{
    FileMgrInit();
    std::string data = "x";
    const FileArguments raw{.data = std::as_writable_bytes(std::span(data))};
    // Lies one level above Scrnshots, just where ..\keep with the added .bmp would lead, so a
    // delete that followed the name would hit a real file.
    std::ofstream(Written("keep.bmp")) << "keep";
    // Covers both separators, a path that goes down one folder and up two, an empty name and a
    // drive prefix.
    for (const std::string name : {"..\\keep", "../keep", "a\\..\\..\\keep", "", "c:keep"}) {
        EXPECT_EQ(SaveFile(FileType(FileKind::Screenshot), name, raw), static_cast<int32_t>(FileResult::DiskError))
            << name;
        EXPECT_EQ(FileMgrDeleteFile(FileType(FileKind::Screenshot), name), 1) << name;
        EXPECT_EQ(FileMgrDeleteFile(kTemporaryFileType, name), 1) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(Written("keep.bmp")));
    // Nothing was put in these two places, so a file there could only come from a save that got
    // out.
    EXPECT_FALSE(std::filesystem::exists(home_ / "keep.bmp"));
    EXPECT_FALSE(std::filesystem::exists(test::DataDir() / "keep.bmp"));
}

TEST_F(FileManagerTest, TheGamesReportsAreSavedNumberedInTheirFolderAndNoFolderLeadsOut)
{
    FileMgrInit();
    // The game's own binding, as the league pages' export and the screenshots reach it.
    BindOfficeHooks();
    franchise::ShellHooks& game = franchise::Shell();
    const FileTypeId report = FileType(FileKind::StatReport, FileSubKind::StatReportCsv);
    const std::string table = "\"RANK\",\"TEAM\"\r\n";
    // With folder and name left empty, the report goes into Stats under the next number.
    ASSERT_EQ(game.SaveReportFile(report, {}, {}, table), 0);
    EXPECT_TRUE(std::filesystem::exists(Written("Stats/statreport0000.csv")));
    EXPECT_EQ(game.LastReportPath(), "Stats/statreport0000.csv") << "the numbered name it was written by";
    EXPECT_TRUE(game.ReportFileExists(report, {}, "statreport0000"));
    // A given folder takes the place of Stats instead of lying inside it: the file ends up in
    // Mine, directly under the data home.
    ASSERT_EQ(game.SaveReportFile(report, "Mine", "week3", table), 0);
    EXPECT_EQ(game.LastReportPath(), "Mine/week3.csv");
    std::ifstream saved(Written("Mine/week3.csv"));
    // Compared whole, so the line ends must arrive as they were passed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), table);

    std::ofstream(Written("keep.csv")) << "keep";
    for (const std::string folder : {"..", "..\\..", "a/../..", "c:"}) {
        EXPECT_EQ(FileMgrSaveReport(report, folder, "keep", table), static_cast<int32_t>(FileResult::DiskError))
            << folder;
        // A refused save clears the path; otherwise Mine/week3.csv from the earlier save would
        // still be reported.
        EXPECT_EQ(game.LastReportPath(), "") << "no path for a report that was not written";
        EXPECT_FALSE(FileMgrReportExists(report, folder, "keep")) << folder;
    }
    // The content is compared because an overwritten file would still exist.
    std::ifstream kept(Written("keep.csv"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

TEST_F(FileManagerTest, SettingsThatCantBeReadGiveWayToDefaultsAndTheFileIsKept)
{
    FileMgrInit();
    const FileTypeId settings = FileType(FileKind::Settings);
    const franchise::Setting changed = static_cast<franchise::Setting>(58);  // the sound mode
    const int32_t standard = franchise::GetGameSetting(changed);
    // Any value other than the present one will do. If the setting is 0, then 1 is saved, 0 is set
    // again, and the load must bring back the 1.
    ASSERT_EQ(franchise::SetGameSetting(changed, standard + 1), tdb::DbResult::Ok);
    ASSERT_EQ(SaveFile(settings, "settings"), 0);
    // Without this step the setting would already hold the saved value and the load would prove
    // nothing.
    ASSERT_EQ(franchise::SetGameSetting(changed, standard), tdb::DbResult::Ok);
    ASSERT_EQ(LoadFile(settings, "settings"), 0);
    EXPECT_EQ(franchise::GetGameSetting(changed), standard + 1) << "the saved settings came back";

    {
        // The inner block closes the stream, so the damaged bytes are on the disk before the load
        // reads them.
        std::ofstream damaged(Written("System/settings.db"), std::ios::binary | std::ios::trunc);
        damaged << "not a database image";
    }
    // An unreadable settings file still counts as a successful load. The setting stood one above
    // its earlier value before this call, so the default is the load's doing.
    EXPECT_EQ(LoadFile(settings, "settings"), 0);
    EXPECT_EQ(franchise::GetGameSetting(changed), franchise::GetSettingDefault(changed));
    EXPECT_TRUE(std::filesystem::exists(Written("System/settings.db"))) << "the user's file is not deleted";
}

TEST_F(FileManagerTest, ARosterLoadedIsRememberedInTheSettings)
{
    FileMgrInit();
    // The league is attached before the roster is saved, and closed at the end by the test, as
    // TearDown does not do it.
    ASSERT_EQ(franchise::LeagDbAttach(franchise::LeagDbHeap()), tdb::DbResult::Ok);
    const FileTypeId roster = FileType(FileKind::Roster);
    const std::string name = FileMgrDefaultName(roster);
    ASSERT_EQ(name, "roster00");
    ASSERT_EQ(SaveFile(roster, name), 0);
    EXPECT_EQ(FileMgrDefaultName(roster), "roster01");
    ASSERT_EQ(LoadFile(roster, name), 0);
    EXPECT_EQ(FileMgrCurrentName(roster), name);
    std::string remembered;
    // The name is kept in two places, the manager's current name and the URNA text of the system
    // options; this reads the second.
    ASSERT_EQ(franchise::SettingsReadText(franchise::kSystemOptions, "URNA"_cc, remembered), tdb::DbResult::Ok);
    EXPECT_EQ(remembered, name);
    EXPECT_EQ(franchise::LeagDbClose(), tdb::DbResult::Ok);
}

}  // namespace
}  // namespace shell
