// The game preparation data: the week's goals as the game preparation screen lists them, read once when the screen's
// first widget comes up and kept until a widget of that screen goes. There is at most one copy; while there is none,
// the screen lists nothing. Main thread only.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace office {

/// One goal as the screen shows it: a goal met by a deal (a hiring, a re-signing, a draft pick) is done or not, any
/// other goal shows how far it has come, 0 to 100.
struct GamePrepGoal {
    std::string text;
    bool valued = false;
    bool done = false;
    uint8_t value = 0;
};

/// Reads both sides of the week's goals, unless the data exists already. The data exists afterwards even when the
/// goals could not be read (it then holds none), and the read's failure is returned.
[[nodiscard]] tdb::DbResult GamePrepDataCreate();
/// Nothing when there is no data.
void GamePrepDataFree();
[[nodiscard]] bool GamePrepDataExists();
/// This week's goals; 0 without the data.
[[nodiscard]] int32_t GamePrepGoalCount();
/// Nothing for an index at or past the count, or without the data.
[[nodiscard]] std::optional<GamePrepGoal> GamePrepGoalAt(int32_t index);
/// The part of the year whose goals these are, as its title reads.
[[nodiscard]] std::string GamePrepPeriodName();

}  // namespace office
