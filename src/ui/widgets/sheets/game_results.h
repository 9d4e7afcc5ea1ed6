// The result of one game of the year's calendar, as the league pages read it. A game's score and status are written
// to the schedule of the phase in play as soon as the game is over, and reach the year's copy of the calendar only
// once its week has closed, so a page that read the copy alone would show the week's games as still to play.
#pragma once

#include <cstdint>
#include <optional>

#include "franchise/season/task_types.h"

namespace ui {

struct GameResult {
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    int32_t weekType = 0;
    int32_t status = 0;  ///< GSTA
};

/// The game's result from the phase's schedule, else from the year's copy, found by its home team or else by its week
/// and number; nullopt when neither holds the game.
[[nodiscard]] std::optional<GameResult> ReadGameResult(const franchise::PeerTaskRow& game);

}  // namespace ui
