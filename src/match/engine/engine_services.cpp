#include "match/engine/engine_services.h"
