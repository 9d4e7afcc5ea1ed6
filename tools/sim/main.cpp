// strandel-sim: plays a career without a window. It starts one (or loads the one saved under --resume) and lets the
// season manager run it in strict mode, a task at a time, the way the office does when the user asks to simulate to
// the next season. Every rule is the game's own; this only starts the road and reports where it leads. Any failed
// step, and anything strict mode reports, ends the run with a message and a non-zero exit. The game's own career save
// is written at each year's end, and every table of the franchise once each all-star game is over; the tables as they
// are saved, and as a resumed career loads them, are written beside them, with the position of the season manager.

#include "anim/bank_table.h"
#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/game_databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/hooks.h"
#include "franchise/season/phases.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/weeks.h"
#include "franchise/season/year/game_day.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/skivor_control.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "match/engine/environment.h"
#include "match/flow/records/box_score.h"
#include "match/flow/standalone/front_end_db.h"
#include "match/flow/standalone/headless_match.h"
#include "match/people/play_selection.h"
#include "match/setup/game_options.h"
#include "office/people/match_members.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "saves/save_client.h"
#include "shell/saves/career_save.h"
#include "shell/saves/file_manager.h"
#include "tdb/strict.h"
#include "tdb/tables.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using franchise::DbResult;
using franchise::TaskType;

/// The databases of a whole league, with room to grow over a career.
constexpr uint32_t kMainHeapSize = 512u << 20;
constexpr uint32_t kHeapGranule = 32;
constexpr uint32_t kFileHandles = 16;
constexpr uint16_t kOpenResourceFiles = 255;
/// The state blocks of the run: the random streams.
constexpr size_t kStateBlocks = 4;
constexpr uint32_t kStateArenaSize = 64u << 10;
/// Frames of the season manager without a change of slot or task before the run counts as stuck.
constexpr int64_t kStuckFrames = 1'000'000;
/// A new contract of the user's skivor: the money and the years of the league's standard offer.
constexpr int32_t kUserSalary = 0;
constexpr int32_t kUserContractYears = 3;
/// What skivor creation gives the user's skivor before the user changes it: a name he is known by and the age that
/// the creation screen starts at.
constexpr std::string_view kUserFirstName = "Tobin";
constexpr std::string_view kUserLastName = "Ashgrove";
constexpr int32_t kUserAge = 35;
/// The wall clock of every run, so that dates written into the tables repeat: 1 September 2026, UTC.
constexpr int64_t kFixedWallMilliseconds = 1'788'220'800'000;

struct Options {
    uint64_t seed = 1;
    /// The home and away teams of one match played on the field; empty for a career.
    std::vector<int32_t> match;
    /// Which of a career's games the match plays on the field: none, the user's, or all.
    std::string field = "none";
    /// The quarters of the one match, in minutes; a professional game's by default, whatever the game options say.
    int32_t quarterMinutes = 15;
    int years = 1;
    std::string out;
    std::optional<franchise::TeamId> team;
    std::string resume;
};

/// Everything the run has found wrong, in the order found; strict mode adds to it.
struct RunState {
    std::vector<std::string> faults;
};
RunState run;

/// The shell's part while a career runs without a window: every consistency text is a fault of the run, and the
/// game's reports go through the file manager into the user folder.
class DriverShell final : public franchise::ShellHooks {
public:
    void ReportInconsistency(std::string_view text) override
    {
        run.faults.push_back("consistency: " + std::string(text));
    }
    int32_t SaveReportFile(uint32_t type, std::string_view directory, std::string_view name,
                           std::span<const char> bytes) override
    {
        return shell::FileMgrSaveReport(type, directory, name, bytes);
    }
    bool ReportFileExists(uint32_t type, std::string_view directory, std::string_view name) override
    {
        return shell::FileMgrReportExists(type, directory, name);
    }
};
DriverShell driverShell;

[[noreturn]] void Fail(const std::string& step, DbResult result)
{
    std::cerr << "strandel-sim: " << step << " failed";
    if (result != DbResult::Ok)
        std::cerr << ": " << tdb::ToString(result);
    std::cerr << "\n";
    if (!match::FieldGameFailure().empty())
        std::cerr << "  the game on the field: " << match::FieldGameFailure() << "\n";
    // A refused book or call-script file says which file and item, and why.
    if (!match::PlaybookAttachFault().empty())
        std::cerr << "  the playbooks: " << match::PlaybookAttachFault() << "\n";
    for (const std::string& fault : run.faults)
        std::cerr << "  strict mode: " << fault << "\n";
    std::exit(EXIT_FAILURE);
}

void Check(const std::string& step, DbResult result)
{
    if (result != DbResult::Ok)
        Fail(step, result);
    if (!run.faults.empty())
        Fail(step + " (strict mode)", DbResult::Ok);
}

void StartEngine(uint32_t seed)
{
    const std::string dataDir = platform::ExecutableDir();
    if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, kHeapGranule}) !=
        core::ErrorCode::Ok) {
        std::cerr << "strandel-sim: the main heap could not be made\n";
        std::exit(EXIT_FAILURE);
    }
    core::FsConfig files;
    files.roots[0] = dataDir;
    files.handleCount = kFileHandles;
    if (core::FsInit(files) != core::ErrorCode::Ok || core::ResInit({kOpenResourceFiles, 0}) != core::ErrorCode::Ok) {
        std::cerr << "strandel-sim: the file system could not start on " << dataDir << "\n";
        std::exit(EXIT_FAILURE);
    }
    // The file system's workers (a scene's animation is read by one) wait for work until it stops; a run that ends
    // without stopping it would wait for them for ever.
    std::atexit([] { (void)core::FsShutdown(); });
    // The game's random streams live in a state block group, as they do in the running game.
    // Two groups: the career's, and a match's while one is played on the field.
    if (!core::CreateStateBlockRegistry(2)) {
        std::cerr << "strandel-sim: the state blocks could not be made\n";
        std::exit(EXIT_FAILURE);
    }
    core::StateBlockGroup* group = core::CreateStateBlockGroup(
        core::kMatchGroup, kStateBlocks, {"STATE", core::MemHeapId::State, core::SystemMemory{}, kStateArenaSize, 16});
    if (group == nullptr) {
        std::cerr << "strandel-sim: the state block group could not be made\n";
        std::exit(EXIT_FAILURE);
    }
    core::OpenStateBlockGroup(*group);
    if (core::CreateRandomStreams(core::kRandomStreamCount, seed) == nullptr) {
        std::cerr << "strandel-sim: the random streams could not be made\n";
        std::exit(EXIT_FAILURE);
    }
    tdb::DbSetStrictMode([](const tdb::DbFaultReport& report) { run.faults.push_back(tdb::ToString(report)); });
    shell::FileMgrInit();
    franchise::BoundHooks().shell = &driverShell;
    // The office's quick simulation settles every game; its stream starts as the office module does.
    franchise::QuickSimRandomOpen();
    Check("starting the database engine", franchise::DbEngineStart());
    Check("starting the game databases", franchise::GameDatabasesStart());
}

/// The saves of careers are named by this prefix and their number; the driver writes its own under number 1.
constexpr std::string_view kSavePrefix = "Career";
constexpr size_t kCareerKind = 0;
constexpr int kCareerNumber = 1;
/// Ticks of the save manager before a save or load counts as hung.
constexpr int kSaveTicks = 1000;

/// Hears how the save manager's operations end.
class SaveOutcome : public saves::SaveEventListener {
public:
    void Saved() override { outcome = "saved"; }
    void Loaded() override { outcome = "loaded"; }
    void Failed(saves::SaveOperation, saves::SaveStatus status, saves::SaveError error) override
    {
        outcome = "failed with status " + std::to_string(static_cast<int>(status)) + " and error " +
                  std::to_string(static_cast<int>(error));
    }
    std::string outcome;
};
SaveOutcome saveOutcome;

void StartSaves(const std::string& out)
{
    saves::SaveDataClient& client = saves::SaveDataClientCreate();
    client.Init();
    client.Manager().SetRootDirectory((std::filesystem::absolute(out) / "Saved").string());
    client.Manager().SetSilent(true);  // no one is there to answer the prompts
    client.SetEventListener(&saveOutcome);
    // The career's state list as the game itself writes and reads it, so that the game can go on with the career.
    client.RegisterKind(kCareerKind, shell::SaveFileCareerCreate(shell::CareerLoadHooks()));
}

/// Ticks the save manager until it is idle, and fails unless the operation ended as wanted.
void FinishSaveOperation(const std::string& step, const std::string& wanted)
{
    for (int tick = 0; tick < kSaveTicks && saves::SaveManagerTick() != 0; ++tick) {
    }
    if (saveOutcome.outcome != wanted) {
        std::cerr << "strandel-sim: " << step
                  << " failed: " << (saveOutcome.outcome.empty() ? "no outcome" : saveOutcome.outcome) << "\n";
        std::exit(EXIT_FAILURE);
    }
}

/// Which tables are written: all, those that a save carries (not those read on demand or copied in at the open), or
/// the few that tell the state of the rosters, the payrolls and the staff as the regular season kicks off.
enum class TableSet { All, Saved, Kickoff };
void WriteTables(const std::string& out, const std::string& name, TableSet set = TableSet::All);

/// The save of the year's end; the tables that it carries are written beside it, as the trim before it left them.
void SaveCareer(int year, const std::string& out)
{
    Check("preparing the save of year " + std::to_string(year), franchise::ModeBeforeSave(DbResult::Ok));
    WriteTables(out, "saved", TableSet::Saved);
    saveOutcome.outcome.clear();
    if (!saves::SaveDataClientCreate().SaveKindNow(kCareerKind, kCareerNumber, saves::SaveStreaming::On,
                                                   saves::SaveDataClient::Overwrite::Answer))
        Fail("saving year " + std::to_string(year) + " (nothing to write)", DbResult::Ok);
    FinishSaveOperation("saving year " + std::to_string(year), "saved");
    Check("finishing the save of year " + std::to_string(year), franchise::ModeAfterSave(DbResult::Ok));
}

/// The career save of a user folder that goes on: the newest one, as the game's CONTINUE takes it, whatever number
/// the game or the driver gave it.
std::string NewestCareerSave(const std::string& folder)
{
    std::string newest;
    std::filesystem::file_time_type newestTime{};
    std::error_code error;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(std::filesystem::path(folder) / "Saved", error)) {
        const std::string name = entry.path().filename().string();
        const std::filesystem::path file = entry.path() / name;
        std::error_code timeError;
        const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, timeError);
        if (!name.starts_with(kSavePrefix) || timeError)
            continue;
        if (newest.empty() || written > newestTime) {
            newest = name;
            newestTime = written;
        }
    }
    if (newest.empty()) {
        std::cerr << "strandel-sim: " << folder << " holds no saved career\n";
        std::exit(EXIT_FAILURE);
    }
    return newest;
}

void LoadCareer(const std::string& folder)
{
    saveOutcome.outcome.clear();
    saves::SaveDataClientCreate().LoadKind(kCareerKind, NewestCareerSave(folder), saves::SaveStreaming::On,
                                           saves::SaveDataClient::Silence::On);
    FinishSaveOperation("loading the saved career", "loaded");
}

/// A table's CSV text as it is put together. A table of thousands of rows holds millions of cells, so each cell is
/// written straight into room made for it ahead, rather than grown into a string piece by piece.
class CsvText {
public:
    /// Where `bytes` more may be written; Commit then says how far the writing went.
    char* Room(size_t bytes)
    {
        if (used_ + bytes > buffer_.size())
            buffer_.resize(std::max(buffer_.size() * 2, used_ + bytes));
        return buffer_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }
    void Append(std::string_view text)
    {
        if (text.empty())
            return;
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void Append(char c)
    {
        *Room(1) = c;
        ++used_;
    }
    [[nodiscard]] std::string_view Text() const { return {buffer_.data(), used_}; }

private:
    std::vector<char> buffer_;
    size_t used_ = 0;
};

/// Appends one value as a CSV cell: a text quoted with its quotes doubled, bytes in hex, a float to nine places.
void AppendCsvCell(CsvText& line, const tdb::DbValue& value)
{
    switch (value.Type()) {
    case tdb::DbValueType::Text: {
        line.Append('"');
        std::string_view rest = value.Text();
        for (size_t quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
            line.Append(rest.substr(0, quote + 1));
            line.Append('"');
            rest.remove_prefix(quote + 1);
        }
        line.Append(rest);
        line.Append('"');
        return;
    }
    case tdb::DbValueType::Bytes: {
        constexpr std::string_view kHexDigits = "0123456789abcdef";
        constexpr unsigned kNibble = 4;
        constexpr unsigned kLowNibble = 0xF;
        for (const char c : value.Text()) {
            const auto byte = static_cast<unsigned char>(c);
            line.Append(kHexDigits[byte >> kNibble]);
            line.Append(kHexDigits[byte & kLowNibble]);
        }
        return;
    }
    case tdb::DbValueType::Float: {
        constexpr size_t kLongestFloat = 32;
        char* at = line.Room(kLongestFloat);
        const int length = std::snprintf(at, kLongestFloat, "%.9g", static_cast<double>(value.Float()));
        line.Commit(at + std::clamp(length, 0, static_cast<int>(kLongestFloat) - 1));
        return;
    }
    default: {
        constexpr size_t kLongestNumber = 16;
        char* at = line.Room(kLongestNumber);
        const auto written = value.Type() == tdb::DbValueType::Signed
                                 ? std::to_chars(at, at + kLongestNumber, value.Int())
                                 : std::to_chars(at, at + kLongestNumber, value.Bits());
        line.Commit(written.ptr);
        return;
    }
    }
}

/// Where the season manager stands: its slot and the type of its task.
std::string Position()
{
    franchise::SeasonManager& season = franchise::Season();
    return "slot " + std::to_string(season.CurrentSlot()) + ", task " +
           std::to_string(static_cast<int>(season.GetTaskType()));
}

using namespace core::literals;

constexpr std::array kKickoffTables = {"PLAY"_cc, "TEAM"_cc, "INJY"_cc, "DCHT"_cc, "PLPS"_cc,
                                       "DRPS"_cc, "SLRI"_cc, "SKVR"_cc, "SEAI"_cc};

/// Every table of the franchise as DIR/tables/<name>/<TABLE>.csv, a header row of field codes and then the rows.
void WriteTables(const std::string& out, const std::string& name, TableSet set)
{
    const std::filesystem::path folder = std::filesystem::path(out) / "tables" / name;
    std::filesystem::create_directories(folder);
    std::vector<core::FourCc> tables;
    Check("listing the franchise's tables", tdb::DbListTables(franchise::kFranchiseDb, tables));
    for (const core::FourCc table : tables) {
        const tdb::DbTableId id{franchise::kFranchiseDb, table};
        bool saved = true;
        Check("asking whether " + core::ToString(table) + " is saved", tdb::DbTableIsSaved(id, saved));
        if (set == TableSet::Saved && !saved)
            continue;
        if (set == TableSet::Kickoff && std::ranges::find(kKickoffTables, table) == kKickoffTables.end())
            continue;
        std::vector<tdb::DbFieldDesc> fields;
        Check("reading the fields of " + core::ToString(table), tdb::DbGetFieldList(id, fields));
        // The whole file is put together first and written in one go: tables of thousands of rows are written
        // several times a year.
        CsvText text;
        for (size_t i = 0; i < fields.size(); ++i)
            text.Append((i ? "," : "") + core::ToString(fields[i].code));
        text.Append('\n');
        tdb::DbValueList values;
        for (const tdb::DbFieldDesc& field : fields)
            values.Add(field.code);
        tdb::DbScan rows(tdb::DbTableList(id), {});
        while (rows.Next()) {
            // The step is named only when a read fails: a message made for every row costs more than the row.
            const DbResult read = rows.Read(values);
            if (read != DbResult::Ok || !run.faults.empty())
                Check("reading a row of " + core::ToString(table), read);
            for (size_t i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    text.Append(',');
                AppendCsvCell(text, values[i]);
            }
            text.Append('\n');
        }
        Check("reading the rows of " + core::ToString(table), rows.Result());
        std::ofstream csv(folder / (core::ToString(table) + ".csv"));
        csv.write(text.Text().data(), static_cast<std::streamsize>(text.Text().size()));
        if (!csv)
            Fail("writing " + (folder / (core::ToString(table) + ".csv")).string(), DbResult::Ok);
    }
}

/// The team of a new career when none is asked for: the league's first.
franchise::TeamId FirstLeagueTeam()
{
    using namespace tdb::literals;
    franchise::TeamId team = franchise::kNoTeam;
    Check("finding the league's first team", tdb::DbExec("select TGID into ? from TEAM where TGID <= ? order by TGID"_q,
                                                         &team, franchise::kLastLeagueTeam));
    return team;
}

/// The yearly pay of the user's skivor under his running contract.
int32_t UserSalaryNow()
{
    using namespace tdb::literals;
    int32_t salary = 0;
    Check("reading the user's salary",
          tdb::DbExec("select CSAL into ? from SKVR where CCID = ?"_q, &salary, franchise::FranUserSkivorId()));
    return salary;
}

/// Names the new skivor as the user would on the creation screen, with the short name that the lists show, and gives
/// him the screen's starting age.
DbResult NameUserSkivor(franchise::SkivorId skivor)
{
    using namespace tdb::literals;
    const std::string first{kUserFirstName};
    const std::string last{kUserLastName};
    const std::string shortName = first.substr(0, 1) + "." + last;
    return tdb::DbExec("update SKVR set CRFN = ?, CRLN = ?, CLNA = ?, CAGE = ? where CCID = ?"_q, first, last,
                       shortName, kUserAge, skivor);
}

/// The creation screen starts the user's playbooks at the ones his team plays, and the user leaves them so: without
/// books of his own his team would take the field with none.
DbResult GiveUserTheTeamsPlaybooks(franchise::SkivorId skivor, franchise::TeamId team)
{
    using namespace tdb::literals;
    int32_t offense = 0;
    int32_t defense = 0;
    DB_TRY(tdb::DbExec("select TOPB into ?, TDPB into ? from TEAM where TGID = ?"_q, &offense, &defense, team));
    return tdb::DbExec("update SKVR set CPID = ?, CDID = ? where CCID = ?"_q, offense, defense, skivor);
}

void StartCareer(const Options& options)
{
    Check("opening the franchise", match::FrontEndDbOpen(match::FrontEndDbMode::Resume));
    StartSaves(options.resume.empty() ? options.out : options.resume);
    if (!options.resume.empty()) {
        LoadCareer(options.resume);
        // What the load brought back, to be set beside what was saved.
        WriteTables(options.out, "loaded", TableSet::Saved);
        std::cout << "loaded at " << Position() << "\n";
        // From here on the career is saved in the user folder.
        saves::SaveDataClientCreate().Manager().SetRootDirectory(
            (std::filesystem::absolute(options.out) / "Saved").string());
    }
    if (!franchise::FranHasUserSkivor()) {
        // A new career: the user's skivor is made, as skivor creation makes him, and takes his first team.
        Check("writing the options that a franchise begins with",
              franchise::FranDefaultOptions(franchise::GameModeType::Franchise));
        franchise::SkivorId user = franchise::kNoSkivor;
        Check("making the user's skivor", franchise::SkivorCreate(user));
        Check("naming the user's skivor", NameUserSkivor(user));
        const franchise::TeamId team = options.team.value_or(FirstLeagueTeam());
        Check("giving the user's skivor his playbooks", GiveUserTheTeamsPlaybooks(user, team));
        Check("handing the user his team", franchise::UserTakesTeam(user, team, kUserSalary, kUserContractYears));
        // His career begins here: its milestones start empty but for the start itself, in his own row.
        Check("starting the career's milestones", franchise::MilestonesNewCareer(user));
    } else if (options.team) {
        // A saved career may stand where the staff pool is open, and there the demand of a skivor who is in no pool
        // row cannot be read: the user keeps the pay that he earns now.
        Check("handing the user his team", franchise::UserTakesTeam(franchise::FranUserSkivorId(), *options.team,
                                                                    UserSalaryNow(), kUserContractYears));
    }
    if (!franchise::FranHasUserSkivor())
        Fail("finding the user's skivor", DbResult::NoRow);
    // The computer does every task of the user's team, by the game's own switches.
    for (const core::FourCc taskSwitch : franchise::kSkivorTaskSwitches)
        Check("handing the task " + core::ToString(taskSwitch) + " to the computer",
              franchise::SkivorTaskSwitchSet(franchise::FranUserSkivorId(), taskSwitch, true));
    Check("starting the season manager", franchise::Season().Start());
    if (options.resume.empty()) {
        // A new career's saves count its play time from its start; a resumed one goes on from its save's.
        shell::PlayTimeStart();
        Check("laying the first calendar", franchise::Season().NewFranchiseCalendar());
    }
}

/// A user who has lost his job takes the first head post that stands open, as he would answer the first offer.
void TakeAnotherJob()
{
    if (!franchise::FranHasUserSkivor() || franchise::FranUserHasLeagueTeam())
        return;
    for (const franchise::TeamId team : franchise::LeagueTeams()) {
        if (franchise::FranSkivorByTeamRole(team, franchise::StaffPost::Head))
            continue;
        Check("handing the user a new team",
              franchise::UserTakesTeam(franchise::FranUserSkivorId(), team, kUserSalary, kUserContractYears));
        for (const core::FourCc taskSwitch : franchise::kSkivorTaskSwitches)
            Check("handing the task " + core::ToString(taskSwitch) + " to the computer",
                  franchise::SkivorTaskSwitchSet(franchise::FranUserSkivorId(), taskSwitch, true));
        return;
    }
}

/// The task that ends the year: the next new season, or in the career's last year its end.
std::optional<franchise::TaskRow> YearsLastTask()
{
    const franchise::SeasonManager& season = franchise::Season();
    std::optional<franchise::TaskRow> next = season.FindTaskAfter(TaskType::NextSeason);
    const std::optional<franchise::TaskRow> end = season.FindTaskAfter(TaskType::GameOver);
    if (!next || (end && end->slot < next->slot))
        next = end;
    return next;
}

/// Aims the simulation at the year's last task, as the office's button does.
bool AimAtNextSeason()
{
    const std::optional<franchise::TaskRow> next = YearsLastTask();
    if (!next)
        return false;
    return franchise::Season().SimToTask(next->id);
}

/// What a year ended with, read once its all-star game is over: the final has been played, the season's lines kept.
struct YearSummary {
    bool read = false;
    bool inSeason = false;  ///< the year's regular season has begun
    franchise::TeamId champion = franchise::kNoTeam;
    franchise::TeamId team = franchise::kNoTeam;  ///< the user's, as the year ends
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
};

/// The user's team's record in the regular season, from its games in the schedule: the team's own lines also hold
/// its preseason.
void ReadRegularRecord(YearSummary& summary)
{
    using namespace tdb::literals;
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
    franchise::GameStatus status = franchise::GameStatus::NoGame;
    tdb::DbScan games("select GHTG into ?, GATG into ?, GSTA into ? from SCHD where SEWT = ?"_q, &home, &away, &status,
                      franchise::WeekType::Regular);
    while (games.Next()) {
        if (home != summary.team && away != summary.team)
            continue;
        const bool homeTeam = home == summary.team;
        if (status == franchise::GameStatus::Tied)
            ++summary.ties;
        else if (status == (homeTeam ? franchise::GameStatus::HomeWon : franchise::GameStatus::AwayWon))
            ++summary.wins;
        else if (status == (homeTeam ? franchise::GameStatus::AwayWon : franchise::GameStatus::HomeWon))
            ++summary.losses;
    }
    Check("reading the user's regular season", games.Result());
}

/// Whether the year is over without its all-star game: the career ends with its last final.
enum class YearEnd { AllStarGame, CareerEnd };

void ReadSummaryOnce(YearSummary& summary, YearEnd end = YearEnd::AllStarGame)
{
    using namespace tdb::literals;
    franchise::WeekType week = franchise::WeekType::Unknown;
    if (summary.read || tdb::DbExec("select SEWT into ? from SEAI"_q, &week) != DbResult::Ok)
        return;
    summary.inSeason = summary.inSeason || week == franchise::WeekType::Regular;
    if (!summary.inSeason || (week != franchise::WeekType::SeasonOver && end == YearEnd::AllStarGame))
        return;
    franchise::TeamId home = franchise::kNoTeam;
    franchise::TeamId away = franchise::kNoTeam;
    franchise::GameStatus status = franchise::GameStatus::NoGame;
    Check("reading the final", tdb::DbExec("select GHTG into ?, GATG into ?, GSTA into ? from SCHD where SEWT = ?"_q,
                                           &home, &away, &status, franchise::WeekType::Championship));
    summary.champion = status == franchise::GameStatus::HomeWon   ? home
                       : status == franchise::GameStatus::AwayWon ? away
                                                                  : franchise::kNoTeam;
    summary.team = franchise::FranUserTeamId();
    ReadRegularRecord(summary);
    summary.read = true;
}

/// Runs one franchise year, from the off-season through its season to the roll-over, going on after each task that
/// interrupts a run.
/// False when the career has ended.
bool PlayYear(int year, YearSummary& summary, const std::string& out)
{
    franchise::SeasonManager& season = franchise::Season();
    if (!AimAtNextSeason())
        Fail("aiming at the next season (no task of a new season or of the career's end in the calendar)",
             DbResult::NoRow);
    franchise::Slot lastSlot = season.CurrentSlot();
    int64_t still = 0;
    franchise::Slot summarySlot = 0;
    for (;;) {
        const DbResult dispatched = season.Dispatch();
        Check("year " + std::to_string(year) + ", " + season.FailedStep(), dispatched);
        TakeAnotherJob();
        const franchise::Slot slot = season.CurrentSlot();
        still = slot == lastSlot ? still + 1 : 0;
        lastSlot = slot;
        if (!summary.read) {
            const bool wasInSeason = summary.inSeason;
            ReadSummaryOnce(summary);
            // The rosters and payrolls as the regular season kicks off, before its first game.
            if (summary.inSeason && !wasInSeason)
                WriteTables(out, "kickoff/" + std::to_string(year), TableSet::Kickoff);
            if (summary.read) {
                WriteTables(out, std::to_string(year));
                summarySlot = slot;
            }
        }
        // The roll-over lays the next year's calendar and starts it from its first slot: the year is over.
        if (summary.read && slot < summarySlot)
            return true;
        if (still > kStuckFrames)
            Fail("year " + std::to_string(year) + ": the season manager stands still at slot " + std::to_string(slot),
                 DbResult::Ok);
        if (season.GetRunState() != franchise::RunState::SimComplete)
            continue;
        const TaskType reached = season.GetTaskType();
        if (reached == TaskType::GameOver) {
            // The last year ends with its final, before an all-star game.
            if (!summary.read) {
                ReadSummaryOnce(summary, YearEnd::CareerEnd);
                if (summary.read)
                    WriteTables(out, std::to_string(year));
            }
            return false;
        }
        if (reached == TaskType::NextSeason)
            return true;
        // An owner's or staff visit, the end-of-year meeting or the loss of the job stops a run; the user goes on.
        const std::optional<franchise::TaskRow> next = YearsLastTask();
        if (!next || !season.ContinueSim(next->id))
            Fail("going on after task " + std::to_string(static_cast<int>(reached)), DbResult::NoRow);
    }
}

/// A player of the match by the name of his match copy, or his id when the copy has none.
std::string MatchPlayerName(uint16_t player)
{
    using namespace tdb::literals;
    std::string first;
    std::string last;
    if (tdb::DbExec("select PFNA into ?, PLNA into ? from PLGA where PGID = ?"_q, &first, &last, int32_t{player}) !=
        DbResult::Ok)
        return "player " + std::to_string(player);
    return first + " " + last;
}

/// The words for a scoring-log entry's play kind.
std::string ScoreKindName(uint8_t kind)
{
    struct Row {
        match::PlayKindCode kind;
        const char* name;
    };
    constexpr std::array<Row, 14> kRows = {{
        {match::PlayKindCode::Pass, "touchdown pass"},
        {match::PlayKindCode::Run, "touchdown run"},
        {match::PlayKindCode::Punt, "punt"},
        {match::PlayKindCode::FumbleReturn, "fumble return touchdown"},
        {match::PlayKindCode::InterceptionReturn, "interception return touchdown"},
        {match::PlayKindCode::FieldGoal, "field goal"},
        {match::PlayKindCode::KickReturn, "kick-off return touchdown"},
        {match::PlayKindCode::PuntReturn, "punt return touchdown"},
        {match::PlayKindCode::Penalty, "penalty"},
        {match::PlayKindCode::Safety, "safety"},
        {match::PlayKindCode::MissedExtraPoint, "missed extra point"},
        {match::PlayKindCode::FailedConversion, "failed conversion"},
        {match::PlayKindCode::Sack, "sack"},
        {match::PlayKindCode::OwnKickOffTouchdown, "own kick-off recovered for a touchdown"},
    }};
    for (const Row& row : kRows)
        if (static_cast<uint8_t>(row.kind) == kind)
            return row.name;
    return "kind " + std::to_string(kind);
}

/// The words for the try that followed a touchdown; empty where none was tried.
std::string TryKindName(uint8_t kind)
{
    struct Row {
        match::TryKind kind;
        const char* name;
    };
    constexpr std::array<Row, 9> kRows = {{
        {match::TryKind::Pass, "two-point pass"},
        {match::TryKind::Run, "two-point run"},
        {match::TryKind::Kick, "kick"},
        {match::TryKind::KickGood, "kick good"},
        {match::TryKind::TwoPointConversion, "two-point conversion"},
        {match::TryKind::Penalty, "penalty"},
        {match::TryKind::ExtraPointFailed, "kick no good"},
        {match::TryKind::ConversionFailed, "try failed"},
        {match::TryKind::NotRecorded, ""},
    }};
    for (const Row& row : kRows)
        if (static_cast<uint8_t>(row.kind) == kind)
            return row.name;
    return "try " + std::to_string(kind);
}

void PrintMatch(const match::HeadlessMatchOutcome& outcome, const Options& options)
{
    std::cout << "match " << options.match[0] << " (home) against " << options.match[1] << " (away), seed "
              << options.seed << "\n";
    for (size_t side = 0; side < 2; ++side) {
        std::cout << (side == 0 ? "home" : "away");
        for (const int32_t points : outcome.quarterPoints[side])
            std::cout << " " << points;
        std::cout << "  final " << outcome.finalScore[side] << "\n";
    }
    std::cout << "plays "
              << match::TeamPlaysFromScrimmage(options.match[0]) + match::TeamPlaysFromScrimmage(options.match[1])
              << " from scrimmage, " << outcome.plays << " live balls with the kicks and tries, frames "
              << outcome.frames << ", checksum " << std::hex << outcome.checksum << std::dec << "\n";
    std::cout << "scoring:\n";
    for (const match::ScoringLogEntry& entry : outcome.scoring) {
        char clock[8];
        std::snprintf(clock, sizeof(clock), "%d:%02d", entry.clock / 60, entry.clock % 60);
        std::cout << "  Q" << static_cast<int>(entry.quarter) << " " << clock << " " << ScoreKindName(entry.kind)
                  << ", " << entry.yards << (entry.yards == 1 ? " yard, " : " yards, ")
                  << MatchPlayerName(entry.player1);
        if (entry.player2 != match::kNoLoggedPlayer)
            std::cout << " to " << MatchPlayerName(entry.player2);
        if (const std::string tryName = TryKindName(entry.tryKind); !tryName.empty())
            std::cout << " (" << tryName << ")";
        std::cout << "  " << static_cast<int>(entry.scoreSide0) << "-" << static_cast<int>(entry.scoreSide1) << "\n";
    }
    std::cout << "box score:\n";
    for (const std::string& line : match::BoxScoreLines(options.match[0], options.match[1]))
        std::cout << "  " << line << "\n";
    std::cout << "play-by-play:\n";
    for (const std::string& line : outcome.playByPlay)
        std::cout << "  " << line << "\n";
}

/// The weather a match was played in: the wind in miles an hour, the rain or snow (0..1), the temperature, the roof.
void PrintWeather(const std::optional<match::GameWeather>& weather)
{
    if (!weather) {
        std::cout << "weather: none\n";
        return;
    }
    constexpr float kMilesAnHourPerUnit = 20.0f;
    char line[160];
    std::snprintf(line, sizeof(line),
                  "weather: wind %.1f mph, precipitation %.2f, %d degrees, %s, %.2f of the season\n",
                  static_cast<double>(weather->windSpeed * kMilesAnHourPerUnit),
                  static_cast<double>(weather->precipitation), static_cast<int>(weather->temperature),
                  weather->roof == 1 ? "dome" : "open", static_cast<double>(weather->seasonFraction));
    std::cout << line;
}

/// One match of two teams on the real-time engine, the computer calling both sides.
int PlayOneMatch(const Options& options)
{
    Check("opening the franchise", match::FrontEndDbOpen(match::FrontEndDbMode::Restart));
    match::HeadlessMatchOptions setup;
    setup.homeTeam = options.match[0];
    setup.awayTeam = options.match[1];
    setup.seed = static_cast<uint32_t>(options.seed);
    setup.quarterOption = options.quarterMinutes - 1;
    // A match that stands for a professional game lets the clock run on while the computer's teams huddle.
    setup.betweenPlays = match::BetweenPlaysClock::RunsOn;
    // The match's own texts name the fouls in the play-by-play.
    Check("loading the match's texts", franchise::SetUiTextTable(franchise::UiTextTable::InGame));
    // The game day's weather as the match built it, read at its first frame while it is there.
    std::optional<match::GameWeather> weather;
    setup.observer = [&weather](int64_t) {
        if (!weather && match::HasGameWeather())
            weather = match::BaseWeather();
    };
    const match::HeadlessMatchOutcome outcome = match::PlayHeadlessMatch(setup);
    if (!office::MatchScenesFault().empty())
        std::cerr << "the match played no actor scenes: " << office::MatchScenesFault() << "\n";
    PrintMatch(outcome, options);
    PrintWeather(weather);
    WriteTables(options.out, "match");
    Check("unloading the match's texts", franchise::UnloadUiTextTable());
    Check("closing the franchise", match::FrontEndDbClose());
    if (!outcome.finished) {
        std::cerr << "strandel-sim: the match did not finish: " << outcome.stopReason << "\n";
        return EXIT_FAILURE;
    }
    if (!outcome.recordFailure.empty()) {
        std::cerr << "strandel-sim: the match was not recorded whole: " << outcome.recordFailure << "\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app("Plays a Strandel career without a window.");
    Options options;
    app.add_option("--seed", options.seed, "The seed of the league's generators");
    app.add_option("--years", options.years, "How many years to play")->check(CLI::PositiveNumber);
    app.add_option("--out", options.out, "The user folder: the save, the reports and the tables")->required();
    app.add_option("--team", options.team, "The user's team");
    app.add_option("--resume", options.resume, "A user folder whose saved career goes on")
        ->check(CLI::ExistingDirectory);
    app.add_option("--match", options.match, "Plays one match of two teams (home, away) on the field")->expected(2);
    app.add_option("--quarter-minutes", options.quarterMinutes,
                   "The length of the match's quarters, or of every career game's on the field")
        ->check(CLI::Range(1, 15));
    app.add_option("--field", options.field, "Plays the user's games (user) or every game (all) on the field")
        ->check(CLI::IsMember({"none", "user", "all"}));
    CLI11_PARSE(app, argc, argv);

    // One seed gives one career: every generator is seeded from the cycle counter.
    platform::FixCycles(options.seed);
    platform::FixWallMilliseconds(kFixedWallMilliseconds);
    std::filesystem::create_directories(options.out);
    ::setenv("XDG_DATA_HOME", std::filesystem::absolute(options.out).c_str(), 1);
    StartEngine(static_cast<uint32_t>(options.seed));
    // The matches on the field play their actor scenes as a watched match does; with no replay module of their own
    // their celebrations take the scenes' arena.
    office::MatchScenesBind(anim::AnimBankResContext, true);
    if (!options.match.empty())
        return PlayOneMatch(options);
    if (options.field != "none") {
        match::SetFieldGameSeed(static_cast<uint32_t>(options.seed));
        // Short quarters make a career on the field quick; without the option its games keep the league's.
        if (app.count("--quarter-minutes") != 0)
            match::SetFieldGameQuarterOption(options.quarterMinutes - 1);
        // As in one match, the computers' teams huddle with the clock running; without it a game of the league's
        // option lasts as long as its plays and walks to the line take, twice the plays of a professional one.
        match::SetFieldGameBetweenPlays(match::BetweenPlaysClock::RunsOn);
        franchise::SetFieldGameDriver(match::PlayFieldGame, options.field == "all" ? franchise::FieldGames::All
                                                                                   : franchise::FieldGames::User);
    }
    StartCareer(options);
    for (int year = 1; year <= options.years; ++year) {
        std::cerr << "year " << year << "...\r" << std::flush;
        YearSummary summary;
        const bool goesOn = PlayYear(year, summary, options.out);
        if (!summary.read)
            Fail("year " + std::to_string(year) + " ended without its all-star game", DbResult::NoRow);
        std::cout << "year " << year << ": champion " << summary.champion << ", the user's team " << summary.team << " "
                  << summary.wins << "-" << summary.losses << "-" << summary.ties << "\n";
        std::cout << "year " << year << " phases:";
        for (const franchise::Phase phase : franchise::PhaseTakeEntered())
            std::cout << " " << franchise::PhaseName(phase);
        std::cout << "\n" << std::flush;
        std::cout << "saved at " << Position() << "\n" << std::flush;
        SaveCareer(year, options.out);
        if (!goesOn) {
            std::cout << "the career is over after year " << year << "\n" << std::flush;
            break;
        }
    }
    saves::SaveDataClientCreate().Shutdown();
    saves::SaveDataClientDestroy();
    Check("closing the season manager", franchise::Season().Shutdown());
    Check("closing the franchise", match::FrontEndDbClose());
    Check("stopping the game databases", franchise::GameDatabasesStop());
    return EXIT_SUCCESS;
}
