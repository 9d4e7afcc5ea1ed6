// The classes of the codes a play carries: its play type (PLYT), its formation type (FTYP) and its set layout
// (SETL), and the small questions the match asks of them (is the offense passing, is this a kick, is the set a
// special one). The tests read the sides' current plays in the match playbooks block and which side has the ball;
// a side other than 0 or 1 is no side, and every test on it answers false.
#pragma once

#include "match/setup/playbook_records.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// Play type codes that the match singles out.
enum class PlayType : int32_t {
    ShortPass = 1,
    Pass2 = 2,
    Pass3 = 3,
    Pass4 = 4,
    Screen = 5,
    Pass6 = 6,
    Run11 = 11,
    Run14 = 14,
    Run16 = 16,
    Run18 = 18,
    Run19 = 19,
    Kick = 21,
    Kneel = 37,
    Spike = 38,
    Run41 = 41,
};
inline constexpr int32_t kKickPlayType = 21;

/// Formation type codes: the normal formations, the kick-off formations, and those after the -2 kick marker.
enum class FormationType : int32_t {
    OffenseNormal = 1,
    OffenseKickoff = 2,
    OffenseKickoffAfterMarker = 3,
    DefenseNormal = 11,
    DefenseKickoff = 12,
    DefenseKickoffAfterMarker = 13,
};

inline constexpr std::array<int32_t, 11> kOffenseSpecialSets = {5, 8, 12, 38, 66, 67, 69, 71, 72, 73, 141};
inline constexpr std::array<int32_t, 6> kDefenseSpecialSets = {6, 7, 39, 40, 70, 74};
inline constexpr std::array<int32_t, 32> kSnapSideSets = {1,   31,  32,  33,  43,  44,  72,  89,  91,  117, 133,
                                                          136, 155, 156, 164, 168, 173, 178, 179, 186, 190, 206,
                                                          207, 209, 210, 212, 218, 227, 233, 234, 235, 236};

[[nodiscard]] bool PlayTypeIsOffense(int32_t code);
[[nodiscard]] bool PlayTypeIsPassCode(int32_t code);
[[nodiscard]] bool PlayTypeIsRunClassCode(int32_t code);

/// Tests on one play record.
[[nodiscard]] bool PlayTypeIsRunClass(const PlayRecord& play);
[[nodiscard]] bool PlayTypeIsPass(const PlayRecord& play);
[[nodiscard]] bool PlayTypeIs21(const PlayRecord& play);
[[nodiscard]] bool PlayTypeIs37(const PlayRecord& play);
[[nodiscard]] bool PlayTypeIs38(const PlayRecord& play);

/// The play-information block's cached class of the offense's play, refreshed when its dirty mark is set.
void RefreshPlayClassCache();
/// Marks the cache dirty; the play set-up calls it whenever the offense's play changes.
void MarkPlayClassCacheDirty();
[[nodiscard]] bool PlanCacheRunClass();
[[nodiscard]] bool PlanCachePass();

/// The offense's current play type compared as named.
[[nodiscard]] bool PlayTypeOffenseIs1();
[[nodiscard]] bool PlayTypeOffenseIs5();
[[nodiscard]] bool PlayTypeOffenseIs14();
[[nodiscard]] bool PlayTypeOffenseIs16();
[[nodiscard]] bool PlayTypeOffenseIs18();
[[nodiscard]] bool PlayTypeOffenseIs19();
[[nodiscard]] bool PlayTypeOffenseIs21();
[[nodiscard]] bool PlayTypeOffenseIs2or6();
[[nodiscard]] bool PlayTypeOffenseIs4or6();
/// The offense spikes the ball.
[[nodiscard]] bool PlayTypeOffenseIs38();
/// Whether the flag word of the offense's current play list (the play's row of its playbook) is exactly 1: the
/// play may be mirrored and carries no other mark.
[[nodiscard]] bool PlayListFlagIs1();
/// The side that had the ball at the snap runs a kicking play.
[[nodiscard]] bool PlayTypeSideIs21();

/// The special code of the offense's current play (SITT): 8 and 36 a trick pass that must reach the line to gain,
/// 21 the throw into the end zone; 0 for an ordinary play or none.
[[nodiscard]] int32_t PlaybookSpecialPlayCode();
/// The index of the offense player who takes the snap from the side's centre: the quarterback of the set, or the
/// punter when it has none (the holder of a place kick lines up as its quarterback); -1 when neither is on the
/// field.
[[nodiscard]] int32_t SnapPartnerIndex(int32_t side);

/// The side's current set is in the offense list (side in possession) or the defense list (the other side).
[[nodiscard]] bool FormationIsSpecialSet(int32_t side);
/// The set layout of the snap side's current set is in the snap-side list.
[[nodiscard]] bool SnapOffenseFormationListed();
/// The run hole of the play-information block from the offense's run play, mirrored with the play.
void SetRunHoleFromPlay();
/// The mirror of a run hole: odd holes one down, even ones one up.
[[nodiscard]] constexpr uint8_t MirrorRunHole(uint8_t hole)
{
    return (hole & 1) != 0 ? hole - 1 : hole + 1;
}
/// The offense's key player: the one on the slot that its play's design names (the taker of a run's hand-off, the
/// first read of a pass), whom a rusher may drop off to cover; null without one.
[[nodiscard]] FieldPlayer* OffenseKeyPlayer();

/// The game-plan screen's filters.
struct KindPlayFilter {
    int32_t kind = 0;
};
[[nodiscard]] bool PlayClassMatchesKind(const KindPlayFilter& filter, int32_t playType);
[[nodiscard]] bool PlayFilterByKind(int32_t kind, int32_t formationType, int32_t playType);

}  // namespace match
