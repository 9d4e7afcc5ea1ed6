#include "match/flow/play_info.h"
