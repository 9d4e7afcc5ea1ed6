#include "shell/modules/office_drawing.h"

#include "core/math/matrix.h"
#include "office/environment.h"
#include "render/cluster_streams.h"
#include "render/graphics.h"
#include "render/materials.h"
#include "render/mesh_drawing.h"
#include "render/render_context.h"
#include "render/shader_registry.h"
#include "render/views.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace shell {
namespace {

/// A full turn in binary angle units.
constexpr float kBinaryTurn = 16777216.0f;

/// What one model needs to be drawn again: its chunk slots and its materials. The weak hold tells a model that is
/// gone from a new one that was given the same address.
struct ModelDraw {
    std::weak_ptr<render::ModelImage> image;
    render::ModelContext context;
    render::MaterialList materials;
};

struct OfficeDrawingState {
    std::map<const render::ModelImage*, std::unique_ptr<ModelDraw>> models;
};
OfficeDrawingState drawing;

ModelDraw& DrawFor(const std::shared_ptr<render::ModelImage>& image)
{
    std::unique_ptr<ModelDraw>& slot = drawing.models[image.get()];
    if (slot != nullptr && slot->image.lock() != image) {
        render::MaterialListFree(slot->materials);
        slot.reset();
    }
    if (slot == nullptr) {
        slot = std::make_unique<ModelDraw>();
        slot->image = image;
        render::ModelContextFill(slot->context, *image);
        if (slot->context.materials != nullptr) {
            render::MaterialListInitFromMatl(slot->materials, slot->context.materials);
            render::MaterialListBuild(slot->materials, *slot->context.materials);
        }
    }
    return *slot;
}

/// Every vertex of an office model takes bone 0: the object's one world matrix.
constexpr std::array<uint8_t, 1> kOneBone = {0};

/// Row vectors: turned about y (the rooms' vertical axis), then moved into place.
vektal::VekT WorldMatrix(const std::array<float, 3>& position, int32_t heading)
{
    const float radians =
        static_cast<float>(heading & office::kBinaryAngleMask) / kBinaryTurn * 2 * std::numbers::pi_v<float>;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, position[0], position[1], position[2], 1}};
}

platform::gfx::Matrix4 DeviceMatrix(const core::Mat4& m)
{
    platform::gfx::Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][c];
    return out;
}

}  // namespace

void DrawOfficeObject(const office::OfficeSceneObject& object, const std::array<float, 3>& position, int32_t heading)
{
    if (object.model == nullptr)
        return;
    ModelDraw& model = DrawFor(object.model);
    if (model.context.geom == nullptr)
        return;
    // The cluster stream takes the world matrix as the vertices' bone, so the device's world transform stays as it is.
    const vektal::VekT world = WorldMatrix(position, heading);
    const render::ClusterBoneSet bones{{&world, 1}, kOneBone, 0};
    const uintptr_t previous = render::ContextUserValue();
    render::ContextSetUserValue(reinterpret_cast<uintptr_t>(&bones));
    render::ContextSetMaterialList(&model.materials);
    for (uint32_t cluster = 0; cluster < model.context.geom->clusters.size(); ++cluster)
        (void)render::DrawClusterWith(model.context, cluster);
    render::ContextSetMaterialList(nullptr);
    render::ContextSetUserValue(previous);
}

void SetOfficeCameraTransforms()
{
    // The rooms' data stand on their y axis, as the objects' headings turn about it.
    constexpr vektal::Vec3T kUp{0, 1, 0};
    constexpr float kNearPlane = 1.0f;
    constexpr float kFarPlane = 4000.0f;
    const office::OfficeCamera& camera = office::OfficeCameraState();
    const int32_t width = render::GfxScreenWidth();
    const int32_t height = render::GfxScreenHeight();
    if (width <= 0 || height <= 0 || camera.fieldOfView <= 0)
        return;
    core::Mat4 projection;
    render::PerspectiveMatrix(projection, static_cast<float>(camera.fieldOfView),
                              static_cast<float>(width) / static_cast<float>(height), kNearPlane, kFarPlane);
    core::Mat4 view;
    core::MatLookAt(view, {camera.position[0], camera.position[1], camera.position[2]},
                    {camera.look[0], camera.look[1], camera.look[2]}, kUp);
    render::SetVertexShaderConstMatrix(render::kProjectionRegister, DeviceMatrix(projection));
    render::SetVertexShaderConstMatrix(render::kViewMatrixRegister, DeviceMatrix(view));
}

void BindOfficeDrawing()
{
    office::OfficeSetObjectDraw(DrawOfficeObject);
}

void UnbindOfficeDrawing()
{
    office::OfficeSetObjectDraw(nullptr);
    for (auto& [image, model] : drawing.models)
        render::MaterialListFree(model->materials);
    drawing.models.clear();
}

}  // namespace shell
