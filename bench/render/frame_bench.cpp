// The frame time of a lit 20,000-triangle scene at 1024 x 768: through the graphics device, and the same
// triangles drawn by bare OpenGL calls in the same run, so the device's cost shows as the difference.
#include "platform/graphics/opengl_device.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kCells = 100;  // 100 x 100 cells of two triangles: 20,000 triangles
// One more vertex than cells on a side: 101 x 101 gives 10,201 vertices, so the highest index,
// 10,200, still fits the 16-bit indices.
constexpr uint32_t kSide = kCells + 1;
constexpr uint32_t kTriangles = kCells * kCells * 2;

// The layout has to agree with kFvf and with the offsets given to glVertexAttribPointer: position
// at byte 0, normal at 12, colour at 24, 28 bytes in all. Both benchmarks draw from these bytes,
// so a moved or added field must be changed in each of those places.
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
};
constexpr uint32_t kFvf = gfx::fvf::kXyz | gfx::fvf::kNormal | gfx::fvf::kDiffuse;

std::vector<Vertex> Grid()
{
    std::vector<Vertex> vertices;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            // Maps 0 to 100 onto -1 to 1, so x = 75 gives 0.5. The cast comes first because an
            // integer division would give 0 for every column but the last.
            float u = static_cast<float>(x) / kCells * 2 - 1;
            float v = static_cast<float>(y) / kCells * 2 - 1;
            float h = 0.1f * std::sin(u * 6) * std::cos(v * 6);
            // The surface ripples between depths 4.9 and 5.1, but the normal is (0, 0, -1) at
            // every vertex, straight against the light, so the diffuse term is 1 over the whole
            // grid.
            vertices.push_back({u * 3, v * 3, 5 + h, 0, 0, -1, 0xFF80C040});
        }
    return vertices;
}

std::vector<uint16_t> GridIndices()
{
    std::vector<uint16_t> indices;
    for (uint32_t y = 0; y < kCells; ++y)
        for (uint32_t x = 0; x < kCells; ++x) {
            // Vertices are numbered row by row, in the order Grid pushes them. Cell (0, 0) gives
            // the triangles 0, 1, 101 and 1, 102, 101, and the whole list has 60,000 indices.
            auto at = [](uint32_t cx, uint32_t cy) { return static_cast<uint16_t>(cy * kSide + cx); };
            indices.insert(indices.end(),
                           {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return indices;
}

// A null device means that no OpenGL could be had and the rest was left unset, so both benchmarks
// test it first. The buffers pointed to by vertices and indices serve the device; program, vao,
// vbo and ibo serve the bare calls.
struct Scene {
    std::unique_ptr<gfx::Device> device;
    gfx::VertexBuffer* vertices = nullptr;
    gfx::IndexBuffer* indices = nullptr;
    uint32_t program = 0;
    uint32_t vao = 0;
    uint32_t vbo = 0;
    uint32_t ibo = 0;
};

const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec4 colour;
uniform mat4 projection;
uniform vec3 light;
out vec4 shade;
void main()
{
    gl_Position = projection * vec4(position, 1.0);
    shade = vec4(colour.rgb * max(dot(normal, -light), 0.0), colour.a);
}
)";
const char* kBarePixel = R"(#version 330 core
in vec4 shade;
out vec4 fragColor;
void main() { fragColor = shade; }
)";

// Writes four entries and leaves the others as Matrix4 starts them. The result has w equal to z,
// and depth runs from 0 at the near plane to 1 at the far one: z = 5 gives 500/99 - 100/99 = 4.04,
// which divided by 5 is 0.81.
gfx::Matrix4 Projection()
{
    gfx::Matrix4 m;
    float nearPlane = 1;
    float farPlane = 100;
    m.m[2][2] = farPlane / (farPlane - nearPlane);
    m.m[2][3] = 1;
    m.m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    m.m[3][3] = 0;
    return m;
}

uint32_t Compile(uint32_t kind, const char* source)
{
    uint32_t shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The static is built on the first call, before the timed loop of whichever benchmark comes first,
// and is reused when the library calls a benchmark again with more iterations.
Scene& TheScene()
{
    static Scene scene = [] {
        Scene s;
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        gfx::PresentParams params;
        params.backBufferWidth = kWidth;
        params.backBufferHeight = kHeight;
        params.presentInterval = 0;
        std::string error;
        s.device = gfx::CreateOpenGlDevice({"bench", kWidth, kHeight, true}, params, error);
        if (s.device == nullptr)
            return s;
        std::vector<Vertex> grid = Grid();
        std::vector<uint16_t> indices = GridIndices();
        uint32_t vertexBytes = static_cast<uint32_t>(grid.size() * sizeof(Vertex));
        uint32_t indexBytes = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
        void* data = nullptr;
        (void)s.device->CreateVertexBuffer(vertexBytes, 0, kFvf, gfx::Pool::Managed, s.vertices);
        (void)s.vertices->Lock(0, vertexBytes, data, 0);
        std::memcpy(data, grid.data(), vertexBytes);
        (void)s.vertices->Unlock();
        (void)s.device->CreateIndexBuffer(indexBytes, 0, gfx::Format::Index16, gfx::Pool::Managed, s.indices);
        (void)s.indices->Lock(0, indexBytes, data, 0);
        std::memcpy(data, indices.data(), indexBytes);
        (void)s.indices->Unlock();

        gfx::Light light;
        light.direction = {0, 0, 1};
        light.diffuse = {1, 1, 1, 1};
        gfx::Material material;
        material.diffuse = {1, 1, 1, 1};
        (void)s.device->SetLight(0, light);
        (void)s.device->LightEnable(0, true);
        s.device->SetMaterial(material);
        s.device->SetTransform(gfx::TransformSlot::Projection, Projection());
        s.device->SetStageState(0, gfx::StageState::ColorOp, static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
        s.device->SetStageState(0, gfx::StageState::ColorArg1, static_cast<uint32_t>(gfx::TextureArg::Diffuse));
        s.device->SetRenderState(gfx::RenderState::CullMode, static_cast<uint32_t>(gfx::Cull::None));

        // The bare calls need a current OpenGL context, so they have to follow the creation of the
        // device.
        s.program = glCreateProgram();
        glAttachShader(s.program, Compile(GL_VERTEX_SHADER, kBareVertex));
        glAttachShader(s.program, Compile(GL_FRAGMENT_SHADER, kBarePixel));
        glLinkProgram(s.program);
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ibo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, grid.data(), GL_STATIC_DRAW);
        // The bound vertex array records this binding, so it must come after glBindVertexArray.
        // BareGlFrame can then bind vao alone before it draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(3);
        // On a little-endian machine 0xFF80C040 lies in memory as 40 C0 80 FF. GL_BGRA reads that
        // as red 80, green C0, blue 40, and GL_TRUE scales the bytes to the range 0 to 1.
        glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(24));
        return s;
    }();
    return scene;
}

void DeviceFrame(benchmark::State& state)
{
    Scene& s = TheScene();
    if (s.device == nullptr) {
        state.SkipWithError("no usable OpenGL");
        return;
    }
    for (auto _ : state) {
        (void)s.device->Clear(gfx::kClearTarget | gfx::kClearDepth, 0xFF000000, 1.0f, 0);
        (void)s.device->BeginScene();
        s.device->SetFvf(kFvf);
        s.device->SetStreamSource(s.vertices, sizeof(Vertex));
        s.device->SetIndices(s.indices);
        (void)s.device->DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, kSide * kSide, 0, kTriangles);
        (void)s.device->EndScene();
        // OpenGL may queue the draw and return at once. Waiting here, inside the loop, puts the
        // drawing itself into the measured time.
        glFinish();
    }
    state.counters["triangles"] = kTriangles;
}

void BareGlFrame(benchmark::State& state)
{
    Scene& s = TheScene();
    if (s.device == nullptr) {
        state.SkipWithError("no usable OpenGL");
        return;
    }
    gfx::Matrix4 projection = Projection();
    for (auto _ : state) {
        // The device shares this context and may have left other settings, so the frame sets its
        // target, viewport and switches again. Doing so inside the loop counts them as part of a
        // bare frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(s.program);
        // No transposition is needed: the matrix is written for row vectors, and its rows in
        // memory are the columns OpenGL reads, so m[3][2] arrives as column 3, row 2.
        glUniformMatrix4fv(glGetUniformLocation(s.program, "projection"), 1, GL_FALSE, &projection.m[0][0]);
        glUniform3f(glGetUniformLocation(s.program, "light"), 0, 0, 1);
        glBindVertexArray(s.vao);
        glDrawElements(GL_TRIANGLES, static_cast<int32_t>(kTriangles * 3), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    state.counters["triangles"] = kTriangles;
}

BENCHMARK(DeviceFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BareGlFrame)->Unit(benchmark::kMillisecond);

}  // namespace
