/*
 * Fills the registered vertex and pixel passes with programs read from a resource pack, and takes
 * the programs away again when the device is lost. ShaderSystemStart registers the names, picks
 * the table of rows, loads, and then hooks ShaderProgramsOnReset into device resets; loading and
 * unloading both walk that same table. The shared state's started and loaded flags decide whether
 * a call reads the pack at all. The blank texture lives in the same state from start to stop and
 * is not touched by the reset callback.
 */
#include "render/pipelines/shader_pack.h"

#include "core/file/file_system.h"
#include "render/device/device_layer.h"
#include "render/lighting/scene_lights.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/pipelines/vertex_formats.h"
#include "render/textures/textures.h"

#include <array>
#include <cstring>
#include <string>

namespace render {
namespace {

namespace gfx = platform::gfx;
using gfx::DeclType;
using gfx::DeclUsage;
using gfx::VertexElement;

constexpr VertexElement kEnd{gfx::kDeclEndStream, 0, DeclType::Unused, 0, DeclUsage::Position, 0};
// Offsets are in bytes: 12 for the position, 4 for the colour and two pairs of 8 make 32. The
// program rows keep spans of these arrays, so the arrays must outlive the tables.
constexpr std::array<VertexElement, 5> kDecl32{{{0, 0, DeclType::Float3, 0, DeclUsage::Position, 0},
                                                {0, 12, DeclType::Color, 0, DeclUsage::Color, 0},
                                                {0, 16, DeclType::Float2, 0, DeclUsage::TexCoord, 0},
                                                {0, 24, DeclType::Float2, 0, DeclUsage::TexCoord, 1},
                                                kEnd}};
constexpr std::array<VertexElement, 5> kDecl36{{{0, 0, DeclType::Float3, 0, DeclUsage::Position, 0},
                                                {0, 12, DeclType::Float3, 0, DeclUsage::Normal, 0},
                                                {0, 24, DeclType::Color, 0, DeclUsage::Color, 0},
                                                {0, 28, DeclType::Float2, 0, DeclUsage::TexCoord, 0},
                                                kEnd}};
constexpr std::array<VertexElement, 7> kDecl60{{{0, 0, DeclType::Float3, 0, DeclUsage::Position, 0},
                                                {0, 12, DeclType::Float3, 0, DeclUsage::Normal, 0},
                                                {0, 24, DeclType::Color, 0, DeclUsage::Color, 0},
                                                {0, 28, DeclType::Float2, 0, DeclUsage::TexCoord, 0},
                                                {0, 36, DeclType::Float3, 0, DeclUsage::Normal, 1},
                                                {0, 48, DeclType::Float3, 0, DeclUsage::Normal, 2},
                                                kEnd}};

constexpr ProgramKind kV = ProgramKind::Vertex;
constexpr ProgramKind kP = ProgramKind::Pixel;
// The item number is what the pack is asked for and does not follow the row order. Pixel rows have
// no declaration, since PixelShaderCreate takes only a name and a text.
const ShaderProgramRow kFullTable[] = {
    {kV, "VSStocklit", 8, kDecl36},
    {kV, "colormul", 0, kDecl32},
    {kV, "lightmap", 2, kDecl32},
    {kV, "screenspace", 1, kDecl32},
    {kV, "cluster", 3, kDecl36},
    {kV, "cskivorenvmap", 4, kDecl36},
    {kV, "shadowcluster", 5, kDecl36},
    {kV, "extrude", 9, kDecl36},
    {kV, "bumpcluster", 10, kDecl60},
    {kV, "vsparkle", 11, kDecl60},
    {kV, "vgrass", 12, kDecl32},
    {kP, "diffusetex", 14, {}},
    {kP, "metal", 15, {}},
    {kP, "chrome", 16, {}},
    {kP, "gloss", 17, {}},
    {kP, "fegloss", 18, {}},
    {kP, "fleck", 19, {}},
    {kP, "psparkle", 20, {}},
    {kP, "pgrass", 28, {}},
    {kP, "palpha", 29, {}},
    {kP, "spec", 21, {}},
    {kP, "lux", 23, {}},
    {kP, "flatlux", 24, {}},
    {kP, "flat", 25, {}},
    {kP, "overlay", 22, {}},
    {kP, "ambient", 26, {}},
    {kP, "bump", 27, {}},
    {kP, "spec2pass", 30, {}},
    {kP, "offskivorenvmap", 32, {}},
};
// These rows use the same item numbers as in the full table. There are no pixel rows, so no pixel
// program is made from this table.
const ShaderProgramRow kDefaultRoadTable[] = {
    {kV, "colormul", 0, kDecl32},
    {kV, "lightmap", 2, kDecl32},
    {kV, "screenspace", 1, kDecl32},
};

constexpr uint32_t kClearedRegister = 19;

struct PackState {
    bool started = false;
    bool loaded = false;
    // Picked once at the start, so an unload releases the names that the load went through.
    std::span<const ShaderProgramRow> table;
    uint32_t failures = 0;
    TextureRecord blank;  // the scene's blank texture, slotless while not made
};

PackState& Pack()
{
    static PackState state;
    return state;
}

constexpr uint32_t kBlankSide = 32;

/// The scene samples this where a surface has nothing to show: every texel is zero, colour and alpha alike.
void MakeBlankTexture()
{
    TextureRecord& blank = Pack().blank;
    // A second start without a stop in between keeps the texture it has.
    if (blank.slot != kNoSlot)
        return;
    gfx::Texture* texture =
        CreateTextureCounted(kBlankSide, kBlankSide, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (texture == nullptr)
        return;
    gfx::Surface* surface = texture->SurfaceLevel(0);
    gfx::LockedRect locked;
    const bool filled = surface != nullptr && surface->Lock(locked, nullptr, 0) == gfx::Result::Ok;
    if (filled) {
        // Rows are stepped by the pitch, which may be larger than the 32 * 4 = 128 bytes cleared
        // in each.
        for (uint32_t y = 0; y < kBlankSide; ++y)
            std::memset(static_cast<uint8_t*>(locked.bits) + size_t{y} * static_cast<size_t>(locked.pitch), 0,
                        kBlankSide * sizeof(uint32_t));
        (void)surface->Unlock();
    }
    if (surface != nullptr)
        surface->Release();
    if (filled)
        // A blank that cannot take the texture stays without pixels, as one that could not be filled does.
        (void)TextureAdoptDevice(blank, texture, kBlankSide, kBlankSide, static_cast<uint32_t>(TextureType::Argb32), 1);
    (void)ReleaseTextureCounted(texture);  // the slot holds the one reference that stays
}

// The program text of an item; a trailing zero, as text items carry, is not part of it.
std::string_view ItemText(const std::byte* data, uint32_t size)
{
    // The view points into the item's own bytes and copies nothing, so it must be used before the
    // pack's items are unloaded.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::span<const ShaderProgramRow> ShaderProgramTable()
{
    if (HardwareVertexShaders())
        return kFullTable;
    return kDefaultRoadTable;
}

std::span<const gfx::VertexElement> Declaration32()
{
    return kDecl32;
}

std::span<const gfx::VertexElement> Declaration36()
{
    return kDecl36;
}

std::span<const gfx::VertexElement> Declaration60()
{
    return kDecl60;
}

void ShaderSystemStart()
{
    PackState& s = Pack();
    s.started = true;
    RegisterVertexFormats();
    // Names must be registered before the load: the create functions only fill passes they can
    // find and add none themselves. Both register calls return the existing table when there is
    // one.
    RegisterStockPipelines(*VertexStockRegister());
    RegisterPixelShaderNames(*PixelStockRegister());
    s.table = ShaderProgramTable();
    s.loaded = false;
    LoadShaderPrograms();
    DeviceResetCallbackAdd(ShaderProgramsOnReset);
    MakeBlankTexture();
    ResetSceneLights();
}

void ShaderSystemStop()
{
    // The callback goes first, so that a device restore cannot load the programs again. The unload
    // looks only at the loaded flag and still runs with started cleared.
    DeviceResetCallbackRemove(ShaderProgramsOnReset);
    Pack().started = false;
    UnloadShaderPrograms();
    TextureReleaseSlot(Pack().blank);
}

TextureRecord* SceneBlankTexture()
{
    TextureRecord& blank = Pack().blank;
    return blank.slot != kNoSlot ? &blank : nullptr;
}

void LoadShaderProgramsFrom(core::ResFileT* pack)
{
    PackState& s = Pack();
    // Runs even when nothing will be read: after it no constant counts as sent and no vertex pass
    // as applied, so the next commits and applies reach the device again.
    if (s.started)
        VertexShaderReset();
    if (s.started && !s.loaded && pack != nullptr) {
        // Set before the rows are walked, so it means that the pack was gone through, not that
        // each program was made. Missing items are not tried again until an unload.
        s.loaded = true;
        s.failures = 0;
        for (const ShaderProgramRow& row : s.table) {
            uint32_t size = core::ResGetItemSize(pack, static_cast<uint32_t>(row.item));
            const std::byte* data =
                size != 0 ? core::ResGetItem(pack, static_cast<uint32_t>(row.item), core::MemHeapId::Main) : nullptr;
            if (data == nullptr)
                continue;
            std::string_view text = ItemText(data, size);
            std::string name(row.name);
            // The create functions return false both for an unknown name and for a program that
            // could not be made. Looking the name up first keeps unknown names out of the failure
            // count; absent items were skipped above and do not count either.
            bool known =
                row.kind == ProgramKind::Vertex ? VertexShaderFind(name) != nullptr : PixelShaderFind(name) != nullptr;
            bool made = row.kind == ProgramKind::Vertex ? VertexShaderCreate(name, text, row.declaration)
                                                        : PixelShaderCreate(name, text);
            if (known && !made)
                ++s.failures;
        }
        (void)core::ResUnloadAll(pack);
        // UnloadShaderPrograms pops these two again, so one load must push exactly once on each
        // stack.
        VertexShaderPush("stock");
        PixelShaderPush("fixedfunction");
    }
    // Done without a pack too. The reset above has made the sent copy differ from zero, so the
    // commit really sends this register.
    VSConstantSet4(kClearedRegister, 0, 0, 0, 0);
    VSConstantsCommit(kClearedRegister, 1);
}

void LoadShaderPrograms()
{
    // The pack is opened only when it would be read. Otherwise null is passed on, which still
    // resets the constants and sends the cleared register.
    core::ResFileT* pack =
        Pack().started && !Pack().loaded ? core::ResOpen(kShaderPackFile, core::kFsDefaultDevice) : nullptr;
    LoadShaderProgramsFrom(pack);
    if (pack != nullptr)
        (void)core::ResClose(pack);
}

void UnloadShaderPrograms()
{
    PackState& s = Pack();
    if (!s.loaded)
        return;
    // The stack entries go and the device is unbound before the programs are released, so that
    // none is still selected when it goes.
    VertexShaderPop();
    PixelShaderPop();
    s.loaded = false;
    (void)SetFVFCached(gfx::fvf::kXyz);
    (void)SetVertexShaderCached(nullptr);
    SetPixelShaderCached(nullptr);
    VertexShaderReset();
    for (const ShaderProgramRow& row : s.table) {
        if (row.kind == ProgramKind::Vertex)
            VertexShaderRelease(row.name);
        else
            PixelShaderRelease(row.name);
    }
}

void ReloadShaderPrograms()
{
    // Does nothing while no programs are loaded, which turns the reload into a plain load.
    UnloadShaderPrograms();
    LoadShaderPrograms();
}

void ShaderProgramsOnReset(bool lost)
{
    if (lost)
        UnloadShaderPrograms();
    else
        LoadShaderPrograms();
}

bool ShaderProgramsLoaded()
{
    return Pack().loaded;
}

uint32_t ShaderProgramFailures()
{
    return Pack().failures;
}

}  // namespace render
