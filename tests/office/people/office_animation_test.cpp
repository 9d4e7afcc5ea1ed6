// The office's animation as the game runs it, on the compiled animation data: the manager's director starts a scene
// for the user, the scene's bank comes in through the file system's workers, his figure plays the scene's clip for
// exactly its length at two ticks a frame, and the director then gives him the next scene. A person a meeting seats
// sits down and stays seated, joins the director when a line asks him to pose, and leaves it again with his scene let
// go.
#include "anim/anim_data.h"
#include "anim/bank_table.h"
#include "anim/people_clips.h"
#include "anim/ramp.h"
#include "anim/script.h"
#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "office/people/actor_slots.h"
#include "office/people/office_anim_manager.h"
#include "office/people/staff_commands.h"
#include "render/figures/figure_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace office {
namespace {

constexpr uint32_t kUserFigure = 0;
constexpr float kTicksAFrame = 2.0f;

class OfficeAnimationTest : public anim::testing::AnimDataFileTest {
protected:
    void SetUp() override
    {
        AnimDataFileTest::SetUp();
        (void)core::AngleMathInit();
        (void)anim::AnimSystemStart(anim::BankFormat::Plain);
        ASSERT_EQ(anim::RampKindsInit(anim::kBuiltInRampKinds), core::ErrorCode::Ok);
        anim::BankTableConfig config;
        config.file = file_;
        config.bankSlots = 2;
        config.dynamicSlots = 8;
        ASSERT_EQ(anim::AnimBankTableInit(config), core::ErrorCode::Ok);
        ASSERT_EQ(anim::AnimEntryCacheInit(kActorSceneBankSet + 1), core::ErrorCode::Ok);
        ASSERT_EQ(anim::AnimBankLoad(anim::kPeopleBankItem, nullptr), core::ErrorCode::Ok);
        std::vector<std::byte> skeleton(core::ResGetItemSize(file_, anim::kFigureSkeletonItem));
        ASSERT_EQ(core::ResReadItem(file_, anim::kFigureSkeletonItem, skeleton), core::ErrorCode::Ok);
        ASSERT_TRUE(render::FigureMotionsStart(skeleton));
        match::AssignTablesCreate(match::kAssignKindCount);
        StaffCommandsStart();
        match::SetMatchTimeStep(kTicksAFrame);
    }
    void TearDown() override
    {
        StaffCommandsStop();
        match::AssignTablesDestroy();
        render::FigureMotionsStop();
        anim::AnimEntryCacheFree();
        anim::AnimBankTableShutdown();
        anim::RampKindsFree();
        (void)anim::AnimSystemStop();
        (void)core::AngleMathShutdown();
        AnimDataFileTest::TearDown();
    }

    /// One frame of the office: the workers' reads are delivered, the manager steps, the figure moves on.
    static void Frame(OfficeAnimManager& manager, uint32_t figure = kUserFigure)
    {
        Settle();
        core::ResStreamPoll(0);
        manager.Frame();
        render::Character character;
        render::FigureMotionStep(figure, character, kTicksAFrame);
    }
};

TEST_F(OfficeAnimationTest, TheUsersSceneLastsItsClipAndTheNextOneFollows)
{
    OfficeAnimManager manager(file_);
    const std::array<uint32_t, 1> figures = {kUserFigure};
    ASSERT_TRUE(manager.Begin(figures));
    OfficeCharacter& user = *manager.User();
    int frame = 0;
    for (; frame < 20 && user.HeadCommand() != kStaffSceneCommand; ++frame)
        Frame(manager);
    ASSERT_EQ(user.HeadCommand(), kStaffSceneCommand) << "the first scene began once its bank came in";
    const uint8_t slot = user.Head().bytes[1];
    const ActorSlotRecord* record = ActorSlotGet(slot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->request.members[0], &user);
    const ActorSceneInfo* scene =
        ActorResourceScene(static_cast<uint32_t>(record->request.scene), static_cast<uint8_t>(record->request.row));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(render::FigureMotionClip(kUserFigure), scene->entries[0].animation) << "his figure plays the scene";
    const float length = render::FigureMotionLength(kUserFigure);
    ASSERT_GT(length, 0.0f);

    // The part began in the frame that gave the command; it is over in the frame whose step reaches its length.
    const int frames = static_cast<int>(std::ceil(length / kTicksAFrame));
    for (int played = 1; played < frames; ++played) {
        Frame(manager);
        ASSERT_EQ(user.HeadCommand(), kStaffSceneCommand) << "still playing after " << played << " frames";
    }
    Frame(manager);
    EXPECT_NE(user.HeadCommand(), kStaffSceneCommand) << "over after " << frames << " frames";
    for (int wait = 0; wait < 20 && user.HeadCommand() != kStaffSceneCommand; ++wait)
        Frame(manager);
    ASSERT_EQ(user.HeadCommand(), kStaffSceneCommand) << "the director gave him the next scene";
    EXPECT_NE(ActorSlotGet(user.Head().bytes[1]), nullptr);
    manager.Finish();
    EXPECT_EQ(render::FigureMotionClip(kUserFigure), anim::kAnimIdle) << "let go, he idles on the people's bank";
}

TEST_F(OfficeAnimationTest, APersonJoinsWhenHeMustPoseAndLeavesWithHisSceneLetGo)
{
    constexpr uint32_t kVisitorFigure = 1;
    constexpr int32_t kTalkState = 19;
    OfficeAnimManager manager(file_);
    EXPECT_EQ(manager.PersonFor(kVisitorFigure), nullptr) << "nobody joins a director that has not started";
    ASSERT_TRUE(manager.Begin({}));
    EXPECT_EQ(manager.User(), nullptr) << "outside skivor creation the office begins with nobody";

    manager.PlayOn(kVisitorFigure, kTalkState, 20);
    ASSERT_EQ(manager.People().size(), 1u);
    OfficeCharacter* visitor = manager.PersonFor(kVisitorFigure);
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(manager.People()[0], visitor);
    EXPECT_EQ(manager.PersonFor(kVisitorFigure), visitor) << "one person for one figure";
    EXPECT_EQ(visitor->state, kTalkState);
    EXPECT_EQ(manager.User(), nullptr) << "a visitor never becomes the user";
    const uint8_t actor = manager.Director().ActorOf(visitor);
    ASSERT_NE(actor, kNoActor) << "the talk state has a scene to play";
    for (int frame = 0; frame < 20 && visitor->HeadCommand() != kStaffSceneCommand; ++frame)
        Frame(manager);
    ASSERT_EQ(visitor->HeadCommand(), kStaffSceneCommand) << "his scene began once its bank came in";
    EXPECT_GT(manager.SpanOf(kVisitorFigure), 0u);
    EXPECT_EQ(manager.SpanOf(kVisitorFigure + 1), 0u) << "a figure without a person spans nothing";

    manager.DismissPerson(kVisitorFigure);
    EXPECT_TRUE(manager.People().empty());
    EXPECT_EQ(manager.Director().CharacterCount(), 0u);
    EXPECT_EQ(ActorSlotGet(actor), nullptr) << "his scene is let go with him";
    Frame(manager);  // the director's loop runs on without him
    manager.Finish();
}

TEST_F(OfficeAnimationTest, ASeatedPersonSitsDownStaysSeatedAndSitsAgainAfterHisLine)
{
    constexpr uint32_t kOwnerFigure = 1;
    constexpr int32_t kTalkState = 19;
    OfficeAnimManager manager(file_);
    ASSERT_TRUE(manager.Begin({}));
    manager.SeatPerson(kOwnerFigure);
    OfficeCharacter* owner = manager.PersonFor(kOwnerFigure);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->state, kSeatedState);
    ASSERT_NE(manager.Director().ActorOf(owner), kNoActor) << "the seated state has a scene to play";
    const auto playsSoon = [&](uint16_t clip) {
        for (int frame = 0; frame < 20; ++frame) {
            if (owner->HeadCommand() == kStaffSceneCommand && render::FigureMotionClip(kOwnerFigure) == clip)
                return true;
            Frame(manager, kOwnerFigure);
        }
        return false;
    };
    ASSERT_TRUE(playsSoon(anim::kAnimSit)) << "he sits down once his scene's bank came in";

    // Well past the clip's end he is still in his chair, not standing up to idle.
    const int frames = static_cast<int>(std::ceil(render::FigureMotionLength(kOwnerFigure) / kTicksAFrame));
    ASSERT_GT(frames, 0);
    for (int frame = 0; frame < 3 * frames; ++frame)
        Frame(manager, kOwnerFigure);
    EXPECT_EQ(owner->HeadCommand(), kStaffSceneCommand);
    EXPECT_EQ(render::FigureMotionClip(kOwnerFigure), anim::kAnimSit);

    manager.PlayOn(kOwnerFigure, kTalkState, 0);
    ASSERT_TRUE(playsSoon(anim::kAnimTalk)) << "he speaks his line";
    const uint32_t talkSpan = manager.SpanOf(kOwnerFigure);
    ASSERT_GT(talkSpan, 0u);
    EXPECT_FALSE(manager.HoldsPose(kOwnerFigure, talkSpan - 1)) << "a meeting waits while he speaks";
    EXPECT_TRUE(manager.HoldsPose(kOwnerFigure, talkSpan));
    manager.SeatPerson(kOwnerFigure);
    EXPECT_EQ(manager.People().size(), 1u) << "the same person sits down again";
    EXPECT_EQ(owner->state, kSeatedState);
    EXPECT_TRUE(playsSoon(anim::kAnimSit)) << "and is seated again after it";
    // A meeting that ends once he holds a pose of at most 32 frames ends with him seated, though his sit clip is
    // longer: were it waited for, a meeting whose speaker sat down before it looked would never end.
    constexpr uint32_t kPartingPose = 32;
    EXPECT_GT(manager.SpanOf(kOwnerFigure), kPartingPose);
    EXPECT_TRUE(manager.HoldsPose(kOwnerFigure, kPartingPose));
    EXPECT_TRUE(manager.HoldsPose(kOwnerFigure + 1, 0)) << "nobody holds no pose";
    manager.Finish();
}

}  // namespace
}  // namespace office
