#include "match/steps/evasive_moves.h"
