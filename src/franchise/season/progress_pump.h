// Long franchise operations hold the main thread. They call the pump between their steps, and whoever started the
// operation uses it to keep the screen alive.
#pragma once

#include "franchise/data/db.h"

#include <functional>
#include <initializer_list>

namespace franchise {

using ProgressHandler = std::function<void()>;

/// Installs the handler (an empty one removes it) and returns the one before it.
ProgressHandler ProgressPumpSet(ProgressHandler handler);

/// Runs the handler, if there is one.
void ProgressPump();

/// Pumps after a step, whether it failed or not, and passes its result on: `DB_TRY(Pumped(DraftOpen()));`
inline DbResult Pumped(DbResult result)
{
    ProgressPump();
    return result;
}

/// Runs the steps in order, each followed by a pump, up to the first that fails.
DbResult RunPumped(std::initializer_list<DbResult (*)()> steps);

}  // namespace franchise
