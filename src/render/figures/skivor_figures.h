// The skivor population of a scene: one sideline figure (a game object of the skivor type) for each staff member of
// both teams, and the head skivor characters (head_skivors.h) that the office and meetings show. Starting it builds
// what every figure shares (part rows, appearance records, texture slots) for all of them at once; stopping it takes
// everything down again. The figure table holds the figures by index, in the order their teams' staff is counted:
// team A's roles 0 to 15, then team B's. While the draw switch is off no sideline figure is drawn, but their looks
// still change through the change system (skivor_changes.h). A figure flagged for the separate hand models wears
// them in place of its body's own hands whenever both are loaded; every other figure shows its body's hands. While a
// match runs each figure breathes in the cold through a breath emitter of the match's effects.
#pragma once

#include "render/figures/character.h"
#include "render/figures/figure_draw.h"
#include "render/figures/skivor_parts.h"
#include "render/figures/skivor_textures.h"
#include "render/scene/game_objects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace render {

struct BreathEmitter;

inline constexpr size_t kStaffRoles = 16;
/// How many staff members of each role a team brings.
using SkivorStaffCounts = std::array<uint8_t, kStaffRoles>;
inline constexpr int32_t kNoEnvMapItem = -1;
/// The staff role that stands for the team's owner: his figure shows an owner's row, not a skivor's.
inline constexpr uint8_t kFigureOwnerRole = 14;
/// The row a staff figure shows: the scene's staff roster answers by side and role; -1 for nobody.
using SkivorPersonOf = std::function<int32_t(int32_t side, uint8_t role)>;

/// Object list priorities of the figures: while a match runs they are drawn late, among the people.
inline constexpr uint16_t kFigureMatchPriority = 13;
inline constexpr uint16_t kFigureScenePriority = 2;

/// Where the population stands, which decides its draw order, its textures and what it keeps loaded.
enum class SkivorSceneKind : uint8_t { Match, FrontEnd, Office };

struct SkivorPopulationSpec {
    SkivorStaffCounts teamA{};
    SkivorStaffCounts teamB{};
    uint32_t heads = 0;
    int32_t envMapItem = kNoEnvMapItem;
    SkivorSceneKind scene = SkivorSceneKind::Office;
    /// A practice drill brings only team A's staff.
    bool practiceDrill = false;
    /// The game state already names the people the head skivor characters show, so they are not made blank.
    bool headsNamed = false;
    /// The list the figures and head skivor characters run in; none leaves them in their table only.
    GameObjList* list = nullptr;
    /// Whom each staff figure shows; without it the figures show nobody in particular.
    SkivorPersonOf personOf;
    /// The flags every staff figure is made with (SkivorFigureFlag).
    uint32_t figureFlags = 0;
};

/// What was built: the figure and head counts, and how the shared models and the textures came up (the figures
/// exist either way; without their files they keep their looks but have nothing to be drawn with).
struct SkivorPopulation {
    uint32_t figures = 0;
    uint32_t heads = 0;
    bool models = false;
    SkivorTextureResult textures = SkivorTextureResult::Ok;
    uint32_t partsMissing = 0;  ///< part models that could not be bound to their figures
    [[nodiscard]] uint32_t Count() const { return figures + heads; }
};

/// How the population's figures may be culled: in the office, where the office camera measures them each frame, by
/// view; elsewhere (a match, the menus) never.
[[nodiscard]] FigureCulling SkivorFiguresCulling();

/// Bits of a figure's flag word.
enum SkivorFigureFlag : uint32_t {
    kFigureBreathRate = 0x4,   ///< his breath emitter is driven at full rate as it steps
    kFigureHandModels = 0x20,  ///< he wears the separate hand models in place of his body's own hands
};

/// The models a figure is drawn with, as its init record hands them over.
enum FigureModelSet : size_t { kFigureBodySet, kFigureBaseHeadSet, kFigureLeftHandSet, kFigureRightHandSet };
inline constexpr size_t kFigureModelSets = 4;

/// A sideline figure, as the object pool holds it.
struct SkivorFigure {
    GameObj header;
    uint32_t index = 0;
    int32_t person = -1;
    int32_t side = 0;
    uint8_t role = 0;
    uint32_t flags = 0;
    uint32_t serial = 0;
    uint32_t secondSerial = 0;
    float scale = 1.0f;
    bool envMap = false;
    bool shown = true;
    std::array<const LodSet*, kFigureModelSets> models{};
    BreathEmitter* breath = nullptr;  ///< only while a match runs
};

/// Builds the population (an earlier one is stopped first); the counts are of the figures actually made.
SkivorPopulation SkivorFiguresStart(const SkivorPopulationSpec& spec);
void SkivorFiguresStop();
[[nodiscard]] bool SkivorFiguresRunning();
/// The kind of scene the population was built for.
[[nodiscard]] SkivorSceneKind SkivorFiguresScene();

/// Makes the figure of that index for a staff member of the side, with those flags; none when there is no
/// population, the index is taken or past the table, or the pool is empty.
SkivorFigure* SkivorFigureCreate(uint32_t index, int32_t side, uint8_t role, int32_t person = -1, uint32_t flags = 0);
[[nodiscard]] SkivorFigure* SkivorFigureAt(uint32_t index);
[[nodiscard]] uint32_t SkivorFigureCount();
/// The serial the next figure takes after its texture serial.
[[nodiscard]] uint32_t SkivorSecondSerial();

/// Where the figure stands and which way it faces (a binary angle); nothing for a figure outside the table.
void SkivorFigurePlace(uint32_t index, core::Vec3T position, core::Angle heading);
/// The figure's character; null outside the table.
[[nodiscard]] const Character* SkivorFigureCharacter(uint32_t index);
/// How many times life size the figure is drawn, about the point it stands on; nothing outside the table.
void SkivorFigureSetScale(uint32_t index, float scale);
/// Holds the figure as he stands, or lets him go again (head_skivors.h, `HeadSkivorSetFrozen`).
void SkivorFigureSetFrozen(uint32_t index, bool on);

using SkivorHandDisplays = std::array<SkivorPartDisplay, kSkivorHands>;
/// The figure's separate hands' displays, left and right, empty unless he wears them; null outside the table.
[[nodiscard]] const SkivorHandDisplays* SkivorFigureHandDisplays(uint32_t index);

/// Moves every figure's clip on by the ticks and poses it; the head skivor characters move in their own handler.
void SkivorFiguresAnimate(float ticks);

/// Registers the type for that many objects with the sideline figures' init and destroy and, in the list when one
/// is given, their draw as its stage handler; the draw switch comes on.
[[nodiscard]] core::ErrorCode SkivorFigureTypeRegister(GameObjList* list, GameObjType type, uint32_t count);

/// Whether a figure's hands are chosen by his flag, or forced to his body's own.
enum class HandsForce : uint8_t { AsFlagged, BodyHands };
/// A figure flagged for the separate hand models, not forced, wears them (each hand's group 0 shows variant 0) and
/// his body's own hands are hidden; otherwise his hand displays are emptied and his body's hands shown.
void SkivorFigureHands(SkivorFigure& figure, HandsForce force);
/// Builds the figure's hand displays from his hand sets and chooses his hands; a figure whose hand sets are not
/// both loaded keeps his body's hands, whatever his flag.
void SkivorFigureHandsBuild(SkivorFigure& figure);

/// Turns the figures' breathing on or off.
void SkivorFigureBreathing(bool on);
/// While breathing is on, the figure's breath emitter steps when the match's breathing switch is on and stops when
/// it is off; a figure flagged for it is driven at full rate as well. Nothing for a figure without an emitter.
void SkivorFigureBreathStep(SkivorFigure& figure);
/// Sets the figures' breathing and the match's switch; whether the switch changed.
bool SkivorBreathingSet(bool on);

/// Returns the previous value.
bool SetSkivorFigureDrawSwitch(bool on);

/// The scene's picture ratio, which the menus set to 4/3 as they come up; kept for the scene's figures.
void SceneRatioSet(float ratio);
[[nodiscard]] float SceneRatio();

/// The menus' pose of a match side's figure (side 0 or 1): a flag and two values of the figure's states. A new state
/// replaces the kept one unless it is the same or the side is locked.
struct SideFigureState {
    int32_t flag = 0;
    int32_t first = 0;
    int32_t second = 0;
    bool operator==(const SideFigureState&) const = default;
};
/// Stores the side's state; false for a side other than 0 or 1, an unchanged state or a locked side.
bool SideFigureStateSet(int32_t side, SideFigureState state);
[[nodiscard]] SideFigureState SideFigureStateOf(int32_t side);
/// Locks or frees a side's state against changes.
void SideFigureStateLock(int32_t side, bool locked);
/// The stage handler of the figure type: draws a shown figure while the switch is on, once a match runs or its
/// change is ready. Returns 1 when it drew.
int32_t SkivorFigureDraw(GameObj* object, int32_t step);

// --- the staff on show, by side and position among the side's figures ---
void SkivorStaffShow(int32_t side, uint32_t member, bool on);
[[nodiscard]] bool SkivorStaffShown(int32_t side, uint32_t member);
void SkivorStaffShowFirstOnly(int32_t side);
void SkivorStaffHideAll();
void SkivorStaffShowAll();
[[nodiscard]] uint32_t SkivorStaffCount(int32_t side);

}  // namespace render
