#include "match/engine/play_kind.h"
