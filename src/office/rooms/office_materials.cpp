/*
 * Holds the office's two texture packages and changes the first one's surfaces in place. Loading
 * opens the packages and enters the first set in the texture directory; material lists are then
 * built per model against it. Tinting and team dressing overwrite a surface's palette or pixels,
 * so they first copy what was there into ownPalettes and ownTextures, from which it can come back.
 * All of this lives in one static state, which is torn down from the lists back to the package
 * bytes.
 */
#include "office/rooms/office_materials.h"

#include "office/rooms/environment.h"

#include "core/file/file_system.h"
#include "core/image/block_letters.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>

namespace office {
namespace {

constexpr core::FsDevice kDataDevice = 0;

/// A package and the texture set built over it; the set points into the package's bytes.
struct PackageSet {
    std::vector<std::byte> bytes;
    render::Model set;
    bool up = false;
};

struct MaterialsState {
    PackageSet first;
    PackageSet second;
    // Keyed by the bare address, which a later image can take over once the first is gone;
    // OfficeMaterialsFor tells the two apart by the weak pointer in the value.
    std::map<const render::ModelImage*, std::unique_ptr<OfficeModelMaterials>> models;
    /// The palettes that tinted surfaces came with, kept from the first tint of each so that they can come back.
    std::map<std::string, std::vector<uint8_t>> ownPalettes;
    /// What the surfaces that a team dressed showed before its first dressing: their pixels and their palettes.
    struct OwnTexture {
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> palette;
    };
    std::map<std::string, OwnTexture> ownTextures;
    OfficeTeamPalette team;
};
MaterialsState& State()
{
    static MaterialsState state;
    return state;
}

// The bytes move into the package before the set is built, since the set must point into the kept
// copy. A failure leaves the package empty.
bool Open(PackageSet& package, std::vector<std::byte> bytes)
{
    if (bytes.empty())
        return false;
    package.bytes = std::move(bytes);
    if (!render::ModelInit(package.set, package.bytes)) {
        package.bytes.clear();
        return false;
    }
    package.up = true;
    return true;
}

void Close(PackageSet& package)
{
    if (package.up)
        render::ModelFree(package.set);
    package.up = false;
    package.bytes.clear();
}

std::vector<std::byte> ReadData(std::string_view file)
{
    std::vector<std::byte> bytes;
    if (file.empty())
        return bytes;
    if (const std::optional<core::FsLoaded> loaded = core::FsLoadFile(file, kDataDevice, core::MemHeapId::Main))
        bytes.assign(loaded->data.get(), loaded->data.get() + loaded->length);
    return bytes;
}

render::ModelPart* FindPart(std::string_view name)
{
    MaterialsState& s = State();
    if (!s.first.up)
        return nullptr;
    const std::string text(name);
    return render::ModelFindPart(&s.first.set, text.c_str());
}

/// A palette of the part, or none.
render::ClutRecord* PaletteOf(const render::ModelPart* part)
{
    return part != nullptr && part->paletteCount > 0 ? render::ModelPartClut(part, 0) : nullptr;
}

std::span<const uint8_t> PaletteBytes(const render::ClutRecord& clut)
{
    size_t bytes = 0;
    const uint8_t* entries = render::ClutInfo(clut, &bytes);
    return entries != nullptr ? std::span(entries, bytes) : std::span<const uint8_t>{};
}

/// Keeps what the surface shows before a team first dresses it; a surface dressed before keeps what it had then.
void KeepOwnTexture(std::string_view material)
{
    MaterialsState& s = State();
    const std::string name(material);
    const render::ModelPart* part = FindPart(material);
    const render::TextureRecord* texture = render::ModelPartTexture(part);
    // The first record stands: after a second logo the surface must still go back to what it
    // showed before the first one.
    if (texture == nullptr || texture->pixels == nullptr || s.ownTextures.contains(name))
        return;
    MaterialsState::OwnTexture own;
    own.pixels.assign(texture->pixels, texture->pixels + render::TexturePixelBytes(*texture));
    // A tinted surface came with the palette that its tint keeps, not the ramp that it shows now.
    if (const auto tinted = s.ownPalettes.find(name); tinted != s.ownPalettes.end())
        own.palette = tinted->second;
    else if (const render::ClutRecord* clut = PaletteOf(part))
        own.palette.assign(PaletteBytes(*clut).begin(), PaletteBytes(*clut).end());
    s.ownTextures.emplace(name, std::move(own));
}

// In a tinted surface's picture, index 200 stands for the surface's colour itself; lower indices are its shade.
constexpr float kTintReference = 200.0f;
constexpr uint32_t kPaletteEntries = 256;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kChannelBits = 24;
constexpr uint32_t kChannelStep = 8;
constexpr float kChannelTop = 255.0f;

// Scales each colour channel by i / 200. A channel of 100 gives 50 at index 100, 100 at 200 and
// 127 at 255; one of 220 would reach 280 there and is held at 255, or it would spill into the next
// byte. The shifts are 0, 8 and 16, so the colour's own alpha is ignored.
std::array<uint32_t, kPaletteEntries> TintRamp(uint32_t colour)
{
    std::array<uint32_t, kPaletteEntries> entries{};
    for (uint32_t i = 0; i < kPaletteEntries; ++i) {
        uint32_t entry = kOpaque;
        for (uint32_t shift = 0; shift < kChannelBits; shift += kChannelStep) {
            const float channel = static_cast<float>((colour >> shift) & 0xFF) * static_cast<float>(i) / kTintReference;
            entry |= static_cast<uint32_t>(std::min(channel, kChannelTop)) << shift;
        }
        entries[i] = entry;
    }
    return entries;
}

}  // namespace

bool OfficeMaterialsLoad(std::vector<std::byte> first, std::vector<std::byte> second)
{
    // The old sets go even if the new package then fails to open. This also drops lists made for
    // models while no set was loaded, so that they are built again against the new one.
    OfficeMaterialsFree();
    MaterialsState& s = State();
    if (!Open(s.first, std::move(first)))
        return false;
    (void)Open(s.second, std::move(second));
    OfficeMaterialsEnter();
    return true;
}

bool OfficeTextureSetLoad(std::string_view file, std::string_view secondFile)
{
    return OfficeMaterialsLoad(ReadData(file), ReadData(secondFile));
}

void OfficeMaterialsFree()
{
    MaterialsState& s = State();
    // The lists point into the sets and the directory holds a pointer to the first set, so both
    // let go before the sets close.
    for (auto& [image, model] : s.models)
        render::MaterialListFree(model->materials);
    s.models.clear();
    if (s.first.up)
        render::ModelDirectoryRemove(&s.first.set);
    Close(s.second);
    Close(s.first);
    // These records go by surface name: left over, they would give a surface of the next package
    // the old one's palette or pixels. The team colours stay set.
    s.ownPalettes.clear();
    s.ownTextures.clear();
}

bool OfficeMaterialsLoaded()
{
    return State().first.up;
}

bool OfficeSecondMaterialsLoaded()
{
    return State().second.up;
}

render::Model* OfficeMaterialSet()
{
    MaterialsState& s = State();
    return s.first.up ? &s.first.set : nullptr;
}

void OfficeMaterialsEnter()
{
    MaterialsState& s = State();
    if (!s.first.up)
        return;
    // Taken out first, so that a set standing further back moves to the front and is not listed
    // twice. Right after a load there is nothing to take out.
    render::ModelDirectoryRemove(&s.first.set);
    (void)render::ModelDirectoryAdd(kOfficeTextureSet, &s.first.set);
}

int32_t OfficeMaterialItem(std::string_view name)
{
    name = name.substr(0, name.find(' '));
    const render::ModelPart* part = FindPart(name);
    if (part == nullptr)
        return -1;
    const std::vector<render::ModelPart>& parts = State().first.set.parts;
    // The part lies inside the set's own vector, so its distance from the start is the item number
    // that OfficeBindFirst takes.
    return static_cast<int32_t>(part - parts.data());
}

// Copies the pixels and palette entries into the surface's own records instead of pointing it at
// the source, so the material lists that use those records need no rebuilding. The source may be
// the first set itself.
bool OfficeBindNamedTexture(std::string_view material, int32_t item, render::Model& from)
{
    render::ModelPart* target = FindPart(material);
    if (target == nullptr || item < 0 || static_cast<size_t>(item) >= from.parts.size())
        return false;
    const render::ModelPart& source = from.parts[static_cast<size_t>(item)];
    render::TextureRecord* to = render::ModelPartTexture(target);
    const render::TextureRecord* texture = render::ModelPartTexture(&source);
    if (to == nullptr || texture == nullptr)
        return false;
    if (to == texture)
        return true;  // the surface shows that texture already
    const bool sameLayout = to->width == texture->width && to->height == texture->height && to->type == texture->type &&
                            to->levels == texture->levels;
    render::ClutRecord* toPalette = PaletteOf(target);
    const render::ClutRecord* palette = PaletteOf(&source);
    // Either neither side has a palette or both have one of the same count, so further down a
    // palette on the target means one on the source too.
    const bool samePalette =
        (toPalette == nullptr) == (palette == nullptr) && (palette == nullptr || toPalette->count == palette->count);
    if (!sameLayout || !samePalette)
        return false;
    if (toPalette != nullptr)
        render::ClutReplaceEntries(*toPalette, PaletteBytes(*palette));
    render::TextureReplacePixels(*to, std::span(texture->pixels, render::TexturePixelBytes(*texture)), toPalette);
    // The surface shows the new texture's own palette now: a later tint starts from that one.
    State().ownPalettes.erase(std::string(material));
    return true;
}

bool OfficePaintNamePlate(std::string_view material, std::string_view name, const OfficeTeamPalette& team)
{
    // The ground of the plates as the team file draws them, and the alpha that makes a colour opaque.
    constexpr uint32_t kWallTone = 0xFFE4E0D8;
    constexpr uint32_t kOpaque = 0xFF000000;
    const render::ModelPart* part = FindPart(material);
    render::TextureRecord* texture = render::ModelPartTexture(part);
    if (texture == nullptr || PaletteOf(part) != nullptr ||
        texture->type != static_cast<uint32_t>(render::TextureType::Argb32))
        return false;
    const uint32_t width = texture->width;
    const uint32_t height = texture->height;
    std::vector<uint32_t> pixels(size_t{width} * height);
    // One level of pixels of its own, so that the plate is all that it shows.
    if (texture->pixels == nullptr || render::TexturePixelBytes(*texture) != pixels.size() * sizeof(uint32_t))
        return false;
    // Comes after the last refusal, so that a refused surface leaves no record, and before the
    // pixels change.
    KeepOwnTexture(material);
    core::DrawNamePlate({pixels, width, height}, name,
                        {.ground = kWallTone, .ink = kOpaque | team.primary, .shadow = kOpaque | team.secondary});
    render::TextureReplacePixels(
        *texture, std::span(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(uint32_t)),
        nullptr);
    return true;
}

bool OfficeBindFirst(std::string_view material, int32_t item)
{
    MaterialsState& s = State();
    // Takes no record of the old texture, so OfficeUndressTeam leaves alone a surface that has
    // only been bound here.
    return s.first.up && OfficeBindNamedTexture(material, item, s.first.set);
}

bool OfficeBindSecond(std::string_view material, int32_t item)
{
    MaterialsState& s = State();
    if (!s.second.up)
        return false;
    // Has to come before the bind, which overwrites the surface's pixels in place.
    KeepOwnTexture(material);
    return OfficeBindNamedTexture(material, item, s.second.set);
}

// A tint is not put back with the rest: the record holds the palette from before it, so such a
// surface needs OfficeTintMaterial again to show its row's colour.
void OfficeUndressTeam()
{
    MaterialsState& s = State();
    for (const auto& [name, own] : s.ownTextures) {
        render::ModelPart* part = FindPart(name);
        render::TextureRecord* texture = render::ModelPartTexture(part);
        if (texture == nullptr || own.pixels.size() != render::TexturePixelBytes(*texture))
            continue;
        render::ClutRecord* palette = PaletteOf(part);
        if (palette != nullptr && !own.palette.empty())
            render::ClutReplaceEntries(*palette, own.palette);
        render::TextureReplacePixels(*texture, own.pixels, palette);
        // The surface shows the palette it came with: a later tint starts from that one.
        s.ownPalettes.erase(name);
    }
    s.ownTextures.clear();
}

void OfficeMaterialsSetTeam(const OfficeTeamPalette& team)
{
    // Only stores the colours; surfaces already tinted keep their ramps until OfficeTintMaterial
    // runs for them again.
    State().team = team;
}

void OfficeTintMaterial(std::string_view material, int32_t row, int32_t art)
{
    const render::ModelPart* part = FindPart(material);
    render::TextureRecord* texture = render::ModelPartTexture(part);
    render::ClutRecord* clut = PaletteOf(part);
    if (texture == nullptr || clut == nullptr || clut->count != static_cast<int32_t>(kPaletteEntries))
        return;
    MaterialsState& s = State();
    const std::string name(material);
    auto own = s.ownPalettes.find(name);
    if (art == kOwnColours) {
        // No kept palette means there is no tint to take off: the surface was never tinted, or a
        // bind or an undressing has dropped the record.
        if (own == s.ownPalettes.end())
            return;
        render::TextureClutChanged(*texture, *clut);
        render::ClutReplaceEntries(*clut, own->second);
        s.ownPalettes.erase(own);
        return;
    }
    // Kept on the first tint only: on a second one the surface already shows a ramp, which would
    // be taken for its own palette.
    if (own == s.ownPalettes.end()) {
        const std::span<const uint8_t> bytes = PaletteBytes(*clut);
        s.ownPalettes.emplace(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Any art index but kOwnColours gives the same ramp; the row and the stored team alone pick
    // the colour.
    const std::array<uint32_t, kPaletteEntries> entries = TintRamp(OfficeRowColour(row, s.team));
    render::TextureClutChanged(*texture, *clut);
    render::ClutReplaceEntries(
        *clut, std::span(reinterpret_cast<const uint8_t*>(entries.data()), entries.size() * sizeof(uint32_t)));
}

OfficeModelMaterials& OfficeMaterialsFor(const std::shared_ptr<render::ModelImage>& image)
{
    std::unique_ptr<OfficeModelMaterials>& slot = State().models[image.get()];
    // If the earlier image at this address is gone, lock gives null, which differs from the new
    // image, and the stale list is freed before another is made.
    if (slot != nullptr && slot->image.lock() != image) {
        render::MaterialListFree(slot->materials);
        slot.reset();
    }
    if (slot == nullptr) {
        slot = std::make_unique<OfficeModelMaterials>();
        slot->image = image;
        render::ModelContextFill(slot->context, *image);
        // A model without materials still keeps its slot, with nothing built into the list, so the
        // next ask does not fill the context again.
        if (slot->context.materials != nullptr) {
            // The model's materials find their textures in the office's set only while it stands first.
            OfficeMaterialsEnter();
            render::MaterialListInitFromMatl(slot->materials, slot->context.materials);
            render::MaterialListBuild(slot->materials, *slot->context.materials);
        }
    }
    return *slot;
}

void OfficeMaterialsApply(OfficeEnvironment& room)
{
    // Lists made without the first set would stay in the map without its textures, so none are
    // made ahead of a load.
    if (!OfficeMaterialsLoaded())
        return;
    for (const SceneEntry& entry : room.Scene())
        if (entry.object != nullptr && entry.object->model != nullptr)
            (void)OfficeMaterialsFor(entry.object->model);  // made now and kept for the model's next ask
}

}  // namespace office
