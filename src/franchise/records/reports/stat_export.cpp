// The statistics export: each cell quoted and its quotes doubled in the comma-separated form, escaped in HTML.
#include "franchise/records/reports/stat_export.h"

#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/season/hooks.h"

#include <algorithm>

namespace franchise {

namespace {

// An OSRM of 1 selects HTML; with another value the export is comma-separated.
constexpr int32_t kHtmlMode = 1;
constexpr uint32_t kCellBytes = 258;
// Counted in bytes before quoting or escaping, so a written cell can be longer: 255 quote marks
// become 510 and two enclosing ones, 512 in all.
constexpr size_t kCellLimit = 255;
constexpr uint32_t kLargestFirstBuffer = 1u << 20;
constexpr std::string_view kFixedName = "statreport";
constexpr std::string_view kTitle = "VELMORANT  Stat Report";

/// The header row is row -1.
std::string CellText(const StatTableProvider& table, int32_t row, int32_t column)
{
    // A provider without a header or cell function still yields its full grid, filled with empty
    // texts.
    std::string text = row < 0 ? (table.header ? table.header(column) : std::string{})
                               : (table.cell ? table.cell(row, column) : std::string{});
    if (text.size() > kCellLimit)
        text.resize(kCellLimit);
    std::ranges::replace(text, '\n', ' ');
    std::ranges::replace(text, '\r', ' ');
    return text;
}

}  // namespace

int32_t StatTableExport(const StatTableProvider& table, std::string* savedPath)
{
    // Emptied before anything can fail, so a path left in it means that this export was written.
    if (savedPath)
        savedPath->clear();
    const bool html = SettingsReadInt(kGameOptions, "OSRM"_cc) == kHtmlMode;
    const uint32_t type = html ? kStatReportHtml : kStatReportCsv;
    const int32_t rows = std::max(table.rows, 0);
    const int32_t columns = std::max(table.columns, 0);
    // Worked out in 64 bits, with one row more for the header. 10 columns and 52 rows ask for 10 *
    // 53 * 258 = 136740 bytes; a larger table is held to 1 << 20 before the cast to 32 bits.
    const uint64_t wanted = static_cast<uint64_t>(std::max(columns, 1)) * static_cast<uint64_t>(rows + 1) * kCellBytes;
    const int32_t sink = ReportSinkCreate(static_cast<uint32_t>(std::min<uint64_t>(wanted, kLargestFirstBuffer)), html);
    if (sink == kNoReportSink)
        return kExportNoReport;

    // The ReportHtml calls do nothing in a comma-separated report, so one sequence serves both
    // forms and only the plain characters need a test of `html`.
    ReportHtmlDocBegin(kTitle);
    ReportHtmlOpen(HtmlTag::Table, "border=1");
    if (!html)
        ReportPutChar('\n');
    for (int32_t row = -1; row < rows; ++row) {
        ReportHtmlOpen(HtmlTag::Row);
        for (int32_t column = 0; column < columns; ++column) {
            const std::string text = CellText(table, row, column);
            ReportHtmlOpen(HtmlTag::Cell);
            ReportPutText(html ? HtmlEscape(text) : CsvCell(text));
            ReportHtmlClose();
            // Commas stand between cells, not after the last: three columns give two.
            if (!html && column + 1 < columns)
                ReportPutChar(',');
        }
        ReportHtmlClose();
        ReportPutChar('\n');
    }
    ReportHtmlClose();
    ReportPutChar('\n');
    ReportHtmlDocEnd();

    std::string directory;
    if (SettingsReadText(kGameOptions, "OSRD"_cc, directory) != DbResult::Ok)
        directory.clear();
    // The number of an unnamed export is chosen in its folder, so that no earlier export is written over.
    const std::string_view name = SettingsReadInt(kGameOptions, "OSRF"_cc) != 0 ? kFixedName : std::string_view{};
    const int32_t saved = ReportSinkSaveIn(sink, type, directory, name);
    // The report is released whether or not the save succeeded, since `saved` already holds the
    // result to give back.
    ReportSinkDestroy(sink);
    if (saved == 0 && savedPath)
        *savedPath = Shell().LastReportPath();
    return saved;
}

}  // namespace franchise
