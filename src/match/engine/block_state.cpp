#include "match/engine/block_state.h"
