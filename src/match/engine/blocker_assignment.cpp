#include "match/engine/blocker_assignment.h"
