#include "match/steps/snap_steps.h"
