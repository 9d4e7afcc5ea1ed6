// Plays the game that GINF sets up, down by down, from the players' ratings and the skivors' tendencies, and writes
// its score, its points by period, its scoring summary and the players' and teams' statistics of the game.
// One seed of the simulation's generator gives one game.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <functional>
#include <memory>

namespace franchise {

struct QuickSimMatch;

/// Starts the simulation's own random stream from the cycle counter.
void QuickSimRandomOpen();
void QuickSimRandomClose();

/// Runs between the steps of a game, to keep the input alive.
void QuickSimSetStepHook(std::function<void()> hook);

/// Plays the whole game and writes its score, scoring summary and statistics. The game is played to its end even
/// when a write fails; the first failure is returned. A game that can't be set up is a failure, never a silent Ok.
DbResult QuickSimDriver();

/// The state of the game that GINF sets up, with its units filled and its starters credited; null, with `failure` set
/// to why, when the random stream is not open or the teams can't be read.
[[nodiscard]] std::unique_ptr<QuickSimMatch, void (*)(QuickSimMatch*)> QuickSimCreate(DbResult& failure);
/// Plays one step. True once the game is over, and from then on.
bool QuickSimGame(QuickSimMatch& match);
/// Writes what the state holds, with the scores as they stand, and frees it.
DbResult QuickSimFinish(QuickSimMatch* match);

/// An injury roll of the match flow for a player in a slot, through the simulation's injury rules.
void QuickSimInjuryRoll(QuickSimMatch& match, size_t team, PlayerId player, Position slot, bool likely);

}  // namespace franchise
