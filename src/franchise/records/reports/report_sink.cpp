// Reports composed in memory and written in one piece through the file manager.
#include "franchise/records/reports/report_sink.h"

#include "franchise/season/hooks.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace franchise {

namespace {

constexpr int32_t kFirstSinkId = 0x8000;
constexpr size_t kTagStackDepth = 16;

struct HtmlTagText {
    std::string_view open;
    std::string_view close;  ///< empty for a tag that stands alone
};

// Indexed by the value of HtmlTag, so the order here has to be that of the enum.
constexpr std::array<HtmlTagText, 21> kTags{{
    {"<html", "</html>"}, {"<head", "</head>"}, {"<title", "</title>"}, {"<body", "</body>"},   {"<style", "</style>"},
    {"<b", "</b>"},       {"<i", "</i>"},       {"<u", "</u>"},         {"<!--", "-->"},        {"<hr", ""},
    {"<br", ""},          {"<img", ""},         {"<pre", "</pre>"},     {"<p", "</p>"},         {"<h1", "</h1>"},
    {"<h2", "</h2>"},     {"<h3", "</h3>"},     {"<a", "</a>"},         {"<table", "</table>"}, {"<tr", "</tr>"},
    {"<td", "</td>"},
}};

// The pool's size is set by ReportSinksInit and not changed by creating reports, so a ReportSink
// pointer stays good until the next init or shutdown. The stack of open tags is one for all
// reports: close a report's tags before selecting another.
struct ReportState {
    std::vector<ReportSink> pool;  ///< a record of id kNoReportSink is free
    bool started = false;
    int32_t nextId = kFirstSinkId;
    int32_t current = kNoReportSink;
    std::array<HtmlTag, kTagStackDepth> tags{};
    size_t depth = 0;
};
ReportState state;

ReportSink* Current()
{
    return ReportSinkFind(state.current);
}

bool InHtml()
{
    const ReportSink* sink = Current();
    return sink && sink->html;
}

bool StandsAlone(HtmlTag tag)
{
    return tag == HtmlTag::Rule || tag == HtmlTag::Break || tag == HtmlTag::Image;
}

// A comment gets neither attributes nor a closing bracket, since its text has to follow the
// opening mark directly; ReportHtmlClose writes its end.
void WriteTag(HtmlTag tag, std::string_view attributes)
{
    const std::string_view open = kTags[static_cast<size_t>(tag)].open;
    ReportPutText(open);
    if (tag == HtmlTag::Comment)
        return;
    if (!attributes.empty()) {
        ReportPutChar(' ');
        ReportPutText(attributes);
    }
    ReportPutChar('>');
}

bool KnownTag(HtmlTag tag)
{
    return static_cast<size_t>(tag) < kTags.size();
}

// Measures first and then writes, so a text of any length fits. The first pass uses up its
// argument list, hence the copy. A format error and an empty text both give an empty string.
std::string Format(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0)
        return {};
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    if (std::vsnprintf(text.data(), text.size(), format, arguments) != needed)
        return {};  // the text changed between measuring and writing it: write none rather than a cut one
    text.resize(static_cast<size_t>(needed));
    return text;
}

}  // namespace

ReportSink* ReportSinkFind(int32_t id)
{
    if (id == kNoReportSink)
        return nullptr;
    for (ReportSink& sink : state.pool) {
        if (sink.id == id)
            return &sink;
    }
    return nullptr;
}

// Earlier reports are dropped. The next id is not set back, so an id from before can't find a new
// report.
void ReportSinksInit(int32_t count)
{
    state.pool.assign(static_cast<size_t>(std::max(count, 0)), ReportSink{});
    state.started = true;
    state.current = kNoReportSink;
    state.depth = 0;
}

void ReportSinksShutdown()
{
    state.pool.clear();
    state.started = false;
    state.current = kNoReportSink;
}

// Takes the first free record and makes it the current report, so whoever was writing to another
// has to select that again. Gives kNoReportSink when the pool is full, and the current report then
// stays as it was.
int32_t ReportSinkCreate(uint32_t initialSize, bool html)
{
    for (ReportSink& sink : state.pool) {
        if (sink.id != kNoReportSink)
            continue;
        // A report of no size still needs room for its first bytes and its spare one.
        const uint32_t size = std::max<uint32_t>(initialSize, 2);
        sink.buffer.assign(size, '\0');
        sink.growth = size;
        sink.length = 0;
        sink.html = html;
        sink.id = state.nextId++;
        state.current = sink.id;
        return sink.id;
    }
    return kNoReportSink;
}

std::span<const char> ReportSinkBytes(int32_t id)
{
    const ReportSink* sink = ReportSinkFind(id);
    return sink ? std::span<const char>(sink->buffer.data(), sink->length) : std::span<const char>{};
}

// Returns the report selected until now, so a caller can put it back when done. An unknown id
// selects none, and what is written then goes nowhere.
int32_t ReportSinkSelect(int32_t id)
{
    const int32_t previous = Current() ? state.current : kNoReportSink;
    state.current = ReportSinkFind(id) ? id : kNoReportSink;
    return previous;
}

// Saving leaves the record in use; this call gives its place back to the pool.
void ReportSinkDestroy(int32_t id)
{
    ReportSink* sink = ReportSinkFind(id);
    if (!sink)
        return;
    if (state.current == id)
        state.current = kNoReportSink;
    *sink = ReportSink{};
}

// A newline is stored as a carriage return and a newline, so it needs room for 2. The buffer grows
// by its first size, at least 2, until two zero bytes are left after the text.
void ReportPutChar(char c)
{
    ReportSink* sink = Current();
    if (!sink)
        return;
    const uint32_t needed = c == '\n' ? 2 : 1;
    while (sink->length + needed >= sink->buffer.size() - 1)
        sink->buffer.resize(sink->buffer.size() + sink->growth, '\0');
    if (c == '\n')
        sink->buffer[sink->length++] = '\r';
    sink->buffer[sink->length++] = c;
}

void ReportPutText(std::string_view text)
{
    for (const char c : text)
        ReportPutChar(c);
}

void ReportPrintf(const char* format, ...)
{
    if (!Current())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Format(format, arguments);
    va_end(arguments);
    ReportPutText(text);
}

// Fills one character more than the width, to part the columns: 2 letters in a width of 4 get 3
// blanks. Longer text is written whole.
void ReportPadField(std::string_view text, int32_t width, ReportAlign align)
{
    const int32_t blanks = width - static_cast<int32_t>(text.size()) + 1;
    const std::string padding(static_cast<size_t>(std::max(blanks, 0)), ' ');
    if (align == ReportAlign::Right)
        ReportPutText(padding);
    ReportPutText(text);
    if (align == ReportAlign::Left)
        ReportPutText(padding);
}

void ReportCenter(std::string_view text, int32_t width)
{
    const int32_t blanks = (width + 1 - static_cast<int32_t>(text.size())) / 2;
    const std::string padding(static_cast<size_t>(std::max(blanks, 0)), ' ');
    ReportPutText(padding);
    ReportPutText(text);
    ReportPutText(padding);
}

bool ReportIsHtml()
{
    return InHtml();
}

void ReportHtmlPrintf(const char* format, ...)
{
    if (!InHtml())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Format(format, arguments);
    va_end(arguments);
    ReportPutText(text);
}

// Only tags that pair up are taken, each remembered so that ReportHtmlClose can end them in
// reverse order. In a text report nothing is written or remembered, which lets callers use the
// same calls for both.
void ReportHtmlOpen(HtmlTag tag, std::string_view attributes)
{
    if (!InHtml() || !KnownTag(tag) || StandsAlone(tag))
        return;
    WriteTag(tag, attributes);
    if (state.depth < kTagStackDepth)
        state.tags[state.depth++] = tag;
}

void ReportHtmlVoidTag(HtmlTag tag, std::string_view attributes)
{
    if (InHtml() && KnownTag(tag) && StandsAlone(tag))
        WriteTag(tag, attributes);
}

void ReportHtmlClose()
{
    if (!InHtml() || state.depth == 0)
        return;
    ReportPutText(kTags[static_cast<size_t>(state.tags[--state.depth])].close);
}

// Leaves Html and Body open for ReportHtmlDocEnd, which closes whatever two tags are on top; tags
// opened in between have to be closed by then.
void ReportHtmlDocBegin(std::string_view title)
{
    ReportHtmlOpen(HtmlTag::Html);
    ReportHtmlPrintf("\n");
    ReportHtmlOpen(HtmlTag::Head);
    ReportHtmlOpen(HtmlTag::Title);
    if (InHtml())
        ReportPutText(HtmlEscape(title));
    ReportHtmlClose();
    ReportHtmlClose();
    ReportHtmlPrintf("\n");
    ReportHtmlOpen(HtmlTag::Body);
    ReportHtmlPrintf("\n");
}

void ReportHtmlDocEnd()
{
    ReportHtmlClose();
    ReportHtmlPrintf("\n");
    ReportHtmlClose();
}

int32_t ReportSinkSave(int32_t id, uint32_t type, std::string_view name)
{
    return ReportSinkSaveIn(id, type, {}, name);
}

int32_t ReportSinkSaveIn(int32_t id, uint32_t type, std::string_view directory, std::string_view name)
{
    const ReportSink* sink = ReportSinkFind(id);
    if (!sink || sink->length == 0)
        return kReportNotSaved;
    return Shell().SaveReportFile(type, directory, name, std::span<const char>(sink->buffer.data(), sink->length));
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Each quote is doubled and each line break character becomes a blank, so a cell can't end early
// or split its row.
std::string CsvCell(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += "\"\"";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    out += '"';
    return out;
}

// Letters, digits, blanks and - _ . are kept and other bytes become _, after which dots and blanks
// are cut from both ends. ../x turns into .._x and then _x, and a name with nothing left, such as
// three dots, is _.
std::string ReportSafeFileName(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' '))
        out.erase(out.begin());
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return out.empty() ? std::string("_") : out;
}

}  // namespace franchise
