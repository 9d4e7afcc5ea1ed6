// The quick game's team select: two screen slots, one for each side of the match, where the players choose a team,
// mark themselves ready and pick uniforms that can be told apart. When both are ready the game is set up and the
// match is asked to kick off. Sides are the match's (0 and 1); each side shows in the screen slot that the match's
// set-up gives it.
#pragma once

#include <array>
#include <string_view>

#include "franchise/data/db.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

inline constexpr int32_t kNoDevice = 15;

class TeamSelectController final : public WidgetController {
public:
    /// Reads each side's team (stored back into the set-up), roster source and uniforms.
    TeamSelectController(ControllerKind kind, std::string path);

    int32_t assignedDevices = 0;
    std::array<bool, 2> ready{};
    std::array<franchise::TeamId, 2> team{};  ///< by screen slot
    std::array<int32_t, 2> source{};
    std::array<int32_t, 2> uniformCount{};
    std::array<int32_t, 2> uniform{0, 1};
    std::array<int32_t, 2> device{kNoDevice, kNoDevice};
};

/// Whether two teams' uniforms of those numbers differ in lightness, so that the two sides can be told apart.
[[nodiscard]] bool UniformsContrast(franchise::TeamId first, int32_t firstUniform, franchise::TeamId second,
                                    int32_t secondUniform);

/// The handler of a team select native; null for any other.
[[nodiscard]] kiv::KivHostFunction TeamSelectNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
