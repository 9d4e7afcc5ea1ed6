// The tackle contest: when a defender meets the ball carrier, the chance of the tackle from their ratings, states,
// momentum, angle and the side's strategies; then the tackle is made (the pair animation, the knock-down) or missed
// (a stumble and the missed-tackle event). Also the list of defenders near the ball holder.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;
struct TackleContact;

inline constexpr int32_t kNearbyTacklers = 11;

[[nodiscard]] int32_t TackleChance(const FieldPlayer* tackler, FieldPlayer& carrier, const TackleContact* contact,
                                   int32_t carrierRole);
[[nodiscard]] int32_t TackleStateScale(const FieldPlayer& tackler, const FieldPlayer& carrier, int32_t strength);
[[nodiscard]] int32_t TacklerStrategyBonus(const FieldPlayer& tackler, int32_t value);
[[nodiscard]] int32_t CarrierStrategyBonus(const FieldPlayer& carrier, const FieldPlayer& tackler);
void TackleMade(FieldPlayer& carrier, int32_t carrierRole);
void TackleMissed(FieldPlayer& carrier, int32_t carrierRole);
[[nodiscard]] bool IsTackleTarget(const FieldPlayer& person, const FieldPlayer& defender);
[[nodiscard]] FieldPlayer* NearestTackleTarget(const FieldPlayer& defender);
[[nodiscard]] bool MayJoinPile(const FieldPlayer& candidate, const FieldPlayer& carrier);
void NearbyTacklersFill();
/// The defenders near the ball holder, as entity handles; 0 ends the list.
[[nodiscard]] const std::array<uint32_t, kNearbyTacklers>& NearbyTacklers();

}  // namespace match
