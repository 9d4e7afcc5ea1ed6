#include "match/engine/kick_or_go.h"
