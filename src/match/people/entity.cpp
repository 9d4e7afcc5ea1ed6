#include "match/people/entity.h"

#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
