#include "match/engine/kick_launch.h"
