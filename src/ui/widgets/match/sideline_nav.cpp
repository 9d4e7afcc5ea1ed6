/*
 * Answers the script calls of the sideline bar and passes the screen's calls on to its movie.
 * SidelineNavNative finds a handler by name, and the handlers work on the pending sideline state
 * and on one shared list of players. GetNumListItems has to run before GetListItems or the choice
 * of a player, because it alone fills that list. A choice is tested when the movie asks about it
 * and again when a strategy is selected. Constructing a bar makes it the target of the SidelineNav
 * functions.
 */
#include "ui/widgets/match/sideline_nav.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "kiv/runtime/extension.h"
#include "pending/match.h"
#include "tdb/query.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"

namespace ui {

namespace {

using namespace tdb::literals;

constexpr int32_t kNoPlayer = 0x7fff;
// Counted in bytes over the joined name, so the space between first and last name takes one of the
// 22.
constexpr size_t kNameLimit = 22;
constexpr int32_t kChoiceScreen = 85;
constexpr int32_t kScreenLevel = 2;
// Both ends are barred: kinds 19 and 24 fail, 18 and 25 pass.
constexpr int32_t kFirstBarredKind = 19;
constexpr int32_t kLastBarredKind = 24;
// Indexed by group number, and the text ids do not follow that order: group 0 reads "SG08", group
// 4 reads "SG01".
constexpr std::array<const char*, kSidelineGroups> kGroupTitles{"SG08", "SG05", "SG07", "SG06", "SG01",
                                                                "SG02", "SG03", "SG04", "SG09"};
/// The groups whose players may only be given a strategy one by one.
constexpr std::array<int32_t, 2> kNoWholeGroup{0, 8};

// Shared by the natives and the SidelineNav functions. The list belongs to no bar, so it outlives
// a bar and stays until the next GetNumListItems.
struct SidelineNavState {
    SidelineNavController* current = nullptr;
    std::vector<int32_t> list;  ///< the group's players as last built
};
SidelineNavState nav;

kiv::KivValue* True()
{
    return kiv::KivNewBoolean(true);
}

std::optional<int32_t> Param(int32_t index)
{
    // Presence is tested first, so a missing argument comes back as nullopt and cannot be mistaken
    // for a number.
    if (!kiv::KivExtObject::GetParam(index))
        return std::nullopt;
    return GameScriptObject::GetParamInt(index);
}

/// The list's player of a choice index (index 0 is the group), or none.
int32_t ListPlayer(int32_t index)
{
    // Choice indices are one ahead of the vector because "ALL" takes 0. With three players, index
    // 3 gives list[2] and index 4 gives kNoPlayer.
    if (index < 1 || index > static_cast<int32_t>(nav.list.size()))
        return kNoPlayer;
    return nav.list[static_cast<size_t>(index - 1)];
}

bool ChoiceValid(int32_t index)
{
    const int32_t player = ListPlayer(index);
    // The kind is looked up for a listed player only; the whole group passes 0, which
    // SidelineChoiceValid ignores for index 0.
    const int32_t kind = index == 0 || player == kNoPlayer ? 0 : pending::SidelinePlayerKind(player);
    return SidelineChoiceValid(pending::SidelineCurrentGroup(), index, kind);
}

std::string PlayerName(int32_t player)
{
    if (player == kNoPlayer)
        return {};
    std::string first;
    std::string last;
    if (tdb::DbExec("select PFNA into ?, PLNA into ? from PLGA where PGID = ?"_q, &first, &last, player) !=
        tdb::DbResult::Ok) {
        // A failed query is logged and gives an empty name, so the player still keeps a row and
        // the rows after it keep their indices.
        std::fprintf(stderr, "The sideline found no match player %d.\n", player);
        return {};
    }
    std::string name = first + " " + last;
    if (name.size() > kNameLimit)
        name.resize(kNameLimit);
    return name;
}

kiv::KivValue* NativeNumListItems(kiv::KivValue*, int32_t)
{
    // Rebuilds the list that the later calls index into. The count includes the "ALL" row: five
    // players give 6.
    nav.list = pending::SidelineBuildList();
    return kiv::KivNewInteger(static_cast<int32_t>(nav.list.size()) + 1);
}

kiv::KivValue* NativeListItems(kiv::KivValue*, int32_t)
{
    // "ALL" goes first so that a row's position equals the choice index that ListPlayer and
    // SelectStrategy expect.
    std::vector<kiv::KivValue*> items{kiv::KivNewString("ALL")};
    for (const int32_t player : nav.list)
        items.push_back(kiv::KivNewString(PlayerName(player)));
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeListEnabled(kiv::KivValue*, int32_t)
{
    pending::SidelinePlayerListOpen(true);
    return True();
}

kiv::KivValue* NativeListDisabled(kiv::KivValue*, int32_t)
{
    pending::SidelinePlayerListOpen(false);
    return True();
}

kiv::KivValue* NativeSelectStrategy(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> index = Param(1);
    if (!index || !ChoiceValid(*index))
        return kiv::KivNewBoolean(false);
    // The choice is stored before the strategy screen is requested. A refused request is logged,
    // and the choice stays made.
    pending::SidelineChoose(*index);
    if (!ScreenRequestSubmit(kChoiceScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr))
        std::fprintf(stderr, "The sideline's strategy screen could not be requested.\n");
    return True();
}

kiv::KivValue* NativeSelectMotivation(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> motivation = Param(1);
    if (!motivation)
        return kiv::KivNewBoolean(false);
    pending::SidelineApplyMotivation(*motivation);
    return True();
}

kiv::KivValue* NativeStrategyIsValid(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> index = Param(1);
    return kiv::KivNewBoolean(index && ChoiceValid(*index));
}

kiv::KivValue* NativeGroupTitle(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString(SidelineGroupTitle(pending::SidelineCurrentGroup()));
}

kiv::KivValue* NativeInit(kiv::KivValue*, int32_t)
{
    // Input stays off from OnInit until the movie calls OnInputAllowed.
    pending::SidelineSetInputAllowed(false);
    return True();
}

kiv::KivValue* NativeInputAllowed(kiv::KivValue*, int32_t)
{
    pending::SidelineSetInputAllowed(true);
    return True();
}

struct NavNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
constexpr NavNative kNavNatives[] = {
    {"GetNumListItems", NativeNumListItems},
    {"GetListItems", NativeListItems},
    {"PlayerListEnabled", NativeListEnabled},
    {"PlayerListDisabled", NativeListDisabled},
    {"SelectStrategy", NativeSelectStrategy},
    {"SelectMotivation", NativeSelectMotivation},
    {"StrategyIsValid", NativeStrategyIsValid},
    {"GetSidelineGroupTitle", NativeGroupTitle},
    {"OnInit", NativeInit},
    {"OnInputAllowed", NativeInputAllowed},
};

}  // namespace

SidelineNavController::SidelineNavController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{
    nav.current = this;
}

SidelineNavController::~SidelineNavController()
{
    // A newer bar may have taken over before this one is destroyed; clearing without the test
    // would cut the newer bar off from the screen's calls.
    if (nav.current == this)
        nav.current = nullptr;
}

std::string SidelineGroupTitle(int32_t group)
{
    if (group < 0 || group >= kSidelineGroups)
        return {};
    return franchise::LookupUiText(kGroupTitles[static_cast<size_t>(group)]);
}

// The group range is tested first, so kNoSidelineGroup (255) fails for any index. For group 8,
// index 0 is refused, index 3 with kind 5 passes, and index 3 with kind 19 is refused.
bool SidelineChoiceValid(int32_t group, int32_t index, int32_t playerKind)
{
    if (group < 0 || group >= kSidelineGroups)
        return false;
    if (index == 0)
        return std::ranges::find(kNoWholeGroup, group) == kNoWholeGroup.end();
    return playerKind < kFirstBarredKind || playerKind > kLastBarredKind;
}

void SidelineNavSetGroupName(std::string_view title)
{
    if (!nav.current)
        return;
    // A string_view need not end in a null character, so the text is copied; the copy has to live
    // until Call returns because the argument array holds its pointer.
    const std::string text(title);
    const std::array<const char*, 1> arguments{text.c_str()};
    (void)nav.current->Call("SetGroupName", arguments);  // the movie's answer is of no use
}

void SidelineNavEnablePlayerList()
{
    if (nav.current)
        (void)nav.current->Call("EnablePlayerList");  // the movie's answer is of no use
}

void SidelineNavBack()
{
    if (nav.current)
        (void)nav.current->Call("Back");  // the movie's answer is of no use
}

kiv::KivHostFunction SidelineNavNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorSidelineNav)
        return nullptr;
    for (const NavNative& row : kNavNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
