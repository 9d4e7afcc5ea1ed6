// Fouls as the match calls them. Detectors spread through the simulation notice a situation in which a player may
// foul, roll a chance and ask an official to see it. A foul that is seen is called: it is recorded in the block
// 'penl', announced by an in-play event and, for a dead-ball foul, ends the play at once. After the play the side
// that benefits accepts or declines it (the computer by asking its team's decision script), and the enforcement
// turns it into a play result. A foul that was not seen is remembered as a candidate.
#pragma once

#include "match/flow/rules/penalty_rules.h"

#include <array>
#include <cstdint>
#include <optional>

namespace core {
struct StateBlock;
}

namespace match {

struct FieldEntity;
struct FieldPlayer;
struct PlayResult;

enum class PenaltyStateFlag : uint8_t {
    Pending = 0x1,
    Accepted = 0x2,
    EnforcedBit2 = 0x4,
    InterceptionFirst = 0x8,
};

/// The game options that switch each kind of call on: OPFS, OPHO, OPFM, OPOP, OPDP, OPPI, OPPF, OPCL, OPIG, OPRP,
/// OPRK.
inline constexpr int32_t kPenaltySwitches = 11;

/// The 'penl' block; the checksum leaves the decision step out.
struct PenaltyState {
    int32_t decisionStep;  ///< index of the post-play step of the decision, -1 none
    PenaltyRecord called;
    PenaltyRecord candidate;
    float reKickYards;
    int32_t decisionCountdown;
    int16_t foulPressure;
    std::array<uint8_t, kPenaltySwitches> switches;
    uint8_t spare0;
    uint8_t count;
    uint8_t candidateCount;
    uint8_t flags;
    uint8_t defensiveFoul;
    uint8_t enabled;
    uint8_t spare1;
    /// The match's count of records filled, which numbers them: kept with the play, so that a play run again from a
    /// snapshot numbers its fouls as it did the first time.
    int32_t sequence;
    /// 1 from the call of a foul until the lead official starts his signal for it, or the foul is gone before he
    /// could: kept with the play, so that a play run again from a snapshot signals its foul as it did the first time.
    uint8_t announcement;
};

[[nodiscard]] core::StateBlock* PenaltyInit();
[[nodiscard]] bool PenaltyBlockExists();
void PenaltyRelease();
void PenaltyReloadSwitches();
[[nodiscard]] uint8_t PenaltyFlags();
void PenaltyClearFlags();
void PenaltySetFlag(uint8_t mask, bool on);
[[nodiscard]] uint8_t PenaltyCount();
/// Whether the player is one of the penalised players of the play.
[[nodiscard]] bool PenaltyPlayerIs(const FieldPlayer& player);
/// How often the officials call fouls, which the match keeps at its usual 1.0.
[[nodiscard]] float PenaltyFrequencyValue();
[[nodiscard]] int32_t PenaltyCode(int32_t index);
[[nodiscard]] FieldPlayer* PenaltyPlayer(int32_t index);
[[nodiscard]] bool PenaltyIsCalled(int32_t code);
[[nodiscard]] int32_t PenaltySide();
[[nodiscard]] int32_t PenaltyBenefitSide();
/// The two results of the decision under way, the play as it stands and the one the foul's enforcement writes; null
/// while no decision runs, so a result waits to be applied while they are not.
[[nodiscard]] const PlayResult* PenaltyDecisionValue();
[[nodiscard]] const PlayResult* PenaltyDecisionValue2();
[[nodiscard]] float PenaltyFoulPressure();
void PenaltySetFoulPressure(int16_t value);
[[nodiscard]] uint8_t PenaltyDefensiveFoul();
void PenaltyClearDefensiveFoul();
[[nodiscard]] float PenaltyKickYards();
/// Adds the re-kick yards to the spot's y and clears them.
void PenaltyApplyKickYards(float& spotY);
uint8_t PenaltySetEnabled(uint8_t enabled);
[[nodiscard]] float PenaltyUnitScale();

/// A foul seen with the chance is called; one not seen becomes the candidate.
void CallPenalty(FieldPlayer* fouler, int32_t code, FieldPlayer* second, float chance);
[[nodiscard]] bool PenaltyAcceptCheck(PenaltyState& block, float chance);
/// The enforcement of the called fouls into a play result; false when nothing was enforced.
bool PenaltyEnforce(int32_t count, PlayResult& result, const PenaltyRecord* records);
/// Queues the decision of a called foul after the play: a pause, then the announcement, the enforcement into
/// `value2`, and the benefiting side's choice. Both records must outlive the decision.
void ShowPenaltyDecision(PlayResult& value, PlayResult& value2);
/// The yards of an accepted foul as they are told and booked: the enforced spot less the play's spot. The enforcement
/// works in the frame of the side that snapped, so when the ends changed during the play (a kick) the play's spot is
/// turned back into that frame too.
[[nodiscard]] int32_t PenaltyAcceptedYards(const PlayResult& accepted);
/// Pass interference, every update of a live play: the receiver of a pass in the air and his covering defender,
/// whichever of them plays the other rather than the ball.
void PassInterferenceCheck();
/// A contact that the interaction code judges a foul on a pass: the other player is called, unless the first holds
/// the ball or the pass has been decided.
void InterferenceCallPair(FieldPlayer& first, FieldPlayer& other);
/// At the snap, a defender across the ball is offside.
void OffsideAtSnapCheck();
/// Interference with a kick's catch, checked for the returner: a fair catch's (signalled) and another kick's. The
/// kicking side's player in contact with him at the landing point fouls.
void FairCatchInterferenceCheck(FieldPlayer& player);
void KickCatchInterferenceCheck(FieldPlayer& player);
/// While a punt is in the air, for a player of the receiving side: the nearest kicking player on him fouls.
void RulesKickCatchInterference(FieldEntity& person);
/// A blocker's hold, rolled with the weight of the moment of his block: true when it is called on him.
bool BlockPenaltyRoll(FieldPlayer& blocker, float weight);
/// A hit on the kicker: roughing him is always called, running into him by the hitter's awareness; neither on a
/// blocked kick or between two linked computers.
void RoughingKickerCheck(FieldPlayer& player);
void RunningIntoKickerCheck(FieldPlayer& player);
/// A hit on the passer after the release, by a player without the ball, in live play.
void LateHitCheck(FieldPlayer& hitter);
/// A pass thrown away: from outside the pocket it must not land well behind the line, from inside it it must land near
/// a receiver or out of the back of the end zone, or it is intentional grounding.
void PassGroundingCheck(FieldPlayer& passer);
/// The early-motion check of every player before the snap: a player of the side out of possession who moves early
/// is called for encroachment.
void PenaltyCheckEarlyAll();
void PenaltyCreditStats(int32_t side, int32_t yards, int32_t official);
void OnlineOffsideCount();
void OnlineOffsideRunReset();
void OnlineOffsideReset();

/// An announcement of a foul that waits for the lead official to start it: whether the penalty state asks for it to
/// be cancelled, its kind (which picks its sound) and the player it is about.
struct PenaltyAnnouncement {
    bool cancelAsked = false;
    int32_t kind = 0;
    const FieldEntity* player = nullptr;
};
/// The kinds of an announcement: a foul by the side in possession, or by the side out of it.
inline constexpr int32_t kAnnounceOffenseFoul = 0;
inline constexpr int32_t kAnnounceDefenseFoul = 1;
/// The announcement waiting for the lead official, from the call of a foul until he starts his signal for it. It
/// asks to be cancelled once the foul it is about is no longer held: the decision on it is over (accepted or
/// declined, the play's foul count is back at 0) or the play's flags have been cleared before he could signal.
[[nodiscard]] std::optional<PenaltyAnnouncement> PendingPenaltyAnnouncement();
/// Drops the waiting announcement without a signal.
void PenaltyAnnouncementCancel();
/// The lead official has started his signal: the announcement no longer waits, so that he signals the foul once.
void PenaltyAnnouncementStarted();

}  // namespace match
