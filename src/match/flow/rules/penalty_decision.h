// The decision on a called foul as the screens share it with the match: the cells of the decision (the penalty being
// decided, its two option records, the choice and whether the accept or decline popup is up), the yards to go and the
// spot that each option would leave, the texts of the options and of the foul, and the popup itself, which closes by
// itself with no answer when nobody answers in time. Option 0 is accepting the foul, option 1 declining it. The cells
// last for the running match; the penalty block's start resets them. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace match {

struct PlayResult;

/// The choice: none yet, one of the popup's two buttons, or no answer in time (the computer then decides).
enum class PenaltyChoice : int32_t { Open = -1, Accept = 0, Decline = 1, NoAnswer = 2 };
enum class PenaltyOption : int32_t { Accept = 0, Decline = 1 };
inline constexpr int32_t kNoCurrentPenalty = -1;
/// Frames the popup waits for an answer before it closes with no answer.
inline constexpr int32_t kPenaltyPopupFrames = 801;

/// No current penalty, and the choice given.
void PenaltyDecisionReset(PenaltyChoice choice);
[[nodiscard]] PenaltyChoice PenaltyDecisionChoice();
void PenaltyDecisionSetChoice(PenaltyChoice choice);
/// Whether the popup is up.
[[nodiscard]] bool PenaltyDecisionShown();
/// The penalty (an index of the penalty block) becomes the current one and the one decided, with copies of the two
/// results it leaves.
void PenaltyDecisionStore(int32_t penaltyIndex, const PlayResult& accept, const PlayResult& decline, uint8_t spare);
[[nodiscard]] int32_t PenaltyDecisionCurrent();
[[nodiscard]] const PlayResult& PenaltyDecisionOptionRecord(PenaltyOption option);

/// The yards from an option's spot to the line it would leave to gain: 10 (or the rest to the goal from inside the
/// 40 beyond midfield) after a new series, else the current line to gain.
[[nodiscard]] float PenaltyOptionYardsToGo(const PlayResult& option);
/// An option's spot in the frame of the side in possession now.
[[nodiscard]] float PenaltyOptionSpot(const PlayResult& option);

/// "ACCEPT 1ST & 10 AT RED 25": the option's label and what it would leave, upper case, at most `maxLength` bytes.
[[nodiscard]] std::string PenaltyOptionText(size_t maxLength, PenaltyOption option);
/// The name of the current penalty; empty with none.
[[nodiscard]] std::string PenaltyNameText(size_t maxLength);
/// "OFFSIDE ON #54": the current penalty's name and the penalised player's number.
[[nodiscard]] std::string PenaltyDecisionText(size_t maxLength);

/// Opens the accept or decline popup over the stored decision; the choice is open until a button or the time ends it.
void PenaltyDecisionAsk();
/// The popup's answer: the button chosen (0 accept, 1 decline) becomes the choice, and the popup is gone.
void PenaltyDecisionAnswer(int32_t button);
/// The popup is taken down.
void PenaltyDecisionClosed();
/// Every frame: the popup's time runs while no controller is lost; when it is out the choice is no answer.
void PenaltyDecisionTick();
/// The frames the popup has been up.
[[nodiscard]] int32_t PenaltyDecisionFrames();

}  // namespace match
