#include "match/flow/game_messages.h"
