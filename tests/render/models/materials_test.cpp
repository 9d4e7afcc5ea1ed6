// Materials built from a model's entries, shared and released through lists, their pools' overflow, and the render
// context's application of them: what reaches the device, and what is not sent again.
#include "render/models/materials.h"

#include "../layer_fixture.h"
#include "content/model/model.h"
#include "render/models/render_context.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// Builds materials from a small table and checks which states and textures a recording device
// receives when they are applied. The fixture enters five named textures in the model directory,
// and lists built from the table look their textures up there and hold counted references to the
// materials. Editing calls act on one current material chosen by MaterialEdit, and applying goes
// through a render context that remembers what is set and skips repeats. Pools, directory and
// context are shared state, so each test starts and stops the renderer around itself.
constexpr uint32_t kStages = 8;

class MaterialsTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        RenderStart();
        SetStageCount(kStages);
        ModelAlloc(set, kNames.size(), kNames.size(), 0);
        texels.fill(0xFFFFFFFF);
        for (size_t i = 0; i < kNames.size(); ++i) {
            set.parts[i].name = kNames[i];
            set.parts[i].texture = static_cast<int16_t>(i);
            // A texture is reached by name in steps: "t3" leads to parts[3], whose texture index 3
            // picks textures[3].
            NameTableSetAt(set.names, static_cast<int32_t>(i), kNames[i], &set.parts[i]);
            // The five textures share the same 2 x 2 block of four 32-bit texels; the tests tell
            // them apart by address, not by content.
            TextureInit(set.textures[i], reinterpret_cast<uint8_t*>(texels.data()), 2, 2,
                        static_cast<uint32_t>(TextureType::Argb32), 1);
        }
        ASSERT_TRUE(ModelDirectoryAdd("model", &set));
        // The first entry names five textures, more than its slots can take, and the last names a
        // pass that does not exist, to cover both edges.
        table = {MaterialEntry{"skin", "stock/TwoPass", {"t0", "t1", "t2", "t3", "t4"}},
                 MaterialEntry{"shirt", "stock/OnePass", {"t1"}}, MaterialEntry{"odd", "stock/NoSuchPass", {"t2"}}};
    }
    void TearDown() override
    {
        // Teardown runs backwards: the set goes while the renderer is still up, and the base layer
        // closes last.
        ModelFree(set);
        RenderStop();
        LayerTest::TearDown();
    }
    static constexpr std::array<const char*, 5> kNames{"t0", "t1", "t2", "t3", "t4"};
    std::array<uint32_t, 4> texels{};
    Model set;
    MaterialTable table;
};

TEST_F(MaterialsTest, AnEntryFillsTheSlotsOfItsSizeClassAndOnlyThePassKindsSlotsAreBound)
{
    MaterialList list;
    MaterialListInitFromMatl(list, &table);
    MaterialListBuild(list, table);
    const Material* skin = MaterialListAt(list, 0);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->pass, PassFind("stock/TwoPass"));
    ASSERT_EQ(skin->slotCount, kRendererSlotClass) << "two slots step up to the class of four";
    // Slots are filled up to the size class of four, beyond the two that the pass uses; the fifth
    // name, t4, finds no slot.
    for (size_t i = 0; i < kRendererSlotClass; ++i)
        EXPECT_EQ(skin->slots[i].texture, &set.textures[i]) << i;
    EXPECT_EQ(MaterialListAt(list, 2)->pass, PassFind(nullptr)) << "an unknown pass leaves the default";
    EXPECT_EQ(MaterialListFind(list, "shirt"), 1);
    EXPECT_EQ(MaterialListFindWild(list, "sh*"), 1);
    EXPECT_EQ(MaterialListFind(list, "sh"), -1);

    // All stages are first made active, because a cached state is sent only when it changes; a
    // stage that was already off would produce no call to count below.
    for (uint32_t stage = 0; stage < kStages; ++stage)
        SetTextureStageStateCached(stage, static_cast<uint32_t>(gfx::StageState::ColorOp),
                                   static_cast<uint32_t>(gfx::TextureOp::Modulate));
    device().ClearCalls();
    MaterialApply(skin);
    EXPECT_EQ(device().Count("SetTexture 0"), 1u);
    EXPECT_EQ(device().Count("SetTexture 1"), 1u);
    // Count matches the start of a call, so this total covers all stages: the textures in slots 2
    // and 3 are held by the material but not bound.
    EXPECT_EQ(device().Count("SetTexture"), 2u);
    for (uint32_t stage = 2; stage < kStages; ++stage)
        EXPECT_EQ(device().Count("SetStageState " + std::to_string(stage) + " 1 1"), 1u) << "disabled " << stage;
    MaterialListFree(list);
    EXPECT_EQ(MaterialsLive(), 0u);
}

TEST_F(MaterialsTest, ApplyingTheAppliedMaterialSendsNothing)
{
    MaterialList list;
    MaterialListInitFromMatl(list, &table);
    MaterialListBuild(list, table);
    ContextSetMaterialList(&list);
    MaterialApplyIndex(1);
    EXPECT_EQ(ContextMaterial(), MaterialListAt(list, 1));
    device().ClearCalls();
    MaterialApplyIndex(1);
    EXPECT_TRUE(device().calls.empty());
    // The list has three materials, so index 7 clears the material and falls back to the default
    // pass.
    MaterialApplyIndex(7);
    EXPECT_EQ(ContextMaterial(), nullptr) << "past the list is no material";
    EXPECT_EQ(ContextPass(), PassFind(nullptr));
    MaterialApplyIndex(1);
    ContextResetBlend();
    device().ClearCalls();
    // The reset leaves no current material, so applying null counts as a repeat: nothing is sent,
    // and the pass of material 1 stays.
    MaterialApply(nullptr);
    EXPECT_EQ(ContextPass(), MaterialListAt(list, 1)->pass) << "no material after a reset is the applied one";
    EXPECT_EQ(device().Count("SetStageState"), 0u);
    // The context keeps the list's address, so it is told to let go before the list is freed.
    ContextSetMaterialList(nullptr);
    MaterialListFree(list);
}

TEST_F(MaterialsTest, ASharedMaterialLivesUntilItsLastListLetsGo)
{
    MaterialList first;
    MaterialList second;
    MaterialListInitFromMatl(first, &table);
    MaterialListBuild(first, table);
    MaterialListInit(second, 1);
    MaterialListShare(second, 0, first, 1);
    // Each list holding the material counts once. Freeing the first list therefore drops skin and
    // odd but only lowers the count of shirt, which leaves one live material.
    Material* shirt = MaterialListAt(first, 1);
    EXPECT_EQ(shirt->references, 2);
    MaterialListFree(first);
    EXPECT_EQ(MaterialsLive(), 1u);
    EXPECT_EQ(MaterialListAt(second, 0)->source, &table[1]);

    MaterialListClone(second, 0);
    EXPECT_EQ(MaterialListAt(second, 0)->references, 1);
    EXPECT_EQ(MaterialListAt(second, 0)->source, &table[1]);
    MaterialListFree(second);
    EXPECT_EQ(MaterialsLive(), 0u);
}

TEST_F(MaterialsTest, EqualMaterialsAreSharedAndDifferentOnesKept)
{
    MaterialList mine;
    MaterialList theirs;
    // Building twice from one table shares nothing by itself: two lists of three give six separate
    // materials.
    for (MaterialList* list : {&mine, &theirs}) {
        MaterialListInitFromMatl(*list, &table);
        MaterialListBuild(*list, table);
    }
    // MaterialSetValue has no material argument; it changes the one chosen here, and the null call
    // after it ends the editing.
    MaterialEdit(MaterialListAt(theirs, 0));
    MaterialSetValue("base", 1);  // the first value word differs
    MaterialEdit(nullptr);
    MaterialListShareEqual(mine, theirs);
    EXPECT_NE(MaterialListAt(mine, 0), MaterialListAt(theirs, 0));
    EXPECT_EQ(MaterialListAt(mine, 1), MaterialListAt(theirs, 1));
    // Of the six materials, shirt and odd now exist once each, while the two differing skins both
    // stay: 2 + 1 + 1 = 4.
    EXPECT_EQ(MaterialsLive(), 4u);
    MaterialListFree(mine);
    MaterialListFree(theirs);
}

TEST_F(MaterialsTest, FullPoolsRefuseMaterialsButNeverLeaveOneWithoutSlots)
{
    // The renderer is restarted so that the small pool sizes are set before any material exists:
    // three materials, and a single slot array of the class of four.
    RenderStop();
    RenderStart();
    MaterialPoolInit(3);
    MaterialSlotClassInit(kRendererSlotClass, 1);
    Material* a = MaterialCreate(nullptr);
    Material* b = MaterialCreate(nullptr);
    Material* c = MaterialCreate(nullptr);
    EXPECT_EQ(MaterialCreate(nullptr), nullptr);
    // Order matters here: a takes the only pooled array and b finds the class empty. The loop also
    // leaves b as the edited material, which the texture calls below rely on.
    for (Material* m : {a, b}) {
        MaterialEdit(m);
        MaterialSetPassByName("stock/TwoPass");
    }
    EXPECT_EQ(a->slotCount, kRendererSlotClass);
    EXPECT_EQ(b->slotCount, 2u) << "the class is used up: exactly two from the heap";
    EXPECT_EQ(MaterialSlotArraysFromHeap(), 1u);
    MaterialSetTextureIndex(1, &set.textures[4]);
    EXPECT_EQ(b->slots[1].texture, &set.textures[4]);
    MaterialSetTextureIndex(2, &set.textures[4]);  // past the slot count: ignored
    // The name is looked up among the slots of the pass; "over" is slot 1 of the two-pass kind, so
    // it replaces the texture just set by index.
    MaterialSetTexture("over", &set.textures[3]);
    EXPECT_EQ(b->slots[1].texture, &set.textures[3]);
    MaterialSetTexture("nothing", &set.textures[0]);
    MaterialEdit(nullptr);
    for (Material* m : {a, b, c})
        MaterialRelease(m);
    EXPECT_EQ(MaterialSlotArraysFromHeap(), 0u);
    EXPECT_EQ(MaterialsLive(), 0u);
    EXPECT_NE(MaterialCreate(nullptr), nullptr) << "a released record is taken again";
}

TEST_F(MaterialsTest, BlendModesSetTheirRowAndTheOthersAreOnlyRemembered)
{
    struct Row {
        BlendMode mode;
        uint32_t enable;
        gfx::Blend source;
        gfx::Blend destination;
    };
    // Opaque switches blending off but still expects the alpha factors on the device, and the two
    // AlphaAdditive modes expect identical rows.
    constexpr std::array<Row, 8> kRows{{
        {BlendMode::Alpha, 1, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
        {BlendMode::Opaque, 0, gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha},
        {BlendMode::Additive, 1, gfx::Blend::One, gfx::Blend::One},
        {BlendMode::AlphaAdditive, 1, gfx::Blend::SrcAlpha, gfx::Blend::One},
        {BlendMode::AlphaAdditive2, 1, gfx::Blend::SrcAlpha, gfx::Blend::One},
        {BlendMode::KeepDestination, 1, gfx::Blend::Zero, gfx::Blend::One},
        {BlendMode::ColourAdditive, 1, gfx::Blend::SrcColor, gfx::Blend::One},
        {BlendMode::Screen, 1, gfx::Blend::One, gfx::Blend::InvSrcColor},
    }};
    for (const Row& row : kRows) {
        SetBlendMode(row.mode);
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::AlphaBlendEnable), row.enable);
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::SrcBlend), static_cast<uint32_t>(row.source));
        EXPECT_EQ(device().GetRenderState(gfx::RenderState::DestBlend), static_cast<uint32_t>(row.destination));
    }
    device().ClearCalls();
    // This mode has no row: it is stored as the current mode while the device keeps the states of
    // the last one.
    SetBlendMode(BlendMode::Kept3);
    EXPECT_TRUE(device().calls.empty());
    EXPECT_EQ(CurrentBlendMode(), BlendMode::Kept3);
}

TEST_F(MaterialsTest, DepthBiasIsClampedSentOnceAndScalesTheProjectionByTheWorkedStep)
{
    // Without device support the bias is worked into the projection matrix; with it, the bias goes
    // out as a render state.
    DepthBiasUseDevice(false);
    const float base = CurrentProjection().m[2][2];
    DepthBiasSetAt(20);
    // Near 1, far 100: the eye distance is 20.8; the range halves from 99 to 49.5 and 24.75 (each still beyond it,
    // doubling 16 x 0.000015) and stops at 12.375.
    const float factor = 16 * 0.000015f * 4;
    EXPECT_FLOAT_EQ(device().GetTransform(gfx::TransformSlot::Projection).m[2][2], base * (1 - factor));
    device().ClearCalls();
    // The 20 above was clamped to 16, so asking for 16 is no change and sends nothing.
    DepthBiasSetAt(16);
    EXPECT_TRUE(device().calls.empty());
    DepthBiasClear();
    EXPECT_FLOAT_EQ(device().GetTransform(gfx::TransformSlot::Projection).m[2][2], base);

    DepthBiasUseDevice(true);
    DepthBiasSetAt(2);
    // Render states are 32-bit words, so the float travels as its bits; two steps of -0.00015 give
    // -0.0003.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(device().GetRenderState(gfx::RenderState::DepthBias)), 2 * -0.00015f);
}

TEST_F(MaterialsTest, FogAppliesVertexOrTableStatesAtEnable)
{
    FogSetMode(gfx::FogMode::Linear);
    FogSetRange(10, 50);
    SetVertexFog(true);
    // FogEnable returns the previous setting: false the first time, then true for both later
    // calls.
    EXPECT_FALSE(FogEnable(true));
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::FogEnable), 1u);
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::FogVertexMode), static_cast<uint32_t>(gfx::FogMode::Linear));
    EXPECT_EQ(std::bit_cast<float>(device().GetRenderState(gfx::RenderState::FogEnd)), 50.0f);
    SetVertexFog(false);
    // Fog is already on, yet it has to be enabled again for the change from vertex to table fog to
    // reach the device; that also sets the vertex mode back to None.
    EXPECT_TRUE(FogEnable(true));
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::FogTableMode), static_cast<uint32_t>(gfx::FogMode::Linear));
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::FogVertexMode), static_cast<uint32_t>(gfx::FogMode::None));
    EXPECT_EQ(std::bit_cast<float>(device().GetRenderState(gfx::RenderState::FogEnd)), 0.9f);
    FogSetDensity(2);
    // The new density arrives without another FogEnable, since fog is on at this point.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(device().GetRenderState(gfx::RenderState::FogDensity)), 0.06f);
    EXPECT_TRUE(FogEnable(false));
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::FogEnable), 0u);
}

TEST_F(MaterialsTest, AModelsMaterialsFindTheirTexturesInItsOwnSet)
{
    ModelImage image(content::CompileModelText("model m\n"
                                               "material coat pass=stock/OnePass texture=t9\n"
                                               "buffer b plain\n"
                                               "v 0 0 0  0 0 1  0 0\n"
                                               "cluster b material=coat\n"
                                               "i 0 0 0\n",
                                               "coat.model")
                         .image);
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    Model own;
    ASSERT_TRUE(ModelBuildFromImage(own, image)) << "no texture package: an empty set";
    EXPECT_TRUE(own.textures.empty());
    // The set came out empty, so it is given one part by hand under the name the material asks
    // for. The fixture's own set has no t9, so a match can only come from here.
    ModelAlloc(own, 1, 1, 0);
    own.parts[0].name = "t9";
    NameTableSetAt(own.names, 0, "t9", &own.parts[0]);
    MaterialList list;
    ASSERT_TRUE(MaterialListFromImage(image, own, list));
    ASSERT_NE(MaterialListAt(list, 0), nullptr);
    EXPECT_EQ(MaterialListAt(list, 0)->slots[0].texture, &own.textures[0]);
    // Found through the directory, which shows that building the list also entered the set there.
    EXPECT_EQ(ModelFindTexture(nullptr, "model/t9"), &own.textures[0]);
    EXPECT_EQ(MaterialEdited(), nullptr) << "editing ends with the build";

    const std::array<std::byte, 16> noChunks{};
    ModelImage bare(noChunks);
    ASSERT_EQ(ResolveModelImage(bare), ModelResult::Ok);
    // Emptied so that the entry made by the first build cannot answer the lookup at the end.
    ModelDirectoryReset();
    ASSERT_TRUE(MaterialListFromImage(bare, own, list));
    EXPECT_TRUE(list.materials.empty());
    EXPECT_EQ(ModelFindTexture(nullptr, "t9"), nullptr) << "a model without materials enters no set";
    ModelFree(own);
}

TEST_F(MaterialsTest, ALevelWithAnImageBecomesTheCurrentModelAndOthersLeaveIt)
{
    // This local hides the fixture's Model of the same name. Its second level stays without an
    // image and serves as the placeholder.
    ModelLodSet set;
    std::array<ModelLodEntry, 2> levels;
    levels[0].image = std::make_unique<ModelImage>(std::array<std::byte, 16>{});
    set.levels = levels;
    set.count = 2;
    ContextSetModel(nullptr);
    ContextSetLodLevel(set, 1);
    EXPECT_EQ(ContextModel(), nullptr) << "a placeholder level has no image";
    ContextSetLodLevel(set, 0);
    EXPECT_EQ(ContextModel(), &levels[0].context);
    ContextSetLodLevel(set, 2);
    EXPECT_EQ(ContextModel(), &levels[0].context) << "past the levels nothing changes";
    // The context points into the local levels, so it is cleared before they go out of scope.
    ContextSetModel(nullptr);
}

}  // namespace
