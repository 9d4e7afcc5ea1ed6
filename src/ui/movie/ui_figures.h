// The two staff figures that the menus show in their "Skivor" boxes. While they are up, each figure is the lead of a
// scene of the people's actor row, played in an actor slot of its own, and both figures' clips move on each tick.
// The figures themselves belong to the front end's population; this only gives them their scenes and their time.
// Started once until stopped; main thread only.
#pragma once

#include "core/resource/resource_file.h"

#include <array>
#include <cstdint>

namespace ui {

/// Takes a share of the actor slots over the animation data file, reserves the people's row and starts each
/// figure's scene, stepped once. A scene that cannot be had (no data file, a row or scene missing, no slot free)
/// leaves its figure with no slot; the figures still animate. Nothing while the figures are up.
void StartUiFigures(core::ResFileT* animData);
/// Releases both slots and the row, and gives the share of the slots back.
void StopUiFigures();
/// Each main-loop tick while up: steps both slots (a scene that is over frees its slot) and moves the staff figures'
/// clips on by two ticks.
void StepUiFigures();
[[nodiscard]] bool UiFiguresActive();
/// The actor slot of each figure, or office::kNoActorSlotIndex.
[[nodiscard]] std::array<uint8_t, 2> UiFigureSlots();

}  // namespace ui
