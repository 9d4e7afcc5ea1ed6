#include "match/engine/catch_search.h"
