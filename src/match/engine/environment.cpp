#include "match/engine/environment.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/assign_script.h"
#include "match/flow/game_clock.h"
#include "match/flow/scrimmage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace match {
namespace {

using namespace core::literals;
using core::RandomStream;

constexpr core::FourCc kEnvironmentTag = "envm"_cc;
constexpr int32_t kNoSecondSeen = 61;
constexpr float kWindScale = 0.16296296f;
constexpr float kGustSpeed = 1.5f;
constexpr float kUnitsPerDegree = static_cast<float>(core::kFullTurn) / 360.0f;
constexpr float kNoPrecipitation = 0.01f;
constexpr uint8_t kFreezing = 32;
constexpr int32_t kDome = 1;
constexpr float kNormalStep = 2.0f;

constexpr int32_t kSevenAm = 25200;
constexpr int32_t kHalfPastTwelve = 45000;
constexpr int32_t kHalfPastSix = 66600;
constexpr int32_t kQuarterToEight = 71100;
constexpr int32_t kHalfPastEight = 73800;
constexpr float kNightLength = 37800.0f;
constexpr int32_t kNightCarry = 12600;

core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

struct EnvironmentModule {
    EnvironmentState* block = nullptr;
    GameWeather base{};
};
EnvironmentModule module;

int32_t TimeOfDaySeconds()
{
    return ClockTimerCount(ClockTimer::Elapsed);
}

/// Toward the target with probability 3/4, away from it otherwise.
float TowardOrAway(float value, float target, float step)
{
    const bool toward = core::RandomUnit(RandomStream::Scene) < 0.75f;
    const float sign = (target >= value) == toward ? 1.0f : -1.0f;
    return value + sign * step;
}

void DriftWind(GameWeather& weather)
{
    if (weather.roof == kDome || (weather.flags & kWeatherWindHeld) != 0)
        return;
    const float a = core::RandomUnit(RandomStream::Scene);
    const float b = core::RandomUnit(RandomStream::Scene);
    weather.windSpeed = std::clamp(TowardOrAway(weather.windSpeed, module.base.windSpeed, a / 30 + b / 30), 0.0f, 1.0f);
    const float c = core::RandomUnit(RandomStream::Scene);
    const float d = core::RandomUnit(RandomStream::Scene);
    const auto turn = static_cast<int32_t>(38 * c) + static_cast<int32_t>(38 * d);
    const int32_t toBase = (module.base.windDirection - weather.windDirection) & core::kAngleMask;
    const bool baseCounterClockwise = toBase < core::kHalfTurn;
    const bool toward = core::RandomUnit(RandomStream::Scene) < 0.75f;
    const int32_t sign = baseCounterClockwise == toward ? 1 : -1;
    weather.windDirection = (weather.windDirection + sign * turn) & core::kAngleMask;
}

void StepPrecipitation(GameWeather& weather)
{
    if (weather.trend == PrecipitationTrend::None || module.base.precipitation <= kNoPrecipitation)
        return;
    constexpr float kPerSecond = 1.0f / 3600.0f;
    const float goal = weather.precipitationGoal;
    if (weather.precipitation < goal)
        weather.precipitation = std::min(weather.precipitation + kPerSecond, goal);
    else
        weather.precipitation = std::max(weather.precipitation - kPerSecond, goal);
    const float a = core::RandomUnit(RandomStream::Scene);
    const float b = core::RandomUnit(RandomStream::Scene);
    weather.precipitation = std::clamp(TowardOrAway(weather.precipitation, goal, 0.025f * a + 0.025f * b), 0.0f, 1.0f);
    weather.smoothedPrecipitation = (weather.smoothedPrecipitation + weather.precipitation) / 2;
}

void UpdateTrend(GameWeather& weather)
{
    const float base = module.base.precipitation;
    switch (weather.trend) {
    case PrecipitationTrend::Steady:
        if (core::RandomUnit(RandomStream::Scene) > 0.5f && base > kNoPrecipitation) {
            const float r = core::RandomUnit(RandomStream::Scene);
            if (base >= weather.precipitation) {
                weather.trend = PrecipitationTrend::Rising;
                weather.precipitationGoal = base + r * (1 - base);
            } else {
                weather.trend = PrecipitationTrend::Falling;
                weather.precipitationGoal = base - r * base;
            }
        }
        return;
    case PrecipitationTrend::Rising:
        if (weather.precipitation > weather.precipitationGoal + kNoPrecipitation) {
            weather.trend = PrecipitationTrend::Steady;
            weather.precipitationGoal = weather.precipitation;
        }
        return;
    case PrecipitationTrend::Falling:
        if (weather.precipitation < weather.precipitationGoal + kNoPrecipitation) {
            const float r = core::RandomUnit(RandomStream::Scene);
            if (r > base) {
                constexpr float kDryingGoal = 0.18f;
                if (weather.precipitationGoal <= kDryingGoal) {
                    weather.trend = PrecipitationTrend::None;
                    weather.precipitationGoal = 0;
                } else {
                    weather.precipitationGoal *= 1 - r;
                }
            } else {
                weather.trend = PrecipitationTrend::Steady;
                weather.precipitationGoal = weather.precipitation;
            }
        }
        return;
    case PrecipitationTrend::None:
        return;
    }
}

void DriftTemperature(GameWeather& weather)
{
    int32_t d = -1;
    for (int32_t draw = 0; draw < 3; ++draw)
        d += core::RandomInRange(RandomStream::Scene, 2);
    const int32_t base = module.base.temperature;
    const int32_t goal = weather.temperatureGoal;
    if (base >= goal)
        d = -d;
    int32_t t = std::clamp(static_cast<int32_t>(weather.temperature) + d, 0, 127);
    // Never past the goal on the way from the base.
    if (base < goal)
        t = std::min(t, goal);
    else if (base > goal)
        t = std::max(t, goal);
    weather.temperature = static_cast<uint8_t>(t);
}

}  // namespace

void EnvRegister(const GameWeather& weather)
{
    module.base = weather;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, module.block, kEnvironmentTag);
    if (block == nullptr)
        return;
    auto& fresh = *static_cast<EnvironmentState*>(core::StateBlockData(*block));
    fresh.lastSecond = kNoSecondSeen;
    fresh.lastMinute = kNoSecondSeen;
    fresh.spare = std::numeric_limits<int32_t>::max();
    fresh.weather = weather;
    core::CommitStateBlock(*block);
}

float PrecipitationAmount(float chance, bool reduced)
{
    float r = core::RandomUnit(RandomStream::Scene);
    if (reduced)
        r *= 0.85f;
    if (r > chance)
        return 0;
    const float d = chance - r;
    return d + core::RandomUnit(RandomStream::Scene) * (1 - d);
}

PrecipitationTrend PrecipitationTrendFor(float chance)
{
    const bool wet = core::RandomUnit(RandomStream::Scene) <= chance;
    const float r = core::RandomUnit(RandomStream::Scene);
    if (r < 0.4f)
        return wet ? PrecipitationTrend::Rising : PrecipitationTrend::Falling;
    if (r >= 0.8f)
        return wet ? PrecipitationTrend::Falling : PrecipitationTrend::Rising;
    return PrecipitationTrend::Steady;
}

void UpdateSkyPhase(GameWeather& weather)
{
    const int32_t s = TimeOfDaySeconds();
    if (s < kSevenAm || s >= kHalfPastEight) {
        weather.skyPhase = SkyPhase::Night;
        const int32_t intoNight = s < kSevenAm ? s + kNightCarry : s - kHalfPastEight;
        weather.skyProgress = std::min(static_cast<float>(intoNight) / kNightLength, 0.99f);
        return;
    }
    SkyPhase phase = SkyPhase::Day;
    float e = 0;
    if (s < kHalfPastTwelve) {
        e = 0;
    } else if (s < kHalfPastSix) {
        e = static_cast<float>(s - kHalfPastTwelve) / 21600.0f;
    } else if (s < kQuarterToEight) {
        phase = SkyPhase::Dusk;
        e = static_cast<float>(s - kHalfPastSix) / 4500.0f;
    } else {
        phase = SkyPhase::Evening;
        e = static_cast<float>(s - kQuarterToEight) / 2700.0f;
    }
    e += weather.seasonFraction * 0.5f;
    if (e < 0) {
        weather.skyPhase = phase;
        weather.skyProgress = 0;
    } else if (e >= 1) {
        weather.skyPhase = static_cast<SkyPhase>(static_cast<int32_t>(phase) + 1);
        weather.skyProgress = std::min(1.0f, e - 1);
    } else {
        weather.skyPhase = phase;
        weather.skyProgress = e;
    }
}

void WeatherTick()
{
    if (module.block == nullptr)
        return;
    EnvironmentState& state = *module.block;
    const int32_t s = TimeOfDaySeconds();
    if (s % 60 != state.lastSecond) {
        state.lastSecond = s % 60;
        DriftWind(state.weather);
        StepPrecipitation(state.weather);
    }
    const int32_t minute = s / 60 % 60;
    if (minute != state.lastMinute) {
        state.lastMinute = minute;
        UpdateTrend(state.weather);
        DriftTemperature(state.weather);
    }
}

bool HasGameWeather()
{
    return module.block != nullptr;
}

GameWeather* GameWeatherRecord()
{
    return module.block != nullptr ? &module.block->weather : nullptr;
}

const GameWeather& BaseWeather()
{
    return module.base;
}

float GamePrecipitation()
{
    return module.base.precipitation;
}

PrecipitationKind PrecipitationKindOf()
{
    if (module.base.precipitation <= kNoPrecipitation)
        return PrecipitationKind::None;
    const GameWeather* current = GameWeatherRecord();
    const uint8_t temperature = current != nullptr ? current->temperature : module.base.temperature;
    return temperature <= kFreezing ? PrecipitationKind::Snow : PrecipitationKind::Rain;
}

void WeatherSetFlag()
{
    if (GameWeather* weather = GameWeatherRecord())
        weather->flags |= kWeatherSet;
}

void SetWindHeld(bool held)
{
    GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return;
    if (held)
        weather->flags |= kWeatherWindHeld;
    else
        weather->flags &= ~kWeatherWindHeld;
}

int32_t WindDirectionForField()
{
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return 0;
    const int32_t turn = ScrimFieldMirrored() ? core::kHalfTurn : 0;
    return (weather->windDirection + turn) & core::kAngleMask;
}

void WindVector(core::Vec3T& vector)
{
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr) {
        vector = {};
        return;
    }
    // The frame's share of a normal frame: slow motion blows half as far.
    const float frame = MatchTimeStep() / kNormalStep;
    const core::SinCos sc = core::AngleSinCos(WindDirectionForField());
    const float length = frame * kWindScale * weather->windSpeed;
    vector = {sc.cos * length, sc.sin * length, 0};
}

void StartWindGust()
{
    GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return;
    weather->savedWindDirection = weather->windDirection;
    weather->savedWindSpeed = weather->windSpeed;
    weather->flags |= kWeatherGust;
    weather->windSpeed = kGustSpeed;
    const float r = core::RandomUnit(RandomStream::Scene);
    const float from = ScrimFieldMirrored() ? 10.0f : 190.0f;
    weather->windDirection = Degrees(r * 160.0f + from) & core::kAngleMask;
}

void EndWindGust()
{
    GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return;
    weather->flags &= ~kWeatherGust;
    weather->windDirection = weather->savedWindDirection;
    weather->windSpeed = weather->savedWindSpeed;
}

void EnvShutdown()
{
    module.base = {};
}

}  // namespace match
