#include "match/flow/play_phase.h"
