#include "match/flow/phase_steps.h"
