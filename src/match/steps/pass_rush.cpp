#include "match/steps/pass_rush.h"
