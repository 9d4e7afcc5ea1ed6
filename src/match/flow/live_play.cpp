#include "match/flow/live_play.h"
