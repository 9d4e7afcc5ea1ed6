// The pocket's bias and its pressure: which bias table the passer's octants are read with, and what the pressure
// comes to once the bias and the costs are taken into it.
#include "match/steps/passing/pass_play.h"

#include "match/steps/passing/pass_play_support.h"

namespace match {

using namespace match::pass_play_support;

namespace {

constexpr float kEndZoneDepth = -56.5f;
constexpr float kDeepEndZoneDepth = -58.0f;
constexpr float kPocketSidelineX = 21.67f;

}  // namespace

// Later tests overwrite earlier ones, so a sideline beats the end zone and the end zone beats the
// read-now tables. The end zone's score stays in place even when a sideline then takes the bias.
PocketBiasKind ChoosePocketBias(const FieldPlayer& passer, const PassPlayState& state, float& score)
{
    PocketBiasKind bias = PocketBiasKind::Normal;
    if (state.readState < 0)
        bias = state.styleCopy == kScramblerStyle ? PocketBiasKind::ReadNowScrambler : PocketBiasKind::ReadNow;
    if (passer.position.y < kEndZoneDepth) {
        bias = PocketBiasKind::EndZone;
        score = passer.position.y < kDeepEndZoneDepth ? -10.0f : -20.0f;
    }
    // Position alone is not enough: at x = 22 the passer must also be drifting outward, otherwise
    // the bias chosen above stands.
    if (passer.position.x > kPocketSidelineX && passer.motion.velocity.x > 0.0f)
        bias = PocketBiasKind::RightSideline;
    else if (passer.position.x < -kPocketSidelineX && passer.motion.velocity.x < 0.0f)
        bias = PocketBiasKind::LeftSideline;
    return bias;
}

float PocketPressure(PocketBiasKind bias, const OctantValues& pressures, float score, PassPlayState& state,
                     const FieldPlayer& passer)
{
    if (state.underPressure == 0)
        return score;
    const OctantValues& table = kPocketBias[static_cast<size_t>(bias)];
    const core::Angle preferred = passer.handedness != 0 ? Degrees(135.0f) : Degrees(45.0f);
    // The carried value is capped at 4 so that an old peak cannot hide today's octants. If no
    // octant beats or ties it, worstHeading keeps its former value.
    float worst = std::min(state.worstPressure, 4.0f);
    float worstRaw = -1.0e9f;
    float lowest = 1.0e9f;
    for (size_t octant = 0; octant < pressures.size(); ++octant) {
        const core::Angle heading = static_cast<core::Angle>(octant) * Degrees(45.0f);
        // This reads the raw pressure, before the bias, and charges per octant: two octants above
        // 3 cost 40.
        if (pressures[octant] > 3.0f) {
            score -= 20.0f;
            state.readState = kReadNow;
        }
        const float value = table[octant] + pressures[octant];
        if (value > worst || (value == worst && pressures[octant] > worstRaw)) {
            worst = value;
            worstRaw = pressures[octant];
            state.worstHeading = static_cast<int32_t>(heading);
        }
        // The first octant beats the starting 1e9, so from then on this compares against a heading
        // found in this loop. If 0, 45 and 90 degrees tie for lowest and 45 is preferred, 45 wins.
        const bool nearer = core::AngleDistance(heading, preferred) <
                            core::AngleDistance(static_cast<core::Angle>(state.escapeHeading), preferred);
        if (value < lowest || (value == lowest && nearer)) {
            lowest = value;
            state.escapeHeading = static_cast<int32_t>(heading);
        }
    }
    state.worstPressure = worst;
    return score;
}

float PressureThreshold(const FieldPlayer& passer)
{
    return Has(passer, kHighThreshold) ? 6.0f : 2.0f;
}

}  // namespace match
