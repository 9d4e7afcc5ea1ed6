// Stand-ins for what the on-field people ask of parts of the match that are not built yet: the match scene's drawn
// figures and stadium, the game plans of the play calling, the play designer's route art and the sideline's bench
// figures as drawn.
//
// The figures: a table of figures by their on-field object number, each keeping what the people's code hands it
// (placement, scales, side marker, look turns) and its flag word, whose bit 0 is the figure's visible bit that the
// rules read. Figures have no skeleton yet, so no bone can be found and no attachment is held.
#pragma once

#include "core/math/angle.h"
#include "core/math/matrix.h"
#include "core/math/vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace match {
struct FieldEntity;
struct FieldPlayer;
struct FormationRecord;
struct RouteArtBlock;
}  // namespace match

namespace pending {

/// Figure flag bits that the people's code sets or reads.
enum FigureFlag : uint16_t {
    kFigureVisible = 0x01,
    kFigureAnimated = 0x10,
    kFigureAuxiliary = 0x20,  ///< also: the body is fixed
    kFigureMarked = 0x4000,
};

/// The appearance options a figure takes (0-40), each a value and a second value.
inline constexpr size_t kFigureOptionCount = 41;
/// The body weights of a figure's weight set: a zero, then one for each body byte.
inline constexpr size_t kFigureBodyWeights = 17;

struct SceneFigure {
    std::array<std::array<int32_t, 2>, kFigureOptionCount> options{};
    std::array<int32_t, kFigureBodyWeights> bodyWeights{};
    uint8_t jerseyNumber = 0;
    core::Vec3T position{};
    core::Angle heading = 0;
    float scale = 1.0f;
    float secondScale = 1.0f;
    uint8_t sideMarker = 0;
    uint16_t flags = kFigureVisible | kFigureAnimated;
    std::array<int32_t, 2> lookTurns{};      ///< the applied look turns that the figure shows
    std::array<int16_t, 6> lookRotations{};  ///< the head look's neck rotations (two bones, three angles each)
    uint8_t kind = 0;
    uint16_t index = 0;
    uint8_t group = 0;
    uint8_t expression = 0;
    bool registered = false;
};

/// Figures of every on-field person: 22 players, 5 referees, 2 ball boys, 6 chain gang, and the staff.
inline constexpr uint16_t kSceneFigureCount = 96;
/// The figure of a person of that entity kind and overall index; none when the table has no room.
[[nodiscard]] std::optional<uint16_t> FigureForPerson(uint8_t kind, uint16_t index);
/// The figure of that number; null for none or a number past the table.
[[nodiscard]] SceneFigure* FigureAt(uint16_t figure);
void FigureRegister(uint16_t figure, uint8_t kind, uint16_t index, uint8_t group);
/// Every figure back to its start state.
void FiguresReset();
/// A bone's matrix in the figure's space; none, since figures have no skeleton yet.
[[nodiscard]] std::optional<core::Mat4> FigureBoneMatrix(uint16_t figure, int32_t bone);
/// The figure's held-item attachment bone, -1 for none.
[[nodiscard]] int32_t FigureAttachmentBone(uint16_t figure);
/// Where the goal post's marker stands across the field for the side, which the stadium's scene will know; until
/// then the uprights' half width.
[[nodiscard]] float MarkerLateralOffset(int32_t side);
/// Whether the person's figure is in a state in which a scripted animation must first settle his pose; the scene
/// code keeps no such state yet, so none is.
[[nodiscard]] bool SceneNeedsSettle(const match::FieldEntity& person);
/// The on-field draw filter switch that the scene code's player draw reads; nothing is drawn yet, so there is
/// nothing to filter and the switch is not kept.
void SetOnFieldDrawFilter(bool on);
/// The text on a figure's jersey; no figure draws one yet, so it is not kept.
void FigureSetJerseyName(uint16_t figure, std::string_view name);
/// One appearance option of the figure, kept in its table entry for the figure code to draw once it exists; an
/// option past the figure's list is ignored.
void FigureSetOption(uint16_t figure, int32_t option, int32_t value, int32_t second = 0);
/// The figure's body weights (its weight set 4), kept in its table entry.
void FigureSetBodyWeights(uint16_t figure, const std::array<int32_t, kFigureBodyWeights>& weights);
/// The number on the figure's jersey, kept; its digits are drawn by the figure code once it exists.
void FigureSetJerseyNumber(uint16_t figure, uint8_t number);
/// What the figure code decides of a figure's looks, which it does not yet: whether it keeps a head of its own
/// (none does), whether it forces the arm tattoos off (none does) or shows one of an arm (each does).
[[nodiscard]] bool FigureKeepsOwnHead(uint16_t figure);
[[nodiscard]] bool FigureForcesTattoosOff(uint16_t figure);
[[nodiscard]] bool FigureAllowsTattoo(uint16_t figure, int32_t arm);
/// The front end's stock options of a figure, which the figure code will apply; none are kept.
void FigureApplyDefaultOptions(uint16_t figure);
/// The figure's team and player; the figure code is not built, so nothing is linked.
void FigureSetPlayer(uint16_t figure, int32_t team, int32_t playerId);
/// The figure takes the dirt entry that the uniform dirt keeps for the player; the uniform dirt is not built, so
/// there is none to take.
void FigureLinkDirt(uint16_t figure, int32_t playerId);
/// The figure's options back to the figure code's own, which are not kept: the table's are cleared.
void FigureResetOptions(uint16_t figure);
/// The side's uniform textures drawn afresh, and every figure marked for it rebuilt; nothing is drawn yet.
void SideUniformTexturesRefresh(int32_t side);
void FiguresRebuildMarked();

/// The figure's facial expression from the player's reaction state (1 -> 7, 2 -> 8, 3 -> 6, 4 -> 3, 5 -> 4, else
/// 0; a change is stored with a cosmetic random bit 7 and the figure told to change). Figures draw no face yet, so
/// nothing is set.
void FigureExpressionUpdate(match::FieldPlayer& player);

/// Whether a player whose queued action has waited out its countdown can take it up now, and his preparation for
/// it, which the physical play engine will decide; until it does every player can, and nothing is prepared.
[[nodiscard]] bool PlayerCanTakePendingAction(const match::FieldPlayer& player);
void PlayerPrepareForPendingAction(match::FieldPlayer& player);

/// The active game plan's situations and the plays each holds, which the play calling's game plans will keep; until
/// they are built no situation holds a play, and nothing is added or removed.
inline constexpr int32_t kGamePlanSituations = 18;
[[nodiscard]] bool GamePlanSlotHasPlay(int32_t situation, int32_t play);
void GamePlanRemovePlay(int32_t situation, int32_t play);
[[nodiscard]] int32_t GamePlanSlotCount(int32_t situation);
void GamePlanAddPlay(int32_t situation, int32_t play, bool offense);

/// The play art of the designer: each player's assignment script drawn as route points from his spot, for the
/// eleven players of a side. The route-art builder is not built yet, so no points are drawn and the art is kept.
void PlayArtRebuild(std::span<match::RouteArtBlock> art, const match::FormationRecord& formation, bool offense);

/// The sideline's bench figures of the slots in the mask shown or hidden; true when every such figure was shown
/// before. No bench figures are built, so the stand-in keeps only which slots were last shown (every slot at first)
/// for whoever asks.
bool SidelineSetVisible(uint32_t mask, bool show);
[[nodiscard]] uint32_t SidelineShownSlots();

/// The bench figures' animation, every frame of the match; no bench figures are built, so nothing moves.
void UpdateBenchFigures(float steps);

}  // namespace pending
