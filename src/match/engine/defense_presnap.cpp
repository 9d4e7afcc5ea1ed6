#include "match/engine/defense_presnap.h"
