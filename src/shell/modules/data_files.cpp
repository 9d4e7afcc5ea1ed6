#include "shell/modules/data_files.h"

#include "core/resource/resource_loading.h"
#include "franchise/data/game_state.h"
#include "platform/paths.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"

#include <array>
#include <string_view>

namespace shell {
namespace {

using M = ModuleId;

constexpr core::FsDevice kDefaultDevice = 0;
constexpr uint32_t kNoFileFlags = 0;
/// The file flag that makes the match's animations come in the order they are asked for over a slow link.
constexpr uint32_t kOnlineAnimationFlags = 4;
constexpr size_t kMostFiles = 3;

/// How an online match has the animation file deliver: small loads soon, large ones later.
struct StreamTiming {
    uint32_t minimumSize;
    uint32_t timeAtMinimum;
    uint32_t maximumSize;
    uint32_t timeAtMaximum;
};
constexpr StreamTiming kOnlineAnimationTiming = {20000, 20, 200000, 40};
constexpr StreamTiming kNoTiming = {0, 0, 0, 0};

enum class Kind : uint8_t { Files, QuickLoad, QuickLoadHighEnd };

/// A module and what it keeps open; a pack's name stands alone in the first slot.
struct DataFileRow {
    ModuleId module;
    Kind kind;
    std::array<std::string_view, kMostFiles> files;
};

// The files of each module, the main one first. The stadium module opens its files last to first.
constexpr DataFileRow kRows[] = {
    {M::StaData, Kind::Files, {"stadiums.dat", "fieldart.dat", "stadata.dat"}},
    {M::PlaData, Kind::Files, {"pladata.dat", "uniforms.dat"}},
    {M::OFQuickLoad, Kind::QuickLoadHighEnd, {"offfield.qkl"}},
    {M::IGQuickLoad, Kind::QuickLoad, {"game.qkl"}},
    {M::IGData, Kind::Files, {"gamedata.dat"}},
    {M::FEQuickLoad, Kind::QuickLoadHighEnd, {"fe.qkl"}},
    {M::AnimData, Kind::Files, {"animdata.dat"}},
};
constexpr size_t kRowCount = std::size(kRows);

struct DataFiles {
    std::array<std::array<core::ResFileT*, kMostFiles>, kRowCount> open{};
};
DataFiles dataFiles;

const DataFileRow* RowOf(ModuleId module, size_t& index)
{
    for (index = 0; index < kRowCount; ++index) {
        if (kRows[index].module == module)
            return &kRows[index];
    }
    return nullptr;
}

core::ResFileT* OpenFile(std::string_view name)
{
    if (!platform::FindForReading(name)) {
        LogNote(Joined({name, ": missing, and skipped"}));
        return nullptr;
    }
    core::ResFileT* file = core::ResOpen(name, kDefaultDevice);
    if (file == nullptr)
        ReportFatal(Joined({name, " is damaged and cannot be read"}));
    return file;
}

void OpenPack(std::string_view pack, Kind kind)
{
    if (!platform::FindForReading(pack)) {
        LogNote(Joined({pack, ": missing, and skipped"}));
        return;
    }
    // The menus' and the office's packs lie at the high end of memory, out of the way of what loads after them.
    // Setting the flags answers the ones before, which `before` already holds.
    const core::MemFlags before = core::ResGetAllocFlags();
    if (kind == Kind::QuickLoadHighEnd)
        (void)core::ResSetAllocFlags(before | core::MemFlags::HighEnd);
    const bool opened = core::ResPackOpen(pack, kDefaultDevice, core::MemHeapId::Main);
    (void)core::ResSetAllocFlags(before);
    if (!opened)
        ReportFatal(Joined({pack, " is damaged and cannot be read"}));
}

/// The animations stream in by time while an online match is played outside the debug group.
bool AnimationsStreamOnline()
{
    return IsGroupActive(Group::InGame) && !IsGroupActive(Group::Debug) && franchise::IsOnlineMatchMode();
}

void SetTiming(core::ResFileT* file, const StreamTiming& timing)
{
    // The timing only paces the stream of an open file; it fails for no file, and none is passed.
    if (file != nullptr)
        (void)core::ResSetStreamTiming(file, timing.minimumSize, timing.timeAtMinimum, timing.maximumSize,
                                       timing.timeAtMaximum);
}

void OpenFiles(const DataFileRow& row, std::array<core::ResFileT*, kMostFiles>& open)
{
    for (size_t slot = kMostFiles; slot-- > 0;) {
        if (!row.files[slot].empty() && open[slot] == nullptr)
            open[slot] = OpenFile(row.files[slot]);
    }
    if (row.module == M::AnimData && open[0] != nullptr && AnimationsStreamOnline()) {
        (void)core::ResSetFileFlags(open[0], kOnlineAnimationFlags);  // an open file always takes its flags
        SetTiming(open[0], kOnlineAnimationTiming);
    }
}

/// Closes each file of the row, the player module's only when a file of its name is still open: another part of
/// the game may have closed it already.
void CloseFiles(const DataFileRow& row, std::array<core::ResFileT*, kMostFiles>& open)
{
    if (row.module == M::AnimData)
        SetTiming(open[0], kNoTiming);
    for (size_t slot = kMostFiles; slot-- > 0;) {
        if (open[slot] != nullptr && (row.module != M::PlaData || core::ResIsFileOpen(row.files[slot])))
            (void)core::ResClose(open[slot]);  // a close gives the handle back whatever it reports: nothing is held
        open[slot] = nullptr;
    }
}

core::ResFileT* Slot(ModuleId module, size_t slot)
{
    size_t index = 0;
    return RowOf(module, index) != nullptr ? dataFiles.open[index][slot] : nullptr;
}

}  // namespace

bool DataFileModuleStart(ModuleId module)
{
    size_t index = 0;
    const DataFileRow* row = RowOf(module, index);
    if (row == nullptr)
        return false;
    if (row->kind == Kind::Files)
        OpenFiles(*row, dataFiles.open[index]);
    else
        OpenPack(row->files[0], row->kind);
    return true;
}

bool DataFileModuleStop(ModuleId module)
{
    size_t index = 0;
    const DataFileRow* row = RowOf(module, index);
    if (row == nullptr)
        return false;
    if (row->kind == Kind::Files)
        CloseFiles(*row, dataFiles.open[index]);
    else
        (void)core::ResPackClose(row->files[0]);  // false only for a pack that was never opened
    return true;
}

bool IsDataFileModule(ModuleId module)
{
    size_t index = 0;
    return RowOf(module, index) != nullptr;
}

core::ResFileT* GetFile(ModuleId module)
{
    return Slot(module, 0);
}

core::ResFileT* GetStadiums()
{
    return Slot(M::StaData, 0);
}

core::ResFileT* GetFieldArt()
{
    return Slot(M::StaData, 1);
}

core::ResFileT* GetStadiumData()
{
    return Slot(M::StaData, 2);
}

core::ResFileT* GetUniforms()
{
    return Slot(M::PlaData, 1);
}

void PlaDataReopen()
{
    size_t index = 0;
    const DataFileRow* row = RowOf(M::PlaData, index);
    std::array<core::ResFileT*, kMostFiles>& open = dataFiles.open[index];
    for (size_t slot = 0; slot < kMostFiles; ++slot) {
        if (!row->files[slot].empty() && !core::ResIsFileOpen(row->files[slot]))
            open[slot] = OpenFile(row->files[slot]);
    }
}

}  // namespace shell
