#include "ui/movie/model_views.h"

#include "franchise/office/conversation/conversation_session.h"
#include "pending/playbooks.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/figures/busts.h"
#include "render/figures/figure_draw.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_figures.h"
#include "render/lighting/scene_lights.h"
#include "render/models/cluster_batch.h"
#include "render/pipelines/shader_registry.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>

namespace ui {
namespace {

namespace gfx = platform::gfx;

constexpr std::string_view kPlayArt = "playCallArt";
constexpr std::string_view kSkivor = "Skivor";
constexpr std::string_view kPhoneHead = "PhoneHead";
constexpr std::string_view kSkivorBust = "SkivorBust";
/// A phone call whose caller is of a kind past this one shows no bust.
constexpr int32_t kLastBustCaller = 3;
/// The bust types a placeholder names, and the office environments whose lights a bust is loaded for.
constexpr int32_t kBustTypeOwner = 1;
constexpr int32_t kBustTypeAgent = 2;
constexpr int32_t kOfficeEnvironment = 64;
constexpr int32_t kHallEnvironment = 128;
constexpr float kFullAlpha = 100.0f;
constexpr size_t kValueCharacters = 15;
/// A "Skivor" placeholder shows nothing while a screen is up on this overlay level.
constexpr int32_t kFigureBlockingLevel = 4;
constexpr int32_t kStaffFigures = 2;
constexpr float kPercent = 0.01f;

// The UI camera: a fixed place beside the figure, a 45 degree view, and the two aspects.
constexpr float kFieldOfView = 45.0f;
constexpr float kAspectNarrow = 1.3333334f;
constexpr float kAspectWide = 1.7777778f;
constexpr float kNear = 0.5f;
constexpr float kFar = 1000.0f;
constexpr std::array<float, 3> kCameraOffset = {3.8f, 0, -0.1f};
/// The box's offsets move the image by this much over the aspect.
constexpr float kOffsetAspect = 1.7791667f;
/// A figure is placed with the middle of its height at the view's origin (the figure models stand 1.95 tall).
constexpr float kFigureMiddle = 0.975f;
constexpr float kQuarterTurnDegrees = 90.0f;

// The UI's light: from the camera's side and above, over an ambient light.
constexpr float kLightLevel = 0.85f;
constexpr gfx::Vector3 kLightDirection{-0.6f, 0.2f, -0.5f};
constexpr uint32_t kAmbient = 0xFF606060;

struct ModelViewState {
    bool allowed = true;
    std::array<float, 3> rotations{};
    void (*relight)() = nullptr;
};
ModelViewState views;

using Mat = gfx::Matrix4;

Mat Multiply(const Mat& a, const Mat& b)
{
    Mat out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

float Radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

/// Row-vector turns about an axis (a point is a row, transformed as p x M).
Mat Turn(int axis, float degrees)
{
    const float c = std::cos(Radians(degrees));
    const float s = std::sin(Radians(degrees));
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    Mat out;
    out.m[a][a] = c;
    out.m[a][b] = s;
    out.m[b][a] = -s;
    out.m[b][b] = c;
    return out;
}

Mat Move(float x, float y, float z)
{
    Mat out;
    out.m[3][0] = x;
    out.m[3][1] = y;
    out.m[3][2] = z;
    return out;
}

/// The model matrix as a matrix stack builds it: each step turns or moves within the steps before it, so the last
/// step is the first a vertex meets.
Mat FigureMatrix(float scale, float xRotation, float yRotation, float zRotation)
{
    constexpr int kX = 0;
    constexpr int kY = 1;
    constexpr int kZ = 2;
    const Mat steps[] = {
        Turn(kX, kQuarterTurnDegrees),
        Turn(kZ, -kQuarterTurnDegrees),
        Turn(kZ, zRotation + kQuarterTurnDegrees),
        Turn(kX, xRotation),
        Turn(kY, yRotation + kQuarterTurnDegrees),
        Move(0, -kFigureMiddle * scale, 0),
    };
    Mat model;
    for (const Mat& step : steps)
        model = Multiply(step, model);
    Mat scaled;
    scaled.m[0][0] = scale;
    scaled.m[1][1] = scale;
    scaled.m[2][2] = scale;
    return Multiply(scaled, model);
}

/// The camera at its fixed place, looking back along the x axis at the figure, with z up.
Mat CameraView()
{
    Mat view;
    const std::array<float, 3> forward{-1, 0, 0};
    const std::array<float, 3> up{0, 0, 1};
    const std::array<float, 3> right{forward[1] * up[2] - forward[2] * up[1], forward[2] * up[0] - forward[0] * up[2],
                                     forward[0] * up[1] - forward[1] * up[0]};
    for (int i = 0; i < 3; ++i) {
        view.m[i][0] = right[static_cast<size_t>(i)];
        view.m[i][1] = up[static_cast<size_t>(i)];
        view.m[i][2] = forward[static_cast<size_t>(i)];
    }
    const auto dot = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    view.m[3][0] = -dot(kCameraOffset, right);
    view.m[3][1] = -dot(kCameraOffset, up);
    view.m[3][2] = -dot(kCameraOffset, forward);
    return view;
}

float UiAspect()
{
    return render::GfxWidescreenQueryA() == 1 ? kAspectWide : kAspectNarrow;
}

/// The perspective of the UI camera with its image centre moved to the point (in pixels) of the screen.
Mat Projection(float aspect, float centreX, float centreY, float width, float height)
{
    const float halfHeight = std::tan(Radians(kFieldOfView) / 2);
    Mat p;
    p.m[0][0] = 1 / (halfHeight * aspect);
    p.m[1][1] = 1 / halfHeight;
    p.m[2][2] = kFar / (kFar - kNear);
    p.m[2][3] = 1;
    p.m[3][2] = -kNear * kFar / (kFar - kNear);
    p.m[3][3] = 0;
    // A shift of the image by whole clip units: x after the divide by depth, which the fourth column gives.
    p.m[2][0] = centreX / width * 2 - 1;
    p.m[2][1] = 1 - centreY / height * 2;
    return p;
}

void State(gfx::RenderState state, uint32_t value)
{
    render::SetRenderStateCached(static_cast<uint32_t>(state), value);
}

struct PixelBox {
    float left, top, right, bottom;
};

/// Draws the staff figure into the box (pixels) with the UI camera.
void DrawModelView(uint32_t figure, const render::Character& placed, const PixelBox& box, float scale, float offsetX,
                   float offsetY, const std::array<float, 3>& rotations, float alpha)
{
    views.rotations = rotations;
    gfx::Device* device = render::LayerDevice();
    if (!views.allowed || device == nullptr)
        return;
    const auto width = static_cast<float>(render::GfxScreenWidth());
    const auto height = static_cast<float>(render::GfxScreenHeight());
    const auto left = static_cast<int32_t>(std::max(box.left, 0.0f));
    const auto top = static_cast<int32_t>(std::max(box.top, 0.0f));
    const auto right = static_cast<int32_t>(std::min(box.right, width));
    const auto bottom = static_cast<int32_t>(std::min(box.bottom, height));
    if (right - left <= 0 || bottom - top <= 0)
        return;
    const float aspect = UiAspect();
    const float shift = kOffsetAspect / aspect;
    const float centreX = (box.left + box.right) / 2 + offsetX * shift;
    const float centreY = (box.top + box.bottom) / 2 + offsetY * shift;

    const Mat savedView = device->GetTransform(gfx::TransformSlot::View);
    const Mat savedProjection = device->GetTransform(gfx::TransformSlot::Projection);
    const uint32_t savedLighting = device->GetRenderState(gfx::RenderState::Lighting);
    render::SetCameraTransforms(CameraView(), Projection(aspect, centreX, centreY, width, height));
    render::SetScissorClipped(left, top, right, bottom);
    (void)render::DeviceClearDepth();
    // The scene's first light is the UI's while the figure is drawn, as the batch lights what it draws by it.
    render::SetLightDirection(0, kLightDirection, false);
    render::SetLightDiffuse(0, {kLightLevel, kLightLevel, kLightLevel, 1});
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = {kLightLevel, kLightLevel, kLightLevel, 1};
    light.direction = kLightDirection;
    (void)render::DevSetLight(0, light);
    (void)render::DevLightEnable(0, true);
    State(gfx::RenderState::Lighting, 1);
    State(gfx::RenderState::Ambient, kAmbient);
    State(gfx::RenderState::AmbientMaterialSource, static_cast<uint32_t>(gfx::MaterialSource::Diffuse));

    render::Character shown = placed;
    const Mat model = FigureMatrix(scale, rotations[0], rotations[1], rotations[2]);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            shown.world[r][c] = model.m[r][c];
    (void)render::FigureDraw(figure, shown, alpha, render::FigureCulling::Never);
    render::ClusterBatchFlush();

    render::SetCameraTransforms(savedView, savedProjection);
    State(gfx::RenderState::Lighting, savedLighting);
    if (views.relight != nullptr && Shell().IsOfficeRunning())
        views.relight();
}

/// A screen on the blocking level hides the figures.
bool FigureLevelUp()
{
    const LevelState state = ScreenLevelStateOf(kFigureBlockingLevel);
    return state != LevelState::Empty && state != LevelState::Unloaded;
}

void DrawSkivor(const std::string_view parameters, const StageBox& box)
{
    if (!render::SkivorFiguresRunning())
        return;
    ObjectValues values = kObjectPropertyDefaults;
    ParseObjectProperties(parameters, kObjectPropertyNames, values);
    if (FigureLevelUp())
        return;
    const auto figure = static_cast<int32_t>(values[kPropValue]);
    const UiHost* host = GetUiHost();
    if (figure < 0 || figure >= kStaffFigures || host == nullptr)
        return;
    // Of a pair of figures only the one on show is drawn, and only once its looks are built.
    const auto index = static_cast<uint32_t>(figure);
    if (!render::SkivorFigureVisible(index) || !render::SkivorChangeReady(index))
        return;
    if (const render::Character* character = render::SkivorFigureCharacter(static_cast<uint32_t>(figure)))
        DrawModelInUi(static_cast<uint32_t>(figure), *character, values, box, host->Delegate().stageWidth,
                      host->Delegate().stageHeight);
}

/// The person kind a bust type is loaded as.
int32_t BustKindOf(float bustType)
{
    const auto type = static_cast<int32_t>(bustType);
    return type == kBustTypeOwner   ? render::kBustOwner
           : type == kBustTypeAgent ? render::kBustAgent
                                    : render::kBustSkivor;
}

/// The light a bust is loaded for: that of the office environment in use.
uint8_t BustLightOf(int32_t environment)
{
    return environment == kOfficeEnvironment ? render::kBustOfficeLight
           : environment == kHallEnvironment ? render::kBustHallLight
                                             : render::kBustNoLight;
}

/// A bust placeholder: the person of "_value" in the bust slot "_bustIndex", drawn once the slot shows him; a slot
/// that shows another (or is not yet loading him) is asked to load him, and shows him on a later frame.
void DrawBust(const ObjectValues& values, const StageBox& box)
{
    const auto person = static_cast<int32_t>(values[kPropValue]);
    const UiHost* host = GetUiHost();
    if (person < 0 || values[kPropBustIndex] < 0 || host == nullptr)
        return;
    render::Bust* bust = render::BustAt(static_cast<uint32_t>(values[kPropBustIndex]));
    if (bust == nullptr)
        return;
    if (bust->person == person && (bust->flags & render::kBustShown) != 0) {
        const uint32_t record = render::BustRecord(*bust);
        if (const render::Character* character = render::HeadSkivorCharacter(bust->slot)) {
            // A bust keeps its own alpha, whatever the placeholder's.
            ObjectValues shown = values;
            shown[kPropAlpha] = kFullAlpha;
            DrawModelInUi(record, *character, shown, box, host->Delegate().stageWidth, host->Delegate().stageHeight);
        }
        return;
    }
    if (bust->person == person && (bust->flags & render::kBustLoading) != 0)
        return;
    render::BustLoad(bust->slot, person, BustKindOf(values[kPropBustType]), BustLightOf(Shell().OfficeEnvCurrent()));
}

/// The phone's caller as a bust of slot 0: agents and owners by their own kinds, anyone else as a skivor.
void DrawPhoneHead(const std::string_view parameters, const StageBox& box)
{
    const franchise::ConversationSession& call = franchise::TheConversation();
    const auto caller = static_cast<int32_t>(call.CallerKindOf());
    ObjectValues values = kObjectPropertyDefaults;
    ParseObjectProperties(parameters, kObjectPropertyNames, values);
    values[kPropValue] = static_cast<float>(call.CallerId());
    values[kPropBustIndex] = 0;
    if (caller > kLastBustCaller)
        return;
    values[kPropBustType] = caller == static_cast<int32_t>(franchise::TalkerKind::Agent)   ? kBustTypeAgent
                            : caller == static_cast<int32_t>(franchise::TalkerKind::Owner) ? kBustTypeOwner
                                                                                           : 0;
    DrawBust(values, box);
}

void DrawSkivorBust(const std::string_view parameters, const StageBox& box)
{
    ObjectValues values = kObjectPropertyDefaults;
    ParseObjectProperties(parameters, kObjectPropertyNames, values);
    DrawBust(values, box);
}

void DrawPlayArt(const std::string_view parameters, const StageBox& box)
{
    ObjectValues values = kObjectPropertyDefaults;
    ParseObjectProperties(parameters, std::span(kObjectPropertyNames).first(1), std::span(values).first(1));
    if (pending::PlayArtShown() && values[kPropValue] > 0)
        pending::PlayArtDraw(static_cast<int32_t>(values[kPropValue]), box.minX, box.minY, box.maxX, box.maxY);
}

/// A decimal integer as the value's first characters give it: a sign, then digits; none reads as 0.
float DecimalValue(std::string_view text)
{
    text = text.substr(0, kValueCharacters);
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc{} ? static_cast<float>(value) : 0.0f;
}

}  // namespace

void DrawModelInUi(uint32_t record, const render::Character& character, const ObjectValues& values, const StageBox& box,
                   float stageWidth, float stageHeight)
{
    if (stageWidth <= 0 || stageHeight <= 0)
        return;
    const float xScale = static_cast<float>(render::GfxScreenWidth()) / stageWidth;
    const float yScale = static_cast<float>(render::GfxScreenHeight()) / stageHeight;
    const PixelBox pixels{box.minX * xScale, box.minY * yScale, box.maxX * xScale, box.maxY * yScale};
    State(gfx::RenderState::ZEnable, 1);
    State(gfx::RenderState::ZWriteEnable, 1);
    State(gfx::RenderState::CullMode, static_cast<uint32_t>(gfx::Cull::Clockwise));
    State(gfx::RenderState::ZFunc, static_cast<uint32_t>(gfx::Compare::LessEqual));
    State(gfx::RenderState::ScissorTestEnable, 1);
    DrawModelView(record, character, pixels, values[kPropScale] * kPercent, values[kPropOffsetX] * xScale,
                  values[kPropOffsetY] * yScale,
                  {values[kPropXRotation], values[kPropYRotation], values[kPropZRotation]},
                  values[kPropAlpha] * kPercent);
    State(gfx::RenderState::ScissorTestEnable, 0);
}

void ParseObjectProperties(std::string_view text, std::span<const std::string_view> names, std::span<float> values)
{
    while (!text.empty()) {
        const size_t end = text.find('&');
        const std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = pair.substr(0, equals);
        const size_t count = std::min(names.size(), values.size());
        for (size_t i = 0; i < count; ++i) {
            if (names[i].starts_with(name)) {
                values[i] = DecimalValue(pair.substr(equals + 1));
                break;
            }
        }
    }
}

void DrawExternalObject(const ColourTransform&, std::string_view kind, std::string_view, std::string_view parameters,
                        const StageBox& box)
{
    if (kind == kPlayArt)
        DrawPlayArt(parameters, box);
    else if (kind == kSkivor)
        DrawSkivor(parameters, box);
    else if (kind == kPhoneHead)
        DrawPhoneHead(parameters, box);
    else if (kind == kSkivorBust)
        DrawSkivorBust(parameters, box);
}

void SetUiFigureRelight(void (*relight)())
{
    views.relight = relight;
}

bool SetUiFiguresAllowed(bool on)
{
    return std::exchange(views.allowed, on);
}

std::array<float, 3> UiFigureRotations()
{
    return views.rotations;
}

}  // namespace ui
