#include "match/flow/challenge.h"
