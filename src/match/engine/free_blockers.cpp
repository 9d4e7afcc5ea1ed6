#include "match/engine/free_blockers.h"
