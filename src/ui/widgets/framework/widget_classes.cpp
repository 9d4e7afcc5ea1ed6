/*
 * Holds one constant row for each script class of the widgets and answers from it: the row of a
 * class, the class of a name, the number of natives. Rows are found by position, so the table must
 * keep the order that WidgetIndex gives, which a check at compile time enforces. Name lookups scan
 * the rows instead, and the natives are kept as one space-separated text that is counted on
 * demand. Nothing here changes at run time, so the functions need no setup and may be called in
 * any order.
 */
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

namespace {

using enum WidgetClass;

// The natives of a row form one text with a single space between names and none at either end,
// because WidgetNativeCount counts the spaces. Long texts are split into adjacent literals that
// the compiler joins, so each piece but the last must end in a space. Without the one after
// SelectButton in SkivorMenu, the joined text would read "SelectButtonSelectButtonUp" and its
// count would fall from 13 to 12. The names ending in _GS are spelled out because they don't
// always follow from the class name: SkivorPlayDesignerBox goes with SkvUIPlayDesigner_GS.
constexpr std::array<WidgetClassInfo, kWidgetScriptClasses> kWidgetClasses{{
    {Button, "Button", "SkvUIButton_GS", "RetrieveText", 0},
    {SkivorCredits, "SkivorCredits", "SkvUISkivorCredits_GS", "RetrieveNextLine ExitCreditsScreen", 0},
    {SkivorMenu, "SkivorMenu", "SkvUISkivorMenu_GS",
     "RetrieveButtonCount RetrieveButtonText RetrieveButtonEnabled RetrieveButtonDefault RetrieveInfo SelectButton "
     "SelectButtonUp FocusButton GetStatus SetStatus HandleBackButtonPress RetrieveMenuTitle IsRefreshRequired",
     0},
    {SkivorInputText, "SkivorInputText", "SkvUISkivorInputText_GS",
     "SetID RetrieveTitle RetrieveText SetText PopupInput", 0},
    {ComputerButton, "ComputerButton", "SkvUIComputerButton_GS", "OnInit OnSelect OnDisabledSelect", 0},
    {SkivorFileSlotList, "SkivorFileSlotList", "SkvUISkivorFileSlotList_GS",
     "OnInit RetrieveSlotCount RetrieveSlotData OnSavePressed OnLoadPressed OnDeletePressed", 0},
    {SkivorFileTypeSelect, "SkivorFileTypeSelect", "SkvUISkivorFileTypeSelect_GS",
     "RetrieveFileTypeStrings RetrieveSelectedFileType SendSelectedFileType", 0},
    {SkivorConvDirectoryScrollItem, "SkivorConvDirectoryScrollItem", "SkvUISkivorConvDirectoryScrollItem_GS",
     "OnInit OnPress SendButtonInfo", 0},
    {SkivorConversationPane, "SkivorConversationPane", "SkvUISkivorConversationPane_GS",
     "OnInit RetrieveInfo ActionButtonPress", 0},
    {SkivorHUDIconButton, "SkivorHUDIconButton", "SkvUISkivorHUDIconButton_GS", "OnInit", 0},
    {SkivorPauseService, "SkivorPauseService", "SkvUISkivorPauseService_GS",
     "RetrieveGameMode RetrieveIsGameOnline RetrieveControllerPort RetrieveOnlineClockSeconds", 0},
    {SkivorPlayCallClock, "SkivorPlayCallClock", "SkvUISkivorPlayCallClock_GS", "RetrieveSeconds ShowClock", 0},
    {SkivorPlayCallGroup, "SkivorPlayCallGroup", "SkvUISkivorPlayCallGroup_GS",
     "RetrieveSuggestedInfo RetrieveNumGroups RetrieveGroupTitle RetrieveNumPlays RetrievePlayInfo", 0},
    {SkivorPlayCallMenu, "SkivorPlayCallMenu", "SkvUISkivorPlayCallMenu_GS",
     "SelectPlay FlipPlay RetrieveOffensiveSetInfo Delegate", 0},
    {SkivorGamePlanMenu, "SkivorGamePlanMenu", "SkvUISkivorGamePlanMenu_GS",
     "SetUiMode GetNumPlayGroups GetPlayGroupTitle GetNumPlaysInGroup GetNumAudibles GetGamePlanPlayInfo "
     "GetAudibleInfo TryToRemovePlayFromCurGroup TryToRemoveAudible GetSelectedPlayName GetSelectedAudibleName "
     "GoBackToGamePlan GoBackToFormation QuitScreen GetCurOffDefText GetCurFormationText StoreCurrentPlayInfo "
     "StoreCurrentAudibleInfo GamePlanSlotChosen",
     0},
    {SkivorScoreboard, "SkivorScoreboard", "SkvUISkivorScoreboard_GS", "GetNextTickerString RetrieveData", 0},
    {SkivorVoiceControl, "SkivorVoiceControl", "SkvUISkivorVoiceControl_GS",
     "StartRecognition StopRecognition RetrieveIsRecognizing", 0},
    {SkivorToggle, "SkivorToggle", "SkvUISkivorToggle_GS", "OnInit OnShutdown", 0},
    {SkivorPhoneCallerInfo, "SkivorPhoneCallerInfo", "SkvUISkivorPhoneCallerInfo_GS", "OnInit", 0},
    {SkivorHorizScrollingTitles, "SkivorHorizScrollingTitles", "SkvUISkivorHorizScrollingTitles_GS", "OnInit", 0},
    {SkivorScrollItemBox, "SkivorScrollItemBox", "SkvUISkivorScrollItemBox_GS",
     "InitializeData GetNumDataEntries GetNumDataListings GetData ShutdownData OnSelect OnOver", 0},
    {SkivorPhoneCallerID, "SkivorPhoneCallerID", "SkvUISkivorPhoneCallerID_GS", "OnInit OnRefresh", 0},
    {SkivorWebNav, "SkivorWebNav", "SkvUIskivorwebnav_GS",
     "RetrieveLinkInfo RetrieveSubmenuInfo RetrieveLinkURL RetrieveSubmenuURL ExitWebNav", 0},
    {SkivorWebArticleController, "SkivorWebArticleController", "SkvUISkivorWebArticleController_GS",
     "RetrieveFullScreenURL RetrieveTitle RetrieveStory RetrieveCaption RetrievePictureID", 0},
    {QAILegendStatus, "QAILegendStatus", "SkvUIQAILegendStatus_GS", "GetData EnterDetailView", 0},
    {SkivorQAIAttributesStatus, "SkivorQAIAttributesStatus", "SkvUISkivorQAIAttributesStatus_GS",
     "OnInit OnShutdown GetData Expand", 0},
    // Three slots for four natives: the member table rounds up to a power of two, so all four fit.
    {SkivorQAIHub, "SkivorQAIHub", "SkvUISkivorQAIHub_GS", "FlyOutDisplayed FlyOutHidden OnQAIInit OnQAIShutdown", 3},
    {SkivorScrollableTextBox, "SkivorScrollableTextBox", "SkvUISkivorScrollableTextBox_GS", "OnInit", 0},
    {SkivorHOFStatusPanel, "SkivorHOFStatusPanel", "SkvUISkivorHOFStatusPanel_GS",
     "RetrieveSkivorName RetrieveSkivorCareerYears RetrieveButtonCount RetrieveButtonImage RetrieveButtonText "
     "RetrieveButtonMeterLevel SelectButton",
     0},
    {SkivorBiographyService, "SkivorBiographyService", "SkvUISkivorBiographyService_GS",
     "RetrieveBioLineCount RetrieveBioLine", 0},
    {SkivorSeasonStatsService, "SkivorSeasonStatsService", "SkvUISkivorSeasonStatsService_GS", "RetrieveSeasonStats",
     0},
    {SkivorLegendStatusRPMenu, "SkivorLegendStatusRPMenu", "SkvUISkivorLegendStatusRPMenu_GS",
     "RetrieveCategoryName RetrieveYearsEnabled RetrieveMySkivorId RetrieveSkivorIdList", 0},
    {SkivorLegendStatusRPYears, "SkivorLegendStatusRPYears", "SkvUISkivorLegendStatusRPYears_GS",
     "RetrieveYears RetrieveMaxYears IncrementYears DecrementYears", 0},
    {SkivorLegendStatusRPSkivorInfo, "SkivorLegendStatusRPSkivorInfo", "SkvUISkivorLegendStatusRPSkivorInfo_GS",
     "RetrieveSkivorInfo", 0},
    {SkivorApprovalReport, "SkivorApprovalReport", "SkvUISkivorApprovalReport_GS", "OnUpdate OnSelect", 0},
    {SkivorPhilosophyDiagram, "SkivorPhilosophyDiagram", "SkvUISkivorPhilosophyDiagram_GS", "OnInit", 0},
    {SkivorAttributeFields, "SkivorAttributeFields", "SkvUISkivorAttributeFields_GS", "OnInit", 0},
    {SkivorBoxScores, "SkivorBoxScores", "SkvUISkivorBoxScores_GS", "RetrieveTeamInfo RetrieveStats LeavingScreen", 0},
    {SkivorHUDTaskbar, "SkivorHUDTaskbar", "SkvUISkivorHUDTaskbar_GS", "OnInit OnHelpHolderReleased OnPauseReleased",
     0},
    {SkivorEmailBox, "SkivorEmailBox", "SkvUISkivorEmailBox_GS",
     "GetCalendarWeekInfo GetNumEmails GetEmailHeaders GetEmailText BackToComputer GetDeleteConfirmation DeleteEmail "
     "SkivorReadEmail LaunchMonthlyCalendar LaunchUserMenu GetIsCurrentlyEditMode ToggleEditMode",
     0},
    {SkivorThreeLineText, "SkivorThreeLineText", "SkvUISkivorThreeLineText_GS", "OnInit", 0},
    {ExpandButton, "ExpandButton", "SkvUIExpandButton_GS",
     "RetrieveCategoryCount RetrieveCategoryName RetrieveOptionCount RetrieveOptionData RetrieveOptionHelpText "
     "RetrieveConfirmText RetrieveSelectedOption OnFocusCategory OnBlurCategory OnFocusOption OnBlurOption "
     "ValueChangedLeft ValueChangedRight ValueChangedText ConfirmOptions UndoOptions AttemptExit AcceptSkivor",
     0},
    {SkivorTeamSummary, "SkivorTeamSummary", "SkvUISkivorTeamSummary_GS",
     "RetrieveTeamLogoID RetrievePage SetPageLayout RetrieveOpponentID GetCurrentReportMode GetReportPage GetNumPages "
     "LeaveScreen",
     0},
    {SkivorPlaycallBreakdown, "SkivorPlaycallBreakdown", "SkvUISkivorPlaycallBreakdown_GS",
     "RetrievePlayerInfo RetrieveTeamLogoID", 0},
    {SkivorOffBreakdown, "SkivorOffBreakdown", "SkvUISkivorOffBreakdown_GS", "RetrieveScreenInfo RetrieveTeamLogoID",
     0},
    {SkivorQAIOfficeFlyDown, "SkivorQAIOfficeFlyDown", "SkvUISkivorQAIOfficeFlyDown_GS", "GetData OnAPush", 0},
    {SkivorGamePrep, "SkivorGamePrep", "SkvUISkivorGamePrep_GS", "BackToOffice GetNumGoals GetGoalInfo GetPeriodName",
     0},
    {SkivorAttributesDisplay, "SkivorAttributesDisplay", "SkvUISkivorAttributesDisplay_GS",
     "OnInit GetData BackToOffice OnShutdown", 0},
    {SkivorJobSecurityDisplay, "SkivorJobSecurityDisplay", "SkvUISkivorJobSecurityDisplay_GS",
     "OnInit GetGoalData GetOwnerTrust BackToOffice OnShutdown", 0},
    {SkivorTrustDisplay, "SkivorTrustDisplay", "SkvUISkivorTrustDisplay_GS",
     "OnInit GetGMTrust GetAgentTrust GetSkivorTrust BackToOffice OnShutdown GetSkivorPositions GetGMTeamIDs", 0},
    {SkivorTeamSelectMain, "SkivorTeamSelectMain", "SkvUISkivorTeamSelectMain_GS",
     "OnInit OnUpdate OnSelect OnUnselect OnReadyPressed OnCancelPressed GetUniformToggleText MoveUniformToggleLeft "
     "MoveUniformToggleRight",
     0},
    {SkivorQAIGamedayPopup, "SkivorQAIGamedayPopup", "SkvUISkivorQAIGamedayPopup_GS",
     "OnInit OnShutdown OnPress GetData", 0},
    {SkivorCalendarWeek, "SkivorCalendarWeek", "SkvUISkivorCalendarWeek_GS", "OnInit OnSelect OnReset", 0},
    {SkivorQAIOfficeFlyUp, "SkivorQAIOfficeFlyUp", "SkvUISkivorQAIOfficeFlyUp_GS", "GetData OnAPush OnActionPush", 0},
    {SkivorRosterGrid, "SkivorRosterGrid", "SkvUISkivorRosterGrid_GS",
     "RetrieveNumPlayers RetrievePlayerID RetrievePlayerData RetrievePlayerLastName SetCurrentPlayer "
     "RetrieveCurrentPlayer SetCurrentRow RetrieveCurrentRow RetrievePlayerCategory AttemptExit SelectPlayer "
     "RequestPlayerStats RetrieveCategoryEnd RetrieveSortText RetrieveToggleTitle RetrieveNumToggleOptions "
     "RetrieveCurrentToggleOption RetrieveToggleOptionName SelectToggleOption RetrieveMinMaxIndices",
     0},
    {SkivorRosterSort, "SkivorRosterSort", "SkvUISkivorRosterSort_GS",
     "RetrieveNumToggles RetrieveToggleTitle RetrieveToggleValue ChangeToggleValueRight ChangeToggleValueLeft "
     "RetrieveTeamLogoValue AttemptExit AttemptAccept SetCurrentToggle RetrieveCurrentToggle RetrieveCurrentSortYear",
     0},
    {SkivorRosterPlayerModule, "SkivorRosterPlayerModule", "SkvUISkivorRosterPlayerModule_GS",
     "RetrievePlayerData UsesFatigue RetrieveFatigue RetrieveIsFatigued RetrieveNumAttributes RetrieveAttributeData "
     "RetrieveAttributeFullName GetSalaryData GetRemainingContractLength GetCurrentCalendarYear "
     "RetrieveContractStatus RetrieveHealth OnShutdown ConvertYearOffsetToCalendarYear",
     0},
    {SkivorDepthLineup, "SkivorDepthLineup", "SkvUISkivorDepthLineup_GS",
     "RequestPlayerStatsForStarter RequestPlayerStatsForPool IsStarterValid RetrievePositionText RetrieveNumStarters "
     "RetrieveNumPools RequestPlayerSwapWithPool RequestPlayerSwapWithStarter AttemptExit RetrieveStarterPlayerID "
     "RetrievePoolPlayerID RetrieveStarterPlayerData RetrievePoolPlayerData SetStoredValues RetrieveStoredValues "
     "AutoReorder",
     0},
    {SkivorDepthPosition, "SkivorDepthPosition", "SkvUISkivorDepthPosition_GS",
     "RetrieveNumPlayers RetrievePlayerIsValid RetrievePlayerID RetrievePlayerData RetrievePositionData "
     "SetCurrentPlayer RetrieveCurrentPlayer SetCurrentRow RetrieveCurrentRow RetrieveDepthCount RetrieveStarterCount "
     "RetrieveDepthData "
     "IsDepthPlayerValid AttemptExit SelectPlayer OpenLineup RequestPlayerStats RetrievePositionText AutoReorder",
     0},
    {SkivorStrategy, "SkivorStrategy", "SkvUISkivorStrategy_GS",
     "IsPracticeActive GetBucketStrings GetNumBuckets GetOptionStrings DismissScreen CallResetBucket CallResetAll "
     "SetStrategy SelectedResetBucket OptionSelected PopupDeactivated GetExpandedTitle GetDuration GetIsSetInBucket",
     0},
    {SkivorPlayDesignerBox, "SkivorPlayDesignerBox", "SkvUIPlayDesigner_GS",
     "GetStatus SetStatus IsFormationVisible IsPlayArtVisible GetFocusedComponentId", 0},
    {SkivorSidelineNav, "SkivorSidelineNav", "SkvUISkivorSidelineNav_GS",
     "InGame GetNumListItems GetListItems PlayerListEnabled PlayerListDisabled SelectStrategy SelectMotivation "
     "StrategyIsValid GetSidelineGroupTitle OnInit OnInputAllowed",
     0},
    {SkivorToggleMenu, "SkivorToggleMenu", "SkvUISkivorToggleMenu_GS",
     "RetrieveToggleCount RetrieveToggleInfo RetrieveOptionText SetToggleOption RetrieveMenuCount RetrieveMenuName "
     "SetSelectedMenu",
     0},
    {SkivorTutorialViewer, "SkivorTutorialViewer", "SkvUISkivorTutorialViewer_GS", "RetrieveTutorialData OnBackButton",
     0},
    {SkivorGrid, "SkivorGrid", "SkvUISkivorGrid_GS",
     "OnInit OnShutdown OnEnable OnDisable OnFocus OnBlur RetrieveInfo SetPlayerPos IsPlayerPosAllowed SelectPlayer "
     "IsModeOffense",
     0},
    {SkivorRookieReport, "SkivorRookieReport", "SkvUISkivorRookieReport_GS",
     "GetRookieData Exit SwitchToNextPlayer SwitchToPrevPlayer", 0},
    {SkivorSpreadsheetController, "SkivorSpreadsheetController", "SkvUISkivorSpreadsheetController_GS",
     "Initialize Shutdown RetrieveNumToggles RetrieveToggleTitle RetrieveToggleValue ToggleChangedLeft "
     "ToggleChangedRight RetrieveNumRows RetrieveNumColumns RetrieveCellData IsRowTagged SelectCell SortByColumn "
     "GetSortInfo SetRowColumnIndex GetNoDataMessage ExportTable GetExportedPath",
     0},
    {TradePlayer, "TradePlayer", "SkvUITradePlayer_GS",
     "GetPlayerData GetTeamData GetDraftPickInfo CancelTrade ClearSlot FillSlot GetDraftPickCount GetDraftPickList "
     "SelDraftPick DraftPickCancelled CanTradeDraftPicks SubmitTrade",
     0},
    {SkivorSalaryYearCap, "SkivorSalaryYearCap", "SkvUISkivorSalaryYearCap_GS",
     "OnInit OnChangePlayerSalary RetrieveBaseYear RetrieveCurrentYear GetLabels", 0},
    {SkivorSlider, "SkivorSlider", "SkvUISkivorSlider_GS", "GetSliderData AudioSliderChanged SaveAudioSettings", 0},
    {KGLSchedule, "", "SkvUISkivorKGLSchedule_GS", "OnInit OnShutdown OnEnable OnDisable OnFocus OnBlur", 0},
    {BackButton, "", "SkvUISkivorBackButton_GS", "RetrieveText SelectButton", 0},
}};

// Tells whether each row stands at the position that WidgetIndex gives for its class. It is
// constexpr so that the static_assert below can run it while compiling; two swapped rows make it
// false at the first of them.
constexpr bool RowsInEnumOrder()
{
    // The position is compared for the full array, so a row left out is noticed where the gap
    // begins. Without the SkivorMenu row, for example, SkivorInputText would move up to position 2
    // while its index stays 3.
    for (size_t i = 0; i < kWidgetClasses.size(); ++i)
        if (WidgetIndex(kWidgetClasses[i].id) != i)
            return false;
    return true;
}
// Without this check, a moved row or a new enumerator in the middle could make WidgetClassOf
// return a neighbour's row, and a widget would be given the names and natives of another class. A
// new class therefore needs its row at the place of its enumerator, with kWidgetScriptClasses
// raised to match.
static_assert(RowsInEnumOrder(), "the class table is indexed by the class");

}  // namespace

// Indexes straight into the table without a search. `id` must be a class that has a row, since the
// index is not checked. The reference points to constant static storage, so a caller may keep it,
// and the texts it leads to, for the whole run.
const WidgetClassInfo& WidgetClassOf(WidgetClass id)
{
    return kWidgetClasses[WidgetIndex(id)];
}

// Finds a class by the first name in its row, not by the one ending in _GS. The match is exact,
// case included: "SkivorMenu" is found, while "skivormenu" and "SkvUISkivorMenu_GS" are not. The
// non-empty names differ from row to row, so the order of the scan does not affect the result.
std::optional<WidgetClass> WidgetClassNamed(std::string_view className)
{
    // Rows with an empty name are passed over, so KGLSchedule and BackButton can't be reached by
    // name and must be asked for by their enumerator. Without that test an empty `className` would
    // give KGLSchedule, the first of the two.
    for (const WidgetClassInfo& row : kWidgetClasses)
        if (!row.className.empty() && row.className == className)
            return row.id;
    // An unknown name ends here as an ordinary result, so a caller has to test the optional before
    // using it.
    return std::nullopt;
}

// Counts the names in the class's native text afresh on each call. The last number of the row
// plays no part: SkivorQAIHub lists four names and gives 4, although its row holds 3.
uint32_t WidgetNativeCount(WidgetClass id)
{
    const std::string_view names = WidgetClassOf(id).natives;
    // There is one name more than there are spaces, so a non-empty text starts at 1. An empty text
    // starts at 0 and the loop adds nothing to it.
    uint32_t count = names.empty() ? 0 : 1;
    // For SkivorConvDirectoryScrollItem the text is "OnInit OnPress SendButtonInfo": 1 to start
    // with and two spaces give 3. A doubled or trailing space in a row would be counted as one
    // more native, though no name belongs to it.
    for (char c : names)
        count += c == ' ' ? 1 : 0;
    return count;
}

}  // namespace ui
