// The widget classes of the menus' package "SkvUI": for each one its class name, the script name of the object that
// carries its natives, and those natives' names in installation order. The first 70 are registered with the screen
// factory in this order; the last two have script objects that no registered class ever builds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

enum class WidgetClass : uint8_t {
    Button,
    SkivorCredits,
    SkivorMenu,
    SkivorInputText,
    ComputerButton,
    SkivorFileSlotList,
    SkivorFileTypeSelect,
    SkivorConvDirectoryScrollItem,
    SkivorConversationPane,
    SkivorHUDIconButton,
    SkivorPauseService,
    SkivorPlayCallClock,
    SkivorPlayCallGroup,
    SkivorPlayCallMenu,
    SkivorGamePlanMenu,
    SkivorScoreboard,
    SkivorVoiceControl,
    SkivorToggle,
    SkivorPhoneCallerInfo,
    SkivorHorizScrollingTitles,
    SkivorScrollItemBox,
    SkivorPhoneCallerID,
    SkivorWebNav,
    SkivorWebArticleController,
    QAILegendStatus,
    SkivorQAIAttributesStatus,
    SkivorQAIHub,
    SkivorScrollableTextBox,
    SkivorHOFStatusPanel,
    SkivorBiographyService,
    SkivorSeasonStatsService,
    SkivorLegendStatusRPMenu,
    SkivorLegendStatusRPYears,
    SkivorLegendStatusRPSkivorInfo,
    SkivorApprovalReport,
    SkivorPhilosophyDiagram,
    SkivorAttributeFields,
    SkivorBoxScores,
    SkivorHUDTaskbar,
    SkivorEmailBox,
    SkivorThreeLineText,
    ExpandButton,
    SkivorTeamSummary,
    SkivorPlaycallBreakdown,
    SkivorOffBreakdown,
    SkivorQAIOfficeFlyDown,
    SkivorGamePrep,
    SkivorAttributesDisplay,
    SkivorJobSecurityDisplay,
    SkivorTrustDisplay,
    SkivorTeamSelectMain,
    SkivorQAIGamedayPopup,
    SkivorCalendarWeek,
    SkivorQAIOfficeFlyUp,
    SkivorRosterGrid,
    SkivorRosterSort,
    SkivorRosterPlayerModule,
    SkivorDepthLineup,
    SkivorDepthPosition,
    SkivorStrategy,
    SkivorPlayDesignerBox,
    SkivorSidelineNav,
    SkivorToggleMenu,
    SkivorTutorialViewer,
    SkivorGrid,
    SkivorRookieReport,
    SkivorSpreadsheetController,
    TradePlayer,
    SkivorSalaryYearCap,
    SkivorSlider,
    KGLSchedule,  ///< a script object with natives, but no registered class
    BackButton,   ///< the same
};

inline constexpr size_t kRegisteredWidgetClasses = 70;
inline constexpr size_t kWidgetScriptClasses = 72;
inline constexpr std::string_view kWidgetPackage = "SkvUI";

struct WidgetClassInfo {
    WidgetClass id;
    std::string_view className;   ///< empty for the two classes that are never registered
    std::string_view scriptName;  ///< the name scripts reach the class's natives by
    std::string_view natives;     ///< the natives' names, one blank between two
    uint32_t capacity;            ///< the member table's first size; 0 means one slot per native
};

[[nodiscard]] const WidgetClassInfo& WidgetClassOf(WidgetClass id);
[[nodiscard]] std::optional<WidgetClass> WidgetClassNamed(std::string_view className);
[[nodiscard]] constexpr size_t WidgetIndex(WidgetClass id)
{
    return static_cast<size_t>(id);
}
/// The number of natives of the class, counted from its name list.
[[nodiscard]] uint32_t WidgetNativeCount(WidgetClass id);

}  // namespace ui
