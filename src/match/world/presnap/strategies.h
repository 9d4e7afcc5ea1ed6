// Sideline strategies: instructions that a staff gives a player or a whole position group (codes 0-75, two choices
// an instruction), kept in a table of 100 entries for this play, until the player has played, or the whole game.
// At every snap each player's list of 11 codes (one a bucket of his group, 255 empty) is rebuilt from the table,
// and the command handlers test the list. The table is kept in STGY from one game to the next.
#pragma once

#include "franchise/data/db.h"
#include "match/people/field_player.h"

#include <array>
#include <cstdint>

namespace match {

inline constexpr int32_t kStrategyEntries = 100;
inline constexpr int32_t kStrategyListSlots = 11;
inline constexpr int32_t kStrategyCodeCount = 76;
inline constexpr int32_t kNoStrategyPlayer = 0x7FFF;

enum class StrategyDuration : int32_t { UntilPlayed = 0, Game = 1, ThisPlay = 2 };

struct StrategyEntry {
    int32_t sequence = 0;
    int32_t reserved = kNoStrategyPlayer;
    int32_t playerId = kNoStrategyPlayer;
    int32_t side = 0;
    int32_t group = 255;
    int32_t code = kNoStrategy;
    int32_t one = 1;
    int32_t duration = 0;
    int32_t target = 0;  ///< 0 one player, 1 a position group
};
static_assert(sizeof(StrategyEntry) == 36);

using StrategyList = std::array<uint8_t, kStrategyListSlots>;

bool StrategyAdd(const StrategyEntry& entry);
bool StrategyAddPlayer(int32_t side, int32_t duration, int32_t playerId, int32_t code);
bool StrategyAddGroup(int32_t side, int32_t duration, int32_t group, int32_t code);
void StrategyResetPlayerCode(int32_t side, int32_t mode, int32_t playerId, int32_t code);
void StrategyResetGroupCode(int32_t side, int32_t mode, int32_t group, int32_t code);
void StrategyResetPlayer(int32_t side, int32_t mode, int32_t playerId);
void StrategyResetGroup(int32_t side, int32_t mode, int32_t group);
[[nodiscard]] int32_t StrategyDurationOfPlayer(int32_t role, int32_t playerId, int32_t side, int32_t code);
[[nodiscard]] int32_t StrategyDurationOfGroup(int32_t side, int32_t code, int32_t group);
void StrategyListsFill();
[[nodiscard]] bool ConditionListHas(const StrategyList& list, int32_t code);
[[nodiscard]] bool ConditionTest(const FieldPlayer& player, int32_t code);
[[nodiscard]] bool StrategyAnyActive(const FieldPlayer& player, const int32_t* codes, int32_t count);
void PlayerStrategyClearPerPlay();
void StrategyExpireOnField();
franchise::DbResult StrategySave();
franchise::DbResult StrategyLoad();
/// Keeps the game-long instructions in STGY (rows only while a practice drill runs); every row is replaced.
[[nodiscard]] franchise::DbResult StrategySave();
/// Adds the instructions kept in STGY for the user's side, game-long.
[[nodiscard]] franchise::DbResult StrategyLoad();
/// Saves (outside an online match), then frees every entry; the table is cleared even when the save fails.
[[nodiscard]] franchise::DbResult StrategyTableClear();
/// Clears the table without saving, then loads the kept instructions when a game mode other than online is set.
[[nodiscard]] franchise::DbResult StrategyModuleInit();
/// The position group of a formation role; 255 for none.
[[nodiscard]] int32_t StrategyGroupOfRole(int32_t role);
[[nodiscard]] const StrategyEntry& StrategyEntryAt(int32_t index);

}  // namespace match
