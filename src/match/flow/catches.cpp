#include "match/flow/catches.h"
