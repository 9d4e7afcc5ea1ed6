// What every item of the head-skivor editor shares: the editor's own state (the head and body weights being edited,
// the view shown, the style being dressed), the columns of the user's SKVR row that items store, the editor's pair
// of figures that shows the edits, and the stepper over a list of texted choices that most items are.
#pragma once

#include "ui/editor/skivor_options.h"

#include "core/four_cc.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/text/ui_text.h"
#include "render/figures/skivor_looks.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ui::skivor_editor {

using namespace core::literals;

inline constexpr size_t kLabelLimit = 32;
inline constexpr size_t kHelpLimit = 127;
inline constexpr int32_t kProfileView = 29;
inline constexpr int32_t kHeadView = 31;
inline constexpr int32_t kFinishView = 29;
inline constexpr int32_t kClothesView = 30;
inline constexpr int32_t kLegsView = 32;
inline constexpr int32_t kSliderStep = 2;
inline constexpr int32_t kSliderMax = 100;
inline constexpr int32_t kNeutral = 50;
inline constexpr uint32_t kEditorPair = 0;

struct EditorState {
    HeadMorphWeights head{};
    BodyShapeWeights body{};
    int32_t view = kProfileView;
    int32_t group = 0;
    render::SkivorStyle style = render::SkivorStyle::Office;
    const SkivorOptionItem* focused = nullptr;  ///< the item the menu stands on, for the philosophy diagram
};
/// The one editor of the run.
EditorState& Editor();

[[nodiscard]] franchise::SkivorId User();
[[nodiscard]] bool HasUser();

/// The columns of the user's SKVR row that the editor stores.
enum class UserColumn {
    Age,
    Voice,
    Offense,
    Defense,
    OffensePlaybook,
    DefensePlaybook,
    Muscle,
    Fat,
    Face,
    EyeColour,
    HeadType,
    Hair,
    HairColour,
    Eyebrows,
    Shirt,
    Legs,
    Hat
};
inline constexpr std::array<core::FourCc, 17> kUserColumns{
    "CAGE"_cc, "CHSD"_cc, "AUQQ"_cc, "AUQB"_cc, "CPID"_cc, "CDID"_cc, "CBML"_cc, "CBFL"_cc, "CHFC"_cc,
    "CHEC"_cc, "CHHT"_cc, "CHHR"_cc, "CHHC"_cc, "CHEB"_cc, "COSH"_cc, "COLE"_cc, "CHTY"_cc};

/// A column of the user's row; 0 without a user.
[[nodiscard]] int32_t ReadUser(UserColumn column);
/// A failed write is told on the error stream: the item keeps its value and the editor goes on.
void WriteUser(UserColumn column, int32_t value);

/// Rebuilds the spare figure of the pair with the edited looks; the pair shows it once it is complete.
void Refresh();
/// Figure reads use the first figure of the editor's pair; changes go to both.
[[nodiscard]] uint32_t FirstFigure();
void SetLooks(render::LooksValue look, int32_t to);
/// Puts the garment on both figures and shows it.
void Dress(uint32_t type, int32_t number);

class ChoiceStepper : public SkivorOptionItem {
public:
    ChoiceStepper(int32_t view, std::string_view label, std::span<const char* const> choices,
                  std::span<const char* const> helps = {}, int32_t first = 0)
        : SkivorOptionItem(view, label), choices_(choices), helps_(helps), first_(first)
    {
        value = first;
        saved = first;
    }
    int32_t Min() const override { return first_; }
    int32_t Max() const override { return first_ + static_cast<int32_t>(choices_.size()) - 1; }
    OptionKind Kind() const override { return OptionKind::Stepper; }
    std::string ValueText() override
    {
        const int32_t at = Get() - first_;
        if (at < 0 || at >= static_cast<int32_t>(choices_.size()))
            return {};
        return franchise::LookupUiText(choices_[static_cast<size_t>(at)], kLabelLimit - 1);
    }
    bool HelpText(std::string& text) override
    {
        const int32_t at = Get() - first_;
        if (helps_.empty() || at < 0 || at >= static_cast<int32_t>(helps_.size()))
            return SkivorOptionItem::HelpText(text);
        text = franchise::LookupUiText(helps_[static_cast<size_t>(at)], kHelpLimit);
        return true;
    }

private:
    std::span<const char* const> choices_;
    std::span<const char* const> helps_;
    int32_t first_;
};

}  // namespace ui::skivor_editor
