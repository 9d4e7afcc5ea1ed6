// The corridor's people and pedestals: the head skivor of each of the league's 32 teams stands on a pedestal in his
// team's case ("HOL_CCI_<conference>_<division>_<place>"), 1.2 times life size, and the pedestals under a group of
// four cases (or under one chosen case) are lit. The pedestals are the scene's "PED_S_nn" entries (the first and last
// of each group of four) and "PED_T_nn" entries (the two between), dressed from four templates that the scene holds
// under "PED_S_on", "PED_T_on", "PED_S_off" and "PED_T_off". The figure slots: the first five show the best ranked
// skivor and stay hidden (the screens' boxes use them), and case k stands in slot k + 5. Main thread only.
#pragma once

#include "franchise/data/ids.h"
#include "office/rooms/scene_data.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <functional>

namespace office {

inline constexpr uint32_t kCorridorFigureSlots = 37;
inline constexpr uint32_t kCorridorFirstCaseSlot = 5;
inline constexpr float kCorridorFigureScale = 1.2f;

/// The corridor's scene as it is loaded: the pedestal templates are taken out of their entries, every pedestal is
/// dressed unlit, the 32 head skivors are read, the ranking is held for the user and the centre line found.
[[nodiscard]] tdb::DbResult CorridorDressScene(SceneList& scene);
/// Lets the templates, the pedestals' objects and the ranking go.
[[nodiscard]] tdb::DbResult CorridorUndressScene(SceneList& scene);

/// Every pedestal unlit, then those from `first` on (`count` of them) lit; the scene, when it is given, is dressed
/// to match.
void CorridorLightPedestals(int32_t first, int32_t count);
[[nodiscard]] bool CorridorPedestalLit(int32_t n);
/// Puts the lit or unlit object on each pedestal entry of the scene, as the lighting says.
void CorridorDressPedestals(SceneList& scene);
/// The template a pedestal of that kind (an end or a middle one) is dressed from, lit or not; null when the scene
/// lacks it.
[[nodiscard]] const OfficeSceneObject* CorridorPedestalTemplate(bool end, bool lit);
/// Dresses every pedestal unlit and then the first group lit, calling `bind` after each, so that both kinds of
/// object get their materials; then lights the group of the user's case (the first when he has none).
void CorridorBindPedestals(SceneList& scene, const std::function<void()>& bind);

/// The head skivor of each case's team, read afresh: role 0, else role 1; kNoSkivor when the team has neither.
void CorridorReadHeadSkivors();
[[nodiscard]] franchise::SkivorId CorridorCaseSkivor(int32_t index);
/// One case's head skivor read afresh (the screens follow whoever holds the post now); kNoSkivor past the cases.
franchise::SkivorId CorridorReadCaseSkivor(int32_t index);
/// The case whose head skivor is the user's; -1 when he stands in none.
[[nodiscard]] int32_t CorridorUserCase();
/// The middle of the corridor across its two sides: the mean of the first coordinates of its first and last case.
[[nodiscard]] float CorridorCentreLine();

/// The figure slots show their people: the best ranked skivor, hidden, in the first five, and each case's head
/// skivor on its locator at 1.2 times life size (a case without one, or without a locator, shows nobody).
void CorridorPlaceFigures(const SceneList& scene);
/// The figure slots show nobody any more: hidden, life size.
void CorridorReleaseFigures();
/// The figures' drawing data are built afresh and no slot is held frozen.
void CorridorRefreshFigures();
/// The placed figures near the camera are shown, those far down the corridor hidden.
void CorridorFigureVisibility(const std::array<float, 3>& camera);
[[nodiscard]] bool CorridorFigurePlaced(uint32_t slot);

}  // namespace office
