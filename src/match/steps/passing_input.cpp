#include "match/steps/passing_input.h"
