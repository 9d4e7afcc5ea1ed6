#include "match/steps/hand_offs.h"
