// The match's strategy popup: the user gives a player or a position group standing instructions, one of two options
// of a bucket (a situation) for a duration. The controller reads the strategy screen's bucket table once, when it is
// made, and turns the popup's choices into reads of the current instructions and into set and reset commands: in a
// practice drill they change the match's instruction table at once, otherwise they go out as a strategy game
// message, which the peer of an online match applies too. The newest popup is the current one, on which the match
// asks for a refresh and the screen asks to go back; it stops being current when it goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "pending/match.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// The instruction table's duration of a popup's: 0 stays, 1 and 2 swap; -1 for a popup duration outside 0 to 2.
[[nodiscard]] int32_t StrategyEngineDuration(int32_t popupDuration);
/// The popup's code of a duration of the instruction table; -1 for one outside 0 to 2, which means no instruction.
[[nodiscard]] int32_t StrategyPopupDuration(int32_t engineDuration);
/// The group whose instructions take a bucket's second codes: 4 for group 3, 7 for group 6, 255 for the others.
[[nodiscard]] int32_t StrategyPairedGroup(int32_t group);

class StrategyController final : public WidgetController, public UiMovieTarget {
public:
    static constexpr uint8_t kNone = 255;
    static constexpr int32_t kNoCode = 255;
    static constexpr int32_t kGroupPosition = 31;

    StrategyController(ControllerKind kind, std::string path);
    ~StrategyController() override;

    /// The two options' texts and the heading of the durations; the bucket becomes the selected one.
    [[nodiscard]] std::optional<std::array<std::string, 3>> OptionStrings(uint8_t bucket);
    /// The popup duration of the instruction for the bucket's option, -1 when none.
    [[nodiscard]] int32_t Duration(uint8_t bucket, uint8_t option);
    [[nodiscard]] bool IsSetInBucket(uint8_t bucket);
    void SetStrategy(uint8_t bucket, uint8_t option, int32_t popupDuration);
    void ResetBucket(uint8_t bucket);
    void ResetAll();
    void SelectResetBucket();
    void SelectOption(uint8_t option) { selectedOption_ = option; }

    [[nodiscard]] uint8_t SelectedBucket() const { return selectedBucket_; }
    [[nodiscard]] uint8_t SelectedOption() const { return selectedOption_; }
    [[nodiscard]] bool ResetChosen() const { return resetChosen_; }
    [[nodiscard]] bool StrategySet() const { return strategySet_; }
    [[nodiscard]] bool HasTable() const { return table_.has_value(); }

private:
    void RefreshSubject();
    void RefreshCodes(uint8_t bucket, uint8_t option);
    [[nodiscard]] std::pair<int32_t, int32_t> CodesOf(uint8_t bucket, uint8_t option) const;
    [[nodiscard]] bool ForPlayer() const { return player_ != 0; }

    std::optional<std::vector<pending::StrategyMenuItem>> table_;
    uint8_t selectedBucket_ = kNone;
    uint8_t selectedOption_ = kNone;
    bool resetChosen_ = false;
    bool strategySet_ = false;
    int32_t player_ = 0;
    int32_t position_ = kGroupPosition;
    int32_t duration_ = 0;
    int32_t firstCode_ = kNoCode;
    int32_t secondCode_ = kNoCode;
    int32_t group_ = 0;
    int32_t pairedGroup_ = kNoCode;
};

/// The current popup, or null.
[[nodiscard]] StrategyController* CurrentStrategyController();
/// The match applied a strategy message: the current popup reads its instructions again.
void StrategyPopupRefresh();
/// The strategy screen must close the popup: the current one is sent back; false when none is up.
bool StrategyPopupGoBack();

/// The handler of a strategy popup native; null for any other.
[[nodiscard]] kiv::KivHostFunction StrategyNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
