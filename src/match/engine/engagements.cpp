#include "match/engine/engagements.h"
