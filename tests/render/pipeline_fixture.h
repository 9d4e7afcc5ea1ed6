// One vertex-shader object of a test's own, in the real registry, with the vertex format and stream-out it names,
// made current for the test's draws.
#pragma once

#include "render/pipelines/shader_registry.h"
#include "render/pipelines/vertex_formats.h"

#include <string>

namespace test {

class TestPipeline {
public:
    TestPipeline(const std::string& name, const render::BufferRingDesc& vertices, const render::BufferRingDesc& indices,
                 uint32_t fvf, render::StreamOut streamOut)
    {
        render::RenderRegistryInit(render::kRegistryPool, render::kRegistryTables);
        render::VertexShaderSystemInit(render::kRegistryPool);
        record_.format = render::AddVertexFormat(name, vertices, indices);
        record_.fvf = fvf;
        definition_ = {name, &record_, {}};
        object = render::PassAdd(*render::VertexStockRegister(), definition_, nullptr, streamOut);
        render::VertexShaderPush(name.c_str());
    }
    ~TestPipeline()
    {
        render::VertexShaderPop();
        render::VertexStockFree();
        render::RenderRegistryFree();
        render::FreeVertexFormats();
    }
    render::PassObject* object = nullptr;

private:
    render::ShaderDeviceRecord record_;
    render::PassDefinition definition_;
};

}  // namespace test
