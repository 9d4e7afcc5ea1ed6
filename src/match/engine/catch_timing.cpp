#include "match/engine/catch_timing.h"
