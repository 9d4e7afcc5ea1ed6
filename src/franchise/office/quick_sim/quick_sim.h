// Plays the game that GINF sets up, down by down, from the players' ratings and the skivors' tendencies.
#pragma once

#include "franchise/data/db.h"

#include <functional>

namespace franchise {

/// Starts the simulation's own random stream from the cycle counter.
void QuickSimRandomOpen();
void QuickSimRandomClose();

/// Runs between the steps of a game, to keep the input alive.
void QuickSimSetStepHook(std::function<void()> hook);

/// Plays the whole game and writes its score, scoring summary and statistics.
DbResult QuickSimDriver();

}  // namespace franchise
