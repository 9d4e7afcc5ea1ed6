#include "match/steps/carrier_move_triggers.h"
