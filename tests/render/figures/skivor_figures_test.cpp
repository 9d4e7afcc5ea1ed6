// The skivor population on the starter franchise: which figures the staff counts make and on which side, the head
// skivor characters made blank, the draw conditions of both kinds as frames run through their object list, and a
// stop that leaves nothing registered. The figure models are the starter ones; no texture file is open, so each change
// is done in the frame it begins, and with no device the figures' draws reach the figure draw and no further.
#include "anim/stream_pool.h"
#include "pending/render.h"
#include "render/figures/breath_emitter.h"
#include "render/figures/skivor_figures.h"

#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "core/resource/resource_loading.h"
#include "pending/match.h"
#include "render/figures/busts.h"
#include "render/figures/figure_draw.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_changes.h"
#include "render/figures/skivor_looks.h"
#include "render/figures/skivor_pairs.h"
#include "render/figures/skivor_textures.h"
#include "render/lighting/blob_shadows.h"
#include "render/models/lod_sets.h"
#include "render/models/model_image.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace render {
namespace {

using namespace tdb::literals;

constexpr uint32_t kListCapacity = 64;
constexpr int32_t kOneTick = 1;

class SkivorFiguresTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // A character's frame works on the second stack.
        ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
        core::MatStackSelect(0);
        LookAtTheFigures();
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        anim::StreamPoolsStart(1);  // the textures stream through it
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        list_ = GameObjListMake(kListCapacity, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
        ASSERT_NE(list_, nullptr);
        FigureDrawCountsReset();
        int32_t id = 0;
        tdb::DbScan rows("select CCID into ? from SKVR where TGID < 32 order by CCID"_q, &id);
        while (rows.Next() && skivors_.size() < 2)
            skivors_.push_back(id);
        ASSERT_EQ(skivors_.size(), 2u);
    }
    void TearDown() override
    {
        SkivorPairsReset();
        SkivorFigureServiceOff();
        SkivorFiguresStop();
        anim::StreamPoolsShutdown();
        GameObjListDestroy(list_);
        (void)GameObjShutdown();
        FreeChunkRegistry();
        (void)core::MatStacksShutdown();
        FranchiseTest::TearDown();
    }
    SkivorPopulationSpec Spec() const
    {
        SkivorPopulationSpec spec;
        spec.teamA[0] = 1;  // the head skivor
        spec.teamA[1] = 2;  // two offensive coordinators
        spec.teamB[0] = 1;
        spec.list = list_;
        return spec;
    }
    /// The office camera's view and projection slots, ten yards in front of the figures at the origin, through
    /// which the office's frame measures them.
    static void LookAtTheFigures()
    {
        constexpr float kNear = 1;
        constexpr float kFar = 100;
        core::Mat4 view = core::Mat4Identity();
        view.m[14] = 10;
        core::Mat4 projection{};
        projection.m[0] = 1;
        projection.m[5] = 1;
        projection.m[10] = kFar / (kFar - kNear);
        projection.m[11] = 1;
        projection.m[14] = -kNear * kFar / (kFar - kNear);
        core::MatSlotSet(3, view);
        core::MatSlotSet(4, projection);
    }
    /// A frame as the office runs it; the texture read it starts has arrived by the next.
    void Frame()
    {
        LodFrameDone(false);
        (void)core::ResWaitIdle(core::ResWaitMode::Wait);
        SkivorTexturesService();
        SkivorFigureService();
        GameObjListRunStage(list_, kOneTick, 0);
    }
    GameObjList* list_ = nullptr;
    std::vector<int32_t> skivors_;
};

TEST_F(SkivorFiguresTest, StaffCountsMakeOneFigurePerMemberSideBySideAndADrillOnlyTeamA)
{
    struct Case {
        bool drill;
        std::vector<int32_t> sides;
    };
    const Case cases[] = {{false, {0, 0, 0, 1}}, {true, {0, 0, 0}}};
    for (const Case& c : cases) {
        SkivorPopulationSpec spec = Spec();
        spec.practiceDrill = c.drill;
        const SkivorPopulation built = SkivorFiguresStart(spec);
        EXPECT_EQ(built.figures, c.sides.size()) << "drill " << c.drill;
        EXPECT_EQ(SkivorFigureCount(), 4u) << "the table has room for both teams";
        std::vector<int32_t> sides;
        std::vector<uint8_t> roles;
        for (uint32_t i = 0; i < SkivorFigureCount(); ++i) {
            if (const SkivorFigure* figure = SkivorFigureAt(i)) {
                EXPECT_EQ(figure->index, i);
                sides.push_back(figure->side);
                roles.push_back(figure->role);
            }
        }
        EXPECT_EQ(sides, c.sides);
        EXPECT_EQ(roles[0], 0);
        EXPECT_EQ(roles[1], 1);
        EXPECT_EQ(roles[2], 1);
        EXPECT_EQ(SkivorStaffCount(1), c.drill ? 0u : 1u);
        EXPECT_EQ(SkivorFigureCreate(0, 0, 0), nullptr) << "an index already taken";
        EXPECT_EQ(SkivorFigureCreate(4, 0, 0), nullptr) << "past the table";
    }
    SkivorFiguresStop();
    EXPECT_EQ(SkivorFigureCount(), 0u);
    EXPECT_EQ(GameObjCreate(kObjSkivor, 0, nullptr), nullptr) << "the type is gone with the population";
    EXPECT_EQ(GameObjListCount(list_, GameObjCount::Linked), 0u);
}

TEST_F(SkivorFiguresTest, EachFigureStandsOnAShadowThatFollowsHimAndGoesWithHim)
{
    const SkivorPopulation built = SkivorFiguresStart(Spec());
    ASSERT_TRUE(BlobShadowsRunning()) << "the population brings its shadows";
    ASSERT_EQ(BlobShadows().size(), built.figures);
    SkivorFigurePlace(1, core::Vec3T{3, 4, 0}, 0);
    const auto his = std::ranges::find(BlobShadows(), static_cast<const void*>(SkivorFigureAt(1)), &BlobShadow::owner);
    ASSERT_NE(his, BlobShadows().end());
    EXPECT_EQ(his->position->x, 3);
    EXPECT_EQ(his->position->y, 4);
    EXPECT_EQ(BlobShadowsVisible(), built.figures);
    SkivorFigureAt(1)->shown = false;
    EXPECT_EQ(BlobShadowsVisible(), built.figures - 1) << "a hidden figure casts none";
    SkivorFiguresStop();
    EXPECT_FALSE(BlobShadowsRunning()) << "and takes them with it";
}

TEST_F(SkivorFiguresTest, HeadSkivorCharactersStartBlankAndHiddenUnlessTheGameNamesThem)
{
    SkivorPopulationSpec spec = Spec();
    spec.heads = 2;
    const SkivorPopulation built = SkivorFiguresStart(spec);
    EXPECT_EQ(built.Count(), 6u);
    ASSERT_EQ(HeadSkivorCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_NE(HeadSkivorAt(i), nullptr);
        EXPECT_EQ(HeadSkivorAt(i)->person, -1);
        EXPECT_FALSE(HeadSkivorVisible(i));
    }
    EXPECT_EQ(HeadSkivorByPerson(skivors_[0]), nullptr);
    HeadSkivorSetPerson(1, skivors_[0], kSkivorPersonKind, kNoFigureTint, false);
    EXPECT_EQ(HeadSkivorByPerson(skivors_[0]), HeadSkivorAt(1));

    spec.headsNamed = true;
    (void)SkivorFiguresStart(spec);
    EXPECT_EQ(HeadSkivorCount(), 2u);
    EXPECT_EQ(HeadSkivorAt(0), nullptr) << "the game makes its named characters itself";
}

TEST_F(SkivorFiguresTest, WithTheSwitchOffNoFigureIsDrawnButItsChangeStillRuns)
{
    const SkivorPopulation built = SkivorFiguresStart(Spec());
    SkivorFigureServiceOn(built.figures, 0);
    SkivorFigureSetSkivor(0, skivors_[0], kNoFigureTint, false);
    SkivorFigureSetSkivor(1, skivors_[1], kNoFigureTint, false);
    EXPECT_TRUE(SetSkivorFigureDrawSwitch(false));
    int32_t frames = 0;
    while (!(SkivorChangeReady(0) && SkivorChangeReady(1)) && frames < 50) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(SkivorChangeReady(0) && SkivorChangeReady(1)) << "the changes went on with the switch off";
    EXPECT_EQ(FigureDrawCount(0), 0u);
    EXPECT_FALSE(SetSkivorFigureDrawSwitch(true));
    Frame();
    EXPECT_EQ(FigureDrawCount(0), 1u);
    EXPECT_EQ(FigureDrawCount(1), 1u);
    EXPECT_EQ(FigureDrawCount(2), 0u) << "a figure that shows nobody yet is not ready";

    SkivorStaffShowFirstOnly(0);
    EXPECT_TRUE(SkivorStaffShown(0, 0));
    EXPECT_FALSE(SkivorStaffShown(0, 1));
    Frame();
    EXPECT_EQ(FigureDrawCount(0), 2u);
    EXPECT_EQ(FigureDrawCount(1), 1u) << "a member taken off show is not drawn";
}

TEST_F(SkivorFiguresTest, EachStaffFigureShowsTheRowThatTheRosterNamesForItsSideAndRole)
{
    SkivorPopulationSpec spec = Spec();
    spec.teamA[kFigureOwnerRole] = 1;
    std::vector<std::pair<int32_t, uint8_t>> asked;
    spec.personOf = [&](int32_t side, uint8_t role) {
        asked.emplace_back(side, role);
        return role == kFigureOwnerRole ? 7 : skivors_[static_cast<size_t>(side)];
    };
    const SkivorPopulation built = SkivorFiguresStart(spec);
    SkivorFigureServiceOn(built.figures, 0);
    const std::vector<std::pair<int32_t, uint8_t>> expected{{0, 0}, {0, 1}, {0, 1}, {0, kFigureOwnerRole}, {1, 0}};
    EXPECT_EQ(asked, expected) << "one question for each member, side by side and role by role";
    const std::vector<int32_t> persons{skivors_[0], skivors_[0], skivors_[0], 7, skivors_[1]};
    for (uint32_t i = 0; i < persons.size(); ++i) {
        ASSERT_NE(SkivorFigureAt(i), nullptr);
        EXPECT_EQ(SkivorFigureAt(i)->person, persons[i]) << "figure " << i;
    }
    // Made with their people's looks, they are drawn in the first frame: nothing waits for a change never asked.
    Frame();
    for (uint32_t i = 0; i < persons.size(); ++i)
        EXPECT_EQ(FigureDrawCount(i), 1u) << "figure " << i;
    // Asked to show another, a figure's looks are changed; asked to show the one he shows, nothing is queued.
    SkivorFigureSetSkivor(0, skivors_[1], kNoFigureTint, false);
    SkivorFigureSetSkivor(4, skivors_[1], kNoFigureTint, false);
    EXPECT_TRUE(SkivorChangeQueued(0));
    EXPECT_FALSE(SkivorChangeQueued(4));
    EXPECT_EQ(SkivorFigureAt(0)->person, skivors_[1]) << "the figure keeps whom he shows now";
}

TEST_F(SkivorFiguresTest, AHeadSkivorCharacterIsDrawnOnlyOnceShownAndItsChangeIsReady)
{
    SkivorPopulationSpec spec = Spec();
    spec.heads = 1;
    const SkivorPopulation built = SkivorFiguresStart(spec);
    SkivorFigureServiceOn(built.figures, built.heads);
    const uint32_t record = built.figures;
    HeadSkivorSetPerson(0, skivors_[1], kSkivorPersonKind, kNoFigureTint, false);
    EXPECT_TRUE(SkivorChangeQueued(record));
    // The change waits out its delay, then streams the character's textures one read a frame.
    for (int32_t frame = 0; frame < 50 && !SkivorChangeReady(record); ++frame)
        Frame();
    EXPECT_TRUE(SkivorChangeReady(record));
    EXPECT_EQ(FigureDrawCount(record), 0u) << "a hidden character is not drawn, ready or not";

    HeadSkivorSetPerson(0, skivors_[0], kSkivorPersonKind, kNoFigureTint, false);
    HeadSkivorSetVisible(0, true);
    uint32_t drawnWhileChanging = 0;
    for (int32_t frame = 0; frame < 50 && !SkivorChangeReady(record); ++frame) {
        drawnWhileChanging = FigureDrawCount(record);
        Frame();
    }
    ASSERT_TRUE(SkivorChangeReady(record));
    EXPECT_EQ(drawnWhileChanging, 0u) << "not drawn while its new looks are built";
    const uint32_t before = FigureDrawCount(record);
    Frame();
    EXPECT_EQ(FigureDrawCount(record), before + 1);
}

// A head skivor is an entity of his own: the staff kind of script, empty until a scene gives him commands, his own
// layers and track list of the players' set, and a frame that puts him where his entity stands, his tracks turned a
// quarter round to the models' heading; frozen, he keeps his place.
TEST_F(SkivorFiguresTest, AHeadSkivorStandsWhereHisEntityStandsWithHisTracksTurnedToTheModels)
{
    SkivorPopulationSpec spec = Spec();
    spec.heads = 1;
    (void)SkivorFiguresStart(spec);
    EXPECT_EQ(HeadSkivorEntityOf(1), nullptr);
    match::FieldEntity* entity = HeadSkivorEntityOf(0);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->kind, match::EntityKind::Staff);
    ASSERT_NE(entity->Script(), nullptr);
    EXPECT_TRUE(entity->Script()[0].Empty());
    ASSERT_NE(entity->Layers(), nullptr);
    ASSERT_NE(entity->TrackList(), nullptr);
    EXPECT_EQ(entity->TrackList()->set, 2u);
    EXPECT_EQ(entity->Tracks().size(), size_t{kHeadSkivorTracks});

    constexpr core::Angle kEighthTurn = 0x200000;
    HeadSkivorSetPlacement(0, {3.0f, -4.0f, 0.5f}, kEighthTurn, 7);
    Frame();
    const Character* character = HeadSkivorCharacter(0);
    ASSERT_NE(character, nullptr);
    EXPECT_FLOAT_EQ(character->position.x, 3.0f);
    EXPECT_FLOAT_EQ(character->position.y, -4.0f);
    EXPECT_EQ(character->heading, kEighthTurn);
    EXPECT_EQ(entity->TrackList()->heading, kEighthTurn + 0x400000);
    EXPECT_FLOAT_EQ(entity->world[core::kRowPosition][0], 3.0f) << "the entity's matrices follow him";

    HeadSkivorSetFrozen(0, true);
    EXPECT_TRUE(HeadSkivorSetPose(0, {9.0f, 9.0f, 0.0f}, kNoPoseClip));
    Frame();
    EXPECT_FLOAT_EQ(character->position.x, 3.0f) << "a frozen character keeps his place";
    HeadSkivorSetFrozen(0, false);
    Frame();
    EXPECT_FLOAT_EQ(character->position.x, 9.0f);
}

TEST_F(SkivorFiguresTest, ALoadedCareersUserIsShownOnBothFiguresOfAnEnabledPairOnly)
{
    const SkivorPopulation built = SkivorFiguresStart(Spec());
    SkivorFigureServiceOn(built.figures, 0);
    SkivorPairShowPerson(0, skivors_[0]);
    EXPECT_FALSE(SkivorChangeQueued(0)) << "a pair that is not enabled shows nobody";
    SkivorPairSet(0, true, 0, 1);
    SkivorPairShowPerson(0, skivors_[0]);
    EXPECT_TRUE(SkivorChangeQueued(0));
    EXPECT_TRUE(SkivorChangeQueued(1));
    EXPECT_FALSE(SkivorChangeQueued(2));
}

TEST_F(SkivorFiguresTest, ABustSlotIsAHeadCharacterThatShowsItsPersonOnceHisLooksAreBuilt)
{
    SkivorPopulationSpec spec = Spec();
    spec.heads = 1;
    const SkivorPopulation built = SkivorFiguresStart(spec);
    SkivorFigureServiceOn(built.figures, built.heads);
    EXPECT_EQ(BustAt(1), nullptr) << "no character, no slot";
    Bust* bust = BustAt(0);
    ASSERT_NE(bust, nullptr);
    EXPECT_EQ(BustRecord(*bust), built.figures);
    BustLoad(0, skivors_[0], kBustSkivor, kBustOfficeLight);
    EXPECT_EQ(BustAt(0)->flags, kBustLoading);
    EXPECT_EQ(HeadSkivorAt(0)->person, skivors_[0]);
    for (int32_t frame = 0; frame < 50 && (BustAt(0)->flags & kBustShown) == 0; ++frame)
        Frame();
    EXPECT_EQ(BustAt(0)->flags, kBustShown);
    EXPECT_EQ(BustAt(0)->person, skivors_[0]);
    SkivorFiguresStop();
    EXPECT_EQ(BustAt(0), nullptr) << "the slots went with the characters";
}

TEST_F(SkivorFiguresTest, TwentyVisitsOfTheOfficesFiguresLeaveTheHeapsAndTheirListsAsTheyWere)
{
    SkivorPopulationSpec spec = Spec();
    spec.heads = 2;
    spec.scene = SkivorSceneKind::Office;
    const core::MemHeapStats before = core::MemStats(core::MemHeapId::Main);
    const uint32_t candidatesBefore = LodCandidateCount(LodList::People);
    for (int visit = 0; visit < 20; ++visit) {
        const SkivorPopulation built = SkivorFiguresStart(spec);
        ASSERT_EQ(built.textures, SkivorTextureResult::Ok) << "visit " << visit;
        SkivorFigureServiceOn(built.figures, built.heads);
        SkivorFigureSetSkivor(0, skivors_[visit % 2], kNoFigureTint, false);
        HeadSkivorSetPerson(0, skivors_[1 - visit % 2], kSkivorPersonKind, kNoFigureTint, false);
        HeadSkivorSetVisible(0, true);
        for (int32_t frame = 0; frame < 100 && !(SkivorChangeReady(0) && SkivorChangeReady(built.figures)); ++frame)
            Frame();
        ASSERT_TRUE(SkivorChangeReady(0) && SkivorChangeReady(built.figures)) << "visit " << visit;
        SkivorFigureServiceOff();
        SkivorFiguresStop();
    }
    const core::MemHeapStats after = core::MemStats(core::MemHeapId::Main);
    EXPECT_EQ(after.usedBlocks, before.usedBlocks);
    EXPECT_EQ(after.usedBytes, before.usedBytes);
    EXPECT_EQ(LodCandidateCount(LodList::People), candidatesBefore);
    EXPECT_EQ(anim::StreamPoolsOutstanding(), 0u);
    EXPECT_EQ(SkivorTextureFigureCount(), 0u) << "the texture slots went with the figures";
}

TEST_F(SkivorFiguresTest, TheEyebrowsGroupShowsOnlyOnAFigureWhosePersonHasEyebrows)
{
    constexpr uint32_t kEyebrowsGroup = 2;
    constexpr int32_t kNoSuchStyle = 255;
    constexpr int32_t kThinBrows = 12;
    ASSERT_EQ(tdb::DbExec("update SKVR set CHEB = ? where CCID = ?"_q, kNoSuchStyle, skivors_[0]), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CHEB = ? where CCID = ?"_q, kThinBrows, skivors_[1]), tdb::DbResult::Ok);
    SkivorPopulationSpec spec = Spec();
    spec.personOf = [&](int32_t side, uint8_t) { return skivors_[static_cast<size_t>(side)]; };
    const SkivorPopulation built = SkivorFiguresStart(spec);
    ASSERT_EQ(built.figures, 4u);
    const std::array<bool, 4> hasBrows{false, false, false, true};
    for (uint32_t i = 0; i < hasBrows.size(); ++i) {
        ASSERT_EQ(SkivorLooksGet(i, LooksValue::EyebrowId) != 0, hasBrows[i]) << "figure " << i;
        EXPECT_EQ(SkivorSwapGet(i, kEyebrowsGroup), hasBrows[i] ? 0 : kSwapHidden) << "figure " << i;
    }
    // An edit of the eyebrows takes effect on the group, whatever variant it held.
    struct Case {
        int32_t eyebrowId;
        int8_t variant;
    };
    for (const Case c : {Case{0, kSwapHidden}, Case{1, 0}}) {
        SkivorSwapSet(3, kEyebrowsGroup, 3);
        SkivorLooksSet(3, LooksValue::EyebrowId, c.eyebrowId);
        SkivorEyebrowSwap(3);
        EXPECT_EQ(SkivorSwapGet(3, kEyebrowsGroup), c.variant) << "eyebrow id " << c.eyebrowId;
    }
    SkivorEyebrowSwap(SkivorFigureCount());  // a figure outside the table is left alone
}

// A figure flagged for the separate hand models wears both, each showing its hand's group, and his body's own hands
// are hidden; any other figure, or a flagged one forced to, shows his body's hands and has empty hand displays. A
// change of looks, which dresses a figure's swap groups afresh, leaves him the hands his flag gives once he is drawn.
TEST_F(SkivorFiguresTest, AFigureFlaggedForTheHandModelsWearsThemInPlaceOfHisBodysHands)
{
    SkivorPopulationSpec spec = Spec();
    spec.figureFlags = kFigureHandModels;
    const SkivorPopulation built = SkivorFiguresStart(spec);
    ASSERT_TRUE(built.models);
    const std::array<const LodSet*, kSkivorHands> sets{SkivorHandSet(SkivorHand::Left),
                                                       SkivorHandSet(SkivorHand::Right)};
    ASSERT_NE(sets[0], nullptr) << "the starter hands are in the shared file";
    ASSERT_NE(sets[1], nullptr);
    const auto wearsHands = [&](uint32_t index) {
        const SkivorHandDisplays* displays = SkivorFigureHandDisplays(index);
        EXPECT_NE(displays, nullptr);
        for (size_t hand = 0; hand < kSkivorHands; ++hand) {
            const PartDrawRecord& record = (*displays)[hand].record;
            EXPECT_EQ(record.view, LodEntryAt(*sets[hand], 0)) << "hand " << hand;
            EXPECT_EQ(record.swap.variants[0], 0) << "hand " << hand;
            // The hand's group lists every cluster of the hand model: palm, fingers and thumb.
            EXPECT_EQ(record.list.size(), 3u) << "hand " << hand;
        }
        EXPECT_EQ(SkivorSwapGet(index, kBodyHandsGroup), kSwapHidden);
    };
    const auto bodyHands = [&](uint32_t index) {
        const SkivorHandDisplays* displays = SkivorFigureHandDisplays(index);
        ASSERT_NE(displays, nullptr);
        for (const SkivorPartDisplay& display : *displays) {
            EXPECT_EQ(display.record.view, nullptr);
            EXPECT_TRUE(display.record.list.empty());
        }
        EXPECT_EQ(SkivorSwapGet(index, kBodyHandsGroup), 0);
    };
    wearsHands(0);
    EXPECT_EQ(SkivorFigureAt(0)->models[kFigureLeftHandSet], sets[0]);

    SkivorFigureHands(*SkivorFigureAt(0), HandsForce::BodyHands);
    bodyHands(0);
    SkivorFigureAt(1)->flags = 0;
    SkivorFigureHands(*SkivorFigureAt(1), HandsForce::AsFlagged);
    bodyHands(1);

    // A change dresses the figures afresh; drawn, each has the hands his flag gives again.
    SkivorFigureServiceOn(built.figures, 0);
    SkivorFigureSetSkivor(0, skivors_[1], kNoFigureTint, false);
    SkivorFigureSetSkivor(1, skivors_[1], kNoFigureTint, false);
    for (int32_t frame = 0; frame < 50 && !(SkivorChangeReady(0) && SkivorChangeReady(1)); ++frame)
        Frame();
    ASSERT_TRUE(SkivorChangeReady(0) && SkivorChangeReady(1));
    Frame();
    EXPECT_GT(FigureDrawCount(0), 0u);
    wearsHands(0);
    bodyHands(1);
    // Without both hand models a flagged figure keeps his body's hands rather than none.
    SkivorFigureAt(0)->models[kFigureRightHandSet] = nullptr;
    Frame();
    bodyHands(0);

    SkivorFiguresStop();
    EXPECT_EQ(SkivorFigureHandDisplays(0), nullptr);
}

// Only a match's figures breathe: each has an emitter at the head, waiting 100 ticks and a random 0 to 39 more, that
// is enabled while the match's switch is on and stopped while it is off, and none of it while the figures' breathing
// is off. The office's have none.
TEST_F(SkivorFiguresTest, AMatchsFiguresBreatheWhileTheSwitchIsOnAndTheOfficesNever)
{
    SkivorPopulationSpec spec = Spec();
    spec.figureFlags = kFigureBreathRate;
    spec.scene = SkivorSceneKind::Office;
    (void)SkivorFiguresStart(spec);
    EXPECT_EQ(SkivorFigureAt(0)->breath, nullptr);

    spec.scene = SkivorSceneKind::Match;
    (void)SkivorFiguresStart(spec);
    SkivorFigure& figure = *SkivorFigureAt(0);
    ASSERT_NE(figure.breath, nullptr);
    const BreathEmitter& breath = *figure.breath;
    EXPECT_EQ(breath.bone, 13);
    EXPECT_GE(breath.countdown, 100.0f);
    EXPECT_LT(breath.countdown, 140.0f);
    EXPECT_FLOAT_EQ(breath.strength, 0.04f);

    EXPECT_FALSE(SkivorBreathingSet(true)) << "the switch starts on";
    const float before = breath.countdown;
    SkivorFigureBreathStep(figure);
    EXPECT_TRUE(breath.enabled);
    EXPECT_FLOAT_EQ(breath.countdown, before - 1.0f);
    EXPECT_FLOAT_EQ(breath.strength, 1.0f) << "a figure flagged for it puffs in full";
    EXPECT_TRUE(SkivorBreathingSet(false));
    SkivorFigureBreathStep(figure);
    EXPECT_FLOAT_EQ(breath.countdown, before - 1.0f) << "the figures' breathing is off";
    SkivorFigureBreathing(true);
    SkivorFigureBreathStep(figure);
    EXPECT_FALSE(breath.enabled) << "the match's switch is off";
    EXPECT_TRUE(SkivorBreathingSet(true));
    SkivorFigureBreathStep(figure);
    EXPECT_TRUE(breath.enabled);
}

// An emitter waits out its countdown and falls due; on a day at freezing or below an enabled one puffs and, once the
// puff has faded, waits again; on a warmer day, or disabled, a due emitter only waits again.
TEST(BreathEmitterTest, PuffsOnlyWhenDueEnabledAndCold)
{
    static std::optional<int32_t> temperature;
    BreathSetHooks({.temperature = [] { return temperature; }});
    const core::Mat4 head = core::Mat4Identity();
    struct Case {
        std::optional<int32_t> degrees;
        bool enabled;
        bool puffs;
    };
    for (const Case& c :
         {Case{32, true, true}, Case{33, true, false}, Case{10, false, false}, Case{std::nullopt, true, false}}) {
        SCOPED_TRACE(c.degrees.value_or(-1000));
        temperature = c.degrees;
        BreathEmitter emitter = BreathEmitterMake(kBreathBone, 4, 0);
        EXPECT_FLOAT_EQ(emitter.countdown, 4.0f);
        if (c.enabled)
            BreathEmitterEnable(emitter);
        for (int tick = 0; tick < 4; ++tick) {
            EXPECT_EQ(emitter.state, BreathState::Waiting);
            BreathEmitterStep(emitter, 1.0f, head);
        }
        EXPECT_EQ(emitter.state, BreathState::Due);
        const int32_t live = pending::ParticleEffectsLive();
        BreathEmitterStep(emitter, 1.0f, head);
        EXPECT_EQ(emitter.state, c.puffs ? BreathState::Puffing : BreathState::Waiting);
        EXPECT_EQ(pending::ParticleEffectsLive(), live + (c.puffs ? 1 : 0));
        if (c.puffs) {
            BreathEmitterStep(emitter, 1.0f, head);
            EXPECT_EQ(emitter.state, BreathState::Waiting) << "the faded puff is let go";
            EXPECT_EQ(pending::ParticleEffectsLive(), live);
            EXPECT_FLOAT_EQ(emitter.countdown, 4.0f);
        }
    }
    BreathSetHooks({});
}

/// The menus' side poses: a new one is kept, the same one again or one for a locked or unknown side is refused.
TEST(SideFigureState, KeepsANewStateUnlessUnchangedOrLocked)
{
    const SideFigureState pose{1, 2, 3};
    EXPECT_TRUE(SideFigureStateSet(1, pose));
    EXPECT_EQ(SideFigureStateOf(1), pose);
    EXPECT_FALSE(SideFigureStateSet(1, pose)) << "unchanged";
    SideFigureStateLock(1, true);
    EXPECT_FALSE(SideFigureStateSet(1, {1, 0, 1})) << "locked";
    EXPECT_EQ(SideFigureStateOf(1), pose);
    SideFigureStateLock(1, false);
    EXPECT_TRUE(SideFigureStateSet(1, {1, 0, 1}));
    EXPECT_FALSE(SideFigureStateSet(2, pose)) << "only sides 0 and 1";
    EXPECT_FALSE(SideFigureStateSet(-1, pose));
    EXPECT_EQ(SideFigureStateOf(2), SideFigureState{});
}

}  // namespace
}  // namespace render
