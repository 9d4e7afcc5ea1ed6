#include "match/engine/snap_pressure.h"
