// What the screens' flows share among themselves: the levels that they put their screens on, and the two ways in
// which they ask the screen manager for a screen.
#pragma once

#include "ui/screens/screen_manager.h"

#include <cstdint>

namespace ui {

inline constexpr int32_t kBackgroundLevel = 1;
inline constexpr int32_t kScreenLevel = 2;
inline constexpr int32_t kHudLevel = 3;
inline constexpr int32_t kSystemLevel = 6;

/// Asks for the screen on the level, while the screen manager exists.
inline void Request(int32_t screen, int32_t level)
{
    if (ScreenLevelManager* manager = GetScreenLevelManager())
        (void)manager->RequestScreen(screen, level, RequestMode::Normal, kOrdinaryRequest, nullptr);
}

/// Ends a finished batch, then submits the screen.
inline void SubmitAfterBatch(ScreenLevelManager& manager, int32_t screen, int32_t level)
{
    if (manager.BatchReady())
        (void)manager.SetBatchMode(BatchMode::None);
    manager.SubmitRequest({ScreenTableEntry(screen), kOrdinaryRequest, nullptr, nullptr}, level, false);
}

}  // namespace ui
