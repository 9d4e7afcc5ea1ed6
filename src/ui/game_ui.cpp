/*
 * Runs the movie-driven menus from start to stop and answers the calls that the movies' script
 * makes into the program. StartGameUi loads the root movie, registers a global object whose
 * functions are the Native handlers, and steps the movie until it calls LoadComplete; only then
 * does the screen manager come up. Afterwards GameUiFrame steps the movies and then the screens,
 * and StopGameUi takes everything down. The host, the global object and the loaded flag sit in one
 * gameUi, which the start, frame and stop code share.
 */
#include "ui/game_ui.h"

#include <cstdio>
#include <memory>

#include "franchise/data/text/ui_text.h"
#include "kiv/extension.h"
#include "kiv/value.h"
#include "ui/generic_popup.h"
#include "ui/overlay_bridge.h"
#include "ui/screen_manager.h"
#include "ui/script_params.h"
#include "ui/team_queries.h"
#include "ui/text_layout.h"
#include "ui/ui_host.h"
#include "ui/ui_input.h"

namespace ui {

namespace {

/// Ten seconds of UI frames for the root movie to report that it has loaded.
constexpr int32_t kLoadCompleteStepLimit = 300;
constexpr size_t kTextLimit = 128;

struct GameUiState {
    std::unique_ptr<UiHost> host;
    // Holds one counted reference, taken in StartGameUi and given back in StopGameUi.
    kiv::KivExtensionObject* gameGlobal = nullptr;
    bool loadComplete = false;
};
GameUiState gameUi;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* NativeLoadComplete(kiv::KivValue*, int32_t)
{
    // Reached from within the host's Update, so it ends the waiting loop in StartGameUi after the
    // current step.
    gameUi.loadComplete = true;
    return Undefined();
}

kiv::KivValue* NativeGetString(kiv::KivValue*, int32_t)
{
    kiv::KivValue* id = kiv::KivExtObject::GetParam(0);
    // A call without an id gets an empty string and no lookup is made.
    if (!id)
        return kiv::KivNewString("");
    std::array<char, kTextLimit> text{};
    id->ToCString(text);
    return kiv::KivNewString(franchise::LookupUiText(text.data(), kTextLimit - 1));
}

kiv::KivValue* NativeSetGenPopReturnResult(kiv::KivValue*, int32_t)
{
    int32_t answer = 0;
    // Without a usable integer the popup still gets a reply, kNoAnswer. A given answer is narrowed
    // to eight bits.
    GenPopAnswer(IntegerParam(0, answer) ? static_cast<uint8_t>(answer) : kNoAnswer);
    return Undefined();
}

kiv::KivValue* NativeSendTypedString(kiv::KivValue*, int32_t)
{
    kiv::KivValue* text = kiv::KivExtObject::GetParam(0);
    kiv::KivValue* value = kiv::KivExtObject::GetParam(1);
    // Starts zeroed, so a missing text argument is sent as an empty string.
    std::array<char, kTextLimit> typed{};
    if (text)
        text->ToCString(typed);
    const int32_t flag = value && value->ToBoolean() ? 1 : 0;
    SendTypedText(typed.data(), flag);
    (void)ScreenCloseLevel(kPopupLevel, nullptr);
    return Undefined();
}

kiv::KivValue* NativeGetCurrentMode(kiv::KivValue*, int32_t)
{
    constexpr int32_t kFrontEndMode = 0;
    return kiv::KivNewInteger(kFrontEndMode);
}

kiv::KivValue* NativeGetCurrentControllerId(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(UiControllerId());
}

kiv::KivValue* IntegerArray(std::initializer_list<int32_t> values)
{
    std::vector<kiv::KivValue*> items;
    for (int32_t value : values)
        items.push_back(kiv::KivNewInteger(value));
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeGetTeamData(kiv::KivValue*, int32_t)
{
    int32_t team = 0;
    // Without a team number the script gets the boolean true in place of an array, so the type of
    // the result tells the two cases apart.
    if (!IntegerParam(0, team))
        return kiv::KivNewBoolean(true);
    const TeamData data = QueryTeamData(team);
    // The script reads these by position: name, short name, logo, then the three colour parts. The
    // names are converted from Latin-1 because the script's strings are made from UTF-8.
    const std::array<kiv::KivValue*, 6> items{kiv::KivNewString(Latin1ToUtf8Copy(data.displayName)),
                                              kiv::KivNewString(Latin1ToUtf8Copy(data.shortName)),
                                              kiv::KivNewInteger(data.logo),
                                              kiv::KivNewInteger(data.colour[0]),
                                              kiv::KivNewInteger(data.colour[1]),
                                              kiv::KivNewInteger(data.colour[2])};
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeGetTeamColors(kiv::KivValue*, int32_t)
{
    int32_t team = 0;
    if (!IntegerParam(0, team))
        return kiv::KivNewBoolean(true);
    const TeamColours colours = QueryTeamColors(team);
    // One flat array: indexes 0 to 2 hold the primary colour and 3 to 5 the secondary.
    return IntegerArray({colours.primary[0], colours.primary[1], colours.primary[2], colours.secondary[0],
                         colours.secondary[1], colours.secondary[2]});
}

/// A text id argument of at most 63 characters; empty when it is missing.
std::string TextIdParam(int32_t index)
{
    constexpr size_t kTextIdLimit = 64;
    kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    if (!value)
        return {};
    std::array<char, kTextIdLimit> text{};
    value->ToCString(text);
    return text.data();
}

/// The help popup of a screen, shown when nothing else is up.
kiv::KivValue* NativeGenPopUpHelp(kiv::KivValue*, int32_t)
{
    // A request with no body text, or one made while a popup is up, is dropped and not queued.
    const std::string body = TextIdParam(0);
    if (!body.empty() && !GenPopBusy())
        GenPopShowInfo(body, TextIdParam(1));
    return Undefined();
}

class GameGlobalObject final : public kiv::KivExtensionObject {
public:
    GameGlobalObject() : KivExtensionObject(kNativeRoom) {}
    kiv::QvStringC ClassName() const override { return "GameGlobal"; }
    void RegisterNatives() override
    {
        // The script finds each handler by the exact string here, so a changed spelling breaks its
        // calls. Both help names lead to the same handler.
        static constexpr std::pair<const char*, kiv::KivHostFunction> kNatives[] = {
            {"GetTeamData", NativeGetTeamData},
            {"GetTeamColors", NativeGetTeamColors},
            {"GetString", NativeGetString},
            {"SetGenPopReturnResult", NativeSetGenPopReturnResult},
            {"SendTypedString", NativeSendTypedString},
            {"GetCurrentMode", NativeGetCurrentMode},
            {"LoadComplete", NativeLoadComplete},
            {"GetCurrentControlerID", NativeGetCurrentControllerId},
            {"GenPopUpHelpButton", NativeGenPopUpHelp},
            {"GenPopUpHelpFirstTime", NativeGenPopUpHelp},
        };
        for (const auto& [name, handler] : kNatives)
            Set(name, kiv::KivExtObject::CreateNewKivFunction(handler));
    }

private:
    static constexpr uint32_t kNativeRoom = 14;
};

void StepMovies()
{
    // The screen manager also holds this function as its movie step, so it has to do nothing when
    // there is no host.
    if (gameUi.host)
        gameUi.host->Update(kUiFrameMilliseconds);
}

}  // namespace

bool StartGameUi(const UiHostDelegate& delegate)
{
    gameUi.host = std::make_unique<UiHost>();
    if (!gameUi.host->Install(delegate)) {
        std::fprintf(stderr, "The menus cannot start: the movie runtime has no memory.\n");
        // Nothing but the host exists yet, so dropping it is the whole cleanup.
        gameUi.host.reset();
        return false;
    }
    gameUi.host->LoadMovie(kRootMovie, "_level0");
    // Cleared before the global object is registered, so a report left from an earlier start
    // cannot end the wait below.
    gameUi.loadComplete = false;
    gameUi.gameGlobal = new GameGlobalObject();
    gameUi.gameGlobal->AddRef();
    kiv::KivExtObjectRegister(gameUi.gameGlobal);
    // The steps run back to back and the loop itself does not sleep, so the limit counts movie
    // time, not clock time.
    for (int32_t step = 0; step < kLoadCompleteStepLimit && !gameUi.loadComplete; ++step)
        gameUi.host->Update(kUiFrameMilliseconds);
    if (!gameUi.loadComplete) {
        std::fprintf(stderr, "The menus cannot start: %s did not finish loading.\n", MovieFilePath(kRootMovie).c_str());
        // This path comes before CreateScreenManager, so the stop code runs here without a manager
        // from this start.
        StopGameUi();
        return false;
    }
    SetScreenManagerMovieStep(StepMovies);
    CreateScreenManager();
    return true;
}

void StopGameUi()
{
    // Takes things down in the reverse of their start: screens first, then the step hook, the
    // global object and the host, so that no screen is left to step a movie that is gone. The null
    // checks let it run after a partial start or a second time.
    DestroyScreenManager();
    SetScreenManagerMovieStep(nullptr);
    if (gameUi.gameGlobal) {
        kiv::KivExtObjectUnregister(gameUi.gameGlobal);
        gameUi.gameGlobal->Release();
        gameUi.gameGlobal = nullptr;
    }
    if (gameUi.host)
        gameUi.host->Shutdown();
    gameUi.host.reset();
    gameUi.loadComplete = false;
}

void GameUiFrame()
{
    // The order matters: a busy mark set during the movie step is cleared before the manager ticks
    // the screens.
    StepMovies();
    ClearUiInputBusy();
    if (ScreenLevelManager* manager = GetScreenLevelManager())
        manager->Tick(true);
}

bool GameUiLoadComplete()
{
    return gameUi.loadComplete;
}

}  // namespace ui
