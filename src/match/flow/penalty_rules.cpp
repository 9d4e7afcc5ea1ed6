#include "match/flow/penalty_rules.h"
