// Where a defender may shift along the line before the snap: the middle of the nearest free gap between his
// teammates within his reach.
#include "match/assign/presnap/defensive_set.h"

#include "match/people/field_player.h"

#include <algorithm>

namespace match {
namespace {

/// The room a gap keeps beside each teammate, and how far a shift may take him.
constexpr float kGapMargin = 0.7f;
constexpr float kShiftReach = 1.2f;

}  // namespace

bool ShiftGap(FieldPlayer& player, const float* sortedX, int32_t count, int32_t direction, float y, float& x)
{
    if (sortedX == nullptr || count <= 0)
        return false;
    const float p = player.position.x;
    const float c = y;
    if (direction != -1) {
        int32_t at = -1;
        for (int32_t i = count - 1; i >= 0; --i) {
            if (sortedX[i] < p) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return false;
        if (at == count - 1) {
            x = sortedX[at] + kGapMargin;
            return true;
        }
        for (int32_t i = at; i + 1 < count; ++i) {
            const float a = sortedX[i];
            const float b = sortedX[i + 1];
            if ((a + b) * 0.5f <= c)
                continue;
            const float low = std::max({a + kGapMargin, p - kShiftReach, c});
            const float high = std::min(b - kGapMargin, p + kShiftReach);
            if (low <= high) {
                x = (low + high) * 0.5f;
                return true;
            }
        }
        return false;
    }
    int32_t at = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (sortedX[i] > p) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    if (at == 0) {
        x = sortedX[0] - kGapMargin;
        return true;
    }
    for (int32_t i = at; i - 1 >= 0; --i) {
        const float a = sortedX[i - 1];
        const float b = sortedX[i];
        if ((a + b) * 0.5f >= c)
            continue;
        const float high = std::min({b - kGapMargin, c, p + kShiftReach});
        const float low = std::max(a + kGapMargin, p - kShiftReach);
        if (low <= high) {
            x = (low + high) * 0.5f;
            return true;
        }
    }
    return false;
}

}  // namespace match
