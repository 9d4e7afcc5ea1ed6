// The placement grid of the play designer's screen: the natives of its script object, which move the eleven
// players' markers between the movie's grid and the designer's model. The movie numbers columns 1..21 and rows from
// -1 on the line of scrimmage; the model counts columns -10..10 and rows from the line (offense down to -6, defense up
// to 6).
#pragma once

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

#include <cstdint>
#include <string_view>

namespace ui {

/// The movie's spot of a model spot, and back, for the side being designed.
struct GridSpot {
    int32_t column = 0;
    int32_t row = 0;
};
[[nodiscard]] GridSpot PlayGridToMovie(GridSpot model, bool offense);
[[nodiscard]] GridSpot PlayGridToModel(GridSpot movie, bool offense);

/// The handler of one of the grid's natives; null for any other.
[[nodiscard]] kiv::KivHostFunction PlayGridNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
