/*
 * Shows spinning, fading icons in numbered slots, each slot holding one pooled object or nothing.
 * InfoIconsCreate sets up the pool, the draw handler and the scene's models, and InfoIconReplace
 * then puts an icon into a slot. InfoIconsStep moves the icons from fade in through hold to fade
 * out and brings in what is queued, while the list calls IconDraw, which turns phase and progress
 * into the look. One file-wide state holds it all, and the list given must live until
 * InfoIconsDestroy.
 */
#include "render/scene/info_icons.h"

#include "core/resource/resource_file.h"
#include "render/device/device_layer.h"
#include "render/models/cluster_streams.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_instances.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/views.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

namespace render {
namespace {

namespace gfx = platform::gfx;

/// The list stage the icons are drawn in, and their place in it: after the scene in a match, early in the office,
/// whose see-through pass would otherwise lie over them.
constexpr uint32_t kDrawStage = 0;
constexpr uint16_t kMatchPriority = 23;
constexpr uint16_t kOfficePriority = 4;

/// Binary angles: 2^24 to the turn, so a degree is 2^24 / 360 of them.
constexpr uint32_t kAngleMask = 0xFFFFFF;
constexpr float kAnglesPerDegree = 46603.38f;
constexpr float kBinaryTurn = 16777216.0f;
/// Spin in degrees a frame: fast as an icon appears, slow while it stays.
constexpr float kFastSpin = 38.0f;
// Added at each draw and not scaled by time: at 3.8 degrees a turn takes about 95 draws.
constexpr float kSlowSpin = 3.8f;
/// How far a fading icon hangs below its place, at the start of its fade in.
constexpr float kFullDrop = -0.279f;

/// The stage whose alpha takes the icon's fade, and the pipeline of the icons' cluster models.
constexpr uint32_t kFadeStage = 1;
constexpr const char* kIconPipeline = "FFcluster";
constexpr uint8_t kOneBone[] = {0};

/// The kinds that each scene loads: the office's signs (0 to 4 and 9), the match's one (5), and the two shown
/// everywhere (7 and 8). Kind 6 is never loaded.
constexpr uint16_t Kinds(std::initializer_list<uint32_t> kinds)
{
    // Bit n stands for kind n, so 5, 7 and 8 make 0x1A0. Kinds must stay below 16 to fit.
    uint16_t bits = 0;
    for (const uint32_t kind : kinds)
        bits = static_cast<uint16_t>(bits | 1u << kind);
    return bits;
}
constexpr std::array<uint16_t, 4> kKindsByScene = {
    Kinds({0, 1, 2, 3, 4, 7, 8, 9}),  // office
    Kinds({5, 7, 8}),                 // match
    Kinds({5, 7, 8}),                 // practice drill
    Kinds({7, 8}),                    // elsewhere
};

struct KindModel {
    ModelSlot slot;
    ModelContext context;
};

struct IconState {
    bool made = false;
    GameObjList* list = nullptr;
    uint16_t priority = kOfficePriority;
    std::vector<InfoIcon*> slots;
    std::array<std::unique_ptr<KindModel>, kInfoIconKinds> models;
    /// The slot count of the last scene that set one.
    uint32_t lastCount = 0;
};
IconState icons;

float PhaseLength(const InfoIcon& icon)
{
    switch (icon.phase) {
    case InfoIconPhase::FadeIn:
    case InfoIconPhase::FadeOut:
        return kInfoIconFadeLength;
    case InfoIconPhase::Hold:
        // An empty queue gives 0, which InfoIconsStep takes as no time limit: the icon stays until
        // it is hidden or replaced.
        return icon.queued > 0 ? icon.queue[0].hold : 0.0f;
    }
    return 0;
}

void IconInit(GameObj* object, void* argument)
{
    // The construction on the next line overwrites the whole record, header included, so what
    // GameObjCreate filled in is saved and put back. Losing the type would leave the object
    // without its handler and its pool.
    const GameObj header = *object;
    auto* icon = new (object) InfoIcon{};
    icon->header = header;
    icon->kind = *static_cast<const uint8_t*>(argument);
}

/// Takes the icon out of the list; it goes once the frame's deferred releases are made.
void Release(InfoIcon* icon)
{
    if (icon == nullptr)
        return;
    if (icons.list != nullptr)
        (void)GameObjListRemove(icons.list, &icon->header);
    DeferRelease(&icon->header);
}

// Scale is folded into the rotation, and the place is the last row. With spin 0 and scale 1 the
// model's x stays x, its y becomes z and its z becomes minus y.
vektal::VekT IconWorld(const core::Vec3T& at, uint32_t spin, float scale)
{
    const float radians = static_cast<float>(spin & kAngleMask) / kBinaryTurn * 2 * std::numbers::pi_v<float>;
    const float c = std::cos(radians) * scale;
    const float s = std::sin(radians) * scale;
    // A quarter turn about x stands the model's up on the scene's vertical axis, about which it then spins.
    return {{c, s, 0, 0, 0, 0, scale, 0, s, -c, 0, 0, at.x, at.y, at.z, 1}};
}

void DrawModel(const KindModel& model, const vektal::VekT& world, float alpha)
{
    // The fade goes into the top byte over white: an alpha of 0.5 gives 0x7FFFFFFF. The clamp
    // keeps a larger value from overflowing that byte.
    const auto factor = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFF;
    const auto rs = [](gfx::RenderState state) { return static_cast<uint32_t>(state); };
    const auto ss = [](gfx::StageState state) { return static_cast<uint32_t>(state); };
    SetRenderStateCached(rs(gfx::RenderState::TextureFactor), factor);
    SetRenderStateCached(rs(gfx::RenderState::AlphaBlendEnable), 1);
    SetRenderStateCached(rs(gfx::RenderState::SrcBlend), static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    SetRenderStateCached(rs(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    // This stage passes the colour on unchanged and multiplies the alpha by the factor, so the
    // icon fades evenly over whatever alpha it already has.
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::ColorOp),
                               static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::ColorArg1),
                               static_cast<uint32_t>(gfx::TextureArg::Current));
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::AlphaOp),
                               static_cast<uint32_t>(gfx::TextureOp::Modulate));
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::AlphaArg1),
                               static_cast<uint32_t>(gfx::TextureArg::Current));
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::AlphaArg2),
                               static_cast<uint32_t>(gfx::TextureArg::Factor));
    // Lives on this stack frame, and the context gets only its address, so the previous user value
    // has to be put back before returning.
    const ClusterBoneSet bones{{&world, 1}, kOneBone, 0};
    const uintptr_t previous = ContextUserValue();
    ContextSetUserValue(reinterpret_cast<uintptr_t>(&bones));
    ContextSetMaterialList(model.slot.textures.hasMaterials ? &model.slot.textures.materials : nullptr);
    VertexShaderPush(kIconPipeline);
    for (uint32_t cluster = 0; cluster < model.context.geom->clusters.size(); ++cluster)
        (void)DrawClusterWith(model.context, cluster);
    VertexShaderPop();
    ContextSetMaterialList(nullptr);
    ContextSetUserValue(previous);
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::ColorOp),
                               static_cast<uint32_t>(gfx::TextureOp::Disable));
    SetTextureStageStateCached(kFadeStage, ss(gfx::StageState::AlphaOp),
                               static_cast<uint32_t>(gfx::TextureOp::Disable));
    SetRenderStateCached(rs(gfx::RenderState::AlphaBlendEnable), 0);
    SetRenderStateCached(rs(gfx::RenderState::TextureFactor), 0xFFFFFFFF);
}

int32_t IconDraw(GameObj* object, int32_t)
{
    auto& icon = *reinterpret_cast<InfoIcon*>(object);
    const InfoIconLook look = InfoIconLookAt(icon.phase, icon.progress);
    const auto turn = static_cast<uint32_t>(look.spinDegrees * kAnglesPerDegree);
    // Both angles wrap within 24 bits. Going below 0 works because the arithmetic is unsigned: 0
    // minus 177092, the slow turn, masks to 16600124.
    icon.spin[0] = (icon.spin[0] + turn) & kAngleMask;
    icon.spin[1] = (icon.spin[1] - turn) & kAngleMask;
    const KindModel* model = icon.kind < kInfoIconKinds ? icons.models[icon.kind].get() : nullptr;
    if (model == nullptr || model->context.geom == nullptr)
        return 1;
    core::Vec3T at = icon.display.offset;
    if (icon.display.follow != nullptr) {
        at.x += icon.display.follow->position[0];
        at.y += icon.display.follow->position[1];
        at.z += icon.display.follow->position[2];
    }
    at.z += look.drop * icon.scale;
    DrawModel(*model, IconWorld(at, icon.spin[0], icon.scale), look.alpha);
    return 1;
}

/// The kind's model from its item of the file; none when the item is missing or is no model.
std::unique_ptr<KindModel> LoadKind(core::ResFileT* file, uint32_t kind)
{
    const uint32_t item = kInfoIconFirstItem + kind;
    const std::vector<std::byte> bytes = core::ResReadItemCopy(file, item);
    if (bytes.empty())
        return nullptr;
    auto model = std::make_unique<KindModel>();
    if (ModelSlotLoad(model->slot, bytes, static_cast<int32_t>(item)) != ModelResult::Ok)
        return nullptr;
    ModelContextFill(model->context, *model->slot.image);
    return model;
}

}  // namespace

InfoIconLook InfoIconLookAt(InfoIconPhase phase, float progress)
{
    if (phase == InfoIconPhase::Hold)
        return {.alpha = 1, .spinDegrees = kSlowSpin, .drop = 0};
    // Both fades share one curve, run backwards for the fade out. A fade in at 0.25 has alpha
    // 0.25, a spin of 0.75 * 38 + 0.25 * 3.8 = 29.45 degrees and a drop of half of -0.279. The
    // clamp keeps the square root's argument from going negative.
    const float a = std::clamp(phase == InfoIconPhase::FadeIn ? progress : 1 - progress, 0.0f, 1.0f);
    return {.alpha = a, .spinDegrees = (1 - a) * kFastSpin + a * kSlowSpin, .drop = (1 - std::sqrt(a)) * kFullDrop};
}

// Remembers the count as well as returning it, so asking for one scene affects the next call for
// Elsewhere, which reuses the last count, or 0 if there was none.
uint32_t InfoIconCountFor(InfoIconScene scene)
{
    switch (scene) {
    case InfoIconScene::Office:
        icons.lastCount = kInfoIconsOffice;
        break;
    case InfoIconScene::Match:
        icons.lastCount = kInfoIconsMatch;
        break;
    case InfoIconScene::PracticeDrill:
        icons.lastCount = kInfoIconsDrill;
        break;
    case InfoIconScene::Elsewhere:
        break;
    }
    return icons.lastCount;
}

bool InfoIconKindLoaded(InfoIconScene scene, uint32_t kind)
{
    return kind < kInfoIconKinds && (kKindsByScene[static_cast<size_t>(scene)] >> kind & 1) != 0;
}

core::ErrorCode InfoIconsCreate(core::ResFileT* file, GameObjList* list, InfoIconScene scene)
{
    // Must come before the registration, which throws away the old pool and with it any icons
    // still in slots.
    InfoIconsDestroy();
    const uint32_t count = InfoIconCountFor(scene);
    if (const core::ErrorCode registered =
            GameObjTypeRegister(kObjStaticInfoIcons, sizeof(InfoIcon), std::max(count, 1u), IconInit, nullptr);
        registered != core::ErrorCode::Ok)
        return registered;
    icons.made = true;
    icons.list = list;
    icons.priority =
        scene == InfoIconScene::Match || scene == InfoIconScene::PracticeDrill ? kMatchPriority : kOfficePriority;
    icons.slots.assign(count, nullptr);
    if (list != nullptr)
        GameObjListSetHandler(list, kObjStaticInfoIcons, kDrawStage, IconDraw);
    for (uint32_t kind = 0; kind < kInfoIconKinds; ++kind)
        if (InfoIconKindLoaded(scene, kind))
            icons.models[kind] = LoadKind(file, kind);
    return core::ErrorCode::Ok;
}

void InfoIconsDestroy()
{
    if (!icons.made)
        return;
    // The icons go first, since unregistering the type frees the memory they lie in.
    InfoIconsClearAll();
    if (icons.list != nullptr)
        GameObjListSetHandler(icons.list, kObjStaticInfoIcons, kDrawStage, nullptr);
    (void)GameObjTypeUnregister(kObjStaticInfoIcons);
    const uint32_t lastCount = icons.lastCount;
    icons = IconState{};
    icons.lastCount = lastCount;
}

bool InfoIconsMade()
{
    return icons.made;
}

uint32_t InfoIconSlots()
{
    return static_cast<uint32_t>(icons.slots.size());
}

bool InfoIconHasModel(uint32_t kind)
{
    return kind < kInfoIconKinds && icons.models[kind] != nullptr;
}

void InfoIconsClearAll()
{
    for (InfoIcon*& icon : icons.slots) {
        Release(icon);
        icon = nullptr;
    }
    // Done at once instead of later, so the records are no longer waiting when InfoIconsDestroy
    // frees the pool.
    DeferredReleaseFlush();
}

// The new icon is made and listed before the old one is let go, so it needs a free record and a
// place in the list of its own. If either is lacking, the result is null and the old icon stays as
// it was.
InfoIcon* InfoIconReplace(uint32_t slot, uint32_t kind)
{
    if (slot >= icons.slots.size() || kind >= kInfoIconKinds)
        return nullptr;
    auto kindByte = static_cast<uint8_t>(kind);
    auto* icon = reinterpret_cast<InfoIcon*>(GameObjCreate(kObjStaticInfoIcons, 0, &kindByte));
    if (icon == nullptr)
        return nullptr;
    // Set before the list takes the icon, as its place is settled on insertion.
    icon->header.priority = icons.priority;
    icon->slot = static_cast<uint8_t>(slot);
    if (icons.list != nullptr && GameObjListAdd(icons.list, &icon->header) != core::ErrorCode::Ok) {
        GameObjDestroy(&icon->header);
        return nullptr;
    }
    if (InfoIcon* old = icons.slots[slot]) {
        icon->display = old->display;
        icon->scale = old->scale;
        icon->queue = old->queue;
        icon->queued = old->queued;
        Release(old);
    }
    icons.slots[slot] = icon;
    return icon;
}

InfoIcon* InfoIconAt(uint32_t slot)
{
    return slot < icons.slots.size() ? icons.slots[slot] : nullptr;
}

void InfoIconQueueRemove(InfoIcon& icon, uint32_t index)
{
    if (index >= icon.queued)
        return;
    // Closes the gap: removing 0 from A, B, C leaves B, C and an empty entry.
    std::copy(icon.queue.begin() + index + 1, icon.queue.begin() + icon.queued, icon.queue.begin() + index);
    --icon.queued;
    icon.queue[icon.queued] = {};
}

bool InfoIconQueueInsert(InfoIcon& icon, uint32_t index, InfoIconQueueEntry entry)
{
    if (icon.queued >= kInfoIconQueueLength || index > icon.queued)
        return false;
    // Copies from the end because the ranges overlap; a forward copy would repeat the first entry
    // over the rest. Inserting X at 1 into A, B gives A, X, B, and an index equal to the count
    // appends.
    std::copy_backward(icon.queue.begin() + index, icon.queue.begin() + icon.queued,
                       icon.queue.begin() + icon.queued + 1);
    icon.queue[index] = entry;
    ++icon.queued;
    return true;
}

void InfoIconHide(uint32_t slot)
{
    InfoIcon* icon = InfoIconAt(slot);
    if (icon == nullptr)
        return;
    icon->queued = 0;
    icon->queue = {};
    if (icon->phase == InfoIconPhase::FadeIn) {
        // Mirrored so the look does not jump: a fade in at 0.25 goes on as a fade out at 0.75, and
        // both have alpha 0.25.
        icon->progress = 1 - icon->progress;
    } else if (icon->phase == InfoIconPhase::Hold) {
        icon->progress = 0;
    }
    icon->phase = InfoIconPhase::FadeOut;
}

void InfoIconsStep(float elapsed)
{
    for (uint32_t slot = 0; slot < icons.slots.size(); ++slot) {
        InfoIcon* icon = icons.slots[slot];
        if (icon == nullptr)
            continue;
        const float length = PhaseLength(*icon);
        if (length <= 0)
            continue;
        icon->progress += elapsed / length;
        // Only passing 1 ends a phase: a hold of 2 stepped by 0.5 reaches 1 at the fourth step and
        // ends at the fifth. What lies beyond 1 is dropped, so a step changes phase at most once.
        if (icon->progress <= 1)
            continue;
        icon->progress = 0;
        if (icon->phase == InfoIconPhase::FadeIn) {
            icon->phase = InfoIconPhase::Hold;
            continue;
        }
        if (icon->phase == InfoIconPhase::Hold) {
            icon->phase = InfoIconPhase::FadeOut;
            continue;
        }
        // The end of a fade out: the entry just shown is done, and the next one, if any, comes in.
        if (icon->queued > 0)
            InfoIconQueueRemove(*icon, 0);
        if (icon->queued > 0) {
            // Copied because the replacement takes the queue along and releases this icon. An
            // entry with hold 0 leaves the queue once its icon is in; with none behind it, that
            // icon stays.
            const InfoIconQueueEntry next = icon->queue[0];
            if (InfoIcon* replaced = InfoIconReplace(slot, next.kind); replaced != nullptr && next.hold == 0)
                InfoIconQueueRemove(*replaced, 0);
            icon = icons.slots[slot];
        }
        if (icon->phase == InfoIconPhase::FadeOut) {
            Release(icon);
            icons.slots[slot] = nullptr;
        }
    }
}

}  // namespace render
