#include "match/steps/carrier_moves.h"
