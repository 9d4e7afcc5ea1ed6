// The pass zones of the field (built from the ball spot every few frames), the receivers found in a zone, and the
// per-frame reads of the passer's receivers: open, pressured or covered.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr int32_t kPassZoneCount = 16;
inline constexpr int32_t kNoPassZone = 14;
inline constexpr int32_t kDefenderZone = 15;  ///< computed per call from the defender's own box
inline constexpr int16_t kPassZoneRebuildTicks = 12;

/// A zone's box.
struct PassZoneBox {
    float top;
    float bottom;
    float xMin;
    float xMax;
};

enum class ReceiverRead : uint8_t { Open = 0, Pressured = 1, Covered = 2 };

inline constexpr size_t kPassReceivers = 5;

/// The engine's part of the pass picture beside the boxes, receivers and route flags that the play information
/// keeps: the zone timer, the last zone query's result and the receiver reads. The state block 'pzon', so that a
/// replayed play reads the same.
struct PassZoneState {
    int16_t zoneTimer;  ///< the zones are rebuilt when it falls below 0
    uint8_t receiversOrdered;
    uint8_t resultCount;
    uint8_t inConeCount;
    uint8_t resultOrder;  ///< 0 not sorted, 1 deepest first, 2 across the field
    std::array<uint8_t, kPassReceivers> results;
    std::array<uint8_t, kPassReceivers> reads;
    std::array<uint8_t, kPassReceivers> readIndices;
    uint8_t readHalf;
    uint8_t readAlternation;
    uint8_t strengthRight;  ///< the offence's strong side is to the right
    uint8_t earlyRead;      ///< drawn once a play: 1 three times in four
    uint8_t setUpDone;      ///< the play's pass targets are set up; cleared by the play's set-up
    std::array<int32_t, kPassReceivers> techniqueCodes;  ///< 0 tight, 2 loose, 1 unchanged, else normal
};

/// Registers 'pzon' with nothing found and the zones due; false when the group has no room.
bool RegisterPassZoneState();
/// The block, or null while none is registered.
[[nodiscard]] PassZoneState* GetPassZoneState();

/// Zones 0 to 13 from the ball spot; the zone timer to 12.
void BuildPassZones();
/// The pass release's write of the play information: the zone timer takes the value (the release writes 0), so the
/// next frame of the pass defence rebuilds the zones about the ball as it leaves the passer's hand.
void PlayInfoResetWord(uint16_t value);
/// -1 for a zone on the left sideline, +1 on the right, else 0.
[[nodiscard]] int32_t PassZoneSide(int32_t zone);
/// The eligible receivers in the zone, into the zone result list.
int32_t SelectPassTargets(const FieldPlayer& defender, int32_t zone);
/// The box of a zone as the defender reads it: the stored box of zones 0 to 13, his own hook box for zone 15, and an
/// empty box at the centre spot for no zone (or while the play information does not exist).
[[nodiscard]] PassZoneBox PassZoneBoxOf(const FieldPlayer& defender, int32_t zone);
/// Whether the player is in the result list that the last SelectPassTargets left.
[[nodiscard]] bool InPassZoneList(const FieldPlayer& player);
void PredictPlayerPosition(const FieldPlayer& player, core::Vec2T& point, float ticks);
/// Once a play: the receivers from the slots, deepest first.
void OrderReceiversByDepth();
/// The reads of the passer's side, every frame.
void UpdateReceiverReads();
[[nodiscard]] ReceiverRead ReadReceiver(const FieldPlayer& receiver);
/// The player's index is among the listed receivers of the pass target info.
[[nodiscard]] bool IsListedReceiver(const FieldPlayer& player);
/// The ball carrier when he is a player behind the line other than the quarterback, else the nearest listed receiver.
[[nodiscard]] FieldPlayer* NearestReceiverTo(const FieldPlayer& player);
/// The ball carrier breaks for the sideline near the player: more than 9.67 yards across, running outward and not back
/// toward his own goal, within 12.5 yards of him, with no listed receiver due within 9 yards of the carrier in 20
/// ticks.
[[nodiscard]] bool CarrierBreakingOutside(const FieldPlayer& player);
/// On pass plays, whether a receiver's script holds the end-of-route command 21.
[[nodiscard]] bool AnyReceiverOnCommand21();
/// Turns the defence to the rush: pending actions cleared; a player catching, or staying in without operand 2, gets a
/// pass rush behind his head command, and every other player's script becomes the pass rush.
void ResetDefenseScripts();
/// The five coverage technique codes back to 1 (unchanged).
void SetAllPassFlags();

/// The read value that a computer defence takes at the start of a play.
inline constexpr int32_t kComputerReadValue = 60;
/// At the start of a play: the receivers refreshed, then the defence's read. A computer defence whose playbook and
/// play list are loaded takes its read flag from its read test (the pre-snap call drawn for the play) and reports
/// the change to its cached reads; a person's defence, or one without them, has both read flags set. A computer
/// defence also sets the second read flag and the value 60.
void PassReadStart();
[[nodiscard]] bool PassReadFlag();
[[nodiscard]] bool ReadFlag2();
void ToggleReadFlag();
/// For a computer defence: both read flags set and the value cleared.
void ResetReadFlags();
void SetPassInfoValue(int32_t value);
[[nodiscard]] int32_t PassInfoValue();
/// Ticks to reach a target moving at the velocity from the start at the speed, from the sine rule; the plain distance
/// over the speed when that answer is not within 0 to 5.
[[nodiscard]] float InterceptTime(core::Vec2T start, core::Vec2T velocity, core::Vec2T target, float speed);
/// b's speed over the speed a's request asks for, within 0 to 1; 0.25 when either is 0.
[[nodiscard]] float CarrierSpeedRatio(const FieldPlayer& a, const FieldPlayer& b);
/// On run plays: whether the defender reads the run (flag) and after how many ticks (delay), from Play Recognition.
void RunReadDelay(const FieldPlayer& player, int32_t base, bool& flag, int32_t& delay);
/// Whether the ball lies within the angle of the player's facing turned by his look.
[[nodiscard]] bool BallInLookCone(const FieldPlayer& player, int32_t angle);
/// How much a defender's read of a pass in flight is helped: 0.15 more when the aim point lies where the offence likes
/// to throw by the play history, then raised by up to a quarter with the computer's adaptation.
void PassLeadFactor(float& factor);
/// The zone of the defender's zone assignment.
[[nodiscard]] int32_t DefenderZoneOf(const FieldPlayer& defender);
/// The zone that the player covers now: that of the first zone command in his script as it stands, which a hot route
/// or an audible may have given him; 15 for a hook, 14 for none.
[[nodiscard]] int32_t ZoneOfPlayer(const FieldPlayer& player);
/// Whether the player is within the angle of the defender's facing.
[[nodiscard]] bool IsWithinAngleOfFacing(const FieldPlayer& defender, const FieldPlayer& player, int32_t angle);
[[nodiscard]] bool IsDefensiveLineman(const FieldPlayer& player);
/// On the side not in possession and rushing (command 2 or 30).
[[nodiscard]] bool IsDefenderOnCommand2Or30(const FieldPlayer& player);
/// At speed, his point 40 ticks ahead lies more than 6 yards beyond the ball spot or at least 6 short of it.
[[nodiscard]] bool CrossesLineAhead(const FieldPlayer& player);
/// Defenders on the deep-zone command.
[[nodiscard]] int32_t CountDeepZoneDefenders();
/// Whether the player's route is one of the scheme routes.
[[nodiscard]] bool IsSchemeRoute(const FieldPlayer& player);
/// Whether the two players' spans, from `back` yards behind to `reach` yards ahead along their facings, cross;
/// false when their facings differ by more than the limit.
[[nodiscard]] bool BoxesCross(const FieldPlayer& a, const FieldPlayer& b, float reach, float back, int32_t angleLimit);

}  // namespace match
