/*
 * Holds the live scrimmage situation (down, spots, line to gain, sides, scores, flags) in one
 * registered state block, with a saved copy beside it. Module start creates the block and loads
 * the scores; each new play then clears the per-play part and notes the sides as they stand.
 * Changes of down, spot clamping, and saving and restoring go through the current rule set, which
 * a mode can replace. Accessors that test the block give a default without one; the others go
 * straight to Live() and may be called only between init and release.
 */
#include "match/flow/state/scrimmage.h"

#include "match/flow/records/game_info_copy.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/match_state.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"

#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "franchise/personnel/league/game_info.h"

#include <cmath>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kScrimTag = "scru"_cc;
constexpr int32_t kMostPossessionChanges = 3;
constexpr int32_t kRepeatedPossessionChange = 2;
constexpr float kTenYards = 10.0f;
constexpr float kLastLineToGainStart = 40.0f;

struct ScrimModule {
    ScrimmageState* block = nullptr;
    MatchRules* rules = nullptr;
};
ScrimModule scrim;

ScrimSituation& Live()
{
    return scrim.block->live;
}

// Adds the fields one by one instead of the raw struct, so padding never counts. A new field of
// the situation has to be added here too, or a difference in it goes unnoticed.
void AddSituation(FieldChecksum& sum, const ScrimSituation& s)
{
    sum.Add(s.possessionChanges).Add(s.previousLineToGain).Add(s.lineToGain);
    for (const FieldPoint& p : {s.ballSpot, s.previousSpot, s.deadBallSpot, s.outOfPlayPoint})
        sum.Add(p.x).Add(p.y);
    sum.Add(s.previousDown).Add(s.down).Add(s.flags).Add(s.offenseSide).Add(s.mirrored).Add(s.mirroredAtSnap);
    sum.Add(s.snapOffenseSide).Add(s.scores[0]).Add(s.scores[1]).Add(s.scoredFlag).Add(s.passTarget).Add(s.tackler);
    const ForwardProgress& f = s.progress;
    sum.Add(f.progressY).Add(f.currentY).Add(f.outOfBoundsY).Add(f.facing).Add(f.holder).Add(f.ticks);
    sum.Add(f.contactY).Add(f.contactPlayer);
    sum.AddBytes(s.lastResult.data(), s.lastResult.size());
}

uint32_t Checksum(const ScrimmageState& state)
{
    FieldChecksum sum;
    AddSituation(sum, state.live);
    sum.Add(state.turnoverSpot.x).Add(state.turnoverSpot.y).Add(state.endZonePoint.x).Add(state.endZonePoint.y);
    AddSituation(sum, state.saved);
    sum.Add(state.hurryUp[0]).Add(state.hurryUp[1]).Add(state.fieldSide);
    sum.Add(state.kickOutSpot.x).Add(state.kickOutSpot.y);
    return sum.Value();
}

// Serves two purposes: without a second block it returns the checksum itself, with one it returns
// 0 for equal and 1 for different. The comparison is between checksums, not bytes.
uint32_t CompareOrChecksum(const void* data, const void* other)
{
    const auto& mine = *static_cast<const ScrimmageState*>(data);
    if (other == nullptr)
        return Checksum(mine);
    return Checksum(mine) != Checksum(*static_cast<const ScrimmageState*>(other)) ? 1u : 0u;
}

uint32_t Bit(int32_t bit)
{
    // The mask keeps the shift below 32, as a larger one is undefined; bit 33 therefore lands on
    // bit 1.
    return 1u << (static_cast<uint32_t>(bit) & 31u);
}

}  // namespace

uint16_t MatchRules::Score(int32_t side)
{
    // Before the match's blocks exist (a set-up screen, a franchise reader) nobody has scored yet.
    if (scrim.block == nullptr)
        return 0;
    return scrim.block->live.scores[side == 1 ? 1 : 0];
}

int32_t MatchRules::SetDown(int32_t down)
{
    Live().down = down;
    return down;
}

FieldPoint MatchRules::ClampSpot(FieldPoint point)
{
    return {std::clamp(point.x, -kHashMarkX, kHashMarkX), std::clamp(point.y, -kSpotLimitY, kSpotLimitY)};
}

// Copies the whole live situation over the one saved before, so only one level is kept. The return
// value is the block that holds both, not the saved copy.
ScrimmageState* MatchRules::SaveSituation()
{
    scrim.block->saved = scrim.block->live;
    return scrim.block;
}

// Keeps the pointer without owning it, so a rule set must outlive its use here or be replaced
// first. Null selects the default rules.
void SetMatchRules(MatchRules* rules)
{
    scrim.rules = rules != nullptr ? rules : &DefaultMatchRules();
}

MatchRules& CurrentMatchRules()
{
    return scrim.rules != nullptr ? *scrim.rules : DefaultMatchRules();
}

MatchRules& DefaultMatchRules()
{
    // Built on first use, so the default rules can be reached before any block exists.
    static MatchRules rules;
    return rules;
}

core::StateBlock* ScrimmageInit()
{
    // scrim.block is handed to the registration because nothing else in this file points it at the
    // block.
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, scrim.block, kScrimTag);
    if (block == nullptr)
        return nullptr;
    auto& fresh = *static_cast<ScrimmageState*>(core::StateBlockData(*block));
    // Clears the block before the few fields whose starting value is not zero are set.
    std::memset(&fresh, 0, sizeof(fresh));
    fresh.live.down = kStartDown;
    fresh.live.previousDown = kStartDown;
    // A zeroed end-zone point would read as one recorded at midfield until the first play clears it.
    fresh.endZonePoint = {kNoEndZonePoint, kNoEndZonePoint};
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = CompareOrChecksum});
    core::CommitStateBlock(*block);
    // Each init puts the default rules back, so a mode has to install its own set after this call.
    SetMatchRules(nullptr);
    if (ClockRunoffInit() == nullptr)
        return nullptr;
    return block;
}

bool ScrimRulesModuleStart()
{
    if (ScrimmageInit() == nullptr)
        return false;
    int32_t home = 0;
    int32_t away = 0;
    // Without a game-info row nothing has been scored yet, and both scores read as 0; a record that cannot be read
    // stops the start rather than losing a resumed game's score.
    for (const auto& [field, score] : {std::pair{"GASC"_cc, &away}, std::pair{"GHSC"_cc, &home}}) {
        const franchise::DbResult read = franchise::GameInfoField(field, *score);
        if (read == franchise::DbResult::NoRow)
            *score = 0;
        else if (read != franchise::DbResult::Ok)
            return false;
    }
    // Side 1 is the away team and side 0 the home team. The scores have just been read from the
    // game info, so they are not written back to it.
    ScrimSetScore(1, static_cast<uint16_t>(away), ScoreNotify::No);
    ScrimSetScore(0, static_cast<uint16_t>(home), ScoreNotify::No);
    // Has to follow the two calls above: loading a score other than 0 raises the flag, and a
    // resumed game would otherwise start as if somebody had just scored.
    ScrimClearScoredFlag();
    return true;
}

void ScrimmageRelease()
{
    // Only drops the pointer. From here on the guarded readers fall back to their defaults.
    scrim.block = nullptr;
}

bool ScrimBlockExists()
{
    return scrim.block != nullptr;
}

ScrimmageState* ScrimBlock()
{
    return scrim.block;
}

void ScrimNewPlay()
{
    ScrimSituation& s = Live();
    // Read before the per-play flags are cleared, because the request for another short kick-off
    // must outlast the clearing, though only while the down is still a kick-off.
    const bool reKick = (s.flags & Bit(static_cast<int32_t>(ScrimBit::ShortKickOffAgain))) != 0;
    s.flags &= ~kPerPlayScrimFlags;
    if (s.down == kDownKickOff && reKick)
        s.flags |= Bit(static_cast<int32_t>(ScrimBit::ShortKickOffAgain));
    s.flags |= Bit(static_cast<int32_t>(ScrimBit::NoChangeYet));
    s.possessionChanges = 0;
    s.tackler = 0;
    // These two copies are what ScrimEndsChangedThisPlay and the snap-side readers use, so this
    // must run before the play can change ends or possession.
    s.mirroredAtSnap = s.mirrored;
    s.snapOffenseSide = s.offenseSide;
    scrim.block->endZonePoint = {kNoEndZonePoint, kNoEndZonePoint};
    scrim.block->kickOutSpot = {0, 0};
}

void ScrimSetKickOutSpot(float x, float y)
{
    if (scrim.block != nullptr)
        scrim.block->kickOutSpot = {x, y};
}

FieldPoint ScrimKickOutSpot()
{
    return scrim.block != nullptr ? scrim.block->kickOutSpot : FieldPoint{0, 0};
}

int32_t ScrimState()
{
    return Live().possessionChanges;
}

void ScrimSetState(int32_t count)
{
    Live().possessionChanges = count;
}

// The screens and sounds read the down whether or not a match is set up; with no situation they get the one a
// match starts with rather than a crash.
int32_t ScrimDown()
{
    return scrim.block != nullptr ? Live().down : kStartDown;
}

int32_t ScrimPreviousDown()
{
    return scrim.block != nullptr ? Live().previousDown : kStartDown;
}

// Changes only the current down; the previous one is set separately through ScrimSetPreviousDown.
void RulesSetDown(int32_t down)
{
    CurrentMatchRules().SetDown(down);
}

void ScrimSetPreviousDown(int32_t down)
{
    Live().previousDown = down;
}

FieldPoint ScrimBallSpot()
{
    // With no scrimmage situation there is no ball to spot; readers get the field's centre rather than a crash.
    if (scrim.block == nullptr)
        return {};
    return Live().ballSpot;
}

FieldPoint ScrimPreviousSpot()
{
    return Live().previousSpot;
}

FieldPoint ScrimDeadBallSpot()
{
    return Live().deadBallSpot;
}

void ScrimSetBallSpot(float x, float y)
{
    ScrimSituation& s = Live();
    // The old spot must be kept before it is overwritten. The dead-ball spot moves along with the
    // new ball spot, so a different one has to be set after this call.
    s.previousSpot = s.ballSpot;
    s.ballSpot = CurrentMatchRules().ClampSpot({x, y});
    s.deadBallSpot = CurrentMatchRules().ClampSpot({x, y});
}

void ScrimSetDeadBallSpot(float x, float y)
{
    Live().deadBallSpot = CurrentMatchRules().ClampSpot({x, y});
}

void ScrimSetPreviousSpot(float x, float y)
{
    // Stored as given, without the clamping that the ball spot and the dead-ball spot get.
    Live().previousSpot = {x, y};
}

void ScrimSetOutOfPlayPoint(float x, float y)
{
    Live().outOfPlayPoint = {x, y};
}

FieldPoint ScrimOutOfPlayPoint()
{
    return Live().outOfPlayPoint;
}

// Keeps one point per play. Ahead of the minus y goal line the larger y wins: with y 3 held, a
// point at 8 replaces it and one at 5 does not. A point behind that goal line replaces any of
// these and then stays until ScrimNewPlay clears it.
void ScrimNoteEndZonePoint(FieldPoint point)
{
    FieldPoint& held = scrim.block->endZonePoint;
    // The mark for no point is assigned as a constant and never computed, so the exact comparison
    // holds. Without this test a negative mark would pass for a point already held behind the goal
    // line.
    const bool none = std::fabs(held.y) == kNoEndZonePoint;
    if (!none && held.y <= -kGoalLineY)
        return;
    if (point.y < -kGoalLineY || point.y > held.y)
        held = point;
}

bool ScrimEndZonePoint(FieldPoint& out)
{
    // Written even when the result is false; the caller then holds the mark for no point and must
    // not use it as a position.
    out = scrim.block->endZonePoint;
    return std::fabs(out.x) != kNoEndZonePoint;
}

// The kept spot counts only while its flag is set; otherwise `out` is left untouched.
bool ScrimTurnoverSpot(FieldPoint& out)
{
    if (!ScrimFlag(ScrimBit::TurnoverSpotKept))
        return false;
    out = scrim.block->turnoverSpot;
    return true;
}

float ScrimLineToGain()
{
    return Live().lineToGain;
}

float ScrimPreviousLineToGain()
{
    return Live().previousLineToGain;
}

float ScrimSavedLineToGain()
{
    return scrim.block->saved.lineToGain;
}

void ScrimSetLineToGain(float y)
{
    ScrimSituation& s = Live();
    // The line being replaced becomes the previous one, so two calls in a row lose the older
    // value.
    s.previousLineToGain = s.lineToGain;
    s.lineToGain = y;
}

int32_t ScrimYardsToGo()
{
    const ScrimSituation& s = Live();
    // Both values lose their fraction before the subtraction: a line at 12.9 and a ball at 5.1
    // give 12 - 5 = 7. The absolute value keeps the result from going negative once the ball is
    // past the line.
    return std::abs(static_cast<int32_t>(s.lineToGain) - static_cast<int32_t>(s.ballSpot.y));
}

int32_t ScrimOffenseSide()
{
    return scrim.block != nullptr ? Live().offenseSide : 0;
}

int32_t ScrimDefenseSide()
{
    // Without a block this gives 0, the same as ScrimOffenseSide, so the two are opposites only
    // while a block exists.
    return scrim.block != nullptr ? 1 - Live().offenseSide : 0;
}

void ScrimSetOffenseSide(int32_t side)
{
    // The side must be 0 or 1, because the defence is worked out as 1 minus this value.
    Live().offenseSide = static_cast<uint8_t>(side);
}

int32_t ScrimSnapOffenseSide()
{
    return Live().snapOffenseSide;
}

int32_t ScrimSnapDefenseSide()
{
    return 1 - Live().snapOffenseSide;
}

bool ScrimFlag(int32_t bit)
{
    return (Live().flags & Bit(bit)) != 0;
}

void ScrimSetFlag(int32_t bit, bool on)
{
    if (on)
        Live().flags |= Bit(bit);
    else
        Live().flags &= ~Bit(bit);
}

bool ScrimFlag(ScrimBit bit)
{
    return ScrimFlag(static_cast<int32_t>(bit));
}

void ScrimSetFlag(ScrimBit bit, bool on)
{
    ScrimSetFlag(static_cast<int32_t>(bit), on);
}

uint32_t ScrimFlagWord()
{
    return Live().flags;
}

bool ScrimFieldMirrored()
{
    return scrim.block != nullptr && Live().mirrored == 1;
}

void SetFieldSideFlag(bool flag)
{
    if (scrim.block != nullptr)
        scrim.block->fieldSide = flag ? 1 : 0;
}

bool ScrimFieldSideFlag()
{
    return scrim.block != nullptr && scrim.block->fieldSide != 0;
}

bool ScrimEndsChangedThisPlay()
{
    return Live().mirrored != Live().mirroredAtSnap;
}

bool ScrimPossessionDiffersFromSaved()
{
    // Compares with the last saved situation, not with the snap. Before the first save the saved
    // side is the 0 left by init.
    return Live().offenseSide != scrim.block->saved.offenseSide;
}

uint16_t ScrimScore(int32_t side)
{
    return CurrentMatchRules().Score(side);
}

// Reads the live scores directly, whereas ScrimScore asks the current rule set.
void ScrimScores(uint16_t& side0, uint16_t& side1)
{
    if (scrim.block == nullptr) {
        side0 = 0;
        side1 = 0;
        return;
    }
    side0 = Live().scores[0];
    side1 = Live().scores[1];
}

void ScrimSetScore(int32_t side, uint16_t score, ScoreNotify notify)
{
    // Any side other than 1 counts as side 0, which keeps the index within the two scores.
    const size_t index = side == 1 ? 1 : 0;
    Live().scores[index] = score;
    // Assigns the flag, replacing bits that ScrimRaiseScoredFlag added earlier, so extra bits have
    // to be raised after the score is set. A score of 0 leaves the flag as it was.
    if (score != 0)
        Live().scoredFlag = 1;
    if (notify == ScoreNotify::GameInfo) {
        const auto matchSide = index == 1 ? franchise::MatchSide::Away : franchise::MatchSide::Home;
        GameInfoCopyScore(matchSide, score);
    }
}

int32_t ScrimScoredFlag()
{
    return Live().scoredFlag;
}

void ScrimClearScoredFlag()
{
    Live().scoredFlag = 0;
}

void ScrimRaiseScoredFlag(int32_t bits)
{
    Live().scoredFlag |= bits;
}

// Returns 0 or 1 for the side ahead and 2 for a tie, so the result must be checked before it is
// used as a side index.
int32_t ScrimLeadingSide()
{
    const uint16_t away = CurrentMatchRules().Score(1);
    const uint16_t home = CurrentMatchRules().Score(0);
    if (home > away)
        return 0;
    return away > home ? 1 : 2;
}

uint32_t ScrimPassTargetRef()
{
    return Live().passTarget;
}

uint32_t ScrimTacklerRef()
{
    return Live().tackler;
}

// Hands out the live record itself: writes through the reference change the situation at once, and
// it must not be kept past the release of the block.
ForwardProgress& ScrimForwardProgress()
{
    return Live().progress;
}

void ScrimSetHurryUp(int32_t side, uint8_t value)
{
    if (scrim.block != nullptr && (side == 0 || side == 1))
        scrim.block->hurryUp[static_cast<size_t>(side)] = value;
}

bool ScrimOffenseSideFlag()
{
    // The mask keeps the index within the two entries whatever the side byte holds.
    return scrim.block != nullptr && scrim.block->hurryUp[Live().offenseSide & 1u] != 0;
}

bool ScrimHurryUp(int32_t side)
{
    return scrim.block != nullptr && (side == 0 || side == 1) && scrim.block->hurryUp[static_cast<size_t>(side)] != 0;
}

ScrimmageState* RulesSaveSituation()
{
    return CurrentMatchRules().SaveSituation();
}

void RulesRestoreSituation()
{
    CurrentMatchRules().RestoreSituation();
}

void RulesEndPlay()
{
    CurrentMatchRules().EndPlay();
}

// Measures by absolute distance from the centre, and a point exactly on a line still counts as
// inside it. The optional overshoot is how far the point lies past the line that decided its
// class, and 0 inside the field.
FieldClass ClassifyFieldPosition(FieldPoint point, float* overshoot)
{
    const float ax = std::fabs(point.x);
    const float ay = std::fabs(point.y);
    FieldClass result = FieldClass::Field;
    float over = 0;
    if (ay > kGoalLineY) {
        result = point.y > 0 ? FieldClass::EndZonePlusY : FieldClass::EndZoneMinusY;
        over = ay - kGoalLineY;
        if (ay > kEndLineY) {
            result = FieldClass::BeyondEndLine;
            over = ay - kEndLineY;
        }
        // Past the goal line, being wide of the sideline also counts as beyond the end line, not
        // as over the sideline. The larger of the two distances is reported.
        if (ax > kSidelineX) {
            result = FieldClass::BeyondEndLine;
            over = std::max(over, ax - kSidelineX);
        }
    } else if (ax > kSidelineX) {
        result = FieldClass::OverSideline;
        over = ax - kSidelineX;
    }
    if (overshoot != nullptr)
        *overshoot = over;
    return result;
}

int32_t NextDown(int32_t down)
{
    switch (down) {
    case 1:
    case 2:
    case 3:
        return down + 1;
    case 4:
        return kDownPastFourth;
    case kDownPastFourth:
        return 7;
    case kDownTry:
        return kDownKickOff;
    // Any down without a case of its own leads to a first down.
    default:
        return 1;
    }
}

float LineToGainFrom(float y)
{
    // A ball at 35 needs to reach 45; from 40 on, the goal line itself is the line to gain.
    return y < kLastLineToGainStart ? y + kTenYards : kGoalLineY;
}

int32_t RoundToInt(float value)
{
    // Halves round away from zero, since the cast drops the fraction: 2.5 becomes 3 and -2.5
    // becomes -3.
    return value > 0 ? static_cast<int32_t>(value + 0.5f) : static_cast<int32_t>(value - 0.5f);
}

int32_t PossessionChangeAfter(int32_t count)
{
    const int32_t next = count + 1;
    // The count runs 0, 1, 2, 3 and then 2, 3 again. Going back to 2 instead of stopping at 3
    // keeps odd and even alternating with each change of possession.
    return next > kMostPossessionChanges ? kRepeatedPossessionChange : next;
}

FieldPoint KickoffReferencePoint(int32_t n)
{
    // The points are the officials' own spots for a kick-off that is being lined up, on a field not mirrored and with
    // the ball on its kick-off spot S = (0, -20): the backfield official deep behind the receivers at (4, 62); the
    // field official behind the kicker at (S.x + 1, S.y - 9.8); the first sideline official at (-27.166666, 40) on
    // the receivers' half; the second level with the ball at (27.166666, S.y); the deep official on the far sideline
    // at midfield (29.666666, 1.5). Each official's own limits then apply to them as to any spot of his, so one
    // placed there as the match or the overtime begins already stands where the kick-off will want him.
    constexpr float kSpotY = kKickOffSpotY;
    constexpr std::array<FieldPoint, 5> kPoints = {
        {{4.0f, 62.0f}, {1.0f, kSpotY - 9.8f}, {-27.166666f, 40.0f}, {27.166666f, kSpotY}, {29.666666f, 1.5f}}};
    // An index outside 0 to 4 gets the first point, so both -1 and 5 give (4, 62).
    return n >= 0 && n < static_cast<int32_t>(kPoints.size()) ? kPoints[static_cast<size_t>(n)] : kPoints[0];
}

}  // namespace match
