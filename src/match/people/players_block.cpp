#include "match/people/players_block.h"
