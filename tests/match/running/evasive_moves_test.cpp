// The carrier's evasive situation picks the order of his moves by his position and style.
#include "match/steps/carrier/evasive_moves.h"

#include "match/people/field_player.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class EvasiveMoves : public EngineStateTest {};

TEST_F(EvasiveMoves, TheSituationFollowsThePositionAndTheBacksStyle)
{
    struct Case {
        PositionCode position;
        uint8_t style;
        int32_t situation;
    };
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
        EXPECT_EQ(EvasiveSituation(carrier), c.situation) << static_cast<int>(c.position) << " " << +c.style;
    }
}

}  // namespace
}  // namespace match
