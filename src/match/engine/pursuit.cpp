#include "match/engine/pursuit.h"
