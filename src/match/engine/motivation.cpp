#include "match/engine/motivation.h"
