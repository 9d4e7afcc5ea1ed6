/*
 * Counts nested busy periods in one file-wide number.
 */
#include "ui/input/busy_counter.h"

#include <limits>

namespace ui {
namespace {

struct BusyState {
    uint32_t count = 0;
};
BusyState busy;

}  // namespace

void SetBusy(BusyChange change, std::string_view /*text*/, uint8_t /*a*/, uint8_t /*b*/)
{
    if (change == BusyChange::Raise) {
        // Holds at the top value; one more step would wrap to 0 and read as idle.
        if (busy.count < std::numeric_limits<uint32_t>::max())
            ++busy.count;
        return;
    }
    if (busy.count > 0)
        --busy.count;
}

bool IsBusyActive()
{
    return busy.count > 0;
}

BusyText GetBusyText()
{
    return {};
}

}  // namespace ui
