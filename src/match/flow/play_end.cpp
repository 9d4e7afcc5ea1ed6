#include "match/flow/play_end.h"
