#include "match/steps/kicking_steps.h"
