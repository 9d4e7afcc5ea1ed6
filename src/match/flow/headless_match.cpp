#include "match/flow/headless_match.h"
