// The three units whose places the depth chart screens draw: offence, defence and special teams. Each unit lists
// every depth slot of its side once, with the point of its place on the diagram, so that every slot of the chart is
// on exactly one unit. A unit may have fewer than eleven places.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ui {

inline constexpr int32_t kDepthUnits = 3;
/// The diagram runs from 0 to 255 across and down; the line of scrimmage lies at kDiagramLine.
inline constexpr float kDiagramSize = 255.0F;
inline constexpr float kDiagramLine = 128.0F;

struct UnitPlace {
    int32_t slot;  ///< the depth slot (PPOS) of the place
    float x;
    float y;
};

/// The places of unit 0 (offence), 1 (defence) or 2 (special teams); none for any other unit.
[[nodiscard]] std::span<const UnitPlace> DepthUnitPlaces(int32_t unit);
/// The text id of the unit's name.
[[nodiscard]] std::string_view DepthUnitNameId(int32_t unit);

}  // namespace ui
