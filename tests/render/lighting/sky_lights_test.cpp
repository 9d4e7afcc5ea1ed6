// The sky dome's item through the day and the weather, and the blending of light sets toward one another.
#include "content/common/job.h"
#include "content/model/model.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "core/resource/item_codec.h"
#include "core/resource/resource_writer.h"
#include "render/lighting/sky_lights.h"
#include "render/models/materials.h"
#include "render/models/model_instances.h"
#include "render/scene/views.h"
#include "render/textures/textures.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

namespace {

using namespace render;

// Covers the sky in two parts. The first tests call plain functions: which dome item suits a phase
// and weather, how light sets blend, which light mode a phase gives, and how a light's direction
// follows the camera. The later ones need a fixture that brings up heap, resources, models and
// views, and make a real sky object through hooks supplying the weather and the stadium file. The
// dome item number joins both parts: the table here fixes it, and the fixture places its models at
// those numbers.
TEST(SkyLightsTest, SkyItemFollowsPhaseWeatherAndStadium)
{
    struct Case {
        SkyKind kind;
        SkyWeather weather;
        int32_t item;
    };
    // A dry day in phase 2 climbs from 116 in five steps of progress: 0.45 x 5 gives step 2, item
    // 118, and 0.99 gives 120. Phases 3 and 4 take 121 and 122. Rain now adds 8, so 118 becomes
    // 126. A wet day takes 132, 133 or 134 by phase and ignores the rain of the moment. A bowl
    // adds 20 to the open sky's number, a roof gives 135 throughout, and phases 1 and 7 fall back
    // to 116.
    const Case cases[] = {
        {SkyKind::Open, {2, 0.45f, 0.0f, 0.0f}, 118},   {SkyKind::Open, {2, 0.45f, 0.0f, 0.5f}, 126},
        {SkyKind::Bowl, {2, 0.45f, 0.0f, 0.5f}, 146},   {SkyKind::Open, {2, 0.0f, 0.0f, 0.0f}, 116},
        {SkyKind::Open, {2, 0.99f, 0.0f, 0.0f}, 120},   {SkyKind::Open, {3, 0.5f, 0.0f, 0.0f}, 121},
        {SkyKind::Open, {4, 0.5f, 0.0f, 0.0f}, 122},    {SkyKind::Open, {5, 0.5f, 0.0f, 0.02f}, 131},
        {SkyKind::Open, {7, 0.5f, 0.0f, 0.0f}, 116},    {SkyKind::Open, {2, 0.5f, 0.3f, 0.0f}, 132},
        {SkyKind::Open, {3, 0.5f, 0.3f, 0.9f}, 133},    {SkyKind::Open, {5, 0.5f, 0.3f, 0.9f}, 134},
        {SkyKind::Bowl, {5, 0.5f, 0.3f, 0.0f}, 154},    {SkyKind::Open, {1, 0.5f, 0.3f, 0.9f}, 116},
        {SkyKind::Roofed, {2, 0.45f, 0.0f, 0.5f}, 135}, {SkyKind::Roofed, {5, 0.5f, 0.3f, 0.0f}, 135},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkyItemForWeather(c.kind, c.weather), c.item)
            << "phase " << c.weather.dayPhase << " progress " << c.weather.phaseProgress;
}

TEST(SkyLightsTest, PresetsExistForTheirNumbersOnly)
{
    for (int32_t n = 0; n < kLightPresetCount; ++n) {
        ASSERT_NE(LightSetPreset(n), nullptr);
        // A blend moves surplus keys toward the target's last one, so a preset used as target
        // needs at least one key.
        EXPECT_GT(LightSetPreset(n)->keyCount, 0u);
    }
    EXPECT_EQ(LightSetPreset(-1), nullptr);
    EXPECT_EQ(LightSetPreset(kLightPresetCount), nullptr);
}

TEST(SkyLightsTest, BlendMovesMatchingColoursAndKeysTowardTheTarget)
{
    DayLightSet source;
    DayLightSet target;
    // The source has one key more than the target, to reach the case of a key without a
    // counterpart.
    source.keyCount = 3;
    target.keyCount = 2;
    for (uint32_t k = 0; k < 3; ++k)
        source.keys[k].colour = {0.0f, 0.0f, 0.0f, 0.0f};
    target.keys[0].colour = {1.0f, 1.0f, 1.0f, 1.0f};
    target.keys[1].colour = {0.5f, 0.5f, 0.5f, 0.5f};
    // The leading number must agree on both sides for a colour to blend: 7 meets 7 in this group,
    // but 7 meets 8 in the next.
    source.lights[0].groups[0] = {7, {0.0f, 0.0f, 0.0f}, 1.0f};
    target.lights[0].groups[0] = {7, {1.0f, 0.5f, 0.25f}, 9.0f};
    source.lights[0].groups[1] = {7, {0.2f, 0.2f, 0.2f}, 1.0f};
    target.lights[0].groups[1] = {8, {1.0f, 1.0f, 1.0f}, 1.0f};

    DayLightSet half;
    // Half way from 0 to 0.5 gives 0.25 for the group's green. Key 0 goes half way to 1.0, and key
    // 2, having no partner, half way to key 1's 0.5.
    LightSetBlend(half, source, target, 0.5f, std::nullopt);
    EXPECT_FLOAT_EQ(half.lights[0].groups[0].colour[1], 0.25f);
    EXPECT_FLOAT_EQ(half.lights[0].groups[0].reach, 1.0f);      // only the colours move
    EXPECT_FLOAT_EQ(half.lights[0].groups[1].colour[0], 0.2f);  // words differ: the source's colour stays
    EXPECT_FLOAT_EQ(half.keys[0].colour[0], 0.5f);
    EXPECT_FLOAT_EQ(half.keys[2].colour[0], 0.25f);  // past the target's keys: toward its last one

    DayLightSet beyond;
    // The amount is held at 1, so the colour arrives at the target's 1.0 and does not overshoot to
    // 1.5.
    LightSetBlend(beyond, source, target, 1.5f, std::nullopt);
    EXPECT_FLOAT_EQ(beyond.lights[0].groups[0].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(beyond.keys[1].colour[3], 0.5f);

    // Output and source are the same object here, so the blend must not overwrite a source value
    // it still has to read. The amount -2 is held at 0 and leaves the colours as they were.
    DayLightSet inPlace = source;
    LightSetBlend(inPlace, inPlace, target, -2.0f, std::nullopt);
    EXPECT_FLOAT_EQ(inPlace.lights[0].groups[0].colour[0], 0.0f);

    // the far light's reach follows the day's weather
    EXPECT_FLOAT_EQ(half.lights[4].groups[3].reach, 128.0f);
    // Only the day's precipitation is set, the current one being 0, and it alone shortens the
    // reach from 128 to 48. The 0.005 below is too little to count.
    DayLightSet wet;
    LightSetBlend(wet, source, target, 0.5f, SkyWeather{2, 0.0f, 0.3f, 0.0f});
    EXPECT_FLOAT_EQ(wet.lights[4].groups[3].reach, 48.0f);
    DayLightSet dry;
    LightSetBlend(dry, source, target, 0.5f, SkyWeather{2, 0.0f, 0.005f, 0.0f});
    EXPECT_FLOAT_EQ(dry.lights[4].groups[3].reach, 128.0f);
}

TEST(SkyLightsTest, LightModeFollowsThePhaseUnlessTheWeatherIsHeavy)
{
    SceneLightModeUpdate(2, false);
    EXPECT_EQ(CurrentSceneLightMode(), SceneLightMode::Day);
    SceneLightModeUpdate(3, false);
    EXPECT_EQ(CurrentSceneLightMode(), SceneLightMode::Dusk);
    SceneLightModeUpdate(4, false);
    EXPECT_EQ(CurrentSceneLightMode(), SceneLightMode::Night);
    // The phase is that of the first call, so the change from Day to Night comes from the flag
    // alone.
    SceneLightModeUpdate(2, true);
    EXPECT_EQ(CurrentSceneLightMode(), SceneLightMode::Night);
}

TEST(SkyLightsTest, LightDirectionIsTheCameraForwardWithYTurnedOver)
{
    (void)core::AngleMathInit();
    // The heap is up before the matrix stacks are made and is shut down after them.
    ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
    core::MatStackSelect(0);

    LightRecord light;
    light.direction = {0.25f, 0.5f, 0.75f};
    LightDirectionUpdate(light, std::nullopt);
    EXPECT_FLOAT_EQ(light.direction.y, 0.5f);  // no camera: kept

    // A quarter of a full turn, which is therefore 0x1000000 in these units.
    constexpr core::Angle kQuarter = 0x400000;
    // The first two turn about a single axis; the third mixes all three, so a wrong order of
    // rotations would show.
    const std::array<core::Angle, 3> rotations[] = {{kQuarter, 0, 0}, {0, kQuarter, 0}, {0x123456, 0x2A0000, 0x0F0000}};
    for (const auto& rotation : rotations) {
        // the same turns built about explicit axes, z first
        core::MatStackLoadIdentity();
        // The expected direction is built separately from the function under test. The order z, y,
        // x is part of what is checked, since rotations do not commute.
        core::MatStackRotateAxis({0, 0, 1}, rotation[2]);
        core::MatStackRotateAxis({0, 1, 0}, rotation[1]);
        core::MatStackRotateAxis({1, 0, 0}, rotation[0]);
        const core::Vec3T forward = core::MatStackRotateVec({0, 0, 1});
        LightDirectionUpdate(light, rotation);
        EXPECT_NEAR(light.direction.x, forward.x, 1e-5f);
        EXPECT_NEAR(light.direction.y, -forward.y, 1e-5f);
        EXPECT_NEAR(light.direction.z, forward.z, 1e-5f);
    }
    core::MatStackDestroy(0);
    EXPECT_EQ(core::MatStacksShutdown(), core::ErrorCode::Ok);
    core::MemShutdown();
    (void)core::AngleMathShutdown();
}

}  // namespace

namespace {

using namespace render;

std::vector<std::byte> gDomeFile;
// At file scope because the hooks are lambdas without captures, which can read globals but not
// members of the fixture. A test changes the weather by assigning here, before it calls SkyCreate.
std::optional<SkyWeather> gWeather;
core::ResFileT* gStadium = nullptr;

/// A stadium file with the test figure as the clear midday dome (118) and an oversized item as the first (116).
class SkyObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        ASSERT_EQ(ViewModuleInit({}), core::ErrorCode::Ok);

        const auto file = test::SourceTree() / "content/models/figure.model";
        const std::vector<std::byte> dome = content::CompileModelText(content::ReadText(file), file).image;
        core::ResWriterDesc desc;
        // Makes 118 the last item, so a weather that asks for 121 finds nothing in the file.
        desc.itemCount = 119;
        desc.withNames = true;
        core::ResWriter writer = core::ResWriterCreate(desc);
        // Items are numbered by the order in which they are added, so the unused ones are written
        // empty to bring the two that matter to 116 and 118. Item 116 is a single byte over the
        // limit, which tests the bound itself.
        for (uint32_t n = 0; n < desc.itemCount; ++n) {
            std::vector<std::byte> bytes;
            if (n == 116)
                bytes.assign(kSkyModelBytes + 1, std::byte{1});
            else if (n == 118)
                bytes = dome;
            (void)core::ResWriterAddItem(writer, {}, bytes, core::kStoredCodec);
        }
        gDomeFile = core::ResWriterFinish(writer);
        gStadium = core::ResOpenMemory(gDomeFile, "stadata.dat");
        ASSERT_NE(gStadium, nullptr);
        // Phase 2 at progress 0.45 in dry weather selects item 118, the one usable dome.
        gWeather = SkyWeather{2, 0.45f, 0.0f, 0.0f, 10.0f, 200.0f, 0xFF808080};
        SkySetHooks({[] { return gWeather; }, [] { return gStadium; }});
        list = GameObjListMake(8, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        // The sky goes first, while its list and the model systems still exist. This also runs
        // after a test that has already destroyed the sky or never got one. The systems below are
        // then shut down in roughly the reverse of their start, with the heap after all that may
        // hold memory from it.
        SkyDestroy(list);
        GameObjListDestroy(list);
        // Unhooked before the file is closed, so that no hook can hand out a closed file.
        SkySetHooks({});
        (void)core::ResClose(gStadium);
        (void)ViewModuleShutdown();
        (void)GameObjShutdown();
        MaterialSlotClassesFree();
        MaterialPoolFree();
        ModelDirectoryFree();
        TextureSystemShutdown();
        FreeChunkRegistry();
        (void)core::ResShutdown();
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        (void)core::AngleMathShutdown();
    }
    GameObjList* list = nullptr;
};

TEST_F(SkyObjectTest, OneSkyIsMadeFromTheDomeOfTheDayAndGoesAgain)
{
    GameObj* sky = SkyCreate(list);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(SkyObject(), sky);
    EXPECT_EQ(SkyItem(), 118);
    EXPECT_EQ(sky->type, kObjStaticSky);
    EXPECT_EQ(sky->priority, 0);
    // A second call gives the existing object and links no new one, as the count of 1 confirms.
    EXPECT_EQ(SkyCreate(list), sky);  // one sky at most
    EXPECT_EQ(GameObjListCount(list, GameObjCount::Linked), 1u);
    SkySetVisible(false);
    EXPECT_EQ(SkyDraw(sky, 0), 0);

    SkyDestroy(list);
    EXPECT_EQ(SkyObject(), nullptr);
    EXPECT_EQ(SkyItem(), -1);
    EXPECT_EQ(GameObjListCount(list, GameObjCount::Linked), 0u);
    // Registering the type succeeds only if SkyDestroy has given it up; it is taken off again so
    // that the test leaves nothing registered.
    EXPECT_EQ(GameObjTypeRegister(kObjStaticSky, sizeof(GameObj), 1, nullptr, nullptr),
              core::ErrorCode::Ok);  // given back
    EXPECT_EQ(GameObjTypeUnregister(kObjStaticSky), core::ErrorCode::Ok);
}

TEST_F(SkyObjectTest, ADomeLargerThanItsBufferOrMissingMakesNoSky)
{
    // Progress 0 selects item 116.
    gWeather = SkyWeather{2, 0.0f, 0.0f, 0.0f};  // the first dome, which is too large
    EXPECT_EQ(SkyCreate(list), nullptr);
    EXPECT_EQ(SkyObject(), nullptr);
    gWeather = SkyWeather{3, 0.0f, 0.0f, 0.0f};  // 121: past the file's items
    EXPECT_EQ(SkyCreate(list), nullptr);
    // A good dome after two refusals shows that a failed SkyCreate leaves nothing behind that
    // blocks the next.
    gWeather = SkyWeather{2, 0.45f, 0.0f, 0.0f};
    EXPECT_NE(SkyCreate(list), nullptr);
}

// Every dome that a match can ask for, over every kind of stadium in every weather, is in the compiled stadium data:
// a model within the sky's buffer whose material finds its own picture.
TEST_F(SkyObjectTest, TheStadiumDataHoldsADomeForEverySkyOfAMatch)
{
    // A set, because many weathers share a dome: 3 kinds x 7 phases x 6 progress values x 4
    // weathers make 504 questions but only 39 different items.
    std::set<int32_t> items;
    for (const SkyKind kind : {SkyKind::Open, SkyKind::Bowl, SkyKind::Roofed})
        for (int32_t phase = 0; phase <= 6; ++phase)
            for (const float progress : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.99f})
                for (const float day : {0.0f, 0.5f})
                    for (const float now : {0.0f, 0.5f})
                        items.insert(SkyItemForWeather(kind, SkyWeather{phase, progress, day, now}));
    EXPECT_EQ(items.size(), 39u);  // 16 clear, 3 overcast and the roof, and the wide country's 19

    // Opened as binary, since text mode may translate line endings on some platforms and damage
    // the data.
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / "stadata.dat", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(text.size());
    // Copied as raw memory because char does not convert implicitly to std::byte.
    std::memcpy(bytes.data(), text.data(), text.size());
    // Named apart from the fixture's own small stadium file, which stays open beside it.
    core::ResFileT* file = core::ResOpenMemory(bytes, "compiled/stadata.dat");
    ASSERT_NE(file, nullptr) << "the content build writes stadata.dat";
    for (const int32_t item : items) {
        const std::vector<std::byte> dome = core::ResReadItemCopy(file, static_cast<uint32_t>(item));
        ASSERT_FALSE(dome.empty()) << "item " << item;
        EXPECT_LE(dome.size(), kSkyModelBytes) << "item " << item;
        ModelSlot slot;
        // The slot is prepared before loading, and a fresh one is used for each dome so that no
        // result carries over from the last.
        ModelSlotInit(slot);
        ASSERT_EQ(ModelSlotLoad(slot, dome, item), ModelResult::Ok) << "item " << item;
        ASSERT_TRUE(slot.textures.hasMaterials) << "item " << item;
        ASSERT_EQ(slot.textures.materials.materials.size(), 1u) << "item " << item;
        // The dome must have exactly one material naming exactly one texture, and that name is
        // looked up among the textures loaded with the same model.
        const MaterialEntry* material = slot.textures.materials.materials.front()->source;
        ASSERT_NE(material, nullptr) << "item " << item;
        ASSERT_EQ(material->textures.size(), 1u) << "item " << item;
        EXPECT_NE(ModelFindTexture(&slot.textures.textures, material->textures[0].c_str()), nullptr)
            << "item " << item << " finds its picture";
        // Released in each round, so that the 39 domes do not pile up in the shared model,
        // material and texture pools.
        ModelSlotRelease(slot);
    }
    (void)core::ResClose(file);
}

}  // namespace
