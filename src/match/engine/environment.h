// The game-day environment: the weather of the match (wind, precipitation, temperature, fog and tint, the sky's
// phase), built from the game row, the stadium and its city at the start and drifting through the match, kept in
// 'envm' beside a base record that holds the weather as it was built.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>

namespace match {

enum class PrecipitationTrend : int32_t { Steady = 0, Rising = 1, Falling = 2, None = 3 };
enum class SkyPhase : int32_t { Day = 2, Dusk = 3, Evening = 4, Night = 5 };
enum class PrecipitationKind : int32_t { None = 0, Rain = 1, Snow = 2 };

inline constexpr uint32_t kWeatherSet = 0x1;
inline constexpr uint32_t kWeatherGust = 0x2;
inline constexpr uint32_t kWeatherWindHeld = 0x8;

/// The weather of the match (88 bytes).
struct GameWeather {
    float fogStart;
    float fogEnd;
    std::array<uint8_t, 3> fogColour;
    uint8_t pad0;
    std::array<uint8_t, 4> tint;  ///< red, green, blue, 255
    int32_t windDirection;
    float windSpeed;  ///< 0..1
    int32_t savedWindDirection;
    float savedWindSpeed;
    float precipitation;  ///< 0..1
    float precipitationGoal;
    float smoothedPrecipitation;
    PrecipitationTrend trend;
    float precipitationSpread;
    float humidity;  ///< 0..100
    SkyPhase skyPhase;
    float skyProgress;
    float spare;
    float seasonFraction;
    int32_t fieldType;
    int32_t roof;  ///< 1 dome
    uint32_t flags;
    uint8_t temperatureGoal;  ///< degrees Fahrenheit
    uint8_t temperature;
    uint8_t pad1[2];
};
static_assert(sizeof(GameWeather) == 88);

/// The 'envm' state block (100 bytes).
struct EnvironmentState {
    int32_t lastSecond;
    int32_t lastMinute;
    int32_t spare;
    GameWeather weather;
};
static_assert(sizeof(EnvironmentState) == 100);

/// Builds the weather (forced kind 0 for none), registers 'envm' and writes the weather's kind back to the game
/// row; false when the block could not be registered or the game row not written.
[[nodiscard]] bool BuildGameWeather(int32_t forcedKind);
void EnvRegister(const GameWeather& weather);
void WeatherFromCity(int32_t stadiumId, GameWeather& weather);
[[nodiscard]] float SeasonFraction();
/// NaN for a city without a climate row.
[[nodiscard]] float CityTemperature(int32_t cityId, float seasonFraction);
[[nodiscard]] float CityWindSpeed(int32_t cityId);
[[nodiscard]] float PrecipitationAmount(float chance, bool reduced);
[[nodiscard]] PrecipitationTrend PrecipitationTrendFor(float chance);
void UpdateSkyPhase(GameWeather& weather);
void LoadFogAndTint(GameWeather& weather);
/// The per-frame drift.
void WeatherTick();
[[nodiscard]] bool HasGameWeather();
/// The current record; null while there is no 'envm'.
[[nodiscard]] GameWeather* GameWeatherRecord();
[[nodiscard]] const GameWeather& BaseWeather();
[[nodiscard]] float GamePrecipitation();
[[nodiscard]] PrecipitationKind PrecipitationKindOf();
void WeatherSetFlag();
void SetWindHeld(bool held);
[[nodiscard]] int32_t WindDirectionForField();
void WindVector(core::Vec3T& vector);
void StartWindGust();
void EndWindGust();
/// The kick-off time rule: a game's start in minutes after midnight as the venue of that kind holds it.
[[nodiscard]] int32_t NormaliseKickoffTime(int32_t venueKind, int32_t minutes);
/// A stadium for the team (roof 255: choose); 127 (none) when no venue has that roof.
[[nodiscard]] int32_t ChooseVenue(int32_t teamId, int32_t roof, bool random);
/// The module's shutdown: the base record to zero.
void EnvShutdown();

}  // namespace match
