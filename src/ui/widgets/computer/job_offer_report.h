// Where the user stands with his owner and which teams want him: the job security display (the owner's goals with
// their weight and his trust) and the offer report, each offer a letter of four pages. Choosing an offer asks for
// confirmation; the second answer accepts it. Page templates are texts of the UI table and are filled in with the
// checked formatter, never used as formats of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

inline constexpr int32_t kOfferPages = 4;

/// The natives of the two classes that need more than a fixed answer; null for the others.
[[nodiscard]] kiv::KivHostFunction JobOfferNative(WidgetClass widgetClass, std::string_view native);

/// Prepares the report: the date line, and the first time also an unread mark on every offer.
void OfferReportPrepare();
[[nodiscard]] int32_t OfferReportUnreadCount();
/// Forgets the report's marks and choice, as for a new set of offers.
void OfferReportReset();
/// A page of an offer (index in the list); nothing for an index past the offers or a kind without pages.
[[nodiscard]] std::optional<std::string> OfferPageText(int32_t offer, int32_t page);

/// The offer that the last confirmation chose.
struct ChosenOffer {
    int32_t id = 0;
    uint8_t flag = 0;
};
[[nodiscard]] std::optional<ChosenOffer> OfferReportChosen();
/// The answer to the confirmation: the second button accepts.
void OfferReportAnswer(uint8_t answer);

}  // namespace ui
