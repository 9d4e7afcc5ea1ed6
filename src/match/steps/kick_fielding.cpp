#include "match/steps/kick_fielding.h"
