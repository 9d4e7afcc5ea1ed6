#include "match/engine/run_lanes.h"
