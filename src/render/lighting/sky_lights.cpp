/*
 * Picks the sky dome for a stadium and its weather, eases one set of lights toward another, and
 * owns the single sky object that draws the dome. SkyCreate reads the stadium's kind and the
 * weather, turns them into an item number, loads that item and puts the object in a list; SkyDraw
 * then draws it until SkyDestroy. The light mode and the sky each live in a function-local static
 * that the functions here share without locking. Hooks must be bound before SkyCreate, because
 * without a stadium file no dome loads and no sky is made.
 */
#include "render/lighting/sky_lights.h"

#include "core/four_cc.h"
#include "core/math/matrix_stack.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_instances.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/views.h"
#include "tdb/query.h"

#include <algorithm>

namespace render {
namespace {

// Sky items of the stadium data file.
constexpr int32_t kClearFirst = 116;
constexpr int32_t kClearDayEnd = 121;  // the last phase's dome; phases 3 to 5 follow it in turn
constexpr int32_t kClearSteps = 5;     // domes through the first phase
// Added to a clear item while rain falls on a day that is not overcast, so 116 to 123 become 124
// to 131, just below the overcast items.
constexpr int32_t kRainOffset = 8;
constexpr int32_t kOvercastFirst = 132;
// Phases 4 and 5 share this item: phase 2 gives 132, phase 3 gives 133, and the later ones are
// held at 134.
constexpr int32_t kOvercastLate = 134;
// Added last, after the rain offset, so a bowl's items run from 136 to 154 and clear the roofed
// item at 135.
constexpr int32_t kBowlOffset = 20;
constexpr int32_t kRoofedItem = 135;

constexpr int32_t kFirstPhase = 2;
constexpr int32_t kLastPhase = 5;
constexpr int32_t kPercent = 100;

// The far light's reach, shortened while it rains.
constexpr size_t kFarLight = 4;
constexpr size_t kFarGroup = 3;
constexpr float kClearReach = 128.0f;
constexpr float kWetReach = 48.0f;

// Packs a four-letter tag with its first letter in the lowest byte, so "AMBI" becomes 0x49424D41.
// The array size of 5 counts the terminator, so a literal of another length does not compile.
constexpr uint32_t Word(const char (&text)[5])
{
    return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 | static_cast<uint32_t>(text[2]) << 16 |
           static_cast<uint32_t>(text[3]) << 24;
}
constexpr uint32_t kAmbient = Word("AMBI");
constexpr uint32_t kDiffuse = Word("DIFF");
constexpr uint32_t kSpecular = Word("SPEC");
constexpr uint32_t kBack = Word("BACK");

using Rgb = std::array<float, 3>;
/// The colours of one preset: the sky's ambient, the sun (or flood lights), their glint and the bounce from behind.
struct PresetColours {
    Rgb ambient;
    Rgb sun;
    Rgb glint;
    Rgb bounce;
    // The first three values are the direction and the fourth the strength; MakePreset gives the
    // same four to all eight lights, without the weakening that the colours get.
    std::array<float, 4> sunDirection;
    std::array<float, 4> fog;
};

// The position in this table is the preset number that callers pass to LightSetPreset, so the
// order must hold. The indoor set is number 6, the same value as SceneLightMode::Indoors.
constexpr std::array<PresetColours, kLightPresetCount> kPresetColours = {{
    // midday, clear
    {{0.42f, 0.44f, 0.48f},
     {1.0f, 0.97f, 0.9f},
     {0.9f, 0.9f, 0.85f},
     {0.25f, 0.27f, 0.3f},
     {0.3f, -0.8f, 0.5f, 1.0f},
     {0.75f, 0.8f, 0.9f, 1.0f}},
    // late afternoon
    {{0.4f, 0.37f, 0.34f},
     {1.0f, 0.82f, 0.62f},
     {0.95f, 0.8f, 0.6f},
     {0.22f, 0.2f, 0.25f},
     {0.7f, -0.4f, 0.6f, 0.9f},
     {0.85f, 0.72f, 0.6f, 1.0f}},
    // dusk
    {{0.3f, 0.26f, 0.32f},
     {0.95f, 0.6f, 0.45f},
     {0.8f, 0.55f, 0.45f},
     {0.18f, 0.16f, 0.24f},
     {0.9f, -0.15f, 0.4f, 0.7f},
     {0.55f, 0.42f, 0.5f, 1.0f}},
    // night under the flood lights
    {{0.2f, 0.21f, 0.26f},
     {0.9f, 0.92f, 1.0f},
     {1.0f, 1.0f, 1.0f},
     {0.12f, 0.12f, 0.18f},
     {0.0f, -1.0f, 0.2f, 1.0f},
     {0.08f, 0.09f, 0.14f, 1.0f}},
    // overcast day
    {{0.5f, 0.5f, 0.52f},
     {0.7f, 0.72f, 0.75f},
     {0.4f, 0.4f, 0.42f},
     {0.3f, 0.3f, 0.32f},
     {0.1f, -0.95f, 0.3f, 0.7f},
     {0.6f, 0.62f, 0.65f, 1.0f}},
    // overcast night
    {{0.24f, 0.24f, 0.27f},
     {0.75f, 0.77f, 0.82f},
     {0.6f, 0.6f, 0.62f},
     {0.14f, 0.14f, 0.17f},
     {0.0f, -1.0f, 0.1f, 0.9f},
     {0.2f, 0.21f, 0.24f, 1.0f}},
    // indoors, under office lamps
    {{0.45f, 0.42f, 0.38f},
     {1.0f, 0.93f, 0.8f},
     {0.7f, 0.66f, 0.6f},
     {0.3f, 0.28f, 0.26f},
     {-0.3f, -0.9f, 0.3f, 0.8f},
     {0.5f, 0.47f, 0.42f, 1.0f}},
}};

/// Each light of a set carries the set's colours, weaker for the lights further down the list.
constexpr DayLightSet MakePreset(const PresetColours& c)
{
    DayLightSet set;
    set.keyCount = 2;
    // Key 0 carries the ambient colour at time 0 and key 1 the fog colour at time 1. LightSetBlend
    // pairs keys by number, so this order must be the same in every set that is blended.
    set.keys[0] = {{0.0f, 0.0f, 0.0f, 0.0f}, {c.ambient[0], c.ambient[1], c.ambient[2], 1.0f}};
    set.keys[1] = {{1.0f, 0.0f, 0.0f, 0.0f}, c.fog};
    for (size_t i = 0; i < kLightEntries; ++i) {
        // The weights are 1, 1/2, 1/3 and so on down to 1/8. A sun red of 1.0 is therefore 0.25 in
        // the fourth light.
        const float weight = 1.0f / static_cast<float>(i + 1);
        const auto scaled = [weight](const Rgb& rgb) { return Rgb{rgb[0] * weight, rgb[1] * weight, rgb[2] * weight}; };
        DayLightEntry& light = set.lights[i];
        light.groups[0] = {kAmbient, scaled(c.ambient), kClearReach};
        light.groups[1] = {kDiffuse, scaled(c.sun), kClearReach};
        light.groups[2] = {kSpecular, scaled(c.glint), kClearReach};
        light.groups[3] = {kBack, scaled(c.bounce), kClearReach};
        light.direction = c.sunDirection;
    }
    return set;
}

// Built at compile time, so the sets need no start-up step and LightSetPreset can hand out
// pointers that stay valid for the whole run.
constexpr std::array<DayLightSet, kLightPresetCount> kPresets = [] {
    std::array<DayLightSet, kLightPresetCount> sets{};
    for (size_t i = 0; i < sets.size(); ++i)
        sets[i] = MakePreset(kPresetColours[i]);
    return sets;
}();

// Linear step: 0 keeps the value and 1 reaches the target. From 0.4 toward 0.8 by 0.25 gives 0.5.
float Toward(float value, float target, float fraction)
{
    return value + fraction * (target - value);
}

struct LightState {
    SceneLightMode mode = SceneLightMode::Day;
};
LightState& State()
{
    static LightState state;
    return state;
}

}  // namespace

int32_t SkyItemForWeather(SkyKind kind, const SkyWeather& weather)
{
    if (kind == SkyKind::Roofed)
        return kRoofedItem;
    // The fallback for a phase outside 2 to 5, on clear and overcast days alike. Default weather
    // has phase 0, so an open stadium without weather gets 116 and a bowl 136.
    int32_t item = kClearFirst;
    if (weather.dayPrecipitation > kOvercast) {
        if (weather.dayPhase >= kFirstPhase && weather.dayPhase <= kLastPhase)
            item = kOvercastFirst + std::min(weather.dayPhase - kFirstPhase, kOvercastLate - kOvercastFirst);
    } else {
        if (weather.dayPhase == kFirstPhase) {
            // Progress is cut to a whole percent and integer division then picks the step: 0.5
            // gives 50 * 5 / 100 = 2, item 118. Full progress gives 121, the dome that phase 3
            // starts with, so the two phases join without a jump.
            const int32_t percent = static_cast<int32_t>(weather.phaseProgress * kPercent);
            item = kClearFirst + percent * kClearSteps / kPercent;
        } else if (weather.dayPhase > kFirstPhase && weather.dayPhase <= kLastPhase) {
            // Phase 3 gives 121, phase 4 gives 122 and phase 5 gives 123.
            item = kClearDayEnd + weather.dayPhase - (kFirstPhase + 1);
        }
        if (weather.currentPrecipitation > kOvercast)
            item += kRainOffset;
    }
    return kind == SkyKind::Bowl ? item + kBowlOffset : item;
}

const DayLightSet* LightSetPreset(int32_t number)
{
    if (number < 0 || number >= kLightPresetCount)
        return nullptr;
    return &kPresets[static_cast<size_t>(number)];
}

void LightSetBlend(DayLightSet& destination, const DayLightSet& source, const DayLightSet& target, float fraction,
                   const std::optional<SkyWeather>& weather)
{
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // From here on the destination is the starting point and is eased in place. Light directions,
    // key times and the key count are not blended, so they stay those of the source.
    if (&destination != &source)
        destination = source;
    for (size_t l = 0; l < kLightEntries; ++l) {
        for (size_t g = 0; g < kLightGroups; ++g) {
            DayLightGroup& group = destination.lights[l].groups[g];
            const DayLightGroup& goal = target.lights[l].groups[g];
            // Groups are compared at the same position in both sets, not searched for. One whose
            // word differs keeps the source's colour.
            if (group.word != goal.word)
                continue;
            for (size_t c = 0; c < group.colour.size(); ++c)
                group.colour[c] = Toward(group.colour[c], goal.colour[c], fraction);
        }
    }
    // Both counts are cut to the room in the arrays, so a count above 8 cannot index past the end.
    const uint32_t keys = std::min<uint32_t>(destination.keyCount, kLightHeaderRoom);
    const uint32_t targetKeys = std::min<uint32_t>(target.keyCount, kLightHeaderRoom);
    // The test for target keys also protects the subtraction below, which would wrap around at
    // zero. An empty target leaves the keys as they are.
    for (uint32_t k = 0; k < keys && targetKeys > 0; ++k) {
        // When the target has fewer keys its last one serves the rest: with two keys against one,
        // both move toward the target's key 0.
        const DayLightKey& goal = target.keys[std::min(k, targetKeys - 1)];
        for (size_t c = 0; c < goal.colour.size(); ++c)
            destination.keys[k].colour[c] = Toward(destination.keys[k].colour[c], goal.colour[c], fraction);
    }
    const bool wet = weather.has_value() && weather->dayPrecipitation > kOvercast;
    // Set outright, not eased, so the reach jumps between 128 and 48 even when the fraction is 0.
    // Missing weather counts as dry.
    destination.lights[kFarLight].groups[kFarGroup].reach = wet ? kWetReach : kClearReach;
}

SceneLightMode CurrentSceneLightMode()
{
    return State().mode;
}

void SceneLightModeUpdate(int32_t dayPhase, bool heavyWeather)
{
    constexpr int32_t kDayPhase = 2;
    constexpr int32_t kDuskPhase = 3;
    // Night is the starting choice, so phases 4 and 5, any unknown phase and heavy weather all end
    // there.
    SceneLightMode mode = SceneLightMode::Night;
    if (!heavyWeather && dayPhase == kDayPhase)
        mode = SceneLightMode::Day;
    else if (!heavyWeather && dayPhase == kDuskPhase)
        mode = SceneLightMode::Dusk;
    State().mode = mode;
}

void SceneLightModeSet(SceneLightMode mode)
{
    State().mode = mode;
}

void LightDirectionUpdate(LightRecord& light, const std::optional<std::array<core::Angle, 3>>& cameraRotation)
{
    if (!cameraRotation)
        return;
    const auto& [aboutX, aboutY, aboutZ] = *cameraRotation;
    // Turns the unit z axis by the camera's three angles, handed over in z, y, x order; the array
    // itself holds them as x, y, z.
    core::Vec3T forward = core::TransformPointTemp({0.0f, 0.0f, 1.0f}, aboutZ, aboutY, aboutX);
    forward.y = -forward.y;
    light.direction = forward;
}

}  // namespace render

namespace render {
namespace {

constexpr uint16_t kSkyPriority = 0;
constexpr uint32_t kSkyObjects = 1;
constexpr int32_t kNoSkyItem = -1;

/// The sky's game object: the header, then what the draw reads.
struct SkyRecord {
    // Must stay the first member: SkyCreate casts the created GameObj to a SkyRecord, and the type
    // is registered with this struct's size to leave room for the fields after it.
    GameObj header;
    int32_t kind = 0;
    int32_t item = kNoSkyItem;
    uint8_t visible = 0;
};

struct SkyState {
    SkyHooks hooks;
    // Null means that there is no sky. SkyCreate sets it after its last step that can fail, so the
    // other functions never see a half-made sky.
    SkyRecord* sky = nullptr;
    ModelSlot dome;
};
SkyState& Sky()
{
    static SkyState state;
    return state;
}

/// Reads and prepares the dome; false when it is missing, too large for its buffer, or refused.
bool LoadDome(int32_t item)
{
    SkyState& s = Sky();
    core::ResFileT* file = s.hooks.stadiumFile != nullptr ? s.hooks.stadiumFile() : nullptr;
    // The negative test comes before the cast, which would otherwise turn -1 into a huge item
    // number.
    if (file == nullptr || item < 0 || static_cast<uint32_t>(item) >= core::ResItemCount(file))
        return false;
    const uint32_t size = core::ResGetItemSize(file, static_cast<uint32_t>(item));
    if (size == 0 || size > kSkyModelBytes)
        return false;
    std::vector<std::byte> bytes(size);
    if (core::ResReadItem(file, static_cast<uint32_t>(item), bytes) != core::ErrorCode::Ok)
        return false;
    return ModelSlotLoad(s.dome, bytes, item) == ModelResult::Ok;
}

}  // namespace

void SkySetHooks(const SkyHooks& hooks)
{
    Sky().hooks = hooks;
}

std::optional<SkyWeather> SkyGameWeather()
{
    const SkyHooks& hooks = Sky().hooks;
    return hooks.weather != nullptr ? hooks.weather() : std::nullopt;
}

SkyKind SkyKindOfMatchStadium()
{
    using tdb::literals::operator""_q;
    // A stadium that cannot be read, or a kind past the three, is an open sky.
    int32_t stadium = 0;
    if (tdb::DbExec("select SGID into ? from GINF"_q, &stadium) != tdb::DbResult::Ok)
        return SkyKind::Open;
    int32_t kind = static_cast<int32_t>(SkyKind::Open);
    if (tdb::DbExec("select SKTY into ? from STAD where SGID = ?"_q, &kind, stadium) != tdb::DbResult::Ok)
        return SkyKind::Open;
    if (kind < static_cast<int32_t>(SkyKind::Open) || kind > static_cast<int32_t>(SkyKind::Roofed))
        return SkyKind::Open;
    return static_cast<SkyKind>(kind);
}

GameObj* SkyCreate(GameObjList* list)
{
    SkyState& s = Sky();
    // A second call returns the existing sky unchanged, even for another list or after the weather
    // has turned. A new dome needs SkyDestroy first.
    if (s.sky != nullptr)
        return &s.sky->header;
    if (list == nullptr)
        return nullptr;
    const SkyKind kind = SkyKindOfMatchStadium();
    const std::optional<SkyWeather> weather = s.hooks.weather != nullptr ? s.hooks.weather() : std::nullopt;
    const int32_t item = SkyItemForWeather(kind, weather.value_or(SkyWeather{}));
    // The dome is loaded before anything is registered, so a missing model leaves nothing to undo.
    // Each later failure releases what the earlier steps took.
    if (!LoadDome(item))
        return nullptr;
    if (GameObjTypeRegister(kObjStaticSky, sizeof(SkyRecord), kSkyObjects, nullptr, nullptr) != core::ErrorCode::Ok) {
        ModelSlotRelease(s.dome);
        return nullptr;
    }
    GameObjListSetHandler(list, kObjStaticSky, 0, SkyDraw);
    GameObj* object = GameObjCreate(kObjStaticSky, 0, nullptr);
    if (object == nullptr) {
        (void)GameObjTypeUnregister(kObjStaticSky);
        ModelSlotRelease(s.dome);
        return nullptr;
    }
    object->priority = kSkyPriority;
    for (float& axis : object->position)
        axis = 0;
    if (GameObjListAdd(list, object) != core::ErrorCode::Ok) {
        GameObjDestroy(object);
        (void)GameObjTypeUnregister(kObjStaticSky);
        ModelSlotRelease(s.dome);
        return nullptr;
    }
    s.sky = reinterpret_cast<SkyRecord*>(object);
    s.sky->kind = static_cast<int32_t>(kind);
    s.sky->item = item;
    s.sky->visible = 1;
    return object;
}

void SkyDestroy(GameObjList* list)
{
    SkyState& s = Sky();
    if (s.sky == nullptr)
        return;
    ModelSlotRelease(s.dome);
    GameObj* object = &s.sky->header;
    // Cleared before the object leaves the list, so SkyDraw, SkyObject and the rest already report
    // no sky while the local pointer finishes the removal.
    s.sky = nullptr;
    if (list != nullptr)
        (void)GameObjListRemove(list, object);
    DeferRelease(object);
    // Flushed at once, and before the type is unregistered, so that the object just queued does
    // not wait in the queue after its type is gone.
    DeferredReleaseFlush();
    (void)GameObjTypeUnregister(kObjStaticSky);
}

int32_t SkyDraw(GameObj*, int32_t)
{
    SkyState& s = Sky();
    if (s.sky == nullptr || s.sky->visible == 0 || s.dome.image == nullptr)
        return 0;
    // The dome is drawn without fog. The earlier setting is kept and put back at the end, so later
    // drawing is not affected.
    const bool fog = FogEnable(false);
    if (VertexShaderFind("stock") != nullptr)
        VertexShaderSetTop("stock");
    ModelContext parts;
    ModelContextFill(parts, *s.dome.image);
    ContextSetModel(&parts);
    ContextSetMaterialList(s.dome.textures.hasMaterials ? &s.dome.textures.materials : nullptr);
    const size_t clusters = parts.geom != nullptr ? parts.geom->clusters.size() : 0;
    for (uint32_t cluster = 0; cluster < clusters; ++cluster)
        (void)DrawClusterWith(parts, cluster);
    // The context was given the address of a local, so it must be cleared before returning or it
    // would point at a dead stack object.
    ContextSetModel(nullptr);
    ContextSetMaterialList(nullptr);
    (void)FogEnable(fog);
    return 0;
}

void SkySetVisible(bool on)
{
    // Does nothing without a sky, and the choice is not remembered: a sky made later starts
    // visible.
    if (Sky().sky != nullptr)
        Sky().sky->visible = on ? 1 : 0;
}

GameObj* SkyObject()
{
    return Sky().sky != nullptr ? &Sky().sky->header : nullptr;
}

int32_t SkyItem()
{
    return Sky().sky != nullptr ? Sky().sky->item : kNoSkyItem;
}

void SkyFogUpdate()
{
    const SkyHooks& hooks = Sky().hooks;
    const std::optional<SkyWeather> weather = hooks.weather != nullptr ? hooks.weather() : std::nullopt;
    // Without weather the fog keeps its last range and colour.
    if (!weather)
        return;
    FogSetRange(weather->fogStart, weather->fogEnd);
    FogSetColour(weather->fogStart, weather->fogEnd, weather->fogColour);
}

}  // namespace render
