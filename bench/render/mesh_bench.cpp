// The frame time of a 20,000-triangle lit mesh at 1024 x 768, drawn through the renderer (a compiled model image,
// its cluster through the geometry cache and the fixed-function road) and, in the same run and on the same
// device, by bare OpenGL calls with the same vertices, indices and light. Each frame ends with a finish, so the
// time is the device's as well as ours.
#include "content/model/model.h"
#include "pending/render.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/models/mesh_drawing.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/vertex_formats.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

using namespace render;
namespace gfx = platform::gfx;

constexpr int kCells = 100;  // 100 x 100 quads: 20,000 triangles
constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kVertexRingBytes = 1 << 20;
// The grid's 60,000 indices of two bytes take 120,000 bytes of these 262,144. A finer grid has to
// be checked against both rings and against the 65,536 vertices that 16-bit indices can reach.
constexpr uint32_t kIndexRingBytes = 1 << 18;
constexpr uint32_t kPlainFvf = gfx::fvf::kXyz | gfx::fvf::kNormal | (2u << gfx::fvf::kTexCountShift);

class BenchApp : public D3DApp {
public:
    // The wishes are set in the constructor so that they are in place before Prepare hands the app
    // to D3DAppCreate.
    BenchApp()
    {
        desiredWidth = kWidth;
        desiredHeight = kHeight;
        hiddenWindow = true;
        presentInterval = 0;
    }
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

// A grid over the screen, tilted a little so that the light varies across it.
std::string GridText()
{
    std::ostringstream text;
    text << "model grid\nbuffer grid plain\n";
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            const float px = -1.0f + 2.0f * x / kCells;
            const float py = -1.0f + 2.0f * y / kCells;
            // The normals lean outwards with the position and are not of unit length: (0, 0, -0.9)
            // in the middle, (0, 0.3, -0.9) at the middle of the edge where py is 1. Depth is 0.5
            // throughout.
            text << "v " << px << ' ' << py << " 0.5  " << 0.3f * px << ' ' << 0.3f * py << " -0.9  0 0\n";
        }
    text << "cluster grid\ni";
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            const int a = y * (kCells + 1) + x;
            const int b = a + 1;
            const int c = a + kCells + 1;
            // Each row holds kCells + 1 vertices, so c is the vertex one row on from a. The first
            // cell gives 0, 101, 1 and 1, 101, 102.
            text << ' ' << a << ' ' << c << ' ' << b << ' ' << b << ' ' << c << ' ' << c + 1;
        }
    text << '\n';
    return text.str();
}

// Lives in a static inside Prepare, which matters because definition holds a pointer to record:
// the two have to stay at their addresses together. ready turns true only after the last step of
// the preparation.
struct Scene {
    BenchApp app;
    std::unique_ptr<ModelImage> image;
    ModelContext context;
    ShaderDeviceRecord record;
    PassDefinition definition;
    std::vector<uint16_t> indices;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    bool ready = false;
};

// Positions are taken as clip coordinates with no matrix, so the grid from -1 to 1 fills the
// viewport. The normal is normalised here because the model's normals are not of unit length;
// without it the middle would come out at 0.72 instead of 0.8.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform vec3 light;
out vec4 colour;
void main() {
    gl_Position = vec4(position, 1.0);
    colour = vec4(vec3(max(dot(normalize(normal), -light), 0.0)), 1.0);
})";
constexpr const char* kFragmentSource = R"(#version 330 core
in vec4 colour;
out vec4 result;
void main() { result = colour; })";

GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Copies the vertex and index bytes of the compiled image itself, so both benchmarks draw the same
// geometry. It needs a current context and an image that ResolveModelImage has accepted, as it
// follows geom to the first buffer and first cluster.
void SetUpBareGl(Scene& s)
{
    s.program = glCreateProgram();
    glAttachShader(s.program, Compile(GL_VERTEX_SHADER, kVertexSource));
    glAttachShader(s.program, Compile(GL_FRAGMENT_SHADER, kFragmentSource));
    glLinkProgram(s.program);
    const std::span<const std::byte> vertices = s.image->VertexBytes(s.image->geom->buffers[0]);
    const std::span<const std::byte> indices = s.image->ClusterIndexBytes(s.image->geom->clusters[0]);
    glGenVertexArrays(1, &s.vao);
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &s.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kPlainVertexBytes, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kPlainVertexBytes, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The element buffer binding belongs to the vertex array. Unbinding it keeps later index
    // buffer bindings by the renderer from changing what BareFrame draws.
    glBindVertexArray(0);
}

// Builds the scene on the first call and returns the same one afterwards, so both benchmarks share
// one device. Returns null if the device cannot be created or the model cannot be resolved; ready
// is then still false, and the next call starts again from the top.
Scene* Prepare()
{
    static Scene scene;
    if (scene.ready)
        return &scene;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (D3DAppCreate(scene.app) != kAppOk)
        return nullptr;
    DynamicBuffersEnable();
    DeviceLayerInit();
    (void)RegisterStockChunkHandlers(kRendererChunkCapacity);
    GeomCacheInit();
    RenderRegistryInit(kRegistryPool, kRegistryTables);
    VertexShaderSystemInit(kRegistryPool);
    const BufferRingDesc vertices{0, kVertexRingBytes, kRingTypeVertex << kRingTypeShift, kPlainFvf, kPlainVertexBytes};
    const BufferRingDesc indices{1, kIndexRingBytes, kRingTypeIndex << kRingTypeShift, 0, 2};
    // The null entry ends the list, so a further ring goes in before it and the array grows by
    // one.
    std::array<const BufferRingDesc*, 3> list{&vertices, &indices, nullptr};
    (void)DynamicBuffersCreate(list);
    scene.record.format = AddVertexFormat("BenchPlain", vertices, indices);
    scene.record.fvf = kPlainFvf;
    scene.definition = {"bench", &scene.record, {}};
    (void)PassAdd(*VertexStockRegister(), scene.definition, nullptr, nullptr);
    // Pushes the pass by the name it was given in definition, so it has to follow PassAdd, and the
    // two names must stay the same.
    VertexShaderPush("bench");
    scene.image = std::make_unique<ModelImage>(content::CompileModelText(GridText(), "grid.model").image);
    if (ResolveModelImage(*scene.image) != ModelResult::Ok)
        return nullptr;
    ModelContextFill(scene.context, *scene.image);
    SetUpBareGl(scene);
    scene.ready = true;
    return &scene;
}

// Points along the light's travel and has unit length, 0.36 + 0.64 = 1, so the shader's dot
// product is the cosine itself. Against the normals it gives about 0.57 where py is -1, 0.8 in the
// middle and 0.95 where py is 1, along px = 0.
constexpr float kLight[3] = {0.0f, -0.6f, 0.8f};

void RendererFrame(Scene& s)
{
    // States and light are set anew in each frame, so their cost is part of the renderer's time,
    // as the bare frame's settings are part of its own.
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), 1);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    gfx::Light light;
    light.diffuse = {1, 1, 1, 1};
    light.direction = {kLight[0], kLight[1], kLight[2]};
    (void)DevSetLight(0, light);
    (void)DevLightEnable(0, true);
    (void)DeviceClear();
    (void)DeviceBeginScene(true);
    (void)DrawClusterWith(s.context, 0);
    (void)DeviceEndScene();
    glFinish();
}

void BareFrame(Scene& s)
{
    // Sets what the renderer may have left otherwise on the shared context. The depth test needs
    // the depth clear below, or the second frame's equal depths would fail GL_LESS.
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(s.program);
    glUniform3f(glGetUniformLocation(s.program, "light"), kLight[0], kLight[1], kLight[2]);
    glBindVertexArray(s.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.image->geom->clusters[0].indexCount), GL_UNSIGNED_SHORT,
                   nullptr);
    // Leaves no vertex array or program bound, so the renderer's next calls on this context cannot
    // alter vao.
    glBindVertexArray(0);
    glUseProgram(0);
    glFinish();
}

void BM_RendererMesh(benchmark::State& state)
{
    Scene* scene = Prepare();
    if (scene == nullptr) {
        state.SkipWithError("no usable OpenGL device");
        return;
    }
    for (auto _ : state)
        RendererFrame(*scene);
    state.counters["triangles"] = 2.0 * kCells * kCells;
}
// At least three seconds of running are asked for, so the mean covers many frames. The preparation
// comes before the loop and is not timed.
BENCHMARK(BM_RendererMesh)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareOpenGl(benchmark::State& state)
{
    Scene* scene = Prepare();
    if (scene == nullptr) {
        state.SkipWithError("no usable OpenGL device");
        return;
    }
    for (auto _ : state)
        BareFrame(*scene);
    // A plain count, 20,000, not a rate: it lets a reader confirm that both benchmarks drew the
    // same load.
    state.counters["triangles"] = 2.0 * kCells * kCells;
}
BENCHMARK(BM_BareOpenGl)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
