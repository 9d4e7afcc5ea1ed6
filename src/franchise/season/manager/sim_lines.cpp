/*
 * Turns texts into upper-case lines for the simulation screen and remembers, in one writer shared
 * by the whole file, what the list last got. That memory lets consecutive notices share a header,
 * and lets consecutive games share a period and a date. The functions that add lines update the
 * writer after adding, so the next call can tell whether it goes on with a section or opens a new
 * one. ResetSimLines has to come first when a list starts afresh. FillText stands apart from this
 * state and only prepares text.
 */
#include "franchise/season/manager/sim_lines.h"

#include "franchise/data/text/ui_text.h"
#include "franchise/season/hooks.h"
#include "franchise/season/milestones.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/text_template.h"

#include <cctype>
#include <string>
#include <utility>

namespace franchise {
namespace {

constexpr size_t kLineCapacity = 256;

/// What the list last got.
enum class Section { Task, Body, Notices, Period, Screen, Nothing };

struct Writer {
    Slot datedSlot = kNoSlot;
    Section section = Section::Nothing;
    std::string period;  ///< the header over the period lines, while they are the last
} writer;

struct PeriodHeader {
    Milestone first;
    Milestone end;
    std::string_view textId;
};

// PeriodHeaderOf takes the first range that holds the slot, so the order would matter if two
// ranges overlapped.
constexpr PeriodHeader kPeriodHeaders[] = {
    {Milestone::PreseasonStart, Milestone::PreseasonEnd, "SL81"},
    {Milestone::RegularSeasonStart, Milestone::RegularSeasonEnd, "SL82"},
    {Milestone::WildCardStart, Milestone::WildCardEnd, "SL83"},
    {Milestone::DivisionalStart, Milestone::DivisionalEnd, "SL84"},
    {Milestone::ConferenceStart, Milestone::ConferenceEnd, "SL85"},
    {Milestone::ChampionshipStart, Milestone::ChampionshipEnd, "SL86"},
    {Milestone::AllStarStart, Milestone::AllStarEnd, "SL87"},
};

void Add(SimLineKind kind, std::string_view text)
{
    std::string line(text);
    // toupper is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII letters; hence the cast to unsigned char first.
    for (char& c : line)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Screens().AddSimLine(kind, line);
}

void AddHeader(std::string_view header)
{
    // The Clear line parts this header from what stands above it, so the first header after a
    // reset goes without one.
    if (writer.section != Section::Nothing)
        Add(SimLineKind::Clear, {});
    Add(SimLineKind::Header, header);
}

void AddDate(Slot slot)
{
    const DateTimeText when = CalFormatSlot(slot, ClockStyle::AmPm);
    Add(SimLineKind::Date, when.date + ", " + when.time);
}

std::string PeriodHeaderOf(Slot slot)
{
    for (const PeriodHeader& header : kPeriodHeaders) {
        if (CalSlotInEventRange(slot, header.first, header.end))
            return LookupUiText(header.textId);
    }
    // A slot outside every range gives an empty header, and SimPeriodLine treats it as a period
    // like the others.
    return {};
}

}  // namespace

void ResetSimLines()
{
    writer = {};
}

void SimTaskLine(std::string_view header, Slot slot)
{
    AddHeader(header);
    AddDate(slot);
    writer = {slot, Section::Task};
}

void SimTaskNameLine(const TaskRow& row)
{
    SimTaskLine(TaskTypeName(row.type), row.slot);
}

void SimBodyLine(std::string_view text)
{
    Add(SimLineKind::Body, text);
    // Only the section changes, but that is enough for a notice or period line that follows to
    // open its own header.
    writer.section = Section::Body;
}

void SimBodyLineId(std::string_view textId)
{
    SimBodyLine(FillText(textId, {}));
}

void SimTaskAndBody(std::string_view header, std::string_view body, Slot slot)
{
    SimTaskLine(header, slot);
    SimBodyLine(body);
}

void SimTaskAndBodyIds(std::string_view headerId, std::string_view bodyId, Slot slot)
{
    SimTaskAndBody(FillText(headerId, {}), FillText(bodyId, {}), slot);
}

void SimTaskLineWithBody(const TaskRow& row, std::string_view body)
{
    SimTaskNameLine(row);
    SimBodyLine(body);
}

void SimNoticeLine(std::string_view text, Slot slot)
{
    // Two notices in a row give one header and two body lines; a task line between them brings the
    // header again.
    if (writer.section != Section::Notices)
        AddHeader(LookupUiText("SL80"));
    Add(SimLineKind::Body, text);
    writer = {slot, Section::Notices};
}

void SimNoticeLineId(std::string_view textId, Slot slot)
{
    SimNoticeLine(FillText(textId, {}), slot);
}

void SimPeriodLine(std::string_view text, Slot slot)
{
    // A run of games that passes into the next period, as the wild-card round into the divisional, gets that
    // period's header: the one before would name its games wrongly.
    std::string period = PeriodHeaderOf(slot);
    // Two games at slot 100 share header and date. A third at slot 130 in the same period adds
    // just a new date, and one in the next period gets header and date both.
    if (writer.section != Section::Period || period != writer.period)
        SimTaskLine(period, slot);
    else if (slot != writer.datedSlot)
        AddDate(slot);
    Add(SimLineKind::Body, text);
    // SimTaskLine has left the section as Task, so it is set back to Period here; otherwise each
    // game would repeat the header. The period is moved last, after its comparison.
    writer = {slot, Section::Period, std::move(period)};
}

void SimScreenHeader(std::string_view header)
{
    // Unlike AddHeader, this clears even when the list has nothing yet.
    Add(SimLineKind::Clear, {});
    Add(SimLineKind::Header, header);
    writer.section = Section::Screen;
}

std::string FillText(std::string_view textId, TokenValues values)
{
    const auto valueOf = [&](std::string_view token) {
        const auto known = std::ranges::find(values, token, &TokenValues::value_type::first);
        return known == values.end() ? std::string() : known->second;
    };
    std::string text;
    CheckConsistency(SplitTokens(LookupUiText(textId), text, kLineCapacity, valueOf) == SplitResult::Ok,
                     "SIM LINE CUT");
    return text;
}

}  // namespace franchise
