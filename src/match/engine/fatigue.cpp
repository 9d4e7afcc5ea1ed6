#include "match/engine/fatigue.h"
