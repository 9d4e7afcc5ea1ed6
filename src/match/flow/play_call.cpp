#include "match/flow/play_call.h"
