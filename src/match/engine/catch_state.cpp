#include "match/engine/catch_state.h"
