// Shapes of compiled movies: read from the image, coloured through the colour transform, and the one mask level
// with its clearing before external objects, and the device state that an external object leaves to what is drawn
// after it.
#include <gtest/gtest.h>

#include "../render/layer_fixture.h"
#include "content/movie/movie.h"
#include "render/device_layer.h"
#include "ui/movie_shapes.h"

namespace {

TEST(MovieShapes, ARectangleIsReadFromTheCompiledImage)
{
    // Characters are numbered from 1 in the order of their declaration, so the panel is 1 and the
    // label 2. The bounds run left, top, right, bottom, which makes 10 the left edge and 70 the
    // bottom one.
    const content::movie::CompiledMovie movie =
        content::movie::CompileMovieText("shape panel { bounds: [10, 20, 110, 70], colour: 0x80203040 }\n"
                                         "text label { bounds: [0, 0, 50, 20], text: \"x\" }\n"
                                         "frame { place panel at 1; stop(); }\n",
                                         "shapes.movie");
    const std::optional<ui::UiShape> panel = ui::ReadMovieShape(movie.image, movie.rootOffset, 1);
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(panel->left, 10);
    EXPECT_FLOAT_EQ(panel->bottom, 70);
    EXPECT_EQ(panel->colour, 0x80203040u);
    EXPECT_FALSE(ui::ReadMovieShape(movie.image, movie.rootOffset, 2)) << "a text field is not a shape";
    EXPECT_FALSE(ui::ReadMovieShape(movie.image, movie.rootOffset, 9)) << "past the character table";
    // An offset equal to the image's size is the first one past its end, so the reader has to
    // check the root before it reads through it.
    EXPECT_FALSE(ui::ReadMovieShape(movie.image, static_cast<uint32_t>(movie.image.size()), 1)) << "a root outside";
}

TEST(MovieShapes, ColoursGoThroughTheTransformAndStayInRange)
{
    // A transform lists four factors and then four offsets, each group in the order alpha, red,
    // green, blue, to match the 0xAARRGGBB colour. The base colour is alpha 128, red 32, green 64,
    // blue 96.
    struct Case {
        const char* what;
        ui::ColourTransform transform;
        uint32_t expected;
    };
    // Offsets are scaled by 255, and the alpha one is taken off while the others are added. Alpha
    // 128 - 127.5 leaves 0.5, which truncates to 0; green 64 + 127.5 gives 191.5, which truncates
    // to 191 or 0xBF; red 32 - 255 is below zero and stops at 0.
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
    ui::MaskState mask;
    // The result tells the caller whether to draw the shape. A first begin draws, since its shape
    // is what writes the mask; a nested begin and an end draw nothing.
    EXPECT_TRUE(ui::StepMask(mask, ui::ShapeDrawMode::BeginMask));
    EXPECT_FALSE(ui::StepMask(mask, ui::ShapeDrawMode::BeginMask)) << "a begin while active draws nothing";
    EXPECT_TRUE(mask.active);
    // An end only closes the level. The written mask stays marked as pending, and its clearing is
    // put off until a flush or the next begin.
    EXPECT_FALSE(ui::StepMask(mask, ui::ShapeDrawMode::EndMask));
    EXPECT_FALSE(mask.active);
    EXPECT_TRUE(mask.pending) << "the mask stays written until the next begin";
    EXPECT_TRUE(ui::StepMask(mask, ui::ShapeDrawMode::Draw));
    // The last two matrix values are the translation and the two zeros the skew: x = 2 * 1 + 10 =
    // 12 and y = 3 * 1 + 20 = 23.
    const ui::ShapePoint p = ui::TransformPoint({2, 0, 0, 3, 10, 20}, 1, 1);
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
}

TEST(MovieShapes, AnEndedMaskIsClearedBeforeAnExternalObjectOrTheNextBegin)
{
    // Both states are filled by position, active first and pending second, so the order of the
    // fields in MaskState matters to every row here.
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
    ui::MaskState mask{false, true};
    // Unlike the nested begin above, this one finds no active level, so it draws. Both flags end
    // up set: the new level is open and its mask is written.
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
    // Starting from the 2D state gives the checks after the restore a known state to return to.
    ui::SetDrawState2D();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::Always));
    ui::SetDrawStateExternal();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::GreaterEqual));
    // What a figure in the box sets for itself.
    render::SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::ZWriteEnable), 1);
    // Depth writes and culling are changed on purpose. Without that, a restore that put back only
    // the depth comparison would still pass the checks below.
    render::SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode),
                                 static_cast<uint32_t>(gfx::Cull::Clockwise));
    ui::RestoreAfterExternal();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::Always));
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    // Switching a second time shows that the restore also leaves the draw mode ready for a new
    // external object; a mode still noted as external could make this call do nothing.
    ui::SetDrawStateExternal();
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::ZFunc), static_cast<uint32_t>(gfx::Compare::GreaterEqual))
        << "the next external object sets its own state again";
    ui::SetDrawState3D();
}

}  // namespace
