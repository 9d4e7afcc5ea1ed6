/*
 * Prepares one league per process for the menu benchmarks and wraps the menus' runtime around it
 * for each of them. TenthYearReady runs SetUp a single time, which either loads the career that
 * STRANDEL_CAREER names or has a static StarterLeague start the engine and call FillSeasons. A
 * TenthYearMenus object asks for that league first, then starts the user interface and its texts;
 * its destructor stops those two while the league stays up. The starter league comes down at
 * process exit, when the static object is destroyed.
 */
#include "tenth_year.h"

#include <algorithm>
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
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "tdb/tables.h"
#include "ui/script/game_ui.h"

#include "saved_career.h"

namespace bench {

namespace {

using namespace tdb::literals;
using namespace core::literals;

constexpr int32_t kSeasons = 10;
constexpr int32_t kFillShare = 9;  ///< tenths of a table's room that the seasons fill
constexpr uint32_t kMainHeapSize = 512u << 20;
constexpr uint32_t kHeapGranule = 32;
constexpr uint32_t kFileHandles = 16;
constexpr uint16_t kOpenResourceFiles = 255;

// A table whose capacity cannot be read counts as having no room, so FillSeasons adds no player
// rows to it instead of failing.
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
    // Inserting at the front reverses the order among the first team's players. What counts is
    // that they get the lowest indexes, because each table below takes players from index 0 until
    // its share is used up.
    while (roster.Next())
        players.insert(team == first ? players.begin() : players.end(), player);
    if (players.empty())
        return false;
    // The tables are cleared before filling because the share worked out below is taken from a
    // table's whole room, not from what is left in it.
    for (const core::FourCc table : {"PSOF"_cc, "PSDE"_cc, "PSKI"_cc, "PSKP"_cc, "PSNG"_cc, "TSSE"_cc})
        if (tdb::DbDelete(tdb::DbTableList(table), {}) != tdb::DbResult::Ok)
            return false;
    auto perSeason = [&](core::FourCc table) {
        // A room of 2000 gives 2000 * 9 / 10 / 10 = 180 rows a season. The cap by the number of
        // players keeps players[n] in range.
        return std::min<int32_t>(static_cast<int32_t>(players.size()), Room(table) * kFillShare / 10 / kSeasons);
    };
    const int32_t current = std::max(franchise::CalSeasonIndex(), 0);
    // The range spans ten seasons wherever the calendar stands: season 12 gives 3 to 12, while
    // season 4 gives 0 to 9 and so runs past the current one.
    for (int32_t season = std::max(current - kSeasons + 1, 0); season <= std::max(current, kSeasons - 1); ++season) {
        for (int32_t n = 0; n < perSeason("PSNG"_cc); ++n)
            if (tdb::DbExec("insert into PSNG set PGID = ?, SEYR = ?, sgmp = 16"_q, players[n], season) !=
                tdb::DbResult::Ok)
                return false;
        // The figures depend on n alone, so a player has the same line in every season.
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
    // The product is taken before the remainder: team 30 gets 4000 + 1110 % 900 = 4210 and 200 +
    // 30 % 60 = 230.
    tdb::DbScan teams("select TGID into ? from TEAM where TTYP = 0"_q, &team);
    while (teams.Next())
        if (tdb::DbExec("insert into TSSE set TGID = ?, tsTy = ?, ts1d = ?, tsra = 400, tsor = 1800"_q, team,
                        4000 + team * 37 % 900, 200 + team % 60) != tdb::DbResult::Ok)
            return false;
    return teams.Result() == tdb::DbResult::Ok;
}

/// The folder of a career saved by `strandel-sim --out`, when the benchmarks are to run on it.
const char* SavedCareerFolder()
{
    // An empty variable counts as unset, and both lead to the starter franchise.
    const char* folder = std::getenv("STRANDEL_CAREER");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}

/// The starter franchise, its engine and its scratch home: made by `Start`, taken down when the process ends.
class StarterLeague {
public:
    // Takes the layers down from the top, with the heap last because the others may still hold
    // memory from it. After a failed Start the same calls run, including those for parts that were
    // not reached.
    ~StarterLeague()
    {
        if (!started_)
            return;
        franchise::LeagueStructureFree();
        franchise::StatQueryShutdown();
        (void)tdb::DbUsePop();
        (void)tdb::DbClose(franchise::kFranchiseDb);
        (void)franchise::GameDatabasesStop();
        franchise::DbEngineStop();
        (void)core::ResShutdown();
        (void)core::FsShutdown();
        core::MemShutdown();
        // With an error code the removal reports failure there instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    bool Start()
    {
        // Set before the first step, so that the destructor also cleans up after a start that
        // failed half-way.
        started_ = true;
        std::filesystem::current_path(test::DataDir());
        // The process id gives runs at the same time separate homes, so one cannot delete the
        // other's.
        home_ = std::filesystem::temp_directory_path() / ("strandel-league-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
        if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, kHeapGranule}) !=
            core::ErrorCode::Ok)
            return false;
        core::FsConfig files;
        files.roots[0] = test::DataDir().string() + "/";
        files.handleCount = kFileHandles;
        if (core::FsInit(files) != core::ErrorCode::Ok || core::ResInit({kOpenResourceFiles, 0}) != core::ErrorCode::Ok)
            return false;
        if (franchise::DbEngineStart() != tdb::DbResult::Ok || franchise::GameDatabasesStart() != tdb::DbResult::Ok)
            return false;
        const franchise::DbTemplate ready{std::string(franchise::kTemplateFile),
                                          franchise::TemplateItem::ReadyFranchise};
        if (franchise::FranDbAttach(ready) != tdb::DbResult::Ok ||
            tdb::DbUsePush(franchise::kFranchiseDb) != tdb::DbResult::Ok)
            return false;
        // The order matters: FillSeasons asks the league structure for the first team, so the
        // structure is loaded before it.
        if (franchise::FranDbCreateIndexes() != tdb::DbResult::Ok ||
            franchise::LeagueStructureLoad() != tdb::DbResult::Ok || !FillSeasons())
            return false;
        // The passers' worked-out figures come from a routine that the statistics module registers in the game.
        franchise::StatQueryStart();
        return true;
    }

private:
    std::filesystem::path home_;
    bool started_ = false;
};

bool SetUp()
{
    if (SavedCareerFolder() == nullptr) {
        // Being static inside this branch, the object exists, and is torn down at exit, only when
        // no saved career is named.
        static StarterLeague starter;
        return starter.Start();
    }
    std::filesystem::current_path(test::DataDir());
    std::string error;
    if (!LoadSavedCareer(SavedCareerFolder(), error)) {
        // The message puts "failed" after the text, so the error has to name what failed.
        std::fprintf(stderr, "ui_bench: %s failed\n", error.c_str());
        return false;
    }
    return franchise::LeagueStructureLoad() == tdb::DbResult::Ok;
}

}  // namespace

bool TenthYearReady()
{
    // A static local is initialised once even when several threads ask first, and a failure is
    // kept rather than tried again.
    static const bool ready = SetUp();
    return ready;
}

bool TenthYearIsSavedCareer()
{
    // Tells which source was asked for, not whether it loaded; TenthYearReady answers that.
    return SavedCareerFolder() != nullptr;
}

TenthYearMenus::TenthYearMenus()
{
    // Each step runs only if the one before it succeeded, so the user interface does not start
    // without a league.
    ready_ = TenthYearReady() && ui::StartGameUi() &&
             franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd) == tdb::DbResult::Ok;
}

TenthYearMenus::~TenthYearMenus()
{
    // Runs whatever Ready() said, so a start that got only as far as the runtime is undone too.
    ui::StopGameUi();
    (void)franchise::UnloadUiTextTable();
}

}  // namespace bench
