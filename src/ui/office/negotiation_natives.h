// The natives through which the negotiation screen reads and changes the contract talk under way: the offer panel's
// rows and their toggles, the status and compensation lines, the confirmation of an offer and the way back. Every
// native answers the undefined value while no talk is under way, and never fails into a movie.
#pragma once

#include "kiv/values/value.h"

#include <cstdint>

namespace ui {

/// The row's value text and, for the third row, whether its toggle is locked.
[[nodiscard]] kiv::KivValue* NativeNegotiationToggleValue(kiv::KivValue* object, int32_t argumentCount);
/// Moves the row's term up or down, by a big step when asked.
[[nodiscard]] kiv::KivValue* NativeNegotiationToggleChange(kiv::KivValue* object, int32_t argumentCount);
[[nodiscard]] kiv::KivValue* NativeNegotiationStatus(kiv::KivValue* object, int32_t argumentCount);
[[nodiscard]] kiv::KivValue* NativeNegotiationCompensation(kiv::KivValue* object, int32_t argumentCount);
[[nodiscard]] kiv::KivValue* NativeNegotiationShowCompensation(kiv::KivValue* object, int32_t argumentCount);
/// "%d %s": the skivor's contract years left and the word for them.
[[nodiscard]] kiv::KivValue* NativeNegotiationYearsLeft(kiv::KivValue* object, int32_t argumentCount);
/// Asks the user to confirm the offer, or tells why it can't be made; a confirmed offer is judged and answered.
[[nodiscard]] kiv::KivValue* NativeNegotiationSubmit(kiv::KivValue* object, int32_t argumentCount);
/// Leaves the screen: the talk's person answers that the user walked away.
[[nodiscard]] kiv::KivValue* NativeNegotiationBack(kiv::KivValue* object, int32_t argumentCount);

/// Budget, budget less what is committed, that less the offer's yearly amount, and that amount, in money; the
/// player talks count against the salary cap, the staff talks against the owner's staff budget.
[[nodiscard]] kiv::KivValue* NativeNegotiationBudget(kiv::KivValue* object, int32_t argumentCount);
/// The same for a later contract year (from 0); the offer counts only within its length.
[[nodiscard]] kiv::KivValue* NativeNegotiationProjectedBudget(kiv::KivValue* object, int32_t argumentCount);
/// A player offer: its salary and bonus texts and its first season's charge.
[[nodiscard]] kiv::KivValue* NativeNegotiationPlayerOffer(kiv::KivValue* object, int32_t argumentCount);
/// A staff offer: its salary text, its yearly amount, and its length and role.
[[nodiscard]] kiv::KivValue* NativeNegotiationSkivorOffer(kiv::KivValue* object, int32_t argumentCount);
/// The negotiated skivor's name and his thirteen labelled ratings, as the user may know them; undefined for an id
/// that no skivor has.
[[nodiscard]] kiv::KivValue* NativeNegotiationSkivorInfo(kiv::KivValue* object, int32_t argumentCount);

/// The conversation topic that answers an outcome of a talk; nothing for an outcome that has no answer.
[[nodiscard]] std::optional<int32_t> NegotiationAnswerTopic(bool player, int32_t outcome);
/// Runs the answer of the confirmation popup; only the first button acts.
void NegotiationSubmitAnswer(uint8_t answer);

}  // namespace ui
