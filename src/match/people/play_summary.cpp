/*
 * Replays the recorded events of one play, in order, into a single summary: rush, pass, kick or
 * kneel, who held the ball, where it ended and what was gained. PlaySummaryBuild resets the
 * summary, passes the events through FoldEvent to the handlers listed in kEventRules, then adjusts
 * the outcome by the side in possession. The handlers share a Fold and depend on event order,
 * because a throw or kick must set the kind before later handlers read the words whose meaning
 * depends on it. For a pass those words hold handles and a result code; for a kick they hold
 * coordinates and flag bytes.
 */
#include "match/people/play_summary.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"

#include "core/math/angle.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace match {
namespace {

/// The holder lets the ball go (an assignment step's event, with no name of its own).
constexpr uint16_t kEventHolderLetsGo = 7;
/// Pass types of a throw: those that go to a receiver, and the two that go to nobody.
constexpr std::array<uint32_t, 4> kTargetedPassTypes = {0, 1, 6, 7};
constexpr uint32_t kSpikePassType = 2;
constexpr uint32_t kThrowAwayPassType = 3;
/// Fumble kinds that tell a fumble by the play side's opponent.
constexpr std::array<uint32_t, 4> kOtherSideFumbleKinds = {1, 3, 9, 10};
/// The penalty type that, behind the goal line, makes a safety.
constexpr uint32_t kSafetyRuling = 11;
constexpr int32_t kSafetyResult = -2;
// The goal lines lie at y 50 and y -50. A gain raises y, so the goal line behind the side with the
// ball is the negative one.
constexpr float kGoalLineY = 50.0f;
constexpr uint8_t kQuarterbackCode = static_cast<uint8_t>(PositionCode::QB);
constexpr int32_t kResultFlagTurnoverOnDowns = 0x80;
constexpr uint16_t kLateIncompletionCount = 5;

/// The one summary, for the whole program; each build overwrites it.
PlaySummary summary;

/// The build's record and its two locals: the snap spot as the field's mirrorings left it, and the last carrier.
struct Fold {
    // Refers to the shared summary, so what one handler writes is what the next one reads.
    PlaySummary& s;
    float snapX = 0;
    float snapY = 0;
    EntityHandle lastCarrier = kNoEntity;
};

// Coordinates share uint32_t words with handles, so the bit pattern is kept rather than the number
// converted: 1.0f becomes 0x3F800000, not 1. Real is the inverse.
uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

float Real(uint32_t word)
{
    return std::bit_cast<float>(word);
}

uint8_t TeamOf(EntityHandle handle)
{
    return EntityRef::FromHandle(handle).team;
}

bool IsPlayer(EntityHandle handle)
{
    return EntityRef::FromHandle(handle).kind == EntityKind::Player;
}

bool IsReference(uint32_t word)
{
    return !EntityRef::FromHandle(word).Empty();
}

/// Whether the subject is a player whose position code is the quarterback's.
bool IsQuarterback(EntityHandle handle)
{
    const FieldPlayer* player = IsPlayer(handle) ? AsPlayer(EntityFromHandle(handle)) : nullptr;
    return player != nullptr && player->playingPosition == kQuarterbackCode;
}

bool IsPass(const PlaySummary& s)
{
    return s.kind == SummaryPlayKind::Pass;
}

bool IsReturnKick(const PlaySummary& s)
{
    return s.kind == SummaryPlayKind::Kickoff || s.kind == SummaryPlayKind::Punt;
}

bool IsKick(const PlaySummary& s)
{
    return s.kind == SummaryPlayKind::FieldGoal || IsReturnKick(s);
}

// Packs one of the kick's flags into catchWords[0] and leaves the other three bytes alone. For a
// byte numbered 1 the shift is 8, the mask clears 0xFF00, and a value of 1 adds 0x0100. Valid only
// while the play is a kick, since a pass keeps the catch's x in the same word.
void SetKickByte(PlaySummary& s, KickCatchByte byte, uint8_t value)
{
    const size_t shift = 8 * static_cast<size_t>(byte);
    s.catchWords[0] = (s.catchWords[0] & ~(0xFFu << shift)) | static_cast<uint32_t>(value) << shift;
}

void SetDownedByte(PlaySummary& s, uint8_t value)
{
    s.catchWords[1] = (s.catchWords[1] & ~0xFFu) | value;
}

// A spot of 0, 0 is a real place on the field, so endSpotSet is what tells that an end was
// recorded. A later call replaces the earlier spot.
void SetEnd(PlaySummary& s, const IGStateEvent& e)
{
    s.endX = e.x;
    s.endY = e.y;
    s.endSpotSet = true;
}

void SetPassResult(PlaySummary& s, SummaryPassResult result)
{
    s.kindWords[0] = static_cast<uint32_t>(result);
}

// Makes the subject the holder and stores the fielding spot in words 2 and 3, beside the kick or
// landing spot in words 0 and 1. The return's gain is measured from here.
void SetFielding(PlaySummary& s, const IGStateEvent& e)
{
    s.holder = e.subject;
    SetKickByte(s, KickCatchByte::Fielded, 1);
    s.kindWords[2] = Bits(e.x);
    s.kindWords[3] = Bits(e.y);
}

// The index is checked at full width before it is narrowed; otherwise 256 would wrap to 0 and name
// the first player.
EntityHandle OffensePlayer(uint8_t side, uint32_t index)
{
    const FieldPlayer* player = index < kPlayersPerSide ? PlayerRecordAt(side, static_cast<uint8_t>(index)) : nullptr;
    return player != nullptr ? player->Handle() : kNoEntity;
}

// A play starts as a rush, and a later throw, kick or kneel changes the kind. The snap spot is
// kept twice: the summary's copy stays as recorded, while the Fold's copy is mirrored when the
// ends change.
void Snap(Fold& f, const IGStateEvent& e)
{
    f.s.kind = SummaryPlayKind::Rush;
    f.s.holder = e.subject;
    f.s.playSide = static_cast<uint8_t>(e.detailA & 0xFF);
    f.s.snapX = e.x;
    f.s.snapY = e.y;
    f.snapX = e.x;
    f.snapY = e.y;
    // The summary is built before the result moves the down on: the current down is the snap's.
    f.s.snapDown = static_cast<uint8_t>(ScrimDown());
}

void TakesBall(Fold& f, const IGStateEvent& e)
{
    f.s.holder = e.subject;
}

void LetsGo(Fold& f, const IGStateEvent&)
{
    f.s.holder = kNoEntity;
}

// The three word arrays are cleared first because their contents depend on the play's kind, and
// nothing from before the throw may be read as part of the pass. The snap spot and play side stay.
void PassThrown(Fold& f, const IGStateEvent& e)
{
    f.s.kindWords = {};
    f.s.deadBallWords = {};
    f.s.catchWords = {};
    f.s.kind = SummaryPlayKind::Pass;
    f.s.kindWords[1] = e.subject;
    SetPassResult(f.s, SummaryPassResult::Thrown);
    f.s.throwStamp = e.clockStamp;
    f.s.holder = kNoEntity;
    if (std::find(kTargetedPassTypes.begin(), kTargetedPassTypes.end(), e.detailA) != kTargetedPassTypes.end())
        f.s.kindWords[2] = OffensePlayer(TeamOf(e.subject), e.detailB);
    else if (e.detailA == kSpikePassType)
        SetPassResult(f.s, SummaryPassResult::Spike);
    else if (e.detailA == kThrowAwayPassType)
        SetPassResult(f.s, SummaryPassResult::ThrownAway);
}

// The depth is measured along y from the snap to the catch, without the run after it: a snap at y
// 10 and a catch at y 22.5 give 12.5.
void Caught(Fold& f, const IGStateEvent& e, int32_t catchKind)
{
    f.s.holder = e.subject;
    SetPassResult(f.s, SummaryPassResult::Complete);
    f.s.catchWords = {Bits(e.x), Bits(e.y)};
    f.s.catchKind = catchKind;
    f.s.catchDepth = e.y - f.snapY;
}

void Completion(Fold& f, const IGStateEvent& e)
{
    Caught(f, e, static_cast<int32_t>(e.detailA));
}

// After a throw, this event means the ball was taken from a backward pass, so it counts as a
// completion of catch kind 2. Without a throw only the holder changes.
void HandOffTaken(Fold& f, const IGStateEvent& e)
{
    constexpr int32_t kBackwardCatchKind = 2;
    if (IsPass(f.s))
        Caught(f, e, kBackwardCatchKind);
    f.s.holder = e.subject;
}

// Words 0 and 1 first hold the spot of the kick; for a kickoff or punt, Landed later overwrites
// them with the landing spot. The kicker is kept apart from the holder, who is nobody while the
// ball is in the air.
void KickStarted(Fold& f, const IGStateEvent& e, SummaryPlayKind kind)
{
    f.s.kind = kind;
    f.s.kindWords[0] = Bits(e.x);
    f.s.kindWords[1] = Bits(e.y);
    SetKickByte(f.s, KickCatchByte::Landed, 0);
    SetDownedByte(f.s, 0);
    f.s.holder = kNoEntity;
    f.s.kicker = e.subject;
}

void Punt(Fold& f, const IGStateEvent& e)
{
    KickStarted(f, e, SummaryPlayKind::Punt);
    f.s.playSide = TeamOf(e.subject);
}

// The play belongs to the receiving side, so the kicker's team is flipped: a kick by team 1 gives
// play side 0. A punt stays with the punter's team instead.
void Kickoff(Fold& f, const IGStateEvent& e)
{
    KickStarted(f, e, SummaryPlayKind::Kickoff);
    f.s.playSide = static_cast<uint8_t>(TeamOf(e.subject) ^ 1);
}

// Leaves the play side as the snap set it.
void PlaceKick(Fold& f, const IGStateEvent& e)
{
    KickStarted(f, e, SummaryPlayKind::FieldGoal);
}

void Fielded(Fold& f, const IGStateEvent& e)
{
    SetFielding(f.s, e);
}

void DownsHimself(Fold& f, const IGStateEvent& e);

void Landed(Fold& f, const IGStateEvent& e)
{
    if (!IsReturnKick(f.s))
        return;
    // The returner who fields a kick and takes a knee ends his play with this code as well: the ball never landed,
    // it is downed where he went down, and behind his goal line that is a touchback.
    if (IsPlayer(e.subject) && e.subject == f.s.holder && f.s.KickByte(KickCatchByte::Fielded) != 0 &&
        TeamOf(e.subject) != TeamOf(f.s.kicker)) {
        // Passed on before the landed byte or words 0 and 1 are touched, so the spot of the kick
        // is not replaced by the spot of the knee.
        DownsHimself(f, e);
        return;
    }
    SetKickByte(f.s, KickCatchByte::Landed, 1);
    f.s.kindWords[0] = Bits(e.x);
    f.s.kindWords[1] = Bits(e.y);
}

// Two bytes are needed because OptionB is 0 both for a miss and for a kick not yet decided;
// OptionA tells the two apart.
void KickDecided(Fold& f, uint8_t good)
{
    SetKickByte(f.s, KickCatchByte::OptionA, 1);
    SetKickByte(f.s, KickCatchByte::OptionB, good);
}

void KickGood(Fold& f, const IGStateEvent&)
{
    KickDecided(f, 1);
}

void KickNoGood(Fold& f, const IGStateEvent&)
{
    KickDecided(f, 0);
}

void KickBlocked(Fold& f, const IGStateEvent&)
{
    f.s.flags |= kSummaryKickBlocked;
}

// Runs for EventCode::Fumble. When the ball has already left the holder's hands, the last carrier
// is named as the one who lost it.
void BallLoose(Fold& f, const IGStateEvent& e)
{
    f.s.downedPlayer = f.s.holder != kNoEntity ? f.s.holder : f.lastCarrier;
    f.s.holder = kNoEntity;
    f.s.flags |= kSummaryBallLoose;
    // A ball knocked loose takes back the sack that an earlier tackle event may have set.
    f.s.flags &= ~kSummarySack;
    if (f.s.firstTackler == kNoEntity)
        f.s.firstTackler = e.subject;
}

void Recovery(Fold& f, const IGStateEvent& e)
{
    f.s.holder = e.subject;
    // The hit that knocked the ball loose named its tackler; the man who picks it up was never brought down by him, so
    // the play's end has no tackler until somebody tackles the new holder.
    f.s.endValue = kNoEntity;
    f.s.downX = e.x;
    f.s.downY = e.y;
}

// Fields are reused here: sacker names the interceptor and downedPlayer the passer, so a reader
// must look at kSummaryInterception before using them. The spot of the interception goes to downX
// and downY, not to catchWords.
void Interception(Fold& f, const IGStateEvent& e)
{
    f.s.holder = e.subject;
    f.s.sacker = e.subject;
    f.s.downedPlayer = f.s.Passer();
    SetPassResult(f.s, SummaryPassResult::Intercepted);
    f.s.catchDepth = e.y - f.snapY;
    f.s.catchKind = static_cast<int32_t>(e.detailA);
    f.s.downX = e.x;
    f.s.downY = e.y;
    f.s.flags |= kSummaryInterception;
}

void FairCatch(Fold& f, const IGStateEvent& e)
{
    f.s.flags |= kSummaryFairCatch;
    SetFielding(f.s, e);
}

/// An incompletion thrown to a known target: past him, away from the passer, it was overthrown; short of him, on
/// the passer's side and within 4 yards, underthrown.
void DeflectionTests(Fold& f, const IGStateEvent& e)
{
    constexpr core::Angle kEighthTurn = core::kFullTurn / 8;
    constexpr float kShortReachSquared = 16.0f;
    const FieldEntity* passer = EntityFromHandle(f.s.Passer());
    const FieldEntity* target = EntityFromHandle(f.s.Target());
    if (passer == nullptr || target == nullptr || (f.s.flags & kSummaryTipped) != 0)
        return;
    // The target's and passer's positions are read when the summary is built, not at the time of
    // the event, so the build must come before the players are placed anew.
    const float ex = e.x - target->position.x;
    const float ey = e.y - target->position.y;
    const core::Angle toPasser =
        core::AngleAtan2(passer->position.y - target->position.y, passer->position.x - target->position.x);
    const core::Angle toEvent = core::AngleAtan2(ey, ex);
    // With the passer at 0, 0 and the target at 0, 20, a ball down at 0, 25 lies directly away
    // from the passer and is overthrown. At 0, 17 it lies toward him with a squared distance of 9,
    // below 16, and is underthrown. At 0, 15 the square is 25, so neither flag is set. Both
    // directions allow less than an eighth of a turn.
    if (core::AngleDistance(toEvent, (toPasser + core::kHalfTurn) & core::kAngleMask) < kEighthTurn)
        f.s.flags |= kSummaryOverthrown;
    else if (core::AngleDistance(toEvent, toPasser) < kEighthTurn && ex * ex + ey * ey < kShortReachSquared)
        f.s.flags |= kSummaryUnderthrown;
}

void Incomplete(Fold& f, const IGStateEvent& e)
{
    // The first verdict stands: a catch, interception, spike or throw-away has already replaced
    // Thrown, and so has an earlier incompletion.
    if (f.s.PassResult() != SummaryPassResult::Thrown)
        return;
    SetPassResult(f.s, SummaryPassResult::Incomplete);
    f.s.kindWords[3] = e.subject;
    f.s.catchDepth = e.y - f.snapY;
    if (f.s.Target() == kNoEntity)
        return;
    // A subject other than the passer means another player was involved, and then the ball's spot
    // says nothing about the throw.
    if (e.subject == kNoEntity || e.subject == f.s.Passer())
        DeflectionTests(f, e);
    if (e.extra >= kLateIncompletionCount)
        f.s.flags |= kSummaryLateIncompletion;
}

/// The sack test of a tackle: the quarterback brought down behind the line on a called pass play, in the field.
bool SackedOnPassPlay(const Fold& f, const IGStateEvent& e)
{
    const PlaybookSelection* selection = PlaybookSelectionOf(f.s.playSide, 0);
    // The kind is still Rush here because no ball was thrown, so the called play, not the
    // summary's kind, shows that a pass was intended.
    return e.y < f.snapY && selection != nullptr && PlayTypeIsPass(selection->play) && IsQuarterback(e.subject) &&
           (f.s.flags & kSummarySideChanged) == 0 && std::fabs(e.y) < kGoalLineY && !IsPass(f.s);
}

/// The ball's end, by a tackle (29) or a dead ball (23).
void BallEnds(Fold& f, const IGStateEvent& e, bool dead)
{
    if (!dead) {
        if (SackedOnPassPlay(f, e))
            f.s.flags |= kSummarySack;
        // The quarterback takes the snap with no event of his own: the tackle names who had the ball.
        if (IsPlayer(e.subject))
            f.s.holder = e.subject;
        SetEnd(f.s, e);
        f.s.endValue = e.detailA;
    }
    // Uses the mirrored snap spot, so the gain stays right after a change of ends. A kickoff or
    // punt replaces this value below.
    f.s.gain = e.y - f.snapY;
    // A dead ball that nobody holds, as after an incomplete pass, records no end spot; a held one
    // records where it was blown dead, replacing the spot of a tackle before it.
    if (dead && f.s.holder == kNoEntity) {
        f.s.flags |= kSummaryDeadLoose;
    } else if (dead) {
        f.s.flags |= kSummaryDeadHeld;
        SetEnd(f.s, e);
    }
    if (IsPass(f.s)) {
        // A dead ball without a subject may name a player in detailA. If he is a teammate of the
        // target, he becomes the target, and the flag records the exchange.
        if (dead && e.subject == kNoEntity && IsReference(e.detailA) && f.s.Target() != kNoEntity &&
            TeamOf(e.detailA) == TeamOf(f.s.Target())) {
            f.s.kindWords[2] = e.detailA;
            f.s.flags |= kSummaryTargetReplaced;
        }
        // The result is read once, before Thrown is turned into Incomplete. A throw-away keeps its
        // own result but also gets the incomplete flag; a spike does not.
        const SummaryPassResult result = f.s.PassResult();
        if (result == SummaryPassResult::Thrown)
            SetPassResult(f.s, SummaryPassResult::Incomplete);
        if (result == SummaryPassResult::Thrown || result == SummaryPassResult::Incomplete ||
            result == SummaryPassResult::ThrownAway)
            f.s.flags |= kSummaryIncomplete;
    }
    if (IsReturnKick(f.s)) {
        if (dead) {
            f.s.flags |= kSummaryKickDeadAtSpot;
            f.s.deadBallWords = {Bits(e.x), Bits(e.y)};
        }
        // A return from behind the goal line counts from the line itself: fielded at y -54 and
        // ended at y -22, it gains 28, not 32. Fielded at y -40 with the same end, it gains 18.
        const float fieldingY = f.s.FieldingY();
        f.s.gain = fieldingY <= -kGoalLineY ? e.y + kGoalLineY : e.y - fieldingY;
    }
}

void BallDead(Fold& f, const IGStateEvent& e)
{
    BallEnds(f, e, true);
}

void Tackled(Fold& f, const IGStateEvent& e)
{
    BallEnds(f, e, false);
}

// Each further penalty overwrites the player and the code. The result code changes only for type
// 11 with the player behind y -50; otherwise the play's own result type stays.
void Penalty(Fold& f, const IGStateEvent& e)
{
    f.s.flags |= kSummaryPenalty;
    f.s.ruledPlayer = e.subject;
    f.s.rulingCode = static_cast<int32_t>(e.detailA);
    const FieldEntity* ruled = EntityFromHandle(e.subject);
    if (e.detailA == kSafetyRuling && ruled != nullptr && ruled->position.y < -kGoalLineY)
        f.s.resultCode = kSafetyResult;
}

// Later events use the mirrored field, so stored spots must be turned with it: a snap at y -30
// becomes 30, and an end at y 34 then gives a gain of 4.
void EndsChanged(Fold& f, const IGStateEvent&)
{
    f.snapX = -f.snapX;
    f.snapY = -f.snapY;
    // Only words that hold coordinates may be negated. For a pass these are the catch words, as
    // its kindWords hold a result and handles; for a kick they are all four kindWords, as its
    // catchWords hold flag bytes.
    if (IsPass(f.s)) {
        f.s.catchWords = {Bits(-f.s.CatchX()), Bits(-f.s.CatchY())};
    } else if (IsKick(f.s)) {
        for (uint32_t& word : f.s.kindWords)
            word = Bits(-Real(word));
    }
}

void DownsHimself(Fold& f, const IGStateEvent& e)
{
    if (IsReturnKick(f.s)) {
        const float fieldingY = f.s.FieldingY();
        // Each spot loses its fraction before the subtraction: fielded at y -44.6 and downed at y
        // -41.2 gives -41 less -44, a gain of 3 rather than 3.4. The touchback needs both spots
        // behind the goal line.
        f.s.gain = std::trunc(e.y) - std::trunc(fieldingY);
        if (e.y < -kGoalLineY && fieldingY < -kGoalLineY)
            f.s.flags |= kSummaryTouchback;
    } else if (IsQuarterback(e.subject)) {
        f.s.kind = SummaryPlayKind::Kneel;
    }
    SetEnd(f.s, e);
}

void PasserPressured(Fold& f, const IGStateEvent&)
{
    f.s.flags |= kSummaryPasserPressured;
}

// Runs for EventCode::PassBrokenUp, not for EventCode::Fumble, which goes to BallLoose. Once a
// recoverer is known, the event is ignored.
void Fumble(Fold& f, const IGStateEvent& e)
{
    if (f.s.Recoverer() != kNoEntity)
        return;
    f.s.flags |= kSummaryFumbleSeen;
    f.s.deadBallWords[0] = e.subject;
    const bool kind =
        std::find(kOtherSideFumbleKinds.begin(), kOtherSideFumbleKinds.end(), e.detailA) != kOtherSideFumbleKinds.end();
    if (IsReference(e.subject) && TeamOf(e.subject) != f.s.playSide && kind)
        f.s.flags |= kSummaryFumbleByOther;
}

// Runs for EventCode::PassDropped. It also clears the mark of a replaced target, though the target
// itself stays as it is.
void Recovered(Fold& f, const IGStateEvent& e)
{
    f.s.deadBallWords[1] = e.subject;
    if (e.detailA == 1)
        f.s.flags |= kSummaryDropped;
    f.s.flags &= ~kSummaryTargetReplaced;
}

void PuntMuffed(Fold& f, const IGStateEvent& e)
{
    f.s.flags |= kSummaryBallLoose;
    f.s.downedPlayer = e.subject;
    SetDownedByte(f.s, 1);
    SetFielding(f.s, e);
    // Must follow SetFielding, which has just made the player the holder; he touched the ball but
    // does not have it.
    f.s.holder = kNoEntity;
    f.s.downX = e.x;
    f.s.downY = e.y;
    // The stadium plays its track for the side that gets the ball back; unbound, as without sound, nothing plays.
    SoundStadiumMusicPlayType(0, TeamOf(f.s.kicker) ^ 1);
}

void Tipped(Fold& f, const IGStateEvent&)
{
    f.s.flags |= kSummaryTipped;
}

using EventFold = void (*)(Fold&, const IGStateEvent&);
// Ties an event code to its handler. Some handler names differ from the code's name, so go by the
// table when looking for what an event does.
struct EventRule {
    uint16_t code;
    EventFold fold;
    bool carrier;  ///< the subject becomes the last carrier
};
constexpr uint16_t Code(EventCode code)
{
    return static_cast<uint16_t>(code);
}
/// How each in-play event folds into the summary; codes not listed are skipped.
constexpr std::array kEventRules = {
    EventRule{Code(EventCode::Snap), Snap, true},
    EventRule{Code(EventCode::HandOff), TakesBall, true},
    EventRule{Code(EventCode::PassThrown), PassThrown, true},
    EventRule{Code(EventCode::Completion), Completion, true},
    EventRule{kEventHolderLetsGo, LetsGo, true},
    EventRule{Code(EventCode::HandOffTaken), HandOffTaken, true},
    EventRule{Code(EventCode::PuntKicked), Punt, false},
    EventRule{Code(EventCode::PuntGained), Fielded, true},
    EventRule{Code(EventCode::PuntDowned), Landed, false},
    EventRule{Code(EventCode::KickOffKicked), Kickoff, false},
    EventRule{Code(EventCode::KickOffGained), Fielded, true},
    EventRule{Code(EventCode::PlaceKickAttempt), PlaceKick, false},
    EventRule{Code(EventCode::KickGood), KickGood, false},
    EventRule{Code(EventCode::KickNoGood), KickNoGood, false},
    EventRule{Code(EventCode::KickBlocked), KickBlocked, false},
    EventRule{Code(EventCode::Fumble), BallLoose, false},
    EventRule{Code(EventCode::Recovery), Recovery, true},
    EventRule{Code(EventCode::Interception), Interception, true},
    EventRule{Code(EventCode::GainEndsPlay), FairCatch, true},
    EventRule{Code(EventCode::Incomplete), Incomplete, false},
    EventRule{Code(EventCode::BallDead), BallDead, false},
    EventRule{Code(EventCode::Penalty), Penalty, false},
    EventRule{Code(EventCode::Tackled), Tackled, false},
    EventRule{Code(EventCode::EndsChanged), EndsChanged, false},
    EventRule{Code(EventCode::CarrierDownsHimself), DownsHimself, false},
    EventRule{Code(EventCode::PasserPressured), PasserPressured, false},
    EventRule{Code(EventCode::PassBrokenUp), Fumble, false},
    EventRule{Code(EventCode::PassDropped), Recovered, false},
    EventRule{Code(EventCode::PuntMuffed), PuntMuffed, true},
    EventRule{Code(EventCode::BallTippedAtLine), Tipped, false},
};

// The first rule with the event's code is the one used, so a second entry for the same code would
// have no effect.
void FoldEvent(Fold& f, const IGStateEvent& e)
{
    for (const EventRule& rule : kEventRules) {
        if (rule.code != e.code)
            continue;
        rule.fold(f, e);
        // Set after the handler has run, so that a handler such as BallLoose still sees the
        // carrier from before this event.
        if (rule.carrier)
            f.lastCarrier = e.subject;
        return;
    }
}

/// After the fold: a play whose last carrier is not of the side now in possession has nothing to tell, unless a
/// kick's ball went dead where it lay or a punt landed.
void DropForeignCarrier(Fold& f)
{
    PlaySummary& s = f.s;
    const bool puntLanded = s.kind == SummaryPlayKind::Punt && s.KickByte(KickCatchByte::Landed) != 0;
    if ((s.flags & kSummaryKickDeadAtSpot) != 0 || puntLanded)
        return;
    if (f.lastCarrier != kNoEntity && TeamOf(f.lastCarrier) != static_cast<uint8_t>(ScrimOffenseSide())) {
        // Only the kind and the holder are withdrawn; flags and spots gathered by the events stay
        // in the summary.
        s.kind = SummaryPlayKind::NoPlay;
        s.holder = kNoEntity;
    }
}

}  // namespace

// Must run while the events, the down and the players' positions are still those of the finished
// play. The returned reference is to the one shared summary, so its contents change with the next
// build.
const PlaySummary& PlaySummaryBuild(const PlayResult& result)
{
    summary = PlaySummary{};
    Fold f{summary};
    PlaySummary& s = summary;
    s.possessionSide = ScrimOffenseSide();
    s.kind = SummaryPlayKind::NoPlay;
    s.holder = kNoEntity;
    s.resultCode = result.resultType;
    if ((result.flags & kResultFlagTurnoverOnDowns) != 0)
        s.flags |= kSummaryTurnoverOnDowns;
    if (CurrentPlayKindVariant() != 0)
        s.flags |= kSummaryPlayVariant;
    for (int32_t i = 0; i < IGStateEventCount(); ++i)
        if (const IGStateEvent* event = IGStateEventAt(i))
            FoldEvent(f, *event);
    // No event set a kind, so there was neither a snap nor a throw or kick. The play side falls
    // back to the side in possession, and the checks on the carrier and the change of sides are
    // skipped.
    if (s.kind == SummaryPlayKind::NoPlay) {
        s.playSide = static_cast<uint8_t>(s.possessionSide);
        return summary;
    }
    DropForeignCarrier(f);
    // For a kickoff by team 1 the play side is 0, so the flag is set if team 1 now has the ball. A
    // scrimmage state other than 0 sets it even when the side is the same.
    if (s.playSide != static_cast<uint8_t>(ScrimOffenseSide()) || ScrimState() != 0)
        s.flags |= kSummarySideChanged;
    return summary;
}

// Before the first build this is a default-constructed summary.
const PlaySummary& PlaySummaryGet()
{
    return summary;
}

// Prefers the player the current play names as primary receiver, if he has the position, and
// otherwise takes the lowest index that matches. Null when nobody on the side plays there.
FieldPlayer* PlayerWithPosition(uint8_t side, uint8_t positionCode)
{
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    const uint8_t named = selection != nullptr ? selection->play.primaryReceiver : kNoReceiverSpot;
    // The range check also covers a play whose named spot is not a player's index; the search
    // below then decides.
    if (named < kPlayersPerSide)
        if (FieldPlayer* player = PlayerRecordAt(side, named);
            player != nullptr && player->playingPosition == positionCode)
            return player;
    for (uint8_t i = 0; i < kPlayersPerSide; ++i)
        if (FieldPlayer* player = PlayerRecordAt(side, i); player != nullptr && player->playingPosition == positionCode)
            return player;
    return nullptr;
}

}  // namespace match
