// The game class of a match: the one object, chosen by the game-mode type, whose operations the match calls as it
// starts, stops, resumes after the in-match menu, comes back from a replay and puts its players on the field. The
// ordinary modes share the default class; a practice drill is its own game class.
#pragma once

#include <cstdint>

namespace match {

class GameClass {
public:
    virtual ~GameClass() = default;
    /// The game-class module's start and stop.
    virtual void Init() {}
    virtual void Shutdown() {}
    /// After the in-match menu has restored the match state, before play goes on.
    virtual void Resume() { PrepareSideline(); }
    /// When a replay's view ends and the live view returns.
    virtual void AfterReplay() { PlacePlayers(); }
    /// The pre-game's sideline, before the players are placed.
    virtual void PrepareSideline() {}
    virtual void PlacePlayers() {}
    /// How many players of the side take the field.
    [[nodiscard]] virtual int32_t PlayersPerSide(int32_t /*side*/) { return kDefaultPlayersPerSide; }

    static constexpr int32_t kDefaultPlayersPerSide = 11;
};

/// The class of the mode types 0, 1, 3 and 4, whose operations are all the defaults.
[[nodiscard]] GameClass& DefaultGameClass();

/// The game class of the current game-mode type: the default class for types 0, 1, 3 and 4, none for type 2 (and for
/// no open mode), and the active drill for type 5, none while no drill is chosen.
[[nodiscard]] GameClass* GameClassForMode();

/// The game-class module: the start of the mode's class as the match comes up, and that class's stop as it goes; a
/// mode without a class starts and stops nothing.
void GameClassModuleStart();
void GameClassModuleStop();

}  // namespace match
