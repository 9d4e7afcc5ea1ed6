/*
 * Starts, reloads, steps and stops the menus' movie runtime, and supplies the native functions
 * that movies call back into. Start-up installs the host, loads the root movie with two script
 * objects, and builds the screens once the movie has set the load flag through a native. All of
 * this shares the one gameUi state, whose host pointer also tells whether there is anything to
 * step or reload. The natives read their arguments from the current call and pass the work to the
 * shell, popup, team and sound code. Teardown runs in the reverse order of start-up.
 */
#include "ui/script/game_ui.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>

#include "audio/front/cues.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/league/league_structure.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/runtime.h"
#include "kiv/values/value.h"
#include "match/setup/match_teams.h"
#include "office/rooms/environment.h"
#include "office/rooms/office_modules.h"
#include "ui/input/ui_input.h"
#include "ui/movie/data_packs.h"
#include "ui/movie/text_layout.h"
#include "ui/movie/ui_host.h"
#include "ui/office/conversation_host.h"
#include "ui/office/season_screens.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/shell_hooks.h"
#include "ui/team_queries.h"
#include "ui/widgets/framework/screen_factory.h"

namespace ui {

namespace {

/// Ten seconds of UI frames for the root movie to report that it has loaded.
constexpr int32_t kLoadCompleteStepLimit = 300;
/// The project file that lists the menus' movies and the packs that hold them.
constexpr std::string_view kProjectFile = "UI_PROJ.dat";
constexpr size_t kTextLimit = 128;

// The host is owned outright, while each script object is held through one counted reference,
// taken in LoadRootMovie and given back in ReleaseGameObjects.
struct GameUiState {
    std::unique_ptr<UiHost> host;
    GameScriptObject* gameGlobal = nullptr;
    GameScriptObject* gameSound = nullptr;
    bool loadComplete = false;
    /// Why the last start failed; empty while none has.
    std::string startFailure;
    // Starting, reloading and stopping leave this flag alone; it changes through UiSetQaiClosed.
    bool qaiClosed = true;
};
GameUiState gameUi;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

kiv::KivValue* NativeLoadComplete(kiv::KivValue*, int32_t)
{
    // This ends the stepping loop in LoadRootMovie, which tests the flag before each step.
    gameUi.loadComplete = true;
    return Undefined();
}

kiv::KivValue* NativeGetString(kiv::KivValue*, int32_t)
{
    kiv::KivValue* id = kiv::KivExtObject::GetParam(0);
    if (!id)
        return kiv::KivNewString("");
    // The id is converted to text whatever its type, within 128 bytes, so a longer id is looked up
    // by its cut form.
    std::array<char, kTextLimit> text{};
    id->ToCString(text);
    return kiv::KivNewString(franchise::LookupUiText(text.data(), kTextLimit - 1));
}

kiv::KivValue* NativeSetGenPopReturnResult(kiv::KivValue*, int32_t)
{
    int32_t answer = 0;
    // An argument that IntegerParam does not accept still answers the popup, with kNoAnswer.
    GenPopAnswer(IntegerParam(0, answer) ? static_cast<uint8_t>(answer) : kNoAnswer);
    return Undefined();
}

kiv::KivValue* NativeSendTypedString(kiv::KivValue*, int32_t)
{
    kiv::KivValue* text = kiv::KivExtObject::GetParam(0);
    kiv::KivValue* value = kiv::KivExtObject::GetParam(1);
    // The zero fill makes a missing text argument go out as an empty string. The text is sent
    // before the popup level is closed.
    std::array<char, kTextLimit> typed{};
    if (text)
        text->ToCString(typed);
    const int32_t flag = value && value->ToBoolean() ? 1 : 0;
    SendTypedText(typed.data(), flag);
    (void)ScreenCloseLevel(kPopupLevel, nullptr);
    return Undefined();
}

/// The running mode as the movies number it.
enum class UiMode : int32_t { None = -1, FrontEnd = 0, Office = 1, Match = 2 };

// The order of the tests is a priority: if the shell reports both a match and the office as
// running, the answer is Match. None is left for when no test holds.
UiMode CurrentMode()
{
    if (Shell().IsInGameRunning())
        return UiMode::Match;
    if (Shell().IsOffFieldRunning())
        return UiMode::Office;
    if (Shell().IsMainFERunning())
        return UiMode::FrontEnd;
    return UiMode::None;
}

kiv::KivValue* NativeGetCurrentMode(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(static_cast<int32_t>(CurrentMode()));
}

kiv::KivValue* NativeGetTeamIdByIndex(kiv::KivValue*, int32_t)
{
    int32_t index = 0;
    if (!IntegerParam(0, index))
        return kiv::KivNewInteger(franchise::kNoTeam);
    return kiv::KivNewInteger(franchise::LeagueTeamIdAt(index));
}

kiv::KivValue* NativeGetCurrentProfileTeam(kiv::KivValue*, int32_t)
{
    franchise::TeamId team = franchise::kNoTeam;
    // A match takes the team from the user's side, even when a franchise with a user team is
    // loaded. Outside a match the franchise decides, and without one the team stays kNoTeam, which
    // scripts receive as undefined.
    if (CurrentMode() == UiMode::Match)
        team = match::UserSideTeamId();
    else if (franchise::FranHasUserSkivor())
        team = franchise::FranUserTeamId();
    if (team == franchise::kNoTeam || team < 0)
        return Undefined();
    return kiv::KivNewInteger(team);
}

/// The controller actions that scripts may simulate, by the key code a movie passes.
struct SimulatedKey {
    int32_t keyCode;
    int32_t action;
};
// Key codes are unique here, so the first hit in the search is the sole one. Code 38, for example,
// is sent as action 2.
constexpr SimulatedKey kSimulatedKeys[] = {
    {37, 4},  {38, 2},  {39, 5},  {40, 3},   {300, 1},  {301, 0},  {302, 7},
    {303, 9}, {304, 6}, {305, 8}, {306, 10}, {307, 11}, {308, 12}, {309, 13},
};

bool IsNumber(kiv::KivValue* value)
{
    // The type is tested instead of converting, so a numeric string or a Boolean does not pass as
    // an input value.
    return value &&
           (value->getVtblIndex() == kiv::KivValueType::Integer || value->getVtblIndex() == kiv::KivValueType::Float);
}

kiv::KivValue* NativeSimulateInput(kiv::KivValue*, int32_t)
{
    const InputCallback handler = Shell().InputContextCallback(Shell().GetInputContext());
    int32_t controller = 0;
    int32_t keyCode = 0;
    kiv::KivValue* value = kiv::KivExtObject::GetParam(2);
    // Everything is checked before the handler runs, so a bad argument sends no partial input. A
    // call with 0, 300 and 1 reaches the handler as controller 0, action 1, value 1.0 and returns
    // true; an unlisted key code returns false.
    if (!handler || !IntegerParam(0, controller) || !IntegerParam(1, keyCode) || !IsNumber(value))
        return kiv::KivNewBoolean(false);
    for (const SimulatedKey& key : kSimulatedKeys) {
        if (key.keyCode == keyCode) {
            handler(controller, static_cast<uint32_t>(key.action), static_cast<float>(value->ToNumber()));
            return kiv::KivNewBoolean(true);
        }
    }
    return kiv::KivNewBoolean(false);
}

kiv::KivValue* NativeDoesScreenNeedFirstTimeHelp(kiv::KivValue*, int32_t)
{
    int32_t level = 0;
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (CurrentMode() == UiMode::Match || !manager)
        return kiv::KivNewBoolean(false);
    // The range test comes before the lookup, so ScreenIdOfLevel gets just the levels 1 to
    // kLevelCount. A missing or outside level is treated as screen 0.
    const int32_t screen =
        IntegerParam(0, level) && level >= 1 && level <= kLevelCount ? manager->ScreenIdOfLevel(level) : 0;
    if (ScreenHelpIndex(screen) == kNoScreenHelp)
        return kiv::KivNewBoolean(true);
    if (ScreenHelpNeeded(screen))
        return kiv::KivNewBoolean(false);
    ScreenHelpMark(screen, true);
    return kiv::KivNewBoolean(true);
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
    // Without a usable team id the script gets a Boolean instead of the array.
    if (!IntegerParam(0, team))
        return kiv::KivNewBoolean(true);
    const TeamData data = QueryTeamData(team);
    // Scripts read these by position, so the order is part of the interface: two names, the logo,
    // then three colour parts. The names are converted because the team data holds Latin-1 and the
    // runtime is given UTF-8.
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
    // The primary colour fills positions 0 to 2 and the secondary 3 to 5.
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
    const std::string body = TextIdParam(0);
    // A request that comes while input is blocked or another popup is up is dropped, not queued.
    // The body is required; the second text may be empty.
    if (!body.empty() && !Shell().InputBlocked() && !GenPopBusy())
        GenPopShowInfo(body, TextIdParam(1));
    return Undefined();
}

// The root movie depends on this object to finish loading, since LoadComplete is one of its
// members.
class GameGlobalObject final : public GameScriptObject {
public:
    GameGlobalObject() : GameScriptObject(kNativeRoom) {}
    std::string_view GetClassName() const override { return "GameGlobal"; }
    void InstallNatives() override
    {
        // Scripts find members by these exact strings, so the spelling, including that of
        // GetCurrentControlerID, must match the movies. The two GenPopUpHelp names share one
        // handler, and the null row ends the installation.
        static constexpr NativeEntry kNatives[] = {
            {"GetTeamIdByIndex", NativeGetTeamIdByIndex},
            {"GetTeamData", NativeGetTeamData},
            {"GetTeamColors", NativeGetTeamColors},
            {"GetCurrentProfileTeam", NativeGetCurrentProfileTeam},
            {"GetString", NativeGetString},
            {"SetGenPopReturnResult", NativeSetGenPopReturnResult},
            {"SendTypedString", NativeSendTypedString},
            {"GetCurrentMode", NativeGetCurrentMode},
            {"LoadComplete", NativeLoadComplete},
            {"GetCurrentControlerID", NativeGetCurrentControllerId},
            {"SimulateInput", NativeSimulateInput},
            {"DoesScreenNeedFirstTimeHelp", NativeDoesScreenNeedFirstTimeHelp},
            {"GenPopUpHelpButton", NativeGenPopUpHelp},
            {"GenPopUpHelpFirstTime", NativeGenPopUpHelp},
            {nullptr, nullptr},
        };
        RegisterNatives(kNatives);
    }

private:
    // Equals the number of named rows above; a larger table would still work, as this is a
    // starting size.
    static constexpr uint32_t kNativeRoom = 14;
};

/// The sound contexts of the menus: each mode and office room plays from a bank of its own.
constexpr int32_t kFrontEndSounds = 26;
constexpr int32_t kMatchSounds = 24;
constexpr int32_t kOfficeKindThreeSounds = 25;
constexpr int32_t kOfficeSounds = 27;
constexpr uint32_t kOfficeKindWithOwnSounds = 3;
/// The sound contexts of the office's rooms, in the order of the room table: office, meeting room, war room, hall and
/// corridor.
constexpr std::array<int32_t, 5> kOfficeRoomSounds{23, 28, 29, 31, 30};
constexpr int32_t kUiSoundVolume = 127;
/// The menus' sounds are of the front end's category, whose level the menu-effects setting sets.
constexpr int kUiSoundCategory = 0;
/// In a match the menus' sound 11 is played as 12.
constexpr int32_t kMatchSwappedSound = 11;
constexpr int32_t kMatchSwappedSoundAs = 12;

// The mode decides first, then the environment kind, then the room. In the office, room 2 gives
// context 29, while room -1 or 5 falls back to 27; kind 3 gives 25 whatever the room. With no mode
// running, the office rules apply too.
int32_t UiSoundContext()
{
    switch (CurrentMode()) {
    case UiMode::FrontEnd:
        return kFrontEndSounds;
    case UiMode::Match:
        return kMatchSounds;
    default:
        break;
    }
    if (office::OfficeEnvironmentKind() == kOfficeKindWithOwnSounds)
        return kOfficeKindThreeSounds;
    const int32_t room = office::OfficeActiveSoundRoom();
    if (room >= 0 && static_cast<size_t>(room) < kOfficeRoomSounds.size())
        return kOfficeRoomSounds[static_cast<size_t>(room)];
    return kOfficeSounds;
}

kiv::KivValue* NativePlaySound(kiv::KivValue*, int32_t)
{
    int32_t sound = 0;
    // Negative numbers are stopped here because the casts below would turn them into huge unsigned
    // patch numbers. The script is told true in either case.
    if (IntegerParam(0, sound) && sound >= 0) {
        const UiSoundChoice choice = ChooseUiSound(sound);
        // A click with no free voice is not heard; the menu goes on.
        (void)audio::SndPlayBankPatch(static_cast<uint32_t>(choice.context), static_cast<uint32_t>(choice.sound),
                                      kUiSoundCategory, nullptr, kUiSoundVolume);
    }
    return kiv::KivNewBoolean(true);
}

class GameSoundObject final : public GameScriptObject {
public:
    GameSoundObject() : GameScriptObject(kNativeRoom) {}
    std::string_view GetClassName() const override { return "GameSound"; }
    void InstallNatives() override
    {
        static constexpr NativeEntry kNatives[] = {{"Play", NativePlaySound}, {nullptr, nullptr}};
        RegisterNatives(kNatives);
    }

private:
    static constexpr uint32_t kNativeRoom = 2;
};

// Serves both GameUiFrame and the screen manager, which holds it as a callback, so it has to cope
// with the host being gone.
void StepMovies()
{
    if (gameUi.host)
        gameUi.host->Update(kUiFrameMilliseconds);
}

void ReleaseGameObjects()
{
    // Nulling each pointer after its release makes a second call do nothing, which matters because
    // both a reload and a stop come through here.
    for (GameScriptObject** object : {&gameUi.gameGlobal, &gameUi.gameSound}) {
        if (!*object)
            continue;
        // The object leaves the runtime's registry while our reference still keeps it alive; the
        // Release after it may destroy it.
        kiv::KivExtObjectUnregister(*object);
        (*object)->Release();
        *object = nullptr;
    }
}

/// Why the root movie did not load: its project table or its pack cannot be read, or the movie never finished.
std::string RootMovieFailure()
{
    // The string starts as the movie's name, serves as the key for FindByName, and then grows into
    // the message. It needs a live host, since the project table belongs to it.
    std::string reason = MovieProjectName(kRootMovie);
    UiProjectTable& project = gameUi.host->Project();
    if (project.Entries().empty()) {
        reason.assign(kProjectFile);
        reason.append(" is missing or damaged, so no movie can be found");
        return reason;
    }
    const UiProjectEntry* entry = project.FindByName(reason);
    if (entry == nullptr) {
        reason.append(" is not listed in ");
        reason.append(kProjectFile);
        return reason;
    }
    // The movie's own item is read once more to tell a pack that cannot be read from a movie that never finished.
    const bool readable = !project.LoadEntry(entry).empty();
    // This pairs with the LoadEntry above, whose data was wanted only for its emptiness. The entry
    // record itself is still read below.
    project.ReleaseEntry(entry);
    // The pack index is checked against the pack list before it is used for a file name; an index
    // outside it ends in the general message below.
    if (!readable && entry->pack < project.Packs().size()) {
        reason.append(" cannot be read: ");
        reason.append(project.Packs()[entry->pack].fileName);
        reason.append(" is missing or damaged");
        return reason;
    }
    reason.append(" did not finish loading");
    return reason;
}

/// Loads the root movie with the game's two script objects, and steps it until it says it is ready; false (and
/// said why) when it never does.
bool LoadRootMovie()
{
    gameUi.host->LoadMovie(kRootMovie, "_level0");
    // Cleared before any step, or a reload would take the previous run's flag for success and skip
    // the wait.
    gameUi.loadComplete = false;
    gameUi.gameGlobal = new GameGlobalObject();
    // This reference belongs to gameUi and keeps the plain pointer valid until ReleaseGameObjects,
    // whatever the runtime does with its own.
    gameUi.gameGlobal->AddRef();
    kiv::KivExtObjectRegister(gameUi.gameGlobal);
    gameUi.gameSound = new GameSoundObject();
    gameUi.gameSound->AddRef();
    kiv::KivExtObjectRegister(gameUi.gameSound);
    // Both objects are registered by now, so the movie can reach LoadComplete while it is stepped.
    // The steps run back to back without sleeping: 300 of 33 ms advance the movies by 9.9 seconds,
    // which may take far less real time.
    for (int32_t step = 0; step < kLoadCompleteStepLimit && !gameUi.loadComplete; ++step)
        gameUi.host->Update(kUiFrameMilliseconds);
    if (gameUi.loadComplete)
        return true;
    gameUi.startFailure = RootMovieFailure();
    std::fprintf(stderr, "The menus cannot start: %s.\n", gameUi.startFailure.c_str());
    return false;
}

}  // namespace

// The swap comes before the context is chosen, and both depend on the same mode: sound 11 gives
// context 24 and patch 12 in a match, but context 26 and patch 11 in the front end.
UiSoundChoice ChooseUiSound(int32_t sound)
{
    if (sound == kMatchSwappedSound && CurrentMode() == UiMode::Match)
        sound = kMatchSwappedSoundAs;
    return {UiSoundContext(), sound};
}

std::array<uint32_t, 4> MainUiMemorySizes()
{
    constexpr std::array<uint32_t, 4> kOfficeSizes{266240, 1024, 363520, 1024};
    constexpr std::array<uint32_t, 4> kOtherSizes{240640, 1024, 286720, 1024};
    // Read from the shell at the time of the call. StartGameUi asks once per start, so a change of
    // mode does not resize a running host.
    return Shell().IsOffFieldRunning() ? kOfficeSizes : kOtherSizes;
}

bool StartGameUi(const UiHostDelegate& delegate)
{
    gameUi.startFailure.clear();
    gameUi.host = std::make_unique<UiHost>();
    UiHostDelegate main = delegate;
    // The sizes are set on a copy, replacing whatever the caller's delegate carried.
    main.memorySizes = MainUiMemorySizes();
    if (!gameUi.host->KivHostInstall(main)) {
        gameUi.startFailure = "the movie runtime has no memory";
        std::fprintf(stderr, "The menus cannot start: %s.\n", gameUi.startFailure.c_str());
        // Nothing but the host exists at this point, so dropping it is enough and the full
        // StopGameUi is not needed.
        gameUi.host.reset();
        return false;
    }
    (void)gameUi.host->OpenProject(kProjectFile);  // said why when it fails; the root movie then cannot load
    LoadUiDataPacks();
    if (!LoadRootMovie()) {
        // This leaves startFailure as it is, so GameUiStartFailure can still give the reason after
        // the teardown.
        StopGameUi();
        return false;
    }
    // From here each step has its counterpart in StopGameUi, in reverse; a new one should be added
    // to both.
    SetScreenManagerMovieStep(StepMovies);
    CreateScreenFactory();
    CreateScreenManager();
    BindSeasonScreens();
    BindConversationHost();
    return true;
}

bool ReloadGameUi()
{
    if (!gameUi.host)
        return false;
    // Screens go first, then the script objects, and the runtime is reset last, so neither
    // outlives the movies it works with. The host, its project, the data packs, the movie step and
    // the season and conversation bindings stay in place.
    DestroyScreenManager();
    DestroyScreenFactory();
    ReleaseGameObjects();
    kiv::KivReset();
    // Makes new script objects, as the old pointers were released and nulled above. The screens
    // are rebuilt only after the movie has reported in.
    if (!LoadRootMovie())
        return false;
    CreateScreenFactory();
    CreateScreenManager();
    return true;
}

// Also runs when the root movie failed, before any screen, factory or binding was made, so every
// call here must accept that there is nothing to undo.
void StopGameUi()
{
    UnbindConversationHost();
    UnbindSeasonScreens();
    DestroyScreenManager();
    DestroyScreenFactory();
    SetScreenManagerMovieStep(nullptr);
    // The script objects must go while the runtime is still up, hence before the host shuts down.
    ReleaseGameObjects();
    UnloadUiDataPacks();
    if (gameUi.host)
        gameUi.host->Shutdown();
    gameUi.host.reset();
    gameUi.loadComplete = false;
}

void GameUiFrame()
{
    StepMovies();
    // The busy mark is cleared before waiting input is forwarded, and both precede the manager's
    // tick, so the screens work with this frame's input.
    ClearUiInputBusy();
    ForwardWaitingUiInput();
    // There is no manager before start-up has finished or after a stop; the frame then ends
    // without a tick.
    if (ScreenLevelManager* manager = GetScreenLevelManager())
        manager->Tick(true);
}

std::string GameUiStartFailure()
{
    return gameUi.startFailure;
}

bool GameUiLoadComplete()
{
    // False again after a stop, and during a reload until the new root movie reports.
    return gameUi.loadComplete;
}

void UiSetQaiClosed(bool closed)
{
    // One flag stands for all fly-outs and nothing is counted, so the last caller decides.
    gameUi.qaiClosed = closed;
}

bool UiQaiClosed()
{
    return gameUi.qaiClosed;
}

}  // namespace ui
