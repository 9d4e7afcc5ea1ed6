// The user's office drawn by the OpenGL device as the game's office frame draws it: the renderer's own pipelines and
// shader pack, with the menus' pipeline on top, the office camera's transforms and both draw passes. Seen from the
// desk's camera stop, the desk and the computer appear where a perspective projection worked out here from the camera
// puts them, and nowhere else, with and without vertex-program support.
#include "../render/gl_fixture.h"

#include "shell/modules/office_drawing.h"

#include "anim/figure_skeleton.h"

#include "core/file/file_system.h"
#include "core/math/angle.h"
#include "core/math/matrix_library.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "office/rooms/environment.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/figures/character.h"
#include "render/figures/figure_draw.h"
#include "render/figures/figure_passes.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_parts.h"
#include "render/models/cluster_batch.h"
#include "render/models/cluster_streams.h"
#include "render/models/lod_sets.h"
#include "render/models/materials.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_image.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_pack.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"
#include "render/pipelines/vertex_formats.h"
#include "render/screen/screen_transitions.h"
#include "render/textures/palette_table.h"
#include "render/textures/textures.h"
#include "shell/flow/game_flow.h"
#include "ui/movie/model_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <tuple>

namespace {

using namespace render;
namespace gfx = platform::gfx;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr uint32_t kShaderTableCapacity = 32;
constexpr uint32_t kBackground = 0xFF102030;
constexpr uint32_t kColourBits = 0xFFFFFF;

class GlApp : public D3DApp {
public:
    GlApp()
    {
        desiredWidth = kWidth;
        desiredHeight = kHeight;
        hiddenWindow = true;
        presentInterval = 0;
    }
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::string messages;
};

std::vector<std::byte> ReadData(const char* name)
{
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / name, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

using Vec = std::array<float, 3>;

float Dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec Normalised(const Vec& v)
{
    const float length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

/// The camera's axes, with z up as the office stands: right, up and forward.
struct Eye {
    Vec position, right, up, forward;
    float halfHeight = 0;  // tangent of half the vertical field of view
};

Eye EyeOf(const office::OfficeCamera& camera)
{
    Eye eye;
    eye.position = camera.position;
    eye.forward = Normalised({camera.look[0] - camera.position[0], camera.look[1] - camera.position[1],
                              camera.look[2] - camera.position[2]});
    eye.right = Normalised({eye.forward[1], -eye.forward[0], 0});  // forward x up
    const Vec& r = eye.right;
    const Vec& f = eye.forward;
    eye.up = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    eye.halfHeight = std::tan(static_cast<float>(camera.fieldOfView) * std::numbers::pi_v<float> / 360.0f);
    return eye;
}

/// The pixel that a world point falls on, by the eye's own axes.
std::pair<int, int> PixelOf(const Eye& eye, const Vec& point, uint32_t width, uint32_t height)
{
    const Vec d{point[0] - eye.position[0], point[1] - eye.position[1], point[2] - eye.position[2]};
    const float depth = Dot(d, eye.forward);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float x = Dot(d, eye.right) / depth / (eye.halfHeight * aspect);
    const float y = Dot(d, eye.up) / depth / eye.halfHeight;
    return {static_cast<int>((x + 1) * 0.5f * static_cast<float>(width)),
            static_cast<int>((1 - y) * 0.5f * static_cast<float>(height))};
}

class OfficeDrawingTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 16 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        // The meeting room draws its dressing from the scene's stream.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        randomGroup_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                                   {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4096, 16});
        ASSERT_NE(randomGroup_, nullptr);
        core::OpenStateBlockGroup(*randomGroup_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 3), nullptr);
        ASSERT_EQ(
            core::LoadMatrixLibrary(core::MatrixBuild::Release,
                                    (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data0").string()),
            std::nullopt);
        test::MakeGlDevice(1, 1);
        app_.hardwareShadersAllowed = GetParam();
        ASSERT_EQ(D3DAppCreate(app_), kAppOk) << app_.messages;
        ASSERT_EQ(HardwareVertexShaders(), GetParam());
        DynamicBuffersEnable();
        DeviceLayerInit();
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        ASSERT_EQ(RegisterChunkHandler(ChunkTag("Loca"), nullptr, 0), ModelResult::Ok);
        SharedBatchInit();
        ContextInit();
        PaletteTableInit();
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        // The renderer's start: its registries, the stock pipelines on the formats' rings, and the shader pack, which
        // leaves the menus' stock pipeline on top.
        RenderRegistryInit(kRegistryPool, kRegistryTables);
        StockPassesInit();
        VertexShaderSystemInit(kShaderTableCapacity);
        PixelShaderSystemInit(0, kShaderTableCapacity);
        ShaderSystemStart();
        shaderBytes_ = ReadData("shaderdat.dat");
        core::ResFileT* pack = core::ResOpenMemory(shaderBytes_, "shaderdat.mem");
        ASSERT_NE(pack, nullptr) << "shaderdat.dat was not compiled";
        LoadShaderProgramsFrom(pack);
        (void)core::ResClose(pack);
        ASSERT_TRUE(ShaderProgramsLoaded());
        render::GfxSetScreenWidth(static_cast<int32_t>(app_.backBuffer.width));
        render::GfxSetScreenHeight(static_cast<int32_t>(app_.backBuffer.height));

        objectBytes_ = ReadData("envobjs.dat");
        dressingBytes_ = ReadData("dynobjs.dat");
        ASSERT_FALSE(objectBytes_.empty()) << "envobjs.dat was not compiled";
        objects_ = core::ResOpenMemory(objectBytes_, "envobjs.mem");
        dressings_ = core::ResOpenMemory(dressingBytes_, "dynobjs.mem");
        ASSERT_NE(objects_, nullptr);
        ASSERT_NE(dressings_, nullptr);
    }
    void TearDown() override
    {
        shell::UnbindOfficeDrawing();
        ScreenTransitionRelease();
        office::OfficeShutdownRooms();
        (void)core::ResClose(dressings_);
        (void)core::ResClose(objects_);
        ShaderSystemStop();
        FreeVertexFormats();
        VertexStockFree();
        PixelStockFree();
        StockPassesFree();
        RenderRegistryFree();
        ContextSetUserValue(0);
        ContextSetMaterialList(nullptr);
        SetTextureCached(0, nullptr);
        if (DefaultTexture() != nullptr)
            TextureReleaseSlot(*DefaultTexture());
        MaterialSlotClassesFree();
        MaterialPoolFree();
        TextureSystemShutdown();
        PaletteTableFree();
        ModelDirectoryFree();
        FreeChunkRegistry();
        SharedBatchDisable();
        DynamicBuffersShutdown();
        DeviceLayerShutdown();
        if (randomGroup_ != nullptr)
            core::DestroyStateBlockGroup(*randomGroup_);
        core::DestroyStateBlockRegistry();
        (void)core::ResShutdown();
        core::MemShutdown();
    }

    core::StateBlockGroup* randomGroup_ = nullptr;

    /// One frame of the current room through both draw passes; the back buffer read back.
    std::vector<uint32_t> DrawFrame()
    {
        SetClearColor(kBackground);
        EXPECT_EQ(DeviceClear(), gfx::Result::Ok);
        EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
        EXPECT_EQ(office::OfficeDrawPass1(0, 0), 1);
        EXPECT_EQ(office::OfficeDrawPass3(0, 0), 1);
        EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
        return test::ReadBack(*app_.device);
    }

    static std::string Suffix() { return GetParam() ? "_programs.bmp" : "_fixed.bmp"; }

    GlApp app_;
    std::vector<std::byte> shaderBytes_, objectBytes_, dressingBytes_;
    core::ResFileT* objects_ = nullptr;
    core::ResFileT* dressings_ = nullptr;
};

TEST_P(OfficeDrawingTest, TheDeskAndTheComputerDrawWhereTheDeskStopsProjectionPutsThem)
{
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(office::OfficeLoadRooms(office::kEnvOffice, objects_, dressings_));
    office::OfficeSwitchRoom(office::RoomIndex::Office);
    office::OfficeCameraUpdate();  // the first move after entering lands on the desk's stop
    const Eye eye = EyeOf(office::OfficeCameraState());
    const uint32_t width = app_.backBuffer.width;
    const uint32_t height = app_.backBuffer.height;
    shell::SetOfficeCameraTransforms();
    ASSERT_TRUE(shell::BindOfficeDrawing(ReadData("offtex.dat")));

    const std::vector<uint32_t> room = DrawFrame();
    ASSERT_EQ(room.size(), size_t{width} * height);
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / ("office_from_desk" + Suffix()), room, width, height));
    size_t covered = 0;
    for (uint32_t pixel : room)
        covered += (pixel & kColourBits) != (kBackground & kColourBits) ? 1 : 0;
    EXPECT_GT(covered, room.size() * 9 / 10) << "the room's shell fills the view from inside";

    // Each object alone: its own pixels lie at its projected centre, and the view's corners stay empty.
    struct Seen {
        const char* locator;
        float lift;  // from the locator up to the middle of what is seen of it
        const char* picture;
    };
    constexpr Seen kSeen[] = {{"DESK", 0.75f, "office_desk_alone"}, {"SELECT_PC", 0.35f, "office_pc_alone"}};
    office::SceneList& scene = office::GetCurrentOfficeEnv().Scene();
    for (const Seen& seen : kSeen) {
        const office::SceneEntry* target = office::OfficeFindEntry(scene, seen.locator);
        ASSERT_NE(target, nullptr) << seen.locator;
        ASSERT_NE(target->object, nullptr) << seen.locator;
        for (office::SceneEntry& entry : scene)
            if (entry.object != nullptr)
                entry.object->visible = &entry == target;
        const std::vector<uint32_t> alone = DrawFrame();
        EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / (seen.picture + Suffix()), alone, width, height));
        Vec centre = target->position;
        centre[2] += seen.lift;
        const auto [column, row] = PixelOf(eye, centre, width, height);
        ASSERT_GE(column, 0) << seen.locator;
        ASSERT_LT(column, static_cast<int>(width)) << seen.locator;
        ASSERT_GE(row, 0) << seen.locator;
        ASSERT_LT(row, static_cast<int>(height)) << seen.locator;
        const size_t at = static_cast<size_t>(row) * width + static_cast<size_t>(column);
        EXPECT_NE(alone[at] & kColourBits, kBackground & kColourBits)
            << seen.locator << " at " << column << ", " << row;
        // In the whole room nothing stands in front of it: the room's pixel there is the object's own.
        EXPECT_EQ(room[at] & kColourBits, alone[at] & kColourBits) << seen.locator << " at " << column << ", " << row;
        for (size_t corner : {size_t{0}, size_t{width - 1}, alone.size() - width, alone.size() - 1})
            EXPECT_EQ(alone[corner] & kColourBits, kBackground & kColourBits) << seen.locator;
        for (office::SceneEntry& entry : scene)
            if (entry.object != nullptr)
                entry.object->visible = true;
    }
}

struct Channels {
    int r, g, b;
};
Channels ChannelsOf(uint32_t pixel)
{
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
}

// The surfaces are textured, and the team's colours reach the carpet: a red team's carpet is red where a blue team's
// is blue, while the desk's wood keeps its own brown under both.
TEST_P(OfficeDrawingTest, TheCarpetTakesTheTeamsColourAndTheDeskStaysWood)
{
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(office::OfficeLoadRooms(office::kEnvOffice, objects_, dressings_));
    office::OfficeSwitchRoom(office::RoomIndex::Office);
    office::OfficeCameraUpdate();
    const Eye eye = EyeOf(office::OfficeCameraState());
    const uint32_t width = app_.backBuffer.width;
    const uint32_t height = app_.backBuffer.height;
    shell::SetOfficeCameraTransforms();
    ASSERT_TRUE(shell::BindOfficeDrawing(ReadData("offtex.dat")));

    const office::SceneEntry* desk = office::OfficeFindEntry(office::GetCurrentOfficeEnv().Scene(), "DESK");
    ASSERT_NE(desk, nullptr);
    // The middle of the desk, as seen from the stop, and the carpet a metre and more to the camera's side of it.
    Vec wood = desk->position;
    wood[2] += 0.75f;
    const Vec towards = Normalised({eye.position[0] - wood[0], eye.position[1] - wood[1], 0});
    Vec carpet = desk->position;
    carpet[0] += towards[0] * 1.2f;
    carpet[1] += towards[1] * 1.2f;
    const auto at = [&](const Vec& point) {
        const auto [column, row] = PixelOf(eye, point, width, height);
        EXPECT_TRUE(column >= 0 && column < static_cast<int>(width) && row >= 0 && row < static_cast<int>(height));
        return static_cast<size_t>(std::clamp(row, 0, static_cast<int>(height) - 1)) * width +
               static_cast<size_t>(std::clamp(column, 0, static_cast<int>(width) - 1));
    };

    shell::TintOfficeSurfaces({0xD01010, 0xF0F0F0}, 0);
    const std::vector<uint32_t> red = DrawFrame();
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / ("office_red_team" + Suffix()), red, width, height));
    shell::TintOfficeSurfaces({0x1020D0, 0xF0F0F0}, 0);
    const std::vector<uint32_t> blue = DrawFrame();
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / ("office_blue_team" + Suffix()), blue, width, height));

    const Channels redCarpet = ChannelsOf(red[at(carpet)]);
    const Channels blueCarpet = ChannelsOf(blue[at(carpet)]);
    EXPECT_GT(redCarpet.r, redCarpet.b + 20) << "a red team's carpet";
    EXPECT_GT(blueCarpet.b, blueCarpet.r + 20) << "a blue team's carpet";
    for (const std::vector<uint32_t>* frame : {&red, &blue}) {
        const Channels seen = ChannelsOf((*frame)[at(wood)]);
        EXPECT_GT(seen.r, seen.g + 10) << "the desk is wood, whatever the team";
        EXPECT_GT(seen.g, seen.b + 10) << "the desk is wood, whatever the team";
    }
}

// Each of the five rooms, seen from its first camera stop, is dressed in the team's colours: a fair share of the view
// takes the team's red, where untinted rooms are grey.
TEST_P(OfficeDrawingTest, EveryRoomWearsTheTeamsColours)
{
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(office::OfficeLoadRooms(office::kEnvAllRooms, objects_, dressings_));
    ASSERT_TRUE(shell::BindOfficeDrawing(ReadData("offtex.dat")));
    shell::TintOfficeSurfaces({0xC81818, 0xE8E0D0}, 0);
    struct Room {
        office::RoomIndex index;
        const char* picture;
    };
    constexpr Room kRooms[] = {{office::RoomIndex::Office, "room_office"},
                               {office::RoomIndex::MeetingRoom, "room_meeting"},
                               {office::RoomIndex::WarRoom, "room_war"},
                               {office::RoomIndex::Hall, "room_hall"},
                               {office::RoomIndex::Corridor, "room_corridor"}};
    for (const Room& room : kRooms) {
        office::OfficeSwitchRoom(room.index);
        office::OfficeCameraUpdate();
        shell::SetOfficeCameraTransforms();
        const std::vector<uint32_t> frame = DrawFrame();
        EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / (room.picture + Suffix()), frame, app_.backBuffer.width,
                                  app_.backBuffer.height));
        size_t red = 0;
        for (uint32_t pixel : frame) {
            const Channels c = ChannelsOf(pixel);
            red += c.r > c.g + 25 && c.r > c.b + 25 ? 1 : 0;
        }
        EXPECT_GT(red, frame.size() / 10) << room.picture << " shows the team's colour";
    }
}

// A skivor figure stands in the office where its character is placed, upright on the carpet in front of the desk:
// the starter figure's face, shirt and trousers are seen at their heights, in their tones.
TEST_P(OfficeDrawingTest, ASkivorFigureStandsUprightInTheOfficeInItsClothes)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    struct FilesDown {
        ~FilesDown()
        {
            FigureDrawsRelease();
            SkivorModelFilesUnload();
            (void)core::AngleMathShutdown();
            (void)core::FsShutdown();
        }
    } filesDown;
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(office::OfficeLoadRooms(office::kEnvOffice, objects_, dressings_));
    office::OfficeSwitchRoom(office::RoomIndex::Office);
    office::OfficeCameraUpdate();
    const Eye eye = EyeOf(office::OfficeCameraState());
    const uint32_t width = app_.backBuffer.width;
    const uint32_t height = app_.backBuffer.height;
    shell::SetOfficeCameraTransforms();
    ASSERT_TRUE(shell::BindOfficeDrawing(ReadData("offtex.dat")));
    ASSERT_TRUE(SkivorModelFilesOpen());
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));

    const office::SceneEntry* desk = office::OfficeFindEntry(office::GetCurrentOfficeEnv().Scene(), "DESK");
    ASSERT_NE(desk, nullptr);
    const Vec towards = Normalised({eye.position[0] - desk->position[0], eye.position[1] - desk->position[1], 0});
    Vec feet = desk->position;
    feet[0] += towards[0] * 1.0f;
    feet[1] += towards[1] * 1.0f;
    // A character's placement turns on the second matrix stack, by the angle tables.
    ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
    core::MatStackSelect(0);
    Character character;
    CharacterInit(character, nullptr, nullptr, nullptr);
    FigureSetPlacement(character, {feet[0], feet[1], feet[2]}, 0);
    (void)core::MatStacksShutdown();

    const auto frameWith = [&](float fade) {
        // As the office's frame does: the camera, and the people's levels of detail measured anew.
        shell::SetOfficeCameraTransforms();
        LodFrameDone(false);
        SetClearColor(kBackground);
        EXPECT_EQ(DeviceClear(), gfx::Result::Ok);
        EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
        EXPECT_EQ(office::OfficeDrawPass1(0, 0), 1);
        if (fade > 0) {
            EXPECT_TRUE(FigureDraw(0, character, fade));
            ClusterBatchFlush();
        }
        EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
        return test::ReadBack(*app_.device);
    };
    const std::vector<uint32_t> frame = frameWith(1.0f);
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / ("office_figure" + Suffix()), frame, width, height));
    const auto at = [&](const std::vector<uint32_t>& pixels, float lift) {
        const auto [column, row] = PixelOf(eye, {feet[0], feet[1], feet[2] + lift}, width, height);
        EXPECT_TRUE(column >= 0 && column < static_cast<int>(width) && row >= 0 && row < static_cast<int>(height));
        return ChannelsOf(pixels[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(height) - 1)) * width +
                                 static_cast<size_t>(std::clamp(column, 0, static_cast<int>(width) - 1))]);
    };
    const Channels face = at(frame, 1.72f);
    const Channels shirt = at(frame, 1.35f);
    const Channels trousers = at(frame, 0.7f);
    EXPECT_GT(face.r, face.b + 20) << "the face is skin";
    EXPECT_GT(shirt.r + shirt.g + shirt.b, 3 * 80) << "a light shirt";
    EXPECT_LT(trousers.r + trousers.g + trousers.b, 3 * 90) << "dark trousers";
    EXPECT_GT(shirt.r + shirt.g + shirt.b, trousers.r + trousers.g + trousers.b + 150);

    // Half faded, the trousers are halfway between themselves and the room behind them.
    const Channels behind = at(frameWith(0), 0.7f);
    const Channels half = at(frameWith(0.5f), 0.7f);
    const auto sum = [](const Channels& c) { return c.r + c.g + c.b; };
    EXPECT_NEAR(sum(half), (sum(trousers) + sum(behind)) / 2, 12) << "a half-faded figure is half seen";

    // Behind the camera the frame's level-of-detail pass culls the figure, unless its draw asks never to be culled.
    ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
    core::MatStackSelect(0);
    FigureSetPlacement(character, {eye.position[0] + towards[0] * 2, eye.position[1] + towards[1] * 2, feet[2]}, 0);
    shell::SetOfficeCameraTransforms();
    LodFrameDone(false);
    EXPECT_FALSE(FigureDraw(0, character, 1.0f)) << "culled behind the camera";
    EXPECT_TRUE(FigureDraw(0, character, 1.0f, FigureCulling::Never));
    (void)core::MatStacksShutdown();
}

// A figure's box grows with his scale: a statue five times life size whose feet are far under the view is kept while
// his body reaches into it, where the same figure at life size is culled. A frozen figure is drawn at life size,
// and measured so.
TEST_P(OfficeDrawingTest, AStatueIsKeptWhileAnyOfHimIsInViewAndAFrozenFigureIsLifeSize)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    struct FilesDown {
        ~FilesDown()
        {
            FigureDrawsRelease();
            SkivorModelFilesUnload();
            (void)core::MatStacksShutdown();
            (void)core::AngleMathShutdown();
            (void)core::FsShutdown();
        }
    } filesDown;
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(office::OfficeLoadRooms(office::kEnvOffice, objects_, dressings_));
    office::OfficeSwitchRoom(office::RoomIndex::Office);
    office::OfficeCameraUpdate();
    const Eye eye = EyeOf(office::OfficeCameraState());
    shell::SetOfficeCameraTransforms();
    ASSERT_TRUE(shell::BindOfficeDrawing(ReadData("offtex.dat")));
    ASSERT_TRUE(SkivorModelFilesOpen());
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
    core::MatStackSelect(0);

    // Three metres ahead of the camera, his feet nine metres down: at life size all of him is under the view.
    const office::SceneEntry* desk = office::OfficeFindEntry(office::GetCurrentOfficeEnv().Scene(), "DESK");
    ASSERT_NE(desk, nullptr);
    const Vec ahead = Normalised({desk->position[0] - eye.position[0], desk->position[1] - eye.position[1], 0});
    constexpr float kAhead = 3.0f;
    constexpr float kDown = 9.0f;
    Character character;
    CharacterInit(character, nullptr, nullptr, nullptr);
    FigureSetPlacement(
        character, {eye.position[0] + ahead[0] * kAhead, eye.position[1] + ahead[1] * kAhead, eye.position[2] - kDown},
        0);
    struct Case {
        const char* what;
        float scale;
        bool frozen;
        bool drawn;
    };
    constexpr Case kCases[] = {{"life size", 1.0f, false, false},
                               {"five times life size", 5.0f, false, true},
                               {"five times life size, frozen", 5.0f, true, false}};
    for (const Case& c : kCases) {
        character.scale = {c.scale, c.scale};
        character.flags = c.frozen ? (character.flags | kCharacterFrozen) : (character.flags & ~kCharacterFrozen);
        // The first draw lists the figure; the frame's level-of-detail pass measures it for the next.
        (void)FigureDraw(0, character, 1.0f);
        shell::SetOfficeCameraTransforms();
        LodFrameDone(false);
        EXPECT_EQ(FigureDraw(0, character, 1.0f), c.drawn) << c.what;
        ClusterBatchReset();
    }
}

// A figure's records wait in the frame's batch until the scene flushes it, each under its pass kind and sort key, so
// that sorted the eyes come first, then the body, the face, the brows and the hair; each carries the one bone of the
// figure's pose that its cluster hangs on. Figures that follow are drawn in their leader's pose, evaluating none of
// their own; a fading figure draws its depth and then its colour at once, tested at its fade.
TEST_P(OfficeDrawingTest, AFiguresRecordsWaitInTheBatchByPassSortKeyAndPose)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    struct FilesDown {
        ~FilesDown()
        {
            FigureDrawsRelease();
            SkivorModelFilesUnload();
            (void)core::FsShutdown();
        }
    } filesDown;
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    const LodSet* bodySet = SkivorModelSet(SkivorModelKind::Body, 0);
    ASSERT_NE(bodySet, nullptr);
    const ModelContext* body = LodEntryAt(*bodySet, 0);
    std::array<Character, 3> people;
    for (Character& person : people)
        CharacterInit(person, nullptr, nullptr, nullptr);
    ClusterBatchReset();
    FigureDrawCountsReset();
    EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);

    ASSERT_TRUE(FigureDraw(0, people[0], 1.0f, FigureCulling::Never));
    const std::vector<ClusterRecord> leader(ClusterBatchRecords().begin(), ClusterBatchRecords().end());
    ASSERT_FALSE(leader.empty()) << "an opaque figure waits for the scene's flush";
    struct Expected {
        std::string_view material;
        FigurePass pass;
        uint32_t key;
    };
    constexpr Expected kHead[] = {{"eye_Left", FigurePass::Group, 4},
                                  {"eye_Rt", FigurePass::Group, 4},
                                  {"face", FigurePass::Group, 6},
                                  {"eyebrows", FigurePass::Group, 7},
                                  {"hair", FigurePass::Record, 7}};
    size_t bodyRecords = 0;
    for (const ClusterRecord& record : leader) {
        ASSERT_NE(record.material, nullptr);
        ASSERT_NE(record.material->source, nullptr);
        const std::string_view name = record.material->source->name;
        FigurePass pass = FigurePass::Record;
        uint32_t key = 5;
        if (record.parts != body) {
            const auto* row = std::ranges::find(kHead, name, &Expected::material);
            ASSERT_NE(row, std::end(kHead)) << name << " is not a material of the head";
            pass = row->pass;
            key = row->key;
        } else {
            ++bodyRecords;
        }
        EXPECT_EQ(record.sortKey, key) << name;
        EXPECT_EQ(record.states, &FigurePassStates(pass)) << name;
        EXPECT_EQ(record.look.block[kFigureAlphaWord], 255u) << name;
        const auto* bones = static_cast<const ClusterBoneSet*>(record.pose);
        ASSERT_NE(bones, nullptr) << name;
        EXPECT_EQ(bones->matrices.size(), 1u) << "one bone carries a cluster";
        EXPECT_EQ(bones->boneIndices.size(), 1u);
    }
    EXPECT_GT(bodyRecords, 0u);
    EXPECT_LT(bodyRecords, leader.size());
    ClusterBatchSort();
    std::vector<uint32_t> keys;
    for (const ClusterRecord& record : ClusterBatchRecords())
        if (keys.empty() || keys.back() != record.sortKey)
            keys.push_back(record.sortKey);
    EXPECT_EQ(keys, (std::vector<uint32_t>{4, 5, 6, 7}));

    // Two figures follow the leader: their records are his, carried by his pose.
    ClusterBatchReset();
    FigureDrawCountsReset();
    ASSERT_TRUE(FigureDraw(0, people[0], 1.0f, FigureCulling::Never, FigureGroup::Leads));
    ASSERT_TRUE(FigureDraw(1, people[1], 1.0f, FigureCulling::Never, FigureGroup::Follows));
    ASSERT_TRUE(FigureDraw(2, people[2], 1.0f, FigureCulling::Never, FigureGroup::Follows));
    EXPECT_EQ(FigurePoseCount(), 1u) << "only the leader evaluates a pose";
    const std::span<const ClusterRecord> group = ClusterBatchRecords();
    ASSERT_EQ(group.size(), 3 * leader.size());
    for (size_t i = 0; i < leader.size(); ++i)
        for (size_t follower = 1; follower < 3; ++follower) {
            const auto* own = static_cast<const ClusterBoneSet*>(group[i].pose);
            const auto* theirs = static_cast<const ClusterBoneSet*>(group[follower * leader.size() + i].pose);
            EXPECT_EQ(theirs->matrices.data(), own->matrices.data()) << "record " << i << " of figure " << follower;
        }
    ASSERT_TRUE(FigureDraw(1, people[1], 1.0f, FigureCulling::Never));
    EXPECT_EQ(FigurePoseCount(), 2u) << "a figure that leads poses itself";

    // Fading: what waited is drawn, then the figure's depth and colour; nothing of it is left waiting.
    for (const float fade : {0.5f, 0.99f}) {
        ASSERT_TRUE(FigureDraw(0, people[0], fade, FigureCulling::Never));
        EXPECT_TRUE(ClusterBatchRecords().empty()) << fade;
        EXPECT_EQ(FigurePassFadeReference(), static_cast<uint32_t>(fade * 240.0f)) << fade;
    }
    EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
}

// A figure that wears the separate hand models draws them in place of his body's own hands: no record of the body's
// hands is left, and each separate hand's palm, fingers and thumb are carried by the wrist, hand and thumb bones of
// his pose, where the body's own hand hung on the wrist. Without hands to wear, he draws his body's as before.
TEST_P(OfficeDrawingTest, AFigureWearingTheHandModelsDrawsThemOnHisHandBonesInPlaceOfHisBodysOwn)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    std::array<SkivorPartDisplay, kSkivorHands> displays{};
    struct FilesDown {
        std::array<SkivorPartDisplay, kSkivorHands>& displays;
        ~FilesDown()
        {
            FigureDrawsRelease();
            SkivorPartSetsFreeAll(displays, kSkivorHands);
            SkivorModelFilesUnload();
            (void)core::FsShutdown();
        }
    } filesDown{displays};
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    const ModelContext* body = LodEntryAt(*SkivorModelSet(SkivorModelKind::Body, 0), 0);
    const std::array<const LodSet*, kSkivorHands> sets{SkivorHandSet(SkivorHand::Left),
                                                       SkivorHandSet(SkivorHand::Right)};
    ASSERT_NE(sets[0], nullptr);
    ASSERT_NE(sets[1], nullptr);
    Character person;
    CharacterInit(person, nullptr, nullptr, nullptr);
    EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);

    // The bone that carries each record of a hand material, as the pose's matrix it points at.
    using Carried = std::multiset<std::pair<std::string, const core::Mat4*>>;
    const auto handRecords = [&](const ModelContext* from) {
        Carried carried;
        for (const ClusterRecord& record : ClusterBatchRecords()) {
            const std::string name = record.material->source->name;
            if (record.parts == from && name.starts_with("hand_"))
                carried.emplace(name, static_cast<const ClusterBoneSet*>(record.pose)->matrices.data());
        }
        return carried;
    };
    ClusterBatchReset();
    ASSERT_TRUE(FigureDraw(0, person, 1.0f, FigureCulling::Never));
    const Carried own = handRecords(body);
    ASSERT_EQ(own.size(), 2u) << "without hands to wear he draws his body's two";
    const core::Mat4* leftWrist = nullptr;
    for (const auto& [name, bone] : own)
        if (name == "hand_Left")
            leftWrist = bone;
    ASSERT_NE(leftWrist, nullptr);
    // The pose holds one matrix a bone, in bone order.
    const auto bone = [&](uint32_t index) { return leftWrist - anim::kBoneLeftWrist + index; };
    EXPECT_EQ(own, (Carried{{"hand_Left", bone(anim::kBoneLeftWrist)}, {"hand_Rt", bone(anim::kBoneRightWrist)}}));

    for (size_t hand = 0; hand < kSkivorHands; ++hand) {
        ASSERT_EQ(SkivorPartSetsLoadAll(std::span(&displays[hand], 1), *sets[hand], 1), 1u);
        (void)DisplayMaterialSetByte(displays[hand].record.swap, 0, 0);
    }
    const FigureHands worn{kSwapHidden, {&displays[0], &displays[1]}};
    ClusterBatchReset();
    ASSERT_TRUE(FigureDraw(0, person, 1.0f, FigureCulling::Never, FigureGroup::Leads, &worn));
    EXPECT_TRUE(handRecords(body).empty()) << "the body's own hands are hidden";
    const std::array<std::array<uint32_t, 3>, kSkivorHands> kHandBones{{
        {anim::kBoneLeftWrist, anim::kBoneLeftHand, anim::kBoneLeftThumb},
        {anim::kBoneRightWrist, anim::kBoneRightHand, anim::kBoneRightThumb},
    }};
    const std::array<std::string, kSkivorHands> kMaterials{"hand_Left", "hand_Rt"};
    for (size_t hand = 0; hand < kSkivorHands; ++hand) {
        Carried expected;
        for (uint32_t index : kHandBones[hand])
            expected.emplace(kMaterials[hand], bone(index));
        EXPECT_EQ(handRecords(displays[hand].record.view), expected) << "hand " << hand;
        EXPECT_NE(displays[hand].record.materials, nullptr) << "the display draws with the figure's hand materials";
    }
    // A hand whose group shows nothing is not drawn, whatever is worn.
    (void)DisplayMaterialSetByte(displays[1].record.swap, 0, kNoVariant);
    ClusterBatchReset();
    ASSERT_TRUE(FigureDraw(0, person, 1.0f, FigureCulling::Never, FigureGroup::Leads, &worn));
    EXPECT_TRUE(handRecords(displays[1].record.view).empty());
    EXPECT_EQ(handRecords(displays[0].record.view).size(), 3u);
    ClusterBatchReset();
    EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
}

// A figure with a face shape draws its head from the shared head cache, which is made once, 800,000 bytes, for all
// figures, and written afresh each time the batch that drew from it is empty: a fat head is wider at the chin than
// the base head, by the head shape's own morph target. A figure with no face shape draws the base head.
TEST_P(OfficeDrawingTest, AFaceShapeShapesTheHeadInTheSharedHeadCache)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    struct FilesDown {
        ~FilesDown()
        {
            FigureDrawsRelease();
            SkivorAppearanceTableFree();
            SkivorModelFilesUnload();
            (void)core::FsShutdown();
        }
    } filesDown;
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    SkivorAppearanceTableAlloc(3, FigureScene::Office);
    constexpr size_t kFat = 51;
    constexpr size_t kSquare = 54;
    SkivorFigureMorphSetOne(1, MorphMode::Face, kFat, 100);
    SkivorFigureMorphSetOne(2, MorphMode::Face, kSquare, 100);
    const ModelContext* base = LodEntryAt(*SkivorModelSet(SkivorModelKind::BaseHead, 0), 0);
    ASSERT_NE(base, nullptr);
    std::array<Character, 3> people;
    for (Character& person : people)
        CharacterInit(person, nullptr, nullptr, nullptr);
    const uint32_t creations = FigureHeadCache().creations;
    ClusterBatchReset();
    EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);

    const auto headViews = [&] {
        std::set<const ModelContext*> views;
        for (const ClusterRecord& record : ClusterBatchRecords())
            if (record.material != nullptr && std::string_view(record.material->source->name) == "face" &&
                record.parts->geom == base->geom)
                views.insert(record.parts);
        return views;
    };
    ASSERT_TRUE(FigureDraw(0, people[0], 1.0f, FigureCulling::Never));
    EXPECT_EQ(headViews(), std::set<const ModelContext*>{base}) << "no face shape, the base head";
    EXPECT_FALSE(FigureHeadCache().made);
    ASSERT_TRUE(FigureDraw(1, people[1], 1.0f, FigureCulling::Never));
    const FigureHeadCacheState one = FigureHeadCache();
    ASSERT_TRUE(FigureDraw(2, people[2], 1.0f, FigureCulling::Never));
    const FigureHeadCacheState two = FigureHeadCache();
    EXPECT_TRUE(two.made);
    EXPECT_EQ(two.bytes, 800000u);
    EXPECT_EQ(two.creations, creations + 1) << "one cache for all figures";
    EXPECT_GT(one.used, 0u);
    EXPECT_EQ(two.used, 2 * one.used);
    const std::set<const ModelContext*> heads = headViews();
    ASSERT_EQ(heads.size(), 3u) << "the base head and two shaped ones";

    // The fat head's face: its widest corner stands out further than the base face's.
    const auto widest = [](std::span<const std::byte> vertices, uint32_t stride) {
        float most = 0;
        for (size_t at = 0; at + stride <= vertices.size(); at += stride) {
            float x = 0;
            std::memcpy(&x, vertices.data() + at, sizeof x);
            most = std::max(most, std::abs(x));
        }
        return most;
    };
    const ClusterRecord* fatFace = nullptr;
    for (const ClusterRecord& record : ClusterBatchRecords())
        if (record.parts != base && record.parts->geom == base->geom && record.parts->overrides &&
            std::string_view(record.material->source->name) == "face" &&
            !(*record.parts->overrides)[record.parts->geom->clusters[record.subMesh].vertexBuffer].vertices.empty()) {
            fatFace = &record;
            break;
        }
    ASSERT_NE(fatFace, nullptr);
    const GeomVertexBuffer& buffer = base->geom->buffers[base->geom->clusters[fatFace->subMesh].vertexBuffer];
    const uint32_t stride = VertexLayoutBytes(buffer.layout);
    const float plain = widest(base->image->VertexBytes(buffer), stride);
    const float fat =
        widest((*fatFace->parts->overrides)[base->geom->clusters[fatFace->subMesh].vertexBuffer].vertices, stride);
    EXPECT_NEAR(fat - plain, 0.025f, 0.002f) << "the fat shape's chin";

    ClusterBatchFlush();
    ASSERT_TRUE(FigureDraw(1, people[1], 1.0f, FigureCulling::Never));
    EXPECT_EQ(FigureHeadCache().used, one.used) << "once the batch is drawn the cache is written afresh";
    EXPECT_EQ(FigureHeadCache().creations, creations + 1);
    ClusterBatchFlush();
    EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
    FigureDrawsRelease();
    EXPECT_FALSE(FigureHeadCache().made) << "freed with the figures";
}

// A "Skivor" placeholder's figure is drawn by the UI camera into the placeholder's box and nowhere else; its offset
// moves it to the right by the offset's pixels.
TEST_P(OfficeDrawingTest, AFigureInAMenuBoxIsDrawnInsideTheBoxOnly)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    struct FilesDown {
        ~FilesDown()
        {
            FigureDrawsRelease();
            SkivorModelFilesUnload();
            (void)core::FsShutdown();
        }
    } filesDown;
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    const uint32_t width = app_.backBuffer.width;
    const uint32_t height = app_.backBuffer.height;
    constexpr float kStageWidth = 854;
    constexpr float kStageHeight = 480;
    const ui::StageBox box{560, 40, 800, 440};
    const auto frameWith = [&](float offsetX) {
        SetClearColor(kBackground);
        EXPECT_EQ(DeviceClear(), gfx::Result::Ok);
        EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
        ui::ObjectValues values = ui::kObjectPropertyDefaults;
        ui::ParseObjectProperties("_value=0&_offsetX=" + std::to_string(static_cast<int>(offsetX)),
                                  ui::kObjectPropertyNames, values);
        Character character;
        CharacterInit(character, nullptr, nullptr, nullptr);
        ui::DrawModelInUi(0, character, values, box, kStageWidth, kStageHeight);
        EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
        return test::ReadBack(*app_.device);
    };
    const std::vector<uint32_t> frame = frameWith(0);
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / ("menu_figure" + Suffix()), frame, width, height));
    const float xScale = static_cast<float>(width) / kStageWidth;
    const float yScale = static_cast<float>(height) / kStageHeight;
    // The columns the figure covers, and whether anything was drawn outside the box.
    const auto extent = [&](const std::vector<uint32_t>& pixels) {
        int first = static_cast<int>(width);
        int last = -1;
        bool outside = false;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                if ((pixels[size_t{y} * width + x] & kColourBits) == (kBackground & kColourBits))
                    continue;
                const bool inBox = x >= box.minX * xScale - 1 && x <= box.maxX * xScale + 1 &&
                                   y >= box.minY * yScale - 1 && y <= box.maxY * yScale + 1;
                outside = outside || !inBox;
                first = std::min(first, static_cast<int>(x));
                last = std::max(last, static_cast<int>(x));
            }
        return std::tuple{first, last, outside};
    };
    const auto [first, last, outside] = extent(frame);
    ASSERT_GE(last, first) << "the figure is drawn";
    EXPECT_FALSE(outside) << "nothing is drawn outside the box";
    const float middle = (static_cast<float>(first + last)) / 2;
    EXPECT_NEAR(middle, (box.minX + box.maxX) / 2 * xScale, 12) << "the figure stands in the middle of the box";
    const auto [movedFirst, movedLast, movedOutside] = extent(frameWith(10));
    const float moved = (static_cast<float>(movedFirst + movedLast)) / 2;
    EXPECT_GT(moved, middle + 10 * xScale * 0.5f) << "an offset of 10 stage units moves it right";
}

// A figure in a menu box is lit by the UI's own light; while the office runs, the room drawn after it is lit by the
// office's light again, as it is in a frame with no box.
TEST_P(OfficeDrawingTest, AFigureInAMenuBoxLeavesTheRoomLitAsBefore)
{
    core::FsConfig files;
    files.roots[0] = std::string(STRANDEL_DATA_DIR) + "/";
    files.handleCount = 8;
    ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
    struct Down {
        ~Down()
        {
            shell::SetOfficeRunning(false);
            FigureDrawsRelease();
            SkivorModelFilesUnload();
            (void)core::FsShutdown();
        }
    } down;
    SetLightMode(LightMode::FixedFunction);
    ASSERT_TRUE(office::OfficeLoadRooms(office::kEnvOffice, objects_, dressings_));
    office::OfficeSwitchRoom(office::RoomIndex::Office);
    office::OfficeCameraUpdate();
    ASSERT_TRUE(shell::BindOfficeDrawing(ReadData("offtex.dat")));
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    shell::SetOfficeRunning(true);
    const uint32_t width = app_.backBuffer.width;
    const uint32_t height = app_.backBuffer.height;
    constexpr float kStageWidth = 854;
    constexpr float kStageHeight = 480;
    const ui::StageBox box{20, 40, 200, 440};
    const auto frameWith = [&](bool figureInBox) {
        shell::SetOfficeCameraTransforms();
        SetClearColor(kBackground);
        EXPECT_EQ(DeviceClear(), gfx::Result::Ok);
        EXPECT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
        if (figureInBox) {
            Character character;
            CharacterInit(character, nullptr, nullptr, nullptr);
            ui::DrawModelInUi(0, character, ui::kObjectPropertyDefaults, box, kStageWidth, kStageHeight);
            // The figure culls its own back faces; the room draws both sides of its walls.
            SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode),
                                 static_cast<uint32_t>(gfx::Cull::None));
        }
        EXPECT_EQ(office::OfficeDrawPass1(0, 0), 1);
        EXPECT_EQ(DeviceEndScene(), gfx::Result::Ok);
        return test::ReadBack(*app_.device);
    };
    const std::vector<uint32_t> plain = frameWith(false);
    const std::vector<uint32_t> boxed = frameWith(true);
    // The room right of the box, where the figure is not.
    const auto firstColumn = static_cast<uint32_t>(box.maxX / kStageWidth * static_cast<float>(width)) + 2;
    size_t differing = 0;
    size_t room = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = firstColumn; x < width; ++x) {
            const uint32_t before = plain[size_t{y} * width + x] & kColourBits;
            room += before != (kBackground & kColourBits) ? 1 : 0;
            differing += before != (boxed[size_t{y} * width + x] & kColourBits) ? 1 : 0;
        }
    ASSERT_GT(room, size_t{0}) << "the room is drawn";
    EXPECT_EQ(differing, size_t{0}) << "the room after a boxed figure is lit as it is without one";
}

INSTANTIATE_TEST_SUITE_P(VertexPrograms, OfficeDrawingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithVertexPrograms" : "FixedFunctionOnly";
                         });

}  // namespace
