/*
 * Chooses the match's game class by the game-mode type and brackets its life: the start stores the
 * chosen class and calls its Init, and the stop shuts down the stored one.
 */
#include "match/flow/state/game_class.h"

#include "franchise/data/game_state.h"

#include "pending/match.h"

#include <utility>

namespace match {
namespace {

class StandardGameClass final : public GameClass {};

StandardGameClass standard;

/// The mode types of the table; a type outside it has no class.
constexpr int32_t kPracticeType = 2;
constexpr int32_t kDrillType = 5;
constexpr int32_t kModeTypes = 6;

GameClass* started = nullptr;

}  // namespace

GameClass& DefaultGameClass()
{
    return standard;
}

GameClass* GameClassForMode()
{
    const auto type = static_cast<int32_t>(franchise::GetGameModeType());
    if (type < 0 || type >= kModeTypes || type == kPracticeType)
        return nullptr;
    if (type == kDrillType)
        return pending::ActivePracticeDrillClass();
    return &standard;
}

void GameClassModuleStart()
{
    started = GameClassForMode();
    if (started != nullptr)
        started->Init();
}

void GameClassModuleStop()
{
    // The pointer is cleared before the call, so a second stop, even one made from inside
    // Shutdown, finds nothing to end.
    if (GameClass* running = std::exchange(started, nullptr))
        running->Shutdown();
}

}  // namespace match
