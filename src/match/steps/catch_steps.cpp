#include "match/steps/catch_steps.h"
