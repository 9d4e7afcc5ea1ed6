// The main menu drawn on the OpenGL device by the real movies, read back, checked where its shapes lie, and saved
// as a picture for a person to look at (build/menu_mainmenu.png, the title before it in build/menu_title.png, and a
// question over the menu in build/menu_popup.png); the league pages likewise, each page of their rail on a season of
// figures (build/league_<page>.png), the head skivor's standing (build/office_standing.png), a rookie report
// (build/rookie_report.png), the Hall of Legends' strip and status (build/hall_strip.png, build/hall_status.png)
// and the corridor's strip (build/hall_corridor.png).
#include "../render/gl_fixture.h"

#include <zlib.h>

#include <array>
#include <fstream>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/calendar.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/screen/primitive_batcher.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "ui/input/ui_input.h"
#include "ui/movie/ui_host.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_ui.h"
#include "ui/trade/trade_flow.h"

namespace {

// The size asked of the window. Drawing and reading back use the size the back buffer really got.
constexpr uint32_t kWidth = 854;
constexpr uint32_t kHeight = 480;
constexpr int32_t kTitle = 1;
constexpr int32_t kMainMenu = 2;
// Both the title and the main menu are requested on this level, so the second takes the place of
// the first.
constexpr int32_t kScreenLevel = 2;

// Writes one PNG chunk in the order the format demands: length, four-letter type, data, checksum.
void Chunk(std::ofstream& out, const char* type, const std::vector<uint8_t>& data)
{
    // PNG stores its numbers with the highest byte first, whatever the machine does. A width of
    // 854 is 0x356 and goes out as 00 00 03 56.
    const auto be32 = [&out](uint32_t v) {
        const std::array<char, 4> b{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                                    static_cast<char>(v)};
        out.write(b.data(), 4);
    };
    // The length covers the data alone, without type or checksum, so the closing IEND chunk has
    // length 0.
    be32(static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> crcInput(type, type + 4);
    // The checksum covers the type and the data but not the length, which is why the two are
    // joined here first.
    crcInput.insert(crcInput.end(), data.begin(), data.end());
    out.write(type, 4);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    be32(static_cast<uint32_t>(crc32(0, crcInput.data(), static_cast<uInt>(crcInput.size()))));
}

/// ARGB words, rows from the top, as an 8-bit RGB picture.
bool SavePng(const std::filesystem::path& file, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    // Each row takes one leading byte plus three bytes a pixel. At 854 by 480 that is 2563 bytes a
    // row and 1,230,240 in all.
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y) {
        // The filter type that PNG expects at the start of each row; 0 means the row's bytes are
        // stored unchanged.
        raw.push_back(0);
        for (uint32_t x = 0; x < width; ++x) {
            // The row is widened to size_t before the multiplication, so the index is not computed
            // in 32 bits.
            const uint32_t p = pixels[size_t{y} * width + x];
            // Red, green and blue are taken from the word by shifting, and the cast keeps the
            // lowest eight bits. The alpha in the top byte is dropped because the picture has no
            // transparency.
            raw.insert(raw.end(),
                       {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)});
        }
    }
    // compressBound gives the largest size the packed data can reach, so the buffer cannot be too
    // small. compress2 then replaces packedSize with the number of bytes it really used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // Fails before the file is opened, so a packing error does not leave an empty picture behind.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    // Cut to the real size, or the unused end of the buffer would be written into the IDAT chunk
    // as well.
    packed.resize(packedSize);
    // Binary mode matters: the signature written next contains both kinds of line ending, which a
    // text stream may convert on some platforms.
    std::ofstream out(file, std::ios::binary);
    out.write("\x89PNG\r\n\x1A\n", 8);
    // The 13 bytes of IHDR: width and height with the highest byte first, 8 bits a channel, colour
    // type 2 for plain RGB, then the standard compression and filter methods and no interlacing.
    const std::vector<uint8_t> header{static_cast<uint8_t>(width >> 24),
                                      static_cast<uint8_t>(width >> 16),
                                      static_cast<uint8_t>(width >> 8),
                                      static_cast<uint8_t>(width),
                                      static_cast<uint8_t>(height >> 24),
                                      static_cast<uint8_t>(height >> 16),
                                      static_cast<uint8_t>(height >> 8),
                                      static_cast<uint8_t>(height),
                                      8,
                                      2,
                                      0,
                                      0,
                                      0};
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    // A stream that could not be opened is already in a failed state, so a bad path is reported
    // here along with failed writes.
    return out.good();
}

// The application object for runs without a person at the screen: its window is hidden, and its
// messages are collected so that a failed start can print them in the test's output.
class QuietApp : public render::D3DApp {
public:
    QuietApp()
    {
        hiddenWindow = true;
        presentInterval = 0;
        desiredWidth = kWidth;
        desiredHeight = kHeight;
    }
    // Messages are appended one after another and the second argument is ignored, so several
    // errors run together in one text.
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

/// The game's databases, for the front end's texts that the menus show.
class MenuPicture : public test::GameDatabasesTest {};

TEST_F(MenuPicture, TheMainMenuIsDrawnFromItsMovie)
{
    ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
    test::MakeGlDevice(1, 1).reset();  // chooses the off-screen driver where there is no display
    QuietApp app;
    ASSERT_EQ(render::D3DAppCreate(app), render::kAppOk) << app.messages;
    // The layers are started from the device upward, each after the one it draws through, and the
    // user interface comes last. The end of the test takes them down in the opposite order.
    render::DeviceLayerInit();
    render::ApplyAllDefaults();
    render::PrimBatchInit();

    ui::UiHostDelegate delegate;
    delegate.drawMovies = true;
    ASSERT_TRUE(ui::StartGameUi(delegate));
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    // Taken from the device after it was made, so the size of the picture is right even if the
    // window did not get the size it asked for.
    const uint32_t width = app.backBuffer.width;
    const uint32_t height = app.backBuffer.height;
    // Clears to opaque black, draws the movies once and reads the result back. It does not advance
    // any frame, so the caller runs the frames first.
    const auto draw = [&] {
        render::SetClearColor(0xFF000000);
        EXPECT_EQ(render::DeviceClear(), platform::gfx::Result::Ok);
        ui::GetUiHost()->Render();
        return test::ReadBack(*app.device);
    };
    // The title first.
    ASSERT_TRUE(manager->RequestScreen(kTitle, kScreenLevel, ui::RequestMode::Normal, 0, nullptr));
    // The title needs its movie to run on for a while before there is a picture worth saving.
    for (int frame = 0; frame < 130; ++frame)
        ui::GameUiFrame();
    EXPECT_TRUE(SavePng(test::PictureFolder() / "menu_title.png", draw(), width, height));
    ASSERT_TRUE(manager->RequestScreen(kMainMenu, kScreenLevel, ui::RequestMode::Normal, 0, nullptr));
    for (int frame = 0; frame < 30; ++frame)
        ui::GameUiFrame();
    // The colour checks below mean nothing until the level reports the menu as shown, so the test
    // stops here if it does not.
    ASSERT_EQ(manager->StateOf(kScreenLevel), ui::LevelState::Shown);

    const std::vector<uint32_t> pixels = draw();
    ASSERT_EQ(pixels.size(), size_t{width} * height);
    // Points of the stage, wherever they land on the screen.
    const auto at = [&](uint32_t x, uint32_t y) {
        // Scales a point of the 854 by 480 stage to the real picture. In one of twice the size,
        // (200, 300) is read at column 400 and row 600. The mask leaves out alpha, so only the
        // colour is compared.
        return pixels[size_t{y * height / kHeight} * width + x * width / kWidth] & 0xFFFFFF;
    };
    EXPECT_EQ(at(600, 20), 0x000000u) << "the root draws nothing of its own, so what lies behind the menus shows";
    EXPECT_EQ(at(200, 300), 0x1C2E47u) << "the menu's rail";
    EXPECT_EQ(at(200, 110), 0xF2B134u) << "the focus bar on the first choice";
    const std::filesystem::path picture = test::PictureFolder() / "menu_mainmenu.png";
    EXPECT_TRUE(SavePng(picture, pixels, width, height)) << picture;

    // A question over the menu: the window in the middle, its edge in gold, the menu dimmed around it.
    ui::GenPopShowCustom(
        ui::GenPopKind::YesNo, "Quit", "Leave the game and go back to the desktop?", "Yes|No", [](uint8_t) {}, 0, 0);
    // The popup has a level of its own and gets a few frames to open before its state is checked.
    for (int frame = 0; frame < 10; ++frame)
        ui::GameUiFrame();
    ASSERT_EQ(manager->StateOf(ui::kPopupLevel), ui::LevelState::Shown);
    const std::vector<uint32_t> popup = draw();
    // The same scaling as before, but on the second capture; the first lambda still reads the
    // picture without the popup.
    const auto popupAt = [&](uint32_t x, uint32_t y) {
        return popup[size_t{y * height / kHeight} * width + x * width / kWidth] & 0xFFFFFF;
    };
    EXPECT_EQ(popupAt(427, 132), 0xF2B134u) << "the popup's edge";
    // The point on the rail that had its plain colour above must now differ, which shows the
    // shading without fixing its exact strength.
    EXPECT_NE(popupAt(200, 300), 0x1C2E47u) << "the menu is shaded under the popup";
    EXPECT_TRUE(SavePng(test::PictureFolder() / "menu_popup.png", popup, width, height));
    // Answered so that the question is not still waiting when the user interface stops.
    ui::GenPopAnswer(1);

    ui::StopGameUi();
    render::PrimBatchShutdown();
    render::DeviceLayerShutdown();
    EXPECT_EQ(franchise::UnloadUiTextTable(), tdb::DbResult::Ok);
}

/// The starter franchise drawn on the OpenGL device, for the office's screens.
class LeaguePicture : public test::FranchiseTest {
protected:
    // Brings up the text table, the device, the drawing layers and the user interface, and is
    // paired with StopDrawing. Tests write their rows before calling it, so screens open on
    // finished data.
    void StartDrawing()
    {
        ASSERT_EQ(franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd), tdb::DbResult::Ok);
        test::MakeGlDevice(1, 1).reset();
        ASSERT_EQ(render::D3DAppCreate(app_), render::kAppOk) << app_.messages;
        render::DeviceLayerInit();
        render::ApplyAllDefaults();
        render::PrimBatchInit();
        ui::UiHostDelegate delegate;
        delegate.drawMovies = true;
        ASSERT_TRUE(ui::StartGameUi(delegate));
    }
    /// The league's tables that the player screens read are loaded, and the user is the first team's head skivor.
    static void UserLeadsTheFirstTeam()
    {
        using namespace tdb::literals;
        // These three loads have to come before a test opens screens that rate or list players;
        // most tests that call this function undo the first two at their end.
        ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
        ASSERT_EQ(franchise::OverallWeightsLoad(), tdb::DbResult::Ok);
        int32_t skivor = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor,
                              franchise::LeagueTeamIdAt(0)),
                  tdb::DbResult::Ok);
        // Marks the skivor as the user's in the table. The reset after it must follow this update,
        // so the user is looked up again with the mark in place.
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
    }
    void StopDrawing()
    {
        // The user interface stops first because it draws through the layers below it, and the
        // text table it reads from goes last.
        ui::StopGameUi();
        render::PrimBatchShutdown();
        render::DeviceLayerShutdown();
        EXPECT_EQ(franchise::UnloadUiTextTable(), tdb::DbResult::Ok);
    }
    // Replaces whatever the level was showing, runs 30 frames and insists that the new screen is
    // shown. A failure leaves this helper only, so the calling test would go on to take its
    // picture.
    void OpenScreen(int32_t screen, int32_t level = kScreenLevel)
    {
        ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
        ASSERT_TRUE(manager->RequestScreen(screen, level, ui::RequestMode::Normal, 0, nullptr));
        for (int frame = 0; frame < 30; ++frame)
            ui::GameUiFrame();
        ASSERT_EQ(manager->StateOf(level), ui::LevelState::Shown);
    }
    // Captures the screen as it stands without running a frame. After a key press the caller has
    // to run some frames first, or the picture shows the state before it.
    void Picture(const std::string& name)
    {
        render::SetClearColor(0xFF000000);
        EXPECT_EQ(render::DeviceClear(), platform::gfx::Result::Ok);
        ui::GetUiHost()->Render();
        EXPECT_TRUE(SavePng(test::PictureFolder() / name, test::ReadBack(*app_.device), app_.backBuffer.width,
                            app_.backBuffer.height));
    }
    // A member and not a local of StartDrawing, since Picture needs the device and the size of its
    // back buffer afterwards.
    QuietApp app_;
};

TEST_F(LeaguePicture, EveryLeaguePageIsDrawnWithItsFigures)
{
    using namespace tdb::literals;
    constexpr int32_t kLeagueScreen = 22;
    constexpr int32_t kNextPage = 1;
    constexpr int32_t kPages = 8;
    constexpr int32_t kPlayers = 80;
    // A season of passing, rushing and receiving figures for the league's first players.
    const int32_t season = franchise::CalSeasonIndex();
    int32_t player = 0;
    // The scan walks PLAY while the loop inserts into two other tables, so the rows it is reading
    // are not changed under it.
    tdb::DbScan players("select PGID into ? from PLAY where TGID <= 1008 order by PGID"_q, &player);
    for (int32_t n = 0; n < kPlayers && players.Next(); ++n) {
        // The figures grow with n so that the players sort into a clear order. The first gets 300,
        // 180 and 2000 in the first three columns, the eightieth 537, 338 and 4449. The remainders
        // let some columns rise and start over, which gives those pages another order.
        ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = ?, sacm = ?, saya = ?, satd = ?, "
                              "sain = ?, suat = ?, suya = ?, scca = ?, scya = ?"_q,
                              player, season, 300 + n * 3, 180 + n * 2, 2000 + n * 31, 10 + n % 20, 5 + n % 11,
                              40 + n * 2, 150 + n * 13, 20 + n % 60, 200 + n * 17),
                  tdb::DbResult::Ok);
        // Each player also gets a row with 16 in sgmp for the same season, alongside his figures.
        ASSERT_EQ(tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 16"_q, player, season),
                  tdb::DbResult::Ok);
    }
    StartDrawing();
    OpenScreen(kLeagueScreen);
    // The picture is taken before the key is pressed, so league_0.png shows the page the screen
    // opens on. The press after the eighth picture changes nothing that is saved.
    for (int32_t page = 0; page < kPages; ++page) {
        Picture("league_" + std::to_string(page) + ".png");
        // A press is the value 1 followed by 0. Without the release the next round would find the
        // key still down instead of pressed anew.
        ui::ForwardInputToUi(0, kNextPage, 1.0f);
        ui::ForwardInputToUi(0, kNextPage, 0.0f);
        for (int frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
    }
    StopDrawing();
}

TEST_F(LeaguePicture, TheStandingScreenIsDrawnWithTheUsersCard)
{
    using namespace tdb::literals;
    constexpr int32_t kStandingScreen = 88;
    int32_t user = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where COPS = 0 and TGID < 1009"_q, &user), tdb::DbResult::Ok);
    // Here the user is set through the row's own function, and the reset after it makes the new
    // choice take effect.
    ASSERT_EQ(franchise::SkvrRow::SetUserSkivor(user), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // Old goals go first, so the card lists just the three added below and the number 0 used
    // afterwards belongs to one of them.
    ASSERT_EQ(tdb::DbExec("delete from YRPG"_q), tdb::DbResult::Ok);
    for (const int32_t text : {1, 2, 3})
        ASSERT_EQ(franchise::FranGoalAdd({.longText = text}), tdb::DbResult::Ok);
    // One goal gets another state than the other two, so the picture shows both kinds.
    ASSERT_EQ(tdb::DbExec("update YRPG set YGST = 2 where YGGN = 0"_q), tdb::DbResult::Ok);
    StartDrawing();
    OpenScreen(kStandingScreen);
    Picture("office_standing.png");
    StopDrawing();
}

TEST_F(LeaguePicture, TheRookieReportIsDrawnWithItsCombineResults)
{
    using namespace tdb::literals;
    constexpr int32_t kRookieReportScreen = 99;
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::PosSchemesLoad(), tdb::DbResult::Ok);
    ASSERT_EQ(franchise::OverallWeightsLoad(), tdb::DbResult::Ok);
    const int32_t team = franchise::LeagueTeamIdAt(0);
    int32_t skivor = 0;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ?"_q, &skivor, team), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, skivor), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    // The roster is cleared before the mode is switched, so nothing chosen earlier affects the
    // list that the report reads.
    ui::RosterStateReset();
    (void)ui::RosterSwitchMode(static_cast<int32_t>(ui::RosterMode::Development));
    // An empty list would give a picture of a report without a rookie, so the test ends here in
    // that case.
    ASSERT_GT(ui::RosterPlayerCount(), 0);
    StartDrawing();
    OpenScreen(kRookieReportScreen);
    Picture("rookie_report.png");
    StopDrawing();
    // Undoes what this test loaded and chose, once drawing has stopped and no screen can read it.
    franchise::FranUserSkivorReset();
    franchise::PosSchemesReset();
    franchise::LeagueStructureFree();
}

TEST_F(LeaguePicture, TheHallOfLegendsStripAndStatusAreDrawn)
{
    // The hall's screens are opened on a level of their own, not on the one that the other screens
    // in these tests use.
    constexpr int32_t kHallLevel = 3;
    constexpr int32_t kHallStrip = 14;
    constexpr int32_t kHallStatus = 64;
    StartDrawing();
    OpenScreen(kHallStrip, kHallLevel);
    Picture("hall_strip.png");
    // Requested directly and not through OpenScreen: the status gets 60 frames instead of 30, and
    // its level's state is not checked.
    ASSERT_TRUE(
        ui::GetScreenLevelManager()->RequestScreen(kHallStatus, kHallLevel, ui::RequestMode::Normal, 0, nullptr));
    for (int frame = 0; frame < 60; ++frame)
        ui::GameUiFrame();
    Picture("hall_status.png");
    constexpr int32_t kCorridorStrip = 116;
    OpenScreen(kCorridorStrip, kHallLevel);
    Picture("hall_corridor.png");
    StopDrawing();
}

TEST_F(LeaguePicture, TheLegendPagesAndTheBiographyAreDrawnFromACareer)
{
    using namespace tdb::literals;
    constexpr int32_t kBiography = 65;
    constexpr int32_t kLegendStatus = 67;
    ASSERT_EQ(franchise::LeagueStructureLoad(), tdb::DbResult::Ok);
    const int32_t year = franchise::CalSeasonBaseYear();
    std::vector<int32_t> heads;
    for (int32_t i = 0; i < 6; ++i) {
        int32_t skivor = 0;
        ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor,
                              franchise::LeagueTeamIdAt(i)),
                  tdb::DbResult::Ok);
        heads.push_back(skivor);
        // The first skivor gets six seasons, the next five, down to one for the sixth, always
        // counting back from the current year. The careers therefore differ in length as well as
        // in results.
        for (int32_t back = 0; back < 6 - i; ++back) {
            ASSERT_EQ(franchise::FranCareerNewSeason(skivor, franchise::LeagueTeamIdAt(i), year - back),
                      tdb::DbResult::Ok);
            franchise::SkivorCareerRecord season;
            ASSERT_EQ(franchise::FranCareerReadSeason(skivor, year - back, season), tdb::DbResult::Ok);
            // Wins fall and losses rise by one from skivor to skivor, so each season keeps 16
            // games: 11-5 for the first, 6-10 for the sixth.
            season[franchise::CareerCount::RegularWins] = 11 - i;
            season[franchise::CareerCount::RegularLosses] = 5 + i;
            season[franchise::CareerCount::Wins] = 11 - i;
            season[franchise::CareerCount::Losses] = 5 + i;
            // Gives 0, 1, 2 and then 0 again as the seasons go back, so good and poor playoff
            // years alternate within one career.
            season[franchise::CareerCount::PlayoffWins] = back % 3;
            season[franchise::CareerCount::PlayoffLosses] = 1;
            // Only the first two skivors win a championship, both in the season two years back.
            // The remaining careers show what the pages say without a title.
            season[franchise::CareerCount::ChampionshipWins] = back == 2 && i < 2 ? 1 : 0;
            season[franchise::CareerCount::DivisionTitles] = back % 2;
            ASSERT_EQ(franchise::FranCareerWriteSeason(season), tdb::DbResult::Ok);
        }
    }
    // The user is the second skivor, with five seasons of 10-6 and one title, so there is a
    // stronger career than his own on the pages.
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, heads[1]), tdb::DbResult::Ok);
    franchise::FranUserSkivorReset();
    StartDrawing();
    OpenScreen(kBiography);
    Picture("hall_biography.png");
    OpenScreen(kLegendStatus);
    Picture("hall_legend_status.png");
    StopDrawing();
    // Checked after StopDrawing, when the screens are gone; a hold left behind would show up here.
    EXPECT_FALSE(franchise::FranSkivorRankingHeld()) << "the pages let the ranking go as they went";
    franchise::FranUserSkivorReset();
    franchise::LeagueStructureFree();
}

TEST_F(LeaguePicture, TheSaveAndLoadScreensListTheCareerFiles)
{
    constexpr int32_t kSave = 71;
    constexpr int32_t kLoad = 72;
    StartDrawing();
    OpenScreen(kSave);
    // Adds to the 30 frames that OpenScreen has already run, so each of the two file lists has had
    // 90 before its picture.
    for (int frame = 0; frame < 60; ++frame)
        ui::GameUiFrame();
    Picture("saves_save.png");
    OpenScreen(kLoad);
    for (int frame = 0; frame < 60; ++frame)
        ui::GameUiFrame();
    Picture("saves_load.png");
    StopDrawing();
}

TEST_F(LeaguePicture, TheCombineScreensListTheDraftClassAndLeadToTheRookieReport)
{
    using namespace tdb::literals;
    constexpr int32_t kCombineSelect = 96;
    constexpr int32_t kCombineList = 97;
    constexpr int32_t kCombineReport = 98;
    constexpr int32_t kRookieReport = 99;
    constexpr int32_t kBack = 0;
    constexpr int32_t kAccept = 7;
    // An ASSERT that fails inside the helper only leaves the helper. This wrapper ends the test as
    // well, so no screen is opened on tables that did not load.
    ASSERT_NO_FATAL_FAILURE(UserLeadsTheFirstTeam());
    ui::RosterStateReset();
    StartDrawing();
    ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    // Presses and releases one key, then runs enough frames for a new screen to arrive, so the
    // level's screen can be checked straight after the call.
    const auto press = [](int32_t action) {
        ui::ForwardInputToUi(0, action, 1.0f);
        ui::ForwardInputToUi(0, action, 0.0f);
        for (int frame = 0; frame < 30; ++frame)
            ui::GameUiFrame();
    };
    // The first way through: from the combine report Enter leads to the list, and Enter there
    // leads on to the rookie report.
    OpenScreen(kCombineReport);
    ASSERT_GT(ui::RosterPlayerCount(), 0) << "the draft class is listed";
    EXPECT_EQ(ui::RosterState().team, franchise::kDraftPoolTeam);
    Picture("combine_98.png");
    press(kAccept);
    ASSERT_EQ(manager->ScreenIdOfLevel(kScreenLevel), kCombineList);
    Picture("combine_97.png");
    press(kAccept);
    ASSERT_EQ(manager->ScreenIdOfLevel(kScreenLevel), kRookieReport);
    // Goes back three times, leaving the screens of the first way before the second way begins.
    press(kBack);
    press(kBack);
    press(kBack);
    // The second way reaches the same list from the select screen. Enter then does something else:
    // it lists the prospect and opens a popup instead of the rookie report.
    OpenScreen(kCombineSelect);
    Picture("combine_96.png");
    press(kAccept);
    ASSERT_EQ(manager->ScreenIdOfLevel(kScreenLevel), kCombineList);
    // Remembered before the key is pressed, so both checks concern the same prospect even if the
    // list moves.
    const franchise::PlayerId chosen = ui::RosterPlayerAt(ui::RosterCurrentIndex());
    EXPECT_FALSE(franchise::FranScoutingListed(chosen));
    press(kAccept);
    EXPECT_TRUE(franchise::FranScoutingListed(chosen)) << "Enter puts the prospect on the scouts' list";
    EXPECT_TRUE(ui::GenPopBusy());
    Picture("combine_97_listed.png");
    // The popup is answered before the next screen is requested, so it does not lie over the draft
    // notebook.
    ui::GenPopAnswer(0);

    // The draft notebook leads the same way to the draft list, where Enter asks about the prospect.
    constexpr int32_t kDraftNotebook = 94;
    constexpr int32_t kDraftList = 111;
    OpenScreen(kDraftNotebook);
    ASSERT_GT(ui::RosterPlayerCount(), 0);
    Picture("draft_94.png");
    press(kAccept);
    ASSERT_EQ(manager->ScreenIdOfLevel(kScreenLevel), kDraftList);
    press(kAccept);
    EXPECT_TRUE(ui::GenPopBusy()) << "the draft question, or the notice that the team is not on the clock";
    Picture("draft_111.png");
    ui::GenPopAnswer(0);
    StopDrawing();
    franchise::FranUserSkivorReset();
    franchise::PosSchemesReset();
    franchise::LeagueStructureFree();
}

TEST_F(LeaguePicture, TheScoutingScreensAreDrawnWithTheNextOpponent)
{
    using namespace tdb::literals;
    constexpr int32_t kScoutingHub = 26;
    constexpr int32_t kPlaycallBreakdown = 86;
    constexpr int32_t kSeasonOffence = 74;
    constexpr int32_t kWeekOffence = 75;
    ASSERT_NO_FATAL_FAILURE(UserLeadsTheFirstTeam());
    // The user's last game is still to come, against an opponent with a season of figures.
    const franchise::TeamId user = franchise::LeagueTeamIdAt(0);
    int32_t week = 0;
    int32_t home = 0;
    int32_t away = 0;
    // Picks the latest week in which the user plays at home, so the opponent is the away team of
    // that game.
    ASSERT_EQ(tdb::DbExec("select max(SEWN) into ? from SCHD where GHTG = ?"_q, &week, user), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select GHTG into ?, GATG into ? from SCHD where SEWN = ? and GHTG = ?"_q, &home, &away, week,
                          user),
              tdb::DbResult::Ok);
    // Sets the game's state back to one still to come, so the scouting screens find it as the next
    // game.
    ASSERT_EQ(tdb::DbExec("update SCHD set GSTA = 1 where SEWN = ? and GHTG = ?"_q, week, user), tdb::DbResult::Ok);
    const franchise::TeamId opponent = away;
    // Filled for the opponent and not for the user, because the breakdowns describe the team to be
    // met.
    ASSERT_EQ(tdb::DbExec("insert into TSSE set TGID = ?, tsop = 3410, tsor = 1880, ts3c = 81, ts3d = 190, "
                          "tsTy = 5640, tsra = 402, tsoz = 51, tsof = 14, tsot = 31, ts1d = 301, tsPy = 712, "
                          "tssk = 38, tsrt = 15, tsPt = 24"_q,
                          opponent),
              tdb::DbResult::Ok);
    const int32_t season = franchise::CalSeasonIndex();
    const franchise::DchtRow depth(opponent);
    // The figures go to the first man of the depth chart at each position, whom the screens show,
    // and not to an arbitrary player of the team.
    const franchise::PlayerId passer = depth.PlayerAt(franchise::Position::QB, 0);
    ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 512, sacm = 318, saya = 3390, "
                          "satd = 24, sain = 11, sasa = 30"_q,
                          passer, season),
              tdb::DbResult::Ok);
    int32_t n = 0;
    for (const franchise::Position slot : {franchise::Position::HB, franchise::Position::WR, franchise::Position::TE}) {
        const franchise::PlayerId player = depth.PlayerAt(slot, 0);
        // Shifts the work from one position to the next. The halfback has 240 and 1100 in suat and
        // suya and 30 and 250 in scca and scya; the receiver has 140, 600, 60 and 650; the tight
        // end has 40, 100, 90 and 1050.
        ASSERT_EQ(tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, suat = ?, suya = ?, sutd = ?, scca = ?, "
                              "scya = ?, sctd = ?"_q,
                              player, season, 240 - n * 100, 1100 - n * 500, 9 - n * 4, 30 + n * 30, 250 + n * 400,
                              2 + n * 3),
                  tdb::DbResult::Ok);
        ++n;
    }
    StartDrawing();
    constexpr int32_t kKeyPlayers = 73;
    constexpr int32_t kKeysToSuccess = 87;
    // The screen's number goes into the file's name, so each picture can be matched to its
    // constant.
    for (const int32_t screen :
         {kScoutingHub, kPlaycallBreakdown, kSeasonOffence, kWeekOffence, kKeyPlayers, kKeysToSuccess}) {
        OpenScreen(screen);
        Picture("scouting_" + std::to_string(screen) + ".png");
    }
    StopDrawing();
    franchise::FranUserSkivorReset();
    franchise::PosSchemesReset();
    franchise::LeagueStructureFree();
}

TEST_F(LeaguePicture, TheComputerPagesAreDrawnBelowTheOfficeBar)
{
    using namespace tdb::literals;
    constexpr int32_t kComputerMenu = 17;
    constexpr int32_t kOfficeRoster = 23;
    constexpr int32_t kWeeklyCalendar = 27;
    constexpr int32_t kMonthlyCalendar = 28;
    constexpr int32_t kTrade = 37;
    constexpr int32_t kTutorials = 56;
    ASSERT_NO_FATAL_FAILURE(UserLeadsTheFirstTeam());
    // The trade page would be bare without a proposal, so one is put together first: old state
    // cleared, proposal begun, other team named, then something offered by each side. The other
    // team comes before its pick.
    ui::TradeFlowReset();
    (void)ui::TradeProposalBegin();
    ui::TradeProposalSetOtherTeam(franchise::LeagueTeamIdAt(1));
    int32_t player = 0;
    // Any player of the user's team will do, because the page only needs a name on his side.
    ASSERT_EQ(tdb::DbExec("select PGID into ? from PLAY where TGID = ?"_q, &player, franchise::LeagueTeamIdAt(0)),
              tdb::DbResult::Ok);
    ASSERT_TRUE(ui::TradeProposalAddUserPlayer(player));
    ASSERT_TRUE(ui::TradeProposalAddOtherPick(4, 5));
    StartDrawing();
    constexpr int32_t kEmail = 19;
    constexpr int32_t kPlayerStats = 24;
    constexpr int32_t kTrust = 30;
    for (const int32_t screen : {kComputerMenu, kEmail, kOfficeRoster, kPlayerStats, kWeeklyCalendar, kMonthlyCalendar,
                                 kTrust, kTrade, kTutorials}) {
        OpenScreen(screen);
        Picture("computer_" + std::to_string(screen) + ".png");
    }
    StopDrawing();
    // The proposal lives outside the screens, so stopping the user interface does not clear it and
    // the test does so itself.
    ui::TradeFlowReset();
    franchise::FranUserSkivorReset();
    franchise::PosSchemesReset();
    franchise::LeagueStructureFree();
}

}  // namespace

// The salary cap and the roster, each drawn for the user's team and then for the lists that stand for no team: all
// teams' contracts and the free agents (build/contracts_<screen>_<step>.png).
TEST_F(LeaguePicture, TheContractScreensAreDrawnForTheUsersTeamAllTeamsAndTheFreeAgents)
{
    using namespace tdb::literals;
    constexpr int32_t kSalaryCap = 25;
    constexpr int32_t kPlayerRoster = 29;
    constexpr int32_t kNextTeam = 4;  // to the left, where the lists that stand for no team come first
    constexpr int32_t kSteps = 4;
    ASSERT_NO_FATAL_FAILURE(UserLeadsTheFirstTeam());
    StartDrawing();
    for (const int32_t screen : {kSalaryCap, kPlayerRoster}) {
        OpenScreen(screen);
        // Picture 0 shows the list the screen opens on, and pictures 1 to 3 follow one press each.
        // The press after the fourth picture leads to a list that is not saved.
        for (int32_t step = 0; step < kSteps; ++step) {
            Picture("contracts_" + std::to_string(screen) + "_" + std::to_string(step) + ".png");
            // Down and up again, so that each round counts as a new press and moves the list by
            // one.
            ui::ForwardInputToUi(0, kNextTeam, 1.0f);
            ui::ForwardInputToUi(0, kNextTeam, 0.0f);
            for (int frame = 0; frame < 3; ++frame)
                ui::GameUiFrame();
        }
    }
    StopDrawing();
    // Taken down after drawing has stopped, since the contract screens read the user, the schemes
    // and the league's structure while they are open.
    franchise::FranUserSkivorReset();
    franchise::PosSchemesReset();
    franchise::LeagueStructureFree();
}
