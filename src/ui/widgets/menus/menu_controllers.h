// The controllers of the menus' vertical button lists (the widget class "SkivorMenu"): one interface of thirteen
// operations, and one subclass for each kind of menu that fills in some of them. The movie draws the buttons; the
// controller says how many there are, what they read, which are enabled and which is the default, and acts on a
// selection.
#pragma once

#include <cstdint>
#include <string>

#include "ui/widgets/framework/widget_controller.h"

namespace ui {

class MenuActions : public WidgetController {
public:
    using WidgetController::WidgetController;
    [[nodiscard]] virtual int32_t ButtonCount() const = 0;
    [[nodiscard]] virtual int32_t DefaultButton() const { return 0; }
    /// The button's text as stored (the natives upper-case it).
    [[nodiscard]] virtual std::string ButtonText(int32_t index) const = 0;
    [[nodiscard]] virtual bool ButtonEnabled(int32_t) const { return true; }
    virtual void SelectButton(int32_t index) = 0;
    virtual void SelectButtonUp(int32_t) {}
    virtual void FocusButton(int32_t) {}
    virtual void BackButton() {}
    /// Empty for a menu without a title of its own.
    [[nodiscard]] virtual std::string MenuTitle() const { return {}; }
    [[nodiscard]] virtual bool RefreshRequired() const { return false; }
    [[nodiscard]] virtual std::string Status() const { return "none"; }
    virtual void SetStatus(const std::string&) {}
};

/// The menu controller of a kind, or null for the kinds whose menus are not built here.
[[nodiscard]] MenuActions* MakeMenuActions(ControllerKind kind);

}  // namespace ui
