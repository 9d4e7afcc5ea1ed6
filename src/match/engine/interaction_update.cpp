#include "match/engine/interaction_update.h"
