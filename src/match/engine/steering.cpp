#include "match/engine/steering.h"
