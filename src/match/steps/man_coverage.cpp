#include "match/steps/man_coverage.h"
