/*
 * Converts a kick's power to a position on the meter and back, so that the launch reads the power
 * that was planned, up to the meter's top. Limits on meter and accuracy are applied on the way in,
 * the play's minimum power on the way out. The functions share one record, reached through a
 * single accessor.
 */
#include "match/engine/kick_meter.h"

#include "core/state/state_blocks.h"
#include "match/engine/play_kind.h"

#include <algorithm>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kKickMeterTag = "kmtr"_cc;
constexpr float kPowerScale = 132.0f * 0.01f;
constexpr float kOverpowerRange = 31.0f;
constexpr float kOverpowerInput = 0.030030027f;
constexpr float kOverpowerShare = 0.032258064f;
constexpr float kOverpowerReadScale = 33.300003f;
constexpr float kPowerReadScale = 100.0f * 0.007575758f;
constexpr float kMinimumPower = 50.0f;
constexpr float kMinimumPowerBehind = 60.0f;

struct KickMeterModule {
    KickMeterRecord* block = nullptr;
    KickMeterRecord loose{};
};
KickMeterModule module;

}  // namespace

bool KickMeterBlockRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, module.block, kKickMeterTag);
    if (block == nullptr)
        return false;
    core::CommitStateBlock(*block);
    return true;
}

KickMeterRecord& KickMeter()
{
    // The choice is made on each call, so values written to the loose record before registration
    // are not carried into the block.
    return module.block != nullptr ? *module.block : module.loose;
}

void SetKickMeterPower(float power)
{
    // Power 50 becomes 66 and power 120 becomes 132 + 20 x 0.931 = 150.6; about 133.3 fills the
    // meter, and a higher power is cut to 163.
    const float meter = power < 100.0f ? power * kPowerScale
                                       : kKickMeterPowerTop + (power - 100.0f) * kOverpowerRange * kOverpowerInput;
    KickMeter().meter = std::min(meter, kKickMeterFull);
}

void SetKickMeterAccuracy(float accuracy)
{
    KickMeter().accuracy = std::clamp(accuracy, -1.0f, 1.0f);
}

void SetKickMeterAim(float aimX, float aimY)
{
    KickMeter().aimX = aimX;
    KickMeter().aimY = aimY;
}

void KickMeterAim(float& aimX, float& aimY)
{
    aimX = KickMeter().aimX;
    aimY = KickMeter().aimY;
}

float KickMeterPower()
{
    const float meter = KickMeter().meter;
    const float minimum = CurrentPlayKind() == PlayKind::KickBehind ? kMinimumPowerBehind : kMinimumPower;
    float power = meter * kPowerReadScale;
    // Undoes the setter's overpower slope: a meter of 150.6 reads as 100 + 18.6 x 1.074 = 120.
    if (meter > kKickMeterPowerTop)
        power = 100.0f + (meter - kKickMeterPowerTop) * kOverpowerReadScale * kOverpowerShare;
    return std::max(power, minimum);
}

float KickMeterOverpower()
{
    const float meter = KickMeter().meter;
    return meter > kKickMeterPowerTop ? (meter - kKickMeterPowerTop) * kOverpowerShare : 0.0f;
}

float KickMeterAccuracy()
{
    return KickMeter().accuracy;
}

void KickMeterClear()
{
    KickMeterRecord& meter = KickMeter();
    meter.aimX = 0;
    meter.aimY = 0;
    meter.meter = 0;
    meter.accuracy = 0;
}

}  // namespace match
