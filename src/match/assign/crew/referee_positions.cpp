// Taking position: the spot rules of the five officials before and during a play, and the walk to the spot.
#include "match/assign/crew/referee_commands.h"

#include "match/assign/crew/referee_moves.h"
#include "match/flow/state/match_playbooks.h"

namespace match {

using namespace match::referee_moves;

namespace {

constexpr int32_t kBallPassState = 4;
constexpr int32_t kBallStateKick8 = 8;
constexpr int32_t kBallStateSet = 9;
// The sideline officials stand at this distance from the middle, one on each side. The sign comes
// from the rule and from whether the field is mirrored.
constexpr float kSidelineOfficialX = 27.166666f;
constexpr float kDeepOfficialX = 29.666666f;
constexpr core::Angle kFifteenDegrees = 699050;

// A rule gives the place to stand and the way to face together. The limits applied later move the
// place but leave the heading as it was.
struct Spot {
    core::Vec2T position;
    core::Angle heading;
};

core::Vec2T Point(const FieldPoint& point)
{
    return {point.x, point.y};
}

// The heading runs from the standing point toward the point looked at, in the same single turn
// that Toward uses.
Spot Facing(core::Vec2T at, core::Vec2T look)
{
    return {at, core::AngleAtan2(look.y - at.y, look.x - at.x) & core::kAngleMask};
}

/// The focus of the play: the ball holder, or the ball when nobody holds it.
core::Vec2T Focus(const BallRecord& ball)
{
    if (const FieldEntity* holder = CurrentBallHolder())
        return {holder->position.x, holder->position.y};
    return {ball.position.x, ball.position.y};
}

// The result keeps the official 4.7 to one side of the ball. A ball at 0 gives 4.7, one at 6 gives
// 1.3 and one at -10 gives -5.3. A ball at exactly 4.7 matches neither comparison and gives -3.08.
float BallAside(float bx)
{
    constexpr float kAside = 4.7f;
    if (bx < kAside)
        return bx + kAside;
    if (bx > kAside)
        return bx - kAside;
    return bx > 0.0f ? -3.08f : 3.08f;
}

// The time just after a play counts as live too, so rules that ask this go on following the ball
// until the next phase.
bool Live()
{
    const PlayPhase phase = CurrentPlayPhase();
    return phase == PlayPhase::DuringPlay || phase == PlayPhase::PostPlay;
}

// Down 0 has rules of its own. On other downs he keeps 9 to the side of the ball spot and 11 below
// it in y, and once the play is live and has passed the spot he follows its focus at the same
// distance.
Spot BackfieldSpot(const FieldEntity& official, const BallRecord& ball)
{
    const FieldPoint s = ScrimBallSpot();
    const core::Vec2T b = {ball.position.x, ball.position.y};
    if (ScrimDown() == 0) {
        const PlayPhase phase = CurrentPlayPhase();
        if (phase == PlayPhase::PreGame || phase == PlayPhase::OvertimeSetup)
            return Facing(Point(KickoffReferencePoint(0)), {0, 0});
        if (phase == PlayPhase::DuringPlay) {
            if (ScrimEndsChangedThisPlay()) {
                if (ball.state == kBallStateKick8)
                    return Facing({official.position.x, official.position.y}, {0, b.y});
                // When the ends have changed during the play, the side he trails on is reversed:
                // 15 below the ball in y instead of 15 above.
                return Facing({BallAside(b.x), b.y - 15.0f}, {0, b.y});
            }
            if (ball.state != kBallStateSet)
                return Facing({b.x, b.y + 15.0f}, b);
            return Facing({official.position.x, official.position.y}, {0, b.y});
        }
        // SpotOfRule later limits y to 60, so he in fact stands at (4, 60) with the heading worked
        // out from 62.
        return Facing({4.0f, 62.0f}, {0, s.y});
    }
    if (!Live())
        return Facing({s.x + 9.0f, s.y - 11.0f}, {s.x, s.y - 5.0f});
    const core::Vec2T f = Focus(ball);
    Spot spot = f.y > s.y ? Facing({f.x + 9.0f, f.y - 11.0f}, f) : Facing({s.x + 9.0f, s.y - 11.0f}, {s.x, s.y - 5.0f});
    // If the focus drops more than 14 below the ball spot, he draws level with it. With the spot
    // at y 10 he holds at -1 until the focus is below -4, and for a focus at -5 he stands at -5.
    if (f.y <= s.y && s.y - 11.0f > f.y + 3.0f)
        spot = Facing({s.x + 9.0f, f.y}, f);
    // A holder within 4 of him pushes his spot back by another 4, so that he gives way.
    if (const FieldEntity* holder = CurrentBallHolder();
        holder != nullptr && core::Vec2Distance({holder->position.x, holder->position.y}, At(official)) < 4.0f)
        spot.position.y -= 4.0f;
    return spot;
}

// The tests run from the special cases to the general one, and the order matters: place kicks and
// punts are settled before the phase is looked at, so the later distances apply to other plays.
Spot FieldSpotRule(const FieldEntity& official, const BallRecord& ball)
{
    const FieldPoint s = ScrimBallSpot();
    const core::Vec2T b = {ball.position.x, ball.position.y};
    const PlayPhase phase = CurrentPlayPhase();
    if (ScrimDown() == 0) {
        if (phase == PlayPhase::DuringPlay) {
            if (ScrimEndsChangedThisPlay()) {
                if (ball.state == kBallStateKick8)
                    return Facing({official.position.x, official.position.y}, {0, b.y});
                return Facing({BallAside(b.x), b.y + 15.0f}, {0, b.y});
            }
            if (ScrimFlag(0))
                return Facing({b.x, b.y - 15.0f}, b);
            return Facing({official.position.x, official.position.y}, {0, s.y});
        }
        if (phase == PlayPhase::OvertimeSetup)
            return Facing({0, 50.0f}, {0, 0});
        return Facing({s.x + 1.0f, s.y - 9.8f}, {0, s.y});
    }
    const PlayKind kind = CurrentPlayKind();
    // Three quarter turns face toward lower y. The deep official takes the matching spot at x
    // 3.025, so the two stand on either side of the middle.
    if (kind == PlayKind::PlaceKick)
        return {{-3.025f, 60.0f}, 3 * core::kQuarterTurn};
    if (kind == PlayKind::Punt) {
        if (ScrimFlag(0)) {
            const core::Vec2T f = Focus(ball);
            return Facing({f.x - 9.0f, f.y - 11.0f}, f);
        }
        return Facing({s.x - 9.0f, s.y - 11.0f}, {s.x, s.y - 5.0f});
    }
    if (phase == PlayPhase::PlayCall) {
        if (ball.state == kBallStateSet)
            return Facing({s.x, s.y + 1.0f}, {s.x, s.y});
        return Facing({s.x + 3.0f, s.y + 2.5f}, {s.x, s.y});
    }
    if (!Live()) {
        // Two play codes of the defending side put him 10 beyond the ball spot and a little aside,
        // instead of 8 straight behind it.
        const int32_t code = PlaybookPlayCode(ScrimDefenseSide());
        if (code == 98 || code == 124)
            return Facing({s.x + 2.0f, s.y + 10.0f}, {s.x, s.y});
        return Facing({s.x, s.y + 8.0f}, {s.x, s.y});
    }
    // Once the ball is more than 12.7 past the spot he trails it, 4.7 to the side and 4.7 below in
    // y.
    if (b.y > s.y + 12.7f)
        return Facing({BallAside(b.x), b.y - 4.7f}, b);
    // Nearer than that, and close to the middle, he steps 5 to whichever side of the ball he is
    // already on, so he does not cross its path. With the ball at x 1 and himself at 3 he goes to
    // 6.
    if (b.y > s.y && std::fabs(b.x) <= 5.0f)
        return Facing({b.x < official.position.x ? b.x + 5.0f : b.x - 5.0f, b.y - 2.0f}, {s.x, s.y});
    core::Vec2T at = {s.x, s.y + (PlanCachePass() ? 4.0f : 8.0f)};
    // Step aside, once, for the last player standing on the spot or moving off it toward the official's side.
    const FieldPlayer* crowding = nullptr;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            const float d = core::Vec2Distance({player->position.x, player->position.y}, at);
            const core::Angle toward = core::AngleAtan2(player->position.y - at.y, player->position.x - at.x);
            // The second test takes players within 5 whose direction of movement is within 25
            // degrees of the line from the spot to them, 1165084 being 25 degrees.
            if (d < 2.0f || (d < 5.0f && core::AngleDistance(player->movementDirection, toward) < 1165084))
                crowding = player;
        }
    if (crowding != nullptr)
        at.x = official.position.x > crowding->position.x ? at.x + 3.5f : at.x - 3.5f;
    return Facing(at, {s.x, s.y});
}

// The sign is 1 for the left official and -1 for the right. It places him and also selects between
// their rules. On a field that is not mirrored, 1 gives x -27.17 and -1 gives 27.17.
Spot SidelineSpotRule(const FieldEntity& official, const BallRecord& ball, float sign)
{
    const FieldPoint s = ScrimBallSpot();
    const float x = (ScrimFieldMirrored() ? kSidelineOfficialX : -kSidelineOfficialX) * sign;
    const FieldEntity* holder = CurrentBallHolder();
    const core::Vec2T b = {ball.position.x, ball.position.y};
    const core::Vec2T a = {ball.aimPoint.x, ball.aimPoint.y};
    if (ScrimDown() == 0) {
        const PlayPhase phase = CurrentPlayPhase();
        // Just the left official has a reference point here; the right one goes on to the general
        // rule below.
        if (sign > 0.0f && (phase == PlayPhase::PreGame || phase == PlayPhase::OvertimeSetup))
            return Facing(Point(KickoffReferencePoint(2)), {0, 0});
        if (phase == PlayPhase::DuringPlay) {
            // The holder comes first. A ball in state 8 is watched at the point it is aimed at,
            // and otherwise the ball itself is watched.
            core::Vec2T look = holder != nullptr               ? core::Vec2T{holder->position.x, holder->position.y}
                               : ball.state == kBallStateKick8 ? a
                                                               : b;
            float y = look.y;
            // The right official keeps to one half: y is at most 0, or at least 0 once the ends
            // have changed. A ball at y 20 leaves him at 0 in the first case.
            if (sign < 0.0f)
                y = ScrimEndsChangedThisPlay() ? std::max(y, 0.0f) : std::min(y, 0.0f);
            return Facing({x, y}, look);
        }
        if (sign < 0.0f) {
            const float y = ScrimEndsChangedThisPlay() ? std::max(s.y, 0.0f) : std::min(s.y, 0.0f);
            return Facing({x, y}, {0, s.y});
        }
        return Facing({x, 40.0f}, {0, -x});
    }
    if (!Live())
        return Facing({x, s.y}, {0, s.y});
    // The right official follows a holder anywhere, while the left one stays on the line of the
    // ball spot until the holder has passed it.
    if (holder != nullptr && (holder->position.y > s.y || sign < 0.0f))
        return Facing({x, holder->position.y}, {holder->position.x, holder->position.y});
    // For a ball in the pass state he goes level with the point it is aimed at, before it gets
    // there.
    if (ball.state == kBallPassState)
        return Facing({x, a.y}, a);
    (void)official;
    return Facing({x, s.y}, {s.x, s.y});
}

// He stays well beyond the play. During it he works from the aim point or the focus and then steps
// out of the way of players near him or running at him.
Spot DeepSpotRule(const FieldEntity& official, const BallRecord& ball)
{
    const FieldPoint s = ScrimBallSpot();
    const PlayPhase phase = CurrentPlayPhase();
    const bool mirrored = ScrimFieldMirrored();
    if (ScrimDown() == 0) {
        const float x = mirrored ? -kDeepOfficialX : kDeepOfficialX;
        if (phase == PlayPhase::PreGame || phase == PlayPhase::OvertimeSetup)
            return Facing(Point(KickoffReferencePoint(4)), {0, 0});
        if (phase == PlayPhase::DuringPlay) {
            const FieldEntity* holder = CurrentBallHolder();
            const core::Vec2T look = holder != nullptr ? core::Vec2T{holder->position.x, holder->position.y}
                                     : ball.state == kBallStateKick8 ? core::Vec2T{ball.aimPoint.x, ball.aimPoint.y}
                                                                     : core::Vec2T{ball.position.x, ball.position.y};
            // He is held to one half, between 1.5 and 50 from the middle line, so a ball at y -20
            // leaves him at 1.5 unless the ends have changed.
            const float y =
                ScrimEndsChangedThisPlay() ? std::clamp(look.y, -50.0f, -1.5f) : std::clamp(look.y, 1.5f, 50.0f);
            return Facing({x, y}, look);
        }
        return Facing({x, ScrimEndsChangedThisPlay() ? -1.5f : 1.5f}, {0, mirrored ? kDeepOfficialX : -kDeepOfficialX});
    }
    const PlayKind kind = CurrentPlayKind();
    if (kind == PlayKind::PlaceKick)
        return {{3.025f, 60.0f}, 3 * core::kQuarterTurn};
    // This tests for the play itself and not with Live, so as soon as the play is over he heads
    // for his waiting spot again.
    if (phase != PlayPhase::DuringPlay) {
        if (kind == PlayKind::Punt)
            return Facing({s.x + 10.0f, s.y + 40.0f}, {s.x, s.y});
        return Facing({s.x, s.y + 25.0f}, {s.x, s.y});
    }
    const core::Vec2T f = Focus(ball);
    // Having gone past y 60 he stays at 60.5 and shifts only sideways with the focus.
    if (official.position.y > 60.0f)
        return Facing({f.x, 60.5f}, f);
    // A ball in flight has an aim point; otherwise the focus stands in for it.
    core::Vec3T aimPoint{};
    const bool aim = BallAimPoint(&ball, aimPoint);
    const core::Vec2T a = aim ? core::Vec2T{aimPoint.x, aimPoint.y} : f;
    // He keeps 10 to his own side of the point. With an aim point at y 30 he goes to 25 if he is
    // short of it and to 40 if he is level or beyond.
    core::Vec2T at = {a.x > official.position.x ? a.x - 10.0f : a.x + 10.0f,
                      aim ? (official.position.y < a.y ? a.y - 5.0f : a.y + 10.0f) : s.y + 25.0f};
    // These count the crowding players at a higher x than his and those at the same x or lower.
    int32_t plus = 0;
    int32_t minus = 0;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            const float d = core::Vec2Distance({player->position.x, player->position.y}, At(official));
            // This is the direction from the player to the official, so the test below finds
            // players within 15 who are moving toward him to within 75 degrees, which is 3495253.
            const core::Angle toward =
                core::AngleAtan2(official.position.y - player->position.y, official.position.x - player->position.x);
            if (d < 5.0f || (d < 15.0f && core::AngleDistance(player->movementDirection, toward) < 3495253)) {
                if (player->position.x > official.position.x)
                    ++plus;
                else
                    ++minus;
            }
        }
    // He moves 6.5 from where he stands toward the side with fewer of them, and the x worked out
    // above is dropped. Equal numbers leave that x alone.
    if (plus < minus)
        at.x = official.position.x + 6.5f;
    else if (minus < plus)
        at.x = official.position.x - 6.5f;
    // Any crowding at all also moves him 5.5 further up in y.
    if (plus + minus > 0)
        at.y += 5.5f;
    return Facing(at, f);
}

// Each rule may ask for a spot off the field or too far to the side, and the limits here bring it
// back. The sideline rules need a limit on y alone, because their x is fixed or comes from a
// reference point.
Spot SpotOfRule(uint8_t opcode, const FieldEntity& official, const BallRecord& ball)
{
    Spot spot{};
    switch (static_cast<RefereeOpcode>(opcode)) {
    case RefereeOpcode::PositionBackfield:
        spot = BackfieldSpot(official, ball);
        spot.position = {std::clamp(spot.position.x, -10.08f, 10.08f), std::clamp(spot.position.y, -60.0f, 60.0f)};
        break;
    case RefereeOpcode::PositionField:
        spot = FieldSpotRule(official, ball);
        spot.position = {std::clamp(spot.position.x, -9.58f, 9.58f), std::clamp(spot.position.y, -60.0f, 60.0f)};
        break;
    case RefereeOpcode::PositionLeftSideline:
        spot = SidelineSpotRule(official, ball, 1.0f);
        spot.position.y = std::clamp(spot.position.y, -50.0f, 50.0f);
        break;
    case RefereeOpcode::PositionRightSideline:
        spot = SidelineSpotRule(official, ball, -1.0f);
        spot.position.y = std::clamp(spot.position.y, -50.0f, 50.0f);
        break;
    // The deep rule also serves any opcode that the cases above do not name.
    default:
        spot = DeepSpotRule(official, ball);
        spot.position = {std::clamp(spot.position.x, -27.666666f, 27.666666f),
                         std::clamp(spot.position.y, -60.5f, 60.5f)};
        // Near the end he must stand at least 1 to the ball's side of the middle. With the ball
        // spot at x -3 and his own at 0.5, he is put at -1. A ball spot at exactly 0 counts as the
        // positive side.
        if (spot.position.y > 59.0f) {
            const float sideOfBall = ScrimBallSpot().x >= 0.0f ? 1.0f : -1.0f;
            if (spot.position.x * sideOfBall < 1.0f)
                spot.position.x = sideOfBall;
        }
        break;
    }
    return spot;
}

// The range relies on the field, left and right sideline opcodes being consecutive, 5 to 7. For
// these three the target field is an offset from the rule's spot.
bool OffsetRule(uint8_t opcode)
{
    return opcode >= static_cast<uint8_t>(RefereeOpcode::PositionField) &&
           opcode <= static_cast<uint8_t>(RefereeOpcode::PositionRightSideline);
}

/// The ready stance's variant at a post: the set stance before a snap, the plain one otherwise, and the plain one
/// for the field and deep officials before a place kick.
uint8_t ReadyStanceLink(uint8_t opcode, PlayPhase phase)
{
    const bool fieldOrDeep = opcode == static_cast<uint8_t>(RefereeOpcode::PositionField) ||
                             opcode == static_cast<uint8_t>(RefereeOpcode::PositionDeep);
    if (phase != PlayPhase::PrePlay || (fieldOrDeep && CurrentPlayKind() == PlayKind::PlaceKick))
        return 1;
    return 2;
}

}  // namespace

// He is put straight on his spot when there is a ball, the officials exist and no practice drill
// is running. Otherwise he stays where he is and the update walks him there.
uint8_t RefereePositionStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const uint8_t opcode = entity.script[0].Opcode();
    // An offset must start at zero because the update adds it to the spot. The other two rules do
    // not read the target, and 9999 just fills it.
    state.target = OffsetRule(opcode) ? std::array<float, 2>{0.0f, 0.0f} : std::array<float, 2>{9999.0f, 9999.0f};
    state.heading = -1;
    const BallRecord* ball = CurrentBall();
    if (ball != nullptr && RefereesExist() && pending::ActivePracticeDrillId() == 0) {
        const Spot spot = SpotOfRule(opcode, official, *ball);
        official.position = {spot.position.x, spot.position.y, 0.0f};
        // The previous position moves with him, so that being placed does not look like a very
        // fast run.
        official.previousPosition = official.position;
        official.heading = spot.heading;
        official.speed = 0.0f;
    }
    RequestSteer(official, 2, official.heading, official.heading, 0.0f);
    return 0;
}

// Every path returns 0, so the command does not end by itself. Stage 0 walks, stage 1 turns and
// stage 2 holds the ready stance. The spot is worked out again on each tick, so he follows the
// play.
uint8_t RefereePositionUpdate(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const uint8_t opcode = entity.script[0].Opcode();
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return 0;
    const PlayPhase phase = CurrentPlayPhase();
    if (phase == PlayPhase::PostPlay && !OffsetRule(opcode))
        state.target = {9999.0f, 9999.0f};
    Spot spot = SpotOfRule(opcode, official, *ball);
    if (OffsetRule(opcode)) {
        spot.position.x += state.target[0];
        spot.position.y += state.target[1];
    }
    // Officials with an offset may be 15 degrees off before a turn is asked for, and the others
    // 10.
    const core::Angle tolerance = OffsetRule(opcode) ? kFifteenDegrees : kTenDegrees;
    switch (state.stage) {
    case 0: {
        if (!Walk(official, spot.position, spot.heading))
            return 0;
        // In any other phase he keeps to stage 0 and goes on following his spot, without turning
        // or taking the ready stance.
        if (phase != PlayPhase::PreGame && phase != PlayPhase::PrePlay && phase != PlayPhase::OvertimeSetup)
            return 0;
        if (core::AngleDistance(official.heading, spot.heading) > tolerance) {
            RequestSteer(official, 6, spot.heading, spot.heading, 1.0f);
            // An end mark left from before would finish stage 1 on its first tick.
            official.flags &= ~kFlagAnimEnded;
            if (OffsetRule(opcode))
                state.target = {spot.position.x, spot.position.y};
            state.stage = 1;
            return 0;
        }
        official.links = {ReadyStanceLink(opcode, phase), 0xFF, 0xFF, 0xFF};
        StartAnim(official, kAnimReady);
        state.stage = 2;
        return 0;
    }
    case 1:
        // The steer request lasts one tick, so the turn is asked for again on every tick until it is done.
        if (!AnimEnded(official)) {
            RequestSteer(official, 6, spot.heading, spot.heading, 1.0f);
            return 0;
        }
        // The spot the turn began from was kept as the offset; what the turn moved him from it becomes the offset,
        // so that he is not walked back to where the turn began. It is taken on both roads out of the turn: kept as
        // the whole spot, the next walk would aim at twice the spot.
        if (OffsetRule(opcode))
            state.target = {official.position.x - state.target[0], official.position.y - state.target[1]};
        // The ready stance is for the time before the snap. If the phase has moved on during the
        // turn, he goes back to walking.
        if (phase == PlayPhase::PrePlay) {
            official.links = {ReadyStanceLink(opcode, phase), 0xFF, 0xFF, 0xFF};
            StartAnim(official, kAnimReady);
            state.stage = 2;
        } else {
            state.stage = 0;
        }
        return 0;
    default:
        // When the play starts he drops the stance and follows his spot again. Before a down 0
        // play he also leaves it if the spot has moved more than 2 away, and smaller shifts are
        // ignored so that he does not fidget.
        if (phase == PlayPhase::DuringPlay) {
            Idle(official);
            state.stage = 0;
        } else if (phase == PlayPhase::PrePlay && ScrimDown() == 0 &&
                   core::Vec2Distance(At(official), spot.position) > 2.0f) {
            state.stage = 0;
        }
        return 0;
    }
}

}  // namespace match
