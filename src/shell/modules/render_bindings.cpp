#include "shell/modules/render_bindings.h"

#include "anim/ik_manager.h"
#include "anim/skeleton.h"
#include "anim/stream_pool.h"
#include "core/image/image_record.h"
#include "core/math/curve.h"
#include "core/resource/resource_file.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/rows/looks.h"
#include "franchise/data/settings/ini_file.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "match/engine/environment.h"
#include "match/flow/rules/challenge.h"
#include "match/setup/game_options.h"
#include "platform/processor.h"
#include "render/device/app_framework.h"
#include "render/device/graphics.h"
#include "render/device/graphics_settings.h"
#include "render/figures/breath_emitter.h"
#include "render/figures/dyn_clut.h"
#include "render/figures/skivor_figures.h"
#include "render/lighting/blob_shadows.h"
#include "render/lighting/env_map.h"
#include "render/lighting/sky_lights.h"
#include "render/models/display_materials.h"
#include "render/models/mesh_drawing.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_pack.h"
#include "render/pipelines/shader_textures.h"
#include "render/pipelines/vertex_arena.h"
#include "render/scene/cameras.h"
#include "render/scene/game_objects.h"
#include "render/scene/info_icons.h"
#include "render/scene/vibration.h"
#include "render/scene/views.h"
#include "render/screen/bitmap_font.h"
#include "render/screen/debug_lines.h"
#include "render/screen/screen_meters.h"
#include "render/screen/screen_transitions.h"
#include "render/textures/pixel_formats.h"
#include "render/textures/vram_slots.h"
#include "shell/app/fill_rate.h"
#include "shell/app/program.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/input/pads.h"
#include "shell/modules/data_files.h"
#include "tdb/database.h"
#include "tdb/rows.h"

#include "pending/match.h"
#include "pending/render.h"

#include <algorithm>
#include <cstring>

namespace shell {
namespace {

using namespace core::literals;

constexpr core::FourCc kAdapterGuid = "GUID"_cc;
constexpr core::FourCc kChooseDefaultsAgain = "ORDF"_cc;
constexpr core::FourCc kHelmetEnvMaps = "OHLM"_cc;
constexpr uint16_t kMainViewKey = 0;
constexpr render::ViewModuleConfig kViewConfig{};

/// The graphics options' view of the settings store: its tables by their four-character names, the option
/// catalogue's definitions, and what the host measures.
class SettingsHost final : public render::GraphicsSettingsHost {
public:
    std::optional<int32_t> ReadInt(std::string_view table, std::string_view column) override
    {
        const std::optional<core::FourCc> t = core::ParseFourCc(table);
        const std::optional<core::FourCc> c = core::ParseFourCc(column);
        if (!t || !c)
            return std::nullopt;
        return franchise::SettingsReadInt(*t, *c);
    }
    bool WriteInt(std::string_view table, std::string_view column, int32_t value) override
    {
        const std::optional<core::FourCc> t = core::ParseFourCc(table);
        const std::optional<core::FourCc> c = core::ParseFourCc(column);
        return t && c && franchise::SettingsWriteInt(*t, *c, value) == tdb::DbResult::Ok;
    }
    std::optional<render::OptionValue> ConvertOption(std::string_view code, std::string_view text) override
    {
        franchise::OptionDescriptor option;
        if (!Describe(code, option))
            return std::nullopt;
        const std::optional<int32_t> value = franchise::OptionValueFromText(option, text);
        if (!value)
            return std::nullopt;
        return render::OptionValue{core::ToString(option.table), *value};
    }
    std::optional<render::OptionValue> ReadOption(std::string_view code) override
    {
        franchise::OptionDescriptor option;
        if (!Describe(code, option))
            return std::nullopt;
        return render::OptionValue{core::ToString(option.table),
                                   franchise::SettingsReadInt(option.table, *core::ParseFourCc(code))};
    }
    bool ReadAdapterGuid(render::AdapterGuid& out) override
    {
        tdb::DbValueList fields{kAdapterGuid};
        if (tdb::DbSelectFirst(SystemOptions(), {}, fields) != tdb::DbResult::Ok)
            return false;
        const std::string& bytes = fields.Text(kAdapterGuid);
        if (bytes.size() != out.size())
            return false;
        std::memcpy(out.data(), bytes.data(), out.size());
        return true;
    }
    bool WriteAdapterGuid(const render::AdapterGuid& guid) override
    {
        return tdb::DbUpdateFirstOneValue(SystemOptions(), {}, kAdapterGuid, tdb::DbValue(std::span(guid))) ==
               tdb::DbResult::Ok;
    }
    bool WriteIniFile() override { return franchise::IniWriteSettings() == tdb::DbResult::Ok; }
    int32_t ProcessorMhz() override { return platform::ProcessorMhz(); }
    float BenchmarkScore() override { return MeasureFillRate(); }
    std::optional<render::WorkArea> DesktopWorkArea() override
    {
        const render::D3DApp* app = render::D3DAppInstance();
        if (app == nullptr || app->device == nullptr)
            return std::nullopt;
        const platform::gfx::DisplayMode desktop = app->device->DesktopMode();
        return render::WorkArea{0, 0, static_cast<int32_t>(desktop.width), static_cast<int32_t>(desktop.height)};
    }

private:
    static tdb::DbTableList SystemOptions()
    {
        return tdb::DbTableList(franchise::kSettingsDb, franchise::kSystemOptions);
    }
    static bool Describe(std::string_view code, franchise::OptionDescriptor& option)
    {
        const std::optional<core::FourCc> column = core::ParseFourCc(code);
        return column && franchise::OptionDescriptorRead(*column, option) == tdb::DbResult::Ok;
    }
};

/// A pad's controller device, as the pads keep it; none while the pads are down.
int32_t PadDeviceOf(int32_t pad)
{
    return PadsStarted() ? PadGetProperty(pad, PadProperty::Device).number : kNoDevice;
}

/// The review's cut to and from the replay: a cross-fade when the screen can be copied, else a fade in from colour.
void ReviewScreenTransition()
{
    constexpr uint32_t kCrossFadeFrames = 20;
    constexpr uint32_t kFadeFrames = 40;
    if (render::CanStartScreenTransition(0))
        render::ScreenTransitionStart(render::TransitionType::CrossFade, kCrossFadeFrames, 0, nullptr);
    else
        render::ScreenTransitionStart(render::TransitionType::FadeInFromColour, kFadeFrames, 0, nullptr);
}

/// Helmet environment maps are a user option, and never drawn in an online match, where both sides must draw alike.
bool EnvMapsWanted()
{
    return franchise::SettingsReadInt(franchise::kSystemOptions, kHelmetEnvMaps) != 0 &&
           !franchise::IsOnlineMatchMode();
}

/// How the in-game view fills the screen: the game setting's values.
enum class ScreenKind : int32_t { Standard = 0, Letterbox = 1, Widescreen = 2 };

struct Bindings {
    SettingsHost host;
    render::ViewT* mainView = nullptr;
    render::GameObjList* sceneObjects = nullptr;
    render::ViewT* inGameView = nullptr;
};
Bindings bindings;

void StartRender()
{
    render::RenderStart();
    render::ShaderSystemStart();
    // The texture system starts with no level bias; the stored texture options are its to follow from now on. With
    // no settings store yet there are none to follow, and the device keeps its defaults.
    (void)render::ReadTextureOptions();
}

void StopRender()
{
    render::ShaderSystemStop();
    render::RenderStop();
}

/// The view module, with the one view that covers the screen.
void StartViews()
{
    if (render::ViewModuleInit(kViewConfig) != core::ErrorCode::Ok)
        return;
    render::ViewCreateParams params;
    params.key = kMainViewKey;
    params.width = static_cast<uint16_t>(std::clamp(render::GfxScreenWidth(), 0, int32_t{UINT16_MAX}));
    params.height = static_cast<uint16_t>(std::clamp(render::GfxScreenHeight(), 0, int32_t{UINT16_MAX}));
    bindings.mainView = render::ViewCreate(params);
}

void StopViews()
{
    render::ViewDestroy(bindings.mainView);
    bindings.mainView = nullptr;
    (void)render::ViewModuleShutdown();  // it fails only when the views were never up, and then nothing is left
}

/// The in-game view draws the scene's object list; it is made after the list and after the main view, and drawn
/// after the main view.
constexpr uint16_t kInGameViewKey = 1;
constexpr float kWideAspect = 16.0f / 9.0f;
constexpr float kInGameFieldOfView = 45.0f;
constexpr float kInGameNear = 0.1f;
constexpr float kInGameFar = 1000.0f;
constexpr uint8_t kInGameListStage = 0;

uint16_t ViewSide(int32_t pixels)
{
    return static_cast<uint16_t>(std::clamp(pixels, 0, int32_t{UINT16_MAX}));
}

/// The view of the office and of a match: its size and aspect by the screen kind the user chose, a 45-degree field
/// of view, and the scene's object list to draw.
void StartInGameView()
{
    const auto kind = static_cast<ScreenKind>(franchise::GetGameSetting(franchise::Setting::WideScreen));
    const bool letterbox = kind == ScreenKind::Letterbox;
    const bool wide = letterbox || kind == ScreenKind::Widescreen;
    if (IsModuleRunning(ModuleId::CamGame))
        pending::GameCameraSetLetterbox(letterbox);
    render::ViewCreateParams params;
    params.key = kInGameViewKey;
    params.width = ViewSide(letterbox ? render::GfxWidescreenWidth() : render::GfxScreenWidth());
    params.height = ViewSide(letterbox ? render::GfxWidescreenHeight() : render::GfxScreenHeight());
    bindings.inGameView = render::ViewCreate(params);
    if (bindings.inGameView == nullptr) {
        LogNote("the in-game view could not be made (the view table is full or the views are down)");
        return;
    }
    // Its answer is the frustum's half angle, which the view keeps for itself.
    (void)render::ViewSetProjection(bindings.inGameView, kInGameFieldOfView,
                                    wide ? kWideAspect : render::kDefaultAspect, kInGameNear, kInGameFar);
    render::ViewAttachList(bindings.inGameView, bindings.sceneObjects, kInGameListStage);
}

/// The view lets go of the list and goes back to the table, so that the next office or match makes its own.
void StopInGameView()
{
    if (bindings.inGameView == nullptr)
        return;
    render::ViewAttachList(bindings.inGameView, nullptr, kInGameListStage);
    render::ViewDestroy(bindings.inGameView);
    bindings.inGameView = nullptr;
}

/// Debug lines: room for 2400 of them, drawn once the in-game view has drawn its list.
constexpr uint32_t kDebugLineBytes = 153600;
constexpr uint32_t kDebugLineStage = 2;
constexpr uint32_t kDebugLineOrder = 31;

void DrawDebugLines(render::ViewT*)
{
    render::DebugLinesFlush();
}

void StartDebugLines()
{
    render::DebugLinesCreate(kDebugLineBytes);
    if (bindings.inGameView == nullptr ||
        render::ViewAddRenderCallback(bindings.inGameView, kDebugLineStage, DrawDebugLines, kDebugLineOrder) !=
            core::ErrorCode::Ok)
        LogNote("the debug lines have no view to be drawn in");
}

void StopDebugLines()
{
    if (bindings.inGameView != nullptr)
        render::ViewRemoveRenderCallback(bindings.inGameView, DrawDebugLines);
    render::DebugLinesFree();
}

/// The transparent surfaces' bin is one object of the scene's list.
void StartRenderBin()
{
    if (bindings.sceneObjects == nullptr)
        LogNote("the render bin has no scene list to stand in");
    render::RenderCacheStart(bindings.sceneObjects);
}

/// The stadium data's picture of a shadow.
constexpr uint32_t kShadowPictureItem = 155;

/// The people's shadows: opaque in the office, where they are the only shading under a figure, faint on the field.
void StartSimpleShadows()
{
    const uint32_t colour = IsOffFieldRunning() ? render::kBlobColourOffice : render::kBlobColourMatch;
    render::BlobShadowsStart(colour, core::ResReadItemCopy(GetStadiumData(), kShadowPictureItem));
}

/// The icons over people's heads: as many as the scene has use for, in the office's kinds or the match's.
render::InfoIconScene InfoIconSceneNow()
{
    if (IsOffFieldRunning())
        return render::InfoIconScene::Office;
    if (IsInGameRunning())
        return IsPracticeDrillActive() ? render::InfoIconScene::PracticeDrill : render::InfoIconScene::Match;
    return render::InfoIconScene::Elsewhere;
}

void StartInfoIcons()
{
    const render::InfoIconScene scene = InfoIconSceneNow();
    if (const core::ErrorCode made = render::InfoIconsCreate(GetStadiumData(), bindings.sceneObjects, scene);
        made != core::ErrorCode::Ok)
        LogNote(Joined({"the info icons did not start (code ", std::to_string(static_cast<uint32_t>(made)), ")"}));
}

/// The game day's weather as the sky reads it: the day's phase and the progress through it, the day's precipitation
/// and the amount that falls now, and the fog; none while the match has no weather.
std::optional<render::SkyWeather> MatchSkyWeather()
{
    const match::GameWeather* weather = match::GameWeatherRecord();
    if (weather == nullptr)
        return std::nullopt;
    constexpr uint32_t kOpaque = 0xFF000000;
    const auto& [red, green, blue] = weather->fogColour;
    return render::SkyWeather{.dayPhase = static_cast<int32_t>(weather->skyPhase),
                              .phaseProgress = weather->skyProgress,
                              .dayPrecipitation = weather->precipitation,
                              .currentPrecipitation = match::GamePrecipitation(),
                              .fogStart = weather->fogStart,
                              .fogEnd = weather->fogEnd,
                              .fogColour = kOpaque | static_cast<uint32_t>(red) << 16 |
                                           static_cast<uint32_t>(green) << 8 | blue};
}

/// The match's sky, drawn first of the scene: a stadium data file without the dome of the day leaves the field
/// without one, and the log says so.
/// The game day's temperature for the breath of the figures; none outside a match.
std::optional<int32_t> MatchBreathTemperature()
{
    const match::GameWeather* weather = match::GameWeatherRecord();
    if (weather == nullptr)
        return std::nullopt;
    return static_cast<int32_t>(weather->temperature);
}

void StartSky()
{
    render::SkySetHooks({MatchSkyWeather, GetStadiumData});
    if (render::SkyCreate(bindings.sceneObjects) == nullptr)
        LogNote("the sky was not made: the stadium data has no dome for this stadium and weather");
}

void StopSky()
{
    render::SkyDestroy(bindings.sceneObjects);
    render::SkySetHooks({});
}

/// The particle manager starts in the collision effects' mode; a mode past the manager's five falls back to the
/// plainest.
void StartParticles()
{
    constexpr int32_t kParticleModes = 6;
    const int32_t mode = pending::CollisionEffectsMode();
    pending::ParticleManagerStart(mode >= kParticleModes ? 0 : mode);
}

void StopParticles()
{
    pending::ParticleManagerStop();
    render::DeferredReleaseFlush();
}

/// The people's bent torsos and shoulders: base poses for this many of them, each of as many joints as the animation
/// data's pose item holds.
constexpr uint32_t kIkPoseSlots = 24;
constexpr uint32_t kIkPoseItem = 1;

void StartIkManager()
{
    anim::IkMgrStart(GetFile(ModuleId::AnimData), kIkPoseItem, kIkPoseSlots);
}

void StartEnvMaps()
{
    render::EnvTexturesRegister();
    if (franchise::IsInGameRunning())
        render::EnvMapStart();
    render::ShaderTexturesInit(render::kShaderCubeCapacity);
}

void StopEnvMaps()
{
    render::ShaderTexturesFree();
    render::EnvMapStop();
    render::EnvTexturesUnregister();
}

/// The geometry cache and the shared batch that model drawing goes through.
void StartDisplayList()
{
    render::GeomCacheInit();
    render::SharedBatchInit();
}

void StopDisplayList()
{
    render::GeomCacheShutdown();
    render::SharedBatchDisable();
}

/// The skin and hair palettes. Before a franchise is open they come from the standard tables, of which every
/// franchise's are copies, so that the people of the menus and of a new career have their colours too.
tdb::DbResult LoadPeoplePalettes()
{
    if (tdb::DbIsOpen(franchise::kFranchiseDb))
        return franchise::FranLoadPeoplePalettes();
    const bool attachedHere = !tdb::DbIsOpen(franchise::kStandardDb);
    if (attachedHere)
        DB_TRY(franchise::StdaDbAttach());
    tdb::DbResult result = tdb::DbResult::Ok;
    {
        const tdb::DbUseScope standard(franchise::kStandardDb);
        result = standard.Result();
        if (result == tdb::DbResult::Ok)
            result = franchise::FranLoadPeoplePalettes();
    }
    if (attachedHere)
        result = tdb::FirstFailure(result, franchise::StdaDbClose());
    return result;
}

/// The colour tables that character palettes are recoloured from: skins, hair and the team colours.
void StartColourPalettes()
{
    const tdb::DbResult people = LoadPeoplePalettes();
    const tdb::DbResult teams = franchise::FranLoadTeamColors();
    if (people != tdb::DbResult::Ok || teams != tdb::DbResult::Ok)
        LogNote(
            Joined({"the colour palettes of people and teams could not be read (",
                    tdb::ToString(people != tdb::DbResult::Ok ? people : teams), "); characters are drawn in black"}));
}

/// The recolouring recipes of character palettes.
void StartColourRecipes()
{
    const render::DynClutStatus status = render::DynClutStart();
    if (status.result == render::DynClutResult::FileMissing || status.result == render::DynClutResult::BadRecipe)
        LogNote(Joined({status.item, " could not be read; characters keep the colours their textures were made in"}));
}

/// The game streams its characters' textures through one pool.
constexpr uint32_t kStreamPools = 1;

/// The scene's object list: room for this many objects, one stage, no fixed step.
constexpr uint32_t kSceneObjectCapacity = 336;

void StartGameObjects()
{
    if (const core::ErrorCode started = render::GameObjInit(render::kGameObjTypeCount); started != core::ErrorCode::Ok)
        LogNote(Joined({"the game objects did not start (code ", std::to_string(static_cast<uint32_t>(started)), ")"}));
}

void StartSceneObjects()
{
    bindings.sceneObjects =
        render::GameObjListMake(kSceneObjectCapacity, 0, nullptr, nullptr, 1, 0, render::kNoFixedStep);
    if (bindings.sceneObjects == nullptr)
        LogNote("the scene's object list could not be made");
}

void StopSceneObjects()
{
    render::GameObjListDestroy(bindings.sceneObjects);
    bindings.sceneObjects = nullptr;
}

/// A library that did not start is named in the log; its users then find it down and do without it.
void StartLibrary(std::string_view what, core::ErrorCode started)
{
    if (started != core::ErrorCode::Ok)
        LogNote(Joined({what, " did not start (code ", std::to_string(static_cast<uint32_t>(started)), ")"}));
}

/// The slots of the textures and palettes that are held in memory.
constexpr uint16_t kVramSlots = 1035;
/// The memory-image library keeps its images in the main heap and has room for one handler beyond its own two.
constexpr uint32_t kExtraImageHandlers = 1;

void StartCameras()
{
    StartLibrary("the camera library",
                 render::CameraModuleInit(render::kCameraObjects, render::LibraryCameraKinds(), render::kObjCamera));
    render::CameraSetDefaultAspect(render::kDefaultAspect);
}

/// The front end's own start: the scene's ratio, and the players and skivor figures drawn. The screen data need no
/// start of their own here: their texts come up with the menus' host.
void StartFrontEndScene()
{
    render::SceneRatioSet(render::kDefaultAspect);
    // Each answers the switch's value before, which the front end does not keep.
    (void)pending::SetPlayerDrawSwitch(true);
    (void)render::SetSkivorFigureDrawSwitch(true);
}

struct RenderModuleBody {
    ModuleId id;
    void (*start)();
    void (*stop)();
};

// A library's shutdown fails only when it was never started, and then there is nothing left of it to take down, so
// the stops below drop that answer.
constexpr RenderModuleBody kRenderBodies[] = {
    {ModuleId::Render, StartRender, StopRender},
    {ModuleId::Vpt, StartViews, StopViews},
    {ModuleId::ScreenTrans, [] { render::ScreenTransitionInit(bindings.mainView); }, render::ScreenTransitionShutdown},
    {ModuleId::REnvMap, StartEnvMaps, StopEnvMaps},
    {ModuleId::DisplayList, StartDisplayList, StopDisplayList},
    {ModuleId::DBColorPalette, StartColourPalettes, [] {}},
    {ModuleId::DynClut, StartColourRecipes, render::DynClutStop},
    {ModuleId::ARes, [] { anim::StreamPoolsStart(kStreamPools); }, anim::StreamPoolsShutdown},
    {ModuleId::Obj, StartGameObjects, [] { (void)render::GameObjShutdown(); }},
    {ModuleId::ObjList3D, StartSceneObjects, StopSceneObjects},
    {ModuleId::DMMaterial, render::DisplayMaterialInit, render::DisplayMaterialShutdown},
    {ModuleId::Cam, StartCameras, [] { (void)render::CameraModuleShutdown(); }},
    {ModuleId::Curve, [] { StartLibrary("the curve library", core::CurveStart()); }, [] { (void)core::CurveStop(); }},
    {ModuleId::Tex,
     [] { StartLibrary("the image library", core::ImgInit(core::MemHeapId::Main, kExtraImageHandlers)); },
     [] { (void)core::ImgShutdown(); }},
    {ModuleId::Pixc, render::PixelConversionStart, render::PixelConversionStop},
    {ModuleId::LLMetric, render::RenderMetricsStart, render::RenderMetricsStop},
    {ModuleId::Char, [] { StartLibrary("the skeleton library", anim::SkelLibStart()); },
     [] { (void)anim::SkelLibStop(); }},
    {ModuleId::Vtb, render::VertexArenaCreate, render::VertexArenaFree},
    {ModuleId::MainFEInit, StartFrontEndScene, [] {}},
    {ModuleId::Font, [] { StartLibrary("the font library", render::LLFontInit({})); },
     [] { (void)render::FontShutdown(); }},
    {ModuleId::VRAM, [] { StartLibrary("the texture slots", render::VramInit(kVramSlots)); },
     [] { (void)render::VramShutdown(); }},  // a module that stops has nothing to act on a failure with
    {ModuleId::IGVpt, StartInGameView, StopInGameView},
    {ModuleId::DbgPrim, StartDebugLines, StopDebugLines},
    {ModuleId::RenderBin, StartRenderBin, render::RenderCacheStop},
    {ModuleId::SimpShadow, StartSimpleShadows, render::BlobShadowsStop},
    {ModuleId::InfoIcon, StartInfoIcons, render::InfoIconsDestroy},
    {ModuleId::IkMgr, StartIkManager, anim::IkMgrStop},
    {ModuleId::Sky, StartSky, StopSky},
    {ModuleId::RPartMgr, StartParticles, StopParticles},
};

}  // namespace

void BindRenderServices()
{
    render::BindGraphicsSettings(&bindings.host);
    render::EnvMapSetOptionQuery(EnvMapsWanted);
    render::VibrationSetPadDeviceQuery(PadDeviceOf);
    render::VibrationSetSideSettingQuery(match::SideSettingGet);
    render::BreathSetHooks({.temperature = MatchBreathTemperature});
    match::SetReviewHooks({.screenTransition = ReviewScreenTransition});
}

void UnbindRenderServices()
{
    render::BindGraphicsSettings(nullptr);
    render::EnvMapSetOptionQuery(nullptr);
    render::VibrationSetPadDeviceQuery(nullptr);
    render::VibrationSetSideSettingQuery(nullptr);
    render::BreathSetHooks({});
    match::SetReviewHooks({});
}

/// A settings step that fails leaves the device on what it had; the run goes on, and the log says which step.
void NoteGraphicsStep(bool done, std::string_view step)
{
    if (!done)
        LogNote(Joined({"the graphics settings: ", step, " failed, and the device keeps what it had"}));
}

void ApplyGraphicsSettings()
{
    NoteGraphicsStep(render::CheckAdapterDefaults(), "the adapter's defaults");
    if (franchise::SettingsReadInt(franchise::kSystemOptions, kChooseDefaultsAgain) == 1) {
        NoteGraphicsStep(render::ClearSavedAdapterGuid(), "forgetting the adapter");
        NoteGraphicsStep(render::CheckAdapterDefaults(), "choosing the defaults again");
    }
    NoteGraphicsStep(render::ReadTextureOptions(), "the texture options");
}

bool RunRenderModuleWork(ModuleId id, ModulePhase phase)
{
    const auto* body = std::ranges::find(kRenderBodies, id, &RenderModuleBody::id);
    if (body == std::end(kRenderBodies))
        return false;
    (phase == ModulePhase::Start ? body->start : body->stop)();
    return true;
}

render::ViewT* MainView()
{
    return bindings.mainView;
}

render::GameObjList* SceneObjectList()
{
    return bindings.sceneObjects;
}

render::ViewT* InGameView()
{
    return bindings.inGameView;
}

}  // namespace shell
