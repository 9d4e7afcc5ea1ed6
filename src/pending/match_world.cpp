#include "pending/match_world.h"

#include <cmath>

namespace pending {
namespace {

/// Where no kick has come down yet.
constexpr float kNoKickSpot = 1000.0f;
constexpr float kGoalLine = -50.0f;

struct WorldStandIns {
    match::FieldPlayer* kicker = nullptr;
    core::Vec2T kickOutSpot{};
    core::Vec2T trackedKickSpot{0, kNoKickSpot};
    int32_t spottedCount = 0;
    int32_t playEndTicks = 0;
};
WorldStandIns standIns;

}  // namespace

match::FieldPlayer* ScrimKicker()
{
    return standIns.kicker;
}

void ScrimSetKicker(match::FieldPlayer* kicker)
{
    standIns.kicker = kicker;
}

void ScrimSetKickOutSpot(float x, float y)
{
    standIns.kickOutSpot = {x, y};
}

core::Vec2T ScrimKickOutSpot()
{
    return standIns.kickOutSpot;
}

void ScrimTrackKickSpot(core::Vec2T point)
{
    const float kept = standIns.trackedKickSpot.y;
    const bool unset = std::abs(kept) == kNoKickSpot;
    if ((unset || kept > kGoalLine) && (point.y < kGoalLine || point.y < kept))
        standIns.trackedKickSpot = point;
}

core::Vec2T ScrimTrackedKickSpot()
{
    return standIns.trackedKickSpot;
}

void RulesBallSpotted()
{
    ++standIns.spottedCount;
}

int32_t RulesBallSpottedCount()
{
    return standIns.spottedCount;
}

void RulesKickCatchInterference(match::FieldEntity&) {}

void CameraOnBallTouched() {}

void MarkPlayEndTick()
{
    ++standIns.playEndTicks;
}

int32_t MarkedPlayEndTicks()
{
    return standIns.playEndTicks;
}

void PctlSwitchToPlayer(uint8_t, match::FieldEntity&) {}

void InputRumbleStart(int32_t, int32_t) {}

bool EntityFigureVisible(const match::FieldEntity&)
{
    return true;
}

}  // namespace pending
