#include "match/engine/coverage_assignment.h"
