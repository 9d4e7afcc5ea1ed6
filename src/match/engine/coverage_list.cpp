#include "match/engine/coverage_list.h"
