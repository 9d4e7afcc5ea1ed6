/*
 * Carries a kick from its set-up on the field through the ball's launch to the choice of the man
 * who returns it. The launch plans power, aim and accuracy into the kick meter, reads them back,
 * shifts them by the accuracy error and turns them into a velocity that also weighs rating,
 * weather and kind of kick. It then marks the play, releases the ball and picks a returner from
 * where the ball is headed. Random values come from the game's stream, so the number and order of
 * draws shape the result. The corner aim's sideways offset outlives a kick in a state block.
 */
#include "match/engine/kicking/kick_launch.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/kick_meter.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_flags.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/kick_permissions.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/steps/snap_kick/kicking_steps.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/strategies.h"
#include "pending/match_flow.h"
#include "pending/match_kicks.h"
#include "pending/match_world.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::RandomStream;

// Angles count about 2^24 units to a full turn: 46603.38 x 360 is about 16,777,217. The fixed
// onside elevation below, 792257, is therefore 17 degrees.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr float kMaxRating = 255.0f;
constexpr uint8_t kReturnKickCommand = 46;
constexpr uint8_t kKickerSetCommand = 44;
constexpr uint8_t kCatchMoveCommand = 28;
constexpr uint8_t kLeaveReturnCommand = 33;

constexpr int32_t kReplayKickOff = 13;
constexpr int32_t kReplayPunt = 14;
constexpr int32_t kReplayPlaceKick = 15;
constexpr float kNearDefenderRadius = 2.5f;
constexpr int32_t kSoundKick = 2;
constexpr int32_t kRumbleLevel = 1;

constexpr float kBaseSpin = 0.2f;
constexpr float kSpiralOffset = 0.275f;
constexpr float kSpiralScale = 7.0f;
constexpr float kPuntSpiral = -2.0f;
constexpr float kPerfectAccuracy = 0.9999f;
constexpr float kWildAccuracy = 0.925925f;

constexpr float kGoalPostsY = 60.0f;
constexpr float kWindScale = 0.16296296f;
// The inverse of the place kick's -20 degrees of yaw per unit of aim, so the two must change
// together. A wanted yaw of 10 degrees is 466,034 units, which gives aim -0.5, and the launch
// turns that back into -0.5 x -20 = 10.
constexpr float kAimPerAngle = -1.0728843e-6f;
// Twice the upward speed times this is the time in the air, which makes it one over the ball's
// gravity per tick squared. It has to follow that gravity, or the computed reach no longer matches
// the flight.
constexpr float kGravityTicks = 335.40372f;
constexpr float kOnsideSideX = 27.666666f;
constexpr float kOnsideLandingLimitY = 49.0f;
constexpr float kOnsideSpread = 7.0f;
using namespace core::literals;
constexpr core::FourCc kKickLaunchTag = "klch"_cc;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

bool IsLeftFooted(const FieldPlayer& kicker)
{
    return kicker.handedness != 0;
}

float Rated(const FieldPlayer& kicker, Rating rating)
{
    return static_cast<float>(kicker.RatingOf(rating));
}

bool IsCpuKicker(const FieldPlayer& kicker)
{
    // Decided by the side, not the man: a kicker without a controller still counts as a user's
    // when his side has one.
    return !SideHasController(kicker.team);
}

/// The launch parameters of a kind: speed = power x a + b (at least the minimum), elevation and yaw in degrees
/// with their aim slopes.
struct LaunchRow {
    float a;
    float b;
    float cpuB;
    float minimum;
    float elevation;
    float elevationPerAimY;
    float yawPerAimX;
};
// With a negative elevation slope a positive aimY flattens the kick, and with a negative yaw slope
// a positive aimX turns it towards negative x: aimX 0.4 on a kick-off is a yaw of -10 degrees. The
// kick from behind has a positive elevation slope, so its planned aimY of -0.8 lowers it from 12
// to 4 degrees.
constexpr LaunchRow kOtherLaunch = {0.0016f, 0.275f, 0.275f, 0.38f, 50.0f, -15.0f, -25.0f};
constexpr LaunchRow kPlaceKickLaunch = {0.0022f, 0.148f, 0.148f, 0.38f, 45.0f, -15.0f, -20.0f};
constexpr LaunchRow kPuntLaunch = {0.0015f, 0.338f, 0.3f, 0.3f, 50.0f, -15.0f, -35.0f};
constexpr LaunchRow kBehindLaunch = {0.0018000001f, 0.26f, 0.26f, 0.0f, 12.0f, 10.0f, -25.0f};
constexpr float kBehindYawOffset = 40.0f;
constexpr float kOnsideSpeed = 0.5f;
constexpr core::Angle kOnsideElevation = 792257;
constexpr float kOnsideYawPerAimX = -15.0f;

const LaunchRow& LaunchRowOf(PlayKind kind)
{
    switch (kind) {
    case PlayKind::PlaceKick:
        return kPlaceKickLaunch;
    case PlayKind::Punt:
    case PlayKind::SafetyFreeKick:
        return kPuntLaunch;
    case PlayKind::KickBehind:
        return kBehindLaunch;
    // Kick-offs end here. An onside kick would too, but the velocity code gives it a fixed speed
    // and elevation before it looks up a row.
    default:
        return kOtherLaunch;
    }
}

/// A kicking play of the ones that need a returner.
bool KindHasReturner(PlayKind kind)
{
    return kind != PlayKind::PlaceKick;
}

/// The 'klch' block: the onside aim's stored offset, whose sign flips at random from one onside aim to the next, so
/// that a snapshot holds it and a match starts it on its first side.
struct KickLaunchBlock {
    float onsideOffset = kOnsideSpread;
};

struct KickLaunchModule {
    KickLaunchBlock* block = nullptr;
    /// Where the offset is kept while no match's block is registered.
    KickLaunchBlock outside;
};
KickLaunchModule module;

KickLaunchBlock& Launch()
{
    return module.block != nullptr ? *module.block : module.outside;
}

void KickLaunchBlockInit(void* data)
{
    *static_cast<KickLaunchBlock*>(data) = KickLaunchBlock{};
}

uint32_t KickLaunchSum(const KickLaunchBlock& b)
{
    // A field added to the block must be added to this sum as well, or a difference in it goes
    // unnoticed when checksums are compared.
    return FieldChecksum{}.Add(b.onsideOffset).Value();
}

}  // namespace

// Calling it again while the block exists returns true and registers nothing. The callbacks are
// attached before the block is committed.
bool KickLaunchRegister()
{
    if (module.block != nullptr)
        return true;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, module.block, kKickLaunchTag);
    if (block == nullptr)
        return false;
    core::StateBlockSetCallbacks(
        *block, {.init = KickLaunchBlockInit, .compareOrChecksum = ChecksumCallback<KickLaunchBlock, KickLaunchSum>});
    core::CommitStateBlock(*block);
    return true;
}

void KickLaunchReset()
{
    Launch() = KickLaunchBlock{};
}

namespace {

// Chooses the intended kick before any error is applied. A kind without a case gets zeros, which
// the meter later reads back as its minimum power.
void PlanPowerAndAim(PlayKind kind, const FieldPlayer& kicker, float& power, float& aimX, float& aimY)
{
    switch (kind) {
    case PlayKind::KickOff:
    case PlayKind::OnsideKick:
        power = 104.5f + 27.5f * core::RandomUnit(RandomStream::Game);
        aimX = 0.8f * core::RandomUnit(RandomStream::Game) - 0.4f;
        aimY = 0.2f * core::RandomUnit(RandomStream::Game) - 0.1f;
        return;
    case PlayKind::KickBehind:
        power = 110.0f + 20.0f * core::RandomUnit(RandomStream::Game);
        // The aim lies in 0.2..0.8 for a right-footed kicker and is mirrored to -0.8..-0.2 for a
        // left-footed one.
        aimX = 0.2f + 0.6f * core::RandomUnit(RandomStream::Game);
        if (IsLeftFooted(kicker))
            aimX = -aimX;
        aimY = 0.25f * core::RandomUnit(RandomStream::Game) - 0.8f;
        return;
    case PlayKind::Punt:
    case PlayKind::SafetyFreeKick:
        // The draw runs to 144, but the meter is full at about 133.3, so roughly the top quarter
        // of the draws end up as the same full-power punt.
        power = 100.0f + 44.0f * core::RandomUnit(RandomStream::Game);
        aimX = 1.2f * core::RandomUnit(RandomStream::Game) - 0.6f;
        aimY = 0.5f * core::RandomUnit(RandomStream::Game) - 0.2f;
        return;
    case PlayKind::PlaceKick: {
        const float y = kicker.position.y;
        power = 123.0f;
        // Adds up to 16 in proportion to the distance short of y 30: from y 15 the power is 123 +
        // 0.5 x 16 = 131.
        if (y > 0.0f && y < 30.0f)
            power = 123.0f + (30.0f - y) * 0.033333335f * 16.0f;
        CpuFieldGoalAim({kicker.position.x, kicker.position.y}, aimX, aimY, kicker, power);
        // Spreads the computed aim evenly around itself, by 0.125 x (1 + r) sideways and 0.1 x (1
        // + r) in height. A rating of 255 gives r = 0 and at most 0.125 sideways; a rating of 0
        // gives r = 1 and doubles both.
        const float r = 1.0f - Rated(kicker, Rating::KickAccuracy) / kMaxRating;
        aimX += core::RandomUnit(RandomStream::Game) * (1 + r) * 0.25f - 0.125f - 0.125f * r;
        aimY += core::RandomUnit(RandomStream::Game) * (1 + r) * 0.2f - 0.1f - 0.1f * r;
        aimX = std::clamp(aimX, -1.0f, 1.0f);
        aimY = std::clamp(aimY, -1.0f, 1.0f);
        return;
    }
    default:
        power = 0;
        aimX = 0;
        aimY = 0;
        return;
    }
}

float KickErrorSkillFactor(int32_t side)
{
    RefreshSkillCaches();
    switch (SkillLevelOfCpuSide(side)) {
    case 0:
        return 0.25f;
    case 1:
        return 0.5f;
    case 2:
    case 3:
        return 0.75f;
    default:
        return 0.5f;
    }
}

/// The push of a wild kick: a sideways error of up to 1.8, to the other side when the percentage draw passes.
float WildPush(int32_t above)
{
    float u = 1.8f * core::RandomUnit(RandomStream::Game);
    if (core::RandomInRange(RandomStream::Game, 100) > above)
        u = -u;
    return u;
}

/// A low kick-off or place kick hooks more: the error grows with how low it is aimed.
void LowAimChange(float aimY, float& e)
{
    if (aimY >= 0)
        return;
    float o = 0;
    if (e > 0)
        o = 0.1f * (1 + core::RandomUnit(RandomStream::Game));
    else
        o = -0.1f - 0.1f * core::RandomUnit(RandomStream::Game);
    // Only a negative aimY gets here, so the factor is positive and the error moves further the
    // way it already points; zero takes the negative branch. With e 0.5, aimY -0.35 and o 0.15 the
    // error becomes 0.5 + 0.15 x 0.7 = 0.605.
    e += o * (-2.0f * aimY);
}

/// The wind the kick will meet in flight: a frame's wind at the normal step, as it carries the ball once the snap
/// has put the match back at that step, whatever the step while the kick is set up.
core::Vec2T WindOnField()
{
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return {0, 0};
    const core::Angle direction = WindDirectionForField();
    const core::SinCos sc = core::AngleSinCos(direction);
    const float length = weather->windSpeed * kWindScale * kNormalMatchTimeStep;
    return {sc.cos * length, sc.sin * length};
}

void RecordKickReplay(int32_t id, const FieldPlayer& player)
{
    static_cast<void>(RecordReplayEvent(CurrentReplayRecorder(), id, &player, &player.position));
}

/// The punt's own bookkeeping: its flight marks and flags for the screens, the replay marks at the punter and at a
/// defender on top of him.
void MarkPunt(const FieldPlayer& kicker)
{
    FlightMarksClear();
    FlightStartMark();
    (void)ExchangeFlightFlag(1);  // the flag it replaces is not needed: a punt's flight starts afresh
    ExchangeClockFlag(1);
    RecordKickReplay(kReplayPunt, kicker);
    float distance = 0;
    // The other side is found as 1 - team, so the kicker's team has to be 0 or 1.
    const FieldPlayer* near =
        NearestTeamPlayer({kicker.position.x, kicker.position.y}, &distance, static_cast<uint8_t>(1 - kicker.team));
    if (near != nullptr && distance < kNearDefenderRadius)
        RecordKickReplay(kReplayPunt, *near);
    ScrimSetFlag(ScrimBit::ScrimmageKickAway, true);
    ScrimSetFlag(ScrimBit::KickMayTouchback, false);
}

struct KickSettings {
    int32_t ballState;
    EventCode event;
    bool returner;
};

KickSettings MarkKick(PlayKind kind, const FieldPlayer& kicker)
{
    if (kind == PlayKind::Punt) {
        MarkPunt(kicker);
        return {static_cast<int32_t>(BallState::Punt), EventCode::PuntKicked, true};
    }
    if (kind == PlayKind::PlaceKick) {
        RecordKickReplay(kReplayPlaceKick, kicker);
        ScrimSetFlag(ScrimBit::ScrimmageKickAway, true);
        return {static_cast<int32_t>(BallState::GoalKick), EventCode::PlaceKickAttempt, false};
    }
    // Kick-offs, onside kicks, kicks from behind and free kicks after a safety share this path.
    // The last of these is launched like a punt, yet the ball's state and the event treat it as a
    // free kick.
    RecordKickReplay(kReplayKickOff, kicker);
    ScrimSetFlag(ScrimBit::FreeKickInFlight, true);
    return {static_cast<int32_t>(BallState::FreeKick), EventCode::KickOffKicked, true};
}

// Asks for the ball's aim point, so the ball must already be launched. The command replaces what
// the returner was doing, and its opcode at the head of his script is how a user's later takeover
// recognises him.
void HandToReturner(PlayKind kind, BallRecord& ball)
{
    Vec3T aim{};
    static_cast<void>(BallAimPoint(&ball, aim));
    FieldPlayer* returner = KickReturner(kind, {aim.x, aim.y});
    if (returner == nullptr)
        return;
    AssignEntity entity{returner->script.data(), returner->team, returner->index, returner};
    const AssignmentCommand command{{kReturnKickCommand, BallIndexOf(&ball), 0, 0}};
    AssignReplace(AssignKind::Player, returner->script.data(), command, entity);
}

}  // namespace

// ---- planning and error

void PlanKickInputs(PlayKind kind, const FieldPlayer& kicker)
{
    const float ka = Rated(kicker, Rating::KickAccuracy);
    const float m = (1.0f - ka / kMaxRating) * 3.5f;
    // Evenly spread over -m..m and then clamped to -1..1 by the meter. A rating of 204 gives m =
    // 0.7. A rating of 153 gives m = 1.4, so about 29 percent of its kicks land exactly on -1 or
    // 1; this can happen below a rating of about 182.
    const float accuracy = (2.0f * core::RandomUnit(RandomStream::Game) - 1.0f) * m;
    float power = 0;
    float aimX = 0;
    float aimY = 0;
    PlanPowerAndAim(kind, kicker, power, aimX, aimY);
    SetKickMeterPower(power);
    SetKickMeterAccuracy(accuracy);
    SetKickMeterAim(aimX, aimY);
}

// Maps the meter's accuracy to an error with a dead zone of half-width f around zero. Beyond the
// zone the error starts from 0 rather than jumping, and reaches e at an accuracy of 1. With rating
// 217, no weather loss and no overpower, f is 0.2, so an accuracy of 0.6 gives (0.6 - 0.2) / 0.8 =
// 0.5.
float KickAccuracyError(const FieldPlayer& kicker, PlayKind kind)
{
    const float a = KickMeterAccuracy();
    const float ka = Rated(kicker, Rating::KickAccuracy);
    constexpr float kGoodKicker = 217.0f / 255.0f;
    constexpr float kBand = 38.0f / 255.0f;
    const float c = std::clamp(KickWeatherFactorCold(kind) * ka / kMaxRating - kGoodKicker, -kBand, kBand);
    const float e = 1.0f / (KickMeterOverpower() + 1.0f);
    // The band of 38/255 times 6.710526 is 1, so the power of two runs from 0.5 to 2 and f from
    // 0.1 to 0.4 before overpower. A full overpower range makes e 0.5 and halves the zone.
    const float f = std::exp2(c * 6.710526f) * e * 0.2f;
    if (std::fabs(a) <= f)
        return 0;
    return a > 0 ? e * (a - f) / (1 - f) : e * (a + f) / (1 - f);
}

// Shifts the aim and spin in place; a place kick also gets a hook. A positive error lowers aimX,
// which the negative yaw slopes turn towards positive x. The results may leave -1..1, and punts
// alone are clamped here, to 1.25.
void ApplyKickError(PlayKind kind, const FieldPlayer& kicker, float& hook, float& aimX, float& aimY, float& spin)
{
    const float a = KickAccuracyError(kicker, kind);
    const float factor = KickErrorSkillFactor(kicker.team);
    float e = CustomAiKickAccuracy(ScrimOffenseSide(), static_cast<int32_t>(kind), factor * a);
    spin += 0.4f * e;
    // Tests the raw meter value, not the scaled error, so neither the skill level nor the custom
    // setting changes how often a kick goes wild.
    const bool wild = std::fabs(KickMeterAccuracy()) >= kWildAccuracy;
    switch (kind) {
    case PlayKind::Punt:
    case PlayKind::SafetyFreeKick:
        if (wild)
            aimX -= WildPush(80);
        aimX = std::clamp(aimX - e, -1.25f, 1.25f);
        return;
    case PlayKind::KickBehind:
        aimX -= 0.5f * e;
        return;
    case PlayKind::OnsideKick: {
        const float o = 0.65f * core::RandomUnit(RandomStream::Game);
        if (core::RandomUnit(RandomStream::Game) < 0.5f)
            aimX -= 2.0f * (e - o);
        else
            aimX -= 2.0f * (e + o);
        return;
    }
    case PlayKind::KickOff:
        LowAimChange(aimY, e);
        if (wild)
            aimX -= WildPush(80);
        aimX -= e;
        return;
    case PlayKind::PlaceKick: {
        LowAimChange(aimY, e);
        if (wild) {
            float u = 1.8f * core::RandomFloatBetween(RandomStream::Game, 0.5f, 1.0f);
            if (core::RandomInRange(RandomStream::Game, 100) > 60)
                u = -u;
            aimX -= 0.5f * u;
        }
        // Splits the error between a curve in flight and a straight shift of the aim. With e 0.5
        // and a draw of 0.5, t is 0.3: the hook is 0.24 and aimX moves by -0.5 x 0.2 = -0.1.
        const float t = core::RandomUnit(RandomStream::Game) * e * 1.2f;
        hook = 0.8f * t;
        aimX -= 0.5f * (e - t);
        return;
    }
    default:
        return;
    }
}

// ---- the launch

void LaunchKick(FieldPlayer& kicker, PlayKind kind)
{
    // The steps depend on each other: the plan fills the meter before it is read, the error is
    // applied before the velocity is computed, and the spiral needs the velocity. Without a ball
    // it returns before any random draw or mark is made.
    float spin = kBaseSpin;
    float hook = 0;
    int32_t launchMode = static_cast<int32_t>(BallFlightMode::EndOverEnd);
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    // Runs for every kicker, so whatever the meter held before is overwritten here.
    PlanKickInputs(kind, kicker);
    ScrimSetPassTarget(&kicker);
    float aimX = 0;
    float aimY = 0;
    KickMeterAim(&aimX, &aimY);
    // Read back through the meter rather than taken from the plan, so the cap at its top and the
    // play's minimum both count.
    const float power = KickMeterPower();
    ApplyKickError(kind, kicker, hook, aimX, aimY, spin);
    Vec3T velocity{};
    KickLaunchVelocity(&kicker, kind, power, velocity, aimX, aimY);
    SetWindHeld(true);
    float spiral = (velocity.z + kSpiralOffset) * kSpiralScale;
    if (kind == PlayKind::Punt || kind == PlayKind::SafetyFreeKick) {
        // Despite the constant's name this is the far end of the accuracy range, reached when the
        // planned value was clamped to -1 or 1. Such a punt spins four times as fast.
        if (std::fabs(KickMeterAccuracy()) >= kPerfectAccuracy)
            spin *= 4.0f;
        launchMode = static_cast<int32_t>(BallFlightMode::Spiral);
        spiral = kPuntSpiral;
    } else if (kind == PlayKind::OnsideKick) {
        spin *= 10.0f;
    }
    const KickSettings settings = MarkKick(kind, kicker);
    BallReleaseToState(*ball, settings.ballState, 0);
    BallLaunch(*ball, velocity, launchMode, spin, spiral);
    BallAddCurve(*ball, hook);
    if (kind == PlayKind::KickBehind) {
        BallArmBigBounce(*ball);
        AssignFieldLooseBall(BallIndexOf(ball));
    } else if (kind == PlayKind::OnsideKick) {
        BallArmBounceDamping(*ball);
    }
    const float at[3] = {kicker.position.x, kicker.position.y, kicker.position.z};
    IGStatePostAt(static_cast<uint16_t>(settings.event), at, 0, 0, kicker.Handle());
    if (settings.returner && KindHasReturner(kind))
        HandToReturner(kind, *ball);
    SoundEventPostAt(kSoundKick, &ball->position, kNoEntity);
    if (kicker.controller != kNoController)
        pending::InputRumbleStart(kicker.controller, kRumbleLevel);
}

void KickPlaySetup()
{
    PlayKind kind = CurrentPlayKind();
    if (kind == PlayKind::Scrimmage)
        return;
    if (kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::SafetyFreeKick ||
        kind == PlayKind::OnsideKick) {
        SetPerPlaySelectorByte(0);
        // A free kick starts a new drive: the one still open (a scoring drive stays open until the kick that follows
        // it) is closed into its side's last drive.
        DriveEnd();
        PlayerStrategyClearPerPlay();
    } else if (kind == PlayKind::PlaceKick) {
        pending::PlaceKickSceneSetUp(ScrimFieldMirrored() ? 1 : 0);
    }
    const int32_t side = ScrimOffenseSide();
    // Only a side with a controller gets its meter reset, and not during the user's kick test.
    if (SideHasController(side) && !UserKickTest()) {
        KickMeterReset(side);
    }
}

// ---- velocity and aim

void KickLaunchVelocity(const FieldPlayer* kicker, PlayKind kind, float power, core::Vec3T& velocity, float aimX,
                        float aimY)
{
    // Without a kicker the kick counts as one of full rating: no power is lost to rating or
    // weather, and the steps below that need the man are skipped.
    float kickPower = kMaxRating;
    if (kicker != nullptr) {
        kickPower = Rated(*kicker, Rating::KickPower);
        const float f = KickWeatherFactor(kind) * kickPower / kMaxRating;
        // The loss grows with the square of the shortfall's complement: rating 204 in calm weather
        // gives f 0.8 and costs 0.36 x 35 = 12.6. A kick-off of power 120 then flies at 107.4 x
        // 0.0016 + 0.275 = 0.447.
        power -= (1.0f - f * f) * 35.0f;
    }
    float speed = 0;
    core::Angle elevation = 0;
    core::Angle yaw = 0;
    if (kind == PlayKind::OnsideKick) {
        speed = kOnsideSpeed;
        elevation = kOnsideElevation - Degrees(aimY * 15.0f);
        yaw = Degrees(aimX * kOnsideYawPerAimX);
    } else {
        const LaunchRow& row = LaunchRowOf(kind);
        const float b = kicker != nullptr && IsCpuKicker(*kicker) ? row.cpuB : row.b;
        speed = std::max(power * row.a + b, row.minimum);
        elevation = Degrees(row.elevation + aimY * row.elevationPerAimY);
        yaw = Degrees(aimX * row.yawPerAimX);
        if (kind == PlayKind::KickBehind) {
            const bool flag = kicker != nullptr && SideSpotRemapActive(kicker->team);
            yaw += Degrees(flag ? kBehindYawOffset : -kBehindYawOffset);
        }
    }
    bool onside = false;
    if (kind == PlayKind::Punt && kicker != nullptr) {
        const bool situation = OnsideSituation();
        // A computer punter beyond his own 40 sometimes aims for the corner even when the situation does not ask.
        if (situation && core::RandomUnit(RandomStream::Game) < 0.25f)
            onside = true;
        else if (IsCpuKicker(*kicker) && core::RandomUnit(RandomStream::Game) < 0.25f && ScrimBallSpot().y > -10.0f)
            onside = true;
        if (onside) {
            std::array<int32_t, 2> angles{};
            // The angles are worked out for the full speed, which is cut to 0.87 afterwards. The
            // two large factors below are 30 and 70 degrees in angle units: an aimY of 0.3 takes 9
            // degrees off the 50 degree elevation.
            OnsideAim(false, angles, speed);
            speed = std::max(speed * 0.87f, 0.3f);
            elevation =
                std::clamp(angles[0] - static_cast<int32_t>(std::fabs(aimY) * 1398100.0f), Degrees(35), Degrees(65));
            yaw = std::clamp(angles[1] - static_cast<int32_t>(std::fabs(aimX) * 3262236.0f), Degrees(-35), Degrees(35));
        }
    }
    const core::SinCos e = core::AngleSinCos(elevation);
    const core::SinCos y = core::AngleSinCos(yaw);
    // The floor of 0.02 keeps the ball moving downfield whatever the yaw.
    velocity = {y.sin * e.cos * speed, std::max(y.cos * e.cos * speed, 0.02f), e.sin * speed};
    if (kind == PlayKind::KickOff && kicker != nullptr)
        velocity.y *= 1.0f - 0.2f * (1.0f - kickPower / kMaxRating);
    if (kind == PlayKind::Punt || kind == PlayKind::SafetyFreeKick) {
        core::Vec3T wind{};
        WindVector(wind);
        const float headwind = wind.y < 0 ? -wind.y : 0.0f;
        // A corner punt skips this reshaping and keeps the arc chosen for its target. The floor
        // after it holds for both sorts of punt and rises with the headwind, so that the ball
        // still makes way against it.
        if (!onside) {
            velocity.y *= 0.75f;
            velocity.z *= 1.02f;
            velocity.y += (velocity.y - velocity.z) * 0.05f;
            if (kicker != nullptr) {
                const float lower = 1.0f - 0.2f * (1.0f - kickPower / kMaxRating);
                velocity.y *= lower;
                velocity.z *= lower;
            }
        }
        velocity.y = std::max(velocity.y, headwind * 0.4f + 0.1f);
    }
}

void AdjustKickPower(PlayKind kind, float& power, float aimY)
{
    switch (kind) {
    case PlayKind::KickOff:
    case PlayKind::OnsideKick:
        // An aimY of -0.4 leaves 3.6 / 4 = 0.9 of the power and an aimY of 0.3 leaves 2.7 x 0.33 =
        // 0.891; a level aim gives 0.99, not 1.
        power = aimY < 0 ? power * (4.0f - std::fabs(aimY)) / 4.0f : power * (3.0f - std::fabs(aimY)) * 0.33f;
        return;
    case PlayKind::PlaceKick:
    case PlayKind::Punt:
    case PlayKind::KickBehind:
    case PlayKind::SafetyFreeKick:
        power = power * (8.0f - aimY) / 8.0f;
        return;
    default:
        return;
    }
}

// The weather's two amounts that slow a kick are read as the wind's speed and the precipitation (both 0..1).
float KickWeatherFactor(PlayKind kind)
{
    float a = 0;
    if (kind == PlayKind::PlaceKick)
        a = 1.05f;
    else if (kind == PlayKind::Punt || kind == PlayKind::SafetyFreeKick)
        a = 0.5f;
    const GameWeather* weather = GameWeatherRecord();
    if (a == 0 || weather == nullptr)
        return 1.0f;
    // Scales the power rating. A place kick in full wind and full precipitation keeps 1 - (0.105 +
    // 0.05) = 0.845 of it; kinds with a zero weight are not slowed.
    return std::max(1.0f - (a * weather->windSpeed * 0.1f + weather->precipitation * 0.05f), 0.1f);
}

float KickWeatherFactorCold(PlayKind kind)
{
    float a = 0;
    if (kind == PlayKind::PlaceKick)
        a = 1.05f;
    else if (kind == PlayKind::Punt)
        a = 0.5f;
    const GameWeather* weather = GameWeatherRecord();
    if (a == 0 || weather == nullptr)
        return 1.0f;
    constexpr uint8_t kFreezing = 32;
    // Scales the accuracy rating, and 32 degrees itself already counts as freezing. Full wind and
    // precipitation leave a place kick 0.845 above freezing and 1 - 0.14 x 1.55 = 0.783 at or
    // below it.
    const float k = weather->temperature > kFreezing ? 0.1f : 0.14f;
    return std::max(1.0f - k * (a * weather->windSpeed + weather->precipitation * 0.5f), 0.1f);
}

void CpuFieldGoalAim(core::Vec2T spot, float& aimX, float& aimY, const FieldPlayer& kicker, float power)
{
    // The spot must be short of y 60, since the depth is a divisor below. From x 10, y 20 the
    // depth is 40 and the posts' middle lies at -14 degrees, which is an aim of 0.7.
    const float depth = kGoalPostsY - spot.y;
    const auto toAim = [](float radians) {
        return std::clamp(radians * core::kAnglePerRadian * kAimPerAngle, -1.0f, 1.0f);
    };
    aimX = toAim(std::atan(-spot.x / depth));
    aimY = std::clamp((spot.y - 10.0f) * 0.060606062f - 1.0f, -0.35f, 0.35f);
    const core::Vec2T wind = WindOnField();
    // Against a headwind aimY goes up, which for a place kick means a flatter ball.
    if (wind.y < 0)
        aimY = std::max(aimY - wind.y, -1.0f);
    Vec3T v{};
    // A trial launch gives the downfield speed and so the time to the posts; the aim is then moved
    // upwind by an eighth of the sideways drift over that time. A place kick draws no random
    // numbers in there, so the trial leaves the stream as it was.
    KickLaunchVelocity(&kicker, PlayKind::PlaceKick, power, v, aimX, aimY);
    aimX = toAim(std::atan((depth / (v.y + wind.y) * wind.x * -0.125f - spot.x) / depth));
}

// True when the whole kicking side stands within 10 of the ball sideways and at least one receiver
// is more than 8 beyond it. One wide man on the kicking side settles it as false; empty player
// slots are skipped.
bool OnsideSituation()
{
    const FieldPoint spot = ScrimBallSpot();
    const auto kicking = static_cast<uint8_t>(ScrimOffenseSide());
    bool receiverDeep = false;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* kicker = PlayerRecordAt(kicking, index);
        if (kicker != nullptr && std::fabs(kicker->position.x - spot.x) > 10.0f)
            return false;
        const FieldPlayer* receiver = PlayerRecordAt(static_cast<uint8_t>(1 - kicking), index);
        if (receiver != nullptr && receiver->position.y - spot.y > 8.0f)
            receiverDeep = true;
    }
    return receiverDeep;
}

void OnsideAim(bool isShort, std::array<int32_t, 2>& angles, float& power)
{
    const FieldPoint spot = ScrimBallSpot();
    const core::Angle elevation = Degrees(isShort ? 45.0f : 50.0f);
    const core::SinCos e = core::AngleSinCos(elevation);
    // Ticks in the air and the reach on level ground under the ball's gravity.
    const float airTicks = 2.0f * power * e.sin * kGravityTicks;
    float reach = power * e.cos * airTicks;
    float side = spot.x >= 0 ? 1.0f : -1.0f;
    // Near the middle the target is the sideline on the ball's own side, further out the opposite
    // one: x 4 aims at 27.67 and x 15 at -27.67.
    if (std::fabs(spot.x) > 10.0f)
        side = -side;
    float targetX = side * kOnsideSideX;
    if (!isShort) {
        float& offset = Launch().onsideOffset;
        // The flip is stored, so each draw starts from the side used last and changes it three
        // times out of four.
        if (core::RandomUnit(RandomStream::Game) < 0.75f)
            offset = -offset;
        targetX -= side * offset * core::RandomUnit(RandomStream::Game);
    }
    const float across = targetX - spot.x;
    // Downfield distance left once the sideways part is taken from the reach, and zero when the
    // target is out of reach. At speed 0.5 the reach is about 82.6; from x 0, y -20 with no offset
    // that leaves 77.8, cut to 69 so the ball lands no deeper than y 49, at a yaw of about 22
    // degrees.
    float down = reach * reach > across * across ? std::sqrt(reach * reach - across * across) : 0.0f;
    down = std::min(down, kOnsideLandingLimitY - spot.y);
    angles[0] = elevation;
    angles[1] = static_cast<int32_t>(std::atan2(across, down) * core::kAnglePerRadian);
}

FieldPlayer* KickReturner(PlayKind kind, core::Vec2T landing)
{
    const auto receiving = static_cast<uint8_t>(ScrimDefenseSide());
    FieldPlayer* returner = nullptr;
    if (kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::SafetyFreeKick)
        returner = NearestTeamPlayer({landing.x, landing.y + 8.0f}, nullptr, receiving);
    else if (kind == PlayKind::Punt || kind == PlayKind::OnsideKick)
        returner = NearestTeamPlayer({landing.x, kGoalPostsY}, nullptr, receiving);
    if (returner == nullptr)
        returner = NearestTeamPlayer(landing, nullptr, receiving);
    return returner;
}

void PlaceBallOnTee()
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    constexpr float kTeeHeight = 0.18202f;
    const FieldPoint spot = ScrimBallSpot();
    BallSetState(*ball, static_cast<int32_t>(BallState::Spotted), 0);
    ball->position = {spot.x, spot.y, kTeeHeight};
    BallPlaceAtRest(*ball, 0, Degrees(200.0f), Degrees(-90.0f));
}

void SetUpKickoff()
{
    float spotY = kKickOffSpotY;
    // Must come before the spot is set, so that penalty yards are already in it.
    PenaltyApplyKickYards(spotY);
    ScrimSetBallSpot(0, spotY);
    RulesSetDown(kDownKickOff);
}

void SetUpFreeKickAfterSafety()
{
    constexpr float kFreeKickSpotY = -30.0f;
    ScrimSetBallSpot(0, kFreeKickSpotY);
    RulesSetDown(kDownKickOff);
}

void ArmBallRole(FieldPlayer& player)
{
    const PlayKind role = PlayerBallRole(player);
    if (role == PlayKind::Scrimmage)
        return;
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    const AssignmentCommand command{{kKickerSetCommand, static_cast<uint8_t>(role), 0, 0}};
    // Appended, not replaced, so the commands already in the player's script stay ahead of the
    // kicker's.
    AssignAppend(AssignKind::Player, player.script.data(), command, entity);
    PrepareKickOffBall(player);
}

uint8_t KickRoleTable(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(kKickRoleTable.size()))
        return 255;
    return kKickRoleTable[static_cast<size_t>(index)];
}

void UserTakesOverReturn()
{
    BallRecord* ball = CurrentBall();
    if (ball == nullptr || (ball->state != static_cast<int32_t>(BallState::Punt) &&
                            ball->state != static_cast<int32_t>(BallState::FreeKick)))
        return;
    Vec3T aim{};
    static_cast<void>(BallAimPoint(ball, aim));
    const auto receiving = static_cast<uint8_t>(ScrimDefenseSide());
    FieldPlayer* returner = nullptr;
    FieldPlayer* candidate = nullptr;
    // Distances are squared here: the start value limits candidates to 100 units from the aim
    // point, and the 9 below means 3 units.
    float best = 10000.0f;
    const auto squared = [&](const FieldPlayer& p) {
        const float dx = p.position.x - aim.x;
        const float dy = p.position.y - aim.y;
        return dx * dx + dy * dy;
    };
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* player = PlayerRecordAt(receiving, index);
        if (player == nullptr)
            continue;
        const uint8_t head = player->script[0].Opcode();
        if (head == kReturnKickCommand || head == kCatchMoveCommand)
            returner = player;
        if (player->controller != kNoController && squared(*player) < best) {
            best = squared(*player);
            candidate = player;
        }
    }
    if (candidate == nullptr || candidate == returner)
        return;
    // The returner keeps the ball if he is at least as near and the user's man is more than 3
    // away. With the returner at 2, a user at 4 changes nothing, but a user at 2.5 takes over.
    if (returner != nullptr && squared(*returner) <= best && best > 9.0f)
        return;
    // The old returner is sent off the return first, so that two men do not both carry the return
    // command.
    if (returner != nullptr) {
        AssignEntity entity{returner->script.data(), returner->team, returner->index, returner};
        AssignReplace(AssignKind::Player, returner->script.data(), AssignmentCommand{{kLeaveReturnCommand, 0, 0, 0}},
                      entity);
    }
    AssignEntity entity{candidate->script.data(), candidate->team, candidate->index, candidate};
    AssignReplace(AssignKind::Player, candidate->script.data(),
                  AssignmentCommand{{kReturnKickCommand, BallIndexOf(ball), 0, 0}}, entity);
}

}  // namespace match
