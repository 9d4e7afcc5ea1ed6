// The moods of the people on the field after a play. Each player and each staff character carries a mood byte that
// the animation choices read; after every play the feel table, a decision table of the animation data file, gives
// each person the mood of his situation: how the play ended, seen from his side or the other, whether he took part,
// the quarter, the down, the clock and the score. The first row whose keys all hold gives the mood; a person whom no
// row matches keeps the mood he had.
//
// The table as stored (animation data file item 40): three 32-bit little-endian words (the offset of the first row
// from the start of the item, the row count, the key shorts of a row), then the rows, each of that many key shorts
// and one mood short, signed 16-bit little-endian. A key short is a condition of the scene event table's form (a
// 13-bit signed operand under a 3-bit operator, 7 takes anything). A row has at least the nine keys of a situation;
// any other table is refused whole.
#pragma once

#include "core/resource/resource_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace match {

struct PlayResult;

inline constexpr uint32_t kFeelTableItem = 40;

/// The keys of a situation, in the order of a row's key shorts.
enum class FeelKey : uint8_t {
    Quarter = 0,
    PreviousDown = 1,
    ClockSeconds = 2,     ///< game clock seconds left in the quarter
    ScoreDifference = 3,  ///< the snap offense's score minus the snap defense's
    Spare = 4,            ///< always 0
    PersonClass = 5,
    Situation = 6,
    Side = 7,       ///< the side the situation is seen from
    OtherSide = 8,  ///< 1 when the person is not on that side
};
inline constexpr size_t kFeelKeys = 9;
using FeelSituation = std::array<int32_t, kFeelKeys>;

/// Who the person is to the play.
enum class FeelPersonClass : int32_t { Staff = 0, InThePlay = 1, Other = 2 };

/// How the play ended, as the table's situation key reads it.
enum class FeelSituationCode : int32_t {
    ShortGain = 0,  ///< the yards bands come first: 0 to 3
    Gain = 1,
    LongGain = 2,
    Loss = 3,
    Routine = 4,  ///< the offense goes on with the ball, or the ball came loose
    KickBlocked = 5,
    FieldGoal = 6,
    DefensiveTouchdown = 7,
    Touchdown = 8,
    Safety = 9,
    TryOne = 10,
    TryTwo = 11,
    Penalty = 12,
    Hurt = 13,  ///< an injury, or a touchback
};

/// The mood values of the starter table; 0 is none.
enum class Mood : uint8_t { None = 0, Pleased = 1, Elated = 2, Dejected = 3, Frustrated = 4, Concerned = 5 };

/// Reads and checks the table from the data file's item. No file (banks given by a test) loads no table, so nobody's
/// mood changes; a file without the item, or with a damaged one, is refused with the reason and leaves no table.
[[nodiscard]] bool FeelInit(core::ResFileT* dataFile, std::string& error);
/// The same from the item's bytes.
[[nodiscard]] bool FeelTableParse(std::span<const std::byte> item, std::string& error);
void FeelShutdown();
[[nodiscard]] bool FeelTableLoaded();

/// The value of the first row of the loaded table whose keys all hold for the situation; none without a match.
[[nodiscard]] std::optional<int32_t> DecisionTableLookup(const FeelSituation& situation);

/// The situation that a play's result makes for everyone, before the person's class and side are filled in.
[[nodiscard]] FeelSituation FeelSituationOf(const PlayResult& result);

}  // namespace match
