#include "match/engine/skill_levels.h"
