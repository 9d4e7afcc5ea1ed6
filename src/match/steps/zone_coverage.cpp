#include "match/steps/zone_coverage.h"
