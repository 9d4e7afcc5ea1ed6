#include "render/figures/figure_draw.h"

#include "anim/figure_skeleton.h"
#include "render/device/device_layer.h"
#include "render/figures/dyn_clut.h"
#include "render/figures/figure_passes.h"
#include "render/figures/skivor_parts.h"
#include "render/figures/skivor_textures.h"
#include "render/models/cluster_batch.h"
#include "render/models/cluster_streams.h"
#include "render/models/display_materials.h"
#include "render/models/lod_sets.h"
#include "render/models/materials.h"
#include "render/models/mesh_drawing.h"
#include "render/textures/textures.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace render {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kSwatchSide = 4;
constexpr size_t kSwatchTexels = size_t{kSwatchSide} * kSwatchSide;
constexpr uint8_t kPaletteBase = 0;  ///< the base colour of a palette's four levels
constexpr float kFullAlpha = 255.0f;
/// At or below this a figure is drawn as fading.
constexpr float kOpaqueFade = 0.99f;

// The shared head cache: one block, aligned for the vertex streams, that holds every shaped head of a frame.
constexpr uint32_t kHeadCacheBytes = 800000;
constexpr uint32_t kHeadCacheAlignment = 32;
/// A face shape's weights: weight n drives the head's morph target n; the first is the base's own.
constexpr size_t kFaceShapeWeights = 55;
constexpr int16_t kBaseWeight = 4096;

/// Every vertex of a cluster takes the one matrix of the cluster's bone.
constexpr std::array<uint8_t, 1> kOneBone = {0};

// Which surface each material of the skivor models is, by name.
constexpr std::pair<std::string_view, FigureSurface> kSurfaces[] = {
    {"face", FigureSurface::Skin},
    {"hand_Left", FigureSurface::Skin},
    {"hand_Rt", FigureSurface::Skin},
    {"arm_Left", FigureSurface::Skin},
    {"arm_Rt", FigureSurface::Skin},
    {"leg_Left", FigureSurface::Skin},
    {"leg_Rt", FigureSurface::Skin},
    {"hair", FigureSurface::Hair},
    {"facialHair", FigureSurface::Hair},
    {"eye_Left", FigureSurface::Eye},
    {"eye_Rt", FigureSurface::Eye},
    {"eyebrows", FigureSurface::Brow},
    {"shirt", FigureSurface::Shirt},
    {"jacket", FigureSurface::Shirt},
    {"sleeve_Left", FigureSurface::Shirt},
    {"sleeve_Rt", FigureSurface::Shirt},
    {"pants", FigureSurface::Trousers},
    {"shorts", FigureSurface::Trousers},
    {"ankleShoe_Left", FigureSurface::Shoes},
    {"ankleShoe_Rt", FigureSurface::Shoes},
    {"hat", FigureSurface::Headwear},
    {"headset", FigureSurface::Headwear},
    {"glasses", FigureSurface::Headwear},
};

/// Where each surface takes its colour from: a slot of the looks' colour numbers, and the tone it has when that
/// number names no colour.
struct SurfaceColour {
    ClutSlot slot;
    uint32_t plain;
};
constexpr std::array<SurfaceColour, kFigureSurfaces> kSurfaceColours = {{
    {ClutSlot::Skin, 0xFFC89A78},
    {ClutSlot::Hair, 0xFF3A2A1E},
    {ClutSlot::Eye, 0xFF40506A},
    {ClutSlot::Hair, 0xFF2A2018},
    {ClutSlot::ShirtC1, 0xFFD8D8E0},
    {ClutSlot::ShirtC2, 0xFF30343C},
    {ClutSlot::Black, 0xFF1C1A18},
    {ClutSlot::HatC1, 0xFF303030},
}};

using BonePalette = std::array<core::Mat4, anim::kFigureBoneCount>;

/// One model a figure draws: the view, the figure's own materials over it, for each cluster the bone it is carried
/// by, as the batch's records hand it to the cluster stream, and the view its records draw (the head's may be the
/// figure's face shape in the shared head cache).
struct ModelDraw {
    const ModelContext* view = nullptr;
    MaterialList materials;
    std::vector<ClusterBoneSet> bones;
    const ModelContext* drawn = nullptr;
    /// Clusters of the model's swap groups that the figure does not show.
    std::vector<uint16_t> leftOut;
    /// A separate hand's display: only the clusters of its draw list are drawn.
    const SkivorPartDisplay* display = nullptr;
};

/// The models of a figure, in the order they are drawn: the shared body and base head, the separate hands, and
/// the hat model chosen for the figure.
enum FigureModel : size_t { kBodyModel, kHeadModel, kLeftHandModel, kRightHandModel, kHatModel, kFigureModels };

/// A figure's drawing data: its surface textures and the materials of its models.
struct FigureLook {
    FigureSwatches swatches{};
    uint32_t texturesRevision = 0;  ///< of the figure's texture slots when the materials were bound
    std::array<std::array<uint32_t, kSwatchTexels>, kFigureSurfaces> pixels{};
    std::array<TextureRecord, kFigureSurfaces> textures{};
    std::array<ModelDraw, kFigureModels> models;
    /// The pose this figure evaluated last, which the figures that follow it in its group are drawn with too.
    BonePalette palette{};
    /// The base head with its vertex buffers taken, where the figure's face shape moved them, from the head cache.
    ModelContext shapedHead;
    bool built = false;
    LodCandidate candidate;
    /// Where a figure that is never culled stood at its last draw, which its candidate is measured by: the character
    /// drawn into a menu box is a copy that does not outlive the draw.
    core::Mat4 world = core::Mat4Identity();
    bool listed = false;  ///< the candidate is on the level-of-detail list
};

/// Where the figures' shaped heads are written for the frame's batch: one block for every figure, made at the first
/// shaped head and written afresh once the batch that drew from it is empty.
struct HeadCache {
    Arena arena;
    bool made = false;
    uint32_t creations = 0;
};

struct FigureDrawState {
    HeadCache heads;
    std::map<uint32_t, std::unique_ptr<FigureLook>> looks;
    std::map<uint32_t, uint32_t> counts;
    /// The shared pose of the group being drawn: that of its first figure that was posed; none before.
    const BonePalette* groupPose = nullptr;
    uint32_t poses = 0;
};
FigureDrawState d;

uint32_t Argb(const ClutRgb& rgb)
{
    return kOpaque | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

void FreeModels(FigureLook& look)
{
    for (ModelDraw& model : look.models) {
        MaterialListFree(model.materials);
        model.view = nullptr;
    }
}

void FreeLook(FigureLook& look)
{
    if (look.listed)
        LodCandidateRemove(&look.candidate, LodList::People);
    look.listed = false;
    FreeModels(look);
    for (TextureRecord& texture : look.textures)
        TextureReleaseSlot(texture);
    look.built = false;
}

/// The swatches become the surface textures; device textures made from the old ones are given back.
void PaintSwatches(FigureLook& look, const FigureSwatches& swatches)
{
    look.swatches = swatches;
    for (size_t s = 0; s < kFigureSurfaces; ++s) {
        TextureReleaseSlot(look.textures[s]);
        look.pixels[s].fill(swatches[s]);
        TextureInit(look.textures[s], reinterpret_cast<uint8_t*>(look.pixels[s].data()), kSwatchSide, kSwatchSide,
                    static_cast<uint32_t>(TextureType::Argb32), 1);
    }
}

/// The texture that the figure's slots, or the textures all figures share, hold under the material's texture name.
const ModelPart* SlotTextureOf(uint32_t record, const MaterialEntry& material)
{
    if (material.textures.empty())
        return nullptr;
    const std::string& name = material.textures.front();
    if (SkivorTextureSet* set = SkivorTextureSetOf(record))
        if (const TextureSetEntry* entry = TextureSetFind(std::span(set->textures), name); entry != nullptr)
            return entry->found;
    for (TextureSetSpan shared : {SkivorHeadsetTextures(), SkivorGlassesTextures(), SkivorDecal2Textures()})
        if (const TextureSetEntry* entry = TextureSetFind(shared, name); entry != nullptr)
            return entry->found;
    return nullptr;
}

// The eyes look through a window a quarter of the eye picture wide, moved by the eye's look; the picture is
// clamped, so that the white of the eye fills the rest.
constexpr std::array<std::string_view, 2> kEyeMaterials = {"eye_Left", "eye_Rt"};
constexpr const char* kEyePass = "stock/OnePassTX";
constexpr float kEyeScale = 4.0f;
constexpr float kEyeCentre = 0.375f;
constexpr uint32_t kClampAddress = 2;
constexpr size_t kEyeTextureSlot = 4;

/// The eye slots' texture transforms for the looks (offsets per eye), and their pictures clamped.
void FigureEyes(MaterialList& materials, const EyeLook& look)
{
    for (size_t eye = 0; eye < kEyeMaterials.size(); ++eye) {
        const int32_t slot = MaterialListFind(materials, kEyeMaterials[eye]);
        if (slot < 0)
            continue;
        const auto index = static_cast<size_t>(slot);
        MaterialSlotSetPass(materials, index, kEyePass);
        const auto fixed = [](float value) { return static_cast<int32_t>(value * kTexXformOne); };
        MaterialSetTexXform(materials, index, fixed(kEyeScale), fixed(kEyeScale),
                            fixed((look.u[eye] - kEyeCentre) * kEyeScale),
                            fixed((look.v[eye] - kEyeCentre) * kEyeScale));
    }
}

/// The figure's materials over a view: each material's first slot wears its texture slot's picture, or the plain
/// texture of its surface where the slot holds none. A separate hand's display draws with the materials so made.
void BuildMaterials(uint32_t record, FigureLook& look, ModelDraw& model, const ModelContext* view,
                    SkivorPartDisplay* display)
{
    MaterialListFree(model.materials);
    model.view = view;
    if (view == nullptr || view->materials == nullptr)
        return;
    MaterialListInitFromMatl(model.materials, view->materials);
    MaterialListBuild(model.materials, *view->materials);
    for (size_t i = 0; i < view->materials->size(); ++i) {
        const MaterialEntry& material = (*view->materials)[i];
        if (const ModelPart* texture = SlotTextureOf(record, material)) {
            if (std::ranges::find(kEyeMaterials, material.name) != kEyeMaterials.end())
                if (TextureRecord* picture = ModelPartTexture(texture))
                    TextureSetAddressing(*picture, kClampAddress, kClampAddress);
            if (display != nullptr)
                SkivorPartMaterialBind(MaterialLayer::Base, model.materials, *display, texture, 0, i);
            else
                MaterialBindEntry(model.materials, i, MaterialLayer::Base, texture);
            continue;
        }
        const std::optional<FigureSurface> surface = FigureSurfaceOf(material.name);
        if (!surface || MaterialListEdit(model.materials, i) == nullptr)
            continue;
        MaterialSetTextureIndex(0, &look.textures[static_cast<size_t>(*surface)]);
        MaterialEdit(nullptr);
    }
    // Only eyes that wear their own picture look: the plain swatch has no iris to move.
    const SkivorTextureSet* slots = SkivorTextureSetOf(record);
    if (slots != nullptr && slots->textures[kEyeTextureSlot].found != nullptr)
        FigureEyes(model.materials, EyeLookOffsetsOf(0, {}));
}

const ModelContext* SharedView(SkivorModelKind kind, uint32_t record)
{
    const LodSet* set = SkivorModelSet(kind, record);
    return set != nullptr ? LodEntryAt(*set, 0) : nullptr;
}

/// The clusters of the model's group that its variant does not list (all of them for a hidden group).
std::vector<uint16_t> ClustersLeftOut(const ModelContext* view, uint32_t group, int8_t variant)
{
    std::vector<uint16_t> leftOut;
    if (view == nullptr || view->swap == nullptr || group >= view->swap->groups.size())
        return leftOut;
    std::array<uint16_t, kPartDrawListRoom> listed{};
    const uint32_t choices = view->swap->groups[group].choiceCount;
    for (uint32_t choice = 0; choice < choices; ++choice)
        if (static_cast<int32_t>(choice) != variant) {
            const uint32_t count = SwapChoiceClusters(view->swap, listed, group, choice);
            leftOut.insert(leftOut.end(), listed.begin(), listed.begin() + count);
        }
    if (variant >= 0 && static_cast<uint32_t>(variant) < choices) {
        const uint32_t count = SwapChoiceClusters(view->swap, listed, group, static_cast<uint32_t>(variant));
        std::erase_if(leftOut, [&](uint16_t c) {
            return std::find(listed.begin(), listed.begin() + count, c) != listed.begin() + count;
        });
    }
    return leftOut;
}

/// The separate hand's display, when the figure wears that hand: its draw list brought up to date.
SkivorPartDisplay* WornHand(const FigureHands* hands, size_t hand)
{
    SkivorPartDisplay* display = hands != nullptr ? hands->displays[hand] : nullptr;
    if (display == nullptr || display->record.view == nullptr)
        return nullptr;
    PartDrawRefresh(display->record);
    return display;
}

FigureLook& LookFor(uint32_t record, const FigureSwatches& swatches, const FigureHands* hands)
{
    std::unique_ptr<FigureLook>& slot = d.looks[record];
    if (slot == nullptr)
        slot = std::make_unique<FigureLook>();
    FigureLook& look = *slot;
    const std::array<SkivorPartDisplay*, kFigureModels> displays{nullptr, nullptr, WornHand(hands, 0),
                                                                 WornHand(hands, 1), nullptr};
    std::array<const ModelContext*, kFigureModels> views{SharedView(SkivorModelKind::Body, record),
                                                         SharedView(SkivorModelKind::BaseHead, record)};
    for (size_t m = kLeftHandModel; m <= kRightHandModel; ++m)
        views[m] = displays[m] != nullptr ? displays[m]->record.view : nullptr;
    views[kHatModel] = SharedView(SkivorModelKind::Hat, record);
    bool viewsChanged = false;
    for (size_t m = 0; m < kFigureModels; ++m)
        viewsChanged = viewsChanged || look.models[m].view != views[m];
    const SkivorTextureSet* slots = SkivorTextureSetOf(record);
    const uint32_t revision = slots != nullptr ? slots->revision : 0;
    const bool swatchesChanged = !look.built || look.swatches != swatches;
    if (swatchesChanged)
        PaintSwatches(look, swatches);
    if (swatchesChanged || viewsChanged || revision != look.texturesRevision)
        for (size_t m = 0; m < views.size(); ++m)
            BuildMaterials(record, look, look.models[m], views[m], displays[m]);
    for (size_t m = 0; m < kFigureModels; ++m) {
        look.models[m].display = displays[m];
        if (displays[m] != nullptr)
            displays[m]->record.materials = &look.models[m].materials;
    }
    std::vector<uint16_t>& bodyLeftOut = look.models[kBodyModel].leftOut;
    bodyLeftOut = ClustersLeftOut(views[kBodyModel], kBodyHandsGroup, hands != nullptr ? hands->bodyHands : 0);
    // A figure without looks of its own wears the body as it is made: in trousers.
    const int8_t legs = SkivorSwapsOf(record) != nullptr ? SkivorSwapGet(record, kBodyLegsGroup) : 0;
    const std::vector<uint16_t> legsLeftOut = ClustersLeftOut(views[kBodyModel], kBodyLegsGroup, legs);
    bodyLeftOut.insert(bodyLeftOut.end(), legsLeftOut.begin(), legsLeftOut.end());
    look.models[kHatModel].leftOut =
        ClustersLeftOut(views[kHatModel], kHatSwapGroup, SkivorSwapGet(record, kHatSwapGroup));
    look.texturesRevision = revision;
    look.built = true;
    return look;
}

/// How many times life size the character is drawn: his scale, unless he is held as he stands (a figure shown
/// frozen keeps his pose, his place and his size).
float DrawnScale(const Character& character)
{
    return (character.flags & kCharacterFrozen) != 0 ? 1.0f : character.scale[0];
}

/// Each bone's matrix from the models' rest space to the world: at rest the world matrix itself; posed, the move
/// from the bone's rest point into its posed place, then the world matrix. A character larger or smaller than life
/// is scaled about the point it stands on, before it is placed.
std::array<core::Mat4, anim::kFigureBoneCount> Palette(const Character& character)
{
    core::Mat4 world = character.world;
    const float size = DrawnScale(character);
    if (size != 1.0f) {
        core::Mat4 scale = core::Mat4Identity();
        for (int axis = 0; axis < 3; ++axis)
            scale[axis][axis] = size;
        world = core::Mat4Mul(character.world, scale);
    }
    std::array<core::Mat4, anim::kFigureBoneCount> palette;
    palette.fill(world);
    // The bone matrices hold the posed bones' matrices first, then their local ones.
    if (character.boneMatrices.size() < palette.size())
        return palette;
    static constexpr std::array<core::Vec3T, anim::kFigureBoneCount> rest = anim::FigureRestPoints();
    for (size_t b = 0; b < palette.size(); ++b) {
        core::Mat4 fromRest = core::Mat4Identity();
        core::Mat4SetRow(fromRest, core::kRowPosition, {-rest[b].x, -rest[b].y, -rest[b].z});
        const core::Mat4& posed = character.boneMatrices[b];
        palette[b] = core::Mat4Mul(world, core::Mat4Mul(posed, fromRest));
    }
    return palette;
}

/// Each cluster of the model is carried by its own bone of the pose.
void BindBones(ModelDraw& model, const BonePalette& pose)
{
    model.bones.clear();
    if (model.view == nullptr || model.view->geom == nullptr)
        return;
    const std::span<const core::Mat4> palette(pose);
    // Every cluster gets its bone, morph targets among them, so that a cluster's bones stand at its index.
    for (uint32_t c = 0; c < model.view->geom->clusters.size(); ++c) {
        const uint32_t bone =
            model.view->clusters != nullptr && c < model.view->clusters->size() ? (*model.view->clusters)[c].bone : 0;
        model.bones.push_back({palette.subspan(bone < palette.size() ? bone : 0, 1), kOneBone, 0});
    }
}

/// The figure's head as its face shape makes it: the base head's shaped face written into the shared head cache with
/// the figure's face weights. The base head itself for a figure without a face shape, a head with nothing to shape,
/// or when the cache has no room left for the frame.
const ModelContext* ShapedHead(uint32_t record, FigureLook& look)
{
    const ModelContext* base = look.models[kHeadModel].view;
    if (base == nullptr || base->geom == nullptr)
        return base;
    std::array<int16_t, kFaceShapeWeights> weights{};
    bool shaped = false;
    for (size_t i = 1; i < weights.size(); ++i) {
        const int32_t weight = SkivorFigureMorphWeight(record, MorphMode::Face, i);
        weights[i] = static_cast<int16_t>(std::clamp<int32_t>(weight, INT16_MIN, INT16_MAX));
        shaped = shaped || weights[i] != 0;
    }
    if (!shaped)
        return base;
    weights[0] = kBaseWeight;
    HeadCache& cache = d.heads;
    if (!cache.made) {
        ArenaInit(cache.arena, kHeadCacheBytes, kHeadCacheAlignment);
        cache.made = true;
        ++cache.creations;
    }
    if (look.shapedHead.geom != base->geom)
        look.shapedHead = *base;
    MorphInit(&cache.arena);
    MorphBind(base, look.shapedHead);
    ModelContextClearOverrides(look.shapedHead);
    MorphSetWeights(weights);
    MorphAllClusters();
    MorphUnbind();
    MorphInit(nullptr);
    const bool written = std::ranges::any_of(*look.shapedHead.overrides,
                                             [](const ModelContext::Override& slot) { return !slot.vertices.empty(); });
    return written ? &look.shapedHead : base;
}

/// The kind a fading figure's depth pass or its colour pass draws the material under, and its sort key.
FigureSubmission SubmissionFor(FigureModelPart part, const ModelDraw& model, uint32_t cluster, bool depthPass)
{
    std::optional<FigureSurface> surface;
    const GeomCluster& geom = model.view->geom->clusters[cluster];
    if (model.view->materials != nullptr && geom.material >= 0 &&
        static_cast<size_t>(geom.material) < model.view->materials->size())
        surface = FigureSurfaceOf((*model.view->materials)[static_cast<size_t>(geom.material)].name);
    FigureSubmission submission = FigureSubmissionOf(part, surface);
    if (depthPass)
        submission.pass = FigurePass::Fading;
    return submission;
}

/// Whether the figure shows that cluster of the model: not one its swap groups leave out, and, for a separate
/// hand, one of its display's draw list.
bool ClusterShown(const ModelDraw& model, uint16_t cluster)
{
    if (std::ranges::find(model.leftOut, cluster) != model.leftOut.end())
        return false;
    return model.display == nullptr ||
           std::ranges::find(model.display->record.list, cluster) != model.display->record.list.end();
}

/// Adds one record for each cluster of the figure's models to the frame's batch, drawn with that vertex alpha.
void SubmitFigure(FigureLook& look, uint8_t alpha, bool depthPass)
{
    // The hands are drawn as the body is, the hat as the head.
    constexpr std::array<FigureModelPart, kFigureModels> kParts = {FigureModelPart::Body, FigureModelPart::Head,
                                                                   FigureModelPart::Body, FigureModelPart::Body,
                                                                   FigureModelPart::Head};
    ClusterTemplate template_;
    template_.block[kFigureAlphaWord] = alpha;
    for (size_t m = 0; m < look.models.size(); ++m) {
        ModelDraw& model = look.models[m];
        if (model.view == nullptr || model.view->geom == nullptr)
            continue;
        const std::vector<GeomCluster>& clusters = model.view->geom->clusters;
        // A cluster's morph targets follow it and are not drawn themselves.
        for (uint32_t c = 0; c < clusters.size() && c < model.bones.size(); c += 1u + clusters[c].morphTargets) {
            if (!ClusterShown(model, static_cast<uint16_t>(c)))
                continue;
            const FigureSubmission submission = SubmissionFor(kParts[m], model, c, depthPass);
            const std::array<uint16_t, 1> cluster{static_cast<uint16_t>(c)};
            const size_t first = ClusterBatchRecords().size();
            const uint32_t added = ClusterAddList(&model.materials, model.drawn, nullptr, template_,
                                                  &FigurePassStates(submission.pass), cluster, submission.sortKey);
            if (added != 0)
                ClusterBatchRecords()[first].pose = &model.bones[c];
        }
    }
}

}  // namespace

std::optional<FigureSurface> FigureSurfaceOf(std::string_view material)
{
    const auto* found = std::ranges::find(kSurfaces, material, &std::pair<std::string_view, FigureSurface>::first);
    return found == std::end(kSurfaces) ? std::nullopt : std::optional(found->second);
}

FigureSwatches FigureSwatchesOf(const SkivorAppearance& looks)
{
    FigureSwatches swatches{};
    for (size_t s = 0; s < kFigureSurfaces; ++s) {
        const SurfaceColour& source = kSurfaceColours[s];
        const uint8_t number = looks.colours[static_cast<size_t>(source.slot)];
        const std::optional<ClutColour> colour = DynClutSlotColour(source.slot, number);
        swatches[s] = colour && colour->present ? Argb(colour->levels[kPaletteBase]) : source.plain;
    }
    return swatches;
}

namespace {

/// Puts the figure's candidate on the lighter characters' list at its first draw (a full list leaves it off, and
/// the figure is then never culled), following the character's world matrix: the scene's characters outlive their
/// draws.
void ListCandidate(FigureLook& look, const Character& character, uint32_t record, FigureCulling culling)
{
    look.world = character.world;
    look.candidate.world = culling == FigureCulling::ByView ? &character.world : &look.world;
    // The box grows with the figure about the point he stands on, so that a statue is kept while any of him shows.
    const float size = DrawnScale(character);
    BoundingBox box = kFigureBox;
    for (size_t axis = 0; axis < 3; ++axis) {
        box.min[axis] *= size;
        box.max[axis] *= size;
    }
    look.candidate.box = box;
    if (look.listed)
        return;
    look.candidate.clipMask = kClipAll;
    look.candidate.set = const_cast<LodSet*>(SkivorModelSet(SkivorModelKind::Body, record));
    const uint32_t before = LodCandidateCount(LodList::People);
    LodCandidateAdd(&look.candidate, LodList::People);
    look.listed = LodCandidateCount(LodList::People) > before;
}

/// Whether the frame's level-of-detail pass found the figure off the screen.
bool CulledByView(FigureLook& look)
{
    LodAssignFrame(false);
    return look.listed && (look.candidate.clip & look.candidate.clipMask) != 0;
}

}  // namespace

bool FigureDraw(uint32_t record, const Character& character, float fade, FigureCulling culling, FigureGroup group,
                const FigureHands* hands)
{
    // A figure that leads starts a group of its own, whose pose is not evaluated yet.
    if (group == FigureGroup::Leads)
        d.groupPose = nullptr;
    if (fade <= 0)
        return false;
    const SkivorAppearance* looks = SkivorAppearanceOf(record);
    FigureSwatches swatches{};
    for (size_t s = 0; s < kFigureSurfaces; ++s)
        swatches[s] = kSurfaceColours[s].plain;
    if (looks != nullptr)
        swatches = FigureSwatchesOf(*looks);
    FigureLook& look = LookFor(record, swatches, hands);
    if (look.models[kBodyModel].view == nullptr && look.models[kHeadModel].view == nullptr)
        return false;
    ListCandidate(look, character, record, culling);
    if (culling == FigureCulling::ByView && CulledByView(look))
        return false;
    if (d.groupPose == nullptr) {
        look.palette = Palette(character);
        d.groupPose = &look.palette;
        ++d.poses;
    }
    for (ModelDraw& model : look.models) {
        BindBones(model, *d.groupPose);
        model.drawn = model.view;
    }
    // No record of the batch draws from the head cache once it is empty, so the cache is written afresh.
    if (d.heads.made && ClusterBatchRecords().empty())
        ArenaReset(d.heads.arena);
    look.models[kHeadModel].drawn = ShapedHead(record, look);
    const auto alpha = static_cast<uint8_t>(std::clamp(fade, 0.0f, 1.0f) * kFullAlpha);
    if (fade > kOpaqueFade) {
        SubmitFigure(look, alpha, false);
    } else {
        // What stands in the batch is drawn first, then the figure's depth alone, then its colour over it.
        ClusterBatchFlush();
        FigurePassSetFade(fade);
        SubmitFigure(look, alpha, true);
        ClusterBatchFlush();
        SubmitFigure(look, alpha, false);
        ClusterBatchFlush();
    }
    ++d.counts[record];
    return true;
}

void FigureLooksRefresh()
{
    for (auto& [record, look] : d.looks)
        look->built = false;
}

void FigureDrawsRelease()
{
    // Records still waiting in the batch point at the figures' materials and bones.
    ClusterBatchReset();
    d.groupPose = nullptr;
    if (d.heads.made)
        ArenaFree(d.heads.arena);
    d.heads.made = false;
    for (auto& [record, look] : d.looks)
        FreeLook(*look);
    d.looks.clear();
}

uint32_t FigureDrawCount(uint32_t record)
{
    const auto found = d.counts.find(record);
    return found == d.counts.end() ? 0 : found->second;
}

void FigureDrawCountsReset()
{
    d.counts.clear();
    d.poses = 0;
}

uint32_t FigurePoseCount()
{
    return d.poses;
}

FigureHeadCacheState FigureHeadCache()
{
    const HeadCache& cache = d.heads;
    return {cache.made, cache.made ? cache.arena.size : 0, cache.made ? cache.arena.used : 0, cache.creations};
}

}  // namespace render
