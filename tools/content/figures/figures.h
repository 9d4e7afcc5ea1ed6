// The skivor figures' models, drawn by a small generator on the figure skeleton that every person shares: a
// low-polygon body (trousers, shirt and sleeves, hands, shoes) and a base head (face, eyes, nose, hair), each piece a
// box bound rigidly to one bone in the skeleton's rest pose, with the materials that skivor figures are dressed by.
// The result is "skivores.dat" (item 1 the body, 2 the base head, 3 the whole figure, 0 the whole figure again as its
// first item), and the part files "headsets.dat", "hats.dat" and "glasses.dat" with a headset, a cap and glasses.
#pragma once

#include "content/common/job.h"

#include <string>

namespace content {

/// The model text of one figure model ("body", "head" or "whole").
[[nodiscard]] std::string FigureModelText(std::string_view which);

void CompileFigures(const Job& job);

}  // namespace content
