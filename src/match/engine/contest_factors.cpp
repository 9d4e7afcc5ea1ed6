#include "match/engine/contest_factors.h"
