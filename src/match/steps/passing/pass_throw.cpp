// The release of the ball itself: the chosen pass of the play becomes a ball in flight (a throw at a receiver, a
// spike, a throw-away out of bounds or an end-zone heave), or a weak early release when the passer is hit.
#include "anim/script.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/contact/static_collision.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/passing/vision_cone.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/steering.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/presnap_setup.h"
#include "match/people/variant_pickers.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"
#include "match/steps/check_handlers.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/ball/downfield_pass_target.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/motion.h"
#include "match/world/presnap/game_intf.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

// Turns the play's shared PassChoice into a ball in flight and runs the throwing animation that
// leads up to it. ThrowAnimCallback comes first: it finds the aim, sets the style, picks an entry
// and writes the entry's kind and the release window into the choice. ThrowPass later reads these,
// lowers the two qualities by pressure, and launches the ball by pass type. ReleaseWeakPass takes
// its place when no proper throw is made. A throw-away point drawn during the animation is kept in
// the passer's work, so that the release aims at the same spot.
constexpr int32_t kBallStatePass = 4;
constexpr float kQuickBallSpeed = 0.37f;
constexpr float kHeaveSpeed = 0.27f;
constexpr float kMinBallSpeed = 0.18f;
constexpr float kUserMinFlight = 40.0f;
constexpr float kCpuMinFlight = 30.0f;
constexpr int32_t kLaunchMode = 1;
constexpr int32_t kLoftedLaunchMode = 3;
constexpr uint8_t kLoftedKindA = 6;
constexpr uint8_t kLoftedKindB = 14;
constexpr float kSpiral = 4.0f;
constexpr uint8_t kOpPassAction = 15;
constexpr uint8_t kOpRouteLeg = 19;
constexpr uint8_t kOpRouteCut = 20;
constexpr uint8_t kOpRouteOption = 90;
constexpr int32_t kScrimFlagDownward = 1;
constexpr int32_t kScrimFlagPassThrown = 14;
constexpr int32_t kReplayNearestDefender = 5;
constexpr int32_t kReplayReceiver = 19;
constexpr int32_t kReplayPasser = 20;
constexpr int32_t kReplayPressured = 67;
constexpr int32_t kReplayThrowAway = 72;
constexpr int32_t kPresentationUnderThrow = 59;
constexpr int32_t kAwayFromDefenderOption = 67;
// The sidelines lie 26.67 yards from the middle, so this is 8 yards out of bounds. The next
// constant is 8 yards inside.
constexpr float kThrowAwayMinX = 34.666664f;
constexpr float kSidelineAim = 18.666666f;

bool UserSteered(const FieldEntity& person)
{
    return (person.flags & kPlayerUserSteered) != 0;
}

float Ground(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void RecordAt(int32_t id, const FieldEntity& person)
{
    (void)RecordReplayEvent(CurrentReplayRecorder(), id, &person, &person.position);
}

// Decides in several places whether the choice's target counts. A type not listed here gets no
// receiver speed, no aim at him, no ball target and no target in the event.
bool ThrowsAtReceiver(uint8_t type)
{
    const auto kind = static_cast<PassType>(type);
    return kind == PassType::ToMotion || kind == PassType::AlongRoute || kind == PassType::ToMotionOther ||
           kind == PassType::AlongRouteOther;
}

// The speed a throw starts from. For a throw at a receiver ReceiverPassSpeed replaces it, and for
// a spike it only goes into the event.
float BallSpeedOfType(uint8_t type)
{
    if (static_cast<PassType>(type) == PassType::EndZoneHeave)
        return kHeaveSpeed;
    return kQuickBallSpeed;
}

/// The aim at a receiver: along his route or his motion, away from his nearest defender, kept on the field,
/// adjusted by the lead and the passer's accuracy, shortened by fatigue and pulled to the ball's deviation.
core::Vec3T AimAtReceiver(FieldPlayer& passer, FieldPlayer& receiver, BallRecord& ball, float speed, PassChoice& choice)
{
    const auto type = static_cast<PassType>(choice.passType);
    core::Vec3T aim{};
    if (!UserSteered(passer)) {
        core::Vec3T lead{};
        (void)RouteLeadAim(receiver, passer, ball, speed, lead, false);
        SteerLeadAwayFromDefenders(lead);
    }
    if (type == PassType::AlongRoute || type == PassType::AlongRouteOther) {
        (void)RouteLeadAim(receiver, passer, ball, speed, aim, false);
    } else {
        const uint8_t head = receiver.script[0].Opcode();
        core::Angle heading = receiver.movementDirection;
        // On a route leg or option, the direction the command orders replaces his present motion.
        // One unit of the byte is 1/128 of a turn: 32 shifted by 17 is 4194304, a quarter turn.
        if (head == kOpRouteLeg || head == kOpRouteOption)
            heading = static_cast<core::Angle>(receiver.script[0].bytes[2]) << 17;
        float receiverSpeed = receiver.speed;
        if (head == kOpRouteCut)
            receiverSpeed = std::max(receiverSpeed, PlayerRunSpeed(receiver, 0.8f, 1.0f));
        const core::SinCos along = core::AngleSinCos(heading);
        PassLeadPoint(ball, receiver.position, {along.cos * receiverSpeed, along.sin * receiverSpeed}, receiverSpeed,
                      static_cast<int32_t>(heading), speed, aim, receiver, false);
    }
    // A computer passer's aim is moved off the defender without condition, a user's only when the
    // option is on.
    if (!UserSteered(passer) || OptgGet(kAwayFromDefenderOption) != 0)
        PassAwayFromDefender(passer, aim, receiver, speed);
    const float u = core::RandomUnit(core::RandomStream::Game);
    // One draw moves both limits together. At 0 the aim may lie 1 yard past the sideline and the
    // end line, at 1 it must stay 1.5 yards inside both.
    const float edge = 27.666666f - 2.5f * u;
    aim.x = std::clamp(aim.x, -edge, edge);
    aim.y = std::min(aim.y, 61.0f - 2.5f * u);
    core::Vec2T offset{};
    LeadOffset(aim, offset);
    // The release quality goes in ahead of the aim quality here, the reverse of PassPressure. Both
    // are floats, so a swap would compile without a word.
    PlaceThrow(passer, aim, {offset.x, offset.y, 0.0f}, choice.releaseQuality, choice.aimQuality, &receiver,
               choice.pending != 0);
    PassShortening(passer, aim, choice.underThrow);
    // PlaceThrow comes after the first limits and can move the aim past them. This second, wider
    // pair stops the result 3 yards outside the sideline and 2.5 behind the end line.
    aim.x = std::clamp(aim.x, -29.666666f, 29.666666f);
    aim.y = std::min(aim.y, 62.5f);
    // The deviation does not turn the throw, it shortens it toward the ball by its cosine: at 60
    // degrees an aim 20 yards away comes back to 10.
    if (choice.deviation != 0) {
        const float c = core::AngleCos(static_cast<core::Angle>(choice.deviation));
        aim = {ball.position.x + (aim.x - ball.position.x) * c, ball.position.y + (aim.y - ball.position.y) * c,
               ball.position.z + (aim.z - ball.position.z) * c};
    }
    // An aim almost on top of the ball gives no usable direction, so the throw goes 4 yards from
    // the passer toward the receiver. The floor under the distance prevents a division by zero
    // when both stand on one spot.
    if (Ground(aim, ball.position) < 3.0f) {
        const float d = std::max(Ground(receiver.position, passer.position), 1e-3f);
        aim.x = passer.position.x + (receiver.position.x - passer.position.x) / d * 4.0f;
        aim.y = passer.position.y + (receiver.position.y - passer.position.y) / d * 4.0f;
    }
    return aim;
}

/// The ball speed of a throw at a receiver, and what rushers and the passer's view take off the two qualities.
float ReceiverPassSpeed(FieldPlayer& passer, FieldPlayer& receiver, PassChoice& choice)
{
    FarFromPasserFatigue(receiver, passer);
    if (receiver.position.y > passer.position.y)
        SetDownfieldPassTarget(receiver);
    // The speed is taken before PassPressure lowers the aim quality, so rushers spoil the
    // placement but not the speed. PassSpeed receives the choice's touch by reference and may
    // change it.
    const float speed = PassSpeed(passer, receiver, choice.aimQuality, choice.touch, choice.window);
    PassPressure(passer, choice.aimQuality, choice.releaseQuality);
    // What the passer saw of his receiver: a receiver outside his look spoils the release in full by the cone's
    // accuracy factor and the decision a little.
    if (VisionConeIsEnabled(passer.team) != 0)
        ScaleThrowVector(choice.aimQuality, choice.releaseQuality);
    return speed;
}

float ThrowAtReceiver(FieldPlayer& passer, FieldPlayer& receiver, BallRecord& ball, PassChoice& choice, float speed,
                      float wobble, float spiral)
{
    // On a cut his present motion says little about where he will be, so the aim follows the
    // route. The new type is written into the shared choice, and PostPassEvent reports it.
    if (receiver.script[0].Opcode() == kOpRouteCut) {
        if (static_cast<PassType>(choice.passType) == PassType::ToMotion)
            choice.passType = static_cast<uint8_t>(PassType::AlongRoute);
        else if (static_cast<PassType>(choice.passType) == PassType::ToMotionOther)
            choice.passType = static_cast<uint8_t>(PassType::AlongRouteOther);
    }
    const core::Vec3T aim = AimAtReceiver(passer, receiver, ball, speed, choice);
    float nearest = 0.0f;
    const FieldPlayer* defender = NearestPlayerOfSide(receiver, receiver.team ^ 1, 0, kPlayersPerSide, nearest);
    if (defender != nullptr && nearest <= 5.0f)
        RecordAt(kReplayNearestDefender, *defender);
    RecordAt(kReplayPasser, passer);
    RecordAt(kReplayReceiver, receiver);
    // A pass must be in the air long enough to be played: a short one is slowed to the shortest flight.
    const float length = Ground(aim, passer.position);
    const float minimum = UserSteered(receiver) ? kUserMinFlight : kCpuMinFlight;
    // With a computer receiver, 9 yards at 0.37 would last 24 ticks, so the speed drops to 9 / 30
    // = 0.3; a user's receiver gets 9 / 40 = 0.225. The lowest speed wins over the flight time: 3
    // yards would need 0.1 but fly at 0.18.
    if (speed > 0.0f && length / speed < minimum)
        speed = std::max(length / minimum, kMinBallSpeed);
    // The two lofted kinds get their own launch mode and half the spin, 2 instead of 4.
    const bool lofted = choice.throwKind == kLoftedKindA || choice.throwKind == kLoftedKindB;
    BallThrowTo(ball, aim, speed, lofted ? kLoftedLaunchMode : kLaunchMode, wobble, lofted ? spiral / 2.0f : spiral);
    BallSetTarget(&ball, &receiver);
    PlayHistoryNoteCarrier(receiver);
    // Reads the velocity of the launched ball, so it must follow BallThrowTo. A ball that leaves
    // downward sets the downward flag in place of the thrown one.
    ScrimSetFlag(ball.velocity.z < 0.0f ? kScrimFlagDownward : kScrimFlagPassThrown, true);
    if (DefenderNearPasser(passer))
        RecordAt(kReplayPressured, passer);
    // The slowed speed goes back to ThrowPass, which puts it in the event.
    return speed;
}

/// The throw-away point: out beyond the sideline on the passer's side, or past the receiver named. Drawn once for
/// a passer on his pass action, who keeps it for the release.
core::Vec3T ThrowAwayAim(FieldPlayer& passer, const FieldPlayer* receiver)
{
    const float spotY = ScrimBallSpot().y;
    const bool onPassAction = passer.script[0].Opcode() == kOpPassAction;
    PassActionWork& work = passer.work.passAction;
    // The animation asks for this point before the release does. Without the kept one, the passer
    // would turn toward one draw and throw at another.
    if (onPassAction && work.throwAwayComputed != 0)
        return {work.throwAwayAim[0], work.throwAwayAim[1], 0.0f};
    if (receiver == nullptr) {
        const float u = core::RandomUnit(core::RandomStream::Game);
        const float v = core::RandomUnit(core::RandomStream::Game);
        // This gives a point 9 to 14 yards past the sideline and 4 to 12 yards beyond the spot,
        // mirrored for a passer on the minus side.
        core::Vec3T aim{35.666664f + 5.0f * u, spotY + 4.0f + 8.0f * v, 0.0f};
        if (passer.position.x < 0.0f)
            aim.x = -aim.x;
        if (onPassAction) {
            work.throwAwayAim = {aim.x, aim.y};
            work.throwAwayComputed = 1;
        }
        return aim;
    }
    const core::Vec3T r = receiver->position;
    // A receiver within 8 yards of a sideline is overthrown by 5 yards toward it. From x = 20 that
    // gives only 25, still in bounds, and ThrowAway later pushes it out to 34.67.
    if (r.x > kSidelineAim)
        return {r.x + 5.0f, r.y, 0.0f};
    if (r.x < -kSidelineAim)
        return {r.x - 5.0f, r.y, 0.0f};
    // The goal line is at y = 50, so this receiver is in the end zone and the ball goes over him,
    // deeper.
    if (r.y > 50.0f)
        return {r.x, r.y + 8.0f, 0.0f};
    return {31.666666f, spotY + 8.0f, 0.0f};
}

void ThrowAway(FieldPlayer& passer, const FieldPlayer* receiver, BallRecord& ball, PassChoice& choice, float wobble,
               float spiral)
{
    core::Vec3T aim = ThrowAwayAim(passer, receiver);
    PlaceThrow(passer, aim, {}, choice.releaseQuality, choice.aimQuality, nullptr, choice.pending != 0);
    // However the throw was placed, a ball thrown away lands out of bounds.
    if (std::fabs(aim.x) < kThrowAwayMinX)
        aim.x = aim.x < 0.0f ? -kThrowAwayMinX : kThrowAwayMinX;
    BallThrowTo(ball, aim, kQuickBallSpeed, kLaunchMode, wobble, spiral);
    BallSetTarget(&ball, nullptr);
    if (DefenderNearPasser(passer))
        RecordAt(kReplayPressured, passer);
    PassGroundingCheck(passer);
    ScrimSetFlag(kScrimFlagPassThrown, true);
    RecordAt(kReplayThrowAway, passer);
}

void EndZoneHeave(FieldPlayer& passer, BallRecord& ball, PassChoice& choice, float wobble, float spiral)
{
    constexpr float kHeaveWidth = 13.08f;
    constexpr float kHeaveDepth = 55.0f;
    constexpr float kFarthestShare = 1.65f;
    // Aims 5 yards deep in the end zone, at a random point across the middle.
    core::Vec3T aim{core::RandomFloatBetween(core::RandomStream::Game, -kHeaveWidth, kHeaveWidth), kHeaveDepth, 0.0f};
    PlaceThrow(passer, aim, {}, choice.releaseQuality, choice.aimQuality, nullptr, choice.pending != 0);
    PassShortening(passer, aim, choice.underThrow);
    const float limit = kFarthestShare * FarthestReceiverDistance(passer);
    const float length = Ground(aim, passer.position);
    // Scaling from the passer keeps the direction and cuts only the length. When
    // FarthestReceiverDistance gives 20, the limit is 33 yards, and a 50 yard heave comes down at
    // 33.
    if (length > limit && length > 0.0f) {
        aim.x = passer.position.x + (aim.x - passer.position.x) / length * limit;
        aim.y = passer.position.y + (aim.y - passer.position.y) / length * limit;
    }
    BallThrowTo(ball, aim, kHeaveSpeed, kLaunchMode, wobble, spiral);
    BallSetTarget(&ball, nullptr);
    if (DefenderNearPasser(passer))
        RecordAt(kReplayPressured, passer);
    ScrimSetFlag(kScrimFlagPassThrown, true);
}

void PostPassEvent(const FieldPlayer& passer, const PassChoice& choice, float speed)
{
    // When no event can be had the throw goes on without one.
    if (IGStateEvent* event = IGStateNewEvent()) {
        event->code = static_cast<uint16_t>(EventCode::PassThrown);
        event->subject = passer.Handle();
        event->x = passer.position.x;
        event->y = passer.position.y;
        event->detailA = choice.passType;
        event->detailB = ThrowsAtReceiver(choice.passType) ? choice.target : kNoPassTarget;
        // The speed travels as a whole number of 1/256 yards a tick: 0.37 becomes 94. The clamp
        // keeps it within 16 bits.
        event->extra = static_cast<uint16_t>(std::clamp(speed * 256.0f, 0.0f, 65535.0f));
        IGStatePostEvent();
    }
}

}  // namespace

void ThrowPass(FieldPlayer& passer)
{
    PassChoice* choice = GetPassChoice();
    BallRecord* ball = BallHeldBy(&passer);
    // Without a choice or a ball nothing has been touched yet, and the pending marks stay as they
    // were. The ball is looked up here because after the release below he no longer holds it.
    if (choice == nullptr || ball == nullptr)
        return;
    GameIntfPassModeEnd();
    PlayInfoResetWord(0);
    BallReleaseToState(*ball, kBallStatePass, 0);
    // The skill penalty applies to every pass type. The one for rushers and vision comes in
    // ReceiverPassSpeed, for throws at a receiver alone.
    PassPressureBySkill(passer, choice->aimQuality, choice->releaseQuality);
    // A target number outside the side's players means nobody, and testing it first keeps it out
    // of the record lookup.
    FieldPlayer* receiver = choice->target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice->target) : nullptr;
    const auto type = static_cast<PassType>(choice->passType);
    // The speed comes first: its range is drawn before the wobble's, and the pressure it meets spoils the release
    // that the wobble grows from.
    float speed = BallSpeedOfType(choice->passType);
    if (ThrowsAtReceiver(choice->passType) && receiver != nullptr)
        speed = ReceiverPassSpeed(passer, *receiver, *choice);
    // For example, a draw of 0.5, a passer moving at 0.1, no contact, a release quality of 0.75
    // and no under-throw give 0.1 + 0.056 + 0 + 0.1, about 0.26.
    const float wobble = 0.2f * core::RandomUnit(core::RandomStream::Game) + 0.5642202f * passer.speed +
                         0.0000084f * ContactRecordOf(passer).largest + 0.4f * (1.0f - choice->releaseQuality) +
                         choice->underThrow;
    // The sign is the way the ball spins. A plain right-handed throw turns the negative way; a
    // left-hander turns the other way, and so does a lofted kind from either hand.
    const bool loftedOrLeft =
        choice->throwKind == kLoftedKindA || choice->throwKind == kLoftedKindB || passer.handedness != 0;
    const float spiral = loftedOrLeft ? kSpiral : -kSpiral;
    if (choice->underThrow > 0.0f)
        SoundEventPostPerson(kPresentationUnderThrow, passer);
    // A throw meant for a receiver who is not there becomes a throw-away rather than leaving a
    // released ball without a flight.
    if (ThrowsAtReceiver(choice->passType)) {
        if (receiver != nullptr) {
            speed = ThrowAtReceiver(passer, *receiver, *ball, *choice, speed, wobble, spiral);
            RouteMemoryTarget(*receiver);
        } else
            ThrowAway(passer, nullptr, *ball, *choice, wobble, spiral);
    } else if (type == PassType::Spike) {
        // A spike needs no aim: the ball is driven down with a slight forward drift.
        BallLaunch(*ball, {0.0f, 0.02f, -0.2f}, kLaunchMode, wobble, spiral);
    } else if (type == PassType::ThrowAway) {
        ThrowAway(passer, receiver, *ball, *choice, wobble, spiral);
    } else if (type == PassType::EndZoneHeave) {
        EndZoneHeave(passer, *ball, *choice, wobble, spiral);
    }
    PostPassEvent(passer, *choice, speed);
    // Both pending marks go last, because the placement above still reads the one in the choice.
    passer.flags &= ~static_cast<uint32_t>(kPlayerThrowPending);
    choice->pending = 0;
}

void ThrowAimAngle(int32_t& angle, core::Vec3T& point, const PassChoice& choice, FieldPlayer& passer)
{
    constexpr float kPlainThrowSpeed = 0.3f;
    constexpr float kAimQuality = 0.9f;
    // Angles divide by 46603.38 to give degrees, a full turn being 2 to the 24th. After the fold
    // the turn lies between about -100 and 260 degrees: 300 becomes -60, while 200 stays 200.
    constexpr float kFoldDegrees = 260.0f;
    const auto type = static_cast<PassType>(choice.passType);
    auto turnTo = [&](const core::Vec3T& to) {
        const core::Angle toward = core::AngleAtan2(to.y - passer.position.y, to.x - passer.position.x);
        return static_cast<int32_t>((toward - passer.heading) & core::kAngleMask);
    };
    // The passer's own position is the answer when there is nothing to aim at, so callers that
    // measure the aim get a length of zero.
    point = passer.position;
    if (type == PassType::Spike || type == PassType::StyleOnlyB) {
        angle = 0;
        return;
    }
    if (type == PassType::ThrowAway) {
        FieldPlayer* receiver = choice.target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice.target) : nullptr;
        // For a passer on his pass action with no receiver named, this call makes the draw that
        // ThrowPass uses again at the release.
        point = ThrowAwayAim(passer, receiver);
        angle = turnTo(point);
        return;
    }
    if (type == PassType::EndZoneHeave) {
        point = {0.0f, 55.0f, 0.0f};
        angle = turnTo(point);
        return;
    }
    FieldPlayer* receiver = choice.target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice.target) : nullptr;
    if (receiver == nullptr) {
        angle = 0;
        return;
    }
    BallRecord* ball = BallHeldBy(&passer);
    if (ball == nullptr) {
        point = receiver->position;
    } else {
        // Off his pass action a fixed speed stands in for PassSpeed, which otherwise runs with a
        // fixed aim quality. The angle therefore does not depend on the quality in the choice.
        const bool plain = passer.script[0].Opcode() != kOpPassAction;
        // Touch and pass type are copied because the functions below take them by reference.
        // Finding an angle must leave the choice as it is for the release.
        int16_t touch = choice.touch;
        const float speed = plain ? kPlainThrowSpeed : PassSpeed(passer, *receiver, kAimQuality, touch, choice.window);
        uint8_t passType = choice.passType;
        PassAimPoint(*ball, passer, *receiver, speed, point, passType);
    }
    angle = turnTo(point);
    // Turns past 260 degrees are the short way round to the other side.
    if (static_cast<float>(angle) / 46603.38f > kFoldDegrees)
        angle -= static_cast<int32_t>(core::kFullTurn);
}

void ThrowReleaseWindow(int32_t track, const FieldPlayer& passer, PassChoice& choice)
{
    constexpr uint16_t kReleaseWindowEvent = 0xC003;
    constexpr int32_t kLongestWindow = 20;
    // Cleared first, so that a track that cannot be read leaves 0 and not the window of an earlier
    // throw.
    choice.window = 0;
    if (track < 0 || static_cast<size_t>(track) >= passer.tracks.size())
        return;
    const anim::AnimCursor& cursor = passer.tracks[static_cast<size_t>(track)].cursor;
    if (cursor.script == nullptr)
        return;
    const float release = anim::AnimEventTime(cursor.script, kReleaseWindowEvent);
    // The extra 1 takes off one more tick: an event at 18 with 5 elapsed gives 12. An event
    // already passed gives 0, and one far ahead gives 20.
    choice.window =
        static_cast<int16_t>(std::clamp(static_cast<int32_t>(release - (cursor.elapsed + 1.0f)), 0, kLongestWindow));
}

void ReleaseWeakPass(FieldPlayer& passer)
{
    constexpr float kWeakWobble = 2.0f;
    constexpr float kWeakSpiral = 1.0f;
    PassChoice* choice = GetPassChoice();
    BallRecord* ball = BallHeldBy(&passer);
    if (choice == nullptr || ball == nullptr)
        return;
    GameIntfPassModeEnd();
    PlayInfoResetWord(0);
    // The event carries a speed of 0, since this throw never gets a speed of its own.
    PostPassEvent(passer, *choice, 0.0f);
    SoundEventPostPerson(kPresentationUnderThrow, passer);
    RecordAt(kReplayPasser, passer);
    FieldPlayer* receiver = choice->target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice->target) : nullptr;
    if (receiver != nullptr)
        RecordAt(kReplayReceiver, *receiver);
    // The ball keeps the motion it had in his hand, read before the release and cut to small
    // bounds; aim and qualities play no part. It never goes backward: (0.35, -0.1, 0.3) becomes
    // (0.2, 0, 0.15).
    core::Vec3T velocity = ball->velocity;
    velocity.x = std::clamp(velocity.x, -0.2f, 0.2f);
    velocity.y = std::clamp(velocity.y, 0.0f, 0.15f);
    velocity.z = std::clamp(velocity.z, -0.1f, 0.15f);
    BallReleaseToState(*ball, kBallStatePass, 0);
    BallLaunch(*ball, velocity, kLaunchMode, kWeakWobble, kWeakSpiral);
    // The receiver becomes the target only for a throw meant for him. A spike or a throw-away that
    // is hit leaves the ball without one, even if the choice names a player.
    BallSetTarget(ball, ThrowsAtReceiver(choice->passType) ? receiver : nullptr);
    ScrimSetFlag(kScrimFlagPassThrown, true);
    (void)DefenderNearPasser(passer);
    passer.flags &= ~static_cast<uint32_t>(kPlayerThrowPending);
    choice->pending = 0;
}

}  // namespace match

// ---- The throwing animation: its style, its entry and the passer's turn through its window.

namespace match {
namespace {

// These numbers serve twice: as the passer's style and as the kind byte of the animation entries.
// PickThrowAnim compares the two directly, so a changed number must match the animation data.
constexpr uint8_t kStyleSpike = 3;
constexpr uint8_t kStyleStyleOnlyA = 10;
constexpr uint8_t kStyleStyleOnlyB = 4;
constexpr uint8_t kStyleLong = 1;
constexpr uint8_t kStyleTouch = 6;
constexpr uint8_t kStyleStandard = 5;
constexpr uint8_t kStyleHalfback = 7;
constexpr uint8_t kStyleRegularQuarterback = 9;
constexpr uint8_t kStyleSideline = 13;
// Squares of 5 and 24 yards, compared with a squared length so that no root is needed.
constexpr float kTouchRangeSquared = 25.0f;
constexpr float kLongRangeSquared = 576.0f;
// Ten yards inside the sideline.
constexpr float kSidelineReach = 16.666666f;
constexpr int32_t kStyleSound = 56;
constexpr uint8_t kScreenPlayType = 5;
constexpr uint8_t kKindQuick = 11;
constexpr uint8_t kKindQuarterback = 12;
constexpr uint8_t kLimitCapped = 2;
constexpr uint16_t kThrowAnim = 69;
constexpr float kThrowCursorSpeed = 1.0f / 1.09f;
constexpr int32_t kNoThrowEntry = -1;

core::Angle AngleOf(float degrees)
{
    // Degrees to binary angle: 90 gives 4194304, a quarter turn.
    return static_cast<core::Angle>(degrees * 46603.38f);
}

bool RegularQuarterback(const FieldPlayer& passer)
{
    // Both must hold: a quarterback lined up elsewhere, or another man in his place, gets the
    // styles of an ordinary passer.
    return passer.playingPosition == static_cast<uint8_t>(PositionCode::QB) &&
           passer.rosterPosition == static_cast<uint8_t>(PositionCode::QB);
}

FieldPlayer* ChoiceTarget(const FieldPlayer& passer)
{
    const PassChoice* choice = GetPassChoice();
    return choice != nullptr && choice->target < kPlayersPerSide ? PlayerRecordAt(passer.team, choice->target)
                                                                 : nullptr;
}

core::Angle Bearing(const core::Vec3T& from, const core::Vec3T& to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

/// The target faces the passer within 100 degrees and nobody stands within 20 degrees of the line between them,
/// nearer the target than the passer is: a soft throw can reach him.
bool TouchLaneOpen(const FieldPlayer& passer, const FieldPlayer& target)
{
    const core::Angle toPasser = Bearing(target.position, passer.position);
    if (core::AngleDistance(target.heading & core::kAngleMask, toPasser) > AngleOf(100.0f))
        return false;
    const float reach =
        core::Vec2Distance({target.position.x, target.position.y}, {passer.position.x, passer.position.y});
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* other = PlayerRecordAt(side, index);
            // Players of both teams can close the lane, a teammate as well as a defender.
            if (other == nullptr || other == &passer || other == &target)
                continue;
            const float d =
                core::Vec2Distance({target.position.x, target.position.y}, {other->position.x, other->position.y});
            // With the passer 4 yards from the target, a man 3 yards from the target and 15
            // degrees off the line closes the lane. A man 4.5 yards away stands beyond the passer
            // and does not.
            if (d < reach && core::AngleDistance(Bearing(target.position, other->position), toPasser) < AngleOf(20.0f))
                return false;
        }
    }
    return true;
}

/// A route leg of the receiver's script after his head: whether it heads toward his own sideline.
bool NextLegTowardSideline(const FieldPlayer& receiver)
{
    int32_t legs = 0;
    // Starts after the present command and looks at no more than two route legs; other commands
    // between them are passed over, and an empty one ends the script.
    for (size_t i = 1; i < receiver.script.size() && legs < 2; ++i) {
        const AssignmentCommand& command = receiver.script[i];
        if (command.Empty())
            break;
        if (command.Opcode() != kOpRouteLeg)
            continue;
        ++legs;
        const float heading = static_cast<float>(OperandDirection(command.bytes[2])) / 46603.38f;
        // Straight downfield is 90 degrees. From the minus side the legs that count lean up to 20
        // degrees toward minus x, from the plus side up to 20 the other way, so 100 counts at x =
        // -20 but not at x = 20.
        if (receiver.position.x < 0.0f ? heading >= 90.0f && heading <= 110.0f : heading >= 70.0f && heading <= 90.0f)
            return true;
    }
    return false;
}

/// One entry of the throwing animation's table, read from its variant's record: the motion variant it is made for
/// (the side byte the pass action's variant choice gives), its kind, its limit byte, the lean of its own travel, the
/// aim angle it throws toward, its own turn and its turn window in ticks.
struct ThrowEntry {
    uint8_t side = 0;
    uint8_t kind = 0;
    uint8_t limit = 0;
    core::Angle lean = 0;
    core::Angle angle = 0;
    int32_t turn = 0;
    float windowStart = 0;
    float windowEnd = 0;
};

ThrowEntry EntryOf(const anim::ClipData& data)
{
    ThrowEntry entry;
    entry.side = data.attributes[0];
    entry.kind = data.attributes[1];
    entry.limit = data.attributes[2];
    entry.lean = core::AngleAtan2(data.stepY, data.stepX) & core::kAngleMask;
    entry.angle = static_cast<core::Angle>(data.endAngle) & core::kAngleMask;
    entry.turn = data.ownTurn;
    // An entry without points keeps a window from 0 to 0. No tick falls inside it, so the passer
    // is never turned.
    if (!data.points.empty()) {
        entry.windowStart = data.points.front().x;
        entry.windowEnd = data.points.front().y;
    }
    return entry;
}

std::vector<ThrowEntry> ThrowEntries(const anim::BlendSourceList& sources)
{
    std::vector<ThrowEntry> entries;
    const uint16_t count = std::min<uint16_t>(sources.count, anim::BlendSourceList::kCapacity);
    // Each entry keeps the index of its source. PickThrowAnim returns such an index and
    // ThrowAnimStart uses it on the sources, so no entry may be left out here.
    for (uint16_t i = 0; i < count; ++i)
        entries.push_back(EntryOf(VariantData(sources.entries[i].slot, sources.entries[i].entry)));
    return entries;
}

/// The passer's turn through the throw's window, kept in the animation's layer.
struct ThrowTurnRecord {
    int32_t track;
    float rate;  ///< binary angle a tick
    float clock;
    float windowStart;
    float windowEnd;
    int32_t turn;
};
// The record is copied into the layer as raw bytes, so it has to fit and must hold plain values
// only.
static_assert(sizeof(ThrowTurnRecord) <= anim::kLayerPayloadBytes);

anim::AnimLayer* ThrowLayer(FieldPlayer& passer)
{
    anim::AnimLayer* playing = nullptr;
    for (anim::AnimLayer& layer : passer.layers.layers) {
        if (layer.animId != kThrowAnim)
            continue;
        // A throw still waiting wins over one that plays, so a start sets up the new throw and not
        // the layer of the old one.
        if (layer.state == anim::LayerState::Pending)
            return &layer;
        if (layer.state == anim::LayerState::Playing)
            playing = &layer;
    }
    return playing;
}

/// The turn still to make toward the aim over the rest of the window, a tick at a time.
float TurnRate(int32_t aimAngle, int32_t entryTurn, float ticks)
{
    // An aim 60 degrees away, an entry that turns 20 by itself and 10 ticks give 4 degrees a tick.
    // An empty window gives no turn instead of a division by zero.
    const int32_t remaining = aimAngle - entryTurn;
    return ticks > 0.0f ? static_cast<float>(remaining) / ticks : 0.0f;
}

void ThrowAnimStart(anim::BlendSourceList& sources, anim::AnimTrackList& list, anim::AnimTracks tracks,
                    FieldPlayer& passer, anim::AnimLayer& layer)
{
    PassChoice* choice = GetPassChoice();
    if (choice == nullptr || sources.count == 0)
        return;
    int32_t aimAngle = 0;
    core::Vec3T point{};
    // The order is fixed: the style needs the aim point, the refinement needs the style, and
    // PickThrowAnim reads the refined style from the passer.
    ThrowAimAngle(aimAngle, point, *choice, passer);
    ThrowStyleFor({point.x - passer.position.x, point.y - passer.position.y}, passer, choice->passType);
    ThrowStyleRefine(passer);
    int32_t pick = PickThrowAnim(passer, sources, aimAngle);
    // Some entry has to play, so the first one serves when none fits.
    if (pick == kNoThrowEntry)
        pick = 0;
    const anim::BlendSourceList::Entry& source = sources.entries[static_cast<size_t>(pick)];
    const ThrowEntry entry = EntryOf(VariantData(source.slot, source.entry));
    // ThrowPass takes the lofted launch and the spin from this kind, so the flight matches the
    // motion shown.
    choice->throwKind = entry.kind;
    const bool left = passer.handedness != 0;
    ThrowTurnRecord record{};
    // The entries are made for a right-hander. For a left-hander the turn changes sign here and
    // the track is mirrored below; one without the other would turn him the wrong way.
    record.turn = left ? -entry.turn : entry.turn;
    record.windowStart = entry.windowStart;
    record.windowEnd = entry.windowEnd;
    record.rate = TurnRate(aimAngle, record.turn, entry.windowEnd - entry.windowStart);
    record.track = anim::AnimTrackStart(list, tracks, static_cast<uint8_t>(source.slot),
                                        static_cast<int16_t>(source.entry), 1.0f, kThrowAnim, &passer);
    // If no track could be started, the speed, mirror and release window are left alone, but the
    // turn record is still stored.
    if (record.track >= 0 && static_cast<size_t>(record.track) < tracks.size()) {
        anim::AnimTrack& track = tracks[static_cast<size_t>(record.track)];
        anim::AnimCursorSetSpeed(track.cursor, kThrowCursorSpeed);
        if (left)
            track.flags ^= anim::kTrackMirrored;
        ThrowReleaseWindow(record.track, passer, *choice);
    }
    // The flag asks for the tick calls, and the record is what ThrowAnimTick reads back on each of
    // them.
    layer.flags |= anim::kLayerTickHandler;
    std::memcpy(layer.payload.data(), &record, sizeof record);
}

void ThrowAnimTick(FieldPlayer& passer, anim::AnimLayer& layer)
{
    ThrowTurnRecord record{};
    std::memcpy(&record, layer.payload.data(), sizeof record);
    // The clock advances on every tick call, inside the window or not, which is why the record is
    // always written back at the end.
    record.clock += static_cast<float>(kStepTicks);
    const PassChoice* choice = GetPassChoice();
    if (choice != nullptr && record.clock > record.windowStart && record.clock <= record.windowEnd) {
        // The aim is taken again as the passer turns; a new rate far from the old one (the receiver cut away) is
        // not followed, so that the throw does not whip round.
        int32_t aimAngle = 0;
        core::Vec3T point{};
        ThrowAimAngle(aimAngle, point, *choice, passer);
        // The present step still counts as time left. With a step of 2 and a window from 4 to 14,
        // the tick at clock 6 has 10 left, the whole window.
        const float left = record.windowEnd - record.clock + static_cast<float>(kStepTicks);
        const float share =
            (record.windowEnd - record.windowStart) > 0.0f ? left / (record.windowEnd - record.windowStart) : 0.0f;
        // Only the part of the entry's own turn that is still to come is taken off. Taking off all
        // of it late in the window would count movement already made.
        const float rate = TurnRate(aimAngle, static_cast<int32_t>(static_cast<float>(record.turn) * share), left);
        // The difference is weighed over the time left: with 8 ticks to go, a rate 1 degree a tick
        // off adds up to 8 and is taken, 2 degrees add up to 16 and the old rate stays.
        if (std::fabs(rate - record.rate) * left <= static_cast<float>(AngleOf(10.0f)))
            record.rate = rate;
        const auto step = static_cast<core::Angle>(record.rate * static_cast<float>(kStepTicks));
        passer.heading = (passer.heading + step) & core::kAngleMask;
        // The requested facing moves with the heading so that the two agree, and the matrices are
        // rebuilt from the new heading.
        passer.request.facing = passer.heading;
        EntityUpdateMatrices(passer);
    }
    std::memcpy(layer.payload.data(), &record, sizeof record);
}

}  // namespace

void ThrowStyleFor(core::Vec2T aim, FieldPlayer& passer, uint8_t passType)
{
    uint8_t style = kStyleStandard;
    switch (static_cast<PassType>(passType)) {
    case PassType::Spike:
        style = kStyleSpike;
        break;
    case PassType::StyleOnlyA:
        style = kStyleStyleOnlyA;
        break;
    case PassType::StyleOnlyB:
        style = kStyleStyleOnlyB;
        SoundEventPostPerson(kStyleSound, passer);
        break;
    default: {
        const float d = aim.x * aim.x + aim.y * aim.y;
        const FieldPlayer* target = ChoiceTarget(passer);
        // A regular quarterback's own style comes before the touch throw, so the lane is tested
        // only for other passers. The long throw below overrides either: 25 yards squared is 625,
        // above 576.
        if (RegularQuarterback(passer))
            style = kStyleRegularQuarterback;
        else if (d < kTouchRangeSquared && target != nullptr && TouchLaneOpen(passer, *target))
            style = kStyleTouch;
        if (d > kLongRangeSquared)
            style = kStyleLong;
        break;
    }
    }
    passer.style = style;
}

void ThrowStyleRefine(FieldPlayer& passer)
{
    // Only the standard style is refined. A regular quarterback never has it after ThrowStyleFor,
    // so these two throws belong to other passers.
    if (passer.style != kStyleStandard)
        return;
    const FieldPlayer* target = ChoiceTarget(passer);
    if (target == nullptr)
        return;
    const PlayRecord* play = TeamPlayList(passer.team);
    if (target->playingPosition == static_cast<uint8_t>(PositionCode::HB) && play != nullptr &&
        play->typeCode == kScreenPlayType) {
        passer.style = kStyleHalfback;
        return;
    }
    if (std::fabs(target->position.x) > kSidelineReach && NextLegTowardSideline(*target))
        passer.style = kStyleSideline;
}

int32_t PickThrowAnim(const FieldPlayer& passer, const anim::BlendSourceList& sources, int32_t aimAngle)
{
    const std::vector<ThrowEntry> entries = ThrowEntries(sources);
    const uint8_t side = passer.links[0];
    const uint8_t style = passer.style;
    const bool left = passer.handedness != 0;
    const bool regular = RegularQuarterback(passer);
    const core::Angle travel = (passer.movementDirection - passer.heading) & core::kAngleMask;
    const core::Angle aim = static_cast<core::Angle>(aimAngle) & core::kAngleMask;
    int32_t best = kNoThrowEntry;
    int32_t bestScore = 0;
    core::Angle bestDifference = core::kFullTurn;
    uint8_t bestKind = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ThrowEntry& e = entries[i];
        // An entry with side 1 fits every motion variant, the others only their own.
        if (e.side != side && e.side != 1)
            continue;
        // An entry whose travel agrees with his earns 6, more than the kind can add. Variants 1
        // and 2 earn it without the test.
        const int32_t h = side == 1 || side == 2 || core::AngleDistance(e.lean, travel) <= core::kQuarterTurn ? 6 : 0;
        const bool lofted = e.kind == kLoftedKindA || e.kind == kLoftedKindB;
        // The lofted kinds are judged by a quarter turn to the side of the throwing hand and not
        // by the angle in their record.
        const core::Angle entryAngle = lofted ? (left ? 3 * core::kQuarterTurn : core::kQuarterTurn) : e.angle;
        core::Angle m = core::AngleDistance(aim, entryAngle);
        // For a capped entry a large miss counts as 25 degrees, so it stays in the running far
        // from the aim.
        if (e.limit == kLimitCapped)
            m = std::min(m, AngleOf(25.0f));
        // An entry farther off than the best is dropped if the best already has the wanted style,
        // or if it is 30 degrees worse. With a best of another kind at 10 degrees, one at 35 is
        // still scored and one at 45 is not.
        if (best != kNoThrowEntry && m > bestDifference && (bestKind == style || m >= bestDifference + AngleOf(30.0f)))
            continue;
        const bool otherLofted =
            (e.kind == kLoftedKindA && style == kLoftedKindB) || (e.kind == kLoftedKindB && style == kLoftedKindA);
        // A kind that no case below names stays at -1, under the starting best of 0, and can never
        // be picked.
        int32_t score = -1;
        if (e.kind == style || e.kind == kKindQuick || (e.kind == kKindQuarterback && regular) || otherLofted)
            score = h + 4;
        else if (e.kind < 3 || e.kind > 14)
            score = h + 2;
        else if (e.kind == kStyleStandard)
            score = style == kStyleTouch ? h + 3 : h + 2;
        else if (e.kind == kKindQuick || e.kind == kKindQuarterback)
            score = h + 2;
        else if (e.kind == 8 || e.kind == 9)
            score = h - 1;
        // Equal scores go to the later entry. A higher score wins even with a worse angle, as long
        // as the test above let it through.
        if (score >= bestScore) {
            best = static_cast<int32_t>(i);
            bestScore = score;
            bestDifference = m;
            bestKind = e.kind;
        }
    }
    return best;
}

void ThrowAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       anim::AnimTracks tracks, void* owner, anim::HandlerCode code)
{
    FieldPlayer* passer = owner != nullptr ? AsPlayer(static_cast<FieldEntity*>(owner)) : nullptr;
    if (passer == nullptr || animId != kThrowAnim)
        return;
    anim::AnimLayer* layer = ThrowLayer(*passer);
    if (layer == nullptr)
        return;
    // Either code sets the throw up from the beginning, with a new record whose clock starts at 0.
    if (code == anim::HandlerCode::Queued || code == anim::HandlerCode::Due) {
        ThrowAnimStart(sources, list, tracks, *passer, *layer);
        return;
    }
    // The turn goes on only while the layers still name the throw, so a throw that has been
    // replaced stops turning the passer.
    if (code == anim::HandlerCode::Tick && anim::AnimLayersPendingAnim(passer->layers) == kThrowAnim)
        ThrowAnimTick(*passer, *layer);
}

}  // namespace match
