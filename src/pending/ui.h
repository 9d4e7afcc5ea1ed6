// Stand-in for the texts that the screens keep about a game: its previews before and its story after. The screens
// are not built yet, so there is nothing to prepare.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pending {

tdb::DbResult GameTextsPrepare(int32_t week, int32_t game, int32_t weekType);
tdb::DbResult GameTextsFinish(int32_t week, int32_t game, int32_t weekType);

/// The combine's prospects of that day, graded for the user's team; `board` also takes them off the draft board.
tdb::DbResult CombineScoutDay(int32_t day, bool board);

/// The screens' roster questions. The opponent of the team's next game still to be played, by the schedule;
/// 1023 when there is none.
[[nodiscard]] int32_t NextOpponent(int32_t team);
/// The n-th player (from 0) of a depth slot of the team, passing over players out for 7 or more plays or weeks;
/// nothing when the slot runs out.
[[nodiscard]] std::optional<int32_t> DepthHealthyPlayer(int32_t team, int32_t slot, int32_t n);
/// 0 healthy or no player, 1 out, 2 to 4 playing hurt, worse the higher.
[[nodiscard]] int32_t PlayerInjuryStatus(int32_t player);

/// The seam of the UI host, which hosts the menu movies: the UI modules' start and stop, the screen requests of the
/// game flow, the per-step update and the input that reaches the screens. Until the host is written, this stand-in
/// keeps which screen each level shows and plays the two parts of the menus that the flow itself needs: the
/// press-start screen selects the title's input context, and Escape on the main menu leaves the program, as its quit
/// choice will. Every other screen shows nothing.
struct UiHooks {
    void (*setInputContext)(int32_t context) = nullptr;
    void (*leaveFrontEnd)() = nullptr;
};
void UiBindHooks(const UiHooks& hooks);
void UiModuleWork(std::string_view module, bool start);
void UiRequestScreen(int32_t level, int32_t screen);
[[nodiscard]] int32_t UiScreenOnLevel(int32_t level);
/// Closes every level, clearing their keep marks.
void UiCloseAllLevels();
void UiSetLevelKept(int32_t level, bool kept);
/// True while a level is loading or unloading a screen.
[[nodiscard]] bool UiLevelsBusy();
void UiSetFrontEndFlag(bool frontEnd);
/// Advances the movies by that much time.
void UiHostUpdate(uint32_t milliseconds);
/// True while a screen plays an animation, so that every frame must be drawn.
[[nodiscard]] bool UiHostAnimating();
/// An input event for the screens: (controller, event type, value); key events carry the key's number as the value.
void UiForwardInput(int32_t port, uint32_t type, float value);

inline constexpr int32_t kUiLevels = 8;
inline constexpr int32_t kNoScreen = -1;

}  // namespace pending
