#include "match/flow/breaks.h"
