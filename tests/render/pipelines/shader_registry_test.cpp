// The pass registry, the shader stacks and the constant shadows over the recording device.
#include "../layer_fixture.h"

#include "render/pipelines/shader_registry.h"

#include <gtest/gtest.h>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Checks the pass registry, the shader stacks and the constant shadows by counting the calls that
// reach a recording device. SetUp builds the stock passes and both shader systems on top of the
// base fixture and then clears the record, so the counts leave out the calls made while starting.
// Constants and stack changes are kept on the renderer's side first; a commit or a draw passes
// them on, and repeated values are dropped on the way.
class RegistryTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        RenderRegistryInit(kRegistryPool, kRegistryTables);
        StockPassesInit();
        VertexShaderSystemInit(32);
        PixelShaderSystemInit(0, 32);
        device().ClearCalls();
    }
    void TearDown() override
    {
        VertexStockFree();
        PixelStockFree();
        StockPassesFree();
        RenderRegistryFree();
        LayerTest::TearDown();
    }
};

TEST_F(RegistryTest, PathsFindStockKindsAndNullFindsTheDefault)
{
    PassObject* onePass = PassFind("OnePass");
    ASSERT_NE(onePass, nullptr);
    // A bare name and its "stock/" path lead to the same object, not to two copies.
    EXPECT_EQ(onePass, PassFind("stock/OnePass"));
    EXPECT_EQ(onePass->textureSlots, 1u);
    EXPECT_EQ(PassFind("stock/Nothing"), nullptr);
    // A null name gives the default pass, while an unknown name gives null, so the two cases must
    // not be mixed up.
    ASSERT_NE(PassFind(nullptr), nullptr);
    EXPECT_EQ(PassFind(nullptr)->definition->name, "NULL");
    PassObject* transformed = PassFind("OnePassTX");
    ASSERT_NE(transformed, nullptr);
    EXPECT_EQ(transformed->valueParameters, 1u);
    EXPECT_EQ(transformed->firstValue->name, "texxform");
    EXPECT_NE(PassFindParameter(*PassFind("MultiPass")->definition, "bump", PassParameterKind::Texture), nullptr);
}

TEST_F(RegistryTest, AConstantIsSentOnceAndMatrixRegistersMirrorIntoTransforms)
{
    gfx::Matrix4 world;
    world.m[3][0] = 5;
    VSSetWorldMatrix(&world);
    // The second call finds the same matrix in the shadow and sends nothing, so both counts below
    // stay at one. The matrix fills registers 0 to 3 and is mirrored into the fixed-function
    // transform.
    VSSetWorldMatrix(&world);
    EXPECT_EQ(device().Count("SetVertexShaderConstants 0 4"), 1u);
    EXPECT_EQ(device().Count("SetTransform 256"), 1u);

    VSConstantSet4(100, 1, 2, 3, 4);
    // Register 100 is beyond what this device takes, so the commit sends nothing, but the value
    // can still be read back from the shadow.
    VSConstantsCommit(100, 1);
    EXPECT_EQ(device().Count("SetVertexShaderConstants 100"), 0u) << "above the device's registers";
    std::array<float, 4> back{};
    VSConstantsGet(100, back);
    EXPECT_EQ(back, (std::array<float, 4>{1, 2, 3, 4}));

    gfx::Matrix4 projection;
    projection.m[2][3] = 1;
    SetVertexShaderConstMatrix(kRegProjection, projection);
    // Setting the matrix fills the shadow; the checks for the transform and for the current
    // projection come after the commit.
    VSConstantsCommit(kRegProjection, 4);
    EXPECT_EQ(device().Count("SetTransform 3"), 1u);
    EXPECT_EQ(CurrentProjection(), projection);
}

TEST_F(RegistryTest, PixelAwareSetupsLeaveTheStagesToPixelPrograms)
{
    PassObject* twoPass = PassFind("TwoPass");
    ASSERT_NE(twoPass, nullptr);
    // With pixel programs available the setup must leave the stage states alone. The same pass is
    // then set up with version 0, where the fixed-function stages do the work.
    PixelShaderSetVersion(3);
    twoPass->setup(*twoPass);
    EXPECT_EQ(device().Count("SetStageState"), 0u);
    PixelShaderSetVersion(0);
    twoPass->setup(*twoPass);
    EXPECT_EQ(device().Count("SetStageState 1 1 13"), 1u) << "stage 1 blends by the texture's alpha";
    EXPECT_EQ(TextureStageStateShadow(0, 4), static_cast<uint32_t>(gfx::TextureOp::Modulate));
    EXPECT_EQ(TextureStageStateShadow(1, 2), static_cast<uint32_t>(gfx::TextureArg::Texture));
}

TEST_F(RegistryTest, TheStackTopIsAppliedOnceAndOnlyAtDrawTime)
{
    // Static storage keeps the record and the definition alive until TearDown frees the table that
    // refers to them. The format 0x142 is 322 in decimal, the number looked for in the recorded
    // call.
    static ShaderDeviceRecord record{nullptr, nullptr, 0x142, nullptr};
    static const PassDefinition definition{"flatcolour", &record, {}};
    PassTable* table = VertexStockRegister();
    ASSERT_NE(PassAdd(*table, definition, nullptr, nullptr), nullptr);
    // Pushing only changes the stack. The first draw sends the format, and the second finds it
    // already applied.
    VertexShaderPush("flatcolour");
    EXPECT_EQ(device().Count("SetFvf"), 0u);
    (void)DevDrawPrimitiveUP(gfx::Primitive::TriangleList, 1, &record, 12);
    (void)DevDrawPrimitiveUP(gfx::Primitive::TriangleList, 1, &record, 12);
    EXPECT_EQ(device().Count("SetFvf 322"), 1u);
    EXPECT_EQ(VertexShaderCurrent(), VertexShaderFind("flatcolour"));
    ShaderSelectLock(true);
    VertexShaderPop();
    ShaderSelectLock(false);
    EXPECT_EQ(VertexShaderCurrent(), VertexShaderFind("flatcolour")) << "a locked selection keeps the stack";
    // This pop balances the push, since the one made under the lock had no effect.
    VertexShaderPop();
}

}  // namespace
