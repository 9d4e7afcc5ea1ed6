// The passer's pass play on the players block: an all-out rush puts him in the hot read at the snap whatever he
// sees, a passer with no focus keeps the play's read weights, a throw to avoid the sack goes only to a man who is
// a target, never to an empty slot or a blocker, and a passer swarmed in his pocket takes every man for open.
#include "match/steps/passing/pass_play.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/steps/passing/pass_action.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <vector>

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

constexpr uint8_t kOpRush = 2;
constexpr uint8_t kOpPassBlock = 31;
constexpr uint8_t kOpPassPlay = 18;

class PassPlay : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.strategy.codes.fill(kNoStrategy);
                player.position = {static_cast<float>(index) - 5.0f, side == 0 ? -1.0f : 1.0f, 0};
            }
        }
        passer_ = PlayerRecordAt(0, 0);
        passer_->position = {0.0f, -7.0f, 0.0f};
        passer_->script[0].bytes = {kOpPassPlay, 0, 0, 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(PassPlay, EightRushersPutThePasserInTheHotReadWhateverHeSees)
{
    struct Case {
        int rushers;
        int blockers;
        int16_t awareness;
        bool hot;
    };
    // Eight rushers: hot even for a passer who sees nothing. Fewer rushers than blockers: never hot.
    const Case cases[] = {{8, 5, 0, true}, {8, 7, 255, true}, {4, 5, 255, false}, {3, 3, 0, false}};
    for (const Case& c : cases) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            PlayerRecordAt(1, index)->script[0].bytes = {static_cast<uint8_t>(index < c.rushers ? kOpRush : 0), 0, 0,
                                                         0};
            if (index > 0)
                PlayerRecordAt(0, index)->script[0].bytes = {
                    static_cast<uint8_t>(index <= c.blockers ? kOpPassBlock : 0), 0, 0, 0};
        }
        passer_->ratings[static_cast<size_t>(Rating::Awareness)] = c.awareness;
        AssignEntity entity{passer_->script.data(), 0, 0, passer_};
        (void)PassPlayStart(entity);
        const PassPlayState& state = passer_->work.passPlay;
        EXPECT_EQ(state.readState < 0, c.hot) << c.rushers << " " << c.blockers;
        EXPECT_EQ(state.aggressive != 0, c.hot);
        if (c.hot) {
            EXPECT_EQ(state.worstPressure, 8.0f);
        }
    }
}

TEST_F(PassPlay, TheDeepShellIsReadFromTheZonesTheDeepDefendersPlay)
{
    // The deep zone is the command's first operand: 0 and 1 the halves, 2 to 4 the thirds, 5 to 8 the quarters, 13
    // the whole deep field. The second operand is not read, so a thirds coverage that leaves it 0 is still thirds.
    constexpr uint8_t kOpDeepZone = 40;
    struct Case {
        const char* what;
        std::vector<uint8_t> zones;
        CoverageShellKind shell;
    };
    const Case cases[] = {
        {"three deep thirds", {2, 3, 4}, CoverageShellKind::DeepThirds},
        {"two deep halves", {0, 1}, CoverageShellKind::DeepHalves},
        {"four deep quarters", {5, 6, 7, 8}, CoverageShellKind::None},
        {"one man in the whole deep field", {13}, CoverageShellKind::None},
        {"two of the thirds only", {2, 4}, CoverageShellKind::None},
    };
    for (const Case& c : cases) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const bool deep = index < c.zones.size();
            PlayerRecordAt(1, index)->script[0].bytes = {static_cast<uint8_t>(deep ? kOpDeepZone : kOpRush),
                                                         deep ? c.zones[index] : uint8_t{0}, 0, 0};
        }
        AssignEntity entity{passer_->script.data(), 0, 0, passer_};
        (void)PassPlayStart(entity);
        EXPECT_EQ(static_cast<CoverageShellKind>(passer_->work.passPlay.shell), c.shell) << c.what;
    }
}

TEST_F(PassPlay, APasserWithNoFocusKeepsThePlaysReadWeights)
{
    PassPlayState& state = passer_->work.passPlay;
    state.receiverWeight = {40, 1, 0, 90, 7};
    const auto before = state.receiverWeight;
    for (int32_t slot = 0; slot < 5; ++slot)
        BoostReceiverWeights(*passer_, state, slot, slot + 1);
    EXPECT_EQ(state.receiverWeight, before);
}

TEST_F(PassPlay, AThrowToAvoidTheSackAtAnEmptySlotGoesAway)
{
    // No play is selected, so every receiver slot is empty.
    SackAvoidThrow(*passer_);
    const AssignmentCommand& head = passer_->script[0];
    EXPECT_EQ(head.Opcode(), 15);
    EXPECT_EQ(head.bytes[1], static_cast<uint8_t>(PassActionKind::ThrowAway));
    EXPECT_EQ(head.bytes[2], kNoPassTarget);
}

TEST_F(PassPlay, AThrowToAvoidTheSackGoesOnlyToAManWhoIsATarget)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass
    for (size_t slot = 0; slot < 5; ++slot)
        play.typeData[slot * 4] = static_cast<uint8_t>(slot + 1);  // the slots hold players 1 to 5
    MarkPlayClassCacheDirty();
    struct Case {
        std::array<uint8_t, 5> weights;
        uint8_t blocker;  ///< a player kept in to pass block, 0 for none
        uint8_t target;
    };
    // Whatever slot the throw draws, a weight of 0 or 1 and a man kept in to block are passed over.
    const Case cases[] = {
        {{0, 1, 0, 60, 0}, 0, 4},
        {{50, 0, 1, 0, 50}, 1, 5},
        {{0, 1, 0, 1, 0}, 0, kNoPassTarget},
        {{70, 0, 0, 0, 0}, 1, kNoPassTarget},
    };
    for (const Case& c : cases) {
        passer_->work.passPlay.receiverWeight = c.weights;
        for (uint8_t index = 1; index <= 5; ++index)
            PlayerRecordAt(0, index)->script[0].bytes = {static_cast<uint8_t>(index == c.blocker ? kOpPassBlock : 0), 0,
                                                         0, 0};
        SackAvoidThrow(*passer_);
        const AssignmentCommand& head = passer_->script[0];
        EXPECT_EQ(head.Opcode(), 15);
        const PassActionKind kind = c.target == kNoPassTarget ? PassActionKind::ThrowAway : PassActionKind::CpuThrow;
        EXPECT_EQ(head.bytes[1], static_cast<uint8_t>(kind)) << int(c.target);
        EXPECT_EQ(head.bytes[2], c.target);
        passer_->script = {};
    }
}

TEST_F(PassPlay, TheCalledPlaysSpecialCodeDecidesHowThePasserEscapesASack)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 3;  // a deep pass
    RulesSetDown(2);
    passer_->flags |= kPlayerOutOfPocket;
    struct Case {
        uint16_t special;
        int32_t kind;
        bool queued;
        PassActionKind action;
        uint8_t aggressive;
    };
    // An ordinary play is thrown away out of the pocket; the end-zone play is heaved there; a trick play that must
    // reach the line to gain holds on, aggressive.
    const Case cases[] = {
        {0, 0, true, PassActionKind::ThrowAway, 0},
        {8, 1, false, PassActionKind::ThrowAway, 1},
        {36, 2, false, PassActionKind::ThrowAway, 1},
        {21, 3, true, PassActionKind::EndZone, 0},
    };
    for (const Case& c : cases) {
        play.specialCode = c.special;
        passer_->script = {};
        passer_->script[0].bytes = {kOpPassPlay, 0, 0, 0};
        PassPlayState& state = passer_->work.passPlay;
        state.aggressive = 0;
        EXPECT_EQ(PlaybookSpecialPlayCode(), c.special);
        EXPECT_EQ(SpecialPassKind(), c.kind) << c.special;
        EXPECT_EQ(SackEscapeThrow(*passer_, state), c.queued) << c.special;
        EXPECT_EQ(state.aggressive, c.aggressive) << c.special;
        const AssignmentCommand& head = passer_->script[0];
        if (c.queued) {
            EXPECT_EQ(head.Opcode(), 15) << c.special;
            EXPECT_EQ(head.bytes[1], static_cast<uint8_t>(c.action)) << c.special;
            EXPECT_EQ(head.bytes[2], kNoPassTarget);
        } else {
            EXPECT_EQ(head.Opcode(), kOpPassPlay) << "the pass play goes on";
        }
        EXPECT_EQ(ThrowAwayCheck(*passer_), c.kind == 0) << "only an ordinary play is thrown away";
    }
}

TEST_F(PassPlay, APasserIsNearTheLineRunningOutOfThePocketOrHeadingPastTheSpot)
{
    ASSERT_TRUE(BallArrayRegister(1));
    ScrimSetBallSpot(0.0f, 10.0f);
    BallGiveTo(*CurrentBall(), *passer_);
    constexpr float kFullSpeed = 1.0f / 5.6422014f;
    struct Case {
        uint32_t flags;
        float fraction;  ///< of full speed
        float headingDegrees;
        float y;
        bool nearLine;
    };
    // 40 ticks at full speed carry him 7.09 yards: 7 yards short of the spot, running straight upfield, he reaches
    // it; 7.2 yards short he does not. Standing on the spot he is there.
    const Case cases[] = {
        {kPlayerOutOfPocket, 0.46f, 180.0f, 0.0f, true},
        {kPlayerLeftPocketByUser, 0.5f, 0.0f, 0.0f, true},
        {kPlayerOutOfPocket, 0.4f, 180.0f, 0.0f, false},
        {0, 1.0f, 180.0f, 0.0f, false},
        {0, 1.0f, 90.0f, 3.0f, true},
        {0, 1.0f, 90.0f, 2.8f, false},
        {0, 0.0f, 90.0f, 10.0f, true},
    };
    for (const Case& c : cases) {
        passer_->flags = c.flags;
        passer_->speed = c.fraction * kFullSpeed;
        passer_->movementDirection = static_cast<core::Angle>(c.headingDegrees * 46603.38f);
        passer_->position = {0.0f, c.y, 0.0f};
        EXPECT_EQ(PasserNearLine(), c.nearLine) << c.fraction << " " << c.headingDegrees << " " << c.y;
    }
    passer_->script[0].bytes = {15, 1, 0, 0};
    EXPECT_FALSE(PasserNearLine()) << "only a ball holder on his pass play";
}

TEST_F(PassPlay, ThePocketsBiasFollowsWhereThePasserStandsAndHowHeReads)
{
    struct Case {
        core::Vec3T position;
        float velocityX;
        int8_t readState;
        uint8_t style;
        PocketBiasKind bias;
        float score;
    };
    const Case cases[] = {
        {{0, -7, 0}, 0, 2, 0, PocketBiasKind::Normal, 96},
        {{0, -7, 0}, 0, -1, 0, PocketBiasKind::ReadNow, 96},
        {{0, -7, 0}, 0, -1, 1, PocketBiasKind::ReadNowScrambler, 96},
        {{0, -57, 0}, 0, 2, 0, PocketBiasKind::EndZone, -20},
        {{0, -59, 0}, 0, 2, 0, PocketBiasKind::EndZone, -10},
        {{23, -7, 0}, 0.1f, 2, 0, PocketBiasKind::RightSideline, 96},
        {{23, -7, 0}, -0.1f, 2, 0, PocketBiasKind::Normal, 96},  // moving back inside
        {{-23, -57, 0}, -0.1f, -1, 0, PocketBiasKind::LeftSideline, -20},
    };
    PassPlayState& state = passer_->work.passPlay;
    for (const Case& c : cases) {
        passer_->position = c.position;
        passer_->motion.velocity = {c.velocityX, 0, 0};
        state.readState = c.readState;
        state.styleCopy = c.style;
        float score = 96;
        EXPECT_EQ(ChoosePocketBias(*passer_, state, score), c.bias) << c.position.x << " " << c.position.y;
        EXPECT_EQ(score, c.score) << c.position.x << " " << c.position.y;
    }
}

TEST_F(PassPlay, UnderPressureTheWorstAndTheEscapeOctantsAreTakenAndHeavyPressureReadsNow)
{
    PassPlayState& state = passer_->work.passPlay;
    state.underPressure = 1;
    state.worstPressure = -100;
    state.readState = 2;
    // A rusher coming from straight back-right (octant 7), none from the left (octant 4).
    const OctantValues pressures = {1, 0.5f, 0, 0.5f, 0, 2, 3, 5};
    const float score = PocketPressure(PocketBiasKind::Normal, pressures, 96, state, *passer_);
    EXPECT_EQ(score, 76.0f);  // one octant above 3 costs 20
    EXPECT_EQ(state.readState, -1);
    EXPECT_EQ(state.worstPressure, 7.0f);  // octant 7: bias 2 + pressure 5
    EXPECT_EQ(state.worstHeading, static_cast<int32_t>(7 * (core::kFullTurn / 8)));
    // The lowest are octants 2 and 4 (0 each); a right-handed passer's tie goes to the one nearer 45 degrees.
    EXPECT_EQ(state.escapeHeading, static_cast<int32_t>(2 * (core::kFullTurn / 8)));
    state.underPressure = 0;
    state.worstPressure = 1;
    EXPECT_EQ(PocketPressure(PocketBiasKind::Normal, pressures, 96, state, *passer_), 96.0f);
    EXPECT_EQ(state.worstPressure, 1.0f);
}

TEST_F(PassPlay, ThePasserWeighsHisEscapeWithTheBiasHisPocketWasReadWith)
{
    // Pressed, he would escape back and to the left (octant 5); the choice beside it is straight left (octant 4),
    // where a rusher presses lightly. The normal table rates the escape worse and sends him left; the scrambler's
    // read-now table rates the left octant worse still, and he keeps his escape.
    const auto octant = [](int32_t n) { return static_cast<int32_t>(n * (core::kFullTurn / 8)); };
    const OctantValues pressures = {0, 0, 0, 0, 1.5f, 0, 0, 0};
    const std::array<uint8_t, 5> receivers = {1, 2, 3, 4, 5};
    struct Case {
        PocketBiasKind bias;
        int32_t heading;
    };
    for (const Case c : {Case{PocketBiasKind::Normal, octant(4)}, Case{PocketBiasKind::ReadNowScrambler, octant(5)}}) {
        PassPlayState& state = passer_->work.passPlay;
        state.underPressure = 1;
        state.worstPressure = 4.5f;  // enough to pick a heading, too little for an escape throw
        state.escapeHeading = octant(5);
        state.scrambleHeading = 0;
        state.style = 0;
        EXPECT_FALSE(LateOptions(*passer_, state, c.bias, pressures, receivers));
        EXPECT_EQ(state.scrambleHeading, c.heading) << static_cast<int>(c.bias);
    }
}

TEST_F(PassPlay, APasserSwarmedDeepInHisPocketReadsEveryManAsOpenButOneStillAtTheLineDoesNot)
{
    ASSERT_TRUE(BallArrayRegister(1));
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass to players 1 to 5 in slots 0 to 4
    for (size_t slot = 0; slot < 5; ++slot)
        play.typeData[slot * 4] = static_cast<uint8_t>(slot + 1);
    MarkPlayClassCacheDirty();
    constexpr uint8_t kOpScrambleDrill = 21;
    struct Case {
        float passerY;
        uint8_t status;  ///< what each receiver reads as
    };
    // Pressed from every side, each octant costs 20 of the read's score. Seven yards deep the score starts at 0 and
    // falls far enough that the passer throws to whoever he picks; a yard behind the spot it starts at 96 and the
    // receivers keep the reads of their coverage (none made here: covered).
    const Case cases[] = {{-7.0f, 0}, {-1.0f, 2}};
    for (const Case& c : cases) {
        passer_->position = {0.0f, c.passerY, 0.0f};
        passer_->script = {};
        passer_->script[0].bytes = {kOpPassPlay, 0, 0, 0};
        BallGiveTo(*CurrentBall(), *passer_);
        for (uint8_t index = 1; index <= 5; ++index) {
            FieldPlayer& receiver = *PlayerRecordAt(0, index);
            receiver.position = {-10.0f + 4.0f * index, 8.0f, 0.0f};
            receiver.script[0].bytes = {kOpScrambleDrill, 0, 0, 0};
        }
        for (uint8_t index = 0; index < 8; ++index) {
            const core::SinCos around = core::AngleSinCos(static_cast<core::Angle>(index) * (core::kFullTurn / 8));
            PlayerRecordAt(1, index)->position = {2.0f * around.cos, c.passerY + 2.0f * around.sin, 0.0f};
        }
        PassPlayState& state = passer_->work.passPlay;
        state = {};
        state.readState = -1;
        state.noPump = 1;
        state.pumpCount = -1;
        state.receiverStatus.fill(2);
        state.savedWeight = {40, 40, 40, 40, 40};
        state.targetSlot = 255;
        AssignEntity entity{passer_->script.data(), 0, 0, passer_};
        (void)PassPlayUpdate(entity);
        for (size_t slot = 0; slot < 5; ++slot)
            EXPECT_EQ(state.receiverStatus[slot], c.status) << c.passerY << " slot " << slot;
    }
}

TEST_F(PassPlay, TheReadsFollowTheReceiverOrderSetBeforeTheSnap)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass to players 1 to 5 in slots 0 to 4
    for (size_t slot = 0; slot < 5; ++slot)
        play.typeData[slot * 4] = static_cast<uint8_t>(slot + 1);
    MarkPlayClassCacheDirty();
    for (uint8_t index = 1; index <= 5; ++index)
        PlayerRecordAt(0, index)->position = {0.0f, -7.0f + 5.0f * index, 0.0f};
    PlayerRecordAt(0, 4)->script[0].bytes = {kOpPassBlock, 0, 0, 0};  // kept in to block: never read as a target

    PlayPhaseObject& prePlay = PlayPhaseObjectOf(PhaseObjectSlot::PrePlay);
    prePlay.Register();
    for (int32_t position = 0; position <= kCheckDownSlot; ++position)
        EXPECT_EQ(PrePlayReceiverAt(position), position) << "before the first line-up the order is the index order";
    EXPECT_EQ(PrePlayReceiverAt(-1), kCheckDownSlot);
    EXPECT_EQ(PrePlayReceiverAt(6), kCheckDownSlot);
    EXPECT_FLOAT_EQ(FarthestReceiverDistance(*passer_), 25.0f);  // player 5; player 4 blocks

    // The check-down moved to the front pushes the fifth slot out of the five reads.
    SetHotRoutePosition(kCheckDownSlot);
    MoveHotRouteReceiver(0);
    EXPECT_EQ(PrePlayReceiverAt(0), kCheckDownSlot);
    EXPECT_EQ(PrePlayReceiverAt(1), 0);
    EXPECT_FLOAT_EQ(FarthestReceiverDistance(*passer_), 15.0f);  // player 3
    prePlay.Unregister();
}

TEST_F(PassPlay, TheReceiverOrderPutsThePlaysBestOptionFirst)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;
    MarkPlayClassCacheDirty();
    PlayPhaseObject& prePlay = PlayPhaseObjectOf(PhaseObjectSlot::PrePlay);
    prePlay.Register();
    struct Case {
        const char* what;
        std::array<uint8_t, 5> spots;
        std::array<uint8_t, 5> weights;
        std::array<uint8_t, 6> order;
    };
    constexpr uint8_t kNone = kNoReceiverSpot;
    const std::array<Case, 4> cases = {{
        {"the heaviest slot leads", {1, 2, 3, 4, 5}, {10, 30, 20, 50, 40}, {3, 0, 1, 2, 4, 5}},
        {"the first of equal weights leads", {1, 2, 3, 4, 5}, {10, 40, 20, 40, 5}, {1, 0, 2, 3, 4, 5}},
        {"an empty slot is no option", {1, 2, kNone, 4, 5}, {10, 20, 90, 30, 5}, {3, 0, 1, 2, 4, 5}},
        {"a play with no receiver keeps the index order",
         {kNone, kNone, kNone, kNone, kNone},
         {0, 9, 9, 9, 9},
         {0, 1, 2, 3, 4, 5}},
    }};
    for (const Case& c : cases) {
        for (size_t slot = 0; slot < 5; ++slot) {
            play.typeData[slot * 4] = c.spots[slot];
            play.typeData[slot * 4 + 1] = c.weights[slot];
        }
        SetHotRoutePosition(0);
        MoveHotRouteReceiver(4);  // an order left from the last down is built afresh
        BuildReceiverOrder();
        for (int32_t position = 0; position <= kCheckDownSlot; ++position)
            EXPECT_EQ(PrePlayReceiverAt(position), c.order[static_cast<size_t>(position)]) << c.what;
    }
    prePlay.Unregister();
}

TEST_F(PassPlay, OnAHurriedThirdDownThePasserAtTheLineScramblesPastAManInFrontOfHim)
{
    // A passer just behind the spot out of the pocket on third and short, one defender straight ahead of him and the
    // rest deep. In the hurried tempo of this play only a defender wider than the passer stops the scramble; in any
    // other tempo the man in front, nearer than ten yards, does.
    passer_->playingPosition = static_cast<uint8_t>(PositionCode::QB);
    passer_->position = {0.0f, -1.0f, 0.0f};
    passer_->heading = core::kQuarterTurn;  // downfield
    passer_->speed = 0.0f;
    passer_->flags |= kPlayerOutOfPocket;
    RulesSetDown(3);
    ScrimSetLineToGain(3.0f);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        PlayerRecordAt(1, index)->position = {static_cast<float>(index) - 5.0f, 20.0f, 0.0f};
    FieldPlayer& inFront = *PlayerRecordAt(1, 5);
    inFront.position = {0.0f, 2.0f, 0.0f};

    PlayPhaseObject& prePlay = PlayPhaseObjectOf(PhaseObjectSlot::PrePlay);
    prePlay.Register();
    struct Case {
        PrePlayTempo tempo;
        float inFrontX;
        bool scramble;
    };
    for (const Case& c : {Case{PrePlayTempo::Hurry, 0.0f, true}, Case{PrePlayTempo::Normal, 0.0f, false},
                          Case{PrePlayTempo::Late, 0.0f, false}, Case{PrePlayTempo::Hurry, 0.5f, false}}) {
        inFront.position.x = c.inFrontX;
        SetPrePlayTempo(c.tempo);
        prePlay.Exit(0);  // the snap: the tempo of the play that runs is kept as the previous one
        ASSERT_EQ(PrePlayPreviousTempo(), c.tempo);
        EXPECT_EQ(ScrambleCheck(*passer_), c.scramble)
            << "tempo " << static_cast<int32_t>(c.tempo) << ", man in front at x " << c.inFrontX;
    }
    prePlay.Unregister();
}

}  // namespace
}  // namespace match
