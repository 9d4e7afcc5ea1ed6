// The figures' motion on the starter animation data: a figure that was given no clip idles, its head swaying, and
// the sit clip brings its pelvis down from standing height to the chair's, as the clip is authored.
#include "render/figures/figure_motion.h"

#include "anim/anim_setup.h"
#include "anim/bank_table.h"
#include "anim/figure_skeleton.h"
#include "anim/people_clips.h"
#include "anim/ramp.h"
#include "anim/tracks.h"
#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "office/people/actor_rows.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_figures.h"
#include "render/scene/game_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace render {
namespace {

class FigureMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / anim::kAnimDataFile, std::ios::binary);
        const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
        // The file is read as char and copied over, and the bytes are kept in a member because
        // file_ is opened on them. A missing file leaves them empty, which the assertion below
        // catches.
        bytes_.resize(chars.size());
        std::memcpy(bytes_.data(), chars.data(), chars.size());
        ASSERT_FALSE(bytes_.empty()) << "animdata.dat was not compiled";
        constexpr uint32_t kHeapBytes = 4 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        file_ = core::ResOpenMemory(bytes_, "animdata.mem");
        ASSERT_NE(file_, nullptr);
        (void)core::AngleMathInit();
        (void)anim::AnimSystemStart(anim::BankFormat::Plain);
        ASSERT_EQ(anim::RampKindsInit(anim::kBuiltInRampKinds), core::ErrorCode::Ok);
        anim::BankTableConfig config;
        config.file = file_;
        // Two slots hold the people's bank and, in the test of a scene's own bank, that bank
        // beside it.
        config.bankSlots = 2;
        ASSERT_EQ(anim::AnimBankTableInit(config), core::ErrorCode::Ok);
        ASSERT_EQ(anim::AnimEntryCacheInit(office::kActorSceneBankSet + 1), core::ErrorCode::Ok);
        ASSERT_EQ(anim::AnimBankLoad(anim::kPeopleBankItem, nullptr), core::ErrorCode::Ok);
        // The skeleton is an item of the same file, so its buffer is sized from there and filled
        // before the figures' motion starts.
        std::vector<std::byte> skeleton(core::ResGetItemSize(file_, anim::kFigureSkeletonItem));
        ASSERT_EQ(core::ResReadItem(file_, anim::kFigureSkeletonItem, skeleton), core::ErrorCode::Ok);
        ASSERT_TRUE(FigureMotionsStart(skeleton));
    }
    // Takes things down against the order of SetUp: the figures, then the entry cache and bank
    // table, then the resource file, and the heap last.
    void TearDown() override
    {
        FigureMotionsStop();
        anim::AnimEntryCacheFree();
        anim::AnimBankTableShutdown();
        anim::RampKindsFree();
        (void)anim::AnimSystemStop();
        // SetUp can stop before the file is opened, and TearDown still runs.
        if (file_ != nullptr)
            (void)core::ResClose(file_);
        (void)core::ResShutdown();
        core::MemShutdown();
    }

    // A bone's place is the position row of its matrix; rows 0 to 2 hold the rotation, on which
    // the head's sway is measured.
    static core::Vec3T PlaceOf(const Character& character, uint32_t bone)
    {
        const core::Mat4& m = character.boneMatrices[bone];
        return {m[core::kRowPosition][0], m[core::kRowPosition][1], m[core::kRowPosition][2]};
    }

    std::vector<std::byte> bytes_;
    core::ResFileT* file_ = nullptr;
};

TEST_F(FigureMotionTest, AFigureGivenNoClipIdlesAndItsHeadSways)
{
    Character character;
    // No clip has been played for record 0; the first step alone gives it the idle.
    FigureMotionStep(0, character, 1.0f);
    EXPECT_EQ(FigureMotionClip(0), anim::kAnimIdle);
    ASSERT_GE(character.boneMatrices.size(), size_t{anim::kFigureBoneCount});
    EXPECT_NEAR(PlaceOf(character, anim::kBonePelvis).y, anim::kFigurePelvisHeight, 0.02f) << "standing";
    // A copy, not a reference: the steps below write new matrices into character, and the sway is
    // measured against this first pose.
    const core::Mat4 head = character.boneMatrices[anim::kBoneHead];
    for (int tick = 0; tick < 300; ++tick)
        FigureMotionStep(0, character, 1.0f);
    // The greatest change of one element in rows 0 to 2 and columns 0 to 2. The position row is
    // left out, so a head that merely shifted would not pass.
    float moved = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            moved = std::max(moved, std::abs(character.boneMatrices[anim::kBoneHead][row][column] - head[row][column]));
    EXPECT_GT(moved, 0.01f) << "the idle clip turns the head";
}

TEST_F(FigureMotionTest, SittingBringsThePelvisDownToTheChair)
{
    Character character;
    ASSERT_TRUE(FigureMotionPlay(3, anim::kAnimSit));
    EXPECT_EQ(FigureMotionClip(3), anim::kAnimSit);
    // A step of zero ticks works out the pose without moving the clip on, so this is its first
    // frame.
    FigureMotionStep(3, character, 0.0f);
    EXPECT_NEAR(PlaceOf(character, anim::kBonePelvis).y, 1.0f, 0.02f) << "the clip starts standing";
    // 40 keys of 24 sixteenths of a tick each.
    for (int tick = 0; tick < 70; ++tick)
        FigureMotionStep(3, character, 1.0f);
    // The clip lasts 39 gaps x 24 / 16 = 58.5 ticks, so 70 ticks run past its end. A pelvis at
    // 0.55 shows that the last pose is held and the clip does not start again.
    EXPECT_NEAR(PlaceOf(character, anim::kBonePelvis).y, 0.55f, 0.03f) << "and ends on the chair";
    EXPECT_LT(PlaceOf(character, anim::kBoneLeftKnee).y, 0.7f);
    EXPECT_FALSE(FigureMotionPlay(3, 999)) << "a clip the bank lacks is not played";
}

TEST_F(FigureMotionTest, AResetFigureIdlesAgainFromTheIdleClipsFirstFrame)
{
    Character fresh;
    FigureMotionStep(7, fresh, 0.0f);
    // One figure sat down, another idled for a while: after a reset both stand where an untouched figure stands.
    struct Case {
        uint32_t record;
        uint16_t clip;
    };
    // The idle case adds something to the sit: after 70 ticks the clip is already the right one
    // but part way on, so a reset that merely left it playing would fail.
    for (const Case c : {Case{3, anim::kAnimSit}, Case{4, anim::kAnimIdle}}) {
        Character character;
        ASSERT_TRUE(FigureMotionPlay(c.record, c.clip));
        for (int tick = 0; tick < 70; ++tick)
            FigureMotionStep(c.record, character, 1.0f);
        FigureMotionReset(c.record);
        EXPECT_EQ(FigureMotionClip(c.record), anim::kAnimIdle) << "clip " << c.clip;
        // Zero ticks again, as for fresh. Anything left of the sit, such as a fade from it, would
        // show as more than 1e-5.
        FigureMotionStep(c.record, character, 0.0f);
        // The sizes are compared first, because the loop indexes both lists by fresh's bones.
        ASSERT_EQ(character.boneMatrices.size(), fresh.boneMatrices.size());
        for (size_t bone = 0; bone < fresh.boneMatrices.size(); ++bone)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    EXPECT_NEAR(character.boneMatrices[bone][row][column], fresh.boneMatrices[bone][row][column], 1e-5f)
                        << "clip " << c.clip << " bone " << bone;
    }
}

TEST_F(FigureMotionTest, ANewClipFadesInOverTenTicksWhileTheOldOneFadesOut)
{
    // The largest difference in one matrix element over all bones, rotation and position alike. It
    // indexes b by a's bones, so b needs at least as many.
    const auto apart = [](const Character& a, const Character& b) {
        float most = 0;
        for (size_t bone = 0; bone < a.boneMatrices.size(); ++bone)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    most =
                        std::max(most, std::abs(a.boneMatrices[bone][row][column] - b.boneMatrices[bone][row][column]));
        return most;
    };
    // One figure idles a while before it sits; the other sits from nothing, and takes the clip at once.
    Character idled;
    for (int tick = 0; tick < 30; ++tick)
        FigureMotionStep(1, idled, 1.0f);
    ASSERT_TRUE(FigureMotionPlay(1, anim::kAnimSit));
    ASSERT_TRUE(FigureMotionPlay(2, anim::kAnimSit));
    Character fresh;
    for (int tick = 1; tick <= 10; ++tick) {
        // Both sit clips advance together, so whatever tells the two poses apart is the idle's
        // remaining share.
        FigureMotionStep(1, idled, 1.0f);
        FigureMotionStep(2, fresh, 1.0f);
        if (tick == 5) {
            EXPECT_GT(apart(idled, fresh), 1e-3f) << "half way the idle still shows";
        }
    }
    EXPECT_LT(apart(idled, fresh), 1e-5f) << "after ten ticks only the sit is left";
}

TEST_F(FigureMotionTest, AScenesOwnBankPlaysItsClipForTheClipsLength)
{
    // The first scene of the office's seating row: a bank of its own that holds the people's clips.
    const auto item = static_cast<int32_t>(office::kActorRows[8].animationBase);
    ASSERT_EQ(anim::AnimBankLoad(item, nullptr), core::ErrorCode::Ok);
    // Playing goes by slot, not by item number, so the loaded bank's slot is looked up first.
    const uint32_t slot = anim::AnimBankFindById(item);
    ASSERT_NE(slot, anim::kNoSlot);
    ASSERT_TRUE(FigureMotionPlayFrom(5, slot, anim::kAnimSit));
    EXPECT_EQ(FigureMotionClip(5), anim::kAnimSit);
    EXPECT_EQ(FigureMotionKeys(5), 40u);
    EXPECT_FLOAT_EQ(FigureMotionLength(5), 58.5f) << "from the first of 40 keys to the last, 24 sixteenths apart";
    Character character;
    for (int tick = 0; tick < 70; ++tick)
        FigureMotionStep(5, character, 1.0f);
    EXPECT_NEAR(PlaceOf(character, anim::kBonePelvis).y, 0.55f, 0.03f) << "the scene's sit ends on the chair too";
    ASSERT_TRUE(FigureMotionPlayFrom(5, slot, anim::kAnimTalk));
    EXPECT_FLOAT_EQ(FigureMotionLength(5), 120.0f) << "a loop runs on to its first pose: 60 steps of two ticks";
    EXPECT_FALSE(FigureMotionPlayFrom(5, slot, 999)) << "a clip the bank lacks";
    EXPECT_FALSE(FigureMotionPlayFrom(5, slot + 1, anim::kAnimSit)) << "a slot that holds no bank";
    // A refused start does not leave the talk clip running: the figure drops to clip 0 with length
    // 0, so a caller that wants the old clip has to start it again.
    EXPECT_EQ(FigureMotionClip(5), 0) << "nothing plays after a refused start";
    EXPECT_FLOAT_EQ(FigureMotionLength(5), 0.0f);
}

// A head skivor character moves on his own layers in his own frame: he idles from his making, and the pose's clip
// sits him down on them, as a figure's sit clip does.
TEST_F(FigureMotionTest, AHeadSkivorIdlesOnHisOwnLayersAndSitsWhenHisPoseSaysSo)
{
    ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
    ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
    ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
    GameObjList* list = GameObjListMake(8, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
    ASSERT_NE(list, nullptr);
    HeadSkivorsStart(1, 0, list, false);
    ASSERT_NE(HeadSkivorCreate(0, -1, kSkivorPersonKind, 0), nullptr);
    const match::FieldEntity* entity = HeadSkivorEntityOf(0);
    ASSERT_NE(entity, nullptr);
    // The character is moved by running the list's stage, once for each tick, and not by
    // FigureMotionStep.
    const auto step = [list](int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
            GameObjListRunStage(list, 1, 0);
    };
    step(1);
    // A reference, so the checks after later steps read the current pose without asking for the
    // character again.
    const Character& character = *HeadSkivorCharacter(0);
    EXPECT_EQ(entity->CurrentAnimId(), anim::kAnimIdle);
    ASSERT_GE(character.boneMatrices.size(), size_t{anim::kFigureBoneCount});
    EXPECT_NEAR(PlaceOf(character, anim::kBonePelvis).y, anim::kFigurePelvisHeight, 0.02f) << "standing";

    ASSERT_TRUE(HeadSkivorSetPose(0, {1.0f, 2.0f, 0.0f}, anim::kAnimSit));
    // As many ticks as in the figure's own sit test, which is past the clip's 58.5.
    step(70);
    EXPECT_EQ(entity->CurrentAnimId(), anim::kAnimSit);
    EXPECT_NEAR(PlaceOf(character, anim::kBonePelvis).y, 0.55f, 0.03f) << "on the chair";
    EXPECT_FALSE(HeadSkivorSetPose(0, {1.0f, 2.0f, 0.0f}, 999)) << "a clip the bank lacks";

    // The characters go before the list they were started with; the object system and the matrix
    // stacks follow, and the heap is left to TearDown.
    HeadSkivorsStop();
    GameObjListDestroy(list);
    (void)GameObjShutdown();
    (void)core::MatStacksShutdown();
}

}  // namespace
}  // namespace render
