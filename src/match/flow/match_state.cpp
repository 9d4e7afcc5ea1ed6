#include "match/flow/match_state.h"
