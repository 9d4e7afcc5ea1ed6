#include "match/engine/coverage_matchups.h"
