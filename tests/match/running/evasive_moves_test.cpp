// The carrier's evasive situation picks the order of his moves by his position and style; a carrier in touch with a
// blocked player may spin off him.
#include "match/steps/carrier/evasive_moves.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/blocking/block_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

namespace match {
namespace {

// Checks two choices a ball carrier makes: the situation number that EvasiveSituation gives for a
// position and style, and whether EvasiveSidestepTest turns his running step into a spin. The
// first needs nothing but a blank player record, while the second places four players in a live
// play and varies the carrier's contact record alone.
class EvasiveMoves : public EngineStateTest {};

TEST_F(EvasiveMoves, TheSituationFollowsThePositionAndTheBacksStyle)
{
    struct Case {
        PositionCode position;
        uint8_t style;
        int32_t situation;
    };
    // Style shows its effect in the halfback rows, where 0 gives situation 0 and 1 gives 2; a
    // receiver gets 2 even with style 0.
    const Case cases[] = {
        {PositionCode::QB, 0, 1}, {PositionCode::MLB, 0, 1}, {PositionCode::ThirdDownBack, 0, 1},
        {PositionCode::HB, 0, 0}, {PositionCode::HB, 1, 2},  {PositionCode::FB, 3, 2},
        {PositionCode::WR, 0, 2}, {PositionCode::SS, 0, 2},  {PositionCode::KR, 0, 2},
        {PositionCode::TE, 0, 0}, {PositionCode::LG, 0, 0},  {PositionCode::DT, 0, 0},
    };
    for (const Case& c : cases) {
        FieldPlayer carrier{};
        carrier.playingPosition = static_cast<uint8_t>(c.position);
        carrier.style = c.style;
        // The unary plus promotes the byte to int, so a failure prints the style as a number and
        // not as a character.
        EXPECT_EQ(EvasiveSituation(carrier), c.situation) << static_cast<int>(c.position) << " " << +c.style;
    }
}

class SpinOffABlock : public LivePlayFieldTest {};

TEST_F(SpinOffABlock, OnlyACarrierInTouchWithHisBlockedPartnerSpinsOffHim)
{
    constexpr uint8_t kRunWithBall = 1;
    constexpr uint8_t kSpin = 35;
    FieldPlayer& carrier = *PlayerRecordAt(0, 1);
    FieldPlayer& ahead = *PlayerRecordAt(0, 3);
    FieldPlayer& blocker = *PlayerRecordAt(0, 5);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    carrier.ratings[static_cast<size_t>(Rating::Agility)] = 255;
    carrier.ratings[static_cast<size_t>(Rating::Awareness)] = 255;
    carrier.position = {0, 0, 0};
    carrier.heading = core::kQuarterTurn;
    BallGiveTo(*CurrentBall(), carrier);
    // A team-mate ahead (no sidestep round him); a blocker and the defender he holds, both just ahead.
    ahead.position = {0, 3.0f, 0};
    for (FieldPlayer* engaged : {&blocker, &defender}) {
        engaged->position = {0, 1.0f, 0};
        engaged->engagement.state = static_cast<int32_t>(EngagementState::Engaged);
    }
    // The distance and direction must agree with the placement above: from (0, 0) to (0, 3) is 3
    // yards along +y, a quarter turn.
    const EvasiveContext context{&ahead, 3.0f, static_cast<int32_t>(core::kQuarterTurn), 0, false};
    struct Case {
        const char* what;
        bool touched;
        EntityHandle teammate;
        EntityHandle opponent;
        bool spins;
    };
    // The first two rows differ only in the touch flag, so a handle left in the record without a
    // touch must not lead to a spin.
    const Case cases[] = {
        {"the blocker he brushed last frame", false, blocker.Handle(), kNoEntity, false},
        {"the blocker he touches", true, blocker.Handle(), kNoEntity, true},
        {"the blocked defender he touches", true, kNoEntity, defender.Handle(), true},
        {"in touch with nobody his record names", true, kNoEntity, kNoEntity, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three contact fields are written for every row, so nothing carries over from the row
        // before.
        carrier.contactRecord.touched = c.touched ? 1 : 0;
        carrier.contactRecord.teammateContact = c.teammate;
        carrier.contactRecord.strongestOpponent = c.opponent;
        bool spun = false;
        // A row that expects no spin has to refuse all 400 calls; one that expects a spin stops at
        // the first.
        for (int32_t attempt = 0; attempt < 400 && !spun; ++attempt) {
            // The run step is put back before each call, so the opcode checked after the loop is
            // the work of the last call alone.
            carrier.script[0].bytes = {kRunWithBall, 0, 0, 0};
            spun = EvasiveSidestepTest(carrier, context);
        }
        EXPECT_EQ(spun, c.spins);
        EXPECT_EQ(carrier.script[0].Opcode() == kSpin, c.spins);
    }
}

}  // namespace
}  // namespace match
