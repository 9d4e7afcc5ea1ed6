/*
 * Keeps the scene's lights, material and shading settings in one static state and passes changes
 * on by the current light mode: to the device's lights, material and render states in
 * fixed-function mode, to shader constant registers in vertex-constant mode. In any other mode the
 * light setters only store their values. In shader mode a light's slot, not its number, decides
 * which registers it fills, and EnableLight sends again what is marked as not applied. Each light
 * has two copies, so that a caller can push it, change it and pop the old values back. The
 * per-frame matrices and the daylight tint go out through the same register helpers.
 */
#include "render/lighting/scene_lights.h"

#include "core/math/matrix_stack.h"
#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

namespace gfx = platform::gfx;

// One set of values for a light. `applied` says that the shader registers need no new send when
// the light is enabled; `second` is a further specular colour whose alpha is the specular power.
struct LightCopy {
    gfx::Light light;
    LightColour second;
    bool enabled = false;
    bool applied = false;
};

// The two copies form a stack one level deep: `current` picks the live one, and the other holds
// what PushLight saved.
struct SceneLightEntry {
    std::array<LightCopy, 2> copies{};
    uint8_t current = 0;
    LightCopy& Now() { return copies[current]; }
};

// `slots` maps a light to its register slot and stays a permutation; `slotZeroOwner` is the light
// whose slot is 0, so the two must change together.
struct LightsState {
    std::array<SceneLightEntry, kSceneLights> lights{};
    std::array<uint32_t, kSceneLights> slots{0, 1, 2, 3};
    uint32_t slotZeroOwner = 0;
    gfx::Material material;
    float level = 1.0f;
    uint32_t globalAlpha = 0xFF000000u;  ///< opaque until a scene fades what it draws
    uint8_t lightMap = 0;
    uint32_t shadow = 0;
};

LightsState& Lights()
{
    static LightsState state;
    return state;
}

constexpr float kDefaultMaterial = 0.5f;
constexpr float kDefaultPower = 30.0f;
constexpr float kDefaultSecondPower = 6.0f;
// The pixel programs get the diffuse colour at 0.45 of its value, the vertex register the full
// one: a channel of 1.0 goes out as 1.0 and 0.45.
constexpr float kPixelDiffuseScale = 0.45f;
constexpr uint32_t kRegLightDirection = 15;
constexpr uint32_t kRegLightColour = 19;
constexpr uint32_t kRegTint = 18;
constexpr uint32_t kRegViewColour = 16;
constexpr uint32_t kPsRegLightDirection = 0;
constexpr uint32_t kPsRegAmbient = 1;
constexpr uint32_t kPsRegDiffuse = 2;
constexpr uint32_t kPsRegSpecular = 3;
constexpr uint32_t kPsRegSecondDirection = 12;
constexpr uint32_t kTransformSlot = 4;
constexpr uint32_t kProjectionSlot = 2;
constexpr uint32_t kViewSlot = 3;
constexpr uint32_t kOpaqueAlpha = 0xFF000000;
constexpr int32_t kClearWeather = 5;
/// The stage the lit programs read the stadium's shadow from, through registers 31 and 32.
constexpr uint32_t kStadiumShadowStage = 5;

bool ShaderMode()
{
    return CurrentLightMode() == LightMode::VertexConstants;
}

bool FixedMode()
{
    return CurrentLightMode() == LightMode::FixedFunction;
}

gfx::ColorValue Colour(const LightColour& c)
{
    return {c.r, c.g, c.b, c.a};
}

void Register(uint32_t reg, float x, float y, float z, float w)
{
    VSConstantSet4(reg, x, y, z, w);
    VSConstantsCommit(reg, 1);
}

void PixelRegister(uint32_t reg, float x, float y, float z, float w)
{
    std::array<float, 4> v{x, y, z, w};
    PSConstantsSetCommit(reg, v);
}

// Clamps before the cast and cuts the fraction off, so 0.5 becomes 127 and anything above 1
// becomes 255.
uint32_t Byte(float channel)
{
    return static_cast<uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

// The material is shared by all lights and goes out along with the light. Whether the light is on
// is not sent here; callers follow with DevLightEnable where it matters.
void SendFixed(uint32_t light)
{
    LightCopy& copy = Lights().lights[light].Now();
    DevSetMaterial(Lights().material);
    (void)DevSetLight(light, copy.light);
}

// The registers of a light's slot carry its values in shader mode.
void SendDirection(uint32_t light, gfx::Vector3 given)
{
    uint32_t slot = Lights().slots[light];
    const gfx::Light& l = Lights().lights[light].Now().light;
    if (slot == 0) {
        Register(kRegLightDirection, l.direction.x, l.direction.y, l.direction.z, 0);
        PixelRegister(kPsRegLightDirection, given.x, given.y, given.z, 0);
    } else if (slot == 1) {
        PixelRegister(kPsRegSecondDirection, given.x, given.y, given.z, 0);
    }
}

void SendDiffuse(uint32_t light)
{
    if (Lights().slots[light] != 0)
        return;
    const gfx::ColorValue& d = Lights().lights[light].Now().light.diffuse;
    std::array<float, 4> reg{};
    // The fourth component of this register holds the global alpha, so it is read back and written
    // again; a plain write of the colour would undo SetGlobalAlpha.
    VSConstantsGet(kRegLightColour, reg);
    Register(kRegLightColour, d.r, d.g, d.b, reg[3]);
    PixelRegister(kPsRegDiffuse, d.r * kPixelDiffuseScale, d.g * kPixelDiffuseScale, d.b * kPixelDiffuseScale, reg[3]);
}

}  // namespace

// Restores the stored defaults and sends nothing to the device or the shaders. The global alpha,
// the light-map shading and the shadow colour keep their values.
void ResetSceneLights()
{
    LightsState& s = Lights();
    s.lights = {};
    for (uint32_t i = 0; i < kSceneLights; ++i) {
        LightCopy& copy = s.lights[i].Now();
        copy.light.type = gfx::LightType::Directional;
        copy.light.specular = {1, 1, 1, 1};
        copy.second = {1, 1, 1, kDefaultSecondPower};
        copy.light.position = {0, 0, 1};
        copy.light.direction = {0, 0, -1};
        // Slots return to the identity, which is why the owner of slot 0 must go back to light 0
        // as well.
        s.slots[i] = i;
    }
    s.slotZeroOwner = 0;
    s.material = {};
    s.material.diffuse = {kDefaultMaterial, kDefaultMaterial, kDefaultMaterial, 1};
    s.material.ambient = {kDefaultMaterial, kDefaultMaterial, kDefaultMaterial, 1};
    s.material.power = kDefaultPower;
    s.level = 1.0f;
}

// Without `withPosition` the vector is the direction the light travels. With it, the vector is a
// position and the light shines from there to the origin: (0, 3, 4) has length 5 and gives the
// direction (0, -0.6, -0.8). A zero vector gives a zero direction instead of a division by zero.
void SetLightDirection(uint32_t light, gfx::Vector3 vector, bool withPosition)
{
    if (light >= kSceneLights)
        return;
    LightCopy& copy = Lights().lights[light].Now();
    copy.light.type = gfx::LightType::Directional;
    copy.light.direction = vector;
    if (withPosition) {
        copy.light.position = vector;
        float length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
        float inverse = length > 0 ? 1.0f / length : 0.0f;
        copy.light.direction = {-vector.x * inverse, -vector.y * inverse, -vector.z * inverse};
    }
    if (FixedMode())
        SendFixed(light);
    else if (ShaderMode())
        SendDirection(light, vector);
    // Cleared after the send as well, so that the next EnableLight that turns the light on sends
    // its full set of registers.
    copy.applied = false;
}

void SetLightSpecular(uint32_t light, LightColour colour, const LightColour* second)
{
    if (light >= kSceneLights)
        return;
    LightCopy& copy = Lights().lights[light].Now();
    copy.light.specular = Colour(colour);
    if (second != nullptr)
        copy.second = *second;
    // In fixed-function mode the highlight colour and power live in the one shared material, so
    // the last call decides them for every light. The light's own specular value reaches the
    // device with the next SendFixed.
    if (FixedMode()) {
        Lights().material.specular = Colour(colour);
        if (second != nullptr)
            Lights().material.power = second->a;
        DevSetMaterial(Lights().material);
    } else if (ShaderMode()) {
        PixelRegister(kPsRegSpecular, colour.r, colour.g, colour.b, 0);
    }
}

void SetLightDiffuse(uint32_t light, LightColour colour)
{
    if (light >= kSceneLights)
        return;
    LightCopy& copy = Lights().lights[light].Now();
    // Channels are capped at 1 but not raised to 0, and the given alpha is replaced by 1.
    copy.light.diffuse = {std::min(colour.r, 1.0f), std::min(colour.g, 1.0f), std::min(colour.b, 1.0f), 1.0f};
    copy.light.type = gfx::LightType::Directional;
    if (FixedMode())
        SendFixed(light);
    else if (ShaderMode())
        SendDiffuse(light);
}

void SetAmbient(LightColour colour)
{
    // The scene has one ambient colour, kept on light 0; EnableLight reads it from there whichever
    // light holds slot 0.
    Lights().lights[0].Now().light.ambient = {colour.r, colour.g, colour.b, 1};
    uint32_t ambient = static_cast<uint32_t>(gfx::RenderState::Ambient);
    if (FixedMode()) {
        // Packed as opaque ARGB: (1, 0.5, 0) becomes 0xFFFF7F00.
        SetRenderStateCached(ambient, kOpaqueAlpha | Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b));
    } else if (ShaderMode()) {
        SetRenderStateCached(ambient, 0);
        PixelRegister(kPsRegAmbient, colour.r, colour.g, colour.b, 1);
    }
}

// Returns the earlier state so that a caller can restore it; an index out of range also gives
// false. In shader mode switching off only clears the flags, and the registers keep their values.
bool EnableLight(uint32_t light, bool on)
{
    if (light >= kSceneLights)
        return false;
    LightCopy& copy = Lights().lights[light].Now();
    bool previous = copy.enabled;
    copy.enabled = on;
    // A light already applied is not sent again. The ambient and specular registers exist once, so
    // only the light in slot 0 fills them here.
    if (on && !copy.applied) {
        if (ShaderMode()) {
            SendDirection(light, copy.light.direction);
            SendDiffuse(light);
            if (Lights().slots[light] == 0) {
                const gfx::ColorValue& a = Lights().lights[0].Now().light.ambient;
                PixelRegister(kPsRegAmbient, a.r, a.g, a.b, 1);
                const gfx::ColorValue& sp = copy.light.specular;
                PixelRegister(kPsRegSpecular, sp.r, sp.g, sp.b, 0);
            }
        }
        copy.applied = true;
    } else if (!on) {
        copy.applied = false;
    }
    if (FixedMode()) {
        SendFixed(light);
        (void)DevLightEnable(light, on);
    }
    return previous;
}

// Copies the live values into the other copy and makes that one live, so later changes leave the
// saved copy alone. A second push without a pop overwrites the first saved copy.
void PushLight(uint32_t light)
{
    if (light >= kSceneLights)
        return;
    SceneLightEntry& entry = Lights().lights[light];
    uint8_t other = entry.current ^ 1;
    entry.copies[other] = entry.Now();
    // This must follow the copy: the new live copy keeps its flag because the registers still hold
    // its values, while the saved one has to be sent again after a pop.
    entry.Now().applied = false;
    entry.current = other;
}

// Flips back to the saved copy. Fixed-function mode sends it at once; in shader mode the registers
// change only with the next EnableLight or setter call.
void PopLight(uint32_t light)
{
    if (light >= kSceneLights)
        return;
    SceneLightEntry& entry = Lights().lights[light];
    entry.current ^= 1;
    if (FixedMode()) {
        SendFixed(light);
        (void)DevLightEnable(light, entry.Now().enabled);
    }
}

// Sends the stored light and switches it on the device without touching the stored enabled flag,
// which PopLight later restores from.
void ApplyLight(uint32_t light, bool enable)
{
    if (light >= kSceneLights || !FixedMode())
        return;
    SendFixed(light);
    (void)DevLightEnable(light, enable);
}

// Only records a light as enabled; sending it is left to the caller, as SceneLightsRefresh does
// before it calls this.
void StoreSceneLight(uint32_t light, const gfx::Light& value)
{
    if (light >= kSceneLights)
        return;
    LightCopy& copy = Lights().lights[light].Now();
    copy.light = value;
    copy.enabled = true;
}

// Swapping keeps the slots a permutation. From {0, 1, 2, 3}, choosing light 2 gives {2, 1, 0, 3},
// and then light 1 gives {2, 0, 1, 3}. Nothing is sent here; the new slots count from the next
// send.
void SetPrimaryLight(uint32_t light)
{
    LightsState& s = Lights();
    if (light >= kSceneLights)
        return;
    std::swap(s.slots[light], s.slots[s.slotZeroOwner]);
    s.slotZeroOwner = light;
}

void SetSpecularStates(bool on)
{
    if (!FixedMode())
        return;
    // A material with power 0 has no usable highlight, so the three states stay off for it even
    // when asked on.
    uint32_t value = on && Lights().material.power != 0 ? 1 : 0;
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::LocalViewer), value);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::SpecularEnable), value);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::NormalizeNormals), value);
}

void SetLightingStates(bool on)
{
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), on ? 1 : 0);
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorOp),
                               static_cast<uint32_t>(gfx::TextureOp::Modulate));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorArg1),
                               static_cast<uint32_t>(gfx::TextureArg::Texture));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorArg2),
                               static_cast<uint32_t>(on ? gfx::TextureArg::Diffuse : gfx::TextureArg::Current));
}

// Expects vectors that point from the scene towards each light, since SetLightDirection takes them
// as positions and turns them round. Lights past the set's count are left as they were, not
// switched off.
void ApplyLightSet(const LightSet& set)
{
    SetLightingStates(true);
    if (FixedMode())
        SetSpecularStates(false);
    int32_t count = std::clamp(set.count, 0, static_cast<int32_t>(kLightSetLights));
    for (int32_t i = 0; i < count; ++i) {
        auto light = static_cast<uint32_t>(i);
        if (FixedMode()) {
            SendFixed(light);
            (void)DevLightEnable(light, true);
        }
        SetLightDirection(light, set.lights[light].direction, true);
        SetLightDiffuse(light, set.lights[light].colour);
    }
    SetAmbient(set.ambient);
}

void SetSceneLightLevel(float level)
{
    Lights().level = level;
}

float GetSceneLightLevel()
{
    return Lights().level;
}

void SetGlobalAlpha(uint8_t alpha)
{
    Lights().globalAlpha = uint32_t{alpha} << 24;
    if (ShaderMode()) {
        // The colour in the same register belongs to the slot 0 light, so it is read back and only
        // the fourth component changes: an alpha of 128 becomes about 0.502.
        std::array<float, 4> reg{};
        VSConstantsGet(kRegLightColour, reg);
        Register(kRegLightColour, reg[0], reg[1], reg[2], static_cast<float>(alpha) / 255.0f);
    }
}

uint32_t GetGlobalAlpha()
{
    return Lights().globalAlpha;
}

void SetLightMapShading(uint8_t on)
{
    Lights().lightMap = on;
}

uint8_t GetLightMapShading()
{
    return Lights().lightMap;
}

void SetShadowColor(uint32_t colour)
{
    // The top byte is dropped, so 0xFF404040 is kept as 0x404040.
    Lights().shadow = colour & 0xFFFFFF;
}

uint32_t GetShadowColor()
{
    return Lights().shadow;
}

uint32_t GreyColor(float level)
{
    // Negative levels are raised to 0 first, because casting a negative float to an unsigned type
    // is undefined. A level of 0.5 gives 0x7F7F7F.
    uint32_t grey = std::min(static_cast<uint32_t>(std::max(level, 0.0f) * 255.0f), 255u);
    return grey << 16 | grey << 8 | grey;
}

// An index past the end gives the last light. The reference is to the copy live at the call, so it
// no longer follows the light after a push or pop.
const gfx::Light& SceneLight(uint32_t light)
{
    return Lights().lights[std::min(light, kSceneLights - 1)].Now().light;
}

const gfx::Material& SceneMaterial()
{
    return Lights().material;
}

namespace {
gfx::Matrix4 FromCore(const core::Mat4& m, bool transpose)
{
    gfx::Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = transpose ? m[c][r] : m[r][c];
    return out;
}

void Matrix(uint32_t reg, const gfx::Matrix4& m)
{
    SetVertexShaderConstMatrix(reg, m);
    VSConstantsCommit(reg, 4);
}
}  // namespace

// The matrix slots must hold the frame's matrices before this call, as they are copied out here. A
// null view colour leaves register 16 as it was. Each matrix fills four registers, so those at 4,
// 8, 64, 68 and 72 lie side by side without overlapping.
void SetFrameShaderConstants(const core::Mat4& sceneMatrix, const LightColour* viewColour)
{
    if (viewColour != nullptr)
        Register(kRegViewColour, viewColour->r, viewColour->g, viewColour->b, 0);
    Matrix(8, FromCore(core::MatSlotGet(kTransformSlot), true));
    Matrix(kRegProjection, FromCore(core::MatSlotGet(kProjectionSlot), false));
    Matrix(72, FromCore(core::MatSlotGet(kProjectionSlot), false));
    Matrix(kRegView, FromCore(core::MatSlotGet(kViewSlot), false));
    Matrix(64, FromCore(core::MatSlotGet(kViewSlot), false));
    Matrix(68, FromCore(core::MatSlotGet(kViewSlot), false));
    Matrix(4, FromCore(sceneMatrix, true));
    Register(17, 0, 1, 23, 0.5f);
    Register(33, 0, 5, 0.1f, 0);
    PixelRegister(5, 0, 0, 0, 0);
    PixelRegister(6, 1, 1, 1, 1);
    PixelRegister(11, 0, 1, 0.288f, 0);
    Register(20, 0.005f, 0.005f, 0.005f, 1);
    // Field x and y into the stadium shadow map: u = x / 126 + 0.5, v = -y / 204 + 0.5.
    Register(31, 1.0f / 126.0f, -1.0f / 204.0f, 0, 0);
    // With this offset x = 63 gives u = 1 and y = 102 gives v = 0, so the map spans 126 by 204
    // field units around the origin, and v runs against y.
    Register(32, 0.5f, 0.5f, 0, 0);
    SetTextureCached(kStadiumShadowStage, pending::StadiumShadowTexture());
}

// Blends from the row's first colour to its second by the weather; `colour` is left untouched when
// the object kind has no row.
bool DaylightTintColour(int32_t objectKind, const DaylightWeather& weather, LightColour& colour)
{
    struct TintRow {
        int32_t kind;
        LightColour a;
        LightColour b;
    };
    constexpr TintRow kTints[] = {
        {13, {0.1f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}},
        {24, {0.1f, 0.1f, 0.1f, 1}, {0.25f, 0.25f, 0.25f, 1}},
        {15, {0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}},
        {26, {0.15f, 0.15f, 0.15f, 1}, {0.25f, 0.25f, 0.25f, 1}},
    };
    const TintRow* row = nullptr;
    for (const TintRow& r : kTints)
        if (r.kind == objectKind)
            row = &r;
    if (row == nullptr)
        return false;
    if (weather.kind == kClearWeather) {
        colour = row->b;
        return true;
    }
    // Kinds 1 and 2 use the lower half of the blend and kind 3 the upper half. For object kind 24,
    // weather kind 3 and factor 0.5, t is 0.75 and each channel 0.1 + 0.15 * 0.75 = 0.2125.
    float t = weather.factor;
    if (weather.kind == 1 || weather.kind == 2)
        t *= 0.5f;
    else if (weather.kind == 3)
        t = t * 0.5f + 0.5f;
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    colour = {mix(row->a.r, row->b.r), mix(row->a.g, row->b.g), mix(row->a.b, row->b.b), 1};
    return true;
}

bool ApplyDaylightTint(int32_t objectKind, const DaylightWeather& weather)
{
    LightColour colour;
    // Leaving before the shader calls keeps the caller's shaders in place for objects without a
    // tint.
    if (!DaylightTintColour(objectKind, weather, colour))
        return false;
    VertexShaderSetTop("colormul");
    PixelShaderSetTop("fixedfunction");
    Register(kRegTint, colour.r, colour.g, colour.b, colour.a);
    ShadersApply();
    return true;
}

}  // namespace render
