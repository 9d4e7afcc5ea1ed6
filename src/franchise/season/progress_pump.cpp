/*
 * Holds the one handler that long operations call between steps; setting a new one hands back the
 * old, so that a caller can restore it.
 */
#include "franchise/season/progress_pump.h"

#include <utility>

namespace franchise {
namespace {

ProgressHandler installed;

}  // namespace

ProgressHandler ProgressPumpSet(ProgressHandler handler)
{
    return std::exchange(installed, std::move(handler));
}

void ProgressPump()
{
    if (installed)
        installed();
}

DbResult RunPumped(std::initializer_list<DbResult (*)()> steps)
{
    for (const auto step : steps)
        DB_TRY(Pumped(step()));
    return DbResult::Ok;
}

}  // namespace franchise
