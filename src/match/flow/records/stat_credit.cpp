#include "match/flow/records/stat_credit.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"

#include "core/four_cc.h"
#include "pending/match.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

/// The in-game rating events that a play's events raise, each changing a player's ratings by its row.
enum class RatingEvent : int32_t {
    Catch = 0,
    KickGood = 1,
    KickNoGood = 2,
    KickBlocked = 3,
    Fumbled = 4,
    TurnoverGained = 5,
    Interception = 6,
    Tackle = 7,
    PassBrokenUpByLineman = 8,
    PressureOnPasser = 9,
    LateHit = 10,
    PassBrokenUp = 11,
    Drop = 12,
    PuntMuffed = 14,
    BallTipped = 15,
    Completion = 16,
    Sack = 18,
    Sacked = 19,
    PressuredCarrier = 20,
    RunTouchdownBlock = 21,
    TouchdownCatch = 23,
    TouchdownPass = 24,
    PassTouchdownBlock = 25,
    LongRun = 26,
    LongRunBlock = 27,
    LongCompletion = 28,
    LongCatch = 30,
    Intercepted = 31,
    ForcedFumble = 32,
    LateHitTaken = 33,
    Pancake = 34,
    Pancaked = 35,
    TackleBroken = 36,
    BrokenTackleMissed = 37,
};

/// Role bytes of the line-up: the passer, the blocking fullback and the interior line.
constexpr uint8_t kPasserRole = 0;
constexpr uint8_t kFullbackRole = 2;
constexpr uint8_t kFirstLineRole = 5;
constexpr uint8_t kLastLineRole = 9;

using namespace core::literals;

constexpr float kRedZoneLine = 30.0f;
constexpr float kGoal = 50.0f;
constexpr float kEndLine = 60.0f;
constexpr float kLongPlay = 29.0f;
constexpr int32_t kRunYardsLimit = 1023;
constexpr int32_t kLongRun = 20;
constexpr float kPuntTouchbackSpot = -30.0f;
/// The kind code of a defensive play that sends a blitz.
constexpr int32_t kBlitzPlayKind = 31;

/// The walk over one play's events.
struct Walk {
    EntityRef carrier{};
    EntityRef passer{};
    EntityRef kicker{};
    EntityRef receiver{};
    StatFamily family = StatFamily::None;
    bool drillPlayed = false;
    const IGStateEvent* next = nullptr;  ///< the event after the one being credited, null after the last  ///< a
                                         ///< drill's play ended, so its players are credited with having played
    float lineY = 0;
    float startY = 0;
    float endY = 0;
    float catchY = 0;
    float catchX = 0;
    float crossingX = 0;
    float distance = 0;
    int32_t kickingSide = -1;
    bool completed = false;
    bool blocked = false;
    bool puntCredited = false;
    bool sackCredited = false;
    bool muff = false;
    bool gainEndedPlay = false;
    bool kickOffByKickers = false;
    bool rushed = false;
    int32_t endsChanged = 0;
    int32_t snapSide = -1;
    CreditedPlayType type = CreditedPlayType::Other;
};

struct StatCreditModule {
    /// While the challenge review recredits an overturned play, its challengeable events stand for their rulings.
    bool stopping = false;
    /// Whether the play being credited was ruled a touchdown, or a field goal. A carrier can reach the end zone, and
    /// a kick can pass the posts, on a play whose result is another (a foul is enforced), and only a ruled score may
    /// be logged as one.
    bool touchdownRuled = true;
    bool fieldGoalRuled = true;
    /// The walk as it stood at the ruled event where the review's recrediting stopped, with the man the event names
    /// as its carrier: a touchdown that the review gives there is his. Used once.
    std::optional<Walk> ruledStop;
    /// The walk of the play being credited has credited a touchdown of a runner or a returner.
    bool touchdownCredited = false;
};
StatCreditModule credit;

EntityRef Ref(uint32_t handle)
{
    return EntityRef::FromHandle(handle);
}

/// The carrier's end y reached the goal line, and the play was ruled a touchdown.
bool Scored(float endY)
{
    return endY > kGoal && credit.touchdownRuled;
}

/// The down of the play just ended: the previous down, or the current one while a review has restored the snap.
int32_t CreditedDown()
{
    return ChallengeFlagSet(ChallengeFlag::SnapRestored) ? ScrimDown() : ScrimPreviousDown();
}

bool KickOffPlay()
{
    return CreditedDown() == kDownKickOff;
}

bool TryPlay()
{
    return CreditedDown() == kDownTry;
}

void Player(core::FourCc code, EntityRef who, int32_t value = 1)
{
    if (who.kind == EntityKind::Player)
        PlayerStatAddLogged(code, FieldPlayerDbId(who), value);
}

/// A rating event of the play for a player: his in-game ratings change by the event's row.
void Rating(RatingEvent kind, EntityRef who)
{
    if (who.kind == EntityKind::Player)
        RatingEventAdjust(static_cast<int32_t>(kind), FieldPlayerDbId(who));
}

void Team(EntityRef who, core::FourCc code, int32_t value = 1)
{
    if (who.kind == EntityKind::Player)
        TeamStatAddLogged(who.team, code, value);
}

void TeamOfSide(int32_t side, core::FourCc code)
{
    if (side == 0 || side == 1)
        TeamStatAddLogged(side, code, 1);
}

int32_t Truncated(float value)
{
    return static_cast<int32_t>(value);
}

uint8_t RoleOf(EntityRef who)
{
    const FieldPlayer* player = AsPlayer(EntityFromRef(who));
    return player != nullptr ? player->playingPosition : 255;
}

bool LineRole(uint8_t role)
{
    return role >= kFirstLineRole && role <= kLastLineRole;
}

/// The event's second player: the one its second word names, else its first word (the tackler of a tackle).
EntityRef SecondPlayer(const IGStateEvent& e)
{
    const EntityRef b = Ref(e.detailB);
    if (b.kind == EntityKind::Player)
        return b;
    const EntityRef a = Ref(e.detailA);
    return a.kind == EntityKind::Player && e.detailA != e.subject ? a : EntityRef{};
}

/// A rating event for every player of the side whose role passes the test, but the one named.
template <typename RoleTest>
void RatingForSide(RatingEvent kind, uint8_t side, EntityRef except, RoleTest test)
{
    for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
        const FieldPlayer* player = PlayerRecordAt(side, i);
        if (player != nullptr && player->Handle() != except.Handle() && test(player->playingPosition))
            Rating(kind, player->Ref());
    }
}

/// A passer who ran beyond the line on a pass play: a scramble of his team.
void ScramblerCheck(const Walk& w, const IGStateEvent& e)
{
    const EntityRef subject = Ref(e.subject);
    if (subject.kind == EntityKind::Player && e.y > w.lineY && SnapOffensePlayIsPass() &&
        RoleOf(subject) == kPasserRole)
        Team(subject, "tsqs"_cc);
}

void CreditKicking(Walk& w, float y)
{
    w.kicker = w.carrier;
    w.type = CreditedPlayType::Kick;
    w.distance = kEndLine - y;
    w.family = StatFamily::None;
    Team(w.kicker, "tsfa"_cc);
    Player("gkfa"_cc, w.kicker);
    const float d = w.distance;
    Player(d < 30 ? "gkaa"_cc : d < 40 ? "gkac"_cc : d < 50 ? "gkad"_cc : "gkae"_cc, w.kicker);
}

void KickGood(Walk& w)
{
    if (!credit.fieldGoalRuled)
        return;
    Team(w.kicker, "tsfm"_cc);
    if (w.distance > 39)
        Team(w.kicker, "ts4f"_cc);
    Player("gkfm"_cc, w.kicker);
    Player("gkfL"_cc, w.kicker, Truncated(w.distance));
    Rating(RatingEvent::KickGood, w.kicker);
    const float d = w.distance;
    Player(d < 30 ? "gkma"_cc : d < 40 ? "gkmc"_cc : d < 50 ? "gkmd"_cc : "gkme"_cc, w.kicker);
    ScoringLogAdd(PlayKindCode::FieldGoal, Truncated(w.distance), w.kicker, EntityRef{});
    if (!TryPlay())
        DriveLogAdd(static_cast<int32_t>(PlayKindCode::FieldGoal), Truncated(w.lineY), Truncated(w.distance), w.kicker,
                    EntityRef{});
}

/// The yards the carrier has run so far, credited to his family before the ball changes hands.
void CreditCarrierSoFar(Walk& w, float y, bool sackFumble)
{
    switch (w.family) {
    case StatFamily::Receiving:
        PassingYardsCredit(w.passer, w.lineY, y);
        PassCredit(w.carrier, w.lineY, w.catchY, y, w.catchX);
        break;
    case StatFamily::Rushing:
        if (!sackFumble) {
            w.type = CreditedPlayType::Run;
            CreditRun(w.carrier, w.lineY, y, w.crossingX);
        }
        break;
    case StatFamily::KickReturn:
        if (w.endY < -kGoal)
            Player("gktb"_cc, w.kicker);
        else if (!w.gainEndedPlay)
            CreditKickReturn(w.carrier, w.startY, y);
        break;
    case StatFamily::PuntReturn:
        if (!w.puntCredited)
            CreditPunt(w.kicker, w.lineY, y, w.startY, w.blocked);
        w.puntCredited = true;
        if (y > -kGoal && !w.gainEndedPlay)
            CreditPuntReturn(w.carrier, w.startY, y);
        break;
    default:
        break;
    }
}

void Fumble(Walk& w, const IGStateEvent& e)
{
    const EntityRef subject = Ref(e.subject);
    if (w.carrier.kind == EntityKind::Player) {
        // The passer is the carrier by his role: a sack-fumble comes before any throw names him.
        const bool sackFumble = subject.kind == EntityKind::Player && !w.sackCredited && SnapOffensePlayIsPass() &&
                                RoleOf(w.carrier) == kPasserRole && e.y < w.lineY && e.detailB == 0;
        CreditCarrierSoFar(w, e.y, sackFumble);
        Player("gufu"_cc, w.carrier);
        Rating(RatingEvent::Fumbled, w.carrier);
        Team(w.carrier, "tsfu"_cc);
        Player("glff"_cc, subject);
        Rating(RatingEvent::ForcedFumble, subject);
        if (sackFumble) {
            Player("glsk"_cc, subject);
            Team(subject, "tssk"_cc);
            Player("gasa"_cc, w.carrier);
            // The passer's team was sacked as well: its count is the one the box score and the plays from
            // scrimmage read, and it must hold every sack that the passer and the defence hold.
            Team(w.carrier, "tssa"_cc);
            EngagedPartnerCredit(subject);
            Rating(RatingEvent::Sack, subject);
            w.sackCredited = true;
        }
    }
    w.startY = e.y;
    w.family = StatFamily::None;
}

void Recovery(Walk& w, const IGStateEvent& e)
{
    const EntityRef recoverer = Ref(e.subject);
    bool lost = false;
    if (w.carrier.kind == EntityKind::Player) {
        if (w.blocked) {
            if (recoverer.team != w.kicker.team) {
                Team(w.kicker, "tsga"_cc);
                Team(recoverer, "tsta"_cc);
                Rating(RatingEvent::TurnoverGained, recoverer);
            }
            w.blocked = false;
        } else if (recoverer.team != w.carrier.team) {
            lost = true;
            Team(w.carrier, "tsfl"_cc);
            Team(w.carrier, "tsga"_cc);
            Team(recoverer, "tsta"_cc);
            Rating(RatingEvent::TurnoverGained, recoverer);
        }
    }
    const bool odd = (w.endsChanged & 1) != 0;
    // A muffed punt is the muffer's fumble whether his side keeps it (an odd number of changes of ends) or the kicking
    // side takes it back (lost, after the second change): counted on the first alone, every muff the kickers took
    // back was a fumble lost that no fumble count held.
    if (w.muff && (odd || lost)) {
        Player("gufu"_cc, w.carrier);
        Team(w.carrier, "tsfu"_cc);
    }
    if (odd) {
        Player("glfr"_cc, recoverer);
        Rating(RatingEvent::TurnoverGained, recoverer);
        Team(recoverer, "tsfr"_cc);
        w.family = StatFamily::FumbleReturn;
    } else if (!w.muff) {
        w.family = StatFamily::FumbleReturn;
    } else if (recoverer.team == w.kicker.team) {
        // The kicking side's man who falls on a muffed punt returns nothing: the ball is dead where he took it, and
        // crediting him the punt return would count the yards from the muff to the recovery as his. Taken in the
        // end zone, it is his touchdown, which the end of the walk credits as a fumble return's.
        w.family = e.y > kGoal ? StatFamily::FumbleReturn : StatFamily::None;
    }
    w.carrier = recoverer;
    w.startY = e.y;
    // A ball recovered beyond the goal line is dead there, a touchdown of the side that takes it, and no event of
    // the ball's end follows to give the walk its end.
    if (e.y > kGoal)
        w.endY = e.y;
    w.muff = false;
}

void Tackle(Walk& w, const IGStateEvent& e)
{
    const EntityRef tackler = Ref(e.detailA);
    const EntityRef subject = Ref(e.subject);
    Player("gdta"_cc, tackler);
    Rating(RatingEvent::Tackle, tackler);
    if (e.y < -kGoal && ScrimDown() == kDownKickOff) {
        Player("glsa"_cc, tackler);
        Team(tackler, "tssy"_cc);
    }
    ScramblerCheck(w, e);
    if (e.y < w.lineY && w.endsChanged == 0 && !KickOffPlay()) {
        // A sack is a defender's: a passer who goes down behind his line with nobody named for it lost the yards
        // on his own run, and no side's sack count could hold it. After a sack, nothing more is credited.
        const bool sacker = tackler.kind == EntityKind::Player || w.sackCredited;
        if (SnapOffensePlayIsPass() && RoleOf(subject) == kPasserRole && sacker) {
            if (!w.sackCredited) {
                Player("glsk"_cc, tackler);
                Team(tackler, "tssk"_cc);
                Player("gasa"_cc, subject);
                Team(subject, "tssa"_cc);
                Rating(RatingEvent::Sack, tackler);
                Rating(RatingEvent::Sacked, subject);
                EngagedPartnerCredit(tackler);
                const int32_t loss = Truncated(e.y - w.lineY);
                Team(subject, "tsop"_cc, loss);
                Team(subject, "tsoy"_cc, loss);
                Team(subject, "tsTy"_cc, loss);
                w.type = CreditedPlayType::Pass;
                DriveLogAdd(static_cast<int32_t>(PlayKindCode::Sack), Truncated(w.lineY), loss, w.carrier, EntityRef{});
                w.family = StatFamily::None;
                w.sackCredited = true;
            }
        } else {
            Player("gdtl"_cc, tackler);
            Team(tackler, "tstl"_cc);
            Player("gult"_cc, subject);  // runs for a loss, as the schema and the franchise name it
        }
    }
    w.endY = e.y;
}

void Interception(Walk& w, const IGStateEvent& e)
{
    Player("gain"_cc, w.carrier);
    Team(w.carrier, "tsga"_cc);
    Team(w.carrier, "tspi"_cc);
    TeamPassRecordCredit(w.carrier, 0, e.x, 0);
    Rating(RatingEvent::Intercepted, w.carrier);
    w.carrier = Ref(e.subject);
    Rating(RatingEvent::Interception, w.carrier);
    Player("gsin"_cc, w.carrier);
    Team(w.carrier, "tsta"_cc);
    Team(w.carrier, "tsDi"_cc);
    w.startY = e.y;
    w.family = StatFamily::InterceptionReturn;
}

void Incomplete(Walk& w, const IGStateEvent& e)
{
    DriveLogAdd(static_cast<int32_t>(PlayKindCode::Pass), Truncated(w.lineY), 0, w.passer, EntityRef{});
    TeamPassRecordCredit(w.passer, 0, e.x, 0);
    w.family = StatFamily::None;
}

void BallDead(Walk& w, const IGStateEvent& e)
{
    w.endY = e.y;
    ScramblerCheck(w, e);
    if (w.family == StatFamily::Passing) {
        DriveLogAdd(static_cast<int32_t>(PlayKindCode::Pass), Truncated(w.lineY), 0, w.passer, EntityRef{});
        TeamPassRecordCredit(w.passer, 0, e.x, 0);
    } else if (w.family == StatFamily::Punting && !KickOffPlay()) {
        CreditPunt(w.kicker, w.lineY, w.endY, w.endY, w.blocked);
        w.puntCredited = true;
    }
}

/// A player of the snapping side who ends the play with the ball, with no hand-off, pass, kick or change of hands
/// before: he kept the snap, and his yards are a run from the line.
void KeeperCheck(Walk& w, const IGStateEvent& e)
{
    const EntityRef subject = Ref(e.subject);
    if (w.family != StatFamily::None || w.carrier.kind == EntityKind::Player || w.passer.kind == EntityKind::Player ||
        w.kicker.kind == EntityKind::Player || w.sackCredited || w.endsChanged != 0 ||
        subject.kind != EntityKind::Player || subject.team != w.snapSide)
        return;
    w.carrier = subject;
    w.startY = w.lineY;
    w.family = StatFamily::Rushing;
    w.rushed = w.rushed || !pending::PracticeDrillActive();
}

/// A touchdown of the side that snapped: its blockers, and on a pass its passer and scorer, are rated for it.
void Touchdown(EntityRef scorer)
{
    if (scorer.kind != EntityKind::Player || scorer.team != ScrimSnapOffenseSide())
        return;
    if (!SnapOffensePlayIsPass()) {
        RatingForSide(RatingEvent::RunTouchdownBlock, scorer.team, scorer, LineRole);
        return;
    }
    Rating(RatingEvent::TouchdownCatch, scorer);
    RatingForSide(RatingEvent::TouchdownPass, scorer.team, scorer, [](uint8_t role) { return role == kPasserRole; });
    RatingForSide(RatingEvent::PassTouchdownBlock, scorer.team, scorer, LineRole);
}

/// One event of the walk; false ends it.
bool Step(Walk& w, const IGStateEvent& e, bool penaltyBit)
{
    const EntityRef subject = Ref(e.subject);
    switch (static_cast<EventCode>(e.code)) {
    case EventCode::LivePlayEnds:
        w.drillPlayed = w.drillPlayed || pending::PracticeDrillActive();
        break;
    case EventCode::PlayOver:
        return false;
    case EventCode::Snap:
        w.lineY = w.startY = w.endY = e.y;
        w.carrier = {};
        w.family = StatFamily::None;
        w.snapSide = static_cast<int32_t>(e.detailA);
        if (e.y > kRedZoneLine && !DriveLogRedZone())
            RedZoneVisitCredit(static_cast<int32_t>(e.detailA));
        break;
    case EventCode::HandOff:
    case EventCode::HandOffTaken:
        w.carrier = subject;
        w.family = StatFamily::Rushing;
        w.rushed = w.rushed || !pending::PracticeDrillActive();
        break;
    case EventCode::PassThrown:
        if (ScrimFlag(ScrimBit::BackwardPass))
            break;
        w.carrier = w.passer = subject;
        Player("gaat"_cc, subject);
        Team(subject, "tspa"_cc);
        w.family = StatFamily::Passing;
        w.type = CreditedPlayType::Pass;
        break;
    case EventCode::Completion:
        Player("gacm"_cc, w.carrier);
        Rating(RatingEvent::Completion, w.carrier);
        if (w.endY - w.lineY > kLongPlay)
            Rating(RatingEvent::LongCompletion, w.carrier);
        Team(w.carrier, "tspc"_cc);
        w.carrier = w.receiver = subject;
        Rating(RatingEvent::Catch, subject);
        if (w.endY - w.lineY > kLongPlay)
            Rating(RatingEvent::LongCatch, subject);
        w.completed = true;
        w.catchX = e.x;
        w.catchY = e.y;
        w.family = StatFamily::Receiving;
        break;
    case EventCode::PuntKicked:
        w.kicker = w.carrier = subject;
        if (!KickOffPlay()) {
            Player("gpat"_cc, subject);
            Team(subject, "tspu"_cc);
        }
        w.family = StatFamily::Punting;
        w.type = CreditedPlayType::Kick;
        break;
    case EventCode::PuntGained:
        w.carrier = subject;
        w.startY = e.y;
        if (w.gainEndedPlay)
            w.endY = e.y;
        w.family = StatFamily::PuntReturn;
        break;
    case EventCode::PuntDowned:
        w.endY = e.y;
        if (w.family == StatFamily::Punting && !KickOffPlay()) {
            CreditPunt(w.kicker, w.lineY, w.endY, w.endY, w.blocked);
            w.puntCredited = true;
        }
        w.family = StatFamily::None;
        break;
    case EventCode::KickOffKicked:
        w.kicker = w.carrier = subject;
        w.kickingSide = subject.team;
        Player("gknk"_cc, subject);
        Team(subject, "tsnk"_cc);
        w.family = StatFamily::KickOff;
        w.rushed = w.rushed || !pending::PracticeDrillActive();
        break;
    case EventCode::KickOffGained:
        w.carrier = subject;
        w.startY = e.y;
        w.kickOffByKickers = subject.team == w.kickingSide;
        w.family = StatFamily::KickReturn;
        break;
    case EventCode::PlaceKickAttempt:
        w.carrier = subject;
        CreditKicking(w, e.y);
        if (w.lineY > kRedZoneLine && !DriveLogRedZone())
            RedZoneVisitCredit(subject.team);
        break;
    case EventCode::KickGood:
        KickGood(w);
        break;
    case EventCode::KickNoGood:
        Rating(RatingEvent::KickNoGood, w.kicker);
        if (!TryPlay())
            DriveLogAdd(static_cast<int32_t>(PlayKindCode::FieldGoal), Truncated(w.lineY), Truncated(w.distance),
                        w.kicker, EntityRef{});
        break;
    case EventCode::KickBlocked:
        w.carrier = subject;
        Player("glbl"_cc, subject);
        w.blocked = true;
        if (w.family != StatFamily::Punting) {
            Player("gkfb"_cc, w.kicker);
            Rating(RatingEvent::KickBlocked, w.kicker);
        } else {
            CreditPunt(w.kicker, w.lineY, w.lineY, w.lineY, true);
            w.puntCredited = true;
            Player("gpbl"_cc, w.kicker);
            Rating(RatingEvent::KickBlocked, w.kicker);
        }
        w.family = StatFamily::None;
        break;
    case EventCode::Fumble:
        Fumble(w, e);
        break;
    case EventCode::Recovery:
        Recovery(w, e);
        break;
    case EventCode::Interception:
        Interception(w, e);
        break;
    case EventCode::GainEndsPlay:
        w.gainEndedPlay = true;
        break;
    case EventCode::Incomplete:
        Incomplete(w, e);
        break;
    case EventCode::BallDead:
        KeeperCheck(w, e);
        BallDead(w, e);
        break;
    case EventCode::CrossedLine:
        if (w.family == StatFamily::Rushing)
            w.crossingX = e.x;
        break;
    case EventCode::Penalty:
        if (penaltyBit) {
            PenaltySetFlag(static_cast<uint8_t>(PenaltyStateFlag::InterceptionFirst), false);
            return false;
        }
        break;
    case EventCode::Tackled:
        KeeperCheck(w, e);
        Tackle(w, e);
        break;
    case EventCode::EndsChanged:
        w.lineY = -w.lineY;
        w.startY = -w.startY;
        w.endY = -w.endY;
        w.catchY = -w.catchY;
        ++w.endsChanged;
        break;
    case EventCode::WideOfSpot:
        w.crossingX = e.detailA == 8 ? kSidelineX : -kSidelineX;
        break;
    case EventCode::PassBrokenUp:
        Player("gdpd"_cc, subject);
        Rating(LineRole(RoleOf(subject)) ? RatingEvent::PassBrokenUpByLineman : RatingEvent::PassBrokenUp, subject);
        Team(subject, "tspd"_cc);
        break;
    case EventCode::Touchdown:
        KeeperCheck(w, e);
        Touchdown(subject);
        break;
    case EventCode::CarrierDownsHimself:
        KeeperCheck(w, e);
        ScramblerCheck(w, e);
        w.endY = e.y;
        break;
    case EventCode::PasserPressured:
        Rating(RatingEvent::PressureOnPasser, subject);
        Team(subject, "tsqh"_cc);
        Rating(RatingEvent::PressuredCarrier, w.carrier);
        break;
    case EventCode::LateHitOnPasser:
        Rating(RatingEvent::LateHit, subject);
        Rating(RatingEvent::LateHitTaken, SecondPlayer(e));
        Team(subject, "tsqk"_cc);
        break;
    case EventCode::Pancake:
        if (!KickOffPlay() && w.endsChanged == 0) {
            Player("gopa"_cc, subject);
            Rating(RatingEvent::Pancake, subject);
            Player("gdpn"_cc, SecondPlayer(e));
            Rating(RatingEvent::Pancaked, SecondPlayer(e));
        }
        break;
    case EventCode::BrokenTackle:
        Player("gubt"_cc, subject);
        Rating(RatingEvent::TackleBroken, subject);
        Rating(RatingEvent::BrokenTackleMissed, SecondPlayer(e));
        break;
    case EventCode::BallTippedAtLine:
        Rating(RatingEvent::BallTipped, subject);
        break;
    case EventCode::TwentyYardRun:
        Rating(RatingEvent::LongRun, subject);
        RatingForSide(RatingEvent::LongRunBlock, subject.team, subject,
                      [](uint8_t role) { return LineRole(role) || role == kFullbackRole; });
        break;
    case EventCode::PassDropped:
        // A ball bobbled and then held by the same receiver is a catch, not a drop.
        if (w.next == nullptr || static_cast<EventCode>(w.next->code) != EventCode::Completion ||
            w.next->subject != e.subject) {
            Player("gcdr"_cc, subject);
            Rating(RatingEvent::Drop, subject);
        }
        break;
    case EventCode::FirstTimedSnap:
        StartersCredit();
        break;
    case EventCode::PuntMuffed:
        w.carrier = subject;
        w.endY = e.y;
        w.muff = true;
        Rating(RatingEvent::PuntMuffed, subject);
        if (w.family == StatFamily::Punting && !KickOffPlay()) {
            CreditPunt(w.kicker, w.lineY, w.endY, w.endY, w.blocked);
            w.puntCredited = true;
        }
        w.family = StatFamily::PuntReturn;
        w.startY = e.y;
        break;
    default:
        break;
    }
    return true;
}

/// The touchdown of a carrier who ran, caught or returned the ball into the end zone: his and his team's touchdown
/// counts by the family he ran in, and the score's entry in the scoring log.
void TouchdownCredit(const Walk& w)
{
    credit.touchdownCredited = true;
    const int32_t gain = Truncated(w.endY - w.startY);
    switch (w.family) {
    case StatFamily::InterceptionReturn:
        Team(w.carrier, "tsdd"_cc);
        Player("gsit"_cc, w.carrier);
        TeamOfSide(ScrimOffenseSide(), "tspo"_cc);
        ScoringLogAdd(PlayKindCode::InterceptionReturn, gain, w.carrier, EntityRef{});
        break;
    case StatFamily::FumbleReturn:
        if ((w.endsChanged & 1) == 0) {
            Player("gutd"_cc, w.carrier);
            ScoringLogAdd(PlayKindCode::FumbleReturn, gain, w.carrier, EntityRef{});
            DriveLogAdd(static_cast<int32_t>(PlayKindCode::FumbleReturn), Truncated(w.startY), gain, w.carrier,
                        EntityRef{});
        } else {
            Player("glft"_cc, w.carrier);
            Team(w.carrier, "tsdd"_cc);
            TeamOfSide(ScrimOffenseSide(), "tspo"_cc);
            ScoringLogAdd(PlayKindCode::FumbleReturn, gain, w.carrier, EntityRef{});
        }
        break;
    case StatFamily::Receiving:
        Player("gatd"_cc, w.passer);
        Player("gctd"_cc, w.receiver);
        Team(w.passer, "tsPt"_cc);
        ScoringLogAdd(PlayKindCode::Pass, Truncated(kGoal - w.lineY), w.passer, w.receiver);
        break;
    case StatFamily::Rushing:
        Player("gutd"_cc, w.carrier);
        Team(w.carrier, "tsrt"_cc);
        ScoringLogAdd(PlayKindCode::Run, Truncated(w.endY - w.lineY), w.carrier, EntityRef{});
        break;
    default:
        credit.touchdownCredited = false;
        break;
    }
}

void Finish(Walk& w)
{
    switch (w.family) {
    case StatFamily::InterceptionReturn:
        DriveEnd();
        CreditInterceptionReturn(w.carrier, w.startY, w.endY);
        if (Scored(w.endY))
            TouchdownCredit(w);
        break;
    case StatFamily::KickReturn:
        if (w.endY < -kGoal) {
            Player("gktb"_cc, w.kicker);
        } else if (!w.gainEndedPlay) {
            if (!w.kickOffByKickers) {
                CreditKickReturn(w.carrier, w.startY, w.endY);
            } else if (w.startY > kGoal && credit.touchdownRuled) {
                DriveLogAdd(static_cast<int32_t>(PlayKindCode::OwnKickOffTouchdown), Truncated(w.endY), 0, w.carrier,
                            EntityRef{});
                ScoringLogAdd(PlayKindCode::OwnKickOffTouchdown, 0, w.carrier, EntityRef{});
            }
        }
        break;
    case StatFamily::PuntReturn:
        if (!w.puntCredited && !KickOffPlay())
            CreditPunt(w.kicker, w.lineY, w.endY, w.startY, w.blocked);
        if (w.endY > -kGoal && !w.gainEndedPlay)
            CreditPuntReturn(w.carrier, w.startY, w.endY);
        break;
    case StatFamily::FumbleReturn: {
        const int32_t gain = Truncated(w.endY - w.startY);
        if ((w.endsChanged & 1) == 0) {
            if (Scored(w.endY))
                TouchdownCredit(w);
        } else {
            DriveLogAdd(static_cast<int32_t>(PlayKindCode::FumbleReturn), Truncated(w.startY), gain, EntityRef{},
                        EntityRef{});
            DriveEnd();
            DriveLogAdd(static_cast<int32_t>(PlayKindCode::FumbleReturn), Truncated(w.startY), gain, w.carrier,
                        CurrentPlayKind() != PlayKind::Scrimmage ? w.carrier : EntityRef{});
            DriveLogSetStartKind(4);
            Player("glfy"_cc, w.carrier, gain);
            if (Scored(w.endY))
                TouchdownCredit(w);
        }
        break;
    }
    case StatFamily::KickOff:
        if (w.endY < -kGoal)
            Player("gktb"_cc, w.kicker);
        break;
    case StatFamily::Receiving: {
        PassingYardsCredit(w.passer, w.lineY, w.endY);
        PassCredit(w.receiver, w.lineY, w.catchY, w.endY, w.catchX);
        DriveLogAdd(static_cast<int32_t>(PlayKindCode::Pass), Truncated(w.lineY),
                    Truncated(std::min(w.endY, kGoal) - w.lineY), w.passer, w.receiver);
        if (Scored(w.endY))
            TouchdownCredit(w);
        break;
    }
    case StatFamily::Rushing: {
        CreditRun(w.carrier, w.lineY, w.endY, w.crossingX);
        w.type = CreditedPlayType::Run;
        if (const ForwardProgress& f = ScrimForwardProgress(); f.contactPlayer != kNoEntity)
            Player("guyh"_cc, w.carrier, Truncated(w.endY - f.contactY));
        if (Scored(w.endY))
            TouchdownCredit(w);
        break;
    }
    default:
        break;
    }
    if (w.rushed)
        PlayedCredit();
    if (w.drillPlayed)
        DrillPlayedCredit();
    // Consecutive completions: one more after a completion, back to none after any other pass.
    if (w.passer.kind == EntityKind::Player) {
        if (w.completed)
            Player("gacc"_cc, w.passer);
        else
            Player("gacc"_cc, w.passer, -PlayerStatValue("gacc"_cc, FieldPlayerDbId(w.passer)));
    }
    if (w.endsChanged >= 2 && w.family != StatFamily::FumbleReturn)
        DriveEnd();
}

/// The challengeable events of the review's recrediting and the events whose rulings they stand for.
struct StoppingEvent {
    uint16_t code;
    EventCode standsFor;
};
constexpr std::array<StoppingEvent, 7> kStoppingEvents = {{
    {40, EventCode::BallDead},
    {42, EventCode::Incomplete},
    {44, EventCode::Tackled},
    {46, EventCode::Incomplete},
    {48, EventCode::Completion},
    {51, EventCode::Incomplete},
    {54, EventCode::Tackled},
}};
constexpr uint16_t kIncompleteByPasser = 46;

const StoppingEvent* StoppingEventOf(uint16_t code)
{
    const auto found = std::ranges::find(kStoppingEvents, code, &StoppingEvent::code);
    return found != kStoppingEvents.end() ? &*found : nullptr;
}

/// The walk at the ruled event, before the event it stands for is credited. The event names the man with the ball:
/// the walk's runner, receiver or returner keeps the family he runs in; a man whom the walk holds in no such family
/// (a passer who kept the ball) runs from the line.
Walk RuledStopOf(const Walk& w, const IGStateEvent& e)
{
    Walk stop = w;
    stop.next = nullptr;
    const EntityRef subject = Ref(e.subject);
    const bool running = stop.family == StatFamily::Rushing || stop.family == StatFamily::Receiving ||
                         stop.family == StatFamily::FumbleReturn || stop.family == StatFamily::InterceptionReturn;
    const bool named = subject.kind == EntityKind::Player;
    if (running && (!named || subject.Handle() == stop.carrier.Handle()))
        return stop;
    if (named)
        stop.carrier = subject;
    stop.startY = stop.lineY;
    stop.family = StatFamily::Rushing;
    return stop;
}

/// The ruling that a review's recrediting stops at: the first ruled event of the play's list, or null.
const StoppingEvent* FirstRuling()
{
    for (int32_t i = 0; i < IGStateEventCount(); ++i)
        if (const IGStateEvent* event = IGStateEventAt(i))
            if (const StoppingEvent* ruling = StoppingEventOf(event->code))
                return ruling;
    return nullptr;
}

/// The man with the ball is running in a family of his own: a run, a catch and run or a return.
bool RunsWithTheBall(const Walk& w, EntityRef subject)
{
    const bool running = w.family == StatFamily::Rushing || w.family == StatFamily::Receiving ||
                         w.family == StatFamily::FumbleReturn || w.family == StatFamily::InterceptionReturn ||
                         w.family == StatFamily::KickReturn || w.family == StatFamily::PuntReturn;
    return running && subject.Handle() == w.carrier.Handle();
}

/// The ruled event of a review's recrediting, credited as the ruling it stands for; the walk ends after it. A man
/// ruled in bounds where the event places him is spotted there, so his run or catch ends there. When he is already
/// the walk's runner, receiver or returner, his catch (if any) has been counted, and he goes on in his own family:
/// counted as a completion again, the pass would be counted twice and his run would become a catch.
void CreditRuling(Walk& w, const IGStateEvent& event, const StoppingEvent& ruling, bool penaltyBit)
{
    credit.ruledStop = RuledStopOf(w, event);
    if (event.code == kIncompleteByPasser)
        w.passer = Ref(event.subject);
    // The review rules on the score itself, once its points count: this walk ends short of it.
    credit.touchdownRuled = false;
    const bool inBounds = ruling.standsFor == EventCode::Completion;
    // A man of the snapping side who kept the snap has no event of his own before the ruling: he runs from the
    // line, as at the ball's end, and is no receiver of a pass that was never thrown.
    if (inBounds)
        KeeperCheck(w, event);
    if (!inBounds || !RunsWithTheBall(w, Ref(event.subject))) {
        IGStateEvent credited = event;
        credited.code = static_cast<uint16_t>(ruling.standsFor);
        (void)Step(w, credited, penaltyBit);
    }
    if (inBounds)
        w.endY = event.y;
}

}  // namespace

CreditedPlayType PlayStatsCredit()
{
    Walk w;
    credit.ruledStop.reset();
    credit.touchdownCredited = false;
    const bool penaltyBit = (PenaltyFlags() & static_cast<uint8_t>(PenaltyStateFlag::InterceptionFirst)) != 0;
    const bool stopping = credit.stopping || ChallengeFlagSet(ChallengeFlag::ResultA);
    // A pass that the review rules incomplete was never caught: its catch before the ruled event is not counted,
    // as the play's retold lines leave it out.
    const StoppingEvent* firstRuling = stopping ? FirstRuling() : nullptr;
    const bool ruledIncomplete = firstRuling != nullptr && firstRuling->standsFor == EventCode::Incomplete;
    for (int32_t i = 0; i < IGStateEventCount(); ++i) {
        const IGStateEvent* event = IGStateEventAt(i);
        w.next = i + 1 < IGStateEventCount() ? IGStateEventAt(i + 1) : nullptr;
        // A catch that the review rules away is no event of the play: a bobble just before it was a drop.
        if (ruledIncomplete && w.next != nullptr && static_cast<EventCode>(w.next->code) == EventCode::Completion)
            w.next = i + 2 < IGStateEventCount() ? IGStateEventAt(i + 2) : nullptr;
        if (event == nullptr)
            break;
        if (const StoppingEvent* ruling = stopping ? StoppingEventOf(event->code) : nullptr) {
            CreditRuling(w, *event, *ruling, penaltyBit);
            break;
        }
        if (ruledIncomplete && static_cast<EventCode>(event->code) == EventCode::Completion)
            continue;
        if (!Step(w, *event, penaltyBit))
            break;
    }
    Finish(w);
    return w.type;
}

int32_t CreditPlay(const PlayResult& result)
{
    StatLogClear();
    // A review's recrediting ends at the ruled event and rules on the score itself.
    credit.touchdownRuled = credit.stopping || result.resultType == static_cast<int8_t>(PlayResultType::Touchdown);
    credit.fieldGoalRuled = credit.stopping || result.resultType == static_cast<int8_t>(PlayResultType::Event15);
    int32_t type = 0;
    if (ScrimPreviousDown() == kDownTry)
        type = ScoringLogTry();
    else
        type = static_cast<int32_t>(PlayStatsCredit());
    DownStatsCredit(result, type);
    credit.touchdownRuled = true;
    credit.fieldGoalRuled = true;
    return type;
}

int32_t CreditPlayStopping(const PlayResult& result)
{
    credit.stopping = true;
    const int32_t type = CreditPlay(result);
    credit.stopping = false;
    return type;
}

void CreditReviewTouchdown(float endY)
{
    if (!credit.ruledStop.has_value())
        return;
    Walk w = *credit.ruledStop;
    credit.ruledStop.reset();
    if (credit.touchdownCredited)
        return;
    w.endY = endY;
    TouchdownCredit(w);
}

bool CreditStoppingMode()
{
    return credit.stopping;
}

std::optional<EventCode> RuledEventStandsFor(uint16_t code)
{
    const StoppingEvent* ruling = StoppingEventOf(code);
    return ruling != nullptr ? std::optional<EventCode>(ruling->standsFor) : std::nullopt;
}

void DownStatsCredit(const PlayResult& result, int32_t playType)
{
    const EntityRef team{EntityKind::Player, static_cast<uint8_t>(ScrimSnapOffenseSide()), 0};
    const int32_t down = ScrimPreviousDown();
    const float previousY = ScrimPreviousSpot().y;
    const int32_t toGo = Truncated(ScrimPreviousLineToGain() - previousY);
    const int32_t gain = Truncated((result.down == kDownTry ? kGoal : result.spotY) - previousY);
    const bool pass = playType == static_cast<int32_t>(CreditedPlayType::Pass);
    if (pass || playType == static_cast<int32_t>(CreditedPlayType::Run)) {
        switch (down) {
        case 1:
            Team(team, "ts1l"_cc);
            Team(team, pass ? "ts1p"_cc : "ts1r"_cc);
            Team(team, "ts1y"_cc, gain);
            break;
        case 2:
            Team(team, pass ? "ts2p"_cc : "ts2r"_cc);
            break;
        case 3:
            Team(team, "ts3d"_cc);
            Team(team, toGo >= 10 ? "t31y"_cc : toGo >= 4 ? "t34y"_cc : "t33y"_cc);
            Team(team, pass ? "ts3p"_cc : "ts3r"_cc);
            break;
        case 4:
            Team(team, "ts4d"_cc);
            Team(team, pass ? "ts4p"_cc : "ts4r"_cc);
            break;
        default:
            break;
        }
        const bool converted = (result.down == 1 || result.down == kDownTry) &&
                               (result.flags & kResultPossessionChanges) == 0 && ScrimState() == 0;
        if (converted) {
            if (down == 3) {
                Team(team, "ts3c"_cc);
                Team(team, toGo >= 10 ? "t31c"_cc : toGo >= 4 ? "t34c"_cc : "t33c"_cc);
            } else if (down == 4) {
                Team(team, "ts4c"_cc);
            }
            if (down >= 1 && down <= 5 && result.down != kDownTry)
                Team(team, "ts1d"_cc);
        }
        if (down == kDownTry) {
            Team(team, "ts2a"_cc);
            if (result.resultType == 2)
                Team(team, "ts2c"_cc);
        }
        // A defense that blitzed on the play: its play carries the blitz kind.
        const auto defense = static_cast<uint8_t>(1 - ScrimSnapOffenseSide());
        const PlaybookSelection* defensePlay = PlaybookSelectionOf(defense, 0);
        if (defensePlay != nullptr && defensePlay->play.typeCode == kBlitzPlayKind)
            Team(EntityRef{EntityKind::Player, defense, 0}, "tsbz"_cc);
    }
    if (result.resultType == -2) {
        EntityRef credited = EntityRef::FromHandle(result.subject);
        if (credited.kind != EntityKind::Player)
            credited = {EntityKind::Player, static_cast<uint8_t>(ScrimDefenseSide()), 0};
        ScoringLogAdd(PlayKindCode::Safety, 0, credited, EntityRef{});
    }
}

void CreditRun(EntityRef runner, float startY, float endY, float crossingX)
{
    const float end = std::max(endY, -kGoal);
    const int32_t h = Truncated(end - startY);
    Player("guat"_cc, runner);
    Team(runner, "tsra"_cc);
    const int32_t total = PlayerStatValue("guya"_cc, FieldPlayerDbId(runner));
    Player("guya"_cc, runner, DeltaWithinLimit(total, h, kRunYardsLimit));
    Player("gulN"_cc, runner, h);
    Team(runner, "tsor"_cc, h);
    Team(runner, "tsoy"_cc, h);
    Team(runner, "tsTy"_cc, h);
    if (h >= kLongRun)
        Player("gu2y"_cc, runner);
    DriveLogAdd(static_cast<int32_t>(PlayKindCode::Run), Truncated(startY), h, runner, EntityRef{});
    TeamRushRecordCredit(runner, crossingX, static_cast<float>(h));
}

void CreditPunt(EntityRef punter, float lineY, float endY, float landingY, bool blocked)
{
    const int32_t gross = Truncated(lineY - std::max(landingY, -kGoal));
    Player("gplN"_cc, punter, gross);
    Player("gpya"_cc, punter, gross);
    Team(punter, "tsPd"_cc, gross);
    float e = std::max(endY, -kGoal);
    if (!blocked) {
        if (e > -kGoal && e <= kPuntTouchbackSpot) {
            Player("gppt"_cc, punter);
        } else if (e <= -kGoal) {
            Player("gptb"_cc, punter);
            e = kPuntTouchbackSpot;
        }
    }
    const int32_t net = Truncated(lineY - e);
    DriveLogAdd(static_cast<int32_t>(PlayKindCode::Punt), Truncated(lineY), net, punter, EntityRef{});
    Player("gpny"_cc, punter, net);
}

void CreditPuntReturn(EntityRef returner, float startY, float endY)
{
    const int32_t r = Truncated(endY - startY);
    Player("grpa"_cc, returner);
    Player("grpy"_cc, returner, r);
    Player("grpL"_cc, returner, r);
    Team(returner, "tspr"_cc, r);
    Team(returner, "tsty"_cc, r);
    Team(returner, "tsTy"_cc, r);
    if (endY >= kGoal && credit.touchdownRuled) {
        DriveLogAdd(static_cast<int32_t>(PlayKindCode::PuntReturn), Truncated(startY), r, returner, EntityRef{});
        Player("grpt"_cc, returner);
        Team(returner, "tsst"_cc);
        ScoringLogAdd(PlayKindCode::PuntReturn, r, returner, EntityRef{});
    }
}

void CreditKickReturn(EntityRef returner, float startY, float endY)
{
    const int32_t r = Truncated(endY - startY);
    Player("grka"_cc, returner);
    Player("grky"_cc, returner, r);
    Player("grkL"_cc, returner, r);
    Team(returner, "tskr"_cc, r);
    Team(returner, "tsty"_cc, r);
    Team(returner, "tsTy"_cc, r);
    if (endY >= kGoal && credit.touchdownRuled) {
        DriveLogAdd(static_cast<int32_t>(PlayKindCode::KickReturn), Truncated(startY), r, returner, EntityRef{});
        Player("grkt"_cc, returner);
        Team(returner, "tsst"_cc);
        ScoringLogAdd(PlayKindCode::KickReturn, r, returner, EntityRef{});
    }
}

void CreditInterceptionReturn(EntityRef returner, float startY, float endY)
{
    const int32_t r = Truncated(endY - startY);
    Player("gsiy"_cc, returner, r);
    Player("gslR"_cc, returner, r);
    DriveLogAdd(static_cast<int32_t>(PlayKindCode::InterceptionReturn), Truncated(startY), r, returner, EntityRef{});
    DriveLogSetStartKind(3);
}

bool SnapOffensePlayIsPass()
{
    // The snapping side's own play: by the time a play is credited a turnover on downs has handed the ball over, and
    // the side in possession is then the defense, whose play is never a pass.
    const PlaybookSelection* selection = PlaybookSelectionOf(ScrimSnapOffenseSide(), 0);
    return selection != nullptr && PlayTypeIsPass(selection->play);
}

}  // namespace match
