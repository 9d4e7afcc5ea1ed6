// The catch bank: its moves grouped by type for the search, each with a mirrored copy for the other side, named by
// references that also travel in a command's two operand bytes; the alternate catch mode selects the other bank.
#include "match/engine/passing/catch_state.h"

#include "../engine_fixture.h"

#include <vector>

namespace match {
namespace {

// Builds a record whose start offset and extra angle are half of the values passed in. Move(4, 0,
// 0.5, 0x100000) starts 0.25 across and has an extra angle of 0x80000, the numbers that the mirror
// test negates.
CatchMoveRecord Move(uint8_t type, int16_t side, float across, int32_t turn)
{
    CatchMoveRecord move{};
    move.type = type;
    move.side = side;
    move.catchOffset = {1.0f, across, 1.2f};
    move.startOffset = {-1.0f, across * 0.5f};
    move.catchTime = 21.8f;
    move.turnAngle = turn;
    move.extraAngle = turn / 2;
    return move;
}

class CatchBank : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        // A move's index here is its reference in the tests, so reordering the list changes the
        // expected groups. The entries below hold pointers into this vector, which must therefore
        // not grow or be reassigned afterwards.
        moves_ = {Move(4, 0, 0.5f, 0x100000), Move(3, 1, -0.25f, 0),     Move(0, 2, 0.0f, 0), Move(5, 0, 0.3f, 0),
                  Move(12, 0, 0.0f, 0),       Move(7, 1, 0.6f, 0x80000), Move(9, 2, 0.1f, 0)};
        for (size_t i = 0; i < moves_.size(); ++i)
            entries_.push_back({{static_cast<uint16_t>(i), static_cast<uint16_t>(100 + i)}, &moves_[i]});
        alternate_ = {Move(4, 2, 0.0f, 0)};
        // The parameters {7, 7} differ from the {0, 100} of the main bank's first entry, so a test
        // can tell which bank answered.
        alternateEntries_ = {{{7, 7}, &alternate_[0]}};
        SetCatchBankSource(kCatchBank, entries_);
        SetCatchBankSource(kCatchBankMode21, alternateEntries_);
        // Comes after both sources are set, so that the state is built from the banks of this
        // fixture.
        RegisterCatchState();
    }
    void TearDown() override
    {
        // The state goes first, then the sources are emptied, so that no bank still points at the
        // fixture's vectors in a later test.
        FreeCatchState();
        SetCatchBankSource(kCatchBank, {});
        SetCatchBankSource(kCatchBankMode21, {});
        EngineStateTest::TearDown();
    }

    std::vector<CatchMoveRecord> moves_;
    std::vector<CatchBankEntry> entries_;
    std::vector<CatchMoveRecord> alternate_;
    std::vector<CatchBankEntry> alternateEntries_;
};

TEST_F(CatchBank, TheMovesAreGroupedByTypeInBankOrder)
{
    const CatchGroups& groups = CatchBankGroups();
    // Group 0: types 0, 1, 2, 6, 8, 9; group 1: type 3; group 2: types 4 and 7; group 3: types 5 and 10.
    const std::array<std::vector<CatchMoveRef>, 4> expected = {
        std::vector<CatchMoveRef>{2, 6}, std::vector<CatchMoveRef>{1}, std::vector<CatchMoveRef>{0, 5},
        std::vector<CatchMoveRef>{3}};
    for (size_t group = 0; group < 4; ++group) {
        // Stops at a wrong count, since the loop below indexes by the expected size.
        ASSERT_EQ(groups.count[group], expected[group].size()) << group;
        for (size_t i = 0; i < expected[group].size(); ++i)
            EXPECT_EQ(CatchGroupedRef(groups.first[group] + static_cast<int32_t>(i)), expected[group][i]);
    }
    // The six grouped moves fill positions 0 to 5 of one flat list, so position 6 is the first
    // past its end.
    EXPECT_EQ(CatchGroupedRef(6), kNoCatchMove) << "type 12 is in no group";
}

TEST_F(CatchBank, AMirroredReferenceNamesTheCopyForTheOtherSide)
{
    const CatchMoveRef plain = 0;
    const auto mirrored = static_cast<CatchMoveRef>(kCatchMoveMirrored | 0u);
    const CatchMoveRecord* a = CatchMoveOf(plain);
    const CatchMoveRecord* b = CatchMoveOf(mirrored);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A plain reference gives the bank's own record, not a copy.
    EXPECT_EQ(a, &moves_[0]);
    EXPECT_FLOAT_EQ(b->catchOffset[1], -0.5f);
    EXPECT_FLOAT_EQ(b->startOffset[1], -0.25f);
    EXPECT_FLOAT_EQ(b->catchOffset[0], a->catchOffset[0]);
    // Angles wrap at 0x1000000, a full turn, so the opposite of 0x100000 is stored as 0xF00000
    // rather than as a negative number.
    EXPECT_EQ(b->turnAngle, 0x1000000 - 0x100000);
    EXPECT_EQ(b->extraAngle, 0x1000000 - 0x80000);
    // Move 0 is for side 0, and its mirrored copy answers for side 1.
    EXPECT_EQ(CatchSideOf(mirrored), 1);
    EXPECT_EQ(CatchSideOf(static_cast<CatchMoveRef>(kCatchMoveMirrored | 2u)), 2) << "a both-sides move stays";
    EXPECT_NEAR(CatchTimeTicks(plain), 21.8f * kCatchFramesToTicks, 1e-4f);
    EXPECT_TRUE(IsStandingCatch(mirrored));
    EXPECT_TRUE(IsLowBallMove(3));
    EXPECT_TRUE(IsDiveFamily(5));
    // The bank has seven moves, so index 100 is out of range and gives null, just as the no-move
    // reference does.
    EXPECT_EQ(CatchMoveOf(100), nullptr);
    EXPECT_EQ(CatchMoveOf(kNoCatchMove), nullptr);

    // The reference survives the trip through a command's operand bytes, with the ball index beside it.
    int32_t ball = 0;
    CatchMoveRef back = 0;
    // The mirror flag has to survive along with index 5 and ball 2; both outputs start at 0, so
    // values left unwritten would show.
    const auto bytes = EncodeAnimOperand(static_cast<CatchMoveRef>(kCatchMoveMirrored | 5u), 2);
    DecodeAnimOperand(bytes[0], bytes[1], ball, back);
    EXPECT_EQ(ball, 2);
    EXPECT_EQ(back, static_cast<CatchMoveRef>(kCatchMoveMirrored | 5u));
}

TEST_F(CatchBank, TheAlternateModeSelectsTheOtherBank)
{
    EXPECT_EQ(GetCatchState()->bankId, kCatchBank) << "before any selection a catch plays the main bank";
    SelectCatchBank(kCatchModeAlternate);
    EXPECT_EQ(GetCatchState()->bankId, kCatchBankMode21);
    EXPECT_EQ(GetCatchState()->catchMode, kCatchModeAlternate);
    EXPECT_EQ(CatchMoveOf(0), &alternate_[0]);
    EXPECT_EQ(CatchMoveParameters(0)[0], 7);
    // The alternate bank holds a single move, so reference 1 is null here yet valid again once
    // mode 0 brings back the main bank. A reference has meaning only together with the selected
    // bank.
    EXPECT_EQ(CatchMoveOf(1), nullptr);
    SelectCatchBank(0);
    EXPECT_EQ(CatchMoveOf(1), &moves_[1]);
}

}  // namespace
}  // namespace match
