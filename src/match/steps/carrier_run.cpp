#include "match/steps/carrier_run.h"
