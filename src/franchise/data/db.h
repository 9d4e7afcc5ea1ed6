// What every franchise rule needs at hand: statements, codes and ids.
#pragma once

#include "core/four_cc.h"
#include "franchise/data/ids.h"
#include "tdb/result.h"

namespace franchise {

using namespace core::literals;
using core::FourCc;
using tdb::DbResult;

}  // namespace franchise
