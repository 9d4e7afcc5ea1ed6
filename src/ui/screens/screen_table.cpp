#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "franchise/data/game_state.h"
#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/help_hints.h"
#include "pending/match.h"
#include "tdb/query.h"
#include "ui/input/controller_scan.h"
#include "ui/input/pause_state.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"
#include "ui/screens/keyboard_popup.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_state.h"
#include "ui/shell_hooks.h"
#include "ui/trade/trade_flow.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_hud_refresh.h"

namespace ui {

void ScreenState::SaveInputContext()
{
    savedContext_ = static_cast<int32_t>(Shell().GetInputContext());
}

void ScreenState::RestoreInputContext()
{
    if (savedContext_ == kNoSavedContext)
        return;
    Shell().SetInputContext(static_cast<InputContext>(savedContext_));
    savedContext_ = kNoSavedContext;
}

namespace {

/// What a screen's Enter does to the input context.
enum class Context : uint8_t {
    Leave,    ///< nothing
    Set,      ///< sets it
    Restored  ///< saves the current one, sets it, and puts the saved one back on Exit
};

enum class Kind : uint8_t {
    Movie,       ///< loads its movie on its level
    None,        ///< the null entry
    Empty,       ///< loads nothing; Enter and Exit answer false
    Reserved,    ///< the shared state of the reserved ids
    PressStart,  ///< a movie that shows its prompt after a while
    IdleMenu,    ///< a front-end movie whose idle frames count towards the attract mode
    Trade,       ///< the trade screen, which shows the proposal's pending message every frame
    GenericPopup,
    Keyboard,
    SystemPopup,
    Office,      ///< the office view, which keeps the office bar up to date every frame
    PlayerList,  ///< a screen of the shared player list, on which a delayed rebuild of the rows counts down
};

constexpr int32_t kNoExitContext = -1;

struct ScreenRow {
    int32_t id;
    Kind kind;
    std::string_view movie = {};
    int32_t level = 0;
    Context context = Context::Leave;
    int32_t inputContext = 0;
    int32_t exitContext = kNoExitContext;  ///< a context that Exit sets whatever was saved
};

using enum Kind;
using enum Context;

// The screens of the game by id. Contexts that differ in a match are given for the front end and the office.
constexpr ScreenRow kScreenRows[] = {
    {0, None},
    {1, PressStart, "frontend\\pressstart\\pressstart", 2, Restored, 0},
    {2, IdleMenu, "frontend\\mainmenu\\mainmenu", 2},
    {3, Movie, "frontend\\selectskivor\\selectskivor", 2},
    {4, Movie, "skivornow\\selectside\\selectside", 2, Restored, 3},
    {5, Empty},
    {6, Movie, "skivornow\\selectteam\\selectteam", 2, Set, 3},
    {7, Movie, "frontend\\optionsaudio\\optionsaudio", 2, Restored, 6},
    {8, Movie, "frontend\\optionscredits\\optionscredits", 2, Restored, 6},
    {9, Empty},
    {10, Movie, "frontend\\optionsvideo\\optionsvideo", 2, Restored, 6},
    {11, Movie, "gameday\\hudgameday\\hudgameday", 3},
    {12, Movie, "gameday\\qaigameday\\qaigameday", 2, Restored, 13},
    {13, Movie, "ubiquitous\\pause\\pause", 2},
    {14, Movie, "halloffame\\hudhalloffame\\hudhalloffame", 3, Restored, 14},
    {15, Movie, "offfield\\hudoffice\\hudoffice", 3},
    {16, Movie, "offfield\\dailytransitions\\dailytransitions", 2},
    {17, Movie, "offfield\\objcomputer\\objcomputer", 2, Restored, 5},
    {18, Movie, "objcomputer\\depthchart\\depthchart", 2, Restored, 5},
    {19, Movie, "objcomputer\\email\\email", 2, Restored, 5},
    {20, Empty},
    {21, Empty},
    {22, Movie, "objcomputer\\kglcom\\kglcom", 2, Restored, 5},
    {23, Movie, "objcomputer\\officeroster\\officeroster", 2, Restored, 18},
    {24, Movie, "objcomputer\\playerstats\\playerstats", 2, Restored, 5},
    {25, PlayerList, "objcomputer\\salarycap\\salarycap", 2, Restored, 5},
    {26, Movie, "objcomputer\\scouting\\scouting", 2, Restored, 5},
    {27, Movie, "objcomputer\\weeklycalendar\\weeklycalendar", 2, Restored, 5},
    {28, Movie, "objcomputer\\monthlycalendar\\monthlycalendar", 2, Restored, 5},
    {29, PlayerList, "objcomputer\\playerroster\\playerroster", 2, Restored, 5},
    {30, Movie, "objcomputer\\skivorroster\\skivorroster", 2, Restored, 5},
    {31, Movie, "objcomputer\\injuryreport\\injuryreport", 2, Restored, 5},
    {32, Reserved},
    {33, Empty},
    {34, Reserved},
    {35, Empty},
    {36, Reserved},
    {37, Trade, "objcomputer\\proposetrades\\proposetrades", 2, Set, 5},
    {38, Reserved},
    {39, Movie, "objcomputer\\gameplan\\gameplan", 2, Restored, 5},
    {40, GenericPopup, {}, 4},
    {41, Office, "offfield\\qaioffice\\qaioffice", 2},
    {42, Movie, "offfield\\objcomputer\\objcomputer", 2, Set, 5},
    {43, Movie, "offfield\\objtelevision\\objtelevision", 2, Set, 5},
    {44, Movie, "offfield\\objtrophy\\objtrophy", 2},
    {45, Reserved},
    {46, Movie, "onfield\\jumbotron\\jumbotron", 2, Restored, 7},
    {47, Movie, "onfield\\playcall\\playcall", 2, Restored, 10},
    {48, Reserved},
    {49, Movie, "frontend\\optionsroot\\optionsroot", 2},
    {50, Movie, "onfield\\substitutions\\substitutions", 2, Restored, 5},
    {51, Movie, "objphone\\phonecall\\phonecall", 2, Set, 18, 12},
    {52, Movie, "objphone\\phonedirectory\\phonedirectory", 2, Restored, 5, 12},
    {53, Movie, "ubiquitous\\pause\\pause", 2, Restored, 19},
    {54, Movie, "backgrounds\\pause\\pausebackground", 1},
    {55, Reserved},
    {56, Movie, "ubiquitous\\tutorials\\tutorials", 2, Restored, 5},
    {57, Reserved},
    {58, Movie, "sporadic\\createskivor\\createskivor", 2, Restored, 21},
    {59, Movie, "conversation\\convshowtext\\convshowtext", 2, Restored, 5},
    {60, Movie, "objreport\\offerletter\\offerletter", 2, Restored, 5},
    {61, Movie, "onfield\\playdesigner\\playdesigner", 2, Restored, 5},
    {62, Movie, "sporadic\\skivorattributes\\skivorattributes", 3},
    {63, Movie, "backgrounds\\frontend\\frontendbackground", 1},
    {64, Movie, "halloffame\\statusdisplay\\statusdisplay", 3, Restored, 18},
    {65, Movie, "halloffame\\biography\\biography", 2, Set, 5},
    {66, Movie, "halloffame\\seasonstats\\seasonstats", 2, Set, 18},
    {67, Movie, "halloffame\\legendstatusrp\\legendstatusrp", 2, Set, 5},
    {68, Keyboard, {}, 4, Restored, 5},
    {69, Movie, "sporadic\\skivortendencies\\skivortendencies", 4, Set, 20},
    {70, Movie, "ubiquitous\\saveload\\saveload", 2, Restored, 5},
    {71, Movie, "ubiquitous\\save\\save", 2, Restored, 5},
    {72, Movie, "ubiquitous\\load\\load", 2, Restored, 5},
    {73, Movie, "objcomputer\\scouting\\teamsummary", 2, Restored, 5},
    {74, Movie, "objcomputer\\scouting\\offbdseasonstats", 2, Restored, 5},
    {75, Movie, "objcomputer\\scouting\\offbdweekstats", 2, Restored, 5},
    {76, Movie, "qaioffice\\gamepreparation\\gamepreparation", 2, Set, 5},
    {77, Movie, "gameday\\qaipopup\\qaipopup", 2, Set, 8},
    {78, Movie, "offfield\\tasktransition\\tasktransition", 4},
    {79, Movie, "onfield\\audibles\\audibles", 2, Restored, 8},
    {80, Movie, "objcomputer\\depthchartlineup\\depthchartlineup", 2, Restored, 5},
    {81, Movie, "objcomputer\\depthchartposition\\depthchartposition", 2, Restored, 5},
    {82, PlayerList, "objcomputer\\playerrosterlist\\playerrosterlist", 2, Restored, 5},
    {83, Movie, "onfield\\substitutionslineup\\substitutionslineup", 2, Restored, 5},
    {84, Movie, "onfield\\substitutionsposition\\substitutionsposition", 2, Restored, 5},
    {85, Movie, "onfield\\strategy\\strategy", 2, Restored, 8},
    {86, Movie, "objcomputer\\scouting\\playcallbreakdown", 2, Restored, 5},
    {87, Movie, "objcomputer\\scouting\\keystosuccess", 2, Restored, 5},
    {88, Movie, "qaioffice\\skivorattributesstatus\\skivorattributesstatus", 2, Set, 5},
    {89, Movie, "objcomputer\\injuryreportlist\\injuryreportlist", 2, Restored, 5},
    {90, Movie, "objcomputer\\rosterbreakdown\\rosterbreakdown", 2, Restored, 5},
    {91, Movie, "onfield\\sideline\\sideline", 2, Restored, 11},
    {92, Reserved},
    {93, Movie, "objcomputer\\simlog\\simlog", 2, Restored, 23},
    {94, PlayerList, "offfield\\kgldraftnotebook\\kgldraftnotebook", 2, Restored, 5},
    {95, Movie, "onfield\\gamestatsummarycategory\\gamestatsummarycategory", 2, Restored, 8},
    {96, Movie, "meetings\\combineplayerselect\\combineplayerselect", 2, Restored, 5},
    {97, Movie, "meetings\\combineplayerselectlist\\combineplayerselectlist", 2, Restored, 5},
    {98, Movie, "meetings\\combinereport\\combinereport", 2, Restored, 5},
    {99, Movie, "meetings\\combineplayerreport\\combineplayerreport", 2, Restored, 5},
    {100, Movie, "offfield\\negotiation\\negotiation", 2, Restored, 5},
    {101, PlayerList, "objcomputer\\salarycaplist\\salarycaplist", 2, Restored, 5},
    {102, Reserved},
    {103, Reserved},
    {104, Movie, "backgrounds\\frontendalternate\\frontendalternatebackground", 1, Restored, 24},
    {105, Movie, "backgrounds\\computer\\computerbackground", 1},
    {106, Movie, "backgrounds\\telephone\\telephonebackground", 1},
    {107, Movie, "backgrounds\\television\\televisionbackground", 1},
    {108, Reserved},
    {109, Movie, "onfield\\presnap\\presnap", 2, Restored, 8},
    {110, Movie, "foregrounds\\frontend\\frontendforeground", 3},
    {111, PlayerList, "offfield\\kgldraftnotebooklist\\kgldraftnotebooklist", 2, Restored, 5},
    {112, Reserved},
    {113, Movie, "frontend\\settingsroot\\settingsroot", 2},
    {114, Movie, "offfield\\negotiation\\skivornegotiation", 2, Restored, 5},
    {115, Reserved},
    {116, Movie, "halloffame\\hudskivorcorridor\\hudskivorcorridor", 3, Restored, 14},
    {117, SystemPopup, {}, 6, Restored, 25},
    {118, Movie, "offfield\\draftticker\\draftticker", 1},
    {119, Movie, "sporadic\\loading\\loading", 4},
    {120, Movie, "practice\\hudpractice\\hudpractice", 3},
    {121, Movie, "practice\\preplayplayerselect\\preplayplayerselect", 2, Restored, 5},
    {122, Movie, "onfield\\gamestatsummarydetail\\gamestatsummarydetail", 2, Restored, 8},
    {123, Movie, "onfield\\onlinestatushud\\onlinestatushud", 5},
    {124, Movie, "frontend\\seasonpreview\\seasonpreview", 2, Restored, 6},
    {125, Movie, "frontend\\quarl\\quarl", 2, Restored, 6},
};
static_assert(std::size(kScreenRows) == kScreenCount);

constexpr bool RowsInIdOrder()
{
    for (size_t i = 0; i < std::size(kScreenRows); ++i) {
        if (kScreenRows[i].id != static_cast<int32_t>(i))
            return false;
    }
    return true;
}
static_assert(RowsInIdOrder(), "the screen table is indexed by id");

/// What a screen switches besides its movie and input context.
enum Effect : uint16_t {
    kHelpLine = 1 << 0,                 ///< Enter shows the office HUD's help text of the screen
    kHelpInOffice = 1 << 1,             ///< the same, only while the office runs
    kHelpRefreshedInOffice = 1 << 2,    ///< the same, refreshing the HUD
    kHelpClearedInOffice = 1 << 3,      ///< Enter clears the help line while the office runs
    kHelpDefaultOnExit = 1 << 4,        ///< Exit puts the office's own help line back
    kPauseLock = 1 << 5,                ///< nothing may pause the game while the screen is up
    kPauseLockOffline = 1 << 6,         ///< the same, except in an online match
    kListOutOfMatch = 1 << 7,           ///< the player list leaves the match's players while the screen is up
    kReleaseListOnExit = 1 << 8,        ///< Exit releases the player list's mode
    kScanMode = 1 << 9,                 ///< Enter and Exit set the controller-scan mode of the menus
    kPlaybook = 1 << 10,                ///< the match's playbook is in use while the screen is up
    kPlaybookCleared = 1 << 11,         ///< Enter clears the playbook flag
    kSideline = 1 << 12,                ///< marks the sideline screen open
    kContextInMatchOrOffice = 1 << 13,  ///< the context is set only in a match or in the office
};

constexpr int8_t kNoList = -1;
constexpr int8_t kNoMatchContext = -1;

struct ScreenEffects {
    int32_t id;
    uint16_t effects;
    int8_t playerList = kNoList;
    int8_t matchContext = kNoMatchContext;  ///< the context Enter sets instead while a match runs
};

constexpr ScreenEffects kScreenEffects[] = {
    {2, kScanMode},
    {8, kScanMode},
    {9, kScanMode},
    {17, kHelpLine},
    {18, kHelpInOffice, 2, 8},
    {19, kHelpLine},
    {22, kHelpLine},
    {24, kHelpLine},
    {25, kHelpLine, 4},
    {26, kHelpLine},
    {27, kHelpLine},
    {28, kHelpLine},
    {29, kHelpInOffice, 3},
    {30, kHelpLine},
    {31, kHelpLine, 1},
    {37, kHelpLine | kListOutOfMatch | kReleaseListOnExit, 10},
    {39, kHelpLine | kPlaybook},
    {42, kHelpDefaultOnExit},
    {43, kHelpDefaultOnExit},
    {50, kHelpRefreshedInOffice, 0},
    {53, kContextInMatchOrOffice, kNoList, 9},
    {59, kPauseLockOffline, kNoList, 8},
    {60, kHelpDefaultOnExit},
    {61, kPlaybookCleared | kHelpRefreshedInOffice},
    {73, kHelpLine},
    {74, kHelpLine},
    {75, kHelpLine},
    {76, kHelpClearedInOffice | kHelpDefaultOnExit},
    {78, kPauseLock},
    {79, kPlaybook},
    {80, kHelpInOffice},
    {81, kHelpInOffice},
    {82, kHelpLine},
    {86, kHelpLine},
    {87, kHelpLine},
    {88, kHelpClearedInOffice | kHelpDefaultOnExit},
    {89, kHelpLine},
    {90, kHelpLine, 5},
    {91, kSideline},
    {93, kHelpLine},
    {94, 0, 9},
    {96, 0, 8},
    {98, 0, 12},
    {100, kListOutOfMatch, 10},
    {101, kHelpLine},
    {113, kScanMode},
    {114, kListOutOfMatch | kReleaseListOnExit, 10},
    {119, kPauseLock},
};

constexpr ScreenEffects kNoEffects{0, 0};

const ScreenEffects& EffectsOf(int32_t id)
{
    for (const ScreenEffects& row : kScreenEffects) {
        if (row.id == id)
            return row;
    }
    return kNoEffects;
}

/// Hint groups of the office HUD's help line.
constexpr int32_t kHelpOfScreen = 1;
constexpr int32_t kHelpOfOffice = 6;
constexpr int32_t kHelpNone = 9;
constexpr int32_t kMenuScanMode = 1;

/// Switches a screen's side effects on as it enters, and off as it leaves.
class ScreenSwitches {
public:
    explicit ScreenSwitches(int32_t id) : id_(id), effects_(EffectsOf(id)) {}
    void Enter()
    {
        const uint16_t e = effects_.effects;
        const bool office = Shell().IsOffFieldRunning();
        if ((e & kHelpLine) || ((e & kHelpInOffice) && office))
            office::OfficeShowHint(kHelpOfScreen, id_, false);
        if ((e & kHelpRefreshedInOffice) && office)
            office::OfficeShowHint(kHelpOfScreen, id_, true);
        if ((e & kHelpClearedInOffice) && office)
            office::OfficeShowHint(kHelpNone, id_, true);
        lockTaken_ = (e & kPauseLock) || ((e & kPauseLockOffline) && !franchise::IsOnlineMatchMode());
        if (lockTaken_)
            (void)PauseLockAdd();
        if (effects_.playerList != kNoList)
            (void)RosterSwitchMode(effects_.playerList);
        if (e & kListOutOfMatch)
            RosterSetFatigueShown(false);
        if (e & kScanMode)
            InputSetScanMode(kMenuScanMode);
        if (e & kPlaybook)
            pending::SetMatchPlaybookFlag(true);
        if (e & kPlaybookCleared)
            pending::SetMatchPlaybookFlag(false);
        if (e & kSideline)
            pending::SetSidelineScreenOpen(true);
    }
    void Exit()
    {
        const uint16_t e = effects_.effects;
        if (e & kHelpDefaultOnExit)
            office::OfficeShowHint(kHelpOfOffice, id_, false);
        if (lockTaken_)
            (void)PauseLockRelease();
        lockTaken_ = false;
        if (e & kReleaseListOnExit)
            RosterLeave();
        if (e & kListOutOfMatch)
            RosterSetFatigueShown(true);
        if (e & kScanMode)
            InputSetScanMode(kMenuScanMode);
        if (e & kPlaybook)
            pending::SetMatchPlaybookFlag(false);
        if (e & kSideline)
            pending::SetSidelineScreenOpen(false);
    }
    /// The input context that Enter sets: the match's own while a match runs, none where the row allows none.
    [[nodiscard]] std::optional<int32_t> Context(int32_t context) const
    {
        const bool inGame = Shell().IsInGameRunning();
        if ((effects_.effects & kContextInMatchOrOffice) && !inGame && !Shell().IsOffFieldRunning())
            return std::nullopt;
        if (inGame && effects_.matchContext != kNoMatchContext)
            return effects_.matchContext;
        return context;
    }

private:
    int32_t id_;
    const ScreenEffects& effects_;
    bool lockTaken_ = false;
};

/// The common shape: load the movie on the level, set the context as the row says; undo both on Exit.
class MovieScreenState : public ScreenState {
public:
    explicit MovieScreenState(const ScreenRow& row) : row_(row), switches_(row.id) {}
    bool Enter() override
    {
        LoadOverlayScreen(row_.movie, row_.level);
        EnterContext();
        switches_.Enter();
        return true;
    }
    bool Exit() override
    {
        UnloadOverlayByUserLevel(row_.level);
        ExitContext();
        switches_.Exit();
        return true;
    }
    [[nodiscard]] bool AnswersReady() const override { return true; }

protected:
    void EnterContext()
    {
        if (row_.context == Context::Restored)
            SaveInputContext();
        const std::optional<int32_t> context = switches_.Context(row_.inputContext);
        if (row_.context != Context::Leave && context)
            Shell().SetInputContext(static_cast<InputContext>(*context));
    }
    void ExitContext()
    {
        if (row_.context == Context::Restored)
            RestoreInputContext();
        if (row_.exitContext != kNoExitContext)
            Shell().SetInputContext(static_cast<InputContext>(row_.exitContext));
    }
    const ScreenRow& row_;
    ScreenSwitches switches_;
};

/// Press start: after a short wait the prompt appears and the input context becomes the menus'.
class PressStartScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    void Update() override
    {
        AttractIdleTick();
        if (++ticks_ != kPromptTick)
            return;
        const std::string prompt = franchise::LookupUiText("psst");
        const char* const arguments[] = {prompt.c_str()};
        CallMovieFunction("_root.OVERLAY_2.PressStartLabel", "ShowPressStart", arguments);
        Shell().SetInputContext(InputContext::Title);
    }
    bool Exit() override
    {
        ticks_ = 0;
        return MovieScreenState::Exit();
    }

private:
    static constexpr int32_t kPromptTick = 120;
    int32_t ticks_ = 0;
};

/// The trade screen: a proposal that the other team made is taken off its offers as the screen opens, and the
/// proposal's messages come up one a frame.
class TradeScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    bool Enter() override
    {
        using namespace tdb::literals;
        if (TradeFlow().fromOtherTeam &&
            tdb::DbExec("delete from TRDS where TROD = ?"_q, TradeProposalOtherTeam()) != tdb::DbResult::Ok)
            std::fprintf(stderr, "The other team's trade offer could not be withdrawn.\n");
        return MovieScreenState::Enter();
    }
    void Update() override { TradeShowMessage(); }
};

/// The office view: while it is up the office bar follows the calendar, and asks whether the user is done with a
/// task that has nothing left for him.
class OfficeScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    void Update() override
    {
        OfficeHudRefresh(HudRefresh::Everything);
        OfficeHudHelpTick();
    }
};

/// A screen of the shared player list: a rebuild that waited for the list's source (a whole league's players in the
/// office) comes once its countdown has run out, on whichever screen of the list is up.
class PlayerListScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    void Update() override { PlayerListRefreshTick(); }
};

/// A front-end screen that, left alone, gives way to the attract mode.
class IdleMenuScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    void Update() override { AttractIdleTick(); }
};

/// Screens with no movie of their own; some still switch what their row says, and all answer false.
class EmptyScreenState final : public ScreenState {
public:
    explicit EmptyScreenState(int32_t id) : switches_(id) {}
    bool Enter() override
    {
        switches_.Enter();
        return false;
    }
    bool Exit() override
    {
        switches_.Exit();
        return false;
    }

private:
    ScreenSwitches switches_;
};

/// The system popup: a message that stops the game until it is answered.
class SystemPopupScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    bool Enter() override
    {
        EnterContext();
        GenerateSystemPopup(kSystemPopupKind, franchise::LookupUiText("CP01"), franchise::LookupUiText("CPX1"));
        return true;
    }
    bool Exit() override
    {
        CloseSystemPopup();
        ExitContext();
        return true;
    }

private:
    static constexpr int32_t kSystemPopupKind = 1;
};

class KeyboardScreenState final : public MovieScreenState {
public:
    using MovieScreenState::MovieScreenState;
    bool Enter() override
    {
        EnterContext();
        ShowKeyboardRequest();
        return true;
    }
    bool Exit() override
    {
        ClosePopup();
        ExitContext();
        return true;
    }
};

struct ScreenTable {
    NullScreenState reserved;
    std::array<std::unique_ptr<ScreenState>, kScreenCount> owned{};
    std::array<ScreenState*, kScreenCount> entries{};

    ScreenTable()
    {
        for (const ScreenRow& row : kScreenRows)
            entries[row.id] = Make(row);
    }

    ScreenState* Make(const ScreenRow& row)
    {
        switch (row.kind) {
        case Kind::None:
            return nullptr;
        case Kind::Reserved:
            return &reserved;
        case Kind::Empty:
            owned[row.id] = std::make_unique<EmptyScreenState>(row.id);
            break;
        case Kind::Movie:
            owned[row.id] = std::make_unique<MovieScreenState>(row);
            break;
        case Kind::PressStart:
            owned[row.id] = std::make_unique<PressStartScreenState>(row);
            break;
        case Kind::IdleMenu:
            owned[row.id] = std::make_unique<IdleMenuScreenState>(row);
            break;
        case Kind::Trade:
            owned[row.id] = std::make_unique<TradeScreenState>(row);
            break;
        case Kind::GenericPopup:
            owned[row.id] = std::make_unique<GenPopScreenState>();
            break;
        case Kind::Keyboard:
            owned[row.id] = std::make_unique<KeyboardScreenState>(row);
            break;
        case Kind::SystemPopup:
            owned[row.id] = std::make_unique<SystemPopupScreenState>(row);
            break;
        case Kind::Office:
            owned[row.id] = std::make_unique<OfficeScreenState>(row);
            break;
        case Kind::PlayerList:
            owned[row.id] = std::make_unique<PlayerListScreenState>(row);
            break;
        }
        return owned[row.id].get();
    }
};

ScreenTable& Table()
{
    static ScreenTable table;
    return table;
}

}  // namespace

ScreenState* ScreenTableEntry(int32_t screenId)
{
    if (screenId < 0 || screenId >= kScreenCount)
        return nullptr;
    return Table().entries[screenId];
}

int32_t ScreenTableLevel(int32_t screenId)
{
    if (screenId < 0 || screenId >= kScreenCount)
        return 0;
    return kScreenRows[screenId].level;
}

std::string_view ScreenTableMovie(int32_t screenId)
{
    if (screenId < 0 || screenId >= kScreenCount)
        return {};
    return kScreenRows[screenId].movie;
}

}  // namespace ui
