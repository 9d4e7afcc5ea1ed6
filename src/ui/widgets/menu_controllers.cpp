/*
 * Makes the objects that give a menu its button texts and act on a press, for three controller
 * kinds. The main menu looks its texts up by id and passes the pressed index to the shell; the
 * other two hand out literal texts and ignore the press.
 */
#include "ui/widgets/menu_controllers.h"

#include <array>
#include <new>
#include <string_view>

#include "franchise/data/text/ui_text.h"
#include "shell/flow/career_start.h"

namespace ui {

namespace {

/// A menu whose buttons read fixed texts and do nothing of their own (the movie acts).
template <size_t kCount>
class FixedTextMenu : public MenuActions {
public:
    FixedTextMenu(ControllerKind kind, const std::array<std::string_view, kCount>& texts)
        : MenuActions(kind, {}), texts_(texts)
    {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kCount); }
    std::string ButtonText(int32_t index) const override
    {
        return index >= 0 && index < ButtonCount() ? std::string(texts_[static_cast<size_t>(index)]) : "None";
    }
    void SelectButton(int32_t) override {}

private:
    // Views, not copies of the characters, so the texts given to the constructor must outlive the
    // menu; the string literals below do.
    std::array<std::string_view, kCount> texts_;
};

/// The front end's main menu: its seven choices, in the order of the shell's career-start choices.
class MainMenuActions final : public MenuActions {
public:
    MainMenuActions() : MenuActions(ControllerKind::MainMenu, {}) {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kTexts.size()); }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= ButtonCount())
            return "ERROR";
        return franchise::LookupUiText(kTexts[static_cast<size_t>(index)]);
    }
    void SelectButton(int32_t index) override { (void)shell::MainMenuChoose(index); }

private:
    // A button's place here is also the index that SelectButton hands to the shell, so button 2
    // shows MN03 and makes choice 2; reordering the ids alone would part text and action.
    static constexpr std::array<std::string_view, shell::kMainMenuChoiceCount> kTexts{"MN01", "MN02", "MN03", "MN04",
                                                                                      "MN05", "MN06", "MN07"};
};

constexpr std::array<std::string_view, 1> kAcceptOfferTexts{"Accept Offer?"};
constexpr std::array<std::string_view, 5> kTeamSelectTexts{"READY", "UNIFORM SELECT", "OFFENSIVE PLAYBOOK",
                                                           "DEFENSIVE PLAYBOOK", "RETURN TO SELECT TEAM"};

}  // namespace

// The caller gets a freshly allocated object. Null means either a kind without a menu here or,
// because of nothrow, that memory ran out.
MenuActions* MakeMenuActions(ControllerKind kind)
{
    switch (kind) {
    case ControllerKind::MainMenu:
        return new (std::nothrow) MainMenuActions();
    case ControllerKind::AcceptOfferMenu:
        return new (std::nothrow) FixedTextMenu<1>(kind, kAcceptOfferTexts);
    case ControllerKind::TeamSelectMenu:
        return new (std::nothrow) FixedTextMenu<5>(kind, kTeamSelectTexts);
    default:
        return nullptr;
    }
}

}  // namespace ui
