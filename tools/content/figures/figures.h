// The skivor figures' models, drawn by a small generator on the figure skeleton that every person shares: a
// low-polygon body (trousers or shorts, shirt and sleeves, hands, shoes) and a base head (face, eyes, nose, hair), each
// piece a box bound rigidly to one bone in the skeleton's rest pose, with the materials that skivor figures are
// dressed by. The body's own hands are its swap group 10, so that a figure may wear the separate left and right hand
// models (a palm, fingers and thumb on the hand bones, their group 0) in their place; its legs are its group 14,
// trousers or shorts over bare legs. The result is "skivores.dat" (item 1 the
// body, 2 the base head, 3 the whole figure, 0 the whole figure again as its first item, 4 and 5 the left and right
// hands), and the part files "headsets.dat", "hats.dat" and "glasses.dat": a headset, the hats (a cap, a fedora and
// a visor for each head shape, and the empty hat of a figure that wears none) and glasses.
#pragma once

#include "content/common/job.h"

#include <string>

namespace content {

/// The model text of one figure model ("body", "head", "whole", "lefthand", "righthand", "headset" or "glasses").
[[nodiscard]] std::string FigureModelText(std::string_view which);

void CompileFigures(const Job& job);

}  // namespace content
