// The shader textures over the recording device, from a pack of bitmap items built here: decoding and its
// refusals, cube faces and level chains read back, the lists' names, room and device resets.
#include "../layer_fixture.h"

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "render/device/surface_capture.h"
#include "render/pipelines/shader_textures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Builds bitmap files byte by byte, decodes them, and checks the cube and plain textures made from
// them on a recording device. Put16 and Put32 write header fields in the machine's byte order,
// which has to be little-endian as in the bitmap format; the caller keeps the offset within the
// vector. Bitmap uses them to write a whole file, and the damage cases use them to spoil one field
// of a good one. The fixture packs such files as resource items, and its tests register them by
// name and item number, look them up and read texels back.
void Put16(std::vector<std::byte>& b, size_t at, uint16_t v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}
void Put32(std::vector<std::byte>& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

// A bitmap file of the texels (device ARGB words, rows from the top), stored bottom-up unless topDown.
std::vector<std::byte> Bitmap(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels, uint16_t bits,
                              bool topDown = false)
{
    // Rows are padded to a multiple of four bytes. Three texels of 24 bits take 72 bits, (72 + 31)
    // / 32 gives 3 words, so the row is 12 bytes long with 9 in use.
    const uint32_t stride = (width * bits + 31) / 32 * 4;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. The vector starts
    // zeroed, which also sets the compression field to none and clears the row padding.
    std::vector<std::byte> b(54 + size_t{stride} * height);
    Put16(b, 0, 0x4D42);
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, width);
    // A negative height marks rows stored from the top; a height of 1 is then written as
    // 0xFFFFFFFF.
    Put32(b, 22, topDown ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    for (uint32_t y = 0; y < height; ++y) {
        // For a bottom-up file of height 2, the top row y = 0 is stored as row 1.
        const uint32_t row = topDown ? y : height - 1 - y;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t t = texels[size_t{y} * width + x];
            std::byte* p = b.data() + 54 + size_t{row} * stride + size_t{x} * (bits / 8);
            // The bytes go out as blue, green, red, alpha. With 24 bits only the first three are
            // copied, so the alpha is lost.
            const uint8_t bgra[4] = {uint8_t(t), uint8_t(t >> 8), uint8_t(t >> 16), uint8_t(t >> 24)};
            std::memcpy(p, bgra, bits / 8);
        }
    }
    return b;
}

// Each face has a colour of its own, so swapped faces show up. The alpha is full because the cube
// is stored with 24 bits.
constexpr uint32_t kFaceColours[6] = {0xFF110000, 0xFF002200, 0xFF000033, 0xFF440000, 0xFF005500, 0xFF000066};

// The faces are stacked in one strip, one edge wide and six edges high: an edge of 2 gives 24
// texels for a 2 x 12 bitmap.
std::vector<uint32_t> CubeTexels(uint32_t edge)
{
    std::vector<uint32_t> texels;
    for (uint32_t colour : kFaceColours)
        texels.insert(texels.end(), size_t{edge} * edge, colour);
    return texels;
}

TEST(ShaderImageTest, BitmapsDecodeToTopDownArgbAndDamagedOnesAreRefused)
{
    const std::vector<uint32_t> texels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    std::optional<ShaderImage> image = DecodeShaderImage(Bitmap(2, 2, texels, 24));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2u);
    // The file holds no alpha, so the match shows that the decoder fills in 0xFF.
    EXPECT_EQ(image->texels, texels);
    // With 32 bits the alpha comes through unchanged, even where it is zero.
    const std::vector<uint32_t> translucent = {0x80102030, 0x00405060};
    image = DecodeShaderImage(Bitmap(2, 1, translucent, 32, true));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->texels, translucent);

    // The good file is 54 + 3 * 12 = 90 bytes long, which the offsets in the cases below are
    // measured against.
    const std::vector<std::byte> good = Bitmap(3, 3, std::vector<uint32_t>(9, 1), 24);
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
        bool wide;
    };
    // A data offset of 60 would need 96 bytes, and 20 points into the header. The width 0x40000000
    // times 24 bits is a multiple of 2^32, so a row size worked out in 32 bits would wrap to zero
    // and hide how large the image claims to be.
    const Damage damages[] = {
        {"magic", 0, 0x4D43, false},
        {"sixteen bits", 28, 16, false},
        {"compressed", 30, 1, true},
        {"no height", 22, 0, true},
        {"negative width", 18, 0xFFFFFFFF, true},
        {"data past the end", 10, 60, true},
        {"data inside the header", 10, 20, true},
        {"huge", 18, 0x40000000, true},
    };
    for (const Damage& d : damages) {
        // A fresh copy for every case keeps the damage to one field at a time.
        std::vector<std::byte> bad = good;
        if (d.wide)
            Put32(bad, d.at, d.value);
        else
            Put16(bad, d.at, static_cast<uint16_t>(d.value));
        EXPECT_FALSE(DecodeShaderImage(bad).has_value()) << d.what;
    }
    // The missing byte is padding at the end of the last stored row, and the file is still
    // refused.
    EXPECT_FALSE(DecodeShaderImage(std::span(good).first(good.size() - 1)).has_value()) << "cut short";
    EXPECT_FALSE(DecodeShaderImage({}).has_value());
}

class ShaderTexturesTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        // Items: 0 a 2-texel cube, 1 a 4 x 2 plain image, 2 not an image, 3 a cube of the wrong shape.
        core::ResWriter writer = core::ResWriterCreate({4});
        // An item's place in this array is the number the tests use to add it.
        const std::vector<std::byte> items[] = {
            Bitmap(2, 12, CubeTexels(2), 24),
            Bitmap(4, 2,
                   {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000},
                   32),
            std::vector<std::byte>(16, std::byte{7}),
            Bitmap(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF), 24),
        };
        for (const auto& item : items)
            ASSERT_GT(core::ResWriterAddItem(writer, {}, item, 0), 0u);
        image_ = core::ResWriterFinish(writer);
        pack_ = core::ResOpenMemory(image_, "shadertex.mem");
        ASSERT_NE(pack_, nullptr);
        // The pack is set before the lists are made and before a test adds an entry by item
        // number.
        ShaderTexturesUsePack(pack_);
        ShaderTexturesInit(kShaderCubeCapacity);
    }
    void TearDown() override
    {
        // The textures are freed while the device still exists, and the pack is detached before it
        // is closed, so no pointer to a closed file stays behind.
        ShaderTexturesFree();
        ShaderTexturesUsePack(nullptr);
        (void)core::ResClose(pack_);
        (void)core::ResShutdown();
        core::MemShutdown();
        LayerTest::TearDown();
    }
    // Reads one texel and releases the surface. It uses up the reference that the caller got from
    // FaceSurface or SurfaceLevel, so that surface must not be used again.
    static uint32_t Texel(gfx::Surface* surface, uint32_t x, uint32_t y)
    {
        gfx::LockedRect locked;
        EXPECT_EQ(surface->Lock(locked, nullptr, 0), gfx::Result::Ok);
        uint32_t texel = 0;
        std::memcpy(&texel, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
        (void)surface->Unlock();
        surface->Release();
        return texel;
    }
    std::vector<std::byte> image_;
    core::ResFileT* pack_ = nullptr;
};

TEST_F(ShaderTexturesTest, ACubeItemFillsItsSixFacesInOrder)
{
    ASSERT_TRUE(AddShaderCubeTexture("spec25", 0));
    // Lookups ignore case but compare the whole name: the shorter "spec2" below finds nothing.
    gfx::CubeTexture* cube = FindShaderCubeTexture("SPEC25");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->LevelCount(), 1u);
    // Face n comes from rows 2n and 2n + 1 of the strip, so its colour has to be entry n of the
    // table.
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(Texel(cube->FaceSurface(static_cast<gfx::CubeFace>(face), 0), 1, 1), kFaceColours[face]) << face;
    EXPECT_EQ(FindShaderCubeTexture("spec2"), nullptr);
}

TEST_F(ShaderTexturesTest, APlainItemGetsItsWholeChainOfAveragedLevels)
{
    ASSERT_TRUE(AddShaderTexture("noise", 1));
    gfx::Texture* texture = FindShaderTexture("noise");
    ASSERT_NE(texture, nullptr);
    // The chain goes 4 x 2, 2 x 1, 1 x 1.
    ASSERT_EQ(texture->LevelCount(), 3u);
    EXPECT_EQ(Texel(texture->SurfaceLevel(0), 1, 0), 0xFF0000FFu);
    // Level 1 is 2 x 1: its first texel is the mean of black, blue, white and black.
    uint32_t mean = Texel(texture->SurfaceLevel(1), 0, 0);
    // Blue is 0, 255, 255 and 0, with a mean of 127.5, and red is 255 in the white texel alone,
    // with a mean of 63.75. The tolerance of 1 allows for either rounding.
    EXPECT_NEAR(mean & 0xFF, 0x7F, 1);
    EXPECT_NEAR(mean >> 16 & 0xFF, 0x3F, 1);
}

TEST_F(ShaderTexturesTest, EntriesThatCannotBeMadeStayEmptyAndTheListsHaveTheirRoom)
{
    // True means that the entry got a place in the list, not that a texture was made. Whether
    // there is one shows only in the lookup.
    EXPECT_TRUE(AddShaderCubeTexture("garbage", 2));
    EXPECT_TRUE(AddShaderCubeTexture("square", 3));
    EXPECT_TRUE(AddShaderCubeTexture("missing", 40));
    EXPECT_EQ(FindShaderCubeTexture("garbage"), nullptr);
    EXPECT_EQ(FindShaderCubeTexture("square"), nullptr);
    EXPECT_TRUE(AddShaderCubeTexture("twice", 0));
    gfx::CubeTexture* first = FindShaderCubeTexture("twice");
    EXPECT_TRUE(AddShaderCubeTexture("twice", 0));
    EXPECT_EQ(FindShaderCubeTexture("twice"), first) << "lookups keep the first entry";
    // Three empty entries and two under the same name already fill the list, so failures and
    // duplicates use up room too.
    EXPECT_FALSE(AddShaderCubeTexture("sixth", 0));
    EXPECT_EQ(ShaderCubeTextureCount(), kShaderCubeCapacity);
    // The plain textures have a list of their own, which still has room when the cube list is
    // full. The stored name and the one looked up differ only after "four", so the lookup compares
    // just the beginning that an entry keeps.
    EXPECT_TRUE(AddShaderTexture("a name longer than twenty-four characters", 1));
    EXPECT_NE(FindShaderTexture("A NAME LONGER THAN TWENTY-FOUR"), nullptr);
}

TEST_F(ShaderTexturesTest, ADeviceLossReleasesThemAndTheRestoreMakesThemAgain)
{
    ASSERT_TRUE(AddShaderCubeTexture("clean", 0));
    ASSERT_TRUE(AddShaderTexture("noise", 1));
    DeviceNotifyInvalidate();
    EXPECT_EQ(FindShaderCubeTexture("clean"), nullptr);
    EXPECT_EQ(FindShaderTexture("noise"), nullptr);
    // A Direct3D 9 device cannot be reset while objects in its default pool are alive, so none may
    // be left at this point.
    EXPECT_EQ(device().liveDefaultObjects, 0);
    DeviceNotifyRestore();
    // The entries outlive their textures: the names are found again without being added a second
    // time.
    ASSERT_NE(FindShaderCubeTexture("clean"), nullptr);
    // Negative Z is the sixth face, so colour 5 shows that the contents were filled in again as
    // well.
    EXPECT_EQ(Texel(FindShaderCubeTexture("clean")->FaceSurface(gfx::CubeFace::NegativeZ, 0), 0, 0), kFaceColours[5]);
    EXPECT_NE(FindShaderTexture("noise"), nullptr);
}

TEST_F(ShaderTexturesTest, TheGameCubeMapsComeOnlyWithVertexPrograms)
{
    EXPECT_FALSE(NoteShaderCubeSupport());
    RegisterShaderCubeTextures(0);
    // Without vertex programs nothing is registered, not even empty entries.
    EXPECT_EQ(ShaderCubeTextureCount(), 0u);

    app->hardwareVertexShaders = true;
    EXPECT_TRUE(NoteShaderCubeSupport());
    RegisterShaderCubeTextures(0);
    // The count covers entries, not textures: three items are registered from item 0 on, although
    // only the first is a cube.
    ASSERT_EQ(ShaderCubeTextureCount(), 3u);
    EXPECT_NE(FindShaderCubeTexture("diffuse"), nullptr);
    EXPECT_EQ(FindShaderCubeTexture("spec25"), nullptr) << "item 1 is no cube";
    // Clearing the record drops the calls made while creating the textures, so the counts below
    // see just the binding.
    device().ClearCalls();
    BindShaderCubeTextures();
    // The first entry goes to stage 3, and the empty second one would have gone to stage 4.
    EXPECT_EQ(device().Count("SetTexture 3 object"), 1u);
    EXPECT_EQ(device().Count("SetTexture 4"), 0u) << "an empty entry binds nothing";
    app->hardwareVertexShaders = false;
}

}  // namespace
