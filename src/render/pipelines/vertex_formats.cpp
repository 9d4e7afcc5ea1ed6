/*
 * Keeps a fixed table of named vertex formats and gives the device layer the dynamic rings that go
 * with them. RegisterVertexFormats creates the rings, hooks device resets and refills the table;
 * the reset callback then releases or recreates rings without touching the table. The ring list is
 * built from the constant built-in formats alone, so a format put in by AddVertexFormat adds no
 * ring to it.
 */
#include "render/pipelines/vertex_formats.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace render {
namespace {

constexpr uint32_t kVertexRing = kRingTypeVertex << kRingTypeShift;
constexpr uint32_t kIndexRing = kRingTypeIndex << kRingTypeShift;
constexpr uint32_t kIndexStride = 2;

struct BuiltIn {
    const char* name;
    BufferRingDesc vertex;
    BufferRingDesc index;
};
// The low flag bits are the device layer's: bit 2 marks rings that vertex programs read.
constexpr BuiltIn kBuiltIns[] = {
    {"TD3DLVertexTDX7_S",
     {0, 2097152, kVertexRing | 0x9, 0x242, 32},
     {1, 524288, kIndexRing | 0x9, 0x242, kIndexStride}},
    {"TD3DVertexTDX7_D", {2, 665600, kVertexRing | 0xA, 0x152, 36}, {3, 153600, kIndexRing | 0xA, 0x152, kIndexStride}},
    {"TD3DLVertexTDX8_D", {4, 262144, kVertexRing | 0x6, 0, 32}, {5, 65536, kIndexRing | 0x6, 0, kIndexStride}},
    {"ClusterDX8", {6, 5242880, kVertexRing | 0x6, 0, 36}, {7, 1048576, kIndexRing | 0x6, 0, kIndexStride}},
    {"TD3DVertexTDX8_D", {8, 524288, kVertexRing | 0x6, 0, 36}, {9, 1048576, kIndexRing | 0x6, 0, kIndexStride}},
    {"BumpClusterDX8", {10, 524288, kVertexRing | 0x6, 0, 60}, {11, 131072, kIndexRing | 0x6, 0, kIndexStride}},
};
// Counted from the front of kBuiltIns, so reordering that table changes which rings a device
// without hardware vertex shaders gets.
constexpr uint32_t kFixedFunctionFormats = 3;
constexpr uint8_t kClearedSlot = 0xCC;

struct FormatRegistry {
    std::array<VertexFormat, kMaxVertexFormats> slots{};
    uint32_t count = 0;
    std::array<const BufferRingDesc*, 2 * std::size(kBuiltIns) + 1> rings{};
    bool watching = false;
};

FormatRegistry& Registry()
{
    static FormatRegistry registry;
    return registry;
}

// Pointers handed out earlier by FindVertexFormat or AddVertexFormat still point at a slot, but
// its contents are overwritten here. A cleared name is 64 bytes of 0xCC with no terminator, so
// SameName has to bound its length with strnlen.
void Clear()
{
    std::memset(static_cast<void*>(Registry().slots.data()), kClearedSlot, sizeof Registry().slots);
    Registry().count = 0;
}

bool SameName(const VertexFormat& format, std::string_view name)
{
    std::string_view held(format.name.data(), strnlen(format.name.data(), format.name.size()));
    return held.size() == name.size() && std::equal(held.begin(), held.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::span<const BufferRingDesc* const> VertexRingList()
{
    FormatRegistry& r = Registry();
    size_t formats = HardwareVertexShaders() ? std::size(kBuiltIns) : kFixedFunctionFormats;
    size_t n = 0;
    for (size_t i = 0; i < formats; ++i) {
        r.rings[n++] = &kBuiltIns[i].vertex;
        r.rings[n++] = &kBuiltIns[i].index;
    }
    r.rings[n] = nullptr;
    // The closing null is counted in: 13 entries with hardware vertex shaders, 7 without. The
    // storage is the registry's, so the next call rewrites it.
    return {r.rings.data(), n + 1};
}

const VertexFormat* FindVertexFormat(std::string_view name)
{
    for (const VertexFormat& format : Registry().slots)
        if (SameName(format, name))
            return &format;
    return nullptr;
}

const VertexFormat* AddVertexFormat(std::string_view name, const BufferRingDesc& vertexRing,
                                    const BufferRingDesc& indexRing)
{
    FormatRegistry& r = Registry();
    // Names are not checked for duplicates; the search starts at the first slot, so it returns the
    // earlier of two equal names.
    if (r.count >= kMaxVertexFormats)
        return nullptr;
    VertexFormat& format = r.slots[r.count++];
    format.name.fill(0);
    // The last byte stays zero as terminator: a name of 70 characters keeps 63, and a search for
    // all 70 then finds nothing, as SameName compares lengths.
    std::memcpy(format.name.data(), name.data(), std::min<size_t>(name.size(), kVertexFormatNameLength - 1));
    format.vertexRing = vertexRing;
    format.indexRing = indexRing;
    return &format;
}

void VertexRingsOnReset(bool lost)
{
    if (lost)
        DynamicBuffersRelease();
    else
        (void)DynamicBuffersCreate(VertexRingList());
}

void RegisterVertexFormats()
{
    (void)DynamicBuffersCreate(VertexRingList());
    // Keeps a repeated registration from adding the callback twice.
    if (!Registry().watching)
        DeviceResetCallbackAdd(VertexRingsOnReset);
    Registry().watching = true;
    Clear();
    for (const BuiltIn& b : kBuiltIns)
        (void)AddVertexFormat(b.name, b.vertex, b.index);
}

void FreeVertexFormats()
{
    if (Registry().watching)
        DeviceResetCallbackRemove(VertexRingsOnReset);
    Registry().watching = false;
    Clear();
}

uint32_t VertexFormatCount()
{
    return Registry().count;
}

}  // namespace render
