// The stock pipelines and vertex formats as the fixed-function road registers them.
#include "../layer_fixture.h"

#include "render/models/cluster_streams.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/pipelines/vertex_fill.h"
#include "render/pipelines/vertex_formats.h"
#include "render/screen/primitive_batcher.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Registers the stock passes, vertex formats, pipelines and pixel shader names on a test device,
// then checks what a lookup by name returns and how a batch and a device reset behave. SetUp
// starts the registry and both shader systems before anything is registered in them, and TearDown
// frees the contents before the registry itself. The device's call log is cleared last, so the
// counts in a test leave out the calls made by the registration.
class PipelinesTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        RenderRegistryInit(kRegistryPool, kRegistryTables);
        StockPassesInit();
        VertexShaderSystemInit(32);
        PixelShaderSystemInit(0, 32);
        RegisterVertexFormats();
        RegisterStockPipelines(*VertexStockRegister());
        RegisterPixelShaderNames(*PixelStockRegister());
        device().ClearCalls();
    }
    void TearDown() override
    {
        FreeVertexFormats();
        VertexStockFree();
        PixelStockFree();
        StockPassesFree();
        RenderRegistryFree();
        LayerTest::TearDown();
    }
};

TEST_F(PipelinesTest, TheFixedFunctionRoadHasThreeRingedFormatsAndItsOwnClusterFormat)
{
    EXPECT_FALSE(HardwareVertexShaders());
    EXPECT_EQ(DynamicBufferCount(), 6u);
    EXPECT_EQ(VertexFormatCount(), 6u);
    const VertexFormat* cluster = FindVertexFormat("clusterdx8");
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->vertexRing.stride, 36u);
    PassObject* pipeline = VertexShaderFind("cluster");
    ASSERT_NE(pipeline, nullptr);
    // The comparison is by address: the pipeline has to hold the registered format itself, not an
    // equal copy.
    EXPECT_EQ(pipeline->definition->device->format, FindVertexFormat("TD3DVertexTDX7_D"));
    EXPECT_EQ(VertexShaderFind("bumpcluster"), nullptr) << "it needs vertex programs";
    EXPECT_NE(PixelShaderFind("spec2pass"), nullptr);
}

TEST_F(PipelinesTest, EachPipelineStreamsThroughItsKindOfStreamOut)
{
    const std::pair<const char*, StreamOut> cases[] = {
        {"stock", nullptr},
        {"colormul", VertexShaderFind("lightmap")->streamOut},
        {"FFStocklit", StockLitFillGate},
        {"cluster", ClusterStream},
        {"facecluster", ClusterStream},
        {"shadowcluster", ShadowClusterStream},
    };
    for (const auto& [name, stream] : cases) {
        PassObject* pipeline = VertexShaderFind(name);
        ASSERT_NE(pipeline, nullptr) << name;
        EXPECT_EQ(pipeline->streamOut, stream) << name;
    }
    // The table compares colormul only with lightmap, so two null streams would pass there; this
    // rules that out.
    EXPECT_NE(VertexShaderFind("colormul")->streamOut, nullptr);
}

TEST_F(PipelinesTest, TheBatcherDrawsThroughTheStockPipeline)
{
    PrimBatchInit();
    PrimRect(0, 1, 0, 1, 0xFFFFFFFF);
    PrimBatchFlush();
    EXPECT_EQ(device().Count("SetFvf 578"), 1u) << "the stock pipeline binds its ring's format";
    EXPECT_EQ(VertexShaderCurrent(), VertexShaderFind("stock"));
    PrimBatchShutdown();
}

TEST_F(PipelinesTest, RingsFollowTheDeviceThroughAReset)
{
    DeviceNotifyInvalidate();
    EXPECT_EQ(DynamicBufferCount(), 0u);
    // Direct3D 9 refuses to reset a device while default-pool resources are alive, so invalidation
    // has to release the rings and the restore has to create them again.
    EXPECT_EQ(device().liveDefaultObjects, 0);
    DeviceNotifyRestore();
    EXPECT_EQ(DynamicBufferCount(), 6u);
}

}  // namespace
