// The game side of one live widget instance: the record that a widget class's create function chooses and builds
// when a movie spawns the instance, and that its destroy function takes apart when the movie kills it. The class's
// instance map owns it; the class's script object only points at it. Which record a class and kind get is fixed by
// the factories' tables; the records carry the kind of controller and the state that the factories set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum class ControllerKind : uint8_t {
    Placeholder,  ///< carries no state: the class's natives need only its script object
    Button,
    Credits,
    MainMenu,
    PlayCallDrillMenu,
    PlayCallMenu,
    OptionsRootMenu,
    SettingsRootMenu,
    InGamePauseMenu,
    OffFieldPauseMenu,
    GamePlanMenu,
    TutorialsMenu,
    GamedayPopupMenu,
    SaveLoadMenu,
    AcceptOfferMenu,
    OfficeRosterMenu,
    WeeklyCalendarMenu,
    TaskReplacementMenu,
    TeamSelectMenu,
    PresnapMenu,
    PlayDesignerMenu,
    PracticePlayerSelectMenu,
    SeasonPreviewMenu,
    QuarlMenu,
    InputText,
    ComputerButton,
    FileSlotList,
    PauseService,
    Scoreboard,
    VoiceControlPlayCall,
    PhoneCallerInfo,
    ConversationScrollList,
    StaffScrollList,
    CalendarScrollList,
    TeamScrollList,
    WebNav,
    WebArticle,
    QaiAttributesStatus,
    ScrollableTextBox,
    HofStatusPanelHall,
    HofStatusPanelCorridor,
    BiographyService,
    LegendStatusRPMenu,
    RPSkivorInfoGeneric,
    RPSkivorInfoCorridor,
    RPSkivorInfoHall,
    ApprovalReport,
    AttributeFields,
    HudTaskbar,
    EmailBox,
    ExpandButtonSkivorCreate,
    ExpandButtonNowOptions,
    TeamSummary,
    PlaycallBreakdown,
    OffBreakdown,
    AttributesDisplayState,
    JobSecurityDisplayState,
    TrustDisplay,
    TeamSelectMain,
    QaiGamedayFlyUp,
    QaiGamedayPopup,
    CalendarWeek,
    QaiOfficeFlyUp,
    RosterGrid,
    DepthLineup,
    DepthPosition,
    Strategy,
    SidelineNav,
    VideoOptionsToggle,
    TutorialViewer,
    RookieReport,
    GameStatSummarySheet,
    KglScheduleSheet,
    TeamRankingsSheet,
    PlayerStatsSheet,
    TeamStatsSheet,
    LeagueLeadersSheet,
    TeamStandingsSheet,
    AwardsSheet,
    TeamBoxScoresSheet,
    PlayerBoxScoresSheet,
    DraftSheet,
    TradePlayer,
    Slider,
    BackButton,
};

class WidgetController {
public:
    WidgetController(ControllerKind kind, std::string path) : kind_(kind), path_(std::move(path)) {}
    virtual ~WidgetController() = default;
    WidgetController(const WidgetController&) = delete;
    WidgetController& operator=(const WidgetController&) = delete;

    [[nodiscard]] ControllerKind Kind() const { return kind_; }
    /// The widget clip's target path, for calls of script functions on it; empty for controllers not built on it.
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    ControllerKind kind_;
    std::string path_;
};

/// The office computer's buttons: which one (a bit of the button set) and the user's CIGM flag.
struct ComputerButtonState final : WidgetController {
    using WidgetController::WidgetController;
    uint32_t buttonBit = 0;  ///< 0 for a kind text that names no button
    int32_t userCigm = 0;
};

/// Which field of a phone caller's card the instance shows.
enum class CallerField : int32_t { Unknown = -2, None = -1, Name = 0, Date = 1, Message = 2 };
struct PhoneCallerInfoField final : WidgetController {
    using WidgetController::WidgetController;
    CallerField field = CallerField::Unknown;
};

/// Which story of the league pages an article shows: 0 the top story, 1 a side story, 3 none of those.
struct WebArticleSlot final : WidgetController {
    using WidgetController::WidgetController;
    int32_t slot = 0;
};

/// One line of the credits roll: style 0 an empty line, 1 a body line, 2 a heading.
struct CreditsLine {
    int32_t style = 0;
    std::string text;
};
/// The credits roll, read from table CRDT when the widget is made; the table stays loaded while the widget lives, and
/// goes with it when this controller loaded it.
struct CreditsController final : WidgetController {
    using WidgetController::WidgetController;
    ~CreditsController() override;
    int32_t lineIndex = 0;
    std::vector<CreditsLine> roll;
    bool loadedTable = false;
};

struct InputTextController final : WidgetController {
    using WidgetController::WidgetController;
    int32_t textId = -1;  ///< until the movie sets it
};

class ScrollDataProvider;

/// The lists of a scroll item box; staff and team lists start with list kind 7 and no data cursor. The provider that
/// serves the list is made on the first call that needs it and goes with the controller.
struct ScrollListController final : WidgetController {
    ScrollListController(ControllerKind kind, std::string path);
    ~ScrollListController() override;
    static constexpr int32_t kPeopleList = 7;
    int32_t listKind = 0;
    bool hasCursor = false;
    std::unique_ptr<ScrollDataProvider> provider;
};

struct ScrollableTextBoxController final : WidgetController {
    using WidgetController::WidgetController;
    int32_t modeFlag = 1;  ///< 0 for the sim log
};

struct EmailBoxController final : WidgetController {
    using WidgetController::WidgetController;
    bool editMode = false;
};

struct BackButtonController final : WidgetController {
    using WidgetController::WidgetController;
    int32_t targetScreen = -1;
};

}  // namespace ui
