// The office's material sets: the package of surface textures that the office models' materials name (the first
// set, loaded with the rooms) and, where the data has one, the package of team textures (the second set). The first
// set stands in the renderer's texture directory under one name while it is loaded, so that a model's materials
// find their textures in it; the material lists made for each office model are kept here too, one per model image,
// and go before the sets they point into. Dressing the office for a team goes through the sets: a texture of a set
// bound to a named surface, and a surface's palette filled with a row of the office colour table. Names that the
// first set does not have are skipped. Main thread only.
#pragma once

#include "office/rooms/team_colours.h"

#include "render/models/materials.h"
#include "render/models/model_image.h"
#include "render/textures/textures.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace office {

class OfficeEnvironment;

/// The directory name under which the first set stands.
inline constexpr const char* kOfficeTextureSet = "office";
/// The art index that gives a surface its own colours back.
inline constexpr int32_t kOwnColours = -1;

/// Builds the first set over its package, and the second over its own when one is given; each package is kept
/// while its set lives. False, with no set loaded, when the first package does not open; a second package that
/// does not open leaves the office without a second set.
[[nodiscard]] bool OfficeMaterialsLoad(std::vector<std::byte> first, std::vector<std::byte> second = {});
/// Reads the two packages by file name from the data folder (no second set for an empty name) and loads them; false
/// when the first cannot be read or opened.
[[nodiscard]] bool OfficeTextureSetLoad(std::string_view file, std::string_view secondFile);
/// Frees the model material lists, then the second set and the first; nothing while none is loaded.
void OfficeMaterialsFree();
[[nodiscard]] bool OfficeMaterialsLoaded();
[[nodiscard]] bool OfficeSecondMaterialsLoaded();
/// The first set, null while it is not loaded.
[[nodiscard]] render::Model* OfficeMaterialSet();
/// Puts the first set back at the front of the texture directory, which other scenes' sets come and go in.
void OfficeMaterialsEnter();

/// The item number of the named texture in the first set's package, the name cut at its first blank; -1 when the set
/// is not loaded or has no such texture.
[[nodiscard]] int32_t OfficeMaterialItem(std::string_view name);
/// When the first set has the named surface, it shows texture `item` of `from` from now on (its device copy and the
/// palettes' slots made with the old one let go). False when the surface or the item is missing, or when the item
/// is not drawn as the surface is (another pixel layout or palette count).
bool OfficeBindNamedTexture(std::string_view material, int32_t item, render::Model& from);
/// The same with a texture of the first set, or of the second.
bool OfficeBindFirst(std::string_view material, int32_t item);
bool OfficeBindSecond(std::string_view material, int32_t item);
/// Every surface that a texture of the second set or a painted name plate dressed shows what it showed before the
/// first of them again, pixels and palette: the office of a skivor out of work wears no team's logos, name or
/// pictures, as it does when it is built for him. The first set's own bindings (boards, lightmaps) stay.
void OfficeUndressTeam();

/// When the first set has the named surface and it is drawn from 32-bit pixels of its own: the surface shows the
/// name as the team file's name plates show a team's, as large as fits, in the team's first colour over a shadow of
/// its second on the office's light wall tone. False, with nothing changed, for another surface. The team file's
/// plates carry the league's first names; a team that moves to a new city goes on under a new one.
bool OfficePaintNamePlate(std::string_view material, std::string_view name, const OfficeTeamPalette& team);

/// The team colours that the surfaces' rows are filled with.
void OfficeMaterialsSetTeam(const OfficeTeamPalette& team);
/// When the first set has the named surface and it is drawn through a palette of 256 colours: for kOwnColours the
/// palette it came with comes back, for any art index its colours become a ramp of the row's colour for the team;
/// the device copy made with the old palette is let go.
void OfficeTintMaterial(std::string_view material, int32_t row, int32_t art);

/// What one office model is drawn with: its chunk slots, and its materials found in the sets.
struct OfficeModelMaterials {
    std::weak_ptr<render::ModelImage> image;  ///< tells a model that is gone from a new one at the same address
    render::ModelContext context;
    render::MaterialList materials;
};
/// The materials of a model image, made the first time it is asked for and kept until the sets are freed.
[[nodiscard]] OfficeModelMaterials& OfficeMaterialsFor(const std::shared_ptr<render::ModelImage>& image);
/// Makes the materials of the model of every scene entry of the room; nothing while the first set is not loaded
/// (a model then gets its materials when it is first drawn).
void OfficeMaterialsApply(OfficeEnvironment& room);

}  // namespace office
