#include "shell/modules/office_drawing.h"

#include "office/people/office_anim_manager.h"

#include "core/math/matrix_stack.h"
#include "franchise/data/ids.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "office/rooms/draw_layers.h"
#include "office/rooms/environment.h"
#include "office/rooms/free_camera.h"
#include "office/rooms/office_materials.h"
#include "office/rooms/office_modules.h"
#include "office/rooms/room_dressing.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_textures.h"
#include "render/lighting/blob_shadows.h"
#include "render/lighting/scene_light_sets.h"
#include "render/models/cluster_batch.h"
#include "render/models/cluster_streams.h"
#include "render/models/lod_sets.h"
#include "render/models/materials.h"
#include "render/models/mesh_drawing.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/game_objects.h"
#include "render/textures/textures.h"
#include "shell/flow/game_flow.h"
#include "shell/modules/office_skivors.h"
#include "shell/modules/render_bindings.h"
#include "ui/movie/model_views.h"
#include "ui/team_queries.h"

#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace {

/// A full turn in binary angle units.
constexpr float kBinaryTurn = 16777216.0f;

/// The team the office was last dressed for; none before the first dressing.
constexpr int32_t kNotDressed = -2;
/// The scene list's stage that draws the rooms and their people, and the time one office step gives them.
constexpr uint32_t kSceneDrawStage = office::kOfficeLayerStage;
constexpr int32_t kOneTick = 1;

struct OfficeDrawingState {
    int32_t dressedTeam = kNotDressed;
    /// The name and the logo that the team had then: a team that moves to a new city takes new ones.
    std::string dressedName;
    int32_t dressedLogo = 0;
};
OfficeDrawingState drawing;

/// The office is lit by the fixed-function lights, as every scene outside a match is.
constexpr const char* kOfficePipeline = "FFcluster";

/// Every vertex of an office model takes bone 0: the object's one world matrix.
constexpr std::array<uint8_t, 1> kOneBone = {0};

/// Row vectors from the model's axes into the office's: the models are built with their second axis up, as the room
/// files are, and the office stands on its third (its places are read that way). So the model's (x, y, z) is the
/// office's (x, -z, y), turned by the heading about the office's vertical axis, then moved into place.
vektal::VekT WorldMatrix(const std::array<float, 3>& position, int32_t heading)
{
    const float radians =
        static_cast<float>(heading & office::kBinaryAngleMask) / kBinaryTurn * 2 * std::numbers::pi_v<float>;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {{c, s, 0, 0, 0, 0, 1, 0, s, -c, 0, 0, position[0], position[1], position[2], 1}};
}

using Axis = std::array<float, 3>;

/// The rooms are built in metres: the camera sees from a hand's breadth to past the far wall.
constexpr float kNearPlane = 0.05f;
constexpr float kFarPlane = 100.0f;

float Dot(const Axis& a, const Axis& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void SetState(platform::gfx::RenderState state, uint32_t value)
{
    render::SetRenderStateCached(static_cast<uint32_t>(state), value);
}

uint32_t Rgb(const std::array<int32_t, 3>& colour)
{
    const auto channel = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
    return channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

void RedressOffice();

// The office keeps no grade of its own yet: it is the head skivor's office, the bare one while he is being made.
constexpr int32_t kSessionGrade = 1;
constexpr int32_t kNoPendingGrade = -1;
constexpr int32_t kHoursToClock = 100;

/// The stadium kind of the user's team (1 a dome); 0 without a team or a stadium.
int32_t UserStadiumKind()
{
    using namespace tdb::literals;
    int32_t stadium = 0;
    int32_t kind = 0;
    if (tdb::DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, franchise::FranUserTeamId()) ==
        tdb::DbResult::Ok)
        (void)tdb::DbExec("select STRY into ? from STAD where SGID = ?"_q, &kind, stadium);  // none: kind 0
    return kind;
}

/// The user's office lights by its grade and the hour of the running task: the lamps from five in the evening, and
/// the lamps alone when the team plays under a roof.
int32_t OfficeGradeNow()
{
    const bool season = franchise::SeasonIsActive();
    const franchise::TaskRow& task = franchise::Season().GetCurrentTaskRow();
    int32_t pending = kNoPendingGrade;
    return office::OfficeGradeFor(InSkivorCreation(), season ? static_cast<int32_t>(task.type) : 0, kSessionGrade,
                                  pending);
}

int32_t OfficeLightChoice()
{
    const bool season = franchise::SeasonIsActive();
    const franchise::TaskRow& task = franchise::Season().GetCurrentTaskRow();
    const int32_t grade = OfficeGradeNow();
    int32_t clock = 0;
    if (season) {
        const franchise::DateTime at = franchise::CalSlotToDateTime(task.slot);
        clock = at.hour * kHoursToClock + at.minute;
    }
    const int32_t kind = season ? UserStadiumKind() : 0;
    return office::OfficeLightSet(grade, office::OfficeLightVariant(season, kind, clock, grade));
}

/// The object of the hotspot in focus glows: it is tinted toward the menus' gold, so that the user sees which object
/// Enter will use whatever its own colour. The tint is a fog of one strength over the whole room: its range is so
/// long that the few metres across the office change it by nothing. It holds still, as the object's spin already
/// tells of waiting work, and one frame draws as the next.
constexpr uint32_t kHighlightColour = 0xFFF2B134;
constexpr float kHighlightTint = 0.4f;
constexpr float kHighlightFogEnd = 10000.0f;

/// The fog's start for a tint of that strength: linear fog leaves (end - d) / (end - start) of the object's colour.
float HighlightFogStart(float tint)
{
    const float kept = 1.0f - tint;
    return kHighlightFogEnd * (kept - 1.0f) / kept;
}

uint32_t FloatBits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

/// Tints one highlighted object and puts the fog states back when it is drawn.
class HighlightScope {
public:
    explicit HighlightScope(bool highlighted) : on_(highlighted)
    {
        if (!on_)
            return;
        for (size_t i = 0; i < kStates.size(); ++i)
            previous_[i] = render::RenderStateShadow(Rs(kStates[i]));
        SetState(platform::gfx::RenderState::FogEnable, 1);
        SetState(platform::gfx::RenderState::FogTableMode, static_cast<uint32_t>(platform::gfx::FogMode::None));
        SetState(platform::gfx::RenderState::FogVertexMode, static_cast<uint32_t>(platform::gfx::FogMode::Linear));
        SetState(platform::gfx::RenderState::RangeFogEnable, 0);
        SetState(platform::gfx::RenderState::FogColor, kHighlightColour);
        SetState(platform::gfx::RenderState::FogStart, FloatBits(HighlightFogStart(kHighlightTint)));
        SetState(platform::gfx::RenderState::FogEnd, FloatBits(kHighlightFogEnd));
    }
    ~HighlightScope()
    {
        if (!on_)
            return;
        for (size_t i = 0; i < kStates.size(); ++i)
            render::SetRenderStateCached(Rs(kStates[i]), previous_[i]);
    }
    HighlightScope(const HighlightScope&) = delete;
    HighlightScope& operator=(const HighlightScope&) = delete;

private:
    static constexpr std::array kStates{
        platform::gfx::RenderState::FogEnable,     platform::gfx::RenderState::FogTableMode,
        platform::gfx::RenderState::FogVertexMode, platform::gfx::RenderState::RangeFogEnable,
        platform::gfx::RenderState::FogColor,      platform::gfx::RenderState::FogStart,
        platform::gfx::RenderState::FogEnd,
    };
    static constexpr uint32_t Rs(platform::gfx::RenderState state) { return static_cast<uint32_t>(state); }
    bool on_;
    std::array<uint32_t, kStates.size()> previous_{};
};

}  // namespace

void DrawOfficeObject(const office::OfficeSceneObject& object, const std::array<float, 3>& position, int32_t heading)
{
    if (object.model == nullptr)
        return;
    office::OfficeModelMaterials& model = office::OfficeMaterialsFor(object.model);
    if (model.context.geom == nullptr)
        return;
    const HighlightScope glow(object.highlighted);
    // The cluster stream takes the world matrix as the vertices' bone, so the device's world transform stays as it is.
    const vektal::VekT world = WorldMatrix(position, heading);
    const render::ClusterBoneSet bones{{&world, 1}, kOneBone, 0};
    const uintptr_t previous = render::ContextUserValue();
    render::ContextSetUserValue(reinterpret_cast<uintptr_t>(&bones));
    render::ContextSetMaterialList(&model.materials);
    // Office models are cluster data: the cluster pipeline streams them into lit vertices, whatever pipeline the
    // menus left on top (theirs takes ready vertices and would draw the cluster bytes as they stand).
    render::VertexShaderPush(kOfficePipeline);
    for (uint32_t cluster = 0; cluster < model.context.geom->clusters.size(); ++cluster)
        (void)render::DrawClusterWith(model.context, cluster);  // a lost device shows at the frame's end, checked there
    render::VertexShaderPop();
    render::ContextSetMaterialList(nullptr);
    render::ContextSetUserValue(previous);
}

namespace {

/// The matrix slots through which boxes are measured on the screen: the camera's view, and the projection.
constexpr size_t kCameraSlot = 3;
constexpr size_t kCullingProjectionSlot = 4;

core::Mat4 CoreMatrix(const platform::gfx::Matrix4& device)
{
    core::Mat4 out;
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c)
            out.m[r * 4 + c] = device.m[r][c];
    return out;
}

}  // namespace

void SetOfficeCameraTransforms()
{
    const office::OfficeCamera& camera = office::OfficeCameraState();
    const int32_t width = render::GfxScreenWidth();
    const int32_t height = render::GfxScreenHeight();
    if (width <= 0 || height <= 0 || camera.fieldOfView <= 0 || !office::OfficeCameraViewsByAngles(camera))
        return;
    // The view comes from the camera's angles and position. The office stands on its z axis, as its places and the
    // pointer's ray do: right is level across the heading, and the camera's up completes the frame.
    const Axis forward = office::OfficeCameraForward(camera);
    const Axis right = office::OfficeCameraRight(camera);
    const Axis up{right[1] * forward[2] - right[2] * forward[1], right[2] * forward[0] - right[0] * forward[2],
                  right[0] * forward[1] - right[1] * forward[0]};
    platform::gfx::Matrix4 view;
    for (size_t i = 0; i < 3; ++i) {
        view.m[i][0] = right[i];
        view.m[i][1] = up[i];
        view.m[i][2] = forward[i];
    }
    view.m[3][0] = -Dot(camera.position, right);
    view.m[3][1] = -Dot(camera.position, up);
    view.m[3][2] = -Dot(camera.position, forward);
    const float halfHeight = std::tan(static_cast<float>(camera.fieldOfView) * std::numbers::pi_v<float> / 360.0f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    platform::gfx::Matrix4 projection;
    projection.m[0][0] = 1 / (halfHeight * aspect);
    projection.m[1][1] = 1 / halfHeight;
    projection.m[2][2] = kFarPlane / (kFarPlane - kNearPlane);
    projection.m[2][3] = 1;
    projection.m[3][2] = -kNearPlane * kFarPlane / (kFarPlane - kNearPlane);
    projection.m[3][3] = 0;
    render::SetCameraTransforms(view, projection);
    // The people's level-of-detail pass measures their boxes through the camera's view and projection slots.
    core::MatSlotSet(kCameraSlot, CoreMatrix(view));
    core::MatSlotSet(kCullingProjectionSlot, CoreMatrix(projection));
    render::DevSetTransform(platform::gfx::TransformSlot::World, platform::gfx::Matrix4{});
    SetOfficeRoomStates();
}

void SetOfficeRoomStates()
{
    render::RevertNeutralRenderState();
    LightOfficeScene();
    SetState(platform::gfx::RenderState::ZEnable, 1);
    SetState(platform::gfx::RenderState::ZWriteEnable, 1);
    SetState(platform::gfx::RenderState::ZFunc, static_cast<uint32_t>(platform::gfx::Compare::LessEqual));
    SetState(platform::gfx::RenderState::CullMode, static_cast<uint32_t>(platform::gfx::Cull::None));
}

void LightOfficeScene()
{
    // The scene's lights: the office's lamps, or the set of the room entered last.
    render::SceneLightsRefresh();
    // The ambient light lifts the vertices' own colour, so that surfaces turned from the light are dim, not black.
    SetState(platform::gfx::RenderState::AmbientMaterialSource,
             static_cast<uint32_t>(platform::gfx::MaterialSource::Diffuse));
}

namespace {

/// The people stand on their shadows, which lie on the floor that the room's opaque pass has just drawn.
void LayPeoplesShadows()
{
    if (!render::SkivorFiguresRunning())
        return;
    render::BlobShadowsDraw(render::BlobGround::Office);
    SetOfficeRoomStates();
}

/// The people are drawn: what they left batched goes out before the room's see-through surfaces lie over them.
void FinishPeople()
{
    if (!render::SkivorFiguresRunning())
        return;
    render::ClusterBatchFlush();
    SetOfficeRoomStates();
}

}  // namespace

void BindOfficeHooksForDrawing()
{
    office::OfficeSetLayerHooks({.afterOpaque = LayPeoplesShadows, .beforeSeeThrough = FinishPeople});
    office::OfficeSetObjectDraw(DrawOfficeObject);
    office::OfficeSetTeamDresser(RedressOffice);
    office::OfficeSetLightChoice(OfficeLightChoice);
    office::OfficeSetGradeChoice(OfficeGradeNow);
    ui::SetUiFigureRelight(SetOfficeRoomStates);
}

bool BindOfficeDrawing()
{
    BindOfficeHooksForDrawing();
    return office::OfficeMaterialsLoaded() ||
           office::OfficeTextureSetLoad(office::kOfficeTexturesFile, office::kOfficeTeamFile);
}

bool BindOfficeDrawing(std::vector<std::byte> textures)
{
    BindOfficeHooksForDrawing();
    if (office::OfficeMaterialsLoaded())
        return true;
    drawing.dressedTeam = kNotDressed;
    return office::OfficeMaterialsLoad(std::move(textures));
}

void UnbindOfficeDrawing()
{
    office::OfficeSetLayerHooks({});
    office::OfficeSetObjectDraw(nullptr);
    office::OfficeSetTeamDresser(nullptr);
    office::OfficeSetLightChoice(nullptr);
    office::OfficeSetGradeChoice(nullptr);
    ui::SetUiFigureRelight(nullptr);
    office::OfficeMaterialsFree();
    drawing.dressedTeam = kNotDressed;
}

void StepOfficePeople()
{
    if (!render::SkivorFiguresRunning())
        return;
    FollowOfficeSkivors();
    if (office::OfficeAnimManager* manager = office::GetOfficeAnimManager())
        manager->Frame();
    render::SkivorTexturesService();
    render::SkivorFigureService();
    render::SkivorFiguresAnimate(kOneTick);
}

void DrawOfficeScene()
{
    render::GameObjList* scene = SceneObjectList();
    if (scene == nullptr)
        return;
    // The people's levels of detail and culling are measured anew at the first figure drawn in the frame.
    render::LodFrameDone(false);
    render::GameObjListRunStage(scene, kOneTick, kSceneDrawStage);
}

void TintOfficeSurfaces(const office::OfficeTeamPalette& team, int32_t art)
{
    office::OfficeMaterialsSetTeam(team);
    for (const office::ColourTint& tint : office::OfficeTeamTints())
        office::OfficeTintMaterial(tint.material, tint.row, art);
}

namespace {

/// The office is dressed again for the user's team, even when it is the team it wears.
void RedressOffice()
{
    drawing.dressedTeam = kNotDressed;
    FollowOfficeTeam();
}

}  // namespace

void FollowOfficeTeam()
{
    if (!office::OfficeMaterialsLoaded())
        return;
    const int32_t team = franchise::FranUserTeamId();
    const ui::TeamData identity = ui::QueryTeamData(team);
    if (team == drawing.dressedTeam && identity.displayName == drawing.dressedName &&
        identity.logo == drawing.dressedLogo)
        return;
    drawing.dressedTeam = team;
    drawing.dressedName = identity.displayName;
    drawing.dressedLogo = identity.logo;
    const ui::TeamColours colours = ui::QueryTeamColors(team);
    const office::OfficeTeamPalette palette{Rgb(colours.primary), Rgb(colours.secondary)};
    office::OfficeMaterialsSetTeam(palette);
    // The team textures of the logos and murals come from the second set,
    // where the data has one.
    const office::MaterialHooks hooks{
        // A material without a second-set texture keeps its first, which is what the office's own tones are.
        [](std::string_view material, int32_t item) { (void)office::OfficeBindSecond(material, item); },
        office::OfficeTintMaterial};
    const int32_t art = office::OfficeTeamColours(team, office::OfficeArtOfLogo(identity.logo), hooks);
    if (art < 0) {
        // A skivor let go keeps the office, not his old team's name, logo and pictures: it stands as it is built for
        // a skivor out of work, and as a career continued that day finds it.
        office::OfficeUndressTeam();
        office::OfficeRoomDressTeam(office::kNoTeamArt);
        // Its colour rows go back to the surfaces' own colours, as the team's dressing never touched them.
        TintOfficeSurfaces({}, office::kOwnColours);
        return;
    }
    // The name on the wall is the team's own as it stands now, not the one that the team file drew it under.
    // False only for a surface that is no plate, and the plate's material is fixed.
    (void)office::OfficePaintNamePlate(office::kNamePlateMaterial, identity.displayName, palette);
    office::OfficeRoomDressTeam(art);
}

}  // namespace shell
