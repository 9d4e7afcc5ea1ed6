// The report writer: a report is composed in memory, as plain text or HTML from the same calls, and written to disk
// in one piece. Markup goes only into HTML reports; plain text goes into both. One report is composed at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace franchise {

inline constexpr int32_t kNoReportSink = -1;
/// What saving a report that does not exist or holds nothing gives.
inline constexpr int32_t kReportNotSaved = 8;

/// The markup that reports use; Rule, Break and Image stand alone and are never closed.
enum class HtmlTag : int32_t {
    Html,
    Head,
    Title,
    Body,
    Style,
    Bold,
    Italic,
    Underline,
    Comment,
    Rule,
    Break,
    Image,
    Pre,
    Paragraph,
    H1,
    H2,
    H3,
    Anchor,
    Table,
    Row,
    Cell,
};

enum class ReportAlign : int32_t { Right = 0, Left = 1, None = 2 };

/// The report file types of the file manager: the low half the kind, the high half its extension.
inline constexpr uint32_t kStatReportCsv = 0x60004;
inline constexpr uint32_t kStatReportHtml = 0x70004;
inline constexpr uint32_t kGameLogText = 0x80005;
inline constexpr uint32_t kGameLogHtml = 0x90005;
inline constexpr uint32_t kFranchiseLogText = 0xa0006;
inline constexpr uint32_t kFranchiseLogHtml = 0xb0006;

/// One report being composed.
struct ReportSink {
    int32_t id = kNoReportSink;  ///< kNoReportSink while the record is free
    std::vector<char> buffer;    ///< its size is the capacity
    uint32_t growth = 0;
    uint32_t length = 0;
    bool html = false;
};

/// Room for that many reports at once; an empty markup stack.
void ReportSinksInit(int32_t count);
void ReportSinksShutdown();

/// A new report, made current; its buffer grows by the initial size. kNoReportSink when there is no room.
[[nodiscard]] int32_t ReportSinkCreate(uint32_t initialSize, bool html);
/// The report of that id, or null.
[[nodiscard]] ReportSink* ReportSinkFind(int32_t id);
/// The bytes composed so far; empty for an id that names no report.
[[nodiscard]] std::span<const char> ReportSinkBytes(int32_t id);
/// Gives the id of the report that was current, or kNoReportSink.
int32_t ReportSinkSelect(int32_t id);
/// Writes the report as one file of that type. An empty name asks for the type's next numbered name. 0 when saved.
[[nodiscard]] int32_t ReportSinkSave(int32_t id, uint32_t type, std::string_view name);
/// The same, with the kind's folder set first: a numbered name is then the next free one in that folder.
[[nodiscard]] int32_t ReportSinkSaveIn(int32_t id, uint32_t type, std::string_view directory, std::string_view name);
void ReportSinkDestroy(int32_t id);

/// A line feed is stored as CR LF. Without a current report output is dropped.
void ReportPutChar(char c);
void ReportPutText(std::string_view text);
/// Formatted as printf does, at any length.
[[gnu::format(printf, 1, 2)]] void ReportPrintf(const char* format, ...);
/// The text in a field of width + 1 characters, or whole when it is longer.
void ReportPadField(std::string_view text, int32_t width, ReportAlign align);
void ReportCenter(std::string_view text, int32_t width);

/// Whether the current report takes markup.
[[nodiscard]] bool ReportIsHtml();

/// Markup: nothing unless the current report is HTML.
[[gnu::format(printf, 1, 2)]] void ReportHtmlPrintf(const char* format, ...);
/// Opens a tag that a later ReportHtmlClose closes; the attributes may be empty.
void ReportHtmlOpen(HtmlTag tag, std::string_view attributes = {});
void ReportHtmlVoidTag(HtmlTag tag, std::string_view attributes = {});
void ReportHtmlClose();
/// The head with its title, and the opened body.
void ReportHtmlDocBegin(std::string_view title);
void ReportHtmlDocEnd();

/// A text as HTML shows it: & < > " made entities.
[[nodiscard]] std::string HtmlEscape(std::string_view text);
/// A comma-separated cell: quoted, with each quote doubled and line breaks made blanks.
[[nodiscard]] std::string CsvCell(std::string_view text);
/// A name that is safe as one file name: letters, digits, blank, '-', '_' and '.' kept, anything else made '_', no
/// leading dot, and never empty.
[[nodiscard]] std::string ReportSafeFileName(std::string_view name);

}  // namespace franchise
