// Shapes of compiled movies: read from their own data items, coloured through the colour transform, and the one mask
// level with its clearing before external objects, and the device state that an external object leaves to what is drawn
// after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../../render/layer_fixture.h"
#include "content/common/texture_image.h"
#include "content/movie/movie.h"
#include "render/device/device_layer.h"
#include "render/screen/loading_pictures.h"
#include "render/screen/primitive_batcher.h"
#include "ui/movie/movie_shapes.h"

namespace {

/// A shape item as the data file stores it, written by hand: one group of one element, with its triangles.
std::vector<std::byte> ShapeItemBytes(uint16_t triangles, uint32_t fill, std::vector<float> coordinates)
{
    // The item is a 4-byte head, the group count and the element count, then one element of 44
    // bytes: triangle count, padding, fill, a zero word, colour, image id and six floats. The
    // coordinates follow at byte 48, as an x and a y per vertex.
    std::vector<std::byte> item;
    // Writes the low byte first, so 0x40302010 in 4 bytes is stored as 10 20 30 40, which is the
    // red, green, blue, alpha order that the colour is read in.
    const auto put = [&item](uint32_t value, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
            item.push_back(static_cast<std::byte>(value >> (8 * i)));
    };
    // Copies the float's bits rather than converting its value, so a NaN reaches the parser
    // unchanged.
    const auto real = [&put](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits, 4);
    };
    put(1, 2);
    put(1, 2);
    put(triangles, 2);
    put(0, 2);
    put(fill, 4);
    put(0, 4);
    put(0x40302010, 4);  // red 0x10, green 0x20, blue 0x30, alpha 0x40
    put(7, 4);
    for (int i = 0; i < 6; ++i)
        real(0);
    for (const float value : coordinates)
        real(value);
    return item;
}

TEST(MovieShapes, AShapeItemGivesItsTrianglesColourAndBounds)
{
    // Two triangles take twelve coordinates. The fourth vertex, (-5, 3), is the only one left of
    // 0, so minX shows that the second triangle counts towards the bounds as well as the first.
    const std::optional<ui::UiShape> shape =
        ui::UiShape::Parse(4, ShapeItemBytes(2, 1, {0, 0, 10, 0, 10, 20, -5, 3, 10, 20, 0, 20}));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->id, 4u);
    ASSERT_EQ(shape->groups.size(), 1u);
    ASSERT_EQ(shape->groups[0].size(), 1u);
    const ui::ShapeElement& element = shape->groups[0][0];
    EXPECT_EQ(element.fill, ui::ShapeFill::Repeating);
    // The stored bytes 10 20 30 40 come back with alpha moved to the top: 0x40 alpha, then 0x10
    // red, 0x20 green and 0x30 blue.
    EXPECT_EQ(element.Colour(), 0x40102030u) << "stored red, green, blue, alpha";
    EXPECT_EQ(element.imageId, 7u);
    EXPECT_EQ(element.vertices.size(), 6u);
    EXPECT_FLOAT_EQ(shape->minX, -5);
    EXPECT_FLOAT_EQ(shape->maxX, 10);
    EXPECT_FLOAT_EQ(shape->minY, 0);
    EXPECT_FLOAT_EQ(shape->maxY, 20);

    // With no vertex to start from, a running minimum and maximum would keep their starting
    // values, so the empty shape needs bounds of its own. It is still a valid shape, not a refused
    // one.
    const std::optional<ui::UiShape> empty = ui::UiShape::Parse(1, ShapeItemBytes(0, 0, {}));
    ASSERT_TRUE(empty);
    EXPECT_FLOAT_EQ(empty->maxX, 0) << "a shape without triangles has empty bounds";
}

TEST(MovieShapes, ADamagedShapeItemGivesNoShape)
{
    const float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(ui::UiShape::Parse(1, {})) << "no group count";
    // The count says two triangles, which need twelve floats, but only six follow.
    EXPECT_FALSE(ui::UiShape::Parse(1, ShapeItemBytes(2, 0, {0, 0, 1, 0, 1, 1}))) << "fewer triangles than counted";
    // The NaN is the y of the second vertex. Comparisons with NaN are false, so a plain minimum
    // and maximum would pass over it and leave a vertex outside the bounds; the parser has to look
    // for it.
    EXPECT_FALSE(ui::UiShape::Parse(1, ShapeItemBytes(1, 0, {0, 0, 1, kNotANumber, 1, 1}))) << "a coordinate";
    std::vector<std::byte> cut = ShapeItemBytes(0, 0, {});
    // Twenty bytes end just after the colour, so the image id and the six floats of the element
    // are missing.
    cut.resize(20);
    EXPECT_FALSE(ui::UiShape::Parse(1, cut)) << "an element header cut short";
}

TEST(MovieShapes, TheCompilerWritesEachShapeAsTwoTrianglesOfItsRectangle)
{
    // Compiles a movie from text and reads the result back through the runtime parser, so the
    // writer and the reader of shape items are held to the same layout.
    const content::movie::CompiledMovie movie =
        content::movie::CompileMovieText("shape panel { bounds: [10, 20, 110, 70], colour: 0x80203040 }\n"
                                         "text label { bounds: [0, 0, 50, 20], text: \"x\" }\n"
                                         "frame { place panel at 1; stop(); }\n",
                                         "shapes.movie");
    // The source defines a shape and a text field; only the panel lands in the shape list.
    ASSERT_EQ(movie.shapes.size(), 1u) << "a text field is not a shape";
    EXPECT_EQ(movie.shapes[0].id, 1u);
    const std::vector<uint8_t> bytes = content::movie::ShapeItem(movie.shapes[0]);
    std::vector<std::byte> item(bytes.size());
    // ShapeItem gives uint8_t while Parse takes std::byte, so the bytes are copied over one for
    // one.
    std::memcpy(item.data(), bytes.data(), bytes.size());
    const std::optional<ui::UiShape> panel = ui::UiShape::Parse(movie.shapes[0].id, item);
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->groups.size(), 1u);
    EXPECT_EQ(panel->groups[0][0].Colour(), 0x80203040u);
    EXPECT_EQ(panel->groups[0][0].fill, ui::ShapeFill::SolidOrClamped);
    EXPECT_EQ(panel->groups[0][0].vertices.size(), 6u);
    // The bounds are left, top, right, bottom: [10, 20, 110, 70] gives x from 10 to 110 and y from
    // 20 to 70.
    EXPECT_FLOAT_EQ(panel->minX, 10);
    EXPECT_FLOAT_EQ(panel->minY, 20);
    EXPECT_FLOAT_EQ(panel->maxX, 110);
    EXPECT_FLOAT_EQ(panel->maxY, 70);
}

TEST(MovieShapes, ColoursGoThroughTheTransformAndStayInRange)
{
    struct Case {
        const char* what;
        ui::ColourTransform transform;
        uint32_t expected;
    };
    // A transform is four factors and then four offsets, each in the order alpha, red, green,
    // blue. Offsets are scaled by 255: green 0x40 is 64, and 64 + 127.5 = 191.5 is cut to 191, or
    // 0xBF. The alpha offset is subtracted instead: 128 - 127.5 = 0.5 is cut to 0.
    const Case cases[] = {
        {"the identity keeps the colour", ui::kIdentityColour, 0x80204060},
        {"an alpha offset field of 0 adds nothing", {0.5f, 1, 1, 1, 0, 0, 0, 0}, 0x40204060},
        {"a field of 0.5 takes 127.5 off before truncation", {1, 1, 1, 1, 0.5f, 0, 0, 0}, 0x00204060},
        {"a channel of 300 becomes 255", {1, 10, 1, 1, 0, 0, 0, 0}, 0x80FF4060},
        {"a negative channel becomes 0", {1, 1, 1, 1, 0, -1, 0, 0}, 0x80004060},
        {"offsets count in 0..1", {1, 1, 1, 1, 0, 0, 0.5f, 0}, 0x8020BF60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::TransformColour(0x80204060, c.transform), c.expected) << c.what;
}

TEST(MovieShapes, OnlyOneMaskLevelIsEverOpen)
{
    // StepMask returns whether the shape is to be drawn and moves the state on. The calls below
    // depend on their order, since each starts from the state the one before it left.
    ui::MaskState mask;
    EXPECT_TRUE(ui::StepMask(mask, ui::ShapeDrawMode::BeginMask));
    EXPECT_FALSE(ui::StepMask(mask, ui::ShapeDrawMode::BeginMask)) << "a begin while active draws nothing";
    EXPECT_TRUE(mask.active);
    // The end mark draws nothing itself; it only closes the level. What the mask wrote is still
    // there, which pending records.
    EXPECT_FALSE(ui::StepMask(mask, ui::ShapeDrawMode::EndMask));
    EXPECT_FALSE(mask.active);
    EXPECT_TRUE(mask.pending) << "the mask stays written until the next begin";
    EXPECT_TRUE(ui::StepMask(mask, ui::ShapeDrawMode::Draw));
    // The first four numbers scale and skew and the last two move: x = 2 * 1 + 10 = 12 and y = 3 *
    // 1 + 20 = 23.
    const ui::ShapePoint p = ui::TransformPoint({2, 0, 0, 3, 10, 20}, 1, 1);
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
}

TEST(MovieShapes, AnEndedMaskIsClearedBeforeAnExternalObjectOrTheNextBegin)
{
    // The pairs are active, then pending. Only a mask that is written but no longer active may be
    // cleared; clearing one that is active would take away the mask that later shapes are drawn
    // under.
    const struct {
        ui::MaskState before;
        ui::MaskState after;
    } cases[] = {
        {{false, true}, {false, false}},  // ended and still written: cleared
        {{true, true}, {true, true}},     // still being drawn under: kept
        {{false, false}, {false, false}},
    };
    for (const auto& c : cases) {
        ui::MaskState mask = c.before;
        ui::FlushPendingMask(mask);
        EXPECT_EQ(mask.active, c.after.active);
        EXPECT_EQ(mask.pending, c.after.pending);
    }
    // No flush is called first, so the begin has to deal with the old mask itself. Pending is true
    // afterwards because the new mask is now the written one.
    ui::MaskState mask{false, true};
    EXPECT_TRUE(ui::StepMask(mask, ui::ShapeDrawMode::BeginMask)) << "a begin over a written mask starts a new one";
    EXPECT_TRUE(mask.active);
    EXPECT_TRUE(mask.pending);
}

using ExternalObjectState = test::LayerTest;

// A figure box on a screen switches to depth-tested drawing; a popup drawn over that screen afterwards must draw over
// the scene as every movie shape does, not vanish behind the room's depth.
TEST_F(ExternalObjectState, ShapesAfterAnExternalObjectDrawOverTheScene)
{
    namespace gfx = platform::gfx;
    // Movie shapes pass the depth test whatever the scene left in the depth buffer, while external
    // objects are tested against it.
    ui::SetDrawState2D();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::Always));
    ui::SetDrawStateExternal();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::GreaterEqual));
    // What a figure in the box sets for itself.
    render::SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::ZWriteEnable), 1);
    // The figure changes depth writing and culling behind the back of the movie's draw states, so
    // the restore has to set these two as well and not just the depth test.
    render::SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode),
                                 static_cast<uint32_t>(gfx::Cull::Clockwise));
    ui::RestoreAfterExternal();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::Always));
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    // A second switch must reach the device again. If the restore left the external state marked
    // as already set, this call could be skipped and the depth test would stay at Always.
    ui::SetDrawStateExternal();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::GreaterEqual))
        << "the next external object sets its own state again";
    ui::SetDrawState3D();
}

// A game picture over a placeholder: its texture is bound for one rectangle and let go after it, and the depth test
// follows a mask that is being drawn under.
TEST_F(ExternalObjectState, APictureIsDrawnAsOneTexturedRectangleOverItsPlaceholder)
{
    namespace gfx = platform::gfx;
    content::Picture picture;
    picture.width = 2;
    picture.height = 2;
    // Four pixels for the 2 by 2 picture, opaque because the top byte is 0xFF.
    picture.pixels.assign(4, 0xFF336699);
    render::LoadingPictureSet pictures;
    ASSERT_TRUE(pictures.Load(content::TextureImage(std::span(&picture, 1))));
    // The texture is taken from the picture set, which stays in scope until every draw below is
    // done.
    gfx::Texture* texture = pictures.Pictures().front().texture;
    ui::UiShape box;
    box.maxX = 100;
    box.maxY = 50;
    constexpr ui::ShapeTransform kIdentity{1, 0, 0, 1, 0, 0};
    // The batcher has to be up before DrawShapeImage is called; its shutdown ends the test.
    render::PrimBatchInit();
    for (const bool maskActive : {false, true}) {
        // The device records its calls as text. Clearing them each round keeps the first round's
        // bind and draw from satisfying the second.
        device().ClearCalls();
        ui::DrawShapeImage(box, texture, {}, 0xFFFFFFFF, kIdentity, 640, 480, maskActive);
        const std::vector<std::string>& calls = device().calls;
        // Finds the first bind of a real texture to stage 0. Letting go of the texture is also a
        // SetTexture call, with 0 or null at its end, and must not be taken for the bind.
        const auto bound = std::ranges::find_if(calls, [](const std::string& c) {
            return c.starts_with("SetTexture 0 ") && !c.ends_with(" 0") && !c.ends_with("null");
        });
        ASSERT_NE(bound, calls.end()) << "the picture's texture is bound";
        // The search starts at the bind, not at the first call, so a draw made before the texture
        // was bound does not count.
        EXPECT_TRUE(std::any_of(bound, calls.end(), [](const std::string& c) { return c.starts_with("Draw"); }))
            << "and drawn";
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::Less));
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZWriteEnable), 1u);
    }
    device().ClearCalls();
    ui::DrawShapeImage(box, nullptr, {}, 0xFFFFFFFF, kIdentity, 640, 480, false);
    EXPECT_EQ(device().Count("Draw"), 0u) << "a picture without a texture draws nothing";
    ui::SetDrawState3D();
    render::PrimBatchShutdown();
}

}  // namespace
