#include "match/engine/coverage_reads.h"
