/*
 * Answers the script calls of the depth diagram and the lineup editor: DepthNative finds a handler
 * by widget class and native name, and the handler reads its integer arguments, asks the depth or
 * roster model and wraps the answer as a script value. The diagram's calls name a spot, and
 * several of them also select it. The lineup's calls name a place within the selected spot or an
 * index into the pool, so what they return depends on the spot selected last. In the other
 * direction, the controllers register as the model's listener and pass its refresh on to their
 * movies.
 */
#include "ui/widgets/roster/depth_natives.h"

#include <array>
#include <optional>
#include <vector>

#include "kiv/runtime/extension.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/screen_flows.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/widgets/roster/roster_natives.h"

namespace ui {

namespace {

using franchise::kNoPlayer;
using franchise::PlayerId;
using W = WidgetClass;

// Both text limits count bytes of the string: 8 for position abbreviations and 32 for longer
// position texts.
constexpr size_t kShortLimit = 8;
constexpr size_t kNameLimit = 32;
constexpr int32_t kLowByte = 0xFF;

kiv::KivValue* Undefined()
{
    return GameScriptObject::Undefined();
}

// Shortens a text to at most limit bytes and leaves a shorter one as it is, so no text handed to a
// movie through it exceeds the limit.
std::string Cut(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Reads one integer argument of the running call, or nothing when IntegerParam refuses it. The
// optional keeps a failed read apart from a real 0, which is a valid spot or place number to pass
// on. The handlers here take their own arguments from index 1 upwards.
std::optional<int32_t> Param(int32_t index)
{
    int32_t value = 0;
    if (!IntegerParam(index, value))
        return std::nullopt;
    return value;
}

kiv::KivValue* Array(std::vector<kiv::KivValue*> values)
{
    return kiv::KivNewArray(values);
}

/// Jersey number, colour code and position abbreviation: "127" and -1 for no player.
std::array<kiv::KivValue*, 3> PlayerTriple(PlayerId player)
{
    return {kiv::KivNewInteger(RosterPlayerNumber(player)), kiv::KivNewInteger(DepthColourCode(player)),
            kiv::KivNewString(Cut(RosterPlayerPosition(player).abbreviation, kShortLimit))};
}

// The same three values as PlayerTriple, in the same order, wrapped as one script array for the
// depth, starter and pool data calls.
kiv::KivValue* TripleArray(PlayerId player)
{
    const std::array<kiv::KivValue*, 3> triple = PlayerTriple(player);
    return Array({triple.begin(), triple.end()});
}

/// The statistics page of a player, as the roster screens open it.
void ShowStats(PlayerId player)
{
    // The player list keeps a mode of its own, so the roster's mode is copied over before the page
    // opens.
    PlayerListState().mode = RosterState().mode;
    PlayerListOpenStats(player);
}

// The diagram.

kiv::KivValue* NumPlayers(kiv::KivValue*, int32_t)
{
    // Only the low byte of the count reaches the script: 11 stays 11, while 256 would read as 0.
    return kiv::KivNewInteger(DepthSpotCount() & kLowByte);
}

kiv::KivValue* PlayerIsValid(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    return spot ? kiv::KivNewBoolean(DepthPlayerAtSpot(*spot) != kNoPlayer) : Undefined();
}

kiv::KivValue* PlayerIdAt(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    return spot ? kiv::KivNewInteger(DepthPlayerAtSpot(*spot)) : Undefined();
}

kiv::KivValue* PlayerData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    if (!spot)
        return Undefined();
    // Reading a spot's data also selects that spot, so a movie that walks through all spots leaves
    // the last one read selected. The lineup natives then work on that spot.
    DepthSetSelectedSpot(*spot);
    const PlayerId player = DepthPlayerAtSpot(*spot);
    const std::array<kiv::KivValue*, 3> triple = PlayerTriple(player);
    const SpotPoint point = DepthSpotPoint(*spot);
    // The order differs from the triple's: number, colour, x, y, abbreviation, then whether a
    // player stands there. The movie reads by position, so the coordinates must stay between the
    // colour and the abbreviation.
    return Array({triple[0], triple[1], kiv::KivNewFloat(point.x), kiv::KivNewFloat(point.y), triple[2],
                  kiv::KivNewBoolean(player != kNoPlayer)});
}

kiv::KivValue* PositionData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    if (!spot)
        return Undefined();
    const SpotPoint point = DepthSpotPoint(*spot);
    // The text comes from the spot's list position, while the number at the end comes from
    // DepthSpotPosition; these are separate lookups and need not be interchangeable.
    return Array({kiv::KivNewString(Cut(RosterPositionText(DepthListPosition(*spot)), kNameLimit)),
                  kiv::KivNewFloat(point.x), kiv::KivNewFloat(point.y), kiv::KivNewInteger(DepthSpotPosition(*spot))});
}

kiv::KivValue* SetCurrentPlayer(kiv::KivValue*, int32_t)
{
    if (const std::optional<int32_t> spot = Param(1)) {
        // The model's selected spot and the roster's cursor are separate values, and both move
        // here: the lineup natives read the first, and CurrentPlayer returns the second.
        DepthSetSelectedSpot(*spot);
        RosterSetCurrentIndex(*spot);
    }
    return Undefined();
}

kiv::KivValue* CurrentPlayer(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(RosterCurrentIndex());
}

kiv::KivValue* SetCurrentRow(kiv::KivValue*, int32_t)
{
    // The row is kept by the depth model and not by the widget, so CurrentRow can return it
    // without looking up a controller.
    if (const std::optional<int32_t> row = Param(1))
        DepthSetCurrentRow(*row);
    return Undefined();
}

kiv::KivValue* CurrentRow(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(DepthCurrentRow());
}

kiv::KivValue* DepthCount(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    return spot ? kiv::KivNewInteger(DepthEntriesAtSpot(*spot)) : Undefined();
}

/// The chart shows a slot's starters and then its first backup, who stands behind all of them.
kiv::KivValue* StarterCount(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    return spot ? kiv::KivNewInteger(DepthStartersAtSpot(*spot)) : Undefined();
}

kiv::KivValue* DepthData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    const std::optional<int32_t> place = Param(2);
    if (!spot || !place)
        return Undefined();
    // The selection moves only after both arguments have been read, so a call that lacks one
    // leaves the selected spot alone.
    DepthSetSelectedSpot(*spot);
    return TripleArray(DepthEntry(*spot, *place).player);
}

kiv::KivValue* DepthPlayerValid(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    const std::optional<int32_t> place = Param(2);
    if (!spot || !place)
        return Undefined();
    // Unlike DepthData, this check does not touch the selected spot, so a movie can test places
    // without changing what the lineup shows.
    return kiv::KivNewBoolean(DepthEntry(*spot, *place).player != kNoPlayer);
}

kiv::KivValue* AttemptExit(kiv::KivValue*, int32_t)
{
    DepthAttemptExit();
    return Undefined();
}

kiv::KivValue* SelectSpot(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    if (!spot)
        return Undefined();
    // DepthSelectSlot takes no spot, so the selection has to be made before it is called.
    DepthSetSelectedSpot(*spot);
    // With a locked chart the spot still becomes the selected one, but the step deeper is left
    // out.
    if (!DepthChartLocked())
        (void)DepthSelectSlot();  // a refusal has shown its popup, or there is nowhere deeper to go
    return Undefined();
}

/// From a position's depth into its lineup, where the chart changes: a chart that may not change now says so here,
/// before the user has marked a place there for nothing.
kiv::KivValue* OpenLineup(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    if (!spot)
        return Undefined();
    DepthSetSelectedSpot(*spot);
    // The order of the tests matters: a locked chart ends the condition, and DepthLineupBlocked is
    // not asked at all. The step into the lineup follows only when both say no.
    if (!DepthChartLocked() && !DepthLineupBlocked())
        (void)DepthSelectSlot();  // a refusal has shown its popup, or there is nowhere deeper to go
    return Undefined();
}

kiv::KivValue* SpotStats(kiv::KivValue*, int32_t)
{
    if (const std::optional<int32_t> spot = Param(1))
        ShowStats(DepthPlayerAtSpot(*spot));
    return Undefined();
}

kiv::KivValue* SpotPositionText(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> spot = Param(1);
    return spot ? kiv::KivNewString(Cut(DepthListPositionText(*spot), kNameLimit)) : Undefined();
}

kiv::KivValue* AutoReorder(kiv::KivValue*, int32_t)
{
    DepthAutoReorderAsk();
    return Undefined();
}

// The lineup editor.

kiv::KivValue* StarterStats(kiv::KivValue*, int32_t)
{
    // The place is counted within the selected spot, so the same number means another player once
    // a different spot is selected.
    if (const std::optional<int32_t> place = Param(1))
        ShowStats(DepthEntryAtSelected(*place).player);
    return Undefined();
}

kiv::KivValue* PoolStats(kiv::KivValue*, int32_t)
{
    // The pool is the roster's secondary list, so the index is a row of that list and not a place
    // in the depth.
    if (const std::optional<int32_t> index = Param(1))
        ShowStats(RosterSecondaryId(*index));
    return Undefined();
}

kiv::KivValue* StarterValid(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> place = Param(1);
    return place ? kiv::KivNewBoolean(DepthEntryAtSelected(*place).player != kNoPlayer) : Undefined();
}

kiv::KivValue* LineupPositionText(kiv::KivValue*, int32_t)
{
    // The lineup's starters are the selected spot's, so its title names that spot: the roster list's cursor is a row
    // of players, which stops short of a spot past the list's count and would name another position.
    return kiv::KivNewString(Cut(DepthListPositionText(DepthSelectedSpot()), kNameLimit));
}

kiv::KivValue* NumStarters(kiv::KivValue*, int32_t)
{
    // Counts all entries of the selected spot with the call that DepthCount uses, not the smaller
    // question of starters that StarterCount asks. Places given to the other starter natives are
    // counted over the same entries.
    return kiv::KivNewInteger(DepthEntriesAtSpot(DepthSelectedSpot()));
}

kiv::KivValue* NumPools(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(RosterSecondaryCount());
}

kiv::KivValue* SwapWithPool(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> place = Param(1);
    const std::optional<int32_t> pool = Param(2);
    if (!place || !pool)
        return Undefined();
    // The boolean is the model's answer to the request, while undefined means that an argument was
    // missing and no request was made.
    return kiv::KivNewBoolean(DepthRequestSwapWithPool(*place, *pool));
}

kiv::KivValue* SwapWithStarter(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> place = Param(1);
    const std::optional<int32_t> other = Param(2);
    if (!place || !other)
        return Undefined();
    // Both numbers are places of the selected spot here, whereas SwapWithPool pairs a place with a
    // pool index.
    return kiv::KivNewBoolean(DepthRequestSwapWithStarter(*place, *other));
}

kiv::KivValue* StarterId(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> place = Param(1);
    return place ? kiv::KivNewInteger(DepthEntryAtSelected(*place).player) : Undefined();
}

kiv::KivValue* PoolId(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> index = Param(1);
    return index ? kiv::KivNewInteger(RosterSecondaryId(*index)) : Undefined();
}

kiv::KivValue* StarterData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> place = Param(1);
    return place ? TripleArray(DepthEntryAtSelected(*place).player) : Undefined();
}

kiv::KivValue* PoolData(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> index = Param(1);
    return index ? TripleArray(RosterSecondaryId(*index)) : Undefined();
}

kiv::KivValue* SetStoredValues(kiv::KivValue*, int32_t)
{
    const std::optional<int32_t> a = Param(1);
    const std::optional<int32_t> b = Param(2);
    const std::optional<int32_t> c = Param(3);
    // The three values are stored together or not at all, so a short call cannot leave a mix of
    // old and new ones.
    if (!a || !b || !c)
        return Undefined();
    DepthStoredValues() = {*a, *b, *c};
    return Undefined();
}

kiv::KivValue* StoredValues(kiv::KivValue*, int32_t)
{
    // The values live in the depth model rather than in a controller, so they do not depend on the
    // widget that stored them still being there.
    const std::array<int32_t, 3>& stored = DepthStoredValues();
    return Array({kiv::KivNewInteger(stored[0]), kiv::KivNewInteger(stored[1]), kiv::KivNewInteger(stored[2])});
}

// The widget class is part of the key because both classes use some of the same native names:
// RetrievePositionText leads to SpotPositionText for the diagram and to LineupPositionText for the
// lineup.
struct DepthNativeRow {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// The names must match the movies' calls letter for letter, since DepthNative compares them
// exactly. AttemptExit and AutoReorder are listed once for each class with a shared handler.
constexpr DepthNativeRow kDepthNatives[] = {
    {W::SkivorDepthPosition, "RetrieveNumPlayers", NumPlayers},
    {W::SkivorDepthPosition, "RetrievePlayerIsValid", PlayerIsValid},
    {W::SkivorDepthPosition, "RetrievePlayerID", PlayerIdAt},
    {W::SkivorDepthPosition, "RetrievePlayerData", PlayerData},
    {W::SkivorDepthPosition, "RetrievePositionData", PositionData},
    {W::SkivorDepthPosition, "SetCurrentPlayer", SetCurrentPlayer},
    {W::SkivorDepthPosition, "RetrieveCurrentPlayer", CurrentPlayer},
    {W::SkivorDepthPosition, "SetCurrentRow", SetCurrentRow},
    {W::SkivorDepthPosition, "RetrieveCurrentRow", CurrentRow},
    {W::SkivorDepthPosition, "RetrieveDepthCount", DepthCount},
    {W::SkivorDepthPosition, "RetrieveStarterCount", StarterCount},
    {W::SkivorDepthPosition, "RetrieveDepthData", DepthData},
    {W::SkivorDepthPosition, "IsDepthPlayerValid", DepthPlayerValid},
    {W::SkivorDepthPosition, "AttemptExit", AttemptExit},
    {W::SkivorDepthPosition, "SelectPlayer", SelectSpot},
    {W::SkivorDepthPosition, "OpenLineup", OpenLineup},
    {W::SkivorDepthPosition, "RequestPlayerStats", SpotStats},
    {W::SkivorDepthPosition, "RetrievePositionText", SpotPositionText},
    {W::SkivorDepthPosition, "AutoReorder", AutoReorder},
    {W::SkivorDepthLineup, "RequestPlayerStatsForStarter", StarterStats},
    {W::SkivorDepthLineup, "RequestPlayerStatsForPool", PoolStats},
    {W::SkivorDepthLineup, "IsStarterValid", StarterValid},
    {W::SkivorDepthLineup, "RetrievePositionText", LineupPositionText},
    {W::SkivorDepthLineup, "RetrieveNumStarters", NumStarters},
    {W::SkivorDepthLineup, "RetrieveNumPools", NumPools},
    {W::SkivorDepthLineup, "RequestPlayerSwapWithPool", SwapWithPool},
    {W::SkivorDepthLineup, "RequestPlayerSwapWithStarter", SwapWithStarter},
    {W::SkivorDepthLineup, "AttemptExit", AttemptExit},
    {W::SkivorDepthLineup, "RetrieveStarterPlayerID", StarterId},
    {W::SkivorDepthLineup, "RetrievePoolPlayerID", PoolId},
    {W::SkivorDepthLineup, "RetrieveStarterPlayerData", StarterData},
    {W::SkivorDepthLineup, "RetrievePoolPlayerData", PoolData},
    {W::SkivorDepthLineup, "SetStoredValues", SetStoredValues},
    {W::SkivorDepthLineup, "RetrieveStoredValues", StoredValues},
    {W::SkivorDepthLineup, "AutoReorder", AutoReorder},
};

}  // namespace

DepthPositionController::DepthPositionController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{
    // The model gets a plain pointer to this controller, which therefore has to be withdrawn
    // before the object is gone.
    DepthSetListener(this);
}

DepthPositionController::~DepthPositionController()
{
    // Passing this tells the model which listener is leaving, which matters when a newer widget
    // has registered in the meantime.
    DepthClearListener(this);
}

void DepthPositionController::DepthRefresh()
{
    (void)Call("Refresh");
}

DepthLineupController::DepthLineupController(ControllerKind kind, std::string path)
    : WidgetController(kind, path), UiMovieTarget(path)
{
    // The lineup registers in the same way as the diagram and takes over the same listener role.
    DepthSetListener(this);
}

DepthLineupController::~DepthLineupController()
{
    DepthClearListener(this);
}

void DepthLineupController::DepthRefresh()
{
    (void)Call("SetupData");
}

kiv::KivHostFunction DepthNative(WidgetClass widgetClass, std::string_view native)
{
    // Both parts of the key must match; an unlisted pair falls through to null.
    for (const DepthNativeRow& row : kDepthNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
