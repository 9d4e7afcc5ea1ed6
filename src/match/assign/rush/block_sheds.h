// Shedding blocks: whether a rusher may try to shed his blocker, with which move, the rated contest, and the shed
// animations that result.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;
struct BlockEngagement;

inline constexpr int32_t kShedMoveTypes = 5;
/// A shed's candidate pair animations: pairs of (animation id, mirror flag 0/1), ended by 0xFFFF; count pairs.
struct ShedCandidates {
    std::array<uint16_t, 6> anims{};
    uint8_t count = 0;
};
[[nodiscard]] bool ShedAllowed(FieldPlayer& blocker, FieldPlayer& rusher);
/// The move type 0-4.
[[nodiscard]] uint8_t ShedMoveType(FieldPlayer& rusher, const BlockEngagement& engagement);
/// True when the rusher wins; `big` tells a big win.
bool ShedContest(FieldPlayer& rusher, FieldPlayer& blocker, const BlockEngagement& rusherEngagement,
                 const BlockEngagement& blockerEngagement, uint8_t moveType, bool& big);
/// The contest's odds from the two strengths: the win chance in percent (may pass 100) and the big-win threshold.
struct ShedOdds {
    int32_t win = 0;
    int32_t big = 0;
};
[[nodiscard]] ShedOdds ShedOddsOf(float rusherStrength, float blockerStrength);
void ShedLostPush(float rusherStrength, float blockerStrength, FieldPlayer& blocker, int32_t angle);
[[nodiscard]] bool OutermostOnLine(FieldPlayer& rusher);
[[nodiscard]] ShedCandidates ShedMoveAnims(uint8_t moveType, bool notBig, bool won, uint16_t blockerAnim, bool mirror);
[[nodiscard]] bool ShedBlockerKeepsLead(uint16_t animation);
/// One tick of getting off a block.
uint8_t GetOffBlock(FieldPlayer& player);

}  // namespace match
