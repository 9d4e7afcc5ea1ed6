/*
 * Defines the game's module groups, with each group's states, the moves between them and the
 * modules that each state runs, and gives them to the one module manager. State numbers are shared
 * out over all groups without overlap, so a single table, built at the first lookup, leads from a
 * state to its modules. The manager calls back through the group objects into the RunGroup
 * functions, and these ask for the next state or group through the free functions at the end.
 * Groups must be started and stopped through ActivateGroup and DeactivateGroup: both bring the
 * franchise's in-game flag into line with the groups, which a direct call to the manager would not
 * do.
 */
#include "shell/flow/groups.h"

#include "shell/flow/group_updates.h"
#include "shell/modules/module_catalogue.h"

#include "franchise/data/game_state.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace shell {
namespace {

using M = ModuleId;
using core::GroupState;
using core::GroupStateName;
using core::GroupTransition;

// A number may stand in one group's table only, since the module lookup goes by the number alone.
// The numbers must also equal the values of State, because the code casts between the two
// unchecked. A new state needs a row here, its moves below and a place in StateLists; without the
// row, ModulesFor answers with an empty list even if StateLists has modules for it.
constexpr GroupStateName kSystemStates[] = {{0, "System Boot Stage"}, {1, "System Stage"}};
constexpr GroupStateName kInGameStates[] = {
    {2, "IG Loading"}, {3, "IG DuringPlay"}, {4, "IG ExitNormal"}, {5, "IG ExitMainFE"}};
constexpr GroupStateName kMainFeStates[] = {{9, "FE Loading Firstload"},
                                            {10, "FE Loading NoAutoload"},
                                            {11, "FE Loading Autoload"},
                                            {12, "FE Loading Doload"},
                                            {7, "FE FirstStart"},
                                            {8, "FE FirstStartComplete"},
                                            {13, "FE PressStart"},
                                            {14, "FE AutoLoadCareer"},
                                            {15, "FE LoadCareer"},
                                            {16, "FE LoadingCareerData"},
                                            {17, "FE ResetCareer"},
                                            {18, "FE MainMenuStart"},
                                            {19, "FE MainMenu"},
                                            {20, "FE ExitToInGame"},
                                            {21, "FE ExitProgram"},
                                            {22, "FE ExitToOffField"},
                                            {23, "FE ExitToSkivorCreation"},
                                            {24, "FE ExitToOnline"}};
constexpr GroupStateName kOffFieldStates[] = {{28, "OF Loading"},           {29, "OF Environment"},
                                              {30, "OF UnloadEnv"},         {25, "OF LoadingSkivorCreation"},
                                              {26, "OF SkivorCreation"},    {27, "OF SkivorCreationUnloadEnv"},
                                              {31, "OF ExitToInGame"},      {32, "OF ExitToMainFENormal"},
                                              {33, "OF ExitToMainFEToload"}};
constexpr GroupStateName kDebugStates[] = {{40, "Debug Stage"}};
constexpr GroupStateName kOnlineStates[] = {
    {34, "Inactive"},         {35, "Shutdown Stage"},        {36, "Loading To Online Front End"},
    {37, "Online Front End"}, {38, "Online Exit To InGame"}, {39, "Online InGame"}};
constexpr GroupStateName kLoadingStates[] = {{41, "BootScreen"},
                                             {42, "Inactive"},
                                             {43, "Boot To FE"},
                                             {44, "FE To IG"},
                                             {45, "IG To FE"},
                                             {46, "FE To OF"},
                                             {47, "OF To FE"},
                                             {48, "FE To OnlineFE"},
                                             {49, "OnlineFE to FE"},
                                             {50, "OF To IG"},
                                             {51, "IG To OF"},
                                             {52, "Offfield To Offfield"},
                                             {53, "Online FE To Online Game"},
                                             {54, "Online Game To Frontend"}};

constexpr GroupTransition kSystemMoves[] = {{0, 1}};
// A match goes from 2 to 3 and then to 4 or 5. UpdateInGame picks 4 when the clock's quarter is 6,
// in a practice drill, or when there is no scene to show, and 5 otherwise. Neither has a move
// onwards: LeaveMatch ends them by deactivating the whole group.
constexpr GroupTransition kInGameMoves[] = {{2, 3}, {3, 4}, {3, 5}};
// Each loading state has its own way to the main menu at 19. A first start can run 7, 8, 9, 13,
// 18, 19; a return without a load runs 10, 18, 19; a picked career runs 12, 15, 16, 18, 19, with
// 17 between 16 and 18 when the read failed. States 20 to 24 have no move out: their update
// deactivates the group or, for 21, asks the program to quit.
constexpr GroupTransition kMainFeMoves[] = {{7, 8},   {8, 9},   {9, 13},  {10, 18}, {11, 14}, {12, 15}, {13, 14},
                                            {13, 18}, {13, 20}, {14, 16}, {14, 18}, {15, 16}, {16, 17}, {15, 18},
                                            {16, 18}, {17, 18}, {18, 19}, {19, 14}, {19, 18}, {19, 15}, {19, 20},
                                            {19, 21}, {19, 22}, {19, 23}, {19, 24}};
// A change of room is a circle: 29 to 30, then 28, then 29 again. Skivor creation runs 25, 26, 27
// and joins the same circle at 28, so the office proper is loaded after it in the usual way.
constexpr GroupTransition kOffFieldMoves[] = {{28, 29}, {29, 31}, {29, 32}, {29, 33}, {29, 30},
                                              {30, 28}, {25, 26}, {26, 27}, {27, 28}};
constexpr GroupTransition kOnlineMoves[] = {{34, 36}, {36, 37}, {37, 38}, {38, 39},
                                            {39, 36}, {37, 35}, {35, 34}, {34, 19}};
// State 42 stands between any two loading screens: 45 cannot follow 43 directly but goes 43, 42,
// 45. The boot screen 41 can be left but not entered again.
constexpr GroupTransition kLoadingMoves[] = {{41, 42}, {42, 43}, {43, 42}, {42, 44}, {44, 42}, {42, 45}, {45, 42},
                                             {42, 46}, {46, 42}, {42, 47}, {47, 42}, {42, 48}, {48, 42}, {42, 49},
                                             {49, 42}, {42, 50}, {50, 42}, {42, 51}, {51, 42}, {42, 52}, {52, 42},
                                             {42, 53}, {53, 42}, {42, 54}, {54, 42}};

// One module list and the states that use it. States listed together get the same array, as 14 to
// 19 do.
struct StateList {
    Group group;
    std::vector<int32_t> states;
    std::vector<ModuleId> modules;  ///< in start order; a module may be listed twice
};

// Runs of modules that several states' lists share, in their start order.
constexpr ModuleId kSystemHead[] = {
    M::Glib,   M::Memory,     M::DS,       M::System, M::FileIO,   M::Math,     M::Prof, M::VRAM,
    M::Tex,    M::InputRules, M::Resource, M::Font,   M::Mat,      M::Vec,      M::Obj,  M::Vpt,
    M::Cam,    M::Context,    M::Db,       M::DbGame, M::LLSysOpt, M::DbgPrint, M::Task, M::Event,
    M::Periph, M::Pic,        M::Char,     M::Remap,  M::Sort,     M::Render,   M::Sound};
// Kept apart from the head because the boot state puts FEQuickLoad between the two. State 0
// therefore has 31 + 1 + 11 = 43 modules, and state 1 has the same ones in the same order without
// it, 42.
constexpr ModuleId kSystemTail[] = {M::SystemPreload, M::FileCache, M::LLMetric, M::Pixc,    M::Vek, M::TD3D,
                                    M::TextBuf,       M::VorPa,     M::Vtb,      M::MemCard, M::ARes};
/// What every front-end state needs: the menus' display, materials, playbooks and sounds.
constexpr ModuleId kFrontEndBase[] = {M::MemAudit,   M::MemCardResources, M::MainFEInit, M::DisplayList,
                                      M::DMMaterial, M::RenderBin,        M::FEPlbk,     M::FESnd};
/// What the menus need once they run, on top of the base.
constexpr ModuleId kFrontEndMenus[] = {
    M::REnvMap,   M::IGState, M::Timg,   M::MemCardResources, M::SaveLoad, M::GRand,
    M::Optg,      M::Rumble,  M::Adapt,  M::DbgMessage,       M::GameTime, M::ObjList3D,
    M::BitStream, M::IGData,  M::MainFE, M::Celebration,      M::FESkivor};
/// The match, from its network object to its last module; its loading state adds the quick-load pack before it.
constexpr ModuleId kMatch[] = {M::IGOnline,
                               M::DbgPrim,
                               M::TeamDb,
                               M::IGData,
                               M::StaData,
                               M::ObjList3D,
                               M::IGVpt,
                               M::IGState,
                               M::InfoIcon,
                               M::Adapt,
                               M::MovieObjects,
                               M::Animintf,
                               M::Ass,
                               M::AssJoyRead,
                               M::Att,
                               M::CamGame,
                               M::CamScript,
                               M::Cld,
                               M::Clock,
                               M::CollisionFX,
                               M::CompRoutes,
                               M::CustomAI,
                               M::DOF,
                               M::Env,
                               M::Feel,
                               M::GamePlay,
                               M::GRand,
                               M::Block,
                               M::Catch,
                               M::Celebration,
                               M::SkivorChal,
                               M::CoinToss,
                               M::Fatigue,
                               M::Motivation,
                               M::GameIntf,
                               M::GameSkill,
                               M::HotRt,
                               M::Injury,
                               M::JoyMsg,
                               M::MiM,
                               M::Penalty,
                               M::PlayArtMem,
                               M::PlayInfo,
                               M::PlayTrack,
                               M::Pursuit,
                               M::SndgReplay,
                               M::Statcoll,
                               M::Timg,
                               M::Light,
                               M::Optg,
                               M::OwnerModeIGState,
                               M::PlBk,
                               M::CriticalMoments,
                               M::PlyrCtrl,
                               M::PlyrMsg,
                               M::Poll,
                               M::GameClass,
                               M::Rumble,
                               M::ScrmRule,
                               M::SideAvoid,
                               M::SndgIG,
                               M::Sub,
                               M::VptMgr,
                               M::Ball,
                               M::BBoy,
                               M::ChainGang,
                               M::CharFace,
                               M::IGSkivor,
                               M::Divot,
                               M::GenericCharacter,
                               M::KickMeter,
                               M::Optics,
                               M::Plyr,
                               M::PlyrLite,
                               M::Prop,
                               M::Ref,
                               M::RenderBin,
                               M::RPartMgr,
                               M::Shadows,
                               M::SimpShadow,
                               M::Statics,
                               M::Ramhold,
                               M::IGStateActivate,
                               M::Replay,
                               M::Pause,
                               M::InGame,
                               M::DbgMessage,
                               M::ScreenTrans,
                               M::Conversation,
                               M::PlayerStrategy,
                               M::REnvMap,
                               M::Irradiance,
                               M::VoiceRecognition,
                               M::IGNetEvent,
                               M::InGameLast};
/// The office up to its playbooks; skivor creation goes straight on from here, the office proper first runs the
/// step after a skivor is made.
constexpr ModuleId kOfficeHead[] = {M::MemAudit,    M::DMMaterial, M::FMVHeap, M::FESnd,     M::DbgPrim,
                                    M::DisplayList, M::IGState,    M::IGVpt,   M::ObjList3D, M::InfoIcon,
                                    M::Optg,        M::Timg,       M::GRand,   M::FEPlbk};
// Used by all states from 25 to 30. The modules that tell the office from skivor creation come
// after it: ScheduleMan and OFEnvMgr in 28 and 29, OFEnvMgr and OFSkivorCreate in 25 and 26. The
// unload states 27 and 30 end with this run, so they differ from the state before them just by
// those last two modules.
constexpr ModuleId kOfficeTail[] = {
    M::OFEnvObjs,        M::RenderBin, M::BitStream,    M::ScreenTrans, M::VptMgr,    M::Adapt,           M::DbgMessage,
    M::GameTime,         M::OffField,  M::Conversation, M::Animintf,    M::OFAnimMgr, M::IGStateActivate, M::StatGen,
    M::MemCardResources, M::SaveLoad,  M::IkMgr,        M::SimpShadow,  M::DynClut};

/// The runs one after the other.
std::vector<ModuleId> Runs(std::initializer_list<std::span<const ModuleId>> runs)
{
    // Neither sorted nor rid of duplicates: the order of the runs is the start order, and a module
    // that two runs contain stays in twice. The front end's loading states, for example, get
    // MemCardResources from the base and again from the menus.
    std::vector<ModuleId> modules;
    for (std::span<const ModuleId> run : runs)
        modules.insert(modules.end(), run.begin(), run.end());
    return modules;
}

// Which modules run in each state. Several states of a group share one list.
const std::vector<StateList>& StateLists()
{
    // These short runs are locals of the function, while the lists outlive the call. That works
    // because Runs copies the ids into vectors of their own; a list must not keep a span of one of
    // these arrays.
    constexpr ModuleId kFirstStart[] = {M::ProfLoad, M::DbGame, M::FEQuickLoad};
    constexpr ModuleId kFeLoad[] = {M::ProfLoad, M::FEQuickLoad};
    constexpr ModuleId kFeQuickLoad[] = {M::FEQuickLoad};
    constexpr ModuleId kMenusRunning[] = {M::IGStateActivate};
    constexpr ModuleId kMatchLoad[] = {M::ProfLoad, M::MemAudit, M::DMMaterial, M::IGQuickLoad, M::BitStream};
    // The loading run without ProfLoad, IGQuickLoad and BitStream. The move from 2 to 3 thus drops
    // these three from the list and leaves the rest in the same order.
    constexpr ModuleId kMatchRun[] = {M::MemAudit, M::DMMaterial};
    constexpr ModuleId kOfficeLoad[] = {M::ProfLoad, M::OFQuickLoad};
    // Goes between the office's head and tail in 28, 29 and 30 but is left out of 25, 26 and 27,
    // so it first appears when creation moves from 27 to 28.
    constexpr ModuleId kAfterCreation[] = {M::OFPostSkivorCreate};
    constexpr ModuleId kOfficeEnvironment[] = {M::ScheduleMan, M::OFEnvMgr};
    constexpr ModuleId kCreation[] = {M::OFEnvMgr, M::OFSkivorCreate};
    // Built once, at the first call. For a state that stood in two rows the later row would win,
    // since the constructor of ModuleArrays overwrites the earlier index.
    static const std::vector<StateList> lists = {
        {Group::System, {0}, Runs({kSystemHead, kFeQuickLoad, kSystemTail})},
        {Group::System, {1}, Runs({kSystemHead, kSystemTail})},
        {Group::InGame, {2}, Runs({kMatchLoad, kMatch})},
        {Group::InGame, {3}, Runs({kMatchRun, kMatch})},
        {Group::InGame, {4, 5}, {M::MemAudit, M::TeamDb}},
        {Group::MainFE, {9, 10, 11, 12}, Runs({kFeLoad, kFrontEndBase, kFrontEndMenus})},
        {Group::MainFE, {7}, Runs({kFirstStart, kFrontEndBase})},
        {Group::MainFE, {8}, Runs({kFeQuickLoad, kFrontEndBase})},
        {Group::MainFE, {13}, Runs({kFrontEndBase, kFrontEndMenus})},
        {Group::MainFE, {14, 15, 16, 17, 18, 19}, Runs({kFrontEndBase, kFrontEndMenus, kMenusRunning})},
        {Group::MainFE, {20, 21, 22, 23, 24}, {M::MemAudit}},
        {Group::OffField, {28}, Runs({kOfficeLoad, kOfficeHead, kAfterCreation, kOfficeTail, kOfficeEnvironment})},
        {Group::OffField, {29}, Runs({kOfficeHead, kAfterCreation, kOfficeTail, kOfficeEnvironment})},
        {Group::OffField, {30}, Runs({kOfficeHead, kAfterCreation, kOfficeTail})},
        {Group::OffField, {25}, Runs({kOfficeLoad, kOfficeHead, kOfficeTail, kCreation})},
        {Group::OffField, {26}, Runs({kOfficeHead, kOfficeTail, kCreation})},
        {Group::OffField, {27}, Runs({kOfficeHead, kOfficeTail})},
        {Group::OffField, {31, 32, 33}, {M::MemAudit}},
        {Group::Debug, {40}, {M::Debug}},
        {Group::Online, {34}, {}},
        {Group::Online, {35, 38}, {M::MemAudit, M::Wryl}},
        {Group::Online, {36, 37}, {M::Wryl, M::MemAudit, M::WrylFE, M::MemCardResources, M::MemCard, M::SaveLoad}},
        {Group::Online, {39}, {M::Wryl}},
        {Group::Loading, {41}, {M::Loading}},
        {Group::Loading, {42}, {M::Loading}},
        {Group::Loading, {43, 45, 47, 48, 49, 54}, {M::Loading, M::LoadingFE}},
        {Group::Loading, {44, 50, 53}, {M::Loading, M::LoadingFEToInGame}},
        {Group::Loading, {46, 51, 52}, {M::Loading, M::LoadingOffField}},
    };
    return lists;
}

/// The lists as the manager takes them: one array of module objects per list.
struct ModuleArrays {
    // One array for each row of StateLists, in the same order. The module pointers are kept until
    // the program ends, so the objects that Module returns must live as long.
    std::vector<std::vector<core::ModuleBase*>> arrays;
    // Indexed by the state number itself and holding a position in arrays. Each listed state must
    // lie between 0 and 63, as the constructor does not check it; the highest now is 54.
    std::array<int16_t, 64> listOfState{};

    ModuleArrays()
    {
        // The array starts out as zeros, and zero is a valid position, that of the System group's
        // boot list. Without the fill a state that no row names, such as 6, would get the boot
        // modules.
        listOfState.fill(-1);
        for (const StateList& list : StateLists()) {
            std::vector<core::ModuleBase*> modules;
            for (ModuleId id : list.modules)
                modules.push_back(&Module(id));
            // Must come before the array is added, while the size is still the position that it
            // will take. For the row of states 4 and 5 four arrays are there already, so both get
            // 4; after the push they would get 5, the list of the front end's loading states.
            for (int32_t state : list.states)
                listOfState[static_cast<size_t>(state)] = static_cast<int16_t>(arrays.size());
            arrays.push_back(std::move(modules));
        }
    }
};

const ModuleArrays& Arrays()
{
    static const ModuleArrays arrays;
    return arrays;
}

// Ties one Group value to its tables and passes the manager's calls on. It keeps views of the name
// and tables, not copies, so what it is given must outlive it; here these are string literals and
// constant arrays.
class GameGroup final : public core::ModuleGroup {
public:
    GameGroup(Group group, std::string_view name, std::span<const GroupStateName> states,
              std::span<const GroupTransition> moves)
        : group_(group), name_(name), states_(states), moves_(moves)
    {}

    [[nodiscard]] std::string_view Name() const override { return name_; }
    [[nodiscard]] std::span<const GroupStateName> States() const override { return states_; }
    [[nodiscard]] std::span<const GroupTransition> Transitions() const override { return moves_; }
    [[nodiscard]] core::ModuleList ModulesFor(GroupState state) const override
    {
        // ModulesForState answers for a state of any group, so the state is first looked for among
        // this group's own. State 13 asked of the match's group gives an empty list, although the
        // front end has modules for it.
        const bool own =
            std::ranges::any_of(states_, [state](const GroupStateName& entry) { return entry.state == state; });
        return own ? ModulesForState(state) : core::ModuleList{};
    }

protected:
    void Update() override { RunGroupUpdate(group_, static_cast<State>(GetState())); }
    // This can start another group while the change is still under way: the online move from 38 to
    // 39 activates the match's group, and the one from 35 to 34 activates the front end or quits.
    // RunGroupChange returns true on each of its paths.
    bool OnChange(GroupState oldState, GroupState newState) override
    {
        return RunGroupChange(group_, static_cast<State>(oldState), static_cast<State>(newState));
    }
    // For the loading group this can take a while: before any state but 42 the menus are closed
    // and stepped here, up to 300 times.
    void OnBeginChange(GroupState newState) override { RunGroupBeginChange(group_, static_cast<State>(newState)); }

private:
    Group group_;
    std::string_view name_;
    std::span<const GroupStateName> states_;
    std::span<const GroupTransition> moves_;
};

class GameModuleManager final : public core::ModuleManager {
public:
    // The order must be that of the Group enum, since Index uses a group's value as its position.
    // A wrong number of entries does not compile, because GameGroup has no default constructor,
    // but two entries swapped would go unnoticed and send calls to the wrong group.
    GameModuleManager()
        : groups_{GameGroup(Group::System, "System Group", kSystemStates, kSystemMoves),
                  GameGroup(Group::InGame, "InGame_Group", kInGameStates, kInGameMoves),
                  GameGroup(Group::MainFE, "MainFEGroup", kMainFeStates, kMainFeMoves),
                  GameGroup(Group::OffField, "OffFieldGroup", kOffFieldStates, kOffFieldMoves),
                  GameGroup(Group::Debug, "Debug_Group", kDebugStates, {}),
                  GameGroup(Group::Online, "Online Group", kOnlineStates, kOnlineMoves),
                  GameGroup(Group::Loading, "Loading Group", kLoadingStates, kLoadingMoves)}
    {}
    // GetGroup is protected in this class, so this is how the free GetGroup below reaches a group.
    // The index is not checked.
    GameGroup& At(size_t index) { return groups_[index]; }

protected:
    [[nodiscard]] size_t GroupCount() const override { return kGroupCount; }
    [[nodiscard]] core::ModuleGroup& GetGroup(size_t index) override { return groups_[index]; }

private:
    std::array<GameGroup, kGroupCount> groups_;
};

// Returns the class itself and not its base, as At is not part of core::ModuleManager. The manager
// is made at the first call.
GameModuleManager& TheManager()
{
    static GameModuleManager manager;
    return manager;
}

size_t Index(Group group)
{
    return static_cast<size_t>(group);
}

}  // namespace

core::ModuleManager& GetModuleManager()
{
    return TheManager();
}

core::ModuleGroup& GetGroup(Group group)
{
    return TheManager().At(Index(group));
}

// The bare answer, with no regard to the Debug group. The Is...Running functions below add that
// and turn false while Debug is active.
bool IsGroupActive(Group group)
{
    return GetModuleManager().IsGroupActive(Index(group));
}

State GetGroupState(Group group)
{
    return static_cast<State>(GetModuleManager().GetState(Index(group)));
}

// Leaves the in-game flag alone, since a new state does not by itself change which groups are
// active. Where a state change does start a group, it does so through ActivateGroup, which sets
// the flag.
bool SetGroupState(Group group, State state)
{
    return GetModuleManager().SetState(Index(group), static_cast<int32_t>(state));
}

namespace {

/// The franchise and the match read whether the match's group runs from the franchise's own flag: it is raised as
/// the match's group comes up, so that its modules start as a match's, and follows the groups after every change.
/// The franchise's answers that a match keeps (its game mode, its week) are read afresh by each match and after it.
void SetInGameFlag(bool running)
{
    // Only a real change of the flag drops the kept answers. A match that starts normally sets the
    // flag twice, before and after the activation, and the second call finds it raised already and
    // resets nothing.
    if (running != franchise::IsInGameRunning())
        franchise::ResetGameStateCaches();
    franchise::SetInGameRunning(running);
}

// Runs the activation that it is given with the flag set on both sides of it, so that the two
// overloads of ActivateGroup keep the same order.
template <typename Change>
bool ChangeGroups(Group group, Change change)
{
    // With Debug active the match does not count as running, so the flag is not raised ahead. It
    // goes up when Debug is deactivated and the match's group is still active.
    if (group == Group::InGame && !IsGroupActive(Group::Debug))
        SetInGameFlag(true);
    const bool changed = change();
    // Works the flag out again from the groups instead of trusting the value set above. An
    // activation of the match that failed lowers it again, and so does activating Debug over a
    // running match.
    SetInGameFlag(IsInGameRunning());
    return changed;
}

}  // namespace

bool ActivateGroup(Group group)
{
    return ChangeGroups(group, [&] { return GetModuleManager().Activate(Index(group)); });
}

bool ActivateGroup(Group group, State state)
{
    return ChangeGroups(group, [&] { return GetModuleManager().Activate(Index(group), static_cast<int32_t>(state)); });
}

bool DeactivateGroup(Group group)
{
    // The match's modules stop as a match's; the flag follows the groups once they have.
    const bool changed = GetModuleManager().Deactivate(Index(group));
    // This can also raise the flag: when Debug is deactivated over an active match,
    // IsInGameRunning turns true again. Here the flag follows the change, whereas an activation of
    // the match raises it beforehand.
    SetInGameFlag(IsInGameRunning());
    return changed;
}

bool IsInGameRunning()
{
    return IsGroupActive(Group::InGame) && !IsGroupActive(Group::Debug);
}

bool IsMainFERunning()
{
    return IsGroupActive(Group::MainFE) && !IsGroupActive(Group::Debug);
}

bool IsOffFieldRunning()
{
    // False while Debug is active, though RunGroupUpdate goes on updating the office then; it
    // holds back just the front end and the match.
    return IsGroupActive(Group::OffField) && !IsGroupActive(Group::Debug);
}

bool IsInFirstStart()
{
    const State state = GetGroupState(Group::MainFE);
    // The state counts only while the front end runs, so the answer is false in 7 or 8 too if the
    // group is inactive or Debug is active.
    return IsMainFERunning() && (state == State::FeFirstStart || state == State::FeFirstStartComplete);
}

// Takes a state of any group and does not ask which group it belongs to; ModulesFor makes that
// check.
core::ModuleList ModulesForState(int32_t state)
{
    const ModuleArrays& arrays = Arrays();
    if (state < 0 || static_cast<size_t>(state) >= arrays.listOfState.size())
        return {};
    const int16_t list = arrays.listOfState[static_cast<size_t>(state)];
    // A number that passes the range check but has no row, such as 6 or 60, ends here with an
    // empty list. The inactive online state 34 gives an empty list as well, from a row of its own,
    // so an empty answer does not prove that a state is unknown.
    return list < 0 ? core::ModuleList{} : core::ModuleList(arrays.arrays[static_cast<size_t>(list)]);
}

}  // namespace shell
