/*
 * Keeps each side's play choice as a path of menu type, formation index, set and play, and loads
 * the formation and play records that the path points at from the attached playbooks. Books are
 * attached first and their codes held in one file-wide state; the menu functions then find the
 * code for a side and narrow the choice level by level, since each level's count depends on the
 * one above. Scripted calls come in through two handlers, which fill the scripts' registers with
 * the match situation and carry out the scripts' requests. A play changed after the call ends in a
 * step that rebuilds coverage, player placement and ratings around it.
 */
#include "match/people/play_selection.h"

#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "franchise/data/game_state.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/engine_services.h"
#include "match/flow/phases/play_call.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/play_types.h"
#include "match/people/player_ratings.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"
#include "match/steps/snap_kick/snap_steps.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/events/play_result.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match.h"
#include "pending/match_steps.h"
#include "pending/playbooks.h"
#include "tdb/database.h"
#include "tdb/query.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;

constexpr int32_t kCallScriptItem = 2;
/// The quarterback's audible signal to his team-mates.
constexpr int32_t kAudibleSignal = 1;
// The accept and decline requests only leave one of these marks in the PenaltyDecision register;
// the handler itself enforces nothing.
constexpr int32_t kRequestFieldAccept = 255;
constexpr int32_t kRequestFieldDecline = 254;
constexpr int32_t kPlayClockLead = 4;
// A Prepare request that carries this value gets the penalty fields on top of the normal
// situation.
constexpr int32_t kPenaltyDecisionScript = 4;
constexpr int32_t kHeadSkivorRole = 0;
// Set ids that SpecialSetRule lets in from whatever set is current. SwitchToAudibleSet also looks
// the saved set up in this list for its exception.
constexpr std::array<int32_t, 10> kAlwaysAllowedSets = {5, 8, 12, 38, 67, 69, 71, 72, 73, 141};
constexpr int32_t kSwitchedSet = 66;
constexpr std::array<int32_t, 3> kSetsThatRefuse66 = {12, 38, 73};

struct SelectionState {
    // Null until RegisterPlaySelection and again after ForgetPlaySelection. While it is null the
    // accessors use `kept`, so menus work without a match's state block; nothing here copies the
    // contents of one to the other.
    PlaySelectionBlock* block = nullptr;
    PlaySelectionBlock kept{};
    // Both arrays are indexed by book kind, 0 or 1, which SidePlaybookCode derives from the side.
    // An empty entry means that no book is attached there, or that the book failed its load check.
    std::array<std::optional<FourCc>, 2> offenseCodes{};
    std::array<std::optional<FourCc>, 2> defenseCodes{};
    // One bit for each side, 1 for side 0 and 2 for side 1, set only while that side's formation
    // or play is being read.
    uint32_t loading = 0;
    std::vector<uint8_t> scriptFile;
    // Handed to the script loader by address, so it lives here and not in the installing function.
    PlayScriptRegisters registers{};
    /// The first fault of the last attach of the match's books and call scripts; empty when all were sound.
    std::string attachFault;
};
SelectionState state;

bool ValidSide(int32_t side)
{
    return side == 0 || side == 1;
}

// Types 1 to 3 read the side's offense book; every other number reads its defense book.
bool OffenseMenu(int32_t type)
{
    return type >= 1 && type <= 3;
}

// Index 0 is the live selection and index 1 the saved copy that ApplySavedSet brings back. An
// invalid side gives null, which callers must test.
PlaybookSelection* CurrentOf(int32_t side)
{
    return ValidSide(side) ? PlaybookSelectionOf(side, 0) : nullptr;
}

std::optional<FourCc> MenuDatabase(int32_t side)
{
    // The menu type decides which book is read, not who has the ball. Code that goes by the
    // scrimmage role, such as SelectPlayById, must therefore bring menuType into line before it
    // relies on this lookup.
    const SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return std::nullopt;
    return SidePlaybookCode(side, OffenseMenu(selection->menuType));
}

/// The family id at a formation index of the side's menu type; 0 when there is none.
int32_t FamilyAt(int32_t side, int32_t formation)
{
    const std::optional<FourCc> db = MenuDatabase(side);
    const SideSelection* selection = SideSelectionOf(side);
    if (!db || selection == nullptr || formation < 0)
        return 0;
    FormationRecord item;
    if (PlaybookTableMenuItem(*db, selection->menuType, formation, item) != tdb::DbResult::Ok)
        return 0;
    return item.familyId;
}

int32_t Clamp(int32_t index, int32_t count)
{
    // An empty list gives -1, not 0, so that a caller can tell "no entry" from "first entry". With
    // five entries, 7 becomes 4 and -2 becomes 0.
    if (count <= 0)
        return -1;
    return std::clamp(index, 0, count - 1);
}

bool Listed(std::span<const int32_t> list, int32_t code)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

/// What the special-set rules say of a switch from a set of the current layout to one of the new: always allowed,
/// refused outright (set 66 from 12, 38 or 73), or refused unless the caller's own exception holds.
enum class SpecialSwitch : uint8_t { Allowed, Refused, RefusedUnlessExcepted };
SpecialSwitch SpecialSetRule(int32_t currentLayout, int32_t newLayout)
{
    // The order of the tests matters, as the list wins over the rule for set 66. From 38 to 66 is
    // refused, from 5 to 66 is allowed, from 66 to 12 is allowed by the list, and from 5 to 40 is
    // left to the caller's exception.
    if (Listed(kAlwaysAllowedSets, newLayout))
        return SpecialSwitch::Allowed;
    if (newLayout == kSwitchedSet)
        return Listed(kSetsThatRefuse66, currentLayout) ? SpecialSwitch::Refused : SpecialSwitch::Allowed;
    return SpecialSwitch::RefusedUnlessExcepted;
}

/// The formation index from `formation` on whose set 0 has plays, wrapping once; the given index when none has.
std::pair<int32_t, bool> SearchPlayableFormation(int32_t side, int32_t formation, int32_t set)
{
    // The asked set counts only for the asked formation; the others are tried with set 0. The
    // returned bool says that the search moved, and the caller must then use set 0 in place of the
    // one it asked for.
    if (SetHasPlays(side, formation, set) > 0)
        return {formation, false};
    const SideSelection* selection = SideSelectionOf(side);
    const int32_t count = selection != nullptr ? selection->formationCount : 0;
    for (int32_t step = 1; step <= count; ++step) {
        // From formation 3 of 5 the search tries 4, 0, 1 and 2, and stops when it is back at 3.
        const int32_t candidate = (formation + step) % std::max(count, 1);
        if (candidate == formation)
            break;
        if (SetHasPlays(side, candidate, 0) > 0)
            return {candidate, true};
    }
    return {formation, false};
}

void ApplySituationToRegisters(const PlayCallSituation& situation, PlayScriptRegisters& registers)
{
    // The record is copied byte for byte, so the order and width of its fields are the layout of
    // the registers. A field inserted or resized in PlayCallSituation shifts what the scripts read
    // from there on.
    std::memcpy(registers.values.data(), &situation, sizeof(PlayCallSituation));
}

int32_t Handle(bool offense, PlayCallRequest request, PlayScriptRegisters& registers, int32_t value)
{
    // Both handlers end here, and the side is worked out afresh at each request, so after a change
    // of possession the same handler speaks for the other team. The result is 0 for every request
    // but Test.
    const int32_t side = offense ? ScrimOffenseSide() : 1 - ScrimOffenseSide();
    switch (request) {
    case PlayCallRequest::Prepare: {
        PlayCallSituation situation;
        // The fill resets the whole record, so the staff and penalty values have to be written
        // after it; set earlier, they would be wiped.
        FillPlayCallSituation(situation, side);
        SituationSkvrValues(situation);
        if (value == kPenaltyDecisionScript) {
            if (offense)
                SituationPenaltyOffense(situation);
            else
                SituationPenaltyDefense(situation);
        }
        ApplySituationToRegisters(situation, registers);
        return 0;
    }
    case PlayCallRequest::Timeout:
        // The side's first player calls it; the phase between plays then starts the stoppage from the held caller,
        // spending the timeout and stopping the clock. A side that may not call one now (none left, or one already
        // called in this stoppage) calls none, on defense as on offense.
        if (CanCallTimeout(side))
            ClockRunoffSetCaller(PlayerRecordAt(static_cast<uint8_t>(side), 0));
        return 0;
    // Tempo requests from the defense are accepted and do nothing, since the offense alone sets
    // the pace of the snap.
    case PlayCallRequest::TempoFast:
        if (offense)
            SetPrePlayTempo(PrePlayTempo::Late);
        return 0;
    case PlayCallRequest::TempoSlow:
        if (offense)
            SetPrePlayTempo(PrePlayTempo::MilkClock);
        return 0;
    case PlayCallRequest::PlayClockSnap:
        // The snap value is what the play clock shows now, less the lead: a clock at 20 gives 16.
        if (offense)
            SetPrePlaySnapValue(static_cast<int16_t>(ClockTimerCount(ClockTimer::PlayClock) - kPlayClockLead));
        return 0;
    case PlayCallRequest::CallDone:
    case PlayCallRequest::CallKneel:
        if (offense) {
            // The result is 1 for a finished call and 2 for a kneel. The hurry tempo that follows
            // is set only when the computer runs the offense, so a person's own tempo is left
            // alone.
            PlayCallSetCpuResult(request == PlayCallRequest::CallDone ? 1 : 2);
            if (!SideHasController(side))
                SetPrePlayTempo(PrePlayTempo::Hurry);
        }
        return 0;
    case PlayCallRequest::Decline:
        registers[PlayScriptRegister::PenaltyDecision] = kRequestFieldDecline;
        return 0;
    case PlayCallRequest::Accept:
        registers[PlayScriptRegister::PenaltyDecision] = kRequestFieldAccept;
        return 0;
    case PlayCallRequest::AudiblePlay:
        // The value holds the slot together with the changed bit. The bit is masked off for the
        // lookup, while the whole value goes on to PlayChangeApplied, which does nothing unless
        // the bit is set.
        SelectAudiblePlay(side, value & ~kPlayChangedBit);
        PlayChangeApplied(value, side);
        return 0;
    case PlayCallRequest::PlayById:
        SelectPlayById(side, value & ~kPlayChangedBit);
        PlayChangeApplied(value, side);
        return 0;
    case PlayCallRequest::Test: {
        constexpr int32_t kDefenseSideBit = 0x80;
        constexpr int32_t kGroupBits = 0x3F;
        // The script's value picks the side here, whichever handler received it: 0x85 asks about
        // group 5 of the defending side, 0x05 about group 5 of the offense. The play to look for
        // comes from the ResultKind register.
        const int32_t asked = (value & kDefenseSideBit) != 0 ? 1 - ScrimOffenseSide() : ScrimOffenseSide();
        return PlayHasAiGroup(asked, static_cast<uint8_t>(value & kGroupBits),
                              registers[PlayScriptRegister::ResultKind])
                   ? 1
                   : 0;
    }
    case PlayCallRequest::DefenseTimeoutWhenSet:
        // Only a defense run by the computer arms this timeout; a side with a controller keeps the
        // decision to itself.
        if (!offense && !SideHasController(side))
            SetPrePlaySetTimeout(1);
        return 0;
    default:
        return 0;
    }
}

void AddFormation(FieldChecksum& c, const FormationRecord& f)
{
    // Fields are added one at a time because the record has padding. A field added to
    // FormationRecord must be added here too, or a difference in it will not change the checksum.
    for (const FormationVariant& v : f.variants)
        c.Add(v.id).Add(v.isDefault).Add(v.name);
    for (const auto& variant : f.grid) {
        for (const AlignmentEntry& e : variant) {
            c.Add(e.x).Add(e.y).Add(e.mirroredX).Add(e.mirroredY).Add(e.facing).Add(e.mirroredFacing);
            c.Add(e.group).Add(e.variantId).Add(e.setPosition).Add(e.spotFlags).Add(e.position).Add(e.depth);
            c.Add(e.position2).Add(e.depth2).Add(e.spot).Add(e.mirroredSpot).Add(e.order).Add(e.stanceAnim);
            c.Add(e.secondStanceAnim).Add(e.stanceSecond).Add(e.flags);
        }
    }
    c.Add(f.formationId).Add(f.setId).Add(f.form).Add(f.setType).Add(f.setFlags).Add(f.variantCount).Add(f.motion);
    c.Add(f.setPositionByte).Add(f.zero).Add(f.name).Add(f.familyId).Add(f.offense).Add(f.familyName);
}

/// The block's checksum field by field: the records hold padding, and an empty database code leaves the bytes of its
/// value undefined, so its value counts only while it is set.
uint32_t SelectionSum(const PlaySelectionBlock& b)
{
    FieldChecksum c;
    for (const SideSelection& s : b.sides) {
        // Whether a code is set is summed apart from its value, so that gaining or losing the code
        // changes the sum by itself.
        c.Add(s.menuType).Add(s.database.has_value());
        if (s.database)
            c.Add(static_cast<uint32_t>(*s.database));
        c.Add(s.formation).Add(s.set).Add(s.play).Add(s.playPage).Add(s.formationCount).Add(s.setCount);
        c.Add(s.playCount).Add(s.audibleCount).Add(s.mirrorRequest).Add(s.mirror).Add(s.audiblePlayIds);
        for (const FormationRecord& f : s.audibleSets)
            AddFormation(c, f);
        for (const FormationRecord& f : s.audibleFormations)
            AddFormation(c, f);
        c.Add(s.audibleFormationValid).Add(s.lastCalledPlay);
    }
    return c.Add(b.audibleNames).Add(b.audibleNamesSet).Value();
}

}  // namespace

// Turns the quarter's clock into the time left in the half and in the game. With 300-second
// quarters and 120 left, quarter 1 gives 420 and 1020, quarter 2 gives 120 and 720, and quarter 3
// gives 420 for both. From the fourth quarter on, overtime included, both are just the clock.
SecondsLeft SituationSecondsLeft(int32_t quarter, int32_t quarterLength, int32_t secondsLeft)
{
    const int32_t c = secondsLeft;
    const int32_t l = quarterLength;
    switch (quarter) {
    case 1:
        return {c + l, c + 3 * l};
    case 2:
        return {c, c + 2 * l};
    case 3:
        return {c + l, c + l};
    default:
        return {c, c};
    }
}

namespace {

/// A game-info playbook field that names no book; the side then plays its team's own.
constexpr int32_t kNoBookChosen = 63;
// Also the starting value in AttachUserPlaybooks. It goes to PlaybookItemNumber together with the
// team's key, which is what ties it to a team.
constexpr int32_t kTeamsOwnBook = 155;

int32_t ChosenOrTeamsOwnBook(int32_t chosen)
{
    return chosen == kNoBookChosen ? kTeamsOwnBook : chosen;
}

/// The side that has the ball after a decision's result: the declined play's turns over with its change of
/// possession, the enforced one's also with the change that a kick brings.
int32_t BallAfterDeclined(const PlayResult& a)
{
    return (a.flags & kResultPossessionChanges) != 0 ? 1 - a.offenseSide : a.offenseSide;
}

int32_t BallAfterAccepted(const PlayResult& b)
{
    constexpr int32_t kThroughKick = 1 << 1;
    constexpr int32_t kKickSpot = 1 << 2;
    // The possession flag is ignored when the kick-spot flag is set with it, but the through-kick
    // flag turns the ball over by itself. Possession with kick spot keeps the ball with the
    // offense; adding the through-kick flag gives it to the other side.
    const bool over =
        ((b.flags & kResultPossessionChanges) != 0 && (b.flags & kKickSpot) == 0) || (b.flags & kThroughKick) != 0;
    return over ? 1 - b.offenseSide : b.offenseSide;
}

int16_t Rounded(float v)
{
    // Rounds to the nearest whole number with halves going up, where a plain cast would cut toward
    // zero: 2.7 gives 3, -2.7 gives -3 and -3.5 gives -3.
    return static_cast<int16_t>(std::floor(v + 0.5f));
}

/// The fields that both sides' decisions share: the yards between the two results and the down the play leaves.
bool PenaltyFieldsCommon(PlayCallSituation& situation, const PlayResult*& a, const PlayResult*& b)
{
    // The code is written before the two results are tested, so it is filled in even when this
    // returns false. The yards and the down then keep what FillPlayCallSituation gave them.
    situation.penaltyCode = static_cast<int16_t>(PenaltyCode(0));
    a = PenaltyDecisionValue();
    b = PenaltyDecisionValue2();
    if (a == nullptr || b == nullptr)
        return false;
    // Here `a` is the result if the penalty is declined and `b` the one if it is accepted. The
    // yards are positive when declining leaves the ball farther along: spots of 30 and 20 give 10.
    situation.penaltyYards = Rounded(a->spotY - b->spotY);
    situation.down = static_cast<int16_t>((a->flags & kResultFirstDown) != 0 ? 1 : a->down);
    return true;
}

int16_t Swing(int32_t side, const PlayResult& a, const PlayResult& b)
{
    // Gives 1 when only accepting leaves the ball with `side`, -1 when only declining does, and 0
    // when the choice does not decide possession. If the declined play was a turnover and the
    // accepted result keeps the ball, the offense gets 1 and the defense -1.
    const bool afterA = BallAfterDeclined(a) == side;
    const bool afterB = BallAfterAccepted(b) == side;
    if (afterB && !afterA)
        return 1;
    if (afterA && !afterB)
        return -1;
    return 0;
}

}  // namespace

void SituationPenaltyOffense(PlayCallSituation& situation)
{
    const PlayResult* a = nullptr;
    const PlayResult* b = nullptr;
    if (!PenaltyFieldsCommon(situation, a, b))
        return;
    const int32_t offense = ScrimOffenseSide();
    situation.penaltySwing = Swing(offense, *a, *b);
    constexpr int32_t kLateDown = 3;
    // Past third down, a penalty that brings a first down at a better spot is worth as much to the
    // offense as winning the ball back. This comes after Swing because it replaces only a 0, never
    // a real change of possession.
    if (situation.penaltySwing == 0 && ScrimDown() > kLateDown && b->down == 1 && BallAfterAccepted(*b) == offense &&
        b->spotY > a->spotY)
        situation.penaltySwing = 1;
}

void SituationPenaltyDefense(PlayCallSituation& situation)
{
    const PlayResult* a = nullptr;
    const PlayResult* b = nullptr;
    if (!PenaltyFieldsCommon(situation, a, b))
        return;
    // The defense's record measures the distance to the goal from where the declined play ended.
    // The offense's version leaves the distance from the current ball spot.
    situation.yardsToGoal = Rounded(kGoalLineY - a->spotY);
    situation.penaltySwing = Swing(1 - ScrimOffenseSide(), *a, *b);
}

void SituationSkvrValues(PlayCallSituation& situation)
{
    // A team without a head skivor's row keeps the neutral value that the record starts with.
    const int32_t offense = ScrimOffenseSide();
    int32_t value = 0;
    if (tdb::DbExec("select COTA into ? from SKVR where TGID = ? and COPS = ?"_q, &value, TeamDbTeamId(offense),
                    kHeadSkivorRole) == tdb::DbResult::Ok)
        situation.offenseAggression = static_cast<int16_t>(value);
    if (tdb::DbExec("select CDTA into ? from SKVR where TGID = ? and COPS = ?"_q, &value, TeamDbTeamId(1 - offense),
                    kHeadSkivorRole) == tdb::DbResult::Ok)
        situation.defenseAggression = static_cast<int16_t>(value);
}

namespace {

/// The weather fields: the wind's heading on this half's field in degrees, its strength and the precipitation in
/// hundredths, and the temperature in degrees; zeros without the game-day weather.
void FillSituationWeather(PlayCallSituation& situation)
{
    // The factor equals 360 divided by 2 to the 24th, so a full turn is 16777216 heading units: a
    // heading of 4194304 gives 90 degrees.
    constexpr float kHeadingToDegrees = 0.000021457672f;
    constexpr float kHundredths = 100.0f;
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return;
    situation.weather = static_cast<int16_t>(static_cast<float>(WindDirectionForField()) * kHeadingToDegrees);
    // The cast cuts off what is left below a hundredth, so a strength of 0.25 is passed on as 25.
    situation.wind = static_cast<int16_t>(weather->windSpeed * kHundredths);
    situation.temperature = static_cast<int16_t>(weather->temperature);
    situation.weather3 = static_cast<int16_t>(weather->precipitation * kHundredths);
}

}  // namespace

void FillPlayCallSituation(PlayCallSituation& situation, int32_t side)
{
    // Everything starts from the record's defaults, and an invalid side gets just those.
    situation = PlayCallSituation{};
    if (!ValidSide(side))
        return;
    const int32_t offense = ScrimOffenseSide();
    const int32_t defense = 1 - offense;
    const int32_t other = 1 - side;
    situation.offenseTimeouts = static_cast<int16_t>(ClockTimeoutsLeft(offense));
    situation.defenseTimeouts = static_cast<int16_t>(ClockTimeoutsLeft(defense));
    // The score is seen from the asking side, so 14 against 21 gives -7 to one and 7 to the other.
    // The timeouts above go by offense and defense and read the same for both.
    situation.scoreDifference = static_cast<int16_t>(ScrimScore(side) - ScrimScore(other));
    const int32_t down = ScrimDown();
    constexpr int32_t kTryDown = 6;
    // Scripts see downs no higher than 4. On a try, down 6, the offense reads 4 and the defense
    // reads 1; the try flag further down tells a try from a real fourth down. A kickoff stays at
    // 0.
    situation.down = static_cast<int16_t>(down == kTryDown && side == defense ? 1 : std::min(down, 4));
    situation.yardsToGain = static_cast<int16_t>(ScrimYardsToGo());
    const FieldPoint spot = ScrimBallSpot();
    // The field's length is measured from midfield, so a ball at y = -30 has 80 yards to go and
    // one at y = 20 has 30. Fractions are cut off here, while the penalty path rounds.
    situation.yardsToGoal = static_cast<int16_t>(50.0f - spot.y);
    const int32_t quarter = ClockQuarter();
    situation.quarter = static_cast<int16_t>(quarter);
    const int32_t seconds = ClockTimerCount(ClockTimer::GameClock);
    situation.quarterSeconds = static_cast<int16_t>(seconds);
    const SecondsLeft left = SituationSecondsLeft(quarter, ClockTimerLength(ClockTimer::GameClock), seconds);
    situation.halfSeconds = static_cast<int16_t>(left.half);
    situation.gameSeconds = static_cast<int16_t>(left.game);
    constexpr int32_t kPercent = 100;
    const bool online = franchise::IsOnlineMatchMode();
    // Offline each field takes its own draw from the game's random stream, so filling a situation
    // moves that stream on. Online the fields are 0 and nothing is drawn.
    for (int16_t& r : situation.randoms)
        r = online ? 0 : static_cast<int16_t>(core::RandomInRange(core::RandomStream::Game, kPercent));
    situation.playClock = static_cast<int16_t>(ClockTimerCount(ClockTimer::PlayClock));
    situation.ballX = static_cast<int16_t>(spot.x);
    FillSituationWeather(situation);
    // A clock that is switched on but has run down to 0 counts as stopped.
    situation.clockRunning =
        ClockTimerIsRunning(ClockTimer::GameClock) && ClockTimerCount(ClockTimer::GameClock) > 0 ? 1 : 0;
    constexpr int8_t kAfterSafetyMarker = -2;
    constexpr int16_t kKickOff = 1;
    constexpr int16_t kKickAfterSafety = 2;
    // Set only when the down is 0. The kind of the last result tells a kick after a safety, 2,
    // from any other kickoff, 1.
    if (down == 0)
        situation.kickoffFlag = ScrimLastResultKind() == kAfterSafetyMarker ? kKickAfterSafety : kKickOff;
    situation.tryFlag = down == kTryDown ? 1 : 0;
    situation.offenseSide = ScrimOffenseSideFlag() ? 1 : 0;
    situation.side = static_cast<int16_t>(side);
    const PlaybookSelection* offensePlay = CurrentOf(offense);
    const PlaybookSelection* defensePlay = CurrentOf(defense);
    situation.offensePlay = static_cast<int16_t>(offensePlay != nullptr ? offensePlay->play.playId : 0);
    situation.defensePlay = static_cast<int16_t>(defensePlay != nullptr ? defensePlay->play.playId : 0);
    const PlayKind kind = CurrentPlayKind();
    situation.kind2 = kind == PlayKind::PlaceKick ? 1 : 0;
    situation.kind3 = kind == PlayKind::Punt ? 1 : 0;
    if (offensePlay != nullptr) {
        situation.spike = PlayTypeIs38(offensePlay->play) ? 1 : 0;
        situation.kneel = PlayTypeIs37(offensePlay->play) ? 1 : 0;
    }
    situation.kickerRating = static_cast<int16_t>(KickerRating());
    // The first controller that plays each side, kNoSideController where the computer plays it: a script tells a
    // person's opponent from the computer's by it.
    situation.offenseController = static_cast<int16_t>(PctlSideController(offense));
    situation.defenseController = static_cast<int16_t>(PctlSideController(defense));
    situation.requestFields = {0, 0};
}

bool RegisterPlaySelection()
{
    // From here on the selection lives in the match's state block, and whatever was chosen in
    // `kept` does not carry over. The block is compared through SelectionSum, because its raw
    // bytes include padding.
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, state.block, "psel"_cc);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PlaySelectionBlock, SelectionSum>});
    core::CommitStateBlock(*block);
    return true;
}

void ForgetPlaySelection()
{
    // Only the pointer is dropped; the memory belongs to the state block. Selection pointers
    // fetched earlier must not be used after this, as the next lookup goes to `kept`.
    state.block = nullptr;
}

std::array<std::array<char, 8>, 4>& AudibleNameStorage(uint8_t*& set)
{
    PlaySelectionBlock& block = state.block != nullptr ? *state.block : state.kept;
    // The names and their flag are taken from the same block, so a caller that fills the names
    // marks the matching flag.
    set = &block.audibleNamesSet;
    return block.audibleNames;
}

SideSelection* SideSelectionOf(int32_t side)
{
    if (!ValidSide(side))
        return nullptr;
    // The block is chosen at each call, so the pointer returned is good only until the next
    // register or forget. Fetch it again rather than keep it.
    PlaySelectionBlock& block = state.block != nullptr ? *state.block : state.kept;
    return &block.sides[static_cast<size_t>(side)];
}

bool SidePlayFlipped(int32_t side)
{
    const SideSelection* selection = SideSelectionOf(side);
    return selection != nullptr && selection->mirror != 0;
}

namespace {

/// Keeps the first fault of an attach, for the caller to report.
void NoteAttachFault(const std::string& fault)
{
    if (state.attachFault.empty())
        state.attachFault = fault;
}

/// Attaches a book and holds every play of it to the load check (opcodes, and the operands that name players,
/// receivers and spots); a book that fails is detached again, so that no match plays a damaged script.
tdb::DbResult OpenCheckedBook(FourCc code, int32_t item)
{
    const tdb::DbResult opened = OpenGameDataFile(code, item);
    if (opened != tdb::DbResult::Ok) {
        NoteAttachFault(std::string(kGameDataFile) + " item " + std::to_string(item) + ": the book cannot be opened (" +
                        std::string(tdb::ToString(opened)) + ")");
        return opened;
    }
    const PlaybookCheck check = CheckPlaybook(code, kGameDataFile, item);
    if (check.result == tdb::DbResult::Ok)
        return tdb::DbResult::Ok;
    NoteAttachFault(check.error);
    (void)CloseGameDataFile(code);  // the check's fault is the one reported
    return check.result;
}

}  // namespace

void AttachMatchPlaybooks(int32_t, int32_t firstTeam, int32_t secondTeam, int32_t firstOffense, int32_t firstDefense,
                          int32_t secondOffense, int32_t secondDefense)
{
    // The same fixed codes name the books of each match, so the old books have to be closed before
    // new ones can open under them.
    DetachMatchPlaybooks();
    state.attachFault.clear();
    if (firstTeam != kNoTeamKey) {
        if (OpenCheckedBook(kOffenseBookSide0, firstOffense) == tdb::DbResult::Ok)
            state.offenseCodes[0] = kOffenseBookSide0;
        if (OpenCheckedBook(kDefenseBookSide0, firstDefense) == tdb::DbResult::Ok)
            state.defenseCodes[0] = kDefenseBookSide0;
    }
    AttachSecondTeamPlaybooks(secondTeam, secondOffense, secondDefense);
    // A refused file binds no scripts, which the attach's caller checks; its fault is kept for the report.
    if (const PlayScriptCheck scripts = InstallPlayCallHandlers(kGameDataFile); !scripts.ok)
        NoteAttachFault(scripts.error);
}

void AttachSecondTeamPlaybooks(int32_t secondTeam, int32_t secondOffense, int32_t secondDefense)
{
    // The fault text is not cleared here, so when this runs as part of AttachMatchPlaybooks a
    // fault found in side 0's books remains the one reported.
    DetachSecondTeamPlaybooks();
    if (secondTeam == kNoTeamKey)
        return;
    if (OpenCheckedBook(kOffenseBookSide1, secondOffense) == tdb::DbResult::Ok)
        state.offenseCodes[1] = kOffenseBookSide1;
    if (OpenCheckedBook(kDefenseBookSide1, secondDefense) == tdb::DbResult::Ok)
        state.defenseCodes[1] = kDefenseBookSide1;
}

const std::string& PlaybookAttachFault()
{
    return state.attachFault;
}

bool AttachPlaybooksOfGameInfo()
{
    // The home team takes side 0 and the away team side 1. A failed query returns before anything
    // is detached, so the books attached earlier stay in place.
    int32_t home = kNoTeamKey;
    int32_t away = kNoTeamKey;
    state.attachFault.clear();
    if (tdb::DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away) != tdb::DbResult::Ok) {
        NoteAttachFault("the game-info row (GINF) names no teams");
        return false;
    }
    // The books that the match set-up chose for each side; a side that chose none plays its team's own.
    int32_t homeOffenseBook = kNoBookChosen;
    int32_t awayOffenseBook = kNoBookChosen;
    int32_t homeDefenseBook = kNoBookChosen;
    int32_t awayDefenseBook = kNoBookChosen;
    if (tdb::DbExec("select GHPI into ?, GAPI into ?, GHDP into ?, GADP into ? from GINF"_q, &homeOffenseBook,
                    &awayOffenseBook, &homeDefenseBook, &awayDefenseBook) != tdb::DbResult::Ok) {
        NoteAttachFault("the game-info row (GINF) names no books");
        return false;
    }
    int32_t resolved = 0;
    const int32_t homeOffense =
        PlaybookItemNumber(ChosenOrTeamsOwnBook(homeOffenseBook), PlaybookSideKind::Offense, home, resolved);
    const int32_t homeDefense =
        PlaybookItemNumber(ChosenOrTeamsOwnBook(homeDefenseBook), PlaybookSideKind::Defense, home, resolved);
    const int32_t awayOffense =
        PlaybookItemNumber(ChosenOrTeamsOwnBook(awayOffenseBook), PlaybookSideKind::Offense, away, resolved);
    const int32_t awayDefense =
        PlaybookItemNumber(ChosenOrTeamsOwnBook(awayDefenseBook), PlaybookSideKind::Defense, away, resolved);
    AttachMatchPlaybooks(0, home, away, homeOffense, homeDefense, awayOffense, awayDefense);
    // The attach returns nothing, so success is read from its traces: a code is set only for a
    // book that opened and passed its check, and the call scripts must be bound as well.
    return state.offenseCodes[0] && state.defenseCodes[0] && state.offenseCodes[1] && state.defenseCodes[1] &&
           PlayScriptsBound();
}

tdb::DbResult AttachUserPlaybooks(bool fromUser)
{
    // This borrows side 0's codes, so it takes the place of the first team's books. They are gone
    // before the query runs, and a failed query therefore leaves side 0 without books.
    DetachFirstTeamPlaybooks();
    int32_t club = kNoTeamKey;
    int32_t offense = kTeamsOwnBook;
    int32_t defense = kTeamsOwnBook;
    if (fromUser) {
        DB_TRY(tdb::DbExec("select TGID into ?, CPID into ?, CDID into ? from SKVR where CFUC = 1"_q, &club, &offense,
                           &defense));
    } else {
        // Outside a match no random stream may exist, so the default books are the first club's.
        club = 1;
    }
    // No club means no book to attach, and the result is still Ok. A caller that needs an open
    // book should ask SidePlaybookIsOpen.
    if (club == kNoTeamKey)
        return tdb::DbResult::Ok;
    int32_t resolved = 0;
    const int32_t offenseItem = PlaybookItemNumber(offense, PlaybookSideKind::Offense, club, resolved);
    const int32_t defenseItem = PlaybookItemNumber(defense, PlaybookSideKind::Defense, club, resolved);
    // Each book that opens is recorded even when the other does not; the first failure is the one reported.
    state.attachFault.clear();
    const tdb::DbResult offenseOpened = OpenCheckedBook(kOffenseBookSide0, offenseItem);
    if (offenseOpened == tdb::DbResult::Ok)
        state.offenseCodes[0] = kOffenseBookSide0;
    const tdb::DbResult defenseOpened = OpenCheckedBook(kDefenseBookSide0, defenseItem);
    if (defenseOpened == tdb::DbResult::Ok)
        state.defenseCodes[0] = kDefenseBookSide0;
    return offenseOpened != tdb::DbResult::Ok ? offenseOpened : defenseOpened;
}

void DetachFirstTeamPlaybooks()
{
    // The code is forgotten even when its database was not open or would not close, so lookups
    // stop finding the book at once.
    for (std::optional<FourCc>* code : {&state.offenseCodes[0], &state.defenseCodes[0]}) {
        if (*code && tdb::DbIsOpen(**code))
            (void)CloseGameDataFile(**code);  // a book that won't close refuses the next attach, which tells
        code->reset();
    }
}

void DetachSecondTeamPlaybooks()
{
    for (std::optional<FourCc>* code : {&state.offenseCodes[1], &state.defenseCodes[1]}) {
        if (*code && tdb::DbIsOpen(**code))
            (void)CloseGameDataFile(**code);  // a book that won't close refuses the next attach, which tells
        code->reset();
    }
}

void DetachMatchPlaybooks()
{
    DetachFirstTeamPlaybooks();
    DetachSecondTeamPlaybooks();
}

std::optional<FourCc> SidePlaybookCode(int32_t side, bool offense)
{
    // An override wins before the side is looked at, and it stands in for the offense and the
    // defense book alike.
    if (const std::optional<FourCc> forced = PlaybookOverrideCode())
        return forced;
    if (!ValidSide(side))
        return std::nullopt;
    // The side is mapped to a book kind first, so the index into the code arrays is the kind and
    // need not equal the side number.
    const int32_t kind = PlaybookForSide(side);
    if (kind != 0 && kind != 1)
        return std::nullopt;
    return offense ? KindOffenseCode(kind) : KindDefenseCode(kind);
}

std::optional<FourCc> KindOffenseCode(int32_t kind)
{
    return kind == 0 || kind == 1 ? state.offenseCodes[static_cast<size_t>(kind)] : std::nullopt;
}

std::optional<FourCc> KindDefenseCode(int32_t kind)
{
    return kind == 0 || kind == 1 ? state.defenseCodes[static_cast<size_t>(kind)] : std::nullopt;
}

void SetKindOffenseCode(int32_t kind, std::optional<FourCc> code)
{
    // Only the recorded code changes: no database is opened or closed, so that stays the caller's
    // task. A kind other than 0 or 1 is ignored.
    if (kind == 0 || kind == 1)
        state.offenseCodes[static_cast<size_t>(kind)] = code;
}

void SetKindDefenseCode(int32_t kind, std::optional<FourCc> code)
{
    if (kind == 0 || kind == 1)
        state.defenseCodes[static_cast<size_t>(kind)] = code;
}

bool SidePlaybookIsOpen(int32_t side, bool offense)
{
    const std::optional<FourCc> code = SidePlaybookCode(side, offense);
    return code && tdb::DbIsOpen(*code);
}

void SetPlayMenuType(int32_t side, int32_t type)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    // The type has to be stored first, since the lookups below take their book from it. The
    // formation count must be ready before the last call, whose search for a playable formation
    // runs over it.
    selection->menuType = type;
    selection->database = SidePlaybookCode(side, OffenseMenu(type));
    selection->mirrorRequest = 0;
    selection->formationCount = selection->database ? CountFamilies(*selection->database, type) : 0;
    SelectFormationSet(0, side, 0);
}

int32_t SetHasPlays(int32_t side, int32_t formation, int32_t set)
{
    // No book, no family and an unreadable set all come out as 0, so callers need only test for
    // more than 0. The formation is read into a local record and the side's current one is left
    // alone.
    const std::optional<FourCc> db = MenuDatabase(side);
    const int32_t family = FamilyAt(side, formation);
    if (!db || family == 0 || set < 0)
        return 0;
    FormationRecord record;
    if (ReadFormationOfFamily(*db, family, set, record) != tdb::DbResult::Ok)
        return 0;
    return CountPlays(*db, record.formationId);
}

// The formation comes before the side here, unlike in SetHasPlays and SelectFormationSetPlay. All
// three are plain integers, so swapped arguments compile without a word.
void SelectFormationSet(int32_t formation, int32_t side, int32_t set)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    const auto [found, moved] = SearchPlayableFormation(side, formation, set);
    selection->formation = found;
    selection->set = moved ? 0 : set;
    // This sets setCount, which the bound on the set index below depends on. When the search has
    // moved, the current set is saved before LoadSelectedSet writes over it.
    LoadSelectedFormation(side);
    if (moved)
        SaveCurrentSet(side);
    if (selection->set >= selection->setCount)
        selection->set = 0;
    LoadSelectedSet(side);
}

void SelectFormationIndex(int32_t side, int32_t index)
{
    const SideSelection* selection = SideSelectionOf(side);
    if (selection != nullptr && index <= selection->formationCount)
        SelectFormationSet(index, side, 0);
}

void SelectFormationSetPlay(int32_t side, int32_t formation, int32_t set, int32_t play)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    const auto [found, moved] = SearchPlayableFormation(side, formation, set);
    // Each index is clamped against a count that the load just before it produced, so these steps
    // cannot be reordered. The play itself is only chosen, not read; callers follow up with
    // LoadSelectedPlay.
    selection->formation = Clamp(found, selection->formationCount);
    LoadSelectedFormation(side);
    selection->set = Clamp(moved ? 0 : set, selection->setCount);
    LoadSelectedSet(side);
    selection->play = Clamp(play, selection->playCount);
    // The menu shows plays three to a page. Play 7 in a set of 5 is clamped to 4 and lands on page
    // 1; a set without plays gives play -1, which is held to page 0.
    selection->playPage = std::max(selection->play, 0) / 3;
}

void SelectPlayById(int32_t side, int32_t play)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    const bool offense = side == ScrimOffenseSide();
    const std::optional<FourCc> db = SidePlaybookCode(side, offense);
    PlayLocation location;
    // A play that the side's book does not hold leaves the whole selection as it was.
    if (!db || LocatePlay(*db, play, location) != tdb::DbResult::Ok)
        return;
    // Saved before anything moves, so that the set in use until now can still be restored.
    SaveCurrentSet(side);
    // The new type brings its own count of families. Without it the clamp in
    // SelectFormationSetPlay would judge the new formation index by the old menu's length.
    if (location.kind != selection->menuType) {
        selection->menuType = location.kind;
        selection->database = db;
        selection->formationCount = CountFamilies(*db, location.kind);
    }
    SelectFormationSetPlay(side, location.family, location.formation, location.play);
    LoadSelectedPlay(side);
}

void SelectAudiblePlay(int32_t side, int32_t slot)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    const bool offense = side == ScrimOffenseSide();
    const std::optional<FourCc> db = SidePlaybookCode(side, offense);
    if (!db)
        return;
    PlayLocation location;
    // Audibles are filed under 1 for the offense and 11 for the defense, the same pair that
    // LoadAudibleSets uses. Unlike SelectPlayById, this path does not save the current set.
    if (LocateAudible(*db, offense ? 1 : 11, slot, location) != tdb::DbResult::Ok)
        return;
    if (location.kind != selection->menuType) {
        selection->menuType = location.kind;
        selection->database = db;
        selection->formationCount = CountFamilies(*db, location.kind);
    }
    SelectFormationSetPlay(side, location.family, location.formation, location.play);
    LoadSelectedPlay(side);
    // Read after the load, so it records the play that is now current. Only the offense keeps a
    // last called play.
    if (offense)
        selection->lastCalledPlay = CurrentOf(side) != nullptr ? CurrentOf(side)->play.playId : 0;
}

void LoadSelectedFormation(int32_t side)
{
    SideSelection* selection = SideSelectionOf(side);
    const std::optional<FourCc> db = MenuDatabase(side);
    if (selection == nullptr || !db)
        return;
    const int32_t family = FamilyAt(side, selection->formation);
    // Only the count is refreshed here. A formation without a family has 0 sets, which later
    // clamps turn into index -1.
    selection->setCount = family != 0 ? CountFormations(*db, family) : 0;
}

void LoadSelectedSet(int32_t side)
{
    SideSelection* selection = SideSelectionOf(side);
    PlaybookSelection* current = CurrentOf(side);
    const std::optional<FourCc> db = MenuDatabase(side);
    if (selection == nullptr || current == nullptr || !db)
        return;
    state.loading |= 1u << side;
    const int32_t family = FamilyAt(side, selection->formation);
    // The family is written before the load, so it stands even when the load fails. A failed load
    // shows up as a play count of 0.
    current->formation.familyId = family;
    if (family == 0 || LoadFormation(*db, family, selection->set, current->formation) != tdb::DbResult::Ok) {
        selection->playCount = 0;
    } else {
        selection->playCount = CountPlays(*db, current->formation.formationId);
    }
    state.loading &= ~(1u << side);
}

void LoadSelectedPlay(int32_t side)
{
    SideSelection* selection = SideSelectionOf(side);
    PlaybookSelection* current = CurrentOf(side);
    const std::optional<FourCc> db = MenuDatabase(side);
    if (selection == nullptr || current == nullptr || !db)
        return;
    // The play is looked up by the current formation's id, so the formation and the set are loaded
    // again first.
    LoadSelectedFormation(side);
    LoadSelectedSet(side);
    state.loading |= 1u << side;
    // A play that does not load leaves the flags of the last, and the mirror follows them as it would have.
    if (selection->play >= 0)
        (void)LoadPlay(*db, current->formation.formationId, selection->play, current->play);
    state.loading &= ~(1u << side);
    // Mirroring needs bit 0 in the flags of both the set and the play. The request itself is kept,
    // so a play that cannot be mirrored shows unmirrored and the next one that can is mirrored
    // again.
    const bool allowed = (current->formation.setFlags & 1u) != 0 && (current->play.flags & 1u) != 0;
    selection->mirror = allowed ? selection->mirrorRequest : 0;
    if (side == ScrimOffenseSide())
        MarkPlayClassCacheDirty();
}

bool SpecialSetSwitchAllowed(int32_t currentLayout, int32_t newLayout)
{
    // This is the strict answer: a switch that some callers allow by exception counts as not
    // allowed.
    return SpecialSetRule(currentLayout, newLayout) == SpecialSwitch::Allowed;
}

void SaveCurrentSet(int32_t side)
{
    if (ValidSide(side))
        PlaybookSaveCurrent(side);
}

void ApplySavedSet(int32_t side)
{
    const PlaybookSelection* saved = ValidSide(side) ? PlaybookSelectionOf(side, 1) : nullptr;
    // The saved set goes through the same rules as any other switch, so it can be refused, and the
    // current set then stays.
    if (saved != nullptr)
        (void)ApplySetRecord(side, saved->formation);
}

bool ApplySetRecord(int32_t side, const FormationRecord& set)
{
    PlaybookSelection* current = CurrentOf(side);
    SideSelection* selection = SideSelectionOf(side);
    if (current == nullptr || selection == nullptr)
        return false;
    // The rules bind only an offense that stands in a special set. An active practice drill is the
    // one exception here, and it does not lift an outright refusal.
    if (side == ScrimOffenseSide() && FormationIsSpecialSet(side)) {
        const SpecialSwitch rule = SpecialSetRule(current->formation.setId, set.setId);
        if (rule == SpecialSwitch::Refused ||
            (rule == SpecialSwitch::RefusedUnlessExcepted && !pending::PracticeDrillActive()))
            return false;
    }
    // Only the record is replaced; the menu's formation and set indexes stay where they were. A
    // later LoadSelectedSet therefore brings back the set that the menu points at.
    current->formation = set;
    const std::optional<FourCc> db = MenuDatabase(side);
    selection->playCount = db ? CountPlays(*db, set.formationId) : 0;
    if (db)
        LoadAudibleFormations(side, *db);
    return true;
}

bool SwitchToAudibleSet(int32_t side, int32_t slot)
{
    PlaybookSelection* current = CurrentOf(side);
    SideSelection* selection = SideSelectionOf(side);
    if (current == nullptr || selection == nullptr || slot < 0 || slot >= static_cast<int32_t>(kAudibleSets))
        return false;
    const FormationRecord& set = selection->audibleSets[static_cast<size_t>(slot)];
    if (side == ScrimOffenseSide() && FormationIsSpecialSet(side)) {
        const SpecialSwitch rule = SpecialSetRule(current->formation.setId, set.setId);
        const PlaybookSelection* saved = PlaybookSelectionOf(side, 1);
        // The exception differs from the one in ApplySetRecord: the saved set must be on the list,
        // or the current set must be 66. So 66 to 40 passes, while 12 to 66 is refused whatever
        // was saved.
        const bool savedListed = saved != nullptr && Listed(kAlwaysAllowedSets, saved->formation.setId);
        if (rule == SpecialSwitch::Refused ||
            (rule == SpecialSwitch::RefusedUnlessExcepted && !savedListed && current->formation.setId != kSwitchedSet))
            return false;
    }
    current->formation = set;
    const std::optional<FourCc> db = MenuDatabase(side);
    selection->playCount = db ? CountPlays(*db, set.formationId) : 0;
    if (db)
        LoadAudibleFormations(side, *db);
    return true;
}

void LoadAudibleSets(FourCc database, int32_t side, int32_t menuType, int32_t count, bool draw)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    // Cleared first, so that a slot whose audible cannot be found stays empty with play id 0
    // instead of showing an old one.
    selection->audibleSets = {};
    selection->audiblePlayIds = {};
    const int32_t kind = OffenseMenu(menuType) ? 1 : 11;
    for (int32_t slot = 0; slot < std::min<int32_t>(count, kAudibleSets); ++slot) {
        PlayLocation location;
        if (LocateAudible(database, kind, slot, location) != tdb::DbResult::Ok)
            continue;
        FormationRecord item;
        // The location gives the family as a position in the menu, while LoadFormation wants the
        // family's id, so the menu item is read in between.
        if (PlaybookTableMenuItem(database, location.kind, location.family, item) != tdb::DbResult::Ok)
            continue;
        FormationRecord& set = selection->audibleSets[static_cast<size_t>(slot)];
        set.familyId = item.familyId;
        // A set that does not load finds no play below, and its slot stays as it was.
        (void)LoadFormation(database, item.familyId, location.formation, set);
        PlayRecord play;
        if (LoadPlay(database, set.formationId, location.play, play) == tdb::DbResult::Ok)
            selection->audiblePlayIds[static_cast<size_t>(slot)] = play.playId;
        if (draw)
            pending::AudiblePlayDiagramLoad(side, slot);
    }
}

void LoadSideMenu(int32_t side, bool draw)
{
    SideSelection* selection = SideSelectionOf(side);
    const std::optional<FourCc> db = MenuDatabase(side);
    const PlaybookSelection* current = CurrentOf(side);
    if (selection == nullptr || !db)
        return;
    // Counted first because the count limits the slots that LoadAudibleSets fills. The side's
    // current formation must already be loaded, since the play count and the formation audibles
    // are read from it.
    selection->audibleCount = CountAudibles(*db, OffenseMenu(selection->menuType) ? 1 : 11);
    selection->playCount = current != nullptr ? CountPlays(*db, current->formation.formationId) : 0;
    LoadAudibleSets(*db, side, selection->menuType, selection->audibleCount, draw);
    LoadAudibleFormations(side, *db);
}

void LoadAudibleFormations(int32_t side, FourCc database)
{
    SideSelection* selection = SideSelectionOf(side);
    const PlaybookSelection* current = CurrentOf(side);
    if (selection == nullptr || current == nullptr)
        return;
    // A side that nobody plays calls no formation audible on the play-call screen; its records stay as they are.
    if (!SideHasController(side) && IsPlayCallPhase())
        return;
    // The valid marks are cleared with the records and set again only for entries that load, so
    // RestoreAudibleFormation can trust a mark of 1 to mean a complete record.
    selection->audibleFormations = {};
    selection->audibleFormationValid = {};
    std::array<AudibleFormation, kAudibleFormations> entries{};
    if (ReadFamilyAudibleFormations(database, current->formation.familyId, entries) != tdb::DbResult::Ok)
        return;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].valid == 0)
            continue;
        if (LoadFormationBySet(database, entries[i].setId, selection->audibleFormations[i]) == tdb::DbResult::Ok)
            selection->audibleFormationValid[i] = 1;
    }
}

void RestoreAudibleFormation(int32_t side, int32_t slot)
{
    constexpr int32_t kSavedSetSlot = 4;
    SideSelection* selection = SideSelectionOf(side);
    PlaybookSelection* current = CurrentOf(side);
    if (selection == nullptr || current == nullptr)
        return;
    if (slot == kSavedSetSlot) {
        ApplySavedSet(side);
    } else if (slot >= 0 && slot < static_cast<int32_t>(kAudibleFormations) &&
               selection->audibleFormationValid[static_cast<size_t>(slot)] != 0) {
        // Bit 0 of the set flags, which LoadSelectedPlay tests for mirroring, is carried over from
        // the current set. An audible with flags 6 under a set whose bit is 1 becomes 7.
        const uint32_t mirrorFlag = current->formation.setFlags & 1u;
        FormationRecord set = selection->audibleFormations[static_cast<size_t>(slot)];
        set.setFlags = (set.setFlags & ~1u) | mirrorFlag;
        (void)ApplySetRecord(side, set);
    }
    // Recounted from whatever set is current now, which covers a refused switch and an empty slot
    // as well.
    const std::optional<FourCc> db = MenuDatabase(side);
    selection->playCount = db ? CountPlays(*db, current->formation.formationId) : 0;
}

void ReloadSidePlaybook(int32_t type, int32_t side)
{
    SideSelection* selection = SideSelectionOf(side);
    if (selection == nullptr)
        return;
    SetPlayMenuType(side, type);
    // When no formation has plays, this ends equal to the formation count, and
    // SelectFormationSetPlay clamps it to the last one, or to -1 if there are none.
    int32_t first = 0;
    while (first < selection->formationCount && SetHasPlays(side, first, 0) == 0)
        ++first;
    const bool moved = first != selection->formation;
    SelectFormationSetPlay(side, first, 0, 0);
    if (moved)
        SaveCurrentSet(side);
    // The order matters: the set chosen above supplies the family for the audibles, and the play
    // is loaded last, from the finished selection.
    LoadSideMenu(side, false);
    LoadSelectedPlay(side);
}

void ToggleMirrorRequest(int32_t side)
{
    // Only the wish changes here. The play on show is mirrored when LoadSelectedPlay next runs.
    if (SideSelection* selection = SideSelectionOf(side))
        selection->mirrorRequest = selection->mirrorRequest != 0 ? 0 : 1;
}

bool PlayHasAiGroup(int32_t side, uint8_t group, int32_t play)
{
    // The book follows the side's scrimmage role, not its menu type, so the answer does not depend
    // on what the menu shows. Without a book it is false.
    const std::optional<FourCc> db = SidePlaybookCode(side, side == ScrimOffenseSide());
    return db && PlayInComputerGroup(*db, group, play);
}

PlayScriptCheck InstallPlayCallHandlers(std::string_view resourceFile)
{
    core::ResFileT* file = core::ResOpen(resourceFile, 0);
    if (file == nullptr)
        return {false, std::string(resourceFile) + ": the file cannot be opened"};
    const std::vector<std::byte> bytes = core::ResReadItemCopy(file, kCallScriptItem);
    (void)core::ResClose(file);
    // The bytes are copied into the file-wide state, so they are still there after this function
    // returns. A file that cannot be opened returns earlier and leaves the previous bytes in
    // place.
    state.scriptFile.resize(bytes.size());
    std::memcpy(state.scriptFile.data(), bytes.data(), bytes.size());
    return PlayScriptsInit(state.scriptFile, resourceFile, &state.registers, PlayCallOffenseHandler,
                           PlayCallDefenseHandler);
}

int32_t PlayCallOffenseHandler(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value)
{
    // The side is not fixed when the scripts are bound; it is whichever team is on offense when
    // the request arrives.
    return Handle(true, request, registers, value);
}

int32_t PlayCallDefenseHandler(PlayCallRequest request, PlayScriptRegisters& registers, int32_t value)
{
    return Handle(false, request, registers, value);
}

void PlayChangeApplied(int32_t flags, int32_t side)
{
    // Without the changed bit the request was an ordinary pick, and the players, coverage and
    // ratings are left as they are.
    if ((flags & kPlayChangedBit) == 0 || !ValidSide(side))
        return;
    // The side's first player signals the change to his team-mates.
    if (FieldPlayer* first = PlayerRecordAt(static_cast<uint8_t>(side), 0))
        PlayerSignalEvent19(*first, kAudibleSignal, 0);
    // Loaded before the steps below, so that coverage, the run hole and the placement work from
    // the new play and not the old one.
    LoadSelectedPlay(side);
    // The man targets and slots were chosen against the old play, and the preset matchups kept only the defenders
    // whose old assignment held man coverage. A failed read is kept for the match's report.
    ResetCoverageAssignments();
    (void)LoadPresetMatchups();  // its failure is kept for the match's report
    SetRunHoleFromPlay();
    // While the offense is still getting set its players are re-placed without force; once all are set they are
    // moved to the new play's spots.
    ReplaceSide(side, OffenseAllPlayersSet());
    if (side == ScrimOffenseSide()) {
        MotionManReset();
    } else {
        // The count of listed defenders is not needed here; the list itself is what the coverage reads.
        (void)BuildCoverageList();
    }
    // Both sides are gone through although only one changed its play, so all ratings start level
    // again before fatigue and injuries are applied below.
    for (int32_t s = 0; s < 2; ++s) {
        const PlaybookSelection* current = CurrentOf(s);
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(s), i);
            if (player == nullptr || current == nullptr)
                continue;
            // A player's index in his side is also his place in the formation's grid, and the
            // first variant supplies his position. It is set before the ratings are computed, as
            // that call is given the whole player.
            player->playingPosition = current->formation.grid[0][i].depth;
            // Starting again from the base ratings keeps the game adjustments from piling up when
            // the play is changed more than once.
            CopyRatings(player->ratings, player->baseRatings);
            ComputePlayerGameRatings(player->ratings, s, *player);
        }
    }
    // The fresh ratings carry no fatigue yet, and the injured keep their lowered ratings.
    CheckTired();
    InjuredPlayersMarkBoth();
}

}  // namespace match
