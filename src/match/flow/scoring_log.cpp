#include "match/flow/scoring_log.h"
