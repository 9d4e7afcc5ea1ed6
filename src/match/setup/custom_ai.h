// The custom AI sliders (fifteen for the human side, fifteen for the computer side, from the game options) that
// scale blocking, catching, interceptions, sheds, tackles, knock-downs, kicks and throws; and the computer's route
// memory, which learns over a match which routes a defender has seen, been beaten on and been caught on. Every
// slider operation returns its input unchanged without the buffer, for a side above 1, or while disabled (online).
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kSliderCount = 15;
inline constexpr int32_t kRouteMemoryRecords = 22;
inline constexpr int32_t kRouteKinds = 34;
inline constexpr int32_t kRoutePairsPerPlay = 32;

enum class Slider : int32_t {
    QbAccuracy = 0,
    PassBlocking = 1,
    ReceiverCatching = 2,
    RunningAbility = 3,
    RunBlocking = 4,
    DefensiveAwareness = 5,
    Knockdowns = 6,
    Interceptions = 7,
    BreakBlocks = 8,
    Tackling = 9,
    FieldGoalLength = 10,
    FieldGoalAccuracy = 11,
    PuntLength = 12,
    PuntAccuracy = 13,
    KickoffLength = 14,
};

/// Three blocking factors of a blocking record.
struct BlockingFactors {
    std::array<float, 3> factors{1, 1, 1};
};

bool CustomAiStart();
void CustomAiStop();
void CustomAiRefresh();
/// Null without a buffer or for a side above 1.
[[nodiscard]] const uint8_t* CustomAiSliders(int32_t side);
void CustomAiBlocking(int32_t side, BlockingFactors& record);
[[nodiscard]] float CustomAiCatchUp(int32_t side, float x);
[[nodiscard]] float CustomAiCatchDown(int32_t side, float x);
[[nodiscard]] float CustomAiInterception(int32_t side, float x);
[[nodiscard]] int32_t CustomAiBreakBlock(int32_t side, int32_t n);
[[nodiscard]] int32_t CustomAiAdjust(int32_t side, int32_t n);
[[nodiscard]] int32_t CustomAiKnockdown(int32_t side, int32_t n);
[[nodiscard]] float CustomAiKickAccuracy(int32_t side, int32_t kind, float x);
[[nodiscard]] float CustomAiQbAccuracy(int32_t side, float x);
[[nodiscard]] int32_t CustomAiRatingAdjust(int32_t side, int32_t rating, int32_t n, int32_t situation);

struct RouteMemoryRecord {
    std::array<std::array<uint8_t, 3>, kRouteKinds> counters{};  ///< run, thrown to, caught
    uint8_t key = 255;
};

void RouteMemoryReset();
[[nodiscard]] RouteMemoryRecord* RouteMemoryFor(uint8_t key);
void RouteMemoryNote(const FieldPlayer& receiver, const FieldPlayer& defender);
void RouteMemoryTarget(const FieldPlayer& receiver);
void RouteMemoryCaught(const FieldPlayer& receiver);
void RouteMemoryCommit();
[[nodiscard]] bool RouteMemoryTest(const FieldPlayer& defender, int32_t kind);
[[nodiscard]] bool RouteMemoryCheck(const FieldPlayer& defender, int32_t routeType);
[[nodiscard]] bool RouteRead(const FieldPlayer& receiver, const FieldPlayer& defender);
/// The route kinds of a route type: up to two, -1 for none.
[[nodiscard]] std::array<int32_t, 2> RouteKindsForType(int32_t routeType);

}  // namespace match
