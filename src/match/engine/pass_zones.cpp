#include "match/engine/pass_zones.h"
