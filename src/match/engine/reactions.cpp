#include "match/engine/reactions.h"
