/*
 * Builds, draws and takes down the staff figures of one scene, with file-level state `f` holding
 * what they share. SkivorFiguresStart sizes the table, characters and hand displays alike, so one
 * index reaches all three, then brings up models, looks and textures before it makes the figures.
 * Each figure is made through the object pool: SkivorFigureCreate fills an InitRecord, and
 * SkivorFigureInit gives the figure a character, shadow, hands and parts. The stage handler
 * SkivorFigureDraw then steps the breath, chooses the hands again and draws. SkivorFiguresStop
 * undoes it all, figures first and shared data after. The breathing switch, picture ratio and side
 * states live outside `f` and outlast a population.
 */
#include "render/figures/skivor_figures.h"

#include "render/figures/breath_emitter.h"

#include "render/figures/character.h"
#include "render/figures/figure_draw.h"
#include "render/figures/figure_motion.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_parts.h"
#include "render/lighting/blob_shadows.h"
#include "render/models/lod_sets.h"

#include "pending/match.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace render {

namespace {

constexpr uint32_t kDrawStage = 0;
constexpr int32_t kSideA = 0;
constexpr int32_t kSideB = 1;

/// Swap groups of a figure's parts and the variant each shows before the person's own looks are known.
struct SwapDefault {
    uint32_t group;
    int8_t variant;
};
constexpr std::array<SwapDefault, 6> kSwapDefaults{{
    {0, 0},            // base head
    {1, 0},            // body decorations
    {3, 0},            // hair
    {4, 0},            // headset
    {5, kSwapHidden},  // hat
    {7, kSwapHidden},  // glasses
}};
constexpr uint32_t kHatGroup = 5;
constexpr uint32_t kHatBrimGroup = 6;
constexpr uint32_t kGlassesGroup = 7;

/// The order in which a figure's part models are bound.
constexpr std::array<SkivorPartKind, 4> kBindOrder{SkivorPartKind::Hair, SkivorPartKind::Headset, SkivorPartKind::Hat,
                                                   SkivorPartKind::Glasses};

/// The group of a separate hand model that shows its hand.
constexpr uint32_t kHandModelGroup = 0;

// A figure's breath in the cold of a match: thin puffs, and full ones for a figure flagged for them.
constexpr float kBreathRate = 0.04f;
constexpr float kFullBreathRate = 1.0f;

// What SkivorFigureCreate hands to SkivorFigureInit through the pool's untyped argument. It is
// filled by position there, so the order of the fields up to `breath` must match that initialiser.
// The record lives on the creator's stack, so init copies what it needs and keeps no pointer to
// it.
struct InitRecord {
    uint32_t index = 0;
    int32_t side = 0;
    uint8_t role = 0;
    int32_t person = -1;
    uint32_t flags = 0;
    bool envMap = false;
    bool breath = false;
    std::array<const LodSet*, kFigureModelSets> models{};
};

// One population's state, cleared as a whole by assigning a fresh FigureState. `table`,
// `characters` and `hands` get the same size in SkivorFiguresStart, and a table slot stays null
// where no figure was made. Characters are held by pointer because the shadows keep the address of
// a character's position.
struct FigureState {
    bool running = false;
    bool drawSwitch = false;
    SkivorSceneKind scene = SkivorSceneKind::Office;
    GameObjList* list = nullptr;
    std::vector<SkivorFigure*> table;
    std::vector<std::unique_ptr<Character>> characters;
    std::vector<SkivorHandDisplays> hands;  ///< by figure index
    uint32_t secondSerials = 0;
    uint32_t partsMissing = 0;
    bool ownsShadows = false;  ///< the population brought the list of shadows up, and takes it down
};
FigureState f;

/// Whether the figures breathe: a switch of the game's, kept from one population to the next.
struct BreathState {
    bool on = true;
};
BreathState breathing;

/// The people's entity kind under which a figure has its shadow.
constexpr int32_t kSkivorShadowKind = 6;

uint32_t CountOf(const SkivorStaffCounts& counts)
{
    // The 0u start value makes the sum unsigned int rather than uint8_t, so it can pass 255: two
    // roles of 200 give 400, not 144.
    return std::accumulate(counts.begin(), counts.end(), 0u);
}

FigureScene LooksSceneOf(SkivorSceneKind scene)
{
    switch (scene) {
    case SkivorSceneKind::Match:
        return FigureScene::Match;
    case SkivorSceneKind::FrontEnd:
        return FigureScene::FrontEnd;
    case SkivorSceneKind::Office:
        return FigureScene::Office;
    }
    // Reached only by a value outside the enum's three names.
    return FigureScene::Elsewhere;
}

SkivorChangeTarget TargetOf(const SkivorFigure& figure)
{
    // The owner's looks are in his own table; everyone else of the staff is a skivor.
    const int32_t kind = figure.role == kFigureOwnerRole ? kOwnerPersonKind : kSkivorPersonKind;
    // The figure's index goes along as the slot to dress, so the same person can be shown by more
    // than one figure.
    return SkivorChangeTarget{figure.person, kind, figure.index};
}

/// The figure's part models and the variants of its swap groups, under the material table of its lighting.
void PartsBuild(SkivorFigure& figure)
{
    // The target must be a local that can be changed: choosing the items fills in its hair,
    // headset, hat and glasses, which are read just below.
    SkivorChangeTarget target = TargetOf(figure);
    SkivorPartItemsChoose(target);
    SkivorMaterialTableSelect(figure.envMap ? SkivorScene::Office : SkivorScene::Sideline);
    // Same order as kBindOrder, since the loop pairs the two by position; a kind added to one must
    // be added to the other at the same place.
    const std::array<uint16_t, kSkivorPartKinds> items{target.hair, target.headset, target.hat, target.glasses};
    for (size_t i = 0; i < kBindOrder.size(); ++i)
        if (SkivorPartBind(figure.index, items[i], kBindOrder[i]) != PartReadResult::Ok)
            ++f.partsMissing;
    // Defaults go in first and the person's own looks over them. With glasses type 2, group 7 is
    // first hidden here and then set to variant 0 further down; in the other order the glasses
    // would vanish.
    for (const SwapDefault& swap : kSwapDefaults)
        SkivorSwapSet(figure.index, swap.group, swap.variant);
    SkivorEyebrowSwap(figure.index);
    const SkivorAppearance* looks = SkivorAppearanceOf(figure.index);
    // Without an appearance record the defaults stand: hair and headset at variant 0, hat and
    // glasses hidden.
    if (looks == nullptr)
        return;
    if (looks->glasses != 0)
        SkivorSwapSet(figure.index, kGlassesGroup, 0);
    if (looks->hatType != 0) {
        SkivorSwapSet(figure.index, kHatGroup, 0);
        SkivorSwapSet(figure.index, kHatBrimGroup, 0);
    }
}

/// A figure without both hand models loaded keeps his body's own hands: a flag must never leave him handless.
HandsForce HandsForceOf(const SkivorFigure& figure)
{
    const bool both = figure.models[kFigureLeftHandSet] != nullptr && figure.models[kFigureRightHandSet] != nullptr;
    return both ? HandsForce::AsFlagged : HandsForce::BodyHands;
}

// Dresses a new figure from the record. The order matters: the character must exist before its
// shadow, and the appearance must be loaded before PartsBuild reads it. The table slot is filled
// only after GameObjCreate returns, so the steps here work from the figure itself and not through
// SkivorFigureAt.
void SkivorFigureInit(GameObj* object, void* argument)
{
    // The cast relies on `header` being the first member of SkivorFigure, so that object and
    // figure share an address.
    auto* figure = reinterpret_cast<SkivorFigure*>(object);
    const auto& init = *static_cast<const InitRecord*>(argument);
    figure->index = init.index;
    figure->side = init.side;
    figure->role = init.role;
    figure->person = init.person;
    figure->flags = init.flags;
    figure->scale = 1.0f;
    figure->envMap = init.envMap;
    figure->shown = true;
    figure->models = init.models;
    figure->breath = nullptr;
    // Each figure uses up one texture serial and one second serial. The second counter sits in
    // `f`, so it begins at 0 again with each population.
    figure->serial = SkivorTextureNextFigure();
    figure->secondSerial = SkivorSecondSerial();
    auto character = std::make_unique<Character>();
    CharacterInit(*character, nullptr, nullptr, nullptr);
    f.characters[init.index] = std::move(character);
    // He stands on the ground: his shadow follows him and goes with him when he is hidden.
    (void)BlobShadowAdd(kSkivorShadowKind, &f.characters[init.index]->position, &figure->shown, figure, false);
    if (init.breath) {
        // The figure owns this emitter through a plain pointer; SkivorFigureDestroy releases and
        // deletes it.
        figure->breath = new BreathEmitter(BreathEmitterMake(kBreathBone, kBreathMinimumTicks, kBreathExtraTicks));
        figure->breath->strength = kBreathRate;
    }
    // Starts the hand displays from empty. The later call to SkivorFigureHands finds them loaded
    // and only sets the swap groups again.
    SkivorFigureHandsBuild(*figure);
    const SkivorFigureRef ref{figure->index, figure->side};
    SkivorAppearanceLoad(&ref, TargetOf(*figure));
    PartsBuild(*figure);
    // Dressing him set his swap groups afresh, his hands among them.
    SkivorFigureHands(*figure, HandsForceOf(*figure));
}

// Undoes SkivorFigureInit, and needs `f` still filled, because hands and character are found there
// by index. SkivorFiguresStop therefore resets `f` only after the last figure is gone.
void SkivorFigureDestroy(GameObj* object)
{
    auto* figure = reinterpret_cast<SkivorFigure*>(object);
    // The shadow goes first, as it holds pointers to the character's position and the figure's
    // `shown` flag. The figure's address is the key it was added under.
    BlobShadowRemove(figure);
    if (figure->index < f.hands.size())
        SkivorPartSetsFreeAll(f.hands[figure->index], kSkivorHands);
    if (figure->breath != nullptr)
        BreathEmitterRelease(*figure->breath);
    // Deleting null does nothing, so a figure made outside a match needs no test here.
    delete figure->breath;
    figure->breath = nullptr;
    if (figure->index < f.characters.size() && f.characters[figure->index] != nullptr) {
        CharacterFree(*f.characters[figure->index]);
        f.characters[figure->index].reset();
    }
}

/// Each staff member of the side, role by role, becomes the next figure, showing the row the roster names.
void BuildSide(const SkivorPopulationSpec& spec, const SkivorStaffCounts& counts, int32_t side, uint32_t& next)
{
    // `next` runs on across roles and sides. With counts of 2 for role 0 and 1 for role 1, figures
    // 0 and 1 get role 0, figure 2 gets role 1, and the next side begins at 3. It advances even
    // when a figure could not be made, so later figures keep their index.
    for (size_t role = 0; role < kStaffRoles; ++role)
        for (uint8_t member = 0; member < counts[role]; ++member) {
            const auto post = static_cast<uint8_t>(role);
            (void)SkivorFigureCreate(next++, side, post, spec.personOf ? spec.personOf(side, post) : -1,
                                     spec.figureFlags);
        }
}

void StartHeads(const SkivorPopulationSpec& spec, uint32_t figures)
{
    // Head skivors are numbered after the sideline figures, hence the figure count passed as their
    // base.
    HeadSkivorsStart(spec.heads, figures, spec.list, spec.scene == SkivorSceneKind::Match);
    if (spec.headsNamed)
        return;
    // Blank heads show person -1 and stay hidden until someone names and shows them.
    for (uint32_t i = 0; i < spec.heads; ++i) {
        (void)HeadSkivorCreate(i, -1, kSkivorPersonKind, 0);
        HeadSkivorSetVisible(i, false);
    }
}

/// The figures by side, in table order.
std::vector<SkivorFigure*> SideFigures(int32_t side)
{
    // Empty slots are skipped, so a position in this list is not a table index. With three figures
    // on side 0, member 0 of side 1 is table index 3, and if a figure is lacking those after it
    // move up one.
    std::vector<SkivorFigure*> figures;
    for (SkivorFigure* figure : f.table)
        if (figure != nullptr && figure->side == side)
            figures.push_back(figure);
    return figures;
}

}  // namespace

SkivorPopulation SkivorFiguresStart(const SkivorPopulationSpec& spec)
{
    // Must come before anything is set up, since it clears `f` and frees the shared data.
    SkivorFiguresStop();
    SkivorPopulation built;
    // Team B is counted even for a practice drill, where its figures are not made. Counts of 3 and
    // 4 then give a table of 7 slots with 4 null, and a reported figure count of 3.
    const uint32_t figures = CountOf(spec.teamA) + CountOf(spec.teamB);
    const bool inMatch = spec.scene == SkivorSceneKind::Match;
    SkivorPartsStart(figures + spec.heads, inMatch, nullptr);
    // Set before the figures are built, because SkivorFigureCreate refuses while this is false.
    f.running = true;
    // Asked before starting them; afterwards the answer would be yes whoever brought them up, and
    // Stop could take down shadows that belong to someone else.
    f.ownsShadows = !BlobShadowsRunning();
    if (f.ownsShadows)
        BlobShadowsStart();
    f.scene = spec.scene;
    f.list = spec.list;
    f.partsMissing = 0;
    if (figures > 0) {
        // On failure only the parts and perhaps the shadows are up, so just those are taken down.
        // The caller gets a result with no figures and no models, and SkivorFiguresRunning is
        // false again.
        if (SkivorFigureTypeRegister(spec.list, kObjSkivor, figures) != core::ErrorCode::Ok) {
            SkivorPartsStop();
            if (f.ownsShadows)
                BlobShadowsStop();
            f = FigureState{};
            return built;
        }
        // All three are sized here, before the first figure, and keep that size until the
        // population stops.
        f.table.assign(figures, nullptr);
        f.characters.resize(figures);
        f.hands.assign(figures, SkivorHandDisplays{});
    }
    built.models = SkivorModelFilesLoad(nullptr);
    SkivorAppearanceTableAlloc(figures + spec.heads, LooksSceneOf(spec.scene));
    // Build, place and create form a chain: each step runs only if the one before succeeded, so
    // `textures` ends up holding the first failure.
    built.textures = SkivorTexturesBuild(figures, spec.heads, spec.envMapItem);
    if (built.textures == SkivorTextureResult::Ok)
        built.textures = SkivorTexturesPlace();
    if (built.textures == SkivorTextureResult::Ok)
        built.textures = SkivorTexturesCreate(inMatch ? SkivorTextureScene::Match : SkivorTextureScene::Office);
    // Figures whose textures could not be had wear their plain colours: no slot waits for a read that never comes.
    if (built.textures != SkivorTextureResult::Ok) {
        SkivorTexturesRelease();
        SkivorTexturesFree();
    }
    // A failed load only clears `models` in the result; the figures are still built.
    if (built.models && !SkivorWholeModelLoad())
        built.models = false;

    // Shared by both calls, so team B's indices follow directly on team A's.
    uint32_t next = 0;
    BuildSide(spec, spec.teamA, kSideA, next);
    if (!spec.practiceDrill)
        BuildSide(spec, spec.teamB, kSideB, next);
    if (spec.heads > 0)
        StartHeads(spec, figures);
    if (built.textures == SkivorTextureResult::Ok)
        (void)SkivorTexturesBulkLoad();  // the count of reads is for measuring only
    // A match keeps only what its figures draw with.
    if (inMatch)
        SkivorWholeModelFree();
    // Counts the figures really made, leaving out slots whose creation failed and those a practice
    // drill leaves empty.
    built.figures = static_cast<uint32_t>(std::ranges::count_if(f.table, [](auto* at) { return at != nullptr; }));
    built.heads = HeadSkivorCount();
    built.partsMissing = f.partsMissing;
    return built;
}

void SkivorFiguresStop()
{
    // Makes a second call, or a call before any start, do nothing.
    if (!f.running)
        return;
    for (SkivorFigure*& figure : f.table) {
        if (figure == nullptr)
            continue;
        // Taken out of the list before it is destroyed, so the list never holds a dead object. The
        // list belongs to the caller and is not freed.
        if (f.list != nullptr)
            (void)GameObjListRemove(f.list, &figure->header);
        GameObjDestroy(&figure->header);
        figure = nullptr;
    }
    if (f.list != nullptr)
        GameObjListSetHandler(f.list, kObjSkivor, kDrawStage, nullptr);
    (void)GameObjTypeUnregister(kObjSkivor);
    // What the figures share goes down only now, because destroying a figure still frees its hand
    // parts and character.
    HeadSkivorsStop();
    SkivorPartsStop();
    SkivorAppearanceTableFree();
    SkivorTexturesRelease();
    SkivorTexturesFree();
    SkivorWholeModelFree();
    SkivorModelFilesUnload();
    FigureDrawsRelease();
    if (f.ownsShadows)
        BlobShadowsStop();
    // Also empties the vectors and turns the draw switch off until a figure type is registered
    // again.
    f = FigureState{};
}

bool SkivorFiguresRunning()
{
    return f.running;
}

SkivorSceneKind SkivorFiguresScene()
{
    return f.scene;
}

core::ErrorCode SkivorFigureTypeRegister(GameObjList* list, GameObjType type, uint32_t count)
{
    // `count` is the size of the pool and sizeof(SkivorFigure) that of each object, so a field
    // added to the struct is allowed for without a change here.
    const core::ErrorCode registered =
        GameObjTypeRegister(type, sizeof(SkivorFigure), count, SkivorFigureInit, SkivorFigureDestroy);
    if (registered != core::ErrorCode::Ok)
        return registered;
    if (list != nullptr)
        GameObjListSetHandler(list, type, kDrawStage, SkivorFigureDraw);
    // Comes on even without a list, and overrides whatever SetSkivorFigureDrawSwitch had set
    // before.
    f.drawSwitch = true;
    return core::ErrorCode::Ok;
}

SkivorFigure* SkivorFigureCreate(uint32_t index, int32_t side, uint8_t role, int32_t person, uint32_t flags)
{
    // A taken slot is refused rather than replaced, since overwriting it would lose the only
    // pointer through which Stop destroys the earlier figure.
    if (!f.running || index >= f.table.size() || f.table[index] != nullptr)
        return nullptr;
    // The last two values follow the scene: an office figure gets the environment map, a match
    // figure gets breath, and a front end figure gets neither.
    InitRecord init{
        index, side, role, person, flags, f.scene == SkivorSceneKind::Office, f.scene == SkivorSceneKind::Match};
    // In the order of FigureModelSet: body, base head, left hand, right hand. The hand models are
    // the same sets for every figure, while body and head are asked for by index.
    init.models = {SkivorModelSet(SkivorModelKind::Body, index), SkivorModelSet(SkivorModelKind::BaseHead, index),
                   SkivorHandSet(SkivorHand::Left), SkivorHandSet(SkivorHand::Right)};
    auto* figure = reinterpret_cast<SkivorFigure*>(GameObjCreate(kObjSkivor, 0, &init));
    if (figure == nullptr)
        return nullptr;
    f.table[index] = figure;
    if (f.list != nullptr) {
        (void)GameObjListAdd(f.list, &figure->header);
        (void)GameObjListSetPriority(f.list, &figure->header,
                                     f.scene == SkivorSceneKind::Match ? kFigureMatchPriority : kFigureScenePriority);
    }
    return figure;
}

SkivorFigure* SkivorFigureAt(uint32_t index)
{
    // Null both for an index past the end and for a slot with no figure.
    return index < f.table.size() ? f.table[index] : nullptr;
}

uint32_t SkivorFigureCount()
{
    // The size of the table, empty slots included, so it can exceed SkivorPopulation::figures;
    // loops over it must test each figure for null.
    return static_cast<uint32_t>(f.table.size());
}

uint32_t SkivorSecondSerial()
{
    // Each call uses up a serial, so it is no mere query: three calls in a new population give 0,
    // 1 and 2.
    return f.secondSerials++;
}

void SkivorFigurePlace(uint32_t index, core::Vec3T position, core::Angle heading)
{
    if (index < f.characters.size() && f.characters[index] != nullptr)
        FigureSetPlacement(*f.characters[index], position, heading);
}

const Character* SkivorFigureCharacter(uint32_t index)
{
    // The pointer holds only until the figure is destroyed.
    return index < f.characters.size() ? f.characters[index].get() : nullptr;
}

void SkivorFigureSetScale(uint32_t index, float scale)
{
    if (index >= f.characters.size() || f.characters[index] == nullptr)
        return;
    // The scale is kept twice, on the character and on the figure; both are written here so that
    // they agree.
    f.characters[index]->scale = {scale, scale};
    if (SkivorFigure* figure = SkivorFigureAt(index))
        figure->scale = scale;
}

void SkivorFigureSetFrozen(uint32_t index, bool on)
{
    if (index >= f.characters.size() || f.characters[index] == nullptr)
        return;
    Character& character = *f.characters[index];
    if (on)
        character.flags |= kCharacterFrozen;
    else
        character.flags &= ~kCharacterFrozen;
}

void SkivorFiguresAnimate(float ticks)
{
    // Below, `table` is read with the index of `characters`, which relies on the two having the
    // same size. Slots without a figure are passed over.
    if (!f.running)
        return;
    // The head skivor characters move on in their own per-frame handler, on their own layers.
    for (uint32_t i = 0; i < f.characters.size(); ++i)
        if (f.characters[i] != nullptr && f.table[i] != nullptr)
            FigureMotionStep(i, *f.characters[i], ticks);
}

void SkivorFigureHands(SkivorFigure& figure, HandsForce force)
{
    if (figure.index >= f.hands.size())
        return;
    // Separate hands need both the flag and no forcing. Callers here pass HandsForceOf, which
    // forces the body's hands when either model is lacking.
    const bool separate = (figure.flags & kFigureHandModels) != 0 && force == HandsForce::AsFlagged;
    for (size_t hand = 0; hand < kSkivorHands; ++hand) {
        SkivorPartDisplay& display = f.hands[figure.index][hand];
        if (!separate) {
            // Frees what an earlier choice may have loaded, so changing the flag at run time needs
            // no other clean-up.
            SkivorPartSetsFreeAll(std::span(&display, 1), 1);
            continue;
        }
        // Hand 0 takes model set 2, the left, and hand 1 takes set 3, the right; this needs the
        // two enum values to stay next to each other.
        const LodSet* set = figure.models[kFigureLeftHandSet + hand];
        // Loads only into an empty display. This runs at each draw, and without the test the parts
        // would be loaded again every time.
        if (display.record.view == nullptr && set != nullptr)
            (void)SkivorPartSetsLoadAll(std::span(&display, 1), *set, 1);
        (void)DisplayMaterialSetByte(display.record.swap, kHandModelGroup, 0);
        PartDrawRefresh(display.record);
    }
    // The body's hands get the opposite of the separate ones, so a figure shows one pair and not
    // two.
    SkivorSwapSet(figure.index, kBodyHandsGroup, separate ? kSwapHidden : 0);
}

void SkivorFigureHandsBuild(SkivorFigure& figure)
{
    // Emptied first because SkivorFigureHands does not reload a display that is already filled.
    if (figure.index < f.hands.size())
        SkivorPartSetsFreeAll(f.hands[figure.index], kSkivorHands);
    SkivorFigureHands(figure, HandsForceOf(figure));
}

const SkivorHandDisplays* SkivorFigureHandDisplays(uint32_t index)
{
    // Points into `f.hands`, so it must not be kept past SkivorFiguresStop.
    return index < f.hands.size() ? &f.hands[index] : nullptr;
}

void SkivorFigureBreathing(bool on)
{
    breathing.on = on;
}

namespace {

/// Where the figure's breath comes from: his emitter's bone as his character last posed it, else his character.
core::Mat4 BreathBoneOf(const SkivorFigure& figure)
{
    // Without a character the breath comes from the origin.
    if (figure.index >= f.characters.size() || f.characters[figure.index] == nullptr)
        return core::Mat4Identity();
    const Character& character = *f.characters[figure.index];
    // Two matrices a bone, the world one first.
    const auto at = static_cast<size_t>(figure.breath->bone) * 2;
    // Bone 5 reads matrix 10. A negative bone makes `at` wrap to a huge or odd value, so the sign
    // is tested on the bone itself. The figure must have an emitter here, which
    // SkivorFigureBreathStep checks.
    if (figure.breath->bone >= 0 && at < character.boneMatrices.size())
        return character.boneMatrices[at];
    return character.world;
}

}  // namespace

void SkivorFigureBreathStep(SkivorFigure& figure)
{
    // With breathing off the emitter is left exactly as it is, neither stopped nor stepped.
    if (!breathing.on || figure.breath == nullptr)
        return;
    // The match's switch only enables or stops the emitter; the step at the end is made either
    // way.
    if (pending::MatchBreathingSwitch())
        BreathEmitterEnable(*figure.breath);
    else
        BreathEmitterStop(*figure.breath);
    // Replaces the 0.04 set at init by 1.0, before the step that uses it.
    if ((figure.flags & kFigureBreathRate) != 0)
        figure.breath->strength = kFullBreathRate;
    BreathEmitterStep(*figure.breath, 1.0f, BreathBoneOf(figure));
}

bool SkivorBreathingSet(bool on)
{
    // Both switches are set because breath needs both: this one lets the step run, the match's one
    // enables the emitter.
    SkivorFigureBreathing(on);
    return pending::MatchBreathingSwitchSet(on) != on;
}

bool SetSkivorFigureDrawSwitch(bool on)
{
    // Handed back so that a caller can switch drawing off for a while and then restore what was
    // set.
    const bool previous = f.drawSwitch;
    f.drawSwitch = on;
    return previous;
}

namespace {
float sceneRatio = 4.0f / 3.0f;
struct KeptSideState {
    SideFigureState state;
    bool locked = false;
};
// One entry for each side, indexed by side 0 or 1. A lock belongs to the side, and outlives a
// population until it is lifted.
std::array<KeptSideState, 2> sideStates{};
}  // namespace

void SceneRatioSet(float ratio)
{
    sceneRatio = ratio;
}

float SceneRatio()
{
    return sceneRatio;
}

bool SideFigureStateSet(int32_t side, SideFigureState state)
{
    // Tested while still signed, since -1 cast to size_t would be a huge index.
    if (side < 0 || side >= static_cast<int32_t>(sideStates.size()))
        return false;
    KeptSideState& kept = sideStates[static_cast<size_t>(side)];
    // True from this function means that the state really changed: setting the same state twice
    // gives true, then false. A locked side gives false and keeps its state.
    if (kept.locked || kept.state == state)
        return false;
    kept.state = state;
    return true;
}

SideFigureState SideFigureStateOf(int32_t side)
{
    // Any other side gives a default state of zeros, which looks the same as a side that was not
    // yet set.
    return side >= 0 && side < static_cast<int32_t>(sideStates.size()) ? sideStates[static_cast<size_t>(side)].state
                                                                       : SideFigureState{};
}

void SideFigureStateLock(int32_t side, bool locked)
{
    if (side >= 0 && side < static_cast<int32_t>(sideStates.size()))
        sideStates[static_cast<size_t>(side)].locked = locked;
}

// Drawing also does per-frame work, so a figure turned away by the tests at the top neither steps
// its breath nor has its hands chosen.
int32_t SkivorFigureDraw(GameObj* object, int32_t)
{
    auto* figure = reinterpret_cast<SkivorFigure*>(object);
    if (!f.drawSwitch || !figure->shown || !SkivorFigureVisible(figure->index))
        return 0;
    // Outside a match a figure waits until its change of looks is ready; in a match it is drawn
    // regardless.
    if (f.scene != SkivorSceneKind::Match && !SkivorChangeReady(figure->index))
        return 0;
    SkivorChangeMarkDrawn(figure->index);
    SkivorFigureBreathStep(*figure);
    // A change of his looks dresses him afresh, his hands' group with the rest: his hands are chosen as he is drawn.
    SkivorFigureHands(*figure, HandsForceOf(*figure));
    // No bounds test is needed: the index was checked against `table` when the figure was made,
    // and `hands` has the same size.
    SkivorHandDisplays& displays = f.hands[figure->index];
    // The body's hand group is read after SkivorFigureHands has set it; read earlier, it could
    // hold the variant from before a change of looks.
    FigureHands hands{SkivorSwapGet(figure->index, kBodyHandsGroup), {&displays[0], &displays[1]}};
    const Character* character = figure->index < f.characters.size() ? f.characters[figure->index].get() : nullptr;
    return character != nullptr &&
                   FigureDraw(figure->index, *character, 1.0f, SkivorFiguresCulling(), FigureGroup::Leads, &hands)
               ? 1
               : 0;
}

FigureCulling SkivorFiguresCulling()
{
    // Without a population the answer is Never, even though the scene of a cleared state reads as
    // Office.
    return f.running && f.scene == SkivorSceneKind::Office ? FigureCulling::ByView : FigureCulling::Never;
}

void SkivorStaffShow(int32_t side, uint32_t member, bool on)
{
    const std::vector<SkivorFigure*> figures = SideFigures(side);
    // `member` is a position among the side's existing figures, as SideFigures lists them; one
    // past the end is ignored.
    if (member < figures.size())
        figures[member]->shown = on;
}

bool SkivorStaffShown(int32_t side, uint32_t member)
{
    const std::vector<SkivorFigure*> figures = SideFigures(side);
    // False for a member that does not exist as well as for a hidden one.
    return member < figures.size() && figures[member]->shown;
}

void SkivorStaffShowFirstOnly(int32_t side)
{
    // Touches this side alone; the other side's figures keep their `shown` flags.
    const std::vector<SkivorFigure*> figures = SideFigures(side);
    for (size_t i = 0; i < figures.size(); ++i)
        figures[i]->shown = i == 0;
}

void SkivorStaffHideAll()
{
    // Hides both sides by clearing flags only, so the figures stay in the table and still animate.
    // Their shadows hold a pointer to the same flag.
    for (SkivorFigure* figure : f.table)
        if (figure != nullptr)
            figure->shown = false;
}

void SkivorStaffShowAll()
{
    for (SkivorFigure* figure : f.table)
        if (figure != nullptr)
            figure->shown = true;
}

uint32_t SkivorStaffCount(int32_t side)
{
    // Counts figures that exist, hidden ones included, which can be fewer than the staff the spec
    // asked for.
    return static_cast<uint32_t>(SideFigures(side).size());
}

}  // namespace render
