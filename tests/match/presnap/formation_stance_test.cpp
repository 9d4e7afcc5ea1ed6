// The stance that a player's formation entry asks for: the entry's own stance, or its second one when his side runs
// the play mirrored, and a man whose entry asks for a down stance may not shift before he is in it.
#include "match/assign/presnap/defensive_set.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/presnap_setup.h"

#include "../engine_fixture.h"

namespace match {
namespace {

constexpr uint8_t kDownStance = 86;
constexpr uint8_t kTwoPointStance = 21;
constexpr uint8_t kUpright = 85;

using FormationStance = EngineStateTest;

TEST_F(FormationStance, TheEntrysStanceIsReadMirroredWithThePlayAndADownStanceForbidsAShift)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(1, 1, 0, 0, 0);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    FieldPlayer lineman{};
    lineman.kind = EntityKind::Player;
    lineman.team = 1;
    lineman.index = 4;
    struct Case {
        const char* what;
        uint8_t stance;
        uint8_t secondStance;
        uint8_t mirror;
        uint16_t expected;
        bool mayShift;
    };
    const Case cases[] = {
        {"down", kDownStance, kUpright, 0, kDownStance, false},
        {"upright, down when mirrored", kUpright, kDownStance, 0, kUpright, true},
        {"mirrored into the down stance", kUpright, kDownStance, 1, kDownStance, false},
        {"mirrored into the two-point stance", kUpright, kTwoPointStance, 1, kTwoPointStance, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        formation->grid[0][lineman.index].stanceAnim = c.stance;
        formation->grid[0][lineman.index].secondStanceAnim = c.secondStance;
        SideSelectionOf(1)->mirror = c.mirror;
        EXPECT_EQ(PlayEntryStance(lineman), c.expected);
        EXPECT_EQ(CanShift(lineman), c.mayShift);
    }
}

}  // namespace
}  // namespace match
