/*
 * Builds the weather of a match and lets it change as the game clock runs. BuildGameWeather starts
 * from the game row, lets a forced kind or the city's climate override it, and registers the
 * result twice: as the base, which the ticks leave alone, and as the current record in the state
 * block. WeatherTick changes only the current record, taking the base as its reference. The order
 * in BuildGameWeather matters, since the clock, the roof and the stadium id must be set before the
 * steps that read them. Without a state block the tick does nothing and GameWeatherRecord gives
 * null.
 */
#include "match/engine/environment.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/db.h"
#include "franchise/data/game_state.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "pending/match.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace match {
namespace {

using namespace core::literals;
using core::RandomStream;

constexpr core::FourCc kEnvironmentTag = "envm"_cc;
// Seconds and minutes run from 0 to 59, so this matches neither, and the first tick counts as a
// change of both.
constexpr int32_t kNoSecondSeen = 61;
constexpr float kWindScale = 0.16296296f;
constexpr float kGustSpeed = 1.5f;
constexpr float kUnitsPerDegree = static_cast<float>(core::kFullTurn) / 360.0f;
// Amounts up to this count as dry. UpdateTrend uses the same number as its margin around the goal.
constexpr float kNoPrecipitation = 0.01f;
constexpr uint8_t kFreezing = 32;
constexpr int32_t kDome = 1;
constexpr int32_t kNoStadium = 127;
constexpr int32_t kNoCity = 255;

// The times of day are seconds from midnight: 25200 is 7:00 and 73800 is 20:30.
constexpr int32_t kSevenAm = 25200;
constexpr int32_t kHalfPastTwelve = 45000;
constexpr int32_t kHalfPastSix = 66600;
constexpr int32_t kQuarterToEight = 71100;
constexpr int32_t kHalfPastEight = 73800;
// From 20:30 to 7:00 is 10.5 hours, or 37800 seconds. The first 12600 of them lie before midnight,
// which is what the next constant carries over.
constexpr float kNightLength = 37800.0f;
constexpr int32_t kNightCarry = 12600;

core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

// The base lives outside the state block; the block holds the copy that drifts.
struct EnvironmentModule {
    EnvironmentState* block = nullptr;
    GameWeather base{};
    int32_t stadium = kNoStadium;  ///< whose fog and tint the record holds
};
EnvironmentModule module;

int32_t TimeOfDaySeconds()
{
    return ClockTimerCount(ClockTimer::Elapsed);
}

// Every draw of the weather comes from the game's stream: the wind carries the kicks and the rain wets the ball, so
// they decide results, and a match heard draws the same weather as one played silent.

/// Toward the target with probability 3/4, away from it otherwise.
float TowardOrAway(float value, float target, float step)
{
    const bool toward = core::RandomUnit(RandomStream::Game) < 0.75f;
    // The sign is plus when the target is not below the value and the step goes toward it, or when
    // neither holds. From 0.4 with target 0.6 and step 0.02 this gives 0.42 three times in four,
    // else 0.38. The step can pass the target, and callers limit the result themselves.
    const float sign = (target >= value) == toward ? 1.0f : -1.0f;
    return value + sign * step;
}

bool RoofUpgrade();

void DriftWind(GameWeather& weather)
{
    // Under a closed roof, held, or sheltered by the owner's clear dome, the wind keeps still.
    if (weather.roof == kDome || (weather.flags & kWeatherWindHeld) != 0 || RoofUpgrade())
        return;
    const float a = core::RandomUnit(RandomStream::Game);
    const float b = core::RandomUnit(RandomStream::Game);
    // Two draws of up to 1/30 each are added, so a step is at most about 0.067, with middle sizes
    // likelier than the extremes.
    weather.windSpeed = std::clamp(TowardOrAway(weather.windSpeed, module.base.windSpeed, a / 30 + b / 30), 0.0f, 1.0f);
    const float c = core::RandomUnit(RandomStream::Game);
    const float d = core::RandomUnit(RandomStream::Game);
    const auto turn = static_cast<int32_t>(38 * c) + static_cast<int32_t>(38 * d);
    // The masked difference finds the shorter way round across zero: with the wind at 350 degrees
    // and the base at 10 it is 20, less than half a turn, so the base lies counterclockwise.
    const int32_t toBase = (module.base.windDirection - weather.windDirection) & core::kAngleMask;
    const bool baseCounterClockwise = toBase < core::kHalfTurn;
    const bool toward = core::RandomUnit(RandomStream::Game) < 0.75f;
    const int32_t sign = baseCounterClockwise == toward ? 1 : -1;
    weather.windDirection = (weather.windDirection + sign * turn) & core::kAngleMask;
}

void StepPrecipitation(GameWeather& weather)
{
    // A match whose base is dry stays out of this step, as does one whose trend has ended.
    if (weather.trend == PrecipitationTrend::None || module.base.precipitation <= kNoPrecipitation)
        return;
    constexpr float kPerSecond = 1.0f / 3600.0f;
    const float goal = weather.precipitationGoal;
    // The even part moves 1/3600 per step, so crossing the full range takes 3600 steps. It stops
    // at the goal; only the random step that follows can carry the amount past it.
    if (weather.precipitation < goal)
        weather.precipitation = std::min(weather.precipitation + kPerSecond, goal);
    else
        weather.precipitation = std::max(weather.precipitation - kPerSecond, goal);
    const float a = core::RandomUnit(RandomStream::Game);
    const float b = core::RandomUnit(RandomStream::Game);
    weather.precipitation = std::clamp(TowardOrAway(weather.precipitation, goal, 0.025f * a + 0.025f * b), 0.0f, 1.0f);
    // Each step halves the gap to the present amount: 0.2 smoothed with 0.6 falling now gives 0.4.
    weather.smoothedPrecipitation = (weather.smoothedPrecipitation + weather.precipitation) / 2;
}

// Runs at each new clock minute. A steady trend may start to rise or fall; a rising one returns to
// steady; a falling one returns to steady, falls further or ends.
void UpdateTrend(GameWeather& weather)
{
    const float base = module.base.precipitation;
    switch (weather.trend) {
    case PrecipitationTrend::Steady:
        if (core::RandomUnit(RandomStream::Game) > 0.5f && base > kNoPrecipitation) {
            const float r = core::RandomUnit(RandomStream::Game);
            // The direction depends on where the amount stands against the base. With a base of
            // 0.4 and a draw of 0.5, the goal becomes 0.7 when rising and 0.2 when falling.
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
        // The amount must pass the goal by more than 0.01. The even walk stops at the goal, so it
        // is the random step in StepPrecipitation that gets it there.
        if (weather.precipitation > weather.precipitationGoal + kNoPrecipitation) {
            weather.trend = PrecipitationTrend::Steady;
            weather.precipitationGoal = weather.precipitation;
        }
        return;
    case PrecipitationTrend::Falling:
        // Unlike rising, falling counts as finished just short of its goal, within 0.01 above it.
        if (weather.precipitation < weather.precipitationGoal + kNoPrecipitation) {
            const float r = core::RandomUnit(RandomStream::Game);
            // The drier the base, the likelier the fall goes on: with a base of 0.2 about 80
            // percent of the draws continue it.
            if (r > base) {
                constexpr float kDryingGoal = 0.18f;
                // At a goal of 0.18 or less the trend ends, and no case of this switch leads out
                // of None again. Above that the goal shrinks: 0.5 with a draw of 0.6 becomes 0.2.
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
    // Three draws of 0 or 1 on top of -1 give -1, 0, 1 or 2 with odds of 1, 3, 3 and 1 in 8, so
    // the average is half a degree before the sign is chosen.
    int32_t d = -1;
    for (int32_t draw = 0; draw < 3; ++draw)
        d += core::RandomInRange(RandomStream::Game, 2);
    const int32_t base = module.base.temperature;
    const int32_t goal = weather.temperatureGoal;
    if (base >= goal)
        d = -d;
    // The sum is limited as a signed integer, because a step below 0 would wrap round in the byte
    // that stores it.
    int32_t t = std::clamp(static_cast<int32_t>(weather.temperature) + d, 0, 127);
    // Never past the goal on the way from the base.
    if (base < goal)
        t = std::min(t, goal);
    else if (base > goal)
        t = std::max(t, goal);
    weather.temperature = static_cast<uint8_t>(t);
}

using tdb::literals::operator""_q;

constexpr float kPercent = 100.0f;
constexpr int32_t kRandomWind = 360;
constexpr int32_t kDuskSeconds = 66600;
constexpr float kNightCooling = 16.0f;
constexpr float kNightCoolingSeconds = 19800.0f;

/// A stadium's row as the weather reads it.
struct StadiumWeatherRow {
    int32_t fieldType = 0;
    int32_t roof = 0;
    int32_t timeSlot = 0;
    int32_t forced = 0;
    int32_t city = kNoCity;
};

StadiumWeatherRow ReadStadium(int32_t stadium)
{
    StadiumWeatherRow row;
    // The output pointers follow the order of the select list and the value for the condition
    // comes last; a change to one needs the same change to the other.
    if (franchise::DbExec(
            "select SGRT into ?, STRY into ?, SFTI into ?, SFWE into ?, CYID into ? from STAD where SGID = ?"_q,
            &row.fieldType, &row.roof, &row.timeSlot, &row.forced, &row.city, stadium) != franchise::DbResult::Ok)
        row.city = kNoCity;
    return row;
}

/// The climate of a city; none when it has no row.
struct CityClimate {
    int32_t startTemperature = 0;
    int32_t endTemperature = 0;
    int32_t spread = 0;
    int32_t wetStart = 0;
    int32_t wetEnd = 0;
};

// An empty result lets callers tell a city without a row from one whose climate is all zeros.
std::optional<CityClimate> ReadCity(int32_t city)
{
    CityClimate climate;
    if (franchise::DbExec(
            "select CYAS into ?, CYAJ into ?, CYTV into ?, CYFW into ?, CYWW into ? from CITY where CYID = ?"_q,
            &climate.startTemperature, &climate.endTemperature, &climate.spread, &climate.wetStart, &climate.wetEnd,
            city) != franchise::DbResult::Ok)
        return std::nullopt;
    return climate;
}

/// The start minute of a stadium's fixed kick-off slot, or the game's own.
int32_t StartMinute(int32_t slot, int32_t gameMinute)
{
    // The slots stand for 13:00, 18:30 and 22:00. Slot 0 and anything above 3 keep the game's own
    // minute, so the first entry is never read.
    constexpr std::array<int32_t, 4> kSlotMinutes = {0, 780, 1110, 1320};
    if (slot >= 1 && slot <= 3)
        return kSlotMinutes[static_cast<size_t>(slot)];
    return gameMinute;
}

/// The kick-off times a venue holds: a game at or before the early limit takes the early time; at a venue of the
/// domed kind a game after the late limit keeps its time and any other takes the middle time; every other venue holds
/// its games between its lowest and its highest time.
struct KickoffRule {
    int32_t earlyUntil;
    int32_t earlyTime;
    int32_t lateAfter;  ///< times after this stand as they are
    int32_t middleTime;
    int32_t lowest;
    int32_t highest;
};
constexpr int32_t kDomedVenue = 10;
// In minutes from midnight: up to 13:00 becomes 11:30, after 19:00 stands, and the rest becomes
// 14:30. The last two zeros are not read for this kind.
constexpr KickoffRule kDomedRule = {780, 690, 1140, 870, 0, 0};
// Up to 13:00 becomes 10:00, and later games are held between 16:00 and 23:00. The two zeros in
// the middle are not read for these venues.
constexpr KickoffRule kOpenRule = {780, 600, 0, 0, 960, 1380};

/// The fog and tint rows of a stadium in a light condition; false when it has none.
bool ReadLight(int32_t stadium, int32_t condition, GameWeather& light)
{
    int32_t fog[3] = {};
    int32_t tint[3] = {};
    if (franchise::DbExec(
            "select FOGA into ?, FOGB into ?, FGRD into ?, FGGR into ?, FGBL into ?, FTRD into ?, FTGN into ?, FTBL into ? from FOGT "
            "where SGID = ? and FGCN = ?"_q,
            &light.fogStart, &light.fogEnd, &fog[0], &fog[1], &fog[2], &tint[0], &tint[1], &tint[2], stadium,
            condition) != franchise::DbResult::Ok)
        return false;
    // The colours are read as full integers and limited before the cast, so a value outside 0..255
    // cannot wrap round in the byte.
    for (size_t i = 0; i < 3; ++i) {
        light.fogColour[i] = static_cast<uint8_t>(std::clamp(fog[i], 0, 255));
        light.tint[i] = static_cast<uint8_t>(std::clamp(tint[i], 0, 255));
    }
    // The rows carry three tint channels. The fourth is fixed here, so a blend of two rows leaves
    // it at 255.
    light.tint[3] = 255;
    return true;
}

/// The rows of the stadium, else those of the model stadium (STYP 2) that stands for any stadium without rows.
bool ReadLightOrModel(int32_t stadium, int32_t condition, GameWeather& light)
{
    if (ReadLight(stadium, condition, light))
        return true;
    constexpr int32_t kModelStadiumType = 2;
    int32_t model = kNoStadium;
    if (franchise::DbExec("select SGID into ? from STAD where STYP = ?"_q, &model, kModelStadiumType) !=
        franchise::DbResult::Ok)
        return false;
    return ReadLight(model, condition, light);
}

// The values are compared with FGCN in the database, so the order of the names must not change.
enum LightCondition : int32_t { kDayLight, kLateDay, kDusk, kNightLight, kRainLight, kSnowLight, kDomeLight };

// A dome wins over the sky. Day splits in two at half its progress, and every phase other than Day
// and Dusk, the evening included, uses the night rows.
int32_t LightConditionOf(const GameWeather& weather)
{
    if (weather.roof == kDome)
        return kDomeLight;
    switch (weather.skyPhase) {
    case SkyPhase::Day:
        return weather.skyProgress < 0.5f ? kDayLight : kLateDay;
    case SkyPhase::Dusk:
        return kDusk;
    default:
        return kNightLight;
    }
}

// Works in float so that a blend downward does not wrap, and cuts off the fraction: 100 toward 200
// at 0.25 gives 125. The share must lie in 0..1 for the result to fit the byte.
uint8_t BlendByte(uint8_t from, uint8_t to, float share)
{
    return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * share);
}

/// Where the precipitation starts from, by its trend.
void StartPrecipitation(GameWeather& weather)
{
    // BuildGameWeather runs this on the registered record, so the base keeps its full amount while
    // the current one starts below or above it.
    const float base = module.base.precipitation;
    switch (weather.trend) {
    case PrecipitationTrend::Steady:
        weather.precipitation = base;
        weather.precipitationGoal = base;
        break;
    case PrecipitationTrend::Rising:
        // With a base of 0.4, rain that rises starts at 0.1 and aims at 0.4 to 1; rain that falls
        // starts at 0.6 and aims at 0 to 0.4.
        weather.precipitation = base * 0.25f;
        weather.precipitationGoal = base + core::RandomUnit(RandomStream::Game) * (1 - base);
        break;
    case PrecipitationTrend::Falling:
        weather.precipitation = base * 1.5f;
        weather.precipitationGoal = base - core::RandomUnit(RandomStream::Game) * base;
        break;
    case PrecipitationTrend::None:
        weather.precipitation = 0;
        weather.precipitationGoal = 0;
        break;
    }
    weather.precipitationSpread = core::RandomUnit(RandomStream::Game) * weather.precipitation;
}

// Under a dome the value lies between 57.5 and 72.5. In the open, chance, temperature and
// precipitation add up: a dry 80 degrees with a draw of 0.5 gives 0.2 + 0.65 - 0.2, or 65 percent.
float Humidity(const GameWeather& weather)
{
    if (weather.roof == kDome)
        return core::RandomUnit(RandomStream::Game) * 15 + 57.5f;
    const float r = core::RandomUnit(RandomStream::Game);
    const float h = (r * 0.4f + weather.temperature * 0.0125f * 0.65f + weather.precipitation * 0.35f - 0.2f) * 100;
    return std::clamp(h, 0.0f, 100.0f);
}

/// The game row's weather: the kick-off minute, the precipitation, the temperature and the wind.
struct GameRowWeather {
    int32_t stadium = kNoStadium;
    int32_t precipitation = 0;
    int32_t temperature = 0;
    int32_t wind = 0;
    int32_t minute = 0;
};

GameRowWeather ReadGameRow()
{
    GameRowWeather row;
    if (franchise::DbExec("select SGID into ?, GWPG into ?, GWTG into ?, GWWG into ?, GTOD into ? from GINF"_q,
                          &row.stadium, &row.precipitation, &row.temperature, &row.wind,
                          &row.minute) != franchise::DbResult::Ok)
        row.stadium = kNoStadium;
    // A game row that leaves the weather open gives a clear, mild, still day at one in the afternoon; the city's
    // climate then decides.
    constexpr int32_t kNoPercent = 127;
    constexpr int32_t kNoTemperature = 127;
    constexpr int32_t kNoWind = -1;
    constexpr int32_t kNoMinute = 2047;
    // Each open value is replaced on its own, so a row can fix the temperature and leave the rest
    // open.
    if (row.precipitation == kNoPercent)
        row.precipitation = 0;
    if (row.temperature == kNoTemperature)
        row.temperature = 60;
    // This must happen before BuildGameWeather splits the number: -1 would give 65535 in both
    // halves and a wind speed of 655.35.
    if (row.wind == kNoWind)
        row.wind = 0;
    if (row.minute == kNoMinute)
        row.minute = 780;
    return row;
}

// Changes only precipitation and temperature; the row's wind and minute stand. Snow needs the 10
// degrees as well as the 75 percent, since temperature alone separates snow from rain. Kinds
// outside 1 to 3 change nothing.
void ApplyForcedWeather(int32_t forced, GameRowWeather& row)
{
    enum Forced : int32_t { kFair = 1, kRain = 2, kSnow = 3 };
    if (forced == kFair) {
        row.precipitation = 0;
        row.temperature = 78;
    } else if (forced == kRain) {
        row.precipitation = 75;
        row.temperature = 78;
    } else if (forced == kSnow) {
        row.precipitation = 75;
        row.temperature = 10;
    }
}

bool RoofUpgrade()
{
    return franchise::OwnerModeUpgradeFlag(franchise::MatchUpgrade::ClearDome) != 0;
}

bool WriteBackWeatherKind(const GameWeather& weather)
{
    enum Kind : int32_t { kClear = 0, kRain = 1, kSnow = 2 };
    int32_t kind = kClear;
    // Below 33 is the same limit as kFreezing for whole degrees, so the stored kind agrees with
    // PrecipitationKindOf.
    if (module.base.precipitation > kNoPrecipitation)
        kind = weather.temperature < 33 ? kSnow : kRain;
    // The update has no condition and so sets the kind in every row of GINF.
    return franchise::DbExec("update GINF set GWTH = ?"_q, kind) == franchise::DbResult::Ok;
}
}  // namespace

void EnvRegister(const GameWeather& weather)
{
    // Stored first, so the base is in place even when no block comes back from the registration.
    module.base = weather;
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, module.block, kEnvironmentTag);
    if (block == nullptr)
        return;
    // The fields are filled in the block's own data before the commit. The two marks of 61 make
    // the first WeatherTick run both its second and its minute steps.
    auto& fresh = *static_cast<EnvironmentState*>(core::StateBlockData(*block));
    fresh.lastSecond = kNoSecondSeen;
    fresh.lastMinute = kNoSecondSeen;
    fresh.spare = std::numeric_limits<int32_t>::max();
    fresh.weather = weather;
    core::CommitStateBlock(*block);
}

float PrecipitationAmount(float chance, bool reduced)
{
    // The amount is dry when the draw exceeds the chance. The reduction shrinks the draw, which
    // makes rain likelier: a chance of 0.34 passes for 40 percent of the draws instead of 34.
    float r = core::RandomUnit(RandomStream::Game);
    if (reduced)
        r *= 0.85f;
    if (r > chance)
        return 0;
    // The margin by which the draw stayed under the chance is the least amount, and a second draw
    // adds part of the rest. A chance of 0.5 with draws of 0.2 and 0.5 gives 0.3 + 0.5 * 0.7 =
    // 0.65.
    const float d = chance - r;
    return d + core::RandomUnit(RandomStream::Game) * (1 - d);
}

PrecipitationTrend PrecipitationTrendFor(float chance)
{
    // Both numbers are drawn in every case. Two in five results are steady, two in five go the way
    // that wet suggests, and one in five goes the other way.
    const bool wet = core::RandomUnit(RandomStream::Game) <= chance;
    const float r = core::RandomUnit(RandomStream::Game);
    if (r < 0.4f)
        return wet ? PrecipitationTrend::Rising : PrecipitationTrend::Falling;
    if (r >= 0.8f)
        return wet ? PrecipitationTrend::Falling : PrecipitationTrend::Rising;
    return PrecipitationTrend::Steady;
}

void UpdateSkyPhase(GameWeather& weather)
{
    // Reads the elapsed timer, so the kick-off time must be on the clock before this is called.
    const int32_t s = TimeOfDaySeconds();
    if (s < kSevenAm || s >= kHalfPastEight) {
        weather.skyPhase = SkyPhase::Night;
        // Hours after midnight continue the night that began at 20:30: 2:00 gives (7200 + 12600) /
        // 37800, about 0.52, and 22:00 gives about 0.14.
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
    // Late in the season the light goes earlier. At fraction 1 half a phase is added, so the day
    // reaches its end at 15:30 instead of 18:30.
    e += weather.seasonFraction * 0.5f;
    if (e < 0) {
        weather.skyPhase = phase;
        weather.skyProgress = 0;
    } else if (e >= 1) {
        // Steps to the next phase by number, so the SkyPhase enumerators must follow one another
        // in the order of the evening. Dusk at 0.8 with 0.4 added becomes the next phase at 0.2.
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
    // Compares the second shown, not the time passed: repeated calls within one second do nothing,
    // and a jump over several seconds counts as one step.
    if (s % 60 != state.lastSecond) {
        state.lastSecond = s % 60;
        DriftWind(state.weather);
        StepPrecipitation(state.weather);
    }
    const int32_t minute = s / 60 % 60;
    // Comes after the step of the second, so the trend is judged on the amount just changed.
    if (minute != state.lastMinute) {
        state.lastMinute = minute;
        UpdateTrend(state.weather);
        DriftTemperature(state.weather);
    }
}

// For kind 10, minute 700 gives 690, 900 gives 870 and 1200 stands. For any other, 720 gives 600,
// 800 gives 960 and 1400 gives 1380.
int32_t NormaliseKickoffTime(int32_t venueKind, int32_t minutes)
{
    const KickoffRule& rule = venueKind == kDomedVenue ? kDomedRule : kOpenRule;
    if (minutes <= rule.earlyUntil)
        return rule.earlyTime;
    if (venueKind == kDomedVenue)
        return minutes > rule.lateAfter ? minutes : rule.middleTime;
    return std::clamp(minutes, rule.lowest, rule.highest);
}

bool BuildGameWeather(int32_t forcedKind)
{
    GameWeather weather{};
    GameRowWeather row = ReadGameRow();
    // An online match replaces only the kind the caller asked for; a kind set on the stadium's row
    // still goes before it.
    if (franchise::IsOnlineMatchMode())
        forcedKind = 1;
    const StadiumWeatherRow stadium = ReadStadium(row.stadium);
    int32_t forced = stadium.forced;
    if (forcedKind != 0 && forced == 0)
        forced = forcedKind;
    // The owner's clear dome outranks both the stadium's kind and the caller's. A final 0 means
    // nothing is forced and the climate may decide.
    if (RoofUpgrade())
        forced = 1;
    const int32_t minute = NormaliseKickoffTime(row.stadium, StartMinute(stadium.timeSlot, row.minute));
    ApplyForcedWeather(forced, row);
    // The clock is set before the climate and the sky are worked out, because both read the time
    // of day from it. Minute 780 becomes 46800 seconds.
    ClockSetTimer(ClockTimer::Elapsed, minute * 60);

    const float level = static_cast<float>(row.precipitation) / kPercent;
    weather.precipitation = level;
    weather.precipitationGoal = level;
    weather.smoothedPrecipitation = level / 2;
    weather.trend = level <= kNoPrecipitation ? PrecipitationTrend::None : PrecipitationTrend::Steady;
    weather.flags |= kWeatherSet;
    weather.temperature = static_cast<uint8_t>(std::clamp(row.temperature, 0, 127));
    weather.temperatureGoal = 70;
    weather.roof = stadium.roof;
    weather.fieldType = stadium.fieldType;

    // The wind number holds the direction in degrees in its high half and the speed in percent in
    // its low half: 0x005A0019 is 90 degrees at 0.25. A direction of 360 asks for a random one.
    const int32_t degrees = (row.wind >> 16) & 0xFFFF;
    const float direction =
        degrees == kRandomWind ? core::RandomUnit(RandomStream::Game) * 360.0f : static_cast<float>(degrees);
    weather.windDirection = Degrees(direction) & core::kAngleMask;
    weather.windSpeed = static_cast<float>(row.wind & 0xFFFF) / kPercent;
    // LoadFogAndTint finds its rows by this id, so it is set before that call.
    module.stadium = row.stadium;
    // The climate would overwrite forced weather, so it is asked only when nothing is forced. The
    // roof is filled in above because the call returns at once under a dome.
    if (forced == 0)
        WeatherFromCity(row.stadium, weather);
    // Taken again here because the climate may just have replaced the temperature.
    weather.temperatureGoal = weather.temperature;
    // Forcing fair weather leaves the wind of the game row in place, so the upgrade clears it
    // separately.
    if (RoofUpgrade()) {
        weather.windDirection = 0;
        weather.windSpeed = 0;
    }
    if (weather.roof == kDome)
        weather.windSpeed = 0;
    // Needs the final roof, temperature and precipitation.
    weather.humidity = Humidity(weather);
    UpdateSkyPhase(weather);
    // Reads the sky phase, the temperature and the precipitation goal, and must finish before
    // EnvRegister copies the record.
    LoadFogAndTint(weather);
    EnvRegister(weather);
    GameWeather* current = GameWeatherRecord();
    if (current == nullptr)
        return false;
    // The result reports only whether the kind was written to the database; the weather is in
    // force and its start amount is set either way.
    const bool written = WriteBackWeatherKind(*current);
    StartPrecipitation(*current);
    return written;
}

void WeatherFromCity(int32_t stadiumId, GameWeather& weather)
{
    if (weather.roof == kDome)
        return;
    const franchise::GameModeType mode = franchise::GetGameModeType();
    const bool reduced = mode == franchise::GameModeType::Exhibition || mode == franchise::GameModeType::Online;
    // Modes other than exhibition, online and franchise keep the weather of the game row.
    if (!reduced && mode != franchise::GameModeType::Franchise)
        return;
    // Exhibition and online games have no place in a season, so a random point of the year is
    // drawn for them.
    const float fraction = reduced ? core::RandomUnit(RandomStream::Game) : SeasonFraction();
    const int32_t city = ReadStadium(stadiumId).city;
    const std::optional<CityClimate> climate = ReadCity(city);
    if (!climate)
        return;  // a city without a climate row keeps the game row's weather
    // The climate row was found just above, which keeps the NaN that CityTemperature gives for a
    // missing row away from this integer cast.
    weather.temperature = static_cast<uint8_t>(std::clamp(CityTemperature(city, fraction), 0.0f, 127.0f));
    weather.windSpeed = CityWindSpeed(city);
    // The chance runs in a straight line through the season: 20 at the start and 60 at the end
    // give 0.4 halfway.
    const float chance =
        (static_cast<float>(climate->wetStart) + static_cast<float>(climate->wetEnd - climate->wetStart) * fraction) /
        kPercent;
    const float amount = PrecipitationAmount(chance, reduced);
    weather.precipitation = amount;
    weather.precipitationGoal = amount;
    weather.trend = amount > kNoPrecipitation ? PrecipitationTrendFor(chance) : PrecipitationTrend::None;
    // UpdateSkyPhase uses this to bring the dark earlier, so it must run after this function.
    weather.seasonFraction = fraction;
}

float SeasonFraction()
{
    int32_t stage = 0;
    int32_t week = 0;
    int32_t preseason = 0;
    int32_t regular = 0;
    int32_t playoffs = 0;
    int32_t allStar = 0;
    if (franchise::DbExec(
            "select SEST into ?, SEWN into ?, SBRW into ?, SERW into ?, SNPW into ?, SESW into ? from SEAI"_q, &stage,
            &week, &preseason, &regular, &playoffs, &allStar) != franchise::DbResult::Ok)
        return 0;
    // A game outside the schedule runs in a stage of its own; the season's own stage is kept aside while it plays.
    constexpr int32_t kSpecialGameStage = 3;
    if (stage == kSpecialGameStage) {
        int32_t kept = stage;
        if (franchise::DbExec("select SEST into ? from MTGI"_q, &kept) == franchise::DbResult::Ok)
            stage = kept;
    }
    constexpr int32_t kPreseasonStage = 1;
    constexpr int32_t kSecondPreseasonStage = 2;
    if (stage == kPreseasonStage || stage == kSecondPreseasonStage)
        return 0;
    // One less than the number of weeks, so the last week gives 1: with 26 weeks in all the span
    // is 25, and week 10 gives 0.4.
    const int32_t span = preseason + regular + playoffs + allStar - 1;
    if (span <= 0)
        return 0;
    return std::clamp(static_cast<float>(week) / static_cast<float>(span), 0.0f, 1.0f);
}

float CityTemperature(int32_t cityId, float seasonFraction)
{
    const std::optional<CityClimate> climate = ReadCity(cityId);
    // Every ordered comparison with NaN is false, which ChooseVenue relies on; a caller that casts
    // to an integer must rule out the missing row first.
    if (!climate)
        return std::numeric_limits<float>::quiet_NaN();
    float t = static_cast<float>(climate->startTemperature) +
              static_cast<float>(climate->endTemperature - climate->startTemperature) * seasonFraction;
    const float r = core::RandomUnit(RandomStream::Game);
    // Turns a draw of 0..1 into -1..1, so a spread of 10 moves the temperature by up to 10 degrees
    // either way.
    t += (2 * r - 1) * static_cast<float>(climate->spread);
    // Without a clock the time counts as 0, and no evening cooling applies.
    const int32_t seconds = ClockBlockExists() ? TimeOfDaySeconds() : 0;
    // Cooling runs evenly from 18:30 and reaches 16 degrees at midnight; at 21:15 it is 8.
    if (seconds > kDuskSeconds)
        t -= kNightCooling * static_cast<float>(seconds - kDuskSeconds) / kNightCoolingSeconds;
    return t;
}

float CityWindSpeed(int32_t cityId)
{
    const std::optional<CityClimate> climate = ReadCity(cityId);
    // The wet share at the season's start doubles as the chance of a windy day. Windy days give
    // 0.30 to 0.74, the others 0 to 0.29.
    const float windyChance = climate ? static_cast<float>(climate->wetStart) / kPercent : 0.0f;
    if (core::RandomUnit(RandomStream::Game) <= windyChance)
        return static_cast<float>(core::RandomInRange(RandomStream::Game, 45)) / kPercent + 0.3f;
    return static_cast<float>(core::RandomInRange(RandomStream::Game, 30)) / kPercent;
}

void LoadFogAndTint(GameWeather& weather)
{
    // The rows are read into a scratch record, so a failed lookup leaves the fog and tint of the
    // weather as they were.
    GameWeather light{};
    if (!ReadLightOrModel(module.stadium, LightConditionOf(weather), light))
        return;
    weather.fogStart = light.fogStart;
    weather.fogEnd = light.fogEnd;
    weather.fogColour = light.fogColour;
    weather.tint = light.tint;
    if (weather.precipitationGoal <= kNoPrecipitation)
        return;
    const int32_t wet = weather.temperature <= kFreezing ? kSnowLight : kRainLight;
    GameWeather toward{};
    if (!ReadLightOrModel(module.stadium, wet, toward))
        return;
    // The goal sets how far the dry light moves toward the rain or snow light: 0.5 lands halfway.
    // The limit keeps BlendByte inside the byte range.
    const float share = std::clamp(weather.precipitationGoal, 0.0f, 1.0f);
    weather.fogStart += (toward.fogStart - weather.fogStart) * share;
    weather.fogEnd += (toward.fogEnd - weather.fogEnd) * share;
    for (size_t i = 0; i < 3; ++i)
        weather.fogColour[i] = BlendByte(weather.fogColour[i], toward.fogColour[i], share);
    for (size_t i = 0; i < 4; ++i)
        weather.tint[i] = BlendByte(weather.tint[i], toward.tint[i], share);
}

int32_t ChooseVenue(int32_t teamId, int32_t roof, bool random)
{
    constexpr int32_t kCombineDrill = 8;
    constexpr int32_t kChooseRoof = 255;
    constexpr float kDomeBelow = 45.0f;
    constexpr int32_t kVenueType = 1;
    // If the drill's stadium is not found, the ordinary choice below goes ahead.
    if (pending::PracticeDrillActive(kCombineDrill)) {
        int32_t combine = kNoStadium;
        if (franchise::DbExec("select SGID into ? from STAD where SNAM = ?"_q, &combine, std::string_view{"Combine"}) ==
            franchise::DbResult::Ok)
            return combine;
    }
    if (roof == kChooseRoof) {
        if (random) {
            roof = core::RandomInRange(RandomStream::Game, 2) == 0 ? kDome : 0;
        } else {
            // The fixed choice looks at the climate of the team's home stadium at this point of
            // the season and takes a dome below 45 degrees.
            int32_t home = kNoStadium;
            static_cast<void>(franchise::DbExec("select SGID into ? from TEAM where TGID = ?"_q, &home, teamId));
            const float t = CityTemperature(ReadStadium(home).city, SeasonFraction());
            roof = t < kDomeBelow ? kDome : 0;  // a city without a climate row (NaN) plays in the open
        }
    }
    std::vector<int32_t> venues;
    int32_t stadium = kNoStadium;
    // The sort gives the list a fixed order, which the team-based choice needs in order to repeat.
    tdb::DbScan scan("select SGID into ? from STAD where STPR = ? and STRY = ? order by SGID"_q, &stadium, kVenueType,
                     roof);
    while (scan.Next())
        venues.push_back(stadium);
    // Also keeps the remainder below from dividing by zero.
    if (venues.empty())
        return kNoStadium;
    const auto count = static_cast<int32_t>(venues.size());
    // Without chance the team picks its place in the list: team 17 with five venues takes entry 2
    // as long as the list stays the same.
    const int32_t entry = random ? core::RandomInRange(RandomStream::Game, count) : std::abs(teamId) % count;
    return venues[static_cast<size_t>(entry)];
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
    // Whether anything falls is judged on the base, but its kind on the present temperature, so
    // rain turns to snow once the match has cooled to 32.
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
    // Only DriftWind heeds the flag here; a gust can still change a held wind.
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
    // The stored direction does not depend on the mirrored field; the half turn is added only in
    // the answer.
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
    // The wind of one frame: its length grows with the ticks the frame advances the play, two at the normal step
    // and one in slow motion.
    const core::SinCos sc = core::AngleSinCos(WindDirectionForField());
    // At full speed 1 and a time step of 2 the length is about 0.326.
    const float length = MatchTimeStep() * kWindScale * weather->windSpeed;
    vector = {sc.cos * length, sc.sin * length, 0};
}

void StartWindGust()
{
    GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return;
    // The wind is saved before it is changed. A second start without EndWindGust between would
    // save the gust itself and lose the earlier wind.
    weather->savedWindDirection = weather->windDirection;
    weather->savedWindSpeed = weather->windSpeed;
    weather->flags |= kWeatherGust;
    // This lies above the limit of 1 that DriftWind applies, so a drift step during the gust
    // brings it back to 1 or less.
    weather->windSpeed = kGustSpeed;
    const float r = core::RandomUnit(RandomStream::Game);
    // The ranges are 10 to 170 degrees when mirrored and 190 to 350 otherwise. After the half turn
    // in WindDirectionForField both come out as 190 to 350 on the field.
    const float from = ScrimFieldMirrored() ? 10.0f : 190.0f;
    weather->windDirection = Degrees(r * 160.0f + from) & core::kAngleMask;
}

void EndWindGust()
{
    GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return;
    // Restores what StartWindGust saved, so it belongs only after a start.
    weather->flags &= ~kWeatherGust;
    weather->windDirection = weather->savedWindDirection;
    weather->windSpeed = weather->savedWindSpeed;
}

void EnvShutdown()
{
    // Only the base is cleared; the state block's pointer and the stadium id are not touched here.
    module.base = {};
}

}  // namespace match
