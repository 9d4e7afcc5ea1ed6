#include "ui/roster/depth_units.h"

#include "franchise/data/position_ids.h"

#include <array>

namespace ui {
namespace {

using franchise::Position;

constexpr int32_t Slot(Position position)
{
    return static_cast<int32_t>(position);
}

// A pro set with one split end: the offence faces up, its line just below the line of scrimmage. The linemen stand
// a label's width and the chosen place's box apart, so that the diagram's position names do not run into each other
// nor hide under the box.
constexpr std::array<UnitPlace, 10> kOffence{{
    {Slot(Position::QB), 128, 166},
    {Slot(Position::HB), 128, 226},
    {Slot(Position::FB), 128, 196},
    {Slot(Position::WR), 14, 140},
    {Slot(Position::TE), 242, 140},
    {Slot(Position::LT), 52, 140},
    {Slot(Position::LG), 90, 140},
    {Slot(Position::C), 128, 140},
    {Slot(Position::RG), 166, 140},
    {Slot(Position::RT), 204, 140},
}};

// Three linemen and three linebackers, the corners wide and the safeties deep; the defence stands above the line.
constexpr std::array<UnitPlace, 9> kDefence{{
    {Slot(Position::LE), 90, 114},
    {Slot(Position::RE), 166, 114},
    {Slot(Position::DT), 128, 114},
    {Slot(Position::LOLB), 76, 84},
    {Slot(Position::MLB), 128, 80},
    {Slot(Position::ROLB), 180, 84},
    {Slot(Position::CB), 22, 92},
    {Slot(Position::FS), 100, 36},
    {Slot(Position::SS), 162, 46},
}};

// The kicking game's specialists, and the back who comes in on third down.
constexpr std::array<UnitPlace, 7> kSpecialTeams{{
    {Slot(Position::K), 84, 196},
    {Slot(Position::P), 160, 226},
    {Slot(Position::KR), 96, 20},
    {Slot(Position::PR), 160, 20},
    {Slot(Position::KOS), 128, 196},
    {Slot(Position::LS), 128, 140},
    {Slot(Position::ThirdDownBack), 56, 226},
}};

constexpr std::array<std::string_view, kDepthUnits> kUnitNames{"CC51", "CC52", "R047"};

}  // namespace

std::span<const UnitPlace> DepthUnitPlaces(int32_t unit)
{
    switch (unit) {
    case 0:
        return kOffence;
    case 1:
        return kDefence;
    case 2:
        return kSpecialTeams;
    default:
        return {};
    }
}

std::string_view DepthUnitNameId(int32_t unit)
{
    return unit >= 0 && unit < kDepthUnits ? kUnitNames[static_cast<size_t>(unit)] : std::string_view();
}

}  // namespace ui
