#include "match/steps/run_block.h"
