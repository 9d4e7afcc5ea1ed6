#include "match/steps/pass_block.h"
