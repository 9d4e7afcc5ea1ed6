#include "match/engine/pass_targets.h"
