#include "shell/flow/career_start.h"

#include <array>

#include "audio/front/music.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/group_updates.h"
#include "shell/flow/groups.h"
#include "shell/flow/menus.h"
#include "shell/saves/career_save.h"
#include "tdb/database.h"
#include "ui/saves/save_load_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/script_params.h"

namespace shell {
namespace {

constexpr int32_t kMenuLevel = 1;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kHintLevel = 3;
constexpr int32_t kMainMenuScreen = 2;
constexpr int32_t kSkivorSelectScreen = 3;
constexpr int32_t kCreditsScreen = 8;
constexpr int32_t kSettingsScreen = 113;

constexpr int32_t kNoNotice = 0;

enum class Destination : uint8_t { None, SkivorCreation, Office };

struct CareerStart {
    bool armed = false;
    Destination pending = Destination::None;
    int32_t notice = kNoNotice;
    kiv::KivExtensionObject* scripts = nullptr;
    CareerStartKind sessionKind = CareerStartKind::NewCareer;
    std::optional<ChosenJobOffer> chosenOffer;
};
CareerStart careerStart;

/// The hand-over itself, once the menu and hint levels are down.
void StartPendingCareer()
{
    const Destination destination = careerStart.pending;
    careerStart.pending = Destination::None;
    if (destination == Destination::None || !careerStart.armed)
        return;
    careerStart.armed = false;
    audio::MusicFadeOut();
    audio::MusicWaitForStop();
    if (destination == Destination::SkivorCreation) {
        // Leaving for skivor creation also tells the office manager to come up in the first office.
        LeaveFrontEndToOffice(OfficeEntry::SkivorCreation);
        return;
    }
    LeaveFrontEndToOffice(OfficeEntry::Office);
}

void CloseMenusThenStart(Destination destination)
{
    if (!careerStart.armed || careerStart.pending != Destination::None)
        return;
    careerStart.pending = destination;
    // Nothing waits on the menu level's close: the start waits on the hint level's alone.
    (void)ui::ScreenCloseLevel(kMenuLevel, nullptr);
    // A level that holds nothing answers at once, so the start may already have run here. A hint level that refuses
    // to close must not hold the start back; the start acts once however often it is reached.
    if (!ui::ScreenCloseLevel(kHintLevel, StartPendingCareer) || !MenusUp())
        StartPendingCareer();
}

/// The front end's way back once the levels over the menu have closed.
void BackToTheMenu()
{
    SetGroupState(Group::MainFE, State::FeMainMenuStart);
}

void ResetAndCloseLevels()
{
    ui::GetSaveLoadState().ResetLoad();
    // Only the way back waits on a close; the other two levels are closed again by the menu that comes up.
    (void)ui::ScreenCloseLevel(kMenuLevel, nullptr);
    (void)ui::ScreenCloseLevel(ui::kPopupLevel, nullptr);
    // A hint level that refuses to close must not keep the menu away; the move is queued once however often asked.
    if (!ui::ScreenCloseLevel(kHintLevel, BackToTheMenu))
        BackToTheMenu();
}

void OnCareerLoadAnswered(uint8_t)
{
    // The menus come back whatever the league database says; a failure is noted, as a career begun next would find
    // no league to start from.
    if (tdb::DbIsOpen(franchise::kLeagueDb)) {
        if (const franchise::DbResult closed = franchise::LeagDbClose(); closed != franchise::DbResult::Ok)
            LogNote(Joined({"the league database could not be closed: ", tdb::ToString(closed)}));
    }
    if (const franchise::DbResult attached = franchise::LeagDbAttach(core::MemHeapId::Db);
        attached != franchise::DbResult::Ok)
        LogNote(Joined({"the league database could not be attached again: ", tdb::ToString(attached)}));
    ResetAndCloseLevels();
}

void OpenOnScreenLevel(int32_t screen)
{
    // The menu stays up when the screen cannot be pushed (the layout stack is full), so the user is not stranded;
    // the run's log says why the press did nothing.
    if (!ui::ScreenPushAndRequest(screen, kScreenLevel, ui::RequestMode::Normal, nullptr))
        LogNote(Joined({"the screen ", std::to_string(screen), " could not be opened over the menu"}));
}

void QuitGame()
{
    SetFrontEndRunning(1);
}

/// A career open in memory goes on at once; otherwise the newest saved one is loaded first.
void ContinueCareer()
{
    if (franchise::FranHasUserSkivor() || !ContinueSavedCareer())
        CareerStartChoice(CareerStartKind::Office, 0);
}

struct ChoiceRow {
    MainMenuChoice choice;
    void (*act)();
};

constexpr std::array<ChoiceRow, kMainMenuChoiceCount> kChoices{{
    {MainMenuChoice::Continue, ContinueCareer},
    {MainMenuChoice::NewCareer, [] { CareerStartChoice(CareerStartKind::NewCareer, 0); }},
    {MainMenuChoice::QuickGame, LeaveFrontEndToMatch},
    {MainMenuChoice::Online, LeaveFrontEndToOnline},
    {MainMenuChoice::Extras, [] { OpenOnScreenLevel(kCreditsScreen); }},
    {MainMenuChoice::Settings, [] { OpenOnScreenLevel(kSettingsScreen); }},
    {MainMenuChoice::Quit, QuitGame},
}};

kiv::KivValue* NativeMainMenuChoose(kiv::KivValue*, int32_t)
{
    int32_t choice = -1;
    const bool known = ui::IntegerParam(0, choice) && MainMenuChoose(choice);
    return kiv::KivNewBoolean(known);
}

kiv::KivValue* NativeCareerStartChoice(kiv::KivValue*, int32_t)
{
    int32_t kind = -1;
    int32_t answer = 0;
    if (!ui::IntegerParam(0, kind))
        return kiv::KivNewBoolean(false);
    // The answer is optional: kinds 0 to 2 are called without one, and 0 is kind 4's first answer.
    (void)ui::IntegerParam(1, answer);
    CareerStartChoice(static_cast<CareerStartKind>(kind), answer);
    return kiv::KivNewBoolean(true);
}

/// The front end's script object: what the main menu's movie calls.
class FrontEndObject final : public kiv::KivExtensionObject {
public:
    kiv::QvStringC ClassName() const override { return "FrontEnd"; }
    void RegisterNatives() override
    {
        static constexpr std::pair<const char*, kiv::KivHostFunction> kNatives[] = {
            {"MainMenuChoose", NativeMainMenuChoose},
            {"CareerStartChoice", NativeCareerStartChoice},
        };
        for (const auto& [name, handler] : kNatives)
            Set(name, kiv::KivExtObject::CreateNewKivFunction(handler));
    }
};

}  // namespace

void CareerStartChoice(CareerStartKind kind, int32_t answer)
{
    switch (kind) {
    case CareerStartKind::NewCareer:
    case CareerStartKind::NewCareerAgain:
        careerStart.sessionKind = kind;
        // A new career begins with every first-time help unseen, and its saves count its play time from now.
        ui::FirstHelpSeenReset();
        PlayTimeStart();
        ui::GetSaveLoadState().NewSession();
        CloseMenusThenStart(Destination::SkivorCreation);
        return;
    case CareerStartKind::Office:
        careerStart.sessionKind = kind;
        CloseMenusThenStart(Destination::Office);
        return;
    case CareerStartKind::ChooseScreen:
        // Both screens and their level are fixed and valid, so a request fails only with no screen manager, when
        // there is no menu to show them on either.
        if (answer == 0)
            (void)ui::ScreenRequestSubmit(kMainMenuScreen, kScreenLevel, ui::RequestMode::Deferred,
                                          ui::kOrdinaryRequest, nullptr);
        else if (answer == 1)
            (void)ui::ScreenRequestSubmit(kSkivorSelectScreen, kScreenLevel, ui::RequestMode::CloseOthers,
                                          ui::kOrdinaryRequest, nullptr);
        return;
    }
}

int32_t SessionStartKind()
{
    return static_cast<int32_t>(careerStart.sessionKind);
}

void CareerStartArm()
{
    careerStart.armed = true;
    careerStart.pending = Destination::None;
}

bool MainMenuChoose(int32_t choice)
{
    for (const ChoiceRow& row : kChoices) {
        if (static_cast<int32_t>(row.choice) == choice) {
            row.act();
            return true;
        }
    }
    return false;
}

void FrontEndNoticeSet(int32_t screen)
{
    careerStart.notice = screen;
}

bool FrontEndNoticeShow()
{
    if (careerStart.notice == kNoNotice || !MenusUp() || MenusBusy() || ui::GenPopBusy())
        return false;
    OpenOnScreenLevel(careerStart.notice);
    careerStart.notice = kNoNotice;
    return true;
}

void CareerLoadPrompt(bool show)
{
    if (!show) {
        ResetAndCloseLevels();
        return;
    }
    ui::GenPopShowInfoTo("MM15", "MM03", OnCareerLoadAnswered);
}

void MainMenuScriptsStart()
{
    if (careerStart.scripts)
        return;
    careerStart.scripts = new FrontEndObject();
    careerStart.scripts->AddRef();
    kiv::KivExtObjectRegister(careerStart.scripts);
}

void MainMenuScriptsStop()
{
    if (!careerStart.scripts)
        return;
    kiv::KivExtObjectUnregister(careerStart.scripts);
    careerStart.scripts->Release();
    careerStart.scripts = nullptr;
}

void ChosenJobOfferStore(ChosenJobOffer chosen)
{
    careerStart.chosenOffer = chosen;
}

std::optional<ChosenJobOffer> ChosenJobOfferStored()
{
    return careerStart.chosenOffer;
}

void ChosenJobOfferClear()
{
    careerStart.chosenOffer.reset();
}

}  // namespace shell
