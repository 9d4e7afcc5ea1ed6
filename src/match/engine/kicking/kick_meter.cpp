/*
 * Keeps one kick's inputs in a single shared record and converts power between percent and meter
 * units on the way in and out. Every access goes through KickMeter(), so registration decides
 * which record is used, and values set before it stay behind in the loose one. The countdown is
 * independent of aim and power: a reset leaves it as it is, and only the tick advances it.
 */
#include "match/engine/kicking/kick_meter.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/state/scrimmage.h"

#include "core/state/state_blocks.h"
#include "pending/match_flow.h"
#include "pending/match_kicks.h"

#include <algorithm>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kKickMeterTag = "kmtr"_cc;
constexpr float kPowerScale = 132.0f * 0.01f;
constexpr float kOverflowRange = 31.0f;
constexpr float kOverflowInput = 0.030030027f;
constexpr float kOverflowShare = 0.032258064f;
/// 33.3 as the launch's own reading of the meter has it, to the last bit of its float.
constexpr float kOverflowReadScale = 33.300003f;
constexpr float kPowerReadScale = 100.0f * 0.007575758f;
constexpr float kMinimumPercent = 50.0f;
constexpr float kMinimumPercentBehind = 60.0f;
constexpr float kFullPercent = 100.0f;
/// The HUD's kick notice.
constexpr int32_t kKickNoticeInterrupt = 8;
constexpr int32_t kKickOffDown = 0;

struct KickMeterModule {
    KickMeterRecord* block = nullptr;
    // A countdown of 0 would count as running, so the off value has to be given here.
    KickMeterRecord loose{0, 0, 0, 0, kKickMeterCountdownOff};
};
KickMeterModule module;

}  // namespace

bool KickMeterRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, module.block, kKickMeterTag);
    if (block == nullptr)
        return false;
    core::CommitStateBlock(*block);
    *module.block = KickMeterRecord{0, 0, 0, 0, kKickMeterCountdownOff};
    return true;
}

KickMeterRecord& KickMeter()
{
    return module.block != nullptr ? *module.block : module.loose;
}

void KickMeterReset(int32_t side)
{
    KickMeterRecord& meter = KickMeter();
    meter.aimX = 0;
    meter.aimY = 0;
    meter.power = 0;
    meter.accuracy = 0;
    pending::HudInterruptShow(kKickNoticeInterrupt, side);
}

void KickMeterStartCountdown()
{
    KickMeter().countdown = 0;
}

void KickMeterTick()
{
    // Failing this test pauses the countdown without resetting it; the frames already counted are
    // kept.
    if (ScrimDown() != kKickOffDown || !pending::KickOffKickerReady())
        return;
    KickMeterRecord& meter = KickMeter();
    if (meter.countdown < 0)
        return;
    // Started at 0, the countdown reaches the limit on its 300th counted tick.
    if (++meter.countdown < kKickOffWaitFrames)
        return;
    // With no kick play set, the countdown still ends but no timeout is taken.
    if (CurrentPlayKind() != PlayKind::Scrimmage)
        pending::KickOffTimeout();
    meter.countdown = kKickMeterCountdownOff;
}

void SetKickMeterPower(float percent)
{
    // Two straight pieces that meet at 132: 50 percent stores 66, 100 stores 132, and 133.3
    // reaches the cap of 163.
    const float power = percent < kFullPercent
                            ? percent * kPowerScale
                            : kKickMeterPowerTop + (percent - kFullPercent) * kOverflowRange * kOverflowInput;
    KickMeter().power = std::min(power, kKickMeterFull);
}

float KickMeterPower()
{
    const float power = KickMeter().power;
    const float minimum = CurrentPlayKind() == PlayKind::KickBehind ? kMinimumPercentBehind : kMinimumPercent;
    if (power < minimum)
        return minimum;
    if (power <= kKickMeterPowerTop)
        return power * kPowerReadScale;
    // Inverts the upper piece of SetKickMeterPower: 147.5 is half the overflow and reads as about
    // 116.65 percent.
    return kFullPercent + (power - kKickMeterPowerTop) * kOverflowReadScale * kOverflowShare;
}

float KickMeterOverpower()
{
    const float power = KickMeter().power;
    return power > kKickMeterPowerTop ? (power - kKickMeterPowerTop) * kOverflowShare : 0.0f;
}

void SetKickMeterAccuracy(float accuracy)
{
    KickMeter().accuracy = std::clamp(accuracy, -1.0f, 1.0f);
}

float KickMeterAccuracy()
{
    return KickMeter().accuracy;
}

void SetKickMeterAim(float aimX, float aimY)
{
    // Unlike accuracy, aim is stored unclamped, so the caller keeps it within range.
    KickMeter().aimX = aimX;
    KickMeter().aimY = aimY;
}

void KickMeterAim(float* aimX, float* aimY)
{
    if (aimX != nullptr)
        *aimX = KickMeter().aimX;
    if (aimY != nullptr)
        *aimY = KickMeter().aimY;
}

}  // namespace match
