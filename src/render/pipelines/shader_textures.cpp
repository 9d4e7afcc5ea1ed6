/*
 * Keeps two named lists of textures, cube maps and plain ones, whose images come as uncompressed
 * bitmaps from items of a resource pack. Adding a name stores its item number and at once tries to
 * build the texture: the item is read, decoded to 32-bit texels and copied into device surfaces.
 * Both lists live in one shared state, which must be initialised before anything can be added. The
 * textures sit in the default pool, so the reset callbacks release them when the device is lost
 * and rebuild them from the kept item numbers afterwards. Finding and binding go by name.
 */
#include "render/pipelines/shader_textures.h"

#include "render/device/device_layer.h"
#include "render/pipelines/shader_pack.h"
#include "render/textures/pixel_formats.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kNoCompression = 0;
// Limits the width; the height may reach this times the face count, since a cube image stacks its
// faces vertically.
constexpr int32_t kMaxImageSide = 8192;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kCubeFaces = gfx::kCubeFaceCount;

// The stages the player drawing samples the three cube maps on.
constexpr uint32_t kCleanStage = 1;
constexpr uint32_t kDiffuseStage = 3;
constexpr uint32_t kSpecularStage = 4;

// The name and item outlive the texture: a null texture means not built yet, failed, or released
// for a reset, and MakeMissing tries it again.
struct Entry {
    gfx::BaseTexture* texture = nullptr;
    std::string name;
    int32_t item = 0;
};

// The cube flag decides which function builds an entry and which releases it, so it must match
// what the list holds.
struct TextureList {
    std::vector<Entry> entries;
    uint32_t capacity = 0;
    bool cube = false;
};

struct TexturesState {
    TextureList cubes{{}, 0, true};
    TextureList plain{{}, 0, false};
    // Borrowed, never closed here. While null, each MakeMissing opens the pack itself and closes
    // it again.
    core::ResFileT* pack = nullptr;
    bool cubeSupport = false;
    bool started = false;
};

TexturesState& Textures()
{
    static TexturesState state;
    return state;
}

// Copies the bytes because header fields need not be aligned, such as the data offset at byte 10.
// There is no bounds check: the caller must have made sure that four bytes exist at the offset.
uint32_t ReadU32(std::span<const std::byte> bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

uint16_t ReadU16(std::span<const std::byte> bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The four-iterator form makes names of different length unequal instead of reading past the
// shorter one. The casts matter because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Copies an image's rows into a locked level of the same size.
void WriteRows(const gfx::LockedRect& locked, const uint32_t* texels, uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                    texels + size_t{y} * width, size_t{width} * sizeof(uint32_t));
}

// Takes over the caller's surface reference and releases it on success and failure alike, so the
// result of a surface getter can be passed straight in. A null surface gives false.
bool FillSurface(gfx::Surface* surface, const uint32_t* texels, uint32_t width, uint32_t height)
{
    if (surface == nullptr)
        return false;
    gfx::LockedRect locked;
    bool ok = surface->Lock(locked, nullptr, 0) == gfx::Result::Ok && locked.bits != nullptr;
    if (ok) {
        WriteRows(locked, texels, width, height);
        ok = surface->Unlock() == gfx::Result::Ok;
    }
    surface->Release();
    return ok;
}

// Counts the levels down to 1x1, the shorter side staying at 1 once it gets there. 8x2 gives 8x2,
// 4x1, 2x1 and 1x1, so 4.
uint32_t FullChain(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
        ++levels;
    }
    return levels;
}

gfx::BaseTexture* MakePlainTexture(const ShaderImage& image)
{
    const uint32_t levels = FullChain(image.width, image.height);
    gfx::Texture* texture =
        CreateTextureCounted(image.width, image.height, levels, 0, gfx::Format::A8R8G8B8, gfx::Pool::Default);
    if (texture == nullptr)
        return nullptr;
    // Holds the level last written; each smaller one is box-filtered from it, not from the full
    // image.
    ShaderImage level = image;
    for (uint32_t i = 0; i < levels && i < texture->LevelCount(); ++i) {
        if (i > 0) {
            ShaderImage smaller{std::max(level.width / 2, 1u), std::max(level.height / 2, 1u), {}};
            smaller.texels.resize(size_t{smaller.width} * smaller.height);
            ImageDesc from{static_cast<int32_t>(level.width), static_cast<int32_t>(level.height),
                           static_cast<int32_t>(level.width * 4), &kFormatArgb32, level.texels.data()};
            ImageDesc to{static_cast<int32_t>(smaller.width), static_cast<int32_t>(smaller.height),
                         static_cast<int32_t>(smaller.width * 4), &kFormatArgb32, smaller.texels.data()};
            if (!ConvertImageBox(from, to))
                break;
            // Only now may the old texels go, since the filter's source description points into
            // them.
            level = std::move(smaller);
        }
        // A failed copy gives the whole texture back, so no entry ends up with a half-written one.
        if (!FillSurface(texture->SurfaceLevel(i), level.texels.data(), level.width, level.height)) {
            (void)ReleaseTextureCounted(texture);
            return nullptr;
        }
    }
    return texture;
}

// Expects the faces stacked top to bottom in the order of the CubeFace values, each a square as
// wide as the image. With an edge of 64 the image must be 64x384, and face 2 starts at texel 2 *
// 64 * 64 = 8192. Other proportions give null. Only level 0 is filled.
gfx::BaseTexture* MakeCubeTexture(const ShaderImage& image)
{
    const uint32_t edge = image.width;
    if (edge == 0 || image.height != edge * kCubeFaces)
        return nullptr;
    gfx::CubeTexture* cube = DevCreateCubeTexture(edge, false, 0, gfx::Format::A8R8G8B8, gfx::Pool::Default);
    if (cube == nullptr)
        return nullptr;
    for (uint32_t face = 0; face < kCubeFaces; ++face) {
        const uint32_t* texels = image.texels.data() + size_t{face} * edge * edge;
        if (!FillSurface(CubeFaceSurface(cube, static_cast<gfx::CubeFace>(face), 0), texels, edge, edge)) {
            cube->Release();
            return nullptr;
        }
    }
    return cube;
}

// Plain textures were made by the counted creator and must go back through its counterpart; cubes
// are released directly. Clearing the pointer makes a second call harmless and marks the entry for
// rebuilding.
void ReleaseEntry(Entry& entry, bool cube)
{
    if (entry.texture == nullptr)
        return;
    if (cube)
        entry.texture->Release();
    else
        (void)ReleaseTextureCounted(static_cast<gfx::Texture*>(entry.texture));
    entry.texture = nullptr;
}

// Makes the textures of the entries that have none, from one opening of the pack.
void MakeMissing(TextureList& list)
{
    // A pack set by ShaderTexturesUsePack takes precedence and stays open; one opened here is
    // closed at the end.
    TexturesState& s = Textures();
    core::ResFileT* pack = s.pack != nullptr ? s.pack : core::ResOpen(kShaderPackFile, core::kFsDefaultDevice);
    if (pack == nullptr)
        return;
    for (Entry& entry : list.entries) {
        // A negative item means there is nothing to load, so such an entry keeps a null texture.
        if (entry.texture != nullptr || entry.item < 0)
            continue;
        const auto item = static_cast<uint32_t>(entry.item);
        const uint32_t size = core::ResGetItemSize(pack, item);
        const std::byte* data = size != 0 ? core::ResGetItem(pack, item, core::MemHeapId::Main) : nullptr;
        if (data == nullptr)
            continue;
        // Decoding copies the texels into the image's own storage, which is why the item can be
        // released before the texture is built.
        std::optional<ShaderImage> image = DecodeShaderImage({data, size});
        (void)core::ResReleaseItem(pack, item);
        if (image)
            entry.texture = list.cube ? MakeCubeTexture(*image) : MakePlainTexture(*image);
    }
    if (pack != s.pack)
        (void)core::ResClose(pack);
}

// The entries themselves stay, so a later MakeMissing can restore them.
void ReleaseAll(TextureList& list)
{
    for (Entry& entry : list.entries)
        ReleaseEntry(entry, list.cube);
}

// True means the name was registered, not that its texture exists: a failed load leaves the entry
// null for a later attempt. False comes before initialisation or when the list is full. Duplicates
// are not rejected, but Find stops at the first.
bool AddTo(TextureList& list, std::string_view name, int32_t item)
{
    if (!Textures().started || list.entries.size() >= list.capacity)
        return false;
    list.entries.push_back({nullptr, std::string(name.substr(0, kShaderTextureNameLength)), item});
    MakeMissing(list);
    return true;
}

// Cuts the sought name to the same length as the stored ones, so an overlong name still matches
// its entry. Null means either an unknown name or an entry without a texture.
gfx::BaseTexture* Find(const TextureList& list, std::string_view name)
{
    for (const Entry& entry : list.entries)
        if (SameName(entry.name, name.substr(0, kShaderTextureNameLength)))
            return entry.texture;
    return nullptr;
}

void OnReset(TextureList& list, bool lost)
{
    if (lost)
        ReleaseAll(list);
    else
        MakeMissing(list);
}

struct BitmapLayout {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bytesPerPixel = 0;
    uint64_t stride = 0;
    uint32_t dataOffset = 0;
};

// Accepts only uncompressed 24- or 32-bit bitmaps whose rows all lie within the bytes; the decoder
// relies on this and checks nothing further.
std::optional<BitmapLayout> ReadLayout(std::span<const std::byte> bytes)
{
    if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes || ReadU16(bytes, 0) != kBitmapMagic)
        return std::nullopt;
    BitmapLayout layout;
    layout.dataOffset = ReadU32(bytes, 10);
    const uint32_t infoBytes = ReadU32(bytes, kFileHeaderBytes);
    layout.width = static_cast<int32_t>(ReadU32(bytes, kFileHeaderBytes + 4));
    layout.height = static_cast<int32_t>(ReadU32(bytes, kFileHeaderBytes + 8));
    const uint16_t planes = ReadU16(bytes, kFileHeaderBytes + 12);
    const uint16_t bits = ReadU16(bytes, kFileHeaderBytes + 14);
    const uint32_t compression = ReadU32(bytes, kFileHeaderBytes + 16);
    if (infoBytes < kInfoHeaderBytes || planes != 1 || (bits != 24 && bits != 32) || compression != kNoCompression)
        return std::nullopt;
    // Zero sizes are refused. Bounding the height on both sides also keeps the lowest int32 out,
    // which could not be negated when the decoder makes the height positive.
    if (layout.width <= 0 || layout.width > kMaxImageSide || layout.height == 0 ||
        layout.height < -kMaxImageSide * static_cast<int32_t>(kCubeFaces) ||
        layout.height > kMaxImageSide * static_cast<int32_t>(kCubeFaces))
        return std::nullopt;
    layout.bytesPerPixel = bits / 8u;
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    layout.stride = (uint64_t{static_cast<uint32_t>(layout.width)} * bits + 31) / 32 * 4;
    const uint64_t rows = static_cast<uint64_t>(layout.height < 0 ? -int64_t{layout.height} : layout.height);
    // Pixel data may not overlap the headers, and the end is computed in 64 bits so that a large
    // offset cannot wrap.
    if (layout.dataOffset < kFileHeaderBytes + infoBytes || layout.dataOffset + layout.stride * rows > bytes.size())
        return std::nullopt;
    return layout;
}

}  // namespace

std::optional<ShaderImage> DecodeShaderImage(std::span<const std::byte> bytes)
{
    std::optional<BitmapLayout> layout = ReadLayout(bytes);
    if (!layout)
        return std::nullopt;
    // A positive height means the file stores the bottom row first, a negative one the top row
    // first. The result is top-down either way.
    const bool bottomUp = layout->height > 0;
    ShaderImage image;
    image.width = static_cast<uint32_t>(layout->width);
    image.height = static_cast<uint32_t>(bottomUp ? layout->height : -layout->height);
    image.texels.resize(size_t{image.width} * image.height);
    for (uint32_t y = 0; y < image.height; ++y) {
        // For a bottom-up image of height 4, output row 0 comes from stored row 3.
        const uint32_t stored = bottomUp ? image.height - 1 - y : y;
        const std::byte* row = bytes.data() + layout->dataOffset + layout->stride * stored;
        for (uint32_t x = 0; x < image.width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(row + size_t{x} * layout->bytesPerPixel);
            const uint32_t alpha = layout->bytesPerPixel == 4 ? uint32_t{p[3]} << 24 : kOpaque;
            // Pixels are stored blue, green, red, then alpha if there is a fourth byte. The 24-bit
            // bytes 10 20 30 (hex) become 0xFF302010.
            image.texels[size_t{y} * image.width + x] = alpha | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
    }
    return image;
}

// Clears the lists without releasing textures, so after an earlier use ShaderTexturesFree must run
// first.
void ShaderTexturesInit(uint32_t cubeCapacity)
{
    TexturesState& s = Textures();
    s.cubes.entries.clear();
    s.cubes.capacity = cubeCapacity;
    s.plain.entries.clear();
    s.plain.capacity = kShaderTextureCapacity;
    s.started = true;
    DeviceResetCallbackAdd(ShaderCubeTexturesOnReset);
    DeviceResetCallbackAdd(ShaderPlainTexturesOnReset);
}

// Textures are released before the entries go, as the entries hold the only pointers kept here.
// The pack pointer is left as it was.
void ShaderTexturesFree()
{
    TexturesState& s = Textures();
    ReleaseAll(s.cubes);
    ReleaseAll(s.plain);
    s.cubes.entries.clear();
    s.plain.entries.clear();
    s.started = false;
    DeviceResetCallbackRemove(ShaderCubeTexturesOnReset);
    DeviceResetCallbackRemove(ShaderPlainTexturesOnReset);
}

// The pack must stay open for as long as it is set, because a device reset reads from it again.
// Null returns to opening the pack on demand.
void ShaderTexturesUsePack(core::ResFileT* pack)
{
    Textures().pack = pack;
}

bool AddShaderCubeTexture(std::string_view name, int32_t item)
{
    return AddTo(Textures().cubes, name, item);
}

bool AddShaderTexture(std::string_view name, int32_t item)
{
    return AddTo(Textures().plain, name, item);
}

// The cast holds because this list is filled only by MakeCubeTexture. No reference is added, so
// the pointer is not to be kept across a device reset or a reload.
gfx::CubeTexture* FindShaderCubeTexture(std::string_view name)
{
    return static_cast<gfx::CubeTexture*>(Find(Textures().cubes, name));
}

gfx::Texture* FindShaderTexture(std::string_view name)
{
    return static_cast<gfx::Texture*>(Find(Textures().plain, name));
}

// If nothing is found, the stage keeps whatever was bound before.
void BindShaderCubeTexture(std::string_view name, uint32_t stage)
{
    if (gfx::BaseTexture* texture = Find(Textures().cubes, name))
        SetTextureCached(stage, texture);
}

void BindShaderTexture(std::string_view name, uint32_t stage)
{
    if (gfx::BaseTexture* texture = Find(Textures().plain, name))
        SetTextureCached(stage, texture);
}

void ShaderCubeTexturesOnReset(bool lost)
{
    OnReset(Textures().cubes, lost);
}

void ShaderPlainTexturesOnReset(bool lost)
{
    OnReset(Textures().plain, lost);
}

// Releasing first is what makes MakeMissing read every image again, since it skips entries that
// still have a texture.
void ReloadShaderCubeTextures()
{
    ReleaseAll(Textures().cubes);
    MakeMissing(Textures().cubes);
}

// Counts registered names, including those whose texture could not be made.
uint32_t ShaderCubeTextureCount()
{
    return static_cast<uint32_t>(Textures().cubes.entries.size());
}

uint32_t ShaderTextureCount()
{
    return static_cast<uint32_t>(Textures().plain.entries.size());
}

// Must run before RegisterShaderCubeTextures, which does nothing while the stored flag is false,
// as it is at start.
bool NoteShaderCubeSupport()
{
    Textures().cubeSupport = HardwareVertexShaders();
    return Textures().cubeSupport;
}

// The diffuse and specular cubes are neighbouring items, so a firstItem of 10 takes 10 and 11; the
// clean cube has a fixed item of its own.
void RegisterShaderCubeTextures(int32_t firstItem)
{
    if (!Textures().cubeSupport)
        return;
    (void)AddShaderCubeTexture("diffuse", firstItem);
    (void)AddShaderCubeTexture("spec25", firstItem + 1);
    (void)AddShaderCubeTexture("clean", kCleanCubeItem);
}

// Asks the device layer afresh instead of using the stored flag. The names must match those
// registered above.
void BindShaderCubeTextures()
{
    if (!HardwareVertexShaders())
        return;
    BindShaderCubeTexture("clean", kCleanStage);
    BindShaderCubeTexture("diffuse", kDiffuseStage);
    BindShaderCubeTexture("spec25", kSpecularStage);
}

}  // namespace render
