#include "match/engine/environment.h"
