// The deep-zone defender's reads: how much each receiver of his zone threatens him, whether someone else has a
// receiver already, when he helps over the top in a neighbouring deep zone, and where he keeps his cushion.
#include "match/assign/coverage/zone_coverage.h"
#include "match/engine/coverage/coverage_matchups.h"

#include "core/math/angle.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

constexpr core::Angle Degrees(int32_t degrees)
{
    return degrees * (core::kFullTurn / 360);
}

constexpr core::Angle kDownfield = core::kQuarterTurn;
constexpr uint8_t kOpDeepZone = 40;
constexpr uint8_t kOpSpy = 84;
constexpr float kSpeedFraction = 5.6422014f;

float Distance(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

bool Fast(const FieldEntity& person)
{
    return person.speed * kSpeedFraction >= 0.8f;
}

/// The receiver's man defender stands within reach of him.
bool ManDefenderWithin(const FieldPlayer& receiver, float reach)
{
    const FieldPlayer* man = NearestDefenderAssignedTo(receiver);
    return man != nullptr && Distance(*man, receiver) <= reach;
}

/// The sideways direction from r towards d.
core::Angle SidewaysToward(const FieldEntity& r, const FieldEntity& d)
{
    return r.position.x < d.position.x ? 0 : core::kHalfTurn;
}

bool InListOf(FieldPlayer& defender, const FieldPlayer& receiver)
{
    (void)SelectPassTargets(defender,
                            ZoneOfPlayer(defender));  // the zone result list is what is read; its count is not
    return InPassZoneList(receiver);
}

/// The neighbouring deep zones, in the order they are looked at.
std::array<int32_t, 2> NeighbourZones(int32_t zone)
{
    switch (zone) {
    case 2:
        return {3, -1};
    case 3:
        return {2, 4};
    case 4:
        return {3, -1};
    case 5:
        return {6, -1};
    case 6:
        return {5, 7};
    case 7:
        return {6, 8};
    case 8:
        return {7, -1};
    default:
        return {-1, -1};
    }
}

}  // namespace

bool ReceiverCovered(FieldPlayer& defender, FieldPlayer& receiver)
{
    if (ManDefenderWithin(receiver, 10.0f))
        return true;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* mate = PlayerRecordAt(defender.team, index);
        if (mate == nullptr)
            continue;
        const core::Angle sideways = SidewaysToward(receiver, *mate);
        if (mate == &defender) {
            // His own list: the teammates' refreshes before him leave theirs behind.
            if (InListOf(defender, receiver) && core::AngleDistance(receiver.heading, sideways) <= Degrees(75))
                return true;
            continue;
        }
        const uint8_t op = mate->script[0].Opcode();
        const float apart = Distance(*mate, receiver);
        if (op >= 37 && op <= 39) {
            const bool listed = InListOf(*mate, receiver);
            if (listed && (receiver.position.y < mate->position.y ||
                           core::AngleDistance(receiver.heading, kDownfield) > Degrees(45)))
                return true;
            if (apart <= 2.5f)
                return true;
        } else if (op == kOpSpy) {
            if (apart <= 2.5f)
                return true;
        } else if (op == kOpDeepZone) {
            const bool listed = InListOf(*mate, receiver);
            const bool runsAtHim =
                core::AngleDistance(receiver.heading, sideways) <= Degrees(75) &&
                (core::AngleDistance(mate->heading, sideways) > Degrees(75) || mate->work.deepZone.zoneSpeed < 1.0f);
            if (listed && (runsAtHim || apart <= 7.0f))
                return true;
        }
    }
    return false;
}

float DeepThreatScore(FieldPlayer& receiver, FieldPlayer& defender, int32_t listCount, bool& flag)
{
    float a = 0;
    if (const FieldPlayer* man = NearestDefenderAssignedTo(receiver);
        man != nullptr && Distance(*man, receiver) <= 10.0f) {
        a = std::min(Distance(defender, receiver) / 2.0f, 1.0f);
        if (man->playingPosition >= 13 && man->playingPosition <= 15)
            a *= 2.0f;
    }
    float score = 1.0f + a;
    if (!ReceiverCovered(defender, receiver) && defender.position.y - receiver.position.y < 15.0f &&
        std::fabs(defender.position.x - receiver.position.x) <= 12.0f) {
        if (Fast(receiver)) {
            score += 500.0f;
        } else {
            (void)SelectPassTargets(defender,
                                    ZoneOfPlayer(defender));  // the zone result list is what is read; its count is not
            for (int32_t i = 0; i < listCount; ++i) {
                const FieldPlayer* other = ZoneReceiverByDepth(i, nullptr);
                if (other == nullptr || other == &receiver || !Fast(*other))
                    continue;
                // A fast receiver whose man defender is drawn near this one leaves this one to the deep defender.
                const FieldPlayer* man = NearestDefenderAssignedTo(*other);
                if (man == nullptr || Distance(*man, receiver) > 10.0f)
                    continue;
                score += 500.0f;
                flag = true;
                break;
            }
        }
    }
    // The covered test above reads the teammates' zones into the shared list; the depth order is of his own zone.
    (void)SelectPassTargets(defender,
                            ZoneOfPlayer(defender));  // the zone result list is what is read; its count is not
    const FieldPlayer* deepest = ZoneReceiverByDepth(0, nullptr);
    const FieldPlayer* second = ZoneReceiverByDepth(1, nullptr);
    if (deepest == &receiver && second != nullptr && receiver.position.y - second->position.y < 4.0f)
        score += 4.0f;
    const core::Angle off = core::AngleDistance(receiver.heading, kDownfield);
    if (off < Degrees(40)) {
        const float degrees = static_cast<float>(off) * 360.0f / static_cast<float>(core::kFullTurn);
        score += std::min(40.0f - degrees, 4.0f);
    }
    if (receiver.position.y > 50.0f)
        score += 4.0f * Distance(receiver, defender);
    return score;
}

bool DeepHelpOverTop(FieldPlayer& defender, FieldPlayer* ownReceiver, DeepZoneWork& scratch, Vec2& out)
{
    FieldPlayer* best = nullptr;
    Vec2 bestPoint{};
    float bestY = -1000.0f;
    for (const int32_t zone : NeighbourZones(defender.script[0].bytes[1])) {
        if (zone < 0)
            continue;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* mate = PlayerRecordAt(defender.team, index);
            if (mate == nullptr || mate == &defender || mate->script[0].Opcode() != kOpDeepZone ||
                mate->script[0].bytes[1] != zone)
                continue;
            (void)SelectPassTargets(*mate, zone);  // the zone result list is what is read; its count is not
            Vec2 predicted{};
            FieldPlayer* help = ZoneReceiverByDepth(0, &predicted);
            if (help != nullptr && predicted.y > bestY) {
                const FieldPlayer* man = NearestDefenderAssignedTo(*help);
                const bool counts =
                    man != nullptr ? Distance(*man, *help) <= 5.0f
                                   : help != ownReceiver &&
                                         (ownReceiver == nullptr || help->position.y > ownReceiver->position.y + 3.0f);
                if (counts) {
                    best = help;
                    bestPoint = predicted;
                    bestY = predicted.y;
                }
            }
            break;
        }
    }
    if (best == nullptr)
        return false;
    float extra = 0;
    const bool close = ReceiverSpeedEdge(&bestPoint, extra, *best, defender);
    const float targetY = bestY + extra + 3.0f;
    if (defender.position.y >= targetY)
        return false;
    const PassZoneBox box = PassZoneBoxOf(defender, ZoneOfPlayer(defender));
    out = {std::clamp(best->position.x, std::min(box.xMin, box.xMax), std::max(box.xMin, box.xMax)), targetY};
    scratch.zoneSpeed = close ? 1.0f : 0.8f;
    return true;
}

}  // namespace match
