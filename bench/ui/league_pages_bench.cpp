// The league pages as a tenth year finds them: the season statistics tables filled to nine tenths of their room with
// ten seasons of figures, the week's box scores and the teams' season lines. One benchmark opens each page (its
// spawn, its build and the cells of one screen of rows) and one sorts each page by each of its columns in turn.
// With STRANDEL_CAREER naming the folder of a career that `strandel-sim --out` saved, both run on that career as its
// save loads, the figures being those its seasons left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/game_databases.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/stats/stat_queries.h"
#include "franchise/season/calendar.h"
#include "kiv/extension.h"
#include "kiv/value.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "tdb/tables.h"
#include "ui/game_ui.h"
#include "ui/league/box_score.h"

#include "saved_career.h"

namespace {

using namespace tdb::literals;
using namespace core::literals;

constexpr int32_t kSeasons = 10;
constexpr int32_t kShownRows = 13;
constexpr int32_t kFillShare = 9;  ///< tenths of a table's room that the seasons fill

const std::array<const char*, 9> kPageKinds{"kglschedule",   "teamstandings", "teamrankings",
                                            "teamstats",     "leagueleaders", "boxscores",
                                            "teamboxscores", "awards",        "draft"};

std::string Call(const char* native, std::vector<kiv::KivValue*> arguments)
{
    std::array<char, 1024> answer{};
    (void)kiv::KivCallFunctionValues(native, answer, "SkvUISkivorSpreadsheetController_GS", arguments);
    return answer.data();
}

std::string Call(const char* sheet, const char* native, std::vector<int32_t> numbers = {})
{
    std::vector<kiv::KivValue*> arguments{kiv::KivNewString(sheet)};
    for (const int32_t n : numbers)
        arguments.push_back(kiv::KivNewInteger(n));
    return Call(native, arguments);
}

void Component(const char* function, const char* path, const char* kind)
{
    std::array<char, 256> answer{};
    std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path), kiv::KivNewString("SkvUI"),
                                          kiv::KivNewString("SkivorSpreadsheetController")};
    if (kind != nullptr)
        arguments.push_back(kiv::KivNewString(kind));
    (void)kiv::KivCallFunctionValues(function, answer, "ScreenFactory", arguments);
}

int32_t Room(core::FourCc table)
{
    int32_t capacity = 0;
    return tdb::DbTableCapacity(table, capacity) == tdb::DbResult::Ok ? capacity : 0;
}

/// Ten seasons of figures for the league's players, as many as nine tenths of each table holds.
bool FillSeasons()
{
    // The first league team's players first, so that the page of that team, which the pages open on, is full.
    std::vector<int32_t> players;
    int32_t player = 0;
    int32_t team = 0;
    const int32_t first = franchise::LeagueTeamIdAt(0);
    tdb::DbScan roster("select PGID into ?, TGID into ? from PLAY where TGID < 1009"_q, &player, &team);
    while (roster.Next())
        players.insert(team == first ? players.begin() : players.end(), player);
    if (players.empty())
        return false;
    for (const core::FourCc table : {"PSOF"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc, "TSSE"_cc})
        if (tdb::DbDelete(tdb::DbTableList(table), {}) != tdb::DbResult::Ok)
            return false;
    auto perSeason = [&](core::FourCc table) {
        return std::min<int32_t>(static_cast<int32_t>(players.size()), Room(table) * kFillShare / 10 / kSeasons);
    };
    const int32_t current = std::max(franchise::CalSeasonIndex(), 0);
    for (int32_t season = std::max(current - kSeasons + 1, 0); season <= std::max(current, kSeasons - 1); ++season) {
        for (int32_t n = 0; n < perSeason("PSNG"_cc); ++n)
            if (tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 16"_q, players[n], season) !=
                tdb::DbResult::Ok)
                return false;
        for (int32_t n = 0; n < perSeason("PSOF"_cc); ++n)
            if (tdb::DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = ?, sacm = ?, saya = ?, suat = ?, "
                            "suya = ?, scca = ?, scya = ?"_q,
                            players[n], season, n % 400, n % 250, n % 3000, n % 300, n % 1400, n % 90,
                            n % 1200) != tdb::DbResult::Ok)
                return false;
        for (int32_t n = 0; n < perSeason("PSDE"_cc); ++n)
            if (tdb::DbExec("insert into PSDE set PGID = ?, SEYR = ?, sdta = ?, slsk = ?, ssin = ?"_q, players[n],
                            season, n % 120, n % 15, n % 8) != tdb::DbResult::Ok)
                return false;
        for (int32_t n = 0; n < perSeason("PSKI"_cc); ++n)
            if (tdb::DbExec("insert into PSKI set PGID = ?, SEYR = ?, skfa = ?, spat = ?, spya = ?"_q, players[n],
                            season, n % 40, n % 90, n % 4000) != tdb::DbResult::Ok)
                return false;
        for (int32_t n = 0; n < perSeason("PSKP"_cc); ++n)
            if (tdb::DbExec("insert into PSKP set PGID = ?, SEYR = ?, srka = ?, srky = ?, srpa = ?"_q, players[n],
                            season, n % 60, n % 1500, n % 40) != tdb::DbResult::Ok)
                return false;
    }
    tdb::DbScan teams("select TGID into ? from TEAM where TTYP = 0"_q, &team);
    while (teams.Next())
        if (tdb::DbExec("insert into TSSE set TGID = ?, tsTy = ?, ts1d = ?, tsra = 400, tsor = 1800"_q, team,
                        4000 + team * 37 % 900, 200 + team % 60) != tdb::DbResult::Ok)
            return false;
    return teams.Result() == tdb::DbResult::Ok;
}

/// The folder of a career saved by `strandel-sim --out`, when the benchmark is to run on it.
const char* SavedCareerFolder()
{
    const char* folder = std::getenv("STRANDEL_CAREER");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

/// The saved career, loaded once for the whole run: its engine and state blocks are the process's own.
bool SavedCareerReady()
{
    static const bool ready = [] {
        std::filesystem::current_path(test::DataDir());
        std::string error;
        if (bench::LoadSavedCareer(SavedCareerFolder(), error))
            return true;
        std::fprintf(stderr, "ui_bench: %s failed\n", error.c_str());
        return false;
    }();
    return ready;
}

/// The game's databases on the starter franchise in its tenth year, or on the career saved in STRANDEL_CAREER, and
/// the menus' runtime.
class TenthYear {
public:
    TenthYear()
    {
        if (SavedCareerFolder() != nullptr) {
            saved_ = true;
            if (!SavedCareerReady() || franchise::LeagueStructureLoad() != tdb::DbResult::Ok)
                return;
            if (!ui::StartGameUi() || franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd) != tdb::DbResult::Ok)
                return;
            ready_ = true;
            return;
        }
        std::filesystem::current_path(test::DataDir());
        home_ = std::filesystem::temp_directory_path() / ("strandel-league-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        constexpr uint32_t kMainHeapSize = 512u << 20;
        if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, 32}) !=
            core::ErrorCode::Ok)
            return;
        core::FsConfig files;
        files.roots[0] = test::DataDir().string() + "/";
        files.handleCount = 16;
        if (core::FsInit(files) != core::ErrorCode::Ok || core::ResInit({255, 0}) != core::ErrorCode::Ok)
            return;
        if (franchise::DbEngineStart() != tdb::DbResult::Ok || franchise::GameDatabasesStart() != tdb::DbResult::Ok)
            return;
        const franchise::DbTemplate ready{std::string(franchise::kTemplateFile),
                                          franchise::TemplateItem::ReadyFranchise};
        if (franchise::FranDbAttach(ready) != tdb::DbResult::Ok ||
            tdb::DbUsePush(franchise::kFranchiseDb) != tdb::DbResult::Ok)
            return;
        if (franchise::FranDbCreateIndexes() != tdb::DbResult::Ok ||
            franchise::LeagueStructureLoad() != tdb::DbResult::Ok || !FillSeasons())
            return;
        // The passers' worked-out figures come from a routine that the statistics module registers in the game.
        franchise::StatQueryStart();
        if (!ui::StartGameUi() || franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd) != tdb::DbResult::Ok)
            return;
        ready_ = true;
    }
    ~TenthYear()
    {
        ui::StopGameUi();
        (void)franchise::UnloadUiTextTable();
        if (saved_) {
            franchise::LeagueStructureFree();
            return;
        }
        franchise::StatQueryShutdown();
        (void)tdb::DbUsePop();
        (void)tdb::DbClose(franchise::kFranchiseDb);
        (void)franchise::GameDatabasesStop();
        franchise::DbEngineStop();
        (void)core::ResShutdown();
        (void)core::FsShutdown();
        core::MemShutdown();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    [[nodiscard]] bool Ready() const { return ready_; }

private:
    std::filesystem::path home_;
    bool saved_ = false;
    bool ready_ = false;
};

/// What the screen does when a page opens: the widget, the page's build, and the cells of one screen of rows.
void OpenPage(const char* kind)
{
    Component("SpawnComponent", "bench", kind);
    (void)Call("bench", "Initialize");
    const int32_t columns = std::atoi(Call("bench", "RetrieveNumColumns").c_str());
    for (int32_t row = 0; row <= kShownRows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            benchmark::DoNotOptimize(Call("bench", "RetrieveCellData", {row, column}));
}

void ClosePage()
{
    (void)Call("bench", "Shutdown");
    Component("KillComponent", "bench", nullptr);
}

void LeaguePageOpens(benchmark::State& state)
{
    TenthYear year;
    if (!year.Ready()) {
        state.SkipWithError("the tenth year could not be set up");
        return;
    }
    const char* kind = kPageKinds[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind);
    ui::BoxScoreSetGame(0, 0, 0, 1, 21, 17);
    for (auto _ : state) {
        OpenPage(kind);
        state.PauseTiming();
        state.counters["rows"] = std::atoi(Call("bench", "RetrieveNumRows").c_str());
        ClosePage();
        state.ResumeTiming();
    }
}
BENCHMARK(LeaguePageOpens)->DenseRange(0, kPageKinds.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(5);

void LeaguePageSorts(benchmark::State& state)
{
    TenthYear year;
    if (!year.Ready()) {
        state.SkipWithError("the tenth year could not be set up");
        return;
    }
    const char* kind = kPageKinds[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind);
    OpenPage(kind);
    // The team statistics page sorts its players, whose first list is the passers.
    if (std::string(kind) == "teamstats") {
        (void)Call("bench", "ToggleChangedRight", {1});
        (void)Call("bench", "ToggleChangedRight", {1});
    }
    const int32_t columns = std::atoi(Call("bench", "RetrieveNumColumns").c_str());
    state.counters["rows"] = std::atoi(Call("bench", "RetrieveNumRows").c_str());
    int32_t column = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Call("bench", "SortByColumn", {column, 0}));
        for (int32_t row = 0; row <= kShownRows; ++row)
            for (int32_t c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(Call("bench", "RetrieveCellData", {row, c}));
        column = (column + 1) % std::max(columns, 1);
    }
    ClosePage();
}
BENCHMARK(LeaguePageSorts)->DenseRange(0, kPageKinds.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
