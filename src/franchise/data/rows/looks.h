// The colours that people and teams are drawn in: the palettes of skins, hair and team colours, read once from their
// tables and kept for the renderers, and the faces that go with each skin. An id outside a palette's room has no
// colours: its row is passed over when the palettes are read, and it reads as black.
#pragma once

#include "franchise/data/db.h"

#include <array>

namespace franchise {

using Rgb = std::array<uint8_t, 3>;
/// The base colour, two shadows and a highlight.
using Palette = std::array<Rgb, 4>;

inline constexpr int32_t kNoSkin = 255;
inline constexpr size_t kSkinCount = 12;
inline constexpr size_t kHairColourCount = 5;
inline constexpr size_t kLogoCount = 34;

/// The skin of a face (CSTF); kNoSkin for a face that the table lacks.
[[nodiscard]] int32_t FranFaceSkin(int32_t face);
/// A random face of the skin among those below 41, which owners do not wear; the skin's first face when it has only
/// one, and none when it has none.
[[nodiscard]] std::optional<int32_t> FranRandomFaceForSkin(int32_t skin);

/// Reads the skin (CHST) and hair (CHHC) palettes of the default database; a table it lacks leaves its palettes as
/// they were.
DbResult FranLoadPeoplePalettes();
[[nodiscard]] Palette FranSkinPalette(int32_t skin);
[[nodiscard]] Palette FranHairPalette(int32_t hair);
/// 0 when CHHC can't be read.
[[nodiscard]] int32_t FranHairColourCount();

/// Reads the team colours (CPAL, from the stream file) and each logo's three colour indexes (TEAM.COL1..COL3).
DbResult FranLoadTeamColors();
[[nodiscard]] Palette FranTeamPalette(int32_t index);
[[nodiscard]] std::array<uint8_t, 3> FranLogoColors(int32_t logo);

}  // namespace franchise
