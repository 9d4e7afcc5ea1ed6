#include "match/engine/coverage_presnap.h"
