#include "match/people/play_summary.h"

#include "match/flow/match_playbooks.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/event_list.h"
#include "match/world/play_result.h"
#include "match/world/sound_hooks.h"

#include "core/math/angle.h"

#include <cmath>

namespace match {
namespace {

/// The pass types of a throw that is no pass to a receiver.
constexpr uint32_t kSpikePassType = 2;
constexpr uint32_t kThrowAwayPassType = 3;
constexpr uint8_t kQuarterback = static_cast<uint8_t>(PositionCode::QB);

/// The one summary, for the whole program; each build overwrites it.
PlaySummary summary;

/// What the fold keeps beside the summary: the frame the events are in, and the play's own facts.
struct Fold {
    PlaySummary s;
    bool flipped = false;  ///< the events' +y is the other side's attack since an odd number of changes of ends
    bool fielded = false;
    bool pass = false;
    EntityHandle target = kNoEntity;
    float gainedAt = 0;   ///< where the holder came by the ball, in the snapping side's frame
    bool tipped = false;  ///< a ball tipped at the line is neither over- nor underthrown
};

/// An event's y in the frame of the side that snapped.
float SnapFrame(const Fold& f, float y)
{
    return f.flipped ? -y : y;
}

uint8_t TeamOf(EntityHandle handle)
{
    return EntityRef::FromHandle(handle).team;
}

bool IsPlayer(EntityHandle handle)
{
    return handle != kNoEntity && EntityRef::FromHandle(handle).kind == EntityKind::Player;
}

EntityHandle OffensePlayer(uint8_t side, uint32_t index)
{
    const FieldPlayer* player = index < kPlayersPerSide ? PlayerRecordAt(side, static_cast<uint8_t>(index)) : nullptr;
    return player != nullptr ? player->Handle() : kNoEntity;
}

bool Kick(const PlaySummary& s)
{
    return s.kind == SummaryPlayKind::Kickoff || s.kind == SummaryPlayKind::Punt;
}

void PassThrown(Fold& f, const IGStateEvent& e)
{
    f.s.kind = SummaryPlayKind::Pass;
    f.pass = true;
    f.s.pass = {};
    f.s.pass.passer = e.subject;
    f.s.pass.clockSeconds = e.clockStamp;
    if (e.detailA == kSpikePassType)
        f.s.pass.result = SummaryPassResult::Spike;
    else if (e.detailA == kThrowAwayPassType)
        f.s.pass.result = SummaryPassResult::ThrownAway;
    else
        f.target = OffensePlayer(TeamOf(e.subject), e.detailB);
    f.s.pass.target = f.target;
    f.s.holder = kNoEntity;
}

/// An incompletion thrown to a known target: past him, away from the passer, it was overthrown; short of him, on
/// the passer's side and within 4 yards, underthrown.
void DeflectionTests(Fold& f, const IGStateEvent& e)
{
    constexpr core::Angle kEighthTurn = core::kFullTurn / 8;
    constexpr float kShortReachSquared = 16.0f;
    const FieldEntity* passer = EntityFromHandle(f.s.pass.passer);
    const FieldEntity* target = EntityFromHandle(f.target);
    if (passer == nullptr || target == nullptr || f.tipped)
        return;
    const float ex = e.x - target->position.x;
    const float ey = e.y - target->position.y;
    const core::Angle toPasser =
        core::AngleAtan2(passer->position.y - target->position.y, passer->position.x - target->position.x);
    const core::Angle toEvent = core::AngleAtan2(ey, ex);
    if (core::AngleDistance(toEvent, (toPasser + core::kHalfTurn) & core::kAngleMask) < kEighthTurn)
        f.s.flags |= kSummaryOverthrown;
    else if (core::AngleDistance(toEvent, toPasser) < kEighthTurn && ex * ex + ey * ey < kShortReachSquared)
        f.s.flags |= kSummaryUnderthrown;
}

void PassEnded(Fold& f, const IGStateEvent& e, SummaryPassResult result)
{
    if (f.s.pass.result == SummaryPassResult::None || result == SummaryPassResult::Complete) {
        f.s.pass.result = result;
        f.s.pass.targetX = e.x;
        f.s.pass.targetY = SnapFrame(f, e.y);
    }
}

void KickStarted(Fold& f, const IGStateEvent& e, SummaryPlayKind kind)
{
    f.s.kind = kind;
    f.s.kicker = e.subject;
    f.s.holder = kNoEntity;
    f.s.kick = {};
}

void Fielded(Fold& f, const IGStateEvent& e)
{
    f.s.holder = e.subject;
    f.fielded = true;
    f.s.kick.caught = 1;
    f.s.kick.catchY = SnapFrame(f, e.y);
    f.gainedAt = f.s.kick.catchY;
}

/// Where the ball ended; the event names who held it there, when anybody did.
void EndSpot(Fold& f, const IGStateEvent& e)
{
    if (IsPlayer(e.subject))
        f.s.holder = e.subject;
    f.s.endX = e.x;
    f.s.endY = SnapFrame(f, e.y);
}

void Tackled(Fold& f, const IGStateEvent& e)
{
    f.s.tackler = IsPlayer(e.detailA) ? e.detailA : kNoEntity;
    if (e.subject != kNoEntity)
        f.s.holder = e.subject;
    EndSpot(f, e);
    const FieldPlayer* carrier = AsPlayer(EntityFromHandle(e.subject));
    const bool passer = f.pass && e.subject == f.s.pass.passer;
    if (passer && !f.flipped && carrier != nullptr && carrier->playingPosition == kQuarterback &&
        f.s.endY < f.s.startY && f.s.pass.result == SummaryPassResult::None) {
        f.s.flags |= kSummarySack;
        // A sack is told as the passer's run that lost yards.
        f.s.kind = SummaryPlayKind::Rush;
    }
}

void Step(Fold& f, const IGStateEvent& e)
{
    switch (static_cast<EventCode>(e.code)) {
    case EventCode::Snap:
        f.s.kind = SummaryPlayKind::Rush;
        f.s.snapSide = static_cast<uint8_t>(e.detailA & 0xFF);
        f.s.startY = e.y;
        f.s.endY = e.y;
        f.s.holder = e.subject;
        f.flipped = false;
        break;
    case EventCode::HandOff:
    case EventCode::HandOffTaken:
        f.s.holder = e.subject;
        break;
    case EventCode::Recovery:
        f.s.holder = e.subject;
        f.gainedAt = SnapFrame(f, e.y);
        break;
    case EventCode::PassThrown:
        PassThrown(f, e);
        break;
    case EventCode::Completion:
        f.s.holder = e.subject;
        f.s.pass.target = e.subject;
        PassEnded(f, e, SummaryPassResult::Complete);
        break;
    case EventCode::Interception:
        f.s.holder = e.subject;
        f.gainedAt = SnapFrame(f, e.y);
        f.s.pass.interceptor = e.subject;
        PassEnded(f, e, SummaryPassResult::Intercepted);
        break;
    case EventCode::Incomplete:
        if (f.pass && f.s.pass.result == SummaryPassResult::None &&
            (e.subject == kNoEntity || e.subject == f.s.pass.passer))
            DeflectionTests(f, e);
        if (f.pass)
            PassEnded(f, e, SummaryPassResult::Incomplete);
        break;
    case EventCode::BallTippedAtLine:
        f.tipped = true;
        break;
    case EventCode::PassBrokenUp:
        f.s.pass.knockedDownBy = e.subject;
        break;
    case EventCode::PassDropped:
        f.s.pass.dropped = 1;
        f.s.pass.toucher = e.subject;
        break;
    case EventCode::PuntKicked:
        KickStarted(f, e, SummaryPlayKind::Punt);
        break;
    case EventCode::KickOffKicked:
        KickStarted(f, e, SummaryPlayKind::Kickoff);
        break;
    case EventCode::PlaceKickAttempt:
        KickStarted(f, e, SummaryPlayKind::FieldGoal);
        break;
    case EventCode::KickGood:
        f.s.kick.good = 1;
        break;
    case EventCode::KickBlocked:
        f.s.flags |= kSummaryKickBlocked;
        break;
    case EventCode::PuntGained:
    case EventCode::KickOffGained:
        Fielded(f, e);
        break;
    case EventCode::GainEndsPlay:
        Fielded(f, e);
        f.s.flags |= kSummaryFairCatch;
        break;
    case EventCode::PuntDowned:
        f.s.kick.landingY = SnapFrame(f, e.y);
        break;
    case EventCode::PuntMuffed:
        f.s.kick.second = 1;
        f.s.kick.spotAY = SnapFrame(f, e.y);
        f.s.holder = kNoEntity;
        // The stadium plays its track for the side that gets the ball back.
        SoundStadiumMusicPlayType(0, EntityRef::FromHandle(f.s.kicker).team ^ 1);
        break;
    case EventCode::Fumble:
        f.s.flags |= kSummaryFumble;
        f.s.fumbleForcer = IsPlayer(e.subject) ? e.subject : kNoEntity;
        f.s.holder = kNoEntity;
        break;
    case EventCode::Tackled:
        Tackled(f, e);
        break;
    case EventCode::BallDead:
        EndSpot(f, e);
        if (Kick(f.s) && !f.fielded) {
            f.s.kick.landingY = SnapFrame(f, e.y);
            if (std::fabs(e.x) > kSidelineX)
                f.s.flags |= kSummaryKickOutOfBounds;
        }
        break;
    case EventCode::Touchdown:
        EndSpot(f, e);
        break;
    case EventCode::EndsChanged:
        f.flipped = !f.flipped;
        break;
    case EventCode::Penalty:
        // The first foul called is the one told.
        if ((f.s.flags & kSummaryPenalty) == 0) {
            f.s.flags |= kSummaryPenalty;
            f.s.penalty = static_cast<int32_t>(e.detailA);
            f.s.penalized = IsPlayer(e.subject) ? e.subject : kNoEntity;
            f.s.penalizedTeam = IsPlayer(e.subject) ? TeamOf(e.subject) : f.s.snapSide;
        }
        break;
    default:
        break;
    }
}

/// The side whose frame the end spots take: who holds the ball at the end, or the receivers of a kick nobody holds.
uint8_t EndSide(const PlaySummary& s)
{
    if (IsPlayer(s.holder))
        return TeamOf(s.holder);
    return Kick(s) ? static_cast<uint8_t>(1 - s.snapSide) : s.snapSide;
}

void ToEndFrame(PlaySummary& s)
{
    s.endSide = EndSide(s);
    if (s.endSide == s.snapSide)
        return;
    s.endY = -s.endY;
    s.kick.catchY = -s.kick.catchY;
    s.kick.landingY = -s.kick.landingY;
    s.kick.spotAY = -s.kick.spotAY;
}

bool KneelCalled(uint8_t side)
{
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    return selection != nullptr && PlayTypeIs37(selection->play);
}

}  // namespace

const PlaySummary& PlaySummaryBuild(const PlayResult& result)
{
    Fold f;
    f.s.snapSide = static_cast<uint8_t>(ScrimSnapOffenseSide() & 1);
    f.s.previousDown = static_cast<uint8_t>(ScrimPreviousDown());
    for (int32_t i = 0; i < IGStateEventCount(); ++i)
        if (const IGStateEvent* event = IGStateEventAt(i))
            Step(f, *event);
    PlaySummary& s = f.s;
    if (s.kind == SummaryPlayKind::Rush && KneelCalled(s.snapSide))
        s.kind = SummaryPlayKind::Kneel;
    s.holderTeam = IsPlayer(s.holder) ? TeamOf(s.holder) : s.snapSide;
    s.points = result.resultType;
    // The offense's gain from the line, or the other side's return from where it came by the ball.
    s.yards = s.holderTeam == s.snapSide ? s.endY - s.startY : f.gainedAt - s.endY;
    if ((result.flags & kResultTouchbackSpot) != 0 && Kick(s))
        s.flags |= kSummaryTouchback;
    if ((result.flags & kResultTurnoverOnDowns) != 0)
        s.flags |= kSummaryTurnoverOnDowns;
    ToEndFrame(s);
    summary = s;
    return summary;
}

const PlaySummary& PlaySummaryGet()
{
    return summary;
}

}  // namespace match
