// Which game mode runs and where its season stands. While a match runs, each answer is read once and then kept.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/weeks.h"

namespace franchise {

inline constexpr int32_t kUnknownSeasonIndex = 63;

[[nodiscard]] bool IsInGameRunning();
/// The shell says when the match's group of modules starts and stops.
void SetInGameRunning(bool running);

[[nodiscard]] GameModeType GetGameModeType();
[[nodiscard]] bool IsOnlineMatchMode();
[[nodiscard]] WeekType GetSeasonWeekType();
/// kNoWeek when it can't be read.
[[nodiscard]] int32_t GetSeasonWeekNumber();
[[nodiscard]] int32_t GetSeasonYearIndex();
/// For the set-up and the teardown of a match.
void ResetGameStateCaches();

/// The phase of the franchise year (MCSA); without one, the phase that suits the game mode.
[[nodiscard]] int32_t GetMatchSeasonPhase();

enum class SeasonPart : int32_t { None = -1, Preseason = 1, Season, SeasonEnd, OffSeason };
[[nodiscard]] SeasonPart GetSeasonPart();

DbResult CollegeName(int32_t college, std::string& name);

}  // namespace franchise
