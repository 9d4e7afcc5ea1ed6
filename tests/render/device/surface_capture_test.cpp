// Back-buffer capture and the cube filter, over the recording device whose surfaces hold real memory.
#include "../layer_fixture.h"

#include "render/device/surface_capture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Gives each texel a value that names its place: the face in the high bits and row * size + column
// in the low 16. On a size of 4, face 3 at column 0, row 1 holds 3 << 16 | 4. The size may be at
// most 256, or the index would run into the face bits.
CubeFaces NumberedFaces(int32_t size)
{
    CubeFaces faces;
    faces.size = size;
    for (uint32_t f = 0; f < 6; ++f) {
        faces.texels[f].resize(static_cast<size_t>(size * size));
        for (int32_t i = 0; i < size * size; ++i)
            faces.texels[f][static_cast<size_t>(i)] = f << 16 | static_cast<uint32_t>(i);
    }
    return faces;
}

TEST(CubeWalkTest, StepsOverEdgesIntoTheNeighbouringFaces)
{
    constexpr int32_t kSize = 4;
    CubeFaces faces = NumberedFaces(kSize);
    // Left of face 4 is face 1's right column, with no turn.
    EXPECT_EQ(CubeTexelRead(faces, 2, 4, -1), 1u << 16 | (2 * kSize + 3));
    // Above face 0 is face 3, turned: (x, y) = (1, 3) after the step becomes (w - 1 - y, x) = (0, 1).
    EXPECT_EQ(CubeTexelRead(faces, -1, 0, 1), 3u << 16 | (1 * kSize + 0));
    int32_t y = -1;
    int32_t face = 0;
    int32_t x = 1;
    // Takes the same step as the read above but rewrites row, face and column in place, so the
    // turned coordinates can be checked directly.
    CubeTexelWalk(kSize, y, face, x);
    EXPECT_EQ(face, 3);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
}

TEST(CubeWalkTest, OneTapWithNoBoostKeepsColourAndMakesAlphaOpaque)
{
    CubeFaces faces = NumberedFaces(4);
    // With every texel alike, a single tap must return the same colour whichever face it reads.
    // Alpha starts at 0 so that the change to 0xFF shows.
    for (auto& face : faces.texels)
        for (uint32_t& t : face)
            t = 0x00123456;
    CubeFacesBlur(faces, 1, 0.0f);
    for (const auto& face : faces.texels)
        for (uint32_t t : face)
            ASSERT_EQ(t, 0xFF123456u);
}

// Adds nothing of its own; the base fixture's set-up applies unchanged.
class CaptureTest : public test::LayerTest {};

TEST_F(CaptureTest, TheBackBufferIsCopiedIntoAnImageOfItsOwnSizeAndATightPitch)
{
    gfx::Surface* back = GetBackBufferSurface(0);
    ASSERT_NE(back, nullptr);
    gfx::SurfaceDesc desc = back->Desc();
    gfx::LockedRect locked;
    ASSERT_EQ(back->Lock(locked, nullptr, 0), gfx::Result::Ok);
    uint32_t pixel = 0xFF102030;  // the device's ARGB word
    // Writes one pixel at row 5, column 7. Rows are stepped by the locked pitch in bytes, which
    // need not equal width * 4.
    std::memcpy(static_cast<uint8_t*>(locked.bits) + 5 * locked.pitch + 7 * 4, &pixel, 4);
    (void)back->Unlock();
    // The surface comes with a reference that the caller gives back. The description was copied
    // earlier, so it stays usable.
    back->Release();

    // Size, pitch and pixels start empty, and only the format is chosen. The capture fills in the
    // rest and puts the pixels in storage.
    ImageDesc image{0, 0, 0, &kFormatRgb24, nullptr};
    std::vector<uint8_t> storage;
    ASSERT_TRUE(CaptureBackBuffer(image, &storage, false));
    EXPECT_EQ(image.width, static_cast<int32_t>(desc.width));
    // Three bytes a pixel with no padding at the end of a row, whatever the surface's own pitch
    // was.
    EXPECT_EQ(image.pitch, image.width * 3);
    const uint8_t* rgb = storage.data() + 5 * image.pitch + 7 * 3;
    EXPECT_EQ(rgb[0], 0x10) << "red first in this format";
    EXPECT_EQ(rgb[1], 0x20);
    EXPECT_EQ(rgb[2], 0x30);
}

TEST_F(CaptureTest, CubesWithDifferentLevelCountsAreNotCopied)
{
    // This cube differs from the other two only in the second argument, which gives it a different
    // number of levels. That alone makes the first copy fail, while the two alike can be copied.
    gfx::CubeTexture* a = DevCreateCubeTexture(8, true, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    gfx::CubeTexture* b = DevCreateCubeTexture(8, false, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    gfx::CubeTexture* c = DevCreateCubeTexture(8, false, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(CopyCubeTexture(a, b, true));
    EXPECT_TRUE(CopyCubeTexture(c, b, true));
    EXPECT_TRUE(CubeTextureBlur(c, 3, 0.0f));
    for (gfx::CubeTexture* cube : {a, b, c})
        cube->Release();
}

}  // namespace

// Fills the back buffer's left half with one colour and its right half with columns alternating between two.
void PaintHalves(gfx::Surface* back, uint32_t left, uint32_t even, uint32_t odd)
{
    gfx::SurfaceDesc desc = back->Desc();
    gfx::LockedRect locked;
    // An ASSERT leaves only this helper, not the test that called it, and it needs a function that
    // returns void.
    ASSERT_EQ(back->Lock(locked, nullptr, 0), gfx::Result::Ok);
    for (uint32_t y = 0; y < desc.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < desc.width; ++x)
            row[x] = x < desc.width / 2 ? left : (x % 2 == 0 ? even : odd);
    }
    (void)back->Unlock();
}

TEST_F(CaptureTest, APictureOfTheFrameIsRgbRowsAtItsOwnOrTheAskedSize)
{
    gfx::Surface* back = GetBackBufferSurface(0);
    ASSERT_NE(back, nullptr);
    gfx::SurfaceDesc desc = back->Desc();
    PaintHalves(back, 0xFF102030, 0xFF000000, 0xFFC8C8C8);
    back->Release();

    // A width and height of 0 ask for the back buffer's own size.
    std::optional<CapturedPicture> own = CaptureBackBufferPicture(0, 0, false);
    ASSERT_TRUE(own.has_value());
    ASSERT_EQ(own->width, desc.width);
    ASSERT_EQ(own->height, desc.height);
    ASSERT_EQ(own->rgb.size(), size_t{desc.width} * desc.height * 3);
    EXPECT_EQ(own->rgb[0], 0x10);
    EXPECT_EQ(own->rgb[1], 0x20);
    EXPECT_EQ(own->rgb[2], 0x30);
    // Byte offset of the last pixel of the last row. It has the odd colour 0xC8 as long as the
    // width is even, since the last column is then odd.
    size_t lastOdd = (size_t{desc.height - 1} * desc.width + desc.width - 1) * 3;
    EXPECT_EQ(own->rgb[lastOdd], 0xC8);

    // Half the width: the filter averages each pair of columns; the nearest pixel takes one of them.
    std::optional<CapturedPicture> filtered = CaptureBackBufferPicture(desc.width / 2, desc.height / 2, true);
    ASSERT_TRUE(filtered.has_value());
    ASSERT_EQ(filtered->width, desc.width / 2);
    const uint8_t* rightFiltered = &filtered->rgb[(filtered->width - 1) * 3];
    // The pair holds 0 and 200, so the average is 100; the tolerance of 1 allows for rounding. The
    // left half is one colour, so filtering leaves its first pixel unchanged.
    EXPECT_NEAR(rightFiltered[0], 100, 1);
    EXPECT_EQ(filtered->rgb[0], 0x10);
    std::optional<CapturedPicture> nearest = CaptureBackBufferPicture(desc.width / 2, desc.height / 2, false);
    ASSERT_TRUE(nearest.has_value());
    uint8_t rightNearest = nearest->rgb[(nearest->width - 1) * 3];
    EXPECT_TRUE(rightNearest == 0 || rightNearest == 0xC8) << int{rightNearest};
}

// Uses no fixture, so no device is started, and the capture must answer with an empty optional.
TEST(CaptureWithoutDevice, NoDeviceGivesNoPicture)
{
    EXPECT_FALSE(CaptureBackBufferPicture(0, 0, false).has_value());
}
