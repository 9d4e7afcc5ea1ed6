#include "ui/widgets/menus/menu_controllers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/text_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_defs.h"
#include "match/flow/phases/play_phase.h"
#include "pending/match.h"
#include "ui/input/pause_state.h"
#include "ui/roster/roster_screen.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/computer/email_box.h"
#include "ui/widgets/office/qai_popups.h"

namespace ui {

namespace {

/// Whether a fixed menu's texts are shown as they stand or looked up as text ids.
enum class ButtonTexts : uint8_t { Literal, TextIds };

/// A menu whose buttons read fixed texts and do nothing of their own (the movie acts).
template <size_t kCount>
class FixedTextMenu : public MenuActions {
public:
    FixedTextMenu(ControllerKind kind, const std::array<std::string_view, kCount>& texts, ButtonTexts form)
        : MenuActions(kind, {}), texts_(texts), form_(form)
    {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kCount); }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= ButtonCount())
            return "None";
        const std::string_view text = texts_[static_cast<size_t>(index)];
        return form_ == ButtonTexts::TextIds ? franchise::LookupUiText(text) : std::string(text);
    }
    void SelectButton(int32_t) override {}

private:
    std::array<std::string_view, kCount> texts_;
    ButtonTexts form_;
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
    void SelectButton(int32_t index) override { (void)Shell().MainMenuChoose(index); }

private:
    static constexpr std::array<std::string_view, kMainMenuChoiceCount> kTexts{"MN01", "MN02", "MN03", "MN04",
                                                                               "MN05", "MN06", "MN07"};
};

/// The action menu of the weekly calendar's chosen entry: go to the task (or simulate up to it), replace it, or
/// leave the menu. The entry is the one that the calendar's e-mail box chose.
/// The calendar's task replacement: the types that may take the place of the task at the selected slot, in the
/// order of the task-type table. Next to a fixed task (the combine's and the season's end's own days), no other
/// fixed type may be put.
class TaskReplacementActions final : public MenuActions {
public:
    TaskReplacementActions() : MenuActions(ControllerKind::TaskReplacementMenu, {}) {}
    int32_t ButtonCount() const override
    {
        Walk();
        return static_cast<int32_t>(candidates_.size());
    }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= static_cast<int32_t>(candidates_.size()))
            return {};
        return franchise::TaskTypeName(candidates_[static_cast<size_t>(index)]);
    }
    void SelectButton(int32_t index) override
    {
        const std::optional<CalendarChoice> choice = EmailCalendarChoice();
        if (!choice || index < 0 || index >= static_cast<int32_t>(candidates_.size()))
            return;
        franchise::SeasonManager& season = franchise::Season();
        const std::optional<franchise::TaskRow> held = season.TaskCovering(choice->slot);
        if (!held)
            return;
        const franchise::TaskType type = candidates_[static_cast<size_t>(index)];
        if (season.RemoveTask(held->id) != franchise::DbResult::Ok ||
            season.PlaceTaskInFreeTime(type, choice->slot, franchise::TaskDefOf(type).length, 0) !=
                franchise::DbResult::Ok)
            std::fprintf(stderr, "The calendar's task cannot be replaced at slot %d.\n", choice->slot);
        (void)EmailCalendarCallWidget("CloseScrollBox");
    }
    bool RefreshRequired() const override { return true; }

private:
    struct TypeRange {
        int32_t first;
        int32_t last;
    };
    static constexpr std::array kFixedTypeRanges{TypeRange{21, 27}, TypeRange{158, 164}};

    static bool FixedType(franchise::TaskType type)
    {
        const auto number = static_cast<int32_t>(type);
        return std::ranges::any_of(kFixedTypeRanges,
                                   [number](TypeRange range) { return number >= range.first && number <= range.last; });
    }

    /// Recounts from the calendar as it is now: the menu may be asked again after any change.
    void Walk() const
    {
        candidates_.clear();
        const std::optional<CalendarChoice> choice = EmailCalendarChoice();
        if (!choice)
            return;
        const franchise::SeasonManager& season = franchise::Season();
        const std::optional<franchise::TaskRow> held = season.TaskCovering(choice->slot);
        if (!held)
            return;
        const auto freeLength = static_cast<franchise::Slot>(held->End() - choice->slot);
        const std::optional<franchise::TaskRow> before =
            held->slot > 0 ? season.TaskCovering(static_cast<franchise::Slot>(held->slot - 1)) : std::nullopt;
        const std::optional<franchise::TaskRow> after = season.TaskCovering(held->End());
        const bool besideFixed = (before && FixedType(before->type)) || (after && FixedType(after->type));
        for (const franchise::TaskType type : franchise::PlannerCandidates(freeLength, choice->slot)) {
            if (!(besideFixed && FixedType(type)))
                candidates_.push_back(type);
        }
    }

    mutable std::vector<franchise::TaskType> candidates_;
};

class WeeklyCalendarActions final : public MenuActions {
public:
    WeeklyCalendarActions() : MenuActions(ControllerKind::WeeklyCalendarMenu, {}) {}
    int32_t ButtonCount() const override
    {
        Refresh();
        return static_cast<int32_t>(kItems.size());
    }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= static_cast<int32_t>(kItems.size()))
            return "None";
        switch (kItems[static_cast<size_t>(index)]) {
        case Item::Go:
            return franchise::LookupUiText(ChosenIsNext() ? "CR82" : "CR83");
        case Item::Replace:
            return franchise::LookupUiText("CR84");
        case Item::Leave:
            return franchise::LookupUiText("GN06");
        }
        return "None";
    }
    bool ButtonEnabled(int32_t index) const override
    {
        return index >= 0 && index < static_cast<int32_t>(kItems.size()) &&
               kItems[static_cast<size_t>(index)] != Item::Replace;
    }
    void SelectButton(int32_t index) override
    {
        if (index < 0 || index >= static_cast<int32_t>(kItems.size()))
            return;
        switch (kItems[static_cast<size_t>(index)]) {
        case Item::Go:
            EmailCalendarAct(false);
            break;
        case Item::Replace:
            if (conflicts_) {
                GenPopShowCustom(GenPopKind::OkCancel, franchise::LookupUiText("CR88"), franchise::LookupUiText("CR92"),
                                 "OK", nullptr, 0, 0);
                break;
            }
            (void)EmailCalendarCallWidget("HideMenu");
            (void)EmailCalendarCallWidget("ShowScrollBox");
            break;
        case Item::Leave:
            (void)EmailCalendarCallWidget("HideMenu");
            break;
        }
    }

private:
    enum class Item : uint8_t { Go, Replace, Leave };
    static constexpr std::array<Item, 3> kItems{Item::Go, Item::Replace, Item::Leave};

    static bool ChosenIsNext()
    {
        const std::optional<CalendarChoice> choice = EmailCalendarChoice();
        return choice && franchise::Season().IsNextTaskRow(choice->value);
    }
    /// A fixed task of the chosen slot cannot be replaced; a slot without a task counts as fixed.
    void Refresh() const
    {
        const std::optional<CalendarChoice> choice = EmailCalendarChoice();
        const std::optional<franchise::TaskRow> entry =
            choice ? franchise::Season().TaskAtOrAfter(choice->slot) : std::nullopt;
        conflicts_ = !entry || franchise::TaskDefOf(entry->type).fixed;
    }
    mutable bool conflicts_ = true;
};

/// The help browser's menu: the children of its current group, a link entering its group and a topic showing its
/// title and body. Making the menu starts the browser at the root of its tree.
class TutorialsActions final : public MenuActions {
public:
    TutorialsActions() : MenuActions(ControllerKind::TutorialsMenu, {}) { (void)HelpBrowserReset(); }
    int32_t ButtonCount() const override { return HelpBrowserChildCount(); }
    std::string ButtonText(int32_t index) const override { return HelpChildText(index, kButtonTextBytes); }
    void SelectButton(int32_t index) override { HelpSelectChild(index); }
    void FocusButton(int32_t index) override { HelpShowChild(index); }
    bool RefreshRequired() const override { return HelpBrowserInGroup(); }

private:
    static constexpr size_t kButtonTextBytes = 64;
};

/// The office's pause menu: save and load (never offered here: the office saves as the days go), the two settings
/// screens, leaving for the main menu, and going back to the office.
class OffFieldPauseActions final : public MenuActions {
public:
    OffFieldPauseActions() : MenuActions(ControllerKind::OffFieldPauseMenu, {}) {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kButtons.size()); }
    int32_t DefaultButton() const override { return static_cast<int32_t>(Button::AudioSettings); }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= ButtonCount())
            return "ERROR";
        return franchise::LookupUiText(kButtons[static_cast<size_t>(index)].textId);
    }
    bool ButtonEnabled(int32_t index) const override
    {
        return index > static_cast<int32_t>(Button::SaveLoad) && index < ButtonCount();
    }
    void SelectButton(int32_t index) override
    {
        if (index < 0 || index >= ButtonCount())
            return;
        const ButtonRow& row = kButtons[static_cast<size_t>(index)];
        switch (row.button) {
        case Button::SaveLoad:
        case Button::AudioSettings:
        case Button::VideoSettings:
            (void)ScreenPushAndRequest(row.screen, kMenuLevel, RequestMode::CloseOthers, nullptr);
            return;
        case Button::Quit:
            GenPopShowTypedFn("PM04", "MC34", QuitAnswer, static_cast<int32_t>(GenPopKind::YesNo), kNoIsDefault,
                              RequestMode::Deferred);
            return;
        case Button::Resume:
            (void)PauseEnd();
            return;
        }
    }

private:
    enum class Button : uint8_t { SaveLoad, AudioSettings, VideoSettings, Quit, Resume };
    struct ButtonRow {
        Button button;
        std::string_view textId;
        int32_t screen;
    };
    static constexpr int32_t kNoScreen = 0;
    static constexpr std::array<ButtonRow, 5> kButtons{{
        {Button::SaveLoad, "PM01", 70},
        {Button::AudioSettings, "eo01", 7},
        {Button::VideoSettings, "eo02", 10},
        {Button::Quit, "PM04", kNoScreen},
        {Button::Resume, "PM07", kNoScreen},
    }};
    static constexpr int32_t kMenuLevel = 2;
    static constexpr int32_t kPauseScreen = 53;
    static constexpr uint8_t kNoIsDefault = 1;
    static constexpr uint8_t kYesAnswer = 0;
    static constexpr uint8_t kNoAnswer = 1;

    /// Yes leaves the office for the main menu; No brings the pause menu back.
    static void QuitAnswer(uint8_t answer)
    {
        if (answer == kYesAnswer)
            Shell().LeaveOfficeToFrontEnd();
        else if (answer == kNoAnswer)
            (void)ScreenRequestSubmit(kPauseScreen, kMenuLevel, RequestMode::CloseOthers, kOrdinaryRequest, nullptr);
    }
};

/// The match's pause menu: back to the match, the match's help, the two settings screens, and leaving the match, which
/// is offered in the game modes that can be left (an exhibition, a franchise's match, a practice) and asks first.
class InGamePauseActions final : public MenuActions {
public:
    InGamePauseActions() : MenuActions(ControllerKind::InGamePauseMenu, {}) {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kButtons.size()); }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= ButtonCount())
            return "ERROR";
        const ButtonRow& row = kButtons[static_cast<size_t>(index)];
        // A match that cannot be left has no fifth button of its own: it reads nothing.
        if (row.button == Button::Quit && !QuitQuestion())
            return {};
        return franchise::LookupUiText(row.textId);
    }
    void SelectButton(int32_t index) override
    {
        if (index < 0 || index >= ButtonCount())
            return;
        const ButtonRow& row = kButtons[static_cast<size_t>(index)];
        switch (row.button) {
        case Button::Resume:
            (void)PauseEnd();  // the menu is up only while its pause is shown: false means it is ending already
            return;
        case Button::Help:
            if (pending::PracticeDrillActive())
                FirstHelpInfoForKind(pending::ActivePracticeDrillId());
            else
                FirstHelpShowTopicAlways(kMatchHelpTopic);
            return;
        case Button::AudioSettings:
        case Button::VideoSettings:
            (void)ScreenPushAndRequest(row.screen, kMenuLevel, RequestMode::CloseOthers, nullptr);
            return;
        case Button::Quit:
            if (const std::optional<Question> question = QuitQuestion())
                GenPopShowTypedFn(question->title, question->body, question->answer,
                                  static_cast<int32_t>(GenPopKind::YesNo), kNoIsDefault, RequestMode::Deferred);
            return;
        }
    }

private:
    enum class Button : uint8_t { Resume, Help, AudioSettings, VideoSettings, Quit };
    struct ButtonRow {
        Button button;
        std::string_view textId;
        int32_t screen;
    };
    static constexpr int32_t kNoScreen = 0;
    static constexpr std::array<ButtonRow, 5> kButtons{{
        {Button::Resume, "PM07", kNoScreen},
        {Button::Help, "PM11", kNoScreen},
        {Button::AudioSettings, "eo01", 7},
        {Button::VideoSettings, "eo02", 10},
        {Button::Quit, "PM04", kNoScreen},
    }};
    static constexpr int32_t kMenuLevel = 2;
    static constexpr int32_t kMatchHelpTopic = 30;
    static constexpr uint8_t kNoIsDefault = 1;
    static constexpr uint8_t kYesAnswer = 0;
    /// The pause machine's match value that tells the match it was left from its pause menu.
    static constexpr int32_t kLeftMatchValue = 7;
    /// The practice game mode, which is left as a franchise's match is.
    static constexpr int32_t kPracticeMode = 5;

    struct Question {
        std::string_view title;
        std::string_view body;
        GenPopResultCallback answer;
    };
    /// The question that leaving asks, by the game mode; none for a mode that cannot be left from here.
    static std::optional<Question> QuitQuestion()
    {
        switch (static_cast<int32_t>(franchise::GetGameModeType())) {
        case static_cast<int32_t>(franchise::GameModeType::Exhibition):
            return Question{"PM04", "MC30", LeaveExhibition};
        case static_cast<int32_t>(franchise::GameModeType::Franchise):
            return Question{"PM03", "MC32", LeaveMatch};
        case kPracticeMode:
            return Question{"PM04", "MC34", LeaveMatch};
        default:
            return std::nullopt;
        }
    }
    /// An exhibition ends with its pause, and the match value is cleared.
    static void LeaveExhibition(uint8_t answer)
    {
        if (answer == kYesAnswer)
            (void)PauseEnd(PauseEndForm::ClearMatchValue);
    }
    /// A franchise's match or a practice is flagged to end, and the pause tells the match why.
    static void LeaveMatch(uint8_t answer)
    {
        if (answer != kYesAnswer)
            return;
        PauseSetMatchValue(kLeftMatchValue);
        match::MatchFlagEnd();
        (void)PauseEnd();
    }
};

/// The gameday popup's menu: the depth chart or the substitutions, which open the match-day roster over a cleared
/// screen, and the word that the side is ready.
class GamedayPopupActions final : public MenuActions {
public:
    GamedayPopupActions() : MenuActions(ControllerKind::GamedayPopupMenu, {}) {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kButtons.size()); }
    std::string ButtonText(int32_t index) const override
    {
        if (index < 0 || index >= ButtonCount())
            return "None";
        return franchise::LookupUiText(kButtons[static_cast<size_t>(index)].textId);
    }
    void SelectButton(int32_t index) override
    {
        if (index < 0 || index >= ButtonCount())
            return;
        const ButtonRow& row = kButtons[static_cast<size_t>(index)];
        if (row.screen == kNoScreen) {
            GamedayReadyAction();
            return;
        }
        RosterState().mode = kMatchDayRosterMode;
        pending::HudOverlayClose();
        if (ScreenLevelManager* levels = GetScreenLevelManager())
            levels->CloseAll(true);
        (void)ScreenRequestSubmit(kRosterFrameScreen, kFrameLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
        (void)ScreenRequestSubmit(row.screen, kMenuLevel, RequestMode::Deferred, kOrdinaryRequest, nullptr);
    }

private:
    struct ButtonRow {
        std::string_view textId;
        int32_t screen;
    };
    static constexpr int32_t kNoScreen = 0;
    static constexpr std::array<ButtonRow, 3> kButtons{{{"ORDC", 18}, {"PC03", 50}, {"GN06", kNoScreen}}};
    static constexpr int32_t kMatchDayRosterMode = 1;
    static constexpr int32_t kRosterFrameScreen = 105;
    static constexpr int32_t kFrameLevel = 1;
    static constexpr int32_t kMenuLevel = 2;
    /// The practice drill whose ready word goes to the play call's prompt.
    static constexpr int32_t kPlayCallDrill = 11;

    /// The side is ready: in the play-call drill the user's side is prompted for its call, elsewhere the match goes
    /// on with the side on the field.
    static void GamedayReadyAction()
    {
        if (pending::PracticeDrillActive() && pending::ActivePracticeDrillId() == kPlayCallDrill) {
            match::SetSideControlType(pending::GetUserSide() == 0 ? 0 : 1, match::SideControlType::PlayCallPrompt);
            return;
        }
        QaiSendSideControlChange(match::SideControlType::Field);
    }
};

/// Keeps the career in its own file, then leaves the office for the main menu; a failed save stays in the office
/// and says why.
class SaveAndQuit final : public SaveLoadListener {
public:
    void Start()
    {
        SaveLoadState& flow = GetSaveLoadState();
        if (!flow.BeginSaveCareerNow(this))
            GenPopShowInfo(flow.StorageUsable() ? "MC37" : "MC40");
    }
    void WriteFinished(int32_t code, int32_t) override
    {
        if (code == static_cast<int32_t>(SaveLoadCode::Ok))
            Shell().LeaveOfficeToFrontEnd();
        else
            GenPopShowInfo("MC38");
    }
};
SaveAndQuit saveAndQuit;

/// The save/load menu: save into a chosen file, save and quit, load a career, and go back. Saving is offered only
/// while a career of the user's own runs and the season lets it be saved.
class SaveLoadActions final : public MenuActions {
public:
    SaveLoadActions() : MenuActions(ControllerKind::SaveLoadMenu, {}) {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(Button::Count); }
    int32_t DefaultButton() const override
    {
        switch (franchise::SessionKind()) {
        case kFranchiseInProgress:
            return static_cast<int32_t>(SavingAllowed() ? Button::Save : Button::Load);
        case kNoSession:
            return static_cast<int32_t>(Button::Load);
        default:
            return static_cast<int32_t>(Button::Save);
        }
    }
    std::string ButtonText(int32_t index) const override
    {
        switch (static_cast<Button>(index)) {
        case Button::Save:
            return franchise::LookupUiText(IsAutoSaveOn() ? "SL04" : "SL01");
        case Button::SaveAndQuit:
            return franchise::LookupUiText("SL05");
        case Button::Load:
            return franchise::LookupUiText("SL03");
        case Button::Back:
            return franchise::LookupUiText("GN16");
        default:
            return "ERROR";
        }
    }
    bool ButtonEnabled(int32_t index) const override
    {
        if (index < 0 || index >= ButtonCount())
            return false;
        const int32_t session = franchise::SessionKind();
        if (session != kFranchiseInProgress && session != kNoSession)
            return false;
        const bool saving =
            index == static_cast<int32_t>(Button::Save) || index == static_cast<int32_t>(Button::SaveAndQuit);
        return !saving || (session == kFranchiseInProgress && SavingAllowed());
    }
    void SelectButton(int32_t index) override
    {
        if (!ButtonEnabled(index))
            return;
        switch (static_cast<Button>(index)) {
        case Button::Save:
            // The file lists open over the screen behind the menu, which stays as it is.
            (void)ScreenPushAndRequest(kSaveScreen, kMenuLevel, RequestMode::Normal, nullptr);
            return;
        case Button::SaveAndQuit:
            saveAndQuit.Start();
            return;
        case Button::Load:
            (void)ScreenPushAndRequest(kLoadScreen, kMenuLevel, RequestMode::Normal, nullptr);
            return;
        case Button::Back:
            BackButton();
            return;
        default:
            return;
        }
    }
    /// Back to the screens the menu was opened over; the office computer opens it without keeping them, and there
    /// the way back is the computer's menu.
    void BackButton() override
    {
        if (ScreenGoBack(RequestMode::CloseOthers) || !Shell().IsOffFieldRunning())
            return;
        (void)ScreenRequestSubmit(kComputerScreen, kMenuLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    }

private:
    enum class Button : int32_t { Save, SaveAndQuit, Load, Back, Count };
    static constexpr int32_t kFranchiseInProgress = 1;
    static constexpr int32_t kNoSession = 0;
    static constexpr int32_t kSaveScreen = 71;
    static constexpr int32_t kLoadScreen = 72;
    static constexpr int32_t kComputerScreen = 17;
    static constexpr int32_t kMenuLevel = 2;

    static bool SavingAllowed() { return franchise::FranHasUserSkivor() && franchise::SeasonCanSave(); }
};

constexpr std::array<std::string_view, 1> kAcceptOfferTexts{"Accept Offer?"};
constexpr std::array<std::string_view, 5> kTeamSelectTexts{"READY", "UNIFORM SELECT", "OFFENSIVE PLAYBOOK",
                                                           "DEFENSIVE PLAYBOOK", "RETURN TO SELECT TEAM"};
// The roster pages of the office: the players, the staff, the statistics, the depth chart, the injuries, the
// breakdown, the substitutions, the cap, and the way back.
constexpr std::array<std::string_view, 9> kOfficeRosterTexts{"ORPR", "ORCR", "ORC2", "ORDC", "ORIR",
                                                             "RB00", "PC03", "CD07", "GN06"};

constexpr std::string_view kCrossSellFile = "xsell.dat";
constexpr int32_t kMenuScreenLevel = 2;

void PushScreen(int32_t screen)
{
    (void)ScreenPushAndRequest(screen, kMenuScreenLevel, RequestMode::CloseOthers, nullptr);
}

/// A menu of fixed text ids whose buttons open screens (0 for a button that opens none), and whose release of a
/// button may play a cross-sell movie (-1 for none).
struct ScreenButton {
    std::string_view textId;
    int32_t screen = 0;
    int32_t movie = -1;
};

template <size_t kCount>
class ScreenButtonMenu final : public MenuActions {
public:
    /// `outside` is what a button index beyond the menu reads: a text as it stands, or a text id.
    ScreenButtonMenu(ControllerKind kind, const std::array<ScreenButton, kCount>& buttons, std::string_view outside,
                     ButtonTexts outsideForm, std::string_view title = {})
        : MenuActions(kind, {}), buttons_(buttons), outside_(outside), outsideForm_(outsideForm), title_(title)
    {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kCount); }
    std::string ButtonText(int32_t index) const override
    {
        const ScreenButton* button = At(index);
        if (button)
            return franchise::LookupUiText(button->textId);
        return outsideForm_ == ButtonTexts::TextIds ? franchise::LookupUiText(outside_) : std::string(outside_);
    }
    void SelectButton(int32_t index) override
    {
        if (const ScreenButton* button = At(index); button && button->screen != 0)
            PushScreen(button->screen);
    }
    void SelectButtonUp(int32_t index) override
    {
        if (const ScreenButton* button = At(index); button && button->movie >= 0)
            (void)Shell().PlayMovie(kCrossSellFile, button->movie, MovieSkip::Skippable);
    }
    std::string MenuTitle() const override { return title_.empty() ? std::string{} : franchise::LookupUiText(title_); }

private:
    const ScreenButton* At(int32_t index) const
    {
        return index >= 0 && index < ButtonCount() ? &buttons_[static_cast<size_t>(index)] : nullptr;
    }
    std::array<ScreenButton, kCount> buttons_;
    std::string_view outside_;
    ButtonTexts outsideForm_;
    std::string_view title_;
};

// The extras: the film archive, the season preview, the credits, and the cross-sell movie of the fourth button.
constexpr std::array<ScreenButton, 4> kOptionsRootButtons{{{"EO09", 125}, {"EO06", 124}, {"EO08", 0, 5}, {"EO07", 8}}};
constexpr std::array<ScreenButton, 3> kSettingsRootButtons{{{"eo01", 7}, {"eo02", 10}, {"eo03", 70}}};
constexpr std::array<ScreenButton, 2> kSeasonPreviewButtons{{{"SP11", 0, 3}, {"SP13", 0, 4}}};

/// The film archive: one film for each career milestone, shown in the archive's order. A film opens once the user's
/// skivor has reached its milestone; a locked one says how it is earned, an open one plays when its button is let go.
class FilmArchiveMenu final : public MenuActions {
public:
    FilmArchiveMenu() : MenuActions(ControllerKind::QuarlMenu, {}) {}
    int32_t ButtonCount() const override { return static_cast<int32_t>(kOrder.size()); }
    std::string ButtonText(int32_t index) const override
    {
        const std::optional<int32_t> film = FilmAt(index);
        if (!film)
            return {};
        const std::string name = franchise::LookupUiText(kNames[static_cast<size_t>(*film)]);
        return Unlocked(*film) ? name : "*" + name;
    }
    void SelectButton(int32_t index) override
    {
        const std::optional<int32_t> film = FilmAt(index);
        if (!film || Unlocked(*film))
            return;
        const auto at = static_cast<size_t>(*film);
        GenPopShowCustom(GenPopKind::OneButton, franchise::LookupUiText(kNames[at]),
                         franchise::LookupUiText(kLocked[at]), "OK", nullptr, 0, 0);
    }
    void SelectButtonUp(int32_t index) override
    {
        if (const std::optional<int32_t> film = FilmAt(index); film && Unlocked(*film))
            franchise::MilestonePlayClip(static_cast<franchise::CareerMilestone>(*film));
    }

private:
    static std::optional<int32_t> FilmAt(int32_t index)
    {
        if (index < 0 || index >= static_cast<int32_t>(kOrder.size()))
            return std::nullopt;
        return kOrder[static_cast<size_t>(index)];
    }
    static bool Unlocked(int32_t film)
    {
        return franchise::MilestoneReachedByUser(static_cast<franchise::CareerMilestone>(film));
    }
    static constexpr std::array<int32_t, franchise::kCareerMilestoneCount> kOrder{
        26, 25, 22, 13, 17, 16, 24, 23, 18, 19, 21, 20, 10, 14, 15, 12, 8, 7, 4, 9, 6, 3, 11, 2, 1, 5, 0};
    static constexpr std::array<std::string_view, franchise::kCareerMilestoneCount> kNames{
        "SM36", "SM10", "SM11", "SM12", "SM13", "SM14", "SM15", "SM16", "SM17", "SM18", "SM19", "SM20", "SM21", "SM22",
        "SM23", "SM24", "SM25", "SM26", "SM32", "SM28", "SM29", "SM30", "SM31", "SM27", "SM33", "SM34", "SM35"};
    static constexpr std::array<std::string_view, franchise::kCareerMilestoneCount> kLocked{
        "SM41", "SM40", "SM42", "SM43", "SM44", "SM66", "SM46", "SM47", "SM48", "SM49", "SM45", "SM50", "SM51", "SM52",
        "SM53", "SM54", "SM55", "SM56", "SM57", "SM58", "SM59", "SM60", "SM61", "SM62", "SM63", "SM64", "SM65"};
};

}  // namespace

MenuActions* MakeMenuActions(ControllerKind kind)
{
    switch (kind) {
    case ControllerKind::MainMenu:
        return new (std::nothrow) MainMenuActions();
    case ControllerKind::AcceptOfferMenu:
        return new (std::nothrow) FixedTextMenu<1>(kind, kAcceptOfferTexts, ButtonTexts::Literal);
    case ControllerKind::TeamSelectMenu:
        return new (std::nothrow) FixedTextMenu<5>(kind, kTeamSelectTexts, ButtonTexts::Literal);
    case ControllerKind::OfficeRosterMenu:
        return new (std::nothrow) FixedTextMenu<9>(kind, kOfficeRosterTexts, ButtonTexts::TextIds);
    case ControllerKind::WeeklyCalendarMenu:
        return new (std::nothrow) WeeklyCalendarActions();
    case ControllerKind::TaskReplacementMenu:
        return new (std::nothrow) TaskReplacementActions();
    case ControllerKind::TutorialsMenu:
        return new (std::nothrow) TutorialsActions();
    case ControllerKind::OffFieldPauseMenu:
        return new (std::nothrow) OffFieldPauseActions();
    case ControllerKind::InGamePauseMenu:
        return new (std::nothrow) InGamePauseActions();
    case ControllerKind::GamedayPopupMenu:
        return new (std::nothrow) GamedayPopupActions();
    case ControllerKind::SaveLoadMenu:
        return new (std::nothrow) SaveLoadActions();
    case ControllerKind::OptionsRootMenu:
        return new (std::nothrow) ScreenButtonMenu<4>(kind, kOptionsRootButtons, "ERROR", ButtonTexts::Literal);
    case ControllerKind::SettingsRootMenu:
        return new (std::nothrow)
            ScreenButtonMenu<3>(kind, kSettingsRootButtons, "ERROR", ButtonTexts::TextIds, "MM07");
    case ControllerKind::SeasonPreviewMenu:
        return new (std::nothrow) ScreenButtonMenu<2>(kind, kSeasonPreviewButtons, "None", ButtonTexts::Literal);
    case ControllerKind::QuarlMenu:
        return new (std::nothrow) FilmArchiveMenu();
    default:
        return nullptr;
    }
}

}  // namespace ui
