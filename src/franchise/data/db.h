// What every franchise rule needs at hand: statements (tdb/query.h has the guide), codes and ids.
#pragma once

#include "core/four_cc.h"
#include "franchise/data/ids.h"
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "tdb/tables.h"

namespace franchise {

using namespace core::literals;
// Nearly all of the engine's names carry the prefix Db, and the rules use most of them.
using namespace tdb;
using core::FourCc;

}  // namespace franchise
