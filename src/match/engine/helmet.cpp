#include "match/engine/helmet.h"
