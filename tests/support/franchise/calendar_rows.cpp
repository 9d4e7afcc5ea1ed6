/*
 * Reads a whole franchise calendar into a vector of plain rows. The three public functions differ
 * only in the calendar kind and the converter that they hand to one shared walk.
 */
#include "support/franchise/calendar_rows.h"

#include "franchise/season/manager/calendar_table.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Row can't be deduced from the arguments, so each caller names it.
template <typename Row, typename Convert>
std::vector<Row> ReadCalendar(franchise::CalendarKind kind, Convert convert)
{
    franchise::CalendarTable calendar;
    std::vector<Row> rows;
    // A failed open marks the test as failed but doesn't stop it, and the caller gets an empty
    // vector.
    if (!calendar.Open(kind) || calendar.Result() != franchise::DbResult::Ok) {
        ADD_FAILURE() << "the calendar of kind " << static_cast<int>(kind) << " cannot be opened";
        return rows;
    }
    calendar.Rewind();
    while (calendar.Next())
        rows.push_back(convert(calendar.CurrentEntry()));
    return rows;
}

}  // namespace

std::vector<franchise::EventRow> CalendarEvents()
{
    return ReadCalendar<franchise::EventRow>(franchise::CalendarKind::Events, franchise::EventRowOf);
}

std::vector<franchise::TaskRow> CalendarTasks()
{
    return ReadCalendar<franchise::TaskRow>(franchise::CalendarKind::Tasks, franchise::TaskRowOf);
}

std::vector<franchise::PeerTaskRow> CalendarGames()
{
    return ReadCalendar<franchise::PeerTaskRow>(franchise::CalendarKind::PeerTasks, franchise::PeerTaskRowOf);
}

}  // namespace test
