/*
 * Answers the movie's calls about the play designer's placement grid. PlayGridNative turns a
 * native's name into a handler from a fixed table; the handlers convert spots on the way in with
 * PlayGridToModel and on the way out with PlayGridToMovie. No state is kept here: the spots and
 * the designer's mode are read from the match code at each call. Parameter 0 of a call is the
 * grid's path, and a handler's own arguments follow from 1.
 */
#include "ui/widgets/match/play_grid.h"

#include "match/setup/play_designer.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

#include <array>
#include <vector>

namespace ui {

namespace {

constexpr size_t kKeyLimit = 256;
constexpr size_t kIllegalTextLimit = 128;
// Model column 0 is the middle of the grid and shows as 11, so -10..10 becomes 1..21.
constexpr int32_t kColumnOffset = 11;
constexpr int32_t kDefenseRowBase = 5;
constexpr const char* kDesignerClip = "_level0.OVERLAY_2.mContent.mPlayDesigner";

bool Offense()
{
    return match::CurrentDesignerMode() == match::DesignerMode::Offense;
}

/// The natives serve a grid that the movie has made.
bool HasInstance()
{
    return WidgetInstanceController(WidgetClass::SkivorGrid, TextParam(0, kKeyLimit)) != nullptr;
}

kiv::KivValue* True()
{
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{kiv::KivNewBoolean(true)});
}

// The six lifecycle natives share this handler, which does not ask whether the grid exists.
kiv::KivValue* Lifecycle(kiv::KivValue*, int32_t)
{
    return True();
}

kiv::KivValue* RetrieveInfo(kiv::KivValue*, int32_t)
{
    if (!HasInstance())
        return GameScriptObject::Undefined();
    // The answer is one flat list with three values for each player (column, row, name), so player
    // n starts at index 3 * n.
    std::vector<kiv::KivValue*> values;
    const bool offense = Offense();
    for (int32_t player = 0; player < static_cast<int32_t>(match::kFormationPositions); ++player) {
        const match::DesignerSpotView spot = match::DesignerSpotInfo(player);
        const GridSpot shown = PlayGridToMovie({spot.column, spot.row}, offense);
        values.push_back(kiv::KivNewInteger(shown.column));
        values.push_back(kiv::KivNewInteger(shown.row));
        values.push_back(kiv::KivNewString(spot.name));
    }
    return kiv::KivNewArray(values);
}

/// Moves the player, shows why a move was refused, and redraws the art; the marker goes where the model now holds
/// him.
kiv::KivValue* SetPlayerPos(kiv::KivValue*, int32_t)
{
    if (!HasInstance() || !kiv::KivExtObject::GetParam(3))
        return GameScriptObject::Undefined();
    const int32_t player = GameScriptObject::GetParamInt(1);
    // Read once, so that the wanted spot and the answered spot are converted for the same side.
    const bool offense = Offense();
    const GridSpot wanted =
        PlayGridToModel({GameScriptObject::GetParamInt(2), GameScriptObject::GetParamInt(3)}, offense);
    (void)match::DesignerMovePlayer(player, wanted.column, wanted.row);  // a refused move is told by its text
    // The text is asked for after the move, so it speaks of the formation as the model now has it;
    // at most 127 bytes of it go to the movie.
    std::string illegal = match::DesignerCheckText();
    if (illegal.size() >= kIllegalTextLimit)
        illegal.resize(kIllegalTextLimit - 1);
    if (illegal.empty()) {
        // Without a text the function is still called, with no argument, so the movie hears of it
        // after each move.
        CallMovieFunction(kDesignerClip, "VisRefreshIllegalText");
    } else {
        const std::array<const char*, 1> arguments = {illegal.c_str()};
        CallMovieFunction(kDesignerClip, "VisRefreshIllegalText", arguments);
    }
    match::DesignerRefreshArt();
    const match::DesignerSpotView spot = match::DesignerSpotInfo(player);
    const GridSpot shown = PlayGridToMovie({spot.column, spot.row}, offense);
    return kiv::KivNewArray(
        std::vector<kiv::KivValue*>{kiv::KivNewInteger(shown.column), kiv::KivNewInteger(shown.row)});
}

kiv::KivValue* IsPlayerPosAllowed(kiv::KivValue*, int32_t)
{
    if (!HasInstance() || !kiv::KivExtObject::GetParam(3))
        return GameScriptObject::Undefined();
    // The same conversion as in SetPlayerPos, but the model is only asked and nothing moves.
    const GridSpot wanted =
        PlayGridToModel({GameScriptObject::GetParamInt(2), GameScriptObject::GetParamInt(3)}, Offense());
    return kiv::KivNewBoolean(
        match::DesignerIsSpotAllowed(GameScriptObject::GetParamInt(1), wanted.column, wanted.row));
}

kiv::KivValue* SelectPlayer(kiv::KivValue*, int32_t)
{
    if (!HasInstance() || !kiv::KivExtObject::GetParam(1))
        return GameScriptObject::Undefined();
    match::DesignerSelectPlayer(GameScriptObject::GetParamInt(1));
    return True();
}

kiv::KivValue* IsModeOffense(kiv::KivValue*, int32_t)
{
    if (!HasInstance())
        return GameScriptObject::Undefined();
    return kiv::KivNewBoolean(Offense());
}

struct GridNative {
    std::string_view name;
    kiv::KivHostFunction handler;
};
// The count is part of the type: a new native needs it raised, and a removed one needs it lowered,
// or an empty row with a null handler stays behind.
constexpr std::array<GridNative, 11> kNatives = {{
    {"OnInit", Lifecycle},
    {"OnShutdown", Lifecycle},
    {"OnEnable", Lifecycle},
    {"OnDisable", Lifecycle},
    {"OnFocus", Lifecycle},
    {"OnBlur", Lifecycle},
    {"RetrieveInfo", RetrieveInfo},
    {"SetPlayerPos", SetPlayerPos},
    {"IsPlayerPosAllowed", IsPlayerPosAllowed},
    {"SelectPlayer", SelectPlayer},
    {"IsModeOffense", IsModeOffense},
}};

}  // namespace

// On offense model row 0 shows as -1 and row -6 as 5; on defense row 6 shows as -1 and row 0 as 5.
GridSpot PlayGridToMovie(GridSpot model, bool offense)
{
    return {model.column + kColumnOffset, offense ? -(model.row + 1) : kDefenseRowBase - model.row};
}

// Exact inverse of PlayGridToMovie, and the two must change together: offense movie row 5 gives -5
// - 1 = -6, defense movie row -1 gives 5 + 1 = 6.
GridSpot PlayGridToModel(GridSpot movie, bool offense)
{
    return {movie.column - kColumnOffset, offense ? -movie.row - 1 : kDefenseRowBase - movie.row};
}

kiv::KivHostFunction PlayGridNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorGrid)
        return nullptr;
    for (const GridNative& own : kNatives)
        if (own.name == native)
            return own.handler;
    return nullptr;
}

}  // namespace ui
