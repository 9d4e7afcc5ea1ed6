// The office's surface textures, drawn by a small seeded generator: one texture for each material name that the
// rooms' objects use, so that wood reads as wood, a screen as a screen and a keypad as keys. The surfaces that take
// the user's team colours (carpets, walls, ceilings, seats, the mug and the playbook) are 8-bit pictures over a grey
// ramp palette, which the game refills with the team's colour; the others are full colour and keep their own.
#pragma once

#include "content/common/texture_image.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// Whether the generator has a drawing for the material; the surfaces that the team file dresses show the plain
/// office's drawing of them.
[[nodiscard]] bool OfficeMaterialDrawn(std::string_view material);

/// The package of the textures of these material names, each named for its material. A name the generator has no
/// drawing for is an error that names it.
[[nodiscard]] std::vector<std::byte> OfficeTexturePackage(const std::set<std::string>& materials);

}  // namespace content
