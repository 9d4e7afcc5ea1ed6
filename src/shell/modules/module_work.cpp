#include "shell/modules/module_work.h"
#include "shell/modules/audio_bindings.h"
#include "shell/modules/world_bindings.h"

#include "shell/input/pad_services.h"
#include "shell/modules/data_files.h"
#include "shell/modules/office_drawing.h"
#include "shell/modules/office_skivors.h"

#include "core/containers/collection.h"
#include "core/containers/record_list.h"
#include "core/containers/sort.h"
#include "core/file/file_system.h"
#include "core/image/image_record.h"
#include "core/input/remap_table.h"
#include "core/math/angle.h"
#include "core/math/matrix_library.h"
#include "core/math/matrix_stack.h"
#include "core/math/vector.h"
#include "core/memory/heap.h"
#include "core/memory/named_heaps.h"
#include "core/module/module_base.h"
#include "core/random/rand_gen.h"
#include "core/random/random_streams.h"
#include "core/real24.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "core/system.h"
#include "core/task_scheduler.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/game_databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/records/news/news_run.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/manager/career_state.h"
#include "franchise/season/phases.h"
#include "franchise/season/season_manager.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/standalone/front_end_db.h"
#include "match/flow/state/scrimmage.h"
#include "match/world/people/anim_preload.h"
#include "office/rooms/draw_layers.h"
#include "office/rooms/environment.h"
#include "office/rooms/office_modules.h"
#include "office/tasks/career_start.h"
#include "office/tasks/todo_tree.h"
#include "pending/match.h"
#include "pending/online.h"
#include "pending/render.h"
#include "platform/paths.h"
#include "platform/window/window_events.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/figures/skivor_parts.h"
#include "render/pipelines/vertex_formats.h"
#include "render/scene/vibration.h"
#include "render/screen/loading_screen.h"
#include "render/screen/primitive_batcher.h"
#include "render/textures/palette_table.h"
#include "saves/save_client.h"
#include "shell/app/custom_music.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "shell/flow/loading.h"
#include "shell/flow/match_hooks.h"
#include "shell/flow/menus.h"
#include "shell/input/controller_map.h"
#include "shell/input/input_contexts.h"
#include "shell/input/input_devices.h"
#include "shell/input/pads.h"
#include "shell/modules/office_hooks.h"
#include "shell/modules/render_bindings.h"
#include "shell/saves/career_save.h"
#include "shell/saves/file_manager.h"
#include "tdb/database.h"
#include "tdb/result.h"
#include "ui/input/attract_mode.h"
#include "ui/screens/help_topics.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_hud_refresh.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace shell {
namespace {

using M = ModuleId;

constexpr uint16_t kOpenResourceFiles = 255;
constexpr uint32_t kQuickLoadPacks = 1;
/// The reports that may be written at once: a log, a table export and the standings.
constexpr int32_t kReportSinks = 4;
constexpr uint32_t kFileHandles = 84;
constexpr size_t kInstallRoot = 0;
constexpr size_t kDiscRoot = 1;
constexpr size_t kExecutableRoot = 5;
constexpr size_t kLongestRoot = 259;
constexpr core::FsDevice kGameSearchDevice = 0;
constexpr std::string_view kVolumeLabel = "VELMORANT";
constexpr size_t kMatrixStacks = 4;
constexpr size_t kMatrixStackDepth = 8;
constexpr size_t kMatrixStackOrder[] = {3, 1, 2};
constexpr size_t kTimedTasks = 10;
constexpr size_t kRemapCodesPerCell = 2;
constexpr uint32_t kImageHandlers = 1;
constexpr int32_t kGlibConfig = 0;
constexpr size_t kStateBlockTables = 3;
constexpr uint8_t kRandomStreams = 2;
constexpr uint32_t kFrontEndStateBlocks = 15;
constexpr uint32_t kFrontEndStateArena = 0x2B400;
constexpr uint32_t kMatchStateBlocks = 60;
constexpr uint32_t kMatchStateArena = 0xA6000;
constexpr uint32_t kOfficeUiHeap = 0xB9000;
constexpr uint32_t kMatchUiHeap = 768000;
constexpr uint32_t kFrontEndUiHeap = 0x180000;
constexpr std::string_view kMatrixFolder = "data0/";

// Loading-screen kinds by what is being loaded.
constexpr int32_t kLoadingBootToFrontEnd = 3;
constexpr int32_t kLoadingOfficeToFrontEnd = 7;
constexpr int32_t kLoadingToOnline = 25;
constexpr int32_t kLoadingFromOnline = 26;
constexpr int32_t kLoadingOnlineGameToFrontEnd = 27;
constexpr int32_t kLoadingOtherToFrontEnd = 5;
constexpr int32_t kLoadingExhibition = 4;
constexpr int32_t kLoadingFranchiseMatch = 8;
constexpr int32_t kLoadingOnlineMatch = 24;
constexpr int32_t kLoadingPracticeDrillMatch = 10;
constexpr int32_t kLoadingOtherMatch = 23;
constexpr int32_t kLoadingFrontEndToOffice = 6;
constexpr int32_t kLoadingMatchToOffice = 9;
constexpr int32_t kLoadingOfficeToOffice = 22;
constexpr int32_t kLoadingChampionshipMatch = 14;
constexpr int32_t kLoadingDrillToOffice = 11;
constexpr int32_t kLoadingChampionshipWon = 15;
constexpr int32_t kLoadingChampionshipLost = 16;
constexpr int32_t kLoadingToStaffMeeting = 17;
constexpr int32_t kLoadingToHall = 19;
constexpr int32_t kLoadingHallToOffice = 20;
constexpr int32_t kLoadingCreationToOffice = 21;
/// The match clock's quarter once the game is over.
constexpr int32_t kGameOverQuarter = 6;

constexpr std::string_view kStoryDataFile = "strydata.dat";
constexpr std::string_view kRequiredFiles[] = {"db_templates.dat", "strmdata.db", "convdata.db", "progdata.db",
                                               "db_teams.dat"};

struct DataFile {
    std::string_view name;
    core::ResFileT* file = nullptr;
};

struct Work {
    std::array<uint32_t, 3> heapBlocksLeft{};
    const char* auditLabel = "unknown";
    core::StateBlockGroup* stateGroup = nullptr;
    bool randomStreams = false;
    bool attractShuffled = false;
    bool uiHeap = false;
    bool fmvHeap = false;
    /// The sound failed to start once in this run; it is not tried, nor asked about, again.
    bool soundFailed = false;
    std::vector<DataFile> openFiles;
};
Work work;

void Note(std::string_view what, std::string_view why)
{
    LogNote(Joined({what, ": ", why}));
}

void Check(core::ErrorCode code, std::string_view what)
{
    if (code != core::ErrorCode::Ok)
        Note(what, Joined({"did not start (code ", std::to_string(static_cast<uint32_t>(code)), ")"}));
}

// The menus' host, with the texts of the half of the game that runs when it comes up.
void StartAdapt()
{
    // The movie heap is sized for the half of the game that comes up: the office, a match, or the menus.
    if (std::optional<core::MemHeapDesc> heap = core::NamedHeap(core::MemHeapId::KivPool)) {
        heap->size = IsOffFieldRunning() ? kOfficeUiHeap : IsInGameRunning() ? kMatchUiHeap : kFrontEndUiHeap;
        work.uiHeap = core::MemHeapCreate(*heap) == core::ErrorCode::Ok;
        if (!work.uiHeap)
            Note("the movie heap", "could not be made");
    }
    tdb::DbResult texts = tdb::DbResult::Ok;
    if (IsMainFERunning() || IsOffFieldRunning())
        texts = franchise::SetUiTextTable(franchise::UiTextTable::FrontEnd);
    else if (IsInGameRunning())
        texts = franchise::SetUiTextTable(franchise::UiTextTable::InGame);
    // The screens still work without their texts: each shows its text ids instead.
    if (texts != tdb::DbResult::Ok)
        LogNote("the screens' texts did not load, and their ids are shown in their place");
    MenusStart();
}

void StopAdapt()
{
    (void)franchise::UnloadUiTextTable();  // a table that was never loaded has nothing to unload
    MenusStop();
    if (work.uiHeap)
        core::MemHeapDestroy(core::MemHeapId::KivPool);
    work.uiHeap = false;
}

// Memory, System and the core library's services.
void StartMemory()
{
    Check(core::StartProgramHeaps(), "the heaps");
}

void StopMemory()
{
    constexpr core::MemHeapId kHeaps[] = {core::MemHeapId::Main, core::MemHeapId::Db, core::MemHeapId::Sound};
    for (size_t i = 0; i < std::size(kHeaps); ++i)
        work.heapBlocksLeft[i] = core::MemStats(kHeaps[i]).usedBlocks;
    core::MemShutdown();
}

/// The one search list of the game's files: the executable's folder, the install folder and its data folders, then
/// the disc's data folders and its root. Without a disc its entries are left out, as an empty root would read from
/// whatever folder the game was started in.
core::FsSearchList GameSearchList(bool disc)
{
    const core::FsDevice program = core::FsDeviceOf(core::FsKind::Program);
    const core::FsDevice install = core::FsDeviceOf(core::FsKind::Install);
    const core::FsDevice cd = core::FsDeviceOf(core::FsKind::Cd);
    core::FsSearchList list = {
        {program, ""}, {install, ""}, {install, "data0\\"}, {install, "data1\\"}, {install, "data2\\"}};
    if (disc)
        list.insert(list.end(), {{cd, "data2\\"}, {cd, "data1\\"}, {cd, "data0\\"}, {cd, ""}});
    return list;
}

void StartFileIo()
{
    core::FsConfig config;
    config.handleCount = kFileHandles;
    config.spareCount = kFileHandles;
    // No disc carries the title on most machines; its root then stays empty and the disc's entries find nothing.
    std::string discRoot;
    (void)core::FsFindVolume(kVolumeLabel, discRoot);
    config.roots[kInstallRoot] = GetInstallDir().substr(0, kLongestRoot);
    config.roots[kDiscRoot] = discRoot.substr(0, kLongestRoot);
    config.roots[kExecutableRoot] = platform::ExecutableDir().substr(0, kLongestRoot);
    Check(core::FsInit(config), "the file system");
    Check(core::FsSetSearchLists({GameSearchList(!discRoot.empty())}), "the file search list");
    Check(core::FsSetDefaultDevice(kGameSearchDevice), "the default file device");
    // The executable's folder exists, so the answer is that it does; anything else is worth a note.
    if (const core::ErrorCode made = core::FsCreateDir(".", core::FsDeviceOf(core::FsKind::Program));
        made != core::ErrorCode::FsDirExists)
        Check(made, "the program folder");
    FileMgrInit();
}

void StartResource()
{
    Check(core::ResInit({kOpenResourceFiles, 0}), "the resource library");
    core::ResPackInit(kQuickLoadPacks);
}

void StopResource()
{
    core::ResPackShutdown();
    (void)core::ResShutdown();  // it fails only when it never started, and then nothing is left of it
}

void StartMat()
{
    Check(core::MatStacksInit(kMatrixStacks), "the matrix stacks");
    for (size_t stack : kMatrixStackOrder)
        Check(core::MatStackCreate(stack, kMatrixStackDepth), "a matrix stack");
}

void StartVek()
{
    if (std::optional<std::string> missing =
            core::LoadMatrixLibrary(core::MatrixBuild::Release, platform::ExecutableDir() + std::string(kMatrixFolder)))
        Note("the matrix library", *missing);
}

// The device layer with its buffer rings, and the states and the batcher that the menus draw with.
void StartTd3d()
{
    render::DynamicBuffersEnable();
    render::DeviceLayerInit();
    render::ApplyAllDefaults();
    render::PrimBatchInit();
}

void StopTd3d()
{
    render::PrimBatchShutdown();
    render::FreeVertexFormats();
    render::DynamicBuffersShutdown();
    render::DeviceLayerShutdown();
}

// The databases.
void StartDb()
{
    if (franchise::DbEngineStart() != tdb::DbResult::Ok)
        ReportFatal("the database engine could not start");
}

constexpr size_t kImageLengthOffset = 8;
constexpr size_t kImageHeaderBytes = 24;

/// A database image must be as long as its header says; a resource file must open, which checks its directory.
/// Both are read on demand later, so a file cut short would otherwise fail only once the game is under way.
bool Intact(const std::filesystem::path& path, std::string_view name)
{
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, kImageHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return false;
    if (header[0] == 'D' && header[1] == 'B') {
        uint32_t length = 0;
        for (size_t i = 0; i < 4; ++i)
            length |= static_cast<uint32_t>(header[kImageLengthOffset + i]) << (8 * i);
        std::error_code error;
        return std::filesystem::file_size(path, error) == length && !error;
    }
    core::ResFileT* file = core::ResOpen(name, 0);
    if (file == nullptr)
        return false;
    (void)core::ResClose(file);  // it only had to open: the handle is given back whatever the close reports
    return true;
}

/// The first required file that is missing or damaged, with what is wrong with it.
std::optional<std::string> RequiredFileProblem()
{
    for (std::string_view name : kRequiredFiles) {
        const std::optional<std::filesystem::path> path = platform::FindForReading(name);
        if (!path)
            return Joined({name, " is missing: the game's data cannot be opened"});
        if (!Intact(*path, name))
            return Joined({name, " is damaged: the game's data cannot be opened"});
    }
    return std::nullopt;
}

/// A settings file that is not there is the first run's; any other failure to read or write it goes to the log,
/// as the game goes on with the settings it holds.
void NoteSettingsFile(std::string_view action, int32_t code)
{
    if (code == 0 || (action == "read" && code == static_cast<int32_t>(FileResult::NotFound)))
        return;
    std::string message;
    (void)FileMgrGetLastResult(&message);  // the code is the one given here
    LogNote(Joined({"the settings could not be ", action, ": ", message}));
}

franchise::GameDatabaseHooks DatabaseHooks()
{
    return {.loadSavedSettings = [] { NoteSettingsFile("read", LoadFile(FileType(FileKind::Settings), "settings")); },
            .saveSettings = [] { NoteSettingsFile("written", SaveFile(FileType(FileKind::Settings), "settings")); },
            .applyGraphicsSettings = ApplyGraphicsSettings};
}

void StartDbGame()
{
    if (const std::optional<std::string> problem = RequiredFileProblem()) {
        ReportFatal(*problem);
        return;
    }
    BindRenderServices();
    const tdb::DbResult result = franchise::GameDatabasesStart(DatabaseHooks());
    if (result != tdb::DbResult::Ok) {
        std::string files;
        for (std::string_view name : kRequiredFiles)
            files = files.empty() ? std::string(name) : Joined({files, ", ", name});
        ReportFatal(Joined({"the game's data is damaged (", files, "): ", tdb::ToString(result)}));
        return;
    }
    // The match keeps nothing to set up once with the databases: what it reads, it loads as each match starts.
    franchise::StoryDefsSetSource(kStoryDataFile);
}

void StopDbGame()
{
    // The franchise that the menus opened ends before the databases under it go, so that the next start opens it
    // afresh.
    // The way down goes on past a database that won't close; the note tells which.
    if (match::FrontEndDbIsOpen()) {
        if (const franchise::DbResult closed = match::FrontEndDbClose(); closed != franchise::DbResult::Ok)
            Note("the front end's franchise could not be closed", tdb::ToString(closed));
    }
    if (const franchise::DbResult stopped = franchise::GameDatabasesStop(DatabaseHooks());
        stopped != franchise::DbResult::Ok)
        Note("the game's databases could not all be closed", tdb::ToString(stopped));
    UnbindRenderServices();
}

// Input.
void StartContext()
{
    PadInit(kPadCount, kPadControls);
    PadSetProperty(kAllPads, PadProperty::Bindings, {.bindings = DefaultBindings()});
    PadSetProperty(kAllPads, PadProperty::Sampler, {.sampler = MatchPadFilter});
    (void)InputModuleStart();  // the count of controls that it gives is the one set just above
    for (int32_t device = 0; device < InputDeviceCount(); ++device)
        AttachInputDevice(device);
    PadSetProperty(kReservedPad, PadProperty::Device, {.number = kReservedDevice});
    BindControllerRow(kReservedPad);
    PadSetProperty(kReservedPad, PadProperty::Bindings, {.bindings = DefaultBindings()});
    PadSetProperty(kReservedPad, PadProperty::Enabled, {.number = 0});
}

void StopContext()
{
    InputModuleStop();
    PadShutdown();
}

uint32_t NextStamp(int32_t)
{
    static uint32_t stamp = 0;
    return ++stamp;
}

void StartPeriph()
{
    InputDevicesInit({.stamp = NextStamp});
}

// Save data.
// The save kinds in the client's slots: the career, the league of an online roster, and the league export.
constexpr size_t kCareerKindSlot = 0;
constexpr size_t kRosterKindSlot = 1;
constexpr size_t kExportKindSlot = 2;

void StartMemCard()
{
    saves::SaveDataClient& client = saves::SaveDataClientCreate();
    client.Init();
    client.RegisterKind(kCareerKindSlot, SaveFileCareerCreate(CareerLoadHooks()));
    client.RegisterKind(kRosterKindSlot, SaveFileLeagueCreate());
    client.RegisterKind(kExportKindSlot, SaveFileThirdCreate());
}

void StopMemCard()
{
    saves::SaveDataClient& client = saves::SaveDataClientCreate();
    client.UnregisterKind(kExportKindSlot);
    client.UnregisterKind(kRosterKindSlot);
    client.UnregisterKind(kCareerKindSlot);
    client.Shutdown();
    saves::SaveDataClientDestroy();
}

void StartMemCardResources()
{
    constexpr uint32_t kMessagesItem = 0;
    if (!platform::FindForReading(saves::kMessageTableFile))
        Note(saves::kMessageTableFile, "missing: save messages show their codes");
    else if (!saves::LoadMessageTable(kMessagesItem))
        ReportFatal(Joined({saves::kMessageTableFile, " is damaged and cannot be read"}));
}

// Sound. The one start that asks the user: without sound the game may go on silent, or end.
constexpr const char* kSoundErrorCaption = "VELMORANT  Error";
constexpr const char* kSoundErrorText =
    "Error initializing sound.  Please make sure the correct sound drivers are installed.\nContinue without sound?";

void StartSound()
{
    if (work.soundFailed)
        return;
    if (StartSoundSystem())
        return;
    // A host that cannot ask (no window, or a test) goes on without sound, as a Yes would.
    const std::optional<bool> goOn = platform::AskYesNo(kSoundErrorCaption, kSoundErrorText);
    if (goOn.value_or(true)) {
        work.soundFailed = true;
        LogNote("the sound could not start, and the game runs without it");
        return;
    }
    ReportFatal("the sound could not start", FatalShown::Already);
}

void StopSound()
{
    if (CustomMusicStarted())
        CustomMusicStop();
    StopSoundSystem();
}

// Data files that a part of the game keeps open.
void OpenDataFile(std::string_view name)
{
    if (!platform::FindForReading(name)) {
        Note(name, "missing, and skipped");
        return;
    }
    core::ResFileT* file = core::ResOpen(name, 0);
    if (file == nullptr) {
        ReportFatal(Joined({name, " is damaged and cannot be read"}));
        return;
    }
    work.openFiles.push_back({name, file});
}

void CloseDataFile(std::string_view name)
{
    const auto open = std::ranges::find(work.openFiles, name, &DataFile::name);
    if (open == work.openFiles.end())
        return;
    (void)core::ResClose(open->file);  // the handle is given back whatever the close reports
    work.openFiles.erase(open);
}

// The files that stay open for the whole run: the animations with the items the characters use, the stadium, and
// the characters' part models.
constexpr std::string_view kCharacterFiles[] = {render::kSkivorModelFile, render::kHeadsetModelFile,
                                                render::kHatModelFile, render::kGlassesModelFile};

/// The open data file of that name, or null when it was not opened.
core::ResFileT* OpenedDataFile(std::string_view name)
{
    const auto open = std::ranges::find(work.openFiles, name, &DataFile::name);
    return open == work.openFiles.end() ? nullptr : open->file;
}

void StartSystemPreload()
{
    constexpr std::string_view kAnimData = "animdata.dat";
    OpenDataFile(kAnimData);
    const match::AnimPreloadResult preload = match::SystemPreloadAnims(OpenedDataFile(kAnimData));
    if (preload.refused)
        ReportFatal(Joined({kAnimData, " cannot be preloaded: the resource library refuses it"}));
    else if (preload.failed)
        ReportFatal(Joined({kAnimData, " is damaged: item ", std::to_string(*preload.failed), " cannot be read"}));
    pending::CharacterAnimItemsLoad();
    OpenDataFile("stadata.dat");
    pending::StaDataPreload();
    for (std::string_view name : kCharacterFiles)
        OpenDataFile(name);
}

void StopSystemPreload()
{
    for (std::string_view name : kCharacterFiles)
        CloseDataFile(name);
    CloseDataFile("stadata.dat");
    CloseDataFile("animdata.dat");
}

// Loading screens.
int32_t FrontEndLoadingKind()
{
    switch (GetGroupState(Group::Loading)) {
    case State::LoadingBootToFe:
        return kLoadingBootToFrontEnd;
    case State::LoadingOfToFe:
        return kLoadingOfficeToFrontEnd;
    case State::LoadingFeToOnlineFe:
        return kLoadingToOnline;
    case State::LoadingOnlineFeToFe:
        return kLoadingFromOnline;
    case State::LoadingOnlineGameToFe:
        return kLoadingOnlineGameToFrontEnd;
    default:
        return kLoadingOtherToFrontEnd;
    }
}

int32_t MatchLoadingKind()
{
    switch (GetGameModeType()) {
    case franchise::GameModeType::Exhibition:
        return kLoadingExhibition;
    case franchise::GameModeType::Franchise:
        return franchise::GetSeasonWeekType() == franchise::WeekType::Championship ? kLoadingChampionshipMatch
                                                                                   : kLoadingFranchiseMatch;
    case franchise::GameModeType::Online:
        return kLoadingOnlineMatch;
    case franchise::GameModeType::PracticeDrill:
        return kLoadingPracticeDrillMatch;
    default:
        return kLoadingOtherMatch;
    }
}

bool IsHallOrCorridor(int environment)
{
    return environment == static_cast<int>(office::kEnvHall) || environment == static_cast<int>(office::kEnvCorridor);
}

/// Back from the field: a drill, an ordinary game, or the championship once it is over, won or lost.
int32_t MatchToOfficeLoadingKind(const OfficeLoadingFacts& facts)
{
    if (facts.drillActive)
        return kLoadingDrillToOffice;
    if (!facts.championship || facts.quarter != kGameOverQuarter)
        return kLoadingMatchToOffice;
    return facts.userScore > facts.otherScore ? kLoadingChampionshipWon : kLoadingChampionshipLost;
}

/// From one office room to another: skivor creation, the staff meeting, the hall or the corridor, or the office.
int32_t OfficeToOfficeLoadingKind(const OfficeLoadingFacts& facts)
{
    if (facts.skivorCreation)
        return kLoadingCreationToOffice;
    if (facts.staffMeeting)
        return kLoadingToStaffMeeting;
    if (IsHallOrCorridor(facts.currentEnvironment))
        return kLoadingToHall;
    if (!IsHallOrCorridor(facts.previousEnvironment))
        return kLoadingOfficeToOffice;
    return kLoadingHallToOffice;
}

OfficeLoadingFacts OfficeLoadingFactsNow()
{
    OfficeLoadingFacts facts;
    facts.drillActive = IsPracticeDrillActive();
    facts.championship = franchise::GetSeasonWeekType() == franchise::WeekType::Championship;
    facts.quarter = match::ClockQuarter();
    // Without a side of the user's (no match, or no human side) the user has not won.
    if (const int32_t user = pending::GetUserSide(); user == 0 || user == 1) {
        facts.userScore = match::ScrimScore(user);
        facts.otherScore = match::ScrimScore(1 - user);
    }
    facts.skivorCreation = InSkivorCreation();
    facts.staffMeeting =
        franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::WeeklyStaffMeeting;
    facts.currentEnvironment = OfficeEnvCurrent();
    facts.previousEnvironment = OfficeEnvPrevious();
    return facts;
}

int32_t OfficeLoadingKind()
{
    return OfficeLoadingKindFor(GetGroupState(Group::Loading), OfficeLoadingFactsNow());
}

/// Between two module starts of a long load into a match or the office, an online match's link is kept serviced.
void ServiceOnlineLink(core::ModuleBase&)
{
    if (franchise::IsOnlineMatchMode())
        pending::OnlineKitUpdate();
}

void StartLoadingWithService(int32_t kind)
{
    core::SetModuleStartCallback(ServiceOnlineLink);
    StartLoadingScreen(kind);
}

void StopLoadingWithService()
{
    StopLoadingScreen();
    core::SetModuleStartCallback(nullptr);
}

// The game's state blocks, and the streams and heaps that depend on the running group.
void StartIgState()
{
    const bool small = IsMainFERunning() || IsOffFieldRunning();
    std::optional<core::MemHeapDesc> arena = core::NamedHeap(core::MemHeapId::State);
    if (!arena)
        return;
    arena->size = small ? kFrontEndStateArena : kMatchStateArena;
    if (!core::CreateStateBlockRegistry(kStateBlockTables)) {
        Note("the state blocks", "could not be made");
        return;
    }
    work.stateGroup =
        core::CreateStateBlockGroup(core::kMatchGroup, small ? kFrontEndStateBlocks : kMatchStateBlocks, *arena);
    if (work.stateGroup == nullptr) {
        Note("the state block group", "could not be made");
        return;
    }
    // Open from the start, so that every module started after this one can register its blocks.
    core::OpenStateBlockGroup(*work.stateGroup);
    StartMatchEventList();
}

void StopIgState()
{
    if (work.stateGroup != nullptr)
        core::DestroyStateBlockGroup(*work.stateGroup);
    work.stateGroup = nullptr;
    StopMatchEventList();
    work.randomStreams = false;
    core::DestroyStateBlockRegistry();
}

void StartIgStateActivate()
{
    if (work.stateGroup == nullptr)
        return;
    core::SaveStateBlockGroup(*work.stateGroup);
    core::ActivateStateBlockGroup(*work.stateGroup);
}

void StartGRand()
{
    if (work.stateGroup == nullptr)
        return;
    // Both players of an online match draw the same streams from the seed they agreed on, and the franchise's own
    // stream follows the first draw of the game stream, so that it too is the same on both sides.
    const bool online = !IsMainFERunning() && franchise::IsOnlineMatchMode();
    work.randomStreams = core::CreateRandomStreams(kRandomStreams, online ? pending::OnlineSharedSeed()
                                                                          : core::CpuCycleSeed()) != nullptr;
    if (!work.randomStreams) {
        Note("the random streams", "could not be made");
        return;
    }
    if (online)
        franchise::FranRandomReseed(core::TruncateTo<uint32_t>(core::RandomUnit(core::RandomStream::Game)));
    // The attract playlist is shuffled once a run, on the first streams there are to draw from.
    if (!work.attractShuffled) {
        ui::AttractReset();
        work.attractShuffled = true;
    }
}

void StartAudit()
{
    if (IsInGameRunning())
        work.auditLabel = "GameLoop";
    else if (IsGroupActive(Group::Online) && GetGroupState(Group::Online) == State::OnlineLoadingFrontEnd)
        work.auditLabel = "OnlineFE";
    else if (IsMainFERunning())
        work.auditLabel = "FELoop";
    else if (IsOffFieldRunning())
        work.auditLabel = "OffField";
    else
        work.auditLabel = "unknown";
}

void StartFmvHeap()
{
    if (std::optional<core::MemHeapDesc> heap = core::NamedHeap(core::MemHeapId::Fmv))
        work.fmvHeap = core::MemHeapCreate(*heap) == core::ErrorCode::Ok;
}

// The office: its object files while the office group is up, and its rooms, all five, entered at the user's office.
void StartOfficeObjects()
{
    Check(office::OfficeObjectsStart(), "the office objects");
}

/// The office manager loads the rooms here at once, so it never waits for them.
bool LoadOfficeRooms()
{
    if (!office::OfficeEnvStart(office::kEnvAllRooms, static_cast<uint32_t>(OfficeEnvCurrent())))
        Note("the office rooms", "could not all be built");
    if (!BindOfficeDrawing())
        Note("the office textures", "could not be loaded; the rooms are drawn untextured");
    return true;
}

// The office manager comes up in the environment the game flow keeps: its rooms, its draw layers in the scene's
// list, the room of the environment, dressed in the user's team colours. The season manager's side of it (the
// task's room and its run) is the season's own start in the office's first step.
void StartOfficeRooms()
{
    BindOfficeHooks();
    office::ManagerHooks manager;
    manager.roomsLoaded = [] { return office::OfficeEnvironmentKind() != 0; };
    manager.loadRooms = LoadOfficeRooms;
    manager.teamColours = FollowOfficeTeam;
    manager.sceneObjects = SceneObjectList;
    office::OfficeSetManagerHooks(manager);
    office::OfficeManagerStart(static_cast<uint32_t>(OfficeEnvCurrent()));
}

// A career still open when the program ends is closed before the engine goes, so that the next start finds no
// franchise and every table's memory is given back.
void StopDb()
{
    if (franchise::FranGetOpenMode() != franchise::FranOpenMode::Closed)
        if (const franchise::DbResult ended = franchise::FranModeEnd(); ended != franchise::DbResult::Ok)
            Note("the career", Joined({"did not close (code ", std::to_string(static_cast<int32_t>(ended)), ")"}));
    franchise::DbEngineStop();
}

// Skivor creation: the first day starts from its beginning, with the starter skivor and the team its offers start
// from drawn afresh, and no offer chosen yet.
void SkivorCreationStart()
{
    // A new career runs in the ready franchise of the starter league, which stands at the turn of a year, where a
    // franchise year's calendar begins: the menus' franchise, opened afresh from its template as the creation's
    // office came up.
    if (franchise::FranGetOpenMode() == franchise::FranOpenMode::Closed)
        if (const franchise::DbResult opened = match::FrontEndDbOpen(match::FrontEndDbMode::Resume);
            opened != franchise::DbResult::Ok)
            Note("the new career's franchise",
                 Joined({"could not be opened (code ", std::to_string(static_cast<int32_t>(opened)), ")"}));
    office::OfficeIntroReset();
    ChosenJobOfferClear();
    // Creation holds the league's yearly goals, by which its offers are drawn, until its end lets them go; a change
    // of clothes needs none.
    const bool clothing =
        franchise::SeasonIsActive() && franchise::CurrentTaskType() == franchise::TaskType::SelectClothing;
    if (!clothing)
        if (const franchise::DbResult goals = franchise::GoalStateEnter(franchise::GoalState::League);
            goals != franchise::DbResult::Ok)
            Note("skivor creation's yearly goals",
                 Joined({"could not be loaded (code ", std::to_string(static_cast<int32_t>(goals)), ")"}));
    // A career that has its skivor already (a change of clothes) keeps him and its options.
    if (franchise::FranHasUserSkivor())
        return;
    if (const franchise::DbResult options = franchise::FranDefaultOptions(franchise::GameModeType::Franchise);
        options != franchise::DbResult::Ok)
        Note("the new career's options",
             Joined({"could not be written (code ", std::to_string(static_cast<int32_t>(options)), ")"}));
    if (const franchise::DbResult drawn = office::SkivorCreationStartingTeam(); drawn != franchise::DbResult::Ok)
        Note("skivor creation",
             Joined({"could not draw the starting skivor (code ", std::to_string(static_cast<int32_t>(drawn)), ")"}));
}

/// The office's to-do tree comes up with the question at a task's end not yet asked, and no countdown running to
/// hide the bar's help.
/// The season manager lives while the office's rooms do: it comes up with them, laying a new franchise's first
/// calendar and asking for the room of its next task, and goes when they are unloaded, keeping its position for the
/// next start. A start that fails is noted, and the office stands still until the manager starts again.
void StartScheduleMan()
{
    if (!IsOffFieldRunning())
        return;
    const tdb::DbResult result = franchise::Season().StartForOffice();
    if (result != tdb::DbResult::Ok)
        LogNote(Joined({"the season could not start: ", tdb::ToString(result)}));
}

void StopScheduleMan()
{
    if (!IsOffFieldRunning())
        return;
    const tdb::DbResult result = franchise::Season().Shutdown();
    if (result != tdb::DbResult::Ok)
        LogNote(Joined({"the season did not stop cleanly: ", tdb::ToString(result)}));
}

void StartOfficeTaskList()
{
    office::OfficeTodoCreate();
    ui::OfficeTaskPromptArm(true);
    ui::OfficeHudSetHelpCountdown(ui::kHelpIdle);
}

void StopOfficeRooms()
{
    UnbindOfficeDrawing();
    office::OfficeEnvStop();
    // Rooms that never came up leave the draw layers in the scene's list all the same.
    office::OfficeLayersRelease();
}

void StopFmvHeap()
{
    if (work.fmvHeap)
        core::MemHeapDestroy(core::MemHeapId::Fmv);
    work.fmvHeap = false;
}

struct ModuleBody {
    ModuleId id;
    void (*start)();
    void (*stop)();
};

void Nothing() {}

// The shell's own modules. A module whose work is nothing has a row with nothing in it. As with every module, a
// body's result is not the module's: starts report what fails through Check and Note, and a library's shutdown
// fails only when it never started, which leaves nothing to take down, so the stops drop that answer.
const ModuleBody kBodies[] = {
    {M::Memory, StartMemory, StopMemory},
    {M::Glib,
     [] {
         render::PaletteTableInit();
         (void)render::GlibInit(kGlibConfig);  // it refuses only a second start, and the first one stands
     },
     [] {
         (void)render::GlibShutdown();
         render::PaletteTableFree();
     }},
    {M::TD3D, StartTd3d, StopTd3d},
    {M::DS, [] { Check(core::CollInit(), "the collections"); }, [] { (void)core::CollShutdown(); }},
    {M::System, [] { Check(core::SysInit(), "the system layer"); }, [] { (void)core::SysShutdown(); }},
    {M::FileIO, StartFileIo, [] { (void)core::FsShutdown(); }},
    {M::Resource, StartResource, StopResource},
    {M::Math, [] { Check(core::AngleMathInit(), "the angle tables"); }, [] { (void)core::AngleMathShutdown(); }},
    {M::Mat, StartMat, [] { (void)core::MatStacksShutdown(); }},
    {M::Vec, [] { Check(core::VecModuleInit(), "the vector library"); }, [] { (void)core::VecModuleShutdown(); }},
    {M::Sort, [] { Check(core::SortInit(), "the sort library"); }, [] { (void)core::SortShutdown(); }},
    {M::Task, [] { Check(core::TaskSchedInit(kTimedTasks), "the task scheduler"); },
     [] { (void)core::TaskSchedShutdown(); }},
    {M::Remap, [] { Check(core::RemapInit(kPadCount, kPadControls, kRemapCodesPerCell), "the input remapping"); },
     [] { (void)core::RemapShutdown(); }},
    {M::Vek, StartVek, [] { core::UnloadMatrixLibrary(); }},
    {M::Db, StartDb, StopDb},
    {M::DbGame, StartDbGame, StopDbGame},
    {M::InputRules, [] { CreateInputRuleSets(); }, [] { DestroyInputRuleSets(); }},
    {M::Context, StartContext, StopContext},
    {M::Event, Nothing, Nothing},
    {M::Periph, StartPeriph, [] { InputDevicesShutdown(); }},
    {M::Pic, Nothing, Nothing},
    {M::FileCache, Nothing, Nothing},
    {M::LLSysOpt, ApplyDefaultDisplayMode, pending::RenderOptionsClear},
    {M::MemCard, StartMemCard, StopMemCard},
    {M::Sound, StartSound, StopSound},
    // A data-file module answers false only when it holds no file; its missing or damaged files report themselves.
    {M::FEQuickLoad, [] { (void)DataFileModuleStart(M::FEQuickLoad); },
     [] { (void)DataFileModuleStop(M::FEQuickLoad); }},
    {M::SystemPreload, StartSystemPreload, StopSystemPreload},
    {M::TextBuf, [] { franchise::ReportSinksInit(kReportSinks); }, [] { franchise::ReportSinksShutdown(); }},
    {M::Prof, Nothing, Nothing},
    {M::DbgPrint, Nothing, Nothing},
    {M::VorPa, Nothing, Nothing},
    {M::Debug, Nothing, Nothing},
    {M::OFGlib, Nothing, Nothing},
    {M::OFEnvObjs, StartOfficeObjects, office::OfficeObjectsStop},
    {M::OFEnvMgr, StartOfficeRooms, StopOfficeRooms},
    {M::OFHudTaskList, StartOfficeTaskList, office::OfficeTodoDestroy},
    {M::OFSkivor, StartOfficeSkivors, StopOfficeSkivors},
    {M::OFSkivorCreate, SkivorCreationStart, Nothing},
    {M::DbgMessage, Nothing, Nothing},
    {M::GameTime, Nothing, Nothing},
    {M::ProfLoad, Nothing, Nothing},
    {M::FMVHeap, StartFmvHeap, StopFmvHeap},
    {M::Loading, [] { render::LoadingScreenReset(); }, Nothing},
    {M::LoadingFE, [] { StartLoadingScreen(FrontEndLoadingKind()); }, StopLoadingScreen},
    {M::LoadingFEToInGame, [] { StartLoadingWithService(MatchLoadingKind()); }, StopLoadingWithService},
    {M::LoadingOffField, [] { StartLoadingWithService(OfficeLoadingKind()); }, StopLoadingWithService},
    // The start's answer is only whether the front end runs, which the group asks of it itself.
    {M::MainFE, [] { (void)FrontEndShellStart(); }, FrontEndShellStop},
    {M::Adapt, StartAdapt, StopAdapt},
    {M::MemCardResources, StartMemCardResources, saves::FreeMessageTable},
    {M::OFQuickLoad, [] { (void)DataFileModuleStart(M::OFQuickLoad); },
     [] { (void)DataFileModuleStop(M::OFQuickLoad); }},
    {M::IGQuickLoad, [] { (void)DataFileModuleStart(M::IGQuickLoad); },
     [] { (void)DataFileModuleStop(M::IGQuickLoad); }},
    {M::ScheduleMan, StartScheduleMan, StopScheduleMan},
    // Every simulated game draws from the quick simulation's own generator, which lives while the office runs: the
    // office's calendar settles the league's games, the user's among them.
    {M::StatGen, franchise::QuickSimRandomOpen, franchise::QuickSimRandomClose},
    {M::AnimData, [] { (void)DataFileModuleStart(M::AnimData); }, [] { (void)DataFileModuleStop(M::AnimData); }},
    {M::BitStream, Nothing, Nothing},
    {M::GRand, StartGRand, Nothing},
    {M::IGData, [] { (void)DataFileModuleStart(M::IGData); }, [] { (void)DataFileModuleStop(M::IGData); }},
    {M::IGState, StartIgState, StopIgState},
    {M::IGStateActivate, StartIgStateActivate, Nothing},
    {M::MemAudit, StartAudit, [] { work.auditLabel = "unknown"; }},
    {M::PlaData, [] { (void)DataFileModuleStart(M::PlaData); }, [] { (void)DataFileModuleStop(M::PlaData); }},
    // The menus let every controller vibrate; a match and the office take each controller's own setting.
    {M::Rumble,
     [] {
         if (IsMainFERunning())
             render::VibrationEnableAll();
         else
             render::VibrationSetupFromMatch();
     },
     render::VibrationDisableAll},
    {M::StaData, [] { (void)DataFileModuleStart(M::StaData); }, [] { (void)DataFileModuleStop(M::StaData); }},
};

const ModuleBody* FindBody(ModuleId id)
{
    const auto* body = std::ranges::find(kBodies, id, &ModuleBody::id);
    return body == std::end(kBodies) ? nullptr : body;
}

}  // namespace

int32_t OfficeLoadingKindFor(State loadingState, const OfficeLoadingFacts& facts)
{
    switch (loadingState) {
    case State::LoadingFeToOf:
        return kLoadingFrontEndToOffice;
    case State::LoadingIgToOf:
        return MatchToOfficeLoadingKind(facts);
    case State::LoadingOfToOf:
        return OfficeToOfficeLoadingKind(facts);
    default:
        return kLoadingMatchToOffice;
    }
}

void RunShellModuleWork(ModuleId id, ModulePhase phase)
{
    const ModuleBody* body = FindBody(id);
    if (body == nullptr)
        return;
    (phase == ModulePhase::Start ? body->start : body->stop)();
}

bool ShellDoesModuleWork(ModuleId id)
{
    return FindBody(id) != nullptr;
}

uint32_t HeapBlocksLeftAtShutdown()
{
    uint32_t blocks = 0;
    for (uint32_t left : work.heapBlocksLeft)
        blocks += left;
    return blocks;
}

const char* MemoryAuditLabel()
{
    return work.auditLabel;
}

std::span<const std::string_view> RequiredDataFiles()
{
    return kRequiredFiles;
}

}  // namespace shell
