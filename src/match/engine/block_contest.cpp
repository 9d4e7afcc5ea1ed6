#include "match/engine/block_contest.h"
