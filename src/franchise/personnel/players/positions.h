// The three numberings of positions, and what the league's tables (PLPS, DRPS, POSG) say of each position.
// The rows are in memory while a franchise is open; a position without a row reads as None, unit Unknown and zeros.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <array>
#include <string_view>
#include <vector>

namespace franchise {

/// An enumerator as an index into an array.
template <class Enum>
requires std::is_enum_v<Enum>
[[nodiscard]] constexpr size_t IndexOf(Enum value)
{
    return static_cast<size_t>(value);
}

/// PORI.
enum class TeamUnit : int32_t { Offence, Defence, SpecialTeams, Unknown = 7 };

/// CHPH, a skivor's style of play: 0..4 on offence, 5..9 on defence.
using Philosophy = int32_t;
inline constexpr Philosophy kPhilosophyCount = 10;
inline constexpr Philosophy kDefaultPhilosophy = 15;  ///< whichever is usual for the position

/// One of the 21 positions that a player can have, rather than a role of the depth chart.
[[nodiscard]] constexpr bool IsPlayerPosition(Position position)
{
    return position >= Position::QB && position <= Position::P;
}

[[nodiscard]] constexpr bool IsKickerOrPunter(Position position)
{
    return position == Position::K || position == Position::P;
}

template <class T>
using PerRosterPosition = std::array<T, kRosterPositionCount>;

inline constexpr auto kRosterPositions = [] {
    PerRosterPosition<RosterPosition> positions{};
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<RosterPosition>(i);
    return positions;
}();

/// A position in any numbering: `Position::LT`, `RosterPosition::T` or `{scheme, index}`.
struct PosRef {
    constexpr PosRef(PosScheme scheme, int32_t index) : scheme(scheme), index(index) {}
    constexpr PosRef(Position position) : PosRef(PosScheme::Player, static_cast<int32_t>(position)) {}
    constexpr PosRef(RosterPosition position) : PosRef(PosScheme::Roster, static_cast<int32_t>(position)) {}
    constexpr PosRef(PositionGroup group) : PosRef(PosScheme::Group, static_cast<int32_t>(group)) {}

    PosScheme scheme;
    int32_t index;
};

/// The open and close hooks.
DbResult PosSchemesLoad();
void PosSchemesReset();

/// 21, 17 or 10.
[[nodiscard]] int32_t PosSchemeSize(PosScheme scheme);
/// Empty for an index outside the scheme. The roles of the depth chart have one too.
[[nodiscard]] std::string_view PosAbbrev(PosRef position);

/// The matching index in another scheme (the first, where several match); -1 for a scheme that does not exist.
[[nodiscard]] int32_t PosConvert(PosRef position, PosScheme to);
[[nodiscard]] Position PlayerPositionOf(PosRef position);
[[nodiscard]] RosterPosition RosterPositionOf(PosRef position);
[[nodiscard]] PositionGroup PositionGroupOf(PosRef position);

[[nodiscard]] TeamUnit PosUnit(PosRef position);
/// In percent; 100 is neutral.
[[nodiscard]] int32_t PosImportance(PosRef position);
/// The players that a roster should carry; for None, at all positions together.
[[nodiscard]] int32_t PosRosterNeed(PosRef position);
/// The same for healthy players.
[[nodiscard]] int32_t PosActiveNeed(PosRef position);
/// The position's share of the free-agent pool.
[[nodiscard]] int32_t PosDistribution(PosRef position);

enum class PosPairedField { Starters, PlayersUsed };  ///< PPSG, PPPS
[[nodiscard]] int32_t PosPairedValue(PosRef position, PosPairedField field);

struct KeyStat {
    FourCc table = FourCc::None;
    FourCc field = FourCc::None;
};

/// The season statistic that best tells how much a player of the position has played.
[[nodiscard]] KeyStat PosKeyStat(PosRef position);

/// One value for each position of the scheme.
[[nodiscard]] std::vector<TeamUnit> PosUnitList(PosScheme scheme);
[[nodiscard]] std::vector<int32_t> PosImportanceList(PosScheme scheme);
[[nodiscard]] std::vector<int32_t> PosRosterNeedList(PosScheme scheme);
[[nodiscard]] std::vector<int32_t> PosActiveNeedList(PosScheme scheme);

/// The value weighted by the position's importance, rounded.
[[nodiscard]] int32_t PosImportanceScale(PosRef position, int32_t value);
/// The same for POVR of every row of a working table of players.
DbResult PosImportanceScaleOveralls(FourCc table);

/// kDefaultPhilosophy for what is no depth slot.
[[nodiscard]] Philosophy PosDefaultPhilosophy(Position slot);

}  // namespace franchise
