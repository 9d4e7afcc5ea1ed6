// A day of a free-agency period: players answer their offers, then the computer's teams bid.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// `ended` tells that it was the period's last.
DbResult FaMarketDay(bool& ended);
/// That many days, or as many as are left.
DbResult FaMarketDays(int32_t days, bool& ended);

}  // namespace franchise
