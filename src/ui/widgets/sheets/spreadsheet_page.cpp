/*
 * Lets the game's scripts drive a grid: each native is found by name, finds the page of the
 * calling instance through its first parameter, and passes the remaining parameters on to that
 * page's virtual methods. A call that finds no page, or lacks a parameter it needs, answers
 * Undefined and changes nothing. Pages are made here too, one class for each grid kind, and the
 * sort state in their base class changes only in the three sort methods. The path of the last
 * export belongs to no single page, so every page sees the same one.
 */
#include "ui/widgets/sheets/spreadsheet_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "franchise/records/reports/stat_export.h"
#include "kiv/runtime/extension.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/framework/widget_registry.h"
#include "ui/widgets/sheets/awards_page.h"
#include "ui/widgets/sheets/box_score_pages.h"
#include "ui/widgets/sheets/draft_page.h"
#include "ui/widgets/sheets/game_summary_page.h"
#include "ui/widgets/sheets/league_leaders_page.h"
#include "ui/widgets/sheets/player_stats_page.h"
#include "ui/widgets/sheets/schedule_page.h"
#include "ui/widgets/sheets/standings_page.h"
#include "ui/widgets/sheets/team_rankings_page.h"
#include "ui/widgets/sheets/team_stats_page.h"

namespace ui {

void SpreadsheetPage::TakeSort(int32_t column, SortDirection defaultDirection)
{
    // The test must read the old column before it is overwritten below. With column 2 sorted
    // descending, taking column 2 again gives ascending, while column 3 gives the default passed
    // in. After ClearSort even the same column starts from its default.
    if (sorted_ && column == sortColumn_)
        direction_ = direction_ == SortDirection::Descending ? SortDirection::Ascending : SortDirection::Descending;
    else
        direction_ = defaultDirection;
    sortColumn_ = column;
    sorted_ = true;
}

void SpreadsheetPage::SetSort(int32_t column, SortDirection direction)
{
    sortColumn_ = column;
    direction_ = direction;
    sorted_ = true;
}

void SpreadsheetPage::ClearSort()
{
    // Only the flag falls; the column and direction keep their last values, so a reader must ask
    // IsSorted before using them.
    sorted_ = false;
}

// Each case copies the path into a string of its own, so the view need only last for the call. A
// new grid kind needs a case here, and the caller must be ready for null.
std::unique_ptr<SpreadsheetPage> MakeSpreadsheetPage(ControllerKind kind, std::string_view path)
{
    switch (kind) {
    case ControllerKind::GameStatSummarySheet:
        return std::make_unique<GameStatSummaryPage>(kind, std::string(path));
    case ControllerKind::KglScheduleSheet:
        return std::make_unique<SchedulePage>(kind, std::string(path));
    case ControllerKind::AwardsSheet:
        return std::make_unique<AwardsPage>(kind, std::string(path));
    case ControllerKind::DraftSheet:
        return std::make_unique<DraftPage>(kind, std::string(path));
    case ControllerKind::LeagueLeadersSheet:
        return std::make_unique<LeagueLeadersPage>(kind, std::string(path));
    case ControllerKind::PlayerStatsSheet:
        return std::make_unique<PlayerStatsPage>(kind, std::string(path));
    case ControllerKind::TeamStandingsSheet:
        return std::make_unique<StandingsPage>(kind, std::string(path));
    case ControllerKind::TeamRankingsSheet:
        return std::make_unique<TeamRankingsPage>(kind, std::string(path));
    case ControllerKind::TeamStatsSheet:
        return std::make_unique<TeamStatsPage>(kind, std::string(path));
    case ControllerKind::PlayerBoxScoresSheet:
        return std::make_unique<PlayerBoxScorePage>(kind, std::string(path));
    case ControllerKind::TeamBoxScoresSheet:
        return std::make_unique<TeamBoxScorePage>(kind, std::string(path));
    default:
        return nullptr;
    }
}

namespace {

/// Where the last table export went, kept for the page that asks for it in its note.
std::string lastExportPath;

using W = WidgetClass;
constexpr size_t kPathLimit = 256;

// The page is looked up afresh on every call, so no handler keeps a pointer between calls. The
// cast turns a missing controller, or one that is not a grid page, into null, which every handler
// must test before use.
SpreadsheetPage* Calling()
{
    return dynamic_cast<SpreadsheetPage*>(
        WidgetInstanceController(W::SkivorSpreadsheetController, TextParam(0, kPathLimit)));
}

kiv::KivValue* Undefined()
{
    return GameScriptObject::Undefined();
}

// The limit counts bytes: a text of 40 bytes cut to 31 keeps its first 31, and a shorter one comes
// back as it was.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Tells a parameter that cannot be read as an integer from a real 0, which is a valid row, column
// and toggle. Parameter 0 is the instance's path, so callers count from 1.
std::optional<int32_t> Param(int32_t index)
{
    int32_t value = 0;
    if (!IntegerParam(index, value))
        return std::nullopt;
    return value;
}

kiv::KivValue* NativeInitialize(kiv::KivValue*, int32_t)
{
    if (SpreadsheetPage* page = Calling())
        page->Initialize();
    return Undefined();
}

kiv::KivValue* NativeShutdown(kiv::KivValue*, int32_t)
{
    if (SpreadsheetPage* page = Calling())
        page->Shutdown();
    return Undefined();
}

kiv::KivValue* NativeNumToggles(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    return page ? kiv::KivNewInteger(page->NumToggles()) : Undefined();
}

kiv::KivValue* NativeToggleTitle(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    const std::optional<int32_t> toggle = Param(1);
    return page && toggle ? kiv::KivNewString(Cut(page->ToggleTitle(*toggle), kSheetTextLimit)) : Undefined();
}

kiv::KivValue* NativeToggleValue(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    const std::optional<int32_t> toggle = Param(1);
    return page && toggle ? kiv::KivNewString(Cut(page->ToggleValue(*toggle), kSheetTextLimit)) : Undefined();
}

kiv::KivValue* NativeToggleLeft(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    if (const std::optional<int32_t> toggle = Param(1); page && toggle)
        page->ToggleLeft(*toggle);
    return Undefined();
}

kiv::KivValue* NativeToggleRight(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    if (const std::optional<int32_t> toggle = Param(1); page && toggle)
        page->ToggleRight(*toggle);
    return Undefined();
}

kiv::KivValue* NativeNumRows(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    return page ? kiv::KivNewInteger(page->NumRows()) : Undefined();
}

kiv::KivValue* NativeNumColumns(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    return page ? kiv::KivNewInteger(page->NumColumns()) : Undefined();
}

kiv::KivValue* NativeCellData(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    const std::optional<int32_t> row = Param(1);
    const std::optional<int32_t> column = Param(2);
    if (!page || !row || !column)
        return Undefined();
    std::string text = Cut(page->CellText(*row, *column), kSheetTextLimit);
    // Works byte by byte, so the length stays within the limit cut above. The cast to unsigned
    // char matters because toupper is undefined for most negative values, and a plain char can be
    // negative.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kiv::KivNewString(text);
}

kiv::KivValue* NativeIsRowTagged(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    const std::optional<int32_t> row = Param(1);
    return page && row ? kiv::KivNewBoolean(page->IsRowTagged(*row)) : Undefined();
}

kiv::KivValue* NativeSelectCell(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    // The script gives the column first here, the reverse of NativeCellData, while SelectCell
    // itself takes the row first.
    const std::optional<int32_t> column = Param(1);
    const std::optional<int32_t> row = Param(2);
    if (page && row && column)
        page->SelectCell(*row, *column);
    return Undefined();
}

kiv::KivValue* NativeSortByColumn(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    const std::optional<int32_t> column = Param(1);
    const std::optional<int32_t> second = Param(2);
    // Undefined means the call was incomplete, while false means the page refused the column. The
    // second number is required even for pages that ignore it.
    if (!page || !column || !second)
        return Undefined();
    return kiv::KivNewBoolean(page->SortByColumn(*column, *second));
}

kiv::KivValue* NativeSortInfo(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    if (!page)
        return Undefined();
    // The array's length depends on the state: a single false when unsorted, otherwise true, the
    // column and the direction. Column 2 sorted descending gives true, 2, 1.
    std::vector<kiv::KivValue*> info{kiv::KivNewBoolean(page->IsSorted())};
    if (page->IsSorted()) {
        info.push_back(kiv::KivNewInteger(page->SortColumn()));
        info.push_back(kiv::KivNewInteger(static_cast<int32_t>(page->Direction())));
    }
    return kiv::KivNewArray(info);
}

kiv::KivValue* NativeRowColumnIndex(kiv::KivValue*, int32_t)
{
    // No page places the grid at another row or column than the first.
    std::vector<kiv::KivValue*> texts{kiv::KivNewString("0"), kiv::KivNewString("0")};
    return Calling() ? kiv::KivNewArray(texts) : Undefined();
}

kiv::KivValue* NativeNoDataMessage(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    return page ? kiv::KivNewString(Cut(page->NoDataMessage(), kSheetMessageLimit)) : Undefined();
}

/// Writes the page as the user's statistics report: its title row as the header, then every data row as the grid
/// shows it. The file manager's result, 0 when the file was written.
kiv::KivValue* NativeExportTable(kiv::KivValue*, int32_t)
{
    SpreadsheetPage* page = Calling();
    if (!page)
        return Undefined();
    // The export counts data rows from 0 and the page from 1, so a page of 33 rows exports 32, and
    // export row 0 reads page row 1. The lower bound keeps a page that reports no rows at all from
    // giving -1. The callbacks hold the bare page pointer, so the table must not outlive the page.
    const franchise::StatTableProvider table{
        .rows = std::max(page->NumRows() - 1, 0),
        .columns = page->NumColumns(),
        .header = [page](int32_t column) { return Cut(page->CellText(0, column), kSheetTextLimit); },
        .cell = [page](int32_t row, int32_t column) { return Cut(page->CellText(row + 1, column), kSheetTextLimit); },
    };
    return kiv::KivNewInteger(franchise::StatTableExport(table, &lastExportPath));
}

/// Where the last table export went under the user's folder, for the page's note; empty when it failed.
kiv::KivValue* NativeExportedPath(kiv::KivValue*, int32_t)
{
    return Calling() ? kiv::KivNewString(lastExportPath) : Undefined();
}

struct SheetNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Names are matched exactly, capitals included, and a handler can be reached only through its row
// here.
constexpr SheetNative kSheetNatives[] = {
    {"Initialize", NativeInitialize},
    {"Shutdown", NativeShutdown},
    {"RetrieveNumToggles", NativeNumToggles},
    {"RetrieveToggleTitle", NativeToggleTitle},
    {"RetrieveToggleValue", NativeToggleValue},
    {"ToggleChangedLeft", NativeToggleLeft},
    {"ToggleChangedRight", NativeToggleRight},
    {"RetrieveNumRows", NativeNumRows},
    {"RetrieveNumColumns", NativeNumColumns},
    {"RetrieveCellData", NativeCellData},
    {"IsRowTagged", NativeIsRowTagged},
    {"SelectCell", NativeSelectCell},
    {"SortByColumn", NativeSortByColumn},
    {"GetSortInfo", NativeSortInfo},
    {"SetRowColumnIndex", NativeRowColumnIndex},
    {"GetNoDataMessage", NativeNoDataMessage},
    {"ExportTable", NativeExportTable},
    {"GetExportedPath", NativeExportedPath},
};

}  // namespace

kiv::KivHostFunction SpreadsheetNative(WidgetClass widgetClass, std::string_view native)
{
    // Plain names such as Initialize could belong to other widget classes too, so the class is
    // checked before the name.
    if (widgetClass != W::SkivorSpreadsheetController)
        return nullptr;
    for (const SheetNative& row : kSheetNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
