#include "match/flow/pre_game.h"
