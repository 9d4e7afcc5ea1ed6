// A person's passing input on the passer's pass play: the throw-away button throws the ball away whatever else is
// held, a receiver button with the pass mode off throws nothing, and with the vision cone on the first press of a
// receiver's button only selects him and the second throws, and the stick's pump fake goes toward the receiver the
// stick points at as the main camera sees the field.
#include "match/steps/passing/passing_input.h"

#include "match/assign/commands/assign_script.h"
#include "match/camera/camera_block.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/game_options.h"
#include "match/steps/passing/pass_action.h"
#include "match/world/ball/ball.h"
#include "match/world/presnap/game_intf.h"
#include "pending/match_steps.h"

#include "../world_fixture.h"

#include <cstring>

namespace match {
namespace {

uint8_t Agree(AssignEntity&)
{
    return 1;
}
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

constexpr uint8_t kOpPassAction = 15;
constexpr uint8_t kOpPassPlay = 18;

class PassingInput : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
        ScrimSetOffenseSide(0);
        passer_ = PlayerRecordAt(0, 0);
        passer_->script = {};
        passer_->script[0].bytes = {kOpPassPlay, 0, 0, 0};
        passer_->flags |= 0x4000;  // a person steers him
        BallGiveTo(*CurrentBall(), *passer_);
    }
    void TearDown() override
    {
        SetStandInControlInput(nullptr);
        BallModuleStop();
        ForgetPlayers();
        AssignTablesDestroy();
        WorldFixture::TearDown();
    }
    uint8_t Check(const UserControlInput& input)
    {
        SetStandInControlInput(&input);
        AssignEntity entity{passer_->script.data(), 0, 0, passer_};
        return PassInputCheck(entity);
    }
    static UserControlInput Pressing(std::initializer_list<std::pair<size_t, uint8_t>> bits)
    {
        UserControlInput input{};
        for (const auto& [byte, bit] : bits)
            input.bytes[byte] = static_cast<uint8_t>(input.bytes[byte] | 1u << bit);
        return input;
    }
    /// A pass play to players 1 to 5 in slots 0 to 4, every one a target.
    static void PassToFiveTargets()
    {
        ASSERT_NE(PlaybookBlockInit(), nullptr);
        PlaybookPushSelection(0, 1, 0, 0, 0);
        PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
        play.typeCode = 1;
        for (size_t slot = 0; slot < 5; ++slot) {
            play.typeData[slot * 4] = static_cast<uint8_t>(slot + 1);
            play.typeData[slot * 4 + 1] = 50;
        }
    }
    bool ThrewAway() const
    {
        return passer_->script[0].Opcode() == kOpPassAction &&
               passer_->script[0].bytes[1] == static_cast<uint8_t>(PassActionKind::ThrowAway) &&
               passer_->script[0].bytes[2] == kNoPassTarget;
    }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(PassingInput, TheThrowAwayButtonThrowsTheBallAwayWhateverElseIsHeld)
{
    // With the receiver buttons, the pump fake and the pass mode held too.
    EXPECT_EQ(Check(Pressing({{102, 5}, {103, 3}, {103, 4}, {103, 1}, {102, 2}})), 0);
    EXPECT_TRUE(ThrewAway());
}

TEST_F(PassingInput, AReceiverButtonWithThePassModeOffThrowsNothing)
{
    EXPECT_EQ(Check(Pressing({{103, 3}, {103, 5}})), 0);
    EXPECT_EQ(passer_->script[0].Opcode(), kOpPassPlay);
}

TEST_F(PassingInput, WithTheConeOnTheFirstPressOfAReceiverOnlySelectsHimAndTheSecondThrows)
{
    PassToFiveTargets();
    ASSERT_NE(GameIntfRegister(), nullptr);
    SideSettings settings{};
    settings[13] = 1;  // the offense uses the cone
    SideSettingsStore(0, settings);
    CreateVisionCone();
    FieldPlayer* receiver = PlayerRecordAt(0, 1);
    ResetVisionCone(passer_, receiver);
    ASSERT_NE(VisionConeIsEnabled(0), 0);

    // The pass mode turns on and the button of slot 0 is pressed in the same frame, twice.
    const UserControlInput press = Pressing({{102, 2}, {103, 3}});
    EXPECT_EQ(Check(press), 0);
    EXPECT_EQ(passer_->script[0].Opcode(), kOpPassPlay) << "the first press throws nothing";
    EXPECT_EQ(GetVisionCone()->target, receiver->Handle());
    EXPECT_EQ(GetVisionCone()->targetSet, 1);
    EXPECT_EQ(Check(press), 0);
    EXPECT_EQ(passer_->script[0].Opcode(), kOpPassAction);
    EXPECT_EQ(passer_->script[0].bytes[1], static_cast<uint8_t>(PassActionKind::CpuThrow));
    EXPECT_EQ(passer_->script[0].bytes[2], receiver->index);

    DestroyVisionCone();
    SideSettingsStore(0, SideSettings{});
    GameIntfRelease();
    PlaybookBlockRelease();
}

TEST_F(PassingInput, TheStickPumpFakeGoesTowardTheReceiverTheStickPointsAtAsTheMainCameraSeesTheField)
{
    PassToFiveTargets();
    ASSERT_NE(GameIntfRegister(), nullptr);
    ASSERT_NE(CameraBlockRegister(0), nullptr);
    // Two targets that the others stand behind: player 1 wide to +x, player 2 deep along +y.
    for (uint8_t index = 1; index <= 5; ++index)
        PlayerRecordAt(0, index)->position = {0.0f, 0.0f, 0.0f};
    PlayerRecordAt(0, 1)->position = {10.0f, 0.0f, 0.0f};
    PlayerRecordAt(0, 2)->position = {0.0f, 10.0f, 0.0f};
    passer_->heading = 0;                         // a right-handed passer facing +x may pump-fake
    passer_->work.passPlay.savedWeight.fill(50);  // what the pump fake gives back to the play's receivers
    struct Case {
        int32_t cameraHeading;
        uint8_t receiver;
    };
    // Stick pushed up: from behind the offense (heading 0) that is up the field; from the +x sideline's side,
    // looking toward +x (a quarter turn), it is toward +x.
    constexpr std::array<Case, 2> kCases = {{{0, 2}, {core::kQuarterTurn, 1}}};
    for (const Case& c : kCases) {
        GameCameraAt(0)->motion.angles[2] = c.cameraHeading;
        passer_->script = {};
        passer_->script[0].bytes = {kOpPassPlay, 0, 0, 0};
        UserControlInput input = Pressing({{103, 1}});
        const float up = 1.0f;
        std::memcpy(input.bytes.data() + 4, &up, sizeof up);
        EXPECT_EQ(Check(input), 0);
        EXPECT_EQ(passer_->script[0].Opcode(), kOpPassAction) << c.cameraHeading;
        EXPECT_EQ(passer_->script[0].bytes[1], static_cast<uint8_t>(PassActionKind::PumpFake)) << c.cameraHeading;
        EXPECT_EQ(passer_->script[0].bytes[2], c.receiver) << c.cameraHeading;
    }
    CameraBlockRelease();
    GameIntfRelease();
    PlaybookBlockRelease();
}

}  // namespace
}  // namespace match
