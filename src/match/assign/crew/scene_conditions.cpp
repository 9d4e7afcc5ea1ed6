// The condition values of a scene row and the role tests of the people who may take a scene's places.
#include "core/four_cc.h"
#include "franchise/data/game_state.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/crew/scene_selection.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/play_result.h"

#include <array>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

// Four-letter codes and small plain numbers share one uint32_t space as role codes, so both can
// stand in the same tables and switches.
constexpr uint32_t Code(core::FourCc code)
{
    return static_cast<uint32_t>(code);
}

constexpr float kGoalLine = 50.0f;
constexpr float kSideline = 26.666666f;
constexpr float kLookAheadTicks = 60.0f;
constexpr int32_t kTryDown = 6;
constexpr int32_t kPassEvent = 20;
constexpr int32_t kCatchEvent = 2;
constexpr int32_t kRunEvent = 3;
constexpr int32_t kInterceptionEvent = 4;
constexpr int32_t kNoQuarter = -1;
constexpr int32_t kEverything = 100;
constexpr int32_t kHeadSkivorRole = 0;
/// The scene command whose head an official must be able to take.
constexpr uint8_t kOfficialSceneCommand = 17;

/// The values that stand for a whole play.
constexpr std::array<int32_t, 10> kConstantConditions = {2, 3, 6, 8, 9, 13, 15, 16, 17, 20};

bool Live()
{
    return CurrentPlayPhase() == PlayPhase::DuringPlay;
}

const FieldEntity* Holder()
{
    return CurrentBallHolder();
}

/// The line a gain is measured from: the line of scrimmage, or the spot of a catch, run or interception.
float ReferenceLine()
{
    const ReplayRecorder* recorder = CurrentReplayRecorder();
    // The order of the list decides when a play has several of these events: a catch wins over a
    // run, and a run over an interception. A return of 0 from ReplayEventPosition is taken as a
    // position found.
    for (const int32_t id : {kCatchEvent, kRunEvent, kInterceptionEvent}) {
        float x = 0;
        float y = 0;
        float z = 0;
        if (ReplayEventPosition(recorder, id, x, y, z) == 0)
            return y;
    }
    return ScrimBallSpot().y;
}

// Gives 1 for a pass, 3 for a place kick, 4 for the kick-off kinds, 5 for a punt and 0 for the
// rest. The pass event is tested first, so a pass thrown from a kicking play still counts as a
// pass.
int32_t PlayClass()
{
    if (HasReplayEvent(CurrentReplayRecorder(), kPassEvent))
        return 1;
    const PlayRecord* play = TeamPlayList(ScrimOffenseSide());
    if (play == nullptr || !PlayTypeIs21(*play))
        return 0;
    switch (CurrentPlayKind()) {
    case PlayKind::PlaceKick:
        return 3;
    case PlayKind::Punt:
        return 5;
    case PlayKind::KickOff:
    case PlayKind::KickBehind:
    case PlayKind::SafetyFreeKick:
    case PlayKind::OnsideKick:
        return 4;
    default:
        return 0;
    }
}

// Gives 0 for a ball beyond the line, 1 for one that is not, and 2 after a change of possession.
// Outside live play the answer comes from the stored result, where a gain of exactly 0 yards gives
// 1.
int32_t BeyondLine()
{
    if (!Live()) {
        const PlayResult result = ScrimLastPlayResult();
        if ((result.flags & kResultPossessionChanges) != 0)
            return 2;
        return result.yardsGained > 0 ? 0 : 1;
    }
    // Only a scrimmage play is tested for a change of sides here; the kicking kinds go on to the
    // holder's position.
    if (CurrentPlayKind() == PlayKind::Scrimmage && ScrimOffenseSide() != ScrimSnapOffenseSide())
        return 2;
    // With no holder, or a holder exactly on the line, the answer is 1.
    const FieldEntity* holder = Holder();
    return holder != nullptr && holder->position.y > ReferenceLine() ? 0 : 1;
}

// Answers in PlayResultType numbers both ways: after the play it is the recorded result, during it
// a forecast from the ball holder. A holder from the team that did not snap the ball gives 0.
int32_t EndZone()
{
    if (!Live())
        return ScrimLastPlayResult().resultType;
    const FieldEntity* holder = Holder();
    if (holder == nullptr || holder->team != ScrimSnapOffenseSide())
        return 0;
    // The safety is judged by where the holder is now, while the score below is judged by where he
    // is heading.
    if (holder->position.y < -kGoalLine)
        return static_cast<int32_t>(PlayResultType::Safety);
    // Projects the holder 60 ticks ahead, so a score shows before the line is crossed: y 45 with a
    // velocity of 0.1 gives 51, past the goal line at 50.
    const float x = holder->position.x + holder->motion.velocity.x * kLookAheadTicks;
    const float y = holder->position.y + holder->motion.velocity.y * kLookAheadTicks;
    // The projected x must also lie inside the sidelines, so a run that would leave the field
    // first is no score. On down 6 the same run counts as a two-point try.
    if (y > kGoalLine && std::fabs(x) < kSideline)
        return ScrimDown() == kTryDown ? static_cast<int32_t>(PlayResultType::Try2)
                                       : static_cast<int32_t>(PlayResultType::Touchdown);
    return 0;
}

// Gives the down that follows: 1 for a new first down, otherwise the down plus one, with 0 and 6
// kept for the two end zones. A second down that falls short gives 3.
int32_t DownClass()
{
    constexpr int32_t kOwnEndZone = 0;
    constexpr int32_t kTheirEndZone = 6;
    if (!Live()) {
        const PlayResult result = ScrimLastPlayResult();
        // Scores are tested before the first-down flag, since a touchdown may carry that flag as
        // well and must still give 6.
        if (result.resultType == static_cast<int8_t>(PlayResultType::Touchdown))
            return kTheirEndZone;
        if (result.resultType == static_cast<int8_t>(PlayResultType::Safety))
            return kOwnEndZone;
        // A fourth down gives 1 whether it was made or not, because no fifth down follows.
        return (result.flags & kResultFirstDown) != 0 || result.down == 4 ? 1 : result.down + 1;
    }
    const FieldEntity* holder = Holder();
    if (holder != nullptr && holder->position.y > kGoalLine)
        return kTheirEndZone;
    if (holder != nullptr && holder->position.y < -kGoalLine)
        return kOwnEndZone;
    // Reaching the line to gain exactly is enough. Without a holder nothing is gained, and the
    // down alone decides.
    const bool gained = holder != nullptr && holder->position.y >= ScrimLineToGain();
    return gained || ScrimDown() == 4 ? 1 : ScrimDown() + 1;
}

// Live gain is measured from the ball spot, not from ReferenceLine, and the cast cuts toward zero:
// 4.9 gives 4 and -0.6 gives 0.
int32_t Gain()
{
    if (!Live())
        return static_cast<int32_t>(ScrimLastPlayResult().yardsGained);
    const FieldEntity* holder = Holder();
    return holder != nullptr ? static_cast<int32_t>(holder->position.y - ScrimBallSpot().y) : 0;
}

/// 0 without a flag, 1 for a flag, 2 for a flag whose foul the penalty block's second mark (its accepted bit) holds;
/// outside live play a flag counts only with that mark.
int32_t PenaltyFlagState()
{
    constexpr auto kSecondMark = static_cast<uint8_t>(PenaltyStateFlag::Accepted);
    if (PenaltyCount() == 0)
        return 0;
    // The mark is read before the live test because it matters to both: after the play an unmarked
    // flag gives 0, during it the same flag gives 1.
    const bool marked = (PenaltyFlags() & kSecondMark) != 0;
    if (!Live() && !marked)
        return 0;
    return marked ? 2 : 1;
}

// Follows PenaltyFlagState, so a flag that does not count there gives -1 here too. Only the first
// penalty is classed, and codes without a case also give -1.
int32_t PenaltyClass()
{
    if (PenaltyFlagState() == 0)
        return -1;
    switch (PenaltyCode(0)) {
    case 0:
        return 8;
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
    case 5:
        return 7;
    case 8:
        return 0;
    case 9:
        return 3;
    case 10:
        return 5;
    case 11:
        return 6;
    case 12:
        return 4;
    default:
        return -1;
    }
}

uint8_t SideFlag(int32_t side)
{
    const ScrimmageState* block = ScrimBlock();
    // The mask keeps the index at 0 or 1 whatever side is passed in.
    return block != nullptr ? block->hurryUp[static_cast<size_t>(side & 1)] : 0;
}

const FieldEntity* EventEntity(int32_t id)
{
    const uint32_t handle = ReplayEventData(CurrentReplayRecorder(), id);
    return handle != 0 ? EntityFromHandle(handle) : nullptr;
}

// True only if the event happened in this play and its stored handle leads to this very entity; an
// event with a zero handle matches nobody.
bool IsEvent(int32_t id, const FieldEntity& candidate)
{
    return HasReplayEvent(CurrentReplayRecorder(), id) && EventEntity(id) == &candidate;
}

/// A position code's role: 'QB__' and the rest, each a range of position codes.
struct PositionRole {
    uint32_t code;
    // Both ends are inclusive; a role with one position code has the same number twice.
    uint8_t first;
    uint8_t last;
};
constexpr PositionRole kPositionRoles[] = {
    {Code("QB__"_cc), 0, 0},   {Code("HB__"_cc), 1, 1},   {Code("FB__"_cc), 2, 2},   {Code("WR__"_cc), 3, 3},
    {Code("TE__"_cc), 4, 4},   {Code("OL__"_cc), 5, 9},   {Code("DL__"_cc), 10, 12}, {Code("LB__"_cc), 13, 15},
    {Code("DB__"_cc), 16, 17}, {Code("SS__"_cc), 18, 18}, {Code("K___"_cc), 19, 19}, {Code("P___"_cc), 20, 20},
};

/// A role by a replay event.
struct EventRole {
    uint32_t code;
    // The replay event whose entity holds the role.
    int32_t event;
};
constexpr EventRole kEventRoles[] = {
    {Code("SACK"_cc), 25},
    {Code("TACK"_cc), 7},
    {Code("CATC"_cc), 2},
    {Code("INT_"_cc), 4},
    {Code("FUMB"_cc), 8},
    {Code("PASS"_cc), 20},
    {Code("IREC"_cc), 19},
    {4, 58},
    {5, 57},
    {6, 59},
    {7, 3},
    {16, 24},
};

bool InRange(uint32_t code, uint32_t first, uint32_t last)
{
    return code >= first && code <= last;
}

/// The register number 1..11 of a play participant code 'PP01'..'PP11'; 0 for any other code.
int32_t ParticipantNumber(uint32_t code)
{
    constexpr std::array<core::FourCc, 11> kParticipants = {"PP01"_cc, "PP02"_cc, "PP03"_cc, "PP04"_cc,
                                                            "PP05"_cc, "PP06"_cc, "PP07"_cc, "PP08"_cc,
                                                            "PP09"_cc, "PP10"_cc, "PP11"_cc};
    for (size_t i = 0; i < kParticipants.size(); ++i)
        if (Code(kParticipants[i]) == code)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

}  // namespace

// The number n is the condition's index in the scene row. Numbers without a case, such as 0 and 1,
// give 0, so SceneConditionsCompute can ask for every index in turn.
int32_t SceneConditionValue(int32_t n)
{
    const int32_t offense = ScrimOffenseSide();
    switch (n) {
    case 2:
        return offense == 1 ? 1 : 0;
    case 3:
        return PlayClass();
    case 4:
        return BeyondLine();
    case 5:
        return EndZone();
    // After a play whose post-play works from the previous spot, the scrimmage already holds the next down and
    // spot; the scenes are about the play just run.
    case 6:
        return PostPlayUsesPreviousSpot() ? ScrimPreviousDown() : ScrimDown();
    case 7:
        return DownClass();
    case 8:
        // Unlike the down in case 6, the previous spot is used only outside live play. The cast
        // drops the fraction toward zero.
        return static_cast<int32_t>(!Live() && PostPlayUsesPreviousSpot() ? ScrimPreviousSpot().y : ScrimBallSpot().y);
    case 9:
        return ScrimYardsToGo();
    case 10:
        return Gain();
    case 11:
    case 12:
        // Conditions 11 and 12 share one value, the offense's lead: 14 against 21 gives -7. Each
        // score is cast before subtracting so that a deficit comes out negative.
        return static_cast<int32_t>(ScrimScore(offense)) - static_cast<int32_t>(ScrimScore(1 - offense));
    case 13: {
        const int32_t quarter = ClockQuarter();
        // Scene rows count quarters from 0, so the third quarter gives 2; a quarter outside 1 to
        // overtime gives -1.
        return quarter >= 1 && quarter <= kQuarterOvertime ? quarter - 1 : kNoQuarter;
    }
    case 14:
        return ClockTimerCount(ClockTimer::GameClock);
    case 15:
        return ClockTimeoutsLeft(offense);
    case 16:
        return SideFlag(offense);
    case 17:
        return SideFlag(1 - offense);
    case 18:
        return PenaltyFlagState();
    case 19:
        return PenaltyClass();
    case 20:
        return SceneStadiumValue();
    case 21:
        return kEverything;
    default:
        return 0;
    }
}

// Fills the whole set, or with keepConstants only the values that can change during a play. The
// kept entries are not touched, so a full call has to come first.
void SceneConditionsCompute(SceneConditions& values, bool keepConstants)
{
    for (int32_t n = 0; n < static_cast<int32_t>(kSceneConditions); ++n) {
        if (keepConstants && std::ranges::find(kConstantConditions, n) != kConstantConditions.end())
            continue;
        values[static_cast<size_t>(n)] = SceneConditionValue(n);
    }
}

// Turns a scene row's role index into the code that RoleTest understands. An index outside the 32
// entries gives 0, which no role test accepts.
uint32_t SceneRoleCode(int32_t index)
{
    constexpr std::array<uint32_t, 32> kCodes = {
        Code("OCOA"_cc),
        Code("DCOA"_cc),
        Code("HCOA"_cc),
        Code("VCOA"_cc),
        Code("WCOA"_cc),
        Code("LCOA"_cc),
        Code("BALC"_cc),
        Code("PENC"_cc),
        Code("TACK"_cc),
        Code("SACK"_cc),
        Code("CATC"_cc),
        Code("INT_"_cc),
        Code("PASS"_cc),
        Code("FUMB"_cc),
        Code("PDEF"_cc),
        Code("IREC"_cc),
        Code("K___"_cc),
        2,
        1,
        0,
        Code("OL__"_cc),
        Code("DL__"_cc),
        4,
        5,
        7,
        17,
        8,
        9,
        16,
        18,
        19,
        20,
    };
    constexpr int32_t kInterceptionRole = 19;
    // Index 19 depends on the play: with an interception it names the passer, otherwise it gives
    // 3, a code no role test accepts. The 0 at that place in the table only keeps the later
    // entries in position.
    if (index == kInterceptionRole)
        return HasReplayEvent(CurrentReplayRecorder(), kInterceptionEvent) ? Code("PASS"_cc) : 3;
    return index >= 0 && static_cast<size_t>(index) < kCodes.size() ? kCodes[static_cast<size_t>(index)] : 0;
}

// Decides in a fixed order: code 1 takes any player, then the event table, then the position
// table, then the single cases. The first match settles it, so a code listed in a table never
// reaches the switch.
bool RoleTestPlayer(uint32_t code, const FieldEntity* reference, const FieldPlayer& candidate)
{
    if (code == 1)
        return true;
    for (const EventRole& role : kEventRoles)
        if (role.code == code)
            return IsEvent(role.event, candidate);
    for (const PositionRole& role : kPositionRoles)
        if (role.code == code)
            return candidate.playingPosition >= role.first && candidate.playingPosition <= role.last;
    const bool offense = candidate.team == ScrimOffenseSide();
    switch (code) {
    case 8:
        return CurrentPlayKind() == PlayKind::PlaceKick && candidate.index == 1;
    case 9:
        return IsEvent(10, candidate) && offense;
    case 17:
        // Event 30 is a fallback only for plays without event 59; if 59 belongs to another player,
        // the candidate is refused without looking at 30.
        return HasReplayEvent(CurrentReplayRecorder(), 59) ? IsEvent(59, candidate) : IsEvent(30, candidate);
    case 19:
        // Position codes 13 to 18 span the LB, DB and SS rows of the table above.
        return candidate.playingPosition >= 13 && candidate.playingPosition <= 18;
    case Code("PDEF"_cc):
        return IsEvent(41, candidate);
    case Code("PENC"_cc):
        return PenaltyCount() != 0 && PenaltyPlayer(0) == &candidate;
    case Code("BALC"_cc):
    case Code("FREC"_cc):
        return CurrentBallHolder() == &candidate;
    case Code("INJ_"_cc):
        return InjuredPlayerThisPlay() == &candidate;
    default:
        break;
    }
    // The play participants 'PP01'..'PP11' are registers for the play's code to fill, and no play fills them, so no
    // candidate is ever one of them.
    if (ParticipantNumber(code) > 0)
        return false;
    const bool teamMate = InRange(code, Code("TMK0"_cc), Code("TMK9"_cc)) || code == Code("TMKS"_cc);
    const bool opponent = InRange(code, Code("TMO0"_cc), Code("TMO9"_cc)) || code == Code("TMOS"_cc);
    if (!teamMate && !opponent)
        return false;
    // The offense's player at index 0 is never taken as a team-mate or an opponent.
    if (offense && candidate.index == 0)
        return false;
    // Both kinds of code are relative to the reference, so without one nobody can qualify.
    if (reference == nullptr)
        return false;
    return teamMate ? candidate.team == reference->team : candidate.team != reference->team;
}

bool RoleTestStaff(const FieldEntity& character, const FieldEntity* reference, uint32_t code)
{
    // A side without a head of staff gives null, which equals no character, so the tests below
    // simply fail.
    const auto headOf = [](int32_t side) -> const FieldEntity* {
        const StaffCharacter* skivor = StaffFindByRole(static_cast<uint8_t>(side), kHeadSkivorRole);
        return skivor != nullptr ? &skivor->Entity() : nullptr;
    };
    const int32_t leading = ScrimLeadingSide();
    // Any leading side other than 1 counts as side 0, so the winner and loser codes always name
    // two different sides, even with no leader.
    const int32_t winner = leading == 1 ? 1 : 0;
    const bool inMatch = franchise::IsInGameRunning();
    switch (code) {
    case 2:
        return true;
    case Code("HCOA"_cc):
        return headOf(0) == &character;
    case Code("VCOA"_cc):
        return headOf(1) == &character;
    case Code("OCOA"_cc):
        // In a running game the side comes from the snap, so a turnover during the play does not
        // swap the two codes. Outside one, OCOA means side 0 and DCOA side 1.
        return headOf(inMatch ? ScrimSnapOffenseSide() : 0) == &character;
    case Code("DCOA"_cc):
        return headOf(inMatch ? 1 - ScrimSnapOffenseSide() : 1) == &character;
    case Code("WCOA"_cc):
        return headOf(winner) == &character;
    case Code("LCOA"_cc):
        return headOf(1 - winner) == &character;
    case Code("KCOA"_cc):
        return reference != nullptr && character.team == reference->team;
    default:
        // The office's participant is no staff character of a match.
        return false;
    }
}

// Asks whether a scene command would go to the head of his queue right now, without queueing it.
// Slot 0 means the queue is empty or its head has a larger priority number; a head of equal
// priority gives a later slot and refuses him.
bool RoleTestOfficial(FieldEntity& official, uint32_t code)
{
    if (code != Code("REF2"_cc) && code != Code("REF3"_cc) && code != Code("REFS"_cc))
        return false;
    constexpr uint8_t kNoBudget = 255;
    return RefereeQueuePosition(official, AssignmentCommand{{kOfficialSceneCommand, 0, 0, 0}}, kNoBudget) == 0;
}

// The entity's kind picks the test, so one code can mean different things: 1 accepts any player
// but no staff, 2 any staff but no player. Entities of other kinds are refused.
bool RoleTest(const FieldEntity& entity, uint32_t code, const FieldEntity* reference)
{
    switch (entity.kind) {
    case EntityKind::Player:
        return RoleTestPlayer(code, reference, *AsPlayer(&entity));
    case EntityKind::Referee:
        // The cast is needed because RefereeQueuePosition takes a non-const official, though it
        // only reads his script.
        return RoleTestOfficial(const_cast<FieldEntity&>(entity), code);
    case EntityKind::Staff:
        return RoleTestStaff(entity, reference, code);
    default:
        return false;
    }
}

}  // namespace match
