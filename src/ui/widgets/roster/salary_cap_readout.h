// The salary cap readout: eight money figures of a team's cap, for its cap list, for a contract negotiation with the
// offer on the table counted in, and for a trade proposal with the players of both sides moved. Nothing is kept:
// every call works the figures out afresh from the tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

using CapReadout = std::array<std::string, 8>;

/// An amount in units of 10,000 dollars: "$2.50M", "$500K", "$0".
[[nodiscard]] std::string CapShortMoney(int32_t amount);
/// The cap that many years ahead, in money units, grown by each coming season's cap growth.
[[nodiscard]] int32_t ProjectedCap(int32_t yearsAhead);

/// Paid beyond dead money, room, dead money, then the same for the later year (its room "N/A" past next year).
[[nodiscard]] CapReadout CapListReadout(int32_t team, int32_t yearsAhead);
/// As the cap list, with the open negotiation's offer counted in and its figures in place of the dead money.
[[nodiscard]] CapReadout NegotiationReadout(int32_t team, int32_t yearsAhead);
/// Payroll, room and dead money of each side once the proposal's players have changed teams.
[[nodiscard]] CapReadout TradeReadout();

/// The handler of a readout native; null for any other.
[[nodiscard]] kiv::KivHostFunction SalaryCapNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
