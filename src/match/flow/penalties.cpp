#include "match/flow/penalties.h"
