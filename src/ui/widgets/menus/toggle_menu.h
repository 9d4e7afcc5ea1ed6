// The options screen of video and presentation settings: menus of toggles, one of them selected. The presentation
// menu holds the cameras, the field lines and the user team's default uniforms; outside a match a detail menu
// follows with the screen resolution and the graphics detail options of the settings store. Each toggle reads its
// current choice when the menu is built and stores a choice as soon as it is made. When the screen goes, the stored
// texture options are applied again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// One toggle of a menu: its name, its choices' texts, which is current and whether it may be changed now.
class MenuToggle {
public:
    virtual ~MenuToggle() = default;
    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual int32_t ChoiceCount() const = 0;
    [[nodiscard]] virtual std::string ChoiceText(int32_t choice) const = 0;
    [[nodiscard]] virtual int32_t Current() const = 0;
    [[nodiscard]] virtual bool Enabled() const = 0;
    /// Reads the current choice from where the toggle's value is stored.
    virtual void Refresh() = 0;
    /// Makes the choice current and stores its value; a choice the toggle lacks does nothing.
    virtual void Choose(int32_t choice) = 0;
};

struct ToggleMenuPage {
    std::string name;
    std::vector<std::unique_ptr<MenuToggle>> toggles;
};

class ToggleMenuController final : public WidgetController {
public:
    explicit ToggleMenuController(std::string path);
    ~ToggleMenuController() override;

    [[nodiscard]] int32_t MenuCount() const { return static_cast<int32_t>(menus_.size()); }
    /// Empty for a menu that does not exist.
    [[nodiscard]] std::string MenuName(int32_t menu) const;
    void SelectMenu(int32_t menu) { selected_ = menu; }
    /// A toggle of the selected menu; null for one that does not exist.
    [[nodiscard]] MenuToggle* Toggle(int32_t toggle) const;
    [[nodiscard]] int32_t ToggleCount() const;

private:
    std::vector<ToggleMenuPage> menus_;
    int32_t selected_ = 0;
};

/// The handler of a toggle-menu native; null for any other.
[[nodiscard]] kiv::KivHostFunction ToggleMenuNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
