#include "match/flow/scrimmage.h"
